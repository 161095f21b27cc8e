# The 32-bit Windows DLL: exports from module/orvane.def, GszDefProfileDir imported as data from
# the host executable mireth.exe, the compiler's runtime linked in (see the toolchain file).
find_program(ORVANE_DLLTOOL NAMES ${CMAKE_DLLTOOL} i686-w64-mingw32-dlltool REQUIRED)
# dlltool names an import library's members after the path it writes to, so it runs in the
# library's folder and writes to a bare name: the members then carry no folder of the build.

set(ORVANE_DEF ${PROJECT_SOURCE_DIR}/module/orvane.def)
set(ORVANE_BIN_DIR ${CMAKE_BINARY_DIR}/bin)

# The import library of the host's data export.
set(ORVANE_MIRETH_IMPORTS ${CMAKE_BINARY_DIR}/libmireth.a)
add_custom_command(OUTPUT ${ORVANE_MIRETH_IMPORTS}
  COMMAND ${ORVANE_DLLTOOL} -d ${PROJECT_SOURCE_DIR}/module/mireth.def -l libmireth.a
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/module/mireth.def
  COMMENT "Import library of mireth.exe")
add_custom_target(orvane_mireth_imports DEPENDS ${ORVANE_MIRETH_IMPORTS})

target_sources(orvane PRIVATE ${ORVANE_DEF})
target_link_libraries(orvane PRIVATE ${ORVANE_MIRETH_IMPORTS} shell32 advapi32)
add_dependencies(orvane orvane_mireth_imports)
set_target_properties(orvane PROPERTIES
  PREFIX ""
  RUNTIME_OUTPUT_DIRECTORY ${ORVANE_BIN_DIR}
  LINK_DEPENDS ${ORVANE_DEF})

# Import libraries of the DLL, all made from the same module-definition file:
# - the DLL's own (liborvane.dll.a, what hosts link through the orvane target and what is
#   installed) for mingw g++ hosts; it replaces the linker's, whose stdcall names are wrong;
# - orvane-gnu-data.a: the same with import pointers only, for the tests;
# - orvane-msvc.lib for hosts of the platform's own ABI.
function(orvane_import_def style def)
  set(${def} ${CMAKE_BINARY_DIR}/orvane-${style}.def PARENT_SCOPE)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/orvane-${style}.def
    COMMAND ${CMAKE_COMMAND} -DIN=${ORVANE_DEF} -DOUT=${CMAKE_BINARY_DIR}/orvane-${style}.def
            -DSTYLE=${style} -P ${PROJECT_SOURCE_DIR}/cmake/import_def.cmake
    DEPENDS ${ORVANE_DEF} ${PROJECT_SOURCE_DIR}/cmake/import_def.cmake)
endfunction()
orvane_import_def(gnu gnu_def)
orvane_import_def(gnu-data gnu_data_def)
add_custom_target(orvane_gnu_def DEPENDS ${gnu_def})
add_dependencies(orvane orvane_gnu_def)
add_custom_command(TARGET orvane POST_BUILD
  COMMAND ${ORVANE_DLLTOOL} -d ${gnu_def} -l $<TARGET_LINKER_FILE_NAME:orvane>
  WORKING_DIRECTORY $<TARGET_LINKER_FILE_DIR:orvane>
  COMMENT "Import library of orvane.dll for mingw g++ hosts")

set(ORVANE_GNU_DATA_IMPORTS ${CMAKE_BINARY_DIR}/liborvane-gnu-data.a)
set(ORVANE_MSVC_IMPORTS ${CMAKE_BINARY_DIR}/orvane-msvc.lib)
add_custom_command(OUTPUT ${ORVANE_GNU_DATA_IMPORTS}
  COMMAND ${ORVANE_DLLTOOL} -d ${gnu_data_def} -l liborvane-gnu-data.a
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${gnu_data_def}
  COMMENT "Import library of orvane.dll, import pointers only")
# The platform's own import library is in the short import form that its librarian writes
# (GNU dlltool's long form carries no /safeseh mark, which x86 links require by default). lld-link
# writes that form, with the platform's naming rules, when it links a DLL from a
# module-definition file; the DLL it links from a stub object is thrown away.
find_program(ORVANE_CLANG NAMES clang clang-14 REQUIRED)
find_program(ORVANE_LLD_LINK NAMES lld-link lld-link-14 REQUIRED)
set(msvc_stub_dir ${CMAKE_BINARY_DIR}/orvane-msvc-stub)
add_custom_command(OUTPUT ${ORVANE_MSVC_IMPORTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${msvc_stub_dir}
  COMMAND ${CMAKE_COMMAND} -DIN=${ORVANE_DEF} -DOUT=${msvc_stub_dir}/orvane.def -DSTYLE=msvc
          -DSTUB=${msvc_stub_dir}/stub.s -P ${PROJECT_SOURCE_DIR}/cmake/import_def.cmake
  COMMAND ${ORVANE_CLANG} --target=i686-pc-windows-msvc -c ${msvc_stub_dir}/stub.s
          -o ${msvc_stub_dir}/stub.obj
  COMMAND ${ORVANE_LLD_LINK} -nologo -machine:x86 -dll -noentry -nodefaultlib
          -def:${msvc_stub_dir}/orvane.def -implib:${ORVANE_MSVC_IMPORTS}
          -out:${msvc_stub_dir}/orvane.dll ${msvc_stub_dir}/stub.obj
  DEPENDS ${ORVANE_DEF} ${PROJECT_SOURCE_DIR}/cmake/import_def.cmake
  COMMENT "Import library of orvane.dll for hosts of the platform's own ABI")
add_custom_target(orvane_imports ALL DEPENDS ${ORVANE_GNU_DATA_IMPORTS} ${ORVANE_MSVC_IMPORTS})

# The version resource of a released module (cmake/version.rc.in): FILE its name, TYPE the
# resource's VFT_ file type.
enable_language(RC)
function(orvane_version_resource target file description type)
  set(ORVANE_RC_FILE ${file})
  set(ORVANE_RC_DESCRIPTION "${description}")
  set(ORVANE_RC_TYPE ${type})
  get_filename_component(ORVANE_RC_NAME ${file} NAME_WE)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
orvane_version_resource(orvane orvane.dll "${ORVANE_SUMMARY}" VFT_DLL)

# A host executable built as mireth.exe in a folder of its own, next to a copy of the DLL.
function(place_host_beside_dll target folder)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${folder})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME mireth RUNTIME_OUTPUT_DIRECTORY ${dir})
  add_custom_command(OUTPUT ${dir}/orvane.dll
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvane> ${dir}/
    DEPENDS orvane)
  add_custom_target(${target}_dll ALL DEPENDS ${dir}/orvane.dll)
endfunction()

# Hosts of either compiler family link against an installed DLL: the mingw import library
# (liborvane.dll.a) comes with the orvane target, the one of the platform's own ABI here.
install(FILES ${ORVANE_MSVC_IMPORTS} DESTINATION ${CMAKE_INSTALL_LIBDIR})
