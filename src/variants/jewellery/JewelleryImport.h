#pragma once

// The import of new jewellery pieces from a comma (or semicolon) separated file without a
// header: each line makes a piece item (code, Arabic name, category, purchase and sale
// price, gold, karat, baguette, round, gemstones, description) and a line of one piece in
// the document. Pieces that cannot be saved (a code already used) are reported one by one.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/Money.h"
#include "stores/docs/StoreDocImport.h"

class QWidget;
class TStoreItemJewellery;

// One row of the file besides the common import fields.
class TImportFieldsDataEx : public TImportFieldsData
{
public:
    QString NameA, ItemCat;
    Money PPrice, SPrice;
    QString Karat, Gold, Baguette, Round, GemStone, Discription;
};

class TJewelleryItemsImport : public TStoreItemsDetImport
{
public:
    TJewelleryItemsImport();
    ~TJewelleryItemsImport() override;
    bool DoExecute() override;

    // Asks, chooses the file and imports it.
    void ShowItemsImportDlg();
    // Imports the lines of a file; a row whose code is empty or longer than an item code, whose
    // name is longer than an item name or whose price is not a number gets an error line and
    // is skipped; blank lines are passed over. False when a row was skipped.
    bool ImportLines(const QStringList &Lines);
    // The lengths of the item's code and name columns.
    static constexpr int MaxCodeLength = 50;
    static constexpr int MaxNameLength = 200;
    // Makes and saves the piece of a row; false, with the item's error as an error line, when
    // it cannot be saved.
    bool AddItem(const TImportFieldsDataEx &Row);

    // The file choice; tests replace it. Empty when cancelled.
    std::function<QString(QWidget *Parent)> FOpenFile;

private:
    TImportFieldsDataEx FRow;
    std::unique_ptr<TStoreItemJewellery> FItem;
};
