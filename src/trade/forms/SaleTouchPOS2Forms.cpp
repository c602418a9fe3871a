/*
 * Builds and runs a touch sale window whose categories and items are pages of buttons made anew
 * whenever they change. The constructor lays out the controls; MyCreate then calls
 * InitializeWorkControls, which loads the categories and shows their first page. A category touch
 * fills LstCatItems and builds the item page, and an item touch adds to the document and refreshes
 * the grid. The line keys find their line through CurrentLine before changing it. Both panels go
 * through BuildPage, with cells taken from the shared TouchButtonsDim, and a change of size or
 * language rebuilds them from the remembered first entries.
 */
#include "trade/forms/SaleTouchPOS2Forms.h"

#include <QBoxLayout>
#include <QEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSplitter>
#include <QToolButton>

#include "appcore/mainwin/NeighbourServices.h"
#include "controls/GfxControls.h"
#include "controls/MyEdit.h"
#include "controls/NumBad.h"
#include "controls/grid/VStringGrid.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/forms/BasicDataManager.h"
#include "documents/forms/FrmTouchNumInput.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreEngine.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDocDetails.h"
#include "trade/DocParkingList.h"
#include "trade/PurchSalesData.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/TradeSql.h"

namespace {

// Must not exceed the size of the LblRetrive array in the header, which is also 7: the
// constructor's loop writes one array element for each slot.
constexpr int MaxHeldTouch2 = 7;
// The font colours of a held and of a free slot.
constexpr quint32 Touch2SlotHeld = 0x8000;
constexpr quint32 Touch2SlotFree = 0xD5;

// Makes one button of a panel. Tag is the id of the entry it stands for, or 0 for a paging key;
// BuildPage and PageButtons tell the two kinds apart by Tag > 0 alone.
QToolButton *touch2PageButton(QWidget *Panel, const QString &Text, int Tag)
{
    auto *b = new TTouchNameButton(Panel);
    b->setText(Text);
    b->setProperty("Tag", Tag);
    // A touch leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont f(QStringLiteral("tahoma"), 8);
    f.setBold(true);
    b->setFont(f);
    // Qt does not show a child added to a panel that is already visible, and the pages are rebuilt
    // while the window is open.
    b->show();
    return b;
}

} // namespace

// A function-local static, so every caller gets the same object. Its values are only as fresh as
// the last CalcButtonsDim, whichever window ran it.
TTouchButtonsDim &TouchButtonsDim()
{
    static TTouchButtonsDim dim;
    return dim;
}

// ---------------------------------------------------------------- the controls

TSale_FrmPOSTouch2::TSale_FrmPOSTouch2(QWidget *AOwner) : TSale_FrmPOSTouchKeys(AOwner)
{
    btnF5->setText(QStringLiteral("Cash"));
    btnF6->setText(QStringLiteral("Net"));

    // The category and item panels, one above the other.
    spl1 = new QSplitter(Qt::Vertical, PanMainBack);
    spl1->setObjectName(QStringLiteral("spl1"));
    PanCats = new QWidget(spl1);
    PanCats->setObjectName(QStringLiteral("PanCats"));
    PanItems_X = new QWidget(spl1);
    PanItems_X->setObjectName(QStringLiteral("PanItems_X"));
    auto *ix = new QVBoxLayout(PanItems_X);
    ix->setContentsMargins(0, 0, 0, 0);
    PanItems = new QWidget(PanItems_X);
    PanItems->setObjectName(QStringLiteral("PanItems"));
    ix->addWidget(PanItems);
    spl1->addWidget(PanCats);
    spl1->addWidget(PanItems_X);
    // The stretch factors go by index, so both panels must be in the splitter first: 0 is the
    // categories, 1 the items, sharing spare height 2 to 3.
    spl1->setStretchFactor(0, 2);
    spl1->setStretchFactor(1, 3);
    spl1->setMinimumWidth(220);
    // Without this a drag could collapse a panel to nothing in spite of the minimum heights set
    // below.
    spl1->setChildrenCollapsible(false);
    PanCats->setMinimumHeight(80);
    PanItems_X->setMinimumHeight(120);
    // A panel that changes its size shows its page again in the new cells.
    PanCats->installEventFilter(this);
    // PanItems is watched rather than its holder PanItems_X, because BuildPage measures PanItems.
    PanItems->installEventFilter(this);
    // The four paging keys carry Tag 0, which keeps them alive when BuildPage deletes the entry
    // buttons. They are made once and afterwards only moved, shown or hidden.
    BtnPrevCat = touch2PageButton(PanCats, QString(), 0);
    BtnPrevCat->setObjectName(QStringLiteral("BtnPrevCat"));
    BtnNexCat = touch2PageButton(PanCats, QString(), 0);
    BtnNexCat->setObjectName(QStringLiteral("BtnNexCat"));
    BtnPrevItem = touch2PageButton(PanItems, QString(), 0);
    BtnPrevItem->setObjectName(QStringLiteral("BtnPrevItem"));
    BtnNexItem = touch2PageButton(PanItems, QString(), 0);
    BtnNexItem->setObjectName(QStringLiteral("BtnNexItem"));
    for (QToolButton *b : {BtnPrevCat, BtnNexCat, BtnPrevItem, BtnNexItem})
        b->hide();
    // The splitter moves out of PanMainBack to the front of the row that holds the grid. When that
    // parent has no box layout it stays where it was made.
    if (auto *hmid = qobject_cast<QBoxLayout *>(PanGridItems->parentWidget()->layout())) {
        spl1->setParent(PanGridItems->parentWidget());
        hmid->insertWidget(0, spl1, 1);
    }

    // The line keys beside the lines, two to a row: the window must leave the keys a sale
    // ends with on a screen of 768 rows.
    PanTopHalf = new QWidget(PanGridItems->parentWidget());
    PanTopHalf->setObjectName(QStringLiteral("PanTopHalf"));
    auto *lk = new QGridLayout(PanTopHalf);
    lk->setContentsMargins(2, 0, 2, 0);
    EdtNo = new TMyEdit(PanTopHalf);
    EdtNo->setObjectName(QStringLiteral("EdtNo"));
    EdtQtyTotal = new TMyEdit(PanTopHalf);
    EdtQtyTotal->setObjectName(QStringLiteral("EdtQtyTotal"));
    // Display only: PutData of the derived class fills them, and without focus they take no typing
    // away from the sale.
    for (TMyEdit *e : {EdtNo, EdtQtyTotal}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignCenter);
        e->setMaximumWidth(90);
    }
    BtnDelRow = TouchButton(PanTopHalf, QStringLiteral("BtnDelRow"), QStringLiteral("حذف سطر"));
    LblQtyMinus = TouchButton(PanTopHalf, QStringLiteral("LblQtyMinus"), QStringLiteral("-"));
    LblQtyPlus = TouchButton(PanTopHalf, QStringLiteral("LblQtyPlus"), QStringLiteral("+"));
    LblQtyMore = TouchButton(PanTopHalf, QStringLiteral("LblQtyMore"), QStringLiteral("#"));
    btnPrice = TouchButton(PanTopHalf, QStringLiteral("btnPrice"), QStringLiteral("Prc"));
    BtnListItemsPgUp = TouchButton(PanTopHalf, QStringLiteral("BtnListItemsPgUp"), QStringLiteral("\u25B2"));
    BtnListItemsPgUp->setProperty("Tag", -1);
    BtnListItemsPgDn = TouchButton(PanTopHalf, QStringLiteral("BtnListItemsPgDn"), QStringLiteral("\u25BC"));
    BtnListItemsPgDn->setProperty("Tag", 1);
    lk->addWidget(EdtNo, 0, 0);
    lk->addWidget(EdtQtyTotal, 0, 1);
    lk->addWidget(LblQtyMinus, 1, 0);
    lk->addWidget(LblQtyPlus, 1, 1);
    lk->addWidget(LblQtyMore, 2, 0);
    lk->addWidget(btnPrice, 2, 1);
    lk->addWidget(BtnListItemsPgUp, 3, 0);
    lk->addWidget(BtnListItemsPgDn, 3, 1);
    lk->addWidget(BtnDelRow, 4, 0, 1, 2);
    for (QToolButton *b : {LblQtyMinus, LblQtyPlus, LblQtyMore, btnPrice, BtnListItemsPgUp, BtnListItemsPgDn})
        b->setMaximumWidth(90);
    BtnDelRow->setMaximumWidth(184);
    // Row 5 holds nothing and takes the spare height, so the keys stay together at the top.
    lk->setRowStretch(5, 1);
    // The grid's place is looked up again because the splitter inserted at 0 has shifted it; the
    // keys then land right after the grid.
    if (auto *hmid = qobject_cast<QBoxLayout *>(PanGridItems->parentWidget()->layout()))
        hmid->insertWidget(hmid->indexOf(PanGridItems) + 1, PanTopHalf);

    // The held invoices, the keypad and its switch.
    auto *keys = new QWidget(PanMainBack);
    keys->setObjectName(QStringLiteral("PanTouchKeys"));
    auto *kl = new QHBoxLayout(keys);
    kl->setContentsMargins(4, 2, 4, 2);
    LblSuspend = TouchButton(keys, QStringLiteral("LblSuspend"), QStringLiteral("تعليق"));
    kl->addWidget(LblSuspend);
    for (int i = 0; i < MaxHeldTouch2; ++i) {
        // Slots 1 to 5 are named LblRetrive1 to LblRetrive5, the last two btnLblRetrive6 and
        // btnLblRetrive7. SetSlot recognises a slot by the part "LblRetrive", so a new name must
        // contain it.
        const QString name = i < 5 ? QStringLiteral("LblRetrive%1").arg(i + 1) : QStringLiteral("btnLblRetrive%1").arg(i + 1);
        QToolButton *b = TouchButton(keys, name, QString::number(i + 1));
        LblRetrive[size_t(i)] = b;
        // Each slot starts free. The call comes from the constructor, so it reaches this class's
        // SetSlot and not an override in a derived window.
        SetSlot(b, 0);
        kl->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b] { LblRetriveClick(b); });
    }
    btnTogal = TouchButton(keys, QStringLiteral("btnTogal"), QStringLiteral("-"));
    kl->addWidget(btnTogal);
    GrpItemsHolder = new QWidget(keys);
    GrpItemsHolder->setObjectName(QStringLiteral("GrpItemsHolder"));
    // The keypad and, beside it, the amount due shown large.
    auto *holder = new QHBoxLayout(GrpItemsHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    TKeysPanel *pad = MakeKeypad(GrpItemsHolder, 36);
    pad->setMaximumWidth(340);
    holder->addWidget(pad, 1);
    // The label is moved into the keypad's holder, so hiding the holder hides the amount due along
    // with the keypad.
    LblCustomerDue->setParent(GrpItemsHolder);
    holder->addWidget(LblCustomerDue, 1);
    kl->addWidget(GrpItemsHolder, 1);
    if (auto *back = qobject_cast<QBoxLayout *>(PanMainBack->layout()))
        back->insertWidget(back->indexOf(PanButtons), keys);

    MakeDocKeys(PanButtons, qobject_cast<QBoxLayout *>(PanButtons->layout()));

    connect(BtnPrevCat, &QToolButton::clicked, this, [this] { BtnPrevCatClick(); });
    connect(BtnNexCat, &QToolButton::clicked, this, [this] { BtnNexCatClick(); });
    connect(BtnPrevItem, &QToolButton::clicked, this, [this] { BtnPrevItemClick(); });
    connect(BtnNexItem, &QToolButton::clicked, this, [this] { BtnNexItemClick(); });
    connect(spl1, &QSplitter::splitterMoved, this, [this] { RebuildPages(); });
    connect(BtnDelRow, &QToolButton::clicked, this, [this] { BtnDelRowClick(); });
    connect(LblQtyMinus, &QToolButton::clicked, this, [this] { LblQtyMinusClick(); });
    connect(LblQtyPlus, &QToolButton::clicked, this, [this] { LblQtyPlusClick(); });
    connect(LblQtyMore, &QToolButton::clicked, this, [this] { LblQtyMoreClick(); });
    connect(btnPrice, &QToolButton::clicked, this, [this] { btnPriceClick(); });
    connect(BtnListItemsPgUp, &QToolButton::clicked, this, [this] { BtnListItemsPgUpDnClick(-1); });
    connect(BtnListItemsPgDn, &QToolButton::clicked, this, [this] { BtnListItemsPgUpDnClick(1); });
    connect(LblSuspend, &QToolButton::clicked, this, [this] { LblSuspendClick(); });
    connect(btnTogal, &QToolButton::clicked, this, [this] { btnTogalClick(); });
}

TSale_FrmPOSTouch2::~TSale_FrmPOSTouch2() = default;

// The version of TSale_FormBasePOS is called by name, so a MyCreate of a class in between would
// not run here. It comes first because the next line already uses FDataManager.
void TSale_FrmPOSTouch2::MyCreate()
{
    TSale_FormBasePOS::MyCreate();
    FDataManager->SetNextControl(GridItems);
    InitializeWorkControls();
    // The switch goes too: left visible, it would let a touch bring back the holder that the
    // setting hides.
    if (TradeIsSet(QStringLiteral("POS_HidNum"))) {
        GrpItemsHolder->hide();
        LblCustomerDue->hide();
        btnTogal->hide();
    }
    // The serial and the item code columns may be left out to give the names room.
    bool hidden = false;
    // Column 0 is narrowed to nothing instead of removed, so the indexes of the other columns stay
    // valid. The count is checked first, as the column must exist.
    if (TradeIsSet(QStringLiteral("POS_HidNo")) && GridItems->ColCount() > 0) {
        GridItems->SetColWidths(0, 0);
        hidden = true;
    }
    if (TradeIsSet(QStringLiteral("POS_HidCode")) && GridItems->ColCount() > 1) {
        GridItems->SetColWidths(1, 0);
        hidden = true;
    }
    // With a column gone the lines need less room, so the panel may now shrink as far as the
    // layout asks.
    if (hidden)
        PanGridItems->setMinimumWidth(0);
}

// Measured on the keypad's "1" key. The larger of the actual and the minimum height is taken,
// since a key not yet laid out may report a height that is not its final one. Without such a key
// the answer is 36, the figure the constructor passes to MakeKeypad.
int TSale_FrmPOSTouch2::KeyHeight() const
{
    const QToolButton *k = KeypadKey('1');
    return k ? qMax(k->height(), k->minimumHeight()) : 36;
}

// The first fill of the window. No item page is built here, as LstCatItems stays empty until a
// category is touched.
void TSale_FrmPOSTouch2::InitializeWorkControls()
{
    if (ButtonsPanel)
        ButtonsPanel->hide();
    CalcButtonsDim();
    LstCats = ItemCatsList();
    // The list belongs to the module and may already be filled, so it is loaded only when empty.
    if (LstCats && LstCats->Count() == 0)
        LstCats->Load();
    GridItems->SetDefaultRowHeight(35);
    SetPageGlyphs();
    CreateCatButtons(0);
    BuildFlagsMenu(LblRetrive[0]->sizeHint().height());
    // Set last: until then LangChanged stops after the base class's part and does not touch the
    // pages or the flags menu.
    FWorkControlsReady = true;
}

// In Arabic the window reads from the right, so "previous" points right and "next" left. The item
// arrows copy the texts of the category arrows and must therefore be set after them.
void TSale_FrmPOSTouch2::SetPageGlyphs()
{
    SetKeyGlyphs();
    const bool rtl = FLang == loArabic;
    BtnPrevCat->setText(rtl ? QStringLiteral("\u25B6") : QStringLiteral("\u25C0"));
    BtnNexCat->setText(rtl ? QStringLiteral("\u25C0") : QStringLiteral("\u25B6"));
    BtnPrevItem->setText(BtnPrevCat->text());
    BtnNexItem->setText(BtnNexCat->text());
}

void TSale_FrmPOSTouch2::LangChanged()
{
    TSale_FrmPOSTouchKeys::LangChanged();
    if (!FWorkControlsReady)
        return;
    // Every key in the new language: the arrows, the names of the categories and of the
    // items on their pages (from the same first entries), the flags.
    SetPageGlyphs();
    // FCatId is 0 until a category is touched, and then there are no items to read again.
    // Otherwise the list is reloaded because it holds the names themselves, not just ids.
    if (FCatId != 0) {
        const int first = ItemsLastIndex;
        LoadCatItems(FCatId);
        ItemsLastIndex = first;
    }
    RebuildPages();
    BuildFlagsMenu(LblRetrive[0]->sizeHint().height());
    BtnFlags->setText(FlagCaption());
}

// The rows depend on the panels' present heights and on the key height, so this runs before each
// page is built, not once at the start.
void TSale_FrmPOSTouch2::CalcButtonsDim()
{
    TTouchButtonsDim &d = TouchButtonsDim();
    d.CatCols = TouchGridCols(TradeSetting(QStringLiteral("POS_ColG")), 3);
    d.CatRows = TouchGridRows(PanCats->height(), TradeSetting(QStringLiteral("POS_HeightG")), KeyHeight());
    d.ItemCols = TouchGridCols(TradeSetting(QStringLiteral("POS_ColI")), 5);
    d.ItemRows = TouchGridRows(PanItems->height(), TradeSetting(QStringLiteral("POS_HeightI")), KeyHeight());
}

// Replaces a panel's entry buttons with those of the page starting at Start, and places the paging
// keys. The old buttons are deleted at once, so a page must not be rebuilt from within a click on
// one of its own entries; CatButtonClick keeps to this by rebuilding only the item panel.
TTouchButtonPage TSale_FrmPOSTouch2::BuildPage(QWidget *Panel, QToolButton *Prev, QToolButton *Next, int Start,
                                               int Count, int Cols, int Rows, bool Cats)
{
    // Cols and Rows are divisors below, so neither may be 0; a panel without a size yet still gets
    // cells of at least one pixel.
    Cols = qMax(1, Cols);
    Rows = qMax(1, Rows);
    const int w = qMax(1, Panel->width() / Cols);
    int h = qMax(1, Panel->height() / Rows);
    // A button is never lower than a keypad key. The categories then give up rows to fit: a panel
    // 80 high with 3 rows and keys of 36 would get cells of 26, so the cells become 36 and the
    // rows 80 / 36 = 2.
    if (h < KeyHeight()) {
        h = KeyHeight();
        if (Cats)
            Rows = qMax(1, Panel->height() / h);
    }
    // The previous page's buttons go.
    for (QToolButton *b : Panel->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (b->property("Tag").toLongLong() > 0)
            delete b;
    const TTouchButtonPage page = TTouchButtonPage::Make(Start, Count, Cols, Rows);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Turns a cell into pixels, leaving one pixel between buttons. From right to left the columns
    // are mirrored: in a panel 300 wide with 3 columns, w is 100 and column 0 starts at 300 - 0 -
    // 99 = 201, column 2 at 300 - 200 - 99 = 1.
    auto place = [&](QToolButton *B, int Col, int Row) {
        const int x = Col * w;
        B->setGeometry(rtl ? Panel->width() - x - (w - 1) : x, Row * h, w - 1, h - 1);
    };
    // The previous key takes the first cell and the next key the last one. Both are placed even
    // when hidden; only their visibility depends on the page.
    place(Prev, 0, 0);
    Prev->setVisible(page.HasPrevious);
    place(Next, page.Cols - 1, page.Rows - 1);
    Next->setVisible(page.HasNext);
    for (int k = 0; k < page.Shown(); ++k) {
        const int entry = page.First + k;
        QString text;
        qint64 id = 0;
        if (Cats) {
            TBiRecord *c = LstCats ? LstCats->GetItems(entry) : nullptr;
            text = c ? c->GetAL(FLang) : QString();
            id = c ? c->Id() : 0;
        } else {
            text = LstCatItems.Strings(entry);
            id = LstCatItems.GetData(entry);
        }
        QToolButton *b = touch2PageButton(Panel, text, int(id));
        const QPoint cell = page.CellOf(k);
        place(b, cell.x(), cell.y());
        // The id is captured by value, because the click comes long after this loop's variables
        // are gone.
        const quint32 uid = quint32(id);
        if (Cats)
            connect(b, &QToolButton::clicked, this, [this, uid] { CatButtonClick(uid); });
        else
            connect(b, &QToolButton::clicked, this, [this, uid] { ItemButtonClick(uid); });
    }
    return page;
}

// Goes by the same Tag test as BuildPage, which creates the buttons in rising entry order.
QList<QToolButton *> TSale_FrmPOSTouch2::PageButtons(QWidget *Panel) const
{
    QList<QToolButton *> l;
    for (QToolButton *b : Panel->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (b->property("Tag").toLongLong() > 0)
            l << b;
    return l;
}

// The dimensions are recomputed first, since another window may have written its own into the
// shared object.
void TSale_FrmPOSTouch2::CreateCatButtons(int Start)
{
    CalcButtonsDim();
    const TTouchButtonsDim &d = TouchButtonsDim();
    const TTouchButtonPage p =
        BuildPage(PanCats, BtnPrevCat, BtnNexCat, Start, LstCats ? LstCats->Count() : 0, d.CatCols, d.CatRows, true);
    // The start is taken from the page rather than from the argument, so the index kept is that of
    // the entry really shown first.
    CatsLastIndex = p.First;
    // One less than the number shown: six buttons give 5, an empty page gives -1.
    CatsLastCount = p.Shown() - 1;
}

void TSale_FrmPOSTouch2::CreateItemsButtons(int Start)
{
    CalcButtonsDim();
    const TTouchButtonsDim &d = TouchButtonsDim();
    const TTouchButtonPage p =
        BuildPage(PanItems, BtnPrevItem, BtnNexItem, Start, LstCatItems.Count(), d.ItemCols, d.ItemRows, false);
    ItemsLastIndex = p.First;
    ItemsLastCount = p.Shown() - 1;
}

// Starts from the remembered entries, so the cashier stays at the same place in both lists after a
// resize or a change of language.
void TSale_FrmPOSTouch2::RebuildPages()
{
    CreateCatButtons(CatsLastIndex);
    CreateItemsButtons(ItemsLastIndex);
}

void TSale_FrmPOSTouch2::resizeEvent(QResizeEvent *e)
{
    TSale_FormBasePOS::resizeEvent(e);
    // A resize may arrive before the constructor has made the panels.
    if (PanCats)
        RebuildPages();
}

// Covers panels that change size while the window does not. Qt has already stored the new geometry
// when it sends the event, so BuildPage measures the new size. The event is still passed on to the
// base class.
bool TSale_FrmPOSTouch2::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Resize && (Watched == PanCats || Watched == PanItems)) {
        if (Watched == PanCats)
            CreateCatButtons(CatsLastIndex);
        else
            CreateItemsButtons(ItemsLastIndex);
    }
    return TSale_FrmPOSTouchKeys::eventFilter(Watched, Event);
}

void TSale_FrmPOSTouch2::BtnNexCatClick()
{
    // The entry after the last one shown: a page from entry 0 with six buttons has a last count of
    // 5, so the next starts at 0 + 5 + 1 = 7 - 1 = 6. Past the end of the list the touch does
    // nothing.
    const int next = CatsLastIndex + CatsLastCount + 1;
    if (LstCats && next < LstCats->Count())
        CreateCatButtons(next);
}

void TSale_FrmPOSTouch2::BtnPrevCatClick()
{
    // A page object made only to ask for the earlier start: the grid's cells and the first entry
    // now shown are all it is given.
    TTouchButtonPage p;
    p.Cols = TouchButtonsDim().CatCols;
    p.Rows = TouchButtonsDim().CatRows;
    p.First = CatsLastIndex;
    CreateCatButtons(p.PreviousStart());
}

void TSale_FrmPOSTouch2::BtnNexItemClick()
{
    const int next = ItemsLastIndex + ItemsLastCount + 1;
    if (next < LstCatItems.Count())
        CreateItemsButtons(next);
}

void TSale_FrmPOSTouch2::BtnPrevItemClick()
{
    TTouchButtonPage p;
    p.Cols = TouchButtonsDim().ItemCols;
    p.Rows = TouchButtonsDim().ItemRows;
    p.First = ItemsLastIndex;
    CreateItemsButtons(p.PreviousStart());
}

// Fills the list only. The buttons still show the former items until the caller builds the page
// again.
void TSale_FrmPOSTouch2::LoadCatItems(quint32 CatId)
{
    LstCatItems.Clear();
    StoreEngine::LoadList_CatItems(CatId, LstCatItems);
}

void TSale_FrmPOSTouch2::CatButtonClick(quint32 CatId)
{
    // Remembered so that LangChanged can read the same category again.
    FCatId = CatId;
    LoadCatItems(CatId);
    CreateItemsButtons(0);
}

void TSale_FrmPOSTouch2::ItemButtonClick(quint32 ItemId)
{
    AddItemToInvoice(ItemId);
}

// ---- lines

void TSale_FrmPOSTouch2::AddItemToInvoice(quint32 ItemId)
{
    // A touch adds one piece: onto the item's line when it has one.
    if (AddTouchedItem(ItemId, Money::fromDouble(1), true))
        RefreshGrid();
}

// The gate for the line keys: they change nothing when it answers null. A line returned also means
// that GetPOSDoc() is not null and that CurrentRow() - 1 is a valid index, which the removing
// handlers rely on.
TStoreDetItem *TSale_FrmPOSTouch2::CurrentLine()
{
    TSaleDoc *d = GetPOSDoc();
    if (!d || GetReadOnly() || !d->Updatable())
        return nullptr;
    const int line = GridItems->CurrentRow() - 1;
    if (line < 0 || line >= d->Items()->Count())
        return nullptr;
    return d->Items()->Items(line);
}

void TSale_FrmPOSTouch2::LblQtyPlusClick()
{
    if (TStoreDetItem *l = CurrentLine()) {
        l->SetUnitQty(l->UnitQty() + Money::fromDouble(1));
        RefreshGrid();
    }
}

void TSale_FrmPOSTouch2::LblQtyMinusClick()
{
    TStoreDetItem *l = CurrentLine();
    if (!l)
        return;
    // The line goes rather than reach zero or below: 2.5 becomes 1.5, then 0.5, and the next touch
    // removes it. A quantity of exactly 1 is removed at once.
    if (l->UnitQty() > Money::fromDouble(1))
        l->SetUnitQty(l->UnitQty() - Money::fromDouble(1));
    else
        GetPOSDoc()->Items()->Remove(GridItems->CurrentRow() - 1);
    RefreshGrid();
}

void TSale_FrmPOSTouch2::LblQtyMoreClick()
{
    TStoreDetItem *l = CurrentLine();
    if (!l)
        return;
    // Starts as true, so the quantity changes only when the pad reports that it was not cancelled.
    bool cancelled = true;
    const Money v = TouchNumInput(this, cancelled, Money::fromDouble(1), l->UnitQty());
    if (cancelled || v == l->UnitQty())
        return;
    l->SetUnitQty(v);
    RefreshGrid();
}

void TSale_FrmPOSTouch2::btnPriceClick()
{
    TStoreDetItem *l = CurrentLine();
    if (!l)
        return;
    bool cancelled = true;
    // The price as SetUnitPrice takes it: with VAT where the prices are typed so. The pad
    // answers the price it opened on when nothing (or no number) was typed: the line keeps
    // its own price then, not that price rounded to four decimals.
    const Money shown = Money::fromDouble(l->TypedPrice());
    const Money v = TouchNumInput(this, cancelled, Money::fromDouble(1), shown);
    // Compared with the price as shown, not with the line's own: a price of 3.33333 opens the pad
    // on 3.3333, and getting 3.3333 back leaves 3.33333 in the line.
    if (cancelled || v == shown)
        return;
    l->SetUnitPrice(v.toDouble());
    RefreshGrid();
}

void TSale_FrmPOSTouch2::BtnDelRowClick()
{
    if (!CurrentLine())
        return;
    GetPOSDoc()->Items()->Remove(GridItems->CurrentRow() - 1);
    RefreshGrid();
}

void TSale_FrmPOSTouch2::BtnListItemsPgUpDnClick(int Tag)
{
    // Moves by a full view and by at least one row, never above row 1, the first line. With row 5
    // on top and 10 rows visible, page up gives 5 - 10 = -5 and so row 1.
    const int top = qMax(1, GridItems->TopRow() + Tag * qMax(1, GridItems->VisibleRowCount()));
    if (top >= GridItems->RowCount())
        return;
    GridItems->SetTopRow(top);
    // The current row moves with the view, so the line keys act on a line the cashier can see.
    GridItems->SetRow(top);
}

// ---- held invoices

void TSale_FrmPOSTouch2::SetSlot(QToolButton *Slot, quint32 Key)
{
    // Buttons that are not this window's slots keep the base class's way of showing their state.
    if (!Slot->objectName().contains(QLatin1String("LblRetrive")))
        return TSale_FrmPOSTouchKeys::SetSlot(Slot, Key);
    // The key of the held invoice, with 0 for a free slot; the colour below follows the same test.
    Slot->setProperty("Tag", Key);
    QPalette p = Slot->palette();
    p.setColor(QPalette::ButtonText, ColorFromWinColor(Key != 0 ? Touch2SlotHeld : Touch2SlotFree));
    Slot->setPalette(p);
}

void TSale_FrmPOSTouch2::LblSuspendClick()
{
    // All the slots are passed in their order on screen, whether free or held.
    HoldInvoice(QList<QToolButton *>(LblRetrive.begin(), LblRetrive.end()));
}

void TSale_FrmPOSTouch2::LblRetriveClick(QToolButton *Slot)
{
    btnRetriveClick(Slot);
}

void TSale_FrmPOSTouch2::btnTogalClick()
{
    GrpItemsHolder->setVisible(!GrpItemsHolder->isVisible());
}

// ---------------------------------------------------------------- with the managers

void TSale_FormBaseTouchPOS2::PutData()
{
    TSale_FrmPOSTouch2::PutData();
    TSaleDoc *d = GetPOSDoc();
    TDocSalesData *sd = GetDocSalesData();
    // Without a document or its sales data the count, the quantity and the amount due keep what
    // they showed before.
    if (!d || !sd)
        return;
    if (BtnFlags)
        BtnFlags->setText(FlagCaption());
    TStoreDocDetails *lines = d->Items();
    Money qty;
    for (int i = 0; i < lines->Count(); ++i)
        qty = qty + lines->Items(i)->UnitQty();
    EdtNo->setText(QString::number(lines->Count()));
    EdtQtyTotal->setText(QString::number(qint64(qty.toDouble())));
    // Formatted with the document helper's own decimals; without a helper the label is left as it
    // is.
    if (FDocHelper)
        LblCustomerDue->SetCaption(FDocHelper->MoneyFmt(FDocHelper->Decimals(), sd->GetDocNet()));
}

void TSale_FormBaseTouchPOS2::ReArrangeControls()
{
    // The base class arranges first, so that its settings cannot undo the two made here.
    TSale_FrmPOSTouch2::ReArrangeControls();
    EdtOwnerName->setEnabled(true);
    EdtOwnerCode->hide();
}

// ---------------------------------------------------------------- the windows

TSale_FrmPOSTouch2User::TSale_FrmPOSTouch2User(QWidget *AOwner)
    : TSale_FormBaseTouchPOS2(AOwner), FUserType(DocTypeUser)
{
}

void RegisterSaleTouchPOS2Forms()
{
    RegisterDocFormClass<TSale_FrmSalesPOSTouch2>(QStringLiteral("TSale_FrmSalesPOSTouch2"), true,
                                                  QStringLiteral("TSale_BaseDocForm"));
    // This window has no static ClassDocTypeId, unlike the one above: its type is read from
    // DocTypeUser when a window is created, so it is registered by the plain form call.
    RegisterFormClass<TSale_FrmPOSTouch2User>(QStringLiteral("TSale_FrmPOSTouch2User"), true,
                                              QStringLiteral("TSale_BaseDocForm"));
}
