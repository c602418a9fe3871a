#pragma once

// The sales master-data windows over the trade database: the windows registered, the
// application messages of one number recorded, and the server that can be stopped.

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPair>

#include "SaleWinFixture.h"
#include "controls/AppMessage.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "trade/forms/SaleMasterForms.h"

namespace tradetest {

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

class SalesMasterWinTest : public SaleWinTest
{
protected:
    void SetUp() override
    {
        SaleWinTest::SetUp();
        if (HasFatalFailure())
            return;
        Answer = msbOk;
        RegisterSaleMasterForms();
    }
    void TearDown() override
    {
        ServerBack();
        SaleWinTest::TearDown();
    }
    // The server ends the program's connection and cannot be reached until ServerBack.
    void ServerDown()
    {
        testdb::takeServerAway(*Engine);
        Shown.clear();
    }
    void ServerBack()
    {
        if (Engine)
            testdb::bringServerBack(*Engine);
    }
    template <class T>
    T *OpenAs(const char *ClassName)
    {
        auto *f = dynamic_cast<T *>(OpenByName(QString::fromLatin1(ClassName)));
        EXPECT_NE(f, nullptr) << ClassName;
        // Keys go to the window in front, as they do for a person.
        if (f) {
            f->activateWindow();
            QCoreApplication::processEvents();
        }
        return f;
    }
    static void Close(QWidget *F)
    {
        F->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace tradetest
