/*
 * Checks the vouchers that the safes module writes by itself: from a day's payment rows, for a
 * transfer between two safes, and for opening and closing balances; the last test then posts
 * vouchers to the accounts. The tests prepare rows in the test database, call the module and read
 * docs and docs_safes back as one joined text. Much of it turns on transactions: a run that fails
 * part way must leave neither vouchers nor used-up voucher numbers. The day's run relies on its
 * caller's transaction for this, while a failed transfer takes back its own rows.
 */
#include <stdexcept>

#include "SafesTestDb.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/DbObject.h"
#include "foundation/db/TransactionGuard.h"
#include "safes/RegisterSafes.h"
#include "safes/SafesEngine.h"
#include "documents/UserPrompts.h"

namespace safestest {
namespace {

using DayVoucherTest = SafesDbTest;

// One payment row as the day's end reads them: description, safe, party, kind, method,
// currency, amounts, direction, invoice, paper text, branch, date, invoice number.
QString Row(const char *Desc, int Safe, int Party, int Kind, int Pm, const char *Amount, int Direction, int Source,
            const QString &Paper, int Date, const char *Number)
{
    // All texts go in with one arg() call, which does not scan inserted text again, so a percent
    // sign in a description does no harm. %6 fills both amounts, and %10 is read as a two-digit
    // place, not as %1 and a 0.
    return QStringLiteral("SELECT 0, 0, 0, '%1', %2, %3, %4, %5, 0, 1, %6, %6, %7, %8, '%9', 1, %10, '%11'")
        .arg(QString::fromUtf8(Desc), QString::number(Safe), QString::number(Party), QString::number(Kind),
             QString::number(Pm), QString::fromLatin1(Amount), QString::number(Direction), QString::number(Source),
             Paper, QString::number(Date), QString::fromLatin1(Number));
}

TEST_F(DayVoucherTest, EachPaymentRowBecomesAVoucherOfTheDay)
{
    registerSafes();
    // The day's end reaches the vouchers through this hook, which must be set once registerSafes()
    // has run.
    ASSERT_TRUE(FMakeSafeDocSales);
    // The direction picks the voucher: -1 a payment (502), 1 a receipt (501), 0 none. The methods
    // 1, 2 and 3 give a voucher without paper, one with a cheque and one with a card payment.
    const QString rows = QStringList{Row("نقدا", Safe1, CustAll, 1, 1, "30", -1, 9001, QString(), 45001, "INV1"),
                                     Row("none", Safe1, CustAll, 1, 1, "5", 0, 9004, QString(), 45001, "INV4"),
                                     Row("cheque", Safe1, CustAll, 1, 2, "80", 1, 9002, QStringLiteral("CH-9"), 45002,
                                         "INV2"),
                                     Row("purchase", Safe1, Supplier, 2, 3, "25", -1, 9003, QString(), 45003, "INV3")}
                             .join(QStringLiteral(" UNION ALL "));
    auto rs = Engine->CreateRecordSet(QString(), rows);
    ASSERT_TRUE(rs);
    {
        TTransactionGuard trans(Engine.get());
        ASSERT_TRUE(FMakeSafeDocSales(7, 45010, rs.get(), QStringLiteral("Day 7")));
        ASSERT_TRUE(trans.Commit());
    }
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=5")), 3) << "the row without a direction is skipped";
    // The last two columns are comparisons giving 1 or 0, so the text does not depend on the
    // generated ids of the papers.
    const QString doc = QStringLiteral(
        "SELECT CONCAT(d.DocTypeId, ',', d.DocCode, ',', d.DocDate, ',', d.IsSystem, ',', d.BranchId, ',', d.SafeId, ',', "
        "d.Posted, ',', ds.Effect, ',', ds.IsSales, ',', ds.SourceDoc, ',', ds.OtherSideType, ',', ds.OtherSideId, ',', "
        "ds.PmId, ',', ds.ValueL, ',', ds.CheckId > 0, ',', ds.CrdPaymentId > 0) FROM docs AS d INNER JOIN docs_safes "
        "AS ds ON ds.DocId=d.DocId WHERE ds.SourceDoc=%1");
    // The voucher takes the run's date 45010, not the row's 45001. Payments count from 1 and
    // receipts go on from safe 1's counter of 41, which is why the receipt below is 01/00042 and
    // the next payment 01/00002.
    EXPECT_EQ(Scalar(doc.arg(9001)), QStringLiteral("502,01/00001,45010,1,1,1,0,-1,1,9001,1,101,1,30.0000,0,0"));
    EXPECT_EQ(Scalar(doc.arg(9002)), QStringLiteral("501,01/00042,45010,1,1,1,0,1,1,9002,1,101,2,80.0000,1,0"));
    EXPECT_EQ(Scalar(doc.arg(9003)), QStringLiteral("502,01/00002,45010,1,1,1,0,-1,1,9003,2,103,3,25.0000,0,1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocNotes FROM docs WHERE DocCode='01/00001'")),
              QStringLiteral("نقدا\r\nDay 7"));
    // The cheque of the customer: the invoice number where the row gives no number or bank.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CheckNo, ',', BankName, ',', CheckDate, ',', CheckValueL, ',', "
                                    "IsOurs, ',', IssuerTypeId, ',', IssuerId) FROM bnk_checks")),
              QStringLiteral("CH-9,INV2,45002,80.0000,0,1,101"));
    // The card row brings no paper text, so the invoice number INV3 serves as the payment's
    // number; its date is the row's own 45003.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CrdPaymentNo, ',', CrdPaymentDate, ',', CrdPaymentValue, ',', PmId) "
                                    "FROM bnk_cards_payments")),
              QStringLiteral("INV3,45003,25.0000,3"));
    EXPECT_EQ(Count(QStringLiteral("docs_safes_vat")), 0);

    // A day without rows is a success with nothing to write, while a null record set is a failure.
    auto empty = Engine->CreateRecordSet(QString(), QStringLiteral("SELECT 1 FROM docs WHERE 0"));
    EXPECT_TRUE(TSafesModule::SaveSafeDocsSales(7, 45010, empty.get(), QString()));
    EXPECT_FALSE(TSafesModule::SaveSafeDocsSales(7, 45010, nullptr, QString()));
}

// A paper payment row whose voucher line has no payment to take it stops the run; the
// caller's transaction takes back the vouchers made before it.
TEST_F(DayVoucherTest, APaymentWithoutItsPaperStopsTheRunAndNothingStays)
{
    // The cash row is good and comes first, so a voucher has already been made when method 99
    // stops the run.
    const QString rows = Row("cash", Safe1, CustAll, 1, 1, "30", 1, 9001, QString(), 45001, "INV1")
                         + QStringLiteral(" UNION ALL ")
                         + Row("unknown", Safe1, CustAll, 1, 99, "12", 1, 9005, QString(), 45001, "INV9");
    auto rs = Engine->CreateRecordSet(QString(), rows);
    ASSERT_TRUE(rs);
    QString error;
    try {
        // The exception leaves this block before Commit(), and the guard's destructor rolls back
        // what was written.
        TTransactionGuard trans(Engine.get());
        TSafesModule::SaveSafeDocsSales(7, 45010, rs.get(), QString());
        trans.Commit();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(error, QStringLiteral("payment error in invoice :INV9"));
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=5")), 0);
    // The first receipt had taken number 42; the counter is back at 41, so the rollback covers the
    // numbers too and leaves no gap.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT InDocCounter FROM saf_safes WHERE SafeId=1")), QStringLiteral("41"));
}

using TransferTest = SafesDbTest;

TEST_F(TransferTest, APaymentAndAReceiptNamingEachOther)
{
    ASSERT_TRUE(TSafesModule::DoTransfare(45005, Safe1, Bank7, M("100"), QStringLiteral("تحويل"), Engine.get()));
    // The join follows o's link to d and the compared column follows d's link to o, so a 1 there
    // proves that both vouchers name each other.
    const QString row = QStringLiteral(
        "SELECT CONCAT(d.DocTypeId, ',', d.IsSystem, ',', ds.SafeId, ',', ds.Effect, ',', ds.OtherSideType, ',', "
        "ds.OtherSideId, ',', ds.IsSlave, ',', ds.ValueL, ',', ds.CustName, ',', d.OtherDocId = o.DocId, ',', "
        "o.DocTypeId) FROM docs AS d INNER JOIN docs_safes AS ds ON ds.DocId=d.DocId INNER JOIN docs AS o ON "
        "o.OtherDocId=d.DocId WHERE d.DocTypeId=%1");
    EXPECT_EQ(Scalar(row.arg(502)), QStringLiteral("502,1,1,-1,3,7,0,100.0000,Bank 7,1,501"));
    EXPECT_EQ(Scalar(row.arg(501)), QStringLiteral("501,1,7,1,6,1,1,100.0000,Main safe,1,502"));
    EXPECT_EQ(Count(QStringLiteral("docs")), 2);

    // Nothing to move: nothing is written.
    const struct
    {
        quint32 From, To;
        const char *Amount;
    } refused[] = {{Safe1, Safe1, "5"}, {0, Bank7, "5"}, {Safe1, Bank7, "0"}, {Safe1, Bank7, "-3"}};
    for (const auto &r : refused)
        EXPECT_FALSE(TSafesModule::DoTransfare(45005, r.From, r.To, M(r.Amount), QString(), Engine.get()))
            << r.From << " " << r.To << " " << r.Amount;
    EXPECT_EQ(Count(QStringLiteral("docs")), 2);
}

TEST_F(TransferTest, AFailingReceiptTakesBackThePayment)
{
    // The trigger refuses only the slave row, so the receipt fails while the payment can be
    // written.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER no_slave BEFORE INSERT ON docs_safes FOR EACH ROW BEGIN IF NEW.IsSlave=1 "
                                  "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END")),
              0);
    EXPECT_FALSE(TSafesModule::DoTransfare(45005, Safe1, Safe2, M("100"), QString(), Engine.get()));
    Exec(QStringLiteral("DROP TRIGGER no_slave"));
    EXPECT_EQ(Count(QStringLiteral("docs")), 0);
    EXPECT_EQ(Count(QStringLiteral("docs_safes")), 0);
    // The payment's number is given back as well.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT OutDocCounter FROM saf_safes WHERE SafeId=1")), QStringLiteral("0"));
}

using OpeningTest = SafesDbTest;

TEST_F(OpeningTest, OpeningBalancesBecomeVouchersOfTheStartDate)
{
    // The sign of the balance becomes the voucher's effect and the value is stored positive: -250
    // gives -1 and 250.0000, 75.5 gives 1 and 75.5000.
    ASSERT_GE(Exec(QStringLiteral("UPDATE saf_safes SET PrevFund=-250 WHERE SafeId=1")), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE saf_safes SET PrevFund=75.5 WHERE SafeId=7")), 1);
    ASSERT_TRUE(TSafesModule::End_StartUp(Engine.get()));
    // ORDER BY fixes the order of the joined rows. As the whole table is joined, the text also
    // shows that no other safe got a voucher.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.DocTypeId, ',', d.DocDate, ',', d.IsSystem, ',', "
                                    "ds.SafeId, ',', ds.Effect, ',', ds.ValueL, ',', ds.OtherSideType, ',', "
                                    "ds.OtherSideId, ',', ds.PmId) ORDER BY ds.SafeId SEPARATOR ';') FROM docs AS d "
                                    "INNER JOIN docs_safes AS ds ON ds.DocId=d.DocId")),
              QStringLiteral("500,45000,1,1,-1,250.0000,5,0,1;500,45000,1,7,1,75.5000,5,0,1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='StartedUp05'")),
              QStringLiteral("1"));
}

TEST_F(OpeningTest, ClosingRowsKeepTheirPapersAndAnUnknownSafeIsReportedAfterwards)
{
    ASSERT_GE(Exec(QStringLiteral("CREATE TABLE dtd_safes (SafeId INT, L DECIMAL(18,4), PmId INT, CrdPaymentId INT, "
                                  "CheckId INT)")),
              0);
    // Only the first row gives a voucher: 4444 is no known safe, and the third row has a balance
    // of 0.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO dtd_safes VALUES (1, 40, 2, 0, 31), (4444, 10, 1, 0, 0), (2, 0, 1, 0, 0)")),
              1);
    // The notice comes once the vouchers' transaction has ended (no locks held while it
    // waits for the user).
    QStringList notices;
    // Replaces the message to the user. A notice that came while the transaction was still open
    // would get the prefix and fail the comparison at the end.
    ScopedHook<std::function<void(TUserNoticeKind, const QString &)>> notify(
        UserPrompts().Notify, [&](TUserNoticeKind, const QString &Text) {
            notices << (Engine->InTransaction() ? QStringLiteral("inside: ") : QString()) + Text;
        });
    int progress = 0, one = 1;
    // The callback gets &one back as its Data and adds it for each voucher made, so progress
    // counts vouchers: one here.
    ASSERT_TRUE(TSafesModule::CloseDb_StartUp(45100, [&](void *Data, TSafeDoc *) { progress += *static_cast<int *>(Data); },
                                              &one, Engine.get()));
    Exec(QStringLiteral("DROP TABLE dtd_safes"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.DocDate, ',', ds.SafeId, ',', ds.PmId, ',', "
                                    "ds.CheckId, ',', ds.ValueL)) FROM docs AS d INNER JOIN docs_safes AS ds ON "
                                    "ds.DocId=d.DocId")),
                  QStringLiteral("45100,1,2,31,40.0000"));
    // Said by its message (the missing safe's number in it), not by "Error Code : 5009".
    EXPECT_EQ(TModule::AppErrorList().KeyOfCode(seStartUpSafeMissing), QStringLiteral("NotifyStartUpSafeMissing"));
    EXPECT_EQ(notices,
              QStringList{FormatModuleMsg(TModule::AppErrorList().GetMsgByCode(seStartUpSafeMissing), {4444})});
    EXPECT_EQ(progress, 1) << "one voucher made";
}

using SafesPostingTest = SafesDbTest;

TEST_F(SafesPostingTest, VouchersAndTheDaysVouchersArePostedOnce)
{
    // Safe 1 on account 10, the customer on 20, the expense client on 30.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_dalil (AccountId, AccountCode, SubCount) VALUES (10, '10', 0), (20, "
                                  "'20', 0), (30, '30', 0)")),
              1);
    ASSERT_TRUE(SetSafeAccount(Safe1, 10));
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_acc_customer (CustId, BranchId, AccountId) VALUES (101, 0, 20)")), 1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_acc_safe_clients (ClientId, BranchId, AccountId) VALUES (5, 0, 30)")),
              1);
    TTestSafesModule *rec = Module(dtSafeReceipt);
    Fill(rec->SafeDoc(), 1, CustAll, "60");
    ASSERT_TRUE(rec->DocSave());
    TTestSafesModule *pay = Module(dtSafePayment);
    Fill(pay->SafeDoc(), 4, Client, "15");
    ASSERT_TRUE(pay->DocSave());
    // A voucher of a day's end waits as semi-posted.
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET Posted=2 WHERE DocId=%1").arg(pay->Doc()->DocId())), 1);

    QList<QStringList> entries;
    ScopedHook<TMakeModuleEntryFunc> maker(FMakeModuleEntry, EntryRowsInto(entries));
    TPostDataSafe data;
    ScopedHook<TAbstractDbEngine *> engine(TPostDataSafe::FEngine, Engine.get());
    data.CheckFilterValue(0, Safe1);
    ASSERT_TRUE(data.LoadReport());
    ASSERT_EQ(data.RepList().Count(), 2);
    // Each voucher is listed with its value.
    EXPECT_EQ((QStringList{data.RepList().Items(0)->MoneyValue.toString(), data.RepList().Items(1)->MoneyValue.toString()}),
              (QStringList{QStringLiteral("60"), QStringLiteral("15")}));
    data.RepList().Sel_All();
    // The result is kept so that the entry maker's errors can be reported first; an ASSERT here
    // would end the test before them.
    const bool posted = data.PostTrans(loLatin);
    if (!posted && data.LastEntryMaker())
        for (const auto &h : data.LastEntryMaker()->ErrorList())
            ADD_FAILURE() << int(h->FErrType) << " " << (h->FSqlError ? h->FSqlError->ErrMsg.toStdString() + h->FSqlError->Sql.toStdString() : std::string());
    ASSERT_TRUE(posted);
    ASSERT_EQ(entries.size(), 2);
    // A debit is negative in the ledger: the receipt debits the safe, the payment credits it.
    EXPECT_EQ(entries[0], (QStringList{QStringLiteral("10:-60.0000"), QStringLiteral("20:60.0000")}));
    // The payment of 15 is the receipt turned round: the safe's account 10 gets +15 and the
    // client's account 30 gets -15.
    EXPECT_EQ(entries[1], (QStringList{QStringLiteral("10:15.0000"), QStringLiteral("30:-15.0000")}));
    // The payment stood at Posted=2 before the run, so the semi-posted voucher is taken along and
    // ends at 1 too.
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("Posted=1")), 2);
    // A second run finds nothing to post.
    ASSERT_TRUE(data.LoadReport());
    EXPECT_EQ(data.RepList().Count(), 0);
}

} // namespace
} // namespace safestest
