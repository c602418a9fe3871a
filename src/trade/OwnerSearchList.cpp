/*
 * Finds parties by a piece of their name and offers them in a combo box. The search list builds
 * the SQL from its filters and reads each row into a result object, by column number. The combo
 * search keeps its own copy of the filters and pushes it to the list in OnCreateList, so a filter
 * changed there has no effect until that runs again.
 */
#include "trade/OwnerSearchList.h"

#include "documents/DocHelper.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "trade/Customer.h"
#include "trade/TradeSql.h"

void TOwnerSearchResult::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBaseSearchResult::LoadFromRecordSet(Rs);
    // The numbers follow the select list in GetSql, where CustPhone is column 4 and PersonalCode
    // column 11. Moving a column there means changing it here too.
    FCustPhone = CellText(Rs, 4);
    FCustTypeId = int(TradeCellInt(Rs, 5));
    FRegionId = int(TradeCellInt(Rs, 6));
    FSalesmanId = int(TradeCellInt(Rs, 7));
    FPriceListId = int(TradeCellInt(Rs, 8));
    FBranchId = int(TradeCellInt(Rs, 9));
    FIdentityNo = CellText(Rs, 10);
    FPersonalCode = int(TradeCellInt(Rs, 11));
}

void TOwnerSearchResult::CopyFields(const TAbstractBiNames *Src)
{
    TBaseSearchResult::CopyFields(Src);
    // A source of another type passes on just the base fields, and the party fields here keep
    // their values.
    if (auto *s = dynamic_cast<const TOwnerSearchResult *>(Src)) {
        FCustPhone = s->FCustPhone;
        FCustTypeId = s->FCustTypeId;
        FMainTypeId = s->FMainTypeId;
        FRegionId = s->FRegionId;
        FSalesmanId = s->FSalesmanId;
        FPriceListId = s->FPriceListId;
        FBranchId = s->FBranchId;
        FPersonalCode = s->FPersonalCode;
        FIdentityNo = s->FIdentityNo;
        FTaxFile = s->FTaxFile;
        FIsCustomer = s->FIsCustomer;
    }
}

QString TBaseOwnerSearchList::GetSql(const QString &SearchValue)
{
    // The neutral first condition lets every later one begin with AND and keeps the WHERE valid
    // with no filter set. Customers of branch 3 give (1=1) AND (IsCustomer=1) AND ((BranchId=0) OR
    // (BranchId=3)) when branches do not share customers.
    QString cond = QStringLiteral("(1=1)");
    if (GetIsCustomer())
        cond += QStringLiteral(" AND (IsCustomer=1)");
    if (GetIsSupplier())
        cond += QStringLiteral(" AND (IsSupplier=1)");
    // A branch sees its own parties and those of every branch (0).
    if (!UseFreeBranchCustomer() && !GetIsSupplier() && FBranchId > 0)
        cond += QStringLiteral(" AND ((BranchId=0) OR (BranchId=%1)) ").arg(FBranchId);
    // Type and main type 0 mean no limit, so they add no condition.
    if (FCustTypeId > 0)
        cond += QStringLiteral(" AND (CustTypeId = %1) ").arg(FCustTypeId);
    if (FCustMainTypeId > 0)
        cond += QStringLiteral(" AND (CustMainType = %1) ").arg(FCustMainTypeId);
    // A party named in the other language only is found, and ordered, by that name.
    return SFormat(QStringLiteral("SELECT CustId, CustCode, CustNameA, CustNameL, CustPhone, CustTypeId, RgnId, "
                                  "SalesmanId, PListId, BranchId, IdentityNo, PersonalCode FROM sal_customers WHERE "
                                  "$Cond AND ((CustName$LangChar LIKE '%$Search%') OR ((TRIM(CustName$LangChar)='') AND "
                                  "(CustName$Other LIKE '%$Search%'))) ORDER BY IF(TRIM(CustName$LangChar)='', "
                                  "CustName$Other, CustName$LangChar) "),
                   QStringLiteral("$Cond,$LangChar,$Other,$Search"),
                   {SqlRaw(cond), SqlRaw(QString(LangChar())), SqlRaw(QString(QLatin1Char(LangChars[LangInvers[Lang()]]))),
                    EscapeSqlText(SearchValue)});
}

std::unique_ptr<TAbstractRecordSet> TBaseOwnerSearchList::CreateRecSet(const QString &Sql)
{
    // The result is null while there is no document helper.
    return FDocHelper ? FDocHelper->CreateRecordSet(Sql) : nullptr;
}

TBaseOwnerComboSearchList::TBaseOwnerComboSearchList(quint32 BranchId, int MainTypeId, int CustTypeId)
    : TComboBoxSearch_List(std::make_unique<TBaseOwnerSearchList>()), FCustMainTypeId(MainTypeId),
      FCustTypeId(CustTypeId), FBranchId(BranchId)
{
    // The cast is unchecked. It holds because the constructor itself hands a TBaseOwnerSearchList
    // to the base class; another list type there would break it.
    FList = static_cast<TBaseOwnerSearchList *>(FSrchList);
}

void TBaseOwnerComboSearchList::InitializeParams()
{
    FIsCustomer = false;
    FIsSupplier = false;
    OnCreateList();
}

void TBaseOwnerComboSearchList::OnCreateList()
{
    if (!FList)
        return;
    FList->SetIsCustomer(FIsCustomer);
    FList->SetIsSupplier(FIsSupplier);
    FList->SetBranchId(FBranchId);
    FList->SetCustTypeId(FCustTypeId);
    FList->SetCustMainTypeId(FCustMainTypeId);
}

QString TBaseOwnerComboSearchList::GetColText(TBiRecord *Item, int Index, int ACol)
{
    Q_UNUSED(Index);
    if (!Item)
        return QString();
    switch (ACol) {
    case 0: return Item->GetCode();
    case 1: return Item->GetAL(FLang);
    case 2: {
        // The phone belongs to party results alone, so a record of another type shows an empty
        // cell.
        auto *r = dynamic_cast<TOwnerSearchResult *>(Item);
        return r ? r->Phone() : QString();
    }
    default: return QString();
    }
}

void TCustomerComboSearch::InitializeParams()
{
    TBaseOwnerComboSearchList::InitializeParams();
    FIsCustomer = true;
    // The base call has already pushed both flags to the list as false, so the list must be filled
    // again once the customer flag is set.
    OnCreateList();
}
