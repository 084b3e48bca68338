target_link_libraries(unit_${area} PRIVATE drawingfile acdb15)
# The round trip through the real program needs it built.
if(TARGET cadhost)
  add_dependencies(unit_${area} cadhost)
endif()
