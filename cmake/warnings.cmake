# The warnings our own targets are built with; -Werror unless ORVANE_WERROR is off.
function(orvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${ORVANE_WERROR}>:-Werror>)
endfunction()
