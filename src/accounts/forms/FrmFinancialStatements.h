#pragma once

// The editors of the user's financial statements: the list of statements, the items of one
// statement (edited in memory and written together on Save), and one item.

#include <QStringList>
#include <functional>
#include <vector>

#include "accounts/AccCacheLists.h"
#include "accounts/FinStatements.h"
#include "appcore/masterdata/SingleTable.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TCustomVStringGrid;
class TMyEdit;

class TAcc_FrmFinancialStatements : public TFrmSingleTable
{
public:
    explicit TAcc_FrmFinancialStatements(QWidget *AOwner = nullptr);
    void LangChanged() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    bool DoDelete() override;
    void LoadFormStrings() override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    QCheckBox *ChkSystem = nullptr;
    QPushButton *BtnDetails = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;
    void BtnDetailsClick();

private:
    TFinStatements FEngine;
};

class TAcc_FrmFinancialStatement : public TBaseForm
{
public:
    enum { gcIdx, gcName, gcDetail, gcTotal, gcDiscrip };

    explicit TAcc_FrmFinancialStatement(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    // Loads the statement's items and shows them.
    void SetStatementId(quint32 Id);
    quint32 StatementId() const { return FStatementId; }
    const TFinanStatementItems &Items() const { return FItems; }

    // The commands of the buttons and of a double-click on a row (rows from 1).
    void AddItem();
    void EditItem(int Row);
    void DeleteItem();
    bool SaveItems();

    // A value as the value columns show it: nothing for 0, a negative value in parentheses.
    static QString ValueText(int Value);

    TCustomVStringGrid *Grid1 = nullptr;
    QPushButton *BtnAdd = nullptr, *BtnDelete = nullptr, *BtnSave = nullptr, *BtnClose = nullptr;

private:
    void RefreshGrid();
    void SetCaptions();
    void RebuildSums();
    void GetCellText(int ACol, int ARow, QString &Text);

    quint32 FStatementId = 0;
    TFinanStatementItems FItems;
    QStringList FItemNames;
    TFinStatements FEngine;
};

class TAcc_FrmFinancialStatementDt : public TBaseForm
{
public:
    explicit TAcc_FrmFinancialStatementDt(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    // Copies the item and its accounts into the window; Names are the names of every item.
    void SetItem(TFinanStatementItem *Item, const QStringList &Names);
    // Takes the data from the controls, checks it and hands it back to the item; false
    // (with an error shown) when it is refused.
    bool TakeData();
    bool Ok() const { return FOk; }
    // The accounts chosen so far, in order.
    const std::vector<quint32> &AccIds() const { return FAccIds; }

    // The account dialog and the commands of the accounts group.
    void AddAccounts();
    void DeleteAccount();

    TMyEdit *EdtIdx = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr, *EdtDemo = nullptr;
    QComboBox *CmbDisplay = nullptr, *CmbCalc = nullptr, *CmbFirst = nullptr, *CmbLast = nullptr;
    TMyEdit *EdtFirst = nullptr, *EdtLast = nullptr;
    QCheckBox *ChkSign = nullptr;
    QGroupBox *GrpAccounts = nullptr, *GrpItems = nullptr;
    TCustomVStringGrid *GridAcc = nullptr;
    QPushButton *BtnAddAcc = nullptr, *BtnDelAcc = nullptr, *BtnOk = nullptr, *BtnCancel = nullptr;

private:
    void CalcChanged();
    void RefreshAccounts();

    TFinanStatementItem FItem;
    std::vector<quint32> FAccIds;
    QStringList FItemNames;
    TFinanStatementItem *FEditItem = nullptr;
    QStringList FAccCodes;
    QStringList FAccNames;
    bool FOk = false;
};

// The statement window, modal, for a statement.
void ShowFinancialStatementDetails(QWidget *Parent, quint32 StatementId);
// The item editor, modal; true when OK was pressed (the item then holds the new data).
bool ShowFinancialStatementItem(QWidget *Parent, TFinanStatementItem &Item, const QStringList &Names);
// How the statement window opens its item editor (tests replace it).
extern std::function<bool(QWidget *Parent, TFinanStatementItem &Item, const QStringList &Names)> FEditStatementItem;
// How the statements window opens a statement's items (tests replace it).
extern std::function<void(QWidget *Parent, quint32 StatementId)> FShowStatementDetails;

void RegisterFinancialStatementForms();
