#pragma once

// The value of the stock of chosen items: in one store (as it stood at the end of a past day
// when one is chosen) and in the stores of a branch. The rows carry one price per valuation
// method; choosing another method reprices the rows and the total without asking the
// server again.

#include <QString>
#include <QVariant>

#include "foundation/Money.h"
#include "reports/common/RepGridWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TStockValueWindow : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TStockValueWindow(QWidget *AOwner = nullptr);

    // The item condition of the last display and the method chosen (an id of main type 10).
    QString SearchTmpSql;
    int MethodId = 0;

    QLabel *LblMethod = nullptr;
    QComboBox *CmbMethod = nullptr;
    QCheckBox *ChkUseBarcode = nullptr;

    // The price of data row Row by the method chosen now (four decimals, as shown), and its
    // value: the stock at the price as the statement gave it (a cost unrounded), rounded to
    // the money decimals as shown; the total is the sum of the rows' values.
    Money RowPrice(qint64 Row) const;
    Money RowValue(qint64 Row) const;
    // The sum of the rows' values into the footer. While it runs, pending events are
    // processed when the window asks for it; a method change meanwhile starts the sum again,
    // a display waits until it is done.
    void UpdateItemsTotal();
    Money ItemsTotal() const { return FTotal; }
    void CmbMethodChange();

    void BtnDisplayReportClick() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    bool IsColHaveTotal(int ACol) override;
    int GetColAlignment(int ACol) override;
    void OnGetDataComplete() override;
    void DisplayReport() override;
    QString RepReadTextField(int FieldCode) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
    // The place chosen (store or branch): its label and combo, and the message without one.
    virtual QLabel *PlaceLabel() const = 0;
    virtual QComboBox *PlaceCombo() const = 0;
    virtual void LoadPlaces() = 0;
    virtual QString NoPlaceText() const = 0;
    // Reads the place of the display.
    virtual void ReadPlace() = 0;
    void LoadMethods();

    // Whether the sum lets the user interface work between rows.
    bool FProcessEvents = false;
    bool FCreated = false;

private:
    // The price field of the row by the method chosen now, as the statement gave it.
    QVariant RowPriceValue(qint64 Row) const;
    Money FTotal;
    bool FInTotal = false, FTotalAgain = false;
};

class TStore_FrmRepStorItemsVal : public TStockValueWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmRepStorItemsVal(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int StoreId = 0;
    // The day the stock is valued at; 0 for now.
    int ToDay = 0;
    QLabel *LblStore = nullptr;
    QComboBox *CmbStores = nullptr;

    QString GetSql() override;
    // Opens the movement of the row's item in the store over its whole history.
    void Grid1DblClick() override;

protected:
    QLabel *PlaceLabel() const override { return LblStore; }
    QComboBox *PlaceCombo() const override { return CmbStores; }
    void LoadPlaces() override;
    QString NoPlaceText() const override;
    void ReadPlace() override;
    void FormCreate() override;
};

class TStore_FrmRepBranchItemsVal : public TStockValueWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmRepBranchItemsVal(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int BranchId = 0;
    QLabel *LblBranch = nullptr;
    QComboBox *CmbBranches = nullptr;

    QString GetSql() override;
    void Grid1DblClick() override {}

protected:
    QLabel *PlaceLabel() const override { return LblBranch; }
    QComboBox *PlaceCombo() const override { return CmbBranches; }
    void LoadPlaces() override;
    QString NoPlaceText() const override;
    void ReadPlace() override;
};

void RegisterStockValueForms();
