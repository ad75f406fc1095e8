# Fails unless the dynamic symbol table of MODULE defines exactly the four
# entry points of a control module, so that its classes never meet the
# program's or another module's classes of the same name.
# Usage: cmake -DNM=<nm> -DMODULE=<file> -P exports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${MODULE} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} cannot read ${MODULE}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(names)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND names ${name})
endforeach()
list(SORT names)
set(expected DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "${MODULE} exports: ${names}\nexpected only: ${expected}")
endif()
message(STATUS "${MODULE} exports only ${expected}")
