#pragma once

// The commissions salesmen earn by the commission slices of their branch: by what they
// collected (one pair of columns per slice, built after every display) and by what they
// sold, each with the approval of the period's commissions under the grid; and the posting
// of the approved collection commissions of a branch up to a date as a journal entry.

#include <QString>
#include <QVariant>

#include "appcore/forms/BaseForm.h"
#include "foundation/SimpleStringList.h"
#include "reports/common/RepGridWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QResizeEvent;
class TCustomVStringGrid;
class TDateEdit;

// The two report windows: a branch combo (the user's branches, no "all" entry), the report
// of the chosen branch, and "Approve" / "Close" centred under the grid.
class TSale_FrmRepMenCommBase : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepMenCommBase(QWidget *AOwner = nullptr);

    int BranchId = 0;

    QWidget *PanBranch = nullptr, *PanButtons = nullptr;
    QLabel *LblBranch = nullptr;
    QComboBox *CmbBranches = nullptr;
    QPushButton *BtnOk1 = nullptr, *BtnCancel1 = nullptr;

    void CmbBranchesClick();
    // Nothing while no branch is chosen.
    void BtnDisplayReportClick() override;
    // Approves the period's commissions of the branch when the report holds rows; tells
    // when there are none to approve, when they were approved, and the server's error when
    // the approval failed (nothing of it is kept then).
    void BtnOk1Click();
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

    // Whether the branch has commissions of the period waiting, and their approval.
    virtual bool HasCommToApprove() = 0;
    virtual bool ApproveComm() = 0;

private:
    void loadBranches();
    bool FCreated = false;
};

// By collection: per salesman the collected amounts and the commission in and outside each
// slice; the total commission is the sum of the slices' commissions.
class TSale_FrmRepMenCommCollect : public TSale_FrmRepMenCommBase
{
    Q_OBJECT
public:
    // The fixed columns before the two of each slice.
    enum : int { FixedCols = 6 };

    explicit TSale_FrmRepMenCommCollect(QWidget *AOwner = nullptr);
    ~TSale_FrmRepMenCommCollect() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // One caption per slice of the branch, in column order.
    TSimpleStringList Headers;
    // The design widths of columns 4 and 5 (each slice's pair copies them).
    int ColWidths[2] = {0, 0};
    bool BuildingCols = false;
    bool DataLoaded = false;

    TCustomVStringGrid *HeaderGrid = nullptr;

    // Cuts the grid to its fixed columns and the header to its two cells, then adds a
    // header cell and two columns per slice.
    void BuildGridCols();
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    int GetColAlignment(int ACol) override;
    bool IsColHaveTotal(int ACol) override { return ACol >= 2; }
    void OnGetDataComplete() override;
    void RepGridColsChanged() override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent *e) override;
    bool HasCommToApprove() override;
    bool ApproveComm() override;
};

// By sales: per salesman the sales, the slices applied with their rule and the commission.
class TSale_FrmRepMenCommSales : public TSale_FrmRepMenCommBase
{
    Q_OBJECT
public:
    explicit TSale_FrmRepMenCommSales(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QString GetSql() override;
    void OnGetDataComplete() override;

protected:
    bool HasCommToApprove() override;
    bool ApproveComm() override;
};

// Posts the approved collection commissions of a branch up to a date (today when the date
// is not ticked): the entry is shown first and written, with the commissions marked posted,
// only once the user confirmed it.
class TSale_FrmPostMenCommCollect : public TBaseForm
{
    Q_OBJECT
public:
    explicit TSale_FrmPostMenCommCollect(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QLabel *LblBranch = nullptr, *LblToDate = nullptr, *LblMsg = nullptr;
    QComboBox *CmbBranches = nullptr;
    QCheckBox *ChkTo = nullptr;
    TDateEdit *EdtToDate = nullptr;
    QPushButton *BtnOk1 = nullptr, *BtnCancel1 = nullptr;

    // Nothing unless a branch is chosen; the success message is LblMsg's text.
    void BtnOk1Click();
    void LangChanged() override;

protected:
    void FormCreate() override;
};

// Registers the three windows by class name.
void RegisterMenCommReports();
