/*
 * Shows, totals and prints the additions of documents in three grid windows built on
 * TRepGridWindow. The constructors lay out filters and columns. A display click settles the filter
 * fields, GetSql builds the statement from them, and in the two windows with total boxes
 * OnGetDataComplete fills those boxes from the column totals. Printing asks for texts by number:
 * HeaderText serves the heading, and RepReadTextField the totals, where 5000 plus a column index
 * stands for that column. The third window adds columns at run time, so its methods treat the
 * fixed columns and the ones after them differently.
 */
#include "reports/sales/FrmRepAdds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"
#include "foundation/VarConvert.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormParts.h"
#include "trade/SalesEngine.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// Reads the amount from its text first, and goes through a double only when the text cannot be
// parsed, which spares parsed amounts a floating-point rounding. A cell without a value counts as
// a default Money.
Money addsMoneyOf(const QVariant &Value)
{
    if (!Value.isValid())
        return Money();
    bool ok = false;
    const Money m = Money::fromString(Value.toString(), &ok);
    return ok ? m : Money::fromDouble(Value.toDouble());
}

// A read-only total box at the bottom of the window.
QWidget *totalsPanel(QWidget *Parent)
{
    auto *p = new QWidget(Parent);
    p->setObjectName(QStringLiteral("Panel1"));
    auto *l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first and takes the spare width, so boxes added later are pushed to the
    // end of the row in the order they are created.
    l->addStretch(1);
    // The parent must already have a QVBoxLayout: the cast is not checked at run time.
    static_cast<QVBoxLayout *>(Parent->layout())->addWidget(p);
    return p;
}

TMyFloatEdit *totalEdit(QWidget *Panel)
{
    auto *e = new TMyFloatEdit(Panel);
    e->setObjectName(QStringLiteral("EdtTotal"));
    e->setReadOnly(true);
    e->setFixedWidth(140);
    // Needs a panel that already has a layout, which totalsPanel provides.
    Panel->layout()->addWidget(e);
    return e;
}

// The row number of a record (1 for the first).
QString rowNumber(int ARow) { return QString::number(ARow + 1); }

} // namespace

// ---- the movements of one addition type --------------------------------------------------

TPurch_FrmRepAddTrans::TPurch_FrmRepAddTrans(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    QWidget *pan = AddFilterPanel("PanAdds");
    CmbAdds = AddLabelCombo(pan, LblAdds, "LblAdds", "CmbAdds", 180);
    LblAdds->setText(QStringLiteral("Addition:"));
    MakeGrid({50, 90, 180, 110, 110}, {"No.", "Date", "Document Type", "Document No.", "Amount"});
    // Column indexes start at 0, so 1 is the date and 4 the amount. The same 4 is used by ColTotal
    // and, as 5004, by the printed total; moving a column means changing all of them.
    SetColKind(1, rkDate);
    SetMoneyCols(4, 4);
    Panel1 = totalsPanel(PanBack);
    EdtTotal = totalEdit(Panel1);
    SetHeaderHeight(2, 2, true);
    SetLandscape(false);
}

void TPurch_FrmRepAddTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 472;
    ADesignLang = loLatin;
}

void TPurch_FrmRepAddTrans::FormCreate()
{
    TRepGridWindow::FormCreate();
    EdtTotal->SetDecimals(3);
    TSimpleStringList adds;
    SalesEngine::LoadList_DocAdds(adds);
    FillComboValues(CmbAdds, adds);
    // Clears the selection after the list is filled, so that the user picks a type instead of
    // getting one unasked.
    CmbAdds->setCurrentIndex(-1);
}

void TPurch_FrmRepAddTrans::BtnDisplayReportClick()
{
    // AddId is stored before the base class takes over, because GetSql reads the field and not the
    // list.
    AddId = int(GetComboValue(CmbAdds));
    // Without an addition type there is nothing to show: the rows shown stay.
    if (ExitMsg(AddId <= 0, LblAdds->text()))
        return;
    TRepGridWindow::BtnDisplayReportClick();
}

QString TPurch_FrmRepAddTrans::GetSql() { return PurchEngine::GetRepAddTransSql(Fd, Td, AddId); }

QString TPurch_FrmRepAddTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    // The number comes from the row's position, whatever value the record holds for this column.
    if (ACol == 0)
        return rowNumber(ARow);
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

void TPurch_FrmRepAddTrans::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    // The box takes a double, while the printed total in RepReadTextField is formatted from the
    // column total itself.
    EdtTotal->SetValue(ColTotal(4).toDouble());
}

QString TPurch_FrmRepAddTrans::RepReadTextField(int FieldCode)
{
    // This test must stay ahead of the range test, which would blank it. Code 5001, the date
    // column, falls in the range and prints nothing; codes outside 5000 to 5099 go to the base
    // class.
    if (FieldCode == 5004)
        return MoneyFmt(ColTotal(4));
    if (FieldCode >= 5000 && FieldCode <= 5099)
        return QString();
    return TRepGridWindow::RepReadTextField(FieldCode);
}

QString TPurch_FrmRepAddTrans::HeaderText(int Code)
{
    // Answers heading 10 only; heading 11, which AddHeaderFields also places, is left to the base
    // class.
    if (Code == 10)
        return TReportCore::ac(LblAdds->text()) + CmbAdds->currentText();
    return TRepGridWindow::HeaderText(Code);
}

void TPurch_FrmRepAddTrans::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
}

// ---- the totals of every addition type ---------------------------------------------------

TPurch_FrmRepAdds::TPurch_FrmRepAdds(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    MakeGrid({90, 200, 90, 120}, {"Code", "Name", "Count", "Total"});
    SetMoneyCols(3, 3);
    Panel1 = totalsPanel(PanBack);
    // Created before the total box, so it stands ahead of it in the panel's row.
    EdtCount = new TMyIntEdit(Panel1);
    EdtCount->setObjectName(QStringLiteral("EdtCount"));
    EdtCount->setReadOnly(true);
    EdtCount->setFixedWidth(90);
    Panel1->layout()->addWidget(EdtCount);
    EdtTotal = totalEdit(Panel1);
    SetHeaderHeight(2, 0, true);
    SetLandscape(false);
}

void TPurch_FrmRepAdds::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 471;
    ADesignLang = loLatin;
}

void TPurch_FrmRepAdds::FormCreate()
{
    TRepGridWindow::FormCreate();
    EdtTotal->SetDecimals(3);
}

QString TPurch_FrmRepAdds::GetSql() { return PurchEngine::GetRepAddsSql(Fd, Td); }

void TPurch_FrmRepAdds::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    EdtCount->SetValue(int(ColTotal(2).toDouble()));
    EdtTotal->SetValue(ColTotal(3).toDouble());
}

// Keep this in step with the columns that OnGetDataComplete and RepReadTextField ask ColTotal for.
bool TPurch_FrmRepAdds::IsColHaveTotal(int ACol) { return ACol == 2 || ACol == 3; }

QString TPurch_FrmRepAdds::RepReadTextField(int FieldCode)
{
    // The count is printed as a whole number, without the money format used for column 3.
    if (FieldCode == 5002)
        return QString::number(qint64(ColTotal(2).toDouble()));
    if (FieldCode == 5003)
        return MoneyFmt(ColTotal(3));
    if (FieldCode >= 5000 && FieldCode <= 5099)
        return QString();
    return TRepGridWindow::RepReadTextField(FieldCode);
}

QString TPurch_FrmRepAdds::HeaderText(int Code)
{
    // Heading 10 is the period in this window, not the addition type.
    if (Code == 10)
        return GetDateInfo(Fd, Td);
    return TRepGridWindow::HeaderText(Code);
}

void TPurch_FrmRepAdds::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 120, H, build::taBidi, vrhfaLeft);
}

// ---- the documents with their additions --------------------------------------------------

TPurch_FrmRepInvAdds::TPurch_FrmRepInvAdds(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    // The window keeps its own period boxes, which the setting that ticks the report
    // periods at the start leaves alone.
    for (QWidget *w : std::initializer_list<QWidget *>{ChkFrom, lblFrom, dpFromDate, ChkTo, LblTo, dpToDate})
        w->hide();
    QWidget *pan = AddFilterPanel("PanDates");
    Label2 = new QLabel(QStringLiteral("From"), pan);
    Label2->setObjectName(QStringLiteral("Label2"));
    ChkFromDate = new QCheckBox(pan);
    ChkFromDate->setObjectName(QStringLiteral("ChkFromDate"));
    EdtDateFrom = new TDateEdit(pan);
    EdtDateFrom->setObjectName(QStringLiteral("EdtDateFrom"));
    EdtDateFrom->setFixedSize(110, 24);
    Label6 = new QLabel(QStringLiteral("To"), pan);
    Label6->setObjectName(QStringLiteral("Label6"));
    ChkToDate = new QCheckBox(pan);
    ChkToDate->setObjectName(QStringLiteral("ChkToDate"));
    EdtDateTo = new TDateEdit(pan);
    EdtDateTo->setObjectName(QStringLiteral("EdtDateTo"));
    EdtDateTo->setFixedSize(110, 24);
    ChkMoreData = new QCheckBox(QStringLiteral("Show details"), pan);
    ChkMoreData->setObjectName(QStringLiteral("ChkMoreData"));
    ChkMoreData->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{ChkFromDate, Label2, EdtDateFrom, ChkToDate, Label6, EdtDateTo,
                                                       ChkMoreData})
        pan->layout()->addWidget(w);

    MakeGrid({50, 90, 90, 150, 180, 110, 110},
             {"No.", "Code", "Date", "Invoice Type", "Customer / Supplier", "Total", "Total Additions"});
    SetColKind(2, rkDate);
    SetColKind(5, rkMoney);
    SetColKind(6, rkMoney);
    SetHeaderHeight(4, 2);
    // The clicked signal, unlike toggled, is not sent by setChecked, so ticking the box from code
    // leaves the columns alone.
    connect(ChkMoreData, &QCheckBox::clicked, this, [this] { ChkMoreDataClick(); });
}

void TPurch_FrmRepInvAdds::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 473;
    ADesignLang = loLatin;
}

void TPurch_FrmRepInvAdds::FormCreate()
{
    TRepGridWindow::FormCreate();
    // The details box starts ticked, so the type columns are added at once, behind the fixed ones
    // made in the constructor.
    BuildGridCols();
}

void TPurch_FrmRepInvAdds::resizeEvent(QResizeEvent *e)
{
    // The columns are fitted once they are all there.
    if (InDesign) {
        // Passes over TRepGridWindow's handler while columns are being added; BuildGridCols does
        // the fitting itself at the end.
        TGnrl_FrmBaseRepGrid::resizeEvent(e);
        return;
    }
    TRepGridWindow::resizeEvent(e);
}

void TPurch_FrmRepInvAdds::BuildGridCols()
{
    // Expects the fixed columns alone: called with the type columns already present, it would add
    // them a second time.
    InDesign = true;
    TSimpleStringList used;
    SalesEngine::LoadList_UsedAdds(used);
    TVGridColumns *cols = Grid1->Columns();
    // With FixedCols at 7 this is index 6, "Total Additions", the model for the new columns. Three
    // types in use become columns 7, 8 and 9.
    TVGridColumn *total = cols->Items(FixedCols - 1);
    const int width = total->Width();
    for (int i = 0; i < used.Count(); ++i) {
        TVGridColumn *c = cols->Add();
        // The cells look like those of the additions' total.
        c->Attributes().Assign(total->Attributes());
        c->SetWidth(width);
        c->SetCaption(used.Strings(i));
        c->SetAlignment(vcaCenter);
        c->SetTabStop(false);
    }
    InDesign = false;
    // Fitting comes after the flag is lowered and the last column is in place, and is skipped
    // while GetRep() gives nothing.
    if (GetRep())
        FitGridCols();
}

void TPurch_FrmRepInvAdds::ChkMoreDataClick()
{
    if (ChkMoreData->isChecked()) {
        // More than seven columns means the type columns are already there, so they are not added
        // twice.
        if (Grid1->ColCount() <= FixedCols)
            BuildGridCols();
        return;
    }
    // Cutting the count to seven drops every type column and keeps the fixed ones.
    Grid1->SetColCount(FixedCols);
    FitGridCols();
}

void TPurch_FrmRepInvAdds::BtnDisplayReportClick()
{
    // An unticked box gives 0 for its end of the period, whatever date its edit still shows.
    Fd = ChkFromDate->isChecked() ? EdtDateFrom->GetMyDate() : 0;
    Td = ChkToDate->isChecked() ? EdtDateTo->GetMyDate() : 0;
    // Testing Td for 0 keeps a period without an end from being swapped: 500 and 0 stay as they
    // are, while 500 and 300 become 300 and 500.
    if (Td != 0 && Fd >= Td)
        std::swap(Fd, Td);
    DisplayReport();
}

void TPurch_FrmRepInvAdds::SetRepStyle(TRepStyle &RepStyle)
{
    // The base class goes first so that the two settings below have the last word.
    TRepGridWindow::SetRepStyle(RepStyle);
    // The columns spread over as many page widths as they need.
    RepStyle.MultyRowPages = true;
    RepStyle.ExpandToFitPage = false;
}

QString TPurch_FrmRepInvAdds::GetSql() { return PurchEngine::GetRepDocAddsSql(Fd, Td); }

QString TPurch_FrmRepInvAdds::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    if (ACol == 0)
        return rowNumber(ARow);
    // The amounts of the addition types come after the fixed columns.
    if (ACol >= FixedCols)
        return MoneyFmt(addsMoneyOf(Value));
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

int TPurch_FrmRepInvAdds::GetColAlignment(int ACol)
{
    // The constructor gives the added columns no kind, so they are aligned here and formatted as
    // money in GetGridColText; index 7 is the first of them.
    return ACol >= FixedCols ? build::taRight : TRepGridWindow::GetColAlignment(ACol);
}

QString TPurch_FrmRepInvAdds::HeaderText(int Code)
{
    // Other codes give an empty text and are not passed to the base class.
    if (Code == 12)
        return GetDateInfo(Fd, Td);
    return QString();
}

void TPurch_FrmRepInvAdds::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 12, 85, H, 100, H, build::taBidiX, vrhfaRight);
}
