// The shop's two printers as real queues of a print service (a private CUPS with cups-pdf,
// tests/cupsfixture): "office", an A4 printer, and "roll", an 80 mm receipt printer whose
// driver offers only its roll (80 x 297 mm) and no size of the job's own, as most thermal
// printers' drivers do. A sale saved at the till comes off the roll 80 mm wide with every
// line of the receipt and its QR code readable, a long one on a second length of the roll;
// a credit invoice comes off the office printer as one A4 page; a queue that refuses jobs
// leaves the sale saved and unprinted, and says so.

#include <QDeadlineTimer>
#include <QListWidget>
#include <QDirIterator>
#include <QThread>

#include <cups/cups.h>

#include "DemoDayTest.h"
#include "documents/print/AdvancedPrint.h"
#include "reportengine/DeviceRenderers.h"

namespace realqueues {

using namespace demoday;

class RealQueuesTest : public DemoDayTest
{
protected:
    void SetUp() override
    {
        DemoDayTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString dir = qEnvironmentVariable("DUKANOR_TEST_CUPS_DIR");
        QFile skipped(dir + QStringLiteral("/skipped"));
        if (skipped.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "no print service for the tests: " << skipped.readAll().trimmed().toStdString();
        QFile server(dir + QStringLiteral("/server"));
        if (dir.isEmpty() || !server.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "no print service for the tests (run through ctest, which starts it)";
        Out = dir + QStringLiteral("/out");
        // The program's print client, and Qt's, ask this service and no other.
        const QByteArray address = server.readAll().trimmed();
        qputenv("CUPS_SERVER", address);
        cupsSetServer(address.constData());
    }

    void SetUpPrinters(const QString &Till)
    {
        auto *f = dynamic_cast<TAdmn_FrmAdvancedPrint *>(ClickMenu(QStringLiteral("MnuDocPrintSettings")));
        ASSERT_NE(f, nullptr);
        ExpectShown("Advanced Printing");
        ASSERT_NO_FATAL_FAILURE(PrintTypeOn(f, 304, Till));
        ASSERT_NO_FATAL_FAILURE(PrintTypeOn(f, 303, QStringLiteral("office")));
        CloseChildren();
        SaveOptions({{QStringLiteral("PosPrintOnSave"), QStringLiteral("1")}});
    }

    // The jobs the service holds, newest last: number and queue.
    static QList<QPair<int, QString>> Jobs()
    {
        cups_job_t *jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        QList<QPair<int, QString>> out;
        for (int i = 0; i < n; ++i)
            out.append({jobs[i].id, QString::fromUtf8(jobs[i].dest)});
        cupsFreeJobs(n, jobs);
        std::sort(out.begin(), out.end());
        return out;
    }
    static int LastJob() { return Jobs().isEmpty() ? 0 : Jobs().last().first; }

    // The document the queue was sent for the job, as the service keeps it.
    QString SentFile(int Id) const
    {
        return QFileInfo(Out).dir().filePath(QStringLiteral("spool/d%1-001").arg(Id, 5, 10, QLatin1Char('0')));
    }
    // The PDF file cups-pdf wrote for the job, once the job is done (empty when it is not
    // done within a minute).
    QString JobFile(int Id) const
    {
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            cups_job_t *jobs = nullptr;
            const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
            int state = 0;
            for (int i = 0; i < n; ++i)
                if (jobs[i].id == Id)
                    state = jobs[i].state;
            cupsFreeJobs(n, jobs);
            if (state >= IPP_JSTATE_STOPPED && state != IPP_JSTATE_COMPLETED)
                return QString();
            if (state == IPP_JSTATE_COMPLETED)
                for (QDirIterator it(Out, {QStringLiteral("*job_%1.pdf").arg(Id)}); it.hasNext();)
                    return it.next();
            QThread::msleep(50);
        }
        return QString();
    }

    // Points of each page of a PDF, "<width> x <height>".
    static QStringList PagesOf(const QString &File)
    {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                               QStringLiteral("99"), File});
        info.waitForFinished(30000);
        QStringList pages;
        static const QRegularExpression size(QStringLiteral("^Page\\s+\\d+\\s+size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        for (const QString &l : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (const QRegularExpressionMatch m = size.match(l); m.hasMatch())
                pages << QStringLiteral("%1 x %2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
        return pages;
    }

    // What the QR codes on the PDF's pages say (zbarimg over the pages drawn at 300 dpi).
    static QStringList QrCodesOn(const QString &File)
    {
        QTemporaryDir dir;
        QProcess draw;
        draw.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), File,
                                                dir.filePath(QStringLiteral("page"))});
        draw.waitForFinished(60000);
        QStringList codes;
        for (QDirIterator it(dir.path(), {QStringLiteral("page*.png")}); it.hasNext();) {
            QProcess read;
            read.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                                   QStringLiteral("-Sqrcode.enable"), it.next()});
            read.waitForFinished(60000);
            for (const QString &c : QString::fromUtf8(read.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                codes << c.trimmed();
        }
        return codes;
    }

    // The fields of a QR code's payload (base64 of tag, length, value records), by tag.
    static QMap<int, QString> QrFields(const QString &Payload)
    {
        const QByteArray tlv = QByteArray::fromBase64(Payload.toLatin1());
        QMap<int, QString> fields;
        for (qsizetype i = 0; i + 2 <= tlv.size();) {
            const int tag = quint8(tlv[i]);
            const int len = quint8(tlv[i + 1]);
            fields[tag] = QString::fromUtf8(tlv.mid(i + 2, len));
            i += 2 + len;
        }
        return fields;
    }

    // The sale at the till of Scans, saved with F5 and printed at once; its number.
    qint64 SellAtTill(const QStringList &Scans, const QStringList &Messages)
    {
        TSale_FormBasePOS *f = TillWithScans(Scans);
        if (!f)
            return 0;
        const qint64 before = LastDoc(304);
        Key(f, Qt::Key_F5);
        // The till saves without a word (only a print that failed speaks).
        ExpectShown("the sale saved", {}, Messages);
        const qint64 sale = LastDoc(304);
        EXPECT_GT(sale, before) << "not saved";
        CloseChildren();
        Settle();
        return sale;
    }

    // The receipt of a saved sale as the program's own PDF export has it, line by line.
    QStringList ReceiptLines(qint64 Sale)
    {
        auto m = MakeModule<TSaleModule>(qint16(304), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        if (!m->Doc()->Load(Sale))
            return {};
        QStringList lines;
        const QString text = PrintedLayout(*m, "receipt");
        for (const QString &l : text.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                lines << l.trimmed();
        return lines;
    }
    QString QrOf(qint64 Sale)
    {
        auto m = MakeModule<TSaleModule>(qint16(304), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        QString qr;
        if (m->Doc()->Load(Sale))
            m->Report()->RepReadTextField(1140, qr);
        return qr;
    }
    QString PrintedFlag(qint64 Doc)
    {
        return Scalar(QStringLiteral("SELECT Printed FROM docs WHERE DocId=%1").arg(Doc));
    }

    QString Out;
};

TEST_P(RealQueuesTest, TheReceiptComesOffTheRollWholeAndTheInvoiceOffTheOfficePrinter)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    ASSERT_NO_FATAL_FAILURE(SetUpPrinters(QStringLiteral("roll")));

    // Two coffee: one job on the roll, one 80 mm length of it.
    int before = LastJob();
    const qint64 sale = SellAtTill({QStringLiteral("6281000010011"), QStringLiteral("6281000010011")}, {});
    ASSERT_GT(sale, 0);
    EXPECT_EQ(PrintedFlag(sale), QStringLiteral("1"));
    QList<QPair<int, QString>> jobs = Jobs();
    ASSERT_FALSE(jobs.isEmpty());
    ASSERT_GT(jobs.last().first, before);
    EXPECT_EQ(jobs.last().second, QStringLiteral("roll"));
    const QString roll = JobFile(jobs.last().first);
    ASSERT_FALSE(roll.isEmpty()) << "the job was not printed";
    EXPECT_EQ(PagesOf(roll), QStringList{QStringLiteral("227 x 842")});
    // The text as the queue got it: cups-pdf's way through PostScript keeps the glyphs but
    // not which letters they are, so its own file reads back as nonsense.
    const QString sent = SentFile(jobs.last().first);
    EXPECT_EQ(PagesOf(sent), QStringList{QStringLiteral("227 x 842")});
    const QString text = PdfText(sent);
    const QStringList lines = ReceiptLines(sale);
    ASSERT_GT(lines.size(), 5);
    for (const QString &l : lines)
        EXPECT_TRUE(Holds(text, l)) << "a line of the receipt missing on the roll: " << l.toStdString() << "\n"
                                    << text.toStdString();
    const QString qr = QrOf(sale);
    ASSERT_FALSE(qr.isEmpty());
    EXPECT_EQ(QrCodesOn(roll), QStringList{qr});
    const QMap<int, QString> fields = QrFields(qr);
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_FALSE(fields.value(tag).isEmpty()) << "QR field " << tag;
    EXPECT_TRUE(Holds(text, fields.value(4))) << "the total";
    EXPECT_TRUE(Holds(text, fields.value(2))) << "the VAT number";

    // Forty-five scans: the receipt is longer than the roll's page and goes on over a second
    // length of it, every line whole on one of them.
    QStringList scans;
    for (int i = 0; i < 45; ++i)
        scans << QStringLiteral("6281000010011");
    before = LastJob();
    const qint64 longSale = SellAtTill(scans, {});
    EXPECT_EQ(PrintedFlag(longSale), QStringLiteral("1"));
    ASSERT_GT(LastJob(), before);
    const QString longRoll = JobFile(LastJob());
    ASSERT_FALSE(longRoll.isEmpty());
    const QString longSent = SentFile(LastJob());
    EXPECT_EQ(PagesOf(longRoll), (QStringList{QStringLiteral("227 x 842"), QStringLiteral("227 x 842")}));
    EXPECT_EQ(PagesOf(longSent), PagesOf(longRoll));
    const QStringList longLines = ReceiptLines(longSale);
    const QStringList pages = testpdf::FilePagesText(longSent);
    ASSERT_EQ(pages.size(), 2);
    const QString both = PdfText(longSent);
    for (const QString &l : longLines)
        EXPECT_TRUE(Holds(both, l)) << "a line of the long receipt missing: " << l.toStdString();
    EXPECT_EQ(QrCodesOn(longRoll), QStringList{QrOf(longSale)});

    // A credit invoice printed with its type's printer: one A4 page on the office printer.
    before = LastJob();
    const qint64 invoice = PrintCreditInvoice();
    ASSERT_NE(invoice, 0);
    EXPECT_EQ(PrintedFlag(invoice), QStringLiteral("1"));
    jobs = Jobs();
    ASSERT_GT(jobs.last().first, before);
    EXPECT_EQ(jobs.last().second, QStringLiteral("office"));
    const QString office = JobFile(jobs.last().first);
    ASSERT_FALSE(office.isEmpty());
    EXPECT_EQ(PagesOf(office), QStringList{QStringLiteral("595 x 842")});
}

// A queue that refuses jobs: the sale stays saved, is not marked printed, and the cashier
// reads which queue refused it, that the sale is saved and how to print it again.
TEST_P(RealQueuesTest, AQueueThatRefusesJobsLeavesTheSaleUnprinted)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    ASSERT_NO_FATAL_FAILURE(SetUpPrinters(QStringLiteral("closed")));
    const int before = LastJob();
    const QString refused =
        report::PrinterErrorText(report::EPrintJobRefused(QStringLiteral("closed"), QStringLiteral("Out of paper")));
    const qint64 sale = SellAtTill({QStringLiteral("6281000010011")}, {refused});
    ASSERT_GT(sale, 0);
    EXPECT_EQ(PrintedFlag(sale), QStringLiteral("0"));
    EXPECT_EQ(LastJob(), before) << "no job went out";
    EXPECT_TRUE(std::any_of(All.cbegin(), All.cend(), [&](const QString &s) { return s.contains(refused); }))
        << All.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("closed")));
    EXPECT_TRUE(refused.contains(QStringLiteral("F8")));

    // Whether the service answers at all is asked of it: ours does, none on a closed port.
    EXPECT_TRUE(report::TPrinterHelper::PrintServiceReachable());
    const QByteArray ours = cupsServer();
    cupsSetServer("127.0.0.1:1");
    EXPECT_FALSE(report::TPrinterHelper::PrintServiceReachable());
    cupsSetServer(ours.constData());
}

INSTANTIATE_TEST_SUITE_P(Languages, RealQueuesTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });

} // namespace realqueues
