#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "documents/DocConsts.h"
#include "foundation/DbObject.h"

class TAbstractRecordSet;

// Items of type itSerialNo are tracked piece by piece. Every piece has a row in
// stor_it_serials (the line that brought it in, the line that took it out) and one row in
// stor_it_serials_hist per line that moved it; a piece is in stock while the effects of
// its history lines in documents not deleted add up to 1.

// What the serial numbers of a line need of the line: the store document line implements
// it. Effects are store effects (1 in, -1 out, 0 none).
class TSerialLine
{
public:
    virtual ~TSerialLine() = default;
    // doc_det.DetId of the line; 0 while it is not stored.
    virtual quint32 SerialDetId() const = 0;
    virtual quint32 SerialItemId() const = 0;
    virtual int SerialStoreId() const = 0;
    virtual qint64 SerialDocId() const = 0;
    // The store effect of the line's document.
    virtual TDocEffect SerialDocEffect() const = 0;
    // The effect of the line's row as it was read (what its serial movements did).
    virtual TDocEffect SerialStoredEffect() const = 0;
    // The line's row existed before the save that is running.
    virtual bool SerialSavedBefore() const = 0;
    // The line's quantity follows the number of its serials.
    virtual void SerialCountChanged(int Count) = 0;
};

// A serial movement that would leave the pieces inconsistent ("Serial aleardy exists for
// this product" ...). Raised inside the document's save, so that the whole save is rolled
// back.
class EStoreSerialError : public std::runtime_error
{
public:
    explicit EStoreSerialError(const QString &Msg) : std::runtime_error(Msg.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

class TStoreDetItemSerials;

// One piece: its text and, once stored, its id and the lines that moved it.
class TStoreDetItemSerial
{
public:
    explicit TStoreDetItemSerial(const QString &Text = QString()) : FSerialText(Text) {}

    quint32 SerialId() const { return FSerialId; }
    quint32 InDetId() const { return FInDetId; }
    quint32 OutDetId() const { return FOutDetId; }
    quint32 RetDetId() const { return FRetDetId; }
    QString SerialText() const { return FSerialText; }
    TStoreDetItemSerials *Owner() const { return FOwner; }
    void SetData(quint32 SerialId, quint32 InDetId, quint32 OutDetId, quint32 RetDetId, const QString &Text);

    // Columns SerialId, SerialText, InDetId, OutDetId of the current row.
    bool LoadFromRecordSet(TAbstractRecordSet *Rs);
    // Writes the movement of this piece by the line (after the line's row is written).
    // Raises EStoreSerialError on a consistency error; false when a statement failed.
    // Forced: the line's movements were taken back in this save, so even a stored piece
    // of a stored line is written again.
    bool DoSave(TSerialLine *Line, bool Forced = false);
    // Sum of the effects of the piece's history lines in documents not deleted (in one
    // store when StoreId > 0); 0 when it has none.
    int GetSerialUseCount(int StoreId);
    bool SerialExists(const QString &Text);
    bool ModifyRefrenceOut(quint32 DetId, qint64 DocId);
    bool AddNewSerialToDb();
    bool DoUpdateHistory();

private:
    friend class TStoreDetItemSerials;
    TDbObject *Db() const;

    TStoreDetItemSerials *FOwner = nullptr;
    TSerialLine *FItem = nullptr;
    QString FSerialText;
    quint32 FInDetId = 0;
    quint32 FOutDetId = 0;
    quint32 FSerialId = 0;
    quint32 FRetDetId = 0;
    // The stored row of the line has already moved this piece (read with the line, or
    // written by it): a stored line writes only the pieces it has not moved yet, such as
    // a piece scanned into it or taken over from a merged line.
    bool FMovedByLine = false;
};

// The serial numbers of one line, in entry order, with the stored pieces the user removed
// (written off at the next save).
class TStoreDetItemSerials : public TDbObject
{
public:
    // Engine nullptr: the work engine.
    explicit TStoreDetItemSerials(TSerialLine *Owner, TAbstractDbEngine *Engine = nullptr);
    ~TStoreDetItemSerials() override;
    QString ClassName() const override { return QStringLiteral("TStoreDetItemSerials"); }

    TSerialLine *Line() const { return FOwner; }
    int Count() const { return int(FItems.size()); }
    TStoreDetItemSerial *Items(int i) const { return FItems.at(size_t(i)).get(); }
    TStoreDetItemSerial *GetItems(int i) const { return Items(i); }
    // Removed stored pieces; nullptr before the first removal.
    TStoreDetItemSerials *DeletedList() const { return FDeleted.get(); }
    bool Modified() const { return FModified; }

    void Add(std::unique_ptr<TStoreDetItemSerial> Serial);
    // nullptr when the text is already in the list or is known for the item.
    TStoreDetItemSerial *AddSerial(const QString &Text);
    int IndexOfSerial(const QString &Text) const;
    bool IsSerialExists(const QString &Text) const { return IndexOfSerial(Text) >= 0; }
    void FillStrings(QStringList &Strings, std::vector<TStoreDetItemSerial *> *Objects = nullptr) const;
    // Every serial text of Other is in this list.
    bool CompareWith(const TStoreDetItemSerials &Other) const;
    void RemoveSerial(int Index);
    // Moves every serial of Other into this list; this line writes their movements at its
    // next save (the other line's are taken back with that line).
    void Merg(TStoreDetItemSerials &Other);
    void Clear();
    // The text of the line's serial cell: empty, the one serial, or "more than one serial".
    QString GetSerialText() const;

    bool Load();
    bool Save();
    bool Delete();
    bool ReverseInSerials();
    bool ReverseOutSerials();
    // Takes back only the removed pieces of a stored in line, each with its movements,
    // when the line brought them all in: 1 done; -1 (2007 logged) when one of them has
    // been moved by another line; 0 when the whole line's movements are taken back
    // instead.
    int ReverseInPieces();

    // The snapshot around the document's transaction: a rolled-back save takes back the
    // ids and references it gave and keeps the removed pieces for the next attempt.
    void StateSave();
    void StateRestore();
    void StatePurge();

    // --- overridable steps ---
    virtual bool CanAddSerial(const QString &Text);
    virtual bool DoLoad();
    virtual bool DoSave();
    virtual bool DoDelete();

private:
    TStoreDetItemSerials &EnsureDeleted();
    void NotifyCount();

    TSerialLine *FOwner = nullptr;
    std::vector<std::unique_ptr<TStoreDetItemSerial>> FItems;
    std::unique_ptr<TStoreDetItemSerials> FDeleted;
    bool FModified = false;

    struct TSnap
    {
        TStoreDetItemSerial *Serial;
        quint32 SerialId, InDetId, OutDetId, RetDetId;
        bool MovedByLine;
    };
    std::vector<TSnap> FSnap;
    std::vector<std::unique_ptr<TStoreDetItemSerial>> FSnapDeleted; // removed pieces kept for a retry
    bool FSnapModified = false;
    bool FHasSnap = false;
};

// The serial entry dialog: it edits the work list and answers true when the user
// confirmed. The add-serials window provides the class.
class TSerialsAddDlg
{
public:
    virtual ~TSerialsAddDlg() = default;
    virtual void SetWorkList(TStoreDetItemSerials *List) { FWorkList = List; }
    virtual bool Execute() = 0;

protected:
    TStoreDetItemSerials *FWorkList = nullptr;
};
// Makes the serial entry dialog; empty until the dialog's unit installs it.
extern std::function<std::unique_ptr<TSerialsAddDlg>()> FSerialsAddDlgFunc;

// Text of the serial cell of a line with several serials.
extern const QString SerialsMoreThanOne;

// Start-up upgrade of an existing database: the serial tables and procedures, from the
// same text that makes a new database. False when that text or a statement fails.
bool UpgradeStoreSerials(TDbObject *Db);
// The statements of one schema file ("06_stores_serials.sql") as the new-database script
// of the SQL library carries them; empty when the library or the part is missing.
QString SchemaPartSql(const QString &FileName);
// The same for any part of that script by its folder and name ("seed/06_stores_windows.sql").
QString MakeDbPartSql(const QString &Part);
// Runs a schema script of the start-up as ExecuteScript does, except that a "CREATE OR
// REPLACE PROCEDURE" whose procedure the database holds already exactly so (parameters,
// body, definer, SQL mode and character sets) is left alone: a start on a current database
// re-creates nothing (no procedure's lock taken, nothing compiled again, its creation time
// kept). A procedure that is missing or differs in anything is created as before.
int ExecuteSchemaScript(TDbObject *Db, const QString &Script);
