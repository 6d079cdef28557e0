# Runs a compiler command (the arguments after "--") and passes only when the compilation
# fails for the one reason that the header HEADER is not found: any other error means the
# probe proves nothing.
set(command)
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
string(REGEX MATCHALL "error:" errors "${output}")
list(LENGTH errors error_count)
string(FIND "${output}" "${HEADER}: No such file or directory" gcc_says)
string(FIND "${output}" "'${HEADER}' file not found" clang_says)
if(status EQUAL 0)
  message(FATAL_ERROR "${HEADER} was found, across a forbidden arrow")
elseif(NOT error_count EQUAL 1 OR (gcc_says EQUAL -1 AND clang_says EQUAL -1))
  message(FATAL_ERROR "the probe failed for another reason than a missing ${HEADER}:\n${output}")
endif()
