target_link_libraries(unit_acad PRIVATE acdb15 acad)
# Parts of the cadhost program itself.
target_sources(unit_acad PRIVATE ${PROJECT_SOURCE_DIR}/cadhost/command_line.cc
               ${PROJECT_SOURCE_DIR}/cadhost/sysvar_setting.cc)
target_include_directories(unit_acad PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(unit_acad PRIVATE HOST_TEST_MODULE_DIR="${PROJECT_BINARY_DIR}/testmodules")
