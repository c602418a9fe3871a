#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Percent-encodes control and non-ASCII bytes (of the UTF-8 form) and the characters
// space # % * + < > [ ]; everything else (also & = ? / :) stays.
QString PathEncode(const QString &ASrc);
// The last (1-based) position of ASub in AIn, compared without regard to case, searching
// backwards from AStart (from the end when AStart is negative); 0 when absent.
int RPos(const QString &ASub, const QString &AIn, int AStart = -1);
// The part of AInput before the first ADelim; AInput keeps the part after it (or becomes
// empty when ADelim does not occur).
QString Fetch(QString &AInput, const QString &ADelim);
// The fixed English text of a WinINet (or Windows) error number; other numbers give the
// system's message for the number.
QString GetErrorDescription(int AErrorCode);
// The content type of a body, judged from its first bytes.
QString GetMimeType(const QByteArray &AMemory);

// A parsed URL.
enum TIPVersion { ivIP4 = 0, ivIP6 = 1 };

class THttpURI
{
public:
    THttpURI() = default;
    explicit THttpURI(const QString &AURI);

    void SetURI(const QString &Value);
    void SetProtocol(const QString &Value);
    // Path and document, with "?" and the parameters when there are any.
    QString GetPathAndParams() const;

    QString Bookmark() const { return FBookmark; }
    QString Document() const { return FDocument; }
    QString Host() const { return FHost; }
    QString Password() const { return FPassword; }
    QString Path() const { return FPath; }
    QString Params() const { return FParams; }
    int Port() const { return FPort; }
    QString Protocol() const { return FProtocol; }
    QString URI() const { return FURI; }
    QString Username() const { return FUserName; }
    TIPVersion IPVersion() const { return FIPVersion; }

private:
    QString FDocument;
    QString FProtocol;
    QString FURI;
    int FPort = 0;
    QString FPath;
    QString FHost;
    QString FBookmark;
    QString FUserName;
    QString FPassword;
    QString FParams;
    TIPVersion FIPVersion = ivIP4;
};

// Headers as name and value pairs, in order.
class THeaders
{
public:
    void AddHeader(const QString &AName, const QString &AValue) { FItems.emplace_back(AName, AValue); }
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    const std::pair<QString, QString> &GetItems(int Index) const { return FItems.at(size_t(Index)); }
    // Empties AList, then one name=value line per header.
    void FillStrings(QStringList &AList) const;
    // Parses raw header text: each line's name before its first ":" and the value after
    // it, both trimmed; lines without both are skipped (the status line).
    void FromRawString(const QString &AStringHeaders);
    // The values of every header of exactly that name.
    QStringList GetAll(const QString &AName) const;
    // "Name: value" lines joined by CR LF, without a break after the last.
    QString ToString() const;

private:
    std::vector<std::pair<QString, QString>> FItems;
};
