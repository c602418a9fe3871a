#pragma once

// The sales and purchases steps of the year close: the sales masters and the documents the
// new year keeps go to the new database, each customer's (or supplier's) balance at the end
// date becomes its opening balance there, and each branch gets one opening-balance document
// of those balances.

#include <QString>

#include "documents/yearclose/YearCloser.h"
#include "trade/SalePurchStartDoc.h"

// The opening-balance document the close writes (made without a module).
class TSalePurchStartDocX : public TSalePurchStartDoc
{
public:
    using TSalePurchStartDoc::TSalePurchStartDoc;
    QString ClassName() const override { return QStringLiteral("TSalePurchStartDocX"); }
};

class TMYCloserSales : public TCloserModule
{
public:
    using TCloserModule::TCloserModule;
    int CalcDocCount() override;
    void FillTablesFullCopy() override;
    void FillTablesTransCopy() override;
    bool CloseJobExecute() override;
    bool CloseJobFinalize() override;
    bool CloseJobPrepare() override;
    QString ModuleName() const override { return QStringLiteral("Sales"); }
    int ModuleNumber() const override { return CloserModules::Sales; }
    // 3 sales (customers), 4 purchases (suppliers).
    virtual int OwnerKind() const { return CloserModules::Sales; }

    // The parties' balances at the end date into the temporary table custValues: of one
    // branch, or (BranchId < 0) of all, which then become the new database's opening
    // balances of this step's parties.
    bool MakePrev_Cust_Branch(int BranchId);
    bool MakePrev_Cust() { return MakePrev_Cust_Branch(-1); }
    // One opening-balance document per branch with balances; inside the caller's transaction.
    bool End_StartUp(int EndDate);

protected:
    // 1 customers, 2 suppliers.
    int CustMainType() const { return OwnerKind() == CloserModules::Sales ? 1 : 2; }
};

class TMYCloserPurchase : public TMYCloserSales
{
public:
    using TMYCloserSales::TMYCloserSales;
    void FillTablesFullCopy() override {}
    void FillTablesTransCopy() override {}
    QString ModuleName() const override { return QStringLiteral("Purchases"); }
    int ModuleNumber() const override { return CloserModules::Purchases; }
    int OwnerKind() const override { return CloserModules::Purchases; }
};

// Registers both steps with the year closer (called by registerTrade).
void RegisterSalesClosers();
