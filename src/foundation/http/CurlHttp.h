#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// One HTTP exchange as both back ends describe it to the transfer library.
struct TCurlRequest
{
    QByteArray Method = "GET";
    QString Url;
    // Header lines "Name: value"; "Name:" alone removes a header the library would add.
    QList<QByteArray> Headers;
    bool HasBody = false;
    QByteArray Body;
    QString UserAgent;
    // Basic authorisation through the library (the credentials never enter a header list
    // that could be logged).
    bool BasicAuth = false;
    QString UserName;
    QString Password;
    long ConnectTimeoutMs = 0; // 0: the library's default
    long ReadTimeoutMs = 0;    // 0: none; otherwise the longest wait for the next bytes
    long TotalTimeoutMs = 0;   // 0: none; otherwise the longest the whole exchange may take
    bool FollowRedirects = false;
    long MaxRedirects = 10;
    // The session keeps and sends back cookies it receives.
    bool CookieEngine = false;
    // When set, asked while the exchange runs (about once a second when nothing moves);
    // true ends it with a failure.
    std::function<bool()> Abort;
};

struct TCurlResult
{
    int Code = 0; // CURLcode; 0 when the exchange completed
    QString Error;
    long Status = 0;
    QByteArray RawHeaders; // of the last response only
    QByteArray Body;
};

// One transfer handle, kept for the life of a sender (connections and, when switched on,
// cookies last from request to request). Blocking; one request at a time. TLS
// certificates are always verified, TLS 1.2 at least.
class TCurlSession
{
public:
    TCurlSession();
    ~TCurlSession();
    TCurlSession(const TCurlSession &) = delete;
    TCurlSession &operator=(const TCurlSession &) = delete;

    TCurlResult Perform(const TCurlRequest &R);

private:
    void *FHandle = nullptr;
};
