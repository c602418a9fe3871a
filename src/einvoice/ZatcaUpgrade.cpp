#include "einvoice/ZatcaUpgrade.h"

#include "foundation/DbObject.h"
#include "stores/StoreDetSerials.h"

bool ZatcaUpgradeDb(TDbObject *Db)
{
    if (!Db)
        return false;
    const QString sql = SchemaPartSql(QStringLiteral("10_einvoice.sql"));
    if (sql.isEmpty() || Db->ExecuteScript(sql) < 0 || Db->ErrorNo() != 0)
        return false;
    // The texts of sending and of the key file, for a company made before they existed.
    const QString texts = MakeDbPartSql(QStringLiteral("seed/10_einvoice_sending.sql"));
    if (texts.isEmpty() || Db->ExecuteScript(texts) < 0 || Db->ErrorNo() != 0)
        return false;
    const QVariant has = Db->GetValue(QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND "
        "TABLE_NAME='zatca_egs_data' AND COLUMN_NAME='UnitSettings'"));
    if (!has.isValid() || Db->ErrorNo() != 0)
        return false;
    if (has.toInt() > 0)
        return true;
    return Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE zatca_egs_data ADD COLUMN UnitSettings text NOT NULL")) >= 0 &&
           Db->ErrorNo() == 0;
}
