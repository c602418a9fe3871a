#pragma once

// The reporting status window: a unit's logged actions (compliance checks, reporting,
// clearance) with their HTTP status, filtered by period and outcome; the stored answer of a
// row; deleting log rows and compressing old stored rows.

#include "reportengine/forms/RepFormBases.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace report {
class TRepPeriodBox;
}

class TFrm_ZatcaReportingStatus : public report::TGnrl_FrmBaseRepGrid
{
public:
    // The outcomes, as the status code bits of the statement.
    enum TRepStausItem { rsErr = 0, rsGood = 1, rsWarning = 2, rsInternet = 3 };

    explicit TFrm_ZatcaReportingStatus(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;

    void SelectBranch();
    void DoDisplay();
    // The stored answer of the current row into EdtJSON (when ChkResponce is ticked).
    void ShowRowAnswer();
    void DeleteData();
    void CheckCompression();
    // The status code of the chosen outcome: 1 rejected, 4 warning, 2 accepted, 8 connection,
    // 0 all.
    int StatusCode() const;

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;

    QLabel *LblBranch = nullptr, *LblEgs = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbEgs = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr, *BtnDelData = nullptr, *BtnCheckComp = nullptr;
    QGroupBox *GrpStatus = nullptr;
    QRadioButton *RadError = nullptr, *rbWarning = nullptr, *RadGood = nullptr, *RadInternet = nullptr,
                 *RadAll = nullptr;
    QCheckBox *ChkResponce = nullptr;
    QPlainTextEdit *EdtJSON = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;

    int Fd = 0, Td = 0, BId = 0, EgsId = 0;
    int FStatus = 1;

protected:
    void FormCreate() override;
};

// Registers the reporting status window by its class name.
void RegisterZatcaRepForms();
