/*
 * Keeps the serial-numbered pieces of a document line in step with stor_it_serials, which holds
 * the pieces, and stor_it_serials_hist, which holds their movements. Adding, removing and merging
 * change only the list in memory; Save first takes back the removed pieces, held in a second list,
 * and then writes the others through each piece's DoSave. StateSave before a save lets
 * StateRestore undo its effect on the objects after a rollback, while StatePurge drops the
 * snapshot. The last functions run schema scripts and leave out procedures the database already
 * stores unchanged.
 */
#include "stores/StoreDetSerials.h"

#include <QHash>

#include "foundation/SqlLexer.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/StoreConsts.h"

std::function<std::unique_ptr<TSerialsAddDlg>()> FSerialsAddDlgFunc;
// Shown by GetSerialText in place of a serial when the line holds two or more pieces.
const QString SerialsMoreThanOne = QStringLiteral("أكثر من مسلسل");

namespace {

// Goes through the text of the value, so null, empty or non-numeric fields give 0, which the
// callers read as "no such row".
quint32 serialToId(const QVariant &V)
{
    bool ok = false;
    const qulonglong n = V.toString().toULongLong(&ok);
    return ok ? quint32(n) : 0;
}

} // namespace

// --- TStoreDetItemSerial ---

void TStoreDetItemSerial::SetData(quint32 SerialId, quint32 InDetId, quint32 OutDetId, quint32 RetDetId,
                                  const QString &Text)
{
    FSerialId = SerialId;
    FInDetId = InDetId;
    FOutDetId = OutDetId;
    FRetDetId = RetDetId;
    FSerialText = Text;
}

// Reads by position, so the query must return SerialId, SerialText, InDetId and OutDetId in that
// order. FRetDetId is not loaded here.
bool TStoreDetItemSerial::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    if (!Rs)
        return false;
    FSerialId = serialToId(Rs->GetFieldValue(0));
    FSerialText = Rs->GetFieldValue(1).toString();
    FInDetId = serialToId(Rs->GetFieldValue(2));
    FOutDetId = serialToId(Rs->GetFieldValue(3));
    return true;
}

// The list that Add put the piece in serves as its database object; without one the methods below
// give up early.
TDbObject *TStoreDetItemSerial::Db() const
{
    return FOwner;
}

// Nets the piece's movements over documents that are not deleted: a piece received and later sold
// gives 0, one still in stock gives 1. StoreId 0 counts all stores together. No movements (a NULL
// sum) and a failed query both read as 0, so the caller must look at ErrorNo.
int TStoreDetItemSerial::GetSerialUseCount(int StoreId)
{
    TDbObject *db = Db();
    if (!db)
        return 0;
    QString sql = QStringLiteral(
                      "SELECT SUM(dd.Effect) FROM stor_it_serials_hist AS s INNER JOIN doc_det AS dd ON dd.DetId = "
                      "s.DetId  INNER JOIN docs AS d ON d.DocId = s.DocId  WHERE (s.SerialId = $ID) AND (d.Deleted=0) ")
                      .replace(QStringLiteral("$ID"), QString::number(FSerialId));
    if (StoreId > 0)
        sql += QStringLiteral(" AND (s.StoreId=%1) ").arg(StoreId);
    return db->GetValue(sql).toInt();
}

// Needs FItem, which DoSave sets first. A failed query also answers false, so ErrorNo has to be
// checked before the answer is used to insert.
bool TStoreDetItemSerial::SerialExists(const QString &Text)
{
    TDbObject *db = Db();
    if (!db || !FItem)
        return false;
    const QString sql = QStringLiteral("SELECT SerialId FROM stor_it_serials WHERE (ItemId=%1) AND (SerialText='%2')")
                            .arg(QString::number(FItem->SerialItemId()), EscapeSqlText(Text));
    return serialToId(db->GetValue(sql)) != 0;
}

// Records which line took the piece out; DoSave passes 0 and 0 to clear that reference when the
// piece returns. The field in memory changes only after the update succeeded.
bool TStoreDetItemSerial::ModifyRefrenceOut(quint32 DetId, qint64 DocId)
{
    TDbObject *db = Db();
    if (!db)
        return false;
    const QString sql = QStringLiteral("UPDATE stor_it_serials SET OutDocId=%1, OutDetId=%2 WHERE (SerialId=%3)")
                            .arg(QString::number(DocId), QString::number(DetId), QString::number(FSerialId));
    if (db->ExecuteSimpleQuery(sql) < 0 || db->ErrorNo() != 0)
        return false;
    FOutDetId = DetId;
    return true;
}

bool TStoreDetItemSerial::AddNewSerialToDb()
{
    TDbObject *db = Db();
    if (!db || !FItem)
        return false;
    // SerialId is sent as 0 and the real id comes back through CheckInsertResult.
    const QString sql = MakeInsertSql(
        QStringLiteral("stor_it_serials"),
        QStringLiteral("SerialId, InDetId, InDocId, ItemId, StoreId, SerialText, OutDetId, OutDocId, Returned"),
        QStringLiteral("0, 0,0,0,0,1, 0,0,0"),
        {0, FItem->SerialDetId(), FItem->SerialDocId(), FItem->SerialItemId(), FItem->SerialStoreId(), FSerialText, 0,
         0, 0});
    bool ok = false;
    quint32 id = 0;
    db->CheckInsertResult(sql, ok, id);
    // An id of 0 would mark the piece as having no row, so it is a failure even when ok is set.
    if (!ok || id == 0)
        return false;
    FSerialId = id;
    FInDetId = FItem->SerialDetId();
    FOutDetId = 0;
    return true;
}

// Adds the movement that GetSerialUseCount later sums through the line's Effect. DoSave calls it
// after its own count, as the new row would otherwise already be part of that count.
bool TStoreDetItemSerial::DoUpdateHistory()
{
    TDbObject *db = Db();
    if (!db || !FItem)
        return false;
    const QString sql = MakeInsertSql(QStringLiteral("stor_it_serials_hist"), QStringLiteral("DetId, SerialId, StoreId, DocId"),
                                      QStringLiteral("0,0,0,0"),
                                      {FItem->SerialDetId(), FSerialId, FItem->SerialStoreId(), FItem->SerialDocId()});
    return db->ExecuteSimpleQuery(sql) > 0 && db->ErrorNo() == 0;
}

// Writes one piece for the line: lock, count, check against the line's effect, update or insert
// the piece, then add the movement. Database errors return false, while a movement that
// contradicts the stock throws EStoreSerialError.
bool TStoreDetItemSerial::DoSave(TSerialLine *Line, bool Forced)
{
    FItem = Line;
    TDbObject *db = Db();
    if (!Line || !db)
        return false;
    const TDocEffect effect = Line->SerialDocEffect();
    // A piece this stored line already moved needs no second movement, which would double its
    // count. Forced overrides this after the line's history was wiped. A line with no stock effect
    // moves nothing.
    if ((Line->SerialSavedBefore() && FSerialId != 0 && FMovedByLine && !Forced) || effect == deNone)
        return true;
    // The piece's row stays locked until the save ends: two workstations moving the same
    // piece at once take their turns, and the second one sees the first one's movement.
    if (FSerialId != 0) {
        db->GetValue(QStringLiteral("SELECT SerialId FROM stor_it_serials WHERE SerialId=%1 FOR UPDATE").arg(FSerialId));
        if (db->ErrorNo() != 0)
            return false;
    }
    // Counted only once the row is locked, over all stores.
    const int use = GetSerialUseCount(0);
    if (db->ErrorNo() != 0)
        return false;
    // One piece is either in stock (1) or not (0); a sum such as 2 or -1 means its movements
    // contradict each other, and nothing more is written on top of them.
    if (use < 0 || use > 1)
        throw EStoreSerialError(QStringLiteral("Error in serial history data"));
    bool ok = false;
    if (effect == deDecrease) {
        if (use < 1)
            throw EStoreSerialError(QStringLiteral("Trying to sell a product that not exists in store"));
        ok = ModifyRefrenceOut(Line->SerialDetId(), Line->SerialDocId());
    } else if (effect == deIncrease) {
        // An incoming piece that has an id is one coming back, so its count must be 0; one without
        // an id is new and gets its own row.
        if (FSerialId != 0) {
            if (use != 0)
                throw EStoreSerialError(QStringLiteral("Returning a product that aleardy exists in store"));
            ok = ModifyRefrenceOut(0, 0);
        } else {
            if (SerialExists(FSerialText))
                throw EStoreSerialError(QStringLiteral("Serial aleardy exists for this product"));
            // SerialExists answers false on a failed query too, so the error is tested before the
            // insert relies on it.
            if (db->ErrorNo() != 0)
                return false;
            ok = AddNewSerialToDb();
        }
    }
    if (!ok || !DoUpdateHistory())
        return false;
    // Set only after both the piece and its movement are written, so a later save of the stored
    // line skips it.
    FMovedByLine = true;
    return true;
}

// --- TStoreDetItemSerials ---

TStoreDetItemSerials::TStoreDetItemSerials(TSerialLine *Owner, TAbstractDbEngine *Engine)
    : TDbObject(Engine ? Engine : StoresDbEngine()), FOwner(Owner)
{
}

TStoreDetItemSerials::~TStoreDetItemSerials() = default;

// Add does not call this itself; the public changes call it once when they are done, so loading
// ten pieces reports once.
void TStoreDetItemSerials::NotifyCount()
{
    if (FOwner)
        FOwner->SerialCountChanged(Count());
}

// The list of removed pieces shares this list's line and engine, so its DoDelete works on the same
// line's rows.
TStoreDetItemSerials &TStoreDetItemSerials::EnsureDeleted()
{
    if (!FDeleted)
        FDeleted = std::make_unique<TStoreDetItemSerials>(FOwner, GetDbEngine());
    return *FDeleted;
}

// Takes ownership and points the piece at this list, which matters when a piece moves here from
// another list: its queries then run through the new one.
void TStoreDetItemSerials::Add(std::unique_ptr<TStoreDetItemSerial> Serial)
{
    if (!Serial)
        return;
    Serial->FOwner = this;
    FItems.push_back(std::move(Serial));
    // The list changed (loading marks it unmodified again).
    FModified = true;
}

// True only when the query worked and found nothing; a failed query refuses the serial, unlike
// SerialExists, where it looks like a free one.
bool TStoreDetItemSerials::CanAddSerial(const QString &Text)
{
    const quint32 item = FOwner ? FOwner->SerialItemId() : 0;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM stor_it_serials WHERE ItemId=%1 AND SerialText='%2'")
                            .arg(QString::number(item), EscapeSqlText(Text));
    const QVariant v = GetValue(sql);
    return ErrorNo() == 0 && v.isValid() && v.toInt() == 0;
}

// For new pieces only: a serial that is empty, already in this list or already stored for the item
// gives null. The list owns the returned piece.
TStoreDetItemSerial *TStoreDetItemSerials::AddSerial(const QString &Text)
{
    if (Text.isEmpty() || IsSerialExists(Text) || !CanAddSerial(Text))
        return nullptr;
    Add(std::make_unique<TStoreDetItemSerial>(Text));
    FModified = true;
    NotifyCount();
    return FItems.back().get();
}

int TStoreDetItemSerials::IndexOfSerial(const QString &Text) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->SerialText() == Text)
            return int(i);
    return -1;
}

// Objects runs parallel to Strings, index by index. Its pointers are borrowed and last only as
// long as the pieces stay in the list.
void TStoreDetItemSerials::FillStrings(QStringList &Strings, std::vector<TStoreDetItemSerial *> *Objects) const
{
    Strings.clear();
    if (Objects)
        Objects->clear();
    for (const auto &s : FItems) {
        Strings << s->SerialText();
        if (Objects)
            Objects->push_back(s.get());
    }
}

// One-way: it asks whether each serial of Other is here too. With A and B here and only A in Other
// the answer is true, the other way round it is false.
bool TStoreDetItemSerials::CompareWith(const TStoreDetItemSerials &Other) const
{
    for (const auto &s : Other.FItems)
        if (!IsSerialExists(s->SerialText()))
            return false;
    return true;
}

void TStoreDetItemSerials::RemoveSerial(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // The piece is moved out before the erase, which would otherwise destroy it before it can go
    // to the removed list.
    std::unique_ptr<TStoreDetItemSerial> s = std::move(FItems[size_t(Index)]);
    FItems.erase(FItems.begin() + Index);
    // A piece the line's stored row moved is written off at the next save; one the line
    // has not moved yet (new, or scanned since) is simply dropped.
    if (s->InDetId() != 0 && s->FMovedByLine)
        EnsureDeleted().Add(std::move(s));
    FModified = true;
    NotifyCount();
}

// Moves the pieces of Other into this list, so that the next save records them as movements of
// this line.
void TStoreDetItemSerials::Merg(TStoreDetItemSerials &Other)
{
    const quint32 otherDet = Other.FOwner ? Other.FOwner->SerialDetId() : 0;
    const bool otherBroughtIn = otherDet != 0 && Other.FOwner->SerialStoredEffect() == deIncrease
                                && (!FOwner || FOwner->SerialDetId() != otherDet);
    for (auto &s : Other.FItems) {
        // Without this reset DoSave would take the piece as already moved by this line and write
        // no movement for it.
        s->FMovedByLine = false;
        // A piece the other stored line brought in leaves with that line's removal: it
        // comes in anew with this line.
        if (otherBroughtIn && s->FInDetId == otherDet) {
            s->FSerialId = 0;
            s->FInDetId = 0;
            s->FOutDetId = 0;
        }
        Add(std::move(s));
    }
    // Only emptied pointers are left in the vector after the moves, and other methods would
    // dereference them.
    Other.FItems.clear();
    FModified = true;
    Other.FModified = true;
    NotifyCount();
}

// Touches neither the removed pieces nor the modified flag, so it is not a way to delete the
// line's serials; Delete does that.
void TStoreDetItemSerials::Clear()
{
    FItems.clear();
}

QString TStoreDetItemSerials::GetSerialText() const
{
    if (FItems.empty())
        return QString();
    if (FItems.size() == 1)
        return FItems.front()->SerialText();
    return SerialsMoreThanOne;
}

bool TStoreDetItemSerials::Load()
{
    // A line that has no id yet has nothing stored; this counts as success and leaves the list as
    // it is.
    if (!FOwner || FOwner->SerialDetId() == 0)
        return true;
    const bool ok = DoLoad();
    // Pending removals are forgotten only once the stored state was read; a failed load keeps
    // them.
    if (ok && FDeleted)
        FDeleted->Clear();
    return ok;
}

bool TStoreDetItemSerials::DoLoad()
{
    const QString sql =
        SFormat(StoreScriptSql(QStringLiteral("StoreGetDetSerials")), QStringLiteral("$DetId"), {FOwner->SerialDetId()});
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(sql);
    if (!rs || ErrorNo() != 0)
        return false;
    // Emptied only after the query succeeded, so a failed query keeps the old pieces.
    FItems.clear();
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            return false;
        auto s = std::make_unique<TStoreDetItemSerial>();
        s->LoadFromRecordSet(rs.get());
        // These pieces come from the line's own stored movements, so the next unforced save does
        // not move them again.
        s->FMovedByLine = true;
        Add(std::move(s));
    }
    FModified = false;
    NotifyCount();
    return true;
}

bool TStoreDetItemSerials::Save()
{
    if (!FOwner)
        return false;
    const bool removed = FDeleted && FDeleted->Count() > 0;
    // A stored line with no change and no removal has nothing to write. A line not saved before
    // goes on even when unmodified, as its pieces have no movements yet.
    if (FOwner->SerialSavedBefore() && !FModified && !removed)
        return true;
    if (!DoSave())
        return false;
    FModified = false;
    return true;
}

// Removals go first, since they may erase movements that the loop at the end has to write again.
// It stops at the first failure with earlier writes already made, so the caller has to roll back.
bool TStoreDetItemSerials::DoSave()
{
    bool forced = false;
    // The result is 1 when just the removed pieces were taken back, 0 when that way does not apply
    // and nothing was written, and -1 on failure.
    const int pieces = FDeleted && FDeleted->Count() > 0 ? ReverseInPieces() : 0;
    if (pieces < 0)
        return false;
    if (pieces > 0) {
        // Only the removed pieces were taken back; the others keep their movements.
        if (FHasSnap)
            for (auto &s : FDeleted->FItems)
                FSnapDeleted.push_back(std::move(s));
        // Emptied so that the next save does not take the same pieces back twice; with a snapshot
        // they wait in FSnapDeleted in case of a rollback.
        FDeleted->FItems.clear();
    } else if (FDeleted && FDeleted->Count() > 0) {
        // Taking back the removed pieces takes back every serial movement of the line,
        // so the pieces that stay are written again below.
        if (!FDeleted->DoDelete())
            return false;
        if (FHasSnap)
            for (auto &s : FDeleted->FItems)
                FSnapDeleted.push_back(std::move(s));
        FDeleted->FItems.clear();
        // Makes DoSave ignore FMovedByLine, because the movements that flag speaks of were just
        // deleted.
        forced = true;
        if (FOwner->SerialStoredEffect() == deIncrease)
            for (auto &s : FItems)
                if (s->InDetId() == FOwner->SerialDetId()) {
                    // The piece was brought in by this line and is gone with its movements:
                    // it comes in anew.
                    s->FSerialId = 0;
                    s->FInDetId = 0;
                    s->FOutDetId = 0;
                }
    }
    for (auto &s : FItems)
        if (!s->DoSave(FOwner, forced))
            return false;
    return true;
}

int TStoreDetItemSerials::ReverseInPieces()
{
    const quint32 det = FOwner ? FOwner->SerialDetId() : 0;
    if (det == 0 || FOwner->SerialStoredEffect() != deIncrease || !FDeleted)
        return 0;
    // Only pieces this in line brought in; a piece that came back with it (a return) goes
    // the way of the whole line.
    for (const auto &s : FDeleted->FItems)
        if (s->SerialId() == 0 || s->InDetId() != det)
            return 0;
    for (const auto &s : FDeleted->FItems) {
        // The piece's row is locked as a sale locks it before the count: a sale saved at the
        // same moment either waits for this removal or is seen by the count. The count is a
        // locking read, so it sees what was committed after this transaction's first read.
        GetValue(QStringLiteral("SELECT SerialId FROM stor_it_serials WHERE SerialId=%1 FOR UPDATE").arg(s->SerialId()));
        if (ErrorNo() != 0) {
            LogError2(QStringLiteral("TStoreDetItemSerials.ReverseInSerials"), 2007);
            return -1;
        }
        // A piece another line has moved since (sold, say) cannot leave: the save fails.
        const QVariant moved = GetValue(
            QStringLiteral("SELECT COUNT(*) FROM stor_it_serials_hist AS h INNER JOIN doc_det AS dd ON dd.DetId = h.DetId "
                           "INNER JOIN docs AS d ON d.DocId = h.DocId WHERE (h.SerialId = %1) AND (h.DetId <> %2) AND "
                           "(d.Deleted = 0) AND (dd.Effect <> 0) LOCK IN SHARE MODE")
                .arg(QString::number(s->SerialId()), QString::number(det)));
        // The tests run left to right and stop at the first failure, so neither delete runs unless
        // the count was read and is 0. Movements of deleted documents or with no effect do not
        // hold the piece back. The history goes before the piece it refers to.
        if (ErrorNo() != 0 || !moved.isValid() || moved.toInt() != 0
            || ExecuteSimpleQuery(
                   QStringLiteral("DELETE FROM stor_it_serials_hist WHERE SerialId=%1").arg(s->SerialId()))
                   < 0
            || ExecuteSimpleQuery(QStringLiteral("DELETE FROM stor_it_serials WHERE (SerialId=%1) AND (InDetId=%2)")
                                      .arg(QString::number(s->SerialId()), QString::number(det)))
                   < 0
            || ErrorNo() != 0) {
            LogError2(QStringLiteral("TStoreDetItemSerials.ReverseInSerials"), 2007);
            return -1;
        }
    }
    return 1;
}

// The pieces in memory are dropped only after the database gave them up, so a failure leaves the
// list intact.
bool TStoreDetItemSerials::Delete()
{
    if (!DoDelete())
        return false;
    FItems.clear();
    return true;
}

bool TStoreDetItemSerials::DoDelete()
{
    if (!FOwner)
        return false;
    // Chosen by the stored effect, not by the current one that DoSave writes with: what has to be
    // undone is what the stored line did.
    return FOwner->SerialStoredEffect() == deIncrease ? ReverseInSerials() : ReverseOutSerials();
}

bool TStoreDetItemSerials::ReverseInSerials()
{
    const QString sql =
        SFormat(StoreScriptSql(QStringLiteral("StoreDelInSerials")), QStringLiteral("$DetId"), {FOwner->SerialDetId()});
    const QVariant v = sql.isEmpty() ? QVariant() : GetValue(sql);
    // The script reports success by returning 0. A missing script, an error, no value or any other
    // number counts as failure and is logged.
    if (sql.isEmpty() || ErrorNo() != 0 || !v.isValid() || v.toInt() != 0) {
        LogError2(QStringLiteral("TStoreDetItemSerials.ReverseInSerials"), 2007);
        return false;
    }
    return true;
}

// Works on the line's id and not on single pieces, so it takes back the movements of the pieces
// that stay as well; DoSave then writes those again with forced set.
bool TStoreDetItemSerials::ReverseOutSerials()
{
    const quint32 det = FOwner->SerialDetId();
    if (ExecuteSimpleQuery(QStringLiteral("DELETE FROM stor_it_serials_hist WHERE DetId=%1").arg(det)) < 0
        || ExecuteSimpleQuery(QStringLiteral("UPDATE stor_it_serials SET OutDocId =0 WHERE (OutDetId=%1)").arg(det)) < 0
        || ErrorNo() != 0) {
        LogError2(QStringLiteral("TStoreDetItemSerials.ReverseOutSerials"), 2008);
        return false;
    }
    return true;
}

// Call before a save that may be rolled back. It records the ids and flags DoSave can change, not
// the pieces themselves, and replaces an earlier snapshot.
void TStoreDetItemSerials::StateSave()
{
    FSnap.clear();
    FSnapDeleted.clear();
    for (const auto &s : FItems)
        FSnap.push_back({s.get(), s->FSerialId, s->FInDetId, s->FOutDetId, s->FRetDetId, s->FMovedByLine});
    FSnapModified = FModified;
    FHasSnap = true;
}

// Puts ids, flags and removed pieces back as they were at StateSave; without a snapshot it does
// nothing. Otherwise a piece inserted by a save that was rolled back would keep an id that has no
// row.
void TStoreDetItemSerials::StateRestore()
{
    if (!FHasSnap)
        return;
    // Pieces are matched by address, which is only compared and never followed, so a piece that
    // has left the list since is just passed over.
    for (const TSnap &n : FSnap)
        for (auto &s : FItems)
            if (s.get() == n.Serial) {
                s->FSerialId = n.SerialId;
                s->FInDetId = n.InDetId;
                s->FOutDetId = n.OutDetId;
                s->FRetDetId = n.RetDetId;
                s->FMovedByLine = n.MovedByLine;
            }
    // The removal was rolled back with the rest: the next save takes the pieces back again.
    for (auto &s : FSnapDeleted)
        EnsureDeleted().Add(std::move(s));
    FSnapDeleted.clear();
    FModified = FSnapModified;
    FSnap.clear();
    FHasSnap = false;
}

// For a save that stands: the removed pieces held for a possible restore are destroyed here.
void TStoreDetItemSerials::StatePurge()
{
    FSnap.clear();
    FSnapDeleted.clear();
    FHasSnap = false;
}

// The schema files are parts of one named script: 06_stores_serials.sql is looked up as
// schema/06_stores_serials.sql.
QString SchemaPartSql(const QString &FileName)
{
    return MakeDbPartSql(QStringLiteral("schema/") + FileName);
}

QString MakeDbPartSql(const QString &Part)
{
    return ScriptPartSql(StoreNamedSql(QStringLiteral("makeDb_Dukanor")), Part);
}

namespace {

// A name in backticks, as SHOW CREATE writes it.
QString quotedName(QString Name)
{
    // A backtick inside the name is doubled, so a`b becomes `a``b`.
    return QLatin1Char('`') + Name.replace(QStringLiteral("`"), QStringLiteral("``")) + QLatin1Char('`');
}

// "user@host" as SHOW CREATE writes a definer: `user`@`host`.
QString quotedDefiner(const QString &UserAtHost)
{
    // Split at the last @, because a user name may contain one itself; without any @ the whole
    // text is quoted as one name.
    const qsizetype at = UserAtHost.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? quotedName(UserAtHost)
                  : quotedName(UserAtHost.left(at)) + QLatin1Char('@') + quotedName(UserAtHost.mid(at + 1));
}

} // namespace

// Runs a schema script but leaves out procedures whose stored definition is already identical.
// Negative means failure, as when Db is null.
int ExecuteSchemaScript(TDbObject *Db, const QString &Script)
{
    if (!Db)
        return -1;
    if (!Script.contains(QLatin1String("PROCEDURE"), Qt::CaseInsensitive))
        return Db->ExecuteScript(Script);
    // The procedures this connection would create just as they stand: same definer, SQL
    // mode, character sets and database collation (what a CREATE here would store with
    // them). Their texts are compared below; any other is created.
    QHash<QString, QString> current; // lower-case name -> the definer, as SHOW CREATE writes it
    if (auto rs = Db->CreateRecordSet(QStringLiteral(
            "SELECT ROUTINE_NAME, DEFINER FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA=DATABASE() AND "
            "ROUTINE_TYPE='PROCEDURE' AND DEFINER=CURRENT_USER() AND SQL_MODE=@@SESSION.sql_mode AND "
            "CHARACTER_SET_CLIENT=@@SESSION.character_set_client AND COLLATION_CONNECTION=@@SESSION.collation_connection "
            "AND DATABASE_COLLATION=@@collation_database"))) {
        for (qint64 r = 0; r < rs->RowCount(); ++r)
            current.insert(rs->GetValue(r, 0).toString().toLower(), quotedDefiner(rs->GetValue(r, 1).toString()));
    }
    // Also reached when the lookup failed: with nothing to compare, the whole script runs.
    if (current.isEmpty())
        return Db->ExecuteScript(Script);
    QStringList kept;
    bool skipped = false;
    for (const QString &statement : SqlStatements(Script, true, false)) {
        TSqlProcedureParts p;
        if (SqlReplaceProcedureParts(statement, p) && current.contains(p.Name.toLower())) {
            const QString name = quotedName(p.Name);
            // Rebuilds the text as SHOW CREATE PROCEDURE would print it, line breaks and indents
            // included. The match must be exact; any difference only means that the procedure is
            // created again.
            QString wanted = QStringLiteral("CREATE DEFINER=") + current.value(p.Name.toLower())
                             + QStringLiteral(" PROCEDURE ") + name + QLatin1Char('(') + p.Params + QLatin1Char(')');
            for (const QString &c : std::as_const(p.Characteristics))
                wanted += QStringLiteral("\n    ") + c;
            wanted += QLatin1Char('\n') + p.Body;
            // Column 2, counted from 0, holds the CREATE text, after the procedure's name and its
            // SQL mode.
            const QVariant stored = Db->GetValue(QStringLiteral("SHOW CREATE PROCEDURE ") + name, 2);
            if (stored.isValid() && stored.toString() == wanted) {
                skipped = true;
                continue;
            }
        }
        kept << statement;
    }
    // With nothing left out, the original text is run rather than one joined again from its
    // statements.
    if (!skipped)
        return Db->ExecuteScript(Script);
    // Each statement was already in place; 0 counts as success for UpgradeStoreSerials, which
    // tests for 0 or more.
    if (kept.isEmpty())
        return 0;
    // A line break before each ";": a statement may end in a line comment.
    return Db->ExecuteScript(kept.join(QStringLiteral("\n;\n")));
}

bool UpgradeStoreSerials(TDbObject *Db)
{
    if (!Db)
        return false;
    const QString sql = SchemaPartSql(QStringLiteral("06_stores_serials.sql"));
    // A missing script is a failure here, not an upgrade with nothing to do.
    if (sql.isEmpty())
        return false;
    return ExecuteSchemaScript(Db, sql) >= 0 && Db->ErrorNo() == 0;
}
