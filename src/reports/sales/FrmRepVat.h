#pragma once

// The VAT reports of the purchases module: the running VAT account over sales, purchases,
// vouchers and expenses; the VAT details of the invoices of one kind; and the VAT totals of a
// period by rate. The account and the details never start before 1 January 2018.

#include <QString>

#include "reports/common/RepGridWindow.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;

// The first day the VAT reports cover (1 January 2018).
constexpr int VatFirstDay = 43101;

class TPurch_FrmRepVatTrans : public TRepGridWindow
{
    Q_OBJECT
public:
    // The kinds of movement (the radio buttons' tags).
    enum : int { KindAll = 0, KindSales = 3, KindPurchases = 4, KindPayments = 5, KindExpenses = 6 };
    enum : int { ColBalance = 7 };

    explicit TPurch_FrmRepVatTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The kind of the last display (0 all) and its caption.
    int FlagId = KindAll;
    QString FlterName;

    QGroupBox *grpTrans = nullptr;
    QRadioButton *RadAll = nullptr, *RadSales = nullptr, *RadPurchase = nullptr, *RadPayments = nullptr,
                 *RadioButton1 = nullptr;
    QCheckBox *ChkTransOnly = nullptr;

    // A kind chosen: the balance column only for all kinds; shown again at once when a
    // report is shown.
    void RadAllClick(QRadioButton *Button);

    void ReadFilters() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;

    // A signed balance: "(x.xx)" below zero.
    static QString SignedMoney(const Money &Value);

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;

private:
    QButtonGroup *FKinds = nullptr;
};

class TPurch_FrmRepVat2Trans : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TPurch_FrmRepVat2Trans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The filters of the last display: the main type (4 purchases, 3 sales, 5 vouchers),
    // returns or not, lines without VAT or with, and the caption of the chosen filter type.
    int DocMainTypeId = 4;
    bool IsReturn = false, NoVAT = false;
    QString FlterName;

    QGroupBox *rgFilterType = nullptr;
    QCheckBox *ChkNoVAT = nullptr;
    // The filter type chosen (0 purchases, 1 their returns, 2 sales, 3 their returns, 4
    // vouchers).
    int FilterIndex() const;
    void SetFilterIndex(int Index);

    // A filter type or "No VAT" changed: shown again at once when a report is shown.
    void RadAllClick();

    void ReadFilters() override;
    QString GetSql() override;

protected:
    QString HeaderText(int Code) override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;

private:
    QButtonGroup *FTypes = nullptr;
};

class TPurch_FrmRepTotalVAT : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TPurch_FrmRepTotalVAT(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QString GetSql() override;
    void OnGetDataComplete() override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;

protected:
    QString HeaderText(int Code) override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
};
