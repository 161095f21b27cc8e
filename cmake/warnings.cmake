# The warnings our own targets are built with; -Werror unless ORVANE_WERROR is off. Others'
# headers (GoogleTest, CLI11, nlohmann/json, the benchmarks' peers) come in as SYSTEM includes,
# so these hold for our code only.
set(ORVANE_WARNINGS
  -Wall -Wextra
  -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wundef -Wcast-qual)
function(orvane_warnings target)
  target_compile_options(${target} PRIVATE ${ORVANE_WARNINGS}
                         $<$<BOOL:${ORVANE_WERROR}>:-Werror>)
endfunction()
