#pragma once

#include <QString>
#include <functional>

class TBaseModule;
class TDoc;

// The cursor of a document window over the stored documents of its module, in id order:
// first, last, next, previous, go to a position, locate an id, count. It keeps no ids of
// its own: every move asks the database, so documents saved by other workstations are
// there at the next move.
class TBaseDocIdsList
{
public:
    explicit TBaseDocIdsList(TBaseModule *Module) : FModule(Module) {}
    virtual ~TBaseDocIdsList() = default;
    TBaseDocIdsList(const TBaseDocIdsList &) = delete;
    TBaseDocIdsList &operator=(const TBaseDocIdsList &) = delete;

    // Each move loads the document found into the module's document and answers it; when
    // nothing is found the document and the position stay. Null when the load raised.
    TDoc *First();
    TDoc *Last();
    TDoc *Next();
    TDoc *Previous();
    // Zero-based index.
    TDoc *MoveTo(int Index);
    // Zero-based index of the id in the list; -1 when it is not there.
    int IndexOfId(qint64 Id);
    // Asks the user for a position (go-to dialog) and moves there; false when cancelled.
    bool SelectRecord();

    // One-based position of the current document; 0 while unknown.
    int Current() { return GetCurrentIndex(); }
    void SetCurrent(int Value) { FCurrentIndex = Value; }
    int Count() { return int(Db_Count()); }
    TBaseModule *Module() const { return FModule; }

    virtual int GetCurrentIndex() { return FCurrentIndex; }
    virtual TDoc *_GetDoc(qint64 Id);
    virtual qint64 Db_First() = 0;
    virtual qint64 Db_Last() = 0;
    virtual qint64 Db_Previous() = 0;
    virtual qint64 Db_Next() = 0;
    virtual qint64 Db_MoveTo(int Index) = 0;
    virtual qint64 Db_Count() = 0;
    // One-based row number of the id; -1 when absent.
    virtual qint64 Db_IndexOfId(qint64 Id) = 0;

    // The go-to dialog: Max documents, starting at Current; answers the chosen one-based
    // position or 0 when cancelled. Tests and windows may replace it.
    static std::function<int(int Max, int Current)> FSelectPosition;

protected:
    // The module's document is new (not stored yet).
    bool OnNewDoc() const;
    TBaseModule *FModule;
    int FCurrentIndex = 0;
};

// The list over docs filtered by the module's condition (type and branch), or over the
// module's fast load table when the module loads fast.
class TDocIdsList : public TBaseDocIdsList
{
public:
    using TBaseDocIdsList::TBaseDocIdsList;

    int GetCurrentIndex() override;
    qint64 Db_First() override;
    qint64 Db_Last() override;
    qint64 Db_Previous() override;
    qint64 Db_Next() override;
    qint64 Db_MoveTo(int Index) override;
    qint64 Db_Count() override;
    qint64 Db_IndexOfId(qint64 Id) override;

    virtual qint64 Db_GetCurrentIndex();
    // "WHERE ..." of the list; empty over a fast load table.
    virtual QString GetSqlCond();
    virtual QString GetTableName() { return QStringLiteral("docs"); }

protected:
    // The table of the list (docs or the fast load table) and its condition.
    void Source(QString &Table, QString &Cond);
    // Cond with one more term joined in.
    static QString AndCond(const QString &Cond, const QString &Term);
    qint64 Db_GetDocId(const QString &Sql);
    qint64 CurrentDocId() const;
};
