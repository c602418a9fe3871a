#pragma once

// What one salesman collected in a period, and the commission those collections earn him.
// A collection is a receipt from one of his customers (the customer's salesman).
// - TSale_FrmRepMenColect: every line of the receipts with the customer, amount, payment
//   method, date, codes, safe and notes; the footer gives the total and the number of lines.
// - TSale_FrmRepManCommCollect: every receipt with the invoice it pays, the days between
//   them, the commission slice of those days and the commission.
// Nothing is shown until a branch and a salesman are chosen; a double click opens the receipt.

#include <QString>

#include "reports/common/RepGridWindow.h"

class TSale_FrmRepMenColect : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepMenColect(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int BId = 0, MId = 0;

    QWidget *PanBranch = nullptr, *Panel1 = nullptr;
    QLabel *LblBranch = nullptr, *Label1 = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbMen = nullptr;

    void CmbBranchesClick();
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    void OnGetDataComplete() override;
    void DisplayReport() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    void loadBranches();
    void setCount(qint64 Rows);
    bool FCreated = false;
};

class TSale_FrmRepManCommCollect : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepManCommCollect(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int BId = 0, MId = 0;

    QWidget *PanBranch = nullptr, *Panel1 = nullptr;
    QLabel *LblBranch = nullptr, *Label1 = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbMen = nullptr;

    void CmbBranchesClick();
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString RepReadTextField(int FieldCode) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    void loadBranches();
    void loadMen();
    bool FCreated = false;
};
