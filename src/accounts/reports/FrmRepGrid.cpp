/*
 * Builds the common controls of a ledger report window and runs its cycle from a choice in the
 * tree to the printed page. A tree choice is stored as the selected account, and the display
 * button copies it to the reported account, reads the period and shows the report. The header and
 * footer grids have no data of their own: their cells are sized from the detail columns they span,
 * and their captions are read again for printing. CreateAccRepControls has to run before
 * FormCreate, because the flag it sets decides whether FormCreate, the event handlers and the
 * print methods do their shared work.
 */
#include "accounts/reports/FrmRepGrid.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

#include "accounts/AccCacheLists.h"
#include "accounts/AccConsts.h"
#include "accounts/forms/AccPanelTree.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "controls/AppMessage.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocBasicData.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {
// The cached list of the currencies.
constexpr quint32 ckCurrencies = 10;
// The document type of a journal entry.
constexpr int DocTypeEntry = 101;
// The grey of the printed caption cells (red, green and blue 223).
constexpr unsigned AccRepFill = 0xDFDFDF;
// The size of the printed group headings and totals (bold).
constexpr int AccBandFontSize = 12;

// Any language other than loArabic gets the Latin text. The literals are read as UTF-8, which the
// Arabic ones need.
QString arTxt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

// Auto-default is turned off so that in a dialog a focused button does not take over the Enter key
// from the button made the default.
QPushButton *accButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    return b;
}

// A grid of one caption row framing the report rows.
TCustomVStringGrid *bandGrid(QWidget *Parent, const char *Name, int Cols)
{
    // The widths of 100 are just starting values; RepGridColsChanged replaces them with the widths
    // of the spanned detail columns.
    QList<int> widths;
    for (int i = 0; i < Cols; ++i)
        widths << 100;
    TCustomVStringGrid *g = NewRepGrid(Parent, QString::fromLatin1(Name), widths);
    // Only the caption row shows: the row under it has no height.
    g->SetRowCount(2);
    g->SetFixedRows(1);
    g->SetRowHeights(1, 0);
    g->SetScrollBars(TCustomVGrid::ssNone);
    g->setFixedHeight(g->RowHeights(0) + 4);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

} // namespace

// ---- the chosen and the reported account -----------------------------------------------------

void TAccRepAccount::SelectAccount(const TCustomAccount *Item, TLangOption Lang)
{
    // A null item leaves the earlier choice standing; dropping the choice takes an explicit
    // ClearSelection.
    if (!Item)
        return;
    SelectedAccount = Item->GetId();
    sAccCode = Item->Code();
    sAccCodeOrder = Item->OrdCode().isEmpty() ? Item->Code() : Item->OrdCode();
    sAccName = Item->GetAL(Lang);
}

// The r fields and RepAccount are left alone, so a report already on screen keeps its account name
// after the choice is cleared.
void TAccRepAccount::ClearSelection()
{
    SelectedAccount = 0;
    sAccCode.clear();
    sAccName.clear();
    sAccCodeOrder.clear();
}

// Id, code, name and order code are copied together, so the reported account cannot mix parts of
// two choices. On false the previous reported account remains.
bool TAccRepAccount::TakeReportedAccount()
{
    if (SelectedAccount == 0)
        return false;
    RepAccount = SelectedAccount;
    rAccCode = sAccCode;
    rAccName = sAccName;
    rAccCodeOrder = sAccCodeOrder;
    return true;
}

// ---- the cost-centre filter ------------------------------------------------------------------

TAccCostPanel::TAccCostPanel(QWidget *Parent) : QFrame(Parent)
{
    setObjectName(QStringLiteral("PanCost"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    LblCost = new QLabel(this);
    LblCost->setObjectName(QStringLiteral("LblCost"));
    EdtCostName = new QLineEdit(this);
    EdtCostName->setObjectName(QStringLiteral("EdtCostName"));
    EdtCostName->setReadOnly(true);
    BtnTree = accButton(this, "BtnTree");
    BtnClear = accButton(this, "BtnClear");
    l->addWidget(LblCost);
    l->addWidget(EdtCostName, 1);
    l->addWidget(BtnTree);
    l->addWidget(BtnClear);
    connect(BtnTree, &QPushButton::clicked, this, [this] { BtnTreeClick(); });
    connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClearClick(); });
    hide();
}

void TAccCostPanel::SetCaptions(TLangOption Lang)
{
    LblCost->setText(arTxt(Lang, "Cost centre", "مركز المراقبة"));
    BtnTree->setText(QStringLiteral("..."));
    BtnClear->setText(arTxt(Lang, "Clear", "مسح"));
}

// The callback holds a bare pointer to this panel, so the panel has to exist for as long as the
// callback can be called.
void TAccCostPanel::BtnTreeClick()
{
    SelectTreeCostCenter([this](quint32 Id, const QString &Code, const QString &Name, bool &KeepOpen) {
        SelectCost(Id, Code, Name, KeepOpen);
    });
}

void TAccCostPanel::SelectCost(quint32 Id, const QString &Code, const QString &Name, bool &KeepOpen)
{
    // The code is not kept: the filter works by id and the edit box shows the name.
    Q_UNUSED(Code)
    WorkCostCenter = Id;
    EdtCostName->setText(Name);
    KeepOpen = false;
}

void TAccCostPanel::BtnClearClick()
{
    // Id and name are reset together, since a name left over an id of 0 would show a filter that
    // is not applied.
    WorkCostCenter = 0;
    EdtCostName->clear();
}

// ---- shared texts ----------------------------------------------------------------------------

QString AccSpecialText(TSimpleBaseForm *Form, const QString &Value, TAccSpecials Kind)
{
    // The two kinds do not share their markers: "<-10>" becomes a text for OtherAccounts but comes
    // back unchanged for Funds, and "<-0>" the other way round. Ordinary values pass through as
    // they are.
    if (Kind == TAccSpecials::OtherAccounts) {
        if (Value == QLatin1String("<-10>"))
            return FormMsg(Form, QStringLiteral("OtherAccs"), "Other accounts", "حسابات أخرى");
        return Value;
    }
    if (Value == QLatin1String("<-0>"))
        return FormMsg(Form, QStringLiteral("sFundAccs"), "Opening balances", "أرصدة افتتاحية");
    if (Value == QLatin1String("<-1>"))
        return FormMsg(Form, QStringLiteral("pFundAccs"), "Previous balance", "رصيد سابق");
    return Value;
}

// Rounds to the nearest raw money unit, halves away from zero. A plain cast would cut off a unit
// whenever a sum of doubles lands just below the exact amount.
QString AccMoneyText(double Value)
{
    return MoneyFmt(Money::fromRaw(qint64(std::llround(Value * Money::Scale))));
}

// ---- the grid base ---------------------------------------------------------------------------

TAcc_FrmRepGrid::TAcc_FrmRepGrid(QWidget *AOwner) : report::TGnrl_FrmBaseRepGrid(AOwner) {}

TAcc_FrmRepGrid::~TAcc_FrmRepGrid()
{
    // The tree goes first: its items refer to the cached accounts.
    delete Tree;
    // Deleting the tree also takes it out of Panel6's children, so Qt does not delete it a second
    // time when the panel goes.
    Tree = nullptr;
}

QString TAcc_FrmRepGrid::GetCurrencyName(quint32 CurrencyId) const
{
    // A missing list and an unknown id both end in an empty text, so a caller can put the result
    // into a cell without a test.
    TCacheList *list = CacheManager().FindListByKey(ckCurrencies);
    if (!list)
        return QString();
    TBiRecord *rec = list->GetItemById(CurrencyId);
    return rec ? rec->GetAL(Lang()) : QString();
}

void TAcc_FrmRepGrid::RepPrintPage(int Page, bool &Cancel)
{
    // The page starts out cancelled, so it prints only if ChkCanUserPrint takes the cancellation
    // back.
    Q_UNUSED(Page)
    Cancel = true;
    ChkCanUserPrint(Cancel);
}

quint32 TAcc_FrmRepGrid::WorkCostCenter() const
{
    return PanCost ? PanCost->WorkCostCenter : 0;
}

void TAcc_FrmRepGrid::CreateAccRepControls(int DetailCols, const QList<QPair<int, int>> &Header,
                                           const QList<QPair<int, int>> &Footer, bool WithTree)
{
    // Set here and nowhere else in this code. Windows that build their own controls leave it
    // false, and the shared overrides then step aside or fall back to the base class.
    FAccControls = true;
    HeaderSpans = Header;
    FooterSpans = Footer;
    auto *outer = new QHBoxLayout(ClientArea());
    if (WithTree) {
        Panel6 = new QWidget(ClientArea());
        Panel6->setObjectName(QStringLiteral("Panel6"));
        auto *pl = new QVBoxLayout(Panel6);
        pl->setContentsMargins(0, 0, 0, 0);
        Tree = new TAccPanelTree(Panel6);
        Tree->setObjectName(QStringLiteral("Tree"));
        Tree->SetPnelsLayout(plVertical);
        pl->addWidget(Tree);
        Panel6->setMinimumWidth(240);
        outer->addWidget(Panel6);
        // The virtual call is made when the tree reports a change, not during construction, so a
        // derived window's override is reached although this is set up from a constructor. The
        // same holds for the button and menu handlers below.
        Tree->OnTreeItemChanged = [this](QTreeWidget *, TCustomAccount *Item) { TreeItemChanged(Item); };
    }
    auto *right = new QVBoxLayout;
    FilterLayout = new QHBoxLayout;
    FilterLayout->setObjectName(QStringLiteral("FilterRow"));
    Period = new TRepPeriodBox(ClientArea());
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    FilterLayout->addWidget(Period, 1);
    PanCost = new TAccCostPanel(ClientArea());
    FilterLayout->addWidget(PanCost, 1);
    BtnDisplayReport = accButton(ClientArea(), "BtnDisplayReport");
    BtnDisplayReport->setDefault(true);
    BtnPreview = accButton(ClientArea(), "BtnPreview");
    FilterLayout->addWidget(BtnDisplayReport);
    FilterLayout->addWidget(BtnPreview);
    right->addLayout(FilterLayout);
    HeaderGrid = bandGrid(ClientArea(), "HeaderGrid", int(Header.size()));
    right->addWidget(HeaderGrid);
    QList<int> widths;
    for (int i = 0; i < DetailCols; ++i)
        widths << 95;
    DetailsGrid = NewRepGrid(ClientArea(), QStringLiteral("DetailsGrid"), widths);
    right->addWidget(DetailsGrid, 1);
    FooterGrid = bandGrid(ClientArea(), "FooterGrid", int(Footer.size()));
    right->addWidget(FooterGrid);
    outer->addLayout(right, 1);
    // One empty text per footer cell, so the list already matches the footer before the first
    // display.
    FFooter = QStringList(QList<QString>(Footer.size()));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QString());
    N1->setObjectName(QStringLiteral("N1"));
    DetailsGrid->SetPopupMenu(PopupMenu1);
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    DetailsGrid->OnDblClick = [this](QObject *) { N1Click(); };

    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    resize(1100, 620);
}

void TAcc_FrmRepGrid::FormCreate()
{
    // The detail grid is handed to the base before the bands are sized; until GetRepGrid returns a
    // grid, resizeEvent leaves the columns alone as well.
    if (!FAccControls)
        return;
    if (DetailsGrid)
        SetRepGrid(DetailsGrid);
    if (Tree)
        Tree->ReLoad();
    RepGridColsChanged();
}

void TAcc_FrmRepGrid::LoadFormStrings()
{
    // Each control is tested for null because a window may build its own set or only some of
    // these.
    const TLangOption l = Lang();
    if (FAccControls && Period)
        Period->SetCaptions(arTxt(l, "From", "من"), arTxt(l, "To", "إلى"));
    if (BtnDisplayReport)
        BtnDisplayReport->setText(arTxt(l, "Show results", "عرض النتائج"));
    if (BtnPreview)
        BtnPreview->setText(arTxt(l, "Preview", "معاينة"));
    if (PanCost)
        PanCost->SetCaptions(l);
    if (N1)
        N1->setText(arTxt(l, "View the entry", "استعراض القيد"));
    report::TGnrl_FrmBaseRepGrid::LoadFormStrings();
}

void TAcc_FrmRepGrid::TreeItemChanged(TCustomAccount *Item)
{
    SelectAccount(Item, Lang());
}

void TAcc_FrmRepGrid::ReadPeriod()
{
    // Without a period box Fd and Td keep their values, so a window with its own date controls can
    // fill them itself.
    if (Period)
        Period->GetRange(Fd, Td);
}

void TAcc_FrmRepGrid::BtnDisplayReportClick()
{
    // The period has to be read before DisplayReport, which tests Td first.
    if (!TakeReportedAccount())
        return;
    ReadPeriod();
    DisplayReport();
}

// The chosen and reported accounts are held as ids and texts, not as pointers to tree items, so
// they stay readable while the tree is rebuilt.
void TAcc_FrmRepGrid::DalilChange()
{
    if (Tree)
        Tree->ReLoad();
}

bool TAcc_FrmRepGrid::event(QEvent *e)
{
    // The event type is compared before the cast, which is valid only for an AppMessageEvent.
    // Other messages go on to the base class.
    if (FAccControls && e->type() == AppMessageEvent::eventType()
        && static_cast<AppMessageEvent *>(e)->msg() == MsgAccountsChanged) {
        DalilChange();
        return true;
    }
    return report::TGnrl_FrmBaseRepGrid::event(e);
}

void TAcc_FrmRepGrid::resizeEvent(QResizeEvent *e)
{
    report::TGnrl_FrmBaseRepGrid::resizeEvent(e);
    // The detail columns are fitted first, because the band cells take their widths from the
    // result.
    if (FAccControls && GetRepGrid()) {
        FitGridCols();
        RepGridColsChanged();
    }
}

void TAcc_FrmRepGrid::DisplayReport()
{
    if (DayBeforePeriodRefused(Td))
        return;
    report::TGnrl_FrmBaseRepGrid::DisplayReport();
    // With no record set DataColSum returns 0 for any field, so totals that OnGetDataComplete
    // builds from it become zero instead of keeping the old sums.
    if (FAccControls && !GetData())
        OnGetDataComplete();
}

void TAcc_FrmRepGrid::N1Click()
{
    // Grid rows count the caption rows and data rows do not: with one fixed row, grid row 3 is
    // data row 2. The caption row itself gives -1, which OpenRowEntry refuses.
    if (DetailsGrid)
        OpenRowEntry(DetailsGrid->CurrentRow() - DetailsGrid->FixedRows(), EntryDocField());
}

bool TAcc_FrmRepGrid::OpenRowEntry(int Row, int Field)
{
    TAbstractRecordSet *d = GetData();
    if (!d || Row < 0 || Row >= d->RowCount() || d->FieldsCount() == 0 || !OpenDocumentFunc2)
        return false;
    // A negative field means the last one: in a set of nine fields, -1 becomes field 8.
    const int f = Field < 0 ? d->FieldsCount() - 1 : Field;
    if (f >= d->FieldsCount())
        return false;
    const qint64 docId = d->GetValue(Row, f).toLongLong();
    // Empty or non-numeric values convert to 0, so a row without an entry id returns false and the
    // open hook is not called.
    return docId > 0 && OpenDocumentFunc2(DocTypeEntry, {}, docId);
}

// Values that are not numbers add 0. The sum stays a double, and AccMoneyText rounds it once at
// the end rather than row by row.
double TAcc_FrmRepGrid::DataColSum(int Field)
{
    TAbstractRecordSet *d = GetData();
    if (!d || Field < 0 || Field >= d->FieldsCount())
        return 0;
    double sum = 0;
    for (qint64 r = 0; r < d->RowCount(); ++r)
        sum += d->GetValue(r, Field).toDouble();
    return sum;
}

void TAcc_FrmRepGrid::SetFooterText(int Cell, const QString &Text)
{
    if (Cell < 0)
        return;
    // Fills the gap up to the cell: with two stored texts, setting cell 3 first appends two empty
    // ones. A cell beyond the grid's columns is still stored here, though no caption shows it.
    while (FFooter.size() <= Cell)
        FFooter << QString();
    FFooter[Cell] = Text;
    if (FooterGrid && Cell < FooterGrid->ColCount()) {
        QStringList caps = FooterGrid->ColsCaptions();
        // The caption list may be shorter than the column count, and writing past its end by index
        // would be out of range.
        while (caps.size() < FooterGrid->ColCount())
            caps << QString();
        caps[Cell] = Text;
        FooterGrid->SetColsCaptions(caps);
    }
}

QString TAcc_FrmRepGrid::FooterText(int Cell) const
{
    // Reads the caption on the grid, not FFooter, so the printout shows what the screen shows. A
    // cell without a caption gives an empty text.
    if (FooterGrid && Cell >= 0 && Cell < FooterGrid->ColCount())
        return FooterGrid->ColsCaptions().value(Cell);
    return QString();
}

QString TAcc_FrmRepGrid::HeaderText(int Cell) const
{
    if (HeaderGrid && Cell >= 0 && Cell < HeaderGrid->ColCount())
        return HeaderGrid->ColsCaptions().value(Cell);
    return QString();
}

QString TAcc_FrmRepGrid::AccountLine()
{
    return ac(FormMsg(this, QStringLiteral("LblAccName"), "Account", "الحساب")) + QLatin1Char(' ') + rAccName;
}

void TAcc_FrmRepGrid::RepGridColsChanged()
{
    if (!DetailsGrid)
        return;
    const int cols = DetailsGrid->ColCount();
    auto span = [this, cols](TCustomVStringGrid *G, const QList<QPair<int, int>> &Spans) {
        if (!G)
            return;
        for (int i = 0; i < Spans.size() && i < G->ColCount(); ++i) {
            // A span reaching past the last column is cut: 4 to 9 in a grid of eight columns
            // becomes 4 to 7. If nothing of it is left, the width is 0, which is then raised to 1.
            const int from = Spans[i].first, to = qMin(Spans[i].second, cols - 1);
            const int w = from <= to && from >= 0 ? SumOfGridColWidths(from, to) : 0;
            G->Columns()->Items(i)->SetWidth(qMax(1, w));
        }
    };
    span(HeaderGrid, HeaderSpans);
    span(FooterGrid, FooterSpans);
}

void TAcc_FrmRepGrid::SetRepStyle(TRepStyle &RepStyle)
{
    // The base runs first because it fills in the default paper, which would otherwise overwrite
    // the landscape choice made below.
    report::TGnrl_FrmBaseRepGrid::SetRepStyle(RepStyle);
    if (!FAccControls)
        return;
    // The engine has put its portrait A4 in already unless the page was set up or a stored
    // design gives it; only then is it the window's to choose.
    if (LandscapeByDefault() && !RepStyle.SetupForm && !RepStyle.LoadFromDb) {
        // A4 turned: the page keeps its upright size and the orientation turns it.
        RepStyle.PaperWidth = 210;
        RepStyle.PaperHeight = 297;
        RepStyle.PaperOrient = vrpoLandscape;
    }
    const double h = rowHeightMm(DetailsGrid);
    // With the default three rows and 1 mm extra, a grid row of 6 mm gives a header of 19 mm. A
    // window that adds lines to its header has to raise HeaderRows or HeaderExtraMm to match.
    RepStyle.DetHeaderHeight = float(HeaderRows() * h + HeaderExtraMm());
}

std::vector<float> TAcc_FrmRepGrid::SpanWidthsMm(const QList<QPair<int, int>> &Spans)
{
    std::vector<float> widths;
    const int cols = DetailsGrid ? DetailsGrid->ColCount() : 0;
    for (const auto &s : Spans) {
        const int to = qMin(s.second, cols - 1);
        // A span outside the grid still adds a width of 0, so position i in the result remains
        // cell i of the band.
        widths.push_back(s.first <= to ? float(SumOfDetailsWidths(s.first, to)) : 0.f);
    }
    return widths;
}

void TAcc_FrmRepGrid::CreateHeaderBand(TVR_Section *Sec, double H)
{
    SectionFont font(Sec, AccBandFontSize, true);
    const double th = TitleHeightMm(H);
    textField(Sec, 10, 0, 0, 80, th, build::taBidi, vrhfaNone);
    textField(Sec, 11, 85, 0, 100, th, build::taBidi, vrhfaNone);
    const std::vector<float> widths = SpanWidthsMm(HeaderSpans);
    // The two title fields are placed before this test, so a window without header spans still
    // prints its account and period lines.
    if (widths.empty())
        return;
    // The map is the identity, so cell i prints field 1000 + i, which RepReadTextField answers
    // with HeaderText(i). The cells begin one grid row down, below the title fields.
    std::vector<int> maps;
    for (int i = 0; i < int(widths.size()); ++i)
        maps.push_back(i);
    CreateArrayText(Sec, rsTableHeader, 1000, widths, maps, 0, int(maps.size()) - 1, H, H, GetRep()->Page_NetWidth(),
                    nullptr, AccRepFill);
}

// Same scheme as the header band, but it starts at the top of its section and numbers its fields
// from 5000, so field 5002 prints footer cell 2.
void TAcc_FrmRepGrid::CreateFooterBand(TVR_Section *Sec, double H)
{
    SectionFont font(Sec, AccBandFontSize, true);
    const std::vector<float> widths = SpanWidthsMm(FooterSpans);
    if (widths.empty())
        return;
    std::vector<int> maps;
    for (int i = 0; i < int(widths.size()); ++i)
        maps.push_back(i);
    CreateArrayText(Sec, rsTableFooter, 5000, widths, maps, 0, int(maps.size()) - 1, 0, H, GetRep()->Page_NetWidth(),
                    nullptr, AccRepFill);
}

void TAcc_FrmRepGrid::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    report::TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    // Sections other than the table header and footer stay as the base class made them.
    if (!Sec || !FAccControls || (SecId != rsTableHeader && SecId != rsTableFooter))
        return;
    const double h = rowHeightMm(DetailsGrid);
    if (SecId == rsTableHeader)
        CreateHeaderBand(Sec, h);
    else
        CreateFooterBand(Sec, h);
    // The rows print in the regular font.
    TVR_Font f = Sec->GetDefFont();
    f.Size = 10;
    f.Style = 0;
    Sec->SetDefFont(f);
}

QString TAcc_FrmRepGrid::RepReadTextField(int FieldCode)
{
    if (!FAccControls)
        return report::TGnrl_FrmBaseRepGrid::RepReadTextField(FieldCode);
    if (FieldCode == 10 || FieldCode == 11) {
        // Comparing the two conditions swaps the fields: with AccountLineFirst true, field 10 is
        // the account and 11 the period; with it false, 10 == 10 no longer matches and field 11
        // gives the account. The period comes from Fd and Td as last read, not from the date
        // boxes.
        const bool account = (FieldCode == 10) == AccountLineFirst();
        return account ? AccountLine() : GetDateInfo(Fd, Td);
    }
    // A code in the range but beyond the grid's cells is passed on to the base class rather than
    // answered with an empty text.
    if (FieldCode >= 1000 && FieldCode <= 1999 && HeaderGrid && FieldCode - 1000 < HeaderGrid->ColCount())
        return HeaderText(FieldCode - 1000);
    if (FieldCode >= 5000 && FieldCode <= 6000 && FooterGrid && FieldCode - 5000 < FooterGrid->ColCount())
        return FooterText(FieldCode - 5000);
    return report::TGnrl_FrmBaseRepGrid::RepReadTextField(FieldCode);
}

// Only cells over a single column count: a footer span of 2 to 2 sets a minimum for column 2,
// while 2 to 3 sets none, as its text can spread over both. The wider of footer and header wins,
// and 0 means no demand.
int TAcc_FrmRepGrid::GetColMinWidth(int ACol)
{
    int need = 0;
    for (int i = 0; i < FooterSpans.size(); ++i)
        if (FooterSpans[i].first == ACol && FooterSpans[i].second == ACol)
            need = std::max(need, CaptionWidth(FooterGrid, i));
    for (int i = 0; i < HeaderSpans.size(); ++i)
        if (HeaderSpans[i].first == ACol && HeaderSpans[i].second == ACol)
            need = std::max(need, CaptionWidth(HeaderGrid, i));
    return need;
}

// The texts are taken from the grids at the time of the call, so totals set by SetFooterText have
// to be in place before the spans are asked for.
QList<TColSpanText> TAcc_FrmRepGrid::GetColSpans()
{
    QList<TColSpanText> out;
    if (!FAccControls)
        return out;
    for (int i = 0; i < HeaderSpans.size(); ++i)
        out.append({HeaderSpans[i].first, HeaderSpans[i].second, HeaderText(i), AccBandFontSize, true});
    for (int i = 0; i < FooterSpans.size(); ++i)
        out.append({FooterSpans[i].first, FooterSpans[i].second, FooterText(i), AccBandFontSize, true});
    return out;
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepGridMem::CreatRepData(const QString &Sql)
{
    // Without an engine the result is a null pointer, not an empty record set, so code that uses
    // it has to test for null.
    return AppBaseEngine ? AppBaseEngine->CreateMemRecordSet(Sql) : nullptr;
}
