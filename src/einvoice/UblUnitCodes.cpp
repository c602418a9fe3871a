/*
 * Builds one lookup table from the unit rows and the extra codes on first use, then answers from
 * it. Names pass through normalName both when the table is filled and when a name is looked up, so
 * a change there changes both sides together. UblUnitCode tries the unit's own code, then its
 * names, then a fixed fallback, so what it returns is a code IsUblUnitCode accepts.
 */
#include "einvoice/UblUnitCodes.h"

#include <QHash>
#include <QSet>

namespace {

// A unit's name as it is compared: lower case, dots and extra blanks gone, and the Arabic
// letters a name is written with either way made one (hamza forms of alef, taa marbuta,
// alef maqsura; no vowel marks or stretching).
QString normalName(const QString &Name)
{
    QString out;
    out.reserve(Name.size());
    for (QChar c : Name.toLower()) {
        // Taken before c is changed, so the tests below see the letter as it came in.
        const char16_t u = c.unicode();
        // A dot is dropped, not turned into a blank: "Sq.M" becomes "sqm" and "Sq. M" becomes "sq
        // m", and the table lists both.
        if (u == 0x0640 || (u >= 0x064B && u <= 0x065F) || u == 0x0670 || c == QLatin1Char('.'))
            continue;
        if (u == 0x0623 || u == 0x0625 || u == 0x0622)
            c = QChar(0x0627);
        else if (u == 0x0629)
            c = QChar(0x0647);
        else if (u == 0x0649)
            c = QChar(0x064A);
        else if (u == 0x00B2)
            c = QLatin1Char('2');
        else if (u == 0x00B3)
            c = QLatin1Char('3');
        out += c;
    }
    // A name of nothing but dots and blanks ends up empty, and no row lists an empty name, so it
    // finds nothing.
    return out.simplified();
}

struct TUnitNames
{
    const char *Code;
    const char *Names; // the names that stand for it, separated by "|"
};

// The units a shop sells by, with the names they go by in Arabic and English.
const TUnitNames kUnits[] = {
    {"PCE", "piece|pieces|pc|pcs|pce|unit|units|each|ea|item|items|no|nos|number|حبة|حبات|حبه|قطعة|قطع|وحدة|وحدات|عدد|"
            "سيارة|سيارات|car|cars|vehicle"},
    {"KGM", "kg|kgs|kilo|kilos|kilogram|kilograms|kilogramme|كيلو|كيلوجرام|كيلوغرام|كيلو جرام|كجم|كغ|كلغ|كغم"},
    {"GRM", "g|gm|gr|gram|grams|gramme|جرام|غرام|جم|غ|جرامات|غرامات"},
    {"MGM", "mg|milligram|milligrams|ملغ|ملجم|مليجرام|ملليجرام"},
    {"TNE", "t|ton|tons|tonne|tonnes|طن|اطنان"},
    {"LTR", "l|lt|ltr|litre|litres|liter|liters|لتر|ليتر|لترات"},
    {"MLT", "ml|millilitre|millilitres|milliliter|milliliters|مل|ملل|مليلتر|ملي لتر"},
    {"MTR", "m|meter|meters|metre|metres|متر|م|امتار"},
    {"CMT", "cm|centimeter|centimeters|centimetre|centimetres|سم|سنتيمتر|سنتي"},
    {"MMT", "mm|millimeter|millimeters|millimetre|millimetres|مم|ملم|مليمتر"},
    {"KMT", "km|kilometer|kilometers|kilometre|kilometres|كم|كيلومتر"},
    {"MTK", "m2|sqm|sq m|square meter|square meters|square metre|square metres|متر مربع|م2|مترمربع"},
    {"MTQ", "m3|cbm|cubic meter|cubic meters|cubic metre|cubic metres|متر مكعب|م3|مترمكعب"},
    {"DZN", "dozen|dozens|dz|dzn|doz|دزينة|دزينه|دستة|درزن"},
    {"PR", "pair|pairs|زوج|ازواج"},
    {"SET", "set|sets|طقم|اطقم"},
    {"HUR", "hour|hours|hr|hrs|ساعة|ساعات"},
    {"DAY", "day|days|يوم|ايام"},
    {"WEE", "week|weeks|اسبوع|اسابيع"},
    {"MON", "month|months|شهر|اشهر|شهور"},
    {"ANN", "year|years|سنة|سنوات|عام"},
    {"XBX", "box|boxes|bx|علبة|علب|صندوق|صناديق"},
    {"XCT", "carton|cartons|ctn|ctns|كرتون|كرتونة|كراتين"},
    {"XPK", "pack|packs|package|packages|pkg|packet|packets|باكيت|باكت|بكت|عبوة|عبوات|باكو"},
    {"XBO", "bottle|bottles|زجاجة|زجاجات|قارورة|قنينة"},
    {"XBG", "bag|bags|كيس|اكياس"},
    {"XRO", "roll|rolls|رول|لفة|لفات"},
    {"XCA", "can|cans|tin|tins"},
    {"XTU", "tube|tubes|انبوب|انبوبة|انبوبه"},
    {"XSA", "sack|sacks|شوال|شوالات"},
    {"XBE", "bundle|bundles|ربطة|ربطات|حزمة|حزم"},
    {"XDR", "drum|drums|برميل|براميل"},
    {"XCR", "crate|crates|قفص|اقفاص"},
};

// The other codes of Recommendation 20 that a unit's own code may already be.
const char *const kOtherCodes[] = {"H87", "C62", "EA", "NAR", "NMP", "KWH", "MWH", "MIN", "SEC"};

struct TTables
{
    QSet<QString> Codes;
    QHash<QString, QString> ByName;
};

const TTables &tables()
{
    // Filled once, at the first call, and only read after that.
    static const TTables t = [] {
        TTables r;
        for (const TUnitNames &u : kUnits) {
            const QString code = QString::fromLatin1(u.Code);
            r.Codes.insert(code);
            // A later insert replaces an earlier one, so a name listed under two units would go to
            // the lower row. Spellings that normalName makes equal just share one key.
            for (const QString &n : QString::fromUtf8(u.Names).split(QLatin1Char('|')))
                r.ByName.insert(normalName(n), code);
        }
        // These codes are accepted as they are, but no name leads to them.
        for (const char *c : kOtherCodes)
            r.Codes.insert(QString::fromLatin1(c));
        return r;
    }();
    return t;
}

} // namespace

// The comparison is exact: "kgm" is not found here, so UblUnitCode trims and upper-cases first.
bool IsUblUnitCode(const QString &Code) { return tables().Codes.contains(Code); }

QString UblUnitCode(const QString &Code, const QString &NameA, const QString &NameL)
{
    const QString own = Code.trimmed().toUpper();
    if (IsUblUnitCode(own))
        return own;
    // NameL goes first and wins when the two names stand for different units.
    for (const QString &name : {NameL, NameA}) {
        const auto it = tables().ByName.constFind(normalName(name));
        if (it != tables().ByName.constEnd())
            return *it;
    }
    return QStringLiteral("PCE");
}
