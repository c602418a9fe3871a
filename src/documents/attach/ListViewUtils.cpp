/*
 * Finds an icon index and a type name for a file through Qt's MIME database. The icon list is
 * shared by the whole process: the first lookup starts it, and a type met for the first time adds
 * its icon when the theme has one. GetSystImgListIndex also leaves its answer in Last_shfi, so the
 * next lookup overwrites it.
 */
#include "documents/attach/ListViewUtils.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeDatabase>

TSystemImageLists SystemImageLists;
TShFileInfo Last_shfi;

void GetSystemImageLists()
{
    SystemImageLists.Icons.clear();
    SystemImageLists.Keys.clear();
    // Index 0 is the plain file.
    SystemImageLists.Icons.push_back(QFileIconProvider().icon(QFileIconProvider::File));
    SystemImageLists.Keys.push_back(QString());
}

void SetListViewImgListSys(QListWidget *ListView, bool SmallIcons)
{
    if (!ListView)
        return;
    ListView->setIconSize(SmallIcons ? QSize(16, 16) : QSize(32, 32));
}

int GetSystImgListIndex(const QString &FileName)
{
    if (SystemImageLists.Icons.empty())
        GetSystemImageLists();
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(FileName);
    // Unknown types get the empty key, so they share entry 0, the plain file icon.
    const QString key = mime.isValid() && !mime.isDefault() ? mime.name() : QString();
    Last_shfi.IconIndex = 0;
    Last_shfi.TypeName = GetFileTypeName(FileName);
    if (key.isEmpty())
        return 0;
    for (size_t i = 0; i < SystemImageLists.Keys.size(); ++i)
        if (SystemImageLists.Keys[i] == key) {
            Last_shfi.IconIndex = int(i);
            return int(i);
        }
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull())
        return 0;
    // Icons and Keys grow together, because an index found in one is used in the other.
    SystemImageLists.Icons.push_back(icon);
    SystemImageLists.Keys.push_back(key);
    Last_shfi.IconIndex = int(SystemImageLists.Icons.size() - 1);
    return Last_shfi.IconIndex;
}

QString GetFileTypeName(const QString &FileName)
{
    // Goes by the name alone, so the file need not exist.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(FileName, QMimeDatabase::MatchExtension);
    if (mime.isValid() && !mime.isDefault() && !mime.comment().isEmpty())
        return mime.comment();
    return QFileInfo(FileName).suffix().toUpper() + QStringLiteral(" File");
}
