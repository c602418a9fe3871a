/*
 * Three report windows on the counter-parties of safe vouchers: the movements of one party in one
 * safe, the statement of one expense client, and the totals of the expense clients. Their common
 * base builds the window from a TLayout of column numbers, and the same numbers later steer cell
 * texts, footer totals and the printed header and footer. A press of the show button copies the
 * filters into fields and calls DisplayReport; GetSql builds the statement from those fields, and
 * OnGetDataComplete fills the footer once the rows are there. A derived constructor must call
 * BuildLayout before captions are set, because these go to the grids made there. A double click in
 * the totals opens the statement window for that client and period; in the other two it opens the
 * voucher of the row.
 */
#include "safes/forms/FrmPartyReps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include "appcore/AppBaseHelper.h"
#include "appcore/RepStyle.h"
#include "appcore/forms/FormClasses.h"
#include "controls/AppMessage.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/SafeCacheLists.h"
#include "documents/SafeOtherSide.h"
#include "documents/forms/DocForm.h"
#include "foundation/BiRecords.h"
#include "foundation/SimpleStringList.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportTable.h"
#include "reportengine/forms/RepFormParts.h"
#include "safes/SafesEngine.h"
#include "safes/forms/FrmExpenses.h"
#include "safes/forms/SafesFormUtils.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

// The letter of a language in the names of the tables ("A" Arabic, "L" Latin).
QString langLetter(TLangOption Lang)
{
    // Every language other than Arabic takes the Latin letter, so the result is one of two.
    return QString(QLatin1Char(LangChars[Lang == loArabic ? loArabic : loLatin]));
}

// The object name is the key under which ApplyFormTexts lists the caption, so it must match the
// name used in LoadOwnStrings.
QLabel *namedLabel(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

QComboBox *namedCombo(QWidget *Parent, const char *Name, int MinWidth = 180)
{
    auto *c = new QComboBox(Parent);
    c->setObjectName(QLatin1String(Name));
    c->setMinimumWidth(MinWidth);
    return c;
}

} // namespace

// ---- the shared base ---------------------------------------------------------------------------------

TSaf_FrmRepPartyBase::TSaf_FrmRepPartyBase(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    // Qt deletes the window when it closes, so a pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
}

TSaf_FrmRepPartyBase::~TSaf_FrmRepPartyBase() = default;

// Called once from the constructor of each derived window, with the filter panel already filled.
// From top to bottom it stacks the filters, the period and buttons, the group captions, the grid
// and the totals; a null panel just leaves out the first row.
void TSaf_FrmRepPartyBase::BuildLayout(const TLayout &Layout, QWidget *Filters)
{
    FLayout = Layout;
    FFilters = Filters;
    auto *outer = new QVBoxLayout(ClientArea());
    if (Filters)
        outer->addWidget(Filters);
    auto *conds = new QHBoxLayout;
    Period = new TRepPeriodBox(ClientArea());
    ChkFrom = Period->ChkFrom;
    ChkTo = Period->ChkTo;
    // The names the window's texts and rights know the dates by.
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    conds->addWidget(Period);
    conds->addStretch(1);
    BtnDisplayReport = AddNamedButton(ClientArea(), "BtnDisplayReport");
    BtnPreview = AddNamedButton(ClientArea(), "BtnPreview");
    conds->addWidget(BtnDisplayReport);
    conds->addWidget(BtnPreview);
    outer->addLayout(conds);

    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), Layout.Widths);
    Grid1->setMinimumSize(720, 260);
    // Amounts flush right, on screen and printed (the printed table takes the grid's columns).
    for (int c = Layout.FirstAmount; c <= Layout.LastAmount && c < Grid1->ColCount(); ++c)
        Grid1->Columns()->Items(c)->SetAlignment(vcaRightJustify);
    // The group and total grids are built over Grid1 and follow its columns, so Grid1 must exist
    // first.
    FGroupGrids = std::make_unique<TSafeRepGroupGrids>(ClientArea(), Grid1);
    HeaderGrid = FGroupGrids->HeaderGrid;
    FooterGrid = FGroupGrids->FooterGrid;
    FGroupGrids->SetGroups(Layout.Groups);
    FGroupGrids->SetFooterCols(Layout.FirstAmount, Layout.LastAmount);
    // Starts at 1 because footer cell 0 holds the total label; the cells after it hold the
    // amounts.
    for (int c = 1; c < FooterGrid->ColCount(); ++c)
        FooterGrid->Columns()->Items(c)->SetHeadAlignment(vcaRightJustify);
    outer->addWidget(HeaderGrid);
    outer->addWidget(Grid1, 1);
    outer->addWidget(FooterGrid);

    // The search covers the buttons of the filter panel too, as it looks through all descendants.
    // Without this, Enter in a dialog could press an auto-default button such as "..." instead of
    // the show button. A button added after BuildLayout is not covered.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    BtnDisplayReport->setDefault(true);
    // The handlers are called through the object at the time of the click, when the derived class
    // is complete, so its own override runs although the connection is made here.
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    Grid1->OnDblClick = [this](QObject *) { Grid1DblClick(); };
}

// Copies the period from the controls into Fd and Td, which the statements, PeriodText and
// ShowTrans read. Dates edited afterwards have no effect until the next call.
void TSaf_FrmRepPartyBase::TakePeriod()
{
    Period->GetRange(Fd, Td);
}

QString TSaf_FrmRepPartyBase::PeriodText() const
{
    return GetDateInfo(Fd, Td);
}

QString TSaf_FrmRepPartyBase::TotalLabel() const
{
    return FormMsg(const_cast<TSaf_FrmRepPartyBase *>(this), QStringLiteral("Total"), "Total", "الإجمالي");
}

// Works on its own copy of the text. A column written Name$LangChar becomes NameA in Arabic and
// NameL otherwise, and the placeholder is found in any letter case.
QString TSaf_FrmRepPartyBase::WithLang(QString Sql) const
{
    // The statements name their language columns "$LangChar"; the letter is the program's own.
    return Sql.replace(QStringLiteral("$LangChar"), langLetter(FLang), Qt::CaseInsensitive);
}

// Takes one caption for each grid column and one for each group. In the footer only the label in
// cell 0 is replaced, so totals already shown survive a change of language.
void TSaf_FrmRepPartyBase::SetCaptions(const QStringList &Cols, const QStringList &Groups)
{
    Grid1->SetColsCaptions(Cols);
    FGroupGrids->SetCaptions(Groups);
    QStringList footer = FGroupGrids->FooterTexts();
    if (footer.isEmpty())
        footer << QString();
    footer[0] = TotalLabel();
    FGroupGrids->SetFooterTexts(footer);
}

// The shared texts are set first, then LoadOwnStrings lets the derived window add its title,
// labels and captions. That call ends in SetCaptions, which needs Grid1 and FGroupGrids from
// BuildLayout.
void TSaf_FrmRepPartyBase::LoadFormStrings()
{
    TGnrl_FrmBaseRepGrid::LoadFormStrings();
    ApplyFormTexts(this, FLang,
                   {{"ChkFrom", "From", "من"},
                    {"ChkTo", "To", "إلى"},
                    {"BtnDisplayReport", "Show", "عرض"},
                    {"BtnPreview", "Preview", "معاينة"}});
    LoadOwnStrings();
}

QString TSaf_FrmRepPartyBase::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    // Dates arrive as day numbers; zero or less means no date and gives an empty cell.
    if (ACol == FLayout.DateCol) {
        const int day = Value.toInt();
        return day > 0 ? DateToStr(day) : QString();
    }
    // The statement marks the opening row with "<=>" in this column; the marker is replaced here
    // by a text in the window language.
    if (ACol == FLayout.PrevCol && Value.toString() == QLatin1String("<=>"))
        return FormMsg(this, QStringLiteral("LblPrev"), "Previous balance", "رصيد سابق");
    if (ACol >= FLayout.FirstAmount && ACol <= FLayout.LastAmount)
        return MoneyFmt(Money::fromString(Value.toString()));
    return Value.toString();
}

bool TSaf_FrmRepPartyBase::IsColHaveTotal(int ACol)
{
    return ACol >= FLayout.FirstAmount && ACol <= FLayout.LastAmount;
}

void TSaf_FrmRepPartyBase::DisplayReport()
{
    // A display that brings nothing (no statement, a failed query) leaves no rows and no
    // totals of the display before.
    FShown = false;
    FGroupGrids->SetFooterTexts({TotalLabel()});
    TGnrl_FrmBaseRepGrid::DisplayReport();
}

// Turns the grid's current row into a record index by taking off the fixed caption rows: with one
// fixed row, grid row 3 is record 2 and the caption row gives -1. It also gives -1 until
// OnGetDataComplete has accepted a result, so a caller that gets 0 or more may use GetData()
// without a null test.
int TSaf_FrmRepPartyBase::ShownRow() const
{
    TAbstractRecordSet *d = GetData();
    const int row = Grid1->CurrentRow() - Grid1->FixedRows();
    return FShown && d && row >= 0 && row < d->RowCount() ? row : -1;
}

// Builds the footer as the label followed by one text for each amount column. Columns in
// LastValueCols carry a running balance, so their total is the value of the last row; the others
// are added up. With debits 100 and 50 and balances 100 and 150, the debit total is 150 and the
// balance total is also 150, not 250. Without rows the amounts stay empty.
void TSaf_FrmRepPartyBase::OnGetDataComplete()
{
    TGnrl_FrmBaseRepGrid::OnGetDataComplete();
    QStringList texts{TotalLabel()};
    TAbstractRecordSet *d = GetData();
    FShown = d != nullptr;
    const qint64 rows = d ? d->RowCount() : 0;
    for (int c = FLayout.FirstAmount; c <= FLayout.LastAmount; ++c) {
        Money v;
        // The layout's column number serves as the field number too, so the statement must deliver
        // its first fields in grid order. The test on FieldsCount keeps a shorter result from
        // being read past its end.
        if (rows > 0 && d->FieldsCount() > c) {
            if (FLayout.LastValueCols.contains(c)) {
                v = Money::fromString(d->GetValue(rows - 1, c).toString());
            } else {
                for (qint64 r = 0; r < rows; ++r)
                    v = v + Money::fromString(d->GetValue(r, c).toString());
            }
        }
        texts << (rows > 0 ? MoneyFmt(v) : QString());
    }
    FGroupGrids->SetFooterTexts(texts);
}

void TSaf_FrmRepPartyBase::RepGridColsChanged()
{
    TGnrl_FrmBaseRepGrid::RepGridColsChanged();
    // FGroupGrids is null until BuildLayout has made it, so a column change that comes earlier is
    // passed over.
    if (FGroupGrids)
        FGroupGrids->ColsChanged();
}

// Answers the printed report's request for the text behind a field code. Codes from 1000 are group
// captions, and 5000 plus a column number is that column's total. With FirstAmount 5, code 5007
// gives footer entry 5007 - 5000 - 5 + 1 = 3, the third amount after the label. Derived windows
// test their own codes first and pass the rest on to here.
QString TSaf_FrmRepPartyBase::RepReadTextField(int FieldCode)
{
    const QStringList groups = GroupCaptions();
    if (FieldCode >= 1000 && FieldCode < 1000 + groups.size())
        return groups[FieldCode - 1000];
    const QStringList footer = FooterTexts();
    if (FieldCode == FooterLabelCode())
        return footer.value(0);
    if (FieldCode >= 5000 + FLayout.FirstAmount && FieldCode <= 5000 + FLayout.LastAmount)
        return footer.value(FieldCode - 5000 - FLayout.FirstAmount + 1);
    // Applies only to windows that print header texts; others leave code 11 to the inherited
    // class.
    if (FieldCode == 11 && !HeaderTextCodes().isEmpty())
        return PeriodText();
    return TGnrl_FrmBaseRepGrid::RepReadTextField(FieldCode);
}

void TSaf_FrmRepPartyBase::SetRepStyle(TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::SetRepStyle(RepStyle);
    const double row = rowHeightMm(Grid1);
    // The free lines of texts, the grey row of the groups, the column captions.
    const int lines = (HeaderTextCodes().size() + 1) / 2;
    // Two texts share a line, rounded up: three codes give (3 + 1) / 2 = 2 lines, so the header is
    // 4 rows high plus the padding. OnCreateSec places the group row by this height, so both must
    // change together.
    RepStyle.DetHeaderHeight = float((lines + 2) * row + FHeaderPadMm);
    RepStyle.DetFooterHeight = float(row + 1);
}

// Adds to the inherited sections the header texts, the row of group captions and the footer label.
// The codes given to the text fields are the ones RepReadTextField answers.
void TSaf_FrmRepPartyBase::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec || !GetRep())
        return;
    const double h = rowHeightMm(Grid1);
    if (SecId == rsTableHeader) {
        // Two texts a line, 80 mm wide each, the second 85 mm from the edge; a third text
        // takes a line of its own, 160 mm wide.
        const QList<int> codes = HeaderTextCodes();
        {
            SectionFont font(Sec, 12, true);
            for (int i = 0; i < codes.size(); ++i) {
                const double y = (i / 2) * h;
                if (i == 2)
                    textField(Sec, codes[i], 0, y, 160, h, build::taBidi, vrhfaLeft);
                else
                    textField(Sec, codes[i], (i % 2) * 85, y, 80, h, build::taBidi, vrhfaLeft);
            }
        }
        // Each group is as wide as the printed columns it spans, so group {0, 4} gets the sum of
        // columns 0 to 4 and stays above them. The map entry i leads to code 1000 + i, the caption
        // of group i.
        std::vector<float> widths;
        std::vector<int> maps;
        for (int i = 0; i < int(FLayout.Groups.size()); ++i) {
            widths.push_back(float(SumOfDetailsWidths(FLayout.Groups[size_t(i)].First, FLayout.Groups[size_t(i)].Last)));
            maps.push_back(i);
        }
        // The row of groups starts two row heights above the bottom of the header, which leaves
        // the last row for the column captions. With no groups there is nothing to draw.
        if (!widths.empty())
            CreateArrayText(Sec, rsTableHeader, 1000, widths, maps, 0, int(widths.size()) - 1,
                            RepStyle.DetHeaderHeight - 2 * h, h, GetRep()->Page_NetWidth(), nullptr, 0xDFDFDF);
    } else if (SecId == rsTableFooter && FLayout.FirstAmount > 0) {
        // The label takes the width of all columns before the first amount, 0 to 4 when
        // FirstAmount is 5, less half a millimetre on either side. With FirstAmount 0 there would
        // be no room for it, hence the condition.
        SectionFont font(Sec, 10, true);
        textField(Sec, FooterLabelCode(), 0.5, 0.5, SumOfDetailsWidths(0, FLayout.FirstAmount - 1) - 1, h - 1,
                  build::taBidi, vrhfaNone);
    }
}

// ---- movements of a counter-party -------------------------------------------------------------------

TSaf_FrmRepPartyTrans::TSaf_FrmRepPartyTrans(QWidget *AOwner) : TSaf_FrmRepPartyBase(AOwner)
{
    auto *filters = new QWidget(ClientArea());
    filters->setObjectName(QStringLiteral("PnlFilters"));
    auto *g = new QGridLayout(filters);
    g->setContentsMargins(0, 0, 0, 0);
    LblSafe = namedLabel(filters, "LblSafe");
    CmbSafes = namedCombo(filters, "CmbSafes");
    LblOperation = namedLabel(filters, "LblOperation");
    CmbSafesOperation = namedCombo(filters, "CmbSafesOperation", 140);
    LblPartyType = namedLabel(filters, "LblPartyType");
    CmbPartyType = namedCombo(filters, "CmbPartyType");
    LblOwner = namedLabel(filters, "LblOwner");
    EdtOwnerCode = new QLineEdit(filters);
    EdtOwnerCode->setObjectName(QStringLiteral("EdtOwnerCode"));
    EdtOwnerCode->setMaxLength(20);
    EdtOwnerCode->setFixedWidth(110);
    EdtOwnerName = new QLineEdit(filters);
    EdtOwnerName->setObjectName(QStringLiteral("EdtOwnerName"));
    // Shows the name of the party found; only PutOtherSideData fills it, together with the code
    // and OtherSideId.
    EdtOwnerName->setReadOnly(true);
    EdtOwnerName->setMinimumWidth(240);
    BtnFindCust = new QPushButton(QStringLiteral("..."), filters);
    BtnFindCust->setObjectName(QStringLiteral("BtnFindCust"));
    BtnFindCust->setMaximumWidth(30);
    g->addWidget(LblSafe, 0, 0);
    g->addWidget(CmbSafes, 0, 1);
    g->addWidget(LblOperation, 0, 2);
    g->addWidget(CmbSafesOperation, 0, 3);
    g->addWidget(LblPartyType, 1, 0);
    g->addWidget(CmbPartyType, 1, 1);
    auto *owner = new QHBoxLayout;
    owner->addWidget(EdtOwnerCode);
    owner->addWidget(EdtOwnerName, 1);
    owner->addWidget(BtnFindCust);
    g->addWidget(LblOwner, 1, 2);
    g->addLayout(owner, 1, 3);
    g->setColumnStretch(3, 1);

    // Five voucher columns, then debit and credit of the movement, then debit and credit of the
    // balance. Columns 7 and 8 hold the balance after each row, so their totals come from the last
    // row while 5 and 6 are summed.
    TLayout l;
    l.Widths = {80, 100, 110, 90, 200, 90, 90, 90, 90};
    l.Groups = {{0, 4}, {5, 6}, {7, 8}};
    l.DateCol = 0;
    l.PrevCol = 2;
    l.FirstAmount = 5;
    l.LastAmount = 8;
    l.LastValueCols = {7, 8};
    BuildLayout(l, filters);

    // The activated signal comes only from a choice by the user. Filling the list or setting its
    // index in code therefore does not drop the chosen party or run the report.
    connect(CmbPartyType, qOverload<int>(&QComboBox::activated), this, [this] { PartyTypeChange(); });
    connect(BtnFindCust, &QPushButton::clicked, this, [this] { BtnFindCustClick(); });
    EdtOwnerCode->installEventFilter(this);
    CmbSafes->installEventFilter(this);
}

TSaf_FrmRepPartyTrans::~TSaf_FrmRepPartyTrans() = default;

void TSaf_FrmRepPartyTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 527;
    ADesignLang = loLatin;
}

void TSaf_FrmRepPartyTrans::FormCreate()
{
    SetRepGrid(Grid1);
    LoadSafes();
    RefillOnLangChange(CmbSafes, [this] { LoadSafes(); });
    AdjustSafes();
    // The list's first safe is where the window starts, whichever safe is current.
    if (CmbSafes->count() > 0)
        CmbSafes->setCurrentIndex(0);
    // Zero stands for no safe; GetSql then gives no statement.
    SafeId = CmbSafes->currentIndex() >= 0 ? CmbSafes->currentData().toInt() : 0;
    // Captures only the window and no locals, so it can run again on a language change, after
    // FormCreate has returned. Kinds marked as not in use are left out.
    auto fillKinds = [this] {
        CmbPartyType->clear();
        if (auto *kinds = CacheManager().FindList<TSafeOtherSideTypeList>(ckOtherSideTypes)) {
            kinds->EnsureLoaded();
            for (int i = 0; i < kinds->Count(); ++i)
                if (TSafeOtherSideType *k = kinds->GetItems(i); k && !k->DontUse())
                    CmbPartyType->addItem(k->AL(FLang), k->Id());
        }
    };
    fillKinds();
    RefillOnLangChange(CmbPartyType, fillKinds);
    if (CmbPartyType->count() > 0) {
        CmbPartyType->setCurrentIndex(0);
        // Setting the index in code raises no activated signal, so the first kind is taken over by
        // hand.
        FOtherSideType = CmbPartyType->currentData().toUInt();
        UseKind();
    }
    auto fillOps = [this] {
        CmbSafesOperation->clear();
        TSimpleStringList ops;
        LoadList_SafesOperationTypes(ops);
        for (int i = 0; i < ops.Count(); ++i)
            CmbSafesOperation->addItem(ops[i], ops.GetData(i));
    };
    fillOps();
    RefillOnLangChange(CmbSafesOperation, fillOps);
    CmbSafesOperation->setCurrentIndex(0);
    // A code is typed in the window's language.
    AddLangControl(EdtOwnerCode, FLang);
}

void TSaf_FrmRepPartyTrans::LoadSafes()
{
    FillUserSafesCombo(CmbSafes, udtSafes, FLang);
}

// Selects the program's current safe if the list offers it; otherwise the selection stays as it
// is.
void TSaf_FrmRepPartyTrans::AdjustSafes()
{
    const int current = AppHelper ? AppHelper->SelectedSafe() : 0;
    if (const int i = CmbSafes->findData(current); i >= 0)
        CmbSafes->setCurrentIndex(i);
}

void TSaf_FrmRepPartyTrans::LoadOwnStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Party Movement", "حركة جهة"},
                    {"LblSafe", "Safe", "الخزينة"},
                    {"LblOperation", "Operation", "العملية"},
                    {"LblPartyType", "Party type", "نوع الجهة"},
                    {"LblOwner", "Party", "الجهة"}});
    const bool ar = FLang == loArabic;
    // Nine column captions and three group captions, in the order of Widths and Groups in the
    // constructor.
    SetCaptions(ar ? QStringList{"التاريخ", "رقم السند", "النوع", "طريقة الدفع", "البيان", "مدين", "دائن", "مدين",
                                 "دائن"}
                   : QStringList{"Date", "Voucher No.", "Type", "Payment", "Explanation", "Debit", "Credit", "Debit",
                                 "Credit"},
                ar ? QStringList{"السند", "الحركة", "الرصيد"} : QStringList{"Voucher", "Movement", "Balance"});
}

bool TSaf_FrmRepPartyTrans::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == EdtOwnerCode && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OwnerCodeEnter();
            // The key press ends here, so Enter in the code field looks up the party and does not
            // also press the default show button.
            return true;
        }
    }
    if (Watched == CmbSafes && Event->type() == QEvent::FocusOut)
        SafeId = CmbSafes->currentIndex() >= 0 ? CmbSafes->currentData().toInt() : 0;
    return TSaf_FrmRepPartyBase::eventFilter(Watched, Event);
}

TSafeOtherSideType *TSaf_FrmRepPartyTrans::Kind() const
{
    return FKind.get();
}

void TSaf_FrmRepPartyTrans::UseKind()
{
    // A kind of our own: the cached kinds carry the counter-party of the voucher windows that
    // use them and tell those windows of every search.
    FKind.reset();
    // An unknown id, or a class without a Create function, leaves FKind null, so every user of
    // Kind() tests it.
    if (const TSafeOtherSideTypeClass *cls = SafeOtherSideTypeClassList().ClassById(FOtherSideType); cls && cls->Create)
        FKind = cls->Create();
}

// The new kind must be in place before the old party is cleared. DisplayReport is called directly
// because BtnDisplayReportClick returns at once when OtherSideId is 0, and the old rows would
// stay; here GetSql returns an empty text and the grid is emptied.
void TSaf_FrmRepPartyTrans::PartyTypeChange()
{
    FOtherSideType = CmbPartyType->currentIndex() >= 0 ? CmbPartyType->currentData().toUInt() : 0;
    UseKind();
    PutOtherSideData(false);
    // No counter-party: the shown rows go.
    DisplayReport();
}

// Keeps OtherSideId and the two edits in step. A failed search, a missing kind, no party or a
// party with id 0 all clear the three together.
void TSaf_FrmRepPartyTrans::PutOtherSideData(bool Found)
{
    TSafeOtherSideType *k = Found ? Kind() : nullptr;
    TBiRecord *party = k ? k->GetSafeOtherSide() : nullptr;
    if (!party || party->Id() == 0) {
        OtherSideId = 0;
        EdtOwnerCode->clear();
        EdtOwnerName->clear();
        return;
    }
    OtherSideId = qint64(party->Id());
    EdtOwnerCode->setText(party->Code());
    EdtOwnerName->setText(party->AL(FLang));
}

// The search leaves its result in the kind object, where PutOtherSideData picks it up. Blanks
// around the code are dropped first, and an empty code counts as not found.
void TSaf_FrmRepPartyTrans::OwnerCodeEnter()
{
    const QString code = EdtOwnerCode->text().trimmed();
    TSafeOtherSideType *k = Kind();
    const bool found = k && !code.isEmpty() && k->SearchByCode(code);
    PutOtherSideData(found);
    // PutOtherSideData has just cleared the field, so the typed code is put back for the user to
    // correct.
    if (!found)
        EdtOwnerCode->setText(code);
}

void TSaf_FrmRepPartyTrans::BtnFindCustClick()
{
    TSafeOtherSideType *k = Kind();
    // A cancelled dialog leaves the present party untouched, unlike a code that is not found.
    if (k && k->SearchDlg())
        PutOtherSideData(true);
}

// Without a party or a safe it returns before DisplayReport, so the rows on screen remain.
void TSaf_FrmRepPartyTrans::BtnDisplayReportClick()
{
    if (OtherSideId == 0)
        return;
    TakePeriod();
    // Read again because the button can be pressed by keyboard while CmbSafes still has the focus,
    // before the event filter has seen it leave.
    SafeId = CmbSafes->currentIndex() >= 0 ? CmbSafes->currentData().toInt() : 0;
    if (SafeId == 0)
        return;
    Effect = CmbSafesOperation->currentIndex() >= 0 ? CmbSafesOperation->currentData().toInt() : 0;
    DisplayReport();
}

QString TSaf_FrmRepPartyTrans::GetSql()
{
    // An empty text means there is nothing to ask the database; PartyTypeChange relies on this to
    // empty the grid.
    if (SafeId == 0 || OtherSideId == 0)
        return QString();
    QString sql;
    GetRepPartyTransSql(Fd, Td, SafeId, Effect, int(FOtherSideType), OtherSideId, sql);
    return WithLang(sql);
}

QString TSaf_FrmRepPartyTrans::RepReadTextField(int FieldCode)
{
    // The safe is code 10 and the party code 12; code 11, the period between them, comes from the
    // base.
    switch (FieldCode) {
    case 10: return LblSafe->text() + QStringLiteral(" : ") + CmbSafes->currentText();
    case 12:
        return CmbPartyType->currentText() + QStringLiteral(" : ") + EdtOwnerCode->text() + QStringLiteral(" - ") +
               EdtOwnerName->text();
    default: return TSaf_FrmRepPartyBase::RepReadTextField(FieldCode);
    }
}

void TSaf_FrmRepPartyTrans::Grid1DblClick()
{
    // Every row is a voucher line of the shown safe: the voucher opens in that safe.
    if (const int row = ShownRow(); row >= 0 && GetData()->GetValue(row, GetData()->FieldsCount() - 1).toLongLong() > 0)
        OpenDocByFldIdx(-1, -1, {QStringLiteral("SID"), SafeId});
}

// ---- statement of an expense client -------------------------------------------------------------------

TSaf_FrmRepPartyStatement::TSaf_FrmRepPartyStatement(QWidget *AOwner) : TSaf_FrmRepPartyBase(AOwner)
{
    auto *filters = new QWidget(ClientArea());
    filters->setObjectName(QStringLiteral("PnlFilters"));
    auto *row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    LblParty = namedLabel(filters, "LblParty");
    CmbSafeParty = namedCombo(filters, "CmbSafeParty", 260);
    BtnSearch = new QPushButton(QStringLiteral("..."), filters);
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    BtnSearch->setMaximumWidth(30);
    row->addWidget(LblParty);
    row->addWidget(CmbSafeParty, 1);
    row->addWidget(BtnSearch);

    // Ten columns, with the safe among them since a statement can cover several safes. Columns 8
    // and 9 are the running balance and show the last row's value as total; 6 and 7 are summed.
    TLayout l;
    l.Widths = {80, 110, 100, 90, 120, 180, 85, 85, 85, 85};
    l.Groups = {{0, 5}, {6, 7}, {8, 9}};
    l.DateCol = 0;
    l.PrevCol = 2;
    l.FirstAmount = 6;
    l.LastAmount = 9;
    l.LastValueCols = {8, 9};
    BuildLayout(l, filters);
    connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearchClick(); });
}

void TSaf_FrmRepPartyStatement::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 529;
    ADesignLang = loLatin;
}

void TSaf_FrmRepPartyStatement::FormCreate()
{
    SetRepGrid(Grid1);
    LoadParties();
}

void TSaf_FrmRepPartyStatement::LoadParties()
{
    if (!CmbSafeParty)
        return;
    // The choice is kept by client id, as a position may mean another client once the names are
    // listed in another language. With no earlier choice, or when the id is gone from the list,
    // nothing is selected.
    const QVariant keep = CmbSafeParty->currentData();
    CmbSafeParty->clear();
    if (auto *l = CacheManager().FindList<TCacheExpensesList>(ckExpenses)) {
        l->EnsureLoaded();
        TBiRecordStrings names;
        l->FillStrings(names, FLang);
        for (const TBiRecordEntry &e : names)
            if (e.Record)
                CmbSafeParty->addItem(e.Text, e.Record->Id());
    }
    CmbSafeParty->setCurrentIndex(keep.isValid() ? CmbSafeParty->findData(keep) : -1);
}

void TSaf_FrmRepPartyStatement::LangChanged()
{
    TSaf_FrmRepPartyBase::LangChanged();
    LoadParties();
}

void TSaf_FrmRepPartyStatement::LoadOwnStrings()
{
    ApplyFormTexts(this, FLang, {{"", "Party Statement", "كشف حساب جهة"}, {"LblParty", "Party", "الجهة"}});
    const bool ar = FLang == loArabic;
    SetCaptions(ar ? QStringList{"التاريخ", "الخزينة", "النوع", "الرقم", "المستلم", "البيان", "مدين", "دائن", "مدين",
                                 "دائن"}
                   : QStringList{"Date", "Safe", "Type", "Number", "Receiver", "Explanation", "Debit", "Credit",
                                 "Debit", "Credit"},
                ar ? QStringList{"السند", "الحركة", "الرصيد"} : QStringList{"Voucher", "Movement", "Balance"});
}

void TSaf_FrmRepPartyStatement::BtnSearchClick()
{
    // The picker is empty until it has been installed, and a cancelled choice ends here as well. A
    // client missing from the combo is ignored below; any other is selected and shown at once.
    if (!FSelectExpense || !FSelectExpense->Execute() || !FSelectExpense->Result)
        return;
    const int i = CmbSafeParty->findData(FSelectExpense->Result->Id());
    if (i < 0)
        return;
    CmbSafeParty->setCurrentIndex(i);
    BtnDisplayReportClick();
}

// Entry point for the totals window. A date of 0 or less unticks its box and leaves the date
// control alone. The period goes through the controls because BtnDisplayReportClick reads it back
// from there. A client not in the list changes nothing.
void TSaf_FrmRepPartyStatement::ShowParty(qint64 ClientId, int FromDate, int ToDate)
{
    const int i = CmbSafeParty->findData(ClientId);
    if (i < 0)
        return;
    CmbSafeParty->setCurrentIndex(i);
    ChkFrom->setChecked(FromDate > 0);
    if (FromDate > 0)
        Period->EdtFrom->SetDate(FromDate);
    ChkTo->setChecked(ToDate > 0);
    if (ToDate > 0)
        Period->EdtTo->SetDate(ToDate);
    BtnDisplayReportClick();
}

void TSaf_FrmRepPartyStatement::BtnDisplayReportClick()
{
    TakePeriod();
    // With no client selected, PartyId becomes 0 and GetSql returns an empty text, so the display
    // that follows empties the grid.
    PartyId = CmbSafeParty->currentIndex() >= 0 ? CmbSafeParty->currentData().toLongLong() : 0;
    DisplayReport();
}

QString TSaf_FrmRepPartyStatement::GetSql()
{
    if (PartyId == 0)
        return QString();
    QString sql;
    GetRepPartyStatmentSql(Fd, Td, sql, PartyId);
    return WithLang(sql);
}

QString TSaf_FrmRepPartyStatement::RepReadTextField(int FieldCode)
{
    if (FieldCode == 10)
        return LblParty->text() + QStringLiteral(" : ") + CmbSafeParty->currentText();
    return TSaf_FrmRepPartyBase::RepReadTextField(FieldCode);
}

void TSaf_FrmRepPartyStatement::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    const int row = ShownRow();
    // ShownRow is tested first, since d may be null when it gives -1. At least three fields are
    // needed because the safe is read third from the end.
    if (row < 0 || d->FieldsCount() < 3)
        return;
    // The opening row names no voucher.
    if (d->GetValue(row, d->FieldsCount() - 1).toLongLong() <= 0)
        return;
    // Rows can come from different safes, so the safe is taken from the row itself. In a result of
    // 13 fields the voucher is field 12 and the safe field 10; a change to the statement must keep
    // these places at the end.
    const QVariant safe = d->GetValue(row, d->FieldsCount() - 3);
    OpenDocByFldIdx(-1, -1, {QStringLiteral("SID"), safe.toInt()});
}

// ---- totals of the expense clients ---------------------------------------------------------------------

TSaf_FrmRepPartyTot::TSaf_FrmRepPartyTot(QWidget *AOwner) : TSaf_FrmRepPartyBase(AOwner)
{
    auto *filters = new QWidget(ClientArea());
    filters->setObjectName(QStringLiteral("PnlFilters"));
    auto *row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    LblType = namedLabel(filters, "LblType");
    CmbType = namedCombo(filters, "CmbType", 220);
    ChkNoZero = new QCheckBox(filters);
    ChkNoZero->setObjectName(QStringLiteral("ChkNoZero"));
    row->addWidget(LblType);
    row->addWidget(CmbType);
    row->addWidget(ChkNoZero);
    row->addStretch(1);

    // LastValueCols is left unset, so all six amount columns are summed: each row is a different
    // client, not a step of a running balance.
    TLayout l;
    l.Widths = {80, 220, 85, 85, 85, 85, 85, 85};
    l.Groups = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};
    l.FirstAmount = 2;
    l.LastAmount = 7;
    BuildLayout(l, filters);
    // One more millimetre of header height, which SetRepStyle adds when the report is printed.
    FHeaderPadMm = 1;
}

void TSaf_FrmRepPartyTot::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 535;
    ADesignLang = loLatin;
}

void TSaf_FrmRepPartyTot::FormCreate()
{
    SetRepGrid(Grid1);
    LoadTypes();
    CmbType->setCurrentIndex(0);
    RefillOnLangChange(CmbType, [this] { LoadTypes(); });
}

void TSaf_FrmRepPartyTot::LoadTypes()
{
    // The chosen type is remembered by id across the refill. If type 7 was chosen and has since
    // been deleted, findData gives -1 and the choice falls back to entry 0, every type; the first
    // call, with nothing chosen, ends there too.
    const QVariant keep = CmbType->currentData();
    FillExpenseTypeCombo(CmbType, FLang, false, true, false);
    // The empty entry stands for every type; the reserved type 0 would read the same, so it
    // is not offered on its own.
    if (const int zero = CmbType->findData(0); zero >= 0)
        CmbType->removeItem(zero);
    CmbType->insertItem(0, QString(), 0);
    const int i = keep.isValid() ? CmbType->findData(keep) : 0;
    CmbType->setCurrentIndex(i >= 0 ? i : 0);
}

bool TSaf_FrmRepPartyTot::event(QEvent *E)
{
    // The event type is tested before the cast, which is valid only for an AppMessageEvent. The
    // event goes on to the base class in either case.
    if (E->type() == AppMessageEvent::eventType() && static_cast<AppMessageEvent *>(E)->msg() == MsgExpenseTypesChanged)
        LoadTypes();
    return TSaf_FrmRepPartyBase::event(E);
}

void TSaf_FrmRepPartyTot::LoadOwnStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Parties Balances", "أرصدة الجهات"},
                    {"LblType", "Type", "النوع"},
                    {"ChkNoZero", "Hide zero balances", "إخفاء الأرصدة الصفرية"}});
    const bool ar = FLang == loArabic;
    SetCaptions(ar ? QStringList{"الكود", "الاسم", "مدين", "دائن", "مدين", "دائن", "مدين", "دائن"}
                   : QStringList{"Code", "Name", "Debit", "Credit", "Debit", "Credit", "Debit", "Credit"},
                ar ? QStringList{"الجهة", "رصيد أول المدة", "الحركة", "الرصيد"}
                   : QStringList{"Party", "Opening balance", "Movement", "Balance"});
}

void TSaf_FrmRepPartyTot::BtnDisplayReportClick()
{
    TakePeriod();
    if (CmbType->currentIndex() < 0)
        return;
    cType = CmbType->currentData().toInt();
    DisplayReport();
}

// Always gives a statement, because cType 0 is a valid filter here and means every type.
QString TSaf_FrmRepPartyTot::GetSql()
{
    QString sql;
    GetRepPartyTransTotSql(Fd, Td, cType, ChkNoZero->isChecked(), sql);
    return WithLang(sql);
}

QString TSaf_FrmRepPartyTot::RepReadTextField(int FieldCode)
{
    // The period is code 10 and the type code 11 in this window. Both must be answered before the
    // base is asked, as it would give the period for 11.
    if (FieldCode == 10)
        return PeriodText();
    if (FieldCode == 11)
        return LblType->text() + QStringLiteral(" : ") + CmbType->currentText();
    return TSaf_FrmRepPartyBase::RepReadTextField(FieldCode);
}

void TSaf_FrmRepPartyTot::Grid1DblClick()
{
    TAbstractRecordSet *d = GetData();
    const int row = ShownRow();
    if (row < 0 || d->FieldsCount() < 3)
        return;
    // The last field of the row is the client's id; fields 0 and 1 are the code and name shown in
    // the grid.
    ShowTrans(d->GetValue(row, d->FieldsCount() - 1).toLongLong(), d->GetValue(row, 0).toString(),
              d->GetValue(row, 1).toString());
}

void TSaf_FrmRepPartyTot::ShowTrans(qint64 ClientId, const QString &Code, const QString &Name)
{
    Q_UNUSED(Code);
    Q_UNUSED(Name);
    if (ClientId == 0 || !AppBaseHelper)
        return;
    // The window is opened by the name given in RegisterPartyRepForms, so the two must agree. The
    // cast gives null if no such window came back, and then nothing more happens.
    auto *f = dynamic_cast<TSaf_FrmRepPartyStatement *>(
        AppBaseHelper->ShowFormX(QStringLiteral("TSaf_FrmRepPartyStatement"), nullptr));
    // Passes on the period of the last display, so the statement covers the same days as the
    // totals.
    if (f)
        f->ShowParty(ClientId, Fd, Td);
}

// Must run before any of these windows is opened by name, including the statement that ShowTrans
// opens.
void RegisterPartyRepForms()
{
    RegisterFormClass<TSaf_FrmRepPartyTrans>(QStringLiteral("TSaf_FrmRepPartyTrans"), true,
                                             QStringLiteral("TGnrl_FrmBaseRepGrid"));
    RegisterFormClass<TSaf_FrmRepPartyStatement>(QStringLiteral("TSaf_FrmRepPartyStatement"), true,
                                                 QStringLiteral("TGnrl_FrmBaseRepGrid"));
    RegisterFormClass<TSaf_FrmRepPartyTot>(QStringLiteral("TSaf_FrmRepPartyTot"), true,
                                           QStringLiteral("TGnrl_FrmBaseRepGrid"));
}
