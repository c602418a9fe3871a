#include "reportengine/PrintFonts.h"

#include <initializer_list>

namespace report {

namespace {

const QString NotoSerif = QStringLiteral("Noto Serif");
const QString NotoSans = QStringLiteral("Noto Sans");
const QString NotoSansArabic = QStringLiteral("Noto Sans Arabic");
const QString DejaVuMono = QStringLiteral("DejaVu Sans Mono");

bool hasAny(const QString &Lower, std::initializer_list<QLatin1String> Words)
{
    for (QLatin1String w : Words) {
        if (Lower.contains(w))
            return true;
    }
    return false;
}

} // namespace

QStringList PrintFamilies(const QString &Name)
{
    const QString n = Name.trimmed().toLower();
    if (n.isEmpty() || n == QLatin1String("dejavu sans"))
        return {DefPrintFamily, NotoSansArabic};
    // Arabic faces (the designs of Arabic reports name the Windows ones, Traditional Arabic,
    // Simplified Arabic, Arabic Transparent) print in one whose lam-alef and other ligatures
    // read back from a PDF as the letters typed: Naskh and Kufi faces draw them as glyphs
    // that copying, searching and reading a printout lose.
    if (hasAny(n, {QLatin1String("arabic"), QLatin1String("naskh"), QLatin1String("kufi"),
                   QLatin1String("majalla")}))
        return {NotoSansArabic, NotoSans};
    if (hasAny(n, {QLatin1String("mono"), QLatin1String("courier"), QLatin1String("consol"), QLatin1String("fixed")}))
        return {DejaVuMono, NotoSansArabic};
    const bool sans = n.contains(QLatin1String("sans"));
    if (!sans && hasAny(n, {QLatin1String("times"), QLatin1String("roman"), QLatin1String("serif"),
                            QLatin1String("georgia"), QLatin1String("garamond"), QLatin1String("antiqua"),
                            QLatin1String("palatino"), QLatin1String("cambria"), QLatin1String("schoolbook"),
                            QLatin1String("tinos"), QLatin1String("bookman")}))
        return {NotoSerif, NotoSansArabic};
    // Arial, Tahoma, Verdana, Helvetica, Calibri, Segoe UI, MS Sans Serif, and any other.
    return {NotoSans, NotoSansArabic};
}

QFont PrintFont(const QString &Name)
{
    QFont f;
    f.setFamilies(PrintFamilies(Name));
    return f;
}

QStringList PrintFaces()
{
    return {DefPrintFamily, DejaVuMono, NotoSerif, NotoSans, NotoSansArabic};
}

} // namespace report
