#include "appcore/StartUp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <memory>

#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MsgBox.h"
#include "foundation/db/ColumnSizes.h"
#include "foundation/DbObject.h"
#include "foundation/SqlLexer.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/TransactionGuard.h"
#include "foundation/config/LocalConfig.h"
#include "appcore/masterdata/MasterTexts.h"

QString ProductMain = QStringLiteral("Dukanor");
QString AppTitle = QStringLiteral("Dukanor ERP ");
QString ProductSub = QStringLiteral("Enterprise business edition");
QString ProductVer = QStringLiteral("1.0");
QString Command;
bool IsPOS = false;
bool DoUpgrades = false;
bool FAppUsePharma = false;
bool FAppUseProjects = false;
std::function<void()> FShowAboutDlg;

namespace {
bool g_argsSet = false;
QStringList g_args;

bool localSet(const QString &Key)
{
    return AppLocalConfig && AppLocalConfig->Values(Key) == QStringLiteral("1");
}

void addMapping(const QString &Base, const QString &By)
{
    if (AppBaseHelper)
        AppBaseHelper->AddFormMapping(Base, By);
}
} // namespace

QStringList StartUpArgs()
{
    if (g_argsSet)
        return g_args;
    return QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
}

void SetStartUpArgs(const QStringList &Args)
{
    g_args = Args;
    g_argsSet = true;
    Command = Args.isEmpty() ? QString() : Args.first().toUpper();
}

bool IsSwitchOrCommand(const QStringList &Args, const QString &Word)
{
    if (Command.compare(Word, Qt::CaseInsensitive) == 0)
        return true;
    for (const QString &a : Args) {
        if (a.size() > 1 && (a[0] == QLatin1Char('-') || a[0] == QLatin1Char('/') || a[0] == QLatin1Char('\\'))
            && a.mid(1).compare(Word, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void OnLoginDone(bool &Cancel)
{
    OneBranchUser = AppBaseHelper && AppBaseHelper->WorkUser().UserBranch > 0;
    MultiBranch = IsSwitchOrCommand(StartUpArgs(), QStringLiteral("MANAGE"));
    if (MultiBranch)
        AppTitle += QStringLiteral(" (Manager)");
    if (MultiBranch && OneBranchUser) {
        MsgError(masterdata::BiText(QStringLiteral("A none administrator can not use this program"),
                                     QStringLiteral("لا يستخدم هذا البرنامج إلا مدير النظام")));
        Cancel = true;
    } else if (!MultiBranch && !OneBranchUser) {
        MsgError(masterdata::BiText(QStringLiteral("An administrator can not use this program"),
                                     QStringLiteral("لا يستخدم مدير النظام هذا البرنامج")));
        Cancel = true;
    }
}

void ResetStartUpValues()
{
    ProductMain = QStringLiteral("Dukanor");
    AppTitle = QStringLiteral("Dukanor ERP ");
    ProductSub = QStringLiteral("Enterprise business edition");
    ProductVer = QStringLiteral("1.0");
    Command.clear();
    IsPOS = DoUpgrades = FAppUsePharma = FAppUseProjects = false;
    MultiBranch = OneBranchUser = false;
    AppConsts::BgResourcName = QStringLiteral("BG_DUKANOR");
    g_argsSet = false;
    g_args.clear();
}

void RegisterFeaters()
{
    TProgWorkMode::RegisterType(QStringLiteral("IsCeramic"), QStringLiteral("سيراميك"), QStringLiteral("Ceramic"));
    TProgWorkMode::RegisterType(QStringLiteral("IsJewellery"), QStringLiteral("مجوهرات"), QStringLiteral("Jewellery"));
    TProgWorkMode::RegisterType(QStringLiteral("IsOptics"), QStringLiteral("بصريات"), QStringLiteral("Optics"));
    TProgWorkMode::RegisterType(QStringLiteral("IsPharma"), QStringLiteral("صيدليات"), QStringLiteral("Pharmacy"));
    TProgWorkMode::RegisterType(QStringLiteral("IsCars"), QStringLiteral("سيارات"), QStringLiteral("Cars"));
}

void ApplyTradeFlags()
{
    IsPOS = IsSwitchOrCommand(StartUpArgs(), QStringLiteral("POS"));
    FAppUsePharma = localSet(QStringLiteral("IsPharma"));
    addMapping(QStringLiteral("TSale_FrmPriceSettings"), QStringLiteral("TSale_FrmAdvancedPriceSettings"));
    DoUpgrades = localSet(QStringLiteral("DoUpgrades"));

    if (FAppUsePharma) {
        // The pharmacy edition has a title of its own, without the file version.
        AppTitle = QStringLiteral("Dukanor pharma Ver. 1.0");
        ProductSub = QStringLiteral("Pharma business edition");
        AppConsts::BgResourcName = QStringLiteral("BG_PHARMA");
        static const char *const pharma[][2] = {
            {"TStore_FrmItemsNew", "TStore_FrmItemsDrug"},
            {"TStore_FrmDocAdd", "TStore_FrmDocAdd_Pharma"},
            {"TStore_FrmDocOut", "TStore_FrmDocOut_Pharma"},
            {"TStore_FrmDocStart", "TStore_FrmDocStart_Pharma"},
            {"TPurch_FrmPurchasesInv", "TPurch_FrmPurchasesInv_Pharma"},
            {"TPurch_FrmPurchasesInvOrder", "TPurch_FrmPurchasesInvOrder_Pharma"},
            {"TPurch_FrmInvReturn", "TPurch_FrmInvReturn_Pharma"},
            {"TSale_FrmSalesInv", "TSale_FrmSalesInv_Pharma"},
            {"TSale_FrmSalesPOS", "TSale_FormPOS_Pharma"},
        };
        for (const auto &m : pharma)
            addMapping(QLatin1String(m[0]), QLatin1String(m[1]));
    }
    if (localSet(QStringLiteral("IsOptics"))) {
        AppTitle += QStringLiteral(" : Optics");
        ProductSub += QStringLiteral(" (Optics)");
        addMapping(QStringLiteral("TSale_FrmCusts"), QStringLiteral("TOptics_FrmCusts"));
        addMapping(QStringLiteral("TPurch_FrmPurchaseOrder"), QStringLiteral("TOptics_FrmPurchaseOrder"));
    }
    FAppUseProjects = localSet(QStringLiteral("UseProjects"));
    if (FAppUseProjects) {
        ProductSub += QStringLiteral(" : P");
        addMapping(QStringLiteral("TAcc_FrmCostCenters"), QStringLiteral("TAcc_FrmCostCentersProjects"));
    }
    if (localSet(QStringLiteral("IsCars"))) {
        AppTitle += QStringLiteral(" : Cars");
        ProductSub += QStringLiteral(" (Cars)");
        addMapping(QStringLiteral("TStore_FrmItemsNew"), QStringLiteral("TStore_FrmItemsCars"));
    }
    if (localSet(QStringLiteral("IsJewellery"))) {
        AppTitle += QStringLiteral(" : Jewellery");
        ProductSub += QStringLiteral(" (Jewellery)");
        addMapping(QStringLiteral("TStore_FrmItemsNew"), QStringLiteral("TStore_FrmItemsJewellery"));
        addMapping(QStringLiteral("TSale_FrmSalesInv"), QStringLiteral("TSale_FrmSalesInv_Jewellery"));
        addMapping(QStringLiteral("TStore_FrmDocAdd"), QStringLiteral("TStore_FrmDocAdd_Jewellery"));
        addMapping(QStringLiteral("TSale_FrmRepManItems"), QStringLiteral("TSale_FrmRepManItemsJewellery"));
    }
}

namespace {

// The steps in their order; with Every, those of every workstation (each switch and trade on).
QStringList upgradeStepsInOrder(bool Every)
{
    QStringList steps;
    auto run = [&steps](const char *Name) { steps << QLatin1String(Name); };
    auto set = [Every](const char *Key) { return Every || localSet(QLatin1String(Key)); };
    const bool doUpgrades = Every || DoUpgrades;
    // Every save of a document marks its COMMIT in this table.
    run("TDoc.UpgradeCommitMarks");
    // The tables of the money and party lists a company database of an older version lacks.
    run("TAllSafesBankCacheList.UpgradeTables");
    // Customers and suppliers, the sales header and its side lists.
    run("TSalePurchModule.UpgradeTables");
    // Cheques, the VAT records of vouchers, banks and the voucher types.
    run("TSafesModule.UpgradeTables");
    // A safe's statement and balances read its voucher lines by safe and document.
    run("TSafesModule.UpgradeSafeIndexes");
    // The sales reports read the documents of a kind by branch and period.
    run("TSaleReports.UpgradeIndexes");
    // The stock reports read an item's lines in a store.
    run("TStoreReports.UpgradeStockReports");
    // The sales and purchases post types and the texts of the branch's end of day.
    run("TSaleModule.UpgradeDayEnd");
    run("TStoreModule.UpgradeDocDetVatSlice");
    run("TStoreDetItemSerials.UpgradeSerials");
    run("TCustomStoreItem.UpgradeItemUnitsData");
    // The detail stock rows of an older version, made as the costing now makes them.
    run("TStoreModule.UpgradeStockDetails");
    // The texts of the store windows a company database of an older version lacks.
    run("TStore_FrmDoc.UpgradeWindowTexts");
    // The texts of the point of sale.
    run("TSale_FrmSalesPOS.UpgradeWindowTexts");
    run("TSale_DocForm.UpgradeWindowTexts");
    // The standard purchase document types and the texts of the purchase windows.
    run("TPurch_DocForm.UpgradeWindowTexts");
    // The report windows' rights, names and texts.
    run("TGnrl_FrmBaseRepGrid.UpgradeWindowTexts");
    // The slice editors and the parties' opening balances.
    run("TSale_FrmSlices.UpgradeWindowTexts");
    // The levels and types of the sales structure and the windows of the sales force.
    run("TSale_FrmSalesStructure.UpgradeTables");
    // The stores master-data columns, label designs and the texts of their windows.
    run("TStoreModule.UpgradeMasterData");
    // The catalogue of field codes the designer of print layouts offers.
    run("TAdmin_FrmReps.UpgradeFieldIds");
    // The texts of the messages the program names.
    run("TAdmin_FrmMessages.UpgradeMessageTexts");
    // The shop's roles, the document windows in the roles window, the administrator's rights.
    run("TAdmin_FrmRules.UpgradeRights");
    // Item codes, barcodes, customer and supplier codes kept once (duplicates listed first).
    run("TSalePurchModule.UpgradeUniqueCodes");
    if (doUpgrades) {
        for (const char *n : {"TCacheListVAT.Upgrade", "TSaleExportDoc.CheckExportDataType",
                              "TBaseDocTracking.UpgradeDocTracking", "TDocBasicData.Upgrade_AddUserId",
                              "TAccountsModule.UpgradeAccTables", "TStoreDocType.UpgradeInventCounters",
                              "TCustomModule.UpgradeModule9", "TCustomModule.UpgradeDocGUID",
                              "TCustomModule.UpgradeDocTime", "TCompany.UpgradeCompany",
                              "TBranchDataEdit.UpgradeBranch", "TStoreModule.UpgradeItemsGroups",
                              "TStoreModule.UpgradeDocDetProps", "TStoreModule.UpgradeDocTypeOptions",
                              "TSalePurchModule.UpgradeCustomresRgn", "TSalePurchModule.UpgradeVat",
                              "TSalePurchModule.UpgradeAddressKSA", "TSafesModule.UpgradeVatSafeDoc",
                              "TDocType.CheckCustomFlds"})
            run(n);
    }
    // The financial statements' item tables and the ledger lines' account index.
    run("TAccountsModule.UpgradeStatementTables");
    // A primary key on the statement and template line tables of older companies.
    run("TAccountsModule.UpgradeTableKeys");
    run("TZatcaInvoice.UpgradeDb");
    if (Every || FAppUseProjects)
        run("UpgradeCCProjects");
    run("TCustomStoreItem.UpgradeProfitPcent");
    run("TInventoryModule.UpgradeInventoryTable");
    if (Every || FAppUsePharma) {
        if (set("AddDrugType"))
            run("TStoreItemDrug.AddDrugType");
        if (set("UpdateDrugList"))
            run("TStoreItemDrug.AddRsdDrugs");
        if (set("FixDocDrugQR"))
            run("TStoreItemDrug.FixDocDrugQR");
    }
    if (set("IsJewellery"))
        run("TItemPropsJewellery.AddJewelleryType");
    if (doUpgrades)
        run("TAttachmentItems.UpgradeTables");
    run("TCompanyBranchImges.UpgradeData");
    return steps;
}

} // namespace

QStringList UpgradeStepNames()
{
    return upgradeStepsInOrder(false);
}

QStringList UpgradeStepOrder()
{
    return upgradeStepsInOrder(true);
}

namespace {

// What the upgrade steps set in memory only (the settings rows are not written): on every
// start, whether the steps run or not.
void applyUpgradeDefaults()
{
    if (AppBaseHelper)
        AppBaseHelper->Settings().SetValues(QStringLiteral("UseZakatSpec1"), QStringLiteral("1"));
}

// The marks of the upgrades a database has had. Also in the new-database script; made here
// on a database of an older version, before its first mark.
const QString kUpgradeMarksTable = QStringLiteral("admn_upgrade_marks");

QString quotedTexts(const QStringList &Values)
{
    QStringList quoted;
    for (const QString &v : Values)
        quoted << QLatin1Char('\'') + EscapeSqlText(v) + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

// The characteristics as the server lists them: data access, deterministic, security and
// comment (the start-up's procedures carry none).
QString sameProcedureTraits(const QStringList &Characteristics)
{
    QString access = QStringLiteral("CONTAINS SQL"), deterministic = QStringLiteral("NO"),
            security = QStringLiteral("DEFINER");
    for (const QString &c : Characteristics) {
        if (c.endsWith(QLatin1String(" SQL DATA")) || c.endsWith(QLatin1String(" SQL")))
            access = c;
        else if (c == QLatin1String("DETERMINISTIC"))
            deterministic = QStringLiteral("YES");
        else if (c == QLatin1String("NOT DETERMINISTIC"))
            deterministic = QStringLiteral("NO");
        else if (c.startsWith(QLatin1String("SQL SECURITY ")))
            security = c.mid(13);
    }
    return access + QLatin1Char('|') + deterministic + QLatin1Char('|') + security + QLatin1Char('|');
}

} // namespace

QSet<int> ScriptsWithProceduresNotAsWritten(TDbObject *Db, const QStringList &Scripts)
{
    struct TWanted
    {
        QString Name, Body, Traits;
        int Script = 0;
    };
    // A script's procedures as they are wanted, worked out once a process for each text.
    static QHash<QString, QList<TWanted>> known;
    QHash<QString, TWanted> wanted; // lower-case name
    QStringList names;
    QSet<int> off;
    for (int i = 0; i < int(Scripts.size()); ++i) {
        if (Scripts[i].trimmed().isEmpty())
            off.insert(i);
        auto it = known.constFind(Scripts[i]);
        if (it == known.constEnd()) {
            QList<TWanted> procedures;
            for (const QString &statement : SqlStatements(Scripts[i], true, false)) {
                TSqlProcedureParts p;
                if (SqlReplaceProcedureParts(statement, p))
                    procedures.append({p.Name,
                                       QString::fromLatin1(
                                           QCryptographicHash::hash(p.Body.toUtf8(), QCryptographicHash::Md5).toHex()),
                                       sameProcedureTraits(p.Characteristics)});
            }
            it = known.insert(Scripts[i], procedures);
        }
        for (TWanted w : *it) {
            w.Script = i;
            names << w.Name;
            wanted.insert(w.Name.toLower(), w);
        }
    }
    if (wanted.isEmpty() || !Db)
        return off;
    // Only those this connection would create just so: the same SQL mode, character sets and
    // database collation (as the start-up's full comparison, ExecuteSchemaScript). The
    // definer and the parameters are left to that comparison, which a new build runs: the
    // workstations may log in as accounts of their own, and each would otherwise make the
    // others' procedures again at every start; the server lists the parameters only by
    // reading and parsing every routine again (some 12 ms a start).
    std::unique_ptr<TAbstractRecordSet> rs = Db->CreateRecordSet(
        QStringLiteral(
            "SELECT r.ROUTINE_NAME, MD5(r.ROUTINE_DEFINITION), CONCAT_WS('|', r.SQL_DATA_ACCESS, r.IS_DETERMINISTIC, "
            "r.SECURITY_TYPE, r.ROUTINE_COMMENT) FROM information_schema.ROUTINES AS r "
            "WHERE r.ROUTINE_SCHEMA=DATABASE() AND r.ROUTINE_TYPE='PROCEDURE' AND r.ROUTINE_NAME IN (%1) AND "
            "r.SQL_MODE=@@SESSION.sql_mode AND "
            "r.CHARACTER_SET_CLIENT=@@SESSION.character_set_client AND "
            "r.COLLATION_CONNECTION=@@SESSION.collation_connection AND r.DATABASE_COLLATION=@@collation_database")
            .arg(quotedTexts(names)));
    QSet<QString> current;
    if (rs && Db->ErrorNo() == 0)
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
            const auto it = wanted.constFind(rs->GetFieldValue(0).toString().toLower());
            if (it != wanted.constEnd() && rs->GetFieldValue(1).toString() == it->Body
                && rs->GetFieldValue(2).toString() == it->Traits)
                current.insert(it.key());
        }
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        if (!current.contains(it.key()))
            off.insert(it->Script);
    return off;
}

void RunUpgradeSteps()
{
    for (const QString &step : UpgradeStepNames())
        UpgradeSteps::Run(step);
    applyUpgradeDefaults();
    // The steps may have widened columns: their text limits are read again when next needed.
    ColumnSizes::Forget();
}

QString UpgradeMark(const QString &Build, const QString &Step)
{
    if (Build.isEmpty())
        return QString();
    return QString::fromLatin1(
        QCryptographicHash::hash((Build + QLatin1Char('\n') + Step.toLower()).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

bool RunUpgradeStepsOnce(const QString &Build)
{
    TDbObject db;
    TAbstractDbEngine *engine = db.DbEngine();
    if (!engine || Build.isEmpty()) {
        RunUpgradeSteps();
        return true;
    }
    const QStringList steps = UpgradeStepNames();
    QHash<QString, QString> markOf;
    for (const QString &step : steps)
        markOf.insert(step, UpgradeMark(Build, step));
    const bool hasTable =
        db.GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                   "AND TABLE_NAME = '") +
                    kUpgradeMarksTable + QLatin1Char('\''))
            .toInt() == 1;
    QSet<QString> marked;
    if (hasTable) {
        std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(QStringLiteral("SELECT Mark FROM ") + kUpgradeMarksTable +
                                                                    QStringLiteral(" WHERE Mark IN (") +
                                                                    quotedTexts(markOf.values()) + QLatin1Char(')'));
        for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
            marked.insert(rs->GetFieldValue(0).toString());
    }
    // The procedures of the finished steps, compared in one read: a restore without them,
    // or one changed by hand, has its step run again.
    QStringList procedureSteps, scripts;
    for (const QString &step : steps)
        if (marked.contains(markOf.value(step)))
            if (const QString script = UpgradeSteps::ProceduresScript(step); !script.isEmpty()) {
                procedureSteps << step;
                scripts << script;
            }
    QSet<QString> stale;
    for (const int i : ScriptsWithProceduresNotAsWritten(&db, scripts))
        stale.insert(procedureSteps.at(i));

    QStringList newMarks;
    bool ran = false;
    for (const QString &step : steps) {
        if (!UpgradeSteps::IsRegistered(step))
            continue;
        const bool isMarked = marked.contains(markOf.value(step));
        if (isMarked && !stale.contains(step)) {
            const UpgradeSteps::TLook look = UpgradeSteps::RegisteredLook(step);
            if (!look || look())
                continue;
        }
        const int failures = engine->FailuresReported();
        bool finished = false;
        UpgradeSteps::Run(step, &finished);
        ran = true;
        // A step that failed (a workstation without the right to change tables, a lost
        // connection) or left its job unfinished runs again at the next start: no mark.
        if (finished && engine->FailuresReported() == failures && !isMarked)
            newMarks << markOf.value(step);
    }
    applyUpgradeDefaults();
    // The steps may have widened columns: their text limits are read again when next needed.
    if (ran)
        ColumnSizes::Forget();
    if (newMarks.isEmpty())
        return ran;
    if (!hasTable && db.ExecuteSimpleQuery(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kUpgradeMarksTable +
                                           QStringLiteral(" (Mark CHAR(40) NOT NULL, DoneAt DATETIME NOT NULL, "
                                                          "PRIMARY KEY (Mark)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
                                                          "COLLATE=utf8mb4_unicode_ci")) < 0)
        return ran;
    TTransactionGuard trans(engine);
    if (trans.Ok() && db.ExecuteSimpleQuery(QStringLiteral("INSERT IGNORE INTO ") + kUpgradeMarksTable +
                                            QStringLiteral(" (Mark, DoneAt) VALUES ('") +
                                            newMarks.join(QStringLiteral("', NOW()), ('")) +
                                            QStringLiteral("', NOW())")) >= 0)
        trans.Commit();
    return ran;
}

void ShowNotAvailableMsg(const QString &ClassName)
{
    QString text = AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(QStringLiteral("FormNotAvailable")) : QString();
    if (text.isEmpty())
        text = AppBaseHelper && AppBaseHelper->Lang() == loArabic
                   ? QStringLiteral("هذه النافذة غير متاحة بعد في هذا الإصدار")
                   : QStringLiteral("This window is not available yet in this version");
    // The class name is for the run log, not for the person reading the message.
    if (AppBaseHelper)
        AppBaseHelper->LogMsg(QStringLiteral("ShowNotAvailableMsg"), ClassName);
    MsgWarn(text);
}

bool CheckCfgEditor(const QStringList &Args)
{
    if (!IsSwitchOrCommand(Args, QStringLiteral("CFG")))
        return false;
    if (FShowLocalCfgEditor)
        FShowLocalCfgEditor();
    else
        ShowNotAvailableMsg(QStringLiteral("TFrmLocalCfgEditor"));
    return true;
}

bool CheckCustomerQuery(const QStringList &Args, const std::function<void()> &CreateDataModule)
{
    if (!IsSwitchOrCommand(Args, QStringLiteral("PRICE")))
        return false;
    if (CreateDataModule)
        CreateDataModule();
    if (AppBaseHelper && AppBaseHelper->WorkUser().LogedIn) {
        if (FShowPriceChecker)
            FShowPriceChecker();
        else
            ShowNotAvailableMsg(QStringLiteral("TSale_FrmCustomerQuery"));
    }
    return true;
}
