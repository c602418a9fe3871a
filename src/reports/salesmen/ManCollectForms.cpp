/*
 * Two grid windows report on one salesman, chosen through a branch combo that decides which
 * salesmen the second combo offers. Whenever the branch changes, BId is read first and the
 * salesmen are filled from it. A display reads both ids again, stops if either is 0, and otherwise
 * hands over to the base window, whose query is built from the period and the salesman. The first
 * window keeps a line count in its screen footer; the second supplies the totals and caption of
 * its printed footer.
 */
#include "reports/salesmen/ManCollectForms.h"

#include <QComboBox>
#include <QLabel>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// The salesmen of a branch; a user bound to a branch sees that branch's only.
void fillBranchMen(QComboBox *Men, int BranchId)
{
    // The user's own branch wins over the one asked for: a user bound to branch 3 gets the
    // salesmen of 3 even when 5 is passed. Without a helper the value is 0, which counts as not
    // bound.
    const int bound = AppBaseHelper ? int(AppBaseHelper->WorkUser().UserBranch) : 0;
    repfilt::FillMen(Men, bound > 0 ? bound : BranchId, repfilt::MenSalesmen);
    // Selects the first salesman so that a display can follow at once; a branch without salesmen
    // leaves the combo empty.
    if (Men->count() > 0)
        Men->setCurrentIndex(0);
}

} // namespace

// ---- collections --------------------------------------------------------------------------

TSale_FrmRepMenColect::TSale_FrmRepMenColect(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("الفرع :"));
    Panel1 = AddFilterPanel("Panel1");
    CmbMen = AddLabelCombo(Panel1, Label1, "Label1", "CmbMen", 180);
    Label1->setText(QStringLiteral("رجل البيع"));
    // The activated signal comes only from the user's choice, not from setCurrentIndex. Code that
    // fills the branches therefore has to refresh BId and the salesmen itself, as FormCreate does.
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });

    MakeGrid({80, 180, 90, 90, 80, 80, 80, 110, 180},
             {"رقم العميل", "اسم العميل", "القيمة", "نوع السداد", "التاريخ", "رقم المستند", "الرقم الورقي", "الخزينة",
              "ملاحظات"});
    SetMoneyCols(2, 2);
    SetColKind(4, rkDate);
    // Cell 1 the total of the amounts, then the caption and the number of lines.
    SetFooterCols(2, 4);
    SetHeaderHeight(2, 1);
}

void TSale_FrmRepMenColect::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3191;
    ADesignLang = loLatin;
}

void TSale_FrmRepMenColect::FormCreate()
{
    TRepGridWindow::FormCreate();
    loadBranches();
    // The order matters: the salesmen depend on BId, and BId on the entry loadBranches selected.
    BId = repfilt::ComboId(CmbBranches);
    fillBranchMen(CmbMen, BId);
    if (!MultiBranch) {
        LblBranch->hide();
        CmbBranches->hide();
    }
    // Gives the footer its caption and a 0 before anything has been displayed.
    setCount(0);
    FCreated = true;
}

void TSale_FrmRepMenColect::loadBranches()
{
    repfilt::FillUserBranches(CmbBranches);
    repfilt::AdjustUserBranch(CmbBranches);
    // A branch is needed: without one of the user's own the first is taken (the combo is
    // hidden when the company has one branch).
    if (CmbBranches->currentIndex() < 0 && CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
}

void TSale_FrmRepMenColect::CmbBranchesClick()
{
    BId = repfilt::ComboId(CmbBranches);
    fillBranchMen(CmbMen, BId);
}

void TSale_FrmRepMenColect::BtnDisplayReportClick()
{
    // Both ids are read afresh from the combos, since no signal keeps MId up to date.
    BId = repfilt::ComboId(CmbBranches);
    MId = repfilt::ComboId(CmbMen);
    if (BId == 0 || MId == 0)
        return;
    TRepGridWindow::BtnDisplayReportClick();
}

// The branch is not passed on: it only narrows the list the salesman was picked from.
QString TSale_FrmRepMenColect::GetSql() { return SalesEngine::GetRepManCollectSql(Fd, Td, MId); }

// Writes the caption along with the number each time, so the same call also translates the caption
// after a language change. Cells 2 and 3 stand under columns 3 and 4, because the footer starts at
// column 2.
void TSale_FrmRepMenColect::setCount(qint64 Rows)
{
    SetFooterText(2, repfilt::GenText(QStringLiteral("LblCount"), "Count", "العدد"));
    SetFooterText(3, QString::number(Rows));
}

// The count is written after the base has finished with the new data; a missing record set counts
// as 0 lines.
void TSale_FrmRepMenColect::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    TAbstractRecordSet *d = GetData();
    setCount(d ? d->RowCount() : 0);
}

void TSale_FrmRepMenColect::DisplayReport()
{
    TRepGridWindow::DisplayReport();
    TAbstractRecordSet *d = GetData();
    // A display that ends without a record set, or with one that has no fields, would otherwise
    // leave the previous report's count in the footer.
    if (!d || d->FieldsCount() == 0)
        setCount(0);
}

void TSale_FrmRepMenColect::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
}

QString TSale_FrmRepMenColect::HeaderText(int Code)
{
    // Only the salesman's line is made here; code 11, the other field placed by AddHeaderFields,
    // is answered by the base.
    if (Code == 10)
        return repfilt::LabelValue(Label1, CmbMen);
    return TRepGridWindow::HeaderText(Code);
}

void TSale_FrmRepMenColect::LangChanged()
{
    TRepGridWindow::LangChanged();
    if (!FCreated)
        return;
    // Branches come before salesmen, with BId read in between, so the salesmen are refilled for
    // the branch that is now selected. Keeping the index matters because both fill routines may
    // select an entry of their own.
    repfilt::ReloadKeepIndex(CmbBranches, [this] { loadBranches(); });
    BId = repfilt::ComboId(CmbBranches);
    repfilt::ReloadKeepIndex(CmbMen, [this] { fillBranchMen(CmbMen, BId); });
    TAbstractRecordSet *d = GetData();
    // The rows have not changed; this call is for the caption.
    setCount(d ? d->RowCount() : 0);
}

// ---- commission by collection ----------------------------------------------------------------

TSale_FrmRepManCommCollect::TSale_FrmRepManCommCollect(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("الفرع :"));
    Panel1 = AddFilterPanel("Panel1");
    CmbMen = AddLabelCombo(Panel1, Label1, "Label1", "CmbMen", 180);
    Label1->setText(QStringLiteral("رجل البيع"));
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });

    MakeGrid({80, 90, 200, 90, 80, 60, 120, 90},
             {"ت الفاتورة", "رقم الفاتورة", "العميل", "القيمة", "ت التحصيل", "المدة", "الشريحة", "العمولة"});
    SetColKind(0, rkDate);
    SetColKind(4, rkDate);
    // The two arguments are a first and a last column, so the amount (3) and the commission (7)
    // each need a call of their own; the columns between them are not money.
    SetMoneyCols(3, 3);
    SetMoneyCols(7, 7);
    SetHeaderHeight(3, 0);
}

void TSale_FrmRepManCommCollect::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3084;
    ADesignLang = loLatin;
}

void TSale_FrmRepManCommCollect::FormCreate()
{
    TRepGridWindow::FormCreate();
    loadBranches();
    // As in the collections window, BId has to be read before loadMen, which takes the branch from
    // that member.
    BId = repfilt::ComboId(CmbBranches);
    loadMen();
    FCreated = true;
}

void TSale_FrmRepManCommCollect::loadBranches()
{
    repfilt::FillAllBranches(CmbBranches);
    repfilt::AdjustUserBranch(CmbBranches);
    // If no entry is selected after the adjustment, the first branch is taken, so the salesmen's
    // list has a branch to work from.
    if (CmbBranches->currentIndex() < 0 && CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
}

void TSale_FrmRepManCommCollect::loadMen() { fillBranchMen(CmbMen, BId); }

void TSale_FrmRepManCommCollect::CmbBranchesClick()
{
    BId = repfilt::ComboId(CmbBranches);
    loadMen();
}

void TSale_FrmRepManCommCollect::BtnDisplayReportClick()
{
    BId = repfilt::ComboId(CmbBranches);
    MId = repfilt::ComboId(CmbMen);
    // An id of 0 means nothing was chosen; the click then leaves the current grid as it is.
    if (BId == 0 || MId == 0)
        return;
    TRepGridWindow::BtnDisplayReportClick();
}

QString TSale_FrmRepManCommCollect::GetSql() { return SalesEngine::GetRepManCommissionSql(Fd, Td, MId); }

QString TSale_FrmRepManCommCollect::RepReadTextField(int FieldCode)
{
    // Field codes of this group are 5000 plus the column: 5003 reads the total of column 3, the
    // amount, and 5007 that of column 7, the commission. Moving either column means changing these
    // codes too.
    if (FieldCode == 5003 || FieldCode == 5007)
        return MoneyFmt(ColTotal(FieldCode - 5000));
    return TRepGridWindow::RepReadTextField(FieldCode);
}

void TSale_FrmRepManCommCollect::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 11, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 10, 85, 0, 60, H, build::taBidiX, vrhfaRight);
}

void TSale_FrmRepManCommCollect::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    // The base builds the section first; the caption is then added to the table footer alone.
    TRepGridWindow::OnCreateSec(Sec, SecId, RepStyle);
    // No footer grid on screen: the printed totals row carries its own caption.
    if (!Sec || SecId != rsTableFooter)
        return;
    SectionFont font(Sec, 12, true);
    // The caption gets the width reported for the leading columns less 5, but at least 10: a width
    // of 100 gives 95, while 12 would give 7 and is raised to 10.
    const double w = SumOfDetailsWidths(0, 2) - 5;
    build::Text(Sec, vrftText, 0, repfilt::GenText(QStringLiteral("Total"), "Total", "الاجمالي"), 0, 1, qMax(w, 10.0),
                RowMm(), build::taBidiX, build::vaMiddle, vrhfaLeft, 12, true, true);
}

QString TSale_FrmRepManCommCollect::HeaderText(int Code)
{
    // The same codes as in AddHeaderFields: the branch is printed on the left and the period on
    // the right. Any other code prints nothing.
    switch (Code) {
    case 10: return GetDateInfo(Fd, Td);
    case 11: return repfilt::LabelValue(LblBranch, CmbBranches);
    default: return QString();
    }
}

void TSale_FrmRepManCommCollect::LangChanged()
{
    TRepGridWindow::LangChanged();
    if (!FCreated)
        return;
    repfilt::ReloadKeepIndex(CmbBranches, [this] { loadBranches(); });
    repfilt::ReloadKeepIndex(CmbMen, [this] { loadMen(); });
}
