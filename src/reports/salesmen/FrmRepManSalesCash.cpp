/*
 * Lists one worker's sales documents of a period with their payments, and adds a cashier variant
 * that swaps only the form id and the kind of worker. The branch fills the worker combo but does
 * not enter the query: GetSql takes the period and MId. BtnDisplayReportClick therefore reads both
 * ids before it hands over to the base class. While printing, a per-row flag set by the report's
 * row callback tells PrintField whether to underline.
 */
#include "reports/salesmen/FrmRepManSalesCash.h"

#include <QComboBox>
#include <QLabel>

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportBase.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/salesmen/SalesmenRepParts.h"
#include "trade/SalesRepSql.h"

using namespace report;

TSale_FrmRepManSalesCash::TSale_FrmRepManSalesCash(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    PanBranch = AddFilterPanel("PanBranch");
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("الفرع :"));
    Panel1 = AddFilterPanel("Panel1");
    CmbMen = AddLabelCombo(Panel1, Label1, "Label1", "CmbMen", 180);
    Label1->setText(QStringLiteral("رجل البيع"));
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });

    MakeGrid({40, 90, 90, 140, 90, 90, 90, 100}, {"م", "التاريخ", "رقم المستند", "نوع المستند", "نقدا", "شبكة", "أخرى", "اجمالي"});
    SetColKind(1, rkDate);
    SetMoneyCols(4, 7);
    SetFooterCols(4, 7);
    SetNegativeRow(4, rrRedUnderlined, 99);
    SetHeaderHeight(2, 1);
}

void TSale_FrmRepManSalesCash::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3097;
    ADesignLang = loLatin;
}

int TSale_FrmRepManSalesCash::MenType() const { return repfilt::MenSalesmen; }

void TSale_FrmRepManSalesCash::FormCreate()
{
    TRepGridWindow::FormCreate();
    // Keeps the sign of the row being printed in NeedFormats, because PrintField is handed a field
    // and no row number.
    if (TVReport *rep = GetReport1())
        rep->OnPrintRow = [this](TVReportBase *, int Row, bool &) { NeedFormats = IsNegativeRow(Row); };
    repfilt::FillUserBranches(CmbBranches);
    if (CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
    // Selecting an index in code does not emit activated, so CmbBranchesClick has not run; BId
    // must be read here before loadMen passes it on.
    BId = repfilt::ComboId(CmbBranches);
    loadMen(false);
    FCreated = true;
}

void TSale_FrmRepManSalesCash::loadMen(bool FromBranch)
{
    // Follows the virtual MenType, so the cashier variant reuses this method with its own kind of
    // user data.
    const TUserDataType kind = MenType() == repfilt::MenSalesmen ? udtSalesmen : udtCashier;
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    bool limited = false;
    if (u)
        for (const TUserDataItem &i : u->DataItems())
            limited = limited || i.FKey == kind;
    FUserMenList.clear();
    if (limited && !FromBranch) {
        CmbMen->clear();
        if (TUserDataList *l = u->GetData(kind))
            for (int i = 0; i < l->Count(); ++i)
                if (TBiRecord *r = l->GetItems(i)) {
                    CmbMen->addItem(r->GetAL(Lang()), int(r->GetId()));
                    // Id 12 named Sami becomes "12=Sami". Both values go into one arg call, so a
                    // percent sign in a name is not taken for a placeholder.
                    FUserMenList << QStringLiteral("%1=%2").arg(QString::number(r->GetId()), r->GetAL(Lang()));
                }
    } else {
        repfilt::FillMen(CmbMen, BId, MenType());
    }
    if (CmbMen->count() > 0)
        CmbMen->setCurrentIndex(0);
}

void TSale_FrmRepManSalesCash::CmbBranchesClick()
{
    BId = repfilt::ComboId(CmbBranches);
    loadMen(true);
}

void TSale_FrmRepManSalesCash::BtnDisplayReportClick()
{
    BId = repfilt::ComboId(CmbBranches);
    MId = repfilt::ComboId(CmbMen);
    // Zero means nothing is chosen, not "all": the display ends here and the base class never
    // starts.
    if (BId == 0 || MId == 0)
        return;
    TRepGridWindow::BtnDisplayReportClick();
}

QString TSale_FrmRepManSalesCash::GetSql() { return SalesEngine::GetRepManSalesSqlCash(Fd, Td, MId); }

// The first column ignores the record's value and counts rows from the index, so row 0 shows 1.
QString TSale_FrmRepManSalesCash::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == 0)
        return QString::number(ARow + 1);
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

void TSale_FrmRepManSalesCash::PrintField(TVR_Field *RepField, TVR_Canvas *Canvas, double &x1, double &x2, double &y1,
                                          double &y2)
{
    TRepGridWindow::PrintField(RepField, Canvas, x1, x2, y1, y2);
    // Comes after the base class has drawn the field and uses the flag stored for the current row.
    UnderlinePrintedRow(RepField, NeedFormats);
}

void TSale_FrmRepManSalesCash::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
}

QString TSale_FrmRepManSalesCash::HeaderText(int Code)
{
    if (Code == 10)
        return repfilt::LabelValue(Label1, CmbMen);
    return TRepGridWindow::HeaderText(Code);
}

void TSale_FrmRepManSalesCash::LangChanged()
{
    TRepGridWindow::LangChanged();
    // Nothing is reloaded until FormCreate has filled the combos once.
    if (!FCreated)
        return;
    repfilt::ReloadKeepIndex(CmbBranches, [this] { repfilt::FillUserBranches(CmbBranches); });
    repfilt::ReloadKeepIndex(CmbMen, [this] { loadMen(false); });
}

void TSale_FrmRepCashierSalesCash::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    // The inherited call sets all three values, so the form id has to be replaced after it; the
    // other order would leave 3097.
    TSale_FrmRepManSalesCash::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    AFormId = 3178;
}

int TSale_FrmRepCashierSalesCash::MenType() const { return repfilt::MenCashiers; }
