// The split of an entry line over cost centres, in its dialog.

#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "EntryTestDb.h"
#include "accounts/forms/AccPanelTree.h"
#include "accounts/forms/FrmCentAcc.h"
#include "controls/grid/VStringGrid.h"

namespace acctest {
namespace {

class CentAccTest : public EntryDbTest
{
protected:
    // Types Text into the editor of the grid cell, as the user does.
    void Type(TAcc_FrmCentAcc *F, int Col, int Row, QLineEdit *Editor, const QString &Text)
    {
        TCustomVStringGrid *g = F->Grid1;
        g->setFocus();
        g->SetCol(Col);
        g->SetRow(Row);
        g->SetEditorMode(true);
        ASSERT_TRUE(Editor->isVisible()) << "no editor on row " << Row;
        Editor->setText(Text);
        g->DoHideEditor(Editor, true);
    }
    TCustomAccount *Centre(TAcc_FrmCentAcc *F, quint32 Id) { return F->Tree->ListItems()->AccById(Id); }
};

TEST_F(CentAccTest, AmountsStayWithinTheLine)
{
    auto m = NewModule();
    TEntryDetItem *line = Line(m->Doc(), A, "-100");
    QPointer<TAcc_FrmCentAcc> f(MakeForm<TAcc_FrmCentAcc>());
    int beeps = 0;
    f->Beep = [&beeps] { ++beeps; };
    f->SetOwnerDetItem(line);
    f->show();
    f->activateWindow();
    EXPECT_EQ(f->EdtValue->text().toDouble(), 100.0);

    // An empty row takes no typing; a centre comes first from the tree.
    f->Grid1->setFocus();
    f->Grid1->SetCol(TAcc_FrmCentAcc::gcValue);
    f->Grid1->SetRow(1);
    f->Grid1->SetEditorMode(true);
    EXPECT_FALSE(f->EdtAmount->isVisible());
    f->Grid1->SetEditorMode(false);

    ASSERT_NE(Centre(f, CC1), nullptr);
    f->DoUpdateGridRow(Centre(f, CC1));
    f->Grid1->SetRow(2);
    f->DoUpdateGridRow(Centre(f, CC2));
    f->Grid1->SetRow(3);
    f->DoUpdateGridRow(Centre(f, CC1));
    EXPECT_EQ(line->CostCenters().Count(), 2) << "a centre once per line";

    Type(f, TAcc_FrmCentAcc::gcValue, 1, f->EdtAmount, QStringLiteral("30"));
    EXPECT_EQ(beeps, 0);
    Type(f, TAcc_FrmCentAcc::gcValue, 2, f->EdtAmount, QStringLiteral("80"));
    EXPECT_EQ(beeps, 1) << "110 would exceed the line's 100";
    EXPECT_EQ(line->CostCenters().Items(0)->ValueL(), M("-30")) << "a debit line's centres are debits";
    EXPECT_EQ(line->CostCenters().Items(1)->ValueL(), Money());
    EXPECT_EQ(f->EdtTotal->text().toDouble(), 30.0);
    EXPECT_EQ(f->Grid1->CellText(TAcc_FrmCentAcc::gcValue, 1).toDouble(), 30.0);

    Type(f, TAcc_FrmCentAcc::gcDiscrip, 2, f->EdtDiscrip, QStringLiteral("فرع جدة"));
    EXPECT_EQ(line->CostCenters().Items(1)->Discrip(), QStringLiteral("فرع جدة"));
    // The second row takes the first centre's code: refused, it is on the line already.
    Type(f, TAcc_FrmCentAcc::gcCode, 2, f->EdtCode, QStringLiteral("1"));
    EXPECT_EQ(line->CostCenters().Items(1)->AccId(), CC2);
    EXPECT_EQ(beeps, 2);

    f->Grid1->SetRow(1);
    f->DeleteCurrentRow();
    ASSERT_EQ(line->CostCenters().Count(), 1);
    EXPECT_EQ(line->CostCenters().Items(0)->AccId(), CC2);
    EXPECT_EQ(f->EdtTotal->text().toDouble(), 0.0);
    delete f.data();
}

} // namespace
} // namespace acctest
