// The small frictions a new owner met on the demo company's first day, in both languages:
// the purchases' approval speaks of purchases and shows its totals whole, the main window
// fills the screen and is put back where it was left, a closed preview leaves nothing behind
// and its exports say their kind and propose the report's name, the layouts window and the
// log-in read in the user's language, a new customer's discounts are not refused by its
// lowest price list, and the sale price's VAT option asks before it changes every price.

#include <QCheckBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoCompany.h"
#include "DemoDayTest.h"
#include "admin/settings/SettingsForm.h"
#include "admin/settings/SettingsTaxPurch.h"
#include "documents/print/PrintLayouts.h"
#include "foundation/config/RegistrySettings.h"
#include "trade/forms/CustForms.h"

namespace firstdayfrictions {

class FirstDayFrictionsTest : public demoday::DemoDayTest
{
protected:
    bool Arabic() const { return GetParam() == loArabic; }
    QString In(const char *ArabicText, const char *LatinText) const
    {
        return QString::fromUtf8(Arabic() ? ArabicText : LatinText);
    }
    // The focus somewhere else (Away), then cell (Col, 1) of G clicked once, Text typed where
    // the keyboard then is, and Enter.
    static void ClickAndType(QWidget *Away, TVStringGrid *G, int Col, const QString &Text)
    {
        Away->setFocus();
        Settle();
        QTest::mouseClick(G->viewport(), Qt::LeftButton, {}, G->CellRect(Col, 1).center());
        Settle();
        ASSERT_EQ(G->CurrentCol(), Col);
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, Text);
        Settle();
        Key(G, Qt::Key_Return);
    }
    // The main window's place as never kept on this workstation.
    void ForgetPlace()
    {
        TAbsRegistryReg().SaveSetting(AppBaseHelper->AppRegKey(), QString(),
                                      QStringLiteral("WindowPlace-") + Main()->objectName(), QString());
    }
    // A picture of a window for a person to look at, under the build tree's screenshots.
    void Look(QWidget *W, const char *Name)
    {
        Settle();
        guitest::saveScreenshot(W, QStringLiteral("frictions-%1-%2")
                                       .arg(QLatin1String(Name), Arabic() ? QStringLiteral("ar") : QStringLiteral("en")));
    }
};

} // namespace firstdayfrictions

using firstdayfrictions::FirstDayFrictionsTest;

// The purchases' approval is titled and worded for purchases (suppliers, the purchase man),
// and the totals row under each list is one whole row high with no scroll bar in it.
TEST_P(FirstDayFrictionsTest, PurchasesApprovalSpeaksOfPurchases)
{
    StartProgram();
    auto *w = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QStringLiteral("MnuPurchasesRevew")));
    ASSERT_NE(w, nullptr);
    ExpectNoKeysIn(w);
    EXPECT_EQ(w->windowTitle(), In("اعتماد المشتريات", "Purchases Approval"));
    EXPECT_EQ(w->GrpSales->title(), In("مشتريات الفترة", "The period's purchases"));
    EXPECT_EQ(w->GrpSalesRet->title(), In("مردودات مشتريات الفترة", "The period's purchase returns"));
    for (TVStringGrid *g : {w->GridSales, w->GridSalesRet})
        EXPECT_EQ(g->Columns()->Items(3)->Caption(), In("المورد", "Supplier"));
    EXPECT_EQ(w->LblMen->text(), In("مندوب المشتريات", "Purchase man"));
    Look(w, "purchases-approval");
    for (TVStringGrid *f : {w->GridSalesFoot, w->GridSalesRetFoot}) {
        EXPECT_EQ(f->ScrollBars(), TCustomVGrid::ssNone);
        EXPECT_GE(f->height(), f->RowHeights(0) + 2 * f->frameWidth()) << f->objectName().toStdString();
    }
    // The sales' own wizard keeps its words.
    CloseChildren();
    auto *s = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QStringLiteral("MnuSalesRevew")));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GrpSales->title(), In("مبيعات الفترة", "The period's sales"));
    EXPECT_EQ(s->GridSales->Columns()->Items(3)->Caption(), In("العميل", "Customer"));
}

// The main window opens over the screen's working area the first time, and where the user
// left it the next time.
TEST_P(FirstDayFrictionsTest, MainWindowFillsTheScreenAndIsPutBackWhereItWasLeft)
{
    // The fixture gives the window a size of its own once shown: shown again here as the
    // program shows it.
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ForgetPlace();
    Main()->hide();
    Main()->ShowInItsPlace();
    Settle();
    const QRect screen = Main()->screen()->availableGeometry();
    EXPECT_TRUE(Main()->isMaximized());
    EXPECT_GE(Main()->frameGeometry().width(), screen.width());
    Look(Main(), "main-window");
    const QRect left(screen.x() + 40, screen.y() + 30, Main()->minimumSizeHint().width() + 16, screen.height() / 2);
    Main()->showNormal();
    Main()->setGeometry(left);
    Settle();
    const QRect kept = Main()->geometry();
    Main()->close();
    Settle();
    ASSERT_EQ(Main(), nullptr) << "the main window did not close";
    StopProgram();
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    Main()->hide();
    Main()->ShowInItsPlace();
    Settle();
    EXPECT_FALSE(Main()->isMaximized());
    // Where it was left, as high (its width is at least what its menus need, which a new
    // window measures wider on this small test screen).
    EXPECT_EQ(Main()->geometry().topLeft(), kept.topLeft());
    EXPECT_EQ(Main()->height(), kept.height());
    ForgetPlace();
}

// A preview closed with its Close button leaves no empty frame in the main window; its four
// export buttons each show their own picture and name; Save As proposes the report's name.
TEST_P(FirstDayFrictionsTest, PreviewClosesWholeAndItsExportsSayTheirKind)
{
    StartProgram();
    auto *f = ShowTrialBalance();
    ASSERT_NE(f, nullptr);
    auto *preview = f->findChild<QAbstractButton *>(QStringLiteral("BtnPreview"));
    ASSERT_NE(preview, nullptr);
    QTest::mouseClick(preview, Qt::LeftButton);
    report::TRepDisplay *p = Preview();
    ASSERT_NE(p, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    Look(p, "preview");
    QList<QImage> pictures;
    for (const char *name : {"btnExportJpg", "btnExportCsv", "btnExportExcel", "btnExportPdf"}) {
        QToolButton *b = p->Button(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->toolTip().isEmpty()) << name;
        const QImage picture = b->icon().pixmap(24, 24).toImage();
        EXPECT_FALSE(pictures.contains(picture)) << name << " looks like another export";
        pictures << picture;
    }
    EXPECT_TRUE(p->Button(QStringLiteral("btnExportExcel"))->toolTip().contains(QLatin1String("Excel"))
                || p->Button(QStringLiteral("btnExportExcel"))->toolTip().contains(QStringLiteral("إكسل")));
    QString proposed;
    {
        ScopedHook<decltype(report::FRepSaveFileDialog)> saveAs;
        saveAs.Install(report::FRepSaveFileDialog, [&proposed](QWidget *, const QString &Name, const QString &,
                                                               const QString &, QString &) {
            proposed = Name;
            return false;
        });
        QTest::mouseClick(p->Button(QStringLiteral("btnExportPdf")), Qt::LeftButton);
        Settle();
    }
    EXPECT_TRUE(proposed.endsWith(QLatin1String(".pdf"))) << proposed.toStdString();
    EXPECT_GT(proposed.size(), 4) << "only the extension was proposed";
    QMdiArea *area = Main()->MdiArea();
    ASSERT_NE(area, nullptr);
    // The report's preview opens in a frame of the main window's area.
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(p->parentWidget());
    EXPECT_FALSE(frame.isNull());
    const int frames = int(area->subWindowList().size());
    QTest::mouseClick(p->Button(QStringLiteral("BtnClose")), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(frame.isNull() || !frame->isVisible()) << "the preview's frame stayed";
    for (QMdiSubWindow *s : area->subWindowList())
        EXPECT_NE(s->widget(), nullptr) << "an empty frame was left behind";
    EXPECT_LE(int(area->subWindowList().size()), frames);
    ExpectShown("the preview");
}

// The document print layouts window (Settings > Document Settings > Print Settings) reads
// in the language of the interface.
TEST_P(FirstDayFrictionsTest, PrintLayoutsWindowReadsInTheUsersLanguage)
{
    StartProgram();
    auto *w = dynamic_cast<TAdmin_FrmReps *>(ClickMenu(QStringLiteral("MnuPrintSettings")));
    ASSERT_NE(w, nullptr);
    ExpectNoKeysIn(w);
    EXPECT_EQ(w->windowTitle(), In("تنسيقات طباعة المستندات", "Document print layouts"));
    EXPECT_EQ(w->BtnEdit->text(), In("تعديل", "Edit")) << w->BtnEdit->text().toStdString();
    static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{3,}"));
    for (QLabel *l : w->GroupBox1->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(w) || l->text().isEmpty())
            continue;
        if (Arabic())
            EXPECT_FALSE(latinWord.match(l->text()).hasMatch()) << l->objectName().toStdString() << " = "
                                                                << l->text().toStdString();
        else
            EXPECT_FALSE(arabic.match(l->text()).hasMatch()) << l->objectName().toStdString();
    }
    Look(w, "print-layouts");
    ExpectShown("the layouts window");
}

// The log-in's version line keeps the years of the copyright in their order in Arabic.
TEST_P(FirstDayFrictionsTest, LogInYearsReadInOrder)
{
    StartProgram();
    auto *f = MakeForm<TFrm_LogIn>();
    f->show();
    Settle();
    QRadioButton *lang = Arabic() ? f->RadArabic : f->RadEnglish;
    QTest::mouseClick(lang, Qt::LeftButton, {}, QPoint(4, lang->height() / 2));
    Settle();
    const QString ver = f->LblVer->text();
    const QString years = QStringLiteral("(2019-%1)").arg(QDate::currentDate().year());
    EXPECT_TRUE(ver.contains(years)) << ver.toStdString();
    if (Arabic()) {
        // Isolated left to right: the range is not turned round by the Arabic around it.
        EXPECT_TRUE(ver.startsWith(QStringLiteral("الإصدار ") + QChar(0x2066))) << ver.toStdString();
        EXPECT_TRUE(ver.endsWith(QChar(0x2069)));
    }
    Look(f, "log-in");
    delete f;
}

// A new customer's lowest price list starts at the last list, so a discount is not refused
// by it; a refused price names the customer's field (and still the company's option).
TEST_P(FirstDayFrictionsTest, NewCustomerStartsAtTheLowestPriceList)
{
    StartProgram();
    auto *w = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
    ASSERT_NE(w, nullptr);
    Key(w, Qt::Key_N, Qt::ControlModifier);
    ASSERT_GT(w->CmbPriceList2->count(), 1);
    EXPECT_EQ(w->CmbPriceList2->currentIndex(), w->CmbPriceList2->count() - 1);
    EXPECT_EQ(w->cmbPriceList->currentIndex() <= 0, true);
    Look(w, "new-customer");
    const QString refusal = MsgText(QStringLiteral("PricLimit"));
    EXPECT_TRUE(refusal.contains(In("أدنى قائمة أسعار", "Lowest price list"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(In("السماح بتجاوز أسعار البيع", "Allow going past the sale prices")));
    ExpectShown("the customers window");
}

// Ticking "The sale price includes the tax" asks first and says that every item's price
// becomes a price with VAT; No leaves it unticked, Yes ticks it.
TEST_P(FirstDayFrictionsTest, SalePriceWithVatAsksFirst)
{
    StartProgram();
    TAdmin_FrmSettingsTax *tax = TaxOptions();
    ASSERT_NE(tax, nullptr);
    ASSERT_FALSE(tax->ChkSalesVatInPrice->isChecked());
    ExpectShown("the options");
    Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
    tax->ChkSalesVatInPrice->setFocus();
    QTest::keyClick(tax->ChkSalesVatInPrice, Qt::Key_Space);
    Settle();
    EXPECT_FALSE(tax->ChkSalesVatInPrice->isChecked()) << "ticked although the answer was No";
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.first().contains(In("شاملاً للضريبة", "a price with VAT"))) << Shown.first().toStdString();
    ExpectShown("No", {QStringLiteral("SalesVatInPriceOn")});
    Answer = nullptr;
    tax->ChkSalesVatInPrice->setFocus();
    QTest::keyClick(tax->ChkSalesVatInPrice, Qt::Key_Space);
    Settle();
    EXPECT_TRUE(tax->ChkSalesVatInPrice->isChecked());
    ExpectShown("Yes", {QStringLiteral("SalesVatInPriceOn")});
    Look(tax, "vat-in-price");
}

// A cell of the invoice's lines chosen with a click takes what is typed at once, as an
// editor of its own (no double-click or Enter first).
TEST_P(FirstDayFrictionsTest, TypingIntoAChosenCellEditsIt)
{
    StartProgram();
    auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
    ASSERT_NE(f, nullptr);
    f->EdtOwnerCode->selectAll();
    Type(f->EdtOwnerCode, QStringLiteral("1001"));
    Key(f->EdtOwnerCode, Qt::Key_Return);
    TItemsGridManager *g = f->GridManager();
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QString::fromLatin1(DemoItems().first().Code));
    ASSERT_EQ(f->SaleDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the line");
    const int qty = g->FieldIndexToGridCol(sgfQty);
    TVStringGrid *grid = f->GridItems;
    for (const char *typed : {"4", "7"}) {
        SCOPED_TRACE(typed);
        ClickAndType(f->EdtOwnerCode, grid, qty, QLatin1String(typed));
        EXPECT_EQ(grid->CellText(qty, 1), QLatin1String(typed)) << Shown.join(QLatin1Char('|')).toStdString();
    }
    Look(f, "typed-cell");
    ExpectShown("typed");
    Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
    CloseChildren();
    Answer = nullptr;
    Shown.clear();

    // The new item's units and prices: the purchase price clicked once and typed.
    auto *item = dynamic_cast<TStore_FrmItemsNew *>(ClickMenu(QStringLiteral("MnuItems")));
    ASSERT_NE(item, nullptr);
    Key(item, Qt::Key_N, Qt::ControlModifier);
    Type(item->EdtCode, QStringLiteral("F-77"));
    TVStringGrid *units = item->GridUnits;
    for (const auto &[col, typed] : {std::pair{5, "30"}, std::pair{6, "45"}}) {
        SCOPED_TRACE(col);
        ClickAndType(item->EdtCode, units, col, QLatin1String(typed));
        EXPECT_EQ(units->CellText(col, 1).toDouble(), QString::fromLatin1(typed).toDouble())
            << units->CellText(col, 1).toStdString();
    }
    Look(item, "typed-item-price");
    ExpectShown("the item's prices");
}

// A window opened from the menu while the main window is not the active one (another
// window has the keyboard) comes in front of the document the user worked in.
TEST_P(FirstDayFrictionsTest, AMenuWindowOpensInFront)
{
    StartProgram();
    auto *doc = ClickMenu(QStringLiteral("MnuSalesInvDept"));
    ASSERT_NE(doc, nullptr);
    // Worked in maximised, as the cashier does.
    auto *docFrame = qobject_cast<QMdiSubWindow *>(doc->parentWidget());
    ASSERT_NE(docFrame, nullptr);
    docFrame->showMaximized();
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    Settle();
    ASSERT_NE(QApplication::activeWindow(), Main());
    QWidget *opened = ClickMenu(QStringLiteral("MnuCusts"));
    ASSERT_NE(opened, nullptr);
    QMdiArea *area = Main()->MdiArea();
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    ASSERT_FALSE(stack.isEmpty());
    EXPECT_EQ(stack.last()->widget(), opened) << "the new window is behind another";
    ExpectShown("the windows");
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstDayFrictionsTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
