#pragma once

// A small client for JSON web services on the program's HTTP interfaces. It sends one
// request at a time with a JSON body and header pairs, never lets a transport failure
// escape, and hands every answer back in one JSON envelope that also records what was
// sent:
//   {"qxError": "0", "httpCode": <status>, "res": <answer>, "req": {"type", "url",
//    "headers": [{name: value}, ...], "body": <request body>}}
// A request that was not sent gives {"qxError": true, "qxErrorCode": 1, "httpCode": "0",
// "res": {}, "req": {}}. A transport failure (refused, time-out, TLS, a body cut off) gives
// the status -1, "res" {"httpCode": -1} and "qxTransport": what ended it. An answer whose
// body is not JSON (an error page) has "res" null and "resText": a short plain excerpt of
// the body, so the reason is kept.
//
// Credentials never appear in an envelope: basic authorisation goes to the transfer
// library as options (which writes the header itself), the envelope lists it as
// "Authorization": "***", and a one-time password header as "***". Envelopes that are
// logged or written to files also have every "secret" of the answer masked
// (LoggableEnvelope).

#include <QByteArray>
#include <QBuffer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/JsonObjects.h"
#include "foundation/http/HttpIntf.h"

class TSimpleSSL;

// The mask that stands for a secret in envelopes.
extern const char *const SecretMask;

// The name of a local configuration key that caps a whole request, in milliseconds.
extern const char *const ApiTimeoutKey;
// The cap used when the key is not set: the service's read time-out.
constexpr quint32 DefaultApiTimeoutMs = 30000;
constexpr quint32 ApiConnectTimeoutMs = 3000;

// The member of an object whose name equals Name without regard to case; null when the
// document is no object or has no such member.
const TJsonDoc *JsonMemberCI(const TJsonDoc &Obj, const QString &Name);
// The member's text: a string as it stands, another value as its JSON text, nothing as an
// empty text.
QString JsonMemberTextCI(const TJsonDoc &Obj, const QString &Name);

// A copy of an envelope fit for logs and files: the values of the request headers
// "Authorization" and "OTP" and of every member named "secret" (any letter case) of the
// answer become "***".
TJsonDoc LoggableEnvelope(const TJsonDoc &Envelope);

// A short plain text of an answer body that is not JSON: an HTML page's title (or its text
// without tags), blanks run together, at most MaxChars characters.
QString AnswerExcerpt(const QByteArray &Body, int MaxChars = 200);

// Writes Bytes to a new file in Folder (made with its parents when missing), readable and
// writable by its owner alone from the moment it exists. A file of that name is never
// replaced: the name then gets "_2", "_3" ... before its extension. Answers the path
// written, or empty when nothing could be written.
QString WriteNewFile(const QString &Folder, const QString &FileName, const QByteArray &Bytes);

class TJsonApiRequest
{
public:
    using TLogRequest = std::function<void(TJsonApiRequest *Sender, const TObjectJSON &Envelope)>;

    TJsonApiRequest();
    virtual ~TJsonApiRequest();
    TJsonApiRequest(const TJsonApiRequest &) = delete;
    TJsonApiRequest &operator=(const TJsonApiRequest &) = delete;

    // The request log: every envelope (loggable form) is written to LogFolder.
    bool UseLog = false;
    QString LogFolder;
    // Called with every envelope built (loggable form).
    TLogRequest OnLogRequest;
    QString UserAgentStr;
    QString API_Ver;
    // Given to every request: true gives the request under way up (a transport failure),
    // so a sender that is asked to stop does not wait out the time-outs.
    std::function<bool()> AbortCheck;

    void SetHttpManager(const IHttpManagerPtr &Manager) { FManagerHttp = Manager; }
    // An empty address gives the default base address (the authority's developer portal).
    virtual void SetBaseUrl(const QString &Url);
    QString BaseUrl() const { return FBaseUrl; }
    // The cap on a whole request (ms); 0 takes the local configuration's, else the default.
    void SetTimeoutTotal(quint32 Ms) { FTimeoutTotal = Ms; }
    quint32 TimeoutTotal() const;

    TSimpleSSL &SSL();
    virtual void FreeSSL();

    // A fresh HTTP helper for the next request (nothing survives from the last one).
    void CreateSender();
    IHttpHelperPtr Sender() const { return FSender; }
    // Sets the request headers from name/value pairs (a pair with an empty name or value is
    // skipped). False, nothing set, when the pairs are odd or when authorisation is asked
    // for and cannot be made.
    bool MakeRequestHeaders(bool UseAuth, const QStringList &Pairs);
    // Sends the pairs as one JSON object (keys in the given order). An empty address or odd
    // pairs give the envelope of a request not sent.
    std::unique_ptr<TObjectJSON> MakeRequestJSON(TMyRequestType Type, const QString &Url,
                                                 const std::vector<TJsonDoc> &Pairs);
    std::unique_ptr<TObjectJSON> MakeRequest(TMyRequestType Type, const QString &Url, const QStringList &Params,
                                             QIODevice *Body, const QString &ContentType, const QString &Accept);
    // The envelope of a request: ErrorKind 0 from the helper's response data, greater than
    // 0 the form of a request not sent.
    std::unique_ptr<TObjectJSON> MakeResponce(TMyRequestType Type, int ErrorKind, const QString &Url,
                                              QIODevice *Body);

protected:
    // Adds the authorisation of the request; false when none can be made.
    virtual bool MakeAuthHeader() { return false; }
    virtual void PrepareSender();
    void DoLogRequest(const TObjectJSON &Envelope);
    THttpRequestData *RequestData() const;

    IHttpHelperPtr FSender;
    IHttpManagerPtr FManagerHttp;
    QBuffer FSource;
    QStringList TempList;
    QString FBaseUrl;

private:
    std::unique_ptr<TSimpleSSL> FSSL;
    quint32 FTimeoutTotal = 0;
};
