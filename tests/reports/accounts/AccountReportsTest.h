#pragma once

// The ledger's report windows on the fixture company: the windows registered and named as
// the program does it, an administrator's rights, an account chosen in a window's tree as
// a user does, and a server that can be stopped and brought back.

#include <QCoreApplication>
#include <QString>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "accounts/RegisterAccounts.h"
#include "accounts/forms/AccPanelTree.h"
#include "appcore/AppBaseHelper.h"
#include "fixture/CompanyWinTest.h"
#include "foundation/Money.h"
#include "reports/ReportAreas.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

namespace accrep {

class AccountReportsTest : public companyfx::CompanyWinTest
{
protected:
    void SetUp() override
    {
        CompanyWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // The ledger's lists belong to the case's application.
        registerAccounts();
        registerAccountReports();
        // The windows' rows and texts of a new database.
        ASSERT_TRUE(testdb::RunSqlFile(*Engine, QStringLiteral("sql/seed/12_reports_accounts.sql")));
        Env->Helper()->WorkUser().RuleId = 1;
        Env->Helper()->WorkUser().Premission = 31;
        Env->Helper()->LoadDbStrings();
    }
    void TearDown() override
    {
        ServerBack();
        CompanyWinTest::TearDown();
    }
    // Picks the account of Code in the window's tree, as a click on its node does.
    static bool Pick(TAccPanelTree *Tree, const QString &Code)
    {
        return Tree && Tree->FindAccount(Code);
    }
    static QString M(double V) { return MoneyFmt(Money::fromString(QString::number(V, 'f', 4))); }
};

} // namespace accrep
