// What a salesman or cashier received on the fixture company: the row number, the cash,
// network and other payments of each document and their totals; returns red; a user limited
// to certain salesmen chooses among those only; nothing without a branch and a worker; the
// menu entries, Arabic typed into the filters and a stopped server.

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "controls/ComboValues.h"
#include "SalesmenWinTest.h"
#include "reports/salesmen/FrmRepManSalesCash.h"

namespace {

using namespace companyfx;

class ManSalesCashReportTest : public SalesmenWinTest
{
protected:
    void TearDown() override
    {
        ServerBack();
        Env->Helper()->WorkUser().UserBranch = Branch1;
        SalesmenWinTest::TearDown();
    }
    template <class T>
    T *Show(int Branch, int Man)
    {
        if (Branch != int(Branch1))
            Env->Helper()->WorkUser().UserBranch = 0;
        auto *f = Open<T>();
        SetComboValue(f->CmbBranches, Branch);
        f->CmbBranchesClick();
        SetComboValue(f->CmbMen, Man);
        SetPeriod(f, 0, 0);
        f->BtnDisplayReport->click();
        return f;
    }
};

// Salesman 22: S2 on credit (nothing received), S3 paid 210 in cash.
TEST_F(ManSalesCashReportTest, WhatASalesmanReceived)
{
    auto *f = Show<TSale_FrmRepManSalesCash>(Branch3, Salesman3);
    ASSERT_EQ(Rows(f), 2);
    const QStringList rows = GridRows(f, 8);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("1|"))) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|0.00|0.00|0.00|0.00"))) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("2|"))) << qPrintable(rows[1]);
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|210.00|0.00|0.00|210.00"))) << qPrintable(rows[1]);
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"210.00", "0.00", "0.00", "210.00"}));
    EXPECT_FALSE(f->IsColHaveTotal(8));
    EXPECT_TRUE(f->RepReadTextField(10).endsWith(f->CmbMen->currentText()));

    // Nothing without a worker.
    f->CmbMen->setCurrentIndex(-1);
    SetPeriod(f, SaleDay2, SaleDay2);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 2);
}

// The cashier's variant lists cashiers: cashier 20 received nothing for S4 and R1 (credit)
// and the day's three invoices 30 + 20 + 50 in cash and card; a row is red only when its
// cash is below 0, so the credit return R1 (nothing paid back) is not.
TEST_F(ManSalesCashReportTest, TheCashiersVariantAndALimitedUser)
{
    auto *f = Show<TSale_FrmRepCashierSalesCash>(Branch1, Cashier);
    EXPECT_EQ(GetComboValue(f->CmbMen), qint64(Cashier));
    ASSERT_EQ(Rows(f), 5);
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"60.00", "40.00", "0.00", "100.00"}));
    for (int r = 0; r < 5; ++r)
        EXPECT_FALSE(f->IsNegativeRow(r)) << r;

    // A user limited to salesman 21 chooses among those only, whatever the branch lists.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) "
                                                        "VALUES (%1, %2, %3)")
                                             .arg(QString::number(User), QString::number(int(udtSalesmen)),
                                                  QString::number(int(Salesman1)))),
              0);
    Env->Helper()->LogOffDone();
    auto *g = Open<TSale_FrmRepManSalesCash>();
    EXPECT_EQ(g->CmbMen->count(), 1);
    EXPECT_EQ(GetComboValue(g->CmbMen), qint64(Salesman1));
    EXPECT_EQ(g->FUserMenList.size(), 1);
}

TEST_F(ManSalesCashReportTest, MenuArabicAndAStoppedServer)
{
    ExpectMenuEntriesOpen({QStringLiteral("TSale_FrmRepManSalesCash"), QStringLiteral("TSale_FrmRepCashierSalesCash")});
    UseLanguage(loArabic);
    auto *f = Show<TSale_FrmRepManSalesCash>(Branch3, Salesman3);
    for (QComboBox *c : {f->CmbBranches, f->CmbMen}) {
        c->setFocus();
        guitest::typeText(c, QStringLiteral("فرع' \\%"));
    }
    SetComboValue(f->CmbMen, Salesman3);
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    ServerBack();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 2);
    UseLanguage(loLatin);
}

} // namespace
