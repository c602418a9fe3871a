// The posting of journal entries typed by hand, and the wizard that posts the documents of
// the areas.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "../controls/GuiFixture.h"
#include "EntryTestDb.h"
#include "accounts/forms/FrmPostEntries.h"
#include "accounts/forms/FrmPostWizard.h"
#include "appcore/AppBaseHelper.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/DbObject.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"
#include "accounts/forms/FrmEntry.h"
#include "support/TestDb.h"

namespace acctest {
namespace {

// Tests how journal entries get posted in two windows: one that lists unposted entries by type and
// date, and a wizard that turns the documents of a registered posting kind into entries. The
// fixture makes saved entries in a test database, opens the windows and reads the Posted flags
// back with SQL. The wizard tests register a small kind of their own, whose SQL supplies the
// documents and their entry lines. The kind must be registered before the wizard is opened, and
// the windows go before the kinds and the database in the teardown. The last test cuts the
// connection while the windows are open.
class PostFormsTest : public EntryDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        EntryDbTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is looked for
        // here before anything else uses the database.
        if (HasFatalFailure())
            return;
        UseWindowUser();
    }
    void TearDown() override
    {
        // The windows are deleted while the posting kinds and the engine they use still exist. A
        // QPointer turns null when its window is gone, and deleting null does nothing, so a test
        // may open one window, both or none.
        delete F.data();
        delete W.data();
        FreeModulePostDataList();
        EntryDbTest::TearDown();
    }
    // A saved entry of the type, dated Date.
    qint64 Entry(quint8 Type, int Date)
    {
        // The two lines cancel out, -10 on A and 10 on B, so the entry is balanced. The save is
        // checked with EXPECT because an ASSERT cannot be used in a function that returns a value;
        // the first recorded code is printed if it fails.
        auto m = NewModule();
        m->Doc()->Entry()->SetEntryTypeId(Type);
        Line(m->Doc(), A, "-10");
        Line(m->Doc(), B, "10");
        m->Doc()->Data()->SetDocDate(Date);
        EXPECT_TRUE(m->Doc()->Save()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
        return m->Doc()->DocId();
    }
    // One flag per document in the order of their ids, so the position tells which entry it is:
    // "1,1,0,0" means that the first two made are posted.
    QString Posted() { return Scalar(QStringLiteral("SELECT GROUP_CONCAT(Posted ORDER BY DocId) FROM docs")); }

    QPointer<TAcc_FrmPost> F;
    QPointer<TJoin_FrmPost> W;
};

TEST_F(PostFormsTest, EntriesAfterTheYearsEndStayUnposted)
{
    // Three entries of type 2 and one of type 3, so that both the type filter and the year's end
    // have something to hold back.
    const qint64 first = Entry(2, Day - 1);
    Entry(2, Day);
    const qint64 late = Entry(2, Day);
    Entry(3, Day);
    // Dated after the year's end (stored by another program version or an import).
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET DocDate=%1 WHERE DocId=%2").arg(Day + 150).arg(late)), 1);

    F = MakeForm<TAcc_FrmPost>();
    F->show();
    EXPECT_EQ(F->FormId(), 104);
    EXPECT_EQ(F->CmbEntryTypes->findData(1), -1) << "the opening entry's type is not offered";
    F->CmbEntryTypes->setCurrentIndex(F->CmbEntryTypes->findData(2));
    F->BtnShowClick();
    // The late entry is listed with the other two of type 2; it is held back only when posting.
    ASSERT_EQ(F->RowCount(), 3);
    EXPECT_EQ(F->Grid1->CellText(0, 1), QStringLiteral("1"));
    EXPECT_EQ(F->Grid1->CellText(2, 1), DateToStr(Day - 1));

    // Nothing selected: nothing posted.
    EXPECT_EQ(F->BtnPostClick(), 0);
    EXPECT_EQ(Posted(), QStringLiteral("0,0,0,0"));
    // A date range: only the first entry's day.
    F->CheckBox1->setChecked(false);
    // Both ends of the range count, so the same day in both boxes still finds the entry of that
    // day.
    F->dpFromDate->SetMyDate(Day - 1);
    F->dpToDate->SetMyDate(Day - 1);
    F->BtnShowClick();
    ASSERT_EQ(F->RowCount(), 1);
    // Checking the box lifts the date range again, and the list returns to three rows.
    F->CheckBox1->setChecked(true);
    F->BtnShowClick();

    F->BtnSelectAll->click();
    EXPECT_EQ(F->Grid1->SelectedRowsCount(), 3);
    // Three rows are selected but two are posted: the result counts the entries posted, not the
    // rows chosen.
    EXPECT_EQ(F->BtnPostClick(), 2);
    EXPECT_EQ(Posted(), QStringLiteral("1,1,0,0")) << "the late entry and the other type stay";
    EXPECT_EQ(F->RowCount(), 1) << "the list is shown again";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocId FROM docs WHERE Posted=0 AND DocDate=%1").arg(Day + 150)),
              QString::number(late));
    EXPECT_NE(first, late);
}

// A closed year, or a user without the modify right: refused with the rights message, nothing
// posted.
TEST_F(PostFormsTest, AClosedYearOrNoModifyRightPostsNothing)
{
    Entry(2, Day);
    struct Case
    {
        const char *Closed;
        quint8 Rights;
    };
    // The first case closes the year with all five right bits set (31). The second leaves the year
    // open and drops bit 4, giving 27, so each refusal has a single cause.
    for (const Case &c : {Case{"1", 31}, Case{"0", 1 | 2 | 8 | 16}}) {
        SCOPED_TRACE(c.Closed);
        SetSetting(QStringLiteral("Closed"), QString::fromLatin1(c.Closed));
        // The setting was changed in the database, so the helper has to read it again before the
        // window is made.
        Helper->GetSettings();
        Helper->WorkUser().Premission = c.Rights;
        F = MakeForm<TAcc_FrmPost>();
        F->show();
        F->BtnShowClick();
        ASSERT_EQ(F->RowCount(), 1);
        F->BtnSelectAll->click();
        // Cleared after the selection, so that the one message counted below comes from the
        // posting itself.
        Shown.clear();
        EXPECT_EQ(F->BtnPostClick(), 0);
        EXPECT_EQ(Posted(), QStringLiteral("0"));
        EXPECT_EQ(Shown.size(), 1);
        // F does not own its window. Without this delete the next round would overwrite the
        // pointer, and the teardown would reach only the last window.
        delete F.data();
    }
}

// A kind of the posting engine over ten documents of type 301: each document makes a debit
// of A and a credit of B.
class TTestDocsPostData : public TModulePostData
{
public:
    // The engine is kept as a plain pointer and is not owned, so it must outlive the kind.
    TTestDocsPostData(TAbstractDbEngine *Engine, quint32 A, quint32 B) : FEngine(Engine), FA(A), FB(B) {}
    // Matches the PostTypeId of the acc_post_type row that the tests insert.
    quint32 GetPostTypeId() const override { return 99; }
    std::unique_ptr<TDbObject> CreateDbe() override { return std::make_unique<TDbObject>(FEngine); }
    // Each chosen document gives two rows through UNION ALL, -5 on A with Id 1 and 5 on B with Id
    // 2, so ten documents give twenty rows that sum to zero. $DocFltrIds stands in both halves and
    // is left in the text for the list of chosen document ids.
    void GetPrepareSql(QString &Sql) override
    {
        Sql = QStringLiteral("INSERT INTO entry_records (Id, AccountId, V1, Discrip, OtherAcc, V2, CurrencyId, DocId, "
                             "DocDate, FlagId, ItemId, ItemCode, ItemName, ItemType) SELECT 1, %1, -5, 'd', 0, -5, 1, "
                             "d.DocId, d.DocDate, 0, 1, 'I', 'x', 3 FROM docs AS d WHERE d.DocId IN ($DocFltrIds) "
                             "UNION ALL SELECT 2, %2, 5, 'c', 0, 5, 1, d.DocId, d.DocDate, 0, 1, 'I', 'x', 3 FROM docs "
                             "AS d WHERE d.DocId IN ($DocFltrIds)")
                  .arg(FA)
                  .arg(FB);
    }
    void GetRepSql(QString &Sql) override
    {
        // The object kinds the program's kinds list (0 a safe, 1 a customer, 5 a supplier) and
        // one the wizard has no name for, by turns.
        Sql = QStringLiteral("SELECT d.DocId, '', '', ELT(1 + d.DocId % 4, 0, 1, 5, 7), 'Sale', d.DocCode, d.DocDate, "
                             "'Main', d.DocId, d.DocTypeId, 5 FROM docs AS d WHERE d.Posted=0 AND d.DocTypeId=301 "
                             "ORDER BY d.DocId");
    }
    bool CheckFilterValue(int, const QVariant &) override { return false; }

private:
    TAbstractDbEngine *FEngine;
    quint32 FA, FB;
};

// A kind with two filters, the second listing the men of the kind chosen in the first.
class TTestFilteredPostData : public TTestDocsPostData
{
public:
    using TTestDocsPostData::TTestDocsPostData;
    bool CheckFilterValue(int Index, const QVariant &Value) override
    {
        // Compared before the new value is stored, or no change would ever be seen. Going from 0
        // to 2 returns true; passing 2 again returns false.
        const bool changed = Values[Index] != Value.toInt();
        Values[Index] = Value.toInt();
        return changed;
    }
    void DoLoadFilter(int Index, const QVariant &) override
    {
        TSimpleStringList *l = FilterValues(Index);
        if (!l)
            return;
        if (Index == 0) {
            l->AddData(QStringLiteral("مندوبون"), 1);
            l->AddData(QStringLiteral("Cashiers"), 2);
        } else if (Values[0] > 0) {
            // The ids are built from the chosen kind: kind 2 gives 21 and 22. With no kind chosen
            // the list stays empty.
            for (int m = 1; m <= 2; ++m)
                l->AddData(QStringLiteral("Man %1").arg(Values[0] * 10 + m), Values[0] * 10 + m);
        }
    }
    void RefreshFilters(int Index) override
    {
        // The second filter depends on the first, so only a change of the first loads it again.
        if (Index == 0)
            NotifyDoLoadFilter(1, QVariant());
    }
    // 0 means nothing is chosen yet, as the ids offered start at 1.
    int Values[2] = {0, 0};
};

TEST_F(PostFormsTest, TheWizardShowsTheFiltersOfTheKind)
{
    // The filter titles are held in one field, one per line; the wizard gives each line to a label
    // of its own.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_post_type (PostTypeId, PostTypeNameA, PostTypeNameL, PostFiltersA, "
                                  "PostFiltersL, EntryTypeId) VALUES (99, 'مستندات', 'Test documents', 'النوع\nالمندوب', "
                                  "'Kind\nMan', 3)")),
              1);
    TTestFilteredPostData *kind = nullptr;
    RegisterModulePostData([this, &kind] {
        auto k = std::make_unique<TTestFilteredPostData>(Engine.get(), A, B);
        // Ownership goes on with the returned pointer. The raw copy only lets the test read the
        // values that the wizard passes in.
        kind = k.get();
        return k;
    });
    W = MakeForm<TJoin_FrmPost>();
    W->show();
    ASSERT_NE(kind, nullptr);
    EXPECT_FALSE(W->cmbFilter00->isHidden());
    EXPECT_FALSE(W->cmbFilter01->isHidden());
    EXPECT_EQ(W->lblFilter00->text(), QStringLiteral("Kind"));
    EXPECT_EQ(W->lblFilter01->text(), QStringLiteral("Man"));
    ASSERT_EQ(W->cmbFilter00->count(), 2);
    EXPECT_EQ(W->cmbFilter01->count(), 0) << "no men before a kind of men is chosen";
    // Choosing the second kind passes its id and fills the men of that kind.
    W->cmbFilter00->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends it by hand.
    emit W->cmbFilter00->activated(1);
    EXPECT_EQ(kind->Values[0], 2);
    ASSERT_EQ(W->cmbFilter01->count(), 2);
    EXPECT_EQ(W->cmbFilter01->itemText(0), QStringLiteral("Man 21"));
    EXPECT_EQ(W->cmbFilter01->currentIndex(), -1);
    W->cmbFilter01->setCurrentIndex(1);
    emit W->cmbFilter01->activated(1);
    EXPECT_EQ(kind->Values[1], 22);
}

TEST_F(PostFormsTest, TheWizardDrivesAKindToItsEntries)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                  "MainType) VALUES (301, '301', 'فاتورة', 'Sale', 3)")),
              0);
    // i % 3 spreads the ten documents over three days: four on Day, three on Day + 1 and three on
    // Day + 2.
    for (int i = 0; i < 10; ++i)
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocTypeId, DocCode, DocDate, BranchId, Posted) VALUES (301, "
                                      "'S%1', %2, 1, 0)")
                           .arg(i)
                           .arg(Day + i % 3)),
                  1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_post_type (PostTypeId, PostTypeNameA, PostTypeNameL, EntryTypeId) "
                                  "VALUES (99, 'مستندات', 'Test documents', 3)")),
              1);
    RegisterModulePostData([this] { return std::make_unique<TTestDocsPostData>(Engine.get(), A, B); });
    std::vector<int> dates;
    // Stands in for the making of entries: it notes the date of each call and hands back 1, 2, 3
    // as the entry numbers, so the test can see how the documents were grouped.
    ScopedHook<TMakeModuleEntryFunc> maker(FMakeModuleEntry, [&](const QString &, const QString &, int Date, int,
                                                                 bool &, QString &No, quint32, quint32) {
        dates.push_back(Date);
        No = QString::number(dates.size());
        return true;
    });

    W = MakeForm<TJoin_FrmPost>();
    W->show();
    EXPECT_EQ(W->ModuleId(), 9);
    EXPECT_EQ(W->FormId(), 9046);
    EXPECT_EQ(W->Page(), TJoin_FrmPost::pgIntro);
    EXPECT_FALSE(W->BtnBack->isEnabled());
    EXPECT_FALSE(W->BtnPost->isEnabled());
    ASSERT_EQ(W->cmbTransType->count(), 1);
    EXPECT_EQ(W->cmbTransType->currentText(), QStringLiteral("Test documents"));
    EXPECT_TRUE(W->cmbFilter00->isHidden() && W->cmbFilter01->isHidden()) << "a kind without filters shows none";
    W->GoNext();
    ASSERT_EQ(W->Page(), TJoin_FrmPost::pgFilter);
    // Later than the newest document, Day + 2, so all ten fall inside the range.
    W->dpToDate->SetMyDate(Day + 5);
    W->GoNext();
    ASSERT_EQ(W->Page(), TJoin_FrmPost::pgDocs);
    EXPECT_EQ(W->LblSel->text(), QStringLiteral("0/10"));
    EXPECT_EQ(W->GrdDocs->CellText(2, 1), QStringLiteral("S0"));
    // The documents' object kinds by name, in the window's language.
    for (const TLangOption lang : {loArabic, loLatin}) {
        W->SetLang(lang);
        const QStringList names = lang == loArabic ? QStringList{"خزينة", "عميل", "مورد", "7"}
                                                   : QStringList{"Safe", "Customer", "Supplier", "7"};
        for (int row = 1; row <= 10; ++row) {
            // Uses the same remainder as the kind's SQL to find the expected name. The fourth
            // value, 7, has no name and is shown as the number itself in both languages.
            const qint64 id = Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocCode='S%1'").arg(row - 1)).toLongLong();
            EXPECT_EQ(W->GrdDocs->CellText(3, row), names[int(id % 4)]) << row;
        }
    }

    // None selected: the step stays.
    W->GoNext();
    EXPECT_EQ(W->Page(), TJoin_FrmPost::pgDocs);
    EXPECT_FALSE(Shown.isEmpty());
    for (int row : {1, 2, 5}) {
        // The row to toggle is taken from the grid's current row, so the cell must be focused
        // first.
        W->GrdDocs->FocusCell(1, row, true);
        W->ToggleRow(W->GrdDocs->CurrentRow());
    }
    EXPECT_EQ(W->LblSel->text(), QStringLiteral("3/10"));
    W->BtnSelInvert->click();
    EXPECT_EQ(W->LblSel->text(), QStringLiteral("7/10"));
    W->BtnSelAll->click();
    EXPECT_EQ(W->LblSel->text(), QStringLiteral("10/10"));
    W->GoNext();
    ASSERT_EQ(W->Page(), TJoin_FrmPost::pgSettings);

    // Per-day entries are not dated by each document: the date turns to the newest one's.
    W->cmbDocDateType->setCurrentIndex(1);
    W->cmbEntryMethode->setCurrentIndex(1);
    emit W->cmbEntryMethode->activated(1);
    EXPECT_EQ(W->cmbDocDateType->currentIndex(), 0);
    EXPECT_FALSE(W->edtDocDate->isEnabled());
    // Only this choice opens the date box, and it fills it with today's date.
    W->cmbDocDateType->setCurrentIndex(3);
    emit W->cmbDocDateType->activated(3);
    EXPECT_TRUE(W->edtDocDate->isEnabled());
    EXPECT_EQ(W->edtDocDate->GetMyDate(), TodayDayNumber());
    W->cmbDocDateType->setCurrentIndex(0);
    emit W->cmbDocDateType->activated(0);
    W->GoNext();
    ASSERT_EQ(W->Page(), TJoin_FrmPost::pgFinal);
    EXPECT_TRUE(W->BtnPost->isEnabled());
    EXPECT_FALSE(W->BtnNext->isEnabled());

    ASSERT_TRUE(W->Post()) << Shown.join(QLatin1Char('|')).toStdString();
    // The ten documents lie on three days, so the hook is called three times, from the oldest day
    // to the newest.
    EXPECT_EQ(dates, (std::vector<int>{Day, Day + 1, Day + 2})) << "one entry per day of the documents";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=301 AND Posted=1")), QStringLiteral("10"));
    EXPECT_EQ(W->Page(), TJoin_FrmPost::pgFilter) << "back to the filters for the next run";
}

// With the server gone: the entry window keeps what was typed, the posting window lists and
// posts nothing, the wizard stays on its filters; once the server is back the entry saves.
TEST_F(PostFormsTest, WithTheServerStopped)
{
    const qint64 waiting = Entry(2, Day);
    F = MakeForm<TAcc_FrmPost>();
    F->show();
    F->BtnShowClick();
    ASSERT_EQ(F->RowCount(), 1);
    // Listed and selected while the server still answers, so the later posting really has a row to
    // try.
    F->BtnSelectAll->click();
    RegisterModulePostData([this] { return std::make_unique<TTestDocsPostData>(Engine.get(), A, B); });
    W = MakeForm<TJoin_FrmPost>();
    W->show();
    W->GoNext();
    ASSERT_EQ(W->Page(), TJoin_FrmPost::pgFilter);
    // This window is not one of the fixture's, so the test deletes it itself at the end.
    QPointer<TAcc_FrmEntry> e(MakeForm<TAcc_FrmEntry>());
    e->show();
    e->Doc()->Data()->SetDocDate(Day);
    Line(e->AccDoc(), A, "-25", QStringLiteral("نقدية"));
    Line(e->AccDoc(), B, "25");

    // Must be read while the connection lives, as the KILL needs its id.
    const QString id = Scalar(QStringLiteral("SELECT CONNECTION_ID()"));
    // Set before the kill, so that an attempt to connect again does not reach the server. The kill
    // itself goes through a second connection.
    Engine->SetPort(1);
    auto killer = testdb::serverEngine();
    killer->Connect();
    ASSERT_GE(killer->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION %1").arg(id)), 0);
    Shown.clear();

    e->DoSaveDoc();
    // An id of 0 shows that the entry is still unsaved.
    EXPECT_EQ(e->Doc()->DocId(), 0);
    EXPECT_EQ(e->AccDoc()->Items()->Count(), 2) << "what was typed stays";
    EXPECT_EQ(e->AccDoc()->Items()->Items(0)->Discrip(), QStringLiteral("نقدية"));
    EXPECT_EQ(F->BtnPostClick(), 0);
    F->BtnShowClick();
    // A failed listing leaves the grid empty; the row shown earlier does not stay.
    EXPECT_EQ(F->RowCount(), 0);
    // The wizard cannot list the documents: it says so and stays on the filters.
    Shown.clear();
    W->GoNext();
    EXPECT_EQ(W->Page(), TJoin_FrmPost::pgFilter);
    EXPECT_FALSE(Shown.isEmpty());

    // The server back: nothing was posted, and the typed entry saves.
    Engine->SetPort(testdb::port());
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    // The chosen database belongs to the session that was killed, so the new one has to select it
    // again.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Posted FROM docs WHERE DocId=%1").arg(waiting)), QStringLiteral("0"));
    // The same window saves what it kept, with nothing typed again.
    e->DoSaveDoc();
    EXPECT_GT(e->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
    delete e.data();
}

} // namespace
} // namespace acctest
