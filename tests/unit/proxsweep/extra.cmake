# The module's classes and name matching, compiled into the test; the module itself
# is loaded from its .so file by the entry tests.
target_sources(unit_proxsweep PRIVATE
  ${PROJECT_SOURCE_DIR}/proxsweep/app_name_match.cc
  ${PROJECT_SOURCE_DIR}/proxsweep/application_data.cc
  ${PROJECT_SOURCE_DIR}/proxsweep/cleaned_proxy.cc
  ${PROJECT_SOURCE_DIR}/proxsweep/class_lookup.cc)
target_include_directories(unit_proxsweep PRIVATE ${PROJECT_SOURCE_DIR}/proxsweep)
target_link_libraries(unit_proxsweep PRIVATE acdb15 acad)
add_dependencies(unit_proxsweep proxsweep)
