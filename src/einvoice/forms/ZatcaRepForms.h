#pragma once

// The reporting status window: a unit's logged actions (compliance checks, reporting,
// clearance) with their HTTP status, filtered by period and outcome; the stored answer of a
// row; deleting log rows and compressing old stored rows. The not-sent documents window:
// the branch's sales documents without an accepted e-invoice, sent one by one or all.

#include <QHash>
#include <memory>

#include "reportengine/forms/RepFormBases.h"

class TDocZatcaSender;
class QFrame;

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

// What the two windows print above their table: the label and name of the shown unit or
// branch, and the period.
class TZatcaRepGridForm : public report::TGnrl_FrmBaseRepGrid
{
public:
    using report::TGnrl_FrmBaseRepGrid::TGnrl_FrmBaseRepGrid;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;

    TCustomVStringGrid *Grid1 = nullptr;
    int Fd = 0, Td = 0;

protected:
    // The label's caption and the shown name (field 10).
    virtual QString HeaderName() = 0;
};

class TFrm_ZatcaReportingStatus : public TZatcaRepGridForm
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

    QLabel *LblBranch = nullptr, *LblEgs = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbEgs = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr, *BtnDelData = nullptr, *BtnCheckComp = nullptr;
    QGroupBox *GrpStatus = nullptr;
    QRadioButton *RadError = nullptr, *rbWarning = nullptr, *RadGood = nullptr, *RadInternet = nullptr,
                 *RadAll = nullptr;
    QCheckBox *ChkResponce = nullptr;
    QPlainTextEdit *EdtJSON = nullptr;

    int BId = 0, EgsId = 0;
    int FStatus = 1;

protected:
    void FormCreate() override;
    QString HeaderName() override;
};

class TFrm_ZatcaNotSentDocs : public TZatcaRepGridForm
{
public:
    explicit TFrm_ZatcaNotSentDocs(QWidget *AOwner = nullptr);
    ~TFrm_ZatcaNotSentDocs() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;

    void DoDisplay();
    // The list of the last display's period shown again, with the authority's reasons.
    void ShowList();
    // The current row's document into FDocId and FDocCode.
    void RowChanged();
    // Sends the current document; its code and the message go to EdtResponse.
    bool DoSendDoc();
    // The message of a document not sent: which one, and why.
    QString NotSentText() const;
    void SendNow();
    void SendAll();
    void StopSend() { FStopSend = true; }

    QString GetSql() override;
    // The state (column 5) in words, and the authority's reason (column 6) of the row.
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    // Where a document stands (TZatcaNotSentState), in the window's language.
    QString StateText(int State) const;

    TDocZatcaSender *ZatcaSender() const { return FZatcaSender.get(); }

    QLabel *LblBranch = nullptr, *LblEgs = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbEgs = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr;
    QFrame *PanAction = nullptr;
    QPushButton *BtnSendNow = nullptr, *btnSendAll = nullptr, *btnStopSend = nullptr;
    QPlainTextEdit *EdtResponse = nullptr;

    int BId = 0, EgsId = 0;
    qint64 FDocId = 0;
    QString FDocCode;
    // Why the last document was not sent, as its sender said it.
    QString FSendReason;
    bool FStopSend = false;
    // The pause between two documents of "send all", the window kept responsive meanwhile.
    int FSendPauseMs = 100;
    // The authority's reasons of the rows shown, by document.
    QHash<qint64, QString> FReasons;
    // The database of the period closed before this one, whose sales the list shows first
    // (their ids as negatives); empty when there is none here.
    QString FClosedDb;
    // What is said of a sale of the closed period: where its e-invoice is sent from.
    QString ClosedPeriodText() const;

protected:
    void FormCreate() override;
    QString HeaderName() override;

private:
    std::unique_ptr<TDocZatcaSender> FZatcaSender;
};

// Registers the two windows by their class names.
void RegisterZatcaRepForms();
