#pragma once

// The jewellery trade's items window: one piece at a time with its code, names, model,
// category, nature, VAT, the first unit with its sale and purchase prices and barcode, and
// the gold panel (gold weight, karat, gemstones, round and baguette diamonds, the diamond
// weight they make, and the description), open only for jewellery pieces. The same window
// as a modal dialog adds one new piece from a document line.

#include <QString>

#include "stores/forms/ItemsForm.h"

class QComboBox;
class QGroupBox;
class QPlainTextEdit;

template <class Base>
class TJewelleryItemsWindow : public Base
{
public:
    explicit TJewelleryItemsWindow(QWidget *AOwner = nullptr);

    void LoadFormStrings() override;
    void ShowItem() override;
    void ApplyNatureRules() override;

    QComboBox *CmbUnit = nullptr;
    TMyEdit *EdtSPrice = nullptr, *EdtPPrice = nullptr, *EdtInternationalCode = nullptr;
    QGroupBox *PanGold = nullptr;
    // Gold weight, karat, gemstones, round, baguette and diamond weight, by property index.
    TMyEdit *GoldEdits[6] = {};
    QPlainTextEdit *MemoDesc = nullptr;

protected:
    void FormCreate() override;
    std::unique_ptr<TStoreItem> MakeItem() override;
    bool NatureOffered(int NatureId) const override;

private:
    void FillUnits();
    void ShowGold();
    void ShowUnit();
};

class TStore_FrmItemsJewellery : public TJewelleryItemsWindow<TStore_FrmItemsNew>
{
public:
    explicit TStore_FrmItemsJewellery(QWidget *AOwner = nullptr);
};

class TStore_FrmItemsJewelleryPopup : public TJewelleryItemsWindow<TStore_FrmItemsPopup>
{
public:
    explicit TStore_FrmItemsJewelleryPopup(QWidget *AOwner = nullptr);
};

bool AddNewItemJewelleryPopup(quint32 &ItemId, QString &ItemCode, QString &ItemName);
void ShowItemJewelleryData(quint32 ItemId);

// Registers both windows and makes them the items window and pop-up of the store hooks.
void RegisterJewelleryItemsForms();
