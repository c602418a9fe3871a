// What a new owner meets when something is not set up yet: every refusal says, in the
// user's language, what is missing and where to set it; nothing is left silent.

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GridDriver.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/masterdata/SingleTable.h"
#include "DemoCompany.h"
#include "fixture/NewCompany.h"
#include "safes/SafesEngine.h"
#include "safes/SafeDoc.h"
#include "foundation/db/AbstractQuery.h"
#include "trade/SalesEngine.h"
#include "safes/forms/FrmEndDay.h"
#include <QPointer>
#include <QPushButton>
#include "trade/SaleDoc.h"
#include "trade/forms/SalePOSForms.h"

namespace {

class RefusalsTest : public newco::NewCompanyTest
{
protected:
    // A first day's set-up as far as it goes: points of sale switched on, an item, the
    // opening balances ended.
    void FirstSteps()
    {
        StartProgram();
        SaveOptions({{QStringLiteral("SalesUsePOS"), QStringLiteral("1")}});
        MakeItem(QStringLiteral("1001"), QStringLiteral("قهوة"), QStringLiteral("Coffee"), QStringLiteral("6281000010011"),
                 8, 10);
        EndOpeningBalances();
    }
    // The cashiers window: the owner's cashier (a company made through the program comes
    // with one) deleted.
    void DeleteCashiers()
    {
        auto *f = dynamic_cast<TFrmSingleTable *>(ClickMenu(QStringLiteral("MnuCashiers")));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->DoDelete());
        CloseChildren();
        ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_workers WHERE WtypeId=5")), QStringLiteral("0"));
        AppBaseHelper->LogOffDone();
    }
    // The safes window: every safe of the branch deleted (a company made through the
    // program comes with its cash safe).
    void DeleteSafes()
    {
        std::vector<TSafe> safes;
        LoadSafesList(safes, 1);
        ASSERT_FALSE(safes.empty());
        for (const TSafe &s : safes)
            ASSERT_TRUE(DeleteSafe(s.Id));
        AppBaseHelper->LogOffDone();
        CacheManager().ClearAll();
    }
    // Takes what the demo user may use of one kind away, as the users window does, and
    // starts the program again so that the log-in reads it.
    void TakeAway(TUserDataType Kind)
    {
        StartProgram();
        ASSERT_TRUE(SetUserPremited(AppBaseHelper->WorkUser().UserId, Kind, {}));
        StopProgram();
        StartProgram();
    }
    static void Scan(TSale_FormBasePOS *F, const QString &Code)
    {
        const guitest::GridDriver d{F->GridItems};
        d.GoTo(F->GridManager()->FieldIndexToGridCol(2), F->GetPOSDoc()->Items()->Count() + 1);
        d.Type(Code);
        d.Key(Qt::Key_Return);
    }
    static void Press(QWidget *F, Qt::Key Key)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : F;
        QTest::keyClick(target, Key);
        Settle();
    }
    int Docs(int Type) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=%1").arg(Type)).toInt(); }
};

} // namespace

// A company made through the program gives its owner a cashier of his own: a user without
// one is told where to give him one.
TEST_F(RefusalsTest, PointOfSaleWithoutACashierSaysWhereToGiveOne)
{
    FirstSteps();
    DeleteCashiers();
    auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
    ASSERT_NE(f, nullptr);
    Scan(f, QStringLiteral("6281000010011"));
    ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    Shown.clear();
    Press(f, Qt::Key_F5);
    EXPECT_TRUE(WasShown(QStringLiteral("NoDocCashier"))) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Docs(304), 0);
    EXPECT_EQ(f->GetPOSDoc()->Items()->Count(), 1) << "the sale is kept";
}

namespace {

// The demo company after a point-of-sale sale of its cashier.
class DayEndTest : public newco::DemoCompanyTest
{
protected:
    void SellAtThePointOfSale()
    {
        StartProgram();
        auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
        ASSERT_NE(f, nullptr);
        const guitest::GridDriver d{f->GridItems};
        d.GoTo(f->GridManager()->FieldIndexToGridCol(2), 1);
        d.Type(QString::fromLatin1(DemoItems().first().Barcode));
        d.Key(Qt::Key_Return);
        ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_F5);
        Settle();
        ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=304 AND Posted=0")), QStringLiteral("1"))
            << Shown.join(QLatin1Char('|')).toStdString();
        CloseChildren();
        Shown.clear();
    }
    TSale_FrmEndDayBranch *OpenApproval()
    {
        auto *w = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QStringLiteral("MnuSalesRevewCashier")));
        EXPECT_NE(w, nullptr);
        return w;
    }
};

} // namespace

TEST_F(DayEndTest, ApprovalNextSaysWhatThePaymentSettingsLack)
{
    SellAtThePointOfSale();
    // The payment methods of the branch lose their safes (the payment safes window).
    std::vector<std::pair<int, int>> methods;
    LoadList_BranchPaySafes(AppBaseHelper->WorkUser().UserBranch, methods);
    for (auto &m : methods)
        m.second = 0;
    ASSERT_TRUE(SaveList_BranchSalePaySafes(AppBaseHelper->WorkUser().UserBranch, methods));
    TSale_FrmEndDayBranch *w = OpenApproval();
    ASSERT_NE(w, nullptr);
    Shown.clear();
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(WasShown(QStringLiteral("PaySettingsWhere"))) << Shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(DayEndTest, ApprovalRunsToItsLastStepAndApproves)
{
    SellAtThePointOfSale();
    TSale_FrmEndDayBranch *w = OpenApproval();
    ASSERT_NE(w, nullptr);
    QPointer<QWidget> alive(w);
    for (int i = 0; i < 8 && alive; ++i) {
        QTest::mouseClick(w->btnNext, Qt::LeftButton);
        Settle();
    }
    EXPECT_FALSE(alive) << "the window stays open: " << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Posted FROM docs WHERE DocTypeId=304")), QStringLiteral("2"))
        << Shown.join(QLatin1Char('|')).toStdString();
}

// The cashier's approval on a company its owner set up only as far as selling at the point
// of sale (the ledger switched on, a cash safe for every payment method, a cashier): the
// wizard runs to its last step and approves.
TEST_F(RefusalsTest, TheFirstPointOfSaleDayIsApprovedAtTheLastStep)
{
    FirstSteps();
    SaveOptions({{QStringLiteral("HasAccounts"), QStringLiteral("1")}, {QStringLiteral("LinkedWithAccount"), QStringLiteral("1")}});
    TSafe safe;
    safe.BranchId = 1;
    safe.Code = QStringLiteral("1");
    safe.Names.AL[loArabic] = QStringLiteral("الصندوق");
    safe.Names.AL[loLatin] = QStringLiteral("Cash safe");
    ASSERT_TRUE(SaveSafe(safe, true) && SetSalesSafe(1, safe.Id));
    std::vector<std::pair<int, int>> methods;
    LoadList_BranchPaySafes(1, methods);
    for (auto &m : methods)
        m.second = safe.Id;
    ASSERT_TRUE(SaveList_BranchSalePaySafes(1, methods));
    {
        TAbstractTable t;
        ASSERT_TRUE(SalesEngine::OpenTable_SalesMenByType(&t, 5, 1) && t.Append());
        const QVariant values[] = {QVariant(), QStringLiteral("51"), QStringLiteral("كاشير"), QStringLiteral("Cashier"),
                                   1, 1, 1, 0, 0, 0, 0, 5, 0, 0};
        for (int i = 1; i < 14; ++i)
            t.SetFieldValue(i, values[i]);
        ASSERT_TRUE(t.Update());
    }
    StopProgram();
    StartProgram();
    auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
    ASSERT_NE(f, nullptr);
    Scan(f, QStringLiteral("6281000010011"));
    Press(f, Qt::Key_F5);
    ASSERT_EQ(Docs(304), 1) << Shown.join(QLatin1Char('|')).toStdString();
    CloseChildren();
    Shown.clear();
    auto *w = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QStringLiteral("MnuSalesRevewCashier")));
    ASSERT_NE(w, nullptr);
    QPointer<QWidget> alive(w);
    for (int i = 0; i < 8 && alive; ++i) {
        QTest::mouseClick(w->btnNext, Qt::LeftButton);
        Settle();
    }
    EXPECT_FALSE(alive) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Posted FROM docs WHERE DocTypeId=304")), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=%1").arg(dtSafeReceipt)),
              QStringLiteral("1"))
        << "the day's receipt voucher";
}

TEST_F(RefusalsTest, ReceiptVoucherWithoutASafeSaysWhereToAddOne)
{
    FirstSteps();
    DeleteSafes();
    Shown.clear();
    EXPECT_EQ(ClickMenu(QStringLiteral("MnuMoneyInSimple")), nullptr);
    EXPECT_TRUE(WasShown(QStringLiteral("NoUserSafe"))) << Shown.join(QLatin1Char('|')).toStdString();
}
