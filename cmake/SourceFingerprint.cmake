# Writes OUT, a C++ file defining DukanorSourceFingerprint: the SHA-1 of the program's
# sources and SQL (each file's path below ROOT and content), so that two builds of the same
# sources agree on it wherever they were checked out. OUT is rewritten only when it changes.
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/src/*" "${ROOT}/app/*" "${ROOT}/sql/*")
list(SORT files)
set(all "")
foreach(f IN LISTS files)
  file(SHA1 "${ROOT}/${f}" h)
  string(APPEND all "${f} ${h}\n")
endforeach()
string(SHA1 digest "${all}")
set(text "// Made at build time by cmake/SourceFingerprint.cmake.\nextern const char *const DukanorSourceFingerprint;\nconst char *const DukanorSourceFingerprint = \"${digest}\";\n")
include("${CMAKE_CURRENT_LIST_DIR}/WriteIfChanged.cmake")
dukanor_write_if_changed("${OUT}" "${text}" _written)
