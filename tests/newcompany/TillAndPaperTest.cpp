// What the cashier and the customer read, on the demo company with its e-invoicing unit: the
// till shows the paid amount and the change while the cash handed over is typed, and keeps
// the change of the sale just saved on the screen until the next key; the roll prints the
// cash received and the change; every printed line adds up (quantity times price, less its
// discount, plus its VAT is its total) and the lines add up to the totals under them, on
// the roll and on the tax invoice, with prices typed without VAT and with it; and a sale is
// issued when it is saved: its print, its QR code and its e-invoice read the same second.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "controls/GfxControls.h"

namespace tillpaper {

using namespace demoday;

constexpr const char *Coffee = "6281000010011", *Dates = "6281000010028", *Cardamom = "6281000010042";

// A printed number in millionths, exact for the decimals a price or an amount prints with.
qint64 micro(const QString &Text)
{
    QString t = Text;
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString part = (dot < 0 ? QString() : t.mid(dot + 1)).leftJustified(6, QLatin1Char('0')).left(6);
    const qint64 v = whole.toLongLong() * 1000000 + part.toLongLong();
    return negative ? -v : v;
}

// A value in millionths times another in millionths, to the cent, half to even (as the
// program rounds its amounts).
qint64 productCents(qint64 A, qint64 B)
{
    const __int128 p = __int128(A) * B;
    const __int128 unit = __int128(10000000000LL); // millionths squared to cents
    __int128 q = p / unit, r = p % unit;
    if (r < 0) {
        r = -r;
        if (2 * r > unit || (2 * r == unit && q % 2 != 0))
            --q;
    } else if (2 * r > unit || (2 * r == unit && q % 2 != 0)) {
        ++q;
    }
    return qint64(q);
}

qint64 cents(const QString &Text)
{
    return micro(Text) / 10000;
}

bool isNumber(const QString &Token)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return number.match(Token).hasMatch();
}

// The words of each printed line, in the order of the columns as designed (left to right in
// English; an Arabic page is mirrored, so its words are turned round).
QList<QStringList> rows(const QString &Text, bool Arabic)
{
    QList<QStringList> r;
    for (const QString &line : Text.split(QLatin1Char('\n'))) {
        QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (Arabic)
            std::reverse(words.begin(), words.end());
        r << words;
    }
    return r;
}

// The amount printed on the line of a label: the label starts the line (ends it in Arabic),
// its value on the same line.
QString valueOf(const QString &Text, const QString &Label, bool Arabic)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    QString label = Label + QLatin1Char(':');
    label.remove(blanks);
    for (const QString &line : Text.split(QLatin1Char('\n'))) {
        QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QString value;
        while (!words.isEmpty() && isNumber(Arabic ? words.first() : words.last()))
            value = Arabic ? words.takeFirst() : words.takeLast();
        if (words.join(QString()) == label && !value.isEmpty())
            return value;
    }
    return QString();
}

// Now, to the whole second.
QDateTime secondNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec());
}

QString xmlLeaf(const QString &Xml, const char *Name)
{
    const QRegularExpression leaf(QStringLiteral("<cbc:%1>([^<]*)</cbc:%1>").arg(QLatin1String(Name)));
    return leaf.match(Xml).captured(1);
}

class TillAndPaperTest : public DemoDayTest
{
protected:
    void TearDown() override
    {
        // The unit is the program's for this workstation; the next case starts without it.
        FreeEGS_Machine();
        DemoDayTest::TearDown();
    }

    // A sale of the till typed and paid with cash handed over, typed before F5: the till
    // shows the paid amount and the change before the save and, after it, the change of the
    // sale saved until the next key. Its id.
    qint64 TillSale(const QStringList &Scans, const QString &HandedOver, const QString &Due, const QString &Change)
    {
        TSale_FormBasePOS *f = TillWithScans(Scans);
        if (!f)
            return 0;
        EXPECT_EQ(f->EdtCustDue->text(), Due);
        // On the screen too the price and the line's value beside it are both with VAT, or
        // both without: the value is the quantity times the price.
        TItemsGridManager *g = f->GridManager();
        const int price = g->FieldIndexToGridCol(sgfPrice), value = g->FieldIndexToGridCol(sgfNetValue),
                  qty = g->FieldIndexToGridCol(sgfQty);
        EXPECT_TRUE(price >= 0 && value >= 0 && qty >= 0);
        for (int r = 1; price >= 0 && value >= 0 && qty >= 0 && r <= f->GetPOSDoc()->Items()->Count(); ++r)
            EXPECT_EQ(productCents(micro(f->GridItems->CellText(qty, r)), micro(f->GridItems->CellText(price, r))),
                      cents(f->GridItems->CellText(value, r)))
                << "row " << r << ": " << f->GridItems->CellText(qty, r).toStdString() << " x "
                << f->GridItems->CellText(price, r).toStdString() << " shows " << f->GridItems->CellText(value, r).toStdString();
        // The cash handed over typed without F4: what it pays and the change, at once.
        f->EdtRecived->selectAll();
        Type(f->EdtRecived, HandedOver);
        EXPECT_EQ(f->EdtPaid->text(), Due) << "paid before the save";
        EXPECT_EQ(f->EdtReturned->text(), Change) << "the change before the save";
        const qint64 before = LastDoc(304);
        // The invoice is issued at its save, not when its window opened: no earlier than now.
        FSavedFrom = secondNow();
        Key(f, Qt::Key_F5);
        ExpectShown("the sale saved"); // the till saves without a word
        const qint64 id = LastDoc(304);
        EXPECT_GT(id, before) << "not saved";
        EXPECT_EQ(f->GetPOSDoc()->Items()->Count(), 0) << "a new invoice";
        // The change stays on the screen while the cashier counts it out...
        EXPECT_EQ(f->EdtReturned->text(), Change) << "the change after the save";
        EXPECT_EQ(f->EdtRecived->text(), QLocale::c().toString(micro(HandedOver) / 1e6, 'f', 2));
        // The large figure reads it too.
        EXPECT_TRUE(f->LblCustomerDue->Caption().endsWith(Change)) << f->LblCustomerDue->Caption().toStdString();
        EXPECT_NE(f->LblCustomerDue->Caption(), Change) << "named as the change";
        Picture("till-change");
        // ... and goes at the next key, the new invoice as it is.
        Key(f, Qt::Key_Down);
        EXPECT_EQ(f->EdtReturned->text(), QStringLiteral("0.00"));
        EXPECT_EQ(f->EdtRecived->text(), QStringLiteral("0.00"));
        EXPECT_EQ(f->LblCustomerDue->Caption(), QStringLiteral("0.00"));
        CloseChildren();
        return id;
    }

    // A credit tax invoice to Al Nakheel, each line's item, quantity, price as typed and
    // discount; its id.
    qint64 TaxInvoice(const std::vector<TInvoiceLine> &Lines)
    {
        const std::unique_ptr<TSaleModule> m = SaveCreditInvoice(Lines);
        return m->Doc() ? m->Doc()->DocId() : 0;
    }

    // A saved sale printed from its preview, read back as text.
    QString Print(int Type, qint64 Id, const char *Name)
    {
        auto m = MakeModule<TSaleModule>(qint16(Type), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        EXPECT_TRUE(m->Doc()->Load(Id));
        const QString text = PrintedLayout(*m, Name);
        ExpectShown(Name);
        EXPECT_FALSE(text.isEmpty()) << "nothing printed";
        return text;
    }

    // Every line of a printed roll adds up (quantity times price is its total) and the lines
    // add up to the items total; the number of lines read.
    int ExpectRollAddsUp(const QString &Text, const QString &ItemsTotalLabel)
    {
        qint64 sum = 0;
        int lines = 0;
        for (const QStringList &w : rows(Text, GetParam() == loArabic)) {
            // A line's quantity, price and total end it, after the item's name.
            if (w.size() < 4 || !isNumber(w.last()) || !isNumber(w[w.size() - 2]) || !isNumber(w[w.size() - 3])
                || isNumber(w[w.size() - 4]))
                continue;
            const QString &qty = w[w.size() - 3], &price = w[w.size() - 2], &total = w.last();
            EXPECT_EQ(productCents(micro(qty), micro(price)), cents(total))
                << w.join(QLatin1Char(' ')).toStdString() << " does not add up";
            sum += cents(total);
            ++lines;
        }
        EXPECT_EQ(sum, cents(valueOf(Text, ItemsTotalLabel, GetParam() == loArabic))) << "the lines against the items total\n" << Text.toStdString();
        return lines;
    }

    // Every line of a printed tax invoice adds up: its quantity times its price before VAT
    // (printed at the money's decimals, so to within half a cent a unit) is its value, which
    // less its discount, plus its VAT is its total with VAT, and its VAT is its rate of the
    // rest; the lines add up to the totals. The lines read, each as "price/discount/VAT/total".
    QStringList ExpectInvoiceAddsUp(const QString &Text)
    {
        const bool ar = GetParam() == loArabic;
        qint64 items = 0, discount = 0, vat = 0, total = 0;
        QStringList read;
        for (const QStringList &w : rows(Text, ar)) {
            // No., item, quantity, unit, price, discount, VAT %, VAT, total.
            const qsizetype n = w.size();
            if (n < 9 || !isNumber(w[n - 7]) || isNumber(w[n - 6]))
                continue;
            bool numbers = true;
            for (qsizetype i = n - 5; i < n; ++i)
                numbers = numbers && isNumber(w[i]);
            if (!numbers)
                continue;
            const QString &qty = w[n - 7], &price = w[n - 5], &disc = w[n - 4], &rate = w[n - 3], &lineVat = w[n - 2],
                          &lineTotal = w[n - 1];
            const qint64 net = cents(lineTotal) - cents(lineVat);
            const qint64 value = net + cents(disc);
            EXPECT_LE(std::abs(productCents(micro(qty), micro(price)) - value) * 2, micro(qty) / 1000000 + 1)
                << w.join(QLatin1Char(' ')).toStdString() << " does not add up";
            EXPECT_TRUE(price.indexOf(QLatin1Char('.')) < 0 || price.size() - price.indexOf(QLatin1Char('.')) - 1 == 2)
                << price.toStdString() << " is not at the money's decimals";
            // The VAT at its rate of the net, to the nearest cent.
            EXPECT_LE(std::abs(cents(lineVat) * 100000000 - net * micro(rate)), 50000000)
                << w.join(QLatin1Char(' ')).toStdString() << ": the VAT is not its rate of the net";
            items += value;
            discount += cents(disc);
            vat += cents(lineVat);
            total += cents(lineTotal);
            read << QStringList{price, disc, lineVat, lineTotal}.join(QLatin1Char('/'));
        }
        const auto label = [ar](const char *Arabic, const char *Latin) { return QString::fromUtf8(ar ? Arabic : Latin); };
        EXPECT_EQ(items, cents(valueOf(Text, label("إجمالي الأصناف", "Items total"), ar))) << Text.toStdString();
        EXPECT_EQ(discount, cents(valueOf(Text, label("الخصم", "Discount"), ar)));
        EXPECT_EQ(items - discount, cents(valueOf(Text, label("الإجمالي غير شامل الضريبة", "Total excluding VAT"), ar)));
        EXPECT_EQ(vat, cents(valueOf(Text, label("ضريبة القيمة المضافة", "VAT"), ar)));
        EXPECT_EQ(total, cents(valueOf(Text, label("الإجمالي شامل الضريبة", "Total including VAT"), ar)));
        return read;
    }

    // A sale is issued when it is saved: the time stored, printed, in the QR code printed
    // and in its e-invoice are one, to the second, and no earlier than the save began.
    void ExpectIssuedAtSave(qint64 Id, const QString &Printed, const QDateTime &SavedFrom)
    {
        const int date = Scalar(QStringLiteral("SELECT DocDate FROM docs WHERE DocId=%1").arg(Id)).toInt();
        const double time = Scalar(QStringLiteral("SELECT DocTime FROM docs WHERE DocId=%1").arg(Id)).toDouble();
        const QString day = ZatcaFormatDate(date), clock = ZatcaFormatTime(time);
        const QDateTime issued = QDateTime::fromString(day + QLatin1Char('T') + clock, Qt::ISODate);
        ASSERT_TRUE(issued.isValid()) << day.toStdString() << ' ' << clock.toStdString();
        EXPECT_GE(issued, SavedFrom) << "issued before its save began";
        EXPECT_LE(issued, QDateTime::currentDateTime());
        EXPECT_TRUE(Printed.contains(day)) << "the printed date";
        EXPECT_TRUE(Printed.contains(clock)) << "the printed time " << clock.toStdString() << " in\n" << Printed.toStdString();
        const QString xml = StoredXml(Id);
        ASSERT_FALSE(xml.isEmpty()) << "no e-invoice stored";
        EXPECT_EQ(xmlLeaf(xml, "IssueDate"), day);
        EXPECT_EQ(xmlLeaf(xml, "IssueTime"), clock);
        const QString qr = Scalar(QStringLiteral("SELECT InvQr FROM doc_tax_invoices WHERE DocId=%1").arg(Id));
        EXPECT_EQ(qrTag(qr, 3), day + QLatin1Char('T') + clock) << "the QR code's time stamp";
        EXPECT_EQ(QrModulesWrong(Layouts.filePath(QStringLiteral("layout.pdf")), qr), 0)
            << "the printed QR code is not the e-invoice's";
    }

    QDateTime FSavedFrom;
};

} // namespace tillpaper

using tillpaper::TillAndPaperTest;

TEST_P(TillAndPaperTest, TheChangeBeforeTheSaleClearsPrintedLinesThatAddUpAndTheTimeOfIssue)
{
    using namespace tillpaper;
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    ASSERT_NO_FATAL_FAILURE(MakeEinvoiceUnit());
    const bool ar = GetParam() == loArabic;
    const auto label = [ar](const char *Arabic, const char *Latin) { return QString::fromUtf8(ar ? Arabic : Latin); };

    // Stock: 20 coffee, 20 dates and 10 cardamom from Al Waha.
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1001", "20"}, {"1002", "20"}, {"1004", "10"}}));

    // 1. Prices without VAT. Three coffee and a cardamom at the till: 3 x 10 + 15 = 45, VAT
    // 6.75, 51.75; 60 handed over, 8.25 back. The roll: each line, the items total 45, the
    // cash received and the change.
    {
        const qint64 id = TillSale({QLatin1String(Coffee), QLatin1String(Coffee), QLatin1String(Coffee), QLatin1String(Cardamom)},
                                   QStringLiteral("60"), QStringLiteral("51.75"), QStringLiteral("8.25"));
        ASSERT_GT(id, 0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(CashRecived, 2), ROUND(CashReturned, 2), ROUND(Paied, 2)) "
                                        "FROM docs_sales WHERE DocId=%1")
                             .arg(id)),
                  QStringLiteral("60.00|8.25|51.75"));
        const QString roll = Print(304, id, "till-roll");
        EXPECT_EQ(ExpectRollAddsUp(roll, label("إجمالي الأصناف", "Items total")), 4) << roll.toStdString();
        EXPECT_EQ(valueOf(roll, label("إجمالي الأصناف", "Items total"), ar), QStringLiteral("45.00"));
        EXPECT_EQ(valueOf(roll, label("المبلغ المستلم", "Amount received"), ar), QStringLiteral("60.00"));
        EXPECT_EQ(valueOf(roll, label("الباقي", "Change"), ar), QStringLiteral("8.25"));
        ExpectIssuedAtSave(id, roll, FSavedFrom);
    }

    // 2. The tax invoice without VAT in its prices: 5 coffee at 10 less 5 (45, VAT 6.75,
    // 51.75), 3 cardamom at 15 (45, VAT 6.75, 51.75).
    {
        const QDateTime from = secondNow();
        const qint64 id = TaxInvoice({{"1001", "5", "10", "5"}, {"1004", "3", "15", "0"}});
        ASSERT_GT(id, 0);
        const QString text = Print(303, id, "tax-invoice");
        EXPECT_EQ(ExpectInvoiceAddsUp(text), (QStringList{QStringLiteral("10.00/5.00/6.75/51.75"),
                                                          QStringLiteral("15.00/0.00/6.75/51.75")}))
            << text.toStdString();
        ExpectIssuedAtSave(id, text, from);
    }

    // Sale prices include VAT from here on.
    SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("1")}});

    // 3. Three dates at the till at 25 with VAT: 75 with VAT (65.22 and VAT 9.78); 100
    // handed over, 25 back. The roll prints the prices with VAT, and the lines add up to
    // its items total with VAT.
    {
        const qint64 id = TillSale({QLatin1String(Dates), QLatin1String(Dates), QLatin1String(Dates)}, QStringLiteral("100"),
                                   QStringLiteral("75.00"), QStringLiteral("25.00"));
        ASSERT_GT(id, 0);
        const QString roll = Print(304, id, "till-roll-vat");
        EXPECT_EQ(ExpectRollAddsUp(roll, label("إجمالي الأصناف شامل الضريبة", "Items total incl. VAT")), 3) << roll.toStdString();
        EXPECT_EQ(valueOf(roll, label("الإجمالي شامل الضريبة", "Total including VAT"), ar), QStringLiteral("75.00"));
        EXPECT_EQ(valueOf(roll, label("ضريبة القيمة المضافة", "VAT"), ar), QStringLiteral("9.78"));
        EXPECT_EQ(valueOf(roll, label("الباقي", "Change"), ar), QStringLiteral("25.00"));
        ExpectIssuedAtSave(id, roll, FSavedFrom);
    }

    // 4. The owner's invoice: 5 dates at 57.50 with VAT less 25: 5 x 50 = 250 less 25 = 225,
    // VAT 33.75, 258.75; and 3 coffee at 11 with VAT: 3 x 9.56522 = 28.70, VAT 4.30, 33. The
    // tax invoice states the prices before VAT at the money's decimals (9.57), so its lines
    // add up to within half a cent a unit.
    {
        const QDateTime from = secondNow();
        const qint64 id = TaxInvoice({{"1002", "5", "57.5", "25"}, {"1001", "3", "11", "0"}});
        ASSERT_GT(id, 0);
        const QString text = Print(303, id, "tax-invoice-vat");
        const QStringList lines = ExpectInvoiceAddsUp(text);
        ASSERT_EQ(lines.size(), 2) << text.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("50.00/25.00/33.75/258.75"));
        EXPECT_EQ(lines[1], QStringLiteral("9.57/0.00/4.30/33.00"));
        ExpectIssuedAtSave(id, text, from);
    }
    SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("0")}});
}

INSTANTIATE_TEST_SUITE_P(Languages, TillAndPaperTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
