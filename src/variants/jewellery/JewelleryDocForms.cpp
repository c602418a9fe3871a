/*
 * Gives the jewellery sales invoice and store receipt their own modules and grids. Each window
 * returns a maker for its module, which in turn decides the document class. One template lays the
 * captions and widths of a piece's measures over either the sales or the store grid manager; the
 * invoice builds its manager itself, while the receipt hands back a maker and names its columns
 * separately.
 */
#include "variants/jewellery/JewelleryDocForms.h"

#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CustomModule.h"
#include "documents/Module.h"
#include "trade/TradeSql.h"
#include "trade/forms/SalePurchGrid.h"
#include "variants/jewellery/JewelleryDocs.h"

const std::vector<int> jewellery::DisplayFldsJewellery = {2, 3, 5, 4, 8, 9, 10, 11, 12, 13, 23, 14, 45, 46, 6, 24, 32};
// The same fields as the display list except 32, with 45 and 46 moved to the end. Being listed
// does not make a field typable: the jewellery documents' CanEditField still refuses 3 and 46.
const std::vector<int> jewellery::EditFldsJewellery = {2, 3, 5, 4, 8, 9, 10, 11, 12, 13, 23, 14, 6, 24, 45, 46};

namespace {

// The property columns and the dose column carry a piece's measures: they are captioned by
// them in the grid's language.
template <class Base>
class TJewelleryGridManager : public Base
{
public:
    using Base::Base;
    // The table's rows follow fields 8 to 12 in order, so field 9 reads row 1, "Karat", and field
    // 12 reads row 4, "Baguette". Other fields, apart from the dose column, keep the base caption.
    QString GetColCaption(int FieldIndex) override
    {
        static const char *const captions[][2] = {{"Gold weight", "وزن الذهب"}, {"Karat", "العيار"},
                                                  {"Gemstones", "أحجار كريمة"}, {"Round", "مدور"},
                                                  {"Baguette", "باجيت"}};
        const int arabic = this->GetLang() == loArabic ? 1 : 0;
        if (FieldIndex >= 8 && FieldIndex <= 12)
            return QString::fromUtf8(captions[FieldIndex - 8][arabic]);
        if (FieldIndex == jewellery::DoseField)
            return QString::fromUtf8(arabic ? "وزن الماس" : "Diamond weight");
        return Base::GetColCaption(FieldIndex);
    }
    // Wide enough for their captions.
    int GetColWidth(int FieldIndex) override
    {
        // Indexed like the captions, so the two tables must keep the same order: field 11 takes
        // widths[3], which is 60.
        static const int widths[] = {80, 55, 80, 60, 70};
        if (FieldIndex >= 8 && FieldIndex <= 12)
            return widths[FieldIndex - 8];
        if (FieldIndex == jewellery::DoseField)
            return 90;
        return Base::GetColWidth(FieldIndex);
    }
};

} // namespace

// ---- sales invoice -------------------------------------------------------------------------

TDocModuleClass TSale_FrmSalesInv_Jewellery::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TJewellerySaleModule>(Type); };
}

// The manager is set up through the local g while its concrete type is known, then handed to
// FGridManager, which owns it from there on.
void TSale_FrmSalesInv_Jewellery::CreateGridManager()
{
    // The general invoice's manager with the jewellery captions.
    auto g = TItemsGridManager::Make<TJewelleryGridManager<TSalePurchGridManager>>(SaleModule(), GridItems);
    g->SetStockControl(EdtItemStock);
    g->SetDisplayFields(SalesDisplayFlds);
    g->SetEditFields(SalesEditFlds);
    g->SetShowPriceHint(TradeIsSet(QStringLiteral("SalePricHint")));
    // After this move g is empty, so any further setting has to come before it.
    FGridManager = std::move(g);
    GridItems->installEventFilter(this);
}

// ---- store receipt -------------------------------------------------------------------------

TDocModuleClass TStore_FrmDocAdd_Jewellery::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TJewelleryStoreModule>(Type); };
}

// Puts the two lists at the top of the file in place of the general receipt's columns.
void TStore_FrmDocAdd_Jewellery::SetWorkFields()
{
    DoSetWorkFields(jewellery::DisplayFldsJewellery, jewellery::EditFldsJewellery);
}

// Unlike the invoice, the receipt only returns a maker; the module and grid are passed in when it
// is called.
TStore_FrmDocX::TGridManagerClass TStore_FrmDocAdd_Jewellery::GetGridManagerClass() const
{
    return [](TStoreModule *Module, TCustomVStringGrid *Grid) -> std::unique_ptr<TItemsGridManager> {
        return TItemsGridManager::Make<TJewelleryGridManager<TItemsGridManager>>(Module, Grid);
    };
}

// ---- registration --------------------------------------------------------------------------

void RegisterJewelleryDocForms()
{
    RegisterDocFormClass<TSale_FrmSalesInv_Jewellery>(QStringLiteral("TSale_FrmSalesInv_Jewellery"), true,
                                                      QStringLiteral("TSale_DocFormBase"));
    RegisterDocFormClass<TStore_FrmDocAdd_Jewellery>(QStringLiteral("TStore_FrmDocAdd_Jewellery"), true,
                                                     QStringLiteral("TStore_FrmDoc"));
}
