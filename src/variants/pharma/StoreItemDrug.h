#pragma once

#include <QString>
#include <functional>

#include "stores/StoreItem.h"

class TDbObject;

// An item of the pharmacy: every new item is a medicine sold by expiry date. Its start-up
// jobs seed the medicine nature and the pharmacy's data, make items of the national drug
// list and mend the batch and serial numbers older versions read from the packs' codes.
class TStoreItemDrug : public TStoreItem
{
public:
    using TStoreItem::TStoreItem;
    QString ClassName() const override { return QStringLiteral("TStoreItemDrug"); }
    void DoNew() override;

    // The named script of the pharmacy's starter data, by name (empty when there is none).
    using TScriptSource = std::function<QString(const QString &Name)>;
    // Adds the medicine nature (5, 13) when missing and, while fewer than 8 item categories
    // exist, runs the script "PharmaData".
    static void AddDrugType(TDbObject *Db, const TScriptSource &Scripts);
    // One medicine item per row of the national drug list, codes from 10000000 by row; a
    // row whose item cannot be saved is skipped. The number of items made.
    static int AddRsdDrugs(TDbObject *Db);
    // Reads again the batch and serial numbers of stock lines whose numbers an older version
    // took from a pack's code wrongly, from the code rebuilt of the line's unit's GTIN,
    // expiry, batch and serial. One code per line (its unit's first barcode the reader
    // accepts); a line whose numbers would not change is not written. The lines written.
    static int FixDocDrugQR(TDbObject *Db);
};
