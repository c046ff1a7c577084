# The end-to-end tests where no tmux is on the PATH: each skips itself, naming what is missing,
# and in CI (CI=true), where the install step puts tmux in place, each fails with that message.
# -DPROGRAM=the end-to-end test program -DFILTER=the cases to run -DWORK=a folder of its own
set(no_tools "${WORK}/no-tools")
file(MAKE_DIRECTORY "${no_tools}")
set(message "tmux is not installed; the end-to-end tests need it to give the game a terminal")

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=CI PATH=${no_tools} ${PROGRAM}
                        --gtest_filter=${FILTER}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "SKIPPED" OR NOT output MATCHES "${message}")
  message(FATAL_ERROR "without tmux, outside CI, the tests should skip naming it; "
                      "they ended with ${status}:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env CI=true PATH=${no_tools} ${PROGRAM}
                        --gtest_filter=${FILTER}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "FAILED" OR NOT output MATCHES "${message}")
  message(FATAL_ERROR "without tmux, in CI, the tests should fail naming it; "
                      "they ended with ${status}:\n${output}")
endif()
