# A module's string table, compiled into the module: the text form at
# FILE (resources/<deliverable>/strings.txt) becomes a generated source that
# registers the table in the module state of the target it is added to.
# Add it to the executable or shared object itself, not to a static library,
# whose unreferenced objects the linker would drop.
function(kiv_add_string_table target)
  cmake_parse_arguments(ARG "" "FILE" "" ${ARGN})
  get_filename_component(input ${ARG_FILE} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_strings.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND kiv_stringtable ${input} ${output}
    DEPENDS kiv_stringtable ${input}
    COMMENT "String table ${ARG_FILE}")
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE kivplatform)
endfunction()

# A module's icon groups, compiled into the module: each "<id>.txt" of the
# folder FOLDER (resources/<deliverable>/icons) becomes icon group <id> with
# its images, registered in the module state of the target it is added to.
# Add it to the executable or shared object itself, as the string table.
function(kiv_add_icon_groups target)
  cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
  file(GLOB icons CONFIGURE_DEPENDS ${ARG_FOLDER}/*.txt)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_icongroups.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND kiv_icongroups ${output} ${icons}
    DEPENDS kiv_icongroups ${icons}
    COMMENT "Icon groups ${ARG_FOLDER}")
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE kivplatform)
endfunction()
