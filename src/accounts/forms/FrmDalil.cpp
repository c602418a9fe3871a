/*
 * Shows the chart of accounts as an editable tree with a side panel, a pop-up menu, two searches
 * and a printed table, and holds the small dialog that asks how many digits the sub-accounts of a
 * branch get. FDalil holds the accounts; tree items and search rows carry raw pointers to its
 * nodes, and FItems leads from a node back to its item. An edit goes into FDalil first, then
 * PaintNode or FillView redraws from it, and DoSave writes the chart through FEngine. The views
 * must be emptied before nodes are freed, and FFilling must be set while code writes to items.
 */
#include "accounts/forms/FrmDalil.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <cmath>

#include "accounts/AccConsts.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "documents/DocHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/ValueHelpers.h"
#include "reportengine/ReportCore.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// Data role under which tree items and search rows keep their node's address, stored as a
// quintptr. NodeOf reads it back for the tree, the itemClicked handler for the search list.
constexpr int NodeRole = Qt::UserRole + 1;

// The object name is also the key under which LoadFormStrings gives the button its text, so the
// two must stay equal.
QPushButton *toolButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QLatin1String(Name));
    // In a dialog Enter presses an auto-default button; turned off, Enter in one of the edits just
    // ends that edit.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *lineEdit(QWidget *Parent, const char *Name, int MaxLength)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setMaxLength(MaxLength);
    return e;
}

QLabel *label(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

QAction *menuAction(QMenu *Menu, const char *Name)
{
    QAction *a = Menu->addAction(QString());
    a->setObjectName(QLatin1String(Name));
    return a;
}

QAction *separator(QMenu *Menu, const char *Name)
{
    QAction *a = Menu->addSeparator();
    a->setObjectName(QLatin1String(Name));
    return a;
}

} // namespace

// ---- the tree control ----------------------------------------------------------------------

TDalilTreeView::TDalilTreeView(QWidget *Parent) : QTreeWidget(Parent)
{
    setColumnCount(1);
    header()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // One selected row at a time: startDrag, dragMoveEvent and dropEvent all take currentItem() as
    // the account being dragged.
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing in the tree starts with the platform's edit key or from editItem; a double click is
    // left to expand and collapse.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
}

// Splits the row into an upper quarter, a middle and a lower quarter. For a row at y 0 with height
// 20 the quarter is 5 and bottom() is 19, so y 0 to 4 is above, 5 to 13 is onto, and 14 and more
// is below.
TDalilDropPos TDalilTreeView::DropPosAt(const QPoint &Pos, QTreeWidgetItem *Item) const
{
    const QRect r = visualItemRect(Item);
    // At least one pixel, so that a very low row still has an upper zone.
    const int quarter = qMax(1, r.height() / 4);
    if (Pos.y() < r.top() + quarter)
        return dpAbove;
    if (Pos.y() >= r.bottom() - quarter)
        return dpBelow;
    return dpOnto;
}

void TDalilTreeView::startDrag(Qt::DropActions Actions)
{
    // Without a CanDragItem callback no drag starts at all.
    if (CanDragItem && CanDragItem(currentItem()))
        QTreeWidget::startDrag(Actions);
}

void TDalilTreeView::dragMoveEvent(QDragMoveEvent *e)
{
    // The base class goes first because it scrolls at the edges, draws the drop indicator and
    // accepts the event on its own terms; the ignore() below then has the last word.
    QTreeWidget::dragMoveEvent(e);
    const QPoint p = e->position().toPoint();
    QTreeWidgetItem *target = itemAt(p);
    if (e->source() != this || !target || !CanDropItem || !CanDropItem(currentItem(), target, DropPosAt(p, target)))
        e->ignore();
}

void TDalilTreeView::dropEvent(QDropEvent *e)
{
    const QPoint p = e->position().toPoint();
    QTreeWidgetItem *target = itemAt(p);
    QTreeWidgetItem *source = currentItem();
    // The window moves the account in the chart and builds the view again; the view's own
    // move is not done.
    e->setDropAction(Qt::IgnoreAction);
    // The action was set to ignore because the view removes the dragged rows itself when a drag
    // ends as a move. DropItem rebuilds the tree and so deletes both items; nothing here may touch
    // them after that call.
    e->accept();
    if (e->source() == this && target && source && DropItem)
        DropItem(source, target, DropPosAt(p, target));
}

// ---- the chart window ----------------------------------------------------------------------

TAcc_FrmDalil::TAcc_FrmDalil(QWidget *AOwner) : TBaseForm(AOwner), FDalil(std::make_unique<TDalilTree>())
{
    setObjectName(QStringLiteral("Acc_FrmDalil"));
    QWidget *c = ClientArea();

    auto *bar = new QHBoxLayout;
    BtnAdd = toolButton(c, "BtnAdd");
    BtnEdt = toolButton(c, "BtnEdt");
    BtnDel = toolButton(c, "BtnDel");
    BtnMove = toolButton(c, "BtnMove");
    // A mode switch rather than a command: it has no click handler, and the drag callbacks and
    // DoMove read its checked state.
    BtnMove->setCheckable(true);
    BtnChangeCodeLen = toolButton(c, "BtnChangeCodeLen");
    BtnSave = toolButton(c, "BtnSave");
    BtnPrint = toolButton(c, "BtnPrint");
    BtnRefresh = toolButton(c, "BtnRefresh");
    BtnExpand = toolButton(c, "BtnExpand");
    BtnCollapse = toolButton(c, "BtnCollapse");
    BtnShowLevel = toolButton(c, "BtnShowLevel");
    BtnHideLevel = toolButton(c, "BtnHideLevel");
    for (QPushButton *b : {BtnAdd, BtnEdt, BtnDel, BtnMove, BtnChangeCodeLen, BtnSave, BtnPrint, BtnRefresh, BtnExpand,
                           BtnCollapse, BtnShowLevel, BtnHideLevel})
        bar->addWidget(b);
    bar->addStretch(1);

    Tree1 = new TDalilTreeView(c);
    Tree1->setObjectName(QStringLiteral("Tree1"));
    Tree1->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *side = new QWidget(c);
    side->setObjectName(QStringLiteral("PnlSide"));
    side->setFixedWidth(300);
    GrpNames = new QGroupBox(side);
    GrpNames->setObjectName(QStringLiteral("GrpNames"));
    LblNameA = label(GrpNames, "LblNameA");
    Edt_NameA = lineEdit(GrpNames, "Edt_NameA", 50);
    LblNameL = label(GrpNames, "LblNameL");
    Edt_NameL = lineEdit(GrpNames, "Edt_NameL", 50);
    auto *gn = new QVBoxLayout(GrpNames);
    // The list type is spelled out because labels and edits have different pointer types, from
    // which no common type is deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{LblNameA, Edt_NameA, LblNameL, Edt_NameL})
        gn->addWidget(w);

    GrpAccount = new QGroupBox(side);
    GrpAccount->setObjectName(QStringLiteral("GrpAccount"));
    LblCode = label(GrpAccount, "LblCode");
    Edt_Code = lineEdit(GrpAccount, "Edt_Code", 30);
    LblCurrency = label(GrpAccount, "LblCurrency");
    CmbCurrency = new QComboBox(GrpAccount);
    CmbCurrency->setObjectName(QStringLiteral("CmbCurrency"));
    Lbl_AccDisc = label(GrpAccount, "Lbl_AccDisc");
    Lbl_AccRem = label(GrpAccount, "Lbl_AccRem");
    for (QLabel *l : {Lbl_AccDisc, Lbl_AccRem})
        l->setWordWrap(true);
    auto *ga = new QGridLayout(GrpAccount);
    ga->addWidget(LblCode, 0, 0);
    ga->addWidget(Edt_Code, 0, 1);
    ga->addWidget(LblCurrency, 1, 0);
    ga->addWidget(CmbCurrency, 1, 1);
    ga->addWidget(Lbl_AccDisc, 2, 0, 1, 2);
    ga->addWidget(Lbl_AccRem, 3, 0, 1, 2);

    GrpSearch = new QGroupBox(side);
    GrpSearch->setObjectName(QStringLiteral("GrpSearch"));
    LblSrchCode = label(GrpSearch, "LblSrchCode");
    EdtAccCode = lineEdit(GrpSearch, "EdtAccCode", 30);
    LblSrchName = label(GrpSearch, "LblSrchName");
    EdtAccName = lineEdit(GrpSearch, "EdtAccName", 50);
    LstAccName = new QListWidget(GrpSearch);
    LstAccName->setObjectName(QStringLiteral("LstAccName"));
    auto *gs = new QVBoxLayout(GrpSearch);
    for (QWidget *w : std::initializer_list<QWidget *>{LblSrchCode, EdtAccCode, LblSrchName, EdtAccName, LstAccName})
        gs->addWidget(w);

    // The three groups take almost the whole width of the panel; the search at the bottom.
    auto *sv = new QVBoxLayout(side);
    sv->setContentsMargins(6, 0, 6, 0);
    sv->addWidget(GrpNames);
    sv->addWidget(GrpAccount);
    sv->addStretch(1);
    sv->addWidget(GrpSearch, 2);

    auto *body = new QHBoxLayout;
    body->addWidget(Tree1, 1);
    body->addWidget(side);
    auto *outer = new QVBoxLayout(c);
    outer->addLayout(bar);
    outer->addLayout(body, 1);
    resize(900, 600);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Acc_Add = menuAction(PopupMenu1, "Acc_Add");
    Acc_Del = menuAction(PopupMenu1, "Acc_Del");
    Acc_Modify = menuAction(PopupMenu1, "Acc_Modify");
    N1 = separator(PopupMenu1, "N1");
    DalilSave = menuAction(PopupMenu1, "DalilSave");
    N3 = separator(PopupMenu1, "N3");
    DalilLoad = menuAction(PopupMenu1, "DalilLoad");
    MnuPrint = menuAction(PopupMenu1, "MnuPrint");
    // Despite its name this is an ordinary entry, shown as "Cancel". No handler is connected, so
    // choosing it just closes the menu. It must stay among the last five entries, which
    // UpdatePopupMenu shows in every case.
    N2 = menuAction(PopupMenu1, "N2");

    // Each name edit switches the keyboard to its language on entry.
    AddLangControl(Edt_NameA, loArabic);
    AddLangControl(Edt_NameL, loLatin);

    // The add and code-length commands reach their dialogs through AskCodeLen and AskNames, and
    // treat an empty callback or a false answer as a cancel.
    AskCodeLen = [this](TDalilNode *Parent, int &Digits) { return ChooseCodeLen(Parent, Digits); };
    AskNames = [this](QStringList &Names) {
        bool ok = false;
        const QString text = QInputDialog::getMultiLineText(
            this, windowTitle(), Text("AddAccounts", "The accounts, one on each line:", "أدخل الحسابات، كل حساب في سطر:"),
            QString(), &ok);
        // The split runs after a cancel too, so the callers must look at the answer before using
        // Names. Blank lines stay in the list.
        Names = text.split(QLatin1Char('\n'));
        return ok;
    };

    connect(BtnAdd, &QPushButton::clicked, this, [this] { DoAdd(); });
    connect(BtnEdt, &QPushButton::clicked, this, [this] { DoModify(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { DoDelete(); });
    connect(BtnChangeCodeLen, &QPushButton::clicked, this, [this] { DoChangeCodeLen(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { DoSave(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { DoPrint(); });
    connect(BtnRefresh, &QPushButton::clicked, this, [this] { DoReload(); });
    connect(BtnExpand, &QPushButton::clicked, this, [this] { ExpandAll(); });
    connect(BtnCollapse, &QPushButton::clicked, this, [this] { CollapseAll(); });
    connect(BtnShowLevel, &QPushButton::clicked, this, [this] { ShowLevel(); });
    connect(BtnHideLevel, &QPushButton::clicked, this, [this] { HideLevel(); });
    connect(Acc_Add, &QAction::triggered, this, [this] { DoAdd(); });
    connect(Acc_Del, &QAction::triggered, this, [this] { DoDelete(); });
    connect(Acc_Modify, &QAction::triggered, this, [this] { DoModify(); });
    connect(DalilSave, &QAction::triggered, this, [this] { DoSave(); });
    connect(DalilLoad, &QAction::triggered, this, [this] { DoReload(); });
    connect(MnuPrint, &QAction::triggered, this, [this] { DoPrint(); });

    connect(Tree1, &QTreeWidget::currentItemChanged, this, [this] { ShowCurrent(); });
    // itemChanged fires for any change of an item's text, colour, data or flags, also those made
    // by code. FFilling filters these out, so what passes is a name typed in the tree. PaintNode
    // then puts the chart's own version of the name back into the item, and ShowCurrent brings the
    // side panel in line.
    connect(Tree1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Item, int) {
        if (FFilling)
            return;
        TDalilNode *n = NodeOf(Item);
        if (!n)
            return;
        FDalil->SetName(n, FLang, Item->text(0));
        PaintNode(Item);
        ShowCurrent();
    });
    // The clicked account becomes the current one before the menu is prepared, because both the
    // menu states and the commands work on the current node. A click on empty space keeps the
    // earlier selection. The position arrives in viewport coordinates, hence the mapping through
    // the viewport.
    connect(Tree1, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        if (QTreeWidgetItem *it = Tree1->itemAt(P))
            Tree1->setCurrentItem(it);
        UpdatePopupMenu();
        PopupMenu1->popup(Tree1->viewport()->mapToGlobal(P));
    });
    Tree1->CanDragItem = [this](QTreeWidgetItem *Item) {
        return BtnMove->isChecked() && FDalil->CanDrag(NodeOf(Item));
    };
    Tree1->CanDropItem = [this](QTreeWidgetItem *Source, QTreeWidgetItem *Target, TDalilDropPos Pos) {
        return BtnMove->isChecked() && FDalil->CanDrop(NodeOf(Source), NodeOf(Target), Pos);
    };
    // Both items are turned into nodes before DoMove runs; its FillView deletes the items, while
    // the nodes stay.
    Tree1->DropItem = [this](QTreeWidgetItem *Source, QTreeWidgetItem *Target, TDalilDropPos Pos) {
        DoMove(NodeOf(Source), NodeOf(Target), Pos);
    };

    // textEdited fires for typing but not for setText, so ShowCurrent can fill the edit without
    // writing back into the chart. Only the tree item is repainted here: calling ShowCurrent would
    // set this edit's text again and move the cursor to its end at each key.
    connect(Edt_NameA, &QLineEdit::textEdited, this, [this](const QString &T) {
        if (TDalilNode *n = CurrentNode()) {
            FDalil->SetName(n, loArabic, T);
            PaintNode(ItemOf(n));
        }
    });
    connect(Edt_NameL, &QLineEdit::textEdited, this, [this](const QString &T) {
        if (TDalilNode *n = CurrentNode()) {
            FDalil->SetName(n, loLatin, T);
            PaintNode(ItemOf(n));
        }
    });
    connect(Edt_Code, &QLineEdit::editingFinished, this, [this] { CodeEdited(); });
    // activated reports a choice by the user and not a setCurrentIndex, so FillCurrencies and
    // ShowCurrent can change the box without reaching CurrencyChosen.
    connect(CmbCurrency, &QComboBox::activated, this, [this](int Index) { CurrencyChosen(Index); });
    connect(EdtAccCode, &QLineEdit::textEdited, this, [this](const QString &T) { SearchCode(T); });
    connect(EdtAccName, &QLineEdit::textEdited, this, [this](const QString &T) { SearchName(T); });
    connect(LstAccName, &QListWidget::itemClicked, this, [this](QListWidgetItem *It) {
        SelectNode(reinterpret_cast<TDalilNode *>(It->data(NodeRole).value<quintptr>()));
    });
}

// The chart is a member and goes right after this body, whereas the child widgets are deleted
// later by the base class. The views would therefore outlive the nodes they point to, which is why
// they are emptied here.
TAcc_FrmDalil::~TAcc_FrmDalil()
{
    // Emptying the views below changes their current items: that must not reach the chart
    // while it goes (the base window cuts the rest once this part is gone).
    for (QObject *o : findChildren<QObject *>())
        QObject::disconnect(o, nullptr, this, nullptr);
    // The view's items point into the chart: they go first.
    FItems.clear();
    Tree1->clear();
    LstAccName->clear();
}

void TAcc_FrmDalil::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 101;
    ADesignLang = loLatin;
}

QString TAcc_FrmDalil::Text(const char *Key, const char *Latin, const char *Arabic)
{
    return FormMsg(this, QLatin1String(Key), Latin, Arabic);
}

void TAcc_FrmDalil::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Chart of Accounts", "دليل الحسابات"},
                    {"BtnAdd", "Add", "إضافة"},
                    {"BtnEdt", "Modify", "تعديل"},
                    {"BtnDel", "Delete", "حذف"},
                    {"BtnMove", "Move", "نقل"},
                    {"BtnChangeCodeLen", "Code length", "طول الرقم"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnPrint", "Print", "طباعة"},
                    {"BtnRefresh", "Reload", "تحديث"},
                    {"BtnExpand", "Expand", "توسيع"},
                    {"BtnCollapse", "Collapse", "طي"},
                    {"BtnShowLevel", "Level +", "مستوى +"},
                    {"BtnHideLevel", "Level -", "مستوى -"},
                    {"GrpNames", "Account name", "اسم الحساب"},
                    {"LblNameA", "Arabic name", "الاسم العربي"},
                    {"LblNameL", "Latin name", "الاسم اللاتيني"},
                    {"GrpAccount", "Account", "الحساب"},
                    {"LblCode", "Code", "رقم الحساب"},
                    {"LblCurrency", "Currency", "العملة"},
                    {"GrpSearch", "Search", "بحث"},
                    {"LblSrchCode", "Account code", "رقم الحساب"},
                    {"LblSrchName", "Account name", "اسم الحساب"}});
    const bool ar = FLang == loArabic;
    // Menu entries are actions, not widgets, and get their texts one by one here in the window's
    // language.
    const QList<std::pair<QAction *, QString>> items{
        {Acc_Add, ar ? QStringLiteral("إضافة حساب") : QStringLiteral("Add account")},
        {Acc_Del, ar ? QStringLiteral("حذف الحساب") : QStringLiteral("Delete account")},
        {Acc_Modify, ar ? QStringLiteral("تعديل الاسم") : QStringLiteral("Modify name")},
        {DalilSave, ar ? QStringLiteral("حفظ الدليل") : QStringLiteral("Save the chart")},
        {DalilLoad, ar ? QStringLiteral("إعادة تحميل الدليل") : QStringLiteral("Reload the chart")},
        {MnuPrint, ar ? QStringLiteral("طباعة") : QStringLiteral("Print")},
        {N2, ar ? QStringLiteral("إلغاء") : QStringLiteral("Cancel")}};
    for (const auto &[a, t] : items)
        a->setText(t);
    TBaseForm::LoadFormStrings();
    // The account's notes are the window's own texts: shown again in their new language.
    FillView(CurrentNode());
}

void TAcc_FrmDalil::FormCreate()
{
    // The used flags are recomputed before the chart is read; the window opens all the
    // same when that fails.
    FEngine.UpdateDalilUsedFlag();
    // The currencies come before the tree, because ShowCurrent finds an account's currency by
    // looking up its id in the filled box.
    FillCurrencies();
    LoadTree();
}

void TAcc_FrmDalil::LangChanged()
{
    // Refilling the box loses its current entry; the ShowCurrent at the end of FillView selects
    // the account's currency again.
    FillCurrencies();
    FillView(CurrentNode());
}

// The keys go straight to the commands without passing the menu, so each command has to test its
// own permissions and conditions. Here 'M' is what leads to DoAddSeveral; no button or menu entry
// is connected to it.
void TAcc_FrmDalil::DoCtrlKey(int Key)
{
    switch (Key) {
    case 'N': DoAdd(); break;
    case 'M': DoAddSeveral(); break;
    case 'E': DoModify(); break;
    case 'D': DoDelete(); break;
    case 'S': DoSave(); break;
    case 'R': DoReload(); break;
    case 'P': DoPrint(); break;
    default: TBaseForm::DoCtrlKey(Key);
    }
}

void TAcc_FrmDalil::FillCurrencies()
{
    CmbCurrency->clear();
    TCacheList *list = nullptr;
    // A currency list that can't be read leaves the box empty and the window usable; accounts then
    // show no currency.
    try {
        list = CacheManager().GetListByKey(10);
        if (list)
            list->EnsureLoaded();
    } catch (const std::exception &) {
        list = nullptr;
    }
    for (int i = 0; list && i < list->Count(); ++i) {
        TBiRecord *r = list->GetItems(i);
        // The text is the name in the window's language and the data is the currency id, which
        // ShowCurrent, CurrencyChosen and DoPrint use to go from one to the other.
        CmbCurrency->addItem(r->GetAL(FLang), r->GetId());
    }
}

// Empties both views before Load renews the chart, because their entries point to the old nodes.
// With FItems empty, FillView also has no expanded branches to carry over, so the tree starts
// collapsed with its first top account focused.
void TAcc_FrmDalil::LoadTree()
{
    FFilling = true;
    FItems.clear();
    Tree1->clear();
    LstAccName->clear();
    FFilling = false;
    FDalil->Load(FEngine);
    MaxLevel = 0;
    for (TDalilNode *n : FDalil->AllNodes())
        MaxLevel = qMax(MaxLevel, n->Level());
    // Keeps the shown level within the new chart: with TreeLevel 4 and a chart that now ends at
    // level 2 it becomes 2, so the next HideLevel has a visible effect at once.
    TreeLevel = qMin(TreeLevel, MaxLevel);
    FillView();
    if (Tree1->topLevelItemCount() > 0)
        Tree1->setCurrentItem(Tree1->topLevelItem(0));
    ShowCurrent();
}

// Adds the node and, by recursion, everything below it; a null ParentItem makes a top-level row.
// FFilling must be set by the caller, since setData and setFlags on an item already in the tree
// raise itemChanged.
void TAcc_FrmDalil::AddItems(QTreeWidgetItem *ParentItem, TDalilNode *Node)
{
    auto *it = ParentItem ? new QTreeWidgetItem(ParentItem) : new QTreeWidgetItem(Tree1);
    it->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(Node)));
    FItems.insert(Node, it);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (FDalil->CanEditName(Node))
        f |= Qt::ItemIsEditable;
    it->setFlags(f);
    // Comes after setData, because PaintNode finds the account through the pointer stored in the
    // item.
    PaintNode(it);
    for (int i = 0; i < Node->ChildCount(); ++i)
        AddItems(it, Node->Child(i));
}

// Rebuilds the whole tree from the chart. The expanded branches are remembered by node, since the
// items are deleted, and opened again afterwards. Nodes must not have been freed while FItems
// still lists them; DoDelete and LoadTree empty it first for that reason. A null Focus leaves the
// choice of the current row to the caller.
void TAcc_FrmDalil::FillView(TDalilNode *Focus)
{
    QSet<const TDalilNode *> expanded;
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it)
        if (it.value()->isExpanded())
            expanded.insert(it.key());
    FFilling = true;
    FItems.clear();
    Tree1->clear();
    // The search rows point to nodes as well and might be out of date after the change that led
    // here.
    LstAccName->clear();
    for (int i = 0; i < FDalil->TopCount(); ++i)
        AddItems(nullptr, FDalil->Top(i));
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it)
        if (expanded.contains(it.key()))
            it.value()->setExpanded(true);
    FFilling = false;
    if (Focus)
        SelectNode(Focus);
    ShowCurrent();
}

// Writes the text and colour an account has in the tree, from the chart and not from the item.
void TAcc_FrmDalil::PaintNode(QTreeWidgetItem *Item)
{
    TDalilNode *n = NodeOf(Item);
    if (!n)
        return;
    // The earlier value is put back instead of false, because FillView calls this for each item
    // with the flag already set. Clearing it here would let the rest of the filling reach the
    // itemChanged handler as if the user had typed names.
    const bool filling = FFilling;
    FFilling = true;
    Item->setText(0, FDalil->ShownName(n, FLang, Text("NewAcc", "New account", "حساب جديد")));
    // Blue at the top; below, the colour of the level-1 ancestor (green or red by its id);
    // a used account below level 1 in black.
    const int level = n->Level();
    QColor c(Qt::blue);
    if (level >= 1) {
        const TDalilNode *l1 = n;
        // Climbs until the parent is a top account, which leaves l1 at level 1; a level-1 account
        // stays where it is.
        while (l1->Parent() && l1->Parent()->Parent())
            l1 = l1->Parent();
        const qint64 id = qint64(l1->Item.Id);
        // Ids 2, 5 and 8 give remainder 0 and so green, 3 and 4 give 1 and 2 and so red. The
        // arithmetic is signed: id 1 gives -1, which is red as well.
        c = (id - 2) % 3 == 0 ? QColor(Qt::darkGreen) : QColor(Qt::red);
        if (level > 1 && n->IsUsed())
            c = Qt::black;
    }
    Item->setForeground(0, QBrush(c));
    FFilling = filling;
}

TDalilNode *TAcc_FrmDalil::NodeOf(const QTreeWidgetItem *Item)
{
    return Item ? reinterpret_cast<TDalilNode *>(Item->data(0, NodeRole).value<quintptr>()) : nullptr;
}

TDalilNode *TAcc_FrmDalil::CurrentNode() const
{
    return NodeOf(Tree1->currentItem());
}

// Opens the branches above the account, makes it current and scrolls to it. A node with no item in
// the tree is ignored. Changing the current item triggers ShowCurrent through currentItemChanged.
void TAcc_FrmDalil::SelectNode(TDalilNode *Node)
{
    QTreeWidgetItem *it = ItemOf(Node);
    if (!it)
        return;
    for (QTreeWidgetItem *p = it->parent(); p; p = p->parent())
        p->setExpanded(true);
    Tree1->setCurrentItem(it);
    Tree1->scrollToItem(it);
}

// Fills the side panel from the current node, or blanks it when there is none. A currency id that
// is not in the box gives index -1, an empty selection.
void TAcc_FrmDalil::ShowCurrent()
{
    TDalilNode *n = CurrentNode();
    Edt_NameA->setText(n ? n->Item.AccName.AL[loArabic] : QString());
    Edt_NameL->setText(n ? n->Item.AccName.AL[loLatin] : QString());
    Edt_Code->setText(n ? n->Item.Code : QString());
    CmbCurrency->setCurrentIndex(n ? CmbCurrency->findData(n->Item.CurrencyId) : -1);
    // The number picks the pair of notes by its key: a negative Nature gives 3, Nature 0 gives 5
    // for an account without sub-accounts and 4 for one with them, and a positive Nature is used
    // as it is. Nature 2, for example, reads AccDisc2 and AccRem2.
    int kind = 0;
    if (n) {
        if (n->Item.Nature < 0)
            kind = 3;
        else if (n->Item.Nature == 0)
            kind = n->IsLeaf() ? 5 : 4;
        else
            kind = n->Item.Nature;
    }
    const QString k = QString::number(kind);
    Lbl_AccDisc->setText(n ? FormMsg(this, QStringLiteral("AccDisc") + k, "", "") : QString());
    Lbl_AccRem->setText(n ? FormMsg(this, QStringLiteral("AccRem") + k, "", "") : QString());
}

// editingFinished also fires when the edit is merely left, so a code equal to the stored one
// returns before the chart is touched.
void TAcc_FrmDalil::CodeEdited()
{
    TDalilNode *n = CurrentNode();
    if (!n || Edt_Code->text() == n->Item.Code)
        return;
    const TDalilEditResult r = FDalil->SetCode(n, Edt_Code->text());
    if (r == derCodeExists) {
        Edt_Code->setFocus();
        MsgBox(DalilEditErrorText(r, FLang), {msbOk}, msiError);
        // The chart refused the duplicate, so the edit goes back to the code the account still
        // has.
        Edt_Code->setText(n->Item.Code);
    }
}

void TAcc_FrmDalil::CurrencyChosen(int Index)
{
    TDalilNode *n = CurrentNode();
    if (!n || Index < 0)
        return;
    const TDalilEditResult r = FDalil->SetCurrency(n, CmbCurrency->itemData(Index).toUInt(), FEngine);
    if (r == derCurrencyUsed) {
        MsgBox(DalilEditErrorText(r, FLang), {msbOk}, msiError);
        // The box already shows the refused choice; it is set back to the currency the account
        // still holds.
        CmbCurrency->setCurrentIndex(CmbCurrency->findData(n->Item.CurrencyId));
    }
}

// Digits comes in as the suggestion and goes out as the choice. SetAccData sets the upper limit
// first, so a suggestion beyond it is cut down by the spin box. The answer is true however the
// dialog was closed.
bool TAcc_FrmDalil::ChooseCodeLen(TDalilNode *Parent, int &Digits)
{
    std::unique_ptr<TAcc_FrmNewLedgerItem> f(MakeForm<TAcc_FrmNewLedgerItem>(this));
    f->SetAccData(Parent->Item.AccName.AL[FLang], Parent->Item.OrdCode, FDalil->MaxChildCodeLen(Parent));
    f->SpinEdit1->setValue(Digits);
    f->exec();
    // The value shown when the dialog closes is taken.
    Digits = f->Digits();
    return true;
}

void TAcc_FrmDalil::ShowMaxCount()
{
    MsgBox(Text("AccMaxCount", "The account has the largest number of sub-accounts its code length allows",
                "وصل الحساب إلى أكبر عدد من الحسابات الفرعية يسمح به طول الرقم"),
           {msbOk}, msiError);
}

// The common gate of DoAdd and DoAddSeveral: it needs a current account and the permission to add,
// and refuses an account without sub-accounts that is already in use. On true, CodeLen holds the
// code length for the new sub-accounts.
bool TAcc_FrmDalil::AddOrRefuse(TDalilNode *Parent, int &CodeLen)
{
    if (!Parent || !IsPremAdd() || (Parent->IsLeaf() && Parent->IsUsed()))
        return false;
    CodeLen = FDalil->ChildCodeLen(Parent);
    // A length of 0 means the branch has none yet, so the user is asked. The suggestion is 2
    // digits, or fewer when the code has less room left: with a maximum of 1 it is 1.
    if (CodeLen == 0) {
        int digits = qMin(2, FDalil->MaxChildCodeLen(Parent));
        if (!AskCodeLen || !AskCodeLen(Parent, digits))
            return false;
        CodeLen = digits;
    }
    const TDalilEditResult r = FDalil->CanAddChild(Parent, CodeLen);
    // This refusal gets a message; the others just answer false.
    if (r == derMaxCount)
        ShowMaxCount();
    return r == derOk;
}

bool TAcc_FrmDalil::DoAdd()
{
    TDalilNode *parent = CurrentNode();
    int len = 0;
    if (!AddOrRefuse(parent, len))
        return false;
    TDalilEditResult r = derOk;
    TDalilNode *n = FDalil->AddChild(parent, len, r);
    if (!n)
        return false;
    // Adding can deepen the chart but not make it shallower, so raising the maximum is enough
    // here, while DoMove has to count again.
    MaxLevel = qMax(MaxLevel, n->Level());
    // The rebuild comes before editItem, because the new node has no item until then.
    FillView(n);
    // The new account is opened for typing its name.
    if (FDalil->CanEditName(n))
        Tree1->editItem(ItemOf(n), 0);
    else
        (FLang == loArabic ? Edt_NameA : Edt_NameL)->setFocus();
    return true;
}

// Adds one account per entered line under the current account. When the code length runs out part
// of the way, the message appears, the accounts added so far stay, and the last of them gets the
// focus.
bool TAcc_FrmDalil::DoAddSeveral()
{
    TDalilNode *parent = CurrentNode();
    int len = 0;
    if (!AddOrRefuse(parent, len))
        return false;
    QStringList names;
    if (!AskNames || !AskNames(names))
        return false;
    QList<TDalilNode *> added;
    const TDalilEditResult r = FDalil->AddChildren(parent, names, len, &added);
    if (r == derMaxCount)
        ShowMaxCount();
    if (added.isEmpty())
        return false;
    // All the new accounts share one parent and so one level; the first stands for the rest.
    MaxLevel = qMax(MaxLevel, added.front()->Level());
    FillView(added.back());
    return true;
}

// True means that the editor was opened. The name itself arrives later, through the itemChanged
// handler.
bool TAcc_FrmDalil::DoModify()
{
    TDalilNode *n = CurrentNode();
    if (!n || !IsPremModify() || n->Item.Nature != 0 || !FDalil->CanEditName(n))
        return false;
    Tree1->editItem(ItemOf(n), 0);
    return true;
}

bool TAcc_FrmDalil::DoDelete()
{
    TDalilNode *n = CurrentNode();
    if (!n || !IsPremDelete() || !FDalil->CanDelete(n))
        return false;
    // The next focus is chosen while the account still exists: the previous sibling, else the
    // next, else the parent. Deleting B from A, B, C goes to A, deleting A goes to B, and deleting
    // an only child goes to its parent.
    TDalilNode *focus = FDalil->PrevSibling(n);
    if (!focus)
        focus = FDalil->NextSibling(n);
    if (!focus)
        focus = n->Parent();
    // The view's items go before the account they point to.
    FFilling = true;
    FItems.clear();
    Tree1->clear();
    LstAccName->clear();
    FFilling = false;
    FDalil->Delete(n);
    FillView(focus);
    return true;
}

// Needs an account with sub-accounts, since the length belongs to their codes and not to the
// account's own. The present length is offered as the starting value.
bool TAcc_FrmDalil::DoChangeCodeLen()
{
    TDalilNode *n = CurrentNode();
    if (!n || !IsPremModify() || n->Item.Nature != 0 || n->IsLeaf())
        return false;
    int digits = FDalil->ChildCodeLen(n);
    if (!AskCodeLen || !AskCodeLen(n, digits))
        return false;
    if (FDalil->ChangeBranchCodeLen(n, digits) != derOk)
        return false;
    FillView(n);
    return true;
}

bool TAcc_FrmDalil::DoMove(TDalilNode *Source, TDalilNode *Target, TDalilDropPos Pos)
{
    if (!BtnMove->isChecked() || !FDalil->Move(Source, Target, Pos))
        return false;
    // The move mode ends after one successful move; after a refused one it stays on for another
    // try.
    BtnMove->setChecked(false);
    // Counted from zero, because moving the deepest branch upwards can make the chart shallower.
    MaxLevel = 0;
    for (TDalilNode *n : FDalil->AllNodes())
        MaxLevel = qMax(MaxLevel, n->Level());
    FillView(Source);
    return true;
}

bool TAcc_FrmDalil::Modified() const
{
    return FDalil->Modified();
}

bool TAcc_FrmDalil::DoSave()
{
    if (!IsPremModify())
        return false;
    // A name still open in the tree is taken first.
    if (QWidget *ed = Tree1->focusWidget(); ed && ed != Tree1)
        Tree1->setFocus();
    bool nothing = false;
    if (!FDalil->Save(FEngine, &nothing)) {
        // A filled UsedCode marks a clash over a code and gets a message of its own; other
        // failures go to the general database message.
        if (!FEngine.UsedCode.isEmpty()) {
            // Saved meanwhile by another workstation: which code and whose, nothing written.
            QString t = FormMsg(this, QStringLiteral("ErrAccCodeUsed"),
                                "The account code \"%s\" is already used by the account \"%s\". Reload the chart "
                                "to see the accounts saved meanwhile.",
                                "رمز الحساب \"%s\" مستخدم للحساب \"%s\". أعد تحميل الدليل لترى الحسابات المحفوظة "
                                "في الأثناء.");
            const int at = int(t.indexOf(QLatin1String("%s")));
            if (at >= 0)
                t.replace(at, 2, FEngine.UsedCode);
            // The search goes on behind the inserted code, so that a "%s" within the code itself
            // is not taken for the second place. In the English text the first place is at 18;
            // with the code 1101 the search resumes at 22. A text with one place shows the code
            // without the owner.
            const int next = int(t.indexOf(QLatin1String("%s"), at < 0 ? 0 : at + int(FEngine.UsedCode.size())));
            if (next >= 0)
                t.replace(next, 2, FEngine.UsedCodeOwner);
            MsgBox(t, {msbOk}, msiError);
        } else if (AppBaseHelper) {
            AppBaseHelper->DbMsgError();
        }
        return false;
    }
    // Nothing had to be written, so no "saved" message appears and the answer is false.
    if (nothing)
        return false;
    if (AppBaseHelper)
        AppBaseHelper->Msg_Saved();
    ShowCurrent();
    return true;
}

void TAcc_FrmDalil::DoReload()
{
    LoadTree();
}

void TAcc_FrmDalil::ExpandAll()
{
    Tree1->expandAll();
}

void TAcc_FrmDalil::CollapseAll()
{
    Tree1->collapseAll();
}

// Hides the accounts deeper than TreeLevel and opens all branches, so that each level up to it is
// in view: 0 shows just the top accounts, 1 adds the level below. Branches the user had collapsed
// are opened again.
void TAcc_FrmDalil::ApplyLevel()
{
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it)
        it.value()->setHidden(it.key()->Level() > TreeLevel);
    Tree1->expandAll();
}

void TAcc_FrmDalil::ShowLevel()
{
    // At the deepest level the number stays, but the level is still applied; HideLevel does the
    // same at 0.
    if (TreeLevel < MaxLevel)
        ++TreeLevel;
    ApplyLevel();
}

void TAcc_FrmDalil::HideLevel()
{
    if (TreeLevel > 0)
        --TreeLevel;
    ApplyLevel();
}

// Hides the entries and then offers those that suit the current account. Permissions are not
// looked at here; the commands test them when they run.
void TAcc_FrmDalil::UpdatePopupMenu()
{
    const QList<QAction *> all = PopupMenu1->actions();
    for (QAction *a : all) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    // Counts from the end of the menu. Of its nine entries, indexes 4 to 8 are shown: save, a
    // separator, reload, print and cancel. An entry appended to the menu would push save out of
    // this group.
    for (int i = qMax(0, int(all.size()) - 5); i < all.size(); ++i) {
        all[i]->setVisible(true);
        all[i]->setEnabled(true);
    }
    auto offer = [](QAction *a) {
        a->setVisible(true);
        a->setEnabled(true);
    };
    TDalilNode *n = CurrentNode();
    if (!n)
        return;
    // Accounts with a Nature other than 0 can't be deleted or renamed from the menu; adding is
    // offered from level 1 down, where they have sub-accounts or their Nature is -1.
    if (n->Item.Nature != 0) {
        if (n->Level() >= 1 && (!n->IsLeaf() || n->Item.Nature == -1))
            offer(Acc_Add);
    } else if (!n->IsLeaf()) {
        // With sub-accounts present, adding is the one change offered. An account without them
        // gets all three, unless it is in use, when it gets none.
        offer(Acc_Add);
    } else if (!n->IsUsed()) {
        offer(Acc_Add);
        offer(Acc_Del);
        offer(Acc_Modify);
    }
}

// Runs at each key and wants the whole code, so typing 1101 may stop at 11 on the way if that
// account exists. Without a match the selection stays as it is.
void TAcc_FrmDalil::SearchCode(const QString &Code)
{
    if (Code.isEmpty())
        return;
    for (TDalilNode *n : FDalil->AllNodes())
        if (n->Item.Code == Code) {
            SelectNode(n);
            return;
        }
}

void TAcc_FrmDalil::SearchName(const QString &Text)
{
    LstAccName->clear();
    if (Text.trimmed().isEmpty())
        return;
    // Without the document helper, or with a setting that is not a number, the method is 0 and the
    // text is compared as typed.
    int method = 0;
    if (FDocHelper)
        method = FDocHelper->SettingValue(QStringLiteral("AccNameSrcType")).trimmed().toInt();
    QString s = Text;
    const QString star = QStringLiteral("*");
    // Method 1 turns "cash" into "cash*" and method 2 into "*cash*". A star typed by the user, as
    // in "ca*h", switches both off.
    if (method == 1 && !s.contains(star))
        s += star;
    else if (method == 2 && !s.contains(star))
        s = star + s + star;
    for (TDalilNode *n : FDalil->AllNodes()) {
        const QString name = n->Item.AccName.AL[FLang];
        if (!MyStringComp(name, s))
            continue;
        auto *it = new QListWidgetItem(name, LstAccName);
        it->setData(NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(n)));
    }
}

bool TAcc_FrmDalil::DoPrint()
{
    if (!IsPremPrint() || FDalil->AllNodes().isEmpty())
        return false;
    // The preview can outlive this window. The callbacks hold a guarded pointer that turns null
    // when the window goes; they then report no rows and leave the cell text alone.
    QPointer<TAcc_FrmDalil> self(this);
    return PreviewTreeTable(
        this, MyRep, [self] { return self ? int(self->Dalil().AllNodes().size()) : 0; },
        [self](int Row, int Field, QString &Out) {
            if (!self)
                return;
            const QList<TDalilNode *> all = self->Dalil().AllNodes();
            // The list is read afresh for each cell, so a row counted earlier may be gone after a
            // deletion.
            if (Row < 0 || Row >= all.size())
                return;
            TDalilNode *n = all[Row];
            const TLangOption lang = self->Lang();
            switch (Field) {
            case 0: Out = n->Item.Code; break;
            // The name is indented by its level.
            case 1: Out = QString(n->Level() * 3, QLatin1Char(' ')) + n->Item.AccName.AL[lang]; break;
            case 2: {
                const int i = self->CmbCurrency->findData(n->Item.CurrencyId);
                Out = i >= 0 ? self->CmbCurrency->itemText(i) : QString();
                break;
            }
            default: break;
            }
        },
        {LblCode->text(), GrpNames->title(), LblCurrency->text()}, {0.2, 0.6, 0.2});
}

// Builds and previews a one-table report. The row count and the cell texts come from the two
// callbacks, and each width is a share of the printable page width, so together they should not
// exceed 1. The answer is whether a preview was opened.
bool PreviewTreeTable(QWidget *Owner, std::shared_ptr<void> &Keep, std::function<int()> Rows,
                      std::function<void(int Row, int Field, QString &Out)> Field, const QStringList &Captions,
                      const QList<double> &Widths)
{
    using namespace report;
    auto props = std::make_shared<TRepPropsData>();
    props->POnGetRowsCount = std::move(Rows);
    props->POnReadDataField = std::move(Field);
    props->POnSetRepStyle = [](TRepStyle &rs) {
        rs.PaperWidth = 210;
        rs.PaperHeight = 297;
        rs.HeaderHeight = 22;
        rs.FooterHeight = 16;
        for (float &m : rs.Marg)
            m = 10;
    };
    auto core = TReportCore::Make<TReportCore>(Owner, props.get());
    TReportCore *raw = core.get();
    // Captions and widths are copied because the report is laid out later, from a callback. The
    // core is captured as a plain pointer: a shared one stored inside the core itself would keep
    // it alive for good.
    core->FOnCreateReport = [raw, Captions, Widths](TRepStyle &) {
        using namespace build;
        TVR_Page *page = raw->GetReport()->Page();
        TVR_SectionMain *main = page->GetMainDetails();
        if (!main)
            return;
        // With a width of 210 and margins of 10, 190 remain. Shares of 0.2, 0.6 and 0.2 make
        // columns of 38, 114 and 38, starting at 0, 38 and 152.
        const double pw = page->PaperWidth() - page->GetMargins().Left - page->GetMargins().Right;
        const double h = 7;
        main->GetHeader()->SetHeight(h);
        main->GetFooter()->SetHeight(1);
        main->SetNoGap(true);
        main->AdjustSections();
        double x = 0;
        // Stops at the shorter of the two lists, so a caption without a width gets no column.
        for (int i = 0; i < Captions.size() && i < Widths.size(); ++i) {
            const double w = pw * Widths[i];
            build::Text(main->GetHeader(), vrftText, 100 + i, Captions[i], x + 1, 1, w - 2, h - 2, taCenter, vaMiddle,
                        vrhfaNone, 11, true, true);
            // The name column (the second) reads in its own direction.
            build::Text(main->GetDetailsBand(), vrftDbText, i, {}, x + 1, 1, w - 2, h - 2, i == 1 ? taBidi : taCenter,
                        vaMiddle, vrhfaNone, 10, false, true);
            x += w;
        }
        LineH(main->GetHeader(), 2, psSolid, 0, h, pw);
    };
    // The properties live as long as the report.
    Keep = std::make_shared<std::pair<std::shared_ptr<TReportCore>, std::shared_ptr<TRepPropsData>>>(core, props);
    return core->PreviewReport() != nullptr;
}

void TAcc_FrmDalil::closeEvent(QCloseEvent *e)
{
    // With unsaved changes the user decides: yes closes after a successful save and keeps the
    // window open when DoSave answers false, no closes without saving, and any other answer keeps
    // the window open.
    if (Modified()) {
        switch (MsgYNC(Text("SaveMsg", "Save the changes?", "هل تريد حفظ التغييرات؟"))) {
        case msbYes:
            if (!DoSave()) {
                e->ignore();
                return;
            }
            break;
        case msbNo: break;
        default: e->ignore(); return;
        }
    }
    TBaseForm::closeEvent(e);
}

// ---- the digits of a new branch ------------------------------------------------------------

TAcc_FrmNewLedgerItem::TAcc_FrmNewLedgerItem(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmNewLedgerItem"));
    QWidget *c = ClientArea();
    GroupBox1 = new QGroupBox(c);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1 = label(GroupBox1, "Label1");
    SpinEdit1 = new QSpinBox(GroupBox1);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 30);
    Label2 = label(GroupBox1, "Label2");
    Edit1 = lineEdit(GroupBox1, "Edit1", 30);
    Label3 = label(GroupBox1, "Label3");
    EdtSubCount = lineEdit(GroupBox1, "EdtSubCount", 32);
    // These two show results worked out from the digits and take no input.
    for (QLineEdit *e : {Edit1, EdtSubCount})
        e->setReadOnly(true);
    auto *g = new QGridLayout(GroupBox1);
    g->addWidget(Label1, 0, 0);
    g->addWidget(SpinEdit1, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(Edit1, 1, 1);
    g->addWidget(Label3, 2, 0);
    g->addWidget(EdtSubCount, 2, 1);
    BtnOk = toolButton(c, "BtnOk");
    BtnOk->setDefault(true);
    auto *v = new QVBoxLayout(c);
    v->addWidget(GroupBox1);
    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(BtnOk);
    v->addLayout(foot);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int V) { DigitsChanged(V); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { accept(); });
    SpinEdit1->setValue(2);
    DigitsChanged(2);
}

void TAcc_FrmNewLedgerItem::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 106;
    ADesignLang = loLatin;
}

void TAcc_FrmNewLedgerItem::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "New Branch", "فرع جديد"},
                    {"Label1", "Digits of the sub-accounts", "عدد خانات الحسابات الفرعية"},
                    {"Label2", "First sub-account", "أول حساب فرعي"},
                    {"Label3", "Largest number of sub-accounts", "أكبر عدد من الحسابات الفرعية"},
                    {"BtnOk", "OK", "موافق"}});
    TBaseForm::LoadFormStrings();
}

// Prepares the dialog for one parent account: its name as the title, its code as the prefix and
// the most digits its sub-accounts can have.
void TAcc_FrmNewLedgerItem::SetAccData(const QString &Name, const QString &OrderCode, int MaxDigits)
{
    GroupBox1->setTitle(Name);
    // Set before the maximum, because lowering the maximum can change the value and trigger
    // DigitsChanged, which needs the new prefix.
    FOrderCode = OrderCode;
    // At least 1, so that the spin box keeps a valid range when no digits are left.
    SpinEdit1->setMaximum(qMax(1, MaxDigits));
    // Called directly because an unchanged value sends no signal, though the prefix is new.
    DigitsChanged(SpinEdit1->value());
}

int TAcc_FrmNewLedgerItem::Digits() const
{
    return SpinEdit1->value();
}

void TAcc_FrmNewLedgerItem::DigitsChanged(int Value)
{
    Edit1->setText(FOrderCode + IdFmt(Value, 1));
    // Built as text: 2 digits give 99 and 3 give 999, and the 30 the spin box allows would not fit
    // an integer.
    QString most(Value, QLatin1Char('9')); // 10^digits - 1
    EdtSubCount->setText(most);
}

void RegisterChartForms()
{
    RegisterFormClass<TAcc_FrmDalil>(QStringLiteral("TAcc_FrmDalil"), true);
    RegisterFormClass<TAcc_FrmNewLedgerItem>(QStringLiteral("TAcc_FrmNewLedgerItem"), false);
}
