#include "safes/forms/SafeRepGrids.h"

#include <QComboBox>
#include <QVariant>

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "controls/grid/VStringGrid.h"

namespace {

TVStringGrid *bandGrid(QWidget *Parent, const char *Name)
{
    auto *g = new TVStringGrid(Parent);
    g->setObjectName(QString::fromLatin1(Name));
    g->SetFixedCols(0);
    g->SetColCount(1);
    g->SetRowCount(1);
    g->SetFixedRows(0);
    g->SetScrollBars(TCustomVGrid::ssNone);
    g->setFixedHeight(g->RowHeights(0) + 4);
    return g;
}

} // namespace

TSafeRepGroupGrids::TSafeRepGroupGrids(QWidget *Parent, TCustomVStringGrid *Grid) : FGrid(Grid)
{
    HeaderGrid = bandGrid(Parent, "HeaderGrid");
    FooterGrid = bandGrid(Parent, "FooterGrid");
    HeaderGrid->OnGetCellText = [this](QObject *, int ACol, int, QString &Text) { Text = FCaptions.value(ACol); };
    FooterGrid->OnGetCellText = [this](QObject *, int ACol, int, QString &Text) { Text = FFooter.value(ACol); };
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
    FooterGrid->SetColCount(qMax(1, LastAmount - FirstAmount + 2));
    ColsChanged();
}

void TSafeRepGroupGrids::SetCaptions(const QStringList &Captions)
{
    FCaptions = Captions;
    HeaderGrid->InvalidateGrid();
}

void TSafeRepGroupGrids::SetFooterTexts(const QStringList &Texts)
{
    FFooter = Texts;
    FooterGrid->InvalidateGrid();
}

int TSafeRepGroupGrids::SumOfWidths(int First, int Last) const
{
    int w = 0;
    if (FGrid)
        for (int c = qMax(0, First); c <= Last && c < FGrid->ColCount(); ++c)
            w += FGrid->ColWidths(c);
    return w;
}

void TSafeRepGroupGrids::ColsChanged()
{
    for (int i = 0; i < int(FGroups.size()); ++i)
        HeaderGrid->SetColWidths(i, qMax(1, SumOfWidths(FGroups[size_t(i)].First, FGroups[size_t(i)].Last)));
    if (FLastAmount >= FFirstAmount) {
        FooterGrid->SetColWidths(0, qMax(1, SumOfWidths(0, FFirstAmount - 1)));
        for (int c = FFirstAmount; c <= FLastAmount; ++c)
            FooterGrid->SetColWidths(c - FFirstAmount + 1, qMax(1, SumOfWidths(c, c)));
    }
    HeaderGrid->InvalidateGrid();
    FooterGrid->InvalidateGrid();
}

int FillUserSafesCombo(QComboBox *Combo, TUserDataType Kind, TLangOption Lang)
{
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
