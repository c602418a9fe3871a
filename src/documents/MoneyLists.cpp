#include "documents/MoneyLists.h"

#include "appcore/mainwin/NeighbourServices.h"
#include "documents/DocHelper.h"
#include "documents/PaymentData.h"
#include "documents/SafeCacheLists.h"
#include "documents/SafeOtherSide.h"
#include "documents/SalesCacheLists.h"
#include "documents/forms/FrmPaperData.h"
#include "documents/forms/UserSafesX.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"

bool UpgradeMoneyTables(TDbObject *Db)
{
    if (!Db || !FDocHelper)
        return false;
    QString script;
    FDocHelper->GetRawSql(QStringLiteral("makeDb_Dukanor"), script);
    const QString tables = ScriptPartSql(script, QStringLiteral("schema/05_documents_money.sql"));
    if (tables.isEmpty() || Db->ExecuteScript(tables) < 0 || Db->ErrorNo() != 0)
        return false;
    // The first rows only while the kinds of counter-party (written last) are missing: a
    // company that deleted a payment method or a region does not get it back at the next
    // start, and rows that failed half-way are written again.
    const QVariant kinds = Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM saf_otherside_types"));
    if (!kinds.isValid())
        return false;
    if (kinds.toString().trimmed() != QLatin1String("0"))
        return true;
    const QString rows = ScriptPartSql(script, QStringLiteral("seed/05_documents_money.sql"));
    return !rows.isEmpty() && Db->ExecuteScript(rows) >= 0 && Db->ErrorNo() == 0;
}

void RegisterMoneyLists()
{
    RegisterSafeCacheLists();
    RegisterPaymentLists();
    RegisterSalesCacheLists();
    RegisterSafeOtherSideTypes();
    RegisterPaperDataDialog();
    RegisterSafeByTypePicker();
    UpgradeSteps::Register(QStringLiteral("TAllSafesBankCacheList.UpgradeTables"), [] {
        TDbObject db(nullptr);
        return UpgradeMoneyTables(&db);
    });
    UpgradeSteps::Register(QStringLiteral("TCacheListVAT.Upgrade"), [] {
        TDbObject db(nullptr);
        return TCacheListVAT::Upgrade(&db);
    });
}
