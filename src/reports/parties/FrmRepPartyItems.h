#pragma once

// The items a customer bought (or a supplier sold us) in a period, one row per item, and the
// lines of one item with one customer (supplier), a return's line drawn apart. A double click
// on an item of the first opens the second for the same party, item and period.

#include <memory>

#include "reports/common/RepGridWindow.h"

class QLineEdit;
class QPushButton;
class TBaseSearchResult;
class TItemSearchGUI;
class TOwnerSearchGUI;

class TSale_FrmRepCustItems : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCustItems(QWidget *AOwner = nullptr);
    ~TSale_FrmRepCustItems() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int PayId = 0, FlagId = 0, TransTypeId = 0;
    qint64 CustId = 0;

    QWidget *PanCust = nullptr, *PanType = nullptr;
    QLabel *lblCustName = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Lbl_Flags = nullptr;
    QLineEdit *EdtCustCode = nullptr;
    QComboBox *CmbCustName = nullptr, *CmbPayment = nullptr, *CmbType = nullptr, *CmbFlags = nullptr;
    QPushButton *BtnFindCust = nullptr;

    void BtnDisplayReportClick() override;
    void Grid1DblClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    bool IsColHaveTotal(int ACol) override;
    void OnGetDataComplete() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void DoFindBasic() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
    virtual std::unique_ptr<TOwnerSearchGUI> CreateSearchGui();
    virtual void LoadDocTypeList();
    // The class of the window of one item's lines with the party.
    virtual QString ItemWindowClass() const { return QStringLiteral("TSale_FrmRepCustItem"); }

private:
    std::unique_ptr<TOwnerSearchGUI> CustGui;
    bool FCreated = false;
};

class TPurch_FrmRepSuppItems : public TSale_FrmRepCustItems
{
    Q_OBJECT
public:
    using TSale_FrmRepCustItems::TSale_FrmRepCustItems;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;

protected:
    std::unique_ptr<TOwnerSearchGUI> CreateSearchGui() override;
    void LoadDocTypeList() override;
    QString ItemWindowClass() const override { return QStringLiteral("TPurch_FrmRepSuppItem"); }
};

class TSale_FrmRepCustItem : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCustItem(QWidget *AOwner = nullptr);
    ~TSale_FrmRepCustItem() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // Opens the window of class ClassName (an open one is used again) for the party, the
    // item and the period (0: the end is left open) and shows the report at once.
    static void ShowCustItems(const QString &ClassName, qint64 CustId, const QString &CustCode,
                              const QString &CustName, quint32 ItemId, const QString &ItemCode,
                              const QString &ItemName, int FromDate, int ToDate);

    qint64 CustId = 0;
    quint32 ItemId = 0;

    QWidget *PanCust = nullptr, *PanItem = nullptr;
    QLabel *lblCustName = nullptr, *LblItemName = nullptr;
    QLineEdit *EdtCustCode = nullptr, *EdtItemCode = nullptr;
    QComboBox *CmbCustName = nullptr, *CmbItemName = nullptr;
    QPushButton *BtnFindCust = nullptr, *BtnFindItem = nullptr;

    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    bool IsColHaveTotal(int ACol) override;
    void OnGetDataComplete() override;
    QVariantList DocOpenParams() const override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void DoFindBasic() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
    virtual std::unique_ptr<TOwnerSearchGUI> CreateCustSearchGui();

private:
    std::unique_ptr<TOwnerSearchGUI> CustGui;
    std::unique_ptr<TItemSearchGUI> ItemGui;
    QString FCustNames[2], FItemNames[2];
};

class TPurch_FrmRepSuppItem : public TSale_FrmRepCustItem
{
    Q_OBJECT
public:
    using TSale_FrmRepCustItem::TSale_FrmRepCustItem;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;

protected:
    std::unique_ptr<TOwnerSearchGUI> CreateCustSearchGui() override;
};
