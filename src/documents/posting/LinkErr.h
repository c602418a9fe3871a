#pragma once

// The documents listed for posting and the errors a posting run keeps: one TLinkErr per
// listed document or per error row, lists of them with selection, and the holders of the
// errors of one run (a validation state with its rows, or a failing statement).

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/Money.h"

class TAbstractRecordSet;

// Validation results of a posting run, bit numbers of TValidErrStates and the values
// kept with the errors.
enum TValidErrState {
    esNotChecked = 0,
    esDbError = 1,
    esNoRecords = 2,
    esZeroValue = 3,
    esBadLink = 4,
    esNoLink = 5,
    esNotBalanced = 6,
    esParentAcc = 7,
    esOtherEntryErr = 8,
};
using TValidErrStates = quint16;
constexpr TValidErrStates ValidErrBit(TValidErrState s) { return TValidErrStates(1u << s); }

// How rows are grouped into entries.
enum TMakeEntryType { met_Doc = 0, met_Day = 1, met_One = 2 };
// How an entry is dated.
enum TEntryDateType { edt_Doc = 0, edt_Max = 1, edt_Today = 2, edt_Custom = 3 };

// One listed document, or one row of a validation error.
class TLinkErr
{
public:
    bool IsSelected = false;
    qint64 Id = 0;
    qint64 DocId = 0;
    quint32 DocTypeId = 0;
    QString ObjectCode;
    QString ObjectName;
    QString TypeName;
    QString DocName;
    QString DocCode;
    QString DocDate;
    QString BranchName;
    Money MoneyValue;
    int ObjectType = 0;
    int DocDateV = 0; // day number

    QString Note() const { return FNote; }
    void SetNote(const QString &Value) { FNote = Value; }

private:
    QString FNote;
};

// An owning list of TLinkErr with selection flags.
class TLinkErrList
{
public:
    int Count() const { return int(FItems.size()); }
    TLinkErr *Items(int Index) const { return FItems.at(size_t(Index)).get(); }
    TLinkErr *Add(std::unique_ptr<TLinkErr> Item);
    void Clear() { FItems.clear(); }

    // One item per row, not selected, from the columns Id, ObjectCode, ObjectName,
    // ObjectType, DocName, DocCode, DocDateV, BranchName, DocId, DocTypeId and, when
    // the row has more than ten columns, MoneyValue; missing columns read as empty.
    void AddFromRecordSet(TAbstractRecordSet *Rs);

    bool GetSelected(int Index) const;
    void SetSelected(int Index, bool Value = true);
    // Flips the flag of one item.
    void ToggleSelected(int Index);
    void Sel_All();
    void Sel_None();
    void Sel_Invert();
    int Sel_Count() const;
    // "id,id,id " of the selected items (the last comma turned into a blank); empty
    // when none is selected.
    QString GetSelDocIds() const;
    QString SelDocIds() const { return GetSelDocIds(); }
    // The same for every item.
    QString DocIds() const;

private:
    std::vector<std::unique_ptr<TLinkErr>> FItems;
};

// A statement that failed during a run.
struct TSqlErrorData
{
    QString Sql;
    quint32 ErrNo = 0;
    QString ErrMsg;
};

// One error of a run: its state with the rows that raised it, or a failing statement.
class TLinkErrorHold
{
public:
    TValidErrState FErrType = esNotChecked;
    std::unique_ptr<TLinkErrList> FErrList;
    std::unique_ptr<TSqlErrorData> FSqlError;
};
using TLinkErrorHoldList = std::vector<std::unique_ptr<TLinkErrorHold>>;

// The display of the errors of a run (the posting errors window of the accounts area).
class TCustomShowLinkErrors
{
public:
    explicit TCustomShowLinkErrors(const TLinkErrorHoldList *Errors) : FErrorHoldList(Errors) {}
    virtual ~TCustomShowLinkErrors() = default;
    void ShowLinkErrors() { DoShowLinkErrors(); }

protected:
    virtual void DoShowLinkErrors() = 0;
    const TLinkErrorHoldList *FErrorHoldList; // not owned
};
// Makes the display object for the errors of a run.
using TShowLinkErrClass = std::function<std::shared_ptr<TCustomShowLinkErrors>(const TLinkErrorHoldList *Errors)>;
