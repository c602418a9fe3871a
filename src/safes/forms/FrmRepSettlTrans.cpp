/*
 * Lists the discount settlements of a period in a grid, adds up their amounts and prints both. The
 * base window holds the filters, grid and totals; its two subclasses supply the sign of the
 * effect, the party search and the form ids. Show reads the period and starts the report, GetSql
 * turns the other filters into the query, and OnGetDataComplete counts and sums the rows. The
 * resulting FRows, FSum and FTotal feed both the footer grid on the screen and the text fields of
 * the printed page, so they must be set before either is drawn.
 */
#include "safes/forms/FrmRepSettlTrans.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/BaseSearch.h"
#include "controls/MultiColComboBox.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/forms/DocForm.h"
#include "foundation/BiRecords.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportTable.h"
#include "reportengine/forms/RepFormParts.h"
#include "safes/Settlement.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/Customer.h"
#include "trade/PartySearch.h"

using namespace report;

namespace {

// Gives 0 without a helper or for a negative branch. The callers convert the result to quint32,
// where -1 would turn into 4294967295.
int settlUserBranch()
{
    return AppBaseHelper ? qMax(0, AppBaseHelper->WorkUser().UserBranch) : 0;
}

} // namespace

TSettl_FrmRepBaseSettlTrans::TSettl_FrmRepBaseSettlTrans(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *party = new QHBoxLayout;
    LblCust = new QLabel(ClientArea());
    LblCust->setObjectName(QStringLiteral("LblCust"));
    EdtCustCode = new QLineEdit(ClientArea());
    EdtCustCode->setObjectName(QStringLiteral("EdtCustCode"));
    EdtCustCode->setMaximumWidth(110);
    CmbCustName = new TMultiColComboBoxFull(ClientArea());
    CmbCustName->setObjectName(QStringLiteral("CmbCustName"));
    CmbCustName->setEditable(true);
    CmbCustName->setMinimumWidth(260);
    BtnFindCust = new QPushButton(QStringLiteral("..."), ClientArea());
    BtnFindCust->setObjectName(QStringLiteral("BtnFindCust"));
    BtnFindCust->setMaximumWidth(30);
    party->addWidget(LblCust);
    party->addWidget(EdtCustCode);
    party->addWidget(CmbCustName, 1);
    party->addWidget(BtnFindCust);
    outer->addLayout(party);

    auto *conds = new QHBoxLayout;
    PanCondBranch = new QWidget(ClientArea());
    PanCondBranch->setObjectName(QStringLiteral("PanCondBranch"));
    auto *bl = new QHBoxLayout(PanCondBranch);
    bl->setContentsMargins(0, 0, 0, 0);
    LblBranch = new QLabel(PanCondBranch);
    LblBranch->setObjectName(QStringLiteral("LblBranch"));
    CmbBranches = new QComboBox(PanCondBranch);
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    bl->addWidget(LblBranch);
    bl->addWidget(CmbBranches);
    conds->addWidget(PanCondBranch);
    LblFlag = new QLabel(ClientArea());
    LblFlag->setObjectName(QStringLiteral("LblFlag"));
    cmbFlags = new QComboBox(ClientArea());
    cmbFlags->setObjectName(QStringLiteral("cmbFlags"));
    conds->addWidget(LblFlag);
    conds->addWidget(cmbFlags);
    Period = new TRepPeriodBox(ClientArea());
    conds->addWidget(Period, 1);
    btnDisplayReport = new QPushButton(ClientArea());
    btnDisplayReport->setObjectName(QStringLiteral("btnDisplayReport"));
    BtnPreview = new QPushButton(ClientArea());
    BtnPreview->setObjectName(QStringLiteral("BtnPreview"));
    conds->addWidget(btnDisplayReport);
    conds->addWidget(BtnPreview);
    outer->addLayout(conds);

    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {90, 100, 140, 110, 90, 220, 200});
    Grid1->setMinimumSize(640, 280);
    outer->addWidget(Grid1, 1);
    FooterGrid = new TVStringGrid(ClientArea());
    FooterGrid->setObjectName(QStringLiteral("FooterGrid"));
    FooterGrid->SetColCount(2);
    FooterGrid->SetRowCount(1);
    FooterGrid->setFixedHeight(30);
    // The footer holds no text of its own; it reads FTotalCaption and FTotal whenever it is drawn,
    // so after a change a repaint is enough.
    FooterGrid->OnGetCellText = [this](QObject *, int ACol, int, QString &Text) {
        Text = ACol == 1 ? FTotal : FTotalCaption;
    };
    outer->addWidget(FooterGrid);

    // In a dialog, Qt lets Enter in an input field press an auto-default button. The loop reaches
    // only buttons that already exist, so it has to stay after their creation.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    connect(btnDisplayReport, &QPushButton::clicked, this, [this] { btnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

// Defined here rather than in the header, where TOwnerSearchGUI is only declared: the unique_ptr
// needs the complete type to delete it.
TSettl_FrmRepBaseSettlTrans::~TSettl_FrmRepBaseSettlTrans() = default;

void TSettl_FrmRepBaseSettlTrans::FormCreate()
{
    // CreateCustGui is pure virtual, so it cannot be called from the base constructor, where the
    // subclass part does not exist yet. Here the object is complete and the subclass's version
    // runs.
    FCustGui = CreateCustGui();
    if (FCustGui)
        FCustGui->SetWorkData(CmbCustName, EdtCustCode, BtnFindCust,
                              [this](TBaseSearchResult *Item, bool &Accept) { SelectCustCallBack(Item, Accept); });
    TransEffect = KindEffect();
    CustId = 0;
    SetRepGrid(Grid1);
    // Parties bound to branches: their own branch decides; free parties: the user chooses.
    PanCondBranch->setVisible(UseFreeBranchCustomer());
    CmbBranches->clear();
    // The result is taken before the blank entry goes in, so the test for more than one further
    // down does not count that entry. With a result of 1 the choice is disabled and stays on the
    // blank.
    const int branches = AppBaseHelper ? AppBaseHelper->LoadUserBranches(CmbBranches, false) : 0;
    // No branch chosen: every branch.
    CmbBranches->insertItem(0, QString(), 0);
    // Each refill has to put the blank entry back at position 0, because GetSql treats only
    // positions above 0 as a chosen branch. Without it the first real branch would be read as no
    // choice.
    RefillOnLangChange(CmbBranches, [this] {
        if (AppBaseHelper)
            AppBaseHelper->LoadUserBranches(CmbBranches, false);
        CmbBranches->insertItem(0, QString(), 0);
    });
    CmbBranches->setCurrentIndex(0);
    PanCondBranch->setEnabled(branches > 1);
    cmbFlags->clear();
    // The same rule as for the branches: position 0 means no flag, and Delete in the combo returns
    // to it.
    cmbFlags->addItem(QString(), 0);
    TBiRecordStrings flags;
    CacheManager().FillStrings(ckDocFlags, flags, FLang);
    // Entries without a record are skipped, since they have no id to filter by.
    for (const TBiRecordEntry &e : flags)
        if (e.Record)
            cmbFlags->addItem(e.Text, int(e.Record->Id()));
    cmbFlags->setCurrentIndex(0);
    Grid1->OnDblClick = [this](QObject *) { Grid1DblClick(); };
    cmbFlags->installEventFilter(this);
    // A party name is typed in the window's language.
    AddLangControl(CmbCustName, FLang);
}

bool TSettl_FrmRepBaseSettlTrans::eventFilter(QObject *Watched, QEvent *Event)
{
    // Acts on the release of the key and does not swallow the event, which still goes on to the
    // base class.
    if (Watched == cmbFlags && Event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Delete)
        cmbFlags->setCurrentIndex(0);
    return TGnrl_FrmBaseRepGrid::eventFilter(Watched, Event);
}

void TSettl_FrmRepBaseSettlTrans::DoFindBasic()
{
    QWidget *f = focusWidget();
    // The name combo counts together with its child widgets, so the party search also opens when
    // the focus is inside the combo.
    if (FCustGui && f && (f == EdtCustCode || IsChildOrSameComponent(CmbCustName, f))) {
        FCustGui->Search();
        return;
    }
    TGnrl_FrmBaseRepGrid::DoFindBasic();
}

void TSettl_FrmRepBaseSettlTrans::LoadFormStrings()
{
    TGnrl_FrmBaseRepGrid::LoadFormStrings();
    // Asks KindEffect directly instead of reading TransEffect, which holds its value only once
    // FormCreate has run.
    const bool allowed = KindEffect() > 0;
    ApplyFormTexts(this, FLang,
                   {{"", allowed ? "Discounts Allowed" : "Discounts Gained",
                     allowed ? "حركة تسويات - خصم مسموح به" : "حركة تسويات - خصم مكتسب"},
                    {"LblCust", allowed ? "Customer" : "Supplier", allowed ? "العميل" : "المورد"},
                    {"LblBranch", "Branch", "الفرع"},
                    {"LblFlag", "Flag", "التصنيف"},
                    {"ChkFrom", "From", "من"},
                    {"ChkTo", "To", "إلى"},
                    {"btnDisplayReport", "Show", "عرض"},
                    {"BtnPreview", "Preview", "معاينة"},
                    {"Grid1.0", "Date", "التاريخ"},
                    {"Grid1.1", "Number", "الرقم"},
                    {"Grid1.2", "Type", "النوع"},
                    {"Grid1.3", "Amount", "المبلغ"},
                    {"Grid1.4", "Party No.", "رقم الجهة"},
                    {"Grid1.5", "Party name", "اسم الجهة"},
                    {"Grid1.6", "Notes", "ملاحظات"}});
    // Not part of the table above because it belongs to no control: the footer callback and the
    // printed field 5000 both read it.
    FTotalCaption = FLang == loArabic ? QStringLiteral("الاجمالي") : QStringLiteral("Total");
}

void TSettl_FrmRepBaseSettlTrans::SelectCustCallBack(TBaseSearchResult *Item, bool &Accept)
{
    // Without a result the choice is refused and the current party stays.
    Accept = Item != nullptr;
    if (!Item)
        return;
    // CustId is what the query filters by and what decides whether the party is printed; the code
    // and the name are only the text shown for it.
    CustId = Item->GetId();
    EdtCustCode->setText(Item->GetCode());
    CmbCustName->setEditText(Item->GetAL(FLang));
}

void TSettl_FrmRepBaseSettlTrans::btnDisplayReportClick()
{
    // The period is copied into Fd and Td at the moment Show is pressed. The query and the printed
    // heading both use these copies, so changing the period boxes afterwards does not alter the
    // heading over rows already loaded.
    Period->GetRange(Fd, Td);
    DisplayReport();
}

QString TSettl_FrmRepBaseSettlTrans::GetSql()
{
    // Position 0 is the blank entry and -1 an empty combo; both give 0, which means no
    // restriction. The flag below follows the same rule.
    BId = CmbBranches->currentIndex() > 0 ? CmbBranches->currentData().toUInt() : 0;
    CCId = cmbFlags->currentIndex() > 0 ? cmbFlags->currentData().toUInt() : 0;
    QString sql;
    TSettlModule::GetRepSettlTransSql(Fd, Td, CustId, TransEffect, BId, CCId, sql);
    return sql;
}

QString TSettl_FrmRepBaseSettlTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    switch (ACol) {
    // The date arrives as a whole day number; zero or less is shown as an empty cell.
    case 0: {
        const int day = Value.toInt();
        return day > 0 ? DateToStr(day) : QString();
    }
    case 3: return MoneyFmt(Money::fromString(Value.toString()));
    default: return Value.toString();
    }
}

void TSettl_FrmRepBaseSettlTrans::OnGetDataComplete()
{
    TGnrl_FrmBaseRepGrid::OnGetDataComplete();
    // The sum starts afresh at each load, so pressing Show again does not add to the earlier
    // total. Without a record set the count and the total become zero.
    Money sum;
    FRows = 0;
    if (TAbstractRecordSet *d = GetData()) {
        FRows = d->RowCount();
        // Column 3 is the amount. The values are added as Money, not as floating-point numbers, so
        // no binary rounding creeps into a long list.
        for (qint64 r = 0; r < d->RowCount(); ++r)
            sum = sum + Money::fromString(d->GetValue(r, 3).toString());
    }
    FSum = sum;
    FTotal = MoneyFmt(sum);
    FooterGrid->InvalidateGrid();
}

QString TSettl_FrmRepBaseSettlTrans::RepReadTextField(int FieldCode)
{
    switch (FieldCode) {
    // The party fields depend on CustId, not on the boxes: text typed without a party having been
    // selected is not printed.
    case 1: return CustId != 0 ? EdtCustCode->text() : QString();
    case 2: return CustId != 0 ? CmbCustName->currentText() : QString();
    case 10:
        return CustId != 0 ? LblCust->text() + QStringLiteral(" : ") + EdtCustCode->text() + QStringLiteral(" - ") +
                                 CmbCustName->currentText()
                           : QString();
    case 3:
    case 11: {
        // Either end of the period may be open. Only a start gives "From" and its date; with both
        // ends two spaces separate the parts; with neither the text is empty.
        QString text;
        if (Fd > 0)
            text = Period->ChkFrom->text() + QLatin1Char(' ') + DateToStr(Fd);
        if (Td > 0)
            text += (text.isEmpty() ? QString() : QStringLiteral("  ")) + Period->ChkTo->text() + QLatin1Char(' ') +
                    DateToStr(Td);
        return text;
    }
    case 12: return FLang == loArabic ? QStringLiteral("عدد التسويات :") : QStringLiteral("Settlements :");
    case 13: return QString::number(FRows);
    // 14 to 17 hold nothing of their own: the report has no further totals.
    case 14:
    case 15:
    case 16:
    case 17: return QString();
    case 18: return MySayMoneyValue(FSum.toString());
    default: break;
    }
    // The footer grid's captions, column by column.
    if (FieldCode >= 5000 && FieldCode <= 6000) {
        // These codes belong to the cells of the footer row that OnCreateSec lays out from 5000
        // on. Other codes up to 6000 give an empty text and do not reach the base class.
        switch (FieldCode) {
        case 5000: return FTotalCaption;
        case 5001: return FTotal;
        default: return QString();
        }
    }
    return TGnrl_FrmBaseRepGrid::RepReadTextField(FieldCode);
}

void TSettl_FrmRepBaseSettlTrans::SetRepStyle(TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::SetRepStyle(RepStyle);
    // The heights follow the row height of the grid on the screen. A row of 6 mm gives a header of
    // 3 * 6 + 2 = 20 mm and a footer of 5 * 6 + 2 = 32 mm. Lines added in OnCreateSec have to fit
    // into that footer.
    const double row = rowHeightMm(Grid1);
    RepStyle.DetHeaderHeight = float(3 * row + 2);
    RepStyle.FooterHeight = float(5 * row + 2);
    RepStyle.ExpandColIndex = 4;
}

void TSettl_FrmRepBaseSettlTrans::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    // The base class has already handled the section; only the table footer gets more, and a null
    // section is left alone.
    if (!Sec || SecId != rsTableFooter)
        return;
    const double h = rowHeightMm(Grid1);
    SectionFont font(Sec, 12, false);
    // One row of three cells under the column groups: the caption, the amounts' total and
    // the party and notes columns.
    const std::vector<float> widths{float(SumOfDetailsWidths(0, 2)), float(SumOfDetailsWidths(3, 3)),
                                    float(SumOfDetailsWidths(4, 6))};
    // The three cells take the codes 5000, 5001 and 5002, which RepReadTextField answers with the
    // caption, the total and an empty text. The widths were summed from grid columns 0 to 2, 3 and
    // 4 to 6, so a change to the columns has to be carried into those groups.
    CreateArrayText(Sec, rsTableFooter, 5000, widths, {0, 1, 2}, 0, 2, 0, h, GetRep()->Page_NetWidth(), nullptr,
                    0xDFDFDF);
    // The lines start 1 mm below the total row, and the returned position is where the total in
    // words goes, clear of the lines above it.
    const double y = AddLabelValueLines(Sec, h + 1, widths[0], h);
    SectionFont words(Sec, 14, true);
    textField(Sec, 18, 0, y, 180, h, build::taBidi, vrhfaWidth);
}

void TSettl_FrmRepBaseSettlTrans::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    // The grid counts its heading rows, the record set does not: with one heading row, grid row 3
    // is record 2. A click on the heading gives a negative number and is ignored.
    const int row = Grid1->CurrentRow() - Grid1->FixedRows();
    if (!d || row < 0 || row >= d->RowCount())
        return;
    // The fields needed to open the document are found from the end: the id is last, the type
    // before it and the S value before that. The query must keep them as its last three fields in
    // this order; a row whose id is not above 0 opens nothing.
    const int last = d->FieldsCount() - 1;
    const qint64 docId = d->GetValue(row, last).toLongLong();
    const int type = d->GetValue(row, last - 1).toInt();
    const QVariant s = d->GetValue(row, last - 2);
    if (docId > 0)
        OpenDoc(type, {QStringLiteral("S"), s}, docId);
}

void TSettl_FrmRepBaseSettlTransAllowed::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId,
                                                        TLangOption &ADesignLang)
{
    AModuleId = 6;
    AFormId = 605;
    ADesignLang = loLatin;
}

std::unique_ptr<TOwnerSearchGUI> TSettl_FrmRepBaseSettlTransAllowed::CreateCustGui()
{
    // The search is given the user's own branch, or 0 when there is none.
    return TOwnerSearchGUI::Make<TCustomerSearchGUI>(this, quint32(settlUserBranch()));
}

void TSettl_FrmRepBaseSettlTransGained::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId,
                                                       TLangOption &ADesignLang)
{
    AModuleId = 6;
    AFormId = 604;
    ADesignLang = loLatin;
}

std::unique_ptr<TOwnerSearchGUI> TSettl_FrmRepBaseSettlTransGained::CreateCustGui()
{
    return TOwnerSearchGUI::Make<TSupplierSearchGUI>(this, quint32(settlUserBranch()));
}

void RegisterSettlRepForms()
{
    // Both windows are registered with TGnrl_FrmBaseRepGrid as the third name. The class between
    // them in C++ is abstract, so no window of it could be created.
    RegisterFormClass<TSettl_FrmRepBaseSettlTransAllowed>(QStringLiteral("TSettl_FrmRepBaseSettlTransAllowed"), true,
                                                          QStringLiteral("TGnrl_FrmBaseRepGrid"));
    RegisterFormClass<TSettl_FrmRepBaseSettlTransGained>(QStringLiteral("TSettl_FrmRepBaseSettlTransGained"), true,
                                                         QStringLiteral("TGnrl_FrmBaseRepGrid"));
}
