#pragma once

// The master-data windows of the projects: the recorded actions (a code and a day, with
// lines that say which quantity was executed on which site by which contractor) and the
// contractors. An action and its lines are saved together in one transaction.

#include <QString>
#include <functional>

#include "accounts/ProjectsEngine.h"
#include "accounts/AccForward.h"
#include "appcore/masterdata/SingleTable.h"
#include "foundation/SimpleStringList.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TCustomVStringGrid;
class TDateInput;
class TMyEdit;
class TMyIntEdit;

class TAcc_FrmCCAction : public TFrmSingleTable
{
public:
    enum { gcRow, gcSite, gcQty, gcContractor, gcNotes };

    explicit TAcc_FrmCCAction(QWidget *AOwner = nullptr);
    ~TAcc_FrmCCAction() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    bool ValidateData() override { return true; }
    bool IsModified() override;
    bool DoSave() override;
    bool DoActualSave() override;

    // The grid's actions, as the mouse and the keys do them.
    // A click in the site column of the row after the last line: a new line, then the
    // cost-centre chooser.
    void GridClicked(int ACol, int ARow);
    void GridDblClicked(int ACol, int ARow);
    // Ctrl+Delete on a line.
    void DeleteLine(int ARow);
    // The line shown in a grid row (row 1 is the first), or none.
    TCCHistoryDetail *RowLine(int ARow) const;
    QString CellText(int ACol, int ARow) const;
    // What the grid's editors hand over.
    void SetQty(int ARow, const QString &Text);
    void SetContractor(int ARow, quint32 ContractorId);
    void SetNotes(int ARow, const QString &Text);

    // The cost-centre chooser (the tree dialog by default); tests answer it.
    std::function<void(const TSelTreeAccountCallBack &CallBack)> ChooseCostCenter;

    quint32 HistoryId = 0;
    bool MasterModified = false, DetModified = false, DoNewMode = false;
    TCCHistoryDetails LstDetails, LstDeleted;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    TMyEdit *EdtCode = nullptr;
    TDateInput *EdtDate = nullptr;
    // The day number the date stands for, bound to the table.
    QLineEdit *EdtDateNo = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    TMyIntEdit *EdtQtyEditor = nullptr;
    QComboBox *CmbContractor = nullptr;
    QLineEdit *EdtNotesEditor = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
    void Table1Append();
    void Table1RecordAppended();
    void Table1RecordMoved();

private:
    void FillContractors();
    void RefreshGrid();
    // The chosen cost centre becomes the site of the line in that grid row.
    void OpenChooser(int ARow);

    TProjectsEngine FEngine;
    TSimpleStringList FContractors;
    // While the record and its lines are written the table's moves do not reload the lines.
    bool FSaving = false;
    // A failed save keeps the lines as typed while the window shows the record again.
    bool FKeepLines = false;
};

class TAcc_FrmCCContractors : public TFrmSingleTable
{
public:
    explicit TAcc_FrmCCContractors(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    bool DoSave() override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
    bool DoOpenTable();

private:
    TProjectsEngine FEngine;
};

void RegisterProjectsForms();
