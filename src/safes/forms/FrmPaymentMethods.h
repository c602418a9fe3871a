#pragma once

// The payment methods of the company (cash, cheque, transfer, cards and the methods a
// company adds) with where each may be used: sales and purchases, safes, banks. The
// system's own methods are shown but neither changed nor deleted.

#include "appcore/masterdata/SingleTable.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class TMyEdit;

class TSale_FrmPaymentMethods : public TFrmSingleTable
{
public:
    explicit TSale_FrmPaymentMethods(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void NewRecordDefaults() override;
    bool DoSave() override;
    bool DoDelete() override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    QCheckBox *ChkSystem = nullptr;
    // The usage bits and the payment type of the record, kept hidden.
    TMyEdit *edtUsage = nullptr, *edtMainType = nullptr;
    QWidget *Panel1 = nullptr;
    QCheckBox *ChkUseSales = nullptr, *ChkUseSafes = nullptr, *ChkUseBanks = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
    void edtUsageChange();
    void Table1RecordMoved();
    void Table1RecordAppended();
    // The usage bits the three check boxes give.
    int CheckedUsage() const;
};

void RegisterPaymentMethodsForm();
