// A shop with an A4 office printer and an 80 mm roll printer, on the demo company: the
// Advanced Printing window sends the point of sale's invoices to the roll and the credit
// invoices to the office printer, each with the document type's own layout (the one the
// program builds; the company has no stored layout). A sale saved at the till with "On
// saving: Print" comes off the roll as one job on the receipt's page (80 mm wide, as long
// as the receipt) with its QR code readable; a credit invoice comes off the office printer
// on A4. The printers write their jobs into PDF files and are set up by the program's own
// code, as a system printer is.

#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <vector>

#include "DemoDayTest.h"
#include "documents/print/AdvancedPrint.h"
#include "documents/print/BaseDocRep.h"
#include "reportengine/DeviceRenderers.h"
#include "support/FilePrinter.h"

namespace printqueues {

using namespace demoday;

using testprint::TJob;

class PrintQueuesTest : public DemoDayTest
{
protected:
    void SetUp() override
    {
        DemoDayTest::SetUp();
        if (HasFatalFailure())
            return;
        Saved = report::PrinterSource();
        report::PrinterSource().PrinterList = [] { return QStringList{QStringLiteral("Office"), QStringLiteral("Roll")}; };
        report::PrinterSource().DefaultPrinter = [] { return QStringLiteral("Office"); };
        report::PrinterSource().MakePrinter = [this](const QString &Name) -> std::unique_ptr<QPrinter> {
            if (Name != QLatin1String("Office") && Name != QLatin1String("Roll"))
                return nullptr;
            return std::make_unique<testprint::TFilePrinter>(
                Name, Jobs.filePath(QStringLiteral("%1-%2.pdf").arg(Name).arg(++Made)), &Printed,
                QPrinter::HighResolution);
        };
    }
    void TearDown() override
    {
        report::PrinterSource() = Saved;
        DemoDayTest::TearDown();
    }

    // The page of a job in millimetres, "<width>x<height>", and its margins.
    static QString PageOf(const TJob &J)
    {
        const QSizeF s = J.Page.fullRect(QPageLayout::Millimeter).size();
        return QStringLiteral("%1x%2").arg(qRound(s.width())).arg(qRound(s.height()));
    }

    QTemporaryDir Jobs;
    std::vector<TJob> Printed;
    int Made = 0;
    report::TPrinterSource Saved;
};

TEST_P(PrintQueuesTest, TheTillPrintsOnTheRollAndTheOfficeOnA4)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    const int branch = Scalar(QStringLiteral("SELECT MIN(BranchId) FROM admn_branches WHERE BranchId>0")).toInt();
    {
        auto *f = dynamic_cast<TAdmn_FrmAdvancedPrint *>(ClickMenu(QStringLiteral("MnuDocPrintSettings")));
        ASSERT_NE(f, nullptr);
        ExpectShown("Advanced Printing");
        ASSERT_EQ(f->CmbBranches->currentData().toInt(), branch);
        ASSERT_NO_FATAL_FAILURE(PrintTypeOn(f, 304, QStringLiteral("Roll")));
        ASSERT_NO_FATAL_FAILURE(PrintTypeOn(f, 303, QStringLiteral("Office")));
        CloseChildren();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(DocTypeId, ':', PrntName, ':', RepId, ':', BranchId) "
                                    "ORDER BY DocTypeId) FROM admn_doc_printers")),
              QStringLiteral("303:Office:0:%1,304:Roll:0:%1").arg(branch));
    SaveOptions({{QStringLiteral("PosPrintOnSave"), QStringLiteral("1")}});

    // Two coffee at the till, saved with F5 and printed at once: one job, on the roll.
    qint64 sale = 0;
    {
        auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
        ASSERT_NE(f, nullptr);
        ExpectShown("the point of sale");
        ScanAtTill(f, {QStringLiteral("6281000010011"), QStringLiteral("6281000010011")});
        ExpectShown("the scans");
        const qint64 before = LastDoc(304);
        Key(f, Qt::Key_F5);
        // The till saves without a word and starts the next sale.
        ExpectShown("the sale saved");
        sale = LastDoc(304);
        ASSERT_GT(sale, before) << "not saved";
        CloseChildren(); // the till's printer lets go of its job
        Settle();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Printed FROM docs WHERE DocId=%1").arg(sale)), QStringLiteral("1"));
    ASSERT_EQ(Printed.size(), 1u);
    const TJob roll = Printed[0];
    EXPECT_EQ(roll.Printer, QStringLiteral("Roll"));
    const QSizeF receipt = roll.Page.fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(receipt.width(), 80, 0.2) << "the roll's width";
    EXPECT_GT(receipt.height(), 60) << "the whole receipt";
    EXPECT_LT(receipt.height(), 200) << "as long as the receipt, not a sheet";
    EXPECT_EQ(PageSizePrinted(roll.File), PageOf(roll)) << "the job's own file";
    EXPECT_NEAR(roll.Page.margins(QPageLayout::Millimeter).left(), 4, 0.01);
    const QString text = PdfText(roll.File);
    EXPECT_TRUE(Holds(text, GetParam() == loArabic ? QStringLiteral("قهوة") : QStringLiteral("coffee")))
        << "the item's name on the roll\n" << text.toStdString();
    {
        auto m = MakeModule<TSaleModule>(qint16(304), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        ASSERT_TRUE(m->Doc()->Load(sale));
        QString qr;
        m->Report()->RepReadTextField(1140, qr);
        ASSERT_FALSE(qr.isEmpty());
        EXPECT_EQ(QrModulesWrong(roll.File, qr), 0) << "the QR code on the roll";
    }

    // A credit invoice printed with its type's printer: one A4 job on the office printer.
    const qint64 invoice = PrintCreditInvoice();
    ASSERT_NE(invoice, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Printed FROM docs WHERE DocId=%1").arg(invoice)), QStringLiteral("1"));
    ASSERT_EQ(Printed.size(), 2u);
    EXPECT_EQ(Printed[1].Printer, QStringLiteral("Office"));
    EXPECT_EQ(PageOf(Printed[1]), QStringLiteral("210x297"));
    EXPECT_EQ(PageSizePrinted(Printed[1].File), QStringLiteral("210x297"));
}

INSTANTIATE_TEST_SUITE_P(Languages, PrintQueuesTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });

} // namespace printqueues
