#pragma once

// The items errors wizard: after item data changed while work went on (a store method, the
// units, their factors), it lists the document lines that no longer agree with their items
// and the batch items whose stock went below zero, opens their documents and items, and
// fixes a line where a fix exists. The checks and fixes are named scripts.

#include <memory>

#include "appcore/forms/BaseForm.h"
#include "reportengine/ReportCore.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TCustomVStringGrid;
class TWizard;
namespace report {
class TGnrlBaseRepGrid;
}

class TStore_FrmCheckItemsErros : public TBaseForm
{
public:
    explicit TStore_FrmCheckItemsErros(QWidget *AOwner = nullptr);
    ~TStore_FrmCheckItemsErros() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    void GoNext();
    void GoBack();
    // The page on screen (0 the introduction, 1 to 4 the checks).
    int Page() const;
    TCustomVStringGrid *Grid(int Page) const { return Page >= 1 && Page <= 4 ? FGrids[Page - 1] : nullptr; }
    // Rows found by a check page.
    int RowCount(int Page) const;
    void ShowItemData();
    void ShowItemTrans();
    void FixSelectedItem();
    void OpenRowDocument();

    // The fixes (true when the script ran without an error).
    bool ConvStoreMethod(quint32 ItemId);
    bool FixUnits(quint32 ItemId, quint32 DetId, int Option);
    bool FixUnitsFactors();

    QStackedWidget *Pages = nullptr;
    QLabel *LblStep = nullptr;
    QPushButton *BtnBack = nullptr, *BtnNext = nullptr, *BtnCancel = nullptr, *BtnItemData = nullptr,
                *BtnItemTrans = nullptr, *BtnFix = nullptr;
    QRadioButton *RdoMethodAvg = nullptr, *RdoMethodDocs = nullptr, *RdoUnitIn = nullptr, *RdoUnitOut = nullptr;

protected:
    void FormCreate() override;

private:
    void LoadPage(int Page);
    void StepDone(int Step, int Count);
    // The selected row's value in a column counted from the end (1 the last); 0 without one.
    qint64 RowValueFromEnd(int Page, int FromEnd) const;
    QString RowText(int Page, int Col) const;
    int SelectedDataRow(int Page) const;

    std::unique_ptr<TWizard> Wizard;
    TCustomVStringGrid *FGrids[4] = {};
    report::TRepPropsData FProps[4];
    std::shared_ptr<report::TGnrlBaseRepGrid> FReps[4];
};

void RegisterCheckItemsErrorsForm();
