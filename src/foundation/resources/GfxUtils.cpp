/*
 * Turns bytes, streams and files into pictures and stretches a skin picture over a larger or
 * smaller one. The byte and stream loaders all end in decode, which takes the format from the
 * picture kind and not from the data, while the file loader leaves the choice to QImageReader.
 * AdjustBitmapSize works on pictures already loaded and relies on its drawing order, because later
 * pieces paint over earlier ones.
 */
#include "foundation/resources/GfxUtils.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>
#include <QPainter>

namespace {

const char *formatOf(TImgType t)
{
    switch (t) {
    case itJPG:
        return "JPG";
    case itPNG:
        return "PNG";
    case itBMP:
        return "BMP";
    case itGIF:
        return "GIF";
    default:
        return nullptr;
    }
}

bool decode(const QByteArray &data, TImgType t, QImage &out)
{
    const char *fmt = formatOf(t);
    if (fmt == nullptr || data.isEmpty())
        return false;
    QImage img;
    if (!img.loadFromData(data, fmt) || img.isNull())
        return false;
    // Assigned only after a successful decode, so the caller's picture survives a failure.
    out = img;
    return true;
}

QByteArray readAllFromStart(QIODevice *s)
{
    if (s == nullptr)
        return {};
    // A sequential device cannot seek, so it is read from where it stands.
    if (!s->isSequential())
        s->seek(0);
    return s->readAll();
}

} // namespace

QRect MakeBoundsRect(int x, int y, int w, int h) { return QRect(QPoint(x, y), QSize(w, h)); }

TImgType ImgTypeFromExt(const QString &Ext)
{
    QString e = Ext;
    if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    e = e.toUpper();
    if (QStringLiteral("JPG/JPEG").contains(e))
        return itJPG;
    if (QStringLiteral("BMP").contains(e))
        return itBMP;
    if (QStringLiteral("PNG").contains(e))
        return itPNG;
    if (QStringLiteral("GIF").contains(e))
        return itGIF;
    return itOther;
}

bool LoadBitmap(const QString &FileName, QImage &Bitmap)
{
    QImageReader reader(FileName);
    QImage img;
    if (!reader.read(&img) || img.isNull()) {
        Bitmap = QImage();
        return false;
    }
    Bitmap = img;
    return true;
}

bool LoadBitmap(const void *P, int Sz, const QString &Ext, QImage &Bitmap)
{
    QImage img;
    if (!LoadGraphic(P, Sz, Ext, img))
        return false;
    Bitmap = img;
    return true;
}

bool LoadGraphic(const void *P, int Sz, const QString &Ext, QImage &g)
{
    // A negative size must stop here: QByteArray would take it as a request to measure the bytes
    // up to a zero byte.
    if (Ext.isEmpty() || Sz <= 0 || P == nullptr)
        return false;
    return decode(QByteArray(static_cast<const char *>(P), Sz), ImgTypeFromExt(Ext), g);
}

bool LoadGraphic(QIODevice *Stream, const QString &Ext, QImage &g)
{
    if (Ext.isEmpty())
        return false;
    return LoadGraphic(Stream, ImgTypeFromExt(Ext), g);
}

bool LoadGraphic(QIODevice *Stream, TImgType ImgType, QImage &g)
{
    return decode(readAllFromStart(Stream), ImgType, g);
}

void AdjustBitmapSize(const QImage &Src, QImage &Dst, int Bw)
{
    if (Src.isNull() || Dst.isNull())
        return;
    const int W = Src.width(), H = Src.height();
    const int DW = Dst.width(), DH = Dst.height();
    QPainter p(&Dst);
    // Source mode copies alpha as it is; blending would let earlier layers show through
    // transparent skin pixels.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRect(0, 0, DW, DH), Src, QRect(0, 0, W, H));
    if (W < DW || H < DH) {
        const int w = W / 2, h = H / 2;
        p.drawImage(QRect(0, 0, DW, DH), Src, QRect(w - 1, h - 1, Bw, Bw));
        if (W < DW) {
            // The band overlaps both corners by Bw. With W = 20, DW = 50 and Bw = 2 it is 34 wide
            // and covers x 8 to 41, while the corners drawn last take 0 to 9 and 40 to 49.
            const int width = DW + 2 * Bw - W;
            p.drawImage(QRect(w - Bw, 0, width, h), Src, QRect(w, 0, 1, h));
            p.drawImage(QRect(w - Bw, DH - h, width, h), Src, QRect(w, H - h, 1, h));
        }
        if (H < DH) {
            const int height = DH - H + 2;
            p.drawImage(QRect(0, h - 1, w, height), Src, QRect(0, H - h, w, 1));
            p.drawImage(QRect(DW - w, h - 1, w, height), Src, QRect(W - w, H - h, w, 1));
        }
    }
    // Half of the smaller size, so a corner never exceeds either picture.
    const int c = qMin(DW, W) / 2, d = qMin(DH, H) / 2;
    p.drawImage(QPoint(0, 0), Src, QRect(0, 0, c, d + 1));
    p.drawImage(QPoint(DW - c, 0), Src, QRect(W - c, 0, c, d));
    p.drawImage(QPoint(0, DH - d), Src, QRect(0, H - d, c + 1, d));
    p.drawImage(QPoint(DW - c, DH - d), Src, QRect(W - c, H - d, c, d));
}
