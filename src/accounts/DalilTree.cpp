/*
 * Holds the chart of accounts as a tree for editing and writes the changes back through the
 * engine. Each account has two codes: the order code, which follows its place and from which Build
 * restores the tree, and the account code, which can also be set by hand. The edits test their
 * rules first and return a result or false when refused; accepted ones change the lists, renumber
 * what is affected and mark the items. Save collects the marked items and the deleted ids, and
 * clears both only after the engine has stored them.
 */
#include "accounts/DalilTree.h"

#include <functional>

#include "accounts/AccConsts.h"
#include "accounts/AccForward.h"
#include "appcore/AppBaseEngine.h"
#include "foundation/BiRecords.h"

namespace {

// 10^n - 1, the number of children n digits can number.
qint64 MaxChildren(int CodeLen)
{
    qint64 m = 1;
    // Stops at 18 digits because 10^18 still fits a signed 64-bit number and 10^19 does not. Two
    // digits give 99.
    for (int i = 0; i < CodeLen && i < 18; ++i)
        m *= 10;
    return m - 1;
}

} // namespace

int TDalilNode::Level() const
{
    int l = 0;
    for (const TDalilNode *p = FParent; p; p = p->FParent)
        ++l;
    return l;
}

// ---- building ------------------------------------------------------------------------------

void TDalilTree::Clear()
{
    FTop.clear();
    FDelIds.clear();
}

// The tree is rebuilt whatever the engine answers, so earlier nodes and waiting deletions are
// dropped even when this returns false.
bool TDalilTree::Load(TAccountsEngine &Engine)
{
    TDalilItems items;
    const bool any = Engine.LoadDalil(items);
    Build(std::move(items));
    return any;
}

void TDalilTree::Build(TDalilItems &&Items)
{
    Clear();
    TDalilNode *last = nullptr;
    for (auto &item : Items) {
        auto node = std::make_unique<TDalilNode>();
        node->Item = *item;
        TDalilNode *parent = last;
        // A parent's order code must be a shorter beginning of the child's, so two equal codes end
        // up side by side. With 1, 11, 111, 12 the last one climbs from 111 over 11 to 1. This
        // relies on the items coming in order-code order.
        while (parent && !(node->Item.OrdCode.size() > parent->Item.OrdCode.size() &&
                           node->Item.OrdCode.startsWith(parent->Item.OrdCode)))
            parent = parent->FParent;
        node->FParent = parent;
        last = node.get();
        (parent ? parent->FChildren : FTop).push_back(std::move(node));
    }
}

// Lists each parent before its branch and siblings from left to right. The pointers are a snapshot
// and must not be used after their node is deleted.
QList<TDalilNode *> TDalilTree::AllNodes() const
{
    QList<TDalilNode *> out;
    std::function<void(const std::vector<std::unique_ptr<TDalilNode>> &)> add =
        [&](const std::vector<std::unique_ptr<TDalilNode>> &List) {
            for (const auto &n : List) {
                out << n.get();
                add(n->FChildren);
            }
        };
    add(FTop);
    return out;
}

TDalilNode *TDalilTree::FindById(quint32 Id) const
{
    // Id 0 is shared by all accounts not yet saved, so it identifies none of them.
    if (!Id)
        return nullptr;
    for (TDalilNode *n : AllNodes())
        if (n->Item.Id == Id)
            return n;
    return nullptr;
}

TDalilNode *TDalilTree::FindByCode(const QString &Code) const
{
    for (TDalilNode *n : AllNodes())
        if (n->Item.Code == Code)
            return n;
    return nullptr;
}

std::vector<std::unique_ptr<TDalilNode>> &TDalilTree::Siblings(const TDalilNode *Node)
{
    return Node->FParent ? Node->FParent->FChildren : FTop;
}

const std::vector<std::unique_ptr<TDalilNode>> &TDalilTree::Siblings(const TDalilNode *Node) const
{
    return Node->FParent ? Node->FParent->FChildren : FTop;
}

int TDalilTree::NodeIndex(const TDalilNode *Node) const
{
    const auto &s = Siblings(Node);
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == Node)
            return int(i);
    return -1;
}

TDalilNode *TDalilTree::PrevSibling(const TDalilNode *Node) const
{
    const int i = NodeIndex(Node);
    // Index 0 and -1, the first sibling and a node not found, both give null.
    return i > 0 ? Siblings(Node)[size_t(i - 1)].get() : nullptr;
}

TDalilNode *TDalilTree::NextSibling(const TDalilNode *Node) const
{
    const int i = NodeIndex(Node);
    const auto &s = Siblings(Node);
    return i >= 0 && size_t(i + 1) < s.size() ? s[size_t(i + 1)].get() : nullptr;
}

// ---- codes ---------------------------------------------------------------------------------

bool TDalilTree::DalilId(TDalilNode *Node)
{
    // The previous sibling's order code must be final before this runs. With length 2 after 1109,
    // the front 11 is kept and 09 is counted up to 10; a first child gets its parent's code with
    // segment 1.
    const int n = Node->Item.CodeLen;
    QString oc;
    if (TDalilNode *prev = PrevSibling(Node)) {
        const QString s = prev->Item.OrdCode;
        // The lower limit of 0 matters when the previous code is shorter than n: a negative length
        // would make left return the whole string.
        const QString front = s.left(qMax(0, int(s.size()) - n));
        oc = front + IdFmt(n, s.right(n).toLongLong() + 1);
    } else if (!Node->FParent) {
        // The first top account has nothing to derive a code from and keeps the one it has.
        return false;
    } else {
        oc = Node->FParent->Item.OrdCode + IdFmt(n, 1);
    }
    if (oc == Node->Item.OrdCode)
        return false;
    Node->Item.SetOrdCode(oc);
    Node->Item.Modified = true;
    return true;
}

// Continues the numbering of the account codes, which may differ from the order codes. Under
// parent 11 after 1105 with length 2, the part 05 is read and the new code gets segment 6. DalilId
// runs first because the fallback below reads the new order code.
void TDalilTree::NewAccountCode(TDalilNode *Node)
{
    DalilId(Node);
    const int n = Node->Item.CodeLen;
    const QString parentCode = Node->FParent ? Node->FParent->Item.Code : QString();
    qint64 seq = 1;
    if (TDalilNode *prev = PrevSibling(Node)) {
        bool ok = false;
        const qint64 p = prev->Item.Code.mid(parentCode.size(), n).toLongLong(&ok);
        // A previous code changed by hand to something else: the account's own sequence.
        seq = ok ? p + 1 : Node->Item.OrdCode.right(n).toLongLong();
    }
    Node->Item.SetCode(parentCode + IdFmt(n, seq));
    Node->Item.Modified = true;
}

// Renumbers Node, every sibling after it and all their branches; siblings before it stay as they
// are. Account codes set by hand in that range are replaced by the order codes. Each node is done
// before its children, whose codes begin with its own.
void TDalilTree::CalcCode(TDalilNode *Node)
{
    for (TDalilNode *n = Node; n; n = NextSibling(n)) {
        DalilId(n);
        if (n->Item.Code != n->Item.OrdCode) {
            n->Item.SetCode(n->Item.OrdCode);
            n->Item.Modified = true;
        }
        if (TDalilNode *c = n->FirstChild())
            CalcCode(c);
    }
}

// Node's own order code must be right already. The children are taken from left to right, each
// counting on from the one before.
void TDalilTree::RecodeOrderCodes(TDalilNode *Node)
{
    for (int i = 0; i < Node->ChildCount(); ++i) {
        TDalilNode *c = Node->Child(i);
        DalilId(c);
        RecodeOrderCodes(c);
    }
}

// ---- adding --------------------------------------------------------------------------------

int TDalilTree::ChildCodeLen(const TDalilNode *Parent) const
{
    // 0 means that no length is fixed yet, and the callers then use a length of their own.
    return Parent->IsLeaf() ? 0 : Parent->FirstChild()->Item.CodeLen;
}

int TDalilTree::MaxChildCodeLen(const TDalilNode *Parent) const
{
    // Order codes hold 30 characters, so a parent with 8 leaves 22 for the segment.
    return 30 - int(Parent->Item.OrdCode.size());
}

TDalilEditResult TDalilTree::CanAddChild(const TDalilNode *Parent, int CodeLen) const
{
    if (!Parent)
        return derNotAllowed;
    if (Parent->IsLeaf() && Parent->IsUsed())
        return derUsedLeaf;
    // CodeLen counts only for the first child; later ones take the length their siblings have,
    // since DalilId counts up a segment of equal width.
    const int len = Parent->IsLeaf() ? CodeLen : ChildCodeLen(Parent);
    if (len < 1 || len > MaxChildCodeLen(Parent))
        return derBadCodeLen;
    if (Parent->ChildCount() >= MaxChildren(len))
        return derMaxCount;
    return derOk;
}

TDalilNode *TDalilTree::AddChild(TDalilNode *Parent, int CodeLen, TDalilEditResult &Result)
{
    Result = CanAddChild(Parent, CodeLen);
    if (Result != derOk)
        return nullptr;
    auto node = std::make_unique<TDalilNode>();
    TDalilNode *n = node.get();
    n->FParent = Parent;
    // Read before the node is added, while IsLeaf still tells whether it is the first child.
    n->Item.CodeLen = quint8(Parent->IsLeaf() ? CodeLen : ChildCodeLen(Parent));
    n->Item.CurrencyId = 1;
    n->Item.Nature = AccNatureToInt(anNormal);
    Parent->FChildren.push_back(std::move(node));
    // Needs the node in its place, as both codes are taken from its neighbours.
    NewAccountCode(n);
    return n;
}

// Blank lines are skipped and each name is set in both languages. When the numbers run out
// halfway, the accounts added so far stay in the tree and in Added.
TDalilEditResult TDalilTree::AddChildren(TDalilNode *Parent, const QStringList &Names, int CodeLen,
                                         QList<TDalilNode *> *Added)
{
    TDalilEditResult r = CanAddChild(Parent, CodeLen);
    if (r != derOk)
        return r;
    for (const QString &line : Names) {
        const QString name = line.trimmed();
        if (name.isEmpty())
            continue;
        // The tests ran once, before the first line; the count limit still holds.
        if (Parent->ChildCount() >= MaxChildren(Parent->IsLeaf() ? CodeLen : ChildCodeLen(Parent)))
            return derMaxCount;
        TDalilNode *n = AddChild(Parent, CodeLen, r);
        if (!n)
            return r;
        n->Item.AccName.SetAL(loArabic, name);
        n->Item.AccName.SetAL(loLatin, name);
        if (Added)
            *Added << n;
    }
    return derOk;
}

TDalilEditResult TDalilTree::ChangeBranchCodeLen(TDalilNode *Node, int NewLen)
{
    if (!Node || Node->Item.Nature != 0 || Node->IsLeaf())
        return derNotAllowed;
    if (NewLen < 1 || NewLen > MaxChildCodeLen(Node))
        return derBadCodeLen;
    // The new length must have room for the number of children: 12 children need at least 2
    // digits, so 1 is turned down as no change.
    if (NewLen == ChildCodeLen(Node) || NewLen < int(QString::number(Node->ChildCount()).size()))
        return derNoChange;
    // Going from left to right lets each child count on from a sibling that already has the new
    // length. Under 11, going from 2 to 3 digits, the first child gets segment 1 in three digits
    // and the second reads those three back to get 2.
    for (int i = 0; i < Node->ChildCount(); ++i) {
        TDalilNode *c = Node->Child(i);
        c->Item.CodeLen = quint8(NewLen);
        c->Item.Modified = true;
        DalilId(c);
        c->Item.SetCode(c->Item.OrdCode);
        // The branch below keeps its account codes, but its order codes must follow, or
        // the tree would not read back as it was saved.
        RecodeOrderCodes(c);
    }
    return derOk;
}

// ---- moving --------------------------------------------------------------------------------

bool TDalilTree::CanDrag(const TDalilNode *Node) const
{
    // Accounts of the two upper levels and those with a negative nature stay where they are.
    return Node && Node->Item.Nature >= 0 && Node->Level() >= 2;
}

// Counts the characters of the longest path down, Node's own segment included: segments of 2, 2
// and 3 below each other give 7.
int TDalilTree::BranchDepth(const TDalilNode *Node)
{
    int deepest = 0;
    for (int i = 0; i < Node->ChildCount(); ++i)
        deepest = qMax(deepest, BranchDepth(Node->Child(i)));
    return Node->Item.CodeLen + deepest;
}

bool TDalilTree::CanDrop(const TDalilNode *Source, const TDalilNode *Target, TDalilDropPos Pos) const
{
    if (!CanDrag(Source) || !Target || Source == Target)
        return false;
    for (const TDalilNode *p = Target; p; p = p->FParent)
        if (p == Source)
            return false; // never into its own branch
    // A used leaf has ledger lines of its own: it never becomes a parent.
    if (Pos == dpOnto && Target->IsLeaf() && Target->IsUsed())
        return false;
    const int level = Target->Level();
    // Targets with a negative nature take less: none at the top level, only children at level 1,
    // and only a place after them from -10 down. At level 1 the last two rules together leave no
    // position for a nature of -10 or less.
    if (Target->Item.Nature < 0) {
        if (level == 0)
            return false;
        if (level == 1 && Pos != dpOnto)
            return false;
        if (Target->Item.Nature <= -10 && Pos != dpBelow)
            return false;
    }
    // The moved branch must fit into the order code's 30 characters at its new place.
    const TDalilNode *newParent = Pos == dpOnto ? Target : Target->FParent;
    // Nothing is dropped beside a top account, so Move can count on a parent.
    if (!newParent)
        return false;
    // The source's own segment is replaced by one of the new length. A parent code of 4, a new
    // length of 3 and a branch of 7 with an own segment of 2 need 4 + 3 + 5 = 12 characters.
    const int len = ChildCodeLen(newParent) ? ChildCodeLen(newParent) : Source->Item.CodeLen;
    return newParent->Item.OrdCode.size() + len + (BranchDepth(Source) - Source->Item.CodeLen) <= 30;
}

bool TDalilTree::Move(TDalilNode *Source, TDalilNode *Target, TDalilDropPos Pos)
{
    if (!CanDrop(Source, Target, Pos))
        return false;
    // Taken while the source is still in its list; it is where the old list must be renumbered
    // from. It is null when the source was the last one.
    TDalilNode *oldNext = NextSibling(Source);
    auto &from = Siblings(Source);
    const int fromIdx = NodeIndex(Source);
    // Ownership is taken out before the erase, which would otherwise destroy the account with its
    // branch.
    std::unique_ptr<TDalilNode> moving = std::move(from[size_t(fromIdx)]);
    from.erase(from.begin() + fromIdx);

    TDalilNode *newParent = Pos == dpOnto ? Target : Target->FParent;
    auto &to = newParent->FChildren;
    // Siblings share one code length: the moved account takes theirs.
    if (!to.empty())
        moving->Item.CodeLen = to.front()->Item.CodeLen;
    moving->FParent = newParent;
    size_t at = to.size();
    if (Pos != dpOnto) {
        // The index is read after the erase, because in a shared list the target may have shifted.
        // Moving A below C in A, B, C finds C at 1 and inserts at 2, giving B, C, A.
        at = size_t(NodeIndex(Target)) + (Pos == dpBelow ? 1 : 0);
    }
    to.insert(to.begin() + qint64(at), std::move(moving));
    TDalilNode *moved = to[at].get();
    moved->Item.Modified = true;
    // This also renumbers the siblings after the new place; the call for oldNext closes the gap at
    // the old one.
    CalcCode(moved);
    if (oldNext)
        CalcCode(oldNext);
    return true;
}

// ---- deleting, names, codes, currency ---------------------------------------------------------

bool TDalilTree::CanDelete(const TDalilNode *Node) const
{
    return Node && Node->Item.Nature == 0 && !Node->IsUsed() && Node->IsLeaf();
}

bool TDalilTree::Delete(TDalilNode *Node)
{
    if (!CanDelete(Node))
        return false;
    // Noted before the erase destroys the node. An account with id 0 was never stored and needs no
    // deletion.
    if (Node->Item.Id)
        FDelIds << Node->Item.Id;
    auto &s = Siblings(Node);
    s.erase(s.begin() + NodeIndex(Node));
    return true;
}

bool TDalilTree::CanEditName(const TDalilNode *Node) const
{
    return Node && Node->Item.Nature >= 0 && Node->Level() >= 2 && !Node->IsUsed();
}

void TDalilTree::SetName(TDalilNode *Node, TLangOption Lang, const QString &Name)
{
    // Compares with the first 50 characters, so a longer text that begins with exactly the name
    // held counts as unchanged.
    if (!Node || Node->Item.AccName.AL[Lang] == Name.left(50))
        return;
    Node->Item.AccName.SetAL(Lang, Name);
    Node->Item.Modified = true;
}

// Not a plain read: an empty name is filled with NewAccText and the account marked as changed, so
// showing it can make it part of the next save. With an empty NewAccText nothing is touched.
QString TDalilTree::ShownName(TDalilNode *Node, TLangOption Lang, const QString &NewAccText)
{
    if (!Node)
        return QString();
    if (Node->Item.AccName.AL[Lang].isEmpty() && !NewAccText.isEmpty())
        SetName(Node, Lang, NewAccText);
    return Node->Item.AccName.AL[Lang];
}

QString DalilEditErrorText(TDalilEditResult Result, TLangOption Lang)
{
    // Only these two refusals have a message; the other results give an empty text.
    switch (Result) {
    case derCodeExists:
        return QStringLiteral("Account Code Exists");
    case derCurrencyUsed:
        return Lang == loArabic ? QStringLiteral("هذا الحساب مستخدم في قيود بعملة أجنبية")
                                : QStringLiteral("This account is used in entries with foreign currency");
    default:
        return QString();
    }
}

TDalilEditResult TDalilTree::SetCode(TDalilNode *Node, const QString &Code)
{
    if (!Node || Node->Item.Code == Code)
        return derNoChange;
    // The code is cut to 30 characters before the search, so two long codes that differ only after
    // that count as the same.
    TDalilNode *other = FindByCode(Code.left(30));
    if (other && other != Node)
        return derCodeExists;
    Node->Item.SetCode(Code);
    Node->Item.Modified = true;
    return derOk;
}

TDalilEditResult TDalilTree::SetCurrency(TDalilNode *Node, quint32 CurrencyId, TAccountsEngine &Engine)
{
    if (!Node || Node->Item.CurrencyId == CurrencyId)
        return derNoChange;
    // Only an account with an id is looked up in the engine; one not yet saved can change its
    // currency freely.
    if (Node->Item.Id && Engine.IsAccountCurrencyUsed(Node->Item.Id))
        return derCurrencyUsed;
    Node->Item.CurrencyId = CurrencyId;
    Node->Item.Modified = true;
    return derOk;
}

// ---- saving --------------------------------------------------------------------------------

QList<TDalilItem *> TDalilTree::Collect()
{
    QList<TDalilItem *> out;
    for (TDalilNode *n : AllNodes()) {
        TDalilItem &a = n->Item;
        if (a.Code.isEmpty()) {
            a.SetCode(a.OrdCode);
            a.Modified = true;
        }
        // Brings the stored child count in line with the tree, so a parent is written as well when
        // only its children changed.
        if (a.Count != n->ChildCount()) {
            a.Count = quint16(n->ChildCount());
            a.Modified = true;
        }
        if (a.Modified || a.Id == 0)
            out << &a;
    }
    return out;
}

// Also compares the child counts, but without correcting them as Collect does.
bool TDalilTree::Modified() const
{
    if (!FDelIds.isEmpty())
        return true;
    for (TDalilNode *n : AllNodes())
        if (n->Item.Modified || n->Item.Id == 0 || n->Item.Count != n->ChildCount())
            return true;
    return false;
}

// Having nothing to write counts as success, and NothingSaved, which may be null, tells the two
// apart. When the engine fails, the marks and the deleted ids stay, so a later call tries the same
// changes again.
bool TDalilTree::Save(TAccountsEngine &Engine, bool *NothingSaved)
{
    const QList<TDalilItem *> changed = Collect();
    if (NothingSaved)
        *NothingSaved = changed.isEmpty() && FDelIds.isEmpty();
    if (changed.isEmpty() && FDelIds.isEmpty())
        return true;
    if (!Engine.SaveDalil(changed, FDelIds))
        return false;
    for (TDalilItem *a : changed)
        a->Modified = false;
    FDelIds.clear();
    // Called only after the engine has stored the changes and the marks are cleared.
    AccountsChanged();
    return true;
}
