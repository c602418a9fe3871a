#pragma once

// Item movement reports of the sales side:
// - per item the item search picks, in one store: the stock before the period, what came in
//   (transfers, purchases, sales returns, other additions) and went out (transfers, sales,
//   purchase returns, other issues) in the period, and the stock at its end, in base units;
// - the items movement totals of the stock reports, over the consignment stores (the stores
//   held for a customer) only.

#include <QList>
#include <QString>

#include "reports/common/RepGridWindow.h"
#include "reports/stock/StockListForms.h"

class TSale_FrmRepItemTransTot : public TRepGridWindow
{
    Q_OBJECT
public:
    // The first column of each group: the item, the stock before, in, out, the stock after.
    inline static const QList<int> HeaderGroups{0, 2, 3, 7, 11};

    explicit TSale_FrmRepItemTransTot(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int StoreId = 0, FlagId = 0;
    // The item condition of the last display.
    QString SearchTmpSql;

    QWidget *PanStore = nullptr;
    QLabel *LblStore = nullptr, *LblFlag = nullptr;
    QComboBox *CmbStores = nullptr, *CmbFlags = nullptr;
    TCustomVStringGrid *HeaderGrid = nullptr;

    virtual void LoadStores();
    void BtnDisplayReportClick() override;
    // Nothing to open: a row is an item of many documents.
    void Grid1DblClick() override {}

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    int GetColAlignment(int ACol) override;
    void RepGridColsChanged() override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    bool FCreated = false;
};

class TSale_FrmItemsTrans : public TStore_FrmItemsTrans
{
    Q_OBJECT
public:
    explicit TSale_FrmItemsTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The consignment stores; none chosen.
    void LoadStores() override;
    QString GetSql() override;
};

void RegisterItemMoveReports();
