// The sales invoice windows: the layout by the type's options, stored invoices opened from
// anywhere, the customer typed by code, the price menu of the price column, the editable
// totals, Arabic typed into the text fields, the pictures people look at, and a window whose
// server went away.

#include <QFile>
#include <functional>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "../controls/GridDriver.h"
#include "SaleWinFixture.h"
#include "controls/DateEdit.h"
#include "controls/MultiColComboBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/forms/BasicDataManager.h"
#include "foundation/DbObject.h"
#include "foundation/dates/DateUtils.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreDocDetails.h"
#include "support/TestEnv.h"
#include "trade/Customer.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SaleMoneyPanel.h"
#include "trade/forms/SalePurchGrid.h"

namespace {

using namespace tradetest;

class SaleDocFormsTest : public SaleWinTest
{
protected:
    void SetUp() override
    {
        SaleWinTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterSaleDocForms();
    }
    static int Col(TSale_DocFormBase *F, int Id) { return F->GridManager()->FieldIndexToGridCol(Id); }
    static TSaleDocDetails *Lines(TSale_DocFormBase *F) { return F->SaleDoc()->Items(); }
    static void EnterCode(TSale_DocFormBase *F, const QString &Code)
    {
        SaleWinTest::EnterCode(F, Col(F, sgfCode), Lines(F)->Count(), Code);
    }
};

TEST_F(SaleDocFormsTest, EachInvoiceWindowEditsItsTypeUnderItsWindowNumber)
{
    struct Case {
        const char *Class;
        int Type;
        int FormId;
    };
    const Case cases[] = {{"TSale_FrmSalesInv", 301, 3020},         {"TSale_FrmSalesInvCash", 302, 3031},
                          {"TSale_FrmSalesInvDept", 303, 3032},     {"TSale_FrmTenders", 309, 3021},
                          {"TSale_FrmSalesInvTender", 317, 3041},   {"TSale_FrmReservation", 315, 3034},
                          {"TSale_FrmReservationRecive", 316, 3035}, {"TSale_FrmSalesInvExport", 323, 3119},
                          {"TSale_FrmSalesInvExportRet", 324, 3120}};
    for (int t : {303, 309, 315, 316, 317})
        AddType(t, QStringLiteral("Type %1").arg(t), t == 309 || t == 315 ? 0 : -1, t == 309 || t == 315 ? 0 : -1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Class);
        auto *f = qobject_cast<TSale_DocFormBase *>(OpenByName(QString::fromLatin1(c.Class)));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->SaleDoc()->DocType(), c.Type);
        EXPECT_EQ(int(f->FormId()), c.FormId);
        EXPECT_EQ(int(f->ModuleId()), 3);
        EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" - Main store"))) << f->windowTitle().toStdString();
        EXPECT_TRUE(f->IsButtonVisible(f->btnImportChildren));
        // The header controls come first, the customer code after them.
        ASSERT_TRUE(f->DataManager());
        EXPECT_TRUE(f->DataManager()->FEdtDocNo);
    }
    // The export types are made on first use with their own document classes.
    EXPECT_EQ(Count(QStringLiteral("admn_doc_types"), QStringLiteral("DocTypeId IN (323, 324)")), 2);
}

// Options of the header and totals decide what is shown; a group left without rows goes
// and the totals panel keeps the height of its tallest group.
TEST_F(SaleDocFormsTest, TheLayoutFollowsTheTypesOptions)
{
    Set(QStringLiteral("UseVat"), QStringLiteral("0"));
    const int row = TSaleMoneyPanel::RowHeight;
    struct Case {
        const char *Name;
        quint32 Show, Money;
        bool Line1, Line2;
        int HeaderHeight;
        std::vector<const char *> Shown, Hidden;
        int MoneyHeight;
    };
    const Case cases[] = {
        {"everything", 0x1FE, 0xFF, true, true, 62,
         {"PanItemsTotal", "PanDeductions", "PanAdditions", "PanCustomerDue", "PanPayment", "PanRemain"}, {},
         3 * row + 4},
        {"no header, totals only", 0x10, 0x01, false, false, 7, {"PanItemsTotal", "PanCustomerDue", "PanItemsTot"},
         {"PanDeductions", "PanAdditions", "PanPayment", "PanDiscount", "PanItemsNet"}, row + 4},
        {"customer only, totals and payment", 0x02, 0x41, true, false, 37,
         {"PanItemsTotal", "PanCustomerDue", "PanPayment", "PanPaid"}, {"PanRemain", "PanDeductions"}, row + 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        AddType(303, QStringLiteral("Credit invoice"), -1, -1, c.Show, c.Money);
        auto *f = Open<TSale_FrmSalesInvDept>();
        EXPECT_EQ(f->PanSalesDataLine1->isVisibleTo(f), c.Line1);
        EXPECT_EQ(f->PanSalesDataLine2->isVisibleTo(f), c.Line2);
        EXPECT_EQ(f->PanSalesData->maximumHeight(), c.HeaderHeight);
        for (const char *n : c.Shown)
            EXPECT_TRUE(f->findChild<QWidget *>(QString::fromLatin1(n))->isVisibleTo(f)) << n;
        for (const char *n : c.Hidden)
            EXPECT_FALSE(f->findChild<QWidget *>(QString::fromLatin1(n))->isVisibleTo(f)) << n;
        EXPECT_EQ(f->PanlSalesMoney->maximumHeight(), c.MoneyHeight);
        f->close();
    }
}

TEST_F(SaleDocFormsTest, StoredInvoicesOpenFromAnywhereInTheWindowOfTheirType)
{
    const quint32 a = Item(QStringLiteral("A1"), 10);
    const quint32 b = Item(QStringLiteral("B1"), 4);
    const qint64 inv = StoreSale(301, {{a, 2, 10}, {b, 3, 4}});
    ASSERT_GT(inv, 0);
    auto *f = qobject_cast<TSale_DocFormBase *>(OpenStored(QStringLiteral("TSale_FrmSalesInv"), inv));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->SaleDoc()->DocId(), inv);
    EXPECT_EQ(f->GridItems->CellText(Col(f, sgfCode), 1), QStringLiteral("A1"));
    EXPECT_EQ(f->GridItems->CellText(Col(f, sgfCode), 2), QStringLiteral("B1"));
    EXPECT_EQ(f->PanlSalesMoney->EdtItemTotals->text(), QStringLiteral("32.00"));
    EXPECT_EQ(f->PanlSalesMoney->EdtCustDue->text(), QStringLiteral("32.00"));

    // A request naming a line selects its row.
    const quint32 second = Lines(f)->Items(1)->DetId();
    auto *again = qobject_cast<TSale_DocFormBase *>(
        OpenStored(QStringLiteral("TSale_FrmSalesInv"), inv, {QStringLiteral("SD"), 1, qint64(second)}));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GridItems->CurrentRow(), 2);

    // Under the zakat rule the stored invoice can be neither saved again nor deleted.
    Set(QStringLiteral("UseZakatSpec1"), QStringLiteral("1"));
    auto *z = qobject_cast<TSale_DocFormBase *>(OpenStored(QStringLiteral("TSale_FrmSalesInv"), inv));
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(z->IsButtonVisible(z->BtnDelete));
    Shown.clear();
    z->DoCtrlKey('S');
    z->DoDeleteDoc();
    EXPECT_EQ(Shown.size(), 2);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocId=%1 AND Deleted=0").arg(inv)), 1);
}

TEST_F(SaleDocFormsTest, ACustomerIsTypedByCode)
{
    // The branch's first customer is its default (cash) customer.
    Party(QStringLiteral("D1"), 1, 1);
    const quint32 known = Party(QStringLiteral("C100"), 1, 1);
    ASSERT_GT(known, 0u);
    auto *f = Open<TSale_FrmSalesInv>();
    TDocSalesData *h = f->Sd();
    const QString first = h->GetCustCode();
    ASSERT_EQ(first, QStringLiteral("D1"));

    // Unknown: refused in words naming the field, the code kept as typed with the focus.
    f->EdtOwnerCode->setFocus();
    f->EdtOwnerCode->setText(QStringLiteral("Z9"));
    Release(f->EdtOwnerCode, Qt::Key_Return);
    EXPECT_EQ(Shown, QStringList{masterdata::TCodeBox::NotFoundText(QStringLiteral("Customer"), QStringLiteral("Z9"))});
    EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("Z9"));
    EXPECT_TRUE(f->EdtOwnerCode->hasFocus());
    EXPECT_EQ(h->GetCustCode(), first) << "the document keeps its customer";

    // Known: the customer is taken and the lines come next.
    f->EdtOwnerCode->setText(QStringLiteral("C100"));
    Release(f->EdtOwnerCode, Qt::Key_Return);
    EXPECT_EQ(h->CustId(), known);
    EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("C100"));
    EXPECT_EQ(f->CmbOwnerName->currentText(), QStringLiteral("Party C100"));
    EXPECT_TRUE(f->GridItems->hasFocus());

    // F2 with a named customer searches for another; with the default customer it asks for a
    // free name.
    int searched = 0;
    ScopedHook<TDoSearchForCustomer> search;
    search.Install(FDoSearchForCustomer, [&searched](QWidget *, TCustomerSearchParams *) { ++searched; });
    int asked = 0;
    f->FInputBox = [&asked](const QString &, const QString &, const QString &) {
        ++asked;
        return QStringLiteral("محمد عبد الله");
    };
    f->EdtOwnerCode->setFocus();
    f->DoFunctionKey(VK::F1 + 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(searched, 1);
    // The branch's default customer leaves the focus in the name, selected, for a free name.
    f->EdtOwnerCode->setText(first);
    Release(f->EdtOwnerCode, Qt::Key_Return);
    ASSERT_TRUE(h->IsDefaultOwner());
    EXPECT_TRUE(f->CmbOwnerName->hasFocus());
    EXPECT_EQ(f->CmbOwnerName->lineEdit()->selectedText(), f->CmbOwnerName->currentText());
    f->EdtOwnerCode->setFocus();
    f->DoFunctionKey(VK::F1 + 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(searched, 1);
    EXPECT_EQ(h->GetCustName(), QStringLiteral("محمد عبد الله"));
    EXPECT_EQ(f->CmbOwnerName->currentText(), QStringLiteral("محمد عبد الله"));
}

// A salesman's code typed over the salesman field: a user whom the users window limits to
// certain salesmen is refused in words one of the others and keeps the invoice's; a user of
// the administrator role takes him.
TEST_F(SaleDocFormsTest, ASalesmanIsTypedByCode)
{
    Party(QStringLiteral("D1"), 1, 1);
    const quint32 other = Worker(QStringLiteral("S2"), 2, 1);
    Exec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (50, 5, %1)").arg(ManId));
    struct Case
    {
        const char *What;
        int Rule;
        quint32 Man;
        QStringList Said;
    };
    const Case cases[] = {
        {"a clerk limited to S1", 2, ManId, {QStringLiteral("You may not use the salesman or cashier Worker S2")}},
        {"the administrator role", 1, other, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Exec(QStringLiteral("UPDATE admn_users SET RuleId=%1 WHERE UserId=50").arg(c.Rule));
        Helper->LogOffDone();
        Helper->WorkUser().RuleId = c.Rule;
        auto *f = Open<TSale_FrmSalesInv>();
        ASSERT_EQ(f->Sd()->ManId(), ManId);
        Shown.clear();
        f->EdtMan->setFocus();
        f->EdtMan->selectAll();
        guitest::typeText(f->EdtMan, QStringLiteral("S2"));
        QTest::keyClick(f->EdtMan, Qt::Key_Return);
        EXPECT_EQ(Shown, c.Said);
        EXPECT_EQ(f->Sd()->ManId(), c.Man);
        EXPECT_EQ(f->EdtMan->text(), c.Man == ManId ? QStringLiteral("S2") : QStringLiteral("Worker S2"));
        Answer = msbNo;
        f->close();
    }
}

// The price menu lists the customer's price lists that give the line's unit a price; a
// chosen entry becomes the line's price, unless prices are fixed.
TEST_F(SaleDocFormsTest, ThePriceMenuOfThePriceColumn)
{
    const quint32 cust = Party(QStringLiteral("C200"), 1, 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET PListId=1, PListIdMin=3 WHERE CustId=%1").arg(cust)), 1);
    const quint32 a = Item(QStringLiteral("A1"), 10);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_it_units SET Price2=0, Price3=8.5 WHERE ItemId=%1").arg(a)), 1);
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        Set(QStringLiteral("SalFixedPrice"), fixed ? QStringLiteral("1") : QStringLiteral("0"));
        auto *f = Open<TSale_FrmSalesInv>();
        f->EdtOwnerCode->setText(QStringLiteral("C200"));
        Release(f->EdtOwnerCode, Qt::Key_Return);
        EnterCode(f, QStringLiteral("A1"));
        ASSERT_EQ(Lines(f)->Count(), 1);
        f->GridItems->FocusCell(Col(f, sgfPrice), 1, true);
        EXPECT_EQ(f->GridItems->Columns()->Items(Col(f, sgfPrice))->PopupMenu(), f->PopupMenu1);
        f->PopupMenu1Popup();
        const QList<QAction *> items = f->PopupMenu1->actions();
        if (fixed) {
            EXPECT_TRUE(items.isEmpty());
            continue;
        }
        ASSERT_EQ(items.size(), 2);
        EXPECT_TRUE(items.at(0)->text().endsWith(QStringLiteral(" : 10")));
        EXPECT_TRUE(items.at(1)->text().endsWith(QStringLiteral(" : 8.5")));
        items.at(1)->trigger();
        EXPECT_DOUBLE_EQ(Lines(f)->Items(0)->UnitPrice(), 8.5);
    }
}

// Where sale prices include VAT the price lists hold prices with VAT: the price column shows
// and takes the price with VAT, a line at the list price saves, and a typed price below the
// customer's minimum is refused in words.
TEST_F(SaleDocFormsTest, PricesWithVatAreHeldAgainstPriceListsWithVat)
{
    {
        TDbObject db(Engine.get());
        ASSERT_TRUE(UpgradeSaleWindowTexts(&db));
    }
    Helper->LoadDbStrings();
    Set(QStringLiteral("SalesVatInPrice"), QStringLiteral("1"));
    Item(QStringLiteral("V1"), 11.5, 15);
    auto *f = Open<TSale_FrmSalesInv>();
    f->Sd()->SetDocMan(ManId);
    EnterCode(f, QStringLiteral("V1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    TSaleDetItem *l = Lines(f)->Items(0);
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(Col(f, sgfQty), 1);
    d.Type(QStringLiteral("2"));
    d.Key(Qt::Key_Return);
    ASSERT_EQ(l->UnitQty(), M("2"));
    const int price = Col(f, sgfPrice);
    EXPECT_EQ(f->GridItems->CellText(price, 1), QStringLiteral("11.5"));
    EXPECT_DOUBLE_EQ(l->UnitPrice(), 10);

    // Below the list price: refused with the message's text.
    Shown.clear();
    d.GoTo(price, 1);
    d.Type(QStringLiteral("9"));
    d.Key(Qt::Key_Return);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown.first(), QStringLiteral("The price 9.00 is below the lowest price allowed to this customer, 11.50, the "
                                            "price of the \"Lowest price list\" in the customer's card. To sell below "
                                            "it, choose a lower list in the customer's \"Lowest price list\" under "
                                            "Sales > Customers, or tick \"Allow going past the sale prices\" under "
                                            "Settings > Options > Sales settings > Sale limits."));
    if (d.EditorOpen())
        d.Key(Qt::Key_Escape);

    // Above it: shown as typed.
    Shown.clear();
    d.GoTo(price, 1);
    d.Type(QStringLiteral("12"));
    d.Key(Qt::Key_Return);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->GridItems->CellText(price, 1), QStringLiteral("12"));

    // Back at the list price the invoice saves.
    d.GoTo(price, 1);
    d.Type(QStringLiteral("11.5"));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(f->GridItems->CellText(price, 1), QStringLiteral("11.5"));
    f->Sd()->SimplePaymentCash();
    f->DoCtrlKey('S');
    ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', UnitPrice, UnitPriceVAT, VatValue) FROM doc_det WHERE "
                                    "DocId=%1")
                         .arg(f->SaleDoc()->DocId())),
              QStringLiteral("10|11.5|3.0000"));
}

TEST_F(SaleDocFormsTest, DiscountAndPaidAreTypedIntoTheTotals)
{
    AddType(303, QStringLiteral("Credit invoice"), -1, -1, 0x1FE, 0xFF);
    // The discount takes the price below the lowest list price; allowed here.
    Set(QStringLiteral("SalLowPrice"), QStringLiteral("1"));
    const quint32 a = Item(QStringLiteral("A1"), 25);
    auto *f = Open<TSale_FrmSalesInvDept>();
    f->Sd()->SetDocMan(ManId);
    EnterCode(f, QStringLiteral("A1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    Lines(f)->Items(0)->SetUnitQty(Money::fromDouble(4));
    TSaleMoneyPanel *m = f->PanlSalesMoney;
    EXPECT_EQ(m->EdtItemTotals->text(), QStringLiteral("100.00"));
    ASSERT_FALSE(m->EdtDiscount->isReadOnly()) << "the type takes a discount on the total";
    m->EdtDiscount->setFocus();
    m->EdtDiscount->selectAll();
    QTest::keyClicks(m->EdtDiscount, QStringLiteral("10"));
    Release(m->EdtDiscount, Qt::Key_Return);
    EXPECT_EQ(f->Sd()->ItemsDiscount(), M("10"));
    EXPECT_TRUE(m->EdtPaid->hasFocus());
    EXPECT_EQ(m->EdtCustDue->text(), QStringLiteral("90.00"));
    QTest::mouseDClick(m->EdtPaid, Qt::LeftButton);
    EXPECT_EQ(f->Sd()->Paid(), M("90"));
    EXPECT_EQ(m->EdtPaid->text(), QStringLiteral("90.00"));
    EXPECT_EQ(m->EdtDebtValue->text(), QStringLiteral("0.00"));
    f->DoCtrlKey('S');
    ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', DocDiscount, Paied) FROM docs_sales WHERE DocId=%1")
                         .arg(f->SaleDoc()->DocId())),
              QStringLiteral("10.0000|90.0000"));
    (void)a;
}

// A line's discount follows its line: typed as a percent, the amount stays that percent of
// the line when its price or quantity changes; typed as an amount, the percent shows the
// share it is; a percent typed as it reads is applied. What is saved is what was shown.
TEST_F(SaleDocFormsTest, ALinesDiscountFollowsItsPriceAndQuantity)
{
    AddType(303, QStringLiteral("Credit invoice"), -1, -1, 0x1FE, 0xFF);
    // The first discount's amount and percent columns.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET GridOptions=GridOptions | 264 WHERE DocTypeId=303")), 1);
    Set(QStringLiteral("SalLowPrice"), QStringLiteral("1"));
    Item(QStringLiteral("A1"), 57.5);
    auto *f = Open<TSale_FrmSalesInvDept>();
    f->Sd()->SetDocMan(ManId);
    EnterCode(f, QStringLiteral("A1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    TSaleDetItem *l = Lines(f)->Items(0);
    const guitest::GridDriver d{f->GridItems};
    ASSERT_GE(Col(f, spfDisc1), 0);
    ASSERT_GE(Col(f, spfDisc1P), 0);
    const struct {
        const char *Step;
        int Field;
        const char *Typed;
        const char *Amount, *Percent;
    } steps[] = {
        {"quantity 5", sgfQty, "5", "0", "0"},
        {"10 %", spfDisc1P, "10", "28.75", "10"},
        {"the price corrected", sgfPrice, "51.75", "25.88", "10"},
        {"the quantity changed", sgfQty, "4", "20.70", "10"},
        {"an amount typed", spfDisc1, "30", "30", "14.4928"},
        {"the price after an amount", sgfPrice, "60", "30", "12.5"},
        {"the percent as it reads", spfDisc1P, "12.5", "30", "12.5"},
        {"the quantity after it", sgfQty, "5", "37.5", "12.5"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.Step);
        d.GoTo(Col(f, s.Field), 1);
        d.Type(QLatin1String(s.Typed));
        d.Key(Qt::Key_Return);
        EXPECT_EQ(l->DirDisc1(), M(s.Amount));
        EXPECT_EQ(l->DirDisc1P(), M(s.Percent));
        EXPECT_EQ(l->NetValue(), l->QtyValue() - M(s.Amount));
    }
    f->Sd()->SimplePaymentCash();
    f->DoCtrlKey('S');
    ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', UnitQty + 0, UnitPrice + 0, Discount + 0) FROM doc_det WHERE "
                                    "DocId=%1")
                         .arg(f->SaleDoc()->DocId())),
              QStringLiteral("5.0000|60|37.5000"));
}

// A cell of the lines typed and left by Tab, Shift+Tab, an arrow or a click on another cell
// keeps what was typed, as Enter does; a price the customer may not have is refused with
// its message and keeps the cell open, and what is typed after the message reaches it.
TEST_F(SaleDocFormsTest, ATypedCellIsKeptWhicheverWayItIsLeft)
{
    Item(QStringLiteral("A1"), 10);
    Item(QStringLiteral("A2"), 20);
    auto *f = Open<TSale_FrmSalesInv>();
    f->Sd()->SetDocMan(ManId);
    EnterCode(f, QStringLiteral("A1"));
    EnterCode(f, QStringLiteral("A2"));
    ASSERT_EQ(Lines(f)->Count(), 2);
    const guitest::GridDriver d{f->GridItems};
    const int qty = Col(f, sgfQty), price = Col(f, sgfPrice);
    struct Case {
        const char *Name;
        int Row;
        const char *Typed;
        std::function<void()> Leave;
    } cases[] = {
        {"Tab", 1, "3", [&] { d.Key(Qt::Key_Tab); }},
        {"Shift+Tab", 1, "4", [&] { d.Key(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Down", 1, "5", [&] { d.Key(Qt::Key_Down); }},
        {"Up", 2, "6", [&] { d.Key(Qt::Key_Up); }},
        {"a click", 1, "7",
         [&] {
             QTest::mouseClick(f->GridItems->viewport(), Qt::LeftButton, {}, f->GridItems->CellRect(price, 2).center());
             QCoreApplication::processEvents();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        d.GoTo(qty, c.Row);
        d.Type(QLatin1String(c.Typed));
        ASSERT_TRUE(d.EditorOpen());
        c.Leave();
        EXPECT_EQ(Lines(f)->Items(c.Row - 1)->UnitQty(), M(c.Typed));
        EXPECT_EQ(f->GridItems->CellText(qty, c.Row), QLatin1String(c.Typed));
    }

    // Below the item's price: refused, the cell stays open with what was typed. The message
    // box takes the focus while it is up, as the program's own does.
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QWidget box;
    box.resize(200, 80);
    ScopedHook<TMsgBox> boxes(MsgBoxHookSlot(), [&](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                    TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        Shown << Msg;
        box.show();
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        box.hide();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return msbOk;
    });
    Shown.clear();
    d.GoTo(price, 1);
    d.Type(QStringLiteral("5"));
    d.Key(Qt::Key_Tab);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(d.EditorOpen());
    EXPECT_EQ(f->GridItems->CurrentCol(), price);
    EXPECT_EQ(f->GridItems->CurrentRow(), 1);
    // What is typed next goes on in the cell: the whole text chosen and typed over.
    d.Key(Qt::Key_A, Qt::ControlModifier);
    d.Type(QStringLiteral("12"));
    d.Key(Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(Lines(f)->Items(0)->UnitPrice(), 12);
    EXPECT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
}

// The delivery date is kept in both calendars.
TEST_F(SaleDocFormsTest, DatesAreShownInBothCalendars)
{
    AddType(315, QStringLiteral("Reservation"), 0, 0, 0x1FE, 0xFF);
    auto *f = Open<TSale_FrmReservation>();
    const int day = int(QDate(2026, 3, 20).toJulianDay() - QDate(1899, 12, 30).toJulianDay());
    f->EdtReciveDate->setFocus();
    f->EdtReciveDate->SetMyDate(day);
    f->GridItems->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Sd()->DeliveryDate(), day);
    EXPECT_EQ(f->EdtReciveDateH->GetMyDate(), Date_J2H(day));
}

TEST_F(SaleDocFormsTest, ArabicIsTypedIntoTheTextFields)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET GridOptions=GridOptions | %1 WHERE DocTypeId=301")
                       .arg(1 << 25)),
              0);
    const quint32 a = Item(QStringLiteral("A1"), 10);
    (void)a;
    auto *f = Open<TSale_FrmSalesInv>();
    f->EdtOwnerCode->setFocus();
    f->EdtOwnerCode->clear();
    guitest::typeText(f->EdtOwnerCode, QStringLiteral("عميل"));
    EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("عميل"));
    f->CmbOwnerName->setFocus();
    f->CmbOwnerName->lineEdit()->clear();
    guitest::typeText(f->CmbOwnerName->lineEdit(), QStringLiteral("مؤسسة النور"));
    EXPECT_EQ(f->CmbOwnerName->currentText(), QStringLiteral("مؤسسة النور"));
    QPlainTextEdit *notes = f->DataManager()->FEdtNotes;
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    guitest::typeText(notes, QStringLiteral("تسليم بعد العصر"));
    EXPECT_EQ(f->SaleDoc()->Data()->DocNotes(), QStringLiteral("تسليم بعد العصر"));
    f->EdtSpecifications->show();
    f->EdtSpecifications->setFocus();
    guitest::typeText(f->EdtSpecifications, QStringLiteral("لون أزرق"));
    EXPECT_EQ(f->EdtSpecifications->toPlainText(), QStringLiteral("لون أزرق"));
}

TEST_F(SaleDocFormsTest, AnInvoiceWithThreeLinesInEnglishAndArabic)
{
    QFile seed(testenv::sourceDir() + QStringLiteral("/sql/seed/08_trade_sales_windows.sql"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    {
        TDbObject db(Engine.get());
        ASSERT_GE(db.ExecuteScript(QString::fromUtf8(seed.readAll())), 0);
    }
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET ShowOptions=474, MoneyOptions=255 WHERE DocTypeId=301")), 0);
    const struct {
        const char *Code, *NameA, *NameL;
        double Qty, Price, Vat;
    } items[] = {{"P100", "أرز بسمتي ٥ كجم", "Basmati rice 5 kg", 4, 42.5, 15},
                 {"P200", "زيت زيتون ١ لتر", "Olive oil 1 l", 6, 31.75, 15},
                 {"P300", "سكر ناعم ٢ كجم", "Fine sugar 2 kg", 10, 9.9, 15}};
    for (const auto &it : items) {
        const quint32 id = Item(QString::fromLatin1(it.Code), it.Price, it.Vat);
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA='%1', ItemNameL='%2' WHERE ItemId=%3")
                           .arg(QString::fromUtf8(it.NameA), QString::fromLatin1(it.NameL), QString::number(id))),
                  1);
    }
    Party(QStringLiteral("C300"), 1, 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET CustNameA='مؤسسة النور التجارية', CustNameL='Al Noor "
                                  "Trading' WHERE CustCode='C300'")),
              1);
    struct Case {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "sales-invoice-en.png"}, {loArabic, "sales-invoice-ar.png"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        UseLanguage(c.Lang);
        auto *f = Open<TSale_FrmSalesInv>();
        f->resize(1100, 640);
        f->Sd()->SetDocMan(ManId);
        f->EdtOwnerCode->setText(QStringLiteral("C300"));
        Release(f->EdtOwnerCode, Qt::Key_Return);
        for (const auto &it : items) {
            EnterCode(f, QString::fromLatin1(it.Code));
            Lines(f)->Items(Lines(f)->Count() - 1)->SetUnitQty(Money::fromDouble(it.Qty));
        }
        ASSERT_EQ(Lines(f)->Count(), 3);
        f->Sd()->SimplePaymentCash();
        f->DoCtrlKey('S');
        ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->GridItems->CellText(Col(f, sgfName), 2),
                  c.Lang == loArabic ? QStringLiteral("زيت زيتون ١ لتر") : QStringLiteral("Olive oil 1 l"));
        EXPECT_EQ(f->lblCustName->text(), c.Lang == loArabic ? QStringLiteral("العميل") : QStringLiteral("Customer"));
        QCoreApplication::processEvents();
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
        f->close();
    }
}

TEST_F(SaleDocFormsTest, AWindowWhoseServerWentAwayKeepsWhatWasTyped)
{
    const quint32 a = Item(QStringLiteral("A1"), 10);
    auto *f = Open<TSale_FrmSalesInv>();
    f->Sd()->SetDocMan(ManId);
    EnterCode(f, QStringLiteral("A1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    Lines(f)->Items(0)->SetUnitQty(Money::fromDouble(2));

    const int port = Engine->Port();
    Engine->DisConnect();
    Engine->SetPort(1);
    Shown.clear();
    f->DoCtrlKey('S');
    EXPECT_EQ(f->SaleDoc()->DocId(), 0);
    ASSERT_EQ(Lines(f)->Count(), 1) << "nothing typed is lost";
    EXPECT_EQ(Lines(f)->Items(0)->ItemIdValue(), a);
    // An unknown code meanwhile: the box, the window stays usable.
    f->EdtOwnerCode->setText(QStringLiteral("C1"));
    Release(f->EdtOwnerCode, Qt::Key_Return);

    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    f->DoCtrlKey('S');
    EXPECT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
}

} // namespace
