/*
 * Shows final accounts as tabs, each with two account trees side by side, and lays out their
 * printout in code. A derived window fills WorkLists, ShowTabs remakes the tabs, and
 * TabControl1Change loads the chosen stage into both trees. TreeLevel decides which nodes are
 * hidden, and RepLists keeps the remaining ones, in tree order, as the rows to print. For a
 * printout BuildPage makes the columns from the visible depth, and the report then asks for its
 * texts by field codes that carry the side and the level. Side 0 is the R tree and side 1 the L
 * tree.
 */
#include "reports/accounts/FrmRepFinal.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridRowSpans.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractDbEngine.h"
#include "reportengine/ReportBase.h"
#include "reportengine/ReportUnits.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

// Colours of the trees as the program's colour numbers (0x00BBGGRR).
constexpr unsigned FaLevelTop = 0xA0BED5;
constexpr unsigned FaLevelDeep = 0x4693C8;
constexpr unsigned FaGroupFill = 0xDFDFDF;

// The printout's measures, in millimetres.
constexpr double FaLine = 7;
constexpr double FaMargin = 10;

// Field codes of the printout.
constexpr int FaPeriodCode = 1;
// The side is added to the title and total codes, so 15001 is the title of side 1. Row fields add
// 100 for side 1 and then the level: 25102 is level 2 of side 1.
constexpr int FaTitleCode = 15000;
constexpr int FaRowCode = 25000;
constexpr int FaTotalCode = 35000;

QColor faColor(unsigned C)
{
    // Red sits in the lowest byte: 0xA0BED5 becomes red D5, green BE and blue A0.
    return QColor(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF));
}

// A node of a side's tree: a copy of its row.
class TFinalNode : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Held by value, so a node stays readable while WorkLists is filled again and the tree is not
    // yet reloaded.
    TShortDalilItem Item;
};

// The cast is not checked. It holds because LoadTree makes the nodes of these trees, and makes
// them all as TFinalNode. The pointer lasts as long as the node.
const TShortDalilItem *faItem(QTreeWidgetItem *Node)
{
    return Node ? &static_cast<TFinalNode *>(Node)->Item : nullptr;
}

// The pixel width of value column k (level k) of a printed side: 105 for the first, 10 less
// for each next one, never below 65.
int faColPixels(int K)
{
    return std::max(105 - 10 * K, 65);
}

QString faAbsMoney(Money V)
{
    return MoneyFmt(V < Money() ? -V : V);
}

} // namespace

// ---- the window ------------------------------------------------------------------------------

TAccFinalRepForm::TAccFinalRepForm(QWidget *AOwner) : TBaseForm(AOwner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget *c = ClientArea();
    auto *v = new QVBoxLayout(c);
    PanTop = new QWidget(c);
    PanTop->setObjectName(QStringLiteral("PanTop"));
    auto *top = new QHBoxLayout(PanTop);
    top->setContentsMargins(0, 0, 0, 0);
    auto button = [this](const char *Name) {
        auto *b = new QPushButton(PanTop);
        b->setObjectName(QLatin1String(Name));
        b->setAutoDefault(false);
        return b;
    };
    BtnPreview = button("BtnPreview");
    Btn_HideLevel = button("Btn_HideLevel");
    Btn_ShowLevel = button("Btn_ShowLevel");
    top->addWidget(BtnPreview);
    top->addWidget(Btn_HideLevel);
    top->addWidget(Btn_ShowLevel);
    top->addStretch(1);
    v->addWidget(PanTop);

    TabControl1 = new QTabBar(c);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setExpanding(false);
    TabControl1->setUsesScrollButtons(true);
    v->addWidget(TabControl1);
    TabPage = new QWidget(c);
    TabPage->setObjectName(QStringLiteral("TabPage"));
    auto *sides = new QHBoxLayout(TabPage);
    sides->setContentsMargins(0, 0, 0, 0);
    // Builds one side and hands its controls back through the reference arguments. Code that reads
    // or writes cells uses the logical numbers, 0 for the balance and 1 for the account, although
    // the account is drawn first.
    auto side = [this, sides](const char *Panel, const char *Tree, QLabel *&Title, QTreeWidget *&T, QLabel *&Total) {
        auto *p = new QWidget(TabPage);
        p->setObjectName(QLatin1String(Panel));
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        Title = new QLabel(p);
        Title->setObjectName(QLatin1String(Panel) + QStringLiteral("_T"));
        Title->setAlignment(Qt::AlignCenter);
        Title->setFrameShape(QFrame::Panel);
        T = new QTreeWidget(p);
        T->setObjectName(QLatin1String(Tree));
        T->setColumnCount(2);
        // The account first, its balance beside it; the tree's lines go with the account.
        T->header()->moveSection(1, 0);
        T->setTreePosition(1);
        T->header()->setSectionResizeMode(1, QHeaderView::Stretch);
        T->header()->setStretchLastSection(false);
        T->setColumnWidth(0, 110);
        T->setSelectionMode(QAbstractItemView::SingleSelection);
        T->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Total = new QLabel(p);
        Total->setObjectName(QLatin1String(Panel) + QStringLiteral("_B"));
        Total->setAlignment(Qt::AlignCenter);
        Total->setFrameShape(QFrame::Panel);
        l->addWidget(Title);
        l->addWidget(T, 1);
        l->addWidget(Total);
        sides->addWidget(p, 1);
        return p;
    };
    R_Panel = side("R_Panel", "R_Tree", R_Panel_T, R_Tree, R_Panel_B);
    L_Panel = side("L_Panel", "L_Tree", L_Panel_T, L_Tree, L_Panel_B);
    v->addWidget(TabPage, 1);
    setMinimumWidth(652);
    setMaximumWidth(791);
    resize(760, 520);

    // The other methods reach the two sides through these arrays by index, so the order R then L
    // has to be the same in all three.
    WorkTrees[0] = R_Tree;
    WorkTrees[1] = L_Tree;
    TopPanels[0] = R_Panel_T;
    TopPanels[1] = L_Panel_T;
    BottomPanels[0] = R_Panel_B;
    BottomPanels[1] = L_Panel_B;

    connect(TabControl1, &QTabBar::currentChanged, this, [this](int) { TabControl1Change(); });
    connect(Btn_ShowLevel, &QPushButton::clicked, this, [this] { Btn_ShowLevelClick(); });
    connect(Btn_HideLevel, &QPushButton::clicked, this, [this] { Btn_HideLevelClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { BtnPreviewClick(); });

    FRepProps.POnGetRowsCount = [this] { return RepRowsCount(); };
    FRepProps.POnReadTextField = [this](int Code, QString &Text) {
        // An empty answer replaces the report's own text only for the codes this form answers for;
        // for other codes the text already there is kept.
        const QString own = MyRepReadTextField(Code);
        if (!own.isEmpty() || Code == FaPeriodCode || Code == 10001 || Code >= FaTitleCode)
            Text = own;
    };
    FRepProps.POnReadDataField = [this](int Row, int Code, QString &Text) { Text = MyRepReadDataField(Row, Code); };
    FRepProps.POnGetFormId = [this] { return FormId(); };
    // Laid out in code every time: never a stored design.
    FRepProps.POnGetReportId = [] { return 0; };
    FRepProps.POnSetRepStyle = [](TRepStyle &Rs) {
        Rs.PaperWidth = 210;
        Rs.PaperHeight = 297;
        Rs.PaperOrient = 0;
        Rs.HeaderHeight = 3 * FaLine;
        Rs.FooterHeight = FaLine + 2;
        for (float &m : Rs.Marg)
            m = float(FaMargin);
    };
    FRep = TReportCore::Make<TReportCore>(this, &FRepProps);
    // The columns depend on the levels visible at the moment, so a layout left from an earlier
    // printout could have too many or too few of them.
    FRep->FOnNeedReCreateReport = [] { return true; };
    FRep->FOnCreateReport = [this](TRepStyle &) { CreateReport(); };
    FRep->FOnPrintPage = [](int, bool &Cancel) { Cancel = false; };
    TVReport *rep = FRep->GetReport();
    // The stacked printout keeps both sides' blocks in one band: each block's fields carry
    // their side (tag side + 1) and print only while that side's rows print.
    rep->OnReadGroup = [this](TVReportBase *, int Row, int, QString &Code) {
        // A row of side 1 gives the code 1. OnPrintGroup puts it in FPrintSide, and then only
        // fields with tag 2, or with tag 0, are drawn.
        int s = 0, i = 0;
        StackedRow(Row, s, i);
        Code = QString::number(s);
    };
    rep->OnPrintGroup = [this](TVReportBase *, int, const QString &Code) { FPrintSide = Code.toInt(); };
    rep->CanRenderField = [this](TVReportBase *, TVR_Field *F, TVR_Renderer *) {
        return !F || F->GetTag() == 0 || F->GetTag() == FPrintSide + 1;
    };
}

TAccFinalRepForm::~TAccFinalRepForm()
{
    // These callbacks hold a pointer to this form, so they are cut off before its members are
    // destroyed.
    if (FRep && FRep->GetReport()) {
        TVReport *rep = FRep->GetReport();
        rep->OnReadGroup = nullptr;
        rep->OnPrintGroup = nullptr;
        rep->CanRenderField = nullptr;
    }
    // The nodes are deleted here, which leaves the pointers in RepLists dead; nothing may read
    // them from now on.
    for (QTreeWidget *t : WorkTrees)
        if (t)
            t->clear();
}

void TAccFinalRepForm::FormCreate()
{
    TBaseForm::FormCreate();
    // Before the accounts' opening balances are ended there are no final accounts to show.
    FStarted = AppBaseHelper && AppBaseHelper->IsStartupEnded(1);
    // FStarted is false without a helper too. Both derived windows test it before they load
    // anything, so the trees then stay empty and there are no rows to print.
    TabControl1->setVisible(FStarted);
    TabPage->setVisible(FStarted);
    // At level 0 the first load shows the top accounts alone.
    TreeLevel = 0;
}

void TAccFinalRepForm::LoadFormStrings()
{
    const TLangOption l = Lang();
    ApplyFormTexts(this, l,
                   {{"BtnPreview", "Preview", "معاينة"},
                    {"Btn_HideLevel", "Hide a level", "اخفاء مستوى"},
                    {"Btn_ShowLevel", "Show a level", "اظهار مستوى"}});
    for (QTreeWidget *t : WorkTrees)
        if (t)
            t->setHeaderLabels({FormMsg(this, QStringLiteral("ColBalance"), "Balance", "الرصيد"),
                                FormMsg(this, QStringLiteral("ColAccount"), "Account", "الحساب")});
    TBaseForm::LoadFormStrings();
    // Tab names, side titles and account names are all kept in WorkLists by language, so a change
    // of language needs no new load. The totals are plain amounts and stay as they are.
    ResetTabs();
    if (WorkIndex >= 0 && WorkIndex < 4)
        for (int s = 0; s < 2; ++s)
            TopPanels[s]->setText(WorkLists.SideNames[WorkIndex][s].AL[l]);
    for (QTreeWidget *t : WorkTrees)
        if (t)
            PaintNodes(t);
}

void TAccFinalRepForm::ResetTabs()
{
    if (!TabControl1)
        return;
    // The names come as lines of one text. A closing line break leaves an empty last part, and an
    // empty text gives just such a part, so it is dropped and makes no tab.
    QStringList names = WorkLists.MainNames.AL[Lang()].split(QStringLiteral("\r\n"));
    if (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    // One tab per stage the chart has: the engine reads at most four top-level accounts.
    while (names.size() > 4)
        names.removeLast();
    // Adding or removing a tab can change the current one and emit currentChanged. Blocked, it
    // cannot start TabControl1Change while the tabs are only half made.
    const QSignalBlocker block(TabControl1);
    // Tabs are renamed in place and this index is set again at the end, so a change of language
    // leaves the user on the same stage.
    const int keep = TabControl1->currentIndex();
    while (TabControl1->count() > names.size())
        TabControl1->removeTab(TabControl1->count() - 1);
    for (int i = 0; i < names.size(); ++i) {
        if (i < TabControl1->count())
            TabControl1->setTabText(i, names[i]);
        else
            TabControl1->addTab(names[i]);
    }
    if (keep >= 0 && keep < TabControl1->count())
        TabControl1->setCurrentIndex(keep);
}

// Call this once WorkLists is filled. The tabs are remade without signals and the first one is
// chosen, then the stage is loaded by one explicit call, which also clears the trees when there is
// no tab at all.
void TAccFinalRepForm::ShowTabs()
{
    {
        const QSignalBlocker block(TabControl1);
        while (TabControl1->count() > 0)
            TabControl1->removeTab(0);
    }
    ResetTabs();
    {
        const QSignalBlocker block(TabControl1);
        if (TabControl1->count() > 0)
            TabControl1->setCurrentIndex(0);
    }
    TabControl1Change();
}

void TAccFinalRepForm::TabControl1Change()
{
    WorkIndex = TabControl1->currentIndex();
    // Without tabs the index is -1: both trees are emptied, the titles go blank and the totals
    // show zero.
    const bool ok = WorkIndex >= 0 && WorkIndex < 4;
    for (int s = 0; s < 2; ++s) {
        static const TShortDalilItems none;
        LoadTree(s, ok ? WorkLists.Lists[WorkIndex][s] : none);
        TopPanels[s]->setText(ok ? WorkLists.SideNames[WorkIndex][s].AL[Lang()] : QString());
        BottomPanels[s]->setText(MoneyFmt(ok ? WorkLists.Totals[WorkIndex][s] : Money()));
    }
    // The two sides share one TreeLevel, so the deeper one sets the limit. Hidden nodes count, or
    // Show Level could never reach them.
    MaxLevel = std::max(GetMaxLevel(R_Tree, false), GetMaxLevel(L_Tree, false));
    // Cuts a level kept from a deeper stage. With TreeLevel 3 and a tree ending at 2, the first
    // press of Hide Level would otherwise step to 2 and change nothing.
    if (TreeLevel > MaxLevel)
        TreeLevel = MaxLevel;
}

void TAccFinalRepForm::Btn_ShowLevelClick()
{
    if (TreeLevel < MaxLevel)
        ++TreeLevel;
    // Both sides step together, even when one of them has no nodes at the new level.
    AdjustLevel(0);
    AdjustLevel(1);
}

void TAccFinalRepForm::Btn_HideLevelClick()
{
    if (TreeLevel > 0)
        --TreeLevel;
    AdjustLevel(0);
    AdjustLevel(1);
}

// Counts the parents, so a top node is level 0, and a null node gives 0 as well.
int TAccFinalRepForm::NodeLevel(QTreeWidgetItem *Node)
{
    int l = 0;
    for (QTreeWidgetItem *p = Node ? Node->parent() : nullptr; p; p = p->parent())
        ++l;
    return l;
}

// An empty tree gives 0, the same as one with top nodes only, so the printout still gets its
// level-0 column.
int TAccFinalRepForm::GetMaxLevel(QTreeWidget *Tree, bool VisibleOnly)
{
    int m = 0;
    if (!Tree)
        return m;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if (!VisibleOnly || !(*it)->isHidden())
            m = std::max(m, NodeLevel(*it));
    return m;
}

// Builds a side's tree from a flat list. The list has to name an account before the accounts under
// it, since a parent is looked for only among nodes already added.
void TAccFinalRepForm::LoadTree(int Side, const TShortDalilItems &List)
{
    QTreeWidget *tree = WorkTrees[Side];
    // Emptied together with the tree, whose clear deletes the nodes these pointers refer to.
    RepLists[Side].clear();
    tree->clear();
    QTreeWidgetItem *last = nullptr;
    for (const auto &item : List) {
        // Under the nearest node (the one added last or one of its parents) whose code is part
        // of the row's code; else at the top.
        QTreeWidgetItem *p = last;
        // Climbs from the last node until a code fits. After 1, 12 and 123, the code 13 passes 123
        // and 12 and lands under 1.
        while (p && !item->Code.contains(faItem(p)->Code))
            p = p->parent();
        auto *node = p ? new TFinalNode(p) : new TFinalNode(tree);
        node->Item = *item;
        // A node's level follows from its parent, so this test has to come after the node is put
        // in the tree.
        node->setHidden(NodeLevel(node) > TreeLevel);
        if (!node->isHidden())
            RepLists[Side].append(node);
        last = node;
    }
    // Opens all branches, so that at first the hidden marks alone decide what is seen.
    tree->expandAll();
    PaintNodes(tree);
}

// Applies TreeLevel to the nodes already there and collects the visible ones again in tree order.
// A branch the user merely collapsed is not hidden, so its rows are still printed.
void TAccFinalRepForm::AdjustLevel(int Side)
{
    QTreeWidget *tree = WorkTrees[Side];
    RepLists[Side].clear();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        (*it)->setHidden(NodeLevel(*it) > TreeLevel);
        if (!(*it)->isHidden())
            RepLists[Side].append(*it);
    }
    tree->expandAll();
}

// A negative balance loses its sign and goes into parentheses, so -50 reads as the formatted 50 in
// parentheses; PaintNodes also makes it red.
QString TAccFinalRepForm::NodeText(QTreeWidgetItem *Node, int Column) const
{
    const TShortDalilItem *item = faItem(Node);
    if (!item)
        return QString();
    if (Column == 1)
        return item->AccName.AL[Lang()];
    const QString v = faAbsMoney(item->AccValue);
    return item->AccValue < Money() ? QStringLiteral("(%1)").arg(v) : v;
}

// Writes the texts as well as the colours, so the nodes stay blank until it has run, and it has to
// run again after a change of language.
void TAccFinalRepForm::PaintNodes(QTreeWidget *Tree)
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        QTreeWidgetItem *n = *it;
        // Level 0 in the light colour, each level down closer to the dark one.
        const QColor fill = MergeColor(faColor(FaLevelTop), faColor(FaLevelDeep), 100 / (NodeLevel(n) + 1));
        for (int c = 0; c < 2; ++c) {
            n->setText(c, NodeText(n, c));
            n->setBackground(c, fill);
        }
        n->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        n->setForeground(0, faItem(n)->AccValue < Money() ? QBrush(faColor(0x0000FF)) : QBrush(Qt::black));
        n->setForeground(1, QBrush(Qt::black));
    }
}

// Does nothing without a helper or once the helper reports Closed().
void TAccFinalRepForm::UpdateStoreStock()
{
    if (!AppBaseHelper || AppBaseHelper->Closed())
        return;
    TFinalAccounts fa;
    fa.UpdateStoreStock(QGuiApplication::applicationDisplayName(),
                        FormMsg(this, QStringLiteral("MsgStock"), "The value of the stock at the end of the period",
                                "قيمة مخزون آخر المدة"));
}

// ---- the printout ----------------------------------------------------------------------------

bool TAccFinalRepForm::SidesStacked() const
{
    // Measured on the visible nodes, so hiding a level can change the layout: a visible level 5
    // puts the sides one below the other, while down to level 4 they stand side by side.
    return std::max(GetMaxLevel(R_Tree, true), GetMaxLevel(L_Tree, true)) > 4;
}

void TAccFinalRepForm::StackedRow(int Row, int &Side, int &Index) const
{
    // A side without rows still prints its title and total over one empty row.
    const int first = std::max<int>(int(RepLists[0].size()), 1);
    // With 3 rows on side 0, row 3 becomes row 0 of side 1. With none, row 0 still belongs to side
    // 0, but its index is past the end of that list, so MyRepReadDataField gives blank texts for
    // it.
    Side = Row < first ? 0 : 1;
    Index = Side == 0 ? Row : Row - first;
}

// Has to agree with StackedRow: stacked, 0 and 5 rows give 1 + 5 = 6. Side by side, 3 and 5 rows
// give 5, and the shorter side is blank below its last row. Two empty sides give 0, which stops
// both preview and print.
int TAccFinalRepForm::RepRowsCount() const
{
    const int n0 = int(RepLists[0].size());
    const int n1 = int(RepLists[1].size());
    if (n0 == 0 && n1 == 0)
        return 0;
    return SidesStacked() ? std::max(n0, 1) + std::max(n1, 1) : std::max(n0, n1);
}

QString TAccFinalRepForm::MyRepReadTextField(int Code) const
{
    if (Code == FaPeriodCode) {
        const int start = AppHelper ? AppHelper->StartDate() : 0;
        const int end = AppHelper ? AppHelper->EndDate() : 0;
        const int today = Date();
        // The method is const, but FormMsg is handed a form it may change.
        auto *self = const_cast<TAccFinalRepForm *>(this);
        // The balance sheet stands at the year's end; the other stages cover the year to date.
        if (WorkIndex == 2)
            return FormMsg(self, QStringLiteral("LblInt"), "At %1", "في %1").arg(DateToStr(end));
        const QString fmt = FormMsg(self, QStringLiteral("LblInterval"), "From %1 to %2", "من %1 إلى %2");
        // While today lies within the year the interval ends today. Before its start or after its
        // end, the last day of the year is used.
        if (start <= today && today <= end)
            return fmt.arg(DateToStr(start), DateToStr(today));
        return fmt.arg(DateToStr(start), DateToStr(end));
    }
    if (Code == 10001)
        return WorkIndex >= 0 && WorkIndex < TabControl1->count() ? TabControl1->tabText(WorkIndex) : QString();
    // Titles and totals are read from the labels on the form, so the printout shows the same texts
    // as the open tab.
    if (Code == FaTitleCode || Code == FaTitleCode + 1)
        return TopPanels[Code - FaTitleCode]->text();
    if (Code == FaTotalCode || Code == FaTotalCode + 1)
        return BottomPanels[Code - FaTotalCode]->text();
    return QString();
}

QString TAccFinalRepForm::MyRepReadDataField(int Row, int Code) const
{
    // Takes the field code apart again: 25102 gives side 1 and k = 2.
    const int k = (Code - FaRowCode) % 100;
    int s = (Code - FaRowCode) / 100;
    // The code itself is tested too, because division drops the fraction: 24950 would give -50 /
    // 100 = 0 and pass as side 0.
    if (Code < FaRowCode || s < 0 || s > 1)
        return QString();
    int r = Row;
    // Stacked, Row counts through both blocks, so it is first turned into a side and an index
    // within that side. A field of the other side stays empty on this row.
    if (SidesStacked()) {
        int side = 0;
        StackedRow(Row, side, r);
        if (side != s)
            return QString();
    }
    if (r < 0 || r >= RepLists[s].size())
        return QString();
    QTreeWidgetItem *node = RepLists[s][r];
    // BuildPage made the columns from this depth, so m + 1 is the name and 0 to m are the values.
    // A value appears only in the column of its node's own level, so each level has its amounts in
    // a column apart.
    const int m = RepMaxLevel[s];
    if (k == m + 1)
        return faItem(node)->AccName.AL[Lang()];
    if (k == NodeLevel(node))
        return MoneyFmt(faItem(node)->AccValue);
    return QString();
}

// Gives null, without any layout, when IsPremPrint() refuses or no node is visible.
TRepDisplay *TAccFinalRepForm::BtnPreviewClick()
{
    if (!IsPremPrint() || RepRowsCount() <= 0)
        return nullptr;
    return FRep->PreviewReport();
}

bool TAccFinalRepForm::PrintReport(const std::shared_ptr<TVR_Renderer> &Renderer)
{
    if (!IsPremPrint() || RepRowsCount() <= 0)
        return false;
    FRep->PrintReport(Renderer);
    return true;
}

void TAccFinalRepForm::CreateReport()
{
    using namespace build;
    TVR_Page *page = FRep->GetReport()->Page();
    // The period under the standard page header (company, title, print date); the band
    // grows to hold both.
    TVR_Section *head = page->GetHeader();
    // Becomes the bottom of the lowest field already in the header. If that is 16 mm, the period
    // is put at 16 and the band ends up 16 + 7 + 1 = 24 mm high.
    double y = 0;
    for (int i = 0; i < head->GetCount(); ++i) {
        const auto f = head->GetFields(i);
        y = std::max(y, f->GetTop() + f->GetHeight());
    }
    Text(head, vrftText, FaPeriodCode, QString(), 0, y, 80, FaLine, taCenter, vaMiddle, vrhfaCenter, 14, false, true);
    head->SetHeight(y + FaLine + 1);
    page->AdjustSections();
    BuildPage();
}

void TAccFinalRepForm::BuildPage()
{
    TVR_Page *page = FRep->GetReport()->Page();
    // Fixed here for the whole printout: CreateCol makes the columns from these depths and
    // MyRepReadDataField later tells name from value by them.
    for (int s = 0; s < 2; ++s)
        RepMaxLevel[s] = GetMaxLevel(WorkTrees[s], true);
    const double w = page->PaperWidth() - page->GetMargins().Left - page->GetMargins().Right;
    TVR_SectionMain *main = page->GetMainDetails();
    if (!main)
        return;
    // The rows of side 0 come first, so its tagged fields have to be allowed from the start.
    FPrintSide = 0;
    if (!SidesStacked()) {
        main->SetComposed(false);
        // On paper 210 mm wide with margins of 10 mm, w is 190: side 0 takes 0 to 94 and side 1
        // takes 96 to 190, with 2 mm between them.
        CreateCol(0, RepMaxLevel[0], 0, w / 2 - 1, false);
        CreateCol(1, RepMaxLevel[1], w / 2 + 1, w / 2 - 1, false);
        return;
    }
    // One block below the other: the rows form two groups (side 0's, then side 1's), each
    // printed with its own title and total.
    main->SetComposed(true);
    // In this layout CreateCol puts titles and totals into the inner band, so the outer header and
    // footer take no room.
    main->GetHeader()->SetHeight(0);
    main->GetFooter()->SetHeight(0);
    main->SetNoGap(true);
    main->AdjustSections();
    CreateCol(0, RepMaxLevel[0], 0, w, true);
    CreateCol(1, RepMaxLevel[1], 0, w, true);
}

// Places the title, row fields, lines and total of one side. In the stacked layout both calls fill
// the same bands from the same start, so the fields of the two sides overlap and only their tags
// decide which are drawn.
void TAccFinalRepForm::CreateCol(int Side, int Deepest, double Start, double Width, bool Tagged)
{
    using namespace build;
    TVR_Page *page = FRep->GetReport()->Page();
    TVR_SectionContainer *band = page->GetMainDetails();
    // A composed main band holds another band, and the fields belong in that one; otherwise they
    // go into the main band itself.
    if (band && band->GetMainDetails())
        band = band->GetMainDetails();
    if (!band)
        return;
    const int tag = Tagged ? Side + 1 : 0;
    auto mark = [tag](const std::shared_ptr<TVR_Field> &F) {
        if (F)
            F->SetTag(tag);
    };
    // The value columns: level 0 (the widest) at the block's outer end, deeper levels nearer
    // the name, which comes first.
    std::vector<double> cols;
    double values = 0;
    // Runs at least once, even for a side without rows, so cols[0] exists for the width of the
    // total.
    for (int k = 0; k <= Deepest; ++k) {
        cols.push_back(Pix2mm(faColPixels(k)));
        values += cols.back();
    }
    // The name takes what the value columns leave of the block, but at least 10 mm.
    const double nameW = std::max(Width - values, 10.0);
    // Columns run from the name to level 0: with Deepest 2 the order is name, level 2, level 1,
    // level 0. Level 2 starts right after the name, and level 0 after the name and both deeper
    // columns.
    auto colStart = [&](int K) {
        if (K == Deepest + 1)
            return Start;
        double x = Start + nameW;
        for (int j = Deepest; j > K; --j)
            x += cols[size_t(j)];
        return x;
    };
    auto colWidth = [&](int K) { return K == Deepest + 1 ? nameW : cols[size_t(K)]; };

    TVR_Section *header = band->GetHeader();
    TVR_Section *rows = band->GetDetailsBand();
    TVR_Section *footer = band->GetFooter();
    // The call for the second side sets the same heights on the same bands, so it leaves the first
    // side's fields in place.
    header->SetHeight(FaLine);
    rows->SetHeight(FaLine);
    footer->SetHeight(FaLine);
    if (auto *m = dynamic_cast<TVR_SectionMain *>(band))
        m->SetNoGap(true);
    band->AdjustSections();

    mark(Text(header, vrftText, FaTitleCode + Side, QString(), Start, 0, Width, FaLine, taCenter, vaMiddle, vrhfaNone,
              18, true, false, {{"FillStyle", "0"}, {"FillColor", QString::number(FaGroupFill)}}));

    // Index Deepest + 1 is the name, by the same rule as in MyRepReadDataField, so the two have to
    // change together. Each field is drawn 1 mm in from both sides of its column, which keeps the
    // text off the lines.
    for (int k = 0; k <= Deepest + 1; ++k) {
        const bool name = k == Deepest + 1;
        mark(Text(rows, vrftDbText, FaRowCode + 100 * Side + k, QString(), colStart(k) + 1, 1, colWidth(k) - 2, 5,
                  name ? taBidi : taRight, vaMiddle, vrhfaNone, 10, false, true));
    }
    mark(LineV(rows, 1, psSolid, Start, 0, FaLine));
    // Draws the right edge of each column; the one of level 0 also closes the block.
    for (int k = 0; k <= Deepest + 1; ++k)
        mark(LineV(rows, 1, psSolid, colStart(k) + colWidth(k), 0, FaLine));
    mark(LineH(rows, 1, psSolid, Start, FaLine, Width));

    // The total under the level-0 column at the block's end.
    const double totalW = 2 * cols[0] - 2;
    // Twice as wide as the level-0 column less 2 mm and ending 1 mm before the block's edge, so it
    // reaches back under the column beside it.
    mark(Text(footer, vrftText, FaTotalCode + Side, QString(), Start + Width - totalW - 1, 0.5, totalW, FaLine - 1,
              taCenter, vaMiddle, vrhfaNone, 12, true, true));
    mark(LineH(footer, 1, psSolid, Start, 0, Width));
}

// ---- the year's window -----------------------------------------------------------------------

TAcc_FrmRepFinal::TAcc_FrmRepFinal(QWidget *AOwner) : TAccFinalRepForm(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepFinal"));
}

void TAcc_FrmRepFinal::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 129;
    ADesignLang = loLatin;
}

void TAcc_FrmRepFinal::FormCreate()
{
    TAccFinalRepForm::FormCreate();
    if (!FStarted)
        return;
    // The order counts: the stock update comes before the lists are read, and the tabs are made
    // from the lists.
    UpdateStoreStock();
    TFinalAccounts().LoadFinalRep(WorkLists);
    ShowTabs();
}

// ---- the period's window ---------------------------------------------------------------------

TAcc_FrmRepFinalPeriod::TAcc_FrmRepFinalPeriod(QWidget *AOwner) : TAccFinalRepForm(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmRepFinalPeriod"));
    // This cast, and the one on the client area's layout below, rely on the layouts made by the
    // base constructor: a horizontal one in PanTop and a vertical one in the client area.
    auto *top = static_cast<QHBoxLayout *>(PanTop->layout());
    Period = new TRepPeriodBox(PanTop);
    Period->EdtFrom->setObjectName(QStringLiteral("dpFromDate"));
    Period->EdtTo->setObjectName(QStringLiteral("dpToDate"));
    BtnDisplayReport = new QPushButton(PanTop);
    BtnDisplayReport->setObjectName(QStringLiteral("BtnDisplayReport"));
    BtnDisplayReport->setDefault(true);
    auto stock = [this](const char *Label, const char *Edit, QLabel *&L, TMyFloatEdit *&E) {
        L = new QLabel(PanTop);
        L->setObjectName(QLatin1String(Label));
        E = new TMyFloatEdit(PanTop);
        E->setObjectName(QLatin1String(Edit));
        E->SetDecimals(2);
        E->setMaximumWidth(110);
    };
    stock("LblStockStart", "edtStockStart", LblStockStart, edtStockStart);
    stock("LblStockEnd", "edtStockEnd", LblStockEnd, edtStockEnd);
    auto *row = new QHBoxLayout;
    row->addWidget(LblStockStart);
    row->addWidget(edtStockStart);
    row->addWidget(LblStockEnd);
    row->addWidget(edtStockEnd);
    row->addStretch(1);
    top->insertWidget(0, Period);
    top->insertWidget(1, BtnDisplayReport);
    auto *v = static_cast<QVBoxLayout *>(ClientArea()->layout());
    // Position 1 puts the stock row between the button panel and the tabs.
    v->insertLayout(1, row);
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { BtnDisplayReportClick(); });
}

void TAcc_FrmRepFinalPeriod::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 130;
    ADesignLang = loLatin;
}

// Loads no accounts, unlike the year's window: the trees stay empty until a period is displayed.
void TAcc_FrmRepFinalPeriod::FormCreate()
{
    TAccFinalRepForm::FormCreate();
    for (TDateEdit *d : {Period->EdtFrom, Period->EdtTo})
        d->SetMyDate(Date());
    Period->ChkFrom->setChecked(true);
    Period->ChkTo->setChecked(true);
}

void TAcc_FrmRepFinalPeriod::LoadFormStrings()
{
    const TLangOption l = Lang();
    Period->SetCaptions(QString::fromUtf8(l == loArabic ? "من :" : "From:"), QString::fromUtf8(l == loArabic ? "إلى :" : "To:"));
    ApplyFormTexts(this, l,
                   {{"BtnDisplayReport", "Display", "عرض النتائج"},
                    {"LblStockStart", "Stock at the start", "مخزون أول المدة"},
                    {"LblStockEnd", "Stock at the end", "مخزون آخر المدة"}});
    TAccFinalRepForm::LoadFormStrings();
}

void TAcc_FrmRepFinalPeriod::BtnDisplayReportClick()
{
    if (!FStarted)
        return;
    Period->GetRange(Fd, Td);
    // The typed stock of an end that is not ticked counts as none.
    auto typed = [](bool Use, TMyFloatEdit *E) {
        if (!Use)
            return Money();
        // Goes through a text with two decimals, so 12.1 arrives as 12.10 and not with the tail of
        // its binary form.
        return Money::fromString(QString::number(E->GetValue(), 'f', 2));
    };
    const Money start = typed(Period->ChkFrom->isChecked(), edtStockStart);
    const Money end = typed(Period->ChkTo->isChecked(), edtStockEnd);
    TFinalAccounts().LoadFinalRepPeriod(Fd, Td, WorkLists, start, end);
    // Goes back to the first tab but keeps the level the user had reached, as far as the new trees
    // are that deep.
    ShowTabs();
}

void RegisterFinalAccountsReports()
{
    RegisterFormClass<TAcc_FrmRepFinal>(QStringLiteral("TAcc_FrmRepFinal"), true);
    RegisterFormClass<TAcc_FrmRepFinalPeriod>(QStringLiteral("TAcc_FrmRepFinalPeriod"), true);
}
