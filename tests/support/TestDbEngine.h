#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

#include "foundation/db/EngineMySql.h"

namespace testdb {

// A connected engine on the private test server working in a fresh, empty utf8mb4
// database named uniqueName(stem) (created and selected; its name also in *dbName when
// asked). The database is dropped again when the test program ends.
std::unique_ptr<TEngineMySql> connectEngine(const QString &stem, QString *dbName = nullptr);

// An engine set up for the test server but not connected and in no database.
std::unique_ptr<TEngineMySql> serverEngine();

// Takes the server away from Engine as a dropped network does: Engine is pointed at a port
// nobody listens on and its open connection is killed from another one (the calling test
// fails when the kill does not run).
void takeServerAway(TEngineMySql &Engine);
// Points Engine at the test server again; it connects on its next statement.
void bringServerBack(TEngineMySql &Engine);

// Runs the statements of a file of the source tree (a path such as "sql/schema/05_documents.sql")
// as one script on the engine's database.
bool RunSqlFile(TAbstractDbEngine &e, const QString &RelPath);

// How the database of a fixture is made: the files of the source tree run in order, then
// Make (when set) for what no file says. Stem begins the database's name; Prefix, when set,
// goes before it (a company database must be named "dukanor1..." to be listed).
struct Recipe
{
    Recipe(QString AStem, QStringList AFiles) : Stem(std::move(AStem)), Files(std::move(AFiles)) {}

    QString Stem;
    QStringList Files;
    // Runs on an engine selected on the new database (multi statements on).
    std::function<bool(TEngineMySql &Engine, const QString &DbName)> Make;
    // Names the Make step: recipes with the same files and a different Make need different
    // keys, since one database is kept per recipe.
    QString MakeKey;
    QString Prefix;
    // Made once per server (the test run's) rather than once per process: the first process
    // that asks runs the files and Make into a template database, the others wait for it and
    // every process copies it. For recipes whose Make is slow (documents saved one by one).
    bool Shared = false;
};

// The database of a recipe, ready for a test case: made (files and Make) the first time it
// is asked for on the server, and given back to every later case (of this process, or of a
// later one through the server's pool) as the recipe left it. Between cases every table
// gets its rows and its AUTO_INCREMENT counter back; a case that changed the shape of the
// database (a table, column, index, view, routine or trigger made, changed or dropped)
// leaves it to be made again. So cases never see each other's rows or schema changes, and
// the schema runs once per process working side by side rather than once per case or per
// process. The database goes back to the pool when the process ends (it stays on the
// server until the server is stopped). Fails the calling test (and answers an empty name)
// when the recipe does not run.
QString recipeDatabase(const Recipe &R);

// Hands the recipe databases of this process back to the server's pool, as the end of the
// process does: a later recipeDatabase() of the same recipe, here or in another process,
// takes one of them (putting its rows back) instead of making a new one.
void giveBackRecipeDatabases();

// A new connection selected on recipeDatabase(R), one statement per call as the program
// connects (its name also in *DbName when asked); null after a failure the calling test has
// been told of.
std::unique_ptr<TEngineMySql> connectRecipeDb(const Recipe &R, QString *DbName = nullptr);

} // namespace testdb
