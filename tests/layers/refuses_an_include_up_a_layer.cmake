# The layer check, run on a small tree whose show includes the battle, must fail and name the
# rule; the same include from the main cycle is allowed.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${FIXTURE} -P ${CHECKER}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check let a show include the battle:\n${output}")
endif()
string(REGEX REPLACE "[ \n]+" " " output "${output}")
set(expected "shows/sugarlips_show.cpp includes \"battle/battle.h\": the layer rule for shows/ allows only game")
string(FIND "${output}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the layer check's message does not name the rule; it said:\n${output}")
endif()
string(FIND "${output}" "main_cycle.cpp" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the layer check refused the main cycle's call of the battle:\n${output}")
endif()
