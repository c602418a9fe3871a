# Included by CTest for each test program (see dukanor_test_batches in Dukanor.cmake) with
# DUKANOR_BATCH_TARGET, _EXE, _LIST, _ENV and _FIXTURE (the server's CTest fixture) set:
# asks the program for its CTest tests when it is newer than the list made last time, writes
# them as add_test lines, and reads them.
# A program that cannot list its tests is one failing test, and is asked again next time.
if(NOT EXISTS "${DUKANOR_BATCH_EXE}")
  add_test(${DUKANOR_BATCH_TARGET}_NOT_BUILT ${DUKANOR_BATCH_TARGET}_NOT_BUILT)
else()
  if(NOT EXISTS "${DUKANOR_BATCH_LIST}" OR "${DUKANOR_BATCH_EXE}" IS_NEWER_THAN "${DUKANOR_BATCH_LIST}")
    file(REMOVE "${DUKANOR_BATCH_LIST}")
    execute_process(COMMAND "${DUKANOR_BATCH_EXE}" --dukanor_list_batches
                    OUTPUT_VARIABLE _out RESULT_VARIABLE _rc TIMEOUT 60)
    if(_rc EQUAL 0)
      set(_text "")
      string(REPLACE "\n" ";" _lines "${_out}")
      foreach(_l IN LISTS _lines)
        if(_l MATCHES "^([^\t]+)\t(.+)$")
          string(APPEND _text
            "add_test([==[${CMAKE_MATCH_1}]==] [==[${DUKANOR_BATCH_EXE}]==] [==[--gtest_filter=${CMAKE_MATCH_2}]==])\n"
            "set_tests_properties([==[${CMAKE_MATCH_1}]==] PROPERTIES FIXTURES_REQUIRED [==[${DUKANOR_BATCH_FIXTURE}]==] TIMEOUT 300 "
            "ENVIRONMENT [==[${DUKANOR_BATCH_ENV}]==])\n")
        endif()
      endforeach()
      file(WRITE "${DUKANOR_BATCH_LIST}" "${_text}")
    else()
      message(WARNING "${DUKANOR_BATCH_EXE} --dukanor_list_batches failed: ${_rc}")
      add_test(${DUKANOR_BATCH_TARGET}_LIST_FAILED "${DUKANOR_BATCH_EXE}" --dukanor_list_batches)
    endif()
  endif()
  if(EXISTS "${DUKANOR_BATCH_LIST}")
    include("${DUKANOR_BATCH_LIST}")
  endif()
endif()
