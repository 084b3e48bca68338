# What `cmake --install BUILD --prefix P` puts where:
#   P/bin/cadhost, P/bin/cadhost-test   the host program and the transcript runner
#   P/lib/                              the host libraries, libmcadapi.so, libhostsdk.a
#   P/modules/                          proxsweep.so, tracelift.so (cadhost's default
#                                       module folder, ../modules from P/bin)
#   P/include/cadhost/                  the host interface headers and mcadapi.h
#   P/lib/cmake/cadhost/                find_package(cadhost CONFIG)
#   P/lib/pkgconfig/cadhost-module.pc   pkg-config --cflags --libs cadhost-module
#   P/share/cadhost/                    the export list, run_case.py and the sweep of
#                                       cadhost-test --sweep
#   P/share/doc/cadhost/                the manuals: README.md, those of docs/ (among
#                                       them writing-a-module.md for module authors,
#                                       the drawing file's doc and schema) and
#                                       transcript-cases.md (the format of a case)
#   P/share/doc/cadhost/reference/      the interface reference (HTML), when the build
#                                       made it (cmake/reference.cmake)
#   P/share/man/man1/                   cadhost.1, cadbatch.1, cadhost-test.1
include(CMakePackageConfigHelpers)

set(HOST_HOST_LIBRARIES acrx15 acutil15 acge15 acdb15 acbr15 acad)
install(TARGETS cadhost RUNTIME DESTINATION bin)
install(TARGETS ${HOST_HOST_LIBRARIES} fileio drawingfile mcadapi LIBRARY DESTINATION lib)
install(TARGETS hostsdk ARCHIVE DESTINATION lib)
install(TARGETS proxsweep tracelift LIBRARY DESTINATION modules)
install(DIRECTORY ${HOST_INCLUDE_DIR}/ DESTINATION include/cadhost FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_SOURCE_DIR}/mcadapi/mcadapi.h DESTINATION include/cadhost)
install(FILES ${PROJECT_SOURCE_DIR}/host/sdk/module.map DESTINATION share/cadhost)

# The transcript runner, as a command beside cadhost.
install(FILES ${PROJECT_SOURCE_DIR}/tests/transcripts/run_case.py
              ${PROJECT_SOURCE_DIR}/tests/transcripts/case_sweep.py
              ${PROJECT_SOURCE_DIR}/tests/sweep/fault_classes.py
        DESTINATION share/cadhost)
# Beside it, the schema it validates saved drawings against.
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/drawing.schema.json)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/drawing.schema.json DESTINATION share/cadhost)
endif()
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tests/transcripts/cadhost_test.py DESTINATION bin
        RENAME cadhost-test)

# The CMake package. The configuration finds the prefix from its own place, so an
# install may be moved as a whole.
set(HOST_PACKAGE_DIR lib/cmake/cadhost)
string(REPLACE ";" " " HOST_PACKAGE_COMPILE_FLAGS "${HOST_SANITIZE_COMPILE_FLAGS}")
string(REPLACE ";" " " HOST_PACKAGE_LINK_FLAGS "${HOST_SANITIZE_LINK_FLAGS}")
# -z defs: a module's call to a function the host lacks fails its link with the name
# (not in a kit built with the sanitizers, whose runtime symbols come at load).
set(HOST_PACKAGE_DEFS_FLAG)
if(NOT HOST_SANITIZE)
  set(HOST_PACKAGE_DEFS_FLAG -Wl,-z,defs)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/cadhostConfig.cmake.in
               ${PROJECT_BINARY_DIR}/package/cadhostConfig.cmake @ONLY)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/cadhostConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/cadhostConfig.cmake
              ${PROJECT_BINARY_DIR}/package/cadhostConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/cadhost_add_module.cmake
        DESTINATION ${HOST_PACKAGE_DIR})

# The pkg-config file: its --cflags and --libs are a module's whole build line.
configure_file(${PROJECT_SOURCE_DIR}/cmake/cadhost-module.pc.in
               ${PROJECT_BINARY_DIR}/package/cadhost-module.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/cadhost-module.pc DESTINATION lib/pkgconfig)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION share/doc/cadhost)
# Every manual of docs/, and the format of a transcript case under a name of its own.
# docs/reference/ holds the reference's Doxyfile: the rendered reference goes there
# (cmake/reference.cmake).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION share/doc/cadhost
        FILES_MATCHING PATTERN "*.md" PATTERN "*.json" PATTERN "*.png"
        PATTERN "reference" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/tests/transcripts/README.md DESTINATION share/doc/cadhost
        RENAME transcript-cases.md)
