/*
 * Shows receipts as a grouped tree and prints the same tree. The button handler copies the filters
 * into fields, DisplayReport has the base load the rows, and colours and pictures are then set
 * from each node's depth. GetSql reads only those fields, so a changed filter does not reach the
 * query until the button is pressed. A separate grid above the tree carries the captions of three
 * column groups, and its widths must follow the tree's columns. MaxTreeLevel, counted from the
 * chosen layout, separates groups from receipts in both the cell texts and the printed fonts.
 */
#include "reports/salesmen/FrmCollectAnalysis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/DataModule.h"
#include "appcore/RepStyle.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportGrid.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepFilters.h"
#include "trade/SalesRepSql.h"

using namespace report;

namespace {

// Fields 0 to 8 of the record set fill the nine tree columns. These come after them and steer the
// display instead: the order code that places a row, its level, the kind of a period row and its
// date.
constexpr int CaOrderField = 9, CaLevelField = 10, CaKindField = 11, CaDateField = 12;
constexpr unsigned CaGroupFill = 0xDFDFDF;

// Any language other than Arabic gets the Latin text. Both are read as UTF-8, so the source must
// stay in that encoding.
QString caTxt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

QPushButton *caButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

} // namespace

// Builds and connects the widgets only. Captions, combo items and dates are filled later by
// LoadFormStrings, LoadLayouts and FormCreate. The object names are set by hand because there is
// no form file to give them.
TSale_FrmCollectAnalysis::TSale_FrmCollectAnalysis(QWidget *AOwner) : TGnrl_FrmBaseRepTreeMem(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmCollectAnalysis"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    Period = new TRepPeriodBox(ClientArea());
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    row->addWidget(Period, 1);
    LblRepTree = new QLabel(ClientArea());
    LblRepTree->setObjectName(QStringLiteral("LblRepTree"));
    CmbRepTree = new QComboBox(ClientArea());
    CmbRepTree->setObjectName(QStringLiteral("CmbRepTree"));
    CmbRepTree->setMinimumWidth(180);
    LblPeriod = new QLabel(ClientArea());
    LblPeriod->setObjectName(QStringLiteral("LblPeriod"));
    CmbPeriod = new QComboBox(ClientArea());
    CmbPeriod->setObjectName(QStringLiteral("CmbPeriod"));
    chkShowDetails = new QCheckBox(ClientArea());
    chkShowDetails->setObjectName(QStringLiteral("chkShowDetails"));
    chkShowDetails->setChecked(true);
    // The collections are the company's, whichever branch received them: the branch
    // filter stays hidden.
    LblBranch = new QLabel(ClientArea());
    LblBranch->setObjectName(QStringLiteral("LblBranch"));
    CmbBranches = new QComboBox(ClientArea());
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    LblBranch->hide();
    CmbBranches->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{LblRepTree, CmbRepTree, LblPeriod, CmbPeriod, chkShowDetails})
        row->addWidget(w);
    BtnDisplayReport = caButton(ClientArea(), "BtnDisplayReport");
    BtnDisplayReport->setDefault(true);
    BtnPreview = caButton(ClientArea(), "BtnPreview");
    BtnExpand = caButton(ClientArea(), "BtnExpand");
    BtnCollapse = caButton(ClientArea(), "BtnCollapse");
    for (QPushButton *b : {BtnDisplayReport, BtnPreview, BtnExpand, BtnCollapse})
        row->addWidget(b);
    outer->addLayout(row);
    HeaderGrid = NewRepGrid(ClientArea(), QStringLiteral("HeaderGrid"), {300, 300, 300});
    // Only the captions of the column groups show: no row under them, nothing to choose.
    HeaderGrid->SetRowHeights(1, 0);
    HeaderGrid->SetScrollBars(TCustomVGrid::ssNone);
    HeaderGrid->setFixedHeight(HeaderGrid->RowHeights(0) + 4);
    HeaderGrid->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(HeaderGrid);
    Tree1 = new QTreeWidget(ClientArea());
    Tree1->setObjectName(QStringLiteral("Tree1"));
    Tree1->setColumnCount(9);
    outer->addWidget(Tree1, 1);
    resize(1100, 600);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    connect(BtnExpand, &QPushButton::clicked, this, [this] { Tree1->expandAll(); });
    connect(BtnCollapse, &QPushButton::clicked, this, [this] { Tree1->collapseAll(); });
    // Dragging a column edge in the tree moves the group captions above it as well.
    connect(Tree1->header(), &QHeaderView::sectionResized, this, [this] { FitHeader(); });
    // A node's picture follows its state: opened, closed, chosen.
    connect(Tree1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *n) { PaintNodeImage(n); });
    connect(Tree1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *n) { PaintNodeImage(n); });
    connect(Tree1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *Now, QTreeWidgetItem *Before) {
        // Both nodes are repainted because the picture depends on being current: the old one must
        // lose its chosen picture. Either may be null, which PaintNodeImage ignores.
        PaintNodeImage(Before);
        PaintNodeImage(Now);
    });
}

void TSale_FrmCollectAnalysis::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3190;
    ADesignLang = loLatin;
}

void TSale_FrmCollectAnalysis::FormCreate()
{
    // The base is told which field holds the order code, since it places each row under its parent
    // by that code.
    SetRepTree(Tree1, CaOrderField);
    // Without a helper or a picture list the images stay empty, and PaintNodeImage then leaves the
    // nodes without icons.
    if (AppBaseHelper && TreeImgListIndex >= 0)
        FTreeImages = AppBaseHelper->ImgesLists(TreeImgListIndex);
    for (TDateEdit *d : {Period->EdtFrom, Period->EdtTo}) {
        // The period starts as today to today with both ends switched on; a null date is allowed
        // so that an end can be cleared.
        d->SetAllowNullDate(true);
        d->SetMyDate(Date());
    }
    Period->ChkFrom->setChecked(true);
    Period->ChkTo->setChecked(true);
    // A stretched last section would take its own width and upset the widths set by FitCols.
    Tree1->header()->setStretchLastSection(false);
    repfilt::FillUserBranches(CmbBranches);
    RefillOnLangChange(CmbBranches, [this] { repfilt::FillUserBranches(CmbBranches); });
    LoadLayouts();
    FitCols();
}

// Refills both combos in the current language while keeping the chosen positions. It runs at
// creation and again whenever the captions are loaded, so the selection is saved by index: the
// texts themselves change with the language.
void TSale_FrmCollectAnalysis::LoadLayouts()
{
    // An empty combo reports -1, which becomes 0, the first layout.
    const int layout = qMax(0, CmbRepTree->currentIndex());
    QStringList layouts;
    SalesEngine::GetRepSalesmenCollectRepType(layouts);
    CmbRepTree->clear();
    CmbRepTree->addItems(layouts);
    // If the new list is shorter the last entry is taken, and an empty list gives -1, no
    // selection.
    CmbRepTree->setCurrentIndex(qMin(layout, CmbRepTree->count() - 1));
    // The first fill has no earlier choice and starts on 3, Month. The item order is a contract:
    // the index is passed on as PeriodType, with 0 for no period grouping.
    const int period = CmbPeriod->count() > 0 ? CmbPeriod->currentIndex() : 3;
    const TLangOption l = Lang();
    CmbPeriod->clear();
    CmbPeriod->addItems({caTxt(l, "None", "بدون"), caTxt(l, "Day", "يوم"), caTxt(l, "Week", "اسبوع"),
                         caTxt(l, "Month", "شهر")});
    CmbPeriod->setCurrentIndex(qBound(0, period, 3));
}

void TSale_FrmCollectAnalysis::LoadFormStrings()
{
    const TLangOption l = Lang();
    setWindowTitle(caTxt(l, "Salesmen Collections Analysis", "تحليل تحصيلات رجال البيع"));
    Period->SetCaptions(caTxt(l, "From", "من"), caTxt(l, "To", "إلى"));
    LblRepTree->setText(caTxt(l, "Report content", "محتوى التقرير"));
    LblPeriod->setText(caTxt(l, "Period grouping", "تجميع المدة"));
    LblBranch->setText(caTxt(l, "Branch", "الفرع"));
    chkShowDetails->setText(caTxt(l, "Show details", "عرض التفاصيل"));
    BtnDisplayReport->setText(caTxt(l, "Show", "عرض النتائج"));
    BtnPreview->setText(caTxt(l, "Preview", "معاينة"));
    BtnExpand->setText(caTxt(l, "Expand All", "اظهار الكل"));
    BtnCollapse->setText(caTxt(l, "Collapse All", "اخفاء الكل"));
    HeaderGrid->SetColsCaptions({caTxt(l, "Collections", "التحصيلات"), caTxt(l, "Customer", "العميل"),
                                 caTxt(l, "Document", "بيانات المستند")});
    Tree1->setHeaderLabels({caTxt(l, "Name", "الاسم"), caTxt(l, "Count", "العدد"), caTxt(l, "Value", "القيمة"),
                            caTxt(l, "Code", "الكود"), caTxt(l, "Name", "الاسم"), caTxt(l, "Value", "القيمة"),
                            caTxt(l, "Number", "رقم"), caTxt(l, "Date", "تاريخ"), caTxt(l, "Safe", "الخزينة")});
    TGnrl_FrmBaseRepTreeMem::LoadFormStrings();
    LoadLayouts();
}

void TSale_FrmCollectAnalysis::LangChanged()
{
    TGnrl_FrmBaseRepTreeMem::LangChanged();
    // The columns follow the reading direction; the rows come again in the new language.
    Tree1->setLayoutDirection(Lang() == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
    // Only a report already on show is run again. This goes through the button handler, so the
    // filters are read afresh too.
    if (GetData())
        BtnDisplayReportClick();
}

// Takes a snapshot of the filters. The query, the cell texts and the printing use these fields, so
// they must be set before DisplayReport.
void TSale_FrmCollectAnalysis::BtnDisplayReportClick()
{
    // A layout names its groups separated by slashes, so the number of groups is the slashes plus
    // one: a text with two slashes gives 3. The layout texts must keep that separator in both
    // languages.
    MaxTreeLevel = 1 + int(CmbRepTree->currentText().count(QLatin1Char('/')));
    Period->GetRange(Fd, Td);
    BranchId = repfilt::ComboId(CmbBranches);
    // The eleven layouts are numbered 0 to 10. The bound also turns an index of -1 into 0 before
    // the cast, which would otherwise make it 255.
    RepOrder = quint8(qBound(0, CmbRepTree->currentIndex(), 10));
    PeriodType = quint8(qBound(0, CmbPeriod->currentIndex(), 3));
    ShowDet = chkShowDetails->isChecked() ? 1 : 0;
    DisplayReport();
}

void TSale_FrmCollectAnalysis::DisplayReport()
{
    if (!GetRep() || !GetRep()->GetTree())
        return;
    TGnrl_FrmBaseRepTreeMem::DisplayReport();
    // Painting has to wait until the base has filled the tree, because a node's colours depend on
    // its depth and on whether it has children.
    PaintNodes();
}

QString TSale_FrmCollectAnalysis::GetSql()
{
    // No branch condition: a salesman's collections count wherever they were received.
    return SalesEngine::GetRepSalesmenCollectTree(Fd, Td, PeriodType, RepOrder, ShowDet);
}

// Turns a raw field into the text of a cell. The order of the tests matters: the name column is
// settled first, then the blanks of receipt rows, and only then the formats by column.
QString TSale_FrmCollectAnalysis::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    TAbstractRecordSet *d = GetData();
    // The field count is checked because the kind and date fields are read below; a shorter record
    // set falls through to the plain text.
    if (ACol == 0 && d && ARow >= 0 && ARow < d->RowCount() && d->FieldsCount() > CaDateField) {
        // A period row names its day, week or month.
        const int kind = d->GetValue(ARow, CaKindField).toInt();
        // The value of a period row is a number whose meaning depends on the kind: a date for a
        // day, otherwise the number of the week or month. For kind 2 a value of 14 gives the
        // combo's text followed by 14; for kind 3 a value of 5 gives the name of the fifth month
        // and the year taken from the date field.
        const int n = Value.toInt();
        const int date = d->GetValue(ARow, CaDateField).toInt();
        if (kind == 1)
            return DateToStr(n) + QStringLiteral(" - ") + GetDayName(date);
        if (kind == 2)
            return CmbPeriod->currentText() + QLatin1Char(' ') + QString::number(n);
        if (kind == 3)
            return GetMonthName(n) + QStringLiteral(" - ") + QString::number(GetYear(date));
        return Value.toString();
    }
    // A receipt (a leaf below the groups) has no count and no group value.
    if ((ACol == 1 || ACol == 2) && d && ARow >= 0 && ARow < d->RowCount() && d->FieldsCount() > CaLevelField
        && d->GetValue(ARow, CaLevelField).toInt() >= MaxTreeLevel)
        return QString();
    // Both value columns are blank for a null or empty field. The document's own value, column 5,
    // is also blank when it is zero or not a number, while a group total of zero is still printed.
    if (ACol == 2 || ACol == 5) {
        if (Value.isNull() || Value.toString().isEmpty())
            return QString();
        bool ok = false;
        const Money m = Money::fromString(Value.toString().trimmed(), &ok);
        return ACol == 5 && (!ok || m == Money()) ? QString() : MoneyFmt(m);
    }
    // Dates are whole numbers here; zero or less means no date and stays blank.
    if (ACol == 7)
        return Value.isNull() || Value.toInt() <= 0 ? QString() : DateToStr(Value.toInt());
    return Value.toString();
}

// Visits every node, parents before children, and sets colours by depth. Levels count from 0, and
// a node deeper than level 1 gets a background only if it has children, so receipts keep the plain
// one.
void TSale_FrmCollectAnalysis::PaintNodes()
{
    for (QTreeWidgetItemIterator it(Tree1); *it; ++it) {
        QTreeWidgetItem *n = *it;
        const int level = TreeNodeLevel(n);
        // Colours written as blue, green and red bytes: FED0CD, DEFEFC, E1FFE2.
        QColor back;
        if (level == 0)
            back = QColor(0xCD, 0xD0, 0xFE);
        else if (level == 1)
            back = QColor(0xFC, 0xFE, 0xDE);
        else if (n->childCount() > 0)
            back = QColor(0xE2, 0xFF, 0xE1);
        const QColor fore = level == 0 ? QColor(Qt::red) : level == 1 ? QColor(Qt::blue)
                            : level == 2 ? QColor(0, 0x80, 0) : QColor(Qt::black);
        for (int c = 0; c < Tree1->columnCount(); ++c) {
            // A default QColor is invalid, which marks the rows that keep the tree's own
            // background.
            if (back.isValid())
                n->setBackground(c, back);
            n->setForeground(c, fore);
        }
        PaintNodeImage(n);
    }
}

// The level is tested before the children, so levels 0 and 1 keep one picture whether open or
// closed. For example, an expanded node on level 2 that is selected has k 4 and gives 9, and an
// unselected leaf there gives 10.
int TSale_FrmCollectAnalysis::NodeImageIndex(const QTreeWidgetItem *Node, int Column, bool Selected)
{
    if (!Node || Column != 0)
        return -1;
    const int level = TreeNodeLevel(Node);
    int k = 5;
    if (level == 0)
        k = 0;
    else if (level == 1)
        k = 1;
    else if (Node->childCount() > 0)
        k = Node->isExpanded() ? 4 : 3;
    return 2 * k + (Selected ? 1 : 0);
}

void TSale_FrmCollectAnalysis::PaintNodeImage(QTreeWidgetItem *Node)
{
    if (!Node || FTreeImages.isEmpty())
        return;
    const int i = NodeImageIndex(Node, 0, Node == Tree1->currentItem());
    // An index outside the list clears the icon instead of reading past the end.
    Node->setIcon(0, i >= 0 && i < FTreeImages.size() ? QIcon(QPixmap::fromImage(FTreeImages[i])) : QIcon());
}

void TSale_FrmCollectAnalysis::FitCols()
{
    // The design widths (the name column the widest) scaled to the tree's width; a tree not
    // laid out yet keeps them as they are.
    const int widths[] = {250, 50, 90, 70, 160, 90, 80, 80, 100};
    for (int c = 0; c < 9; ++c)
        Tree1->setColumnWidth(c, widths[c]);
    // Below about 200 pixels the tree has no useful size yet, so scaling is left to a later
    // resize.
    if (Tree1->viewport()->width() > 200)
        FitTreeCols();
    // Called outright because the header signals only sections whose width really changes.
    FitHeader();
}

// Gives each group caption the summed width of its tree columns: 0 to 2, 3 to 4 and 5 to 8. With
// the unscaled design widths that is 390, 230 and 350. OnCreateSec uses the same split for paper,
// so the two must change together.
void TSale_FrmCollectAnalysis::FitHeader()
{
    if (Tree1->columnCount() < 9 || HeaderGrid->ColCount() < 3)
        return;
    auto w = [this](int c) { return Tree1->columnWidth(c); };
    TVGridColumns *head = HeaderGrid->Columns();
    // At least one pixel is kept, so a group whose columns are all squeezed to nothing still has a
    // valid width.
    head->Items(0)->SetWidth(qMax(1, w(0) + w(1) + w(2)));
    head->Items(1)->SetWidth(qMax(1, w(3) + w(4)));
    head->Items(2)->SetWidth(qMax(1, w(5) + w(6) + w(7) + w(8)));
}

void TSale_FrmCollectAnalysis::resizeEvent(QResizeEvent *e)
{
    TGnrl_FrmBaseRepTreeMem::resizeEvent(e);
    // A resize can arrive before the report core exists; the columns are then left for FormCreate
    // to fit.
    if (GetRep())
        FitCols();
}

QString TSale_FrmCollectAnalysis::RepReadTextField(int FieldCode)
{
    if (FieldCode == 10)
        return GetDateInfo(Fd, Td);
    // Codes from 1000 are positions in the caption grid: 1001 gives the second group caption, and
    // a position past the end gives an empty text.
    if (FieldCode >= 1000 && FieldCode <= 1999)
        return HeaderGrid->ColsCaptions().value(FieldCode - 1000);
    return TGnrl_FrmBaseRepTreeMem::RepReadTextField(FieldCode);
}

// The page defaults apply only to a fresh style. One being edited in the setup form or loaded from
// the database keeps its own paper and orientation.
void TSale_FrmCollectAnalysis::SetRepStyle(TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepTreeMem::SetRepStyle(RepStyle);
    if (!RepStyle.SetupForm && !RepStyle.LoadFromDb) {
        // A4 turned: the renderers turn an upright page.
        RepStyle.PaperWidth = 210;
        RepStyle.PaperHeight = 297;
        RepStyle.PaperOrient = vrpoLandscape;
        // Every column is printed: the widths are scaled to the page.
        RepStyle.ExpandToFitPage = true;
    }
    // Set in every case, as the header band holds three rows: the period, the groups and the
    // column captions, plus 1 mm. A row of 5 mm gives a band of 16.
    RepStyle.DetHeaderHeight = float(3 * rowHeightMm(HeaderGrid) + 1);
}

// The font is set before the base is called, so that it is already the section's default when the
// base does its part. The additions below belong to the table header alone.
void TSale_FrmCollectAnalysis::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    // Every band in small Tahoma, so that nine columns fit a turned page.
    if (Sec) {
        TVR_Font f = Sec->GetDefFont();
        f.Name = QStringLiteral("tahoma");
        f.Size = 7;
        Sec->SetDefFont(f);
    }
    TGnrl_FrmBaseRepTreeMem::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec || SecId != rsTableHeader)
        return;
    // Over the columns' captions: the three groups in grey (fields 1000 to 1002), and the
    // period above them.
    const double h = rowHeightMm(HeaderGrid);
    {
        SectionFont font(Sec, 7, true);
        textField(Sec, 10, 0, 0, 80, h, build::taBidi, vrhfaLeft);
        // The sums follow the printed widths of the columns, so the group captions stay over their
        // columns after scaling to the page.
        const std::vector<float> widths{float(SumOfDetailsWidths(0, 2)), float(SumOfDetailsWidths(3, 4)),
                                        float(SumOfDetailsWidths(5, 8))};
        // Each number is added to the base code 1000, giving the codes that RepReadTextField
        // answers from the caption grid.
        const std::vector<int> maps{0, 1, 2};
        CreateArrayText(Sec, rsTableHeader, 1000, widths, maps, 0, 2, 2 * h, h, GetRep()->Page_NetWidth(), nullptr,
                        CaGroupFill);
    }
}

void TSale_FrmCollectAnalysis::PrintField(TVR_Field *RepField, TVR_Canvas *Canvas, double &x1, double &x2, double &y1,
                                          double &y2)
{
    // The base goes first because it sets the positions, and the indent below is a correction of
    // what it leaves in x1.
    TGnrl_FrmBaseRepTreeMem::PrintField(RepField, Canvas, x1, x2, y1, y2);
    if (!RepField || RepField->GetFieldType() != vrftDbText || !GetRep())
        return;
    // The printed row is matched to its tree node by row number. Without a node there is no level,
    // and the base's result stands.
    QTreeWidgetItem *node = GetRep()->RepList().value(GetRep()->CurrentRow());
    if (!node)
        return;
    const int level = TreeNodeLevel(node);
    // Levels counted from 1 here: the groups are 1 to MaxTreeLevel, the receipts below.
    const int shown = level + 1;
    if (auto *text = dynamic_cast<TVR_FCustomText *>(RepField)) {
        TVR_Font f = text->GetFont();
        f.Size = FSizes[qBound(0, level, 5)];
        // With three groups, levels 0 and 1 are bold, level 2 is bold only when receipts are
        // listed under it, and the receipts on level 3 never are.
        f.Style = shown < MaxTreeLevel || (shown == MaxTreeLevel && ShowDet == 1) ? 1 : 0;
        text->SetFont(f);
    }
    // The name moves right by its level: 3 mm a level (the tree base gave 6).
    if (RepField->GetFieldCode() == 0)
        x1 -= 3.0 * level;
}
