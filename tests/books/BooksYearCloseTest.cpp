// The year closed through the period-end window on the books' company, as an accountant closes
// it: the new year opens with the closed year's balance sheet account by account (the goods at
// the closing stock value, the capital with the year's result as the final accounts state it),
// every safe and bank account at its ledger balance, and the closed year's dates stay closed.

#include <QApplication>
#include <QCheckBox>
#include <functional>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <map>
#include <ostream>

#include "BooksCompany.h"
#include "BooksDocs.h"
#include "accounts/AccDoc.h"
#include "accounts/AccountsModule.h"
#include "accounts/FinStatements.h"
#include "accounts/FinalAccounts.h"
#include "accounts/LedgerQueries.h"
#include "accounts/OpeningBalances.h"
#include "accounts/forms/FrmEndInterval.h"
#include "accounts/forms/FrmEndStartUp.h"
#include "accounts/forms/FrmFinancialStatements.h"
#include "admin/startup/EndStartupForms.h"
#include "accounts/yearclose/AccountsCloser.h"
#include "appcore/AppConsts.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "documents/DocConsts.h"
#include "documents/yearclose/YearCloser.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "safes/SafeDoc.h"
#include "safes/SafesEngine.h"
#include "safes/SafesModule.h"
#include "safes/yearclose/SafesCloser.h"
#include "stores/yearclose/StoresCloser.h"
#include "support/PrintQString.h"
#include "support/TestDb.h"
#include "support/YearClosers.h"
#include "trade/PostDataSale.h"
#include "trade/PurchSalesData.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/yearclose/SalesCloser.h"
#include "support/TestEnv.h"

// Amounts as the accountant reads them in a failing comparison.
inline void PrintTo(const Money &Value, std::ostream *Os)
{
    *Os << Value.toString().toStdString();
}

namespace books {
namespace {

// Puts the process-wide list of closing steps back as the test found it.
struct SavedCloseSteps
{
    TCloserModuleClassList Saved = CloserModuleClasses();
    ~SavedCloseSteps() { CloserModuleClasses() = Saved; }
};

// A module that keeps what its document told the user instead of showing it.
template <class TBase>
class TTelling : public TBase
{
public:
    using TBase::TBase;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &) override
    {
        Handled = true;
        Told << MsgCode;
    }
    TConfirmResult DoConfirmUser(bool &Handled, void *, int, bool, const QVariantList &) override
    {
        Handled = true;
        return crYes;
    }
    QList<int> Told;
};

// The same for a sale: a stock notice is kept too, and nothing is printed after the save.
class TTellingSale : public TTelling<TSaleModule>
{
public:
    using TTelling<TSaleModule>::TTelling;
    void NotifyStoreError(const QString &) override { Told << -1; }
    void AfterDocSave() override {}
};

class BooksYearClose : public BooksTest
{
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        if (HasFatalFailure())
            return;
        Docs = std::make_unique<TBooksDocs>(*Engine, *Env);
        // The program's windows work on its connection.
        Work.Install(WorkDbEngine, Engine.get());
        testdb::registerEveryCloser();
        Fresh = testdb::uniqueName(QStringLiteral("booksclose"));
        Target = AppConsts::DbId + Fresh;
        Boxes.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                               TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return Reply ? Reply(Msg) : msbYes;
        });
    }
    void TearDown() override
    {
        if (Engine) {
            Engine->UseDatabase(DbName);
            for (const QString &db : QStringList{Target} + Further)
                Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(db));
        }
        Docs.reset();
        BooksTest::TearDown();
    }
    bool PostSafe(quint32 Safe, QList<qint64> *Posted = nullptr)
    {
        std::unique_ptr<TPostDataSafe> data =
            TSafesModule::GetSafeType(Safe) == 1 ? std::make_unique<TPostDataBank>() : std::make_unique<TPostDataSafe>();
        data->CheckFilterValue(0, int(Safe));
        return PostAll(*data, Posted);
    }
    // A safe's own balance: the sum of its vouchers' lines.
    Money OwnBalance(const QString &Db, quint32 Safe)
    {
        return Money::fromString(Scalar(QStringLiteral("SELECT IFNULL(SUM(ds.ValueL*ds.Effect), 0) FROM `%1`.docs_safes AS ds "
                                                       "JOIN `%1`.docs AS d ON d.DocId=ds.DocId WHERE d.Deleted=0 AND "
                                                       "ds.SafeId=%2")
                                            .arg(Db, QString::number(Safe))));
    }
    // The first day ended for the salesman and the purchase man, then their documents and
    // the main safe's vouchers posted.
    bool EndDayAndPost()
    {
        TPostDataPurch purchases;
        return Docs->ApproveDay(Branch1, Salesman1, Day1, SafeMain)
               && Docs->ApprovePurchases(Branch1, PurchaseMan, Day1, SafeMain) && PostSales(Salesman1)
               && PostAll(purchases) && PostSafe(SafeMain);
    }
    // The rice year, by hand (rice, no VAT: bought at 25.00, sold at 33.30): capital 1000.00
    // into the main safe; 4 rice bought from supplier A on credit (100.00); one sold to
    // customer A on credit (33.30); customer A pays 20.00; the day ended and posted. The
    // stock at the end: 3 rice = 75.00; the result 33.30 - 100.00 + 75.00 = 8.30.
    bool WorkTheRiceYear()
    {
        return Docs->Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 5, .Party = AccCapital, .Amount = "1000"})
               && Docs->Trade({.Type = 401, .Party = SuppA, .Man = PurchaseMan, .Lines = {{ItemRice, "4", "25"}}})
               && Docs->Trade({.Type = 301, .Party = CustA, .Man = Salesman1, .Lines = {{ItemRice, "1", "33.3"}}})
               && Docs->Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 1, .Party = CustA, .Amount = "20"})
               && EndDayAndPost();
    }
    // Its balance sheet at the end (with the result 8.30): the safe 1020.00, customer A 13.30
    // and the goods 75.00 debits; supplier A 100.00 and the capital 1000.00 credits.
    static std::map<quint32, Money> RiceYearSheet()
    {
        return {{AccSafeMain, M("-1020")}, {AccCustA, M("-13.3")}, {AccStock, M("-75")}, {AccSuppA, M("100")},
                {AccCapital, M("1000")}};
    }
    // An account's ledger balance (credit positive) from the entries dated before Before.
    Money LedgerBalance(const QString &Db, quint32 Account, int Before)
    {
        return Money::fromString(Scalar(QStringLiteral("SELECT IFNULL(SUM(dt.ValueL), 0) FROM `%1`.acc_entry_det AS dt JOIN "
                                                       "`%1`.docs AS d ON d.DocId=dt.DocId WHERE d.Deleted=0 AND "
                                                       "dt.AccountId=%2 AND d.DocDate<%3")
                                            .arg(Db, QString::number(Account), QString::number(Before))));
    }
    // The final accounts as the accountant reads them (the stock value brought in first): the
    // balance sheet, the last stage (order code "01"), per leaf account its value (credit
    // positive, accounts at 0 left out), and the result carried into it from the stage
    // before.
    std::map<quint32, Money> BalanceSheet(Money &Result, TFinalRepData *Data = nullptr)
    {
        TFinalAccounts fa(Engine.get());
        // As the final accounts' window: a closed period's stock is not valued again.
        if (!Env->Helper()->Closed()) {
            EXPECT_TRUE(fa.UpdateStoreStock());
        }
        TFinalRepData own;
        TFinalRepData &data = Data ? *Data : own;
        EXPECT_TRUE(fa.LoadFinalRep(data));
        std::map<quint32, Money> sheet;
        Result = Money();
        for (int side = 0; side < 2; ++side)
            for (const auto &row : data.Lists[3][side]) {
                const Money v = side == 0 ? -row->AccValue : row->AccValue;
                if (row->Code.endsWith(QStringLiteral("999998"))) {
                    Result = v;
                    continue;
                }
                const QString leaf = Scalar(QStringLiteral("SELECT CONCAT(AccountId, ':', SubCount) FROM acc_dalil WHERE "
                                                           "OrderCode='%1'")
                                                .arg(row->Code));
                if (leaf.endsWith(QStringLiteral(":0")) && v != Money())
                    sheet[leaf.section(QLatin1Char(':'), 0, 0).toUInt()] = v;
            }
        return sheet;
    }
    // The year closed through the period-end window's own pages into the database Fresh (or
    // Name), the capital taking the result.
    void CloseYear(const QString &Name = QString())
    {
        const QString capitalCode =
            Scalar(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE AccountId=%1").arg(AccCapital));
        QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
        f->show();
        f->btnNextClick();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgCloseAcc));
        f->EdtAccCode->setFocus();
        f->EdtAccCode->selectAll();
        QTest::keyClicks(f->EdtAccCode, capitalCode);
        QTest::keyClick(f->EdtAccCode, Qt::Key_Return);
        ASSERT_EQ(f->CloseAccId(), int(AccCapital));
        FinishClose(f, Name);
    }
    // Logged in to Db as the log-in does; back in the company's own database when the guard
    // ends.
    auto WorkIn(const QString &Db)
    {
        Env->Helper()->SetWorkDb(Db);
        Env->Helper()->GetSettings();
        return qScopeGuard([this] {
            Env->Helper()->SetWorkDb(DbName);
            Env->Helper()->GetSettings();
        });
    }
    // From the closing account's page on: the final reports reviewed, the new database named
    // Fresh (or Name), the close run; its last message names the new database, the messages
    // before it hold the texts Asked (one each).
    void FinishClose(TJoin_FrmEndInterval *f, const QString &Name = QString(), const QStringList &Asked = {})
    {
        const QString name = Name.isEmpty() ? Fresh : Name;
        f->ChkFinalRep->setChecked(true);
        f->btnNextClick();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgNewDb)) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(testdb::ToTheLastPage(f, name));
        Shown.clear();
        f->btnNextClick();
        QCoreApplication::processEvents();
        ASSERT_EQ(Shown.size(), Asked.size() + 1) << Shown.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < Asked.size(); ++i)
            EXPECT_TRUE(Shown[i].contains(Asked[i])) << Shown[i].toStdString();
        ASSERT_TRUE(Shown.last().contains(name)) << Shown.last().toStdString();
    }
    // Rows of a report's SQL run as the report windows run it (a script on the one
    // connection): the columns asked for of every row, "a/b/c" (amounts as plain numbers),
    // joined by " | "; rows whose asked amounts are all 0 left out when Skip0 is set.
    QString ReportRows(const QString &Sql, std::initializer_list<int> Cols, bool Skip0 = false)
    {
        TScriptScope script(Engine.get());
        TDbObject db(Engine.get());
        std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(Sql);
        if (!rs)
            return QStringLiteral("(failed: %1)").arg(db.ErrorNo());
        QStringList rows;
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
            QStringList cols;
            bool any = false;
            for (int c : Cols) {
                const QString v = rs->GetFieldValue(c).toString();
                bool ok = false;
                const Money m = Money::fromString(v, &ok);
                cols << (ok ? m.toString() : v);
                any = any || (ok && c != *Cols.begin() && m != Money());
            }
            if (any || !Skip0)
                rows << cols.join(QLatin1Char('/'));
        }
        return rows.join(QStringLiteral(" | "));
    }

    std::unique_ptr<TBooksDocs> Docs;
    SavedCloseSteps Saved;
    ScopedHook<TAbstractDbEngine *> Work;
    ScopedHook<TMsgBox> Boxes;
    QStringList Shown;
    // The answer to a message (Yes when unset).
    std::function<TMsgBoxButton(const QString &Msg)> Reply;
    QString Fresh, Target;
    // Databases of further closes, dropped at the end.
    QStringList Further;
};

DUKANOR_EACH_CASE_IN_OWN_PROCESS(BooksYearClose);

TEST_F(BooksYearClose, TheNewYearOpensWithTheClosingBalanceSheetAndTheClosedYearStaysClosed)
{
    // The year, worked by hand: capital 1000.00 into the main safe; 2 pens (12.00) and a lamp
    // (30.00) bought from supplier A on credit, 42.00 + 6.30 VAT = 48.30; the lamp sold to
    // customer A on credit, 45.50 + 6.82 = 52.32; customer A pays 40.00 into the safe.
    ASSERT_TRUE(Docs->Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 5, .Party = AccCapital, .Amount = "1000"}));
    ASSERT_TRUE(Docs->Trade({.Type = 401, .Party = SuppA, .Man = PurchaseMan,
                             .Lines = {{ItemPen, "2", "6"}, {ItemLamp, "1", "30"}}}));
    ASSERT_TRUE(Docs->Trade({.Type = 301, .Party = CustA, .Man = Salesman1, .Lines = {{ItemLamp, "1", "45.5"}}}));
    ASSERT_TRUE(Docs->Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 1, .Party = CustA, .Amount = "40"}));

    // 300.00 taken from the safe to the bank. A bank deposit naming the safe as its other side
    // would move the safe's ledger account but not the safe: refused, in words that point to
    // the safes' transfer (both languages).
    {
        auto m = MakeModule<TTelling<TSafesModule>>(qint16(dtSafeReceipt), Engine.get(), true);
        m->SetPremissions(31);
        ASSERT_TRUE(m->UseSafe(BankMain) && m->Doc()->New());
        TSafeDoc *doc = m->SafeDoc();
        doc->Data()->SetDocDate(Day1);
        ASSERT_TRUE(doc->Details()->UseOtherSideType(6));
        ASSERT_TRUE(doc->Details()->UseOtherSide(SafeMain));
        doc->Line()->SetLocalValue(M("300"));
        EXPECT_FALSE(m->DocSave());
        EXPECT_EQ(m->Told, QList<int>{seOtherSideIsSafe});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=501 AND SafeId=%1").arg(BankMain)),
                  QStringLiteral("0"));
        // A company's older program saved it: 200.00 of it is in the books that way (the
        // voucher's own save, which knew no such check).
        doc->Line()->SetLocalValue(M("200"));
        TTransactionGuard trans(Engine.get());
        ASSERT_TRUE(doc->SaveSimple());
        ASSERT_TRUE(trans.Commit());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(MsgTextA LIKE '%تحويل بين الخزائن%', MsgTextL LIKE '%Safes > Safe "
                                        "Transfer%') FROM admn_msgs WHERE MsgId='NotifyOtherSideIsSafe'")),
                  QStringLiteral("11"));
    }
    // The safes' transfer moves both: the safe's own balance follows its ledger account.
    ASSERT_TRUE(TSafesModule::DoTransfare(Day1, SafeMain, BankMain, M("300"), QStringLiteral("إيداع")));
    EXPECT_EQ(OwnBalance(DbName, SafeMain), M("740"));
    EXPECT_EQ(OwnBalance(DbName, BankMain), M("500"));
    // A hand entry on the safe's ledger account is refused in words pointing to the vouchers.
    {
        auto m = MakeModule<TTelling<TAccountsModule>>(qint16(101), Engine.get());
        m->SetPremissions(31);
        TAccDoc *doc = m->Doc();
        ASSERT_TRUE(doc && doc->New());
        doc->Data()->SetDocDate(Day1);
        const std::pair<quint32, bool> lines[] = {{AccSafeMain, true}, {AccCapital, false}};
        for (const auto &[account, debit] : lines) {
            auto *line = static_cast<TEntryDetItem *>(doc->Items()->Insert(-1));
            ASSERT_TRUE(line && line->LoadById(account));
            if (debit)
                line->SetValueM(M("5000"));
            else
                line->SetValueD(M("5000"));
        }
        EXPECT_FALSE(doc->Save());
        EXPECT_TRUE(m->Told.contains(AccErrSafeAccount)) << m->Told.size();
        EXPECT_EQ(LedgerBalance(DbName, AccSafeMain, EndDate + 1), M("0"));
    }

    ASSERT_TRUE(EndDayAndPost());
    ASSERT_TRUE(PostSafe(BankMain));

    // The final accounts as the accountant reads them: the stock at the end, 2 pens at 6.00 =
    // 12.00, from the stores; sales 45.50 less purchases 42.00 plus that stock = a profit of
    // 15.50, carried into the balance sheet.
    Money result;
    const std::map<quint32, Money> sheet = BalanceSheet(result);
    EXPECT_EQ(result, M("15.5"));
    EXPECT_EQ(sheet.at(AccStock), M("-12"));
    EXPECT_EQ(sheet.at(AccCapital), M("1000"));

    // The close through the period-end window's own steps.
    const QString capitalCode = Scalar(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE AccountId=%1").arg(AccCapital));
    QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
    f->show();
    // Every document is posted and the entries the posting made are no user's entries to
    // post: only the closing account, the new database, the reminder and the progress.
    EXPECT_EQ(f->Flow(), (std::vector<quint8>{0, 5, 6, 7, 8}));
    f->btnNextClick();
    ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgCloseAcc));
    // A typed code is taken by Enter: an unknown one refused in words, the capital's taken.
    struct Typed
    {
        QString Code;
        quint32 Taken;
        int Told;
    };
    const Typed typed[] = {{QStringLiteral("99999"), 0, 1}, {capitalCode, AccCapital, 0}};
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.Code.toStdString());
        Shown.clear();
        f->EdtAccCode->setFocus();
        f->EdtAccCode->selectAll();
        QTest::keyClicks(f->EdtAccCode, t.Code);
        QTest::keyClick(f->EdtAccCode, Qt::Key_Return);
        EXPECT_EQ(f->CloseAccId(), t.Taken);
        EXPECT_EQ(Shown.size(), t.Told) << Shown.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_FALSE(f->EdtAccName->text().isEmpty());
    // Before it starts the close names the main safe, whose vouchers (740.00) and ledger
    // account (540.00, the older deposit moved only the account) differ, with both figures;
    // the owner's Yes opens it at its ledger's balance.
    FinishClose(f, QString(), {QStringLiteral("Main safe: vouchers 740.00, ledger account 540.00")});
    if (HasFatalFailure())
        return;
    // Done: the message names the new database and how to work in it.
    EXPECT_TRUE(Shown.last().contains(QStringLiteral("Log Off"))) << Shown.last().toStdString();

    // The new year's opening trial balance (what lies before its first day) is the closed
    // year's balance sheet account by account; the capital takes the year's result.
    const int newStart = EndDate + 1;
    std::map<quint32, Money> opening;
    {
        TDbObject db(Engine.get());
        auto rs = db.CreateRecordSet(QStringLiteral("SELECT dt.AccountId, SUM(dt.ValueL) FROM `%1`.acc_entry_det AS dt JOIN "
                                                         "`%1`.docs AS d ON d.DocId=dt.DocId WHERE d.Deleted=0 AND "
                                                         "d.DocDate<%2 GROUP BY dt.AccountId HAVING SUM(dt.ValueL)<>0")
                                              .arg(Target, QString::number(newStart)));
        ASSERT_TRUE(rs);
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
            opening[rs->GetFieldValue(0).toUInt()] = Money::fromString(rs->GetFieldValue(1).toString());
    }
    std::map<quint32, Money> expected = sheet;
    expected[AccCapital] = expected[AccCapital] + result;
    EXPECT_EQ(opening, expected);
    // By hand: goods in stock 12.00 debit, capital 1015.50 credit, the main safe 1040 - 300 -
    // 200 = 540.00 and the bank 500.00 debit.
    EXPECT_EQ(opening[AccStock], M("-12"));
    EXPECT_EQ(opening[AccCapital], M("1015.5"));
    EXPECT_EQ(opening[AccSafeMain], M("-540"));
    EXPECT_EQ(opening[AccBank], M("-500"));
    // The goods account is what the stores open with.
    EXPECT_EQ(Money::fromString(Scalar(QStringLiteral("SELECT SUM(dd.UnitQty*dd.UnitPrice*dd.Effect) FROM `%1`.doc_det AS dd JOIN "
                                                      "`%1`.docs AS d ON d.DocId=dd.DocId WHERE d.DocTypeId=202")
                                           .arg(Target))),
              M("12"));
    // The new year's trading account starts with those goods.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(PrevFund AS DOUBLE) FROM `%1`.acc_dalil WHERE AccountId=%2").arg(Target, QString::number(AccOpening))),
              QStringLiteral("-12"));
    // Every safe and bank account opens at its ledger balance, the main safe too, whose own
    // vouchers said 740.00: the owner chose so before the close.
    for (const auto &[safe, account] : {std::pair{SafeMain, AccSafeMain}, std::pair{BankMain, AccBank}}) {
        SCOPED_TRACE(safe);
        EXPECT_EQ(OwnBalance(Target, safe), -LedgerBalance(Target, account, newStart));
    }

    // Working in the new period: a sale dated in the closed year is refused in words, one of
    // the new year saves.
    // (logged in to it as the log-in does.)
    const auto back = WorkIn(Target);
    ASSERT_EQ(Engine->CurrentDb(), Target);
    ASSERT_FALSE(Env->Helper()->Closed());
    struct Sale
    {
        int Date;
        bool Saved;
    };
    for (const Sale &s : {Sale{Day1, false}, Sale{newStart + 3, true}}) {
        SCOPED_TRACE(s.Date);
        auto m = MakeModule<TTellingSale>(qint16(301), Engine.get());
        m->SetPremissions(31);
        m->UseStore(int(Store1));
        TSalePurchDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        d->Data()->SetDocDate(s.Date);
        d->SalesData()->SetCustId(CustA);
        d->SalesData()->SetDocMan(Salesman1);
        auto *line = dynamic_cast<TSalePurchDetItem *>(d->Items()->Add(ItemPen));
        ASSERT_NE(line, nullptr);
        line->SetUnitQty(M("1"));
        line->SetUnitPrice(10.0);
        d->SalesData()->SetPayDate(s.Date + 30);
        EXPECT_EQ(d->Save(), s.Saved);
        EXPECT_EQ(m->Told.contains(DocErrBeforePeriod), !s.Saved);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(MsgTextA <> '', MsgTextL LIKE '%closed period%') FROM admn_msgs WHERE "
                                    "MsgId='ErrDateBeforePeriod'")),
              QStringLiteral("11"));
}

// A receipt of 50.00 into the main safe left unposted at the end of the rice year. Ignore
// says, before it marks it posted without an entry, that the safe's vouchers then hold 50.00
// its ledger account will not have. The close names the safe with both figures before it
// starts: Cancel starts nothing; No opens the new period's safe at its vouchers' 1070.00
// (its ledger account at its own 1020.00). The words of the figures in Arabic too.
TEST_F(BooksYearClose, IgnoredVouchersAreNamedAndTheOwnerDecidesWhatTheSafeOpensWith)
{
    ASSERT_TRUE(WorkTheRiceYear());
    ASSERT_GT(Docs->Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 5, .Party = AccCapital, .Amount = "50"}), 0);
    const QString capitalCode =
        Scalar(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE AccountId=%1").arg(AccCapital));
    QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
    f->show();
    f->btnNextClick();
    ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgNotPosted)) << Shown.join(QLatin1Char('|')).toStdString();
    Shown.clear();
    f->BtnIgnore->click();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Main safe: +50.00 in its vouchers, which its ledger account will not "
                                                 "have")))
        << Shown[0].toStdString();
    f->btnNextClick();
    ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgCloseAcc)) << Shown.join(QLatin1Char('|')).toStdString();
    f->EdtAccCode->setFocus();
    f->EdtAccCode->selectAll();
    QTest::keyClicks(f->EdtAccCode, capitalCode);
    QTest::keyClick(f->EdtAccCode, Qt::Key_Return);
    f->ChkFinalRep->setChecked(true);
    f->btnNextClick();
    ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgNewDb));
    ASSERT_TRUE(testdb::ToTheLastPage(f, Fresh));
    const QString differs = QStringLiteral("Main safe: vouchers 1070.00, ledger account 1020.00");
    // Cancel: nothing is made, the window waits on its last page.
    Reply = [](const QString &) { return msbCancel; };
    Shown.clear();
    f->btnNextClick();
    QCoreApplication::processEvents();
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Shown[0].contains(differs)) << Shown[0].toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(Target)), QString());
    ASSERT_TRUE(f && f->isVisible());
    // No: the safe opens at its vouchers.
    Reply = [](const QString &Msg) { return Msg.contains(QStringLiteral("vouchers 1070.00")) ? msbNo : msbYes; };
    Shown.clear();
    f->btnNextClick();
    QCoreApplication::processEvents();
    ASSERT_EQ(Shown.size(), 2) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Shown.last().contains(Fresh)) << Shown.last().toStdString();
    const int newStart = EndDate + 1;
    EXPECT_EQ(OwnBalance(Target, SafeMain), M("1070"));
    EXPECT_EQ(LedgerBalance(Target, AccSafeMain, newStart), M("-1020"));

    // The safe's line in the owner's other language.
    Env->Helper()->SetLang(loArabic);
    ScopedHook<TLangOption> arabic(WorkLang, loArabic);
    Env->Helper()->LoadDbStrings();
    TYearCloser closer(Engine.get());
    EXPECT_EQ(closer.BalancesToDecide(),
              QStringList{QStringLiteral("الخزينة الرئيسية: السندات 1070.00، حسابها في الدليل 1020.00")});
    Env->Helper()->SetLang(loLatin);
    Env->Helper()->LoadDbStrings();
}

// A period opened by a close: its opening entry carries the balances that the close also
// keeps as the accounts' opening funds. Its final accounts, financial statement, trial
// balance and account statement state every balance-sheet account once, and its result is
// what its own documents earned.
TEST_F(BooksYearClose, TheNewPeriodsFinalAccountsStateEveryOpeningBalanceOnce)
{
    // The closed year: the rice year.
    ASSERT_TRUE(WorkTheRiceYear());
    Money result;
    const std::map<quint32, Money> closing = BalanceSheet(result);
    EXPECT_EQ(result, M("8.3"));
    EXPECT_EQ(closing, RiceYearSheet());

    CloseYear();
    if (HasFatalFailure())
        return;
    const int newStart = EndDate + 1;
    const int newEnd = newStart + 364;
    const int day = newStart + 3;
    const auto back = WorkIn(Target);
    ASSERT_EQ(Engine->CurrentDb(), Target);
    // The close kept the balances as the opening funds too, and the opening entry carries them.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(PrevFund AS DOUBLE) FROM acc_dalil WHERE AccountId=%1").arg(AccCapital)),
              QStringLiteral("1008.3"));
    EXPECT_EQ(LedgerBalance(Target, AccCapital, newStart), M("1008.3"));

    // The new year: one more rice sold to customer A on credit (33.30), who pays 10.00.
    ASSERT_TRUE(Docs->Trade({.Type = 301, .Date = day, .Party = CustA, .Man = Salesman1,
                             .Lines = {{ItemRice, "1", "33.3"}}}));
    ASSERT_TRUE(Docs->Voucher({.Effect = 1, .Safe = SafeMain, .Date = day, .Kind = 1, .Party = CustA, .Amount = "10"}));
    ASSERT_TRUE(Docs->ApproveDay(Branch1, Salesman1, day, SafeMain));
    ASSERT_TRUE(PostSales(Salesman1));
    // The safe's posting takes the receipt, not the opening voucher the close made: its
    // balance is in the opening entry already.
    QList<qint64> posted;
    ASSERT_TRUE(PostSafe(SafeMain, &posted));
    EXPECT_EQ(posted.size(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ':', SUM(Posted)) FROM docs WHERE DocTypeId=500")),
              QStringLiteral("1:0"));

    // Its final accounts, by hand. Trading: the goods at the start 75.00 (the closed year's
    // stock) against the sales 33.30 and the goods at the end, 2 rice = 50.00: a result of
    // 33.30 + 50.00 - 75.00 = 8.30, this year's alone. The balance sheet, each account once:
    // the safe 1020.00 + 10.00, customer A 13.30 + 33.30 - 10.00 = 36.60, the goods 50.00
    // (debits, 1116.60); supplier A 100.00 and the capital 1008.30 (credits, 1108.30), which
    // with the result 8.30 balance.
    TFinalRepData data;
    const std::map<quint32, Money> sheet = BalanceSheet(result, &data);
    EXPECT_EQ(result, M("8.3"));
    const std::map<quint32, Money> expected{{AccSafeMain, M("-1030")},
                                            {AccCustA, M("-36.6")},
                                            {AccStock, M("-50")},
                                            {AccSuppA, M("100")},
                                            {AccCapital, M("1008.3")}};
    EXPECT_EQ(sheet, expected);
    Money sum = result;
    for (const auto &[account, value] : sheet)
        sum += value;
    EXPECT_EQ(sum, Money());
    EXPECT_EQ(data.Totals[3][0], M("1116.6"));
    // The trading stage (order code "03"): each side's rows, the result carried down.
    QStringList trading;
    for (int side = 0; side < 2; ++side)
        for (const auto &row : data.Lists[1][side])
            trading << QStringLiteral("%1 %2").arg(row->AccName.L(), row->AccValue.toString());
    EXPECT_EQ(trading.join(QStringLiteral(" | ")),
              QStringLiteral("Goods at the start 75 | Total Profit 8.3 | Goods at the end 50 | Sales 33.3"));

    // A financial statement of the two halves of the balance sheet, made in its windows:
    // the assets 1116.60 (a debit) and the liabilities and equity 1108.30.
    {
        QPointer<TAcc_FrmFinancialStatements> f(MakeForm<TAcc_FrmFinancialStatements>());
        f->show();
        ASSERT_TRUE(f->DoNew());
        for (TMyEdit *e : {f->EdtCode, f->EdtNameA, f->EdtNameL}) {
            e->setFocus();
            QTest::keyClicks(e, e == f->EdtCode ? QStringLiteral("BS") : QStringLiteral("Balance sheet"));
        }
        ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
        f->close();
    }
    const quint32 statement = Scalar(QStringLiteral("SELECT StatementId FROM acc_statements WHERE StatementCode='BS'")).toUInt();
    ASSERT_GT(statement, 0u);
    TFinanStatementItems items;
    for (const char *half : {"0101", "0102"}) {
        auto it = NewFinanStatementItem(0);
        it->ItemIdx = quint8(items.size() + 1);
        it->ItemNames.SetAL(loLatin, QStringLiteral("Half %1").arg(QLatin1String(half)));
        it->ItemNames.SetAL(loArabic, QStringLiteral("Half %1").arg(QLatin1String(half)));
        it->ItemType = 1;
        it->ItemLocation = 2;
        it->AccList->push_back(
            Scalar(QStringLiteral("SELECT AccountId FROM acc_dalil WHERE OrderCode='%1'").arg(QLatin1String(half))).toUInt());
        items.push_back(std::move(it));
    }
    TFinStatements fs(Engine.get());
    ASSERT_TRUE(fs.SaveStatementDetails(statement, items));
    EXPECT_EQ(ReportRows(fs.GetSqlStatementDetails(statement), {1, 3}), QStringLiteral("Half 0101/-1116.6 | Half 0102/1108.3"));

    // The trial balance of the new year (unchanged by the opening funds): before the year the
    // opening entry, in it its own lines; at its end the same balances as the balance sheet,
    // but for the goods account, whose lines hold the stock the year started with.
    const auto id = [](quint32 Account) { return QString::number(Account); };
    EXPECT_EQ(ReportRows(GetRepAccTrialBalance(newStart, newEnd, QStringLiteral("01")), {0, 4, 5, 6, 7}, true),
              QStringLiteral("%1/-75/0/0/-75 | %2/-1020/10/0/-1030 | %3/-13.3/33.3/10/-36.6 | %4/100/0/0/100 | "
                             "%5/1008.3/0/0/1008.3")
                  .arg(id(AccStock), id(AccSafeMain), id(AccCustA), id(AccSuppA), id(AccCapital)));
    // The safe's statement: the balance brought forward, then the receipt.
    EXPECT_EQ(ReportRows(GetRepAccStatement(newStart, newEnd, AccSafeMain), {5, 6}),
              QStringLiteral("1020/0 | 10/0"));
}

// A company that starts with opening balances typed in: while the stage is open they are the
// accounts' opening funds; ending it writes them as the opening entry, and the final
// accounts then take them from its lines, each once.
TEST_F(BooksYearClose, AFreshCompanysOpeningBalancesCountOnceBeforeAndAfterTheStageEnds)
{
    // Typed as the opening balances window saves them: the main safe 500.00 and the bank
    // 300.00 (debits), the capital 800.00 (a credit).
    TStartDalilItems rows;
    ASSERT_TRUE(LoadStartUp(Engine.get(), rows));
    const std::map<quint32, Money> typed{{AccSafeMain, M("-500")}, {AccBank, M("-300")}, {AccCapital, M("800")}};
    for (TStartDalilItem &r : rows)
        if (typed.count(r.AccountId)) {
            r.Value = typed.at(r.AccountId);
            r.Modified = true;
        }
    ASSERT_TRUE(SaveAccStartup(Engine.get(), rows));
    // No goods yet: the final accounts state the typed balances, from the opening funds.
    Money result;
    EXPECT_EQ(BalanceSheet(result), typed);
    EXPECT_EQ(result, Money());

    // A user whose role may open the window but not add in it is told so, in his language,
    // and the stage stays open; so in the other areas' windows (here the safes').
    struct Refusal
    {
        bool Accounts;
        TLangOption Lang;
        QString Words;
    };
    const auto safesStage = [this] {
        return Scalar(QStringLiteral("SELECT IFNULL(MAX(SettingValue), '') FROM admn_settings WHERE SettingName='StartedUp05'"));
    };
    const QString safesEnded = safesStage();
    const Refusal refusals[] = {{true, loArabic, QStringLiteral("ليس لديك صلاحية الإضافة")},
                                {true, loLatin, QStringLiteral("You do not have the right to add")},
                                {false, loLatin, QStringLiteral("You do not have the right to add")}};
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.Words.toStdString());
        // The language switched as the program switches it: the texts read again.
        Env->Helper()->SetLang(r.Lang);
        WorkLang = r.Lang;
        Env->Helper()->LoadDbStrings();
        QPointer<TAdmin_FrmEndSartup> f(r.Accounts ? static_cast<TAdmin_FrmEndSartup *>(MakeForm<TAdmin_FrmEndAccounts>())
                                                   : MakeForm<TAdmin_FrmEndSafes>());
        f->SetPremissions(1 | 4 | 8 | 16);
        f->show();
        Shown.clear();
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(Shown, QStringList{r.Words});
        delete f.data();
    }
    EXPECT_FALSE(Env->Helper()->IsStartupEnded(1));
    EXPECT_EQ(safesStage(), safesEnded);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")), QStringLiteral("0"));

    // The stage ended through its window: the opening entry carries the balances.
    {
        QPointer<TAdmin_FrmEndAccounts> f(MakeForm<TAdmin_FrmEndAccounts>());
        // The administrator's rights on the window.
        f->SetPremissions(31);
        f->show();
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(Env->Helper()->IsStartupEnded(1)) << Shown.join(QLatin1Char('|')).toStdString();
    for (const auto &[account, value] : typed)
        EXPECT_EQ(LedgerBalance(DbName, account, StartDate), value) << account;

    // 4 rice bought on credit in the year: the goods 100.00 come from the stores. The final
    // accounts state each opening balance once, the goods and the supplier beside them, and
    // no result (the goods bought are the goods at the end).
    ASSERT_TRUE(Docs->Trade({.Type = 401, .Party = SuppA, .Man = PurchaseMan, .Lines = {{ItemRice, "4", "25"}}}));
    ASSERT_TRUE(Docs->ApprovePurchases(Branch1, PurchaseMan, Day1, SafeMain));
    TPostDataPurch purchases;
    ASSERT_TRUE(PostAll(purchases));
    std::map<quint32, Money> expected = typed;
    expected[AccStock] = M("-100");
    expected[AccSuppA] = M("100");
    EXPECT_EQ(BalanceSheet(result), expected);
    EXPECT_EQ(result, Money());
}

// A company in its second year, closed again. The close of the first year made the second's
// opening documents (opening stock, the parties' and the safe's opening balances); they are
// never posted, so the second close does not ask for them, and it makes the third year's
// opening documents in their turn. A closed year, whose final accounts were never opened
// while it was open, states its stock at its end.
TEST_F(BooksYearClose, ASecondCloseAsksForNoOpeningDocumentAndAClosedYearStatesItsClosingStock)
{
    // The first year: the rice year, its final accounts not opened before the close.
    ASSERT_TRUE(WorkTheRiceYear());
    CloseYear();
    if (HasFatalFailure())
        return;

    // The first year, closed: its final accounts state the goods at its closing stock.
    Env->Helper()->GetSettings();
    ASSERT_TRUE(Env->Helper()->Closed());
    Money result;
    EXPECT_EQ(BalanceSheet(result), RiceYearSheet());
    EXPECT_EQ(result, M("8.3"));

    // The second year opens with its opening documents, none of them posted.
    const int start2 = EndDate + 1;
    const int end2 = start2 + 364;
    const int day = start2 + 3;
    const QString openingDocs = QStringLiteral("SELECT CONCAT(GROUP_CONCAT(DISTINCT DocTypeId ORDER BY DocTypeId), ':', "
                                               "SUM(Posted)) FROM `%1`.docs WHERE DocTypeId IN (202, 300, 400, 500) AND "
                                               "Deleted=0");
    EXPECT_EQ(Scalar(openingDocs.arg(Target)), QStringLiteral("202,300,400,500:0"));
    {
        const auto back = WorkIn(Target);
        ASSERT_EQ(Engine->CurrentDb(), Target);
        // The second year, by hand: one more rice sold to customer A on credit (33.30), who
        // pays 10.00; approved and posted. The stock at the end: 2 rice = 50.00; the result
        // 33.30 + 50.00 - 75.00 = 8.30. Its final accounts are not opened either.
        ASSERT_TRUE(Docs->Trade({.Type = 301, .Date = day, .Party = CustA, .Man = Salesman1,
                                 .Lines = {{ItemRice, "1", "33.3"}}}));
        ASSERT_TRUE(Docs->Voucher({.Effect = 1, .Safe = SafeMain, .Date = day, .Kind = 1, .Party = CustA, .Amount = "10"}));
        ASSERT_TRUE(Docs->ApproveDay(Branch1, Salesman1, day, SafeMain));
        ASSERT_TRUE(PostSales(Salesman1));
        ASSERT_TRUE(PostSafe(SafeMain));

        // The period-end window: every document the user can post is posted, so no page of
        // unposted documents (and no Ignore for documents no posting takes).
        const QString third = testdb::uniqueName(QStringLiteral("booksclose"));
        Further << AppConsts::DbId + third;
        {
            QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
            EXPECT_EQ(f->Flow(), (std::vector<quint8>{0, 5, 6, 7, 8}));
            delete f.data();
        }
        CloseYear(third);
        if (HasFatalFailure())
            return;

        // The third year opens with its own opening documents: the stock at the second year's
        // end (2 rice, 50.00), customer A's 36.60, supplier A's 100.00 and the safe's 1030.00.
        const QString db3 = Further.last();
        EXPECT_EQ(Scalar(openingDocs.arg(db3)), QStringLiteral("202,300,400,500:0"));
        EXPECT_EQ(Money::fromString(Scalar(QStringLiteral("SELECT SUM(dd.UnitQty*dd.UnitPrice*dd.Effect) FROM `%1`.doc_det "
                                                          "AS dd JOIN `%1`.docs AS d ON d.DocId=dd.DocId WHERE "
                                                          "d.DocTypeId=202")
                                               .arg(db3))),
                  M("50"));
        EXPECT_EQ(OwnBalance(db3, SafeMain), M("1030"));
        EXPECT_EQ(LedgerBalance(db3, AccStock, end2 + 1), M("-50"));
        EXPECT_EQ(LedgerBalance(db3, AccCapital, end2 + 1), M("1016.6"));

        // The second year, closed: its final accounts state the goods at its closing stock,
        // once (not the stock it opened with, fund and opening line).
        Env->Helper()->GetSettings();
        ASSERT_TRUE(Env->Helper()->Closed());
        EXPECT_EQ(BalanceSheet(result), (std::map<quint32, Money>{{AccSafeMain, M("-1030")},
                                                                  {AccCustA, M("-36.6")},
                                                                  {AccStock, M("-50")},
                                                                  {AccSuppA, M("100")},
                                                                  {AccCapital, M("1008.3")}}));
        EXPECT_EQ(result, M("8.3"));
    }
}

} // namespace
} // namespace books
