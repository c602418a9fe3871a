#include "trade/UniqueCodes.h"

#include <iterator>
#include <memory>

#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MsgBox.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"

namespace {

struct TCodeKey
{
    const char *Table;
    const char *Key;
    const char *Columns;
    // The plain index the key takes the place of (nullptr: it stays).
    const char *OldIndex;
    // The duplicates: the caption key's kind, the code, and the names that hold it.
    const char *DupSql;
};

// One statement each; GROUP BY compares as the key will (the column's collation).
const TCodeKey kKeys[] = {
    {"stor_items", "UX_stor_items_code", "ItemCode", "IX_stor_items_code",
     "SELECT 'Item', ItemCode, GROUP_CONCAT(ItemName$L ORDER BY ItemId SEPARATOR ' / ') FROM stor_items "
     "GROUP BY ItemCode HAVING COUNT(*) > 1 ORDER BY ItemCode LIMIT 100"},
    {"stor_items_barcode", "UX_stor_items_barcode", "Barcode", "IX_stor_items_barcode_code",
     "SELECT 'Barcode', b.Barcode, GROUP_CONCAT(i.ItemName$L ORDER BY b.Idx SEPARATOR ' / ') FROM stor_items_barcode AS b "
     "INNER JOIN stor_items AS i ON i.ItemId=b.ItemId GROUP BY b.Barcode HAVING COUNT(*) > 1 ORDER BY b.Barcode "
     "LIMIT 100"},
    {"sal_customers", "UX_sal_customers_code", "CustMainType, BranchId, CustCode", nullptr,
     "SELECT IF(CustMainType=2, 'Supplier', 'Customer'), CustCode, GROUP_CONCAT(CustName$L ORDER BY CustId "
     "SEPARATOR ' / ') FROM sal_customers GROUP BY CustMainType, BranchId, CustCode HAVING COUNT(*) > 1 "
     "ORDER BY CustMainType, BranchId, CustCode LIMIT 100"},
};

QString Text(const char *Key, const char *Latin, const char *Arabic)
{
    const QString t = AppBaseHelper ? AppBaseHelper->GlobalTexts_(QLatin1String(Key)) : QString();
    if (!t.isEmpty() && t != QLatin1String(Key))
        return t;
    return WorkLang == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

QString KindCaption(const QString &Kind)
{
    if (Kind == QLatin1String("Item"))
        return Text("UniqueKindItem", "Item code", "رمز الصنف");
    if (Kind == QLatin1String("Barcode"))
        return Text("UniqueKindBarcode", "Barcode", "الباركود");
    if (Kind == QLatin1String("Supplier"))
        return Text("UniqueKindSupplier", "Supplier code", "كود المورد");
    return Text("UniqueKindCustomer", "Customer code", "كود العميل");
}

// The tables' or the keys' names, quoted for an IN list.
QString QuotedKeyNames(const char *TCodeKey::*Name)
{
    QStringList names;
    for (const TCodeKey &k : kKeys)
        names << QLatin1Char('\'') + QLatin1String(k.*Name) + QLatin1Char('\'');
    return names.join(QStringLiteral(", "));
}

} // namespace

QStringList CodeKeysMissing(TDbObject *Db, bool *Failed)
{
    if (Failed)
        *Failed = false;
    const QString tables = QuotedKeyNames(&TCodeKey::Table), keys = QuotedKeyNames(&TCodeKey::Key);
    // One read: each table there (a row of 0) and each of them with its unique key (a row of 1).
    // Each half names this database as a constant: a schema taken from a joined row would have
    // the server open every table of every database it holds.
    std::unique_ptr<TAbstractRecordSet> rs = Db->CreateRecordSet(
        QStringLiteral("SELECT TABLE_NAME, 0 FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() AND "
                       "TABLE_NAME IN (%2) UNION ALL SELECT DISTINCT TABLE_NAME, 1 FROM information_schema.STATISTICS "
                       "WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME IN (%2) AND NON_UNIQUE=0 AND INDEX_NAME IN (%1)")
            .arg(keys, tables));
    QStringList missing;
    if (!rs || Db->ErrorNo() != 0) {
        if (Failed)
            *Failed = true;
        return missing;
    }
    QStringList keyed;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const QString table = rs->GetFieldValue(0).toString().toLower();
        if (rs->GetFieldValue(1).toInt() == 0)
            missing << table;
        else
            keyed << table;
    }
    for (const QString &table : std::as_const(keyed))
        missing.removeAll(table);
    return missing;
}

bool CodeKeysAllThere(TDbObject *Db)
{
    const QString tables = QuotedKeyNames(&TCodeKey::Table), keys = QuotedKeyNames(&TCodeKey::Key);
    // By the tables' names alone: the server opens just these three.
    const QVariant n = Db->GetValue(
        QStringLiteral("SELECT COUNT(DISTINCT TABLE_NAME) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() "
                       "AND TABLE_NAME IN (%1) AND NON_UNIQUE=0 AND INDEX_NAME IN (%2)")
            .arg(tables, keys));
    return Db->ErrorNo() == 0 && n.toInt() == int(std::size(kKeys));
}

QStringList UpgradeUniqueCodes(TDbObject *Db, bool *Failed)
{
    QStringList found;
    bool failed = false;
    const QStringList missing = CodeKeysMissing(Db, &failed);
    const QString lang = QString(QLatin1Char(LangChars[WorkLang == loArabic ? loArabic : loLatin]));
    for (const TCodeKey &k : kKeys) {
        const QString table = QLatin1String(k.Table);
        if (!missing.contains(table))
            continue;
        std::unique_ptr<TAbstractRecordSet> rs =
            Db->CreateRecordSet(QString::fromLatin1(k.DupSql).replace(QStringLiteral("$L"), lang));
        if (!rs) {
            failed = true;
            continue;
        }
        const int before = int(found.size());
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
            found << QStringLiteral("%1 \"%2\": %3")
                         .arg(KindCaption(rs->GetFieldValue(0).toString()), rs->GetFieldValue(1).toString(),
                              rs->GetFieldValue(2).toString());
        if (int(found.size()) > before)
            continue;
        QString alter = QStringLiteral("ALTER TABLE %1 ADD UNIQUE KEY %2 (%3)")
                            .arg(table, QLatin1String(k.Key), QLatin1String(k.Columns));
        if (k.OldIndex)
            alter += QStringLiteral(", DROP INDEX IF EXISTS %1").arg(QLatin1String(k.OldIndex));
        // A row written between the look and the key makes the server refuse it: the next
        // start looks again.
        if (Db->ExecuteSimpleQuery(alter) < 0)
            failed = true;
    }
    if (Failed)
        *Failed = failed;
    return found;
}

void RegisterUniqueCodes()
{
    UpgradeSteps::Register(QStringLiteral("TSalePurchModule.UpgradeUniqueCodes"), [] {
        TDbObject db(nullptr);
        if (!db.DbEngine())
            return false;
        bool failed = false;
        const QStringList found = UpgradeUniqueCodes(&db, &failed);
        if (found.isEmpty())
            return !failed;
        // Shown on every start until the codes are mended: only then can the database refuse
        // a new duplicate of them.
        MsgWarn(Text("UniqueCodesDuplicated",
                     "These codes are used more than once. Give each record a code of its own "
                     "(in the items, customers or suppliers window); until then a code can be "
                     "saved twice:",
                     "هذه الأكواد مستخدمة أكثر من مرة. أعط كل سجل كوداً خاصاً به (من شاشة الأصناف أو "
                     "العملاء أو الموردين)؛ حتى ذلك الحين يمكن حفظ الكود مرتين:")
                + QLatin1Char('\n') + found.join(QLatin1Char('\n')));
        return false;
    });
    // A key can be lost after the step finished (a table restored or made again without it):
    // every start looks whether all of them are there.
    UpgradeSteps::RegisterLook(QStringLiteral("TSalePurchModule.UpgradeUniqueCodes"), [] {
        TDbObject db(nullptr);
        return db.DbEngine() && CodeKeysAllThere(&db);
    });
}
