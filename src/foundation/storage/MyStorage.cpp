/*
 * Stores files either on an FTP server, through libcurl, or in a local or shared folder, through
 * Qt's file classes. The public calls of the base storage translate the caller's path and pass it
 * to a Do method, which each kind of storage carries out its own way. The FTP storage drives one
 * client object that throws on failure; the storage catches this, records an error number and text
 * and answers false. Connection flag and current folder are shared by the operations, so roots and
 * settings come first, then the connection, then file work. Registration at the end makes both
 * kinds available to the manager.
 */
#include "foundation/storage/MyStorage.h"

#include "foundation/buffers/MyBuffer.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>
#include <curl/curl.h>
#include <sys/select.h>

// ---------------------------------------------------------------------------------------
// Error numbers

int FtpErrorNo(int CurlCode, long ReplyCode, const QString &ReplyText, bool ChangingDir)
{
    // The tests run from the surest sign to the weakest, and the first that fits decides.
    // Connection trouble is told by libcurl's own code, because the reply text may then be left
    // from an earlier, successful command.
    switch (CurlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_PARTIAL_FILE:
        return ftpErrSocket;
    default:
        break;
    }
    // Tested ahead of the reply code: servers use 550 for many refusals, so "550 Directory not
    // empty" must give ftpErrNotEmpty even when ChangingDir is set.
    if (ReplyText.contains(QLatin1String("not empty"), Qt::CaseInsensitive))
        return ftpErrNotEmpty;
    // A bare 550 says little, so it counts as a missing folder just for steps that enter or list
    // one. For other steps it falls through to the text tests below.
    if (ChangingDir && (ReplyCode == 550 || CurlCode == CURLE_REMOTE_ACCESS_DENIED
                        || CurlCode == CURLE_REMOTE_FILE_NOT_FOUND || CurlCode == CURLE_QUOTE_ERROR))
        return ftpErrDirNotFound;
    if (ReplyText.contains(QLatin1String("directory not found"), Qt::CaseInsensitive))
        return ftpErrDirNotFound;
    if (ReplyText.contains(QLatin1String("exists"), Qt::CaseInsensitive))
        return ftpErrExists;
    // FTP defines 553 as a file name that is not allowed, so it needs no matching text.
    if (ReplyCode == 553 || CurlCode == CURLE_URL_MALFORMAT
        || ReplyText.contains(QLatin1String("Filename invalid"), Qt::CaseInsensitive))
        return ftpErrFileName;
    return ftpErrGeneral;
}

// ---------------------------------------------------------------------------------------
// The FTP client: one transfer handle per storage, kept between operations so that the
// logged-in connection is reused. Every path it takes is absolute on the server; the
// current folder is the client's own notion, checked with the server when it changes.

struct TFtpEntry
{
    QString Name;
    // Both flags stay false for a link, pipe or device of a Unix listing, and such an entry then
    // shows up neither among the files nor among the folders.
    bool IsDir = false;
    bool IsFile = false;
};

class TFtpClient
{
public:
    // perform reads the connection values anew at each step, since it resets the handle's options
    // first. Whoever changes them should disconnect before, as SetSettings of the FTP storage
    // does.
    QString Host;
    int Port = 21;
    QString UserName;
    QString Password;
    // Called with true before and with false after the transfers of Put and Get, also when they
    // throw. Commands and listings do not call it.
    std::function<void(bool Begin)> OnWork;

    ~TFtpClient() { Disconnect(); }

    bool Connected() const { return FConnected; }
    QString CurrentDir() const { return FCurrent; }
    // Changes the remembered folder without asking the server. An empty name becomes "/", so
    // FCurrent is never empty.
    void SetCurrent(const QString &Dir) { FCurrent = Dir.isEmpty() ? QStringLiteral("/") : Dir; }

    // Starts from nothing: an older connection is dropped, fresh handles are made and an empty
    // step logs in. FConnected is set last, so a refused log-in, which leaves by exception, keeps
    // it false.
    void Connect()
    {
        Disconnect();
        FHandle = curl_easy_init();
        FMulti = curl_multi_init();
        if (!FHandle || !FMulti) {
            // One of the two handles may have been made; Disconnect frees whichever exists.
            Disconnect();
            throw EFtpError(ftpErrGeneral, QStringLiteral("The transfer library cannot start"));
        }
        // The empty path addresses just the server, and NOBODY asks for no listing, so this step
        // does no more than connect and log in.
        perform(QString(), [](CURL *h) { curl_easy_setopt(h, CURLOPT_NOBODY, 1L); }, false);
        char *entry = nullptr;
        curl_easy_getinfo(FHandle, CURLINFO_FTP_ENTRY_PATH, &entry);
        // The text belongs to the handle and is copied here. It is null when the server did not
        // tell its log-in folder, and "/" stands in then.
        FCurrent = entry && *entry ? QString::fromUtf8(entry) : QStringLiteral("/");
        if (!FCurrent.startsWith(QLatin1Char('/')))
            FCurrent.prepend(QLatin1Char('/'));
        FConnected = true;
    }

    void Disconnect()
    {
        // run has already taken the easy handle out of the transfer set, so it may be freed before
        // the set.
        if (FHandle)
            curl_easy_cleanup(FHandle);
        // The server's connection, kept between steps, goes with the transfer set.
        if (FMulti)
            curl_multi_cleanup(FMulti);
        // Cleared so that a second call, or the destructor after it, frees nothing twice, and so
        // that perform can see that there is no connection.
        FHandle = nullptr;
        FMulti = nullptr;
        FConnected = false;
    }

    // Changes the current folder after the server accepted it.
    void ChangeDir(const QString &Dir)
    {
        // A refusal throws here, so the remembered folder changes only after success. The true
        // argument lets a 550 reply come back as ftpErrDirNotFound.
        Command({QStringLiteral("CWD ") + Dir}, true);
        SetCurrent(Dir);
    }

    // Runs server commands in order; the first refused one ends the run with an error.
    void Command(const QStringList &Cmds, bool ChangingDir = false)
    {
        // All commands are checked before the first is sent, so a bad name in the second of a pair
        // cannot leave the first one carried out alone.
        for (const QString &c : Cmds)
            checkName(c);
        perform(
            QString(),
            [&Cmds, this](CURL *h) {
                // Without NOBODY libcurl would go on to fetch a folder listing after the commands.
                curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
                // libcurl copies each text but not the list, which must live until the transfer
                // ends. It is therefore held in FQuote, and perform frees it after run.
                for (const QString &c : Cmds)
                    FQuote = curl_slist_append(FQuote, c.toUtf8().constData());
                curl_easy_setopt(h, CURLOPT_QUOTE, FQuote);
            },
            ChangingDir);
    }

    // Sends Data from memory through a read callback that hands out the next piece at each call.
    // With 40000 bytes and a buffer of 16384, the pieces are 16384, 16384 and 7232 bytes, then 0.
    void Put(const QByteArray &Data, const QString &File)
    {
        qint64 pos = 0;
        // Points to the caller's data and to the local position; both outlive the transfer,
        // because perform runs it to its end before returning.
        struct Src
        {
            const QByteArray *data;
            qint64 *pos;
        } src{&Data, &pos};
        work(true);
        try {
            perform(
                File,
                [&](CURL *h) {
                    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
                    // With the size known beforehand, libcurl can report an upload that ended
                    // short. A size of 0 stores an empty file.
                    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(Data.size()));
                    curl_easy_setopt(h, CURLOPT_READDATA, &src);
                    curl_easy_setopt(h, CURLOPT_READFUNCTION,
                                     +[](char *buf, size_t size, size_t n, void *ud) -> size_t {
                                         auto *s = static_cast<Src *>(ud);
                                         const qint64 left = s->data->size() - *s->pos;
                                         // When nothing is left this gives 0, which tells libcurl
                                         // that the upload is complete.
                                         const qint64 k = std::min<qint64>(left, qint64(size * n));
                                         memcpy(buf, s->data->constData() + *s->pos, size_t(k));
                                         *s->pos += k;
                                         return size_t(k);
                                     });
                },
                false);
        } catch (...) {
            // The busy mark has to go on failure too; otherwise CheckWorking would refuse the
            // following operations until the storage is disconnected.
            work(false);
            throw;
        }
        work(false);
    }

    // Collects the whole file in memory. A broken transfer throws, so the caller never receives a
    // part of a file as if it were all of it.
    QByteArray Get(const QString &File)
    {
        QByteArray out;
        work(true);
        try {
            perform(
                File,
                [&](CURL *h) {
                    curl_easy_setopt(h, CURLOPT_WRITEDATA, &out);
                    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &appendTo);
                },
                false);
        } catch (...) {
            work(false);
            throw;
        }
        work(false);
        return out;
    }

    // The entries of a folder from the server's detailed listing.
    QList<TFtpEntry> List(const QString &Dir)
    {
        QByteArray out;
        // The closing "/" makes libcurl list the folder; "/in" without it would be fetched as a
        // file. Since the step concerns a folder, a 550 reply counts as folder not found.
        perform(
            Dir.endsWith(QLatin1Char('/')) ? Dir : Dir + QLatin1Char('/'),
            [&](CURL *h) {
                curl_easy_setopt(h, CURLOPT_WRITEDATA, &out);
                curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &appendTo);
            },
            true);
        return parseListing(QString::fromUtf8(out));
    }

    // Asks for time and size without fetching the contents. Time and Size are assigned after both
    // are known, so on an exception the caller's values are untouched.
    void FileInfo(const QString &File, QDateTime &Time, qint64 &Size)
    {
        perform(
            File,
            [](CURL *h) {
                curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
                curl_easy_setopt(h, CURLOPT_FILETIME, 1L);
            },
            false);
        // libcurl leaves or sets -1 for a value the server did not give, which the test below
        // turns into an error.
        curl_off_t t = -1, len = -1;
        curl_easy_getinfo(FHandle, CURLINFO_FILETIME_T, &t);
        curl_easy_getinfo(FHandle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
        if (t < 0 || len < 0)
            throw EFtpError(ftpErrGeneral, QStringLiteral("The server gave no time or size of ") + File);
        // The server's time is UTC and is handed out as local time.
        Time = QDateTime::fromSecsSinceEpoch(qint64(t), Qt::UTC).toLocalTime();
        Size = qint64(len);
    }

    // Tries each line as Unix form, then as DOS form, and skips what fits neither, such as a
    // "total 12" heading. It needs no connection, as it works on the text alone.
    static QList<TFtpEntry> parseListing(const QString &Text)
    {
        // Unix form: "drwxr-xr-x 2 owner group 4096 Dec 13 17:55 name";
        // DOS form: "12-13-26  05:00PM  <DIR>  name" or "...  1234 name".
        static const QRegularExpression unixLine(
            QStringLiteral(R"(^([\-dlbcps])\S*\s+\d+\s+\S+\s+\S+\s+\d+\s+\w{3}\s+\d{1,2}\s+(?:\d{1,2}:\d{2}|\d{4})\s(.*)$)"));
        // All padding before the name is dropped here, while the Unix form takes a single space
        // there, so leading spaces of a Unix name are kept.
        static const QRegularExpression dosLine(
            QStringLiteral(R"(^\d{2}-\d{2}-\d{2,4}\s+\d{1,2}:\d{2}(?:AM|PM)?\s+(<DIR>|\d+)\s+(.*)$)"),
            QRegularExpression::CaseInsensitiveOption);
        QList<TFtpEntry> list;
        for (QString line : Text.split(QLatin1Char('\n'))) {
            // FTP lines end in CR LF; splitting at LF leaves the CR, which is no part of the name.
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            TFtpEntry e;
            if (auto m = unixLine.match(line); m.hasMatch()) {
                // For "-rw-r--r-- 1 ftp ftp 120 Jan 05 2024 a b.txt" the kind is "-", so this is a
                // file, and the name is the whole rest, "a b.txt".
                const QChar kind = m.captured(1).at(0);
                e.IsDir = kind == QLatin1Char('d');
                e.IsFile = kind == QLatin1Char('-');
                e.Name = m.captured(2);
            } else if (auto d = dosLine.match(line); d.hasMatch()) {
                // The field before the name holds either <DIR> or a size. "01-05-24  09:15AM  120
                // a.txt" captures "120" and is therefore a file; the size itself is not used.
                e.IsDir = d.captured(1).compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0;
                e.IsFile = !e.IsDir;
                e.Name = d.captured(2);
            } else {
                continue;
            }
            // These two stand for the folder itself and its parent. Left in, they would be taken
            // for subfolders when a folder's contents are erased.
            if (e.Name == QLatin1String(".") || e.Name == QLatin1String(".."))
                continue;
            list << e;
        }
        return list;
    }

private:
    // Appends a received piece to the QByteArray given as WRITEDATA. libcurl takes a returned
    // count other than the one it passed as a failure and aborts the transfer.
    static size_t appendTo(char *buf, size_t size, size_t n, void *ud)
    {
        static_cast<QByteArray *>(ud)->append(buf, qsizetype(size * n));
        return size * n;
    }

    // Gets the server's reply lines one after another and keeps the latest that is not blank, so
    // after a refusal the refusing line is the one held for the error text.
    static size_t keepReply(char *buf, size_t size, size_t n, void *ud)
    {
        QString line = QString::fromUtf8(buf, qsizetype(size * n)).trimmed();
        if (!line.isEmpty())
            *static_cast<QString *>(ud) = line;
        return size * n;
    }

    // Names that carry line breaks or other control characters would end a command early.
    static void checkName(const QString &S)
    {
        for (const QChar c : S)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                throw EFtpError(ftpErrFileName, QStringLiteral("Filename invalid: ") + S);
    }

    void work(bool Begin)
    {
        if (OnWork)
            OnWork(Begin);
    }

    // Builds the address of a step. An empty Path gives the server alone; "/a b/c.txt" is written
    // as "%2Fa%20b/c.txt" behind the host and port.
    QString url(const QString &Path) const
    {
        QString host = Host;
        // A colon in the host means an IPv6 address, which needs brackets so that its own colons
        // are not read as the start of the port.
        if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
            host = QLatin1Char('[') + host + QLatin1Char(']');
        QString u = QStringLiteral("ftp://") + host + QLatin1Char(':') + QString::number(Port) + QLatin1Char('/');
        if (Path.isEmpty())
            return u;
        // The "/" stays as it is because it separates the folders; characters such as a space, "#"
        // or "?" are encoded, as they would break or cut the address.
        QString enc = QString::fromLatin1(QUrl::toPercentEncoding(Path, "/"));
        // An absolute path is written with its first "/" encoded, so that the server is
        // asked for it from its top folder and not from the log-in folder.
        if (enc.startsWith(QLatin1Char('/')))
            enc = QStringLiteral("%2F") + enc.mid(1);
        return u + enc;
    }

    // Carries out one step from a clean start: common options, then the step's own through setup,
    // then run. Any result but CURLE_OK leaves as an EFtpError, so returning means success.
    // ChangingDir only affects which error number is chosen.
    template<typename Setup>
    void perform(const QString &Path, Setup &&setup, bool ChangingDir)
    {
        if (!FHandle)
            throw EFtpError(ftpErrSocket, QStringLiteral("Not connected"));
        checkName(Path);
        // Drops the options of the step before, among them pointers to that call's local
        // variables. Open connections are kept, so there is no new log-in each time.
        curl_easy_reset(FHandle);
        char err[CURL_ERROR_SIZE] = {0};
        QString reply;
        const QByteArray u = url(Path).toUtf8();
        // FTP servers take the user "anonymous" for a log-in without an account.
        const QByteArray user = UserName.isEmpty() ? QByteArrayLiteral("anonymous") : UserName.toUtf8();
        const QByteArray pass = Password.toUtf8();
        curl_easy_setopt(FHandle, CURLOPT_URL, u.constData());
        curl_easy_setopt(FHandle, CURLOPT_PROTOCOLS_STR, "ftp");
        // The credentials go to the transfer library apart from the address, so they
        // never show in an address or an error text.
        curl_easy_setopt(FHandle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(FHandle, CURLOPT_PASSWORD, pass.constData());
        // The full path goes into the transfer command itself, without a CWD first, so a step does
        // not depend on the folder the session happens to be in.
        curl_easy_setopt(FHandle, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(FHandle, CURLOPT_FTPPORT, nullptr); // passive
        curl_easy_setopt(FHandle, CURLOPT_TRANSFERTEXT, 0L); // binary
        // Keeps libcurl from using signals for its timeouts, which would disturb a program with
        // several threads.
        curl_easy_setopt(FHandle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(FHandle, CURLOPT_CONNECTTIMEOUT, 20L);
        // Together with the next line this gives up when less than 1 byte per second arrives for
        // 60 seconds. There is no limit on the whole time, so a large file may take as long as it
        // needs while data flows.
        curl_easy_setopt(FHandle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(FHandle, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(FHandle, CURLOPT_ERRORBUFFER, err);
        curl_easy_setopt(FHandle, CURLOPT_HEADERDATA, &reply);
        curl_easy_setopt(FHandle, CURLOPT_HEADERFUNCTION, &keepReply);
        // What a step does not collect is dropped (never written to standard output).
        curl_easy_setopt(FHandle, CURLOPT_WRITEFUNCTION, +[](char *, size_t size, size_t n, void *) { return size * n; });
        // Runs after the common options so that a step can replace them, as Get does with the
        // function that drops received data.
        setup(FHandle);
        const CURLcode rc = run();
        // libcurl reads the list during run, so it is freed after that, and before the throw below
        // so that a failed command leaves nothing behind.
        if (FQuote) {
            curl_slist_free_all(FQuote);
            FQuote = nullptr;
        }
        if (rc == CURLE_OK)
            return;
        long code = 0;
        curl_easy_getinfo(FHandle, CURLINFO_RESPONSE_CODE, &code);
        QString msg = QString::fromUtf8(err).trimmed();
        // libcurl does not fill the error buffer for every failure; its general text for the code
        // is used then.
        if (msg.isEmpty())
            msg = QString::fromUtf8(curl_easy_strerror(rc));
        // Only a refusing reply is added. After a broken data connection the last line may be a
        // harmless one, such as "150 Opening data connection", and would mislead.
        if (!reply.isEmpty() && code >= 400)
            msg += QStringLiteral(" (") + reply + QLatin1Char(')');
        // These results mean that the server was not reached or refused the log-in. After other
        // errors, such as a missing file, the client still counts as connected.
        if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_LOGIN_DENIED)
            FConnected = false;
        throw EFtpError(FtpErrorNo(rc, code, reply, ChangingDir), msg);
    }

    // Runs the step set up on FHandle to its end. Not curl_easy_perform: that waits a whole
    // second whenever the transfer has neither a connection nor a timer to wait for, which
    // happens now and then between the server's passive-mode answer and the connection for
    // the data (most steps of a busy workstation then took a second more). Here that moment
    // is looked at again after a few milliseconds; other waits end on the connections'
    // events or the library's timers as before.
    CURLcode run()
    {
        // The handle is in the set just for the length of this call. The connection belongs to the
        // set and outlives the removal below, which is how the next step finds it open.
        if (curl_multi_add_handle(FMulti, FHandle) != CURLM_OK)
            return CURLE_FAILED_INIT;
        CURLcode rc = CURLE_OK;
        int running = 1;
        CURLMcode mc = curl_multi_perform(FMulti, &running);
        while (mc == CURLM_OK && running > 0) {
            long timeout = -1;
            // Stays -1 when the library has no timer pending.
            curl_multi_timeout(FMulti, &timeout);
            fd_set r, w, x;
            FD_ZERO(&r);
            FD_ZERO(&w);
            FD_ZERO(&x);
            int maxFd = -1;
            curl_multi_fdset(FMulti, &r, &w, &x, &maxFd);
            // No descriptor to watch gives a limit of 5 ms, otherwise 1000 ms, and a shorter
            // library timer wins. With a timer of 200 ms the wait is 5 without a descriptor and
            // 200 with one; with no timer and a descriptor it is 1000.
            const long limit = maxFd < 0 ? 5 : 1000;
            const int wait = int(timeout < 0 ? limit : std::min(timeout, limit));
            mc = curl_multi_poll(FMulti, nullptr, 0, wait, nullptr);
            if (mc == CURLM_OK)
                mc = curl_multi_perform(FMulti, &running);
        }
        // Stands for a failure of the transfer set itself. If the transfer nevertheless left a
        // result, the loop below puts that in its place.
        if (mc != CURLM_OK)
            rc = CURLE_OUT_OF_MEMORY;
        int left = 0;
        // The outcome of the transfer is found in the set's messages and not in the loop's return
        // codes. It must be read before the handle is removed, because removal drops its messages.
        while (CURLMsg *m = curl_multi_info_read(FMulti, &left))
            if (m->msg == CURLMSG_DONE && m->easy_handle == FHandle)
                rc = m->data.result;
        curl_multi_remove_handle(FMulti, FHandle);
        return rc;
    }

    CURL *FHandle = nullptr;
    CURLM *FMulti = nullptr;
    // Filled by Command and freed by perform; null between steps.
    curl_slist *FQuote = nullptr;
    // Becomes true at the end of Connect; Disconnect and the connection failures seen in perform
    // clear it.
    bool FConnected = false;
    QString FCurrent = QStringLiteral("/");
};

// ---------------------------------------------------------------------------------------
// Base storage

namespace {

// A stream with random access is read from its start wherever it stood; a sequential one gives
// what is still to come. A null stream counts as empty, so storing it makes an empty file.
QByteArray readWhole(QIODevice *Stream)
{
    if (!Stream)
        return QByteArray();
    if (!Stream->isSequential())
        Stream->seek(0);
    return Stream->readAll();
}

// The name part of a path after the last separator of either kind.
QString namePart(const QString &Path)
{
    // lastIndexOf gives -1 for a separator that is not there, so the later of the two decides, and
    // a path with neither is returned whole.
    const qsizetype i = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    return Path.mid(i + 1);
}

// Keeps the last separator, so folderPart and namePart put together give the path again. A bare
// name gives an empty text.
QString folderPart(const QString &Path)
{
    const qsizetype i = std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\')));
    return Path.left(i + 1);
}

// "*.*" stands for every name, also one without a dot. Other masks must fit the whole name, and
// case does not count: "*.TXT" finds "a.txt".
bool maskMatches(const QString &Mask, const QString &Name)
{
    if (Mask.isEmpty() || Mask == QLatin1String("*") || Mask == QLatin1String("*.*"))
        return true;
    const QRegularExpression re(
        QRegularExpression::wildcardToRegularExpression(Mask, QRegularExpression::DefaultWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(Name).hasMatch();
}

// Puts an item in quotes when it holds a space, comma or quote, and doubles the quotes inside: a
// "b" becomes "a ""b""".
QString quoteItem(const QString &S)
{
    if (!S.contains(QLatin1Char(' ')) && !S.contains(QLatin1Char(',')) && !S.contains(QLatin1Char('"')))
        return S;
    QString q = S;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

TMyBaseStorage::TMyBaseStorage() = default;
TMyBaseStorage::~TMyBaseStorage() = default;

// FConnected takes the result of Connect here. The FTP storage's own Connect does not set that
// flag, and its operations ask for it through CheckConnected, so they need the storage to be
// opened by this method.
void TMyBaseStorage::SetConnected(bool Value)
{
    if (Value)
        FConnected = Connect();
    else if (DisConnect())
        FConnected = false;
}

// Each pair is kept as "key=value", the form in which FSettings.Values later finds a value by its
// key. Settings from before are dropped entirely.
void TMyBaseStorage::SetSettings(const QString &Value)
{
    FSettings.Clear();
    for (const auto &[k, v] : SplitSettings(Value))
        FSettings.Add(k + QLatin1Char('=') + v);
}

// Returns the stored items joined by commas, for example server=srv,"user=a b". This is not the
// form with colons and semicolons that SetSettings reads.
QString TMyBaseStorage::GetSettings() const
{
    QStringList items;
    for (int i = 0; i < FSettings.Count(); ++i)
        items << quoteItem(FSettings.Strings(i));
    return items.join(QLatin1Char(','));
}

// Ignored without a message while connected, as is the local root below, so both roots must be set
// before connecting.
void TMyBaseStorage::SetServerRoot(const QString &Value)
{
    if (!FConnected)
        FServerRoot = Value;
}

void TMyBaseStorage::SetLocalRoot(const QString &Value)
{
    if (!FConnected)
        FLocalRoot = Value;
}

void TMyBaseStorage::SetLastError()
{
    FLastErrorNo = FErrorNo;
    FLastErrorMsg = FErrorMsg;
}

// Code 0 clears the current error but leaves the last one, so after a failure and then a success
// the earlier failure can still be read from FLastErrorNo and FLastErrorMsg.
void TMyBaseStorage::SetError(int ErrCode, const QString &ErrMsg)
{
    FErrorNo = ErrCode;
    FErrorMsg = ErrMsg;
    if (ErrCode != 0)
        SetLastError();
}

bool TMyBaseStorage::FileExists(const QString &ServerFileName)
{
    return DoFileExists(TranslatePath(ServerFileName));
}

bool TMyBaseStorage::DirExists(const QString &ServerDirName)
{
    // The closing separator goes first, because DoDirExists looks for the last part of the path in
    // the listing of its parent.
    return DoDirExists(TranslatePath(RemovePathEnd(ServerDirName)));
}

bool TMyBaseStorage::DirChange(const QString &ADir)
{
    // These two are passed on untouched; translated, they would become ordinary paths and lose
    // their meaning of staying or going up.
    if (ADir == QLatin1String(".") || ADir == QLatin1String(".."))
        return DoChangeFolder(ADir);
    return DoChangeFolder(TranslatePath(ADir));
}

bool TMyBaseStorage::DirMake(const QString &ADir)
{
    return DoDirOperation(fopCreate, TranslatePath(ADir), QString());
}

bool TMyBaseStorage::DirRemove(const QString &ADir)
{
    return DoDirOperation(fopDelete, TranslatePath(ADir), QString());
}

// Unlike DirRemove, which needs an empty folder, this deletes the contents first.
bool TMyBaseStorage::DirErase(const QString &ADir)
{
    return DoDirOperation(fopErase, TranslatePath(ADir), QString());
}

bool TMyBaseStorage::DirRename(const QString &Source, const QString &DestDir)
{
    return DoDirOperation(fopRename, TranslatePath(Source), TranslatePath(DestDir));
}

bool TMyBaseStorage::TreeMake(const QString &Path)
{
    return DoTreeMake(TranslatePath(Path));
}

bool TMyBaseStorage::TreeRemove(const QString &Path)
{
    return DoTreeRemove(TranslatePath(Path));
}

// "." becomes the current folder, which is already in the storage's own form and is not translated
// again. An empty name is passed on, and both storages read it as the current folder. ".." is
// refused.
bool TMyBaseStorage::ListFiles(QStringList &AList, const QString &ADir, const QString &SrchPatern)
{
    if (ADir == QLatin1String(".."))
        return false;
    QString dir = ADir;
    if (dir == QLatin1String("."))
        dir = GetCurrentDir();
    else if (!dir.isEmpty())
        dir = TranslatePath(dir);
    return DoListFiles(AList, dir, SrchPatern);
}

bool TMyBaseStorage::ListDirs(QStringList &AList, const QString &ADir, const QString &SrchPatern)
{
    if (ADir == QLatin1String(".."))
        return false;
    QString dir = ADir;
    if (dir == QLatin1String("."))
        dir = GetCurrentDir();
    else if (!dir.isEmpty())
        dir = TranslatePath(dir);
    return DoListDirs(AList, dir, SrchPatern);
}

// The destination folder must exist; FilePut differs in that missing folders are made first.
// SourceFile is a plain local path and is not translated.
bool TMyBaseStorage::FileUpload(const QString &SourceFile, const QString &DestFile)
{
    return DoFileUpload(SourceFile, TranslatePath(DestFile), false);
}

bool TMyBaseStorage::FilePut(const QString &SourceFile, const QString &DestFile)
{
    return DoFileUpload(SourceFile, TranslatePath(DestFile), true);
}

bool TMyBaseStorage::FileDownLoad(const QString &ServerFile, const QString &LocalFile)
{
    return DoFileDownLoad(TranslatePath(ServerFile), LocalFile);
}

bool TMyBaseStorage::StreamUpload(QIODevice *SrcStream, const QString &DestFile)
{
    return DoStreamUpload(SrcStream, TranslatePath(DestFile), false);
}

bool TMyBaseStorage::StreamPut(QIODevice *SrcStream, const QString &DestFile)
{
    return DoStreamUpload(SrcStream, TranslatePath(DestFile), true);
}

bool TMyBaseStorage::StreamDownLoad(const QString &SrcFileName, QIODevice *DstStream)
{
    return DoStreamDownLoad(TranslatePath(SrcFileName), DstStream);
}

// The file stays in its folder: any folder in NewFileName is ignored, so "in/a.txt" with
// "out/b.txt" becomes "in/b.txt".
bool TMyBaseStorage::FileRename(const QString &FullFileName, const QString &NewFileName)
{
    return DoFileOperation(fopRename, TranslatePath(FullFileName),
                           TranslatePath(folderPart(FullFileName) + namePart(NewFileName)));
}

bool TMyBaseStorage::FileCopy(const QString &SrcFile, const QString &DestFile)
{
    return DoFileOperation(fopCopy, TranslatePath(SrcFile), TranslatePath(DestFile));
}

bool TMyBaseStorage::FileMove(const QString &SrcFile, const QString &DestFile)
{
    return DoFileOperation(fopMove, TranslatePath(SrcFile), TranslatePath(DestFile));
}

bool TMyBaseStorage::FileDelete(const QString &AFile)
{
    return DoFileOperation(fopDelete, TranslatePath(AFile), QString());
}

bool TMyBaseStorage::GetFileInfo(const QString &AFile, TFileInfo &Info)
{
    return DoGetFileInfo(TranslatePath(AFile), Info);
}

// Reads the whole local file into memory and sends it as a stream. A local file that cannot be
// opened raises EStreamError, while a failure of the storage is answered with false.
bool TMyBaseStorage::DoFileUpload(const QString &LocalFile, const QString &ServerFile, bool ForceDir)
{
    QFile f(LocalFile);
    if (!f.open(QIODevice::ReadOnly))
        throw EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(LocalFile, f.errorString()).toStdString());
    QBuffer buf;
    buf.setData(f.readAll());
    buf.open(QIODevice::ReadOnly);
    return DoStreamUpload(&buf, ServerFile, ForceDir);
}

// The download is completed in memory first, and QSaveFile replaces the target at commit, so a
// failure on either side leaves an existing local file as it was. Trouble with the local file
// raises EStreamError.
bool TMyBaseStorage::DoFileDownLoad(const QString &ServerFile, const QString &LocalFile)
{
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    if (!DoStreamDownLoad(ServerFile, &buf))
        return false;
    QSaveFile f(LocalFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(buf.data()) != buf.data().size() || !f.commit())
        throw EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(LocalFile, f.errorString()).toStdString());
    return true;
}

// Looks the name up in a listing of its folder, ignoring case, so "A.TXT" is found where "a.txt"
// is stored. False can also mean that the folder could not be listed.
bool TMyBaseStorage::DoFileExists(const QString &Path)
{
    QString folder, name;
    DoExtractFileComp(Path, folder, name);
    QStringList list;
    if (!DoListFiles(list, folder, QString()))
        return false;
    return list.contains(name, Qt::CaseInsensitive);
}

bool TMyBaseStorage::DoDirExists(const QString &Path)
{
    QString folder, name;
    DoExtractFileComp(Path, folder, name);
    QStringList list;
    if (!DoListDirs(list, folder, QString()))
        return false;
    return list.contains(name, Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------------------
// FTP storage

TMyStorageFtp::TMyStorageFtp() : FControl(std::make_unique<TFtpClient>())
{
    // The client reports the start and end of a transfer here, and CheckWorking refuses other
    // operations in between.
    FControl->OnWork = [this](bool Begin) { FControlWorking = Begin; };
}

TMyStorageFtp::~TMyStorageFtp() = default;

QString TMyStorageFtp::Host() const
{
    return FControl->Host;
}

int TMyStorageFtp::Port() const
{
    return FControl->Port;
}

QString TMyStorageFtp::UserName() const
{
    return FControl->UserName;
}

// An open connection is closed before the values change and opened again with the new ones; a
// closed storage just takes them over. A failing new connection is recorded as an error and not
// thrown.
void TMyStorageFtp::SetSettings(const QString &Value)
{
    TMyBaseStorage::SetSettings(Value);
    const bool was = FControl->Connected();
    if (was)
        FControl->Disconnect();
    FControl->Host = FSettings.Values(QStringLiteral("server"));
    bool ok = false;
    const int port = FSettings.Values(QStringLiteral("Port")).trimmed().toInt(&ok);
    // Missing, unreadable or out-of-range ports fall back to 21, the standard FTP port: "2121" is
    // taken, while "abc", "0" and "70000" give 21.
    FControl->Port = ok && port > 0 && port < 65536 ? port : 21;
    FControl->UserName = FSettings.Values(QStringLiteral("user"));
    FControl->Password = FSettings.Values(QStringLiteral("Pass"));
    if (was) {
        try {
            FControl->Connect();
        } catch (const EFtpError &e) {
            SetFtpError(e, QString());
        }
    }
}

// With a path given, the recorded text is that path and the number tells what went wrong; without
// one, the text is the client's own message.
void TMyStorageFtp::SetFtpError(const EFtpError &E, const QString &Path)
{
    SetError(E.ErrNo(), Path.isEmpty() ? QString::fromStdString(E.what()) : Path);
}

bool TMyStorageFtp::Connect()
{
    SetError(0, QString());
    try {
        FControl->Connect();
    } catch (const EFtpError &e) {
        SetError(e.ErrNo(), QString::fromStdString(e.what()));
        return false;
    }
    return FControl->Connected();
}

bool TMyStorageFtp::DisConnect()
{
    FControl->Disconnect();
    FControlWorking = false;
    return true;
}

// Ends in "/", unlike the client's own folder as ChangeDir leaves it. absDir relies on this when
// it appends a name directly.
QString TMyStorageFtp::GetCurrentDir()
{
    return CheckPathEnd(FControl->CurrentDir());
}

QString TMyStorageFtp::GetCurrentLocal()
{
    return RemoteToLocalPath(GetCurrentDir());
}

QString TMyStorageFtp::LocalToRemotePath(const QString &Path)
{
    QString p = _NormalizeLocal(Path);
    const QString root = FLocalRoot.isEmpty() ? QString() : _CheckPathEndLocal(_NormalizeLocal(FLocalRoot));
    // The local root is removed only where it begins the path, and only as whole folders:
    // a path that merely holds the root's text elsewhere keeps all of its characters.
    auto stripRoot = [&root](QString &s) {
        if (root.isEmpty())
            return false;
        // With the root "/data/", "/data/in/a.txt" is cut at position 5 and leaves "/in/a.txt",
        // its leading "/" kept. "/database/a.txt" does not match, thanks to the root's closing
        // "/".
        if (s.startsWith(root)) {
            s = s.mid(root.size() - 1);
            return true;
        }
        // The path is the root folder itself, written without its closing "/".
        if (s == root.chopped(1)) {
            s = QStringLiteral("/");
            return true;
        }
        return false;
    };
    if (!stripRoot(p)) {
        p = _NormalizeRemote(GetCurrentDir() + QLatin1Char('/') + p);
        stripRoot(p);
    }
    return _NormalizeRemote(FServerRoot + QLatin1Char('/') + p);
}

// The way back: with the server root "/srv", "/srv/in/a.txt" becomes "/in/a.txt" and is put under
// the local root. A path outside the server root goes under the local root whole.
QString TMyStorageFtp::RemoteToLocalPath(const QString &Path)
{
    QString r = _NormalizeRemote(Path);
    const QString root = FServerRoot.isEmpty() ? QString() : _CheckPathEndRemote(_NormalizeRemote(FServerRoot));
    if (!root.isEmpty() && root != QLatin1String("/")) {
        if (r.startsWith(root))
            r = r.mid(root.size() - 1);
        else if (r == root.chopped(1))
            r = QStringLiteral("/");
    }
    return _NormalizeLocal(FLocalRoot + QLatin1Char('/') + r);
}

bool TMyStorageFtp::CheckConnected()
{
    if (FConnected)
        return true;
    SetError(ftpErrNotConnected, QString());
    return false;
}

bool TMyStorageFtp::CheckWorking()
{
    if (!FControlWorking)
        return true;
    SetError(ftpErrWorking, QString());
    return false;
}

// The connection is asked first, so a closed storage reports ftpErrNotConnected and not
// ftpErrWorking.
bool TMyStorageFtp::CheckReady()
{
    return CheckConnected() && CheckWorking();
}

QString TMyStorageFtp::CheckPathEnd(const QString &Path)
{
    if (Path.isEmpty() || Path.endsWith(QLatin1Char('/')))
        return Path;
    return Path + QLatin1Char('/');
}

QString TMyStorageFtp::RemovePathEnd(const QString &Path)
{
    return Path.endsWith(QLatin1Char('/')) ? Path.chopped(1) : Path;
}

// Makes a server path absolute, as the client requires: empty gives the current folder, a path
// starting with "/" stays as it is, and others count from the current folder.
QString TMyStorageFtp::absDir(const QString &Dir)
{
    if (Dir.isEmpty())
        return GetCurrentDir();
    if (Dir.startsWith(QLatin1Char('/')))
        return Dir;
    return _NormalizeRemote(GetCurrentDir() + Dir);
}

// "/in/a.txt" gives "/in" and "a.txt", "/a.txt" gives "/" and "a.txt". A closing "/" is dropped
// first, so "/in/sub/" names "sub". Without a "/" the folder is empty and the answer is false.
bool TMyStorageFtp::DoExtractFileComp(const QString &Full, QString &Folder, QString &Name)
{
    const QString f = RemovePathEnd(Full);
    const qsizetype i = f.lastIndexOf(QLatin1Char('/'));
    if (i < 0) {
        Folder.clear();
        Name = f;
        return false;
    }
    Folder = f.left(i);
    if (Folder.isEmpty())
        Folder = QStringLiteral("/");
    // The whole name is kept: attachment names longer than 100 characters stay intact.
    Name = f.mid(i + 1);
    return true;
}

bool TMyStorageFtp::DoChangeFolder(const QString &Dir)
{
    if (Dir == QLatin1String("."))
        return true;
    QString target;
    if (Dir == QLatin1String("..")) {
        QString cur = RemovePathEnd(FControl->CurrentDir());
        const qsizetype i = cur.lastIndexOf(QLatin1Char('/'));
        // From "/in/sub" this goes to "/in". From "/in" the separator is at 0, and from "/" none
        // is left, so both end at "/".
        target = i <= 0 ? QStringLiteral("/") : cur.left(i);
    } else {
        target = absDir(Dir);
    }
    try {
        // The closing "/" is removed except from "/" itself, which would otherwise become empty.
        FControl->ChangeDir(target.size() > 1 ? RemovePathEnd(target) : target);
    } catch (const EFtpError &e) {
        SetFtpError(e, Dir);
        return false;
    }
    return true;
}

bool TMyStorageFtp::DoDirOperation(TMyFileOp Op, const QString &Dir, const QString &NewDir)
{
    if (!CheckReady())
        return false;
    const QString d = RemovePathEnd(absDir(Dir));
    QString errText = Dir;
    try {
        switch (Op) {
        case fopCreate:
            FControl->Command({QStringLiteral("MKD ") + d});
            break;
        case fopRename:
            errText = Dir + QStringLiteral(" : ") + NewDir;
            // RNTO is valid just after an accepted RNFR, so both go in one Command; a refused RNFR
            // ends the run before RNTO is sent.
            FControl->Command({QStringLiteral("RNFR ") + d, QStringLiteral("RNTO ") + RemovePathEnd(absDir(NewDir))});
            break;
        case fopDelete:
            FControl->Command({QStringLiteral("RMD ") + d});
            break;
        case fopErase:
            // Clears one level: files and empty subfolders. If something stays behind, the server
            // normally refuses the RMD that follows, and that refusal supplies the error.
            DoEraseFolderContents(d);
            FControl->Command({QStringLiteral("RMD ") + d});
            break;
        default:
            return false;
        }
    } catch (const EFtpError &e) {
        SetFtpError(e, errText);
        return false;
    }
    SetError(0, QString());
    return true;
}

bool TMyStorageFtp::DoFileOperation(TMyFileOp Op, const QString &Src, const QString &Dst)
{
    if (!CheckReady())
        return false;
    const QString s = absDir(Src);
    try {
        switch (Op) {
        // FTP has no copy command, so the file is fetched into memory and stored again. Missing
        // target folders are made, and DoStreamUpload records the result of the second half
        // itself.
        case fopCopy: {
            QBuffer buf;
            buf.setData(FControl->Get(s));
            buf.open(QIODevice::ReadOnly);
            return DoStreamUpload(&buf, Dst, true);
        }
        // For the server a move is a rename to another path. The inner try makes the error name
        // both paths; unlike a copy, no target folders are made.
        case fopRename:
        case fopMove:
            try {
                FControl->Command({QStringLiteral("RNFR ") + s, QStringLiteral("RNTO ") + absDir(Dst)});
            } catch (const EFtpError &e) {
                SetFtpError(e, Src + QStringLiteral(" : ") + Dst);
                return false;
            }
            break;
        case fopDelete:
            FControl->Command({QStringLiteral("DELE ") + s});
            break;
        default:
            return false;
        }
    } catch (const EFtpError &e) {
        SetFtpError(e, Src);
        return false;
    }
    SetError(0, QString());
    return true;
}

// Makes the missing folders from the top down. For "/in/2024/a" it checks and, where needed, makes
// "/in", "/in/2024" and "/in/2024/a". A refused one is recorded and the loop goes on, with false
// as the final answer.
bool TMyStorageFtp::DoForceDirectories(const QString &Dir)
{
    if (!CheckReady())
        return false;
    if (Dir.size() <= 1)
        return true;
    // Must come before the current folder is set to "/", because a relative Dir counts from the
    // old one.
    const QString d = CheckPathEnd(absDir(Dir));
    FControl->SetCurrent(QStringLiteral("/"));
    bool ok = true;
    for (qsizetype i = 1; i < d.size(); ++i) {
        if (d.at(i) != QLatin1Char('/'))
            continue;
        const QString part = d.left(i);
        if (DoDirExists(part))
            continue;
        try {
            FControl->Command({QStringLiteral("MKD ") + part});
        } catch (const EFtpError &e) {
            SetFtpError(e, part);
            ok = false;
        }
    }
    return ok;
}

bool TMyStorageFtp::DoStreamUpload(QIODevice *Stream, const QString &File, bool ForceDir)
{
    if (!CheckReady())
        return false;
    QString folder, name;
    if (!DoExtractFileComp(File, folder, name))
        return false;
    // Kept because DoForceDirectories and ChangeDir both move the current folder; the end of this
    // method sets it back.
    const QString remembered = GetCurrentDir();
    if (folder.isEmpty())
        folder = remembered;
    // The answer is not used here: if the folder is still missing, the ChangeDir below fails and
    // supplies the error.
    if (ForceDir)
        DoForceDirectories(folder);
    bool ok = true;
    // Entering the folder has the server confirm it before any data is sent. The upload itself
    // uses the full path.
    if (CheckPathEnd(folder) != remembered) {
        try {
            FControl->ChangeDir(folder);
        } catch (const EFtpError &e) {
            SetFtpError(e, QString());
            ok = false;
        }
    }
    if (ok) {
        try {
            FControl->Put(readWhole(Stream), CheckPathEnd(folder) + name);
            SetError(0, QString());
        } catch (const EFtpError &e) {
            SetFtpError(e, File);
            ok = false;
        }
    }
    // Put back on success and on failure alike, without asking the server, so an upload does not
    // change the folder the caller sees.
    FControl->SetCurrent(RemovePathEnd(remembered).isEmpty() ? QStringLiteral("/") : RemovePathEnd(remembered));
    return ok;
}

// Stream is written after the whole file has arrived, so a failed transfer leaves it unchanged.
// With a null Stream the file is fetched and dropped, and the answer is still true.
bool TMyStorageFtp::DoStreamDownLoad(const QString &File, QIODevice *Stream)
{
    if (!CheckReady())
        return false;
    try {
        const QByteArray data = FControl->Get(absDir(File));
        if (Stream)
            Stream->write(data);
    } catch (const EFtpError &e) {
        SetFtpError(e, File);
        return false;
    }
    SetError(0, QString());
    return true;
}

// AList is emptied before the server is asked, so after a failed listing it is empty. A folder
// without matching entries counts as success here.
bool TMyStorageFtp::ListItems(QStringList &AList, const QString &ADir, bool Dirs, const QString &SrchPatern)
{
    if (!CheckReady())
        return false;
    AList.clear();
    try {
        for (const TFtpEntry &e : FControl->List(absDir(ADir)))
            if ((Dirs ? e.IsDir : e.IsFile) && maskMatches(SrchPatern, e.Name))
                AList << e.Name;
    } catch (const EFtpError &e) {
        SetFtpError(e, ADir);
        return false;
    }
    SetError(0, QString());
    return true;
}

bool TMyStorageFtp::DoListFiles(QStringList &AList, const QString &ADir, const QString &SrchPatern)
{
    return ListItems(AList, ADir, false, SrchPatern);
}

bool TMyStorageFtp::DoListDirs(QStringList &AList, const QString &ADir, const QString &SrchPatern)
{
    return ListItems(AList, ADir, true, SrchPatern);
}

// Works on one level: files are deleted first, then the subfolders with a plain RMD, so a
// subfolder that still holds something normally ends the run with false. Each step records its own
// error.
bool TMyStorageFtp::DoEraseFolderContents(const QString &Dir)
{
    const QString d = CheckPathEnd(absDir(Dir));
    QStringList list;
    if (!DoListFiles(list, d, QString()))
        return false;
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (!DoFileOperation(fopDelete, d + list.at(i), QString()))
            return false;
    if (!DoListDirs(list, d, QString()))
        return false;
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (!DoDirOperation(fopDelete, d + list.at(i), QString()))
            return false;
    return true;
}

// Answers false without recording an error, and Info then keeps its former values.
bool TMyStorageFtp::DoGetFileInfo(const QString &File, TFileInfo &Info)
{
    if (!FConnected)
        return false;
    try {
        FControl->FileInfo(absDir(File), Info.FileTime, Info.FileSize);
    } catch (const EFtpError &) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Folder storage

bool TMyStorageLocal::Connect()
{
    // There is nothing to open; the mark matters because it locks the roots against changes.
    FConnected = true;
    return true;
}

bool TMyStorageLocal::DisConnect()
{
    FConnected = false;
    return true;
}

void TMyStorageLocal::SetLocalRoot(const QString &Value)
{
    // Asked here too, although the base class asks again, so that a refused root does not move the
    // current folder.
    if (FConnected)
        return;
    TMyBaseStorage::SetLocalRoot(Value);
    const QString root = _NormalizeLocal(Value);
    // An existing root also becomes the current folder. "/" is kept as it is, since it would be
    // empty without its separator.
    if (!Value.isEmpty() && QFileInfo(root).isDir())
        FCurrent = RemovePathEnd(root).isEmpty() ? root : RemovePathEnd(root);
}

QString TMyStorageLocal::GetCurrentDir()
{
    // Falls back to the process's folder once and remembers it, so a later change of the process's
    // folder has no effect here.
    if (FCurrent.isEmpty())
        FCurrent = QDir::currentPath();
    return FCurrent;
}

QString TMyStorageLocal::GetCurrentLocal()
{
    return _CheckPathEndLocal(GetCurrentDir());
}

QString TMyStorageLocal::absPath(const QString &Dir) const
{
    if (QDir::isAbsolutePath(Dir))
        return Dir;
    // Being const, this uses the process's folder without remembering it. With the current folder
    // "/data", "in/a.txt" becomes "/data/in/a.txt".
    const QString cur = FCurrent.isEmpty() ? QDir::currentPath() : FCurrent;
    return _NormalizeLocal(_CheckPathEndLocal(cur) + Dir);
}

// No root is exchanged here as in the FTP storage; the local root takes effect through the current
// folder, against which relative paths are read.
QString TMyStorageLocal::TranslatePath(const QString &Path)
{
    return absPath(_NormalizeLocal(Path));
}

QString TMyStorageLocal::CheckPathEnd(const QString &Path)
{
    if (Path.isEmpty() || Path.endsWith(QLatin1Char('/')))
        return Path;
    return Path + QLatin1Char('/');
}

QString TMyStorageLocal::RemovePathEnd(const QString &Path)
{
    return Path.endsWith(QLatin1Char('/')) ? Path.chopped(1) : Path;
}

// "/in/a.txt" gives "/in" and "a.txt". A closing "/" is not removed, so "/in/" gives an empty
// name, which DoStreamUpload refuses.
bool TMyStorageLocal::DoExtractFileComp(const QString &Full, QString &Folder, QString &Name)
{
    const qsizetype i = Full.lastIndexOf(QLatin1Char('/'));
    Folder = Full.left(i < 0 ? 0 : i);
    if (i == 0)
        Folder = QStringLiteral("/");
    Name = Full.mid(i + 1);
    return i >= 0;
}

bool TMyStorageLocal::DoChangeFolder(const QString &Dir)
{
    if (Dir == QLatin1String("."))
        return true;
    QString target;
    if (Dir == QLatin1String("..")) {
        QDir d(GetCurrentDir());
        if (!d.cdUp())
            return false;
        target = d.absolutePath();
    } else {
        target = absPath(Dir);
    }
    // The current folder changes only to a folder that exists; otherwise it stays where it was.
    if (!QFileInfo(target).isDir())
        return false;
    FCurrent = target.size() > 1 ? RemovePathEnd(target) : target;
    return true;
}

// mkdir makes a single level, and rmdir removes only an empty folder. Failures are answered with
// false and record no error number.
bool TMyStorageLocal::DoDirOperation(TMyFileOp Op, const QString &Dir, const QString &NewDir)
{
    const QString d = absPath(Dir);
    switch (Op) {
    case fopCreate:
        return QDir().mkdir(d);
    case fopRename:
        return QDir().rename(d, absPath(NewDir));
    case fopDelete:
        return QDir().rmdir(d);
    case fopErase:
        return DoEraseFolderContents(d) && QDir().rmdir(d);
    default:
        return false;
    }
}

bool TMyStorageLocal::DoFileOperation(TMyFileOp Op, const QString &Src, const QString &Dst)
{
    const QString s = absPath(Src);
    switch (Op) {
    case fopCopy:
        // QFile does not overwrite: a copy or rename onto an existing file fails. Target folders
        // are not made here, unlike in the FTP copy.
        return QFile::copy(s, absPath(Dst));
    case fopRename:
    case fopMove:
        return QFile::rename(s, absPath(Dst));
    case fopDelete:
        return QFile::remove(s);
    default:
        return false;
    }
}

bool TMyStorageLocal::DoForceDirectories(const QString &Dir)
{
    return QDir().mkpath(absPath(Dir));
}

bool TMyStorageLocal::DoStreamUpload(QIODevice *Stream, const QString &File, bool ForceDir)
{
    QString folder, name;
    DoExtractFileComp(absPath(File), folder, name);
    if (name.isEmpty())
        return false;
    if (folder.isEmpty())
        folder = GetCurrentDir();
    // mkpath also succeeds when the folder is already there.
    if (ForceDir && !QDir().mkpath(folder))
        return false;
    if (!QFileInfo(folder).isDir())
        return false;
    // Written beside and then put in place, so a failed write leaves the old file whole.
    QSaveFile f(CheckPathEnd(folder) + name);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = readWhole(Stream);
    // Leaving without commit discards the temporary file, so the target is untouched.
    if (f.write(data) != data.size())
        return false;
    return f.commit();
}

bool TMyStorageLocal::DoStreamDownLoad(const QString &File, QIODevice *Stream)
{
    QFile f(absPath(File));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    if (!Stream)
        return false;
    Stream->write(data);
    // Compares the length of the whole stream with the file, so the stream must be empty at the
    // start for the answer to be true.
    return Stream->size() == f.size();
}

// Adds bare names for one level and full paths when Recursive; callers depend on this when they
// build the paths to delete. The mask applies to files and not to the folders passed through.
void TMyStorageLocal::GetFileList(const QString &ParentDir, const QString &FlePatern, QStringList &RList,
                                  bool Recursive)
{
    const QString parent = absPath(ParentDir.isEmpty() ? GetCurrentDir() : ParentDir);
    QDir d(parent);
    // Hidden and system entries are included, because a file overlooked here would keep its folder
    // from being removed.
    const QFileInfoList entries =
        d.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &fi : entries) {
        // A link to a folder is not entered but treated like a file, so removing a tree deletes
        // the link and not what it points to.
        if (fi.isDir() && !fi.isSymLink()) {
            if (Recursive)
                GetFileList(fi.absoluteFilePath(), FlePatern, RList, true);
            continue;
        }
        if (!maskMatches(FlePatern, fi.fileName()))
            continue;
        RList << (Recursive ? CheckPathEnd(parent) + fi.fileName() : fi.fileName());
    }
}

void TMyStorageLocal::GetDirList(const QString &ParentDir, const QString &SrchPatern, QStringList &RList,
                                 bool Recursive)
{
    const QString parent = absPath(ParentDir.isEmpty() ? GetCurrentDir() : ParentDir);
    QDir d(parent);
    const QFileInfoList entries = d.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &fi : entries) {
        // Links are left to GetFileList. In a recursive run a folder that does not fit the mask is
        // not entered either.
        if (fi.isSymLink() || !maskMatches(SrchPatern, fi.fileName()))
            continue;
        if (!Recursive) {
            RList << fi.fileName();
            continue;
        }
        // Parents come before their folders, so removing from the last to the first
        // empties every folder before it is removed.
        RList << CheckPathEnd(parent) + fi.fileName();
        GetDirList(fi.absoluteFilePath(), SrchPatern, RList, true);
    }
}

bool TMyStorageLocal::DoListFiles(QStringList &AList, const QString &ADir, const QString &SrchPatern)
{
    AList.clear();
    const QString dir = ADir.isEmpty() ? GetCurrentDir() : absPath(ADir);
    if (!QFileInfo(dir).isDir())
        return false;
    GetFileList(dir, SrchPatern.isEmpty() ? QStringLiteral("*.*") : SrchPatern, AList, false);
    // An empty result answers false, unlike in the FTP storage, so false can mean a missing folder
    // or one without matching files.
    return !AList.isEmpty();
}

bool TMyStorageLocal::DoListDirs(QStringList &AList, const QString &ADir, const QString &SrchPatern)
{
    AList.clear();
    const QString dir = ADir.isEmpty() ? GetCurrentDir() : absPath(ADir);
    if (!QFileInfo(dir).isDir())
        return false;
    GetDirList(dir, SrchPatern.isEmpty() ? QStringLiteral("*.*") : SrchPatern, AList, false);
    return !AList.isEmpty();
}

// Clears one level: files and links first, then subfolders, which must be empty. It stops at the
// first entry that cannot be removed, and what was deleted by then stays deleted.
bool TMyStorageLocal::DoEraseFolderContents(const QString &Dir)
{
    const QString d = CheckPathEnd(absPath(Dir));
    QStringList files, dirs;
    GetFileList(d, QStringLiteral("*.*"), files, false);
    for (qsizetype i = files.size() - 1; i >= 0; --i)
        if (!QFile::remove(d + files.at(i)))
            return false;
    GetDirList(d, QStringLiteral("*.*"), dirs, false);
    for (qsizetype i = dirs.size() - 1; i >= 0; --i)
        if (!QDir().rmdir(d + dirs.at(i)))
            return false;
    return true;
}

// Deletes all files of the tree first and then its folders from last to first: "/t/a", "/t/a/b"
// and "/t/c" go as "/t/c", "/t/a/b", "/t/a". Dir itself is in neither list and stays.
bool TMyStorageLocal::DoTreeRemove(const QString &Dir)
{
    const QString d = absPath(Dir);
    if (!QFileInfo(d).isDir())
        return false;
    QStringList files, dirs;
    GetFileList(d, QStringLiteral("*.*"), files, true);
    for (qsizetype i = files.size() - 1; i >= 0; --i)
        if (!QFile::remove(files.at(i)))
            return false;
    GetDirList(d, QStringLiteral("*.*"), dirs, true);
    for (qsizetype i = dirs.size() - 1; i >= 0; --i)
        if (!QDir().rmdir(dirs.at(i)))
            return false;
    return true;
}

bool TMyStorageLocal::DoGetFileInfo(const QString &File, TFileInfo &Info)
{
    const QFileInfo fi(absPath(File));
    // A folder answers false as a missing file does, and Info is left unchanged.
    if (!fi.exists() || !fi.isFile())
        return false;
    Info.FileTime = fi.lastModified();
    Info.FileSize = fi.size();
    return true;
}

// ---------------------------------------------------------------------------------------

void registerStorages()
{
    // The name given here is what keeps a class from being listed twice, and the tag is the kind
    // by which CreateStorage finds it.
    TFileStorageManager::RegisterClass(
        {TMyStorageFtp::ClassTag(), QStringLiteral("TMyStorageFtp"), [] { return std::make_shared<TMyStorageFtp>(); }});
    TFileStorageManager::RegisterClass({TMyStorageLocal::ClassTag(), QStringLiteral("TMyStorageLocal"),
                                        [] { return std::make_shared<TMyStorageLocal>(); }});
    // Each call makes a new manager; the registered classes are static and shared by all of them.
    FFileStorageManagerClass = [] { return std::make_shared<TFileStorageManager>(); };
}
