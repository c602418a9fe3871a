#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"

class QIODevice;
class TAbstractDbEngine;
class TAbstractRecordSet;
class TMyStorageHelper;
class TSimpleStringList;
class TAttachmentItems;

// Kinds of attachments (rows of glob_attachment_types).
enum : quint32 { AttachTypeItemImage = 2, AttachTypeDocument = 3 };
// Key of the cached list of attachment types.
constexpr quint32 ckAttachmentTypes = 150;

// One kind of attachment: its names and the sub-folder of its files in the storage.
class TAttachmentType : public TCacheListItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TAttachmentType>(); }
    QString Folder() const { return FFolder; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    QString FFolder;
};

class TAttachmentTypes : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckAttachmentTypes; }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TAttachmentType>(); }
};

// The unsigned sum of all bytes of the content; the device's position is kept.
qint64 AttachCheckSum(QIODevice *Stream);
qint64 AttachCheckSum(const QByteArray &Data);

// One attached file: its row of glob_attachments and its content. The content lives in
// the storage as "<local root>/<type folder>/<AttachId>-<owner>" (no extension).
class TAttachmentItem
{
public:
    explicit TAttachmentItem(TAttachmentItems *Parent = nullptr);
    virtual ~TAttachmentItem();
    TAttachmentItem(const TAttachmentItem &) = delete;
    TAttachmentItem &operator=(const TAttachmentItem &) = delete;

    // --- properties ---
    TAttachmentItems *Parent() const { return FParent; }
    TAttachmentType *AttachmentType() { return GetAttachmentType(); }
    quint32 AttachmentTypeId() const { return FAttachTypeId; }
    quint32 AttachId() const { return FAttachId; }
    quint32 AttachIdNew() const { return FAttachIdNew; }
    qint64 AttachOwner() { return GetAttachOwner(); }
    QString AttachName() { return GetAttachName(); }
    int AttachSize() const { return FAttachSize; }
    int AttachDate() const { return FAttachDate; }
    void SetAttachDate(int Value) { FAttachDate = Value; }
    QString FileExt() const { return FFileExt; }
    qint64 ChkSum() const { return FChkSum; }
    QBuffer *Data() { return &FWorkStream; }
    bool DataLoaded() const { return FWorkStream.size() > 0; }
    QString FileName() { return AttachFileName(); }
    QString SrcFileName() const { return FSrcFileName; }
    bool Modified() const { return FModified || FDataModified; }
    bool RowModified() const { return FModified; }
    bool DataModified() const { return FDataModified; }
    qint64 MoreId() const { return FMoreId; }
    qint64 MoreId2() const { return FMoreId2; }
    bool ForceDirAtSave() const { return FForceDirAtSave; }
    void SetForceDirAtSave(bool Value) { FForceDirAtSave = Value; }

    // --- overridable steps ---
    virtual QString GetAttachName() { return FAttachName; }
    virtual qint64 GetAttachOwner() { return FAttachOwner; }
    virtual void SetMoreId(qint64 Value);
    virtual void SetMoreId2(qint64 Value);
    virtual void SetAttachOwner(qint64 Value);
    virtual void DoNew();
    // Columns Col .. Col + 9 in the order of TAttachmentItems::TableFields().
    virtual void LoadFromRecordSet(TAbstractRecordSet *Rs, int Col);
    // The content's name in the storage.
    virtual QString MakeFileName();
    virtual bool IsFileTypeAllowed(const QString &Ext)
    {
        Q_UNUSED(Ext);
        return true;
    }
    virtual bool SaveToFile(const QString &FileName);
    virtual bool SaveToStream(QIODevice *Stream);
    virtual bool LoadFromFile(const QString &FileName);
    virtual bool LoadFromStream(QIODevice *Stream);
    // Where the content is opened locally: the temporary folder, the id and the extension
    // for a stored attachment; the source file for a new one; empty without storage.
    virtual QString AttachFileName();

    // --- operations ---
    qint64 CalcSum();
    TAttachmentType *GetAttachmentType();
    void SetAttachmentType(TAttachmentType *Value);
    void SetAttachmentTypeId(quint32 Value);
    void SetAttachName(const QString &Value);
    // Downloads the content; true only when what arrived has the stored checksum.
    bool LoadData();
    // Uploads the content under MakeFileName.
    bool SaveData();
    // Writes the row (insert or update); the new id goes to AttachIdNew.
    bool Save();
    void AfterSave(bool Success);
    // Deletes the row and then the stored file.
    bool Delete();
    // Deletes the stored file (true when there is none to delete).
    bool DeleteData();
    bool Validate();
    bool GetImage(QImage &Picture);
    const QImage &AsBitmap();
    // Reads the first attachment of that type and owner; false when there is none.
    bool LoadAttachData(quint32 TypeId, qint64 Owner);
    // Leaves the list and is freed; the pointer is dangling afterwards.
    void RemoveMe();

protected:
    friend class TAttachmentItems;
    TDbObject *Db() const;
    TMyStorageHelper *Storage() const;

    TAttachmentItems *FParent = nullptr;
    bool FModified = false;
    bool FDataModified = false;
    quint32 FAttachTypeKey = 0; // the type resolved last (by id; the cached list may reload)
    QBuffer FWorkStream;
    quint32 FAttachIdNew = 0;
    quint32 FAttachId = 0;
    quint32 FAttachTypeId = 0;
    qint64 FAttachOwner = 0;
    QString FAttachName;
    int FAttachSize = 0;
    QString FFileExt;
    qint64 FChkSum = 0;
    QImage FBitmap;
    bool FBitmapMade = false;
    QString FSrcFileName;
    int FAttachDate = 0;
    qint64 FMoreId = 0;
    qint64 FMoreId2 = 0;
    bool FForceDirAtSave = false;

private:
    std::unique_ptr<TDbObject> FOwnDb; // an item without a list reads through its own object
};

// The attachments of one owner. Saving writes the rows and uploads the content; a stored
// attachment that was removed is deleted at the next save. A save inside a caller's
// transaction (SaveInTransaction) ends with FinishSave once the transaction is over: only
// after COMMIT are the files of removed attachments deleted, and after a rollback the
// files uploaded for new attachments are deleted again, so the storage never keeps a file
// without its row nor loses one whose row stayed.
class TAttachmentItems : public TDbObject
{
public:
    // Engine: the engine of the rows (the document helper's when none is given).
    explicit TAttachmentItems(quint32 AttachTypeId, TAbstractDbEngine *Engine = nullptr);
    ~TAttachmentItems() override;
    QString ClassName() const override { return QStringLiteral("TAttachmentItems"); }

    using TLoadListEvent = std::function<void(QString &Sql)>;

    // --- properties ---
    int Count() const { return int(FItems.size()); }
    TAttachmentItem *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    TAttachmentItem *GetItems(int Index) const { return Items(Index); }
    bool Modified() const { return GetModified(); }
    QString LoadCond() const { return FLoadCond; }
    void SetLoadCond(const QString &Value) { FLoadCond = Value; }
    quint32 AttachTypeId() const { return FAttachTypeId; }
    TLoadListEvent OnLoadList;
    TMyStorageHelper *Storage() const { return FStorage.get(); }
    int DeletedCount() const { return int(FDeletedItems.size()); }
    // The list kept filled with the names (not owned); none by default.
    void SetListNames(TSimpleStringList *Value);

    // --- overridable steps ---
    virtual void Clear();
    virtual std::unique_ptr<TAttachmentItem> GetItemClass() { return std::make_unique<TAttachmentItem>(this); }
    virtual TAttachmentItem *CreateItem();
    virtual QString GetLoadSql();
    virtual std::unique_ptr<TAbstractRecordSet> CreateRecordSetX(const QString &Sql);
    virtual QString GetLoadCond();
    virtual void LoadFromRecordSet(TAbstractRecordSet *Rs);
    virtual bool DoSave();
    virtual void RefreshNamesList();
    // One DELETE for every attachment, then their files.
    virtual bool Delete();
    virtual bool DeleteAllData();
    // Reads the attachments of LoadCond; the number of rows.
    virtual int Load();
    // None when the file is empty, unreadable or not allowed (the list stays as it was).
    virtual TAttachmentItem *AddItem(const QString &FileName);
    virtual TAttachmentItem *AddItem(QIODevice *Stream);

    // --- operations ---
    TAttachmentItem *AddItem();
    bool DeleteItem(TAttachmentItem *Item);
    bool Remove(int Index);
    bool Remove(TAttachmentItem *Item) { return DeleteItem(Item); }
    int IndexOf(const TAttachmentItem *Item) const;
    bool GetModified() const;
    // False when nothing changed; otherwise writes the rows and files in one transaction
    // (joining the caller's) and ends it with FinishSave.
    bool Save();
    // The writes alone; the caller runs FinishSave after its COMMIT or rollback.
    bool SaveInTransaction();
    void FinishSave(bool Committed);
    bool Validate();
    void SetAttachmentsOwner(qint64 Owner);
    int IndexOfOwner(quint32 Owner) const;
    void FillStringList(TSimpleStringList &List);
    // Takes the item out of the list without freeing it.
    std::unique_ptr<TAttachmentItem> Extract(TAttachmentItem *Item);

    static QString TableFields();
    // Creates the two tables when glob_attachments is missing, else adds missing columns.
    static bool UpgradeTables(TDbObject *Db);

protected:
    friend class TAttachmentItem;
    std::shared_ptr<TMyStorageHelper> FStorage;
    std::vector<std::unique_ptr<TAttachmentItem>> FItems;
    std::vector<std::unique_ptr<TAttachmentItem>> FDeletedItems;
    quint32 FAttachTypeId = 0;
    QString FLoadCond;
    TSimpleStringList *FListNames = nullptr;

private:
    // Files written or due for deletion by the save in progress.
    QStringList FUploadedNew;
    QStringList FPendingDelete;
    bool FSaveOpen = false;
    bool FSaveOk = false;
};
