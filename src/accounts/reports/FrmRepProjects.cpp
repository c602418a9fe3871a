#include "accounts/reports/FrmRepProjects.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "accounts/AccCacheLists.h"
#include "accounts/AccConsts.h"
#include "accounts/ProjectsEngine.h"
#include "accounts/forms/AccPanelTree.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/AppMessage.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/ReportCore.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

// The grey of the printed captions (red, green and blue 223).
constexpr unsigned PjGroupFill = 0xDFDFDF;

QString pjTxt(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

QPushButton *pjButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    return b;
}

// A grid of one caption row over or under the report rows.
TCustomVStringGrid *pjBandGrid(QWidget *Parent, const char *Name, int Cols)
{
    QList<int> widths;
    for (int i = 0; i < Cols; ++i)
        widths << 100;
    TCustomVStringGrid *g = NewRepGrid(Parent, QString::fromLatin1(Name), widths);
    g->SetRowCount(1);
    g->SetScrollBars(TCustomVGrid::ssNone);
    g->setFixedHeight(g->RowHeights(0) + 4);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

Money pjMoney(const QVariant &Value)
{
    return Money::fromString(Value.toString());
}

// The statement's rows, read by running it as a script, kept in memory.
std::unique_ptr<TAbstractRecordSet> pjRunReport(const QString &Sql, TAbstractDbEngine *Engine)
{
    TProjectsEngine e(Engine);
    std::unique_ptr<TAbstractRecordSet> rs = e.OpenReport(Sql);
    if (!rs)
        return nullptr;
    auto mem = std::make_unique<TMemoryRecordSet>();
    mem->Assign(rs.get());
    return mem;
}

} // namespace

// ---- the progress tree ----------------------------------------------------------------------

TAcc_FrmCCProgressTree::TAcc_FrmCCProgressTree(QWidget *AOwner) : TAcc_FrmRepTree(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmCCProgressTree"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    Period = new TRepPeriodBox(ClientArea());
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    row->addWidget(Period, 1);
    BtnDisplayReport = pjButton(ClientArea(), "BtnDisplayReport");
    BtnDisplayReport->setDefault(true);
    BtnPreview = pjButton(ClientArea(), "BtnPreview");
    BtnShowLevel = pjButton(ClientArea(), "BtnShowLevel");
    BtnHideLevel = pjButton(ClientArea(), "BtnHideLevel");
    BtnExpand = pjButton(ClientArea(), "BtnExpand");
    BtnCollapse = pjButton(ClientArea(), "BtnCollapse");
    for (QPushButton *b : {BtnDisplayReport, BtnPreview, BtnShowLevel, BtnHideLevel, BtnExpand, BtnCollapse})
        row->addWidget(b);
    outer->addLayout(row);
    HeaderGrid = pjBandGrid(ClientArea(), "HeaderGrid", 11);
    outer->addWidget(HeaderGrid);
    Tree = new QTreeWidget(ClientArea());
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setColumnCount(12);
    Tree->header()->hide();
    outer->addWidget(Tree, 1);
    resize(1000, 600);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    connect(BtnShowLevel, &QPushButton::clicked, this, [this] { ShowLevel(); });
    connect(BtnHideLevel, &QPushButton::clicked, this, [this] { HideLevel(); });
    connect(BtnExpand, &QPushButton::clicked, Tree, &QTreeWidget::expandAll);
    connect(BtnCollapse, &QPushButton::clicked, Tree, &QTreeWidget::collapseAll);
    connect(Tree->header(), &QHeaderView::sectionResized, this, [this] { HeaderWidths(); });
}

void TAcc_FrmCCProgressTree::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 149;
    ADesignLang = loLatin;
}

void TAcc_FrmCCProgressTree::FormCreate()
{
    SetRepTree(Tree, 0);
    for (TDateEdit *d : {Period->EdtFrom, Period->EdtTo}) {
        d->SetAllowNullDate(true);
        d->SetDate(0);
    }
    Period->ChkFrom->setChecked(true);
    Period->ChkTo->setChecked(true);
    HeaderWidths();
}

void TAcc_FrmCCProgressTree::LoadFormStrings()
{
    const TLangOption l = Lang();
    setWindowTitle(pjTxt(l, "Projects Progress", "شجرة الإنجاز"));
    Period->SetCaptions(pjTxt(l, "From", "من"), pjTxt(l, "To", "إلى"));
    BtnDisplayReport->setText(pjTxt(l, "Show", "عرض"));
    BtnPreview->setText(pjTxt(l, "Preview", "معاينة"));
    BtnShowLevel->setText(pjTxt(l, "Level +", "مستوى +"));
    BtnHideLevel->setText(pjTxt(l, "Level -", "مستوى -"));
    BtnExpand->setText(pjTxt(l, "Expand", "توسيع"));
    BtnCollapse->setText(pjTxt(l, "Collapse", "طي"));
    HeaderGrid->SetColsCaptions(
        l == loArabic ? QStringList{QStringLiteral("الحساب"), QStringLiteral("النسبة"), QStringLiteral("الكمية"),
                                    QStringLiteral("المنفذ"), QStringLiteral("نسبة التنفيذ"), QStringLiteral("البداية"),
                                    QStringLiteral("النهاية"), QStringLiteral("أول"), QStringLiteral("آخر"),
                                    QStringLiteral("السابق"), QStringLiteral("الحركة")}
                      : QStringList{QStringLiteral("Account"), QStringLiteral("Per cent"), QStringLiteral("Quantity"),
                                    QStringLiteral("Executed"), QStringLiteral("Executed %"), QStringLiteral("Start"),
                                    QStringLiteral("End"), QStringLiteral("First"), QStringLiteral("Last"),
                                    QStringLiteral("Previous"), QStringLiteral("Movement")});
    TAcc_FrmRepTree::LoadFormStrings();
}

void TAcc_FrmCCProgressTree::LangChanged()
{
    TAcc_FrmRepTree::LangChanged();
    Tree->setLayoutDirection(Lang() == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
    if (GetData())
        DisplayReport();
}

void TAcc_FrmCCProgressTree::HeaderWidths()
{
    // The first header cell over the code and the name.
    if (Tree->columnCount() < 12 || HeaderGrid->ColCount() < 11)
        return;
    HeaderGrid->Columns()->Items(0)->SetWidth(Tree->columnWidth(0) + Tree->columnWidth(1) + 9);
    for (int c = 1; c <= 10; ++c)
        HeaderGrid->Columns()->Items(c)->SetWidth(qMax(1, Tree->columnWidth(c + 1) - 1));
}

QString TAcc_FrmCCProgressTree::GetSql()
{
    QString sql;
    TProjectsEngine::GetRepCCActionHistoryTree(Fd, Td, sql);
    return sql;
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmCCProgressTree::CreatRepData(const QString &Sql)
{
    return pjRunReport(Sql, nullptr);
}

QString TAcc_FrmCCProgressTree::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    if (ACol <= 1)
        return Value.toString();
    if (ACol >= 6 && ACol <= 9) {
        const int day = Value.toInt();
        return day > 0 ? DateToStr(day) : QString();
    }
    return MoneyFmt(pjMoney(Value));
}

void TAcc_FrmCCProgressTree::BtnDisplayReportClick()
{
    Period->GetRange(Fd, Td);
    DisplayReport();
}

void TAcc_FrmCCProgressTree::DisplayReport()
{
    TAcc_FrmRepTree::DisplayReport();
    TreeLevel = 1;
    MaxTreeLevel = 0;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        unsigned level = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++level;
        MaxTreeLevel = qMax(MaxTreeLevel, level);
    }
    TreeLevel = qMin(TreeLevel, MaxTreeLevel);
    PaintNodes();
    AdjustLevel();
}

int TAcc_FrmCCProgressTree::NodeImage(QTreeWidgetItem *Node) const
{
    TAbstractRecordSet *d = GetData();
    const int row = Node ? Node->data(0, Qt::UserRole).toInt() : -1;
    if (!d || row < 0 || row >= d->RowCount() || d->FieldsCount() < 3)
        return 0;
    const int c = d->FieldsCount();
    int level = 0;
    for (QTreeWidgetItem *p = Node->parent(); p; p = p->parent())
        ++level;
    const bool children = Node->childCount() > 0;
    int image = 0;
    if (level == 0)
        image = 0;
    else if (level == 1)
        image = (d->GetValue(row, c - 3).toLongLong() - 2) % 3 != 0 ? 1 : 2;
    else if (d->GetValue(row, c - 2).toLongLong() < 0)
        image = children ? (Node->isExpanded() ? 9 : 8) : 6;
    else
        image = children ? (Node->isExpanded() ? 4 : 3) : (d->GetValue(row, c - 1).toLongLong() > 0 ? 7 : 5);
    return image * 2;
}

void TAcc_FrmCCProgressTree::PaintNodes()
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        QTreeWidgetItem *n = *it;
        int level = 0;
        for (QTreeWidgetItem *p = n->parent(); p; p = p->parent())
            ++level;
        // Colours written as blue, green and red bytes: FED0CD, DEFEFC, E1FFE2.
        QColor back;
        if (level == 0)
            back = QColor(0xCD, 0xD0, 0xFE);
        else if (level == 1)
            back = QColor(0xFC, 0xFE, 0xDE);
        else if (n->childCount() > 0)
            back = QColor(0xE2, 0xFF, 0xE1);
        for (int c = 0; c < Tree->columnCount(); ++c) {
            if (back.isValid())
                n->setBackground(c, back);
            n->setForeground(c, level == 0 ? QColor(Qt::blue) : QColor(Qt::black));
        }
    }
}

void TAcc_FrmCCProgressTree::AdjustLevel()
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        unsigned level = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++level;
        (*it)->setHidden(level > TreeLevel);
    }
    Tree->expandAll();
}

void TAcc_FrmCCProgressTree::ShowLevel()
{
    if (TreeLevel < MaxTreeLevel)
        ++TreeLevel;
    AdjustLevel();
}

void TAcc_FrmCCProgressTree::HideLevel()
{
    if (TreeLevel > 0)
        --TreeLevel;
    AdjustLevel();
}

QString TAcc_FrmCCProgressTree::RepReadTextField(int FieldCode)
{
    if (FieldCode == 10)
        return GetDateInfo(Fd, Td);
    if (FieldCode >= 1000 && FieldCode <= 1999) {
        const QStringList captions = HeaderGrid->ColsCaptions();
        return captions.value(FieldCode - 1000);
    }
    return TAcc_FrmRepTree::RepReadTextField(FieldCode);
}

void TAcc_FrmCCProgressTree::SetRepStyle(TRepStyle &RepStyle)
{
    TAcc_FrmRepTree::SetRepStyle(RepStyle);
    if (RepStyle.PaperWidth <= 0 || RepStyle.PaperHeight <= 0) {
        RepStyle.PaperWidth = 297;
        RepStyle.PaperHeight = 210;
        RepStyle.PaperOrient = vrpoLandscape;
    }
}

// ---- the works of a project's sites ---------------------------------------------------------

TAcc_FrmRepCCActionsTrans::TAcc_FrmRepCCActionsTrans(QWidget *AOwner) : TAcc_FrmRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepCCActionsTrans"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QHBoxLayout(ClientArea());
    Tree = new TAccPanelTree(ClientArea());
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->SetPnelsLayout(plVertical);
    Tree->setMinimumWidth(240);
    outer->addWidget(Tree);
    auto *right = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    Period = new TRepPeriodBox(ClientArea());
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    row->addWidget(Period, 1);
    BtnDisplayReport = pjButton(ClientArea(), "BtnDisplayReport");
    BtnDisplayReport->setDefault(true);
    BtnPreview = pjButton(ClientArea(), "BtnPreview");
    row->addWidget(BtnDisplayReport);
    row->addWidget(BtnPreview);
    right->addLayout(row);
    HeaderGrid = pjBandGrid(ClientArea(), "HeaderGrid", 5);
    right->addWidget(HeaderGrid);
    DetailsGrid = NewRepGrid(ClientArea(), QStringLiteral("DetailsGrid"), {80, 200, 90, 90, 90, 90, 90});
    right->addWidget(DetailsGrid, 1);
    FooterGrid = pjBandGrid(ClientArea(), "FooterGrid", 5);
    right->addWidget(FooterGrid);
    outer->addLayout(right, 1);
    FFooter = QStringList(QList<QString>(5));
    resize(1000, 600);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
    Tree->OnTreeItemChanged = [this](QTreeWidget *, TCustomAccount *Item) { TreeItemChanged(Item); };
}

void TAcc_FrmRepCCActionsTrans::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 152;
    ADesignLang = loLatin;
}

void TAcc_FrmRepCCActionsTrans::FormCreate()
{
    SetRepGrid(DetailsGrid);
    Tree->SetContentsType(taCostCenters);
    Tree->LoadTree();
    for (TDateEdit *d : {Period->EdtFrom, Period->EdtTo}) {
        d->SetAllowNullDate(true);
        d->SetDate(0);
    }
    Period->ChkFrom->setChecked(true);
    Period->ChkTo->setChecked(true);
    RepGridColsChanged();
}

void TAcc_FrmRepCCActionsTrans::LoadFormStrings()
{
    const TLangOption l = Lang();
    setWindowTitle(pjTxt(l, "Works Movement", "حركة الأعمال"));
    Period->SetCaptions(pjTxt(l, "From", "من"), pjTxt(l, "To", "إلى"));
    BtnDisplayReport->setText(pjTxt(l, "Show", "عرض"));
    BtnPreview->setText(pjTxt(l, "Preview", "معاينة"));
    HeaderGrid->SetColsCaptions({pjTxt(l, "Project", "المشروع"), pjTxt(l, "Works", "الأعمال"), pjTxt(l, "Works", "الأعمال"),
                                 pjTxt(l, "Executed quantity", "الكمية المنفذة"), pjTxt(l, "Percentage", "النسبة")});
    DetailsGrid->SetColsCaptions({pjTxt(l, "Code", "الرقم"), pjTxt(l, "Name", "الاسم"), pjTxt(l, "Quantity", "الكمية"),
                                  pjTxt(l, "Previous", "السابق"), pjTxt(l, "Executed", "المنفذ"),
                                  pjTxt(l, "After the movement", "بعد الحركة"), pjTxt(l, "Execution", "التنفيذ")});
    FFooter[0] = pjTxt(l, "Total", "الإجمالي");
    FooterGrid->SetColsCaptions(FFooter);
    TAcc_FrmRepGrid::LoadFormStrings();
}

void TAcc_FrmRepCCActionsTrans::LangChanged()
{
    TAcc_FrmRepGrid::LangChanged();
    if (GetData())
        DisplayReport();
}

bool TAcc_FrmRepCCActionsTrans::event(QEvent *e)
{
    // The cost centres changed: the tree reads them again.
    if (e->type() == AppMessageEvent::eventType() && static_cast<AppMessageEvent *>(e)->msg() == MsgAccountsChanged) {
        Tree->ReLoad();
        return true;
    }
    return TAcc_FrmRepGrid::event(e);
}

void TAcc_FrmRepCCActionsTrans::TreeItemChanged(TCustomAccount *Item)
{
    if (!Item)
        return;
    sAccCode = Item->Code();
    sAccName = Item->GetAL(Lang());
    sAccCodeOrder = Item->OrdCode().isEmpty() ? Item->Code() : Item->OrdCode();
    SelectedAccount = Item->GetId();
}

void TAcc_FrmRepCCActionsTrans::BtnDisplayReportClick()
{
    if (SelectedAccount == 0)
        return;
    rAccCode = sAccCode;
    rAccName = sAccName;
    rAccCodeOrder = sAccCodeOrder;
    RepAccount = SelectedAccount;
    Period->GetRange(Fd, Td);
    DisplayReport();
}

QString TAcc_FrmRepCCActionsTrans::GetSql()
{
    QString sql;
    TProjectsEngine::GetRepCostProjectsTrans(Fd, Td, rAccCodeOrder, sql);
    return sql;
}

std::unique_ptr<TAbstractRecordSet> TAcc_FrmRepCCActionsTrans::CreatRepData(const QString &Sql)
{
    return pjRunReport(Sql, nullptr);
}

QString TAcc_FrmRepCCActionsTrans::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    if (ACol <= 2)
        return Value.toString();
    if (ACol == 6)
        return MoneyFmt(pjMoney(Value)) + QStringLiteral(" %");
    return MoneyFmt(pjMoney(Value));
}

void TAcc_FrmRepCCActionsTrans::OnGetDataComplete()
{
    TAcc_FrmRepGrid::OnGetDataComplete();
    TAbstractRecordSet *d = GetData();
    for (int c = 3; c <= 6; ++c) {
        Money sum;
        for (qint64 r = 0; d && r < d->RowCount(); ++r)
            sum = sum + pjMoney(d->GetValue(r, c));
        FFooter[c - 2] = MoneyFmt(sum);
    }
    // A sum of percentages means nothing.
    FFooter[4] = QStringLiteral("-");
    FooterGrid->SetColsCaptions(FFooter);
}

void TAcc_FrmRepCCActionsTrans::RepGridColsChanged()
{
    if (!DetailsGrid || DetailsGrid->ColCount() < 7)
        return;
    auto width = [this](int From, int To) {
        int w = 0;
        for (int c = From; c <= To; ++c)
            w += DetailsGrid->Columns()->Items(c)->Width();
        return qMax(1, w);
    };
    for (TCustomVStringGrid *g : {HeaderGrid, FooterGrid}) {
        g->Columns()->Items(0)->SetWidth(width(0, 2));
        for (int c = 1; c <= 4; ++c)
            g->Columns()->Items(c)->SetWidth(width(c + 2, c + 2));
    }
}

QString TAcc_FrmRepCCActionsTrans::RepReadTextField(int FieldCode)
{
    if (FieldCode == 10)
        return FormMsg(this, QStringLiteral("LblAccName"), "Account: ", "الحساب: ") + rAccName;
    if (FieldCode == 11)
        return GetDateInfo(Fd, Td);
    if (FieldCode >= 1000 && FieldCode <= 1999 && FieldCode - 1000 < HeaderGrid->ColCount())
        return HeaderGrid->ColsCaptions().value(FieldCode - 1000);
    if (FieldCode >= 5000 && FieldCode <= 6000 && FieldCode - 5000 < FFooter.size())
        return FFooter.value(FieldCode - 5000);
    return TAcc_FrmRepGrid::RepReadTextField(FieldCode);
}

void TAcc_FrmRepCCActionsTrans::SetRepStyle(TRepStyle &RepStyle)
{
    TAcc_FrmRepGrid::SetRepStyle(RepStyle);
    const double h = rowHeightMm(DetailsGrid);
    RepStyle.DetHeaderHeight = float(3 * h + 1);
    RepStyle.DetFooterHeight = float(h + 2);
}

void TAcc_FrmRepCCActionsTrans::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TAcc_FrmRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    if (!Sec)
        return;
    const double h = rowHeightMm(DetailsGrid);
    const QList<int> firsts{0, 3, 4, 5, 6};
    std::vector<float> widths;
    std::vector<int> maps;
    for (int i = 0; i < firsts.size(); ++i) {
        const int to = (i + 1 < firsts.size() ? firsts[i + 1] : 7) - 1;
        widths.push_back(float(SumOfDetailsWidths(firsts[i], to)));
        maps.push_back(i);
    }
    if (SecId == rsTableHeader) {
        AddTitleAndPeriodFields(Sec, h);
        SectionFont font(Sec, 12, true);
        CreateArrayText(Sec, rsTableHeader, 1000, widths, maps, 0, int(maps.size()) - 1, 2 * h, h,
                        GetRep()->Page_NetWidth(), nullptr, PjGroupFill);
    } else if (SecId == rsTableFooter) {
        SectionFont font(Sec, 11, true);
        CreateArrayText(Sec, rsTableFooter, 5000, widths, maps, 0, int(maps.size()) - 1, 0, h,
                        GetRep()->Page_NetWidth(), nullptr, PjGroupFill);
    }
}

void RegisterProjectReports()
{
    RegisterFormClass<TAcc_FrmCCProgressTree>(QStringLiteral("TAcc_FrmCCProgressTree"), true);
    RegisterFormClass<TAcc_FrmRepCCActionsTrans>(QStringLiteral("TAcc_FrmRepCCActionsTrans"), true);
}
