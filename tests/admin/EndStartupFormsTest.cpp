// The windows that end the entry of opening balances, and the flags window, offscreen on a
// real server.

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "SettingsWinTest.h"
#include "../controls/GridDriver.h"
#include "admin/startup/EndStartupForms.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/CompanyTotals.h"
#include "trade/forms/CustStartUpForms.h"
#include "appcore/admin/AdminEngine.h"
#include "controls/AppMessage.h"
#include "controls/MyEdit.h"
#include "foundation/db/AbstractQuery.h"
#include "support/PrintQString.h"

using namespace admintest;

namespace {

// The application messages of one number, with their two values.
class AppMsgLog : public QObject
{
public:
    explicit AppMsgLog(int Msg) : FMsg(Msg) { QCoreApplication::instance()->installEventFilter(this); }
    ~AppMsgLog() override { QCoreApplication::instance()->removeEventFilter(this); }
    QList<QPair<qint64, qint64>> Seen;

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override
    {
        if (Watched == QCoreApplication::instance() && e->type() == AppMessageEvent::eventType()) {
            auto *m = static_cast<AppMessageEvent *>(e);
            if (m->msg() == FMsg)
                Seen << qMakePair(m->wParam(), m->lParam());
        }
        return false;
    }

private:
    int FMsg;
};

class EndStartupWindows : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        SettingsWinTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *n : {"StartedUp02", "StartedUp03"})
            Unstore(QString::fromLatin1(n));
        // The program's settings saver, for this case only.
        Saver.Install(FSaveAppSetting, [](const QString &Name, const QString &Value, int SettingId) {
            return SaveAppSetting(Name, Value, SettingId);
        });
    }
    void TearDown() override
    {
        Saver.Reset();
        SettingsWinTest::TearDown();
    }
    int OpeningDoc()
    {
        EXPECT_EQ(Exec(QStringLiteral("INSERT INTO docs (DocTypeId, DocIntegrationResult, DocCustomData) VALUES "
                                      "(202, '', '')")),
                  1);
        return Scalar(QStringLiteral("SELECT MAX(DocId) FROM docs")).toInt();
    }
    ScopedHook<std::function<bool(const QString &, const QString &, int)>> Saver;
    QString Posted(int DocId) { return Scalar(QStringLiteral("SELECT Posted FROM docs WHERE DocId=%1").arg(DocId)); }
};

TEST_F(EndStartupWindows, StoresWindowPostsTheOpeningStockOnce)
{
    const int first = OpeningDoc();
    QPointer<TAdmin_FrmEndStores> f = Open<TAdmin_FrmEndStores>();
    EXPECT_EQ(f->Memo1->toPlainText(), QStringLiteral("This will end entring stores startup stocks\nAre you sure?"));
    EXPECT_EQ(f->FormId(), 9051);
    f->BtnOk->click();
    EXPECT_EQ(Posted(first), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("StartedUp02")), QStringLiteral("1"));
    EXPECT_EQ(Shown.value(0), QStringLiteral("Entring stores startup stocks ended\\nNow you can use different stores "
                                             "documents"));
    EXPECT_TRUE(Helper->IsStartupEnded(2));

    // The second run does nothing, and says so: a later opening document stays as it is.
    const int later = OpeningDoc();
    Shown.clear();
    auto *g = Open<TAdmin_FrmEndStores>();
    g->BtnOk->click();
    EXPECT_EQ(Posted(later), QStringLiteral("0"));
    EXPECT_EQ(Shown, QStringList{QStringLiteral("These opening balances were ended already; nothing was changed.")});
}

TEST_F(EndStartupWindows, SafesWithoutBalancesStillEndTheStage)
{
    // No row of the flag yet (a database whose first rows did not have it): it is written all the same.
    Unstore(QStringLiteral("StartedUp05"));
    Exec(QStringLiteral("UPDATE saf_safes SET PrevFund=0"));
    const QString docs = Scalar(QStringLiteral("SELECT COUNT(*) FROM docs"));
    auto *f = Open<TAdmin_FrmEndSafes>();
    EXPECT_EQ(f->FormId(), 9054);
    f->SetLang(loArabic);
    EXPECT_EQ(f->Memo1->toPlainText(), QStringLiteral("سوف يتم الانتهاء من ادخال أرصدة أول المدة للخزائن\n هل تريد الاستمرار؟"));
    f->BtnOk->click();
    EXPECT_EQ(Stored(QStringLiteral("StartedUp05")), QStringLiteral("1")) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs")), docs);
    EXPECT_EQ(Shown.value(0), QStringLiteral("تم الانتهاء من أرصدة أول المدة للخزائن\\n يمكنك الأن التعامل مع سندات القبض/الصرف"));
    Unstore(QStringLiteral("StartedUp05"));
}

TEST_F(EndStartupWindows, FailedStepLeavesTheStageOpen)
{
    OpeningDoc();
    auto *f = Open<TAdmin_FrmEndStores>();
    ServerDown();
    Answer = msbNo;
    f->BtnOk->click();
    ServerBack();
    Engine->ReConnect();
    Engine->OpenDatabase(DbName);
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Stored(QStringLiteral("StartedUp02")), QString());
    EXPECT_TRUE(f->isVisible());
}

// The opening balances of customers and suppliers typed in their windows, then ended from the
// menu: each branch with balances gets its opening document dated at the year's start, the
// stage is marked ended, and the balances windows show them read-only from then on; a second
// run makes nothing.
TEST_F(EndStartupWindows, CustomersAndSuppliersBalancesBecomeTheirOpeningDocuments)
{
    Unstore(QStringLiteral("StartedUp04"));
    // Windows closed by their own buttons go before the menu opens the next one, as between
    // two clicks.
    auto gone = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    auto keep = [this](QWidget *W) {
        W->show();
        QCoreApplication::processEvents();
        Forms.emplace_back(W);
    };
    RegisterCustStartUpForms();
    RegisterEndStartupForms();
    // The administrator enters the balances of every branch; the areas' documents are saved
    // on the program's work connection.
    Helper->WorkUser().UserBranch = 0;
    ScopedHook<TAbstractDbEngine *> work(WorkDbEngine, Engine.get());
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET PrevFund=0")), 0);
    Set(QStringLiteral("StartDate"), QString::number(companyfx::StartDate));
    Store(QStringLiteral("StartDate"), QString::number(companyfx::StartDate));
    const struct {
        const char *Window, *End, *Code;
        quint32 Party;
        const char *Amount;
        int Type;
        const char *Flag;
    } areas[] = {{"TSale_FrmStartUp", "TAdmin_FrmEndSales", "C102", companyfx::CustBranch3, "250", 300, "StartedUp03"},
                 {"TPurch_FrmStartUp", "TAdmin_FrmEndPurchases", "S103", companyfx::Supplier, "80", 400, "StartedUp04"}};
    for (const auto &a : areas) {
        SCOPED_TRACE(a.Window);
        // The balance typed as the opening balances window takes it: debit for a customer
        // who owes, credit for a supplier owed.
        auto *w = dynamic_cast<TSale_FrmStartUp *>(OpenFormClass(QLatin1String(a.Window), nullptr));
        ASSERT_NE(w, nullptr);
        keep(w);
        if (a.Type == 300) {
            // The customer of branch 3.
            const int b = w->CmbBranch->findData(3);
            ASSERT_GE(b, 0);
            w->CmbBranch->setCurrentIndex(b);
            emit w->CmbBranch->activated(b);
        }
        w->BtnDisplayReport->click();
        auto *g = static_cast<TVStringGrid *>(w->Grid1);
        int row = -1;
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->CellText(1, r) == QLatin1String(a.Code))
                row = r;
        ASSERT_GT(row, 0) << "the party's row";
        const guitest::GridDriver d{g};
        d.GoTo(a.Type == 300 ? 3 : 4, row);
        d.Key(Qt::Key_F2);
        if (!d.EditorOpen())
            d.Key(Qt::Key_Return);
        ASSERT_TRUE(d.EditorOpen());
        d.Type(QLatin1String(a.Amount));
        d.Key(Qt::Key_Return);
        ASSERT_TRUE(w->SaveData()) << Shown.join(QLatin1Char('|')).toStdString();
        w->close();
        const QString fund = Scalar(QStringLiteral("SELECT PrevFund+0e0 FROM sal_customers WHERE CustId=%1").arg(a.Party));
        EXPECT_EQ(fund.toDouble(), a.Type == 300 ? -QString::fromLatin1(a.Amount).toDouble()
                                                 : QString::fromLatin1(a.Amount).toDouble());

        gone();
        auto *f = dynamic_cast<TAdmin_FrmEndArea *>(OpenFormClass(QLatin1String(a.End), nullptr));
        ASSERT_NE(f, nullptr);
        keep(f);
        Shown.clear();
        f->BtnOk->click();
        EXPECT_EQ(Stored(QLatin1String(a.Flag)), QStringLiteral("1")) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Shown.size(), 1) << "the done message";
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', MIN(DocDate)) FROM docs WHERE DocTypeId=%1")
                             .arg(a.Type)),
                  QStringLiteral("1 %1").arg(companyfx::StartDate))
            << "one opening document, of the branch of the party's balance";

        // A second run makes nothing, and says that the balances were ended already.
        Shown.clear();
        gone();
        auto *again = dynamic_cast<TAdmin_FrmEndArea *>(OpenFormClass(QLatin1String(a.End), nullptr));
        ASSERT_NE(again, nullptr);
        keep(again);
        again->BtnOk->click();
        EXPECT_EQ(Shown.size(), 1);
        EXPECT_TRUE(Shown.value(0).contains(QStringLiteral("ended already")) || Shown.value(0).contains(QStringLiteral("من قبل")))
            << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=%1").arg(a.Type)), 1);

        // The ended balances are shown, never changed again.
        gone();
        auto *closed = dynamic_cast<TSale_FrmStartUp *>(OpenFormClass(QLatin1String(a.Window), nullptr));
        ASSERT_NE(closed, nullptr);
        keep(closed);
        closed->BtnDisplayReport->click();
        EXPECT_FALSE(closed->BtnSave->isVisible());
        EXPECT_FALSE(closed->SaveData());
    }
    Unstore(QStringLiteral("StartedUp04"));
    Helper->WorkUser().UserBranch = 1;
}

TEST_F(EndStartupWindows, FlagChangesReachTheOpenWindows)
{
    AppMsgLog log(1236);
    auto *f = Open<TAdmin_FrmFlags>();
    EXPECT_EQ(f->FormId(), 9035);
    // No flags yet: the window starts a new one.
    EXPECT_EQ(f->WorkTable()->TableState(), tsAddNew);
    f->EdtCode->setFocus();
    f->EdtCode->setText(QStringLiteral("F1"));
    guitest::typeText(f->EdtNameA, QStringLiteral("عاجل"));
    guitest::typeText(f->EdtNameL, QStringLiteral("Urgent"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    QCoreApplication::processEvents();
    const QString id = Scalar(QStringLiteral("SELECT FlagId FROM glob_flags WHERE FlagNameA='عاجل'"));
    ASSERT_FALSE(id.isEmpty());
    ASSERT_EQ(log.Seen.size(), 1);
    EXPECT_EQ(log.Seen[0], qMakePair(qint64(2), id.toLongLong()));

    f->EdtNameL->setFocus();
    f->EdtNameL->selectAll();
    guitest::typeText(f->EdtNameL, QStringLiteral("Very urgent"));
    ASSERT_TRUE(f->DoSave());
    QCoreApplication::processEvents();
    ASSERT_EQ(log.Seen.size(), 2);
    EXPECT_EQ(log.Seen[1], qMakePair(qint64(3), id.toLongLong()));

    Answer = msbYes;
    ASSERT_TRUE(f->DoDelete());
    QCoreApplication::processEvents();
    ASSERT_EQ(log.Seen.size(), 3);
    EXPECT_EQ(log.Seen[2], qMakePair(qint64(1), id.toLongLong()));
    EXPECT_EQ(Count(QStringLiteral("glob_flags")), 0);

    // Reopened with flags, the window shows the last one.
    Exec(QStringLiteral("INSERT INTO glob_flags (FlagCode, FlagNameA, FlagNameL) VALUES ('A', 'أ', 'A'), ('B', 'ب', 'B')"));
    auto *g = Open<TAdmin_FrmFlags>();
    EXPECT_EQ(g->EdtCode->text(), QStringLiteral("B"));
}

} // namespace
