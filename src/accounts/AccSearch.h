#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

#include "accounts/AccCacheLists.h"
#include "appcore/masterdata/BaseSearch.h"

class QWidget;

// A yes/no criterion that may also be left open.
enum TNullBool { nbNull = 0, nbFalse, nbTrue };

// What an account search looks for besides code and name. The name search method comes
// from the setting "AccNameSrcType" when the object is made.
class TAccItemSearchParams : public TSearchParams
{
public:
    TAccItemSearchParams();
    void DoCopy(const TSearchParams &Src, TSearchParams &Dst) const override;

    TNullBool IsUsed = nbNull;
    TAccountNatures AllowedNat = 0;
    quint8 CodeLen = 0;
    TNullBool IsParent = nbFalse;
    quint32 CurrencyId = 0;
    QString OrderCode; // the account and everything under it
};

// The parameters every account search starts from (made by registerAccounts).
extern std::unique_ptr<TAccItemSearchParams> GlobAccSearchParams;

// The conditions on acc_dalil of the set parameters, in a fixed order: natures, branch
// (order code), currency, leaf or parent, used flag. The list is emptied first.
void FillCondsList(const TAccItemSearchParams &Params, QStringList &Conds);

// An account found by a search (the ten account columns).
class TAccSearchResult : public TBaseSearchResult
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TAccSearchResult>(); }
    QString OrdCode() const { return FAttrs.OrderCode; }
    bool IsUsed() const { return FAttrs.IsUsed; }
    TAccountNature Nature() const { return FAttrs.Nature; }
    quint8 CodeLen() const { return FAttrs.CodeLen; }
    quint16 SubCount() const { return FAttrs.SubCount; }
    quint32 CurrencyId() const { return FAttrs.CurrencyId; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    TAccountAttrs FAttrs;
};

class TAccSearchResults : public TBaseSearchResults
{
public:
    using TBaseSearchResults::TBaseSearchResults;

protected:
    std::unique_ptr<TBaseSearchResult> DoCreateChild() const override { return std::make_unique<TAccSearchResult>(); }
};

// The account search of the account search dialog: by id, by exact code, or by the
// parameters with an optional code and name. Typed text reaches the statement escaped.
class TAccItemSearch : public TBaseSearch
{
public:
    using TBaseSearch::TBaseSearch;
    QString GetFields() override;
    QString GetTables() override { return QStringLiteral("acc_dalil"); }
    QString GetSort() override { return QStringLiteral("Order By OrderCode"); }
    void BuildConds() override;
    std::unique_ptr<TBaseSearchResults> CreatResultsList() override { return std::make_unique<TAccSearchResults>(this); }
    std::unique_ptr<TSearchParams> CreateSearchParams() const override { return std::make_unique<TAccItemSearchParams>(); }
    TAccItemSearchParams *AccParams() const { return static_cast<TAccItemSearchParams *>(SearchParams()); }
    // Back to the normal search after a search by id or code.
    void SetNormalSearch() { FSearchType = sistNornal; }
};

// Accounts proposed while a name is typed: normal leaf accounts of the local currency by
// default, ordered by name.
class TAccountsSearchList : public TBiRecordSearchList
{
public:
    TAccountsSearchList();
    TAccItemSearchParams &Params() { return FParams; }

protected:
    QString GetSql(const QString &SearchValue) override;
    std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &Sql) override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TAccount>(); }

private:
    TAccItemSearchParams FParams;
};

// Opens the account search dialog (installed by the dialog's unit) with the global
// parameters and the callback.
using TDoSearchForAcc = std::function<void(QWidget *Owner, TAccItemSearchParams &Params)>;
extern TDoSearchForAcc FDoSearchForAcc;
// Raises ESearchForAccError "No FDoSearchForItems" when no dialog is installed.
void SearchForAccount(QWidget *Owner, const TSearchResultEvent &CallBack);

class ESearchForAccError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
