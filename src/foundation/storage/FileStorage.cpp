/*
 * Packs connection settings into one text of key:value items parted by semicolons and reads them
 * back, brings paths to single forward slashes, and creates storages by number from a list of
 * registered classes. Values are escaped when written and unescaped only after both splits, so
 * they may hold the separators themselves. The class list is shared by the whole process, and a
 * class must be registered before CreateStorage can find its tag.
 */
#include "foundation/storage/FileStorage.h"

namespace {

void appendEscaped(QString &Out, const QString &Value)
{
    // Escaping the backslash too keeps the text reversible: "a;b" becomes "a\;b", and a backslash
    // in the value becomes two.
    for (const QChar c : Value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char(';'))
            Out += QLatin1Char('\\');
        Out += c;
    }
}

// Splits at the separator characters that are not written behind a backslash; the
// backslash before "\", ":" and ";" is dropped from the parts, any other stays.
QStringList splitUnescaped(const QString &S, QChar Sep, int MaxParts)
{
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S.at(i);
        if (c == QLatin1Char('\\') && i + 1 < S.size()) {
            const QChar n = S.at(i + 1);
            if (n == QLatin1Char('\\') || n == QLatin1Char(':') || n == QLatin1Char(';')) {
                // Kept escaped while splitting at the outer level, so an inner split still
                // sees it as a plain character.
                cur += c;
                cur += n;
                ++i;
                continue;
            }
        }
        // A limit of 0 means no limit. With 2, "Port:a:b" splits at the first colon only, into
        // "Port" and "a:b".
        if (c == Sep && (MaxParts <= 0 || parts.size() + 1 < MaxParts)) {
            parts << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last part is added even when empty, so "a;" gives "a" and an empty part.
    parts << cur;
    return parts;
}

QString unescape(const QString &S)
{
    QString out;
    out.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S.at(i);
        if (c == QLatin1Char('\\') && i + 1 < S.size()) {
            const QChar n = S.at(i + 1);
            if (n == QLatin1Char('\\') || n == QLatin1Char(':') || n == QLatin1Char(';')) {
                out += n;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString normalize(const QString &Path, QChar Sep, QChar Other)
{
    if (Path.isEmpty())
        return QString(Sep);
    QString r = Path;
    r.replace(Other, Sep);
    const QString doubled = QString(Sep) + Sep;
    // One pass halves a run, so "a////b" needs two: first "a//b", then "a/b".
    while (r.contains(doubled))
        r.replace(doubled, QString(Sep));
    return r;
}

QString checkEnd(const QString &Path, QChar Sep)
{
    if (Path.isEmpty())
        return QString(Sep);
    return Path.endsWith(Sep) ? Path : Path + Sep;
}

std::vector<TStorageClass> &storageRegistry()
{
    // Built on first use, so a registration made during static initialisation finds the list
    // ready.
    static std::vector<TStorageClass> list;
    return list;
}

} // namespace

// The spelling, capitals included, must match the keys written by MakeSettings, because
// ExtractSetting compares them exactly.
QString FtpVarKey(TFtpVars Id)
{
    switch (Id) {
    case ftpvServer:
        return QStringLiteral("server");
    case ftpvUser:
        return QStringLiteral("user");
    case ftpvPass:
        return QStringLiteral("Pass");
    case ftpvPort:
        return QStringLiteral("Port");
    }
    return QString();
}

QString MakeSettings(const QString &Server, const QString &User, const QString &Pass, const QString &Port)
{
    QString s = QStringLiteral("server:");
    appendEscaped(s, Server);
    s += QStringLiteral(";user:");
    appendEscaped(s, User);
    s += QStringLiteral(";Pass:");
    appendEscaped(s, Pass);
    s += QStringLiteral(";Port:");
    appendEscaped(s, Port);
    return s;
}

std::vector<std::pair<QString, QString>> SplitSettings(const QString &S)
{
    std::vector<std::pair<QString, QString>> items;
    for (const QString &item : splitUnescaped(S, QLatin1Char(';'), 0)) {
        const QStringList kv = splitUnescaped(item, QLatin1Char(':'), 2);
        // Items without a colon are skipped, such as the empty one after a closing semicolon.
        if (kv.size() < 2)
            continue;
        // Unescaping before the splits would turn data into separators. A password "a:b;c" is
        // stored as "Pass:a\:b\;c", stays one item with one key, and comes back whole here.
        items.emplace_back(unescape(kv.at(0)), unescape(kv.at(1)));
    }
    return items;
}

QString ExtractSetting(TFtpVars Id, const QString &S, const QString &Def)
{
    const QString key = FtpVarKey(Id);
    // The first matching key wins. A key present with an empty value answers that empty value; Def
    // is for an absent key.
    for (const auto &[k, v] : SplitSettings(S))
        if (k == key)
            return v;
    return Def;
}

QString _NormalizeLocal(const QString &Path)
{
    return normalize(Path, QLatin1Char('/'), QLatin1Char('\\'));
}

QString _NormalizeRemote(const QString &Path)
{
    return normalize(Path, QLatin1Char('/'), QLatin1Char('\\'));
}

QString _CheckPathEndLocal(const QString &Path)
{
    return checkEnd(Path, QLatin1Char('/'));
}

QString _CheckPathEndRemote(const QString &Path)
{
    return checkEnd(Path, QLatin1Char('/'));
}

QString TMyFileStorageManager::ExtractSetting(TFtpVars Id, const QString &S, const QString &Def)
{
    // The leading "::" picks the free function; without it this method would call itself without
    // end.
    return ::ExtractSetting(Id, S, Def);
}

QString TMyFileStorageManager::MakeSettings(const QString &Server, const QString &User, const QString &Pass,
                                            const QString &port)
{
    return ::MakeSettings(Server, User, Pass, port);
}

IStoragePtr TFileStorageManager::CreateStorage(int Index)
{
    // The first entry with this tag and a usable Create is taken; without one the answer is null.
    for (const TStorageClass &c : storageRegistry())
        if (c.ClassTag == Index && c.Create)
            return c.Create();
    return nullptr;
}

void TFileStorageManager::RegisterClass(const TStorageClass &AClass)
{
    // A repeated name is ignored and the first registration stays. Tags are not compared, so
    // keeping them distinct is up to the callers.
    for (const TStorageClass &c : storageRegistry())
        if (c.Name == AClass.Name)
            return;
    storageRegistry().push_back(AClass);
}

const std::vector<TStorageClass> &TFileStorageManager::Classes()
{
    // This is the live list, not a copy: a later RegisterClass may move its elements and
    // invalidate iterators into it.
    return storageRegistry();
}

std::function<IFileStorageManagerPtr()> FFileStorageManagerClass;

IFileStorageManagerPtr CreateStorageManager()
{
    return std::make_shared<TFileStorageManager>();
}

IStoragePtr CreateStorage(int Index)
{
    // The manager lasts only for this call; registrations outlive it because they sit in the
    // static list.
    IFileStorageManagerPtr m = CreateStorageManager();
    return m->CreateStorage(Index);
}
