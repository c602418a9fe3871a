#pragma once

// Two small dialogs of the sales side, reached through the sales module's hooks: the profit
// of an invoice (its net value, its cost and the profit or loss), and the customer balance
// around a document that takes the customer beyond the credit limit (or simply the balance).

#include "appcore/forms/BaseForm.h"
#include "foundation/Money.h"

class QGroupBox;
class QLabel;
class QPushButton;
struct TCustBalanceDoc;

class TSale_FrmInvoiceProfit : public TBaseForm
{
    Q_OBJECT
public:
    explicit TSale_FrmInvoiceProfit(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *LblInvNetCap = nullptr, *LblInvCostCap = nullptr, *LblInvProfitCap = nullptr;
    QLabel *LblInvNet = nullptr, *LblInvCost = nullptr, *LblInvProfit = nullptr, *LblLosses = nullptr;
    QPushButton *BtnOk = nullptr;

    void SetData(Money Cost, Money Net);
};

class TSale_FrmCustOverlimit : public TBaseForm
{
    Q_OBJECT
public:
    explicit TSale_FrmCustOverlimit(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QLabel *Image1 = nullptr;
    // What a refusal says above the figures (hidden when there is nothing to say).
    QLabel *LblLimitWords = nullptr;
    QPushButton *BtnOk = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GrpBefore = nullptr, *GrpAfter = nullptr;
    QLabel *LblCustLimit = nullptr, *LblBeforeBFund = nullptr, *LblBeforeCFund = nullptr, *LblBeforeAFund = nullptr,
           *LblBeforeChange = nullptr, *LblAfterCFund = nullptr, *LblAfterAFund = nullptr, *LblAfterChange = nullptr;

    // Warning: the over-limit dialog's icon; else the information icon of the balance dialog.
    void ShowData(const TCustBalanceDoc &Data, bool Warning);
};

// The balance as an amount, a blank and the text of its side ("Debit" below 0, nothing at
// 0, "Credit" above).
QString FormatCustFund(Money Value);
// The balance as an amount and the text of its side ("Debit" below 0, "Credit" above),
// coloured red, black or green by the side.
void DisplayCustFund(QLabel *Label, Money Value);

// The dialogs as the hooks open them: modal, freed when closed; nothing when the user may not
// open them.
void ShowInvoiceProfit(QWidget *Owner, Money Cost, Money Net);
void ShowCustOverlimitDialog(QWidget *Owner, const TCustBalanceDoc &Data);
void ShowCustFundDataDialog(QWidget *Owner, const TCustBalanceDoc &Data);

// Registers both windows and installs the three hooks.
void RegisterSaleProfitForms();
