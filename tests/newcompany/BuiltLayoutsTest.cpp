// The layouts the program builds for documents without a stored one: looked at as designed
// (in both languages no text runs over another or over the QR code, and no label, title or
// caption is wider than its place), and printed from the documents' previews in the user's
// language and read back.

#include <QRectF>
#include <gtest/gtest.h>

#include "DemoDayTest.h"

#include "documents/print/BuiltLayouts.h"
#include "fixture/NewCompany.h"
#include "reportengine/ReportBase.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportModel.h"

namespace builtlayouts {

using namespace report;

// The width in millimetres of a text in the face a field's font prints in.
double WidthMm(const QString &Text, const TVR_Font &Font) { return TextWidthMm(Text, Font.Name, Font.Size, Font.Style & 1); }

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

// Documents of the demo company saved through their modules (the savers their windows use),
// each printed in the language the demo user logged in with.
class PrintedLayoutsTest : public demoday::DemoDayTest
{
};

} // namespace builtlayouts

using builtlayouts::BuiltLayoutsTest;
using builtlayouts::PrintedLayoutsTest;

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

// Every layout the program builds for a document without a stored one, printed in the
// user's language: the simplified tax invoice on A4 and on the point of sale's roll (with
// their QR codes), the tax invoice, the credit note, the receipt voucher and the store
// receipt. Each shows its title, its parties and its figures whole.
TEST_P(PrintedLayoutsTest, EveryBuiltLayoutPrintsInTheUsersLanguage)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    const bool ar = GetParam() == loArabic;
    TAbstractDbEngine *e = AppBaseEngine->DbEngine();
    const quint32 coffee = Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='1001'")).toUInt();
    const quint32 customer = CustomerId().toUInt();
    const quint32 supplier =
        Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='1' AND CustMainType=2")).toUInt();
    const quint32 salesman = Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='11'")).toUInt();
    const quint32 cashier = Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='51'")).toUInt();
    ASSERT_TRUE(coffee > 0 && customer > 0 && supplier > 0 && salesman > 0 && cashier > 0);
    // The printed words of the coffee's line (its price beside its amounts).
    const QString coffeeName = ar ? QStringLiteral("قهوة عربية 250 جم") : QStringLiteral("Arabic coffee 250 g");
    const auto coffeeLine = [&](const QString &Text) {
        for (const QString &line : Text.split(QLatin1Char('\n')))
            if (Holds(line, coffeeName))
                return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        return QStringList();
    };

    // Stock first: 10 coffee received on a purchase invoice (20 x 8 = 80, VAT 12).
    {
        auto m = MakeModule<TPurchaseModule>(qint16(401), e);
        m->SetPremissions(31);
        TPurchaseDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        d->SalesData()->SetCustId(supplier);
        auto *l = dynamic_cast<TSalePurchDetItem *>(d->Items()->Add(coffee));
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromString(QStringLiteral("10")));
        ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        const QString text = PrintedLayout(*m, "purchase-invoice");
        for (const QString &t : {ar ? QStringLiteral("الإجمالي شامل الضريبة") : QStringLiteral("Total incl. VAT"),
                                 QStringLiteral("80.00"), QStringLiteral("92.00")})
            EXPECT_TRUE(Holds(text, t)) << t.toStdString() << " not in\n" << text.toStdString();
        // The price typed as 8 prints with the money decimals, as the amounts beside it.
        EXPECT_TRUE(coffeeLine(text).contains(QStringLiteral("8.00"))) << text.toStdString();
    }
    struct Sale {
        const char *Name;
        int Type;
        bool Credit;
        const char *Title[2]; // Arabic, English
        bool Roll;
    } sales[] = {
        {"simplified-invoice", 302, false, {"فاتورة ضريبية مبسطة", "Simplified tax invoice"}, false},
        {"tax-invoice", 303, true, {"فاتورة ضريبية", "Tax invoice"}, false},
        {"credit-note", 305, true, {"إشعار دائن", "Credit note"}, false},
        {"pos-receipt", 304, false, {"فاتورة ضريبية مبسطة", "Simplified tax invoice"}, true},
    };
    for (const Sale &s : sales) {
        SCOPED_TRACE(s.Name);
        auto m = MakeModule<TSaleModule>(qint16(s.Type), e);
        m->SetPremissions(31);
        TSaleDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        // The demo user's salesman, or its cashier at the point of sale.
        d->SalesData()->SetDocMan(s.Roll ? cashier : salesman);
        // A credit sale's customer and its due date; a cash sale's the branch's cash customer.
        d->SalesData()->SetCustId(s.Credit ? customer : 1);
        if (s.Credit)
            d->SalesData()->SetPayDate(int(QDate(1899, 12, 30).daysTo(QDate::currentDate().addDays(30))));
        auto *l = dynamic_cast<TSalePurchDetItem *>(d->Items()->Add(coffee));
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromString(QStringLiteral("2")));
        if (!s.Credit)
            d->SalesData()->SimplePaymentCash();
        const qint64 before = LastDoc(s.Type);
        ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        if (s.Roll) {
            // The point of sale saves without a word and starts its next invoice at once:
            // the saved one is opened again.
            ExpectShown(s.Name);
            ASSERT_GT(LastDoc(s.Type), before) << "not saved";
            ASSERT_TRUE(d->Load(LastDoc(s.Type)));
        } else {
            ASSERT_NO_FATAL_FAILURE(ExpectSaved(s.Name, d->DocId()));
        }
        const QString text = PrintedLayout(*m, s.Name);
        ASSERT_FALSE(text.isEmpty()) << "nothing printed";
        ExpectShown(s.Name);
        // 2 x 10 = 20, VAT 3, 23 with VAT; the company, the title and the QR code.
        for (const QString &t : {ar ? QStringLiteral("شركة دكانور التجارية") : QStringLiteral("Dukanor Trading Company"),
                                 QString::fromUtf8(s.Title[ar ? 0 : 1]), QStringLiteral("300000000000003"),
                                 ar ? QStringLiteral("قهوة عربية 250 جم") : QStringLiteral("Arabic coffee 250 g"),
                                 QStringLiteral("20.00"), QStringLiteral("3.00"), QStringLiteral("23.00")})
            EXPECT_TRUE(Holds(text, t)) << t.toStdString() << " not in\n" << text.toStdString();
        // The coffee's price of 10 prints as 10.00 (the roll's narrow line may wrap the name).
        if (!s.Roll) {
            EXPECT_TRUE(coffeeLine(text).contains(QStringLiteral("10.00"))) << text.toStdString();
        }
        if (s.Credit) {
            EXPECT_TRUE(Holds(text, ar ? QStringLiteral("مؤسسة النخيل للتموين") : QStringLiteral("Al Nakheel Catering")))
                << text.toStdString();
        }
        // The QR code, stored as drawn (not as a blurred JPEG).
        const QStringList pictures = PicturesPrinted();
        ASSERT_EQ(pictures.size(), 1) << pictures.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(pictures[0].endsWith(QLatin1String(" image"))) << pictures[0].toStdString();
        // A sheet of A4, or the point of sale's roll as long as the receipt.
        const QStringList page = PageSizePrinted().split(QLatin1Char('x'));
        ASSERT_EQ(page.size(), 2);
        if (s.Roll) {
            EXPECT_EQ(page[0], QStringLiteral("80"));
            EXPECT_LT(page[1].toInt(), 200) << "a roll as long as a sheet";
        } else {
            EXPECT_EQ(page.join(QLatin1Char('x')), QStringLiteral("210x297"));
        }
    }

    // A receipt voucher: Al Nakheel pays 50 into the cash safe.
    {
        auto m = MakeModule<TSafesModule>(qint16(501), e);
        m->SetPremissions(31);
        ASSERT_TRUE(m->UseSafe(1));
        TSafeDoc *d = m->SafeDoc();
        ASSERT_TRUE(d && d->New());
        ASSERT_TRUE(d->Details()->UseOtherSideType(1) && d->Details()->UseOtherSide(customer));
        d->Line()->SetLocalValue(Money::fromString(QStringLiteral("50")));
        ASSERT_TRUE(m->DocSave()) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("receipt-voucher", d->DocId()));
        const QString text = PrintedLayout(*m, "receipt-voucher");
        ASSERT_FALSE(text.isEmpty()) << "nothing printed";
        for (const QString &t : {ar ? QStringLiteral("سند قبض") : QStringLiteral("Receipt voucher"),
                                 ar ? QStringLiteral("مؤسسة النخيل للتموين") : QStringLiteral("Al Nakheel Catering"),
                                 ar ? QStringLiteral("الصندوق الرئيسي") : QStringLiteral("Main cash safe"),
                                 QStringLiteral("50.00"), ar ? QStringLiteral("خمسون") : QStringLiteral("Fifty riyals only")})
            EXPECT_TRUE(Holds(text, t)) << t.toStdString() << " not in\n" << text.toStdString();
        // Its title in the user's language alone.
        const QString other = ar ? QStringLiteral("Receipt voucher") : QStringLiteral("سند قبض");
        EXPECT_FALSE(Holds(text, other)) << text.toStdString();
    }
}

// The layout built for store documents, on a store receipt in the main store.
TEST_P(PrintedLayoutsTest, TheStoreReceiptPrintsInTheUsersLanguage)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    const bool ar = GetParam() == loArabic;
    TAbstractDbEngine *e = AppBaseEngine->DbEngine();
    const quint32 coffee = Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='1001'")).toUInt();
    ASSERT_GT(coffee, 0u);
    {
        auto m = MakeModule<TStoreModule>(qint16(201), e);
        m->SetPremissions(31);
        m->UseStore(1);
        TStoreDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        TStoreDetItem *l = d->Items()->Add(coffee);
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromString(QStringLiteral("5")));
        ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("store-receipt", d->DocId()));
        const QString text = PrintedLayout(*m, "store-receipt");
        ASSERT_FALSE(text.isEmpty()) << "nothing printed";
        for (const QString &t : {ar ? QStringLiteral("إذن إضافة") : QStringLiteral("Receipt"),
                                 ar ? QStringLiteral("قهوة عربية 250 جم") : QStringLiteral("Arabic coffee 250 g")})
            EXPECT_TRUE(Holds(text, t)) << t.toStdString() << " not in\n" << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PrintedLayoutsTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
