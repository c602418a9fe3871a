/*
 * Keeps the program's local settings as named text lines and holds the connection profiles among
 * them as JSON, one per "ConnN" line. Loading a file fills the lines first, then builds the
 * profile list from them, then copies the active profile's values over the general connection
 * settings. In the other direction, a change to a profile or to the list calls back into the
 * configuration, which rewrites the matching lines; this callback is switched off while the list
 * is being built from those lines. An editor's variant separates the known settings from free
 * ones, using the registry of work modes at the end, so modes must be registered before an editor
 * is created.
 */
#include "foundation/config/LocalConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/buffers/MyBuffer.h"
#include "foundation/files/FileUtils.h"

TLocalConfig *AppLocalConfig = nullptr;

// The pointer is nulled after the delete, so a second call does nothing.
void FreeAppLocalConfig()
{
    delete AppLocalConfig;
    AppLocalConfig = nullptr;
}

namespace {

const QLatin1String ScrambledExt(".qdat");

// Surrounding blanks are ignored. Empty text, text such as "12a" and numbers too large for an int
// all give def.
int toIntDef(const QString &s, int def)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : def;
}

// Line numbers start at 1 while list indexes start at 0, so callers working from an index add 1:
// index 0 is stored under "Conn1".
QString connKey(int n) { return QStringLiteral("Conn%1").arg(n); }

// A profile is one flat object; deeper nesting is refused before parsing, as the parser
// would recurse once per level.
constexpr int MaxProfileJsonDepth = 8;

// Counts open brackets in one pass without recursion. Brackets inside strings do not count:
// {"a":"[["} has depth 1, {"a":[1]} has depth 2. Whether opening and closing brackets match is not
// checked here; that is left to the parser.
bool jsonDepthWithin(const std::string &text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and make the text behind it count as structure.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth)
                return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// The scrambled form of a configuration text: its UTF-8 bytes scrambled, then Base64.
QByteArray scramble(const QString &text)
{
    auto b = Buffer();
    return b->From(text).Encode(SimpleCipherTransform).AsBase64().toLatin1();
}

// Undoes scramble in reverse order: Base64 first, then the same transform again, which is its own
// inverse. Blanks and line ends around the text are cut off before decoding, and an empty file
// gives an empty text.
QString unscramble(const QByteArray &fileBytes)
{
    const QString encoded = QString::fromLatin1(fileBytes).trimmed();
    if (encoded.isEmpty())
        return {};
    auto b = Buffer();
    return b->FromBase64(encoded).Encode(SimpleCipherTransform).AsString();
}

// QSaveFile collects the data in a temporary file and puts it in place of the target only at
// commit. Each early return leaves the commit out, so an existing file keeps its old content when
// opening, setting permissions or writing fails.
bool writeFile(const QString &fileName, const QByteArray &data)
{
    // The file holds the database password: readable and writable by its owner only, set
    // before anything is written.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || f.write(data) != data.size())
        return false;
    return f.commit();
}

// Only the last suffix is replaced: "/data/app.v2.txt" with ".qdat" becomes "/data/app.v2.qdat".
QString withExtension(const QString &fileName, const QString &ext)
{
    const QFileInfo fi(fileName);
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + ext;
}

} // namespace

// ---------------------------------------------------------------- profiles

int TConnParams::DbPort() const { return toIntDef(GetValue(QStringLiteral("Port")), 3306); }

// The value is stored before the parent is told, because the parent answers by writing the whole
// profile out again. A profile without a parent just changes itself.
void TConnParams::setKey(const QString &Key, const QString &Value)
{
    SetValue(Key, Value);
    if (FParent)
        FParent->ItemChanged(this);
}

void TConnParams::SetName(const QString &Value) { setKey(QStringLiteral("name"), Value); }
void TConnParams::SetDbServer(const QString &Value) { setKey(QStringLiteral("SERVER"), Value.trimmed()); }
void TConnParams::SetDbUser(const QString &Value) { setKey(QStringLiteral("DbUser"), Value.trimmed()); }
void TConnParams::SetDbPass(const QString &Value) { setKey(QStringLiteral("DbPass"), Value.trimmed()); }
void TConnParams::SetDbPort(int Value) { setKey(QStringLiteral("Port"), QString::number(Value)); }
void TConnParams::SetDbId(const QString &Value) { setKey(QStringLiteral("DbId"), Value.trimmed()); }

// Each setter notifies the parent separately, so a profile in a list has its line rewritten four
// times here. Password and database id are left as they are.
void TConnParams::UseDefault()
{
    SetName(QStringLiteral("New Connection"));
    SetDbServer(QStringLiteral("localhost"));
    SetDbUser(QStringLiteral("root"));
    SetDbPort(3306);
}

// Only these six keys are stored, all as JSON strings, the port included. A new profile field has
// to be added here to survive being written.
QString TConnParams::GetAsJson() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const char *key : {"name", "SERVER", "Port", "DbUser", "DbPass", "DbId"})
        j[key] = GetValue(QString::fromLatin1(key)).toStdString();
    return QString::fromStdString(j.dump());
}

// The profile is cleared first, so a false result leaves it empty. Values go in through SetValue
// rather than the named setters, so reading a profile does not notify the parent.
bool TConnParams::SetAsJson(const QString &Value)
{
    Clear();
    const std::string text = Value.toStdString();
    if (!jsonDepthWithin(text, MaxProfileJsonDepth))
        return false;
    // The last argument turns parser exceptions off; malformed text comes back as a discarded
    // value, tested below.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return false;
    // Every value becomes text: true gives "1", null gives an empty text, the number 3307 gives
    // "3307", and a nested object or array is kept as its JSON text.
    for (const auto &[key, v] : j.items()) {
        QString text;
        if (v.is_string())
            text = QString::fromStdString(v.get<std::string>());
        else if (v.is_boolean())
            text = v.get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
        else if (!v.is_null())
            text = QString::fromStdString(v.dump());
        SetValue(QString::fromStdString(key), text);
    }
    return true;
}

// The list keeps ownership. The pointer stays valid while other items are added, since each item
// is allocated on its own, but not after the item is deleted or the list cleared.
TConnParams *TConnParamList::GetItems(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

// The new item's index is the count before it is added. The owner is told while the profile is
// still empty, so its line exists at once and later setters rewrite it.
TConnParams *TConnParamList::AddItem()
{
    FItems.push_back(std::make_unique<TConnParams>(this, Count()));
    TConnParams *p = FItems.back().get();
    if (!FDontNotifyOwner && FOwner)
        FOwner->AddCon(p);
    return p;
}

void TConnParamList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // Erasing and renumbering come before the notification, because RemoveCon reads the new count
    // and the shifted items.
    FItems.erase(FItems.begin() + Index);
    for (int i = 0; i < Count(); ++i)
        FItems[size_t(i)]->FIndex = i;
    if (!FDontNotifyOwner && FOwner)
        FOwner->RemoveCon();
}

void TConnParamList::Clear()
{
    FItems.clear();
    if (!FDontNotifyOwner && FOwner)
        FOwner->ClearCon();
}

void TConnParamList::ItemChanged(TConnParams *Item)
{
    if (!FDontNotifyOwner && FOwner)
        FOwner->WriteConData(Item);
}

// ---------------------------------------------------------------- configuration

TLocalConfig::TLocalConfig() : FConnParamList(std::make_unique<TConnParamList>(this)) {}

TLocalConfig::~TLocalConfig() = default;

QString TLocalConfig::GetValue(const QString &Name) const { return Values(Name).trimmed(); }

int TLocalConfig::DbPort() const { return toIntDef(GetValue(QStringLiteral("Port")), 3306); }

int TLocalConfig::ActiveConn() const { return toIntDef(GetValue(QStringLiteral("Conn-Active")), 0); }

int TLocalConfig::GetConCount() const { return toIntDef(GetValue(QStringLiteral("Conn-Count")), 0); }

// An empty setting is returned as it is, since joining it to the folder would yield the folder
// itself. A relative name is taken from the program data folder; QDir leaves an absolute path
// unchanged.
QString TLocalConfig::BackgroundImg() const
{
    const QString v = GetValue(QStringLiteral("BackgroundImg"));
    return v.isEmpty() ? v : QDir(ProgramDataDir()).filePath(v);
}

QString TLocalConfig::ScreenFont() const
{
    const QString v = GetValue(QStringLiteral("ScreenFont"));
    return v.isEmpty() ? QStringLiteral("Tahoma") : v;
}

int TLocalConfig::ScreenFontSize() const { return toIntDef(GetValue(QStringLiteral("ScreenFontSize")), 8); }

// Bold is the default when the setting is missing or blank; otherwise only "1" means bold, so
// "true" does not.
bool TLocalConfig::ScreenFontBold() const
{
    const QString v = GetValue(QStringLiteral("ScreenFontBold"));
    return v.isEmpty() || v == QLatin1String("1");
}

bool TLocalConfig::LoadDefaultFile()
{
    const QString base = ProgramDataDir() + QLatin1Char('/') + ProgramBaseName();
    // The first file found decides, and the others are not tried even if it fails to load. A plain
    // ".txt" therefore takes precedence over a ".qdat" beside it.
    for (const char *ext : {".txt", ".qdat", ".qcfg"}) {
        const QString file = base + QLatin1String(ext);
        if (QFileInfo(file).isFile())
            return LoadFromFile(file);
    }
    Clear();
    FLoadProblems.clear();
    // With notifications on, clearing the list would call ClearCon, which writes a "Conn-Count"
    // into the configuration just emptied.
    FConnParamList->SetDontNotifyOwner(true);
    FConnParamList->Clear();
    FConnParamList->SetDontNotifyOwner(false);
    return false;
}

bool TLocalConfig::LoadFromFile(const QString &AFileName)
{
    Clear();
    FWorkFile = AFileName;
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly)) {
        LoadConnections();
        return false;
    }
    QByteArray bytes = f.readAll();
    f.close();
    // A UTF-8 byte order mark is removed before the two formats part, as its bytes are not part of
    // the Base64 alphabet of a scrambled file.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    // The comparison is case-sensitive and has to stay the same as the one in Save, or a file
    // would be read in another form than it was written.
    if (QFileInfo(AFileName).suffix() == QLatin1String("qdat")) {
        SetText(unscramble(bytes));
    } else {
        SetText(QString::fromUtf8(bytes));
        if (GetValue(QStringLiteral("UseNewConfig")) == QLatin1String("1")) {
            TSimpleStringList rest;
            rest.SetText(Text());
            // The name is searched again after each deletion, so repeated "UseNewConfig" lines all
            // go. They are removed from the copy to be written, not from the settings in memory.
            for (int i = rest.IndexOfName(QStringLiteral("UseNewConfig")); i >= 0;
                 i = rest.IndexOfName(QStringLiteral("UseNewConfig")))
                rest.Delete(i);
            const QString target = withExtension(AFileName, ScrambledExt);
            // The plain file goes only once its scrambled copy is safely written.
            if (writeFile(target, scramble(rest.Text()))) {
                FWorkFile = target;
                QFile::remove(AFileName);
            }
        }
    }
    LoadConnections();
    AfterLoad();
    return true;
}

void TLocalConfig::ReLoad()
{
    if (!FWorkFile.isEmpty())
        LoadFromFile(FWorkFile);
}

bool TLocalConfig::Save() { return Save(FWorkFile); }

bool TLocalConfig::Save(const QString &FileName)
{
    if (FileName.trimmed().isEmpty())
        return false;
    // Sorting is done on a copy, so the lines in memory keep their order.
    TSimpleStringList sorted;
    sorted.SetText(Text());
    sorted.Sort();
    const QString text = sorted.Text();
    // Only a ".qdat" file is read back unscrambled, so only it is written scrambled. A plain
    // file keeps its "UseNewConfig=1" line and is converted when it is next loaded.
    const bool scrambled = QFileInfo(FileName).suffix() == QLatin1String("qdat");
    const QByteArray data = scrambled ? scramble(text) : text.toUtf8();
    if (!writeFile(FileName, data) || !QFileInfo::exists(FileName))
        return false;
    AfterLoad();
    return true;
}

void TLocalConfig::LoadConnections()
{
    TConnParamList &list = *FConnParamList;
    // The list is rebuilt from the "ConnN" lines, so it must not write back meanwhile: with
    // notifications on, the Clear below would blank the very lines about to be read.
    list.SetDontNotifyOwner(true);
    list.Clear();
    FLoadProblems.clear();
    const int n = GetConCount();
    // Only the profile lines present are visited, so a huge count costs nothing.
    const std::vector<int> numbers = ConnLineNumbers(n);
    int present = 0;
    for (const int k : numbers) {
        const QString json = GetValue(connKey(k));
        if (json.isEmpty())
            continue;
        // Damaged lines count as present too, so one bad profile is reported once and does not
        // also cause the count message below.
        ++present;
        TConnParams *p = list.AddItem();
        if (!p->SetAsJson(json)) {
            list.Delete(p->Index()); // a line that is no profile is skipped like an empty one
            FLoadProblems << QStringLiteral("Connection profile \"%1\" of the local configuration is damaged and was "
                                            "left out")
                                 .arg(connKey(k));
        }
    }
    if (n < 0 || n > present)
        FLoadProblems << QStringLiteral("The local configuration's \"Conn-Count\" is %1, but it holds %2 connection "
                                        "profiles")
                             .arg(GetValue(QStringLiteral("Conn-Count")), QString::number(present));
    if (n > 0) {
        int a = ActiveConn();
        // An active number beyond the profiles read falls back to the first profile.
        if (a <= 0 || a > n || a > list.Count())
            a = 1;
        // If no profile could be read, the number is 1 but the list is empty, and the range check
        // in UseConnection makes this call do nothing.
        UseConnection(a);
    }
    list.SetDontNotifyOwner(false);
}

// Takes a number starting at 1. One outside the list, or above 255, changes neither the settings
// nor the active number.
void TLocalConfig::UseConnection(int i)
{
    if (i < 1 || i > FConnParamList->Count() || i > 255)
        return;
    UseConnection(FConnParamList->GetItems(i - 1));
    SetActiveConn(i);
}

void TLocalConfig::UseConnection(const TConnParams *P)
{
    if (P == nullptr)
        return;
    for (int i = 0; i < P->Count(); ++i)
        SetValue(P->Names(i), P->ValueFromIndex(i));
    // These keys are written even when the profile has no such lines, so values of the previous
    // connection do not stay behind. The port passes through DbPort, which turns an unreadable one
    // into 3306.
    SetValue(QStringLiteral("SERVER"), P->DbServer());
    SetValue(QStringLiteral("DbUser"), P->DbUser());
    SetValue(QStringLiteral("DbPass"), P->DbPass());
    SetValue(QStringLiteral("Port"), QString::number(P->DbPort()));
    SetValue(QStringLiteral("DbId"), P->DbId());
    SetValue(QStringLiteral("LastDb"), P->LastDb());
}

void TLocalConfig::AddCon(TConnParams *P)
{
    SetConCount(FConnParamList->Count());
    WriteConData(P);
}

void TLocalConfig::WriteConData(TConnParams *P)
{
    if (P == nullptr)
        return;
    SetValue(connKey(P->Index() + 1), P->GetAsJson());
    SetConCount(FConnParamList->Count());
}

// Runs after the item has left the list, so the last used line is count + 1. Deleting the first of
// three profiles gives count 2: "Conn3" is blanked, and "Conn1" and "Conn2" are rewritten from the
// items that moved down.
void TLocalConfig::RemoveCon()
{
    const int count = FConnParamList->Count();
    SetConCount(count);
    SetValue(connKey(count + 1), QString());
    for (int i = 0; i < count; ++i)
        SetValue(connKey(i + 1), FConnParamList->GetItems(i)->GetAsJson());
}

void TLocalConfig::ClearCon()
{
    // The list is already empty when this is called, so the lines to blank are found from the
    // stored count, which must therefore be reset last. The numbers are gathered before the first
    // line is changed.
    for (const int k : ConnLineNumbers(GetConCount()))
        SetValue(connKey(k), QString());
    SetConCount(0);
}

// Returns the profile numbers from 1 to Limit that have a line, ascending. With Limit 10, the
// names "Conn2", "conn2", "Conn02", "Conn12" and "Conn-Count" give just 2. A Limit of zero or less
// gives none.
std::vector<int> TLocalConfig::ConnLineNumbers(int Limit) const
{
    std::vector<int> numbers;
    for (int i = 0; i < Count(); ++i) {
        const QString name = Names(i).trimmed();
        if (name.size() < 5 || !name.startsWith(QLatin1String("Conn"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int k = name.mid(4).toInt(&ok);
        // Only the canonical spelling (no sign, no leading zeros) is a profile line.
        if (ok && k >= 1 && k <= Limit && name.mid(4) == QString::number(k))
            numbers.push_back(k);
    }
    // Sorting makes equal numbers neighbours, which std::unique needs; without this step a
    // repeated line would load its profile twice.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// ---------------------------------------------------------------- editor's copy

TLocalConfigEdit::TLocalConfigEdit()
{
    FMyList = {QStringLiteral("SERVER"),        QStringLiteral("DbUser"),          QStringLiteral("DbPass"),
               QStringLiteral("Port"),          QStringLiteral("DbId"),            QStringLiteral("BackgroundImg"),
               QStringLiteral("NoBackImg"),     QStringLiteral("NoExport"),        QStringLiteral("NoExport-CSV"),
               QStringLiteral("NoExport-JPG"),  QStringLiteral("NoExport-PDF"),    QStringLiteral("NoExport-XLS"),
               QStringLiteral("NoServerTime"),  QStringLiteral("UseCC"),           QStringLiteral("UseProjects"),
               QStringLiteral("UseLogFile"),    QStringLiteral("UseToolbar"),      QStringLiteral("DoUpgrades"),
               QStringLiteral("ScreenFont"),    QStringLiteral("ScreenFontSize"),  QStringLiteral("ScreenFontBold"),
               QStringLiteral("Conn-Count"),    QStringLiteral("Conn-Active"),     QStringLiteral("Conn-AutoUpdate")};
    const TProgWorkMode *modes = WTypeIds();
    // The ids are copied now, so a mode registered later is missing from this editor's known keys.
    // Mode 0 has an empty id, which is why the loops over the list skip empty keys.
    for (int i = 0; i < modes->Count(); ++i)
        FMyList << modes->GetIds(i);
    for (int k = 1; k <= 10; ++k)
        FMyList << connKey(k);
    AfterLoad();
}

void TLocalConfigEdit::GetManualOptions(QStringList &List) const
{
    TSimpleStringList copy;
    copy.SetText(Text());
    QStringList drop = FMyList;
    // UseConnection copies the active profile's lines, its "name" included, into the settings, so
    // that line is not a manual option.
    drop << QStringLiteral("name");
    for (const QString &key : drop) {
        if (key.isEmpty())
            continue;
        for (int i = copy.IndexOfName(key); i >= 0; i = copy.IndexOfName(key))
            copy.Delete(i);
    }
    List = copy.ToStringList();
}

// The known lines are collected before Clear wipes them, then written back in the order of the key
// list, followed by the manual ones. Where a known key occurs more than once, only its first line
// is kept.
void TLocalConfigEdit::SetManualOptions(const QStringList &List)
{
    QStringList lines;
    for (const QString &key : FMyList) {
        if (key.isEmpty())
            continue;
        const int i = IndexOfName(key);
        if (i >= 0)
            lines << Strings(i);
    }
    lines << List;
    Clear();
    AddStrings(lines);
}

void TLocalConfigEdit::SetActiveConnection(const TConnParams *C)
{
    if (C == nullptr)
        return;
    // The pointers are compared because a profile from another list can carry the same index. Only
    // a profile of this editor's own list is recorded as the active number; any other just has its
    // values copied.
    if (ConnParamList().GetItems(C->Index()) == C)
        UseConnection(C->Index() + 1);
    else
        UseConnection(C);
}

// ---------------------------------------------------------------- work modes

namespace {
std::unique_ptr<TProgWorkMode> gWorkModes;
}

// Mode 0 is the regular one, with an empty id, and is there before any registration.
TProgWorkMode::TProgWorkMode()
{
    FIds[0] = QString();
    FNamesA[0] = QStringLiteral("عادي");
    FNamesL[0] = QStringLiteral("Regular");
    FCount = 1;
}

void TProgWorkMode::RegisterType(const QString &TypeId, const QString &NameA, const QString &NameL)
{
    WTypeIds()->Add(TypeId, NameA, NameL);
}

// The first registration of an id wins, and repeats are ignored. An empty id counts as a repeat of
// mode 0. Once the fixed arrays are full, further modes are dropped without a signal.
void TProgWorkMode::Add(const QString &TypeId, const QString &_NameA, const QString &_NameL)
{
    for (int i = 0; i < FCount; ++i)
        if (FIds[i] == TypeId)
            return;
    if (FCount >= Capacity)
        return;
    FIds[FCount] = TypeId;
    FNamesA[FCount] = _NameA;
    FNamesL[FCount] = _NameL;
    ++FCount;
}

// Each entry carries its mode index as data, so a choice can be traced back to its id through
// GetIds. Lang 1 picks the second set of names, any other value the first.
void TProgWorkMode::FillList(TSimpleStringList &List, int Lang) const
{
    List.Clear();
    for (int i = 0; i < FCount; ++i)
        List.AddData(Lang == 1 ? FNamesL[i] : FNamesA[i], i);
}

// An index out of range gives an empty text, the same answer as for mode 0, so the result alone
// does not tell the two apart.
QString TProgWorkMode::GetIds(int Index) const { return Index >= 0 && Index < FCount ? FIds[Index] : QString(); }

QString TProgWorkMode::NameA(int Index) const { return Index >= 0 && Index < FCount ? FNamesA[Index] : QString(); }

QString TProgWorkMode::NameL(int Index) const { return Index >= 0 && Index < FCount ? FNamesL[Index] : QString(); }

// The registry is created at the first call, so modes can be registered without any setup
// beforehand.
TProgWorkMode *WTypeIds()
{
    if (!gWorkModes)
        gWorkModes = std::make_unique<TProgWorkMode>();
    return gWorkModes.get();
}

// Pointers obtained from WTypeIds earlier are invalid after this. The next call builds a new
// registry holding only the regular mode, so other modes have to be registered again.
void ResetWTypeIds() { gWorkModes.reset(); }
