#pragma once

// The profit of each item over the sales of a period: its average cost and sale price, the
// quantity, net sales, cost and profit, and the profit over the cost and over the net. The
// items are the ones the user picks through the item search (a branch must be chosen) or
// those of one category (every branch at once if asked). Sales, returns or both; a return
// counts against the sales. A double click opens the item's movement for the period.

#include <QString>

#include "reports/common/RepGridWindow.h"

class TSale_FrmBaseRepItemsProfits : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmBaseRepItemsProfits(QWidget *AOwner = nullptr);

    // The branch of the report (0: every branch) and the sales kind (0 both, 1 sales, 2 returns).
    int BranchId = 0, TransTypeId = 0;
    // The item condition of the last display.
    QString SearchTmpSql;

    QWidget *PanBranch = nullptr, *PanInvType = nullptr;
    QLabel *LblBranch = nullptr, *LblInvType = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbInvType = nullptr;

    virtual void LoadBranches();
    virtual void AdjustBranches();
    // Whether each display asks for the items first.
    virtual bool NeedItemsCond() const { return false; }
    // Reads the period (and the items when asked) and shows the report; false when the item
    // search was cancelled.
    bool ShowProfits();

    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    void Grid1DblClick() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    virtual void LoadLists();

private:
    bool FCreated = false;
};

class TSale_FrmRepItemsProfits : public TSale_FrmBaseRepItemsProfits
{
    Q_OBJECT
public:
    explicit TSale_FrmRepItemsProfits(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    bool NeedItemsCond() const override { return true; }
    void BtnDisplayReportClick() override;
    QString GetSql() override;

protected:
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
};

class TSale_FrmRepCatItemsProfits : public TSale_FrmBaseRepItemsProfits
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCatItemsProfits(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int ItemCatId = 0;
    QWidget *PanCats = nullptr;
    QLabel *LblCats = nullptr;
    QComboBox *CmbCats = nullptr;

    void BtnDisplayReportClick() override;
    QString GetSql() override;

protected:
    void LoadLists() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
};

void RegisterItemsProfitReports();
