/*
 * Sets up medicine items and the data they rely on. One routine seeds the medicine nature and the
 * starting data, another turns the rows of rsd_drug_list into store items, and a third corrects
 * batch and serial numbers on document lines. Apart from DoNew, they work straight on the database
 * passed in and do nothing without one. The two that return a count give the records written, not
 * the rows read.
 */
#include "variants/pharma/StoreItemDrug.h"

#include <QCoreApplication>
#include <QVariant>
#include <memory>

#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/SqlTemplates.h"
#include "foundation/VarRec.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/ItemUnits.h"
#include "stores/PharmacyQrExtractor.h"
#include "stores/StoreConsts.h"

namespace {
// Value × 8 / 10 on the scaled amount, halves to even.
Money eightyPercent(Money Value)
{
    // Multiplying before dividing keeps the last digit: raw 12 gives 96, then 9 remainder 6,
    // rounded to 10. The remainder takes the sign of the amount, so -12 gives -10.
    const qint64 n = Value.raw() * 8;
    qint64 q = n / 10;
    const qint64 r = n % 10;
    if (r > 5 || r < -5 || ((r == 5 || r == -5) && (q % 2 != 0)))
        q += r > 0 ? 1 : -1;
    return Money::fromRaw(q);
}
} // namespace

void TStoreItemDrug::DoNew()
{
    // The base sets its defaults first; the three medicine settings must follow to replace them.
    TStoreItem::DoNew();
    SetItemType(itExpireDate);
    SetItemNature(inMedicine);
    SetStoreMethod(iwExpire);
}

void TStoreItemDrug::AddDrugType(TDbObject *Db, const TScriptSource &Scripts)
{
    if (!Db)
        return;
    bool ok = false;
    const int natures = Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM admn_names WHERE (MainType=5) AND (ID=13);"))
                            .toString()
                            .toInt(&ok);
    if (!ok || natures == 0)
        Db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_names VALUES(5, 13, 'دواء', 'Medicine')"));
    const QVariant cats = Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM stor_cats"));
    // An unreadable count is no reason to seed over a database that may hold the data.
    if (!cats.isValid())
        return;
    // Eight or more categories mean the starting data is already there; a count that is not a
    // number also stops the seeding.
    if (cats.toString().toInt(&ok) >= 8 || !ok)
        return;
    const QString script = Scripts ? Scripts(QStringLiteral("PharmaData")) : QString();
    if (!script.trimmed().isEmpty())
        Db->ExecuteScript(script);
}

int TStoreItemDrug::AddRsdDrugs(TDbObject *Db)
{
    if (!Db)
        return 0;
    std::unique_ptr<TAbstractRecordSet> rs =
        Db->CreateRecordSet(QStringLiteral("SELECT DrugName, Price, GenericName, GTIN FROM rsd_drug_list"));
    if (!rs)
        return 0;
    // One item object serves all rows, with New() starting it afresh for each.
    auto item = TCustomStoreItem::Make<TStoreItemDrug>(Db->GetDbEngine());
    int made = 0;
    const int rows = rs->RowCount();
    for (int row = 0; row < rows; ++row) {
        if (!rs->MoveTo(row))
            break;
        // Row 0 gets code 10000000 and row 25 gets 10000025.
        const QString code = QString::number(10000000 + row);
        const QString gtin = TBiRecord::CellText(rs.get(), 3).trimmed();
        // The codes follow the row, so a list imported before meets its own items: a code
        // or barcode another item has already makes the row's item a duplicate, which the
        // item's save does not refuse on its own.
        if (Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM stor_items WHERE ItemCode='%1'").arg(code)).toInt() != 0)
            continue;
        // The barcode is text from the imported list and is escaped before it enters the query;
        // the item code above is digits only.
        if (!gtin.isEmpty()
            && Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM stor_items_barcode WHERE Barcode='%1'")
                                .arg(EscapeSqlText(gtin)))
                       .toInt()
                   != 0)
            continue;
        item->New();
        item->SetCode(code);
        const QString name = TBiRecord::CellText(rs.get(), 0);
        item->SetNameA(name);
        item->SetNameL(name);
        item->SetItemCat(3);
        item->SetVat(Money());
        TStoreItemUnit *unit = item->Units()->Count() > 0 ? item->Units()->Items(0) : nullptr;
        if (!unit)
            continue;
        unit->SetUnitId(3);
        bool ok = false;
        const Money price = Money::fromString(TBiRecord::CellText(rs.get(), 1).trimmed(), &ok);
        unit->SetPrices(0, ok ? price : Money());
        // A price of 50 gives 40 here; an unreadable price leaves both amounts at zero while the
        // item is still saved.
        unit->SetPPrice(ok ? eightyPercent(price) : Money());
        if (!gtin.isEmpty())
            unit->AddBarcode(gtin);
        item->SetItemModel(TBiRecord::CellText(rs.get(), 2));
        if (item->Save())
            ++made;
    }
    return made;
}

// Rebuilds the pack code from the barcode, expiry, batch and serial number, then parses it again
// to find where batch and serial really divide. Lines qualify when the serial is filled but no
// longer than the batch, or when the batch contains "21", the prefix that introduces the serial.
int TStoreItemDrug::FixDocDrugQR(TDbObject *Db)
{
    if (!Db)
        return 0;
    // Every barcode of the line's unit gives one candidate code, in the order the barcodes
    // were added; the lines come one after the other.
    std::unique_ptr<TAbstractRecordSet> rs = Db->CreateRecordSet(QStringLiteral(
        "SELECT dd.DetId, CONCAT('01', ib.BarCode, '17', DATE_FORMAT(FROM_DAYS(dd.Expire + 693959),'%y%m%d'), "
        "'10', dd.BatchNo, '21', dd.SrNo) AS Qr, dd.BatchNo, dd.SrNo FROM doc_det AS dd INNER JOIN "
        "stor_items_barcode AS ib ON dd.ItemId = ib.ItemId AND dd.UnitId = ib.UnitId WHERE ((dd.SrNo <> '') AND "
        "LENGTH(dd.SrNo) <= LENGTH(dd.BatchNo)) OR POSITION('21' IN dd.BatchNo) ORDER BY dd.DetId, ib.Idx"));
    if (!rs)
        return 0;
    TPharmacyQrExtractor parser;
    int written = 0;
    qint64 doneDetId = 0;
    const qint64 rows = rs->RowCount();
    for (qint64 row = 0; row < rows; ++row) {
        if (!rs->MoveTo(row))
            break;
        const qint64 detId = TBiRecord::CellText(rs.get(), 0).toLongLong();
        // Relies on the ordering by DetId: once one barcode has parsed, the line's remaining
        // candidates are passed over.
        if (detId == doneDetId)
            continue;
        // A failed parse leaves doneDetId alone, so the line's next barcode still gets its turn.
        if (!parser.SetQR(TBiRecord::CellText(rs.get(), 1)))
            continue;
        doneDetId = detId;
        // A line whose numbers already match counts as settled and is not written.
        if (parser.SerialNo() == TBiRecord::CellText(rs.get(), 3) && parser.LotNo() == TBiRecord::CellText(rs.get(), 2))
            continue;
        const QString sql = MakeUpdateSql(QStringLiteral("doc_det"), QStringLiteral("SrNo,BatchNo"),
                                          QStringLiteral("1,1"), QStringLiteral("DetId=%1").arg(detId),
                                          {TVarRec(parser.SerialNo()), TVarRec(parser.LotNo())});
        if (Db->ExecuteSimpleQuery(sql) >= 0)
            ++written;
        // Lets pending events run between updates, so handlers may execute while the record set is
        // still open.
        QCoreApplication::processEvents();
    }
    return written;
}
