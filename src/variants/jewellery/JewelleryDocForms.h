#pragma once

// The document windows of the jewellery trade: the sales invoice on the jewellery sale, and
// the store receipt on the jewellery receipt, whose grid shows each piece's gold, karat,
// stones and diamond weight and whose import makes new pieces from a file.

#include <vector>

#include "stores/forms/StoreDocForms.h"
#include "trade/forms/SaleDocForms.h"

namespace jewellery {
// The columns of the receipt's line grid, in order, and those that may be typed into.
extern const std::vector<int> DisplayFldsJewellery;
extern const std::vector<int> EditFldsJewellery;
} // namespace jewellery

class TSale_FrmSalesInv_Jewellery : public TSale_FrmSalesInv
{
    Q_OBJECT
public:
    using TSale_FrmSalesInv::TSale_FrmSalesInv;
    TDocModuleClass GetModuleClass() const override;
    void CreateGridManager() override;
};

class TStore_FrmDocAdd_Jewellery : public TStore_FrmDocAdd
{
    Q_OBJECT
public:
    using TStore_FrmDocAdd::TStore_FrmDocAdd;
    TDocModuleClass GetModuleClass() const override;
    void SetWorkFields() override;
    TGridManagerClass GetGridManagerClass() const override;
};

// Registers both windows, each the opener of its document type.
void RegisterJewelleryDocForms();
