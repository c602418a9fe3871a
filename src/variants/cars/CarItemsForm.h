#pragma once

// The cars trade's items window: one car at a time with its code, description, country of
// origin, nature, VAT, the first unit's sale and purchase prices and the chassis number
// (the item property "C"). The same window as a modal dialog adds one new car from a
// document line.

#include <QString>

#include "stores/forms/ItemsForm.h"

template <class Base>
class TCarItemsWindow : public Base
{
public:
    explicit TCarItemsWindow(QWidget *AOwner = nullptr);

    void LoadFormStrings() override;
    void ShowItem() override;

    TMyEdit *EdtSPrice = nullptr, *EdtPPrice = nullptr, *EdtChassisNo = nullptr;

protected:
    void FormCreate() override;
    bool NatureOffered(int NatureId) const override;

private:
    void ShowPrices();
};

class TStore_FrmItemsCars : public TCarItemsWindow<TStore_FrmItemsNew>
{
public:
    explicit TStore_FrmItemsCars(QWidget *AOwner = nullptr);
};

class TStore_FrmItemsCarsPopup : public TCarItemsWindow<TStore_FrmItemsPopup>
{
public:
    explicit TStore_FrmItemsCarsPopup(QWidget *AOwner = nullptr);
};

// Adds a new car in the pop-up; true with its id, code and name in the window's language.
bool AddNewItemsCarsPopup(quint32 &ItemId, QString &ItemCode, QString &ItemName);
// Opens (or brings forward) the cars items window on that item.
void ShowItemsCarsData(quint32 ItemId);

// Registers both windows and makes them the items window and pop-up of the store hooks.
void RegisterCarItemsForms();
