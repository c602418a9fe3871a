/*
 * Shows a trial balance as a tree and prints it with group headings and totals. The display button
 * stores the period in Fd and Td, from which GetSql makes the statement; CreatRepData passes its
 * rows through BalanceTreeRows, whose 14 fields are then read by position for the footer sums and
 * the node images. TreeLevel and MaxTreeLevel steer how deep the tree is shown. The caption and
 * footer grids are controls of their own, so FitHeader has to follow the tree's column widths, and
 * the printout takes headings and totals from their captions. The cost centre window replaces the
 * statement, its field positions, the title and the form numbers.
 */
#include "reports/accounts/FrmRepBalancTotal.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "accounts/LedgerQueries.h"
#include "accounts/reports/FrmRepCost.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "documents/DocBasicData.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportGrid.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

constexpr unsigned BtGroupFill = 0xDFDFDF;
// The size of the printed group headings (bold).
constexpr int BtGroupFontSize = 12;
// BalanceTreeRows writes the tree key to this field and FormCreate hands the same number to
// SetRepTree. The ten fields before it are the tree's ten columns.
constexpr int BtKeyField = 10;

QString btTxt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

// A number given as text; a text that does not read as one counts as 0.
Money btNumber(const QVariant &Value)
{
    bool ok = false;
    const Money m = Money::fromString(Value.toString().trimmed(), &ok);
    return ok ? m : Money();
}

// Splits a signed balance into its two sides: below zero is a debit, above zero a credit, and zero
// leaves both at zero. So -120 gives debit 120 and credit 0.
void btSides(Money V, Money &Debit, Money &Credit)
{
    Debit = V < Money() ? -V : Money();
    Credit = V > Money() ? V : Money();
}

} // namespace

// Makes one output row for each statement row at the same index, which lets DisplayTotals and
// NodeImage go from a node's index straight to its data. Lines is only read and stays the
// caller's.
std::unique_ptr<TAbstractRecordSet> BalanceTreeRows(TAbstractRecordSet *Lines, const TBalanceTreeCols &C)
{
    // Credit is the highest position in both StatementCols layouts, so this one test covers the
    // other fields too. A new layout must keep that.
    if (!Lines || Lines->FieldsCount() <= C.Credit)
        return nullptr;
    auto out = std::make_unique<TMemoryRecordSet>();
    out->SetFieldsCount(14);
    out->SetRowCount(Lines->RowCount());
    for (qint64 r = 0; r < Lines->RowCount(); ++r) {
        const Money prev = btNumber(Lines->GetValue(r, C.Prev)), debit = btNumber(Lines->GetValue(r, C.Debit)),
                    credit = btNumber(Lines->GetValue(r, C.Credit));
        Money pd, pc, bd, bc;
        btSides(prev, pd, pc);
        // Credits raise the signed balance and debits lower it. With a previous balance of -100,
        // debit 50 and credit 30 the result is -120, shown as debit 120, while the totals columns
        // read 150 and 30.
        btSides(prev + credit - debit, bd, bc);
        out->SetValue(r, 0, Lines->GetValue(r, C.Name));
        out->SetValue(r, 1, Lines->GetValue(r, C.Code));
        // The order matters: value i goes to field 2 + i, so even fields are debits and odd ones
        // credits, as PaintNodes and the caption pairs expect.
        const Money values[8] = {pd, pc, debit, credit, pd + debit, pc + credit, bd, bc};
        for (int i = 0; i < 8; ++i)
            out->SetValue(r, 2 + i, values[i].toString());
        out->SetValue(r, BtKeyField, Lines->GetValue(r, C.Key));
        // NodeImage finds this field and the next two by counting back from the last one, so a
        // field added behind them would shift what it reads.
        out->SetValue(r, 11, Lines->GetValue(r, C.CodeLen).toInt());
        out->SetValue(r, 12, 0);
        // Tests the two amounts and not their difference: a debit of 40 against a credit of 40
        // still marks the account as moved.
        out->SetValue(r, 13, (debit != Money() || credit != Money()) ? 1 : 0);
    }
    return out;
}

// Under the button row stand three controls over the same ten columns: five caption bands of two
// columns each, the tree, and a footer whose first cell covers name and code and whose other eight
// cover one amount each.
TAcc_FrmRepBalancTotal::TAcc_FrmRepBalancTotal(QWidget *AOwner) : TAcc_FrmRepTree(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepBalancTotal"));
    // The window deletes itself when closed, so it has to be created with new and its pointer is
    // dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    Period = new TRepPeriodBox(ClientArea());
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    row->addWidget(Period, 1);
    BtnDisplayReport = CostRepButton(ClientArea(), "BtnDisplayReport");
    BtnDisplayReport->setDefault(true);
    BtnPreview = CostRepButton(ClientArea(), "BtnPreview");
    Btn_ShowLevel = CostRepButton(ClientArea(), "Btn_ShowLevel");
    Btn_HideLevel = CostRepButton(ClientArea(), "Btn_HideLevel");
    BtnExpand = CostRepButton(ClientArea(), "BtnExpand");
    BtnCollapse = CostRepButton(ClientArea(), "BtnCollapse");
    for (QPushButton *b : {BtnDisplayReport, BtnPreview, Btn_ShowLevel, Btn_HideLevel, BtnExpand, BtnCollapse})
        row->addWidget(b);
    outer->addLayout(row);
    HeaderGrid = CostRepBandGrid(ClientArea(), "HeaderGrid", 5);
    outer->addWidget(HeaderGrid);
    Tree1 = new QTreeWidget(ClientArea());
    Tree1->setObjectName(QStringLiteral("Tree1"));
    Tree1->setColumnCount(10);
    Tree1->header()->hide();
    outer->addWidget(Tree1, 1);
    FooterGrid = CostRepBandGrid(ClientArea(), "FooterGrid", 9);
    outer->addWidget(FooterGrid);
    resize(1100, 600);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { BtnPreviewClick(); });
    connect(Btn_ShowLevel, &QPushButton::clicked, this, [this] { Btn_ShowLevelClick(); });
    connect(Btn_HideLevel, &QPushButton::clicked, this, [this] { Btn_HideLevelClick(); });
    connect(BtnExpand, &QPushButton::clicked, this, [this] { BtnExpandClick(); });
    connect(BtnCollapse, &QPushButton::clicked, this, [this] { BtnCollapseClick(); });
    // A tree column that changes its width takes the caption band above and the footer cell below
    // with it.
    connect(Tree1->header(), &QHeaderView::sectionResized, this, [this] { FitHeader(); });
    // The columns spread over the tree as it is laid out: the window's own resize comes
    // before its children's when it is first shown, and the tree's width then is not yet
    // the one it opens at.
    Tree1->viewport()->installEventFilter(this);
    connect(Tree1, &QTreeWidget::itemExpanded, this, [this] { PaintNodes(); });
    connect(Tree1, &QTreeWidget::itemCollapsed, this, [this] { PaintNodes(); });
}

void TAcc_FrmRepBalancTotal::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 127;
    ADesignLang = loLatin;
}

void TAcc_FrmRepBalancTotal::FormCreate()
{
    SetRepTree(Tree1, BtKeyField);
    for (TDateEdit *d : {Period->EdtFrom, Period->EdtTo}) {
        d->SetAllowNullDate(true);
        d->SetMyDate(Date());
    }
    Period->ChkFrom->setChecked(true);
    Period->ChkTo->setChecked(true);
    if (HeaderGrid->RowCount() > 1)
        HeaderGrid->SetRowHeights(1, 0);
    FitTreeCols();
    // The tree has no nodes yet, so this writes a footer of zeros.
    DisplayTotals();
    FitHeader();
}

// LoadFormStrings calls this virtual for the window title, so the cost centre window gets its own
// without a LoadFormStrings of its own.
QString TAcc_FrmRepBalancTotal::ReportTitle() const
{
    return btTxt(Lang(), "Trial Balance Tree", "ميزان المراجعة الشجري");
}

void TAcc_FrmRepBalancTotal::LoadFormStrings()
{
    const TLangOption l = Lang();
    setWindowTitle(ReportTitle());
    Period->SetCaptions(btTxt(l, "From", "من"), btTxt(l, "To", "إلى"));
    BtnDisplayReport->setText(btTxt(l, "Show", "عرض النتائج"));
    BtnPreview->setText(btTxt(l, "Preview", "معاينة"));
    Btn_ShowLevel->setText(btTxt(l, "Show Level", "اظهار مستوى"));
    Btn_HideLevel->setText(btTxt(l, "Hide Level", "اخفاء مستوى"));
    BtnExpand->setText(btTxt(l, "Expand All", "اظهار الكل"));
    BtnCollapse->setText(btTxt(l, "Collapse All", "اخفاء الكل"));
    HeaderGrid->SetColsCaptions({btTxt(l, "Account", "الحســــاب"), btTxt(l, "Previous Balance", "الرصيد السابق"),
                                 btTxt(l, "Movement", "الحـــــركة"), btTxt(l, "Totals", "ميزان المجاميع"),
                                 btTxt(l, "Balances", "ميزان الأرصدة")});
    QStringList cols{btTxt(l, "Name", "الاسم"), btTxt(l, "Code", "الكود")};
    for (int i = 0; i < 4; ++i)
        cols << btTxt(l, "Debit", "مدين") << btTxt(l, "Credit", "دائن");
    Tree1->setHeaderLabels(cols);
    // Only the first cell depends on the language, so the sums in the other eight are kept. An
    // empty list is first filled with nine blank cells, so that footer[0] exists.
    QStringList footer = FooterGrid->ColsCaptions();
    if (footer.isEmpty())
        footer = QStringList(QList<QString>(9));
    footer[0] = btTxt(l, "Total", "الاجـــــمالي");
    FooterGrid->SetColsCaptions(footer);
    TAcc_FrmRepTree::LoadFormStrings();
}

void TAcc_FrmRepBalancTotal::LangChanged()
{
    TAcc_FrmRepTree::LangChanged();
    // The columns follow the reading direction; the rows come again in the new language.
    Tree1->setLayoutDirection(Lang() == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
    // This is a full new display: it reads the period box again, and unless the period is refused
    // the level goes back to 1.
    if (GetData())
        BtnDisplayReportClick();
}

// Reads Fd and Td, so the range has to be stored in them before DisplayReport is called.
QString TAcc_FrmRepBalancTotal::GetSql()
{
    return GetRepAccTrialBalanceTree(Fd, Td);
}

// Gives null when there is no statement, no engine or no usable result. The statement's own rows
// live only for this call; the report gets the set made from them.
std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepBalancTotal::CreatRepData(const QString &Sql)
{
    std::unique_ptr<TAbstractRecordSet> lines =
        Sql.isEmpty() || !AppBaseEngine ? nullptr : AppBaseEngine->CreateMemRecordSet(Sql);
    return lines ? BalanceTreeRows(lines.get(), StatementCols()) : nullptr;
}

// Amounts stay plain text in the rows, where btNumber can read them back for the sums, and are
// formatted only here. A text that is not a number shows as a formatted zero.
QString TAcc_FrmRepBalancTotal::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    if (ACol <= 1)
        return Value.toString();
    return MoneyFmt(btNumber(Value));
}

void TAcc_FrmRepBalancTotal::BtnDisplayReportClick()
{
    Period->GetRange(Fd, Td);
    // A refused period leaves the tree, its level and the footer as they were.
    if (DayBeforePeriodRefused(Td))
        return;
    DisplayReport();
    // The level buttons start from 1: the next Show Level goes to 2 if the tree is that deep, the
    // next Hide Level to 0. The maximum counts hidden nodes as well, since a limit taken from the
    // visible ones would stop Show Level too early.
    TreeLevel = 1;
    MaxTreeLevel = GetMaxLevel(false);
    PaintNodes();
    DisplayTotals();
}

unsigned TAcc_FrmRepBalancTotal::GetMaxLevel(bool VisibleOnly) const
{
    unsigned level = 0;
    for (QTreeWidgetItemIterator it(Tree1); *it; ++it)
        if (!VisibleOnly || !(*it)->isHidden())
            level = qMax(level, unsigned(TreeNodeLevel(*it)));
    return level;
}

// Marks each node hidden or not by its level, then expands everything, so that a branch the user
// had collapsed cannot keep a newly revealed level out of sight.
void TAcc_FrmRepBalancTotal::AdjustLevel()
{
    for (QTreeWidgetItemIterator it(Tree1); *it; ++it)
        (*it)->setHidden(unsigned(TreeNodeLevel(*it)) > TreeLevel);
    Tree1->expandAll();
}

void TAcc_FrmRepBalancTotal::Btn_ShowLevelClick()
{
    if (TreeLevel < MaxTreeLevel)
        ++TreeLevel;
    AdjustLevel();
}

void TAcc_FrmRepBalancTotal::Btn_HideLevelClick()
{
    // TreeLevel is unsigned, so this test also keeps it from wrapping round to a huge level.
    if (TreeLevel > 0)
        --TreeLevel;
    AdjustLevel();
}

void TAcc_FrmRepBalancTotal::BtnExpandClick()
{
    Tree1->expandAll();
}

void TAcc_FrmRepBalancTotal::BtnCollapseClick()
{
    Tree1->collapseAll();
}

void TAcc_FrmRepBalancTotal::BtnPreviewClick()
{
    PreviewReport();
}

// Adds up the top nodes alone: a parent's amounts already include its branch, and reading deeper
// nodes too would count them again. Without data the footer shows zeros.
void TAcc_FrmRepBalancTotal::DisplayTotals()
{
    Money sums[8];
    TAbstractRecordSet *d = GetData();
    for (int i = 0; d && i < Tree1->topLevelItemCount(); ++i) {
        const int row = report::TReportTree::GetNodeIndex(Tree1->topLevelItem(i));
        // A node that has no row in the data adds nothing.
        if (row < 0 || row >= d->RowCount())
            continue;
        for (int c = 0; c < 8; ++c)
            sums[c] += btNumber(d->GetValue(row, c + 2));
    }
    QStringList footer{btTxt(Lang(), "Total", "الاجـــــمالي")};
    for (const Money &m : sums)
        footer << MoneyFmt(m);
    FooterGrid->SetColsCaptions(footer);
}

QStringList TAcc_FrmRepBalancTotal::FooterTexts() const
{
    return FooterGrid->ColsCaptions();
}

// Returns the image number doubled, plus 1 for a selected node: an expanded parent below level 1
// with kind 0 has image 4 and gives 8, or 9 when selected. PaintNodes halves the result to get the
// image back.
int TAcc_FrmRepBalancTotal::NodeImage(QTreeWidgetItem *Node) const
{
    TAbstractRecordSet *d = GetData();
    const int row = report::TReportTree::GetNodeIndex(Node);
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 3)
        return 0;
    const int c = d->FieldsCount();
    const int level = TreeNodeLevel(Node);
    const bool children = Node->childCount() > 0;
    int image = 0;
    // At level 1 the code length decides: length 5 gives (5 - 2) % 3 = 0 and image 2, length 6
    // gives 1 and image 1.
    if (level == 1)
        image = (d->GetValue(row, c - 3).toLongLong() - 2) % 3 == 0 ? 2 : 1;
    else if (level > 1 && d->GetValue(row, c - 2).toLongLong() < 0)
        image = children ? (Node->isExpanded() ? 9 : 8) : 6;
    else if (level > 1)
        image = children ? (Node->isExpanded() ? 4 : 3) : (d->GetValue(row, c - 1).toLongLong() > 0 ? 7 : 5);
    return image * 2 + (Node->isSelected() ? 1 : 0);
}

// Runs again whenever a node opens or closes, as its folder icon depends on that, and after each
// display, which brings new nodes.
void TAcc_FrmRepBalancTotal::PaintNodes()
{
    QStyle *st = style();
    for (QTreeWidgetItemIterator it(Tree1); *it; ++it) {
        QTreeWidgetItem *n = *it;
        const int level = TreeNodeLevel(n);
        // The images as the style draws folders and files: main accounts open or closed,
        // leaves as files.
        const int image = NodeImage(n) / 2;
        const QStyle::StandardPixmap pix = image == 4 || image == 9 || image == 0 ? QStyle::SP_DirOpenIcon
                                           : image == 3 || image == 8 || image == 1 || image == 2
                                               ? QStyle::SP_DirClosedIcon
                                               : QStyle::SP_FileIcon;
        n->setIcon(0, st->standardIcon(pix));
        // Colours written as blue, green and red bytes: FED0CD, DEFEFC, E1FFE2.
        QColor back;
        if (level == 0)
            back = QColor(0xCD, 0xD0, 0xFE);
        else if (level == 1)
            back = QColor(0xFC, 0xFE, 0xDE);
        else if (n->childCount() > 0)
            back = QColor(0xE2, 0xFF, 0xE1);
        for (int c = 0; c < Tree1->columnCount(); ++c) {
            // Leaves below level 1 get no colour here and keep the background they have.
            if (back.isValid())
                n->setBackground(c, back);
            // Amounts start at column 2 with a debit, so even columns are the red debits and odd
            // ones the green credits.
            if (c >= 2)
                n->setForeground(c, c % 2 == 0 ? QColor(Qt::red) : QColor(0, 0x80, 0));
            else
                n->setForeground(c, level == 0 ? QColor(Qt::blue) : QColor(Qt::black));
        }
    }
}

// Band i lies over tree columns 2i and 2i + 1, footer cell i under column i + 1. With tree columns
// of 100 pixels the bands become 209, 199 and three times 198, the footer cells 209 and eight
// times 99. No width goes below 1.
void TAcc_FrmRepBalancTotal::FitHeader()
{
    if (Tree1->columnCount() < 10 || HeaderGrid->ColCount() < 5 || FooterGrid->ColCount() < 9)
        return;
    auto w = [this](int c) { return Tree1->columnWidth(c); };
    TVGridColumns *head = HeaderGrid->Columns();
    head->Items(0)->SetWidth(qMax(1, w(0) + w(1) + 9));
    head->Items(1)->SetWidth(qMax(1, w(2) + w(3) - 1));
    for (int i = 2; i <= 4; ++i)
        head->Items(i)->SetWidth(qMax(1, w(2 * i) + w(2 * i + 1) - 2));
    TVGridColumns *foot = FooterGrid->Columns();
    foot->Items(0)->SetWidth(head->Items(0)->Width());
    for (int i = 1; i <= 8; ++i)
        foot->Items(i)->SetWidth(qMax(1, w(i + 1) - 1));
}

void TAcc_FrmRepBalancTotal::resizeEvent(QResizeEvent *e)
{
    TAcc_FrmRepTree::resizeEvent(e);
    // A resize can come before the report object exists; it is then left to the base alone.
    if (GetRep()) {
        FitTreeCols();
        FitHeader();
    }
}

// Only looks at the resize and passes the event on. Returning true here would keep the viewport
// from handling it.
bool TAcc_FrmRepBalancTotal::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Resize && Tree1 && Watched == Tree1->viewport() && GetRep()) {
        FitTreeCols();
        FitHeader();
    }
    return TAcc_FrmRepTree::eventFilter(Watched, Event);
}

// Codes from 1000 read the caption grid and codes from 5000 the footer grid by index, so 1002
// gives the third band's heading. An index past the last caption gives an empty text.
QString TAcc_FrmRepBalancTotal::RepReadTextField(int FieldCode)
{
    if (FieldCode == 10)
        return GetDateInfo(Fd, Td);
    if (FieldCode == 11)
        return QString();
    if (FieldCode >= 1000 && FieldCode <= 1999)
        return HeaderGrid->ColsCaptions().value(FieldCode - 1000);
    if (FieldCode >= 5000 && FieldCode <= 6000)
        return FooterGrid->ColsCaptions().value(FieldCode - 5000);
    return TAcc_FrmRepTree::RepReadTextField(FieldCode);
}

// The base fills the style first, so the values set here win. The turned A4 page applies only
// outside the setup form and stored settings, but the header height is set in every case, because
// OnCreateSec places its lines by it.
void TAcc_FrmRepBalancTotal::SetRepStyle(TRepStyle &RepStyle)
{
    TAcc_FrmRepTree::SetRepStyle(RepStyle);
    if (!RepStyle.SetupForm && !RepStyle.LoadFromDb) {
        // A4 turned: the page keeps its upright size and the orientation turns it.
        RepStyle.PaperWidth = 210;
        RepStyle.PaperHeight = 297;
        RepStyle.PaperOrient = vrpoLandscape;
    }
    // Three lines as high as the printed rows: the period, the group headings and, 1 mm lower,
    // the columns' captions.
    RepStyle.DetHeaderHeight = float(3 * PrintedRowMm() + 1);
}

int TAcc_FrmRepBalancTotal::GetRowHeight(int) { return HeaderGrid->RowHeights(0); }

// Heading i belongs to printed columns 2i and 2i + 1, the same pairs as in FitHeader: heading 2
// spans columns 4 and 5.
QList<TColSpanText> TAcc_FrmRepBalancTotal::GetColSpans()
{
    QList<TColSpanText> out;
    const QStringList captions = HeaderGrid->ColsCaptions();
    for (int i = 0; i < 5 && i < captions.size(); ++i)
        out.append({2 * i, 2 * i + 1, captions[i], BtGroupFontSize, true});
    return out;
}

void TAcc_FrmRepBalancTotal::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TAcc_FrmRepTree::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec || SecId != rsTableHeader)
        return;
    const double h = PrintedRowMm();
    {
        // The period has the first line to itself (field 11 stays empty here): as wide as the
        // band, its dates are read whole.
        SectionFont font(Sec, BtGroupFontSize, true);
        textField(Sec, 10, 0, 0, Sec->GetWidth(), h, build::taBidi, vrhfaLeft);
    }
    // Each heading is as wide as its two detail columns together, so it stays over them whatever
    // widths they get.
    std::vector<float> widths;
    std::vector<int> maps;
    for (int i = 0; i < 5; ++i) {
        widths.push_back(float(SumOfDetailsWidths(2 * i, 2 * i + 1)));
        maps.push_back(i);
    }
    {
        // The group headings right above the captions, which the table puts at the band's foot.
        SectionFont font(Sec, BtGroupFontSize, true);
        // Placed by measuring up from the band's foot. With rows of 6 mm the band is 19 mm high
        // and this line starts at 19 - 12 - 1 = 6, right under the period, and ends 1 mm above the
        // captions. RepReadTextField answers the codes from 1000.
        CreateArrayText(Sec, rsTableHeader, 1000, widths, maps, 0, 4, RepStyle.DetHeaderHeight - 2 * h - 1, h,
                        GetRep()->Page_NetWidth(), nullptr, BtGroupFill);
    }
    // Leaves the band with a plain 10-point default font instead of the bold heading font.
    TVR_Font f = Sec->GetDefFont();
    f.Size = 10;
    f.Style = 0;
    Sec->SetDefFont(f);
}

double TAcc_FrmRepBalancTotal::PrintedRowMm() const
{
    // Until a report object exists, 22 pixels stand for the row height.
    return Pix2mm(GetRep() ? GetRep()->GetRowHeight(0) : 22);
}

// ---- the cost centres ------------------------------------------------------------------------

void TAcc_FrmRepCostBalancTree::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 145;
    ADesignLang = loLatin;
}

QString TAcc_FrmRepCostBalancTree::ReportTitle() const
{
    return btTxt(Lang(), "Cost Centres Balance", "ميزان مراكز التكلفة");
}

QString TAcc_FrmRepCostBalancTree::GetSql()
{
    // This statement has its own field order, given by this class's StatementCols: one field
    // fewer, with the code serving as the tree key too. The two have to change together.
    return GetRepCostBalanceTree(Fd, Td);
}

void RegisterBalanceTreeReports()
{
    RegisterFormClass<TAcc_FrmRepBalancTotal>(QStringLiteral("TAcc_FrmRepBalancTotal"), true);
    RegisterFormClass<TAcc_FrmRepCostBalancTree>(QStringLiteral("TAcc_FrmRepCostBalancTree"), true);
}
