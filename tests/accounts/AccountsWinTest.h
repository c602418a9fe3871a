#pragma once

// The windows of the ledger tests: the company database of AccountsDbTest with an
// administrator's rights, the message boxes answered by Answer (and what they said kept in
// Shown), windows opened offscreen and closed after the case, and a server that can be
// stopped and brought back.

#include <QPointer>
#include <QStringList>
#include <QTest>
#include <vector>

#include "../controls/GuiFixture.h"
#include "AccountsTestDb.h"
#include "appcore/forms/BaseForm.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "foundation/ScopedHook.h"
#include "support/TestDb.h"

namespace acctest {

class AccountsWinTest : public AccountsDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        AccountsDbTest::SetUp();
        if (HasFatalFailure())
            return;
        Helper->WorkUser().RuleId = 1;
        Helper->WorkUser().Premission = 31;
        Helper->LoadDbStrings();
        Answers.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                 TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return Answer;
        });
    }
    void TearDown() override
    {
        // Nothing left is saved while the windows close.
        Answer = msbNo;
        for (QPointer<QWidget> &w : Forms)
            if (w) {
                w->close();
                delete w;
            }
        Answers.Reset();
        ServerBack();
        AccountsDbTest::TearDown();
    }
    template <class T>
    T *Open(int Rights = 31)
    {
        T *f = MakeForm<T>();
        f->SetPremissions(Rights);
        f->show();
        f->activateWindow();
        Forms.emplace_back(f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    void ServerDown()
    {
        const QString id = Scalar(QStringLiteral("SELECT CONNECTION_ID()"));
        Engine->SetPort(1);
        auto killer = testdb::serverEngine();
        killer->Connect();
        ASSERT_GE(killer->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION %1").arg(id)), 0);
        Shown.clear();
    }
    void ServerBack()
    {
        if (Engine)
            Engine->SetPort(testdb::port());
    }

    std::vector<QPointer<QWidget>> Forms;
    QStringList Shown;
    TMsgBoxButton Answer = msbYes;
    ScopedHook<TMsgBox> Answers;
};

} // namespace acctest
