# cadhost_add_module(NAME SOURCES...): NAME.so, a module that cadhost loads. It has no
# "lib" prefix and exports nothing but acrxEntryPoint and the two support exports
# (acrxGetApiVersion, _SetacrxPtp); cadhost::module brings the include folder, the
# host libraries, the support archive, the export list and the free/delete[] and exit wraps.
# Used by this project's own modules and, installed, by every module author.
function(cadhost_add_module name)
  if(NOT ARGN)
    message(FATAL_ERROR "cadhost_add_module(${name}): no sources given")
  endif()
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so")
  target_link_libraries(${name} PRIVATE cadhost::module)
  get_target_property(map cadhost::module INTERFACE_CADHOST_EXPORT_LIST)
  if(map)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()
