/*
 * Follows the save of a document with its text messages. QueueDocMessages reads the SMS_Docs
 * setting, collects the template ids listed for the document's type, asks SmsCannotQueue whether
 * the queue can be used, and hands the templates one by one to queueOne. Success travels as an
 * empty string through the whole chain; the first reason that is not empty stops the loop, is
 * shown to the user and is returned. RegisterSmsDocMessages must have run for a save to reach this
 * code through the hook.
 */
#include "admin/sms/SmsDocMessages.h"

#include "admin/sms/SmsForms.h"
#include "admin/sms/SmsManager.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/MasterTexts.h"
#include "documents/Doc.h"
#include "documents/DocComponent.h"
#include "documents/UserPrompts.h"
#include "foundation/dates/DateUtils.h"
#include "trade/PurchSalesData.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchDoc.h"

namespace {

QString smsText(const char *Key, const char *Latin, const char *Arabic)
{
    return masterdata::GText(QString::fromLatin1(Key), QString::fromUtf8(Latin), QString::fromUtf8(Arabic));
}

// The usable template of that id, read again once when the list read earlier lacks it (a
// template the technician added while the program ran).
TSMS_Template *usableTemplate(TClientSMS_Manager *Manager, int Id)
{
    TSMS_TemplateList *list = Manager->GetTemplates();
    auto *t = static_cast<TSMS_Template *>(list->GetItemById(quint32(Id)));
    // A negative answer counts as a failed read. t is null whenever the list is read again, so no
    // pointer found before the reload is used after it.
    if (!t && list->LoadFrom(Manager->GetDbEngine(), Manager->GetDbName()) >= 0)
        t = static_cast<TSMS_Template *>(list->GetItemById(quint32(Id)));
    return t;
}

// Why the message of template Id could not be queued for the document (empty: it was).
QString queueOne(TClientSMS_Manager *Manager, TDoc *Doc, int TemplateId)
{
    TSMS_Template *t = usableTemplate(Manager, TemplateId);
    // Both values go into one arg call, which fills %1 and %2 in a single pass, so a percent sign
    // inside the database name is not taken for a placeholder.
    if (!t)
        return smsText("SmsDocNoTemplate",
                       "the message template %1 of this kind of document is not among the usable templates of the "
                       "SMS database %2: choose another under Short Messages > Message Settings > Document Messages.",
                       "قالب الرسالة %1 لهذا النوع من المستندات ليس من القوالب المتاحة في قاعدة بيانات الرسائل %2: "
                       "اختر غيره من الرسائل القصيرة > إعدادات الرسائل > رسائل المستندات.")
            .arg(QString::number(TemplateId), Manager->GetDbName());
    TSMS_Message msg;
    msg.TemplateId = int(t->GetId());
    // Due today, without the delay in days that the two SMS windows offer.
    msg.SendAt = TodayDayNumber();
    // A false answer ends this template without a reason, so the caller goes on to the next one.
    if (!ComposeDocMessage(Doc, t->TempText, msg.MsgText, msg.RecipientNum))
        return QString();
    // Trimmed before the test, so a phone of blanks counts as missing.
    msg.RecipientNum = msg.RecipientNum.trimmed();
    if (msg.RecipientNum.isEmpty()) {
        // The cast serves the wording alone: for a document of another class the name stays empty.
        auto *sale = dynamic_cast<TSalePurchDoc *>(Doc);
        const QString name = sale && sale->SalesData() ? sale->SalesData()->GetCustName() : QString();
        return smsText("SmsDocNoPhone",
                       "the customer %1 has no phone number in the card: add it under Sales > Customers.",
                       "العميل %1 ليس له رقم هاتف في بطاقته: أضفه من المبيعات > العملاء.")
            .arg(name);
    }
    if (!Manager->AddMessage(msg))
        return smsText("SmsDocRowRefused", "the SMS database %1 did not take the message.",
                       "لم تقبل قاعدة بيانات الرسائل %1 الرسالة.")
            .arg(Manager->GetDbName());
    return QString();
}

} // namespace

QString QueueDocMessages(TDoc *Doc)
{
    if (!Doc || !AppBaseHelper || !IsDocTypeSupported(Doc->DocType()))
        return QString();
    // Most companies name no document: nothing to read on their saves.
    const QString listed = AppBaseHelper->Settings().GetValue(QStringLiteral("SMS_Docs"));
    if (listed.trimmed().isEmpty())
        return QString();
    TDocSmsMsgList list;
    list.SetAsString(listed);
    // Listing order is kept: a type listed with templates 3 and 5 gives two messages, 3 first.
    QList<int> templates;
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->DocTypeId == Doc->DocType())
            templates << list.Items(i)->TemplateId;
    if (templates.isEmpty())
        return QString();
    TClientSMS_Manager *m = ClientSMS_Manager();
    QString why = SmsCannotQueue(nullptr, m);
    // With three templates and a failure at the second, the first message stays queued and the
    // third is not tried.
    for (int i = 0; i < templates.size() && why.isEmpty(); ++i)
        why = queueOne(m, Doc, templates.at(i));
    if (why.isEmpty())
        return QString();
    const QString code = Doc->Data() ? Doc->Data()->DocCode() : QString();
    const QString said = smsText("SmsDocNotQueued", "The document %1 was saved, but its text message was not queued: %2",
                                 "حُفظ المستند %1، ولكن لم تسجل رسالته القصيرة: %2")
                             .arg(code, why);
    UserNotify(unWarning, said);
    return said;
}

void RegisterSmsDocMessages()
{
    // The returned text is dropped because UserNotify has already shown it.
    SaleSmsHooks::FNewDocSaved = [](TDoc *Doc) { QueueDocMessages(Doc); };
}
