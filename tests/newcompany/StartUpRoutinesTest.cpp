// The start-up's upgrade steps on a company, through the program's own start: a company this
// program made holds its stored procedures as the start-up would write them, so a start
// re-creates none; a company holding an older or different one gets this program's. Each
// step runs once a build and again while it has not finished its job; what a database can
// lose or grow under one build (its procedures, the code keys, old commit marks, open
// secrets of e-invoicing units) is looked at on every start, within a few statements.

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <cstdio>

#include "ProgramStart.h"
#include "accounts/AccCacheLists.h"
#include "accounts/FinStatements.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/StartUp.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "einvoice/EgsSecrets.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/ZatcaUpgrade.h"
#include "fixture/NewCompany.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "documents/Module.h"
#include "foundation/JsonObjects.h"
#include "foundation/Money.h"
#include "foundation/buffers/MyBuffer.h"
#include "stores/StoreDetSerials.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreModule.h"

namespace {

using StartUpRoutinesTest = newco::NewCompanyTest;

// How many CREATE PROCEDURE statements the connection ran since it connected.
int procedureCreates(TAbstractDbEngine *E)
{
    auto rs = E->CreateRecordSet(QString(), QStringLiteral("SHOW SESSION STATUS LIKE 'Com_create_procedure'"));
    return rs && rs->RowCount() == 1 ? rs->GetValue(0, 1).toInt() : -1;
}

// Every procedure of the database as SHOW CREATE gives it: its SQL mode, text and character
// sets.
QMap<QString, QStringList> procedures(TAbstractDbEngine *E)
{
    QMap<QString, QStringList> out;
    QStringList names;
    if (auto rs = E->CreateRecordSet(QString(), QStringLiteral("SELECT ROUTINE_NAME FROM information_schema.ROUTINES "
                                                               "WHERE ROUTINE_SCHEMA=DATABASE() AND "
                                                               "ROUTINE_TYPE='PROCEDURE'")))
        for (qint64 r = 0; r < rs->RowCount(); ++r)
            names << rs->GetValue(r, 0).toString();
    for (const QString &n : std::as_const(names)) {
        auto rs = E->CreateRecordSet(QString(), QStringLiteral("SHOW CREATE PROCEDURE `%1`").arg(n));
        if (rs && rs->RowCount() == 1)
            for (int f = 1; f < rs->FieldsCount(); ++f)
                out[n] << rs->GetValue(0, f).toString();
    }
    return out;
}

// A procedure's CREATE OR REPLACE statement from its stored text.
QString replaceStatement(const QStringList &Stored)
{
    static const QRegularExpression head(QStringLiteral("^CREATE DEFINER=\\S+ PROCEDURE"));
    return QString(Stored.value(1)).replace(head, QStringLiteral("CREATE OR REPLACE PROCEDURE"));
}

} // namespace

TEST_F(StartUpRoutinesTest, AStartReplacesOnlyTheProceduresThatAreNotThisProgramsOwn)
{
    StartProgram();
    TAbstractDbEngine *e = AppBaseEngine->DbEngine();
    ASSERT_NE(e, nullptr);
    // The start on a new company re-created none of its procedures.
    EXPECT_EQ(procedureCreates(e), 0);
    const QMap<QString, QStringList> made = procedures(e);
    for (const char *n : {"RebuildDocstock", "StockCostItem", "StockCostLayers", "StockCostLifo", "StoreGetDetSerials",
                          "ZatcaStoreInChain"})
        ASSERT_TRUE(made.contains(QString::fromLatin1(n))) << n;
    TDbObject db(e);
    auto startUpSteps = [&db] {
        return TStoreModule::UpgradeDocDetVatSlice(&db) && UpgradeStoreSerials(&db) && ZatcaUpgradeDb(&db);
    };
    const QVariant mode = e->GetValue(QStringLiteral("SELECT @@SESSION.sql_mode"), 0);
    ASSERT_TRUE(mode.isValid());

    const struct
    {
        const char *What;
        QStringList Older;
    } cases[] = {
        {"an older body", {QStringLiteral("CREATE OR REPLACE PROCEDURE StockCostLifo() BEGIN SELECT 1; END")}},
        {"missing", {QStringLiteral("DROP PROCEDURE StockCostItem")}},
        // The text an older start wrote: the body with its remarks.
        {"remarks in the body",
         {replaceStatement(made.value(QStringLiteral("StockCostLayers")))
              .replace(QStringLiteral("BEGIN"), QStringLiteral("BEGIN\n  -- the layers"))}},
        {"other parameters",
         {replaceStatement(made.value(QStringLiteral("StoreGetDetSerials")))
              .replace(QStringLiteral("INT UNSIGNED"), QStringLiteral("INT"))}},
        // The same text made under another SQL mode behaves otherwise.
        {"another SQL mode",
         {QStringLiteral("SET SESSION sql_mode=CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_AUTO_VALUE_ON_ZERO')"),
          replaceStatement(made.value(QStringLiteral("RebuildDocstock"))),
          QStringLiteral("SET SESSION sql_mode='%1'").arg(mode.toString())}},
        {"a statement more in the e-invoice chain's body",
         {replaceStatement(made.value(QStringLiteral("ZatcaStoreInChain")))
              .replace(QRegularExpression(QStringLiteral("END$")), QStringLiteral("DO 0;\nEND"))}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        for (const QString &sql : c.Older)
            ASSERT_GE(e->ExecuteSimpleQuery(sql), 0) << sql.left(200).toStdString();
        ASSERT_NE(procedures(e), made);
        const int before = procedureCreates(e);
        ASSERT_TRUE(startUpSteps());
        EXPECT_EQ(procedureCreates(e) - before, 1);
        EXPECT_EQ(procedures(e), made);
    }
    // Current again: nothing is created.
    const int before = procedureCreates(e);
    ASSERT_TRUE(startUpSteps());
    EXPECT_EQ(procedureCreates(e), before);
}

// The steps run once a build on a database: a start of the same build finds each finished
// step marked and runs none; another build runs them again; a step that failed or did not
// finish its job leaves no mark, so the next start runs it (and only it) again.
TEST_F(StartUpRoutinesTest, EachStepRunsOnceABuildAndAgainUntilItFinished)
{
    const QString marks = QStringLiteral("SELECT COUNT(*) FROM admn_upgrade_marks");
    const QString all = QString::number(UpgradeStepNames().size());
    UpgradeSteps::TakeRunLog();
    // A new company's first start runs them and marks each.
    StartProgram();
    EXPECT_EQ(UpgradeSteps::TakeRunLog(), UpgradeStepNames());
    EXPECT_EQ(Scalar(marks), all);
    StopProgram();
    StartProgram();
    EXPECT_EQ(UpgradeSteps::TakeRunLog(), QStringList());
    EXPECT_FALSE(TProgramSession::UpgradeDatabase());
    EXPECT_NE(UpgradeMark(QStringLiteral("another build"), QStringLiteral("TDoc.UpgradeCommitMarks")),
              UpgradeMark(QStringLiteral("a build"), QStringLiteral("TDoc.UpgradeCommitMarks")));

    EXPECT_TRUE(RunUpgradeStepsOnce(QStringLiteral("another build")));
    EXPECT_EQ(UpgradeSteps::TakeRunLog(), UpgradeStepNames());
    EXPECT_EQ(Scalar(marks), QString::number(2 * UpgradeStepNames().size()));
    EXPECT_FALSE(RunUpgradeStepsOnce(QStringLiteral("another build")));

    // The last step fails after its work (a statement the server refuses), or answers that it
    // left its job unfinished without any failure.
    const QString last = UpgradeStepNames().constLast();
    const UpgradeSteps::TStep step = UpgradeSteps::Registered(last);
    ASSERT_TRUE(step);
    const struct
    {
        const char *What, *Build;
        UpgradeSteps::TStep Instead;
        int Shown;
    } cases[] = {
        {"a statement refused", "a third build",
         [step] {
             step();
             TDbObject db;
             db.ExecuteSimpleQuery(QStringLiteral("UPDATE no_such_table SET x = 1"));
             return true;
         },
         1},
        {"its job unfinished", "a fourth build",
         [step] {
             step();
             return false;
         },
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const QString build = QLatin1String(c.Build);
        const QString before = Scalar(marks);
        UpgradeSteps::Register(last, c.Instead);
        Shown.clear();
        EXPECT_TRUE(RunUpgradeStepsOnce(build));
        EXPECT_EQ(Shown.size(), c.Shown);
        EXPECT_EQ(UpgradeSteps::TakeRunLog(), UpgradeStepNames());
        EXPECT_EQ(Scalar(marks).toInt(), before.toInt() + UpgradeStepNames().size() - 1);
        EXPECT_TRUE(RunUpgradeStepsOnce(build));
        EXPECT_EQ(UpgradeSteps::TakeRunLog(), QStringList{last});
        UpgradeSteps::Register(last, step);
        EXPECT_TRUE(RunUpgradeStepsOnce(build));
        EXPECT_EQ(UpgradeSteps::TakeRunLog(), QStringList{last});
        EXPECT_EQ(Scalar(marks).toInt(), before.toInt() + UpgradeStepNames().size());
        EXPECT_FALSE(RunUpgradeStepsOnce(build));
    }

    // A database of a version before the marks has no table for them: the steps run and
    // the table is made for their marks.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("DROP TABLE admn_upgrade_marks")), 0);
    Shown.clear();
    EXPECT_TRUE(RunUpgradeStepsOnce(QStringLiteral("a third build")));
    EXPECT_EQ(Shown, QStringList());
    EXPECT_EQ(Scalar(marks), all);
    EXPECT_FALSE(RunUpgradeStepsOnce(QStringLiteral("a third build")));
}

// Every step a subsystem registers is in the start-up's order: one left out runs on no
// workstation, and the company never gets what it adds.
TEST_F(StartUpRoutinesTest, EveryRegisteredStepIsInTheStartUpOrder)
{
    QStringList order;
    for (const QString &s : UpgradeStepOrder())
        order << s.toLower();
    const QStringList registered = UpgradeSteps::RegisteredNames();
    ASSERT_FALSE(registered.isEmpty());
    for (const QString &s : registered)
        EXPECT_TRUE(order.contains(s)) << s.toStdString() << " is registered but in no start-up order";
    EXPECT_TRUE(registered.contains(QStringLiteral("tpurch_docform.upgradewindowtexts")));
}

namespace {

// The demo company as --create-demo leaves it: set up and started once by this build.
class StartUpProtections : public newco::DemoCompanyTest
{
protected:
    // One start of the program: the statements it sent to the server (on its connection,
    // from its connection to the main window's first paint and the start-up's steps, as the
    // server counts them) and the steps that ran.
    qint64 Start(const char *What)
    {
        if (Main())
            StopProgram();
        UpgradeSteps::TakeRunLog();
        Shown.clear();
        StartProgram();
        Ran = UpgradeSteps::TakeRunLog();
        TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
        if (!e)
            return -1;
        // Less the reading of the counter itself.
        const qint64 n =
            e->GetValue(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"), 1).toLongLong() - 1;
        std::printf("[ start    ] %s: %lld statements, steps run: %s\n", What, static_cast<long long>(n),
                    qPrintable(Ran.join(QStringLiteral(", "))));
        return n;
    }
    bool ShownHolds(const QString &Text) const
    {
        for (const QString &s : Shown)
            if (s.contains(Text))
                return true;
        return false;
    }
    // A store receipt of a demo item into the main store, saved by its saver.
    bool SaveReceipt(const char *Code, const char *Qty)
    {
        auto m = MakeModule<TStoreModule>(qint16(201), AppBaseEngine->DbEngine());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        TStoreDoc *d = m->Doc();
        if (!d || !d->New())
            return false;
        TStoreDetItem *l = d->Items()->Add(ItemIdOf(Code));
        if (!l)
            return false;
        l->SetUnitQty(Money::fromString(QLatin1String(Qty)));
        return d->Save();
    }
    quint32 ItemIdOf(const char *Code)
    {
        return Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='%1' ORDER BY ItemId LIMIT 1")
                          .arg(QLatin1String(Code)))
            .toUInt();
    }
    QStringList Procedures()
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(ROUTINE_NAME ORDER BY ROUTINE_NAME) FROM "
                                     "information_schema.ROUTINES WHERE ROUTINE_SCHEMA=DATABASE() AND "
                                     "ROUTINE_TYPE='PROCEDURE'"))
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    QStringList Ran;
};

} // namespace

// A start on a company this build started before reads what it must and changes nothing:
// no step runs, and the whole start stays within 60 statements.
TEST_F(StartUpProtections, ACurrentCompanyStartsWithinSixtyStatements)
{
    for (const char *which : {"current company", "current company, again"}) {
        SCOPED_TRACE(which);
        EXPECT_LE(Start(which), 60);
        EXPECT_EQ(Ran, QStringList());
        EXPECT_EQ(Shown, QStringList());
    }
}

// A company holding a code twice (an older version's data) is told so at every start until
// the owner mends it; the start after the mend adds the unique key, which from then on
// refuses a second save of the code.
TEST_F(StartUpProtections, DuplicateCodesAreToldAtEveryStartAndKeyedOnceMended)
{
    const QString key = QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() "
                                       "AND INDEX_NAME='UX_stor_items_code'");
    const quint32 dates = ItemIdOf("1002");
    // The items table as an older version kept it, and the code it let an import store twice.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE stor_items DROP INDEX UX_stor_items_code, ADD KEY IX_stor_items_code (ItemCode)")), 0);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_items SET ItemCode='1001' WHERE ItemId=%1").arg(dates)), 1);
    const QString warning = QStringLiteral("\"1001\"");
    for (const char *which : {"duplicate code", "duplicate code, again"}) {
        SCOPED_TRACE(which);
        EXPECT_LE(Start(which), 60);
        EXPECT_TRUE(WasShown(QStringLiteral("UniqueCodesDuplicated")));
        EXPECT_TRUE(ShownHolds(warning)) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(key), QStringLiteral("0"));
    }
    // The owner gives the dates their code back in the items' saver.
    {
        auto item = TStoreItem::Make<TStoreItem>();
        ASSERT_TRUE(item->Load(dates));
        item->SetCode(QStringLiteral("1002"));
        ASSERT_TRUE(item->Save()) << item->GetErrorMsg().toStdString();
    }
    for (const char *which : {"duplicate code mended", "duplicate code mended, again"}) {
        SCOPED_TRACE(which);
        EXPECT_LE(Start(which), 60);
        EXPECT_EQ(Shown, QStringList());
        EXPECT_EQ(Scalar(key), QStringLiteral("1"));
    }
    EXPECT_EQ(Ran, QStringList());
}

// The secrets of a unit an older version set up stay open while the key file is refused
// (readable by others): every start says so and how to mend it; the first start after the
// file is mended seals them.
TEST_F(StartUpProtections, OlderUnitSecretsAreSealedOnceTheKeyFileIsMended)
{
    StartProgram();
    TEgsUnitEdit unit;
    unit.SetValueS(TEgsUnit::Machine, QStringLiteral("POS-OLD"));
    unit.SetValueS(TEgsUnit::Serial, QStringLiteral("ed22f1d8-e6a2-1118-9b58-d9a8f11e445f"));
    unit.SetValueS(TEgsUnit::CRN_number, QStringLiteral("1010010000"));
    unit.SetValueS(TEgsUnit::VAT_number, QStringLiteral("300000000000003"));
    unit.SetBranchId(1);
    ASSERT_TRUE(unit.DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    // The production phase as an older version wrote it: the key only scrambled, the secrets
    // as they are.
    const QString secret = QStringLiteral("older-production-secret");
    const std::string scrambled = SimpleCipher(QByteArrayLiteral("older-private-key")).toBase64().toStdString();
    const TJsonDoc phase = {{"PrivateKey", scrambled}, {"ComplianceSecret", secret.toStdString()},
                            {"ProdCert", "UFJPRA=="}, {"ProdSecret", secret.toStdString()}};
    ASSERT_EQ(Exec(QStringLiteral("UPDATE zatca_egs_data SET Production='%1' WHERE Idx=%2")
                       .arg(QString::fromLatin1(QByteArray::fromStdString(phase.dump()).toBase64()),
                            QString::number(unit.Idx()))),
              1);
    const QString column = QStringLiteral("SELECT FROM_BASE64(Production) FROM zatca_egs_data WHERE Idx=%1").arg(unit.Idx());
    // This workstation's key file, readable by others.
    QString sealed, why;
    ASSERT_TRUE(EgsSecrets::Seal("probe", QStringLiteral("probe"), sealed, why)) << why.toStdString();
    QFile file(EgsSecrets::KeyFilePath());
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(file.setPermissions(owner | QFileDevice::ReadOther));
    for (const char *which : {"open secrets, key file refused", "open secrets, key file refused, again"}) {
        SCOPED_TRACE(which);
        EXPECT_LE(Start(which), 60);
        EXPECT_TRUE(WasShown(QStringLiteral("ZatcaOlderSecretsOpen")));
        EXPECT_TRUE(ShownHolds(QStringLiteral("chmod 600"))) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(Scalar(column).contains(secret));
    }
    ASSERT_TRUE(file.setPermissions(owner));
    for (const char *which : {"open secrets, key file mended", "open secrets, key file mended, again"}) {
        SCOPED_TRACE(which);
        EXPECT_LE(Start(which), 60);
        EXPECT_EQ(Shown, QStringList());
        const QString stored = Scalar(column);
        EXPECT_FALSE(stored.contains(secret)) << stored.toStdString();
        EXPECT_FALSE(stored.contains(QString::fromStdString(scrambled)));
        const TJsonDoc doc = TJsonDoc::parse(stored.toStdString(), nullptr, false);
        EXPECT_TRUE(EgsSecrets::IsSealed(QString::fromStdString(doc.value("PrivateKey", ""))));
    }
    EXPECT_EQ(Ran, QStringList());
}

// A company whose procedures are gone (restored from a dump made without routines, or
// dropped by hand) gets them back at its next start under the same build, and a store
// receipt saves; the start after that finds them current.
TEST_F(StartUpProtections, MissingProceduresAreBackAtTheNextStart)
{
    const QStringList made = Procedures();
    ASSERT_TRUE(made.contains(QStringLiteral("RebuildDocstock")));
    for (const QString &p : made)
        ASSERT_GE(Exec(QStringLiteral("DROP PROCEDURE `%1`").arg(p)), 0);
    ASSERT_EQ(Procedures(), QStringList());
    Start("procedures missing");
    EXPECT_EQ(Procedures(), made);
    EXPECT_EQ(Shown, QStringList());
    const QString stock = QStringLiteral("SELECT IFNULL(SUM(Stock), 0) FROM stor_store_items WHERE StoreId=1 AND ItemId=%1")
                              .arg(ItemIdOf("1003"));
    const double before = Scalar(stock).toDouble();
    EXPECT_TRUE(SaveReceipt("1003", "5")) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(Scalar(stock).toDouble(), before + 5);
    EXPECT_LE(Start("procedures back, again"), 60);
    EXPECT_EQ(Ran, QStringList());
    EXPECT_EQ(Procedures(), made);
    EXPECT_TRUE(SaveReceipt("1003", "1")) << Shown.join(QLatin1Char('|')).toStdString();
}

// Every save marks its COMMIT; the marks older than a week go at every start under one build.
TEST_F(StartUpProtections, OldCommitMarksGoAtEveryStart)
{
    const QString old = QStringLiteral("SELECT COUNT(*) FROM docs_commit_marks WHERE MarkTime < NOW() - INTERVAL 7 DAY");
    const QString recent = QStringLiteral("SELECT COUNT(*) FROM docs_commit_marks WHERE MarkTime >= NOW() - INTERVAL 7 DAY");
    for (const char *which : {"old commit marks", "old commit marks, again"}) {
        SCOPED_TRACE(which);
        if (!Main())
            StartProgram();
        // Two receipts saved eight days ago by the program's clock, one today.
        TAbstractDbEngine *e = AppBaseEngine->DbEngine();
        ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("SET timestamp = UNIX_TIMESTAMP() - 8 * 86400")), 0);
        ASSERT_TRUE(SaveReceipt("1003", "1"));
        ASSERT_TRUE(SaveReceipt("1003", "1"));
        ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("SET timestamp = DEFAULT")), 0);
        ASSERT_TRUE(SaveReceipt("1003", "1"));
        ASSERT_EQ(Scalar(old), QStringLiteral("2"));
        const QString kept = Scalar(recent);
        EXPECT_LE(Start(which), 60);
        EXPECT_EQ(Scalar(old), QStringLiteral("0"));
        EXPECT_EQ(Scalar(recent), kept);
        EXPECT_EQ(Ran, QStringList());
    }
}

// A company of an older version lacks the purchase windows' texts: its first start of this
// build writes them, the next finds that step done.
TEST_F(StartUpProtections, AnOlderCompanyGetsThePurchaseWindowsTexts)
{
    const QString texts = QStringLiteral("SELECT COUNT(*) FROM admn_ctrls WHERE FormId IN (409, 410, 411, 419) AND "
                                         "CtrlName='lblCustName'");
    const QString made = Scalar(texts);
    ASSERT_EQ(made, QStringLiteral("8"));
    // A company of an older version: none of this build's marks, no purchase windows' texts.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_upgrade_marks")), 0);
    ASSERT_GT(Exec(QStringLiteral("DELETE FROM admn_ctrls WHERE FormId IN (409, 410, 411, 419)")), 0);
    Start("older company");
    EXPECT_TRUE(Ran.contains(QStringLiteral("TPurch_DocForm.UpgradeWindowTexts")));
    EXPECT_EQ(Scalar(texts), made);
    EXPECT_EQ(Shown, QStringList());
    EXPECT_LE(Start("older company, again"), 60);
    EXPECT_EQ(Ran, QStringList());
    EXPECT_EQ(Scalar(texts), made);
}

// Every table of a company has a primary key (a Galera cluster replicates a row's change by
// its key and refuses a DELETE on a table without one): the company --create-demo makes, and
// one of an older version whose statement items and template lines had none, which its
// start keys, keeping their rows; the start after that changes nothing.
TEST_F(StartUpProtections, EveryTableHasAPrimaryKey)
{
    const QString unkeyed = QStringLiteral(
        "SELECT IFNULL(GROUP_CONCAT(t.TABLE_NAME ORDER BY t.TABLE_NAME), '') FROM information_schema.TABLES AS t WHERE "
        "t.TABLE_SCHEMA=DATABASE() AND t.TABLE_TYPE='BASE TABLE' AND NOT EXISTS (SELECT 1 FROM "
        "information_schema.STATISTICS AS s WHERE s.TABLE_SCHEMA=t.TABLE_SCHEMA AND s.TABLE_NAME=t.TABLE_NAME AND "
        "s.INDEX_NAME='PRIMARY')");
    EXPECT_EQ(Scalar(unkeyed), QString());
    // A statement saved by its editor's saver: a sum of two accounts and a sum of that item.
    StartProgram();
    QStringList accounts;
    const quint32 statement = SaveSumStatement(accounts);
    ASSERT_GT(statement, 0u);
    const QString rows = QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM acc_statement_items), (SELECT "
                                        "COUNT(*) FROM acc_statement_sub), (SELECT COUNT(*) FROM acc_templates_det))");
    const QString saved = Scalar(rows);
    ASSERT_EQ(saved, QStringLiteral("2|1|0"));
    StopProgram();

    // The three tables as an older version made them, without a key.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE acc_statement_items DROP PRIMARY KEY, ADD KEY IX_acc_statement_items "
                                  "(ItemId, AccountId)")),
              0);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE acc_statement_sub DROP PRIMARY KEY")), 0);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE acc_templates_det DROP COLUMN DetId")), 0);
    // An account the item named twice (counted twice) keeps one row.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO acc_statement_items (ItemId, AccountId) SELECT ItemId, AccountId FROM "
                                  "acc_statement_items LIMIT 1")),
              1);
    ASSERT_EQ(Scalar(unkeyed), QStringLiteral("acc_statement_items,acc_statement_sub,acc_templates_det"));
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_upgrade_marks")), 0);
    Start("older company without keys");
    EXPECT_TRUE(Ran.contains(QStringLiteral("TAccountsModule.UpgradeTableKeys")));
    EXPECT_EQ(Scalar(unkeyed), QString());
    EXPECT_EQ(Scalar(rows), saved);
    EXPECT_EQ(Shown, QStringList());
    EXPECT_LE(Start("older company without keys, again"), 60);
    EXPECT_EQ(Ran, QStringList());
    EXPECT_EQ(Scalar(unkeyed), QString());
    // The upgraded tables take the statement's next save as a new company's do.
    TFinanStatementItems back;
    ASSERT_EQ(TFinStatements(AppBaseEngine->DbEngine()).LoadStatementDetails(statement, back), 2);
    *back[1]->AccList = {0};
    EXPECT_TRUE(TFinStatements(AppBaseEngine->DbEngine()).SaveStatementDetails(statement, back));
    EXPECT_EQ(Scalar(rows), saved);
}
