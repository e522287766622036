# Runs TOOL with ARGS (arguments separated by "|"), feeding STDIN (a file) when given, and checks:
#   the exit status is EXPECT_RC (default 0);
#   standard output equals the file EXPECTED, when given (with BLANK_CSV_TIME, the leading
#   "yyyy-mm-dd hh:nn:ss.zzz" of every line is replaced by "<time>" first);
#   standard output contains EXPECT_STDOUT, standard error contains EXPECT_STDERR, when given.
if(NOT DEFINED EXPECT_RC)
  set(EXPECT_RC 0)
endif()
string(REPLACE "|" ";" ARGS "${ARGS}")
set(_input)
if(STDIN)
  set(_input INPUT_FILE ${STDIN})
endif()
execute_process(COMMAND ${TOOL} ${ARGS} ${_input}
                OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
if(NOT _rc STREQUAL "${EXPECT_RC}")
  message(FATAL_ERROR "exit status ${_rc}, expected ${EXPECT_RC}\nstderr: ${_err}")
endif()
if(EXPECTED)
  if(BLANK_CSV_TIME)
    string(REGEX REPLACE "(^|\n)[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]\\.[0-9][0-9][0-9]"
           "\\1<time>" _out "${_out}")
  endif()
  file(READ ${EXPECTED} _want)
  if(NOT _out STREQUAL _want)
    get_filename_component(_name ${EXPECTED} NAME)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${_name}.actual "${_out}")
    message(FATAL_ERROR "output differs from ${EXPECTED}; actual output in "
                        "${CMAKE_CURRENT_BINARY_DIR}/${_name}.actual")
  endif()
endif()
if(EXPECT_STDOUT)
  string(FIND "${_out}" "${EXPECT_STDOUT}" _pos)
  if(_pos LESS 0)
    message(FATAL_ERROR "standard output lacks '${EXPECT_STDOUT}':\n${_out}")
  endif()
endif()
if(EXPECT_STDERR)
  string(FIND "${_err}" "${EXPECT_STDERR}" _pos)
  if(_pos LESS 0)
    message(FATAL_ERROR "standard error lacks '${EXPECT_STDERR}':\n${_err}")
  endif()
endif()
