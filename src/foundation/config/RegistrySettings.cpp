/*
 * Keeps program settings under registry-style key paths, but stores them in per-user INI files
 * through QSettings. SaveSetting and GetSetting build a path from application and section, open
 * that key and hand the value to the typed Write and Read methods, which TAbsRegistryReg bases on
 * writeRaw and rawValue. The open key (FOpen, FCurrent) is shared state: value operations need a
 * successful OpenKey first, and each OpenKey replaces the previous one. Integers are stored as
 * tagged text, floats and currency as eight raw bytes. The byte scrambler at the end works on
 * memory alone and uses none of this state.
 */
#include "foundation/config/RegistrySettings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSettings>
#include <QtEndian>
#include <cstring>

namespace {

constexpr quint32 FullAccess = 983103; // 0xF003F
// An INI line carries no registry type, so integers are marked by a prefix: 10 is stored as
// "dword:0000000a". Ordinary text goes in bare; the "sz:" prefix is added only where text could be
// mistaken for a tagged value.
const QLatin1String TextTag("sz:");
const QLatin1String DwordTag("dword:");

// Both slash kinds separate and empty parts vanish, so "\Software\\Org/App" gives "Software",
// "Org", "App".
QStringList pathParts(const QString &Key)
{
    QString k = Key;
    k.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return k.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// The type of a stored value and, for texts and integers, its payload.
TRegDataType typeOf(const QVariant &v, QString *text = nullptr, int *number = nullptr)
{
    // QSettings marks byte arrays in the INI file itself and returns them as such, so binary
    // values need no tag.
    if (v.typeId() == QMetaType::QByteArray)
        return rdBinary;
    // QSettings turns an INI line with unquoted commas, such as one typed by hand, into a list;
    // joining it makes one text again.
    QString s;
    if (v.typeId() == QMetaType::QStringList)
        s = v.toStringList().join(QLatin1Char(','));
    else
        s = v.toString();
    // "dword:ffffffff" is parsed as unsigned and becomes -1. A prefix without a valid 32-bit hex
    // number, as in "dword:xyz", falls through and counts as text.
    if (s.startsWith(DwordTag)) {
        bool ok = false;
        const quint32 n = s.mid(DwordTag.size()).toUInt(&ok, 16);
        if (ok) {
            if (number)
                *number = int(n);
            return rdInteger;
        }
    }
    // Takes off one tag only, so "sz:sz:a" reads as "sz:a", the text that WriteString was given.
    if (s.startsWith(TextTag))
        s.remove(0, TextTag.size());
    if (text)
        *text = s;
    return rdString;
}

// Stores the bit pattern in little-endian order whatever the machine's byte order; bytesDouble
// reverses it exactly, with no rounding through text.
QByteArray doubleBytes(double v)
{
    QByteArray b(8, '\0');
    quint64 bits = 0;
    std::memcpy(&bits, &v, 8);
    qToLittleEndian(bits, b.data());
    return b;
}

// Reads eight bytes without checking the length; ReadFloat ensures it by asking readBinary for
// exactly 8.
double bytesDouble(const QByteArray &b)
{
    const quint64 bits = qFromLittleEndian<quint64>(b.constData());
    double v = 0;
    std::memcpy(&v, &bits, 8);
    return v;
}

} // namespace

// ---------------------------------------------------------------- settings operations

QString TAbsoluteRegistry::GetKeyName(const QString &AppName, const QString &Section)
{
    // "Org\App" with section "Main" gives "Software\Org\App\Main". TAbsRegistryReg needs two parts
    // after "Software", so a one-part AppName with an empty section is refused when opened.
    QString k = QStringLiteral("Software\\") + AppName;
    if (!Section.isEmpty())
        k += QLatin1Char('\\') + Section;
    return k;
}

// Creates the key if needed and leaves it open for the Write call that follows; a path that cannot
// be opened throws, so no save is dropped silently.
void TAbsoluteRegistry::openForWrite(const QString &AppName, const QString &Section)
{
    if (!OpenKey(GetKeyName(AppName, Section), true))
        throw ERegistryException(
            QStringLiteral("Failed to create key %1").arg(GetKeyName(AppName, Section)).toStdString());
}

// Never creates the key. The value is looked up only after the open succeeded, and the key stays
// open for the caller's Read call even when the value is missing.
bool TAbsoluteRegistry::openForRead(const QString &AppName, const QString &Section, const QString &Key)
{
    return OpenKey(GetKeyName(AppName, Section), false) && ValueExists(Key);
}

// The SaveSetting overloads let the value's type pick the stored form. Each one closes whatever
// key the caller had open and leaves its own open; errors reach the caller as ERegistryException.
void TAbsoluteRegistry::SaveSetting(const QString &AppName, const QString &Section, const QString &Key, double Value)
{
    openForWrite(AppName, Section);
    WriteFloat(Key, Value);
}

void TAbsoluteRegistry::SaveSetting(const QString &AppName, const QString &Section, const QString &Key, bool Value)
{
    openForWrite(AppName, Section);
    WriteBool(Key, Value);
}

void TAbsoluteRegistry::SaveSetting(const QString &AppName, const QString &Section, const QString &Key, int Value)
{
    openForWrite(AppName, Section);
    WriteInteger(Key, Value);
}

void TAbsoluteRegistry::SaveSetting(const QString &AppName, const QString &Section, const QString &Key,
                                    const QString &Value)
{
    openForWrite(AppName, Section);
    WriteString(Key, Value);
}

// Without this overload a string literal would pick the bool version, because C++ prefers the
// built-in pointer-to-bool conversion to building a QString.
void TAbsoluteRegistry::SaveSetting(const QString &AppName, const QString &Section, const QString &Key,
                                    const char *Value)
{
    SaveSetting(AppName, Section, Key, QString::fromUtf8(Value));
}

// Saves at most the first MaxLen bytes: five bytes with MaxLen 3 store three. A negative MaxLen
// counts as 0 and stores an empty value.
void TAbsoluteRegistry::SaveSetting(const QString &AppName, const QString &Section, const QString &Key,
                                    const QByteArray &Value, int MaxLen)
{
    openForWrite(AppName, Section);
    // The bytes go in as one binary value.
    QByteArray cut = Value.left(qMax(MaxLen, 0));
    QBuffer dev(&cut);
    dev.open(QIODevice::ReadOnly);
    WriteStream(Key, &dev);
}

void TAbsoluteRegistry::SaveSetting(const QString &AppName, const QString &Section, const QString &Key, Money Value)
{
    openForWrite(AppName, Section);
    WriteCurrency(Key, Value);
}

// Keeps all 32 bits through the cast: 4294967295 is passed on as -1 and stored as
// "dword:ffffffff". The quint32 GetSetting casts back the same way.
void TAbsoluteRegistry::SaveSetting(const QString &AppName, const QString &Section, const QString &Key, quint32 Value)
{
    openForWrite(AppName, Section);
    WriteInteger(Key, int(Value));
}

// Def stands in for a missing key, a missing value and a value that is not text; a stored empty
// text is returned as empty, not as Def.
QString TAbsoluteRegistry::GetSetting(const QString &AppName, const QString &Section, const QString &Key,
                                      const QString &Def)
{
    if (!openForRead(AppName, Section, Key) || GetDataType(Key) != rdString)
        return Def;
    try {
        return ReadString(Key);
    } catch (const ERegistryException &) {
        return Def;
    }
}

QString TAbsoluteRegistry::GetSetting(const QString &AppName, const QString &Section, const QString &Key,
                                      const char *Def)
{
    return GetSetting(AppName, Section, Key, QString::fromUtf8(Def));
}

// Accepts binary values and also text, which comes back as UTF-8; an integer yields Def. The
// result, Def included, is cut to MaxLen bytes, which can split a multi-byte character.
QByteArray TAbsoluteRegistry::GetSetting(const QString &AppName, const QString &Section, const QString &Key,
                                         const QByteArray &Def, int MaxLen)
{
    if (!openForRead(AppName, Section, Key))
        return Def.left(qMax(MaxLen, 0));
    try {
        QByteArray v;
        const TRegDataType t = GetDataType(Key);
        if (t == rdBinary) {
            QBuffer sink;
            sink.open(QIODevice::WriteOnly);
            ReadStream(Key, &sink);
            v = sink.data();
        } else if (t == rdString) {
            v = ReadString(Key).toUtf8();
        } else {
            v = Def;
        }
        return v.left(qMax(MaxLen, 0));
    } catch (const ERegistryException &) {
        return Def.left(qMax(MaxLen, 0));
    }
}

quint32 TAbsoluteRegistry::GetSetting(const QString &AppName, const QString &Section, const QString &Key, quint32 Def)
{
    return quint32(GetSetting(AppName, Section, Key, int(Def)));
}

int TAbsoluteRegistry::GetSetting(const QString &AppName, const QString &Section, const QString &Key, int Def)
{
    if (!openForRead(AppName, Section, Key))
        return Def;
    // ReadInteger throws for a value of another type, so such a value counts as missing.
    try {
        return ReadInteger(Key);
    } catch (const ERegistryException &) {
        return Def;
    }
}

double TAbsoluteRegistry::GetSetting(const QString &AppName, const QString &Section, const QString &Key, double Def)
{
    // Only an eight-byte binary value reads as a float; a setting saved through the int overload
    // gives Def here.
    if (!openForRead(AppName, Section, Key))
        return Def;
    try {
        return ReadFloat(Key);
    } catch (const ERegistryException &) {
        return Def;
    }
}

bool TAbsoluteRegistry::GetSetting(const QString &AppName, const QString &Section, const QString &Key, bool Def)
{
    if (!openForRead(AppName, Section, Key))
        return Def;
    try {
        return ReadBool(Key);
    } catch (const ERegistryException &) {
        return Def;
    }
}

bool TAbsoluteRegistry::DeleteSetting(const QString &AppName, const QString &Section, const QString &Key)
{
    // Opens without creating, so deleting from a missing key returns false and leaves no new key
    // behind.
    if (!OpenKey(GetKeyName(AppName, Section), false))
        return false;
    return DeleteValue(Key);
}

// ---------------------------------------------------------------- the INI store

TAbsRegistryReg::TAbsRegistryReg(const QString &Params)
{
    // The parameter is an access mask in decimal digits; empty or non-decimal text selects
    // FullAccess.
    bool ok = false;
    const quint32 mask = Params.trimmed().toUInt(&ok, 10);
    FAccess = ok ? mask : FullAccess;
}

TAbsRegistryReg::~TAbsRegistryReg() = default;

// "Software\Org\App\Forms\Main" becomes org "Org", app "App" and group "Forms/Main"; org and app
// choose the INI file. The leading "Software" is optional in either case, and the group may be
// empty, meaning the file's top level. On failure Loc is untouched.
bool TAbsRegistryReg::parsePath(const QString &Key, Location &Loc)
{
    QStringList parts = pathParts(Key);
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    if (parts.size() < 2)
        return false;
    Loc.org = parts.takeFirst();
    Loc.app = parts.takeFirst();
    Loc.group = parts.join(QLatin1Char('/'));
    return true;
}

std::unique_ptr<QSettings> TAbsRegistryReg::settingsOf(const Location &Loc) const
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, Loc.org, Loc.app);
}

// Gives key paths the registry's indifference to case, which INI groups lack. With "Forms/Main"
// stored, "forms/MAIN/x" resolves to "Forms/Main/x". S must be outside any group on entry, since
// beginGroup nests, and is so again on return.
QString TAbsRegistryReg::resolveGroup(QSettings &S, const QString &Group) const
{
    // Walks down from the top, taking each stored spelling that matches.
    QString resolved;
    const QStringList parts = Group.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        S.beginGroup(resolved);
        const QStringList children = S.childGroups();
        S.endGroup();
        // A part with no match keeps the caller's spelling, so a new group is written as it was
        // asked for.
        QString found = p;
        for (const QString &c : children)
            if (c.compare(p, Qt::CaseInsensitive) == 0) {
                found = c;
                break;
            }
        resolved = resolved.isEmpty() ? found : resolved + QLatin1Char('/') + found;
    }
    return resolved;
}

// Looks only in the group S is currently in, so the caller enters the resolved group first. An
// unknown name comes back unchanged; callers that need an existing value test contains afterwards.
QString TAbsRegistryReg::resolveValue(QSettings &S, const QString &Name) const
{
    for (const QString &k : S.childKeys())
        if (k.compare(Name, Qt::CaseInsensitive) == 0)
            return k;
    return Name;
}

bool TAbsRegistryReg::keyHasContent(const Location &Loc) const
{
    auto s = settingsOf(Loc);
    const QString g = resolveGroup(*s, Loc.group);
    if (g.isEmpty())
        return !s->childKeys().isEmpty() || !s->childGroups().isEmpty();
    // The group exists when its parent lists it.
    const int cut = g.lastIndexOf(QLatin1Char('/'));
    // For "Forms/Main" the cut is 5: parent "Forms" is searched for "Main". For "Forms" alone it
    // is -1, and the top level is searched.
    s->beginGroup(cut < 0 ? QString() : g.left(cut));
    const bool listed = s->childGroups().contains(cut < 0 ? g : g.mid(cut + 1));
    s->endGroup();
    return listed;
}

bool TAbsRegistryReg::KeyExists(const QString &Key)
{
    Location loc;
    if (!parsePath(Key, loc))
        return false;
    // An INI file cannot hold an empty group, so keys created without values are remembered in
    // FCreatedKeys, in lower case as "org/app/group". They last only as long as this object.
    const QString lower = (loc.org + QLatin1Char('/') + loc.app + QLatin1Char('/') + loc.group).toLower();
    return FCreatedKeys.contains(lower) || keyHasContent(loc);
}

bool TAbsRegistryReg::OpenKey(const QString &Key, bool CanCreate)
{
    // Closes first, so after a failed open no key is open and later writes throw instead of
    // landing in the previous key.
    CloseKey();
    Location loc;
    if (!parsePath(Key, loc))
        return false;
    if (!KeyExists(Key)) {
        if (!CanCreate)
            return false;
        // Creating writes nothing to disk; the group appears in the file with its first value.
        FCreatedKeys.insert((loc.org + QLatin1Char('/') + loc.app + QLatin1Char('/') + loc.group).toLower());
    }
    FCurrent = loc;
    FCurrentPath = Key;
    FOpen = true;
    return true;
}

void TAbsRegistryReg::CloseKey()
{
    FOpen = false;
    FCurrentPath.clear();
    FCurrent = Location();
}

// Succeeds for an existing key too, and neither opens the key nor changes which one is open.
bool TAbsRegistryReg::CreateKey(const QString &Key)
{
    Location loc;
    if (!parsePath(Key, loc))
        return false;
    if (!KeyExists(Key))
        FCreatedKeys.insert((loc.org + QLatin1Char('/') + loc.app + QLatin1Char('/') + loc.group).toLower());
    return true;
}

bool TAbsRegistryReg::DeleteKey(const QString &Key)
{
    Location loc;
    if (!parsePath(Key, loc) || !KeyExists(Key))
        return false;
    const QString lower = (loc.org + QLatin1Char('/') + loc.app + QLatin1Char('/') + loc.group).toLower();
    // Forgetting "org/app/forms" also forgets "org/app/forms/main", while the added slash spares
    // "org/app/forms2".
    for (auto it = FCreatedKeys.begin(); it != FCreatedKeys.end();)
        it = (*it == lower || it->startsWith(lower + QLatin1Char('/'))) ? FCreatedKeys.erase(it) : std::next(it);
    auto s = settingsOf(loc);
    const QString g = resolveGroup(*s, loc.group);
    // An empty group means the key is the application itself, so all its settings are cleared.
    if (g.isEmpty())
        s->clear();
    else
        s->remove(g);
    // Forces the change to disk now, so that the status tells whether the deletion was written.
    s->sync();
    return s->status() == QSettings::NoError;
}

void TAbsRegistryReg::requireOpen() const
{
    if (!FOpen)
        throw ERegistryException("No registry key is open");
}

// Never throws: a closed key or missing value just leaves Found false. Found is what tells a
// missing value from one stored empty.
QVariant TAbsRegistryReg::rawValue(const QString &Name, bool &Found) const
{
    Found = false;
    if (!FOpen)
        return {};
    auto s = settingsOf(FCurrent);
    s->beginGroup(resolveGroup(*s, FCurrent.group));
    const QString key = resolveValue(*s, Name);
    if (!s->contains(key))
        return {};
    Found = true;
    return s->value(key);
}

namespace {
// The store holds the workstation's database account and password (scrambled with a key
// anyone on the machine can work out): it is made readable by its owner only before the
// first value goes in, and kept so.
void ownerOnly(const QString &File)
{
    if (File.isEmpty())
        return;
    // A missing file is made empty and narrowed to its owner before QSettings puts a value in. The
    // folder comes first because opening a file does not create it.
    if (!QFileInfo::exists(File)) {
        QDir().mkpath(QFileInfo(File).absolutePath());
        QFile f(File);
        // NewOnly fails if the file has appeared since the check, leaving that file alone here;
        // writeRaw calls this function again after its sync.
        if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly))
            return;
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return;
    }
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Touches the file only when group or others have some access: rw-r--r-- becomes rw-------.
    if (QFile::permissions(File) & others)
        QFile::setPermissions(File, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
} // namespace

// Every Write method ends here. Permissions are set before the value goes in and again after the
// sync, which may have rewritten the file. The sync must come before the status check, or a failed
// write would go unnoticed.
void TAbsRegistryReg::writeRaw(const QString &Name, const QVariant &Value)
{
    requireOpen();
    auto s = settingsOf(FCurrent);
    ownerOnly(s->fileName());
    s->beginGroup(resolveGroup(*s, FCurrent.group));
    // Writing under the stored spelling makes "port" replace an existing "Port" instead of adding
    // a second line.
    s->setValue(resolveValue(*s, Name), Value);
    s->endGroup();
    s->sync();
    ownerOnly(s->fileName());
    if (s->status() != QSettings::NoError)
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(Name).toStdString());
    // The key now exists through its value in the file, so it need not be remembered as created;
    // after a failed write it still is.
    FCreatedKeys.remove((FCurrent.org + QLatin1Char('/') + FCurrent.app + QLatin1Char('/') + FCurrent.group).toLower());
}

// False when no key is open or the value is missing. Deleting a group's last value removes the
// group from the file as well, so a key not held in FCreatedKeys then stops existing.
bool TAbsRegistryReg::DeleteValue(const QString &Name)
{
    if (!FOpen)
        return false;
    auto s = settingsOf(FCurrent);
    s->beginGroup(resolveGroup(*s, FCurrent.group));
    const QString key = resolveValue(*s, Name);
    if (!s->contains(key))
        return false;
    s->remove(key);
    s->endGroup();
    s->sync();
    return s->status() == QSettings::NoError;
}

bool TAbsRegistryReg::HasSubKeys()
{
    QStringList names;
    GetKeyNames(names);
    return !names.isEmpty();
}

bool TAbsRegistryReg::ValueExists(const QString &Name)
{
    bool found = false;
    rawValue(Name, found);
    return found;
}

// Lists only groups directly below the open key that are in the file; keys created but still
// without values do not appear, and HasSubKeys does not count them either.
void TAbsRegistryReg::GetKeyNames(QStringList &Strings)
{
    Strings.clear();
    if (!FOpen)
        return;
    auto s = settingsOf(FCurrent);
    s->beginGroup(resolveGroup(*s, FCurrent.group));
    Strings = s->childGroups();
}

void TAbsRegistryReg::GetValueNames(QStringList &Strings)
{
    Strings.clear();
    if (!FOpen)
        return;
    auto s = settingsOf(FCurrent);
    s->beginGroup(resolveGroup(*s, FCurrent.group));
    Strings = s->childKeys();
}

// A missing value and a closed key both give rdUnknown.
TRegDataType TAbsRegistryReg::GetDataType(const QString &ValueName)
{
    bool found = false;
    const QVariant v = rawValue(ValueName, found);
    return found ? typeOf(v) : rdUnknown;
}

// A negative ExpectedSize accepts any length. A missing value, another type or a wrong length all
// throw, which protects the fixed eight-byte reads of ReadFloat and ReadCurrency.
QByteArray TAbsRegistryReg::readBinary(const QString &Name, int ExpectedSize)
{
    bool found = false;
    const QVariant v = rawValue(Name, found);
    if (!found || typeOf(v) != rdBinary)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(Name).toStdString());
    const QByteArray b = v.toByteArray();
    if (ExpectedSize >= 0 && b.size() != ExpectedSize)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(Name).toStdString());
    return b;
}

void TAbsRegistryReg::writeBinary(const QString &Name, const QByteArray &Data) { writeRaw(Name, QVariant(Data)); }

// Writes at the stream's current position and returns the byte count; with a null stream it only
// reports the size.
int TAbsRegistryReg::ReadStream(const QString &Name, QIODevice *Stream)
{
    const QByteArray b = readBinary(Name, -1);
    if (Stream != nullptr && Stream->write(b) != b.size())
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(Name).toStdString());
    return int(b.size());
}

// Booleans are stored as the integers 1 and 0, but any non-zero integer reads as true.
bool TAbsRegistryReg::ReadBool(const QString &Name) { return ReadInteger(Name) != 0; }

double TAbsRegistryReg::ReadDate(const QString &Name) { return ReadFloat(Name); }

double TAbsRegistryReg::ReadDateTime(const QString &Name) { return ReadFloat(Name); }

double TAbsRegistryReg::ReadFloat(const QString &Name) { return bytesDouble(readBinary(Name, 8)); }

double TAbsRegistryReg::ReadTime(const QString &Name) { return ReadFloat(Name); }

// Throws for a missing value as well as for a wrong type, unlike ReadString, which returns an
// empty text when the value is missing.
int TAbsRegistryReg::ReadInteger(const QString &Name)
{
    bool found = false;
    const QVariant v = rawValue(Name, found);
    int n = 0;
    if (!found || typeOf(v, nullptr, &n) != rdInteger)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(Name).toStdString());
    return n;
}

QString TAbsRegistryReg::ReadString(const QString &Name)
{
    bool found = false;
    const QVariant v = rawValue(Name, found);
    if (!found)
        return {};
    QString text;
    if (typeOf(v, &text) != rdString)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(Name).toStdString());
    return text;
}

// Currency travels as its raw 64-bit integer, so no rounding occurs. It has the same eight-byte
// binary form as a float and nothing stored tells them apart: a value must be read with the method
// that matches its writer.
Money TAbsRegistryReg::ReadCurrency(const QString &Name)
{
    const QByteArray b = readBinary(Name, 8);
    return Money::fromRaw(qFromLittleEndian<qint64>(b.constData()));
}

void TAbsRegistryReg::WriteCurrency(const QString &Name, Money Value)
{
    QByteArray b(8, '\0');
    qToLittleEndian(Value.raw(), b.data());
    writeBinary(Name, b);
}

void TAbsRegistryReg::WriteStream(const QString &Name, QIODevice *Stream)
{
    QByteArray data;
    if (Stream != nullptr) {
        // A seekable device is rewound so its whole content is stored; a sequential one gives what
        // is left to read. A null stream stores an empty value.
        if (!Stream->isSequential())
            Stream->seek(0);
        data = Stream->readAll();
    }
    writeBinary(Name, data);
}

void TAbsRegistryReg::WriteBool(const QString &Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

void TAbsRegistryReg::WriteDate(const QString &Name, double Value) { WriteFloat(Name, Value); }

void TAbsRegistryReg::WriteDateTime(const QString &Name, double Value) { WriteFloat(Name, Value); }

void TAbsRegistryReg::WriteFloat(const QString &Name, double Value) { writeBinary(Name, doubleBytes(Value)); }

void TAbsRegistryReg::WriteTime(const QString &Name, double Value) { WriteFloat(Name, Value); }

void TAbsRegistryReg::WriteInteger(const QString &Name, int Value)
{
    // The unsigned cast writes -1 as "ffffffff"; a minus sign would not parse in typeOf, and the
    // value would come back as text.
    writeRaw(Name, QString(DwordTag) + QStringLiteral("%1").arg(quint32(Value), 8, 16, QLatin1Char('0')));
}

void TAbsRegistryReg::WriteString(const QString &Name, const QString &Value)
{
    // A text that looks like a tagged value keeps its own tag, so it reads back as text.
    const bool tagged = Value.startsWith(TextTag) || Value.startsWith(DwordTag);
    // The text "dword:5" is stored as "sz:dword:5"; bare, it would read back as the integer 5.
    writeRaw(Name, tagged ? QString(TextTag) + Value : Value);
}

// ---------------------------------------------------------------- keyed scrambler

namespace {

// XORs each byte with the high byte of a 16-bit state, then derives the next state from the plain
// byte and the state's low byte. With Initial 0x1234, Multiplier 3 and Increment 5, 0x41 becomes
// 0x41 ^ 0x12 = 0x53, and the state (0x41 + 0x34) * 3 + 5 = 0x0164. Unequal or negative sizes
// return false with Target untouched.
bool crypt(const void *Src, int SrcSize, void *Target, int TargetSize, const TCryptKey &Key, bool Encrypt)
{
    if (SrcSize != TargetSize || SrcSize < 0)
        return false;
    const auto *in = static_cast<const quint8 *>(Src);
    auto *out = static_cast<quint8 *>(Target);
    quint16 state = Key.Initial;
    for (int i = 0; i < SrcSize; ++i) {
        // The input byte is read before the output is written, so Src and Target may be the same
        // buffer.
        const quint8 b = in[i];
        const quint8 o = quint8(b ^ (state >> 8));
        out[i] = o;
        // Both directions must feed the plain byte into the state, or decryption would drift from
        // encryption after the first byte. The chain also means decrypting has to start at the
        // first byte.
        const quint8 plain = Encrypt ? b : o;
        state = quint16((quint32((plain + (state & 0xFF)) & 0xFF) * Key.Multiplier + Key.Increment) & 0xFFFF);
    }
    return true;
}

} // namespace

bool MemoryEncrypt(const void *Src, int SrcSize, void *Target, int TargetSize, const TCryptKey &Key)
{
    return crypt(Src, SrcSize, Target, TargetSize, Key, true);
}

bool MemoryDecrypt(const void *Src, int SrcSize, void *Target, int TargetSize, const TCryptKey &Key)
{
    return crypt(Src, SrcSize, Target, TargetSize, Key, false);
}

// The result has the input's length and can contain zero bytes, so it must be handled as bytes
// with a size, not as a C string.
QByteArray TextCrypt(const QByteArray &S, const TCryptKey &Key, bool Encrypt)
{
    QByteArray out(S.size(), '\0');
    if (!crypt(S.constData(), int(S.size()), out.data(), int(out.size()), Key, Encrypt))
        return {};
    return out;
}

QByteArray TextEncrypt(const QByteArray &S, const TCryptKey &Key) { return TextCrypt(S, Key, true); }

QByteArray TextDecrypt(const QByteArray &S, const TCryptKey &Key) { return TextCrypt(S, Key, false); }

// Scrambles the UTF-8 form, so decrypting gives back UTF-8 bytes and the length follows the bytes,
// not the characters.
QByteArray TextEncrypt(const QString &S, const TCryptKey &Key) { return TextCrypt(S.toUtf8(), Key, true); }
