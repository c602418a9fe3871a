/*
 * Reads message templates and providers from a separate SMS database, queues messages there, and
 * turns documents into message texts. TClientSMS_Manager works out the database name from the
 * settings. SmsTable turns it into a qualified table name, and an empty result stops list reads
 * and inserts before any statement runs. The lists stay in the process-wide manager until
 * FreeManager. Composers live in a separate registry, so a document type counts as supported only
 * after its composer has been registered.
 */
#include "admin/sms/SmsManager.h"


#include "appcore/AppBaseHelper.h"
#include "documents/CacheLists.h"
#include "documents/Doc.h"
#include "documents/RecSetCells.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlIdent.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/dates/Gregorian.h"

namespace {

// Joined to the setting "SMS_DB": a setting of "main" gives the database "qxsms_main".
const QString SmsDbPrefix = QStringLiteral("qxsms_");

// A table of the SMS database, or empty when the database has no plain name.
QString SmsTable(const QString &DbName, const char *Table)
{
    // The name goes into the SQL text without quoting, so this check has to come before the join.
    // Callers take an empty result as "run nothing".
    if (!IsSafeIdentifier(DbName))
        return QString();
    return DbName + QLatin1Char('.') + QLatin1String(Table);
}

std::unique_ptr<TAbstractRecordSet> OpenSmsRecSet(TAbstractDbEngine *Engine, const QString &Sql)
{
    if (!Engine || Sql.isEmpty())
        return nullptr;
    try {
        return Engine->CreateRecordSet(QString(), Sql);
    } catch (...) {
        return nullptr; // a missing SMS database leaves the list empty
    }
}

// Clears the list first, so old rows never survive a failed read. The result tells the cases
// apart: -1 when no record set could be opened, 0 for a table without rows. MakeChild decides the
// class of the records.
int LoadList(TBiRecordList &List, TAbstractDbEngine *Engine, const QString &Sql,
             const std::function<std::unique_ptr<TBiRecord>()> &MakeChild)
{
    List.Clear();
    std::unique_ptr<TAbstractRecordSet> rs = OpenSmsRecSet(Engine, Sql);
    if (!rs)
        return -1;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        // A failed move ends the loop but keeps the rows read so far, and the count returned
        // covers just those.
        if (!rs->MoveTo(r))
            break;
        std::unique_ptr<TBiRecord> child = MakeChild();
        child->DoLoadFromRecordSet(rs.get());
        // release() gives up ownership, so from here on the list is responsible for the record.
        List.Add(child.release());
    }
    return List.Count();
}

} // namespace

// ---- templates ----

void TSMS_Template::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBiRecord::LoadFromRecordSet(Rs);
    // Positions 4, 5 and 6 count from zero in the SELECT of TSMS_TemplateList::LoadFrom, so a
    // change to its column order must be repeated here.
    TempText = CellText(Rs, 4);
    Lang = reccells::cellInt(Rs, 5);
    CanUse = reccells::cellInt(Rs, 6) == 1;
}

void TSMS_Template::CopyFields(const TAbstractBiNames *Src)
{
    TBiRecord::CopyFields(Src);
    // A source of another class hands over its base part only, and the three fields here keep
    // their values.
    if (auto *t = dynamic_cast<const TSMS_Template *>(Src)) {
        TempText = t->TempText;
        Lang = t->Lang;
        CanUse = t->CanUse;
    }
}

int TSMS_TemplateList::LoadFrom(TAbstractDbEngine *Engine, const QString &DbName)
{
    // Takes the name with or without the prefix: "main" becomes "qxsms_main", while "QXSMS_Main"
    // stays as it is because the test ignores case. An empty name becomes the bare prefix instead
    // of staying empty.
    QString db = DbName;
    if (!db.contains(SmsDbPrefix, Qt::CaseInsensitive))
        db = SmsDbPrefix + db;
    const QString table = SmsTable(db, "sms_template");
    // An empty statement makes OpenSmsRecSet return null, which LoadList reports as -1.
    const QString sql = table.isEmpty()
                            ? QString()
                            : QStringLiteral("SELECT SmsId, SmsCode, SmsNameA, SmsNameL, SmsTemplate, SmsLang, CanShow "
                                             "FROM %1 WHERE CanShow=1")
                                  .arg(table);
    return LoadList(*this, Engine, sql, [] { return std::make_unique<TSMS_Template>(); });
}

// ---- providers ----

QString TProviderData::EmptyText()
{
    // In this raw string "\r\n" stays as backslash escapes, which the JSON parser later turns into
    // the real line break characters.
    const QString api = QStringLiteral(
        R"({"fldsSpliter" : "\r\n", "msgEncoding" : "", "method" : "", "header" : "", "urlAPI" : "", "params" : "", "okMark" : "","okHttp" : "200"})");
    QString text = QStringLiteral(
        R"({  "maxLength" :{"arabic" : "0",  "english": "0"},   "langParam" :{"arabic" : "", "english": ""},  "sendAPI" : $API,  "costAPI" : $API,  "balanceAPI" : $API })");
    // $API stands three times without quotes, so the send, cost and balance entries each receive
    // the same whole JSON object and not a string.
    text.replace(QStringLiteral("$API"), api);
    return text;
}

TJsonDoc TProviderData::EmptyObject() const
{
    // This parse is not told to suppress exceptions, unlike the one in SetAsString, so the
    // literals in EmptyText must remain valid JSON.
    return TJsonDoc::parse(EmptyText().toStdString());
}

void TProvider::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TBiRecord::LoadFromRecordSet(Rs);
    SetData(CellText(Rs, 4));
}

void TProvider::SetData(const QString &Value)
{
    // FData and FDataObj are set together here and must stay in step. Blank text, even if only
    // spaces, is replaced by the default settings; other text is kept untrimmed.
    FData = Value.trimmed().isEmpty() ? TProviderData::EmptyText() : Value;
    FDataObj.SetJsonText(FData);
}

void TProvider::CopyFields(const TAbstractBiNames *Src)
{
    TBiRecord::CopyFields(Src);
    // Copying goes through SetData so that the parsed object is rebuilt from the copied text.
    if (auto *p = dynamic_cast<const TProvider *>(Src))
        SetData(p->FData);
}

int TListProviders::LoadFrom(TAbstractDbEngine *Engine, const QString &DbName)
{
    // The name is used as given, with no prefix added as the template list does, so callers must
    // pass the full database name.
    const QString table = SmsTable(DbName, "sms_providers");
    const QString sql =
        table.isEmpty()
            ? QString()
            : QStringLiteral("SELECT ProviderId,ProviderCode,ProviderNameA,ProviderNameL,ProviderData FROM %1").arg(table);
    return LoadList(*this, Engine, sql, [] { return std::make_unique<TProvider>(); });
}

// ---- receivers ----

void TBiRecordMobile::CopyFields(const TAbstractBiNames *Src)
{
    TBiRecord::CopyFields(Src);
    if (auto *m = dynamic_cast<const TBiRecordMobile *>(Src))
        FMobile = m->FMobile;
}

bool TLstReceivers::Add(std::unique_ptr<TBiRecordMobile> Item)
{
    // The item is passed by value, so a refused one, null or with an id already present, is
    // destroyed on return.
    if (!Item || IndexOfId(Item->Id()) >= 0)
        return false;
    FItems.push_back(std::move(Item));
    return true;
}

int TLstReceivers::IndexOfId(quint32 Id) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Id() == Id)
            return int(i);
    return -1;
}

// Ignores an index out of range. A removed receiver is freed, so pointers got from Items for it
// are no longer valid.
void TLstReceivers::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

// ---- managers ----

TBaseSMS_Manager::TBaseSMS_Manager() = default;
TBaseSMS_Manager::~TBaseSMS_Manager() = default;

TSimpleStringList *TBaseSMS_Manager::Settings()
{
    // Null while there is no AppBaseHelper, so callers test the result before reading a setting.
    return AppBaseHelper ? &AppBaseHelper->Settings() : nullptr;
}

TListProviders *TBaseSMS_Manager::GetProviders()
{
    // The list is kept even when its load fails, so later calls return the same empty list without
    // asking the server again.
    if (!FProviders) {
        FProviders = std::make_unique<TListProviders>();
        FProviders->LoadFrom(GetDbEngine(), GetDbName());
    }
    return FProviders.get();
}

TSMS_TemplateList *TBaseSMS_Manager::GetTemplates()
{
    if (!FTemplates) {
        FTemplates = std::make_unique<TSMS_TemplateList>();
        FTemplates->LoadFrom(GetDbEngine(), GetDbName());
    }
    return FTemplates.get();
}

QString TBaseSMS_Manager::GetDbName()
{
    return IsSafeIdentifier(FDbName) ? FDbName : QString();
}

// Written in lower case because SmsDbState compares these names with LOWER(TABLE_NAME).
const QStringList SmsDbTables{QStringLiteral("sms_send"), QStringLiteral("sms_template"),
                               QStringLiteral("sms_providers")};

// Works in stages and returns at the first one that settles the answer: the name, the database,
// then its tables. Without an engine nothing is asked, so Exists stays false while Known keeps its
// default of true.
TSmsDbState SmsDbState(TAbstractDbEngine *Engine, const QString &DbName)
{
    TSmsDbState st;
    st.DbName = DbName;
    // The name must be longer than the six characters of the prefix: "qxsms_" alone means that no
    // database was chosen, "qxsms_a" can pass.
    st.Chosen = DbName.size() > SmsDbPrefix.size() && IsSafeIdentifier(DbName);
    if (!st.Chosen || !Engine)
        return st;
    // Starts with all three tables and strikes off those found. If the server lists just sms_send
    // and sms_template, "sms_providers" remains.
    st.Missing = SmsDbTables;
    const QString name = EscapeSqlText(DbName);
    try {
        const QVariant n = Engine->GetValue(
            QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='%1'").arg(name));
        // An invalid value means the server gave no answer. It also converts to 0, so Exists is
        // false and the function returns below.
        st.Known = n.isValid();
        st.Exists = n.toInt() > 0;
        if (!st.Exists)
            return st;
        std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(
            QString(), QStringLiteral("SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA='%1'")
                           .arg(name));
        for (qint64 r = 0; rs && r < rs->RowCount(); ++r)
            if (rs->MoveTo(r))
                st.Missing.removeAll(rs->GetFieldValue(0).toString());
    } catch (...) {
        // Exists may already be true here when it was the table query that failed, so Known has to
        // be read along with it.
        st.Known = false;
    }
    return st;
}

TSmsDbState TClientSMS_Manager::DbState()
{
    return SmsDbState(GetDbEngine(), GetDbName());
}

TAbstractDbEngine *TClientSMS_Manager::GetDbEngine()
{
    return AppBaseHelper ? AppBaseHelper->WorkEngine() : nullptr;
}

QString TClientSMS_Manager::GetDbName()
{
    TSimpleStringList *s = Settings();
    // Built again from the settings on every call, so a changed "SMS_DB" takes effect at once and
    // a name given through SetDbName is overwritten.
    FDbName = SmsDbPrefix + (s ? s->GetValue(QStringLiteral("SMS_DB")) : QString());
    return TBaseSMS_Manager::GetDbName();
}

bool TClientSMS_Manager::HasSMSIntegration()
{
    TSimpleStringList *s = Settings();
    return s && s->IsSet(QStringLiteral("UseSMS"));
}

bool TClientSMS_Manager::DoAddMessage(const TSMS_Message &Msg)
{
    TAbstractDbEngine *e = GetDbEngine();
    const QString table = SmsTable(GetDbName(), "sms_send");
    if (!e || table.isEmpty())
        return false;
    // The columns, the flags and the values are parallel lists of six, with flag 1 at the two text
    // columns. Adding a column means extending all three.
    const QString sql = MakeInsertSql(table, QStringLiteral("SMSId, SMSTemplate, ExeRegDate, SendAt, SMSText, ToNum"),
                                      QStringLiteral("0,0,0,0,1,1"),
                                      {0, Msg.TemplateId, TodayDayNumber(), Msg.SendAt, Msg.MsgText, Msg.RecipientNum});
    try {
        // Success needs a result above 0. An exception is turned into false as well, so callers
        // learn that the row failed but not why.
        return e->ExecuteSimpleQuery(sql) > 0;
    } catch (...) {
        return false;
    }
}

bool TClientSMS_Manager::SendAll(const QStringList &Numbers, const QString &Text, double SendAt,
                                 const TSmsProgressProc &Progress, QObject *Window)
{
    // If the third of five numbers fails, two rows stay queued and Progress has reported 1 of 5
    // and 2 of 5. Calling again with the same list would queue those two a second time. An empty
    // list returns true.
    const int total = int(Numbers.size());
    for (int i = 0; i < total; ++i) {
        FMsg.TemplateId = 1;
        FMsg.RecipientNum = Numbers.at(i);
        FMsg.SendAt = SendAt;
        FMsg.MsgText = Text;
        if (!AddMessage(FMsg))
            return false;
        if (Progress)
            Progress(Window, i + 1, total);
    }
    return true;
}

bool TClientSMS_Manager::AddGroupMessage(const TLstReceivers &Recipients, const QString &Text, double SendAt,
                                         const TSmsProgressProc &Progress, QObject *Window)
{
    // Items never returns null here, because TLstReceivers::Add refuses null receivers.
    QStringList numbers;
    for (int i = 0; i < Recipients.Count(); ++i)
        numbers << Recipients.Items(i)->FMobile;
    return SendAll(numbers, Text, SendAt, Progress, Window);
}

bool TClientSMS_Manager::AddGroupMessage(const QStringList &Numbers, const QString &Text, double SendAt,
                                         const TSmsProgressProc &Progress, QObject *Window)
{
    return SendAll(Numbers, Text, SendAt, Progress, Window);
}

namespace {
std::unique_ptr<TClientSMS_Manager> &managerSlot()
{
    // The slot is made on first call and outlives FreeManager, so a later ClientSMS_Manager call
    // simply fills it again.
    static std::unique_ptr<TClientSMS_Manager> m;
    return m;
}
} // namespace

TClientSMS_Manager *ClientSMS_Manager()
{
    auto &m = managerSlot();
    if (!m)
        m = std::make_unique<TClientSMS_Manager>();
    return m.get();
}

// Destroys the manager with both its lists, so pointers obtained from them earlier must not be
// kept across this call.
void FreeManager()
{
    managerSlot().reset();
}

// ---- document-SMS list ----

QString TDocSmsMsgList::DocTypeName(int DocTypeId)
{
    TCacheList *types = nullptr;
    // A failure to get the type list is treated like an unknown type, and the name stays empty.
    try {
        types = CacheManager().GetListByKey(ckDocTypes);
    } catch (...) {
        types = nullptr;
    }
    TBiRecord *t = types ? types->GetItemById(quint32(DocTypeId)) : nullptr;
    if (!t)
        return QString();
    return t->GetCode() + QStringLiteral(" - ") + t->GetAL(WorkLang);
}

QString TDocSmsMsgList::TemplateName(int TemplateId)
{
    TSMS_TemplateList *list = ClientSMS_Manager()->GetTemplates();
    // GetTemplates does not repeat a failed read, so an empty list is read again here. While it
    // stays empty, each lookup costs another query.
    if (list->Count() == 0)
        list->LoadFrom(ClientSMS_Manager()->GetDbEngine(), ClientSMS_Manager()->GetDbName());
    TBiRecord *t = list->GetItemById(quint32(TemplateId));
    return t ? t->GetAL(WorkLang) : QString();
}

void TDocSmsMsgList::Add(int DocTypeId, int TemplateId)
{
    auto item = std::make_unique<TDocSmsMsgItem>();
    item->DocTypeId = DocTypeId;
    item->TemplateId = TemplateId;
    // Both names are stored as text in the language current at this moment; a later language
    // switch does not alter them.
    item->DocTypeName = DocTypeName(DocTypeId);
    item->TemplateName = TemplateName(TemplateId);
    FItems.push_back(std::move(item));
}

void TDocSmsMsgList::Change(int Index, int DocTypeId, int TemplateId)
{
    if (Index < 0 || Index >= Count())
        return;
    TDocSmsMsgItem *item = Items(Index);
    item->DocTypeId = DocTypeId;
    item->TemplateId = TemplateId;
    item->DocTypeName = DocTypeName(DocTypeId);
    item->TemplateName = TemplateName(TemplateId);
}

void TDocSmsMsgList::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

QString TDocSmsMsgList::AsString() const
{
    // Only the two ids are written, since the names can be looked up again. An empty list still
    // gives a text with an empty "items" array, which reads back as Loaded.
    TJsonDoc items = TJsonDoc::array();
    for (const auto &i : FItems)
        items.push_back(TJsonDoc{{"d", i->DocTypeId}, {"t", i->TemplateId}});
    TJsonDoc doc = TJsonDoc::object();
    doc["items"] = items;
    return JsonToQString(doc);
}

void TDocSmsMsgList::SetAsString(const QString &Value)
{
    FItems.clear();
    const QString text = Value.trimmed();
    // Set before parsing, so text that turns out to be malformed also counts as Loaded, with no
    // items.
    FLoaded = !text.isEmpty();
    if (text.isEmpty())
        return;
    // With false as last argument a syntax error yields a discarded value instead of an exception,
    // and the is_object test then rejects it.
    const TJsonDoc doc = TJsonDoc::parse(text.toStdString(), nullptr, false);
    if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array())
        return;
    // Accepts 301 as well as "301". A missing or other kind of value gives 0, and the item is
    // still added with that 0.
    auto number = [](const TJsonDoc &E, const char *Name) {
        if (!E.is_object() || !E.contains(Name))
            return 0;
        const TJsonDoc &v = E[Name];
        if (v.is_number_integer())
            return v.get<int>();
        if (v.is_string())
            return QString::fromStdString(v.get<std::string>()).toInt();
        return 0;
    };
    for (const TJsonDoc &e : doc["items"])
        Add(number(e, "d"), number(e, "t"));
}

// ---- composers ----

namespace {
struct ComposerEntry
{
    QString ClassName;
    std::unique_ptr<TSmsDocMsgComposer> Composer;
};
std::vector<ComposerEntry> &composers()
{
    static std::vector<ComposerEntry> list;
    return list;
}
} // namespace

void RegisterSmsDocComposer(const QString &ClassName, const TSmsComposerFactory &Make)
{
    // The first registration of a name wins, and Make is not called for a repeated one.
    for (const ComposerEntry &c : composers())
        if (c.ClassName == ClassName)
            return;
    composers().push_back({ClassName, Make()});
}

void ClearSmsDocComposers()
{
    composers().clear();
}

TSmsDocMsgComposer *SmsComposerOf(int DocTypeId)
{
    // Searched in order of registration, so the earlier composer wins when two support a type. The
    // registry owns the result, which is valid until ClearSmsDocComposers.
    for (const ComposerEntry &c : composers())
        if (c.Composer && c.Composer->IsDocTypeSupported(DocTypeId))
            return c.Composer.get();
    return nullptr;
}

bool IsDocTypeSupported(int DocTypeId)
{
    return SmsComposerOf(DocTypeId) != nullptr;
}

bool ComposeDocMessage(TDoc *Doc, const QString &Template, QString &Text, QString &MobileNo)
{
    // On false, Text and MobileNo are left untouched. True only says that a composer was found:
    // MobileNo can still be empty, as with the default GetMobileNo.
    TSmsDocMsgComposer *c = Doc ? SmsComposerOf(Doc->DocType()) : nullptr;
    if (!c)
        return false;
    Text = c->GetFormatedMsg(Template, Doc);
    MobileNo = c->GetMobileNo(Doc);
    return true;
}
