/*
 * Text helpers for HTTP work: escaping paths, searching and splitting strings, describing error
 * numbers, guessing a content type from leading bytes, and taking URIs and header blocks apart.
 * THttpURI::SetURI does the main parsing, cutting pieces off a working copy from the scheme
 * onwards with the help of RPos and Fetch, and GetPathAndParams joins the request part together
 * again. THeaders keeps name and value pairs that are read from raw response text and written out
 * either as name=value lines or as header text.
 */
#include "foundation/http/HttpUtils.h"

#include <QHash>
#include <QStringDecoder>
#include <system_error>

// Works on UTF-8 bytes, so one character can give several escapes: "é" becomes "%C3%A9" and "a b"
// becomes "a%20b".
QString PathEncode(const QString &ASrc)
{
    // The percent sign is in the set, so pass unescaped text: "a%20b" would come out as "a%2520b".
    // Slashes and question marks are not, and pass through unchanged.
    static const QByteArray special(" #%*+<>[]");
    const QByteArray src = ASrc.toUtf8();
    QString out;
    out.reserve(src.size());
    for (const char ch : src) {
        // Plain char may be signed; without the cast, bytes from 128 up could turn negative and
        // print as more than two hex digits.
        const auto b = quint8(ch);
        if (b < 32 || b >= 128 || special.contains(ch))
            out += QLatin1Char('%') + QString::asprintf("%02X", b);
        else
            out += QLatin1Char(ch);
    }
    return out;
}

// Finds the last occurrence, ignoring case, that begins at or before AStart. Positions count from
// 1 and 0 means not found: "/" in "a/b/c" with AStart -1 gives 4, and with AStart 3 gives 2.
int RPos(const QString &ASub, const QString &AIn, int AStart)
{
    if (ASub.isEmpty() || ASub.size() > AIn.size())
        return 0;
    // A negative AStart searches from the end. Otherwise the 1-based start becomes a 0-based
    // index, capped at the last place where ASub still fits.
    qsizetype from = AStart < 0 ? AIn.size() - ASub.size() : std::min<qsizetype>(AStart - 1, AIn.size() - ASub.size());
    // An AStart of 0 arrives here as -1, which lastIndexOf would take as counting from the end, so
    // it must be stopped first.
    if (from < 0)
        return 0;
    const qsizetype i = AIn.lastIndexOf(ASub, from, Qt::CaseInsensitive);
    return i < 0 ? 0 : int(i + 1);
}

// Splits at the first delimiter, returns what precedes it and leaves the remainder in AInput.
// "u:p:q" with ":" returns "u" and leaves "p:q"; without a delimiter the whole text is returned
// and AInput ends up empty.
QString Fetch(QString &AInput, const QString &ADelim)
{
    const qsizetype i = AInput.indexOf(ADelim);
    if (i < 0) {
        QString all = AInput;
        AInput.clear();
        return all;
    }
    QString head = AInput.left(i);
    AInput = AInput.mid(i + ADelim.size());
    return head;
}

// The table is consulted before the system's own messages, so the numbers listed here read the
// same on every platform. It is built once, on the first call.
QString GetErrorDescription(int AErrorCode)
{
    static const QHash<int, const char *> texts = {
        {6, "The handle that was passed to the API has been either invalidated or closed."},
        {18, "No more files have been found."},
        {234, "More data is available."},
        {259, "No more items have been found."},
        {12001, "No more handles could be generated at this time."},
        {12002, "The request has timed out."},
        {12003, "An extended error was returned from the server. This is typically a string or buffer containing a "
                "verbose error message. Call InternetGetLastResponseInfo to retrieve the error text."},
        {12004, "An internal error has occurred."},
        {12005, "The URL is invalid."},
        {12006, "The URL scheme could not be recognized, or is not supported."},
        {12007, "The server name could not be resolved."},
        {12008, "The requested protocol could not be located."},
        {12009, "A request to InternetQueryOption or InternetSetOption specified an invalid option value."},
        {12010, "The length of an option supplied to InternetQueryOption or InternetSetOption is incorrect for the "
                "type of option specified."},
        {12011, "The request option cannot be set, only queried."},
        {12012, "The Win32 Internet function support is being shut down or unloaded."},
        {12013, "The request to connect and log on to an FTP server could not be completed because the supplied user "
                "name is incorrect."},
        {12014, "The request to connect and log on to an FTP server could not be completed because the supplied "
                "password is incorrect."},
        {12015, "The request to connect and log on to an FTP server failed."},
        {12016, "The requested operation is invalid."},
        {12017, "The operation was canceled, usually because the handle on which the request was operating was "
                "closed before the operation completed."},
        {12018, "The type of handle supplied is incorrect for this operation."},
        {12019, "The requested operation cannot be carried out because the handle supplied is not in the correct "
                "state."},
        {12020, "The request cannot be made via a proxy."},
        {12021, "A required registry value could not be located."},
        {12022, "A required registry value was located but is an incorrect type or has an invalid value."},
        {12023, "Direct network access cannot be made at this time."},
        {12024, "An asynchronous request could not be made because a zero context value was supplied."},
        {12025, "An asynchronous request could not be made because a callback function has not been set."},
        {12026, "The required operation could not be completed because one or more requests are pending."},
        {12027, "The format of the request is invalid."},
        {12028, "The requested item could not be located."},
        {12029, "The attempt to connect to the server failed."},
        {12030, "The connection with the server has been terminated."},
        {12031, "The connection with the server has been reset."},
        {12032, "The Win32 Internet function needs to redo the request."},
        {12033, "The request to the proxy was invalid."},
        {12034, "A user interface or other blocking operation has been requested."},
        {12036, "The request failed because the handle already exists."},
        {12037, "SSL certificate date that was received from the server is bad. The certificate is expired."},
        {12038, "SSL certificate common name (host name field) is incorrect - for example, if you entered "
                "www.server.com and the common name on the certificate says www.different.com."},
        {12039, "The application is moving from a non-SSL to an SSL connection because of a redirect."},
        {12040, "The application is moving from an SSL to an non-SSL connection because of a redirect."},
        {12041, "The content is not entirely secure. Some of the content being viewed may have come from unsecured "
                "servers."},
        {12042, "The application is posting and attempting to change multiple lines of text on a server that is not "
                "secure."},
        {12043, "The application is posting data to a server that is not secure."},
        {12044, "The server is requesting client authentication."},
        {12045, "The function is unfamiliar with the Certificate Authority that generated the server's certificate."},
        {12046, "Client authorization is not set up on this computer."},
        {12047, "The application could not start an asynchronous thread."},
        {12048, "The function could not handle the redirection, because the scheme changed (for example, HTTP to "
                "FTP)."},
        {12049, "Another thread has a password dialog box in progress."},
        {12050, "The dialog box should be retried."},
        {12052, "The data being submitted to an SSL connection is being redirected to a non-SSL connection."},
        {12053, "The request requires a CD-ROM to be inserted in the CD-ROM drive to locate the resource requested."},
        {12054, "The requested resource requires Fortezza authentication."},
        {12055, "The SSL certificate contains errors."},
        {12056, "The SSL certificate was not revoked."},
        {12057, "Revocation of the SSL certificate failed."},
        {12110, "The requested operation cannot be made on the FTP session handle because an operation is already in "
                "progress."},
        {12111, "The FTP operation was not completed because the session was aborted."},
        {12112, "Passive mode is not available on the server."},
        {12130, "An error was detected while parsing data returned from the Gopher server."},
        {12131, "The request must be made for a file locator."},
        {12132, "An error was detected while receiving data from the Gopher server."},
        {12133, "The end of the data has been reached."},
        {12134, "The supplied locator is not valid."},
        {12135, "The type of the locator is not correct for this operation."},
        {12136, "The requested operation can be made only against a Gopher+ server, or with a locator that specifies "
                "a Gopher+ operation."},
        {12137, "The requested attribute could not be located."},
        {12138, "The locator type is unknown."},
        {12150, "The requested header could not be located."},
        {12151, "The server did not return any headers."},
        {12152, "The server response could not be parsed."},
        {12153, "The supplied header is invalid."},
        {12154, "The request made to HttpQueryInfo is invalid."},
        {12155, "The header could not be added because it already exists."},
        {12156, "The redirection failed because either the scheme changed (for example, HTTP to FTP) or all attempts "
                "made to redirect failed (default is five attempts)."},
        {12157, "The application experienced an internal error loading the SSL libraries."},
        {12158, "The function was unable to cache the file."},
        {12159, "The required protocol stack is not loaded and the application cannot start WinSock."},
        {12160, "The HTTP request was not redirected."},
        {12161, "The HTTP cookie requires confirmation."},
        {12162, "The HTTP cookie was declined by the server."},
        {12163, "The Internet connection has been lost."},
        {12164, "The Web site or server indicated is unreachable."},
        {12165, "The designated proxy server cannot be reached."},
        {12166, "There was an error in the automatic proxy configuration script."},
        {12167, "The automatic proxy configuration script could not be downloaded. The "
                "INTERNET_FLAG_MUST_CACHE_REQUEST flag was set."},
        {12168, "The redirection requires user confirmation."},
        {12169, "SSL certificate is invalid."},
        {12170, "SSL certificate was revoked."},
        {12171, "The function failed due to a security check."},
        {12172, "Initialization of the WinINet API has not occurred. Indicates that a higher-level function, such as "
                "InternetOpen, has not been called yet."},
        {12173, "Not currently implemented."},
        {12174, "The MS-Logoff digest header has been returned from the website. This header specifically instructs "
                "the digest package to purge credentials for the associated realm. This error will only be returned "
                "if INTERNET_ERROR_MASK_LOGIN_FAILURE_DISPLAY_ENTITY_BODY option has been set; otherwise, "
                "ERROR_INTERNET_LOGIN_FAILURE is returned."},
        {12175, "WinINet failed to perform content decoding on the response."},
    };
    if (const auto it = texts.constFind(AErrorCode); it != texts.constEnd())
        return QString::fromLatin1(it.value());
    // Numbers outside the table are looked up as error codes of the operating system, so this text
    // depends on the platform.
    return QString::fromStdString(std::system_category().message(AErrorCode));
}

// Tests run from binary signatures to markup to plain text, and the first match wins. The order
// matters: a PDF or an XML document could also pass the plain text test. Empty input has no
// control characters and so answers text/plain.
QString GetMimeType(const QByteArray &AMemory)
{
    // Signatures and markup are looked for in the first 512 bytes only; an "<html" or "<body"
    // beyond them does not count.
    const QByteArray head = AMemory.left(512);
    if (head.startsWith("%PDF"))
        return QStringLiteral("application/pdf");
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("image/png");
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("image/jpeg");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QStringLiteral("image/gif");
    // Two letters are a weak signature, so the size is checked as well: the short text "BM" goes
    // on to the text test.
    if (head.startsWith("BM") && head.size() >= 14)
        return QStringLiteral("image/bmp");
    if (head.startsWith("PK\x03\x04"))
        return QStringLiteral("application/x-zip-compressed");
    if (head.startsWith("\x1F\x8B"))
        return QStringLiteral("application/x-gzip-compressed");
    // Leading white space and letter case are removed for the markup tests only; the binary
    // signatures above need the untouched bytes.
    const QByteArray lower = head.trimmed().toLower();
    if (lower.startsWith("<?xml"))
        return QStringLiteral("text/xml");
    if (lower.startsWith("<!doctype html") || lower.startsWith("<html") || lower.contains("<head")
        || lower.contains("<body"))
        return QStringLiteral("text/html");
    // Text when the bytes decode as UTF-8 and hold no control characters besides the
    // usual white space.
    QStringDecoder dec(QStringDecoder::Utf8);
    // Takes the whole input rather than the head, so a control character beyond byte 512 still
    // rules out text. The decoding happens in this conversion to QString, which is why hasError is
    // asked only afterwards.
    const QString text = dec(AMemory);
    if (!dec.hasError()) {
        bool plain = true;
        for (const QChar c : text)
            if (c.unicode() < 32 && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n')
                && c != QLatin1Char('\f')) {
                // A zero byte ends up here too, so data holding one is not reported as text even
                // though it is valid UTF-8.
                plain = false;
                break;
            }
        if (plain)
            return QStringLiteral("text/plain");
    }
    return QStringLiteral("application/octet-stream");
}

THttpURI::THttpURI(const QString &AURI)
{
    if (!AURI.isEmpty())
        SetURI(AURI);
}

// Fills in the usual port of a known scheme only while no port is set. An unknown scheme leaves
// the port at 0.
void THttpURI::SetProtocol(const QString &Value)
{
    FProtocol = Value;
    if (FPort != 0)
        return;
    if (Value.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        FPort = 80;
    else if (Value.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        FPort = 443;
    else if (Value.compare(QLatin1String("ftp"), Qt::CaseInsensitive) == 0)
        FPort = 21;
}

void THttpURI::SetURI(const QString &Value)
{
    FURI = Value;
    // Done before any search, so the code below needs to look for forward slashes only; the stored
    // URI carries the change too.
    FURI.replace(QLatin1Char('\\'), QLatin1Char('/'));
    FDocument.clear();
    FProtocol.clear();
    FPath.clear();
    FHost.clear();
    FBookmark.clear();
    FUserName.clear();
    FPassword.clear();
    FParams.clear();
    // Must be 0 before SetProtocol runs, or the port of the previous URI would block the new
    // scheme's default.
    FPort = 0;
    FIPVersion = ivIP4;
    QString w = FURI;

    const qsizetype schemeEnd = w.indexOf(QLatin1String("://"));
    // Without a scheme the text is taken as relative: host and protocol stay empty and the port
    // stays 0, and only path, document, parameters and bookmark can be filled.
    if (schemeEnd < 0) {
        if (const qsizetype q = w.indexOf(QLatin1Char('?')); q >= 0) {
            FParams = w.mid(q + 1);
            w = w.left(q);
        }
        // RPos counts from 1, so left(s) keeps the slash with the path: for "dir/page" and a match
        // at 4, the path is "dir/" and the document "page".
        if (const int s = RPos(QStringLiteral("/"), w); s > 0) {
            FPath = w.left(s);
            w = w.mid(s);
        }
    } else {
        SetProtocol(w.left(schemeEnd));
        w = w.mid(schemeEnd + 3);
        // The query is cut off before the host is separated, so a slash inside it is not taken for
        // the start of the path: "host?next=/a" still yields "host".
        if (const qsizetype q = w.indexOf(QLatin1Char('?')); q >= 0) {
            FParams = w.mid(q + 1);
            w = w.left(q);
        }
        QString authority;
        if (const qsizetype s = w.indexOf(QLatin1Char('/')); s >= 0) {
            authority = w.left(s);
            // Drops the slash after the host; the path assignment further down puts it back.
            w = w.mid(s + 1);
        } else {
            authority = w;
            w.clear();
        }
        if (const qsizetype at = authority.indexOf(QLatin1Char('@')); at >= 0) {
            QString info = authority.left(at);
            authority = authority.mid(at + 1);
            // Fetch leaves the text after the first colon in info, so a password may itself
            // contain colons. Without a user name the password is discarded.
            FUserName = Fetch(info, QStringLiteral(":"));
            FPassword = FUserName.isEmpty() ? QString() : info;
        }
        QString portText;
        // An IPv6 address contains colons itself, so it must be recognised by its brackets before
        // a colon can be read as the port separator. "[::1]:8080" gives host "::1" and port text
        // "8080".
        const qsizetype lb = authority.indexOf(QLatin1Char('['));
        const qsizetype rb = authority.indexOf(QLatin1Char(']'));
        if (lb >= 0 && rb > lb) {
            FHost = authority.mid(lb + 1, rb - lb - 1);
            const qsizetype pc = authority.indexOf(QLatin1String("]:"));
            if (pc >= 0)
                portText = authority.mid(pc + 2);
            FIPVersion = ivIP6;
        } else {
            // Fetch returns the host and leaves the port text in authority, or nothing when there
            // is no colon.
            FHost = Fetch(authority, QStringLiteral(":"));
            portText = authority;
        }
        bool ok = false;
        const int port = portText.toInt(&ok);
        if (ok)
            FPort = port;
        const int s = RPos(QStringLiteral("/"), w);
        if (s <= 0) {
            FPath = QStringLiteral("/");
        } else {
            FPath = QLatin1Char('/') + w.left(s);
            w = w.mid(s);
        }
    }
    // Both branches leave in w what follows the path, possibly with a bookmark attached.
    FDocument = w;
    if (const qsizetype h = FDocument.indexOf(QLatin1Char('#')); h >= 0) {
        FBookmark = FDocument.mid(h + 1);
        FDocument = FDocument.left(h);
    }
}

// Builds what goes into a request line, such as "/dir/page?x=1". FBookmark is not added, as a
// fragment is not sent to the server.
QString THttpURI::GetPathAndParams() const
{
    QString r = FPath + FDocument;
    if (!FParams.isEmpty())
        r += QLatin1Char('?') + FParams;
    return r;
}

// Discards the list's previous content. The name=value form is the one THttpRequestData uses for
// its extra headers, unlike the colon form of ToString.
void THeaders::FillStrings(QStringList &AList) const
{
    AList.clear();
    for (const auto &[n, v] : FItems)
        AList << n + QLatin1Char('=') + v;
}

// Replaces the stored headers with those of a raw block. Splitting at line feeds leaves a carriage
// return on each line, which the trimming removes.
void THeaders::FromRawString(const QString &AStringHeaders)
{
    FItems.clear();
    for (const QString &line : AStringHeaders.split(QLatin1Char('\n'))) {
        const qsizetype c = line.indexOf(QLatin1Char(':'));
        // Skips lines without a colon, among them the blank line that ends the block and a status
        // line such as "HTTP/1.1 200 OK".
        if (c < 0)
            continue;
        const QString n = line.left(c).trimmed();
        const QString v = line.mid(c + 1).trimmed();
        // A header with an empty value is dropped, the same rule that THttpRequestData::AddHeader
        // follows.
        if (!n.isEmpty() && !v.isEmpty())
            AddHeader(n, v);
    }
}

// Collects the values of a header that may occur several times, in stored order. The name must
// match exactly, case included; an absent name gives an empty list.
QStringList THeaders::GetAll(const QString &AName) const
{
    QStringList r;
    for (const auto &[n, v] : FItems)
        if (n == AName)
            r << v;
    return r;
}

// Lines are separated, not ended, by CR LF: the last header has none after it, so a caller that
// appends more text must add its own.
QString THeaders::ToString() const
{
    QStringList lines;
    for (const auto &[n, v] : FItems)
        lines << n + QStringLiteral(": ") + v;
    return lines.join(QStringLiteral("\r\n"));
}
