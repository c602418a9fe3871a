#include "stores/ItemBarcodeDecoder.h"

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

// a / b rounded half to even; 0 when b is 0.
qint64 DivRound(__int128 a, __int128 b)
{
    if (b == 0)
        return 0;
    if (b < 0) {
        a = -a;
        b = -b;
    }
    __int128 q = a / b;
    const __int128 r = a % b;
    const __int128 twice = 2 * (r < 0 ? -r : r);
    if (twice > b || (twice == b && q % 2 != 0))
        q += a < 0 ? -1 : 1;
    return qint64(q);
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

bool TItemBarcodeDecoder::TryScale(const QString &Text)
{
    const int codeLen = SettingInt(QStringLiteral("BlncCodeLen"), 7);
    const int valueLen = SettingInt(QStringLiteral("BlncPriceLen"), 5);
    // A value part that is not a whole number is no scale barcode: the text goes on to
    // the other attempts.
    const QString value = Text.mid(codeLen, valueLen);
    if (codeLen >= Text.size() || !AllDigits(value))
        return false;
    std::unique_ptr<TAbstractRecordSet> row;
    const quint32 id = TryId(QStringLiteral("SELECT ItemId, ScaleType FROM stor_items WHERE (ItemType=2) AND (ItemCode='%1')")
                                 .arg(EscapeSqlText(Text.left(codeLen))),
                             &row);
    if (id == 0)
        return false;
    FItemId = id;
    FBalancePrice = value.toInt();
    FBarcodeType = btScale;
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
    if (!found && Text.size() == 13 && DocStoreEffect() == deDecrease)
        found = TryScale(Text);
    if (!found)
        found = TryUnitBarcode(Text);
    if (!found && Text.size() <= 20)
        found = TryItemCode(Text);
    if (!found)
        found = TrySerial(Text);
    if (!found || !LoadBarcodeData(FItemId)) {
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
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        QStringLiteral(
            "SELECT ItemId, ItemCode, Nature, ItemType, ScaleType, BarcodeType, Vat, DontUse FROM stor_items WHERE (ItemId=%1)")
            .arg(ItemId));
    FResult = rs && rs->RowCount() > 0 && rs->MoveTo(0) && LoadFromRecordSet(rs.get());
    if (FResult)
        FItemId = ItemId;
    return FResult;
}

bool TItemBarcodeDecoder::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    if (!Rs)
        return false;
    FUnitId = 0;
    FItemId = ToId(Rs->GetFieldValue(0));
    FItemCode = Rs->GetFieldValue(1).toString();
    FNature = TItemNature(Rs->GetFieldValue(2).toInt());
    FItemType = TItemType(Rs->GetFieldValue(3).toInt());
    FItemScale = TItemScale(Rs->GetFieldValue(4).toInt());
    FBarcodeType = TLabelBarcode(Rs->GetFieldValue(5).toInt());
    bool ok = false;
    FVat = Money::fromString(Rs->GetFieldValue(6).toString(), &ok);
    if (!ok)
        FVat = Money();
    FDeleted = Rs->GetFieldValue(7).toInt() != 0;
    return FItemId != 0;
}

Money TItemBarcodeDecoder::ScaleQty(int BalancePrice, TItemScale Scale, Money UnitPrice, bool PriceHasVat, Money Vat)
{
    if (BalancePrice < 1)
        return Money();
    if (Scale != isBalanceMoney)
        return Money::fromRaw(qint64(BalancePrice) * Money::Scale / 1000);
    // The amount (hundredths) over the price, on the four-decimal grid ...
    qint64 q = DivRound(__int128(BalancePrice) * Money::Scale * Money::Scale, UnitPrice.raw());
    if (PriceHasVat)
        q = DivRound(__int128(q) * 100 * Money::Scale, __int128(100) * Money::Scale + Vat.raw());
    // ... the hundredths turned into units, to three decimals.
    const qint64 thousandths = DivRound(__int128(q) * 10, Money::Scale);
    return Money::fromRaw(thousandths * (Money::Scale / 1000));
}
