/*
 * Supplies the building blocks that the stock report windows are put together from, on screen and
 * in print, and the texts of their quantities. A band made by bandGrid gets its cell widths from
 * spanCols, which has to be called again whenever the columns below change width or visibility.
 * printGroupCells divides the printed columns by the same kind of list of first columns, so one
 * list can serve both grid and paper. The functions keep no state of their own between calls: the
 * widgets belong to the parent passed in, and the band's texts stay with the caller.
 */
#include "reports/stock/StockRepParts.h"

#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <vector>

#include "appcore/AppBaseHelper.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "reportengine/ReportTable.h"
#include "reports/common/RepFilters.h"
#include "stores/ItemSearch.h"

namespace stockrep {

// Any language other than loArabic gets the Latin text; both literals are read as UTF-8.
QString txt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

QLabel *namedLabel(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QString::fromLatin1(Name));
    return l;
}

QComboBox *namedCombo(QWidget *Parent, const char *Name, int Width)
{
    auto *c = new QComboBox(Parent);
    c->setObjectName(QString::fromLatin1(Name));
    c->setMinimumWidth(Width);
    return c;
}

QPushButton *namedButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

// The struct holds plain pointers to widgets that Parent owns. Only the button's object name
// varies, so two fields under one parent share the other names.
TItemField addItemField(QWidget *Parent, QHBoxLayout *Row, const char *BtnName)
{
    TItemField f;
    f.LblItem = namedLabel(Parent, "LblItem");
    f.EdtItemCode = new QLineEdit(Parent);
    f.EdtItemCode->setObjectName(QStringLiteral("EdtItemCode"));
    f.EdtItemCode->setMaximumWidth(120);
    f.CmbItemName = namedCombo(Parent, "CmbItemName", 240);
    f.CmbItemName->setEditable(true);
    f.BtnFindItem = new QPushButton(QStringLiteral("..."), Parent);
    f.BtnFindItem->setObjectName(QString::fromLatin1(BtnName));
    f.BtnFindItem->setMaximumWidth(30);
    // In a dialog, Enter typed in a field could otherwise press this button.
    f.BtnFindItem->setAutoDefault(false);
    Row->addWidget(f.LblItem);
    Row->addWidget(f.EdtItemCode);
    Row->addWidget(f.CmbItemName, 1);
    Row->addWidget(f.BtnFindItem);
    return f;
}

// Texts is kept as a pointer and read at each paint, so the list must outlive the grid, and a
// changed list shows at the next repaint. Cells past its end stay empty.
TCustomVStringGrid *bandGrid(QWidget *Parent, const char *Name, int Cols, const QStringList *Texts)
{
    auto *g = new TVStringGrid(Parent);
    g->setObjectName(QString::fromLatin1(Name));
    g->SetFixedCols(0);
    g->SetColCount(Cols);
    g->SetRowCount(1);
    g->SetFixedRows(0);
    g->SetScrollBars(TCustomVGrid::ssNone);
    g->setFixedHeight(g->RowHeights(0) + 4);
    g->setFocusPolicy(Qt::NoFocus);
    g->OnGetCellText = [Texts](QObject *, int ACol, int, QString &Text) { Text = Texts->value(ACol); };
    // Captions and totals, never a selection: grey as they print.
    g->OnDrawCell = [](QObject *, int, int, TVGridDrawState, QString &, PDrawCellAttribute Attr, bool &) {
        Attr->Color = QColor(0xDF, 0xDF, 0xDF);
        Attr->FontColor = Qt::black;
    };
    return g;
}

// With FirstCols 0, 3, 5 over 7 columns the cells span columns 0-2, 3-4 and 5-6. Hidden columns
// add no width.
void spanCols(TCustomVStringGrid *Band, TCustomVStringGrid *Grid, const QList<int> &FirstCols)
{
    if (!Band || !Grid || FirstCols.isEmpty())
        return;
    const int cols = Grid->ColCount();
    for (int i = 0; i < FirstCols.size() && i < Band->ColCount(); ++i) {
        const int to = i + 1 < FirstCols.size() ? FirstCols[i + 1] : cols;
        int w = 0;
        for (int c = FirstCols[i]; c < to && c < cols; ++c)
            if (Grid->Columns()->Items(c)->Visible())
                w += Grid->Columns()->Items(c)->Width();
        // A group whose columns are all hidden still gets a width of 1, not 0.
        Band->Columns()->Items(i)->SetWidth(qMax(w, 1));
    }
    Band->InvalidateGrid();
}

void loadUserStores(QComboBox *Combo, TLangOption Lang, bool SelectFirst)
{
    // Read before the refill, which can change the current index.
    const bool had = Combo->currentIndex() >= 0;
    repfilt::ReloadKeepIndex(Combo, [&] { repfilt::FillUserStores(Combo, Lang); });
    if (!had && SelectFirst && Combo->count() > 0)
        Combo->setCurrentIndex(0);
}

QString qtyText(const QVariant &Value)
{
    if (!Value.isValid())
        return QString();
    // Through the decimal text the server sends: no binary rounding on the way.
    bool ok = false;
    const Money m = Money::fromString(Value.toString(), &ok);
    return ok ? m.toString() : Value.toString();
}

// Rounding in Money first drops the binary noise of a summed double: 0.30000000000000004 gives
// "0.300". The C locale keeps the decimal point whatever the user's language.
QString qtyTotalText(double Value)
{
    return QLocale::c().toString(Money::fromDouble(Value).rounded(3).toDouble(), 'f', 3);
}

void printGroupCells(report::TBaseFormRepTable *Form, report::TVR_Section *Sec, int SecId, int Offset,
                     const QList<int> &FirstCols, int ColCount, double y, double h)
{
    std::vector<float> widths;
    std::vector<int> maps;
    for (int i = 0; i < FirstCols.size(); ++i) {
        // Here the last column is inclusive, unlike in spanCols: FirstCols 0, 3 with ColCount 5
        // gives 0-2 and 3-4.
        const int to = (i + 1 < FirstCols.size() ? FirstCols[i + 1] : ColCount) - 1;
        widths.push_back(float(Form->SumOfDetailsWidths(FirstCols[i], to)));
        maps.push_back(i);
    }
    // The grey of the printed group captions (red, green and blue 223).
    Form->CreateArrayText(Sec, SecId, Offset, widths, maps, 0, int(maps.size()) - 1, y, h,
                          Form->GetRep()->Page_NetWidth(), nullptr, 0xDFDFDF);
}

QString askItems(QWidget *Owner)
{
    QString cond;
    if (!FDoSearchForItemCond)
        return cond;
    TStoreItemSearchParams params;
    // The search writes through this pointer into the local string, so the condition has to be
    // there when the call returns.
    params.SearchSql = &cond;
    SearchForItemsCond(Owner, &params);
    // A condition of blanks alone becomes empty, which callers take as a cancelled search.
    return cond.trimmed();
}

} // namespace stockrep
