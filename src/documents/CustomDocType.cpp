/*
 * Gives access to the option bits of document types and provides an editor that loads, changes,
 * saves and adds types in admn_doc_types. The editor's setters raise a modified flag, while option
 * bits are compared with the snapshot in FOptionsVal, which is taken at construction and again
 * after a successful write. Save inserts when Id() is 0 and updates otherwise, and changes the
 * object's own state only after the commit. AddNewType builds on Save and then renumbers the row
 * it made.
 */
#include "documents/CustomDocType.h"

#include "appcore/AppBaseHelper.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/TransactionGuard.h"

// ---- option sets ----

bool TOptionSet::GetData(int Bit) const
{
    // The bit number wraps within a set of 128, so 130 reads bit 2. A set with no bits behind it
    // reads as false.
    return FBits && FBits->GetBit(Bit % 128);
}

void TOptionSet::SetData(int Bit, bool Value)
{
    // Writes go to the bits the set points at, so a set held by value, as in ClearData, still
    // changes the type.
    if (FBits)
        FBits->SetBit(Bit % 128, Value);
}

// ---- TCustomDocType ----

TMyBits *TCustomDocType::OptionBits(int Index) const
{
    return FOptions && Index < FOptions->Count() ? FOptions->GetItems(Index) : nullptr;
}

void TCustomDocType::LoadExternalOptions()
{
    TUseOptions use = GetUseOptions();
    // The same n is the bit in the set and the application's option number, so the two numberings
    // must stay aligned. Without an application helper all eight bits are cleared.
    for (int n = 0; n <= 7; ++n)
        use.SetData(n, AppHelper && AppHelper->HasUseOption(TAppUseOption(n)));
}

void TCustomDocType::ClearData()
{
    TBaseDocType::ClearData();
    // These defaults are set after the base class has cleared its data, and FModified is lowered
    // last, so that they do not count as an edit.
    TOtherOptions other = GetOtherOptions();
    other.SetData(TOtherOptions::ooHasPrivateCounter, true);
    other.SetData(TOtherOptions::ooSaleParamsMan, true);
    FModified = false;
}

qint64 TCustomDocType::GetDocsCount(quint32 TypeId)
{
    // An invalid result converts to 0, so 0 can also mean that the query gave nothing.
    return GetValue(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=%1").arg(TypeId)).toLongLong();
}

// ---- TDocTypeEdit ----

namespace {

// The field list, the flags and the values in Save run in parallel, 19 entries each in the same
// order; a new column must go into all three at the same place. The 1s in the flags stand at the
// text columns.
const char *const TypeFields = "DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType,ShowOptions, MoneyOptions, "
                               "GridOptions, OtherOptions, CustEffect, StoreEffect, DependentOn, RepId, RepId2, "
                               "DocNumId, Collateral, DocNoFormat, MoreData, CustomFlds";
const char *const TypeFlags = "0,1,1,1,0, 0,0,0,0, 0,0,0, 0,0,0,0,1,1,1";

} // namespace

TDocTypeEdit::TDocTypeEdit(TAbstractDbEngine *Engine) : TCustomDocType(nullptr)
{
    if (Engine)
        SetDbEngine(Engine);
    // The options must exist before ClearData, which writes default bits into them. The snapshot
    // comes after it, so those defaults do not read as changes.
    FOptions = GetOptionsClass();
    ClearData();
    FOptions->DataToArray(FOptionsVal);
    FBasic->SetModified(false);
}

bool TDocTypeEdit::Load(quint32 Id)
{
    // The id is narrowed to 16 signed bits here, so it must not exceed 32767.
    Initialize(qint16(Id));
    if (!IsReady())
        return false;
    // A type numbered by another type shows that type's number format, but edits and
    // saves its own.
    const QVariant own = GetValue(QStringLiteral("SELECT DocNoFormat FROM admn_doc_types WHERE DocTypeId=%1").arg(Id));
    FDocFmt = own.isValid() ? own.toString() : QString();
    FBasic->SetModified(false);
    FModified = false;
    return true;
}

bool TDocTypeEdit::GetModified()
{
    if (FModified || FBasic->GetModified())
        return true;
    // A bit changed through an option set raises no flag, so sets 1 to 4 are compared with the
    // snapshot. Set 0 is skipped because Save does not write it.
    std::vector<quint32> now(FOptionsVal.size());
    FOptions->DataToArray(now);
    for (size_t i = 1; i <= 4 && i < now.size(); ++i)
        if (now[i] != FOptionsVal[i])
            return true;
    return false;
}

void TDocTypeEdit::SetCode(const QString &Value)
{
    if (Value != FBasic->GetCode()) {
        FBasic->SetCode(Value);
        FModified = true;
    }
}

void TDocTypeEdit::SetMainType(quint8 Value)
{
    if (Value != FMainType) {
        FMainType = Value;
        FModified = true;
    }
}

bool TDocTypeEdit::Save()
{
    if (!GetModified())
        return true;
    std::vector<quint32> vals(size_t(TDocOptions::SetCount), 0);
    FOptions->DataToArray(vals);
    // The id is a parameter because on an insert the new id is not yet in FBasic.
    auto values = [&](quint32 TypeId) -> TConstArray {
        return {TypeId,
                FBasic->GetCode(),
                FBasic->GetAL(loArabic),
                FBasic->GetAL(loLatin),
                int(FMainType),
                vals[1],
                vals[2],
                vals[3],
                vals[4],
                int(FCustEffect),
                int(FStoreEffect),
                int(FDependentOnId),
                FRepId,
                FRepId2,
                int(FNumDocId),
                int(FHasCollateral),
                FDocFmt,
                FMoreData,
                FCustomFlds};
    };
    const QString table = QStringLiteral("admn_doc_types");
    const QString fields = QString::fromLatin1(TypeFields);
    const QString flags = QString::fromLatin1(TypeFlags);

    TTransactionGuard trans(GetDbEngine());
    bool ok = false;
    quint32 newId = 0;
    if (Id() != 0) {
        ok = ExecuteSimpleQuery(MakeUpdateSql(table, fields, flags, QStringLiteral("(DocTypeId=%1)").arg(Id()),
                                              values(Id()))) >= 0;
        // The counter can only rise: with 120 stored and 115 held here, the row keeps 120.
        // Matching no row is therefore not a failure.
        if (ok)
            ok = ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE admn_doc_types SET DocCounter=$Dc WHERE "
                                                           "DocTypeId=$ID AND DocCounter <$Dc"),
                                            QStringLiteral("$Dc,$ID"), {FDocCounter, Id()})) >= 0;
    } else {
        // The last id of the main type, locked so that two workstations adding types of
        // one main type get different ids.
        const QVariant last = GetValue(
            QStringLiteral("SELECT IFNULL(MAX(DocTypeId),0) FROM admn_doc_types WHERE MainType=%1 FOR UPDATE")
                .arg(FMainType));
        if (last.isValid()) {
            newId = last.toUInt() + 1;
            // A main type without types starts in its own hundred: main type 3 gets 301 first, and
            // the next one is 302.
            if (newId == 1)
                newId = quint32(FMainType) * 100 + 1;
            ok = ExecuteSimpleQuery(MakeInsertSql(table, fields, flags, values(newId))) >= 0;
        }
    }
    ok = ok && trans.Commit();
    if (!ok)
        return false;
    // Reached only after the commit, so a failed save keeps the old id and the modified state, and
    // a second call tries again.
    if (newId != 0)
        FBasic->SetId(newId);
    FOptions->DataToArray(FOptionsVal);
    FModified = false;
    FBasic->SetModified(false);
    return true;
}

bool TDocTypeEdit::Delete()
{
    // True only when a row was deleted; an id that is not in the table gives false.
    return ExecuteSimpleQuery(QStringLiteral("DELETE FROM admn_doc_types WHERE DocTypeId=%1").arg(Id())) > 0;
}

bool TDocTypeEdit::AddNewType(quint32 Number, const QString &NameA, const QString &NameL, const QString &DocFmt,
                              TDocEffect CustEffect, TDocEffect StoreEffect, qint16 DocNumId, qint16 DependentOn,
                              TAbstractDbEngine *Engine)
{
    TDocTypeEdit t(Engine);
    t.SetCode(QString::number(Number));
    // Number 305 belongs to main type 3. The result must fit in 8 bits.
    t.SetMainType(quint8(Number / 100));
    t.SetName(loArabic, NameA);
    t.SetName(loLatin, NameL);
    t.SetCustEffect(CustEffect);
    t.SetStoreEffect(StoreEffect);
    t.SetNumDocId(DocNumId);
    t.SetDependentOnId(DependentOn);
    t.SetDocFmt(DocFmt);
    // Takes option sets 1, 2 and 3 from the type whose numbering is shared; set 4 keeps the
    // defaults of a new type. When that type cannot be loaded, all sets keep their defaults.
    if (DocNumId > 0) {
        TDocTypeEdit num(t.GetDbEngine());
        if (num.Load(quint32(DocNumId)))
            for (int i : {3, 1, 2})
                t.OptionBits(i)->SetValue(num.OptionBits(i)->Value());
    }

    TTransactionGuard trans(t.GetDbEngine());
    if (!t.Save())
        return false;
    // Save chooses the id itself, so the row is found by that id and then moved to Number: with
    // 302 as the highest id of main type 3, adding 350 inserts 303 and renames it to 350.
    const int n = t.ExecuteSimpleQuery(
        QStringLiteral("UPDATE admn_doc_types SET IsSystem=1, DocTypeCode=%1, DocTypeId=%1 WHERE DocTypeId=%2")
            .arg(QString::number(Number), QString::number(t.Id())));
    if (n <= 0)
        return false;
    return trans.Commit();
}
