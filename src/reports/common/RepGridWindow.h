#pragma once

// The report window most reports are: a filter panel with the period and the Display and
// Preview buttons over a grid of the rows one statement gives, a footer of column totals
// under the money columns, the rows of returns drawn apart, a double click that opens the
// document of a row, and the printed table with the filters over it (A4 landscape unless
// the user set the page up or the window has a stored design).
//
// A window derived from it, in its constructor: adds its filter panels (AddFilterPanel,
// AddLabelCombo), makes its grid (MakeGrid), tells the column kinds (SetColKind,
// SetMoneyCols), the footer (SetFooterCols) and how returns are drawn (SetNegativeRow);
// fills its lists in FormCreate; reads its filters in ReadFilters; answers GetSql and the
// header texts (HeaderText 10, 12 ...; 11 is the period).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "appcore/forms/FormClasses.h"
#include "foundation/Money.h"
#include "reportengine/forms/RepFormBases.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TCustomVStringGrid;
class TDateEdit;

namespace report {
class TVR_Section;
}

// How a column's value is shown.
enum TRepColKind { rkText, rkDate, rkMoney, rkPayName };
// How the row of a negative value is drawn.
enum TRepRowStyle { rrNone, rrWhiteOnRed, rrRedUnderlined };

class TRepGridWindow : public report::TGnrl_FrmBaseRepGrid
{
    Q_OBJECT
public:
    explicit TRepGridWindow(QWidget *AOwner = nullptr);
    ~TRepGridWindow() override;

    // The period of the last display (day numbers, 0 = open).
    int Fd = 0, Td = 0;

    QWidget *PanBack = nullptr, *PanTop = nullptr, *PanLeft = nullptr, *PanFilter = nullptr;
    QCheckBox *ChkFrom = nullptr, *ChkTo = nullptr;
    QLabel *lblFrom = nullptr, *LblTo = nullptr;
    TDateEdit *dpFromDate = nullptr, *dpToDate = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr;
    TCustomVStringGrid *Grid1 = nullptr, *FooterGrid = nullptr;

    // Reads the period and the filters (ReadFilters) and shows the report; a period that ends
    // before the working one is refused in words (DayBeforePeriodRefused).
    virtual void BtnDisplayReportClick();
    virtual void ReadFilters() {}
    // Sets the period another window asks for: an end above 0 is ticked and set, an end of 0
    // is unticked and shows today.
    void SetPeriodEnds(int FromDate, int ToDate);
    // Opens the document of the current row: its type is the second-to-last field, its id
    // the last one; DocOpenParams are passed to the opener.
    virtual void Grid1DblClick();
    virtual QVariantList DocOpenParams() const { return {}; }

    // The exact sum of a column of the rows (amounts summed as scaled integers).
    Money ColTotal(int Col) const;
    // The texts the footer shows, cell by cell (cell 0 is the "Total" caption).
    QString FooterText(int Cell) const { return FFooter.value(Cell); }
    QStringList FooterTexts() const { return FFooter; }
    // Whether data row Row (0-based) is drawn as a negative row.
    bool IsNegativeRow(int Row) const;
    // The text of report column Col of data row Row as the grid shows it.
    QString CellText(int Col, int Row);

    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    QVariant GetGridColValue(int ACol, int ARow, const QVariant &Value) override;
    bool IsColHaveTotal(int ACol) override;
    // A money column is as wide as the total the footer shows under it (bold).
    int GetColMinWidth(int ACol) override;
    void OnGetDataComplete() override;
    void DisplayReport() override;
    void RepGridColsChanged() override;
    int GetColAlignment(int ACol) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;

protected:
    void FormCreate() override;
    void LangChanged() override;
    void resizeEvent(QResizeEvent *e) override;

    // A panel of the filter area (on the first or second line under the period).
    QWidget *AddFilterPanel(const char *Name, int Line = 0);
    // A caption and a drop-down list in a panel.
    QComboBox *AddLabelCombo(QWidget *Panel, QLabel *&Label, const char *LabelName, const char *ComboName,
                             int Width = 140);
    // The report grid: one column per width, with the captions of the design language.
    void MakeGrid(const QList<int> &Widths, const QStringList &Captions);
    void SetColKind(int Col, TRepColKind Kind);
    // How column ACol is shown (a text where no kind was set).
    TRepColKind ColKind(int ACol) const;
    // Columns First..Last are amounts with a printed total.
    void SetMoneyCols(int First, int Last);
    // The footer: cell 0 under the columns before First, cell i under column First + i - 1,
    // up to Last. Called again, the footer keeps its place and takes the new cells.
    void SetFooterCols(int First, int Last);
    // One footer cell set apart from the column sums (a window whose cell is not a total sets
    // it after OnGetDataComplete).
    void SetFooterText(int Cell, const QString &Text);
    // Rows whose column Col is below 0 are drawn in Style (the underline from FromCol on).
    void SetNegativeRow(int Col, TRepRowStyle Style, int FromCol = 0);
    // The rows are kept in memory (the window may change them).
    void SetDataInMemory(bool Value) { FInMemory = Value; }
    // The height of the printed table header: Rows printed rows (the filter lines and the
    // captions' row) and PlusMm millimetres; SetBand sets the band itself to it too. Rows 0
    // keeps the engine's height and prints no header fields.
    void SetHeaderHeight(double Rows, double PlusMm, bool SetBand = false)
    {
        FHeaderRows = Rows;
        FHeaderPlus = PlusMm;
        FHeaderBand = SetBand;
    }
    // A4 landscape unless the user set the page up or the window has a stored design;
    // otherwise the engine's page.
    void SetLandscape(bool Value) { FLandscape = Value; }
    // The printed "Total" caption spans the columns up to LastCol, from Top millimetres
    // (by default the columns before the footer's first amount, 1 mm).
    void SetTotalCaption(int LastCol, double Top)
    {
        FTotalLast = LastCol;
        FTotalTop = Top;
    }

    // The printed header fields; by default 10 (what is shown) at the left, 11 (the period)
    // at the right, and 12 (the other filters) on the second line.
    virtual void AddHeaderFields(report::TVR_Section *Sec, double H);
    // The header of the totals windows: 10 (the period) at the right of the first line, 11 at
    // its left and 12 under it.
    void AddPeriodFirstFields(report::TVR_Section *Sec, double H);
    // The texts of the header fields; 11 is the period of the last display.
    virtual QString HeaderText(int Code);
    // The height in millimetres of a printed row.
    double RowMm() const;

    // The payment type names by type (for rkPayName columns), reloaded on a language change.
    QStringList PayList;

    QHBoxLayout *lineLayout(int Line);

private:
    void fillFooter(bool Zero);
    int FooterCells() const { return FFootLast >= FFootFirst ? FFootLast - FFootFirst + 2 : 0; }

    std::vector<TRepColKind> FKinds;
    std::vector<bool> FTotals;
    QStringList FFooter;
    QString FFooterTotal; // the total's name the footer's first cell was given
    int FFootFirst = -1, FFootLast = -2;
    int FNegCol = -1, FNegFrom = 0;
    TRepRowStyle FNegStyle = rrNone;
    bool FInMemory = false;
    bool FLandscape = true;
    double FHeaderRows = 3, FHeaderPlus = 1;
    bool FHeaderBand = false;
    int FTotalLast = -2;
    double FTotalTop = 1;
    QVBoxLayout *FLines = nullptr;
    QList<QHBoxLayout *> FLineRows;
};

// Registers a report window class by name, as a child of the main window.
template <class T>
void RegisterReportWindow(const QString &ClassName, const QString &Parent = QStringLiteral("TGnrl_FrmBaseRepGrid"))
{
    RegisterFormClass<T>(ClassName, true, Parent);
}
