#pragma once

#include <QBuffer>
#include <QEvent>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"

class TBaseDoc;

// Key of the cached list of stored print layouts with their design texts.
constexpr quint32 ckRepDesigns = 12;
// The message that tells every document printing object that a layout changed; its first
// parameter is the layout's id.
constexpr int MsgReportModified = 1025;

// One stored print layout (a row of admn_rep); its design text is read on first use and
// kept with the cached item. (The report designer's design surface is another class.)
class TRepDesign : public TCacheListItem
{
public:
    TRepDesign();
    ~TRepDesign() override;
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TRepDesign>(); }

    int RepTypeId() const { return FRepTypeId; }
    int RepSubTypeId() const { return FRepSubTypeId; }
    // The design text, read from the database once (empty for the id 0).
    QBuffer *Data() { return GetData(); }
    QBuffer *GetData();

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    std::unique_ptr<QBuffer> FData;
    int FRepTypeId = 0;
    int FRepSubTypeId = 0;
};

class TCacheRepDesignList : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckRepDesigns; }
    TRepDesign *Items(int Index) { return dynamic_cast<TRepDesign *>(GetItems(Index)); }
    TRepDesign *ById(quint32 Id) { return dynamic_cast<TRepDesign *>(ItemById(Id)); }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TRepDesign>(); }
};

// One layout to print with: its id, the printer (code), the layout's names, the copies and
// whether pages repeat.
class TRepItem : public TBiRecord
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TRepItem>(); }

    quint32 RepId() const { return Id(); }
    QString PrinterName() const { return Code(); }
    QString NameS(TLangOption Lang) const { return GetAL(Lang); }
    bool IsRepeat() const { return FIsRepeat; }
    int NumCopies() const { return FNumCopies; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    bool FIsRepeat = false;
    int FNumCopies = 0;
};

// Layouts of a document, read on the document's engine; a statement that fails leaves the
// list empty.
class TRepItems : public TBiRecordList
{
public:
    explicit TRepItems(TBaseDoc *Doc) : FDoc(Doc) {}
    TRepItem *ById(quint32 RepId) { return GetItemById(RepId); }
    TRepItem *GetItemById(quint32 RepId) { return dynamic_cast<TRepItem *>(ItemById(RepId)); }
    TRepItem *Items(int Index) { return _GetItem(Index); }
    TRepItem *_GetItem(int Index) { return dynamic_cast<TRepItem *>(GetItems(Index)); }

    virtual void GetSql(QString &Sql) = 0;

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TRepItem>(); }

    TBaseDoc *FDoc; // not owned
};

// The printers set up for the document's type in its working branch, in use only.
class TRepItemsDoc : public TRepItems
{
public:
    using TRepItems::TRepItems;
    void GetSql(QString &Sql) override;
};

// The layouts of the module's report types (every layout for the types "0").
class TRepItemsModule : public TRepItems
{
public:
    using TRepItems::TRepItems;
    void GetSql(QString &Sql) override;
};

// Receives the message that a layout changed and passes its id on.
class TReportModifyNotifier : public TMsgReceiver
{
public:
    using TOnModify = std::function<void(quint32 RepId)>;
    TReportModifyNotifier();
    ~TReportModifyNotifier() override;
    void SetOnModify(TOnModify Proc) { FOnModify = std::move(Proc); }
    TOnModify OnModify() const { return FOnModify; }

protected:
    // Never handled here, so the message also takes its default course.
    bool CheckMessage(QEvent *Msg) override;

private:
    TOnModify FOnModify;
};

// Posts the layout-changed message to every living notifier.
void NotifyReportModified(quint32 RepId);
