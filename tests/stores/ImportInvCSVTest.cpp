// The line import window: splitting lines, reading a file with its header, expiry dates in
// the chosen format, the data terminal's handshake (a scripted terminal, and once a real
// serial port on a pseudo terminal), and the rows handed to an issue's line importer.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include "StoreWinFixture.h"
#include "TerminalLinks.h"
#include "controls/MyEdit.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/ScopedHook.h"
#include "foundation/config/RegistrySettings.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/forms/ImportInvCSV.h"
#include "stores/forms/StoreDocForms.h"
#include "foundation/resources/ResEngine.h"
#include "stores/StoreConsts.h"
#include "support/TestEnv.h"
#include "appcore/masterdata/MasterTexts.h"

namespace {

using namespace storetest;

// Checks the import of document lines from a file or a data terminal, from splitting one line up
// to the stored document. The first tests call the splitter and the date decoder directly. The
// window tests then load through a replaced file dialog or serial link, read the records back, and
// hand them to a callback or to a real issue or receipt. Dates are compared as day numbers counted
// from 30 December 1899, which is day 0, so 7 March 2025 is 45723. Settings kept from an earlier
// import are removed before each window test, because a new window starts with them.
int Day(int Y, int M, int D)
{
    return int(QDate(1899, 12, 30).daysTo(QDate(Y, M, D)));
}

// An empty piece between two semicolons is kept, so the 5 of A1;;5 stays in the third column. A
// separator at the end adds no piece, and an empty line gives one empty piece.
TEST(ImportLineSplit, PiecesKeepTheirColumns)
{
    struct Case
    {
        const char *Line;
        const char *Sep;
        QStringList Want;
    } cases[] = {
        {"A1;;5", ";", {QStringLiteral("A1"), QString(), QStringLiteral("5")}},
        {"A1; 7 ;5", ";", {QStringLiteral("A1"), QStringLiteral("7 "), QStringLiteral("5")}},
        {"A1;5;", ";", {QStringLiteral("A1"), QStringLiteral("5")}},
        {"", ";", {QString()}},
        {"A1\t\t5", "\t", {QStringLiteral("A1"), QStringLiteral("5")}},
        {"صنف;٣", ";", {QStringLiteral("صنف"), QStringLiteral("٣")}},
    };
    for (const Case &c : cases) {
        QStringList got;
        // The separator is a string and not a single char, so one outside Latin-1 can be passed
        // too, such as the Arabic comma used further down.
        TStore_FrmImportInvCSV::CommaSeperatedToStringList(got, QString::fromUtf8(c.Line), QString::fromLatin1(c.Sep));
        EXPECT_EQ(got, c.Want) << c.Line;
    }
}

// The result tells three cases apart: a day number for a date, 0 for text that is no date in the
// format, and -1 for empty text. The importer relies on the difference between 0 and -1.
TEST(ImportDates, CutByTheChosenFormat)
{
    // The calendar switch is global; the hook puts the earlier value back when the test ends, even
    // after a failure.
    ScopedHook<bool> hijri(IsHijriDate, false);
    struct Case
    {
        const char *Text;
        const char *Format;
        int Want;
    } cases[] = {
        {"07/03/2025", "dd/mm/yyyy", Day(2025, 3, 7)},
        {"31/02/2025", "dd/mm/yyyy", 0},
        {"", "dd/mm/yyyy", -1},
        {"03-07-2025", "mm-dd-yyyy", Day(2025, 3, 7)},
        {"20250307", "yyyymmdd", Day(2025, 3, 7)},
        {"2025/07/03", "yyyy/dd/mm", Day(2025, 3, 7)},
        {"250307", "yymmdd", Day(2025, 3, 7)},
        {"x7/03/2025", "dd/mm/yyyy", 0},
        {"07/03/2025", "", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeImportDate(QString::fromLatin1(c.Text), QString::fromLatin1(c.Format)), c.Want)
            << c.Text << " " << c.Format;

    // Two-digit years take the century nearest to today, not the year 25 or 99.
    const int thisYear = QDate::currentDate().year();
    // Worked out from today so that the test does not age: in 2025 this is 35, and the text 010335
    // must give 2035, which is 10 years away, and not 1935, which is 90 away.
    const int yy = (thisYear + 10) % 100;
    // The number is padded to two digits because the format has no separators: a year such as 05
    // written as 5 would leave the text a digit short.
    const int d = DecodeImportDate(QStringLiteral("0103%1").arg(yy, 2, 10, QLatin1Char('0')), QStringLiteral("ddmmyy"));
    EXPECT_EQ(d, Day(thisYear + 10, 3, 1));
    // The same rule backwards: in 2025 this is 95 and must mean 1995, 30 years back, and not 2095,
    // 70 years ahead.
    const int back = (thisYear - 30) % 100;
    EXPECT_EQ(DecodeImportDate(QStringLiteral("01/03/%1").arg(back, 2, 10, QLatin1Char('0')), QStringLiteral("dd/mm/yy")),
              Day(thisYear - 30, 3, 1));

    // With Hijri dates the date is Hijri and is kept as the Gregorian day it falls on.
    hijri.Install(IsHijriDate, true);
    // The first day of the ninth Hijri month of 1446, the start of Ramadan, fell on 1 March 2025.
    EXPECT_EQ(DecodeImportDate(QStringLiteral("01/09/1446"), QStringLiteral("dd/mm/yyyy")), Day(2025, 3, 1));
}

// Gives each case a window that starts with the default settings, a folder for its files, and
// helpers that load a file or read a scripted terminal through the window's own buttons.
class ImportWindowTest : public StoreWinTest
{
protected:
    // The import's errors in the user's words.
    QStringList SchemaFiles() const override
    {
        // The texts are added to the end of the base list and do not replace it, since they need
        // the tables the base files make.
        return StoreWinTest::SchemaFiles() << QStringLiteral("sql/seed/14_message_texts.sql");
    }
    void SetUp() override
    {
        StoreWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Dir.isValid());
        // Must come before the window is made: a window takes over the kept settings as it is
        // built, so clearing them later would not change this one.
        ForgetKeptSettings();
        Win = MakeForm<TStore_FrmImportInvCSV>();
        Keep(Win);
    }
    // What an earlier case's import kept on this workstation is forgotten: each case's window
    // starts as a first import's does.
    static void ForgetKeptSettings()
    {
        // The settings are filed under the application's key, which comes from this object;
        // without it there is no key to delete from.
        if (!AppBaseHelper)
            return;
        TAbsRegistryReg reg;
        // Each name is one kept setting. A setting the window starts to keep later needs its name
        // here too, or one case's value reaches the next case.
        for (const char *name : {"EdtColCode", "EdtColQty", "EdtColPrice", "edtColExpire", "EdtColBatch", "EdtColSep",
                                 "EdtRowStart", "EdtRowSep", "EdtRowEmpty", "EdtRowHeader", "CmbDateFmt", "ChkQty1"})
            reg.DeleteSetting(AppBaseHelper->AppRegKey(), QStringLiteral("Import-Store_FrmImportInvCSV"),
                              QLatin1String(name));
    }
    // Writes the bytes as they are, without text mode, so a case decides its own line ends and
    // encoding. The file is closed when the function returns, and so is complete before its path
    // is used.
    QString File(const QString &Name, const QByteArray &Bytes)
    {
        const QString path = Dir.filePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }
    void Load(const QString &Path)
    {
        // The path is captured by value because the window keeps this function after Load has
        // returned; a later click on the same button calls it again.
        Win->FOpenFileDialog = [Path](QWidget *, const QString &) { return Path; };
        Win->BtnOpenFile->click();
    }
    // One record as texts, with an entry for each field the window has, so a line shorter than the
    // others shows empty strings at its end.
    QStringList Row(int R) const
    {
        QStringList l;
        for (int c = 0; c < Win->FieldCount(); ++c)
            l << Win->RecordText(R, c);
        return l;
    }
    // Reads the terminal through the window.
    void Read(TTerminal &T)
    {
        // The link is made anew for the reading but reports into T, so the test can look at what
        // was sent after the link is gone. The real factory is back when this function returns.
        ScopedHook<TCommLinkFactory> link(FCreateCommLink, [&T] { return std::make_unique<TFakeLink>(&T); });
        Win->RadDevice->setChecked(true);
        Win->BtnRead->click();
    }

    // The folder and the files in it are removed with the fixture.
    QTemporaryDir Dir;
    TStore_FrmImportInvCSV *Win = nullptr;
};

TEST_F(ImportWindowTest, AFileWithItsHeaderRow)
{
    EXPECT_EQ(Win->CmbSpeed->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(Win->CmbPort->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(Win->DateFormats().size(), 24);
    EXPECT_TRUE(Win->DateFormats().contains(QStringLiteral("yy/dd/mm")));
    EXPECT_TRUE(Win->DateFormats().contains(QStringLiteral("dd-mm-yyyy")));

    Win->EdtRowStart->setText(QStringLiteral("2"));
    // The escaped bytes are the UTF-8 form of the Arabic word expected in the third record.
    Load(File(QStringLiteral("count.csv"), "code;qty\r\nA1;;5\r\nB2;4\r\n\xd8\xb5\xd9\x86\xd9\x81;2\r\n"));
    EXPECT_EQ(Win->EdtFileName->text(), QStringLiteral("count.csv"));
    ASSERT_EQ(Win->RecordCount(), 3);
    // Grid column 0 is not a field, so the first field stands in column 1. Rows are shifted in the
    // same way: record 2 is in grid row 3.
    EXPECT_EQ(Win->Grid1->Columns()->Items(1)->Caption(), QStringLiteral("code"));
    EXPECT_EQ(Win->Grid1->Columns()->Items(2)->Caption(), QStringLiteral("qty"));
    // The first data line fixes three fields; a shorter line leaves the third empty.
    EXPECT_EQ(Row(0), (QStringList{QStringLiteral("A1"), QString(), QStringLiteral("5")}));
    EXPECT_EQ(Row(1), (QStringList{QStringLiteral("B2"), QStringLiteral("4"), QString()}));
    EXPECT_EQ(Row(2), (QStringList{QStringLiteral("صنف"), QStringLiteral("2"), QString()}));
    EXPECT_EQ(Win->Grid1->CellText(1, 3), QStringLiteral("صنف"));

    // Without a header the columns are numbered; a setting that is no number stops the load.
    Win->EdtRowHeader->setText(QStringLiteral("0"));
    Win->EdtRowStart->setText(QStringLiteral("1"));
    Win->BtnReload->click();
    ASSERT_EQ(Win->RecordCount(), 4);
    EXPECT_EQ(Win->Grid1->Columns()->Items(1)->Caption(), QStringLiteral("Col 1"));
    Win->EdtColQty->setText(QStringLiteral("x"));
    Win->BtnReload->click();
    EXPECT_TRUE(Shown.contains(QStringLiteral("'x' is not a valid integer value")));
    EXPECT_EQ(Win->RecordCount(), 4) << "what was read stays";
}

TEST_F(ImportWindowTest, RowsGoToTheCallbackAndTheRestStays)
{
    Win->EdtRowHeader->setText(QStringLiteral("0"));
    Win->EdtColPrice->setText(QStringLiteral("3"));
    // Price and expiry have no column by default, so a case that wants them names their columns.
    Win->edtColExpire->setText(QStringLiteral("4"));
    Win->CmbDateFmt->setCurrentText(QStringLiteral("dd/mm/yyyy"));
    Load(File(QStringLiteral("lines.txt"), "A1;x;2.5;07/03/2025\nB2;3;;31/02/2025\nC3;4;abc;\n"));
    ASSERT_EQ(Win->RecordCount(), 3);
    struct Got
    {
        QString Code;
        float Qty;
        double Price;
        int Expire;
    };
    std::vector<Got> got;
    // The handler receives the record by reference, so its values are copied out. Taken is its
    // answer: a row it takes leaves the window, and a row it refuses, B2 here, stays for another
    // try.
    Win->FCallBack = [&got](TImportFieldsData &R, bool &Taken) {
        got.push_back({R.Code, R.Qty, R.Price, R.Expire});
        Taken = R.Code != QLatin1String("B2");
    };
    Win->BtnImport->click();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].Code, QStringLiteral("A1"));
    EXPECT_EQ(got[0].Qty, 1.0f) << "a quantity that is no number counts as 1";
    EXPECT_EQ(got[0].Price, 2.5);
    EXPECT_EQ(got[0].Expire, Day(2025, 3, 7));
    // 31 February reaches the handler as 0, a date that could not be read, while the empty cell of
    // C3 arrives as -1. The row is handed over in both cases, and the handler decides.
    EXPECT_EQ(got[1].Expire, 0);
    EXPECT_EQ(got[2].Price, 0) << "a price that is no number is 0";
    EXPECT_EQ(got[2].Expire, -1);
    ASSERT_EQ(Win->RecordCount(), 1);
    EXPECT_EQ(Win->RecordText(0, 0), QStringLiteral("B2"));

    // Unticked, a missing quantity is 0; a row whose handler fails stays, No stops.
    Win->ChkQty1->setChecked(false);
    Load(File(QStringLiteral("more.txt"), "A1;x\nB2;2\nC3;3\n"));
    got.clear();
    Win->FCallBack = [&got](TImportFieldsData &R, bool &Taken) {
        got.push_back({R.Code, R.Qty, R.Price, R.Expire});
        if (R.Code == QLatin1String("B2"))
            throw std::runtime_error("broken");
        Taken = true;
    };
    // Stands for the user's answer to the question that follows the failed row. No ends the
    // import, so C3 does not reach the handler and two rows are noted.
    Answer = msbNo;
    Win->BtnImport->click();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Qty, 0.0f);
    // These lines have two fields while the price column is still 3: a price that is not there is
    // -1, unlike the 0 of a price that cannot be read.
    EXPECT_EQ(got[0].Price, -1);
    // The doubled backslash makes the text hold a backslash and an n, not a line break, and the
    // message is compared in that form.
    EXPECT_TRUE(Shown.contains(masterdata::BiText(QStringLiteral("A row could not be read.\\nDo you want to continue?"),
                                                   QStringLiteral("تعذرت قراءة سطر.\\nهل تريد المتابعة؟"))));
    ASSERT_EQ(Win->RecordCount(), 1);
    EXPECT_EQ(Win->RecordText(0, 0), QStringLiteral("B2"));
}

TEST_F(ImportWindowTest, TheDataTerminalsHandshake)
{
    TTerminal t;
    // The script of a whole session, each answer ended by a carriage return: the terminal agrees,
    // sends two records and says it is over. The X at the end of a record is not part of its last
    // field, so 3X is read as 3.
    t.Answers = "ACK\rA77;3X\rB8;12X\rOVER\r";
    Read(t);
    EXPECT_EQ(t.Port, QStringLiteral("COM1"));
    EXPECT_EQ(t.Speed, 115200);
    // One READ opens the session, and the ACKs number one more than the records: two records,
    // three ACKs.
    EXPECT_EQ(t.Written, QByteArray("READ\rACK\rACK\rACK\r"));
    EXPECT_TRUE(t.Closed);
    ASSERT_EQ(Win->RecordCount(), 2);
    EXPECT_EQ(Row(0), (QStringList{QStringLiteral("A77"), QStringLiteral("3")}));
    EXPECT_EQ(Row(1), (QStringList{QStringLiteral("B8"), QStringLiteral("12")}));

    // Silence: the time-out is said, and nothing was read.
    TTerminal quiet;
    Read(quiet);
    EXPECT_TRUE(Shown.contains(masterdata::BiText(QStringLiteral("The terminal did not answer in time"),
                                                   QStringLiteral("لم يرد الجهاز في الوقت المحدد"))));
    EXPECT_EQ(Win->RecordCount(), 0);
    EXPECT_TRUE(quiet.Closed);

    // A speed the port refuses.
    TTerminal refusing;
    refusing.RefuseState = true;
    // Another port than the default, so that the message is seen to name the port chosen.
    Win->CmbPort->setCurrentText(QStringLiteral("COM3"));
    Read(refusing);
    EXPECT_TRUE(Shown.contains(
        masterdata::BiText(QStringLiteral("The port %1 could not be set up"), QStringLiteral("تعذر ضبط المنفذ %1")).arg(QStringLiteral("COM3"))));
    // The port is set up before the first word is sent, so a refusal leaves nothing written.
    EXPECT_TRUE(refusing.Written.isEmpty());

    // COM names count from 1 and the Linux devices from 0, so COM3 is ttyS2. A name that is
    // already a device path is used unchanged.
    EXPECT_EQ(CommPortDevice(QStringLiteral("COM3")), QStringLiteral("/dev/ttyS2"));
    EXPECT_EQ(CommPortDevice(QStringLiteral("/dev/pts/7")), QStringLiteral("/dev/pts/7"));
}

TEST_F(ImportWindowTest, ASerialPortOnAPseudoTerminal)
{
    // The master end plays the terminal and the window opens the slave by its name. The test's own
    // slave handle stays open because on Linux a read from the master fails once no slave is open,
    // and the master is read after the window has closed its port.
    int master = -1, slave = -1;
    char name[128] = {0};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    // The window's port opens the device by name; this end is only held open.
    const QString device = QString::fromLocal8Bit(name);
    {
        ScopedHook<TCommLinkFactory> link(FCreateCommLink, [&] {
            // The scripted answers leave through the master, so they pass through the real serial
            // port code on their way to the window.
            return std::make_unique<TPtyLink>(master, device, QByteArray("ACK\rA77;3X\rOVER\r"));
        });
        Win->CmbSpeed->setCurrentText(QStringLiteral("9600"));
        Win->BtnRead->click();
    }
    ASSERT_EQ(Win->RecordCount(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Row(0), (QStringList{QStringLiteral("A77"), QStringLiteral("3")}));
    // What the window sent, as the terminal received it.
    const QByteArray sent("READ\rACK\rACK\r");
    // One record, so two ACKs after READ, by the same count as with the scripted terminal.
    EXPECT_EQ(ReceivedByTerminal(master, int(sent.size())), sent);
    ::close(slave);
    ::close(master);
}

TEST_F(ImportWindowTest, AnIssueTakesTheRowsItsStockAllows)
{
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    const quint32 c = Item(QStringLiteral("C1"));
    // This stock decides the outcome: 2 of 5 and 1 of 5 can be issued, while 3 of C1 are more than
    // the 1 there is.
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 5, 1}, {b, 5, 1}, {c, 1, 1}}), 0);
    RegisterImportInvCSV();
    // The document window reaches the import through this hook, so the real import window is put
    // in for the length of the test.
    ScopedHook<TItemsImportDlgFunc> window(StoreHooks::DoItemsImportDlg2, ShowItemsImportDlg);
    const QString path = File(QStringLiteral("issue.csv"), "code;qty\nA1;2\nB1;1\nC1;3\n");
    auto *f = Open<TStore_FrmDocOut>();

    QString errors;
    // The import window is modal and holds up the key call below until it closes, so what is to be
    // done in it is arranged beforehand.
    guitest::onNextModal([&](QWidget *w) {
        auto *imp = qobject_cast<TStore_FrmImportInvCSV *>(w);
        ASSERT_NE(imp, nullptr);
        imp->EdtRowStart->setText(QStringLiteral("2"));
        imp->FOpenFileDialog = [path](QWidget *, const QString &) { return path; };
        imp->BtnOpenFile->click();
        // The error list comes up after the import window has gone.
        guitest::onNextModal([&](QWidget *list) {
            if (auto *memo = list->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
                errors = memo->toPlainText();
            list->close();
        });
        imp->BtnImport->click();
    });
    f->DoCtrlKey('I');
    TStoreDocDetails *lines = Lines(f);
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Items(0)->UnitQty(), Money::fromDouble(2));
    EXPECT_EQ(lines->Items(1)->UnitQty(), Money::fromDouble(1));
    EXPECT_EQ(lines->Items(2)->ItemIdValue(), c);
    // The refused row keeps its place as a line with its item and a quantity of zero, so the count
    // stays at three.
    EXPECT_EQ(lines->Items(2)->UnitQty(), Money()) << "the over-stock row's line has no quantity";
    // The number counts data rows and not lines of the file: C1 is the third row but stands on the
    // fourth line.
    EXPECT_TRUE(errors.startsWith(QStringLiteral("Error at line 0003 : Invalid quantity for item : C1"))) << errors.toStdString();
    EXPECT_EQ(f->GridItems->CellText(Col(f, 2), 3), QStringLiteral("C1"));
}

// A supplier's file marks "no expiry" with "-" or "N/A" on goods that keep no date: those rows
// come into a store receipt as lines without one, as rows with an empty cell do. On an item kept
// by expiry date such a cell is no date the line can take, and a row naming a batch gives it for
// that batch: those rows stay out, named with their text, and the rest is saved.
TEST_F(ImportWindowTest, AReceiptReadsAnExpiryThatIsNoDateAsNoneWhereTheLineKeepsNone)
{
    // Both settings are in place before the receipt's window is opened.
    Setting(QStringLiteral("UseExpireDate"), QStringLiteral("1"));
    Setting(QStringLiteral("UseBatchNo"), QStringLiteral("1"));
    const quint32 a = Item(QStringLiteral("A1"));
    const quint32 b = Item(QStringLiteral("B1"));
    const quint32 c = Item(QStringLiteral("C1"));
    const quint32 e = Item(QStringLiteral("E1"));
    // E1 becomes an item kept by expiry date; the other three stay as they were made. That is why
    // the same dash is accepted for A1 and refused for E1.
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=%1 WHERE ItemId=%2")
                       .arg(QString::number(int(itExpireDate)), QString::number(e))),
              0);
    RegisterImportInvCSV();
    ScopedHook<TItemsImportDlgFunc> window(StoreHooks::DoItemsImportDlg2, ShowItemsImportDlg);
    const QString path = File(QStringLiteral("receipt.csv"), "code;qty;price;expiry;batch\n"
                                                             "A1;2;5;-;\n"
                                                             "B1;3;4;N/A;\n"
                                                             "C1;1;1;;\n"
                                                             "E1;4;2;-;\n"
                                                             "E1;1;2;31/12/2031;\n"
                                                             "A1;6;5;n/a;L7\n");
    auto *f = Open<TStore_FrmDocAdd>();

    QString errors;
    guitest::onNextModal([&](QWidget *w) {
        auto *imp = qobject_cast<TStore_FrmImportInvCSV *>(w);
        ASSERT_NE(imp, nullptr);
        imp->EdtRowStart->setText(QStringLiteral("2"));
        // These columns follow the order in the file's header; without them the price, expiry and
        // batch cells would not be read.
        imp->EdtColPrice->setText(QStringLiteral("3"));
        imp->edtColExpire->setText(QStringLiteral("4"));
        imp->EdtColBatch->setText(QStringLiteral("5"));
        imp->CmbDateFmt->setCurrentText(QStringLiteral("dd/mm/yyyy"));
        imp->FOpenFileDialog = [path](QWidget *, const QString &) { return path; };
        imp->BtnOpenFile->click();
        guitest::onNextModal([&](QWidget *list) {
            if (auto *memo = list->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
                errors = memo->toPlainText();
            list->close();
        });
        imp->BtnImport->click();
    });
    f->DoCtrlKey('I');
    const QString notADate = QStringLiteral("Error at line %1 : The expiry date \"%2\" of the item %3 is not a date in the "
                                            "date format chosen: correct the date in the file or choose its format, then "
                                            "import its row again.");
    // Rows four and six are refused, counted without the header: the dash of E1, and the n/a given
    // for batch L7 of A1. Each message repeats the cell as it was written.
    EXPECT_EQ(errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{notADate.arg(QStringLiteral("0004"), QStringLiteral("-"), QStringLiteral("E1")),
                           notADate.arg(QStringLiteral("0006"), QStringLiteral("n/a"), QStringLiteral("A1"))}))
        << errors.toStdString();
    TStoreDocDetails *lines = Lines(f);
    // Six rows less the two refused: A1, B1, C1 and the E1 row with a real date.
    ASSERT_EQ(lines->Count(), 4);
    Shown.clear();
    f->DoCtrlKey('S');
    const qint64 id = f->Doc()->DocId();
    ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
    // Each stored line is read as item, quantity and expiry, in the order saved. The dash, the N/A
    // and the empty cell are all kept as 0, and 31 December 2031 as day 48213.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ItemId, ':', CAST(UnitQty AS DOUBLE), ':', Expire ORDER BY DetId) "
                                    "FROM doc_det WHERE DocId=%1")
                         .arg(id)),
              QStringLiteral("%1:2:0,%2:3:0,%3:1:0,%4:1:%5")
                  .arg(QString::number(a), QString::number(b), QString::number(c), QString::number(e),
                       QString::number(Day(2031, 12, 31))));
}

TEST_F(ImportWindowTest, TheWindowInEnglishAndArabic)
{
    const QString path = File(QStringLiteral("count.txt"), "رقم،كمية،انتهاء\nP100،12،07/03/2027\nP200،5،\nقلم-أزرق،30،01/11/2026\n");
    struct Case
    {
        TLangOption Lang;
        const char *File;
        const char *Title;
    } cases[] = {{loLatin, "store-import-window-en.png", "Import document items"},
                 {loArabic, "store-import-window-ar.png", "استيراد أصناف المستند"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        // The language is set before the window is made, because its texts and direction are
        // checked on the new window.
        UseLanguage(c.Lang);
        auto *w = MakeForm<TStore_FrmImportInvCSV>();
        Keep(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.Title));
        EXPECT_EQ(w->BtnImport->text(), c.Lang == loArabic ? QStringLiteral("استيراد") : QStringLiteral("Import"));
        // The Arabic comma is typed as the column separator.
        w->EdtColSep->clear();
        w->EdtColSep->setFocus();
        // Typed through the keyboard path and not set with setText, which shows that the field
        // accepts a separator outside ASCII.
        guitest::typeText(w->EdtColSep, QStringLiteral("،"));
        EXPECT_EQ(w->EdtColSep->text(), QStringLiteral("،"));
        w->EdtRowStart->setText(QStringLiteral("2"));
        w->edtColExpire->setText(QStringLiteral("3"));
        w->CmbDateFmt->setCurrentText(QStringLiteral("dd/mm/yyyy"));
        w->FOpenFileDialog = [path](QWidget *, const QString &) { return path; };
        w->BtnOpenFile->click();
        // The second data line ends with a separator and has no expiry, and it still counts as a
        // record.
        ASSERT_EQ(w->RecordCount(), 3);
        EXPECT_EQ(w->Grid1->Columns()->Items(2)->Caption(), QStringLiteral("كمية"));
        EXPECT_EQ(w->RecordText(2, 0), QStringLiteral("قلم-أزرق"));
        EXPECT_EQ(w->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        const QImage img = w->grab().toImage();
        EXPECT_FALSE(img.isNull());
        img.save(testenv::buildDir() + QStringLiteral("/screenshots-") + QLatin1String(c.File));
    }
}

// An import keeps the settings it read its file with for the next document's import on this
// workstation (the Stocktake button of the next count or opening stock opens the window with
// them): columns, rows, separators, the date format and how a missing quantity counts. A
// window closed without importing keeps nothing. The file filter names its files in the
// window's language.
TEST_F(ImportWindowTest, TheNextImportOpensWithTheSettingsTheLastOneUsed)
{
    const QString path = File(QStringLiteral("count.csv"), "code,qty,price,expiry,batch\nA1,2,3,07/03/2027,B1\n");
    // Puts the settings of a window into one line for comparison: the nine boxes in this order,
    // then the date format, then 1 or 0 for the tick.
    const auto settings = [](TStore_FrmImportInvCSV *W) {
        QStringList s;
        for (TMyEdit *e : {W->EdtColCode, W->EdtColQty, W->EdtColPrice, W->edtColExpire, W->EdtColBatch, W->EdtColSep,
                           W->EdtRowStart, W->EdtRowHeader, W->EdtRowEmpty})
            s << e->text();
        return s.join(QLatin1Char('|')) + QLatin1Char('|') + W->CmbDateFmt->currentText() + QLatin1Char('|')
               + (W->ChkQty1->isChecked() ? QLatin1Char('1') : QLatin1Char('0'));
    };
    const QString first = settings(Win);
    // The defaults of a first import: code in column 1, quantity in 2, -1 for the three columns
    // the file does not have, no date format, and a missing quantity counted as 1.
    EXPECT_EQ(first, QStringLiteral("1|2|-1|-1|-1|;|1|1|0||1"));
    QString filter;
    // Besides giving the path, the replaced dialog notes the filter it was offered, so the
    // filter's wording can be checked.
    Win->FOpenFileDialog = [&filter, path](QWidget *, const QString &Filter) {
        filter = Filter;
        return path;
    };
    Win->EdtColCode->setText(QStringLiteral("1"));
    Win->EdtColPrice->setText(QStringLiteral("3"));
    Win->edtColExpire->setText(QStringLiteral("4"));
    Win->EdtColBatch->setText(QStringLiteral("5"));
    Win->EdtColSep->setText(QStringLiteral(","));
    Win->EdtRowStart->setText(QStringLiteral("2"));
    Win->CmbDateFmt->setCurrentText(QStringLiteral("dd/mm/yyyy"));
    Win->ChkQty1->setChecked(false);
    Win->BtnOpenFile->click();
    EXPECT_EQ(filter, QStringLiteral("Text files (*.txt);;Comma-separated files (*.csv);;All files (*.*)"));
    ASSERT_EQ(Win->RecordCount(), 1);
    int taken = 0;
    Win->FCallBack = [&taken](TImportFieldsData &, bool &Taken) {
        ++taken;
        Taken = true;
    };
    // The import is what keeps the settings; loading the file is not enough.
    Win->BtnImport->click();
    EXPECT_EQ(taken, 1);
    const QString used = QStringLiteral("1|2|3|4|5|,|2|1|0|dd/mm/yyyy|0");

    auto *next = MakeForm<TStore_FrmImportInvCSV>();
    Keep(next);
    EXPECT_EQ(settings(next), used);

    // Changed and closed without importing: the next window still opens with what was used.
    next->EdtColQty->setText(QStringLiteral("7"));
    next->BtnClose->click();
    UseLanguage(loArabic);
    auto *arabic = MakeForm<TStore_FrmImportInvCSV>();
    Keep(arabic);
    // The kept settings do not depend on the language: the Arabic window opens with the same ones.
    EXPECT_EQ(settings(arabic), used);
    arabic->FOpenFileDialog = [&filter, path](QWidget *, const QString &Filter) {
        filter = Filter;
        return path;
    };
    arabic->BtnOpenFile->click();
    EXPECT_EQ(filter, QStringLiteral("ملفات نصية (*.txt);;ملفات مفصولة بفواصل (*.csv);;كل الملفات (*.*)"));
}

TEST_F(ImportWindowTest, ADatabaseOfAnOlderVersionGetsTheWindowTexts)
{
    TResEngine lib(testenv::sqlLibraryFile());
    ASSERT_TRUE(lib.IsLoaded());
    // The reader refers to lib, which is declared before it and so is destroyed after it; keep
    // that order.
    ScopedHook<std::function<QString(const QString &)>> reader(
        FStoreSqlReader, [&lib](const QString &Name) { return lib.GetRawSql(Name); });
    // Taking away the texts of these two windows makes the database look like one from before they
    // existed.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_ctrls WHERE FormId IN (207, 253)")), 1);
    // A name the company has changed for itself, which the upgrade must leave as it is.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_names SET NameL='Pieces' WHERE MainType=8 AND Id=23")), 1);
    TDbObject db(Engine.get());
    // The second run meets a database that is already upgraded: it must succeed too, and the count
    // of 4 shows that it adds no rows twice.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(UpgradeStoreWindowTexts(&db)) << run;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CtrlValue FROM admn_ctrls WHERE FormId=253 AND Lang=0 AND "
                                        "CtrlName='BtnImport'")),
                  QStringLiteral("استيراد"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_ctrls WHERE FormId=207")), QStringLiteral("4"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT NameL FROM admn_names WHERE MainType=8 AND Id=23")),
                  QStringLiteral("Pieces"))
            << "what a company edited stays";
    }
}

} // namespace
