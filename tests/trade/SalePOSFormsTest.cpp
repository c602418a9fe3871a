// The keyboard point of sale, driven by keys as a cashier drives it: scanning, the keys that
// pay and save (once, on the key's release), cash received and change, printing after the
// save, the held-invoice slots, stored invoices opened in the window, Arabic typed in, and the
// pictures people look at.

#include <QBuffer>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QListView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "../controls/GridDriver.h"
#include "SaleWinFixture.h"
#include "TouchKeypad.h"
#include "support/PdfText.h"
#include "support/ReportFields.h"
#include "appcore/HelperUser.h"
#include "controls/AppMessage.h"
#include "controls/GfxControls.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "documents/MoneyLists.h"
#include "stores/StoreCacheLists.h"
#include "foundation/DbObject.h"
#include "documents/forms/BasicDataManager.h"
#include "documents/forms/DocForm.h"
#include "documents/forms/FrmTouchNumInput.h"
#include "documents/forms/UserPromptBoxes.h"
#include "documents/print/BaseDocRep.h"
#include "documents/print/BuiltLayouts.h"
#include "documents/print/RepItems.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "stores/forms/StoreDocGrid.h"
#include "trade/DocParkingList.h"
#include "trade/SaleDoc.h"
#include "trade/SalePurchDocRep.h"
#include "trade/forms/SaleTouchPOS2Forms.h"
#include "trade/forms/PriceCheckForms.h"
#include "appcore/StartUp.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "trade/SaleModule.h"
#include "trade/forms/SalePOSForms.h"
#include "trade/forms/SaleTouchPOSForms.h"

namespace {

using namespace tradetest;

// A printer that writes its job into a PDF file.
class TFilePrinter : public QPrinter
{
public:
    explicit TFilePrinter(const QString &File)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(File);
    }
};

class PosWinTest : public SaleWinTest
{
protected:
    QStringList ExtraFiles() const override { return PosWindowFiles(); }
    void SetUp() override
    {
        SaleWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(TillOfACashier());
        // Printing: the report fields, the layouts, and printers that write files.
        Fields.Use();
        RegisterCacheList<TCacheRepDesignList>(QStringLiteral("TCacheRepDesignList"));
        SavedSource = report::PrinterSource();
        report::PrinterSource().PrinterList = [] { return QStringList{QStringLiteral("Thermal")}; };
        report::PrinterSource().DefaultPrinter = [] { return QStringLiteral("Thermal"); };
        report::PrinterSource().MakePrinter = [this](const QString &Name) -> std::unique_ptr<QPrinter> {
            if (Name != QLatin1String("Thermal"))
                return nullptr;
            return std::make_unique<TFilePrinter>(Dir.filePath(QStringLiteral("job-%1.pdf").arg(++Made)));
        };
        PrintErrors.Install(TBaseDocRep::FOnPrintError, [this](const QString &Msg) { Shown << Msg; });
        RegisterSalePOSForms();
        RegisterSaleTouchPOSForms();
        RegisterSaleTouchPOS2Forms();
    }
    void TearDown() override
    {
        PrintErrors.Reset();
        report::PrinterSource() = SavedSource;
        Fields.Restore();
        SaleWinTest::TearDown();
    }

    // The window, shown and active, as the cashier has it.
    template <class T = TSale_FrmSalesPOS>
    T *OpenPos()
    {
        T *f = Open<T>();
        f->resize(1100, 640);
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        QCoreApplication::processEvents();
        return f;
    }
    // The program's language, its texts and the cached lists read again in it.
    void UseLanguage(TLangOption Lang)
    {
        // The cached lists are read again below; the windows open hold the old ones (the
        // program never drops them under an open window), so the windows go first.
        for (auto &f : Forms)
            delete f.data();
        Forms.clear();
        Helper->SetLang(Lang);
        WorkLang = Lang;
        Helper->LoadDbStrings();
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterStoreCacheLists();
        RegisterMoneyLists();
        RegisterCacheList<TCacheRepDesignList>(QStringLiteral("TCacheRepDesignList"));
    }
    // A company setting, as the document helper and the application helper see it.
    void Setting(const QString &Name, const QString &Value) { Set(Name, Value); }

    static TSaleDocDetails *Lines(TSale_FormBasePOS *F) { return F->GetPOSDoc()->Items(); }
    static int Col(TSale_FormBasePOS *F, int Id) { return F->GridManager()->FieldIndexToGridCol(Id); }
    // Scans a code into the empty row after the last line.
    static void Scan(TSale_FormBasePOS *F, const QString &Code)
    {
        const guitest::GridDriver d{F->GridItems};
        d.GoTo(Col(F, 2), Lines(F)->Count() + 1);
        d.Type(Code);
        d.Key(Qt::Key_Return);
    }
    // A key pressed and released where the focus is, the program's messages delivered.
    static void Press(QWidget *F, Qt::Key Key, int Repeats = 0)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : F;
        QTest::keyPress(target, Key);
        for (int i = 0; i < Repeats; ++i) {
            QKeyEvent up(QEvent::KeyRelease, Key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(target, &up);
            QKeyEvent down(QEvent::KeyPress, Key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(target, &down);
            QCoreApplication::sendPostedEvents(F, AppMessageEvent::eventType());
        }
        QTest::keyRelease(target, Key);
        QCoreApplication::sendPostedEvents(F, AppMessageEvent::eventType());
        QCoreApplication::processEvents();
    }
    // The print jobs that reached a printer: files with pages.
    int PrintedFiles() const
    {
        int n = 0;
        for (const QFileInfo &i : QDir(Dir.path()).entryInfoList(QDir::Files))
            n += i.size() > 0;
        return n;
    }
    qint64 LastDocId() { return Scalar(QStringLiteral("SELECT IFNULL(MAX(DocId), 0) FROM docs")).toLongLong(); }
    int Docs() { return Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=304")); }

    // A print layout of the sales documents and the type's printer.
    void UsePrinter(const QString &Printer)
    {
        report::TVReportBase rep;
        report::TVR_Page *page = rep.Page();
        page->GetHeader()->SetHeight(20);
        auto f = page->GetHeader()->AddField(report::vrftText);
        f->SetBounds({10, 2, 60, 6});
        f->SetFieldCode(1102);
        page->GetMainDetails()->GetDetails()->SetHeight(5);
        QBuffer b;
        b.open(QIODevice::ReadWrite);
        ASSERT_TRUE(report::ExportRep(&rep, b));
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_rep (RepId, RepCode, RepNameA, RepNameL, RepTypeId, RepData) "
                                      "VALUES (31, '31', 'إيصال', 'Slip', 3, %1)")
                           .arg(Engine->EscapeBlob(b.data()))),
                  0);
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_doc_printers (DocTypeId, BranchId, PrntUsed, PrntName, "
                                      "PrntCopies, IsRepeat, RepId) VALUES (304, 1, 1, '%1', 1, 0, 31)")
                           .arg(Printer)),
                  0);
        ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET RepId=31 WHERE DocTypeId=304")), 0);
        CacheManager().GetListByKey(ckRepDesigns)->Clear();
    }

    ScopedHook<std::function<void(const QString &)>> PrintErrors;
    report::TPrinterSource SavedSource;
    testreport::TEngineFields Fields;
    QTemporaryDir Dir;
    int Made = 0;
};

// A scanned code adds a line of quantity 1; F5 released books the amount due as one cash
// payment, saves, and shows a new empty invoice; F5 held down with the keyboard repeating
// saves once; F6 saves a card payment.
TEST_F(PosWinTest, ScanThenF5SavesOneCashPaymentAndStartsANewInvoice)
{
    Item(QStringLiteral("6281000001001"), 12.5);
    Item(QStringLiteral("6281000001002"), 30);
    auto *f = OpenPos();
    Scan(f, QStringLiteral("6281000001001"));
    ASSERT_EQ(Lines(f)->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Lines(f)->Items(0)->UnitQty(), M("1"));
    Scan(f, QStringLiteral("6281000001002"));
    ASSERT_EQ(Lines(f)->Count(), 2);
    EXPECT_EQ(f->EdtCustDue->text(), QStringLiteral("42.50"));
    EXPECT_EQ(f->LblCustomerDue->Caption(), QStringLiteral("42.50"));

    struct Case {
        const char *Name;
        Qt::Key Key;
        int Repeats;
        int PmId;
    } cases[] = {{"F5 released", Qt::Key_F5, 0, 1}, {"F5 held", Qt::Key_F5, 5, 1}, {"F6", Qt::Key_F6, 0, 4}};
    int saved = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        if (saved > 0)
            Scan(f, QStringLiteral("6281000001001"));
        ASSERT_GE(Lines(f)->Count(), 1);
        const Money due = f->GetDocSalesData()->GetDocNet();
        Press(f, c.Key, c.Repeats);
        ++saved;
        ASSERT_EQ(Docs(), saved) << Shown.join(QLatin1Char('|')).toStdString();
        const qint64 id = LastDocId();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', COUNT(*), MIN(PmId), SUM(ValueL) = %2) FROM "
                                        "docs_sales_payments WHERE DocId=%1")
                             .arg(QString::number(id), due.toString())),
                  QStringLiteral("1|%1|1").arg(c.PmId));
        EXPECT_EQ(f->GetPOSDoc()->DocId(), 0) << "a new invoice";
        EXPECT_EQ(Lines(f)->Count(), 0);
        EXPECT_EQ(f->LblCustomerDue->Caption(), QStringLiteral("0.00"));
        EXPECT_EQ(f->GridItems->CellText(Col(f, 2), 1), QString()) << "the first row is empty";
    }
}

// The grid repaints only the rows a scan touches and leaves its frame alone when the focus
// moves between it and its cell editor: what the screen shows after each scan (a new line,
// the same code again, a line past the last row shown that scrolls the grid) and after a line
// in the middle changed is what a full repaint of the window shows, in both languages.
TEST_F(PosWinTest, TheScreenAfterEachScanIsWhatAFullRepaintShows)
{
    Item(QStringLiteral("6281000001021"), 12.5);
    Item(QStringLiteral("6281000001022"), 30);
    Item(QStringLiteral("6281000001023"), 7.25);
    const int more = 24;
    for (int i = 0; i < more; ++i)
        Item(QStringLiteral("62810000021%1").arg(i, 2, 10, QLatin1Char('0')), 1 + i);
    auto same = [](QWidget *F) {
        QCoreApplication::processEvents();
        const QImage screen =
            QGuiApplication::primaryScreen()->grabWindow(F->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage full = F->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return screen.size() == full.size() && screen == full;
    };
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(lang == loArabic ? "Arabic" : "English");
        UseLanguage(lang);
        auto *f = OpenPos();
        for (const char *code : {"6281000001021", "6281000001022", "6281000001021", "6281000001023"}) {
            Scan(f, QString::fromLatin1(code));
            EXPECT_TRUE(same(f)) << "after scanning " << code;
        }
        ASSERT_GE(Lines(f)->Count(), 3);
        const guitest::GridDriver d{f->GridItems};
        d.GoTo(Col(f, 2), 2);
        EXPECT_TRUE(same(f)) << "another row current";
        Lines(f)->Items(1)->SetUnitQty(M("4"));
        EXPECT_TRUE(same(f)) << "a line in the middle changed";
        const int top = f->GridItems->TopRow();
        for (int i = 0; i < more && f->GridItems->TopRow() < top + 3; ++i) {
            Scan(f, QStringLiteral("62810000021%1").arg(i, 2, 10, QLatin1Char('0')));
            EXPECT_TRUE(same(f)) << "after line " << Lines(f)->Count();
        }
        EXPECT_EQ(f->GridItems->TopRow(), top + 3) << "the grid scrolled at each of the last scans";
        // The screen as the scrolls left it, beside the other screenshots.
        const QString shots = testenv::buildDir() + QStringLiteral("/screenshots");
        QDir().mkpath(shots);
        const QString name = lang == loArabic ? QStringLiteral("ar") : QStringLiteral("en");
        QGuiApplication::primaryScreen()->grabWindow(f->winId()).toImage().save(
            shots + QStringLiteral("/pos-keyboard-scrolled-%1.png").arg(name));
        f->close();
    }
}

// F4 books the due as cash and goes to the cash received; the change follows what is typed
// and is saved with the sale.
TEST_F(PosWinTest, CashReceivedAndChange)
{
    Item(QStringLiteral("6281000001003"), 87.5);
    auto *f = OpenPos();
    Scan(f, QStringLiteral("6281000001003"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    Press(f, Qt::Key_F4);
    EXPECT_EQ(f->EdtPaidCash->text(), QStringLiteral("87.50"));
    ASSERT_EQ(QApplication::focusWidget(), f->EdtRecived);
    const struct {
        const char *Typed, *Change;
    } cases[] = {{"50", "0.00"}, {"100", "12.50"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        f->EdtRecived->selectAll();
        guitest::typeText(f->EdtRecived, QString::fromLatin1(c.Typed));
        EXPECT_EQ(f->EdtReturned->text(), QString::fromLatin1(c.Change));
    }
    Press(f, Qt::Key_F5);
    ASSERT_EQ(Docs(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', CashRecived + 0, CashReturned + 0) FROM docs_sales "
                                    "WHERE DocId=%1")
                         .arg(LastDocId())),
              QStringLiteral("100.0000|12.5000"));
}

// Cash typed as handed over below the amount due is not booked as paid: F5, and a save after
// F4, say how much is still due and keep the sale on the screen with nothing saved; the cash
// handed over in full then saves it with its change.
TEST_F(PosWinTest, ShortCashIsRefusedWithTheAmountStillDue)
{
    Item(QStringLiteral("6281000001031"), 57.5);
    auto *f = OpenPos();
    Scan(f, QStringLiteral("6281000001031"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    const auto ctrlS = [](QWidget *F) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : F;
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(F, AppMessageEvent::eventType());
        QCoreApplication::processEvents();
    };
    struct Case {
        const char *Name;
        bool F4First;
        bool CtrlS;
    } cases[] = {{"F5", false, false}, {"F4 then F5", true, false}, {"F4 then the save", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Shown.clear();
        if (c.F4First)
            Press(f, Qt::Key_F4);
        f->EdtRecived->selectAll();
        guitest::typeText(f->EdtRecived, QStringLiteral("50"));
        if (c.CtrlS)
            ctrlS(f);
        else
            Press(f, Qt::Key_F5);
        EXPECT_EQ(Docs(), 0) << "saved with cash short";
        ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(Shown[0].contains(QLatin1String("7.50"))) << Shown[0].toStdString();
        EXPECT_NE(Shown[0], QStringLiteral("PosCashShort")) << "the key shown raw";
        EXPECT_EQ(Lines(f)->Count(), 1) << "the sale stays on the screen";
        EXPECT_EQ(f->EdtCustDue->text(), QStringLiteral("57.50"));
        EXPECT_EQ(QApplication::focusWidget(), f->EdtRecived);
    }
    f->EdtRecived->selectAll();
    guitest::typeText(f->EdtRecived, QStringLiteral("60"));
    Shown.clear();
    Press(f, Qt::Key_F5);
    ASSERT_EQ(Docs(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', CashRecived + 0, CashReturned + 0, Paied + 0) FROM docs_sales "
                                    "WHERE DocId=%1")
                         .arg(LastDocId())),
              QStringLiteral("60.0000|2.5000|57.5000"));

    // The refusal in Arabic.
    UseLanguage(loArabic);
    auto *ar = OpenPos();
    Scan(ar, QStringLiteral("6281000001031"));
    ASSERT_EQ(Lines(ar)->Count(), 1);
    ar->EdtRecived->selectAll();
    guitest::typeText(ar->EdtRecived, QStringLiteral("50"));
    Shown.clear();
    Press(ar, Qt::Key_F5);
    EXPECT_EQ(Docs(), 1);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("المتبقي")) && Shown[0].contains(QLatin1String("7.50")))
        << Shown[0].toStdString();
}

// "PosPrintOnSave": 0 prints nothing, 1 prints once and marks the sale printed, 2 asks and a
// No still starts a new invoice; a printer that fails after the COMMIT leaves the sale saved
// and unmarked.
TEST_F(PosWinTest, PrintingAfterTheSave)
{
    struct Case {
        const char *Name;
        const char *Option;
        const char *Printer;
        TMsgBoxButton Answer;
        int Jobs;
        const char *Printed;
    } cases[] = {{"never", "0", "Thermal", msbYes, 0, "0"},
                 {"always", "1", "Thermal", msbYes, 1, "1"},
                 {"asked, no", "2", "Thermal", msbNo, 0, "0"},
                 {"asked, yes", "2", "Thermal", msbYes, 1, "1"},
                 {"printer gone", "1", "Gone", msbYes, 0, "0"}};
    Item(QStringLiteral("6281000001004"), 5);
    QString printer;
    TSale_FrmSalesPOS *f = nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        if (printer != QLatin1String(c.Printer)) {
            if (!printer.isEmpty()) {
                ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_doc_printers")), 0);
                ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_rep")), 0);
            }
            printer = QString::fromLatin1(c.Printer);
            UsePrinter(printer);
            f = OpenPos();
        }
        Setting(QStringLiteral("PosPrintOnSave"), QString::fromLatin1(c.Option));
        Answer = c.Answer;
        Shown.clear();
        const int filesBefore = PrintedFiles();
        Scan(f, QStringLiteral("6281000001004"));
        ASSERT_EQ(Lines(f)->Count(), 1);
        Press(f, Qt::Key_F5);
        const qint64 id = LastDocId();
        ASSERT_GT(id, 0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Printed FROM docs WHERE DocId=%1").arg(id)),
                  QString::fromLatin1(c.Printed));
        EXPECT_EQ(PrintedFiles() - filesBefore, c.Jobs) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->GetPOSDoc()->DocId(), 0) << "a new invoice after every save";
        EXPECT_EQ(Lines(f)->Count(), 0);
        EXPECT_EQ(Shown.size() > 0, QByteArray(c.Option) == "2" || printer == QLatin1String("Gone"))
            << Shown.join(QLatin1Char('|')).toStdString();
    }
}

// The roll lists how the sale was paid: a card sale its card payment and no cash received or
// change; a cash sale without an amount typed its cash payment alone; cash handed over its
// cash payment, the amount received and the change. In both languages.
TEST_F(PosWinTest, TheRollNamesEachPaymentAndTheCashHandedOver)
{
    // The type has no layout of its own: it prints the one the program builds.
    RegisterSalePurchLayouts();
    Item(QStringLiteral("6281000001041"), 57.5);
    Setting(QStringLiteral("PosPrintOnSave"), QStringLiteral("1"));
    // The amount printed at the end of the line that holds a label (at its start in Arabic).
    const auto amountOf = [](const QString &Text, const QString &Label) {
        static const QRegularExpression number(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
        static const QRegularExpression blanks(QStringLiteral("\\s"));
        const QString label = QString(Label + QLatin1Char(':')).remove(blanks);
        for (const QString &line : Text.split(QLatin1Char('\n'))) {
            if (!QString(line).remove(blanks).contains(label))
                continue;
            for (const QString &w : line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (number.match(w).hasMatch())
                    return w;
        }
        return QStringLiteral("<none>");
    };
    struct Sale {
        const char *Name;
        Qt::Key Key;
        const char *HandedOver;
        QStringList Ar, En; // label and amount, in pairs
    };
    const Sale sales[] = {
        {"card", Qt::Key_F6, nullptr, {"بطاقة", "57.50"}, {"Card", "57.50"}},
        {"cash, nothing typed", Qt::Key_F5, nullptr, {"نقدي", "57.50"}, {"Cash", "57.50"}},
        {"cash handed over",
         Qt::Key_F5,
         "60",
         {"نقدي", "57.50", "المبلغ المستلم", "60.00", "الباقي", "2.50"},
         {"Cash", "57.50", "Amount received", "60.00", "Change", "2.50"}},
    };
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(lang == loArabic ? "Arabic" : "English");
        UseLanguage(lang);
        auto *f = OpenPos();
        for (const Sale &sale : sales) {
            SCOPED_TRACE(sale.Name);
            Scan(f, QStringLiteral("6281000001041"));
            ASSERT_EQ(Lines(f)->Count(), 1);
            if (sale.HandedOver) {
                f->EdtRecived->selectAll();
                guitest::typeText(f->EdtRecived, QString::fromLatin1(sale.HandedOver));
            }
            const int before = PrintedFiles();
            Press(f, sale.Key);
            ASSERT_EQ(PrintedFiles(), before + 1) << "printed once " << Shown.join(QLatin1Char('|')).toStdString();
            QString job;
            for (int i = Made; i > 0 && job.isEmpty(); --i)
                if (QFileInfo(Dir.filePath(QStringLiteral("job-%1.pdf").arg(i))).size() > 0)
                    job = Dir.filePath(QStringLiteral("job-%1.pdf").arg(i));
            // As read: Arabic letters in their plain forms, without direction marks.
            QString roll = testpdf::FileText(job, true).normalized(QString::NormalizationForm_KC);
            roll.remove(QRegularExpression(QStringLiteral("[\u200e\u200f\u202a-\u202e]")));
            ASSERT_FALSE(roll.isEmpty());
            // The roll beside the other pictures, to be looked at.
            const QString shots = testenv::buildDir() + QStringLiteral("/screenshots");
            QDir().mkpath(shots);
            const QString shot = shots + QStringLiteral("/pos-roll-%1-%2.pdf")
                                             .arg(QString::fromLatin1(sale.Name).replace(QLatin1Char(' '), QLatin1Char('-'))
                                                      .remove(QLatin1Char(',')),
                                                  lang == loArabic ? QStringLiteral("ar") : QStringLiteral("en"));
            QFile::remove(shot);
            QFile::copy(job, shot);
            const QStringList &want = lang == loArabic ? sale.Ar : sale.En;
            for (qsizetype i = 0; i + 1 < want.size(); i += 2)
                EXPECT_EQ(amountOf(roll, want[i]), want[i + 1]) << want[i].toStdString() << " in\n" << roll.toStdString();
            const QString received = lang == loArabic ? QStringLiteral("المبلغ المستلم") : QStringLiteral("Amount received");
            const QString change = lang == loArabic ? QStringLiteral("الباقي") : QStringLiteral("Change");
            if (!sale.HandedOver) {
                EXPECT_EQ(amountOf(roll, received), QStringLiteral("<none>")) << roll.toStdString();
                EXPECT_EQ(amountOf(roll, change), QStringLiteral("<none>")) << roll.toStdString();
            }
            Press(f, Qt::Key_Down); // the change of the sale saved goes from the screen
        }
        f->close();
    }
}

// The Arabic roll's payment lines (cash, the amount received, the change) each stand as high
// as the face their text prints in and as a total's line above them, every amount beside its
// label, and the amount in words under the last of them: the tall Arabic letters of one line
// no longer touch the next.
TEST_F(PosWinTest, TheArabicRollsPaymentLinesStandApartByTheirFacesHeight)
{
    using namespace report;
    RegisterSalePurchLayouts();
    Item(QStringLiteral("6281000001041"), 57.5);
    UseLanguage(loArabic);
    auto *f = OpenPos();
    Scan(f, QStringLiteral("6281000001041"));
    f->EdtRecived->selectAll();
    guitest::typeText(f->EdtRecived, QStringLiteral("60"));
    Press(f, Qt::Key_F5);
    const qint64 id = LastDocId();
    ASSERT_EQ(Docs(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    f->close();
    // The saved sale printed with the roll's layout.
    TTestSaleModule *m = Module(TypeSalePOS);
    ASSERT_TRUE(m->Doc()->Load(id));
    TBaseDocRep *rep = m->Report();
    ASSERT_TRUE(rep && rep->SetRepId(kBuiltLayoutRepId));
    rep->PrintPrepare();
    TVR_Section *foot = rep->Report()->Page()->GetMainDetails()->GetFooter();
    // A text printed as it stands (not a value the document gives, as the totals' are).
    const auto fieldOf = [foot](const QString &Text) -> TVR_FText * {
        for (int i = 0; i < foot->GetCount(); ++i)
            if (auto *t = dynamic_cast<TVR_FText *>(foot->GetFields(i).get());
                t && t->GetFieldCode() == 0 && t->GetFormatedText() == Text)
                return t;
        return nullptr;
    };
    const struct {
        const char *Label, *Amount;
    } lines[] = {{"نقدي:", "57.50"}, {"المبلغ المستلم:", "60.00"}, {"الباقي:", "2.50"}};
    // The totals' lines above them, a line each as high as its box.
    const TVR_FText *total = fieldOf(QStringLiteral("الإجمالي شامل الضريبة:"));
    ASSERT_NE(total, nullptr);
    double below = 0;
    for (const auto &l : lines) {
        const QString label = QString::fromUtf8(l.Label);
        SCOPED_TRACE(l.Label);
        TVR_FText *t = fieldOf(label);
        TVR_FText *a = fieldOf(QLatin1String(l.Amount));
        ASSERT_TRUE(t && a) << "a field of its own for the label and for the amount";
        EXPECT_NEAR(a->GetTop(), t->GetTop(), 1e-6) << "the amount beside its label";
        EXPECT_GE(t->GetTop(), below - 1e-6) << "over the line before";
        const TVR_Font font = t->GetFont();
        const double face = TextLineMm(label, font.Name, font.Size, font.Style & 1);
        EXPECT_GE(t->GetHeight(), face - 1e-6) << "as high as the face it prints in";
        EXPECT_GE(t->GetHeight(), total->GetHeight() - 1e-6) << "as high as a total's line";
        below = t->GetTop() + t->GetHeight();
    }
    EXPECT_EQ(fieldOf(QStringLiteral("نقدي:\r\nالمبلغ المستلم:\r\nالباقي:")), nullptr);
    for (int i = 0; i < foot->GetCount(); ++i) {
        if (TVR_Field *w = foot->GetFields(i).get(); w->GetFieldCode() == 1135) {
            EXPECT_GE(w->GetTop(), below - 1e-6) << "the amount in words under the payment lines";
        }
    }
}

// Three holds fill slots 1 to 3 (red); taking back slot 2 turns it grey and brings its lines;
// the next hold takes slot 2 with key 4; with six held a seventh hold does nothing.
TEST_F(PosWinTest, HeldInvoiceSlots)
{
    Item(QStringLiteral("6281000001005"), 1);
    Item(QStringLiteral("6281000001006"), 2);
    auto *f = OpenPos();
    auto slotState = [&] {
        QString s;
        for (QToolButton *b : f->btnRetrive)
            s += QStringLiteral("%1:%2 ").arg(TSale_FormPOS::SlotKey(b)).arg(TSale_FormPOS::SlotColor(b), 0, 16);
        return s.trimmed();
    };
    EXPECT_EQ(slotState(), QStringLiteral("0:626262 0:626262 0:626262 0:626262 0:626262 0:626262"));
    f->btnSuspend->click();
    EXPECT_EQ(slotState().left(8), QStringLiteral("0:626262")) << "an empty invoice is not held";
    for (const char *code : {"6281000001005", "6281000001006", "6281000001005"}) {
        Scan(f, QString::fromLatin1(code));
        f->btnSuspend->click();
        EXPECT_EQ(Lines(f)->Count(), 0);
    }
    EXPECT_EQ(slotState(), QStringLiteral("1:d5 2:d5 3:d5 0:626262 0:626262 0:626262"));
    EXPECT_EQ(f->GridItems->CurrentRow(), 1);

    f->btnRetrive[1]->click();
    ASSERT_EQ(Lines(f)->Count(), 1);
    EXPECT_EQ(f->EdtCustDue->text(), QStringLiteral("2.00"));
    EXPECT_EQ(slotState(), QStringLiteral("1:d5 0:626262 3:d5 0:626262 0:626262 0:626262"));
    f->btnRetrive[0]->click();
    EXPECT_EQ(Lines(f)->Count(), 1) << "nothing is taken back into an invoice with lines";
    EXPECT_EQ(TSale_FormPOS::SlotKey(f->btnRetrive[0]), 1u);

    f->btnSuspend->click();
    EXPECT_EQ(slotState(), QStringLiteral("1:d5 4:d5 3:d5 0:626262 0:626262 0:626262"));
    for (int i = 0; i < 4; ++i) {
        Scan(f, QStringLiteral("6281000001005"));
        f->btnSuspend->click();
    }
    EXPECT_EQ(slotState(), QStringLiteral("1:d5 4:d5 3:d5 5:d5 6:d5 7:d5"));
    EXPECT_EQ(Lines(f)->Count(), 1) << "the seventh hold keeps its invoice";
    EXPECT_EQ(f->SaleModule()->DocParkingList()->Count(), 6);
}

// Enter on an empty code cell sends the cashier to the discount and applies nothing there;
// an unknown customer code stops the lines until a known code is given.
TEST_F(PosWinTest, LeavingTheLinesAndTheCustomerCode)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET ShowOptions=ShowOptions | 2 | 8, OtherOptions=OtherOptions | 64, "
                                  "MoneyOptions=MoneyOptions | 1 | 2 WHERE DocTypeId=304")),
              0);
    Item(QStringLiteral("6281000001007"), 40);
    Party(QStringLiteral("700"), 1, 1);
    auto *f = OpenPos();
    ASSERT_TRUE(f->EdtDiscount->isVisible());
    Scan(f, QStringLiteral("6281000001007"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    f->EdtDiscount->SetValue(5);
    const guitest::GridDriver d{f->GridItems};
    d.GoTo(Col(f, 2), 2);
    d.Type(QStringLiteral("x"));
    d.Key(Qt::Key_Backspace);
    // The Enter goes down in the cell; its release comes to the field that has the focus then.
    QTest::keyPress(d.Target(), Qt::Key_Return);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->EdtDiscount);
    EXPECT_EQ(f->GetDocSalesData()->ItemsDiscount(), Money()) << "the Enter of the grid applies no discount";
    QTest::keyClick(f->EdtDiscount, Qt::Key_Return);
    EXPECT_EQ(f->GetDocSalesData()->ItemsDiscount(), M("5"));
    EXPECT_EQ(QApplication::focusWidget(), f->EdtPaid);

    f->EdtOwnerCode->setFocus();
    f->EdtOwnerCode->setText(QStringLiteral("999"));
    QTest::keyClick(f->EdtOwnerCode, Qt::Key_Return);
    EXPECT_FALSE(f->GridItems->isEnabled());
    f->EdtOwnerCode->setText(QStringLiteral("700"));
    QTest::keyClick(f->EdtOwnerCode, Qt::Key_Return);
    EXPECT_TRUE(f->GridItems->isEnabled());
    EXPECT_EQ(f->GetDocSalesData()->GetCustCode(), QStringLiteral("700"));
}

// A stored point-of-sale invoice opens from anywhere in this window, with its lines.
TEST_F(PosWinTest, AStoredInvoiceOpensInTheKeyboardWindow)
{
    Item(QStringLiteral("6281000001008"), 3);
    Item(QStringLiteral("6281000001009"), 4);
    auto *f = OpenPos();
    Scan(f, QStringLiteral("6281000001008"));
    Scan(f, QStringLiteral("6281000001009"));
    Press(f, Qt::Key_F5);
    const qint64 id = LastDocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    auto *opened = qobject_cast<TSale_FrmSalesPOS *>(OpenStored(QStringLiteral("TSale_FrmSalesPOS"), id));
    ASSERT_NE(opened, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(opened->GetPOSDoc()->DocId(), id);
    EXPECT_EQ(Lines(opened)->Count(), 2);
    EXPECT_EQ(opened->EdtCustDue->text(), QStringLiteral("7.00"));
}

// Under the zakat rule a stored point-of-sale invoice shows no delete button, and F5 refuses
// with the rule's message and leaves its payment as it was.
TEST_F(PosWinTest, TheZakatRuleKeepsAStoredInvoice)
{
    Item(QStringLiteral("6281000001011"), 8);
    auto *f = OpenPos();
    Scan(f, QStringLiteral("6281000001011"));
    Press(f, Qt::Key_F5);
    const qint64 id = LastDocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    Set(QStringLiteral("UseZakatSpec1"), QStringLiteral("1"));
    Shown.clear();
    auto *opened = qobject_cast<TSale_FrmSalesPOS *>(OpenStored(QStringLiteral("TSale_FrmSalesPOS"), id));
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->IsButtonVisible(opened->BtnDelete));
    opened->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opened));
    Press(opened, Qt::Key_F6);
    // Why, in the authority's terms, and what to do instead.
    EXPECT_EQ(Shown, QStringList(QStringLiteral("A saved sales invoice or return is not changed or deleted: under the "
                                                "e-invoicing rules of the Zakat, Tax and Customs Authority (ZATCA) a "
                                                "tax document stays as it was issued. For a difference, save a new "
                                                "sales return, or a credit or debit note under Sales > Other "
                                                "Operations.")));
    EXPECT_EQ(opened->GetDocSalesData()->PaidNet(), Money()) << "no card payment booked";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(PmId) FROM docs_sales_payments WHERE DocId=%1").arg(id)),
              QStringLiteral("1"));
}

// With the server gone F5 keeps the sale on the screen (nothing is lost); once the server is
// back F5 saves it and starts a new invoice.
TEST_F(PosWinTest, AStoppedServerKeepsTheSale)
{
    Item(QStringLiteral("6281000001010"), 9);
    auto *f = OpenPos();
    Scan(f, QStringLiteral("6281000001010"));
    ASSERT_EQ(Lines(f)->Count(), 1);
    const int port = Engine->Port();
    Engine->DisConnect();
    Engine->SetPort(1);
    Press(f, Qt::Key_F5);
    EXPECT_EQ(f->GetPOSDoc()->DocId(), 0);
    EXPECT_EQ(Lines(f)->Count(), 1) << "nothing is lost";
    EXPECT_FALSE(Engine->InTransaction());

    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    Press(f, Qt::Key_F5);
    EXPECT_EQ(Docs(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Lines(f)->Count(), 0);
}

// Arabic typed into the text fields reaches the sale; the window with three lines in English
// and in Arabic, as people see it.
TEST_F(PosWinTest, ArabicTypedInAndThreeLinesInBothLanguages)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET ShowOptions=ShowOptions | 2 | 8 | 16 | 128, "
                                  "MoneyOptions=MoneyOptions | 1 | 2 WHERE DocTypeId=304")),
              0);
    const char *codes[] = {"6281000000011", "6281000000028", "6281000000035"};
    const char *namesA[] = {"حليب طازج ١ لتر", "خبز أسمر", "عصير برتقال"};
    const char *namesL[] = {"Fresh milk 1 l", "Brown bread", "Orange juice"};
    const double prices[] = {6.5, 3.25, 4.75};
    for (int i = 0; i < 3; ++i) {
        const quint32 id = Item(QString::fromLatin1(codes[i]), prices[i], 15);
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA='%1', ItemNameL='%2' WHERE ItemId=%3")
                           .arg(QString::fromUtf8(namesA[i]), QString::fromLatin1(namesL[i]), QString::number(id))),
                  1);
    }
    struct Case {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "pos-keyboard-en"}, {loArabic, "pos-keyboard-ar"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        UseLanguage(c.Lang);
        auto *f = OpenPos();
        for (const char *code : codes)
            Scan(f, QString::fromLatin1(code));
        ASSERT_EQ(Lines(f)->Count(), 3);
        f->EdtNotes->setFocus();
        guitest::typeText(f->EdtNotes, QStringLiteral("بيع نقدي"));
        f->EdtDocPaperNo->setFocus();
        guitest::typeText(f->EdtDocPaperNo, QStringLiteral("ق١٢"));
        f->EdtOwnerName->setFocus();
        f->EdtOwnerName->lineEdit()->selectAll();
        guitest::typeText(f->EdtOwnerName, QStringLiteral("محمد"));
        EXPECT_EQ(f->EdtOwnerName->currentText(), QStringLiteral("محمد"));
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->btnF5->text(), c.Lang == loArabic ? QStringLiteral("حفظ نقدي F5") : QStringLiteral("Save Cash F5"));
        f->GridItems->setFocus();
        QCoreApplication::processEvents();
        const QString shot = guitest::saveScreenshot(f, QString::fromLatin1(c.File));
        EXPECT_TRUE(QFileInfo(shot).size() > 0);
        Press(f, Qt::Key_F5);
        const qint64 id = LastDocId();
        ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', DocNotes, DocPaperNo, CustName) FROM docs JOIN "
                                        "docs_sales USING (DocId) WHERE DocId=%1")
                             .arg(id)),
                  QStringLiteral("بيع نقدي|ق١٢|محمد"));
    }
}

// ---------------------------------------------------------------- the touch window

class TouchPosTest : public PosWinTest
{
protected:
    // A category of items (code, price); the category's id.
    quint32 Category(const QString &Code, std::initializer_list<std::pair<const char *, double>> Items)
    {
        EXPECT_EQ(Exec(QStringLiteral("INSERT INTO stor_cats (ItemCatCode, ItemCatNameA, ItemCatNameL) VALUES "
                                      "('%1', 'فئة %1', 'Category %1')")
                           .arg(Code)),
                  1);
        const quint32 cat = Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toUInt();
        for (const auto &[code, price] : Items) {
            const quint32 id = Item(QString::fromLatin1(code), price);
            EXPECT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ItemCatId=%1 WHERE ItemId=%2")
                               .arg(QString::number(cat), QString::number(id))),
                      1);
        }
        // The list of categories is kept for the program: read it again.
        ItemCatsList()->Load();
        return cat;
    }
    TSale_FrmSalesPOSTouch *OpenTouch() { return OpenPos<TSale_FrmSalesPOSTouch>(); }
    // Touches the category's row.
    static void ChooseCategory(TSale_FrmPOSTouch1 *F, quint32 Cat)
    {
        for (int r = 0; r < F->CatsModel->rowCount(); ++r)
            if (F->CatsModel->index(r, 0).data(Qt::UserRole + 1).toUInt() == Cat)
                return ClickRow(F->LstCats, r);
        ADD_FAILURE() << "no row of category " << Cat;
    }
    static void ClickRow(QListView *L, int Row, bool Double = false)
    {
        const QRect r = L->visualRect(L->model()->index(Row, 0));
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, r.center());
        if (Double)
            QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, r.center());
    }
    static QString LineQtys(TSale_FormBasePOS *F)
    {
        QStringList l;
        for (int i = 0; i < Lines(F)->Count(); ++i)
            l << QString::number(Lines(F)->Items(i)->UnitQty().toDouble());
        return l.join(QLatin1Char(' '));
    }
    // Keys of the on-screen keypad, typed into the focused field.
    static void Keypad(TSale_FrmPOSTouchKeys *F, const QString &Keys)
    {
        for (QChar c : Keys) {
            const QString name = touchtest::keypadKeyName(c);
            auto *b = F->findChild<QToolButton *>(name);
            ASSERT_NE(b, nullptr) << name.toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
        }
    }
};

// The quantity to add: "+" four times then add gives one line of 5; a double click adds a
// line of 1; "-" stops at 1; a category touched twice is not read again.
TEST_F(TouchPosTest, CategoriesItemsAndTheQuantityToAdd)
{
    const quint32 cat = Category(QStringLiteral("C1"), {{"T100", 17.5}, {"T101", 3}});
    auto *f = OpenTouch();
    ChooseCategory(f, cat);
    ASSERT_EQ(f->CatItemsModel->rowCount(), 2);
    QString code, name, price;
    TTouchRowDelegate::SplitItemText(f->CatItemsModel->index(0, 0).data().toString(), code, name, price);
    EXPECT_EQ(code, QStringLiteral("T100"));
    EXPECT_EQ(name, QStringLiteral("Item T100"));
    EXPECT_EQ(price.toDouble(), 17.5);

    ClickRow(f->LstCatItems, 0);
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(f->LblQtyPlus, Qt::LeftButton);
    EXPECT_EQ(f->LblQtyToAdd->text(), QStringLiteral("5"));
    QTest::mouseClick(f->LblAddItem, Qt::LeftButton);
    EXPECT_EQ(LineQtys(f), QStringLiteral("5"));
    EXPECT_EQ(f->EdtCustDue->text(), QStringLiteral("87.50"));

    ClickRow(f->LstCatItems, 0, true);
    EXPECT_EQ(LineQtys(f), QStringLiteral("5 1")) << "the same item again makes a line of its own";
    EXPECT_EQ(f->QtyToAdd(), 1);
    QTest::mouseClick(f->LblQtyMinus, Qt::LeftButton);
    EXPECT_EQ(f->QtyToAdd(), 1) << "never below 1";

    // The same category again keeps its list as it is.
    Item(QStringLiteral("T102"), 1);
    Exec(QStringLiteral("UPDATE stor_items SET ItemCatId=%1").arg(cat));
    ChooseCategory(f, cat);
    EXPECT_EQ(f->CatItemsModel->rowCount(), 2);

    // The keypad and the keys take no focus.
    for (QToolButton *b : f->findChildren<QToolButton *>()) {
        const QString n = b->objectName();
        EXPECT_TRUE(!(n.startsWith(QLatin1String("BtnNumeric")) || n.startsWith(QLatin1String("Lbl"))) ||
                    b->focusPolicy() == Qt::NoFocus)
            << n.toStdString();
    }

    // Deleting the current line.
    f->GridItems->SetRow(2);
    QTest::mouseClick(f->BtnDelRow, Qt::LeftButton);
    EXPECT_EQ(LineQtys(f), QStringLiteral("5"));
}

// Cash and card typed on the keypad set the two payments; Save keeps them as typed.
TEST_F(TouchPosTest, CashAndCardSplitTheDue)
{
    const quint32 cat = Category(QStringLiteral("C2"), {{"T200", 17.5}});
    auto *f = OpenTouch();
    ChooseCategory(f, cat);
    ClickRow(f->LstCatItems, 0);
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(f->LblQtyPlus, Qt::LeftButton);
    QTest::mouseClick(f->LblAddItem, Qt::LeftButton);
    ASSERT_EQ(f->EdtCustDue->text(), QStringLiteral("87.50"));

    f->EdtPaidCash->setFocus();
    f->EdtPaidCash->selectAll();
    Keypad(f, QStringLiteral("50"));
    f->EdtPaidNet->setFocus();
    f->EdtPaidNet->selectAll();
    Keypad(f, QStringLiteral("37.50"));
    QTest::mouseClick(f->ImgSave, Qt::LeftButton);
    ASSERT_EQ(Docs(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(PmId, ':', ValueL) ORDER BY PmId SEPARATOR ' ') FROM "
                                    "docs_sales_payments WHERE DocId=%1 AND ValueL<>0")
                         .arg(LastDocId())),
              QStringLiteral("1:50.0000 4:37.5000"));
}

// Worked with a finger alone: a touch on the card field and the keypad type 24.17 there (a
// digit typed and taken back, a wrong start cleared), the check key takes it and moves on to
// the cash received, where 100 is typed; the sale is saved with the card, the cash rest and
// the change of the 100 handed over.
TEST_F(TouchPosTest, TheKeypadTypesAtTheCursorAndTheCheckKeyTakesTheValue)
{
    const quint32 cat = Category(QStringLiteral("C6"), {{"T600", 87.5}});
    auto *f = OpenTouch();
    ChooseCategory(f, cat);
    ClickRow(f->LstCatItems, 0);
    QTest::mouseClick(f->LblAddItem, Qt::LeftButton);
    ASSERT_EQ(f->EdtCustDue->text(), QStringLiteral("87.50"));

    QTest::mouseClick(f->EdtPaidNet, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), f->EdtPaidNet);
    Keypad(f, QStringLiteral("9C"));
    Keypad(f, QStringLiteral("24.1"));
    EXPECT_EQ(f->EdtPaidNet->text(), QStringLiteral("24.1"));
    Keypad(f, QStringLiteral("8<7"));
    EXPECT_EQ(f->EdtPaidNet->text(), QStringLiteral("24.17"));
    Keypad(f, QStringLiteral("="));
    EXPECT_EQ(f->EdtPaidNet->text(), QStringLiteral("24.17"));
    EXPECT_EQ(f->EdtPaidCash->text(), QStringLiteral("63.33"));
    ASSERT_EQ(QApplication::focusWidget(), f->EdtRecived) << "the check key goes on to the cash received";
    Keypad(f, QStringLiteral("100"));
    EXPECT_EQ(f->EdtRecived->text(), QStringLiteral("100"));
    EXPECT_EQ(f->EdtReturned->text(), QStringLiteral("36.67"));

    QTest::mouseClick(f->ImgSave, Qt::LeftButton);
    ASSERT_EQ(Docs(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const qint64 id = LastDocId();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(PmId, ':', ValueL) ORDER BY PmId SEPARATOR ' ') FROM "
                                    "docs_sales_payments WHERE DocId=%1 AND ValueL<>0")
                         .arg(id)),
              QStringLiteral("1:63.3300 4:24.1700"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', CashRecived + 0, CashReturned + 0) FROM docs_sales "
                                    "WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("100.0000|36.6700"));
}

// A point alone typed on the keypad into a line's quantity or price cell and taken with the
// check key is no number: the line keeps its quantity and its price.
TEST_F(TouchPosTest, APointAloneOnTheKeypadLeavesTheLine)
{
    const quint32 cat = Category(QStringLiteral("C7"), {{"T700", 12.5}});
    auto *f = OpenTouch();
    ChooseCategory(f, cat);
    ClickRow(f->LstCatItems, 0);
    QTest::mouseClick(f->LblAddItem, Qt::LeftButton);
    ASSERT_EQ(Lines(f)->Count(), 1);
    TSaleDetItem *l = Lines(f)->Items(0);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    const struct
    {
        int Field;
        const char *Keys, *Qty, *Price, *Due;
    } steps[] = {{4, "3=", "3", "12.5", "37.50"}, {4, ".=", "3", "12.5", "37.50"}, {4, "C.=", "3", "12.5", "37.50"},
                 {6, "9=", "3", "9", "27.00"},    {6, ".=", "3", "9", "27.00"},    {6, "C.=", "3", "9", "27.00"}};
    for (const auto &s : steps) {
        SCOPED_TRACE(std::string(s.Keys) + " in field " + std::to_string(s.Field));
        guitest::GridDriver{f->GridItems}.GoTo(Col(f, s.Field), 1);
        // A finger's touches come one after the other, each taken before the next.
        for (QChar c : QLatin1String(s.Keys)) {
            Keypad(f, QString(c));
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(QString::number(l->UnitQty().toDouble()), QLatin1String(s.Qty));
        EXPECT_EQ(QString::number(l->UnitPrice()), QLatin1String(s.Price));
        EXPECT_EQ(f->EdtCustDue->text(), QLatin1String(s.Due));
    }
}

// Five slots: each hold fills the next free one (its digit filled), a sixth hold does
// nothing, taking back frees the slot.
TEST_F(TouchPosTest, FiveHeldInvoices)
{
    const quint32 cat = Category(QStringLiteral("C3"), {{"T300", 2}});
    auto *f = OpenTouch();
    ChooseCategory(f, cat);
    ClickRow(f->LstCatItems, 0);
    auto glyphs = [&] {
        QString s;
        for (QToolButton *b : f->LblRetrive)
            s += b->text();
        return s;
    };
    EXPECT_EQ(glyphs(), QStringLiteral("①②③④⑤"));
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(f->LblAddItem, Qt::LeftButton);
        QTest::mouseClick(f->LblSuspend, Qt::LeftButton);
    }
    EXPECT_EQ(glyphs(), QStringLiteral("❶❷❸❹❺"));
    EXPECT_EQ(f->SaleModule()->DocParkingList()->Count(), 5);
    EXPECT_EQ(Lines(f)->Count(), 1) << "the sixth hold keeps its invoice";

    Lines(f)->Remove(0);
    f->LblRetrive[2]->click();
    EXPECT_EQ(Lines(f)->Count(), 1);
    EXPECT_EQ(glyphs(), QStringLiteral("❶❷③❹❺"));
}

// A stored point-of-sale invoice opens in the touch window when the touch point of sale is
// the chosen one.
TEST_F(TouchPosTest, AStoredInvoiceOpensInTheTouchWindow)
{
    const quint32 a = Item(QStringLiteral("T400"), 3), b = Item(QStringLiteral("T401"), 4);
    const qint64 id = StoreSale(304, {{a, 1, 3}, {b, 2, 4}});
    ASSERT_GT(id, 0);
    Setting(QStringLiteral("SalesPOSTouch"), QStringLiteral("1"));
    auto *opened = qobject_cast<TSale_FrmSalesPOSTouch *>(OpenStored(QStringLiteral("TSale_FrmSalesPOSTouch"), id));
    ASSERT_NE(opened, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(opened->GetPOSDoc()->DocId(), id);
    EXPECT_EQ(Lines(opened)->Count(), 2);
    EXPECT_EQ(opened->EdtCustDue->text(), QStringLiteral("11.00"));
}

// Both languages: three lines touched in, Arabic typed into the text fields, the document
// arrows mirrored, the pictures people look at; F5 released saves once.
TEST_F(TouchPosTest, ArabicTypedInAndThreeLinesInBothLanguages)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET ShowOptions=ShowOptions | 2 | 8 | 16 | 128 "
                                  "WHERE DocTypeId=304")),
              0);
    const quint32 cat = Category(QStringLiteral("C5"), {{"T500", 6.5}, {"T501", 3.25}, {"T502", 4.75}});
    const char *namesA[] = {"حليب طازج ١ لتر", "خبز أسمر", "عصير برتقال"};
    const char *namesL[] = {"Fresh milk 1 l", "Brown bread", "Orange juice"};
    for (int i = 0; i < 3; ++i)
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA='%1', ItemNameL='%2' WHERE ItemCode='T50%3'")
                           .arg(QString::fromUtf8(namesA[i]), QString::fromLatin1(namesL[i]), QString::number(i))),
                  1);
    Exec(QStringLiteral("UPDATE stor_cats SET ItemCatNameA='مخبوزات', ItemCatNameL='Bakery' WHERE ItemCatId=%1")
             .arg(cat));
    struct Case {
        TLangOption Lang;
        const char *File;
        const char *F5, *First;
    } cases[] = {{loLatin, "pos-touch-en", "Cash+Save", "\u23EE"}, {loArabic, "pos-touch-ar", "نقدي+حفظ", "\u23ED"}};
    int saved = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        UseLanguage(c.Lang);
        auto *f = OpenTouch();
        f->resize(1280, 800);
        ChooseCategory(f, cat);
        ASSERT_EQ(f->CatItemsModel->rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            ClickRow(f->LstCatItems, r, true);
        ASSERT_EQ(Lines(f)->Count(), 3);
        f->EdtNotes->setFocus();
        guitest::typeText(f->EdtNotes, QStringLiteral("بيع نقدي"));
        f->EdtDocPaperNo->setFocus();
        guitest::typeText(f->EdtDocPaperNo, QStringLiteral("ق١٢"));
        f->EdtOwnerName->setFocus();
        f->EdtOwnerName->lineEdit()->selectAll();
        guitest::typeText(f->EdtOwnerName, QStringLiteral("محمد"));
        EXPECT_EQ(f->EdtOwnerName->currentText(), QStringLiteral("محمد"));
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->btnF5->text(), QString::fromUtf8(c.F5));
        EXPECT_EQ(f->ImgFirst->text(), QString::fromUtf8(c.First));
        f->LstCatItems->setCurrentIndex(f->CatItemsModel->index(1, 0));
        QCoreApplication::processEvents();
        const QString shot = guitest::saveScreenshot(f, QString::fromLatin1(c.File));
        EXPECT_TRUE(QFileInfo(shot).size() > 0);
        Press(f, Qt::Key_F5, 3);
        ++saved;
        ASSERT_EQ(Docs(), saved) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', DocNotes, DocPaperNo) FROM docs WHERE DocId=%1")
                             .arg(LastDocId())),
                  QStringLiteral("بيع نقدي|ق١٢"));
        EXPECT_EQ(Lines(f)->Count(), 0) << "a new invoice";
    }
}

// Pages of touch buttons: 20 entries on a 3 x 3 grid, the paging both ways, an empty list,
// and grids that would have no cell.
TEST(TouchButtonPage, PagesOfTwentyOnThreeByThree)
{
    struct Case {
        int Start;
        int First, Last;
        bool Previous, Next;
        int NextStart, PreviousStart;
    } cases[] = {
        {0, 0, 7, false, true, 8, 0},
        {8, 8, 14, true, true, 15, 0},
        {15, 15, 19, true, false, -1, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Start);
        const TTouchButtonPage p = TTouchButtonPage::Make(c.Start, 20, 3, 3);
        EXPECT_EQ(p.First, c.First);
        EXPECT_EQ(p.Last, c.Last);
        EXPECT_EQ(p.HasPrevious, c.Previous);
        EXPECT_EQ(p.HasNext, c.Next);
        EXPECT_EQ(p.NextStart(20), c.NextStart);
        EXPECT_EQ(p.PreviousStart(), c.PreviousStart);
    }
    // With the previous-page button in the first cell the first entry sits in the second.
    EXPECT_EQ(TTouchButtonPage::Make(8, 20, 3, 3).CellOf(0), QPoint(1, 0));
    EXPECT_EQ(TTouchButtonPage::Make(0, 20, 3, 3).CellOf(4), QPoint(1, 1));

    const TTouchButtonPage empty = TTouchButtonPage::Make(0, 0, 3, 3);
    EXPECT_EQ(empty.Shown(), 0);
    EXPECT_FALSE(empty.HasPrevious || empty.HasNext);
    EXPECT_EQ(empty.NextStart(0), -1);
}

TEST(TouchButtonPage, AGridHasAtLeastOneColumnAndOneRow)
{
    EXPECT_EQ(TouchGridCols(QStringLiteral("0"), 3), 1);
    EXPECT_EQ(TouchGridCols(QStringLiteral("-2"), 3), 1);
    EXPECT_EQ(TouchGridCols(QStringLiteral("x"), 3), 3);
    EXPECT_EQ(TouchGridCols(QStringLiteral("4"), 3), 4);
    EXPECT_EQ(TouchGridRows(100, QStringLiteral("40"), 36), 2);
    EXPECT_EQ(TouchGridRows(100, QStringLiteral("10"), 36), 2) << "never below the keypad's height";
    EXPECT_EQ(TouchGridRows(20, QString(), 36), 1) << "a panel shorter than a row";
    EXPECT_EQ(TouchGridRows(100, QString(), 0), 100);
    const TTouchButtonPage p = TTouchButtonPage::Make(0, 5, 0, 0);
    EXPECT_EQ(p.Slots(), 1);
    EXPECT_TRUE(p.HasNext);
    EXPECT_EQ(p.Shown(), 0) << "one cell, taken by the next-page button";
}

} // namespace


// ---------------------------------------------------------------- the second touch window

namespace {

class Touch2Test : public TouchPosTest
{
protected:
    TSale_FrmSalesPOSTouch2 *OpenTouch2() { return OpenPos<TSale_FrmSalesPOSTouch2>(); }
    // The texts of a panel's entry buttons in entry order.
    static QStringList Texts(TSale_FrmPOSTouch2 *F, QWidget *Panel)
    {
        QStringList l;
        for (QToolButton *b : F->PageButtons(Panel))
            l << b->text();
        return l;
    }
    // The entry button of an item or category by its id.
    static QToolButton *Button(TSale_FrmPOSTouch2 *F, QWidget *Panel, quint32 Id)
    {
        for (QToolButton *b : F->PageButtons(Panel))
            if (b->property("Tag").toUInt() == Id)
                return b;
        return nullptr;
    }
};

} // namespace

// Twenty categories on three by three buttons: 0-7 with the next key, 8-14 with both, 15-19
// with the previous key; previous of 8 is 0 and of 15 is 4. A category without items shows
// no item button and no paging key; a column count of 0 still gives one column.
TEST_F(Touch2Test, PagesOfCategoriesAndItems)
{
    const int have = ItemCatsList()->Count();
    ASSERT_LE(have, 19);
    for (int i = have; i < 19; ++i)
        Category(QStringLiteral("P%1").arg(i), {});
    const quint32 empty = Category(QStringLiteral("PE"), {});
    ASSERT_EQ(ItemCatsList()->Count(), 20);
    Setting(QStringLiteral("POS_ColG"), QStringLiteral("3"));
    Setting(QStringLiteral("POS_HeightG"), QStringLiteral("60"));
    auto *f = OpenTouch2();
    f->PanCats->setFixedSize(300, 180);
    QCoreApplication::processEvents();
    struct Page {
        int First, Shown;
        bool Prev, Next;
    } pages[] = {{0, 8, false, true}, {8, 7, true, true}, {15, 5, true, false}};
    f->CreateCatButtons(0);
    for (const Page &p : pages) {
        SCOPED_TRACE(p.First);
        EXPECT_EQ(f->CatsLastIndex, p.First);
        EXPECT_EQ(f->PageButtons(f->PanCats).size(), p.Shown);
        EXPECT_EQ(f->CatsLastCount, p.Shown - 1);
        EXPECT_EQ(f->BtnPrevCat->isVisibleTo(f->PanCats), p.Prev);
        EXPECT_EQ(f->BtnNexCat->isVisibleTo(f->PanCats), p.Next);
        EXPECT_EQ(Texts(f, f->PanCats).first(), ItemCatsList()->GetItems(p.First)->GetAL(loLatin));
        if (p.Next) {
            // The next key takes the last cell, the previous key the first.
            EXPECT_EQ(f->BtnNexCat->geometry().topLeft(), QPoint(200, 120));
            f->BtnNexCat->click();
        }
    }
    f->BtnPrevCat->click();
    EXPECT_EQ(f->CatsLastIndex, 4);
    f->CreateCatButtons(8);
    f->BtnPrevCat->click();
    EXPECT_EQ(f->CatsLastIndex, 0);

    f->CreateCatButtons(f->CatsLastIndex + 16);
    ASSERT_NE(Button(f, f->PanCats, empty), nullptr);
    Button(f, f->PanCats, empty)->click();
    EXPECT_TRUE(f->PageButtons(f->PanItems).isEmpty());
    EXPECT_FALSE(f->BtnPrevItem->isVisibleTo(f->PanItems));
    EXPECT_FALSE(f->BtnNexItem->isVisibleTo(f->PanItems));

    Setting(QStringLiteral("POS_ColG"), QStringLiteral("0"));
    f->CreateCatButtons(0);
    EXPECT_EQ(TouchButtonsDim().CatCols, 1);
    EXPECT_FALSE(f->PageButtons(f->PanCats).isEmpty());
}

// Item keys with names longer than the key, in both languages, hold their whole name,
// wrapped and drawn smaller.
TEST_F(Touch2Test, LongNamesFitTheirKeys)
{
    const quint32 cat = Category(QStringLiteral("Q7"), {{"Q700", 9.5}, {"Q701", 12}});
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA='%1', ItemNameL='%2' WHERE ItemCode='Q700'")
                       .arg(QStringLiteral("قهوة عربية 250 جم بالهيل"), QStringLiteral("Arabic coffee 250 g blend"))),
              1);
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(lang == loArabic ? "Arabic" : "English");
        UseLanguage(lang);
        auto *f = OpenTouch2();
        f->resize(1280, 800);
        QCoreApplication::processEvents();
        ASSERT_NE(Button(f, f->PanCats, cat), nullptr);
        Button(f, f->PanCats, cat)->click();
        const QList<QToolButton *> keys = f->PageButtons(f->PanItems);
        ASSERT_EQ(keys.size(), 2);
        bool fitted = false;
        for (QToolButton *b : keys) {
            auto *k = qobject_cast<TTouchNameButton *>(b);
            ASSERT_NE(k, nullptr);
            const QSize box = k->TextBox().size();
            EXPECT_TRUE(TouchTextFits(FitTouchText(k->font(), k->text(), box), k->text(), box))
                << k->text().toStdString() << " in " << box.width() << " x " << box.height();
            fitted = fitted || !TouchTextFits(k->font(), k->text(), box);
        }
        EXPECT_TRUE(fitted) << "no name needed fitting: the case shows nothing";
        guitest::saveScreenshot(f, QStringLiteral("pos-touch2-long-names-%1").arg(lang == loArabic ? "ar" : "en"));
    }
}

// An item touched twice is one line of 2; "+" raises and "-" lowers the current line, "-" at
// 1 removes it; seven invoices are held (slots 6 and 7 included, green), an eighth hold does
// nothing; "POS_HidNum" hides the keypad and the amount due.
TEST_F(Touch2Test, LinesAndSevenHeldInvoices)
{
    const quint32 cat = Category(QStringLiteral("Q1"), {{"Q100", 2.5}, {"Q101", 4}});
    auto *f = OpenTouch2();
    ASSERT_NE(Button(f, f->PanCats, cat), nullptr);
    Button(f, f->PanCats, cat)->click();
    ASSERT_EQ(Texts(f, f->PanItems).size(), 2);
    const quint32 item = f->PageButtons(f->PanItems).first()->property("Tag").toUInt();
    QToolButton *b = Button(f, f->PanItems, item);
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(LineQtys(f), QStringLiteral("2"));
    EXPECT_EQ(f->EdtNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->EdtQtyTotal->text(), QStringLiteral("2"));
    f->GridItems->SetRow(1);
    QTest::mouseClick(f->LblQtyPlus, Qt::LeftButton);
    EXPECT_EQ(LineQtys(f), QStringLiteral("3"));
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(f->LblQtyMinus, Qt::LeftButton);
    EXPECT_EQ(LineQtys(f), QStringLiteral("1"));
    f->GridItems->SetRow(1);
    QTest::mouseClick(f->LblQtyMinus, Qt::LeftButton);
    EXPECT_EQ(Lines(f)->Count(), 0);
    QTest::mouseClick(f->LblQtyMinus, Qt::LeftButton);
    EXPECT_EQ(Lines(f)->Count(), 0) << "no line, nothing to do";

    for (int i = 0; i < 8; ++i) {
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseClick(f->LblSuspend, Qt::LeftButton);
    }
    EXPECT_EQ(f->SaleModule()->DocParkingList()->Count(), 7);
    EXPECT_EQ(Lines(f)->Count(), 1) << "the eighth hold keeps its invoice";
    EXPECT_EQ(f->LblRetrive[5]->text(), QStringLiteral("6"));
    EXPECT_EQ(f->LblRetrive[6]->objectName(), QStringLiteral("btnLblRetrive7"));
    for (QToolButton *s : f->LblRetrive)
        EXPECT_EQ(TSale_FormPOS::SlotColor(s), 0x8000u) << s->objectName().toStdString();
    Lines(f)->Remove(0);
    f->LblRetrive[6]->click();
    EXPECT_EQ(Lines(f)->Count(), 1);
    EXPECT_EQ(TSale_FormPOS::SlotColor(f->LblRetrive[6]), 0xD5u);

    Setting(QStringLiteral("POS_HidNum"), QStringLiteral("1"));
    auto *g = OpenTouch2();
    EXPECT_FALSE(g->GrpItemsHolder->isVisible());
    EXPECT_FALSE(g->LblCustomerDue->isVisible());
    EXPECT_TRUE(f->GrpItemsHolder->isVisible());
    f->btnTogal->click();
    EXPECT_FALSE(f->GrpItemsHolder->isVisible());
}

// "#" and "Prc" open the touch keypad on the current line's quantity and price: OK gives the
// line what was typed, Cancel leaves it; a point alone (no number) and OK on the untouched
// pad leave the line as it was, also a weighed quantity the pad shows rounded; without a
// current line they open nothing.
TEST_F(Touch2Test, TheQuantityAndPriceKeysTypeOnTheTouchKeypad)
{
    const quint32 cat = Category(QStringLiteral("H1"), {{"H100", 2.5}});
    auto *f = OpenTouch2();
    // Keys pressed on the keypad once it is up, then OK or Cancel; what it showed first.
    QStringList shownFirst;
    int pads = 0;
    auto onPad = [&](const QString &Keys, bool Ok) {
        QTimer::singleShot(0, [&, Keys, Ok] {
            TFrmTouchNumInput *pad = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<TFrmTouchNumInput *>(w); p && p->isVisible())
                    pad = p;
            if (!pad)
                return;
            ++pads;
            shownFirst << pad->Label1->text();
            for (QChar c : Keys) {
                QPushButton *b = c == QLatin1Char('C')   ? pad->BtnClear
                                 : c == QLatin1Char('.') ? pad->BtnNumericDot
                                                         : pad->BtnNumeric[c.digitValue()];
                QTest::mouseClick(b, Qt::LeftButton);
            }
            QTest::mouseClick(Ok ? pad->BtnOk : pad->BtnCancel, Qt::LeftButton);
        });
    };

    // No line yet: nothing opens.
    onPad(QString(), false);
    QTest::mouseClick(f->LblQtyMore, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(pads, 0);

    ASSERT_NE(Button(f, f->PanCats, cat), nullptr);
    Button(f, f->PanCats, cat)->click();
    QTest::mouseClick(f->PageButtons(f->PanItems).first(), Qt::LeftButton);
    ASSERT_EQ(Lines(f)->Count(), 1);
    f->GridItems->SetRow(1);
    TSaleDetItem *l = Lines(f)->Items(0);

    const struct {
        const char *Name;
        QToolButton *Key;
        const char *Typed;
        bool Ok;
        const char *Qty, *Price;
    } cases[] = {
        {"# 3 OK", f->LblQtyMore, "C3", true, "3", "2.5"},
        {"# 9 Cancel", f->LblQtyMore, "C9", false, "3", "2.5"},
        {"# . OK: no number", f->LblQtyMore, "C.", true, "3", "2.5"},
        {"# . OK untouched before", f->LblQtyMore, ".", true, "3", "2.5"},
        {"Prc 7.25 OK", f->btnPrice, "C7.25", true, "3", "7.25"},
        {"Prc 4 Cancel", f->btnPrice, "C4", false, "3", "7.25"},
        {"Prc . OK: no number", f->btnPrice, "C.", true, "3", "7.25"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        onPad(QLatin1String(c.Typed), c.Ok);
        QTest::mouseClick(c.Key, Qt::LeftButton);
        EXPECT_EQ(QString::number(l->UnitQty().toDouble()), QLatin1String(c.Qty));
        EXPECT_EQ(QString::number(l->UnitPrice()), QLatin1String(c.Price));
        EXPECT_EQ(f->GridItems->CellText(Col(f, 4), 1), QLatin1String(c.Qty)) << "the grid shows it";
    }
    EXPECT_EQ(pads, 7);
    EXPECT_EQ(shownFirst.value(0), QStringLiteral("1.00")) << "the keypad starts at the line's quantity";
    EXPECT_EQ(shownFirst.value(4), QStringLiteral("2.50")) << "and at its price";

    // A weighed quantity, which the pad shows to the money decimals: OK on the untouched pad
    // leaves it (and the price) as it was.
    l->SetUnitQty(Money::fromString(QStringLiteral("0.125")));
    for (QToolButton *key : {f->LblQtyMore, f->btnPrice}) {
        onPad(QString(), true);
        QTest::mouseClick(key, Qt::LeftButton);
    }
    EXPECT_EQ(pads, 9);
    EXPECT_EQ(QString::number(l->UnitQty().toDouble()), QStringLiteral("0.125"));
    EXPECT_EQ(QString::number(l->UnitPrice()), QStringLiteral("7.25"));

    // Sold as typed, and read back.
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    Press(f, Qt::Key_F5);
    ASSERT_EQ(Docs(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CAST(UnitQty AS DOUBLE), ' ', CAST(UnitPrice AS DOUBLE)) FROM "
                                    "doc_det WHERE DocId=%1")
                         .arg(LastDocId())),
              QStringLiteral("0.125 7.25"));
    EXPECT_EQ(Lines(f)->Count(), 0) << "a new invoice";
    f->SaleModule()->DocLoad(LastDocId());
    ASSERT_EQ(Lines(f)->Count(), 1);
    EXPECT_EQ(f->GridItems->CellText(Col(f, 4), 1), QStringLiteral("0.125"));
}

// A stored invoice opens in the second touch window when it is the chosen one; both
// languages with three lines and Arabic typed in, as people see them.
TEST_F(Touch2Test, StoredInvoiceAndBothLanguages)
{
    const quint32 a = Item(QStringLiteral("T2A"), 3), b = Item(QStringLiteral("T2B"), 4);
    const qint64 id = StoreSale(304, {{a, 1, 3}, {b, 2, 4}});
    ASSERT_GT(id, 0);
    Setting(QStringLiteral("SalesPOSTouch"), QStringLiteral("2"));
    auto *opened = qobject_cast<TSale_FrmSalesPOSTouch2 *>(OpenStored(QStringLiteral("TSale_FrmSalesPOSTouch2"), id));
    ASSERT_NE(opened, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Lines(opened)->Count(), 2);
    EXPECT_EQ(opened->EdtNo->text(), QStringLiteral("2"));
    EXPECT_EQ(opened->EdtQtyTotal->text(), QStringLiteral("3"));
    opened->close();

    const quint32 cat = Category(QStringLiteral("C2"), {{"T600", 6.5}, {"T601", 3.25}, {"T602", 4.75}});
    Exec(QStringLiteral("UPDATE stor_cats SET ItemCatNameA='مخبوزات', ItemCatNameL='Bakery' WHERE ItemCatId=%1")
             .arg(cat));
    const char *namesA[] = {"حليب طازج", "خبز أسمر", "عصير برتقال"};
    for (int i = 0; i < 3; ++i)
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA='%1' WHERE ItemCode='T60%2'")
                           .arg(QString::fromUtf8(namesA[i]), QString::number(i))),
                  1);
    struct Case {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "pos-touch2-en"}, {loArabic, "pos-touch2-ar"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        UseLanguage(c.Lang);
        auto *f = OpenTouch2();
        f->resize(1280, 800);
        QCoreApplication::processEvents();
        ASSERT_NE(Button(f, f->PanCats, cat), nullptr);
        Button(f, f->PanCats, cat)->click();
        ASSERT_EQ(f->PageButtons(f->PanItems).size(), 3);
        for (QToolButton *ib : f->PageButtons(f->PanItems))
            ib->click();
        ASSERT_EQ(Lines(f)->Count(), 3);
        f->EdtNotes->setFocus();
        guitest::typeText(f->EdtNotes, QStringLiteral("بيع نقدي"));
        EXPECT_EQ(f->EdtNotes->toPlainText(), QStringLiteral("بيع نقدي"));
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The first button stands where the window starts reading.
        const QToolButton *first = f->PageButtons(f->PanCats).first();
        EXPECT_EQ(first->x() + first->width() / 2 > f->PanCats->width() / 2, c.Lang == loArabic);
        QCoreApplication::processEvents();
        EXPECT_TRUE(QFileInfo(guitest::saveScreenshot(f, QString::fromLatin1(c.File))).size() > 0);
    }
}

// ---------------------------------------------------------------- the price checker

// "-price" runs the checker alone (after the log-in); a code shows code, names, unit and
// price; typing without Enter shows nothing; an unknown code clears; two codes in a row show
// only the second; sixty ticks after the last change of the code the window clears; in
// Arabic and English as people see it. Nothing is written.
TEST_F(PosWinTest, PriceChecker)
{
    int shown = 0;
    {
        ScopedHook<std::function<void()>> hook(FShowPriceChecker, [&shown] { ++shown; });
        Helper->WorkUser().LogedIn = true;
        SetStartUpArgs({QStringLiteral("-price")});
        EXPECT_TRUE(CheckCustomerQuery({QStringLiteral("-price")}, {}));
        SetStartUpArgs({});
    }
    EXPECT_EQ(shown, 1);

    Item(QStringLiteral("6281000002001"), 12.5);
    Item(QStringLiteral("6281000002002"), 7.25);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA='قهوة عربية' WHERE ItemCode='6281000002001'")), 1);
    const int docs = Count(QStringLiteral("docs"));
    struct Case {
        TLangOption Lang;
        const char *File;
    } cases[] = {{loLatin, "price-checker-en"}, {loArabic, "price-checker-ar"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        UseLanguage(c.Lang);
        auto *f = Open<TSale_FrmCustomerQuery>();
        f->resize(1100, 640);
        QCoreApplication::processEvents();
        f->EdtItemCode->setFocus();
        guitest::typeText(f->EdtItemCode, QStringLiteral("6281000002002"));
        EXPECT_TRUE(f->lblCode->text().isEmpty()) << "no Enter, nothing shown";
        QTest::keyClick(f->EdtItemCode, Qt::Key_Return);
        EXPECT_EQ(f->lblCode->text(), QStringLiteral("6281000002002"));
        EXPECT_EQ(f->lblPrice->text(), QStringLiteral("7.25"));
        f->EdtItemCode->clear();
        guitest::typeText(f->EdtItemCode, QStringLiteral("6281000002001"));
        QTest::keyClick(f->EdtItemCode, Qt::Key_Return);
        EXPECT_EQ(QStringList({f->lblCode->text(), f->lblNameA->text(), f->lblNameL->text(), f->lblPrice->text()}),
                  QStringList({QStringLiteral("6281000002001"), QStringLiteral("قهوة عربية"),
                               QStringLiteral("Item 6281000002001"), QStringLiteral("12.50")}));
        EXPECT_FALSE(f->lblUnit->text().isEmpty());
        EXPECT_EQ(f->Module()->Doc()->Items()->Count(), 1) << "only the last code's line";
        QCoreApplication::processEvents();
        EXPECT_TRUE(QFileInfo(guitest::saveScreenshot(f, QString::fromLatin1(c.File))).size() > 0);

        for (int i = 0; i < 59; ++i)
            f->DoTimeUpdate();
        EXPECT_FALSE(f->lblPrice->text().isEmpty()) << "59 ticks keep the price";
        guitest::typeText(f->EdtItemCode, QStringLiteral("0"));
        f->DoTimeUpdate();
        EXPECT_FALSE(f->lblPrice->text().isEmpty()) << "a change of the code starts the count again";
        for (int i = 0; i < 59; ++i)
            f->DoTimeUpdate();
        EXPECT_TRUE(f->lblPrice->text().isEmpty());
        EXPECT_TRUE(f->EdtItemCode->text().isEmpty());

        f->SearchForItem(QStringLiteral("6281000002002"));
        ASSERT_FALSE(f->lblCode->text().isEmpty());
        f->EdtItemCode->setText(QStringLiteral("NOSUCH"));
        f->NumBadCallBack(13);
        EXPECT_TRUE(f->lblCode->text().isEmpty());
        EXPECT_TRUE(f->lblPrice->text().isEmpty());
        f->close();
    }
    EXPECT_EQ(Count(QStringLiteral("docs")), docs);
}

// With the server stopped a touched item and a checked code break nothing (no line, an empty
// display); once it is back both work again.
TEST_F(Touch2Test, WithTheServerStoppedNothingBreaks)
{
    const quint32 cat = Category(QStringLiteral("S1"), {{"S100", 5}});
    const quint32 item = Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='S100'")).toUInt();
    auto *f = OpenTouch2();
    auto *q = Open<TSale_FrmCustomerQuery>();
    Button(f, f->PanCats, cat)->click();
    ASSERT_NE(Button(f, f->PanItems, item), nullptr);

    const int port = Engine->Port();
    Engine->DisConnect();
    Engine->SetPort(1);
    Answer = msbNo;
    f->AddItemToInvoice(item);
    EXPECT_EQ(Lines(f)->Count(), 0);
    q->SearchForItem(QStringLiteral("S100"));
    EXPECT_TRUE(q->lblPrice->text().isEmpty());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(q->isVisible());

    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    Answer = msbYes;
    f->AddItemToInvoice(item);
    EXPECT_EQ(Lines(f)->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    q->SearchForItem(QStringLiteral("S100"));
    EXPECT_EQ(q->lblPrice->text(), QStringLiteral("5.00"));
}

// The amount due stands above the money where the till has room for it, and under the lines
// where the till is narrower than 1150 pixels or too low to hold it there (the keys a sale
// ends with would go below the screen); the active window moves to the top left of the
// screen with the lines focused.
TEST_F(TouchPosTest, TheAmountDueStandsWhereTheTillHasRoomAndActivation)
{
    auto *f = OpenTouch();
    const struct {
        QSize Size;
        bool Under;
    } cases[] = {{{1280, 900}, false}, {{1024, 900}, true}, {{1366, 480}, true}, {{1366, 900}, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.Size.width()) + " x " + std::to_string(c.Size.height()));
        f->resize(c.Size);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->LblCustomerDue->parentWidget() == f->PanGridItems, c.Under);
        EXPECT_TRUE(f->LblCustomerDue->isVisibleTo(f));
        EXPECT_LE(f->minimumSizeHint().height(), c.Size.height()) << "the keys of the sale are pressed";
    }
    QScreen *s = f->screen();
    ASSERT_NE(s, nullptr);
    f->move(50, 40);
    f->FormActivate();
    EXPECT_EQ(f->pos(), s->availableGeometry().topLeft());
}

// Names longer than their rows and keys, in both languages, are wrapped and drawn smaller
// until they fit: every item row of the lists and every item key of the second window holds
// its whole name.
TEST_F(TouchPosTest, LongNamesFitTheirRowsAndKeys)
{
    const quint32 cat = Category(QStringLiteral("C7"), {{"T700", 9.5}, {"T701", 12}});
    const char *namesA[] = {"قهوة عربية فاخرة 250 جم محمصة بالهيل والزعفران والقرنفل، عبوة عائلية اقتصادية", "تمر"};
    const char *namesL[] = {"Arabic coffee 250 g with cardamom and saffron, family saver pack", "Dates"};
    for (int i = 0; i < 2; ++i)
        ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA='%1', ItemNameL='%2' WHERE ItemCode='T70%3'")
                           .arg(QString::fromUtf8(namesA[i]), QString::fromLatin1(namesL[i]), QString::number(i))),
                  1);
    bool fitted = false;
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(lang == loArabic ? "Arabic" : "English");
        UseLanguage(lang);
        auto *f = OpenTouch();
        f->resize(1024, 700);
        ChooseCategory(f, cat);
        ASSERT_EQ(f->CatItemsModel->rowCount(), 2);
        for (int r = 0; r < 2; ++r) {
            QString code, name, price;
            TTouchRowDelegate::SplitItemText(f->CatItemsModel->index(r, 0).data().toString(), code, name, price);
            const QRect box = TTouchRowDelegate::NameBox(f->LstCatItems->visualRect(f->CatItemsModel->index(r, 0)));
            const QFont font = FitTouchText(TTouchRowDelegate::RowFont(true), name, box.size());
            EXPECT_TRUE(TouchTextFits(font, name, box.size())) << name.toStdString() << " in " << box.width() << " x "
                                                                << box.height();
        }
        fitted = fitted || !TouchTextFits(TTouchRowDelegate::RowFont(true),
                                          QString::fromUtf8(lang == loArabic ? namesA[0] : namesL[0]),
                                          TTouchRowDelegate::NameBox(f->LstCatItems->visualRect(f->CatItemsModel->index(0, 0))).size());
        guitest::saveScreenshot(f, QStringLiteral("pos-touch-long-names-%1").arg(lang == loArabic ? "ar" : "en"));
    }
    EXPECT_TRUE(fitted) << "no name needed fitting: the case shows nothing";
}

