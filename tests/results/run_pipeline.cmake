# kettle-calc --sample KIND | kettle-calc --date 24/05/17 [--table] /dev/stdin,
# checked against a golden file: the sample case file read back through a
# pipe must rate as the program rates the sample case.
#   cmake -DKETTLE_CALC=... -DKIND=sensible -DGOLDEN=... [-DTABLE=ON] -P run_pipeline.cmake
set(rate_args --date 24/05/17)
if(TABLE)
  list(APPEND rate_args --table)
endif()
execute_process(
  COMMAND ${KETTLE_CALC} --sample ${KIND}
  COMMAND ${KETTLE_CALC} ${rate_args} /dev/stdin
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0")
  message(FATAL_ERROR "exit statuses ${statuses}\n${errors}")
endif()
file(READ ${GOLDEN} expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output differs from ${GOLDEN}:\n${output}")
endif()
