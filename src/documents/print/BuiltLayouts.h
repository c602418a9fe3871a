#pragma once

// The print layouts the program builds itself: what a document prints when its type has no
// stored layout, and the design a new layout starts from in the designer. Each kind of
// document (sales and purchases, vouchers, store documents) registers its builder by its
// main type at start; a builder composes the layout from the pieces below.
//
// A built layout is designed left to right in millimetres; printed in Arabic it is
// mirrored by the report engine like every stored design. Its labels are in the language
// it is built for.

#include <QList>
#include <QString>
#include <functional>

#include "foundation/BiRecords.h"

namespace report {
class TVReportBase;
}

// The reserved layout id of "the built layout of the document's type".
constexpr quint32 kBuiltLayoutRepId = 0x7FFFFFFF;

using TBuiltLayoutFn = std::function<bool(int DocTypeId, TLangOption Lang, report::TVReportBase &Rep)>;
void RegisterBuiltLayout(int MainType, const TBuiltLayoutFn &Fn);
bool HasBuiltLayout(int MainType);
// Builds the layout of a document type of that main type into Rep (emptied first).
bool BuildDocLayout(int MainType, int DocTypeId, TLangOption Lang, report::TVReportBase &Rep);
// The same layout as the design text a stored layout holds (the round trip every stored
// design makes); empty when the main type has no builder.
QByteArray BuiltLayoutDesign(int MainType, int DocTypeId, TLangOption Lang);

namespace builtlayout {

struct TText
{
    const char *Arabic;
    const char *Latin;
    QString In(TLangOption Lang) const { return QString::fromUtf8(Lang == loArabic ? Arabic : Latin); }
};

// The text format of a printed field that shows a number with at least the money decimals
// (format 1 is the amount in words).
constexpr int kFmtMoney = 2;

// A labelled value of the header or of the totals: the label, and the report field code
// whose text is printed beside it.
struct TLabelled
{
    TText Label;
    int Code;
};

// A column of the lines: its title, the line field code (2100 + the column), its width in
// millimetres, whether it is a number (aligned to the end) and the text format the printed
// field asks its report for (0 none; kFmtMoney for a price printed beside amounts).
struct TColumn
{
    TText Title;
    int Code;
    double Width;
    bool Number;
    int TextFmt = 0;
};

struct TDocLayout
{
    TText Title;
    // A report field printed as the title instead (the document type's name: 1101).
    int TitleCode = 0;
    // Printed under the title in the other language, so that a bilingual title reads whole.
    bool BilingualTitle = true;
    QList<TLabelled> Header;
    QList<TColumn> Columns;
    QList<TLabelled> Totals;
    // Lines under the totals whose labels and values both come from the document (as many
    // as it has: its payments): two report fields, each a text of lines, the labels' and
    // the values' (0: none). Built one line high; the print makes them as high as their lines.
    int ListedLabels = 0;
    int ListedValues = 0;
    // The report field code of the QR code (0: none) and of the amount in words (0: none).
    int QrCode = 0;
    int AmountInWords = 0;
    TText Footer{"", ""};
    // A roll of 80 mm (the point of sale's printer) instead of an A4 page.
    bool Receipt = false;
};

// Builds the document's layout: the company's name, address and VAT number, the title,
// the header's labelled values, the lines as a table, the totals and the QR code.
void Build(report::TVReportBase &Rep, const TDocLayout &Layout, TLangOption Lang);

} // namespace builtlayout
