// A new owner's first week on the demo company beyond the first sale, driven through the
// program's windows with keys and clicks: a purchase on account at a price in halalas and
// the supplier paid part of it by a payment voucher, each printed from its window (F7) to
// PDF. The figures are checked to the cent on the screen, in the books and on the printed
// page; any message the step did not expect fails it.

#include <QDate>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoDayTest.h"

namespace firstweek {

using namespace demoday;

class FirstWeekTest : public demoday::DemoDayTest
{
protected:
    bool Ar() const { return GetParam() == loArabic; }
    QString DocFigures(qint64 Id)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(DocTotal, 2), ROUND(TotalDiscount, 2), "
                                     "ROUND(VatValue, 2), ROUND(CustomerDue, 2), ROUND(Paied, 2)) FROM docs_sales WHERE "
                                     "DocId=%1")
                          .arg(Id));
    }
    void EnterCode(QLineEdit *Code, const QString &Text)
    {
        Code->selectAll();
        Type(Code, Text);
        Key(Code, Qt::Key_Return);
        ExpectShown("the party");
    }
    // What the preview shown last exports to PDF, as text; its pages kept as pictures when
    // DUKANOR_LAYOUT_PICTURES names a folder.
    QString ExportShownPreview(const char *Name)
    {
        report::TRepDisplay *p = Preview();
        if (!p)
            return QString();
        ExpectNoKeysIn(p);
        Picture(Name, p);
        const QString file = Layouts.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(Name)));
        ScopedHook<decltype(report::FRepSaveFileDialog)> saveAs;
        saveAs.Install(report::FRepSaveFileDialog,
                       [&file](QWidget *, const QString &, const QString &, const QString &, QString &Chosen) {
                           Chosen = file;
                           return true;
                       });
        QTest::mouseClick(p->Button(QStringLiteral("btnExportPdf")), Qt::LeftButton);
        Settle();
        p->close();
        Settle();
        if (const QString keep = qEnvironmentVariable("DUKANOR_LAYOUT_PICTURES"); !keep.isEmpty()) {
            QProcess pages;
            pages.start(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), file,
                         QDir(keep).filePath(QStringLiteral("week-%1-%2").arg(Ar() ? QStringLiteral("ar") : QStringLiteral("en"),
                                                                             QLatin1String(Name)))});
            pages.waitForFinished(30000);
        }
        QString text = testpdf::FileText(file, true).normalized(QString::NormalizationForm_KC);
        text.remove(QRegularExpression(QStringLiteral("[\u200e\u200f\u202a-\u202e]")));
        return text;
    }
};

} // namespace firstweek

using firstweek::FirstWeekTest;

TEST_P(FirstWeekTest, APurchaseOnAccountAndTheSuppliersPaymentPrintToTheCent)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    const bool ar = Ar();

    // 1. A purchase on account from Al Waha: 7 dates at 19.99 (139.93, VAT 20.99, 160.92).
    qint64 purchase = 0;
    {
        auto *f = dynamic_cast<TPurch_DocFormBase *>(ClickMenu(QStringLiteral("MnuPurchInv")));
        ASSERT_NE(f, nullptr);
        ExpectShown("purchase window");
        EnterCode(f->EdtOwnerCode, QStringLiteral("1"));
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("1002"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("7"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfPrice), 1, QStringLiteral("19.99"));
        ExpectShown("the line");
        EXPECT_EQ(f->GridItems->CellText(g->FieldIndexToGridCol(sgfNetValue), 1), QStringLiteral("139.93"));
        Picture("week-purchase");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ExpectShown("the purchase saved", {QStringLiteral("MsgSaved")});
        purchase = f->GetPurchDoc()->DocId();
        ASSERT_GT(purchase, 0);
        EXPECT_EQ(DocFigures(purchase), QStringLiteral("139.93|0.00|20.99|160.92|0.00"));
        Key(f, Qt::Key_F7);
        const QString text = ExportShownPreview("purchase");
        ExpectShown("the purchase printed");
        for (const char *t : {"139.93", "20.99", "160.92"})
            EXPECT_TRUE(Holds(text, QLatin1String(t))) << t << " not in\n" << text.toStdString();
        CloseChildren();
    }

    // 2. Al Waha paid 100.50 of it from the cash safe by a payment voucher.
    {
        auto *f = dynamic_cast<TSafe_FrmDocFormBase *>(ClickMenu(QStringLiteral("MnuMoneyOutSimple")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        ExpectShown("the payment window");
        // The preview closed last leaves no window active; the voucher's is, as a click on it makes it.
        Main()->activateWindow();
        Settle();
        QStringList kinds;
        int supplier = -1;
        for (int i = 0; i < f->CmbPartyType->count(); ++i) {
            kinds << f->CmbPartyType->itemText(i);
            if (f->CmbPartyType->itemText(i).contains(ar ? QStringLiteral("مورد") : QStringLiteral("Supplier")))
                supplier = supplier < 0 ? i : supplier;
        }
        ASSERT_GE(supplier, 0) << kinds.join(QLatin1Char('|')).toStdString();
        Choose(f->CmbPartyType, supplier);
        EnterCode(f->EdtOwnerCode, QStringLiteral("1"));
        EXPECT_EQ(f->CmbOwnerName->currentText(), ar ? QStringLiteral("شركة الواحة للتوزيع") : QStringLiteral("Al Waha Distribution"));
        f->EdtTotal->selectAll();
        Type(f->EdtTotal, QStringLiteral("100.50"));
        Picture("week-payment");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ExpectShown("the payment saved", {QStringLiteral("MsgSaved")});
        const qint64 pay = LastDoc(502);
        ASSERT_GT(pay, 0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', SafeId, OtherSideType, ROUND(ValueL, 2)) FROM docs_safes "
                                        "WHERE DocId=%1")
                             .arg(pay)),
                  QStringLiteral("1|2|100.50"));
        Key(f, Qt::Key_F7);
        const QString text = ExportShownPreview("payment");
        ExpectShown("the payment printed");
        EXPECT_TRUE(Holds(text, QStringLiteral("100.50"))) << text.toStdString();
        CloseChildren();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstWeekTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
