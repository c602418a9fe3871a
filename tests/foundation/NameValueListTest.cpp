/*
 * Exercises the name=value string lists, filled from text, by name, in sorted order, from a record
 * set and from a file. Each test builds its own list, and the record set lives in memory, so no
 * database server is needed. The settings test writes a file in the scratch directory, loads it,
 * edits the list, then saves and loads again to compare the texts.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/SimpleStringList.h"
#include "foundation/db/MemoryRecordSet.h"
#include "support/TestEnv.h"

TEST(SimpleStringList, IsSetOnlyForExactlyOne)
{
    TSimpleStringList l;
    // Values are compared untrimmed and as text: "01" and " 1" do not count as "1".
    l.SetText(QStringLiteral("A=1\nB=01\nC=true\nD= 1\nE=0\n"));
    EXPECT_TRUE(l.IsSet(QStringLiteral("a")));
    for (const char *n : {"B", "C", "D", "E", "Missing"})
        EXPECT_FALSE(l.IsSet(QString::fromLatin1(n))) << n;
}

TEST(SimpleStringList, ValuesByNameIgnoreCaseAndEmptyValueRemoves)
{
    TSimpleStringList l;
    l.SetValue(QStringLiteral("Server"), QStringLiteral("host=x")); // "=" in the value stays
    l.SetValue(QStringLiteral("Port"), QStringLiteral("3306"));
    // Replaces the whole entry, the spelling of its name included, so the count stays 2 and the
    // text below shows SERVER.
    l.SetValue(QStringLiteral("SERVER"), QStringLiteral("db1"));
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.GetValue(QStringLiteral("server")), QStringLiteral("db1"));
    l.SetValue(QStringLiteral("port"), QString());
    EXPECT_EQ(l.Count(), 1);
    // A missing name also reads as empty, so the count above is what proves the removal.
    EXPECT_EQ(l.GetValue(QStringLiteral("Port")), QString());
    EXPECT_EQ(l.Text(), QStringLiteral("SERVER=db1\r\n"));
}

TEST(SimpleStringList, SortedListKeepsOrderAndData)
{
    TSimpleStringList l;
    l.SetSorted(true);
    l.AddData(QStringLiteral("b=2"), 20);
    l.AddData(QStringLiteral("A=1"), 10);
    l.AddData(QStringLiteral("c=3"), 30);
    EXPECT_EQ(l.Strings(0), QStringLiteral("A=1"));
    EXPECT_EQ(l.GetData(2), 30);
    EXPECT_EQ(l.IndexOfData(20), 1);
    EXPECT_EQ(l.IndexOfData(99), -1);
}

TEST(SimpleStringList, LoadsFromRecordSetWithAndWithoutData)
{
    TMemoryRecordSet rs;
    rs.SetFieldsCount(3);
    rs.SetRowCount(2);
    // With data, column 0 becomes the number and columns 1 and 2 the pair; without, columns 0 and
    // 1 form the pair, giving "9=B".
    const char *cells[2][3] = {{"7", "A", "x"}, {"9", "B", "y"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            rs.SetStringValue(r, c, QString::fromLatin1(cells[r][c]));
    TSimpleStringList l;
    // Must be gone after the load, which replaces the contents.
    l.Add(QStringLiteral("old=1"));
    l.LoadFromRecordSet(&rs, true);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Strings(0), QStringLiteral("A=x"));
    EXPECT_EQ(l.Strings(1), QStringLiteral("B=y"));
    EXPECT_EQ(l.GetData(0), 7);
    EXPECT_EQ(l.IndexOfData(9), 1);
    l.LoadFromRecordSet(&rs, false);
    EXPECT_EQ(l.Strings(1), QStringLiteral("9=B"));
}

TEST(SettingsList, RemembersFileAndRemovesValues)
{
    const QString file = testenv::scratchDir() + QStringLiteral("/settings.txt");
    {
        // The inner scope closes the file, flushing its bytes before the list reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Name=\xd8\xaf\xd9\x83\xd8\xa7\xd9\x86\r\nUseCC=1\r\n");
    }
    TSettingsList s;
    EXPECT_FALSE(s.LoadFromFile(file + QStringLiteral(".missing")));
    // A failed load does not remember its path.
    EXPECT_TRUE(s.WorkFile().isEmpty());
    ASSERT_TRUE(s.LoadFromFile(file));
    EXPECT_EQ(s.WorkFile(), file);
    EXPECT_EQ(s.GetValue(QStringLiteral("Name")), QString::fromUtf8("\xd8\xaf\xd9\x83\xd8\xa7\xd9\x86"));
    s.RemoveValue(QStringLiteral("Missing"));
    EXPECT_EQ(s.Count(), 2);
    s.RemoveValue(QStringLiteral("usecc"));
    EXPECT_EQ(s.Count(), 1);
    ASSERT_TRUE(s.SaveToFile(file));
    TSettingsList again;
    ASSERT_TRUE(again.LoadFromFile(file));
    EXPECT_EQ(again.Text(), s.Text());
}
