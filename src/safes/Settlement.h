#pragma once

// Settlements: documents without stock or money that only move a party's balance, a
// discount allowed to a customer (320) or gained from a supplier (420). A settlement is a
// docs header and one docs_sales row with the amount, the party and the type's customer
// effect. Also their module (main type 6), their printing fields, their posting data (post
// type 3) and the statement of the settlement transactions report.

#include <QString>
#include <memory>

#include "documents/CustomDoc.h"
#include "documents/CustomDocType.h"
#include "documents/CustomModule.h"
#include "documents/DocComponent.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/Money.h"

class TAbstractDbEngine;
class TBaseCustomer;
class TSettlDoc;

class TSettlement : public TDocComponent
{
public:
    explicit TSettlement(TDoc *Doc);
    ~TSettlement() override;
    QString ClassName() const override { return QStringLiteral("TSettlement"); }

    TSettlDoc *SettlDoc() const;
    quint32 Idx() const { return FIdx; }
    TDocEffect Effect() const { return FEffect; }
    void SetEffect(TDocEffect Value) { FEffect = Value; }
    Money Value() const { return FValue; }
    quint32 CustId() const { return FCustId; }
    TBaseCustomer *Customer() const { return FCustomer.get(); }

    // The party loads the id; on success it becomes the settlement's. 0 clears the party.
    bool SetCustId(quint32 Id);
    void SetValue(Money Value);

    bool DoNew() override;
    bool DoSave() override;
    // An amount above 0 and a party.
    bool DoValidate() override;
    bool DoLoad(qint64 DocId) override;
    void StateSave() override;
    void StateRestore() override;

    // The party object of the kind: a customer or a supplier.
    virtual std::unique_ptr<TBaseCustomer> CreateCustomer() = 0;
    // Makes the party object (called once the object is complete).
    void InitCustomer();

private:
    // No row, no amount, no party.
    void Reset();

    quint32 FIdx = 0;
    TDocEffect FEffect = deNone;
    Money FValue;
    quint32 FCustId = 0;
    std::unique_ptr<TBaseCustomer> FCustomer;
    quint32 FIdxSnapshot = 0;
};

class TSettlementAllowed : public TSettlement
{
public:
    using TSettlement::TSettlement;
    std::unique_ptr<TBaseCustomer> CreateCustomer() override;
};

class TSettlementGained : public TSettlement
{
public:
    using TSettlement::TSettlement;
    std::unique_ptr<TBaseCustomer> CreateCustomer() override;
};

// The settlement types number in their own counter.
class TSettleDocType : public TCustomDocType
{
public:
    using TCustomDocType::TCustomDocType;
    QString ClassName() const override { return QStringLiteral("TSettleDocType"); }
};

class TSettlDoc : public TCustomDoc
{
public:
    using TCustomDoc::TCustomDoc;
    QString ClassName() const override { return QStringLiteral("TSettlDoc"); }
    TSettlement *Settlement() const { return FSettlement; }

    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    void CreateComponents() override;
    virtual std::unique_ptr<TSettlement> CreateSettlement() = 0;
    // A settlement of a customer (discount allowed) or of a supplier (discount gained).
    virtual bool OfCustomers() const = 0;

private:
    TSettlement *FSettlement = nullptr; // owned by the component list
};

class TSettlDocAllowed : public TSettlDoc
{
public:
    using TSettlDoc::TSettlDoc;
    QString ClassName() const override { return QStringLiteral("TSettlDocAllowed"); }
    std::unique_ptr<TSettlement> CreateSettlement() override { return std::make_unique<TSettlementAllowed>(this); }
    bool OfCustomers() const override { return true; }
};

class TSettlDocGained : public TSettlDoc
{
public:
    using TSettlDoc::TSettlDoc;
    QString ClassName() const override { return QStringLiteral("TSettlDocGained"); }
    std::unique_ptr<TSettlement> CreateSettlement() override { return std::make_unique<TSettlementGained>(this); }
    bool OfCustomers() const override { return false; }
};

// The printed fields of a settlement: the amount (1121, 1124, 1134), the amount in words
// (1135) and the party's own fields (1201-1299).
class TSettleDocRep : public TCustomDocRep
{
public:
    using TCustomDocRep::TCustomDocRep;
    void RepReadTextField(int FieldCode, QString &Text) override;
};

class TSettlModule : public TCustomModule
{
public:
    using TCustomModule::TCustomModule;
    QString ClassName() const override { return QStringLiteral("TSettlModule"); }
    TSettlDoc *Doc() const;

    int ModuleMainType() const override { return 6; }
    void GetRepTypes(QString &Text) override { Text = QStringLiteral("10"); }
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    std::unique_ptr<TBaseDocRep> GetDocRepClass() override;

    // Looks for the code among customers (discount allowed) or suppliers (gained); found:
    // the party becomes the settlement's.
    bool FindOwnerByCode(const QString &Code);
    void UseOwner(quint32 Id);

    // The statement of the settlement transactions report ("SettlRepTrans").
    static void GetRepSettlTransSql(int FromDate, int ToDate, quint32 CustId, int Effect, quint32 BranchId,
                                    quint32 FlagId, QString &Sql);
    // Fills the conditions of a sales-like named statement.
    static void MakeSalesSqlX(const QString &Named, int FromDate, int ToDate, quint32 BranchId, quint32 PayType,
                              quint32 CustId, quint32 FlagId, bool Convert, QString &Sql);
};

class TPostDataSettl : public TModulePostData
{
public:
    quint32 GetPostTypeId() const override { return 3; }
    std::unique_ptr<TDbObject> CreateDbe() override;
    void GetPrepareSql(QString &Sql) override;
    void GetRepSql(QString &Sql) override;
    bool CheckFilterValue(int Index, const QVariant &Value) override;
    void GetPostMsg(QString &Msg) override;

    // The engine the posting runs on (tests); none: the program's.
    static TAbstractDbEngine *FEngine;
};

// The module class (main type 6), the posting data and the "Adjustments" account link.
void RegisterSettlements();
