# The manual pages, made by help2man from each program's --help and --version, so
# that the options have one source. They land in the build folder as in an install
# (share/man/man1, readable with `man -l`) and are installed there.
find_program(HOST_HELP2MAN help2man)
if(NOT HOST_HELP2MAN)
  message(FATAL_ERROR "help2man is missing (scripts/deps.sh installs it): it makes the manual pages")
endif()
set(HOST_MAN_DIR ${PROJECT_BINARY_DIR}/share/man/man1)
set(HOST_CADHOST_TEST ${PROJECT_SOURCE_DIR}/tests/transcripts/cadhost_test.py)

# host_man_page(PAGE NAME_LINE PROGRAM [DEPENDS...] [VERSION_STRING text])
function(host_man_page page name_line program)
  cmake_parse_arguments(arg "" "VERSION_STRING" "DEPENDS" ${ARGN})
  set(version_option)
  if(arg_VERSION_STRING)
    set(version_option "--version-string=${arg_VERSION_STRING}")
  endif()
  add_custom_command(
    OUTPUT ${HOST_MAN_DIR}/${page}.1
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HOST_MAN_DIR}
    COMMAND ${HOST_HELP2MAN} --no-info --section=1 --name=${name_line} ${version_option}
            --output=${HOST_MAN_DIR}/${page}.1 ${program}
    DEPENDS ${arg_DEPENDS}
    COMMENT "Manual page ${page}(1)"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY HOST_MAN_PAGES ${HOST_MAN_DIR}/${page}.1)
endfunction()

host_man_page(cadhost "the strict stand-in CAD host: loads modules and runs their commands on a drawing"
              $<TARGET_FILE:cadhost> DEPENDS cadhost)
host_man_page(cadbatch "runs cadhost over a set of drawing files and reports each one"
              $<TARGET_FILE:cadbatch> DEPENDS cadbatch)
# The runner's --version asks the cadhost beside it, which the source tree lacks.
host_man_page(cadhost-test "runs transcript cases through cadhost and says which passed"
              ${HOST_CADHOST_TEST} DEPENDS ${HOST_CADHOST_TEST}
              VERSION_STRING "cadhost-test ${PROJECT_VERSION}")
get_property(host_man_pages GLOBAL PROPERTY HOST_MAN_PAGES)
add_custom_target(manpages ALL DEPENDS ${host_man_pages})
install(FILES ${host_man_pages} DESTINATION share/man/man1)
