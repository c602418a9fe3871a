#include "accounts/forms/FrmCostCenters.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "accounts/AccCacheLists.h"
#include "accounts/AccConsts.h"
#include "accounts/AccForward.h"
#include "accounts/forms/FrmDalil.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/StartUp.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "foundation/BiRecords.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

constexpr int CcNodeRole = Qt::UserRole + 1;

QPushButton *ccButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    return b;
}

QLabel *ccLabel(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

QLineEdit *ccEdit(QWidget *Parent, const char *Name, int MaxLength, bool ReadOnly)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setMaxLength(MaxLength);
    e->setReadOnly(ReadOnly);
    return e;
}

QAction *ccAction(QMenu *Menu, const char *Name)
{
    QAction *a = Menu->addAction(QString());
    a->setObjectName(QLatin1String(Name));
    return a;
}

} // namespace

TAcc_FrmCostCenters::TAcc_FrmCostCenters(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmCostCenters"));
    QWidget *c = ClientArea();

    auto *bar = new QHBoxLayout;
    BtnAddSub = ccButton(c, "BtnAddSub");
    BtnAddMain = ccButton(c, "BtnAddMain");
    BtnModify = ccButton(c, "BtnModify");
    BtnDelete = ccButton(c, "BtnDelete");
    BtnSave = ccButton(c, "BtnSave");
    BtnReload = ccButton(c, "BtnReload");
    BtnPrint = ccButton(c, "BtnPrint");
    BtnExpand = ccButton(c, "BtnExpand");
    BtnCollapse = ccButton(c, "BtnCollapse");
    BtnShowLevel = ccButton(c, "BtnShowLevel");
    BtnHideLevel = ccButton(c, "BtnHideLevel");
    for (QPushButton *b : {BtnAddSub, BtnAddMain, BtnModify, BtnDelete, BtnSave, BtnReload, BtnPrint, BtnExpand,
                           BtnCollapse, BtnShowLevel, BtnHideLevel})
        bar->addWidget(b);
    bar->addStretch(1);

    Tree1 = new TDalilTreeView(c);
    Tree1->setObjectName(QStringLiteral("Tree1"));
    Tree1->setContextMenuPolicy(Qt::CustomContextMenu);
    Tree1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);

    auto *side = new QWidget(c);
    side->setObjectName(QStringLiteral("PnlSide"));
    side->setFixedWidth(300);
    GroupBox1 = new QGroupBox(side);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    LblNameA = ccLabel(GroupBox1, "LblNameA");
    EdtNameA = ccEdit(GroupBox1, "EdtNameA", 50, false);
    LblNameL = ccLabel(GroupBox1, "LblNameL");
    EdtNameL = ccEdit(GroupBox1, "EdtNameL", 50, false);
    auto *gn = new QVBoxLayout(GroupBox1);
    for (QWidget *w : std::initializer_list<QWidget *>{LblNameA, EdtNameA, LblNameL, EdtNameL})
        gn->addWidget(w);

    GrpCenter = new QGroupBox(side);
    GrpCenter->setObjectName(QStringLiteral("GrpCenter"));
    Label3 = ccLabel(GrpCenter, "Label3");
    EdtCode = ccEdit(GrpCenter, "EdtCode", 30, true);
    LblBalance = ccLabel(GrpCenter, "LblBalance");
    EdtBalance = ccEdit(GrpCenter, "EdtBalance", 40, true);
    auto *gc = new QGridLayout(GrpCenter);
    gc->addWidget(Label3, 0, 0);
    gc->addWidget(EdtCode, 0, 1);
    gc->addWidget(LblBalance, 1, 0);
    gc->addWidget(EdtBalance, 1, 1);

    GrpProject = new QGroupBox(side);
    GrpProject->setObjectName(QStringLiteral("GrpProject"));
    LblPrcnt = ccLabel(GrpProject, "LblPrcnt");
    EdtPrcnt = new TMyIntEdit(GrpProject);
    EdtPrcnt->setObjectName(QStringLiteral("EdtPrcnt"));
    EdtPrcnt->SetMinValue(0);
    EdtPrcnt->SetMaxValue(100);
    LblQty = ccLabel(GrpProject, "LblQty");
    EdtQty = new TMyIntEdit(GrpProject);
    EdtQty->setObjectName(QStringLiteral("EdtQty"));
    EdtQty->SetMinValue(0);
    EdtQty->SetMaxValue(2147483647);
    LblStDate = ccLabel(GrpProject, "LblStDate");
    EdtStDate = new TDateInput(GrpProject);
    EdtStDate->setObjectName(QStringLiteral("EdtStDate"));
    LblEdDate = ccLabel(GrpProject, "LblEdDate");
    EdtEdDate = new TDateInput(GrpProject);
    EdtEdDate->setObjectName(QStringLiteral("EdtEdDate"));
    for (TDateInput *d : {EdtStDate, EdtEdDate})
        d->SetAllowNullDate(true);
    auto *gp = new QGridLayout(GrpProject);
    gp->addWidget(LblPrcnt, 0, 0);
    gp->addWidget(EdtPrcnt, 0, 1);
    gp->addWidget(LblQty, 1, 0);
    gp->addWidget(EdtQty, 1, 1);
    gp->addWidget(LblStDate, 2, 0);
    gp->addWidget(EdtStDate, 2, 1);
    gp->addWidget(LblEdDate, 3, 0);
    gp->addWidget(EdtEdDate, 3, 1);
    GrpProject->hide();

    auto *sv = new QVBoxLayout(side);
    sv->setContentsMargins(6, 0, 6, 0);
    sv->addWidget(GroupBox1);
    sv->addWidget(GrpCenter);
    sv->addWidget(GrpProject);
    sv->addStretch(1);

    auto *body = new QHBoxLayout;
    body->addWidget(Tree1, 1);
    body->addWidget(side);
    auto *outer = new QVBoxLayout(c);
    outer->addLayout(bar);
    outer->addLayout(body, 1);
    resize(900, 600);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MnuAddSub = ccAction(PopupMenu1, "MnuAddSub");
    MnuAddMain = ccAction(PopupMenu1, "MnuAddMain");
    MnuModify = ccAction(PopupMenu1, "MnuModify");
    MnuDelete = ccAction(PopupMenu1, "MnuDelete");
    PopupMenu1->addSeparator();
    MnuCloseCenter = ccAction(PopupMenu1, "MnuCloseCenter");
    MnuRemoveCenter = ccAction(PopupMenu1, "MnuRemoveCenter");
    PopupMenu1->addSeparator();
    MnuSave = ccAction(PopupMenu1, "MnuSave");
    MnuReload = ccAction(PopupMenu1, "MnuReload");
    MnuPrint = ccAction(PopupMenu1, "MnuPrint");
    PopupMenu1->addSeparator();
    MnuExpand = ccAction(PopupMenu1, "MnuExpand");
    MnuCollapse = ccAction(PopupMenu1, "MnuCollapse");
    MnuShowLevel = ccAction(PopupMenu1, "MnuShowLevel");
    MnuHideLevel = ccAction(PopupMenu1, "MnuHideLevel");

    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);

    const auto both = [this](QPushButton *B, QAction *A, std::function<void()> F) {
        connect(B, &QPushButton::clicked, this, F);
        connect(A, &QAction::triggered, this, F);
    };
    both(BtnAddSub, MnuAddSub, [this] { DoAddSub(); });
    both(BtnAddMain, MnuAddMain, [this] { DoAddMain(); });
    both(BtnModify, MnuModify, [this] { DoModify(); });
    both(BtnDelete, MnuDelete, [this] { DoDelete(); });
    both(BtnSave, MnuSave, [this] { SaveTree(); });
    both(BtnReload, MnuReload, [this] { DoReload(); });
    both(BtnPrint, MnuPrint, [this] { DoPrint(); });
    both(BtnExpand, MnuExpand, [this] { ExpandAll(); });
    both(BtnCollapse, MnuCollapse, [this] { CollapseAll(); });
    both(BtnShowLevel, MnuShowLevel, [this] { ShowLevel(); });
    both(BtnHideLevel, MnuHideLevel, [this] { HideLevel(); });
    connect(MnuCloseCenter, &QAction::triggered, this, [this] { DoCloseCenter(); });
    connect(MnuRemoveCenter, &QAction::triggered, this, [this] { DoRemoveCenter(); });

    connect(Tree1, &QTreeWidget::currentItemChanged, this, [this] { ShowCurrent(); });
    connect(Tree1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Item, int Column) {
        if (FFilling || Column != 0)
            return;
        TCostCenterNode *n = NodeOf(Item);
        if (!n)
            return;
        if (!n->IsUsed())
            TCostCenterTree::SetName(n, FLang, Item->text(0));
        PaintNode(Item);
        ShowCurrent();
    });
    connect(Tree1, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        if (QTreeWidgetItem *it = Tree1->itemAt(P))
            Tree1->setCurrentItem(it);
        UpdatePopupMenu();
        PopupMenu1->popup(Tree1->viewport()->mapToGlobal(P));
    });
    Tree1->CanDragItem = [this](QTreeWidgetItem *Item) { return FTree.CanDrag(NodeOf(Item)); };
    Tree1->CanDropItem = [this](QTreeWidgetItem *Source, QTreeWidgetItem *Target, TDalilDropPos Pos) {
        return FTree.CanDrop(NodeOf(Source), NodeOf(Target), Pos);
    };
    Tree1->DropItem = [this](QTreeWidgetItem *Source, QTreeWidgetItem *Target, TDalilDropPos Pos) {
        DoMove(NodeOf(Source), NodeOf(Target), Pos);
    };

    for (QLineEdit *e : std::initializer_list<QLineEdit *>{EdtNameA, EdtNameL, EdtPrcnt, EdtQty})
        connect(e, &QLineEdit::textEdited, this, [this, e] { PanelEdited(e); });
    for (TDateInput *d : {EdtStDate, EdtEdDate})
        d->OnChange = [this, d](QObject *) { PanelEdited(d); };
}

TAcc_FrmCostCenters::~TAcc_FrmCostCenters()
{
    for (QObject *o : findChildren<QObject *>())
        QObject::disconnect(o, nullptr, this, nullptr);
    for (TDateInput *d : {EdtStDate, EdtEdDate})
        d->OnChange = nullptr;
    // The view's items point into the tree: they go first.
    FItems.clear();
    Tree1->clear();
}

void TAcc_FrmCostCenters::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 111;
    ADesignLang = loLatin;
}

QString TAcc_FrmCostCenters::Text(const char *Key, const char *Latin, const char *Arabic)
{
    return FormMsg(this, QLatin1String(Key), Latin, Arabic);
}

void TAcc_FrmCostCenters::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Cost Centres", "مراكز التكلفة"},
                    {"BtnAddSub", "Add sub", "إضافة فرعي"},
                    {"BtnAddMain", "Add main", "إضافة رئيسي"},
                    {"BtnModify", "Modify", "تعديل"},
                    {"BtnDelete", "Delete", "حذف"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnReload", "Reload", "تحديث"},
                    {"BtnPrint", "Print", "طباعة"},
                    {"BtnExpand", "Expand", "توسيع"},
                    {"BtnCollapse", "Collapse", "طي"},
                    {"BtnShowLevel", "Level +", "مستوى +"},
                    {"BtnHideLevel", "Level -", "مستوى -"},
                    {"GroupBox1", "Cost centre name", "اسم مركز التكلفة"},
                    {"LblNameA", "Arabic name", "الاسم العربي"},
                    {"LblNameL", "Latin name", "الاسم اللاتيني"},
                    {"GrpCenter", "Cost centre", "مركز التكلفة"},
                    {"Label3", "Code", "الرقم"},
                    {"LblBalance", "Balance", "الرصيد"},
                    {"GrpProject", "Project", "المشروع"},
                    {"LblPrcnt", "Percentage", "النسبة"},
                    {"LblQty", "Quantity", "الكمية"},
                    {"LblStDate", "Start", "البداية"},
                    {"LblEdDate", "End", "النهاية"}});
    const bool ar = FLang == loArabic;
    const QList<std::pair<QAction *, QString>> items{
        {MnuAddSub, ar ? QStringLiteral("إضافة مركز فرعي") : QStringLiteral("Add a sub cost centre")},
        {MnuAddMain, ar ? QStringLiteral("إضافة مركز رئيسي") : QStringLiteral("Add a main cost centre")},
        {MnuModify, ar ? QStringLiteral("تعديل الاسم") : QStringLiteral("Modify the name")},
        {MnuDelete, ar ? QStringLiteral("حذف") : QStringLiteral("Delete")},
        {MnuCloseCenter, ar ? QStringLiteral("إغلاق مركز رئيسي") : QStringLiteral("Close a main cost centre")},
        {MnuRemoveCenter, ar ? QStringLiteral("إزالة مركز رئيسي") : QStringLiteral("Remove a main cost centre")},
        {MnuSave, ar ? QStringLiteral("حفظ التغييرات") : QStringLiteral("Save the changes")},
        {MnuReload, ar ? QStringLiteral("إعادة التحميل") : QStringLiteral("Reload")},
        {MnuPrint, ar ? QStringLiteral("طباعة") : QStringLiteral("Print")},
        {MnuExpand, ar ? QStringLiteral("توسيع الكل") : QStringLiteral("Expand all")},
        {MnuCollapse, ar ? QStringLiteral("طي الكل") : QStringLiteral("Collapse all")},
        {MnuShowLevel, ar ? QStringLiteral("إظهار مستوى") : QStringLiteral("Show one level more")},
        {MnuHideLevel, ar ? QStringLiteral("إخفاء مستوى") : QStringLiteral("Show one level less")}};
    for (const auto &[a, t] : items)
        a->setText(t);
    TBaseForm::LoadFormStrings();
}

void TAcc_FrmCostCenters::FormCreate()
{
    GrpProject->setVisible(ProjectsMode());
    LoadTree();
}

void TAcc_FrmCostCenters::LangChanged()
{
    FillView(CurrentNode());
}

void TAcc_FrmCostCenters::DoCtrlKey(int Key)
{
    const bool alt = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
    switch (Key) {
    case 'N': alt ? DoAddMain() : DoAddSub(); break;
    case 'E': DoModify(); break;
    case 'D': DoDelete(); break;
    case 'S': SaveTree(); break;
    case 'R': DoReload(); break;
    case 'P': DoPrint(); break;
    default: TBaseForm::DoCtrlKey(Key);
    }
}

bool TAcc_FrmCostCenters::LoadCenters(TDalilItems &List)
{
    return ProjectsMode() ? FProjects.LoadCostCenter(List, 0) : FEngine.LoadCostCenter(List, 0);
}

bool TAcc_FrmCostCenters::SaveCenters(const QList<TDalilItem *> &Items)
{
    return ProjectsMode() ? FProjects.SaveCostCenter(Items, FTree.DeletedItems())
                          : FEngine.SaveCostCenter(Items, FTree.DeletedItems());
}

void TAcc_FrmCostCenters::LoadTree()
{
    FFilling = true;
    FItems.clear();
    Tree1->clear();
    FFilling = false;
    TDalilItems list;
    LoadCenters(list);
    FTree.Build(std::move(list), FLang, Text("NewCC", "New cost centre", "مركز تكلفة جديد"));
    MaxLevel = unsigned(FTree.MaxLevel());
    TreeLevel = qMin(TreeLevel, MaxLevel);
    FillView();
    if (Tree1->topLevelItemCount() > 0)
        Tree1->setCurrentItem(Tree1->topLevelItem(0));
    ShowCurrent();
}

void TAcc_FrmCostCenters::AddItems(QTreeWidgetItem *ParentItem, TCostCenterNode *Node)
{
    auto *it = ParentItem ? new QTreeWidgetItem(ParentItem) : new QTreeWidgetItem(Tree1);
    it->setData(0, CcNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(Node)));
    FItems.insert(Node, it);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (!Node->IsUsed())
        f |= Qt::ItemIsEditable;
    it->setFlags(f);
    PaintNode(it);
    for (int i = 0; i < Node->ChildCount(); ++i)
        AddItems(it, Node->Child(i));
}

void TAcc_FrmCostCenters::FillView(TCostCenterNode *Focus)
{
    QSet<const TCostCenterNode *> expanded;
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it)
        if (it.value()->isExpanded())
            expanded.insert(it.key());
    FFilling = true;
    FItems.clear();
    Tree1->clear();
    for (int i = 0; i < FTree.TopCount(); ++i)
        AddItems(nullptr, FTree.Top(i));
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it)
        if (expanded.contains(it.key()))
            it.value()->setExpanded(true);
    FFilling = false;
    if (Focus)
        SelectNode(Focus);
    ShowCurrent();
}

QString TAcc_FrmCostCenters::NodeText(const TCostCenterNode *Node) const
{
    if (!Node)
        return QString();
    const QString name = Node->Item.AccName.AL[FLang];
    return name.isEmpty() ? Node->Item.Code : name;
}

void TAcc_FrmCostCenters::PaintNode(QTreeWidgetItem *Item)
{
    TCostCenterNode *n = NodeOf(Item);
    if (!n)
        return;
    const bool filling = FFilling;
    FFilling = true;
    Item->setText(0, NodeText(n));
    // Closed centres are greyed; the top level in blue.
    Item->setForeground(0, QBrush(n->IsClosed() ? QColor(Qt::gray) : n->Level() == 0 ? QColor(Qt::blue) : QColor(Qt::black)));
    FFilling = filling;
}

TCostCenterNode *TAcc_FrmCostCenters::NodeOf(const QTreeWidgetItem *Item)
{
    return Item ? reinterpret_cast<TCostCenterNode *>(Item->data(0, CcNodeRole).value<quintptr>()) : nullptr;
}

TCostCenterNode *TAcc_FrmCostCenters::CurrentNode() const
{
    return NodeOf(Tree1->currentItem());
}

void TAcc_FrmCostCenters::SelectNode(TCostCenterNode *Node)
{
    QTreeWidgetItem *it = ItemOf(Node);
    if (!it)
        return;
    for (QTreeWidgetItem *p = it->parent(); p; p = p->parent())
        p->setExpanded(true);
    Tree1->setCurrentItem(it);
    Tree1->scrollToItem(it);
}

void TAcc_FrmCostCenters::ShowCurrent()
{
    TCostCenterNode *n = CurrentNode();
    const TDalilItem empty;
    const TDalilItem &i = n ? n->Item : empty;
    EdtNameA->setText(i.AccName.A());
    EdtNameL->setText(i.AccName.L());
    EdtCode->setText(i.Code);
    const Money v = i.AccValue;
    const QString money = MoneyFmt(v < Money() ? -v : v);
    EdtBalance->setText(!n ? QString() : v < Money() ? QLatin1Char('(') + money + QLatin1Char(')') : money);
    if (ProjectsMode()) {
        EdtPrcnt->setText(n ? QString::number(i.prcnt) : QString());
        EdtQty->setText(n ? QString::number(i.qty) : QString());
        EdtStDate->OnChange = nullptr;
        EdtEdDate->OnChange = nullptr;
        EdtStDate->SetMyDate(int(i.StDate));
        EdtEdDate->SetMyDate(i.EdDate);
        EdtStDate->OnChange = [this](QObject *) { PanelEdited(EdtStDate); };
        EdtEdDate->OnChange = [this](QObject *) { PanelEdited(EdtEdDate); };
    }
}

void TAcc_FrmCostCenters::PanelEdited(QWidget *Edit)
{
    TCostCenterNode *n = CurrentNode();
    // Only what the user types counts.
    if (!n || FFilling || !Edit->hasFocus())
        return;
    if (n->IsClosed()) {
        ShowCurrent();
        return;
    }
    TDalilItem &i = n->Item;
    if (Edit == EdtNameA)
        i.AccName.SetAL(loArabic, EdtNameA->text());
    else if (Edit == EdtNameL)
        i.AccName.SetAL(loLatin, EdtNameL->text());
    else if (Edit == EdtPrcnt)
        i.prcnt = quint32(qMax(0, EdtPrcnt->text().trimmed().toInt()));
    else if (Edit == EdtQty)
        i.qty = quint32(qMax(0, EdtQty->text().trimmed().toInt()));
    else if (Edit == EdtStDate)
        i.StDate = quint32(qMax(0, EdtStDate->GetMyDate()));
    else if (Edit == EdtEdDate)
        i.EdDate = EdtEdDate->GetMyDate();
    i.Modified = true;
    PaintNode(ItemOf(n));
}

bool TAcc_FrmCostCenters::AddUnder(TCostCenterNode *Parent)
{
    if (!IsPremAdd() || (Parent && Parent->IsClosed()))
        return false;
    TCostCenterNode *n = FTree.AddChild(Parent, QString(), FLang);
    MaxLevel = qMax(MaxLevel, unsigned(n->Level()));
    FillView(n);
    if (QTreeWidgetItem *p = ItemOf(Parent))
        p->setExpanded(true);
    Tree1->setFocus();
    Tree1->editItem(ItemOf(n), 0);
    return true;
}

bool TAcc_FrmCostCenters::DoAddSub()
{
    return AddUnder(CurrentNode());
}

bool TAcc_FrmCostCenters::DoAddMain()
{
    Tree1->clearSelection();
    Tree1->setCurrentItem(nullptr);
    return AddUnder(nullptr);
}

bool TAcc_FrmCostCenters::DoModify()
{
    TCostCenterNode *n = CurrentNode();
    if (!TCostCenterTree::CanEditName(n))
        return false;
    Tree1->editItem(ItemOf(n), 0);
    return true;
}

bool TAcc_FrmCostCenters::DoDelete()
{
    TCostCenterNode *n = CurrentNode();
    if (!n || !IsPremDelete() || !FTree.CanDelete(n))
        return false;
    TCostCenterNode *focus = FTree.PrevSibling(n);
    if (!focus)
        focus = n->Parent();
    FFilling = true;
    FItems.clear();
    Tree1->clear();
    FFilling = false;
    FTree.Delete(n);
    FillView(focus);
    return true;
}

void TAcc_FrmCostCenters::CentersChanged()
{
    // The cost-centre list is not reloaded by the change message itself.
    if (TCacheList *l = CacheManager().FindListByKey(ckCostCenters))
        l->Load();
    AccountsChanged();
}

bool TAcc_FrmCostCenters::DoCloseCenter()
{
    TCostCenterNode *n = CurrentNode();
    if (!n || !IsPremModify())
        return false;
    if (MsgYN(Text("CloseCenterMsg", "Close this cost centre and every centre under it?",
                   "هل تريد إغلاق مركز التكلفة وكل المراكز التابعة له؟"))
        == msbNo)
        return false;
    if (!FEngine.CloseCostCenter(n->Item.Code))
        return false;
    CentersChanged();
    LoadTree();
    return true;
}

bool TAcc_FrmCostCenters::DoRemoveCenter()
{
    TCostCenterNode *n = CurrentNode();
    if (!n || n->Parent() || !IsPremDelete())
        return false;
    if (MsgYN(Text("RemoveCenterMsg", "Remove this cost centre?", "هل تريد إزالة مركز التكلفة؟")) == msbNo)
        return false;
    if (!FEngine.RemoveCostCenter(n->Item.Code))
        return false;
    CentersChanged();
    LoadTree();
    return true;
}

bool TAcc_FrmCostCenters::SaveTree()
{
    // A name still open in the tree is taken first.
    if (QWidget *ed = Tree1->focusWidget(); ed && ed != Tree1)
        Tree1->setFocus();
    const QList<TDalilItem *> items = FTree.Collect();
    if (items.isEmpty() && FTree.DeletedItems().isEmpty())
        return true;
    switch (MsgYNC(Text("CCSaveMsg", "Save the changes?", "هل تريد حفظ التغييرات؟"))) {
    case msbYes: break;
    case msbNo: return true;
    default: return false;
    }
    if (!IsPremModify())
        return false;
    if (!SaveCenters(items)) {
        if (AppBaseHelper)
            AppBaseHelper->DbMsgError();
        return false;
    }
    FTree.SaveDone(items);
    CentersChanged();
    ShowCurrent();
    return true;
}

void TAcc_FrmCostCenters::DoReload()
{
    Tree1->setCurrentItem(nullptr);
    LoadTree();
}

void TAcc_FrmCostCenters::ExpandAll()
{
    Tree1->expandAll();
}

void TAcc_FrmCostCenters::CollapseAll()
{
    Tree1->collapseAll();
}

void TAcc_FrmCostCenters::AdjustLevel()
{
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it)
        it.value()->setHidden(unsigned(it.key()->Level()) > TreeLevel);
    Tree1->expandAll();
}

void TAcc_FrmCostCenters::ShowLevel()
{
    if (TreeLevel < MaxLevel)
        ++TreeLevel;
    AdjustLevel();
}

void TAcc_FrmCostCenters::HideLevel()
{
    if (TreeLevel > 0)
        --TreeLevel;
    AdjustLevel();
}

bool TAcc_FrmCostCenters::DoMove(TCostCenterNode *Source, TCostCenterNode *Target, TDalilDropPos Pos)
{
    if (!FTree.Move(Source, Target, Pos))
        return false;
    MaxLevel = unsigned(FTree.MaxLevel());
    FillView(Source);
    return true;
}

void TAcc_FrmCostCenters::UpdatePopupMenu()
{
    MnuDelete->setEnabled(false);
    TCostCenterNode *n = CurrentNode();
    if (!n)
        return;
    const bool open = !n->IsClosed();
    MnuAddSub->setEnabled(open);
    MnuAddMain->setEnabled(open);
    MnuModify->setEnabled(open);
    MnuDelete->setEnabled(open && !n->BranchUsed());
    MnuCloseCenter->setEnabled(true);
    MnuRemoveCenter->setEnabled(!n->Parent() && n->IsClosed());
}

bool TAcc_FrmCostCenters::DoPrint()
{
    if (!IsPremPrint())
        return false;
    return PreviewTree();
}

bool TAcc_FrmCostCenters::PreviewTree()
{
    if (FTree.AllNodes().isEmpty())
        return false;
    QPointer<TAcc_FrmCostCenters> self(this);
    return PreviewTreeTable(
        this, MyRep, [self] { return self ? int(self->Centers().AllNodes().size()) : 0; },
        [self](int Row, int Field, QString &Out) {
            if (!self)
                return;
            const QList<TCostCenterNode *> all = self->Centers().AllNodes();
            if (Row < 0 || Row >= all.size())
                return;
            TCostCenterNode *n = all[Row];
            if (Field == 0)
                Out = n->Item.Code;
            else if (Field == 1)
                // Indented by its level.
                Out = QString(n->Level() * 6, QLatin1Char(' ')) + n->Item.AccName.AL[self->Lang()];
        },
        {Label3->text(), GroupBox1->title()}, {0.25, 0.75});
}

void TAcc_FrmCostCenters::closeEvent(QCloseEvent *e)
{
    if (!SaveTree()) {
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}

// ---- the projects window --------------------------------------------------------------------

TAcc_FrmCostCentersProjects::TAcc_FrmCostCentersProjects(QWidget *AOwner) : TAcc_FrmCostCenters(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmCostCentersProjects"));
}

bool TAcc_FrmCostCentersProjects::ProjectsMode() const
{
    return FAppUseProjects;
}

bool TAcc_FrmCostCentersProjects::DoPrint()
{
    // Each page still checks the print right as the base window prints.
    return PreviewTree();
}

void RegisterCostCentersForms()
{
    RegisterFormClass<TAcc_FrmCostCenters>(QStringLiteral("TAcc_FrmCostCenters"), true);
    RegisterFormClass<TAcc_FrmCostCentersProjects>(QStringLiteral("TAcc_FrmCostCentersProjects"), true);
}
