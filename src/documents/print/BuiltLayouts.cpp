#include "documents/print/BuiltLayouts.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>

#include "reportengine/BarCodeFields.h"
#include "reportengine/PrintFonts.h"
#include "reportengine/ReportBase.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportModel.h"

using namespace report;

namespace {

QMap<int, TBuiltLayoutFn> &Builders()
{
    static QMap<int, TBuiltLayoutFn> builders;
    return builders;
}

} // namespace

void RegisterBuiltLayout(int MainType, const TBuiltLayoutFn &Fn)
{
    Builders()[MainType] = Fn;
}

bool HasBuiltLayout(int MainType)
{
    return Builders().contains(MainType);
}

bool BuildDocLayout(int MainType, int DocTypeId, TLangOption Lang, TVReportBase &Rep)
{
    const auto it = Builders().constFind(MainType);
    return it != Builders().constEnd() && it.value() && it.value()(DocTypeId, Lang, Rep);
}

QByteArray BuiltLayoutDesign(int MainType, int DocTypeId, TLangOption Lang)
{
    TVReportBase rep;
    if (!BuildDocLayout(MainType, DocTypeId, Lang, rep))
        return {};
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    if (!ExportRep(&rep, b))
        return {};
    return b.data();
}

namespace builtlayout {

namespace {

const QString kFont = DefPrintFamily;

// The width in millimetres a text takes in the layouts' font at a size in points (measured
// at a hundred pixels a point, so that no screen's resolution rounds it; estimated where
// no fonts can be measured).
double TextWidthMm(const QString &Text, double Points, bool Bold)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return Text.size() * Points * 0.62 * 25.4 / 72.0;
    return report::TextWidthMm(Text, kFont, Points, Bold);
}

// The lines a text needs in a width when wrapped at its blanks (at most Max).
int LinesNeeded(const QString &Text, double Width, double Points, bool Bold, int Max)
{
    int lines = 1;
    QString current;
    for (const QString &word : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString tried = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (!current.isEmpty() && TextWidthMm(tried, Points, Bold) > Width) {
            ++lines;
            current = word;
        } else {
            current = tried;
        }
    }
    return std::min(lines, Max);
}

class TComposer
{
public:
    TComposer(TVReportBase &Rep, TLangOption Lang, bool Receipt) : FRep(Rep), FLang(Lang), FReceipt(Receipt)
    {
        if (Receipt) {
            Rep.SetPaperWidth(80);
            Rep.SetPaperHeight(297);
            Rep.Page()->SetMargins({4, 4, 4, 4});
        } else {
            Rep.SetPaperSize(vrpsA4);
            Rep.Page()->SetMargins({12, 10, 12, 10});
        }
        const TVR_Rect m = Rep.Page()->GetMargins();
        FWidth = Rep.Page()->PaperWidth() - m.Left - m.Right;
    }

    double Width() const { return FWidth; }
    double FontSize(double A4Size) const { return FReceipt ? A4Size - 1.5 : A4Size; }

    std::shared_ptr<TVR_FText> Text(TVR_Section *Sec, double Left, double Top, double W, double H, int Code,
                                    const QString &Text, int Align, double Size, bool Bold = false)
    {
        auto f = std::dynamic_pointer_cast<TVR_FText>(Sec->AddField(Code >= 2100 && Code < 2200 ? vrftDbText : vrftText));
        if (!f)
            return nullptr;
        f->SetBounds({Left, Top, W, H});
        f->SetFieldCode(Code);
        f->SetOrgText(Text);
        f->SetHAlignment(Align);
        f->SetVAlignment(vrtaLeft);
        f->SetBiDiMode(vrbdBiDi);
        f->SetFont({kFont, FontSize(Size), Bold ? 1 : 0, 0});
        return f;
    }

    // A text that wraps at its blanks onto as many lines as its height holds.
    static void Wrap(const std::shared_ptr<TVR_FText> &F, bool On = true)
    {
        if (!F)
            return;
        F->SetMultiLine(On);
        F->SetWordWrap(On);
    }

    void Rule(TVR_Section *Sec, double Top)
    {
        auto l = std::dynamic_pointer_cast<TVR_FLine>(Sec->AddField(vrftLine));
        if (!l)
            return;
        l->SetLineType(vrltHorizontal);
        l->SetBounds({0, Top, FWidth, 0});
    }

    TVReportBase &FRep;
    TLangOption FLang;
    bool FReceipt;
    double FWidth = 186;
};

// The start and the end of a line in reading order (left and right as designed).
constexpr int kStart = vrtaBidi;
constexpr int kEnd = vrtaBidiX;

} // namespace

void Build(TVReportBase &Rep, const TDocLayout &L, TLangOption Lang)
{
    Rep.Page()->ClearFields();
    Rep.SetDesignLang(vrdLeftToRight);
    TComposer c(Rep, Lang, L.Receipt);
    const double w = c.Width();
    const double line = L.Receipt ? 4.2 : 5.5;
    TVR_Page *page = Rep.Page();

    // The page header: the company, the title and the header's values.
    TVR_Section *head = page->GetHeader();
    double y = 0;
    c.Text(head, 0, y, w, line + 1.5, 1601, QString(), vrtaCenter, 13, true);
    y += line + 1.5;
    c.Text(head, 0, y, w, line, 1602, QString(), vrtaCenter, 8);
    y += line;
    const TText vatNo{"الرقم الضريبي", "VAT number"};
    c.Text(head, 0, y, w * 0.5, line, 0, vatNo.In(Lang) + QStringLiteral(":"), kEnd, 8);
    c.Text(head, w * 0.5 + 1, y, w * 0.5 - 1, line, 1615, QString(), kStart, 8);
    y += line + 1;
    c.Rule(head, y);
    y += 1.5;
    c.Text(head, 0, y, w, line + 1.5, L.TitleCode, L.TitleCode ? QString() : L.Title.In(Lang), vrtaCenter, 12, true);
    y += line + 1.5;
    if (L.BilingualTitle && !L.TitleCode) {
        c.Text(head, 0, y, w, line, 0, L.Title.In(Lang == loArabic ? loLatin : loArabic), vrtaCenter, 9);
        y += line;
    }
    y += 1;
    // Labelled values: one a line on a receipt, two a line on a page; the labels as wide as
    // the longest of them needs, so that none is cut.
    const int perLine = L.Receipt ? 1 : 2;
    const double cell = w / perLine;
    double longest = 0;
    for (const TLabelled &h : L.Header)
        longest = std::max(longest, TextWidthMm(h.Label.In(Lang) + QStringLiteral(":"), c.FontSize(8.5), true));
    const double labelW = std::clamp(longest + 2, cell * 0.3, cell * 0.5);
    for (int i = 0; i < L.Header.size(); ++i) {
        const double x = (i % perLine) * cell;
        c.Text(head, x, y, labelW, line, 0, L.Header[i].Label.In(Lang) + QStringLiteral(":"), kStart, 8.5, true);
        c.Text(head, x + labelW, y, cell - labelW - 1, line, L.Header[i].Code, QString(), kStart, 8.5);
        if (i % perLine == perLine - 1 || i == L.Header.size() - 1)
            y += line;
    }
    head->SetHeight(y + 1);

    // The lines: their titles over the table, one row a line.
    TVR_SectionMain *main = page->GetMainDetails();
    TVR_Section *titles = main->GetHeader();
    TVR_Section *rows = main->GetDetails();
    double total = 0;
    for (const TColumn &col : L.Columns)
        total += col.Width;
    const double scale = total > 0 ? w / total : 1;
    // Each cell keeps a little room on both sides, so that a number at the end of its column
    // never touches the text at the start of the next. Where a number's column meets a
    // column of text, both titles (and both values) stand at that one edge: they keep a
    // wider gap there, or they read as one heading ("Qty Unit").
    const double pad = L.Receipt ? 0.5 : 0.8;
    const double meeting = L.Receipt ? 1 : 2;
    const qsizetype n = L.Columns.size();
    QList<double> widths, padStart(n, pad), padEnd(n, pad);
    for (qsizetype i = 0; i < n; ++i) {
        widths << L.Columns[i].Width * scale;
        if (i + 1 < n && L.Columns[i].Number && !L.Columns[i + 1].Number)
            padEnd[i] = padStart[i + 1] = meeting;
    }
    // A title wider than its column (with a gap to the next title, or the two read as one)
    // takes the room it needs from the widest column of text (the item's name, which has
    // room to spare) while that keeps two thirds of its width: the longer titles of one
    // language stay on one line where the other's fit.
    qsizetype widest = -1;
    for (qsizetype i = 0; i < n; ++i)
        if (!L.Columns[i].Number && (widest < 0 || widths[i] > widths[widest]))
            widest = i;
    if (widest >= 0) {
        double spare = widths[widest] / 3;
        const double gap = L.Receipt ? 1 : 2.5;
        for (qsizetype i = 0; i < n; ++i) {
            const double need = TextWidthMm(L.Columns[i].Title.In(Lang), c.FontSize(8), true) + padStart[i] + padEnd[i] + gap;
            if (i == widest || need <= widths[i] || need - widths[i] > spare)
                continue;
            spare -= need - widths[i];
            widths[widest] -= need - widths[i];
            widths[i] = need;
        }
    }
    // A title still wider than its column wraps, and the titles' row is as high as the
    // tallest title needs.
    int titleLines = 1;
    for (qsizetype i = 0; i < n; ++i)
        titleLines = std::max(titleLines, LinesNeeded(L.Columns[i].Title.In(Lang), widths[i] - padStart[i] - padEnd[i],
                                                      c.FontSize(8), true, 3));
    const double titleTextH = line * titleLines - (titleLines - 1) * 1.2;
    double x = 0;
    if (!L.Columns.isEmpty())
        c.Rule(titles, 0);
    for (qsizetype i = 0; i < n; ++i) {
        const TColumn &col = L.Columns[i];
        const double cw = widths[i];
        const double inner = cw - padStart[i] - padEnd[i];
        c.Wrap(c.Text(titles, x + padStart[i], 0.5, inner, titleTextH, 0, col.Title.In(Lang), col.Number ? kEnd : kStart,
                      8, true),
               titleLines > 1);
        auto cellField = c.Text(rows, x + padStart[i], 0.3, inner, line, col.Code, QString(), col.Number ? kEnd : kStart, 8.5);
        if (cellField && !col.Number)
            cellField->SetCanExpand(true);
        if (cellField && col.TextFmt > 0)
            cellField->SetTextFmtType(col.TextFmt);
        x += cw;
    }
    const double titleH = titleTextH + 1;
    if (!L.Columns.isEmpty()) {
        c.Rule(titles, titleH);
        titles->SetHeight(titleH + 0.5);
        rows->SetHeight(line + 0.6);
    } else {
        titles->SetHeight(0);
        rows->SetHeight(0);
    }

    // The totals, the amount in words and the QR code under the lines.
    TVR_Section *foot = main->GetFooter();
    y = 0.5;
    if (!L.Columns.isEmpty())
        c.Rule(foot, 0);
    const double qr = L.QrCode ? (L.Receipt ? 30 : 32) : 0;
    const double totalsW = L.Receipt ? w : w * 0.55;
    const double totalsX = L.Receipt ? 0 : w - totalsW;
    for (const TLabelled &t : L.Totals) {
        c.Text(foot, totalsX, y, totalsW * 0.6, line, 0, t.Label.In(Lang) + QStringLiteral(":"), kStart, 9, true);
        c.Text(foot, totalsX + totalsW * 0.6, y, totalsW * 0.4, line, t.Code, QString(), kEnd, 9, true);
        y += line;
    }
    if (L.ListedLabels && L.ListedValues) {
        for (auto f : {c.Text(foot, totalsX, y, totalsW * 0.6, line, L.ListedLabels, QString(), kStart, 9, true),
                       c.Text(foot, totalsX + totalsW * 0.6, y, totalsW * 0.4, line, L.ListedValues, QString(), kEnd, 9,
                              true)})
            if (f)
                f->SetMultiLine(true);
        y += line;
    }
    // The amount in words under the totals, in their width: the QR code of a page stands
    // beside them, and the words must not run under it.
    if (L.AmountInWords) {
        c.Wrap(c.Text(foot, totalsX, y + 1, totalsW, line * 2 - 1, L.AmountInWords, QString(), kStart, 8));
        y += line * 2 + 1;
    }
    double qrTop = L.Receipt ? y + 2 : 1.5;
    if (L.QrCode) {
        auto f = std::dynamic_pointer_cast<TVR_FQRCode>(foot->AddField(vrftQR));
        if (f) {
            f->SetBounds({L.Receipt ? (w - qr) / 2 : 0, qrTop, qr, qr});
            f->SetFieldCode(L.QrCode);
        }
        if (L.Receipt)
            y = qrTop + qr;
        else
            y = std::max(y, qrTop + qr);
    }
    const QString footer = L.Footer.In(Lang);
    if (!footer.isEmpty()) {
        c.Wrap(c.Text(foot, 0, y + 1.5, w, line, 0, footer, vrtaCenter, 8));
        y += line + 2;
    }
    foot->SetHeight(y + 1);

    // The page footer: the page of the pages (pages only).
    TVR_Section *pageFoot = page->GetFooter();
    if (!L.Receipt) {
        auto p = std::dynamic_pointer_cast<TVR_FSystem>(pageFoot->AddField(vrftPageOfTotal));
        if (p) {
            p->SetBounds({0, 1, w, line});
            p->SetHAlignment(vrtaCenter);
            p->SetFont({kFont, 7.5, 0, 0});
        }
        pageFoot->SetHeight(line + 2);
    } else {
        pageFoot->SetHeight(0);
    }
    main->AdjustSections();
}

} // namespace builtlayout
