# The interface reference: doxygen renders the doc comments of host/include/ and
# mcadapi.h as HTML into share/doc/cadhost/reference/ of the build folder (laid out as
# in an install), with a copy of the rule table its pages link to. Built by default
# when doxygen is there; without it the target `reference` says so and fails, and the
# install leaves the reference out.
find_program(HOST_DOXYGEN doxygen)
set(HOST_DOC_DIR ${PROJECT_BINARY_DIR}/share/doc/cadhost)
set(HOST_REFERENCE_DIR ${HOST_DOC_DIR}/reference)
if(HOST_DOXYGEN)
  # The project's Doxyfile with this build's places; run from the source tree's top,
  # where its paths start.
  set(HOST_REFERENCE_DOXYFILE ${PROJECT_BINARY_DIR}/reference/Doxyfile)
  file(WRITE ${HOST_REFERENCE_DOXYFILE}
       "@INCLUDE = ${PROJECT_SOURCE_DIR}/docs/reference/Doxyfile\n"
       "PROJECT_NUMBER = ${PROJECT_VERSION}\n"
       "OUTPUT_DIRECTORY = ${HOST_REFERENCE_DIR}\n"
       "WARN_LOGFILE = ${PROJECT_BINARY_DIR}/reference/warnings.txt\n")
  file(GLOB host_reference_headers CONFIGURE_DEPENDS ${HOST_INCLUDE_DIR}/*.h)
  add_custom_command(
    OUTPUT ${HOST_REFERENCE_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HOST_REFERENCE_DIR}
    COMMAND ${HOST_DOXYGEN} ${HOST_REFERENCE_DOXYFILE}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/strict-host.md ${HOST_REFERENCE_DIR}/
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DEPENDS ${host_reference_headers} ${PROJECT_SOURCE_DIR}/mcadapi/mcadapi.h
            ${PROJECT_SOURCE_DIR}/docs/reference/Doxyfile ${PROJECT_SOURCE_DIR}/docs/reference.md
            ${PROJECT_SOURCE_DIR}/docs/strict-host.md ${HOST_REFERENCE_DOXYFILE}
    COMMENT "Interface reference (doxygen) in ${HOST_REFERENCE_DIR}"
    VERBATIM)
  add_custom_target(reference ALL DEPENDS ${HOST_REFERENCE_DIR}/index.html)
else()
  message(STATUS "doxygen not found: the interface reference is not built (scripts/deps.sh installs doxygen)")
  add_custom_target(reference
    COMMAND ${CMAKE_COMMAND} -E echo
            "doxygen is missing (scripts/deps.sh installs it): the interface reference is not built"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
# OPTIONAL: an install from a build without the reference leaves it out.
install(DIRECTORY ${HOST_REFERENCE_DIR} DESTINATION share/doc/cadhost OPTIONAL)
