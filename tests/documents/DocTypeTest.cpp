/*
 * Checks how a document type is read from its row, how it takes over the numbering of another
 * type, and how old databases gain the columns it needs. The cases insert rows through AddType or
 * plain SQL, load them with Load and compare the fields. The upgrade cases first remove columns or
 * tables to recreate an older schema, and then run the step again to show that a repeat is
 * harmless. The last test covers the conversion of stored values to ids and needs no database.
 */
#include <gtest/gtest.h>

#include "DocTestDb.h"
#include "documents/DocType.h"

using doctest::DocDbTest;

namespace {

// Answers its own modified flag, as the type editor's class does.
class TEditableType : public TDocType
{
public:
    using TDocType::TDocType;
    bool GetModified() override { return FModified; }
};

class DocTypeTest : public DocDbTest
{
protected:
    void AddType(int Id, int MainType, const QString &Fmt, int NumDocId = 0, int CounterType = 0)
    {
        // The arguments fill the placeholders by number, so NumDocId goes in before Fmt although
        // the parameters come the other way round. The fixed values 5, 9, -1, 1 and DocAttach=1
        // are what the cases below expect to read back.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, "
                                      "DocTypeNameL, MainType, ShowOptions, OtherOptions, DocNumId, DocNoFormat, "
                                      "CounterType, CustEffect, StoreEffect, MoreData) VALUES (%1, '%1', 'نوع %1', "
                                      "'Type %1', %2, 5, 9, %3, '%4', %5, -1, 1, 'DocAttach=1')")
                           .arg(Id)
                           .arg(MainType)
                           .arg(NumDocId)
                           .arg(Fmt)
                           .arg(CounterType)),
                  0);
    }
    // The object is returned even when the row is missing, so callers must ask IsReady before they
    // rely on its fields.
    std::unique_ptr<TDocType> Load(qint16 Id) { return TDocType::MakeLoaded<TDocType>(nullptr, Id, Engine.get()); }
};

TEST_F(DocTypeTest, ReadsTheRowAndSharesTheFormatOfItsNumberingType)
{
    AddType(305, 3, QStringLiteral("INV-{Y}-####"));
    // Type 310 points to 305 for its numbers but has a format and a counter kind of its own, so
    // the case can tell which of them are replaced.
    AddType(310, 3, QStringLiteral("OWN-##"), 305, 2);
    AddType(311, 3, QStringLiteral("KEEP-###"));

    auto own = Load(311);
    ASSERT_TRUE(own->IsReady());
    EXPECT_EQ(own->DocFmt(), QStringLiteral("KEEP-###"));
    // With a DocNumId of 0 a type counts under its own id.
    EXPECT_EQ(own->TypeCounter(), 311);

    auto shared = Load(310);
    ASSERT_TRUE(shared->IsReady());
    // The format and the counter's owner come from 305, and OWN-## from the type's own row is not
    // used.
    EXPECT_EQ(shared->DocFmt(), QStringLiteral("INV-{Y}-####"));
    EXPECT_EQ(shared->TypeCounter(), 305);
    EXPECT_EQ(shared->DocCounterType(), dctBranch) << "its own counter kind stays";
    EXPECT_EQ(shared->Names()->L(), QStringLiteral("Type 310"));
    EXPECT_EQ(shared->Names()->A(), QStringLiteral("نوع 310"));
    EXPECT_EQ(shared->MainType(), 3);
    EXPECT_EQ(shared->OptionsVal(1), 5u);
    EXPECT_EQ(shared->Options()->GetItems(4)->Value(), 9);
    EXPECT_EQ(shared->CustEffect(), deDecrease);
    EXPECT_EQ(shared->StoreEffect(), deIncrease);
    EXPECT_EQ(shared->MoreDataList().Values(QStringLiteral("DocAttach")), QStringLiteral("1"));
}

TEST_F(DocTypeTest, MissingRowLeavesAClearedType)
{
    auto t = Load(999);
    EXPECT_FALSE(t->IsReady());
    // A missing row leaves dctOther and id 0, not the id that was asked for.
    EXPECT_EQ(t->DocCounterType(), dctOther);
    EXPECT_EQ(t->Id(), 0u);
}

TEST_F(DocTypeTest, OldDatabaseGetsTheCounterKindOnce)
{
    // Removing the branch table and the CounterType column gives the schema that the upgrade on
    // load has to complete.
    ASSERT_GE(Exec(QStringLiteral("DROP TABLE admn_doc_types_branch")), 0);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE admn_doc_types DROP COLUMN CounterType")), 0);
    for (int id : {201, 209, 210, 211})
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, MainType, DocTypeCode) VALUES (%1, 2, "
                                      "'%1')")
                           .arg(id)),
                  0);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, MainType) VALUES (501, 5), (301, 3)")), 0);

    // The kinds cannot be set: the type is not read, and the next read does the whole step.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER no_kinds BEFORE UPDATE ON admn_doc_types FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'not now'")),
              0);
    EXPECT_FALSE(Load(209)->IsReady());
    // An empty answer means that the column is absent after the failed step. If it stayed, the
    // next load would take the upgrade for finished and the kinds would never be set.
    EXPECT_EQ(Scalar(QStringLiteral("SHOW COLUMNS FROM admn_doc_types LIKE 'CounterType'")), QString());
    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER no_kinds")), 0);

    auto t = Load(209);
    ASSERT_TRUE(t->IsReady());
    EXPECT_EQ(t->DocCounterType(), dctType);
    const QString kinds = DocHelper->EvaluateSql(
        QStringLiteral("SELECT CONCAT(DocTypeId, ':', CounterType) FROM admn_doc_types ORDER BY DocTypeId"),
        QStringLiteral(" "));
    // Loading 209 alone sets the kind of every row: 201 and 501 get 1, the others 0. EvaluateSql
    // puts the separator after each value, hence the space at the end.
    EXPECT_EQ(kinds, QStringLiteral("201:1 209:0 210:0 211:0 301:0 501:1 "));
    EXPECT_EQ(Scalar(QStringLiteral("SHOW TABLES LIKE 'admn_doc_types_branch'")), QStringLiteral("admn_doc_types_branch"));

    // A second load finds the column and changes nothing.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET CounterType=2 WHERE DocTypeId=201")), 0);
    // Had the step run again, the 2 written by hand would have gone back to the 1 that it gave
    // type 201.
    EXPECT_EQ(Load(201)->DocCounterType(), dctBranch);
}

TEST_F(DocTypeTest, SettersMarkOnlyRealChangesAndClearingKeepsTheTexts)
{
    AddType(401, 4, QStringLiteral("P-###"));
    auto t = TDocType::MakeLoaded<TEditableType>(nullptr, 401, Engine.get());
    ASSERT_TRUE(t->IsReady());
    // These three values equal what AddType stored, so the setters must leave the modified flag
    // alone.
    t->SetStoreEffect(deIncrease);
    t->SetDocFmt(QStringLiteral("P-###"));
    t->SetMoreData(QStringLiteral("DocAttach=1"));
    EXPECT_FALSE(t->Modified());
    t->SetMoreData(QStringLiteral("DocAttach=0\nOther=x"));
    EXPECT_TRUE(t->Modified());
    EXPECT_EQ(t->MoreDataList().Values(QStringLiteral("Other")), QStringLiteral("x"));
    t->SetCustomFlds(QStringLiteral("{\"count\":\"0\"}"));
    // Clearing empties the format and drops the modified flag, but the two free texts survive it.
    // Code that reuses an object for another type must not count on them being empty.
    t->ClearData();
    EXPECT_FALSE(t->Modified());
    EXPECT_EQ(t->MoreData(), QStringLiteral("DocAttach=0\nOther=x"));
    EXPECT_EQ(t->CustomFlds(), QStringLiteral("{\"count\":\"0\"}"));
    EXPECT_TRUE(t->DocFmt().isEmpty());
}

TEST_F(DocTypeTest, SchemaStepAddsMissingTextColumnsOnce)
{
    for (const char *s : {"ALTER TABLE admn_doc_types DROP COLUMN MoreData", "ALTER TABLE admn_doc_types DROP COLUMN "
                                                                           "CustomFlds",
                          "ALTER TABLE docs DROP COLUMN CustomFldsValue"})
        ASSERT_GE(Exec(QString::fromLatin1(s)), 0);
    EXPECT_TRUE(TDocType::CheckCustomFlds(DocHelper.get()));
    // The second call finds the columns in place and must still report success; the counts below
    // show one column of each name.
    EXPECT_TRUE(TDocType::CheckCustomFlds(DocHelper.get()));
    for (const auto &[table, col] : {std::pair{"admn_doc_types", "MoreData"}, std::pair{"admn_doc_types", "CustomFlds"},
                                     std::pair{"docs", "CustomFldsValue"}})
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA='%1' AND "
                                        "TABLE_NAME='%2' AND COLUMN_NAME='%3'")
                             .arg(DbName, QLatin1String(table), QLatin1String(col))),
                  QStringLiteral("1"))
            << col;
}

TEST(DocTypeValues, VarToDocIdReadsAnyStoredValue)
{
    EXPECT_EQ(VarToDocId(QVariant()), 0);
    EXPECT_EQ(VarToDocId(QStringLiteral("")), 0);
    EXPECT_EQ(VarToDocId(QStringLiteral("305")), 305);
    // 5000000000 does not fit in 32 bits, so this fails if the id passes through an int on its
    // way.
    EXPECT_EQ(VarToDocId(qint64(5000000000LL)), 5000000000LL);
    EXPECT_EQ(VarToDocId(QStringLiteral("x")), 0);
}

} // namespace
