#pragma once

// The cashier's keyboard point of sale: items scanned or typed into the line grid, a
// customer, a discount and the cash handed over, one key that books the amount due as cash
// (or card) and saves, printing after the save by the point-of-sale setting, and six slots
// of invoices set aside and taken back.

#include <QColor>
#include <QPointer>
#include <array>
#include <memory>

#include "trade/forms/SaleBaseDocForm.h"
#include "foundation/Money.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TBasicDataManager;
class TBaseOwnerComboSearchList;
class TDateEdit;
class TDocSalesData;
class TGfxLabel;
class TItemsGridManager;
class TMyEdit;
class TMyFloatEdit;
class TSaleDoc;
class TSaleModule;
class TVStringGrid;

// A colour as the windows' stored designs give it: red in the lowest byte.
QColor ColorFromWinColor(quint32 Value);

namespace PosColors {
// The font colours of a held-invoice slot.
inline constexpr quint32 SlotFree = 0x626262;
inline constexpr quint32 SlotHeld = 0xD5;
} // namespace PosColors

// The controls of the point of sale and the handlers that need no managers.
class TSale_FormPOS : public TSale_BaseDocForm
{
    Q_OBJECT
public:
    explicit TSale_FormPOS(QWidget *AOwner = nullptr);
    ~TSale_FormPOS() override;

    // The module's current document and its sales header.
    TSaleDoc *GetPOSDoc() const { return SaleDoc(); }
    TDocSalesData *GetDocSalesData() const { return Sd(); }

    // --- controls ---
    QWidget *PanDocument = nullptr, *PanSalesData = nullptr, *PanCustomer = nullptr, *PanMan = nullptr,
            *PanGridItems = nullptr, *PanItemsInfo = nullptr, *PanMoney = nullptr, *PanButtons = nullptr;
    QLabel *LblDocNo = nullptr, *LblDocDate = nullptr, *LblPaperNo = nullptr, *LblFlags = nullptr,
           *LblNotes = nullptr;
    TMyEdit *EdtDocNo = nullptr, *EdtDocPaperNo = nullptr;
    TDateEdit *EdtDocDate = nullptr, *EdtDocDateH = nullptr;
    QComboBox *CmbFlags = nullptr;
    QPlainTextEdit *EdtNotes = nullptr;
    QLabel *lblCustName = nullptr, *LblSalesMan = nullptr;
    TMyEdit *EdtOwnerCode = nullptr;
    QComboBox *EdtOwnerName = nullptr;
    QToolButton *btnAddOwner = nullptr;
    TMyEdit *EdtMan = nullptr;
    TVStringGrid *GridItems = nullptr;
    QLabel *LblItemStock = nullptr, *LblItemUnitName = nullptr;
    TMyEdit *EdtItemStock = nullptr;
    QLabel *LblItemTotals = nullptr, *LblDiscount = nullptr, *LblPecent = nullptr, *LblItemsNet = nullptr,
           *LblTruncDiscount = nullptr, *LblVat = nullptr, *LblCustDue = nullptr, *LblPaidCash = nullptr,
           *LblPaidNet = nullptr, *LblPaid = nullptr, *LblRecived = nullptr, *LblReturned = nullptr;
    TMyFloatEdit *EdtItemTotals = nullptr, *EdtDiscount = nullptr, *EdtDiscountP = nullptr, *EdtItemsNet = nullptr,
                 *EdtTruncDiscount = nullptr, *EdtVat = nullptr, *EdtCustDue = nullptr, *EdtPaidCash = nullptr,
                 *EdtPaidNet = nullptr, *EdtPaid = nullptr, *EdtRecived = nullptr, *EdtReturned = nullptr;
    QToolButton *BtnRoundup = nullptr, *btnShowPayments = nullptr;
    TGfxLabel *LblCustomerDue = nullptr;
    QToolButton *btnF4 = nullptr, *btnF5 = nullptr, *btnF6 = nullptr, *BtnF7 = nullptr, *BtnF8 = nullptr,
                *btnSuspend = nullptr;
    std::array<QToolButton *, 6> btnRetrive{};

    // --- handlers ---
    void btnF4Click();
    void btnF5Click();
    void btnF6Click();
    void btnSuspendClick();
    void btnRetriveClick(QToolButton *Slot);
    void btnShowPaymentsClick();
    void BtnRoundupClick();
    void btnAddOwnerClick();
    void EdtOwnerCodeKeyUp(int Key);
    // Leaving the name: the typed name of a cash customer.
    void EdtOwnerNameExit();
    void EdtDiscountExit();
    void EdtDiscountPExit();
    void EdtDiscountDblClick();
    void EdtDiscountKeyUp(int Key);
    void EdtDiscountPKeyUp(int Key);
    void EdtPaidCashKeyUp(int Key);
    void EdtPaidNetKeyUp(int Key);
    void EdtPaidDblClick();
    void EdtPaidNetDblClick();
    void EdtPaidExit();
    void EdtRecivedChange();
    virtual void FormActivate();
    // Leaving the lines: an empty code cell sends the cashier on to the discount.
    void GridItemsValidateEditor(QWidget *Editor, int ACol, bool &Done);

    // The key a slot holds (0: free).
    static quint32 SlotKey(const QToolButton *Slot);
    // The slot's font colour as a Windows colour value.
    static quint32 SlotColor(const QToolButton *Slot);

    void OpenForExternal(TDocOpener *Opener) override;
    void NotifyModuleForExternalDoc() override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void changeEvent(QEvent *e) override;
    // Whether the till is the window in front of the main window's work area (or in none).
    bool InFrontOfArea() const;
    // Shows that the slot holds the invoice of Key (0: free).
    virtual void SetSlot(QToolButton *Slot, quint32 Key);
    // The field index of a grid column (none here: the managers know it).
    virtual int GridFieldOfCol(int Col) const;
    virtual void RefreshGrid() {}
    virtual void RefreshColumns() {}
    // Books the amount due as the one payment, cash or card, then saves.
    void PayAndSave(bool Card);
    // Cash typed as received below the cash to be paid: says how much is still due, puts the
    // cashier back on the cash received, and answers true (the sale is not saved).
    bool RefuseShortCash(Money Cash);
    // Leaving the cash or the card paid (or Enter in it) books what was typed there.
    void EdtPaidPartExit(bool Card);
    // The paid amounts and the change as the payments now stand.
    void PutPaidParts();
    // A value typed into a number edit, as an amount.
    static Money EditMoney(const TMyFloatEdit *Edit);

    bool FCommingFromGrid = false;
};

// The point of sale with its header, line and customer managers.
class TSale_FormBasePOS : public TSale_FormPOS
{
    Q_OBJECT
public:
    explicit TSale_FormBasePOS(QWidget *AOwner = nullptr);
    ~TSale_FormBasePOS() override;

    TItemsGridManager *GridManager() const { return FGridManager.get(); }
    TBasicDataManager *DataManager() const { return FDataManager.get(); }

    virtual void PutData();
    virtual void ReArrangeControls();

    // Every document of a point-of-sale window is a point-of-sale invoice, of type 304 or of
    // a type of the company's own: the cashier's man, the point of sale's printing and a new
    // invoice after each save follow from it.
    TDocModuleClass GetModuleClass() const override;
    void DoFunctionKey(int Key) override;
    bool CanSaveStrings(QObject *Component) const override;
    void GotoLastChild() override;
    void DoCancelNewDoc() override;
    bool DontAskOnCancelNew() override;
    void DoSaveDoc() override;
    void DoNewDoc() override;
    void SearchDocForChild() override;
    void AfterSetMoule() override;
    void OnDocLoad() override;
    void LangChanged() override;

protected:
    void MyCreate() override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    int GridFieldOfCol(int Col) const override;
    void RefreshGrid() override;
    void RefreshColumns() override;
    void FormResize();

    std::unique_ptr<TBasicDataManager> FDataManager;
    std::unique_ptr<TItemsGridManager> FGridManager;
    std::unique_ptr<TBaseOwnerComboSearchList> FOwnerSearchList;

private:
    // The sale just saved: the cash handed over and the change, which the new empty invoice
    // shows until the cashier's next key or scan, so that the change can be counted out.
    struct TLastSale
    {
        bool Shown = false;
        Money Recived, Change;
    };
    TLastSale FLastSale;
    // The application's key presses are watched while the sale saved is shown, by a watcher
    // of its own: the window's own filter serves its controls and must not see them twice.
    std::unique_ptr<QObject> FLastSaleWatch;
    void LastSaleKey(QObject *Watched);
    bool FSaving = false;
    // Whether the window shows the sale just saved rather than the current invoice.
    bool ShowsLastSale() const;
    void ForgetLastSale();
    // The keyboard on the lines, where a scan adds a line, when the invoice is a new one.
    void FocusLinesOfNewSale();
};

// The point-of-sale invoice (type 304).
class TSale_FrmSalesPOS : public TSale_FormBasePOS
{
    Q_OBJECT
public:
    using TSale_FormBasePOS::TSale_FormBasePOS;
    static int ClassDocTypeId() { return 304; }
    int GetDocTypeId() const override { return 304; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

// The point of sale of a user-defined sales type: the type the menu chose last, kept for the
// window's life.
class TSale_FrmPOSUser : public TSale_FormBasePOS
{
    Q_OBJECT
public:
    explicit TSale_FrmPOSUser(QWidget *AOwner = nullptr);
    int GetDocTypeId() const override { return FUserType; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

private:
    int FUserType = 0;
};

// Registers the point-of-sale windows and the start-up step of their texts.
void RegisterSalePOSForms();
bool UpgradeSalePOSWindowTexts(class TDbObject *Db);
