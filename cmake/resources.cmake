# A source that a build tool generates from a module's resources and that
# registers them in the module state of the target it is added to: the
# tool runs as "<tool> <args>" to write OUTPUT, again when one of INPUTS
# changes. Add it to the executable or shared object itself, not to a
# static library, whose unreferenced objects the linker would drop.
function(kiv_add_module_resource_source target)
  cmake_parse_arguments(ARG "" "TOOL;OUTPUT;COMMENT" "ARGS;INPUTS" ${ARGN})
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${ARG_TOOL} ${ARG_ARGS}
    DEPENDS ${ARG_TOOL} ${ARG_INPUTS}
    COMMENT "${ARG_COMMENT}")
  target_sources(${target} PRIVATE ${ARG_OUTPUT})
  target_link_libraries(${target} PRIVATE kivplatform)
endfunction()

# A module's string table, compiled into the module: the text form at
# FILE (resources/<deliverable>/strings.txt).
function(kiv_add_string_table target)
  cmake_parse_arguments(ARG "" "FILE" "" ${ARGN})
  get_filename_component(input ${ARG_FILE} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_strings.cpp)
  kiv_add_module_resource_source(${target} TOOL kiv_stringtable OUTPUT ${output}
    ARGS ${input} ${output} INPUTS ${input} COMMENT "String table ${ARG_FILE}")
endfunction()

# A module's icon groups, compiled into the module: each "<id>.txt" of the
# folder FOLDER (resources/<deliverable>/icons) becomes icon group <id> with
# its images.
function(kiv_add_icon_groups target)
  cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
  file(GLOB icons CONFIGURE_DEPENDS ${ARG_FOLDER}/*.txt)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_icongroups.cpp)
  kiv_add_module_resource_source(${target} TOOL kiv_icongroups OUTPUT ${output}
    ARGS ${output} ${icons} INPUTS ${icons} COMMENT "Icon groups ${ARG_FOLDER}")
endfunction()
