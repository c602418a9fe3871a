#pragma once

// What the stock report windows share: the controls they are made of (labels, combos, the
// item field, one-row band grids over and under the rows), the user's stores, the texts of
// stock quantities and the printed grey captions over groups of columns.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "foundation/BiRecords.h"
#include "reportengine/forms/RepFormBases.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TCustomVStringGrid;

namespace stockrep {

QString txt(TLangOption Lang, const char *Latin, const char *Arabic);
QLabel *namedLabel(QWidget *Parent, const char *Name);
QComboBox *namedCombo(QWidget *Parent, const char *Name, int Width);
QPushButton *namedButton(QWidget *Parent, const char *Name);

// The item field: a code edit, an editable name combo and the search button, laid out in
// Row after the label.
struct TItemField
{
    QLabel *LblItem = nullptr;
    QLineEdit *EdtItemCode = nullptr;
    QComboBox *CmbItemName = nullptr;
    QPushButton *BtnFindItem = nullptr;
};
TItemField addItemField(QWidget *Parent, QHBoxLayout *Row, const char *BtnName);
// Asks the item search which items; the condition, empty when cancelled or without an item
// search installed.
QString askItems(QWidget *Owner);

// A grid of one row that shows Texts cell by cell (group captions over the report rows, the
// totals under them).
TCustomVStringGrid *bandGrid(QWidget *Parent, const char *Name, int Cols, const QStringList *Texts);
// Each cell of Band as wide as the columns of Grid from its first column (FirstCols) to the
// next cell's first column.
void spanCols(TCustomVStringGrid *Band, TCustomVStringGrid *Grid, const QList<int> &FirstCols);

// The stores the user may use in the language (the report filters' list); the entry chosen
// before stays chosen, and with SelectFirst the first is chosen when none was.
void loadUserStores(QComboBox *Combo, TLangOption Lang, bool SelectFirst);

// A stock quantity as a plain decimal number without trailing zeros ("4.25", "-3", "0");
// empty for NULL. Quantities keep three decimals.
QString qtyText(const QVariant &Value);
// A sum of stock quantities with three decimals ("4.250"): stock is decimal.
QString qtyTotalText(double Value);

// Grey printed cells (codes Offset + i) over the table's columns, each from its first
// column (FirstCols) to the next one's.
void printGroupCells(report::TBaseFormRepTable *Form, report::TVR_Section *Sec, int SecId, int Offset,
                     const QList<int> &FirstCols, int ColCount, double y, double h);

} // namespace stockrep
