#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// File and folder helpers. Paths use "/"; a trailing "\" written by older settings is
// accepted as a folder end too.

// The program data folder: $DUKANOR_HOME when set, else the program's own folder (no
// trailing "/"). The local configuration, the log and the patch folder live there.
QString ProgramDataDir();
// The program's file name without its extension ("dukanor").
QString ProgramBaseName();

// Path with a trailing "/" added when it has no folder end; empty stays empty.
QString CheckPathEnd(const QString &Path);
// The system's temporary folder, with a trailing "/".
QString GetTempDir();
// The system's shared data folder ("/usr/share/"), whose "fonts/" holds the system fonts.
QString GetWindowsDir();
// The mount point of the first mounted optical disc, with a trailing "/"; empty when none.
QString FirstCDDrive();
// "%d Bytes" up to 1024, then "%.2f KB", "%.2f MB" and "%.2f GB".
QString FormatFileSize(quint32 S);

// The whole file; raises EStreamError (MyBuffer.h) when it cannot be opened.
QByteArray ReadFromFile(const QString &FileName, qint64 &NumRead);
// The whole file as UTF-8 text; raises EStreamError when it cannot be opened.
QString ReadFromFile(const QString &FileName);

// Opens a file with the desktop's handler, or starts it with Params when it is a program.
// Answers a value above 32 on success, 2 when the file does not exist, 31 when nothing
// could open it.
int Shell(const QString &FileName, const QString &Params);

// Folder choice and confirmation come from the window layer, which installs these hooks.
// Without a folder hook the choice is empty (cancelled); without a confirmation hook the
// operation goes ahead.
using TBrowseForFolderFunc = std::function<QString(QObject *Owner, int Flag, const QString &Caption)>;
using TConfirmFileOpFunc = std::function<bool(QObject *Owner, const QString &Question)>;
extern TBrowseForFolderFunc BrowseForFolderHook;
extern TConfirmFileOpFunc ConfirmFileOpHook;

QString WinBrowseForFolder(QObject *Handle, int Flag, const QString &Caption);
// Flag 8, the title "Choose a Folder", the path with a trailing "/".
QString WinBrowseForFolder(QObject *Handle);

// Copies the files of FromFile (names separated by ";", wildcards allowed in the name
// part) to ToFile: a folder, one file, or as many names separated by ";" as sources.
// RenameOnCollision gives a copy a free name instead of replacing a file. True when every
// file was copied and the user did not cancel.
bool WinFileCopy(QObject *Owner, const QString &FromFile, const QString &ToFile, bool RenameOnCollision, bool Confirm);
// Deletes the files of WichFiles (names separated by ";", wildcards allowed), to the
// trash when SendToRecycleBin. True when every file went and the user did not cancel.
bool WinFileErase(QObject *Owner, const QString &WichFiles, bool SendToRecycleBin, bool Confirm);

// A new empty file with a unique name in Path starting with BaseName; its full name, or
// empty when it could not be made.
QString CreatTempFileName(const QString &Path, const QString &BaseName);

// Appends the full path of every file in SearchDir matching SearchFile (hidden files
// included, folders excluded); with SubDir also every sub-folder whose name does not begin
// with ".", depth first after the folder's own files.
void FindFilesInDir(const QString &SearchDir, const QString &SearchFile, QStringList &RList, bool SubDir);
