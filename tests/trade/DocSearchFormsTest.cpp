// The document and invoice search windows of the "find" action.

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "TradeTestDb.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/login/Login.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "documents/forms/DocSearchList.h"
#include "foundation/dates/DateUtils.h"
#include "stores/docs/StoreModule.h"
#include "trade/SaleModule.h"
#include "trade/tools/DocSearchForms.h"

namespace tradetest {
namespace {

// Checks the document and invoice search windows against rows written straight into the tables.
// SetUp empties the two find hooks, registers the windows and makes two customers and two items;
// Inv and DetLine then store documents and their lines. The filter tests build a window directly,
// press Display and compare the codes in the grid, while the others go through the sale module,
// which opens the window modally and gets the chosen document back. Further tests take the server
// away and save pictures in both languages.
class DocSearchFormsTest : public TradeDbTest
{
protected:
    void SetUp() override
    {
        TradeDbTest::SetUp();
        // The lines below insert customers and items, which needs the database that the base SetUp
        // prepares.
        if (HasFatalFailure())
            return;
        StoreFind.Install(StoreHooks::DoFindStoreDocFunc, nullptr);
        SaleFind.Install(SalePurchHooks::DoFindSalePurchDocFunc, nullptr);
        RegisterDocSearchForms();
        // C1 is the beginning of C12, so a search for C12 must not bring the invoices of C1.
        Cust1 = Party(QStringLiteral("C1"), 1, 1);
        Cust2 = Party(QStringLiteral("C12"), 1, 1);
        Item1 = Item(QStringLiteral("IT1"));
        Item2 = Item(QStringLiteral("XT9"));
    }
    void TearDown() override
    {
        SaleFind.Reset();
        StoreFind.Reset();
        TradeDbTest::TearDown();
    }

    // A stored invoice of the type in a store, with its party and amount.
    qint64 Inv(const QString &Code, quint32 Cust, const QString &Notes = QString(), int Type = 301, int Store = 1,
               int Deleted = 0, int Date = 45000, const QString &Paper = QString())
    {
        // The main type is the hundreds of the type, so 301 gives 3. The time is the day with .75
        // added: 45000 becomes 45000.75, which is 18:00. Notes are escaped and may hold quotes or
        // backslashes; the code and paper number go in as given and must not. Passing the values
        // in one arg call also keeps a percent sign in a note from being taken for a place marker.
        EXPECT_EQ(Exec(QStringLiteral("INSERT INTO docs (DocTypeId, MainType, DocCode, DocDate, DocTime, DocPaperNo, "
                                      "DocNotes, StoreId, BranchId, Deleted, DocIntegrationResult, DocCustomData) "
                                      "VALUES (%1, %2, '%3', %4, %4.75, '%5', '%6', %7, 1, %8, '', '')")
                           .arg(QString::number(Type), QString::number(Type / 100), Code, QString::number(Date), Paper,
                                Engine->EscapeString(Notes), QString::number(Store), QString::number(Deleted))),
                  1);
        // Read before the next insert, which could replace the connection's last id.
        const qint64 id = Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        // The stored name is Party followed by the customer's numeric id, which differs from the
        // name in the customer's own record.
        EXPECT_EQ(Exec(QStringLiteral("INSERT INTO docs_sales (DocId, CustId, CustName, CustomerDue) VALUES "
                                      "(%1, %2, 'Party %2', 123.5)")
                           .arg(QString::number(id), QString::number(Cust))),
                  1);
        return id;
    }
    void DetLine(qint64 Doc, quint32 Item, const QString &Memo = QString())
    {
        // The memo is put into the statement unescaped, so callers must pass text without quotes
        // or backslashes.
        EXPECT_EQ(Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitQty, Memo) VALUES "
                                      "(%1, 1, %2, 1, '%3')")
                           .arg(QString::number(Doc), QString::number(Item), Memo)),
                  1);
    }
    static QStringList Codes(TDocSearchFormBase *F)
    {
        QStringList l;
        // Goes by the result count and not by the grid's row count, because the grid keeps a row
        // even when nothing was found. The codes are sorted so that the comparison does not depend
        // on the grid's order.
        for (int r = 0; r < F->ResultCount(); ++r)
            l << F->Grid1->item(r, 0)->text();
        l.sort();
        return l;
    }
    std::unique_ptr<TJoin_FrmInvSearch> InvSearch(int Type = 301)
    {
        std::unique_ptr<TJoin_FrmInvSearch> f(MakeForm<TJoin_FrmInvSearch>(nullptr));
        // The unique_ptr owns the window; deleting itself on close would make it be freed twice.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        // The first value is the work store, where 0 means no restriction, and the second the
        // document type.
        f->SetBasicData(1, Type);
        return f;
    }

    ScopedHook<StoreHooks::TFindStoreDocFunc> StoreFind;
    ScopedHook<std::function<qint64(TSalePurchModule *, const QVariantList &)>> SaleFind;
    quint32 Cust1 = 0, Cust2 = 0, Item1 = 0, Item2 = 0;
};

} // namespace

TEST_F(DocSearchFormsTest, FiltersFindTheirInvoicesAndTypedTextStaysText)
{
    // The rows are near misses of one another: 312 contains 12 but does not start with it, "50
    // pieces" would match "50%" if the percent sign were a wildcard, and AB1 would match "A_" if
    // the underscore were one.
    Inv("12", Cust1, "abc here");
    Inv("120", Cust2, "50% off");
    Inv("12A", Cust1, "50 pieces");
    Inv("312", Cust1, "فاتورة أولى");
    Inv("A_1", Cust2, "back\\slash");
    Inv("AB1", Cust2, "it's");
    // This row and the next two have codes starting with 12, so each would turn up in the "12"
    // case if the deleted, type or store condition were missing.
    Inv("125", Cust1, "", 301, 1, 1);  // deleted
    Inv("126", Cust1, "", 302);        // another type
    Inv("127", Cust1, "", 301, 2);     // another store
    // The one invoice with a later day and a paper number; the date and paper cases look for it.
    const qint64 withLine = Inv("900", Cust1, "", 301, 1, 0, 45010, "P-77");
    DetLine(withLine, Item1, "red box");
    DetLine(Inv("901", Cust1), Item2, "blue");

    // One filter case: Fill types into a new window and Found lists the codes expected, in no
    // particular order.
    struct Case
    {
        const char *Name;
        std::function<void(TJoin_FrmInvSearch *)> Fill;
        QStringList Found;
    } cases[] = {
        {"no filter", [](TJoin_FrmInvSearch *) {},
         {"12", "120", "12A", "312", "900", "901", "A_1", "AB1"}},
        {"code starts with", [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtDocCode, "12"); },
         {"12", "120", "12A"}},
        {"notes anywhere", [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtNotes, " abc "); }, {"12"}},
        {"Arabic notes", [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtNotes, "أولى"); }, {"312"}},
        {"a typed % is a percent sign", [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtNotes, "50%"); },
         {"120"}},
        {"a typed _ is an underscore", [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtDocCode, "A_"); },
         {"A_1"}},
        {"a quote", [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtNotes, "it's"); }, {"AB1"}},
        {"a backslash", [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtNotes, "k\\s"); }, {"A_1"}},
        {"a quote that would end the statement",
         [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtItemNotes, "x') OR ('1'='1"); }, {}},
        {"customer code wins over the name",
         [](TJoin_FrmInvSearch *f) {
             // No party is called zzz, so if the name were applied as well as the code, nothing
             // would be found.
             guitest::typeText(f->EdtCustCode, "C12");
             guitest::typeText(f->EdtCustName, "zzz");
         },
         {"120", "A_1", "AB1"}},
        {"customer name", [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtCustName, "Party"); },
         {"12", "120", "12A", "312", "900", "901", "A_1", "AB1"}},
        {"item code", [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtItemCode, "IT"); }, {"900"}},
        {"line memo", [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtItemNotes, "blu"); }, {"901"}},
        {"paper serial", [](TJoin_FrmInvSearch *f) { guitest::typeText(f->EdtPaperNo, "P-"); }, {"900"}},
        {"from date",
         [](TJoin_FrmInvSearch *f) {
             // Day 45005 lies between the usual 45000 and the 45010 of invoice 900. Both date
             // edits get the same day, so the result does not hang on which of them is read.
             f->ChkFromDate->setChecked(true);
             f->EdtFromDate->SetDate(45005);
             f->EdtFromDateH->SetDate(45005);
         },
         {"900"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new window for each case keeps one case's filter from leaking into the next.
        auto f = InvSearch();
        c.Fill(f.get());
        f->BtnDisplay->click();
        // The case is const, so a copy is sorted to match the sorted list from Codes.
        QStringList expected = c.Found;
        expected.sort();
        EXPECT_EQ(Codes(f.get()), expected);
        EXPECT_GE(f->Grid1->rowCount(), 1) << "at least one row";
    }

    // Arabic typed into every text field stays as typed and searches as text.
    {
        auto a = InvSearch();
        const QString word = QStringLiteral("فاتورة");
        for (TMyEdit *e : {a->EdtNotes, a->EdtItemCode, a->EdtDocCode, a->EdtPaperNo, a->EdtItemNotes, a->EdtCustCode,
                           a->EdtCustName})
            guitest::typeText(e, word);
        // The word does occur in the notes of invoice 312, so finding nothing shows that the
        // filled fields narrow the search together.
        a->BtnDisplay->click();
        EXPECT_EQ(a->ResultCount(), 0);
        for (TMyEdit *e : {a->EdtNotes, a->EdtItemCode, a->EdtDocCode, a->EdtPaperNo, a->EdtItemNotes, a->EdtCustCode,
                           a->EdtCustName})
            EXPECT_EQ(e->text(), word) << e->objectName().toStdString();
    }

    // The notes are searched trimmed, and the edit shows them so.
    auto f = InvSearch();
    // The edit is read after the SQL has been built and before Display is pressed, so building the
    // SQL is enough to trim what it shows.
    guitest::typeText(f->EdtNotes, " abc ");
    EXPECT_TRUE(f->GetSearchSql().contains("(d.DocNotes LIKE '%abc%')"));
    EXPECT_EQ(f->EdtNotes->text(), QStringLiteral("abc"));
    f->BtnDisplay->click();
    // The cells of row 0 are read below, which makes sense only if the search found its invoice.
    ASSERT_EQ(f->ResultCount(), 1);
    // Three quarters of a day is 18 hours, so the stored time 45000.75 is shown as 18:00:00.
    EXPECT_EQ(f->Grid1->item(0, 1)->text(), DateToStr(45000) + QStringLiteral(" 18:00:00"));
    EXPECT_EQ(f->Grid1->item(0, 2)->text(), MoneyFmt(M("123.5")));
    EXPECT_EQ(f->Grid1->item(0, 3)->text(), QStringLiteral("C1"));
    // The invoice row holds Party with the numeric id, so this text shows that the name comes from
    // the customer's record.
    EXPECT_EQ(f->Grid1->item(0, 4)->text(), QStringLiteral("Party C1"));
}

TEST_F(DocSearchFormsTest, StockDocumentSearchNeedsLinesForItemConditions)
{
    // Stores a receipt of type 201 and gives its id. The code is used twice, so R1 gets the note
    // "n R1".
    const auto add = [this](const QString &Code, int Store) {
        Exec(QStringLiteral("INSERT INTO docs (DocTypeId, MainType, DocCode, DocDate, DocNotes, StoreId, BranchId, "
                            "DocIntegrationResult, DocCustomData) VALUES (201, 2, '%1', 45000, 'n %1', %2, 1, '', '')")
                 .arg(Code, QString::number(Store)));
        return Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
    };
    DetLine(add("R1", 1), Item1);
    add("R2", 1); // no lines
    add("R3", 2);
    std::unique_ptr<TJoin_FrmDocSearch> f(MakeForm<TJoin_FrmDocSearch>(nullptr));
    f->SetBasicData(1, 201);
    f->BtnDisplay->click();
    // R2 has no lines and must still be listed while no item condition is set. R3 is missing
    // because it belongs to store 2.
    EXPECT_EQ(Codes(f.get()), QStringList({"R1", "R2"}));
    EXPECT_EQ(f->Grid1->item(0, 1)->text(), DateToStr(45000));
    guitest::typeText(f->EdtItemCode, "IT1");
    f->BtnDisplay->click();
    // With an item code given, a document needs a matching line, so R2 drops out.
    EXPECT_EQ(Codes(f.get()), QStringList({"R1"}));
    // Every store without a work store.
    f->SetBasicData(0, 201);
    // The same window is used again, so the item code must go or R1 alone would be found.
    f->EdtItemCode->clear();
    f->BtnDisplay->click();
    EXPECT_EQ(Codes(f.get()), QStringList({"R1", "R2", "R3"}));
}

TEST_F(DocSearchFormsTest, ArrowToTheSecondRowAndEnterGivesItsDocument)
{
    Inv("0001", Cust1);
    Inv("0002", Cust2);
    Inv("0003", Cust1);
    TTestSaleModule *m = Module(301);
    // SetUp put an empty function in this hook before registering the windows, so a filled one
    // shows that the registration took effect.
    ASSERT_TRUE(bool(SalePurchHooks::DoFindSalePurchDocFunc));
    QString second;
    // The script runs while FindDoc is waiting, so capturing the test's locals by reference is
    // fine.
    guitest::onNextModal([&](QWidget *w) {
        auto *f = dynamic_cast<TJoin_FrmInvSearch *>(w);
        ASSERT_NE(f, nullptr);
        // Pressed before any search, OK has no document to give and must leave the window open.
        f->BtnOk->click();
        EXPECT_TRUE(f->isVisible()) << "nothing chosen yet";
        f->BtnDisplay->click();
        ASSERT_EQ(f->ResultCount(), 3);
        // Starts on the first row, so that a single Down lands on row 1.
        f->Grid1->setCurrentCell(0, 0);
        QTest::keyClick(f->Grid1, Qt::Key_Down);
        // The code is read from the grid before Enter closes the window, and the expected id is
        // looked up by it, so the test does not rely on the order of the results.
        second = f->Grid1->item(1, 0)->text();
        QTest::keyClick(f->Grid1, Qt::Key_Return);
        // A window left open would keep FindDoc waiting, so it is closed after the failure is
        // noted.
        if (f->isVisible()) {
            ADD_FAILURE() << "Enter did not confirm";
            f->close();
        }
    });
    const qint64 id = m->FindDoc({});
    EXPECT_EQ(id, Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocCode='%1'").arg(second)).toLongLong());

    // Cancel gives none.
    guitest::onNextModal([](QWidget *w) {
        auto *f = dynamic_cast<TJoin_FrmInvSearch *>(w);
        f->BtnDisplay->click();
        // A row is current when Cancel is pressed, so the 0 comes from cancelling and not from a
        // lack of choice.
        f->Grid1->setCurrentCell(0, 0);
        f->BtnCancel->click();
    });
    EXPECT_EQ(m->FindDoc({}), 0);
}

TEST_F(DocSearchFormsTest, SearchForSourceGivesTheChosenInvoice)
{
    Inv("0001", Cust1);
    // The module below has type 302 while both invoices have type 301, the source type it asks
    // for.
    const qint64 chosen = Inv("0002", Cust2);
    RegisterSaleModule();
    TTestSaleModule *m = Module(302);
    guitest::onNextModal([&](QWidget *w) {
        auto *f = dynamic_cast<TJoin_FrmInvSearch *>(w);
        ASSERT_NE(f, nullptr);
        guitest::typeText(f->EdtDocCode, "0002");
        f->BtnDisplay->click();
        f->Grid1->setCurrentCell(0, 0);
        f->BtnOk->click();
        // As long as the window is open DocSearchForSource does not return, so the failure is
        // recorded and the window closed.
        if (f->isVisible()) {
            ADD_FAILURE() << "the window stayed open";
            f->close();
        }
    });
    std::unique_ptr<TDocSearchRecord> r = m->DocSearchForSource(301);
    // The record is read on the next lines, so a null must stop the test here.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->DocId(), chosen);
    EXPECT_EQ(r->Code(), QStringLiteral("0002"));
    EXPECT_EQ(r->L(), QStringLiteral("Party C12"));
}

TEST_F(DocSearchFormsTest, ALostServerLeavesAnEmptyGridAndOkDoesNothing)
{
    Inv("0001", Cust1);
    guitest::ScriptedMsgBox msgs({msbNo, msbNo, msbNo, msbNo}); // do not try to connect again
    auto f = InvSearch();
    f->show();
    guitest::typeText(f->EdtCustName, QStringLiteral("أحمد"));
    // Dropping the connection alone would let the engine connect again; with the port changed to 1
    // a new attempt fails too.
    Engine->DisConnect();
    Engine->SetPort(1);
    f->BtnDisplay->click();
    EXPECT_EQ(f->ResultCount(), 0);
    // Row 0 is asked for with no result behind it: a current cell must not be enough for OK to
    // confirm.
    f->Grid1->setCurrentCell(0, 0);
    f->BtnOk->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->IsOk());
    // The flag is global to the program and is put back, so that nothing from this test reaches
    // the next one.
    AppTerminateRequested = false;
}

TEST_F(DocSearchFormsTest, ScreenshotsInBothLanguages)
{
    Inv("0001", Cust1, "فاتورة نقدية");
    Inv("0002", Cust2, "Cash invoice");
    for (TLangOption lang : {loLatin, loArabic}) {
        const QString suffix = lang == loArabic ? QStringLiteral("ar") : QStringLiteral("en");
        // The direction is set before the window is made, so it is laid out from the start in the
        // direction that goes with the language.
        guitest::LayoutDirectionScope dir(lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        auto f = InvSearch();
        f->SetLang(lang);
        f->BtnDisplay->click();
        f->show();
        // The label and the column heading are checked as well, since a picture alone would not
        // fail on a wrong language.
        EXPECT_EQ(f->LblNotes->text(), lang == loArabic ? QStringLiteral("الملاحظات:") : QStringLiteral("Notes:"));
        EXPECT_EQ(f->Grid1->horizontalHeaderItem(0)->text(),
                  lang == loArabic ? QStringLiteral("رقم المستند") : QStringLiteral("Document code"));
        // An empty path means that no picture was saved.
        EXPECT_FALSE(guitest::saveScreenshot(f.get(), QStringLiteral("invoice-search-") + suffix).isEmpty());
    }
}

} // namespace tradetest
