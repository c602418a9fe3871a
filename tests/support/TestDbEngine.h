#pragma once

#include <QString>
#include <memory>

#include "foundation/db/EngineMySql.h"

namespace testdb {

// A connected engine on the private test server working in a fresh, empty utf8mb4
// database named uniqueName(stem) (created and selected; its name also in *dbName when
// asked). The database is dropped again when the test program ends.
std::unique_ptr<TEngineMySql> connectEngine(const QString &stem, QString *dbName = nullptr);

// An engine set up for the test server but not connected and in no database.
std::unique_ptr<TEngineMySql> serverEngine();

} // namespace testdb
