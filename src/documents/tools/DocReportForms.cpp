#include "documents/tools/DocReportForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/forms/FormClasses.h"
#include "controls/ComboValues.h"
#include "controls/grid/VStringGrid.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/tools/DocToolTexts.h"
#include "documents/tools/DocTrackingForm.h"
#include "foundation/Money.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormParts.h"

std::function<QString(int Fd, int Td, int BranchId)> FGetSqlWorkSummary;

using namespace report;

namespace {

template <class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// "Display Results" and "Print Preview" at the end of a filter row.
TDocRepButtons addButtons(QWidget *Parent, QBoxLayout *Row)
{
    TDocRepButtons b;
    b.BtnDisplayReport = named(new QPushButton(Parent), "BtnDisplayReport");
    b.BtnPreview = named(new QPushButton(Parent), "BtnPreview");
    Row->addStretch(1);
    Row->addWidget(b.BtnDisplayReport);
    Row->addWidget(b.BtnPreview);
    return b;
}

// A label and its combo box on a filter row.
QComboBox *addCombo(QWidget *Parent, QBoxLayout *Row, QLabel *&Label, const char *LabelName, const char *ComboName,
                    int Width)
{
    Label = named(new QLabel(Parent), LabelName);
    auto *c = named(new QComboBox(Parent), ComboName);
    c->setMinimumWidth(Width);
    Row->addWidget(Label);
    Row->addWidget(c);
    return c;
}

// The row of the period and the two buttons under the filters.
TRepPeriodBox *addPeriodRow(QWidget *Parent, QBoxLayout *Outer, TDocRepButtons &Buttons)
{
    auto *row = new QHBoxLayout;
    auto *period = new TRepPeriodBox(Parent);
    row->addWidget(period);
    Buttons = addButtons(Parent, row);
    Outer->addLayout(row);
    return period;
}

void buttonTexts(const TDocRepButtons &b, TLangOption Lang)
{
    b.BtnDisplayReport->setText(DocToolText(Lang, "Display Results", "عرض النتائج"));
    b.BtnPreview->setText(DocToolText(Lang, "Print Preview", "معاينة الطباعة"));
}

// The general text of a key, or the built-in one when the company has none.
QString generalText(const char *Key, TLangOption Lang, const char *Latin, const char *Arabic)
{
    const QString t = AppBaseHelper ? AppBaseHelper->GlobalTexts_(QString::fromLatin1(Key)) : QString();
    return t.isEmpty() || t == QLatin1String(Key) ? DocToolText(Lang, Latin, Arabic) : t;
}



} // namespace

// ---------------------------------------------------------------------------------------
// A user's documents

TJoin_FrmRepUserDocs::TJoin_FrmRepUserDocs(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmRepUserDocs"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    CmbBranch = addCombo(ClientArea(), row, LblBranch, "LblBranch", "CmbBranch", 160);
    CmbUser = addCombo(ClientArea(), row, LblUser, "LblUser", "CmbUser", 160);
    row->addStretch(1);
    outer->addLayout(row);
    Period = addPeriodRow(ClientArea(), outer, Buttons);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {40, 90, 80, 110, 170, 170});
    Grid1->setMinimumSize(680, 300);
    outer->addWidget(Grid1, 1);
    connect(CmbBranch, &QComboBox::currentIndexChanged, this, [this] { BranchChanged(); });
    connect(Buttons.BtnDisplayReport, &QPushButton::clicked, this, [this] { DoDisplay(); });
    connect(Buttons.BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

void TJoin_FrmRepUserDocs::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 17;
    ADesignLang = loArabic;
}

void TJoin_FrmRepUserDocs::FormCreate()
{
    SetRepGrid(Grid1);
    auto fillBranches = [this] {
        TSimpleStringList branches;
        LoadList_Branches(branches, 0);
        FillComboValues(CmbBranch, branches);
    };
    fillBranches();
    RefillOnLangChange(CmbBranch, fillBranches);
    if (CmbBranch->count() > 0) {
        CmbBranch->setCurrentIndex(0);
        BranchChanged();
    }
}

void TJoin_FrmRepUserDocs::BranchChanged()
{
    FBranchId = int(GetComboValue(CmbBranch));
    TSimpleStringList users;
    if (FBranchId != 0)
        LoadList_Useres(users, FBranchId);
    FillComboValues(CmbUser, users);
}

void TJoin_FrmRepUserDocs::LangChanged()
{
    TGnrl_FrmBaseRepGrid::LangChanged();
    const TLangOption l = Lang();
    setWindowTitle(DocToolText(l, "User documents", "مستندات مستخدم"));
    LblBranch->setText(DocToolText(l, "Branch", "الفرع"));
    LblUser->setText(DocToolText(l, "User", "المستخدم"));
    Period->SetCaptions(DocToolText(l, "From :", "من :"), DocToolText(l, "To :", "إلى :"));
    buttonTexts(Buttons, l);
    Grid1->SetColsCaptions({DocToolText(l, "No.", "م"), DocToolText(l, "Date", "التاريخ"),
                            DocToolText(l, "Time", "الوقت"), DocToolText(l, "Document no.", "رقم المستند"),
                            DocToolText(l, "Document type", "نوع المستند"),
                            DocToolText(l, "Operation", "نوع العملية")});
}

void TJoin_FrmRepUserDocs::DoDisplay()
{
    if (FBranchId == 0)
        return;
    FUserId = int(GetComboValue(CmbUser));
    Period->GetRange(FFd, FTd);
    DisplayReport();
}

QString TJoin_FrmRepUserDocs::GetSql() { return AppEngine ? AppEngine->GetRepUserDocsSql(FUserId, FFd, FTd) : QString(); }

QString TJoin_FrmRepUserDocs::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    switch (ACol) {
    case 0: return QString::number(ARow + 1);
    case 1: return DateToStr(VarToInt(Value, 0));
    case 2: return DocTimeOfDayText(Value.toDouble());
    case 5: return DocActionName(Lang(), VarToInt(Value, 0));
    default: return Value.toString();
    }
}

void TJoin_FrmRepUserDocs::SetRepStyle(TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::SetRepStyle(RepStyle);
    RepStyle.DetHeaderHeight = float(2 * rowHeightMm(Grid1) + 2);
}

void TJoin_FrmRepUserDocs::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    if (SecId != rsTableHeader || !Sec)
        return;
    AddTitleAndPeriodFields(Sec, rowHeightMm(Grid1));
}

QString TJoin_FrmRepUserDocs::RepReadTextField(int FieldCode)
{
    if (FieldCode == 10)
        return ac(LblUser->text()) + CmbUser->currentText();
    if (FieldCode == 11)
        return GetDateInfo(FFd, FTd);
    return TGnrl_FrmBaseRepGrid::RepReadTextField(FieldCode);
}

// ---------------------------------------------------------------------------------------
// Documents dated after today

TJoin_FrmRepDocsDates::TJoin_FrmRepDocsDates(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmRepDocsDates"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    Buttons = addButtons(ClientArea(), row);
    outer->addLayout(row);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {40, 170, 110, 90, 170});
    Grid1->setMinimumSize(600, 300);
    outer->addWidget(Grid1, 1);
    connect(Buttons.BtnDisplayReport, &QPushButton::clicked, this, [this] { DisplayReport(); });
    connect(Buttons.BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

void TJoin_FrmRepDocsDates::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 18;
    ADesignLang = loLatin;
}

void TJoin_FrmRepDocsDates::FormCreate()
{
    SetRepGrid(Grid1);
    Grid1->OnDblClick = [this](QObject *) { OpenDocByFldIdx(-1, -1); };
    // The columns follow the window's width (the grid report refits them until data shows).
}

void TJoin_FrmRepDocsDates::LangChanged()
{
    TGnrl_FrmBaseRepGrid::LangChanged();
    const TLangOption l = Lang();
    setWindowTitle(DocToolText(l, "Documents out of date", "مستندات خارج الفترة"));
    buttonTexts(Buttons, l);
    Grid1->SetColsCaptions({DocToolText(l, "No.", "م"), DocToolText(l, "Document type", "نوع المستند"),
                            DocToolText(l, "Document no.", "رقم المستند"), DocToolText(l, "Date", "التاريخ"),
                            DocToolText(l, "User", "المستخدم")});
}

// Stored dates are common-era day numbers, whatever calendar the program shows.
QString TJoin_FrmRepDocsDates::GetSql()
{
    return AppEngine ? AppEngine->GetRepDocsOutOfDateSql(WorkDayNumber()) : QString();
}

QString TJoin_FrmRepDocsDates::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    return ACol == 3 ? DateToStr(VarToInt(Value, 0)) : Value.toString();
}

// ---------------------------------------------------------------------------------------
// Documents of a flag

TJoin_FrmRepFlagDocs::TJoin_FrmRepFlagDocs(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmRepFlagDocs"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    CmbBranch = addCombo(ClientArea(), row, LblBranch, "LblBranch", "CmbBranch", 140);
    CmbType = addCombo(ClientArea(), row, LblType, "LblType", "CmbType", 120);
    CmbFlag = addCombo(ClientArea(), row, LblFlag, "LblFlag", "CmbFlag", 160);
    row->addStretch(1);
    outer->addLayout(row);
    Period = addPeriodRow(ClientArea(), outer, Buttons);
    const QList<int> widths{90, 110, 150, 100, 100, 200};
    GridHeader = NewRepGrid(ClientArea(), QStringLiteral("GridHeader"), {350, 200, 200});
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), widths);
    GridFooter = NewRepGrid(ClientArea(), QStringLiteral("GridFooter"), {350, 100, 100, 200});
    for (TCustomVStringGrid *g : {GridHeader, GridFooter}) {
        g->SetRowCount(1);
        g->SetScrollBars(TCustomVGrid::ssNone);
        g->setFixedHeight(g->RowHeights(0) + 4);
        g->setFocusPolicy(Qt::NoFocus);
    }
    Grid1->setMinimumSize(750, 280);
    outer->addWidget(GridHeader);
    outer->addWidget(Grid1, 1);
    outer->addWidget(GridFooter);
    connect(Buttons.BtnDisplayReport, &QPushButton::clicked, this, [this] { DoDisplay(); });
    connect(Buttons.BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

void TJoin_FrmRepFlagDocs::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 495;
    ADesignLang = loArabic;
}

void TJoin_FrmRepFlagDocs::FormCreate()
{
    FFlagId = 0;
    SetRepGrid(Grid1);
    Grid1->OnDblClick = [this](QObject *) { OpenDocByFldIdx(-1, -1); };
    LoadLists();
    RepGridColsChanged();
}

void TJoin_FrmRepFlagDocs::LoadLists()
{
    auto fillTypes = [this] {
        CmbType->clear();
        CmbType->addItem(generalText("All", Lang(), "All", "الكل"), 0);
        TBiRecordStrings lines;
        CacheManager().FillStrings(ckModules, lines, Lang());
        for (const TBiRecordEntry &e : lines)
            if (e.Record && e.Record->Id() >= 3 && e.Record->Id() <= 6)
                CmbType->addItem(e.Text, int(e.Record->Id()));
    };
    auto fillFlags = [this] {
        CmbFlag->clear();
        TBiRecordStrings lines;
        CacheManager().FillStrings(ckDocFlags, lines, Lang());
        for (const TBiRecordEntry &e : lines)
            if (e.Record)
                CmbFlag->addItem(e.Text, int(e.Record->Id()));
    };
    fillTypes();
    CmbType->setCurrentIndex(0);
    fillFlags();
    CmbFlag->setCurrentIndex(CmbFlag->count() > 0 ? 0 : -1);
    RefillOnLangChange(CmbType, fillTypes);
    RefillOnLangChange(CmbFlag, fillFlags);
    RefillOnLangChange(CmbBranch, [this] {
        if (AppBaseHelper)
            AppBaseHelper->LoadUserBranches(CmbBranch, false);
    });

    const int branches = AppBaseHelper ? AppBaseHelper->LoadUserBranches(CmbBranch, false) : 0;
    CmbBranch->setCurrentIndex(CmbBranch->count() > 0 ? 0 : -1);
    CmbBranch->setEnabled(branches > 1);
    LblBranch->setEnabled(branches > 1);
}

void TJoin_FrmRepFlagDocs::LangChanged()
{
    TGnrl_FrmBaseRepGrid::LangChanged();
    const TLangOption l = Lang();
    setWindowTitle(DocToolText(l, "Flag documents", "مستندات مركز مراقبة"));
    LblBranch->setText(DocToolText(l, "Branch :", "الفرع :"));
    LblType->setText(TypeLabel());
    LblFlag->setText(DocToolText(l, "Control centre", "مركز مراقبة"));
    Period->SetCaptions(DocToolText(l, "From :", "من :"), DocToolText(l, "To :", "إلي :"));
    buttonTexts(Buttons, l);
    Grid1->SetColsCaptions({DocToolText(l, "Date", "التاريخ"), DocToolText(l, "Document no.", "رقم المستند"),
                            DocToolText(l, "Document type", "نوع المستند"), DocToolText(l, "Debit", "مدين"),
                            DocToolText(l, "Credit", "دائن"), DocToolText(l, "Explanation", "البيان")});
    GridHeader->SetColsCaptions({DocToolText(l, "Document data", "بيانات المستند"),
                                 DocToolText(l, "Movement", "الحركة"), DocToolText(l, "Explanation", "البيان")});
    FFooterTexts[0] = DocToolText(l, "Total", "الاجمـــالي");
    GridFooter->SetColsCaptions({FFooterTexts[0], FFooterTexts[1], FFooterTexts[2], FFooterTexts[3]});
}

QString TJoin_FrmRepFlagDocs::TypeLabel() const { return DocToolText(Lang(), "Type :", "النوع :"); }

void TJoin_FrmRepFlagDocs::DoDisplay()
{
    FFlagId = int(GetComboValue(CmbFlag));
    if (FFlagId == 0)
        return;
    FMainType = int(GetComboValue(CmbType));
    FBranchId = int(GetComboValue(CmbBranch));
    Period->GetRange(FFd, FTd);
    DisplayReport();
}

QString TJoin_FrmRepFlagDocs::GetSql()
{
    return AppEngine ? AppEngine->GetRepDocsFlagTransSql(FFlagId, FFd, FTd, FMainType, FBranchId) : QString();
}

QString TJoin_FrmRepFlagDocs::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow)
    if (ACol == 0)
        return DateToStr(VarToInt(Value, 0));
    if (ACol == 3 || ACol == 4)
        return MoneyFmt(Money::fromDouble(Value.toDouble()), -1);
    return Value.toString();
}

void TJoin_FrmRepFlagDocs::OnGetDataComplete()
{
    TAbstractRecordSet *d = GetData();
    const bool rows = d && d->RowCount() > 0;
    FFooterTexts[1] = MoneyFmt(Money::fromDouble(rows ? d->SumCol(3) : 0), -1);
    FFooterTexts[2] = MoneyFmt(Money::fromDouble(rows ? d->SumCol(4) : 0), -1);
    GridFooter->SetColsCaptions({FFooterTexts[0], FFooterTexts[1], FFooterTexts[2], FFooterTexts[3]});
}

void TJoin_FrmRepFlagDocs::RepGridColsChanged()
{
    if (!Grid1 || !GridHeader || !GridFooter || Grid1->ColCount() < 6)
        return;
    const auto w = [this](int c) { return Grid1->Columns()->Items(c)->Width(); };
    const int first = w(0) + w(1) + w(2);
    const QList<int> head{first, w(3) + w(4), w(5)};
    const QList<int> foot{first, w(3), w(4), w(5)};
    for (int i = 0; i < head.size(); ++i)
        GridHeader->Columns()->Items(i)->SetWidth(head[i]);
    for (int i = 0; i < foot.size(); ++i)
        GridFooter->Columns()->Items(i)->SetWidth(foot[i]);
}

void TJoin_FrmRepFlagDocs::SetRepStyle(TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::SetRepStyle(RepStyle);
    const double h = rowHeightMm(Grid1);
    RepStyle.FormStyle = 0;
    RepStyle.DetHeaderHeight = float(3 * h + 2);
    RepStyle.DetFooterHeight = float(5 * h + 2);
    RepStyle.ExpandColIndex = 4;
}

void TJoin_FrmRepFlagDocs::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec)
        return;
    const double h = rowHeightMm(Grid1);
    if (SecId == rsTableHeader) {
        SectionFont font(Sec, 12, true);
        textField(Sec, 10, 0, 0, 80, h, build::taBidi, vrhfaLeft);
        textField(Sec, 11, 85, 0, 85, h, build::taBidiX, vrhfaRight);
        textField(Sec, 12, 0, h, 180, h, build::taBidi, vrhfaWidth);
    } else if (SecId == rsTableFooter) {
        SectionFont font(Sec, 12, false);
        const std::vector<float> widths{float(SumOfDetailsWidths(0, 2)), float(SumOfDetailsWidths(3, 3)),
                                        float(SumOfDetailsWidths(4, 4))};
        CreateArrayText(Sec, rsTableFooter, 5000, widths, {0, 1, 2}, 0, 2, 0, h, GetRep()->Page_NetWidth(), nullptr,
                        0xDFDFDF);
        const double y = AddLabelValueLines(Sec, h + 1, SumOfDetailsWidths(0, 0), h);
        SectionFont words(Sec, 14, true);
        textField(Sec, 18, 0, y, 80, h, build::taCenter, vrhfaWidth, {{"TextFmtType", "1"}});
    }
}

QString TJoin_FrmRepFlagDocs::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    case 10: return ac(LblBranch->text()) + CmbBranch->currentText();
    case 11: return GetDateInfo(FFd, FTd);
    case 12: return ac(TypeLabel()) + CmbType->currentText();
    // The total row of the table footer prints what the footer grid shows.
    case 5000:
    case 5001:
    case 5002: return FFooterTexts[FieldCode - 5000];
    default: return TGnrl_FrmBaseRepGrid::RepReadTextField(FieldCode);
    }
}

// ---------------------------------------------------------------------------------------
// Branch activity summary

namespace {

// Group of each amount (0 sales, 1 purchases, 2 profits, 3 money) and the order they are
// shown in, by the query's column.
struct TAmountDef {
    int Column;
    const char *Name;
    const char *Latin;
    const char *Arabic;
};
const TAmountDef amountGroups[4][6] = {
    {{0, "EdtSalesTotal", "Total sales", "اجمالي مبيعات"},
     {1, "EdtSalesReturns", "Sales returns", "مردودات بيع"},
     {2, "EdtSalesNet", "Net sales", "صافي المبيعات"},
     {3, "EdtSalesPaid", "Paid sales", "مبيعات مدفوعة"},
     {4, "EdtSalesCredit", "Sales on credit", "مبيعات أجلة"},
     {16, "EdtSalesVat", "VAT", "القيمة المضافة"}},
    {{8, "EdtPurchTotal", "Total purchases", "اجمالي مشتريات"},
     {9, "EdtPurchReturns", "Purchase returns", "مردودات شراء"},
     {10, "EdtPurchNet", "Net purchases", "صافي المشتريات"},
     {17, "EdtPurchVat", "VAT", "القيمة المضافة"},
     {-1, nullptr, nullptr, nullptr},
     {-1, nullptr, nullptr, nullptr}},
    {{5, "EdtSalesProfit", "Sales profit", "أرباح مبيعات"},
     {6, "EdtExpenses", "Total expenses", "اجمالي نفقات"},
     {7, "EdtNetProfit", "Net profit", "صافي أرباح"},
     {-1, nullptr, nullptr, nullptr},
     {-1, nullptr, nullptr, nullptr},
     {-1, nullptr, nullptr, nullptr}},
    {{11, "EdtReceipts", "Total receipts", "اجمالي مقبوضات"},
     {12, "EdtCashReceipts", " Cash receipts", " مقبوضات نقدية"},
     {13, "EdtOtherReceipts", " Other receipts", " مقبوضات أخرى"},
     {14, "EdtPayments", "Total payments", "اجمالي مصروفات"},
     {15, "EdtCashPayments", "Cash payments", "مصروفات نقدية"},
     {-1, nullptr, nullptr, nullptr}}};
const char *const groupNames[4][3] = {{"GrpSales", "Sales", "المبيعات"},
                                      {"GrpPurchases", "Purchases", "المشتريات"},
                                      {"GrpProfits", "Profits", "الأرباح"},
                                      {"GrpMoney", "Money movements", "الحركات المالية"}};

const TAmountDef *amountDef(int Column)
{
    for (const auto &group : amountGroups)
        for (const TAmountDef &d : group)
            if (d.Column == Column)
                return &d;
    return nullptr;
}

} // namespace

TJoin_FrmWorkSummry::TJoin_FrmWorkSummry(QWidget *AOwner) : TGnrl_FrmBaseRep(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmWorkSummry"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    CmbBranch = addCombo(ClientArea(), row, LblBranch, "LblBranch", "CmbBranch", 160);
    row->addStretch(1);
    outer->addLayout(row);
    Period = addPeriodRow(ClientArea(), outer, Buttons);
    auto *groups = new QGridLayout;
    for (int g = 0; g < 4; ++g) {
        Groups[g] = named(new QGroupBox(ClientArea()), groupNames[g][0]);
        auto *gl = new QGridLayout(Groups[g]);
        int line = 0;
        for (const TAmountDef &d : amountGroups[g]) {
            if (d.Column < 0)
                continue;
            AmountLabels[d.Column] = new QLabel(Groups[g]);
            AmountLabels[d.Column]->setObjectName(QStringLiteral("Lbl") + QString::fromLatin1(d.Name).mid(3));
            Amounts[d.Column] = named(new QLineEdit(Groups[g]), d.Name);
            Amounts[d.Column]->setReadOnly(true);
            Amounts[d.Column]->setAlignment(Qt::AlignRight);
            gl->addWidget(AmountLabels[d.Column], line, 0);
            gl->addWidget(Amounts[d.Column], line, 1);
            ++line;
        }
        gl->setRowStretch(line, 1);
        groups->addWidget(Groups[g], g / 2, g % 2);
    }
    outer->addLayout(groups);
    connect(Buttons.BtnDisplayReport, &QPushButton::clicked, this, [this] { DoDisplay(); });
    connect(Buttons.BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

void TJoin_FrmWorkSummry::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 23;
    ADesignLang = loArabic;
}

void TJoin_FrmWorkSummry::FormCreate()
{
    // The window prints its own design: one is made for it the first time.
    FDesignId = AppHelper ? AppHelper->GetFormReportId(FormId()) : 0;
    if (FDesignId == 0 && AppHelper && AppHelper->CheckFormClass(QStringLiteral("TJoin_FrmWorkSummry"), FormId()))
        FDesignId = std::max(AppHelper->InsertReport(FormId()), 0);
    LoadBranches();
    RefillOnLangChange(CmbBranch, [this] {
        TSimpleStringList branches;
        LoadList_Branches(branches, 1);
        FillComboValues(CmbBranch, branches);
        if (CmbBranch->count() > 0)
            CmbBranch->setItemText(0, generalText("All", Lang(), "All", "الكل"));
    });
}

void TJoin_FrmWorkSummry::LoadBranches()
{
    TSimpleStringList branches;
    LoadList_Branches(branches, 1);
    FillComboValues(CmbBranch, branches);
    if (CmbBranch->count() > 0) {
        CmbBranch->setItemText(0, generalText("All", Lang(), "All", "الكل"));
        CmbBranch->setCurrentIndex(0);
    }
}

QString TJoin_FrmWorkSummry::AmountCaption(int Index) const
{
    const TAmountDef *d = amountDef(Index);
    return d ? DocToolText(Lang(), d->Latin, d->Arabic) : QString();
}

void TJoin_FrmWorkSummry::LangChanged()
{
    TGnrl_FrmBaseRep::LangChanged();
    const TLangOption l = Lang();
    setWindowTitle(DocToolText(l, "Branch activity summary", "ملخص حركة فرع"));
    LblBranch->setText(DocToolText(l, "Branch", "الفرع"));
    Period->SetCaptions(DocToolText(l, "From", "من"), DocToolText(l, "To", "إلي"));
    buttonTexts(Buttons, l);
    for (int g = 0; g < 4; ++g)
        Groups[g]->setTitle(DocToolText(l, groupNames[g][1], groupNames[g][2]));
    for (int i = 0; i < AmountCount; ++i)
        AmountLabels[i]->setText(AmountCaption(i));
    if (CmbBranch->count() > 0)
        LoadBranches();
}

void TJoin_FrmWorkSummry::DoDisplay()
{
    FBranchId = CmbBranch->currentIndex() < 0 ? 0 : CmbBranch->currentData().toInt();
    Period->GetRange(FFd, FTd);
    DisplayReport();
}

QString TJoin_FrmWorkSummry::GetSql() { return FGetSqlWorkSummary ? FGetSqlWorkSummary(FFd, FTd, FBranchId) : QString(); }

QString TJoin_FrmWorkSummry::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ACol)
    Q_UNUSED(ARow)
    return MoneyFmt(Money::fromDouble(Value.toDouble()), -1);
}

void TJoin_FrmWorkSummry::OnGetDataComplete()
{
    TAbstractRecordSet *d = RecordSet();
    if (!d || d->RowCount() == 0)
        return;
    for (int i = 0; i < AmountCount; ++i)
        Amounts[i]->setText(GetGridColText(i, 0, i < d->FieldsCount() ? d->GetValue(0, i) : QVariant()));
}

QString TJoin_FrmWorkSummry::RepReadTextField(int FieldCode)
{
    if (FieldCode == 10)
        return ac(LblBranch->text()) + CmbBranch->currentText();
    if (FieldCode == 11)
        return GetDateInfo(FFd, FTd);
    return TGnrl_FrmBaseRep::RepReadTextField(FieldCode);
}

void TJoin_FrmWorkSummry::CreateReport(TRepStyle &RepStyle)
{
    if (!CreatePageLayout(RepStyle))
        return;
    TVR_SectionMain *band = GetReport1()->Page()->GetMainDetails();
    if (!band)
        return;
    const double h = 7;
    const double captionWidth = 80, valueWidth = 50;
    int lines = 0;
    for (const auto &group : amountGroups) {
        ++lines;
        for (const TAmountDef &d : group)
            lines += d.Column >= 0 ? 1 : 0;
    }
    band->GetHeader()->SetHeight(2 * h + 2);
    band->GetFooter()->SetHeight(1);
    band->SetNoGap(true);
    band->AdjustSections();
    TVR_Section *head = band->GetHeader();
    {
        SectionFont font(head, 12, true);
        textField(head, 10, 0, 0, 90, h, build::taBidi, vrhfaLeft);
        textField(head, 11, 100, h, 90, h, build::taBidiX, vrhfaRight);
    }
    TVR_Section *rows = band->GetDetailsBand();
    rows->SetHeight(lines * h);
    double y = 0;
    for (int g = 0; g < 4; ++g) {
        {
            SectionFont font(rows, 12, true);
            build::Text(rows, vrftText, 0, DocToolText(Lang(), groupNames[g][1], groupNames[g][2]), 0, y,
                        captionWidth + valueWidth, h, build::taBidi, build::vaMiddle, vrhfaNone, 12, true, true);
        }
        y += h;
        for (const TAmountDef &d : amountGroups[g]) {
            if (d.Column < 0)
                continue;
            build::Text(rows, vrftText, 0, AmountCaption(d.Column), 5, y, captionWidth - 5, h, build::taBidi,
                        build::vaMiddle, vrhfaNone, 11, false, true);
            build::Text(rows, vrftDbText, d.Column, {}, captionWidth, y, valueWidth, h, build::taRight,
                        build::vaMiddle, vrhfaNone, 11, false, true);
            build::LineH(rows, 1, build::psSolid, 5, y + h, captionWidth + valueWidth - 5);
            y += h;
        }
    }
}

// ---------------------------------------------------------------------------------------

void RegisterDocTools()
{
    RegisterFormClass<TJoin_FrmDocTracking>(QStringLiteral("TJoin_FrmDocTracking"), false);
    RegisterFormClass<TJoin_FrmDocTracking2>(QStringLiteral("TJoin_FrmDocTracking2"), false,
                                             QStringLiteral("TJoin_FrmDocTracking"));
    RegisterFormClass<TJoin_FrmRepUserDocs>(QStringLiteral("TJoin_FrmRepUserDocs"), true);
    RegisterFormClass<TJoin_FrmRepDocsDates>(QStringLiteral("TJoin_FrmRepDocsDates"), true);
    RegisterFormClass<TJoin_FrmRepFlagDocs>(QStringLiteral("TJoin_FrmRepFlagDocs"), true);
    RegisterFormClass<TJoin_FrmWorkSummry>(QStringLiteral("TJoin_FrmWorkSummry"), true);
    TBaseModule::FShowDocHistory2 = [](QWidget *Owner, TBaseModule *Module) { return ShowDocHistory2(Owner, Module); };
}
