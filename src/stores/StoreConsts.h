#pragma once

#include <QString>
#include <functional>

#include "documents/DocConsts.h"
#include "foundation/Money.h"

class QObject;
class TAbstractDbEngine;

// Window services other parts install; empty until then (callers test before use).
extern std::function<void(quint32 ItemId)> DoShowItemData;
extern std::function<void(quint32 ItemId, const QString &Code, const QString &Name)> DoShowItemStocks;
extern std::function<void(quint32 ItemId, const QString &Code, const QString &Name, int StoreId, int A, int B)>
    DoShowItemTrans;
extern std::function<void(QObject *Owner, Money CostVat, Money Cost)> DoShowItemCost;
extern std::function<int(const QString &Caption, int ExcludeStoreId)> SelectStore;
extern std::function<void()> FItemsExpireNotify;
extern std::function<void()> FItemsReorderNotify;

enum TItemNature {
    inDummy = 0, inReadyProduct = 1, inSimiProduct = 2, inRawMaterial = 3, inGroupBatch = 4, inService = 5,
    inNote = 6, inProduct = 7, inGroupItem = 8, in2D_Perimeter = 9, in2D_Aread = 10, in3D = 11, inCeramic = 12,
    inMedicine = 13, inRebar = 14, inJewellery = 15, inCustom1 = 16, inCustom2 = 17, inCustom3 = 18,
    inCustom4 = 19, inCustom5 = 20
};
enum TItemType { itFake = 0, itNormal = 1, itBalance = 2, itSerialNo = 3, itExpireDate = 4, itBatchNo = 5 };
enum TItemScale { isNone = 0, isBalanceMoney = 1, isBalanceQty = 2 };
enum TWarehousing { iwNone = 0, iwAvg = 1, iwFifo = 2, iwLifo = 3, iwExpire = 4, iwBatchNo = 5 };
enum TLabelBarcode { btNone = 0, btSimple = 1, btUnits = 2, btDate = 3, btBatch = 4, btSerial = 5, btScale = 6, btQR = 7 };

// Items that hold no stock.
inline bool IsNatureNoneReal(int Nature) { return Nature == inService || Nature == inNote; }
// Items made of components.
inline bool IsNatureCompound(int Nature)
{
    return Nature == inGroupBatch || Nature == inProduct || Nature == inGroupItem;
}

// Use flags of an item's units, kept as the sum of their bit values.
enum TUnitUseFlag { ufSale = 1, ufPurch = 2, ufReport = 3 };
using TUnitUseFlags = quint8;
inline constexpr TUnitUseFlag AllUnitFlag[3] = {ufSale, ufPurch, ufReport};
inline constexpr quint8 AllUnitFlagValue[3] = {1, 2, 4};
inline constexpr TUnitUseFlags FullUnitFlag = 7;
constexpr quint8 UnitFlagBit(TUnitUseFlag F) { return AllUnitFlagValue[int(F) - 1]; }

// Validation and refusal codes of an item (shown with the message keys of ItemErrorKey).
enum TItemError {
    ieNoCode = 100, ieNoNameA = 101, ieNoPurchPrice = 102, ieNoSalePrice = 103, ieDupUnit = 104,
    ieUnitFactor = 105, ieDupBarcode = 106, ieItemUsed = 107, ieUsedUnit = 108,
    // The save raised; the item's ErrorMsg() says why.
    ieNotSaved = 109,
    // A text longer than its column; ErrValues hold the field's name and its limit.
    ieTextTooLong = 110,
    // The item code another item has; ErrValues hold the code and that item's name.
    ieDupCode = 111,
    // A jewellery piece's karat that does not exist; ErrValues hold the karat typed.
    ieBadKarat = 112,
    // A piece with gold weight whose karat is none of gold's karats (0 or missing among
    // them); ErrValues hold the karat typed.
    ieKaratOfGold = 113
};
QString ItemErrorKey(int Code);

// A setting of the company ("1" means on).
QString StoreSetting(const QString &Name);
bool StoreIsSet(const QString &Name);
// The engine the item objects work on: the work engine (the database being written),
// else the document helper's.
TAbstractDbEngine *StoresDbEngine();
// The text of a named script of the SQL library, as stored (no language replacement):
// FStoreSqlReader when installed (tests read the built library with it), else the
// application's library through the document helper; empty when missing.
QString StoreNamedSql(const QString &Name);
extern std::function<QString(const QString &Name)> FStoreSqlReader;
// The same script without its comments, ready to be filled and sent.
QString StoreScriptSql(const QString &Name);
// The document helper's default VAT percent (0 before the helper exists).
Money ItemDefaultVat();

// A real value as an amount of four decimals, half to even.
Money ToMoney4(double V);
