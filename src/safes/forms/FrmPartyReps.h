#pragma once

// The counter-party report windows: the movements of one counter-party of any kind in one
// safe, the statement of one expense client over every safe, and the totals of the expense
// clients for a period. Each shows its rows with a row of column groups over them and the
// totals under them, prints them, and opens the voucher (or, from the totals, the
// client's statement) behind a row.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "foundation/Money.h"
#include "reportengine/forms/RepFormBases.h"
#include "safes/forms/SafeRepGrids.h"

class QCheckBox;
class QEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCustomVStringGrid;
class TSafeOtherSideType;
class TVStringGrid;

namespace report {
class TRepPeriodBox;
}

// What the three windows share: the period, the display and preview buttons, the grid with
// its group and footer rows, the cell texts (day numbers as dates, "<=>" as the previous
// balance, amounts with the money decimals) and the printed groups and footer.
class TSaf_FrmRepPartyBase : public report::TGnrl_FrmBaseRepGrid
{
    Q_OBJECT
public:
    explicit TSaf_FrmRepPartyBase(QWidget *AOwner = nullptr);
    ~TSaf_FrmRepPartyBase() override;

    int Fd = 0, Td = 0;

    report::TRepPeriodBox *Period = nullptr;
    QCheckBox *ChkFrom = nullptr, *ChkTo = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    TVStringGrid *HeaderGrid = nullptr, *FooterGrid = nullptr;

    // Display: takes the period and shows the report when the window's filters allow.
    virtual void BtnDisplayReportClick() = 0;
    virtual void Grid1DblClick() = 0;

    void DisplayReport() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    bool IsColHaveTotal(int ACol) override;
    void OnGetDataComplete() override;
    void RepGridColsChanged() override;
    QString RepReadTextField(int FieldCode) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    void LoadFormStrings() override;

    // The footer's texts as the window shows them: the label, then one per amount column.
    QStringList FooterTexts() const { return FGroupGrids ? FGroupGrids->FooterTexts() : QStringList(); }
    QStringList GroupCaptions() const { return FGroupGrids ? FGroupGrids->Captions() : QStringList(); }

protected:
    // The grid's captions (visible columns), the groups and the amount columns.
    struct TLayout
    {
        QList<int> Widths;
        std::vector<TSafeRepGroupGrids::TGroup> Groups;
        int DateCol = -1;   // a day number shown as a date
        int PrevCol = -1;   // "<=>" shown as the previous balance
        int FirstAmount = 0;
        int LastAmount = -1;
        // The amount columns whose footer is the last row's value, not the column's sum.
        QList<int> LastValueCols;
    };
    // Makes the grids; Filters (the window's own controls) go above the period.
    void BuildLayout(const TLayout &Layout, QWidget *Filters);
    // The period of the check boxes and dates into Fd and Td.
    void TakePeriod();
    // The period line of the printed page.
    QString PeriodText() const;
    // The printed header: lines of free texts (codes) above the grey row of the groups.
    virtual QList<int> HeaderTextCodes() const = 0;
    // The printed code of the footer's label.
    virtual int FooterLabelCode() const { return 5000; }
    // The window's texts: the title, its own controls, the grid's captions, the groups.
    virtual void LoadOwnStrings() = 0;
    void SetCaptions(const QStringList &Cols, const QStringList &Groups);
    QString TotalLabel() const;
    // Runs the statement with the window's language in its names.
    QString WithLang(QString Sql) const;
    // The data row of the grid's current row; -1 when none is shown.
    int ShownRow() const;

    TLayout FLayout;
    std::unique_ptr<TSafeRepGroupGrids> FGroupGrids;
    QWidget *FFilters = nullptr;
    bool FShown = false;
    // Millimetres added to the printed header's rows.
    double FHeaderPadMm = 2;
};

// The movements of one counter-party in one safe.
class TSaf_FrmRepPartyTrans : public TSaf_FrmRepPartyBase
{
    Q_OBJECT
public:
    explicit TSaf_FrmRepPartyTrans(QWidget *AOwner = nullptr);
    ~TSaf_FrmRepPartyTrans() override;

    int SafeId = 0;
    qint64 OtherSideId = 0;
    quint32 FOtherSideType = 0;
    int Effect = 0;

    QComboBox *CmbSafes = nullptr, *CmbPartyType = nullptr, *CmbSafesOperation = nullptr;
    QLineEdit *EdtOwnerCode = nullptr, *EdtOwnerName = nullptr;
    QPushButton *BtnFindCust = nullptr;
    QLabel *LblSafe = nullptr, *LblPartyType = nullptr, *LblOwner = nullptr, *LblOperation = nullptr;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    virtual void LoadSafes();
    virtual void AdjustSafes();

    // The counter-party kind chosen: the chosen counter-party and the shown rows go.
    void PartyTypeChange();
    // Enter in the code: the counter-party of that code in the chosen kind, else none.
    void OwnerCodeEnter();
    void BtnFindCustClick();
    void BtnDisplayReportClick() override;
    void Grid1DblClick() override;
    QString GetSql() override;
    QString RepReadTextField(int FieldCode) override;

protected:
    void FormCreate() override;
    void LoadOwnStrings() override;
    QList<int> HeaderTextCodes() const override { return {10, 11, 12}; }
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    TSafeOtherSideType *Kind() const;
    void UseKind();
    // Shows the counter-party the kind found, or none.
    void PutOtherSideData(bool Found);

    std::unique_ptr<TSafeOtherSideType> FKind;
};

// The statement of one expense client over every safe and bank account.
class TSaf_FrmRepPartyStatement : public TSaf_FrmRepPartyBase
{
    Q_OBJECT
public:
    explicit TSaf_FrmRepPartyStatement(QWidget *AOwner = nullptr);

    qint64 PartyId = 0;
    QComboBox *CmbSafeParty = nullptr;
    QPushButton *BtnSearch = nullptr;
    QLabel *LblParty = nullptr;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    // Fills the client list (the selected client stays selected).
    void LoadParties();
    // The expense picker: the chosen client is selected and shown at once.
    void BtnSearchClick();
    // Selects the client, takes the period (0: open) and shows the statement.
    void ShowParty(qint64 ClientId, int FromDate, int ToDate);
    void BtnDisplayReportClick() override;
    void Grid1DblClick() override;
    QString GetSql() override;
    QString RepReadTextField(int FieldCode) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void LoadOwnStrings() override;
    QList<int> HeaderTextCodes() const override { return {10, 11}; }
    int FooterLabelCode() const override { return 12; }
};

// The totals of the expense clients of a type for a period.
class TSaf_FrmRepPartyTot : public TSaf_FrmRepPartyBase
{
    Q_OBJECT
public:
    explicit TSaf_FrmRepPartyTot(QWidget *AOwner = nullptr);

    int cType = 0;
    QComboBox *CmbType = nullptr;
    QCheckBox *ChkNoZero = nullptr;
    QLabel *LblType = nullptr;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadTypes();
    // Opens the statement of the client for the period shown here.
    virtual void ShowTrans(qint64 ClientId, const QString &Code, const QString &Name);
    void BtnDisplayReportClick() override;
    void Grid1DblClick() override;
    QString GetSql() override;
    QString RepReadTextField(int FieldCode) override;

protected:
    void FormCreate() override;
    void LoadOwnStrings() override;
    QList<int> HeaderTextCodes() const override { return {10, 11}; }
    bool event(QEvent *E) override;
};

// Registers the three windows by class name.
void RegisterPartyRepForms();
