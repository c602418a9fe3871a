#pragma once

// The optics trade: a customer's spectacle prescription (eight free texts kept in the
// customer's custom data) and purchase orders whose lines carry a prescription each, typed
// into eight grid columns (fields 8 to 15), kept in the line's properties and printed.

#include <QString>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "stores/docs/StoreDetItem.h"
#include "stores/forms/StoreDocGridEditors.h"
#include "trade/Customer.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"
#include "trade/SalePurchDocRep.h"
#include "trade/forms/PurchDocForms.h"
#include "trade/forms/SalePurchGrid.h"

class TModule;
class TDoc;

// The prescription keys, by index: interpupillary distance, reading addition, then sphere,
// cylinder and axis of the left eye and of the right eye.
constexpr int OpticsPropCount = 8;
extern const std::array<const char *, OpticsPropCount> OpticsPropName;

// The first order grid field of a prescription (index 0); the last is this + 7.
constexpr int OpticsFirstField = 8;
constexpr int OpticsLastField = OpticsFirstField + OpticsPropCount - 1;
// The customer's report texts of the prescription: 1251 (index 0) to 1258.
constexpr int OpticsFirstRepText = 1251;
// The error of an order line whose prescription holds a value that cannot be.
constexpr int seOpticsValueOutOfRange = 13110;

// A prescription value that cannot be, said in the user's language (empty when it can): a
// number outside what its kind holds, an axis 0 to 180 degrees, a sphere -30 to +30 and a
// cylinder -15 to +15 dioptres. Digits typed on an Arabic keyboard read as numbers; a text
// that is no number stays free, as the prescription's values are texts.
QString OpticsValueRefusal(int Index, const QString &Text);
// The range of the index's values and its words (caption, value, low and high end) for the
// refusal; false for an index whose values have no range.
bool OpticsValueOutOfRange(int Index, const QString &Text, QVariantList &Words);

// A prescription read and written by index.
class TMyOpticsDataBase : public TStoreDetProps
{
public:
    using TStoreDetProps::TStoreDetProps;
    // The value of the index's key; empty for an index outside 0 to 7.
    QString GetProps(int Index) const;
    virtual void SetProps(int Index, const QString &Text) = 0;
};

// The prescription of an order line: a change marks the line modified.
class TMyOpticsData : public TMyOpticsDataBase
{
public:
    using TMyOpticsDataBase::TMyOpticsDataBase;
    void SetProps(int Index, const QString &Text) override;
};

// The prescription of a customer: a plain list, no line to tell.
class TMyOpticsDataCust : public TMyOpticsDataBase
{
public:
    TMyOpticsDataCust() : TMyOpticsDataBase(nullptr) {}
    void SetProps(int Index, const QString &Text) override;
};

// A customer with a prescription: its custom data lines hold it beside whatever else they
// hold; report texts 1251 to 1258 print it.
class TOpticsCustomer : public TCustomer
{
public:
    void CreateCustomData() override;
    void GetRepText(int FieldId, QString &Text) override;
    std::unique_ptr<TBiRecord> NewInstance() const override;
    // The base save, then the custom data (the base writes only the party's columns), so
    // that a prescription given to the object is not lost.
    bool DoSave() override;

    // The prescription object, holding the customer's current custom data.
    TMyOpticsDataCust *OpticsData();
    QString Prescription(int Index) { return OpticsData()->GetProps(Index); }
    // Changes one value in the custom data; the customer is then modified.
    void SetPrescription(int Index, const QString &Text);

private:
    std::unique_ptr<TMyOpticsDataCust> FOptics;
};

// A purchase order line: the prescription columns are always typed into.
class TPurchaseOrderDetItem : public TPurchDetItem
{
public:
    using TPurchDetItem::TPurchDetItem;
    bool CanEditField(int FieldId) override;
    std::unique_ptr<TStoreDetProps> CreateProps() override;
    // A prescription value that cannot be is refused in words (13110).
    bool DoValidate() override;
    // The line's prescription (its properties).
    TMyOpticsData *Optics() const { return static_cast<TMyOpticsData *>(Props()); }
};

class TPurchaseOrderDocDetails : public TPurchDocDetails
{
public:
    using TPurchDocDetails::TPurchDocDetails;
    QString ClassName() const override { return QStringLiteral("TPurchaseOrderDocDetails"); }
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
};

class TPurchaseOrderDoc : public TPurchaseDoc
{
public:
    using TPurchaseDoc::TPurchaseDoc;
    QString ClassName() const override { return QStringLiteral("TPurchaseOrderDoc"); }
    std::unique_ptr<TStoreDocDetails> CreateDetails() override;
    // The property columns as a store document has them.
    bool CanUseProp(int Index) override { return TStoreDoc::CanUseProp(Index); }
    bool CanEditProp(int Index) override { return TStoreDoc::CanEditProp(Index); }
};

// The module of the optics purchase order window: its documents are purchase orders with
// prescription lines, its grid edits and shows the prescription.
class TPurchaseOrderModule : public TPurchaseModule
{
public:
    using TPurchaseModule::TPurchaseModule;
    QString ClassName() const override { return QStringLiteral("TPurchaseOrderModule"); }
    void RegisterModuleErrors() override;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    std::unique_ptr<TBaseDocDetAdaptor> CreateAdaptor() override;
};

class TPurchaseOrderGridEditors : public TSalePurchGridEditors
{
public:
    using TSalePurchGridEditors::TSalePurchGridEditors;
    TDocColEditorClass GetEditorClass(int DbIndex) override;
};

// The text cell of a prescription column: field − 8 is the index.
class TStoreGridPropEditor : public TStoreGridTextEditor
{
public:
    using TStoreGridTextEditor::TStoreGridTextEditor;
    void GetDataFromWorkObject() override;
    void PutDataToWorkObject() override;
    // A value that cannot be (an axis of 200) is refused in words; the editor stays.
    bool ValidateValue() override;
    // Signed numbers are typed with the sign first in both languages.
    QWidget *CreateWorkControl(QWidget *Parent) override;
};

// The prescription columns come after the item, unit and quantity, in a fixed order.
class TPurchaseOrderGridManager : public TSalePurchGridManager
{
public:
    using TSalePurchGridManager::TSalePurchGridManager;
    bool CanUseCol(int FieldIndex) override;
    bool CanEditCol(int FieldIndex) override;
    // The lists given are not used: the order's own are.
    void SetDisplayFields(const std::vector<int> &Ids) override;
    void SetEditFields(const std::vector<int> &Ids) override;
    // The prescription columns' own captions (the shared captions of those fields name
    // other columns); others as the base.
    QString GetColCaption(int FieldIndex) override;
    // Every prescription value reads from left to right, the sign first.
    std::optional<Qt::LayoutDirection> GetColBidiMode(int FieldIndex) override;

    static const std::vector<int> DisplayFields;
    static const std::vector<int> EditFields;
};

// The printed and shown texts of the prescription columns.
class TOpticDocDetReader : public TSalePurchDocDetReader
{
public:
    using TSalePurchDocDetReader::TSalePurchDocDetReader;
    using TSalePurchDocDetReader::GetTableData;
    using TSalePurchDocDetReader::GetTableText;
    void GetTableText(int Field, int Row, QString &Text) override;
    void GetTableData(int Field, int Row, QVariant &Data) override;

private:
    // The prescription value of the field on the row's line; empty without one.
    QString Prescription(int Field, int Row) const;
};

// Opens a stored purchase order in the optics window, other purchases as usual.
class TDocOpenerPurchaseOrder : public TDocOpenerPurchase
{
public:
    QString GetFormClass() const override;
};

// The caption of a prescription column (fields 8 to 15): the abbreviations of spectacle
// prescriptions, the same in both languages; empty for other fields.
QString OpticsColCaption(int FieldIndex);
