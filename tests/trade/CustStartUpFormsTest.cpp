// The opening balances of customers and suppliers as people use them: a balance shown as
// debit or credit, amounts typed into the grid and saved as credit minus debit, rows not
// touched left alone, the window read-only once the opening balances are closed, a save
// with the server stopped, and the windows opened by their menu class names.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "controls/MyEdit.h"
#include "MasterWinTest.h"
#include "controls/grid/VStringGrid.h"
#include "trade/forms/CustStartUpForms.h"

namespace tradetest {
namespace {

class CustStartUpFormsTest : public MasterWinTest
{
protected:
    void SetUp() override
    {
        MasterWinTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterCustStartUpForms();
    }
    void TearDown() override
    {
        if (Helper)
            Helper->SetEndStartUp(false);
        MasterWinTest::TearDown();
    }
    static TVStringGrid *Grid(TSale_FrmStartUp *F) { return static_cast<TVStringGrid *>(F->Grid1); }
    // The grid row of the party with that code.
    static int RowOf(TSale_FrmStartUp *F, const QString &Code)
    {
        for (int r = 1; r < F->Grid1->RowCount(); ++r)
            if (Grid(F)->CellText(1, r) == Code)
                return r;
        return -1;
    }
    QString Fund(quint32 Id) { return Scalar(QStringLiteral("SELECT PrevFund+0e0 FROM sal_customers WHERE CustId=%1").arg(Id)); }
};

// -250 shows 250 under debit; 100 typed under credit as well saves -150. A row not touched
// is not written even though its stored balance changed meanwhile; the totals follow the
// typed amounts.
TEST_F(CustStartUpFormsTest, DebitAndCreditTypedSaveTheirDifference)
{
    const quint32 owes = Party(QStringLiteral("A1"), 1, 1, -250);
    const quint32 other = Party(QStringLiteral("A2"), 1, 1, 40);
    Party(QStringLiteral("B1"), 1, 2, 10);
    auto *f = Open<TSale_FrmStartUp>();
    f->BtnDisplayReport->click();
    const int r = RowOf(f, QStringLiteral("A1"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(RowOf(f, QStringLiteral("B1")), -1) << "another branch";
    EXPECT_EQ(Grid(f)->CellText(3, r), QStringLiteral("250.00"));
    EXPECT_EQ(Grid(f)->CellText(4, r), QStringLiteral("0.00"));
    EXPECT_EQ(f->EdtTotalDebit->text(), QStringLiteral("250.00"));
    EXPECT_EQ(f->EdtTotalCredit->text(), QStringLiteral("40.00"));

    ASSERT_TRUE(TypeCell(Grid(f), 4, r, QStringLiteral("100")));
    EXPECT_EQ(Grid(f)->CellText(4, r), QStringLiteral("100.00"));
    EXPECT_EQ(f->EdtTotalCredit->text(), QStringLiteral("140.00"));
    // Another workstation changes the untouched row meanwhile.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET PrevFund=99 WHERE CustId=%1").arg(other)), 1);
    ASSERT_TRUE(f->SaveData()) << Shown.join('|').toStdString();
    EXPECT_EQ(Fund(owes), QStringLiteral("-150"));
    EXPECT_EQ(Fund(other), QStringLiteral("99"));
    EXPECT_FALSE(f->Modified());
}

// Closing with typed balances asks: Cancel keeps the window and the balances, Yes saves and
// closes.
TEST_F(CustStartUpFormsTest, ClosingAsksAboutTypedBalances)
{
    const quint32 c = Party(QStringLiteral("A1"), 1, 1, 0);
    auto *f = Open<TSale_FrmStartUp>();
    f->BtnDisplayReport->click();
    ASSERT_TRUE(TypeCell(Grid(f), 3, RowOf(f, QStringLiteral("A1")), QStringLiteral("12")));
    QPointer<QWidget> alive(f);
    Answer = msbCancel;
    Shown.clear();
    f->close();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Fund(c), QStringLiteral("0"));
    Answer = msbYes;
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive && alive->isVisible());
    EXPECT_EQ(Fund(c), QStringLiteral("-12"));
}

// Once the opening balances are closed the grid opens no editor, Save is gone and the
// window says why.
TEST_F(CustStartUpFormsTest, ReadOnlyOnceTheOpeningBalancesAreClosed)
{
    Party(QStringLiteral("A1"), 1, 1, -250);
    Helper->SetEndStartUp(true);
    auto *f = Open<TSale_FrmStartUp>();
    f->BtnDisplayReport->click();
    const int r = RowOf(f, QStringLiteral("A1"));
    ASSERT_GT(r, 0);
    EXPECT_FALSE(TypeCell(Grid(f), 4, r, QStringLiteral("100")));
    EXPECT_FALSE(f->BtnSave->isVisible());
    EXPECT_FALSE(f->BtnImprot->isEnabled());
    EXPECT_TRUE(f->LblStartUpEnded->isVisible());
    EXPECT_FALSE(f->LblStartUpEnded->text().isEmpty());
    EXPECT_FALSE(f->SaveData());
}

// Suppliers have branch 0 and no branch to choose; with one supplier type the type box is
// hidden. A save with the server stopped is reported, the typed balance stays and is saved
// once the server is back.
TEST_F(CustStartUpFormsTest, SuppliersWithTheServerStopped)
{
    const quint32 s = Party(QStringLiteral("S1"), 2, 0, 0);
    auto *f = Open<TPurch_FrmStartUp>();
    EXPECT_FALSE(f->CmbBranch->isVisible());
    EXPECT_EQ(f->CustType, 2);
    EXPECT_EQ(f->CmbCustType->isVisible(), f->CmbCustType->count() > 1);
    f->BtnDisplayReport->click();
    const int r = RowOf(f, QStringLiteral("S1"));
    ASSERT_GT(r, 0);
    ASSERT_TRUE(TypeCell(Grid(f), 3, r, QStringLiteral("75.5")));
    ServerDown();
    EXPECT_FALSE(f->SaveData());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("server"), Qt::CaseInsensitive)) << Shown[0].toStdString();
    EXPECT_TRUE(f->Modified());
    ServerBack();
    Shown.clear();
    ASSERT_TRUE(f->SaveData()) << Shown.join('|').toStdString();
    EXPECT_EQ(Fund(s), QStringLiteral("-75.5"));
}

// Each menu entry opens its window, which has its row under its id.
TEST_F(CustStartUpFormsTest, EachMenuClassNameOpensItsWindow)
{
    const struct
    {
        const char *Name;
        int Id;
    } windows[] = {{"TSale_FrmStartUp", 3008}, {"TPurch_FrmStartUp", 412}};
    for (const auto &w : windows)
        ExpectOpensByName(w.Name, w.Id);
}

} // namespace
} // namespace tradetest
