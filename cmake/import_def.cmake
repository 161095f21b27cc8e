# Derives a module-definition file for an import library from the DLL's own one, so that the
# export list is written once. cmake -DIN=orvane.def -DOUT=x.def -DSTYLE=gnu|msvc -P import_def.cmake
#   gnu:  for mingw g++ importers (dlltool's default leading-underscore mode): each name as
#         g++ spells it, then the name in the DLL's table (which the linker's own import library
#         gets wrong for the stdcall names).
#   gnu-data: the same with import pointers (__imp_...) only, no call thunks, so that a program
#         may link the static library next to the DLL without duplicate definitions.
#   msvc: for importers of the platform's own ABI, read by lld-link with that platform's rules:
#         each name as the DLL's table holds it (a cdecl name plain, a stdcall one with its
#         underscore and argument bytes, a C++ one decorated). With -DSTUB=x.s the script also
#         writes an assembly file that defines each name as that compiler's objects spell it,
#         so that the linker, which makes the import library as it links, finds them all.
file(STRINGS "${IN}" lines)
set(out "LIBRARY orvane.dll\nEXPORTS\n")
# @feat.00 marks the object safe for /safeseh, as the compiler's own objects are.
set(stub ".text\n.globl @feat.00\n@feat.00 = 1\n")
set(in_exports FALSE)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^;")
    continue()
  endif()
  if(line STREQUAL "EXPORTS")
    set(in_exports TRUE)
    continue()
  endif()
  if(NOT in_exports)
    continue()
  endif()
  if(line MATCHES "^([^ =]+) *= *([^ ]+)$")
    set(exported "${CMAKE_MATCH_1}")
    set(internal "${CMAKE_MATCH_2}")
  elseif(line MATCHES "^([^ =]+)$")
    set(exported "${CMAKE_MATCH_1}")
    set(internal "${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "${IN}: cannot read export line '${line}'")
  endif()
  if(STYLE STREQUAL "gnu-data")
    set(data " DATA")
  else()
    set(data "")
  endif()
  if(STYLE MATCHES "^gnu")
    # The platform-decorated C++ names are the same functions as the g++ ones.
    if(exported MATCHES "^\\?")
      continue()
    endif()
    if(exported STREQUAL internal)
      string(APPEND out "    ${exported}${data}\n")
    else()
      string(APPEND out "    ${internal}${data} == ${exported}\n")
    endif()
  elseif(STYLE STREQUAL "msvc")
    if(exported MATCHES "^_Z")
      continue()
    endif()
    string(APPEND out "    ${exported}\n")
    # A cdecl C name gains its underscore in the object files; the others are spelled in full.
    if(exported MATCHES "^[?_]")
      set(symbol "${exported}")
    else()
      set(symbol "_${exported}")
    endif()
    string(APPEND stub ".globl \"${symbol}\"\n\"${symbol}\":\n")
  else()
    message(FATAL_ERROR "unknown STYLE '${STYLE}'")
  endif()
endforeach()
file(WRITE "${OUT}" "${out}")
if(STYLE STREQUAL "msvc" AND DEFINED STUB)
  file(WRITE "${STUB}" "${stub}    ret\n")
endif()
