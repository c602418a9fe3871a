// The entry preview before postings and the search for journal entries, on a real server.

#include <QComboBox>
#include "foundation/dates/DateUtils.h"
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "EntryTestDb.h"
#include "accounts/forms/FrmEntrySearch.h"
#include "accounts/forms/FrmPreviewEntry.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/AbstractRecordSet.h"
#include "support/TestDb.h"

namespace acctest {
namespace {

// Runs against the ledger of EntryDbTest, but moves the end of the financial year so that an entry
// dated today can be saved.
class EntryPreviewTest : public EntryDbTest
{
protected:
    // The preview saves its entry dated today: the year reaches it.
    void SetUp() override
    {
        EntryDbTest::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so it has to be
        // checked here before the settings are touched.
        if (HasFatalFailure())
            return;
        // The base set-up wrote EndDate as Day + 100 = 46100 and read the settings. The date is
        // replaced with ten days from today and the settings are read again.
        SetSetting(QStringLiteral("EndDate"), QString::number(Date() + 10));
        Helper->GetSettings();
    }
    // Posting rows: 0 id, 1 account, 2 signed value (debit negative), 3 explanation, 4 other
    // account, 5 foreign value, 6 currency.
    QString Rows(quint32 Debit, quint32 Credit, const char *DebitValue, const char *CreditValue)
    {
        // Callers pass both amounts unsigned, as the minus of the debit row is part of the SQL.
        // With "100" and "90" the rows hold -100 and 90, an entry that is out by 10.
        return QStringLiteral("SELECT 0, %1, -%2, 'عمولة', 0, -%2, 1 UNION ALL SELECT 0, %3, %4, 'مستحق', 0, %4, 1")
            .arg(QString::number(Debit), QString::fromLatin1(DebitValue), QString::number(Credit),
                 QString::fromLatin1(CreditValue));
    }
    int Entries() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")).toInt(); }
};

// The three answers of OK: without DoSave true and nothing saved; unbalanced false and
// nothing saved; balanced, saved with the explanation edited in the grid.
TEST_F(EntryPreviewTest, OkAnswersAndSaves)
{
    struct Case
    {
        const char *Name;
        const char *Debit, *Credit;
        bool DoSave, Result, Saved;
    } cases[] = {{"no save", "100", "100", false, true, false},
                 {"unbalanced", "100", "90", true, false, false},
                 {"saved", "100", "100", true, true, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        // The three cases share one database, so each is judged by the difference from its own
        // starting count.
        const int before = Entries();
        // The form writes the new EntryId back into this object during Ok, so it has to outlive
        // the form's use of it.
        TEntryPreviewParams p;
        p.DetSql = Rows(A, B, k.Debit, k.Credit);
        p.EntryMemo = QStringLiteral("عمولات التحصيل");
        p.EntryTypeId = 3;
        p.DoSave = k.DoSave;
        QPointer<TAcc_FrmPreviewEntry> f(MakeForm<TAcc_FrmPreviewEntry>());
        f->SetData(p);
        f->show();
        TCustomVStringGrid *g = f->Grid1;
        EXPECT_EQ(g->CellText(1, 1), QStringLiteral("A"));
        EXPECT_EQ(g->CellText(2, 1), QStringLiteral("صندوق"));
        // The first posting row holds -100: it comes up unsigned in column 3 and leaves column 4
        // at zero. The second row is positive and lands in column 4.
        EXPECT_EQ(g->CellText(3, 1).toDouble(), 100.0) << "a negative value is a debit";
        EXPECT_EQ(g->CellText(4, 1).toDouble(), 0.0);
        EXPECT_EQ(g->CellText(4, 2).toDouble(), QString::fromLatin1(k.Credit).toDouble());
        EXPECT_EQ(f->EdtDebit->text().toDouble(), 100.0);
        // The explanation of the first line typed into the grid's editor.
        f->activateWindow();
        g->setFocus();
        // Column 5 is the explanation. The cell is chosen before the editor is switched on,
        // because EdtDiscrip opens with the text of the current cell.
        g->SetCol(5);
        g->SetRow(1);
        g->SetEditorMode(true);
        ASSERT_TRUE(g->EditorMode());
        ASSERT_TRUE(f->EdtDiscrip->isVisible());
        EXPECT_EQ(f->EdtDiscrip->text(), QStringLiteral("عمولة"));
        f->EdtDiscrip->setText(QStringLiteral("بيان معدل"));
        // The test does not close the editor first, so the text still in it has to reach the saved
        // line.
        f->Ok();
        EXPECT_EQ(f->Result(), k.Result);
        EXPECT_EQ(Entries() - before, k.Saved ? 1 : 0) << Shown.join(QLatin1Char('|')).toStdString();
        if (k.Saved) {
            ASSERT_GT(p.EntryId, 0);
            // The lines carry no EntryId, so they are reached through the DocId of the entry's
            // header; the account then picks the debit line.
            EXPECT_EQ(Scalar(QStringLiteral("SELECT d.Discrip FROM acc_entry_det AS d INNER JOIN docs_acc_entry AS e "
                                            "ON e.DocId=d.DocId WHERE e.EntryId=%1 AND d.AccountId=%2")
                                 .arg(QString::number(p.EntryId), QString::number(A))),
                      QStringLiteral("بيان معدل"));
        }
        // A QPointer does not own the form, hence the explicit delete, made while p still exists.
        delete f.data();
    }
}

// The hook callers use shows the window modally; Cancel answers false.
TEST_F(EntryPreviewTest, HookShowsTheWindow)
{
    // The hook is a variable that can be unset, and calling it unset would bring down the whole
    // run.
    ASSERT_TRUE(PreviewEntryFunc);
    TEntryPreviewParams p;
    p.DetSql = Rows(A, B, "5", "5");
    p.DoSave = true;
    // Cancel goes first. Both rounds have DoSave on, so the single entry counted after the loop
    // can only come from the OK round.
    for (bool ok : {false, true}) {
        // The call below blocks until the window closes, so the click is arranged beforehand and
        // runs while the window is open.
        guitest::onNextModal([ok](QWidget *w) {
            auto *f = dynamic_cast<TAcc_FrmPreviewEntry *>(w);
            ASSERT_NE(f, nullptr);
            (ok ? f->BtnOk : f->BtnCancel)->click();
        });
        EXPECT_EQ(PreviewEntryFunc(nullptr, p), ok);
    }
    EXPECT_EQ(Entries(), 1);
}

class EntrySearchTest : public EntryDbTest
{
protected:
    // Values are signed, debit negative, and should add up to zero: -30, -20 and 50 make one
    // balanced entry. EXPECT is used since ASSERT cannot stand in a function that returns a value.
    qint64 Save(std::initializer_list<std::pair<quint32, const char *>> Lines)
    {
        auto m = NewModule();
        for (const auto &l : Lines)
            Line(m->Doc(), l.first, l.second);
        EXPECT_TRUE(m->Doc()->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        return m->Doc()->DocId();
    }
    // Each row is made current in turn, because SelectedDocId answers for the current row. Rows
    // without a document give 0 and are left out, so an empty result yields an empty list.
    QList<qint64> Found(TJoin_FrmEntrySearch *F)
    {
        F->DoSearch();
        QList<qint64> ids;
        for (int r = 0; r < F->Grid1->rowCount(); ++r) {
            F->Grid1->setCurrentCell(r, 0);
            if (F->SelectedDocId())
                ids << F->SelectedDocId();
        }
        return ids;
    }
};

TEST_F(EntrySearchTest, OneRowPerEntryAndOkNeedsARow)
{
    const qint64 first = Save({{A, "-30"}, {A, "-20"}, {B, "50"}});
    const qint64 second = Save({{C, "-10"}, {B, "10"}});
    QPointer<TJoin_FrmEntrySearch> f(MakeForm<TJoin_FrmEntrySearch>());
    EXPECT_EQ(Found(f), (QList<qint64>{first, second})) << "no condition lists every entry once";
    f->SetAccountId(A, QStringLiteral("A"));
    EXPECT_EQ(Found(f), QList<qint64>{first}) << "two lines of A give one row";
    // D has no posting in either entry, and it replaces A as the condition. The one row still in
    // the grid carries no document, which is what OK has to refuse.
    f->SetAccountId(D, QStringLiteral("D"));
    EXPECT_TRUE(Found(f).isEmpty());
    EXPECT_EQ(f->Grid1->rowCount(), 1);
    f->Ok();
    EXPECT_FALSE(f->Result()) << "OK without a row keeps the window open";
    delete f.data();
}

// A quote, a backslash and "%" typed into any text field match only themselves.
TEST_F(EntrySearchTest, TypedTextsAreLiteral)
{
    // Four characters once C++ has read the literal: the Arabic letter, a quote, one backslash and
    // a percent sign.
    const QString tricky = QStringLiteral("ع'\\%");
    const qint64 hit = Save({{A, "-10"}, {B, "10"}});
    const qint64 miss = Save({{A, "-10"}, {B, "10"}});
    struct Field
    {
        // %3 is the hit's document id. All three are filled by one arg call, so the percent sign
        // inside an inserted text is not taken for a placeholder.
        const char *Sql; // fills the hit's field with %1 and the other's with %2
        // A pointer to member, because each round makes a new form and the edit has to be found in
        // that one.
        QLineEdit *TJoin_FrmEntrySearch::*Edit;
    } fields[] = {{"UPDATE docs SET DocCode=CASE DocId WHEN %3 THEN '%1' ELSE '%2' END", &TJoin_FrmEntrySearch::EdtDocCode},
                  {"UPDATE docs SET DocPaperNo=CASE DocId WHEN %3 THEN '%1' ELSE '%2' END",
                   &TJoin_FrmEntrySearch::EdtPaperNo},
                  {"UPDATE docs SET DocNotes=CASE DocId WHEN %3 THEN '%1' ELSE '%2' END", &TJoin_FrmEntrySearch::EdtNotes},
                  {"UPDATE acc_entry_det SET Discrip=CASE DocId WHEN %3 THEN '%1' ELSE '%2' END",
                   &TJoin_FrmEntrySearch::EdtLineNotes},
                  {"UPDATE acc_entry_det SET Reference=CASE DocId WHEN %3 THEN '%1' ELSE '%2' END",
                   &TJoin_FrmEntrySearch::EdtReference}};
    Shown.clear();
    for (const Field &k : fields) {
        SCOPED_TRACE(k.Sql);
        // The other entry's text would match were "%" a wildcard or the backslash dropped.
        ASSERT_GE(Exec(QString::fromLatin1(k.Sql).arg(QStringLiteral("ع''\\\\%"), QStringLiteral("ع''\\\\x"),
                                                       QString::number(hit))),
                  1);
        Q_UNUSED(miss);
        // A new form for each field keeps the condition typed in the previous round out of this
        // search.
        QPointer<TJoin_FrmEntrySearch> f(MakeForm<TJoin_FrmEntrySearch>());
        (f->*(k.Edit))->setText(tricky);
        EXPECT_EQ(Found(f), QList<qint64>{hit});
        EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
        delete f.data();
    }
}

// With the server stopped: the search lists nothing and says why, OK stays; the preview
// shows no line and its OK saves nothing.
TEST_F(EntrySearchTest, WithTheServerStopped)
{
    Save({{A, "-10"}, {B, "10"}});
    QPointer<TJoin_FrmEntrySearch> f(MakeForm<TJoin_FrmEntrySearch>());
    QPointer<TAcc_FrmPreviewEntry> p(MakeForm<TAcc_FrmPreviewEntry>());
    // Read while the connection still works, as the second engine needs this id to end it.
    const QString id = Scalar(QStringLiteral("SELECT CONNECTION_ID()"));
    // Changed before the connection is cut, so that an attempt to connect again goes to a port
    // where the test server does not listen.
    Engine->SetPort(1);
    auto killer = testdb::serverEngine();
    killer->Connect();
    ASSERT_GE(killer->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION %1").arg(id)), 0);
    // Only what the search itself reports may count below.
    Shown.clear();

    EXPECT_TRUE(Found(f).isEmpty());
    EXPECT_FALSE(Shown.isEmpty()) << "the failure is told";
    f->Ok();
    EXPECT_FALSE(f->Result());

    TEntryPreviewParams params;
    params.DetSql = QStringLiteral("SELECT 0, %1, -5, 'x', 0, -5, 1 UNION ALL SELECT 0, %2, 5, 'y', 0, 5, 1")
                        .arg(QString::number(A), QString::number(B));
    params.DoSave = true;
    p->SetData(params);
    p->Ok();
    EXPECT_FALSE(p->Result());
    EXPECT_EQ(params.EntryId, 0);
    // The engine belongs to the fixture, so it gets its real port back before the test ends.
    Engine->SetPort(testdb::port());
    delete f.data();
    delete p.data();
}

} // namespace
} // namespace acctest
