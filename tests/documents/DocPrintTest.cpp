/*
 * Tests the way from a saved document to paper, preview window or PDF against a test database and
 * faked printers. SetUp stores four layouts and the printer entries of two branches; Module() then
 * opens a module whose printing object loads what applies to the branch, and SaveDoc() gives it a
 * document to print. Printers write PDF files and record their jobs, while hooks collect errors
 * and notices, so a test can compare what was sent with the printed mark and the tracking rows.
 * The printer source and the field registry are shared by the whole process, so TearDown puts back
 * what SetUp replaced.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "DocTestDb.h"
#include "controls/MsgBox.h"
#include "documents/CustomDoc.h"
#include "documents/CustomModule.h"
#include "documents/DocBasicData.h"
#include "documents/DocDetAdaptor.h"
#include "documents/print/AdvancedPrint.h"
#include "documents/print/BaseDocRep.h"
#include "documents/print/PrintLayouts.h"
#include "documents/print/RepItems.h"
#include "foundation/ScopedHook.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "support/FilePrinter.h"

using namespace report;

namespace {

using doctest::AllRights;

using testprint::TFilePrinter;
using testprint::TJob;

// Lines whose cells read "<column>:<line>".
class TCellReader : public TBaseDocDetReader
{
public:
    using TBaseDocDetReader::TBaseDocDetReader;
    void GetTableText(int Field, int Row, QString &Text) override { Text = QStringLiteral("%1:%2").arg(Field).arg(Row); }
};

// A printing object whose lines are given by the test.
class TTestDocRep : public TCustomDocRep
{
public:
    using TCustomDocRep::TCustomDocRep;
    QStringList Lines;
    int GetRowsCount() override { return int(Lines.size()); }
    void RepReadDataField(int Row, int FieldCode, QString &Text) override
    {
        Q_UNUSED(FieldCode);
        // QStringList::value() gives an empty text for a row past the end, so a report with more
        // rows than Lines still prints.
        Text = Lines.value(Row);
    }
    // A second job asked for while one is printing.
    bool Reentered = false;
    // Starts as true so that a false afterwards can come from the refused call alone.
    bool ReentryResult = true;
    void RepReadTextField(int FieldCode, QString &Text) override
    {
        // Reentered is set before the call, since the second job may itself read text fields;
        // otherwise this would call itself without end.
        if (FIsPrinting && !Reentered) {
            Reentered = true;
            ReentryResult = DoPrinterJob(0, 1, QString());
        }
        TCustomDocRep::RepReadTextField(FieldCode, Text);
    }
};

class TPrintModule : public TCustomModule
{
public:
    using TCustomModule::TCustomModule;
    // "0" asks for layouts of every type; a list such as "2,4" narrows the choice at
    // LoadRepList().
    QString RepTypes = QStringLiteral("0");
    void GetRepTypes(QString &Text) override { Text = RepTypes; }
    std::unique_ptr<TBaseDocRep> GetDocRepClass() override { return std::make_unique<TTestDocRep>(Doc()); }
    // The cast holds because GetDocRepClass() makes no other kind of printing object.
    TTestDocRep *Rep() const { return static_cast<TTestDocRep *>(Report()); }
};

class DocPrintTest : public doctest::DocDbTest
{
protected:
    void SetUp() override
    {
        DocDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // The registry belongs to the process: its classes are kept aside and cleared, so that
        // registerReportEngine() fills an empty one.
        SavedFields = FieldTypeRegistrar().Classes();
        FieldTypeRegistrar().Clear();
        registerReportEngine();
        RegisterCacheList<TCacheRepDesignList>(QStringLiteral("TCacheRepDesignList"));
        // Layout ids repeat from test to test, so a design left in the cache would be used in
        // place of the one stored below.
        CacheManager().GetListByKey(ckRepDesigns)->Clear();
        TBaseModule::ResetExeVerId();
        // Answers each message box with OK, as a box waiting for a click would hang the run.
        Answers.Install(MsgBoxHookSlot(), [](const QString &, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                             TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            return msbOk;
        });
        SavedSource = PrinterSource();
        PrinterSource().PrinterList = [] { return QStringList{QStringLiteral("Office"), QStringLiteral("Thermal")}; };
        PrinterSource().DefaultPrinter = [] { return QStringLiteral("Office"); };
        // An unknown name gives no printer, which is how a job to "Ghost" fails. Made numbers the
        // files, such as Thermal-1.pdf, so two printers of one name do not write over each other.
        PrinterSource().MakePrinter = [this](const QString &Name) -> std::unique_ptr<QPrinter> {
            if (Name != QLatin1String("Office") && Name != QLatin1String("Thermal"))
                return nullptr;
            return std::make_unique<TFilePrinter>(
                Name, Dir.filePath(QStringLiteral("%1-%2.pdf").arg(Name).arg(++Made)), &Jobs);
        };
        ErrorHook.Install(TBaseDocRep::FOnPrintError, [this](const QString &Msg) { Errors << Msg; });
        NoticeHook.Install(TBaseDocRep::FOnPrintNotice, [this](const QString &Msg) { Notices << Msg; });

        Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                            "(1, 'B1', 'فرع 1', 'Branch 1'), (2, 'B2', 'فرع 2', 'Branch 2')"));
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                      "MainType, DocNoFormat, RepId) VALUES (301, '301', 'فاتورة', 'Invoice', 3, "
                                      "'####', 11)")),
                  0);
        // Two layouts of type 3 and one each of types 2 and 4: the layout menu test counts on this
        // spread.
        AddLayout(11, 3, QStringLiteral("Invoice A4"));
        AddLayout(12, 3, QStringLiteral("Invoice slip"));
        AddLayout(13, 2, QStringLiteral("Store"));
        AddLayout(14, 4, QStringLiteral("Purchase"));
        // Branch 1: two entries in use, one not in use and one whose layout is gone;
        // branch 2: one entry.
        ASSERT_GT(Exec(QStringLiteral(
                      "INSERT INTO admn_doc_printers (DocTypeId, BranchId, PrntUsed, PrntName, PrntCopies, IsRepeat, "
                      "RepId) VALUES (301, 1, 1, 'Thermal', 2, 0, 12), (301, 1, 0, 'Office', 5, 0, 11), "
                      "(301, 1, 1, '(Default Printer)', 1, 0, 11), (301, 1, 1, 'Office', 1, 0, 99), "
                      "(301, 2, 1, 'Office', 3, 0, 11)")),
                  0);
    }
    void TearDown() override
    {
        // The hooks capture the fixture's pointer, so they are removed before it goes.
        ErrorHook.Reset();
        NoticeHook.Reset();
        PrinterSource() = SavedSource;
        FieldTypeRegistrar().Clear();
        FieldTypeRegistrar().RegisterClasses(SavedFields);
        TBaseModule::ResetExeVerId();
        DocDbTest::TearDown();
        Answers.Reset();
    }

    // A layout with the number, the date and the notes in its page header and a details
    // band with a memo field, a label, a vertical and a horizontal line.
    void AddLayout(int Id, int Type, const QString &Name)
    {
        TVReportBase rep;
        TVR_Page *page = rep.Page();
        page->GetHeader()->SetHeight(30);
        const int codes[] = {1102, 1103, 1105};
        // The tops are 2, 10 and 18, each field 6 high, so all three stay within the header's 30.
        for (int i = 0; i < 3; ++i) {
            auto f = page->GetHeader()->AddField(vrftText);
            f->SetBounds({10, 2 + 8.0 * i, 60, 6});
            f->SetFieldCode(codes[i]);
        }
        TVR_Section *details = page->GetMainDetails()->GetDetails();
        auto memo = std::dynamic_pointer_cast<TVR_FText>(details->AddField(vrftDbText));
        memo->SetBounds({0, 0, 20, 5});
        memo->SetFieldCode(2101);
        memo->SetCanExpand(true);
        details->AddField(vrftText)->SetBounds({30, 0, 30, 5});
        auto v = std::dynamic_pointer_cast<TVR_FLine>(details->AddField(vrftLine));
        v->SetLineType(vrltVertical);
        v->SetBounds({25, 0, 0, 5});
        auto h = std::dynamic_pointer_cast<TVR_FLine>(details->AddField(vrftLine));
        h->SetLineType(vrltHorizontal);
        // Sits on the lower edge of the 5 high band, so it has to move down when the row grows.
        h->SetBounds({0, 5, 60, 0});
        details->SetHeight(5);
        QBuffer b;
        b.open(QIODevice::ReadWrite);
        // Stores the design in its exported form, the text a printing object later loads from
        // RepData.
        ASSERT_TRUE(ExportRep(&rep, b));
        ASSERT_GT(b.size(), 100);
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_rep (RepId, RepCode, RepNameA, RepNameL, RepTypeId, RepData) "
                                      "VALUES (%1, '%1', '%2', '%2', %3, %4)")
                           .arg(Id)
                           .arg(Name)
                           .arg(Type)
                           .arg(Engine->EscapeBlob(b.data()))),
                  0);
    }

    std::unique_ptr<TPrintModule> Module(int Branch)
    {
        // The branch has to be set before the module is made, as the printer entries its printing
        // object lists are those of the user's branch.
        Helper->WorkUser().UserBranch = Branch;
        auto m = MakeModule<TPrintModule>(qint16(301), Engine.get());
        m->SetPremissions(AllRights);
        return m;
    }
    // A saved document of the module, with its number, date and notes.
    qint64 SaveDoc(TPrintModule &M)
    {
        TDoc *d = M.Doc();
        if (!d->New())
            return 0;
        d->Data()->SetDocDate(DateEncode(2026, 3, 9));
        d->Data()->SetDocNotes(QStringLiteral("سطر 1\nline 2\nline 3"));
        // 0 stands for a document that could not be saved, so callers assert a positive id before
        // going on.
        return d->Save() ? d->DocId() : 0;
    }
    QString Printed(qint64 Id) { return Scalar(QStringLiteral("SELECT Printed FROM docs WHERE DocId=%1").arg(Id)); }
    int PrintTracks(qint64 Id)
    {
        // Action 4 is a print; a run over several printers leaves one row.
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_tracking WHERE DocId=%1 AND ActionId=4").arg(Id))
            .toInt();
    }

    QTemporaryDir Dir;
    int Made = 0;
    std::vector<TJob> Jobs;
    QStringList Errors;
    QStringList Notices;
    TPrinterSource SavedSource;
    ScopedHook<std::function<void(const QString &)>> ErrorHook;
    ScopedHook<std::function<void(const QString &)>> NoticeHook;
    QList<const TVR_FieldClass *> SavedFields;
    ScopedHook<TMsgBox> Answers;
};

TEST_F(DocPrintTest, PrintsEveryPrinterOfTheTypeInItsBranchAndMarksOnce)
{
    auto m = Module(1);
    const qint64 id = SaveDoc(*m);
    ASSERT_GT(id, 0);
    TRepItems *setup = m->Rep()->RepListPrintSetting();
    // Of the four entries of branch 1, the one not in use and the one naming layout 99 drop out.
    ASSERT_EQ(setup->Count(), 2) << "only entries in use whose layout exists";
    EXPECT_EQ(setup->Items(0)->PrinterName(), QStringLiteral("Thermal"));
    EXPECT_EQ(setup->Items(0)->NumCopies(), 2);
    EXPECT_EQ(setup->Items(1)->RepId(), 11u);

    EXPECT_TRUE(m->DocPrint());
    // Two printers took the document, yet it is marked and tracked once for the whole run.
    EXPECT_EQ(Printed(id), QStringLiteral("1"));
    EXPECT_EQ(PrintTracks(id), 1);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    m.reset(); // the renderer lets go of its last printer
    ASSERT_EQ(Jobs.size(), 2u);
    EXPECT_EQ(Jobs[0].Printer, QStringLiteral("Thermal"));
    EXPECT_EQ(Jobs[0].Copies, 2);
    EXPECT_EQ(Jobs[1].Printer, QStringLiteral("Office")) << "(Default Printer) is the default printer";
    EXPECT_EQ(Jobs[1].Copies, 1);

    auto other = Module(2);
    ASSERT_EQ(other->Rep()->RepListPrintSetting()->Count(), 1);
    EXPECT_EQ(other->Rep()->RepListPrintSetting()->Items(0)->NumCopies(), 3);
}

// An entry set in the Advanced Printing window to the type's own layout (layout 0, what a
// new company's types print with) reaches the printing object of its branch: a print goes
// to its printer with its copies, and the preview's print dialog starts on that printer.
TEST_F(DocPrintTest, AnEntryOfTheTypesOwnLayoutPrintsOnItsPrinter)
{
    Helper->WorkUser().UserBranch = 0;
    {
        std::unique_ptr<TAdmn_FrmAdvancedPrint> f(MakeForm<TAdmn_FrmAdvancedPrint>());
        f->SetPremissions(AllRights);
        f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(2));
        // setCurrentIndex() does not emit activated(), which Qt sends for a user's choice alone;
        // the test sends it so that the window takes the choice over.
        emit f->CmbBranches->activated(f->CmbBranches->currentIndex());
        ASSERT_EQ(f->LstPrnters->count(), 1);
        f->CmbPrntName->setCurrentIndex(f->CmbPrntName->findData(QStringLiteral("Thermal")));
        emit f->CmbPrntName->activated(f->CmbPrntName->currentIndex());
        ASSERT_EQ(f->CmbRep->findData(0), 0) << "the type's own layout is offered first";
        EXPECT_EQ(f->CmbRep->itemText(0), QStringLiteral("(The document type's layout)"));
        f->CmbRep->setCurrentIndex(0);
        emit f->CmbRep->activated(0);
        ASSERT_TRUE(f->BtnSaveClick());
    }
    // The 3 copies come from the entry SetUp stored; the window changed its printer and layout
    // alone.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(PrntName, '/', PrntCopies, '/', RepId)) FROM "
                                    "admn_doc_printers WHERE BranchId=2")),
              QStringLiteral("Thermal/3/0"));

    // Branch 1 keeps its own entries.
    EXPECT_EQ(Module(1)->Rep()->RepListPrintSetting()->Count(), 2);
    auto m = Module(2);
    const qint64 id = SaveDoc(*m);
    ASSERT_GT(id, 0);
    TRepItems *setup = m->Rep()->RepListPrintSetting();
    ASSERT_EQ(setup->Count(), 1);
    EXPECT_EQ(setup->Items(0)->RepId(), 0u);
    EXPECT_EQ(setup->Items(0)->NameS(loLatin), QStringLiteral("Invoice")) << "named after the type";

    ASSERT_TRUE(m->DocPrintPreview());
    auto dialogPrinter = std::dynamic_pointer_cast<TVR_PrinterRenderer>(FCreateRender_Printer(m->Rep()->Report()));
    ASSERT_NE(dialogPrinter, nullptr);
    EXPECT_EQ(dialogPrinter->GetPrinterName(), QStringLiteral("Thermal"));
    dialogPrinter.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = dynamic_cast<TRepDisplay *>(w))
            d->close();
    // Without a running event loop a closed window's delayed deletion has to be carried out by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(m->DocPrint());
    EXPECT_EQ(Printed(id), QStringLiteral("1"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    m.reset();
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_EQ(Jobs[0].Printer, QStringLiteral("Thermal"));
    EXPECT_EQ(Jobs[0].Copies, 3);
}

// A queue the system reports paused takes the job and holds it: the document is printed
// and the user hears where the job waits. A print service that does not answer prints
// nothing and says so, with how to print the saved document later.
TEST_F(DocPrintTest, APausedQueueAndAStoppedPrintServiceAreTold)
{
    PrinterSource().QueueHeld = [](const QString &Name) { return Name == QLatin1String("Thermal"); };
    auto m = Module(1);
    const qint64 held = SaveDoc(*m);
    ASSERT_GT(held, 0);
    // Office is not held, so this first print sets the baseline: printed without a notice.
    EXPECT_TRUE(m->DocPrint(11, QStringLiteral("Office")));
    EXPECT_TRUE(Notices.isEmpty()) << "a queue that prints says nothing";
    EXPECT_TRUE(m->DocPrint(11, QStringLiteral("Thermal")));
    EXPECT_EQ(Printed(held), QStringLiteral("1"));
    ASSERT_EQ(Notices.size(), 1);
    EXPECT_TRUE(Notices[0].contains(QStringLiteral("\"Thermal\"")) && Notices[0].contains(QStringLiteral("paused")))
        << Notices[0].toStdString();
    EXPECT_TRUE(Errors.isEmpty());

    auto other = Module(1);
    const qint64 stopped = SaveDoc(*other);
    ASSERT_GT(stopped, 0);
    // An empty printer list has two readings, and the unreachable service decides: the message
    // speaks of the print service and not of a missing printer.
    PrinterSource().PrinterList = [] { return QStringList(); };
    PrinterSource().ServiceReachable = [] { return false; };
    EXPECT_FALSE(other->DocPrint(11, QString()));
    EXPECT_EQ(Printed(stopped), QStringLiteral("0"));
    ASSERT_EQ(Errors.size(), 1);
    for (const char *said : {"print service", "saved", "F8", "Last"})
        EXPECT_TRUE(Errors[0].contains(QLatin1String(said))) << said << ": " << Errors[0].toStdString();
    // Only what prints is pointed to: the window that cancels the printed mark prints nothing.
    EXPECT_FALSE(Errors[0].contains(QStringLiteral("Unprinted Documents"))) << Errors[0].toStdString();
    EXPECT_FALSE(Errors[0].contains(QStringLiteral("No printer is set up")));
}

TEST_F(DocPrintTest, PrinterNamesAndTheOutcomeOfAJob)
{
    // An empty name and the "(Default Printer)" entry both end at the default printer, here
    // "Office"; any other name has to exist.
    struct Case
    {
        const char *Name;
        bool Sent;
        const char *Printer;
    };
    const Case cases[] = {
        {"", true, "Office"},
        {"(Default Printer)", true, "Office"},
        {"Thermal", true, "Thermal"},
        {"Ghost", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Jobs.clear();
        Errors.clear();
        // A new module and document for each case, since the printed mark and the tracking rows of
        // one case would falsify the next.
        auto m = Module(1);
        const qint64 id = SaveDoc(*m);
        ASSERT_GT(id, 0);
        EXPECT_EQ(m->DocPrint(11, QString::fromUtf8(c.Name)), c.Sent);
        EXPECT_EQ(Printed(id), c.Sent ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(PrintTracks(id), c.Sent ? 1 : 0);
        m.reset();
        if (c.Sent) {
            ASSERT_EQ(Jobs.size(), 1u);
            EXPECT_EQ(Jobs[0].Printer, QString::fromUtf8(c.Printer));
            EXPECT_TRUE(Errors.isEmpty());
        } else {
            EXPECT_TRUE(Jobs.empty());
            EXPECT_EQ(Errors, QStringList{QStringLiteral("The printer \"Ghost\" cannot be reached: it may be off or offline.")});
        }
    }
}

TEST_F(DocPrintTest, RefusedAndExportedJobsLeaveTheDocumentUnmarked)
{
    auto m = Module(1);
    // A new document is not printed.
    ASSERT_TRUE(m->Doc()->New());
    EXPECT_FALSE(m->DocPrint());
    const qint64 id = SaveDoc(*m);
    ASSERT_GT(id, 0);
    // Without the print right nothing goes out.
    m->SetPremissions(AllRights & ~16);
    EXPECT_FALSE(m->DocPrint());
    m->SetPremissions(AllRights);
    // A PDF export of the document is no print job.
    TTestDocRep *rep = m->Rep();
    ASSERT_TRUE(rep->SetRepId(11));
    rep->PrintPrepare();
    auto pdf = CreateRender_Pdf(true, rep->Report());
    rep->Report()->Render(1, 1);
    // Proves that the page was rendered, so the missing mark below is not due to an empty run.
    EXPECT_FALSE(pdf->Document().isEmpty());
    EXPECT_EQ(Printed(id), QStringLiteral("0"));
    // Without any printer the job fails.
    PrinterSource().PrinterList = [] { return QStringList(); };
    EXPECT_FALSE(m->DocPrint());
    EXPECT_EQ(Printed(id), QStringLiteral("0"));
    EXPECT_EQ(PrintTracks(id), 0);
}

TEST_F(DocPrintTest, HeaderTextsByFieldCode)
{
    auto m = Module(1);
    const qint64 id = SaveDoc(*m);
    ASSERT_GT(id, 0);
    TTestDocRep *rep = m->Rep();
    struct Case
    {
        int Code;
        QString Text;
    };
    // The type's name comes in the document's language, so the expected text is chosen the same
    // way.
    const QString type = m->Doc()->Lang() == loArabic ? QStringLiteral("فاتورة") : QStringLiteral("Invoice");
    // Code 1195 clears the text, while 1110 leaves what the caller passed, so the "kept" set
    // before each read stays.
    const Case cases[] = {
        {1101, type},
        {1102, m->Doc()->Data()->DocCode()},
        {1103, QStringLiteral("2026-03-09")},
        {1105, QStringLiteral("سطر 1\nline 2\nline 3")},
        {10001, type + QStringLiteral(" - ") + m->Doc()->Data()->DocCode()},
        {1195, QString()}, // custom field 95 (none here), not a header field
        {1110, QStringLiteral("kept")},
    };
    for (const Case &c : cases) {
        QString text = QStringLiteral("kept");
        rep->RepReadTextField(c.Code, text);
        EXPECT_EQ(text, c.Text) << c.Code;
    }
    // Without this check the cases for 1102 and 10001 would also pass with an empty number.
    EXPECT_FALSE(m->Doc()->Data()->DocCode().isEmpty());
    // Line fields 2100 + c read column c of the line from the line reader.
    TCellReader reader(m->Doc());
    rep->SetDocDetReader(&reader);
    QString cell;
    // Calls the base version by name, as the override in TTestDocRep would answer from Lines. Code
    // 2103 less 2100 is column 3, so row 4 reads "3:4".
    rep->TBaseDocRep::RepReadDataField(4, 2103, cell);
    EXPECT_EQ(cell, QStringLiteral("3:4"));
    // The reader lives on this function's stack; the printing object must not keep its address.
    rep->SetDocDetReader(nullptr);
    // The notes field of a loaded layout is always multi-line and word-wrapped.
    ASSERT_TRUE(rep->SetRepId(12));
    auto *notes = dynamic_cast<TVR_FText *>(rep->GetFldByCode(1105));
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->GetMultiLine());
    EXPECT_TRUE(notes->GetWordWrap());
    // The number field has the same field class but stays single-line, so the setting is tied to
    // code 1105.
    EXPECT_FALSE(dynamic_cast<TVR_FText *>(rep->GetFldByCode(1102))->GetMultiLine());
}

TEST_F(DocPrintTest, MemoFieldGrowsToItsLongestLine)
{
    auto m = Module(1);
    ASSERT_GT(SaveDoc(*m), 0);
    TTestDocRep *rep = m->Rep();
    ASSERT_TRUE(rep->SetRepId(11));
    // Three words, each wider than half the 20 mm field: three lines.
    rep->Lines = {QStringLiteral("a"), QStringLiteral("WWWWWW WWWWWW WWWWWW")};
    rep->Report()->SetRowCount(2);
    TVR_Section *details = rep->Report()->Page()->GetDetails();
    auto *memo = dynamic_cast<TVR_FText *>(details->GetFields(0).get());
    ASSERT_NE(memo, nullptr);
    const QFont font = FontToQFont(memo->GetFont());
    // The height of one line in the memo's font, so the expected heights do not depend on the
    // fonts installed.
    const int line = rep->CalcFieldRect(memo, QStringLiteral("Ag"), font);
    // Checks the assumption first: if the words wrapped otherwise, the heights below would mean
    // nothing.
    ASSERT_EQ(rep->CalcFieldRect(memo, rep->Lines[1], font), 3 * line);
    rep->AutoExpandRepDbFields();
    // Two pixels are added to the lines before the conversion to millimetres; with lines of 15
    // pixels that is 47 pixels.
    const double expected = Pix2mm(3 * line + 2);
    // The tallest cell decides for the band: "a" needs one line and the second row three.
    EXPECT_DOUBLE_EQ(memo->GetHeight(), expected);
    EXPECT_DOUBLE_EQ(details->GetFields(1)->GetHeight(), expected) << "the row's text field";
    EXPECT_DOUBLE_EQ(details->GetFields(2)->GetHeight(), expected) << "the vertical line";
    EXPECT_DOUBLE_EQ(details->GetFields(3)->GetTop(), expected) << "the horizontal line moves down";
}

TEST_F(DocPrintTest, ModuleLayoutsMenuAndDesignTexts)
{
    struct Case
    {
        const char *Types;
        int Count;
    };
    for (const Case &c : {Case{"0", 4}, Case{"2,4", 2}, Case{"3", 2}}) {
        auto m = Module(1);
        m->RepTypes = QString::fromLatin1(c.Types);
        // LoadRepList() asks for the types again, so the changed RepTypes takes effect: "2,4"
        // leaves layouts 13 and 14, "3" leaves 11 and 12.
        m->Rep()->LoadRepList();
        EXPECT_EQ(m->Rep()->RepListModule()->Count(), c.Count) << c.Types;
    }
    // Without "UsePrinterSetting" the reports menu offers the module's layouts.
    auto m = Module(1);
    QMenu *menu = m->Rep()->GetDocReportsMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 4);
    // The action's data is the layout id, 11 being the first stored.
    EXPECT_EQ(menu->actions().at(0)->data().toUInt(), 11u);

    // The design text is read once and kept with the cached layout.
    auto *list = dynamic_cast<TCacheRepDesignList *>(CacheManager().GetListByKey(ckRepDesigns));
    ASSERT_NE(list, nullptr);
    list->Load();
    ::TRepDesign *d = list->ById(13);
    ASSERT_NE(d, nullptr);
    QBuffer *first = d->GetData();
    const QByteArray text = first->data();
    EXPECT_GT(text.size(), 100);
    // Changed behind the cache's back: were the design read again, the next two checks would see
    // another text.
    Exec(QStringLiteral("UPDATE admn_rep SET RepData='changed' WHERE RepId=13"));
    EXPECT_EQ(d->GetData(), first);
    EXPECT_EQ(d->GetData()->data(), text);
    ::TRepDesign none; // the cached layout, not the designer's surface
    // A design that was never stored gives an empty buffer and not a null pointer.
    EXPECT_EQ(none.GetData()->size(), 0);
}

// Preview (F7) shows the saved document in the preview window, on its first page.
TEST_F(DocPrintTest, ThePreviewShowsTheDocumentInItsWindow)
{
    auto m = Module(1);
    m->Rep()->Lines = {QStringLiteral("first"), QStringLiteral("second")};
    ASSERT_GT(SaveDoc(*m), 0);
    ASSERT_TRUE(m->DocPrintPreview());
    TRepDisplay *shown = nullptr;
    // A closed window stays in this list until it is deleted, hence the test for a visible one.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = dynamic_cast<TRepDisplay *>(w); d && d->isVisible())
            shown = d;
    ASSERT_NE(shown, nullptr) << "no preview window";
    EXPECT_EQ(shown->MyRep(), m->Rep()->Report());
    EXPECT_EQ(shown->CurrentPage(), 1);
    EXPECT_FALSE(shown->PageImage().isNull());
    shown->close();
    // Deletes the window while the module is still alive, as it displays that module's report.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The page of the document's printing object as a picture at 96 dots per inch.
QImage DocPage(TTestDocRep *Rep)
{
    // Loads the document into the report first; the resolution has to be set before Render(),
    // which draws the page at it.
    Rep->PrintPrepare();
    std::shared_ptr<TVR_BitmapRenderer> r = CreateRender_Bitmap(true, Rep->Report());
    r->SetDpiX(96);
    r->SetDpiY(96);
    Rep->Report()->Render(1);
    const QImage page = r->Bitmap();
    // Detaches the bitmap renderer, so a later job of the same report does not start with it; the
    // picture was taken out before.
    Rep->Report()->SetRenderEngine(nullptr);
    return page;
}

TEST_F(DocPrintTest, ALayoutStoredFromTheDesignerIsWhatTheNextPrintUses)
{
    auto m = Module(1);
    ASSERT_GT(SaveDoc(*m), 0);
    TTestDocRep *rep = m->Rep();
    ASSERT_TRUE(rep->SetRepId(11)); // the layout is in the cache and in the printing object
    // Taken before the design changes, so that the same spot can be compared in both pictures.
    const QImage before = DocPage(rep);
    ASSERT_FALSE(before.isNull());

    std::unique_ptr<TAdmin_FrmPrintSettings> d(MakeForm<TAdmin_FrmPrintSettings>());
    d->SetPremissions(AllRights);
    // Replaces the file dialog, which would otherwise wait for a user if the window opened it.
    d->FFileDialog = [](QWidget *, bool) { return QString(); };
    d->LoadReportData(11);
    ASSERT_EQ(d->ThisRepId, 11);
    ASSERT_EQ(d->RepDesign()->PageHeader()->Fields().Count(), 3);
    // A black bar across the page header and the paper number beside it.
    TRepSecPan *ph = d->RepDesign()->PageHeader();
    auto *bar = static_cast<TFldRect *>(ph->AddField(vrftRect, 0, 0));
    // The bar covers 300 to 600 across and 10 to 50 down, so the point 450, 30 probed below is its
    // centre.
    bar->SetDefBounds(300, 10, 300, 40);
    bar->SetFillColor(0);
    ph->AddField(vrftText, 0, 1108)->SetDefBounds(300, 60, 200, 20);
    d->DoSaveReport();
    ASSERT_TRUE(d->LastStoreOk());
    d.reset();
    // The message is posted, so it waits in the queue until it is sent here; a picture taken
    // earlier could still show the old layout.
    QCoreApplication::sendPostedEvents(); // the layout-changed message reaches the printing object

    const QImage after = DocPage(rep);
    EXPECT_NE(after, before);
    const TVR_Rect margins = rep->Report()->Page()->GetMargins();
    // Adds the page margin to the bar's centre, with the pixels turned into millimetres and the
    // sum turned back into pixels of the picture.
    const QPoint inBar(mm2Pix(margins.Left + Pix2mm(450)), mm2Pix(margins.Top + Pix2mm(30)));
    EXPECT_EQ(QColor(after.pixel(inBar)), QColor(Qt::black)) << "the bar prints";
    EXPECT_NE(QColor(before.pixel(inBar)), QColor(Qt::black));
    EXPECT_NE(rep->GetFldByCode(1108), nullptr);
    // The cached layout carries the stored design, also for printing objects made later.
    auto *list = dynamic_cast<TCacheRepDesignList *>(CacheManager().GetListByKey(ckRepDesigns));
    ASSERT_NE(list, nullptr);
    QByteArray stored;
    // Read from the table directly, so that the cache is compared with what was stored and not
    // with itself.
    Engine->GetBlobBuffer(QStringLiteral("SELECT RepData FROM admn_rep WHERE RepId=11"), stored);
    EXPECT_EQ(list->ById(11)->GetData()->data(), stored);
    auto later = Module(1);
    ASSERT_TRUE(later->Rep()->SetRepId(11));
    EXPECT_NE(later->Rep()->GetFldByCode(1108), nullptr);
}

TEST_F(DocPrintTest, SecondJobWhilePrintingIsRefused)
{
    auto m = Module(1);
    ASSERT_GT(SaveDoc(*m), 0);
    // While this job runs, RepReadTextField() asks for a second one; the outer job still succeeds.
    EXPECT_TRUE(m->DocPrint(11, QString()));
    EXPECT_TRUE(m->Rep()->Reentered);
    EXPECT_FALSE(m->Rep()->ReentryResult);
    // The flag is cleared after the job, so the refusal lasts as long as the printing alone.
    EXPECT_FALSE(m->Rep()->IsPrinting());
}

} // namespace
