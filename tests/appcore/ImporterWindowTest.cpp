// The importer window: file, format choices, preview, mapping and the import run.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "AppcoreTestDb.h"
#include "appcore/import/FormBaseImporter.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "support/TestEnv.h"
#include "support/PrintQString.h"

namespace {

// Items: code, name and price; a price that is not a number fails the line.
class TItemsImporter : public TDataImporterCSVExtLog
{
public:
    // Accepted rows in file order, each as code, name and price text. Nothing here empties the
    // list between runs, so a test that imports twice clears it itself.
    QList<QStringList> Imported;

protected:
    // The order of the calls numbers the fields from 1, and DoImportItem reads them back by those
    // numbers (3 is the price). It also sets the row order of the mapping grid, so all three must
    // change together.
    void FillFieldsNames() override
    {
        AddFieldName(QStringLiteral("الرمز"));
        AddFieldName(QStringLiteral("الاسم"));
        AddFieldName(QStringLiteral("السعر"));
    }
    bool DoImportItem(int Index) override
    {
        TDataRow *r = GetRow(Index);
        QString price;
        // An unmapped price comes back as "0", which parses as a number, so leaving the price out
        // never refuses a line.
        r->GetFieldDef(3, QStringLiteral("0"), price);
        bool ok = false;
        price.toDouble(&ok);
        if (!ok) {
            // Index counts file lines from 0, header included: the bad price in ItemsText is on
            // the fourth line, so Index is 3 and the message says 4.
            DoLog(QStringLiteral("سعر غير صحيح في السطر %1").arg(Index + 1));
            return false;
        }
        Imported.append({r->Fields(1), r->Fields(2), price});
        return true;
    }
};

class TFrmItemsImport : public TFormBaseImporter
{
public:
    using TFormBaseImporter::TFormBaseImporter;
    // The cast is unchecked and holds because GetImporterClass below makes the list a
    // TItemsImporter.
    TItemsImporter *Items() const { return static_cast<TItemsImporter *>(DataList()); }

protected:
    void GetCaption(QString &Caption) override { Caption = QStringLiteral("استيراد الأصناف"); }
    std::unique_ptr<TDataImporterCSV> GetImporterClass() override { return NewImporter<TItemsImporter>(); }
};

// Sends each character as a key press with key code 0, so only the event's text carries it. That
// lets Arabic through whatever the keyboard layout; no release follows.
void TypeText(QWidget *w, const QString &text)
{
    w->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

class ImporterWindowTest : public apptest::AppDbTest
{
protected:
    void SetUp() override
    {
        apptest::AppDbTest::SetUp();
        // A fatal failure here skips the test body but still runs TearDown, where resetting an
        // empty Form does no harm.
        ASSERT_TRUE(Dir.isValid());
        Form.reset(MakeForm<TFrmItemsImport>());
    }
    void TearDown() override
    {
        Form.reset();
        apptest::AppDbTest::TearDown();
    }
    // The file is closed, and so flushed, when f goes out of scope, before the caller hands the
    // path to the window. EXPECT is used because ASSERT cannot return from a function with a
    // result.
    QString Write(const QString &Name, const QByteArray &Bytes)
    {
        const QString path = Dir.filePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }
    QString Cell(int Col, int Row) { return Form->Grid1->CellText(Col, Row); }
    // Entry i goes to field i + 1 and names a file column counted from 1, with "0" for unmapped.
    // The list must not outrun the grid's rows, since item() returns null past them.
    void Map(std::initializer_list<const char *> cols)
    {
        int i = 0;
        for (const char *c : cols)
            Form->grd1->item(i++, 1)->setText(QString::fromUtf8(c));
    }

    QTemporaryDir Dir;
    std::unique_ptr<TFrmItemsImport> Form;
};

const QString ItemsText = QStringLiteral("رمز;اسم;سعر\n"
                                         "1;قلم أزرق;2.5\n"
                                         "2;\"دفتر; كبير\";7\n"
                                         "3;ممحاة;غير معروف\n");

TEST_F(ImporterWindowTest, PreviewAndImportOfAnArabicFile)
{
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("استيراد الأصناف"));
    ASSERT_EQ(Form->grd1->rowCount(), 3);
    EXPECT_EQ(Form->grd1->item(1, 0)->text(), QStringLiteral("الاسم"));
    EXPECT_EQ(Form->grd1->item(1, 1)->text(), QStringLiteral("0"));
    EXPECT_FALSE(Form->BtnStopImport->isEnabled());
    EXPECT_FALSE(Form->EdtColSep->isEnabled());

    // Encoding and quote are chosen before the file is opened because opening already fills the
    // preview with them.
    Form->chkUtf8->setChecked(true);
    Form->CmbQtation->setCurrentIndex(2);
    Form->OpenDataFile(Write(QStringLiteral("items.csv"), ItemsText.toUtf8()));
    EXPECT_EQ(Form->LblLinesCount->text(), QStringLiteral("4"));
    EXPECT_EQ(Form->FirstDataRow, 2);
    EXPECT_EQ(Form->Grid1->ColCount(), 3);
    // One caption row, three data rows and a blank last row, which the check of Cell(0, 4)
    // confirms.
    EXPECT_EQ(Form->Grid1->RowCount(), 5);
    EXPECT_EQ(Form->Grid1->ColsCaptions(), (QStringList{"رمز", "اسم", "سعر"}));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("قلم أزرق"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("دفتر; كبير"));
    EXPECT_EQ(Cell(0, 4), QString());

    Form->show();
    // Lets the pending show and layout events run so the grabbed picture has the window's real
    // layout.
    QCoreApplication::processEvents();
    {
        const QString dir = testenv::buildDir() + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        Form->grab().save(dir + QStringLiteral("/importer-window.png"));
    }

    // Code from column 1, name from column 2, the price unmapped (its default "0").
    Map({"1", "2", "0"});
    QTest::mouseClick(Form->BtnImport, Qt::LeftButton);
    ASSERT_EQ(Form->Items()->Imported.size(), 3);
    EXPECT_EQ(Form->Items()->Imported[1], (QStringList{"2", "دفتر; كبير", "0"}));
    // The bar is full when the last line is done, and the import ends with its counts.
    EXPECT_EQ(Form->pb1->value(), 4);
    // The bar counts all four file lines, header included, while the counts label speaks only of
    // the three data lines.
    EXPECT_EQ(Form->pb1->value(), Form->pb1->maximum());
    EXPECT_EQ(Form->LblImportCounts->text(), QStringLiteral("Lines read: 3, stored: 3, refused: 0"));
    EXPECT_TRUE(Form->BtnImport->isEnabled());
    EXPECT_FALSE(Form->BtnStopImport->isEnabled());

    // Mapped price: the line with a word for a price fails, is logged and kept.
    Form->Items()->Imported.clear();
    Map({"1", "2", "3"});
    Form->ImportData();
    EXPECT_EQ(Form->Items()->Imported.size(), 2);
    // The whole text is compared, so nothing from the first run may be left in the log.
    EXPECT_EQ(Form->EdtLog->toPlainText(),
              QStringLiteral("سعر غير صحيح في السطر 4\nLines read: 3, stored: 2, refused: 1"));
    // The refused line is kept as it stood in the file, separators included.
    EXPECT_EQ(Form->Items()->Log(), (QStringList{QStringLiteral("3;ممحاة;غير معروف")}));

    // A mapping that is not a number stops everything before the first line.
    Form->Items()->Imported.clear();
    Map({"1", "ب", "3"});
    Form->ImportData();
    EXPECT_TRUE(Form->Items()->Imported.isEmpty());
    ASSERT_FALSE(Msgs->Shown.isEmpty());
    EXPECT_EQ(Msgs->LastText(), QStringLiteral("'ب' is not a valid integer value"));
}

TEST_F(ImporterWindowTest, TypedSeparatorWindows1256AndRows)
{
    // An Arabic comma typed as the user's separator, the file in Windows-1256.
    const QString text = QStringLiteral("رمز،اسم\n10،سكر\n11،شاي أخضر\n12،بن\n");
    QStringEncoder enc("windows-1256");
    const QByteArray ansi = enc(text);
    // This choice enables the separator box and must come before the typing: a disabled widget
    // ignores key presses.
    Form->CmbColSep->setCurrentIndex(3);
    EXPECT_TRUE(Form->EdtColSep->isEnabled());
    TypeText(Form->EdtColSep, QStringLiteral("،"));
    EXPECT_EQ(Form->EdtColSep->text(), QStringLiteral("،"));
    // Header row 3 after the first data row 2: the data starts below the header.
    Form->edtEdtRowHeader->SetValue(3);
    Form->OpenDataFile(Write(QStringLiteral("ansi.txt"), ansi));
    // The later of the chosen row 2 and the line after the header, 3 + 1, wins.
    EXPECT_EQ(Form->FirstDataRow, 4);
    EXPECT_EQ(Form->Grid1->ColsCaptions(), (QStringList{"11", "شاي أخضر", "<3>"}));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("بن"));

    Form->edtEdtRowHeader->SetValue(0);
    Form->edtDisplayedRowCount->SetValue(2);
    Form->FormatTableData();
    // Without a header the chosen row 2 applies again, so the 4 worked out before did not replace
    // the user's choice.
    EXPECT_EQ(Form->FirstDataRow, 2);
    EXPECT_EQ(Form->Grid1->RowCount(), 3);
    EXPECT_EQ(Form->Grid1->ColsCaptions(), (QStringList{"<1>", "<2>", "<3>"}));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("شاي أخضر"));

    // The other encoding box reads the same bytes as something else.
    Form->chkUtf8->setChecked(true);
    Form->FormatTableData();
    EXPECT_NE(Cell(1, 2), QStringLiteral("شاي أخضر"));
}

} // namespace

// A file that cannot be opened is refused in the user's language, naming the file and what
// to check; the window keeps the file it had.
TEST_F(ImporterWindowTest, AFileThatCannotBeOpenedIsSaidInTheUsersLanguage)
{
    const QString kept = Write(QStringLiteral("items.csv"), ItemsText.toUtf8());
    Form->OpenDataFile(kept);
    // The message shows the path with the platform's separators, though the window is given it
    // with forward slashes.
    const QString missing = QDir::toNativeSeparators(Dir.filePath(QStringLiteral("gone.csv")));
    const struct
    {
        TLangOption Lang;
        QString Says;
    } langs[] = {
        {loLatin, QStringLiteral("The file %1 cannot be opened: check that it is there and that you may read it.")},
        {loArabic, QStringLiteral("تعذر فتح الملف %1: تأكد من وجوده ومن أنك تستطيع قراءته.")},
    };
    for (const auto &l : langs) {
        SCOPED_TRACE(int(l.Lang));
        Helper->SetLang(l.Lang);
        // Emptied on each turn so that a message from the previous language cannot satisfy the
        // check.
        Msgs->Shown.clear();
        Form->OpenDataFile(Dir.filePath(QStringLiteral("gone.csv")));
        EXPECT_EQ(Msgs->LastText(), l.Says.arg(missing));
        EXPECT_EQ(Form->EdtDataFile->text(), kept);
    }
    Helper->SetLang(loLatin);
}
