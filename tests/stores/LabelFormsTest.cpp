// Label designs and barcode label printing offscreen on a real server.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "../controls/GridDriver.h"
#include "ItemMasterTestDb.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/MemoryRecordSet.h"
#include "foundation/dates/Gregorian.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportModel.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/forms/LabelForms.h"
#include "support/PageInk.h"

using namespace storetest;

namespace {

TEST(LabelContent, LinesAndCellsReadAsStoredUpToTheFirstEmptyLine)
{
    const struct {
        const char *Stored;
        int Rows;
        const char *Built; // as written back
    } cases[] = {
        {"", 0, ""},
        {"1;2;30;5;<CODE>;Arial;9", 1, "1;2;30;5;<CODE>;Arial;9"},
        {"1;2;30", 1, "1;2;30;;;;"},
        {"1;1;1;1;a;F;8\r\n\r\n2;2;2;2;b;F;8", 1, "1;1;1;1;a;F;8"},
        {"1;1;1;1;a;F;8\r\n2;2;2;2;b;F;8", 2, "1;1;1;1;a;F;8\r\n2;2;2;2;b;F;8"},
    };
    for (const auto &c : cases) {
        TMemoryRecordSet data;
        LabelContent::Parse(QString::fromUtf8(c.Stored), data);
        EXPECT_EQ(data.RowCount(), c.Rows) << c.Stored;
        EXPECT_EQ(LabelContent::Build(data), QString::fromUtf8(c.Built)) << c.Stored;
    }
}

class LabelFormsTest : public ItemMasterTest
{
protected:
    void SetUp() override
    {
        ItemMasterTest::SetUp();
        if (HasFatalFailure())
            return;
        // The engine's own field classes, as the program registers them.
        SavedFields = report::FieldTypeRegistrar().Classes();
        report::FieldTypeRegistrar().Clear();
        registerReportEngine();
        RegisterLabelForms();
        Units.Install(TStore_FrmBarcodePrint::AskUnit,
                      [](QWidget *, const QStringList &, const QVector<int> &Ids) { return Ids.value(1); });
    }
    void TearDown() override
    {
        report::FieldTypeRegistrar().Clear();
        report::FieldTypeRegistrar().RegisterClasses(SavedFields);
        ItemMasterTest::TearDown();
    }
    QList<const report::TVR_FieldClass *> SavedFields;
    // A design of 60 x 30 mm labels, Per labels a page, on A4 with 10 mm margins.
    void Design(int Per, const QString &Content)
    {
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_labels (LabelCode, LabelNameA, LabelNameL, PSize, PWidth, PHeight, "
                                      "POrient, ML, MT, MR, MB, LblCount, LblWidth, LblHeight, LabelData) VALUES ('1', "
                                      "'رفوف', 'Shelves', 5, 210, 297, 0, 10, 10, 10, 10, %1, 60, 30, '%2')")
                           .arg(QString::number(Per), Content)),
                  1);
    }
    TStore_FrmBarcodePrint *OpenPrint()
    {
        auto *f = Open<TStore_FrmBarcodePrint>();
        f->SetPremissions(31);
        return f;
    }
    ScopedHook<std::function<int(QWidget *, const QStringList &, const QVector<int> &)>> Units;
};

// Choosing A4 fills its size; a change in the content grid alone is a change to save; the
// content is stored a line per box, CR LF between them.
TEST_F(LabelFormsTest, TheDesignerKeepsTheSheetAndTheBoxes)
{
    auto *f = Open<TStore_FrmLabels>();
    f->SetPremissions(31);
    f->DoCtrlKey('N');
    ASSERT_TRUE(f->IsNewRecord());
    EXPECT_EQ(f->SpnLblCount->value(), 1);
    guitest::typeText(f->EdtCode, QStringLiteral("7"));
    guitest::typeText(f->EdtNameA, QStringLiteral("ملصق الرفوف"));
    f->CmbPaperSize->setCurrentIndex(f->CmbPaperSize->findText(QStringLiteral("A4")));
    f->CmbPaperSize->activated(f->CmbPaperSize->currentIndex());
    EXPECT_EQ(f->EdtPWidth->text(), QStringLiteral("210.000"));
    EXPECT_EQ(f->EdtPHeight->text(), QStringLiteral("297.000"));
    f->SpnLblCount->setValue(24);
    const guitest::GridDriver d{f->Grid1};
    const QStringList box = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("56"), QStringLiteral("8")};
    for (int c = 0; c < 4; ++c) {
        d.GoTo(c, 1);
        d.Type(box[c]);
        d.Key(Qt::Key_Return);
    }
    ASSERT_EQ(f->Data()->RowCount(), 1);
    f->Data()->SetValue(0, 4, QStringLiteral("سعر <PRICE1>"));
    f->Data()->SetValue(0, 5, QStringLiteral("Barcode Code128"));
    f->Data()->SetValue(0, 6, QStringLiteral("9"));
    Shown.clear();
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(PSize, ' ', PWidth=210, ' ', LblCount, ' ', LabelData) FROM stor_labels")),
              QStringLiteral("5 1 24 2;3;56;8;سعر <PRICE1>;Barcode Code128;9"));

    // A second box, from the grid only: the design counts as changed.
    EXPECT_FALSE(f->IsModified());
    f->Data()->InsertRow(1);
    for (int c = 0; c < 7; ++c)
        f->Data()->SetValue(1, c, QStringLiteral("1"));
    EXPECT_TRUE(f->IsModified());
    ASSERT_TRUE(f->DoSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LabelData FROM stor_labels")),
              QStringLiteral("2;3;56;8;سعر <PRICE1>;Barcode Code128;9\r\n1;1;1;1;1;1;1"));
}

// Lines of 3, 2 and 2.5 give 3, 2 and 2 labels, in line order.
TEST_F(LabelFormsTest, EveryWholeUnitOfQuantityIsALabel)
{
    Design(24, QStringLiteral("0;0;60;10;<CODE>;Arial;10"));
    SaveItem(QStringLiteral("A"), QStringLiteral("أ"));
    SaveItem(QStringLiteral("B"), QStringLiteral("ب"));
    SaveItem(QStringLiteral("C"), QStringLiteral("ج"));
    auto *f = OpenPrint();
    ASSERT_EQ(f->CmbLabels->count(), 1);
    EXPECT_EQ(f->CmbLabels->currentText(), QStringLiteral("Shelves"));
    ASSERT_TRUE(f->AddCode(QStringLiteral("A"), 3));
    ASSERT_TRUE(f->AddCode(QStringLiteral("B"), 2));
    EXPECT_FALSE(f->AddCode(QStringLiteral("none")));
    EXPECT_EQ(f->GetTotalLabelsCount(), 5);
    f->BCount = 5;
    const int lineOf[] = {-1, 0, 0, 0, 1, 1, -1};
    for (int label = 0; label <= 6; ++label)
        EXPECT_EQ(f->LineOfLabel(label), lineOf[label]) << label;
    ASSERT_TRUE(f->AddCode(QStringLiteral("C"), 2.5));
    EXPECT_EQ(f->GetTotalLabelsCount(), 7);
    EXPECT_EQ(f->GridItems->CellText(3, 3), QStringLiteral("2"));
}

// Four labels on a sheet of ten: positions 5 to 10 of the one page stay empty.
TEST_F(LabelFormsTest, ASheetPrintsOnlyTheLabelsThereAre)
{
    Design(10, QStringLiteral("0;0;60;10;<CODE>;Arial;10"));
    SaveItem(QStringLiteral("A"), QStringLiteral("أ"));
    auto *f = OpenPrint();
    ASSERT_TRUE(f->AddCode(QStringLiteral("A"), 4));
    QPointer<report::TRepDisplay> w = f->DoPreview();
    ASSERT_TRUE(w);
    EXPECT_EQ(f->MyRep->GetPagesCount(), 1);
    for (int p = 1; p <= 10; ++p)
        EXPECT_EQ(f->MyRep->OnPrintLabelNotify(p, 1, 1), p <= 4) << p;
    w->close();
}

// Every tag is filled wherever it stands; an expiry label carries the line's own date.
TEST_F(LabelFormsTest, TagsAreFilledEverywhereAndExpiryLabelsTakeTheirDate)
{
    Design(24, QStringLiteral("0;0;60;10;<CODE> <NAME> <CODE> <PRICE1>;Arial;10\r\n0;10;60;10;no tag;Arial;8"));
    const quint32 id = SaveItem(QStringLiteral("EXP1"), QStringLiteral("دواء"), 1, 12.5);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL='Syrup', BarcodeType=3 WHERE ItemId=%1").arg(id)), 1);
    auto *f = OpenPrint();
    ASSERT_TRUE(f->AddCode(QStringLiteral("EXP1"), 1));
    EXPECT_EQ(f->GetFieldText(0), QStringLiteral("EXP1 Syrup EXP1 12.50"));
    EXPECT_EQ(f->GetFieldText(1), QStringLiteral("no tag"));
    TStoreDetItem *line = f->Doc->Items()->Items(0);
    EXPECT_EQ(f->GetBarCodeParams(line), QStringLiteral("EXP1")) << "no expiry date yet";
    line->SetExpireDate(int(EncodeDate(2027, 3, 9)));
    EXPECT_EQ(f->GetBarCodeParams(line), QStringLiteral("EXP1/270309"));
}

// A label preview page in both languages, for the pictures in docs/.
TEST_F(LabelFormsTest, ALabelPreviewPageInBothLanguages)
{
    Design(24, QStringLiteral("2;2;56;7;<NAME>;DejaVu Sans;10\r\n2;10;56;12;<CODE>;Barcode Code128;10\r\n"
                              "2;23;56;6;<PRICE1>;DejaVu Sans;9"));
    const quint32 a = SaveItem(QStringLiteral("100245"), QStringLiteral("شاي أخضر"), 4, 7.5);
    const quint32 b = SaveItem(QStringLiteral("100246"), QStringLiteral("قهوة عربية"), 20, 32);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL=IF(ItemId=%1, 'Green tea', 'Arabic coffee') WHERE "
                                  "ItemId IN (%1, %2)")
                       .arg(QString::number(a), QString::number(b))),
              2);
    for (TLangOption lang : {loLatin, loArabic}) {
        UseLanguage(lang);
        auto *f = OpenPrint();
        ASSERT_TRUE(f->AddCode(QStringLiteral("100245"), 3));
        ASSERT_TRUE(f->AddCode(QStringLiteral("100246"), 2));
        QPointer<report::TRepDisplay> w = f->DoPreview();
        ASSERT_TRUE(w);
        w->resize(900, 1000);
        QCoreApplication::processEvents();
        // The page as the preview draws it: the first labels hold the first item.
        const QImage page = w->PageImage();
        ASSERT_FALSE(page.isNull());
        const QString name = lang == loLatin ? QStringLiteral("label-preview-en") : QStringLiteral("label-preview-ar");
        const QString dir = testenv::buildDir() + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        page.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        guitest::saveScreenshot(w, name + QStringLiteral("-window"));
        w->close();
    }
}

// The barcode button of a receipt window prints a label per whole unit of its lines: the
// popup takes the document's lines, chooses the first design and shows the page; a document
// without lines opens no popup.
TEST_F(LabelFormsTest, ADocumentsBarcodeButtonPrintsItsLinesLabels)
{
    Design(24, QStringLiteral("2;2;56;7;<NAME>;DejaVu Sans;10\r\n2;10;56;12;<CODE>;DejaVu Sans;10"));
    // Items named in both languages whose labels carry their code, as the items window saves them.
    for (const auto &[code, nameA, nameL] : {std::tuple{"100245", "شاي أخضر", "Green tea"},
                                             std::tuple{"100246", "قهوة عربية", "Arabic coffee"}}) {
        auto item = NewItem();
        item->SetCode(QLatin1String(code));
        item->SetNameA(QString::fromUtf8(nameA));
        item->SetNameL(QLatin1String(nameL));
        item->SetBarcodeType(btSimple);
        item->Units()->Items(0)->SetPPrice(Money::fromDouble(6));
        item->Units()->Items(0)->SetPrices(0, Money::fromDouble(10));
        ASSERT_TRUE(item->Save()) << item->ErrCode;
    }
    auto *f = dynamic_cast<TStore_FrmDocAdd *>(OpenFormClass(QStringLiteral("TStore_FrmDocAdd"), nullptr));
    ASSERT_NE(f, nullptr);
    Keep(f);
    ASSERT_TRUE(f->IsButtonVisible(f->btnBarCode));

    // No lines yet: nothing to print, no popup.
    int popups = 0;
    auto countPopups = [&popups] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = dynamic_cast<TStore_FrmBarcodePopupPrint *>(w); p && p->isVisible()) {
                ++popups;
                p->close();
            }
    };
    QTimer::singleShot(0, countPopups);
    QTest::mouseClick(f->btnBarCode, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(popups, 0);

    const guitest::GridDriver d = Driver(f);
    const struct {
        const char *Code, *Qty;
    } lines[] = {{"100245", "3"}, {"100246", "2.5"}};
    for (int i = 0; i < 2; ++i) {
        EnterCode(f, QLatin1String(lines[i].Code));
        d.GoTo(Col(f, 4), i + 1);
        d.Type(QLatin1String(lines[i].Qty));
        d.Key(Qt::Key_Return);
    }
    ASSERT_EQ(Lines(f)->Count(), 2);
    f->DoCtrlKey('S');
    ASSERT_GT(f->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();

    // The popup is modal and shows its preview at once: looked at while it is up, then closed.
    QStringList cells;
    int labels = 0, inkTop = 0, inkBelow = 0;
    QTimer::singleShot(0, [&] {
        TStore_FrmBarcodePopupPrint *p = nullptr;
        for (QWidget *x : QApplication::topLevelWidgets())
            if (auto *q = dynamic_cast<TStore_FrmBarcodePopupPrint *>(x); q && q->isVisible())
                p = q;
        report::TRepDisplay *w = testpage::ShownPreview();
        if (!p || !w) {
            ADD_FAILURE() << "popup " << (p != nullptr) << ", preview " << (w != nullptr);
            if (p)
                p->close();
            return;
        }
        labels = p->BCount;
        for (int r = 1; r <= 2; ++r)
            for (int c = 0; c < 4; ++c)
                cells << p->GridItems->CellText(c, r);
        w->resize(900, 1000);
        QCoreApplication::processEvents();
        const QImage page = w->PageImage();
        // Two rows of the sheet's eight hold the five labels; the rest of the page is blank.
        inkTop = testpage::InkDots(page, 0, page.height() / 4);
        inkBelow = testpage::InkDots(page, page.height() / 4);
        w->close();
        p->close();
    });
    QTest::mouseClick(f->btnBarCode, Qt::LeftButton);
    EXPECT_EQ(labels, 5) << "3 and the whole 2 of 2.5";
    EXPECT_EQ(cells, (QStringList{QStringLiteral("100245"), QStringLiteral("Green tea"), QStringLiteral("100245"),
                                  QStringLiteral("3"), QStringLiteral("100246"), QStringLiteral("Arabic coffee"),
                                  QStringLiteral("100246"), QStringLiteral("2")}));
    EXPECT_GT(inkTop, 300) << "the page shows the labels";
    EXPECT_EQ(inkBelow, 0);
    EXPECT_EQ(Lines(f)->Count(), 2) << "the document keeps its lines";
}

} // namespace
