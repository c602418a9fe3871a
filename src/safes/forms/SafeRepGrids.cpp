/*
 * Keeps a caption row and a footer row in step with the columns of a report grid, and fills a
 * combo from the user's own list of safes or accounts. The setters store groups, amount range or
 * texts first; those that change columns go through ColsChanged, which works out widths from the
 * report grid and ends in ShowTexts. Because the stored texts are written again each time, texts
 * and columns may be set in either order. Nothing here listens to the report grid, so its owner
 * must call ColsChanged after moving its columns.
 */
#include "safes/forms/SafeRepGrids.h"

#include <QComboBox>
#include <QVariant>

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "controls/grid/VStringGrid.h"

namespace {

// One caption row drawn like the grid's own captions; the data row under it is never seen.
TVStringGrid *bandGrid(QWidget *Parent, const char *Name)
{
    auto *g = new TVStringGrid(Parent);
    g->setObjectName(QString::fromLatin1(Name));
    g->SetFixedCols(0);
    g->SetColCount(1);
    g->SetRowCount(2);
    g->SetFixedRows(1);
    g->SetScrollBars(TCustomVGrid::ssNone);
    g->setFocusPolicy(Qt::NoFocus);
    // Room for row 0, both frame edges and one grid line, which leaves the data row outside the
    // view.
    g->setFixedHeight(g->RowHeights(0) + 2 * g->frameWidth() + g->GridLineWidth());
    return g;
}

} // namespace

TSafeRepGroupGrids::TSafeRepGroupGrids(QWidget *Parent, TCustomVStringGrid *Grid) : FGrid(Grid)
{
    HeaderGrid = bandGrid(Parent, "HeaderGrid");
    FooterGrid = bandGrid(Parent, "FooterGrid");
}

// Makes one text per column, so a shorter list blanks the cells left over and surplus texts are
// not shown.
void TSafeRepGroupGrids::ShowTexts()
{
    QStringList captions, footer;
    for (int i = 0; i < HeaderGrid->ColCount(); ++i)
        captions << FCaptions.value(i);
    for (int i = 0; i < FooterGrid->ColCount(); ++i)
        footer << FFooter.value(i);
    HeaderGrid->SetColsCaptions(captions);
    FooterGrid->SetColsCaptions(footer);
    HeaderGrid->InvalidateGrid();
    FooterGrid->InvalidateGrid();
}

void TSafeRepGroupGrids::SetGroups(const std::vector<TGroup> &Groups)
{
    FGroups = Groups;
    HeaderGrid->SetColCount(qMax(1, int(Groups.size())));
    ColsChanged();
}

void TSafeRepGroupGrids::SetFooterCols(int FirstAmount, int LastAmount)
{
    FFirstAmount = FirstAmount;
    FLastAmount = LastAmount;
    // The range is inclusive and the label takes one more cell: amounts in columns 3 to 5 give 5 -
    // 3 + 2 = 4 cells.
    FooterGrid->SetColCount(qMax(1, LastAmount - FirstAmount + 2));
    ColsChanged();
}

void TSafeRepGroupGrids::SetCaptions(const QStringList &Captions)
{
    FCaptions = Captions;
    ShowTexts();
}

void TSafeRepGroupGrids::SetFooterTexts(const QStringList &Texts)
{
    FFooter = Texts;
    ShowTexts();
}

int TSafeRepGroupGrids::SumOfWidths(int First, int Last) const
{
    // The lines between the columns belong to the span too; the span's own line closes it.
    int w = 0, n = 0;
    if (FGrid)
        for (int c = qMax(0, First); c <= Last && c < FGrid->ColCount(); ++c, ++n)
            w += FGrid->ColWidths(c);
    // Three columns of 50, 60 and 70 with a line of 1 give 180 + 2 = 182. Without a grid n stays
    // 0, so FGrid is not touched here.
    return n > 1 ? w + (n - 1) * FGrid->GridLineWidth() : w;
}

void TSafeRepGroupGrids::ColsChanged()
{
    for (int i = 0; i < int(FGroups.size()); ++i)
        HeaderGrid->SetColWidths(i, qMax(1, SumOfWidths(FGroups[size_t(i)].First, FGroups[size_t(i)].Last)));
    // The initial range 0 to -1 means no footer is set yet, so its widths are left alone.
    if (FLastAmount >= FFirstAmount) {
        FooterGrid->SetColWidths(0, qMax(1, SumOfWidths(0, FFirstAmount - 1)));
        for (int c = FFirstAmount; c <= FLastAmount; ++c)
            FooterGrid->SetColWidths(c - FFirstAmount + 1, qMax(1, SumOfWidths(c, c)));
    }
    ShowTexts();
}

int FillUserSafesCombo(QComboBox *Combo, TUserDataType Kind, TLangOption Lang)
{
    // Must be read before clear(), which takes the items' data with it.
    const QVariant keep = Combo->currentData();
    Combo->clear();
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    if (TUserDataList *l = u ? u->GetData(Kind) : nullptr)
        for (int i = 0; i < l->Count(); ++i)
            if (TBiRecord *r = l->GetItems(i))
                Combo->addItem(r->AL(Lang), r->Id());
    Combo->setCurrentIndex(keep.isValid() ? Combo->findData(keep) : -1);
    return Combo->count();
}
