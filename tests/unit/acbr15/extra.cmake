target_link_libraries(unit_${area} PRIVATE acbr15 acdb15)
# The catalogue test runs the real program.
if(TARGET cadhost)
  add_dependencies(unit_${area} cadhost)
endif()
