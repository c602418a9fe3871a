// The entry lines as texts (grid and printouts) and the print fields of an entry, on a
// stored entry loaded by a module without a window.

#include <gtest/gtest.h>

#include "EntryTestDb.h"
#include "documents/CacheLists.h"
#include "accounts/AccDocReader.h"
#include "appcore/AppBaseHelper.h"
#include "documents/DocDetAdaptor.h"

namespace acctest {
namespace {

class EntryReaderTest : public EntryDbTest
{
protected:
    void SetUp() override
    {
        EntryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        Helper->LoadDbStrings();
        // The stored grid captions come from the global names list.
        RegisterDocCacheLists();
    }

    // Saves an entry: A debit 150 (explained in Arabic, reference "R-7"), B credit 100 on
    // cost centre 1, C credit 50 with the opening entry's fund explanation. Its document id.
    qint64 SaveEntry()
    {
        auto m = NewModule();
        TAccDoc *doc = m->Doc();
        Line(doc, A, "-150", QStringLiteral("دفعة نقدية"))->SetReference(QStringLiteral("R-7"));
        Line(doc, B, "100")->UseOneCostCenter(CC1);
        Line(doc, C, "50", QString::fromLatin1(FundAccsExplain));
        doc->Data()->SetDocNotes(QStringLiteral("ملاحظة القيد"));
        EXPECT_TRUE(doc->Save()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
        return doc->DocId();
    }
    static QString Text(TBaseDocDetReader *R, int Field, int Row)
    {
        QString t = QStringLiteral("unset");
        R->GetTableText(Field, Row, t);
        return t;
    }
    static QString Field(TBaseDocRep *Rep, int Code)
    {
        QString t;
        Rep->RepReadTextField(Code, t);
        return t;
    }
};

TEST_F(EntryReaderTest, ModuleReadsTheLinesAndAnswersThePrintFields)
{
    const qint64 docId = SaveEntry();
    ASSERT_GT(docId, 0);
    auto m = NewModule(false);
    ASSERT_TRUE(m->Doc()->Load(docId));
    ASSERT_NE(m->DetAdaptor(), nullptr);
    auto *reader = dynamic_cast<TAccDocReader *>(m->DetAdaptor()->Reader());
    auto *rep = dynamic_cast<TAccDocRep *>(m->Report());
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->DocDetReader(), reader);

    // Line texts, by field.
    const QStringList first = {QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("صندوق"),
                               MoneyFmt(M("150")), MoneyFmt(Money()), QStringLiteral("دفعة نقدية"),
                               QStringLiteral("R-7"), QString()};
    for (int f = 0; f < first.size(); ++f)
        EXPECT_EQ(Text(reader, f, 0), first[f]) << "field " << f;
    EXPECT_EQ(Text(reader, 4, 1), MoneyFmt(M("100")));
    EXPECT_EQ(Text(reader, 7, 1), QStringLiteral("Centre 1"));
    EXPECT_EQ(Text(reader, 5, 2), QStringLiteral("Opening balances"));
    // Past the last line and before the first: nothing; data is the same text.
    EXPECT_EQ(Text(reader, 1, 3), QString());
    EXPECT_EQ(Text(reader, 1, -1), QString());
    QVariant data;
    reader->GetTableData(2, 0, data);
    EXPECT_EQ(data.toString(), QStringLiteral("صندوق"));

    // Print codes of line fields.
    EXPECT_EQ(reader->MapDbFieldToLocalCode(6101), 0);
    EXPECT_EQ(reader->MapDbFieldToLocalCode(6108), 7);
    EXPECT_EQ(reader->MapDbFieldToLocalCode(6109), 6109);
    EXPECT_EQ(reader->MapDbFieldToLocalCode(2103), 2103);
    EXPECT_EQ(rep->GetRowsCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QString cell;
        rep->RepReadDataField(row, 6103, cell);
        EXPECT_EQ(cell, Text(reader, 2, row)) << "row " << row;
    }

    // Header fields; the totals are worked out for an entry loaded without its window.
    const QString code = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(docId));
    struct Case
    {
        int Code;
        QString Expected;
    };
    const std::vector<Case> cases = {
        {2201, QStringLiteral("Account code")}, {2205, QStringLiteral("Explanation")}, {2250, QString()},
        {6111, QStringLiteral("Journal entry")}, {6112, code},
        {6113, m->Doc()->Data()->DocDateStr()},  {6115, QStringLiteral("ملاحظة القيد")},
        {6116, QStringLiteral("0")},             {6117, MoneyFmt(M("150"))},
        {6118, MoneyFmt(M("150"))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Field(rep, c.Code), c.Expected) << c.Code;
    EXPECT_FALSE(Field(rep, 6113).isEmpty());
    // The common fields of documents still answer.
    EXPECT_EQ(Field(rep, 1102), code);
}

TEST_F(EntryReaderTest, LineWithoutAccountShowsNothing)
{
    auto m = NewModule();
    TAccDoc *doc = m->Doc();
    Line(doc, 0, "25", QStringLiteral("بلا حساب"));
    Line(doc, A, "-25");
    auto *reader = m->DetAdaptor()->Reader();
    for (int f = 0; f <= 7; ++f)
        EXPECT_EQ(Text(reader, f, 0), QString()) << "field " << f;
    EXPECT_EQ(Text(reader, 0, 1), QStringLiteral("2"));
}

} // namespace
} // namespace acctest
