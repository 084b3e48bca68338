# cadbatch's own code, linked as the program links it.
target_link_libraries(unit_cadbatch PRIVATE cadbatch_core)
