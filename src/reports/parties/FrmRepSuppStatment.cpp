/*
 * Shows the statement of one supplier. The supplier comes either from the search, whose callback
 * is SelectCustCallBack, or from another window through ShowSuppStatment and ShowCustStatment;
 * both ways set CustId and load FCustomer. BtnDisplayReportClick then fixes the period and the
 * branch and starts the report, but not while CustId is 0. The rows stay in memory and are read
 * again for the closing balance in the footer, for the double click and for the document to open.
 * The printed closing balance is in turn taken from the footer's texts.
 */
#include "reports/parties/FrmRepSuppStatment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/VarConvert.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/Customer.h"
#include "trade/PartySearch.h"
#include "trade/SalesRepSql.h"
#include "trade/TradeSql.h"
#include "foundation/dates/DateUtils.h"

using namespace report;

namespace {

// The row of the balance brought forward carries this in its explanation and type.
const QString SuppPrevMark = QStringLiteral("<=>");

// The grey of the printed group captions.
constexpr unsigned SuppGroupFill = 14671839;

// The text is tried first, so a decimal such as 12.35 does not pass through a double and pick up a
// rounding error. The double is the fallback for text that Money cannot read; if that fails too,
// QVariant gives 0.
Money suppMoneyOf(const QVariant &Value)
{
    bool ok = false;
    const Money m = Money::fromString(Value.toString(), &ok);
    return ok ? m : Money::fromDouble(Value.toDouble());
}

} // namespace

TPurch_FrmRepSuppStatment::TPurch_FrmRepSuppStatment(QWidget *AOwner) : TRepGridWindow(AOwner)
{
    setMinimumWidth(775);
    PanCust = AddFilterPanel("PanCust");
    lblCustName = new QLabel(QStringLiteral("Customer :"), PanCust);
    lblCustName->setObjectName(QStringLiteral("lblCustName"));
    EdtCustCode = new QLineEdit(PanCust);
    EdtCustCode->setObjectName(QStringLiteral("EdtCustCode"));
    EdtCustCode->setMaximumWidth(90);
    CmbCustName = new QComboBox(PanCust);
    CmbCustName->setObjectName(QStringLiteral("CmbCustName"));
    // Editable because SelectCustCallBack and ShowCustStatment write the supplier's name as plain
    // text, without needing an entry for it in the list.
    CmbCustName->setEditable(true);
    CmbCustName->setMinimumWidth(220);
    BtnFindCust = new QPushButton(QStringLiteral("..."), PanCust);
    BtnFindCust->setObjectName(QStringLiteral("BtnFindCust"));
    // In a dialog an auto-default button could be pressed by the Enter key, which would open the
    // search while the user is typing.
    BtnFindCust->setAutoDefault(false);
    BtnFindCust->setMaximumWidth(30);
    for (QWidget *w : {static_cast<QWidget *>(lblCustName), static_cast<QWidget *>(EdtCustCode),
                       static_cast<QWidget *>(CmbCustName), static_cast<QWidget *>(BtnFindCust)})
        PanCust->layout()->addWidget(w);
    PanBranch = AddFilterPanel("PanBranch", 1);
    CmbBranches = AddLabelCombo(PanBranch, LblBranch, "LblBranch", "CmbBranches", 150);
    LblBranch->setText(QStringLiteral("Branch :"));
    ChkShowCashSales = new QCheckBox(QStringLiteral("Show cash sales"), PanBranch);
    ChkShowCashSales->setObjectName(QStringLiteral("ChkShowCashSales"));
    ChkShowCashSales->setChecked(true);
    PanBranch->layout()->addWidget(ChkShowCashSales);

    // Debit and Credit stand here twice: columns 0 and 1 are the balance, 2 and 3 the movement.
    // Just the group captions above tell them apart, so the groups must follow any change of
    // columns.
    MakeGrid({80, 80, 80, 80, 220, 70, 110, 80}, {"Debit", "Credit", "Debit", "Credit", "", "Code", "Type", "Date"});
    SetColKind(7, rkDate);
    SetMoneyCols(0, 3);
    SetFooterCols(0, 3);
    // OnGetDataComplete reads the last row, and the double click reads the current one, straight
    // from the record set.
    SetDataInMemory(true);

    // The captions over the groups of columns: the balance, the movement, the explanation,
    // the document.
    HeaderGrid = new TVStringGrid(PanBack);
    HeaderGrid->setObjectName(QStringLiteral("HeaderGrid"));
    HeaderGrid->SetFixedCols(0);
    HeaderGrid->SetColCount(4);
    HeaderGrid->SetRowCount(1);
    HeaderGrid->SetFixedRows(0);
    HeaderGrid->SetScrollBars(TCustomVGrid::ssNone);
    // One row and 4 pixels more; the header has no scroll bars, so its single row has to fit.
    HeaderGrid->setFixedHeight(HeaderGrid->RowHeights(0) + 4);
    HeaderGrid->setFocusPolicy(Qt::NoFocus);
    // The grid holds no captions of its own but asks GroupCaption for them, which is why
    // LangChanged needs no more than a redraw.
    HeaderGrid->OnGetCellText = [this](QObject *, int ACol, int, QString &Text) { Text = GroupCaption(ACol); };
    // The cast is unchecked: PanBack must have a vertical box layout. Inserting at the index of
    // Grid1 puts the header directly above it.
    auto *lay = static_cast<QVBoxLayout *>(PanBack->layout());
    lay->insertWidget(lay->indexOf(Grid1), HeaderGrid);
}

TPurch_FrmRepSuppStatment::~TPurch_FrmRepSuppStatment() = default;

void TPurch_FrmRepSuppStatment::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 466;
    ADesignLang = loLatin;
}

void TPurch_FrmRepSuppStatment::FormCreate()
{
    TRepGridWindow::FormCreate();
    CustGui = TOwnerSearchGUI::Make<TSupplierSearchGUI>(this, 0);
    if (CustGui)
        CustGui->SetWorkData(CmbCustName, EdtCustCode, BtnFindCust,
                             [this](TBaseSearchResult *Item, bool &Accept) { SelectCustCallBack(Item, Accept); });
    // Holds the chosen supplier's record, from which the printed fields 1201 to 1299 and a missing
    // code or name are taken.
    FCustomer = std::make_unique<TBaseCustomer>();
    CustId = 0;
    repfilt::FillUserBranches(CmbBranches, false);
    const QString all = repfilt::GenText(QStringLiteral("All"), "All", "الكل");
    // In a new language the same entries again, "all" among them when it was.
    RefillOnLangChange(CmbBranches, [this] {
        // The entry for all branches is the one with data 0. It has to be looked for before the
        // refill, which builds the list anew without it.
        const bool withAll = CmbBranches->findData(0) >= 0;
        repfilt::FillUserBranches(CmbBranches, false);
        if (withAll)
            CmbBranches->insertItem(0, repfilt::GenText(QStringLiteral("All"), "All", "الكل"), 0);
    });
    // With one branch at most, the setting decides. If it is not 0, "all" goes in at index 0 and
    // the user's branch, now at index 1, stays chosen; with no branch at all, "all" is the sole
    // entry.
    if (CmbBranches->count() < 2) {
        if (TradeSettingInt(QStringLiteral("AllowSuppAllBranchesSt")) != 0) {
            CmbBranches->insertItem(0, all, 0);
            CmbBranches->setCurrentIndex(CmbBranches->count() > 1 ? 1 : 0);
        } else {
            // Without the setting the single branch is chosen and the combo locked, but it is
            // still read for the query.
            CmbBranches->setCurrentIndex(CmbBranches->count() > 0 ? 0 : -1);
            CmbBranches->setEnabled(false);
        }
    } else {
        // With two or more branches "all" comes first and is the starting choice.
        CmbBranches->insertItem(0, all, 0);
        CmbBranches->setCurrentIndex(0);
    }
    // A supplier's name is typed in the window's language.
    AddLangControl(CmbCustName, Lang());
}

// Called by the search with its result. Without an item the result is refused and the present
// supplier stays as it was.
void TPurch_FrmRepSuppStatment::SelectCustCallBack(TBaseSearchResult *Item, bool &Accept)
{
    Accept = Item != nullptr;
    if (!Item)
        return;
    // CustId is what the query uses; the code and the name in the two fields are there for display
    // and print. Typing in them does not change CustId in this class until the search calls back.
    CustId = qint64(Item->GetId());
    EdtCustCode->setText(Item->GetCode());
    CmbCustName->setEditText(Item->GetAL(Lang()));
    if (FCustomer)
        FCustomer->Load(quint32(CustId));
}

void TPurch_FrmRepSuppStatment::DoFindBasic()
{
    // While the code field has the focus, the find command searches for a supplier; anywhere else
    // it is the common find of the grid window.
    QWidget *f = focusWidget();
    if (CustGui && f && f == EdtCustCode) {
        CustGui->Search();
        return;
    }
    TRepGridWindow::DoFindBasic();
}

void TPurch_FrmRepSuppStatment::BtnDisplayReportClick()
{
    // The period is stored even when the method then stops for want of a supplier. Fd, Td and
    // BranchId must be set before DisplayReport, because GetSql takes them from the fields.
    GetDateRange(ChkFrom->isChecked(), ChkTo->isChecked(), dpFromDate->GetMyDate(), dpToDate->GetMyDate(), Fd, Td);
    // Without a supplier there is no statement.
    if (CustId == 0)
        return;
    BranchId = repfilt::ComboId(CmbBranches);
    DisplayReport();
}

QString TPurch_FrmRepSuppStatment::GetSql()
{
    // The check box is read directly when the query is built, unlike the branch, which was copied
    // beforehand.
    return PurchEngine::GetRepSuppStatmentSql(Fd, Td, CustId, BranchId, ChkShowCashSales->isChecked());
}

QString TPurch_FrmRepSuppStatment::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    // The mark stands in two columns of the brought-forward row: column 4 turns it into the
    // caption and column 6 into an empty cell. The same text in another column is left to the
    // base.
    if ((ACol == 4 || ACol == 6) && Value.toString() == SuppPrevMark)
        return ACol == 4 ? repfilt::GenText(QStringLiteral("LblPrev"), "Previous balance", "رصيد سابق") : QString();
    return TRepGridWindow::GetGridColText(ACol, ARow, Value);
}

void TPurch_FrmRepSuppStatment::OnGetDataComplete()
{
    TRepGridWindow::OnGetDataComplete();
    // The balance cells show the last row's balance (the closing balance), not a sum.
    TAbstractRecordSet *d = GetData();
    // Two fields are needed, as the balance is read from fields 0 and 1. With 5 rows the last is
    // row 4: its field 0 goes to footer cell 1 and its field 1 to cell 2, cell 0 being the
    // caption. Without rows both show a zero amount. The query must therefore return the rows in
    // the order of the running balance.
    const bool rows = d && d->RowCount() > 0 && d->FieldsCount() > 1;
    for (int c = 0; c < 2; ++c)
        SetFooterText(c + 1, MoneyFmt(rows ? suppMoneyOf(d->GetValue(d->RowCount() - 1, c)) : Money()));
}

QString TPurch_FrmRepSuppStatment::GroupCaption(int Group) const
{
    switch (Group) {
    case 0: return repfilt::GenText(QStringLiteral("SuppStFund"), "Balance", "الرصيد");
    case 1: return repfilt::GenText(QStringLiteral("SuppStTrans"), "Transactions", "الحركة");
    case 2: return repfilt::GenText(QStringLiteral("SuppStExplain"), "Description", "البيان");
    case 3: return repfilt::GenText(QStringLiteral("SuppStDocument"), "Document", "المستند");
    default: return {};
    }
}

void TPurch_FrmRepSuppStatment::RepGridColsChanged()
{
    TRepGridWindow::RepGridColsChanged();
    // The grids may not exist yet: the constructor calls MakeGrid before it creates HeaderGrid.
    if (!Grid1 || !FooterGrid || !HeaderGrid)
        return;
    // First and last column of each group, both included. Together they cover columns 0 to 7
    // without a gap, and OnCreateSec repeats the same pairs for the print.
    static const int groups[4][2] = {{0, 1}, {2, 3}, {4, 4}, {5, 7}};
    // The widths 80 and 80 of the first group give a caption 160 wide. The minimum of 1 keeps a
    // group whose columns have no width from getting a width of 0.
    for (int i = 0; i < 4; ++i)
        HeaderGrid->Columns()->Items(i)->SetWidth(qMax(1, SumOfGridColWidths(groups[i][0], groups[i][1])));
    // The "Total" caption stands under the explanation and the document.
    FooterGrid->Columns()->Items(0)->SetWidth(1);
}

void TPurch_FrmRepSuppStatment::SetRepStyle(TRepStyle &RepStyle)
{
    TRepGridWindow::SetRepStyle(RepStyle);
    const double h = RowMm();
    // With a row of 5 the header is 17 high and the footer 12. The second row of the footer is for
    // the closing balance, which OnCreateSec places from 6 to 11.
    RepStyle.DetHeaderHeight = float(3 * h + 2);
    RepStyle.DetFooterHeight = float(2 * h + 2);
    RepStyle.ExpandColIndex = 4;
}

void TPurch_FrmRepSuppStatment::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    // The base fills the section first; the captions and the closing balance are added to what it
    // made.
    TRepGridWindow::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec)
        return;
    const double h = RowMm();
    if (SecId == rsTableHeader) {
        SectionFont font(Sec, 12, true);
        // The printed widths of the same four groups as on the screen, given as fields 1000 to
        // 1003 and read back in RepReadTextField.
        const std::vector<float> widths = {float(SumOfDetailsWidths(0, 1)), float(SumOfDetailsWidths(2, 3)),
                                           float(SumOfDetailsWidths(4, 4)), float(SumOfDetailsWidths(5, 7))};
        if (GetRep())
            CreateArrayText(Sec, SecId, 1000, widths, {0, 1, 2, 3}, 0, 3, RepStyle.DetHeaderHeight - 2 * h, h,
                            GetRep()->Page_NetWidth(), nullptr, SuppGroupFill);
    } else if (SecId == rsTableFooter) {
        SectionFont font(Sec, 14, true);
        // Field 12 is the closing balance; it stands one row down, under the column totals.
        textField(Sec, 12, 0, h + 1, 80, h, build::taCenter, vrhfaWidth);
    }
}

void TPurch_FrmRepSuppStatment::AddHeaderFields(TVR_Section *Sec, double H)
{
    textField(Sec, 10, 0, 0, 80, H, build::taBidi, vrhfaLeft);
    textField(Sec, 11, 80, 0, 85, H, build::taBidiX, vrhfaRight);
}

QString TPurch_FrmRepSuppStatment::HeaderText(int Code)
{
    if (Code == 10) {
        // The caption carries its own colon, which is cut before a new one is added: "Customer :"
        // with code 12 and name ABC becomes "Customer : 12 - ABC".
        QString caption = lblCustName->text().trimmed();
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        return caption.trimmed() + QStringLiteral(" : ") + EdtCustCode->text() + QStringLiteral(" - ") +
               CmbCustName->currentText();
    }
    return TRepGridWindow::HeaderText(Code);
}

QString TPurch_FrmRepSuppStatment::RepReadTextField(int FieldCode)
{
    // Code 12 is answered here and never reaches the base, so it cannot also serve as a header
    // field in this report.
    switch (FieldCode) {
    case 1: return EdtCustCode->text();
    case 2: return CmbCustName->currentText();
    case 3: return GetDateInfo(Fd, Td);
    case 12: {
        // The closing balance on its side; nothing when both sides read the same (zero).
        const QString debit = FooterText(1), credit = FooterText(2);
        // The formatted texts are compared, not the amounts. If they differ, the debit is printed
        // when it reads above zero, otherwise the credit.
        if (debit == credit)
            return {};
        return suppMoneyOf(debit) > Money() ? debit : credit;
    }
    default: break;
    }
    if (FieldCode >= 1000 && FieldCode <= 1100)
        return GroupCaption(FieldCode - 1000);
    // These codes are answered by the supplier's record; the text stays empty when no supplier has
    // been chosen.
    if (FieldCode >= 1201 && FieldCode <= 1299) {
        QString text;
        if (FCustomer && CustId != 0)
            FCustomer->GetRepText(FieldCode, text);
        return text;
    }
    return TRepGridWindow::RepReadTextField(FieldCode);
}

void TPurch_FrmRepSuppStatment::Grid1DblClick()
{
    // The brought-forward row is no document.
    TAbstractRecordSet *d = GetData();
    // The grid counts its caption rows too, so they are taken off: with one fixed row, grid row 3
    // is data row 2. A negative result means a caption or no grid.
    const qint64 row = Grid1 ? Grid1->CurrentRow() - Grid1->FixedRows() : -1;
    // The last field of the row tells whether there is a document to open: a 0 there, or a value
    // that does not convert, ends the double click here.
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 1 ||
        VarToInt64(d->GetValue(row, d->FieldsCount() - 1), 0) == 0)
        return;
    TRepGridWindow::Grid1DblClick();
}

QVariantList TPurch_FrmRepSuppStatment::DocOpenParams() const
{
    TAbstractRecordSet *d = GetData();
    const qint64 row = Grid1 ? Grid1->CurrentRow() - Grid1->FixedRows() : -1;
    const int cols = d ? d->FieldsCount() : 0;
    // The value is the third field from the end, so with 11 fields it is field 8; fields added to
    // the query must go before the last three. It falls back to 0 without data, without a valid
    // row or with fewer than three fields.
    const int value = d && cols >= 3 && row >= 0 && row < d->RowCount() ? VarToInt(d->GetValue(row, cols - 3), 0) : 0;
    return {QStringLiteral("S"), value};
}

void TPurch_FrmRepSuppStatment::LangChanged()
{
    TRepGridWindow::LangChanged();
    if (HeaderGrid)
        HeaderGrid->InvalidateGrid();
}

void TPurch_FrmRepSuppStatment::ShowCustStatment(quint32 SuppId, const QString &Code, const QString &Name,
                                                  int FromDate, int ToDate)
{
    // Set directly, as no search runs here and SelectCustCallBack is not called.
    CustId = SuppId;
    QString code = Code, name = Name;
    // The customers' look-up leaves suppliers out: the supplier's own record names it.
    const bool loaded = FCustomer && FCustomer->Load(SuppId);
    // An empty code makes the record supply both texts, even if a name was passed. With a code
    // given, the name is used as it came, and if the record could not be loaded both stay as
    // passed.
    if (code.isEmpty() && loaded) {
        code = FCustomer->GetCode();
        name = FCustomer->GetAL(Lang());
    }
    EdtCustCode->setText(code);
    CmbCustName->setEditText(name);
    SetPeriodEnds(FromDate, ToDate);
    // Must come last: it reads the period back from the date fields and needs CustId.
    BtnDisplayReportClick();
}

void TPurch_FrmRepSuppStatment::ShowSuppStatment(quint32 SuppId, const QString &Code, const QString &Name,
                                                  int FromDate, int ToDate)
{
    // The form class is found by its name, so it has to be registered under exactly this text. If
    // it is not, or there is no helper to create forms, the call ends without a message.
    const TFormClass *cls = FormClasses::Find(QStringLiteral("TPurch_FrmRepSuppStatment"));
    if (!cls || !AppBaseHelper)
        return;
    // The cast gives null when no window came back or it is of another class, and then nothing is
    // shown.
    auto *f = qobject_cast<TPurch_FrmRepSuppStatment *>(AppBaseHelper->CreateForm(*cls, ApplicationMainForm(), 0, false));
    if (!f)
        return;
    f->show();
    f->ShowCustStatment(SuppId, Code, Name, FromDate, ToDate);
}
