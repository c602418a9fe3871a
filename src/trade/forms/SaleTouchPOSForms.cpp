/*
 * Builds the touch version of the point-of-sale window. A shared layer turns key touches into key
 * events, adds touched items to the invoice, parks invoices in slots and sets the document flag.
 * On top of it comes a window with a category list, an item list and a quantity: touching a
 * category loads its items, touching an item picks it, and the add key turns item and quantity
 * into an invoice line before the grid is refreshed. Two flags keep the payment edits and the
 * invoice from updating each other in a circle. Shared helpers shrink text to its box and page
 * names over a grid of keys.
 */
#include "trade/forms/SaleTouchPOSForms.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QFontMetrics>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include "appcore/mainwin/NeighbourServices.h"
#include "controls/GfxControls.h"
#include "controls/MyEdit.h"
#include "controls/NumBad.h"
#include "controls/grid/VStringGrid.h"
#include "documents/BaseModule.h"
#include "documents/Doc.h"
#include "documents/DocComponent.h"
#include "documents/DocHelper.h"
#include "documents/forms/BasicDataManager.h"
#include "foundation/BiRecords.h"
#include "foundation/SimpleStringList.h"
#include "foundation/resources/GfxUtils.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreEngine.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/LineDialogs.h"
#include "trade/DocParkingList.h"
#include "trade/PurchSalesData.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"

namespace {

// The category and item rows keep their record's id under this role; the visible text is for
// drawing only, so a row stays usable whatever language it is shown in.
constexpr int ItemIdRole = Qt::UserRole + 1;
// The number of slots for held invoices. It indexes LblRetrive, and SlotGlyph has digits for one
// to five, so a larger number needs changes in both places.
constexpr int MaxHeld = 5;

// A rounded skin picture for the rows: a light one, or a deep one for the selected row.
QImage rowSkin(bool Selected)
{
    // The source picture is small and gets stretched to the row's size later, in Background.
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 24);
    g.setColorAt(0, Selected ? QColor(0x4a, 0x6f, 0xb5) : QColor(0xfa, 0xfa, 0xf6));
    g.setColorAt(1, Selected ? QColor(0x1c, 0x35, 0x6b) : QColor(0xd8, 0xdc, 0xe2));
    p.setBrush(g);
    p.setPen(QColor(0x80, 0x80, 0x88));
    // The half-pixel offset puts the one-pixel outline on the centres of the outermost pixels, 0
    // and 23, so antialiasing does not smear it over two of them.
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 6, 6);
    return img;
}

// Where a cell's text goes: moved a pixel right and down, two pixels in from every side.
QRect textBox(QRect R)
{
    // A cell at 0,0 of 60 by 40 becomes a box at 3,3 of 56 by 36: one pixel from the move and two
    // from the inset on the near sides.
    R.translate(1, 1);
    return R.adjusted(2, 2, -2, -2);
}

// A font of that size in points, or in pixels for a font given in pixels.
QFont withSize(QFont F, int Size, bool Points)
{
    // Qt keeps a font's size either in points or in pixels, and setting one drops the other, so
    // the size must go back in the unit it was read in.
    if (Points)
        F.setPointSize(Size);
    else
        F.setPixelSize(Size);
    return F;
}

} // namespace

// ---------------------------------------------------------------- names that fit

bool TouchTextFits(const QFont &Font, const QString &Text, const QSize &Box)
{
    // Word wrap breaks between words, not inside them, so a single long word comes back wider than
    // the box. That is why the width is tested as well as the height.
    const QRect need = QFontMetrics(Font).boundingRect(QRect(QPoint(0, 0), Box), Qt::TextWordWrap, Text);
    return need.width() <= Box.width() && need.height() <= Box.height();
}

// Tries whole sizes downwards from the base font's own and returns the first that fits. A 12 point
// font is tried at 12, 11 and so on to 6. If none fits, the least size is returned all the same,
// so a caller that must know has to ask TouchTextFits again, as DrawTouchText does.
QFont FitTouchText(const QFont &Base, const QString &Text, const QSize &Box)
{
    // Qt reports a point size of -1 for a font that was set in pixels.
    const bool points = Base.pointSize() > 0;
    const int size = points ? Base.pointSize() : Base.pixelSize();
    // Six points (eight pixels) is the least a cashier reads at arm's length.
    const int least = qMin(size, points ? 6 : 8);
    for (int s = size; s >= least; --s) {
        const QFont f = withSize(Base, s, points);
        if (TouchTextFits(f, Text, Box))
            return f;
    }
    return withSize(Base, least, points);
}

// Draws with the font and pen already set on the painter, shrinking the font as needed. The
// painter is saved and restored around it, so the smaller font of one text does not carry over to
// the next cell of the row.
void DrawTouchText(QPainter *P, const QRect &Box, const QString &Text, Qt::Alignment Align, bool Rtl)
{
    if (Text.isEmpty() || Box.isEmpty())
        return;
    P->save();
    // The leading edge used below follows this direction: text that overflows is kept from its
    // left end in a Latin window and from its right end in an Arabic one.
    P->setLayoutDirection(Rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const QFont f = FitTouchText(P->font(), Text, Box.size());
    P->setFont(f);
    // What still does not fit at the least size breaks inside its words and loses its end,
    // never its start (the text is clipped to its box).
    int flags = int(Align) | Qt::TextWordWrap;
    if (!TouchTextFits(f, Text, Box.size()))
        flags = int((Align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeading | Qt::AlignTop) | Qt::TextWrapAnywhere;
    P->drawText(Box, flags, Text);
    P->restore();
}

TTouchNameButton::TTouchNameButton(QWidget *Parent) : QToolButton(Parent) {}

// Lets the style draw the key without its text and then writes the text itself, shrunk and wrapped
// to the key, which the style's own drawing would not do.
void TTouchNameButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    const QString text = opt.text;
    // Emptied after the copy is taken; otherwise the style would draw the caption too, under the
    // fitted one.
    opt.text.clear();
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
    // DrawTouchText uses the painter's pen, so the greyed look of a disabled key has to be chosen
    // here.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    DrawTouchText(&p, TextBox(), text, Qt::AlignCenter, layoutDirection() == Qt::RightToLeft);
}

QRect TTouchNameButton::TextBox() const
{
    // Inside the key's bevel.
    return rect().adjusted(3, 2, -3, -2);
}

// ---------------------------------------------------------------- the rows

TTouchRowDelegate::TTouchRowDelegate(QObject *Parent, bool Items, TLangOption Lang)
    : QStyledItemDelegate(Parent), FItems(Items), FLang(Lang), FSkinUp(rowSkin(false)), FSkinFc(rowSkin(true))
{
}

// An item row's text is code, name and price parted by tabs, as in "12<tab>Tea<tab>3.5". A missing
// part comes out empty instead of failing, because value() returns a default for an index past the
// end.
void TTouchRowDelegate::SplitItemText(const QString &Text, QString &Code, QString &Name, QString &Price)
{
    const QStringList parts = Text.split(QLatin1Char('\t'));
    Code = parts.value(0);
    Name = parts.value(1);
    Price = parts.value(2);
}

// Returns the skin stretched to the row's size, one kept picture for plain rows and one for
// selected rows. It is rebuilt only when a row of another size asks, so painting a list of equal
// rows stretches each skin once. The reference points into the delegate, and a later call with
// another size replaces what it shows.
const QImage &TTouchRowDelegate::Background(bool Selected, const QSize &Size) const
{
    QImage &bmp = Selected ? FBmpFc : FBmpUp;
    if (bmp.size() != Size) {
        bmp = QImage(Size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, which would show wherever the skin does not cover
        // it, as at the rounded corners.
        bmp.fill(Qt::transparent);
        AdjustBitmapSize(Selected ? FSkinFc : FSkinUp, bmp, 4);
    }
    return bmp;
}

QSize TTouchRowDelegate::sizeHint(const QStyleOptionViewItem &Opt, const QModelIndex &Index) const
{
    Q_UNUSED(Opt);
    Q_UNUSED(Index);
    // As wide as the list shows (its rows take the whole width): a row sized to its whole
    // text would scroll its price out of sight.
    return {1, RowHeight};
}

// Item rows use a larger font than category rows. This is the size that the fitting starts from,
// so a long name may still be drawn smaller.
QFont TTouchRowDelegate::RowFont(bool Items)
{
    QFont f(Items ? QStringLiteral("Arabic Transparent") : QStringLiteral("Tahoma"), Items ? 12 : 10);
    f.setBold(true);
    return f;
}

QRect TTouchRowDelegate::NameBox(const QRect &Row)
{
    // A fifth of the row on either side holds the code and the price, the name the rest; each
    // text stands a pixel in from its cell.
    const int h = Row.width() / 5;
    // For a row 300 wide, h is 60, the name's cell starts at 61 and is 178 wide, and the box
    // inside it starts at 64 and is 174 wide.
    return textBox(QRect(Row.left() + h + 1, Row.top(), Row.width() - 2 * (h + 1), Row.height()));
}

// A category row is one centred text over the whole row; an item row is split into code, name and
// price. In Arabic the code and the price change sides while the name stays in the middle.
void TTouchRowDelegate::paint(QPainter *P, const QStyleOptionViewItem &Opt, const QModelIndex &Index) const
{
    // A row with the focus is drawn like a selected one.
    const bool selected = Opt.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    P->save();
    P->drawImage(Opt.rect.topLeft(), Background(selected, Opt.rect.size()));
    const QString text = Index.data(Qt::DisplayRole).toString();
    const bool rtl = FLang == loArabic;
    P->setFont(RowFont(FItems));
    if (!FItems) {
        P->setPen(selected ? QColor(Qt::white) : ColorFromWinColor(0x800000));
        DrawTouchText(P, textBox(Opt.rect), text, Qt::AlignCenter, rtl);
    } else {
        P->setPen(ColorFromWinColor(selected ? 0x600054 : 0x29282A));
        QString code, name, price;
        SplitItemText(text, code, name, price);
        // Only a price that reads as a number is formatted with the program's decimals. Other
        // text, or a price drawn while there is no helper, is shown as it came from the list.
        bool ok = false;
        const Money m = Money::fromString(price, &ok);
        if (ok && FDocHelper)
            price = FDocHelper->MoneyFmt(FDocHelper->Decimals(), m);
        const QRect r = Opt.rect;
        const int h = r.width() / 5;
        const QRect left = textBox(QRect(r.left(), r.top(), h, r.height()));
        // QRect's right() is the last pixel inside, hence the +1: in a row from 0 to 299 with h at
        // 60 the cell starts at 240 and ends at 299.
        const QRect right = textBox(QRect(r.right() - h + 1, r.top(), h, r.height()));
        const Qt::Alignment v = Qt::AlignVCenter;
        DrawTouchText(P, rtl ? right : left, code, Qt::AlignHCenter | v, rtl);
        DrawTouchText(P, NameBox(r), name, (rtl ? Qt::AlignRight : Qt::AlignLeft) | v, rtl);
        DrawTouchText(P, rtl ? left : right, price, Qt::AlignRight | v, rtl);
    }
    P->restore();
}

// ---------------------------------------------------------------- the keys both windows share

TSale_FrmPOSTouchKeys::TSale_FrmPOSTouchKeys(QWidget *AOwner) : TSale_FormBasePOS(AOwner)
{
    // What the touch windows do not use of the keyboard window's controls.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtOwnerCode, BtnRoundup, EdtTruncDiscount, LblTruncDiscount,
                                                       btnSuspend, BtnF8})
        w->hide();
    // These are hidden and not deleted, so the base window's pointers to them stay valid.
    for (QToolButton *b : btnRetrive)
        b->hide();
    // The payment keys keep their roles under the touch windows' names; the preview key shows
    // the invoice as it will print.
    btnF4->setObjectName(QStringLiteral("BtnF4"));
    btnF4->setText(QStringLiteral("Cash+Rem."));
    btnF5->setObjectName(QStringLiteral("BtnF5"));
    btnF6->setObjectName(QStringLiteral("BtnF6"));
    BtnF7->setText(QStringLiteral("Preview"));
    for (QToolButton *b : {btnF4, btnF5, btnF6, BtnF7})
        b->setMinimumHeight(50);
}

void TSale_FrmPOSTouchKeys::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    // Both touch windows are one window of the sales module for rights and texts.
    AModuleId = 3;
    AFormId = 3045;
    ADesignLang = loLatin;
}

// The common maker of the touch keys. They widen with their layout but keep their height, so the
// row they stand in does not grow when the window does.
QToolButton *TSale_FrmPOSTouchKeys::TouchButton(QWidget *Parent, const QString &Name, const QString &Text, int MinHeight)
{
    auto *b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Text);
    // Touching a key must not take the focus from the field it types into.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(MinHeight);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSize(12);
    b->setFont(f);
    return b;
}


// Makes the keypad from a table and fills Keypad in the table's order. Each key carries its
// character code in the property "Tag": 48 to 57 for the digits, 46 for the point, 8, 12 and 13
// for back, clear and enter. GfxButtonClick turns that code into a key event and KeypadKey finds a
// key by it.
TKeysPanel *TSale_FrmPOSTouchKeys::MakeKeypad(QWidget *Parent, int KeyHeight)
{
    // Four rows: the digits as on a keyboard's pad, back and clear beside them, the check key
    // two rows high.
    auto *panel = new TKeysPanel(Parent);
    panel->setObjectName(QStringLiteral("PanKeypad"));
    // Digits read left to right whatever the window's language, as on every keypad.
    panel->setLayoutDirection(Qt::LeftToRight);
    auto *pad = new QGridLayout(panel);
    pad->setContentsMargins(0, 0, 0, 0);
    static const struct
    {
        const char *Name;
        int Tag, Row, Col, RowSpan, ColSpan;
    } padKeys[] = {{"BtnNumeric7", 55, 0, 0, 1, 1},    {"BtnNumeric8", 56, 0, 1, 1, 1},
                   {"BtnNumeric9", 57, 0, 2, 1, 1},    {"BtnBackSpace", 8, 0, 3, 1, 1},
                   {"BtnNumeric4", 52, 1, 0, 1, 1},    {"BtnNumeric5", 53, 1, 1, 1, 1},
                   {"BtnNumeric6", 54, 1, 2, 1, 1},    {"BtnNumericClear", 12, 1, 3, 1, 1},
                   {"BtnNumeric1", 49, 2, 0, 1, 1},    {"BtnNumeric2", 50, 2, 1, 1, 1},
                   {"BtnNumeric3", 51, 2, 2, 1, 1},    {"BtnReturn", 13, 2, 3, 2, 1},
                   {"BtnNumeric0", 48, 3, 0, 1, 2},    {"BtnNumericDot", 46, 3, 2, 1, 1}};
    // A key added to the table without room in Keypad, or the other way round, stops the build
    // here instead of writing past the end.
    static_assert(std::size(padKeys) == std::tuple_size_v<decltype(Keypad)>);
    for (size_t i = 0; i < std::size(padKeys); ++i) {
        const auto &k = padKeys[i];
        // Codes from 46 up are printable and serve as their own caption. Back and enter stay blank
        // here and get their signs in SetKeyGlyphs.
        const QString text = k.Tag >= 46 ? QString(QChar(k.Tag)) : k.Tag == 12 ? QStringLiteral("C") : QString();
        QToolButton *b = TouchButton(panel, QString::fromLatin1(k.Name), text, KeyHeight);
        b->setProperty("Tag", k.Tag);
        // TouchButton fixes the height, which would leave a key over two rows only one key high.
        if (k.RowSpan > 1)
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        Keypad[i] = b;
        pad->addWidget(b, k.Row, k.Col, k.RowSpan, k.ColSpan);
        connect(b, &QToolButton::clicked, this, [this, b] { GfxButtonClick(b); });
    }
    return panel;
}

// Looks a key up by its character code, for example 13 for the check key. Returns null when no key
// carries the code, so the caller must test the result.
QToolButton *TSale_FrmPOSTouchKeys::KeypadKey(int Tag) const
{
    for (QToolButton *b : Keypad)
        if (b && b->property("Tag").toInt() == Tag)
            return b;
    return nullptr;
}

// Makes the document keys, the flag key and its menu, and ties them to the window's commands. With
// Into null the keys exist but stand in no layout, and placing them is left to the caller. The
// four move keys are blank until SetKeyGlyphs runs, and the menu is empty until BuildFlagsMenu.
void TSale_FrmPOSTouchKeys::MakeDocKeys(QWidget *Parent, QBoxLayout *Into)
{
    ImgSave = TouchButton(Parent, QStringLiteral("ImgSave"), QStringLiteral("Save"), 50);
    ImgFirst = TouchButton(Parent, QStringLiteral("ImgFirst"), QString(), 50);
    ImgPrevious = TouchButton(Parent, QStringLiteral("ImgPrevious"), QString(), 50);
    ImgNext = TouchButton(Parent, QStringLiteral("ImgNext"), QString(), 50);
    ImgLast = TouchButton(Parent, QStringLiteral("ImgLast"), QString(), 50);
    ImgNew = TouchButton(Parent, QStringLiteral("ImgNew"), QStringLiteral("+"), 50);
    ImgUndo = TouchButton(Parent, QStringLiteral("ImgUndo"), QStringLiteral("\u21B6"), 50);
    ImgDelete = TouchButton(Parent, QStringLiteral("ImgDelete"), QStringLiteral("\u2716"), 50);
    ImgPrint = TouchButton(Parent, QStringLiteral("ImgPrint"), QStringLiteral("\u2399"), 50);
    ImgClose = TouchButton(Parent, QStringLiteral("ImgClose"), QStringLiteral("\u2715"), 50);
    BtnFlags = TouchButton(Parent, QStringLiteral("BtnFlags"), QString(), 50);
    PopFlags = new QMenu(this);
    PopFlags->setObjectName(QStringLiteral("PopFlags"));
    for (QToolButton *b : {ImgSave, ImgFirst, ImgPrevious, ImgNext, ImgLast, ImgNew, ImgUndo, ImgDelete, ImgPrint,
                           ImgClose, BtnFlags})
        if (Into)
            Into->addWidget(b);
    connect(ImgSave, &QToolButton::clicked, this, [this] { DoSaveDoc(); });
    connect(ImgPrint, &QToolButton::clicked, this, [this] { DoSilentPrint(); });
    connect(ImgFirst, &QToolButton::clicked, this, [this] { DoMove(mvTypeFirst); });
    connect(ImgPrevious, &QToolButton::clicked, this, [this] { DoMove(mvTypePrevious); });
    connect(ImgNext, &QToolButton::clicked, this, [this] { DoMove(mvTypeNext); });
    connect(ImgLast, &QToolButton::clicked, this, [this] { DoMove(mvTypeLast); });
    connect(ImgNew, &QToolButton::clicked, this, [this] { DoNewDoc(); });
    connect(ImgUndo, &QToolButton::clicked, this, [this] { DoReloadDoc(); });
    connect(ImgDelete, &QToolButton::clicked, this, [this] { DoDeleteDoc(); });
    connect(ImgClose, &QToolButton::clicked, this, [this] { close(); });
    connect(BtnFlags, &QToolButton::clicked, this,
            [this] { PopFlags->popup(BtnFlags->mapToGlobal(QPoint(0, 0))); });
}

// Puts the signs on the keys. In Arabic the arrows swap, since the reading order runs from right
// to left; just the signs change, and each key keeps its command. MakeKeypad and MakeDocKeys must
// have run first: the two keypad keys are looked up by object name and used without a test.
void TSale_FrmPOSTouchKeys::SetKeyGlyphs()
{
    findChild<QToolButton *>(QStringLiteral("BtnReturn"))->setText(QStringLiteral("\u2714"));
    findChild<QToolButton *>(QStringLiteral("BtnBackSpace"))->setText(QStringLiteral("\u232B"));
    const bool rtl = FLang == loArabic;
    ImgFirst->setText(rtl ? QStringLiteral("\u23ED") : QStringLiteral("\u23EE"));
    ImgLast->setText(rtl ? QStringLiteral("\u23EE") : QStringLiteral("\u23ED"));
    ImgPrevious->setText(rtl ? QStringLiteral("\u25B6") : QStringLiteral("\u25C0"));
    ImgNext->setText(rtl ? QStringLiteral("\u25C0") : QStringLiteral("\u25B6"));
}

namespace {

// Whether the line's batch holds Qty more than the line takes, beside what the invoice's
// other lines take of it.
bool batchHoldsMore(TStoreDetItem *Line, Money Qty)
{
    std::vector<TStoreBatchStock> held;
    TStoreDocDetails *lines = Line->Details();
    if (!lines || !lines->BatchesInStock(Line, held))
        return false;
    // Counted in the batch's own unit: with a unit factor of 12, a line total of 2 and one more
    // touched, the batch must hold 36.
    const double wanted = Line->UnitFactor() * (Line->TotalQty() + Qty).toDouble();
    // Number and expiry date must both match, so the same number with another date counts as
    // another batch. The tiny margin keeps rounding in the floating-point product from refusing a
    // batch that holds exactly enough.
    for (const TStoreBatchStock &b : held)
        if (b.BatchNo == Line->BatchNo() && b.Expire == Line->ExpireDate())
            return b.Qty + 1e-9 >= wanted;
    return false;
}

} // namespace

// Puts a touched item on the invoice and returns its line, or null when nothing was added. With
// Grow set it first looks for a line of the same item to raise by Qty; otherwise, or when none is
// suitable, it adds a new line. It does not redraw the grid, so the caller has to refresh it.
TStoreDetItem *TSale_FrmPOSTouchKeys::AddTouchedItem(quint32 ItemId, Money Qty, bool Grow)
{
    TSaleDoc *d = GetPOSDoc();
    if (!d || GetReadOnly() || !d->Updatable())
        return nullptr;
    TStoreDocDetails *lines = d->Items();
    if (Grow) {
        // An item without batches can grow its line straight away, since no stock of a certain
        // batch has to be checked.
        if (TStoreDetItem *line = lines->GetItemById(ItemId); line && !line->OffersBatches()) {
            line->SetUnitQty(line->UnitQty() + Qty);
            return line;
        }
        // A medicine grows the line of a batch that still holds the quantity.
        for (int i = 0; i < lines->Count(); ++i) {
            TStoreDetItem *line = lines->Items(i);
            // A line whose batch cannot cover the larger quantity is passed over, and the search
            // goes on to other lines of the item. If none has enough, a new line is added below
            // and can take another batch.
            if (line->ItemIdValue() == ItemId && line->OffersBatches() && !line->BatchNo().isEmpty()
                && batchHoldsMore(line, Qty)) {
                line->SetUnitQty(line->UnitQty() + Qty);
                return line;
            }
        }
    }
    TStoreDetItem *line = lines->Add(ItemId);
    if (!line)
        return nullptr;
    // Set before the batch is offered, because the offer is given this line and should find its
    // quantity in place.
    line->SetUnitQty(Qty);
    if (!line->OffersBatches() || !line->BatchNo().isEmpty())
        return line;
    // This till has no batch cell: a medicine line without a batch could never be saved.
    const TBatchOffer offer = OfferStockBatch(this, line, false);
    if (offer == TBatchOffer::Taken)
        return line;
    // Only a batch that is not in stock gets a message; any other refusal just takes the line away
    // again.
    if (offer == TBatchOffer::NoneHeld)
        line->Notify(seNoBatchToTouch, {line->GetItemCode()});
    // Comes last, as the message above is still raised on the line and names its item code.
    lines->Remove(line);
    return nullptr;
}

// Parks the current invoice and marks a slot with its key. Nothing happens when the invoice is
// read-only or unchanged, or when as many invoices are held as there are slots. A slot whose key
// is 0 is free.
void TSale_FrmPOSTouchKeys::HoldInvoice(const QList<QToolButton *> &Slots)
{
    TSaleModule *m = SaleModule();
    TSaleDoc *d = GetPOSDoc();
    TDocParkingList *held = m ? m->DocParkingList() : nullptr;
    if (!held || !d || GetReadOnly() || !d->Modified() || held->Count() >= Slots.size())
        return;
    // The first free slot, in their order.
    QToolButton *free = nullptr;
    for (QToolButton *b : Slots)
        if (SlotKey(b) == 0) {
            free = b;
            break;
        }
    if (!free)
        return;
    // The slot is marked after the list has taken the invoice: a key of 0 means it was not taken,
    // and the slot must stay free.
    const quint32 key = held->Put(d);
    if (key == 0)
        return;
    SetSlot(free, key);
    RefreshGrid();
}

// The current flag's name in the window's language. Empty when there is no invoice, no flag list,
// or no flag with the invoice's id, which leaves the flag key blank.
QString TSale_FrmPOSTouchKeys::FlagCaption() const
{
    TSaleDoc *d = GetPOSDoc();
    if (d && d->Data() && FModule && FModule->CacheLstDocFlags())
        if (TBiRecord *r = FModule->CacheLstDocFlags()->GetItemById(d->Data()->FlagId()))
            return r->GetAL(FLang);
    return QString();
}

// Types the touched key into whatever field has the focus, as a press followed by a release. This
// works because the touch keys take no focus themselves; a key that did would become its own
// target. Without a focused field, or with an unknown code, nothing is sent.
void TSale_FrmPOSTouchKeys::GfxButtonClick(QToolButton *Button)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || !Button)
        return;
    const int tag = Button->property("Tag").toInt();
    int key = 0;
    QString text;
    if (tag >= 48 && tag <= 57) {
        // Qt's digit keys follow one another as the characters do: tag 56 gives Key_0 + 8 and the
        // text "8".
        key = Qt::Key_0 + (tag - 48);
        text = QString(QChar(tag));
    } else if (tag == 46) {
        key = Qt::Key_Period;
        text = QStringLiteral(".");
    } else if (tag == 8) {
        key = Qt::Key_Backspace;
    } else if (tag == 12) {
        // The clear key: character 12, which the program's edits take as "empty the field".
        key = Qt::Key_Clear;
        text = QString(QChar(12));
    } else if (tag == 13) {
        key = Qt::Key_Return;
    } else {
        return;
    }
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    // The press may have moved the focus (Enter); the release goes where the press went.
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// Fills the flag menu anew, loading the flag list first if it is still empty. It has to run again
// after a change of language, because the captions are fixed when the entries are made.
void TSale_FrmPOSTouchKeys::BuildFlagsMenu(int MinHeight)
{
    PopFlags->clear();
    TCacheList *flags = FModule ? FModule->CacheLstDocFlags() : nullptr;
    if (!flags)
        return;
    if (flags->Count() == 0)
        flags->Load();
    for (int i = 0; i < flags->Count(); ++i) {
        TBiRecord *f = flags->GetItems(i);
        QAction *a = PopFlags->addAction(f->GetAL(FLang));
        a->setObjectName(QStringLiteral("PopFlags_%1").arg(i));
        a->setData(f->Id());
        // Copied by value for the handler below, which runs much later: it must not hold on to the
        // record, which a reload of the list could replace.
        const quint32 id = f->Id();
        const QString caption = a->text();
        connect(a, &QAction::triggered, this, [this, id, caption] { MnuFlagsItemClick(id, caption); });
    }
    PopFlags->setMinimumWidth(100);
    // The height goes through the style sheet so that each entry is tall enough for a finger.
    PopFlags->setStyleSheet(QStringLiteral("QMenu::item { min-height: %1px; }").arg(MinHeight));
}

// Writes the chosen flag into the invoice and shows its name on the key. Without an invoice
// neither changes, so key and invoice stay in step.
void TSale_FrmPOSTouchKeys::MnuFlagsItemClick(quint32 FlagId, const QString &Caption)
{
    TSaleDoc *d = GetPOSDoc();
    if (!d || !d->Data())
        return;
    BtnFlags->setText(Caption);
    d->Data()->SetFlagId(FlagId);
}

// ---------------------------------------------------------------- the controls

TSale_FrmPOSTouch1::TSale_FrmPOSTouch1(QWidget *AOwner) : TSale_FrmPOSTouchKeys(AOwner)
{
    btnF5->setText(QStringLiteral("Cash+Save"));
    btnF6->setText(QStringLiteral("Net. + Save"));

    // The two lists beside the lines.
    auto *lists = new QWidget(PanMainBack);
    lists->setObjectName(QStringLiteral("PanLists"));
    auto *ll = new QHBoxLayout(lists);
    ll->setContentsMargins(0, 0, 0, 0);
    // Both lists are made alike. The model belongs to its view and goes with it. The view takes no
    // focus, so touching a row leaves the keypad typing into the same field as before.
    auto makeList = [&](const QString &Name, QStandardItemModel *&Model) {
        auto *v = new QListView(lists);
        v->setObjectName(Name);
        Model = new QStandardItemModel(v);
        v->setModel(Model);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setUniformItemSizes(true);
        v->setFocusPolicy(Qt::NoFocus);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return v;
    };
    LstCats = makeList(QStringLiteral("LstCats"), CatsModel);
    LstCatItems = makeList(QStringLiteral("LstCatItems"), CatItemsModel);
    auto *catCol = new QVBoxLayout;
    catCol->addWidget(LstCats, 1);
    auto *catBtns = new QHBoxLayout;
    BtnListCatUp = TouchButton(lists, QStringLiteral("BtnListCatUp"), QString());
    BtnListCatDn = TouchButton(lists, QStringLiteral("BtnListCatDn"), QString());
    catBtns->addWidget(BtnListCatUp);
    catBtns->addWidget(BtnListCatDn);
    catCol->addLayout(catBtns);
    auto *itemCol = new QVBoxLayout;
    itemCol->addWidget(LstCatItems, 1);
    auto *itemBtns = new QHBoxLayout;
    BtnListItemsFrst = TouchButton(lists, QStringLiteral("BtnListItemsFrst"), QString());
    BtnListItemsUp = TouchButton(lists, QStringLiteral("BtnListItemsUp"), QString());
    BtnListItemsDn = TouchButton(lists, QStringLiteral("BtnListItemsDn"), QString());
    BtnListItemsEnd = TouchButton(lists, QStringLiteral("BtnListItemsEnd"), QString());
    for (QToolButton *b : {BtnListItemsFrst, BtnListItemsUp, BtnListItemsDn, BtnListItemsEnd})
        itemBtns->addWidget(b);
    itemCol->addLayout(itemBtns);
    ll->addLayout(catCol, 2);
    ll->addLayout(itemCol, 3);
    // The lists move in beside the grid, at the front of the layout that holds it. If that layout
    // is not a box layout they stay children of the main panel.
    if (auto *hmid = qobject_cast<QBoxLayout *>(PanGridItems->parentWidget()->layout())) {
        lists->setParent(PanGridItems->parentWidget());
        hmid->insertWidget(0, lists, 1);
    }

    // The quantity, the keypad, the line keys and the held invoices.
    auto *keys = new QWidget(PanMainBack);
    keys->setObjectName(QStringLiteral("PanTouchKeys"));
    auto *kl = new QHBoxLayout(keys);
    kl->setContentsMargins(4, 2, 4, 2);
    LblQtyMinus = TouchButton(keys, QStringLiteral("LblQtyMinus"), QStringLiteral("-"));
    LblQtyToAdd = new QLabel(keys);
    LblQtyToAdd->setObjectName(QStringLiteral("LblQtyToAdd"));
    LblQtyToAdd->setAlignment(Qt::AlignCenter);
    LblQtyToAdd->setMinimumWidth(60);
    LblQtyToAdd->setFrameShape(QFrame::Panel);
    LblQtyPlus = TouchButton(keys, QStringLiteral("LblQtyPlus"), QStringLiteral("+"));
    LblAddItem = TouchButton(keys, QStringLiteral("LblAddItem"), QStringLiteral("اضافة"));
    BtnDelRow = TouchButton(keys, QStringLiteral("BtnDelRow"), QStringLiteral("حذف سطر"));
    for (QWidget *w : std::initializer_list<QWidget *>{LblQtyMinus, LblQtyToAdd, LblQtyPlus, LblAddItem, BtnDelRow})
        kl->addWidget(w);
    kl->addWidget(MakeKeypad(keys, 36));
    LblSuspend = TouchButton(keys, QStringLiteral("LblSuspend"), QStringLiteral("تعليق"));
    kl->addWidget(LblSuspend);
    for (int i = 0; i < MaxHeld; ++i) {
        QToolButton *b = TouchButton(keys, QStringLiteral("LblRetrive%1").arg(i + 1), QString());
        LblRetrive[size_t(i)] = b;
        // Called after the key has its name, since SetSlot reads the slot's number from it. Key 0
        // marks the slot as free.
        SetSlot(b, 0);
        kl->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b] { LblRetriveClick(b); });
    }
    // Placed just before the payment keys in the main panel's layout.
    if (auto *back = qobject_cast<QBoxLayout *>(PanMainBack->layout()))
        back->insertWidget(back->indexOf(PanButtons), keys);

    // The document's keys beside the payment keys.
    MakeDocKeys(PanButtons, qobject_cast<QBoxLayout *>(PanButtons->layout()));

    connect(LstCats, &QListView::clicked, this, [this] { LstCatsClick(); });
    connect(LstCatItems, &QListView::clicked, this, [this] { LstCatItemsClick(); });
    connect(LstCatItems, &QListView::doubleClicked, this, [this] { LstCatItemsDblClick(); });
    connect(BtnListCatUp, &QToolButton::clicked, this, [this] { BtnListCatMove(-1); });
    connect(BtnListCatDn, &QToolButton::clicked, this, [this] { BtnListCatMove(1); });
    connect(BtnListItemsFrst, &QToolButton::clicked, this, [this] { BtnListItemsMove(0); });
    connect(BtnListItemsUp, &QToolButton::clicked, this, [this] { BtnListItemsMove(1); });
    connect(BtnListItemsDn, &QToolButton::clicked, this, [this] { BtnListItemsMove(2); });
    connect(BtnListItemsEnd, &QToolButton::clicked, this, [this] { BtnListItemsMove(3); });
    connect(LblQtyPlus, &QToolButton::clicked, this, [this] { LblQtyPlusClick(); });
    connect(LblQtyMinus, &QToolButton::clicked, this, [this] { LblQtyMinusClick(); });
    connect(LblAddItem, &QToolButton::clicked, this, [this] { LblAddItem1Click(); });
    connect(BtnDelRow, &QToolButton::clicked, this, [this] { BtnDelRowClick(); });
    connect(LblSuspend, &QToolButton::clicked, this, [this] { LblSuspendClick(); });
    // Typing an amount in either edit sets the payment at once. EdtPaidChange ignores the changes
    // that come from the window filling the edits itself.
    EdtPaidCash->OnChange = [this](QObject *) { EdtPaidChange(); };
    EdtPaidNet->OnChange = [this](QObject *) { EdtPaidChange(); };
    // The middle panel's changes of size reach eventFilter this way, and from there
    // PlaceAmountDue.
    PanGridItems->parentWidget()->installEventFilter(this);
    SetQtyToAdd(1);
}

TSale_FrmPOSTouch1::~TSale_FrmPOSTouch1() = default;

// Moves the amount due between the money panel and the space under the lines, as the window's size
// allows. It can be called as often as wanted: if the label already stands in the right place,
// nothing is moved.
void TSale_FrmPOSTouch1::PlaceAmountDue()
{
    QWidget *middle = PanGridItems->parentWidget();
    auto *lines = qobject_cast<QBoxLayout *>(PanGridItems->layout());
    auto *money = qobject_cast<QBoxLayout *>(PanMoney->layout());
    if (!middle || !lines || !money)
        return;
    // Worked out once and kept, since the code below changes the label's own height limits and a
    // later reading would give those back. A maximum of QWIDGETSIZE_MAX means no limit was set,
    // and then the font's height plus 8 is used.
    if (FDueHeight == 0)
        FDueHeight = qMax(LblCustomerDue->maximumHeight() < QWIDGETSIZE_MAX ? LblCustomerDue->maximumHeight() : 0,
                          QFontMetrics(LblCustomerDue->font()).height() + 8);
    // Under the lines when the till is narrow, or too low to hold it above the money: there it
    // would push the keys the sale ends with below the screen (a screen of 768 rows). Above
    // the money it gives way when the till is low, so that the till's least height never
    // counts it and the room the middle of the till has shows where it fits.
    const bool inMoney = LblCustomerDue->parentWidget() == PanMoney;
    if (inMoney)
        MakeAmountDueGiveWay();
    // A label inside the panel brings one more gap with it, which is taken off here so that both
    // cases compare the same height.
    const int moneyAlone = PanMoney->minimumSizeHint().height() - (inMoney ? money->spacing() : 0);
    // With 300 for the money alone, a gap of 6 and a label of 40, the middle must be at least 346
    // high for the label to stand above the money. A window narrower than 1150 puts it under the
    // lines whatever the height.
    const bool under = width() < 1150 || middle->height() < moneyAlone + money->spacing() + FDueHeight;
    // True when the label is already where it should be. Stopping here also keeps a move from
    // setting off further moves through the resize it causes.
    if (under == !inMoney)
        return;
    LblCustomerDue->setParent(under ? PanGridItems : PanMoney);
    if (under) {
        LblCustomerDue->setFixedHeight(FDueHeight + 2);
        lines->addWidget(LblCustomerDue);
    } else {
        money->insertWidget(0, LblCustomerDue);
        // Repeated after the insertion: it lifts the fixed height set for the place under the
        // lines, and a stretch factor can be given only to a widget that is already in the layout.
        MakeAmountDueGiveWay();
    }
    // Qt hides a widget when its parent is changed, so it has to be shown again.
    LblCustomerDue->show();
}

// Lets the label shrink when the till is low, but not grow past its kept height. FDueHeight must
// have been worked out before, or the label would be limited to nothing.
void TSale_FrmPOSTouch1::MakeAmountDueGiveWay()
{
    LblCustomerDue->setMinimumHeight(0);
    LblCustomerDue->setMaximumHeight(FDueHeight);
    LblCustomerDue->setSizePolicy(LblCustomerDue->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    // It takes the room above the money before the space below the edits does.
    if (auto *money = qobject_cast<QBoxLayout *>(PanMoney->layout()))
        money->setStretchFactor(LblCustomerDue, 100);
}

void TSale_FrmPOSTouch1::MyCreate()
{
    TSale_FormBasePOS::MyCreate();
    // The keyboard window's hold keys and customer code are not this window's.
    FDataManager->SetNextControl(GridItems);
    InitializeWorkControls();
}

// Fills the lists, signs and flags once the window's controls exist. The ready flag is set last,
// so a change of language that comes earlier is ignored by LangChanged and does not touch
// half-made controls.
void TSale_FrmPOSTouch1::InitializeWorkControls()
{
    if (ButtonsPanel)
        ButtonsPanel->hide();
    GridItems->SetDefaultRowHeight(TTouchRowDelegate::RowHeight);
    FillLists();
    BuildTouchControls();
    // The slots' height is borrowed so that the menu's entries are as tall as the keys.
    BuildFlagsMenu(LblRetrive[0]->sizeHint().height());
    FWorkControlsReady = true;
}

// Rebuilds both lists in the window's language and puts back the rows that were current. Rows are
// remembered by position, so they match as long as the lists come back in the same order.
void TSale_FrmPOSTouch1::FillLists()
{
    // The rows are drawn for the window's language (which side the code and the price go).
    for (QListView *l : {LstCats, LstCatItems}) {
        // A view does not delete the delegate it is given a replacement for, so the old one is
        // deleted here, after the new one is in use.
        QAbstractItemDelegate *old = l->itemDelegate();
        l->setItemDelegate(new TTouchRowDelegate(l, l == LstCatItems, FLang));
        delete old;
    }
    // Read before the models are cleared, since clearing them loses the current rows.
    const int catRow = LstCats->currentIndex().row(), itemRow = LstCatItems->currentIndex().row();
    CatsModel->clear();
    if (TCacheListItmCats *cats = ItemCatsList()) {
        if (cats->Count() == 0)
            cats->Load();
        for (int i = 0; i < cats->Count(); ++i) {
            TBiRecord *c = cats->GetItems(i);
            auto *row = new QStandardItem(c->GetAL(FLang));
            row->setData(c->Id(), ItemIdRole);
            CatsModel->appendRow(row);
        }
    }
    if (catRow >= 0 && catRow < CatsModel->rowCount())
        LstCats->setCurrentIndex(CatsModel->index(catRow, 0));
    // 0 means that no category has been opened yet. Putting back the category's row does not count
    // as a touch, so its items are loaded here.
    if (LastItemCat != 0) {
        LoadCatItems(LastItemCat);
        if (itemRow >= 0 && itemRow < CatItemsModel->rowCount())
            LstCatItems->setCurrentIndex(CatItemsModel->index(itemRow, 0));
    }
}

// Also redraws what the base class does not know of. The flag key is set from the invoice's flag,
// because rebuilding the menu does not touch the key's own text.
void TSale_FrmPOSTouch1::LangChanged()
{
    TSale_FrmPOSTouchKeys::LangChanged();
    if (!FWorkControlsReady)
        return;
    // Every key and row in the new language: the names of the categories and items, the
    // arrows, the flags.
    FillLists();
    BuildTouchControls();
    BuildFlagsMenu(LblRetrive[0]->sizeHint().height());
    BtnFlags->setText(FlagCaption());
}

void TSale_FrmPOSTouch1::BuildTouchControls()
{
    // Arrows and keys as characters of the ordinary fonts.
    BtnListItemsFrst->setText(QStringLiteral("\u21C8"));
    BtnListItemsEnd->setText(QStringLiteral("\u21CA"));
    BtnListItemsUp->setText(QStringLiteral("\u25B2"));
    BtnListCatUp->setText(QStringLiteral("\u25B2"));
    BtnListItemsDn->setText(QStringLiteral("\u25BC"));
    BtnListCatDn->setText(QStringLiteral("\u25BC"));
    SetKeyGlyphs();
    // Giving a slot the key it already has redraws its digit and keeps its invoice.
    for (QToolButton *b : LblRetrive)
        SetSlot(b, SlotKey(b));
}

QString TSale_FrmPOSTouch1::SlotGlyph(int Number, bool Held)
{
    // Outlined circled digits one to five, and their filled forms.
    return QString(QChar((Held ? 0x2776 : 0x2460) + Number - 1));
}

// Marks a slot with the key of its held invoice, or with 0 when it is free. The digit comes from
// the end of the object name, so "LblRetrive3" shows a three; renaming these keys would break both
// the digit and the test below. Other keys go to the base window's version.
void TSale_FrmPOSTouch1::SetSlot(QToolButton *Slot, quint32 Key)
{
    if (!Slot->objectName().startsWith(QLatin1String("LblRetrive")))
        return TSale_FormBasePOS::SetSlot(Slot, Key);
    Slot->setProperty("Tag", Key);
    const int n = Slot->objectName().mid(QStringLiteral("LblRetrive").size()).toInt();
    Slot->setText(SlotGlyph(n, Key != 0));
}

// The quantity lives in the label's property, not in a field. It should be changed through
// SetQtyToAdd, which keeps the value and the shown number the same.
int TSale_FrmPOSTouch1::QtyToAdd() const
{
    return LblQtyToAdd->property("Tag").toInt();
}

void TSale_FrmPOSTouch1::SetQtyToAdd(int Value)
{
    LblQtyToAdd->setProperty("Tag", Value);
    LblQtyToAdd->setText(QString::number(Value));
}

// ---- categories and items

void TSale_FrmPOSTouch1::LoadCatItems(quint32 CatId)
{
    // Clearing the model also drops the current item, so the add key does nothing until an item of
    // the new category is picked.
    CatItemsModel->clear();
    TSimpleStringList list;
    StoreEngine::LoadList_CatItemsComp(CatId, list);
    for (int i = 0; i < list.Count(); ++i) {
        // The text holds code, name and price with tabs between them, which the row delegate
        // splits when it paints.
        auto *row = new QStandardItem(list.Strings(i));
        row->setData(list.GetData(i), ItemIdRole);
        CatItemsModel->appendRow(row);
    }
}

// Opens the touched category. Touching the one already open does nothing, so the item list keeps
// its current row and is not loaded again.
void TSale_FrmPOSTouch1::LstCatsClick()
{
    const QModelIndex i = LstCats->currentIndex();
    if (!i.isValid() || !LstCats->selectionModel()->isSelected(i))
        return;
    const quint32 id = i.data(ItemIdRole).toUInt();
    if (id == LastItemCat)
        return;
    LoadCatItems(id);
    LastItemCat = id;
}

// Moves the category one row up or down and opens it. Row -1 stands for no selection: down from
// there goes to row 0, down from the last row does nothing, and up from row 0 clears the
// selection.
void TSale_FrmPOSTouch1::BtnListCatMove(int Step)
{
    const int n = CatsModel->rowCount();
    const QModelIndex cur = LstCats->currentIndex();
    const bool selected = cur.isValid() && LstCats->selectionModel()->isSelected(cur);
    int row = selected ? cur.row() : -1;
    if (Step > 0) {
        if (row + 1 >= n)
            return;
        ++row;
    } else {
        if (!selected)
            return;
        --row;
    }
    if (row < 0) {
        LstCats->selectionModel()->clearSelection();
        LstCats->setCurrentIndex(QModelIndex());
    } else {
        LstCats->setCurrentIndex(CatsModel->index(row, 0));
    }
    // After the selection was cleared this returns at once, so the items of the last category stay
    // in the list.
    LstCatsClick();
}

// Moves in the item list: 0 to the first row, 1 up, 2 down, and anything else to the last. With no
// current row, down goes to row 0 and up changes nothing. At either end the row stays where it is.
void TSale_FrmPOSTouch1::BtnListItemsMove(int Kind)
{
    const int n = CatItemsModel->rowCount();
    if (n == 0)
        return;
    const QModelIndex cur = LstCatItems->currentIndex();
    int row = cur.isValid() ? cur.row() : -1;
    switch (Kind) {
    case 0: row = 0; break;
    case 1: row = row > 0 ? row - 1 : row; break;
    case 2: row = row + 1 < n ? row + 1 : row; break;
    default: row = n - 1; break;
    }
    if (row >= 0)
        LstCatItems->setCurrentIndex(CatItemsModel->index(row, 0));
}

// Picking an item starts its quantity at 1 again, so the cashier first touches the item, then sets
// the quantity, then touches the add key.
void TSale_FrmPOSTouch1::LstCatItemsClick()
{
    SetQtyToAdd(1);
}

void TSale_FrmPOSTouch1::LblQtyPlusClick()
{
    SetQtyToAdd(QtyToAdd() + 1);
}

void TSale_FrmPOSTouch1::LblQtyMinusClick()
{
    // The quantity stops at 1, so this key cannot lead to an empty or negative line.
    if (QtyToAdd() > 1)
        SetQtyToAdd(QtyToAdd() - 1);
}

// Adds the current item with the shown quantity. Does nothing without a current item, without an
// invoice, or when the invoice may not be changed.
void TSale_FrmPOSTouch1::AddSelectedItem()
{
    const QModelIndex i = LstCatItems->currentIndex();
    TSaleDoc *d = GetPOSDoc();
    if (!i.isValid() || !d || GetReadOnly() || !d->Updatable())
        return;
    // Every touch adds a line of its own, also for an item already on the invoice.
    AddTouchedItem(i.data(ItemIdRole).toUInt(), Money::fromDouble(QtyToAdd()), false);
    RefreshGrid();
}

void TSale_FrmPOSTouch1::LblAddItem1Click()
{
    AddSelectedItem();
}

// A double touch adds one piece without the add key. The quantity is set to 1 here as well, so the
// line does not depend on what the label showed.
void TSale_FrmPOSTouch1::LstCatItemsDblClick()
{
    if (!LstCatItems->currentIndex().isValid())
        return;
    // Grid row 1 is the invoice's first line, so with 3 lines this is row 4, the row the new line
    // will take.
    GridItems->SetRow(GetPOSDoc() ? GetPOSDoc()->Items()->Count() + 1 : 1);
    SetQtyToAdd(1);
    AddSelectedItem();
}

void TSale_FrmPOSTouch1::BtnDelRowClick()
{
    TSaleDoc *d = GetPOSDoc();
    if (!d || GetReadOnly() || !d->Updatable())
        return;
    TStoreDocDetails *lines = d->Items();
    const int line = GridItems->CurrentRow() - 1;
    if (line < 0 || line >= lines->Count())
        return;
    lines->Remove(line);
    RefreshGrid();
}

// ---- held invoices

void TSale_FrmPOSTouch1::LblSuspendClick()
{
    // The slots go in their own order, so the first free one from the left end of the array is
    // filled.
    HoldInvoice(QList<QToolButton *>(LblRetrive.begin(), LblRetrive.end()));
}

void TSale_FrmPOSTouch1::LblRetriveClick(QToolButton *Slot)
{
    btnRetriveClick(Slot);
}

// ---- keypad, flags, payments

void TSale_FrmPOSTouch1::EdtPaidChange()
{
    TDocSalesData *sd = GetDocSalesData();
    // FPutting is set while PutData fills the edits and FSettingPayments while the payment is
    // being set. Without these tests a filled edit would be taken for a typed one, and setting a
    // payment could start itself again.
    if (!sd || FSettingPayments || FPutting || GetReadOnly())
        return;
    const Money cash = EditMoney(EdtPaidCash), card = EditMoney(EdtPaidNet);
    // Two empty or zero edits leave the invoice's payments as they are.
    if (cash + card <= Money())
        return;
    // Held around the call so that a PutData it leads to refreshes the totals but leaves the two
    // edits alone, where the cashier is still typing.
    FSettingPayments = true;
    sd->DoSimplePayment2(cash, card);
    FSettingPayments = false;
}

bool TSale_FrmPOSTouch1::eventFilter(QObject *Watched, QEvent *Event)
{
    // The amount due finds its place once the layouts have settled after a change of size.
    if (Event->type() == QEvent::Resize && Watched == PanGridItems->parentWidget() && !FPlacePending) {
        // Several resizes in a row lead to one placing: the flag stays set until the queued call
        // runs, and the ones in between are dropped. As the call is tied to this window, Qt
        // discards it if the window goes first.
        FPlacePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FPlacePending = false;
                PlaceAmountDue();
            },
            Qt::QueuedConnection);
    }
    if (Watched == EdtPaidCash || Watched == EdtPaidNet) {
        auto *edit = static_cast<TMyFloatEdit *>(Watched);
        switch (Event->type()) {
        // A double touch pays through the cash or the card edit touched. The event stops here, so
        // the edit does not also select a word.
        case QEvent::MouseButtonDblClick: {
            TDocSalesData *sd = GetDocSalesData();
            if (sd && !GetReadOnly()) {
                if (edit == EdtPaidCash)
                    sd->SimplePaymentCash();
                else
                    sd->SimplePaymentNet();
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
            // The whole amount is selected on release, after the press has placed the cursor, so
            // the next digit replaces the old amount.
            edit->selectAll();
            break;
        case QEvent::FocusOut:
            // Leaving the edit sets the payment again from both amounts, in case the last change
            // did not.
            EdtPaidChange();
            break;
        default:
            break;
        }
    }
    return TSale_FormBasePOS::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- with the managers

void TSale_FormBaseTouchPOS1::PutData()
{
    // The payments shown are the ones being set: leave the edits alone meanwhile.
    if (FSettingPayments) {
        // Only the totals are refreshed in this case. Writing to the cash and card edits would
        // disturb the number being typed.
        TDocSalesData *sd = GetDocSalesData();
        if (sd) {
            EdtCustDue->SetValue(sd->GetDocNet().toDouble());
            LblCustomerDue->SetCaption(EdtCustDue->text());
            EdtPaid->SetValue(sd->Paid().toDouble());
        }
        return;
    }
    // The base window writes to the payment edits; the flag makes EdtPaidChange ignore those
    // writes.
    FPutting = true;
    TSale_FrmPOSTouch1::PutData();
    FPutting = false;
    if (BtnFlags)
        BtnFlags->setText(FlagCaption());
}

void TSale_FormBaseTouchPOS1::ReArrangeControls()
{
    TSale_FrmPOSTouch1::ReArrangeControls();
    // Set after the base window has arranged its controls, so that these two settings win over its
    // own.
    EdtOwnerName->setEnabled(true);
    EdtOwnerCode->hide();
    PlaceAmountDue();
}

void TSale_FormBaseTouchPOS1::FormActivate()
{
    // A window placed inside another one has no screen position of its own to set. The available
    // area leaves out the taskbar.
    if (isWindow())
        if (QScreen *s = screen())
            move(s->availableGeometry().topLeft());
    TSale_FrmPOSTouch1::FormActivate();
    for (QToolButton *b : {ImgSave, BtnFlags})
        b->update();
}

// ---------------------------------------------------------------- button pages

TTouchButtonPage TTouchButtonPage::Make(int Start, int Count, int Cols, int Rows)
{
    // Works out which names one page shows when the keys for the previous and next page take cells
    // of their own. With 30 names and 12 cells the first page shows 0 to 10 and a next key. The
    // page from 11 has both keys and shows 11 to 20, and the page from 21 has just the previous
    // key and shows 21 to 29.
    TTouchButtonPage p;
    // A stored column count of 0 or a panel shorter than a row would leave no cell at all.
    p.Cols = qMax(1, Cols);
    p.Rows = qMax(1, Rows);
    p.First = qMax(0, Start);
    const int cells = p.Slots();
    p.HasPrevious = p.First > 0;
    // The names left plus the previous key, if there is one, are set against the cells. Exactly 12
    // names in 12 cells need no next key, so no cell is wasted.
    p.HasNext = cells < Count - p.First + (p.HasPrevious ? 1 : 0);
    const int last = p.First + cells - 1 - (p.HasPrevious ? 1 : 0) - (p.HasNext ? 1 : 0);
    // With no names at all this gives -1, which lies before First.
    p.Last = qMin(last, Count - 1);
    return p;
}

// Returns -1 when there is no further page. The second test covers a page that shows no names
// because its cells all went to the page keys: it would otherwise lead to itself.
int TTouchButtonPage::NextStart(int Count) const
{
    const int next = First + Shown();
    return next < Count && Shown() > 0 ? next : -1;
}

int TTouchButtonPage::PreviousStart() const
{
    int start = First - Slots() - 1;
    if (start > 0)
        --start;
    return qMax(0, start);
}

// Cells are counted along the rows, and a previous key takes cell 0. With 4 columns and a previous
// key, the name at 3 goes to cell 4, which is column 0 of row 1.
QPoint TTouchButtonPage::CellOf(int K) const
{
    const int cell = K + (HasPrevious ? 1 : 0);
    return {cell % Cols, cell / Cols};
}

// A setting that is not a number gives the default. A number below 1, from either source, is
// raised to 1, so there is at least one column.
int TouchGridCols(const QString &Setting, int Default)
{
    bool ok = false;
    const int n = Setting.trimmed().toInt(&ok);
    return qMax(1, ok ? n : Default);
}

// A panel 400 high with a row setting of 60 and a least height of 50 gets 6 rows; a setting of 30
// is raised to 50 and gives 8. The row height is at least 1, which keeps the division from
// failing, and a panel lower than one row still gets one.
int TouchGridRows(int PanelHeight, const QString &RowHeightSetting, int MinRowHeight)
{
    bool ok = false;
    const int h = RowHeightSetting.trimmed().toInt(&ok);
    const int rowHeight = qMax(qMax(1, MinRowHeight), ok ? h : MinRowHeight);
    return qMax(1, PanelHeight / rowHeight);
}

// ---------------------------------------------------------------- the windows

TSale_FrmPOSTouchUser::TSale_FrmPOSTouchUser(QWidget *AOwner)
    : TSale_FormBaseTouchPOS1(AOwner), FUserType(DocTypeUser)
{
}

void RegisterSaleTouchPOSForms()
{
    // Registers the two windows under their class names, the first as a document form and the
    // second as a plain form.
    RegisterDocFormClass<TSale_FrmSalesPOSTouch>(QStringLiteral("TSale_FrmSalesPOSTouch"), true,
                                                 QStringLiteral("TSale_BaseDocForm"));
    RegisterFormClass<TSale_FrmPOSTouchUser>(QStringLiteral("TSale_FrmPOSTouchUser"), true,
                                             QStringLiteral("TSale_BaseDocForm"));
}
