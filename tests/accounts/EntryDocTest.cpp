/*
 * Runs journal entries through the accounting module against a test database, and checks both the
 * objects in memory and the rows that reach the tables. The usual path is a module from NewModule,
 * lines added with Line, a Validate or Save, and a query through Scalar. Amounts are signed, a
 * debit being negative, and the lines of an entry must sum to zero. Refusals and questions are
 * read from the module's Codes and Args. Tests that depend on a setting write it before they make
 * the module.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EntryTestDb.h"
#include "foundation/DbObject.h"
#include "foundation/dates/Gregorian.h"
#include "support/CommitLosingProxy.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

namespace acctest {
namespace {

class EntryDocTest : public EntryDbTest
{
protected:
    // Gives one number per line, in line order: an account, 0, or -1, which is why the list is of
    // signed integers.
    QList<int> OtherAccs(TAccDoc *Doc)
    {
        QList<int> r;
        for (int i = 0; i < Doc->Items()->Count(); ++i)
            r << Doc->Items()->Items(i)->OtherAcc();
        return r;
    }
};

TEST_F(EntryDocTest, CounterAccountsOfTheLines)
{
    const int a = int(A), b = int(B), c = int(C), e = int(E);
    struct Case
    {
        const char *Name;
        bool Analyze;
        std::function<void(EntryDocTest *, TAccDoc *)> Fill;
        QList<int> Expected;
    };
    // With a single line on one side, that line is the counter account of the others: -100 on A
    // against 60 and 40 gives B and C the account A. A itself faces two lines and gets 0.
    const std::vector<Case> cases = {
        {"two lines", true,
         [](EntryDocTest *t, TAccDoc *doc) {
             t->Line(doc, t->A, "-100");
             t->Line(doc, t->B, "100");
         },
         {b, a}},
        {"one debit line", true,
         [](EntryDocTest *t, TAccDoc *doc) {
             t->Line(doc, t->A, "-100");
             t->Line(doc, t->B, "60");
             t->Line(doc, t->C, "40");
         },
         {0, a, a}},
        {"ranges", true,
         [](EntryDocTest *t, TAccDoc *doc) {
             // The running sum is -50, -100, 0 and then -30, 0, so there are two balanced ranges.
             // The lines before the end of a range get the account that closes it, c and then e,
             // and each closing line gets -1.
             t->Line(doc, t->A, "-50");
             t->Line(doc, t->B, "-50");
             t->Line(doc, t->C, "100");
             t->Line(doc, t->D, "-30");
             t->Line(doc, t->E, "30");
         },
         {c, c, -1, e, -1}},
        {"ranges of a posting entry", false,
         [](EntryDocTest *t, TAccDoc *doc) {
             // The same five lines as in the case above, so the -1 on every line comes from
             // SetAnalyzeEntry(false) alone.
             t->Line(doc, t->A, "-50");
             t->Line(doc, t->B, "-50");
             t->Line(doc, t->C, "100");
             t->Line(doc, t->D, "-30");
             t->Line(doc, t->E, "30");
         },
         {-1, -1, -1, -1, -1}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        auto m = NewModule();
        TAccDoc *doc = m->Doc();
        doc->SetAnalyzeEntry(k.Analyze);
        k.Fill(this, doc);
        // The counter accounts are read from the lines after Validate, and nothing is saved. On
        // failure the message shows the first code reported, or 0 if there was none.
        ASSERT_TRUE(doc->Validate()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
        EXPECT_EQ(OtherAccs(doc), k.Expected);
    }
}

TEST_F(EntryDocTest, RefusalsOfTheEntryAndItsLines)
{
    struct Case
    {
        const char *Name;
        std::function<void(EntryDocTest *, TAccDoc *)> Fill;
        int Code;
        QString Arg;
    };
    // Each case is meant to break one rule only, because just the first code is compared. Where
    // the balance is not the point, the lines still sum to zero, unless the case has too few lines
    // for that.
    const std::vector<Case> cases = {
        {"no line", [](EntryDocTest *, TAccDoc *) {}, AccErrEmptyEntry, {}},
        {"one line", [](EntryDocTest *t, TAccDoc *doc) { t->Line(doc, t->A, "-100"); }, AccErrOneSideEntry, {}},
        {"not balanced",
         [](EntryDocTest *t, TAccDoc *doc) {
             // The sum is -0.01, so a difference of one hundredth is already enough for a refusal.
             t->Line(doc, t->A, "-100");
             t->Line(doc, t->B, "99.99");
         },
         AccErrNotBalanced, {}},
        {"zero value",
         [](EntryDocTest *t, TAccDoc *doc) {
             // The lines of A and B balance without C, which leaves the zero as the only fault.
             // The argument checked below names the account of that line.
             t->Line(doc, t->A, "-100");
             t->Line(doc, t->C, "0");
             t->Line(doc, t->B, "100");
         },
         AccErrBadLineValue, QStringLiteral("C")},
        {"no account in the middle",
         [](EntryDocTest *t, TAccDoc *doc) {
             // The line without an account carries a value and has another line after it. An empty
             // one at the end is dropped instead, see TrailingLineWithoutAccountIsDropped.
             t->Line(doc, t->A, "-100");
             t->Line(doc, 0, "50");
             t->Line(doc, t->B, "50");
         },
         AccErrAccIdNotExists, {}},
        {"main account",
         [](EntryDocTest *t, TAccDoc *doc) {
             t->Line(doc, t->A, "-100");
             t->Line(doc, t->Parent, "100");
         },
         AccErrMainAccount, {}},
        {"system account",
         [](EntryDocTest *t, TAccDoc *doc) {
             t->Line(doc, t->Sys, "-100");
             t->Line(doc, t->B, "100");
         },
         AccErrSysAccount, {}},
        {"outside the financial year",
         [](EntryDocTest *t, TAccDoc *doc) {
             // The date is moved past the year while the two lines stay valid and balanced.
             doc->Data()->SetDocDate(Day + 101);
             t->Line(doc, t->A, "-100");
             t->Line(doc, t->B, "100");
         },
         AccErrOutOfRangeDate, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        auto m = NewModule();
        k.Fill(this, m->Doc());
        EXPECT_FALSE(m->Doc()->Save());
        // This has to be fatal, since first() must not be called on an empty list.
        ASSERT_FALSE(m->Codes.isEmpty());
        EXPECT_EQ(m->Codes.first(), k.Code);
        if (!k.Arg.isEmpty()) {
            EXPECT_EQ(m->Args.first().value(0).toString(), k.Arg);
        }
    }
    // Counted once after all the cases: no refused save may leave an entry or a document header
    // behind.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs")), QStringLiteral("0"));
}

TEST_F(EntryDocTest, HeaderTextsLongerThanTheirColumnsAreRefusedByName)
{
    struct Case
    {
        const char *Name;
        QString PaperNo, Notes;
        int Limit; // 0: saved as typed
    };
    // This letter takes two bytes in UTF-8, so limits in characters and limits in bytes give
    // different results.
    const QString arabic = QStringLiteral("ق");
    // TEXT holds 65535 bytes, so 32767 such letters (65534 bytes) fit and one more would not. The
    // paper number is limited in characters instead: 30 of these letters, 60 bytes, are accepted,
    // while 31 digits are refused.
    const std::vector<Case> cases = {
        {"paper number one over", QString(31, QLatin1Char('7')), QString(), 30},
        // Notes are TEXT, counted in bytes: two per Arabic letter.
        {"notes over the bytes of TEXT", QString(), arabic.repeated(40000), 32767},
        {"both at their limits", arabic.repeated(30), arabic.repeated(32767), 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        auto m = NewModule();
        Line(m->Doc(), A, "-100");
        Line(m->Doc(), B, "100");
        m->Doc()->Data()->SetDocPaperNo(k.PaperNo);
        m->Doc()->Data()->SetDocNotes(k.Notes);
        if (k.Limit == 0) {
            ASSERT_TRUE(m->Doc()->Save());
            EXPECT_EQ(Scalar(QStringLiteral("SELECT DocPaperNo FROM docs WHERE DocId=%1").arg(m->Doc()->DocId())),
                      k.PaperNo);
            // CHAR_LENGTH counts characters, not bytes, so it can be compared with the size of the
            // string and would show notes that were cut short.
            EXPECT_EQ(Scalar(QStringLiteral("SELECT CHAR_LENGTH(DocNotes) FROM docs WHERE DocId=%1")
                                 .arg(m->Doc()->DocId())),
                      QString::number(k.Notes.size()));
            // The saved document stays in the table. The accepted case must therefore remain last,
            // as the refused ones expect docs to be empty.
            continue;
        }
        EXPECT_FALSE(m->Doc()->Save());
        ASSERT_EQ(m->Codes, QList<int>{DocErrTextTooLong});
        // The first argument is the name of the field and the second its limit. The name is only
        // required to be there, so its wording can change.
        EXPECT_FALSE(m->Args.first().value(0).toString().isEmpty());
        EXPECT_EQ(m->Args.first().value(1).toInt(), k.Limit);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs")), QStringLiteral("0"));
    }
}

// The answer to the COMMIT of a journal entry is lost on the way back: the entry is saved,
// and saving it again changes it rather than making a second one.
TEST_F(EntryDocTest, AnEntryCommittedWithoutAnAnswerIsSavedOnce)
{
    testdb::CommitLosingProxy proxy(testdb::port());
    ASSERT_GT(proxy.Port(), 0);
    // This connection has an engine of its own that goes through the proxy's port. The port has to
    // be set before Connect.
    auto lossy = testdb::serverEngine();
    lossy->SetPort(proxy.Port());
    lossy->Connect();
    ASSERT_TRUE(lossy->OpenDatabase(DbName));
    // The handler does nothing, so an error on this connection is not reported through it.
    lossy->OnError = [](QObject *, int, const QString &, bool &) {};
    auto m = MakeModule<TRecAccModule>(qint16(101), lossy.get());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    ASSERT_TRUE(m->Doc()->New());
    m->Doc()->Data()->SetDocDate(Day);
    Line(m->Doc(), A, "-100");
    Line(m->Doc(), B, "100");

    // Armed only now, after connecting and preparing the entry, so that the commit that loses its
    // answer is the one made by the next Save.
    proxy.Arm(testdb::CommitLosingProxy::DropAfterCommit);
    ASSERT_TRUE(m->Doc()->Save());
    // Without this check the test would also pass if the proxy had let the answer through.
    EXPECT_TRUE(proxy.Fired());
    EXPECT_TRUE(m->Codes.isEmpty());
    const quint32 entry = m->Doc()->Entry()->EntryId();
    EXPECT_GT(entry, 0u);

    // The credit of 100 is split into 60 and 40, so the entry still balances. The second save thus
    // changes one line and adds another.
    m->Doc()->Items()->Items(1)->SetValueD(M("60"));
    Line(m->Doc(), C, "40");
    ASSERT_TRUE(m->Doc()->Save());
    // The object must have kept the id from the first save. With a different one, the second save
    // would have made a second entry.
    EXPECT_EQ(m->Doc()->Entry()->EntryId(), entry);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ROUND(ValueL) ORDER BY ValueL) FROM acc_entry_det WHERE "
                                    "EntryId=%1")
                         .arg(entry)),
              QStringLiteral("-100,40,60"));
}

TEST_F(EntryDocTest, TrailingLineWithoutAccountIsDropped)
{
    auto m = NewModule();
    Line(m->Doc(), A, "-100");
    Line(m->Doc(), B, "100");
    // Adds an empty line after the two real ones. It is left out when saving, so two rows are
    // stored and the entry is not refused.
    m->Doc()->Items()->Insert(-1);
    ASSERT_TRUE(m->Doc()->Save()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_entry_det")), QStringLiteral("2"));
}

TEST_F(EntryDocTest, CostCentresByTheWarnSetting)
{
    struct Case
    {
        const char *Warn;
        bool WithCentre;
        TConfirmResult Answer;
        bool Saved;
        int Code;
    };
    // With 0 a missing centre is accepted silently, with 2 it is refused, and with 1 the user is
    // asked and the answer decides. The code of the question is recorded whatever the answer, so a
    // saved entry can also have a code.
    const std::vector<Case> cases = {
        {"0", false, crNo, true, 0},
        {"2", false, crNo, false, AccErrNoCostCenters},
        {"2", true, crNo, true, 0}, // one centre on one line is enough
        {"1", false, crNo, false, AccErrAskNoCostCenters},
        {"1", false, crYes, true, AccErrAskNoCostCenters},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.Warn) + (k.WithCentre ? " with centre" : "") + " answer " +
                     std::to_string(int(k.Answer)));
        SetSetting(QStringLiteral("WarnForCC"), QString::fromLatin1(k.Warn));
        auto m = NewModule();
        // The answer has to be in place before Save, because the question is asked while saving.
        m->Answer = k.Answer;
        TEntryDetItem *first = Line(m->Doc(), A, "-100");
        Line(m->Doc(), B, "100");
        if (k.WithCentre)
            first->UseOneCostCenter(CC1);
        EXPECT_EQ(m->Doc()->Save(), k.Saved);
        // value(0) gives 0 for an empty list, so the expected 0 means that nothing was reported.
        EXPECT_EQ(m->Codes.value(0), k.Code);
    }
}

TEST_F(EntryDocTest, SavedEntryLoadsWithItsLinesAndCentres)
{
    qint64 docId = 0;
    {
        auto m = NewModule();
        TAccDoc *doc = m->Doc();
        doc->Entry()->SetEntryTypeId(3);
        TEntryDetItem *first = Line(doc, A, "-100", QStringLiteral("نقدية الصندوق"));
        first->SetReference(QStringLiteral("R-1"));
        TEntryDetItem *second = Line(doc, B, "60");
        Line(doc, C, "40");
        TEntryCostCenter *c1 = first->CostCenters().AddItem(CC1);
        TEntryCostCenter *c2 = first->CostCenters().AddItem(CC2);
        ASSERT_NE(c1, nullptr);
        ASSERT_NE(c2, nullptr);
        EXPECT_EQ(first->CostCenters().AddItem(CC1), nullptr); // a centre once per line
        // SetValueM takes an amount without a sign, and the centre follows the side of its line.
        // On a line of -100, the amounts 70 and 30 become -70 and -30.
        c1->SetValueM(M("70"));
        c2->SetValueM(M("30"));
        // Raising a centre past its line's value is refused: the last value comes back.
        c2->SetValueM(M("40"));
        EXPECT_EQ(c2->ValueL(), M("-30"));
        second->UseOneCostCenter(CC2);
        ASSERT_TRUE(doc->Save()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
        docId = doc->DocId();
        EXPECT_GT(doc->Entry()->EntryId(), 0u);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(EntryTypeId, '/', CurrencyId, '/', IsForegin) FROM docs_acc_entry "
                                    "WHERE DocId=%1")
                         .arg(docId)),
              QStringLiteral("3/1/0"));
    // The centres of the first line give -70 and -30 and the one of the second gives 60, which
    // makes -40.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(ValueL) FROM acc_entry_det_cc WHERE DocId=%1").arg(docId)),
              QStringLiteral("-40.0000"));
    // The views other parts of the ledger read.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(`Value`) FROM acc_entry_details WHERE AccountId=%1").arg(A)),
              QStringLiteral("-100.0000"));
    // CC2 is used on two lines, for 30 of the first and for the whole of the second.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_cost_details WHERE CostId=%1").arg(CC2)),
              QStringLiteral("2"));

    // A second module is used, so everything compared below has come from the database.
    auto m = NewModule();
    TAccDoc *doc = m->Doc();
    ASSERT_TRUE(doc->Load(docId));
    ASSERT_EQ(doc->Items()->Count(), 3);
    TEntryDetItem *first = doc->Items()->Items(0);
    EXPECT_EQ(first->AccId(), A);
    EXPECT_EQ(first->Discrip(), QStringLiteral("نقدية الصندوق"));
    EXPECT_EQ(first->Reference(), QStringLiteral("R-1"));
    EXPECT_EQ(first->ValueM(), M("100"));
    EXPECT_EQ(first->OtherAcc(), 0);
    EXPECT_EQ(doc->Items()->Items(1)->OtherAcc(), int(A));
    ASSERT_EQ(first->CostCenters().Count(), 2);
    EXPECT_EQ(first->CostCenters().Items(0)->AccId(), CC1);
    EXPECT_EQ(first->CostCenters().Sum(), M("-100"));
    // A line with several centres shows a fixed text in place of a name, and a line with one shows
    // the name of that centre.
    EXPECT_EQ(first->GetCostCenterName(loLatin), QStringLiteral("More than one cost center"));
    EXPECT_EQ(doc->Items()->Items(1)->GetCostCenterName(loLatin), QStringLiteral("Centre 2"));
    EXPECT_EQ(doc->Entry()->EntryTypeId(), 3);

    // Removing a saved line removes its centres with it; the entry is then changed in place.
    doc->Items()->Remove(0);
    // The new line takes over the -100 of the removed one, so the entry balances against 60 and 40
    // again. It is stored after the lines that stayed.
    Line(doc, D, "-100");
    ASSERT_TRUE(doc->Save()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(AccountId ORDER BY OrderIdx) FROM acc_entry_det WHERE "
                                    "DocId=%1")
                         .arg(docId)),
              QStringLiteral("%1,%2,%3").arg(B).arg(C).arg(D));
    // The two centres of the removed line are gone, and only CC2 on the line of B is left.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_entry_det_cc WHERE DocId=%1").arg(docId)),
              QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")), QStringLiteral("1"));
}

TEST_F(EntryDocTest, ForeignEntryBalancesInLocalValuesToo)
{
    auto m = NewModule();
    TAccDoc *doc = m->Doc();
    // The factor has four decimals and the amounts are tiny, so that rounding each line on its own
    // leaves a difference in local currency.
    doc->Entry()->SetEntryCurrency(3, M("1.2345"));
    EXPECT_TRUE(doc->Entry()->IsForegin());
    // Foreign 0.03 against three times 0.01: locals 0.0370 and 3 x 0.0123 leave 0.0001.
    TEntryDetItem *largest = Line(doc, A, "-0.03");
    Line(doc, B, "0.01");
    Line(doc, C, "0.01");
    Line(doc, D, "0.01");
    largest->UseOneCostCenter(CC1);
    Money local;
    // Makes sure that the difference exists before saving: -0.0370 and 0.0369 sum to -0.0001.
    // Otherwise the zero sum checked after the save would prove nothing.
    for (int i = 0; i < doc->Items()->Count(); ++i)
        local += doc->Items()->Items(i)->ValueL();
    ASSERT_NE(local, Money());
    ASSERT_TRUE(doc->Save()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(ValueL) FROM acc_entry_det")), QStringLiteral("0.0000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Factor FROM docs_acc_entry")), QStringLiteral("1.2345"));
    // The remainder went to the largest line; its single cost centre moved with it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(d.ValueL, '/', c.ValueL) FROM acc_entry_det AS d INNER JOIN "
                                    "acc_entry_det_cc AS c ON c.DetCounter=d.DetCounter")),
              QStringLiteral("-0.0369/-0.0369"));

    // A new entry after a foreign one is local.
    ASSERT_TRUE(doc->New());
    EXPECT_FALSE(doc->Entry()->IsForegin());
    EXPECT_EQ(doc->Entry()->CurrencyId(), 1u);
    EXPECT_EQ(doc->Entry()->Factor(), M("1"));
}

TEST_F(EntryDocTest, CentresFollowTheValueOfTheirLine)
{
    auto m = NewModule();
    TAccDoc *doc = m->Doc();
    TEntryDetItem *single = Line(doc, A, "-100");
    TEntryDetItem *split = Line(doc, B, "100");
    single->UseOneCostCenter(CC1);
    // The two centres cover the whole line, 60 and 40 of 100, so they no longer fit once its value
    // changes.
    split->CostCenters().AddItem(CC1)->SetValueD(M("60"));
    split->CostCenters().AddItem(CC2)->SetValueD(M("40"));
    // Another currency keeps the local values, so the distribution stays.
    doc->Entry()->SetEntryCurrency(3, M("2"));
    doc->Entry()->SetEntryCurrency(1, M("1"));
    ASSERT_EQ(split->CostCenters().Count(), 2);
    EXPECT_EQ(single->CostCenters().Items(0)->ValueL(), M("-100"));

    // With one centre there is no doubt about its share: it takes the new value of the line, -80.
    single->SetValueM(M("80"));
    ASSERT_EQ(single->CostCenters().Count(), 1);
    EXPECT_EQ(single->CostCenters().Items(0)->ValueL(), M("-80"));
    // A new value for a line split over several centres is distributed again.
    split->SetValueD(M("80"));
    // The 60 and 40 are dropped, not scaled down to 80, and the line has no centre until new ones
    // are entered.
    EXPECT_EQ(split->CostCenters().Count(), 0);
    ASSERT_TRUE(doc->Save()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
    // The query has no condition, so the single value also shows that no centre of the split line
    // was stored.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ValueL) FROM acc_entry_det_cc")), QStringLiteral("-80.0000"));

    // The same on a loaded entry, whose centres are read on first use.
    const qint64 docId = doc->DocId();
    ASSERT_TRUE(doc->Load(docId));
    // The value is changed before the test touches the centres of the loaded line, so the change
    // itself has to reach the stored one.
    doc->Items()->Items(0)->SetValueM(M("90"));
    doc->Items()->Items(1)->SetValueD(M("90"));
    ASSERT_TRUE(doc->Save()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ValueL) FROM acc_entry_det_cc")), QStringLiteral("-90.0000"));
}

TEST_F(EntryDocTest, DateOfANewEntry)
{
    const int today = TodayDayNumber();
    {
        SetSetting(QStringLiteral("NewEntryDateOp"), QStringLiteral("1"));
        // Nothing has been saved so far, so option 1 has no earlier entry to take a date from and
        // gives today.
        auto m = NewModule(false);
        EXPECT_EQ(m->Doc()->Data()->DocDate(), today); // no entry yet
    }
    SetSetting(QStringLiteral("NewEntryDateOp"), QStringLiteral("0"));
    // The later date is saved first on purpose. The entry saved last (Day - 5) and the one with
    // the latest date (Day + 5) are then different, which tells options 1 and 3 apart.
    for (int day : {Day + 5, Day - 5}) {
        auto m = NewModule();
        m->Doc()->Data()->SetDocDate(day);
        Line(m->Doc(), A, "-1");
        Line(m->Doc(), B, "1");
        ASSERT_TRUE(m->Doc()->Save());
    }
    struct Case
    {
        const char *Op;
        int Expected;
    };
    // Option 2 gives today here, as no entry has been loaded in these new modules. It must stay
    // the last case, because the check after the loop relies on the setting it leaves.
    for (const Case &k : {Case{"1", Day - 5}, Case{"3", Day + 5}, Case{"0", today}, Case{"2", today}}) {
        SCOPED_TRACE(k.Op);
        SetSetting(QStringLiteral("NewEntryDateOp"), QString::fromLatin1(k.Op));
        auto m = NewModule(false);
        EXPECT_EQ(m->Doc()->Data()->DocDate(), k.Expected);
    }
    // 2: the entry last loaded in this window.
    auto m = NewModule(false);
    // The lowest DocId is the entry saved first, dated Day + 5. Option 1 would give Day - 5, so
    // the two cannot be confused.
    ASSERT_TRUE(m->Doc()->Load(qint64(Scalar(QStringLiteral("SELECT MIN(DocId) FROM docs")).toLongLong())));
    ASSERT_TRUE(m->Doc()->New());
    EXPECT_EQ(m->Doc()->Data()->DocDate(), Day + 5);
}

TEST_F(EntryDocTest, TemplatesCarryTheLines)
{
    auto m = NewModule();
    TAccDoc *doc = m->Doc();
    Line(doc, A, "-10", QStringLiteral("إيجار"));
    Line(doc, B, "10");
    // The template is made from an entry for which the test has not called Save.
    ASSERT_TRUE(doc->SaveToNewTemplate(QStringLiteral("T1"), QStringLiteral("قالب"), QStringLiteral("Template")));
    const quint32 tmp = Scalar(QStringLiteral("SELECT MAX(eTmpId) FROM acc_templates")).toUInt();
    ASSERT_GT(tmp, 0u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_templates_det WHERE eTmpId=%1").arg(tmp)),
              QStringLiteral("2"));

    ASSERT_TRUE(doc->NewFromTemplate(tmp));
    // The date is set explicitly, so the save does not depend on the one NewFromTemplate leaves.
    doc->Data()->SetDocDate(Day);
    ASSERT_EQ(doc->Items()->Count(), 2);
    EXPECT_EQ(doc->Items()->Items(0)->Discrip(), QStringLiteral("إيجار"));
    ASSERT_TRUE(doc->Save());
    // The new entry accounts for two of the four rows. The other two belong to the first entry:
    // the test never saves it itself, so they come from the template calls before.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_entry_det")), QStringLiteral("4"));
}

} // namespace
} // namespace acctest

namespace acctest {
namespace {

TEST_F(EntryDocTest, PostedEntryChangesItsCentresAlone)
{
    qint64 docId = 0;
    {
        auto m = NewModule();
        TEntryDetItem *first = Line(m->Doc(), A, "-100");
        Line(m->Doc(), B, "100");
        first->UseOneCostCenter(CC1);
        ASSERT_TRUE(m->Doc()->Save());
        docId = m->Doc()->DocId();
    }
    // The entry is marked as posted directly in the table, and at least one changed row is
    // required, or the rest would run on an unposted entry.
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET Posted=1 WHERE DocId=%1").arg(docId)), 1);
    struct Case
    {
        const char *Setting;
        quint32 Centre;
        bool Saved;
        quint32 Stored;
    };
    // The order matters. The first case replaces CC1 with CC2, and the second, which is refused,
    // tries to go back to CC1 and must still find CC2 stored.
    for (const Case &k : {Case{"0", CC2, true, CC2}, Case{"1", CC1, false, CC2}}) {
        SCOPED_TRACE(k.Setting);
        SetSetting(QStringLiteral("UpdatePostedCC"), QString::fromLatin1(k.Setting));
        auto m = NewModule(false);
        ASSERT_TRUE(m->Doc()->Load(docId));
        m->Doc()->Items()->Items(0)->UseOneCostCenter(k.Centre);
        EXPECT_EQ(m->Doc()->SaveCostCentersOnly(), k.Saved);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CostId) FROM acc_entry_det_cc WHERE DocId=%1").arg(docId)),
                  QString::number(k.Stored));
    }
    // The lines of the posted entry stayed as they were.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_entry_det WHERE DocId=%1").arg(docId)),
              QStringLiteral("2"));
}

TEST_F(EntryDocTest, StartUpStepOnExistingTablesOnlyMendsColumnTypesAndAddsWhatIsMissing)
{
    // Narrows the column and changes its type, so that the step has something to mend: it must be
    // char(120) again afterwards.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE acc_entry_det MODIFY COLUMN Discrip VARCHAR(40) DEFAULT NULL")), 0);
    // A database of an earlier version: no statements table, entry numbers from 1.
    ASSERT_GE(Exec(QStringLiteral("DROP TABLE acc_statement_sub, acc_statement_items, acc_statement, acc_statements")), 0);
    // MySQL does not set the counter below ids in use, so this relies on the table having no
    // entries yet.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE docs_acc_entry AUTO_INCREMENT=1")), 0);
    TDbObject db(Engine.get());
    // False does not mean that nothing was done: the dropped statements table is made again, the
    // numbering moves from 1 to 2 and the column is widened.
    EXPECT_FALSE(UpgradeAccTables(&db)); // the entry tables exist: nothing new made
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() "
                                    "AND TABLE_NAME='acc_statements'")),
              QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE "
                                    "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='docs_acc_entry'")),
              QStringLiteral("2"));
    EXPECT_TRUE(Engine->GetValue(QStringLiteral("SHOW CREATE TABLE acc_entry_det"), 1)
                    .toString()
                    .contains(QLatin1String("`Discrip` char(120)")));
    // Column 1 of SHOW CREATE TABLE holds the full statement. Comparing it before and after a
    // second run shows that the step can be repeated without changing the table again.
    const QString before = Engine->GetValue(QStringLiteral("SHOW CREATE TABLE acc_entry_det"), 1).toString();
    EXPECT_FALSE(UpgradeAccTables(&db));
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SHOW CREATE TABLE acc_entry_det"), 1).toString(), before);
}

} // namespace
} // namespace acctest
