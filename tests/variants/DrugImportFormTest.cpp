// The medicine import window: files without a header and with tab separators, the data
// terminal's handshake (a scripted terminal, and a real serial port on a pseudo terminal),
// the rows handed on with their GTIN, batch, serial number and expiry date, unreadable
// dates passed over and kept, and the window's texts in both languages.

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include "StoreWinFixture.h"
#include "TerminalLinks.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "variants/RegisterVariants.h"
#include "variants/pharma/DrugImportForm.h"
#include "appcore/masterdata/MasterTexts.h"

namespace {

using namespace storetest;

// Drives the import window and checks what it loads, what it hands to a callback and what stays in
// its grid. Rows come in by two paths: Load writes bytes to a temporary file and presses the open
// button, while Read swaps in a scripted link and presses the read button. Row then gives a loaded
// record as text, and Import presses the import button with a callback that records what it is
// given. The column, row and date boxes are filled before loading, because the click does the
// reading. SetUp prepares a new window for each test.
int Day(int Y, int M, int D)
{
    // Day zero is 30 December 1899, so 1 January 1900 is 2. The arguments run year, month, day:
    // Day(2027, 11, 5) is 5 November.
    return int(QDate(1899, 12, 30).daysTo(QDate(Y, M, D)));
}

// Copies of a row's fields, so a test can compare them after the import has ended.
struct TGot
{
    QString GTIN, Pn, Sr;
    // A day number as Day counts it, or -1 when the row's date cell is empty.
    int Expire;
};

class DrugImportFormTest : public StoreWinTest
{
protected:
    void SetUp() override
    {
        StoreWinTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the failure is looked
        // for here before a window is built on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Dir.isValid());
        Win = MakeForm<TStore_FrmImportInvDrug>();
        Keep(Win);
    }
    void Load(const QByteArray &Bytes)
    {
        const QString path = Dir.filePath(QStringLiteral("packs.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        // Closing flushes QFile's buffer; without it the click could find the file short or empty.
        f.close();
        // The path is captured by value because the lambda stays in the window after this function
        // has returned.
        Win->FOpenFileDialog = [path](QWidget *, const QString &) { return path; };
        Win->BtnOpenFile->click();
    }
    // Takes the number of cells from the window, so comparing the result with a list also catches
    // a missing or extra column.
    QStringList Row(int R) const
    {
        QStringList l;
        for (int c = 0; c < Win->FieldCount(); ++c)
            l << Win->RecordText(R, c);
        return l;
    }
    void Read(TTerminal &T)
    {
        // The link works on the caller's T through a pointer, so the test can look at Written and
        // Closed after the click. The former factory comes back on return.
        ScopedHook<TCommLinkFactory> link(FCreateCommLink, [&T] { return std::make_unique<TFakeLink>(&T); });
        Win->RadDevice->setChecked(true);
        Win->BtnRead->click();
    }
    // Imports with a handler that takes every row but those of that GTIN.
    std::vector<TGot> Import(const QString &Refused = QString())
    {
        std::vector<TGot> got;
        Win->FCallBack = [&got, Refused](TImportFieldsData &Row, bool &Taken) {
            auto &d = dynamic_cast<TImportDrugFieldsData &>(Row);
            // Recorded before the decision, so a refused row is in the result too.
            got.push_back({d.GTIN(), d.Pn(), d.Sr(), d.Expire});
            // With the default argument this refuses only a row whose GTIN is empty.
            Taken = d.GTIN() != Refused;
        };
        Win->BtnImport->click();
        return got;
    }

    QTemporaryDir Dir;
    TStore_FrmImportInvDrug *Win = nullptr;
};

TEST_F(DrugImportFormTest, FilesWithoutHeaderOrWithTabs)
{
    EXPECT_EQ(Win->EdtColCode->objectName(), QStringLiteral("EdtColGTIN"));
    EXPECT_EQ(Win->EdtColCode->text(), QStringLiteral("1"));
    EXPECT_EQ(Win->EdtColQty->text(), QStringLiteral("2"));
    EXPECT_EQ(Win->EdtColPrice->text(), QStringLiteral("-1"));

    // Header row 0 means that no line gives the captions, so the grid makes up "Col 1" and "Col
    // 2". Rows count from 1: start row 3 passes over the first two lines and loads the last two.
    Win->EdtRowHeader->setText(QStringLiteral("0"));
    Win->EdtRowStart->setText(QStringLiteral("3"));
    Load("skip;me\nand;me\n06281000000017;B1\n06281000000024;B2\n");
    ASSERT_EQ(Win->RecordCount(), 2);
    // The data columns begin at grid column 1, while Row and RecordText count the cells from 0.
    EXPECT_EQ(Win->Grid1->Columns()->Items(1)->Caption(), QStringLiteral("Col 1"));
    EXPECT_EQ(Win->Grid1->Columns()->Items(2)->Caption(), QStringLiteral("Col 2"));
    EXPECT_EQ(Row(0), (QStringList{QStringLiteral("06281000000017"), QStringLiteral("B1")}));

    // With the separator box empty, a tab parts the cells.
    Win->EdtColSep->clear();
    // This file has one line, so the start row has to go back from 3 to 1 for it to be loaded.
    Win->EdtRowStart->setText(QStringLiteral("1"));
    Load("06281000000017\tB1\tS1\n");
    ASSERT_EQ(Win->RecordCount(), 1);
    EXPECT_EQ(Row(0), (QStringList{QStringLiteral("06281000000017"), QStringLiteral("B1"), QStringLiteral("S1")}));
}

TEST_F(DrugImportFormTest, TheTerminalsLinesLoseTheirLastCharacter)
{
    TTerminal t;
    // The trailing X of each data line is the character to be dropped: "S1X" must arrive as "S1".
    // "ACK" opens the talk and "OVER" ends it; neither becomes a row.
    t.Answers = "ACK\r06281000000017;B1;S1X\r06281000000024;B2;S2X\rOVER\r";
    Read(t);
    ASSERT_EQ(Win->RecordCount(), 2);
    EXPECT_EQ(Row(0), (QStringList{QStringLiteral("06281000000017"), QStringLiteral("B1"), QStringLiteral("S1")}));
    EXPECT_EQ(Row(1), (QStringList{QStringLiteral("06281000000024"), QStringLiteral("B2"), QStringLiteral("S2")}));
    // One "READ", then one "ACK" more than there are data lines: three for two lines here, two for
    // the single line of the pseudo terminal test.
    EXPECT_EQ(t.Written, QByteArray("READ\rACK\rACK\rACK\r"));
    EXPECT_TRUE(t.Closed);

    // Silence after a line keeps the rows received so far.
    TTerminal quiet;
    quiet.Answers = "ACK\r06281000000031;B3;S3X\r";
    Read(quiet);
    // One row and not three: a new reading replaces the rows of the one before.
    ASSERT_EQ(Win->RecordCount(), 1);
    EXPECT_EQ(Row(0).at(2), QStringLiteral("S3"));
    EXPECT_TRUE(quiet.Closed);

    // No "ACK": nothing is read.
    TTerminal deaf;
    Shown.clear();
    Read(deaf);
    // The row of the previous reading is gone too, although this one brought nothing.
    EXPECT_EQ(Win->RecordCount(), 0);
    EXPECT_TRUE(Shown.contains(masterdata::BiText(QStringLiteral("The terminal did not answer in time"),
                                                   QStringLiteral("لم يرد الجهاز في الوقت المحدد"))));
}

TEST_F(DrugImportFormTest, ASerialPortOnAPseudoTerminal)
{
    // The master end plays the data terminal, and the link opens the slave by its device name. The
    // test holds its own slave descriptor to the end, because Linux reports a hang-up on a master
    // whose last slave is closed.
    int master = -1, slave = -1;
    char name[128] = {0};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    const QString device = QString::fromLocal8Bit(name);
    {
        ScopedHook<TCommLinkFactory> link(FCreateCommLink, [&] {
            return std::make_unique<TPtyLink>(master, device, QByteArray("ACK\r06281000000017;B1;S1#\rOVER\r"));
        });
        Win->RadDevice->setChecked(true);
        Win->BtnRead->click();
    }
    ASSERT_EQ(Win->RecordCount(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Row(0), (QStringList{QStringLiteral("06281000000017"), QStringLiteral("B1"), QStringLiteral("S1")}));
    const QByteArray sent("READ\rACK\rACK\r");
    EXPECT_EQ(ReceivedByTerminal(master, int(sent.size())), sent);
    ::close(slave);
    ::close(master);
}

// Each row goes to the importer with its pack's data cut to the lengths the lines keep;
// two-digit years take the nearest century; a date that cannot be read is reported and its
// row kept, and the import goes on with the next rows.
TEST_F(DrugImportFormTest, RowsReachTheImporterAndUnreadableDatesStay)
{
    // The file's order is GTIN, serial, batch, date. The quantity box holds the batch's column (3)
    // and the price box the serial's (2), as the Pn and Sr checks below confirm.
    Win->EdtColQty->setText(QStringLiteral("3"));
    Win->EdtColPrice->setText(QStringLiteral("2"));
    Win->edtColExpire->setText(QStringLiteral("4"));
    Win->CmbDateFmt->setCurrentText(QStringLiteral("dd/mm/yy"));
    Win->EdtRowStart->setText(QStringLiteral("2"));
    // Longer than the 20 characters expected after the import. The first GTIN is overlong as well:
    // its 18 digits must come out as the first 14.
    const QByteArray serial(25, 'S');
    Load("GTIN;SR;PN;XD\n"
         "062810000000171234;" + serial + ";B1;05/11/27\n"
         "06281000000024;S2;B2;xx/11/27\n"
         "06281000000031;S3;B3;\n"
         "06281000000048;S4;B4;01/02/98\n");
    ASSERT_EQ(Win->RecordCount(), 4);
    QStringList errors;
    ScopedHook<std::function<void(const QStringList &)>> shown(StoreHooks::ShowImportErrors,
                                                               [&errors](const QStringList &E) { errors = E; });
    // Refusing the third pack leaves two reasons for a row to stay in the grid: a date that cannot
    // be read and a handler that says no.
    const std::vector<TGot> got = Import(QStringLiteral("06281000000031"));
    ASSERT_EQ(got.size(), 3u) << "the row of the unreadable date is not handed on";
    EXPECT_EQ(got[0].GTIN, QStringLiteral("06281000000017"));
    EXPECT_EQ(got[0].Sr, QString(20, QLatin1Char('S')));
    EXPECT_EQ(got[0].Pn, QStringLiteral("B1"));
    EXPECT_EQ(got[0].Expire, Day(2027, 11, 5));
    EXPECT_EQ(got[1].GTIN, QStringLiteral("06281000000031"));
    EXPECT_EQ(got[1].Expire, -1) << "an empty cell";
    // The expected 1998 holds while today is nearer to 1998 than to 2098, that is before 2048.
    EXPECT_EQ(got[2].Expire, Day(1998, 2, 1)) << "the century nearest today";
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("Row 2"))) << errors.first().toStdString();
    // The grid keeps what was not taken: the unreadable date and the refused pack.
    ASSERT_EQ(Win->RecordCount(), 2);
    EXPECT_EQ(Win->RecordText(0, 0), QStringLiteral("06281000000024"));
    EXPECT_EQ(Win->RecordText(1, 0), QStringLiteral("06281000000031"));
}

TEST_F(DrugImportFormTest, AHandlerErrorAsksWhetherToGoOn)
{
    Win->EdtRowHeader->setText(QStringLiteral("0"));
    Load("06281000000017;B1\n06281000000024;B2\n");
    int calls = 0;
    Win->FCallBack = [&calls](TImportFieldsData &, bool &) {
        ++calls;
        throw std::runtime_error("refused");
    };
    // Set before the click, since the question comes up while the import is running.
    Answer = msbNo;
    Win->BtnImport->click();
    // A single call shows that answering No ends the import at the first error.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Shown.contains(masterdata::BiText(QStringLiteral("A row could not be read.\nDo you want to continue?"),
                                                   QStringLiteral("تعذرت قراءة سطر.\nهل تريد المتابعة؟"))));
    EXPECT_EQ(Win->RecordCount(), 1) << "only the rows met before stay";
}

TEST_F(DrugImportFormTest, TheWindowInBothLanguagesAndTheHook)
{
    const struct {
        TLangOption Lang;
        const char *Title, *Import, *Device;
    } cases[] = {{loLatin, "Import medicine packs", "Import the data", "Data terminal"},
                 {loArabic, "استيراد أصناف مستند", "استيراد البيانات", "جهاز الجرد الآلي"}};
    for (const auto &c : cases) {
        // The language is set before the window is made, so the texts checked are those of a newly
        // opened window; the one from SetUp plays no part.
        UseLanguage(c.Lang);
        auto *w = MakeForm<TStore_FrmImportInvDrug>();
        Keep(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.Title));
        EXPECT_EQ(w->BtnImport->text(), QString::fromUtf8(c.Import));
        EXPECT_EQ(w->RadDevice->text(), QString::fromUtf8(c.Device));
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("LblColGTIN"))->text(), QStringLiteral("GTIN"));
        // Arabic typed into the text boxes.
        for (TMyEdit *e : {w->EdtColSep, w->EdtRowSep}) {
            e->clear();
            e->setFocus();
            guitest::typeText(e, QStringLiteral("،"));
            EXPECT_EQ(e->text(), QStringLiteral("،"));
        }
        w->close();
    }
    // Emptied first, so that a function left by an earlier registration cannot make the check
    // pass.
    ScopedHook<TItemsImportDlgFunc> hook(StoreHooks::DoPharmaImportDlg, nullptr);
    registerVariants();
    EXPECT_TRUE(bool(StoreHooks::DoPharmaImportDlg)) << "on every workstation";
}

} // namespace
