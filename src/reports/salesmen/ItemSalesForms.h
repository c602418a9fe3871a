#pragma once

// Two sales reports about items:
// - every sales line of the items the item search picks, in a period, with its document,
//   item and amounts (a return's line below zero), for a branch and a payment type; the
//   column groups scroll as a whole and a row opens its document;
// - the customers who bought one item in a period, with the quantity, the average price and
//   the amounts per customer and unit.

#include <QString>
#include <memory>

#include "reports/common/RepGridWindow.h"

class QLineEdit;
class QPushButton;
class TBaseSearchResult;
class TItemSearchGUI;

class TSale_FrmRepItemSalesTrans : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepItemSalesTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The branch (0: every branch) and the payment type (0: all) of the last display.
    int BId = 0, PayId = 0;
    // The item condition of the last display.
    QString SearchTmpSql;

    QWidget *PanBranch = nullptr, *PanPayment = nullptr;
    QLabel *LblBranch = nullptr, *LblPayment = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbPayment = nullptr;
    // The captions of the column groups over the rows: the document, the item, the sales.
    TCustomVStringGrid *HeaderGrid = nullptr;

    virtual void LoadBranches();
    virtual void LoadPayments();
    void BtnDisplayReportClick() override;
    // Horizontal scrolling stops at the first column of a group only.
    void Grid1TopLeftChange();

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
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

class TSale_FrmRepItemCusts : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepItemCusts(QWidget *AOwner = nullptr);
    ~TSale_FrmRepItemCusts() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int PayId = 0;
    // The chosen item (0: none) and its code (at most 13 characters).
    quint32 ItemId = 0;
    QString ItemCode;

    QWidget *PanItem = nullptr, *PanPayment = nullptr;
    QLabel *LblItemName = nullptr, *LblPayment = nullptr;
    QLineEdit *EdtItemCode = nullptr;
    QComboBox *CmbItemName = nullptr, *CmbPayment = nullptr;
    QPushButton *BtnFindItem = nullptr;
    std::unique_ptr<TItemSearchGUI> ItemGui;

    virtual void LoadPayments();
    void SelectItemCallback(TBaseSearchResult *Item, bool &Accept);
    void DoFindBasic() override;
    void BtnDisplayReportClick() override;

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    void LangChanged() override;
    // Nothing to open: a row is a customer, not a document.
    void Grid1DblClick() override {}

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    bool FCreated = false;
};

void RegisterItemSalesReports();
