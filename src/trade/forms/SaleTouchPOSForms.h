#pragma once

// The point of sale for a touch screen: the cashier picks a category, then an item from its
// list (code, name and price on each row), sets how many to add with "+" and "-", and ends
// the sale with large keys. Payments, saving, the held invoices and the totals are those of
// the keyboard point of sale; an on-screen keypad types into the focused field.

#include <QImage>
#include <QPoint>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <array>

#include "trade/forms/SalePOSForms.h"

class QBoxLayout;
class QGridLayout;
class QListView;
class QMenu;
class QStandardItemModel;
class TKeysPanel;
class TStoreDetItem;

// Names on touch keys and rows: a name is wrapped at its word ends and, where it still does
// not fit, drawn smaller, a point at a time, down to six points; it never runs over its
// neighbours nor loses its start.
// Whether Text, wrapped at word ends, fits Box in that font.
bool TouchTextFits(const QFont &Font, const QString &Text, const QSize &Box);
// The font, from Base down, at which Text fits Box (the least size when none does).
QFont FitTouchText(const QFont &Base, const QString &Text, const QSize &Box);
// Draws Text in Box with the painter's font made to fit.
void DrawTouchText(QPainter *P, const QRect &Box, const QString &Text, Qt::Alignment Align, bool Rtl);

// A touch key that shows a name (a category's, an item's) fitted to the key.
class TTouchNameButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TTouchNameButton(QWidget *Parent);
    // Where the name is drawn.
    QRect TextBox() const;

protected:
    void paintEvent(QPaintEvent *) override;
};

// Paints the rows of a touch list over a skin picture stretched by its nine parts (corners
// kept), one picture for a normal row and one for a selected row; each is resized only when
// the row's size changes.
class TTouchRowDelegate : public QStyledItemDelegate
{
public:
    // Items: rows that carry "code\tname\tprice" and are drawn in three cells.
    TTouchRowDelegate(QObject *Parent, bool Items, TLangOption Lang);
    void paint(QPainter *P, const QStyleOptionViewItem &Opt, const QModelIndex &Index) const override;
    QSize sizeHint(const QStyleOptionViewItem &Opt, const QModelIndex &Index) const override;

    // The row's text split at its two tabs into code, name and price.
    static void SplitItemText(const QString &Text, QString &Code, QString &Name, QString &Price);

    static constexpr int RowHeight = 50;
    // The font of the item rows (Items) or of the category rows, before it is fitted.
    static QFont RowFont(bool Items);
    // Where an item row's name is drawn.
    static QRect NameBox(const QRect &Row);

private:
    const QImage &Background(bool Selected, const QSize &Size) const;
    bool FItems;
    TLangOption FLang;
    QImage FSkinUp, FSkinFc;
    mutable QImage FBmpUp, FBmpFc;
};

// What both touch windows share: the on-screen keypad that types into the focused field, the
// document's keys and the menu of control flags.
class TSale_FrmPOSTouchKeys : public TSale_FormBasePOS
{
    Q_OBJECT
public:
    explicit TSale_FrmPOSTouchKeys(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    std::array<QToolButton *, 14> Keypad{};
    QToolButton *ImgSave = nullptr, *ImgFirst = nullptr, *ImgPrevious = nullptr, *ImgNext = nullptr,
                *ImgLast = nullptr, *ImgNew = nullptr, *ImgUndo = nullptr, *ImgDelete = nullptr,
                *ImgPrint = nullptr, *ImgClose = nullptr, *BtnFlags = nullptr;
    QMenu *PopFlags = nullptr;

    // Sends the key of a keypad button ("Tag": a digit, ".", backspace, clear or return) down
    // and up to the focused widget.
    void GfxButtonClick(QToolButton *Button);
    // One entry per control flag, each at least MinHeight high.
    void BuildFlagsMenu(int MinHeight);
    void MnuFlagsItemClick(quint32 FlagId, const QString &Caption);

    // A large key that never takes the focus.
    static QToolButton *TouchButton(QWidget *Parent, const QString &Name, const QString &Text, int MinHeight = 44);

protected:
    // The keypad's fourteen keys (digits, point, back, clear and the check key) on a panel of
    // keys that leaves the focus in the field they type into.
    TKeysPanel *MakeKeypad(QWidget *Parent, int KeyHeight);
    // The keypad's key of that "Tag" (null when none).
    QToolButton *KeypadKey(int Tag) const;
    // The document's keys (save, moves, new, undo, delete, print, close, flags) into Into.
    void MakeDocKeys(QWidget *Parent, QBoxLayout *Into);
    // Return and backspace as characters; the document arrows point the way the window reads.
    void SetKeyGlyphs();
    // Sets the invoice aside into the first free of Slots (at most as many as there are slots).
    void HoldInvoice(const QList<QToolButton *> &Slots);
    // The name of the document's control flag (empty when it has none).
    QString FlagCaption() const;
    // Qty of the item put on the invoice, as a new line or, with Grow, onto the item's line.
    // A medicine the pharmacy sells by batch comes from a batch its store holds, as on the
    // keyboard till: the only one taken, several offered (the first not yet expired chosen
    // first); a line grows only while its batch holds the quantity, else a new line is
    // offered the batches left. Nothing is added when none is chosen or none is held (said
    // in words). The line that took the quantity, null when none.
    TStoreDetItem *AddTouchedItem(quint32 ItemId, Money Qty, bool Grow);
};

// The controls and handlers of the touch window.
class TSale_FrmPOSTouch1 : public TSale_FrmPOSTouchKeys
{
    Q_OBJECT
public:
    explicit TSale_FrmPOSTouch1(QWidget *AOwner = nullptr);
    ~TSale_FrmPOSTouch1() override;

    quint32 LastItemCat = 0;

    // --- controls ---
    QListView *LstCats = nullptr, *LstCatItems = nullptr;
    QStandardItemModel *CatsModel = nullptr, *CatItemsModel = nullptr;
    QToolButton *BtnListCatUp = nullptr, *BtnListCatDn = nullptr, *BtnListItemsFrst = nullptr,
                *BtnListItemsUp = nullptr, *BtnListItemsDn = nullptr, *BtnListItemsEnd = nullptr;
    QLabel *LblQtyToAdd = nullptr;
    QToolButton *LblQtyPlus = nullptr, *LblQtyMinus = nullptr, *LblAddItem = nullptr, *BtnDelRow = nullptr,
                *LblSuspend = nullptr;
    std::array<QToolButton *, 5> LblRetrive{};

    // The quantity the next add takes (kept in LblQtyToAdd's "Tag").
    int QtyToAdd() const;

    // --- handlers ---
    void LstCatsClick();
    void LstCatItemsClick();
    void LstCatItemsDblClick();
    void BtnListCatMove(int Step);
    void BtnListItemsMove(int Kind);
    void LblQtyPlusClick();
    void LblQtyMinusClick();
    void LblAddItem1Click();
    void BtnDelRowClick();
    void LblSuspendClick();
    void LblRetriveClick(QToolButton *Slot);
    // Sets the payments from the cash and card edits.
    void EdtPaidChange();

    // The glyphs of a free and of a held slot (outlined and filled circled digits).
    static QString SlotGlyph(int Number, bool Held);

protected:
    void MyCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void InitializeWorkControls();
    // The categories, and the items of the category chosen, in the window's language.
    void FillLists();
    void LangChanged() override;
    void BuildTouchControls();
    void SetQtyToAdd(int Value);
    void SetSlot(QToolButton *Slot, quint32 Key) override;
    void LoadCatItems(quint32 CatId);
    void AddSelectedItem();

    // The amount due above the money, or under the lines where the till is narrow or low.
    void PlaceAmountDue();
    // Above the money the amount due is the first to give up height when the till is low.
    void MakeAmountDueGiveWay();

    bool FSettingPayments = false;
    bool FWorkControlsReady = false;
    bool FPlacePending = false;
    int FDueHeight = 0;
    // The totals are being shown: the edits' changes are not the cashier's.
    bool FPutting = false;
};

// The touch window with its managers: the header's totals and the flag's name.
class TSale_FormBaseTouchPOS1 : public TSale_FrmPOSTouch1
{
    Q_OBJECT
public:
    using TSale_FrmPOSTouch1::TSale_FrmPOSTouch1;
    void PutData() override;
    void ReArrangeControls() override;
    // The window at the top left of the screen, the lines focused.
    void FormActivate() override;
};

// The touch point-of-sale invoice (type 304).
class TSale_FrmSalesPOSTouch : public TSale_FormBaseTouchPOS1
{
    Q_OBJECT
public:
    using TSale_FormBaseTouchPOS1::TSale_FormBaseTouchPOS1;
    static int ClassDocTypeId() { return 304; }
    int GetDocTypeId() const override { return 304; }
};

// The touch point of sale of a user-defined sales type, the type the menu chose last.
class TSale_FrmPOSTouchUser : public TSale_FormBaseTouchPOS1
{
    Q_OBJECT
public:
    explicit TSale_FrmPOSTouchUser(QWidget *AOwner = nullptr);
    int GetDocTypeId() const override { return FUserType; }

private:
    int FUserType = 0;
};

void RegisterSaleTouchPOSForms();

// One page of a grid of touch buttons over a list of entries: the first cell may hold the
// previous-page button and the last cell the next-page button.
struct TTouchButtonPage
{
    int Cols = 1, Rows = 1;
    int First = 0;  // the first entry shown
    int Last = -1;  // the last entry shown (below First: none)
    bool HasPrevious = false, HasNext = false;

    int Slots() const { return Cols * Rows; }
    int Shown() const { return Last >= First ? Last - First + 1 : 0; }
    // The page from Start over Count entries; a grid has at least one column and one row.
    static TTouchButtonPage Make(int Start, int Count, int Cols, int Rows);
    // Where the next page starts (-1: there is none) and where the previous one starts.
    int NextStart(int Count) const;
    int PreviousStart() const;
    // The cell (column, row) of the k-th entry shown.
    QPoint CellOf(int K) const;
};

// Columns from a setting's text (not a number: Default), rows from a panel's height over a
// row height that is never below MinRowHeight; both at least 1.
int TouchGridCols(const QString &Setting, int Default);
int TouchGridRows(int PanelHeight, const QString &RowHeightSetting, int MinRowHeight);
