#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "foundation/storage/FileStorage.h"

class QIODevice;
class TSimpleStringList;

// The file storage of attachments: an FTP server or a local or shared folder, chosen by
// the application settings "DummyFtp", "LocalPath", "FtpPath" and "FtpCon", with the
// local folder where opened attachments are written.
class TMyStorageHelper
{
public:
    // Keeps the settings (none: the application's) and makes the storage by "DummyFtp".
    explicit TMyStorageHelper(TSimpleStringList *Settings = nullptr);
    virtual ~TMyStorageHelper();
    TMyStorageHelper(const TMyStorageHelper &) = delete;
    TMyStorageHelper &operator=(const TMyStorageHelper &) = delete;

    IStorage *Storage() const { return FStorage.get(); }
    bool Connected() const { return GetConnected(); }
    QString TempFolder() { return GetTempFolder(); }
    void SetTempFolder(const QString &Value) { FTempFolder = Value; }

    // Makes the folder tree of Path in the storage; when that raises, whether it exists.
    virtual bool ChangeProgramFolder(const QString &Path);

    // Applies the settings (none: the first list this helper got): the storage's local
    // root, server root and connection text, "%DbServer%" replaced by the database
    // server's name and the password read back from its scrambled form.
    void IntailizeSettings(TSimpleStringList *Settings = nullptr);
    bool DeleteFile(const QString &FileName);
    bool DownloadStream(QIODevice *Stream, const QString &FileName);
    // Makes the file's first folder below the local root when missing, then uploads.
    bool UploadStream(QIODevice *Stream, const QString &FileName);
    bool GetConnected() const;
    void SetConnected(bool Value);
    QString GetTempFolder();

    // The settings value Name of the list this helper reads.
    QString Setting(const QString &Name) const;

protected:
    IStoragePtr FStorage;
    TSimpleStringList *FSettings = nullptr; // not owned
    QString FTempFolder;
    QString FFolder;
};

// Makes a storage of kind 0 (folder) when Dummy is set, else kind 1 (FTP).
void LoadFTPDll(bool Dummy, IStoragePtr &Storage);
// Whether a storage made from these settings connects; nothing is kept.
bool TestFtpConnection(TSimpleStringList *Settings);
// Once at start: nothing (none) unless "EnableFtp" is set; otherwise the process-wide
// helper is made when missing, set up, connected and answered. Errors are swallowed.
TMyStorageHelper *FtpIntailizeSettings(TSimpleStringList *Settings = nullptr);

// The process-wide storage helper; none until FtpIntailizeSettings made it. Lists of
// attachments keep a share of the helper they were made with.
extern std::shared_ptr<TMyStorageHelper> StorageHelper;
// The class FtpIntailizeSettings makes.
extern std::function<std::shared_ptr<TMyStorageHelper>(TSimpleStringList *Settings)> MyStorageHelperClass;

// The password part of the "FtpCon" connection text is kept scrambled with the registry
// scrambler ("#" + Base64 + "#"), never in clear. ScrambleFtpCon gives the stored form of
// a connection text (a password already scrambled stays as it is); UnscrambleFtpCon gives
// the text the storage uses. A clear password stored by an older program reads as it is.
QString ScrambleFtpCon(const QString &Con);
QString UnscrambleFtpCon(const QString &Con);
bool FtpConPasswordScrambled(const QString &Con);
