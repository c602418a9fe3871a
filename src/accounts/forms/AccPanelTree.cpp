/*
 * Shows the accounts or the cost centres as a tree with a search panel, and builds on it the modal
 * dialogs that pick one of them. LoadTree copies the shared list into the panel's FListItems and
 * makes a node per entry that holds its id; FNodes leads from an id back to its node. A typed
 * code, a clicked find and a selected row meet in CurrentChanged, which keeps the code edit in
 * step and tells the owner. In the dialogs OK and double click both run Choose, where
 * CheckEntryDalilId decides and DoOurCallBack delivers. SetContentsType must come before LoadTree,
 * since changing the kind empties the panel.
 */
#include "accounts/forms/AccPanelTree.h"

#include <QApplication>
#include <QBrush>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "appcore/AppBaseHelper.h"
#include "controls/AppMessage.h"
#include "controls/MsgBox.h"
#include "documents/DocHelper.h"
#include "foundation/ValueHelpers.h"

namespace {

// Tree nodes and the rows of the name finds both keep the account's id under this role. They hold
// no record pointer, so a reload that replaces the records leaves nothing dangling in them.
constexpr int IdRole = Qt::UserRole + 1;

QString tx(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return Lang == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

// A general text of the program, else the built-in text of the language.
QString globalText(const char *Key, TLangOption Lang, const char *Latin, const char *Arabic)
{
    // An answer equal to the key counts as no text, the same as an empty one, so the user sees the
    // built-in words and not a raw key such as "CntUseAcc".
    const QString key = QLatin1String(Key);
    if (AppBaseHelper) {
        const QString t = AppBaseHelper->GlobalTexts_(key);
        if (!t.isEmpty() && t != key)
            return t;
    }
    return tx(Lang, Latin, Arabic);
}

TLangOption userLang()
{
    return AppBaseHelper ? AppBaseHelper->Lang() : WorkLang;
}

// An account may be picked in an entry: a normal or other leaf, or the goods in stock.
bool CanPickInEntry(TCustomAccount *Item, const QTreeWidgetItem *Node)
{
    if (!Item || !Node)
        return false;
    // This test comes before the leaf test, so goods in stock may be picked even when the node has
    // children.
    if (Item->Nature() == anGoodsStock)
        return true;
    return (Item->Nature() == anNormal || Item->Nature() == anOther) && Node->childCount() == 0;
}

} // namespace

// Method comes from a setting that may hold any number. One that matches no case, say 99, falls to
// the default and demands the whole name. The start and any-part comparisons are case-sensitive,
// as Qt's are by default.
bool AccNameMatches(const QString &Name, const QString &Text, int Method)
{
    switch (Method) {
    case nsmStartWith:
        return Name.startsWith(Text);
    case nsmAnyPart:
        return Name.contains(Text);
    case nsmWordsStart:
        return StartOfWords(Name, Text, false);
    case nsmUseAstrisk:
        return MyStringComp(Name, Text, false);
    default:
        return Name == Text;
    }
}

// ---- the panel ---------------------------------------------------------------------------

TAccPanelTree::TAccPanelTree(QWidget *Owner) : QFrame(Owner)
{
    setObjectName(QStringLiteral("AccPanelTree"));
    if (FDocHelper) {
        bool ok = false;
        // A missing or non-numeric setting gives method 0; a number is taken as it is, since
        // AccNameMatches copes with unknown ones.
        const int n = FDocHelper->SettingValue(QStringLiteral("AccNameSrcType")).trimmed().toInt(&ok);
        FNameSrchType = ok ? n : 0;
    }
    // FListItems must exist from the start, as ItemOf and the searches use it without a null test.
    // SetContentsType replaces it when cost centres are wanted.
    FListItems = std::make_unique<TCacheListAccounts>();

    VSplitter = new QSplitter(Qt::Horizontal, this);
    VSplitter->setObjectName(QStringLiteral("VSplitter"));
    VSplitter->setHandleWidth(1);
    LPanel = new QWidget(VSplitter);
    LPanel->setObjectName(QStringLiteral("LPanel"));
    RPanel = new QWidget(VSplitter);
    RPanel->setObjectName(QStringLiteral("RPanel"));

    FTree = new QTreeWidget(LPanel);
    FTree->setObjectName(QStringLiteral("Tree"));
    FTree->setColumnCount(1);
    FTree->setColumnWidth(0, 400);
    FTree->header()->hide();
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With this policy Qt delivers the right button as ordinary mouse presses, which eventFilter
    // needs to select the row.
    FTree->setContextMenuPolicy(Qt::PreventContextMenu);
    FTree->installEventFilter(this);
    // Mouse presses on the rows arrive at the viewport and not at the tree widget, so the
    // right-button handling depends on this second filter.
    FTree->viewport()->installEventFilter(this);
    auto *lv = new QVBoxLayout(LPanel);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(FTree);

    LblAccCode = new QLabel(RPanel);
    LblAccCode->setObjectName(QStringLiteral("LblAccCode"));
    EdtAccCode = new QLineEdit(RPanel);
    EdtAccCode->setObjectName(QStringLiteral("EdtAccCode"));
    LblAccName = new QLabel(RPanel);
    LblAccName->setObjectName(QStringLiteral("LblAccName"));
    EdtAccName = new QLineEdit(RPanel);
    EdtAccName->setObjectName(QStringLiteral("EdtAccName"));
    LstAccName = new QListWidget(RPanel);
    LstAccName->setObjectName(QStringLiteral("LstAccName"));
    EdtAccCode->installEventFilter(this);
    EdtAccName->installEventFilter(this);
    auto *rv = new QVBoxLayout(RPanel);
    rv->setContentsMargins(2, 2, 2, 2);
    rv->addWidget(LblAccCode);
    rv->addWidget(EdtAccCode);
    rv->addWidget(LblAccName);
    rv->addWidget(EdtAccName);
    rv->addWidget(LstAccName, 1);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(VSplitter);
    // Spare room is shared 3 to 1 between tree and search panel. Qt stores the factor in the
    // widget's own size policy, so each panel keeps its share when SetPnelsLayout changes their
    // order.
    VSplitter->setStretchFactor(0, 3);
    VSplitter->setStretchFactor(1, 1);

    connect(EdtAccCode, &QLineEdit::textChanged, this, &TAccPanelTree::CodeChanged);
    connect(EdtAccName, &QLineEdit::textChanged, this, &TAccPanelTree::NameChanged);
    connect(FTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *Current, QTreeWidgetItem *) { CurrentChanged(Current); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { TreeDblClicked(); });
    connect(LstAccName, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *I) { FocusNode(NodeOf(I->data(IdRole).toUInt())); });
    // The double-clicked find is made the current node first, because TreeDblClicked judges
    // whatever node is current.
    connect(LstAccName, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *I) {
        FocusNode(NodeOf(I->data(IdRole).toUInt()));
        TreeDblClicked();
    });
    SetSearchCaptions();
}

TAccPanelTree::~TAccPanelTree()
{
    // The tree's items go before the list whose accounts they show.
    FNodes.clear();
    FTree->clear();
}

// The language of the names follows the layout direction of the parent, or of the panel itself
// without one. It can therefore differ from userLang, which the search captions use.
TLangOption TAccPanelTree::PanelLang() const
{
    const QWidget *p = parentWidget() ? parentWidget() : this;
    return p->layoutDirection() == Qt::RightToLeft ? loArabic : loLatin;
}

void TAccPanelTree::SetSearchCaptions()
{
    const TLangOption l = userLang();
    LblAccCode->setText(QLatin1Char(' ') + globalText("AccSrchCode", l, "Account code", "رقم الحساب") +
                        QStringLiteral(" :"));
    LblAccName->setText(QLatin1Char(' ') + globalText("AccSrchName", l, "Account name", "اسم الحساب") +
                        QStringLiteral(" :"));
}

// Inserting a widget the splitter already holds moves it. Vertical thus puts the search panel
// above the tree, and horizontal puts the tree first.
void TAccPanelTree::SetPnelsLayout(TPnelsLayout Value)
{
    FPnelsLayout = Value;
    if (Value == plVertical) {
        VSplitter->setOrientation(Qt::Vertical);
        VSplitter->insertWidget(0, RPanel);
    } else {
        VSplitter->setOrientation(Qt::Horizontal);
        VSplitter->insertWidget(0, LPanel);
    }
    VSplitter->setHandleWidth(1);
}

// Setting the kind already in use keeps the loaded tree. A change leaves the panel empty until
// LoadTree is called.
void TAccPanelTree::SetContentsType(TTreeContents Value)
{
    if (Value == FContentsType)
        return;
    FContentsType = Value;
    // The nodes go before the list is replaced, so no row is left whose id would be looked up in a
    // list of the other kind.
    FNodes.clear();
    FTree->clear();
    if (Value == taCostCenters)
        FListItems = std::make_unique<TCacheListCostCenters>();
    else
        FListItems = std::make_unique<TCacheListAccounts>();
}

void TAccPanelTree::SetCanSearch(bool Value)
{
    FCanSearch = Value;
    RPanel->setVisible(Value);
}

TCustomAccount *TAccPanelTree::ItemOf(const QTreeWidgetItem *Node) const
{
    return Node ? FListItems->AccById(Node->data(0, IdRole).toUInt()) : nullptr;
}

// Counts the steps up to the top: 0 for a top node, 1 for its children, and -1 for a null node.
int TAccPanelTree::NodeLevel(const QTreeWidgetItem *Node)
{
    int level = -1;
    for (; Node; Node = Node->parent())
        ++level;
    return level;
}

// An entry without a name in the panel's language shows its code, so that its row can still be
// recognised.
QString TAccPanelTree::NodeText(TCustomAccount *Item) const
{
    const QString name = Item->GetAL(PanelLang());
    return name.trimmed().isEmpty() ? Item->GetCode() : name;
}

void TAccPanelTree::LoadTree()
{
    FNodes.clear();
    FTree->clear();
    // The shared list is loaded and then copied, and the panel looks records up in its own list
    // from there on. Without a source list the panel ends up empty.
    TCacheListAccounts *src = FContentsType == taCostCenters ? CostCentersList() : AccountsList();
    if (src) {
        src->Load();
        FListItems->CopyFrom(src);
    } else {
        FListItems->Clear();
    }
    // One pass in list (order-code) order: the path from the top to the last placed item
    // is kept; an item goes under the deepest item of that path whose order code begins
    // its own.
    std::vector<std::pair<QString, QTreeWidgetItem *>> path;
    const int n = FListItems->Count();
    for (int i = 0; i < n; ++i) {
        TCustomAccount *item = FListItems->GetItems(i);
        const QString oc = item->OrdCode();
        // Takes off the path whatever cannot be the parent. With the codes 01, 0101, 0102 and 02
        // in this order, 0102 removes 0101 and goes under 01, and 02 then removes both and becomes
        // a top node. The length test makes equal codes siblings, not parent and child. The pass
        // relies on parents coming before their children in the list.
        while (!path.empty() && !(oc.size() > path.back().first.size() && oc.startsWith(path.back().first)))
            path.pop_back();
        auto *node = path.empty() ? new QTreeWidgetItem(FTree) : new QTreeWidgetItem(path.back().second);
        node->setText(0, NodeText(item));
        node->setData(0, IdRole, item->GetId());
        FNodes.insert(item->GetId(), node);
        path.emplace_back(oc, node);
    }
    for (auto it = FNodes.cbegin(); it != FNodes.cend(); ++it) {
        TCustomAccount *item = FListItems->AccById(it.key());
        if (FContentsType == taCostCenters)
            TreeCostPaintText(it.value(), item);
        else
            TreeAccPaintText(it.value(), item);
    }
}

// Colours by place in the tree: top nodes are blue, and used accounts from level 2 down are black.
// Level 1 nodes, and unused accounts below them, take green or red from their level 1 branch. The
// node must already hang in its place, since the level is counted through its parents.
void TAccPanelTree::TreeAccPaintText(QTreeWidgetItem *Node, TCustomAccount *Item)
{
    const int level = NodeLevel(Node);
    QColor c(Qt::black);
    if (level == 0) {
        c = Qt::blue;
    } else if (level == 1 || !Item->IsUsed()) {
        const QTreeWidgetItem *top = Node;
        // Climbs until the parent is a top node, which leaves top on the branch's level 1 node. A
        // node at level 1 stays where it is.
        while (top->parent() && top->parent()->parent())
            top = top->parent();
        const quint32 id = top->data(0, IdRole).toUInt();
        // Branch ids 2, 5 and 8 give green; 3, 4 and 6 give red. The test for at least 2 matters
        // because the id is unsigned: for id 1 the subtraction would wrap to 4294967295, which
        // divides by 3 and would turn out green.
        c = (id >= 2 && (id - 2) % 3 == 0) ? QColor(Qt::darkGreen) : QColor(Qt::red);
    }
    Node->setForeground(0, QBrush(c));
}

// Colour tells just the top level apart here; the use of a cost centre plays no part.
void TAccPanelTree::TreeCostPaintText(QTreeWidgetItem *Node, TCustomAccount *)
{
    Node->setForeground(0, QBrush(NodeLevel(Node) == 0 ? QColor(Qt::blue) : QColor(Qt::black)));
}

// Opens every ancestor so that the row can be seen, then makes it current, which brings
// CurrentChanged into play. Null is accepted, so callers may pass the result of a lookup that
// found nothing. The focus ends in the tree; CodeChanged takes it back for the edit.
void TAccPanelTree::FocusNode(QTreeWidgetItem *Node)
{
    if (!Node)
        return;
    for (QTreeWidgetItem *p = Node->parent(); p; p = p->parent())
        p->setExpanded(true);
    FTree->setCurrentItem(Node);
    FTree->scrollToItem(Node);
    FTree->setFocus();
}

bool TAccPanelTree::FindAccount(const QString &Code)
{
    TCustomAccount *item = FListItems->AccByCode(Code);
    QTreeWidgetItem *node = item ? NodeOf(item->GetId()) : nullptr;
    if (!node)
        return false;
    FocusNode(node);
    return true;
}

int TAccPanelTree::FindAccount(const QString &Name, TBiRecordStrings &List)
{
    // The text is remembered and the old finds are dropped even when the text is empty. Stopping
    // there matters, because every name starts with an empty text and the whole chart would be
    // listed.
    FSrchStr = Name;
    List.clear();
    if (Name.isEmpty())
        return 0;
    const TLangOption lang = PanelLang();
    const int n = FListItems->Count();
    for (int i = 0; i < n; ++i) {
        TCustomAccount *item = FListItems->GetItems(i);
        const QString name = item->GetAL(lang);
        if (AccNameMatches(name, Name, FNameSrchType))
            List.append({name, item});
    }
    return int(List.size());
}

// Writes the number of child nodes into the record before returning it, so the sub-account count
// the caller reads matches the tree. Null when no row is current or its id has no record.
TCustomAccount *TAccPanelTree::SelectedItem()
{
    QTreeWidgetItem *node = FTree->currentItem();
    TCustomAccount *item = ItemOf(node);
    if (item)
        item->SetSubCount(quint16(node->childCount()));
    return item;
}

void TAccPanelTree::CodeChanged(const QString &Text)
{
    // Set while CurrentChanged writes the code itself. Searching then would be pointless, and the
    // setFocus below would pull the focus out of the tree on each click.
    if (FSkipCodeChange) {
        FSkipCodeChange = false;
        return;
    }
    FindAccount(Text);
    // Searching moves the focus into the tree; the user goes on typing in the edit.
    EdtAccCode->setFocus();
}

void TAccPanelTree::NameChanged(const QString &Text)
{
    LstAccName->clear();
    // The found records are used just within this call; the rows keep the text and the id.
    TBiRecordStrings found;
    FindAccount(Text, found);
    for (const TBiRecordEntry &e : found) {
        auto *li = new QListWidgetItem(e.Text, LstAccName);
        li->setData(IdRole, e.Record->GetId());
    }
}

void TAccPanelTree::CurrentChanged(QTreeWidgetItem *Node)
{
    TCustomAccount *item = ItemOf(Node);
    // A cleared selection is not reported, so the owner goes on holding the last id it was told.
    // FocusedItem of the dialogs builds on this.
    if (!item)
        return;
    // When the user typed the code the text already agrees, and leaving it alone keeps the cursor
    // where it is.
    if (EdtAccCode->text() != item->GetCode()) {
        FSkipCodeChange = true;
        EdtAccCode->setText(item->GetCode());
        // CodeChanged normally clears the flag during setText. Clearing it again covers a call
        // that raised no signal, as otherwise the next typed character would not be searched.
        FSkipCodeChange = false;
    }
    if (OnTreeItemChanged)
        OnTreeItemChanged(FTree, item);
}

void TAccPanelTree::TreeDblClicked()
{
    QTreeWidgetItem *node = FTree->currentItem();
    // A double click on a folder or a structure account is not passed on, whatever the dialog's
    // flags permit; such a choice goes through the OK button.
    if (CanPickInEntry(ItemOf(node), node) && OnTreeItemDblClicked)
        OnTreeItemDblClicked(FTree);
}

bool TAccPanelTree::event(QEvent *e)
{
    // The event type is tested before the cast, as other events are not AppMessageEvent objects.
    if (e->type() == AppMessageEvent::eventType() &&
        static_cast<AppMessageEvent *>(e)->msg() == AppMsg::LangChanged) {
        SetSearchCaptions();
        // The accounts named again in the new language, the name search's finds with them
        // (found by what was typed, they stay as found).
        for (auto it = FNodes.cbegin(); it != FNodes.cend(); ++it)
            if (TCustomAccount *item = FListItems->AccById(it.key()))
                it.value()->setText(0, NodeText(item));
        for (int i = 0; i < LstAccName->count(); ++i)
            if (TCustomAccount *item = FListItems->AccById(LstAccName->item(i)->data(IdRole).toUInt()))
                LstAccName->item(i)->setText(item->GetAL(PanelLang()));
        return true;
    }
    return QFrame::event(e);
}

bool TAccPanelTree::eventFilter(QObject *Watched, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && (Watched == EdtAccCode || Watched == EdtAccName))
        SetKeyboardLang(PanelLang() == loArabic ? 0x01 : 0x09);
    // The right button selects the row under it, as the left one does.
    if (e->type() == QEvent::MouseButtonPress && Watched == FTree->viewport()) {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() == Qt::RightButton)
            if (QTreeWidgetItem *node = FTree->itemAt(me->position().toPoint()))
                FTree->setCurrentItem(node);
    }
    // The press is not swallowed: the tree still handles it after the row has become current.
    return QFrame::eventFilter(Watched, e);
}

// ---- the account dialog ------------------------------------------------------------------

TAcc_FrmSelTreeAccount::TAcc_FrmSelTreeAccount(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmSelTreeAccount"));
    const TLangOption l = userLang();
    setLayoutDirection(LangDirection(l));
    setWindowTitle(tx(l, "Select Account", "اختيار حساب"));
    PanBack = new QWidget(this);
    PanBack->setObjectName(QStringLiteral("PanBack"));
    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    BtnOk = new QPushButton(tx(l, "OK", "موافق"), Panel6);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // Without autoDefault, Enter in a search edit does not press OK, which would close the dialog
    // in the middle of a search.
    BtnOk->setAutoDefault(false);
    BtnCancel = new QPushButton(tx(l, "Cancel", "إلغاء"), Panel6);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    Tree = new TAccPanelTree(PanBack);
    Tree->SetPnelsLayout(plVertical);
    auto *pb = new QVBoxLayout(PanBack);
    pb->setContentsMargins(0, 0, 0, 0);
    pb->addWidget(Tree);
    auto *row = new QHBoxLayout(Panel6);
    row->addStretch(1);
    row->addWidget(BtnOk);
    row->addWidget(BtnCancel);
    auto *v = new QVBoxLayout(ClientArea());
    v->addWidget(PanBack, 1);
    v->addWidget(Panel6);
    resize(420, 520);
    // QDialog::exec deletes a dialog with this attribute when it ends, so the entry points below
    // must not touch the form after exec.
    setAttribute(Qt::WA_DeleteOnClose, true);

    connect(BtnOk, &QPushButton::clicked, this, [this] { Choose(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The id is kept beside the tree's own selection, so that OK still has a candidate when no row
    // is current.
    Tree->OnTreeItemChanged = [this](QTreeWidget *, TCustomAccount *Item) { CurrentItem = Item ? Item->GetId() : 0; };
    Tree->OnTreeItemDblClicked = [this](QTreeWidget *) { Choose(); };
}

void TAcc_FrmSelTreeAccount::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 112;
    ADesignLang = loLatin;
}

void TAcc_FrmSelCostAccount::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 11;
    AFormId = 113;
    ADesignLang = loLatin;
}

void TAcc_FrmSelTreeAccount::FormCreate()
{
    // The kind decides which shared list LoadTree reads, so it is set first.
    Tree->SetContentsType(ContentsKind());
    Tree->LoadTree();
}

TCustomAccount *TAcc_FrmSelTreeAccount::FocusedItem()
{
    TCustomAccount *item = Tree->SelectedItem();
    // After a reload no row may be current. The last reported id is then looked up in the new
    // list, and gives null if the account is gone.
    if (!item && CurrentItem)
        item = Tree->ListItems()->AccById(CurrentItem);
    return item;
}

// Returns false and leaves the dialog open when nothing is chosen or the account is refused; just
// the refusal shows a message. True means the callbacks ran, even if one of them kept the dialog
// open.
bool TAcc_FrmSelTreeAccount::Choose()
{
    TCustomAccount *item = FocusedItem();
    if (!item)
        return false;
    if (!CheckEntryDalilId(item)) {
        MsgError(globalText("CntUseAcc", userLang(), "This account cannot be used here",
                            "لا يمكن استخدام هذا الحساب هنا"));
        return false;
    }
    DoOurCallBack(item);
    return true;
}

// Each flag lifts one refusal: opening and closing stock, accounts with children, structure
// accounts. No flag lifts the last test, so levels 0 and 1 are refused even with all three set. An
// account without a node is refused too.
bool TAcc_FrmSelTreeAccount::CheckEntryDalilId(TCustomAccount *Item)
{
    QTreeWidgetItem *node = Tree->NodeOf(Item->GetId());
    if (!node)
        return false;
    if (!FAllowStocks && (Item->Nature() == anGoodsEnd || Item->Nature() == anGoodsStart))
        return false;
    if (!FAllowFolders && node->childCount() > 0)
        return false;
    if (!FAllowSystem && Item->Nature() == anStructure)
        return false;
    return TAccPanelTree::NodeLevel(node) >= 2;
}

void TAcc_FrmSelTreeAccount::DoOurCallBack(TCustomAccount *Item)
{
    bool keepOpen = false;
    // The values are taken out before the callbacks run, so a callback that causes the accounts to
    // be reloaded cannot pull the record away from under them.
    const quint32 id = Item->GetId();
    const QString code = Item->GetCode();
    const QString name = Item->GetAL(Lang());
    if (FCallBack)
        FCallBack(id, code, name, keepOpen);
    if (FCallBack2)
        FCallBack2(id, code, name, keepOpen);
    // Both callbacks share the one flag. The second sees what the first set and may change it, and
    // the dialog closes unless it ends up true.
    if (!keepOpen)
        accept();
}

bool TAcc_FrmSelTreeAccount::event(QEvent *e)
{
    if (e->type() == AppMessageEvent::eventType() &&
        static_cast<AppMessageEvent *>(e)->msg() == MsgAccountsChanged) {
        Tree->ReLoad();
        return true;
    }
    return TBaseForm::event(e);
}

// Cost centres have no stock test and no minimum level, so a top node can be chosen when it has no
// children or folders are allowed.
bool TAcc_FrmSelCostAccount::CheckEntryDalilId(TCustomAccount *Item)
{
    QTreeWidgetItem *node = Tree->NodeOf(Item->GetId());
    if (!node)
        return false;
    if (!FAllowFolders && node->childCount() > 0)
        return false;
    return FAllowSystem || Item->Nature() != anStructure;
}

// ---- the search dialog -------------------------------------------------------------------

TAcc_FrmSearchAccount::TAcc_FrmSearchAccount(QWidget *AOwner) : TAcc_FrmSelTreeAccount(AOwner)
{
    setObjectName(QStringLiteral("Acc_FrmSearchAccount"));
    FSearch = std::make_unique<TAccItemSearch>();
}

TAcc_FrmSearchAccount::~TAcc_FrmSearchAccount() = default;

void TAcc_FrmSearchAccount::SetSearchParams(const TAccItemSearchParams &P)
{
    FSearchParams.CopyFrom(P);
}

// The search parameters decide here in place of the three flags of the base dialog. The minimum
// level 2 stays.
bool TAcc_FrmSearchAccount::CheckEntryDalilId(TCustomAccount *Item)
{
    QTreeWidgetItem *node = Tree->NodeOf(Item->GetId());
    if (!node || TAccPanelTree::NodeLevel(node) < 2)
        return false;
    // AllowedNat is a set of bits, one per nature, and 0 sets no limit.
    if (FSearchParams.AllowedNat != 0 && !(FSearchParams.AllowedNat & AccNatBit(Item->Nature())))
        return false;
    // IsParent has three states: nbFalse takes leaves, nbTrue takes accounts with children, and
    // any other value takes both.
    if (FSearchParams.IsParent == nbFalse && node->childCount() > 0)
        return false;
    if (FSearchParams.IsParent == nbTrue && node->childCount() == 0)
        return false;
    return true;
}

void TAcc_FrmSearchAccount::DoOurCallBack(TCustomAccount *Item)
{
    // The callbacks get the address of a local copy. It is valid during the call alone, so a
    // receiver that needs the account later must copy it.
    TAccSearchResult found;
    TAbstractBiNames::DoCopy(Item, &found);
    bool keepOpen = false;
    if (FSearchParams.CallBack)
        FSearchParams.CallBack(&found, keepOpen);
    if (FSearchParams.CallBack2)
        FSearchParams.CallBack2(&found, keepOpen);
    if (!keepOpen)
        accept();
}

// ---- entry points ------------------------------------------------------------------------

void SelectTreeAccount(bool AllowStocks, bool AllowFolders, bool AllowSystem, const TSelTreeAccountCallBack &CallBack)
{
    auto *f = MakeForm<TAcc_FrmSelTreeAccount>(QApplication::activeWindow());
    // Flags and callback can be set after the form is made, because they are first needed when the
    // user chooses.
    f->FCallBack = CallBack;
    f->FAllowStocks = AllowStocks;
    f->FAllowFolders = AllowFolders;
    f->FAllowSystem = AllowSystem;
    f->exec();
}

void SelectTreeCostCenter(const TSelCostCenterCallBack &CallBack)
{
    auto *f = MakeForm<TAcc_FrmSelCostAccount>(QApplication::activeWindow());
    f->FCallBack = CallBack;
    f->exec();
}

int DoSearchForAccount(QWidget *Owner, TAccItemSearchParams &Params)
{
    // The answer comes through the callbacks inside Params while exec runs; the return value just
    // tells how the dialog was closed.
    auto *f = MakeForm<TAcc_FrmSearchAccount>(Owner ? Owner : QApplication::activeWindow());
    f->SetSearchParams(Params);
    return f->exec();
}

void RegisterAccTreeForms()
{
    FSelectTreeAccount = SelectTreeAccount;
    // The hook returns nothing, so the dialog's result is dropped here; callers through it learn
    // of a choice from the callbacks in Params.
    FDoSearchForAcc = [](QWidget *Owner, TAccItemSearchParams &Params) { DoSearchForAccount(Owner, Params); };
}
