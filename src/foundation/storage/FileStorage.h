#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// The four values of a storage's one-line settings text, in the order they are written.
enum TFtpVars { ftpvServer = 0, ftpvUser = 1, ftpvPass = 2, ftpvPort = 3 };

// The keys of TFtpVars in the settings text, spelled and cased exactly so.
QString FtpVarKey(TFtpVars Id);

// The settings text "server:<s>;user:<u>;Pass:<p>;Port:<n>". A value holding "\", ":" or ";"
// has that character written behind a backslash, so passwords of any characters come back
// intact; texts written before (without backslashes) read the same as always.
QString MakeSettings(const QString &Server, const QString &User, const QString &Pass, const QString &Port);
// One value of a settings text; Def when its key (matched case-sensitively) is not there.
QString ExtractSetting(TFtpVars Id, const QString &S, const QString &Def);
// The items of a settings text as (key, value) pairs, separators read as MakeSettings
// writes them.
std::vector<std::pair<QString, QString>> SplitSettings(const QString &S);

// Path helpers shared by the storages and the attachment code. Local paths use the
// platform's "/" separator; a "\" given by older callers is read as a separator too.
QString _NormalizeLocal(const QString &Path);
QString _NormalizeRemote(const QString &Path);
QString _CheckPathEndLocal(const QString &Path);
QString _CheckPathEndRemote(const QString &Path);

// Modification time and size of a stored file.
struct TFileInfo
{
    QDateTime FileTime;
    qint64 FileSize = 0;
};

// One storage of files: an FTP server or a local or shared folder. Every path argument
// is given in the caller's (local) form and translated by the storage; every Boolean
// answer is true on success, and on failure GetErrorNo/GetErrorMsg describe the error
// where the storage records one.
class IStorage
{
public:
    virtual ~IStorage() = default;

    virtual void SetConnected(bool Value) = 0;
    virtual bool GetConnected() const = 0;
    virtual void SetSettings(const QString &Value) = 0;
    virtual QString GetSettings() const = 0;
    virtual bool Connect() = 0;
    virtual bool DisConnect() = 0;
    virtual QString GetCurrentDir() = 0;
    virtual QString GetCurrentLocal() = 0;
    virtual void SetServerRoot(const QString &Value) = 0;
    virtual QString GetServerRoot() const = 0;
    virtual void SetLocalRoot(const QString &Value) = 0;
    virtual QString GetLocalRoot() const = 0;
    virtual QString GetErrorMsg() const = 0;
    virtual int GetErrorNo() const = 0;
    virtual bool FileExists(const QString &ServerFileName) = 0;
    virtual bool DirExists(const QString &ServerDirName) = 0;
    virtual bool DirChange(const QString &ADir) = 0;
    virtual bool DirMake(const QString &ADir) = 0;
    virtual bool DirRemove(const QString &ADir) = 0;
    virtual bool DirErase(const QString &ADir) = 0;
    virtual bool DirRename(const QString &Source, const QString &DestDir) = 0;
    virtual bool TreeMake(const QString &Path) = 0;
    virtual bool TreeRemove(const QString &Path) = 0;
    virtual bool ListFiles(QStringList &AList, const QString &ADir, const QString &SrchPatern) = 0;
    virtual bool ListDirs(QStringList &AList, const QString &ADir, const QString &SrchPatern) = 0;
    virtual bool FileUpload(const QString &SourceFile, const QString &DestFile) = 0;
    virtual bool FilePut(const QString &SourceFile, const QString &DestFile) = 0;
    virtual bool FileDownLoad(const QString &ServerFile, const QString &LocalFile) = 0;
    virtual bool StreamUpload(QIODevice *SrcStream, const QString &DestFile) = 0;
    virtual bool StreamPut(QIODevice *SrcStream, const QString &DestFile) = 0;
    virtual bool StreamDownLoad(const QString &SrcFileName, QIODevice *DstStream) = 0;
    virtual bool FileRename(const QString &FullFileName, const QString &NewFileName) = 0;
    virtual bool FileCopy(const QString &SrcFile, const QString &DestFile) = 0;
    virtual bool FileMove(const QString &SrcFile, const QString &DestFile) = 0;
    virtual bool FileDelete(const QString &AFile) = 0;
    virtual bool GetFileInfo(const QString &AFile, TFileInfo &Info) = 0;
};
using IStoragePtr = std::shared_ptr<IStorage>;

// Makes storages by kind (0 the folder storage, 1 the FTP storage) and reads and writes
// the settings text.
class IFileStorageManager
{
public:
    virtual ~IFileStorageManager() = default;

    virtual IStoragePtr CreateStorage(int Index) = 0;
    virtual IStoragePtr CreateFilesStorage() = 0;
    virtual IStoragePtr CreateFilesStorageDummy() = 0;
    virtual QString ExtractSetting(TFtpVars Id, const QString &S, const QString &Def) = 0;
    virtual QString MakeSettings(const QString &Server, const QString &User, const QString &Pass,
                                 const QString &port) = 0;
};
using IFileStorageManagerPtr = std::shared_ptr<IFileStorageManager>;

class TMyFileStorageManager : public IFileStorageManager
{
public:
    IStoragePtr CreateFilesStorage() override { return CreateStorage(1); }
    IStoragePtr CreateFilesStorageDummy() override { return CreateStorage(0); }
    QString ExtractSetting(TFtpVars Id, const QString &S, const QString &Def) override;
    QString MakeSettings(const QString &Server, const QString &User, const QString &Pass,
                         const QString &port) override;
};

// A registered storage class: its kind and how to make one.
struct TStorageClass
{
    int ClassTag = 0;
    QString Name;
    std::function<IStoragePtr()> Create;
};

// The storage manager over the registry of storage classes.
class TFileStorageManager : public TMyFileStorageManager
{
public:
    // The first registered class of that kind makes the storage; nothing when none has it.
    IStoragePtr CreateStorage(int Index) override;
    // Adds a class unless one of that name is listed; registration order is kept.
    static void RegisterClass(const TStorageClass &AClass);
    static const std::vector<TStorageClass> &Classes();
};

// Makes the storage manager handed out through the HTTP connect manager.
extern std::function<IFileStorageManagerPtr()> FFileStorageManagerClass;

// Library entry points for modules of the program.
IFileStorageManagerPtr CreateStorageManager();
IStoragePtr CreateStorage(int Index);

// Registers the FTP storage and then the folder storage and sets the manager class; called
// once at start (a second call changes nothing).
void registerStorages();
