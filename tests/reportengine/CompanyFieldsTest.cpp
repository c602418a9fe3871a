// Company and branch texts and logos in printed reports: the records the application keeps
// after log-in answer the report fields.

#include "AppcoreTestDb.h"
#include "TestFields.h"

#include "appcore/admin/CompanyData.h"
#include "reportengine/ReportCore.h"

#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace report;

namespace {

// Remembers the text of every field drawn, by field code.
class TextRecorder : public test::RecordingRenderer {
public:
    // A code drawn more than once keeps its last text, because insert() replaces the earlier one.
    QMap<int, QString> texts;
    double DoRenderField(TVR_Field *field, const TVR_Rect &rect) override
    {
        texts.insert(field->GetFieldCode(), field->GetFormatedText());
        return RecordingRenderer::DoRenderField(field, rect);
    }
};

// Saves a picture of one colour, in the format QImage takes from the name's suffix, and returns
// its path. A failed save gives an empty string.
QString savedPicture(const QTemporaryDir &dir, const QString &name, QSize size, Qt::GlobalColor color)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    const QString file = dir.filePath(name);
    return img.save(file) ? file : QString();
}

// Runs on the application's test database with the company tables added, and points the report
// engine's company text and picture hooks at the application's own functions.
class CompanyFieldsTest : public apptest::AppDbTest {
protected:
    // The order counts: the base tables come first, then the company tables, then the seed rows
    // that go into them.
    QStringList SchemaFiles() const override
    {
        return apptest::AppDbTest::SchemaFiles()
               << QStringLiteral("sql/schema/03_appcore_company.sql")
               << QStringLiteral("sql/seed/03_appcore_company.sql");
    }
    // The base set-up must come first, since Exec needs its database. The UPDATE relies on the
    // seed having company 1. The branch is added here with an empty address.
    void SetUp() override
    {
        apptest::AppDbTest::SetUp();
        test::registerTestFields();
        Exec(QStringLiteral("UPDATE admn_company SET CompanyNameA='شركة قرفكس', CompanyNameL='Qorvex Trading', "
                            "CompanyPhone='011 222' WHERE CompanyId=1"));
        Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, BranchPhone, "
                            "FullAddress, CustomFlds) VALUES (3, '3', 'فرع جدة', 'Jeddah branch', '012 333', '', '')"));
    }
    void TearDown() override
    {
        // The layout direction belongs to the whole process, so a test that turned it round would
        // change the language of the tests after it.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        apptest::AppDbTest::TearDown();
    }
    ScopedHook<std::function<QString(bool, int, TLangOption)>> Texts{FCompanyRepFldData, CompanyRepFldData};
    ScopedHook<std::function<bool(int, QImage &)>> Pictures{FCompanyBitmapByCode, CompanyBitmapByCode};
};

} // namespace

// Prints a one-row report through the recorder and compares the texts by field code, then reads
// two of the same codes again with the direction reversed.
TEST_F(CompanyFieldsTest, APrintedReportCarriesTheCompanyAndTheUsersBranch)
{
    // The user's branch is set before LoadCompany, which loads the records for that user.
    Helper->WorkUser().UserBranch = 3;
    Helper->LoadCompany();

    TRepPropsData props;
    props.POnGetRowsCount = [] { return 1; };
    // The callback captures this pointer by reference, and it is null until Make returns. The
    // callback may therefore run only after that, when the report is printed.
    std::shared_ptr<TReportCore> core;
    props.POnCreateReport = [&](TRepStyle &) {
        // The standard header holds the company lines; the branch's name and phone are added.
        TVR_Section *header = core->GetReport()->Page()->GetHeader();
        build::Text(header, vrftText, 1701, QString(), 0, 0, 30, 5, 0, 0, vrhfaNone, 10, false, true);
        build::Text(header, vrftText, 1703, QString(), 0, 6, 30, 5, 0, 0, vrhfaNone, 10, false, true);
    };
    core = TReportCore::Make<TReportCore>(nullptr, &props);
    auto printed = std::make_shared<TextRecorder>();
    core->PrintReport(printed);
    ASSERT_EQ(printed->docs, 1);
    EXPECT_EQ(printed->texts.value(1601), QStringLiteral("Qorvex Trading"));
    EXPECT_EQ(printed->texts.value(1602), QString()) << "no address stored";
    EXPECT_EQ(printed->texts.value(1701), QStringLiteral("Jeddah branch"));
    EXPECT_EQ(printed->texts.value(1703), QStringLiteral("012 333"));

    // A right-to-left application prints the Arabic names.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QString text;
    core->RepReadTextField(1601, text);
    EXPECT_EQ(text, QStringLiteral("شركة قرفكس"));
    core->RepReadTextField(1701, text);
    EXPECT_EQ(text, QStringLiteral("فرع جدة"));
}

// Logs in twice on the same Helper, first with branch 3 and then with none, and reads the texts
// directly from the function behind the hook.
TEST_F(CompanyFieldsTest, EveryLogInReloadsTheRecordsForItsUser)
{
    Helper->WorkUser().UserBranch = 3;
    Helper->LoadCompany();
    EXPECT_EQ(CompanyRepFldData(true, 1, loLatin), QStringLiteral("Jeddah branch"));

    // The company was renamed meanwhile and the next user belongs to no branch: nothing of
    // the previous branch may still print.
    Exec(QStringLiteral("UPDATE admn_company SET CompanyNameL='Qorvex Group' WHERE CompanyId=1"));
    // With branch 0 the second load has to clear the branch's name (1) and phone (3), not just
    // skip loading them.
    Helper->WorkUser().UserBranch = 0;
    Helper->LoadCompany();
    EXPECT_EQ(CompanyRepFldData(false, 1, loLatin), QStringLiteral("Qorvex Group"));
    EXPECT_EQ(CompanyRepFldData(true, 1, loLatin), QString());
    EXPECT_EQ(CompanyRepFldData(true, 3, loLatin), QString());

    QString text;
    EXPECT_TRUE(Helper->RepReadBasicFieldData(1611, text));
    EXPECT_EQ(text, QStringLiteral("Qorvex Group"));
    // A code that has no answer is reported by the return value, so the caller can tell it from an
    // empty text.
    EXPECT_FALSE(Helper->RepReadBasicFieldData(1633, text));
}

// Stores a company logo and a picture of branch 3 with different sizes, so that the size alone
// tells which picture a field code brought.
TEST_F(CompanyFieldsTest, LogosAndBranchPicturesReachThePictureFields)
{
    QTemporaryDir dir;
    Helper->LoadCompany();
    TCompany *company = Helper->Company();
    ASSERT_TRUE(company);
    company->SetLogoFile(savedPicture(dir, QStringLiteral("logo.png"), QSize(8, 6), Qt::red));
    ASSERT_TRUE(company->Save());
    TCompanyBranchImges images(Engine.get());
    // The stamp is added to the list loaded for branch 3, the branch the user gets below.
    images.Load(3);
    TCompanyBranchImgData *stamp = images.AddNewItem();
    ASSERT_TRUE(stamp);
    stamp->SetImgFile(savedPicture(dir, QStringLiteral("stamp.png"), QSize(5, 4), Qt::blue));
    ASSERT_TRUE(stamp->Save());

    // The pictures were saved after the first load, so the records are loaded again before the
    // fields are read.
    Helper->WorkUser().UserBranch = 3;
    Helper->LoadCompany();
    auto core = TReportCore::Make<TReportCore>(nullptr);
    struct Case {
        int code;
        QSize size; // empty: no picture
    };
    // The stamp's own code serves directly as its field code. The two cases without a size are a
    // branch logo that was never stored and a code that no picture here has.
    const Case cases[] = {{1614, QSize(8, 6)}, {1714, QSize()}, {int(stamp->Code()), QSize(5, 4)}, {1003002, QSize()}};
    for (const Case &c : cases) {
        QImage picture;
        core->ReadBitmapField(c.code, picture, nullptr);
        // A null QImage has the size 0 by 0 while QSize() is -1 by -1, so a missing picture is
        // turned into QSize() before comparing.
        EXPECT_EQ(picture.isNull() ? QSize() : picture.size(), c.size) << c.code;
    }
}
