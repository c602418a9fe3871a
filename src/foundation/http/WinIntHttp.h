#pragma once

#include <QStringList>
#include <memory>

#include "foundation/buffers/MyBuffer.h"
#include "foundation/http/CurlHttp.h"
#include "foundation/http/HttpIntf.h"
#include "foundation/http/HttpUtils.h"

// The back end of kind 1: a small request component that keeps the raw cookies it
// receives and sends them back, drops the parameters of a request that has a body, names
// a body's content type from its bytes when none is given, and reports transport failures
// with the WinINet texts (the response body then holds the text).

enum THttpVersion { hv1_0 = 0, hv1_1 = 1 };
extern const char *const HTTP_VERSION[2];
using TRequestType = TMyRequestType;

// Security flags a caller may ask to force. They are kept for callers, but the flags that
// would accept a bad certificate have no effect: certificates are always verified.
enum TSecurityOption : quint32 {
    soSecure = 0x1,
    soSsl = 0x2,
    soSsl3 = 0x4,
    soPct = 0x8,
    soPct4 = 0x10,
    soIetfssl4 = 0x20,
    so40bit = 0x10000000,
    so128bit = 0x20000000,
    so56bit = 0x40000000,
    soUnknownbit = 0x80000000,
    soIgnoreRevication = 0x80,
    soIgnoreUnknownCA = 0x100,
    soIgnoreWrongUsage = 0x200,
    soIgnoreCertCNInvalid = 0x1000,
    soIgnoreCertDateInvalid = 0x2000,
    soIgnoreRedirectHttps = 0x4000,
    soIgnoreRedirectHttp = 0x8000,
};

// The WinINet error number that stands for a failure of the transfer library.
int WinInetErrorFromCurl(int CurlCode, const QString &ErrorText);

// A request body.
class TBody : public TMyBaseBuffer
{
public:
    QString ContentType() const { return FContentType; }
    void SetContentType(const QString &Value) { FContentType = Value; }
    bool ReleaseAfterSend() const { return FReleaseAfterSend; }
    void SetReleaseAfterSend(bool Value) { FReleaseAfterSend = Value; }
    quint32 MySize() const { return GetSize(); }
    bool NeedLength() const { return GetSize() > 0; }

private:
    QString FContentType;
    bool FReleaseAfterSend = false;
};

class THttpResponse
{
public:
    quint32 StatusCode() const { return FStatusCode; }
    const QByteArray &Content() const { return FData; }
    QString ContentAsString() const { return QString::fromUtf8(FData); }
    QString ContentType() const;
    qint64 ContentLenght() const { return FData.size(); }
    THeaders &Headers() { return FHeaders; }
    void SaveToStream(QIODevice *Stream) const;

private:
    friend class THttpRequest;
    quint32 FStatusCode = 0;
    THeaders FHeaders;
    QByteArray FData;
};

class THttpRequest
{
public:
    THttpRequest() = default;

    bool Get(const QString &AUrl) { return Request(QStringLiteral("GET"), AUrl, nullptr); }
    bool Head(const QString &AUrl) { return Request(QStringLiteral("HEAD"), AUrl, nullptr); }
    bool Options(const QString &AUrl) { return Request(QStringLiteral("OPTIONS"), AUrl, nullptr); }
    bool Trace(const QString &AUrl) { return Request(QStringLiteral("TRACE"), AUrl, nullptr); }
    bool Delete(const QString &AUrl) { return Request(QStringLiteral("DELETE"), AUrl, nullptr); }
    bool Post(const QString &AUrl) { return Request(QStringLiteral("POST"), AUrl, nullptr); }
    bool Post(const QString &AUrl, TBody *ABody) { return Request(QStringLiteral("POST"), AUrl, ABody); }
    bool Put(const QString &AUrl, TBody *ABody) { return Request(QStringLiteral("PUT"), AUrl, ABody); }
    bool Patch(const QString &AUrl, TBody *ABody) { return Request(QStringLiteral("PATCH"), AUrl, ABody); }
    bool Request(TRequestType AMethod, const QString &AUrl, TBody *ABody);
    // Sends one request; true when the status is 200. An empty address answers false; a
    // failure of the transport raises EHttpError carrying its WinINet number.
    bool Request(const QString &AVerb, const QString &AUrl, TBody *ABody);

    QStringList &Cookies() { return FCookies; }
    THttpResponse &Response() { return FResponse; }
    THeaders &Headers() { return FHeaders; }
    bool UseCookies() const { return FUseCookies; }
    void SetUseCookies(bool Value);
    quint32 SecurityOptions() const { return FSecurityOptions; }
    void SetSecurityOptions(quint32 Value) { FSecurityOptions = Value; }
    THttpURI &URI() { return FIdURI; }

    QString UserAgent = QStringLiteral("Mozilla/5.0 (compatible, HttpClient)");
    THttpVersion HttpVersion = hv1_1;
    QString Referer, CacheControl, Accept, AcceptCharSet, AcceptEncoding, AcceptLanguage, ContentType;
    bool HandelAuthorization = false;
    // WinINet's defaults: a minute to connect, half a minute of silence while receiving, no
    // limit on the whole request (milliseconds).
    static constexpr long DefConnectTimeoutMs = 60000;
    static constexpr long DefReadTimeoutMs = 30000;
    long ConnectTimeoutMs = DefConnectTimeoutMs;
    long ReadTimeoutMs = DefReadTimeoutMs;
    long TotalTimeoutMs = 0;
    QString UserName, Password;
    // True gives a request under way up (see THttpRequestData::AbortCheck).
    std::function<bool()> AbortCheck;

private:
    THeaders FHeaders;
    bool FUseCookies = false;
    QStringList FCookies;
    quint32 FSecurityOptions = 0;
    THttpResponse FResponse;
    THttpURI FIdURI;
    TCurlSession FSession;
};

class TWinIntHttpSender : public TBaseHttpSender
{
public:
    TWinIntHttpSender() { FHTTP.HttpVersion = hv1_1; }
    bool _DoRequest(TMyRequestType Method, const QString &AURL, const QStringList &Params,
                    QIODevice *Stream) override;
    QString MyURLEncode(const QString &S) const override { return PathEncode(S); }
    QString MyParamsEncode(const QString &S) const override { return PathEncode(S); }
    THttpRequest &HTTP() { return FHTTP; }

protected:
    void PrepareRequest();

private:
    THttpRequest FHTTP;
};

class TWinIntHttpHelper : public THttpHelper
{
protected:
    std::unique_ptr<TBaseHttpSender> DoCreateHttpSender() override { return std::make_unique<TWinIntHttpSender>(); }
};

class TWinIntHttpHelperThread : public THttpHelperThread
{
protected:
    std::unique_ptr<TBaseHttpSender> DoCreateHttpSender() override { return std::make_unique<TWinIntHttpSender>(); }
};

class TWinIntHttpManager : public THttpManager
{
public:
    int GetClassTag() const override { return 1; }

protected:
    std::shared_ptr<TBaseHttpHelper> DoCreateHelper() override { return std::make_shared<TWinIntHttpHelper>(); }
    std::shared_ptr<TBaseHttpHelper> DoCreateThreadHelper() override
    {
        return std::make_shared<TWinIntHttpHelperThread>();
    }
};
