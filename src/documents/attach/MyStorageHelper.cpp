/*
 * Connects the program to the storage of attachments and passes file operations on to it.
 * FtpIntailizeSettings drives the setup: it checks that storage is enabled, makes the shared
 * helper through MyStorageHelperClass when there is none, disconnects it, applies the settings and
 * connects again. The connection text goes through UnscrambleFtpCon on its way to the storage,
 * while the settings keep the scrambled form.
 */
#include "documents/attach/MyStorageHelper.h"

#include <QDir>
#include <QIODevice>

#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/config/RegistrySettings.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/files/FileUtils.h"

std::shared_ptr<TMyStorageHelper> StorageHelper;
std::function<std::shared_ptr<TMyStorageHelper>(TSimpleStringList *Settings)> MyStorageHelperClass =
    [](TSimpleStringList *Settings) { return std::make_shared<TMyStorageHelper>(Settings); };

namespace {

// AppSettings comes first, then the document helper's settings. The result can be null, which
// StorageFlagSet reads as a flag that is not set.
TSimpleStringList *StorageSettingsList()
{
    if (AppSettings)
        return AppSettings;
    return FDocHelper ? FDocHelper->Settings() : nullptr;
}

bool StorageFlagSet(const TSimpleStringList *L, const QString &Name)
{
    return L && L->Values(Name).trimmed() == QLatin1String("1");
}

// The scrambler's key for the storage password. The connection text lives in the
// company's settings, read by every workstation, so the key is the program's own.
TCryptKey FtpConKey()
{
    TCryptKey k;
    k.Multiplier = 0x6F2B;
    k.Increment = 0x1D93;
    k.Initial = 0x47C1;
    return k;
}

// A lone "#" both starts and ends with the mark, hence the minimum length of 2.
bool IsScrambledValue(const QString &V)
{
    return V.size() >= 2 && V.startsWith(QLatin1Char('#')) && V.endsWith(QLatin1Char('#'));
}

// The connection text with its password part replaced through Conv.
QString MapFtpConPassword(const QString &Con, const std::function<QString(const QString &)> &Conv)
{
    const auto items = SplitSettings(Con);
    bool found = false;
    QString server, user, pass, port;
    for (const auto &[k, v] : items) {
        if (k == FtpVarKey(ftpvServer))
            server = v;
        else if (k == FtpVarKey(ftpvUser))
            user = v;
        else if (k == FtpVarKey(ftpvPass)) {
            pass = v;
            found = true;
        } else if (k == FtpVarKey(ftpvPort))
            port = v;
    }
    // Without a password part the text is returned untouched instead of being rebuilt.
    if (!found)
        return Con;
    // The text is built anew from these four parts, so any other part of Con is not carried over.
    return MakeSettings(server, user, Conv(pass), port);
}

QString StorageDbServerName()
{
    if (FDocHelper && FDocHelper->GetDbEngine())
        return FDocHelper->GetDbEngine()->ServerName();
    return WorkDbEngine ? WorkDbEngine->ServerName() : QString();
}

} // namespace

bool FtpConPasswordScrambled(const QString &Con)
{
    return IsScrambledValue(ExtractSetting(ftpvPass, Con, QString()));
}

QString ScrambleFtpCon(const QString &Con)
{
    return MapFtpConPassword(Con, [](const QString &Pass) {
        // Leaving a marked password alone makes repeated calls harmless: it is not encrypted
        // twice.
        if (IsScrambledValue(Pass))
            return Pass;
        return QLatin1Char('#') + QString::fromLatin1(TextEncrypt(Pass, FtpConKey()).toBase64()) + QLatin1Char('#');
    });
}

QString UnscrambleFtpCon(const QString &Con)
{
    return MapFtpConPassword(Con, [](const QString &Pass) {
        if (!IsScrambledValue(Pass))
            return Pass;
        // Takes what stands between the marks: "#QUJD#" has 6 characters, so the 4 from position 1
        // are decoded.
        const QByteArray raw = QByteArray::fromBase64(Pass.mid(1, Pass.size() - 2).toLatin1());
        return QString::fromUtf8(TextDecrypt(raw, FtpConKey()));
    });
}

// ---------------------------------------------------------------------------------

void LoadFTPDll(bool Dummy, IStoragePtr &Storage)
{
    registerStorages();
    // The manager's answer is used even when it is null; the free CreateStorage serves when there
    // is no manager. Users of FStorage therefore check it first.
    if (IFileStorageManagerPtr m = CreateStorageManager())
        Storage = m->CreateStorage(Dummy ? 0 : 1);
    else
        Storage = CreateStorage(Dummy ? 0 : 1);
}

TMyStorageHelper::TMyStorageHelper(TSimpleStringList *Settings)
{
    // The list is not owned and must outlive the helper. Roots and connection text are not applied
    // here but in IntailizeSettings.
    FSettings = Settings ? Settings : StorageSettingsList();
    LoadFTPDll(StorageFlagSet(FSettings, QStringLiteral("DummyFtp")), FStorage);
}

TMyStorageHelper::~TMyStorageHelper()
{
    // An exception leaving a destructor would end the program, so a failing disconnect is
    // swallowed.
    try {
        if (FStorage && FStorage->GetConnected())
            FStorage->DisConnect();
        FStorage.reset();
    } catch (...) {
    }
}

QString TMyStorageHelper::Setting(const QString &Name) const
{
    return FSettings ? FSettings->Values(Name) : QString();
}

void TMyStorageHelper::IntailizeSettings(TSimpleStringList *Settings)
{
    if (!FSettings)
        FSettings = Settings ? Settings : StorageSettingsList();
    // A list passed in is used for this call, while Setting goes on reading the list in FSettings.
    TSimpleStringList *s = Settings ? Settings : FSettings;
    if (!FStorage)
        LoadFTPDll(StorageFlagSet(s, QStringLiteral("DummyFtp")), FStorage);
    if (!FStorage || !s)
        return;
    FStorage->SetLocalRoot(_CheckPathEndLocal(s->Values(QStringLiteral("LocalPath"))));
    FStorage->SetServerRoot(_CheckPathEndRemote(s->Values(QStringLiteral("FtpPath"))));
    QString con = UnscrambleFtpCon(s->Values(QStringLiteral("FtpCon")));
    // The placeholder is matched in any letter case and becomes empty text when no database engine
    // is set.
    con.replace(QStringLiteral("%DbServer%"), StorageDbServerName(), Qt::CaseInsensitive);
    FStorage->SetSettings(con);
}

bool TMyStorageHelper::ChangeProgramFolder(const QString &Path)
{
    if (!FStorage)
        return false;
    try {
        return FStorage->TreeMake(Path);
    } catch (...) {
        return FStorage->DirExists(Path);
    }
}

bool TMyStorageHelper::DeleteFile(const QString &FileName)
{
    return FStorage && FStorage->FileDelete(FileName);
}

bool TMyStorageHelper::DownloadStream(QIODevice *Stream, const QString &FileName)
{
    return FStorage && Stream && FStorage->StreamDownLoad(FileName, Stream);
}

bool TMyStorageHelper::UploadStream(QIODevice *Stream, const QString &FileName)
{
    if (!FStorage || !Stream)
        return false;
    // Both paths are normalized first, so that the prefix test compares the same notation.
    const QString root = _NormalizeLocal(FStorage->GetLocalRoot());
    const QString name = _NormalizeLocal(FileName);
    if (!root.isEmpty() && name.startsWith(root)) {
        QString rest = name.mid(root.size());
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        // For a rest of "docs/a.pdf" slash is 4 and the folder checked is "docs" below the root. A
        // file directly in the root gives -1 and needs no folder.
        const int slash = rest.indexOf(QLatin1Char('/'));
        if (slash > 0) {
            const QString dir = _NormalizeLocal(_CheckPathEndLocal(root) + rest.left(slash));
            // A failure to make the folder is ignored here; the upload that follows decides the
            // result.
            try {
                if (!FStorage->DirExists(dir))
                    FStorage->TreeMake(dir);
            } catch (...) {
            }
        }
    }
    return FStorage->StreamUpload(Stream, FileName);
}

bool TMyStorageHelper::GetConnected() const
{
    return FStorage && FStorage->GetConnected();
}

void TMyStorageHelper::SetConnected(bool Value)
{
    if (FStorage)
        FStorage->SetConnected(Value);
}

QString TMyStorageHelper::GetTempFolder()
{
    // The system's folder is looked up once and kept, unless SetTempFolder has already given
    // another.
    if (FTempFolder.isEmpty())
        FTempFolder = GetTempDir();
    return FTempFolder;
}

// ---------------------------------------------------------------------------------

bool TestFtpConnection(TSimpleStringList *Settings)
{
    bool ok = false;
    try {
        TMyStorageHelper h(Settings);
        h.IntailizeSettings(Settings);
        // A connection attempt that throws still leads to the GetConnected question below. The
        // helper is local, so its destructor closes the connection and StorageHelper is untouched.
        try {
            h.SetConnected(true);
        } catch (...) {
        }
        ok = h.GetConnected();
    } catch (...) {
    }
    return ok;
}

TMyStorageHelper *FtpIntailizeSettings(TSimpleStringList *Settings)
{
    TSimpleStringList *s = Settings ? Settings : StorageSettingsList();
    // A null list also ends here, so s can be used without a check below.
    if (!StorageFlagSet(s, QStringLiteral("EnableFtp")))
        return nullptr;
    try {
        // A password stored in clear by an older program is written back scrambled.
        if (!Settings && FDocHelper) {
            // This is limited to the application's own settings; a list passed in by the caller is
            // not rewritten. UnscrambleFtpCon accepts both forms, so the setup below works either
            // way.
            const QString con = s->Values(QStringLiteral("FtpCon"));
            if (!con.isEmpty() && !ExtractSetting(ftpvPass, con, QString()).isEmpty()
                && !FtpConPasswordScrambled(con))
                FDocHelper->SetAppSettings(QStringLiteral("FtpCon"), ScrambleFtpCon(con));
        }
        if (!StorageHelper)
            StorageHelper = MyStorageHelperClass(s);
        // The old connection is closed before the settings change, and the new one is opened after
        // they are in place.
        StorageHelper->SetConnected(false);
        StorageHelper->IntailizeSettings(s);
        if (StorageFlagSet(s, QStringLiteral("UseLocalTmp"))) {
            const QString tmp = _CheckPathEndLocal(ProgramDataDir()) + QStringLiteral("MyTemp/");
            // The temp folder is switched only once it exists; otherwise the helper keeps the one
            // it would use anyway.
            if (QDir().mkpath(tmp))
                StorageHelper->SetTempFolder(tmp);
        }
        StorageHelper->SetConnected(true);
    } catch (...) {
    }
    // The helper is returned even when connecting failed, so a non-null answer does not mean it is
    // connected.
    return StorageHelper.get();
}
