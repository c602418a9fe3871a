/*
 * Loads, edits and saves VAT categories, singly or as a list. The list's query supplies the
 * columns that each category reads by position, and the setters mark a category modified only when
 * a value really changes. Saving the list picks out the marked categories and writes them in one
 * transaction, each through its own update statement. When that fails, the marks are put back, so
 * the edits remain pending.
 */
#include "trade/VatData.h"

#include <QList>
#include <QVariant>

#include "documents/SalesCacheLists.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"

// ---------------------------------------------------------------- a category

void TVatData::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBiRecord::LoadFromRecordSet(Rs);
    // 15.019 is shown and kept as 15.01, as everywhere the categories are read.
    FPercent = TCacheVAT::CutPercent(Money::fromString(CellText(Rs, 4).trimmed()));
    FUsedInSales = CellText(Rs, 5).trimmed().toLongLong() != 0;
    FUsedInPurchases = CellText(Rs, 6).trimmed().toLongLong() != 0;
    FReasonCode = CellText(Rs, 7);
    FReasonText = CellText(Rs, 8);
}

void TVatData::CopyFields(const TAbstractBiNames *Src)
{
    TBiRecordEdit::CopyFields(Src);
    // A source of another type passes on only what the base class copies.
    if (auto *v = dynamic_cast<const TVatData *>(Src)) {
        FUsedInPurchases = v->FUsedInPurchases;
        FUsedInSales = v->FUsedInSales;
        FPercent = v->FPercent;
    }
}

QString TVatData::UpdateSql() const
{
    // Columns, flags and values go in step: a new column needs an entry at the same position in
    // all three lists.
    return MakeUpdateSql(QStringLiteral("glob_vat_slices"),
                         QStringLiteral("VatSlicCode, VatSlicPercent, UsedInSales, UsedInPurchases, ReasonCode, ReasonText"),
                         QStringLiteral("1,0,0,0,1,1"), QStringLiteral("VatSlicId=%1").arg(GetId()),
                         {GetCode(), FPercent, FUsedInSales ? 1 : 0, FUsedInPurchases ? 1 : 0, FReasonCode,
                          FReasonText});
}

bool TVatData::DoSave()
{
    // A reason longer than its column would be cut by the server without a word.
    if (GetCode().size() > CodeLen || FReasonCode.size() > ReasonCodeLen || FReasonText.size() > ReasonTextLen
        || GetId() == 0)
        return false;
    TDbObject db(nullptr);
    // Only a negative result is a failure; an update that changes no row gives 0 and counts as
    // saved.
    return db.GetDbEngine() && db.ExecuteSimpleQuery(UpdateSql()) >= 0;
}

QStringList TVatData::CodesForPercent(Money Percent)
{
    // A percent of 15 allows only S, while 0 leaves a choice of three codes, with Z first.
    if (Percent > Money())
        return {QStringLiteral("S")};
    return {QStringLiteral("Z"), QStringLiteral("E"), QStringLiteral("O")};
}

void TVatData::SetPercent(Money Value)
{
    if (Value == FPercent)
        return;
    FPercent = Value;
    SetModified(true);
}

void TVatData::SetUsedInSales(bool Value)
{
    if (Value == FUsedInSales)
        return;
    FUsedInSales = Value;
    SetModified(true);
}

void TVatData::SetUsedInPurchases(bool Value)
{
    if (Value == FUsedInPurchases)
        return;
    FUsedInPurchases = Value;
    SetModified(true);
}

void TVatData::SetReasonCode(const QString &Value)
{
    if (Value == FReasonCode)
        return;
    FReasonCode = Value;
    SetModified(true);
}

void TVatData::SetReasonText(const QString &Value)
{
    if (Value == FReasonText)
        return;
    FReasonText = Value;
    SetModified(true);
}

// ---------------------------------------------------------------- the list

int TVatDataList::Load(bool LoadAll)
{
    // Set before the base load, because CreateLoadRecSet picks its condition by it. A list that
    // already holds rows is returned without another read.
    FLoadAll = LoadAll;
    if (Count() > 0)
        return Count();
    FSelected = nullptr;
    return TEditableRecordList::Load();
}

std::unique_ptr<TAbstractRecordSet> TVatDataList::CreateLoadRecSet()
{
    TDbObject db(nullptr);
    if (!db.GetDbEngine())
        return nullptr;
    // Loading all leaves out only the mixed row 2, which is a choice of a document, no rate.
    const QString cond = FLoadAll ? QStringLiteral("VatSlicId<>2") : QStringLiteral("IsUsed=1");
    // The column order is a contract with LoadFromRecordSet, which reads the percent at index 4
    // and the reason text at 8; add new columns at the end.
    return db.CreateRecordSet(
        QStringLiteral("SELECT VatSlicId, VatSlicCode, VatSlicNameA, VatSlicNameL, VatSlicPercent, UsedInSales, "
                       "UsedInPurchases, ReasonCode, ReasonText FROM glob_vat_slices  WHERE $Cond ORDER BY VatSlicPercent")
            .replace(QStringLiteral("$Cond"), cond));
}

bool TVatDataList::DoSave()
{
    if (!GetModified())
        return true;
    // Collected before anything is saved, so that the failure branch still knows which records had
    // edits, whatever saving does to their marks.
    QList<TVatData *> changed;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GetModified())
            changed << Items(i);
    TDbObject db(nullptr);
    bool ok = db.GetDbEngine() != nullptr;
    if (ok) {
        TTransactionGuard trans(db.GetDbEngine());
        for (TVatData *v : std::as_const(changed))
            if (!(ok = v->Save()))
                break;
        // The first refused record ends the loop and undoes the earlier ones: if the second of
        // three fails, the first is rolled back too and all three are marked modified again.
        ok = ok ? trans.Commit() : (trans.RollBack(), false);
    }
    if (!ok)
        for (TVatData *v : std::as_const(changed))
            v->SetModified(true);
    return ok;
}
