#pragma once

// What one cashier has sold and the day posting has not taken yet, on three tabs: a short
// summary by document type meant for a thermal printer (printed straight to the printer by
// its own button, with the print right), the invoices (the window's own report, with totals)
// and the items sold. A user limited to cashiers works on the first of them, the cashier list
// locked; the items report prints the company's stored design named by the setting
// "ItemsRep" when there is one.

#include <QString>
#include <memory>

#include "reportengine/ReportCore.h"
#include "reportengine/ReportGrid.h"
#include "reports/common/RepGridWindow.h"

class QTabWidget;

// The short summary: its report is the thermal printer's layout.
class TShortRepGrid : public report::TGnrlBaseRepGrid
{
public:
    using report::TGnrlBaseRepGrid::TGnrlBaseRepGrid;
    bool DoCreateReport(TRepStyle &RepStyle) override;
};

class TSale_FrmRepCashierSales : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCashierSales(QWidget *AOwner = nullptr);
    ~TSale_FrmRepCashierSales() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The cashier reported on (0: none).
    int WorkSalesManId = 0;
    report::TRepPropsData RepShortData, RepPropsData;
    std::shared_ptr<report::TGnrlBaseRepGrid> RepItems;
    std::shared_ptr<TShortRepGrid> RepShort;

    QTabWidget *pgc1 = nullptr;
    QWidget *TabShort = nullptr, *TabInvoices = nullptr, *TabItems = nullptr, *PanCashier = nullptr;
    QLabel *Lbl_Cashier = nullptr;
    QComboBox *CmbMan = nullptr;
    QPushButton *BtnPrintReport = nullptr;
    TCustomVStringGrid *GrdShort = nullptr, *GridItems = nullptr;

    void BtnDisplayReportClick() override;
    void LangChanged() override;
    void BtnPreviewClick();
    void BtnPrintReportClick();
    QString GetSql() override;

    QString ShortGetSql();
    bool ShortRepCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle);
    QString ItemsGetSql();
    bool ItemsOnRepCreate();
    void ItemsRepReadTextField(int FieldCode, QString &Text);

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    QString cashierName() const;
};
