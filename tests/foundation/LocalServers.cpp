/*
 * Provides throwaway servers on the loopback address for network tests: HTTP with optional TLS,
 * and FTP through a Python child process. The HTTP server accepts on its own thread, reads one
 * request per connection, records it, asks the handler for a response and closes. Requests and
 * hang counters are shared with the test thread under FMutex. A pipe wakes the accept loop and any
 * delayed response when the server is destroyed. Ports are chosen by the system, so tests must ask
 * for them after construction.
 */
#include "LocalServers.h"

#include <QFile>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Returns the first match regardless of case. A missing header gives an empty array, the same as a
// header with an empty value.
QByteArray TestHttpRequest::Header(const QByteArray &Name) const
{
    for (const auto &h : Headers)
        if (h.first.compare(Name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

QList<QByteArray> TestHttpRequest::HeaderAll(const QByteArray &Name) const
{
    QList<QByteArray> r;
    for (const auto &h : Headers)
        if (h.first.compare(Name, Qt::CaseInsensitive) == 0)
            r << h.second;
    return r;
}

// Creates a self-signed certificate for the loopback address. The object owns the key and the
// certificate, and PemFile receives the certificate without its private key.
TestCertificate::TestCertificate()
{
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *x = X509_new();
    // The field counts from zero, so 2 means version 3, which the extensions below require.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    // Valid from one hour ago until one day ahead. The hour in the past allows for small clock
    // differences.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    X509_set_pubkey(x, key);
    X509_NAME *name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    // Clients that connect by address look for it among the alternative names, so the IP entry is
    // needed beside the common name. CA:TRUE lets the same certificate serve as the trusted
    // issuer.
    for (const auto &[nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        // The certificate stores its own copy of the extension, which is why ext is freed right
        // after.
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers the names, dates, key and extensions, so it has to come after all of
    // them.
    X509_sign(x, key, EVP_sha256());
    Cert = x;
    Key = key;
    PemFile = Dir.filePath(QStringLiteral("server.pem"));
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, x);
    char *data = nullptr;
    // data points into the memory of the BIO and must be written out before BIO_free.
    const long len = BIO_get_mem_data(bio, &data);
    QFile f(PemFile);
    if (f.open(QIODevice::WriteOnly))
        f.write(data, len);
    BIO_free(bio);
}

TestCertificate::~TestCertificate()
{
    X509_free(static_cast<X509 *>(Cert));
    EVP_PKEY_free(static_cast<EVP_PKEY *>(Key));
}

TestHttpServer::TestHttpServer(THandler Handler, const TestCertificate *Tls, bool DropConnections)
    : FHandler(std::move(Handler)), FDrop(DropConnections)
{
    // A TLS write to a client that has left would otherwise end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which. Listening starts
    // before the thread does, so clients can connect as soon as the constructor returns.
    a.sin_port = 0;
    ::bind(FListen, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(FListen, 16);
    socklen_t len = sizeof a;
    ::getsockname(FListen, reinterpret_cast<sockaddr *>(&a), &len);
    FPort = ntohs(a.sin_port);
    if (::pipe2(FWake, O_CLOEXEC) != 0)
        FWake[0] = FWake[1] = -1;
    if (Tls) {
        SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
        // The context takes its own references to the certificate and key, so it does not depend
        // on Tls staying alive.
        SSL_CTX_use_certificate(ctx, static_cast<X509 *>(Tls->Cert));
        SSL_CTX_use_PrivateKey(ctx, static_cast<EVP_PKEY *>(Tls->Key));
        FCtx = ctx;
    }
    FThread = std::thread([this] { run(); });
}

TestHttpServer::~TestHttpServer()
{
    if (FWake[1] >= 0) {
        const char c = 'q';
        (void)!::write(FWake[1], &c, 1);
    }
    // The accept loop must end first, because it is what adds to FServing. The descriptors and the
    // TLS context are released only after all threads that use them have finished.
    if (FThread.joinable())
        FThread.join();
    for (std::thread &t : FServing)
        t.join();
    ::close(FListen);
    if (FWake[0] >= 0) {
        ::close(FWake[0]);
        ::close(FWake[1]);
    }
    if (FCtx)
        SSL_CTX_free(static_cast<SSL_CTX *>(FCtx));
}

// Needs a server built with a certificate. The settings are inherited by connections accepted
// later. Level 0 is required because OpenSSL 3 refuses these old protocol versions at higher
// levels.
void TestHttpServer::LimitToTls11()
{
    auto *ctx = static_cast<SSL_CTX *>(FCtx);
    SSL_CTX_set_security_level(ctx, 0);
    SSL_CTX_set_min_proto_version(ctx, TLS1_VERSION);
    SSL_CTX_set_max_proto_version(ctx, TLS1_1_VERSION);
}

QString TestHttpServer::Url(const QString &Path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(FCtx ? "https" : "http").arg(FPort).arg(Path);
}

int TestHttpServer::LeftWhileHanging() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FHangsLeft;
}

int TestHttpServer::HangsOver() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FHangsLeft + FHangsEnded;
}

// Count is a total since the server started, not a number of new hangs. The condition is tested
// under the lock before waiting, so hangs that ended earlier are counted. Returns false on
// timeout.
bool TestHttpServer::WaitHangsOver(int Count, int TimeoutMs) const
{
    std::unique_lock<std::mutex> lock(FMutex);
    return FHangEnd.wait_for(lock, std::chrono::milliseconds(TimeoutMs),
                             [&] { return FHangsLeft + FHangsEnded >= Count; });
}

QList<TestHttpRequest> TestHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FRequests;
}

void TestHttpServer::run()
{
    for (;;) {
        pollfd fds[2] = {{FListen, POLLIN, 0}, {FWake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        // Checked before accepting, so a shutdown wins over a connection that is already queued.
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Dropped connections are counted as well, which lets a test see attempts that left no
        // request.
        ++FConnections;
        if (FDrop) {
            ::close(fd);
            continue;
        }
        // A client that stops talking cannot hold the server for long.
        timeval tv{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        // Without FConcurrent the loop serves the client itself, and further clients wait in the
        // listen queue until it is done.
        if (FConcurrent) {
            FServing.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
            });
            continue;
        }
        serve(fd);
        ::close(fd);
    }
}

void TestHttpServer::serve(int Fd)
{
    SSL *ssl = nullptr;
    if (FCtx) {
        ssl = SSL_new(static_cast<SSL_CTX *>(FCtx));
        SSL_set_fd(ssl, Fd);
        // Nothing is recorded for a failed handshake. The caller closes the socket.
        if (SSL_accept(ssl) <= 0) {
            SSL_free(ssl);
            return;
        }
    }
    auto readSome = [&](char *buf, int n) -> int { return ssl ? SSL_read(ssl, buf, n) : int(::recv(Fd, buf, size_t(n), 0)); };
    // Sends may take only part of the data, so the rest is offered again. An error ends the write
    // silently, as the client may leave on purpose.
    auto writeAll = [&](const QByteArray &d) {
        qsizetype off = 0;
        while (off < d.size()) {
            const int k = ssl ? SSL_write(ssl, d.constData() + off, int(d.size() - off))
                              : int(::send(Fd, d.constData() + off, size_t(d.size() - off), MSG_NOSIGNAL));
            if (k <= 0)
                return;
            off += k;
        }
    };
    QByteArray in;
    char buf[4096];
    qsizetype headEnd = -1;
    // A read can end in the middle of the separator or run into the body, so the search covers
    // everything received so far.
    while ((headEnd = in.indexOf("\r\n\r\n")) < 0) {
        const int k = readSome(buf, sizeof buf);
        if (k <= 0)
            break;
        in.append(buf, k);
    }
    if (headEnd >= 0) {
        TestHttpRequest req;
        const QList<QByteArray> lines = in.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.Method = first.value(0);
        req.Target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray l = lines.at(i).trimmed();
            const qsizetype c = l.indexOf(':');
            // Lines without a colon, or with nothing before it, are skipped.
            if (c > 0)
                req.Headers << qMakePair(l.left(c).trimmed(), l.mid(c + 1).trimmed());
        }
        const qsizetype want = req.Header("Content-Length").toLongLong();
        // The 4 skips the blank-line separator. With headEnd at 50 the body starts at 54, and
        // bytes already read with the head are kept.
        req.Body = in.mid(headEnd + 4);
        while (req.Body.size() < want) {
            const int k = readSome(buf, sizeof buf);
            if (k <= 0)
                break;
            req.Body.append(buf, k);
        }
        {
            // Recorded before the handler runs, so a hanging request is already visible to the
            // test. The lock is released first, so the handler may call Requests itself.
            std::lock_guard<std::mutex> lock(FMutex);
            FRequests << req;
        }
        const TestHttpResponse resp = FHandler ? FHandler(req) : TestHttpResponse{};
        // A hang ends unanswered when the server is shut down or the client leaves.
        bool answer = true;
        if (resp.HangMs > 0) {
            pollfd fds[2] = {{FWake[0], POLLIN, 0}, {Fd, POLLIN, 0}};
            // Zero means the full time passed and the answer is sent. Otherwise the wake pipe or
            // the client's socket became ready and the response is dropped. Activity on the
            // client's socket counts as leaving; a timeout or shutdown adds to FHangsEnded.
            const bool ended = ::poll(fds, 2, resp.HangMs) != 0;
            answer = !ended;
            std::lock_guard<std::mutex> lock(FMutex);
            ++(ended && fds[1].revents ? FHangsLeft : FHangsEnded);
            FHangEnd.notify_all();
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(resp.Status) + ' ' + resp.Reason + "\r\n";
        for (const auto &h : resp.Headers)
            out += h.first + ": " + h.second + "\r\n";
        // A negative AnnouncedLength means the real size. Announcing 100 for a body of 10 bytes
        // lets a test see a transfer that breaks off early.
        const qsizetype announced = resp.AnnouncedLength >= 0 ? resp.AnnouncedLength : resp.Body.size();
        out += "Content-Length: " + QByteArray::number(announced) + "\r\nConnection: close\r\n\r\n";
        if (!answer) {
            // Closed without a word.
        } else if (resp.TrickleMs > 0 && req.Method != "HEAD") {
            writeAll(out);
            for (qsizetype i = 0; i < resp.Body.size(); ++i) {
                // Waits on the wake pipe, so shutting the server down ends the pause.
                pollfd wake{FWake[0], POLLIN, 0};
                if (::poll(&wake, 1, resp.TrickleMs) != 0)
                    break;
                const char c = resp.Body.at(i);
                const int k = ssl ? SSL_write(ssl, &c, 1) : int(::send(Fd, &c, 1, MSG_NOSIGNAL));
                if (k <= 0)
                    break;
            }
        } else {
            if (req.Method != "HEAD")
                out += resp.Body;
            writeAll(out);
        }
    }
    if (ssl) {
        // Tells the client that the stream ended on purpose, before the caller closes the socket.
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

// Lets the system assign a port and gives it up again without ever listening, so a connection to
// it is refused. The number may be assigned anew later, so use it soon.
int ClosedLocalPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

TestFtpServer::TestFtpServer(const QString &User, const QString &Password)
{
    // Debian's package installs the module for the system interpreter.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                : QStringLiteral("python3");
    // Run with -c, so argv[1] is the root directory, followed by user and password. The first
    // output line is either the port or the word missing, flushed at once because the constructor
    // waits for it.
    static const char *script = R"(
import sys, logging
try:
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
except ImportError:
    print("missing", flush=True)
    sys.exit(3)
logging.basicConfig(level=logging.CRITICAL)
a = DummyAuthorizer()
a.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm="elradfmwMT")
FTPHandler.authorizer = a
FTPHandler.auth_failed_timeout = 0
s = FTPServer(("127.0.0.1", 0), FTPHandler)
print(s.address[1], flush=True)
s.serve_forever()
)";
    FProc.setProgram(python);
    FProc.setArguments({QStringLiteral("-c"), QString::fromLatin1(script), FRoot.path(), User, Password});
    FProc.setProcessChannelMode(QProcess::SeparateChannels);
    FProc.start();
    if (!FProc.waitForStarted(10000)) {
        FMissing = true;
        FProblem = QStringLiteral("python3 does not start");
        return;
    }
    QByteArray line;
    // Output may arrive in pieces, so reading goes on until a full line is there, the process ends
    // or 15 seconds pass without data.
    while (!line.contains('\n') && FProc.state() == QProcess::Running && FProc.waitForReadyRead(15000))
        line += FProc.readAllStandardOutput();
    line = line.trimmed();
    if (line == "missing") {
        FMissing = true;
        FProblem = QStringLiteral("pyftpdlib is not installed (Debian package python3-pyftpdlib)");
        return;
    }
    bool ok = false;
    FPort = line.toInt(&ok);
    // Text that is no number fails the conversion. FMissing stays untouched here, which separates
    // a failed start from an absent interpreter or module.
    if (!ok || FPort <= 0)
        FProblem = QStringLiteral("the FTP server did not start: ") + QString::fromUtf8(line)
                   + QString::fromUtf8(FProc.readAllStandardError());
}

TestFtpServer::~TestFtpServer()
{
    if (FProc.state() != QProcess::NotRunning) {
        // The script serves forever and has to be killed. Waiting lets the process finish before
        // the members it uses are destroyed.
        FProc.kill();
        FProc.waitForFinished(10000);
    }
}
