// The single-table editor prints its list through a report object and its preview.

#include "../controls/GuiFixture.h"
#include "AppcoreTestDb.h"
#include "TestFields.h"

#include "appcore/AppBaseEngine.h"
#include "appcore/masterdata/MasterForms.h"
#include "appcore/masterdata/SingleTable.h"
#include "foundation/db/AbstractQuery.h"
#include "reportengine/ListReport.h"
#include "reportengine/ReportCore.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace report;

namespace {

// The currency window with a list of two columns: code and Latin name.
class ListedCurrency : public TGnrl_FrmCurrency {
public:
    using TGnrl_FrmCurrency::TGnrl_FrmCurrency;
    // Must agree with the number of entries GetRepData fills, since that method assigns by index
    // and does not append: the list it gets has to hold two entries already.
    int GetRepFldsCount() override { return 2; }
    void GetRepData(QList<TRepColumn> &Cols) override
    {
        Cols[0] = {1, CodeField, 2, "Code"};
        Cols[1] = {3, NameField, 3, "الاسم"};
    }
    // Both stay 0 until the test has looked up the real positions in the open table, so the lookup
    // has to come before printing, which reads them through GetRepData.
    int CodeField = 0;
    int NameField = 0;
};

class ListReportTest : public apptest::AppDbTest {
protected:
    QStringList SchemaFiles() const override
    {
        // Keeps the base fixture's scripts and appends to them; the schema stands before the seed,
        // which fills the tables it creates.
        return apptest::AppDbTest::SchemaFiles()
               << QStringLiteral("sql/schema/03_appcore_masterdata.sql")
               << QStringLiteral("sql/seed/03_appcore_masterdata.sql");
    }
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        apptest::AppDbTest::SetUp();
        Helper->LoadDbStrings();
        CacheManager().Reset();
        registerMasterData();
        test::registerTestFields();
        InstallListReport();
    }
};

} // namespace

TEST_F(ListReportTest, TheListIsLaidOutAndPreviewedWithTheTableRows)
{
    Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL, Factor) VALUES "
                        "(2,'2','يورو','Euro',40000)"));
    std::unique_ptr<ListedCurrency> f(MakeForm<ListedCurrency>());
    // The unique_ptr owns the window. If closing also deleted it, the pointer would later free it
    // a second time.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->SetPremissions(31);
    f->show();
    ASSERT_TRUE(f->WorkTable()->Active());
    // Find the columns of the code and the Latin name in the table.
    for (int i = 0; i < 8; ++i) {
        // Row 1 is the second row, rows being counted from zero. The inserted CurId and CurCode
        // are both 2: a match at index 0 leaves CodeField at 0, so the test below still counts it
        // as unset and the next match replaces it. That is how the id column is passed over when
        // it comes first.
        const QString v = f->WorkTable()->RowFieldValue(1, i).toString();
        if (v == "2" && !f->CodeField)
            f->CodeField = i;
        if (v == "Euro")
            f->NameField = i;
    }
    // A position of 0 would mean that no column held Euro, and the checks below would then compare
    // the wrong column.
    ASSERT_GT(f->NameField, 0);

    ASSERT_TRUE(f->DoPrint());
    auto core = std::static_pointer_cast<TReportCore>(f->MyBaseReport);
    ASSERT_TRUE(core);
    TVReport *rep = core->GetReport();
    // The row inserted above and one that was already in the table.
    EXPECT_EQ(rep->GetRowCount(), 2);
    EXPECT_EQ(rep->DisplayFormsCount(), 1);
    EXPECT_EQ(rep->GetPaperWidth(), 210);
    EXPECT_EQ(rep->Page()->GetMargins(), (TVR_Rect{10, 10, 10, 10}));

    // The header band is filtered by field type before the cast, because static_cast does not
    // check that the field really is a text field.
    TVR_SectionMain *main = rep->Page()->GetMainDetails();
    QStringList captions;
    for (int i = 0; i < main->GetHeader()->GetCount(); ++i)
        if (main->GetHeader()->GetFields(i)->GetFieldType() == vrftText)
            captions << static_cast<test::TextField *>(main->GetHeader()->GetFields(i).get())->Text;
    EXPECT_EQ(captions, QStringList({"Code", "الاسم"}));
    QList<int> codes;
    double widths = 0;
    for (int i = 0; i < main->GetDetailsBand()->GetCount(); ++i) {
        auto fld = main->GetDetailsBand()->GetFields(i);
        if (fld->GetFieldType() == vrftDbText) {
            codes << fld->GetFieldCode();
            // Adds 2 mm for each column to its field width, so that the sum can be compared with
            // the printable width: 210 mm of paper less two margins of 10 mm is 190.
            widths += fld->GetWidth() + 2;
        }
    }
    EXPECT_EQ(codes, QList<int>({f->CodeField, f->NameField}));
    EXPECT_NEAR(widths, 190, 1e-6) << "the columns share the printable width";

    QString text;
    rep->ReportReadTextField(1, f->NameField, text);
    EXPECT_EQ(text, "Euro");
    // Row -1 stands for no table row; with code 10001 the report answers with the window's title,
    // not with a table value.
    rep->ReportReadTextField(-1, 10001, text);
    EXPECT_EQ(text, f->windowTitle());

    // The window owns the report object; closing it closes the preview too.
    f.reset();
    // No event loop runs here, so objects waiting for deferred deletion would outlive the test
    // unless the deletion events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ListReportTest, ADesignThatCannotBeWrittenLeavesNoRowLinkedToTheWindow)
{
    Exec("INSERT INTO admn_forms (FormId, FormNameA, FormNameL) VALUES (78, 'كشف', 'List')");
    // The trigger makes an UPDATE of admn_rep fail while an INSERT still passes, so the save
    // breaks after a row may already have been written. The counts then show that neither the
    // report row nor its link to the window is left behind.
    Exec("CREATE TRIGGER rep_no_design BEFORE UPDATE ON admn_rep FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no design today'");
    TRepPropsData props;
    props.POnGetFormId = [] { return 78; };
    // Asks the database at each call, so the object sees the state after the failed save as well
    // as after the good one.
    props.POnGetReportId = [this] { return Scalar("SELECT RepId FROM admn_forms_reps WHERE FormId=78").toInt(); };
    auto core = TReportCore::Make<TReportCore>(nullptr, &props);
    EXPECT_FALSE(core->DoSaveReport());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM admn_forms_reps WHERE FormId=78"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM admn_rep WHERE RepCode='78'"), "0");
    // The same object is used again without the trigger: the failed save must not keep a later one
    // from succeeding.
    Exec("DROP TRIGGER rep_no_design");
    EXPECT_TRUE(core->DoSaveReport());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM admn_forms_reps WHERE FormId=78"), "1");
}

TEST_F(ListReportTest, AWindowDesignIsSavedLoadedAndDeleted)
{
    Exec("INSERT INTO admn_forms (FormId, FormNameA, FormNameL) VALUES (77, 'كشف', 'List')");
    // Gives 0 when no design is linked to the window, because the empty result converts to 0. The
    // test relies on this after the deletion.
    const auto storedId = [this] { return Scalar("SELECT RepId FROM admn_forms_reps WHERE FormId=77").toInt(); };

    // With no callbacks set, the object can learn neither a report id nor a window id, and the
    // save is refused.
    TRepPropsData none;
    auto orphan = TReportCore::Make<TReportCore>(nullptr, &none);
    EXPECT_FALSE(orphan->DoSaveReport()) << "no design and no window id";

    TRepPropsData props;
    props.POnGetFormId = [] { return 77; };
    props.POnGetReportId = storedId;
    auto core = TReportCore::Make<TReportCore>(nullptr, &props);
    ASSERT_TRUE(core->DoSaveReport());
    const int id = storedId();
    ASSERT_GT(id, 0);
    // The saved design bears the window's Latin name, FormNameL from the row inserted above.
    EXPECT_EQ(Scalar(QString("SELECT RepNameL FROM admn_rep WHERE RepId=%1").arg(id)), "List");

    // The stored design is what the report object printed: its standard page header.
    auto copy = TReportCore::Make<TReportCore>(nullptr, &props);
    ASSERT_TRUE(copy->DoLoadReportDesign());
    TVR_Section *header = copy->GetReport()->Page()->GetHeader();
    EXPECT_EQ(header->GetCount(), core->GetReport()->Page()->GetHeader()->GetCount());
    // Without this the count comparison would also pass if both headers were empty.
    EXPECT_GT(header->GetCount(), 0);

    EXPECT_TRUE(core->DoDeleteReport());
    EXPECT_EQ(storedId(), 0);
    EXPECT_EQ(Scalar(QString("SELECT COUNT(*) FROM admn_rep WHERE RepId=%1").arg(id)), "0");
    // The copy loaded this design a moment ago; loading again must ask the database and fail, now
    // that the design is gone.
    EXPECT_FALSE(copy->DoLoadReportDesign());
}
