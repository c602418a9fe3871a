#pragma once

// The price checker: a customer-facing window where a scanned or typed item code shows the
// item's code, names, unit and sale price in large letters. The code is read as the point of
// sale reads it (a line of a new invoice that is never saved); nothing is written.

#include <memory>

#include "appcore/forms/BaseForm.h"

class QLabel;
class QPushButton;
class QWidget;
class TMyEdit;
class TSaleDoc;
class TSaleModule;
class TStoreDetItem;

class TSale_FrmCustomerQuery : public TBaseForm
{
    Q_OBJECT
public:
    explicit TSale_FrmCustomerQuery(QWidget *AOwner = nullptr);
    ~TSale_FrmCustomerQuery() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // Key 12 clears, 13 looks the code up; other keys do nothing.
    void NumBadCallBack(int Key);
    // Shows the item of Code; an unknown code beeps twice and clears.
    void SearchForItem(const QString &Code);
    void DisplyItemData();
    void ClearMyForms();
    // The window's one-second tick: sixty ticks after the last change of the code it clears.
    void DoTimeUpdate() override;
    int CodeCounter = 0;

    TMyEdit *EdtItemCode = nullptr;
    QPushButton *btnSearch = nullptr;
    QWidget *Panel1 = nullptr, *PanNums = nullptr;
    QLabel *lblCode = nullptr, *lblNameA = nullptr, *lblNameL = nullptr, *lblUnit = nullptr, *lblPrice = nullptr;
    TSaleModule *Module() const { return FModule.get(); }
    TStoreDetItem *Item = nullptr;

protected:
    void FormCreate() override;
    void LoadFormStrings() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<TSaleModule> FModule;
    TSaleDoc *FDoc = nullptr;
};

// Shows the price checker maximised and returns when it is closed.
void ShowPriceChecker();
void RegisterPriceCheckForms();
