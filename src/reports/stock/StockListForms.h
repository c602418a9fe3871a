#pragma once

// The simpler stock report windows: the movement totals of many items in one store, the
// units, the item groups, the items with their prices, the items of a store at their reorder
// level, and the same list shown once as a notice when the program starts.

#include <QList>
#include <QString>
#include <QStringList>

#include "reportengine/forms/RepFormBases.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TCustomVStringGrid;

namespace report {
class TRepPeriodBox;
}

// A row of filters over the grid, the display and preview buttons, the rows.
class TStockListWindow : public report::TGnrl_FrmBaseRepGrid
{
    Q_OBJECT
public:
    explicit TStockListWindow(QWidget *AOwner, const QList<int> &Widths);

    QHBoxLayout *FilterRow = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;

    virtual void BtnDisplayReportClick() { DisplayReport(); }

protected:
    void FormCreate() override;
    void ShowMsg(const char *Key, const char *Latin, const char *Arabic);
};

// The opening stock, what came in and went out in the period and the closing stock of the
// chosen items in a store.
class TStore_FrmItemsTrans : public TStockListWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmItemsTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int Td = 0, Fd = 0, StoreId = 0;
    QString SearchTmpSql;

    QLabel *LblStore = nullptr;
    QComboBox *CmbStores = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    QCheckBox *ChkAllItems = nullptr;
    TCustomVStringGrid *FooterGrid = nullptr;

    virtual void LoadStores();
    void BtnDisplayReportClick() override;
    void Grid1DblClick();
    QStringList FooterTexts() const { return FFooter; }

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    int GetColAlignment(int ACol) override;
    bool IsColHaveTotal(int ACol) override;
    void DisplayReport() override;
    void OnGetDataComplete() override;
    void RepGridColsChanged() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    void LoadFormStrings() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    QStringList FFooter;
};

class TStore_FrmRepUnits : public TStockListWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmRepUnits(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;
    void LoadFormStrings() override;
};

class TStore_FrmRepGroups : public TStockListWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmRepGroups(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;
    void LoadFormStrings() override;
};

class TStore_FrmRepItems : public TStockListWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmRepItems(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QString SearchTmpSql;

    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    int GetColAlignment(int ACol) override;
    void LoadFormStrings() override;
};

// The items of a store that have fallen to their reorder level.
class TStore_FrmItemsReorder : public TStockListWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmItemsReorder(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QLabel *LblStore = nullptr;
    QComboBox *CmbStores = nullptr;

    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    void LoadFormStrings() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    virtual QString StoreName() const;
    bool FCreated = false;
};

// The reorder list of the user's first store, shown once at start.
class TStore_FrmReorderNotify : public TStore_FrmItemsReorder
{
    Q_OBJECT
public:
    explicit TStore_FrmReorderNotify(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The store of the notice (the user's first store) and its name.
    inline static int NoticeStoreId = 0;
    inline static QString NoticeStoreName;

    QWidget *PanPopup = nullptr;
    QPushButton *BtnClose = nullptr;
    QLineEdit *EdtStoreName = nullptr;

    QString GetSql() override;
    void LoadFormStrings() override;
    void LangChanged() override;

    // Shows the notice when the setting asks for it, the user has a store, may use the
    // window and the store has items at their reorder level.
    static void ShowReorderNotify();

protected:
    void FormCreate() override;
    QString StoreName() const override;
};

void RegisterStockListForms();
