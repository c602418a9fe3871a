#pragma once

// The safes' step of the year close: the safes' and banks' tables go to the new database,
// with the vouchers the new year keeps and the cheques and card payments they use; every
// safe or bank account opens the new year with one voucher per payment kind and currency
// holding its balance at the end date.

#include <QString>

#include "documents/yearclose/YearCloser.h"

class TMYCloserSafes : public TCloserModule
{
public:
    using TCloserModule::TCloserModule;
    int CalcDocCount() override;
    void FillTablesFullCopy() override;
    void FillTablesTransCopy() override;
    bool CloseJobExecute() override;
    bool CloseJobFinalize() override;
    bool CloseJobPrepare() override;
    QString ModuleName() const override { return QStringLiteral("Safes/Banks"); }
    int ModuleNumber() const override { return CloserModules::Safes; }

    // Safes and bank accounts whose own balance (their vouchers) differs from their ledger
    // account's at the end date, each named with both figures; safes that share one account
    // are named together and open at their vouchers whatever is decided.
    QStringList BalancesToDecide() override;
    void SetOpenAtLedger(bool Value) override { FOpenAtLedger = Value; }
    // The safes that the unposted vouchers of the period move, with what they move: Ignore
    // keeps that in the safes' own balances but never in their ledger accounts.
    QStringList WhatIgnoreDoes() override;

    // The balances at the end date into the temporary table saf_temp.
    bool MakePrev_Safes();
    // With the safes posting to the ledger: each safe and bank account opens at its ledger
    // account's balance at the end date (work table saf_acc of the new database). Only when
    // the owner chose so before the close.
    bool OpenAtLedgerBalances();
    // The new database's expense clients open at their balances at the end date.
    bool OpenClientsAtClosingBalances();

private:
    // The company's safes post to the ledger (the closed period's "LinkedWithAccount").
    bool LinkedWithLedger();
    bool FOpenAtLedger = false;
};

// Registers the step with the year closer (called by registerSafes).
void RegisterSafesCloser();
