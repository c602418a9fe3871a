#pragma once

// The sales documents of one salesman (or, in the variant, one cashier) in a period: each
// document with its amounts, cost, profit and the profit as a percent of the net and of the
// cost; the footer totals the amounts and gives the two ratios of the totals; under the grid
// the sum of the sales and the sum of the returns. A return (a total below 0) is drawn red
// with its code and customer underlined, and printed underlined. Nothing is shown until a
// branch and a worker are chosen; a double click opens the document of a row.

#include <QString>

#include "reports/common/RepGridWindow.h"

class QLineEdit;

class TSale_FrmRepManSales : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepManSales(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The branch and the worker of the last display (0: none chosen).
    int BId = 0, MId = 0;
    // While printing: the row being printed and whether it is a return.
    int RepRow = -1;
    bool NeedFormats = false;

    QWidget *PanBranch = nullptr, *Panel1 = nullptr, *PanTotals = nullptr;
    QLabel *LblBranch = nullptr, *Label1 = nullptr, *LblTotalSales = nullptr, *LblTotalRet = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbMen = nullptr;
    QLineEdit *EdtTotalSales = nullptr, *EdtTotalRet = nullptr;

    // The kind of worker listed: salesmen here, cashiers in the variant.
    virtual int MenType() const;
    virtual void LoadBranches();
    // The workers of the chosen branch, the first selected.
    void CmbBranchesClick();

    void BtnDisplayReportClick() override;
    QString GetSql() override;
    void OnGetDataComplete() override;
    void DisplayReport() override;
    void PrintField(report::TVR_Field *RepField, report::TVR_Canvas *Canvas, double &x1, double &x2, double &y1,
                    double &y2) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;

private:
    void setTotals(bool Zero);
    void report1PrintRow(int Row);

    bool FCreated = false;
};

// The same for a cashier.
class TSale_FrmRepPosSales : public TSale_FrmRepManSales
{
    Q_OBJECT
public:
    using TSale_FrmRepManSales::TSale_FrmRepManSales;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    int MenType() const override;
};
