/*
 * Connects a helper, which holds the request, response and callback objects, to a back end's
 * sender, which performs the exchange. A plain helper keeps one sender and blocks. A threaded
 * helper copies the request, starts a detached worker with its own sender, and reports through the
 * callback. Managers build helpers with data objects that the helper owns, and a registry filled
 * by RegisterClass maps a back-end kind to its manager. The certificate file name is shared by the
 * whole process behind a mutex.
 */
#include "foundation/http/HttpIntf.h"

#include <thread>

const char *const RequestTypes[9] = {"HEAD", "GET", "POST", "OPTIONS", "TRACE", "PUT", "DELETE", "CONNECT", "PATCH"};

int FAppHttpCompType = 0;

namespace {

// The list is a function-local static, built on first use, so a registration made during static
// initialisation finds it ready.
std::vector<THttpManager::TClass> &registry()
{
    static std::vector<THttpManager::TClass> list;
    return list;
}

std::mutex &caMutex()
{
    static std::mutex m;
    return m;
}

// Hands out a bare reference, so hold caMutex() for as long as the reference is in use.
QString &caFile()
{
    static QString f;
    return f;
}

} // namespace

void SetHttpCaFile(const QString &FileName)
{
    std::lock_guard<std::mutex> lock(caMutex());
    caFile() = FileName;
}

// The returned copy is made before the lock is released, so a concurrent SetHttpCaFile cannot
// change it midway.
QString HttpCaFile()
{
    std::lock_guard<std::mutex> lock(caMutex());
    return caFile();
}

// Appends without looking for the name, so adding a name twice leaves two lines.
void THttpRequestData::AddHeader(const QString &AName, const QString &AValue)
{
    if (!AName.isEmpty() && !AValue.isEmpty())
        FHeaders << AName + QLatin1Char('=') + AValue;
}

// The buffer is open from the start because a closed QBuffer refuses writes.
THttpResponseData::THttpResponseData()
{
    FResponseContent.open(QIODevice::ReadWrite);
}

void THttpResponseData::ClearContent()
{
    // QBuffer ignores setData while it is open, hence the close first; reopening also puts the
    // position back to 0.
    FResponseContent.close();
    FResponseContent.setData(QByteArray());
    FResponseContent.open(QIODevice::ReadWrite);
}

QString TBaseHttpSender::GetFullUrl(const QString &URL, const QStringList &Params) const
{
    if (Params.isEmpty())
        return URL;
    return URL + QLatin1Char('?') + DoEncodeParams(Params);
}

// Encoding comes before joining, so the "&" separators themselves stay unescaped.
QString TBaseHttpSender::DoEncodeParams(const QStringList &Params) const
{
    QStringList enc;
    enc.reserve(Params.size());
    for (const QString &p : Params)
        enc << MyParamsEncode(p);
    return enc.join(QLatin1Char('&'));
}

// A sender kept by THttpHelper is already gone here, as derived members are destroyed first, so
// its raw pointers do not outlive these objects.
TMyHttpHelper::~TMyHttpHelper()
{
    if (FreeRequest)
        delete FRequestData;
    if (FreeResponse)
        delete FResponseData;
    if (FreeCallback)
        delete FCallback;
}

bool TBaseHttpHelper::IsHttps(const QString &Url)
{
    return Url.size() >= 5 && Url.left(5).toLower() == QLatin1String("https");
}

bool TBaseHttpHelper::Get(const QString &URL, const QStringList &Params)
{
    return Request(rtGet, URL, Params, nullptr);
}

// Sends a private copy of the whole stream, rewound first when it can seek. A null stream still
// posts, with an empty body.
bool TBaseHttpHelper::Post(const QString &URL, const QStringList &Params, QIODevice *Stream)
{
    FStream.close();
    QByteArray body;
    if (Stream) {
        if (!Stream->isSequential())
            Stream->seek(0);
        body = Stream->readAll();
    }
    FStream.setData(body);
    FStream.open(QIODevice::ReadOnly);
    return _DoRequest(rtPost, URL, Params, &FStream);
}

// Unlike Post, passes the caller's stream on as it is, without copying or rewinding it here.
bool TBaseHttpHelper::Request(TMyRequestType Method, const QString &URL, const QStringList &Params,
                              QIODevice *Stream)
{
    return _DoRequest(Method, URL, Params, Stream);
}

bool TBaseHttpHelper::_DoRequest(TMyRequestType Method, const QString &URL, const QStringList &Params,
                                 QIODevice *Stream)
{
    try {
        return DoRequest(Method, URL, Params, Stream);
    } catch (...) {
        // False therefore covers both a raised failure and whatever DoRequest itself answers false
        // for.
        return false;
    }
}

// The sender borrows these pointers and does not own them, so the helper's data objects must
// outlive it.
std::unique_ptr<TBaseHttpSender> TBaseHttpHelper::CreateHttpSender()
{
    std::unique_ptr<TBaseHttpSender> s = DoCreateHttpSender();
    s->RequestData = FRequestData;
    s->ResponseData = FResponseData;
    s->Callback = FCallback;
    return s;
}

bool THttpHelper::DoRequest(TMyRequestType Method, const QString &URL, const QStringList &Params,
                            QIODevice *Stream)
{
    if (!FRequestData || !FResponseData)
        return false;
    if (!FHttpSender)
        FHttpSender = CreateHttpSender();
    // The data objects may have been replaced since the sender was made.
    FHttpSender->RequestData = FRequestData;
    FHttpSender->ResponseData = FResponseData;
    FHttpSender->Callback = FCallback;
    return FHttpSender->_DoRequest(Method, URL, Params, Stream);
}

// True means only that the worker was started; the outcome arrives through the callback.
bool THttpHelperThread::DoRequest(TMyRequestType Method, const QString &URL, const QStringList &Params,
                                  QIODevice *Stream)
{
    if (!FRequestData || !FResponseData)
        return false;
    THttpThreadParams p;
    p.Method = Method;
    p.URL = URL;
    p.Params = Params;
    if (Stream) {
        p.HasStream = true;
        if (!Stream->isSequential())
            Stream->seek(0);
        // Read on the calling thread, so the worker never touches the caller's stream.
        p.Body = Stream->readAll();
    }
    auto self = std::dynamic_pointer_cast<THttpHelperThread>(shared_from_this());
    if (!self)
        return false;
    // The raw pointer stays valid because the worker receives its own shared reference to the
    // helper beside it.
    p.CreateHttpSenderFunc = [raw = self.get()] { return raw->CreateHttpSender(); };
    // The worker holds the helper (and so its data objects) until it has reported.
    std::thread(&THttpHelperThread::RunWorker, self, std::move(p)).detach();
    return true;
}

void THttpHelperThread::RunWorker(std::shared_ptr<THttpHelperThread> Self, THttpThreadParams P)
{
    std::unique_ptr<TBaseHttpSender> sender = P.CreateHttpSenderFunc();
    QBuffer body;
    if (P.HasStream) {
        body.setData(P.Body);
        body.open(QIODevice::ReadOnly);
    }
    // Counts all attempts, not just the repeats: 1 sends once, while 0 sends nothing and still
    // reaches the callback.
    const int attempts = sender->RequestData ? sender->RequestData->RetryCount() : 0;
    bool lastRaised = false;
    for (int i = 0; i < attempts; ++i) {
        sender->HasException = false;
        try {
            const bool ok = sender->_DoRequest(P.Method, P.URL, P.Params, P.HasStream ? &body : nullptr);
            lastRaised = false;
            // Only a transport failure is tried again. A completed exchange with another status,
            // such as 404 with HasException unset, ends the loop.
            if (ok || !sender->HasException)
                break;
        } catch (...) {
            lastRaised = true;
        }
    }
    // A back end that records a transport failure itself (instead of raising) keeps its
    // report: the last attempt failed even though nothing was raised.
    if (sender->ResponseData)
        sender->ResponseData->SetHasException(attempts > 0
                                              && (lastRaised || sender->ResponseData->HasException()));
    if (THttpCallback *cb = sender->Callback) {
        // Both callbacks run on this worker thread, the event first; if it throws, the second is
        // skipped. An exception leaving a thread would terminate the program, so none may escape.
        try {
            if (cb->NotifyEvent())
                cb->NotifyEvent()(sender->ResponseData);
            if (cb->NotifyProc())
                cb->NotifyProc()(sender->ResponseData);
        } catch (...) {
        }
    }
    // The sender goes first because it points into the helper's data. Self may be the last
    // reference, in which case the helper is destroyed on this thread.
    sender.reset();
    Self.reset();
}

// Sets the ownership flags along with the objects, so the helper's destructor frees them;
// CreateHelperSimple does neither.
IHttpHelperPtr THttpManager::CreateHelper()
{
    std::shared_ptr<TBaseHttpHelper> h = DoCreateHelper();
    TMyHttpHelper *o = h->AsObject();
    o->FRequestData = new THttpRequestData();
    o->FResponseData = new THttpResponseData();
    o->FreeRequest = true;
    o->FreeResponse = true;
    return h;
}

IHttpThreadHelperPtr THttpManager::CreateThreadHelper()
{
    std::shared_ptr<TBaseHttpHelper> h = DoCreateThreadHelper();
    TMyHttpHelper *o = h->AsObject();
    o->FRequestData = new THttpRequestData();
    o->FResponseData = new THttpResponseData();
    o->FCallback = new THttpCallback();
    o->FreeRequest = true;
    o->FreeResponse = true;
    o->FreeCallback = true;
    return h;
}

// The first registration of a name wins; a later one is dropped even if its tag differs.
void THttpManager::RegisterClass(const TClass &AClass)
{
    for (const TClass &c : registry())
        if (c.Name == AClass.Name)
            return;
    registry().push_back(AClass);
}

const std::vector<THttpManager::TClass> &THttpManager::Classes()
{
    return registry();
}

IHttpManagerPtr THttpConnectManager::CreateHttpManager(int Index)
{
    // Entries without a factory are passed over, so a later one with the same tag can still
    // answer.
    for (const THttpManager::TClass &c : registry())
        if (c.ClassTag == Index && c.Create)
            return c.Create();
    return nullptr;
}

IFileStorageManagerPtr THttpConnectManager::CreateFileStorageManager()
{
    return FFileStorageManagerClass ? FFileStorageManagerClass() : CreateStorageManager();
}

IHttpConnectManagerPtr CreateHttpConnectManager()
{
    return std::make_shared<THttpConnectManager>();
}
