/*
 * Opens a zip archive read-only, reads and checks its entries once, and indexes them by
 * upper-cased name. Later lookups go through ResourceBytes, which finds the index and runs
 * ReadEntry again under FReadLock. The text, SQL and picture loaders are thin layers over it, so a
 * missing resource reaches them as empty bytes or a false Found. LoadResource alone keeps its
 * result in the engine, in ResSt.
 */
#include "foundation/resources/ResEngine.h"

#include <algorithm>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>
#include <zlib.h>

#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"

namespace {

// Builds the same form the constructor stores, so "query" and "Abc" look up "QUERY/ABC".
QString entryKey(const QString &ResType, const QString &ResId)
{
    return (ResType + QLatin1Char('/') + ResId).toUpper();
}

} // namespace

TResEngine::TResEngine(const QString &DllName) : FFileName(DllName)
{
    // A missing file leaves FDamaged false, which lets CheckQueryDll tell "not found" from
    // "damaged".
    if (DllName.isEmpty() || !QFile::exists(DllName))
        return;
    // Must be set before the loop below, because ReadEntry measures packed sizes against it.
    FFileSize = QFileInfo(DllName).size();
    int err = 0;
    // ZIP_CHECKCONS compares the central directory with every entry's local header.
    ResDLLMod = zip_open(QFile::encodeName(DllName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (ResDLLMod == nullptr) {
        FDamaged = true;
        return;
    }
    const zip_int64_t n = zip_get_num_entries(ResDLLMod, 0);
    QByteArray data;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *name = zip_get_name(ResDLLMod, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // No lock is needed here, since no other thread can hold the object during construction.
        // The bytes are read just for their checks and then overwritten by the next entry.
        if (name == nullptr || !ReadEntry(i, data)) {
            FDamaged = true;
            break;
        }
        // Names that differ only in letter case share one key, and the later entry replaces the
        // earlier.
        FIndex.insert(QString::fromUtf8(name).toUpper(), i);
    }
    // One bad entry gives up the whole archive; IsLoaded depends on the null pointer set here.
    if (FDamaged) {
        zip_discard(ResDLLMod);
        ResDLLMod = nullptr;
        FIndex.clear();
    }
}

bool TResEngine::ReadEntry(qint64 Index, QByteArray &Data) const
{
    Data.clear();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(ResDLLMod, zip_uint64_t(Index), 0, &st) != 0)
        return false;
    // Each of these fields is used below, so an entry that lacks one is refused.
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    if ((st.valid & needed) != needed)
        return false;
    // The sizes must fit the file: the packed bytes lie inside it, a stored entry is as long
    // as its packed bytes, and deflate packs at most about 1032 to 1. A wrong size field
    // is refused here, before anything is allocated for it.
    if (st.comp_size > zip_uint64_t(FFileSize))
        return false;
    // For an entry that is not stored, 10 packed bytes may announce at most 10 * 1032 + 64 = 10384
    // bytes.
    if (st.comp_method == ZIP_CM_STORE) {
        if (st.size != st.comp_size)
            return false;
    } else if (st.size > st.comp_size * 1032 + 64) {
        return false;
    }
    zip_file_t *f = zip_fopen_index(ResDLLMod, zip_uint64_t(Index), 0);
    if (f == nullptr)
        return false;
    Data.resize(qsizetype(st.size));
    zip_uint64_t got = 0;
    bool ok = true;
    // zip_fread may deliver less than asked for, so reading goes on until the announced size is
    // reached. An end or an error before that fails the entry.
    while (got < st.size) {
        const zip_int64_t r = zip_fread(f, Data.data() + got, st.size - got);
        if (r <= 0) {
            ok = false;
            break;
        }
        got += zip_uint64_t(r);
    }
    // Nothing may follow the announced size.
    char extra = 0;
    // Zero means a proper end. A further byte and a read error both give a nonzero answer and fail
    // the entry.
    if (ok && zip_fread(f, &extra, 1) != 0)
        ok = false;
    zip_fclose(f);
    // libzip checks the CRC only when an entry is read to its end; check it here for
    // every entry, stored ones included.
    if (ok && st.size > 0) {
        uLong crc = crc32(0L, Z_NULL, 0);
        for (zip_uint64_t off = 0; off < st.size;) {
            // crc32 takes a 32-bit length, so large data goes in pieces of at most 1 GiB; 2.5 GiB
            // takes three rounds.
            const uInt chunk = uInt(std::min<zip_uint64_t>(st.size - off, 1u << 30));
            crc = crc32(crc, reinterpret_cast<const Bytef *>(Data.constData() + off), chunk);
            off += chunk;
        }
        ok = zip_uint32_t(crc) == st.crc;
    } else if (ok) {
        // The CRC of no bytes is 0, so an empty entry must carry that value.
        ok = st.crc == 0;
    }
    if (!ok)
        Data.clear();
    return ok;
}

TResEngine::~TResEngine()
{
    ResSt.reset();
    // Closes the archive without writing anything back.
    if (ResDLLMod != nullptr)
        zip_discard(ResDLLMod);
}

bool TResEngine::FindResource(const QString &ResId, const QString &ResType) const
{
    return IsLoaded() && FIndex.contains(entryKey(ResType, ResId));
}

QByteArray TResEngine::ResourceBytes(const QString &ResId, const QString &ResType, bool *Found) const
{
    // Cleared first, so each early return below reports the resource as missing. An entry that
    // fails its checks on this second read is reported the same way.
    if (Found)
        *Found = false;
    if (!IsLoaded())
        return {};
    const auto it = FIndex.constFind(entryKey(ResType, ResId));
    if (it == FIndex.constEnd())
        return {};
    QByteArray data;
    {
        const std::lock_guard<std::mutex> reading(FReadLock);
        if (!ReadEntry(it.value(), data))
            return {};
    }
    if (Found)
        *Found = true;
    return data;
}

QIODevice *TResEngine::LoadResource(const QString &ResId, const QString &ResType)
{
    // The previous stream is destroyed even when this call then finds nothing, so callers must not
    // keep an older pointer. The engine owns the stream.
    ResSt.reset();
    bool found = false;
    const QByteArray data = ResourceBytes(ResId, ResType, &found);
    if (!found)
        return nullptr;
    ResSt = std::make_unique<QBuffer>();
    // The data must be set before opening, because QBuffer ignores setData while it is open.
    ResSt->setData(data);
    ResSt->open(QIODevice::ReadOnly);
    return ResSt.get();
}

QString TResEngine::LoadStrings(QStringList &L, const QString &Code, const QString &ResType) const
{
    const QString text = LoadString(Code, ResType);
    TSimpleStringList lines;
    lines.SetText(text);
    // L is replaced in every case, also when the resource is missing.
    L = lines.ToStringList();
    return text;
}

QString TResEngine::LoadString(const QString &Code, const QString &ResType) const
{
    return QString::fromUtf8(ResourceBytes(Code, ResType));
}

QString TResEngine::LoadText(const QString &Code) const { return LoadString(Code, QStringLiteral("TEXT")); }

QString TResEngine::LoadSql(const QString &SqlCode) const
{
    // The text as stored, not its lines: a line break inside a quoted value is data.
    return RemoveRemarks(LoadString(SqlCode, QStringLiteral("QUERY")));
}

QString TResEngine::GetSql(const QString &SqlCode, QChar LangChar) const
{
    QString sql = LoadSql(SqlCode);
    // Runs after the remarks are removed. With the language character "R", "Name$LangChar" becomes
    // "NameR"; the match is on plain text, so letters right after the mark do not prevent it.
    if (!sql.isEmpty())
        sql.replace(QStringLiteral("$LangChar"), QString(LangChar), Qt::CaseInsensitive);
    return sql;
}

QString TResEngine::GetRawSql(const QString &SqlCode) const { return LoadString(SqlCode, QStringLiteral("QUERY")); }

void TResEngine::LoadResourceBmp(QImage &Bitmap, const QString &ResId) const
{
    bool found = false;
    const QByteArray bmp = ResourceBytes(ResId, QStringLiteral("BMP"), &found);
    // A BMP entry that exists but does not decode ends the search: the JPG entry is tried only
    // when there is no BMP entry.
    if (found) {
        QImage img;
        if (img.loadFromData(bmp))
            Bitmap = img;
        return;
    }
    LoadResourceJpg(Bitmap, ResId);
}

QImage TResEngine::GetResourceBmp(const QString &ResId, QImage::Format PixelFormat) const
{
    QImage img;
    LoadResourceBmp(img, ResId);
    return img.isNull() ? img : img.convertToFormat(PixelFormat);
}

void TResEngine::LoadResourceJpg(QImage &Bitmap, const QString &ResId) const
{
    bool found = false;
    const QByteArray jpg = ResourceBytes(ResId, QStringLiteral("JPG"), &found);
    if (!found)
        return;
    QImage img;
    if (img.loadFromData(jpg, "JPG"))
        Bitmap = img;
}

QImage TResEngine::GetResourceJpg(const QString &ResId) const
{
    QImage img;
    LoadResourceJpg(img, ResId);
    return img;
}

void TResEngine::LoadResourceImageList(QList<QImage> &ImageList, const QString &ResId, int ImageWidth) const
{
    const QImage strip = GetResourceBmp(ResId, QImage::Format_RGB888);
    if (strip.isNull() || strip.width() == 0)
        return;
    // A strip 70 wide and 16 high with ImageWidth 0 gives w = 16 and four tiles, at x 0, 16, 32
    // and 48; the last 6 columns are dropped.
    const int w = ImageWidth > 0 ? ImageWidth : strip.height();
    ImageList.clear();
    if (w <= 0)
        return;
    const QRgb mask = qRgb(0xFF, 0x00, 0xFF);
    for (int x = 0; x + w <= strip.width(); x += w) {
        // ARGB32 gives each pixel the 32-bit layout that the QRgb pointer below expects, and an
        // alpha channel to clear. The comparison leaves alpha out, and a pixel set to 0 is fully
        // transparent.
        QImage tile = strip.copy(x, 0, w, strip.height()).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < tile.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(tile.scanLine(y));
            for (int i = 0; i < tile.width(); ++i)
                if ((line[i] & 0x00FFFFFF) == (mask & 0x00FFFFFF))
                    line[i] = 0;
        }
        ImageList.append(tile);
    }
}

QString ProgQueryDllPath()
{
    // applicationDirPath needs an application object, so without one the current folder is used.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(dir).filePath(QString::fromLatin1(ProgQueryDll));
}

bool CheckQueryDll(const QString &FileName, QString &ErrMsg)
{
    ErrMsg.clear();
    // This opens the library in full, checks included, and closes it again on return.
    const TResEngine res(FileName);
    if (res.IsLoaded())
        return true;
    ErrMsg = res.IsDamaged() ? QStringLiteral("File %1 is damaged").arg(FileName)
                             : QStringLiteral("File %1 not found").arg(FileName);
    return false;
}
