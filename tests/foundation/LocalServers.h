#pragma once

// Small servers on 127.0.0.1 for the storage and HTTP tests: an HTTP(S) server on a
// thread of its own, a self-signed certificate made with OpenSSL, and an FTP server run
// from Debian's pyftpdlib.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct TestHttpRequest
{
    QByteArray Method;
    QByteArray Target;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;

    QByteArray Header(const QByteArray &Name) const;
    QList<QByteArray> HeaderAll(const QByteArray &Name) const;
};

struct TestHttpResponse
{
    int Status = 200;
    QByteArray Reason = "OK";
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
    // When above 0 the body is sent one byte at a time, this many milliseconds apart (a
    // slow peer); the server stops trickling when it is shut down or the client leaves.
    int TrickleMs = 0;
    // When above 0 nothing at all is answered for this long (a peer that hangs); the wait
    // ends early when the client leaves or the server is shut down, and the connection is
    // then closed unanswered.
    int HangMs = 0;
    // When 0 or more, the length announced instead of the body's own (a longer one leaves
    // the body cut off when the connection closes).
    qsizetype AnnouncedLength = -1;
};

// A self-signed certificate for 127.0.0.1 and localhost, its key, and the certificate
// written as a PEM file (to trust it).
struct TestCertificate
{
    TestCertificate();
    ~TestCertificate();
    void *Cert = nullptr; // X509*
    void *Key = nullptr;  // EVP_PKEY*
    QString PemFile;
    QTemporaryDir Dir;
};

class TestHttpServer
{
public:
    using THandler = std::function<TestHttpResponse(const TestHttpRequest &)>;

    // With a certificate the server speaks TLS. With DropConnections every connection is
    // accepted and closed at once without an answer.
    explicit TestHttpServer(THandler Handler, const TestCertificate *Tls = nullptr, bool DropConnections = false);
    ~TestHttpServer();

    int Port() const { return FPort; }
    // A TLS server that offers nothing newer than TLS 1.1 (call before the first request).
    void LimitToTls11();
    // Each connection is served on a thread of its own, so one that hangs holds no other
    // (call before the first request).
    void ServeConcurrently() { FConcurrent = true; }
    QString Url(const QString &Path = QStringLiteral("/")) const;
    int Connections() const { return FConnections; }
    // Hangs that ended because the client left (gave the request up or timed out) before
    // the hang was over.
    int LeftWhileHanging() const;
    // Hangs over in any way so far.
    int HangsOver() const;
    // Waits until Count hangs are over (the client left, the time ran out, or the server
    // was shut down); false when TimeoutMs passed first.
    bool WaitHangsOver(int Count, int TimeoutMs) const;
    QList<TestHttpRequest> Requests() const;

private:
    void run();
    void serve(int Fd);

    THandler FHandler;
    int FListen = -1;
    int FWake[2] = {-1, -1};
    int FPort = 0;
    bool FDrop = false;
    std::atomic<bool> FConcurrent{false};
    void *FCtx = nullptr; // SSL_CTX*
    std::atomic<int> FConnections{0};
    mutable std::mutex FMutex;
    QList<TestHttpRequest> FRequests;
    mutable std::condition_variable FHangEnd;
    int FHangsLeft = 0, FHangsEnded = 0;
    std::thread FThread;
    std::vector<std::thread> FServing; // of the concurrent connections, joined at the end
};

// A port on 127.0.0.1 with nothing listening (bound once, then released).
int ClosedLocalPort();

// pyftpdlib on 127.0.0.1 serving a scratch folder to one user.
class TestFtpServer
{
public:
    TestFtpServer(const QString &User, const QString &Password);
    ~TestFtpServer();
    // Empty when the server runs; otherwise why it could not start.
    QString Problem() const { return FProblem; }
    // True when the server program is not installed (the tests are skipped then).
    bool Missing() const { return FMissing; }
    int Port() const { return FPort; }
    QString Root() const { return FRoot.path(); }

private:
    QTemporaryDir FRoot;
    QProcess FProc;
    int FPort = 0;
    QString FProblem;
    bool FMissing = false;
};
