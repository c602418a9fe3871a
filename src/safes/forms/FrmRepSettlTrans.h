#pragma once

// The settlement transactions reports: the discounts allowed to customers or gained from
// suppliers in a period, optionally of one party, branch and flag, with their total; a
// double click opens a row's settlement.

#include <memory>

#include "foundation/Money.h"
#include "reportengine/forms/RepFormBases.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBaseSearchResult;
class TCustomVStringGrid;
class TMultiColComboBoxFull;
class TOwnerSearchGUI;
class TVStringGrid;

namespace report {
class TRepPeriodBox;
}

class TSettl_FrmRepBaseSettlTrans : public report::TGnrl_FrmBaseRepGrid
{
    Q_OBJECT
public:
    explicit TSettl_FrmRepBaseSettlTrans(QWidget *AOwner = nullptr);
    ~TSettl_FrmRepBaseSettlTrans() override;

    int Fd = 0, Td = 0;
    quint32 BId = 0, CCId = 0, CustId = 0;
    int TransEffect = 0;

    QLineEdit *EdtCustCode = nullptr;
    TMultiColComboBoxFull *CmbCustName = nullptr;
    QPushButton *BtnFindCust = nullptr, *btnDisplayReport = nullptr, *BtnPreview = nullptr;
    QWidget *PanCondBranch = nullptr;
    QComboBox *CmbBranches = nullptr, *cmbFlags = nullptr;
    QLabel *LblCust = nullptr, *LblBranch = nullptr, *LblFlag = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    TVStringGrid *FooterGrid = nullptr;

    // The kind: its effect and its party search.
    virtual int KindEffect() const = 0;
    virtual std::unique_ptr<TOwnerSearchGUI> CreateCustGui() = 0;

    void SelectCustCallBack(TBaseSearchResult *Item, bool &Accept);
    void btnDisplayReportClick();
    void Grid1DblClick();
    // The total of the shown rows, as the footer shows it.
    QString FooterTotal() const { return FTotal; }

    // F2 in the party fields opens the party search, elsewhere the base search.
    void DoFindBasic() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    QString RepReadTextField(int FieldCode) override;
    // Printed: a detail header of three rows and a footer of five (each with 2 mm more), the
    // fifth column taking the page's spare width.
    void SetRepStyle(TRepStyle &RepStyle) override;
    // The printed footer: the total row over the column groups 0-2, 3 and 4-6, then the
    // count of settlements (label and value) and the total in words.
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    void LoadFormStrings() override;

protected:
    void FormCreate() override;
    // Delete in the flag choice clears it.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    std::unique_ptr<TOwnerSearchGUI> FCustGui;
    QString FTotal, FTotalCaption;
    Money FSum;
    qint64 FRows = 0;
};

// The discounts allowed to customers (effect +1).
class TSettl_FrmRepBaseSettlTransAllowed : public TSettl_FrmRepBaseSettlTrans
{
    Q_OBJECT
public:
    using TSettl_FrmRepBaseSettlTrans::TSettl_FrmRepBaseSettlTrans;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    int KindEffect() const override { return 1; }
    std::unique_ptr<TOwnerSearchGUI> CreateCustGui() override;
};

// The discounts gained from suppliers (effect -1).
class TSettl_FrmRepBaseSettlTransGained : public TSettl_FrmRepBaseSettlTrans
{
    Q_OBJECT
public:
    using TSettl_FrmRepBaseSettlTrans::TSettl_FrmRepBaseSettlTrans;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    int KindEffect() const override { return -1; }
    std::unique_ptr<TOwnerSearchGUI> CreateCustGui() override;
};

// Registers the two report windows by name.
void RegisterSettlRepForms();
