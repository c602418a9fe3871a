#pragma once

// File-type names and icons for the attachments list of the document window.

#include <QIcon>
#include <QString>
#include <vector>

class QListWidget;

// The icons of the file types met so far, large and small, by index.
struct TSystemImageLists
{
    std::vector<QIcon> Icons;
    std::vector<QString> Keys; // the type of each icon
};
extern TSystemImageLists SystemImageLists;

// The desktop's last answer about a file: its icon index and its type name.
struct TShFileInfo
{
    int IconIndex = 0;
    QString TypeName;
};
extern TShFileInfo Last_shfi;

// Starts the icon lists afresh (each time the attachments tab is set up).
void GetSystemImageLists();
// Large icons for the normal view, small ones for the small-icon view.
void SetListViewImgListSys(QListWidget *ListView, bool SmallIcons = false);
// The index of the file type's icon in SystemImageLists (0 when the desktop has none).
int GetSystImgListIndex(const QString &FileName);
// The desktop's name of the file's type; else its extension upper-cased and " File".
QString GetFileTypeName(const QString &FileName);
