# Released binaries are installed stripped, with their debug information beside them: on
# Windows the PDB that the linker writes (cmake/mingw-i686.cmake), on Linux a .debug file found
# by the build ID (cmake/split_debug.cmake). The build tree keeps them whole for the tests.

# The install rules for TARGET, installed to DESTINATION by its own install(TARGETS). PDB names
# the target's PDB on Windows (the DLL and the tool share a folder, so each gets a name).
function(orvane_install_stripped target destination pdb)
  set(script ${PROJECT_SOURCE_DIR}/cmake/split_debug.cmake)
  set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>")
  if(WIN32)
    target_link_options(${target} PRIVATE -Wl,--pdb=$<TARGET_FILE_DIR:${target}>/${pdb})
    install(FILES $<TARGET_FILE_DIR:${target}>/${pdb} DESTINATION ${destination})
    install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" -DFILE=${installed}
                    -DSTRIP=${CMAKE_STRIP} -P ${script} COMMAND_ERROR_IS_FATAL ANY)")
  else()
    set(debug_root "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/debug")
    install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" -DFILE=${installed}
                    -DSTRIP=${CMAKE_STRIP} -DOBJCOPY=${CMAKE_OBJCOPY} -DREADELF=${CMAKE_READELF}
                    -DDEBUG_ROOT=${debug_root} -P ${script} COMMAND_ERROR_IS_FATAL ANY)")
  endif()
endfunction()
