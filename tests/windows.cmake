# The test suite on 32-bit Windows, run under Wine. The test program is the host: it is named
# mireth.exe, exports GszDefProfileDir and loads orvane.dll from its own folder. Every exported
# function the tests call comes from the DLL, through its import pointers; the internals they
# test are linked in from the static library, built from the same objects.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

set(ORVANE_TEST_LIBS ${ORVANE_GNU_DATA_IMPORTS})
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${ORVANE_BIN_DIR})

# The DLL's tables: exactly the API exported, only system DLLs and the host imported.
find_program(ORVANE_OBJDUMP NAMES ${CMAKE_OBJDUMP} i686-w64-mingw32-objdump REQUIRED)
add_test(NAME dll_exports
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_dll_exports.sh ${ORVANE_OBJDUMP}
          $<TARGET_FILE:orvane> ${CMAKE_CURRENT_SOURCE_DIR}/exports-win32.txt)
add_test(NAME dll_imports
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_dll_imports.sh ${ORVANE_OBJDUMP}
          $<TARGET_FILE:orvane> kernel32.dll msvcrt.dll shell32.dll advapi32.dll mireth.exe)

# A host of the platform's own ABI: clang for the MSVC target and lld-link, no C runtime, against
# the DLL's import library (orvane-msvc.lib) and import libraries of the few system functions
# it calls. It sits in a folder of its own, as mireth.exe next to a copy of the DLL.
find_program(ORVANE_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
set(msvc_dir ${CMAKE_CURRENT_BINARY_DIR}/msvc_host)
set(hosts ${CMAKE_CURRENT_SOURCE_DIR}/hosts)
add_custom_command(OUTPUT ${msvc_dir}/mireth.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${msvc_dir}
  COMMAND ${ORVANE_LLVM_DLLTOOL} -m i386 -k -d ${hosts}/kernel32.def -l ${msvc_dir}/kernel32.lib
  COMMAND ${ORVANE_LLVM_DLLTOOL} -m i386 -k -d ${hosts}/shell32.def -l ${msvc_dir}/shell32.lib
  COMMAND ${ORVANE_CLANG} --target=i686-pc-windows-msvc -ffreestanding -fno-exceptions -O2
          ${ORVANE_WARNINGS} -Werror -I${PROJECT_SOURCE_DIR} -c ${hosts}/api_host.cpp
          -o ${msvc_dir}/host.obj
  COMMAND ${ORVANE_LLD_LINK} /nologo /nodefaultlib /entry:host_main /subsystem:console
          /machine:x86 /out:${msvc_dir}/mireth.exe ${msvc_dir}/host.obj
          ${ORVANE_MSVC_IMPORTS} ${msvc_dir}/kernel32.lib ${msvc_dir}/shell32.lib
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvane> ${msvc_dir}/
  DEPENDS ${hosts}/api_host.cpp ${hosts}/kernel32.def ${hosts}/shell32.def
          ${ORVANE_MSVC_IMPORTS} orvane
          ${PROJECT_SOURCE_DIR}/text/ltext.h ${PROJECT_SOURCE_DIR}/device_info/device_info.h
          ${PROJECT_SOURCE_DIR}/module/orvane_api.h
  COMMENT "Host of the platform's own ABI (clang, lld-link)")
add_custom_target(orvane_msvc_host ALL DEPENDS ${msvc_dir}/mireth.exe)
add_test(NAME msvc_abi_host COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${msvc_dir}/mireth.exe)

# A host named mireth.exe that does not export GszDefProfileDir.
add_executable(orvane_bare_host ${hosts}/bare_host.cpp)
orvane_warnings(orvane_bare_host)
place_host_beside_dll(orvane_bare_host bare_host)
# The test program, which exports the text, is the counterpart.
add_test(NAME host_without_export
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_unresolved_import.sh
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:orvane_bare_host>
          $<TARGET_FILE:orvane_tests> --gtest_list_tests)

# SSE2, not the x87 unit, for every computation of the library's own code.
add_test(NAME sse2_only
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_no_x87_arithmetic.sh ${ORVANE_OBJDUMP}
          $<TARGET_FILE:orvane_static>)

# The same host built by the project's compiler against the import library that the orvane
# target gives (and that is installed), again without a C runtime.
add_executable(orvane_gnu_host ${hosts}/api_host.cpp)
orvane_warnings(orvane_gnu_host)
target_link_libraries(orvane_gnu_host PRIVATE orvane kernel32 shell32)
target_compile_options(orvane_gnu_host PRIVATE -ffreestanding)
target_link_options(orvane_gnu_host PRIVATE -nostdlib -nostartfiles -Wl,-e,_host_main@0)
place_host_beside_dll(orvane_gnu_host gnu_host)
add_test(NAME gnu_abi_host COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:orvane_gnu_host>)

# And once more by mingw g++ and the GNU linker, as hosts built with that toolchain are.
find_program(ORVANE_MINGW_GXX NAMES i686-w64-mingw32-g++-posix i686-w64-mingw32-g++ REQUIRED)
set(gxx_dir ${CMAKE_CURRENT_BINARY_DIR}/gxx_host)
add_custom_command(OUTPUT ${gxx_dir}/mireth.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${gxx_dir}
  COMMAND ${ORVANE_MINGW_GXX} -std=c++17 -ffreestanding -O2 -Wall -Wextra -Werror
          -I${PROJECT_SOURCE_DIR} -nostdlib -nostartfiles -Wl,-e,_host_main@0
          -o ${gxx_dir}/mireth.exe ${hosts}/api_host.cpp $<TARGET_LINKER_FILE:orvane>
          -lkernel32 -lshell32
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvane> ${gxx_dir}/
  DEPENDS ${hosts}/api_host.cpp orvane
          ${PROJECT_SOURCE_DIR}/text/ltext.h ${PROJECT_SOURCE_DIR}/device_info/device_info.h
          ${PROJECT_SOURCE_DIR}/module/orvane_api.h
  COMMENT "Host built by mingw g++ and the GNU linker")
add_custom_target(orvane_gxx_host ALL DEPENDS ${gxx_dir}/mireth.exe)
add_test(NAME gxx_abi_host COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${gxx_dir}/mireth.exe)

# The PDBs of the DLL and the tool: each named by its module, the DLL's with every export and
# the source lines of each file that defines one, the tool's with its own sources'.
find_program(ORVANE_PDBUTIL NAMES llvm-pdbutil llvm-pdbutil-14 REQUIRED)
find_program(ORVANE_READOBJ NAMES llvm-readobj llvm-readobj-14 REQUIRED)
add_test(NAME dll_pdb
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_pdb.sh ${ORVANE_PDBUTIL} ${ORVANE_READOBJ}
          $<TARGET_FILE:orvane> $<TARGET_FILE_DIR:orvane>/orvane.pdb
          ${CMAKE_CURRENT_SOURCE_DIR}/exports-win32.txt
          text/latof.cpp text/latol.cpp text/lsprintf.cpp text/lsscanf.cpp text/lstrlower.cpp
          text/lstrncpyt.cpp text/lvsprintf.cpp text/lvsscanf.cpp device_info/fixed_queries.cpp
          device_info/generic_queries.cpp device_info/directory.cpp device_info/lookup.cpp
          device_info/message.cpp)
add_test(NAME tool_pdb
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_pdb.sh ${ORVANE_PDBUTIL} ${ORVANE_READOBJ}
          $<TARGET_FILE:orvane_tool> $<TARGET_FILE_DIR:orvane_tool>/orvane.exe.pdb /dev/null
          tools/orvane/main.cpp tools/orvane/show.cpp text/lsprintf.cpp)

# The version resources of the DLL and the tool, read back through the system's version API,
# carry the project's version.
add_executable(orvane_version_info_check version_info_check.cpp)
orvane_warnings(orvane_version_info_check)
target_link_libraries(orvane_version_info_check PRIVATE version)
foreach(module orvane orvane_tool)
  add_test(NAME version_resource_${module}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:orvane_version_info_check>
            $<TARGET_FILE:${module}> ${PROJECT_VERSION} $<TARGET_FILE_NAME:${module}>)
endforeach()

# The release archive, unpacked, gives hosts of both compiler families what they build with.
add_test(NAME windows_archive
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/windows_archive_test.sh ${CMAKE_BINARY_DIR}
          ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} ${CMAKE_CROSSCOMPILING_EMULATOR})
# The builds of the API host share the data folders of their ABI, so they take turns.
set_tests_properties(msvc_abi_host gnu_abi_host gxx_abi_host windows_archive
                     PROPERTIES RESOURCE_LOCK orvane_api_host_folders)

# cmake --install of this build gives hosts of both compiler families what they link with.
add_test(NAME windows_install
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package/windows_install_test.sh ${CMAKE_BINARY_DIR})
