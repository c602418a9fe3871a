// The administration engine (settings rows, lists, users and rights, reports, printers)
// and the company and branch records with their report fields and pictures.

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AdminTestDb.h"
#include "appcore/admin/CompanyData.h"
#include "appcore/UserPassword.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/MemoryRecordSet.h"

namespace {

using apptest::AdminDbTest;

// Covers the two ways a setting is located, by name and by id, together with the row counts that
// show no duplicate or stray row is left behind.
TEST_F(AdminDbTest, SettingRowIsInsertedOnceThenUpdatedByNameOrId)
{
    // The apostrophes in name and value would end a quoted SQL text early if they went into the
    // statement unescaped. The check queries, written by hand, have to escape them themselves as
    // \'.
    const QString name = QStringLiteral("Admin'Test");
    const QString value = QStringLiteral("قيمة 'أولى'");
    // Precondition for the two saves below: the helper's loaded settings do not hold this name, so
    // no row id can come from there.
    ASSERT_EQ(Helper->Settings().IndexOfName(name), -1);
    EXPECT_TRUE(SaveAppSetting(name, value));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_settings WHERE SettingName='Admin\\'Test'")),
              QStringLiteral("1"));
    // Still not in the helper's list: the second save finds the row by its name.
    EXPECT_TRUE(SaveAppSetting(name, QStringLiteral("2"), -1));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_settings WHERE SettingName='Admin\\'Test'")),
              QStringLiteral("1"));
    QString read;
    ReadSettingValue(name, read);
    EXPECT_EQ(read, QStringLiteral("2"));

    // An id above 0 updates that row, whatever name is given.
    const int id = Scalar(QStringLiteral("SELECT SettingId FROM admn_settings WHERE SettingName='DateType'")).toInt();
    // The id belongs to the DateType row, so the value lands there. The count of 0 below shows
    // that the given name neither renamed that row nor caused an insert.
    EXPECT_TRUE(SaveAppSetting(QStringLiteral("OtherName"), value, id));
    ReadSettingValue(QStringLiteral("DateType"), read);
    EXPECT_EQ(read, value);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_settings WHERE SettingName='OtherName'")),
              QStringLiteral("0"));

    // The helper's hook saves through the engine too.
    ASSERT_TRUE(FSaveAppSetting);
    // The flag goes through the FSaveAppSetting hook, so the hook has to be set first; the ASSERT
    // above stops the test otherwise.
    EXPECT_TRUE(UpdateStartupFlag(7));
    EXPECT_TRUE(Helper->IsStartupEnded(7));
}

// QString::arg replaces the lowest-numbered place marker left in the text. If "50%1" is filled in
// first and another arg follows, that next value lands inside the stored text instead of in its
// own place. Each text therefore goes through four saves: a setting by name, a setting by id, a
// role and a list.
TEST_F(AdminDbTest, TextsHoldingPercentSignsAreStoredAsTyped)
{
    // A "%1" typed into a value must not be taken for a place of the statement.
    const QStringList texts{QStringLiteral("50%1"), QStringLiteral("%3"), QStringLiteral("%1%2"),
                            QStringLiteral("٪1 %L1 %%2'")};
    // The role and the list entry exist before the loop, since the saves inside it change them in
    // place. Id 41 is used in both tables, and the list keeps exactly one row, which the RowCount
    // check relies on.
    Exec(QStringLiteral("INSERT INTO admn_rules (RuleId, RuleNameA, RuleNameL) VALUES (41, '', '')"));
    Exec(QStringLiteral("INSERT INTO admn_names (MainType, Id, NameA, NameL) VALUES (41, 3, '', '')"));
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        // A setting saved by name, then by its id.
        ASSERT_TRUE(SaveAppSetting(QStringLiteral("PercentTest"), t, -1));
        QString read;
        ReadSettingValue(QStringLiteral("PercentTest"), read);
        EXPECT_EQ(read, t);
        const int id = Scalar(QStringLiteral("SELECT SettingId FROM admn_settings WHERE SettingName='PercentTest'")).toInt();
        // Doubling makes the value differ from the one just saved by name, so the read proves that
        // the save by id wrote it. It also forms new markers: "50%1" twice is "50%150%1", where
        // %15 reads as a two-digit place.
        ASSERT_TRUE(SaveAppSetting(QStringLiteral("PercentTest"), t + t, id));
        ReadSettingValue(QStringLiteral("PercentTest"), read);
        EXPECT_EQ(read, t + t);
        // A role's names.
        ASSERT_TRUE(SetRulNames(41, t, QStringLiteral("L") + t));
        // The leading L tells the two names apart, so swapped columns would show up in the joined
        // text.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(RuleNameA, '|', RuleNameL) FROM admn_rules WHERE RuleId=41")),
                  t + QStringLiteral("|L") + t);
        // A list's names.
        auto names = LoadList_Names(41);
        ASSERT_TRUE(names);
        ASSERT_EQ(names->RowCount(), 1);
        // Column 0 of the set is NameL and column 1 is NameA, as the joined check below confirms.
        names->SetStringValue(0, 0, t);
        names->SetStringValue(0, 1, QStringLiteral("ع") + t);
        ASSERT_TRUE(SaveList_Names(names.get(), 41));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(NameL, '|', NameA) FROM admn_names WHERE MainType=41")),
                  t + QStringLiteral("|ع") + t);
    }
}

TEST_F(AdminDbTest, PrintersOfATypeStartWithTheDefaultAndSaveAllTheirFields)
{
    Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS admn_doc_types (DocTypeId INT NOT NULL PRIMARY KEY, RepId INT NOT "
                        "NULL DEFAULT 0)"));
    Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, RepId) VALUES (31, 77)"));

    // No printer is stored yet for type 31 in branch 2, so the set holds one made-up row: the
    // default printer, one copy, and report 77 taken from the document type's own row.
    auto rs = LoadDocTypePrintLst(31, 2);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RowCount(), 1);
    EXPECT_EQ(rs->GetValue(0, 3).toString(), QStringLiteral("(Default Printer)"));
    EXPECT_EQ(rs->GetValue(0, 4).toInt(), 1);
    EXPECT_EQ(rs->GetValue(0, 6).toInt(), 77);
    // Shown, not stored: saving the set unchanged writes nothing.
    EXPECT_TRUE(SaveAdvancedPrintLst(rs.get(), 2));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_doc_printers")), QStringLiteral("0"));

    Exec(QStringLiteral("INSERT INTO admn_doc_printers (id, DocTypeId, PrntUsed, PrntName, PrntCopies, IsRepeat, RepId, "
                        "BranchId) VALUES (5, 31, 1, 'Old', 1, 0, 0, 2), (6, 31, 1, 'Gone', 1, 0, 0, 2)"));
    rs = LoadDocTypePrintLst(31, 2);
    // With stored printers present the made-up default row is no longer added, so the two rows are
    // ids 5 and 6, in that order.
    ASSERT_EQ(rs->RowCount(), 2);
    // Edited row, deleted row, new row.
    rs->SetValue(0, 3, QStringLiteral("طابعة 'الفرع'"));
    rs->SetValue(0, 4, 3);
    rs->SetValue(0, 5, 1);
    rs->SetValue(0, 6, 12);
    // Column 7 is the delete mark, not a stored field: saving with 1 here removes the row with id
    // 6 from the table.
    rs->SetValue(1, 7, 1);
    rs->InsertRow(2);
    // Columns 1 to 6 are DocTypeId, PrntUsed, PrntName, PrntCopies, IsRepeat and RepId, and column
    // 7 stays 0 so that the row is kept. Column 0 is left unset, and the row is stored under a new
    // id. Everything but the name gets 2, hence "2|New|2|2|2|2" below, whose last 2 is the branch
    // passed to the save.
    for (int c = 1; c <= 7; ++c)
        rs->SetValue(2, c, QVariant(c == 3 ? QVariant(QStringLiteral("New")) : QVariant(c == 7 ? 0 : 2)));
    EXPECT_TRUE(SaveAdvancedPrintLst(rs.get(), 2));

    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', DocTypeId, PrntUsed, PrntName, PrntCopies, IsRepeat, RepId, "
                                    "BranchId) FROM admn_doc_printers WHERE id=5")),
              QStringLiteral("31|1|طابعة 'الفرع'|3|1|12|2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_doc_printers WHERE id=6")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', DocTypeId, PrntName, PrntCopies, IsRepeat, RepId, BranchId) "
                                    "FROM admn_doc_printers WHERE id NOT IN (5, 6)")),
              QStringLiteral("2|New|2|2|2|2"));
}

TEST_F(AdminDbTest, DeletedReportTakesOnlyItsOwnLinks)
{
    Exec(QStringLiteral("INSERT INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL) VALUES (40, 1, "
                        "'TX', 'نافذة', 'Window')"));
    // InsertReport creates the report and also links it to window 40; the link list below is the
    // proof, as the test itself adds only the 999 link.
    const int first = InsertReport(40);
    const int second = InsertReport(40);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    // A report whose id equals the window's id must not take the window's other links.
    Exec(QStringLiteral("INSERT INTO admn_forms_reps VALUES (%1, 999)").arg(first));

    EXPECT_TRUE(DeleteReport(first));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_rep WHERE RepId=%1").arg(first)), QStringLiteral("0"));
    // Say the ids are 5 and 6: the links are then (40, 5), (40, 6) and (5, 999). Deleting report 5
    // may take only the first, leaving "6,999"; matching 5 against the window column as well would
    // also lose the last one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(RepId ORDER BY RepId) FROM admn_forms_reps")),
              QStringLiteral("%1,999").arg(second));
    QString name;
    GetReportDesignName(second, name);
    // The new report took its name from the window, here in the Latin form.
    EXPECT_EQ(name, QStringLiteral("Window"));

    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. The 11 bytes are 00, 01, the quoted word (8) and FF, so the design must be stored as
    // binary, with its quotes intact.
    const QByteArray design("\x00\x01'design'\xff", 11);
    EXPECT_TRUE(SaveReportDesign(second, design));
    // The same design again changes no row and is still saved; a report that is gone is not.
    EXPECT_TRUE(SaveReportDesign(second, design));
    EXPECT_FALSE(SaveReportDesign(first, design));
    QBuffer buf;
    // The design is written into the device passed in, so the buffer has to be open for writing
    // before the call.
    buf.open(QIODevice::ReadWrite);
    EXPECT_TRUE(LoadReportDesign(second, &buf));
    EXPECT_EQ(buf.data(), design);
}

TEST_F(AdminDbTest, ReportsTableOpensWithoutAlteringAnEmptyTable)
{
    int alters = 0;
    Engine->SetLogCommands(true);
    // Only ALTER statements reach the log callback, so the counter is exactly the number of table
    // changes.
    Engine->SetCommandsToLog(SqlCommandBit(scAlter));
    Engine->OnLogNotify = [&](QObject *, TSqlCommands, const QString &) { ++alters; };
    // With no rows left, the presence of the column cannot be judged from a fetched record.
    Exec(QStringLiteral("DELETE FROM admn_rep"));
    TAbstractTable table;
    EXPECT_EQ(OpenTable_Reports(&table), 1);
    // The column was there: nothing altered, no statement failed, nothing shown.
    EXPECT_EQ(alters, 0);
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
    table.SetActive(false);

    // An older table without the column gets it.
    Exec(QStringLiteral("ALTER TABLE admn_rep DROP COLUMN RepSubTypeId"));
    // Reset after the DROP COLUMN, which is an ALTER itself, so that only what opening the table
    // issues is counted.
    alters = 0;
    TAbstractTable again;
    EXPECT_EQ(OpenTable_Reports(&again), 1);
    EXPECT_EQ(alters, 1);
    EXPECT_EQ(again.FieldsCount(), 7);
    // The callback holds a reference to the local counter, so it must be removed before the test
    // returns and the counter is gone.
    Engine->OnLogNotify = nullptr;
    Engine->SetLogCommands(false);
}

TEST_F(AdminDbTest, UsersAreSavedWithHashedPasswordsAndRightsReplacedWhole)
{
    auto rs = LoadUsersData(0);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RowCount(), 1);
    // One user exists already, so the new row gets index 1. The same index finds this user again
    // after the reload below.
    const qint64 row = rs->RowCount();
    rs->InsertRow(row);
    rs->SetValue(row, 0, QStringLiteral("أمين"));
    rs->SetValue(row, 1, QStringLiteral("سر'1"));
    rs->SetValue(row, 2, 2);
    rs->SetValue(row, 3, QStringLiteral("أمين الصندوق"));
    // Column 4 is the user id and 0 marks a row not stored yet. The save inserts it and writes the
    // new id back into the same cell, which is where the test reads it.
    rs->SetValue(row, 4, 0);
    EXPECT_TRUE(SaveUsersData(rs.get(), 0));
    const int id = rs->GetValue(row, 4).toInt();
    ASSERT_GT(id, 1);
    EXPECT_FALSE(rs->GetChanged(row));
    const QString hash = Scalar(QStringLiteral("SELECT UserPassword FROM admn_users WHERE UserId=%1").arg(id));
    const QString salt = Scalar(QStringLiteral("SELECT UserSalt FROM admn_users WHERE UserId=%1").arg(id));
    // The typed password is never compared with the column directly: the salt and the hash stored
    // for this user are checked together against the typed text.
    EXPECT_TRUE(TUserPassword::Verify(QStringLiteral("سر'1"), salt, hash));
    // Read back the password column is empty, and a save without a typed password keeps it.
    rs = LoadUsersData(0);
    ASSERT_EQ(rs->GetValue(1, 1).toString(), QString());
    rs->SetValue(1, 3, QStringLiteral("Cashier"));
    EXPECT_TRUE(SaveUsersData(rs.get(), 0));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UserPassword FROM admn_users WHERE UserId=%1").arg(id)), hash);

    // Rights: replaced by kind; a failing insert leaves the old ones.
    EXPECT_TRUE(SetUserPremited(id, udtStores, {3, 4}));
    // A second kind for the same user; the ids saved for stores must survive this call, and this 9
    // must survive the later changes to stores.
    EXPECT_TRUE(SetUserPremited(id, udtSafes, {9}));
    std::vector<int> ids;
    EXPECT_TRUE(GetUserPremited(id, udtStores, ids));
    EXPECT_EQ(ids, (std::vector<int>{3, 4}));
    // The constraint lets 5 in and rejects 500, so the save fails after the old rows were due for
    // replacement and one new id was acceptable. Reading {3, 4} afterwards shows the whole
    // replacement was undone, and no transaction may stay open.
    Exec(QStringLiteral("ALTER TABLE admn_users_data ADD CONSTRAINT ck_small CHECK (DataId < 100)"));
    EXPECT_FALSE(SetUserPremited(id, udtStores, {5, 500}));
    EXPECT_TRUE(GetUserPremited(id, udtStores, ids));
    EXPECT_EQ(ids, (std::vector<int>{3, 4}));
    EXPECT_FALSE(Engine->InTransaction());
    // No ids and a condition: only the matching rows go.
    EXPECT_TRUE(SetUserPremited(id, udtStores, {}, QStringLiteral("DataId=3")));
    EXPECT_TRUE(GetUserPremited(id, udtStores, ids));
    EXPECT_EQ(ids, (std::vector<int>{4}));
    EXPECT_TRUE(GetUserPremited(id, udtSafes, ids));
    EXPECT_EQ(ids, (std::vector<int>{9}));
}

TEST_F(AdminDbTest, ListsInTheCurrentLanguage)
{
    TSimpleStringList l;
    // The flag decides whether one more entry is listed: 1 without it, 2 with it. The counts must
    // be the same in both languages; only the names change.
    EXPECT_EQ(LoadList_Branches(l, 0), 1);
    EXPECT_EQ(LoadList_Branches(l, 1), 2);
    Helper->SetLang(loArabic);
    EXPECT_EQ(LoadList_Branches(l, true), 2);
    EXPECT_EQ(LoadList_Branches(l, false), 1);
    EXPECT_EQ(l.Strings(0), QStringLiteral("الفرع الرئيسي"));
    Helper->SetLang(loLatin);
    EXPECT_EQ(GetNormalBranchesCount(), 1);
    // Placed as it is inside a bracketed condition, this text would read (1) OR (1=1) and match
    // every row. The expected result is an empty list.
    EXPECT_EQ(LoadList_DocTypes(l, QStringLiteral("1) OR (1=1")), 0);
    TFormPremList prems;
    LoadList_FormPrems(prems, 0);
    EXPECT_TRUE(UpdateFormPrems(prems)); // nothing changed, nothing written
}

// ---- company and branches ----------------------------------------------------------------

class CompanyTest : public AdminDbTest
{
protected:
    // The base set-up runs first because the statements here need its connection and tables.
    // Company 1 gets custom fields as CFn=value lines parted by CR LF, and its address as JSON.
    // Branch 12 carries the highest branch id, which the next-id test builds on.
    void SetUp() override
    {
        AdminDbTest::SetUp();
        Exec(QStringLiteral("UPDATE admn_company SET CompanyWeb='www.co.sa', CustomFlds='CF0=قيمة صفر\\r\\nCF1=one', "
                            "FullAddress='{\"StreetName\":\"شارع الملك\",\"BuildingNumber\":\"1234\"}' WHERE "
                            "CompanyId=1"));
        Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, BranchWeb, "
                            "FullAddress, CustomFlds) VALUES (12, '12', 'فرع 12', 'Branch 12', 'b12.sa', '', '')"));
    }
};

TEST_F(CompanyTest, CompanyZeroLoadsTheFirstAndGivesItsReportFields)
{
    auto co = TCompanyBranchData::Make<TCompany>(Engine.get());
    ASSERT_TRUE(co->Load(0));
    EXPECT_EQ(co->Id(), 1);
    EXPECT_TRUE(co->IsSystem());
    EXPECT_FALSE(co->Modified());
    // Known is the expected return value. A known field without data returns true with an empty
    // text, as 1607 does; a number outside the company's fields returns false, also with an empty
    // text.
    struct Case {
        int Field;
        QString Text;
        bool Known;
    };
    // Custom field n is number 1620 + n, so CF1 is 1621. 1625 and 1626 come out of the address
    // JSON. 1610 gives the Arabic name although Latin is asked for. 1701 lies in the branch
    // numbers, where the web address is 1705 against 1605 for the company.
    const Case cases[] = {
        {1601, QStringLiteral("The company"), true}, {1610, QStringLiteral("الشركة"), true},
        {1605, QStringLiteral("www.co.sa"), true},   {1620, QStringLiteral("قيمة صفر"), true},
        {1621, QStringLiteral("one"), true},         {1625, QStringLiteral("شارع الملك"), true},
        {1626, QStringLiteral("1234"), true},        {1607, QString(), true},
        {1633, QString(), false},                    {1701, QString(), false},
    };
    for (const Case &c : cases) {
        // Declared inside the loop, so a text left from the previous field cannot satisfy the
        // check.
        QString t;
        EXPECT_EQ(co->ReadRepFldData(c.Field, loLatin, t), c.Known) << c.Field;
        EXPECT_EQ(t, c.Text) << c.Field;
    }
    auto br = TCompanyBranchData::Make<TBranchDataEdit>(Engine.get());
    ASSERT_TRUE(br->Load(12));
    QString web;
    EXPECT_TRUE(br->ReadRepFldData(1705, loArabic, web));
    EXPECT_EQ(web, QStringLiteral("b12.sa"));
    EXPECT_FALSE(br->Load(55));
}

TEST_F(CompanyTest, OnlyChangedPartsAreWrittenAndNewBranchesGetTheNextId)
{
    auto co = TCompanyBranchData::Make<TCompany>(Engine.get());
    ASSERT_TRUE(co->Load(1));
    // The stored text holds CF0 and CF1 only, so index 2 adds a new line rather than changing one.
    co->SetCustomFlds(2, QStringLiteral("ثالث"));
    EXPECT_TRUE(co->Modified());
    EXPECT_TRUE(co->Save());
    EXPECT_FALSE(co->Modified());
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT CustomFlds FROM admn_company WHERE CompanyId=1"))
                    .contains(QStringLiteral("CF2=ثالث")));

    // A logo file: stored with its size and extension; cleared again it is stored empty.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logo.png"));
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(file));
    co->SetLogoFile(file);
    EXPECT_TRUE(co->LogoLoaded());
    EXPECT_TRUE(co->Save());
    // A fresh object has to read everything from the database, so the size and extension checked
    // here cannot be left over from the object that set the logo.
    auto again = TCompanyBranchData::Make<TCompany>(Engine.get());
    ASSERT_TRUE(again->Load(1));
    EXPECT_TRUE(again->LogoLoaded());
    EXPECT_EQ(again->Logo().size(), QSize(8, 6));
    EXPECT_EQ(again->Ext(), QStringLiteral(".png"));
    again->ClearLogo();
    EXPECT_TRUE(again->Save());
    // Size 0, an empty extension and a NULL picture give "0||1"; the last 1 is the result of
    // ISNULL.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(LogoSize, '|', LogoExt, '|', ISNULL(CompanyLogo)) FROM admn_company")),
              QStringLiteral("0||1"));
    // Clearing an empty logo again is still a successful save.
    again->ClearLogo();
    EXPECT_TRUE(again->Save());

    auto br = TCompanyBranchData::Make<TBranchDataEdit>(Engine.get());
    // The highest branch is 12, so the proposed code is 13, and after the save the id is 13 as
    // well.
    ASSERT_TRUE(br->AddNew());
    EXPECT_EQ(br->Code(), QStringLiteral("13"));
    br->Names().SetAL(loArabic, QStringLiteral("فرع 'جدة'"));
    br->SetPhone(QStringLiteral("012"));
    EXPECT_TRUE(br->Save());
    EXPECT_EQ(br->Id(), 13);
    EXPECT_FALSE(br->IsSystem());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BranchNameA FROM admn_branches WHERE BranchId=13")),
              QStringLiteral("فرع 'جدة'"));
    EXPECT_TRUE(br->Delete());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_branches WHERE BranchId=13")), QStringLiteral("0"));
}

TEST_F(CompanyTest, BranchPicturesAreNumberedByBranch)
{
    // The code fits 1000000 + 12 * 1000 + 1: the branch number sits above three digits that count
    // its pictures from 1.
    EXPECT_EQ(TCompanyBranchImges::FirstCode(12), 1012001u);
    TCompanyBranchImges imgs(Engine.get());
    EXPECT_EQ(imgs.Load(12), 0);
    TCompanyBranchImgData *first = imgs.AddNewItem();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Code(), 1012001u);
    // This item is never saved by the test, yet the reread below lists its code: adding an item
    // stores its row at once, still without a picture.
    TCompanyBranchImgData *second = imgs.AddNewItem();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Code(), 1012002u);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pic.png"));
    QImage img(5, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(file));
    first->SetImgFile(file);
    EXPECT_TRUE(first->Save());
    QImage got;
    EXPECT_TRUE(TCompanyBranchImges::GetBitmapByCode(1012001, got, Engine.get()));
    EXPECT_EQ(got.size(), QSize(5, 4));
    EXPECT_FALSE(TCompanyBranchImges::GetBitmapByCode(1012002, got, Engine.get())); // stored without a picture
    EXPECT_FALSE(TCompanyBranchImges::GetBitmapByCode(999999, got, Engine.get()));

    TCompanyBranchImges reread(Engine.get());
    TSimpleStringList codes;
    reread.LoadList(codes, 12);
    EXPECT_EQ(codes.ToStringList(), (QStringList{QStringLiteral("1012001"), QStringLiteral("1012002")}));
    EXPECT_EQ(reread.Items(0)->Bitmap().size(), QSize(5, 4));
    // Index 1 is picture 1012002. Its row goes from the table immediately, so 1012001 is the last
    // one left and the freed number is given out again below.
    reread.DeleteItem(1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_branche_images")), QStringLiteral("1"));
    // The next picture follows the last one left.
    EXPECT_EQ(reread.AddNewItem()->Code(), 1012002u);
}

TEST_F(CompanyTest, UpgradeStepsLeaveCurrentTablesAlone)
{
    int statements = 0;
    Engine->SetLogCommands(true);
    // The three kinds of statement that an upgrade step could use to change tables or data are
    // counted together, over all three upgrade calls.
    Engine->SetCommandsToLog(SqlCommandBit(scAlter) | SqlCommandBit(scUpdate) | SqlCommandBit(scCreate));
    Engine->OnLogNotify = [&](QObject *, TSqlCommands, const QString &) { ++statements; };
    TCompany::UpgradeCompany(Engine.get());
    TBranchDataEdit::UpgradeBranch(Engine.get());
    TCompanyBranchImges::UpgradeData(Engine.get());
    // Removed before the counter it refers to goes out of scope.
    Engine->OnLogNotify = nullptr;
    Engine->SetLogCommands(false);
    // The picture table exists already: its CREATE ... IF NOT EXISTS is the one statement.
    EXPECT_EQ(statements, 1);
    EXPECT_TRUE(Msgs->Shown.isEmpty());
}

} // namespace
