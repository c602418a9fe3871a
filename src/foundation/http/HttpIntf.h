#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "foundation/storage/FileStorage.h"

class QIODevice;

// The HTTP method of a request.
enum TMyRequestType { rtHead = 0, rtGet, rtPost, rtOptions, rtTrace, rtPut, rtDelete, rtConnect, rtPatch };
// The methods' texts in the same order (callers log them).
extern const char *const RequestTypes[9];

// Request options of the kind-0 back end, a 16-bit set (bit n = member n).
enum TIdHTTPOptionX {
    hoInProcessAuth = 0,
    hoKeepOrigProtocol,
    hoForceEncodeParams,
    hoNonSSLProxyUseConnectVerb,
    hoNoParseMetaHTTPEquiv,
    hoWaitForUnexpectedData,
    hoTreat302Like303,
    hoNoProtocolErrorException,
    hoNoReadMultipartMIME,
    hoNoParseXmlCharset,
    hoWantProtocolErrorContent,
    hoNoReadChunked,
};
using TIdHTTPOptionsX = quint16;

// A failure of the transport that leaves a sender (connection refused, name not resolved,
// time-out, TLS failure).
class EHttpError : public std::runtime_error
{
public:
    explicit EHttpError(const QString &Msg, int Code = 0) : std::runtime_error(Msg.toStdString()), FCode(Code) {}
    // The back end's own error number (a WinINet number for kind 1, a transfer-library
    // code for kind 0).
    int Code() const { return FCode; }

private:
    int FCode;
};

#define DUKANOR_HTTP_PROP(Type, Name)                                                                                  \
    Type Name() const { return F##Name; }                                                                              \
    void Set##Name(const Type &Value) { F##Name = Value; }

// What to send.
class THttpRequestData
{
public:
    THttpRequestData() = default;
    virtual ~THttpRequestData() = default;

    DUKANOR_HTTP_PROP(QString, UserAgent)
    DUKANOR_HTTP_PROP(bool, AllowRedirect)
    DUKANOR_HTTP_PROP(int, ResponseCode)
    DUKANOR_HTTP_PROP(QString, Password)
    DUKANOR_HTTP_PROP(QString, UserName)
    DUKANOR_HTTP_PROP(bool, RequestResult)
    DUKANOR_HTTP_PROP(QString, Accept)
    DUKANOR_HTTP_PROP(QString, AcceptCharSet)
    DUKANOR_HTTP_PROP(QString, AcceptEncoding)
    DUKANOR_HTTP_PROP(QString, AcceptLanguage)
    DUKANOR_HTTP_PROP(QString, Referer)
    DUKANOR_HTTP_PROP(bool, BasicAuth)
    DUKANOR_HTTP_PROP(QString, ContentType)
    DUKANOR_HTTP_PROP(QString, CacheControl)
    DUKANOR_HTTP_PROP(quint32, TimeOutConnect)
    DUKANOR_HTTP_PROP(quint32, TimeoutRead)
    // The longest a whole request may take, in milliseconds; 0: no limit. The read time-out
    // only bounds a silence, so a peer that trickles bytes is ended by this one.
    DUKANOR_HTTP_PROP(quint32, TimeoutTotal)
    DUKANOR_HTTP_PROP(int, RetryCount)
    DUKANOR_HTTP_PROP(QString, URL)
    DUKANOR_HTTP_PROP(int, Tag)

    virtual TIdHTTPOptionsX GetOPtions() const { return FOptions; }
    virtual void SetOPtions(TIdHTTPOptionsX Value) { FOptions = Value; }
    QString Url() const { return FURL; }
    void SetUrl(const QString &Value) { FURL = Value; }
    // Extra request headers, one name=value line each.
    QStringList &Headers() { return FHeaders; }
    const QStringList &Headers() const { return FHeaders; }
    // Adds the line only when both name and value are given.
    void AddHeader(const QString &AName, const QString &AValue);
    void ClearHeaders() { FHeaders.clear(); }
    // Asked about once a second while a request is under way (from the thread sending it);
    // true gives the request up at once, as a failure of the transport. Lets another
    // thread end a request that would otherwise wait out its time-outs (a program that
    // quits).
    const std::function<bool()> &AbortCheck() const { return FAbortCheck; }
    void SetAbortCheck(std::function<bool()> Value) { FAbortCheck = std::move(Value); }

private:
    QString FUserAgent = QStringLiteral("Mozilla/3.0 (compatible; Indy Library)");
    QStringList FHeaders;
    bool FAllowRedirect = false;
    int FResponseCode = 0;
    QString FPassword;
    QString FUserName;
    TIdHTTPOptionsX FOptions = 0;
    bool FRequestResult = false;
    QString FAccept = QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    QString FAcceptCharSet;
    QString FAcceptEncoding;
    QString FAcceptLanguage;
    QString FReferer;
    bool FBasicAuth = false;
    QString FContentType;
    QString FCacheControl;
    quint32 FTimeOutConnect = 0;
    quint32 FTimeoutRead = 0;
    quint32 FTimeoutTotal = 0;
    int FRetryCount = 1;
    QString FURL;
    int FTag = 0;
    std::function<bool()> FAbortCheck;
};

// What came back.
class THttpResponseData
{
public:
    THttpResponseData();
    virtual ~THttpResponseData() = default;

    QStringList &Headers() { return FHeaders; }
    const QStringList &Headers() const { return FHeaders; }
    DUKANOR_HTTP_PROP(QString, Url)
    DUKANOR_HTTP_PROP(bool, IsBusy)
    DUKANOR_HTTP_PROP(bool, HasException)
    DUKANOR_HTTP_PROP(int, HttpCode)
    // What ended a request that failed in its transport, in the back end's words
    // ("Operation timed out ...", "transfer closed with ... bytes remaining"); empty after
    // an exchange that completed.
    DUKANOR_HTTP_PROP(QString, ErrorText)
    // The whole body as bytes, and as text read as UTF-8.
    QByteArray GetResponseBytes() const { return FResponseContent.data(); }
    QString GetResponseString() const { return QString::fromUtf8(FResponseContent.data()); }
    QString ResponseString() const { return GetResponseString(); }
    // The body stream.
    QBuffer *GetResponse() { return &FResponseContent; }
    QBuffer *ResponseContent() { return &FResponseContent; }
    // Empties the body.
    void ClearContent();

private:
    QStringList FHeaders;
    QBuffer FResponseContent;
    int FHttpCode = 0;
    bool FIsBusy = false;
    bool FHasException = false;
    QString FErrorText;
    QString FUrl;
};

#undef DUKANOR_HTTP_PROP

// Who hears of a finished threaded request; the response data is its one argument.
class THttpCallback
{
public:
    using TNotify = std::function<void(THttpResponseData *Response)>;
    int CallerId() const { return FCallerId; }
    void SetCallerId(int Value) { FCallerId = Value; }
    const TNotify &NotifyEvent() const { return FNotifyEvent; }
    void SetNotifyEvent(TNotify Value) { FNotifyEvent = std::move(Value); }
    const TNotify &NotifyProc() const { return FNotifyProc; }
    void SetNotifyProc(TNotify Value) { FNotifyProc = std::move(Value); }

private:
    int FCallerId = 0;
    TNotify FNotifyEvent;
    TNotify FNotifyProc;
};

// The one-method base of the HTTP interfaces (not the interface of database-bound objects).
namespace HttpIntf {
class IBaseInterface
{
public:
    virtual ~IBaseInterface() = default;
    virtual int GetRefCount() const = 0;
};
} // namespace HttpIntf

class IHttpManager;
class IHttpHelper;
class IHttpThreadHelper;
using IHttpManagerPtr = std::shared_ptr<IHttpManager>;
using IHttpHelperPtr = std::shared_ptr<IHttpHelper>;
using IHttpThreadHelperPtr = std::shared_ptr<IHttpThreadHelper>;

class IHttpConnectManager : public virtual HttpIntf::IBaseInterface
{
public:
    // The HTTP manager of a back-end kind; nothing when no registered back end has it.
    virtual IHttpManagerPtr CreateHttpManager(int Index) = 0;
    virtual IFileStorageManagerPtr CreateFileStorageManager() = 0;
};
using IHttpConnectManagerPtr = std::shared_ptr<IHttpConnectManager>;

class IHttpManager : public virtual HttpIntf::IBaseInterface
{
public:
    virtual IHttpHelperPtr CreateHelper() = 0;
    virtual IHttpThreadHelperPtr CreateThreadHelper() = 0;
    virtual IHttpHelperPtr CreateHelperSimple() = 0;
    virtual IHttpThreadHelperPtr CreateThreadHelperSimple() = 0;
    virtual std::unique_ptr<THttpRequestData> CreateRequestData() = 0;
    virtual std::unique_ptr<THttpResponseData> CreateResponseData() = 0;
    virtual std::unique_ptr<THttpCallback> CreateCallback() = 0;
    // The back-end kind of this manager.
    virtual int GetKind() const = 0;
};

class TMyHttpHelper;

class IBaseHttpHelper : public virtual HttpIntf::IBaseInterface
{
public:
    virtual TMyHttpHelper *AsObject() = 0;
    virtual bool IsSecure() = 0;
    virtual bool IsHttps(const QString &Url) = 0;
    virtual THttpRequestData *GetRequestData() = 0;
    virtual THttpResponseData *GetResponseData() = 0;
    virtual void SetRequestData(THttpRequestData *Value) = 0;
    virtual void SetResponseData(THttpResponseData *Value) = 0;
    THttpRequestData *RequestData() { return GetRequestData(); }
    THttpResponseData *ResponseData() { return GetResponseData(); }
};

class IHttpHelper : public virtual IBaseHttpHelper
{
public:
    virtual bool Get(const QString &URL, const QStringList &Params) = 0;
    virtual bool Post(const QString &URL, const QStringList &Params, QIODevice *Stream) = 0;
    virtual bool Request(TMyRequestType Method, const QString &URL, const QStringList &Params, QIODevice *Stream) = 0;
};

class IHttpThreadHelper : public virtual IHttpHelper
{
public:
    virtual void SetCallback(THttpCallback *ACallback) = 0;
    virtual THttpCallback *GetCallback() = 0;
    THttpCallback *Callback() { return GetCallback(); }
};

// Reference counting of the HTTP objects: they live in shared pointers.
class TBaseObject : public virtual HttpIntf::IBaseInterface, public std::enable_shared_from_this<TBaseObject>
{
public:
    int GetRefCount() const override { return int(weak_from_this().use_count()); }
};

// One request at a time through one back end's client.
class TBaseHttpSender
{
public:
    TBaseHttpSender() = default;
    virtual ~TBaseHttpSender() = default;

    THttpRequestData *RequestData = nullptr;
    THttpResponseData *ResponseData = nullptr;
    THttpCallback *Callback = nullptr;
    bool HasException = false;

    // Performs one request. Answers whether the status is 200; a failure of the transport
    // either raises EHttpError or is recorded in the response data, as the back end does.
    virtual bool _DoRequest(TMyRequestType Method, const QString &AURL, const QStringList &Params,
                            QIODevice *Stream) = 0;
    virtual QString MyURLEncode(const QString &S) const = 0;
    virtual QString MyParamsEncode(const QString &S) const = 0;

    // URL when there are no parameters; otherwise URL "?" and the encoded parameters.
    QString GetFullUrl(const QString &URL, const QStringList &Params) const;
    // Each parameter encoded, joined with "&".
    QString DoEncodeParams(const QStringList &Params) const;
    void FillParamsList(const QStringList &Params) { FParamsStrings = Params; }

protected:
    QStringList FParamsStrings;
};

// The helper's state: its data objects (owned or lent) and its copy of a posted body.
class TMyHttpHelper : public TBaseObject
{
public:
    ~TMyHttpHelper() override;
    TMyHttpHelper *AsObjectBase() { return this; }

    THttpRequestData *FRequestData = nullptr;
    THttpResponseData *FResponseData = nullptr;
    THttpCallback *FCallback = nullptr;
    bool FreeRequest = false;
    bool FreeResponse = false;
    bool FreeCallback = false;

protected:
    QBuffer FStream;
};

class TBaseHttpHelper : public TMyHttpHelper, public IHttpThreadHelper
{
public:
    TMyHttpHelper *AsObject() override { return this; }
    bool IsSecure() override { return true; }
    bool IsHttps(const QString &Url) override;
    THttpRequestData *GetRequestData() override { return FRequestData; }
    THttpResponseData *GetResponseData() override { return FResponseData; }
    void SetRequestData(THttpRequestData *Value) override { FRequestData = Value; }
    void SetResponseData(THttpResponseData *Value) override { FResponseData = Value; }
    void SetCallback(THttpCallback *ACallback) override { FCallback = ACallback; }
    THttpCallback *GetCallback() override { return FCallback; }

    bool Get(const QString &URL, const QStringList &Params) override;
    bool Post(const QString &URL, const QStringList &Params, QIODevice *Stream) override;
    bool Request(TMyRequestType Method, const QString &URL, const QStringList &Params, QIODevice *Stream) override;

    // A new sender of the back end that works on this helper's data objects.
    std::unique_ptr<TBaseHttpSender> CreateHttpSender();

protected:
    virtual std::unique_ptr<TBaseHttpSender> DoCreateHttpSender() = 0;
    virtual bool DoRequest(TMyRequestType Method, const QString &URL, const QStringList &Params,
                           QIODevice *Stream) = 0;
    // DoRequest with every exception caught (answer false).
    bool _DoRequest(TMyRequestType Method, const QString &URL, const QStringList &Params, QIODevice *Stream);
};

// The plain helper: one sender, made on the first request and kept, so what a sender
// remembers (cookies) lasts from request to request.
class THttpHelper : public TBaseHttpHelper
{
protected:
    bool DoRequest(TMyRequestType Method, const QString &URL, const QStringList &Params, QIODevice *Stream) override;

private:
    std::unique_ptr<TBaseHttpSender> FHttpSender;
};

// What one worker of a threaded helper works on: its own copy, so a second request on
// the helper cannot change the first one's method, address, parameters or body.
struct THttpThreadParams
{
    std::function<std::unique_ptr<TBaseHttpSender>()> CreateHttpSenderFunc;
    TMyRequestType Method = rtGet;
    QString URL;
    QStringList Params;
    bool HasStream = false;
    QByteArray Body;
};

// The threaded helper: each request runs on a worker thread of its own with its own
// sender; it answers true at once and reports through the callback object.
class THttpHelperThread : public TBaseHttpHelper
{
protected:
    bool DoRequest(TMyRequestType Method, const QString &URL, const QStringList &Params, QIODevice *Stream) override;

private:
    static void RunWorker(std::shared_ptr<THttpHelperThread> Self, THttpThreadParams P);
};

// A back end's manager. Each back end derives one and registers it.
class THttpManager : public TBaseObject, public IHttpManager
{
public:
    IHttpHelperPtr CreateHelper() override;
    IHttpThreadHelperPtr CreateThreadHelper() override;
    IHttpHelperPtr CreateHelperSimple() override { return DoCreateHelper(); }
    IHttpThreadHelperPtr CreateThreadHelperSimple() override { return DoCreateThreadHelper(); }
    std::unique_ptr<THttpRequestData> CreateRequestData() override { return std::make_unique<THttpRequestData>(); }
    std::unique_ptr<THttpResponseData> CreateResponseData() override { return std::make_unique<THttpResponseData>(); }
    std::unique_ptr<THttpCallback> CreateCallback() override { return std::make_unique<THttpCallback>(); }
    int GetKind() const override { return GetClassTag(); }
    virtual int GetClassTag() const { return 0; }

    struct TClass
    {
        int ClassTag = 0;
        QString Name;
        std::function<IHttpManagerPtr()> Create;
    };
    // Adds a back end unless one of that name is listed; registration order is kept.
    static void RegisterClass(const TClass &AClass);
    static const std::vector<TClass> &Classes();

protected:
    virtual std::shared_ptr<TBaseHttpHelper> DoCreateHelper() = 0;
    virtual std::shared_ptr<TBaseHttpHelper> DoCreateThreadHelper() = 0;
};

class THttpConnectManager : public TBaseObject, public IHttpConnectManager
{
public:
    IHttpManagerPtr CreateHttpManager(int Index) override;
    IFileStorageManagerPtr CreateFileStorageManager() override;
};

// Library entry point for modules of the program.
IHttpConnectManagerPtr CreateHttpConnectManager();

// The default back-end kind of the program (0).
extern int FAppHttpCompType;

// A certificate file (PEM) trusted for HTTPS in place of the system's authorities; empty
// (the default) uses the system's store. Verification itself is never switched off.
void SetHttpCaFile(const QString &FileName);
QString HttpCaFile();

// Registers the two back ends (kind 1, then kind 0); a second call changes nothing.
void registerHttp();
