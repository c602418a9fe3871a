#pragma once

// The master-data windows of the core (currencies, worker types, workers), the openers of
// their tables, the cached currency list and the currency dialog of documents.

#include <memory>

#include "appcore/masterdata/Dialogs.h"
#include "appcore/masterdata/SingleTable.h"
#include "foundation/BiRecords.h"
#include "foundation/db/AbstractQuery.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class TMyEdit;
class TMyFloatEdit;

bool OpenTable_Currencies(TAbstractTable *Table);
bool OpenTable_WorkerTypes(TAbstractTable *Table);
bool OpenTable_Workers(TAbstractTable *Table, int WorkerType);
bool OpenTable_PurchaseMen(TAbstractTable *Table);
int LoadList_WorkerTypes(TSimpleStringList &Strings);

// A currency: the exchange rate with four decimals (10000 = 1.0) and the system flag.
class TCurrency : public TCacheListItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCurrency>(); }
    qint64 Factor() const { return FFactor; }
    void SetFactor(qint64 v) { FFactor = v; }
    bool IsSystem() const { return FIsSystem; }
    void SetIsSystem(bool v) { FIsSystem = v; }
    // Writes this currency's factor (all four decimals) to the database; when that
    // succeeded the cached currency of the same id takes it too. False when the statement
    // failed: the cache is left as it was.
    bool UpdateDbFactor() const;

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    qint64 FFactor = 10000;
    bool FIsSystem = false;
};

// The cached currencies (key 10), reloaded on the currency window's message 1143.
class TCacheLstCurrency : public TCacheList
{
public:
    quint32 CacheKey() const override { return 10; }
    quint32 NotifyMsgId() const override { return 1143; }

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TCurrency>(); }
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
};

class TGnrl_FrmCurrency : public TFrmSingleTable2
{
public:
    explicit TGnrl_FrmCurrency(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoDelete() override;
    bool ValidateData() override;
    int GetRepFldsCount() override { return 4; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    void RepReadDataField(qint64 Row, int Field, QString &Text) override;
    void LangChanged() override;
    void LoadFormStrings() override;

    QGroupBox *GroupBox1 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr, *EdtValue = nullptr;
    QCheckBox *ChkSystem = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
    void AfterMove();
};

class TGnrl_FrmWorkerTypes : public TFrmSingleTable2
{
public:
    explicit TGnrl_FrmWorkerTypes(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoDelete() override;
    void LangChanged() override;
    void LoadFormStrings() override;

    QGroupBox *GroupBox1 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    QCheckBox *ChkSystem = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
};

class TGnrl_FrmWorkers : public TFrmSingleTable
{
public:
    explicit TGnrl_FrmWorkers(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoSave() override;
    bool DoDelete() override;
    void LangChanged() override;
    void LoadFormStrings() override;
    virtual void LoadCombo();
    virtual void SelectWorkerType();
    void CmbManTypeClick();
    int WorkerType() const { return FWorkerType; }

    QGroupBox *GroupBox1 = nullptr;
    QComboBox *CmbManType = nullptr, *CmbBranches = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr, *EdtManType = nullptr;
    QCheckBox *ChkSystem = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
    void FillBranches();

private:
    int FWorkerType = 0;
};

// Picks a currency and its exchange rate for a document; can store the rate as the
// currency's new factor.
class TCurrencyDlg : public TDlgBase
{
public:
    TCurrencyDlg();
    TCurrency *Currency() const { return FCurrency.get(); }
    void SetCurrency(const TCurrency *Value);
    void SetCurrencyId(quint32 Id);
    bool AutoUpdateCurrencyFactor() const { return FAutoUpdate; }
    void SetAutoUpdateCurrencyFactor(bool v) { FAutoUpdate = v; }
    bool CanCloseForm() override { return bool(FCurrency); }

    QComboBox *Combo() const { return FCombo; }
    TMyFloatEdit *Edit() const { return FEdit; }
    QCheckBox *Check() const { return FChk; }

protected:
    void SetDlgData() override;
    void GetDlgData() override;
    TDlgForm *CreateForm() override;

private:
    void ComboClick();

    QCheckBox *FChk = nullptr;
    QComboBox *FCombo = nullptr;
    TMyFloatEdit *FEdit = nullptr;
    TBiRecordList *FList = nullptr;
    std::unique_ptr<TCurrency> FCurrency;
    bool FCurrencySet = false;
    bool FAutoUpdate = false;
};

void registerMasterData();
