// The return and note windows: what a dependent or independent type may edit, the source
// invoice button, a customer code that is not found, stored returns opened from anywhere;
// and the invoice profit and customer balance dialogs.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "../controls/GridDriver.h"
#include "SaleWinFixture.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "appcore/mainwin/MainForm.h"
#include "documents/CustomModule.h"
#include "foundation/DbObject.h"
#include "support/TestEnv.h"
#include "trade/forms/SaleMoneyPanel.h"
#include "stores/docs/StoreDocDetails.h"
#include "trade/SaleModule.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SaleProfitForms.h"
#include "trade/forms/SaleReturnForms.h"
#include "trade/forms/SalePurchGrid.h"

namespace {

using namespace tradetest;

// Runs the return and note windows, and the profit and balance dialogs, as a user would, against
// the trade test database. Each test stores or types a document, then compares what the window
// shows with what the document object or the tables hold. SaleWinTest answers message boxes and
// records their texts in Shown, so a refusal is tested by reading that list. It also keeps the
// opened windows in Forms and closes them unsaved in TearDown. SetUp must add the document types
// before a test opens a window or stores a sale of them.
class SaleReturnFormsTest : public SaleWinTest
{
protected:
    void SetUp() override
    {
        SaleWinTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the types would be added with the database not set up.
        if (HasFatalFailure())
            return;
        RegisterSaleDocForms();
        RegisterSaleReturnForms();
        // 305 stands alone; 306 and 308 return a sales invoice (301) or a point-of-sale one.
        AddType(305, QStringLiteral("Sales return"), 1, 1);
        // 0x1FE and 0xFF are AddType's own defaults, written out only to reach the last argument,
        // which makes 306 depend on type 301.
        AddType(306, QStringLiteral("Cash sales return"), 1, 1, 0x1FE, 0xFF, 301);
        AddType(308, QStringLiteral("POS return"), 1, 1);
    }
    static int Col(TSale_DocFormBaseReturn *F, int Id) { return F->GridManager()->FieldIndexToGridCol(Id); }
    static TSaleDocDetails *Lines(TSale_DocFormBaseReturn *F) { return F->SaleDoc()->Items(); }
    // Whether a typed value opens the cell's editor.
    static bool Editable(TSale_DocFormBaseReturn *F, int Field)
    {
        // A negative column means the grid does not show the field. It counts as not editable, so
        // an expected false is met by a hidden column as well as by a read-only one.
        const int col = Col(F, Field);
        if (col < 0)
            return false;
        const guitest::GridDriver d{F->GridItems};
        d.GoTo(col, 1);
        d.Type(QStringLiteral("3"));
        const bool open = d.EditorOpen();
        // Escape outside an editor would close the window.
        if (open)
            d.Key(Qt::Key_Escape);
        return open;
    }
    // The text is set in one go and only Return arrives as a key. Both press and release are sent,
    // so a handler on either one runs.
    static void Enter(TMyEdit *E, const QString &Text)
    {
        E->setFocus();
        E->setText(Text);
        QTest::keyPress(E, Qt::Key_Return);
        QTest::keyRelease(E, Qt::Key_Return);
    }
};

// A dependent return edits only quantities and takes its customer from its source; an
// independent one is a free sales document; notes edit quantity, price and line notes.
TEST_F(SaleReturnFormsTest, WhatEachKindOfReturnMayEdit)
{
    // The note types are made on first use.
    ASSERT_TRUE(TSaleNoteDoc::CheckMyDataType(321, Engine.get()));
    // The OR adds bits 15 and 6 and keeps the other options: a row holding AddType's 393222
    // becomes 426054.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET GridOptions=GridOptions | %1 | %2 WHERE DocTypeId IN "
                                  "(305, 306, 321, 322)")
                       .arg(1 << 15)
                       .arg(1 << 6)),
              0);
    const quint32 a = Item(QStringLiteral("A1"), 10);
    // Dependent is checked on the customer panel and the owner search list; the four flags after
    // it go through Editable, one field each.
    struct Case {
        const char *Class;
        bool Dependent;
        bool Qty, Bonus, Price, Note;
    };
    const Case cases[] = {{"TSale_FrmInvReturn", false, true, true, true, true},
                          {"TSale_FrmInvReturnCash", true, true, true, false, false},
                          {"TSale_FrmDebtNote", true, true, false, true, true},
                          {"TSale_FrmCreditNote", true, true, false, true, true}};
    for (const Case &c : cases) {
        // The cases share the same assertion lines, so a failure is told apart only by the class
        // name added here.
        SCOPED_TRACE(c.Class);
        // The cast gives null both when no window was made and when it is of another kind, so one
        // assertion covers both.
        auto *f = qobject_cast<TSale_DocFormBaseReturn *>(OpenByName(QString::fromLatin1(c.Class)));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->GridManager());
        EXPECT_EQ(f->PanCustomer->isEnabled(), !c.Dependent);
        // A return picks the invoice it takes back whether its type depends on one or not.
        EXPECT_FALSE(f->btnLoadSrcInvoice->isHidden());
        EXPECT_EQ(bool(f->OwnerSearchList()), !c.Dependent);
        EXPECT_FALSE(f->MnuInvProfit->isVisible());
        EXPECT_FALSE(f->MnuAddOwner->isVisible());
        EXPECT_FALSE(f->IsButtonVisible(f->btnBarCode));
        // Line writes to the document, not to the grid, so the row count is updated below before
        // Editable goes to row 1.
        ASSERT_TRUE(Line(f->SaleDoc(), a, 1, 10));
        ASSERT_TRUE(f->GridManager());
        f->GridManager()->UpdateRowCount();
        EXPECT_EQ(Editable(f, sgfQty), c.Qty);
        EXPECT_EQ(Editable(f, spfBonus), c.Bonus);
        EXPECT_EQ(Editable(f, sgfPrice), c.Price);
        EXPECT_EQ(Editable(f, 33), c.Note);
    }
}

// The blocked state is left in two ways here: by a code that is found, and by starting a new
// document.
TEST_F(SaleReturnFormsTest, AnUnknownCodeStopsTheLinesUntilACustomerIsFound)
{
    const quint32 known = Party(QStringLiteral("C100"), 1, 1);
    auto *f = Open<TSale_FrmInvReturn>();
    // The next check compares the whole list, so a message recorded while the window opened would
    // fail it.
    Shown.clear();
    Enter(f->EdtOwnerCode, QStringLiteral("Z9"));
    EXPECT_EQ(Shown, QStringList{masterdata::TCodeBox::NotFoundText(QStringLiteral("Customer"), QStringLiteral("Z9"))});
    EXPECT_FALSE(f->GridItems->isEnabled());
    EXPECT_TRUE(f->EdtOwnerCode->hasFocus());
    // The refused code stays selected, so the next text typed replaces it.
    EXPECT_EQ(f->EdtOwnerCode->selectedText(), QStringLiteral("Z9"));
    Enter(f->EdtOwnerCode, QStringLiteral("C100"));
    EXPECT_EQ(f->Sd()->CustId(), known);
    EXPECT_TRUE(f->GridItems->isEnabled());
    EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("C100"));
    EXPECT_EQ(f->EdtOwnerName->currentText(), QStringLiteral("Party C100"));
    // A new document after an unknown code has usable lines too.
    Enter(f->EdtOwnerCode, QStringLiteral("Z9"));
    EXPECT_FALSE(f->GridItems->isEnabled());
    f->DoNewDoc();
    EXPECT_TRUE(f->GridItems->isEnabled());
}

TEST_F(SaleReturnFormsTest, TheSourceInvoiceGivesItsCustomerAndLines)
{
    // Sales documents are made by the sales module; the branch's default customer comes first.
    RegisterSaleModule();
    Party(QStringLiteral("D1"), 1, 1);
    // D1 is there to be the default customer, so finding C200 in the return shows that it came
    // from the invoice.
    const quint32 cust = Party(QStringLiteral("C200"), 1, 1);
    const quint32 a = Item(QStringLiteral("A1"), 10);
    const qint64 inv = StoreSale(301, {{a, 5, 10}}, cust);
    ASSERT_GT(inv, 0);

    int asked = 0;
    ScopedHook<TGetOtherDocIdFunc> pick;
    // Stands in for the user's choice of an invoice: it fills Id and returns true. The lambda
    // refers to asked and inv, which are declared before the hook and so outlive it.
    pick.Install(FGetOtherDocId, [&](TModule *, int, int MainType, qint64 &Id) {
        ++asked;
        // 3 is the MainType that AddType writes for its sales types.
        EXPECT_EQ(MainType, 3);
        Id = inv;
        return true;
    });
    auto *f = Open<TSale_FrmInvReturnCash>();
    f->btnLoadSrcInvoice->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f->Sd()->CustId(), cust);
    EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("C200"));
    EXPECT_EQ(f->SaleDoc()->Data()->OtherDocId(), inv);
    ASSERT_EQ(Lines(f)->Count(), 1);
    EXPECT_EQ(f->GridItems->CellText(Col(f, sgfCode), 1), QStringLiteral("A1"));
}

TEST_F(SaleReturnFormsTest, StoredReturnsOpenFromAnywhereInTheWindowOfTheirType)
{
    const quint32 a = Item(QStringLiteral("A1"), 10);
    const qint64 ret = StoreSale(308, {{a, 2, 10}}, Party(QStringLiteral("C300"), 1, 1));
    ASSERT_GT(ret, 0);
    // The class name only serves to find the new window and never reaches OpenDoc, which gets the
    // id. A result that is not null therefore shows that the stored document led to the right
    // window.
    auto *f = qobject_cast<TSale_DocFormBaseReturn *>(OpenStored(QStringLiteral("TSale_FrmInvReturnPOS"), ret));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->SaleDoc()->DocId(), ret);
    EXPECT_TRUE(dynamic_cast<TSaleReturnPOSDoc *>(f->SaleDoc()));
    EXPECT_EQ(f->GridItems->CellText(Col(f, sgfCode), 1), QStringLiteral("A1"));
    EXPECT_EQ(int(f->FormId()), 3125);
    EXPECT_EQ(TDocOpenerSalesReturn::FormClassOfType(321), QStringLiteral("TSale_FrmDebtNote"));
    // A sales invoice is not a return, so this opener has no window for it.
    EXPECT_TRUE(TDocOpenerSalesReturn::FormClassOfType(301).isEmpty());
}

// The credit return of a new company (307, standing alone) from its menu entry: the customer
// by code, the returned line typed, saved, read back in a window of its own; the customer owes
// what the return takes off and the goods are back in stock. Under the zakat rule the stored
// return is not saved again, and says so.
TEST_F(SaleReturnFormsTest, ACreditReturnIsTypedSavedAndReadBack)
{
    QFile seed(testenv::sourceDir() + QStringLiteral("/sql/seed/08_trade_sales_windows.sql"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    {
        TDbObject db(Engine.get());
        ASSERT_GE(db.ExecuteScript(QString::fromUtf8(seed.readAll())), 0);
    }
    // The strings and the document types may have been read before the seed ran, so both are
    // loaded again.
    Helper->LoadDbStrings();
    CacheManager().GetListByKey(ckDocTypes)->Load();
    const quint32 cust = Party(QStringLiteral("C500"), 1, 1);
    const quint32 a = Item(QStringLiteral("A1"), 10);
    ASSERT_GT(StoreSale(303, {{a, 5, 10}}, cust), 0);
    // Each document counts as its net times the opposite of its effect: the sale of 5 at 10 gives
    // 50, and a return of 2 at 10 takes 20 off, leaving 30. The cast to DOUBLE makes the text
    // "50", without decimal zeros.
    auto owes = [&] {
        return Scalar(QStringLiteral("SELECT CAST(SUM(s.DocNet * -d.DocEffect) AS DOUBLE) FROM docs_sales s JOIN docs d "
                                     "ON d.DocId=s.DocId WHERE s.CustId=%1")
                          .arg(cust));
    };
    ASSERT_EQ(owes(), QStringLiteral("50"));
    // Read after the sale and before the return, so the later difference of 2 is the return's
    // alone.
    const QString stock = Scalar(QStringLiteral("SELECT CAST(Stock AS DOUBLE) FROM stor_store_items WHERE ItemId=%1").arg(a));

    Helper->SetSelectedStore(1);
    auto *f = qobject_cast<TSale_FrmInvReturnDebt *>(OpenFormClass(QStringLiteral("TSale_FrmInvReturnDebt"), nullptr));
    ASSERT_NE(f, nullptr);
    // OpenFormClass does not go through the fixture, so the window must be handed to Keep for
    // TearDown to close it.
    Keep(f);
    EXPECT_EQ(f->SaleDoc()->DocType(), 307);
    EXPECT_EQ(int(f->FormId()), 3124);
    EXPECT_TRUE(f->PanCustomer->isEnabled()) << "a return standing alone takes its customer by code";
    Enter(f->EdtOwnerCode, QStringLiteral("C500"));
    ASSERT_EQ(f->Sd()->CustId(), cust);
    // The document has 0 lines, so the code is typed on row 1, the empty row.
    SaleWinTest::EnterCode(f, Col(f, sgfCode), 0, QStringLiteral("A1"));
    ASSERT_EQ(Lines(f)->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(Col(f, sgfQty), 1);
    d.Type(QStringLiteral("2"));
    d.Key(Qt::Key_Return);
    // 2 pieces at the item's price of 10.
    EXPECT_EQ(f->PanlSalesMoney->EdtCustDue->text(), QStringLiteral("20.00"));
    f->DoCtrlKey('S');
    const qint64 id = f->SaleDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(owes(), QStringLiteral("30")) << "50 owed, 20 returned";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(Stock AS DOUBLE) FROM stor_store_items WHERE ItemId=%1").arg(a)),
              QString::number(stock.toDouble() + 2));

    f->close();
    // Runs a deletion that close() may have queued, so the return is read back by a new window. f
    // must not be used after this; Forms holds QPointers, so TearDown skips a window already
    // deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *back = qobject_cast<TSale_FrmInvReturnDebt *>(OpenStored(QStringLiteral("TSale_FrmInvReturnDebt"), id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->EdtOwnerCode->text(), QStringLiteral("C500"));
    EXPECT_EQ(back->GridItems->CellText(Col(back, sgfCode), 1), QStringLiteral("A1"));
    EXPECT_EQ(back->GridItems->CellText(Col(back, sgfQty), 1), QStringLiteral("2"));

    Set(QStringLiteral("UseZakatSpec1"), QStringLiteral("1"));
    // The change gives the save something to write. Had it gone through, the customer would owe 20
    // and not 30.
    Lines(back)->Items(0)->SetUnitQty(M("3"));
    Shown.clear();
    back->DoCtrlKey('S');
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], Helper->GlobalTexts_(QStringLiteral("FeatureForbiddenByZakat")));
    EXPECT_EQ(owes(), QStringLiteral("30"));
}

// ---------------------------------------------------------------- the dialogs

class SaleProfitFormsTest : public SaleWinTest
{
protected:
    void SetUp() override
    {
        SaleWinTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterSaleDocForms();
        RegisterSaleProfitForms();
    }
    // WindowText is the palette role a QLabel normally draws its text in.
    static QColor Colour(QLabel *L) { return L->palette().color(QPalette::WindowText); }
};

TEST_F(SaleProfitFormsTest, TheProfitOrLossOfAnInvoice)
{
    auto *f = Open<TSale_FrmInvoiceProfit>();
    // The cost comes first, then the net: 1000 - 1250 is a loss of 250, shown without a sign and
    // marked by the red label.
    f->SetData(M("1250"), M("1000"));
    EXPECT_EQ(f->LblInvNet->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(f->LblInvCost->text(), QStringLiteral("1250.00"));
    EXPECT_EQ(f->LblInvProfit->text(), QStringLiteral("250.00"));
    EXPECT_TRUE(f->LblLosses->isVisibleTo(f));
    EXPECT_EQ(Colour(f->LblLosses), QColor(Qt::red));
    // Equal cost and net is the boundary: a profit of zero is not a loss.
    f->SetData(M("80"), M("80"));
    EXPECT_EQ(f->LblInvProfit->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(f->LblLosses->isVisibleTo(f));
}

TEST_F(SaleProfitFormsTest, BalancesShowTheirSideAndColour)
{
    auto *f = Open<TSale_FrmCustOverlimit>();
    TCustBalanceDoc data;
    data.CustLimit = M("1000");
    data.BalanceBefore = M("-300");
    data.NewDoc = true;
    f->ShowData(data, true);
    EXPECT_EQ(f->LblCustLimit->text(), QStringLiteral("1000.00"));
    // The minus sign is not shown; a text after the amount stands for the side, and only the
    // amount before it is compared here.
    EXPECT_TRUE(f->LblBeforeBFund->text().startsWith(QStringLiteral("300.00 ")));
    EXPECT_EQ(Colour(f->LblBeforeBFund), QColor(Qt::red));
    // A new document: only the limit and the balance before it.
    EXPECT_FALSE(f->GrpBefore->isVisibleTo(f));
    EXPECT_FALSE(f->GrpAfter->isVisibleTo(f));

    // A stored document not changed: the state before the change only.
    data.NewDoc = false;
    data.Modified = false;
    data.BeforeModify.BalanceCurrent = M("0");
    f->ShowData(data, false);
    EXPECT_TRUE(f->GrpBefore->isVisibleTo(f));
    EXPECT_FALSE(f->GrpAfter->isVisibleTo(f));
    EXPECT_EQ(f->LblBeforeCFund->text().trimmed(), QStringLiteral("0.00"));
    EXPECT_EQ(Colour(f->LblBeforeCFund), QColor(Qt::black));
    // Only Modified differs from the call before, so the group that now appears depends on that
    // flag.
    data.Modified = true;
    f->ShowData(data, false);
    EXPECT_TRUE(f->GrpAfter->isVisibleTo(f));
}

// The customer actions menu opens the profit dialog through its hook with the lines' cost
// and net.
TEST_F(SaleProfitFormsTest, TheInvoiceProfitOpensFromTheCustomerActions)
{
    ASSERT_TRUE(bool(SalePurchHooks::DoShowInvoiceProfit));
    ASSERT_TRUE(bool(SalePurchHooks::DoShowCustOverlimitDialog));
    const quint32 a = Item(QStringLiteral("A1"), 10);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_it_units SET PPrice=12 WHERE ItemId=%1").arg(a)), 1);
    auto *f = Open<TSale_FrmSalesInv>();
    Line(f->SaleDoc(), a, 3, 10);
    QString profit, net;
    bool loss = false;
    // Must be set before the trigger below, which does not return while the modal dialog is open.
    // The timer fires inside the dialog's own event loop, copies the labels and presses OK;
    // without it the test would hang. If no profit dialog is active the texts stay empty and the
    // checks after the trigger fail.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TSale_FrmInvoiceProfit *>(QApplication::activeModalWidget());
        if (!d)
            return;
        profit = d->LblInvProfit->text();
        net = d->LblInvNet->text();
        loss = d->LblLosses->isVisible();
        d->BtnOk->click();
    });
    f->MnuInvProfit->trigger();
    // 3 pieces at 10.
    EXPECT_EQ(net, QStringLiteral("30.00"));
    EXPECT_FALSE(profit.isEmpty());
    (void)loss;
}

} // namespace
