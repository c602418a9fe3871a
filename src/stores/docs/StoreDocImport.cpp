#include "stores/docs/StoreDocImport.h"

#include "documents/Module.h"
#include "foundation/Money.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"

namespace StoreHooks {
TItemsImportDlgFunc DoItemsImportDlg2;
TItemsImportDlgFunc DoPharmaImportDlg;
std::function<void(const QStringList &Errors)> ShowImportErrors;
} // namespace StoreHooks

TStoreItemsDetImport::TStoreItemsDetImport() : TStoreItemsDetImport(StoreHooks::DoItemsImportDlg2) {}

TStoreItemsDetImport::TStoreItemsDetImport(TItemsImportDlgFunc Window) : FSHowItemsImpor(std::move(Window)) {}

bool TStoreItemsDetImport::Execute()
{
    FNeedMoreProcessing = false;
    FLine = 0;
    FErrorList.clear();
    if (!FSHowItemsImpor) {
        FErrorList << QStringLiteral("Error initializing dialog");
        return false;
    }
    return DoExecute();
}

bool TStoreItemsDetImport::DoExecute()
{
    // The window takes no prices of its own: the rows carry them. Unknown codes are listed
    // with the other errors once the file is read, not one box each.
    const bool quiet = FItems && FItems->FQuietNotFound;
    if (FItems)
        FItems->FQuietNotFound = true;
    int answer = 0;
    try {
        answer = FSHowItemsImpor(false, [this](TImportFieldsData &Row, bool &Continue) { Callback(Row, Continue); });
    } catch (...) {
        if (FItems)
            FItems->FQuietNotFound = quiet;
        throw;
    }
    if (FItems)
        FItems->FQuietNotFound = quiet;
    FNeedMoreProcessing = answer == 1;
    return FErrorList.isEmpty();
}

void TStoreItemsDetImport::LogError(int Kind, const QString &Code, double Qty)
{
    const QString line = QStringLiteral("%1").arg(uint(FLine), 4, 10, QLatin1Char('0'));
    switch (Kind) {
    case 0:
        FErrorList << QStringLiteral("Hint at line %1 : Found repeated item and merge it : %2 ").arg(line, Code);
        break;
    case 1:
        FErrorList << QStringLiteral("Error at line %1 : Can not find item : %2 ").arg(line, Code);
        break;
    case 2:
        FErrorList << QStringLiteral("Error at line %1 : Invalid quantity for item : %2 - (%3)")
                          .arg(line, Code, QString::number(Qty, 'f', 2));
        break;
    case 3:
        // In the user's language: the count's rows of a medicine are refused for it alone.
        FErrorList << TMyErrorList::GetMsgById(QStringLiteral("ImportLineNoBatch")).arg(line, Code);
        break;
    case 4:
        FErrorList << TMyErrorList::GetMsgById(QStringLiteral("ImportLineNoExpiry")).arg(line, Code);
        break;
    default:
        FErrorList << QString();
        break;
    }
}

bool TStoreItemsDetImport::LineKeeps(const TStoreDetItem *Line, const QString &Batch, int Expire)
{
    if (Expire > 0 && !Line->IsExpire())
        return false;
    if (Batch.isEmpty())
        return true;
    // A batch is kept where the document shows batches, by an item that keeps its stock by
    // expiry date or by batch (a medicine of the pharmacy moves by batch).
    return Line->IsBatch() && (Line->IsExpire() || Line->IsMedicine() || Line->ItemType() == itBatchNo);
}

bool TStoreItemsDetImport::RefuseUnkept(TStoreDetItem *Line, bool Added, const QString &Code, const QString &Batch,
                                        int Expire, bool &Continue)
{
    if (LineKeeps(Line, Batch, Expire))
        return false;
    // Taken without them, the line would hold stock that no batch or expiry date accounts
    // for, and nobody would know: the row stays out, named, until its item keeps them.
    if (Added)
        FItems->Remove(Line);
    LogError(4, Code);
    Continue = false;
    return true;
}

bool TStoreItemsDetImport::RefuseUnreadExpiry(const TImportFieldsData &Row, TStoreDetItem *Line, bool Added,
                                              bool &Continue)
{
    if (Row.Expire != 0 || Row.ExpireText.trimmed().isEmpty())
        return false;
    // A cell that is no date ("-", "N/A") says nothing on a line that keeps no expiry date and
    // names no batch: it is read as no date, as an empty cell is. Where the line keeps its
    // expiry date, or the row names a batch, the row would be taken without the date its file
    // meant to give: it stays out, named.
    if (Line && !Line->IsExpire() && Row.BatchNo.trimmed().isEmpty())
        return false;
    if (Added && Line)
        FItems->Remove(Line);
    const QString line = QStringLiteral("%1").arg(uint(FLine), 4, 10, QLatin1Char('0'));
    FErrorList << TMyErrorList::GetMsgById(QStringLiteral("ImportLineBadExpiry"))
                      .arg(line, Row.Code, Row.ExpireText.trimmed());
    Continue = false;
    return true;
}

void TStoreItemsDetImport::Callback(TImportFieldsData &Row, bool &Continue)
{
    ++FLine;
    Continue = true;
    TStoreDetItem *line = FItems ? FItems->Add(Row.Code) : nullptr;
    if (!line) {
        LogError(1, Row.Code);
        return;
    }
    if (RefuseUnreadExpiry(Row, line, true, Continue))
        return;
    const QString batch = Row.BatchNo.trimmed();
    if (RefuseUnkept(line, true, Row.Code, batch, Row.Expire, Continue))
        return;
    if (!batch.isEmpty())
        line->SetBatchNo(batch);
    if (Row.Expire > 0 && line->IsExpire())
        line->SetExpireDate(Row.Expire);
    // A file names no pack: a medicine's line stands for none ("0", as a medicine line
    // without a pack's number starts), or it could never be saved.
    if (line->IsMedicine() && line->MedicineSN().isEmpty())
        line->SetMedicineSN(QStringLiteral("0"));
    TStoreDoc *doc = FItems->StoreDoc();
    const TDocEffect effect = doc ? doc->StoreEffect() : deNone;
    const Money qty = Money::fromDouble(double(Row.Qty));
    if (effect == deDecrease) {
        // A quantity beyond the stock leaves the line without one.
        Money all;
        if (!line->ValidateQty(all, qty)) {
            LogError(2, Row.Code, double(Row.Qty));
            return;
        }
    }
    line->SetUnitQty(qty);
    if (effect == deIncrease && Row.Price > 0)
        line->SetUnitPrice(Row.Price);
}

TStoreDrugsDetImport::TStoreDrugsDetImport() : TStoreItemsDetImport(StoreHooks::DoPharmaImportDlg) {}

void TStoreDrugsDetImport::Callback(TImportFieldsData &Row, bool &Continue)
{
    ++FLine;
    Continue = true;
    auto *drug = dynamic_cast<TImportDrugFieldsData *>(&Row);
    // A plain row names the pack by its code.
    const QString gtin = drug ? drug->GTIN() : Row.Code;
    TStoreDetItem *line = FItems ? FItems->Add(gtin) : nullptr;
    if (!line) {
        LogError(1, gtin);
        return;
    }
    line->SetUnitQty(Money::fromRaw(Money::Scale));
    if (drug && !drug->Sr().isEmpty())
        line->FMedicineSN = drug->Sr();
    if (drug && !drug->Pn().isEmpty())
        line->SetBatchNo(drug->Pn());
    if (line->IsExpire() && Row.Expire > 0)
        line->SetExpireDate(Row.Expire);
}
