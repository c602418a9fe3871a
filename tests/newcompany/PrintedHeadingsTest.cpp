// The demo company renamed with a long name in its company window prints its account reports
// with every text of their headings whole: the company's name in the page header, the groups'
// and the columns' headings and the totals of the tables, none over another, each measured in
// the font it prints in against its box, in both languages. With DUKANOR_LAYOUT_PICTURES
// naming a folder the printed pages are kept there as pictures.

#include <QPushButton>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "accounts/forms/AccPanelTree.h"
#include "admin/company/CompanyForms.h"
#include "reports/accounts/FrmRepBalancTotal.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormBases.h"

namespace printedheadings {

using namespace demoday;

const QString LongNameA = QStringLiteral("شركة النخيل للتجارة والإعاشة للمواد الغذائية");
const QString LongNameL = QStringLiteral("Al Nakheel Trading and Catering Company for Foodstuffs");

class PrintedHeadingsTest : public DemoDayTest
{
protected:
    bool Ar() const { return GetParam() == loArabic; }

    // The company's names typed into its window and saved.
    void NameTheCompany()
    {
        auto *f = dynamic_cast<TAdmin_FrmCompany *>(ClickMenu(QStringLiteral("MnuCompany")));
        ASSERT_NE(f, nullptr);
        f->EdtNameA->selectAll();
        Type(f->EdtNameA, LongNameA);
        f->EdtNameL->selectAll();
        Type(f->EdtNameL, LongNameL);
        QTest::mouseClick(f->BtnSave, Qt::LeftButton);
        Settle();
        ExpectShown("the company saved", {QStringLiteral("MsgSaved")});
        CloseChildren();
    }

    // The lines a text breaks into at a width, word by word, as a wrapping field breaks it.
    static QStringList Wrapped(const QString &Text, const QString &Font, double Size, bool Bold, double Width)
    {
        QStringList lines;
        for (const QString &word : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!lines.isEmpty() && report::TextWidthMm(lines.last() + QLatin1Char(' ') + word, Font, Size, Bold) <= Width)
                lines.last() += QLatin1Char(' ') + word;
            else
                lines << word;
        }
        return lines;
    }

    // Where a field of a section prints, by its anchoring (as the renderer places it).
    static QRectF Placed(report::TVR_Field *F, double SecWidth)
    {
        double left = 0, right = 0;
        F->Span(SecWidth, left, right);
        return QRectF(left, F->GetTop(), right - left, F->GetHeight());
    }

    // The texts of the page header and of the table's heading and totals bands that are wider
    // (or, on several lines, taller) than their boxes, each as "<code> <text>", and those whose
    // boxes overlap, as "<code> over <code>".
    static QStringList CutTexts(report::TVReportBase *Rep)
    {
        using namespace report;
        QList<TVR_Section *> sections{Rep->Page()->GetHeader()};
        QList<TVR_SectionMain *> mains{Rep->Page()->GetMainDetails()};
        for (int i = 0; Rep->HasRowPages() && i < Rep->GetPagesRowsDataCount(); ++i)
            mains << Rep->GetPagesRowsData(i);
        for (TVR_SectionMain *m : mains)
            if (m)
                sections << m->GetHeader() << m->GetFooter();
        QStringList cut;
        for (TVR_Section *s : sections)
            for (int i = 0; i < s->GetCount(); ++i) {
                TVR_Field *f = s->GetFields(i).get();
                if (f->GetFieldType() != vrftText)
                    continue;
                for (int j = i + 1; j < s->GetCount(); ++j) {
                    TVR_Field *g = s->GetFields(j).get();
                    const QRectF both = Placed(f, s->GetWidth()).intersected(Placed(g, s->GetWidth()));
                    if (g->GetFieldType() == vrftText && both.width() > 1e-3 && both.height() > 1e-3)
                        cut << QStringLiteral("%1 over %2").arg(QString::number(f->GetFieldCode()),
                                                                 QString::number(g->GetFieldCode()));
                }
                const QString text = f->GetFormatedText();
                TVR_PropList p;
                f->GetPropNamesAndValues(p, nullptr);
                const QString font = PropValue(p, "FontName");
                const double size = PropValue(p, "FontSize").toDouble();
                const bool bold = PropValue(p, "FontStyle").toInt() & 1;
                const bool multi = StrToBooleanDef(PropValue(p, "MultiLine"), false)
                                   && StrToBooleanDef(PropValue(p, "WordWrap"), false);
                const QStringList lines = multi ? Wrapped(text, font, size, bold, f->GetWidth()) : QStringList{text};
                bool whole = lines.size() * TextLineMm(PrintFontMetrics(font, size, bold)) <= f->GetHeight() + 1e-6 || !multi;
                for (const QString &l : lines)
                    whole = whole && TextWidthMm(l, font, size, bold) <= f->GetWidth();
                if (!whole)
                    cut << QStringLiteral("%1 %2 (%3 mm at %4 pt)")
                               .arg(QString::number(f->GetFieldCode()), text, QString::number(f->GetWidth(), 'f', 1),
                                    QString::number(size));
            }
        return cut;
    }

    // A report window opened from the menu, shown (for the account typed into its tree panel
    // where it has one) and previewed; its preview exported to PDF, and the texts it prints
    // cut by their boxes answered.
    QStringList PrintedCuts(const char *Menu, const char *Name)
    {
        SCOPED_TRACE(Menu);
        QWidget *w = ClickMenu(QLatin1String(Menu));
        auto *rep = dynamic_cast<report::TBaseRepFormCore *>(w);
        EXPECT_NE(rep, nullptr);
        if (!rep)
            return {QStringLiteral("no report window")};
        if (auto *tree = w->findChild<TAccPanelTree *>()) {
            tree->EdtAccCode->selectAll();
            Type(tree->EdtAccCode, QStringLiteral("1102"));
            Key(tree->EdtAccCode, Qt::Key_Return);
        }
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BtnDisplayReport")), Qt::LeftButton);
        Settle();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BtnPreview")), Qt::LeftButton);
        Settle();
        report::TRepDisplay *p = Preview();
        EXPECT_NE(p, nullptr);
        if (!p)
            return {QStringLiteral("no preview")};
        QStringList cut = CutTexts(rep->GetReport1());
        // The tree's top accounts print their names larger (16 points), each whole in its column.
        if (auto *tree = dynamic_cast<TAcc_FrmRepBalancTotal *>(w)) {
            const TRepStyle &rs = tree->GetRep()->Rs;
            const auto at = std::find(rs.Maps.begin(), rs.Maps.end(), 0);
            EXPECT_NE(at, rs.Maps.end());
            const double width = at == rs.Maps.end() ? 0 : rs.DetailsWidth[size_t(at - rs.Maps.begin())] - 2;
            const QString font = rep->GetReport1()->Page()->GetMainDetails()->GetDetailsBand()->GetDefFont().Name;
            for (int i = 0; i < tree->Tree1->topLevelItemCount(); ++i) {
                const QString name = tree->Tree1->topLevelItem(i)->text(0);
                if (report::TextWidthMm(name, font, 16, false) > width)
                    cut << QStringLiteral("%1 (%2 mm)").arg(name, QString::number(width, 'f', 1));
            }
        }
        const QString file = Layouts.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(Name)));
        ExportPreview(p, file, QStringLiteral("headings-%L-") + QLatin1String(Name));
        EXPECT_TRUE(QFileInfo(file).size() > 0) << Name;
        ExpectShown(Name);
        CloseChildren();
        return cut;
    }
};

} // namespace printedheadings

using printedheadings::PrintedHeadingsTest;

TEST_P(PrintedHeadingsTest, AccountReportsOfACompanyWithALongNamePrintEveryHeadingWhole)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    NameTheCompany();
    const std::pair<const char *, const char *> reports[] = {
        {"MnuAccBalance2", "trial-balance"},      {"MnuAccBalanceTree2", "trial-balance-tree"},
        {"MnuAccTransTotal2", "movement-totals"}, {"MnuAccTrans2", "statement"},
        {"MnuAccTransWithCost", "statement-with-cost-centres"},
    };
    for (const auto &[menu, name] : reports)
        EXPECT_EQ(PrintedCuts(menu, name), QStringList()) << name;
}

INSTANTIATE_TEST_SUITE_P(Languages, PrintedHeadingsTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
