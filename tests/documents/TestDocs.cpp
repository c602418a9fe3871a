/*
 * Gives the document framework a small working document on real tables: a header row in docs,
 * lines in t_doc_lines, and a module that records what it hears. A save goes by ids: 0 means not
 * stored yet and leads to an INSERT, anything else to an UPDATE. The header's insert sets the
 * document id that the lines then write into their rows, so the header has to be saved before
 * them. Failures travel upwards as a false result.
 */
#include "TestDocs.h"

#include "foundation/ValueHelpers.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"

namespace doctest {

// The auto-increment starts at 1, which leaves LineId 0 free to mean a line that is not stored
// yet.
const char *const LinesTableSql =
    "CREATE TABLE IF NOT EXISTS t_doc_lines (LineId INT UNSIGNED NOT NULL AUTO_INCREMENT, DocId BIGINT NOT NULL, "
    "ItemId INT NOT NULL, Qty INT NOT NULL, OrderIdx INT NOT NULL, PRIMARY KEY (LineId)) ENGINE=InnoDB";

// ---- header ----------------------------------------------------------------------------

bool TTestHeader::DoNew()
{
    FDocCode.clear();
    FDocNotes.clear();
    FDocGUID.clear();
    FPosted = false;
    FDeleted = false;
    return true;
}

bool TTestHeader::DoLoad(qint64 DocId)
{
    auto rs = CreateRecordSet(
        QStringLiteral("SELECT DocCode, DocNotes, Posted, Deleted FROM docs WHERE DocId=%1").arg(DocId));
    // A failed query and a missing document end alike, with false and the fields left as they
    // were.
    if (!rs || rs->RowCount() < 1)
        return false;
    rs->MoveTo(0);
    FDocCode = rs->GetFieldValue(0).toString();
    FDocNotes = rs->GetFieldValue(1).toString();
    FPosted = rs->GetFieldValue(2).toInt() != 0;
    FDeleted = rs->GetFieldValue(3).toInt() != 0;
    return true;
}

bool TTestHeader::DoSave()
{
    TAbstractDbEngine *e = GetDbEngine();
    // A stored document changes its notes only while it is neither posted nor deleted. Matching or
    // changing no row gives 0, which still counts as success; only a negative result is a failure.
    if (FDoc->DocId() != 0)
        return ExecuteSimpleQuery(QStringLiteral("UPDATE docs SET DocNotes='%1' WHERE (DocId=%2) AND (Posted=0) AND "
                                                 "(Deleted=0)")
                                      .arg(e->EscapeString(FDocNotes))
                                      .arg(FDoc->DocId()))
               >= 0;
    auto *type = static_cast<TBaseDocType *>(FDoc->TypeData());
    QString code;
    type->GetNewDocCode(code);
    const QString guid = MakeGUID();
    // The 0 given for DocId lets the server number the row, and LastInsertId reads that number
    // back.
    if (ExecuteSimpleQuery(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, DocCode, DocNotes, DocGUID, "
                                          "DocIntegrationResult, DocCustomData) VALUES (0, %1, '%2', '%3', '%4', "
                                          "'', '')")
                               .arg(FDoc->DocType())
                               .arg(e->EscapeString(code), e->EscapeString(FDocNotes), guid))
        < 1)
        return false;
    // The id is read before the counter is updated, as another statement could replace the
    // connection's last insert id.
    const qint64 id = LastInsertId();
    if (id <= 0 || !type->UpdateDocCounter())
        return false;
    // The document takes its id, code and GUID only after both the insert and the counter have
    // succeeded. After a failure its id is still 0, so it still counts as new.
    FDoc->SetDocId(id);
    FDocCode = code;
    FDocGUID = guid;
    return true;
}

bool TTestHeader::DoDelete()
{
    // The row is only marked, so DoLoad can still read it and then sets FDeleted.
    return ExecuteSimpleQuery(QStringLiteral("UPDATE docs SET Deleted=1 WHERE DocId=%1").arg(FDoc->DocId())) >= 0;
}

// ---- lines -----------------------------------------------------------------------------

TTestLine::TTestLine(TDocComponent *Owner, const QVariantList &Values) : TCollectionDocChild(Owner, Values)
{
}

bool TTestLine::LoadById(quint32 Id)
{
    // The item is made up from its id without asking the database: 7 gets the code I7. Id 0
    // empties the code and returns false, but the change is reported in both cases.
    FItem.SetId(Id);
    FItem.SetCode(Id ? QStringLiteral("I%1").arg(Id) : QString());
    ChildModified(true);
    return Id != 0;
}

bool TTestLine::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    // The positions follow the column order in TTestLines::GetLoadSql. The fields are set
    // directly, not through SetQty, so loading a line does not report a change.
    FDbId = Rs->GetFieldValue(0).toUInt();
    FItem.SetId(Rs->GetFieldValue(1).toUInt());
    FQty = Rs->GetFieldValue(2).toInt();
    return FDbId != 0;
}

void TTestLine::SetQty(int Value)
{
    FQty = Value;
    ChildModified(true);
}

bool TTestLine::DoSave()
{
    auto *lines = static_cast<TTestLines *>(FOwner);
    // The hook runs before the statement and gets the count so far, 0 for the first line, so a
    // test can step in between two lines. Nothing here resets the count, so it goes on over later
    // saves.
    if (lines->BeforeLineSave)
        lines->BeforeLineSave(lines->LinesWritten);
    const qint64 docId = FOwner->Doc()->DocId();
    bool ok;
    if (FDbId == 0) {
        ok = FOwner->ExecuteSimpleQuery(QStringLiteral("INSERT INTO t_doc_lines (DocId, ItemId, Qty, OrderIdx) "
                                                       "VALUES (%1, %2, %3, %4)")
                                            .arg(docId)
                                            .arg(ItemId())
                                            .arg(FQty)
                                            .arg(OrderIdx()))
             > 0;
        // Keeping the new id turns the next save of this line into an UPDATE.
        if (ok)
            FDbId = quint32(FOwner->LastInsertId());
    } else {
        // An unchanged line may report 0 rows, so 0 is accepted here, while the INSERT above must
        // report at least one.
        ok = FOwner->ExecuteSimpleQuery(QStringLiteral("UPDATE t_doc_lines SET ItemId=%1, Qty=%2, OrderIdx=%3 WHERE "
                                                       "LineId=%4")
                                            .arg(ItemId())
                                            .arg(FQty)
                                            .arg(OrderIdx())
                                            .arg(FDbId))
             >= 0;
    }
    if (ok)
        ++lines->LinesWritten;
    return ok;
}

bool TTestLines::GetLoadSql(QString &Sql, qint64 DocId)
{
    Sql = QStringLiteral("SELECT LineId, ItemId, Qty, OrderIdx FROM t_doc_lines WHERE DocId=%1 ORDER BY OrderIdx")
              .arg(DocId);
    return true;
}

bool TTestLines::MySaveDeletedItems()
{
    // Removes all deleted lines in one statement: ids 3 and 8 give IN (3,8). At least one id must
    // be present, because the server rejects an empty IN list.
    QStringList ids;
    for (const TDeletedChild &d : FDeleted.Items())
        ids << QString::number(d.DbId);
    return ExecuteSimpleQuery(QStringLiteral("DELETE FROM t_doc_lines WHERE LineId IN (%1)").arg(ids.join(u',')))
           >= 0;
}

std::unique_ptr<TCollectionDocChild> TTestLines::GetItemClass(const QVariantList &Values)
{
    // The collection passes itself as owner, which TTestLine::DoSave relies on when it casts
    // FOwner back to TTestLines.
    return std::make_unique<TTestLine>(this, Values);
}

// ---- document and module ---------------------------------------------------------------

std::unique_ptr<TDocType> TTestDoc::GetDocTypeClass(qint16 DocType)
{
    Q_UNUSED(DocType);
    // Every type number gets a TBaseDocType, so the cast in TTestHeader::DoSave holds.
    return std::make_unique<TBaseDocType>(this);
}

void TTestDoc::CreateComponents()
{
    // The pointers are kept so that a test can reach the components, for example to set
    // Third->Fail and make the save fail.
    Lines = AddComponent<TTestLines>();
    Third = AddComponent<TFailComp>();
}

TTestModule::TTestModule(TAbstractDbEngine *Engine) : TModule(Engine)
{
    OnSaveNewDoc = [this](TDoc *) { ++NewDocSaved; };
}

bool TTestModule::MyCanDoAction(TDoc *Doc, TDocCompAction Action, TDocCheckStates &Refusals)
{
    Q_UNUSED(Doc);
    Q_UNUSED(Action);
    // A refusal gives the same reason, dprmModify, whatever the action was.
    if (!Allow)
        Refusals.Include(dprmModify);
    return Allow;
}

int TTestModule::GetDocTypeByDocId(qint64 DocId)
{
    return GetValue(QStringLiteral("SELECT DocTypeId FROM docs WHERE DocId=%1").arg(DocId)).toInt();
}

bool TTestModule::DocLoad(qint64 DocId)
{
    return Doc() && Doc()->Load(DocId);
}

std::unique_ptr<TTestModule> MakeTestModule(TAbstractDbEngine *Engine, qint16 TypeId)
{
    auto m = MakeModule<TTestModule>(Engine);
    // The document must be set before the listener is added, because the listener is registered
    // for the document that Doc() returns. The lambda holds the plain pointer, as the unique_ptr
    // itself is moved out to the caller.
    m->SetDoc(TDoc::Make<TTestDoc>(m.get(), TypeId));
    TTestModule *raw = m.get();
    m->NotifyListner().Add(raw, raw->Doc(), [raw](void *, TDocCompAction a) { raw->DocActions << a; });
    return m;
}

} // namespace doctest
