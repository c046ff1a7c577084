# Every build checks the includes against the layer rules before it compiles the layers, so a
# show that reaches for the battle, or the game for a back end, fails the build at once.
add_custom_target(kazootron_layers
                  COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}
                          -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
                  COMMENT "Checking the includes against the layer rules"
                  VERBATIM)
