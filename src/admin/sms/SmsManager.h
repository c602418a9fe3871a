#pragma once

// The program sends no SMS itself: it queues one row per message and recipient in the
// table sms_send of a separate SMS database ("qxsms_" and the company setting "SMS_DB") on
// the same server, where a sending service outside the program picks them up. The same
// database holds the message templates and the providers the program only reads.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"
#include "foundation/JsonObjects.h"

class QObject;
class TAbstractDbEngine;
class TAbstractRecordSet;
class TSimpleStringList;

// A message template (rows of sms_template whose CanShow is 1).
class TSMS_Template : public TBiRecord
{
public:
    // Columns: SmsId, SmsCode, SmsNameA, SmsNameL, SmsTemplate, SmsLang, CanShow.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TSMS_Template>(); }

    QString TempText;
    int Lang = 0; // 0 Arabic, 1 Latin
    bool CanUse = false;

protected:
    void CopyFields(const TAbstractBiNames *Src) override;
};

class TSMS_TemplateList : public TBiRecordList
{
public:
    TSMS_Template *GetItems(int Index) override { return static_cast<TSMS_Template *>(TBiRecordList::GetItems(Index)); }
    // Reads the usable templates of the SMS database DbName; the count, -1 when they could
    // not be read.
    int LoadFrom(TAbstractDbEngine *Engine, const QString &DbName);
};

// The settings of a provider: maximum lengths and language parameters per language and
// its send, cost and balance calls.
class TProviderData : public TObjectJSON
{
public:
    TJsonDoc EmptyObject() const override;
    // The data of a provider that has none stored.
    static QString EmptyText();
};

// A provider of the sending service (sms_providers).
class TProvider : public TBiRecord
{
public:
    // Columns: ProviderId, ProviderCode, ProviderNameA, ProviderNameL, ProviderData.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TProvider>(); }
    QString Data() const { return FData; }
    void SetData(const QString &Value);
    const TProviderData &DataObj() const { return FDataObj; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    QString FData;
    TProviderData FDataObj;
};

class TListProviders : public TBiRecordList
{
public:
    TProvider *GetItems(int Index) override { return static_cast<TProvider *>(TBiRecordList::GetItems(Index)); }
    int LoadFrom(TAbstractDbEngine *Engine, const QString &DbName);
};

// One queued message.
struct TSMS_Message
{
    int TemplateId = 0;
    QString RecipientNum;
    double SendAt = 0; // day number
    QString MsgText;
};

// A recipient chosen from master records: the record and its mobile number.
class TBiRecordMobile : public TBiRecord
{
public:
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TBiRecordMobile>(); }
    QString FMobile;

protected:
    void CopyFields(const TAbstractBiNames *Src) override;
};

// The recipients of a group message, at most one per record id.
class TLstReceivers
{
public:
    int Count() const { return int(FItems.size()); }
    TBiRecordMobile *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    // False (nothing added) when a receiver of that id is already there.
    bool Add(std::unique_ptr<TBiRecordMobile> Item);
    int IndexOfId(quint32 Id) const;
    void Delete(int Index);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TBiRecordMobile>> FItems;
};

// Told after every queued row: the window that asked, the rows done and the total.
using TSmsProgressProc = std::function<void(QObject *Window, int Done, int Total)>;

class TBaseSMS_Manager
{
public:
    TBaseSMS_Manager();
    virtual ~TBaseSMS_Manager();
    TBaseSMS_Manager(const TBaseSMS_Manager &) = delete;
    TBaseSMS_Manager &operator=(const TBaseSMS_Manager &) = delete;

    virtual TAbstractDbEngine *GetDbEngine() = 0;
    // Both lists are read on first use and kept.
    virtual TListProviders *GetProviders();
    virtual TSMS_TemplateList *GetTemplates();
    virtual void SetDbName(const QString &Value) { FDbName = Value; }
    // The SMS database's name; empty when it is not a plain name, so that nothing outside
    // [A-Za-z0-9_] ever reaches a statement.
    virtual QString GetDbName();
    virtual bool HasSMSIntegration() { return false; }

protected:
    // The settings list the manager reads (the company settings).
    virtual TSimpleStringList *Settings();
    std::unique_ptr<TSMS_TemplateList> FTemplates;
    std::unique_ptr<TListProviders> FProviders;
    QString FDbName;
};

// The SMS database the program writes to, as the server has it: a database that is not there
// (or lacks one of its three tables) queues nothing, and the windows say so.
struct TSmsDbState
{
    QString DbName;      // the database looked for: "qxsms_" and the setting "SMS_DB"
    bool Chosen = false; // "SMS_DB" names one
    bool Exists = false; // the server has it
    QStringList Missing; // its tables that are not there
    bool Known = true;   // the server could be asked (else the queuing itself reports)
    bool Ready() const { return Chosen && Exists && Missing.isEmpty(); }
};
// The state of the SMS database of that whole name (prefix included).
TSmsDbState SmsDbState(TAbstractDbEngine *Engine, const QString &DbName);
// The tables the program reads and writes in the SMS database.
extern const QStringList SmsDbTables;

class TClientSMS_Manager : public TBaseSMS_Manager
{
public:
    // The application's one engine.
    TAbstractDbEngine *GetDbEngine() override;
    // "qxsms_" and the setting "SMS_DB".
    QString GetDbName() override;
    // The setting "UseSMS" is "1".
    bool HasSMSIntegration() override;
    // The state of the database GetDbName names.
    TSmsDbState DbState();

    // Queues one row; true when the statement added it.
    bool AddMessage(const TSMS_Message &Msg) { return DoAddMessage(Msg); }
    // Queues Text for every recipient in order with template 1 and the send day; the
    // first failing row ends the loop (rows written before it stay). True when every
    // recipient was queued.
    bool AddGroupMessage(const TLstReceivers &Recipients, const QString &Text, double SendAt,
                         const TSmsProgressProc &Progress = {}, QObject *Window = nullptr);
    bool AddGroupMessage(const QStringList &Numbers, const QString &Text, double SendAt,
                         const TSmsProgressProc &Progress = {}, QObject *Window = nullptr);

protected:
    virtual bool DoAddMessage(const TSMS_Message &Msg);

private:
    bool SendAll(const QStringList &Numbers, const QString &Text, double SendAt, const TSmsProgressProc &Progress,
                 QObject *Window);
    TSMS_Message FMsg;
};

// The process-wide manager, made on first use.
TClientSMS_Manager *ClientSMS_Manager();
// Frees it (program end; tests between cases, so that the lists are read again).
void FreeManager();

// ---- document types and their templates (the setting "SMS_Docs") ----

struct TDocSmsMsgItem
{
    int DocTypeId = 0;
    int TemplateId = 0;
    QString DocTypeName;  // code " - " name, current language
    QString TemplateName; // current language
};

class TDocSmsMsgList
{
public:
    int Count() const { return int(FItems.size()); }
    TDocSmsMsgItem *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    // Appends an item with both names looked up (missing names stay empty).
    void Add(int DocTypeId, int TemplateId);
    // Sets an item's type and template with their names.
    void Change(int Index, int DocTypeId, int TemplateId);
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    bool Loaded() const { return FLoaded; }

    // {"items":[{"d":301,"t":2},...]} in list order.
    QString AsString() const;
    // Replaces the items from such a text; an empty text gives an empty list that is not
    // Loaded, a text that is not such JSON an empty one.
    void SetAsString(const QString &Value);

    static QString DocTypeName(int DocTypeId);
    static QString TemplateName(int TemplateId);

private:
    std::vector<std::unique_ptr<TDocSmsMsgItem>> FItems;
    bool FLoaded = false;
};

// ---- composers: which document types can carry a message and its text ----

class TDoc;

class TSmsMsgComposer
{
public:
    virtual ~TSmsMsgComposer() = default;
    virtual QString GetFormatedMsg(const QString &Template, TDoc *Doc)
    {
        Q_UNUSED(Doc);
        return Template;
    }
    virtual QString GetMobileNo(TDoc *Doc)
    {
        Q_UNUSED(Doc);
        return QString();
    }
};

class TSmsDocMsgComposer : public TSmsMsgComposer
{
public:
    virtual bool IsDocTypeSupported(int DocTypeId) = 0;
};

using TSmsComposerFactory = std::function<std::unique_ptr<TSmsDocMsgComposer>()>;

// Adds one composer of the class named unless one of that name is there.
void RegisterSmsDocComposer(const QString &ClassName, const TSmsComposerFactory &Make);
template <class T>
void RegisterSmsDocComposer()
{
    RegisterSmsDocComposer(T::StaticClassName(), [] { return std::make_unique<T>(); });
}
void ClearSmsDocComposers();
// True when a registered composer supports the type.
bool IsDocTypeSupported(int DocTypeId);
// The registered composer of a type, or nullptr.
TSmsDocMsgComposer *SmsComposerOf(int DocTypeId);
// A document's message from a template text through its type's composer: the text and
// the number to send it to. False when no composer supports the document's type.
bool ComposeDocMessage(TDoc *Doc, const QString &Template, QString &Text, QString &MobileNo);
