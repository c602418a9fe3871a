#pragma once

// Accounts with their previous balance, the movement of a period and the closing balance:
// the sub-accounts of a chosen account (drilling down into a main account, opening a leaf's
// statement), the same within one cost centre, an account's totals per cost centre, and the
// trial balance of the chart (or of one branch of it) with a choice of the balance columns
// shown.

#include <QString>
#include <QStringList>
#include <QList>
#include <QtGlobal>
#include <memory>

#include "foundation/Money.h"

#include "accounts/reports/FrmRepGrid.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QWidget;
class TAbstractRecordSet;
class TCustomAccount;

// One row of a totals statement: who it is, and the period's debit and credit.
struct TAccTotalLine {
    qint64 Id = 0;
    QString Code, Name, Order;
    Money Debit, Credit;
};
// A group of the window's rows: the account (its order code begins the order codes of the
// lines it takes).
struct TAccTotalGroup {
    qint64 Id = 0;
    QString Code, Name, Order;
};

// The window's rows: per group (or per line, without groups) the previous balance, the
// movement and the closing balance, each as debit and credit, then the id. A previous
// balance or closing balance is one side only (credit positive).
std::unique_ptr<TAbstractRecordSet> AccTotalRows(const QList<TAccTotalGroup> &Groups,
                                                 const QList<TAccTotalLine> &Lines,
                                                 const QList<TAccTotalLine> &Before);
// Drops the rows whose closing debit and credit are equal.
void AccDropZeroRows(TAbstractRecordSet *Rows);

// The trial balance's rows from its statement: code, name, previous, movement, the totals
// (previous plus movement on each side) and the balance, each as debit and credit.
std::unique_ptr<TAbstractRecordSet> AccTrialBalanceRows(TAbstractRecordSet *Lines);

class TAcc_FrmRepAccTotalTrans : public TAcc_FrmRepGridMem
{
public:
    explicit TAcc_FrmRepAccTotalTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    // A row has no entry: the double click drills down.
    void N1Click() override;
    // A main account's row shows the report again for it; a leaf's opens its statement.
    virtual void DetailsGridDblClick(int ARow);
    QStringList FooterTexts() const;

    QCheckBox *ChkNoZero = nullptr;

protected:
    void FormCreate() override;
    // The statement of the time before the period; empty: no previous balances.
    virtual QString PreviousSql();
    // The lines of a statement (leaf accounts with their order codes).
    virtual QList<TAccTotalLine> ReadLines(TAbstractRecordSet *Rs);
    // The rows shown: the accounts right under the reported account.
    virtual QList<TAccTotalGroup> Groups();
    virtual QString ReportTitle() const;
};

class TAcc_FrmRepAccTotalTransCost : public TAcc_FrmRepAccTotalTrans
{
public:
    explicit TAcc_FrmRepAccTotalTransCost(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;

protected:
    QString PreviousSql() override;
    QString ReportTitle() const override;
};

// The reported account's totals per cost centre.
class TAcc_FrmRepAccCostsTotalTrans : public TAcc_FrmRepAccTotalTrans
{
public:
    using TAcc_FrmRepAccTotalTrans::TAcc_FrmRepAccTotalTrans;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;
    // A cost centre's row is no account: nothing opens.
    void DetailsGridDblClick(int ARow) override;

protected:
    QString PreviousSql() override;
    QList<TAccTotalLine> ReadLines(TAbstractRecordSet *Rs) override;
    QList<TAccTotalGroup> Groups() override { return {}; }
    QString ReportTitle() const override;
};

class TAcc_FrmRepAccBalance : public TAcc_FrmRepGrid
{
public:
    explicit TAcc_FrmRepAccBalance(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    // The code kept is the order code: the branch of the chart the report keeps to.
    void TreeItemChanged(TCustomAccount *Item) override;
    // No account needed: with "all accounts" the whole chart, else the chosen account's
    // branch.
    void BtnDisplayReportClick() override;
    // The trial balance does not follow a saved chart while it is open.
    void DalilChange() override {}
    void N1Click() override {}
    QString GetSql() override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    // The account's code and name share one room: the name takes what the longest code and
    // its heading leave, as far as it needs, so that long names are read whole.
    void FitCodeAndName();
    QString RepReadTextField(int FieldCode) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    // The display style: 0 totals, 1 balances, 2 all.
    void rdRepDisplay1Click(int Tag);
    // Leaves out of the printout the columns the style hides.
    void BtnPreviewClick();
    QStringList FooterTexts() const;

    QCheckBox *CheckBox1 = nullptr;
    QGroupBox *GroupStyle = nullptr;
    QRadioButton *rdRepDisplay1 = nullptr, *rdRepDisplay2 = nullptr, *rdRepDisplay3 = nullptr;
    // The width the money columns took at the last choice of style.
    int MoneyColWidth = 75;

protected:
    void FormCreate() override;
    bool AccountLineFirst() const override { return false; }
    int StyleTag() const;
};

void RegisterAccTotalReports();
