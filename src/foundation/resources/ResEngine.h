#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

class QBuffer;
class QIODevice;
struct zip;

// Reads resources out of a resource library file: a zip archive whose entries are named
// "<TYPE>/<NAME>" (types such as "QUERY", "TEXT", "BMP", "JPG"). Types and names are matched
// without regard to case. A library that cannot be opened leaves IsLoaded false; nothing
// here raises for a missing library or resource.
//
// Every entry is checked when the library is opened (the archive's directory against the
// entries' own headers, each entry's size against what the file can hold, and its CRC),
// and again when it is read: a damaged library is not loaded at all (IsDamaged), so no
// corrupted script ever reaches a database.
class TResEngine
{
public:
    explicit TResEngine(const QString &DllName);
    ~TResEngine();
    TResEngine(const TResEngine &) = delete;
    TResEngine &operator=(const TResEngine &) = delete;

    bool IsLoaded() const { return ResDLLMod != nullptr; }
    // The file exists but is no sound library (damaged or cut short).
    bool IsDamaged() const { return FDamaged; }
    const QString &FileName() const { return FFileName; }

    bool FindResource(const QString &ResId, const QString &ResType) const;
    // A stream over the resource's bytes, kept by the engine until the next call; nullptr
    // when the library is not loaded or the resource is missing.
    QIODevice *LoadResource(const QString &ResId, const QString &ResType);
    // The resource's bytes; Found tells a missing resource from an empty one.
    QByteArray ResourceBytes(const QString &ResId, const QString &ResType, bool *Found = nullptr) const;

    // The resource as lines (UTF-8 text) into L; answers its text, empty when missing.
    QString LoadStrings(QStringList &L, const QString &Code, const QString &ResType) const;
    QString LoadString(const QString &Code, const QString &ResType) const;
    QString LoadText(const QString &Code) const;

    // Named SQL scripts (type "QUERY"). LoadSql answers the script without its
    // comments and blank lines (quoted values as stored); GetSql also replaces every "$LangChar"
    // (any letter case) by the language character; GetRawSql answers the script as
    // stored. A missing script reads as the empty text.
    QString LoadSql(const QString &SqlCode) const;
    QString GetSql(const QString &SqlCode, QChar LangChar) const;
    QString GetRawSql(const QString &SqlCode) const;

    // Picture of type "BMP", else of type "JPG"; Bitmap stays unchanged when neither
    // exists or decodes.
    void LoadResourceBmp(QImage &Bitmap, const QString &ResId) const;
    QImage GetResourceBmp(const QString &ResId, QImage::Format PixelFormat = QImage::Format_RGB888) const;
    void LoadResourceJpg(QImage &Bitmap, const QString &ResId) const;
    QImage GetResourceJpg(const QString &ResId) const;
    // Splits a picture strip into images of ImageWidth pixels (0: square, the strip's
    // height), magenta pixels made transparent. The list is replaced only when the strip
    // loads with a width.
    void LoadResourceImageList(QList<QImage> &ImageList, const QString &ResId, int ImageWidth = 0) const;

private:
    QString FFileName;
    zip *ResDLLMod = nullptr;
    bool FDamaged = false;
    qint64 FFileSize = 0;
    // The entry's bytes, checked against its sizes and CRC; false when they do not match.
    bool ReadEntry(qint64 Index, QByteArray &Data) const;
    // One read of the archive at a time: the library's one archive is shared by every
    // connection's saves (tills on threads of their own read the named scripts at once),
    // and an archive of libzip reads through one file position of its own.
    mutable std::mutex FReadLock;
    QHash<QString, qint64> FIndex; // "TYPE/NAME" upper-cased -> entry index
    std::unique_ptr<QBuffer> ResSt;
};

// The named-SQL library's file name, beside the program.
inline constexpr char ProgQueryDll[] = "Dukanor.dll";
// The library's full name: the program's folder and ProgQueryDll.
QString ProgQueryDllPath();
// Start-up check of the library: true when FileName opens as a library, else false with
// ErrMsg "File <name> not found", or "File <name> is damaged" when it exists but fails its
// checks (the program then ends).
bool CheckQueryDll(const QString &FileName, QString &ErrMsg);

// Picture kinds chosen by a file extension.
enum TImgType { itJPG = 0, itPNG = 1, itBMP = 2, itGIF = 3, itOther = 4 };
