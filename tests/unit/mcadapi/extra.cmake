target_link_libraries(unit_mcadapi PRIVATE mcadapi acbr15 acdb15 acad hostsdk)
target_include_directories(unit_mcadapi PRIVATE ${PROJECT_SOURCE_DIR}/mcadapi)
# The tests give names and arrays back as a module does, so they are linked as a
# module is: free and delete[] go through the strict host first.
target_link_options(unit_mcadapi PRIVATE -Wl,--wrap=free -Wl,--wrap=_ZdaPv -Wl,--wrap=_ZdaPvm
                    -Wl,--wrap=_ZdlPv -Wl,--wrap=_ZdlPvm)
# Nothing here calls into acad, whose load registers the assembly calls' faults.
target_link_options(unit_mcadapi PRIVATE -Wl,--no-as-needed)
target_compile_definitions(unit_mcadapi PRIVATE HOST_TEST_MODULE_DIR="${PROJECT_BINARY_DIR}/testmodules")
add_dependencies(unit_mcadapi tm_mcadapi_owner)
