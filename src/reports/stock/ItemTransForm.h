#pragma once

// The movement of one item in one store: a previous-balance row, then every stock line of
// the period with the running stock, shown in any unit of the item (chosen after the display
// without fetching again). A double click opens the document of a row. Other windows open it
// for an item through the stores' item-movement hook.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "reportengine/forms/RepFormBases.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBaseSearchResult;
class TCustomVStringGrid;
class TItemSearchGUI;

namespace report {
class TRepPeriodBox;
}

class TStore_FrmItemTrans : public report::TGnrl_FrmBaseRepGridMem
{
    Q_OBJECT
public:
    // Record-set columns of the movement.
    enum : int { ColDate = 0, ColType = 1, ColInQty = 4, ColInUnit = 5, ColOutQty = 6, ColOutUnit = 7, ColStock = 8,
                 ColBaseStock = 9 };
    // The first grid column of each group caption: the document, in, out, stock.
    inline static const QList<int> HeaderGroups{0, 4, 6, 8};

    explicit TStore_FrmItemTrans(QWidget *AOwner = nullptr);
    ~TStore_FrmItemTrans() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The filters of the last display.
    int Fd = 0, Td = 0;
    int StoreId = 0;
    // The chosen item and unit.
    quint32 ItemId = 0;
    QString ItemCode;
    quint8 UnitId = 0;
    int UnitFactor = 1;
    QList<int> UnitFactors;

    QLabel *LblStore = nullptr, *LblItem = nullptr, *LblUnit = nullptr;
    QComboBox *CmbStores = nullptr, *CmbItemName = nullptr, *CmbUnits = nullptr;
    QLineEdit *EdtItemCode = nullptr;
    QPushButton *BtnFindItem = nullptr, *BtnDisplayReport = nullptr, *BtnPreview = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    TCustomVStringGrid *HeaderGrid = nullptr, *Grid1 = nullptr;
    std::unique_ptr<TItemSearchGUI> ItemGui;

    virtual void LoadStores();
    // The item chosen in the item field (or handed in by the opener).
    void SelectItemCallback(TBaseSearchResult *Item);
    // Takes the item of that id; false when there is none.
    bool SelectItemById(quint32 Id);
    void CmbUnitsClick();
    void BtnDisplayReportClick();
    void Grid1DblClick();
    QStringList HeaderTexts() const { return FHeader; }

    QString GetSql() override;
    void OnGetDataComplete() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    int GetColAlignment(int ACol) override;
    void RepGridColsChanged() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    // Opens the window (or the one already open) on the item in the store over the period;
    // 0 days leave that end open, store 0 takes the user's work store.
    static void ShowItemTrans(quint32 ItemId, const QString &ItemCode, const QString &ItemName, int Fd, int Td,
                              int StoreId);

protected:
    void FormCreate() override;

private:
    void LoadUnits();
    void ShowItemName();
    QStringList FHeader;
    QString FItemName;
    bool FCreated = false;
};

void RegisterItemTransForm();
