#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "documents/CurrencyValue.h"
#include "documents/PaymentData.h"
#include "foundation/BiRecords.h"

// A cheque of a voucher line (payment method 2): number, issue and due dates, bank, issuer,
// amount with its currency, state and place, stored in bnk_checks. A cheque received from a
// customer is written by that customer; a cheque we pay out is ours and drawn on one of our
// bank accounts.

enum TCheckStateType {
    cstDummy = 0,
    cstAtSafe = 1,
    cstAtBank = 2,
    cstCollected = 3,
    cstRejected = 4,
    cstReturnedToSrc = 5,
    cstDrawn = 6,
    cstDrawnReturnedToUs = 7
};

enum TCheckIssuerType {
    citUs = 0,
    citCustomer = 1,
    citSupplier = 2,
    citWorker = 3,
    citAcc = 4,
    citCustom01 = 5,
    citCustom02 = 6
};

class TCheckIssuer : public TBiRecord
{
public:
    TCheckIssuerType IssuerType() const { return FIssuerType; }
    void SetIssuerType(TCheckIssuerType Value) { FIssuerType = Value; }
    // The type, then the record's id, code and names.
    void SetIssuer(TCheckIssuerType Type, const TBiRecord *Rec);

private:
    TCheckIssuerType FIssuerType = citUs;
};

class TCheckLocation : public TBiRecord
{
public:
    quint32 LocationType() const { return FLocationType; }
    void SetLocationType(quint32 Value) { FLocationType = Value; }
    void SetLocation(quint32 Type, quint32 Id);

private:
    quint32 FLocationType = 0;
};

class TCheckState : public TBiRecord
{
public:
    TCheckStateType StateType() const { return TCheckStateType(GetId()); }
};

class TCheckBook : public TBiRecord
{
};

class TCheck : public TPaymentData
{
public:
    // A cleared cheque of that bank account, dated and due today.
    explicit TCheck(quint32 BankAccountId = 0);
    ~TCheck() override;

    quint32 CheckId() const { return FDbId; }
    QString CheckNo() const { return FTransactionNo; }
    int CheckDate() const { return FDate; }
    void SetCheckDate(int Value) { SetPaymentDate(Value); }
    int DueDate() const { return FDueDate; }
    void SetDueDate(int Value);
    TCheckIssuer *Issuer() { return &FIssuer; }
    TCheckIssuerType IssuerType() const { return FIssuer.IssuerType(); }
    TCurrencyValue *CValue() { return &FCValue; }
    const TCurrencyValue *CValue() const { return &FCValue; }
    TCheckLocation *Location() { return &FLocation; }
    TCheckState *State() { return &FState; }
    const TCheckState *State() const { return &FState; }
    TCheckBook *Book() { return &FBook; }
    bool IsDeleted() const { return FIsDeleted; }
    bool IsDone() const { return FIsDone; }
    bool IssuedByUs() const { return FIssuedByUs; }

    // --- overrides of the paper payment ---
    Money GetPaymentValue() const override;
    void SetAsString(const QString &Value) override;
    // Ours: the name of the bank account; of others: the typed bank name.
    QString GetBankName() const override;
    // Stores the number without telling anyone.
    void SetTransactionNo(const QString &Value) override;
    void ClearData() override;
    // The stored cheque; false when no row has that id.
    bool Load(quint32 CheckId) override;
    // A valid cheque is written (updated with an id, else inserted and given one).
    bool Save() override;
    bool Validate() const override;

    // The dialog's lighter check: due date set and not before the cheque date, a number, and
    // for our own cheque a bank name and a bank account.
    bool PreValidate() const;
    // Ignored for our own cheques.
    void SetBankName(const QString &Value);
    void SetIssuer(TCheckIssuerType Type, quint32 Id);
    void SetIssuer(TCheckIssuerType Type, const TBiRecord *Rec);
    void NotifyChange();
    std::unique_ptr<TCheck> CloneCheck() const;

    // Deletes the listed cheques; true when exactly as many rows went. An empty list: false.
    static bool DeleteChecks(const QList<quint32> &Ids);

protected:
    void DoCopy(const TPaymentData &Src, TPaymentData &Dst) const override;

private:
    int FDueDate = 0;
    TCheckIssuer FIssuer;
    TCheckLocation FLocation;
    TCheckState FState;
    TCheckBook FBook;
    bool FIssuedByUs = true;
    bool FIsDone = false;
    bool FIsDeleted = false;
    QString FBankName;
    TCurrencyValue FCValue;
};

// ---- the cheque dialog ----------------------------------------------------------------------

// Makes the cheque dialog of the process; installed by the dialog's unit at start.
extern std::function<TDlgPaymentEditForm *()> FDlgCheckEditFormClass;

// Runs the cheque dialog on one cheque; the dialog is made on first use and kept.
class TDlgCheckDataEdit : public TDlgPaymentDataEdit
{
public:
    TCheck *Check() const { return dynamic_cast<TCheck *>(Payment()); }

protected:
    // Raises EPaymentDialogError "FDlgCheckEditFormClass is not defined" without a class.
    void CreateDlg() override;
};

// Shows the cheque dialog; true when the user saved (the cheque then holds the edits).
bool EditCheckData(TCheck *Check);
void FreeCheckDataEdit();
