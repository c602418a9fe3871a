#include "support/TestDbEngine.h"
#include "support/RecipeSteps.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <sys/stat.h>

#include "foundation/SqlTemplates.h"
#include "support/TestDb.h"
#include "support/TestEnv.h"

namespace testdb {

namespace {

// A database kept for the cases of one recipe, and what it looked like when the recipe
// had just made it.
struct Kept
{
    // The database's row in the server's pool (0: not pooled).
    qint64 PoolId = 0;
    QString Name;
    QString Snapshot;                // the tables that had rows, as they were
    QStringList Tables;              // base tables
    QStringList Seeded;              // tables with rows
    QHash<QString, QString> Columns; // columns of a seeded table that can be written
    QHash<QString, qint64> AutoInc;  // AUTO_INCREMENT counters
    QString Shape;                   // shapeOf() as the recipe left it
    QString FileShape;               // fileShapeOf() after the last restore (empty: not known)
    // Triggers would fire while the rows are put back: such a database is made again.
    bool MakeAgain = false;
    bool Ready = false;
};

QString metaOf(const Kept &k);

// The databases of this process. Those made from recipes are handed back to the server's
// pool when it ends (the next process that asks for the same recipe takes one and puts its
// rows back, instead of making it again); the others are dropped.
struct Pool
{
    std::unique_ptr<TEngineMySql> Admin;
    QStringList ToDrop;
    std::map<QString, Kept> Databases;
    // Whose the pool's rows are: unique to this process on this server.
    const QString Owner = QStringLiteral("%1-%2-%3")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QDateTime::currentMSecsSinceEpoch())
                              .arg(QRandomGenerator::global()->generate());
    bool PoolMade = false;

    ~Pool()
    {
        try {
            if (!Admin) {
                if (ToDrop.isEmpty() && Databases.empty())
                    return;
                Admin = serverEngine();
                Admin->Connect();
            }
            giveBack();
            for (const QString &n : std::as_const(ToDrop))
                Admin->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(n));
        } catch (...) {
        }
    }

    // The recipe databases go back to the pool; one left half made is dropped.
    void giveBack()
    {
        for (const auto &[key, k] : Databases) {
            if (k.PoolId == 0)
                continue;
            if (k.Ready) {
                Admin->ExecuteSimpleQuery(QStringLiteral("UPDATE %1 SET Owner='', Meta='%4' WHERE Id=%2 AND Owner='%3'")
                                              .arg(poolTable(), QString::number(k.PoolId), Owner,
                                                   EscapeSqlText(metaOf(k))));
            } else {
                for (const QString &n : {k.Name, k.Snapshot})
                    Admin->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(n));
                Admin->ExecuteSimpleQuery(
                    QStringLiteral("DELETE FROM %1 WHERE Id=%2").arg(poolTable(), QString::number(k.PoolId)));
            }
        }
        Databases.clear();
    }

    TEngineMySql &admin()
    {
        if (!Admin) {
            Admin = serverEngine();
            Admin->Connect();
            Admin->SetMltiStatements(true);
        }
        return *Admin;
    }

    // The server-wide list of recipe databases: which recipe made each (PoolKey), its
    // names, who works in it now (Owner, empty when free) and what the recipe left (Meta).
    static QString poolTable() { return QStringLiteral("zz_testpool.kept"); }
};

// Made after the client library is loaded (by a first connection), so that it ends
// before the library does.
Pool &pool()
{
    static Pool &p = []() -> Pool & {
        auto probe = serverEngine();
        probe->Connect();
        static Pool made;
        return made;
    }();
    return p;
}

// DUKANOR_TEST_DB_TIMES=file: each database made or given back to a case, with the time it
// took, one line each ("make|remake|restore <stem> <ms> <the case that asked>"), for finding
// where the tests' time goes.
void noteTime(const char *What, const QString &Stem, qint64 Ms)
{
    static const QString path = qEnvironmentVariable("DUKANOR_TEST_DB_TIMES");
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::Append))
        return;
    const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = t ? QString::fromUtf8(t->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(t->name())
                           : QStringLiteral("-");
    f.write(QStringLiteral("%1 %2 %3 %4\n").arg(QLatin1String(What), Stem, QString::number(Ms), name).toUtf8());
}

QString quoted(const QString &Name) { return QLatin1Char('\'') + Name + QLatin1Char('\''); }

// The rows of a query, each its columns as text.
QList<QStringList> rows(TAbstractDbEngine &e, const QString &Sql)
{
    QList<QStringList> out;
    auto rs = e.CreateRecordSet(QString(), Sql);
    if (!rs)
        return out;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        QStringList row;
        for (int f = 0; f < rs->FieldsCount(); ++f)
            row << rs->GetValue(r, f).toString();
        out << row;
    }
    return out;
}

QStringList column(TAbstractDbEngine &e, const QString &Sql)
{
    QStringList out;
    for (const QStringList &r : rows(e, Sql))
        out << r.value(0);
    return out;
}

// What the shape of a database is made of, as one hash: tables, columns, indexes, foreign
// keys, check constraints, views, routines and triggers. The rows are hashed here: the server crashed now and
// then (10.11) in GROUP_CONCAT over these tables while other sessions made and dropped
// databases.
QString shapeOf(TAbstractDbEngine &e, const QString &Db)
{
    const QString s = quoted(Db);
    const QStringList queries{
        QStringLiteral("SELECT TABLE_NAME, TABLE_TYPE, ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA=%1 "
                       "ORDER BY TABLE_NAME"),
        QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_TYPE, IS_NULLABLE, "
                       "IFNULL(COLUMN_DEFAULT,'~'), EXTRA, COLLATION_NAME FROM information_schema.COLUMNS "
                       "WHERE TABLE_SCHEMA=%1 ORDER BY TABLE_NAME, ORDINAL_POSITION"),
        QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, NON_UNIQUE FROM "
                       "information_schema.STATISTICS WHERE TABLE_SCHEMA=%1 ORDER BY TABLE_NAME, INDEX_NAME, "
                       "SEQ_IN_INDEX"),
        QStringLiteral("SELECT CONSTRAINT_NAME, TABLE_NAME, REFERENCED_TABLE_NAME, UPDATE_RULE, DELETE_RULE FROM "
                       "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA=%1 ORDER BY "
                       "CONSTRAINT_NAME"),
        QStringLiteral("SELECT TABLE_NAME, CONSTRAINT_NAME, CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS "
                       "WHERE CONSTRAINT_SCHEMA=%1 ORDER BY TABLE_NAME, CONSTRAINT_NAME"),
        QStringLiteral("SELECT TABLE_NAME, VIEW_DEFINITION FROM information_schema.VIEWS WHERE TABLE_SCHEMA=%1 "
                       "ORDER BY TABLE_NAME"),
        QStringLiteral("SELECT ROUTINE_NAME, ROUTINE_TYPE, CREATED, LAST_ALTERED, ROUTINE_DEFINITION FROM "
                       "information_schema.ROUTINES WHERE ROUTINE_SCHEMA=%1 ORDER BY ROUTINE_NAME"),
        QStringLiteral("SELECT TRIGGER_NAME, EVENT_OBJECT_TABLE, ACTION_STATEMENT FROM information_schema.TRIGGERS "
                       "WHERE TRIGGER_SCHEMA=%1 ORDER BY TRIGGER_NAME")};
    QCryptographicHash h(QCryptographicHash::Md5);
    for (const QString &q : queries) {
        auto rs = e.CreateRecordSet(QString(), q.arg(s));
        if (!rs)
            return QString();
        for (qint64 r = 0; r < rs->RowCount(); ++r) {
            for (int f = 0; f < rs->FieldsCount(); ++f) {
                const QVariant v = rs->GetValue(r, f);
                h.addData(v.isValid() ? v.toString().toUtf8() : QByteArrayLiteral("\\N"));
                h.addData(QByteArrayLiteral("\x1f"));
            }
            h.addData(QByteArrayLiteral("\x1e"));
        }
        h.addData(QByteArrayLiteral("\x1d"));
    }
    return QString::fromLatin1(h.result().toHex());
}

// A witness of the shape from the database's files in the server's data folder, when this
// process can read them: a table's or a view's definition (.frm), its triggers (.TRG, .TRN),
// partitions (.par) and the database's options (db.opt), each by name, inode, time of change
// (nanoseconds) and size, and its routines from mysql.proc. Every statement that changes a
// table's definition writes its .frm anew (a foreign key included), so while this stays the
// same the shape did; it is read without opening every table on the server, which (with the
// tests of several processes working side by side) took longer than most cases. Some
// statements write a .frm without changing anything (a counter set, "DROP CONSTRAINT IF
// EXISTS" of none): then shapeOf() decides. Empty when the files are out of reach.
QString fileShapeOf(TAbstractDbEngine &e, const QString &Db)
{
    const QByteArray dir = QFile::encodeName(dataDir() + QLatin1Char('/') + Db);
    QDir d(QFile::decodeName(dir));
    if (!d.exists() || !d.isReadable())
        return QString();
    QStringList entries;
    for (const QString &f : d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!f.endsWith(QLatin1String(".frm")) && !f.endsWith(QLatin1String(".TRG"))
            && !f.endsWith(QLatin1String(".TRN")) && !f.endsWith(QLatin1String(".par")) && f != QLatin1String("db.opt"))
            continue;
        struct stat st;
        if (::stat((dir + '/' + QFile::encodeName(f)).constData(), &st) != 0)
            return QString();
        entries << QStringLiteral("%1 %2 %3.%4 %5")
                       .arg(f, QString::number(qulonglong(st.st_ino)), QString::number(qlonglong(st.st_mtim.tv_sec)),
                            QString::number(qlonglong(st.st_mtim.tv_nsec)), QString::number(qlonglong(st.st_size)));
    }
    if (entries.isEmpty())
        return QString();
    auto rs = e.CreateRecordSet(QString(), QStringLiteral("SELECT name, type, MD5(body), created, modified FROM "
                                                          "mysql.proc WHERE db=%1 ORDER BY name, type")
                                               .arg(quoted(Db)));
    if (!rs)
        return QString();
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        QStringList row;
        for (int f = 0; f < rs->FieldsCount(); ++f)
            row << rs->GetValue(r, f).toString();
        entries << row.join(QLatin1Char(' '));
    }
    return QStringLiteral("f:")
           + QString::fromLatin1(
               QCryptographicHash::hash(entries.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Md5).toHex());
}

QString autoIncQuery(const QString &Db)
{
    return QStringLiteral("SELECT TABLE_NAME, AUTO_INCREMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA=%1 AND "
                          "AUTO_INCREMENT IS NOT NULL")
        .arg(quoted(Db));
}

QString recipeKey(const Recipe &R)
{
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData((R.Prefix + QLatin1Char('|') + R.Stem + QLatin1Char('|') + R.Files.join(QLatin1Char('|'))
               + QLatin1Char('|') + R.MakeKey + (R.Make ? QStringLiteral("|make") : QString()))
                  .toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

// The key of a recipe's databases in the server's pool: the recipe, what its files say now
// and the test program that makes it (its Make step is code of that program), so that a
// server that outlives a change of either never hands out a database of the old recipe.
QString poolKey(const Recipe &R)
{
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(recipeKey(R).toUtf8());
    for (const QString &f : R.Files) {
        QFile file(QDir(testenv::sourceDir()).filePath(f));
        if (file.open(QIODevice::ReadOnly))
            h.addData(file.readAll());
        h.addData(QByteArrayLiteral("\x1e"));
    }
    // A shared recipe's databases are copies of its one template, whichever program asks, so
    // they pass between programs too (the report programs each copied the fixture company
    // for every process working side by side).
    if (!R.Shared) {
        const QFileInfo exe(QCoreApplication::applicationFilePath());
        h.addData((exe.absoluteFilePath() + QString::number(exe.lastModified().toMSecsSinceEpoch())).toUtf8());
    }
    return QString::fromLatin1(h.result().toHex());
}

// What make() learnt of a database, kept in the pool for the process that takes it next.
QString metaOf(const Kept &k)
{
    QJsonObject o;
    o.insert(QStringLiteral("tables"), QJsonArray::fromStringList(k.Tables));
    o.insert(QStringLiteral("seeded"), QJsonArray::fromStringList(k.Seeded));
    QJsonObject cols, inc;
    for (auto it = k.Columns.cbegin(); it != k.Columns.cend(); ++it)
        cols.insert(it.key(), it.value());
    for (auto it = k.AutoInc.cbegin(); it != k.AutoInc.cend(); ++it)
        inc.insert(it.key(), QString::number(it.value()));
    o.insert(QStringLiteral("columns"), cols);
    o.insert(QStringLiteral("autoinc"), inc);
    o.insert(QStringLiteral("shape"), k.Shape);
    o.insert(QStringLiteral("files"), k.FileShape);
    o.insert(QStringLiteral("again"), k.MakeAgain);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool takeMeta(Kept &k, const QString &Meta)
{
    const QJsonObject o = QJsonDocument::fromJson(Meta.toUtf8()).object();
    k.Shape = o.value(QStringLiteral("shape")).toString();
    if (k.Shape.isEmpty())
        return false;
    k.Tables.clear();
    k.Seeded.clear();
    k.Columns.clear();
    k.AutoInc.clear();
    for (const QJsonValue &v : o.value(QStringLiteral("tables")).toArray())
        k.Tables << v.toString();
    for (const QJsonValue &v : o.value(QStringLiteral("seeded")).toArray())
        k.Seeded << v.toString();
    const QJsonObject cols = o.value(QStringLiteral("columns")).toObject();
    for (auto it = cols.begin(); it != cols.end(); ++it)
        k.Columns.insert(it.key(), it.value().toString());
    const QJsonObject inc = o.value(QStringLiteral("autoinc")).toObject();
    for (auto it = inc.begin(); it != inc.end(); ++it)
        k.AutoInc.insert(it.key(), it.value().toString().toLongLong());
    k.FileShape = o.value(QStringLiteral("files")).toString();
    k.MakeAgain = o.value(QStringLiteral("again")).toBool();
    return true;
}

bool fail(const QString &What, TAbstractDbEngine &e)
{
    ADD_FAILURE() << What.toStdString() << ": " << e.ErrorMsg().toStdString();
    return false;
}

// Rows copied back and forth keep their ids: a row with id 0 in an AUTO_INCREMENT column
// (a reserved kind, say) would otherwise be given a new id on the copy.
QString keepZeroIds()
{
    return QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
                          "'NO_AUTO_VALUE_ON_ZERO')");
}

// Runs the files and the Make step of a recipe on an engine selected on its database.
bool runRecipe(TEngineMySql &e, const Recipe &R, const QString &DbName)
{
    e.SetMltiStatements(true);
    for (const QString &f : R.Files)
        if (!RunSqlFile(e, f))
            return fail(QStringLiteral("schema file failed: ") + f, e);
    if (R.Make && !R.Make(e, DbName))
        return fail(QStringLiteral("the recipe's own step failed for ") + DbName, e);
    return true;
}

// The table that marks a template database as complete (it is not copied).
const QString TemplateMark = QStringLiteral("zz_template_made");

// Makes the template of a shared recipe on the server when no process has made it yet. The
// server's named lock lets one process make it while the others wait; the mark is written
// last, so a template left half made (a process that failed or died) is made again.
bool ensureTemplate(const QString &Tpl, const Recipe &R)
{
    TEngineMySql &a = pool().admin();
    if (a.GetValue(QStringLiteral("SELECT GET_LOCK('%1', 900)").arg(Tpl)).toInt() != 1)
        return fail(QStringLiteral("cannot wait for the template ") + Tpl, a);
    const QString marked = QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=%1 AND "
                                          "TABLE_NAME=%2")
                               .arg(quoted(Tpl), quoted(TemplateMark));
    bool ok = a.GetValue(marked).toInt() == 1;
    if (!ok) {
        ok = a.ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Tpl)) >= 0
             && a.ExecuteSimpleQuery(
                    QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(Tpl))
                    >= 0;
        if (ok) {
            auto e = serverEngine();
            e->Connect();
            ok = e->OpenDatabase(Tpl) && runRecipe(*e, R, Tpl)
                 && e->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE `%1` (Made INT)").arg(TemplateMark)) >= 0;
        } else {
            fail(QStringLiteral("cannot create the template ") + Tpl, a);
        }
    }
    a.GetValue(QStringLiteral("SELECT RELEASE_LOCK('%1')").arg(Tpl));
    return ok;
}

// Copies a template database into an empty one: tables as the template shows them (keys,
// foreign keys and counters included) with their rows, then views, routines and triggers.
bool copyTemplate(const QString &Tpl, TEngineMySql &e)
{
    TEngineMySql &a = pool().admin();
    const QString s = quoted(Tpl);
    const QStringList tables = column(
        a, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=%1 AND TABLE_TYPE='BASE "
                          "TABLE' AND TABLE_NAME<>%2 ORDER BY TABLE_NAME")
               .arg(s, quoted(TemplateMark)));
    QHash<QString, QString> cols;
    for (const QStringList &r : rows(a, QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                                                       "WHERE TABLE_SCHEMA=%1 AND IS_GENERATED='NEVER' ORDER BY "
                                                       "TABLE_NAME, ORDINAL_POSITION")
                                            .arg(s))) {
        QString &c = cols[r.value(0)];
        c += (c.isEmpty() ? QStringLiteral("`") : QStringLiteral(",`")) + r.value(1) + QLatin1Char('`');
    }
    QStringList script{keepZeroIds(), QStringLiteral("SET FOREIGN_KEY_CHECKS=0")};
    for (const QString &t : tables) {
        const QString create = a.GetValue(QStringLiteral("SHOW CREATE TABLE `%1`.`%2`").arg(Tpl, t), 1).toString();
        if (create.isEmpty())
            return fail(QStringLiteral("cannot read the template's table ") + t, a);
        script << create
               << QStringLiteral("INSERT INTO `%1` (%3) SELECT %3 FROM `%2`.`%1`").arg(t, Tpl, cols.value(t));
    }
    // Views name their tables with the template's name; the copy names its own.
    const QString own = QLatin1Char('`') + Tpl + QStringLiteral("`.");
    for (const QString &v : column(a, QStringLiteral("SELECT TABLE_NAME FROM information_schema.VIEWS WHERE "
                                                     "TABLE_SCHEMA=%1 ORDER BY TABLE_NAME")
                                          .arg(s)))
        script << a.GetValue(QStringLiteral("SHOW CREATE VIEW `%1`.`%2`").arg(Tpl, v), 1).toString().remove(own);
    // Routines and triggers keep the SQL mode they were made under (a start compares it
    // before it makes a procedure again).
    script << QStringLiteral("SET @copy_mode=@@SESSION.sql_mode");
    auto madeAsBefore = [&](const QString &Show) {
        const QList<QStringList> made = rows(a, Show);
        if (made.size() == 1)
            script << QStringLiteral("SET SESSION sql_mode='%1'").arg(made[0].value(1)) << made[0].value(2);
        else
            script << QString();
    };
    for (const QStringList &r : rows(a, QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES "
                                                       "WHERE ROUTINE_SCHEMA=%1 ORDER BY ROUTINE_NAME")
                                            .arg(s)))
        madeAsBefore(QStringLiteral("SHOW CREATE %1 `%2`.`%3`").arg(r.value(0), Tpl, r.value(1)));
    for (const QString &t : column(a, QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE "
                                                     "TRIGGER_SCHEMA=%1 ORDER BY ACTION_ORDER")
                                          .arg(s)))
        madeAsBefore(QStringLiteral("SHOW CREATE TRIGGER `%1`.`%2`").arg(Tpl, t));
    script << QStringLiteral("SET SESSION sql_mode=@copy_mode") << QStringLiteral("SET FOREIGN_KEY_CHECKS=1");
    // One statement at a time: a routine's body holds semicolons of its own.
    e.SetMltiStatements(true);
    for (const QString &sql : std::as_const(script))
        if (e.ExecuteSimpleQuery(sql) < 0)
            return fail(QStringLiteral("cannot copy the template ") + Tpl, e);
    return true;
}

// Runs the recipe into a new database and notes what it made.
bool make(Kept &k, const Recipe &R)
{
    TEngineMySql &a = pool().admin();
    k.Ready = false;
    for (const QString &n : {k.Name, k.Snapshot})
        if (a.ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(n)) < 0)
            return fail(QStringLiteral("cannot drop ") + n, a);
    if (a.ExecuteSimpleQuery(
            QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(k.Name))
        < 0)
        return fail(QStringLiteral("cannot create ") + k.Name, a);
    if (k.PoolId == 0 && !pool().ToDrop.contains(k.Name))
        pool().ToDrop << k.Name << k.Snapshot;

    auto e = serverEngine();
    e->Connect();
    if (!e->OpenDatabase(k.Name))
        return fail(QStringLiteral("cannot select ") + k.Name, *e);
    if (R.Shared) {
        const QString tpl = QStringLiteral("tpl_") + recipeKey(R).left(20);
        if (!ensureTemplate(tpl, R) || !copyTemplate(tpl, *e))
            return false;
    } else if (!runRecipe(*e, R, k.Name)) {
        return false;
    }
    e.reset();

    const QString s = quoted(k.Name);
    k.Tables = column(a, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=%1 AND "
                                        "TABLE_TYPE='BASE TABLE' ORDER BY TABLE_NAME")
                             .arg(s));
    k.AutoInc.clear();
    for (const QStringList &r : rows(a, autoIncQuery(k.Name)))
        k.AutoInc.insert(r.value(0), r.value(1).toLongLong());
    k.Seeded.clear();
    if (!k.Tables.isEmpty()) {
        QStringList probes;
        for (const QString &t : std::as_const(k.Tables))
            probes << QStringLiteral("SELECT '%1' AS n FROM `%2`.`%1` HAVING COUNT(*)>0").arg(t, k.Name);
        k.Seeded = column(a, probes.join(QStringLiteral(" UNION ALL ")));
    }
    k.Columns.clear();
    for (const QStringList &r : rows(a, QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                                                       "WHERE TABLE_SCHEMA=%1 AND IS_GENERATED='NEVER' ORDER BY "
                                                       "TABLE_NAME, ORDINAL_POSITION")
                                            .arg(s))) {
        QString &cols = k.Columns[r.value(0)];
        cols += (cols.isEmpty() ? QStringLiteral("`") : QStringLiteral(",`")) + r.value(1) + QLatin1Char('`');
    }
    k.MakeAgain =
        a.GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA=%1").arg(s))
            .toInt()
        > 0;

    QStringList copy{keepZeroIds(), QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")
                         .arg(k.Snapshot)};
    for (const QString &t : std::as_const(k.Seeded))
        copy << QStringLiteral("CREATE TABLE `%1`.`%2` LIKE `%3`.`%2`").arg(k.Snapshot, t, k.Name)
             << QStringLiteral("INSERT INTO `%1`.`%2` (%4) SELECT %4 FROM `%3`.`%2`")
                    .arg(k.Snapshot, t, k.Name, k.Columns.value(t));
    if (a.ExecuteScript(copy.join(QStringLiteral(";\n"))) < 0)
        return fail(QStringLiteral("cannot keep the rows of ") + k.Name, a);
    // Putting the rows back is one call: every table emptied and the seeded ones filled again
    // in one transaction on the server, instead of a statement from here for each. The
    // procedure keeps the session's sql_mode of its making (ids of 0 stay 0).
    QStringList body{QStringLiteral("SET FOREIGN_KEY_CHECKS=0"), QStringLiteral("START TRANSACTION")};
    for (const QString &t : std::as_const(k.Tables))
        body << QStringLiteral("DELETE FROM `%1`.`%2`").arg(k.Name, t);
    for (const QString &t : std::as_const(k.Seeded))
        body << QStringLiteral("INSERT INTO `%1`.`%2` (%4) SELECT %4 FROM `%3`.`%2`")
                    .arg(k.Name, t, k.Snapshot, k.Columns.value(t));
    body << QStringLiteral("COMMIT") << QStringLiteral("SET FOREIGN_KEY_CHECKS=1");
    if (a.ExecuteSimpleQuery(keepZeroIds()) < 0
        || a.ExecuteSimpleQuery(QStringLiteral("CREATE PROCEDURE `%1`.restore_rows() BEGIN %2; END")
                                    .arg(k.Snapshot, body.join(QStringLiteral("; "))))
               < 0)
        return fail(QStringLiteral("cannot keep the rows of ") + k.Name, a);
    k.Shape = shapeOf(a, k.Name);
    k.FileShape = fileShapeOf(a, k.Name);
    k.Ready = !k.Shape.isEmpty();
    if (k.Ready && k.PoolId != 0
        && a.ExecuteSimpleQuery(QStringLiteral("UPDATE %1 SET Meta='%2' WHERE Id=%3")
                                    .arg(Pool::poolTable(), EscapeSqlText(metaOf(k)), QString::number(k.PoolId)))
               < 0)
        k.Ready = false;
    return k.Ready;
}

// Gives the database its rows and counters back; false when it must be made again.
bool restore(Kept &k)
{
    TEngineMySql &a = pool().admin();
    if (k.MakeAgain)
        return false;
    bool rewritten = false;
    if (k.FileShape.isEmpty() || fileShapeOf(a, k.Name) != k.FileShape) {
        if (shapeOf(a, k.Name) != k.Shape)
            return false;
        rewritten = true;
    }
    if (a.ExecuteSimpleQuery(QStringLiteral("CALL `%1`.restore_rows()").arg(k.Snapshot)) < 0) {
        a.ExecuteSimpleQuery(QStringLiteral("ROLLBACK"));
        a.ExecuteSimpleQuery(QStringLiteral("SET FOREIGN_KEY_CHECKS=1"));
        return false;
    }
    // Rows deleted leave their counter where it was; it goes back to where the recipe left it.
    QStringList script;
    for (const QStringList &r : rows(a, autoIncQuery(k.Name))) {
        const qint64 was = k.AutoInc.value(r.value(0), 1);
        if (r.value(1).toLongLong() != was)
            script << QStringLiteral("ALTER TABLE `%1`.`%2` AUTO_INCREMENT=%3").arg(k.Name, r.value(0), QString::number(was));
    }
    if (!script.isEmpty() && a.ExecuteScript(script.join(QStringLiteral(";\n"))) < 0)
        return false;
    // Counters set back write their tables' definitions anew: the files to compare with next
    // time are those the database has now.
    if (rewritten || !script.isEmpty())
        k.FileShape = fileShapeOf(a, k.Name);
    return true;
}

// The pool's table, made by the first process that needs it.
bool poolReady()
{
    Pool &p = pool();
    if (p.PoolMade)
        return true;
    TEngineMySql &a = p.admin();
    p.PoolMade = a.ExecuteSimpleQuery(QStringLiteral("CREATE DATABASE IF NOT EXISTS zz_testpool")) >= 0
                 && a.ExecuteSimpleQuery(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Id BIGINT NOT NULL "
                                                        "AUTO_INCREMENT PRIMARY KEY, PoolKey CHAR(32) NOT NULL, Name "
                                                        "VARCHAR(64) NOT NULL DEFAULT '', Snapshot VARCHAR(64) NOT NULL "
                                                        "DEFAULT '', Owner VARCHAR(80) NOT NULL DEFAULT '', Meta LONGTEXT, "
                                                        "KEY (PoolKey, Owner)) ENGINE=InnoDB")
                                                 .arg(Pool::poolTable()))
                        >= 0;
    return p.PoolMade || fail(QStringLiteral("cannot make the pool of test databases"), a);
}

// A database of the recipe for this process: a free one of the pool (its rows still to be put
// back), or the names of a new one; false when the pool cannot be reached.
bool takeFromPool(Kept &k, const Recipe &R)
{
    if (!poolReady())
        return false;
    TEngineMySql &a = pool().admin();
    const QString owner = pool().Owner, key = poolKey(R);
    if (a.ExecuteSimpleQuery(QStringLiteral("UPDATE %1 SET Owner='%2' WHERE PoolKey='%3' AND Owner='' ORDER BY Id LIMIT 1")
                                 .arg(Pool::poolTable(), owner, key))
        > 0) {
        const QList<QStringList> r = rows(a, QStringLiteral("SELECT Id, Name, Snapshot, Meta FROM %1 WHERE Owner='%2' AND "
                                                            "PoolKey='%3'")
                                                 .arg(Pool::poolTable(), owner, key));
        if (r.size() == 1) {
            k.PoolId = r[0].value(0).toLongLong();
            k.Name = r[0].value(1);
            k.Snapshot = r[0].value(2);
            k.Ready = takeMeta(k, r[0].value(3));
            return true;
        }
    }
    if (a.ExecuteSimpleQuery(QStringLiteral("INSERT INTO %1 (PoolKey, Owner) VALUES ('%2', '%3')")
                                 .arg(Pool::poolTable(), key, owner))
        < 0)
        return fail(QStringLiteral("cannot add to the pool of test databases"), a);
    k.PoolId = a.GetValue(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
    // Named after the pool's row: a process id is used again by a later process, the row's
    // number never.
    const QString base = QStringLiteral("t_%1_p%2").arg(R.Stem, QString::number(k.PoolId));
    k.Name = R.Prefix + base;
    k.Snapshot = base + QStringLiteral("_s");
    k.Ready = false;
    return a.ExecuteSimpleQuery(QStringLiteral("UPDATE %1 SET Name='%2', Snapshot='%3' WHERE Id=%4")
                                    .arg(Pool::poolTable(), k.Name, k.Snapshot, QString::number(k.PoolId)))
               >= 0
           || fail(QStringLiteral("cannot add to the pool of test databases"), a);
}

} // namespace

bool RunSqlFile(TAbstractDbEngine &e, const QString &RelPath)
{
    QFile f(QDir(testenv::sourceDir()).filePath(RelPath));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return e.ExecuteScript(RemoveRemarks(QString::fromUtf8(f.readAll()))) >= 0;
}

std::unique_ptr<TEngineMySql> serverEngine()
{
    auto engine = std::make_unique<TEngineMySql>();
    engine->Iniate(host(), user(), password(), QString());
    engine->SetPort(port());
    return engine;
}

void takeServerAway(TEngineMySql &Engine)
{
    const QVariant v = Engine.GetValue(QStringLiteral("SELECT CONNECTION_ID()"), 0);
    const QString id = v.isValid() ? v.toString() : QString();
    Engine.SetPort(1);
    auto killer = serverEngine();
    killer->Connect();
    ASSERT_GE(killer->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION %1").arg(id)), 0);
}

void bringServerBack(TEngineMySql &Engine)
{
    Engine.SetPort(port());
}

std::unique_ptr<TEngineMySql> connectEngine(const QString &stem, QString *dbName)
{
    if (!available())
        throw std::runtime_error("the test database server is not running");
    auto engine = serverEngine();
    engine->Connect();
    Pool &p = pool();
    const QString name = uniqueName(stem);
    if (engine->ExecuteSimpleQuery(
            QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(name))
        < 0)
        throw std::runtime_error("cannot create the test database");
    p.ToDrop << name;
    if (!engine->OpenDatabase(name))
        throw std::runtime_error("cannot select the test database");
    if (dbName)
        *dbName = name;
    return engine;
}

void addStatements(Recipe &R, const QStringList &Sql)
{
    if (Sql.isEmpty())
        return;
    R.Make = [before = R.Make, Sql](TEngineMySql &Engine, const QString &DbName) {
        if (before && !before(Engine, DbName))
            return false;
        for (const QString &s : Sql)
            if (Engine.ExecuteSimpleQuery(s) < 0)
                return false;
        return true;
    };
    R.MakeKey += QLatin1Char('|')
                 + QString::fromLatin1(
                     QCryptographicHash::hash(Sql.join(QChar(0x1e)).toUtf8(), QCryptographicHash::Md5).toHex());
}

QString recipeDatabase(const Recipe &R)
{
    if (!available()) {
        ADD_FAILURE() << "the test database server is not running";
        return QString();
    }
    Kept &k = pool().Databases[recipeKey(R)];
    if (k.Name.isEmpty() && !takeFromPool(k, R)) {
        k = Kept();
        return QString();
    }
    QElapsedTimer t;
    t.start();
    if (k.Ready && restore(k)) {
        noteTime("restore", R.Stem, t.elapsed());
        return k.Name;
    }
    const bool again = k.Ready;
    t.restart();
    const bool made = make(k, R);
    noteTime(again ? "remake" : "make", R.Stem, t.elapsed());
    return made ? k.Name : QString();
}

void giveBackRecipeDatabases()
{
    pool().admin();
    pool().giveBack();
}

std::unique_ptr<TEngineMySql> connectRecipeDb(const Recipe &R, QString *DbName)
{
    const QString name = recipeDatabase(R);
    if (name.isEmpty())
        return nullptr;
    auto engine = serverEngine();
    engine->Connect();
    if (!engine->OpenDatabase(name)) {
        ADD_FAILURE() << "cannot select " << name.toStdString();
        return nullptr;
    }
    // One statement per call, as in the program: a case that runs a script says so.
    if (DbName)
        *DbName = name;
    return engine;
}

} // namespace testdb
