#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"
#include "foundation/VarRec.h"

class TSimpleStringList;

// One account of the chart in memory, as the chart editor and the cost-centre window hold
// it. Texts are cut to their column widths.
struct TDalilItem
{
    quint32 Id = 0; // 0 while the account is not saved
    QString Code;
    TNamesRecN<50> AccName;
    Money AccValue;
    QString OrdCode;
    quint8 IsUsed = 0;
    bool Modified = false;
    int Nature = 0; // stored value, -30 to 1
    quint8 CodeLen = 0;
    quint16 Count = 0; // direct sub-accounts
    quint32 CurrencyId = 0;
    bool IsNew = false; // inserted by the running save
    // Used only when the record holds a cost centre.
    bool Closed = false;
    quint32 prcnt = 0;
    quint32 qty = 0;
    quint32 StDate = 0;
    int EdDate = 0;

    void SetCode(const QString &V) { Code = V.left(30); }
    void SetOrdCode(const QString &V) { OrdCode = V.left(30); }
};
using TDalilItems = std::vector<std::unique_ptr<TDalilItem>>;

// The number padded with zeros to the width ("007" for width 3 and 7); a number with more
// digits keeps them all.
QString IdFmt(int Width, qint64 Number);

// The chart of accounts in the database: reading and saving the whole chart, adding and
// renaming single accounts, balances and short look-ups for other parts of the ledger.
// Works on the engine given, else the work engine.
class TAccountsEngine : public TDbObject
{
public:
    explicit TAccountsEngine(TAbstractDbEngine *Engine = nullptr) : TDbObject(Engine) {}
    QString ClassName() const override { return QStringLiteral("TAccountsEngine"); }

    // Appends one record per account in order-code order; true when at least one was read.
    bool LoadDalil(TDalilItems &List);
    // In one transaction: deletes the ids, then updates the accounts with an id and inserts
    // the others (each inserted one flagged IsNew and given its id). The first failing
    // statement rolls everything back and gives the inserted ones id 0 again.
    // A code another account holds (one another workstation saved since the chart was read,
    // say) refuses the whole save: UsedCode and UsedCodeOwner then name it and that account.
    bool SaveDalil(const QList<TDalilItem *> &Accounts, const QList<quint32> &DelIds);
    QString UsedCode;
    QString UsedCodeOwner;
    // Adds a leaf under a parent; the new id, or 0 with the table unchanged.
    quint32 AddAccount(const QString &Code, const QString &NameA, const QString &NameL, quint32 ParentId,
                       bool AddParentCode);
    // Sets code and names of one account; with the flag the parent's code goes in front.
    bool UpdateAccount(quint32 AccId, const QString &Code, const QString &NameA, const QString &NameL,
                       bool AddParentCode);
    // Recomputes the used flags (named script "D_UPDATE") in a transaction.
    bool UpdateDalilUsedFlag();
    // The sum of the account's ledger lines (0 without lines).
    double AccGetBalance(qint64 AccId);
    // The account's order code; Result unchanged when the query fails.
    void AccGetOrderCode(quint32 AccId, QString &Result);
    // Code and name in the working language; id 0 clears both; no row leaves them.
    void GetAccNameCodeById(quint32 AccId, QString &Code, QString &Name);
    // The account has ledger lines in a foreign currency.
    bool IsAccountCurrencyUsed(quint32 AccId);
    // Every leaf account: the name in the working language (or the code), the id as data.
    int LoadList_AccNames(TSimpleStringList &List);
    int LoadList_AccCodes(TSimpleStringList &List);

    // ---- cost centres (acc_ccenters, a tree like the chart whose code is its order code) ----
    // Marks used every leaf centre that has lines and is not marked yet (by its exact code).
    bool UpdateCostCenterStatus();
    // Refreshes the used marks, then appends one record per centre (Kind 0 all, 1 the open
    // ones only); true when the query returned rows.
    bool LoadCostCenter(TDalilItems &List, int Kind);
    // In one transaction: deletes the ids, then updates the centres with an id and inserts
    // the others (each flagged IsNew and given its id). The first failing statement rolls
    // everything back and gives every centre flagged IsNew the id 0 again.
    bool SaveCostCenter(const QList<TDalilItem *> &Centers, const QList<quint32> &DelIds);
    // Named scripts "AccCostCenterClose" / "AccCostCenterDel" with the code; true when they
    // changed at least one row.
    bool CloseCostCenter(const QString &Code);
    bool RemoveCostCenter(const QString &Code);

protected:
    // The load and the save of the cost centres with the statement, fields, flags and values
    // given (the projects engine adds its fields). WithProjectFields reads columns 9 to 12 as
    // percentage, quantity, start and end.
    bool LoadCostCenterFrom(TDalilItems &List, const QString &Sql, bool WithProjectFields);
    bool SaveCostCenterWith(const QList<TDalilItem *> &Centers, const QList<quint32> &DelIds, const QString &Fields,
                            const QString &Flags, const std::function<TConstArray(const TDalilItem &)> &Values);

private:
    int LoadList(TSimpleStringList &List, const QString &Sql);
    bool RunCostCenterScript(const QString &Name, const QString &Code);
};
