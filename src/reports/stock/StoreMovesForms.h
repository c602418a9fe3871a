#pragma once

// Item movements totalled over a period: the lines of one monitoring centre in the documents
// of one main type and branch, and the issues or receipts of one store, direct or by
// transfer, from which a double click opens an item's movement in that store.

#include <QString>

#include "reports/common/RepGridWindow.h"

class TStore_FrmRepCcTrans : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmRepCcTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The filters of the last display.
    int BranchId = 0, ItemCcId = 0, TransTypeId = 0;

    QWidget *PanBranch = nullptr, *PanPayment = nullptr, *PanSelector = nullptr;
    QLabel *LblBranch = nullptr, *Label2 = nullptr, *Lbl_Flags = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbType = nullptr, *CmbItemsCc = nullptr;

    // Shows the report once a branch, a centre and a main type are chosen.
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    int GetColAlignment(int ACol) override;
    bool IsColHaveTotal(int ACol) override;
    void OnGetDataComplete() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    void LoadBranches();
    void LoadItemsCc();
    void LoadMainTypes();
    bool FCreated = false;
};

class TStore_FrmRepItemOut : public TRepGridWindow
{
    Q_OBJECT
public:
    // The kinds of movement, by number: issues direct, by transfer, all; receipts likewise.
    enum : int { KindOutDirect = 1, KindOutTransfer, KindOutAll, KindInDirect, KindInTransfer, KindInAll };

    explicit TStore_FrmRepItemOut(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The filters of the last display.
    int StoreId = 0, FlagId = 0, TransType = 0;

    QLabel *LblStore = nullptr, *LblFlags = nullptr, *LblType = nullptr;
    QComboBox *CmbStores = nullptr, *CmbFlags = nullptr, *CmbType = nullptr;
    // Hidden: their captions are the kinds' names in the window's language.
    QLabel *LblOutDirect = nullptr, *LblOutTransfare = nullptr, *LblOutAll = nullptr, *LblInDirect = nullptr,
           *LblInTransfare = nullptr, *LblInAll = nullptr;

    void LoadTypes();
    void BtnDisplayReportClick() override;
    // Opens the movement of the row's item in the store over the period of the display.
    void Grid1DblClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    int GetColAlignment(int ACol) override;
    bool IsColHaveTotal(int ACol) override;
    void OnGetDataComplete() override;
    void LoadFormStrings() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    void LoadFlags();
    bool FCreated = false;
};

void RegisterStoreMovesForms();
