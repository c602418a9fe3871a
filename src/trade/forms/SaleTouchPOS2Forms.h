#pragma once

// The second touch point of sale: a grid of category buttons and, for the chosen category, a
// grid of item buttons, both paged by a previous and a next button; a touch on an item adds
// one piece of it. The line keys raise or lower the quantity of the current line, type its
// quantity or price, or delete it; seven slots hold invoices set aside.

#include <QString>
#include <array>

#include "foundation/SimpleStringList.h"
#include "trade/forms/SaleTouchPOSForms.h"

class QSplitter;
class TCacheList;
class TStoreDetItem;

// The grids' columns and rows, the same for every window (recomputed by each window from
// its settings and panels).
struct TTouchButtonsDim
{
    int CatCols = 3, CatRows = 3, ItemCols = 5, ItemRows = 7;
};
TTouchButtonsDim &TouchButtonsDim();

class TSale_FrmPOSTouch2 : public TSale_FrmPOSTouchKeys
{
    Q_OBJECT
public:
    explicit TSale_FrmPOSTouch2(QWidget *AOwner = nullptr);
    ~TSale_FrmPOSTouch2() override;

    // The module's item categories (not owned) and the chosen category's items (each line
    // the item's name with its id as data).
    TCacheList *LstCats = nullptr;
    TSimpleStringList LstCatItems;
    // The first entry of each page shown, and the count shown less one.
    int CatsLastIndex = 0, CatsLastCount = -1, ItemsLastIndex = 0, ItemsLastCount = -1;

    // --- controls ---
    QSplitter *spl1 = nullptr;
    QWidget *PanCats = nullptr, *PanItems_X = nullptr, *PanItems = nullptr, *PanTopHalf = nullptr,
            *GrpItemsHolder = nullptr;
    QToolButton *BtnPrevCat = nullptr, *BtnNexCat = nullptr, *BtnPrevItem = nullptr, *BtnNexItem = nullptr;
    TMyEdit *EdtNo = nullptr, *EdtQtyTotal = nullptr;
    QToolButton *BtnDelRow = nullptr, *LblQtyMinus = nullptr, *LblQtyPlus = nullptr, *LblQtyMore = nullptr,
                *btnPrice = nullptr, *BtnListItemsPgUp = nullptr, *BtnListItemsPgDn = nullptr;
    QToolButton *LblSuspend = nullptr, *btnTogal = nullptr;
    std::array<QToolButton *, 7> LblRetrive{};

    // --- button pages ---
    void CalcButtonsDim();
    void CreateCatButtons(int Start);
    void CreateItemsButtons(int Start);
    // The buttons of a page's entries (previous and next keys left out), in entry order.
    QList<QToolButton *> PageButtons(QWidget *Panel) const;
    void BtnNexCatClick();
    void BtnPrevCatClick();
    void BtnNexItemClick();
    void BtnPrevItemClick();
    void CatButtonClick(quint32 CatId);
    void ItemButtonClick(quint32 ItemId);

    // --- lines ---
    void AddItemToInvoice(quint32 ItemId);
    void LblQtyPlusClick();
    void LblQtyMinusClick();
    void LblQtyMoreClick();
    void btnPriceClick();
    void BtnDelRowClick();
    void BtnListItemsPgUpDnClick(int Tag);

    // --- held invoices ---
    void LblSuspendClick();
    void LblRetriveClick(QToolButton *Slot);
    void btnTogalClick();

protected:
    void MyCreate() override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void InitializeWorkControls();
    void SetSlot(QToolButton *Slot, quint32 Key) override;
    // The line of the grid's current row while the document can be changed; none otherwise.
    TStoreDetItem *CurrentLine();
    // Builds one page of buttons over Count entries; answers the page.
    TTouchButtonPage BuildPage(QWidget *Panel, QToolButton *Prev, QToolButton *Next, int Start, int Count, int Cols,
                               int Rows, bool Cats);
    // Both pages again from their first entries.
    void RebuildPages();
    void LoadCatItems(quint32 CatId);
    // The height of one keypad key, the least height of a button.
    int KeyHeight() const;
    // The arrows of the pages and of the documents, pointing the way the window reads.
    void SetPageGlyphs();
    void LangChanged() override;

    quint32 FCatId = 0; // the category whose items are listed
    bool FWorkControlsReady = false;
};

// The second touch window with its managers: the number of lines, the total quantity and the
// amount due shown large.
class TSale_FormBaseTouchPOS2 : public TSale_FrmPOSTouch2
{
    Q_OBJECT
public:
    using TSale_FrmPOSTouch2::TSale_FrmPOSTouch2;
    void PutData() override;
    void ReArrangeControls() override;
};

// The second touch point-of-sale invoice (type 304).
class TSale_FrmSalesPOSTouch2 : public TSale_FormBaseTouchPOS2
{
    Q_OBJECT
public:
    using TSale_FormBaseTouchPOS2::TSale_FormBaseTouchPOS2;
    static int ClassDocTypeId() { return 304; }
    int GetDocTypeId() const override { return 304; }
};

// The second touch window of a user-defined sales type, the type the menu chose last.
class TSale_FrmPOSTouch2User : public TSale_FormBaseTouchPOS2
{
    Q_OBJECT
public:
    explicit TSale_FrmPOSTouch2User(QWidget *AOwner = nullptr);
    int GetDocTypeId() const override { return FUserType; }

private:
    int FUserType = 0;
};

void RegisterSaleTouchPOS2Forms();
