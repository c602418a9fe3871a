#pragma once

// The print layouts of documents: the list of layouts (rows of admn_rep) in a single-table
// window, and the report designer bound to one layout, which offers the catalogue of field
// codes (admn_rep_ids) and stores the design in the layout's row.

#include "appcore/masterdata/SingleTable.h"
#include "reportengine/designer/FrmReportDesign.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class TMyEdit;
class TSimpleStringList;

class TAdmin_FrmPrintSettings : public report::TFrmReportDesign
{
public:
    explicit TAdmin_FrmPrintSettings(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // Loads the layout's design; the window stays bound to the layout when its row exists,
    // also when it holds no design yet (the design then starts empty).
    void LoadReportData(int RepId);
    // Stores the design in the layout's row (modify right) and says so in the status bar.
    void DoSaveReport() override;
    // Writes the design to a ".vrp" file; the layout's row stays as it is.
    void DoSaveReportAs() override;
    void LoadFieldsCodes() override;
    int ThisRepId = 0;
    // True when the last store reached the database.
    bool LastStoreOk() const { return FLastStoreOk; }

protected:
    void FormCreate() override;
    bool HasOwnStore() const override { return true; }

private:
    bool FLastStoreOk = false;
};

class TAdmin_FrmReps : public TFrmSingleTable
{
public:
    explicit TAdmin_FrmReps(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoDelete() override;
    // A layout saved or deleted: the open windows' lists of layouts follow.
    void SendAppMsg(int Code, qint64 Value) override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    void LangChanged() override;
    void LoadFormStrings() override;

    // The sub-types of the chosen report type ("-" and disabled when it has none).
    void CmpTypeClick();
    // Opens the designer of the current layout; the window when one was opened.
    TAdmin_FrmPrintSettings *BtnEditClick();
    // Tests look at the designer instead of waiting for it; it is shown modally otherwise.
    static std::function<void(TAdmin_FrmPrintSettings *Designer)> FDesignerShown;

    QGroupBox *GroupBox1 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    QCheckBox *ChkSystem = nullptr;
    QComboBox *CmpType = nullptr, *CmbSubType = nullptr;
    QPushButton *BtnEdit = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;

private:
    void ApplyTexts();
};

// Registers both window classes, the document types as the sub-types of each kind of
// layout, and the start-up step that adds the field-code catalogue to a company database
// that lacks it.
void RegisterPrintLayouts();
// The document types a kind of layout (report type) prints, by name in Lang with the type's
// id; nothing for a kind that prints no document.
void LoadDocTypesOfRepType(int RepType, TSimpleStringList &List, TLangOption Lang);
// Where a layout is chosen, each place as a line in the user's language (the printers of
// Advanced Printing by document type and branch, the designs of the document types);
// empty when it is chosen nowhere.
QStringList LayoutUses(int RepId);
// The catalogue of field codes of document layouts, added where missing.
bool UpgradeReportFieldIds(TDbObject *Db);
