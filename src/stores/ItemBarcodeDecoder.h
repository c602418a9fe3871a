#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "documents/DocConsts.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "stores/StoreConsts.h"

class TBaseDoc;
class TAbstractRecordSet;
class TStoreDetItemSerial;

// Turns a typed or scanned text into an item for a line of a store document. It tries, in
// this order, a GS1 medicine code, a scale barcode (out documents), a unit barcode, an item
// code and a serial number, then reads the item's basic data. The line takes the item,
// unit, scale value, expiry, batch, medicine serial number and the serial piece from it.
//
// A unit barcode is looked up in one statement that also reads what a line needs of the
// item (its own columns and the barcode's unit with its prices and its stock in the
// document's store), so that a scanned barcode becomes a line in one round trip; a scale barcode or an
// item code takes a second one, and reading an item by id one. What only some lines show
// (the item's location and properties) is read when a line first needs it.
class TItemBarcodeDecoder : public TDbObject
{
public:
    // Doc may be nullptr (no document: no store effect, no store, no serials). Works on the
    // document's engine.
    explicit TItemBarcodeDecoder(TBaseDoc *Doc = nullptr, TAbstractDbEngine *Engine = nullptr);
    ~TItemBarcodeDecoder() override;
    QString ClassName() const override { return QStringLiteral("TItemBarcodeDecoder"); }

    // What the decoder asks of its document. Unset, it reads the document type's store
    // effect, the document's store (GetDocStoreId, only when the document has a module)
    // and the type's use of serial numbers.
    std::function<TDocEffect()> OnGetStoreEffect;
    std::function<int()> OnGetStoreId;
    std::function<bool()> OnCanUseSerialNo;

    void Clear();
    // Afterwards Result() tells whether an item was found.
    void ItemDecodeBarcode(const QString &Text);
    // Reads the item's basic data; false for an unknown id.
    bool LoadBarcodeData(quint32 ItemId);
    // The basic data from the columns First.. (ItemId, ItemCode, Nature, ItemType,
    // ScaleType, BarcodeType, Vat, DontUse).
    bool LoadFromRecordSet(TAbstractRecordSet *Rs, int First = 0);

    // Columns of the item rows: the work unit's 0 to 12 as a line's unit reads them (12 the
    // stock in the unit), then the item's own, then what the match found (in a barcode's
    // rows: the scale item that comes first, or 0, and the barcode's unit).
    enum TItemRowCol {
        ircNetStock = 12,
        ircItemId,
        ircItemCode,
        ircNature,
        ircItemType,
        ircScaleType,
        ircBarcodeType,
        ircVat,
        ircDontUse,
        ircNameA,
        ircNameL,
        ircStoreMethod,
        ircGroups,
        ircUnitsCount,
        ircUnitIdPurchase,
        ircUnitIdSale,
        ircMatch,
        ircMatchUnit
    };
    // The item rows (one per unit of the item, in no promised order; one row with empty
    // unit columns for an item without units) that the last decode or LoadBarcodeData
    // read, while they are those of ItemId in StoreId; else nullptr. A line takes what it
    // needs from them and drops them, so that the next line of the item reads them afresh.
    // A unit barcode's rows hold the barcode's unit alone (ItemRowsHaveAllUnits false):
    // that is the unit its line takes, and the other units are read when a line asks.
    TAbstractRecordSet *ItemRows(quint32 ItemId, int StoreId) const;
    bool HasItemRows() const { return FItemRows != nullptr; }
    bool ItemRowsHaveAllUnits() const { return FItemRowsAllUnits; }
    void DropItemRows();
    // The statement of the item rows of item ItemId with the stock in StoreId.
    static QString ItemRowsSql(quint32 ItemId, int StoreId);

    // The quantity a scale value gives on a line: for a money scale the value is an
    // amount in hundredths, divided by the unit price (by the price without VAT when the
    // prices include VAT), to three decimals; for other scales the value is thousandths.
    // A price of 0 gives 0.
    static Money ScaleQty(int BalancePrice, TItemScale Scale, Money UnitPrice, bool PriceHasVat, Money Vat);

    bool Result() const { return FResult; }
    quint32 ItemId() const { return FItemId; }
    QString ItemCode() const { return FItemCode; }
    TLabelBarcode BarcodeType() const { return FBarcodeType; }
    quint8 UnitId() const { return FUnitId; }
    int ExpireDate() const { return FExpireDate; }
    int BalancePrice() const { return FBalancePrice; }
    QString BatchNo() const { return FBatchNo; }
    QString MedicSN() const { return FMedicSN; }
    QString Barcode() const { return FBarcode; }
    TItemNature Nature() const { return FNature; }
    TItemType ItemType() const { return FItemType; }
    bool IsService() const { return FNature == inService; }
    bool IsMemo() const { return FNature == inNote; }
    bool IsSerial() const { return FIsSerial; }
    bool UseMidcQR() const { return FUseMidcQR; }
    bool Deleted() const { return FDeleted; }
    quint32 SrcDetId() const { return FSrcDetId; }
    void SetSrcDetId(quint32 V) { FSrcDetId = V; }
    int StoreId() const { return FStoreId; }
    TItemScale ScaleType() const { return FItemScale; }
    Money Vat() const { return FVat; }
    TBaseDoc *Owner() const { return FOwner; }
    // The decoded piece; the decoder keeps it until a line takes it.
    TStoreDetItemSerial *SerialNo() const { return FSerialNo.get(); }
    std::unique_ptr<TStoreDetItemSerial> TakeSerialNo();

    TDocEffect DocStoreEffect();
    int DocStoreId();
    bool DocUsesSerials();

protected:
    // One attempt: the first column of the first row as an id, 0 when none.
    quint32 TryId(const QString &Sql, std::unique_ptr<TAbstractRecordSet> *Row = nullptr);
    bool TryGS1(const QString &Text);
    // A scale barcode (when the text and the document allow one), a unit barcode or an item
    // code, with the item's rows: a unit barcode in one statement, the others in two.
    bool TryCodes(const QString &Text);

    bool TryUnitBarcode(const QString &Text);
    bool TryItemCode(const QString &Text);
    bool TrySerial(const QString &Text);

private:
    quint32 FItemId = 0;
    QString FItemCode;
    TLabelBarcode FBarcodeType = btNone;
    quint8 FUnitId = 0;
    int FExpireDate = 0;
    int FBalancePrice = 0;
    QString FBatchNo;
    QString FBarcode;
    QString FMedicSN;
    TItemNature FNature = inReadyProduct;
    TItemType FItemType = itNormal;
    TItemScale FItemScale = isNone;
    bool FUseMidcQR = false;
    std::unique_ptr<TStoreDetItemSerial> FSerialNo;
    bool FIsSerial = false;
    bool FResult = false;
    bool FDeleted = false;
    quint32 FSrcDetId = 0;
    int FStoreId = 0;
    Money FVat;
    TBaseDoc *FOwner = nullptr;
    std::unique_ptr<TAbstractRecordSet> FItemRows;
    int FItemRowsStore = 0;
    bool FItemRowsAllUnits = true;

    // What the attempts found before the item's data is read.
    quint8 FFoundUnit = 0;
    quint32 FSerialIdFound = 0, FSerialIn = 0, FSerialOut = 0, FSerialRet = 0;
    int FSerialEffect = 0;
    QString FSerialTextFound;
};
