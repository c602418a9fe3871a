// The windows that end the entry of opening balances, and the flags window, offscreen on a
// real server.

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "SettingsWinTest.h"
#include "admin/startup/EndStartupForms.h"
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

    // The second run does nothing: a later opening document stays as it is.
    const int later = OpeningDoc();
    Shown.clear();
    auto *g = Open<TAdmin_FrmEndStores>();
    g->BtnOk->click();
    EXPECT_EQ(Posted(later), QStringLiteral("0"));
    EXPECT_TRUE(Shown.isEmpty());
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
