# CPack post-build script: writes the .tar.gz and .zip packages again with their members in
# sorted order and every time set to SOURCE_DATE_EPOCH, as CPack takes members in the order the
# file system lists them. (Its .deb is sorted already.) Without SOURCE_DATE_EPOCH the packages
# stay as CPack wrote them.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
# The time as the archiver reads it; TIMESTAMP gives SOURCE_DATE_EPOCH when it is set.
string(TIMESTAMP mtime "%Y-%m-%d %H:%M:%S UTC" UTC)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.tar\\.gz$")
    set(flags czf)
    set(format gnutar)
  elseif(package MATCHES "\\.zip$")
    set(format zip)
  else()
    continue()
  endif()
  # The staged tree of this package: the top folder inside CPack's folder for the generator.
  get_filename_component(base ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
  # Files and links only: the archiver would add a folder's contents again after the folder,
  # and unpacking makes the folders anyway.
  file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE ${base} ${CPACK_TEMPORARY_DIRECTORY}/*)
  list(SORT members)
  string(REPLACE ";" "\n" listing "${members}")
  file(WRITE ${base}/members.txt "${listing}\n")
  file(REMOVE ${package})
  if(format STREQUAL "zip")
    # zip -X: no extra fields, where the archiver of "cmake -E tar" writes each file's access
    # and change times; the DOS times in UTC, from the files' times set to the epoch.
    execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${members}
                    WORKING_DIRECTORY ${base} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -X -D -9 ${package} -@
                    INPUT_FILE ${base}/members.txt WORKING_DIRECTORY ${base}
                    COMMAND_ERROR_IS_FATAL ANY)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar ${flags} ${package} --format=${format}
                            "--mtime=${mtime}" --files-from=members.txt
                    WORKING_DIRECTORY ${base} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  if(EXISTS ${package}.sha256)
    file(SHA256 ${package} sum)
    get_filename_component(name ${package} NAME)
    file(WRITE ${package}.sha256 "${sum}  ${name}\n")
  endif()
endforeach()
