#pragma once

// Reports about documents, opened from the main menu: what one user did to documents over a
// period, the documents dated after today, the documents of one control-centre flag with
// their debit and credit, and the one-page activity summary of a branch.

#include <functional>

#include "reportengine/forms/GnrlFrmBaseRep.h"
#include "reportengine/forms/RepFormBases.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace report {
class TRepPeriodBox;
}

// The query of the branch activity summary (from and to in the working calendar, branch 0
// for all): one row of 18 amounts. The sales engine installs it; without it the summary
// shows nothing.
extern std::function<QString(int Fd, int Td, int BranchId)> FGetSqlWorkSummary;

// The buttons every document report has.
struct TDocRepButtons
{
    QPushButton *BtnDisplayReport = nullptr;
    QPushButton *BtnPreview = nullptr;
};

class TJoin_FrmRepUserDocs : public report::TGnrl_FrmBaseRepGrid
{
public:
    explicit TJoin_FrmRepUserDocs(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;

    // Nothing while no branch is chosen; else the chosen user's documents of the period.
    void DoDisplay();
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;

    QLabel *LblBranch = nullptr;
    QComboBox *CmbBranch = nullptr;
    QLabel *LblUser = nullptr;
    QComboBox *CmbUser = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    TDocRepButtons Buttons;
    TCustomVStringGrid *Grid1 = nullptr;

    int FUserId = 0;
    int FBranchId = 0;
    int FFd = 0;
    int FTd = 0;

protected:
    void FormCreate() override;
    void BranchChanged();
};

class TJoin_FrmRepDocsDates : public report::TGnrl_FrmBaseRepGrid
{
public:
    explicit TJoin_FrmRepDocsDates(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;

    TDocRepButtons Buttons;
    TCustomVStringGrid *Grid1 = nullptr;

protected:
    void FormCreate() override;
};

class TJoin_FrmRepFlagDocs : public report::TGnrl_FrmBaseRepGrid
{
public:
    explicit TJoin_FrmRepFlagDocs(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;

    // Nothing while no flag is chosen; else the flag's documents of the module, branch and
    // period chosen.
    void DoDisplay();
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    void RepGridColsChanged() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;

    QLabel *LblBranch = nullptr;
    QComboBox *CmbBranch = nullptr;
    QLabel *LblType = nullptr;
    QComboBox *CmbType = nullptr;
    QLabel *LblFlag = nullptr;
    QComboBox *CmbFlag = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    TDocRepButtons Buttons;
    TCustomVStringGrid *GridHeader = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    TCustomVStringGrid *GridFooter = nullptr;

    int FFlagId = 0;
    int FBranchId = 0;
    int FMainType = 0;
    int FFd = 0;
    int FTd = 0;

protected:
    void FormCreate() override;
    void LoadLists();
    QString TypeLabel() const;
    QString FFooterTexts[4];
};

class TJoin_FrmWorkSummry : public report::TGnrl_FrmBaseRep
{
public:
    explicit TJoin_FrmWorkSummry(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;

    void DoDisplay();
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    QString RepReadTextField(int FieldCode) override;
    // Without a stored design: the eighteen amounts as caption and value lines under the
    // branch and the period.
    void CreateReport(TRepStyle &RepStyle) override;

    // The amounts in the order of the query's columns.
    static constexpr int AmountCount = 18;
    QLineEdit *Amounts[AmountCount] = {};
    QLabel *AmountLabels[AmountCount] = {};
    QGroupBox *Groups[4] = {};
    QLabel *LblBranch = nullptr;
    QComboBox *CmbBranch = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    TDocRepButtons Buttons;

    int FFd = 0;
    int FTd = 0;
    int FBranchId = 0;
    // The window's own report design (made the first time the window opens).
    int FDesignId = 0;

protected:
    void FormCreate() override;
    void LoadBranches();
    QString AmountCaption(int Index) const;
};

// Registers the history and document report windows and installs the history into the
// document modules.
void RegisterDocTools();
