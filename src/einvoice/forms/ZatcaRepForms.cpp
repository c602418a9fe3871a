#include "einvoice/forms/ZatcaRepForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "controls/ComboValues.h"
#include "controls/grid/VStringGrid.h"
#include "einvoice/ZatcaSettings.h"
#include "foundation/VarConvert.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/forms/RepFormParts.h"

using namespace report;

namespace {

template <class T>
T *named(T *W, const char *Name)
{
    W->setObjectName(QString::fromLatin1(Name));
    return W;
}

QString text2(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}



} // namespace

TFrm_ZatcaReportingStatus::TFrm_ZatcaReportingStatus(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Frm_ZatcaReportingStatus"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    LblBranch = named(new QLabel(ClientArea()), "LblBranch");
    CmbBranches = named(new QComboBox(ClientArea()), "CmbBranches");
    CmbBranches->setMinimumWidth(160);
    LblEgs = named(new QLabel(ClientArea()), "LblEgs");
    CmbEgs = named(new QComboBox(ClientArea()), "CmbEgs");
    CmbEgs->setMinimumWidth(160);
    for (QWidget *w : std::initializer_list<QWidget *>{LblBranch, CmbBranches, LblEgs, CmbEgs})
        row->addWidget(w);
    row->addStretch(1);
    outer->addLayout(row);

    auto *status = new QHBoxLayout;
    GrpStatus = named(new QGroupBox(ClientArea()), "GrpStatus");
    auto *gl = new QHBoxLayout(GrpStatus);
    RadError = named(new QRadioButton(GrpStatus), "RadError");
    rbWarning = named(new QRadioButton(GrpStatus), "rbWarning");
    RadGood = named(new QRadioButton(GrpStatus), "RadGood");
    RadInternet = named(new QRadioButton(GrpStatus), "RadInternet");
    RadAll = named(new QRadioButton(GrpStatus), "RadAll");
    for (QRadioButton *r : {RadError, rbWarning, RadGood, RadInternet, RadAll})
        gl->addWidget(r);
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
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {40, 110, 150, 150, 90, 60});
    Grid1->setMinimumSize(560, 280);
    EdtJSON = named(new QPlainTextEdit(ClientArea()), "EdtJSON");
    EdtJSON->setReadOnly(true);
    body->addWidget(Grid1, 3);
    body->addWidget(EdtJSON, 2);
    outer->addLayout(body, 1);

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
    Grid1->OnRowChange = [this](QObject *, int, int) { ShowRowAnswer(); };
    Grid1->OnClick = [this](QObject *) { ShowRowAnswer(); };
    TSimpleStringList branches;
    LoadList_Branches(branches, 0);
    FillComboValues(CmbBranches, branches);
    if (CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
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
    BtnDisplayReport->setText(text2(l, "Display Resulte", "عرض النتائج"));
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
    if (BId > 0)
        LoadBranchEgss(units, BId);
    FillComboValues(CmbEgs, units);
    if (CmbEgs->count() > 0)
        CmbEgs->setCurrentIndex(0);
}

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
    EgsId = int(GetComboValue(CmbEgs));
    Period->GetRange(Fd, Td);
    FStatus = StatusCode();
    DisplayReport();
}

QString TFrm_ZatcaReportingStatus::GetSql() { return GetEgsReportingStatusSql(EgsId, Fd, Td, FStatus); }

QString TFrm_ZatcaReportingStatus::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    switch (ACol) {
    case 0:
        return QString::number(ARow + 1);
    case 3: {
        const double t = Value.toDouble();
        return DateToStr(int(t)) + QLatin1Char(' ') + FormatDateTime(QStringLiteral("hh:nn:ss"), t);
    }
    case 4: {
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
    EdtJSON->clear();
    TAbstractRecordSet *data = GetData();
    const int row = Grid1->CurrentRow() - 1;
    if (!data || row < 0 || row >= data->RowCount() || !ChkResponce->isChecked())
        return;
    EdtJSON->setPlainText(GetEGS_StausData(VarToInt(data->GetValue(row, 0), 0)));
}

void TFrm_ZatcaReportingStatus::DeleteData()
{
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
    QApplication::restoreOverrideCursor();
    if (ok && AppBaseHelper)
        AppBaseHelper->Msg_Done();
}

void TFrm_ZatcaReportingStatus::SetRepStyle(TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::SetRepStyle(RepStyle);
    RepStyle.DetHeaderHeight = float(2 * rowHeightMm(Grid1) + 2);
}

void TFrm_ZatcaReportingStatus::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    if (SecId == rsTableHeader && Sec)
        AddTitleAndPeriodFields(Sec, rowHeightMm(Grid1));
}

QString TFrm_ZatcaReportingStatus::RepReadTextField(int FieldCode)
{
    if (FieldCode == 10) {
        const int i = CmbEgs->findData(EgsId);
        return ac(LblEgs->text()) + (i >= 0 ? CmbEgs->itemText(i) : QString());
    }
    if (FieldCode == 11)
        return GetDateInfo(Fd, Td);
    return TGnrl_FrmBaseRepGrid::RepReadTextField(FieldCode);
}

void RegisterZatcaRepForms()
{
    RegisterFormClass<TFrm_ZatcaReportingStatus>(QStringLiteral("TFrm_ZatcaReportingStatus"), true);
}
