/*
 * Builds the report of one party's transactions, with a supplier variant that changes the form's
 * numbers and the party search. The choices in two combos go through ReadFilters into TransType
 * and CCId, and GetSql hands these to the query builder with the inherited period, party and
 * branch. The three group captions come from GroupCaption on the screen and in print: the small
 * grid over Grid1 asks for them by callback, the printed header by field codes from 1000 up.
 * TransGroups ties the captions to columns, so it must follow the column list given to MakeGrid.
 */
#include "reports/parties/FrmRepPartyTrans.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>

#include "appcore/RepStyle.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "foundation/SimpleStringList.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "reports/parties/PartyRepParts.h"
#include "trade/PartySearch.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// The document, the movement and the statement.
const partyrep::TColGroups TransGroups = {{0, 2}, {3, 4}, {5, 5}};

// The kinds of a party's transactions are the global names of this main type.
constexpr int TransKinds = 13;

} // namespace

TSale_FrmRepCustTrans::TSale_FrmRepCustTrans(QWidget *AOwner) : TCustRepWindow(AOwner)
{
    setMinimumWidth(775);
    PanCondTrans = AddFilterPanel("PanCondTrans", 1);
    CmbTransType = AddLabelCombo(PanCondTrans, LblTransType, "LblTransType", "CmbTransType", 140);
    LblTransType->setText(QStringLiteral("Transaction :"));
    cmbFlags = AddLabelCombo(PanCondTrans, lblCostCenter, "lblCostCenter", "cmbFlags", 140);
    lblCostCenter->setText(QStringLiteral("Monitoring :"));
    // The Delete key clears the monitoring centre: all of them.
    cmbFlags->installEventFilter(this);

    // Widths and captions pair by position. Moving a column also means changing the column numbers
    // below and TransGroups.
    MakeGrid({90, 90, 130, 100, 100, 260},
             {"Date", "Document No.", "Document type", "Debit", "Credit", "Statement"});
    SetColKind(0, rkDate);
    SetMoneyCols(3, 4);
    SetFooterCols(3, 4);
    // The 3 must agree with the pairs in TransGroups and the cases in GroupCaption; a group
    // without a case gets an empty caption.
    HeaderGrid = partyrep::AddGroupHeader(PanBack, Grid1, 3, [this](int Group) { return GroupCaption(Group); });
}

TSale_FrmRepCustTrans::~TSale_FrmRepCustTrans() = default;

void TSale_FrmRepCustTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3121;
    ADesignLang = loLatin;
}

void TSale_FrmRepCustTrans::FormCreate()
{
    TCustRepWindow::FormCreate();
    repfilt::FillFlags(cmbFlags, Lang());
    loadTransTypes();
    // Starts on the first kind, or on no entry when the list came back empty.
    CmbTransType->setCurrentIndex(CmbTransType->count() > 0 ? 0 : -1);
    // A party's name is typed in the window's language.
    AddLangControl(CmbCustName, Lang());
}

void TSale_FrmRepCustTrans::loadTransTypes()
{
    CmbTransType->clear();
    TSimpleStringList l;
    // If the cache has no such list, or one of another type, the cast gives null, l stays empty
    // and so does the combo.
    if (auto *names = dynamic_cast<TCacheListMainGlobNames *>(CacheManager().GetListByKey(ckGlobNames)))
        names->FillGlobNamesList(l, Lang(), TransKinds);
    for (int i = 0; i < l.Count(); ++i)
        CmbTransType->addItem(l.Strings(i), l.GetData(i));
}

bool TSale_FrmRepCustTrans::eventFilter(QObject *Watched, QEvent *Event)
{
    // The event type is tested before the cast, since only a key event may be read as a QKeyEvent.
    // Returning true keeps the key from the combo itself.
    if (Watched == cmbFlags && Event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Delete) {
        cmbFlags->setCurrentIndex(-1);
        return true;
    }
    return TCustRepWindow::eventFilter(Watched, Event);
}

void TSale_FrmRepCustTrans::ReadFilters()
{
    TCustRepWindow::ReadFilters();
    // GetSql reads these two fields and not the combos, so a later change in a combo has no effect
    // until this has run again.
    TransType = repfilt::ComboId(CmbTransType);
    CCId = repfilt::ComboId(cmbFlags);
}

QString TSale_FrmRepCustTrans::GetSql()
{
    return SalesEngine::GetRepCustTransSql(Fd, Td, CustId, TransType, BId, CCId);
}

QString TSale_FrmRepCustTrans::GroupCaption(int Group) const
{
    switch (Group) {
    case 0: return repfilt::GenText(QStringLiteral("CustTrDocument"), "Document", "بيانات المستند");
    case 1: return repfilt::GenText(QStringLiteral("CustTrMovement"), "Transaction", "الحركة");
    case 2: return repfilt::GenText(QStringLiteral("CustTrExplain"), "Description", "البيان");
    default: return {};
    }
}

void TSale_FrmRepCustTrans::RepGridColsChanged()
{
    // The base goes first, then the captions are fitted to the column widths. A call that comes
    // before the constructor has set HeaderGrid does nothing in FitGroupHeader.
    TCustRepWindow::RepGridColsChanged();
    partyrep::FitGroupHeader(this, HeaderGrid, TransGroups);
}

void TSale_FrmRepCustTrans::SetRepStyle(TRepStyle &RepStyle)
{
    TCustRepWindow::SetRepStyle(RepStyle);
    const double h = RowMm();
    // Room for three rows and 2 mm: with a row of 5 the header is 17 high, the group captions
    // start at 17 - 10 = 7 and end at 12, and one row is left below them.
    RepStyle.DetHeaderHeight = float(3 * h + 2);
    RepStyle.ExpandColIndex = 4;
}

void TSale_FrmRepCustTrans::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 80, 0, 85, H, build::taBidiX, vrhfaRight);
}

void TSale_FrmRepCustTrans::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TCustRepWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec || SecId != rsTableHeader)
        return;
    const double h = RowMm();
    SectionFont font(Sec, 12, true);
    // Group 2 is printed as field 1000 + 2 = 1002, which RepReadTextField turns back into group 2.
    partyrep::PrintGroupCaptions(this, Sec, SecId, 1000, TransGroups, RepStyle.DetHeaderHeight - 2 * h, h);
}

QString TSale_FrmRepCustTrans::RepReadTextField(int FieldCode)
{
    // This range is taken before the base sees it; a code past the last group, such as 1003,
    // prints as empty text.
    if (FieldCode >= 1000 && FieldCode <= 1999)
        return GroupCaption(FieldCode - 1000);
    return TCustRepWindow::RepReadTextField(FieldCode);
}

void TSale_FrmRepCustTrans::LangChanged()
{
    if (FCreated) {
        repfilt::ReloadKeepIndex(CmbTransType, [this] { loadTransTypes(); });
        repfilt::ReloadKeepIndex(cmbFlags, [this] { repfilt::FillFlags(cmbFlags, Lang()); });
    }
    TCustRepWindow::LangChanged();
    // The captions are fetched by callback at drawing time, so a redraw is enough to change their
    // language.
    HeaderGrid->InvalidateGrid();
}

// ---- a supplier's transactions -------------------------------------------------------------

void TPurch_FrmRepSuppTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 494;
    ADesignLang = loLatin;
}

std::unique_ptr<TOwnerSearchGUI> TPurch_FrmRepSuppTrans::CreateSearchGui()
{
    // The supplier search takes the place of the inherited one; the grid, the filters and the
    // query stay those of the base class.
    return TOwnerSearchGUI::Make<TSupplierSearchGUI>(this, 0);
}
