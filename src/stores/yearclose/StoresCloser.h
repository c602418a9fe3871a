#pragma once

// The stores' step of the year close: the stores tables go to the new database, and each
// store's stock at the end date is carried into it as opening-stock documents, one series
// for positive stock and one for negative stock, at most 500 lines a document.

#include <QString>
#include <memory>

#include "documents/yearclose/YearCloser.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"

class TMYCloserStores;

// Numbers its documents on the type's own counter (not the stores' counters).
class TStoreDocTypeX : public TStoreDocType
{
public:
    using TStoreDocType::TStoreDocType;
    QString ClassName() const override { return QStringLiteral("TStoreDocTypeX"); }
    void GetNewDocCode(QString &Code) override { GetNewDocCode_DocType(Code); }
    bool UpdateDocCounter() override { return UpdateDocCounter_DocType(); }
};

class TEndYearStoreDocDetails : public TStoreDocDetails
{
public:
    using TStoreDocDetails::TStoreDocDetails;
    QString ClassName() const override { return QStringLiteral("TEndYearStoreDocDetails"); }
    // Adds the lines of one page of the store's rows of Table (rows after AfterRowId, in row
    // order), each with its batch and expiry; the number of lines, -1 on a failure.
    // *LastRowId is the last row read.
    int FillFromTable(const QString &Table, int StoreId, quint32 AfterRowId, quint32 *LastRowId);
    // The lines carry what the old period's books hold of each batch, below zero too, as
    // they do for an item's stock: there is nothing for them to take from.
    bool CheckBatchesHeld() override { return true; }
    // Each line is priced at the old period's cost to the full, so that the new period opens
    // with the goods the old one's stock was worth, to the cent.
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
};

// An opening-stock document of one store, made without a module; its errors go to the
// closer.
class TEndYearStoreDoc : public TStoreDoc
{
public:
    TEndYearStoreDoc(TMYCloserStores *Closer, int StoreId);
    QString ClassName() const override { return QStringLiteral("TEndYearStoreDoc"); }

    void SetEffect(TDocEffect Effect);
    TEndYearStoreDocDetails *EndYearItems() const;

    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    std::unique_ptr<TStoreDocDetails> CreateDetails() override;
    int GetDocStoreId() override { return FMyStore; }
    int GetDocStore() override { return FMyStore; }
    int GetCurrentStore() override { return FMyStore; }
    // The stock the document carries is what the old period ended with, negative or not.
    bool CanOutOfStock() override { return true; }
    bool CanUseDetQuickSave() override { return false; }
    void OnDbError(const QString &Caller, int ErrorNo, const QString &Msg, const QString &Sql) override;
    void OnError(const QString &Caller, int ErrorNo) override;
    // A refusal of a line or of the document reaches the closer in the user's words.
    void OnCompNotify(void *Sender, int MsgCode, const QVariantList &Values) override;

private:
    int FMyStore = 0;
    TMYCloserStores *FModuleCloser = nullptr;
};

class TMYCloserStores : public TCloserModule
{
public:
    using TCloserModule::TCloserModule;
    int CalcDocCount() override;
    void FillTablesFullCopy() override;
    void FillTablesTransCopy() override;
    bool CloseJobExecute() override;
    bool CloseJobFinalize() override;
    bool CloseJobPrepare() override;
    QString ModuleName() const override { return QStringLiteral("Stores"); }
    // Counts of the period still open or finished with differences not settled, and
    // transfers sent in the period and not received: the stock they stand for would not
    // reach the new period as it is.
    QStringList DocumentsToSettle() override;
    int ModuleNumber() const override { return CloserModules::Stores; }

    // One series of documents of a store from the new database's table ("ssi_tot_in" or
    // "ssi_tot_out"); false when a document could not be saved.
    bool MakeStoreDocs(const QString &Table, int StoreId, quint32 BranchId, TDocEffect Effect);
};

// Registers the step with the year closer (called by registerStores).
void RegisterStoresCloser();
