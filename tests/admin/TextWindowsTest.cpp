// The window names, fixed names, window texts and messages windows offscreen on a real
// server: texts stored as typed, a window's texts replaced whole, the general messages.

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "SettingsWinTest.h"
#include "admin/texts/TextForms.h"
#include "foundation/db/MemoryRecordSet.h"
#include "support/PrintQString.h"

using namespace admintest;

namespace {

// A text with everything that could change a statement or an argument list.
const QString kOdd = QStringLiteral("نص' O'Neil \\ %1 \"x\"");

// Each test starts from module 77 with two windows: 9901 has control texts and two messages, 9902
// has neither. Window 0 carries the general message. The tests edit these rows through the grids
// and then read the tables directly, so a window that merely shows the right text does not pass.
class TextWindows : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        SettingsWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerTextForms();
        Exec(QStringLiteral("INSERT INTO admn_modules (ModuleId, ModuleNameA, ModuleNameL, CanShow) VALUES (77, "
                            "'تجربة', 'Trial', 1)"));
        // Window 0 may already exist under another module. The duplicate clause then only moves it
        // to module 77, so that the messages test can choose it there.
        Exec(QStringLiteral("INSERT INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, "
                            "CanShow, FormType) VALUES (0, 77, 'TGeneral', 'عام', 'General', '_', 1, 0), (9901, 77, "
                            "'TOne', 'واحد', 'One', '_', 1, 0), (9902, 77, 'TTwo', 'اثنان', 'Two', '_', 1, 0) ON "
                            "DUPLICATE KEY UPDATE ModuleId=77"));
        Exec(QStringLiteral("INSERT INTO admn_names (MainType, Id, NameL, NameA) VALUES (77, 1, 'First', 'أول'), (77, "
                            "2, 'Second', 'ثاني')"));
        // Btn1.Caption has a text in both languages and Lbl.Caption only in language 1, so the
        // texts window has one empty cell to show and fill.
        Exec(QStringLiteral("INSERT INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES (9901, 'Btn1.Caption', "
                            "0, 'زر'), (9901, 'Btn1.Caption', 1, 'Button'), (9901, 'Lbl.Caption', 1, 'Label')"));
        Exec(QStringLiteral("INSERT INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES ('MsgTrial', 9901, "
                            "'رسالة', 'Message'), ('MsgTrial2', 9901, 'ثانية', 'Second'), ('MsgGen77', 0, 'عامة', "
                            "'General')"));
    }
    // Types into a grid cell's editor as the user does and confirms with Enter.
    static void Type(QTableWidget *G, int Row, int Col, const QString &Text)
    {
        // The editor is a QLineEdit that the view creates under the grid when editing starts. Only
        // the visible one is taken, as the grid may hold others. A failed assertion here leaves
        // this helper, not the calling test.
        G->setCurrentCell(Row, Col);
        G->edit(G->model()->index(Row, Col));
        QLineEdit *e = nullptr;
        for (QLineEdit *w : G->findChildren<QLineEdit *>())
            if (w->isVisible())
                e = w;
        ASSERT_TRUE(e);
        e->selectAll();
        guitest::typeText(e, Text);
        QTest::keyClick(e, Qt::Key_Return);
        // The view commits a confirmed editor from its event queue.
        QCoreApplication::processEvents();
        // processEvents does not carry out deferred deletions, so the closed editor is destroyed
        // here, before the next call searches for one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // findData gives -1 for an id that is not in the list, which leaves the box with nothing
    // chosen.
    static void Choose(QComboBox *C, int Id) { C->setCurrentIndex(C->findData(Id)); }
    // Finds a row by its text, so the tests need not rely on the grid's order. Cells without an
    // item are skipped, and -1 means no match.
    static int RowOf(QTableWidget *G, int Col, const QString &Text)
    {
        for (int r = 0; r < G->rowCount(); ++r)
            if (G->item(r, Col) && G->item(r, Col)->text() == Text)
                return r;
        return -1;
    }
};

// Covers two windows with the same grid layout: column 0 is the L name, column 1 the A name and
// column 2 the code, WND and the id padded to four digits, so 9901 gives WND9901 and 1 gives
// WND0001.
TEST_F(TextWindows, WindowAndFixedNamesAreStoredAsTypedOrNotAtAll)
{
    auto *f = Open<TAdmin_FrmForms>();
    Choose(f->cmbModuls, 77);
    const int row = RowOf(f->GridForms, 2, QStringLiteral("WND9901"));
    ASSERT_GE(row, 0);
    Type(f->GridForms, row, 1, kOdd);
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormNameA FROM admn_forms WHERE FormId=9901")), kOdd);
    // A row that cannot be written keeps the others from being written.
    Exec(QStringLiteral("ALTER TABLE admn_forms ADD CONSTRAINT ck_bad CHECK (FormNameL <> 'bad')"));
    // This change is valid by itself. It is there to show that the refused row 9902 also holds
    // back row 9901, which must still read One below.
    Type(f->GridForms, row, 0, QStringLiteral("changed"));
    Type(f->GridForms, RowOf(f->GridForms, 2, QStringLiteral("WND9902")), 0, QStringLiteral("bad"));
    Shown.clear();
    EXPECT_FALSE(f->BtnSaveClick());
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormNameL FROM admn_forms WHERE FormId=9901")), QStringLiteral("One"));
    // A failed save must end its transaction, or later statements on this connection would run
    // inside it.
    EXPECT_FALSE(Engine->InTransaction());

    auto *n = Open<TAdmin_FrmAdminNames>();
    Choose(n->cmbModuls, 77);
    ASSERT_EQ(n->GridForms->rowCount(), 2);
    EXPECT_EQ(n->GridForms->item(0, 2)->text(), QStringLiteral("WND0001"));
    Type(n->GridForms, 1, 0, kOdd);
    EXPECT_TRUE(n->BtnSaveClick());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NameL FROM admn_names WHERE MainType=77 AND Id=2")), kOdd);
    // The row beside the edited one must come through the save unchanged.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NameL FROM admn_names WHERE MainType=77 AND Id=1")), QStringLiteral("First"));
}

TEST_F(TextWindows, WindowTextsAreReplacedWhole)
{
    auto *f = Open<TAdmin_FrmControls>();
    Choose(f->cmbModuls, 77);
    Choose(f->cmbForms, 9901);
    // One grid row stands for one control, not one record: the three records of window 9901 make
    // two rows. Column 3 shows the text of language 0.
    ASSERT_EQ(f->Grid1->rowCount(), 2);
    EXPECT_EQ(f->Grid1->item(0, 1)->text(), QStringLiteral("Btn1.Caption"));
    EXPECT_EQ(f->Grid1->item(0, 3)->text(), QStringLiteral("زر"));
    EXPECT_EQ(f->Grid1->item(1, 3)->text(), QString());
    Type(f->Grid1, 1, 3, kOdd);
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CtrlValue FROM admn_ctrls WHERE FormId=9901 AND CtrlName='Lbl.Caption' "
                                    "AND Lang=0")),
              kOdd);
    // Two controls in two languages make 4 records. There were three before, and the text typed
    // for Lbl.Caption adds the fourth; a save that added rows without removing the old ones would
    // give more.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_ctrls WHERE FormId=9901")), QStringLiteral("4"));

    // A window without texts: saving adds nothing.
    Choose(f->cmbForms, 9902);
    EXPECT_EQ(f->Grid1->rowCount(), 0);
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_ctrls WHERE FormId=9902")), QStringLiteral("0"));

    // Every row deleted: the window has no texts left.
    Choose(f->cmbForms, 9901);
    // Ctrl+Delete removes the current row and the next one moves up, so row 0 is the target both
    // times.
    for (int i = 0; i < 2; ++i) {
        f->Grid1->setCurrentCell(0, 1);
        QTest::keyClick(f->Grid1, Qt::Key_Delete, Qt::ControlModifier);
    }
    EXPECT_EQ(f->Grid1->rowCount(), 0);
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_ctrls WHERE FormId=9901")), QStringLiteral("0"));
}

TEST_F(TextWindows, MessagesOfAWindowAndTheGeneralOnesAreStoredAsTyped)
{
    auto *f = Open<TAdmin_FrmMessages>();
    Choose(f->cmbModuls, 77);
    // The general messages are reached through window 0.
    Choose(f->cmbForms, 0);
    EXPECT_GE(RowOf(f->GridForms, 2, QStringLiteral("MsgGen77")), 0);
    Choose(f->cmbForms, 9901);
    // Looked up again after window 9901 is chosen, because the grid showed the messages of window
    // 0 until then.
    const int row = RowOf(f->GridForms, 2, QStringLiteral("MsgTrial"));
    ASSERT_GE(row, 0);
    Type(f->GridForms, row, 1, kOdd);
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MsgTextA FROM admn_msgs WHERE MsgId='MsgTrial'")), kOdd);
    // MsgTrial2 belongs to the same window and was not edited, so it must keep its text.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MsgTextA FROM admn_msgs WHERE MsgId='MsgTrial2'")),
              QStringLiteral("ثانية"));

    // The first failing row is reported and nothing is written.
    Exec(QStringLiteral("ALTER TABLE admn_msgs ADD CONSTRAINT ck_bad CHECK (MsgTextL <> 'bad')"));
    Type(f->GridForms, row, 0, QStringLiteral("bad"));
    // A valid change saved together with the refused one; MsgTrial2 must still read Second
    // afterwards.
    Type(f->GridForms, RowOf(f->GridForms, 2, QStringLiteral("MsgTrial2")), 0, QStringLiteral("fine"));
    Shown.clear();
    EXPECT_FALSE(f->BtnSaveClick());
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MsgTextL FROM admn_msgs WHERE MsgId='MsgTrial2'")), QStringLiteral("Second"));
    EXPECT_FALSE(Engine->InTransaction());
}

// The three windows are opened and filled while the server answers, because their lists come from
// it. Only the messages window has an edit, yet the other two must report failure as well instead
// of claiming a save.
TEST_F(TextWindows, SavesWithTheServerStoppedReportAFailure)
{
    auto *names = Open<TAdmin_FrmForms>();
    Choose(names->cmbModuls, 77);
    auto *texts = Open<TAdmin_FrmControls>();
    Choose(texts->cmbModuls, 77);
    Choose(texts->cmbForms, 9901);
    auto *msgs = Open<TAdmin_FrmMessages>();
    Choose(msgs->cmbModuls, 77);
    Choose(msgs->cmbForms, 9901);
    Type(msgs->GridForms, 0, 0, QStringLiteral("رسالة أخرى"));
    ServerDown();
    EXPECT_FALSE(names->BtnSaveClick());
    EXPECT_FALSE(texts->BtnSaveClick());
    EXPECT_FALSE(msgs->BtnSaveClick());
    // One message for each of the three failed saves.
    EXPECT_EQ(Shown.size(), 3);
    ServerBack();
}

} // namespace
