#pragma once

// What the statement-like report windows of safes share: a row of column-group captions
// over the report grid, a footer row under it (a label spanning the columns before the
// amounts, then one cell per amount column), both following the grid's column widths; and
// the combo of the safes or bank accounts the user may use.

#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/BiRecords.h"

class QComboBox;
class QWidget;
class TCustomVStringGrid;
class TVStringGrid;

class TSafeRepGroupGrids
{
public:
    struct TGroup
    {
        int First = 0;
        int Last = 0;
    };

    // Makes "HeaderGrid" and "FooterGrid" as children of Parent (the caller lays them out).
    TSafeRepGroupGrids(QWidget *Parent, TCustomVStringGrid *Grid);

    // The column groups of the caption row, in column order.
    void SetGroups(const std::vector<TGroup> &Groups);
    // The footer: cell 0 spans columns 0 to FirstAmount - 1, cells 1 and on take the columns
    // FirstAmount to LastAmount.
    void SetFooterCols(int FirstAmount, int LastAmount);
    // The texts shown; a missing text shows empty.
    void SetCaptions(const QStringList &Captions);
    void SetFooterTexts(const QStringList &Texts);
    QStringList Captions() const { return FCaptions; }
    QStringList FooterTexts() const { return FFooter; }
    const std::vector<TGroup> &Groups() const { return FGroups; }
    int FirstAmount() const { return FFirstAmount; }
    int LastAmount() const { return FLastAmount; }
    // The widths follow the grid's columns again (after the user or the report moved them).
    void ColsChanged();

    TVStringGrid *HeaderGrid = nullptr;
    TVStringGrid *FooterGrid = nullptr;

private:
    int SumOfWidths(int First, int Last) const;
    // The captions and footer texts into the two rows.
    void ShowTexts();

    TCustomVStringGrid *FGrid = nullptr;
    std::vector<TGroup> FGroups;
    int FFirstAmount = 0;
    int FLastAmount = -1;
    QStringList FCaptions;
    QStringList FFooter;
};

// Fills Combo with the safes (udtSafes) or bank accounts (udtBanks) the user may use, by
// name in Lang, each entry carrying the id; the entry of the same id stays selected, else
// none is. Answers the count.
int FillUserSafesCombo(QComboBox *Combo, TUserDataType Kind, TLangOption Lang);
