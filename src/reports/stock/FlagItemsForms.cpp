/*
 * Builds three report windows over the detail lines of flagged documents and sums each item's
 * signed quantity in its purchase unit. Each window passes its own statement template to flagSql,
 * which puts in the language and the period Fd to Td; placeholders that belong to one window are
 * filled afterwards. The side-by-side window changes the shape of its grid: the flags used in the
 * period go into a hidden combo, and both the grid columns and the SELECT columns are made from
 * it, so the combo must be filled before GetSql runs. The printed headers share one layout, which
 * HeaderText fills by field code.
 */
#include "reports/stock/FlagItemsForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "appcore/AppBaseEngine.h"
#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/SimpleStringList.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/ValueHelpers.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/StockRepParts.h"

using namespace report;

namespace {

// The quantity of a line is its signed quantity in the smallest unit; the sums are shown in
// the item's purchase unit (the unit flagged 4).
const char *const FlagItemsSql =
    " SELECT    it.ItemCode, it.ItemName$LangC, un.UnitName$LangC,   SUM(dd.Effect * dd.UnitFactor * dd.UnitQty ) / "
    "siu.UnitFactor  FROM      docs                   AS d    INNER JOIN doc_det       AS dd  ON d.DocId   = dd.DocId "
    "   INNER JOIN stor_items    AS it  ON dd.ItemId = it.ItemId   INNER JOIN stor_it_units AS siu ON dd.ItemId = "
    "siu.ItemId        AND siu.UnitFlag & 4 = 4   INNER JOIN stor_units    AS un     ON siu.UnitId = un.UnitId  AND "
    "siu.UnitFlag & 4 = 4   WHERE    d.FlagId = $FlagId  $DateCond GROUP BY it.ItemCode  ";

// $Cols stands after the four fixed columns, so the first flag expression becomes result column 4,
// the same place BuildGridCols gives the first flag in the grid. The test FlagId > 0 keeps
// documents without a flag out.
const char *const FlagsAllItemsSql =
    " SELECT    it.ItemCode, it.ItemName$LangC, un.UnitName$LangC   , SUM( dd.Effect * dd.UnitFactor * dd.UnitQty )/ "
    "siu.UnitFactor     $Cols  FROM      docs                   AS d    INNER JOIN doc_det       AS dd  ON d.DocId "
    "  = dd.DocId    INNER JOIN stor_items    AS it  ON dd.ItemId = it.ItemId   INNER JOIN stor_it_units AS siu ON "
    "dd.ItemId = siu.ItemId        AND ((siu.UnitFlag & 4) = 4)   INNER JOIN stor_units AS un ON siu.UnitId = "
    "un.UnitId   WHERE (d.FlagId > 0) $DateCond GROUP BY d.FlagId, it.ItemCode ";

// One copy of this goes into $Cols for each flag. Lines of other flags count as 0. For flag 7, a
// line with effect -1, factor 1 and quantity 24 adds -24; with a purchase unit of factor 12 that
// is -2 in Col7.
const char *const FlagColSql = " ,SUM(IF( d.FlagId= $flagid$, dd.Effect * dd.UnitFactor * dd.UnitQty, 0 )) / "
                               "siu.UnitFactor AS Col$flagid$    ";

// The inner join to glob_flags drops documents whose FlagId matches no flag. WHERE 1 = 1 gives
// $DateCond a condition to follow, as the flag tests do in the other two templates. The six
// selected columns must stay in the order of the grid's columns.
const char *const FlagsItemsSql =
    " SELECT    gf.FlagCode, gf.FlagName$LangC, it.ItemCode, it.ItemName$LangC,    un.UnitName$LangC,    "
    "SUM(dd.Effect * dd.UnitFactor * dd.UnitQty ) / siu.UnitFactor  FROM      docs                   AS d    INNER "
    "JOIN glob_flags    AS gf  ON d.FlagId  = gf.FlagId   INNER JOIN doc_det       AS dd  ON d.DocId   = dd.DocId "
    "   INNER JOIN stor_items    AS it  ON dd.ItemId = it.ItemId   INNER JOIN stor_it_units AS siu ON dd.ItemId = "
    "siu.ItemId        AND siu.UnitFlag & 4 = 4   INNER JOIN stor_units    AS un        ON siu.UnitId = un.UnitId  "
    "AND siu.UnitFlag & 4 = 4   WHERE    1 = 1  $DateCond     GROUP BY gf.FlagId, it.ItemId    ORDER BY "
    "it.ItemCode  ";

// A flag statement with the window's language and the period filled in. The period's days
// are taken as the list of used flags takes them: a Hijri program's days are converted to the
// Gregorian days the documents carry.
QString flagSql(const char *Text, TLangOption Lang, int Fd, int Td)
{
    QString s = QString::fromLatin1(Text);
    // This completes column names: ItemName$LangC becomes ItemNameA for Arabic and ItemNameL for
    // any other language.
    s.replace(QStringLiteral("$LangC"), Lang == loArabic ? QStringLiteral("A") : QStringLiteral("L"),
              Qt::CaseInsensitive);
    // The prefix is the alias of docs, so a template passed to flagSql must call that table d.
    s.replace(QStringLiteral("$DateCond"), TAppEngine::MakeDocDateCond(Fd, Td, QStringLiteral("d."), true),
              Qt::CaseInsensitive);
    return s;
}

// The printed header of the three windows: field 10 at the left, the period (11) at the right.
void flagHeaderFields(TVR_Section *Sec, double H)
{
    // The left field ends at 80 and the right one starts at 85, so they do not overlap. Both are
    // created for all three windows; the two that have no text for code 10 return an empty string
    // for it.
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 85, 0, 85, H, build::taBidiX, vrhfaRight);
}

} // namespace

// ---- one flag ----------------------------------------------------------------------------

TStore_FrmItemsFlag::TStore_FrmItemsFlag(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemsFlag"));
    QWidget *pan = AddFilterPanel("PanSelector");
    CmbFlags = AddLabelCombo(pan, LblFlags, "LblFlags", "CmbFlags", 180);
    LblFlags->setText(QStringLiteral("Flags : "));
    MakeGrid({80, 200, 80, 90}, {"Item Code", "Item Name", "Unit", "Quantity"});
    SetHeaderHeight(2, 2, true);
    SetLandscape(false);
}

void TStore_FrmItemsFlag::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 265;
    ADesignLang = loLatin;
}

void TStore_FrmItemsFlag::FormCreate()
{
    TRepGridWindow::FormCreate();
    repfilt::FillFlags(CmbFlags, Lang());
    // Set after the first fill, so that a language change arriving earlier does not touch a combo
    // that has not been filled yet.
    FCreated = true;
}

void TStore_FrmItemsFlag::LangChanged()
{
    // The flag names depend on the language, so the list is read again; ReloadKeepIndex wraps the
    // refill so that the chosen row survives the clearing of the list.
    if (FCreated)
        repfilt::ReloadKeepIndex(CmbFlags, [this] { repfilt::FillFlags(CmbFlags, Lang()); });
    TRepGridWindow::LangChanged();
}

void TStore_FrmItemsFlag::BtnDisplayReportClick()
{
    // Without a flag there is nothing to show.
    if (repfilt::ComboId(CmbFlags) == 0)
        return;
    TRepGridWindow::BtnDisplayReportClick();
}

QString TStore_FrmItemsFlag::GetSql()
{
    // The flag is read from the combo at each display and kept in FlagId. With no flag chosen the
    // statement is empty, so GetSql does not rely on the check made by the display button.
    FlagId = repfilt::ComboId(CmbFlags);
    if (FlagId == 0)
        return QString();
    // $FlagId is not known to flagSql and is put in here, as a plain decimal number.
    return flagSql(FlagItemsSql, Lang(), Fd, Td).replace(QStringLiteral("$FlagId"), QString::number(FlagId),
                                                         Qt::CaseInsensitive);
}

QString TStore_FrmItemsFlag::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    return ACol == 3 ? stockrep::qtyText(Value) : TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

QString TStore_FrmItemsFlag::HeaderText(int Code)
{
    if (Code == 10)
        return repfilt::LabelValue(LblFlags, CmbFlags);
    return Code == 11 ? GetDateInfo(Fd, Td) : QString();
}

void TStore_FrmItemsFlag::AddHeaderFields(TVR_Section *Sec, double H) { flagHeaderFields(Sec, H); }

// ---- every flag used, side by side -------------------------------------------------------

TStore_FrmRepFlagsAllItems::TStore_FrmRepFlagsAllItems(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmRepFlagsAllItems"));
    QWidget *pan = AddFilterPanel("PanSelector");
    QLabel *lbl = nullptr;
    CmbFlags = AddLabelCombo(pan, lbl, "LblFlags", "CmbFlags", 180);
    btnRefresh = new QPushButton(QStringLiteral("Refresh"), pan);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    // The whole panel is hidden: CmbFlags holds the ids and names of the flag columns and is not
    // there for the user to choose from.
    pan->hide();
    MakeGrid({80, 120, 80, 80}, {"Item Code", "Item Name", "Unit", "Quantity"});
    SetHeaderHeight(2, 2, true);
}

void TStore_FrmRepFlagsAllItems::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 266;
    ADesignLang = loLatin;
}

void TStore_FrmRepFlagsAllItems::FormCreate()
{
    TRepGridWindow::FormCreate();
    // Fd and Td must be set from the date controls first, because DoRefreshCols looks up the flags
    // used between them.
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    DoRefreshCols();
}

void TStore_FrmRepFlagsAllItems::resizeEvent(QResizeEvent *e)
{
    // The columns are fitted once they are all there.
    if (InDesign) {
        // While BuildGridCols runs, the resize goes straight to the base grid form, past
        // TRepGridWindow's handler, so a half-built set of columns is not fitted.
        TGnrl_FrmBaseRepGrid::resizeEvent(e);
        return;
    }
    TRepGridWindow::resizeEvent(e);
}

// The period may have changed, so the flags are looked up again; columns left from the last period
// would no longer match the statement GetSql builds.
void TStore_FrmRepFlagsAllItems::ReadFilters() { DoRefreshCols(); }

void TStore_FrmRepFlagsAllItems::DoRefreshCols()
{
    // Without an engine the used list stays empty, and the grid is left with its four fixed
    // columns.
    CmbFlags->clear();
    TSimpleStringList used;
    if (AppEngine)
        AppEngine->LoadList_UsedFlags(used, Fd, Td);
    FillComboValues(CmbFlags, used);
    BuildGridCols();
}

void TStore_FrmRepFlagsAllItems::BuildGridCols()
{
    InDesign = true;
    // Cutting back to the fixed columns removes the flag columns of the last period. The fixed
    // widths are then set again, since an earlier fit may have changed them. With three flags the
    // grid ends up with seven columns, the flags at 4 to 6.
    Grid1->SetColCount(FixedCols);
    TVGridColumns *cols = Grid1->Columns();
    const int widths[FixedCols] = {80, 120, 80, 80};
    for (int i = 0; i < FixedCols; ++i)
        cols->Items(i)->SetWidth(widths[i]);
    for (int i = 0; i < CmbFlags->count(); ++i) {
        TVGridColumn *c = cols->Add();
        c->SetWidth(100);
        c->SetCaption(CmbFlags->itemText(i));
        c->SetAlignment(vcaCenter);
        c->SetTabStop(false);
    }
    InDesign = false;
    // The columns are fitted once, after the flag is cleared and all of them exist, and only when
    // there is a report object.
    if (GetRep())
        FitGridCols();
}

QString TStore_FrmRepFlagsAllItems::GetSql()
{
    QString cols;
    // The loop runs through the combo in the same order as BuildGridCols, which is what puts each
    // sum under its own caption. A change of order in one place needs the same change in the
    // other.
    for (int i = 0; i < CmbFlags->count(); ++i)
        cols += QString::fromLatin1(FlagColSql)
                    .replace(QStringLiteral("$flagid$"), QString::number(CmbFlags->itemData(i).toInt()),
                             Qt::CaseInsensitive);
    return flagSql(FlagsAllItemsSql, Lang(), Fd, Td).replace(QStringLiteral("$Cols"), cols, Qt::CaseInsensitive);
}

QString TStore_FrmRepFlagsAllItems::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    // Column 3 is the total quantity and those after it are the flag columns, so all of them are
    // formatted as quantities.
    return ACol >= 3 ? stockrep::qtyText(Value) : TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

int TStore_FrmRepFlagsAllItems::GetColAlignment(int ACol)
{
    // Agrees with the centred alignment BuildGridCols gives the flag columns.
    return ACol >= FixedCols ? build::taCenter : TRepGridWindow::GetColAlignment(ACol);
}

QString TStore_FrmRepFlagsAllItems::HeaderText(int Code) { return Code == 11 ? GetDateInfo(Fd, Td) : QString(); }

void TStore_FrmRepFlagsAllItems::AddHeaderFields(TVR_Section *Sec, double H) { flagHeaderFields(Sec, H); }

// ---- per flag and item -------------------------------------------------------------------

TStore_FrmRepFlagsItems::TStore_FrmRepFlagsItems(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmRepFlagsItems"));
    MakeGrid({80, 150, 80, 200, 80, 90}, {"Flag Code", "Flag Name", "Item Code", "Item Name", "Unit", "Quantity"});
    SetHeaderHeight(2, 2, true);
}

void TStore_FrmRepFlagsItems::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 267;
    ADesignLang = loLatin;
}

QString TStore_FrmRepFlagsItems::GetSql() { return flagSql(FlagsItemsSql, Lang(), Fd, Td); }

QString TStore_FrmRepFlagsItems::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    return ACol == 5 ? stockrep::qtyText(Value) : TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

QString TStore_FrmRepFlagsItems::HeaderText(int Code) { return Code == 11 ? GetDateInfo(Fd, Td) : QString(); }

void TStore_FrmRepFlagsItems::AddHeaderFields(TVR_Section *Sec, double H) { flagHeaderFields(Sec, H); }

void RegisterFlagItemsForms()
{
    RegisterReportWindow<TStore_FrmItemsFlag>(QStringLiteral("TStore_FrmItemsFlag"));
    RegisterReportWindow<TStore_FrmRepFlagsAllItems>(QStringLiteral("TStore_FrmRepFlagsAllItems"));
    RegisterReportWindow<TStore_FrmRepFlagsItems>(QStringLiteral("TStore_FrmRepFlagsItems"));
}
