/*
 * Turns the caller's request data into a TCurlRequest, runs it on the sender's own curl session
 * and copies the answer into ResponseData. _DoRequest works out the address, lets PrepareRequest
 * fill in the options and reset the response, then sets method and body and performs the transfer.
 * HasException is true from the start and is cleared only once an answer is stored or nothing had
 * to be sent, so a throw on the way leaves it set.
 */
#include "foundation/http/IndyHttp.h"

#include <QIODevice>
#include <QUrl>

#include "foundation/http/HttpUtils.h"

namespace {

// Percent-encodes the UTF-8 bytes of S except those in Keep and the unreserved ASCII
// characters.
QString encodeExcept(const QString &S, const QByteArray &Unsafe)
{
    const QByteArray src = S.toUtf8();
    QString out;
    out.reserve(src.size());
    for (const char ch : src) {
        const auto b = quint8(ch);
        // Without the quint8 cast a signed char would print a byte such as C3 as FFFFFFC3. A space
        // gives %20, and é, two bytes in UTF-8, gives %C3%A9.
        if (b <= 32 || b >= 127 || Unsafe.contains(ch))
            out += QLatin1Char('%') + QString::asprintf("%02X", b);
        else
            out += QLatin1Char(ch);
    }
    return out;
}

QByteArray headerLine(const QString &Name, const QString &Value)
{
    return (Name + QStringLiteral(": ") + Value).toUtf8();
}

} // namespace

QString TIndyHttpSender::MyURLEncode(const QString &S) const
{
    // The percent sign is not in this set, so escapes already present in an address survive: %20
    // stays %20.
    return encodeExcept(S, QByteArray("\"<>\\^`{|}"));
}

QString TIndyHttpSender::MyParamsEncode(const QString &S) const
{
    // Here the percent sign is in the set, so the text is taken as raw: %20 becomes %2520. The
    // characters & and = pass through.
    return encodeExcept(S, QByteArray("*#%<>+[]\"\\^`{|}"));
}

// Needs RequestData and ResponseData to be non-null, which _DoRequest checks before calling.
TCurlRequest TIndyHttpSender::PrepareRequest()
{
    TCurlRequest r;
    const THttpRequestData *d = RequestData;
    r.ConnectTimeoutMs = long(d->TimeOutConnect());
    r.ReadTimeoutMs = long(d->TimeoutRead());
    r.TotalTimeoutMs = long(d->TimeoutTotal());
    r.FollowRedirects = d->AllowRedirect();
    r.MaxRedirects = 10;
    r.CookieEngine = true;
    r.Abort = d->AbortCheck();
    r.UserAgent = d->UserAgent();
    r.BasicAuth = d->BasicAuth();
    r.UserName = d->UserName();
    r.Password = d->Password();
    r.Headers << (d->Accept().isEmpty() ? QByteArray("Accept:") : headerLine(QStringLiteral("Accept"), d->Accept()));
    if (!d->AcceptCharSet().isEmpty())
        r.Headers << headerLine(QStringLiteral("Accept-Charset"), d->AcceptCharSet());
    if (!d->AcceptEncoding().isEmpty())
        r.Headers << headerLine(QStringLiteral("Accept-Encoding"), d->AcceptEncoding());
    if (!d->AcceptLanguage().isEmpty())
        r.Headers << headerLine(QStringLiteral("Accept-Language"), d->AcceptLanguage());
    if (!d->ContentType().isEmpty())
        r.Headers << headerLine(QStringLiteral("Content-Type"), d->ContentType());
    if (!d->CacheControl().isEmpty())
        r.Headers << headerLine(QStringLiteral("Cache-Control"), d->CacheControl());
    if (!d->Referer().isEmpty())
        r.Headers << headerLine(QStringLiteral("Referer"), d->Referer());
    for (const QString &line : d->Headers()) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Splits at the first "=", so X-A=b=c becomes "X-A: b=c". Lines without "=" or with an
        // empty name are skipped.
        if (eq > 0)
            r.Headers << headerLine(line.left(eq), line.mid(eq + 1));
    }
    ResponseData->ClearContent();
    ResponseData->Headers().clear();
    ResponseData->SetHttpCode(-1);
    ResponseData->SetErrorText(QString());
    return r;
}

bool TIndyHttpSender::_DoRequest(TMyRequestType Method, const QString &AURL, const QStringList &Params,
                                 QIODevice *Stream)
{
    if (!RequestData || !ResponseData)
        return false;
    ResponseData->SetHasException(true);
    QString fullUrl;
    try {
        fullUrl = GetFullUrl(AURL, Params);
    } catch (...) {
        fullUrl = AURL;
    }
    TCurlRequest r = PrepareRequest();
    QByteArray body;
    if (Stream) {
        // A caller may have left the position at the end after writing; sequential devices cannot
        // seek and are read from where they stand.
        if (!Stream->isSequential())
            Stream->seek(0);
        body = Stream->readAll();
    }
    r.Url = fullUrl;
    switch (Method) {
    case rtHead:
        r.Method = "HEAD";
        r.Url = AURL;
        break;
    case rtGet:
        r.Method = "GET";
        break;
    case rtPost:
        r.Method = "POST";
        r.HasBody = true;
        if (Stream) {
            r.Body = body;
        } else {
            // Without a body the parameters are posted as form fields to the bare address.
            r.Url = AURL;
            QStringList fields;
            for (const QString &p : Params) {
                const qsizetype eq = p.indexOf(QLatin1Char('='));
                const QString n = eq < 0 ? p : p.left(eq);
                const QString v = eq < 0 ? QString() : p.mid(eq + 1);
                // Name and value are escaped separately, so an & or = inside them cannot be taken
                // for a separator. "a=b&c" becomes a=b%26c, and a bare "flag" becomes "flag=".
                fields << QString::fromLatin1(QUrl::toPercentEncoding(n)) + QLatin1Char('=')
                              + QString::fromLatin1(QUrl::toPercentEncoding(v));
            }
            r.Body = fields.join(QLatin1Char('&')).toLatin1();
            // PrepareRequest has already added the caller's content type when there is one; adding
            // this as well would send two.
            if (RequestData->ContentType().isEmpty())
                r.Headers << QByteArray("Content-Type: application/x-www-form-urlencoded");
        }
        break;
    case rtOptions:
        r.Method = "OPTIONS";
        break;
    case rtTrace:
        r.Method = "TRACE";
        break;
    case rtPut:
        r.Method = "PUT";
        r.HasBody = true;
        r.Body = body;
        break;
    case rtDelete:
        r.Method = "DELETE";
        break;
    case rtPatch:
        r.Method = "PATCH";
        r.HasBody = true;
        r.Body = body;
        break;
    case rtConnect:
        // Nothing is sent.
        ResponseData->SetHasException(false);
        return false;
    }
    const TCurlResult res = FHTTP.Perform(r);
    // Only transport failures land here, and the exception carries the curl code. A 404 counts as
    // an answer: it is stored below and makes the method return false without an exception.
    if (res.Code != 0) {
        ResponseData->SetErrorText(res.Error);
        throw EHttpError(res.Error, res.Code);
    }
    ResponseData->GetResponse()->write(res.Body);
    ResponseData->GetResponse()->seek(0);
    THeaders h;
    h.FromRawString(QString::fromUtf8(res.RawHeaders));
    h.FillStrings(ResponseData->Headers());
    ResponseData->SetHttpCode(int(res.Status));
    ResponseData->SetHasException(false);
    return res.Status == 200;
}
