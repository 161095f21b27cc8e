# The 32-bit Windows DLL: exports from module/orvane.def, GszDefProfileDir imported as data from
# the host executable mireth.exe, the compiler's runtime linked in (see the toolchain file).
find_program(ORVANE_DLLTOOL NAMES ${CMAKE_DLLTOOL} i686-w64-mingw32-dlltool REQUIRED)

set(ORVANE_DEF ${PROJECT_SOURCE_DIR}/module/orvane.def)
set(ORVANE_BIN_DIR ${CMAKE_BINARY_DIR}/bin)

# The import library of the host's data export.
set(ORVANE_MIRETH_IMPORTS ${CMAKE_BINARY_DIR}/libmireth.a)
add_custom_command(OUTPUT ${ORVANE_MIRETH_IMPORTS}
  COMMAND ${ORVANE_DLLTOOL} -d ${PROJECT_SOURCE_DIR}/module/mireth.def -l ${ORVANE_MIRETH_IMPORTS}
  DEPENDS ${PROJECT_SOURCE_DIR}/module/mireth.def
  COMMENT "Import library of mireth.exe")
add_custom_target(orvane_mireth_imports DEPENDS ${ORVANE_MIRETH_IMPORTS})

target_sources(orvane PRIVATE ${ORVANE_DEF})
target_link_libraries(orvane PRIVATE ${ORVANE_MIRETH_IMPORTS} shell32)
add_dependencies(orvane orvane_mireth_imports)
set_target_properties(orvane PROPERTIES
  PREFIX ""
  RUNTIME_OUTPUT_DIRECTORY ${ORVANE_BIN_DIR}
  LINK_DEPENDS ${ORVANE_DEF})

# Import libraries of the DLL for the two compiler families of hosts, made from the same
# module-definition file: orvane_imports for mingw g++ (import pointers only), orvane-msvc.lib
# for the platform's own ABI.
function(orvane_import_library style output)
  set(def ${CMAKE_BINARY_DIR}/orvane-${style}.def)
  if(style STREQUAL "msvc")
    set(flags --no-leading-underscore)
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DIN=${ORVANE_DEF} -DOUT=${def} -DSTYLE=${style}
            -P ${PROJECT_SOURCE_DIR}/cmake/import_def.cmake
    COMMAND ${ORVANE_DLLTOOL} ${flags} -d ${def} -l ${output}
    DEPENDS ${ORVANE_DEF} ${PROJECT_SOURCE_DIR}/cmake/import_def.cmake
    COMMENT "Import library of orvane.dll (${style})")
endfunction()
set(ORVANE_GNU_IMPORTS ${CMAKE_BINARY_DIR}/liborvane-imports.a)
set(ORVANE_MSVC_IMPORTS ${CMAKE_BINARY_DIR}/orvane-msvc.lib)
orvane_import_library(gnu ${ORVANE_GNU_IMPORTS})
orvane_import_library(msvc ${ORVANE_MSVC_IMPORTS})
add_custom_target(orvane_imports ALL DEPENDS ${ORVANE_GNU_IMPORTS} ${ORVANE_MSVC_IMPORTS})
