# Read by CTest after the test programs' own lists: the quick tier a developer runs before each
# commit (ctest -L quick), in well under 20 seconds with the build done. It is every unit test,
# and the end-to-end cases that guard how the game ends and what it takes in: every way the
# game ends gives the terminal back, typed names and keys, Ctrl-C, the command line and bad
# recordings. The programs' lists are the names GoogleTest gives, in <program>_TESTS.
if(kazootron_tests_TESTS)
  set_tests_properties(${kazootron_tests_TESTS} PROPERTIES LABELS "unit;quick")
endif()

set(quick_end_to_end ${kazootron_e2e_tests_TESTS})
list(FILTER quick_end_to_end INCLUDE REGEX
     "^([A-Za-z]+/)?(GameEnd|GameEndPlain|Failure|FloodEnd|ClosedTerminal|LastWords|TypedName|Caret|Typeahead|TypedInput|TypingOnTheTerminal|BadRecording|CommandLine|WithoutATerminal)\\.|^RecordAndReplay\\.CtrlCEndsAReplayAsItEndsAGame$|^SoundDevice\\.ThatNeverAnswersDelaysNothingAndCtrlCEndsTheGame$")
if(quick_end_to_end)
  set_tests_properties(${quick_end_to_end} PROPERTIES LABELS "e2e;quick")
endif()
