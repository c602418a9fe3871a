// The stored procedures at a start: a company this program made holds them as the start-up
// would write them, so a start re-creates none; a company holding an older or different one
// gets this program's.

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

#include "ProgramStart.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/StartUp.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "einvoice/ZatcaUpgrade.h"
#include "fixture/NewCompany.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/StoreDetSerials.h"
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

// The steps run once a build on a database: a start of the same build and steps finds the
// database marked and runs none; another build or another set of steps runs them again; a
// step that failed leaves no mark, so the next start tries them all again.
TEST_F(StartUpRoutinesTest, TheStepsRunOnceABuildAndAgainAfterAFailure)
{
    const QString marks = QStringLiteral("SELECT COUNT(*) FROM admn_upgrade_marks");
    UpgradeSteps::TakeRunLog();
    // A new company's first start runs them and marks it.
    StartProgram();
    EXPECT_EQ(UpgradeSteps::TakeRunLog(), UpgradeStepNames());
    EXPECT_EQ(Scalar(marks), QStringLiteral("1"));
    StopProgram();
    StartProgram();
    EXPECT_EQ(UpgradeSteps::TakeRunLog(), QStringList());
    EXPECT_FALSE(TProgramSession::UpgradeDatabase());
    EXPECT_NE(UpgradeMark(QStringLiteral("another build")), UpgradeMark(QStringLiteral("a build")));

    EXPECT_TRUE(RunUpgradeStepsOnce(QStringLiteral("another build")));
    EXPECT_EQ(UpgradeSteps::TakeRunLog(), UpgradeStepNames());
    EXPECT_EQ(Scalar(marks), QStringLiteral("2"));
    EXPECT_FALSE(RunUpgradeStepsOnce(QStringLiteral("another build")));

    // The last step fails after its work (a statement the server refuses).
    const QString last = UpgradeStepNames().constLast();
    const UpgradeSteps::TStep step = UpgradeSteps::Registered(last);
    ASSERT_TRUE(step);
    UpgradeSteps::Register(last, [step] {
        step();
        TDbObject db;
        db.ExecuteSimpleQuery(QStringLiteral("UPDATE no_such_table SET x = 1"));
    });
    Shown.clear();
    EXPECT_TRUE(RunUpgradeStepsOnce(QStringLiteral("a third build")));
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Scalar(marks), QStringLiteral("2"));
    EXPECT_TRUE(RunUpgradeStepsOnce(QStringLiteral("a third build")));
    UpgradeSteps::Register(last, step);
    EXPECT_TRUE(RunUpgradeStepsOnce(QStringLiteral("a third build")));
    EXPECT_EQ(Scalar(marks), QStringLiteral("3"));
    EXPECT_FALSE(RunUpgradeStepsOnce(QStringLiteral("a third build")));

    // A database of a version before the marks has no table for them: the steps run and
    // the table is made for the mark.
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("DROP TABLE admn_upgrade_marks")), 0);
    Shown.clear();
    EXPECT_TRUE(RunUpgradeStepsOnce(QStringLiteral("a third build")));
    EXPECT_EQ(Shown, QStringList());
    EXPECT_EQ(Scalar(marks), QStringLiteral("1"));
    EXPECT_FALSE(RunUpgradeStepsOnce(QStringLiteral("a third build")));
}
