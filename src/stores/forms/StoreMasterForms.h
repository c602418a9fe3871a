#pragma once

// The master lists around items and stores, each a single-table window over one table:
// item categories (item types on screen), item groups, item properties with the dialog of
// their values, units of measure, item cost centres and stores.

#include <memory>

#include "appcore/masterdata/SingleTable.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QPushButton;
class TMyEdit;
class TMemoryRecordSet;
class TVStringGrid;

// The group box of a master window with its code and two names, shared by the six windows.
struct TStoreMasterBox
{
    QGroupBox *GroupBox1 = nullptr;
    QGridLayout *Grid = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    int Rows = 0;
    void Build(QWidget *Body, int CodeLen = 10, int NameLen = 30);
    // A labelled edit on the next row of the box.
    TMyEdit *AddEdit(const char *Name, const char *LabelName, int MaxLen);
    // A labelled widget on the next row of the box.
    void AddRow(QWidget *W, const char *LabelName);
    QCheckBox *AddCheck(const char *Name);
    // The code and the names are columns 1 to 3 of every master table.
    void BindNames(TBounder *Bounder);
};

// Item categories: codes always automatic, a VAT percent that can be applied to every item
// of the category.
class TStore_FrmItemTypes : public TFrmSingleTable2
{
public:
    explicit TStore_FrmItemTypes(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool IsAutoCode() override { return KeyControl() != nullptr; }
    void NewCode(QString &Code) override;
    void NewRecordDefaults() override;
    bool DoDelete() override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    void LoadFormStrings() override;
    void ApplyVatToItems();

    TStoreMasterBox Box;
    TMyEdit *EdtVat = nullptr;
    QLabel *LblVat = nullptr;
    QPushButton *BtnApplyVat = nullptr;
    QCheckBox *ChkSystem = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
};

// Item groups: no group is added or deleted; a group is renamed or taken out of use.
class TStore_FrmItemGroups : public TFrmSingleTable
{
public:
    explicit TStore_FrmItemGroups(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoNew() override { return false; }
    bool DoDelete() override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    void LoadFormStrings() override;

    TStoreMasterBox Box;
    QCheckBox *ChkDeleted = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
};

// Item properties: renamed only; their values are kept in the values dialog.
class TStore_FrmProps : public TFrmSingleTable
{
public:
    explicit TStore_FrmProps(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoNew() override { return false; }
    bool DoDelete() override { return false; }
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    void LoadFormStrings() override;
    void EditValues();

    TStoreMasterBox Box;
    QCheckBox *ChkShowInDocs = nullptr;
    QPushButton *BtnValues = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
};

// Units of measure: codes always automatic; system units stay.
class TStore_FrmUnits : public TFrmSingleTable2
{
public:
    explicit TStore_FrmUnits(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool IsAutoCode() override { return KeyControl() != nullptr; }
    void NewCode(QString &Code) override;
    bool DoDelete() override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    void LoadFormStrings() override;
    virtual bool OpenMyTable();
    // Whether a record is used elsewhere (then it cannot be deleted).
    virtual bool RecordUsed(qint64 Id);

    TStoreMasterBox Box;
    QCheckBox *ChkSystem = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
    bool FHasSystem = true;
};

// Item cost centres: the units window over their table, codes typed, no system records.
class TStore_FrmItemsCc : public TStore_FrmUnits
{
public:
    explicit TStore_FrmItemsCc(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool IsAutoCode() override { return false; }
    bool OpenMyTable() override;
    bool RecordUsed(qint64 Id) override;
    void LoadFormStrings() override;
};

// Stores of the user's branches: the id made by the window from the chosen branch, codes
// automatic with the setting "StoreAutoCode".
class TStore_FrmStores : public TFrmSingleTable
{
public:
    explicit TStore_FrmStores(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool UseNewId() override { return true; }
    bool IsAutoIncId() override { return false; }
    QLineEdit *GetIdControl() override;
    qint64 NewId() override;
    void NewCode(QString &Code) override;
    void NewRecordDefaults() override;
    bool DoDelete() override;
    // A store saved with one name only is named by it in both languages: said with "Saved".
    void DoNotifySaved() override;
    void PutFocusAfterNew() override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    void LangChanged() override;
    void LoadFormStrings() override;
    // A store saved or deleted is offered at once in every list of stores (the users window's,
    // the documents' and the transfers'): the cached list is read again.
    void SendAppMsg(int Code, qint64 Value) override;
    int ChosenBranch() const;

    TStoreMasterBox Box;
    TMyEdit *EdtAddressA = nullptr, *EdtAddressL = nullptr, *EdtPhone = nullptr, *EdtFax = nullptr;
    TMyEdit *EdtKeeper = nullptr, *EdtId = nullptr;
    QComboBox *CmbBranch = nullptr;
    QCheckBox *ChkSystem = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
    void FillBranches();
};

// The values of one property, edited in memory and saved together.
class TStore_FrmPropsV : public TBaseForm
{
public:
    explicit TStore_FrmPropsV(QWidget *AOwner = nullptr);
    ~TStore_FrmPropsV() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LoadPropData(quint32 APropId, const QString &PropName);
    bool Save();
    // Ctrl+Delete on a row: an unsaved value goes at once, a saved one once it is deleted.
    void DeleteCurrentRow();
    TMemoryRecordSet *Data() const { return data.get(); }
    quint32 PropIdValue() const { return PropId; }

    TMyEdit *EdtPropName = nullptr;
    TVStringGrid *Grid1 = nullptr;
    QPushButton *BtnSave = nullptr, *BtnCancel = nullptr;

private:
    bool CanEditRow(int Row) const;
    std::unique_ptr<TMemoryRecordSet> data;
    quint32 PropId = 0;
    QLineEdit *FEditor[3] = {nullptr, nullptr, nullptr};
};

// Registers the six windows and the values dialog.
void RegisterStoreMasterForms();
