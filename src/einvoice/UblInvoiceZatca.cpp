/*
 * Signs an e-invoice, or takes one already signed, sends it for compliance check, reporting or
 * clearance, and turns the answer into a result and a message. DoZatcaAction picks the action;
 * beginAction provides the text, its hash and the API's credentials; the action then sends through
 * FAPi and judges the HTTP status, in some cases with the body. The answer's envelope goes into
 * FJson, which LastActionSent and the final message read, so it is emptied before each action.
 * Answers are also dumped for debugging and logged under the action's letter.
 */
#include "einvoice/UblInvoiceZatca.h"

#include "appcore/WebHelper.h"
#include "einvoice/JsonApiRequest.h"
#include "einvoice/ZatcaAPI.h"
#include "einvoice/ZatcaSettings.h"

QString ZatcaActionLetter(int Action)
{
    switch (Action) {
    case ziaCompCheck:
        return QStringLiteral("K");
    case ziaReporting:
        return QStringLiteral("R");
    case ziaClearance:
        return QStringLiteral("C");
    default:
        return QString();
    }
}

namespace {

// The "message" (else "code") texts of one entry or a list of entries.
void collectMessages(const TJsonDoc *Entries, QStringList &Out)
{
    // Callers pass member lookups unchecked, so a missing member arrives here as null and adds
    // nothing.
    if (!Entries)
        return;
    auto one = [&Out](const TJsonDoc &E) {
        if (E.is_string()) {
            Out << QString::fromStdString(E.get<std::string>());
            return;
        }
        // An entry with code "X1" and message "Bad" gives "X1: Bad"; with only one of the two it
        // gives that one, with neither it gives nothing.
        const QString code = JsonMemberTextCI(E, QStringLiteral("code"));
        const QString text = JsonMemberTextCI(E, QStringLiteral("message"));
        if (!text.isEmpty())
            Out << (code.isEmpty() ? text : code + QStringLiteral(": ") + text);
        else if (!code.isEmpty())
            Out << code;
    };
    // A single object or string is treated as a list of one; numbers, booleans and null are
    // ignored.
    if (Entries->is_array())
        for (const TJsonDoc &e : *Entries)
            one(e);
    else if (Entries->is_object() || Entries->is_string())
        one(*Entries);
}

} // namespace

// Builds one line from the most specific source that has text: the error lists first, then a
// single message member, then the excerpt of the raw body.
QString ZatcaAnswerReason(const TJsonDoc &Envelope)
{
    const TJsonDoc *code = JsonMemberCI(Envelope, QStringLiteral("httpCode"));
    // A missing or non-integer code becomes -1 and so counts as no HTTP answer, for which the
    // transport's own text is used.
    const int status = code && code->is_number_integer() ? code->get<int>() : -1;
    if (status <= 0) {
        const QString transport = JsonMemberTextCI(Envelope, QStringLiteral("qxTransport"));
        return transport.isEmpty() ? QStringLiteral("no answer") : transport;
    }
    QStringList reasons;
    if (const TJsonDoc *res = JsonMemberCI(Envelope, QStringLiteral("res")); res && res->is_object()) {
        if (const TJsonDoc *v = JsonMemberCI(*res, QStringLiteral("validationResults")))
            collectMessages(JsonMemberCI(*v, QStringLiteral("errorMessages")), reasons);
        collectMessages(JsonMemberCI(*res, QStringLiteral("errorMessages")), reasons);
        collectMessages(JsonMemberCI(*res, QStringLiteral("errors")), reasons);
        // Tried in this order and only while nothing has been collected, so at most one of them is
        // used and none is added to the error lists.
        for (const char *name : {"message", "error", "detail"}) {
            if (!reasons.isEmpty())
                break;
            const TJsonDoc *m = JsonMemberCI(*res, QString::fromLatin1(name));
            if (m && m->is_string() && !m->get<std::string>().empty())
                reasons << QString::fromStdString(m->get<std::string>());
        }
    }
    if (reasons.isEmpty()) {
        const QString excerpt = JsonMemberTextCI(Envelope, QStringLiteral("resText"));
        if (!excerpt.isEmpty())
            reasons << excerpt;
    }
    // Two entries on status 400 read "HTTP 400: X1: Bad; X2: Late"; without a reason only "HTTP
    // 400" remains.
    QString text = QStringLiteral("HTTP ") + QString::number(status);
    if (!reasons.isEmpty())
        text += QStringLiteral(": ") + reasons.join(QStringLiteral("; "));
    // A long list of rule breaches stays readable in a message box; the stored answer
    // keeps them all.
    constexpr int MaxChars = 600;
    // A text of 750 characters becomes its first 599 and an ellipsis, 600 in all.
    if (text.size() > MaxChars)
        text = text.left(MaxChars - 1) + QChar(0x2026);
    return text;
}

TUBlInvoiceZatca::TUBlInvoiceZatca()
{
    // The workstation unit's environment and test mode, read once for the object.
    FZPhase = Zatca_GetPhase();
    FIsTestMode = Zatca_GetTestMode();
    // Comes after FZPhase is read, because CreateAPI passes it on to the API object.
    TUBlInvoiceZatca::CreateAPI();
}

TUBlInvoiceZatca::~TUBlInvoiceZatca() = default;

bool TUBlInvoiceZatca::GetTestMode() { return Zatca_GetTestMode(); }

int TUBlInvoiceZatca::GetPhase() { return Zatca_GetPhase(); }

void TUBlInvoiceZatca::DoDebug(const QString &Text, const QString &FileName) { Zatca_DoDebug(Text, FileName); }

void TUBlInvoiceZatca::CreateAPI()
{
    // Replaces any earlier API object, so environment, HTTP manager and abort check all have to be
    // handed over again.
    FAPi = std::make_unique<TZatcaAPI>();
    FAPi->SetZatcaPhase(FZPhase);
    FAPi->SetHttpManager(HttpManager());
    FAPi->AbortCheck = FAbortCheck;
}

void TUBlInvoiceZatca::SetAbortCheck(std::function<bool()> Value)
{
    // Kept here as well as in the current API object, so that an API created later gets it too.
    FAbortCheck = std::move(Value);
    if (FAPi)
        FAPi->AbortCheck = FAbortCheck;
}

bool TUBlInvoiceZatca::LastActionSent() const
{
    // True only for the text "0", not for a number. After an action that failed before sending,
    // FJson is empty and the result is false.
    const TJsonDoc *flag = JsonMemberCI(FJson.AsVarDoc(), QStringLiteral("qxError"));
    return flag && flag->is_string() && flag->get<std::string>() == "0";
}

void TUBlInvoiceZatca::FillApiData()
{
    FillSigningData();
    // Without a certificate the API keeps what it had, and CheckApiData then reports whether that
    // is enough.
    if (!FSd_Cert.isEmpty() && FAPi) {
        // The API takes the certificate as base64 of the bare text, so the PEM frame is removed
        // before encoding.
        FAPi->SetCertData(QString::fromLatin1(TZatcaAPI::Crt_StripPEM(FSd_Cert).toUtf8().toBase64()), Fsd_Secret);
        FAPi->SetEgs_uuid(FEgs_info->uuid);
    }
}

QString TUBlInvoiceZatca::GetInvFileName(int Action)
{
    switch (Action) {
    case ziaCompCheck:
        return QStringLiteral("CompCheck");
    case ziaReporting:
        return QStringLiteral("Reporting");
    case ziaClearance:
        return QStringLiteral("Clearance");
    default:
        return QString();
    }
}

bool TUBlInvoiceZatca::CheckApiData()
{
    if (!FAPi)
        return false;
    // Credentials are fetched only when the API has none; after a change of unit or environment
    // they must be cleared there, or the old ones stay in use.
    if (!FAPi->HasCertificate())
        FillApiData();
    FAPi->SetEgs_uuid(FEgs_info->uuid);
    return FAPi->HasCertificate();
}

QString TUBlInvoiceZatca::resText(const TObjectJSON &Envelope)
{
    const TJsonDoc *res = JsonMemberCI(Envelope.AsVarDoc(), QStringLiteral("res"));
    return res ? JsonToQString(*res) : QString();
}

int TUBlInvoiceZatca::statusOf(const TObjectJSON &Envelope)
{
    const TJsonDoc *code = JsonMemberCI(Envelope.AsVarDoc(), QStringLiteral("httpCode"));
    // With -1 for a missing code, callers can treat every status below 1 as no answer.
    return code && code->is_number_integer() ? code->get<int>() : -1;
}

QString TUBlInvoiceZatca::resMember(const TObjectJSON &Envelope, const QString &Name)
{
    const TJsonDoc *res = JsonMemberCI(Envelope.AsVarDoc(), QStringLiteral("res"));
    return res ? JsonMemberTextCI(*res, Name) : QString();
}

// Tells a 409 for an invoice the service already holds from a 409 with another cause; the first
// kind counts as success when an invoice is sent again.
bool TUBlInvoiceZatca::isDuplicate(const TObjectJSON &Envelope)
{
    const TJsonDoc *res = JsonMemberCI(Envelope.AsVarDoc(), QStringLiteral("res"));
    const TJsonDoc *messages = res ? JsonMemberCI(*res, QStringLiteral("errorMessages")) : nullptr;
    if (!messages)
        return false;
    const QString duplicate = QStringLiteral("DUPLICATE_INVOICE_ID");
    // The service sends a list of messages; one of them names the duplicate.
    if (messages->is_array()) {
        for (const TJsonDoc &m : *messages)
            if (JsonMemberTextCI(m, QStringLiteral("code")) == duplicate)
                return true;
        return false;
    }
    return JsonMemberTextCI(*messages, QStringLiteral("code")) == duplicate;
}

bool TUBlInvoiceZatca::beginAction(int Action, QString &Xml, QString &Hash)
{
    FIsCompRequest = Action == ziaCompCheck;
    // A presigned invoice is sent as it stands and never signed again, so FPresignedHash must
    // belong to exactly this text. Both are also stored as the last signed invoice and hash, as
    // after a fresh signing.
    if (!FPresignedXml.isEmpty()) {
        Xml = FPresignedXml;
        FInvoiceHashBase64 = FPresignedHash;
        FLastSignedInvoice = Xml;
        if (!CheckApiData())
            return false;
    } else if (!SignInvoice(Xml) || !CheckApiData()) {
        return false;
    }
    // Reached only when text and credentials are both ready; on failure Hash is left as the caller
    // passed it.
    DoDebug(Xml, GetInvFileName(Action) + QStringLiteral(".xml"));
    Hash = FInvoiceHashBase64;
    return true;
}

bool TUBlInvoiceZatca::CheckInvoice(QString &Xml, QString &Hash)
{
    FLastResponceCheck.clear();
    if (!beginAction(ziaCompCheck, Xml, Hash))
        return false;
    std::unique_ptr<TObjectJSON> e;
    // An exception while sending is handled like a missing envelope: the check fails, the response
    // text stays empty and nothing is logged.
    try {
        e = FAPi->Compliance_CheckInvoice(Xml, Hash);
    } catch (...) {
        e.reset();
    }
    if (!e)
        return false;
    DoDebug(JsonToQString(LoggableEnvelope(e->AsVarDoc())), GetInvFileName(ziaCompCheck) + QStringLiteral(".json"));
    FLastResponceCheck = resText(*e);
    // Kept for DoZatcaAction, which builds its message from this envelope after the call returns.
    FJson.SetObj(e->AsVarDoc());
    // No answer at all (a status of 0 or below) is no pass.
    const int status = statusOf(*e);
    // Here 409 passes without a look at the messages, unlike in Reporting and Clearance. So 200,
    // 202 and 409 pass, while 303, 400 and -1 fail.
    const bool ok = (status > 0 && status < 300) || status == 409;
    LogActionToDb(ZatcaActionLetter(ziaCompCheck));
    return ok;
}

bool TUBlInvoiceZatca::Reporting(QString &Xml, QString &Hash)
{
    FLastResponceReporting.clear();
    if (!beginAction(ziaReporting, Xml, Hash))
        return false;
    const auto e = FAPi->Reporting(Xml, Hash);
    if (!e)
        return false;
    const int status = statusOf(*e);
    // Only a first sieve. After it 200 and 208 pass at once, 409 needs the duplicate code, and any
    // other status, such as 202 or the -1 of a missing code, needs "REPORTED" in the body.
    bool ok = status <= 299 || status == 409;
    FJson.SetObj(e->AsVarDoc());
    if (ok) {
        if (status == 409)
            ok = isDuplicate(*e);
        else if (status != 200)
            ok = resMember(*e, QStringLiteral("reportingStatus")) == QLatin1String("REPORTED") || status == 208;
    }
    DoDebug(JsonToQString(LoggableEnvelope(e->AsVarDoc())), GetInvFileName(ziaReporting) + QStringLiteral(".json"));
    FLastResponceReporting = e->GetJsonText();
    LogActionToDb(ZatcaActionLetter(ziaReporting));
    return ok;
}

bool TUBlInvoiceZatca::Clearance(QString &Xml, QString &Hash)
{
    FLastResponceClearance.clear();
    // Sent from a separate variable because Xml may come back as the cleared invoice; on the
    // failing returns Xml still gets whatever text was signed.
    QString signedText;
    if (!beginAction(ziaClearance, signedText, Hash)) {
        Xml = signedText;
        return false;
    }
    const auto e = FAPi->Clearance(signedText, Hash);
    if (!e) {
        Xml = signedText;
        return false;
    }
    const int status = statusOf(*e);
    bool ok = status <= 299 || status == 409;
    FJson.SetObj(e->AsVarDoc());
    Xml = signedText;
    // A duplicate counts as cleared, but no cleared invoice is read from its answer: Xml stays the
    // signed text.
    if (ok && status == 409) {
        ok = isDuplicate(*e);
    } else if (ok) {
        // The same rule as in Reporting, with "CLEARED" as the required status text.
        if (status != 200)
            ok = resMember(*e, QStringLiteral("clearanceStatus")) == QLatin1String("CLEARED") || status == 208;
        if (ok) {
            // The invoice as the authority cleared and stamped it; an answer without one
            // keeps the signed text rather than storing an empty invoice.
            const QByteArray cleared = QByteArray::fromBase64(resMember(*e, QStringLiteral("clearedInvoice")).toLatin1());
            if (!cleared.isEmpty())
                Xml = QString::fromUtf8(cleared);
        }
    }
    FLastResponceClearance = e->GetJsonText();
    DoDebug(JsonToQString(LoggableEnvelope(e->AsVarDoc())), GetInvFileName(ziaClearance) + QStringLiteral(".json"));
    LogActionToDb(ZatcaActionLetter(ziaClearance));
    return ok;
}

bool TUBlInvoiceZatca::DoZatcaAction(int Action, QString &Message)
{
    FZatcaLastHash.clear();
    FZatcaLastInvData.clear();
    // The answer of an earlier action is no answer to this one.
    FJson.SetEmpty();
    // Refused before anything is signed or sent, so the last hash and invoice text stay empty.
    if (FData->FInvData->IsSimpleInvoice() && Action == ziaClearance) {
        Message = QStringLiteral("can not clear Simplefied Invoice");
        return false;
    }
    bool result = true;
    switch (Action) {
    case ziaCompCheck:
        result = CheckInvoice(FZatcaLastInvData, FZatcaLastHash);
        break;
    case ziaReporting:
        result = Reporting(FZatcaLastInvData, FZatcaLastHash);
        break;
    case ziaClearance:
        result = Clearance(FZatcaLastInvData, FZatcaLastHash);
        break;
    // An unknown action sends nothing and leaves the result true.
    default:
        break;
    }
    // The authority's own JSON as it came; a page that is not JSON, an empty body or no
    // answer at all by its reason (never "null").
    const TJsonDoc *res = JsonMemberCI(FJson.AsVarDoc(), QStringLiteral("res"));
    // A body that is an object holding only "httpCode" says nothing of its own and is treated like
    // a missing one.
    const bool ownJson = res && !res->is_null() && !(res->is_object() && res->size() == 1 && res->contains("httpCode"));
    // An action that stopped before sending has an empty FJson and so gives an empty message, not
    // a made-up HTTP reason.
    if (ownJson || !LastActionSent())
        Message = resText(FJson);
    else
        Message = ZatcaAnswerReason(FJson.AsVarDoc());
    return result;
}
