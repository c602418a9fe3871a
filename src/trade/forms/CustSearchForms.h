#pragma once

// The customer and supplier search windows: filter fields and a result grid over the
// party search. Display counts and lists the matches (asking first above 1000); OK hands
// the current row (or, with multiple selection, every selected row) to the caller. In
// condition-only mode the results area is hidden and Display writes the statement of the
// search into the caller's text and closes.

#include <QString>
#include <memory>

#include "appcore/masterdata/BaseSearch.h"
#include "foundation/SimpleStringList.h"
#include "trade/PartySearch.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TCustomerSearchParams;
class TMyCheckListBox;
class TMyIntEdit;

class TSale_BaseFrmCustSearch : public TGnrl_BaseFrmSearch
{
    Q_OBJECT
public:
    explicit TSale_BaseFrmCustSearch(QWidget *AOwner = nullptr);
    ~TSale_BaseFrmCustSearch() override;

    void FormCreate() override;
    std::unique_ptr<TBaseSearch> GetSearchClass() override;
    void SetSearchParams(const TSearchParams &P) override;
    void GetGridText(int ACol, int Index, QString &Text) override;
    void LangChanged() override;
    virtual void SetTexts();
    // The filters every party search has (code, name, identity number, phone, fax, the
    // advanced switch) into the search object.
    void GetCommonConds();

    TCustomerSearch *CustSearch() const { return static_cast<TCustomerSearch *>(FSearch.get()); }
    void BtnDisplayClick();
    void BtnOkClick();

    // Code-name lists of the window (ids as data).
    TSimpleStringList LstBranches, LstMen, LstRegions, LstCustType, LstPrice;

    // The filters every party search has.
    QWidget *PnlConds = nullptr;
    QLabel *LblCode = nullptr, *LblName = nullptr, *LblIdentityNo = nullptr, *LblPhone = nullptr, *LblFax = nullptr;
    QLineEdit *EdtCode = nullptr;
    QLineEdit *EdtName = nullptr;
    QLineEdit *EdtIdentityNo = nullptr;
    QLineEdit *EdtPhone = nullptr;
    QLineEdit *EdtFax = nullptr;
    QCheckBox *ChkAdvancedSrch = nullptr;
    QPushButton *BtnDisplay = nullptr;
    // The grid and the buttons below it; hidden in condition-only mode.
    QWidget *PnlResults = nullptr;
    QTableWidget *GridCusts = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent *Event) override;
    // The filter fields' grid layout, for the rows a descendant adds.
    class QGridLayout *FCondsGrid = nullptr;
    // The type the caller limits the search to (0 for none); a type chosen in the window
    // narrows it further.
    int FCallerCustType = 0;
};

class TSale_FrmCustSearch : public TSale_BaseFrmCustSearch
{
    Q_OBJECT
public:
    explicit TSale_FrmCustSearch(QWidget *AOwner = nullptr);
    ~TSale_FrmCustSearch() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void FormCreate() override;
    void GetDisplayConds() override;
    void GetGridText(int ACol, int Index, QString &Text) override;
    void SetTexts() override;
    // Shows page 1 (party data) or 2 (groups).
    void ShowPage(int Page);
    // The salesmen of a branch (every branch for 0) into the salesman combo, no choice.
    void LoadSalesmen(int BranchId);

    QPushButton *BtnPage1 = nullptr;
    QPushButton *BtnPage2 = nullptr;
    QStackedWidget *Pages = nullptr;
    QLabel *LblCustType = nullptr, *LblBranch = nullptr, *LblSalesman = nullptr, *LblRegion = nullptr,
           *LblPriceList = nullptr, *LblPersonalCode = nullptr;
    QComboBox *CmbCustType = nullptr;
    QComboBox *CmbBranch = nullptr;
    QComboBox *CmbSalesman = nullptr;
    QComboBox *CmbRegion = nullptr;
    QComboBox *CmbPriceList = nullptr;
    TMyIntEdit *EdtPersonalCode = nullptr;
    TMyCheckListBox *LstGroups = nullptr;
};

class TPurch_FrmSuppSearch : public TSale_BaseFrmCustSearch
{
    Q_OBJECT
public:
    explicit TPurch_FrmSuppSearch(QWidget *AOwner = nullptr);
    ~TPurch_FrmSuppSearch() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void FormCreate() override;
    void GetDisplayConds() override;
    void SetTexts() override;
};

// Shows the customer (supplier) search window with the parameters. The window class is
// looked up by name, so a trade variant may replace it; a class that is not a party
// search window is freed without being shown.
void DoSearchForCusts(QWidget *Owner, TCustomerSearchParams *Params);
void DoSearchForSupps(QWidget *Owner, TCustomerSearchParams *Params);
// The same in condition-only mode with the shared parameters: Cond receives the
// statement of the search (empty when the window closed without one).
void DoSearchForCustsCond(QWidget *Owner, QString &Cond);
void DoSearchForSuppsCond(QWidget *Owner, QString &Cond);

// Registers the two windows and installs them as the party searches of the program.
void RegisterCustSearchForms();
