# Read by CTest after the test programs' own lists: their slowest tests, with about how many
# seconds each takes (the package and browser tests have theirs where they are added), so that
# a first run, before CTest has timed any of them, starts them first and the rest fill in
# around them, and with a timeout of a few times that. Later runs go by the times CTest keeps.
# A name that is no longer a test is passed over.
# A whole game at its own pace: from 8 to 24 seconds, as the rolls go.
set_tests_properties(WholeGame.FromTheTitleThroughEveryTurnToTheEndAndTheNextTitle
                     WholeGame.PlaysTheSameInAnEightyByTwentyFourTerminal PROPERTIES COST 24 TIMEOUT 120)
set_tests_properties(RecordAndReplay.AGameReplaysWithEveryScreenTheRecordedPlayerSaw
                     PROPERTIES COST 12 TIMEOUT 90)
set_tests_properties(RecordAndReplay.CtrlZStopsAReplayAndFgPlaysItToTheEnd
                     RecordAndReplay.AReplayHeldByATooSmallTerminalGoesOnWhereItStood
                     PROPERTIES COST 9)
set_tests_properties(SoakTest.ThousandWholeGamesKeepTheRules PROPERTIES COST 8)
