/*
 * Builds the jewellery sale and receipt as two parallel chains of factories: the module makes the
 * document, the document its details, the details their lines, and each line its jewellery
 * properties. A link replaced by a general class would also lose the jewellery classes below it.
 * Both chains share the field rules and the diamond weight lookup, so a change to either reaches
 * invoices and receipts alike.
 */
#include "variants/jewellery/JewelleryDocs.h"

#include "variants/jewellery/JewelleryImport.h"
#include "variants/jewellery/JewelleryItem.h"

// True for 8 to 12 and for 46. False is not a refusal: the documents then ask their base class.
bool jewellery::UsesField(int FieldId)
{
    return (FieldId >= 8 && FieldId <= 12) || FieldId == DoseField;
}

bool jewellery::NameField(int FieldId)
{
    return FieldId == 3;
}

// True is only a first condition, since the documents also need their base class to agree: field 9
// passes here and may still be refused there, while 3 and 46 are refused outright.
bool jewellery::TypedField(int FieldId)
{
    // The dose column shows the diamond weight worked out from the line's measures: a dose
    // typed there would be kept but never shown.
    return !NameField(FieldId) && FieldId != DoseField;
}

namespace {
// A line without a property object gives an empty text.
QString diamondOf(const TStoreDetItem &Line)
{
    TStoreDetProps *p = Line.Props();
    return p ? p->GetValue(jewellery::DiamondIndex) : QString();
}
} // namespace

// ---- sales ---------------------------------------------------------------------------------

std::unique_ptr<TStoreDetProps> TJewelleryDetSaleItem::CreateProps()
{
    return std::make_unique<TStoreDetPropsJewellery>(this);
}

QString TJewelleryDetSaleItem::GetDose() const
{
    return diamondOf(*this);
}

std::unique_ptr<TCollectionDocChild> TJewelleryDetSaleDetails::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TJewelleryDetSaleItem>(this, Values);
}

// The test narrows the general sale's answer, whereas CanUseField below widens it.
bool TJewellerySaleDoc::CanEditField(int FieldId)
{
    return jewellery::TypedField(FieldId) && TSaleDoc::CanEditField(FieldId);
}

bool TJewellerySaleDoc::CanUseField(int FieldId)
{
    return jewellery::UsesField(FieldId) || TSaleDoc::CanUseField(FieldId);
}

std::unique_ptr<TStoreDocDetails> TJewellerySaleDoc::CreateDetails()
{
    return std::make_unique<TJewelleryDetSaleDetails>(this);
}

// The listed types are left to MakeSaleDoc. Any type not in the list becomes a jewellery sale, 309
// for example, so a new type that should stay general has to be added as a case.
std::unique_ptr<TDoc> TJewellerySaleModule::GetDocClass(qint16 DocType)
{
    switch (DocType) {
    case 304:
    case 305:
    case 306:
    case 307:
    case 308:
    case 321:
    case 322:
    case 323:
    case 324: return MakeSaleDoc(this, DocType);
    default: return TDoc::Make<TJewellerySaleDoc>(this, DocType);
    }
}

// ---- stores --------------------------------------------------------------------------------

std::unique_ptr<TStoreDetProps> TJewelleryDetStoreItem::CreateProps()
{
    return std::make_unique<TStoreDetPropsJewellery>(this);
}

QString TJewelleryDetStoreItem::GetDose() const
{
    return diamondOf(*this);
}

std::unique_ptr<TCollectionDocChild> TJewelleryDetStoreDetails::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TJewelleryDetStoreItem>(this, Values);
}

bool TJewelleryStoreDoc::CanEditField(int FieldId)
{
    return jewellery::TypedField(FieldId) && TStoreDoc::CanEditField(FieldId);
}

bool TJewelleryStoreDoc::CanUseField(int FieldId)
{
    return jewellery::UsesField(FieldId) || TStoreDoc::CanUseField(FieldId);
}

std::unique_ptr<TStoreDocDetails> TJewelleryStoreDoc::CreateDetails()
{
    return std::make_unique<TJewelleryDetStoreDetails>(this);
}

TJewelleryStoreModule::TJewelleryStoreModule(qint16 DocType, TAbstractDbEngine *Engine)
    : TStoreModuleGrid(DocType, Engine)
{
}

// Defined here because the header only declares TJewelleryItemsImport, and the unique_ptr needs
// the complete type to delete it.
TJewelleryStoreModule::~TJewelleryStoreModule() = default;

// Here, unlike in the sales module, the type makes no difference to the class.
std::unique_ptr<TDoc> TJewelleryStoreModule::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TJewelleryStoreDoc>(this, DocType);
}

// The module keeps ownership; the pointer is valid only as long as the module lives.
TJewelleryItemsImport *TJewelleryStoreModule::JewelleryImporter()
{
    if (!FJewelleryImport)
        FJewelleryImport = std::make_unique<TJewelleryItemsImport>();
    return FJewelleryImport.get();
}

bool TJewelleryStoreModule::ImportDocItems()
{
    TJewelleryItemsImport *importer = JewelleryImporter();
    TStoreDoc *d = Doc();
    // The importer outlives a single import, so it is pointed at the current document's lines each
    // time, or at none when there is no document.
    importer->SetItems(d ? d->Items() : nullptr);
    if (importer->Execute())
        return true;
    ShowImportItemsErrors(importer->Errors());
    return false;
}
