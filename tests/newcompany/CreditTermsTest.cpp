// Credit to a customer a new owner has just made: the payment date a credit invoice may have
// follows the terms in force (the customer's own, or the salesman's where the document type
// takes the salesman's terms), and a refusal names whose days, how many, and the window
// where they are changed.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GridDriver.h"
#include "DemoCompany.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "fixture/NewCompany.h"
#include "foundation/dates/DateUtils.h"
#include "trade/SaleDoc.h"
#include "trade/forms/CustForms.h"
#include "trade/forms/SaleDocForms.h"

namespace {

class CreditTermsTest : public newco::DemoCompanyTest
{
protected:
    // A customer made in the customers window: code, names, allowance days and, when given,
    // the salesman of that name.
    void NewCustomer(const QString &Code, int Days, const QString &Salesman = QString())
    {
        auto *f = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
        auto *days = f->findChild<QLineEdit *>(QStringLiteral("EdtAllowanceDays"));
        ASSERT_NE(days, nullptr);
        for (const auto &[edit, text] : {std::pair<QLineEdit *, QString>{f->EdtCode, Code},
                                         std::pair<QLineEdit *, QString>{f->EdtNameA, QStringLiteral("عميل ") + Code},
                                         std::pair<QLineEdit *, QString>{f->EdtNameL, QStringLiteral("Customer ") + Code},
                                         std::pair<QLineEdit *, QString>{days, QString::number(Days)}}) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            guitest::typeText(edit, text);
        }
        if (!Salesman.isEmpty()) {
            auto *men = f->findChild<QComboBox *>(QStringLiteral("CmbMan"));
            ASSERT_NE(men, nullptr);
            const int i = men->findText(Salesman, Qt::MatchContains);
            ASSERT_GE(i, 0) << Salesman.toStdString();
            men->setFocus();
            men->setCurrentIndex(i);
        }
        QTest::mouseClick(f->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
        Settle();
        ASSERT_EQ(Scalar(QStringLiteral("SELECT AllowanceDays FROM sal_customers WHERE CustCode='%1'").arg(Code)),
                  QString::number(Days))
            << Shown.join(QLatin1Char('|')).toStdString();
        CloseChildren();
    }
    // Two of the first demo item on the invoice's first line.
    static void SellTwo(TSale_FrmSalesInv *F)
    {
        const guitest::GridDriver d{F->GridItems};
        d.GoTo(F->GridManager()->FieldIndexToGridCol(2), 1);
        d.Type(QString::fromLatin1(DemoItems().first().Code));
        d.Key(Qt::Key_Return);
        // The quantity, which the line asks for next.
        d.Type(QStringLiteral("2"));
        d.Key(Qt::Key_Return);
        Settle();
        EXPECT_EQ(F->SaleDoc()->Items()->Count(), 1);
    }
    // A credit invoice of one item to the customer with that code, paid Days after today;
    // answers whether it was saved.
    bool CreditSale(const QString &Code, int Days)
    {
        TSale_FrmSalesInv *f = InvoiceTo(Code);
        if (!f)
            return false;
        SellTwo(f);
        f->EdtPayDate->setFocus();
        f->EdtPayDate->SetMyDate(TodayDayNumber() + Days);
        f->GridItems->setFocus();
        Settle();
        const int before = Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=301")).toInt();
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        Settle();
        const bool saved = Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=301")).toInt() > before;
        CloseChildren();
        return saved;
    }
    bool ShownHas(const QStringList &Parts)
    {
        for (const QString &s : std::as_const(Shown)) {
            bool all = true;
            for (const QString &p : Parts)
                all = all && s.contains(p);
            if (all)
                return true;
        }
        return false;
    }
};

} // namespace

// The customer's own days, where the salesman of the invoice is the general one (a new
// customer of every branch): 30 days allow 10 and refuse 40, naming the customer, the days
// and the customers window; none allows no credit and says so the same way.
TEST_F(CreditTermsTest, ANewCustomerBuysOnItsOwnTermsAndARefusalSaysWhoseDaysAndWhere)
{
    StartProgram();
    Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbNo) ? msbNo : msbOk; };
    NewCustomer(QStringLiteral("C30"), 30);
    EXPECT_TRUE(CreditSale(QStringLiteral("C30"), 10)) << Shown.join(QLatin1Char('|')).toStdString();
    Shown.clear();
    EXPECT_FALSE(CreditSale(QStringLiteral("C30"), 40));
    EXPECT_TRUE(ShownHas({QStringLiteral("عميل C30"), QStringLiteral("(30 "), QStringLiteral("المبيعات > العملاء"),
                          DateToStr(TodayDayNumber() + 40), DateToStr(TodayDayNumber() + 30)}))
        << Shown.join(QLatin1Char('|')).toStdString();

    NewCustomer(QStringLiteral("C0"), 0);
    Shown.clear();
    EXPECT_FALSE(CreditSale(QStringLiteral("C0"), 10));
    EXPECT_TRUE(ShownHas({QStringLiteral("عميل C0"), QStringLiteral("(0 "), QStringLiteral("المبيعات > العملاء")}))
        << Shown.join(QLatin1Char('|')).toStdString();
    Shown.clear();
    EXPECT_FALSE(CreditSale(QStringLiteral("C0"), 0));
    EXPECT_TRUE(ShownHas({QStringLiteral("عميل C0"), QStringLiteral(" 0 "), QStringLiteral("المبيعات > العملاء")}))
        << Shown.join(QLatin1Char('|')).toStdString();
}

// A customer of a salesman of his own, on an invoice type that takes the salesman's terms:
// the salesman's 30 days apply over the customer's 10, and a refusal names the salesman and
// the salesmen window.
TEST_F(CreditTermsTest, TheSalesmansTermsApplyWhereTheInvoiceTypeTakesThem)
{
    StartProgram();
    Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbNo) ? msbNo : msbOk; };
    const QString man = QStringLiteral("خالد المندوب");
    NewCustomer(QStringLiteral("C10"), 10, man);
    EXPECT_TRUE(CreditSale(QStringLiteral("C10"), 20)) << Shown.join(QLatin1Char('|')).toStdString();
    Shown.clear();
    EXPECT_FALSE(CreditSale(QStringLiteral("C10"), 40));
    EXPECT_TRUE(ShownHas({man, QStringLiteral("(30 "), QStringLiteral("المندوبون")}))
        << Shown.join(QLatin1Char('|')).toStdString();
    for (const QString &s : std::as_const(Shown))
        EXPECT_FALSE(newco::IsKeyLike(s)) << s.toStdString();
}

// A credit invoice proposes its due date from the terms in force as the customer is
// chosen: the customer's own 30 days, or the salesman's 30 over the customer's 10 where the
// invoice type takes them; saved as proposed, nothing is refused.
TEST_F(CreditTermsTest, ACreditInvoiceProposesTheDueDateOfItsTerms)
{
    StartProgram();
    Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbNo) ? msbNo : msbOk; };
    NewCustomer(QStringLiteral("C30"), 30);
    NewCustomer(QStringLiteral("C10"), 10, QStringLiteral("خالد المندوب"));
    for (const char *code : {"C30", "C10"}) {
        SCOPED_TRACE(code);
        TSale_FrmSalesInv *f = InvoiceTo(QLatin1String(code));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->EdtPayDate->GetMyDate(), TodayDayNumber() + 30) << DateToStr(f->EdtPayDate->GetMyDate()).toStdString();
        SellTwo(f);
        Shown.clear();
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        Settle();
        EXPECT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT PayDate FROM docs_sales WHERE DocId=%1").arg(f->SaleDoc()->DocId())),
                  QString::number(TodayDayNumber() + 30));
        CloseChildren();
    }
}
