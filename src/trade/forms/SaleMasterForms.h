#pragma once

// The small master-data windows of sales: the selection codes (flags) of the sales menu, the
// invoice additions and deductions a document's additions and deductions start from, the
// customer groups and the customer types. Each edits one table through the single-table
// editor.

#include <QVariant>

#include "appcore/masterdata/FlagsForm.h"
#include "appcore/masterdata/SingleTable.h"
#include "stores/forms/StoreMasterForms.h"

class QCheckBox;
class QWidget;
class QComboBox;
class TAbstractTable;
class TBounder;
class TMyFloatEdit;

// The sales menu's flags window: the administration's window body under its own name.
class TSale_FrmFlags : public TFrmFlagsBase
{
public:
    explicit TSale_FrmFlags(QWidget *AOwner = nullptr);
};

// Additions and deductions share everything but the owner type of an addition: a system
// record is shown but can be neither changed nor deleted, and its value type stays locked.
class TSale_FrmAddsCutsBase : public TFrmSingleTable
{
public:
    TSale_FrmAddsCutsBase(bool IsAdds, QWidget *AOwner);
    bool DoSave() override;
    bool DoDelete() override;
    bool IsModified() override;
    void LoadFormStrings() override;
    // The record shown is a stored system record.
    bool IsSystemRecord();

    TStoreMasterBox Box;
    TMyFloatEdit *EdtValue = nullptr;
    QComboBox *CmbValueFlag = nullptr;
    QComboBox *cmbEffect = nullptr; // additions only
    QCheckBox *chkSystem = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
    void LangChanged() override;
    void FillValueFlags();
    bool FIsAdds;
};

class TSale_FrmAdds : public TSale_FrmAddsCutsBase
{
public:
    explicit TSale_FrmAdds(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

class TSale_FrmCuts : public TSale_FrmAddsCutsBase
{
public:
    explicit TSale_FrmCuts(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

// Customer groups: the stored groups are edited; none is added or deleted here.
class TSale_FrmCustGroups : public TFrmSingleTable
{
public:
    explicit TSale_FrmCustGroups(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoNew() override { return false; }
    bool DoDelete() override;
    void LoadFormStrings() override;

    TStoreMasterBox Box;
    QCheckBox *ChkDeleted = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
};

// Customer types (of customers, never of suppliers): every save stores main type 1 and is
// announced as message 1046; a system type cannot be deleted.
class TSale_FrmCustTypes : public TFrmSingleTable
{
public:
    explicit TSale_FrmCustTypes(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoSave() override;
    bool DoDelete() override;
    void LoadFormStrings() override;
    void BeforeSave();

    TStoreMasterBox Box;
    QCheckBox *ChkSystem = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
};

// An edit shows a stored text whole: one longer than the edit's limit for typing (a record
// imported or made elsewhere) widens the limit rather than being cut on the way back.
void KeepStoredText(QWidget *Control, const QVariant &Value);

// A number edit bound to a stored number: while the edit shows the stored value (to the
// edit's decimals) the field keeps its stored text, so only a typed change marks the record
// changed; a typed number goes in with four decimals, an empty edit as 0.
void KeepStoredNumber(QVariant &Value, const QVariant &Stored, bool IsNew, int Decimals);

void RegisterSaleMasterForms();
