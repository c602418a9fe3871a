#pragma once

// The "Report Format" dialog of grid reports: the grid's columns (hidden or not, printed
// width in millimetres) and the page (orientation, paper, sizes, margins). OK writes the
// page into the caller's report style; the columns are left for the caller to apply.

#include "appcore/RepStyle.h"
#include "appcore/forms/BaseForm.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TCustomVStringGrid;
class TMyFloatEdit;

namespace report {

class TGnrl_FrmBaseRepGridProp : public TBaseForm {
public:
    explicit TGnrl_FrmBaseRepGridProp(QWidget *AOwner = nullptr);

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool DoInitializeComponent(QObject *Component) override;
    void LangChanged() override;

    // Fills the window from the grid's columns and the caller's style; OK writes into
    // ORepStyle, which must outlive the window.
    void SetWorkData(TCustomVStringGrid *Grid, TRepStyle &ORepStyle);
    TGridCol ColsData(int Index) const;
    const std::vector<TGridCol> &GridCols() const { return FColsData; }

    QGroupBox *GrpOrient = nullptr;
    QRadioButton *RadOrientPort = nullptr;
    QRadioButton *RadOrientLand = nullptr;
    QGroupBox *GrpPaper = nullptr;
    QLabel *LblPaperSize = nullptr;
    QComboBox *CmbPaperSize = nullptr;
    QLabel *LblPageWidth = nullptr;
    TMyFloatEdit *EdtPageWidth = nullptr;
    QLabel *LblPageHeight = nullptr;
    TMyFloatEdit *EdtPageHeight = nullptr;
    QGroupBox *GrpMargins = nullptr;
    QLabel *LblTop = nullptr;
    TMyFloatEdit *EdtTop = nullptr;
    QLabel *LblLeft = nullptr;
    TMyFloatEdit *EdtLeft = nullptr;
    QLabel *LblBottom = nullptr;
    TMyFloatEdit *EdtBottom = nullptr;
    QLabel *LblRight = nullptr;
    TMyFloatEdit *EdtRight = nullptr;
    QLabel *LblCols = nullptr;
    QListWidget *LstCols = nullptr;
    QLabel *LblColName = nullptr;
    QCheckBox *ChkHideColumn = nullptr;
    QLabel *LblColWidth = nullptr;
    TMyFloatEdit *EdtColWidth = nullptr;
    QCheckBox *ChkDefault = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void LstColsClick();
    void BtnOkClick();

private:
    void ShowWorkStyle();
    QList<QLabel *> FMmLabels;
    int FCurrentCol = -1;
    std::vector<TGridCol> FColsData;
    TRepStyle FRepStyle;
    TRepStyle *RepStyle = nullptr;
};

// Runs the dialog on a grid and a style: true after OK, with the column settings and
// whether they are to become the window's default layout.
bool RunGridPropDialog(QWidget *Owner, TCustomVStringGrid *Grid, TRepStyle &Rs, std::vector<TGridCol> &Cols,
                       bool &AsDefault);

} // namespace report
