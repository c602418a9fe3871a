/*
 * Walks through the stored sales or purchase invoices up to a date and has TSalePurchModule review
 * and fix them one at a time. DoJob runs the query of LoadRecordsSql and passes each row to
 * CheckInvoice, serving window events in between. FStop ties the parts together: it ends the walk,
 * lets a timer close the window, and until it is set closeEvent and reject keep the window open.
 */
#include "trade/tools/ReviewBadInvoices.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "documents/DocHelper.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "trade/SalePurchModule.h"
#include "trade/tools/ToolWidgets.h"


TSale_FormReviewBadInvoices::TSale_FormReviewBadInvoices(QWidget *AOwner) : TBaseForm(AOwner)
{
    setWindowTitle(tr("Review invoices"));
    auto *v = new QVBoxLayout(ClientArea());
    Label1 = tradetools::named<QLabel>(ClientArea(), "Label1");
    Label1->setText(tr("This tool corrects errors in invoices that came from unsuitable values in the system "
                       "settings."));
    Label1->setWordWrap(true);
    v->addWidget(Label1);
    auto *choices = new QGridLayout;
    RadSales = tradetools::named<QRadioButton>(ClientArea(), "RadSales");
    RadSales->setText(tr("Sales"));
    RadSales->setChecked(true);
    RadPurchases = tradetools::named<QRadioButton>(ClientArea(), "RadPurchases");
    RadPurchases->setText(tr("Purchases"));
    choices->addWidget(RadSales, 0, 0);
    choices->addWidget(RadPurchases, 0, 1);
    Label2 = tradetools::named<QLabel>(ClientArea(), "Label2");
    Label2->setText(tr("Up to"));
    choices->addWidget(Label2, 1, 0);
    EdtToDate = tradetools::named<TDateEdit>(ClientArea(), "EdtToDate");
    EdtToDateH = tradetools::named<TDateEdit>(ClientArea(), "EdtToDateH");
    choices->addWidget(EdtToDate, 1, 1);
    choices->addWidget(EdtToDateH, 1, 2);
    ChkPosted = tradetools::named<QCheckBox>(ClientArea(), "ChkPosted");
    ChkPosted->setText(tr("Approved by the day end"));
    choices->addWidget(ChkPosted, 2, 0, 1, 3);
    v->addLayout(choices);
    Label3 = tradetools::named<QLabel>(ClientArea(), "Label3");
    Label3->setText(tr("Please wait until the review ends."));
    v->addWidget(Label3);
    pbProgr1 = tradetools::named<QProgressBar>(ClientArea(), "pbProgr1");
    v->addWidget(pbProgr1);
    auto *buttons = new QHBoxLayout;
    LblStep = tradetools::named<QLabel>(ClientArea(), "LblStep");
    LblStep->setText(QStringLiteral("0/0"));
    buttons->addWidget(LblStep, 1);
    BtnStart = tradetools::button(ClientArea(), "BtnStart");
    BtnStart->setText(tr("Start"));
    BtnCancel = tradetools::button(ClientArea(), "BtnCancel");
    BtnCancel->setText(QStringLiteral("Cancel"));
    buttons->addWidget(BtnStart);
    buttons->addWidget(BtnCancel);
    v->addLayout(buttons);
    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setInterval(10);

    connect(BtnStart, &QPushButton::clicked, this, [this] { BtnStartClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(tmr1, &QTimer::timeout, this, [this] { tmr1Timer(); });
    EdtToDate->SetOnChange([this](QObject *) { EdtToDateChange(); });
}

// Defined here, where the record set's header is included, so its full type is known when FRecords
// is destroyed.
TSale_FormReviewBadInvoices::~TSale_FormReviewBadInvoices() = default;

void TSale_FormReviewBadInvoices::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 28;
    ADesignLang = loLatin;
}

// Each calendar type is set before UseToday, so today's date goes into an edit that already has
// its calendar. The window deletes itself once closed, so its creator must not delete it again or
// use it after that. The timer starts here and runs for the window's whole life.
void TSale_FormReviewBadInvoices::FormCreate()
{
    TBaseForm::FormCreate();
    EdtToDate->SetCalendarType(ctGreg);
    EdtToDate->UseToday();
    EdtToDateH->SetCalendarType(ctHijri);
    EdtToDateH->UseToday();
    setAttribute(Qt::WA_DeleteOnClose, true);
    tmr1->start();
}

// Keeps the Hijri edit in step with the Gregorian one. It works in this direction only, and the
// query reads the Gregorian edit. A conversion result of 0 leaves the Hijri edit unchanged.
void TSale_FormReviewBadInvoices::EdtToDateChange()
{
    try {
        if (const int h = Date_J2H(EdtToDate->GetMyDate()); h != 0)
            EdtToDateH->SetMyDate(h);
    } catch (...) {
        // A date the Hijri calendar cannot show leaves the Hijri edit as it was.
    }
}

// The date limit is inclusive, and a branch condition is added only when the user's branch is
// above 0.
QString TSale_FormReviewBadInvoices::LoadRecordsSql() const
{
    QString sql = QStringLiteral("SELECT DocId FROM docs WHERE (Deleted=0) AND (MainType=$M) AND (Posted=$P) AND "
                                 "(DocTypeId<>$T) AND (DocDate<=$D)");
    const int branch = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    if (branch > 0)
        sql += QStringLiteral(" AND (BranchId=%1)").arg(branch);
    // Sales search main type 3 and leave out document type 300; purchases search 4 and leave out
    // 400.
    const int mainType = RadSales->isChecked() ? 3 : 4;
    // Names and values are paired by position, so the two lists must keep the same order, which is
    // not the order in which the marks stand in the statement.
    return SFormat(sql, QStringLiteral("$M,$T,$D,$P"),
                   {mainType, mainType * 100, EdtToDate->GetMyDate(), ChkPosted->isChecked() ? 2 : 0});
}

// Clearing FStop and the old records first lets the walk be run again without rows of an earlier
// run. Without a document helper there are no rows and the loop does not start.
void TSale_FormReviewBadInvoices::DoJob()
{
    FStop = false;
    FRecords.reset();
    if (FDocHelper)
        FRecords = FDocHelper->CreateRecordSet(LoadRecordsSql());
    const qint64 rows = FRecords ? FRecords->RowCount() : 0;
    if (rows > 0) {
        // The bar shows the 0-based index and the label the 1-based one: with 5 rows the bar runs
        // from 0 to 4 and the label ends at 5/5.
        pbProgr1->setRange(0, int(rows - 1));
        QApplication::processEvents();
    }
    // FStop is tested before each document, so one already begun is finished before the walk ends.
    for (qint64 i = 0; i < rows && !FStop; ++i) {
        CheckInvoice(i);
        pbProgr1->setValue(int(i));
        LblStep->setText(QStringLiteral("%1/%2").arg(QString::number(i + 1), QString::number(rows)));
        // Cancel and the timer are served between documents.
        QApplication::processEvents();
    }
}

// The row holds only the DocId, in column 0. A row that cannot be reached is skipped.
void TSale_FormReviewBadInvoices::CheckInvoice(qint64 Row)
{
    if (!FRecords || !FRecords->MoveTo(Row))
        return;
    // A document that cannot be reviewed rolls its own work back; the walk goes on.
    TSalePurchModule::ReviewAndFixDoc(VarToDocId(FRecords->GetFieldValue(0)));
}

// Polls every 10 ms. Once FStop is set the window closes from here, and closeEvent then lets it
// through.
void TSale_FormReviewBadInvoices::tmr1Timer()
{
    if (FStop)
        close();
}

void TSale_FormReviewBadInvoices::closeEvent(QCloseEvent *e)
{
    // The window goes only after Cancel, also once a run has ended.
    if (!FStop) {
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}

// QDialog turns the Escape key into reject(), which hides the window without passing closeEvent,
// so the same condition is needed here.
void TSale_FormReviewBadInvoices::reject()
{
    if (FStop)
        TBaseForm::reject();
}

void RegisterReviewBadInvoices()
{
    RegisterFormClass<TSale_FormReviewBadInvoices>(QStringLiteral("TSale_FormReviewBadInvoices"), false);
}
