#pragma once

// The balances of all customers (or of the customers of a sales region, or of all
// suppliers) over a period: for each party the balance before the period, the period's
// movement and the balance at its end, each on its debit or credit side, under a row of
// group captions. A double click opens the party's statement for the same period.

#include "reports/common/RepGridWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TSale_FrmRepCustsTransTot : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCustsTransTot(QWidget *AOwner = nullptr);
    ~TSale_FrmRepCustsTransTot() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The filters of the last display.
    int BId = 0, cType = 0, ManId = 0;

    QWidget *PanFltrBranch = nullptr, *PanFltrType = nullptr, *PanFltrZeroFund = nullptr,
            *PanFltrSalesman = nullptr;
    QLabel *LblBranch = nullptr, *LblTypes = nullptr, *LblSalesman = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbTypes = nullptr, *CmbSalesman = nullptr;
    QCheckBox *ChkNoZero = nullptr, *chkNoCashCust = nullptr;
    TCustomVStringGrid *HeaderGrid = nullptr;

    virtual void LoadBranches();
    virtual void LoadTypes();
    // Opens the statement of the party for the window's period.
    virtual void ShowTrans(quint32 PartyId, const QString &Code, const QString &Name);
    // The branch's salesmen ("All" first) after another branch was chosen.
    void CmbBranchesClick();

    void BtnDisplayReportClick() override;
    QString GetSql() override;
    void RepGridColsChanged() override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    void Grid1DblClick() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
    // Whether the branch filter applies: in manager mode or with customers shared by the
    // branches.
    static bool BranchInUse();

    // The caption over a group of columns (0 the party).
    virtual QString GroupCaption(int Group) const;
    // The printed branch line: the branch filter in use, if any.
    virtual QString BranchLine();

private:
    bool FCreated = false;
};

// The customers of one sales region.
class TSale_FrmRepCustsTotRegions : public TSale_FrmRepCustsTransTot
{
    Q_OBJECT
public:
    using TSale_FrmRepCustsTransTot::TSale_FrmRepCustsTransTot;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadTypes() override;
    QString GetSql() override;

protected:
    // The cash customer is a branch's: no filter of its own here.
    void FormCreate() override;
    // No branch applies to a region.
    QString BranchLine() override { return {}; }
};

// The suppliers' balances: no branch, type or salesman filter is shown.
class TPurch_FrmRepSuppsTransTot : public TSale_FrmRepCustsTransTot
{
    Q_OBJECT
public:
    using TSale_FrmRepCustsTransTot::TSale_FrmRepCustsTransTot;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadBranches() override;
    void LoadTypes() override;
    QString GetSql() override;
    void ShowTrans(quint32 PartyId, const QString &Code, const QString &Name) override;

protected:
    void FormCreate() override;
    QString GroupCaption(int Group) const override;
    QString BranchLine() override;
};
