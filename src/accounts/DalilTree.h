#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "accounts/AccountsEngine.h"

// The chart of accounts held in memory while it is edited: the tree of accounts and the
// rules by which accounts are added, moved, recoded, renamed and deleted. Nothing reaches
// the database before Save, which writes every changed account in one transaction. The
// chart window shows this tree and asks it before each edit.

class TDalilNode
{
public:
    TDalilItem Item;

    TDalilNode *Parent() const { return FParent; }
    int ChildCount() const { return int(FChildren.size()); }
    TDalilNode *Child(int i) const { return FChildren.at(size_t(i)).get(); }
    TDalilNode *FirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
    // 0 for a top-level account, 1 for its children, and so on.
    int Level() const;
    bool IsLeaf() const { return FChildren.empty(); }
    bool IsUsed() const { return Item.IsUsed != 0; }

private:
    friend class TDalilTree;
    TDalilNode *FParent = nullptr;
    std::vector<std::unique_ptr<TDalilNode>> FChildren;
};

enum TDalilEditResult {
    derOk = 0,
    derNotAllowed,  // the account's nature, level or use forbids the edit
    derUsedLeaf,    // nothing is added under a used leaf
    derMaxCount,    // "AccMaxCount": the parent is full for its code length
    derBadCodeLen,  // the number of digits is outside 1 .. 30 minus the parent's order code
    derNoChange,    // nothing to do
    derCodeExists,  // "Account Code Exists"
    derCurrencyUsed // "This account is used in entries with foreign currency"
};

enum TDalilDropPos { dpAbove = 0, dpOnto, dpBelow };

// The error the chart shows for a refused code or currency change, in the working
// language; empty for the other results (the window shows its own texts for those).
QString DalilEditErrorText(TDalilEditResult Result, TLangOption Lang);

class TDalilTree
{
public:
    TDalilTree() = default;
    TDalilTree(const TDalilTree &) = delete;
    TDalilTree &operator=(const TDalilTree &) = delete;

    // Reads the chart (after the used flags were recomputed by the caller); every unsaved
    // change is dropped. True when at least one account was read.
    bool Load(TAccountsEngine &Engine);
    // Builds the tree from accounts in order-code order: each goes under the deepest account
    // of the path to the previously placed one whose order code begins its own; else it is
    // a top-level account.
    void Build(TDalilItems &&Items);
    void Clear();

    int TopCount() const { return int(FTop.size()); }
    TDalilNode *Top(int i) const { return FTop.at(size_t(i)).get(); }
    TDalilNode *FindById(quint32 Id) const;
    TDalilNode *FindByCode(const QString &Code) const;
    // Every account in tree order.
    QList<TDalilNode *> AllNodes() const;
    int NodeIndex(const TDalilNode *Node) const;
    TDalilNode *PrevSibling(const TDalilNode *Node) const;
    TDalilNode *NextSibling(const TDalilNode *Node) const;

    // The order code of an account from its place; taken (and the account flagged as
    // changed) when it differs. True when it changed.
    bool DalilId(TDalilNode *Node);
    // The account code of a new account: the parent's code and the next sequence.
    void NewAccountCode(TDalilNode *Node);
    // After a move: the account, its branch and every later sibling (with branches) get
    // new order codes and account codes equal to them.
    void CalcCode(TDalilNode *Node);

    // Adding. The children's code length: the first child's, or 0 when the user must choose
    // it (a leaf that is not used); MaxChildCodeLen is the longest allowed.
    int ChildCodeLen(const TDalilNode *Parent) const;
    int MaxChildCodeLen(const TDalilNode *Parent) const;
    TDalilEditResult CanAddChild(const TDalilNode *Parent, int CodeLen) const;
    // A new account (id 0, currency 1, nature normal) as the last child; none when refused.
    TDalilNode *AddChild(TDalilNode *Parent, int CodeLen, TDalilEditResult &Result);
    // One new child per non-empty line, both names the line; the tests are made once.
    TDalilEditResult AddChildren(TDalilNode *Parent, const QStringList &Names, int CodeLen,
                                 QList<TDalilNode *> *Added = nullptr);
    // Gives every child of a normal parent the new code length and recodes them.
    TDalilEditResult ChangeBranchCodeLen(TDalilNode *Node, int NewLen);

    // Moving (while the window's move button is down).
    bool CanDrag(const TDalilNode *Node) const;
    bool CanDrop(const TDalilNode *Source, const TDalilNode *Target, TDalilDropPos Pos) const;
    bool Move(TDalilNode *Source, TDalilNode *Target, TDalilDropPos Pos);

    bool CanDelete(const TDalilNode *Node) const;
    // Removes a normal unused leaf; its id waits for the save.
    bool Delete(TDalilNode *Node);
    // Typing the name in the tree itself.
    bool CanEditName(const TDalilNode *Node) const;
    void SetName(TDalilNode *Node, TLangOption Lang, const QString &Name);
    // The name the tree shows in a language. An account whose name in that language is
    // still empty takes the text for new accounts (the window's "NewAcc") as that name and
    // is flagged as changed, so that it is saved under the name the user saw.
    QString ShownName(TDalilNode *Node, TLangOption Lang, const QString &NewAccText);
    TDalilEditResult SetCode(TDalilNode *Node, const QString &Code);
    TDalilEditResult SetCurrency(TDalilNode *Node, quint32 CurrencyId, TAccountsEngine &Engine);

    // The accounts the save writes: empty codes take the order code, counts follow the
    // tree; every changed or new account once.
    QList<TDalilItem *> Collect();
    // Saves the changes in one transaction; afterwards the accounts list is reloaded and
    // every window is told (message 1055). NothingSaved is set when there was nothing to
    // save. On failure the tree keeps its changes.
    bool Save(TAccountsEngine &Engine, bool *NothingSaved = nullptr);
    const QList<quint32> &DelIds() const { return FDelIds; }
    bool Modified() const;

private:
    std::vector<std::unique_ptr<TDalilNode>> &Siblings(const TDalilNode *Node);
    const std::vector<std::unique_ptr<TDalilNode>> &Siblings(const TDalilNode *Node) const;
    static int BranchDepth(const TDalilNode *Node);
    void RecodeOrderCodes(TDalilNode *Node);

    std::vector<std::unique_ptr<TDalilNode>> FTop;
    QList<quint32> FDelIds;
};
