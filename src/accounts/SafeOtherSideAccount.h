#pragma once

// A ledger account as the other side of a cash or bank voucher (kind 5): found by id, by
// code or through the account tree dialog; only leaf accounts of nature normal or other
// qualify, and the list proposed while a name is typed holds normal leaves only.

#include <QString>
#include <memory>

#include "documents/SafeOtherSide.h"
#include "foundation/BiRecords.h"

class TAccountSearchList : public TBiRecordSearchList
{
protected:
    QString GetSql(const QString &SearchValue) override;
    std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &Sql) override;
};

class TSafeOtherSideTypeAccount : public TSafeOtherSideType
{
public:
    static constexpr quint32 ClassKindId = 5;
    quint32 KindId() const override { return ClassKindId; }
    std::unique_ptr<TBiRecord> NewInstance() const override;

protected:
    std::unique_ptr<TBiRecordSearchList> CreateSearchList() override;
    bool DoLoadItem(quint32 Id) override;
    bool DoSearchDlg() override;
    bool DoSearchByCode(const QString &Code) override;
    // The balance of the account the counter-party stands for; 0 for none.
    Money DoGetFund() override;
    void CopySearchResult() override;

    // The first qualifying account under the condition (a complete, escaped SQL condition).
    bool DoFindByCond(const QString &Condition);

private:
    void ClearResult();
    std::unique_ptr<TBiRecord> FRec;
};

// Registers kind 5 with the voucher counter-party registry.
void RegisterSafeOtherSideAccount();
