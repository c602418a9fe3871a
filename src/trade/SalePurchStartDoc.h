#pragma once

#include <QString>

#include "documents/CustomDoc.h"
#include "documents/CustomDocType.h"
#include "documents/DocComponent.h"
#include "trade/TradeConsts.h"

class TCustomModule;

// The opening-balance document type: numbered by the type's own counter.
class TSalePurchStartDocType : public TCustomDocType
{
public:
    using TCustomDocType::TCustomDocType;
    QString ClassName() const override { return QStringLiteral("TSalePurchStartDocType"); }
    void GetNewDocCode(QString &Code) override { GetNewDocCode_DocType(Code); }
    bool UpdateDocCounter() override { return UpdateDocCounter_DocType(); }
};

// The rows of an opening-balance document: one docs_sales row per party of the document's
// branch and main type whose opening balance is not 0, written in one statement.
class TSalePurchStartData : public TDocComponent
{
public:
    explicit TSalePurchStartData(TDoc *Doc);
    QString ClassName() const override { return QStringLiteral("TSalePurchStartData"); }
    // True when every balance row was written (nothing to write is a success). The document
    // saves every component, so each save of the document writes the rows.
    bool DoSave() override;

    QString SrcTable() const { return FSrcTable; }
    void SetSrcTable(const QString &Value) { FSrcTable = Value; }
    void SetStartParams(TCustMainType MainType, quint32 ManId, quint32 ModuleId)
    {
        FMainType = MainType;
        FManId = ManId;
        FModuleId = ModuleId;
    }
    // The branch whose parties the document holds (its rows and its header); the document's
    // branch when not set.
    void SetBranchId(quint32 Value)
    {
        FBranchId = Value;
        FBranchSet = true;
    }
    TCustMainType MainType() const { return FMainType; }
    quint32 ManId() const { return FManId; }
    quint32 ModuleId() const { return FModuleId; }
    int Count() const { return FCount; }

private:
    QString FSrcTable;
    quint32 FModuleId = 0;
    TCustMainType FMainType = cmtCustomer;
    quint32 FManId = 0;
    int FCount = 0;
    quint32 FBranchId = 0;
    bool FBranchSet = false;
};

// The opening balances of the customers (type 300) or suppliers (type 400) of one branch.
class TSalePurchStartDoc : public TCustomDoc
{
public:
    TSalePurchStartDoc(TModule *Module, qint16 DocType);
    QString ClassName() const override { return QStringLiteral("TSalePurchStartDoc"); }
    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    void CreateComponents() override;
    TSalePurchStartData *StartData() const { return FStartData; }
    TCustomModule *Module() const;

private:
    TSalePurchStartData *FStartData = nullptr; // owned by the component list
};
