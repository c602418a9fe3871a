# Build speed: compiler cache settings, precompiled headers and the linker. None of this
# changes what is built, only how fast; the warning and build-type flags stay elsewhere.

# The compiler cache. Its settings travel with the compile commands, so that a build run
# from scripts/build, from an IDE or by calling ninja directly caches alike:
# - paths below the checkout are hashed relative to it and the working folder is left out,
#   so a fresh clone at another path reuses what an earlier clone compiled;
# - precompiled headers are cacheable only with this sloppiness (the compiler includes
#   the header through -include, and a header made moments ago is still trusted);
# - the hashes of files it has read are kept by inode: a precompiled header is a few
#   hundred megabytes, and without this every file of its target hashes it anew (about
#   three seconds a file, even when the result is then found in the cache).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(_ccache_launcher "${CMAKE_COMMAND}" -E env
      "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
      CCACHE_NOHASHDIR=1
      CCACHE_INODECACHE=true
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER ${_ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache_launcher})
endif()

# __FILE__ relative to the checkout (src/appcore/X.cpp). A unity batch includes its files by
# absolute path, and Qt's Q_ASSERT and GoogleTest put __FILE__ into the object: without this
# a fresh clone at another path missed the cache for every batch that asserts (seven of ten
# test batches). The compiler cache hashes only that the option is there, not its path.
add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")

# The fastest linker at hand: mold, then lld, else the compiler's own choice.
# DUKANOR_LINKER=default|mold|lld|gold chooses one by hand.
set(DUKANOR_LINKER "" CACHE STRING "Linker for -fuse-ld (empty: mold or lld when present)")
include(CheckLinkerFlag)
if(DUKANOR_LINKER STREQUAL "")
  foreach(_ld mold lld)
    check_linker_flag(CXX "-fuse-ld=${_ld}" DUKANOR_HAVE_LINKER_${_ld})
    if(DUKANOR_HAVE_LINKER_${_ld})
      add_link_options("-fuse-ld=${_ld}")
      break()
    endif()
  endforeach()
elseif(NOT DUKANOR_LINKER STREQUAL "default")
  add_link_options("-fuse-ld=${DUKANOR_LINKER}")
endif()

# Static libraries: ar writes the symbol index while it archives ("s"), and the usual
# ranlib after it, which reads every object again to write the same index, is left out
# (about 0.4 s a library with debug information).
foreach(_lang C CXX)
  set(CMAKE_${_lang}_ARCHIVE_CREATE "<CMAKE_AR> qcs <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${_lang}_ARCHIVE_APPEND "<CMAKE_AR> qs <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${_lang}_ARCHIVE_FINISH "")
endforeach()

# Precompiled headers: the standard library and Qt headers that most files include,
# parsed once per target instead of once per file. The project's own headers stay out
# (they change often, and every change would rebuild the whole target), except the two
# small, settled ones that nearly every file of the later subsystems uses.
# Off by default: measured on this tree, a file alone compiles a little faster with them,
# but each header is a few hundred megabytes with debug information, and with several
# compilers at once loading it (and restoring it from the compiler cache in a fresh clone)
# costs more than it saves: the cold build took twice as long and the warm build of a
# fresh clone nearly twice as long with them on. Every file includes what it uses, so
# both settings build.
option(DUKANOR_PCH "Precompile the common headers" OFF)
set(DUKANOR_PCH_CORE
  <algorithm> <cmath> <cstring> <functional> <initializer_list> <map> <memory> <optional>
  <stdexcept> <string> <utility> <vector>
  <QtGlobal> <QBuffer> <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile>
  <QFileInfo> <QHash> <QIODevice> <QList> <QLocale> <QMap> <QObject> <QPointer>
  <QRegularExpression> <QSaveFile> <QSet> <QString> <QStringList> <QVariant>)
set(DUKANOR_PCH_GUI
  <QAbstractItemView> <QAction> <QApplication> <QClipboard> <QColor> <QComboBox>
  <QDialog> <QFont> <QGroupBox> <QHeaderView> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
  <QMainWindow> <QMdiArea> <QMdiSubWindow> <QMenu> <QPainter> <QPushButton>
  <QRadioButton> <QScreen> <QVBoxLayout> <QWidget>)
set(DUKANOR_PCH_PROJECT "foundation/Errors.h" "foundation/SimpleStringList.h")
set(DUKANOR_PCH_TEST <gtest/gtest.h>)
set(DUKANOR_PCH_GUI_TEST <QTest>)

# dukanor_precompile(<target> [GUI] [PROJECT] [TEST]): the common headers for a target.
# Targets of one or two files gain nothing from a header of their own and get none.
# The project's headers are named relative to src/ (found through the include path), so
# that the generated header reads the same in every clone and stays cacheable.
function(dukanor_precompile target)
  if(NOT DUKANOR_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI;PROJECT;TEST" "" "" ${ARGN})
  set(_headers ${DUKANOR_PCH_CORE})
  if(ARG_GUI)
    list(APPEND _headers ${DUKANOR_PCH_GUI})
  endif()
  if(ARG_TEST)
    list(APPEND _headers ${DUKANOR_PCH_TEST})
    if(ARG_GUI)
      list(APPEND _headers ${DUKANOR_PCH_GUI_TEST})
    endif()
  endif()
  if(ARG_PROJECT)
    foreach(_h IN LISTS DUKANOR_PCH_PROJECT)
      list(APPEND _headers "\"${_h}\"")
    endforeach()
  endif()
  target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()

# Unity builds: the files of a library or a test program compiled in batches, each batch as
# one file, so that the headers they share (Qt and the standard library in C++20 are about
# 100,000 lines before any file of ours) are parsed once per batch instead of once per
# file. Measured on this tree: the files of a library took a quarter of the compiler time
# in batches of 8 (appcore: 500 compiler-seconds one by one, 121 in batches). A change to
# one file compiles its batch again (some seconds more than the file alone).
# File-local names (anonymous namespaces, static functions) must differ between the files
# of a target, since a batch puts them in one file; a file that cannot share a batch is
# kept out with dukanor_unity_skip(). Every file still includes what it uses: the sanitizer
# build (scripts/test --sanitize) compiles them one by one.
option(DUKANOR_UNITY_BUILD "Compile the files of each library and test program in batches" ON)
set(DUKANOR_UNITY_BATCH 8 CACHE STRING "Files per unity batch")

# dukanor_unity(<target> [TEST]): batches for a target when DUKANOR_UNITY_BUILD is on. In a batch
# the compiler takes each file for a header, so a test fixture in an anonymous namespace
# with a test class outside it (as TEST_F makes) draws a warning that does not apply.
# The batch files are written here rather than by CMake's own unity build, which names each
# file by its absolute path: a batch file's text then differed between clones, and the
# compiler cache could find a fresh clone's batches only by running the preprocessor (one
# to two seconds a batch). Ours include their files by a path relative to the batch file,
# so a batch reads the same in every clone. The batches are made when the folder's list
# file is done, so that dukanor_unity_skip() may come after the target; a batch file is
# written only when its text changes.
function(dukanor_unity target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(DUKANOR_UNITY_BUILD)
    if(ARG_TEST)
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    # A deferred call reads its arguments when it runs: the name goes in as text.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _dukanor_unity_batches [[${target}]])")
  endif()
endfunction()

function(_dukanor_unity_batches target)
  get_target_property(_sources ${target} SOURCES)
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity")
  set(_files "")
  set(_batches "")
  set(_text "")
  set(_count 0)
  set(_n 0)
  foreach(_s IN LISTS _sources)
    if(NOT _s MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(_skip "${_s}" SKIP_UNITY_BUILD_INCLUSION)
    if(_skip)
      continue()
    endif()
    get_filename_component(_abs "${_s}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH _rel "${_dir}" "${_abs}")
    string(APPEND _text "#include \"${_rel}\"\n")
    list(APPEND _files "${_s}")
    math(EXPR _count "${_count} + 1")
    if(_count EQUAL DUKANOR_UNITY_BATCH)
      file(CONFIGURE OUTPUT "${_dir}/unity_${_n}.cxx" CONTENT "/* batch of ${target} */\n${_text}")
      list(APPEND _batches "${_dir}/unity_${_n}.cxx")
      math(EXPR _n "${_n} + 1")
      set(_text "")
      set(_count 0)
    endif()
  endforeach()
  if(_count GREATER 0)
    file(CONFIGURE OUTPUT "${_dir}/unity_${_n}.cxx" CONTENT "/* batch of ${target} */\n${_text}")
    list(APPEND _batches "${_dir}/unity_${_n}.cxx")
  endif()
  if(_files)
    # The files stay in the target (an IDE shows them, a change to one rebuilds its batch)
    # but are compiled only through their batch.
    set_source_files_properties(${_files} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${_batches})
  endif()
endfunction()

# dukanor_unity_skip(<source>...): files compiled on their own even in a unity build.
function(dukanor_unity_skip)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Debug information: -g1 (functions and line tables: backtraces, sanitizer reports and
# profiles name the file and line) in the Debug and RelWithDebInfo builds. Full -g made
# the compiler write two to four times the object size and took about a tenth of the
# compile time; -DDUKANOR_DEBUG_INFO=-g gives it back for a debugger (the sanitizer build
# has it).
set(DUKANOR_DEBUG_INFO "-g1" CACHE STRING "Debug information flag of the Debug and RelWithDebInfo builds")
foreach(_lang C CXX)
  foreach(_cfg DEBUG RELWITHDEBINFO)
    string(REGEX REPLACE "(^| )-g[0-9]?( |$)" "\\1${DUKANOR_DEBUG_INFO}\\2" CMAKE_${_lang}_FLAGS_${_cfg}
                         "${CMAKE_${_lang}_FLAGS_${_cfg}}")
  endforeach()
endforeach()

# moc reads every header a class's header includes, the standard library's and Qt's too:
# about 500 files and a second for each of the 126 classes, most of a fresh clone's warm
# build (its moc runs are not cached). Told only of the project's own folders it reads
# the few dozen headers of ours and writes the same code (compared class by class: the
# only lines that differ are #includes that Qt's headers ask moc to add for its own
# classes' properties, which our classes do not have), ten times faster. A class whose
# metadata does need a Qt header's type fails to compile, it is not built wrong.
# -DDUKANOR_LEAN_MOC=OFF gives moc every folder again.
option(DUKANOR_LEAN_MOC "moc reads only the project's own headers" ON)

function(_dukanor_lean_moc_in dir moc)
  get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t IN LISTS _targets)
    get_target_property(_automoc ${_t} AUTOMOC)
    if(_automoc)
      set_property(TARGET ${_t} PROPERTY AUTOMOC_EXECUTABLE "${moc}")
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _subdirs)
    _dukanor_lean_moc_in("${_d}" "${moc}")
  endforeach()
endfunction()

function(_dukanor_lean_moc)
  if(NOT DUKANOR_LEAN_MOC OR NOT TARGET Qt6::moc)
    return()
  endif()
  get_target_property(QT_MOC Qt6::moc IMPORTED_LOCATION)
  if(NOT QT_MOC)
    return()
  endif()
  configure_file("${CMAKE_SOURCE_DIR}/cmake/moc-own-headers.sh.in" "${CMAKE_BINARY_DIR}/moc-own-headers" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  _dukanor_lean_moc_in("${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/moc-own-headers")
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _dukanor_lean_moc)
