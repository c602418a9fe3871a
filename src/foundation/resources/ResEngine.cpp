#include "foundation/resources/ResEngine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <zip.h>

#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"

namespace {

QString entryKey(const QString &ResType, const QString &ResId)
{
    return (ResType + QLatin1Char('/') + ResId).toUpper();
}

} // namespace

TResEngine::TResEngine(const QString &DllName) : FFileName(DllName)
{
    if (DllName.isEmpty() || !QFile::exists(DllName))
        return;
    int err = 0;
    ResDLLMod = zip_open(QFile::encodeName(DllName).constData(), ZIP_RDONLY, &err);
    if (ResDLLMod == nullptr)
        return;
    const zip_int64_t n = zip_get_num_entries(ResDLLMod, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *name = zip_get_name(ResDLLMod, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (name != nullptr)
            FIndex.insert(QString::fromUtf8(name).toUpper(), i);
    }
}

TResEngine::~TResEngine()
{
    ResSt.reset();
    if (ResDLLMod != nullptr)
        zip_discard(ResDLLMod);
}

bool TResEngine::FindResource(const QString &ResId, const QString &ResType) const
{
    return IsLoaded() && FIndex.contains(entryKey(ResType, ResId));
}

QByteArray TResEngine::ResourceBytes(const QString &ResId, const QString &ResType, bool *Found) const
{
    if (Found)
        *Found = false;
    if (!IsLoaded())
        return {};
    const auto it = FIndex.constFind(entryKey(ResType, ResId));
    if (it == FIndex.constEnd())
        return {};
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(ResDLLMod, zip_uint64_t(it.value()), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return {};
    zip_file_t *f = zip_fopen_index(ResDLLMod, zip_uint64_t(it.value()), 0);
    if (f == nullptr)
        return {};
    QByteArray data(qsizetype(st.size), '\0');
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got < 0 || zip_uint64_t(got) != st.size)
        return {};
    if (Found)
        *Found = true;
    return data;
}

QIODevice *TResEngine::LoadResource(const QString &ResId, const QString &ResType)
{
    ResSt.reset();
    bool found = false;
    const QByteArray data = ResourceBytes(ResId, ResType, &found);
    if (!found)
        return nullptr;
    ResSt = std::make_unique<QBuffer>();
    ResSt->setData(data);
    ResSt->open(QIODevice::ReadOnly);
    return ResSt.get();
}

QString TResEngine::LoadStrings(QStringList &L, const QString &Code, const QString &ResType) const
{
    const QString text = LoadString(Code, ResType);
    TSimpleStringList lines;
    lines.SetText(text);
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
    QStringList lines;
    LoadStrings(lines, SqlCode, QStringLiteral("QUERY"));
    RemoveRemarks(lines);
    return lines.join(QLatin1Char('\n'));
}

QString TResEngine::GetSql(const QString &SqlCode, QChar LangChar) const
{
    QString sql = LoadSql(SqlCode);
    if (!sql.isEmpty())
        sql.replace(QStringLiteral("$LangChar"), QString(LangChar), Qt::CaseInsensitive);
    return sql;
}

QString TResEngine::GetRawSql(const QString &SqlCode) const { return LoadString(SqlCode, QStringLiteral("QUERY")); }

void TResEngine::LoadResourceBmp(QImage &Bitmap, const QString &ResId) const
{
    bool found = false;
    const QByteArray bmp = ResourceBytes(ResId, QStringLiteral("BMP"), &found);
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
    const int w = ImageWidth > 0 ? ImageWidth : strip.height();
    ImageList.clear();
    if (w <= 0)
        return;
    const QRgb mask = qRgb(0xFF, 0x00, 0xFF);
    for (int x = 0; x + w <= strip.width(); x += w) {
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
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(dir).filePath(QString::fromLatin1(ProgQueryDll));
}

bool CheckQueryDll(const QString &FileName, QString &ErrMsg)
{
    ErrMsg.clear();
    if (TResEngine(FileName).IsLoaded())
        return true;
    ErrMsg = QStringLiteral("File %1 not found").arg(FileName);
    return false;
}
