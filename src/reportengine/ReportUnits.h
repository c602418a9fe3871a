#pragma once

// Geometry, units and paper sizes of the report engine. Every report length is a double in
// millimetres; the design surface assumes 96 pixels per inch.

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace report {

struct TVR_Point {
    double x = 0;
    double y = 0;
    bool operator==(const TVR_Point &) const = default;
};
using TVR_PointArray = QList<TVR_Point>;

struct TVR_Rect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    bool operator==(const TVR_Rect &) const = default;
};

struct TVR_Bounds {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool operator==(const TVR_Bounds &) const = default;
};

enum TVR_HorizAlign : unsigned char { vrhfaNone, vrhfaLeft, vrhfaCenter, vrhfaRight, vrhfaWidth };
enum TVR_VertAlign : unsigned char { vrvfaNone, vrvfaTop, vrvfaMiddle, vrvfaBottom, vrvfaHeight };
enum TVR_Direction { vrdLeftToRight, vrdRightToLeft };
enum TVR_BiDiMode { vrbdLeftToRight, vrbdRightToLeft, vrbdBiDi };
enum TVR_PrintOrientation { vrpoPortrait, vrpoLandscape };
enum TVR_Output { vroScreen, vroPrinter };
enum TVR_LineType { vrltHorizontal, vrltVertical, vrltDiagonal };
enum TVR_LineAlignment { vrlaLeft, vrlaCenter, vrlaRight, vrlaTop, vrlaMiddle, vrlaBottom, vrlaNone };
enum TVR_FormStyle { vrfsNormal, vrfsMDIChild };
enum TVR_PaperSize {
    vrpsA0, vrpsA1, vrpsA2, vrpsA3, vrpsA4, vrpsA5, vrpsA6, vrpsA7, vrpsA8, vrpsA9, vrpsA10,
    vrpsB0, vrpsB1, vrpsB2, vrpsB3, vrpsB4, vrpsB5, vrpsB6, vrpsB7, vrpsB8, vrpsB9, vrpsB10,
    vrpsC0, vrpsC1, vrpsC2, vrpsC3, vrpsC4, vrpsC5, vrpsC6, vrpsC7, vrpsC8, vrpsC9, vrpsC10,
    vrpsCustom, vrpsLetter, vrpsLegal, vrpsLedger, vrpsTabloid, vrpsExecutive
};

// Font styles travel as four bits: bold 1, italic 2, underline 4, strike-out 8.
int IntToFontStyle(int v);
int FontStyleToInt(int style);

TVR_Point VPoint(double x, double y);
TVR_Rect VRect(double left, double top, double right, double bottom);
TVR_Bounds RectBounds(double left, double top, double width, double height);

inline constexpr int _PixelsPerInch = 96;
double Pix2mm(double pixels);
int mm2Pix(double mm);
QList<QPoint> VrPointArr2PointArr(const TVR_PointArray &points, double scale);
int GetHorizontalDPI();
int GetVerticalDPI();

// Numbers are always written with "." so that a design reads the same on every workstation.
QString BoundsToStr(const TVR_Bounds &b);
QString RectToStr(const TVR_Rect &r);
QString PointToStr(const TVR_Point &p);
QString FloatToStr(double v); // the general float form ("210", "12.5")
QString GetBoundValue(QString &text, QChar separator);
TVR_Bounds StrToBoundsDef(const QString &text, const TVR_Bounds &def);
TVR_Rect StrToRectDef(const QString &text, const TVR_Rect &def);
TVR_Point StrToPointDef(const QString &text, const TVR_Point &def);
QString PointArrayToStr(const TVR_PointArray &points);
TVR_PointArray StrToPointArray(const QString &text);
QString BooleanToStr(bool v);
bool StrToBooleanDef(const QString &text, bool def);
int StrToIntDef(const QString &text, int def);
double StrToFloatDef(const QString &text, double def);

void GetPaperSizeNames(QStringList &names, QList<int> *objects = nullptr);
// Leaves width and height alone for a value outside the enumeration.
void GetPaperDim(int size, double &width, double &height);

// The text formatter of system fields: knows only "%d" (the next number) and "%%". Any other
// placeholder stays as written, and a missing number prints as 0, so a design's format text
// can never read memory it was not given.
QString FormatNumbers(const QString &format, const QList<long long> &numbers);

} // namespace report
