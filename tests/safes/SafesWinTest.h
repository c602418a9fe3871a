#pragma once

// The safes windows over the safes database: the logged-in user with every right, the
// general texts read, every message answered by the test and recorded, windows kept until
// the test ends, and a stopped server on demand.

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QStringList>
#include <QTest>

#include "SafesTestDb.h"
#include "appcore/forms/BaseForm.h"
#include "controls/MsgBox.h"
#include "foundation/DbObject.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

namespace safestest {

class SafesWinTest : public SafesDbTest
{
protected:
    void SetUp() override
    {
        SafesDbTest::SetUp();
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
        ServerBack();
        Answer = msbNo;
        for (auto &f : Forms)
            if (f)
                f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A window closed without deleting itself (or opened by another, as a voucher from a
        // report) would outlive the modules and lists of this test and take the next test's
        // messages (a language change) with them gone.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TSimpleBaseForm *>(w))
                Forms.emplace_back(w);
        for (auto &f : Forms)
            delete f.data();
        Forms.clear();
        OneBranchUser = false;
        Answers.Reset();
        SafesDbTest::TearDown();
    }
    template <class T>
    T *Open()
    {
        T *f = MakeForm<T>();
        f->SetPremissions(31);
        f->resize(700, 460);
        f->show();
        QCoreApplication::processEvents();
        Forms.emplace_back(f);
        return f;
    }
    // The server ends the program's connection and cannot be reached until ServerBack.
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
    static void Click(QCheckBox *C)
    {
        QTest::mouseClick(C, Qt::LeftButton, Qt::NoModifier, QPoint(4, C->height() / 2));
    }

    QStringList Shown;
    TMsgBoxButton Answer = msbYes;
    ScopedHook<TMsgBox> Answers;
    std::vector<QPointer<QWidget>> Forms;
};

} // namespace safestest
