#include "reports/parties/FrmRepCustStatement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/BaseSearch.h"
#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocHelper.h"
#include "foundation/AmountInWords.h"
#include "foundation/SimpleStringList.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/parties/PartyRepParts.h"
#include "trade/Customer.h"
#include "trade/PartySearch.h"
#include "trade/SalesEngine.h"
#include "trade/SalesRepSql.h"
#include "trade/TradeSql.h"
#include "appcore/masterdata/MasterTexts.h"

using namespace report;

namespace {

constexpr unsigned GroupFill = 0xDFDFDF;

Money moneyOf(const QVariant &Value)
{
    if (!Value.isValid() || Value.isNull())
        return Money();
    bool ok = false;
    const Money m = Money::fromString(Value.toString(), &ok);
    return ok ? m : Money::fromDouble(Value.toDouble());
}

QString txt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

// The opening argument of a row's document: "S" and the store or safe of the row.
QVariantList openParams(TAbstractRecordSet *d, int Row)
{
    if (!d || Row < 0 || Row >= d->RowCount() || d->FieldsCount() < 3)
        return {};
    return {QStringLiteral("S"), VarToInt(d->GetValue(Row, d->FieldsCount() - 3), 0)};
}

// Widths in millimetres of the printed columns First..Last of each group.
std::vector<float> groupWidths(TBaseFormRepGrid *F, const QList<QPair<int, int>> &Groups)
{
    std::vector<float> w;
    for (const auto &g : Groups)
        w.push_back(float(F->SumOfDetailsWidths(g.first, g.second)));
    return w;
}

// The customer's line (field 10) and the period (field 11) over a statement, in the
// section's 12 pt bold: the period as wide as its text (half the page at most), the
// customer's line the rest of the width, so that a long name is printed whole.
void customerAndPeriod(TVR_Section *Sec, double Net, double H, const QString &Period)
{
    const double period = std::min(Net / 2, std::max(Period.isEmpty() ? 0.0 : TextWidthMm(Period, Sec->GetDefFont().Name, 12, true) + 2, 20.0));
    textField(Sec, 10, 0, 0, Net - period - 5, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, Net - period, 0, period, H, build::taBidiX, vrhfaRight);
}

// The runs of columns the captions stand over: the statement (balance, movement,
// explanation, document), the statement with its balances and the payments (document,
// movement, explanation).
const partyrep::TColGroups StatementGroups = {{0, 1}, {2, 3}, {4, 4}, {5, 7}};
const partyrep::TColGroups Statement2Groups = {{0, 2}, {3, 4}, {5, 5}};
const partyrep::TColGroups PaymentGroups = {{0, 2}, {3, 3}, {4, 4}};

// Document, movement, explanation in the window's language.
QStringList documentCaptions(TLangOption Lang)
{
    return {txt(Lang, "Document", "بيانات المستند"), txt(Lang, "Movement", "الحركة"), txt(Lang, "Description", "البيان")};
}

QStringList statementCaptions(TLangOption Lang)
{
    return {txt(Lang, "Balance", "الرصيد"), txt(Lang, "Transactions", "الحركة"), txt(Lang, "Description", "البيان"),
            txt(Lang, "Document", "المستند")};
}

} // namespace

QStringList DebtLifeColumnNames()
{
    TSimpleStringList l;
    SalesEngine::LoadList_DebtLifeCols(l);
    QStringList names;
    for (int i = 0; i < l.Count(); ++i)
        names << l.Strings(i);
    if (!names.isEmpty())
        names << repfilt::GenText(QStringLiteral("LblOther"), "Other", "أخرى");
    return names;
}

// ---- the customer filters ---------------------------------------------------------------

TCustRepWindow::TCustRepWindow(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanCondCust = AddFilterPanel("PanCondCust");
    repfilt::AddPartyControls(PanCondCust, lblCustName, "lblCustName", QStringLiteral("Customer :"), EdtCustCode,
                              CmbCustName, BtnFindCust);
    PanCondBranch = AddFilterPanel("PanCondBranch");
    CmbBranches = AddLabelCombo(PanCondBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("Branch :"));
}

TCustRepWindow::~TCustRepWindow() = default;

void TCustRepWindow::AddCashCheck()
{
    ChkShowCashSales = new QCheckBox(QStringLiteral("Show cash sales"), PanCondCust);
    ChkShowCashSales->setObjectName(QStringLiteral("ChkShowCashSales"));
    ChkShowCashSales->setChecked(true);
    PanCondCust->layout()->addWidget(ChkShowCashSales);
}

void TCustRepWindow::FormCreate()
{
    TRepGridWindow::FormCreate();
    FCustGui = CreateSearchGui();
    FCustGui->SetWorkData(CmbCustName, EdtCustCode, BtnFindCust, [this](TBaseSearchResult *Item, bool &Accept) {
        Accept = Item != nullptr;
        if (Item)
            SelectCustCallBack(Item->Id(), Item->Code(), Item->GetAL(Lang()));
    });
    FCustGui->OnNotFound = [this](TBaseSearchGUI *) { CodeNotFound(); };
    FCustomer = FWorkCustomerClass ? FWorkCustomerClass(nullptr) : TBaseCustomer::Make<TBaseCustomer>();
    CustId = 0;
    // Customers bound to a branch are reported over their branch; shared customers by the
    // branch the user picks.
    PanCondBranch->setVisible(UseFreeBranchCustomer());
    loadBranches();
    FCreated = true;
}

std::unique_ptr<TOwnerSearchGUI> TCustRepWindow::CreateSearchGui()
{
    const quint32 branch = AppBaseHelper ? quint32(qMax(0, int(AppBaseHelper->WorkUser().UserBranch))) : 0;
    return TOwnerSearchGUI::Make<TCustomerSearchGUI>(this, branch);
}

void TCustRepWindow::loadBranches()
{
    repfilt::FillUserBranches(CmbBranches, CmbBranches->isVisibleTo(this) || PanCondBranch->isVisibleTo(this));
    CmbBranches->setEnabled(CmbBranches->count() > 1);
}

void TCustRepWindow::SelectCustCallBack(qint64 Id, const QString &Code, const QString &Name)
{
    CustId = Id;
    EdtCustCode->setText(Code);
    CmbCustName->setEditText(Name);
    if (FCustomer)
        FCustomer->Load(quint32(Id));
}

void TCustRepWindow::CodeNotFound()
{
    MsgError(masterdata::BiText(QStringLiteral("Not found : "), QStringLiteral("غير موجود : ")) + EdtCustCode->text());
    CmbCustName->setEditText(QString());
    CustId = 0;
    // Without a customer the statement is empty: the rows of the customer before go.
    DisplayReport();
    Grid1->InvalidateGrid();
}

void TCustRepWindow::ShowCustomer(qint64 Id, const QString &Code, const QString &Name, int FromDate, int ToDate)
{
    CustId = Id;
    QString code = Code, name = Name;
    if (FCustomer && FCustomer->Load(quint32(Id)) && code.isEmpty()) {
        code = FCustomer->Code();
        name = FCustomer->GetAL(Lang());
    }
    EdtCustCode->setText(code);
    CmbCustName->setEditText(name);
    const int today = WorkDayNumber();
    dpFromDate->SetMyDate(FromDate > 0 ? FromDate : today);
    ChkFrom->setChecked(FromDate > 0);
    dpToDate->SetMyDate(ToDate > 0 ? ToDate : today);
    ChkTo->setChecked(ToDate > 0);
    BtnDisplayReportClick();
}

void TCustRepWindow::BtnDisplayReportClick()
{
    if (CustId == 0)
        return;
    TRepGridWindow::BtnDisplayReportClick();
}

void TCustRepWindow::ReadFilters() { BId = PanCondBranch->isVisibleTo(this) ? repfilt::ComboId(CmbBranches) : 0; }

QVariantList TCustRepWindow::DocOpenParams() const
{
    return openParams(GetData(), Grid1->CurrentRow() - Grid1->FixedRows());
}

void TCustRepWindow::DoFindBasic()
{
    QWidget *f = focusWidget();
    if (FCustGui && f && (f == EdtCustCode || f == CmbCustName || CmbCustName->isAncestorOf(f))) {
        FCustGui->Search();
        return;
    }
    TRepGridWindow::DoFindBasic();
}

void TCustRepWindow::LangChanged()
{
    if (FCreated)
        repfilt::ReloadKeepIndex(CmbBranches, [this] { loadBranches(); });
    // The chosen customer is named in the new language (the field, and the printed header
    // that reads it).
    if (CustId != 0 && FCustomer && FCustomer->Id() == quint32(CustId))
        CmbCustName->setEditText(FCustomer->GetAL(Lang()));
    TRepGridWindow::LangChanged();
}

QString TCustRepWindow::CustomerLine() const
{
    return ac(lblCustName->text()) + EdtCustCode->text() + QStringLiteral(" - ") + CmbCustName->currentText();
}

QString TCustRepWindow::HeaderText(int Code)
{
    switch (Code) {
    case 10: return CustomerLine();
    case 11: return GetDateInfo(Fd, Td);
    default: return {};
    }
}

QString TCustRepWindow::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    case 1: return EdtCustCode->text();
    case 2: return CmbCustName->currentText();
    case 3: return GetDateInfo(Fd, Td);
    default: break;
    }
    return TRepGridWindow::RepReadTextField(FieldCode);
}

// ---- the account statement --------------------------------------------------------------

TSale_FrmRepCustStatment::TSale_FrmRepCustStatment(QWidget *AOwner) : TCustRepWindow(AOwner)
{
    AddCashCheck();
    chkGrouped = new QCheckBox(QStringLiteral("Grouped report"), PanCondCust);
    chkGrouped->setObjectName(QStringLiteral("chkGrouped"));
    PanCondCust->layout()->addWidget(chkGrouped);
    MakeGrid({100, 100, 100, 100, 220, 80, 140, 90},
             {"Debit", "Credit", "Debit", "Credit", "", "Code", "Type", "Date"});
    SetMoneyCols(0, 3);
    SetColKind(7, rkDate);
    SetFooterCols(0, 3);
    SetLandscape(false);
    SetHeaderHeight(3, 2);
    HeaderCaptions = statementCaptions(loLatin);
    HeaderGrid = partyrep::AddGroupHeader(PanBack, Grid1, int(StatementGroups.size()),
                                          [this](int Group) { return HeaderCaptions.value(Group); });
}

TSale_FrmRepCustStatment::~TSale_FrmRepCustStatment() = default;

void TSale_FrmRepCustStatment::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3066;
    ADesignLang = loLatin;
}

void TSale_FrmRepCustStatment::FormCreate()
{
    TCustRepWindow::FormCreate();
    const TLangOption l = Lang();
    HeaderCaptions = statementCaptions(l);
    FDebtLife = TradeIsSet(QStringLiteral("CustPrintDbtLife"));
    if (!FDebtLife)
        return;
    // The statement on the first tab, the customer's debt ageing on the second.
    auto *back = static_cast<QVBoxLayout *>(PanBack->layout());
    pgc1 = new QTabWidget(PanBack);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    tsTrans = new QWidget(pgc1);
    tsTrans->setObjectName(QStringLiteral("tsTrans"));
    auto *t = new QVBoxLayout(tsTrans);
    t->setContentsMargins(0, 0, 0, 0);
    PanRep = new QWidget(tsTrans);
    PanRep->setObjectName(QStringLiteral("PanRep"));
    auto *r = new QVBoxLayout(PanRep);
    r->setContentsMargins(0, 0, 0, 0);
    back->removeWidget(HeaderGrid);
    back->removeWidget(Grid1);
    back->removeWidget(FooterGrid);
    HeaderGrid->setParent(PanRep);
    Grid1->setParent(PanRep);
    FooterGrid->setParent(PanRep);
    r->addWidget(HeaderGrid);
    r->addWidget(Grid1, 1);
    r->addWidget(FooterGrid);
    t->addWidget(PanRep);
    tsDebtLife = new QWidget(pgc1);
    tsDebtLife->setObjectName(QStringLiteral("tsDebtLife"));
    auto *d = new QVBoxLayout(tsDebtLife);
    d->setContentsMargins(0, 0, 0, 0);
    pgc1->addTab(tsTrans, txt(l, "Statement", "كشف الحساب"));
    pgc1->addTab(tsDebtLife, txt(l, "Debt ages", "أعمار الديون"));
    back->addWidget(pgc1, 1);
    pgc1->setCurrentIndex(0);
    buildGridCols();
    d->addWidget(GrdLife);
    d->addStretch(1);
}

void TSale_FrmRepCustStatment::buildGridCols()
{
    const TLangOption l = Lang();
    QStringList caps{txt(l, "Previous balance", "رصيد سابق"), txt(l, "Debit", "مدين"), txt(l, "Credit", "دائن"),
                     txt(l, "Balance", "رصيد"), txt(l, "Previous year", "سنة سابقة")};
    QList<int> widths{110, 100, 100, 100, 100};
    const QStringList slices = DebtLifeColumnNames();
    if (!slices.isEmpty()) {
        int w = -1;
        for (int x : widths)
            w += x + 1;
        // Not narrower than the slice names need.
        const int each = qMax(w / int(slices.size() + 5), 90);
        for (const QString &s : slices) {
            caps << s;
            widths << each;
        }
    }
    GrdLife = NewRepGrid(tsDebtLife, QStringLiteral("GrdLife"), widths);
    GrdLife->SetColsCaptions(caps);
    for (int i = 0; i < GrdLife->ColCount(); ++i)
        GrdLife->Columns()->Items(i)->SetAlignment(vcaRightJustify);
    GrdLife->SetRowCount(2);
    GrdLife->setMinimumHeight(GrdLife->RowHeights(0) * 3);
    DebtLifeData = QStringList(QList<QString>(caps.size(), MoneyFmt(Money())));
    GrdLife->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        if (ARow >= 1)
            Text = DebtLifeData.value(ACol);
    };
}

void TSale_FrmRepCustStatment::BtnDisplayReportClick()
{
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    if (CustId == 0)
        return;
    ReadFilters();
    DisplayReport();
    if (FDebtLife)
        DisplayDebtLife();
}

QString TSale_FrmRepCustStatment::GetSql()
{
    if (CustId == 0)
        return {};
    // Grouped by the personal code only when the customer has one: otherwise the customer
    // alone (a code of 0 would gather every customer without one).
    const int personal = FCustomer ? FCustomer->PersonalCode() : 0;
    const bool grouped = chkGrouped->isChecked() && personal > 0;
    return SalesEngine::GetRepCustStatmentSql(Fd, Td, grouped ? personal : CustId, ChkShowCashSales->isChecked(), BId,
                                              grouped);
}

QString TSale_FrmRepCustStatment::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if ((ACol == 4 || ACol == 6) && Value.toString() == QLatin1String("<=>"))
        return ACol == 4 ? repfilt::GenText(QStringLiteral("LblPrev"), "Previous balance", "رصيد سابق") : QString();
    return TCustRepWindow::GetGridColText(ACol, ARow, Value);
}

void TSale_FrmRepCustStatment::OnGetDataComplete()
{
    TCustRepWindow::OnGetDataComplete();
    TAbstractRecordSet *d = GetData();
    const qint64 last = d ? d->RowCount() - 1 : -1;
    SetFooterText(1, MoneyFmt(last >= 0 ? moneyOf(d->GetValue(last, 0)) : Money()));
    SetFooterText(2, MoneyFmt(last >= 0 ? moneyOf(d->GetValue(last, 1)) : Money()));
}

QString TSale_FrmRepCustStatment::ClosingBalanceText() const
{
    const QString debit = BalanceCell(0), credit = BalanceCell(1);
    if (debit == credit)
        return {};
    return Money::fromString(debit) > Money() ? debit : credit;
}

void TSale_FrmRepCustStatment::DisplayDebtLife()
{
    if (!GrdLife || !FDocHelper)
        return;
    const QString zero = MoneyFmt(Money());
    for (QString &s : DebtLifeData)
        s = zero;
    const QString sql = SalesEngine::GetRepCustDebtLifeSql(CustId);
    std::unique_ptr<TAbstractRecordSet> rs = sql.isEmpty() ? nullptr : FDocHelper->CreateRecordSet(sql);
    if (rs && rs->RowCount() > 0)
        for (int i = 0; i < DebtLifeData.size() && i + 3 < rs->FieldsCount(); ++i)
            DebtLifeData[i] = MoneyFmt(moneyOf(rs->GetValue(0, i + 3)));
    GrdLife->InvalidateGrid();
}

void TSale_FrmRepCustStatment::RepGridColsChanged()
{
    TCustRepWindow::RepGridColsChanged();
    partyrep::FitGroupHeader(this, HeaderGrid, StatementGroups);
}

void TSale_FrmRepCustStatment::LangChanged()
{
    TCustRepWindow::LangChanged();
    HeaderCaptions = statementCaptions(Lang());
    HeaderGrid->InvalidateGrid();
}

bool TSale_FrmRepCustStatment::NeedReCreateReport() { return FDebtLife || TCustRepWindow::NeedReCreateReport(); }

void TSale_FrmRepCustStatment::SetRepStyle(TRepStyle &RepStyle)
{
    TCustRepWindow::SetRepStyle(RepStyle);
    const double h = RowMm();
    RepStyle.DetHeaderHeight = float(3 * h + 2);
    RepStyle.DetFooterHeight = float(FDebtLife ? 4 * h + 5 : 2 * h + 2);
}

void TSale_FrmRepCustStatment::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    if (!Sec || (SecId != rsTableHeader && SecId != rsTableFooter)) {
        TCustRepWindow::OnCreateSec(Sec, SecId, RepStyle);
        return;
    }
    TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    const double h = RowMm();
    const double net = GetRep()->Page_NetWidth();
    if (SecId == rsTableHeader) {
        SectionFont font(Sec, 12, true);
        customerAndPeriod(Sec, net, h, RepReadTextField(11));
        CreateArrayText(Sec, rsTableHeader, 1000, groupWidths(this, StatementGroups), {0, 1, 2, 3}, 0,
                        3, RepStyle.DetHeaderHeight - 2 * h, h, net, nullptr, GroupFill);
        return;
    }
    // The place of the printed columns from First to Last (the grid's columns), as left and
    // width; a width of 0 when they are not printed side by side.
    const auto place = [&RepStyle](int First, int Last, double &X, double &W) {
        X = W = 0;
        double x = 0;
        for (size_t k = 0; k < RepStyle.Maps.size() && k < RepStyle.DetailsWidth.size(); ++k) {
            const int c = RepStyle.Maps[k];
            if (c >= First && c <= Last) {
                if (W == 0)
                    X = x;
                W += RepStyle.DetailsWidth[k];
            }
            x += RepStyle.DetailsWidth[k];
        }
    };
    // The totals row says it is the total, in the description's place; the closing balance
    // under it stands under the balance and is named there too. Each lies over its columns,
    // so that the sheet exported from the page keeps the name and the figure in one row.
    double x = 0, w = 0;
    place(4, 4, x, w);
    if (w > 0) {
        SectionFont font(Sec, 12, true);
        build::Text(Sec, vrftText, 0, repfilt::GenText(QStringLiteral("Total"), "Total", "الاجمالي"), x + 1, 0.5,
                    w - 2, h - 1, build::taBidi, build::vaMiddle, vrhfaNone, 12, true, true);
    }
    {
        SectionFont font(Sec, 14, true);
        double bx = 0, bw = 0;
        place(0, 1, bx, bw);
        if (w > 0 && bw > 0) {
            build::Text(Sec, vrftText, 0,
                        repfilt::GenText(QStringLiteral("ClosingBalance"), "Closing balance", "الرصيد الختامي"), x + 1,
                        h + 1, w - 2, h, build::taBidi, build::vaMiddle, vrhfaNone, 14, true, true);
            textField(Sec, 12, bx + 1, h + 1, bw - 2, h, build::taCenter, vrhfaNone);
        } else {
            textField(Sec, 12, 0, h + 1, 80, h, build::taCenter, vrhfaWidth);
        }
    }
    if (!FDebtLife || !GrdLife)
        return;
    SectionFont font(Sec, 10, false);
    const int cols = GrdLife->ColCount();
    double total = 0;
    for (int i = 0; i < cols; ++i)
        total += GrdLife->Columns()->Items(i)->Width();
    std::vector<float> widths;
    float used = 0;
    for (int i = 0; i < cols; ++i) {
        const float w = total > 0 ? float(int(GrdLife->Columns()->Items(i)->Width() * net / total)) : 0.f;
        widths.push_back(w);
        used += w;
    }
    if (!widths.empty())
        widths[0] += float(net) - used;
    std::vector<int> maps(static_cast<size_t>(cols), 0);
    for (int i = 0; i < cols; ++i)
        maps[size_t(i)] = i;
    CreateArrayText(Sec, rsTableFooter, 5100, widths, maps, 0, cols - 1, 2 * h + 3, h, net, nullptr, GroupFill);
    CreateArrayText(Sec, rsTableFooter, 5200, widths, maps, 0, cols - 1, 3 * h + 3, h, net, nullptr, 0xFFFFFF);
}

QString TSale_FrmRepCustStatment::HeaderText(int Code)
{
    if (Code == 12)
        return ClosingBalanceText();
    return TCustRepWindow::HeaderText(Code);
}

QString TSale_FrmRepCustStatment::RepReadTextField(int FieldCode)
{
    if (FieldCode >= 1000 && FieldCode <= 1100)
        return HeaderCaptions.value(FieldCode - 1000);
    if (FieldCode >= 1201 && FieldCode <= 1299) {
        QString t;
        if (FCustomer)
            FCustomer->GetRepText(FieldCode - 1200, t);
        return t;
    }
    if (FieldCode >= 5000 && FieldCode <= 5099)
        return FieldCode - 5000 < 4 ? BalanceCell(FieldCode - 5000) : QString();
    if (FieldCode >= 5100 && FieldCode <= 5199)
        return GrdLife ? GrdLife->ColsCaptions().value(FieldCode - 5100) : QString();
    if (FieldCode >= 5200 && FieldCode <= 6000)
        return DebtLifeData.value(FieldCode - 5200);
    return TCustRepWindow::RepReadTextField(FieldCode);
}

void TSale_FrmRepCustStatment::ShowCustStatment(quint32 CustId, const QString &Code, const QString &Name,
                                                int FromDate, int ToDate)
{
    const TFormClass *cls = FormClasses::Find(QStringLiteral("TSale_FrmRepCustStatment"));
    if (!cls || !AppBaseHelper)
        return;
    auto *f = qobject_cast<TSale_FrmRepCustStatment *>(AppBaseHelper->CreateForm(*cls, ApplicationMainForm(), 0, false));
    if (!f)
        return;
    f->show();
    f->ShowCustomer(CustId, Code, Name, FromDate, ToDate);
}

// ---- the statement with its balances ----------------------------------------------------

TSale_FrmRepCustStatment2::TSale_FrmRepCustStatment2(QWidget *AOwner) : TCustRepWindow(AOwner)
{
    AddCashCheck();
    MakeGrid({90, 90, 140, 100, 100, 240}, {"Date", "Document No.", "Document type", "Debit", "Credit", ""});
    SetColKind(0, rkDate);
    SetMoneyCols(3, 4);
    SetFooterCols(3, 4);
    SetLandscape(false);
    SetHeaderHeight(3, 2);
    PanBottom = new QWidget(PanBack);
    PanBottom->setObjectName(QStringLiteral("PanBottom"));
    auto *row = new QHBoxLayout(PanBottom);
    row->setContentsMargins(0, 0, 0, 0);
    auto pair = [&](QLabel *&Name, QLabel *&Value, const char *NameId, const char *ValueId, const char *Caption) {
        Name = new QLabel(QString::fromUtf8(Caption), PanBottom);
        Name->setObjectName(QString::fromLatin1(NameId));
        Value = new QLabel(PanBottom);
        Value->setObjectName(QString::fromLatin1(ValueId));
        Value->setMinimumWidth(160);
        row->addWidget(Name);
        row->addWidget(Value);
    };
    pair(LblPrevName, LblPrev, "LblPrevName", "LblPrev", "Previous balance");
    pair(LblTransName, LblTrans, "LblTransName", "LblTrans", "Net of the period");
    pair(LblNetName, LblNet, "LblNetName", "LblNet", "Total of the period");
    row->addStretch(1);
    static_cast<QVBoxLayout *>(PanBack->layout())->addWidget(PanBottom);
    HeaderCaptions = documentCaptions(loLatin);
    HeaderGrid = partyrep::AddGroupHeader(PanBack, Grid1, int(Statement2Groups.size()),
                                          [this](int Group) { return HeaderCaptions.value(Group); });
}

void TSale_FrmRepCustStatment2::FormCreate()
{
    TCustRepWindow::FormCreate();
    HeaderCaptions = documentCaptions(Lang());
}

void TSale_FrmRepCustStatment2::RepGridColsChanged()
{
    TCustRepWindow::RepGridColsChanged();
    partyrep::FitGroupHeader(this, HeaderGrid, Statement2Groups);
}

void TSale_FrmRepCustStatment2::LangChanged()
{
    TCustRepWindow::LangChanged();
    HeaderCaptions = documentCaptions(Lang());
    HeaderGrid->InvalidateGrid();
}

void TSale_FrmRepCustStatment2::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3094;
    ADesignLang = loLatin;
}

QString TSale_FrmRepCustStatment2::GetSql()
{
    if (CustId == 0)
        return {};
    return SalesEngine::GetRepCustStatmentSql2(Fd, Td, CustId, ChkShowCashSales->isChecked(), BId);
}

namespace {

// A balance as the customer's side shows it: the amount, a word for its side, red when the
// customer owes.
void showBalance(QLabel *Label, Money Value, TLangOption Lang)
{
    const bool owes = Value < Money();
    const QString side = Value == Money() ? QString()
                         : owes           ? txt(Lang, " Debit", " مدين")
                                          : txt(Lang, " Credit", " دائن");
    Label->setText(MoneyFmt(owes ? -Value : Value) + side);
    Label->setStyleSheet(owes ? QStringLiteral("color: #c00000;") : QString());
}

} // namespace

void TSale_FrmRepCustStatment2::OnGetDataComplete()
{
    TCustRepWindow::OnGetDataComplete();
    TAbstractRecordSet *d = GetData();
    if (d && d->RowCount() > 0 && d->FieldsCount() > 6) {
        Opening = moneyOf(d->GetValue(0, 6));
        Net = ColTotal(4) - ColTotal(3);
    } else {
        // No row to carry it: the opening balance is read by a statement of its own (a
        // value left on the connection by an earlier statement could be anybody's).
        const QString sql = SalesEngine::GetRepCustOpeningSql(Fd, CustId, ChkShowCashSales->isChecked(), BId);
        Opening = FDocHelper && !sql.isEmpty() ? TradeMoneyValue(FDocHelper, sql) : Money();
        Net = Money();
    }
    Fund = Opening + Net;
    showBalance(LblPrev, Opening, Lang());
    showBalance(LblTrans, Net, Lang());
    showBalance(LblNet, Fund, Lang());
}

QString TSale_FrmRepCustStatment2::FundInWords() const
{
    const QString side = Fund >= Money() ? repfilt::GenText(QStringLiteral("Credit"), "Credit", "دائن")
                                         : repfilt::GenText(QStringLiteral("Debit"), "Debit", "مدين");
    const int factor = AppBaseHelper ? AppBaseHelper->CurrencyFactor() : 100;
    const int decimals = AppBaseHelper ? AppBaseHelper->GetDecimals() : 2;
    return side + QStringLiteral(" : ") + SayMoneyValue(Fund >= Money() ? Fund : -Fund, decimals, factor);
}

void TSale_FrmRepCustStatment2::SetRepStyle(TRepStyle &RepStyle)
{
    TCustRepWindow::SetRepStyle(RepStyle);
    const double h = RowMm();
    RepStyle.DetHeaderHeight = float(3 * h + 2);
    RepStyle.DetFooterHeight = float(5 * h + 2);
}

void TSale_FrmRepCustStatment2::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    if (!Sec || (SecId != rsTableHeader && SecId != rsTableFooter)) {
        TCustRepWindow::OnCreateSec(Sec, SecId, RepStyle);
        return;
    }
    TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    const double h = RowMm();
    const double net = GetRep()->Page_NetWidth();
    SectionFont font(Sec, 12, SecId == rsTableHeader);
    if (SecId == rsTableHeader) {
        customerAndPeriod(Sec, net, h, RepReadTextField(11));
        CreateArrayText(Sec, rsTableHeader, 1000, groupWidths(this, Statement2Groups), {0, 1, 2}, 0, 2,
                        RepStyle.DetHeaderHeight - 2 * h, h, net, nullptr, GroupFill);
        return;
    }
    CreateArrayText(Sec, rsTableFooter, 5000, groupWidths(this, {{0, 2}, {3, 3}, {4, 4}}), {0, 1, 2}, 0, 2, 0, h, net,
                    nullptr, GroupFill);
    const double label = qMax(10.0, SumOfDetailsWidths(0, 0) - 1);
    for (int i = 0; i < 3; ++i) {
        textField(Sec, 12 + 2 * i, 0, (i + 1) * h + 1, label, h, build::taBidi, vrhfaLeft);
        textField(Sec, 13 + 2 * i, label, (i + 1) * h + 1, 80, h, build::taBidi, vrhfaLeft);
    }
    SectionFont big(Sec, 14, true);
    textField(Sec, 18, 0, 4 * h + 1, 180, h, build::taBidi, vrhfaWidth);
}

QString TSale_FrmRepCustStatment2::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    case 12: return LblPrevName->text();
    case 13: return QStringLiteral(": ") + LblPrev->text();
    case 14: return LblTransName->text();
    case 15: return QStringLiteral(": ") + LblTrans->text();
    case 16: return LblNetName->text();
    case 17: return QStringLiteral(": ") + LblNet->text();
    case 18: return FundInWords();
    case 5000: return FooterText(0);
    case 5003: return FooterText(1);
    case 5004: return FooterText(2);
    default: break;
    }
    if (FieldCode >= 1000 && FieldCode <= 1999)
        return HeaderCaptions.value(FieldCode - 1000);
    if (FieldCode > 5000 && FieldCode <= 6000)
        return {};
    return TCustRepWindow::RepReadTextField(FieldCode);
}

// ---- the customer's payments ------------------------------------------------------------

TSale_FrmRepCustPayments::TSale_FrmRepCustPayments(QWidget *AOwner) : TCustRepWindow(AOwner)
{
    MakeGrid({90, 90, 140, 110, 260}, {"Date", "Document No.", "Document type", "Value", ""});
    SetColKind(0, rkDate);
    SetMoneyCols(3, 3);
    SetFooterCols(3, 3);
    SetLandscape(false);
    SetHeaderHeight(3, 2);
    HeaderCaptions = documentCaptions(loLatin);
    HeaderGrid = partyrep::AddGroupHeader(PanBack, Grid1, int(PaymentGroups.size()),
                                          [this](int Group) { return HeaderCaptions.value(Group); });
}

void TSale_FrmRepCustPayments::FormCreate()
{
    TCustRepWindow::FormCreate();
    HeaderCaptions = documentCaptions(Lang());
}

void TSale_FrmRepCustPayments::RepGridColsChanged()
{
    TCustRepWindow::RepGridColsChanged();
    partyrep::FitGroupHeader(this, HeaderGrid, PaymentGroups);
}

void TSale_FrmRepCustPayments::LangChanged()
{
    TCustRepWindow::LangChanged();
    HeaderCaptions = documentCaptions(Lang());
    HeaderGrid->InvalidateGrid();
}

void TSale_FrmRepCustPayments::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3099;
    ADesignLang = loLatin;
}

QString TSale_FrmRepCustPayments::GetSql()
{
    return CustId == 0 ? QString() : SalesEngine::GetRepCustPaymentsSql(Fd, Td, CustId, BId);
}

void TSale_FrmRepCustPayments::OnGetDataComplete()
{
    TCustRepWindow::OnGetDataComplete();
    TAbstractRecordSet *d = GetData();
    Fund = d && d->RowCount() > 0 ? ColTotal(3) : Money();
    SetFooterText(1, MoneyFmt(Fund));
}

void TSale_FrmRepCustPayments::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TCustRepWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (Sec && SecId == rsTableHeader) {
        // The captions on grey over their runs of columns, right above the columns' own.
        SectionFont font(Sec, 12, true);
        partyrep::PrintGroupCaptions(this, Sec, SecId, 1000, PaymentGroups, RepStyle.DetHeaderHeight - 2 * RowMm(),
                                     RowMm());
    }
    if (Sec && SecId == rsTableFooter) {
        SectionFont big(Sec, 14, true);
        textField(Sec, 12, 0, RowMm() + 1, 80, RowMm(), build::taCenter, vrhfaWidth);
    }
}

QString TSale_FrmRepCustPayments::RepReadTextField(int FieldCode)
{
    if (FieldCode == 12)
        return MoneyFmt(Fund);
    if (FieldCode >= 1000 && FieldCode <= 1999)
        return HeaderCaptions.value(FieldCode - 1000);
    return TCustRepWindow::RepReadTextField(FieldCode);
}

// ---- the debt ageing --------------------------------------------------------------------

TSale_FrmRepDebtLife::TSale_FrmRepDebtLife(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    Panel1 = AddFilterPanel("Panel1");
    CmbMen = AddLabelCombo(Panel1, lblSalesman, "lblSalesman", "CmbMen", 160);
    LblBranch->setText(QStringLiteral("Branch :"));
    lblSalesman->setText(QStringLiteral("Salesman :"));
    QList<int> widths{80, 200, 130, 100, 100, 100, 100, 100};
    QStringList caps{"Customer code", "Customer name", "Salesman", "Previous balance", "Debit", "Credit", "Balance",
                     "Previous year"};
    const QStringList slices = DebtLifeColumnNames();
    if (!slices.isEmpty()) {
        int w = -1;
        for (int x : widths)
            w += x + 1;
        const int each = w / int(slices.size() + 8);
        for (const QString &s : slices) {
            caps << s;
            widths << qMax(each, 90);
        }
    }
    MakeGrid(widths, caps);
    SetMoneyCols(3, int(widths.size()) - 1);
    SetFooterCols(3, int(widths.size()) - 1);
    SetHeaderHeight(2.4, 0);
    SetTotalCaption(1, 1);
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this] { CmbBranchesClick(); });
}

void TSale_FrmRepDebtLife::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3088;
    ADesignLang = loLatin;
}

void TSale_FrmRepDebtLife::FormCreate()
{
    TRepGridWindow::FormCreate();
    loadBranches();
    CmbBranchesClick();
    FCreated = true;
}

void TSale_FrmRepDebtLife::loadBranches()
{
    repfilt::FillUserBranches(CmbBranches, false);
    const int user = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    if (user > 0)
        SetComboValue(CmbBranches, user);
    else if (CmbBranches->currentIndex() < 0 && CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
}

void TSale_FrmRepDebtLife::CmbBranchesClick()
{
    BranchId = repfilt::ComboId(CmbBranches);
    auto fillMen = [this] {
        CmbMen->clear();
        TSimpleStringList l;
        SalesEngine::LoadList_SalesMenAll(l, BranchId, 2);
        CmbMen->addItem(repfilt::GenText(QStringLiteral("All"), "All", "الكل"), 0);
        for (int i = 0; i < l.Count(); ++i)
            CmbMen->addItem(l.Strings(i), l.GetData(i));
    };
    fillMen();
    CmbMen->setCurrentIndex(0);
    // The branch's salesmen, and "all", named again in a new language.
    RefillOnLangChange(CmbMen, fillMen);
}

void TSale_FrmRepDebtLife::BtnDisplayReportClick()
{
    BranchId = repfilt::ComboId(CmbBranches);
    if (BranchId == 0)
        return;
    TRepGridWindow::BtnDisplayReportClick();
}

void TSale_FrmRepDebtLife::ReadFilters() { ManId = repfilt::ComboId(CmbMen); }

QString TSale_FrmRepDebtLife::GetSql() { return SalesEngine::GetRepDebtLifeSql(BranchId, ManId); }

void TSale_FrmRepDebtLife::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 100, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 105, 0, 100, H, build::taBidiX, vrhfaRight);
}

QString TSale_FrmRepDebtLife::HeaderText(int Code)
{
    switch (Code) {
    case 10: return repfilt::LabelValue(LblBranch, CmbBranches);
    case 11: return repfilt::LabelValue(lblSalesman, CmbMen);
    default: return {};
    }
}

void TSale_FrmRepDebtLife::LangChanged()
{
    if (FCreated)
        repfilt::ReloadKeepIndex(CmbBranches, [this] { loadBranches(); });
    TRepGridWindow::LangChanged();
}
