/*
 * Shows two grid windows on e-invoicing: the log of what was sent to the tax authority, with the
 * server's answers, and the documents still waiting, which can be sent from there one by one or in
 * a run. Both share a base form that prints a two-row table header with a title and the period. A
 * display copies the filter controls into fields (BId, EgsId, Fd, Td), and GetSql and HeaderName
 * work from those fields, so they must be set before DisplayReport. In the second window a
 * negative document id marks a sale of the closed period, which is listed but never sent from
 * here.
 */
#include "einvoice/forms/ZatcaRepForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "controls/ComboValues.h"
#include "controls/MsgBox.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CustomModule.h"
#include "einvoice/ZatcaInvoice.h"
#include "einvoice/ZatcaRefusals.h"
#include "einvoice/ZatcaSettings.h"
#include "foundation/VarConvert.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/forms/RepFormParts.h"
#include "appcore/masterdata/MasterTexts.h"

using namespace report;

namespace {

// Gives the widget its object name and returns the same pointer, so that creating, naming and
// assigning fit in one expression. The name is read as Latin-1, so keep it plain ASCII.
template <class T>
T *named(T *W, const char *Name)
{
    W->setObjectName(QString::fromLatin1(Name));
    return W;
}

// Picks the Arabic text for loArabic and the Latin one for every other language. Both literals are
// read as UTF-8, which the Arabic ones need, so the source must stay in that encoding.
QString text2(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}



} // namespace

// ---- TZatcaRepGridForm ----------------------------------------------------------------------

void TZatcaRepGridForm::SetRepStyle(TRepStyle &RepStyle)
{
    // The base goes first, as it may fill the same style; the header height set after it then
    // stands.
    TGnrl_FrmBaseRepGrid::SetRepStyle(RepStyle);
    // Two grid rows plus 2: with a row of 6 mm the header becomes 14 mm high. OnCreateSec puts the
    // title and period fields into that room, using the same row height.
    RepStyle.DetHeaderHeight = float(2 * rowHeightMm(Grid1) + 2);
}

void TZatcaRepGridForm::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    // Other sections stay as the base made them, and a null section is passed over.
    if (SecId == rsTableHeader && Sec)
        AddTitleAndPeriodFields(Sec, rowHeightMm(Grid1));
}

QString TZatcaRepGridForm::RepReadTextField(int FieldCode)
{
    // Codes 10 and 11 are answered here, with the derived form's HeaderName and the period last
    // displayed; other codes go on to the base. A derived form that needs a field of its own must
    // not reuse these two.
    if (FieldCode == 10)
        return HeaderName();
    if (FieldCode == 11)
        return GetDateInfo(Fd, Td);
    return TGnrl_FrmBaseRepGrid::RepReadTextField(FieldCode);
}

// ---- TFrm_ZatcaReportingStatus --------------------------------------------------------------

TFrm_ZatcaReportingStatus::TFrm_ZatcaReportingStatus(QWidget *AOwner) : TZatcaRepGridForm(AOwner)
{
    setObjectName(QStringLiteral("Frm_ZatcaReportingStatus"));
    // Qt deletes the window when it is closed, so it has to be created on the heap, and no pointer
    // to it may be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    LblBranch = named(new QLabel(ClientArea()), "LblBranch");
    CmbBranches = named(new QComboBox(ClientArea()), "CmbBranches");
    CmbBranches->setMinimumWidth(160);
    LblEgs = named(new QLabel(ClientArea()), "LblEgs");
    CmbEgs = named(new QComboBox(ClientArea()), "CmbEgs");
    CmbEgs->setMinimumWidth(160);
    // The element type is spelled out because labels and combo boxes have different pointer types,
    // from which a plain braced list could not deduce one.
    for (QWidget *w : std::initializer_list<QWidget *>{LblBranch, CmbBranches, LblEgs, CmbEgs})
        row->addWidget(w);
    row->addStretch(1);
    outer->addLayout(row);

    auto *status = new QHBoxLayout;
    GrpStatus = named(new QGroupBox(ClientArea()), "GrpStatus");
    auto *gl = new QHBoxLayout(GrpStatus);
    // The five radio buttons share GrpStatus as parent, which is what makes Qt keep them mutually
    // exclusive; StatusCode relies on one being checked.
    RadError = named(new QRadioButton(GrpStatus), "RadError");
    rbWarning = named(new QRadioButton(GrpStatus), "rbWarning");
    RadGood = named(new QRadioButton(GrpStatus), "RadGood");
    RadInternet = named(new QRadioButton(GrpStatus), "RadInternet");
    RadAll = named(new QRadioButton(GrpStatus), "RadAll");
    for (QRadioButton *r : {RadError, rbWarning, RadGood, RadInternet, RadAll})
        gl->addWidget(r);
    // The first display therefore lists rejected entries, status code 1, unless the user picks
    // another status.
    RadError->setChecked(true);
    ChkResponce = named(new QCheckBox(ClientArea()), "ChkResponce");
    status->addWidget(GrpStatus);
    status->addWidget(ChkResponce);
    status->addStretch(1);
    outer->addLayout(status);

    auto *periodRow = new QHBoxLayout;
    Period = new TRepPeriodBox(ClientArea());
    BtnDisplayReport = named(new QPushButton(ClientArea()), "BtnDisplayReport");
    BtnPreview = named(new QPushButton(ClientArea()), "BtnPreview");
    BtnDelData = named(new QPushButton(ClientArea()), "BtnDelData");
    BtnCheckComp = named(new QPushButton(ClientArea()), "BtnCheckComp");
    periodRow->addWidget(Period);
    periodRow->addStretch(1);
    for (QPushButton *b : {BtnDisplayReport, BtnPreview, BtnDelData, BtnCheckComp})
        periodRow->addWidget(b);
    outer->addLayout(periodRow);

    auto *body = new QHBoxLayout;
    // Six widths for six columns: the captions in LangChanged and the column numbers in
    // GetGridColText follow the same order, so change all three together.
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {40, 110, 150, 150, 90, 60});
    Grid1->setMinimumSize(560, 280);
    EdtJSON = named(new QPlainTextEdit(ClientArea()), "EdtJSON");
    EdtJSON->setReadOnly(true);
    body->addWidget(Grid1, 3);
    body->addWidget(EdtJSON, 2);
    outer->addLayout(body, 1);

    // Connected before FormCreate fills the combo, so SelectBranch can already run while the
    // branches are being loaded.
    connect(CmbBranches, &QComboBox::currentIndexChanged, this, [this] { SelectBranch(); });
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { DoDisplay(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    connect(BtnDelData, &QPushButton::clicked, this, [this] { DeleteData(); });
    connect(BtnCheckComp, &QPushButton::clicked, this, [this] { CheckCompression(); });
}

void TFrm_ZatcaReportingStatus::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9072;
    ADesignLang = loLatin;
}

void TFrm_ZatcaReportingStatus::FormCreate()
{
    SetRepGrid(Grid1);
    // Both events are needed: ticking ChkResponce triggers nothing by itself, and a click on the
    // row that is already current changes no row but still brings up its answer.
    Grid1->OnRowChange = [this](QObject *, int, int) { ShowRowAnswer(); };
    Grid1->OnClick = [this](QObject *) { ShowRowAnswer(); };
    // The closure captures nothing but the form, so it can serve again on a language change, after
    // FormCreate has returned.
    auto fillBranches = [this] {
        TSimpleStringList branches;
        LoadList_Branches(branches, 0);
        FillComboValues(CmbBranches, branches);
    };
    fillBranches();
    RefillOnLangChange(CmbBranches, fillBranches);
    if (CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
    // Called outright because setCurrentIndex(0) emits no signal when the index is 0 already, as
    // it is once Qt has received the first item; without this call BId and the units could stay
    // unset.
    SelectBranch();
}

void TFrm_ZatcaReportingStatus::LangChanged()
{
    TGnrl_FrmBaseRepGrid::LangChanged();
    const TLangOption l = Lang();
    setWindowTitle(text2(l, "Integration status report", "تقرير حالة التكامل"));
    LblBranch->setText(text2(l, "Branch", "الفرع"));
    LblEgs->setText(text2(l, "Unit", "وحدة العمل"));
    GrpStatus->setTitle(text2(l, "Status", "الحالة"));
    RadError->setText(text2(l, "Rejected", "مرفوض"));
    rbWarning->setText(text2(l, "Warning", "تحذير"));
    RadGood->setText(text2(l, "Accepted", "مقبول"));
    RadInternet->setText(text2(l, "Connection", "انترنت"));
    RadAll->setText(text2(l, "All", "الكل"));
    ChkResponce->setText(text2(l, "Show the server's answer", "عرض استجابة الخادم"));
    Period->SetCaptions(text2(l, "From :", "من :"), text2(l, "To :", "إلى :"));
    BtnDisplayReport->setText(text2(l, "Display Results", "عرض النتائج"));
    BtnPreview->setText(text2(l, "Print Preview", "معاينة الطباعة"));
    BtnDelData->setText(text2(l, "Delete", "حذف"));
    BtnCheckComp->setText(text2(l, "Check Compression", "فحص الضغط"));
    Grid1->SetColsCaptions({text2(l, "No.", "م"), text2(l, "Document no.", "رقم المستند"),
                            text2(l, "Document type", "نوع المستند"), text2(l, "Time", "الوقت"),
                            text2(l, "Operation", "العملية"), text2(l, "Status", "الحالة")});
}

void TFrm_ZatcaReportingStatus::SelectBranch()
{
    BId = int(GetComboValue(CmbBranches));
    TSimpleStringList units;
    // Without a branch the list stays empty, and the unit combo is filled from that empty list
    // instead of keeping the units of another branch.
    if (BId > 0)
        LoadBranchEgss(units, BId);
    FillComboValues(CmbEgs, units);
    if (CmbEgs->count() > 0)
        CmbEgs->setCurrentIndex(0);
}

// Turns the checked button into the code that both the query and the delete take. The codes do not
// follow the order of the buttons: warning is 4 and accepted is 2. With RadAll, or none checked,
// the result is 0.
int TFrm_ZatcaReportingStatus::StatusCode() const
{
    if (RadError->isChecked())
        return 1;
    if (rbWarning->isChecked())
        return 4;
    if (RadGood->isChecked())
        return 2;
    if (RadInternet->isChecked())
        return 8;
    return 0;
}

void TFrm_ZatcaReportingStatus::DoDisplay()
{
    if (BId <= 0)
        return;
    // The filter is copied at this moment. Later changes to the controls have no effect on the
    // report, its printed header or a delete until the next display.
    EgsId = int(GetComboValue(CmbEgs));
    Period->GetRange(Fd, Td);
    FStatus = StatusCode();
    DisplayReport();
}

// Built from the fields and not from the controls, so the display after a delete repeats the same
// selection.
QString TFrm_ZatcaReportingStatus::GetSql() { return GetEgsReportingStatusSql(EgsId, Fd, Td, FStatus); }

QString TFrm_ZatcaReportingStatus::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    switch (ACol) {
    case 0:
        // The running number replaces the record's own first column, which holds the key
        // ShowRowAnswer looks the answer up by. ARow counts from 0 here, so the first row shows 1.
        return QString::number(ARow + 1);
    case 3: {
        // The value carries the date in its whole part and the time in its fraction: 45292.5 gives
        // day 45292 and 12:00:00.
        const double t = Value.toDouble();
        return DateToStr(int(t)) + QLatin1Char(' ') + FormatDateTime(QStringLiteral("hh:nn:ss"), t);
    }
    case 4: {
        // The first letter decides, in either case, so "c" and "Clearance" both read as Clearance.
        // An empty value gives a null character, which matches none of the letters and ends as
        // Unknown.
        const QString first = Value.toString().left(1).toUpper();
        const QChar c = first.isEmpty() ? QChar() : first.at(0);
        if (c == QLatin1Char('C'))
            return QStringLiteral("Clearance");
        if (c == QLatin1Char('K'))
            return QStringLiteral("Check");
        if (c == QLatin1Char('R'))
            return QStringLiteral("Reporting");
        return QStringLiteral("Unknown");
    }
    default:
        return Value.toString();
    }
}

void TFrm_ZatcaReportingStatus::ShowRowAnswer()
{
    // Cleared before the checks, so that no answer of another row is left standing when the box is
    // unticked or no data row is current.
    EdtJSON->clear();
    TAbstractRecordSet *data = GetData();
    // Grid row 0 is the header, so grid row 1 is record 0; on the header this gives -1, which the
    // next check turns away.
    const int row = Grid1->CurrentRow() - 1;
    if (!data || row < 0 || row >= data->RowCount() || !ChkResponce->isChecked())
        return;
    EdtJSON->setPlainText(GetEGS_StausData(VarToInt(data->GetValue(row, 0), 0)));
}

void TFrm_ZatcaReportingStatus::DeleteData()
{
    // Works with the unit, period and status of the last display, whatever the controls show now.
    // A false result leaves the list as it is and reports nothing here.
    if (!DeleteZatcaLog(EgsId, Fd, Td, FStatus))
        return;
    if (AppBaseHelper)
        AppBaseHelper->Msg_Done();
    DisplayReport();
}

void TFrm_ZatcaReportingStatus::CheckCompression()
{
    if (BId <= 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = CheckZatcaCompression(BId);
    // The cursor is restored before the message, so the box does not come up under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (ok && AppBaseHelper)
        AppBaseHelper->Msg_Done();
}

QString TFrm_ZatcaReportingStatus::HeaderName()
{
    // The unit is looked up by its id, not by the current index. When another branch has been
    // picked since the display, the id may no longer be in the combo, and the label then stands
    // alone.
    const int i = CmbEgs->findData(EgsId);
    return ac(LblEgs->text()) + (i >= 0 ? CmbEgs->itemText(i) : QString());
}

// ---- TFrm_ZatcaNotSentDocs ---------------------------------------------------------------

TFrm_ZatcaNotSentDocs::TFrm_ZatcaNotSentDocs(QWidget *AOwner) : TZatcaRepGridForm(AOwner)
{
    setObjectName(QStringLiteral("Frm_ZatcaNotSentDocs"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    LblBranch = named(new QLabel(ClientArea()), "LblBranch");
    CmbBranches = named(new QComboBox(ClientArea()), "CmbBranches");
    LblEgs = named(new QLabel(ClientArea()), "LblEgs");
    CmbEgs = named(new QComboBox(ClientArea()), "CmbEgs");
    // The branch is the user's own and the unit is not part of the statement.
    for (QWidget *w : std::initializer_list<QWidget *>{LblBranch, CmbBranches, LblEgs, CmbEgs}) {
        row->addWidget(w);
        // Hidden but still in use: FormCreate takes BId from CmbBranches, and HeaderName prints
        // the label and the branch's name.
        w->setVisible(false);
    }
    Period = new TRepPeriodBox(ClientArea());
    BtnDisplayReport = named(new QPushButton(ClientArea()), "BtnDisplayReport");
    BtnPreview = named(new QPushButton(ClientArea()), "BtnPreview");
    row->addWidget(Period);
    row->addStretch(1);
    row->addWidget(BtnDisplayReport);
    row->addWidget(BtnPreview);
    outer->addLayout(row);

    PanAction = named(new QFrame(ClientArea()), "PanAction");
    auto *actions = new QHBoxLayout(PanAction);
    actions->setContentsMargins(0, 0, 0, 0);
    BtnSendNow = named(new QPushButton(PanAction), "BtnSendNow");
    btnSendAll = named(new QPushButton(PanAction), "btnSendAll");
    btnStopSend = named(new QPushButton(PanAction), "btnStopSend");
    // Enabled by SendAll for the length of a run and disabled again when it ends.
    btnStopSend->setEnabled(false);
    for (QPushButton *b : {BtnSendNow, btnSendAll, btnStopSend})
        actions->addWidget(b);
    actions->addStretch(1);
    outer->addWidget(PanAction);

    auto *body = new QHBoxLayout;
    // Seven columns, in the order of the captions in LangChanged. Column 5 is the state and column
    // 6 the reason, which GetGridColText takes from FReasons and not from the record.
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {40, 110, 150, 110, 160, 110, 320});
    Grid1->setMinimumSize(560, 280);
    EdtResponse = named(new QPlainTextEdit(ClientArea()), "EdtResponse");
    EdtResponse->setReadOnly(true);
    body->addWidget(Grid1, 3);
    body->addWidget(EdtResponse, 2);
    outer->addLayout(body, 1);

    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { DoDisplay(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    connect(BtnSendNow, &QPushButton::clicked, this, [this] { SendNow(); });
    connect(btnSendAll, &QPushButton::clicked, this, [this] { SendAll(); });
    connect(btnStopSend, &QPushButton::clicked, this, [this] { StopSend(); });
}

// Defined here, where TDocZatcaSender is a complete type, as deleting it through FZatcaSender
// requires.
TFrm_ZatcaNotSentDocs::~TFrm_ZatcaNotSentDocs() = default;

void TFrm_ZatcaNotSentDocs::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9073;
    ADesignLang = loLatin;
}

void TFrm_ZatcaNotSentDocs::FormCreate()
{
    SetRepGrid(Grid1);
    Grid1->OnRowChange = [this](QObject *, int, int) { RowChanged(); };
    // With BId at 0, RowChanged returns at once, so row events that arrive while the form is still
    // being set up do nothing.
    BId = 0;
    try {
        FZatcaSender = std::make_unique<TDocZatcaSender>();
    } catch (const std::exception &) {
        // The workstation has no e-invoicing unit: the window shows, nothing can be sent.
        FZatcaSender.reset();
    }
    // btnStopSend needs no mention, as the constructor left it disabled and SendAll, which would
    // enable it, cannot be started. DoSendDoc checks for the missing sender as well.
    if (!FZatcaSender)
        for (QPushButton *b : {BtnDisplayReport, BtnPreview, BtnSendNow, btnSendAll})
            b->setEnabled(false);
    if (AppBaseHelper)
        AppBaseHelper->FillUserBranch(CmbBranches);
    if (CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
    BId = int(GetComboValue(CmbBranches));
}

void TFrm_ZatcaNotSentDocs::LangChanged()
{
    TGnrl_FrmBaseRepGrid::LangChanged();
    const TLangOption l = Lang();
    setWindowTitle(text2(l, "Documents not sent", "مستندات لم ارسالها"));
    LblBranch->setText(text2(l, "Branch", "الفرع"));
    LblEgs->setText(text2(l, "Unit", "وحدة العمل"));
    Period->SetCaptions(text2(l, "From :", "من :"), text2(l, "To :", "إلى :"));
    BtnDisplayReport->setText(text2(l, "Display Results", "عرض النتائج"));
    BtnPreview->setText(text2(l, "Print Preview", "معاينة الطباعة"));
    BtnSendNow->setText(text2(l, "Send the invoice", "ارسال الفاتورة"));
    btnSendAll->setText(text2(l, "Send all", "ارسال الكل"));
    btnStopSend->setText(text2(l, "Stop sending", "ايقاف الارسال"));
    Grid1->SetColsCaptions({text2(l, "No.", "م"), text2(l, "Document no.", "رقم المستند"),
                            text2(l, "Document type", "نوع المستند"), text2(l, "Document time", "وقت المستند"),
                            text2(l, "Customer", "العميل"), text2(l, "State", "الحالة"),
                            text2(l, "The tax authority's reason", "سبب هيئة الزكاة والضريبة والجمارك")});
}

void TFrm_ZatcaNotSentDocs::DoDisplay()
{
    if (BId <= 0)
        return;
    EgsId = int(GetComboValue(CmbEgs));
    Period->GetRange(Fd, Td);
    // Asked where the list is read.
    FClosedDb = ZatcaClosedPeriodDb(AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr);
    ShowList();
}

// Reads the list and then what belongs to it. DoDisplay must have set the period and FClosedDb
// first, as GetSql uses them; SendAll calls this again at its end with the same values.
void TFrm_ZatcaNotSentDocs::ShowList()
{
    DisplayReport();
    // The authority's reasons of the invoices it answered, read once for the rows shown.
    FReasons.clear();
    // This period's and the closed period's (listed by their ids as negatives) apart.
    QList<qint64> answered, refused, closedAnswered, closedRefused;
    if (TAbstractRecordSet *data = GetData())
        for (int r = 0; r < data->RowCount(); ++r)
            if (const int state = data->GetValue(r, 5).toInt(); state == znsWaiting || state == znsRefused) {
                // The sign tells the database and the rest is the id there: -57 is document 57 of
                // the closed period. It is collected as 57, since the lookups there expect the
                // document's real id.
                const qint64 id = data->GetValue(r, 0).toLongLong();
                (id < 0 ? closedAnswered : answered) << (id < 0 ? -id : id);
                if (state == znsRefused)
                    (id < 0 ? closedRefused : refused) << (id < 0 ? -id : id);
            }
    FReasons = ZatcaLastAnswerReasons(answered);
    if (!FClosedDb.isEmpty() && !closedAnswered.isEmpty()) {
        // Put back under the negated id, so the reason of closed document 57 is found at -57, the
        // id its row carries, and cannot overwrite that of this period's document 57.
        const QHash<qint64, QString> closed = ZatcaLastAnswerReasons(closedAnswered, FClosedDb);
        for (auto it = closed.constBegin(); it != closed.constEnd(); ++it)
            FReasons.insert(-it.key(), it.value());
    }
    // The owner has seen these refusals now: the main window stops telling them.
    ZatcaRefusalsShown(refused);
    if (!FClosedDb.isEmpty())
        ZatcaRefusalsShown(closedRefused, FClosedDb);
    // The rows may have been painted before the reasons were read; painting them again fills
    // column 6, and RowChanged then does the same for the text box.
    Grid1->viewport()->update();
    RowChanged();
}

QString TFrm_ZatcaNotSentDocs::GetSql() { return GetEgsNotSentDocsSql(BId, Fd, Td, FClosedDb); }

QString TFrm_ZatcaNotSentDocs::ClosedPeriodText() const
{
    QString name = FClosedDb;
    // The common prefix of database names is cut off, whatever its case, so that the message names
    // the period by the rest. A name without the prefix is shown whole.
    if (name.startsWith(AppConsts::DbId, Qt::CaseInsensitive))
        name = name.mid(AppConsts::DbId.size());
    return FormatModuleMsg(ZatcaUserText("ZatcaClosedPeriodSale",
                                         "This sale belongs to the closed period \"%s\": its e-invoice is made and "
                                         "sent there, in the unit's one chain. Log in to that period, clear \"Suspend "
                                         "work\" in its unit's settings where it is ticked, and send it from its "
                                         "Documents not Sent."),
                           {name});
}

QString TFrm_ZatcaNotSentDocs::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == 0)
        return QString::number(ARow + 1);
    if (ACol == 5) {
        // A sale of the closed period says so: its number may be one this period gives too.
        TAbstractRecordSet *data = GetData();
        // ARow is already a record index here, unlike the grid's CurrentRow, so nothing is
        // subtracted.
        if (data && ARow < data->RowCount() && data->GetValue(ARow, 0).toLongLong() < 0)
            return StateText(Value.toInt()) + text2(Lang(), " (closed period)", " (الفترة المقفلة)");
        return StateText(Value.toInt());
    }
    if (ACol == 6) {
        TAbstractRecordSet *data = GetData();
        // An id without an entry gives an empty text, which is the case for documents that were
        // never answered.
        return data && ARow < data->RowCount() ? FReasons.value(data->GetValue(ARow, 0).toLongLong()) : QString();
    }
    return Value.toString();
}

QString TFrm_ZatcaNotSentDocs::StateText(int State) const
{
    const TLangOption l = Lang();
    switch (State) {
    case znsRefused:
        return text2(l, "Refused", "مرفوضة");
    case znsWaiting:
        return text2(l, "Waiting to be sent", "بانتظار الإرسال");
    case znsKept:
        return text2(l, "Kept while the unit was suspended", "محفوظة أثناء تعليق الوحدة");
    default:
        return text2(l, "No e-invoice yet", "بلا فاتورة إلكترونية بعد");
    }
}

void TFrm_ZatcaNotSentDocs::RowChanged()
{
    // Makes the current grid row the document to send: sets FDocId and FDocCode and shows the
    // reason. The send methods rely on these fields, so they call this first.
    if (BId <= 0)
        return;
    // Reset before the row is checked, so that with no valid row FDocId is 0 and the document
    // chosen earlier cannot be sent by mistake.
    FDocId = 0;
    FDocCode.clear();
    EdtResponse->clear();
    TAbstractRecordSet *data = GetData();
    const int row = Grid1->CurrentRow() - 1;
    if (!data || row < 0 || row >= data->RowCount())
        return;
    FDocId = data->GetValue(row, 0).toLongLong();
    FDocCode = data->GetValue(row, 1).toString();
    // The authority's reasons of the row in full, where the answer of a send goes; for a
    // sale of the closed period, where it is sent from first.
    QString reason = FReasons.value(FDocId);
    if (FDocId < 0)
        reason = reason.isEmpty() ? ClosedPeriodText() : ClosedPeriodText() + QStringLiteral("\r\n") + reason;
    if (!reason.isEmpty())
        EdtResponse->setPlainText(FDocCode + QStringLiteral("\r\n") + reason);
}

// Uses FDocCode and the FSendReason left by the last DoSendDoc, so call it straight after a failed
// send and before the row changes.
QString TFrm_ZatcaNotSentDocs::NotSentText() const
{
    // The document named, then why, as its sender said it (the authority's answer, a key file
    // to mend, a server's refusal).
    QString text = ZatcaUserText("ZatcaSendFailed", "The invoice was not sent") + QStringLiteral(": ") + FDocCode;
    if (!FSendReason.trimmed().isEmpty())
        text += QLatin1Char('\n') + FSendReason.trimmed();
    return text;
}

// Sends the document RowChanged chose and returns whether it went. The outcome goes into
// EdtResponse and, for a failure, into FSendReason; showing a message box is left to the caller,
// as SendNow and SendAll report differently.
bool TFrm_ZatcaNotSentDocs::DoSendDoc()
{
    if (FDocId == 0 || !FZatcaSender)
        return false;
    // Made and sent by the closed period alone: one signer for its documents.
    if (FDocId < 0) {
        FSendReason = ClosedPeriodText();
        EdtResponse->setPlainText(FDocCode + QStringLiteral("\r\n") + FSendReason);
        return false;
    }
    QString msg;
    bool ok = false;
    try {
        ok = FZatcaSender->SendDoc(msg, FDocId);
    } catch (const std::exception &e) {
        // A standard exception becomes an ordinary failure with its text as the reason, so one bad
        // document does not end a SendAll run.
        ok = false;
        msg = QString::fromUtf8(e.what());
    }
    // The row's code as the document has it (the invoice keeps a form fit for file names).
    const QString code = FDocCode.isEmpty() ? FZatcaSender->ZatcaInvoice()->LastDocCode() : FDocCode;
    // A successful send may still carry a message, and that is then shown; "Result : Ok" appears
    // only when there is none.
    EdtResponse->setPlainText(code + QStringLiteral("\r\n") + (ok && msg.isEmpty() ? QStringLiteral("Result : Ok") : msg));
    FSendReason = ok ? QString() : msg;
    return ok;
}

void TFrm_ZatcaNotSentDocs::SendNow()
{
    // Chooses the current row afresh and clears the text of an earlier send.
    RowChanged();
    TAbstractRecordSet *data = GetData();
    if (BId <= 0 || !data || data->RowCount() == 0 || FDocId == 0)
        return;
    if (DoSendDoc())
        MsgBox(masterdata::BiText(QStringLiteral("Result : Ok"), QStringLiteral("النتيجة : تم")), {msbOk}, msiInformation);
    else
        MsgError(NotSentText());
}

void TFrm_ZatcaNotSentDocs::SendAll()
{
    TAbstractRecordSet *data = GetData();
    if (BId <= 0 || !data || data->RowCount() == 0)
        return;
    // Cleared at the start, or a stop from an earlier run would end this one before its first
    // document.
    FStopSend = false;
    btnSendAll->setEnabled(false);
    btnStopSend->setEnabled(true);
    // Also when a send raises: the buttons come back and the sent documents leave the list.
    struct Done
    {
        TFrm_ZatcaNotSentDocs *W;
        ~Done()
        {
            W->btnSendAll->setEnabled(true);
            W->btnStopSend->setEnabled(false);
            W->ShowList();
        }
    } done{this};
    // The list is not read again during the run, so sent documents keep their rows and r stays in
    // step. With 3 rows, r goes from 1 to 3 for records 0 to 2. The Done object reads the list
    // anew when the method returns, after the closing message.
    const int rows = int(data->RowCount());
    int sent = 0, failed = 0;
    for (int r = 1; r <= rows && !FStopSend; ++r) {
        // RowChanged follows by an explicit call, since focusing a row that is already current
        // need not raise a row change; FDocId then surely belongs to row r.
        Grid1->FocusCell(1, r, true);
        RowChanged();
        // The closed period's sales are sent from there.
        if (FDocId < 0)
            continue;
        if (DoSendDoc()) {
            ++sent;
        } else {
            ++failed;
            MsgError(NotSentText());
        }
        // The window stays responsive (the stop button acts) while the requests are spaced.
        QCoreApplication::processEvents();
        if (FSendPauseMs > 0 && !FStopSend) {
            // A local event loop waits without blocking the window. A stop pressed meanwhile is
            // taken at once, but the pause still runs out before the loop condition ends the run.
            QEventLoop pause;
            QTimer::singleShot(FSendPauseMs, &pause, &QEventLoop::quit);
            pause.exec();
        }
    }
    // What the run did, once it is over (stopped or not): how many went and how many failed.
    MsgBox(FormatModuleMsg(ZatcaUserText("ZatcaSendAllDone", "Send all: %s sent, %s not sent."),
                           {QString::number(sent), QString::number(failed)}),
           {msbOk}, failed > 0 ? msiWarning : msiInformation);
}

QString TFrm_ZatcaNotSentDocs::HeaderName()
{
    const int i = CmbBranches->findData(BId);
    return ac(LblBranch->text()) + (i >= 0 ? CmbBranches->itemText(i) : QString());
}

void RegisterZatcaRepForms()
{
    // The text keys repeat the class names by hand, so renaming a class means changing its key and
    // whatever asks for it by that name.
    RegisterFormClass<TFrm_ZatcaReportingStatus>(QStringLiteral("TFrm_ZatcaReportingStatus"), true);
    RegisterFormClass<TFrm_ZatcaNotSentDocs>(QStringLiteral("TFrm_ZatcaNotSentDocs"), true);
}
