/*
 * Keeps a list of texts, each with a number, a check state and a disabled flag stored as item data
 * under three user roles, and turns the checked set into number arrays or hexadecimal masks and
 * back. The delegate reads those roles on every paint, so storing a new state is enough to redraw
 * an item. Mouse and space key go through ToggleClickCheck, which changes the state and then fires
 * the click event; states set from code fire nothing. The painting and the mouse test each work
 * out the check strip, so both must agree on its place.
 */
#include "controls/MyCheckListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace {

constexpr int DataRole = Qt::UserRole;
constexpr int StateRole = Qt::UserRole + 1;
constexpr int DisabledRole = Qt::UserRole + 2;
constexpr int MaskDigits = 64;

// Measured once, on the first call, and kept for the rest of the run: a style set later does not
// change the size.
QSize SystemCheckSize()
{
    static const QSize s = [] {
        const QStyle *st = QApplication::style();
        return QSize(st->pixelMetric(QStyle::PM_IndicatorWidth), st->pixelMetric(QStyle::PM_IndicatorHeight));
    }();
    return s;
}

// Draws the check strip beside the text; the text itself is drawn the standard way.
class TCheckListDelegate : public QStyledItemDelegate
{
public:
    explicit TCheckListDelegate(TMyCheckListBox *List) : QStyledItemDelegate(List), FList(List) {}

    void paint(QPainter *P, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const int cw = TMyCheckListBox::CheckWidth();
        const bool rtl = Option.direction == Qt::RightToLeft;
        QRect strip = Option.rect;
        QStyleOptionViewItem opt = Option;
        if (rtl) {
            // QRect::right() is left + width - 1, hence the + 1. With a row 0..99 and cw 15 the
            // strip is 85..99 and the text ends at 84.
            strip.setLeft(Option.rect.right() - cw + 1);
            opt.rect.setRight(Option.rect.right() - cw);
        } else {
            strip.setWidth(cw);
            opt.rect.setLeft(Option.rect.left() + cw);
        }
        const bool enabled = FList->isEnabled() && !Index.data(DisabledRole).toBool();
        if (!enabled) {
            opt.state &= ~QStyle::State_Enabled;
            // Sets the disabled text colour for all colour groups, so an item disabled on its own
            // looks the same as one in a disabled list.
            opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::Disabled, QPalette::Text));
        }
        QStyledItemDelegate::paint(P, opt, Index);
        FList->DrawCheck(P, strip, TCheckBoxState(Index.data(StateRole).toInt()), enabled);
    }

    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(Option, Index);
        // The base size covers the text alone; without the strip's width added, the text would be
        // cut short by paint().
        s.setWidth(s.width() + TMyCheckListBox::CheckWidth());
        s.setHeight(std::max(s.height(), SystemCheckSize().height() + 2));
        return s;
    }

private:
    TMyCheckListBox *FList;
};

} // namespace

// ---------------------------------------------------------------- mask helpers

quint64 BinToInt(const QString &Bin)
{
    quint64 v = 0;
    for (QChar c : Bin)
        v = (v << 1) | (c == QLatin1Char('1') ? 1u : 0u);
    return v;
}

QString BinToHex(const QString &Bin)
{
    // Four digits at a time from the right, each group one upper-case hexadecimal digit.
    QString r;
    // "10110" is cut into "0110" and then the short rest "1", giving "16". Leading zero groups are
    // kept as zeros.
    for (int end = int(Bin.size()); end > 0; end -= 4) {
        const int start = std::max(0, end - 4);
        r.prepend(QString::number(BinToInt(Bin.mid(start, end - start)), 16).toUpper());
    }
    return r;
}

// Exactly Digits characters, padded with zeros on the left: 5 in 4 digits is "0101". Higher bits
// that do not fit are dropped.
QString IntToBin(quint64 Value, int Digits)
{
    QString r(Digits, QLatin1Char('0'));
    for (int i = Digits - 1; i >= 0 && Value; --i, Value >>= 1)
        if (Value & 1)
            r[i] = QLatin1Char('1');
    return r;
}

quint64 HexToInt(const QString &Hex)
{
    bool ok = false;
    const quint64 v = Hex.toULongLong(&ok, 16);
    // Text too large for 64 bits fails the conversion too and gives 0.
    return ok ? v : 0;
}

QString HexToBin(const QString &Hex)
{
    QString r;
    // Every character yields four digits, an invalid one "0000", so the digits after it keep their
    // places: "1A" gives "00011010".
    for (QChar c : Hex)
        r += IntToBin(HexToInt(QString(c)), 4);
    return r;
}

int GetListIndex(const TMyCheckListBox *List, int Value)
{
    for (int i = 0; List && i < List->Count(); ++i)
        if (List->GetItemData(i) == Value)
            return i;
    return -1;
}

// Unlike GetItemData this does not throw, but a 0 may also be the real number of an item.
int GetListValue(const TMyCheckListBox *List, int Index)
{
    if (!List || Index < 0 || Index >= List->Count())
        return 0;
    return List->GetItemData(Index);
}

// ---------------------------------------------------------------- TMyCheckListBox

TMyCheckListBox::TMyCheckListBox(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new TCheckListDelegate(this));
    setUniformItemSizes(true);
    UpdateItemHeight();
}

int TMyCheckListBox::CheckWidth()
{
    return SystemCheckSize().width() + 2;
}

void TMyCheckListBox::UpdateItemHeight()
{
    FStandardItemHeight = fontMetrics().height();
}

void TMyCheckListBox::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange)
        UpdateItemHeight();
    QListWidget::changeEvent(e);
}

// Must run before item(Index) is used, because item() returns null for a row that does not exist.
void TMyCheckListBox::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index).toStdString());
}

void TMyCheckListBox::AddItem(const QString &Text, int Data)
{
    auto *it = new QListWidgetItem(Text);
    it->setData(DataRole, Data);
    it->setData(StateRole, int(cbUnchecked));
    it->setData(DisabledRole, false);
    // The roles are set before this call, so the list gets a complete item in one insertion; it
    // owns the item from here on.
    addItem(it);
}

QStringList TMyCheckListBox::ItemsText() const
{
    QStringList r;
    for (int i = 0; i < count(); ++i)
        r << item(i)->text();
    return r;
}

void TMyCheckListBox::Clear()
{
    clear();
}

void TMyCheckListBox::DeleteString(int Index)
{
    CheckIndex(Index);
    // takeItem hands ownership back to the caller, so the item has to be deleted here.
    delete takeItem(Index);
}

int TMyCheckListBox::GetItemData(int Index) const
{
    CheckIndex(Index);
    return item(Index)->data(DataRole).toInt();
}

void TMyCheckListBox::SetItemData(int Index, int Data)
{
    CheckIndex(Index);
    item(Index)->setData(DataRole, Data);
}

TCheckBoxState TMyCheckListBox::GetState(int Index) const
{
    CheckIndex(Index);
    return TCheckBoxState(item(Index)->data(StateRole).toInt());
}

void TMyCheckListBox::SetState(int Index, TCheckBoxState AState)
{
    CheckIndex(Index);
    if (GetState(Index) != AState)
        item(Index)->setData(StateRole, int(AState)); // repaints the item
}

bool TMyCheckListBox::GetItemEnabled(int Index) const
{
    CheckIndex(Index);
    return !item(Index)->data(DisabledRole).toBool();
}

void TMyCheckListBox::SetItemEnabled(int Index, bool Value)
{
    CheckIndex(Index);
    // Kept in a role of its own, not in the Qt item flags, so a disabled item can still become the
    // current one.
    item(Index)->setData(DisabledRole, !Value);
}

void TMyCheckListBox::SetFlat(bool Value)
{
    if (FFlat == Value)
        return;
    FFlat = Value;
    viewport()->update();
}

// With grayed allowed the cycle is unchecked, grayed, checked, unchecked; otherwise it skips
// grayed. An index outside the list is ignored here, not thrown on. The event comes last, so its
// handler sees the new state.
void TMyCheckListBox::ToggleClickCheck(int Index)
{
    if (Index < 0 || Index >= count() || !isEnabled() || !GetItemEnabled(Index))
        return;
    switch (GetState(Index)) {
    case cbUnchecked:
        SetState(Index, FAllowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(Index, cbUnchecked);
        break;
    case cbGrayed:
        SetState(Index, cbChecked);
        break;
    }
    ClickCheck();
}

void TMyCheckListBox::ClickCheck()
{
    if (OnClickCheck)
        OnClickCheck(this);
}

void TMyCheckListBox::CheckNone()
{
    for (int i = 0; i < count(); ++i)
        SetState(i, cbUnchecked);
}

// Replaces the whole check state. Numbers without an item are skipped, and when several items
// share a number only the first is checked.
void TMyCheckListBox::FromArray(const std::vector<int> &Numbers)
{
    CheckNone();
    for (int n : Numbers) {
        const int i = GetListIndex(this, n);
        if (i >= 0)
            SetState(i, cbChecked);
    }
}

void TMyCheckListBox::ToArray(std::vector<int> &Numbers) const
{
    Numbers.clear();
    // Grayed items are left out, so they come back unchecked from a round trip through FromArray.
    for (int i = 0; i < count(); ++i)
        if (GetChecked(i))
            Numbers.push_back(GetItemData(i));
}

QString TMyCheckListBox::GroupListToValue() const
{
    // Bit k (item number k, 1..64) is character 65 - k: bit 1 last, bit 64 first. Numbers
    // outside 1..64 have no bit and are left out.
    QString bin(MaskDigits, QLatin1Char('0'));
    bool any = false;
    for (int i = 0; i < count(); ++i) {
        if (!GetChecked(i))
            continue;
        const int k = GetItemData(i);
        if (k < 1 || k > MaskDigits)
            continue;
        // Items 1 and 6 checked set the last and the sixth character from the right, which makes
        // the mask "21".
        bin[MaskDigits - k] = QLatin1Char('1');
        any = true;
    }
    if (!any)
        return QStringLiteral("0");
    QString hex = BinToHex(bin).left(16);
    int z = 0;
    // Stops before the last digit, so at least one digit is left.
    while (z < hex.size() - 1 && hex[z] == QLatin1Char('0'))
        ++z;
    return hex.mid(z);
}

// Sets every item, grayed ones included. "21" becomes "00100001", so n is 8: items 1 and 6 are
// checked, and item 9 lies beyond the digits and is unchecked. Items sharing a number all get the
// same state.
void TMyCheckListBox::ValueToGroupList(const QString &Value)
{
    // Sixteen hexadecimal digits are the 64 bits a mask can hold; in a longer text only the first
    // sixteen count.
    const QString bin = HexToBin(Value.left(16));
    const int n = int(bin.size());
    for (int i = 0; i < count(); ++i) {
        const int k = GetItemData(i);
        const bool on = k >= 1 && k <= n && bin[n - k] == QLatin1Char('1');
        SetState(i, on ? cbChecked : cbUnchecked);
    }
}

// Same geometry as the strip in the delegate's paint(); change both together, or clicks will miss
// the drawn box.
QRect TMyCheckListBox::CheckRect(int Index) const
{
    QRect r = visualItemRect(item(Index));
    const int cw = CheckWidth();
    if (layoutDirection() == Qt::RightToLeft)
        r.setLeft(r.right() - cw + 1);
    else
        r.setWidth(cw);
    return r;
}

void TMyCheckListBox::mousePressEvent(QMouseEvent *e)
{
    // The base class goes first, so the pressed item is already current when the click event
    // fires.
    QListWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    QListWidgetItem *it = itemAt(e->position().toPoint());
    if (!it)
        return;
    const int i = row(it);
    if (GetItemEnabled(i) && CheckRect(i).contains(e->position().toPoint()))
        ToggleClickCheck(i);
}

void TMyCheckListBox::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space && currentRow() >= 0) {
        ToggleClickCheck(currentRow());
        // Space stops here even when the item is disabled; the base class would otherwise use it
        // for selection.
        return;
    }
    QListWidget::keyPressEvent(e);
}

QPixmap TMyCheckListBox::GetControlImage(int ControlState, bool Enabled)
{
    QPixmap bmp;
    if (OnDrawControlImage)
        OnDrawControlImage(this, ControlState, Enabled, bmp);
    // Stays a null pixmap when there is no handler or the handler sets none, which makes DrawCheck
    // fall back to the style.
    return bmp;
}

void TMyCheckListBox::DrawCheck(QPainter *P, const QRect &R, TCheckBoxState AState, bool AEnabled)
{
    const QSize cs = SystemCheckSize();
    // Centred in the strip: a 13 by 13 box in a strip 15 wide and 20 high starts 1 pixel in and 3
    // down.
    const QRect box(R.left() + (R.width() - cs.width()) / 2, R.top() + (R.height() - cs.height()) / 2, cs.width(),
                    cs.height());
    const QPixmap bmp = GetControlImage(int(AState) + 1, true);
    if (!bmp.isNull()) {
        QPixmap img = bmp;
        // Pure magenta pixels of the image become transparent.
        img.setMask(bmp.createMaskFromColor(QColor(255, 0, 255)));
        P->drawPixmap(box.left() + (box.width() - img.width()) / 2, box.top() + (box.height() - img.height()) / 2,
                      img);
        return;
    }
    DoDrawCheck(P, box, AState, AEnabled);
}

void TMyCheckListBox::DoDrawCheck(QPainter *P, const QRect &R, TCheckBoxState AState, bool AEnabled)
{
    QStyleOptionButton opt;
    opt.rect = R;
    opt.state = AEnabled ? QStyle::State_Enabled : QStyle::State_None;
    opt.state |= AState == cbChecked ? QStyle::State_On
                 : AState == cbGrayed ? QStyle::State_NoChange
                                      : QStyle::State_Off;
    P->save();
    if (FFlat) {
        // Cuts off the outer two pixels of the style's box, so its own frame disappears and only
        // the inside with the mark is painted.
        P->setClipRect(R.adjusted(2, 2, -2, -2));
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, P, this);
        // The flat frame lies one pixel outside the clip area, so clipping must be off before it
        // is drawn.
        P->setClipping(false);
        P->setPen(palette().color(QPalette::Dark));
        P->setBrush(Qt::NoBrush);
        // A one-pixel pen draws one past the width and height: for a box 0..12 the frame runs from
        // 1 to 11, just around the clipped 2..10.
        P->drawRect(R.adjusted(1, 1, -2, -2));
    } else {
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, P, this);
    }
    P->restore();
}
