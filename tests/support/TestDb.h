#pragma once

#include <QString>

// How test programs reach the private MariaDB server that CTest starts for the run
// (see tests/dbfixture). Each test process works in databases of its own, named with
// uniqueName(), so that programs and cases running side by side never share data.
namespace testdb {

bool available();          // the fixture server is running and its port is known
QString host();            // "127.0.0.1"
int port();
// The server's account and its password, from the password file the server keeps beside
// its data (DIR/client.cnf, see scripts/db-server).
QString user();
QString password();

// The server's data folder (DIR/data): a database's files are in a folder of its name there.
QString dataDir();

// A database name unique to this process: "t_<stem>_<pid>_<n>".
QString uniqueName(const QString &stem);

} // namespace testdb
