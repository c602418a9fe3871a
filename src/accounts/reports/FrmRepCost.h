#pragma once

// The report windows over the cost-centre lines of the ledger: the statement of a cost
// centre (or of an account's cost-centre lines) with its running balance, and the totals
// per cost centre (or per account of a cost centre) with the previous balance, the movement
// and the closing balance. A tree on the left chooses the centre or account; the grids show
// a header above the rows and the totals below them.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "accounts/reports/FrmRepGrid.h"

class QCheckBox;
class QEvent;
class QPushButton;
class TAbstractRecordSet;
class TAccPanelTree;
class TCustomAccount;
class TCustomVStringGrid;

namespace report {
class TRepPeriodBox;
}

// A grid of one caption row over or under the report rows, and a report window's button.
TCustomVStringGrid *CostRepBandGrid(QWidget *Parent, const char *Name, int Cols);
QPushButton *CostRepButton(QWidget *Parent, const char *Name);

// What the four windows share: the tree, the period, the buttons and the three grids.
class TAccCostRepWindow : public TAcc_FrmRepGridMem
{
public:
    explicit TAccCostRepWindow(QWidget *AOwner, int DetailCols, int HeaderCells, int FooterCells);
    void LoadFormStrings() override;
    void LangChanged() override;

    void TreeItemChanged(TCustomAccount *Item) override;
    // Show results: nothing until an item is chosen in the tree.
    void BtnDisplayReportClick() override;
    QString RepReadTextField(int FieldCode) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    void RepGridColsChanged() override;
    QStringList FooterTexts() const { return FFooter; }

protected:
    void FormCreate() override;
    bool event(QEvent *e) override;
    // The tree shows accounts instead of cost centres.
    virtual bool AccountsTree() const { return false; }
    // The first detail column under each header cell and each footer cell.
    virtual QList<int> HeaderFirsts() const = 0;
    virtual QList<int> FooterFirsts() const = 0;
    virtual QStringList HeaderCaptions() const = 0;
    virtual QStringList DetailCaptions() const = 0;
    virtual QString ReportTitle() const = 0;
    void SetFooter(const QStringList &Texts);
    // The rows of a ledger statement (its $LangChar filled by the ledger's library).
    std::unique_ptr<TAbstractRecordSet> OpenRows(const QString &Sql);
};

class TAcc_FrmRepCostStatement : public TAccCostRepWindow
{
public:
    explicit TAcc_FrmRepCostStatement(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;
    // The statement's lines with the running balance: balance debit and credit, movement
    // debit and credit, description, name, date, entry number, entry id.
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    // Opens the journal entry of a row.
    void ShowRowEntry(int ARow);

protected:
    void FormCreate() override;
    QList<int> HeaderFirsts() const override { return {0, 2, 4, 6}; }
    QList<int> FooterFirsts() const override { return {0, 1, 2, 3, 4}; }
    QStringList HeaderCaptions() const override;
    QStringList DetailCaptions() const override;
    QString ReportTitle() const override;
};

class TAcc_FrmRepAccCostsStatement : public TAcc_FrmRepCostStatement
{
public:
    using TAcc_FrmRepCostStatement::TAcc_FrmRepCostStatement;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;

protected:
    bool AccountsTree() const override { return true; }
    QString ReportTitle() const override;
};

class TAcc_FrmRepCostTotalTrans : public TAccCostRepWindow
{
public:
    explicit TAcc_FrmRepCostTotalTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    // Per row: code, name, previous, movement and closing balance as debit and credit, id.
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    // A row's double click: a centre with centres under it is shown, a leaf's statement opens.
    void RowDblClick(int ARow);

    QCheckBox *ChkZero = nullptr;

protected:
    void FormCreate() override;
    // The same statement for the time before the period (the previous balances).
    virtual QString PreviousSql();
    QList<int> HeaderFirsts() const override { return {0, 2, 4, 6}; }
    QList<int> FooterFirsts() const override { return {0, 2, 3, 4, 5, 6, 7}; }
    QStringList HeaderCaptions() const override;
    QStringList DetailCaptions() const override;
    QString ReportTitle() const override;
};

class TAcc_FrmRepCostAccTotalTrans : public TAcc_FrmRepCostTotalTrans
{
public:
    using TAcc_FrmRepCostTotalTrans::TAcc_FrmRepCostTotalTrans;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;

protected:
    QString PreviousSql() override;
    QString ReportTitle() const override;
};

// Opens the statement of a cost centre for a period (the ledger's hook for the report
// windows' double clicks).
void DisplayCostTrans(QWidget *Parent, quint32 CostId, const QString &Code, const QString &Name, int FromDate,
                      int ToDate);

void RegisterCostReports();
