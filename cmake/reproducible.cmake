# One commit gives the same bytes wherever and whenever it is built, as long as the build folder
# has the same place in the tree: no folder of the build and no time in any binary.
file(RELATIVE_PATH ORVANE_BINARY_DIR_IN_TREE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # CodeView holds the compiler's whole command line, which a prefix map does not rewrite:
  # the folders are spelled relative to the build folder instead (cmake/relative_compile.sh),
  # and the debug information's working folder is ".".
  set(launcher bash ${CMAKE_CURRENT_LIST_DIR}/relative_compile.sh ${PROJECT_SOURCE_DIR}
      ${PROJECT_BINARY_DIR})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  # The linker's command line goes into the PDB likewise.
  set(CMAKE_C_LINKER_LAUNCHER ${launcher})
  set(CMAKE_CXX_LINKER_LAUNCHER ${launcher})
  add_compile_options(-fdebug-compilation-dir=. -fcoverage-compilation-dir=.)
  # The linker: the time stamp and the PDB's identity from a hash of the contents (/Brepro), the
  # PDB named without its folder, and the sources' relative paths completed by a fixed folder:
  # that of the unpacked source archive, where a debugger then finds them.
  string(REPLACE "/" "\\" build_in_tree "${ORVANE_BINARY_DIR_IN_TREE}")
  add_link_options(-Wl,-Xlink=-Brepro -Wl,-Xlink=-pdbaltpath:%_PDB%
                   "-Wl,-Xlink=-pdbsourcepath:C:\\orvane-${PROJECT_VERSION}\\${build_in_tree}")
else()
  # Run paths of the build tree relative to $ORIGIN: the linker hashes them into the build ID,
  # which installing keeps.
  set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
  # DWARF: the paths of the sources and of generated files as if built in "." of the tree.
  add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=./${ORVANE_BINARY_DIR_IN_TREE}
                      -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
endif()
