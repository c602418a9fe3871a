// The year closed through the period-end window on the books' company, as an accountant closes
// it: the new year opens with the closed year's balance sheet account by account (the goods at
// the closing stock value, the capital with the year's result as the final accounts state it),
// every safe and bank account at its ledger balance, and the closed year's dates stay closed.

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <map>

#include "BooksCompany.h"
#include "BooksDocs.h"
#include "accounts/AccDoc.h"
#include "accounts/AccountsModule.h"
#include "accounts/FinalAccounts.h"
#include "accounts/forms/FrmEndInterval.h"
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
#include "trade/PostDataSale.h"
#include "trade/PurchSalesData.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/yearclose/SalesCloser.h"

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
        // Every step of the close, in the order the libraries register them.
        CloserModuleClasses() = TCloserModuleClassList();
        RegisterCloserModule<TMYCloseDocs>(CloserModules::Documents);
        RegisterCloserModule<TMYCloseAdmin>(CloserModules::Administration);
        RegisterStoresCloser();
        RegisterAccountsCloser();
        RegisterSalesClosers();
        RegisterSafesCloser();
        Fresh = testdb::uniqueName(QStringLiteral("booksclose"));
        Target = AppConsts::DbId + Fresh;
        Boxes.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                               TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return msbYes;
        });
    }
    void TearDown() override
    {
        if (Engine) {
            Engine->UseDatabase(DbName);
            Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Target));
        }
        Docs.reset();
        BooksTest::TearDown();
    }
    bool PostSafe(quint32 Safe)
    {
        std::unique_ptr<TPostDataSafe> data =
            TSafesModule::GetSafeType(Safe) == 1 ? std::make_unique<TPostDataBank>() : std::make_unique<TPostDataSafe>();
        data->CheckFilterValue(0, int(Safe));
        return PostAll(*data);
    }
    // A safe's own balance: the sum of its vouchers' lines.
    Money OwnBalance(const QString &Db, quint32 Safe)
    {
        return Money::fromString(Scalar(QStringLiteral("SELECT IFNULL(SUM(ds.ValueL*ds.Effect), 0) FROM `%1`.docs_safes AS ds "
                                                       "JOIN `%1`.docs AS d ON d.DocId=ds.DocId WHERE d.Deleted=0 AND "
                                                       "ds.SafeId=%2")
                                            .arg(Db, QString::number(Safe))));
    }
    // An account's ledger balance (credit positive) from the entries dated before Before.
    Money LedgerBalance(const QString &Db, quint32 Account, int Before)
    {
        return Money::fromString(Scalar(QStringLiteral("SELECT IFNULL(SUM(dt.ValueL), 0) FROM `%1`.acc_entry_det AS dt JOIN "
                                                       "`%1`.docs AS d ON d.DocId=dt.DocId WHERE d.Deleted=0 AND "
                                                       "dt.AccountId=%2 AND d.DocDate<%3")
                                            .arg(Db, QString::number(Account), QString::number(Before))));
    }

    std::unique_ptr<TBooksDocs> Docs;
    SavedCloseSteps Saved;
    ScopedHook<TAbstractDbEngine *> Work;
    ScopedHook<TMsgBox> Boxes;
    QStringList Shown;
    QString Fresh, Target;
};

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

    ASSERT_TRUE(Docs->ApproveDay(Branch1, Salesman1, Day1, SafeMain));
    ASSERT_TRUE(Docs->ApprovePurchases(Branch1, PurchaseMan, Day1, SafeMain));
    ASSERT_TRUE(PostSales(Salesman1));
    TPostDataPurch purchases;
    ASSERT_TRUE(PostAll(purchases));
    ASSERT_TRUE(PostSafe(SafeMain));
    ASSERT_TRUE(PostSafe(BankMain));

    // The final accounts as the accountant reads them: the stock at the end, 2 pens at 6.00 =
    // 12.00, from the stores; sales 45.50 less purchases 42.00 plus that stock = a profit of
    // 15.50, carried into the balance sheet.
    TFinalAccounts fa(Engine.get());
    ASSERT_TRUE(fa.UpdateStoreStock());
    TFinalRepData data;
    ASSERT_TRUE(fa.LoadFinalRep(data));
    // The balance sheet is the last stage (order code "01"): per leaf account its value,
    // credit positive; the result carried from the stage before.
    std::map<quint32, Money> sheet;
    Money result;
    for (int side = 0; side < 2; ++side)
        for (const auto &row : data.Lists[3][side]) {
            const Money v = side == 0 ? -row->AccValue : row->AccValue;
            if (row->Code.endsWith(QStringLiteral("999998"))) {
                result = v;
                continue;
            }
            const QString leaf = Scalar(QStringLiteral("SELECT CONCAT(AccountId, ':', SubCount) FROM acc_dalil WHERE "
                                                       "OrderCode='%1'")
                                            .arg(row->Code));
            if (leaf.endsWith(QStringLiteral(":0")))
                sheet[leaf.section(QLatin1Char(':'), 0, 0).toUInt()] = v;
        }
    EXPECT_EQ(result, M("15.5"));
    EXPECT_EQ(sheet[AccStock], M("-12"));
    EXPECT_EQ(sheet[AccCapital], M("1000"));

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
    f->ChkFinalRep->setChecked(true);
    f->btnNextClick();
    ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgNewDb)) << Shown.join(QLatin1Char('|')).toStdString();
    f->EdtNewDb->setText(Fresh);
    f->btnNextClick();
    f->btnNextClick();
    ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgProgress));
    Shown.clear();
    f->btnNextClick();
    QCoreApplication::processEvents();
    // Done: the message names the new database and how to work in it.
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Shown[0].contains(Fresh)) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("Log Off"))) << Shown[0].toStdString();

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
    std::map<quint32, Money> expected;
    for (const auto &[account, value] : sheet)
        if (value != Money())
            expected[account] = value;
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
    // vouchers said 740.00.
    for (const auto &[safe, account] : {std::pair{SafeMain, AccSafeMain}, std::pair{BankMain, AccBank}}) {
        SCOPED_TRACE(safe);
        EXPECT_EQ(OwnBalance(Target, safe), -LedgerBalance(Target, account, newStart));
    }

    // Working in the new period: a sale dated in the closed year is refused in words, one of
    // the new year saves.
    // (logged in to it as the log-in does.)
    Env->Helper()->SetWorkDb(Target);
    Env->Helper()->GetSettings();
    const auto back = qScopeGuard([&] {
        Env->Helper()->SetWorkDb(DbName);
        Env->Helper()->GetSettings();
    });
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

} // namespace
} // namespace books
