#pragma once

#include <QString>

#include "documents/DocComponent.h"

class TBaseDoc;

// The first day of the working period when a year close made it (the setting "OldDb" names
// the closed database), else 0: documents may not be dated before it.
int PeriodStartAfterClose();
// The closed period's database that the working one continues, without the edition's prefix
// (empty when the working period was not made by a year close).
QString ClosedPeriodDbName();
// A report asked for its figures up to Day (in the working calendar; 0: no end): a day before
// the working period, which a year close made, has its figures in the closed period's
// database. Said, naming that database; true then. The closed period's last day reads the
// opening documents the close left here.
bool DayBeforePeriodRefused(int Day);

// The header component: the document's row in docs. A new document gets its number from
// its type's counter inside the saving transaction; an existing one is updated only while
// it is neither posted nor deleted; deleting marks the row.
class TDocBasicData : public TDocBasic
{
public:
    explicit TDocBasicData(TDoc *Doc);
    QString ClassName() const override { return QStringLiteral("TDocBasicData"); }

    bool GetCanModify() const override;
    bool DoNew() override;
    bool DoSave() override;
    bool DoDelete() override;
    bool DoValidate() override;
    bool DoLoad(qint64 DocId) override;
    bool LoadFromDoc(TDoc *Source, bool AsSource) override;
    int GetComponentId() const override { return 1; }
    void SetFlagId(quint32 Value) override;
    QString GetOtherDocName() override;
    // The day number of a new document: today.
    virtual int MakeNewDocDate();

    // Kept in step with the row by the document's printed-state update.
    void SetPrintedFlag(bool Value) { FPrinted = Value; }

    // Whether the next save of a new document writes its header row without the number and
    // leaves the number to TakeLateNumber, later in the same save: the type's counter row,
    // which every workstation saving in the series waits for, is then held only from there
    // to the end of the transaction. Set by the document before each save.
    void SetNumberLate(bool Value) { FNumberLate = Value; }
    // Gives the document whose header row was written without its number in the save now
    // running its number: taken from the type's counter as the header would have taken it
    // and written into the row. True when no number is owed; false when a statement failed.
    bool TakeLateNumber();
    // The same in two steps, for a save that writes the number into the row in a statement
    // of its own: RaiseLateNumber takes the number from the counter (Code empty and true
    // when none is owed; false when a statement failed), LateNumberWritten tells that the
    // row now carries it.
    bool NumberOwed() const { return FNumberOwed; }
    bool RaiseLateNumber(QString &Code);
    void LateNumberWritten(const QString &Code);
    // Or the counter raised by a call of the save's own, one that also does other work: the
    // counter row that call raises (TBaseDocType::CounterRowToRaise; false when no number is
    // owed or the type takes it otherwise, and RaiseLateNumber is left to take it), then the
    // number of the value it raised to.
    bool LateCounterRow(int &Kind, qint64 &TypeId, qint64 &BranchId);
    void LateCounterRaised(qint64 Counter, QString &Code);

    // A new document is issued when it is saved, not when its window was opened: its time
    // of day then, to the whole second (its print, its QR code and its e-invoice each read
    // that second, none rounds it another way), and today's date where it still has the day
    // it was started on (a date the user chose stays).
    void TakeIssueTime();

    // Start-up schema step: adds docs.UserId where it is missing. False when a statement
    // failed.
    static bool Upgrade_AddUserId(TDbObject *Db);

protected:
    TBaseDoc *BaseDoc() const;
    bool InsertNew();
    bool UpdateExisting();

private:
    // The day a new document was started on, when that was its date (0: none).
    int FStartedOn = 0;
    bool FNumberLate = false;
    // The header row of this save was written without its number.
    bool FNumberOwed = false;
};
