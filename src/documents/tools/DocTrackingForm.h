#pragma once

// The history of a stored document: every recorded action (when, by whom, what, on which
// workstation) in a modal grid report window.

#include "reportengine/forms/RepFormBases.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TBaseModule;

class TJoin_FrmDocTracking : public report::TGnrl_FrmBaseRepGrid
{
public:
    explicit TJoin_FrmDocTracking(QWidget *AOwner = nullptr);

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;

    // Keeps the document and shows its history.
    void SetData(qint64 DocId);
    qint64 DocId() const { return FDocId; }

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;

    QLabel *LblDocNo = nullptr;
    QLineEdit *EdtDocNo = nullptr;
    QLabel *LblDocType = nullptr;
    QLineEdit *EdtDocType = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void FormCreate() override;
    virtual QStringList ColCaptions() const;
    virtual QList<int> ColWidths() const;

    qint64 FDocId = 0;
};

// The same with the workstation of each action in a fourth column.
class TJoin_FrmDocTracking2 : public TJoin_FrmDocTracking
{
public:
    using TJoin_FrmDocTracking::TJoin_FrmDocTracking;

protected:
    QStringList ColCaptions() const override;
    QList<int> ColWidths() const override;
};

// Shows the history of the module's current document modally.
bool ShowDocHistory2(QWidget *Owner, TBaseModule *Module);
