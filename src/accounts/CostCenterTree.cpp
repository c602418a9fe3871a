/*
 * Keeps the cost centres as an ordered forest in which each list of children owns its nodes and
 * every node points back to its parent. Build fills it from a list sorted by code; after that a
 * node's code follows from its place, so adding or moving changes the lists first and works out
 * the codes afterwards. Edits only mark items as changed and note the ids of deleted ones. Collect
 * then hands out the items to write, and SaveDone clears the marks once they are stored.
 */
#include "accounts/CostCenterTree.h"

#include <algorithm>

int TCostCenterNode::Level() const
{
    int n = 0;
    for (const TCostCenterNode *p = FParent; p; p = p->FParent)
        ++n;
    return n;
}

bool TCostCenterNode::BranchUsed() const
{
    if (IsUsed())
        return true;
    for (const auto &c : FChildren)
        if (c->BranchUsed())
            return true;
    return false;
}

void TCostCenterTree::Clear()
{
    FTop.clear();
    FDeletedItems.clear();
}

// With the codes 01, 0101, 0102, 02 the third starts its search at 0101, which does not begin it,
// and climbs to 01; the fourth climbs past everything and becomes a top node. The search starts at
// the node placed last, so unsorted input would land under the wrong parent.
void TCostCenterTree::Build(TDalilItems &&Items, TLangOption Lang, const QString &NewName)
{
    Clear();
    TCostCenterNode *last = nullptr;
    for (auto &item : Items) {
        auto node = std::make_unique<TCostCenterNode>();
        node->Item = *item;
        if (node->Item.AccName.AL[Lang].isEmpty())
            node->Item.AccName.SetAL(Lang, NewName);
        // A parent's code begins its children's codes.
        TCostCenterNode *p = last;
        // Every string starts with an empty one, so a node without a code is passed over rather
        // than taking in all that follows.
        while (p && (p->Item.Code.isEmpty() || !node->Item.Code.startsWith(p->Item.Code)))
            p = p->FParent;
        // The plain pointer is taken before the move empties node; it stays valid because the
        // lists move only the owning pointers.
        TCostCenterNode *raw = node.get();
        node->FParent = p;
        (p ? p->FChildren : FTop).push_back(std::move(node));
        last = raw;
    }
    Items.clear();
}

// Children are pushed last to first, so the first is popped next and a parent comes before its
// branch. The result is a snapshot whose pointers end with their nodes.
QList<TCostCenterNode *> TCostCenterTree::AllNodes() const
{
    QList<TCostCenterNode *> out;
    std::vector<TCostCenterNode *> stack;
    for (auto it = FTop.rbegin(); it != FTop.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TCostCenterNode *n = stack.back();
        stack.pop_back();
        out << n;
        for (auto it = n->FChildren.rbegin(); it != n->FChildren.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

TCostCenterNode *TCostCenterTree::FindByCode(const QString &Code) const
{
    for (TCostCenterNode *n : AllNodes())
        if (n->Item.Code == Code)
            return n;
    return nullptr;
}

// New centres all have id 0, so 0 finds nothing.
TCostCenterNode *TCostCenterTree::FindById(quint32 Id) const
{
    for (TCostCenterNode *n : AllNodes())
        if (Id && n->Item.Id == Id)
            return n;
    return nullptr;
}

std::vector<std::unique_ptr<TCostCenterNode>> &TCostCenterTree::Siblings(const TCostCenterNode *Node)
{
    return Node->FParent ? Node->FParent->FChildren : FTop;
}

TCostCenterNode *TCostCenterTree::PrevSibling(const TCostCenterNode *Node) const
{
    const auto &list = Node->FParent ? Node->FParent->FChildren : FTop;
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].get() == Node)
            return list[i - 1].get();
    return nullptr;
}

int TCostCenterTree::MaxLevel() const
{
    int m = 0;
    for (TCostCenterNode *n : AllNodes())
        m = std::max(m, n->Level());
    return m;
}

// Reads the codes of the previous sibling or the parent, which must be right already. With length
// 2 after a sibling 0109, the front 01 stays and 09 is counted up to 10.
bool TCostCenterTree::DalilId(TCostCenterNode *Node)
{
    if (!Node)
        return false;
    const int len = Node->Item.CodeLen;
    QString code;
    if (TCostCenterNode *prev = PrevSibling(Node)) {
        const QString &base = prev->Item.Code;
        // A previous code shorter than the segment is counted up whole; without the limit the
        // length given to left would be negative, which returns the entire string.
        const int cut = std::min<int>(len, int(base.size()));
        code = base.left(base.size() - cut) + IdFmt(len, base.right(cut).toLongLong() + 1);
    } else if (Node->FParent) {
        code = Node->FParent->Item.Code + IdFmt(len, 1);
    } else {
        code = IdFmt(len, TopCount());
    }
    code = code.left(30);
    if (code == Node->Item.Code)
        return false;
    Node->Item.SetCode(code);
    Node->Item.Modified = true;
    return true;
}

// Tree order brings the parent and the previous sibling before each node, so one pass is enough.
// The very first node has neither and keeps its code.
void TCostCenterTree::CalcCode()
{
    const QList<TCostCenterNode *> all = AllNodes();
    for (int i = 1; i < all.size(); ++i)
        DalilId(all[i]);
}

TCostCenterNode *TCostCenterTree::AddChild(TCostCenterNode *Parent, const QString &Name, TLangOption Lang)
{
    auto node = std::make_unique<TCostCenterNode>();
    node->Item.CodeLen = 2;
    node->Item.Modified = true;
    if (!Name.isEmpty())
        node->Item.AccName.SetAL(Lang, Name);
    node->FParent = Parent;
    TCostCenterNode *raw = node.get();
    (Parent ? Parent->FChildren : FTop).push_back(std::move(node));
    // The node must be in its list by now, because DalilId reads its place from there.
    DalilId(raw);
    return raw;
}

bool TCostCenterTree::CanDrag(const TCostCenterNode *Node) const
{
    return Node && !Node->IsUsed() && Node->FParent;
}

bool TCostCenterTree::CanDrop(const TCostCenterNode *Source, const TCostCenterNode *Target, TDalilDropPos Pos) const
{
    if (!CanDrag(Source) || !Target || Source == Target)
        return false;
    // A target inside the source's branch would leave the branch owning itself, cut off from the
    // tree.
    for (const TCostCenterNode *p = Target; p; p = p->FParent)
        if (p == Source)
            return false;
    return !(Pos == dpOnto && Target->IsUsed() && Target->IsLeaf());
}

bool TCostCenterTree::Move(TCostCenterNode *Source, TCostCenterNode *Target, TDalilDropPos Pos)
{
    if (!CanDrop(Source, Target, Pos))
        return false;
    auto &from = Siblings(Source);
    auto at = std::find_if(from.begin(), from.end(), [Source](const auto &p) { return p.get() == Source; });
    std::unique_ptr<TCostCenterNode> moved = std::move(*at);
    from.erase(at);
    if (Pos == dpOnto) {
        moved->FParent = Target;
        Target->FChildren.push_back(std::move(moved));
    } else {
        auto &to = Siblings(Target);
        // The target is looked up after the erase, since both lists may be the same one. Moving A
        // below C in A, B, C first leaves B, C and then gives B, C, A.
        auto t = std::find_if(to.begin(), to.end(), [Target](const auto &p) { return p.get() == Target; });
        if (Pos == dpBelow)
            ++t;
        moved->FParent = Target->FParent;
        to.insert(t, std::move(moved));
    }
    CalcCode();
    return true;
}

bool TCostCenterTree::CanDelete(const TCostCenterNode *Node) const
{
    return Node && !Node->IsClosed() && !Node->BranchUsed();
}

void TCostCenterTree::Forget(TCostCenterNode *Node)
{
    // Centres with id 0 were never stored, so there is nothing to delete for them.
    if (Node->Item.Id)
        FDeletedItems << Node->Item.Id;
    for (const auto &c : Node->FChildren)
        Forget(c.get());
}

bool TCostCenterTree::Delete(TCostCenterNode *Node)
{
    if (!CanDelete(Node))
        return false;
    // The ids are gathered first, as the erase destroys the node with its whole branch.
    Forget(Node);
    auto &list = Siblings(Node);
    list.erase(std::find_if(list.begin(), list.end(), [Node](const auto &p) { return p.get() == Node; }));
    return true;
}

void TCostCenterTree::SetName(TCostCenterNode *Node, TLangOption Lang, const QString &Name)
{
    if (!Node || Node->Item.AccName.AL[Lang] == Name.left(50))
        return;
    Node->Item.AccName.SetAL(Lang, Name);
    Node->Item.Modified = true;
}

QList<TDalilItem *> TCostCenterTree::Collect()
{
    QList<TDalilItem *> out;
    for (TCostCenterNode *n : AllNodes()) {
        // A parent that only gained or lost a child is written too, because its stored count
        // changes.
        if (n->Item.Count != n->ChildCount()) {
            n->Item.Count = quint16(n->ChildCount());
            n->Item.Modified = true;
        }
        if (n->Item.Modified || n->Item.Id == 0)
            out << &n->Item;
    }
    return out;
}

// The ids are left alone: Modified goes on reporting a centre whose id is still 0.
void TCostCenterTree::SaveDone(const QList<TDalilItem *> &Saved)
{
    for (TDalilItem *i : Saved) {
        i->Modified = false;
        i->IsNew = false;
    }
    FDeletedItems.clear();
}

bool TCostCenterTree::Modified() const
{
    if (!FDeletedItems.isEmpty())
        return true;
    for (TCostCenterNode *n : AllNodes())
        if (n->Item.Modified || n->Item.Id == 0 || n->Item.Count != n->ChildCount())
            return true;
    return false;
}
