#pragma once

// The statement of one account for a period, one row per entry line with the balance after
// it: in the local currency (and limited to one cost centre), in the account's own
// currency, and with both side by side. Other windows open the local statement of an
// account through DisplayAccTrans, which shows an open statement window again.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "accounts/reports/FrmRepGrid.h"
#include "foundation/Money.h"

class QLabel;
class QWidget;
class TAbstractRecordSet;
class TCustomAccount;
class TCustomVStringGrid;

// The rows of a statement script (the lines with their debit and credit, the first the
// balance before the period) as the window shows them: the balance after each line as debit
// and credit, the line's debit and credit, description, date, entry number, document id.
// The first row carries the balance before the period and no movement.
std::unique_ptr<TAbstractRecordSet> AccStatementRows(TAbstractRecordSet *Lines);
// The same for the foreign currency script (debit and credit in the entry's currency).
std::unique_ptr<TAbstractRecordSet> AccStatementForRows(TAbstractRecordSet *Lines);
// The rows of the mixed statement: balance and movement in the entries' currency, then in
// the local currency, description, date, entry number, document id.
std::unique_ptr<TAbstractRecordSet> AccStatementMixRows(TAbstractRecordSet *Lines);

// What the four statements share: the grid texts, the footer (the last row's balance under
// the balance columns, the sums of the movement columns) and the rows read into memory.
class TAccStatementBase : public TAcc_FrmRepGrid
{
public:
    TAccStatementBase(QWidget *AOwner, int DetailCols, const QList<QPair<int, int>> &Header,
                      const QList<QPair<int, int>> &Footer);
    void LoadFormStrings() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QStringList FooterTexts() const;

protected:
    void FormCreate() override;
    // The fields that hold money; those of them that are balances.
    virtual int MoneyCols() const { return 4; }
    virtual bool IsBalanceCol(int ACol) const { return ACol == 0 || ACol == 1; }
    virtual std::unique_ptr<TAbstractRecordSet> Reshape(TAbstractRecordSet *Lines) = 0;
    virtual QString ReportTitle() const = 0;
    virtual QStringList HeaderCaptions() const;
    virtual QStringList DetailCaptions() const;
    void SetFooter(const QList<Money> &Values);
};

class TAcc_FrmRepAccStatement : public TAccStatementBase
{
public:
    explicit TAcc_FrmRepAccStatement(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;
    // Shows the statement of an account for a period (0: an open end), selecting the account
    // in the tree when it holds it.
    void DisplayAccTrans(quint32 AccId, const QString &AccCode, const QString &AccName, int FirstDay, int LastDay);

protected:
    QString ReportTitle() const override;
    std::unique_ptr<TAbstractRecordSet> Reshape(TAbstractRecordSet *Lines) override;
};

// The statement of the account's lines of one cost centre; without a centre the plain
// statement.
class TAcc_FrmRepAccStatementCost : public TAcc_FrmRepAccStatement
{
public:
    explicit TAcc_FrmRepAccStatementCost(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;
    QString RepReadTextField(int FieldCode) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;

protected:
    int HeaderRows() const override { return 4; }
    QString ReportTitle() const override;
};

// The statement in the account's currency.
class TAcc_FrmRepAccStatementFor : public TAccStatementBase
{
public:
    explicit TAcc_FrmRepAccStatementFor(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    void TreeItemChanged(TCustomAccount *Item) override;

    QWidget *PanCurrency = nullptr;
    QLabel *Label1 = nullptr, *LblCurrency = nullptr;

protected:
    quint32 FCurrencyId = 0; // of the chosen account, 0 before one is chosen
    double HeaderExtraMm() const override { return 0; }
    bool AccountLineFirst() const override { return false; }
    QString ReportTitle() const override;
    std::unique_ptr<TAbstractRecordSet> Reshape(TAbstractRecordSet *Lines) override;
};

// Both currencies side by side.
class TAcc_FrmRepAccStatementMix : public TAccStatementBase
{
public:
    explicit TAcc_FrmRepAccStatementMix(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    QString RepReadTextField(int FieldCode) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    void RepGridColsChanged() override;
    void TreeItemChanged(TCustomAccount *Item) override;

    TCustomVStringGrid *CurrencyGrid = nullptr;

protected:
    int MoneyCols() const override { return 8; }
    bool IsBalanceCol(int ACol) const override { return ACol == 0 || ACol == 1 || ACol == 4 || ACol == 5; }
    int HeaderRows() const override { return 4; }
    double HeaderExtraMm() const override { return 0; }
    bool LandscapeByDefault() const override { return true; }
    bool AccountLineFirst() const override { return false; }
    QString ReportTitle() const override;
    QStringList HeaderCaptions() const override;
    QStringList DetailCaptions() const override;
    std::unique_ptr<TAbstractRecordSet> Reshape(TAbstractRecordSet *Lines) override;
    QStringList CurrencyCaptions() const;

    quint32 FCurrencyId = 0; // of the chosen account, 0 before one is chosen
};

// Opens (or shows again) the statement window and shows the account for the period.
void DisplayAccTrans(QWidget *Owner, quint32 AccId, const QString &AccCode, const QString &AccName, int FirstDay,
                     int LastDay);

void RegisterAccStatementReports();
