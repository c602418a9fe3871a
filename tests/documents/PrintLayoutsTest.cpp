// The print layouts of documents: the list of layouts, the designer bound to one layout
// with the catalogue of field codes, storing a design into the layout's row, the rights,
// and pictures of the designer in both languages with the layout printed to PDF.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "../controls/GuiFixture.h"
#include "DocTestDb.h"
#include "appcore/AppUser.h"
#include "appcore/DataModule.h"
#include "appcore/login/Login.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "documents/print/PrintLayouts.h"
#include "documents/print/RepItems.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "controls/grid/VStringGrid.h"
#include "reportengine/designer/RepTableDesign.h"
#include "support/PrivateServer.h"
#include "support/TestDb.h"
#include "support/TestEnv.h"

using namespace report;

namespace {

using doctest::AllRights;

// Fixture for the layout windows. SetUp gives the test a database with two layouts, a fresh
// registry of report field classes and a message box hook that answers from Answer and records
// texts in Shown. Tests usually go from OpenList to Edit, change the design through RepDesign,
// save it with DoSaveReport and compare the row through StoredDesign. The registry, the caches,
// the work user's rights and the hooks are shared state outside the fixture, so what a test
// changes there can reach the next one.
class PrintLayoutsTest : public doctest::DocDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        DocDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // The registry of field classes is shared, so its present content is kept aside and the
        // registry emptied before the engine registers its own classes. TearDown gives the kept
        // classes back; without that, tests that run later would find the engine's set in place of
        // theirs.
        SavedFields = FieldTypeRegistrar().Classes();
        FieldTypeRegistrar().Clear();
        registerReportEngine();
        RegisterCacheList<TCacheRepDesignList>(QStringLiteral("TCacheRepDesignList"));
        RegisterCacheList<TCacheRepTypeList>(QStringLiteral("TCacheRepTypeList"));
        // Both lists are emptied so that layouts and types read before this point cannot stand in
        // for the rows inserted below.
        CacheManager().GetListByKey(ckRepDesigns)->Clear();
        CacheManager().GetListByKey(15)->Clear();
        // Message boxes are answered here at once, so no window waits for a user. The hook reads
        // Answer when the box comes up, not when the hook is installed, so a test can change the
        // reply between two steps. Shown keeps growing; a test that wants the texts of one step
        // clears it first.
        Answers.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                 TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return Answer;
        });
        Helper->WorkUser().Premission = AllRights;
        Exec(QStringLiteral("INSERT INTO admn_rep_types (RepTypeId, RepTypeNameA, RepTypeNameL) VALUES "
                            "(2, 'مخازن', 'Stores'), (3, 'مبيعات', 'Sales')"));
        // Layout 21 is an ordinary one of type 3 and layout 22 a system one of type 2. Neither
        // insert names RepData, so both start without a stored design and the first Edit of layout
        // 21 begins with an empty page.
        Exec(QStringLiteral("INSERT INTO admn_rep (RepId, RepCode, RepNameA, RepNameL, IsSystem, RepTypeId) VALUES "
                            "(21, 'S1', 'فاتورة مبيعات', 'Sales invoice', 0, 3), "
                            "(22, 'SYS', 'نظام', 'System layout', 1, 2)"));
    }
    // Undoes SetUp. The registry is emptied before the saved classes go back in, so the engine's
    // classes do not remain beside them. The message box hook goes last, which keeps boxes
    // answered while the base class tears down.
    void TearDown() override
    {
        FieldTypeRegistrar().Clear();
        FieldTypeRegistrar().RegisterClasses(SavedFields);
        DocDbTest::TearDown();
        Answers.Reset();
    }
    // The rights are set on the work user before the window is made and then on the window itself,
    // so both agree. A test passes a reduced set to try a refusal, for example AllRights &
    // ~prModify. The caller owns the window.
    std::unique_ptr<TAdmin_FrmReps> OpenList(int Rights = AllRights)
    {
        Helper->WorkUser().Premission = Rights;
        std::unique_ptr<TAdmin_FrmReps> w(MakeForm<TAdmin_FrmReps>());
        w->SetPremissions(Rights);
        w->show();
        return w;
    }
    // The designer the list's "Edit" opens on the layout, looked at instead of waited for.
    std::unique_ptr<TAdmin_FrmPrintSettings> Edit(TAdmin_FrmReps *List, int RepId)
    {
        // Field 0 of the table is the layout's id. The loop stops with the table standing on the
        // wanted row, which is the row BtnEdit works on. If the id is missing the table is left on
        // the last row visited, so callers must pass an id that exists.
        for (qint64 r = 0; r < List->Table1->GetRowCount(); ++r) {
            List->Table1->MoveTo(r);
            if (List->Table1->GetFieldValue(0).toInt() == RepId)
                break;
        }
        // The hook hands over the designer during the click, and it is in force only inside this
        // method. If the click opens nothing, seen stays null and the caller gets an empty
        // pointer, which the tests check with ASSERT_NE.
        TAdmin_FrmPrintSettings *seen = nullptr;
        ScopedHook<std::function<void(TAdmin_FrmPrintSettings *)>> hook(
            TAdmin_FrmReps::FDesignerShown, [&](TAdmin_FrmPrintSettings *d) { seen = d; });
        List->BtnEdit->click();
        // The file dialog is replaced by one that returns an empty path, so a step that asks for a
        // file cannot block the test.
        if (seen)
            seen->FFileDialog = [](QWidget *, bool) { return QString(); };
        return std::unique_ptr<TAdmin_FrmPrintSettings>(seen);
    }
    // Answer is set to yes first, so a question asked while closing does not keep the designer
    // open. It stays at yes afterwards; a test that needs another reply must set it again. An
    // empty pointer is accepted.
    void Close(std::unique_ptr<TAdmin_FrmPrintSettings> &D)
    {
        Answer = msbYes;
        if (D)
            D->close();
        D.reset();
    }
    // Reads the column straight from the database, so the tests compare what was really written
    // and not what a window or cache still holds. The array starts empty, and the tests take an
    // empty result to mean that no design is stored.
    QByteArray StoredDesign(int RepId)
    {
        QByteArray data;
        Engine->GetBlobBuffer(QStringLiteral("SELECT RepData FROM admn_rep WHERE RepId=%1").arg(RepId), data);
        return data;
    }
    // A document layout: company name, document number and date in the page header, a
    // table of three columns, the page number in the page footer.
    void DesignALayout(report::TRepDesign *D)
    {
        TRepSecPan *ph = D->PageHeader();
        // One row for each header field: field code, text, then left, top and width, with the
        // height fixed at 24 below. The company name runs from 250 to 500 across, the word Invoice
        // from 0 to 200 and the document number from 560 to 710, so the two fields on the line at
        // 40 do not overlap.
        const struct {
            int Code;
            const char *Text;
            int Left, Top, Width;
        } head[] = {{1610, "اسم الشركة", 250, 5, 250}, {1101, "Invoice", 0, 40, 200}, {1102, "#1102", 560, 40, 150}};
        for (const auto &h : head) {
            auto *t = static_cast<TFldText *>(ph->AddField(vrftText, 0, h.Code));
            t->SetText(QString::fromUtf8(h.Text));
            t->SetDefBounds(h.Left, h.Top, h.Width, 24);
            t->SetFontSize(12);
        }
        // The frame runs from 240 to 510 across and from 0 to 34 down, which leaves 10 units at
        // the sides of the company name and 5 above and below it. It is added after the name, and
        // being transparent it does not cover it.
        auto *frame = static_cast<TFldRoundedRect *>(ph->AddField(vrftRoundRect, 0, 0));
        frame->SetDefBounds(240, 0, 270, 34);
        frame->SetTransparent(true);
        // Stands in for the user in the table dialog that EditTable opens below, so it must be
        // installed before that call. The count is set and edtCountExit called by hand first,
        // because the captions are then written by index into columns 0 to 2, which must exist by
        // then.
        ScopedHook<std::function<bool(TFrmRepTableDesign *)>> table(FTableDesignModal, [](TFrmRepTableDesign *f) {
            f->edtCount->SetValue(3);
            f->edtCountExit();
            const char *captions[] = {"الصنف", "الكمية", "السعر"};
            for (int i = 0; i < 3; ++i)
                f->grd1->Columns()->Items(i)->SetCaption(QString::fromUtf8(captions[i]));
            f->FBorderSelector->HorzLineOuter().SetWidth(2);
            return true;
        });
        // EditTable takes no section, so the table header has to be selected first for the table
        // to go there.
        D->SelectSection(D->TableHeader());
        D->EditTable();
        auto *pageNo = static_cast<TFldSystem *>(D->PageFooter()->AddField(vrftPageOfTotal, 0, 0));
        pageNo->SetDefBounds(300, 20, 120, 24);
        D->RefreshDisplay();
    }

    QList<const TVR_FieldClass *> SavedFields;
    ScopedHook<TMsgBox> Answers;
    QStringList Shown;
    // The reply to the next message box. Changing it affects boxes shown from then on, and the
    // default is yes.
    TMsgBoxButton Answer = msbYes;
};

// Runs the upgrade step twice. The first run fills an empty table; before the second, one name is
// edited. The same row count shows that the second run adds no duplicates, and the edited name
// shows that it does not overwrite a row that is already there.
TEST_F(PrintLayoutsTest, TheStartUpStepAddsTheCodeCatalogueAndKeepsWhatWasEdited)
{
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_rep_ids")), QStringLiteral("0"));
    TDbObject db(Engine.get());
    ASSERT_TRUE(UpgradeReportFieldIds(&db));
    const int n = Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_rep_ids")).toInt();
    EXPECT_GT(n, 40);
    // An existing company gets the codes and the refusals' texts a newer program adds.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(MainType, '|', IdNameL) FROM admn_rep_ids WHERE Id=1253")),
              QStringLiteral("12|Prescription: left sphere"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_msgs WHERE MsgId IN ('MsgLayoutInUse', "
                                    "'DocLayoutEmpty') AND MsgTextA<>'' AND MsgTextL<>''")),
              QStringLiteral("2"));
    Exec(QStringLiteral("UPDATE admn_rep_ids SET IdNameL='Our name' WHERE Id=1601"));
    ASSERT_TRUE(UpgradeReportFieldIds(&db));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_rep_ids")).toInt(), n);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IdNameL FROM admn_rep_ids WHERE Id=1601")), QStringLiteral("Our name"));
}

TEST_F(PrintLayoutsTest, ANewLayoutWithoutSubTypesStoresZeroAndArabicNames)
{
    auto w = OpenList();
    EXPECT_EQ(w->CmpType->count(), 2);
    w->CmpType->setCurrentIndex(w->CmpType->findData(3));
    w->CmpTypeClick();
    // With no module naming sub-types for type 3, the combo is disabled and holds one entry, a
    // dash. Saving in that state stores sub-type 0, as the query further down confirms.
    EXPECT_FALSE(w->CmbSubType->isEnabled());
    ASSERT_EQ(w->CmbSubType->count(), 1);
    EXPECT_EQ(w->CmbSubType->itemText(0), QStringLiteral("-"));

    ASSERT_TRUE(w->DoNew());
    guitest::typeText(w->EdtCode, QStringLiteral("S2"));
    guitest::typeText(w->EdtNameA, QStringLiteral("فاتورة حرارية"));
    guitest::typeText(w->EdtNameL, QStringLiteral("Thermal slip"));
    // The type is chosen again because DoNew has started a new row since the first choice. The
    // click handler is called directly, as setting the index in code is not a click by the user,
    // and it is what refills the sub-types.
    w->CmpType->setCurrentIndex(w->CmpType->findData(3));
    w->CmpTypeClick();
    ASSERT_TRUE(w->DoSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(RepNameA, '/', RepTypeId, '/', RepSubTypeId) FROM admn_rep WHERE "
                                    "RepCode='S2'")),
              QStringLiteral("فاتورة حرارية/3/0"));

    // A module that names sub-types of its report type: the list offers them.
    LstRepSubTypes().push_back({3, [](int, TSimpleStringList &List, TLangOption) {
                                    List.AddData(QStringLiteral("Cash invoice"), 301);
                                    List.AddData(QStringLiteral("Credit invoice"), 302);
                                }});
    w->CmpTypeClick();
    // The list of providers is shared, so the test's own entry is taken out as soon as the click
    // has filled the combo. The items already in the combo stay, and the checks below work on
    // them.
    LstRepSubTypes().pop_back();
    EXPECT_TRUE(w->CmbSubType->isEnabled());
    ASSERT_EQ(w->CmbSubType->count(), 2);
    // Index 1 is the credit invoice, whose data is 302, so 302 must reach the row. The layout was
    // saved with 0 before, so this save changes an existing row.
    w->CmbSubType->setCurrentIndex(1);
    ASSERT_TRUE(w->DoSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT RepSubTypeId FROM admn_rep WHERE RepCode='S2'")), QStringLiteral("302"));
}

// Each kind of layout offers the document types it prints, by name in the user's language:
// the sales documents, the receipt vouchers (not the safes' opening balances).
TEST_F(PrintLayoutsTest, EachKindOffersItsDocumentTypesInTheUsersLanguage)
{
    // Registers the real providers of sub-types, in contrast to the hand-made one of the test
    // before.
    RegisterPrintLayouts();
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_rep_types (RepTypeId, RepTypeNameA, RepTypeNameL) VALUES "
                                  "(5, 'سندات القبض', 'Receipt vouchers')")),
              1);
    // The rows are chosen to catch a filter that is too wide. Types 500, 501 and 502 share main
    // type 5, and 500 even has the same store effect as 501, yet the vouchers' kind must offer 501
    // alone. Main type and effect are therefore not enough to tell them apart.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                  "MainType, StoreEffect) VALUES (301, '301', 'فاتورة مبيعات', 'Sales invoice', 3, -1), "
                                  "(305, '305', 'مرتجع مبيعات', 'Sales return', 3, 1), (500, '500', 'رصيد خزينة', "
                                  "'Safe opening balance', 5, 1), (501, '501', 'سند قبض', 'Receipt voucher', 5, 1), "
                                  "(502, '502', 'سند صرف', 'Payment voucher', 5, -1)")),
              5);
    const struct {
        TLangOption Lang;
        int Kind;
        QStringList Shown;
        QList<int> Ids;
    } cases[] = {
        {loLatin, 3, {QStringLiteral("Sales invoice"), QStringLiteral("Sales return")}, {301, 305}},
        {loArabic, 3, {QStringLiteral("فاتورة مبيعات"), QStringLiteral("مرتجع مبيعات")}, {301, 305}},
        {loArabic, 5, {QStringLiteral("سند قبض")}, {501}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Kind);
        // The language is set in the helper and in WorkLang before the window is made, and a new
        // window is opened for each case, so no names from the previous language remain in it.
        Helper->SetLang(c.Lang);
        WorkLang = c.Lang;
        auto w = OpenList();
        ASSERT_TRUE(w->DoNew());
        w->CmpType->setCurrentIndex(w->CmpType->findData(c.Kind));
        w->CmpTypeClick();
        EXPECT_TRUE(w->CmbSubType->isEnabled());
        QStringList shown;
        QList<int> ids;
        for (int i = 0; i < w->CmbSubType->count(); ++i) {
            shown << w->CmbSubType->itemText(i);
            ids << w->CmbSubType->itemData(i).toInt();
        }
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(ids, c.Ids);
    }
}

TEST_F(PrintLayoutsTest, ASystemLayoutIsNotDeleted)
{
    auto w = OpenList();
    for (qint64 r = 0; r < w->Table1->GetRowCount(); ++r) {
        w->Table1->MoveTo(r);
        if (w->Table1->GetFieldValue(0).toInt() == 22)
            break;
    }
    // Answer is yes at this point, so the refusal cannot come from a declined question. It must
    // come from the layout being a system one: the last text shown is the message for that case,
    // and the row is still in the table.
    EXPECT_FALSE(w->DoDelete());
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Shown.last(), Helper->GlobalTexts_(QStringLiteral("MsgCantDelSystem")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_rep WHERE RepId=22")), QStringLiteral("1"));
    // The list prints code and both names.
    QList<TFrmSingleTable::TRepColumn> cols(3);
    w->GetRepData(cols);
    EXPECT_EQ(cols[1].FieldIndex, 2);
    EXPECT_EQ(cols[1].Alignment, 1);
    EXPECT_EQ(cols[2].Width, 5);
}

TEST_F(PrintLayoutsTest, EditOpensTheDesignerOnTheLayoutWithItsCodes)
{
    // The code catalogue starts empty, so it is filled before the designer opens; the designer's
    // main types and field codes below come from it.
    TDbObject db(Engine.get());
    ASSERT_TRUE(UpgradeReportFieldIds(&db));
    auto w = OpenList();
    auto d = Edit(w.get(), 21);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ThisRepId, 21) << "a layout without a design yet is designed from an empty page";
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Sales invoice"));
    QStringList types;
    for (int i = 0; i < d->CmbMainType->count(); ++i)
        types << d->CmbMainType->itemText(i);
    EXPECT_EQ(types, (QStringList{"1", "11", "12", "16", "17", "21"}));
    d->CmbMainType->setCurrentIndex(d->CmbMainType->findText(QStringLiteral("16")));
    d->CmbMainTypeClick();
    ASSERT_GE(d->LstFieldCodes->count(), 2);
    // In the codes used here the main type is the code without its last two digits: 1601 / 100
    // gives 16, just as code 1253 has main type 12. Choosing 16 therefore lists 1601 and 1602
    // first.
    EXPECT_EQ(d->LstFieldCodes->item(0)->data(Qt::UserRole).toInt(), 1601);
    EXPECT_EQ(d->LstFieldCodes->item(1)->data(Qt::UserRole).toInt(), 1602);
    EXPECT_EQ(d->LstFieldCodes->item(0)->text(), QStringLiteral("Company name"));
    Close(d);

    // A new row, or a layout that is gone, opens nothing.
    ASSERT_TRUE(w->DoNew());
    EXPECT_EQ(w->BtnEditClick(), nullptr);
    w->DoUndo();
    // This designer is made without the list and asked for an id that has no row. ThisRepId stays
    // 0, which marks a design with nowhere to go, so saving shows a message instead of writing.
    TAdmin_FrmPrintSettings gone;
    gone.LoadReportData(99);
    EXPECT_EQ(gone.ThisRepId, 0);
    gone.DoSaveReport();
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Shown.last(), QStringLiteral("There is no print layout to store this design in."));
    Answer = msbYes;
}

TEST_F(PrintLayoutsTest, SavingStoresTheDesignOnlyWithTheModifyRight)
{
    auto w = OpenList(AllRights & ~prModify);
    auto d = Edit(w.get(), 21);
    ASSERT_NE(d, nullptr);
    // DoAddReportField takes no section, so the page header is selected first to receive the
    // field.
    d->RepDesign()->SelectSection(d->RepDesign()->PageHeader());
    d->DoAddReportField(vrftText, 0, 1102);
    Shown.clear();
    d->DoSaveReport();
    EXPECT_FALSE(d->LastStoreOk());
    EXPECT_FALSE(Shown.isEmpty()) << "the missing right is said";
    EXPECT_TRUE(StoredDesign(21).isEmpty());
    // The right is given to the designer that is already open, with its design untouched. The
    // second save thus differs from the refused one in the right alone.
    d->SetPremissions(AllRights);
    QString offered;
    // Notes whether a file dialog is opened at all. If Save asked for a file, offered would become
    // "save" and the check below would fail.
    d->FFileDialog = [&](QWidget *, bool Save) {
        offered = Save ? QStringLiteral("save") : QStringLiteral("open");
        return QString();
    };
    d->DoSaveReport();
    EXPECT_TRUE(d->LastStoreOk());
    EXPECT_EQ(offered, QString()) << "Save stores the layout and asks for no file";
    EXPECT_TRUE(d->DesignState().startsWith(QStringLiteral("The layout was stored at "))) << d->DesignState().toStdString();
    const QByteArray stored = StoredDesign(21);
    ASSERT_TRUE(stored.contains("[REPORT]"));
    // The stored bytes are loaded into a fresh report, which shows that the row holds a complete
    // design that can be read again, with the one field and its code 1102, and not merely the
    // section mark.
    TVReportBase rep;
    QBuffer b;
    b.setData(stored);
    ASSERT_TRUE(LoadRepFromStorage(&rep, b));
    ASSERT_EQ(rep.Page()->GetHeader()->GetCount(), 1);
    EXPECT_EQ(rep.Page()->GetHeader()->GetFields(0)->GetFieldCode(), 1102);
    Close(d);

    // Opened again, the designer shows the stored design.
    auto again = Edit(w.get(), 21);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->RepDesign()->PageHeader()->Fields().Count(), 1);
    Close(again);
}

TEST_F(PrintLayoutsTest, WithTheServerStoppedTheDesignStaysAndIsStoredOnceItIsBack)
{
    // The test stops its server, so it uses one of its own and leaves the shared test server
    // running for others.
    testdb::PrivateServer server(QStringLiteral("layouts-stopped"));
    ASSERT_TRUE(server.Ok);
    TDataModule1 dm;
    TEngineMySql *e = dm.Engine1();
    // The connection is opened with an empty database name because the database does not exist
    // yet. It is created and selected next, and then gets the core tables, among them admn_rep.
    e->Iniate(testdb::host(), QStringLiteral("root"), server.Password, QString());
    e->SetPort(server.Port);
    e->Connect();
    ASSERT_TRUE(e->Connected());
    ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("CREATE DATABASE dukanor1_layouts")), 0);
    ASSERT_TRUE(e->UseDatabase(QStringLiteral("dukanor1_layouts")));
    ASSERT_TRUE(doctest::RunSqlFile(*e, QStringLiteral("sql/schema/03_appcore.sql")));
    ASSERT_GT(e->ExecuteSimpleQuery(QStringLiteral(
                  "INSERT INTO admn_rep (RepId, RepCode, RepNameA, RepNameL) VALUES (31, 'L', 'تنسيق', 'Layout')")),
              0);
    // Errors of this engine go to the helper as in the program, so a lost connection leads to the
    // message boxes that Answer replies to.
    e->OnError = [this](QObject *s, int no, const QString &m, bool &c) { Helper->OnEngineError(s, no, m, c); };
    Helper->SetDbEngine(e);
    Helper->SetWorkDb(QStringLiteral("dukanor1_layouts"));
    // Puts the fixture's engine back in the helper when the test ends, including when an ASSERT
    // leaves it early. It is declared after the server and the data module and so is destroyed
    // before them; the helper is never left with an engine that is already gone.
    struct Back {
        std::function<void()> f;
        ~Back() { f(); }
    } back{[this] { Helper->SetDbEngine(Engine.get()); }};

    std::unique_ptr<TAdmin_FrmPrintSettings> d(MakeForm<TAdmin_FrmPrintSettings>());
    d->SetPremissions(AllRights);
    d->FFileDialog = [](QWidget *, bool) { return QString(); };
    d->LoadReportData(31);
    ASSERT_EQ(d->ThisRepId, 31);
    d->RepDesign()->SelectSection(d->RepDesign()->PageHeader());
    d->DoAddReportField(vrftText, 0, 1102);
    ASSERT_TRUE(server.Stop());
    // The flag is shared by the whole program. It is cleared before the failing save, after it and
    // at the end, so that a request to terminate raised by the lost connection does not carry
    // over.
    AppTerminateRequested = false;
    Answer = msbNo; // do not try to connect again now
    Shown.clear();
    d->DoSaveReport();
    EXPECT_FALSE(d->LastStoreOk());
    EXPECT_TRUE(Shown.contains(QStringLiteral("The design was not stored."))) << Shown.join('|').toStdString();
    EXPECT_EQ(d->RepDesign()->PageHeader()->Fields().Count(), 1) << "what was designed stays";
    ASSERT_TRUE(server.Start());
    AppTerminateRequested = false;
    Answer = msbYes;
    // Nothing is designed again between the two saves. The field added before the server stopped
    // is what must appear in the row now.
    d->DoSaveReport();
    EXPECT_TRUE(d->LastStoreOk());
    QByteArray stored;
    e->GetBlobBuffer(QStringLiteral("SELECT RepData FROM admn_rep WHERE RepId=31"), stored);
    EXPECT_TRUE(stored.contains("FieldCode=1102"));
    Close(d);
    AppTerminateRequested = false;
}

// The designer with a document layout open in both languages, and the layout previewed
// and printed to PDF (kept in the build tree; the copies under docs/ come from here).
TEST_F(PrintLayoutsTest, PicturesOfTheDesignerInBothLanguages)
{
    TDbObject db(Engine.get());
    ASSERT_TRUE(UpgradeReportFieldIds(&db));
    struct Case {
        TLangOption Lang;
        const char *Suffix;
    };
    for (const Case &c : {Case{loLatin, "en"}, Case{loArabic, "ar"}}) {
        SCOPED_TRACE(c.Suffix);
        Helper->SetLang(c.Lang);
        WorkLang = c.Lang;
        guitest::LayoutDirectionScope dir(c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        auto w = OpenList();
        auto d = Edit(w.get(), 21);
        ASSERT_NE(d, nullptr);
        // The first pass designs the layout and stores it. The second pass finds the stored fields
        // and skips this block, so both languages show the same design. The store is required
        // because the PDF below is made from the row, not from the open designer.
        if (d->RepDesign()->PageHeader()->Fields().Count() == 0) {
            DesignALayout(d->RepDesign());
            d->DoSaveReport();
            ASSERT_TRUE(d->LastStoreOk());
        }
        // The picture at a size of its own, not the test screen's maximised size.
        d->show();
        // The window leaves its maximised state and the events are handled before the size is set,
        // so a late change of state does not replace the 1280 by 800.
        d->showNormal();
        QCoreApplication::processEvents();
        d->setGeometry(0, 0, 1280, 800);
        // The first header field is the company name with code 1610. Selecting it moves the main
        // type combo to 16, which is checked below.
        TFldData *f = d->RepDesign()->PageHeader()->Fields().Items(0);
        d->RepDesign()->SelectField(f, f->Section());
        // The object group shows now: let the layout settle before the picture is taken.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(d->CmbMainType->currentText(), QStringLiteral("16"));
        EXPECT_FALSE(guitest::saveScreenshot(d.get(), QString("designer-") + c.Suffix).isEmpty());

        // The stored layout as it prints, in the language's direction.
        TVReport rep;
        QBuffer b;
        b.setData(StoredDesign(21));
        ASSERT_TRUE(LoadRepFromStorage(&rep, b));
        rep.SetPrintLang(c.Lang == loArabic ? vrdRightToLeft : vrdLeftToRight);
        rep.SetRowCount(3);
        const QString pdf = testenv::buildDir() + QString("/screenshots/layout-%1.pdf").arg(c.Suffix);
        // A file left by an earlier run is removed, so the size check can pass only on a file
        // written now.
        QFile::remove(pdf);
        ASSERT_TRUE(bool(FCreateRender_Pdf));
        std::shared_ptr<TVR_Renderer> r = FCreateRender_Pdf(&rep, pdf);
        rep.SetRenderEngine(r);
        rep.Render();
        // The report lets go of the renderer and then the last reference here is dropped, so the
        // PDF is finished before its size is read.
        rep.SetRenderEngine(nullptr);
        r.reset();
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        Close(d);
    }
    Helper->SetLang(loLatin);
    WorkLang = loLatin;
}

} // namespace
