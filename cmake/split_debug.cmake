# Strips an installed binary and keeps its debug information apart:
#   cmake -DFILE=... -DSTRIP=... [-DOBJCOPY=... -DREADELF=... -DDEBUG_ROOT=...] -P split_debug.cmake
# With DEBUG_ROOT (ELF), the debug information goes to DEBUG_ROOT/.build-id/xx/rest.debug, where
# gdb looks by the build ID (DEBUG_ROOT is PREFIX/lib/debug; /usr/lib/debug for a package), and
# the binary also names that file in a GNU debuglink. Without it (PE, whose debug information
# is its PDB), the binary is only stripped: its debug directory, which names the PDB, stays.
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "split_debug: ${ARGV} failed: ${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED DEBUG_ROOT)
  run(${STRIP} --strip-all ${FILE})
  return()
endif()
run(${READELF} --notes ${FILE})
if(NOT output MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "split_debug: ${FILE} has no build ID")
endif()
set(debug_dir ${DEBUG_ROOT}/.build-id/${CMAKE_MATCH_1})
set(debug_file ${debug_dir}/${CMAKE_MATCH_2}.debug)
file(MAKE_DIRECTORY ${debug_dir})
run(${OBJCOPY} --only-keep-debug --compress-debug-sections=zlib ${FILE} ${debug_file})
file(CHMOD ${debug_file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# As Debian strips: symbols a shared library needs for relocation stay, and the notes and
# comments of the toolchain go.
run(${STRIP} --strip-unneeded --remove-section=.comment --remove-section=.note ${FILE})
run(${OBJCOPY} --add-gnu-debuglink=${debug_file} ${FILE})
