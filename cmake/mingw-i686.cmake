# Cross build for 32-bit Windows: clang for the mingw-w64 target, linked by lld against Debian's
# mingw-w64 runtime and GCC's C++ library (posix thread model, so that the tests may use
# std::thread). Clang rather than mingw g++ because its CodeView debug information gives a PDB
# beside every module, which the platform's debuggers read. Run the results with Wine: CTest
# and the test discovery use the emulator below, which keeps its own Wine prefix in the build
# folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(MINGW_PREFIX i686-w64-mingw32)
# GCC's own folder for the target (its C++ library, crtbegin.o, libgcc): clang does not find
# it by itself, as Debian names it by version and thread model ("12-posix").
file(GLOB _orvane_gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${MINGW_PREFIX}/*-posix)
list(SORT _orvane_gcc_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET _orvane_gcc_dirs 0 ORVANE_MINGW_GCC_DIR)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${MINGW_PREFIX})
set(CMAKE_CXX_COMPILER_TARGET ${MINGW_PREFIX})
set(CMAKE_SYSROOT /usr/${MINGW_PREFIX})
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${ORVANE_MINGW_GCC_DIR}/include/c++
    ${ORVANE_MINGW_GCC_DIR}/include/c++/${MINGW_PREFIX} ${ORVANE_MINGW_GCC_DIR}/include/c++/backward)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)
set(CMAKE_DLLTOOL ${MINGW_PREFIX}-dlltool)
set(CMAKE_OBJDUMP ${MINGW_PREFIX}-objdump)

# Debug information as CodeView, which lld writes to a PDB.
set(CMAKE_C_FLAGS_INIT "-gcodeview")
set(CMAKE_CXX_FLAGS_INIT "-gcodeview")

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages also from CMAKE_PREFIX_PATH, so that a consumer finds an unpacked release there.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The compiler's runtime goes into every module, so that the DLL and the test programs depend
# on system DLLs only. GCC's folder comes first for crtbegin.o (-B), whose frame registration
# the unwinder needs to catch exceptions, and for its libraries (-L). Every module gets a PDB
# beside it (--pdb= names it after the module). The compile flags also reach the link line,
# where clang would call -gcodeview unused.
set(_orvane_link "-fuse-ld=lld -B${ORVANE_MINGW_GCC_DIR} -L${ORVANE_MINGW_GCC_DIR} -pthread")
string(APPEND _orvane_link " -static -static-libgcc -static-libstdc++ -Wl,--pdb=")
string(APPEND _orvane_link " -Wno-unused-command-line-argument")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_orvane_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_orvane_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_orvane_link}")

get_filename_component(_orvane_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_orvane_root}/tools/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)
