# A control module: a shared object that other code loads by class
# identifier through the component layer. Its symbols are hidden and bound
# to itself, and it exports only the four Dll* entry points (the module
# defines DllRegisterServer and DllUnregisterServer; the other two come from
# the platform's entry object), so that classes of the same name in the
# program and in each module never meet.
function(kiv_add_control_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES} $<TARGET_OBJECTS:kivcom_dllentries>)
  target_link_libraries(${target} PRIVATE kivplatform ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set(map ${CMAKE_SOURCE_DIR}/cmake/controlmodule.map)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic -Wl,-z,defs -Wl,--version-script=${map})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  kiv_warnings(${target})
endfunction()
