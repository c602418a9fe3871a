#pragma once

class TDbObject;

// The windows that edit what users read: window names (admn_forms), fixed names
// (admn_names), the texts of a window's controls (admn_ctrls) and messages (admn_msgs).
// Every text is stored as typed.

#include <QString>
#include <memory>

#include "appcore/forms/BaseForm.h"
#include "foundation/SimpleStringList.h"

class QComboBox;
class QPushButton;
class QTableWidget;
class TMemoryRecordSet;

// Window names of one module; the base of the fixed names window.
class TAdmin_FrmForms : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_FrmForms(QWidget *AOwner = nullptr);
    ~TAdmin_FrmForms() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // Fills the combo.
    virtual void LoadMainList();
    // Reads the rows of a key into the record set.
    virtual void LoadData(int Key);
    // Writes the rows; true on success.
    virtual bool DoSave();

    bool BtnSaveClick();

    QComboBox *cmbModuls = nullptr;
    QTableWidget *GridForms = nullptr;
    QPushButton *BtnSave = nullptr;
    std::unique_ptr<TMemoryRecordSet> FData;
    int FKey = 0;

protected:
    void FormCreate() override;
    void LangChanged() override;
    void ChooseKey();
    void ShowRows();

private:
    bool FShowing = false;
};

// The fixed bilingual names of one group.
class TAdmin_FrmAdminNames : public TAdmin_FrmForms
{
    Q_OBJECT
public:
    using TAdmin_FrmForms::TAdmin_FrmForms;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadMainList() override;
    void LoadData(int Key) override;
    bool DoSave() override;
};

// The texts of one window's controls, in both languages.
class TAdmin_FrmControls : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_FrmControls(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    bool BtnSaveClick();
    // Removes the control of the current row with its texts (Ctrl+Delete).
    void DeleteCurrentRow();

    QComboBox *cmbModuls = nullptr;
    QComboBox *cmbForms = nullptr;
    QTableWidget *Grid1 = nullptr;
    QPushButton *BtnSave = nullptr;
    TSimpleStringList Names;
    TSimpleStringList ArabicTexts;
    TSimpleStringList LatinTexts;
    int FFormId = -1;

protected:
    void FormCreate() override;
    void LangChanged() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void FillModules(bool PositiveOnly);
    void FillForms();
    void ChooseForm();
    void ShowRows();
    void CellEdited(int Row, int Col);
    bool FShowing = false;
};

// The messages of one window (window 0: the general messages).
class TAdmin_FrmMessages : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_FrmMessages(QWidget *AOwner = nullptr);
    ~TAdmin_FrmMessages() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    bool BtnSaveClick();

    QComboBox *cmbModuls = nullptr;
    QComboBox *cmbForms = nullptr;
    QTableWidget *GridForms = nullptr;
    QPushButton *BtnSave = nullptr;
    std::unique_ptr<TMemoryRecordSet> FData;
    int FFormId = -1;

protected:
    void FormCreate() override;
    void LangChanged() override;

private:
    void FillModules(bool PositiveOnly);
    void FillForms();
    void ChooseForm();
    void ShowRows();
    bool FShowing = false;
};

// The message texts of a company made before they were named (every start).
bool UpgradeMessageTexts(TDbObject *Db);
void registerTextForms();
