// The owner's own print layouts on the demo company, as he makes them in the program's
// windows: a layout made in Print Settings (it starts from the layout the program prints),
// changed in its designer and stored, chosen for the credit sales invoice in Advanced
// Printing, is what the invoice's preview shows and its PDF holds (the program's own
// layout again once none is chosen); a layout in use is not deleted; the designer shows
// the fields the document fills, fits the screen, keeps the sizes typed into it and starts
// an empty page on New; and an optics shop's invoice carries the customer's prescription.

#include <QScreen>
#include <QToolBar>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "support/FilePrinter.h"

#include "appcore/forms/FormClasses.h"
#include "documents/print/PrintLayouts.h"
#include "foundation/config/LocalConfig.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportModel.h"
#include "reportengine/designer/FrmReportDesign.h"
#include "trade/Customer.h"
#include "variants/optics/OpticsCustForms.h"

namespace ownlayouts {

using namespace report;

class OwnLayoutsTest : public demoday::DemoDayTest
{
protected:
    void SetUp() override
    {
        DemoDayTest::SetUp();
        // The shop's one printer writes its jobs into PDF files.
        Saved = report::PrinterSource();
        report::PrinterSource().PrinterList = [] { return QStringList{QStringLiteral("Office")}; };
        report::PrinterSource().DefaultPrinter = [] { return QStringLiteral("Office"); };
        report::PrinterSource().MakePrinter = [this](const QString &Name) -> std::unique_ptr<QPrinter> {
            if (Name != QLatin1String("Office"))
                return nullptr;
            return std::make_unique<testprint::TFilePrinter>(
                Name, Jobs.filePath(QStringLiteral("job-%1.pdf").arg(Printed.size() + 1)), &Printed,
                QPrinter::HighResolution);
        };
    }
    void TearDown() override
    {
        if (Designer)
            CloseDesigner();
        report::PrinterSource() = Saved;
        DemoDayTest::TearDown();
    }
    bool Arabic() const { return GetParam() == loArabic; }
    QString L(const char *ArabicText, const char *Latin) const
    {
        return QString::fromUtf8(Arabic() ? ArabicText : Latin);
    }

    // A new layout of the sales documents for DocType, saved; its id.
    int NewLayout(const QString &Code, int DocType)
    {
        return NewSalesLayout(Code, DocType, QStringLiteral("فاتورتنا ") + Code, QStringLiteral("Our invoice ") + Code);
    }
    // The layouts window (opened or brought to the front) showing the layout RepId.
    TAdmin_FrmReps *LayoutsAt(int RepId)
    {
        auto *w = dynamic_cast<TAdmin_FrmReps *>(ClickMenu(QStringLiteral("MnuPrintSettings")));
        if (!w)
            return nullptr;
        for (qint64 r = 0; r < w->Table1->GetRowCount(); ++r) {
            w->GotoRecord(r);
            if (w->Table1->GetFieldValue(0).toInt() == RepId)
                return w;
        }
        ADD_FAILURE() << "the layout " << RepId << " is not listed";
        return nullptr;
    }
    // The layouts window's Edit on the layout shown: its designer, shown (not waited for).
    TAdmin_FrmPrintSettings *EditLayout()
    {
        auto *w = dynamic_cast<TAdmin_FrmReps *>(ChildOfClass(QStringLiteral("TAdmin_FrmReps")));
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        ScopedHook<std::function<void(TAdmin_FrmPrintSettings *)>> shown;
        shown.Install(TAdmin_FrmReps::FDesignerShown, [this](TAdmin_FrmPrintSettings *D) {
            Designer = D;
            D->FFileDialog = [](QWidget *, bool) { return QString(); }; // no ".vrp" file as well
            D->show();
        });
        QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
        Settle();
        ExpectShown("the designer");
        return Designer;
    }
    void CloseDesigner()
    {
        Designer->close(); // "Are you sure?" answered Yes
        Settle();
        Shown.clear();
    }
    // Every field of the design, section by section.
    QList<report::TFldData *> Fields() const
    {
        QList<report::TFldData *> all;
        report::TRepDesign *d = Designer->RepDesign();
        for (report::TRepSecPan *s : {d->PageHeader(), d->TableHeader(), d->TableRow(), d->TableFooter(), d->PageFooter()})
            for (int i = 0; i < s->Fields().Count(); ++i)
                all << s->Fields().Items(i);
        return all;
    }
    // The first field of the design whose designed text is Text (null when none).
    report::TFldSimpleText *FieldWithText(const QString &Text) const
    {
        for (report::TFldData *f : Fields())
            if (auto *t = dynamic_cast<report::TFldSimpleText *>(f); t && t->Text() == Text)
                return t;
        return nullptr;
    }
    report::TFldData *FieldWithCode(int Code) const
    {
        for (report::TFldData *f : Fields())
            if (f->FieldCode() == Code)
                return f;
        return nullptr;
    }
    // Where a field is on the design surface (zoom 100).
    QRect OnSurface(const TFldData *F) const
    {
        return F->BoundsRect().translated(Designer->RepDesign()->GetSectionRect(F->Section()).topLeft());
    }
    // A click on a field of the surface, as a person selects it.
    void ClickField(const TFldData *F)
    {
        QTest::mouseClick(Designer->RepDesign(), Qt::LeftButton, {}, OnSurface(F).center());
        Settle();
    }
    static void Retype(QLineEdit *E, const QString &Text)
    {
        E->setFocus();
        E->selectAll();
        guitest::typeText(E, Text);
        QTest::keyClick(E, Qt::Key_Return);
        Settle();
    }
    void StoreDesign()
    {
        QTest::mouseClick(Designer->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
        Settle();
        ExpectShown("the design stored");
        EXPECT_TRUE(Designer->LastStoreOk());
    }
    // Settings > Document Settings > Advanced Printing: the credit sales invoice's printer in
    // the first branch prints with layout RepId (0: the document type's own); saved.
    void ChooseLayout(int RepId)
    {
        ChosenBranch = ChooseLayoutFor(303, RepId);
        ASSERT_FALSE(ChosenBranch.isEmpty());
    }
    // The credit invoice's preview exported to PDF, read back (empty when there was none).
    QString PreviewPdf(TSaleModule &M, const char *Name)
    {
        const QString text = PrintedLayout(M, Name);
        ExpectShown(Name);
        return text;
    }

    QPointer<TAdmin_FrmPrintSettings> Designer;
    QTemporaryDir Jobs;
    std::vector<testprint::TJob> Printed;
    report::TPrinterSource Saved;
    // The branch whose printer ChooseLayout set, as Advanced Printing names it.
    QString ChosenBranch;
};

class OpticsLayoutTest : public OwnLayoutsTest
{
protected:
    void SetUp() override
    {
        // What the optics trade replaces is put back when the case ends.
        CustomerClass.Install(FWorkCustomerClass, FWorkCustomerClass);
        PopupClass.Install(FFrmCustsPopupClass, FFrmCustsPopupClass);
        OwnLayoutsTest::SetUp();
    }
    void TearDown() override
    {
        OwnLayoutsTest::TearDown();
        if (AppLocalConfig)
            AppLocalConfig->SetValue(QStringLiteral("IsOptics"), QString());
        for (const char *c : {"TOptics_FrmPurchaseOrder", "TOptics_FrmCusts", "TOptics_FrmCustsPopup"})
            FormClasses::Unregister(QLatin1String(c));
        PopupClass.Reset();
        CustomerClass.Reset();
    }
    ScopedHook<std::function<std::unique_ptr<TBaseCustomer>(TDbObject *)>> CustomerClass;
    ScopedHook<QString> PopupClass;
};

} // namespace ownlayouts

using ownlayouts::OpticsLayoutTest;
using ownlayouts::OwnLayoutsTest;

// A layout made from the program's tax invoice with its title changed, chosen for the credit
// sales invoice in Advanced Printing (open while the layout was made): the invoice's preview
// shows it with the invoice's own data, and its PDF and its print hold it; with the document
// type's own layout chosen again the preview is the program's layout again. While chosen the
// layout is not deleted, and the refusal names where it is chosen; once it is chosen nowhere
// it is deleted.
TEST_P(OwnLayoutsTest, AnOwnLayoutChosenForTheCreditInvoiceIsItsPreviewAndPdf)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    // Advanced Printing open while the layout is made: it offers the new layout at once.
    ASSERT_NE(ClickMenu(QStringLiteral("MnuDocPrintSettings")), nullptr);
    const int rep = NewLayout(QStringLiteral("OWN1"), 303);
    ASSERT_GT(rep, 0);
    ASSERT_NE(EditLayout(), nullptr);
    const QString builtTitle = L("فاتورة ضريبية", "Tax invoice");
    const QString ownTitle = L("فاتورة محل النخيل", "Palm Shop Invoice");
    report::TFldSimpleText *title = FieldWithText(builtTitle);
    ASSERT_NE(title, nullptr) << "the layout does not start from the program's tax invoice";
    ClickField(title);
    ASSERT_EQ(Designer->RepDesign()->SelectedField(), title);
    Retype(Designer->EdtText, ownTitle);
    // And a place of its own, narrower in the middle of the page.
    Retype(Designer->EdtLeft, QStringLiteral("40.00"));
    Retype(Designer->EdtWidth, QStringLiteral("100.00"));
    StoreDesign();
    CloseDesigner();

    const std::unique_ptr<TSaleModule> m = SaveCreditInvoice({{"1001", "3", nullptr, nullptr}});
    ASSERT_GT(m->Doc()->DocId(), 0);
    const QString number = m->Doc()->Data()->DocCode();
    const QString customer = Scalar(QStringLiteral("SELECT CustName%1 FROM sal_customers WHERE CustCode='1001'")
                                        .arg(Arabic() ? QStringLiteral("A") : QStringLiteral("L")));
    // None chosen yet: the program's own layout.
    QString pdf = PreviewPdf(*m, "built-in");
    EXPECT_TRUE(Holds(pdf, builtTitle)) << pdf.toStdString();
    EXPECT_FALSE(Holds(pdf, ownTitle)) << pdf.toStdString();

    ChooseLayout(rep);
    pdf = PreviewPdf(*m, "own");
    EXPECT_TRUE(Holds(pdf, ownTitle)) << pdf.toStdString();
    EXPECT_FALSE(Holds(pdf, builtTitle)) << pdf.toStdString();
    for (const QString &data : {number, customer})
        EXPECT_TRUE(Holds(pdf, data)) << data.toStdString() << " not in\n" << pdf.toStdString();
    // And printed (F8), opened again as another window would: the job is the own layout too.
    {
        auto p = MakeModule<TSaleModule>(qint16(303), AppBaseEngine->DbEngine());
        p->SetPremissions(31);
        ASSERT_TRUE(p->Doc()->Load(m->Doc()->DocId()));
        EXPECT_TRUE(p->DocPrint());
        ExpectShown("printed");
    } // its printer lets go of the job
    Settle();
    ASSERT_EQ(Printed.size(), 1u);
    const QString job = PdfText(Printed[0].File);
    EXPECT_TRUE(Holds(job, ownTitle)) << job.toStdString();
    EXPECT_FALSE(Holds(job, builtTitle)) << job.toStdString();

    // In use, the layout stays; the refusal names the document type and the branch.
    TAdmin_FrmReps *w = LayoutsAt(rep);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->DoDelete());
    const QString type = Scalar(QStringLiteral("SELECT DocTypeName%1 FROM admn_doc_types WHERE DocTypeId=303")
                                    .arg(Arabic() ? QStringLiteral("A") : QStringLiteral("L")));
    const QString where = L("الطباعة المتقدمة: %1، فرع %2", "Advanced Printing: %1, branch %2").arg(type, ChosenBranch);
    ASSERT_EQ(Shown.size(), 1) << Shown.join('|').toStdString();
    EXPECT_TRUE(Shown[0].startsWith(MsgText(QStringLiteral("MsgLayoutInUse")).section(QStringLiteral("%1"), 0, 0)))
        << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(where)) << Shown[0].toStdString();
    Shown.clear();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_rep WHERE RepId=%1").arg(rep)), QStringLiteral("1"));

    // The document type's own layout chosen again: the program's layout, and the own one can go.
    ChooseLayout(0);
    pdf = PreviewPdf(*m, "built-in-again");
    EXPECT_TRUE(Holds(pdf, builtTitle)) << pdf.toStdString();
    EXPECT_FALSE(Holds(pdf, ownTitle)) << pdf.toStdString();
    w = LayoutsAt(rep);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->DoDelete());
    ExpectShown("the layout deleted", {QStringLiteral("MsgDel")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_rep WHERE RepId=%1").arg(rep)), QStringLiteral("0"));
}

// A layout chosen but never designed says so, naming it, instead of showing nothing.
TEST_P(OwnLayoutsTest, ALayoutChosenButNeverDesignedSaysSo)
{
    StartProgram();
    const int rep = NewLayout(QStringLiteral("OWN2"), 303);
    ASSERT_GT(rep, 0);
    ChooseLayout(rep);
    const std::unique_ptr<TSaleModule> m = SaveCreditInvoice({{"1001", "1", nullptr, nullptr}});
    for (int i = 0; i < 2; ++i) { // and again: nothing of an earlier print stands in for it
        EXPECT_FALSE(m->DocPrintPreview());
        ASSERT_EQ(Shown.size(), 1) << Shown.join('|').toStdString();
        EXPECT_EQ(Shown[0], MsgText(QStringLiteral("DocLayoutEmpty")).arg(L("فاتورتنا OWN2", "Our invoice OWN2")));
        Shown.clear();
    }
}

// The designer on a layout as its owner meets it: maximised it fits the screen and at
// 1366x768 shows every button; the fields the document fills show as fields with their
// names in their boxes; a page header of 57.00 mm and a field 57.00 mm wide are stored and
// shown again as 57.00 mm; New gives an empty page.
TEST_P(OwnLayoutsTest, TheDesignerAsItsOwnerMeetsIt)
{
    StartProgram();
    ASSERT_GT(NewLayout(QStringLiteral("OWN3"), 303), 0);
    ASSERT_NE(EditLayout(), nullptr);
    const QRect screen = Designer->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(Designer->frameGeometry()))
        << "the designer is " << Designer->frameGeometry().height() << " high on a screen of " << screen.height();
    Designer->showNormal();
    Settle();
    EXPECT_LE(Designer->frameGeometry().height(), screen.height()) << "restored, it is higher than the screen";
    Designer->resize(1366, 768 - 32);
    Settle();
    for (QToolBar *bar : Designer->findChildren<QToolBar *>())
        for (QAction *a : bar->actions()) {
            if (a->isSeparator())
                continue;
            EXPECT_TRUE(bar->widgetForAction(a)->isVisible()) << a->text().toStdString() << " is hidden";
        }
    for (QToolButton *b : Designer->findChildren<QToolButton *>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        EXPECT_NE(b->text(), L("طباعة", "Print")) << b->objectName().toStdString() << " reads as another button";
    }

    // The document's number: an empty box filled when the invoice prints, shown with its name.
    report::TFldData *number = FieldWithCode(1102);
    ASSERT_NE(number, nullptr);
    auto *box = dynamic_cast<report::TFldSimpleText *>(number);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Text(), QString()) << "the name is shown, never stored as the field's text";
    EXPECT_EQ(box->PlaceholderName(), L("رقم المستند", "Document number"));
    const QImage surface = Designer->RepDesign()->grab().toImage();
    int marked = 0;
    const QRect r = OnSurface(number);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            marked += surface.pixelColor(x, y) != Qt::white;
    EXPECT_GT(marked, r.width()) << "the document number's box is blank on the surface";

    // 57.00 mm typed stays 57.00 mm, stored and opened again.
    Retype(Designer->EdtPageHeader, QStringLiteral("57.00"));
    ClickField(number);
    Retype(Designer->EdtWidth, QStringLiteral("57.00"));
    StoreDesign();
    CloseDesigner();
    ASSERT_NE(EditLayout(), nullptr);
    EXPECT_EQ(Designer->EdtPageHeader->text(), QStringLiteral("57.00"));
    number = FieldWithCode(1102);
    ASSERT_NE(number, nullptr);
    ClickField(number);
    EXPECT_EQ(Designer->EdtWidth->text(), QStringLiteral("57.00"));
    report::TVReportBase stored;
    QByteArray design;
    Engine->GetBlobBuffer(QStringLiteral("SELECT RepData FROM admn_rep WHERE RepCode='OWN3'"), design);
    QBuffer b(&design);
    b.open(QIODevice::ReadOnly);
    ASSERT_TRUE(report::LoadRepFromStorage(&stored, b));
    EXPECT_DOUBLE_EQ(stored.Page()->GetHeader()->GetHeight(), 57.0);

    // New: an empty page, its paper and heights shown.
    QTest::mouseClick(Designer->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
    Settle();
    ExpectShown("new", {}, {L("هل أنت متأكد؟", "Are you sure?")});
    EXPECT_TRUE(Fields().isEmpty());
    EXPECT_EQ(Designer->EdtPageHeader->text(), QStringLiteral("19.84"));
    EXPECT_EQ(Designer->EdtMarginLeft->text(), QStringLiteral("10.00"));
    EXPECT_EQ(Designer->EdtPaperWidth->text(), QStringLiteral("210.00"));
    EXPECT_EQ(Designer->RepDesign()->PagePan()->MarginLeft(), 10.0);
}

// An optics shop: the prescription typed into the customers window prints on the customer's
// credit invoice through the layout the owner chose for it, the fields picked from the
// designer's catalogue.
TEST_P(OpticsLayoutTest, AnOpticsInvoicePrintsThePrescription)
{
    // The workstation's key, read when the program starts.
    if (!AppLocalConfig)
        AppLocalConfig = new TLocalConfig();
    AppLocalConfig->SetValue(QStringLiteral("IsOptics"), QStringLiteral("1"));
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    auto *c = dynamic_cast<TOptics_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
    ASSERT_NE(c, nullptr) << "the optics customers window did not open";
    c->GotoRecord(c->Table1->Find(2, QStringLiteral("1001")));
    ASSERT_EQ(c->EdtCode->text(), QStringLiteral("1001"));
    Type(c->EdtSph_L, QStringLiteral("-5.75"));
    Type(c->EdtAxis_R, QStringLiteral("172"));
    Key(c, Qt::Key_S, Qt::ControlModifier);
    ExpectShown("the customer saved", {QStringLiteral("MsgSaved")});
    CloseChildren();

    const int rep = NewLayout(QStringLiteral("OPT1"), 303);
    ASSERT_GT(rep, 0);
    ASSERT_NE(EditLayout(), nullptr);
    report::TRepDesign *d = Designer->RepDesign();
    Retype(Designer->EdtPageHeader, QStringLiteral("75.00"));
    const struct {
        const char *Name[2]; // Arabic, English
        const char *Left;
    } picked[] = {{{"الوصفة: كروي العين اليسرى", "Prescription: left sphere"}, "0"},
                  {{"الوصفة: محور العين اليمنى", "Prescription: right axis"}, "90"}};
    for (const auto &p : picked) {
        d->SelectSection(d->PageHeader());
        QTest::mouseClick(Designer->Button(QStringLiteral("BtnText")), Qt::LeftButton);
        Settle();
        Choose(Designer->CmbMainType, Designer->CmbMainType->findText(QStringLiteral("12")));
        emit Designer->CmbMainType->activated(Designer->CmbMainType->currentIndex());
        const QString name = QString::fromUtf8(p.Name[Arabic() ? 0 : 1]);
        const QList<QListWidgetItem *> found = Designer->LstFieldCodes->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString() << " is not in the catalogue";
        Designer->LstFieldCodes->setCurrentItem(found[0]);
        Designer->LstFieldCodesClick();
        Retype(Designer->EdtTop, QStringLiteral("62.00"));
        Retype(Designer->EdtLeft, QString::fromLatin1(p.Left));
        Retype(Designer->EdtWidth, QStringLiteral("60.00"));
    }
    StoreDesign();
    CloseDesigner();

    const std::unique_ptr<TSaleModule> m = SaveCreditInvoice({{"1001", "1", nullptr, nullptr}});
    ASSERT_GT(m->Doc()->DocId(), 0);
    QString pdf = PreviewPdf(*m, "optics-built-in");
    EXPECT_FALSE(Holds(pdf, QStringLiteral("5.75"))) << pdf.toStdString();
    ChooseLayout(rep);
    pdf = PreviewPdf(*m, "optics-own");
    for (const char *value : {"5.75", "172"})
        EXPECT_TRUE(Holds(pdf, QLatin1String(value))) << value << " not in\n" << pdf.toStdString();
    EXPECT_TRUE(Holds(pdf, m->Doc()->Data()->DocCode())) << pdf.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, OwnLayoutsTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
INSTANTIATE_TEST_SUITE_P(Languages, OpticsLayoutTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
