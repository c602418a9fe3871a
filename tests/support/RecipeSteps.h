#pragma once

#include <QStringList>

#include "support/TestDbEngine.h"

namespace testdb {

// Adds statements the recipe runs after its files and its Make step (tables, rows or document
// types of the tests' own that every case of a fixture starts from), and names them in its key.
// A case then starts from them instead of making them itself, which would change the
// database's shape and leave it to be made again for the next case.
void addStatements(Recipe &R, const QStringList &Sql);

} // namespace testdb
