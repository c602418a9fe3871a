// The report designer's window: field codes and their main types, the code list's keys,
// the preview in both directions, the font and fill controls, ".vrp" files, Arabic typed
// into its fields and its texts in both languages.

#include "AppcoreTestDb.h"
#include "TestFields.h"

#include "../controls/GuiFixture.h"
#include "controls/MyEdit.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/designer/FrmReportDesign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace report;

namespace {

// A designer whose code catalogue is given by the test.
class TTestDesigner : public TFrmReportDesign {
public:
    using TFrmReportDesign::TFrmReportDesign;
    // Fills the two lookups the window reads its codes from: the section names in order, and the
    // captions with their codes under each. A virtual call made inside the base constructor would
    // not reach this override, so the catalogue has to be loaded after construction.
    void LoadFieldsCodes() override
    {
        FIniSections = {"1", "15", "16"};
        FIni["1"] = {{"Report title", 10001}};
        FIni["15"] = {{"Fifteen", 150012}};
        FIni["16"] = {{"Company name", 1601}, {"Company phone", 1603}};
        // The items follow the order of FIniSections, so a test can pick a section by index: 0 is
        // "1", 1 is "15", 2 is "16".
        CmbMainType->addItems(FIniSections);
    }
};

// Each case calls open() itself, since some must set things up before the window exists. TearDown
// closes whatever window is left while the base fixture is still up.
class DesignerWindowTest : public apptest::AppDbTest {
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        AppDbTest::SetUp();
    }
    TTestDesigner *open()
    {
        // A second open() in one case replaces the window: the new one is made first, then the old
        // one is deleted.
        w.reset(MakeForm<TTestDesigner>());
        w->SetUseCombo(true);
        // Qt reports a child as visible only inside a shown window, so the isVisible checks depend
        // on this.
        w->show();
        return w.get();
    }
    // A field of the type in the table row, selected.
    TFldData *add(int Type, int Code = 0)
    {
        // The selected section receives the new field, so the table row is chosen again before
        // each add, whatever the case selected in between.
        w->RepDesign()->SelectSection(w->RepDesign()->TableRow());
        w->DoAddReportField(Type, 0, Code);
        return w->RepDesign()->SelectedField();
    }
    void TearDown() override
    {
        // Null when the case never opened a window or failed before doing so.
        if (w) {
            Msgs->Answer = msbNo; // closed without saving what the case left
            w->close();
            w.reset();
        }
        AppDbTest::TearDown();
    }
    // Declared before w, so it is destroyed after it.
    test::ScopedBuiltinFields fields;
    std::unique_ptr<TTestDesigner> w;
};

} // namespace

TEST_F(DesignerWindowTest, AFieldCodeShowsItsMainTypeAndCode)
{
    open();
    struct Case {
        int Code;
        QString MainType;
        int Listed;
    };
    // The section is a leading part of the code, and codes differ in length: 1603 belongs to "16",
    // 150012 to "15" and 10001 to "1". Code 0 has no section, so the combo shows nothing and the
    // list is empty.
    for (const Case &c : {Case{1603, "16", 2}, Case{150012, "15", 1}, Case{10001, "1", 1}, Case{0, "", 0}}) {
        TFldData *f = add(vrftText, c.Code);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(w->GrpObject->isVisible());
        EXPECT_EQ(w->CmbMainType->currentText(), c.MainType) << c.Code;
        EXPECT_EQ(w->LstFieldCodes->count(), c.Listed) << c.Code;
        // With code 0 the list has no current item to read.
        if (c.Code > 0) {
            ASSERT_NE(w->LstFieldCodes->currentItem(), nullptr) << c.Code;
            EXPECT_EQ(w->LstFieldCodes->currentItem()->data(Qt::UserRole).toInt(), c.Code);
        }
        EXPECT_EQ(w->EdtFieldCode->text(), QString::number(c.Code));
    }
    // Choosing a code gives the field its code and its name.
    TFldData *f = add(vrftText);
    // The new field has code 0, so the list starts empty and a main type must be chosen before a
    // row can be. Index 2 is section "16", and row 1 is its second entry, 1603.
    w->CmbMainType->setCurrentIndex(2);
    w->CmbMainTypeClick();
    w->LstFieldCodes->setCurrentRow(1);
    w->LstFieldCodesClick();
    EXPECT_EQ(f->FieldCode(), 1603);
    EXPECT_EQ(static_cast<TFldText *>(f)->Text(), QStringLiteral("Company phone"));
    EXPECT_EQ(w->EdtText->text(), QStringLiteral("Company phone"));
}

TEST_F(DesignerWindowTest, CodeListKeysInsertAndDelete)
{
    open();
    auto *f = static_cast<TFldText *>(add(vrftText, 1601));
    // The answer is set up before the key press, because a modal dialog holds the caller until it
    // is closed.
    guitest::onNextModal([](QWidget *dlg) {
        dlg->findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(QStringLiteral("abc"));
        QMetaObject::invokeMethod(dlg, "accept");
    });
    QTest::keyClick(w->LstFieldCodes, Qt::Key_Insert);
    // "abc" is no number and counts as 0, and the field's text becomes "#" followed by that code.
    EXPECT_EQ(f->FieldCode(), 0);
    EXPECT_EQ(f->Text(), QStringLiteral("#0"));
    EXPECT_EQ(w->LblFieldCode->text(), QStringLiteral("0"));
    guitest::onNextModal([](QWidget *dlg) {
        dlg->findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(QStringLiteral("1102"));
        QMetaObject::invokeMethod(dlg, "accept");
    });
    QTest::keyClick(w->LstFieldCodes, Qt::Key_Insert);
    // 1102 is in no section of the test catalogue, yet a typed code is accepted and shown by its
    // number.
    EXPECT_EQ(f->FieldCode(), 1102);
    EXPECT_EQ(f->Text(), QStringLiteral("#1102"));
    // Delete also leaves code 0, but clears the text instead of writing "#0".
    QTest::keyClick(w->LstFieldCodes, Qt::Key_Delete);
    EXPECT_EQ(f->FieldCode(), 0);
    EXPECT_EQ(f->Text(), QString());
}

TEST_F(DesignerWindowTest, PreviewShowsTheRowsInBothDirections)
{
    open();
    w->SetDesignName(QStringLiteral("Slip"));
    add(vrftDbText);
    struct Shown {
        int Rows;
        TVR_Direction Lang;
        QString Title;
    };
    QList<Shown> shown;
    // The values are copied inside the callback, so the checks need nothing from the display after
    // DoPreviewReport returns.
    ScopedHook<std::function<void(TRepDisplay *)>> hook(TFrmReportDesign::FPreviewShown, [&](TRepDisplay *d) {
        shown.append({d->MyRep()->GetRowCount(), d->MyRep()->GetPrintLang(), d->windowTitle()});
    });
    guitest::onNextModal([](QWidget *dlg) {
        dlg->findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(QStringLiteral("x"));
        QMetaObject::invokeMethod(dlg, "accept");
    });
    w->DoPreviewReport();
    // One call shows two previews, left to right first and then right to left, with a single
    // answer given for the row count.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].Rows, 5) << "not a number: 5 rows";
    EXPECT_EQ(shown[0].Lang, vrdLeftToRight);
    EXPECT_EQ(shown[0].Title, QStringLiteral("Test Slip"));
    EXPECT_EQ(shown[1].Rows, 5);
    EXPECT_EQ(shown[1].Lang, vrdRightToLeft);
    EXPECT_EQ(shown[1].Title, QStringLiteral("تجربة Slip"));
}

TEST_F(DesignerWindowTest, BoldTogglesAndTheFillSwatchNeedsFill)
{
    open();
    auto *t = static_cast<TFldText *>(add(vrftText));
    t->SetFontStyle(0, true);
    // The style was set on the field directly; selecting it again checks that the button takes its
    // state from a field that is already bold.
    w->RepDesign()->SelectField(t, t->Section());
    QToolButton *bold = w->Button(QStringLiteral("BtnBold"));
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->isChecked());
    QTest::mouseClick(bold, Qt::LeftButton);
    EXPECT_FALSE(t->HasFontStyle(0));
    QTest::mouseClick(bold, Qt::LeftButton);
    EXPECT_TRUE(t->HasFontStyle(0));

    int dialogs = 0;
    // Stands in for the colour dialog: it counts its calls and returns true with a colour, as an
    // accepted choice would.
    w->RepDesign()->ColorDialog = [&](QWidget *, unsigned &c) {
        ++dialogs;
        c = 0x0000FF;
        return true;
    };
    auto *r = static_cast<TFldRect *>(add(vrftRect));
    // ChkFill is the reverse of Transparent(): a transparent rectangle leaves it unchecked, and
    // the swatch then opens no dialog.
    r->SetTransparent(true);
    w->RepDesign()->SelectField(r, r->Section());
    ASSERT_FALSE(w->ChkFill->isChecked());
    QTest::mouseClick(w->ShpFillColor, Qt::LeftButton);
    EXPECT_EQ(dialogs, 0);
    QTest::mouseClick(w->ChkFill, Qt::LeftButton);
    EXPECT_FALSE(r->Transparent());
    QTest::mouseClick(w->ShpFillColor, Qt::LeftButton);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(r->FillColor(), 0x0000FFu);
}

TEST_F(DesignerWindowTest, ArabicTypedIntoTheFieldsAndTheBoundsFollowTheEdits)
{
    open();
    auto *t = static_cast<TFldText *>(add(vrftText));
    // Emptied first, so the field's text is the typed words alone.
    w->EdtText->clear();
    guitest::typeText(w->EdtText, QStringLiteral("اسم العميل"));
    EXPECT_EQ(t->Text(), QStringLiteral("اسم العميل"));
    w->EdtWidth->selectAll();
    guitest::typeText(w->EdtWidth, QStringLiteral("٤٠"));
    EXPECT_EQ(t->Width(), mm2Pix(40)) << "Arabic digits as in every number field";
    // The edits show what a drag does.
    t->SetTop(mm2Pix(15));
    // Not 15, because positions are whole pixels: at 96 to the inch, 15 mm is 56.7 pixels, rounded
    // to 57, which reads back as 15.08 mm.
    EXPECT_EQ(w->EdtTop->text(), QStringLiteral("15.08"));
}

TEST_F(DesignerWindowTest, DesignFilesRoundTripAndABadFileChangesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("slip.vrp"));
    open();
    auto *t = static_cast<TFldText *>(add(vrftText, 1102));
    t->SetText(QStringLiteral("رقم المستند"));
    w->RepDesign()->PagePan()->SetOrientation(vrpoLandscape);
    // The same path answers for saving and opening, so BtnOpenClick reads the file just written.
    w->FFileDialog = [&](QWidget *, bool) { return file; };
    w->DoSaveReport();
    ASSERT_TRUE(QFile::exists(file));

    Msgs->Answer = msbYes;
    w->BtnNewClick();
    // The row must be empty here, or the field found after opening could be the old one and not
    // the file's.
    EXPECT_EQ(w->RepDesign()->TableRow()->Fields().Count(), 0);
    w->BtnOpenClick();
    ASSERT_EQ(w->RepDesign()->TableRow()->Fields().Count(), 1);
    EXPECT_EQ(static_cast<TFldText *>(w->RepDesign()->TableRow()->Fields().Items(0))->Text(), QStringLiteral("رقم المستند"));
    EXPECT_EQ(w->CmbOrientation->currentIndex(), int(vrpoLandscape));

    QFile bad(dir.filePath(QStringLiteral("bad.vrp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a design");
    bad.close();
    w->FFileDialog = [&](QWidget *, bool) { return bad.fileName(); };
    w->BtnOpenClick();
    // The one field is that of the design opened before; the unreadable file neither cleared nor
    // replaced it.
    EXPECT_EQ(w->RepDesign()->TableRow()->Fields().Count(), 1);
}

// The texts are the window language's; closing asks only when the design has changes that
// are not saved, in that language: Cancel goes back to the design, No closes without them,
// and Escape asks as the close box does.
TEST_F(DesignerWindowTest, ClosingAsksOnlyAfterAChangeAndTheTextsFollowTheLanguage)
{
    // Set before open(), so the window is built in Arabic.
    Helper->SetLang(loArabic);
    open();
    EXPECT_EQ(w->Button(QStringLiteral("BtnNew"))->text(), QStringLiteral("جديد"));
    EXPECT_EQ(w->GrpSection->title(), QStringLiteral("القسم"));
    EXPECT_EQ(w->CmbSections->itemText(0), QStringLiteral("رأس الصفحة"));
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(w->ScrollBox1->layoutDirection(), Qt::LeftToRight) << "the page reads left to right";
    EXPECT_TRUE(w->close()) << "nothing changed: nothing to ask";
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << Msgs->LastText().toStdString();

    open();
    // The added field is the unsaved change that makes closing ask.
    add(vrftRect);
    Msgs->Answer = msbCancel;
    EXPECT_FALSE(w->close());
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_TRUE(Msgs->LastText().startsWith(QStringLiteral("لم تحفظ التغييرات على هذا التصميم"))) << Msgs->LastText().toStdString();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    // Shown keeps the earlier message too, so 2 means one question from close() and one from
    // Escape. The answer is still Cancel, so the window and its field stay.
    EXPECT_EQ(Msgs->Shown.size(), 2) << "Escape closes unasked";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->RepDesign()->TableRow()->Fields().Count(), 1);
    Msgs->Answer = msbNo;
    EXPECT_TRUE(w->close());
    Helper->SetLang(loLatin);
}
