# cmake -DSQL_DIR=<sql folder> -DOUT=<file> -P MakeDbScript.cmake
# Writes the script that creates a company database: the database itself, then every
# sql/schema/NN_<area>.sql in name order (subsystem order), then every sql/seed/*.sql in
# name order. "$DbName" is filled in by the program when it runs the script.
file(GLOB _schema "${SQL_DIR}/schema/*.sql")
file(GLOB _seed "${SQL_DIR}/seed/*.sql")
list(SORT _schema)
list(SORT _seed)
set(_text "-- Creates the company database $DbName with all its tables and first rows. Every\n")
string(APPEND _text "-- statement can run again on an existing database: nothing there is dropped.\n")
string(APPEND _text "CREATE DATABASE IF NOT EXISTS `$DbName` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;\n")
string(APPEND _text "USE `$DbName`;\n")
foreach(_f IN LISTS _schema _seed)
  file(READ "${_f}" _part)
  get_filename_component(_rel "${_f}" NAME)
  get_filename_component(_dir "${_f}" DIRECTORY)
  get_filename_component(_dir "${_dir}" NAME)
  string(APPEND _text "\n-- ${_dir}/${_rel}\n${_part}\n")
endforeach()
# Write only on change, so that the library is not repacked for nothing.
include("${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake")
dukanor_write_if_changed("${OUT}" "${_text}" _written)
