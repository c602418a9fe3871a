#pragma once

// The items the user picks through the item search, ranked over the sales of a period:
// - the best sellers: the first N items of a branch by quantity, net sales or profit, with
//   the totals of the net and the profit and the profit as a percent of the net;
// - the items a store kept but did not sell in the period.
// A double click on a best seller opens its item movement for the window's period.

#include <QString>

#include "reports/common/RepGridWindow.h"

class QSpinBox;

// The item movement of the item in the last field of the current row, for the period.
void ShowRowItemTrans(TRepGridWindow *Win);

class TSale_FrmRepItemTopSales : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepItemTopSales(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int BId = 0, OrderId = 0;
    QString SearchTmpSql;

    QWidget *PanBranch = nullptr, *PanOrder = nullptr;
    QLabel *LblBranch = nullptr, *LblOrder = nullptr, *LblCount = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbOrderType = nullptr;
    QSpinBox *EdtCount = nullptr;

    virtual void LoadBranches();
    virtual void LoadOrders();
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    void Grid1DblClick() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    bool FCreated = false;
};

class TSale_FrmRepItemsNoSales : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepItemsNoSales(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int StoreId = 0;
    QString SearchTmpSql;

    QWidget *PanStore = nullptr;
    QLabel *LblStore = nullptr;
    QComboBox *CmbStores = nullptr;

    virtual void LoadStores();
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    void Grid1DblClick() override {}
    void LangChanged() override;

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;

private:
    bool FCreated = false;
};

void RegisterItemRankReports();
