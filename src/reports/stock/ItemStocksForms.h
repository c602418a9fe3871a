#pragma once

// The stock of one item in every store (and its variant with the last sale price, which the
// document line grid opens for the item of a line), and the stock of chosen items with one
// column per store.

#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/SimpleStringList.h"
#include "reportengine/forms/RepFormBases.h"

class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TBaseSearchResult;
class TCustomVStringGrid;
class TItemSearchGUI;

class TStore_FrmRepItemStocks : public report::TGnrl_FrmBaseRepGrid
{
    Q_OBJECT
public:
    explicit TStore_FrmRepItemStocks(QWidget *AOwner = nullptr);
    ~TStore_FrmRepItemStocks() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    quint32 ItemId = 0;
    QString ItemCode;
    std::unique_ptr<TItemSearchGUI> ItemGui;

    QWidget *PanTop = nullptr;
    QLabel *LblItem = nullptr;
    QLineEdit *EdtItemCode = nullptr;
    QComboBox *CmbItemName = nullptr;
    QPushButton *btnFindItem = nullptr, *BtnDisplayReport = nullptr, *BtnPreview = nullptr;
    TCustomVStringGrid *Grid1 = nullptr, *FooterGrid = nullptr;

    void SelectItemCallback(TBaseSearchResult *Item);
    void BtnDisplayReportClick();
    QStringList FooterTexts() const { return FFooter; }

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    int GetColAlignment(int ACol) override;
    bool IsColHaveTotal(int ACol) override;
    void OnGetDataComplete() override;
    void RepGridColsChanged() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    void LoadFormStrings() override;

protected:
    void FormCreate() override;
    // What a chosen item adds; nothing here.
    virtual void ItemChosen() {}
    QStringList FFooter;
};

// The same stocks with the last sale price, for an item handed in (no filters).
class TStore_FrmRepItemStocksX : public TStore_FrmRepItemStocks
{
    Q_OBJECT
public:
    explicit TStore_FrmRepItemStocksX(QWidget *AOwner = nullptr);
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;

    // Opens the window on the item and shows its stocks.
    static void ShowItemStocks(quint32 ItemId, const QString &Code, const QString &Name);

protected:
    void FormCreate() override;
};

class TStore_FrmRepItemsStocks : public report::TGnrl_FrmBaseRepGrid
{
    Q_OBJECT
public:
    explicit TStore_FrmRepItemsStocks(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QString SearchTmpSql;
    // One store caption per store column, the store id as its data.
    TSimpleStringList GCaptions;

    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;

    void BtnDisplayReportClick();
    QString GetSql() override;
    void OnGetDataComplete() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void LoadFormStrings() override;

protected:
    void FormCreate() override;
};

void RegisterItemStocksForms();
