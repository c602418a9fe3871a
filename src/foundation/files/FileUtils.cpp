/*
 * Resolves program and system folders, reads files, starts programs and copies, deletes or finds
 * files. The copy and erase operations share one path: a ";" list is split, wildcards are expanded
 * to absolute names, the user is asked once through the hook, and only then is a file touched.
 * Results are plain values or booleans; only the reading functions raise an exception here. The
 * two hooks are globals that the window layer sets, and both may stay empty.
 */
#include "foundation/files/FileUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUrl>

#include "foundation/buffers/MyBuffer.h"

TBrowseForFolderFunc BrowseForFolderHook;
TConfirmFileOpFunc ConfirmFileOpHook;

namespace {

bool hasFolderEnd(const QString &p) { return p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')); }

// Names are trimmed and blank ones dropped, so "a.txt; ;b.txt" gives two names.
QStringList splitNames(const QString &list)
{
    QStringList out;
    for (const QString &n : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// The files a name stands for: itself, or the files matching a wildcard in its name part.
QStringList expandName(const QString &name, bool &ok)
{
    const QFileInfo fi(name);
    const QString pattern = fi.fileName();
    // Only the part after the last "/" is tested, so a wildcard in a folder name is taken
    // literally.
    if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?'))) {
        ok = fi.isFile();
        return ok ? QStringList{fi.absoluteFilePath()} : QStringList{};
    }
    QStringList out;
    const QDir dir = fi.absoluteDir();
    const QFileInfoList matches =
        dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &m : matches)
        out << m.absoluteFilePath();
    // A pattern that matches nothing is still valid here; the callers refuse an empty list
    // themselves.
    ok = true;
    return out;
}

// The files of a ";"-separated list; false when a name without wildcards is no file.
bool expandNames(const QString &list, QStringList &files)
{
    // On failure the list keeps the names expanded so far, so it is usable only after true.
    files.clear();
    for (const QString &n : splitNames(list)) {
        bool ok = false;
        files << expandName(n, ok);
        if (!ok)
            return false;
    }
    return true;
}

// Counts up from 2 until a name is unused: "report.pdf" becomes "report (2).pdf", then "report
// (3).pdf". Only the last extension counts as the suffix, so "a.tar.gz" becomes "a.tar (2).gz".
QString freeName(const QString &target)
{
    const QFileInfo fi(target);
    const QString base = fi.completeBaseName();
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = fi.absolutePath() + QLatin1Char('/') + base + QStringLiteral(" (%1)").arg(n) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool confirm(QObject *owner, bool ask, const QString &question)
{
    // The hook is called only when asking is wanted and a hook is installed; otherwise the answer
    // is yes.
    return !ask || !ConfirmFileOpHook || ConfirmFileOpHook(owner, question);
}

} // namespace

QString ProgramDataDir()
{
    const QString home = qEnvironmentVariable("DUKANOR_HOME");
    if (!home.isEmpty())
        return home;
    // Qt knows the program's folder only once the application object exists; before that the
    // current folder stands in.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString ProgramBaseName()
{
    const QString name = QCoreApplication::instance()
                             ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                             : QString();
    return name.isEmpty() ? QStringLiteral("dukanor") : name;
}

QString CheckPathEnd(const QString &Path)
{
    if (Path.isEmpty() || hasFolderEnd(Path))
        return Path;
    return Path + QLatin1Char('/');
}

QString GetTempDir() { return CheckPathEnd(QDir::tempPath()); }

QString GetWindowsDir() { return QStringLiteral("/usr/share/"); }

QString FirstCDDrive()
{
    // A volume counts as a disc by its device name or by its file system, so a mounted disc image
    // is found too.
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QByteArray fs = v.fileSystemType().toLower();
        if (v.device().startsWith("/dev/sr") || fs == "iso9660" || fs == "udf")
            return CheckPathEnd(v.rootPath());
    }
    return {};
}

// Each limit belongs to the smaller unit: 1024 gives "1024 Bytes", 1536 gives "1.50 KB" and
// 1048576 gives "1024.00 KB".
QString FormatFileSize(quint32 S)
{
    if (S <= 1024u)
        return QStringLiteral("%1 Bytes").arg(S);
    if (S <= 1048576u)
        return QStringLiteral("%1 KB").arg(double(S) / 1024.0, 0, 'f', 2);
    if (S <= 1073741824u)
        return QStringLiteral("%1 MB").arg(double(S) / 1048576.0, 0, 'f', 2);
    return QStringLiteral("%1 GB").arg(double(S) / 1073741824.0, 0, 'f', 2);
}

QByteArray ReadFromFile(const QString &FileName, qint64 &NumRead)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, f.errorString()).toStdString());
    const QByteArray data = f.readAll();
    NumRead = data.size();
    return data;
}

QString ReadFromFile(const QString &FileName)
{
    qint64 n = 0;
    return QString::fromUtf8(ReadFromFile(FileName, n));
}

int Shell(const QString &FileName, const QString &Params)
{
    const QFileInfo fi(FileName);
    // A name with "://" passes as an address although no such file exists; it is opened as a URL
    // below.
    if (!fi.exists() && !FileName.contains(QLatin1String("://")))
        return 2;
    // A program is started directly with its arguments (no shell between), anything else
    // goes to the desktop's handler for its type.
    if (fi.isFile() && fi.isExecutable()) {
        const QStringList args = QProcess::splitCommand(Params);
        return QProcess::startDetached(fi.absoluteFilePath(), args) ? 42 : 31;
    }
    const QUrl url = fi.exists() ? QUrl::fromLocalFile(fi.absoluteFilePath()) : QUrl(FileName);
    if (QDesktopServices::openUrl(url))
        return 42;
    // Second try when Qt finds no handler. Here 42 tells only that xdg-open was started, not that
    // it opened the target.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()}) ? 42 : 31;
}

QString WinBrowseForFolder(QObject *Handle, int Flag, const QString &Caption)
{
    return BrowseForFolderHook ? BrowseForFolderHook(Handle, Flag, Caption) : QString();
}

QString WinBrowseForFolder(QObject *Handle)
{
    // A cancelled choice stays empty, because CheckPathEnd adds nothing to an empty path.
    return CheckPathEnd(WinBrowseForFolder(Handle, 8, QStringLiteral("Choose a Folder")));
}

bool WinFileCopy(QObject *Owner, const QString &FromFile, const QString &ToFile, bool RenameOnCollision, bool Confirm)
{
    QStringList sources;
    if (!expandNames(FromFile, sources))
        return false;
    const QStringList targets = splitNames(ToFile);
    if (sources.isEmpty() || targets.isEmpty())
        return false;
    // With several targets, source and target are paired by position after wildcards are expanded,
    // so "*.txt" matching three files needs exactly three target names.
    const bool several = targets.size() > 1;
    if (several && targets.size() != sources.size())
        return false;
    if (!confirm(Owner, Confirm, QStringLiteral("Copy %1 file(s) to %2?").arg(QString::number(sources.size()), ToFile)))
        return false;
    for (int i = 0; i < sources.size(); ++i) {
        QString target = several ? targets.at(i) : targets.first();
        // A single target is a folder when it exists as one, ends like one, or has to take more
        // than one source. Two files copied to a missing "/data/out" therefore create that folder,
        // while one file copied there becomes a file named "out".
        if (!several && (QFileInfo(target).isDir() || hasFolderEnd(target) || sources.size() > 1)) {
            QDir().mkpath(target);
            target = CheckPathEnd(target) + QFileInfo(sources.at(i)).fileName();
        }
        // Copying a file onto itself must stop here, since the replace step below would remove the
        // source before it is read. With RenameOnCollision the copy gets a free name instead.
        if (QFileInfo(target).absoluteFilePath() == sources.at(i) && !RenameOnCollision)
            return false;
        // QFile::copy refuses an existing target, so the old file has to go first. A failure here
        // or in the copy ends the loop, and files copied earlier stay in place.
        if (QFileInfo::exists(target)) {
            if (RenameOnCollision)
                target = freeName(target);
            else if (!QFile::remove(target))
                return false;
        }
        if (!QFile::copy(sources.at(i), target))
            return false;
    }
    return true;
}

bool WinFileErase(QObject *Owner, const QString &WichFiles, bool SendToRecycleBin, bool Confirm)
{
    QStringList files;
    if (!expandNames(WichFiles, files) || files.isEmpty())
        return false;
    if (!confirm(Owner, Confirm, QStringLiteral("Delete %1 file(s)?").arg(files.size())))
        return false;
    // Unlike the copy, a file that cannot be deleted does not stop the rest; it only turns the
    // final answer to false.
    bool all = true;
    for (const QString &f : files) {
        QFile file(f);
        const bool gone = SendToRecycleBin ? file.moveToTrash() : file.remove();
        all = all && gone;
    }
    return all;
}

QString CreatTempFileName(const QString &Path, const QString &BaseName)
{
    // Qt replaces the XXXXXX with a unique part and creates the file on open. Auto-removal has to
    // be off, or the file would vanish when f goes out of scope and the name would no longer be
    // reserved.
    QTemporaryFile f(CheckPathEnd(Path.isEmpty() ? GetTempDir() : Path) + BaseName + QStringLiteral("XXXXXX.tmp"));
    f.setAutoRemove(false);
    if (!f.open())
        return {};
    return QFileInfo(f.fileName()).absoluteFilePath();
}

void FindFilesInDir(const QString &SearchDir, const QString &SearchFile, QStringList &RList, bool SubDir)
{
    // The path gets its "/" once here, so file names and sub-folder names can simply be added to
    // it. RList is never cleared, which lets the recursion below gather all levels in one list.
    const QString dirPath = CheckPathEnd(SearchDir);
    const QDir dir(dirPath);
    if (!dir.exists())
        return;
    const QStringList files =
        dir.entryList({SearchFile}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &f : files)
        RList << dirPath + f;
    if (!SubDir)
        return;
    // Linked folders are not followed: a link back up the tree would never end.
    const QStringList subs =
        dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &s : subs)
        if (!s.startsWith(QLatin1Char('.')))
            FindFilesInDir(dirPath + s, SearchFile, RList, true);
}
