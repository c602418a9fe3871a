/*
 * Runs one HTTP request at a time and turns its outcome, sent or not, into a JSON envelope. The
 * working order is CreateSender, MakeRequestHeaders, then MakeRequest or MakeRequestJSON: headers
 * live in the sender's request data, so a new sender drops them. MakeRequest hands the transfer to
 * the helper and lets MakeResponce read the result back from the same sender. MakeResponce also
 * logs, through DoLogRequest, a masked copy of what it returns. The free functions above the class
 * look up members, mask secrets, shorten error pages and write the log files.
 */
#include "einvoice/JsonApiRequest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "appcore/WebHelper.h"
#include "einvoice/SimpleSSL.h"
#include "einvoice/ZatcaCsr.h"
#include "foundation/config/LocalConfig.h"

const char *const SecretMask = "***";
const char *const ApiTimeoutKey = "ZatcaTimeout";

namespace {

const char *const DefaultUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36";

std::string toStd(const QString &S) { return S.toStdString(); }

bool isMaskedHeader(const QString &Name)
{
    return Name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0 ||
           Name.compare(QLatin1String("OTP"), Qt::CaseInsensitive) == 0;
}

// Masks by member name at any depth, through objects and arrays. A matching member is replaced
// whole, whatever its type, so an object under "secret" leaves nothing of its content behind.
void maskSecrets(TJsonDoc &Doc)
{
    if (Doc.is_object()) {
        for (auto it = Doc.begin(); it != Doc.end(); ++it) {
            if (QString::fromStdString(it.key()).compare(QLatin1String("secret"), Qt::CaseInsensitive) == 0)
                it.value() = SecretMask;
            else
                maskSecrets(it.value());
        }
    } else if (Doc.is_array()) {
        for (auto &v : Doc)
            maskSecrets(v);
    }
}

// The request headers as one-member objects in order, secrets masked.
TJsonDoc headersArray(const QStringList &Lines, bool BasicAuth)
{
    TJsonDoc arr = TJsonDoc::array();
    // Basic authorisation is not among the header lines, so it gets an entry of its own, put
    // first, to show that it was in use.
    if (BasicAuth)
        arr.push_back(TJsonDoc::object({{"Authorization", SecretMask}}));
    for (const QString &line : Lines) {
        // Splits at the first "=" only, so a value may hold more of them: "X=a=b" gives the name
        // "X" and the value "a=b". A line without "=" becomes a name with an empty value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        TJsonDoc item = TJsonDoc::object();
        item[toStd(name)] = isMaskedHeader(name) ? std::string(SecretMask) : toStd(value);
        arr.push_back(item);
    }
    return arr;
}

// Text parsed as JSON; a discarded value (nothing) when it is not JSON.
TJsonDoc parseJson(const QByteArray &Text)
{
    // The last argument turns parse exceptions off. Empty text counts as a failure too, so callers
    // must test is_discarded() before using the result.
    return TJsonDoc::parse(Text.constData(), Text.constData() + Text.size(), nullptr, false);
}

} // namespace

// The pointer leads into Obj and is good only while Obj lives unchanged.
const TJsonDoc *JsonMemberCI(const TJsonDoc &Obj, const QString &Name)
{
    if (!Obj.is_object())
        return nullptr;
    // An exact match wins over one that differs in case: with both "Token" and "token" present,
    // asking for "token" gives the second even if the other comes first.
    const std::string exact = toStd(Name);
    const auto found = Obj.find(exact);
    if (found != Obj.end())
        return &*found;
    for (auto it = Obj.begin(); it != Obj.end(); ++it)
        if (QString::fromStdString(it.key()).compare(Name, Qt::CaseInsensitive) == 0)
            return &it.value();
    return nullptr;
}

QString JsonMemberTextCI(const TJsonDoc &Obj, const QString &Name)
{
    const TJsonDoc *v = JsonMemberCI(Obj, Name);
    if (!v || v->is_null())
        return QString();
    if (v->is_string())
        return QString::fromStdString(v->get<std::string>());
    return JsonToQString(*v);
}

TJsonDoc LoggableEnvelope(const TJsonDoc &Envelope)
{
    // Works on a copy because the caller of a request still needs the real values, such as a
    // "secret" in the answer, from its own envelope.
    TJsonDoc copy = Envelope;
    if (!copy.is_object())
        return copy;
    if (auto req = copy.find("req"); req != copy.end() && req->is_object()) {
        if (auto headers = req->find("headers"); headers != req->end() && headers->is_array())
            for (auto &h : *headers)
                if (h.is_object())
                    for (auto it = h.begin(); it != h.end(); ++it)
                        if (isMaskedHeader(QString::fromStdString(it.key())))
                            it.value() = SecretMask;
    }
    if (auto res = copy.find("res"); res != copy.end())
        maskSecrets(*res);
    return copy;
}

QString AnswerExcerpt(const QByteArray &Body, int MaxChars)
{
    QString text = QString::fromUtf8(Body);
    // The title comes first because it usually names the error in a few words. A page whose title
    // is missing or blank falls through to its text.
    static const QRegularExpression title(QStringLiteral("<title[^>]*>([^<]*)</title>"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = title.match(text);
    if (m.hasMatch() && !m.captured(1).trimmed().isEmpty()) {
        text = m.captured(1);
    } else {
        static const QRegularExpression hidden(QStringLiteral("<(script|style)[^>]*>.*?</\\1>"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        // Scripts and styles must go before the tags. Stripping the tags first would leave their
        // code standing as if it were text.
        text.remove(hidden);
        text.remove(tag);
    }
    text = text.simplified();
    // The ellipsis counts towards the limit: with 200, a longer text keeps 199 characters and
    // gains one. Blanks are already run together, so they don't use up the limit.
    if (text.size() > MaxChars)
        text = text.left(MaxChars - 1) + QChar(0x2026);
    return text;
}

QString WriteNewFile(const QString &Folder, const QString &FileName, const QByteArray &Bytes)
{
    const QString folder = Folder.trimmed();
    const QString name = FileName.trimmed();
    if (folder.isEmpty() || name.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QFileInfo info(name);
    // Only the last extension is split off, so "a.b.txt" becomes "a.b_2.txt" on the second try.
    const QString base = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // The first try uses the plain name and later ones a number from 2 up. After 9999 taken names
    // the function gives up with an empty path.
    for (int n = 1; n < 10000; ++n) {
        const QString path =
            QDir(folder).filePath(n == 1 ? name : base + QLatin1Char('_') + QString::number(n) + ext);
        QFile f(path);
        // NewOnly: two writers of the same minute never meet in one file. Owner-only as it
        // is made: invoices and answers are nobody else's to read.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            const bool ok = f.write(Bytes) == Bytes.size();
            f.close();
            // A short write, for instance on a full disk, removes the file, so a returned path
            // stands for complete content.
            if (!ok) {
                QFile::remove(path);
                return QString();
            }
            return path;
        }
        // Opening failed. If the path exists the name was taken and the next number is tried; if
        // not, the cause lies elsewhere, such as a folder without write permission, and other
        // numbers would fail alike.
        if (!QFile::exists(path))
            return QString();
    }
    return QString();
}

TJsonApiRequest::TJsonApiRequest()
{
    UserAgentStr = GetDefUserAgent();
    if (UserAgentStr.isEmpty())
        UserAgentStr = QString::fromLatin1(DefaultUserAgent);
    API_Ver = QStringLiteral("V2");
}

TJsonApiRequest::~TJsonApiRequest() = default;

void TJsonApiRequest::SetBaseUrl(const QString &Url)
{
    FBaseUrl = Url.isEmpty() ? ZatcaBaseUrl(zpDeveloperPortal) : Url;
}

// The value set on the object goes before the local configuration, and that before the default. A
// configured text that is no number, or is zero or negative, is passed over. MakeRequest asks each
// time, so a changed setting counts from the next request.
quint32 TJsonApiRequest::TimeoutTotal() const
{
    if (FTimeoutTotal > 0)
        return FTimeoutTotal;
    if (AppLocalConfig) {
        bool ok = false;
        const int ms = AppLocalConfig->GetValue(QString::fromLatin1(ApiTimeoutKey)).toInt(&ok);
        if (ok && ms > 0)
            return quint32(ms);
    }
    return DefaultApiTimeoutMs;
}

// Made on first use and owned here. The reference ends with FreeSSL, after which the next call
// makes a new object.
TSimpleSSL &TJsonApiRequest::SSL()
{
    if (!FSSL)
        FSSL = std::make_unique<TSimpleSSL>();
    return *FSSL;
}

void TJsonApiRequest::FreeSSL() { FSSL.reset(); }

THttpRequestData *TJsonApiRequest::RequestData() const { return FSender ? FSender->RequestData() : nullptr; }

// The manager is fetched once and kept, while the helper is replaced on each call. Without a
// manager or helper FSender stays null, and MakeRequest then answers with the envelope of a
// request not sent.
void TJsonApiRequest::CreateSender()
{
    FSender.reset();
    if (!FManagerHttp)
        FManagerHttp = HttpManager();
    if (FManagerHttp)
        FSender = FManagerHttp->CreateHelper();
    if (FSender)
        PrepareSender();
}

void TJsonApiRequest::PrepareSender()
{
    if (THttpRequestData *d = RequestData())
        d->SetCacheControl(QStringLiteral("no-cache"));
}

bool TJsonApiRequest::MakeRequestHeaders(bool UseAuth, const QStringList &Pairs)
{
    THttpRequestData *d = RequestData();
    if (!d)
        return false;
    // Clearing comes before the checks, so a call that fails leaves no headers or credentials of
    // an earlier request behind. It must also precede MakeAuthHeader, whose settings it would
    // otherwise wipe.
    d->ClearHeaders();
    d->SetBasicAuth(false);
    d->SetUserName(QString());
    d->SetPassword(QString());
    if (Pairs.size() % 2 != 0)
        return false;
    // The base class's MakeAuthHeader answers false, so UseAuth works only in a subclass that
    // overrides it.
    if (UseAuth && !MakeAuthHeader())
        return false;
    for (qsizetype i = 0; i + 1 < Pairs.size(); i += 2)
        d->AddHeader(Pairs.at(i), Pairs.at(i + 1));
    return true;
}

std::unique_ptr<TObjectJSON> TJsonApiRequest::MakeRequestJSON(TMyRequestType Type, const QString &Url,
                                                              const std::vector<TJsonDoc> &Pairs)
{
    if (Url.isEmpty() || Pairs.size() % 2 != 0)
        return MakeResponce(Type, 1, Url, nullptr);
    TJsonDoc body = TJsonDoc::object();
    // Even positions are keys, odd ones values. A key that is not a string is used as its JSON
    // text, so the number 5 becomes "5". A repeated key keeps its last value.
    for (size_t i = 0; i + 1 < Pairs.size(); i += 2)
        body[Pairs[i].is_string() ? Pairs[i].get<std::string>() : Pairs[i].dump()] = Pairs[i + 1];
    // QBuffer ignores setData while it is open, so without the close a second request would send
    // the first one's body again.
    FSource.close();
    FSource.setData(QByteArray::fromStdString(body.dump()));
    FSource.open(QIODevice::ReadOnly);
    const QString json = QStringLiteral("application/json");
    return MakeRequest(Type, Url, QStringList(), &FSource, json, json);
}

std::unique_ptr<TObjectJSON> TJsonApiRequest::MakeRequest(TMyRequestType Type, const QString &Url,
                                                          const QStringList &Params, QIODevice *Body,
                                                          const QString &ContentType, const QString &Accept)
{
    if (Url.isEmpty())
        return MakeResponce(Type, 1, Url, Body);
    // An existing sender is kept, since it holds the headers set by MakeRequestHeaders. Callers
    // wanting a clean one call CreateSender first.
    if (!FSender)
        CreateSender();
    THttpRequestData *d = RequestData();
    if (!d)
        return MakeResponce(Type, 1, Url, Body);
    // Sends the body from its start wherever the caller left the position. A sequential device
    // cannot seek and is sent from where it stands.
    if (Body && !Body->isSequential())
        Body->seek(0);
    d->SetUserAgent(UserAgentStr);
    d->SetTimeOutConnect(ApiConnectTimeoutMs);
    d->SetTimeoutRead(DefaultApiTimeoutMs);
    d->SetTimeoutTotal(TimeoutTotal());
    d->SetAccept(Accept);
    d->SetContentType(ContentType);
    d->SetAbortCheck(AbortCheck);
    try {
        FSender->Request(Type, Url, Params, Body);
    } catch (...) {
        // The helper answers failures itself; whatever escapes it ends here too.
    }
    return MakeResponce(Type, 0, Url, Body);
}

std::unique_ptr<TObjectJSON> TJsonApiRequest::MakeResponce(TMyRequestType Type, int ErrorKind, const QString &Url,
                                                           QIODevice *Body)
{
    auto env = std::make_unique<TObjectJSON>();
    TJsonDoc &doc = env->AsVarDoc();
    // Nothing was sent, so the envelope has empty "res" and "req" objects. It is logged like any
    // other.
    if (ErrorKind > 0) {
        doc = TJsonDoc::object({{"qxError", true}, {"qxErrorCode", ErrorKind}, {"httpCode", "0"},
                                {"res", TJsonDoc::object()}, {"req", TJsonDoc::object()}});
        DoLogRequest(*env);
        return env;
    }
    doc = TJsonDoc::object(
        {{"qxError", "0"}, {"httpCode", "0"}, {"res", TJsonDoc::object()}, {"req", TJsonDoc::object()}});

    // The transfer has already read the body, so it is rewound and read again for the record. A
    // sequential device gives only what is left in it.
    QByteArray sent;
    if (Body) {
        if (!Body->isSequential())
            Body->seek(0);
        sent = Body->readAll();
    }
    TJsonDoc sentJson = parseJson(sent);
    // A body that is not JSON is recorded as a string, and an empty one as "".
    if (sentJson.is_discarded() || sentJson.is_null())
        sentJson = QString::fromUtf8(sent).toStdString();

    THttpRequestData *d = RequestData();
    THttpResponseData *r = FSender ? FSender->ResponseData() : nullptr;
    TempList = d ? d->Headers() : QStringList();
    // A type outside 0 to 8 is recorded as rtPost, which keeps the table index in range.
    const int typeIndex = int(Type) >= 0 && int(Type) < 9 ? int(Type) : int(rtPost);
    TJsonDoc req = TJsonDoc::object();
    req["type"] = RequestTypes[typeIndex];
    req["url"] = toStd(Url);
    req["headers"] = headersArray(TempList, d && d->BasicAuth());
    req["body"] = sentJson;

    // No status, or a failure of the transport: -1, whatever the back end left.
    int status = r ? r->HttpCode() : -1;
    if (!r || r->HasException() || status <= 0)
        status = -1;
    // Bytes that arrived before a transport failure are ignored, so a body cut off is not mistaken
    // for an answer. "res" then holds just the status.
    const QByteArray answer = status > 0 && r ? r->GetResponseBytes() : QByteArray();
    TJsonDoc res;
    if (answer.isEmpty()) {
        res = TJsonDoc::object({{"httpCode", status}});
    } else {
        res = parseJson(answer);
        // A discarded value is no valid JSON content, so null takes its place and the excerpt
        // keeps the reason readable.
        if (res.is_discarded()) {
            res = nullptr;
            doc["resText"] = toStd(AnswerExcerpt(answer));
        }
    }
    if (status < 0 && r && !r->ErrorText().isEmpty())
        doc["qxTransport"] = toStd(r->ErrorText());
    // The number replaces the text "0" set above. A request not sent keeps that text, so readers
    // of "httpCode" meet both types.
    doc["httpCode"] = status;
    doc["res"] = res;
    doc["req"] = req;
    DoLogRequest(*env);
    return env;
}

// Listener and file both get the masked copy, the listener first. Requests within the same minute
// share a file name, which WriteNewFile tells apart by number. A file that cannot be written does
// not affect the request.
void TJsonApiRequest::DoLogRequest(const TObjectJSON &Envelope)
{
    TObjectJSON loggable;
    loggable.SetObj(LoggableEnvelope(Envelope.AsVarDoc()));
    if (OnLogRequest)
        OnLogRequest(this, loggable);
    if (UseLog && !LogFolder.trimmed().isEmpty()) {
        const QDateTime now = QDateTime::currentDateTime();
        const QString name = now.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".txt");
        WriteNewFile(LogFolder, name, loggable.GetJsonText().toUtf8());
    }
}
