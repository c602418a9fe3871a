#pragma once

// The cost centres held in memory while the cost-centre window edits them: a tree whose
// codes follow the places of its nodes. A node's code is its previous sibling's code with
// the last segment counted up, or its parent's code with a first segment; adding, moving
// and deleting change the tree only, and the save writes every changed centre at once.

#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "accounts/AccountsEngine.h"
#include "accounts/DalilTree.h"

class TCostCenterNode
{
public:
    TDalilItem Item;

    TCostCenterNode *Parent() const { return FParent; }
    int ChildCount() const { return int(FChildren.size()); }
    TCostCenterNode *Child(int i) const { return FChildren.at(size_t(i)).get(); }
    // 0 at the top.
    int Level() const;
    bool IsLeaf() const { return FChildren.empty(); }
    bool IsUsed() const { return Item.IsUsed != 0; }
    bool IsClosed() const { return Item.Closed; }
    // The node or a node below it is used.
    bool BranchUsed() const;

private:
    friend class TCostCenterTree;
    TCostCenterNode *FParent = nullptr;
    std::vector<std::unique_ptr<TCostCenterNode>> FChildren;
};

class TCostCenterTree
{
public:
    TCostCenterTree() = default;
    TCostCenterTree(const TCostCenterTree &) = delete;
    TCostCenterTree &operator=(const TCostCenterTree &) = delete;

    // Builds the tree from the centres in code order: each goes under the nearest node, on
    // the way from the one placed last up to the top, whose code occurs in its own; else it
    // is a top-level node. An empty name in the language given takes NewName. Forgets the
    // deleted ids.
    void Build(TDalilItems &&Items, TLangOption Lang, const QString &NewName);
    void Clear();

    int TopCount() const { return int(FTop.size()); }
    TCostCenterNode *Top(int i) const { return FTop.at(size_t(i)).get(); }
    // Every node in tree order.
    QList<TCostCenterNode *> AllNodes() const;
    TCostCenterNode *FindByCode(const QString &Code) const;
    TCostCenterNode *FindById(quint32 Id) const;
    TCostCenterNode *PrevSibling(const TCostCenterNode *Node) const;
    int MaxLevel() const;

    // The code a node's place gives it; taken (and the centre marked changed) when it
    // differs. True when it changed.
    bool DalilId(TCostCenterNode *Node);
    // DalilId for every node in tree order but the very first.
    void CalcCode();

    // A new centre (no id yet, code length 2) as the last child of Parent, or at the top
    // when there is none; its code follows from its place.
    TCostCenterNode *AddChild(TCostCenterNode *Parent, const QString &Name, TLangOption Lang);

    // Neither used nor at the top.
    bool CanDrag(const TCostCenterNode *Node) const;
    // Not into its own branch; not onto a used centre without children.
    bool CanDrop(const TCostCenterNode *Source, const TCostCenterNode *Target, TDalilDropPos Pos) const;
    // Above the target (before it), onto it (its last child) or below it (after it); then
    // every code is worked out again.
    bool Move(TCostCenterNode *Source, TCostCenterNode *Target, TDalilDropPos Pos);

    // Open, and nothing in its branch used.
    bool CanDelete(const TCostCenterNode *Node) const;
    // Removes the node with its branch; the stored ones wait in DeletedItems for the save.
    bool Delete(TCostCenterNode *Node);
    const QList<quint32> &DeletedItems() const { return FDeletedItems; }

    // Editing a name: only where the centre is not used (in the tree) or not closed (the
    // side panel).
    static bool CanEditName(const TCostCenterNode *Node) { return Node && !Node->IsUsed() && !Node->IsClosed(); }
    static void SetName(TCostCenterNode *Node, TLangOption Lang, const QString &Name);

    // What the save writes: the child counts follow the tree; every changed or new centre
    // once.
    QList<TDalilItem *> Collect();
    // After a successful save: nothing changed any more, nothing waits for deletion.
    void SaveDone(const QList<TDalilItem *> &Saved);
    bool Modified() const;

private:
    std::vector<std::unique_ptr<TCostCenterNode>> &Siblings(const TCostCenterNode *Node);
    void Forget(TCostCenterNode *Node);

    std::vector<std::unique_ptr<TCostCenterNode>> FTop;
    QList<quint32> FDeletedItems;
};
