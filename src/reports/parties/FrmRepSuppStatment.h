#pragma once

// The statement of one supplier: the balance brought forward, then the supplier's
// purchases, returns and vouchers of the period with the running balance on its debit or
// credit side; the footer shows the closing balance and the period's movement. Other
// windows open it for a supplier and a period through ShowSuppStatment.

#include <memory>

#include "reports/common/RepGridWindow.h"

class QLineEdit;
class QPushButton;
class TBaseCustomer;
class TBaseSearchResult;
class TOwnerSearchGUI;

class TPurch_FrmRepSuppStatment : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TPurch_FrmRepSuppStatment(QWidget *AOwner = nullptr);
    ~TPurch_FrmRepSuppStatment() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // Opens the statement window (an open one is used again) for the supplier and the
    // period (0: the end is left open) and shows it at once.
    static void ShowSuppStatment(quint32 SuppId, const QString &Code, const QString &Name, int FromDate, int ToDate);
    // Fills the supplier and the period into this window and shows the report.
    void ShowCustStatment(quint32 SuppId, const QString &Code, const QString &Name, int FromDate, int ToDate);

    qint64 CustId = 0;
    int BranchId = 0;

    QWidget *PanCust = nullptr, *PanBranch = nullptr;
    QLabel *lblCustName = nullptr, *LblBranch = nullptr;
    QLineEdit *EdtCustCode = nullptr;
    QComboBox *CmbCustName = nullptr, *CmbBranches = nullptr;
    QPushButton *BtnFindCust = nullptr;
    QCheckBox *ChkShowCashSales = nullptr;
    TCustomVStringGrid *HeaderGrid = nullptr;

    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    void RepGridColsChanged() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    void Grid1DblClick() override;
    QVariantList DocOpenParams() const override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void DoFindBasic() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    void SelectCustCallBack(TBaseSearchResult *Item, bool &Accept);
    QString GroupCaption(int Group) const;

    std::unique_ptr<TOwnerSearchGUI> CustGui;
    std::unique_ptr<TBaseCustomer> FCustomer;
};
