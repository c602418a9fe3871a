#pragma once

// The stores database with the document tables and the serial tables and procedures, the
// named scripts read from the built SQL library, and small makers of document rows and
// item lines (inserted by hand, as a store document would have written them).

#include <memory>

#include "StoresTestDb.h"
#include "foundation/ScopedHook.h"
#include "foundation/resources/ResEngine.h"
#include "stores/StoreConsts.h"
#include "stores/StoreDetSerials.h"
#include "support/TestEnv.h"

namespace storetest {

class SerialsDbTest : public StoresDbTest
{
protected:
    QStringList SchemaFiles() const override
    {
        // The store documents' tables too: the decoder reads what a line shows of an item (its
        // stock with the held-back part) with the item.
        return StoresDbTest::SchemaFiles() << QStringLiteral("sql/schema/03_appcore_masterdata.sql")
                                           << QStringLiteral("sql/schema/05_documents.sql")
                                           << QStringLiteral("sql/schema/06_stores_docs.sql")
                                           << QStringLiteral("sql/schema/06_stores_docs_costing.sql")
                                           << QStringLiteral("sql/schema/06_stores_serials.sql");
    }
    void SetUp() override
    {
        StoresDbTest::SetUp();
        if (HasFatalFailure())
            return;
        Lib = std::make_unique<TResEngine>(testenv::sqlLibraryFile());
        ASSERT_TRUE(Lib->IsLoaded());
        Reader.Install(FStoreSqlReader, [this](const QString &Name) { return Lib->GetRawSql(Name); });
    }

    // A document header row; its id.
    qint64 NewDoc(int Effect, int StoreId = 1)
    {
        Exec(QStringLiteral("INSERT INTO docs (DocTypeId, StoreId, DocEffect, DocIntegrationResult, DocCustomData) "
                            "VALUES (%1, %2, %3, '', '')")
                 .arg(Effect > 0 ? 201 : 204)
                 .arg(StoreId)
                 .arg(Effect));
        return Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
    }
    // An item line of a document with the document's effect; its DetId.
    quint32 NewLine(qint64 DocId, quint32 ItemId, int Effect, int StoreId = 1, int Qty = 1)
    {
        Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitQty, Effect) VALUES (%1, %2, %3, %4, %5)")
                 .arg(DocId)
                 .arg(StoreId)
                 .arg(ItemId)
                 .arg(Qty)
                 .arg(Effect));
        return Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toUInt();
    }
    // A plain item row; its id.
    quint32 NewItemRow(const QString &Code, int ItemType = 1, int ScaleType = 0, int DontUse = 0)
    {
        Exec(QStringLiteral("INSERT INTO stor_items (ItemCode, ItemNameA, ItemType, ScaleType, DontUse, Vat) "
                            "VALUES ('%1', 'صنف', %2, %3, %4, 15)")
                 .arg(Code)
                 .arg(ItemType)
                 .arg(ScaleType)
                 .arg(DontUse));
        const quint32 id = Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toUInt();
        Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag) VALUES (%1, 1, 1, 1, 7)")
                 .arg(id));
        return id;
    }
    // A barcode of a unit (made when missing) of the item.
    void NewBarcode(quint32 ItemId, int UnitId, const QString &Code)
    {
        if (Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_it_units WHERE ItemId=%1 AND UnitId=%2").arg(ItemId).arg(UnitId))
            == QLatin1String("0"))
            Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor) VALUES (%1, %2, 2, 12)")
                     .arg(ItemId)
                     .arg(UnitId));
        Exec(QStringLiteral("INSERT INTO stor_items_barcode (ItemId, UnitId, UnitIdx, Barcode) SELECT ItemId, UnitId, Idx, "
                            "'%3' FROM stor_it_units WHERE ItemId=%1 AND UnitId=%2")
                 .arg(ItemId)
                 .arg(UnitId)
                 .arg(Code));
    }

    std::unique_ptr<TResEngine> Lib;
    ScopedHook<std::function<QString(const QString &)>> Reader;
};

// A line of a store document as its serial numbers see it.
struct TestSerialLine : TSerialLine
{
    quint32 Det = 0, Item = 0;
    int Store = 1;
    qint64 Doc = 0;
    TDocEffect Effect = deIncrease, Stored = deIncrease;
    bool SavedBefore = false;
    int Qty = 0;

    quint32 SerialDetId() const override { return Det; }
    quint32 SerialItemId() const override { return Item; }
    int SerialStoreId() const override { return Store; }
    qint64 SerialDocId() const override { return Doc; }
    TDocEffect SerialDocEffect() const override { return Effect; }
    TDocEffect SerialStoredEffect() const override { return Stored; }
    bool SerialSavedBefore() const override { return SavedBefore; }
    void SerialCountChanged(int Count) override { Qty = Count; }
};

} // namespace storetest
