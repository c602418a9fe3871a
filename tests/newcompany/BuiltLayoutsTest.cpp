// The layouts the program builds for documents without a stored one, looked at as designed:
// in both languages no text runs over another or over the QR code, and no label, title or
// caption is wider than its place (a text that wraps has the lines it needs).

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <gtest/gtest.h>

#include "documents/print/BuiltLayouts.h"
#include "fixture/NewCompany.h"
#include "reportengine/ReportBase.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportModel.h"

namespace builtlayouts {

using namespace report;

// The width in millimetres of a text in a field's font.
double WidthMm(const QString &Text, const TVR_Font &Font)
{
    QFont f(Font.Name);
    f.setPixelSize(int(Font.Size * 100));
    f.setBold(Font.Style & 1);
    return QFontMetricsF(f).horizontalAdvance(Text) / 100.0 * 25.4 / 72.0;
}

// The lines a text takes in a width when it wraps at its blanks.
int Lines(const QString &Text, double Width, const TVR_Font &Font)
{
    int lines = 1;
    QString current;
    for (const QString &w : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString tried = current.isEmpty() ? w : current + QLatin1Char(' ') + w;
        if (!current.isEmpty() && WidthMm(tried, Font) > Width) {
            ++lines;
            current = w;
        } else {
            current = tried;
        }
    }
    return lines;
}

QRectF Box(const TVR_Field &F)
{
    const TVR_Bounds b = F.GetBounds();
    return {b.Left, b.Top, b.Width, b.Height};
}

// What is wrong in one band of a layout: texts and codes that overlap, fixed texts that do
// not fit.
QStringList Faults(TVR_Section *Sec, const char *Band)
{
    QStringList faults;
    if (!Sec)
        return faults;
    std::vector<std::shared_ptr<TVR_Field>> shown;
    for (int i = 0; i < Sec->GetCount(); ++i) {
        std::shared_ptr<TVR_Field> f = Sec->GetFields(i);
        auto *text = dynamic_cast<TVR_FText *>(f.get());
        const bool code = f->GetFieldType() == vrftQR || f->GetFieldType() == vrftBarCode;
        if (!text && !code)
            continue;
        shown.push_back(f);
        if (!text || text->GetFieldCode() != 0 || text->GetOrgText().isEmpty())
            continue;
        // A fixed text: on one line, or on the lines its height holds.
        const QString t = text->GetOrgText();
        const TVR_Font font = text->GetFont();
        const double lineH = font.Size * 25.4 / 72.0 * 1.2;
        const bool wraps = text->GetMultiLine() && text->GetWordWrap();
        const bool fits = wraps ? Lines(t, text->GetWidth(), font) * lineH <= text->GetHeight() + 0.5
                                : WidthMm(t, font) <= text->GetWidth() + 0.3;
        if (!fits)
            faults << QStringLiteral("%1: \"%2\" does not fit its %3 mm").arg(QLatin1String(Band), t).arg(text->GetWidth(), 0, 'f', 1);
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QRectF common = Box(*shown[i]).intersected(Box(*shown[j]));
            if (common.width() > 0.05 && common.height() > 0.05)
                faults << QStringLiteral("%1: fields %2 and %3 overlap")
                              .arg(QLatin1String(Band))
                              .arg(shown[i]->GetFieldCode())
                              .arg(shown[j]->GetFieldCode());
        }
    return faults;
}

class BuiltLayoutsTest : public newco::NewCompanyTest
{
};

} // namespace builtlayouts

using builtlayouts::BuiltLayoutsTest;

TEST_F(BuiltLayoutsTest, NoTextOverlapsAnotherOrIsCutInEitherLanguage)
{
    const struct {
        int MainType, Type;
    } docs[] = {{3, 301}, {3, 302}, {3, 303}, {3, 304}, {3, 305}, {3, 308}, {3, 309},
                {4, 401}, {4, 402}, {5, 501}, {5, 502}, {2, 201}};
    for (const auto &d : docs)
        for (TLangOption lang : {loArabic, loLatin}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(d.Type).arg(lang == loArabic ? "Arabic" : "English").toStdString());
            report::TVReportBase rep;
            ASSERT_TRUE(BuildDocLayout(d.MainType, d.Type, lang, rep));
            report::TVR_Page *page = rep.Page();
            report::TVR_SectionMain *main = page->GetMainDetails();
            QStringList faults = builtlayouts::Faults(page->GetHeader(), "page header");
            faults << builtlayouts::Faults(main->GetHeader(), "titles") << builtlayouts::Faults(main->GetDetails(), "lines")
                   << builtlayouts::Faults(main->GetFooter(), "totals") << builtlayouts::Faults(page->GetFooter(), "page footer");
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
}
