// The views, routines, triggers and events of a database, and the steps of a restore that
// work on databases as a whole: the database a restore runs into and the swap that puts it
// in the place of the database the dump names.
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include "foundation/SqlIdent.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/DumpFormat.h"
#include "foundation/db/EngineMySql.h"

using namespace dumpformat;

namespace {

// The definer of a SHOW CREATE text (`user`@`host`), taken out.
QString WithoutDefiner(QString Create)
{
    const QRegularExpressionMatch m = DefinerClause().match(Create);
    if (m.hasMatch())
        Create.remove(m.capturedStart(0), m.capturedLength(0));
    return Create;
}

// While it lives the engine's listeners hear nothing (a swap and its undoing must run to
// their end whatever a progress window would answer), and the last error is kept.
class TDetachedEvents
{
public:
    explicit TDetachedEvents(TAbstractDbEngine *E)
        : FEngine(E), FError(std::move(E->OnError)), FExecute(std::move(E->OnExecuteQuery)),
          FDone(std::move(E->OnQueryDone))
    {
        E->OnExecuteQuery = nullptr;
        E->OnQueryDone = nullptr;
        E->OnError = [this](QObject *, int No, const QString &Msg, bool &) {
            ErrNo = No;
            ErrMsg = Msg;
        };
    }
    ~TDetachedEvents()
    {
        FEngine->OnError = std::move(FError);
        FEngine->OnExecuteQuery = std::move(FExecute);
        FEngine->OnQueryDone = std::move(FDone);
    }
    TDetachedEvents(const TDetachedEvents &) = delete;
    TDetachedEvents &operator=(const TDetachedEvents &) = delete;
    int ErrNo = 0;
    QString ErrMsg;

private:
    TAbstractDbEngine *FEngine;
    std::function<void(QObject *, int, const QString &, bool &)> FError;
    std::function<void(QObject *, bool &)> FExecute;
    std::function<void(QObject *)> FDone;
};

} // namespace

bool TEngineMySql::ListStoredObjects(const QString &DbName, std::vector<TDbStoredObject> &Objects)
{
    Objects.clear();
    if (!IsSafeIdentifier(DbName))
        return false;
    struct TName
    {
        TDbStoredObject::TKind Kind;
        QString Name;
    };
    std::vector<TName> names;
    auto collect = [&](const QString &Sql, std::function<TDbStoredObject::TKind(const QString &)> KindOf) {
        auto rs = CreateRecordSet(QString(), Sql.arg(DbName));
        if (!rs)
            return false;
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
            names.push_back({KindOf(VariantToText(rs->GetFieldValue(1))), VariantToText(rs->GetFieldValue(0))});
        return true;
    };
    const auto fixed = [](TDbStoredObject::TKind K) { return [K](const QString &) { return K; }; };
    // Routines first: a view may call a function, and no routine is checked against the
    // tables or views it uses when it is made.
    if (!collect(QStringLiteral("SELECT ROUTINE_NAME, ROUTINE_TYPE FROM information_schema.ROUTINES WHERE "
                                "ROUTINE_SCHEMA='%1' ORDER BY ROUTINE_TYPE, ROUTINE_NAME"),
                 [](const QString &T) {
                     return T == QLatin1String("FUNCTION") ? TDbStoredObject::okFunction : TDbStoredObject::okProcedure;
                 })
        || !collect(QStringLiteral("SELECT TABLE_NAME, '' FROM information_schema.VIEWS WHERE TABLE_SCHEMA='%1' ORDER "
                                   "BY TABLE_NAME"),
                    fixed(TDbStoredObject::okView))
        || !collect(QStringLiteral("SELECT TRIGGER_NAME, '' FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA='%1' "
                                   "ORDER BY EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER"),
                    fixed(TDbStoredObject::okTrigger))
        || !collect(QStringLiteral("SELECT EVENT_NAME, '' FROM information_schema.EVENTS WHERE EVENT_SCHEMA='%1' ORDER "
                                   "BY EVENT_NAME"),
                    fixed(TDbStoredObject::okEvent)))
        return false;
    std::vector<TDbStoredObject> views;
    for (const TName &n : names) {
        TDbStoredObject o;
        o.Kind = n.Kind;
        o.Name = n.Name;
        if (!IsSafeIdentifier(n.Name)) {
            ReportError(0, QStringLiteral("The name of %1 %2 is not a plain name; it cannot be copied")
                               .arg(o.KindWord().toLower(), n.Name));
            return false;
        }
        // Read in the object's own database, the names in its text are bare.
        auto rs = CreateRecordSet(DbName, QStringLiteral("SHOW CREATE ") + o.KindWord() + QLatin1Char(' ')
                                              + BackTicked(o.Name));
        if (!rs || rs->RowCount() < 1 || !rs->MoveTo(0))
            return false;
        // Column of the text: 1 for a view; after the SQL mode for the others (an event also
        // has its time zone before it).
        const int text = o.Kind == TDbStoredObject::okView ? 1 : o.Kind == TDbStoredObject::okEvent ? 3 : 2;
        o.Create = WithoutDefiner(VariantToText(rs->GetFieldValue(text)));
        if (o.Create.isEmpty()) {
            ReportError(0, QStringLiteral("The definition of %1 %2 could not be read (the account may not see it)")
                               .arg(o.KindWord().toLower(), o.Name));
            return false;
        }
        if (o.HasSettings()) {
            o.SqlMode = VariantToText(rs->GetFieldValue(1));
            o.CharsetClient = VariantToText(rs->GetFieldValue(text + 1));
            o.CollationConnection = VariantToText(rs->GetFieldValue(text + 2));
        } else {
            o.CharsetClient = VariantToText(rs->GetFieldValue(2));
            o.CollationConnection = VariantToText(rs->GetFieldValue(3));
        }
        if (o.Kind == TDbStoredObject::okView)
            views.push_back(std::move(o));
        else
            Objects.push_back(std::move(o));
    }
    // Each view after the views it reads.
    std::vector<QString> viewNames, viewTexts;
    for (const TDbStoredObject &v : views) {
        viewNames.push_back(v.Name);
        viewTexts.push_back(v.Create);
    }
    std::vector<TDbStoredObject> ordered;
    for (size_t i : ViewOrder(viewNames, viewTexts))
        ordered.push_back(std::move(views[i]));
    // Routines, then the views, then triggers and events.
    const auto firstOther = std::find_if(Objects.begin(), Objects.end(), [](const TDbStoredObject &o) {
        return o.Kind == TDbStoredObject::okTrigger || o.Kind == TDbStoredObject::okEvent;
    });
    Objects.insert(firstOther, std::make_move_iterator(ordered.begin()), std::make_move_iterator(ordered.end()));
    return true;
}

bool TEngineMySql::CreateStoredObject(const QString &DbName, const TDbStoredObject &Object)
{
    if (!IsSafeIdentifier(DbName) || !IsSafeIdentifier(Object.Name) || Object.Create.isEmpty())
        return false;
    bool ok = UseDatabase(DbName);
    if (ok && Object.HasSettings()) {
        ok = ExecuteSimpleQuery(Object.SettingsSql(EscapeString(Object.SqlMode))) >= 0;
    }
    if (ok)
        ok = ExecuteSimpleQuery(Object.Create) >= 0;
    // Back to the engine's own session and database.
    ScriptChangedDatabase();
    return ok;
}

bool TEngineMySql::DropStoredObject(const QString &DbName, const TDbStoredObject &Object)
{
    if (!IsSafeIdentifier(DbName) || !IsSafeIdentifier(Object.Name))
        return false;
    return ExecuteSimpleQuery(QStringLiteral("DROP ") + Object.KindWord() + QStringLiteral(" IF EXISTS ")
                              + DbQualified(DbName, Object.Name))
           >= 0;
}

bool TEngineMySql::BeginRestoreDatabase(const QString &Target, const QString &CharSet, const QString &Collation,
                                        QString &Scratch)
{
    Scratch.clear();
    QString cs = CharSet, co = Collation;
    // A dump that does not say takes the database's own (else the server's).
    if (cs.isEmpty() && co.isEmpty())
        DatabaseCharSet(Target, cs, co);
    QString name;
    for (int attempt = 0; attempt < 8 && name.isEmpty(); ++attempt) {
        const QString n = QString::fromLatin1(RestoreDbPrefix)
                          + QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 16);
        QString c, l;
        if (!DatabaseCharSet(n, c, l))
            name = n;
    }
    if (!IsSafeIdentifier(name))
        return false;
    if (!RunRestoreStatement(CreateDatabaseSql(name, cs, co).toUtf8()))
        return false;
    Scratch = name;
    // The restore's statements run there, its names bare.
    FLastDatabase.clear();
    return RunRestoreStatement((QStringLiteral("USE ") + BackTicked(name)).toUtf8());
}

void TEngineMySql::DropRestoreDatabase(const QString &Scratch)
{
    if (!Scratch.startsWith(QLatin1String(RestoreDbPrefix)) || !IsSafeIdentifier(Scratch))
        return;
    TDetachedEvents quiet(this);
    // Through the engine's own path: a connection lost under the restore is made again.
    FLastDatabase.clear();
    ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS ") + BackTicked(Scratch));
}

bool TEngineMySql::ReplaceDatabase(const QString &Scratch, const QString &Target, bool KeepRoutines)
{
    if (!IsSafeIdentifier(Scratch) || !IsSafeIdentifier(Target) || !Scratch.startsWith(QLatin1String(RestoreDbPrefix)))
        return false;
    TDetachedEvents quiet(this);
    FLastDatabase.clear();
    QString step;
    auto fail = [&](const QString &Name = QString()) {
        FRestoreFailure.Kind = TRestoreFailure::rfReplace;
        FRestoreFailure.Statement = FRestoreFailure.Count;
        FRestoreFailure.What = step;
        FRestoreFailure.Name = Name;
        FRestoreFailure.ErrNo = quiet.ErrNo;
        FRestoreFailure.ErrMsg = quiet.ErrMsg;
        return false;
    };
    auto run = [&](const QString &Sql) { return ExecuteSimpleQuery(Sql) >= 0; };
    auto isRoutine = [](const TDbStoredObject &o) {
        return o.Kind == TDbStoredObject::okProcedure || o.Kind == TDbStoredObject::okFunction;
    };

    step = QStringLiteral("database");
    // Another connection that holds the tables makes the swap wait this long at most.
    run(QStringLiteral("SET SESSION lock_wait_timeout=60"));
    struct TLockWait
    {
        TEngineMySql *E;
        ~TLockWait() { E->ExecuteSimpleQuery(QStringLiteral("SET SESSION lock_wait_timeout=DEFAULT")); }
    } lockWait{this};
    QString cs, co, oldCs, oldCo;
    if (!DatabaseCharSet(Scratch, cs, co))
        return fail(Scratch);
    const bool had = DatabaseCharSet(Target, oldCs, oldCo);
    if (!had) {
        if (!run(CreateDatabaseSql(Target, cs, co)))
            return fail(Target);
    }
    QStringList newTables, oldTables;
    std::vector<TDbStoredObject> newObjects, oldObjects;
    // A database made here for the restore goes again with any failure before the swap.
    auto dropMadeTarget = [&] {
        if (!had)
            run(QStringLiteral("DROP DATABASE IF EXISTS ") + BackTicked(Target));
    };
    if (ExportTablesList(Scratch, newTables) < 0 || ExportTablesList(Target, oldTables) < 0
        || !ListStoredObjects(Scratch, newObjects) || !ListStoredObjects(Target, oldObjects)) {
        fail(Target);
        dropMadeTarget();
        return false;
    }
    const QString aside = Scratch + QStringLiteral("_old");
    if (!run(QStringLiteral("CREATE DATABASE ") + BackTicked(aside))) {
        fail(aside);
        dropMadeTarget();
        return false;
    }

    // A table keeps its triggers in its own database: they go before the tables move and
    // are made again after.
    std::vector<const TDbStoredObject *> droppedOld;
    auto remakeOld = [&] {
        for (const TDbStoredObject *o : droppedOld)
            CreateStoredObject(Target, *o);
        droppedOld.clear();
    };
    // A failure before the tables moved: what went is made again, the databases made for
    // the swap go (the failure is taken first, so that it is the one reported).
    auto abandon = [&](const QString &Name = QString()) {
        fail(Name);
        remakeOld();
        run(QStringLiteral("DROP DATABASE IF EXISTS ") + BackTicked(aside));
        dropMadeTarget();
        return false;
    };
    step = QStringLiteral("trigger");
    for (const TDbStoredObject &o : oldObjects)
        if (o.Kind == TDbStoredObject::okTrigger) {
            if (!DropStoredObject(Target, o))
                return abandon(o.Name);
            droppedOld.push_back(&o);
        }
    for (const TDbStoredObject &o : newObjects)
        if (o.Kind == TDbStoredObject::okTrigger && !DropStoredObject(Scratch, o))
            return abandon(o.Name);

    // Every table at once: the old ones aside, the restored ones in. The server does all
    // of it or nothing.
    auto renames = [&](const QStringList &Tables, const QString &From, const QString &To, QStringList &Pairs) {
        for (const QString &t : Tables)
            Pairs << DbQualified(From, t) + QStringLiteral(" TO ") + DbQualified(To, t);
    };
    QStringList swap;
    renames(oldTables, Target, aside, swap);
    renames(newTables, Scratch, Target, swap);
    step = QStringLiteral("tables");
    if (!swap.isEmpty() && !run(QStringLiteral("RENAME TABLE ") + swap.join(QStringLiteral(", "))))
        return abandon();

    // Then the database's other objects: the old ones go, the restored ones are made. Any
    // failure puts everything back as it was.
    std::vector<const TDbStoredObject *> created;
    auto undo = [&] {
        TDetachedEvents undoing(this);
        for (auto it = created.rbegin(); it != created.rend(); ++it)
            DropStoredObject(Target, **it);
        QStringList back;
        renames(newTables, Target, Scratch, back);
        renames(oldTables, aside, Target, back);
        // Should the tables not go back, the old ones stay where they were put aside: that
        // database is then the company's only copy and is never dropped here.
        // The old objects are not made again over the restored tables either: the company
        // is then told where its tables are.
        if (!back.isEmpty() && !run(QStringLiteral("RENAME TABLE ") + back.join(QStringLiteral(", ")))) {
            FRestoreFailure.KeptAside = aside;
            return;
        }
        if (had && (oldCs != cs || oldCo != co) && IsSafeIdentifier(oldCs) && IsSafeIdentifier(oldCo))
            run(QStringLiteral("ALTER DATABASE %1 CHARACTER SET %2 COLLATE %3").arg(BackTicked(Target), oldCs, oldCo));
        remakeOld();
        run(QStringLiteral("DROP DATABASE IF EXISTS ") + BackTicked(aside));
        dropMadeTarget();
    };
    // An older dump, which holds the tables only, leaves the company its routines, events
    // and triggers (these made again on the restored tables, whose names are the same).
    auto kept = [&](const TDbStoredObject &o) {
        return KeepRoutines && (isRoutine(o) || o.Kind == TDbStoredObject::okEvent);
    };
    for (const TDbStoredObject &o : oldObjects) {
        if (o.Kind == TDbStoredObject::okTrigger || kept(o))
            continue;
        step = o.KindWord().toLower();
        if (!DropStoredObject(Target, o)) {
            fail(o.Name);
            undo();
            return false;
        }
        droppedOld.push_back(&o);
    }
    std::vector<const TDbStoredObject *> made;
    for (const TDbStoredObject &o : newObjects)
        if (!kept(o))
            made.push_back(&o);
    if (KeepRoutines)
        for (const TDbStoredObject &o : oldObjects)
            if (o.Kind == TDbStoredObject::okTrigger)
                made.push_back(&o);
    for (const TDbStoredObject *o : made) {
        step = o->KindWord().toLower();
        if (!CreateStoredObject(Target, *o)) {
            fail(o->Name);
            undo();
            return false;
        }
        created.push_back(o);
    }
    step = QStringLiteral("database");
    if (had && (oldCs != cs || oldCo != co) && IsSafeIdentifier(cs) && IsSafeIdentifier(co)
        && !run(QStringLiteral("ALTER DATABASE %1 CHARACTER SET %2 COLLATE %3").arg(BackTicked(Target), cs, co))) {
        fail(Target);
        undo();
        return false;
    }
    // The old tables go only now that the restored ones stand in their place.
    run(QStringLiteral("DROP DATABASE IF EXISTS ") + BackTicked(aside));
    return true;
}
