// What a save changes, every open window shows at once: a new salesman and a new safe in the
// users window's lists (open or opened later), a customer's and a salesman's terms in an
// open sales invoice. Nothing waits for a restart.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "../controls/GridDriver.h"
#include "DemoCompany.h"
#include "accounts/AccConsts.h"
#include "admin/users/UserForms.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "fixture/NewCompany.h"
#include "foundation/BiRecords.h"
#include "foundation/dates/DateUtils.h"
#include "safes/SafesEngine.h"
#include "trade/SaleDoc.h"
#include "trade/forms/CustForms.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SalesForceForms.h"

namespace {

class ListsFollowSavesTest : public newco::DemoCompanyTest
{
protected:
    // The users window the menu opens (a window of its own or in the work area).
    TAdmin_FrmSimpleUsers *OpenUsers()
    {
        ClickMenu(QStringLiteral("MnuUsers"));
        return VisibleWindow<TAdmin_FrmSimpleUsers>();
    }
    TAdmin_FrmUserListPrem *Sheet(TAdmin_FrmSimpleUsers *F, TUserDataType Kind)
    {
        for (int i = 0; i < F->SheetCount(); ++i)
            if (auto *s = qobject_cast<TAdmin_FrmUserListPrem *>(F->Sheet(i)); s && s->DataType == Kind)
                return s;
        return nullptr;
    }
    static QStringList Names(TAdmin_FrmUserListPrem *S)
    {
        QStringList l;
        for (int i = 0; S && i < S->MyList->count(); ++i)
            l << S->MyList->item(i)->text();
        return l;
    }
    // Types into an edit of a master window as a person does (the old text replaced).
    static void Type(QLineEdit *E, const QString &Text)
    {
        E->setFocus();
        QTest::keyClick(E, Qt::Key_A, Qt::ControlModifier);
        guitest::typeText(E, Text);
    }
};

} // namespace

TEST_F(ListsFollowSavesTest, ANewSalesmanAndANewSafeShowInTheUsersWindow)
{
    StartProgram();
    TAdmin_FrmSimpleUsers *users = OpenUsers();
    ASSERT_NE(users, nullptr);
    ASSERT_FALSE(Names(Sheet(users, udtSalesmen)).isEmpty());

    // A salesman made in the salesmen window.
    auto *men = dynamic_cast<TSale_FrmSalesMen *>(ClickMenu(QStringLiteral("MnuSalesMen")));
    ASSERT_NE(men, nullptr);
    QTest::mouseClick(men->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
    Type(men->EdtCode, QStringLiteral("12"));
    Type(men->EdtNameA, QStringLiteral("سالم المندوب"));
    Type(men->EdtNameL, QStringLiteral("Salem (salesman)"));
    QTest::mouseClick(men->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    Settle();
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_workers WHERE WorkerNameA='سالم المندوب'")),
              QStringLiteral("1"))
        << Shown.join(QLatin1Char('|')).toStdString();
    // A safe, saved as the safes window saves it.
    TSafe safe;
    safe.BranchId = 1;
    safe.Code = QStringLiteral("7");
    safe.Names.AL[loArabic] = QStringLiteral("خزينة المعرض");
    safe.Names.AL[loLatin] = QStringLiteral("Showroom safe");
    ASSERT_TRUE(SaveSafe(safe, false));
    Settle();

    // The open users window lists both.
    EXPECT_TRUE(Names(Sheet(users, udtSalesmen)).contains(QStringLiteral("سالم المندوب")))
        << Names(Sheet(users, udtSalesmen)).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Names(Sheet(users, udtSafes)).contains(QStringLiteral("خزينة المعرض")))
        << Names(Sheet(users, udtSafes)).join(QLatin1Char('|')).toStdString();
    // And so does one opened now.
    users->close();
    CloseChildren();
    users = OpenUsers();
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(Names(Sheet(users, udtSalesmen)).contains(QStringLiteral("سالم المندوب")));
    EXPECT_TRUE(Names(Sheet(users, udtSafes)).contains(QStringLiteral("خزينة المعرض")));
}

namespace {

// An open credit invoice and the customers and salesmen windows beside it.
class TermsFollowSavesTest : public ListsFollowSavesTest
{
protected:
    TSale_FrmSalesInv *Invoice(const QString &Code, int Days)
    {
        auto *f = dynamic_cast<TSale_FrmSalesInv *>(ClickMenu(QStringLiteral("MnuSalesInv")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        Type(f->EdtOwnerCode, Code);
        QTest::keyClick(f->EdtOwnerCode, Qt::Key_Return);
        const guitest::GridDriver d{f->GridItems};
        d.GoTo(f->GridManager()->FieldIndexToGridCol(2), 1);
        d.Type(QString::fromLatin1(DemoItems().first().Code));
        d.Key(Qt::Key_Return);
        d.Type(QStringLiteral("1"));
        d.Key(Qt::Key_Return);
        f->EdtPayDate->setFocus();
        f->EdtPayDate->SetMyDate(TodayDayNumber() + Days);
        f->GridItems->setFocus();
        Settle();
        return f;
    }
    int Invoices() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=301")).toInt(); }
    bool Save(TSale_FrmSalesInv *F)
    {
        const int before = Invoices();
        F->setFocus();
        QTest::keyClick(F, Qt::Key_S, Qt::ControlModifier);
        Settle();
        return Invoices() > before;
    }
    // The customers window on a new customer, saved (it stays on the customer).
    TSale_FrmCusts *Customer(const QString &Code, int Days, const QString &Salesman = QString())
    {
        auto *f = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        QTest::mouseClick(f->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
        Type(f->EdtCode, Code);
        Type(f->EdtNameA, QStringLiteral("عميل ") + Code);
        Type(f->EdtNameL, QStringLiteral("Customer ") + Code);
        Type(f->findChild<QLineEdit *>(QStringLiteral("EdtAllowanceDays")), QString::number(Days));
        if (!Salesman.isEmpty()) {
            auto *men = f->findChild<QComboBox *>(QStringLiteral("CmbMan"));
            men->setFocus();
            men->setCurrentIndex(men->findText(Salesman, Qt::MatchContains));
        }
        QTest::mouseClick(f->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
        Settle();
        return f;
    }
};

} // namespace

TEST_F(TermsFollowSavesTest, AnOpenInvoiceTakesTheCustomersNewTerms)
{
    StartProgram();
    Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbNo) ? msbNo : msbOk; };
    TSale_FrmCusts *cust = Customer(QStringLiteral("T1"), 30);
    ASSERT_NE(cust, nullptr);
    TSale_FrmSalesInv *inv = Invoice(QStringLiteral("T1"), 20);
    ASSERT_NE(inv, nullptr);
    // The customer's days cut to 10 in the customers window, still on the customer.
    Type(cust->findChild<QLineEdit *>(QStringLiteral("EdtAllowanceDays")), QStringLiteral("10"));
    QTest::mouseClick(cust->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    Settle();
    ASSERT_EQ(Scalar(QStringLiteral("SELECT AllowanceDays FROM sal_customers WHERE CustCode='T1'")), QStringLiteral("10"));
    Shown.clear();
    EXPECT_FALSE(Save(inv)) << "the invoice still had 30 days";
    EXPECT_FALSE(Shown.filter(QStringLiteral("(10 ")).isEmpty())
        << Shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(TermsFollowSavesTest, AnOpenInvoiceTakesTheSalesmansNewTerms)
{
    StartProgram();
    Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbNo) ? msbNo : msbOk; };
    const QString name = QStringLiteral("خالد المندوب");
    ASSERT_NE(Customer(QStringLiteral("T2"), 5, name), nullptr);
    TSale_FrmSalesInv *inv = Invoice(QStringLiteral("T2"), 45);
    ASSERT_NE(inv, nullptr);
    Shown.clear();
    EXPECT_FALSE(Save(inv)) << "the salesman's 30 days";
    // The salesman's days raised to 60 in the salesmen window.
    auto *men = dynamic_cast<TSale_FrmSalesMen *>(ClickMenu(QStringLiteral("MnuSalesMen")));
    ASSERT_NE(men, nullptr);
    for (int i = 0; i < 10 && men->EdtNameA->text() != name; ++i)
        QTest::mouseClick(men->Button(QStringLiteral("btnNext")), Qt::LeftButton);
    ASSERT_EQ(men->EdtNameA->text(), name);
    Type(men->EdtAllowanceDays, QStringLiteral("60"));
    QTest::mouseClick(men->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    Settle();
    ASSERT_EQ(Scalar(QStringLiteral("SELECT AllowanceDays FROM glob_workers WHERE WorkerNameA='%1'").arg(name)),
              QStringLiteral("60"));
    Shown.clear();
    EXPECT_TRUE(Save(inv)) << Shown.join(QLatin1Char('|')).toStdString();
}

// A customer saved in its window gets its own ledger account, which a journal entry typed
// right after finds: the chart list this workstation holds knows it without a restart.
TEST_F(TermsFollowSavesTest, ANewCustomersLedgerAccountIsKnownAtOnce)
{
    StartProgram();
    TCacheList *chart = CacheManager().GetListByKey(ckAccounts);
    ASSERT_NE(chart, nullptr);
    chart->Refresh();
    ASSERT_GT(chart->Count(), 0);
    ASSERT_NE(Customer(QStringLiteral("L1"), 0), nullptr);
    const QString account = Scalar(QStringLiteral("SELECT a.AccountCode FROM admn_acc_customer l INNER JOIN "
                                                  "sal_customers c ON c.CustId=l.CustId INNER JOIN acc_dalil a ON "
                                                  "a.AccountId=l.AccountId WHERE c.CustCode='L1' AND "
                                                  "a.AccountNameL='Customer L1'"));
    ASSERT_FALSE(account.isEmpty()) << "the customer has no account of its own";
    EXPECT_NE(CacheManager().GetListByKey(ckAccounts)->ItemByCode(account), nullptr) << account.toStdString();
}
