// The journal entry windows: the account tree beside the lines, the entry type list, the
// balance under the grid, the cost-centre menu of a posted entry, stored entries opened from
// anywhere, the foreign window's currency, templates, the print range, Arabic typed in, and
// the pictures people look at.

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <vector>

#include "../controls/GridDriver.h"
#include "../controls/GuiFixture.h"
#include "EntryTestDb.h"
#include "accounts/AccCacheLists.h"
#include "accounts/AccDocReader.h"
#include "accounts/LedgerQueries.h"
#include "accounts/RegisterAccounts.h"
#include "accounts/forms/AccPanelTree.h"
#include "accounts/forms/FrmEntry.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/MasterForms.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/forms/BasicDataManager.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "support/TestEnv.h"

namespace acctest {
namespace {

// Fixture for tests that drive real entry windows over the test database. Windows made by Open are
// tracked in Forms, while those opened by OpenDoc or GotoEntry are found again among the visible
// top-level widgets. TearDown deletes both kinds before the document list and the database fixture
// are taken down.
class EntryFormsTest : public EntryDbTest
{
protected:
    void SetUp() override
    {
        // The controls come before the base set-up because registering them puts the real message
        // box in place, and the base fixture then replaces it with its scripted answerer. In the
        // other order the real box would be back.
        guitest::ensureControlsRegistered();
        EntryDbTest::SetUp();
        // A fatal assertion leaves just the function it stands in, so without this check a failed
        // base set-up would run on into code that needs the database.
        if (HasFatalFailure())
            return;
        RegisterDocCacheLists();
        UseWindowUser();
        registerMasterData();
        // The tests expect Latin captions such as "Journal entry - admin", so the document
        // language is set before a window is built and given back in TearDown.
        DocLang.Install(FAppLang, loLatin);
        TOpenDocList::Reset();
        RegisterEntryForms();
    }
    void TearDown() override
    {
        // Deleted, not closed: nothing is asked about what a test left unsaved.
        for (auto &f : Forms)
            delete f.data();
        Forms.clear();
        // These windows were opened by the program itself and are not in Forms. OpenWindows
        // returns a finished list, so deleting its members does not disturb the walk.
        for (TAcc_FrmBaseDoc *f : OpenWindows())
            delete f;
        // Objects released with deleteLater wait for this event. It is sent here, while the
        // document list and the database they may still refer to exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TOpenDocList::Reset();
        DocLang.Reset();
        EntryDbTest::TearDown();
    }

    template <class T>
    T *Open()
    {
        // The window is shown at a fixed size and its pending events are run before it is
        // returned, so that layout and column widths are settled when a test reads them. The
        // fixture keeps track of it for TearDown, but a test may delete it earlier.
        auto *f = MakeForm<T>();
        f->resize(1100, 600);
        f->show();
        QCoreApplication::processEvents();
        Forms.emplace_back(f);
        return f;
    }
    static QList<TAcc_FrmBaseDoc *> OpenWindows()
    {
        QList<TAcc_FrmBaseDoc *> l;
        // Hidden windows are left out, so a closed window that still exists does not count as
        // open.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TAcc_FrmBaseDoc *>(w); f && f->isVisible())
                l << f;
        return l;
    }
    // The window OpenDoc (or a hook) opened for the document.
    static TAcc_FrmBaseDoc *WindowOf(qint64 DocId)
    {
        // The first visible window holding the document wins, and null means there is none. Doc()
        // is tested first because a window without a document would be dereferenced otherwise.
        for (TAcc_FrmBaseDoc *f : OpenWindows())
            if (f->Doc() && f->Doc()->DocId() == DocId)
                return f;
        return nullptr;
    }
    // A saved entry of two lines (debit A, credit B), the first line on cost centre CC1.
    qint64 SavedEntry(const char *Value = "100", bool Foreign = false)
    {
        auto m = NewModule();
        if (Foreign)
            m->Doc()->Entry()->SetEntryCurrency(3, M("2"));
        // A negative value is a debit and a positive one a credit. With Value "100" the lines get
        // "-100" and "100", so the entry balances and can be saved.
        const QByteArray neg = QByteArray("-") + Value;
        TEntryDetItem *first = Line(m->Doc(), A, neg.constData(), QStringLiteral("first"));
        Line(m->Doc(), B, Value, QStringLiteral("second"));
        // The debit line alone gets a centre, so one entry leaves a single row in
        // acc_entry_det_cc. The posted-entry test compares that whole table and relies on this.
        first->UseOneCostCenter(CC1);
        // ASSERT cannot be used in a function that returns a value, so a failed save is recorded
        // and the callers that need the id check it themselves. The message carries the first
        // error code, or 0 when none was reported.
        EXPECT_TRUE(m->Doc()->Save()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
        return m->Doc()->DocId();
    }
    // The tree node of an account, made visible.
    QRect NodeRect(TAcc_FrmBaseDoc *F, quint32 Id)
    {
        QTreeWidgetItem *n = F->Tree->NodeOf(Id);
        EXPECT_NE(n, nullptr);
        if (!n)
            return {};
        // The rectangle is in viewport coordinates, so the node must be scrolled into view, and
        // the events run, before it is asked for. A click computed for a node outside the view
        // would miss it.
        F->Tree->Tree()->scrollToItem(n);
        F->Tree->Tree()->setCurrentItem(n);
        QCoreApplication::processEvents();
        return F->Tree->Tree()->visualItemRect(n);
    }
    void DoubleClick(TAcc_FrmBaseDoc *F, quint32 Id)
    {
        const QRect r = NodeRect(F, Id);
        // Mouse input of an item view goes to its viewport, which is also what the node's
        // rectangle is measured in. Sent to the tree widget itself, the click would not hit the
        // node.
        QTest::mouseClick(F->Tree->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(F->Tree->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QCoreApplication::processEvents();
    }
    QString Rows(const QString &Table, const QString &Cols)
    {
        // Puts a whole table into one string, columns joined by colons and rows by commas, so that
        // two calls show whether anything stored has changed. The server's group_concat_max_len
        // cuts longer results, which makes this fit for small tables.
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', %1) ORDER BY 1) FROM %2").arg(Cols, Table));
    }

    // A QPointer turns null when its window is deleted elsewhere, as the picture test does at the
    // end of a round. TearDown then deletes a null pointer, which does nothing, instead of
    // deleting the window twice.
    std::vector<QPointer<QWidget>> Forms;
    ScopedHook<TLangOption> DocLang;
};

TEST_F(EntryFormsTest, TheTreeGivesLeavesOnlyAndTheTypeListRefusesTheOpeningType)
{
    // One window goes through all the steps, and each count builds on the step before: 0 lines
    // after both refusals, 1 after the first leaf, still 1 after the second.
    auto *f = Open<TAcc_FrmEntry>();
    EXPECT_EQ(f->ModuleId(), 1);
    EXPECT_EQ(f->FormId(), 102);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Journal entry - admin"));
    EXPECT_EQ(f->CmbEntryType->currentData().toInt(), 2);
    EXPECT_EQ(f->CmbCurrency->currentData().toInt(), 1);
    EXPECT_FALSE(f->CmbCurrency->isEnabled());

    // A main account: refused with its text, nothing changes.
    DoubleClick(f, Parent);
    // Shown gathers the texts put before the user. Comparing the whole list also proves that the
    // click and double click together give the message once.
    EXPECT_EQ(Shown, QStringList{QStringLiteral("This account cannot be used here")});
    EXPECT_EQ(f->AccDoc()->Items()->Count(), 0);
    // A system account is refused the same way, even called directly.
    Shown.clear();
    f->TreeDblClick(f->Tree->ListItems()->AccById(Sys));
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(f->AccDoc()->Items()->Count(), 0);

    // A leaf on the empty row makes a line; on a line it replaces the line's account.
    DoubleClick(f, A);
    ASSERT_EQ(f->AccDoc()->Items()->Count(), 1);
    EXPECT_EQ(f->AccDoc()->Items()->Items(0)->AccId(), A);
    // Grid row 0 holds the captions, so document item 0 stands in grid row 1. Column 1 is the
    // account code.
    EXPECT_EQ(f->Grid1->CellText(1, 1), QStringLiteral("A"));
    EXPECT_EQ(f->EdtAccFullName->text(), f->AccDoc()->Items()->Items(0)->AccFullName());
    // The account goes to the line of the focused row, so the focus is put back on row 1. On the
    // empty row the double click would add a second line.
    f->Grid1->FocusCell(1, 1, true);
    DoubleClick(f, C);
    ASSERT_EQ(f->AccDoc()->Items()->Count(), 1);
    EXPECT_EQ(f->AccDoc()->Items()->Items(0)->AccId(), C);

    // Type 1 (the opening entry) is refused: the list shows the entry's type again.
    const int opening = f->CmbEntryType->findData(1);
    ASSERT_GE(opening, 0);
    f->CmbEntryType->setCurrentIndex(opening);
    // QComboBox sends activated for a user's choice but not for setCurrentIndex, so the test sends
    // it itself. Without it the window would not hear of the new type.
    emit f->CmbEntryType->activated(opening);
    EXPECT_EQ(f->AccDoc()->Entry()->EntryTypeId(), 2);
    EXPECT_EQ(f->CmbEntryType->currentData().toInt(), 2);
    const int sales = f->CmbEntryType->findData(3);
    f->CmbEntryType->setCurrentIndex(sales);
    emit f->CmbEntryType->activated(sales);
    EXPECT_EQ(f->AccDoc()->Entry()->EntryTypeId(), 3);
}

// The totals follow every change of a line; the label shows the difference, 0 balanced.
TEST_F(EntryFormsTest, TheBalanceFollowsTheLines)
{
    auto *f = Open<TAcc_FrmEntry>();
    TAccDoc *d = f->AccDoc();
    // The line goes into the document, not through the grid, so the window has to follow the
    // document. Debit 100 alone gives difference 100 and picture 2; credit 130 against it gives 30
    // and picture 4; debit 130 gives 0 and picture 3. The label has no sign, so the picture tells
    // which side is larger.
    TEntryDetItem *debit = Line(d, A, "-100");
    EXPECT_EQ(f->EdtDebit->text(), MoneyFmt(M("100")));
    EXPECT_EQ(f->EdtCredit->text(), MoneyFmt(Money()));
    EXPECT_EQ(f->LblBalance->text(), MoneyFmt(M("100")));
    EXPECT_EQ(f->ImgBalance->property("ImageIndex").toInt(), 2);
    Line(d, B, "130");
    EXPECT_EQ(f->LblBalance->text(), MoneyFmt(M("30")));
    EXPECT_EQ(f->ImgBalance->property("ImageIndex").toInt(), 4);
    // SetValueM takes the debit as a positive amount, unlike Line, which takes it signed. Here 130
    // means what "-130" would mean there.
    debit->SetValueM(M("130"));
    EXPECT_EQ(f->EdtDebit->text(), MoneyFmt(M("130")));
    EXPECT_EQ(f->EdtCredit->text(), MoneyFmt(M("130")));
    EXPECT_EQ(f->LblBalance->text(), MoneyFmt(Money()));
    EXPECT_EQ(f->ImgBalance->property("ImageIndex").toInt(), 3);
    // The totals stand under the debit and credit columns.
    EXPECT_EQ(f->EdtDebit->width(), f->Grid1->ColWidths(egfDebit) + 1);
    // The left footer panel spans the three columns before the debit, which makes the debit total
    // begin where its column begins. Both widths allow one pixel more than the columns.
    EXPECT_EQ(f->PanFooterLeft->width(),
              f->Grid1->ColWidths(0) + f->Grid1->ColWidths(1) + f->Grid1->ColWidths(2) + 1);
}

TEST_F(EntryFormsTest, StoredEntriesOpenFromAnywhereOnTheirLine)
{
    const qint64 local = SavedEntry();
    const qint64 foreign = SavedEntry("50", true);
    ASSERT_GT(local, 0);
    ASSERT_GT(foreign, 0);

    ASSERT_TRUE(OpenDoc(0, {}, local));
    TAcc_FrmBaseDoc *f = WindowOf(local);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FormClassNameOf(f), QStringLiteral("TAcc_FrmEntry"));
    EXPECT_EQ(f->AccDoc()->Items()->Count(), 2);
    EXPECT_EQ(f->Grid1->CellText(1, 1), QStringLiteral("A"));
    EXPECT_EQ(f->Grid1->CellText(1, 2), QStringLiteral("B"));
    EXPECT_EQ(f->Grid1->CellText(5, 2), QStringLiteral("second"));
    // WindowOf returns the first window showing the document, so this one must go before the same
    // entry is opened again. Otherwise the next checks could look at the old window.
    delete f;

    // A request naming a line ("D") selects its row; "A" names the account.
    const QString det = Scalar(QStringLiteral("SELECT DetCounter FROM acc_entry_det WHERE DocId=%1 AND AccountId=%2")
                                   .arg(local)
                                   .arg(B));
    ASSERT_FALSE(det.isEmpty());
    // The letters of the first argument name the values after it, in order: "A" goes with the
    // account B and "D" with the line's DetCounter. B was entered second, so its line is grid row
    // 2.
    ASSERT_TRUE(OpenDoc(101, {QStringLiteral("AD"), qint64(B), det.toLongLong()}, local));
    f = WindowOf(local);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Grid1->CurrentRow(), 2);
    EXPECT_TRUE(f->Grid1->IsRowSelected(2));
    delete f;

    // The report windows' hooks: by the entry's number, each in the window of its kind.
    const quint32 localNo = Scalar(QStringLiteral("SELECT EntryId FROM docs_acc_entry WHERE DocId=%1").arg(local)).toUInt();
    // GotoEntry takes the EntryId, a different number from the DocId that SavedEntry returns, so
    // it is looked up first.
    const quint32 foreignNo =
        Scalar(QStringLiteral("SELECT EntryId FROM docs_acc_entry WHERE DocId=%1").arg(foreign)).toUInt();
    GotoEntry(nullptr, foreignNo);
    f = WindowOf(foreign);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FormClassNameOf(f), QStringLiteral("TAcc_FrmEntryForegin"));
    EXPECT_EQ(f->CmbCurrency->currentData().toInt(), 3);
    // The foreign window is still open here, so this also shows that the two kinds can stand side
    // by side. TearDown removes both.
    GotoEntry(nullptr, localNo);
    EXPECT_NE(WindowOf(local), nullptr);
}

// A posted entry is read-only; its cost centres may still change, and saving writes them
// alone.
TEST_F(EntryFormsTest, APostedEntrySavesOnlyItsCostCentres)
{
    const qint64 id = SavedEntry();
    // The flag is written straight to the table after saving and before opening, so the window
    // meets an entry that is already posted when it loads.
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET Posted=1 WHERE DocId=%1").arg(id)), 1);
    // Stored lines, head and entry are taken as text before the window opens. The same queries
    // after saving must give the same text, which would reveal a write beyond the cost centres.
    const QString lines = Rows(QStringLiteral("acc_entry_det"), QStringLiteral("DetCounter, AccountId, ValueL, Discrip"));
    const QString head = Rows(QStringLiteral("docs"), QStringLiteral("DocId, DocDate, DocCode, Posted, DocNotes"));
    const QString entry = Rows(QStringLiteral("docs_acc_entry"), QStringLiteral("EntryId, EntryTypeId, CurId"));

    ASSERT_TRUE(OpenDoc(0, {}, id));
    TAcc_FrmBaseDoc *f = WindowOf(id);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsReadOnly());
    int asked = 0;
    // Takes the place of the window that asks for a cost centre. The counter shows whether the
    // user would have been asked, and CC2 differs from the stored CC1 so that a change can be
    // seen.
    f->FSelectCostCenter = [&] {
        ++asked;
        return CC2;
    };
    // No line on the empty row: the per-line command does nothing.
    f->Grid1->FocusCell(1, 3, true);
    f->UseOneCostCenterForLine();
    EXPECT_EQ(asked, 0);
    f->Grid1->FocusCell(1, 1, true);
    f->UseOneCostCenterForLine();
    EXPECT_EQ(asked, 1);
    f->DoSaveDoc();
    // One row remains: CC2 has replaced CC1 instead of joining it, and carries the line's full
    // -100.
    EXPECT_EQ(Rows(QStringLiteral("acc_entry_det_cc"), QStringLiteral("CostId, ValueL")),
              QStringLiteral("%1:-100.0000").arg(CC2));
    EXPECT_EQ(Rows(QStringLiteral("acc_entry_det"), QStringLiteral("DetCounter, AccountId, ValueL, Discrip")), lines);
    EXPECT_EQ(Rows(QStringLiteral("docs"), QStringLiteral("DocId, DocDate, DocCode, Posted, DocNotes")), head);
    EXPECT_EQ(Rows(QStringLiteral("docs_acc_entry"), QStringLiteral("EntryId, EntryTypeId, CurId")), entry);

    // With "UpdatePostedCC" the centres of a posted entry stay as they are.
    SetSetting(QStringLiteral("UpdatePostedCC"), QStringLiteral("1"));
    // The check after this is on the stored rows, whatever clearing did to the lines in memory.
    // CC2's row must survive the save.
    f->ClearAllCostCenters();
    f->DoSaveDoc();
    EXPECT_EQ(Rows(QStringLiteral("acc_entry_det_cc"), QStringLiteral("CostId, ValueL")),
              QStringLiteral("%1:-100.0000").arg(CC2));
}

TEST_F(EntryFormsTest, TheCostCentreMenuOfAnOpenEntry)
{
    auto *f = Open<TAcc_FrmEntry>();
    TAccDoc *d = f->AccDoc();
    int asked = 0;
    f->FSelectCostCenter = [&] {
        ++asked;
        return CC1;
    };
    // No line: nothing is asked.
    f->UseOneCostCenterForEntry();
    EXPECT_EQ(asked, 0);
    TEntryDetItem *a = Line(d, A, "-70");
    TEntryDetItem *b = Line(d, B, "70");
    // One answer serves the whole entry, and both lines get the centre. Column 7 of the grid then
    // shows its name.
    f->UseOneCostCenterForEntry();
    EXPECT_EQ(a->CostCenters().Count(), 1);
    EXPECT_EQ(b->CostCenters().Count(), 1);
    EXPECT_EQ(f->Grid1->CellText(7, 1), b->GetCostCenterName(loLatin));
    f->Grid1->FocusCell(1, 1, true);
    f->ClearLineCostCenters();
    EXPECT_EQ(a->CostCenters().Count(), 0);
    EXPECT_EQ(b->CostCenters().Count(), 1);
    TEntryDetItem *edited = nullptr;
    // Takes the place of the distribution window and keeps the line it was given. With row 2
    // focused that must be the second line, b.
    f->FEditLineCostCenters = [&](TEntryDetItem *Line) { edited = Line; };
    f->Grid1->FocusCell(1, 2, true);
    f->DistributeLineCostCenters();
    EXPECT_EQ(edited, b);
    // By now a has no centre and b has one, so the command meets a mixture of both.
    f->ClearAllCostCenters();
    EXPECT_EQ(b->CostCenters().Count(), 0);
}

TEST_F(EntryFormsTest, ANewForeignEntryTakesTheChosenCurrencyOrStaysLocal)
{
    auto *f = Open<TAcc_FrmEntryForegin>();
    EXPECT_EQ(f->FormId(), 109);
    quint32 answer = 0;
    // The lambda reads answer by reference, so changing the variable changes what the next
    // DoNewDoc is told. Zero stands for a cancelled question and leaves the entry in currency 1.
    f->FAskCurrency = [&] { return answer; };
    f->DoNewDoc();
    EXPECT_EQ(f->AccDoc()->Entry()->CurrencyId(), 1u) << "cancelled";
    EXPECT_FALSE(f->AccDoc()->Entry()->IsForegin());
    answer = 3;
    f->DoNewDoc();
    EXPECT_EQ(f->AccDoc()->Entry()->CurrencyId(), 3u);
    // The answer names the currency alone; the entry has to come by the factor 3.75 itself.
    EXPECT_EQ(f->AccDoc()->Entry()->Factor(), M("3.75"));
    EXPECT_EQ(f->CmbCurrency->currentData().toInt(), 3);
}

TEST_F(EntryFormsTest, TemplatesKeepAndGiveBackTheLines)
{
    auto *f = Open<TAcc_FrmEntry>();
    // The entry has to be saved later on, so it gets the tests' fixed day in place of whatever day
    // a new entry starts with.
    f->Doc()->Data()->SetDocDate(Day);
    Line(f->AccDoc(), A, "-40", QStringLiteral("إيجار"));
    TEntryDetItem *credit = Line(f->AccDoc(), D, "30");
    bool cancel = true;
    // The names are filled in even when the answer is a refusal, so the window must go by the
    // returned value and not by whether a code was given.
    f->FAskTemplateData = [&](QString &Code, QString &NameA, QString &NameL) {
        Code = QStringLiteral("T1");
        NameA = QStringLiteral("إيجار شهري");
        NameL = QStringLiteral("Monthly rent");
        return !cancel;
    };
    f->SaveAsNewTemplate();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_templates")), QStringLiteral("0"));
    // An entry that cannot be saved (40 against 30) makes no empty template.
    cancel = false;
    f->SaveAsNewTemplate();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_templates")), QStringLiteral("0"));
    EXPECT_FALSE(Shown.isEmpty()) << "the save told why";
    // Raises the credit from 30 to 40 to match the debit, so the same command now gets past the
    // save and stores the template.
    credit->SetValueD(M("40"));
    f->SaveAsNewTemplate();
    const quint32 id = Scalar(QStringLiteral("SELECT eTmpId FROM acc_templates WHERE eTmpCode='T1'")).toUInt();
    ASSERT_GT(id, 0u);

    // A new entry from it: the window asks from the local templates and gets the lines.
    TBiRecordList *offered = nullptr;
    // The list pointer is kept and read after NewFromTemplate has returned, so the list must
    // outlive that call.
    f->FSelectTemplate = [&](TBiRecordList *Templates) {
        offered = Templates;
        return id;
    };
    // Saving to a template saves the entry first (the template takes the stored lines).
    EXPECT_GT(f->Doc()->DocId(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_templates_det WHERE eTmpId=%1").arg(id)),
              QStringLiteral("2"));
    f->NewFromTemplate();
    ASSERT_NE(offered, nullptr);
    EXPECT_GE(offered->IndexOfId(id), 0);
    TEntryDetails *lines = f->AccDoc()->Items();
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Items(0)->AccId(), A);
    EXPECT_EQ(lines->Items(0)->Discrip(), QStringLiteral("إيجار"));
    // The total comes from the template's debit line, which shows that the window's totals follow
    // lines loaded this way too.
    EXPECT_EQ(f->EdtDebit->text(), MoneyFmt(M("40")));
}

TEST_F(EntryFormsTest, ThePrintRangeWalksTheListOfEntries)
{
    std::vector<qint64> ids;
    for (const char *v : {"10", "20", "30"})
        ids.push_back(SavedEntry(v));
    auto *f = Open<TAcc_FrmEntry>();
    std::vector<qint64> printed;
    // Takes the place of the printer. It notes the window's own document at the time of the call,
    // so the test sees which entries the window moved through and in what order.
    f->FPrintEntry = [&](quint32 Rep) {
        EXPECT_EQ(Rep, 7u);
        printed.push_back(f->Doc()->DocId());
    };
    // The added report goes to the end of the list, and its data, 7, is the number FPrintEntry
    // must receive. It is chosen by the last index because the list may hold other reports.
    f->CmbReports->addItem(QStringLiteral("Entry"), 7);
    f->CmbReports->setCurrentIndex(f->CmbReports->count() - 1);
    // From and To are places in the list of entries, not entry numbers. With three entries, 2 to 9
    // is cut at the end of the list and prints two.
    f->EdtFromNo->setText(QStringLiteral("2"));
    f->EdtToNo->setText(QStringLiteral("9"));
    // A new entry is not printed from.
    EXPECT_EQ(f->PrintRange(), 0);
    f->DoMove(mvTypeFirst);
    ASSERT_EQ(f->Doc()->DocId(), ids[0]);
    EXPECT_EQ(f->PrintRange(), 2);
    EXPECT_EQ(printed, (std::vector<qint64>{ids[1], ids[2]})) << "from the second to the end of the list";
    // From after To prints nothing.
    printed.clear();
    f->EdtFromNo->setText(QStringLiteral("3"));
    f->EdtToNo->setText(QStringLiteral("1"));
    EXPECT_EQ(f->PrintRange(), 0);
    EXPECT_TRUE(printed.empty());
}

// Arabic typed into the header, a line's explanation and the tree's search; an entry of three
// lines beside its tree, in both languages.
TEST_F(EntryFormsTest, ArabicTypedInAndPictures)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET AccountNameA=CONCAT('حساب ', AccountCode)")), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET AccountNameA='الصندوق', AccountNameL='Cash' WHERE "
                                  "AccountId=%1")
                       .arg(A)),
              1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET AccountNameA='البنك', AccountNameL='Bank' WHERE AccountId=%1")
                       .arg(B)),
              1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET AccountNameA='الإيجار', AccountNameL='Rent' WHERE "
                                  "AccountId=%1")
                       .arg(C)),
              1);
    struct Case
    {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "entry-window-en.png"}, {loArabic, "entry-window-ar.png"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        // The language is set in the helper and in both globals before the strings are loaded and
        // the window is built, since the window takes its texts and direction as it is made.
        Helper->SetLang(c.Lang);
        WorkLang = c.Lang;
        FAppLang = c.Lang;
        Helper->LoadDbStrings();
        // The cached lists may hold names from the round before, so they are dropped and
        // registered again under the new language.
        CacheManager().Reset();
        RegisterDocCacheLists();
        registerAccounts();
        registerMasterData();
        auto *f = Open<TAcc_FrmEntry>();
        f->activateWindow();
        // Typed keys need an active window with a focused control, so the round stops here if the
        // window system does not activate it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        DoubleClick(f, A);
        guitest::GridDriver g{f->Grid1};
        g.GoTo(3, 1);
        g.Type(QStringLiteral("250"));
        g.Key(Qt::Key_Return);
        g.GoTo(5, 1);
        g.Type(QStringLiteral("إيداع نقدي"));
        g.Key(Qt::Key_Return);
        // Row 2 is the empty row after the first line, so the double click adds a line instead of
        // changing the account of row 1. Row 3 is used the same way below.
        f->Grid1->FocusCell(1, 2, true);
        DoubleClick(f, B);
        f->AccDoc()->Items()->Items(1)->SetValueD(M("100"));
        f->Grid1->FocusCell(1, 3, true);
        DoubleClick(f, C);
        // Credits of 100 and 150 meet the typed debit of 250, which is why the balance label must
        // show zero.
        f->AccDoc()->Items()->Items(2)->SetValueD(M("150"));
        ASSERT_EQ(f->AccDoc()->Items()->Count(), 3);
        EXPECT_EQ(f->AccDoc()->Items()->Items(0)->Discrip(), QStringLiteral("إيداع نقدي"));
        EXPECT_EQ(f->AccDoc()->Items()->Items(0)->ValueM(), M("250"));
        EXPECT_EQ(f->LblBalance->text(), MoneyFmt(Money()));

        QPlainTextEdit *notes = f->DataManager()->FEdtNotes;
        ASSERT_NE(notes, nullptr);
        notes->setFocus();
        guitest::typeText(notes, QStringLiteral("قيد إيداع"));
        EXPECT_EQ(notes->toPlainText(), QStringLiteral("قيد إيداع"));
        TMyEdit *paper = f->DataManager()->FEdtDocPaperNo;
        ASSERT_NE(paper, nullptr);
        paper->setFocus();
        guitest::typeText(paper, QStringLiteral("ورقة ٧"));
        EXPECT_EQ(paper->text(), QStringLiteral("ورقة ٧"));
        f->Tree->EdtAccName->setFocus();
        guitest::typeText(f->Tree->EdtAccName, QStringLiteral("الص"));
        EXPECT_EQ(f->Tree->EdtAccName->text(), QStringLiteral("الص"));
        // The typed search is taken out again so that it does not appear in the picture.
        f->Tree->EdtAccName->clear();
        f->Grid1->FocusCell(1, 1, true);

        QCoreApplication::processEvents();
        const QImage img = f->grab().toImage();
        EXPECT_FALSE(img.isNull());
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
        // Deleted inside the round, so that no window of the old language is open when the next
        // round switches it.
        delete f;
    }
}

} // namespace
} // namespace acctest
