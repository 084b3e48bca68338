# The module's status word, scale normalisation and current-space append, compiled
# into the test; the module itself is loaded from its .so file by the entry tests.
target_sources(unit_tracelift PRIVATE
  ${PROJECT_SOURCE_DIR}/tracelift/wire_status.cc
  ${PROJECT_SOURCE_DIR}/tracelift/scale_normalization.cc
  ${PROJECT_SOURCE_DIR}/tracelift/current_space.cc)
target_include_directories(unit_tracelift PRIVATE ${PROJECT_SOURCE_DIR}/tracelift
                           ${PROJECT_SOURCE_DIR}/mcadapi)
target_link_libraries(unit_tracelift PRIVATE acdb15 acbr15 acad)
add_dependencies(unit_tracelift tracelift)
