#pragma once

// The store windows' database with a second store "M2" (id 2) the user may also use, the
// transfer and assembly tables, their document types and texts, and the application engine
// reading the built named-SQL library; modules of transfers and assemblies that record what
// they tell the user.

#include <QFile>

#include "StoreWinFixture.h"
#include "appcore/AppBaseEngine.h"
#include "stores/docs/StoreAssembly.h"
#include "stores/docs/StoreTrans.h"
#include "support/TestEnv.h"

namespace storetest {

class TTestTransModule : public TStoreTransModule
{
public:
    using TStoreTransModule::TStoreTransModule;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &) override
    {
        Handled = true;
        Notified << MsgCode;
    }
    QList<int> Notified;
};

class TTestAssemblyModule : public TStoreAssemblyModule
{
public:
    using TStoreAssemblyModule::TStoreAssemblyModule;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &) override
    {
        Handled = true;
        Notified << MsgCode;
    }
    TConfirmResult DoConfirmUser(bool &Handled, void *, int, bool, const QVariantList &) override
    {
        Handled = true;
        return crYes;
    }
    QList<int> Notified;
};

class TransfersTest : public StoreWinTest
{
protected:
    QStringList SchemaFiles() const override
    {
        return StoreWinTest::SchemaFiles() << QStringLiteral("sql/schema/06_stores_transfers.sql");
    }
    void SetUp() override
    {
        StoreWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(RunSqlFile(*Engine, QStringLiteral("sql/seed/06_stores_transfers.sql")));
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL) VALUES "
                                      "(2, 'M2', 'المستودع الثاني', 'Second store')")),
                  1);
        ASSERT_TRUE(AppEngine);
        ASSERT_TRUE(QFile::exists(testenv::sqlLibraryFile()));
        AppEngine->SetQueryDll(testenv::sqlLibraryFile());
        ReadNamedScripts();
        Helper->LoadDbStrings();
        UseLanguage(loLatin);
    }

    // A transfer module of Type working in Store, with a new document (New may be refused).
    std::unique_ptr<TTestTransModule> Trans(int Type, int Store)
    {
        auto m = MakeModule<TTestTransModule>(qint16(Type), Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(Store);
        m->Doc()->New();
        return m;
    }
    // A saved transfer-out from Store to Other, one line per (item, quantity).
    qint64 SendOut(int Store, int Other, const std::vector<std::pair<quint32, double>> &Lines)
    {
        auto m = Trans(205, Store);
        m->Doc()->SetOtherStore(Other);
        for (const auto &[item, qty] : Lines) {
            TStoreDetItem *l = m->Doc()->Items()->Add(item);
            EXPECT_NE(l, nullptr);
            if (l)
                l->SetUnitQty(M(qty));
        }
        EXPECT_TRUE(m->Doc()->Save()) << m->Notified.value(0);
        return m->Doc()->DocId();
    }
    // The entry of the pending transfer-out in a transfer-in's list.
    static const TTransDocListItem *Pending(TTransStoreDoc *In, qint64 OutId)
    {
        for (const TTransDocListItem &e : In->TransData()->OtherStores())
            if (e.DocId == OutId)
                return &e;
        return nullptr;
    }
    // A saved transfer-in of OutId into Store, its lines changed by Change first; its id
    // (0 when the save failed).
    qint64 Receive(int Store, qint64 OutId, const std::function<void(TStoreDocDetails *)> &Change = {})
    {
        auto m = Trans(203, Store);
        const TTransDocListItem *e = Pending(m->Doc(), OutId);
        EXPECT_NE(e, nullptr);
        if (!e)
            return 0;
        EXPECT_TRUE(static_cast<TTransDataIn *>(m->Doc()->TransData())->UseDocStore(*e));
        if (Change)
            Change(m->Doc()->Items());
        return m->Doc()->Save() ? m->Doc()->DocId() : 0;
    }
    QString State(qint64 OutId)
    {
        return Scalar(QStringLiteral("SELECT CONCAT(TransState, ' ', DocId2) FROM docs_stores WHERE DocId=%1").arg(OutId));
    }
};

} // namespace storetest
