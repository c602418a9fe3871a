// The count windows offscreen: the staged count window with the list of its sheets and
// the embedded sheet window, sheets entered there (Arabic typed into every text field),
// stored counts, sheets and adjustments opened from anywhere, the pictures people look at,
// and the windows with the server stopped.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include "StoreWinFixture.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/MyEdit.h"
#include "documents/forms/BasicDataManager.h"
#include "stores/docs/InventoryDoc.h"
#include "stores/forms/InventoryForms.h"
#include "support/TestEnv.h"

namespace {

using namespace storetest;

// Each test drives real windows and documents against the test database. StoredCount saves a count
// with its sheets through the document modules, OpenStored finds the window a stored document
// opens in, and Cell and SubCol read the grids. Messages raised along the way are looked up in
// Shown, which tests clear first when they need only the latest ones.
class InventoryFormsTest : public StoreWinTest
{
protected:
    // The inventory scripts are appended to the base list, so they stand after the base scripts,
    // the schema before its seed.
    QStringList SchemaFiles() const override
    {
        return StoreWinTest::SchemaFiles() << QStringLiteral("sql/schema/06_stores_inventory.sql")
                                           << QStringLiteral("sql/seed/06_stores_inventory.sql");
    }
    void SetUp() override
    {
        // A failed ASSERT in the base only leaves the base's own SetUp, so the failure has to be
        // asked for before going on.
        StoreWinTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterInventoryDocs();
        RegisterInventoryForms();
        // Latin names are derived from the item code, so P100 becomes "Item P100". Only items that
        // already exist are renamed; StoredCount repeats the statement for the items it adds.
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL=CONCAT('Item ', ItemCode)")), 0);
    }
    void TearDown() override
    {
        // The modules were made with the raw pointer from Engine.get(), so they are destroyed
        // before the base class tears down.
        CountModules.clear();
        StoreWinTest::TearDown();
    }

    // A saved count of store 1 with two sheets (the second also with Arabic notes); the
    // ids of the count and the sheets.
    struct TStoredCount
    {
        // An id left at 0 means that nothing was saved, which is why the tests assert the ids they
        // use to be greater than 0.
        qint64 Count = 0, Sheet1 = 0, Sheet2 = 0;
    };
    // The receipt brings in 10 of P100 and 5 of P200. Sheet 1 then counts 3 and 5 of them, sheet 2
    // counts 4 of P100 alone. The checks here are EXPECT because ASSERT cannot be used in a
    // function that returns a value; the caller has to check the ids.
    TStoredCount StoredCount()
    {
        TStoredCount r;
        const quint32 a = SaveItem(QStringLiteral("P100"), QStringLiteral("قلم حبر أزرق"));
        const quint32 b = SaveItem(QStringLiteral("P200"), QStringLiteral("دفتر مدرسي ١٠٠ ورقة"));
        EXPECT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL=CONCAT('Item ', ItemCode)")), 0);
        EXPECT_GT(SaveDoc(TypeReceipt, {{a, 10, 2}, {b, 5, 3}}), 0);
        auto cm = MakeModule<TInventoryModule>(qint16(DocTypeInventory), Engine.get());
        cm->SetPremissions(31);
        cm->UseStore(1);
        EXPECT_TRUE(cm->Doc()->New());
        EXPECT_TRUE(cm->Doc()->Save());
        r.Count = cm->Doc()->DocId();
        qint64 *ids[] = {&r.Sheet1, &r.Sheet2};
        // One row for each sheet, with P100 first and P200 second. The 0 in the second row is not
        // entered, since P200 is added only when s is 0.
        const double counted[2][2] = {{3, 5}, {4, 0}};
        for (int s = 0; s < 2; ++s) {
            auto sm = MakeModule<TInventoryModuleSubDoc>(qint16(DocTypeSubInventory), Engine.get());
            sm->SetPremissions(31);
            // The sheet is tied to its count here, after the count was saved and has its id, and
            // before New starts the sheet.
            sm->SetWorkDoc(cm->Doc());
            EXPECT_TRUE(sm->Doc()->New());
            TStoreDetItem *l = sm->Doc()->Items()->Add(a);
            EXPECT_NE(l, nullptr);
            if (l)
                l->SetUnitQty(M(counted[s][0]));
            if (s == 0)
                if (TStoreDetItem *l2 = sm->Doc()->Items()->Add(b))
                    l2->SetUnitQty(M(counted[s][1]));
            EXPECT_TRUE(sm->Doc()->Save());
            *ids[s] = sm->Doc()->DocId();
        }
        // The count's module outlives this function so that a test can hang more sheets on its
        // document; the sheets' own modules end with each pass of the loop.
        CountModules.push_back(std::move(cm));
        return r;
    }
    // Opens a stored document through OpenDoc; the window it opened.
    template <class T>
    T *OpenStored(qint64 Id)
    {
        // OpenDoc's result is used only as success or failure, so the window is found by comparing
        // the top-level windows before and after. A window of type T that was already open is not
        // returned: the result is then null, as when opening fails.
        QList<QWidget *> before = QApplication::topLevelWidgets();
        if (!OpenDoc(0, {}, Id))
            return nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<T *>(w); f && !before.contains(w)) {
                Keep(f);
                return f;
            }
        return nullptr;
    }
    // Column comes first, then row. Row 0 holds the headings, so the first data line is row 1.
    static QString Cell(TVStringGrid *G, int Col, int Row) { return G->CellText(Col, Row); }
    // Turns a field id into its present grid column, so the tests do not depend on column order.
    // The ids used here are 2 for the item code, 3 for its name, 4 for the counted quantity and 33
    // for the line's notes.
    static int SubCol(TStore_FrmDocSubInventory *F, int Id) { return F->GridManager()->FieldIndexToGridCol(Id); }

    std::vector<std::unique_ptr<TInventoryModule>> CountModules;
};

TEST_F(InventoryFormsTest, TheStagedWindowListsTheSheetsAndOpensEachInItsEmbeddedWindow)
{
    const TStoredCount c = StoredCount();
    ASSERT_GT(c.Sheet2, 0);
    // A third sheet, saved and deleted: listed with its mark.
    QString deleted;
    {
        auto sm = MakeModule<TInventoryModuleSubDoc>(qint16(DocTypeSubInventory), Engine.get());
        sm->SetPremissions(31);
        sm->SetWorkDoc(CountModules.back()->Doc());
        ASSERT_TRUE(sm->Doc()->New());
        TStoreDetItem *l = sm->Doc()->Items()->Add(QStringLiteral("P100"));
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(M(1));
        ASSERT_TRUE(sm->Doc()->Save());
        // The code is read before the deletion, to recognise the sheet in the list afterwards.
        deleted = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(sm->Doc()->DocId()));
        ASSERT_FALSE(deleted.isEmpty());
        ASSERT_TRUE(sm->Doc()->Delete());
    }

    auto *f = OpenStored<TStore_FrmDocFormInventoryNew>(c.Count);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Doc()->DocId(), c.Count);
    EXPECT_EQ(f->FormId(), 213);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Inventory Count - Main store"));
    EXPECT_EQ(f->pgcInventory->currentIndex(), 0);
    for (QPushButton *b : {f->BtnFinish, f->BtnShortage, f->BtnSurplus})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();

    TVStringGrid *g = f->GridSubDocs;
    // One heading row and three sheets, the deleted one included.
    ASSERT_EQ(g->RowCount(), 4);
    EXPECT_EQ(Cell(g, 1, 0), QStringLiteral("Date"));
    // Column 3 gives the number of lines on a sheet: 2 for the first sheet, 1 for the second.
    EXPECT_EQ(Cell(g, 3, 1), QStringLiteral("2"));
    EXPECT_EQ(Cell(g, 3, 2), QStringLiteral("1"));
    EXPECT_EQ(Cell(g, 2, 3), deleted);
    // Column 4 carries the deletion mark; it stays empty for the first sheet, which was not
    // deleted.
    EXPECT_EQ(Cell(g, 4, 3), QStringLiteral("X"));
    EXPECT_EQ(Cell(g, 4, 1), QString());

    // The first sheet is open in the embedded window, read-only, with its lines.
    TStore_FrmDocSubInventory *s = f->SubForm();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsEmbeded());
    EXPECT_EQ(s->Doc()->DocId(), c.Sheet1);
    EXPECT_EQ(Cell(s->GridItems, SubCol(s, 2), 1), QStringLiteral("P100"));
    EXPECT_EQ(Cell(s->GridItems, SubCol(s, 4), 1), QStringLiteral("3"));
    EXPECT_EQ(Cell(s->GridItems, SubCol(s, 4), 2), QStringLiteral("5"));
    EXPECT_FALSE(s->Doc()->Updatable());
    EXPECT_FALSE(s->IsButtonVisible(s->btnNext));
    EXPECT_FALSE(s->IsButtonVisible(s->BtnClose));
    EXPECT_TRUE(s->IsButtonVisible(s->btnImportChildren));
    EXPECT_EQ(s->btnImportChildren->text(), QStringLiteral("Count"));

    // Moving down the list opens the next sheet.
    g->FocusCell(1, 2, true);
    // The same window object s now shows another document: the list loads sheets into the one
    // embedded window.
    EXPECT_EQ(s->Doc()->DocId(), c.Sheet2);
    EXPECT_EQ(Cell(s->GridItems, SubCol(s, 4), 1), QStringLiteral("4"));
    // Sheet 2 has a single line, so an empty second row shows that the P200 line of sheet 1 did
    // not stay behind.
    EXPECT_EQ(Cell(s->GridItems, SubCol(s, 2), 2), QString());
}

TEST_F(InventoryFormsTest, SheetsAreEnteredInTheEmbeddedWindowInArabicAndListed)
{
    const quint32 a = SaveItem(QStringLiteral("P100"), QStringLiteral("قلم حبر أزرق"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 10, 2}}), 0);
    // The sheets show the notes column.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET GridOptions=GridOptions | %1 WHERE DocTypeId=226").arg(1 << 15)),
              1);
    UseLanguage(loArabic);
    auto *f = Open<TStore_FrmDocFormInventoryNew>();
    EXPECT_EQ(f->Doc()->DocId(), 0);
    // With no sheet the grid keeps one blank row under its headings, hence 2 and not 1.
    EXPECT_EQ(f->GridSubDocs->RowCount(), 2) << "no sheet yet";
    EXPECT_EQ(Cell(f->GridSubDocs, 2, 1), QString());
    TStore_FrmDocSubInventory *s = f->SubForm();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Doc()->DocId(), 0);

    // The count's header in Arabic, saved: the count opens and the sheet belongs to it.
    QPlainTextEdit *notes = f->DataManager()->FEdtNotes;
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    guitest::typeText(notes, QStringLiteral("جرد نهاية السنة"));
    TMyEdit *paper = f->DataManager()->FEdtDocPaperNo;
    ASSERT_NE(paper, nullptr);
    paper->setFocus();
    guitest::typeText(paper, QStringLiteral("ورقة ٧"));
    f->DoCtrlKey('S');
    const qint64 count = f->Doc()->DocId();
    ASSERT_GT(count, 0) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DocNotes, '|', DocPaperNo) FROM docs WHERE DocId=%1").arg(count)),
              QStringLiteral("جرد نهاية السنة|ورقة ٧"));
    // The sheet window was opened before the count had an id, so saving the count must pass the
    // new id on to the waiting sheet.
    EXPECT_EQ(s->Doc()->Data()->OtherDocId(), count);

    // A sheet: a code, its counted quantity, Arabic notes on the line and the sheet.
    const guitest::GridDriver d{s->GridItems};
    d.GoTo(SubCol(s, 2), 1);
    d.Type(QStringLiteral("P100"));
    d.Key(Qt::Key_Return);
    // The cast is needed to reach Items(). Grid row 1 corresponds to Items(0), row 2 to Items(1).
    auto *lines = dynamic_cast<TStoreDoc *>(s->Doc())->Items();
    ASSERT_EQ(lines->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    // The receipt of 10 is the only stock movement, so entering the code alone proposes 10; the 7
    // typed next replaces it.
    EXPECT_EQ(lines->Items(0)->UnitQty(), M(10)) << "starts from the book stock";
    d.GoTo(SubCol(s, 4), 1);
    d.Type(QStringLiteral("7"));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(lines->Items(0)->UnitQty(), M(7));
    d.GoTo(SubCol(s, 33), 1);
    d.Type(QStringLiteral("على الرف العلوي"));
    d.Key(Qt::Key_Return);
    EXPECT_EQ(lines->Items(0)->Notes(), QStringLiteral("على الرف العلوي"));
    // The same code again on the sheet is refused.
    d.GoTo(SubCol(s, 2), 2);
    d.Type(QStringLiteral("P100"));
    d.Key(Qt::Key_Return);
    EXPECT_TRUE(Shown.contains(QStringLiteral("الصنف مكرر"))) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Items(1)->ItemIdValue(), 0u) << "the row stays empty";
    d.Key(Qt::Key_Escape);
    // The row may still be there after Escape. It is removed then, so that the sheet is saved with
    // its one real line.
    if (lines->Count() == 2)
        lines->Remove(1);
    s->Memo1->setFocus();
    guitest::typeText(s->Memo1, QStringLiteral("الممر الثالث"));
    s->DoCtrlKey('S');
    const qint64 sheet = s->Doc()->DocId();
    ASSERT_GT(sheet, 0) << Shown.join(QLatin1Char('|')).toStdString();
    // Read straight from the table: the document type, the count it belongs to, the store and the
    // notes, to show that the links were stored and not just displayed.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DocTypeId, '|', OtherDocId, '|', StoreId, '|', DocNotes) FROM docs "
                                    "WHERE DocId=%1")
                         .arg(sheet)),
              QStringLiteral("226|%1|1|الممر الثالث").arg(count));
    // The cast to DOUBLE drops trailing zeros of the stored quantity, so that it compares as a
    // plain 7.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CAST(UnitQty AS DOUBLE), '|', Notes) FROM doc_det WHERE DocId=%1")
                         .arg(sheet)),
              QStringLiteral("7|على الرف العلوي"));
    // The list shows it at once.
    EXPECT_EQ(f->GridSubDocs->RowCount(), 2);
    // The saved sheet took the place of the blank row, which keeps the row count at 2, and it has
    // one line.
    EXPECT_EQ(Cell(f->GridSubDocs, 3, 1), QStringLiteral("1"));
}

TEST_F(InventoryFormsTest, StoredCountsSheetsAndAdjustmentsOpenFromAnywhere)
{
    const TStoredCount c = StoredCount();
    ASSERT_GT(c.Sheet1, 0);
    auto *sheet = OpenStored<TStore_FrmDocSubInventory>(c.Sheet1);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->IsEmbeded());
    EXPECT_EQ(sheet->Doc()->DocId(), c.Sheet1);
    EXPECT_EQ(Cell(sheet->GridItems, SubCol(sheet, 2), 2), QStringLiteral("P200"));
    EXPECT_EQ(Cell(sheet->GridItems, SubCol(sheet, 3), 1), QStringLiteral("Item P100"));

    // An adjustment of the count: shown, nothing of it changed from its window.
    auto m = Module(207);
    ASSERT_NE(m->Doc(), nullptr);
    // This link makes the document an adjustment of that count, and the read-only check on the
    // count at the end of the test depends on it.
    m->Doc()->Data()->SetOtherDocId(c.Count);
    TStoreDetItem *l = m->Doc()->Items()->Add(QStringLiteral("P100"));
    ASSERT_NE(l, nullptr);
    l->SetUnitQty(M(1));
    ASSERT_TRUE(m->Doc()->Save());
    auto *adj = OpenStored<TStore_FrmDocAddInvent>(m->Doc()->DocId());
    ASSERT_NE(adj, nullptr);
    EXPECT_EQ(adj->FormId(), 244);
    EXPECT_EQ(adj->Doc()->DocId(), m->Doc()->DocId());
    EXPECT_FALSE(adj->Doc()->Updatable());
    EXPECT_FALSE(adj->IsButtonVisible(adj->btnImportChildren));
    adj->DoNewDoc();
    // Asking for a new document has no effect in this window: the stored adjustment stays open.
    EXPECT_EQ(adj->Doc()->DocId(), m->Doc()->DocId());

    // The count, now adjusted, opens read-only in the staged window.
    auto *f = OpenStored<TStore_FrmDocFormInventoryNew>(c.Count);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Doc()->Updatable());
}

TEST_F(InventoryFormsTest, TheStagedCountWithTwoSheetsInEnglishAndArabic)
{
    const TStoredCount c = StoredCount();
    ASSERT_GT(c.Sheet2, 0);
    struct Case
    {
        TLangOption Lang;
        const char *File;
        const char *Title;
    } cases[] = {{loLatin, "inventory-count-en.png", "Inventory Count - Main store"},
                 {loArabic, "inventory-count-ar.png", "جرد المخزون - المستودع الرئيسي"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.File);
        // The language is set before the window is opened, so that its title, tabs and direction
        // are built in it.
        UseLanguage(k.Lang);
        auto *f = OpenStored<TStore_FrmDocFormInventoryNew>(c.Count);
        ASSERT_NE(f, nullptr);
        f->resize(1100, 620);
        // Lets the pending resize and layout events run, so the grabbed picture shows the window
        // at its final size.
        QCoreApplication::processEvents();
        EXPECT_EQ(f->layoutDirection(), k.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(k.Title));
        EXPECT_EQ(f->pgcInventory->tabText(0),
                  k.Lang == loArabic ? QStringLiteral("عمليات الإدخال") : QStringLiteral("Input operations"));
        TStore_FrmDocSubInventory *s = f->SubForm();
        // The same item appears under its Arabic name or under the Latin name derived from its
        // code, depending on the language.
        EXPECT_EQ(Cell(s->GridItems, SubCol(s, 3), 1),
                  k.Lang == loArabic ? QStringLiteral("قلم حبر أزرق") : QStringLiteral("Item P100"));
        const QImage img = f->grab().toImage();
        ASSERT_FALSE(img.isNull());
        // The file name is joined to the prefix, giving for example
        // screenshots-inventory-count-en.png in the build directory. The pictures are for people
        // to look at; the test compares no pixels.
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(k.File));
    }
}

TEST_F(InventoryFormsTest, WithTheServerStoppedNothingTypedIsLostAndNothingBreaks)
{
    const TStoredCount c = StoredCount();
    auto *f = Open<TStore_FrmDocFormInventoryNew>();
    Q_UNUSED(c);
    // Store 1 has an open count: the window starts without a new one.
    EXPECT_EQ(f->Doc()->DocId(), 0);
    auto *g = OpenStored<TStore_FrmDocFormInventoryNew>(c.Count);
    ASSERT_NE(g, nullptr);
    TStore_FrmDocSubInventory *s = g->SubForm();
    // A new sheet with one line, then the server goes.
    g->GridSubDocsRowChange(0);
    ASSERT_EQ(s->Doc()->DocId(), 0);
    auto *lines = dynamic_cast<TStoreDoc *>(s->Doc())->Items();
    ASSERT_NE(lines->Add(QStringLiteral("P200")), nullptr);
    lines->Items(0)->SetUnitQty(M(2));

    // The port is remembered because it is about to be overwritten. The server itself keeps
    // running: dropping the connection and pointing the engine at port 1 makes reconnecting fail.
    const int port = Engine->Port();
    Engine->DisConnect();
    Engine->SetPort(1);
    Shown.clear();
    s->DoCtrlKey('S');
    EXPECT_EQ(s->Doc()->DocId(), 0);
    // A save that fails must not leave a transaction open, or the later save would start inside
    // it.
    EXPECT_FALSE(Engine->InTransaction());
    ASSERT_EQ(lines->Count(), 1) << "nothing typed is lost";
    // Moving to another sheet also needs the server. The window only has to survive this.
    g->GridSubDocsRowChange(2);
    EXPECT_TRUE(g->isVisible());

    // The server is back: the same sheet saves.
    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    // A fresh connection has no database chosen, so the test database is selected again before
    // saving.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    s->DoCtrlKey('S');
    EXPECT_GT(s->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
}

} // namespace

namespace {

TEST_F(InventoryFormsTest, TheSingleGridCountWindowShowsTheTotalsAndNoNewItemButton)
{
    const TStoredCount c = StoredCount();
    ASSERT_GT(c.Count, 0);
    // The totals are written directly to the table, so the values expected in the window do not
    // depend on how a count works them out: 2 shows as "2" and 12.5 as "12.50".
    ASSERT_GE(Exec(QStringLiteral("UPDATE doc_inventory SET ExcessC=2, ExcessV=12.5 WHERE DocId=%1").arg(c.Count)), 1);
    auto *f = Open<TStore_FrmDocInventory>();
    EXPECT_EQ(f->FormId(), 213);
    EXPECT_FALSE(f->BtnAddItem->isVisible());
    ASSERT_TRUE(f->Doc()->Load(c.Count));
    // The document was loaded directly and not through the window, so the window is told by hand
    // to refresh.
    f->OnDocLoad();
    EXPECT_EQ(f->Totals.Edits[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(f->Totals.Edits[1]->text(), QStringLiteral("12.50"));
    EXPECT_TRUE(f->Totals.Panel->isVisible());
}

} // namespace

namespace {

TEST_F(InventoryFormsTest, TheMenuEntriesOfCountsOpenTheirWindows)
{
    // The main menu's entries name these classes (Inventory Count, Shortage, Surplus).
    const std::pair<const char *, int> entries[] = {
        {"TStore_FrmDocFormInventoryNew", 213}, {"TStore_FrmDocOutInvent", 245}, {"TStore_FrmDocAddInvent", 244}};
    for (const auto &[name, formId] : entries) {
        SCOPED_TRACE(name);
        // The class is looked up by its name as text, so renaming one of these classes breaks its
        // menu entry without a compile error. SetUp must have registered the forms first.
        QWidget *w = OpenFormClass(QString::fromLatin1(name), nullptr, formId);
        ASSERT_NE(w, nullptr);
        Keep(w);
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
        auto *f = qobject_cast<TFrm_DocForm *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FormId(), formId);
        EXPECT_NE(f->Doc(), nullptr);
    }
}

} // namespace

namespace {

// A second count of a store whose count is still open is refused when it is saved; the
// refusal comes once the save's transaction (which holds the store's row) has ended.
TEST_F(InventoryFormsTest, ASecondOpenCountIsRefusedOnceTheSaveHasLetGo)
{
    auto *first = Open<TStore_FrmDocFormInventoryNew>();
    // A count can be saved without any sheet, and this one leaves the store with an open count for
    // the second window to run into.
    first->DoCtrlKey('S');
    ASSERT_GT(first->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    auto *second = Open<TStore_FrmDocFormInventoryNew>();
    // Drops the messages of the first save, so the refusal found below can only come from the
    // second.
    Shown.clear();
    second->DoCtrlKey('S');
    EXPECT_EQ(second->Doc()->DocId(), 0);
    EXPECT_TRUE(Shown.contains(QStringLiteral("This store has a count that is still open")))
        << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Engine->InTransaction());
}

} // namespace
