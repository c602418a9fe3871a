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
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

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
    QString Url(const QString &Path = QStringLiteral("/")) const;
    int Connections() const { return FConnections; }
    QList<TestHttpRequest> Requests() const;

private:
    void run();
    void serve(int Fd);

    THandler FHandler;
    int FListen = -1;
    int FWake[2] = {-1, -1};
    int FPort = 0;
    bool FDrop = false;
    void *FCtx = nullptr; // SSL_CTX*
    std::atomic<int> FConnections{0};
    mutable std::mutex FMutex;
    QList<TestHttpRequest> FRequests;
    std::thread FThread;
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
