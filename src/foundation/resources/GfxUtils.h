#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include "foundation/resources/ResEngine.h"

class QIODevice;

// The rectangle from (x, y) of width w and height h.
QRect MakeBoundsRect(int x, int y, int w, int h);

// The picture kind of a file extension: a leading "." is dropped and the rest upper-cased;
// JPEG when it occurs inside "JPG/JPEG", else bitmap inside "BMP", PNG inside "PNG", GIF
// inside "GIF", else other.
TImgType ImgTypeFromExt(const QString &Ext);

// Loads any picture format known to the reader; on failure Bitmap is emptied and the
// answer is false.
bool LoadBitmap(const QString &FileName, QImage &Bitmap);
// Decodes Sz bytes at P as a picture of extension Ext into Bitmap; false, Bitmap
// unchanged, when they do not decode.
bool LoadBitmap(const void *P, int Sz, const QString &Ext, QImage &Bitmap);

// A picture decoded from bytes or a stream (read from its start) by the kind of its
// extension: JPEG, PNG, bitmap or GIF. False, g unchanged, for an empty extension, no
// bytes, another kind, or bytes that do not decode.
bool LoadGraphic(const void *P, int Sz, const QString &Ext, QImage &g);
bool LoadGraphic(QIODevice *Stream, const QString &Ext, QImage &g);
bool LoadGraphic(QIODevice *Stream, TImgType ImgType, QImage &g);

// Draws the skin picture Src over the whole of Dst (Dst keeps its size) so that its
// corners stay unscaled and its edges are stretched from one-pixel samples; the middle is
// filled from the Bw x Bw square at Src's centre.
void AdjustBitmapSize(const QImage &Src, QImage &Dst, int Bw);
