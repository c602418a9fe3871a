// Delimited text import: line parsing, records over several lines, encodings, the
// import loop.

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include "appcore/import/DataImporterCSV.h"
#include "support/PrintQString.h"

namespace {

// Cuts one line with a fresh importer. No text is loaded, so the row from GetRow(-1) is filled by
// hand through SetData, and the result depends on the separator and quotation character alone, not
// on how a text is split into lines.
QStringList Fields(TColSeparatorType sep, TQuoteCharType quote, const QString &line)
{
    TDataImporterCSV imp(sep, QChar());
    imp.Init();
    imp.SetQuoteCharType(quote);
    TDataRow *r = imp.GetRow(-1);
    r->SetData(line);
    return r->Entries();
}

TEST(DataImporterTest, ParsingOneLine)
{
    struct Case {
        TColSeparatorType sep;
        TQuoteCharType quote;
        QString line;
        QStringList fields;
    };
    const QString q = QStringLiteral("\"");
    // A trailing separator counts only when a quotation character is set: "a;;b;" gives three
    // fields with qctNone but four with qctDouble, the last one empty. A quotation that is never
    // closed runs to the end of the line and takes the separator in it along.
    const Case cases[] = {
        {cstSemiColon, qctNone, "a;;b;", {"a", "", "b"}},
        {cstSemiColon, qctDouble, "a;;b;", {"a", "", "b", ""}},
        {cstSemiColon, qctNone, "x y;z", {"x y", "z"}},
        // A blank inside an unquoted field stays in it also with a quotation character.
        {cstSemiColon, qctDouble, "x y;z", {"x y", "z"}},
        {cstSemiColon, qctDouble, "  x y  ; z", {"x y", "z"}},
        {cstComma, qctDouble, "\"a,b\",\"say \"\"hi\"\"\",c", {"a,b", "say \"hi\"", "c"}},
        {cstComma, qctSingle, "'it''s',2", {"it's", "2"}},
        {cstTab, qctNone, "1\t\tthree", {"1", "", "three"}},
        {cstComma, qctNone, "", {}},
        {cstComma, qctDouble, "", {}},
        {cstSemiColon, qctDouble, "\"open;ended", {"open;ended"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Fields(c.sep, c.quote, c.line), c.fields) << c.line.toStdString();

    // The custom separator goes in through the constructor, the custom quotation character through
    // SetColQuoteChar after the type is set to qctCustom. The | between the # marks stays text,
    // and the one at the end adds an empty field.
    TDataImporterCSV custom(cstCustom, QLatin1Char('|'));
    custom.Init();
    custom.SetQuoteCharType(qctCustom);
    custom.SetColQuoteChar(QLatin1Char('#'));
    custom.LoadFromBytes("#a|b#|c|\n");
    EXPECT_EQ(custom.Row()->Entries(), (QStringList{"a|b", "c", ""}));
}

TEST(DataImporterTest, QuotedFieldsSpanLinesAndFormatChangesRecut)
{
    TDataImporterCSV imp(cstComma, QChar());
    imp.Init();
    imp.SetQuoteCharType(qctDouble);
    // Four line breaks make three records: the second one lies inside quotation marks and stays in
    // the field as \r\n, and the last one starts no empty record.
    imp.LoadFromBytes("code,name\r\n1,\"first line\r\nsecond, \"\"line\"\"\"\r\n2,plain\r\n");
    ASSERT_EQ(imp.Count(), 3);
    EXPECT_EQ(imp.GetRow(1)->Entries(), (QStringList{"1", "first line\r\nsecond, \"line\""}));
    EXPECT_EQ(imp.GetRow(2)->Entries(), (QStringList{"2", "plain"}));
    // A quote inside a word does not open a field.
    imp.LoadFromBytes("1,6\"2\n3,4\n");
    // Had the mark after the 6 opened a field, it would have swallowed the line break and left one
    // record.
    EXPECT_EQ(imp.Count(), 2);
    // Without a quotation character every line break ends a line.
    imp.SetQuoteCharType(qctNone);
    imp.LoadFromBytes("a,\"b\nc\"\n");
    EXPECT_EQ(imp.Count(), 2);
    // Setting the quotation character is enough to group the loaded text anew, with no second
    // load: the break between b and c is now inside a field.
    imp.SetQuoteCharType(qctDouble);
    EXPECT_EQ(imp.Count(), 1);
    // The first line is parsed on load; a changed separator is seen by ReLoad.
    imp.LoadFromBytes("a;b,c\n");
    // Still cut at the comma: "a;b" and "c".
    EXPECT_EQ(imp.Row()->ColCount(), 2);
    imp.SetColSeparatorType(cstSemiColon);
    imp.ReLoad();
    EXPECT_EQ(imp.Row()->Entries(), (QStringList{"a", "b,c"}));
    // An index past the last line gives a row without fields, so the result can be used without a
    // null check.
    EXPECT_EQ(imp.GetRow(5)->ColCount(), 0);
}

TEST(DataImporterTest, ArabicInWindows1256AndUtf8ReadTheSame)
{
    const QString text = QStringLiteral("الصنف;السعر\nقلم رصاص;12.5\n");
    QStringEncoder to1256("windows-1256");
    // The encoder is invalid when the Qt build has no codec of that name. Stopping here keeps the
    // test from comparing useless bytes.
    ASSERT_TRUE(to1256.isValid());
    const QByteArray ansi = to1256(text);
    // The byte order mark goes in front on purpose: the lines of both importers can only be equal
    // below if it is dropped on reading.
    const QByteArray utf8 = "\xEF\xBB\xBF" + text.toUtf8();
    ASSERT_NE(ansi, text.toUtf8());

    // Without settings the importer cuts at semicolons and reads the bytes as Windows-1256, so
    // only the UTF-8 one has to be told its encoding.
    TDataImporterCSV a, u;
    a.Init();
    u.Init();
    u.SetIsUtf8(true);
    a.LoadFromBytes(ansi);
    u.LoadFromBytes(utf8);
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Lines(), u.Lines());
    EXPECT_EQ(a.GetRow(1)->Entries(), (QStringList{QStringLiteral("قلم رصاص"), "12.5"}));
    EXPECT_EQ(u.GetRow(1)->Entries(), a.GetRow(1)->Entries());

    // UTF-8 read as Windows-1256 stays its bytes, one character each: not the Arabic text.
    TDataImporterCSV wrong;
    wrong.Init();
    wrong.LoadFromBytes(text.toUtf8());
    EXPECT_NE(wrong.Strings(0), a.Strings(0));
    // The first line has 11 characters but 21 UTF-8 bytes, as each of its ten Arabic letters takes
    // two; read byte by byte it therefore has 21 characters.
    EXPECT_EQ(wrong.Strings(0).size(), text.toUtf8().indexOf('\n'));
}

// Imports "code" and "name"; a line whose code is "bad" fails, "boom" raises.
class ItemImporter : public TDataImporterCSVExtLog
{
public:
    // Zero-based line indexes, noted before anything can fail, so lines that return false or raise
    // are in it too.
    std::vector<int> done;
    // Holds "bad" lines as well, since they are added before the result is returned; only a line
    // that raises is absent.
    std::vector<QStringList> rows;

protected:
    void FillFieldsNames() override
    {
        AddFieldName(QStringLiteral("code"));
        AddFieldName(QStringLiteral("name"));
    }
    void FillDefColIndxes() override
    {
        // Fields and columns count from zero here, while Fields() in DoImportItem counts from one:
        // field 0 is read there as Fields(1).
        SetFieldsCols(0, 0);
        SetFieldsCols(1, 1);
    }
    bool DoImportItem(int Index) override
    {
        done.push_back(Index);
        TDataRow *r = GetRow(Index);
        const QString code = r->Fields(1);
        if (code == QLatin1String("boom"))
            throw std::runtime_error("boom");
        rows.push_back({code, r->Fields(2)});
        if (code == QLatin1String("stop"))
            Stop();
        return code != QLatin1String("bad");
    }
};

QByteArray FiveLines()
{
    return "code;name\n1;one\nbad;two\nboom;three\n4;four\n";
}

TEST(DataImporterTest, ImportTakesTheLinesAsked)
{
    struct Case {
        QByteArray file;
        int start;
        std::vector<int> lines;
    };
    // The start counts lines from one, the expected indexes from zero: start 2 skips the header
    // and gives 1 to 4. A start at or past the end falls back to the last two lines, or to the
    // only one there is; 0 takes the whole file.
    const Case cases[] = {
        {FiveLines(), 2, {1, 2, 3, 4}},
        {FiveLines(), 4, {3, 4}},
        // From line 5 of five: lines 4 and 5.
        {FiveLines(), 5, {3, 4}},
        {FiveLines(), 9, {3, 4}},
        {FiveLines(), 0, {0, 1, 2, 3, 4}},
        {"only\n", 2, {0}},
        {"", 1, {}},
    };
    for (const Case &c : cases) {
        // A new importer for each case, because done only grows.
        auto imp = NewImporter<ItemImporter>();
        imp->LoadFromBytes(c.file);
        imp->Import(c.start);
        EXPECT_EQ(imp->done, c.lines) << c.start;
    }
}

TEST(DataImporterTest, FailedLinesAreLoggedAndTheImportGoesOn)
{
    auto imp = NewImporter<ItemImporter>();
    imp->LoadFromBytes(FiveLines());
    std::vector<std::pair<int, bool>> seen;
    imp->Callback = [&](int Index, bool Ok, TDataRow *Row) {
        seen.push_back({Index, Ok});
        EXPECT_EQ(Row, imp->Row());
    };
    imp->Import(2);
    EXPECT_EQ(imp->Log(), (QStringList{"bad;two", "boom;three"}));
    // A line that returns false and one that raises look the same to the callback: both come with
    // Ok false, and the line after them is still imported.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {3, false}, {4, true}}));
    EXPECT_EQ(imp->rows.back(), (QStringList{"4", "four"}));

    // A field mapped to column 0 (typed 0 in the window) gives the default.
    imp->SetFieldsCols(1, -1);
    // Starts with a text of its own, so that a call which left the variable alone would be
    // noticed.
    QString t = QStringLiteral("unchanged");
    imp->GetRow(1)->GetFieldDef(2, QStringLiteral("def"), t);
    EXPECT_EQ(t, QStringLiteral("def"));
    EXPECT_EQ(imp->GetFieldsCols(1), 1);
    EXPECT_EQ(imp->GetMyFieldsCols(7), -1);

    // A stop request ends the loop after the current line.
    auto stopper = NewImporter<ItemImporter>();
    stopper->LoadFromBytes("h\nstop\nnext\n");
    stopper->Import(2);
    EXPECT_EQ(stopper->done, (std::vector<int>{1}));
}

} // namespace
