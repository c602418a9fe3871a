#pragma once

// The pharmacy's items window: the general items window narrowed to what a medicine needs
// (code, names, category, the pack's 2D code and its GTIN, VAT, nature, use of expiry
// dates; units with issue, receipt and report units and the purchase, sale, contract and
// medical insurance prices; reorder levels and storage locations) editing a medicine item.
// The same window as a modal dialog adds one new item from a document line.

#include <QString>
#include <memory>

#include "stores/forms/ItemsForm.h"

class QCheckBox;
class QEvent;
class QObject;

template <class Base>
class TDrugItemsWindow : public Base
{
public:
    explicit TDrugItemsWindow(QWidget *AOwner = nullptr);

    void LoadFormStrings() override;
    void ShowItem() override;
    void ApplyNatureRules() override;

    // Deletes, after the user's yes and with the delete right, every item whose first
    // unit has no valid GTIN (a first barcode shorter than 13 characters); items used in
    // documents stay. The number deleted, -1 when refused or not confirmed.
    int DeleteItemsWithoutGtin();
    // The pack's 2D code typed in the QR edit: the first unit takes the GTIN it holds.
    void DecodeTypedQr();
    // The GTIN typed in the international code box: the first unit takes a valid one; any
    // other is refused in words and the box shows the unit's again.
    bool TakeTypedGtin();
    // 13 or 14 digits whose last is the GS1 check digit of the others.
    static bool IsValidGtin(const QString &Text);

    TMyEdit *EdtQr = nullptr, *EdtInternationalCode = nullptr;
    QCheckBox *ChkExpire = nullptr;

protected:
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
    std::unique_ptr<TStoreItem> MakeItem() override;
    bool NatureOffered(int NatureId) const override;
    bool CanEditUnitCell(int ACol, int ARow) override;

private:
    void ShowGtin();
    bool FMassDeleting = false;
};

class TStore_FrmItemsDrug : public TDrugItemsWindow<TStore_FrmItemsNew>
{
public:
    explicit TStore_FrmItemsDrug(QWidget *AOwner = nullptr);
};

class TStore_FrmItemsDrugPopup : public TDrugItemsWindow<TStore_FrmItemsPopup>
{
public:
    explicit TStore_FrmItemsDrugPopup(QWidget *AOwner = nullptr);
};

// Adds a new medicine in the pop-up (the general pop-up without the pharmacy); true with
// its id, code and name in the window's language.
bool AddNewItemDrugPopup(quint32 &ItemId, QString &ItemCode, QString &ItemName);
// Opens (or brings forward) the medicine items window on that item (the general window
// without the pharmacy).
void ShowItemDrugData(quint32 ItemId);

// Registers both windows and makes them the items window and pop-up of the store hooks.
void RegisterDrugItemsForms();
