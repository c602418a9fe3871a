/*
 * Draws the rows of a combo box list as columns side by side. A delegate hands each row to the
 * combo's DrawItem, which steps through the widths in FColWidths and fetches each cell with
 * GetColText. GetColsWidthData fills those widths and has to run before rows are painted, so
 * showPopup calls it first and the full combo also calls it on resize. The full combo takes width,
 * font, colours, padding and alignment from its own list of columns.
 */
#include "controls/MultiColComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace {

// Hands the drawing of each list item to the combo box.
class TMultiColDelegate : public QStyledItemDelegate
{
public:
    // The combo is also the delegate's parent, so the plain pointer stays valid as long as the
    // delegate lives.
    explicit TMultiColDelegate(TCustomMultiColCombo *combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_combo->DrawItem(p, option, index.row());
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // The width is Qt's own, but the height comes from the combo, so all rows are equally
        // high.
        s.setHeight(m_combo->ItemHeight());
        return s;
    }

private:
    TCustomMultiColCombo *m_combo;
};

// A row under the mouse is painted like the selected one.
bool itemHighlighted(const QStyleOptionViewItem &option)
{
    return option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
}

} // namespace

TCustomMultiColCombo::TCustomMultiColCombo(QWidget *parent) : QComboBox(parent)
{
    // The edit part stays a normal edit; the list items are drawn here.
    setEditable(true);
    // Text typed and confirmed with Enter is not added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    setItemDelegate(new TMultiColDelegate(this));
    // textEdited comes from the user's typing and not from setText, so a value set by the program
    // does not open the list.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (FAutoDropDown && !view()->isVisible())
            showPopup();
    });
}

void TCustomMultiColCombo::SetDropDownWidth(int width)
{
    // The width is that of the whole drop-down window, its frame included.
    if (width > 20)
        DropHandle()->setMinimumWidth(width);
}

QWidget *TCustomMultiColCombo::DropHandle() const { return view()->window(); }

// With one column or no callback the item's own text is the answer, whatever ACol is.
QString TCustomMultiColCombo::GetColText(int Index, int ACol) const
{
    if (GetCount() > 1 && OnGetColText)
        return OnGetColText(Index, ACol);
    return itemText(Index);
}

int TCustomMultiColCombo::GetColWidth(int ACol) const
{
    if (OnGetColWidth)
        return qMax(0, OnGetColWidth(ACol));
    return 0;
}

// Caches the column widths and makes the list at least as wide as the combo: widths of 80, 120 and
// 50 need 250, so a combo of 200 gets 250 and one of 300 gets 300.
void TCustomMultiColCombo::GetColsWidthData()
{
    const int n = GetCount();
    FColWidths.resize(n);
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        FColWidths[i] = GetColWidth(i);
        sum += FColWidths[i];
    }
    SetDropDownWidth(qMax(sum, width()));
}

void TCustomMultiColCombo::showPopup()
{
    // Before the base call, so that the list opens with its new minimum width.
    GetColsWidthData();
    QComboBox::showPopup();
}

// Draws a line after each column but the last: widths 80, 120 and 50 from 0 give lines at 80 and
// 200. The caller must not pass more columns than FColWidths holds.
void TCustomMultiColCombo::DrawSeparators(QPainter *p, const QRect &r, int columns) const
{
    int x = r.left();
    for (int i = 0; i + 1 < columns; ++i) {
        x += FColWidths[i];
        p->drawLine(x, r.top(), x, r.bottom());
    }
}

void TCustomMultiColCombo::DrawItem(QPainter *p, const QStyleOptionViewItem &option, int index) const
{
    const QRect r = option.rect;
    const QPalette &pal = option.palette;
    const bool hi = itemHighlighted(option);
    // The view paints its rows with one painter, so pen and other changes must not leak into the
    // next row.
    p->save();
    p->fillRect(r, hi ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    p->setPen(hi ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    // Columns added after the widths were last computed are not drawn until the next
    // drop-down or resize.
    const int columns = qMin(GetCount(), int(FColWidths.size()));
    if (GetCount() <= 1) {
        p->drawText(r.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignTop, GetColText(index, 0));
    } else {
        int x = r.left();
        for (int i = 0; i < columns; ++i) {
            const int w = FColWidths[i];
            // The text keeps one pixel free on each side, so a column of 2 or less has no room for
            // any; it still moves x on.
            if (w > 2)
                p->drawText(QRect(x + 1, r.top(), w - 2, r.height()), Qt::AlignLeft | Qt::AlignTop,
                            GetColText(index, i));
            x += w;
        }
        DrawSeparators(p, r, columns);
    }
    p->restore();
}

// ---------------------------------------------------------------------------------------

void TListColumn::Assign(const TListColumn &other)
{
    FWidth = other.FWidth;
    FBiDiMode = other.FBiDiMode;
    FFont = other.FFont;
    FFontColor = other.FFontColor;
    FColor = other.FColor;
    FPaddingLeft = other.FPaddingLeft;
    FPaddingRight = other.FPaddingRight;
    FPaddingTop = other.FPaddingTop;
    FPaddingBottom = other.FPaddingBottom;
    FAlignment = other.FAlignment;
    FVisible = other.FVisible;
}

TListColumn &TListColumns::Add()
{
    // Each column sits behind its own pointer, so the returned reference stays valid when more are
    // added. It starts with the owner's font.
    FItems.push_back(std::make_unique<TListColumn>(FOwner ? FOwner->font() : QFont()));
    return *FItems.back();
}

void TListColumns::Assign(const TListColumns &other)
{
    // Clearing first would destroy the source when a list is assigned to itself.
    if (&other == this)
        return;
    FItems.clear();
    for (const auto &c : other.FItems) {
        TListColumn &mine = Add();
        mine.Assign(*c);
    }
}

TMultiColComboBoxFull::TMultiColComboBoxFull(QWidget *parent) : TCustomMultiColCombo(parent), FListColumns(this)
{
}

int TMultiColComboBoxFull::GetColWidth(int ACol) const
{
    // A column without an entry in the list gets no width.
    if (ACol < 0 || ACol >= FListColumns.Count())
        return 0;
    return qMax(0, FListColumns.GetItem(ACol).Width());
}

void TMultiColComboBoxFull::resizeEvent(QResizeEvent *e)
{
    TCustomMultiColCombo::resizeEvent(e);
    // The list's minimum width depends on the combo's, so it is computed again.
    GetColsWidthData();
}

void TMultiColComboBoxFull::DrawItem(QPainter *p, const QStyleOptionViewItem &option, int index) const
{
    const QRect r = option.rect;
    const QPalette &pal = option.palette;
    const bool hi = itemHighlighted(option);
    const int columns = qMin(GetCount(), int(FColWidths.size()));
    p->save();
    p->fillRect(r, hi ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    int x = r.left();
    for (int i = 0; i < columns; ++i) {
        const TListColumn &col = FListColumns.GetItem(i);
        const int w = FColWidths[i];
        const QRect strip(x, r.top(), w, r.height());
        p->fillRect(strip, hi ? pal.color(QPalette::Highlight) : col.Color());
        // Just family and size come from the column; weight and style stay the painter's. A font
        // sized in pixels reports no point size, and the painter's is kept.
        QFont f = p->font();
        f.setFamily(col.Font().family());
        f.setPointSizeF(col.Font().pointSizeF() > 0 ? col.Font().pointSizeF() : f.pointSizeF());
        p->setFont(f);
        p->setPen(hi ? pal.color(QPalette::HighlightedText) : col.FontColor());

        const QRect box = strip.adjusted(col.PaddingLeft(), col.PaddingTop(), -col.PaddingRight(),
                                         -col.PaddingBottom());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        Qt::Alignment align = Qt::AlignLeft;
        // taBidi follows the combo's direction, taBidiX goes against it.
        switch (col.Alignment()) {
        case taLeftJustify: align = Qt::AlignLeft; break;
        case taRightJustify: align = Qt::AlignRight; break;
        case taCenter: align = Qt::AlignHCenter; break;
        case taBidi: align = rtl ? Qt::AlignRight : Qt::AlignLeft; break;
        case taBidiX: align = rtl ? Qt::AlignLeft : Qt::AlignRight; break;
        }
        if (box.width() > 0) {
            // The column's direction orders the text, while AlignAbsolute stops Qt from swapping
            // left and right again after the choice above.
            p->setLayoutDirection(col.BiDiMode());
            p->drawText(box, int(align | Qt::AlignTop | Qt::AlignAbsolute), GetColText(index, i));
        }
        x += w;
    }
    // Drawn after the loop because a line lies on the first pixel of the next column, whose fill
    // would cover it.
    p->setPen(pal.color(QPalette::Mid));
    DrawSeparators(p, r, columns);
    p->restore();
}
