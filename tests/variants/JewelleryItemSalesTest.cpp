// The jewellers' item sales of the salesmen: each piece sold or returned with its card price,
// discount, sale price with VAT, cost and profit worked by hand (a return below zero, drawn
// white on red), the branch filter (the single unnamed entry, every branch after a change of
// language), the rows ordered by a clicked title, the window the "IsJewellery" key opens from
// the menu, printed in both languages, Arabic typed into the branch list and a stopped server.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPoint>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "SaleWinFixture.h"
#include "appcore/StartUp.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/SalesCacheLists.h"
#include "foundation/DbObject.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"
#include "support/PdfText.h"
#include "support/TestEnv.h"
#include "variants/RegisterVariants.h"
#include "variants/jewellery/JewelleryItemSalesReport.h"

namespace jewelsalestest {

using namespace tradetest;

constexpr int Day = 46000;

class JewelleryItemSalesTest : public SaleWinTest
{
protected:
    void SetUp() override
    {
        SaleWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // The salesman reports' rows and texts a company starts with (the general window of
        // the same number has its own captions there).
        QFile seed(testenv::sourceDir() + QStringLiteral("/sql/seed/12_reports_salesmen.sql"));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        TDbObject db(Engine.get());
        ASSERT_GE(db.ExecuteScript(QString::fromUtf8(seed.readAll())), 0);
        ASSERT_GE(Exec(QStringLiteral("INSERT IGNORE INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, "
                                      "FullAddress, CustomFlds) VALUES (2, '2', 'فرع الميناء', 'Port branch', '', '')")),
                  0);
        Language(loLatin);
        registerSalesmanReports();
        RegisterJewelleryItemSalesReport();
        Opens.Install(OpenDocumentFunc2, [this](int Type, const QVariantList &, qint64 Id) {
            Asked.push_back({Type, Id});
            return true;
        });
        // Pieces: J1 a gold ring, J2 a chain, J3 earrings.
        const quint32 ring = Piece("J1", "خاتم ذهب"), chain = Piece("J2", "سلسلة"), ear = Piece("J3", "حلق");
        // Branch 1: the ring (card 1150 incl. VAT; 900 + VAT 135 = 1035; cost 700) and the
        // chain (card 575; 500 + 75 = 575; cost 400.40) sold on Day, the chain returned the
        // next day; branch 2: the earrings (card 230; 200 + 30; cost 150) the next day.
        Sale(960001, 301, Day, 1, -1, ring, 1150, 900, 0, 135, 700);
        Sale(960002, 301, Day, 1, -1, chain, 575, 500, 0, 75, 400.40);
        Sale(960003, 305, Day + 1, 1, 1, chain, 575, 500, 0, 75, 400.40);
        Sale(960004, 301, Day + 1, 2, -1, ear, 230, 200, 0, 30, 150);
        Helper->WorkUser().UserBranch = 0;
    }
    void TearDown() override
    {
        Opens.Reset();
        for (const char *k : {"IsJewellery", "IsPharma"})
            AppLocalConfig->SetValue(QLatin1String(k), QString());
        Helper->FormsMapping().Clear();
        SaleWinTest::TearDown();
    }
    // The interface in that language, the salesmen lists among the cached lists.
    void Language(TLangOption Lang)
    {
        UseLanguage(Lang);
        RegisterSalesCacheLists();
    }
    quint32 Piece(const char *Code, const char *Name)
    {
        const quint32 id = Item(QString::fromLatin1(Code), 100);
        EXPECT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemNameA='%1' WHERE ItemId=%2")
                           .arg(QString::fromUtf8(Name), QString::number(id))),
                  1);
        return id;
    }
    // A document of one line: Effect -1 a sale, 1 a return.
    void Sale(qint64 DocId, int Type, int DocDay, int Branch, int Effect, quint32 ItemId, double Card, double Price,
              double Discount, double Vat, double Cost)
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Deleted, "
                                      "DocIntegrationResult, DocCustomData) VALUES (%1, %2, 3, 'J%1', %3, %4, 0, '', '')")
                           .arg(QString::number(DocId), QString::number(Type), QString::number(DocDay),
                                QString::number(Branch))),
                  1);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_sales (DocId, Effect, CustId, ManId) VALUES (%1, %2, 0, %3)")
                           .arg(QString::number(DocId), QString::number(Effect), QString::number(ManId))),
                  1);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitQty, SPrice, UnitPrice, Discount, "
                                      "VatValue, PPrice, Effect) VALUES (%1, 1, %2, 1, %3, %4, %5, %6, %7, %8)")
                           .arg(QString::number(DocId), QString::number(ItemId), QString::number(Card),
                                QString::number(Price), QString::number(Discount), QString::number(Vat),
                                QString::number(Cost), QString::number(Effect))),
                  1);
    }
    TSale_FrmRepManItemsJewellery *Show(int From, int To)
    {
        auto *f = Open<TSale_FrmRepManItemsJewellery>();
        f->ChkFrom->setChecked(From > 0);
        f->ChkTo->setChecked(To > 0);
        f->dpFromDate->SetMyDate(From);
        f->dpToDate->SetMyDate(To);
        f->BtnDisplayReport->click();
        return f;
    }
    static int Rows(TRepGridWindow *F) { return F->GetData() ? int(F->GetData()->RowCount()) : -1; }
    static QStringList GridRows(TRepGridWindow *F)
    {
        QStringList rows;
        for (int r = 0; r < Rows(F); ++r) {
            QStringList cells;
            for (int c = 0; c < 9; ++c)
                cells << F->Grid1->CellText(c, r + F->Grid1->FixedRows());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    static QStringList Column(TRepGridWindow *F, int Col)
    {
        QStringList out;
        for (int r = 0; r < Rows(F); ++r)
            out << F->Grid1->CellText(Col, r + F->Grid1->FixedRows());
        return out;
    }
    static void DoubleClick(TRepGridWindow *F, int Col, int Row)
    {
        QTest::mouseDClick(F->Grid1->viewport(), Qt::LeftButton, Qt::NoModifier, F->Grid1->CellRect(Col, Row).center());
    }
    static QString Flat(const QString &Text)
    {
        QString out;
        for (QChar c : Text.normalized(QString::NormalizationForm_KC))
            if (!c.isSpace() && c.category() != QChar::Other_Format)
                out += c;
        return out;
    }

    struct Ask
    {
        int Type;
        qint64 Id;
    };
    std::vector<Ask> Asked;
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> Opens;
};

// Each piece: card, discount = card - sale with VAT, sale with VAT, cost, profit = sale with VAT
// less the unrounded cost, the discount in percent of the card:
//   J1 1150, 115, 1035, 700, 335, 10.00
//   J2 575, 0, 575, 400 (400.40 rounded), 175 (574.6 - 400.4 = 174.6 rounded), 0.00
//   J2 returned: -575, 0, -575, -400, -175; J3 (branch 2): 230, 0, 230, 150, 80
//   totals 1380, 115, 1265, 850, 415 (the percent has none)
TEST_F(JewelleryItemSalesTest, EachPieceAsWorkedByHand)
{
    auto *f = Show(Day, Day + 1);
    ASSERT_EQ(Rows(f), 4);
    const QStringList rows = GridRows(f);
    EXPECT_EQ(rows[0], QStringLiteral("1|J1|خاتم ذهب|1150.00|115.00|1035.00|700.00|335.00|10.00"));
    EXPECT_EQ(rows[1], QStringLiteral("2|J2|سلسلة|575.00|0.00|575.00|400.00|175.00|0.00"));
    EXPECT_EQ(rows[2].section(QLatin1Char('|'), 3, 7), QStringLiteral("-575.00|0.00|-575.00|-400.00|-175.00"));
    EXPECT_EQ(rows[3].section(QLatin1Char('|'), 1, 7), QStringLiteral("J3|حلق|230.00|0.00|230.00|150.00|80.00"));
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"1380.00", "115.00", "1265.00", "850.00", "415.00", ""}));
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(f->IsColHaveTotal(c), c >= 3 && c <= 7) << c;
    EXPECT_EQ(f->RepReadTextField(5007), QStringLiteral("415.00"));
    EXPECT_EQ(f->RepReadTextField(5008), QString());
    // The return is drawn white on red, every cell of it; a sale is not.
    for (int c : {0, 3, 8}) {
        TDrawCellAttribute attr;
        QString text;
        bool done = false;
        f->Grid1->OnDrawCell(f->Grid1, c, f->Grid1->FixedRows() + 2, TVGridDrawState(), text, &attr, done);
        EXPECT_EQ(attr.Color, QColor(255, 0, 0)) << c;
        EXPECT_EQ(attr.FontColor, QColor(Qt::white)) << c;
    }
    EXPECT_FALSE(f->IsNegativeRow(0));
    // A double click on a row opens its document with its type.
    DoubleClick(f, 1, f->Grid1->FixedRows() + 2);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, 305);
    EXPECT_EQ(Asked[0].Id, 960003);
}

// No branch chosen: every branch; the single entry: the user's branch (1 for a user bound to
// none); after a change of language the user's branches are listed and the chosen one filters.
// A user bound to a branch sees that branch only, whatever is chosen.
TEST_F(JewelleryItemSalesTest, TheBranchFilter)
{
    auto *f = Show(Day, Day + 1);
    ASSERT_EQ(f->CmbBranches->count(), 1);
    EXPECT_EQ(f->CmbBranches->currentIndex(), -1);
    EXPECT_TRUE(f->CmbBranches->itemText(0).isEmpty());
    EXPECT_EQ(Rows(f), 4);
    f->CmbBranches->setCurrentIndex(0);
    f->CmbBranchesClick();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 3);
    EXPECT_EQ(f->RepBId, 1);

    Language(loArabic);
    f->SetLang(loArabic);
    EXPECT_GE(f->CmbBranches->count(), 2);
    EXPECT_EQ(f->CmbBranches->currentIndex(), 0);
    SetComboValue(f->CmbBranches, 2);
    f->BtnDisplayReport->click();
    ASSERT_EQ(Rows(f), 1);
    EXPECT_TRUE(GridRows(f)[0].contains(QStringLiteral("|J3|")));
    EXPECT_EQ(f->RepReadTextField(11), QStringLiteral("الفرع : فرع الميناء"));
    EXPECT_EQ(f->Grid1->Columns()->Items(3)->Caption(), QStringLiteral("الكارت"));
    Language(loLatin);

    Helper->WorkUser().UserBranch = 1;
    auto *g = Show(Day, Day + 1);
    EXPECT_EQ(Rows(g), 3);
    EXPECT_EQ(g->RepBId, 1);
}

// The rows follow the clicked title, ascending, then descending on a second click of the same
// title, ascending again on a third; ties stay in code and document order.
TEST_F(JewelleryItemSalesTest, RowsOrderedByTheClickedTitle)
{
    auto *f = Show(Day, Day + 1);
    ASSERT_EQ(Rows(f), 4);
    EXPECT_EQ(Column(f, 1), (QStringList{"J1", "J2", "J2", "J3"}));
    struct Step
    {
        int Col;
        QStringList Texts;
    } steps[] = {
        {3, {"-575.00", "230.00", "575.00", "1150.00"}},
        {3, {"1150.00", "575.00", "230.00", "-575.00"}},
        {3, {"-575.00", "230.00", "575.00", "1150.00"}},
        {7, {"-175.00", "80.00", "175.00", "335.00"}},
        {8, {"0.00", "0.00", "0.00", "10.00"}},
        {1, {"J1", "J2", "J2", "J3"}},
        {1, {"J3", "J2", "J2", "J1"}},
    };
    for (const Step &s : steps) {
        DoubleClick(f, s.Col, 0);
        EXPECT_EQ(Column(f, s.Col), s.Texts) << s.Col;
        EXPECT_EQ(f->LastOrderId, s.Col);
    }
    EXPECT_TRUE(Asked.empty());
}

// The menu entry of the salesmen's items opens this window on a jeweller's workstation and
// the general one elsewhere; printed in both languages; Arabic typed into the branch list;
// with the server stopped a display shows nothing and works once it is back.
TEST_F(JewelleryItemSalesTest, MenuPrintArabicAndAStoppedServer)
{
    for (const bool jeweller : {false, true}) {
        AppLocalConfig->SetValue(QStringLiteral("IsJewellery"), jeweller ? QStringLiteral("1") : QString());
        Helper->FormsMapping().Clear();
        registerVariants();
        ApplyTradeFlags();
        QWidget *w = OpenFormClass(QStringLiteral("TSale_FrmRepManItems"), nullptr);
        ASSERT_NE(w, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w),
                  jeweller ? QStringLiteral("TSale_FrmRepManItemsJewellery") : QStringLiteral("TSale_FrmRepManItems"));
        if (jeweller) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Salesmen Items Sales"));
        }
    }

    registerReportEngine();
    for (TLangOption lang : {loLatin, loArabic}) {
        Language(lang);
        auto *f = Show(Day, Day + 1);
        const QString text =
            Flat(testpdf::PrintedText([f](const auto &Pdf) { f->PrintReport(Pdf); }));
        for (const QString &w : {QStringLiteral("1035.00"), QStringLiteral("400.00"), QStringLiteral("1380.00"),
                                 Flat(f->Grid1->Columns()->Items(3)->Caption()), Flat(QStringLiteral("خاتم ذهب"))})
            EXPECT_TRUE(text.contains(w)) << lang << " " << w.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(f->Grid1->Columns()->Items(3)->Caption(), lang == loArabic ? QStringLiteral("الكارت") : QStringLiteral("Card"));
    }

    auto *f = Show(Day, Day + 1);
    f->CmbBranches->setFocus();
    guitest::typeText(f->CmbBranches, QStringLiteral("فرع' \\%"));
    f->BtnDisplayReport->click();
    EXPECT_GE(Rows(f), 3);
    const int port = Engine->Port();
    Engine->DisConnect();
    Engine->SetPort(1);
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    Engine->SetPort(port);
    Engine->Connect();
    ASSERT_TRUE(Engine->Connected());
    ASSERT_GE(Engine->ExecuteSimpleQuery(QStringLiteral("USE ") + DbName), 0);
    f->BtnDisplayReport->click();
    EXPECT_GE(Rows(f), 3);
    Language(loLatin);
}

} // namespace jewelsalestest
