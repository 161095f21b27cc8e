# The test suite on 32-bit Windows, run under Wine. The test program is the host: it is named
# mireth.exe, exports GszDefProfileDir and loads orvane.dll from its own folder. Every exported
# function the tests call comes from the DLL, through its import pointers; the internals they
# test are linked in from the static library, built from the same objects.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its own sources are not held to our warning flags.
target_compile_options(gtest PRIVATE -Wno-error)

set(ORVANE_TEST_LIBS ${ORVANE_GNU_IMPORTS})
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${ORVANE_BIN_DIR})

# The DLL's tables: exactly the API exported, only system DLLs and the host imported.
find_program(ORVANE_OBJDUMP NAMES ${CMAKE_OBJDUMP} i686-w64-mingw32-objdump REQUIRED)
add_test(NAME dll_exports
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_dll_exports.sh ${ORVANE_OBJDUMP}
          $<TARGET_FILE:orvane> ${CMAKE_CURRENT_SOURCE_DIR}/exports-win32.txt)
add_test(NAME dll_imports
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_dll_imports.sh ${ORVANE_OBJDUMP}
          $<TARGET_FILE:orvane> kernel32.dll msvcrt.dll shell32.dll mireth.exe)
