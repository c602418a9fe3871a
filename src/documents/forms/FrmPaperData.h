#pragma once

// The payment data dialog: the bank account, transaction number and date of a paper or
// card payment, with the date also shown in the other calendar. It works on a copy of the
// payment, so a cancelled dialog leaves the caller's payment as it was.

#include <memory>

#include "documents/PaymentData.h"

class QComboBox;
class QLabel;
class TDateEdit;
class TMyEdit;

class TSaf_FrmPaperData : public TDlgPaymentEditForm
{
    Q_OBJECT
public:
    explicit TSaf_FrmPaperData(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    void SetPmData(const TPaymentData &Payment) override;
    void GetPmData(TPaymentData &Payment) override;
    // The dialog's own copy of the payment.
    const TPaymentData &PmData() const { return *FPmData; }
    // The edit the date is typed into (the Hijri one when the program works with Hijri
    // dates), and the one that only shows it.
    TDateEdit *TypedDateEdit() const;
    TDateEdit *ShownDateEdit() const;

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QComboBox *CmbBankAcc = nullptr;
    TMyEdit *EdtBank = nullptr;
    TMyEdit *EdtNo = nullptr;
    TDateEdit *EdtDate = nullptr;
    TDateEdit *EdtDateH = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override;
    void LangChanged() override;
    void FormCreate() override;

private:
    void SetTexts();
    void FillBankAccounts();
    void TakeBank();
    // Fills the shown edit from the typed one and takes the date into the copy.
    void SyncDates();

    std::unique_ptr<TPaymentData> FPmData;
    bool FLoading = false;
};

// Sets the payment dialog's class to this dialog (program start).
void RegisterPaperDataDialog();
