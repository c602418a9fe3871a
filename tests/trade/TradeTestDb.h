#pragma once

// A company database with the sales and purchase tables for the tests of the trade library:
// the schema and first rows of every library up to sales and purchases (made once per test
// process, given back to every case as it was made), an application helper and the document
// helper on it, the cached lists registered anew, the named-SQL library of the build for the
// named statements, and a sales module that records what its document tells the user.

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

#include "../controls/GuiFixture.h"
#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/resources/ResEngine.h"
#include "trade/SalePurchDoc.h"
#include "trade/SalePurchModule.h"

namespace tradetest {

// A module that keeps what its documents tell the user instead of showing it, and answers
// every question Yes.
template <class M>
class TQuietModule : public M
{
public:
    using M::M;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &Values) override
    {
        Handled = true;
        Notified << MsgCode;
        NotifyValues << Values;
    }
    TConfirmResult DoConfirmUser(bool &Handled, void *, int, bool, const QVariantList &) override
    {
        Handled = true;
        return crYes;
    }
    void NotifyStoreError(const QString &Text) override { Texts << Text; }
    void AfterDocSave() override {}
    QList<int> Notified;
    QList<QVariantList> NotifyValues;
    QStringList Texts;
};

inline Money M(const char *Text)
{
    return Money::fromString(QString::fromLatin1(Text));
}

// Document types of the tests.
enum : int {
    TypeSale = 301,     // discount on the total (no discount column), may sell out of stock
    TypeSaleDisc = 302, // with the first discount column
    TypeSalePOS = 304,  // a point-of-sale invoice
    TypePurchase = 401, // a purchase invoice
    TypeReceipt = 201,
};

// The sale documents of the tests: type 304 is the point of sale.
class TTestSaleDoc : public TSalePurchDoc
{
public:
    using TSalePurchDoc::TSalePurchDoc;
    bool GetIsPOS() override { return DocType() == TypeSalePOS; }
};

class TTestSaleModule : public TSalePurchModule
{
public:
    using TSalePurchModule::TSalePurchModule;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override { return TDoc::Make<TTestSaleDoc>(this, DocType); }
    void DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values) override
    {
        Q_UNUSED(Sender);
        Handled = true;
        Notified << MsgCode;
        NotifyValues << Values;
    }
    TConfirmResult DoConfirmUser(bool &Handled, void *Sender, int MsgCode, bool WithCancel,
                                 const QVariantList &Values) override
    {
        Q_UNUSED(Sender);
        Q_UNUSED(WithCancel);
        Q_UNUSED(Values);
        Handled = true;
        Confirms << MsgCode;
        return Answer;
    }
    void NotifyStoreError(const QString &Text) override { Texts << Text; }
    // The "saved" message of the windows.
    void AfterDocSave() override { ++SavedMessages; }

    int SavedMessages = 0;
    TConfirmResult Answer = crYes;
    QList<int> Notified;
    QList<QVariantList> NotifyValues;
    QList<int> Confirms;
    QStringList Texts;
};

class TradeDbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Files of the source tree run after the trade schema (window texts, layouts).
    virtual QStringList ExtraFiles() const { return {}; }

    QString Scalar(const QString &Sql);
    int Exec(const QString &Sql) { return Engine->ExecuteSimpleQuery(Sql); }
    void Set(const QString &Name, const QString &Value) { Helper->Settings().SetValues(Name, Value); }
    int Count(const QString &Table, const QString &Where = QStringLiteral("1"));

    // A sales module of the type working in store 1, with a new document (kept by the
    // fixture).
    TTestSaleModule *Module(int Type, TAbstractDbEngine *E = nullptr);
    // An item with a base unit of factor 1, its price and VAT percent.
    quint32 Item(const QString &Code, double Price = 10, double Vat = 0, int Nature = 1);
    // A line of the item with quantity and price.
    TSalePurchDetItem *Line(TSalePurchDoc *Doc, quint32 ItemId, double Qty, double Price);
    // A note line.
    TSalePurchDetItem *MemoLine(TSalePurchDoc *Doc, const QString &Text);
    // A party row; its id.
    quint32 Party(const QString &Code, int MainType, int BranchId, double PrevFund = 0, int TypeId = 0);
    // A worker row of a kind and branch; its id.
    quint32 Worker(const QString &Code, int Kind, int BranchId);
    // A second connection to the test database.
    std::unique_ptr<TEngineMySql> SecondEngine();

    QString DbName;
    std::unique_ptr<TEngineMySql> Engine;
    std::unique_ptr<TAppHelper> Helper;
    std::unique_ptr<TDocHelper> DocHelper;
    std::unique_ptr<TResEngine> Lib;
    ScopedHook<std::function<QString(const QString &)>> SqlReader;
    std::vector<std::unique_ptr<TTestSaleModule>> Modules;
};

} // namespace tradetest
