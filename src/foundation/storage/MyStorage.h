#pragma once

#include <QByteArray>
#include <memory>
#include <stdexcept>

#include "foundation/SimpleStringList.h"
#include "foundation/storage/FileStorage.h"

// The operation handed to the file and folder primitives.
enum TMyFileOp { fopCreate = 0, fopCopy = 1, fopRename = 2, fopMove = 3, fopDelete = 4, fopErase = 5 };

// Error numbers of the FTP storage.
enum : int {
    ftpErrGeneral = 10000,
    ftpErrSocket = 10001,
    ftpErrNotConnected = 10004,
    ftpErrWorking = 10005,
    ftpErrFileName = 10012,
    ftpErrDirNotFound = 10013,
    ftpErrNotEmpty = 10015,
    ftpErrExists = 10017,
};

// A failure of the FTP client: its error number (above) and a readable text.
class EFtpError : public std::runtime_error
{
public:
    EFtpError(int ErrNo, const QString &Msg) : std::runtime_error(Msg.toStdString()), FErrNo(ErrNo) {}
    int ErrNo() const { return FErrNo; }

private:
    int FErrNo;
};

// The error number of a failed FTP step, from the transfer library's code (a CURLcode),
// the server's last reply code and text, and whether the step was a change of folder.
int FtpErrorNo(int CurlCode, long ReplyCode, const QString &ReplyText, bool ChangingDir = false);

// What both storages share: every public operation translates the caller's path and
// calls the storage's own primitive, and errors are recorded here.
class TMyBaseStorage : public IStorage
{
public:
    TMyBaseStorage();
    ~TMyBaseStorage() override;

    virtual int GetClassTag() const = 0;

    // --- IStorage ---
    void SetConnected(bool Value) override;
    bool GetConnected() const override { return FConnected; }
    void SetSettings(const QString &Value) override;
    QString GetSettings() const override;
    QString GetCurrentLocal() override { return QString(); }
    void SetServerRoot(const QString &Value) override;
    QString GetServerRoot() const override { return FServerRoot; }
    void SetLocalRoot(const QString &Value) override;
    QString GetLocalRoot() const override { return FLocalRoot; }
    QString GetErrorMsg() const override { return FErrorMsg; }
    int GetErrorNo() const override { return FErrorNo; }
    bool FileExists(const QString &ServerFileName) override;
    bool DirExists(const QString &ServerDirName) override;
    bool DirChange(const QString &ADir) override;
    bool DirMake(const QString &ADir) override;
    bool DirRemove(const QString &ADir) override;
    bool DirErase(const QString &ADir) override;
    bool DirRename(const QString &Source, const QString &DestDir) override;
    bool TreeMake(const QString &Path) override;
    bool TreeRemove(const QString &Path) override;
    bool ListFiles(QStringList &AList, const QString &ADir, const QString &SrchPatern) override;
    bool ListDirs(QStringList &AList, const QString &ADir, const QString &SrchPatern) override;
    bool FileUpload(const QString &SourceFile, const QString &DestFile) override;
    bool FilePut(const QString &SourceFile, const QString &DestFile) override;
    bool FileDownLoad(const QString &ServerFile, const QString &LocalFile) override;
    bool StreamUpload(QIODevice *SrcStream, const QString &DestFile) override;
    bool StreamPut(QIODevice *SrcStream, const QString &DestFile) override;
    bool StreamDownLoad(const QString &SrcFileName, QIODevice *DstStream) override;
    bool FileRename(const QString &FullFileName, const QString &NewFileName) override;
    bool FileCopy(const QString &SrcFile, const QString &DestFile) override;
    bool FileMove(const QString &SrcFile, const QString &DestFile) override;
    bool FileDelete(const QString &AFile) override;
    bool GetFileInfo(const QString &AFile, TFileInfo &Info) override;

    QString LastErrorMsg() const { return FLastErrorMsg; }
    int LastErrorNo() const { return FLastErrorNo; }
    // The settings as name=value lines.
    const TSimpleStringList &SettingsList() const { return FSettings; }
    // The storage's form of a caller's path.
    virtual QString TranslatePath(const QString &Path) = 0;

protected:
    virtual void SetLastError();
    void SetError(int ErrCode, const QString &ErrMsg);
    virtual bool DoListFiles(QStringList &AList, const QString &ADir, const QString &SrchPatern) = 0;
    virtual bool DoListDirs(QStringList &AList, const QString &ADir, const QString &SrchPatern) = 0;
    virtual bool DoTreeMake(const QString &Path) = 0;
    virtual bool DoTreeRemove(const QString &Path) = 0;
    virtual bool DoChangeFolder(const QString &Dir) = 0;
    virtual bool DoEraseFolderContents(const QString &Dir) = 0;
    virtual bool DoExtractFileComp(const QString &Full, QString &Folder, QString &Name) = 0;
    virtual bool DoForceDirectories(const QString &Dir) = 0;
    virtual bool DoStreamUpload(QIODevice *Stream, const QString &File, bool ForceDir) = 0;
    virtual bool DoStreamDownLoad(const QString &File, QIODevice *Stream) = 0;
    virtual bool DoFileOperation(TMyFileOp Op, const QString &Src, const QString &Dst) = 0;
    virtual bool DoDirOperation(TMyFileOp Op, const QString &Dir, const QString &NewDir) = 0;
    virtual bool DoFileUpload(const QString &LocalFile, const QString &ServerFile, bool ForceDir);
    virtual bool DoFileDownLoad(const QString &ServerFile, const QString &LocalFile);
    virtual QString CheckPathEnd(const QString &Path) = 0;
    virtual QString RemovePathEnd(const QString &Path) = 0;
    virtual bool DoFileExists(const QString &Path);
    virtual bool DoDirExists(const QString &Path);
    virtual bool DoGetFileInfo(const QString &File, TFileInfo &Info) = 0;

    bool FConnected = false;
    TSimpleStringList FSettings;
    QString FServerRoot;
    QString FLocalRoot;
    QString FErrorMsg;
    int FErrorNo = 0;
    QString FLastErrorMsg;
    int FLastErrorNo = 0;
};

class TFtpClient;

// Files on an FTP server (passive mode, binary transfers), below the server root.
class TMyStorageFtp : public TMyBaseStorage
{
public:
    TMyStorageFtp();
    ~TMyStorageFtp() override;

    static int ClassTag() { return 1; }
    int GetClassTag() const override { return ClassTag(); }
    void SetSettings(const QString &Value) override;
    bool Connect() override;
    bool DisConnect() override;
    QString GetCurrentDir() override;
    QString GetCurrentLocal() override;
    QString TranslatePath(const QString &Path) override { return LocalToRemotePath(Path); }
    QString LocalToRemotePath(const QString &Path);
    QString RemoteToLocalPath(const QString &Path);

    // The client's connection values (for the settings window and the tests).
    QString Host() const;
    int Port() const;
    QString UserName() const;

protected:
    bool CheckConnected();
    bool CheckWorking();
    bool CheckReady();
    bool DoListFiles(QStringList &AList, const QString &ADir, const QString &SrchPatern) override;
    bool DoListDirs(QStringList &AList, const QString &ADir, const QString &SrchPatern) override;
    bool ListItems(QStringList &AList, const QString &ADir, bool Dirs, const QString &SrchPatern);
    bool DoTreeMake(const QString &Path) override { return DoForceDirectories(Path); }
    bool DoTreeRemove(const QString &) override { return false; }
    bool DoChangeFolder(const QString &Dir) override;
    bool DoEraseFolderContents(const QString &Dir) override;
    bool DoExtractFileComp(const QString &Full, QString &Folder, QString &Name) override;
    bool DoForceDirectories(const QString &Dir) override;
    bool DoStreamUpload(QIODevice *Stream, const QString &File, bool ForceDir) override;
    bool DoStreamDownLoad(const QString &File, QIODevice *Stream) override;
    bool DoFileOperation(TMyFileOp Op, const QString &Src, const QString &Dst) override;
    bool DoDirOperation(TMyFileOp Op, const QString &Dir, const QString &NewDir) override;
    QString CheckPathEnd(const QString &Path) override;
    QString RemovePathEnd(const QString &Path) override;
    bool DoGetFileInfo(const QString &File, TFileInfo &Info) override;

private:
    // Records a client failure: its number, and Path as the text (the failure's own text
    // when Path is empty).
    void SetFtpError(const EFtpError &E, const QString &Path);
    QString absDir(const QString &Dir);

    std::unique_ptr<TFtpClient> FControl;
    bool FControlWorking = false;
};

// Files in a local or shared folder. Paths are made absolute against the storage's own
// current folder; the process's current folder is never changed.
class TMyStorageLocal : public TMyBaseStorage
{
public:
    static int ClassTag() { return 0; }
    int GetClassTag() const override { return ClassTag(); }
    bool Connect() override;
    bool DisConnect() override;
    void SetLocalRoot(const QString &Value) override;
    QString GetCurrentDir() override;
    QString GetCurrentLocal() override;
    QString TranslatePath(const QString &Path) override;

    // Files (bare names, or full paths when recursive) matching the pattern below a folder.
    void GetFileList(const QString &ParentDir, const QString &FlePatern, QStringList &RList, bool Recursive);
    // Folders below a folder: bare names, or when recursive each folder's full path followed
    // by the full paths of every folder below it.
    void GetDirList(const QString &ParentDir, const QString &SrchPatern, QStringList &RList, bool Recursive);

protected:
    bool DoListFiles(QStringList &AList, const QString &ADir, const QString &SrchPatern) override;
    bool DoListDirs(QStringList &AList, const QString &ADir, const QString &SrchPatern) override;
    bool DoTreeMake(const QString &Path) override { return DoForceDirectories(Path); }
    bool DoTreeRemove(const QString &Path) override;
    bool DoChangeFolder(const QString &Dir) override;
    bool DoEraseFolderContents(const QString &Dir) override;
    bool DoExtractFileComp(const QString &Full, QString &Folder, QString &Name) override;
    bool DoForceDirectories(const QString &Dir) override;
    bool DoStreamUpload(QIODevice *Stream, const QString &File, bool ForceDir) override;
    bool DoStreamDownLoad(const QString &File, QIODevice *Stream) override;
    bool DoFileOperation(TMyFileOp Op, const QString &Src, const QString &Dst) override;
    bool DoDirOperation(TMyFileOp Op, const QString &Dir, const QString &NewDir) override;
    QString CheckPathEnd(const QString &Path) override;
    QString RemovePathEnd(const QString &Path) override;
    bool DoGetFileInfo(const QString &File, TFileInfo &Info) override;

private:
    // Dir made absolute against the current folder.
    QString absPath(const QString &Dir) const;
    QString FCurrent;
};
