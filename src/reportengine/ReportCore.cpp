/*
 * Builds, loads, saves, previews and prints reports. TReportCore drives one report component and
 * answers its callbacks from the owner's handlers, with company values as the default for known
 * field codes. Printing and preview take the row count first, then the stored design if it loads,
 * and otherwise a layout built from style defaults, the owner's style, the standard page header
 * and footer and the owner's own sections. The free functions do the header layout, text measuring
 * and design storage, and are also reached through replaceable hooks. The component and the style
 * record are the state these steps share.
 */
#include "reportengine/ReportCore.h"

#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/admin/CompanyData.h"
#include "appcore/forms/BaseForm.h"
#include "foundation/db/TransactionGuard.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "reportengine/PrintFonts.h"
#include "reportengine/ReportStorage.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QTextLayout>
#include <QTime>

namespace report {

// These hooks stay empty until InstallReportCoreHooks fills them, so callers test them first.
// Without a hook, loading falls back to the free functions here, the header and footer to the
// one-column versions, and company fields to empty text.
std::function<QString(bool Branch, int Position, TLangOption Lang)> FCompanyRepFldData;
std::function<bool(int Code, QImage &Bitmap)> FCompanyBitmapByCode;
std::function<void(TVR_Section *WorkSec, int FontSize)> _RepCreatePageHeader;
std::function<void(TVR_Section *WorkSec, int FontSize)> _RepCreatePageFooter;
std::function<bool(TVReportBase *Rep, QIODevice &Stream)> _LoadRepFromStorage;
std::function<bool(TVReportBase *Rep, int RepId)> _LoadRepById;

namespace {

using namespace build;
constexpr int coreBold = 1;
// A colour as stored in designs (0x00BBGGRR).
constexpr unsigned coreRgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

// The application's layout direction stands in for the language: right-to-left reads the company
// fields in Arabic, anything else in the Latin form.
TLangOption coreWorkLang() { return QGuiApplication::isRightToLeft() ? loArabic : loLatin; }

TAbstractDbEngine *coreDb() { return AppBaseHelper ? AppBaseHelper->WorkEngine() : nullptr; }

// Sets the section's default font while fields are made and puts the size back after.
struct SectionFontScope {
    TVR_Section *sec;
    double size;
    SectionFontScope(TVR_Section *s, const QString &name, int fontSize) : sec(s), size(s->GetDefFont().Size)
    {
        TVR_Font f = sec->GetDefFont();
        if (!name.isEmpty())
            f.Name = name;
        f.Size = fontSize;
        sec->SetDefFont(f);
    }
    // Only the size goes back. A font name given to the constructor stays on the section, so
    // fields added after the scope still take that face.
    ~SectionFontScope()
    {
        TVR_Font f = sec->GetDefFont();
        f.Size = size;
        sec->SetDefFont(f);
    }
};

void coreBox(TVR_Section *sec, double l, double t, double w, double h, TVR_HorizAlign anchor)
{
    // The fill is written as a decimal number with red in the lowest byte: 219, 255, 255 becomes
    // 16777179.
    AddRepField(sec, vrftRect, l, t, w, h,
                {{"BorderStyle", "0"}, {"BorderColor", "0"}, {"BorderWidth", "2"}, {"HasBorder", "1"},
                 {"FillStyle", "0"}, {"FillColor", QString::number(coreRgb(219, 255, 255))}, {"Transparent", "0"}},
                0, anchor);
}

std::shared_ptr<TVR_Field> coreText(TVR_Section *sec, int code, const QString &text, double l, double t, double w,
                                    double h, int hAlign, int vAlign, TVR_HorizAlign anchor, int fontSize)
{
    return build::Text(sec, vrftText, code, text, l, t, w, h, hAlign, vAlign, anchor, fontSize, true, true);
}

void coreHLine(TVR_Section *sec, int width, double l, double t, double w, TVR_HorizAlign anchor)
{
    build::LineH(sec, width, psSolid, l, t, w, anchor);
}

void corePageOfTotal(TVR_Section *sec, double l, double t, double w, double h, TVR_HorizAlign anchor)
{
    // The font name follows the section, but the size is fixed at 10 whatever size the surrounding
    // font scope has set.
    AddRepField(sec, vrftPageOfTotal, l, t, w, h,
                {{"FontName", sec->GetDefFont().Name}, {"FontSize", "10"}, {"FontStyle", QString::number(coreBold)},
                 {"HAlignment", QString::number(taCenter)}, {"VAlignment", QString::number(vaTop)},
                 {"Transparent", "1"}, {"TextFormat", "(%d / %d)"}},
                0, anchor);
}

} // namespace

namespace build {

std::shared_ptr<TVR_Field> Text(TVR_Section *Sec, int FieldType, int Code, const QString &Txt, double l, double t,
                                double w, double h, int HAlign, int VAlign, TVR_HorizAlign Anchor, int FontSize,
                                bool Bold, bool Transparent, const TVR_PropValues &More)
{
    if (!Sec)
        return nullptr;
    const TVR_Font def = Sec->GetDefFont();
    TVR_PropValues props{{"FontName", def.Name},
                         {"FontSize", FloatToStr(FontSize)},
                         {"FontStyle", QString::number(Bold ? coreBold : 0)},
                         {"HAlignment", QString::number(HAlign)},
                         {"VAlignment", QString::number(VAlign)},
                         {"BiDiMode", QString::number(int(vrbdBiDi))},
                         {"Text", Txt},
                         {"Transparent", Transparent ? "1" : "0"},
                         {"HasBorder", "0"}};
    // Extra properties go last. SetFieldProps applies the list in order, so an entry here
    // overrides a standard one of the same name, such as BiDiMode or HasBorder.
    props += More;
    return AddRepField(Sec, FieldType, l, t, w, h, props, Code, Anchor);
}

// A line's box is as wide (or high) as its pen, so that its kind reads from its bounds too.
std::shared_ptr<TVR_Field> LineH(TVR_Section *Sec, int Width, int Style, double l, double t, double w, TVR_HorizAlign Anchor)
{
    // A pen width of 0 still gets a box one pixel thick, while BorderWidth keeps the 0 that was
    // asked for.
    return AddRepField(Sec, vrftLine, l, t, w, Pix2mm(std::max(Width, 1)),
                       {{"BorderStyle", QString::number(Style)}, {"BorderColor", "0"}, {"BorderWidth", QString::number(Width)},
                        {"LineType", QString::number(int(vrltHorizontal))}, {"LineAlignment", "0"}},
                       0, Anchor);
}

std::shared_ptr<TVR_Field> LineV(TVR_Section *Sec, int Width, int Style, double l, double t, double h)
{
    return AddRepField(Sec, vrftLine, l, t, Pix2mm(std::max(Width, 1)), h,
                       {{"BorderStyle", QString::number(Style)}, {"BorderColor", "0"}, {"BorderWidth", QString::number(Width)},
                        {"LineType", QString::number(int(vrltVertical))}, {"LineAlignment", "0"}},
                       0, vrhfaNone);
}

} // namespace build

void InitRepStyle(TRepStyle &Rs)
{
    Rs.FormStyle = 0;
    // A4 portrait is filled in only when neither flag is set. Otherwise the paper size and
    // orientation already in the style survive, while the fields outside this block are
    // overwritten on each call.
    if (!Rs.SetupForm && !Rs.LoadFromDb) {
        Rs.PaperWidth = 210;
        Rs.PaperHeight = 297;
        Rs.PaperOrient = vrpoPortrait;
    }
    Rs.HeaderHeight = 25;
    Rs.FooterHeight = 10;
    Rs.DetHeaderHeight = 8;
    Rs.DetFooterHeight = 8;
    for (int i = 0; i < 4; ++i)
        Rs.Marg[i] = DefMarg[i];
    Rs.DetLineStyle = 0; // solid
    Rs.MultyRowPages = false;
    // Resetting the style also marks the layout as not built, which is why DoCreateReport sets
    // this flag again after it has called SetRepStyle.
    Rs.Initialized = false;
    Rs.ColsCount = 0;
    Rs.ExpandColIndex = 0;
    Rs.ExpandToFitPage = true;
}

// Reads the field's whole property list, replaces the values whose names match, appends the names
// it does not find and writes the full list back. Properties not named in Props therefore keep
// their values, and an empty Props leaves the field untouched.
void SetFieldProps(TVR_Field *Field, const TVR_PropValues &Props)
{
    if (!Field || Props.isEmpty())
        return;
    TVR_PropList list;
    Field->GetPropNamesAndValues(list, nullptr);
    for (const auto &p : Props) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto &e) { return e.first == p.first; });
        if (it != list.end())
            it->second = p.second;
        else
            list.append(p);
    }
    Field->SetPropNamesAndValues(list, nullptr);
}

// Returns null when there is no section or the section makes no field of this type. Bounds, code
// and alignment are set after the properties, so these arguments have the last word over anything
// Props may say about them.
std::shared_ptr<TVR_Field> AddRepField(TVR_Section *Sec, int FieldType, double l, double t, double w, double h,
                                       const TVR_PropValues &Props, int FieldCode, TVR_HorizAlign Algn)
{
    if (!Sec)
        return nullptr;
    std::shared_ptr<TVR_Field> f = Sec->AddField(FieldType);
    if (!f)
        return nullptr;
    SetFieldProps(f.get(), Props);
    f->AssignBounds(l, t, w, h);
    f->SetFieldCode(FieldCode);
    f->SetHorizAlign(Algn);
    return f;
}

// ---------------------------------------------------------------------------------------
// Standard page header and footer

namespace {

// The company's name is printed whole: where it is wider than its line it is set smaller, down
// to a size still read at a glance, and below that it takes two lines (the box grows where the
// lines under it need the room).
constexpr int NameLeastSize = 10;
// Two lines smaller than this would no longer be read; a name that needs less (one word of
// sixty letters) is printed as small as it must on one line.
constexpr int NameSmallestSize = 5;
// Room kept beside the name: device pixels round the box and the text's width.
constexpr double NameInset = 1;

// What a header field will print: the report's own answer (a window may give its own), or
// the company's value without a report.
QString headerFieldText(TVR_Section *Sec, int Code)
{
    QString text;
    // A report with a handler is asked even for company codes, so the measured text includes the
    // owner's changes. Without one, code 1607 becomes company position 7, and a code outside
    // 1601-1632, such as the title's 10001, gives an empty string.
    if (TVReportBase *rep = Sec->Report(); rep && rep->OnReadTextField)
        rep->ReportReadTextField(-1, Code, text);
    else if (FCompanyRepFldData && Code >= 1601 && Code <= 1632)
        text = FCompanyRepFldData(false, Code - 1600, coreWorkLang());
    return text;
}

// Second is empty when the text goes on one line; the page header tests that to choose between its
// two layouts. Width is filled for the two-line result and stays 0 for the others.
struct TNameFit {
    int Size = 0;
    // Two lines: the first and the second, and the wider one's width at Size.
    QString First, Second;
    double Width = 0;
};

// Finds the largest whole size at which the text fits Room, in stages: the wanted size, smaller
// sizes down to NameLeastSize, two lines starting again from the wanted size, and last one line as
// small as size 1. Empty text fits at the wanted size.
TNameFit fitName(const QString &Name, const QString &Font, int Size, double Room, bool TwoLines = true)
{
    const auto width = [&Font](const QString &Text, int Points) { return TextWidthMm(Text, Font, Points, true); };
    TNameFit fit{Size, {}, {}, 0};
    if (Name.isEmpty() || width(Name, Size) <= Room)
        return fit;
    // Starting from 15 this measures 14, 13, 12 and 11 and then stops at 10 without measuring it,
    // hence the width test that follows the loop.
    for (fit.Size = Size - 1; fit.Size > NameLeastSize && width(Name, fit.Size) > Room; --fit.Size) {
    }
    if (width(Name, fit.Size) <= Room)
        return fit;
    // Callers that allow one line only get a size back in any case, down to 1 even if the text is
    // still too wide there.
    if (!TwoLines) {
        for (; fit.Size > 1 && width(Name, fit.Size) > Room; --fit.Size) {
        }
        return fit;
    }
    // The two lines break at the blank that leaves the wider of them narrowest.
    const QString name = Name.simplified();
    qsizetype cut = -1;
    double widest = 0;
    for (qsizetype i = name.indexOf(QLatin1Char(' ')); i >= 0; i = name.indexOf(QLatin1Char(' '), i + 1)) {
        // Both halves are measured at the full size, since only their relation matters for the
        // choice. With letters of equal width, "AAA BB CCCC" gives 7 when cut at the first blank
        // and 6 at the second, so the second wins; on a tie the earlier blank stays.
        const double w = std::max(width(name.left(i), Size), width(name.mid(i + 1), Size));
        if (cut < 0 || w < widest) {
            cut = i;
            widest = w;
        }
    }
    if (cut >= 0) {
        const QString first = name.left(cut), second = name.mid(cut + 1);
        // Starts from the full size again, because each half is narrower than the whole name. Two
        // lines can therefore end up in larger type than the one-line attempt had reached.
        int s = Size;
        for (; s > NameSmallestSize && std::max(width(first, s), width(second, s)) > Room; --s) {
        }
        // The loop leaves NameSmallestSize unmeasured, so a result of exactly that size has to
        // prove that it fits before it is accepted.
        if (s > NameSmallestSize || std::max(width(first, s), width(second, s)) <= Room)
            return {s, first, second, std::max(width(first, s), width(second, s))};
    }
    // Reached when the name has no blank or its halves are too wide even at NameSmallestSize. The
    // size falls from 10 until the whole name fits one line, and stops at 1.
    for (fit.Size = NameLeastSize; fit.Size > 1 && width(Name, fit.Size) > Room; --fit.Size) {
    }
    return fit;
}

} // namespace

// Measures all texts first and adds the fields afterwards, because the two boxes need the extra
// height of the lines inside them. The measures are taken from the texts as they read now, while
// the title and company fields are stored with a code and no text.
void RepCreatePageHeader(TVR_Section *WorkSec, int FontSize)
{
    if (!WorkSec)
        return;
    SectionFontScope font(WorkSec, QStringLiteral("Times New Roman"), FontSize);
    constexpr double boxTop = 0.26, boxHeight = 22, textWidth = 71.5;
    // The company's lines: the name (1.6, 6 high), the second line (8.5) and the third (14.6),
    // each at least as high as its text's line in the face that prints it (a line of Arabic
    // letters is the taller); the lines under a taller one move down and the boxes grow.
    constexpr double nameTop = 1.6, nameHeight = 6, secondTop = 8.5, secondHeight = 5.6, thirdTop = 14.6,
                     thirdHeight = 5.3;
    // The title (3.6, 7 high) and the print date (12) beside them.
    constexpr double titleTop = 3.6, titleHeight = 7, dateTop = 12, dateHeight = 5.6;
    const QString fontName = WorkSec->GetDefFont().Name;
    // A box sized for the face's own letters is as high as its text's line where the text
    // takes a taller face (an Arabic name in a Latin face's header); one of Latin letters
    // stays as it was.
    const auto tall = [&fontName](double Height, const QString &Text, int Size) {
        const double line = TextLineMm(Text, fontName, Size, true);
        // The small tolerance keeps rounding noise from counting as a taller face. If the text's
        // own line is no higher than the face's, the given height is returned as it is, even where
        // the line would exceed it.
        return line > TextLineMm(PrintFontMetrics(fontName, Size, true)) + 1e-6 ? std::max(Height, line) : Height;
    };
    const QString nameText = headerFieldText(WorkSec, 1601);
    const TNameFit name = fitName(nameText, fontName, 15, textWidth - NameInset);
    const bool twoLines = !name.Second.isEmpty();
    // A second line without text gives its room to the name.
    const QString secondText = headerFieldText(WorkSec, 1607);
    // The second line is dropped only when the name takes two lines and the text is empty. Beside
    // a one-line name its field is added even when empty, so the layout keeps its usual places.
    const bool second = !twoLines || !secondText.isEmpty();
    // The lines under the name are set smaller where they are too wide.
    const auto lineSize = [&](const QString &Text, int Size) {
        return fitName(Text, fontName, Size, textWidth - NameInset, false).Size;
    };
    const QString thirdText = headerFieldText(WorkSec, 1602);
    const int secondSize = lineSize(secondText, 14), thirdSize = lineSize(thirdText, 12);
    // A one-line name keeps its 6 unless its letters need a taller face. For two lines the height
    // is twice the taller of them plus 0.2 to spare.
    double nameH = tall(nameHeight, nameText, name.Size);
    if (twoLines)
        nameH = 2 * std::max(TextLineMm(name.First, fontName, name.Size, true), TextLineMm(name.Second, fontName, name.Size, true))
                + 0.2;
    const double secondH = tall(secondHeight, secondText, secondSize);
    const double thirdH = tall(thirdHeight, thirdText, thirdSize);
    // With the normal heights nothing moves: 1.6 + 6 + 0.9 is 8.5, the second line's usual top,
    // and 8.5 + 5.6 + 0.5 is 14.6, the third's. A name 7 high pushes them to 9.5 and 15.6.
    const double y2 = second ? std::max(secondTop, nameTop + nameH + 0.9) : nameTop + nameH;
    const double y3 = std::max(thirdTop, (second ? y2 + secondH : y2) + 0.5);
    const QString titleText = headerFieldText(WorkSec, 10001);
    // The report's title beside it is a few words: smaller type where it is too wide.
    const int titleSize = fitName(titleText, fontName, 15, textWidth - NameInset, false).Size;
    const double titleH = tall(titleHeight, titleText, titleSize);
    const double dateH = tall(dateHeight, DateStr(), 12);
    const double yDate = std::max(dateTop, titleTop + titleH + 0.5);
    // The larger overshoot of the two columns counts, so both boxes stay equally high. With the
    // name 7 high the third line ends at 15.6 + 5.3 = 20.9 instead of 19.9, and the boxes grow by
    // 1.
    const double grow = std::max({0.0, y3 + thirdH - (thirdTop + thirdHeight), yDate + dateH - (dateTop + dateHeight)});
    coreBox(WorkSec, 123, boxTop, 73.85, boxHeight + grow, vrhfaRight);
    coreText(WorkSec, 10001, {}, 0, titleTop, textWidth, titleH, taCenter, vaTop, vrhfaRight, titleSize);
    coreText(WorkSec, 10003, DateStr(), 1, yDate, textWidth, dateH, taCenter, vaTop, vrhfaRight, 12);
    coreBox(WorkSec, 123, boxTop, 73.85, boxHeight + grow, vrhfaLeft);
    if (twoLines) {
        // As wide as its wider line, in the middle of the line's room: the text breaks where
        // it was measured to.
        const double w = std::min(textWidth, name.Width + NameInset);
        build::Text(WorkSec, vrftText, 1601, {}, (textWidth - w) / 2, nameTop, w, nameH, taCenter, vaTop, vrhfaNone,
                    name.Size, true, true, {{"MultiLine", BooleanToStr(true)}, {"WordWrap", BooleanToStr(true)}});
    } else {
        coreText(WorkSec, 1601, {}, 1, nameTop, textWidth, nameH, taCenter, vaTop, vrhfaLeft, name.Size);
    }
    if (second)
        coreText(WorkSec, 1607, {}, 1, y2, textWidth, secondH, taCenter, vaTop, vrhfaLeft, secondSize);
    coreText(WorkSec, 1602, {}, 1, y3, textWidth, thirdH, taCenter, vaTop, vrhfaLeft, thirdSize);
    // Code 1614 is the one that CompanyBitmapByCode answers with the company's logo.
    AddRepField(WorkSec, vrftBitmap, 84, 0, 28.05, 26,
                {{"Stretch", "0"}, {"HasBorder", "0"}, {"HAlignment", "2"}, {"VAlignment", "2"}}, 1614, vrhfaCenter);
    // The section grows with the box (the box ends where it did against it before).
    if (const double h = std::min(WorkSec->GetHeight(), boxTop + boxHeight) + grow; h > WorkSec->GetHeight()) {
        WorkSec->SetHeight(h);
        if (TVR_Page *page = WorkSec->ParentPage(); page && WorkSec == page->GetHeader())
            page->AdjustSections();
    }
}

void RepCreatePageFooter(TVR_Section *WorkSec, int FontSize)
{
    if (!WorkSec)
        return;
    // The empty name leaves the section's face as it is; only the size changes while the fields
    // are made.
    SectionFontScope font(WorkSec, {}, FontSize);
    coreHLine(WorkSec, 1, 0, 0, WorkSec->GetWidth(), vrhfaWidth);
    corePageOfTotal(WorkSec, 0, 3, 135, 7, vrhfaCenter);
}

QString CompanyRepFldData(bool Branch, int Position, TLangOption Lang)
{
    QString text;
    if (!AppBaseHelper)
        return text;
    TCompanyBranchData *record = Branch ? static_cast<TCompanyBranchData *>(AppBaseHelper->UserBranchData())
                                        : static_cast<TCompanyBranchData *>(AppBaseHelper->Company());
    if (record)
        record->ReadRepFldData((Branch ? 1700 : 1600) + Position, Lang, text);
    return text;
}

bool CompanyBitmapByCode(int Code, QImage &Bitmap)
{
    if (!AppBaseHelper)
        return false;
    if (Code == 1614)
        return AppBaseHelper->GetCompanyLogo(Bitmap);
    if (Code == 1714)
        return AppBaseHelper->GetBranchLogo(Bitmap);
    // Codes over 1000000 go to the company's image lookup under the code itself. Other codes
    // return false without touching the picture.
    return Code > 1000000 && AppBaseHelper->GetCompanyImages(quint32(Code), Bitmap);
}

QFontMetricsF PrintFontMetrics(const QString &FontName, double Size, bool Bold)
{
    QFont f = PrintFont(FontName);
    // The font is measured at 100 pixels per point, so that rounding to whole pixels hardly shows
    // in the result: 10.5 points become 1050 pixels. The lower bound of 1 is needed because Qt
    // takes no pixel size of zero or less.
    f.setPixelSize(std::max(1, int(std::lround(Size * 100))));
    f.setBold(Bold);
    return QFontMetricsF(f);
}

double TextWidthMm(const QFontMetricsF &Metrics, const QString &Text)
{
    // Undoes the factor of 100 to get points and turns those into millimetres: 7200 pixels are 72
    // points, which is one inch or 25.4 mm. Metrics not made by PrintFontMetrics would give a
    // wrong scale here.
    return Metrics.horizontalAdvance(Text) / 100.0 * 25.4 / 72.0;
}

double TextLineMm(const QFontMetricsF &Metrics) { return Metrics.lineSpacing() / 100.0 * 25.4 / 72.0; }

double TextWidthMm(const QString &Text, const QString &FontName, double Size, bool Bold)
{
    return TextWidthMm(PrintFontMetrics(FontName, Size, Bold), Text);
}

double TextLineMm(const QString &Text, const QString &FontName, double Size, bool Bold)
{
    QFont f = PrintFont(FontName);
    f.setPixelSize(std::max(1, int(std::lround(Size * 100))));
    f.setBold(Bold);
    const QFontMetricsF metrics(f);
    // Starts from the face's own ascent and descent, so the result never falls below them, even
    // for empty text. Leading is left out here, whereas the overload that takes only metrics uses
    // the full line spacing.
    double height = metrics.ascent() + metrics.descent();
    // The line is as high as the tallest face its letters are drawn in.
    QTextLayout layout(Text, f);
    layout.beginLayout();
    if (QTextLine line = layout.createLine(); line.isValid()) {
        // Asks for as many columns as the text has characters, so that the one line covers the
        // whole text and each fallback face in it counts towards the height.
        line.setNumColumns(int(Text.size()));
        height = std::max(height, double(line.ascent() + line.descent()));
    }
    layout.endLayout();
    return height / 100.0 * 25.4 / 72.0;
}

void InstallReportCoreHooks()
{
    FCompanyRepFldData = CompanyRepFldData;
    FCompanyBitmapByCode = CompanyBitmapByCode;
    _RepCreatePageHeader = [](TVR_Section *s, int size) { RepCreatePageHeader(s, size); };
    _RepCreatePageFooter = [](TVR_Section *s, int size) { RepCreatePageFooter(s, size); };
    // LoadRepFromStorage is overloaded for a stream and a file name; the lambda picks the stream
    // version, which the bare name could not do.
    _LoadRepFromStorage = [](TVReportBase *rep, QIODevice &stream) { return LoadRepFromStorage(rep, stream); };
    _LoadRepById = [](TVReportBase *rep, int id) { return LoadRepById(rep, id); };
}

// ---------------------------------------------------------------------------------------
// Designs: storage, loading and saving

std::shared_ptr<TVR_Renderer> CreateRepRender_Printer()
{
    try {
        // A missing printer hook and one that throws both come back as null, so callers have a
        // single failure to test for.
        return FCreateRender_Printer ? FCreateRender_Printer(nullptr) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

std::shared_ptr<TVR_Storage> CreateRepStorage_Ini()
{
    try {
        return CreateReportStorage_Ini(false, nullptr);
    } catch (...) {
        return nullptr;
    }
}

// Attaches a storage engine just for this load and turns any exception thrown while loading into
// false.
bool LoadRepFromStorage(TVReportBase *Rep, QIODevice &Stream)
{
    if (!Rep)
        return false;
    bool ok = false;
    try {
        Rep->SetStorageEngine(CreateRepStorage_Ini());
        if (Rep->GetStorageEngine()) {
            if (!Stream.isOpen())
                Stream.open(QIODevice::ReadOnly);
            // Reads from the beginning whatever the caller's position was, so the device has to be
            // seekable.
            Stream.seek(0);
            ok = Rep->LoadFromStream(Stream);
        }
    } catch (...) {
        ok = false;
    }
    // Stands after the try block so that the engine is detached on success, on failure and after
    // an exception alike.
    Rep->SetStorageEngine(nullptr);
    return ok;
}

bool LoadRepFromStorage(TVReportBase *Rep, const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The whole file is taken into memory first, which gives the loader a seekable buffer; data
    // must outlive the buffer, as QBuffer only points at it.
    QByteArray data = f.readAll();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return LoadRepFromStorage(Rep, buffer);
}

bool LoadRepById(TVReportBase *Rep, int RepId)
{
    TAbstractDbEngine *db = coreDb();
    if (RepId == 0 || !db || !Rep)
        return false;
    QByteArray data;
    try {
        // A result of zero or less counts as having no design. The caller then sees false, and
        // PrintReport and PreviewReport build the layout instead.
        if (db->GetBlobBuffer(QStringLiteral("SELECT RepData FROM admn_rep WHERE (RepId=%1)").arg(RepId), data) <= 0)
            return false;
    } catch (...) {
        return false;
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return LoadRepFromStorage(Rep, buffer);
}

// Unlike the loader, this does not open the stream; it has to arrive open for writing, as it does
// from the file version and from SaveRepById.
bool ExportRep(TVReportBase *Rep, QIODevice &Stream)
{
    if (!Rep)
        return false;
    bool ok = false;
    try {
        Rep->SetStorageEngine(CreateRepStorage_Ini());
        ok = Rep->GetStorageEngine() && Rep->SaveToStream(Stream);
    } catch (...) {
        ok = false;
    }
    Rep->SetStorageEngine(nullptr);
    return ok;
}

bool ExportRep(TVReportBase *Rep, const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = ExportRep(Rep, f);
    f.close();
    return ok;
}

bool SaveRepById(TVReportBase *Rep, int RepId)
{
    if (RepId <= 0)
        return false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The design is first written completely into memory. If that fails, SaveReportDesign is not
    // called and the stored design keeps its contents.
    return ExportRep(Rep, buffer) && SaveReportDesign(RepId, buffer.data());
}

// ---------------------------------------------------------------------------------------
// The report core

TReportCore::TReportCore(QWidget *Owner, const TRepPropsData *PropsData) : FOwnerForm(Owner)
{
    FReport = std::make_shared<TVReport>();
    // The handlers are taken over one by one and the pointer itself is not kept. A handler that
    // stays unset leaves its default in force, for example a row count of 0, with which nothing is
    // printed or previewed.
    if (PropsData) {
        FOnSetRepStyle = PropsData->POnSetRepStyle;
        FOnCanCreateRep = PropsData->POnCanCreateRep;
        FOnCreateReport = PropsData->POnCreateReport;
        FOnDoCreateReportSec = PropsData->POnRepCreateSec;
        FOnGetRowsCount = PropsData->POnGetRowsCount;
        FOnReadTextField = PropsData->POnReadTextField;
        FOnReadDataField = PropsData->POnReadDataField;
        FOnReadBitmapField = PropsData->POnReadBitmapField;
        FOnGetFormId = PropsData->POnGetFormId;
        FOnGetReportId = PropsData->POnGetReportId;
        FFormStyle = PropsData->FormStyle;
    }
}

// Connects the component's callbacks to this object's methods and prepares the style. It has to
// run before the component reads any field, since until then it cannot reach the owner's handlers
// through this object.
void TReportCore::Initialize()
{
    TVReport *rep = FReport.get();
    rep->OnPrintPage = [this](TVReportBase *, int page, bool &cancel) { RepPrintPage(page, cancel); };
    rep->OnReadDataField = [this](TVReportBase *, int row, int code, QString &text) { RepReadDataField(row, code, text); };
    rep->OnReadDataValue = [this](TVReportBase *, int row, int code, QVariant &value) {
        RepReadDataValue(row, code, value);
    };
    rep->OnReadTextField = [this](TVReportBase *, int code, QString &text) {
        // Codes of zero or less leave the text as it came; a positive code always has it replaced
        // by DefaultText or the owner's answer.
        if (code > 0)
            RepReadTextField(code, text);
    };
    rep->OnReadTextFmtFunc = [this](TVReportBase *, int type, TVR_TxtFormatFunc &func) {
        ReadTextFmt(type, func);
        // Format type 1 falls back to MySayMoneyValue when the owner supplies no function. Other
        // types stay without one.
        if (!func && type == 1)
            func = [](const QString &v) { return MySayMoneyValue(v); };
    };
    rep->OnReadBitmapField = [this](TVReportBase *, int code, QImage &picture, TVR_Canvas *canvas) {
        ReadBitmapField(code, picture, canvas);
    };
    rep->OnPrintField = [this](TVReportBase *, TVR_Field *f, TVR_Canvas *c, double &x1, double &x2, double &y1, double &y2) {
        PrintField(f, c, x1, x2, y1, y2);
    };
    rep->SetRepDisplayClass(GetRepDisplayClass());
    FIsRepDisplay = false;
    // Fills Rs with the defaults and the owner's changes and leaves it marked as not built.
    SetRepStyle(Rs);
}

TReportCore::~TReportCore()
{
    Rs.Maps.clear();
    Rs.DetailsWidth.clear();
    if (FReport) {
        // The display forms are notified while the callbacks are still connected; the callbacks
        // are cleared only afterwards.
        FReport->CloseNotifyDisplayForms();
        // The component may outlive this object in someone else's hands: it must not call back.
        FReport->OnPrintPage = nullptr;
        FReport->OnReadDataField = nullptr;
        FReport->OnReadDataValue = nullptr;
        FReport->OnReadTextField = nullptr;
        FReport->OnReadTextFmtFunc = nullptr;
        FReport->OnReadBitmapField = nullptr;
        FReport->OnPrintField = nullptr;
    }
}

// 0 means that there is no stored design: DoLoadReportDesign refuses it, and DoSaveReport takes it
// as the sign to insert a new one.
int TReportCore::GetReportId() { return FOnGetReportId ? FOnGetReportId() : 0; }
int TReportCore::GetFormId() { return FOnGetFormId ? FOnGetFormId() : 0; }
int TReportCore::RepRowsCount() { return FOnGetRowsCount ? FOnGetRowsCount() : 0; }
bool TReportCore::CanCreateReport() { return FOnCanCreateRep ? FOnCanCreateRep() : true; }
bool TReportCore::NeedReCreateReport() { return FOnNeedReCreateReport ? FOnNeedReCreateReport() : false; }

QString TReportCore::GetReportTitle()
{
    QString title;
    // A title handler replaces the window title altogether, even when it leaves the title empty.
    if (FOnGetReportTitle)
        FOnGetReportTitle(title);
    else if (FOwnerForm)
        title = FOwnerForm->windowTitle();
    return title;
}

void TReportCore::SetRepStyle(TRepStyle &RepStyle)
{
    // The defaults come first so that the owner's handler has the last word; in the other order
    // its settings would be overwritten.
    InitRepStyle(RepStyle);
    if (FOnSetRepStyle)
        FOnSetRepStyle(RepStyle);
}

void TReportCore::RepPrintPage(int Page, bool &Cancel)
{
    // An owner's handler replaces the form's permission check rather than adding to it. With
    // neither a handler nor a TBaseForm owner, Cancel keeps the value it came with.
    if (FOnPrintPage) {
        FOnPrintPage(Page, Cancel);
        return;
    }
    if (auto *form = dynamic_cast<TBaseForm *>(FOwnerForm.data()))
        form->ChkCanUserPrint(Cancel);
}

void TReportCore::PrintField(TVR_Field *RepField, TVR_Canvas *Canvas, double &x1, double &x2, double &y1, double &y2)
{
    if (FOnPrintField)
        FOnPrintField(RepField, Canvas, x1, x2, y1, y2);
}

void TReportCore::RepReadDataField(int Row, int FieldIndex, QString &Text)
{
    // Cleared first, so a field the owner does not answer prints empty instead of showing text
    // left over from an earlier read.
    Text.clear();
    if (FOnReadDataField)
        FOnReadDataField(Row, FieldIndex, Text);
}

// Maps a code to its standard text: 1607 is company position 7, 1703 is branch position 3, and
// 10001 to 10003 are the title, the user's name and the date with the time. Other codes give an
// empty string.
QString TReportCore::DefaultText(int FieldCode)
{
    if (FieldCode >= 1601 && FieldCode <= 1632)
        return FCompanyRepFldData ? FCompanyRepFldData(false, FieldCode - 1600, coreWorkLang()) : QString();
    if (FieldCode >= 1701 && FieldCode <= 1732)
        return FCompanyRepFldData ? FCompanyRepFldData(true, FieldCode - 1700, coreWorkLang()) : QString();
    switch (FieldCode) {
    case 10001: return GetReportTitle();
    case 10002: return AppBaseHelper ? AppBaseHelper->WorkUser().UserName : QString();
    case 10003: return DateStr() + QStringLiteral(" - ") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    default: return {};
    }
}

void TReportCore::RepReadTextField(int FieldCode, QString &Text)
{
    // The default is in place before the owner is asked, so a handler can keep it, extend it or
    // replace it.
    Text = DefaultText(FieldCode);
    if (FOnReadTextField)
        FOnReadTextField(FieldCode, Text);
}

void TReportCore::ReadBitmapField(int FieldCode, QImage &Bitmap, TVR_Canvas *Canvas)
{
    // When the company has no image under such a code, the request goes on to the owner's handler
    // below. The two logo codes after it end here either way, so the owner is not asked for them.
    if (FieldCode > 1000000 && FCompanyBitmapByCode && FCompanyBitmapByCode(FieldCode, Bitmap))
        return;
    if (FieldCode == 1614 || FieldCode == 1714) {
        if (FCompanyBitmapByCode)
            FCompanyBitmapByCode(FieldCode, Bitmap);
        return;
    }
    if (FOnReadBitmapField)
        FOnReadBitmapField(FieldCode, Bitmap, Canvas);
}

void TReportCore::ReadTextFmt(int FuncType, TVR_TxtFormatFunc &FmtFunc)
{
    if (FOnReadTextFmt)
        FOnReadTextFmt(FuncType, FmtFunc);
}

bool TReportCore::DoCreateReportSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    if (SecId == rsPageHeader)
        RepCreatePageHeader(Sec, 14);
    else if (SecId == rsPageFooter)
        RepCreatePageFooter(Sec, 14);
    // The owner's fields start from size 10 in each section, whatever the section's default size
    // was before.
    if (Sec) {
        TVR_Font f = Sec->GetDefFont();
        f.Size = 10;
        Sec->SetDefFont(f);
    }
    return FOnDoCreateReportSec ? FOnDoCreateReportSec(Sec, SecId, RepStyle) : false;
}

// The standard header and footer are already in their sections whatever the owner answers,
// so a false answer builds nothing more.
bool TReportCore::CreateRepSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    return DoCreateReportSec(Sec, SecId, RepStyle);
}

void TReportCore::RepCreatePageHeader(TVR_Section *WorkSec, int FontSize)
{
    if (_RepCreatePageHeader) {
        _RepCreatePageHeader(WorkSec, FontSize);
    } else {
        double h = 0;
        // The null style keeps the one-column version from calling the owner's section handler.
        // DoCreateReportSec calls that handler itself afterwards, and the owner's fields would
        // otherwise be added twice.
        RepCreatePageHeaderOne(nullptr, WorkSec, FontSize, h);
    }
}

void TReportCore::RepCreatePageFooter(TVR_Section *WorkSec, int FontSize)
{
    if (_RepCreatePageFooter) {
        _RepCreatePageFooter(WorkSec, FontSize);
    } else {
        double h = 0;
        RepCreatePageFooterOne(nullptr, WorkSec, FontSize, h);
    }
}

// Stacks four centred lines and returns in h where they end. With a style, that position is also
// passed to the owner's handler in MoreData; the handler can move it on past its own fields, and h
// then takes the new value.
void TReportCore::RepCreatePageHeaderOne(TRepStyle *RepStyle, TVR_Section *WorkSec, int FontSize, double &h)
{
    if (!WorkSec)
        return;
    double y = 0.26;
    {
        SectionFontScope font(WorkSec, QStringLiteral("Times New Roman"), FontSize);
        const double w = WorkSec->GetWidth();
        struct Line {
            int code;
            double height;
            int size;
            double gap;
        };
        const QString fontName = WorkSec->GetDefFont().Name;
        // If no line grows, the tops are 0.26, 6.76, 13.86 and 21.86, and y ends at 27.96.
        for (const Line &l : {Line{1601, 6, 15, 0.5}, Line{1607, 5.6, 14, 1.5}, Line{10001, 7, 15, 1}, Line{10003, 5.6, 12, 0.5}}) {
            const QString text = l.code == 10003 ? DateStr() : QString();
            // As high as its text's line where the text takes a taller face than the box was
            // sized for (an Arabic line).
            const double line =
                TextLineMm(text.isEmpty() ? headerFieldText(WorkSec, l.code) : text, fontName, l.size, true);
            const double height =
                line > TextLineMm(PrintFontMetrics(fontName, l.size, true)) + 1e-6 ? std::max(l.height, line) : l.height;
            coreText(WorkSec, l.code, text, 1, y, w - 2, height, taCenter, vaTop, vrhfaCenter, l.size);
            y += height + l.gap;
        }
    }
    h = y;
    if (!RepStyle)
        return;
    RepStyle->MoreData = y;
    // The destructor copies MoreData into h on leaving the function, so the owner's value is taken
    // over even if the handler throws.
    struct TakeHeight {
        TRepStyle *rs;
        double &h;
        ~TakeHeight() { h = rs->MoreData; }
    } take{RepStyle, h};
    if (FOnDoCreateReportSec)
        FOnDoCreateReportSec(WorkSec, rsPageHeader, *RepStyle);
}

void TReportCore::RepCreatePageFooterOne(TRepStyle *RepStyle, TVR_Section *WorkSec, int FontSize, double &h)
{
    if (!WorkSec)
        return;
    {
        SectionFontScope font(WorkSec, {}, FontSize);
        coreHLine(WorkSec, 1, 0, 0, WorkSec->GetWidth(), vrhfaWidth);
        corePageOfTotal(WorkSec, 0, 0, 0, 5, vrhfaWidth);
    }
    // The page number is 5 high and starts at the top; 1 more is left below it.
    h = 6;
    if (!RepStyle)
        return;
    RepStyle->MoreData = 6;
    struct TakeHeight {
        TRepStyle *rs;
        double &h;
        ~TakeHeight() { h = rs->MoreData; }
    } take{RepStyle, h};
    if (FOnDoCreateReportSec)
        FOnDoCreateReportSec(WorkSec, rsPageFooter, *RepStyle);
}

// Returns false only when the owner refuses the report. Otherwise it builds the layout, or keeps
// the one already there, and returns true.
bool TReportCore::DoCreateReport(TRepStyle &RepStyle)
{
    if (!CanCreateReport())
        return false;
    // A finished layout is used again unless the owner asks for a new one or the style has
    // MultyRowPages set, which forces a rebuild each time.
    if (RepStyle.Initialized && !NeedReCreateReport() && !RepStyle.MultyRowPages)
        return true;
    // The old fields have to go before a rebuild, as the section builders only add and would leave
    // a second set on top of the first.
    FReport->ClearFields();
    SetRepStyle(RepStyle);
    TVR_Page *page = FReport->Page();
    FReport->SetOrientation(RepStyle.PaperOrient == 1 ? vrpoLandscape : vrpoPortrait);
    FReport->SetPaperWidth(RepStyle.PaperWidth);
    FReport->SetPaperHeight(RepStyle.PaperHeight);
    // The heights are set before the sections are filled, because the standard header compares its
    // boxes with the section height and raises it where they need more.
    page->GetHeader()->SetHeight(RepStyle.HeaderHeight);
    page->GetFooter()->SetHeight(RepStyle.FooterHeight);
    page->SetMargins({RepStyle.Marg[0], RepStyle.Marg[1], RepStyle.Marg[2], RepStyle.Marg[3]});
    CreateRepSec(page->GetHeader(), rsPageHeader, RepStyle);
    CreateRepSec(page->GetFooter(), rsPageFooter, RepStyle);
    // Set after SetRepStyle, which clears it, and before the owner's handler, which therefore sees
    // a style marked as built.
    RepStyle.Initialized = true;
    if (FOnCreateReport)
        FOnCreateReport(RepStyle);
    return true;
}

bool TReportCore::CreateReport(TRepStyle &RepStyle) { return DoCreateReport(RepStyle); }

void TReportCore::SetPreviewFormStyle()
{
    try {
        // A style of 1 means an MDI child and any other value from 0 up a normal window. A
        // negative one leaves the choice to the owner: a form inside an MDI subwindow gets its
        // preview as an MDI child too.
        if (FFormStyle >= 0)
            FReport->SetFormStyle(FFormStyle == 1 ? vrfsMDIChild : vrfsNormal);
        else if (FOwnerForm && FOwnerForm->parentWidget() && dynamic_cast<QMdiSubWindow *>(FOwnerForm->parentWidget()))
            FReport->SetFormStyle(vrfsMDIChild);
        else
            FReport->SetFormStyle(vrfsNormal);
    } catch (...) {
    }
}

bool TReportCore::DoLoadReportDesign(int ReportId)
{
    if (ReportId == 0)
        return false;
    // The free function needs its namespace here, since inside the class the plain name finds the
    // member of the same name.
    const bool ok = _LoadRepById ? _LoadRepById(FReport.get(), ReportId) : report::LoadRepById(FReport.get(), ReportId);
    // The component now holds the stored design, not a layout built here: a later build
    // (after the design is deleted) must make the layout again.
    Rs.Initialized = false;
    if (ok && FOwnerForm)
        SetPreviewFormStyle();
    return ok;
}

bool TReportCore::LoadRepById(int RepId)
{
    return _LoadRepById ? _LoadRepById(FReport.get(), RepId) : report::LoadRepById(FReport.get(), RepId);
}

bool TReportCore::LoadRepFromStorage(QIODevice &Stream)
{
    return _LoadRepFromStorage ? _LoadRepFromStorage(FReport.get(), Stream) : report::LoadRepFromStorage(FReport.get(), Stream);
}

// Builds the layout if necessary and stores it under the report's id. With id 0 a new row is
// inserted for the owner's form first, which needs a form id and AppHelper.
bool TReportCore::DoSaveReport(TRepStyle &RepStyle)
{
    TAbstractDbEngine *db = coreDb();
    if (!DoCreateReport(RepStyle) || !db)
        return false;
    // A new design row and its contents go together: no empty design stays linked to the
    // window when the contents cannot be written.
    TTransactionGuard trans(db);
    int repId = GetReportId();
    if (repId == 0) {
        const int formId = GetFormId();
        if (formId == 0 || !AppHelper)
            return false;
        repId = AppHelper->InsertReport(formId);
    }
    // The order of the tests matters: Commit runs only after the id has proved valid and the
    // contents have been written.
    return repId > 0 && SaveRepById(FReport.get(), repId) && trans.Commit();
}

bool TReportCore::DoDeleteReport()
{
    const int repId = GetReportId();
    return repId > 0 && DeleteReport(repId);
}

void TReportCore::PrintReport(TRepStyle &RepStyle, const std::shared_ptr<TVR_Renderer> &RenderEngine)
{
    // Asked before anything is loaded or built, so a report without rows leaves the component
    // untouched.
    const int rows = RepRowsCount();
    if (rows <= 0)
        return;
    // A stored design that cannot be read (an empty design row) prints the built layout, as
    // the preview does.
    if (GetReportId() <= 0 || !DoLoadReportDesign())
        DoCreateReport(RepStyle);
    // Set after loading or building the design, so that the count applies to the layout that will
    // be printed. The count is then read back, and printing stops if the component ended up with
    // none.
    FReport->SetRowCount(rows);
    if (FReport->GetRowCount() <= 0)
        return;
    FReport->SetPrintLang(PrintDirection());
    const std::shared_ptr<TVR_Renderer> saved = FReport->GetRenderEngine();
    // Puts the earlier engine back on each way out, including an exception from Render, so that a
    // printer engine does not stay attached for a later preview.
    struct PutBack {
        TVReport *rep;
        std::shared_ptr<TVR_Renderer> engine;
        ~PutBack() { rep->SetRenderEngine(engine); }
    } putBack{FReport.get(), saved};
    // An engine passed by the caller wins over the printer hook. With neither, the method returns
    // without rendering.
    std::shared_ptr<TVR_Renderer> engine = RenderEngine;
    if (!engine && FCreateRender_Printer)
        engine = FCreateRender_Printer(FReport.get());
    if (!engine)
        return;
    FReport->SetRenderEngine(engine);
    FReport->Render();
}

// A report window prints in its own language, anything else in the application's.
TVR_Direction TReportCore::PrintDirection() const
{
    if (auto *form = dynamic_cast<TSimpleBaseForm *>(FOwnerForm.data()))
        return form->Lang() == loArabic ? vrdRightToLeft : vrdLeftToRight;
    return QGuiApplication::isRightToLeft() ? vrdRightToLeft : vrdLeftToRight;
}

TRepDisplay *TReportCore::PreviewReport(TRepStyle *RepStyle)
{
    // Without a style of its own the caller gets the object's Rs, so a layout built by an earlier
    // preview can be used again.
    TRepStyle &style = RepStyle ? *RepStyle : Rs;
    const int rows = RepRowsCount();
    if (rows <= 0)
        return nullptr;
    if (GetReportId() <= 0 || !DoLoadReportDesign())
        DoCreateReport(style);
    FReport->SetPrintLang(PrintDirection());
    SetPreviewFormStyle();
    FReport->SetRowCount(rows);
    // Holds the flag up while the title is read and the display is opened, and lowers it on return
    // or exception. It does not stay up for as long as the preview window is open.
    struct InPreview {
        bool &flag;
        explicit InPreview(bool &f) : flag(f) { flag = true; }
        ~InPreview() { flag = false; }
    } inPreview(FInPreviwe);
    const QString title = GetReportTitle();
    return FReport->DisplayReport(FOwnerForm ? FOwnerForm->parentWidget() : nullptr, title);
}

// ---------------------------------------------------------------------------------------
// Period and label texts

namespace {

QString coreGeneralText(const char *key)
{
    // Without the application helper the key itself serves as the text, so the label is never
    // empty.
    return AppBaseHelper ? AppBaseHelper->GlobalTexts_(QString::fromLatin1(key)) : QString::fromLatin1(key);
}

// Words a period from two day numbers, where 0 leaves an end open. Both ends give from and to, a
// start alone gives from till now, and an end alone gives until. If neither is above 0 the result
// is empty, without the period heading.
QString coreDateInfo(int Fd, int TD, bool convert, int calType)
{
    // Only positive values are converted, so the 0 of an open end is still recognised as such
    // below.
    if (convert && IsHijriDate) {
        if (Fd > 0)
            Fd = Date_H2J(Fd);
        if (TD > 0)
            TD = Date_H2J(TD);
    }
    QString result;
    if (Fd > 0) {
        result = coreGeneralText("RepFrom") + DateToStr(Fd, calType);
        if (TD != 0)
            result += QLatin1Char(' ') + coreGeneralText("RepTo") + DateToStr(TD, calType);
        else
            result += QLatin1Char(' ') + coreGeneralText("RepTillNow");
    } else if (TD > 0) {
        result = coreGeneralText("RepUntil") + DateToStr(TD, calType);
    }
    if (!result.isEmpty())
        result = coreGeneralText("RepPeriod") + QLatin1Char(' ') + result;
    return result;
}

} // namespace

QString TReportCore::GetDateInfo(int Fd, int TD) { return coreDateInfo(Fd, TD, true, 0); }

// Day numbers as they are, written in the other calendar.
QString TReportCore::GetDateInfoX(int Fd, int TD) { return coreDateInfo(Fd, TD, false, IsHijriDate ? 1 : 2); }

// Turns a caption into a label prefix: "Name" and " Name: " both become "Name: ", with one colon
// and one blank. Blank input gives an empty string, not a lone colon.
QString TReportCore::ac(const QString &S)
{
    QString s = S.trimmed();
    if (s.isEmpty())
        return s;
    if (!s.endsWith(QLatin1Char(':')))
        s += QLatin1Char(':');
    return s + QLatin1Char(' ');
}

} // namespace report
