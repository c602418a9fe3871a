#include "stores/ItemBarcodeDecoder.h"

#include <climits>

#include "documents/BaseDoc.h"
#include "documents/BaseDocType.h"
#include "documents/CustomDocType.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/PharmacyQrExtractor.h"
#include "stores/StoreDetSerials.h"

namespace {

quint32 ToId(const QVariant &V)
{
    bool ok = false;
    const qulonglong n = V.toString().toULongLong(&ok);
    return ok ? quint32(n) : 0;
}

// A small number cell of the current row (a code or a flag): 0 for NULL or other text.
int CellInt(TAbstractRecordSet *Rs, int Col)
{
    qint64 v = 0;
    if (Rs->RawInt(Col, v) && v >= INT_MIN && v <= INT_MAX)
        return int(v);
    return Rs->GetFieldValue(Col).toInt();
}

// An id cell of the current row: 0 for NULL or what is no id.
quint32 CellId(TAbstractRecordSet *Rs, int Col)
{
    qint64 v = 0;
    if (Rs->RawInt(Col, v) && v >= 0)
        return quint32(v);
    return ToId(Rs->GetFieldValue(Col));
}

int SettingInt(const QString &Name, int Default)
{
    bool ok = false;
    const int v = StoreSetting(Name).trimmed().toInt(&ok);
    return ok && v > 0 ? v : Default;
}

bool AllDigits(const QString &S)
{
    if (S.isEmpty())
        return false;
    for (QChar c : S)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

TItemBarcodeDecoder::TItemBarcodeDecoder(TBaseDoc *Doc, TAbstractDbEngine *Engine)
    : TDbObject(Engine ? Engine : (Doc ? Doc->GetDbEngine() : StoresDbEngine())), FOwner(Doc)
{
}

TItemBarcodeDecoder::~TItemBarcodeDecoder() = default;

TDocEffect TItemBarcodeDecoder::DocStoreEffect()
{
    if (OnGetStoreEffect)
        return OnGetStoreEffect();
    return FOwner && FOwner->TypeData() ? FOwner->TypeData()->StoreEffect() : deNone;
}

int TItemBarcodeDecoder::DocStoreId()
{
    if (OnGetStoreId)
        return OnGetStoreId();
    return FOwner && FOwner->Module() ? FOwner->GetDocStoreId() : 0;
}

bool TItemBarcodeDecoder::DocUsesSerials()
{
    if (OnCanUseSerialNo)
        return OnCanUseSerialNo();
    const auto *type = FOwner ? dynamic_cast<TCustomDocType *>(FOwner->TypeData()) : nullptr;
    return type && type->GetUseOptions().SerialNo();
}

void TItemBarcodeDecoder::Clear()
{
    DropItemRows();
    FItemId = 0;
    FItemCode.clear();
    FBarcodeType = btNone;
    FUnitId = 0;
    FExpireDate = 0;
    FBalancePrice = 0;
    FBatchNo.clear();
    FBarcode.clear();
    FMedicSN.clear();
    FNature = inReadyProduct;
    FItemType = itNormal;
    FItemScale = isNone;
    FResult = false;
    FDeleted = false;
    FUseMidcQR = false;
    FIsSerial = false;
    FSrcDetId = 0;
    FStoreId = 0;
    FVat = Money();
    FFoundUnit = 0;
    FSerialIdFound = FSerialIn = FSerialOut = FSerialRet = 0;
    FSerialEffect = 0;
    FSerialTextFound.clear();
    if (DocUsesSerials())
        FSerialNo = std::make_unique<TStoreDetItemSerial>();
    else
        FSerialNo.reset();
}

std::unique_ptr<TStoreDetItemSerial> TItemBarcodeDecoder::TakeSerialNo()
{
    return std::move(FSerialNo);
}

quint32 TItemBarcodeDecoder::TryId(const QString &Sql, std::unique_ptr<TAbstractRecordSet> *Row)
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(Sql);
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return 0;
    const quint32 id = ToId(rs->GetFieldValue(0));
    if (Row)
        *Row = std::move(rs);
    return id;
}

bool TItemBarcodeDecoder::TryUnitBarcode(const QString &Text)
{
    std::unique_ptr<TAbstractRecordSet> row;
    const quint32 id =
        TryId(QStringLiteral("SELECT ItemId, UnitId FROM stor_items_barcode WHERE (BarCode='%1')").arg(EscapeSqlText(Text)),
              &row);
    if (id == 0)
        return false;
    FItemId = id;
    FFoundUnit = quint8(row->GetFieldValue(1).toUInt());
    return true;
}

bool TItemBarcodeDecoder::TryItemCode(const QString &Text)
{
    const quint32 id =
        TryId(QStringLiteral("SELECT ItemId FROM stor_items WHERE (ItemCode='%1')").arg(EscapeSqlText(Text)));
    if (id == 0)
        return false;
    FItemId = id;
    return true;
}

bool TItemBarcodeDecoder::TrySerial(const QString &Text)
{
    if (!DocUsesSerials())
        return false;
    const QString script = StoreScriptSql(QStringLiteral("StoreFindDetSerials"));
    if (script.isEmpty())
        return false;
    const QString sql = SFormat(script, QStringLiteral("$SerialText,$StoreId"), {EscapeSqlText(Text), FStoreId});
    std::unique_ptr<TAbstractRecordSet> row;
    const quint32 id = TryId(sql, &row);
    if (id == 0 || row->FieldsCount() < 7)
        return false;
    FItemId = id;
    FIsSerial = true;
    FSerialIdFound = ToId(row->GetFieldValue(2));
    FSerialIn = ToId(row->GetFieldValue(3));
    FSerialOut = ToId(row->GetFieldValue(4));
    FSerialRet = ToId(row->GetFieldValue(5));
    FSerialEffect = row->GetFieldValue(6).toInt();
    FSerialTextFound = Text;
    FBarcodeType = btSerial;
    return true;
}

bool TItemBarcodeDecoder::TryGS1(const QString &Text)
{
    TPharmacyQrExtractor qr;
    const bool parsed = qr.SetQR(Text);
    if (parsed && !qr.GTIN().isEmpty()) {
        const QString gtin = qr.GTIN();
        if (TryUnitBarcode(gtin) || (gtin.size() <= 20 && TryItemCode(gtin))) {
            FExpireDate = int(qr.Expiry());
            FBatchNo = qr.LotNo();
            FMedicSN = qr.SerialNo();
            FUseMidcQR = true;
            FBarcodeType = btQR;
            return true;
        }
        return false;
    }
    if (qr.GTIN().isEmpty() && !qr.SerialNo().isEmpty())
        return TrySerial(qr.SerialNo());
    return false;
}

namespace {

// The columns of the item rows (TItemBarcodeDecoder::TItemRowCol) up to the match's own.
// The tables are joined in the order written (the match, the item, then what hangs on the
// item by its keys), so that the server need not weigh join orders at every scan; there is
// no ORDER BY (the readers pick the unit they need), and nothing but the item, its units and
// its stock is joined: every further table costs a scan more than its columns.
const char *const ItemRowsColumns =
    "SELECT STRAIGHT_JOIN siu.Idx, siu.UnitId, siu.UnitNo, siu.UnitFactor, siu.UnitFlag, siu.Price1, siu.Price2, "
    "siu.Price3, siu.Price4, siu.Price5, siu.PPrice, siu.Cost, IFNULL(ssi.Stock - ssi.Blocked, 0) / siu.UnitFactor, "
    "si.ItemId, si.ItemCode, si.Nature, si.ItemType, si.ScaleType, si.BarcodeType, si.Vat, si.DontUse, si.ItemNameA, "
    "si.ItemNameL, si.StoreMethod, HEX(si.ItemGroups), si.UnitsCount, si.UnitIdPurchase, si.UnitIdSale, ";

// The units (all of them, or the unit of barcode "b") and their stock in store Store,
// joined to the item "si".
QString itemRowsJoins(int Store, bool BarcodeUnit = false)
{
    QString joins = BarcodeUnit ? QStringLiteral(" LEFT JOIN stor_it_units AS siu ON siu.Idx = b.UnitIdx")
                                : QStringLiteral(" LEFT JOIN stor_it_units AS siu ON siu.ItemId = si.ItemId");
    joins += QLatin1String(" LEFT JOIN stor_store_items AS ssi ON (ssi.ItemId = si.ItemId) AND (ssi.StoreId = ");
    joins += QString::number(Store);
    joins += QLatin1Char(')');
    return joins;
}

} // namespace

QString TItemBarcodeDecoder::ItemRowsSql(quint32 ItemId, int StoreId)
{
    return QLatin1String(ItemRowsColumns) + QStringLiteral("0, 0 FROM stor_items AS si") + itemRowsJoins(StoreId)
           + QStringLiteral(" WHERE si.ItemId=%1").arg(ItemId);
}

TAbstractRecordSet *TItemBarcodeDecoder::ItemRows(quint32 ItemId, int StoreId) const
{
    if (!FItemRows || ItemId == 0 || ItemId != FItemId || StoreId != FItemRowsStore)
        return nullptr;
    return FItemRows.get();
}

void TItemBarcodeDecoder::DropItemRows()
{
    FItemRows.reset();
    FItemRowsStore = 0;
    FItemRowsAllUnits = true;
}

bool TItemBarcodeDecoder::TryCodes(const QString &Text)
{
    const int store = FStoreId;
    // A scale barcode: the first digits name a scale item, the next ones its value. A value
    // part that is not a whole number is no scale barcode.
    QString scaleCode, scaleValue;
    if (Text.size() == 13 && DocStoreEffect() == deDecrease) {
        const int codeLen = SettingInt(QStringLiteral("BlncCodeLen"), 7);
        const int valueLen = SettingInt(QStringLiteral("BlncPriceLen"), 5);
        if (codeLen < Text.size() && AllDigits(Text.mid(codeLen, valueLen))) {
            scaleCode = EscapeSqlText(Text.left(codeLen));
            scaleValue = Text.mid(codeLen, valueLen);
        }
    }
    const bool scale = !scaleCode.isEmpty();
    const QString text = EscapeSqlText(Text);

    // A unit barcode with its unit, and the scale item that would come before it.
    QString sql;
    sql.reserve(1000);
    sql += QLatin1String(ItemRowsColumns);
    sql += scale ? QLatin1String("IFNULL(sc.ItemId, 0)") : QLatin1String("0");
    sql += QLatin1String(", b.UnitId FROM stor_items_barcode AS b INNER JOIN stor_items AS si ON si.ItemId = b.ItemId");
    sql += itemRowsJoins(store, true);
    if (scale) {
        sql += QLatin1String(" LEFT JOIN stor_items AS sc ON (sc.ItemCode='");
        sql += scaleCode;
        sql += QLatin1String("') AND (sc.ItemType=2)");
    }
    sql += QLatin1String(" WHERE b.Barcode='");
    sql += text;
    sql += QLatin1Char('\'');
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(sql);
    if (!rs)
        return false;
    quint32 item = 0;
    bool isScale = false;
    bool allUnits = false;
    quint8 unit = 0;
    if (rs->RowCount() > 0 && rs->MoveTo(0)) {
        const quint32 scaleItem = CellId(rs.get(), ircMatch);
        isScale = scaleItem != 0;
        item = isScale ? scaleItem : CellId(rs.get(), ircItemId);
        unit = isScale ? 0 : quint8(CellId(rs.get(), ircMatchUnit));
        if (isScale)
            rs.reset();
    } else if (scale || Text.size() <= 20) {
        allUnits = true;
        // The scale item, else an item code (longer texts are no item codes).
        QStringList conds;
        if (scale)
            conds << QStringLiteral("((si.ItemCode='%1') AND (si.ItemType=2))").arg(scaleCode);
        if (Text.size() <= 20)
            conds << QStringLiteral("(si.ItemCode='%1')").arg(text);
        rs = CreateRecordSet(QLatin1String(ItemRowsColumns)
                             + (scale ? QStringLiteral("(si.ItemCode='%1') AND (si.ItemType=2)").arg(scaleCode)
                                      : QStringLiteral("0"))
                             + QStringLiteral(", 0 FROM stor_items AS si") + itemRowsJoins(store) + QStringLiteral(" WHERE ")
                             + conds.join(QStringLiteral(" OR ")));
        if (!rs || rs->RowCount() == 0)
            return false;
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
            if (item == 0 || rs->GetFieldValue(ircMatch).toInt() != 0) {
                item = ToId(rs->GetFieldValue(ircItemId));
                isScale = rs->GetFieldValue(ircMatch).toInt() != 0;
                if (isScale)
                    break;
            }
        }
    } else {
        return false;
    }
    // Rows of another item too (a barcode or code that several items share): the chosen
    // item's rows alone.
    for (qint64 r = 0; rs && r < rs->RowCount(); ++r)
        if (!rs->MoveTo(r) || CellId(rs.get(), ircItemId) != item)
            rs.reset();
    if (!rs) {
        allUnits = true;
        rs = CreateRecordSet(ItemRowsSql(item, store));
        if (!rs || rs->RowCount() == 0)
            return false;
    }
    if (!rs->MoveTo(0) || !LoadFromRecordSet(rs.get(), ircItemId))
        return false;
    if (isScale)
        FBalancePrice = scaleValue.toInt();
    else
        FFoundUnit = unit;
    FItemRows = std::move(rs);
    FItemRowsStore = store;
    FItemRowsAllUnits = allUnits;
    return true;
}

void TItemBarcodeDecoder::ItemDecodeBarcode(const QString &Text)
{
    Clear();
    FItemCode = Text.left(50);
    FBarcode = Text;
    FStoreId = DocStoreId();
    FIsSerial = false;
    bool found = false;
    if (Text.size() > 15)
        found = TryGS1(Text);
    if (!found)
        found = TryCodes(Text);
    if (!found)
        found = TrySerial(Text);
    // The codes read the item with their match; the other attempts read it now.
    if (!found || (!FItemRows && !LoadBarcodeData(FItemId))) {
        FResult = false;
        return;
    }
    if (FIsSerial) {
        FSerialNo = std::make_unique<TStoreDetItemSerial>();
        // A piece in stock may go out and a piece that went out may come back; any other
        // scan leaves the piece empty.
        if (int(DocStoreEffect()) != FSerialEffect) {
            FSerialNo->SetData(FSerialIdFound, FSerialIn, FSerialOut, FSerialRet, FSerialTextFound);
            FBarcode = FItemCode;
            FBarcodeType = btSerial;
        }
    }
    if (FFoundUnit != 0)
        FUnitId = FFoundUnit;
    FResult = true;
}

bool TItemBarcodeDecoder::LoadBarcodeData(quint32 ItemId)
{
    DropItemRows();
    const int store = DocStoreId();
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(ItemRowsSql(ItemId, store));
    FResult = rs && rs->RowCount() > 0 && rs->MoveTo(0) && LoadFromRecordSet(rs.get(), ircItemId);
    if (FResult) {
        FItemId = ItemId;
        FItemRows = std::move(rs);
        FItemRowsStore = store;
    }
    return FResult;
}

bool TItemBarcodeDecoder::LoadFromRecordSet(TAbstractRecordSet *Rs, int First)
{
    if (!Rs)
        return false;
    FUnitId = 0;
    FItemId = CellId(Rs, First);
    FItemCode = Rs->GetFieldValue(First + 1).toString();
    FNature = TItemNature(CellInt(Rs, First + 2));
    FItemType = TItemType(CellInt(Rs, First + 3));
    FItemScale = TItemScale(CellInt(Rs, First + 4));
    FBarcodeType = TLabelBarcode(CellInt(Rs, First + 5));
    qint64 vat = 0;
    if (Rs->RawAmount(First + 6, vat)) {
        FVat = Money::fromRaw(vat);
    } else {
        bool ok = false;
        FVat = Money::fromString(Rs->GetFieldValue(First + 6).toString(), &ok);
        if (!ok)
            FVat = Money();
    }
    FDeleted = CellInt(Rs, First + 7) != 0;
    return FItemId != 0;
}

Money TItemBarcodeDecoder::ScaleQty(int BalancePrice, TItemScale Scale, Money UnitPrice, bool PriceHasVat, Money Vat)
{
    if (BalancePrice < 1)
        return Money();
    if (Scale != isBalanceMoney)
        return Money::fromRaw(qint64(BalancePrice) * Money::Scale / 1000);
    // The amount (hundredths) over the price, on the four-decimal grid ...
    qint64 q = divRoundHalfEven128(__int128(BalancePrice) * Money::Scale * Money::Scale, UnitPrice.raw());
    if (PriceHasVat)
        q = divRoundHalfEven128(__int128(q) * 100 * Money::Scale, __int128(100) * Money::Scale + Vat.raw());
    // ... the hundredths turned into units, to three decimals.
    const qint64 thousandths = divRoundHalfEven128(__int128(q) * 10, Money::Scale);
    return Money::fromRaw(thousandths * (Money::Scale / 1000));
}
