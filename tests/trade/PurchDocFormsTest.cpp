// The purchase document windows: each window's type, form and buttons, the return window's
// F4, the order offered as the source of an invoice from an order, stored purchases opened
// from anywhere, the totals by the type's options, the supplier typed by code, Arabic typed
// into the text fields, the pictures people look at, and a window whose server went away.

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include "../controls/GridDriver.h"
#include "SaleWinFixture.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/CustomModule.h"
#include "documents/forms/BasicDataManager.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreModule.h"
#include "support/TestEnv.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"
#include "trade/forms/PurchDocForms.h"
#include "trade/forms/SalePurchGrid.h"

namespace {

using namespace tradetest;

// A purchase module for storing documents with no window: it answers each notification itself and
// keeps the message code, so a refused save can be explained by StorePurchase.
class TQuietPurchModule : public TPurchaseModule
{
public:
    using TPurchaseModule::TPurchaseModule;
    // Setting Handled tells the caller that the message was dealt with. Only the code is kept; the
    // other arguments are ignored.
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &) override
    {
        Handled = true;
        Notified << MsgCode;
    }
    // Left empty on purpose: whatever the base class does after a save is skipped for purchases
    // that are only test data.
    void AfterDocSave() override {}
    QList<int> Notified;
};

// The fixture of the purchase windows. On top of the sale fixture it adds the seeded purchase
// types, the module and the windows, and gives the tests short ways to reach a window's lines,
// columns and stored documents.
class PurchDocFormsTest : public SaleWinTest
{
protected:
    // The steps depend on each other: the base fixture provides Engine and Helper, the script then
    // fills the database through Engine, and the texts are loaded from it before the tests open
    // windows.
    void SetUp() override
    {
        SaleWinTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // looked for here before Engine is used.
        if (HasFatalFailure())
            return;
        // The purchase types and the windows' texts a company starts with (the fixture's
        // invoice type stays as it is).
        QFile seed(testenv::sourceDir() + QStringLiteral("/sql/seed/08_trade_purchase_windows.sql"));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        {
            // The inner scope ends the database object's life before the texts are loaded. A
            // negative result of the script means that it failed.
            TDbObject db(Engine.get());
            ASSERT_GE(db.ExecuteScript(QString::fromUtf8(seed.readAll())), 0);
        }
        // Has to come after the script, otherwise the texts it has just put into the database
        // would not be among those loaded.
        Helper->LoadDbStrings();
        RegisterPurchaseModule();
        RegisterPurchDocForms();
    }
    // Turns a field id such as sgfCode into its grid column, so the tests do not depend on the
    // order in which a window shows its columns.
    static int Col(TPurch_DocFormBase *F, int Id) { return F->GridManager()->FieldIndexToGridCol(Id); }
    static TPurchDocDetails *Lines(TPurch_DocFormBase *F) { return F->GetPurchDoc()->Items(); }
    // Enters a code on the line after the existing ones: the line count is also the zero-based
    // index of the next line, 0 for an empty document. This function hides the base one of the
    // same name, hence the qualified call.
    static void EnterCode(TPurch_DocFormBase *F, const QString &Code)
    {
        SaleWinTest::EnterCode(F, Col(F, sgfCode), Lines(F)->Count(), Code);
    }
    // A stored purchase of the type from the supplier with one line of each (item,
    // quantity, price); its id (0 when it was not saved).
    qint64 StorePurchase(int Type, std::initializer_list<std::tuple<quint32, double, double>> Items, quint32 Supp)
    {
        auto m = MakeModule<TQuietPurchModule>(qint16(Type), Engine.get());
        m->SetPremissions(31);
        m->UseStore(1);
        // Without a document the result is 0, which the callers catch by asserting that the id is
        // above 0.
        TPurchaseDoc *d = m->Doc();
        if (!d)
            return 0;
        d->SalesData()->SetCustId(Supp);
        for (const auto &[item, qty, price] : Items)
            Line(d, item, qty, price);
        if (!d->Save()) {
            // ADD_FAILURE is used because the ASSERT macros return without a value and cannot
            // stand in a function that returns an id. value(0) gives 0 when no message was
            // recorded, where an index would run past the end of the list.
            ADD_FAILURE() << "the purchase was not saved: " << m->Notified.value(0);
            return 0;
        }
        return d->DocId();
    }
};

// Runs the same checks over a table of window classes, so a new purchase window needs one more row
// with its document type, window number and the two buttons it shows.
TEST_F(PurchDocFormsTest, EachWindowEditsItsTypeUnderItsWindowNumber)
{
    struct Case {
        const char *Class;
        int Type, FormId;
        bool AddItemButton, SourceButton;
    };
    const Case cases[] = {{"TPurch_FrmPurchasesInv", 401, 409, true, false},
                          {"TPurch_FrmInvReturn", 402, 411, false, false},
                          {"TPurch_FrmPurchaseOrder", 403, 410, true, false},
                          {"TPurch_FrmPurchasesInvOrder", 406, 419, true, true}};
    // Counts the requests for a new item over all the windows. It is declared before the hook,
    // whose lambda refers to it, and so outlives it.
    int added = 0;
    ScopedHook<StoreHooks::TAddNewItemPopupFunc> addItem;
    // Takes the place of the new item popup: it counts the call and returns false, leaving the
    // code and name arguments untouched.
    addItem.Install(StoreHooks::AddNewItemPopupFunc2, [&](quint32 &, QString &, QString &) {
        ++added;
        return false;
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Class);
        // The cast gives null both when no window was opened and when the window is not a purchase
        // window; the next line catches either.
        auto *f = qobject_cast<TPurch_DocFormBase *>(OpenByName(QString::fromLatin1(c.Class)));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->GetPurchDoc());
        EXPECT_EQ(f->GetPurchDoc()->DocType(), c.Type);
        EXPECT_EQ(int(f->FormId()), c.FormId);
        EXPECT_EQ(int(f->ModuleId()), 4);
        EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" - Main store"))) << f->windowTitle().toStdString();
        // isVisibleTo(f) tells whether the button would show if the window did, so the result does
        // not hang on the window being on the screen.
        EXPECT_EQ(f->BtnAddItem->isVisibleTo(f), c.AddItemButton);
        EXPECT_EQ(f->btnLoadSrcInvoice->isVisibleTo(f), c.SourceButton);
        EXPECT_EQ(f->lblCustName->text(), QStringLiteral("Supplier"));
        // A new purchase is from the general supplier, with the purchase man; no man panel.
        EXPECT_EQ(f->EdtOwnerCode->text(), f->Sd()->GetCustCode());
        // Party 2 is the general supplier that a new purchase starts with.
        EXPECT_EQ(f->Sd()->CustId(), 2u);
        EXPECT_FALSE(f->PanMan->isVisibleTo(f));
        // F4 asks for a new store item in every window, the return's too.
        const int before = added;
        // The count is compared with its value just before the key, since earlier windows have
        // already raised it.
        f->GridItems->setFocus();
        f->DoFunctionKey(VK::F4);
        EXPECT_EQ(added, before + 1);
    }
}

// Only the invoice from an order asks for a source, and it asks for a purchase order.
TEST_F(PurchDocFormsTest, TheInvoiceFromAnOrderTakesAnOrderAsItsSource)
{
    const quint32 supp = Party(QStringLiteral("S100"), 2, 0);
    const quint32 a = Item(QStringLiteral("A1"), 10);
    // The order is stored without a window, giving the source hook a real document id to hand
    // back.
    const qint64 order = StorePurchase(403, {{a, 4, 7.5}}, supp);
    ASSERT_GT(order, 0);
    std::vector<std::pair<int, int>> asked;
    ScopedHook<TGetOtherDocIdFunc> pick;
    // Stands in for the choice of a document: it notes what was asked for and answers with the
    // stored order. Returning true means that a choice was made.
    pick.Install(FGetOtherDocId, [&](TModule *, int Mode, int Type, qint64 &Id) {
        asked.emplace_back(Mode, Type);
        Id = order;
        return true;
    });
    auto *f = Open<TPurch_FrmPurchasesInvOrder>();
    ASSERT_TRUE(f->btnLoadSrcInvoice->isVisible());
    f->btnLoadSrcInvoice->click();
    // Fatal, because the next line reads the first element; it also shows that one click asks only
    // once.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(int(mpDocType), 403));
    // Taking the order links it to the invoice and brings its supplier along, so S100 replaces the
    // general supplier that the window opened with.
    EXPECT_EQ(f->GetPurchDoc()->Data()->OtherDocId(), order);
    EXPECT_EQ(f->Sd()->CustId(), supp);
    EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("S100"));
}

// Stores purchases without a window and then opens them by class name and id, first an invoice
// checked in detail, then one document of each other type.
TEST_F(PurchDocFormsTest, StoredPurchasesOpenFromAnywhereInTheWindowOfTheirType)
{
    const quint32 supp = Party(QStringLiteral("S200"), 2, 0);
    const quint32 a = Item(QStringLiteral("A1"), 10);
    const quint32 b = Item(QStringLiteral("B1"), 4);
    // Two lines, 2 x 10 and 3 x 4, give 20 + 12 = 32, the item total expected below.
    const qint64 inv = StorePurchase(401, {{a, 2, 10}, {b, 3, 4}}, supp);
    ASSERT_GT(inv, 0);
    auto *f = qobject_cast<TPurch_DocFormBase *>(OpenStored(QStringLiteral("TPurch_FrmPurchasesInv"), inv));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetPurchDoc()->DocId(), inv);
    EXPECT_EQ(f->GridItems->CellText(Col(f, sgfCode), 1), QStringLiteral("A1"));
    EXPECT_EQ(f->GridItems->CellText(Col(f, sgfCode), 2), QStringLiteral("B1"));
    EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("S200"));
    EXPECT_EQ(f->PanlSalesMoney->EdtItemTotals->text(), QStringLiteral("32.00"));

    // A request naming a line selects its row.
    const quint32 second = Lines(f)->Items(1)->DetId();
    // The same invoice is requested again, this time with the id of its second line.
    auto *again = qobject_cast<TPurch_DocFormBase *>(
        OpenStored(QStringLiteral("TPurch_FrmPurchasesInv"), inv, {QStringLiteral("SD"), 1, qint64(second)}));
    ASSERT_NE(again, nullptr);
    // Grid row 0 is the heading, so the second line, Items(1), is in row 2.
    EXPECT_EQ(again->GridItems->CurrentRow(), 2);

    // Each purchase type opens in its own window.
    const struct {
        int Type;
        const char *Class;
    } kinds[] = {{402, "TPurch_FrmInvReturn"}, {403, "TPurch_FrmPurchaseOrder"}, {406, "TPurch_FrmPurchasesInvOrder"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.Class);
        const qint64 id = StorePurchase(k.Type, {{a, 1, 10}}, supp);
        ASSERT_GT(id, 0);
        auto *w = qobject_cast<TPurch_DocFormBase *>(OpenStored(QString::fromLatin1(k.Class), id));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetPurchDoc()->DocId(), id);
    }
    // A type without a purchase window gives an empty class name instead of falling back to one of
    // the others.
    EXPECT_TRUE(TDocOpenerPurchase::FormClassOfType(404).isEmpty());
}

// The amount due and the VAT show only with the type's net amount; the VAT percent is a
// plain number.
TEST_F(PurchDocFormsTest, TheTotalsFollowTheTypesOptions)
{
    // Money is a set of bits. The other fields say which panels must show for it: the amount due,
    // the VAT, the paid and the remaining amount.
    struct Case {
        const char *Name;
        quint32 Money;
        bool Due, Vat, Paid, Remain;
    };
    // 0xDF is 0xFF without bit 0x20, and the amount due and the VAT go together. 0xFE lacks only
    // bit 0x01, and all four panels go. 0x61 keeps bits 0x01, 0x20 and 0x40, and of the four only
    // the remaining amount is hidden.
    const Case cases[] = {{"everything", 0xFF, true, true, true, true},
                          {"total without the net", 0xDF, false, false, true, true},
                          {"payment without credit", 0x61, true, true, true, false},
                          {"no total", 0xFE, false, false, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The options are written before the window opens, so that it is built with them. Only a
        // negative result fails: the row may already hold the value, and MySQL by default counts
        // an unchanged row as 0.
        ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET MoneyOptions=%1 WHERE DocTypeId=401").arg(c.Money)),
                  0);
        auto *f = Open<TPurch_FrmPurchasesInv>();
        // Makes sure the document uses VAT at all; otherwise a hidden VAT panel would prove
        // nothing about the options.
        ASSERT_TRUE(f->GetPurchDoc()->UseVat());
        TPurchMoneyPanel *p = f->PanlSalesMoney;
        EXPECT_EQ(p->PanCustomerDue->isVisibleTo(f), c.Due);
        EXPECT_EQ(p->PanVat->isVisibleTo(f), c.Vat);
        EXPECT_EQ(p->PanPaid->isVisibleTo(f), c.Paid);
        EXPECT_EQ(p->PanRemain->isVisibleTo(f), c.Remain);
        f->close();
    }
    // The last case left 0xFE, which hides the VAT panel; 255 is 0xFF and brings all the panels
    // back.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET MoneyOptions=255 WHERE DocTypeId=401")), 0);
    auto *f = Open<TPurch_FrmPurchasesInv>();
    // A header that leaves the rate to each line shows no number of its own ("-" while there
    // is no line to take the rate from), never its mark -2.
    f->Sd()->SetVatPercentValue(Money::fromDouble(-2));
    // The mark was set on the header directly, so the fields are filled again from the document
    // before the text is read.
    f->PutData();
    EXPECT_EQ(f->PanlSalesMoney->EdtVatPrcent->text(), QStringLiteral("-"));
}

// Goes through the three outcomes of Return in the code field in one window: unknown, known and
// empty. Each step starts from the supplier and focus that the previous one left.
TEST_F(PurchDocFormsTest, ASupplierIsTypedByCode)
{
    const quint32 supp = Party(QStringLiteral("S300"), 2, 0);
    Item(QStringLiteral("A1"), 10);
    auto *f = Open<TPurch_FrmPurchasesInv>();
    // Drops earlier messages, because the list is compared as a whole below: the refusal has to be
    // the only message.
    Shown.clear();
    // An unknown code is refused in words naming the field; it stays selected and the
    // supplier stays.
    f->EdtOwnerCode->setText(QStringLiteral("NOPE"));
    Release(f->EdtOwnerCode, Qt::Key_Return);
    EXPECT_EQ(f->Sd()->CustId(), 2u);
    EXPECT_EQ(Shown, QStringList{masterdata::TCodeBox::NotFoundText(QStringLiteral("Supplier"), QStringLiteral("NOPE"))});
    // With the refused code still selected and the focus kept, the next typing replaces it.
    EXPECT_EQ(f->EdtOwnerCode->selectedText(), QStringLiteral("NOPE"));
    EXPECT_TRUE(f->EdtOwnerCode->hasFocus());
    // A known code becomes the supplier and the lines take the focus.
    f->EdtOwnerCode->setText(QStringLiteral(" S300 "));
    // The code was given with a space on each side; it is found all the same, and the field then
    // shows it trimmed.
    Release(f->EdtOwnerCode, Qt::Key_Return);
    EXPECT_EQ(f->Sd()->CustId(), supp);
    EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("S300"));
    EXPECT_TRUE(f->GridItems->hasFocus());
    // An empty code empties the name and gives it the focus.
    f->EdtOwnerCode->setText(QString());
    Release(f->EdtOwnerCode, Qt::Key_Return);
    EXPECT_TRUE(f->EdtOwnerName->currentText().isEmpty());
    EXPECT_TRUE(f->EdtOwnerName->hasFocus());
}

// The shown date edit gives the header its date, in either calendar.
// A supplier and an item named in Arabic only (as their windows save them when no Latin name
// is typed) are named so in the English window, not left blank: typed in, saved and opened
// again; what the supplier's record holds stays as it was given.
TEST_F(PurchDocFormsTest, ASupplierNamedInArabicOnlyIsNamedSoInTheEnglishWindow)
{
    const QString supplier = QStringLiteral("مؤسسة النخيل الطبية"), item = QStringLiteral("شاش طبي");
    const quint32 supp = Party(QStringLiteral("S500"), 2, 0);
    // At least one row must change here, otherwise the supplier would keep the name it was created
    // with and the test would check the wrong case.
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET CustNameA='%1', CustNameL='' WHERE CustId=%2")
                       .arg(supplier, QString::number(supp))),
              1);
    const quint32 itemId = Item(QStringLiteral("G1"), 4);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA='%1', ItemNameL='' WHERE ItemId=%2")
                       .arg(item, QString::number(itemId))),
              1);
    // The language is chosen before the window is opened, so the window is built in English.
    UseLanguage(loLatin);
    auto *f = Open<TPurch_FrmPurchasesInv>();
    f->EdtOwnerCode->setText(QStringLiteral("S500"));
    Release(f->EdtOwnerCode, Qt::Key_Return);
    ASSERT_EQ(f->Sd()->CustId(), supp);
    EXPECT_EQ(f->EdtOwnerName->currentText(), supplier);
    EnterCode(f, QStringLiteral("G1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    Lines(f)->Items(0)->SetUnitQty(Money::fromDouble(3));
    EXPECT_EQ(f->GridItems->CellText(Col(f, sgfName), 1), item);
    f->DoCtrlKey('S');
    const qint64 id = f->GetPurchDoc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    // The document has its own copy of the supplier's name, and the Arabic name must be in it even
    // though the window was English.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CustName FROM docs_sales WHERE DocId=%1").arg(id)), supplier);
    // Closed first, so that the names checked next come from the stored invoice.
    f->close();

    auto *again = qobject_cast<TPurch_FrmPurchasesInv *>(OpenStored(QStringLiteral("TPurch_FrmPurchasesInv"), id));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->EdtOwnerName->currentText(), supplier);
    EXPECT_EQ(again->GridItems->CellText(Col(again, sgfName), 1), item);
    // The separator shows both names in one value: a text ending in "|" means that the Latin name
    // is still empty and was not filled with the Arabic one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CustNameA, '|', CustNameL) FROM sal_customers WHERE CustId=%1")
                         .arg(supp)),
              supplier + QLatin1Char('|'));
}

// With these show options the plain date field and the payment date are hidden, and the date is
// entered in EdtDocDate2H. It must pass through the hidden field to reach the header.
TEST_F(PurchDocFormsTest, TheShownDateReachesTheHeader)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET ShowOptions=474 WHERE DocTypeId=401")), 0);
    auto *f = Open<TPurch_FrmPurchasesInv>();
    EXPECT_FALSE(f->EdtDocDate2->isVisibleTo(f));
    EXPECT_FALSE(f->EdtPayDate->isVisibleTo(f));
    // Ten days after the present date, so the checks cannot pass on a date that was never changed.
    const int day = f->EdtDocDate2->GetMyDate() + 10;
    // The field takes a day number in its own calendar. The wanted day is converted when the field
    // is Hijri, and both branches mean the same day.
    if (f->EdtDocDate2H->CalendarType() == ctHijri)
        f->EdtDocDate2H->SetMyDate(Date_J2H(day));
    else
        f->EdtDocDate2H->SetMyDate(day);
    // Setting the date in code does not leave the field, so the exit handler that carries the date
    // over is called directly.
    f->EdtDocDate2HExit();
    EXPECT_EQ(f->EdtDocDate2->GetMyDate(), day);
    EXPECT_EQ(f->Sd()->DeliveryDate(), day);
}

TEST_F(PurchDocFormsTest, ArabicIsTypedIntoTheTextFields)
{
    auto *f = Open<TPurch_FrmPurchasesInv>();
    QLineEdit *name = f->EdtOwnerName->lineEdit();
    // A combo box has a line edit only while it is editable; otherwise Qt returns null.
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->clear();
    guitest::typeText(name, QStringLiteral("مؤسسة الفجر"));
    EXPECT_EQ(f->EdtOwnerName->currentText(), QStringLiteral("مؤسسة الفجر"));
    f->EdtOwnerCode->setFocus();
    f->EdtOwnerCode->clear();
    // A letter followed by an Arabic-Indic digit: the code field is text, so the digit must stay
    // as typed and not become "1".
    guitest::typeText(f->EdtOwnerCode, QStringLiteral("م١"));
    EXPECT_EQ(f->EdtOwnerCode->text(), QStringLiteral("م١"));
    QPlainTextEdit *notes = f->DataManager()->FEdtNotes;
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    guitest::typeText(notes, QStringLiteral("توريد على دفعتين"));
    // The notes are in the document as soon as they are typed; nothing here leaves the field or
    // saves.
    EXPECT_EQ(f->GetPurchDoc()->Data()->DocNotes(), QStringLiteral("توريد على دفعتين"));
}

// Enters and saves the same invoice once in each language, checking the direction, an item name
// and the supplier caption before taking the picture.
TEST_F(PurchDocFormsTest, APurchaseInvoiceWithThreeLinesInEnglishAndArabic)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET ShowOptions=474, MoneyOptions=255 WHERE DocTypeId=401")),
              0);
    const struct {
        const char *Code, *NameA, *NameL;
        double Qty, Price;
    } items[] = {{"P100", "أرز بسمتي ٥ كجم", "Basmati rice 5 kg", 40, 35.5},
                 {"P200", "زيت زيتون ١ لتر", "Olive oil 1 l", 60, 24.75},
                 {"P300", "سكر ناعم ٢ كجم", "Fine sugar 2 kg", 100, 7.9}};
    for (const auto &it : items) {
        // The item is created first and then given both names by SQL, so each language has its own
        // text to show.
        const quint32 id = Item(QString::fromLatin1(it.Code), it.Price, 15);
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA='%1', ItemNameL='%2' WHERE ItemId=%3")
                           .arg(QString::fromUtf8(it.NameA), QString::fromLatin1(it.NameL), QString::number(id))),
                  1);
    }
    Party(QStringLiteral("S400"), 2, 0);
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET CustNameA='شركة الواحة للتوريدات', CustNameL='Al Waha "
                                  "Supplies' WHERE CustCode='S400'")),
              1);
    struct Case {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "purchase-invoice-en.png"}, {loArabic, "purchase-invoice-ar.png"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        // Set before opening, so the window's captions and direction are built for this language.
        UseLanguage(c.Lang);
        auto *f = Open<TPurch_FrmPurchasesInv>();
        f->resize(1100, 640);
        f->EdtOwnerCode->setText(QStringLiteral("S400"));
        Release(f->EdtOwnerCode, Qt::Key_Return);
        for (const auto &it : items) {
            EnterCode(f, QString::fromLatin1(it.Code));
            // The line just entered is the last one; its quantity and price are then set on the
            // document, without typing into the grid.
            TSalePurchDetItem *line = Lines(f)->Items(Lines(f)->Count() - 1);
            line->SetUnitQty(Money::fromDouble(it.Qty));
            line->SetUnitPrice(it.Price);
        }
        ASSERT_EQ(Lines(f)->Count(), 3);
        f->DoCtrlKey('S');
        ASSERT_GT(f->GetPurchDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        // Row 2 is the second item, since row 0 holds the headings.
        EXPECT_EQ(f->GridItems->CellText(Col(f, sgfName), 2),
                  c.Lang == loArabic ? QStringLiteral("زيت زيتون ١ لتر") : QStringLiteral("Olive oil 1 l"));
        EXPECT_EQ(f->lblCustName->text(), c.Lang == loArabic ? QStringLiteral("المورد") : QStringLiteral("Supplier"));
        // Lets waiting layout and paint events run, so that the picture shows the saved state.
        QCoreApplication::processEvents();
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        // The parts join into a file such as "screenshots-purchase-invoice-en.png" in the build
        // directory.
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
        f->close();
    }
}

// Saves once with the connection gone and once after it is back, in the same window, to show that
// the failed save costs neither the line nor the ability to save.
TEST_F(PurchDocFormsTest, AWindowWhoseServerWentAwayKeepsWhatWasTyped)
{
    const quint32 a = Item(QStringLiteral("A1"), 10);
    auto *f = Open<TPurch_FrmPurchasesInv>();
    EnterCode(f, QStringLiteral("A1"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    Lines(f)->Items(0)->SetUnitQty(Money::fromDouble(2));

    // Kept so that the real port can be set again after the outage.
    const int port = Engine->Port();
    Engine->DisConnect();
    // Disconnecting alone might be undone by a reconnect; with port 1, where no database server is
    // expected, such an attempt fails too.
    Engine->SetPort(1);
    f->DoCtrlKey('S');
    // An id of 0 means that the document is still unsaved.
    EXPECT_EQ(f->GetPurchDoc()->DocId(), 0);
    ASSERT_EQ(Lines(f)->Count(), 1) << "nothing typed is lost";
    EXPECT_EQ(Lines(f)->Items(0)->ItemIdValue(), a);
    // A supplier lookup while the server is away. Nothing is checked right after it; the save
    // below shows that the window and its document still work.
    f->EdtOwnerCode->setText(QStringLiteral("S1"));
    Release(f->EdtOwnerCode, Qt::Key_Return);

    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    // A new connection to MySQL does not carry over the database chosen on the old one, so it is
    // selected again before the save.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    f->DoCtrlKey('S');
    EXPECT_GT(f->GetPurchDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    // Exactly one stored line: the earlier failed attempt must not lead to the line being lost or
    // written twice.
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1").arg(f->GetPurchDoc()->DocId())), 1);
}

} // namespace
