# Shared helpers for the subsystem libraries and their test programs.
include("${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake")

# The moc step of a target does not notice a header added after its first run (its inputs
# are only the files it scanned before), so a new Q_OBJECT class would fail to link in an
# existing build tree. When the globbed list of sources changes, its stamp is removed and
# the step runs again.
function(_dukanor_rescan_moc_on_new_sources target sources)
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  string(REPLACE ";" "\n" _text "${sources}")
  dukanor_write_if_changed("${_list}" "${_text}" _changed)
  if(_changed)
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# dukanor_subsystem(<name> [LIBS ...]): one static library from every source below the
# current folder. Sources are globbed so that new files need no edit of this list.
function(dukanor_subsystem name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  add_library(${name} STATIC ${_sources})
  _dukanor_rescan_moc_on_new_sources(${name} "${_sources}")
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  set(_pch "")
  if("Qt6::Widgets" IN_LIST ARG_LIBS)
    list(APPEND _pch GUI)
  endif()
  if(NOT name STREQUAL "foundation")
    list(APPEND _pch PROJECT)
  endif()
  dukanor_precompile(${name} ${_pch})
  dukanor_unity(${name})
endfunction()

# dukanor_test(<name> SOURCES ... LIBS ... [GUI] [SERVER <dir> <fixture>]): a GoogleTest
# program whose cases reach CTest in batches (see dukanor_test_batches). Every test program
# runs against the private database server of the test run (the dbserver fixture) and
# offscreen; SERVER names another server's folder and the CTest fixture that starts it.
function(dukanor_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;SERVER;FIXTURES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _dukanor_rescan_moc_on_new_sources(${name} "${ARG_SOURCES}")
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE testsupport_gui)
  else()
    target_link_libraries(${name} PRIVATE testsupport_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_GUI)
    dukanor_precompile(${name} TEST PROJECT GUI)
  else()
    dukanor_precompile(${name} TEST PROJECT)
  endif()
  add_dependencies(${name} sqllib)
  dukanor_unity(${name} TEST)
  set(_server ${ARG_SERVER})
  if(NOT _server)
    set(_server "${DUKANOR_TEST_DB_DIR}" dbserver)
  endif()
  dukanor_test_batches(${name} ${_server} "${ARG_FIXTURES}")
endfunction()

# dukanor_test_batches(<target>): the CTest tests of a test program, as the program lists
# them (--dukanor_list_batches, see tests/support/TestEnv.h): one test per test suite, whose
# cases run one after the other in one process, so that a process and a fixture's database
# are made once per suite rather than once per case; a suite that asks for it gets one test
# per case. The list is read when CTest starts, again only after the program was built anew.
function(dukanor_test_batches target)
  set(_base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(_dbdir "${DUKANOR_TEST_DB_DIR}")
  set(_fixture dbserver)
  if(ARGC GREATER 2)
    set(_dbdir "${ARGV1}")
    set(_fixture "${ARGV2}")
  endif()
  # Further CTest fixtures the program needs (the print service of tests/cupsfixture).
  if(ARGC GREATER 3 AND NOT "${ARGV3}" STREQUAL "")
    list(APPEND _fixture ${ARGV3})
  endif()
  set(_env "QT_QPA_PLATFORM=offscreen;DUKANOR_TEST_DB_DIR=${_dbdir};DUKANOR_SHARED_DIR=${DUKANOR_SHARED_DIR};DUKANOR_BUILD_DIR=${CMAKE_BINARY_DIR};DUKANOR_SOURCE_DIR=${CMAKE_SOURCE_DIR};DUKANOR_TEST_CUPS_DIR=${DUKANOR_TEST_CUPS_DIR}")
  file(GENERATE OUTPUT "${_base}_include.cmake" CONTENT
"set(DUKANOR_BATCH_TARGET [==[${target}]==])
set(DUKANOR_BATCH_EXE [==[$<TARGET_FILE:${target}>]==])
set(DUKANOR_BATCH_LIST [==[${_base}_batches.cmake]==])
set(DUKANOR_BATCH_ENV [==[${_env}]==])
set(DUKANOR_BATCH_FIXTURE [==[${_fixture}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/TestBatchesList.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_base}_include.cmake")
endfunction()
