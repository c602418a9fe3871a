// The year close with the stores and ledger steps on a company database of the whole schema:
// what the new period opens with, and what a failing step leaves behind.

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>

#include "../controls/GuiFixture.h"
#include "AccountsTestDb.h"
#include "accounts/AccForward.h"
#include "accounts/AccountsEngine.h"
#include "accounts/FinalAccounts.h"
#include "accounts/forms/FrmEndInterval.h"
#include "appcore/AppConsts.h"
#include "appcore/forms/BaseForm.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportGrid.h"
#include "foundation/ScopedHook.h"
#include "documents/yearclose/YearCloser.h"
#include "stores/yearclose/StoresCloser.h"
#include "support/PdfText.h"
#include "support/TestDb.h"

namespace acctest {
namespace {

int DayNo(int y, int m, int d) { return int(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

// Puts the process-wide list of closing steps back as the test found it.
struct SavedCloserClasses
{
    TCloserModuleClassList Saved = CloserModuleClasses();
    ~SavedCloserClasses() { CloserModuleClasses() = Saved; }
};

class YearClose : public AccountsDbTest
{
protected:
    QStringList SchemaFiles() const override
    {
        QStringList f = AccountsDbTest::SchemaFiles();
        // The words the close says beside its steps' own.
        f << QStringLiteral("sql/seed/06_stores_transfers.sql") << QStringLiteral("sql/seed/14_message_texts.sql");
        return f;
    }
    void SetUp() override
    {
        AccountsDbTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterStoresCloser();
        New = testdb::uniqueName(QStringLiteral("ycnew"));
        End = DayNo(2024, 12, 31);
        // The period's accounts ended their opening stage (its opening balances count through
        // the lines of its opening entry).
        ASSERT_GE(Engine->ExecuteScript(
                      QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('StartDate','%1'), "
                                     "('EndDate','%2'), ('Closed','0'), ('StartedUp01','1'), ('StartedUp02','0') "
                                     "ON DUPLICATE KEY UPDATE SettingValue=VALUES(SettingValue)")
                          .arg(QString::number(DayNo(2024, 1, 1)), QString::number(End))),
                  0);
    }
    void TearDown() override
    {
        if (Engine) {
            Engine->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(New));
            Engine->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(AppConsts::DbId + New));
        }
        AccountsDbTest::TearDown();
    }

    // Two stores: 1,200 items with stock in the first (one of them also received after the
    // end, one priced 0 in its store), one item short of stock in the second.
    void Stock()
    {
        const QString script = QStringLiteral(
            "INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) VALUES "
            "(1, 'M1', 'المستودع الرئيسي', 'Main', 1), (2, 'M2', 'مستودع الفرع', 'Branch', 1);"
            "INSERT INTO stor_items (ItemId, ItemCode, ItemNameA, ItemNameL) SELECT seq, CONCAT('I', seq), CONCAT('صنف ', "
            "seq), CONCAT('Item ', seq) FROM seq_1_to_1202;"
            "INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, PPrice, Price1) SELECT seq, 1, 1, 1, "
            "7, 3, 4 FROM seq_1_to_1202;"
            "INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) SELECT 1, seq, seq, seq, IF(seq=1, 0, 2) "
            "FROM seq_1_to_1200;"
            "UPDATE stor_store_items SET Stock=Stock+5, Qty=Qty+5 WHERE StoreId=1 AND ItemId=2;"
            "INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) VALUES (2, 1201, -4, -4, 5), "
            "(2, 1202, 0, 0, 5);"
            "INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, StoreId, BranchId) VALUES "
            "(500, 203, 2, 'R1', %1, 1, 1);"
            "INSERT INTO doc_det (DocId, StoreId, ItemId, UnitId, UnitFactor, UnitQty, Effect, IsDirty) VALUES "
            "(500, 1, 2, 1, 1, 5, 1, 0)")
                                   .arg(DayNo(2025, 1, 10));
        ASSERT_GE(Engine->ExecuteScript(script), 0) << Engine->LastErrorMsg().toStdString();
    }

    // A chart with a balance-sheet group "01" and a trading group "02", entries of the year
    // (posted, unposted, deleted, one that nets to zero) and one after the end.
    void Ledger()
    {
        AddRow(QStringLiteral("1"), QStringLiteral("01"), 2, 3);
        AddRow(QStringLiteral("11"), QStringLiteral("0101"), 2, 3);
        A = AddRow(QStringLiteral("111"), QStringLiteral("010101"), 2);
        B = AddRow(QStringLiteral("112"), QStringLiteral("010102"), 2);
        GoodsStock = AddRow(QStringLiteral("113"), QStringLiteral("010103"), 2, 0, -10);
        AddRow(QStringLiteral("12"), QStringLiteral("0102"), 2, 1);
        Close = AddRow(QStringLiteral("121"), QStringLiteral("010201"), 2);
        C = AddRow(QStringLiteral("13"), QStringLiteral("0103"), 2);
        AddRow(QStringLiteral("2"), QStringLiteral("02"), 2, 4);
        Exp = AddRow(QStringLiteral("21"), QStringLiteral("0201"), 2);
        Rev = AddRow(QStringLiteral("22"), QStringLiteral("0202"), 2);
        GoodsStart = AddRow(QStringLiteral("23"), QStringLiteral("0203"), 2, 0, -20);
        GoodsEnd = AddRow(QStringLiteral("24"), QStringLiteral("0204"), 2, 0, -30);
        // An old opening balance that counts only through the lines of the old opening entry.
        ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET PrevFund=123 WHERE AccountId=%1").arg(B)), 1);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_ccenters (CostId, CostCode, CostNameA, CostNameL, CodeLen, "
                                      "SubCount) VALUES (1, '1', 'مركز', 'Centre', 1, 0), (2, '10', 'مركز ٢', 'Two', 2, 0)")),
                  2);
        struct Entry
        {
            int DocId;
            int Date;
            int Posted, Deleted;
            quint32 Debit, Credit;
            int Value;
        };
        const Entry entries[] = {
            {11, DayNo(2024, 6, 1), 1, 0, A, Rev, 100},  {12, DayNo(2024, 7, 1), 0, 0, Exp, A, 30},
            {13, DayNo(2024, 8, 1), 1, 1, A, Rev, 999},  {14, DayNo(2024, 9, 1), 1, 0, B, B, 20},
            {15, DayNo(2024, 10, 1), 1, 0, C, Rev, 5},   {16, DayNo(2025, 1, 5), 1, 0, A, Rev, 7},
        };
        for (const Entry &e : entries) {
            const int entryId = e.DocId - 9;
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, Posted, Deleted, "
                                          "BranchId) VALUES (%1, 101, 1, '%1', %2, %3, %4, 1)")
                               .arg(QString::number(e.DocId), QString::number(e.Date), QString::number(e.Posted),
                                    QString::number(e.Deleted))),
                      1);
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_acc_entry (EntryId, EntryTypeId, DocId) VALUES (%1, 2, %2)")
                               .arg(QString::number(entryId), QString::number(e.DocId))),
                      1);
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, OrderIdx, DocId) VALUES "
                                          "(%1, %2, -%4, 0, %5), (%1, %3, %4, 1, %5)")
                               .arg(QString::number(entryId), QString::number(e.Debit), QString::number(e.Credit),
                                    QString::number(e.Value), QString::number(e.DocId))),
                      2);
        }
        // The first entry's debit line lies on cost centre "1".
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_entry_det_cc (EntryId, CostId, ValueL, AccountId, DetCounter, DocId) "
                                      "SELECT EntryId, 1, ValueL, AccountId, DetCounter, DocId FROM acc_entry_det WHERE "
                                      "DocId=11 AND ValueL<0")),
                  1);
    }

    QString NewVal(const QString &Sql) { return Scalar(QString(Sql).replace(QStringLiteral("$N"), QLatin1Char('`') + New + QLatin1Char('`'))); }
    QString Setting(const QString &Db, const QString &Name)
    {
        return Scalar(QStringLiteral("SELECT SettingValue FROM `%1`.admn_settings WHERE SettingName='%2'").arg(Db, Name));
    }

    SavedCloserClasses Saved;
    QString New;
    int End = 0;
    quint32 A = 0, B = 0, C = 0, Close = 0, Exp = 0, Rev = 0, GoodsStock = 0, GoodsStart = 0, GoodsEnd = 0;
};

TEST_F(YearClose, OpensTheNewPeriodWithTheStockAndBalancesOfTheEndDate)
{
    Stock();
    Ledger();
    if (HasFatalFailure())
        return;
    // The stock is valued from the stores.
    SetSetting(QStringLiteral("StockLinkAcc"), QStringLiteral("1"));
    // A project action with its line and contractor.
    ASSERT_GE(Engine->ExecuteScript(
                  QStringLiteral("INSERT INTO cc_contractors (ContractorId, ContractorCode, ContractorNameA) VALUES (3, 'K1', "
                                 "'مقاول'); INSERT INTO cc_actions (HistoryId, HistoryCode, HistoryDate) VALUES (4, 'W1', %1); "
                                 "INSERT INTO cc_actions_details (HistoryId, CCId, Qty, ContractorId, Notes) VALUES (4, 1, 12.5, "
                                 "3, 'سقف')")
                      .arg(End)),
              0);
    TYearCloser c(Engine.get());
    QStringList errors;
    c.OnNotifyError = [&](const QString &t) { errors << t; };
    ASSERT_TRUE(c.EndYear(DbName, New, int(Close))) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();

    // The periods.
    EXPECT_EQ(Setting(DbName, QStringLiteral("Closed")), QStringLiteral("1"));
    EXPECT_EQ(Setting(New, QStringLiteral("Closed")), QStringLiteral("0"));
    EXPECT_EQ(Setting(New, QStringLiteral("OldDb")), DbName);
    EXPECT_EQ(Setting(New, QStringLiteral("StartDate")), QString::number(DayNo(2025, 1, 1)));
    EXPECT_EQ(Setting(New, QStringLiteral("EndDate")), QString::number(DayNo(2025, 12, 31)));
    EXPECT_TRUE(Setting(DbName, QStringLiteral("CloseState")).contains(QStringLiteral("2=5\r\n")));
    EXPECT_TRUE(Setting(DbName, QStringLiteral("CloseState")).contains(QStringLiteral("1=5\r\n")));
    EXPECT_EQ(Setting(New, QStringLiteral("StartedUp01")), QStringLiteral("1"));
    EXPECT_EQ(Setting(New, QStringLiteral("StartedUp02")), QStringLiteral("1"));
    // Work tables are gone; the views and the costing procedures came along.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='%1' AND TABLE_NAME "
                                    "IN ('ssi_tot_in','ssi_tot_out','tmp_acc','tmp_cc')")
                         .arg(New)),
              QStringLiteral("0"));
    // Every view and routine by its definition and the SQL mode it runs under.
    const auto objects = [this](const QString &Db) {
        std::vector<TDbStoredObject> list;
        EXPECT_TRUE(Engine->ListStoredObjects(Db, list));
        QStringList out;
        for (const TDbStoredObject &o : list)
            out << o.KindWord() + QLatin1Char(' ') + o.Name + QLatin1Char('|') + o.SqlMode + QLatin1Char('|') + o.Create;
        return out;
    };
    QStringList oldObjects = objects(DbName);
    // But one: the closed period reads its e-invoicing units' chains from the new period's
    // table, which both advance.
    const QStringList chain = oldObjects.filter(QRegularExpression(QStringLiteral("^VIEW zatca_egs_chain\\|")));
    ASSERT_EQ(chain.size(), 1) << oldObjects.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(chain.first().contains(QStringLiteral("`%1`.`zatca_egs_chain`").arg(New))) << chain.first().toStdString();
    oldObjects.removeAll(chain.first());
    EXPECT_GE(oldObjects.filter(QStringLiteral("VIEW ")).size(), 3);
    EXPECT_GE(oldObjects.filter(QStringLiteral("PROCEDURE ")).size(), 5);
    EXPECT_EQ(objects(New), oldObjects);

    // The documents after the end keep their ids; nothing of the closed year comes along.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT GROUP_CONCAT(DocId ORDER BY DocId) FROM $N.docs WHERE DocTypeId<>202 AND DocId<>"
                                    "(SELECT DocId FROM $N.docs_acc_entry WHERE EntryId=1 AND EntryTypeId=1)")),
              QStringLiteral("16,500"));
    EXPECT_EQ(NewVal(QStringLiteral("SELECT COUNT(*) FROM $N.acc_entry_det WHERE DocId=16")), QStringLiteral("2"));
    EXPECT_EQ(NewVal(QStringLiteral("SELECT COUNT(*) FROM $N.doc_det WHERE DocId=500")), QStringLiteral("1"));

    // Stores: 1,200 items of store 1 in three documents of 500, 500 and 200 lines at the end
    // date; the short item of store 2 in a document that takes stock out, its quantity
    // positive; the store without stock of an item gets no line for it.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY DocId) FROM (SELECT d.DocId, COUNT(*) AS n FROM $N.docs "
                                    "AS d JOIN $N.doc_det AS dd ON dd.DocId=d.DocId WHERE d.DocTypeId=202 AND d.StoreId=1 AND "
                                    "d.DocDate=%1 AND dd.Effect=1 GROUP BY d.DocId) AS x")
                         .arg(End)),
              QStringLiteral("500,500,200"));
    EXPECT_EQ(NewVal(QStringLiteral("SELECT CONCAT(d.StoreId, ' ', dd.ItemId, ' ', dd.Effect, ' ', CAST(dd.UnitQty AS DOUBLE), "
                                    "' ', d.DocDate) FROM $N.docs AS d JOIN $N.doc_det AS dd ON dd.DocId=d.DocId WHERE "
                                    "d.DocTypeId=202 AND d.StoreId=2")),
              QStringLiteral("2 1201 -1 4 %1").arg(End));
    // The stock at the end date: item 2 without what came after; item 1 priced by its unit.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT CAST(dd.UnitQty AS DOUBLE) FROM $N.doc_det dd JOIN $N.docs d USING(DocId) WHERE "
                                    "d.DocTypeId=202 AND dd.ItemId=2")),
              QStringLiteral("2"));
    EXPECT_EQ(NewVal(QStringLiteral("SELECT CAST(dd.UnitPrice AS DOUBLE) FROM $N.doc_det dd JOIN $N.docs d USING(DocId) WHERE "
                                    "d.DocTypeId=202 AND dd.ItemId=1")),
              QStringLiteral("3"));
    // Today's stock is the old database's.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT CAST(Stock AS DOUBLE) FROM $N.stor_store_items WHERE StoreId=1 AND ItemId=2")),
              QStringLiteral("7"));

    // Ledger: leaf accounts of "01" open with their lines up to the end, posted or not,
    // deleted ones left out; a zero sum opens 0 but used; an account without lines opens 0
    // whatever it opened with before.
    auto acc = [&](quint32 Id) {
        return NewVal(QStringLiteral("SELECT CONCAT(CAST(PrevFund AS DOUBLE), ' ', Used) FROM $N.acc_dalil WHERE AccountId=%1")
                          .arg(Id));
    };
    EXPECT_EQ(acc(A), QStringLiteral("-70 1"));
    EXPECT_EQ(acc(B), QStringLiteral("0 1"));
    EXPECT_EQ(acc(C), QStringLiteral("-5 1"));
    EXPECT_EQ(acc(Exp), QStringLiteral("0 0"));
    // The goods in stock stand at the stock value at the end date that the stores step
    // carries (a debit); the year's result (105 revenue less 30 expenses plus that stock)
    // goes to the closing account.
    const QString stock = QStringLiteral("1441181");
    EXPECT_EQ(acc(GoodsStock), QLatin1Char('-') + stock + QStringLiteral(" 1"));
    EXPECT_EQ(acc(Close), QStringLiteral("1441256 0"));
    // The new period's goods at the start open with the stock (a debit), its goods at the
    // end at the same value.
    EXPECT_EQ(acc(GoodsStart), QLatin1Char('-') + stock + QStringLiteral(" 0"));
    EXPECT_EQ(acc(GoodsEnd), stock + QStringLiteral(" 0"));
    // Cost centres alike.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CostCode, ':', CAST(PrevFund AS DOUBLE), ':', Used) ORDER BY "
                                    "CostCode) FROM $N.acc_ccenters")),
              QStringLiteral("1:-100:1,10:0:0"));
    // The projects' tables come along whole.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT CONCAT(a.HistoryCode, ' ', CAST(d.Qty AS DOUBLE), ' ', k.ContractorNameA, ' ', "
                                    "d.Notes) FROM $N.cc_actions AS a JOIN $N.cc_actions_details AS d USING (HistoryId) JOIN "
                                    "$N.cc_contractors AS k ON k.ContractorId=d.ContractorId")),
              QStringLiteral("W1 12.5 مقاول سقف"));

    // The opening entry: number 1, type 1, at the end date, with the lines of the leaf
    // accounts of "01" longer than four characters; the next entry gets a later number.
    EXPECT_EQ(NewVal(QStringLiteral("SELECT CONCAT(d.DocDate, ' ', GROUP_CONCAT(CONCAT(dt.AccountId, '=', CAST(dt.ValueL AS "
                                    "DOUBLE)) ORDER BY dt.AccountId)) FROM $N.docs_acc_entry e JOIN $N.docs d ON "
                                    "d.DocId=e.DocId JOIN $N.acc_entry_det dt ON dt.DocId=e.DocId WHERE e.EntryId=1 AND "
                                    "e.EntryTypeId=1")),
              QStringLiteral("%1 %2=-70,%3=-%4,%5=1441256")
                  .arg(QString::number(End), QString::number(A), QString::number(GoodsStock), stock, QString::number(Close)));
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO `%1`.docs_acc_entry (DocId) VALUES (900)").arg(New)), 1);
    EXPECT_GE(Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt(), 2);
}

TEST_F(YearClose, AFailingStepFailsTheRunAndLeavesTheOldPeriodOpen)
{
    struct Case
    {
        const char *Name;
        const char *Break;
        const char *Mend;
    };
    // The stores step cannot price its stock; the ledger step cannot find the goods accounts.
    const Case cases[] = {
        {"Stores", "ALTER TABLE stor_it_units DROP COLUMN PPrice",
         "ALTER TABLE stor_it_units ADD COLUMN PPrice DECIMAL(19,4) NOT NULL DEFAULT 3"},
        {"Accounts", "ALTER TABLE acc_dalil DROP COLUMN Nature", "ALTER TABLE acc_dalil ADD COLUMN Nature INT NOT NULL DEFAULT 0"},
    };
    Stock();
    Ledger();
    if (HasFatalFailure())
        return;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        ASSERT_GE(Exec(QString::fromLatin1(k.Break)), 0);
        TYearCloser c(Engine.get());
        QStringList errors;
        c.OnNotifyError = [&](const QString &t) { errors << t; };
        EXPECT_FALSE(c.EndYear(DbName, New, int(Close)));
        EXPECT_TRUE(errors.join(QLatin1Char('|')).contains(QLatin1String(k.Name))) << errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Setting(DbName, QStringLiteral("Closed")), QStringLiteral("0"));
        ASSERT_GE(Exec(QString::fromLatin1(k.Mend)), 0);
    }
}

TEST_F(YearClose, CostCentresAreMarkedUsedByTheirOwnLinesAndSavedWhole)
{
    Ledger();
    if (HasFatalFailure())
        return;
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_ccenters SET Closed=1 WHERE CostId=2")), 1);
    TAccountsEngine e;
    TDalilItems all, open;
    ASSERT_TRUE(e.LoadCostCenter(all, 0));
    ASSERT_EQ(all.size(), 2u);
    // "1" has lines and becomes used; "10" shares its first digit but has none.
    EXPECT_EQ(all[0]->Code, QStringLiteral("1"));
    EXPECT_EQ(all[0]->IsUsed, 1);
    EXPECT_EQ(all[1]->Code, QStringLiteral("10"));
    EXPECT_EQ(all[1]->IsUsed, 0);
    EXPECT_TRUE(all[1]->Closed);
    ASSERT_TRUE(e.LoadCostCenter(open, 1));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->Code, QStringLiteral("1"));

    // A save whose second insert fails keeps nothing and leaves the new centres without ids.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE acc_ccenters ADD CONSTRAINT ck_test CHECK (CostCode<>'bad')")), 0);
    TDalilItem renamed = *all[1];
    renamed.AccName.SetAL(loArabic, QStringLiteral("اسم جديد"));
    TDalilItem good, bad;
    good.SetCode(QStringLiteral("2"));
    good.AccName.SetAL(loArabic, QStringLiteral("مركز جديد"));
    bad.SetCode(QStringLiteral("bad"));
    EXPECT_FALSE(e.SaveCostCenter({&renamed, &good, &bad}, {}));
    EXPECT_EQ(good.Id, 0u);
    EXPECT_EQ(bad.Id, 0u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_ccenters")), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CostNameA FROM acc_ccenters WHERE CostId=2")), QStringLiteral("مركز ٢"));
    // Without the bad one it saves, in Arabic too.
    ASSERT_TRUE(e.SaveCostCenter({&renamed, &good}, {}));
    EXPECT_GT(good.Id, 2u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CostNameA FROM acc_ccenters WHERE CostId=2")), QStringLiteral("اسم جديد"));

    // Closing and removing by exact code; a used centre is not removed, a quote in a code
    // is only text.
    EXPECT_TRUE(e.CloseCostCenter(QStringLiteral("1")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Closed ORDER BY CostId) FROM acc_ccenters")), QStringLiteral("1,1,0"));
    EXPECT_FALSE(e.RemoveCostCenter(QStringLiteral("1")));
    EXPECT_FALSE(e.RemoveCostCenter(QStringLiteral("2' OR '1'='1")));
    EXPECT_TRUE(e.RemoveCostCenter(QStringLiteral("2")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_ccenters")), QStringLiteral("2"));
}

// A period whose accounts' opening stage is still open, with a balance typed in it (123.00
// on an account, the funds of the goods accounts being the final accounts' own): the close
// refuses, naming the stage in the user's language, and makes nothing. Only the goods
// accounts' funds left, it runs.
TEST_F(YearClose, AnOpenAccountsOpeningStageWithBalancesTypedRefusesTheClose)
{
    Ledger();
    if (HasFatalFailure())
        return;
    SetSetting(QStringLiteral("StartedUp01"), QStringLiteral("0"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET PrevFund=-500 WHERE AccountId=%1").arg(GoodsStock)), 1);
    const std::pair<TLangOption, const char *> langs[] = {
        {loLatin, "The accounts' opening balances are still open (Accounts > Opening Balances)"},
        {loArabic, "أرصدة أول المدة للحسابات ما زالت مفتوحة (الحسابات > أرصدة أول المدة)"}};
    for (const auto &[lang, words] : langs) {
        SCOPED_TRACE(words);
        Helper->SetLang(lang);
        ScopedHook<TLangOption> working(WorkLang, lang);
        Helper->LoadDbStrings();
        TYearCloser c(Engine.get());
        QStringList errors;
        c.OnNotifyError = [&](const QString &t) { errors << t; };
        EXPECT_FALSE(c.EndYear(DbName, New, int(Close)));
        EXPECT_TRUE(errors.join(QLatin1Char('|')).contains(QString::fromUtf8(words))) << errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(New)), QString()) << "nothing made";
        EXPECT_EQ(Setting(DbName, QStringLiteral("Closed")), QStringLiteral("0"));
    }
    Helper->SetLang(loLatin);
    Helper->LoadDbStrings();
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET PrevFund=0 WHERE AccountId=%1").arg(B)), 1);
    TYearCloser c(Engine.get());
    QStringList errors;
    c.OnNotifyError = [&](const QString &t) { errors << t; };
    EXPECT_TRUE(c.EndYear(DbName, New, int(Close))) << errors.join(QLatin1Char('|')).toStdString();
}

// ---- the period-end window ----------------------------------------------------------------

class EndIntervalWindow : public YearClose
{
protected:
    void SetUp() override
    {
        YearClose::SetUp();
        if (HasFatalFailure())
            return;
        Boxes.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                               TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            if (OnBox)
                OnBox(Msg);
            return Answer;
        });
    }
    void UseLanguage(TLangOption Lang)
    {
        Helper->SetLang(Lang);
        WorkLang = Lang;
        Helper->LoadDbStrings();
    }
    // Next, and whether the page changed.
    bool Next(TJoin_FrmEndInterval *F)
    {
        const int before = F->CurrentPage();
        F->btnNextClick();
        return F->CurrentPage() != before;
    }
    // The whole walk through the checks of a period with documents and entries after the
    // end and an unposted entry, then the close.
    void WalkAndClose(TLangOption Lang);

    QStringList Shown;
    std::function<void(const QString &)> OnBox;
    TMsgBoxButton Answer = msbYes;
    ScopedHook<TMsgBox> Boxes;
};

TEST_F(EndIntervalWindow, WithoutDocumentsOrAccountsAsksOnlyForTheNewDatabase)
{
    SetSetting(QStringLiteral("HasAccounts"), QStringLiteral("0"));
    SetSetting(QStringLiteral("LinkedWithAccount"), QStringLiteral("0"));
    QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
    f->show();
    EXPECT_EQ(f->Flow(), (std::vector<quint8>{0, 6, 7, 8}));
    // Only the documents after the end can be listed without the accounts.
    EXPECT_NE(f->RepOutRange, nullptr);
    EXPECT_EQ(f->RepNotPosted, nullptr);
    EXPECT_EQ(f->RepOutRangeAcc, nullptr);
    EXPECT_EQ(f->RepNotPostedAcc, nullptr);
    EXPECT_EQ(f->CurrentPage(), 0);
    EXPECT_FALSE(f->btnBack->isEnabled());
    ASSERT_TRUE(Next(f));
    ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgNewDb));

    // The name takes Latin letters and digits only: Arabic typed into it is refused.
    f->EdtNewDb->setFocus();
    guitest::typeText(f->EdtNewDb, QStringLiteral("سنة"));
    EXPECT_EQ(f->EdtNewDb->text(), QString());
    EXPECT_FALSE(Next(f));
    ASSERT_EQ(Shown.size(), 1);
    // A name without the edition's prefix gets it; one with it is taken as it is.
    guitest::typeText(f->EdtNewDb, QStringLiteral("Year2025"));
    ASSERT_TRUE(Next(f));
    EXPECT_EQ(f->NewDb(), QStringLiteral("dukanor1_year2025"));
    f->btnBackClick();
    f->EdtNewDb->setText(AppConsts::DbId + QStringLiteral("other"));
    ASSERT_TRUE(Next(f));
    EXPECT_EQ(f->NewDb(), QStringLiteral("dukanor1_other"));
    ASSERT_TRUE(Next(f));
    EXPECT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgProgress));
    EXPECT_EQ(f->btnNext->text(), QStringLiteral("Finish"));
    f->btnCancel->click();
    QCoreApplication::processEvents();
}

TEST_F(EndIntervalWindow, AListPrintsAndIgnoreEmptiesTheUnpostedList)
{
    Stock();
    if (HasFatalFailure())
        return;
    // Document 500 lies after the end; 501 is an unposted sale of the period; 502, a
    // transfer in, makes no entry: no posting takes it, and the close neither lists nor marks
    // it.
    ASSERT_GE(Exec(QStringLiteral("INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                  "MainType) VALUES (301, '301', 'فاتورة مبيعات', 'Sales invoice', 3)")),
              0);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, StoreId, BranchId, "
                                  "Posted) VALUES (501, 301, 3, 'R2', %1, 1, 1, 0), (502, 203, 2, 'T1', %1, 1, 1, 0)")
                       .arg(DayNo(2024, 5, 3))),
              2);
    SetSetting(QStringLiteral("HasAccounts"), QStringLiteral("0"));
    SetSetting(QStringLiteral("LinkedWithAccount"), QStringLiteral("1"));
    QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
    f->show();
    EXPECT_EQ(f->Flow(), (std::vector<quint8>{0, 1, 2, 5, 6, 7, 8}));
    ASSERT_NE(f->RepOutRange, nullptr);
    ASSERT_NE(f->RepNotPosted, nullptr);

    // The list prints its rows as the grid shows them (the report engine's fields), the date
    // as a date text.
    registerReportEngine();
    f->BtnOutRange->click();
    ASSERT_EQ(f->GrdOutRange->RowCount(), 2);
    EXPECT_EQ(f->GrdOutRange->CellText(1, 1), QStringLiteral("R1"));
    const QString printed = testpdf::PrintedText([f](const auto &pdf) { f->RepOutRange->PrintReport(pdf); });
    EXPECT_TRUE(printed.contains(QStringLiteral("R1"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(DateToStr(DayNo(2025, 1, 10)))) << printed.toStdString();

    // Ignore posts the document and empties the list held in memory without reading it again.
    f->BtnNotPosted->click();
    auto *rows = dynamic_cast<TMemoryRecordSet *>(f->RepNotPosted->GetData());
    ASSERT_NE(rows, nullptr) << "the unposted rows are held in memory";
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(f->GrdNotPosted->CellText(1, 1), QStringLiteral("R2"));
    // It asks first, naming the documents it takes out of the accounts.
    Shown.clear();
    f->BtnIgnore->click();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("R2"))) << Shown[0].toStdString();
    EXPECT_EQ(f->RepNotPosted->GetData(), rows);
    EXPECT_EQ(rows->RowCount(), 0);
    EXPECT_EQ(f->GrdNotPosted->RowCount(), 2);
    EXPECT_EQ(f->GrdNotPosted->CellText(1, 1), QString());
    EXPECT_EQ(f->LblCountNotPosted->text(), QStringLiteral("0"));
    EXPECT_FALSE(f->BtnNotPosted->isEnabled());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Posted FROM docs WHERE DocId=501")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Posted FROM docs WHERE DocId=502")), QStringLiteral("0"));
    f->close();
}

// The stock not linked to the ledger, the owner gave 700.00 in the final accounts. The
// close's stock question proposes it (not the stores' value); Cancel writes nothing, the
// goods accounts stay as they were and the wizard stays on its page; OK takes the value.
TEST_F(EndIntervalWindow, TheStockQuestionProposesTheOwnersValueAndCancelWritesNothing)
{
    Stock();
    Ledger();
    if (HasFatalFailure())
        return;
    SetSetting(QStringLiteral("HasAccounts"), QStringLiteral("1"));
    {
        ScopedHook<std::function<bool(const QString &, const QString &, QString &)>> ask(
            FAskStockValue, [](const QString &, const QString &, QString &Value) {
                Value = QStringLiteral("700");
                return true;
            });
        TFinalAccounts fa(Engine.get());
        ASSERT_TRUE(fa.UpdateStoreStock());
    }
    const auto goods = [this] {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Nature, ':', CAST(PrevFund AS DOUBLE)) ORDER BY Nature) "
                                     "FROM acc_dalil WHERE Nature IN (-10, -30)"));
    };
    const QString given = goods();
    ASSERT_EQ(given, QStringLiteral("-30:700,-10:-700"));
    ScopedHook<TSelectTreeAccount> chooser(FSelectTreeAccount, [this](bool, bool, bool, const TSelTreeAccountCallBack &Cb) {
        bool keep = false;
        Cb(Close, QStringLiteral("121"), QStringLiteral("رأس المال"), keep);
    });
    QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
    f->show();
    for (int step = 0; step < 8 && f->CurrentPage() != TJoin_FrmEndInterval::pgCloseAcc; ++step) {
        f->ChkOutRange->setChecked(true);
        f->ChkOutRangeAcc->setChecked(true);
        if (f->CurrentPage() == TJoin_FrmEndInterval::pgNotPostedAcc)
            f->BtnPost->click();
        f->btnNextClick();
    }
    ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgCloseAcc));
    f->BtnSelAcc->click();
    f->ChkFinalRep->setChecked(true);
    // The question as it is shown: the owner's value proposed, then Cancel.
    QString proposed;
    guitest::onNextModal([&](QWidget *W) {
        proposed = W->findChild<QLineEdit *>(QStringLiteral("Edit"))->text();
        QTest::mouseClick(W->findChild<QPushButton *>(QStringLiteral("Cancel")), Qt::LeftButton);
    });
    Shown.clear();
    EXPECT_FALSE(Next(f));
    EXPECT_EQ(QString(proposed).remove(QLatin1Char(',')), QStringLiteral("700.00"));
    EXPECT_EQ(goods(), given) << "Cancel writes nothing";
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    // OK on the proposal keeps the owner's value and goes on.
    guitest::onNextModal([](QWidget *W) { QTest::mouseClick(W->findChild<QPushButton *>(QStringLiteral("OK")), Qt::LeftButton); });
    EXPECT_TRUE(Next(f));
    EXPECT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgNewDb));
    EXPECT_EQ(goods(), given);
    f->close();
}

TEST_F(EndIntervalWindow, AClosingAccountOutsideTheOwnersEquityCannotBeChosen)
{
    Ledger();
    if (HasFatalFailure())
        return;
    SetSetting(QStringLiteral("HasAccounts"), QStringLiteral("1"));
    QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
    struct Case
    {
        quint32 Id;
        const char *Code;
        bool KeepOpen;
        quint32 Taken;
    };
    const Case cases[] = {
        {A, "111", true, 0},        // a balance-sheet account: the chooser stays open
        {Rev, "22", true, 0},       // a trading account
        {0, "", false, 0},          // nothing chosen: said so
        {Close, "121", false, Close},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Code);
        Shown.clear();
        bool keep = !k.KeepOpen;
        f->AccDlg(k.Id, QString::fromLatin1(k.Code), QStringLiteral("حساب"), keep);
        if (k.Id != 0) {
            EXPECT_EQ(keep, k.KeepOpen);
        }
        EXPECT_EQ(f->CloseAccId(), k.Taken);
        EXPECT_EQ(Shown.size(), k.Id == 0 ? 1 : 0);
    }
    EXPECT_EQ(f->EdtAccCode->text(), QStringLiteral("121"));
    f->close();
}

// A period whose end is still ahead of today is closed only once the owner says so (No,
// also Enter pressed on the question as shown, keeps the window on its first page), in the
// owner's language; on the closing account's page
// the account the opening balances' documents are linked to is proposed (a leaf of the
// owners' equity; a link to an account elsewhere, or to a main account, is passed over).
TEST_F(EndIntervalWindow, AsksBeforeAnEndStillAheadAndProposesTheLinkedClosingAccount)
{
    Ledger();
    if (HasFatalFailure())
        return;
    SetSetting(QStringLiteral("HasAccounts"), QStringLiteral("1"));
    const quint32 equity = Scalar(QStringLiteral("SELECT AccountId FROM acc_dalil WHERE OrderCode='0102'")).toUInt();
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_acc_docs (DocTypeId, BranchId, AccountId) VALUES (300, 1, %1), "
                                  "(400, 1, %1), (202, 1, %2), (500, 1, %3), (301, 1, %2)")
                       .arg(QString::number(Close), QString::number(A), QString::number(equity))),
              5);
    const int ahead = TodayDayNumber() + 30;
    SetSetting(QStringLiteral("EndDate"), QString::number(ahead));
    const struct
    {
        TLangOption Lang;
        const char *Asked;
    } cases[] = {
        {loLatin, "The period ends on %1, which is still ahead."},
        {loArabic, "تنتهي الفترة في %1، وهو تاريخ لم يأت بعد."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
        f->show();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgOldDb));
        Shown.clear();
        // The question as it is shown, Enter pressed at once: its default is No, the period
        // stays open.
        {
            QString asked;
            ScopedHook<TMsgBox> shown(MsgBoxHookSlot(), [&](const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon Icon,
                                                            const QString &Caption, TMsgBoxDefButton Def, TMsgBoxModal Modal,
                                                            TMsgBoxLang Lang, TMsgBoxTextAlign Align) {
                asked = Msg;
                guitest::onNextModal([](QWidget *Dlg) { QTest::keyClick(Dlg->focusWidget(), Qt::Key_Return); });
                return MsgBox2(Msg, Buttons, Icon, Caption, Def, Modal, Lang, Align);
            });
            EXPECT_FALSE(Next(f)) << "Enter closed a period whose end is ahead";
            EXPECT_TRUE(asked.startsWith(QString::fromUtf8(c.Asked).arg(DateToStr(ahead)))) << asked.toStdString();
        }
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgOldDb));
        Answer = msbNo;
        EXPECT_FALSE(Next(f));
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_TRUE(Shown[0].startsWith(QString::fromUtf8(c.Asked).arg(DateToStr(ahead)))) << Shown[0].toStdString();
        Answer = msbYes;
        ASSERT_TRUE(Next(f));
        EXPECT_EQ(Shown.size(), 2);
        // Back and on again: asked once.
        f->btnBackClick();
        ASSERT_TRUE(Next(f));
        EXPECT_EQ(Shown.size(), 2);
        for (int step = 0; step < 8 && f->CurrentPage() != TJoin_FrmEndInterval::pgCloseAcc; ++step) {
            f->ChkOutRange->setChecked(true);
            f->ChkOutRangeAcc->setChecked(true);
            if (f->CurrentPage() == TJoin_FrmEndInterval::pgNotPostedAcc)
                f->BtnPost->click();
            f->btnNextClick();
        }
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgCloseAcc));
        EXPECT_EQ(f->CloseAccId(), Close);
        EXPECT_EQ(f->EdtAccCode->text(), QStringLiteral("121"));
        EXPECT_EQ(Shown.size(), 2) << Shown.join(QLatin1Char('|')).toStdString();
        f->close();
    }
}

void EndIntervalWindow::WalkAndClose(TLangOption Lang)
{
    Stock();
    Ledger();
    if (HasFatalFailure())
        return;
    SetSetting(QStringLiteral("HasAccounts"), QStringLiteral("1"));
    SetSetting(QStringLiteral("LinkedWithAccount"), QStringLiteral("1"));
    UseLanguage(Lang);
    const QString tag = Lang == loArabic ? QStringLiteral("ar") : QStringLiteral("en");
    QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
    f->resize(760, 480);
    f->show();
    // The document and the entry after the end, and the unposted entry; no unposted
    // document other than entries.
    EXPECT_EQ(f->Flow(), (std::vector<quint8>{0, 1, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(f->LblCountOutRange->text(), QStringLiteral("1"));
    EXPECT_EQ(f->LblCountNotPostedAcc->text(), QStringLiteral("1"));
    ASSERT_TRUE(Next(f));

    // Each page's check refuses Next until it holds.
    struct Step
    {
        int Page;
        std::function<void()> Fix;
    };
    ScopedHook<TSelectTreeAccount> chooser(FSelectTreeAccount, [this](bool, bool, bool, const TSelTreeAccountCallBack &Cb) {
        // The first choice is refused and the chooser stays open for the second.
        bool keep = false;
        Cb(A, QStringLiteral("111"), QStringLiteral("Cash"), keep);
        EXPECT_TRUE(keep);
        Cb(Close, QStringLiteral("121"), QStringLiteral("رأس المال"), keep);
        EXPECT_FALSE(keep);
    });
    // The stock is not linked to the ledger: its value at the end is asked, the stores' value
    // proposed, and the close carries the answer.
    int asked = 0;
    ScopedHook<std::function<bool(const QString &, const QString &, QString &)>> stockValue(
        FAskStockValue, [&](const QString &, const QString &Prompt, QString &Value) {
            ++asked;
            EXPECT_FALSE(Prompt.isEmpty());
            EXPECT_TRUE(QString(Value).remove(QLatin1Char(',')).startsWith(QStringLiteral("1441188"))) << Value.toStdString();
            Value = QStringLiteral("500");
            return true;
        });
    const Step steps[] = {
        {TJoin_FrmEndInterval::pgOutRange, [&] { f->ChkOutRange->setChecked(true); }},
        {TJoin_FrmEndInterval::pgOutRangeAcc,
         [&] {
             f->BtnOutRangeAcc->click();
             // One caption row and the entry: its date as a date text, its number.
             ASSERT_EQ(f->GrdOutRangeAcc->RowCount(), 2);
             EXPECT_EQ(f->GrdOutRangeAcc->CellText(0, 1), DateToStr(DayNo(2025, 1, 5)));
             EXPECT_EQ(f->GrdOutRangeAcc->CellText(1, 1), QStringLiteral("16"));
             QCoreApplication::processEvents();
             guitest::saveScreenshot(f, QStringLiteral("year-close-list-") + tag);
             f->ChkOutRangeAcc->setChecked(true);
         }},
        {TJoin_FrmEndInterval::pgNotPostedAcc,
         [&] {
             f->BtnNotPostedAcc->click();
             ASSERT_NE(f->RepNotPostedAcc->GetData(), nullptr);
             EXPECT_EQ(f->RepNotPostedAcc->GetData()->RowCount(), 1);
             EXPECT_EQ(f->GrdNotPostedAcc->CellText(1, 1), QStringLiteral("12"));
             f->BtnPost->click();
             EXPECT_EQ(f->LblCountNotPostedAcc->text(), QStringLiteral("0"));
             EXPECT_EQ(f->RepNotPostedAcc->GetData()->RowCount(), 0);
             EXPECT_EQ(f->GrdNotPostedAcc->RowCount(), 2) << "a caption row and one empty row";
             EXPECT_EQ(f->GrdNotPostedAcc->CellText(1, 1), QString());
         }},
        {TJoin_FrmEndInterval::pgCloseAcc,
         [&] {
             EXPECT_EQ(asked, 0) << "asked only once the closing account is chosen and confirmed";
             f->BtnSelAcc->click();
             EXPECT_EQ(f->CloseAccId(), Close);
             EXPECT_FALSE(Next(f)) << "the final reports are not confirmed yet";
             f->ChkFinalRep->setChecked(true);
             QCoreApplication::processEvents();
             guitest::saveScreenshot(f, QStringLiteral("year-close-account-") + tag);
         }},
        {TJoin_FrmEndInterval::pgNewDb, [&] { f->EdtNewDb->setText(New); }},
    };
    for (const Step &st : steps) {
        SCOPED_TRACE(st.Page);
        ASSERT_EQ(f->CurrentPage(), st.Page);
        Shown.clear();
        EXPECT_FALSE(Next(f));
        EXPECT_EQ(Shown.size(), 1);
        st.Fix();
        ASSERT_TRUE(Next(f)) << Shown.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgReminder));
    ASSERT_TRUE(Next(f));
    ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgProgress));

    // Finish runs the close; the progress shows while it runs (kept as it stands when the
    // close is told done), and a second press meanwhile starts nothing.
    bool pressedAgain = false;
    OnBox = [&](const QString &) {
        if (!f)
            return;
        EXPECT_TRUE(f->PbProgress[0]->isVisible());
        // The closer's step in the window's language.
        EXPECT_EQ(f->LblProgress[0]->text(), Lang == loArabic ? QStringLiteral("إنهاء العمل") : QStringLiteral("Finalizing"));
        guitest::saveScreenshot(f, QStringLiteral("year-close-progress-") + tag);
    };
    int notices = 0;
    auto *closer = f->YearCloser();
    const auto shown = closer->OnJobProgress;
    closer->OnJobProgress = [&, shown](TJobProgress *p) {
        shown(p);
        ++notices;
        if (!pressedAgain && f->Running()) {
            pressedAgain = true;
            EXPECT_FALSE(f->DoYearClose());
            f->btnNextClick();
            f->close();
            EXPECT_TRUE(f->isVisible());
        }
    };
    Shown.clear();
    f->btnNextClick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pressedAgain);
    EXPECT_GT(notices, 10);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f.isNull() || !f->isVisible()) << "the window closes after a successful close";
    const QString target = AppConsts::DbId + New;
    EXPECT_EQ(Setting(DbName, QStringLiteral("Closed")), QStringLiteral("1"));
    EXPECT_EQ(Setting(target, QStringLiteral("Closed")), QStringLiteral("0"));
    EXPECT_EQ(asked, 1);
    // The year's result: 75 and the stock of 500 at the end.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(PrevFund AS DOUBLE) FROM `%1`.acc_dalil WHERE AccountId=%2").arg(target, QString::number(Close))),
              QStringLiteral("575"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(PrevFund AS DOUBLE) FROM `%1`.acc_dalil WHERE AccountId=%2")
                         .arg(target, QString::number(GoodsStock))),
              QStringLiteral("-500"));
}

TEST_F(EndIntervalWindow, WalksTheChecksAndClosesThePeriodInEnglish)
{
    WalkAndClose(loLatin);
}

TEST_F(EndIntervalWindow, WalksTheChecksAndClosesThePeriodInArabic)
{
    WalkAndClose(loArabic);
}

TEST_F(EndIntervalWindow, AStoppedServerIsSaidAndTheWindowStaysOpen)
{
    // A connection whose server does not answer (a port nothing listens on).
    TEngineMySql dead;
    dead.Iniate(testdb::host(), testdb::user(), testdb::password(), QString());
    dead.SetPort(1);
    ScopedHook<TAbstractDbEngine *> work(WorkDbEngine, &dead);
    SetSetting(QStringLiteral("HasAccounts"), QStringLiteral("0"));
    QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
    f->show();
    EXPECT_EQ(f->Flow(), (std::vector<quint8>{0, 6, 7, 8}));
    Shown.clear();
    EXPECT_FALSE(f->DoYearClose());
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(f->isVisible());
    f->close();
}

TEST_F(EndIntervalWindow, AStepThatStopsIsToldOnceItsWorkIsUndone)
{
    Stock();
    if (HasFatalFailure())
        return;
    SetSetting(QStringLiteral("HasAccounts"), QStringLiteral("0"));
    // The stores' step makes the opening documents of the new period inside its own
    // transaction; a trigger the close carries over refuses them there.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER yc_refuse BEFORE INSERT ON docs FOR EACH ROW SIGNAL SQLSTATE '45000' "
                                  "SET MESSAGE_TEXT='The store is being audited'")),
              0);
    QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
    f->show();
    ASSERT_EQ(f->Flow(), (std::vector<quint8>{0, 1, 6, 7, 8}));
    ASSERT_TRUE(Next(f));
    f->ChkOutRange->setChecked(true);
    ASSERT_TRUE(Next(f));
    f->EdtNewDb->setText(New);
    ASSERT_TRUE(Next(f)) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(Next(f));
    ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgProgress));
    // The box stands while the user reads it: the closer holds nothing open meanwhile.
    QList<bool> inTransaction;
    OnBox = [&](const QString &) { inTransaction << f->YearCloser()->CloserEngine()->InTransaction(); };
    Shown.clear();
    f->btnNextClick();
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(inTransaction, QList<bool>{false});
    EXPECT_TRUE(Shown[0].contains(QLatin1String("The year close stopped at an error"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(QLatin1String("The store is being audited"))) << Shown[0].toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Setting(DbName, QStringLiteral("Closed")), QStringLiteral("0"));
    f->close();
    Exec(QStringLiteral("DROP TRIGGER IF EXISTS yc_refuse"));
}

} // namespace
} // namespace acctest
