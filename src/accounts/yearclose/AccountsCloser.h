#pragma once

// The ledger's step of the year close: the chart, the cost centres and the entries dated
// after the end go to the new database; the accounts and cost centres open with their
// balances at the end date, the closing account takes the year's result, the goods
// accounts the stock value, and the new period's opening entry (entry number 1, type 1) is
// written from the balances.

#include <QString>

#include "documents/yearclose/YearCloser.h"

class TMYCloserAccounts : public TCloserModule
{
public:
    using TCloserModule::TCloserModule;
    int CalcDocCount() override { return 1; }
    void FillTablesFullCopy() override;
    void FillTablesTransCopy() override;
    bool CloseJobExecute() override;
    bool CloseJobFinalize() override;
    bool CloseJobPrepare() override;
    // The accounts' opening stage still open with balances typed in it: they count in the
    // closed period's final accounts, but only an opening entry carries them into the new
    // period, and none is made before the stage ends. Said with what to do.
    QStringList DocumentsToSettle() override;
    QString ModuleName() const override { return QStringLiteral("Accounts"); }
    int ModuleNumber() const override { return CloserModules::Accounts; }

    // The opening balances of the accounts, the year's result and the goods accounts.
    bool MakePrev_Acc();
    // The closed period's setting "StockLinkAcc" is "1": the goods are valued from the stores.
    bool StockLinked();
    // The statement that puts the goods' value at the end date into @Stock.
    QString StockValueSql();
    // The opening balances of the cost centres.
    bool MakePrev_Cc();
};

// Registers the step with the year closer (called by registerAccounts).
void RegisterAccountsCloser();
