/*
 * Supplies default behaviour for document modules: messages and questions, finding and opening
 * other documents, removing print marks, and database upgrades. Message text is looked up by code
 * or key, filled in by FormatModuleMsg where it takes arguments, and handed to UserNotify or
 * UserConfirm. Searches yield a document id, 0 meaning none, which is then loaded, taken as source
 * or copied into a search record. AppHelper, FDocHelper and FGetOtherDocId may be unset, so they
 * are tested before use. The upgrades look at the stored mark or the present data first, so a
 * failed one can be run again.
 */
#include "documents/CustomModule.h"

#include <QRegularExpression>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "documents/BaseDocRep.h"
#include "documents/CacheLists.h"
#include "documents/customfields/MyFields.h"
#include "documents/CustomDoc.h"
#include "documents/CustomDocType.h"
#include "documents/DocHelper.h"
#include "documents/DocIdsList.h"
#include "documents/UserPrompts.h"
#include "documents/forms/DocSearchList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"

// Stays empty until a dialog is installed; FindSourcDoc and FindDocToBeSource then do nothing,
// because calling an empty std::function throws.
TGetOtherDocIdFunc FGetOtherDocId;

QString FormatModuleMsg(const QString &Msg, const QVariantList &Values)
{
    // Width and precision are matched only so that they vanish with the specifier; they format
    // nothing. "%s: %5.2f left" with the values A1 and 3 gives "A1: 3 left".
    static const QRegularExpression spec(QStringLiteral("%(-?\\d*(?:\\.\\d+)?)([sSdDuUnNfFgG])"));
    QString out;
    qsizetype pos = 0;
    int next = 0;
    auto it = spec.globalMatch(Msg);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += Msg.mid(pos, m.capturedStart() - pos);
        // A specifier without a value becomes empty text, and surplus values are ignored. Inserted
        // text is not scanned again, since the matches run over Msg, so a value may itself contain
        // "%s".
        out += next < Values.size() ? Values.at(next).toString() : QString();
        ++next;
        pos = m.capturedEnd();
    }
    out += Msg.mid(pos);
    return out;
}

TCustomModule::TCustomModule(qint16 DocType, TAbstractDbEngine *Engine) : TBaseModule(DocType, Engine)
{
}

// Null when there is no document or it is not a TCustomDoc, so callers must test the result.
TCustomDoc *TCustomModule::Doc() const
{
    return dynamic_cast<TCustomDoc *>(TModule::Doc());
}

void TCustomDocRep::RepReadCustomFields(int No, QString &Text)
{
    // Cleared before the early returns, so a caller's old text never survives when there is no
    // document, header or value.
    Text.clear();
    TBaseDoc *d = Doc();
    auto *header = d ? dynamic_cast<TCustomDocBasicData *>(d->Data()) : nullptr;
    if (!header)
        return;
    const QString values = header->CustomFldsValue();
    if (values.trimmed().isEmpty())
        return;
    TDocType *t = d->GetTypeData();
    // Turns the printout number into a position counted from 0: code 1191 arrives as No 91 and
    // gives 0, code 1199 gives 8.
    Text = CustomFieldPrintText(t ? t->CustomFlds() : QString(), values, No - 91);
}

std::unique_ptr<TBaseDocRep> TCustomModule::GetDocRepClass()
{
    return std::make_unique<TCustomDocRep>(TBaseModule::Doc());
}

std::unique_ptr<TCacheListFreeGlobNames> TCustomModule::CreatGlobNameList(int Kind)
{
    return std::make_unique<TCacheListFreeGlobNames>(Kind);
}

std::unique_ptr<TDoc> TCustomModule::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TCustomDoc>(this, DocType);
}

bool TCustomModule::IsDbClosed()
{
    // Without a helper the database counts as not closed.
    return AppHelper && AppHelper->Closed();
}

// ---- messages ----

void TCustomModule::DoNotifyCanDocAction(TDocCheckStates Refusals)
{
    QString text;
    TranslateError(Refusals, text);
    UserNotify(unWarning, text);
}

void TCustomModule::DocNotifyAction(void *Comp, TDocCompAction Action)
{
    try {
        TBaseModule::DocNotifyAction(Comp, Action);
    } catch (...) {
        // A listener that fails does not undo the completed action.
    }
    // The action of the document as a whole, not of each of its components.
    if (Comp != static_cast<void *>(TModule::Doc()))
        return;
    // Comp was compared by address, so only a notification carrying the document's own pointer
    // gets here. Saving goes through the virtual AfterDocSave, which lets a derived module replace
    // the message.
    if (Action == dcaSave)
        AfterDocSave();
    else if (Action == dcaDelete && AppHelper)
        UserNotify(unInfo, AppHelper->GlobalTexts_(QStringLiteral("MsgDeleted")));
}

void TCustomModule::AfterDocSave()
{
    if (AppHelper)
        UserNotify(unInfo, AppHelper->GlobalTexts_(QStringLiteral("MsgSaved")));
}

void TCustomModule::DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values)
{
    Q_UNUSED(Sender);
    // Reports the message as dealt with, whatever the sender; DoConfirmUser does the same for
    // questions.
    Handled = true;
    DefaultNotifyUser(MsgCode, Values);
}

TConfirmResult TCustomModule::DoConfirmUser(bool &Handled, void *Sender, int MsgCode, bool WithCancel,
                                            const QVariantList &Values)
{
    Q_UNUSED(Sender);
    Handled = true;
    return DefaultConfirmUser(MsgCode, WithCancel, Values);
}

void TCustomModule::DefaultNotifyUser(int MsgCode, const QVariantList &Values)
{
    UserNotify(unWarning, FormatModuleMsg(AppErrorList().GetMsgByCode(MsgCode), Values));
}

TConfirmResult TCustomModule::DefaultConfirmUser(int MsgCode, bool WithCancel, const QVariantList &Values)
{
    // The last argument puts "no" first, as AskPrint does for print option 3; here the error list
    // decides it for each message code.
    return UserConfirm(FormatModuleMsg(AppErrorList().GetMsgByCode(MsgCode), Values), WithCancel,
                       AppErrorList().NoFirst(MsgCode));
}

bool TCustomModule::AskPrint()
{
    QString text;
    if (AppHelper)
        text = AppHelper->GlobalTexts().Values(QStringLiteral("AskPrint"));
    // Falls back to built-in wording when the text list has no entry. Without a helper the
    // language is unknown and the Arabic text is used.
    if (text.isEmpty())
        text = (AppHelper && AppHelper->Lang() == loLatin) ? QStringLiteral("Do you want to print?")
                                                           : QStringLiteral("هل تريد الطباعة؟");
    // Only an explicit yes prints. Options 0 and 1 are not handled here, so the caller must decide
    // beforehand whether to ask at all.
    return UserConfirm(text, false, PrintOption() == 3) == crYes;
}

bool TCustomModule::DefUseVAT()
{
    // The document helper's setting wins outright: the application helper is consulted only when
    // there is no document helper, not when the setting is off there.
    if (FDocHelper)
        return FDocHelper->IsSet(QStringLiteral("UseVat"));
    return AppHelper && AppHelper->IsSet(QStringLiteral("UseVat"));
}

// ---- other documents ----

bool TCustomModule::DocSearch(const QVariantList &Values)
{
    const qint64 id = FindDoc(Values);
    if (id == 0)
        return false;
    // A document already in the open list is reached by moving the list to it, which keeps the
    // list position in step with the document shown. An id outside the list is loaded directly.
    if (UseDocList()) {
        if (TBaseDocIdsList *list = GetDocIdsList()) {
            const int i = list->IndexOfId(id);
            if (i >= 0) {
                list->MoveTo(i);
                return true;
            }
        }
    }
    return DocLoad(id);
}

void TCustomModule::FindSourcDoc()
{
    if (!FGetOtherDocId)
        return;
    TDoc *d = TModule::Doc();
    TDocType *t = d ? d->GetTypeData() : nullptr;
    qint64 id = 0;
    // The dialog is limited to the type this document's type depends on, or gets 0 when there is
    // no document or type. The source changes only if the user chose a document and the id is not
    // 0.
    if (FGetOtherDocId(this, mpDocType, t ? t->DependentOnId() : 0, id) && id != 0)
        SetSourceDoc(id);
}

std::unique_ptr<TModule> TCustomModule::FindDocToBeSource()
{
    if (!FGetOtherDocId)
        return nullptr;
    qint64 id = 0;
    // No mode or type limits the choice here, unlike in FindSourcDoc. The caller owns the module
    // returned.
    if (!FGetOtherDocId(this, mpNone, 0, id) || id == 0)
        return nullptr;
    return GetMouleByDocId(id);
}

std::unique_ptr<TDocSearchRecord> TCustomModule::DocSearchForSource(int DocTypeId)
{
    const TModuleClassInfo *cls = GetModuleClassByDocType(DocTypeId);
    if (!cls || !cls->CreateByType)
        return nullptr;
    // A temporary module of the wanted type exists just to run its own FindDoc. Types whose module
    // is not a TCustomModule have no such search and give null.
    std::unique_ptr<TModule> m = cls->CreateByType(DocTypeId);
    auto *cm = dynamic_cast<TCustomModule *>(m.get());
    if (!cm)
        return nullptr;
    const qint64 id = cm->FindDoc({});
    const TDoc *d = cm->TModule::Doc();
    // The type is copied out before the module is released, as d must not be used after the reset.
    const int type = d ? d->DocType() : DocTypeId;
    m.reset();
    if (id <= 0)
        return nullptr;
    TDocSearchList list;
    // Must be set before Load, together with the id and type, so that the list fetches the one
    // chosen document.
    list.LoadByDocId = true;
    list.SetDocId(id);
    list.SetDocType(type);
    list.Load(QString());
    auto *first = list.Count() > 0 ? dynamic_cast<TDocSearchRecord *>(list.GetItems(0)) : nullptr;
    if (!first)
        return nullptr;
    // The found record belongs to the local list, which ends with this method, so the caller gets
    // a copy of its own.
    auto copy = std::make_unique<TDocSearchRecord>();
    TAbstractBiNames::DoCopy(first, copy.get());
    return copy;
}

void TCustomModule::FillDocTypeStrings(TSimpleStringList &Strings, int MainType)
{
    Strings.Clear();
    TDoc *d = TModule::Doc();
    // Picks the column, DocTypeNameA or DocTypeNameL, by the document's language, or the working
    // language when there is no document.
    const QString lang = (d ? d->Lang() : WorkLang) == loArabic ? QStringLiteral("A") : QStringLiteral("L");
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        QStringLiteral("SELECT DocTypeId, DocTypeName%1 FROM admn_doc_types WHERE MainType=%2 ORDER BY DocTypeId")
            .arg(lang, QString::number(MainType)));
    // Each entry carries the type id as its data beside the name. A failed query leaves the list
    // empty.
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
        Strings.AddData(rs->GetFieldValue(1).toString(), rs->GetFieldValue(0).toLongLong());
}

void TCustomModule::SetAsExternalDoc(qint64 Id, quint32 SubId)
{
    FExternalDocId = Id;
    FExternalSubId = SubId;
    FIsExternalDoc = true;
    // The module is tied to this one document, so browsing through a document list is switched
    // off.
    SetUseDocList(false);
}

void TCustomModule::SetForm(QWidget *Form)
{
    TBaseModule::SetForm(Form);
    auto *f = qobject_cast<TBaseForm *>(Form);
    // A null window, or one that is not a TBaseForm, resets the permissions to 0 instead of
    // keeping those of the previous window.
    SetPremissions(f ? f->Premissions() : 0);
}

bool TCustomModule::DocPrintMore(int Number)
{
    Q_UNUSED(Number); // the window's copy number does not change the job
    return DocPrint(Report() ? Report()->CurrentRepId() : 0, QString());
}

// ---- print marks ----

bool TCustomModule::DocUnPrint()
{
    // Needs the user's right to the unprint form; without a helper the right cannot be checked and
    // the request is refused.
    if (!AppHelper || !AppHelper->CanUseForm(QStringLiteral("TJoin_FrmDocUnPrint")))
        return false;
    TCustomDoc *d = Doc();
    return d && d->UnPrint(QString());
}

bool TCustomModule::DocUnPrintDoc(int DocTypeId, const QString &DocCode)
{
    // The 0 leaves store and safe out of the match.
    return UnPrintStoredDoc(DocTypeId, DocCode, GetWorkBranchId(), 0, GetDbEngine());
}

bool TCustomModule::UnPrintStoredDoc(int DocTypeId, const QString &DocCode, quint32 BranchId, int StoreOrSafeId,
                                     TAbstractDbEngine *Engine)
{
    TDbObject db(Engine);
    // The three-argument arg fills all places in one pass, so a "%3" inside a document number is
    // not taken for a placeholder.
    QString cond = QStringLiteral("(DocTypeId=%1) AND (DocCode='%2') AND (BranchId=%3)")
                       .arg(QString::number(DocTypeId), EscapeSqlText(DocCode), QString::number(BranchId));
    if (StoreOrSafeId != 0)
        cond += QStringLiteral(" AND ((StoreId=%1) OR (SafeId=%1))").arg(StoreOrSafeId);
    // Two rows are enough to tell a unique match from an ambiguous one.
    std::unique_ptr<TAbstractRecordSet> rs =
        db.CreateRecordSet(QStringLiteral("SELECT DocId FROM docs WHERE %1 LIMIT 2").arg(cond));
    // A number that names no document, or several, removes no mark.
    if (!rs || rs->RowCount() != 1 || !rs->MoveTo(0))
        return false;
    const qint64 id = VarToDocId(rs->GetFieldValue(0));
    // Releases the result set before the module starts its own queries on the same engine.
    rs.reset();
    // Uses the engine the lookup really ran on, which matters when Engine was null. The whole
    // document is loaded so that its own UnPrint decides.
    auto m = MakeModule<TCustomModule>(qint16(DocTypeId), db.GetDbEngine());
    if (!m->DocLoad(id) || !m->Doc())
        return false;
    return m->Doc()->UnPrint(QString());
}

// ---- start-up steps ----

bool TCustomModule::UpdateStartupFlag(int N)
{
    // Written whether or not the row is there yet: a flag left unset would let the
    // opening documents be made a second time.
    const bool ok = ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES "
                                                      "('StartedUp%1', '1') ON DUPLICATE KEY UPDATE SettingValue='1'")
                                           .arg(N, 2, 10, QLatin1Char('0'))) >= 0;
    // Reloaded even after a failed write; the result reports the write alone. N is padded to two
    // digits, so step 3 is the setting StartedUp03.
    if (AppHelper)
        AppHelper->GetSettings();
    return ok;
}

bool TCustomModule::UpgradeDocGUID()
{
    return UpgradeDocGUID(this);
}

namespace {

bool StoreSetting(TDbObject *Db, const QString &Name, const QString &Value)
{
    if (FDocHelper)
        return FDocHelper->SetAppSettings(Name, Value);
    // Inserts or overwrites in one statement, which relies on a unique key on SettingName.
    return Db->ExecuteSimpleQuery(SFormat(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) "
                                                         "VALUES ('$N', '$V') ON DUPLICATE KEY UPDATE "
                                                         "SettingValue='$V'"),
                                          QStringLiteral("$N,$V"), {EscapeSqlText(Name), EscapeSqlText(Value)}))
           >= 0;
}

// Prefers the same helper as StoreSetting, so a mark is read back from where it was written. A
// missing setting reads as empty, which the upgrades take as not done.
QString ReadSetting(TDbObject *Db, const QString &Name)
{
    if (FDocHelper)
        return FDocHelper->SettingValue(Name);
    const QVariant v = Db->GetValue(
        QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='%1'").arg(EscapeSqlText(Name)));
    return v.isValid() ? v.toString() : QString();
}

} // namespace

bool TCustomModule::UpgradeModule9(TDbObject *Db)
{
    // Moves form ids above 900 up by 8100, so 901 becomes 9001. The count taken first stops a
    // second run: once an id above 9000 exists, @n is not 0 and the update matches nothing.
    return Db
           && Db->ExecuteScript(QStringLiteral(
                  "SET @n=0;SELECT @n:=COUNT(*) FROM admn_forms WHERE ModuleId=9 and FormId>9000;UPDATE "
                  "admn_forms SET FormId = FormId-900+9000 WHERE (@n=0) AND (ModuleId=9) and (FormId>900);"))
                  >= 0;
}

bool TCustomModule::UpgradeDocGUID(TDbObject *Db)
{
    if (!Db || ReadSetting(Db, QStringLiteral("DocGUID-Upgrade")) == QLatin1String("1"))
        return true;
    // Done only when every step is: the new GUIDs, then their unique index, then the
    // mark. A run that fails leaves no mark and the next start goes on from where it is;
    // a GUID already in the new form is kept.
    const QVariant len = Db->GetValue(QStringLiteral("SELECT MAX(LENGTH(DocGUID)) FROM docs"));
    // Tells a failed query from an empty table, whose MAX is merely NULL and lets the upgrade go
    // on.
    if (Db->ErrorNo() != 0)
        return false;
    // The new form has 38 characters: 32 hex digits, 4 dashes and 2 braces. One such GUID is
    // enough to skip the script, so a run that stopped at the index resumes there.
    const bool converted = len.isValid() && len.toInt() > 37;
    // Random parts are padded to fixed width, so A3F becomes 0A3F, and joined in the version 4
    // layout, where the digit after the third dash is 8, 9, A or B. The column is widened before
    // the update, or the 38 characters would not fit.
    const QString script = QStringLiteral(
        "SET @s = '-'; SET @sa = '{'; SET @se = '}';  SET @z = '0'; SET @f = LPAD(0,38,@z); DROP TEMPORARY TABLE IF "
        "EXISTS dguid; CREATE TEMPORARY TABLE dguid SELECT DocId,   HEX(FLOOR(RAND() * 0xffff)) AS h1,  "
        "HEX(FLOOR(RAND() * 0xffff)) AS h2,  HEX(FLOOR(RAND() * 0xffff)) AS h3,  HEX(FLOOR(RAND() * 0x0fff)) AS h4,  "
        "HEX(FLOOR(RAND() * 0x0fff)) AS h5,  HEX(FLOOR(RAND() * 0xffff)) AS h6,  HEX(FLOOR(RAND() * 0xffff)) AS h7,  "
        "HEX(FLOOR(RAND() * 0xffff)) AS h8,  @f AS f\t  FROM docs;  UPDATE   dguid SET \tf = CONCAT(@sa,\t"
        "LPAD(h1,4,@z), LPAD(h2,4,@z), @s, LPAD(h3,4,@z), @s, HEX(4), LPAD(h4,3,@z), @s,\t \tHEX(FLOOR(RAND() * 4 + "
        "8)), LPAD(h5,3,@z), @s, LPAD(h6,4,@z), LPAD(h7,4,@z), LPAD(h8,4,@z), @se);ALTER TABLE dguid ADD KEY DocId "
        "(DocId);ALTER TABLE docs MODIFY COLUMN DocGUID CHAR(38) DEFAULT NULL;UPDATE docs as d, dguid AS g SET "
        "d.DocGUID = g.f WHERE (d.DocId=g.DocId) AND (LENGTH(IFNULL(d.DocGUID, '')) <> 38);");
    if (!converted && Db->ExecuteScript(script) < 0)
        return false;
    // Dropping and adding in one statement lets the step be repeated. Duplicate GUIDs make it
    // fail, and then the mark below is not written.
    if (Db->ExecuteSimpleQuery(
            QStringLiteral("ALTER TABLE docs DROP INDEX IF EXISTS DocGUID, ADD UNIQUE INDEX DocGUID (DocGUID)"))
        < 0)
        return false;
    return StoreSetting(Db, QStringLiteral("DocGUID-Upgrade"), QStringLiteral("1"));
}

bool TCustomModule::UpgradeDocTime(TDbObject *Db)
{
    if (!Db)
        return false;
    // Column 1 of the result holds the table definition; column 0 is the table's name.
    const QVariant v = Db->GetValue(QStringLiteral("SHOW CREATE TABLE docs "), 1);
    const QString ddl = v.isValid() ? v.toString() : QString();
    // A table that could not be read is a failed step (run again at the next start).
    bool ok = !ddl.isEmpty();
    if (ok) {
        QString add;
        if (!ddl.contains(QLatin1String("DocIntegrationResult")))
            add += QStringLiteral("ADD COLUMN DocIntegrationResult text NOT NULL,");
        if (!ddl.contains(QLatin1String("DocCustomData")))
            add += QStringLiteral("ADD COLUMN DocCustomData text NOT NULL,");
        if (!add.isEmpty()) {
            // Turns the last comma into the end of the statement, so one or both missing columns
            // are added by a single ALTER TABLE.
            add[add.size() - 1] = QLatin1Char(';');
            ok = Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE docs ") + add) >= 0;
        }
    }
    // Runs even if adding the columns failed. Only rows with an empty DocTime are filled, so
    // repeating it leaves times already set alone.
    if (ReadSetting(Db, QStringLiteral("DocTime-Upgrade")) != QLatin1String("1")) {
        const bool done = Db->ExecuteSimpleQuery(QStringLiteral(
                              " UPDATE  \tdocs AS d, docs_tracking AS t SET \td.DocTime = t.ActionTime WHERE "
                              "\tt.ActionId=1 AND d.DocTime ='' AND d.DocId=t.DocId")) >= 0;
        // Marked only after the update succeeded. If storing the mark fails, the step simply runs
        // again next time.
        if (done)
            StoreSetting(Db, QStringLiteral("DocTime-Upgrade"), QStringLiteral("1"));
        ok = ok && done;
    }
    return ok;
}
