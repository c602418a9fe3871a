// The financial statements report on the fixture company's entries: a statement whose sums
// build on sums (three of them: the repeated block four times), negatives in brackets and red,
// the line under the amounts of an item that asks for it on screen and in print, empty
// amounts left empty, the printout read back from a PDF, and a stopped server.

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "../controls/GuiFixture.h"
#include "FinalRepFixture.h"
#include "accounts/FinStatements.h"
#include "controls/ComboValues.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportBase.h"
#include "reportengine/Renderer.h"
#include "reports/accounts/FrmRepFinanStatements.h"

namespace {

using namespace finalrep;
using namespace companyfx;

// A canvas that keeps the lines drawn on it.
class TLineCanvas : public report::TVR_Canvas
{
public:
    explicit TLineCanvas(report::TVR_Renderer *Engine) : report::TVR_Canvas(Engine) {}
    void SetBrushStyle(Qt::BrushStyle) override {}
    void SetBrushColor(const QColor &) override {}
    void SetFont(const QFont &) override {}
    QFont GetFont() const override { return QFont(); }
    void SetPenColor(const QColor &) override {}
    void SetPenWidth(int) override {}
    void SetPenStyle(Qt::PenStyle) override {}
    void MoveTo(double x, double y) override { From = {x, y}; }
    void LineTo(double x, double y) override { Lines.push_back({From.first, From.second, x, y}); }
    void Rectangle(const report::TVR_Rect &) override {}
    void FillRect(const report::TVR_Rect &) override {}
    void Ellipse(const report::TVR_Rect &) override {}
    void Polygon(const report::TVR_PointArray &) override {}
    void DrawText(const QString &, const report::TVR_Rect &, int) override {}
    void StretchDraw(const report::TVR_Rect &, const QImage &) override {}
    double TextWidth(const QString &) override { return 0; }
    double TextHeight(const QString &) override { return 0; }

    std::pair<double, double> From;
    std::vector<std::vector<double>> Lines;
};

class FinanStatementsReport : public FinalRepTest
{
protected:
    void SetUp() override
    {
        FinalRepTest::SetUp();
        if (HasFatalFailure())
            return;
        Set(QStringLiteral("StockLinkAcc"), QStringLiteral("0"));
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_statements (StatementId, StatementCode, StatementNameA, "
                                      "StatementNameL, IsSystem) VALUES (1, 'S1', 'قائمة التكاليف', 'Costs statement', 0), "
                                      "(2, 'S2', 'قائمة فارغة', 'Empty statement', 0)")),
                  2);
        // 1 wages and 2 materials (the entries' debits: 830 and 400, shown negative); 3 their
        // sum, underlined; 4 the sum of 3; 5 the sum of 4 with its sign turned: three sums,
        // each on the one before it.
        const struct {
            const char *Arabic, *Latin;
            int Location, Type, First, Sign, Under;
            quint32 Account;
        } items[] = {{"الأجور", "Wages", 1, 1, 0, 1, 0, AccWages},
                     {"المواد", "Materials", 1, 1, 0, 1, 0, AccMaterials},
                     {"التكاليف", "Costs", 2, 2, 1, 1, 1, 0},
                     {"التكاليف مرة أخرى", "Costs again", 2, 2, 3, 1, 0, 0},
                     {"المدفوع", "Paid", 2, 2, 4, -1, 0, 0}};
        TFinanStatementItems list;
        for (const auto &i : items) {
            auto it = NewFinanStatementItem(0);
            it->ItemIdx = quint8(list.size() + 1);
            it->ItemNames.SetAL(loArabic, QString::fromUtf8(i.Arabic));
            it->ItemNames.SetAL(loLatin, QString::fromLatin1(i.Latin));
            it->ItemLocation = quint8(i.Location);
            it->ItemType = quint8(i.Type);
            it->FirstChildItemIdx = quint8(i.First);
            it->ValueSgn = qint8(i.Sign);
            it->UnderLine = quint8(i.Under);
            if (i.Account)
                it->AccList->push_back(i.Account);
            list.push_back(std::move(it));
        }
        for (int i : {2, 3, 4})
            for (int k : SummedItems(list, i))
                list[size_t(i)]->AccList->push_back(quint32(k));
        ASSERT_TRUE(TFinStatements(Engine.get()).SaveStatementDetails(1, list));
    }
    TAcc_FrmRepFinanStatements *Show(quint32 Id)
    {
        auto *f = Open<TAcc_FrmRepFinanStatements>();
        SetComboValue(f->CmbStatements, Id);
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        return f;
    }
    static QColor TextColour(TAcc_FrmRepFinanStatements *F, int Col, int Row)
    {
        TDrawCellAttribute a;
        a.FontColor = Qt::black;
        QString text;
        bool cancel = false;
        F->Grid1->OnDrawCell(F->Grid1, Col, Row, TVGridDrawState(), text, &a, cancel);
        return a.FontColor;
    }
    // Whether the grid's after-draw handler lines the cell 3 pixels above its bottom.
    static bool LinedOnScreen(TAcc_FrmRepFinanStatements *F, int Col, int Row)
    {
        QImage img(120, 24, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            F->Grid1->AfterDrawCell(F->Grid1, Col, Row, &p, QRect(0, 0, 120, 24), TVGridDrawState());
        }
        return img.pixelColor(60, 20) == QColor(Qt::black) && img.pixelColor(60, 12) == QColor(Qt::white);
    }
};

TEST_F(FinanStatementsReport, SumsOfSumsWithBracketsRedAndUnderlines)
{
    auto *f = Show(1);
    ASSERT_NE(f->GetData(), nullptr);
    ASSERT_EQ(f->GetData()->RowCount(), 5);
    // Three sums of items: the block between the tags runs four times.
    EXPECT_EQ(f->GetSql().count(QStringLiteral("INSERT INTO fs_sums")), 4);
    const struct {
        int Row;
        const char *Name;
        QString Detail, Total;
        bool Red, Lined;
    } rows[] = {
        {1, "Wages", QStringLiteral("(%1)").arg(M("830")), QString(), true, false},
        {2, "Materials", QStringLiteral("(%1)").arg(M("400")), QString(), true, false},
        {3, "Costs", QString(), QStringLiteral("(%1)").arg(M("1230")), true, true},
        {4, "Costs again", QString(), QStringLiteral("(%1)").arg(M("1230")), true, false},
        {5, "Paid", QString(), M("1230"), false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.Name);
        EXPECT_EQ(f->Grid1->CellText(1, r.Row), QString::fromLatin1(r.Name));
        EXPECT_EQ(f->Grid1->CellText(2, r.Row), r.Detail);
        EXPECT_EQ(f->Grid1->CellText(3, r.Row), r.Total);
        const int col = r.Detail.isEmpty() ? 3 : 2;
        EXPECT_EQ(TextColour(f, col, r.Row) == QColor(255, 0, 0), r.Red);
        EXPECT_EQ(LinedOnScreen(f, col, r.Row), r.Lined);
    }
    EXPECT_EQ(TAcc_FrmRepFinanStatements::FormatNumber(QVariant()), QString());
    EXPECT_EQ(TAcc_FrmRepFinanStatements::FormatNumber(QStringLiteral("0.0000")), M("0"));

    // Printed: the statement's name as the title, its rows, and the line under the amounts
    // of the underlined item only.
    const QString text = PrintedText([&](const auto &R) {
        f->PrintReport(R);
        return true;
    });
    for (const QString &w : {QStringLiteral("Costs statement"), QStringLiteral("Costs again"),
                             QStringLiteral("(%1)").arg(M("1230"))})
        EXPECT_TRUE(text.contains(Plain(w))) << w.toStdString() << "\n" << text.toStdString();
    report::TVReport *rep = f->GetReport1();
    ASSERT_TRUE(rep && rep->AfterPrintField);
    report::TVR_Section *band = rep->Page()->GetDetails();
    report::TVR_Field *total = nullptr;
    for (int i = 0; i < band->GetCount(); ++i)
        if (band->GetFields(i)->GetIsDbField() && band->GetFields(i)->GetFieldCode() == 3)
            total = band->GetFields(i).get();
    ASSERT_NE(total, nullptr);
    auto engine = report::CreateRender_Pdf(false, nullptr);
    for (int row : {2, 4}) {
        band->SetCurrentRow(row);
        TLineCanvas canvas(engine.get());
        rep->AfterPrintField(rep, total, &canvas, 20, 30, 50, 35);
        if (row == 2) {
            ASSERT_EQ(canvas.Lines.size(), 1u);
            EXPECT_EQ(canvas.Lines[0], (std::vector<double>{20.5, 34.5, 49.5, 34.5}));
        } else {
            EXPECT_TRUE(canvas.Lines.empty());
        }
    }
}

TEST_F(FinanStatementsReport, NothingChosenAnEmptyStatementArabicAndAStoppedServer)
{
    // No statement chosen: the button does nothing.
    auto *f = Open<TAcc_FrmRepFinanStatements>();
    f->CmbStatements->setCurrentIndex(-1);
    QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
    EXPECT_EQ(f->StatementId, 0u);
    EXPECT_EQ(f->GetData(), nullptr);

    // A statement without items: no rows, the block once.
    f = Show(2);
    ASSERT_NE(f->GetData(), nullptr);
    EXPECT_EQ(f->GetData()->RowCount(), 0);
    EXPECT_EQ(f->GetSql().count(QStringLiteral("INSERT INTO fs_sums")), 1);

    // In Arabic: the statements' and items' names, the statement chosen by typing its first
    // letter.
    Env->Helper()->SetLang(loArabic);
    {
        ScopedHook<TLangOption> work(WorkLang, loArabic);
        Env->Helper()->LoadDbStrings();
        auto *g = Open<TAcc_FrmRepFinanStatements>();
        g->CmbStatements->setCurrentIndex(-1);
        g->CmbStatements->setFocus();
        guitest::typeText(g->CmbStatements, QStringLiteral("قائمة ا"));
        EXPECT_EQ(GetComboValue(g->CmbStatements), 1);
        QTest::mouseClick(g->BtnDisplayReport, Qt::LeftButton);
        EXPECT_EQ(g->Grid1->CellText(1, 3), QStringLiteral("التكاليف"));
        EXPECT_EQ(g->Grid1->CellText(2, 3), QString());
        g->resize(720, 360);
        QCoreApplication::processEvents();
        guitest::saveScreenshot(g, QStringLiteral("financial-statements-report-ar"));
    }
    Env->Helper()->SetLang(loLatin);

    // The server stopped: the display shows nothing and the window stays usable.
    auto *h = Open<TAcc_FrmRepFinanStatements>();
    SetComboValue(h->CmbStatements, 1);
    ServerDown();
    QTest::mouseClick(h->BtnDisplayReport, Qt::LeftButton);
    EXPECT_TRUE(h->GetData() == nullptr || h->GetData()->RowCount() == 0);
    ServerBack();
}

} // namespace
