#pragma once

// The item and store master-data windows over the store-window database with the
// master-data columns, the label designs and their texts, the application engine reading
// the built named-SQL library, and the item windows registered.

#include <QFile>

#include "StoreWinFixture.h"
#include "controls/AppMessage.h"
#include "appcore/AppBaseEngine.h"
#include "support/TestEnv.h"

namespace storetest {

// Records the program messages posted to the application object (every window gets the
// same), by number.
class AppMsgCatcher : public QObject
{
public:
    AppMsgCatcher() { qApp->installEventFilter(this); }
    ~AppMsgCatcher() override { qApp->removeEventFilter(this); }
    struct M
    {
        int Msg;
        qint64 W, L;
    };
    std::vector<M> Of(int Msg)
    {
        QCoreApplication::sendPostedEvents(qApp, AppMessageEvent::eventType());
        std::vector<M> r;
        for (const M &m : Got)
            if (m.Msg == Msg)
                r.push_back(m);
        return r;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == qApp && e->type() == AppMessageEvent::eventType()) {
            auto *m = static_cast<AppMessageEvent *>(e);
            Got.push_back({m->msg(), m->wParam(), m->lParam()});
        }
        return false;
    }
    std::vector<M> Got;
};

class ItemMasterTest : public StoreWinTest
{
protected:
    QStringList SchemaFiles() const override
    {
        return StoreWinTest::SchemaFiles() << QStringLiteral("sql/schema/06_stores_serials.sql")
                                           << QStringLiteral("sql/schema/06_stores_master.sql")
                                           << QStringLiteral("sql/seed/06_stores_master.sql");
    }
    void SetUp() override
    {
        StoreWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(AppEngine);
        ASSERT_TRUE(QFile::exists(testenv::sqlLibraryFile()));
        AppEngine->SetQueryDll(testenv::sqlLibraryFile());
    }
};

} // namespace storetest
