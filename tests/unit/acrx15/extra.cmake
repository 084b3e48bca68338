target_link_libraries(unit_${area} PRIVATE GTest::gmock)
