#pragma once

// A small document for the tests of the document framework: a header that writes its docs
// row, a line collection that writes t_doc_lines, and a component that can be told to
// fail its save. A test module records what the document tells it.

#include <QStringList>
#include <functional>
#include <memory>

#include "documents/BaseDocType.h"
#include "documents/Doc.h"
#include "documents/DocComponent.h"
#include "documents/Module.h"

namespace doctest {

// The line table of the test document.
extern const char *const LinesTableSql;

class TTestHeader : public TDocBasic
{
public:
    using TDocBasic::TDocBasic;
    QString ClassName() const override { return QStringLiteral("TTestHeader"); }
    int GetComponentId() const override { return 1; }
    bool DoNew() override;
    bool DoLoad(qint64 DocId) override;
    bool DoSave() override;
    bool DoDelete() override;
    void SetPostedFlag(bool Value) { FPosted = Value; }
};

class TTestLine : public TCollectionDocChild
{
public:
    TTestLine(TDocComponent *Owner, const QVariantList &Values);
    quint32 GetDbId() override { return FDbId; }
    void SetDbId(quint32 Value) override { FDbId = Value; }
    TBiRecord *GetObj() override { return &FItem; }
    bool LoadById(quint32 Id) override;
    bool LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    bool DoSave() override;
    bool DoDelete() override { return true; }
    bool DoValidate() override { return true; }
    int Qty() const { return FQty; }
    void SetQty(int Value);

private:
    quint32 FDbId = 0;
    TBiRecord FItem;
    int FQty = 0;
};

class TTestLines : public TCollectionDocComponent
{
public:
    using TCollectionDocComponent::TCollectionDocComponent;
    QString ClassName() const override { return QStringLiteral("TTestLines"); }
    bool GetLoadSql(QString &Sql, qint64 DocId) override;
    TCollectionDocDeleted *GetDeletedList() const override { return &FDeleted; }
    bool MySaveDeletedItems() override;
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
    bool CanBeEmpty() override { return EmptyAllowed; }

    bool EmptyAllowed = true;
    int LinesWritten = 0;
    // Called before each line is written, with the number of lines written so far.
    std::function<void(int Written)> BeforeLineSave;

private:
    mutable TCollectionDocDeleted FDeleted;
};

class TFailComp : public TDocComponent
{
public:
    using TDocComponent::TDocComponent;
    QString ClassName() const override { return QStringLiteral("TFailComp"); }
    bool DoSave() override { return !Fail; }
    bool Fail = false;
};

class TTestDoc : public TDoc
{
public:
    using TDoc::TDoc;
    QString ClassName() const override { return QStringLiteral("TTestDoc"); }
    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    std::unique_ptr<TDocBasic> GetBasicDataClass() override { return std::make_unique<TTestHeader>(this); }
    void CreateComponents() override;
    bool DoSaveLastCheck() override { return !FailLastCheck; }
    void DoLog(const QString &Text) override { Log << Text; }

    TTestHeader *Header() const { return static_cast<TTestHeader *>(Data()); }
    TTestLines *Lines = nullptr;
    TFailComp *Third = nullptr;
    bool FailLastCheck = false;
    QStringList Log;
};

class TTestModule : public TModule
{
public:
    explicit TTestModule(TAbstractDbEngine *Engine);
    QString ClassName() const override { return QStringLiteral("TTestModule"); }
    bool MyCanDoAction(TDoc *Doc, TDocCompAction Action, TDocCheckStates &Refusals) override;
    int GetDocTypeByDocId(qint64 DocId) override;
    std::unique_ptr<TModule> FindDocToBeSource() override { return nullptr; }
    bool DocLoad(qint64 DocId) override;

    TTestDoc *TestDoc() const { return static_cast<TTestDoc *>(Doc()); }
    bool Allow = true;
    int NewDocSaved = 0;
    // Every action heard by a listener about the document itself.
    QList<TDocCompAction> DocActions;
};

// A ready module with its document of type TypeId.
std::unique_ptr<TTestModule> MakeTestModule(TAbstractDbEngine *Engine, qint16 TypeId);

} // namespace doctest
