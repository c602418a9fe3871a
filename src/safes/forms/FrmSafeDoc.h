#pragma once

// The windows of the simple cash and bank vouchers: a receipt or a payment of one amount,
// in the work safe or bank account, from or to one counter-party, with its payment method
// and, in the VAT payment windows, the supplier's tax number and the VAT the amount holds.
// Also the opener that shows a stored voucher in the window of its safe or bank account.

#include <memory>

#include "documents/forms/DocForm.h"
#include "documents/forms/FrmDocForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TBasicDataManager;
class TBiRecord;
class TMultiColComboBoxFull;
class TMyEdit;
class TMyFloatEdit;
class TSafeData;
class TSafeDoc;
class TSafeOtherSideGui;
class TSafesModule;

// The controls and the voucher they show.
class TSaf_FrmDocForm : public TFrm_DocForm
{
    Q_OBJECT
public:
    explicit TSaf_FrmDocForm(QWidget *AOwner = nullptr);
    ~TSaf_FrmDocForm() override;

    TSafesModule *SafesModule() const;
    TSafeDoc *SafeDoc() const;
    // The voucher's only line; none before the module made the voucher.
    TSafeData *Sd() const;
    TSafeOtherSideGui *OtherSideGui() const { return FOtherSideGui.get(); }
    bool IsUsingVat() const { return FIsUsingVat; }

    QWidget *PanBack = nullptr, *PanOwner = nullptr, *PanTotal = nullptr, *PanPayment = nullptr, *PanVat = nullptr;
    QLabel *LblPartyType = nullptr, *LblOwner = nullptr, *LblTotal = nullptr, *LblPaymentType = nullptr,
           *LblBenefit = nullptr, *LblFund = nullptr, *LblTaxNo = nullptr, *LblVatPrc = nullptr,
           *LblVatValue = nullptr;
    QComboBox *CmbPartyType = nullptr, *CmbPaymentType = nullptr;
    TMyEdit *EdtOwnerCode = nullptr, *EdtPaymentInfo = nullptr, *EdtBenefit = nullptr, *EdtTaxNo = nullptr;
    TMultiColComboBoxFull *CmbOwnerName = nullptr;
    QToolButton *btnFindOwner = nullptr, *btnPaymentEdit = nullptr;
    QPushButton *btnShowFund = nullptr;
    TMyFloatEdit *EdtTotal = nullptr, *EdtVatPrc = nullptr, *EdtVatValue = nullptr;

    virtual void OtherTypeChange() = 0;
    virtual void EditPayment() = 0;
    virtual void ShowClientFund() = 0;

protected:
    std::unique_ptr<TSafeOtherSideGui> FOtherSideGui;
    bool FIsUsingVat = false;
};

class TSafe_FrmDocFormBase : public TSaf_FrmDocForm
{
    Q_OBJECT
public:
    explicit TSafe_FrmDocFormBase(QWidget *AOwner = nullptr);
    ~TSafe_FrmDocFormBase() override;

    TBasicDataManager *DataManager() const { return FDataManager.get(); }
    virtual bool IsBankForm() const { return false; }

    void OtherTypeChange() override;
    void EditPayment() override;
    void ShowClientFund() override;

    // The voucher into the controls.
    void PutData();
    void OnDataNotify(TDocCompAction Action);
    // A counter-party chosen through the chooser.
    void OnSearchDone(TBiRecord *Rec);
    void CmbPaymentTypeClick();
    void EdtTotalChange();
    void EdtTotalKeyUp(int Key);
    void EdtBenefitExit();
    void EdtTaxNoChange();
    // The VAT row is enabled and the voucher uses VAT (the VAT windows).
    void DoUseVAT();

    TDocModuleClass GetModuleClass() const override;
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }
    void DoSaveDoc() override;
    void AfterSetMoule() override;
    QString GetFormCaption() override;
    void OnDocLoad() override;
    void NotifyModuleForExternalDoc() override;
    bool CanSaveStrings(QObject *Control) const override;
    void OpenedAgain() override;

protected:
    void MyCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    std::unique_ptr<TBasicDataManager> FDataManager;
    bool FListening = false;
    bool FPutting = false;
};

class TBank_FrmDocFormBase : public TSafe_FrmDocFormBase
{
    Q_OBJECT
public:
    using TSafe_FrmDocFormBase::TSafe_FrmDocFormBase;
    bool IsBankForm() const override { return true; }
};

// A window class of one document type and form id (module 5).
template <class Base, int Type, int WindowId>
class TSafe_FrmDocTyped : public Base
{
public:
    using Base::Base;
    static int ClassDocTypeId() { return Type; }
    int GetDocTypeId() const override { return Type; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 5;
        AFormId = quint32(WindowId);
        ADesignLang = loLatin;
    }
};

class TSafe_FrmDocFormRecive : public TSafe_FrmDocTyped<TSafe_FrmDocFormBase, 501, 507>
{
    Q_OBJECT
public:
    using TSafe_FrmDocTyped::TSafe_FrmDocTyped;
};

class TSafe_FrmDocFormPay : public TSafe_FrmDocTyped<TSafe_FrmDocFormBase, 502, 508>
{
    Q_OBJECT
public:
    using TSafe_FrmDocTyped::TSafe_FrmDocTyped;
};

class TSafe_FrmDocFormPayVat : public TSafe_FrmDocFormPay
{
    Q_OBJECT
public:
    using TSafe_FrmDocFormPay::TSafe_FrmDocFormPay;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void AfterSetMoule() override;
};

class TBank_FrmDocFormRecive : public TSafe_FrmDocTyped<TBank_FrmDocFormBase, 501, 633>
{
    Q_OBJECT
public:
    using TSafe_FrmDocTyped::TSafe_FrmDocTyped;
};

class TBank_FrmDocFormPay : public TSafe_FrmDocTyped<TBank_FrmDocFormBase, 502, 634>
{
    Q_OBJECT
public:
    using TSafe_FrmDocTyped::TSafe_FrmDocTyped;
};

class TBank_FrmDocFormPayVat : public TBank_FrmDocFormPay
{
    Q_OBJECT
public:
    using TBank_FrmDocFormPay::TBank_FrmDocFormPay;
    void AfterSetMoule() override;
};

// Opens a stored voucher (500-504) in the window of its safe or bank account, when the user
// may use that safe. The parameters may name the safe: ("SID", safe id).
class TDocOpenerSafes : public TDocOpenerBase
{
public:
    TDocOpenerSafes() : TDocOpenerBase(QString()) {}
    quint32 SafeId() const { return FSafeId; }
    bool IsBank() const { return FIsBank; }
    bool CanOpenDoc(QString &Msg) override;
    QString GetFormClass() const override { return FormClassOf(FDocTypeId, FIsBank, FHasVat); }
    // The window of a stored voucher of that type: a payment that carries VAT opens in the
    // VAT window, so that its VAT follows the amount; empty for no window.
    static QString FormClassOf(int DocTypeId, bool IsBank, bool HasVat);

private:
    quint32 FSafeId = 0;
    bool FIsBank = false;
    bool FHasVat = false;
};

// The caption of a voucher window: the type's caption, " - " and the work safe's name.
QString SafeWindowCaption(const QString &TypeCaption, TSafesModule *Module, TLangOption Lang);
// Hands the last opener's voucher and safe to the module; false when that opener is not a
// voucher opener.
bool SetSafesExternalDoc(TCustomModule *Module);
// The module maker of voucher windows of a safe or of a bank account.
TDocModuleClass SafesModuleClass(bool IsBank);

// Registers the six voucher windows with their opener, and the opener for the opening and
// compound vouchers.
void RegisterSafeDocForms();
