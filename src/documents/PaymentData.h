#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "appcore/forms/BaseForm.h"
#include "controls/EnumSet.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"

class QGridLayout;
class QGroupBox;
class QPushButton;
class TCacheSafe;
class TSimpleStringList;

// Payment methods, the check that a branch has a safe for each of its sales payment
// methods, the paper or card payment of a voucher or invoice line (bnk_cards_payments),
// and the small dialog in which its bank account, number and date are entered.

// Where a method may be used; in saf_pay_methods.UsageOptions bit 1 is sales, 2 safes and
// 4 banks.
enum TPaymentUsage { puAll = 0, puSales = 1, puSafes = 2, puBanks = 4 };
using TPaymentUsages = TEnumSet<TPaymentUsage>;
enum TPaymentType { pmNone = 0, pmtCash = 1, pmtCheck = 2, pmtTransfare = 3, pmtCards = 4 };

inline constexpr quint32 ckPayments = 11;

class TPaymentMethod : public TCacheListItem
{
public:
    // After the common columns: UsageOptions, MainType, CEFACT_Code.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TPaymentMethod>(); }
    TPaymentUsages Usage() const { return FUsage; }
    int MainTypeId() const { return FMainTypeId; }
    // The method's code in the UN/CEFACT payment means list of electronic invoices.
    int UblCode() const { return FUblCode; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    TPaymentUsages FUsage;
    int FMainTypeId = 0;
    int FUblCode = 0;
};

// The payment methods, all of them or those of one usage.
class TPaymentMethodList : public TCacheList
{
public:
    TPaymentUsage UsageFilter() const { return FUsage; }
    void SetUsageFilter(TPaymentUsage Value) { FUsage = Value; }
    TPaymentMethod *GetItems(int Index) override { return static_cast<TPaymentMethod *>(MyGetItems(Index)); }
    // The methods whose usage holds Usage (none for puAll), their names in Lang with the
    // method records.
    int FillStrings(TBiRecordStrings &Strings, TLangOption Lang, TPaymentUsage Usage);
    using TCacheList::FillStrings;
    // True when every sales payment method other than the first three has a safe in the
    // branch.
    static bool CheckPaymentSettings(int BranchId);

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TPaymentMethod>(); }

    TPaymentUsage FUsage = puAll;
};

// 11: every payment method.
class TCacheListPayments : public TPaymentMethodList
{
public:
    quint32 CacheKey() const override { return ckPayments; }
    int Load() override;
    // Names with the method ids. {puAll} alone lists every method as the list base does
    // (with the code in front when IncludeCode); any other set lists the methods sharing a
    // usage with it, by their names in the application's language. The count.
    int FillStringsOld_ByUsage(TSimpleStringList &Strings, TLangOption Lang, TPaymentUsages Usages);
    // Every method but the first (cash), unless it is the only one.
    int FillStringsOld_NoCash(TSimpleStringList &Strings, TLangOption Lang);
};

// ---- card and paper payments ------------------------------------------------------------------

class TPaymentData
{
public:
    using TOnModify = std::function<void(TPaymentData *)>;

    // A cleared payment of that bank account.
    explicit TPaymentData(quint32 BankAccountId = 0);
    virtual ~TPaymentData() = default;
    TPaymentData(const TPaymentData &) = delete;
    TPaymentData &operator=(const TPaymentData &) = delete;

    quint32 DbId() const { return FDbId; }
    quint32 BankAccountId() const { return FBankAccountId; }
    void SetBankAccountId(quint32 Value);
    // The bank account's record in list 504; none when the list has no such account.
    TCacheSafe *GetBankAccount() const;
    TCacheSafe *BankAccount() const { return GetBankAccount(); }
    virtual QString GetBankName() const;
    QString BankName() const { return GetBankName(); }
    QString TransactionNo() const { return FTransactionNo; }
    virtual void SetTransactionNo(const QString &Value);
    int PaymentDate() const { return FDate; }
    void SetPaymentDate(int Value);
    virtual Money GetPaymentValue() const { return FValue; }
    Money PaymentValue() const { return GetPaymentValue(); }
    void SetPaymentValue(Money Value);
    quint32 PmTypeId() const { return FPmTypeId; }
    void SetPmTypeId(quint32 Value) { FPmTypeId = Value; }
    bool Modified() const { return FModified; }
    QString TempBankName() const { return FTempBankName; }

    // The text form: "number<TAB>date<TAB>bank name", each part only when set.
    virtual QString GetAsString() const;
    virtual void SetAsString(const QString &Value);
    QString AsString() const { return GetAsString(); }

    // Not modified, no id, no bank account, no number, card method, today, value 0.
    virtual void ClearData();
    // The stored payment of that id; false when there is none.
    virtual bool Load(quint32 Id) { return LoadPayment(Id); }
    bool LoadPayment(quint32 Id);
    void LoadFromRecordSet(TAbstractRecordSet *Rs, int FirstCol);
    // Bank account, number, date and method set and a value other than 0, and a number
    // that fits its column.
    virtual bool Validate() const;
    // Writes a valid, modified payment (an update when it has an id, else an insert that
    // gives it one); an unchanged one writes nothing. False for an invalid payment or a
    // failed statement.
    virtual bool Save();
    virtual void CopyTo(TPaymentData &Dst) const { DoCopy(*this, Dst); }
    virtual void CopyFrom(const TPaymentData &Src) { DoCopy(Src, *this); }
    std::unique_ptr<TPaymentData> Clone() const;

    // Deletes the stored rows of these payments; true when exactly as many rows went. An
    // empty list gives false.
    static bool DeletePayments(const QList<TPaymentData *> &Payments);
    static bool DeletePayments(const QList<quint32> &Ids);
    // Deletes the rows of Table whose KeyField is one of Ids; true when exactly as many rows
    // went. An empty list gives false.
    static bool DeleteRowsByIds(const QString &Table, const QString &KeyField, const QList<quint32> &Ids);

    // The longest transaction number the table keeps (its column's limit is read from the
    // database when there is one).
    static constexpr int MaxTransactionNo = 50;

    TOnModify OnModify;

protected:
    // Copies every stored value, the modified flag and the bank name read from text; the
    // handler stays.
    virtual void DoCopy(const TPaymentData &Src, TPaymentData &Dst) const;
    void Changed();

    quint32 FDbId = 0;
    quint32 FBankAccountId = 0;
    QString FTransactionNo;
    int FDate = 0;
    Money FValue;
    quint32 FPmTypeId = pmtCards;
    bool FModified = false;
    QString FTempBankName;
};

// ---- the payment data dialog --------------------------------------------------------------------

// Base of the dialog that shows a payment and takes the edited data back.
class TDlgPaymentEditForm : public TBaseForm
{
public:
    using TBaseForm::TBaseForm;
    virtual void SetPmData(const TPaymentData &Payment) = 0;
    virtual void GetPmData(TPaymentData &Payment) = 0;
    // The user confirmed.
    bool FResult = false;

    // The group of the payment's fields and the dialog's buttons (made by BuildFrame).
    QGroupBox *GroupBox1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    // The frame of a payment dialog, built around its fields: BeginFrame makes the fields'
    // group (GroupBox1) and answers its grid layout; EndFrame, once the fields are made (so
    // that they come first in the focus order), puts Cancel and OK under it. OK, the default
    // button, runs BeforeOk, sets FResult and closes; Cancel clears FResult and closes.
    // Closing only hides the dialog: the process keeps it for the next payment.
    QGridLayout *BeginFrame();
    void EndFrame(std::function<void()> BeforeOk = {});
};

// Makes the dialog of the process; installed by the unit of the paper data dialog.
extern std::function<TDlgPaymentEditForm *()> FDlgPaymentEditFormClass;

class EPaymentDialogError : public std::runtime_error
{
public:
    explicit EPaymentDialogError(const QString &Msg) : std::runtime_error(Msg.toStdString()) {}
};

// Runs the dialog on one payment; the dialog is made on first use and kept.
class TDlgPaymentDataEdit
{
public:
    virtual ~TDlgPaymentDataEdit();
    TPaymentData *Payment() const { return FPayment; }
    void SetPayment(TPaymentData *Value) { FPayment = Value; }
    // True when the user confirmed; the payment then holds the edited data, otherwise it is
    // untouched.
    bool Execute();
    TDlgPaymentEditForm *Dialog() const { return F; }

protected:
    // Raises EPaymentDialogError "FDlgPaymentEditFormClass is not defined" without a class.
    virtual void CreateDlg();
    // The dialog made by CreateDlg (owned from then on).
    void SetDialog(TDlgPaymentEditForm *Dialog) { F = Dialog; }

private:
    TPaymentData *FPayment = nullptr;
    TDlgPaymentEditForm *F = nullptr;
};

// Shows the payment dialog on Payment; true when confirmed.
bool EditPaymentData(TPaymentData *Payment);
// Edits a payment given in its text form; the text takes the edited payment when
// confirmed. Owner and type are not used.
bool GetPayPaperInfo2(QWidget *Owner, int PayType, QString &Text);
// Frees the process's dialog (end of the program, tests).
void FreePaymentDataEdit();

void RegisterPaymentLists();
