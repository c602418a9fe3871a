#pragma once

// The discounts one salesman granted on his sales invoices of a period against the discount
// he may grant: each invoice with a discount, the percent used, the percent allowed, and the
// percent and value beyond the allowance. The footer totals the amounts and averages the
// percents over the invoices. Over the grid, one title spans the document's columns, one the
// percents and one the overreach. Nothing is shown until a branch and a salesman are chosen.

#include <QString>

#include "reports/common/RepGridWindow.h"

class TSale_FrmRepManDiscount : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepManDiscount(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The branch and salesman chosen, and those of the last statement.
    int BId = 0, MId = 0, RepBId = 0, RepMId = 0;

    QWidget *PanBranch = nullptr, *Panel1 = nullptr;
    QLabel *LblBranch = nullptr, *LblMan = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbMen = nullptr;
    // The titles over the columns: the document, the percents, the overreach.
    TCustomVStringGrid *HeaderGrid = nullptr;

    void CmbBranchesClick();
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    bool IsColHaveTotal(int ACol) override;
    void OnGetDataComplete() override;
    void RepGridColsChanged() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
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
