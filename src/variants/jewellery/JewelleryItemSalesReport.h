#pragma once

// The jewellers' item sales of the salesmen: one row per piece sold or returned in the
// period, with its card price, the discount granted, the sale price with VAT, the cost, the
// profit and the discount as a percent of the card price. A return comes out below zero
// and is drawn white on red. It stands in the general salesman items window's place on a
// jeweller's workstation (same window number and texts' row), and is registered on every
// workstation. Its statement is the window's own text, not a named statement.

#include <QString>

#include "reports/salesmen/FrmRepManItems.h"

class TSale_FrmRepManItemsJewellery : public TSale_FrmRepManItems
{
    Q_OBJECT
public:
    explicit TSale_FrmRepManItemsJewellery(QWidget *AOwner = nullptr);

    // The statement the window fills: the period and the branch conditions.
    static QString SqlTemplate();

    void LoadMen() override {}
    void CmbBranchesClick() override;
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    void LangChanged() override;
    // The window's texts: the row of its number holds the general window's captions, so its
    // own replace them.
    void LoadFormStrings() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
    void OpenRowDocument() override;

private:
    void setTexts();
};

// Registers the window by its class name (every workstation; the "IsJewellery" key makes
// the menu open it in the general window's place).
void RegisterJewelleryItemSalesReport();
