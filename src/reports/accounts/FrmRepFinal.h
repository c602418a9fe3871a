#pragma once

// The final accounts windows: one tab per stage of the final accounts (the top-level
// accounts of the chart, greatest code first), each with its debit side and its credit side
// as two account trees with their totals under them. The year's window computes the stages
// once when it opens; the period's window on its display button, with the stock values the
// user types. Both print the current tab through a report laid out in code from what the
// two trees show.

#include <QList>
#include <QString>

#include <memory>

#include "accounts/FinalAccounts.h"
#include "appcore/forms/BaseForm.h"
#include "reportengine/ReportCore.h"

class QLabel;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class TMyFloatEdit;

namespace report {
class TRepDisplay;
class TRepPeriodBox;
class TVR_Renderer;
} // namespace report

class TAccFinalRepForm : public TBaseForm
{
public:
    explicit TAccFinalRepForm(QWidget *AOwner = nullptr);
    ~TAccFinalRepForm() override;

    QWidget *PanTop = nullptr;
    QPushButton *BtnPreview = nullptr;
    QPushButton *Btn_HideLevel = nullptr;
    QPushButton *Btn_ShowLevel = nullptr;
    QTabBar *TabControl1 = nullptr;
    QWidget *TabPage = nullptr;
    QWidget *R_Panel = nullptr;
    QWidget *L_Panel = nullptr;
    QLabel *R_Panel_T = nullptr;
    QLabel *L_Panel_T = nullptr;
    QLabel *R_Panel_B = nullptr;
    QLabel *L_Panel_B = nullptr;
    QTreeWidget *R_Tree = nullptr;
    QTreeWidget *L_Tree = nullptr;

    // The stages as the engine gives them: per stage and side the rows, the side names, the
    // totals, and the names of the stages' top-level accounts one per line.
    TFinalRepData WorkLists;
    // Per side, the nodes shown, in display order: the printed rows.
    QList<QTreeWidgetItem *> RepLists[2];
    int RepMaxLevel[2] = {0, 0};
    int TreeLevel = 0;
    int MaxLevel = 0;
    int WorkIndex = -1;

    // The tabs of the stages the chart has (one per top-level account, at most four), the
    // first selected and shown.
    void ShowTabs();
    void TabControl1Change();
    void Btn_ShowLevelClick();
    void Btn_HideLevelClick();
    // The preview of the current tab; none without the print right or without a row.
    report::TRepDisplay *BtnPreviewClick();
    // Prints the current tab through Renderer (the printer when none); nothing without the
    // print right or without a row to print.
    bool PrintReport(const std::shared_ptr<report::TVR_Renderer> &Renderer = nullptr);

    // The text of a node's cell: column 0 its value (a negative in brackets), 1 its name.
    QString NodeText(QTreeWidgetItem *Node, int Column) const;
    // The deepest level over all nodes of a tree, or over the shown ones only.
    static int GetMaxLevel(QTreeWidget *Tree, bool VisibleOnly);
    static int NodeLevel(QTreeWidgetItem *Node);

    // The printout: its report object, the number of rows it prints, and whether the two
    // sides print one below the other (a side deeper than four levels) rather than side by
    // side.
    report::TReportCore *MyRep() const { return FRep.get(); }
    int RepRowsCount() const;
    bool SidesStacked() const;
    // The texts of the printout's fields: the period line (1), the company (1601 to 1603),
    // the tab (10001), a side's title (15000 + side) and total (35000 + side); a row's
    // column (25000 + 100 * side + column).
    QString MyRepReadTextField(int Code) const;
    QString MyRepReadDataField(int Row, int Code) const;

protected:
    void FormCreate() override;
    void LoadFormStrings() override;

    // Brings the stock value into the goods accounts before the year is computed.
    void UpdateStoreStock();
    void ResetTabs();
    void LoadTree(int Side, const TShortDalilItems &List);
    void AdjustLevel(int Side);
    void PaintNodes(QTreeWidget *Tree);
    void CreateReport();
    void BuildPage();
    void CreateCol(int Side, int Deepest, double Start, double Width, bool Tagged);
    // Which side a printed row shows and its place in that side, in the stacked printout.
    void StackedRow(int Row, int &Side, int &Index) const;

    QTreeWidget *WorkTrees[2] = {nullptr, nullptr};
    QLabel *TopPanels[2] = {nullptr, nullptr};
    QLabel *BottomPanels[2] = {nullptr, nullptr};
    bool FStarted = false;
    report::TRepPropsData FRepProps;
    std::shared_ptr<report::TReportCore> FRep;
    // The side whose block the stacked printout is printing.
    int FPrintSide = 0;
};

// The final accounts of the year to date.
class TAcc_FrmRepFinal : public TAccFinalRepForm
{
public:
    explicit TAcc_FrmRepFinal(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    void FormCreate() override;
};

// The final accounts of a chosen period, with the stock at its start and at its end typed
// by the user.
class TAcc_FrmRepFinalPeriod : public TAccFinalRepForm
{
public:
    explicit TAcc_FrmRepFinalPeriod(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    report::TRepPeriodBox *Period = nullptr;
    QPushButton *BtnDisplayReport = nullptr;
    TMyFloatEdit *edtStockStart = nullptr;
    TMyFloatEdit *edtStockEnd = nullptr;
    QLabel *LblStockStart = nullptr;
    QLabel *LblStockEnd = nullptr;
    int Fd = 0;
    int Td = 0;

    void BtnDisplayReportClick();

protected:
    void FormCreate() override;
    void LoadFormStrings() override;
};

void RegisterFinalAccountsReports();
