#pragma once

// The end of a branch's day for one salesman, cashier or purchase man: the user picks the
// branch, the man, the safe and the approval date, looks at the period's invoices, returns,
// payment totals and the vouchers they will make, and approves. The six-step wizard shows
// everything before approving; the quick window approves man after man on one page.

#include <QPixmap>
#include <QStringList>
#include <memory>

#include "appcore/forms/BaseForm.h"
#include "reportengine/ReportCore.h"
#include "trade/DayPosting.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TCustomDateEdit;
class TCustomVStringGrid;
class TDateEdit;
class TVStringGrid;
class TWizard;
namespace report {
class TGnrlBaseRepGrid;
}

// The controls both windows share: branch, man, safe, approval date (Gregorian and Hijri)
// and the voucher-date choice with its own date.
class TEndDayBase : public TBaseForm
{
public:
    explicit TEndDayBase(QWidget *AOwner = nullptr);

    int WorkBranch() const { return FWorkBranch; }
    int WorkSalesMan() const { return FWorkSalesMan; }
    int WorkSafe() const { return FWorkSafe; }
    int LastDate() const { return FLastDate; }

    // Worker type of the men listed: 2 salesmen, 5 cashiers, 3 purchase men.
    virtual int WorkerType() const { return 2; }
    virtual void LoadMenList();
    // The men of the branch the list offers (code and name, the man's id as data).
    virtual void ReadMen(TSimpleStringList &Men);
    virtual void LoadSafesList();
    virtual bool DoPost() = 0;

    virtual void CmbBranchesClick();
    void CmbMenClick();
    void CbmSafesClick();
    void dpToDateExit();
    void dpToDateHExit();
    void cmbDocDateTypeClick();
    void edtDocDateChange();

    QLabel *LblBranch = nullptr, *LblMen = nullptr, *LblSafe = nullptr, *LblDate = nullptr, *LblDocDate = nullptr,
           *LblSalesMan = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbMen = nullptr, *CbmSafes = nullptr, *cmbDocDateType = nullptr;
    TDateEdit *dpToDate = nullptr, *dpToDateH = nullptr, *edtDocDate = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    // Builds the first page's controls into Parent.
    QWidget *BuildDatePage(QWidget *Parent);
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
    void LoadBaseStrings();
    // Whether the branch's payment settings are complete; a warning when they are not.
    bool CheckBranchPayments();
    // "Choose a safe", or where to add one when the branch has none to choose.
    QString NoSafeText();
    // The approval of the chosen man's day up to LastDate, the vouchers dated that day.
    TSaleApproveData ApproveData() const;
    // A general text, else the built-in one of the window's language.
    QString Text(const char *Key, const char *Latin, const char *Arabic);
    // The name part of a combo entry "code - name".
    static QString NamePart(const QString &Entry);
    // After a change of language: the branches and men listed take their names in it, the
    // choice stays, and the man or branch shown follows.
    void RenameLists();

    int FWorkBranch = 0;
    int FWorkSalesMan = 0;
    int FWorkSafe = 0;
    int FLastDate = 0;
    bool FSettingDocDate = false;
};

class TSale_FrmEndDayBranch : public TEndDayBase
{
public:
    explicit TSale_FrmEndDayBranch(QWidget *AOwner = nullptr);
    ~TSale_FrmEndDayBranch() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    // The queries of the lists, by effect.
    virtual QString SalesListSql(int Effect);
    virtual QString SafeRowsSql(int Effect);
    virtual QString SafeTotalsSql(int Effect);
    bool DoPost() override;
    // The effect of the period's invoices (their returns have the other).
    virtual int SalesEffect() const { return -1; }

    void CmbBranchesClick() override;
    void btnNextClick();
    void btnBackClick();
    // The preview of the invoices (second step) or returns (third); none on the other steps.
    report::TRepDisplay *BtnPreviewClick();
    void GridSalesColWidthChanged();

    bool CanNotGoNext() const { return FCanNotGoNext; }
    // The step on screen, from 0.
    int Step() const;
    // The names of the sales payment methods, one money column each.
    const QStringList &ColNames() const { return FColNames; }
    // The side picture as shown (mirrored in Arabic).
    const QPixmap &SidePicture() const { return FPicture; }
    TAbstractRecordSet *RepData(int Index) const;
    // The text a footer shows in a column.
    QString FooterText(int Grid, int Col) const;

    QStackedWidget *MyTabs = nullptr;
    QLabel *ImgSide = nullptr, *LblStep = nullptr, *LblLast = nullptr, *LblSummary = nullptr;
    QPushButton *btnNext = nullptr, *btnBack = nullptr, *BtnPreview = nullptr;
    TVStringGrid *GridSales = nullptr, *GridSalesFoot = nullptr, *GridSalesRet = nullptr, *GridSalesRetFoot = nullptr,
                 *GridSafesIn = nullptr, *GridSafesOut = nullptr, *GridDocsIn = nullptr, *GridDocsOut = nullptr;
    QGroupBox *GrpSales = nullptr, *GrpSalesRet = nullptr, *GrpSafesIn = nullptr, *GrpSafesOut = nullptr,
              *GrpDocsIn = nullptr, *GrpDocsOut = nullptr;

    enum { rSale, rSaleRet, rSafeEffectIn, rSafeEffectOut, rSafeIn, rSafeOut, rCount };

protected:
    void FormCreate() override;
    void GoNext(int StepIndex, bool &Cancel);
    void StepDone(int StepNo, int StepCount);
    void LoadPicture();
    void ShowSummary();
    // Whose day is approved, as "<label> : <name>": the man, or the branch where no man is
    // chosen (purchases of a branch without purchase men).
    QString ManLine() const;
    // Says what an approval approved: the last step's summary.
    void SayApproved();
    void SumFooter(int Rep);
    void LayoutFooter(TVStringGrid *Grid, TVStringGrid *Foot);
    void SetListHooks(int Rep, TVStringGrid *Grid, QGroupBox *Box);

    bool FCanNotGoNext = false;
    std::unique_ptr<TWizard> FWizard;
    QStringList FColNames;
    report::TRepPropsData FProps[rCount];
    std::shared_ptr<report::TGnrlBaseRepGrid> FReps[rCount];
    QStringList FFoot[2];
    QPixmap FPicture;
};

class TSale_FrmEndDayBranchCashier : public TSale_FrmEndDayBranch
{
public:
    using TSale_FrmEndDayBranch::TSale_FrmEndDayBranch;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    int WorkerType() const override { return 5; }
};

class TPurch_FrmEndDayBranch : public TSale_FrmEndDayBranch
{
public:
    using TSale_FrmEndDayBranch::TSale_FrmEndDayBranch;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    int WorkerType() const override { return 3; }
    int SalesEffect() const override { return 1; }
    void LoadMenList() override;
    void ReadMen(TSimpleStringList &Men) override;
    QString SalesListSql(int Effect) override;
    QString SafeRowsSql(int Effect) override;
    QString SafeTotalsSql(int Effect) override;
    bool DoPost() override;
};

class TSale_FrmQuickEndDay : public TEndDayBase
{
public:
    explicit TSale_FrmQuickEndDay(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    bool DoPost() override;
    // Approves the chosen man's day; false (and said so) when nothing was approved.
    bool btnApproveClick();

    QPushButton *btnApprove = nullptr;

protected:
    void FormCreate() override;
};

class TSale_FrmQuickEndDayCashier : public TSale_FrmQuickEndDay
{
public:
    using TSale_FrmQuickEndDay::TSale_FrmQuickEndDay;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    int WorkerType() const override { return 5; }
};

void RegisterEndDayForms();
