#pragma once

// The cheque dialog: number, issue and due dates, bank, issuer and amount of a cheque. It
// works on a copy of the cheque: Cancel leaves the caller's cheque as it was, and Save
// closes only when the cheque passes its light check.

#include <memory>

#include "documents/PaymentData.h"
#include "safes/Check.h"

class QComboBox;
class QLabel;
class TDateEdit;
class TMyEdit;
class TMyFloatEdit;

class TBnk_FrmCheck : public TDlgPaymentEditForm
{
    Q_OBJECT
public:
    explicit TBnk_FrmCheck(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    void SetPmData(const TPaymentData &Payment) override;
    void GetPmData(TPaymentData &Payment) override;
    const TCheck &WorkCheck() const { return *FCheck; }

    QLabel *LblNo = nullptr, *LblIssuerDate = nullptr, *LblBank = nullptr, *LblDueDate = nullptr,
           *LblIssuer = nullptr, *LblValue = nullptr;
    TMyEdit *EdtNo = nullptr;
    TDateEdit *EdtDate = nullptr;
    TMyEdit *EdtBank = nullptr;
    TDateEdit *EdtDueDate = nullptr;
    TMyEdit *EdtIssuer = nullptr;
    QLabel *Label8 = nullptr;
    QComboBox *CmbCurrency = nullptr;
    TMyFloatEdit *EdtValue = nullptr;

protected:
    void LangChanged() override;
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void SetTexts();
    void DisplayCheckData();

    std::unique_ptr<TCheck> FCheck;
    bool FLoading = false;
};

// Sets the cheque dialog's class to this dialog (program start).
void RegisterCheckForm();
