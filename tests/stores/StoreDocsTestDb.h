#pragma once

// A company database with the documents and store-document tables for the tests of store
// documents: a store "M1" (id 1), document types of the stores area, items, and a store
// module that records what the document tells the user.

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

#include "StoresTestDb.h"
#include "foundation/ScopedHook.h"
#include "foundation/resources/ResEngine.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreModule.h"

namespace storetest {

class TTestStoreModule : public TStoreModule
{
public:
    using TStoreModule::TStoreModule;
    bool GetUseVat() override { return UseVat; }
    void DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values) override
    {
        (void)Sender;
        (void)Values;
        Handled = true;
        Notified << MsgCode;
    }
    TConfirmResult DoConfirmUser(bool &Handled, void *Sender, int MsgCode, bool WithCancel,
                                 const QVariantList &Values) override
    {
        (void)Sender;
        (void)WithCancel;
        Handled = true;
        Confirms << MsgCode;
        ConfirmValues << Values;
        return Answer;
    }
    void NotifyStoreError(const QString &Text) override { Texts << Text; }

    bool UseVat = false;
    TConfirmResult Answer = crYes;
    QList<int> Notified;
    QList<int> Confirms;
    QList<QVariantList> ConfirmValues;
    QStringList Texts;
};

// Document types of the tests.
enum : int { TypeReceipt = 201, TypeOpening = 202, TypeIssue = 204, TypeIssueNeg = 209 };

class StoreDocsTest : public StoresDbTest
{
protected:
    QStringList SchemaFiles() const override;
    void SetUp() override;
    void TearDown() override;

    // A module of the type working in store 1, with a new document.
    std::unique_ptr<TTestStoreModule> Module(int Type, TAbstractDbEngine *E = nullptr);
    // An item with a base unit of factor 1 (and, with Factor2 above 1, a second unit).
    quint32 Item(const QString &Code, int Factor2 = 0);
    // Saves a document of Type with one line per (item, quantity, price); its id (0 when
    // the save failed).
    qint64 SaveDoc(int Type, const std::vector<std::tuple<quint32, double, double>> &Lines,
                   TTestStoreModule **Kept = nullptr);
    QString Stock(quint32 ItemId, int StoreId = 1);
    // Documents of the type show their items' pictures ("UseItemImages" on, the attachment
    // tables and types in place).
    void ShowItemPictures(int Type);
    // A stored picture row of the item (its file does not matter to the documents).
    void ItemPicture(quint32 ItemId, const QString &Name = QStringLiteral("p"));
    int Count(const QString &Table, const QString &Where = QStringLiteral("1"));
    // A connection of another workstation to the test database (nullptr, and a failure,
    // when it cannot be opened).
    std::unique_ptr<TEngineMySql> Workstation();
    // The named scripts come from the built SQL library.
    void ReadNamedScripts();

    std::vector<std::unique_ptr<TTestStoreModule>> Modules;
    std::unique_ptr<TResEngine> Lib;
    ScopedHook<std::function<QString(const QString &)>> Reader;
};

// A receipt type whose documents use serial numbers, and its module.
class TSerialStoreDoc : public TStoreDoc
{
public:
    using TStoreDoc::TStoreDoc;
    bool CanUseSerialNo() override { return true; }
};

class TSerialStoreModule : public TTestStoreModule
{
public:
    using TTestStoreModule::TTestStoreModule;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override { return TDoc::Make<TSerialStoreDoc>(this, DocType); }
};

// Store documents with the serial tables and procedures; taking serial movements back runs
// the named scripts of the built SQL library.
class StoreSerialDocsTest : public StoreDocsTest
{
protected:
    QStringList SchemaFiles() const override;
    void SetUp() override;
};

} // namespace storetest
