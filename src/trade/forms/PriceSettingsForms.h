#pragma once

// The price list editor: the prices of many items seen and changed at once. For a range of
// item codes, or for the items an item search gives, one row per item unit shows its group,
// five sale prices, purchase price, cost and five profit percents. Cells are edited one by
// one, a column of the selected rows is recomputed by a formula ("Price1 = P.Price * 1.30 +
// 0"), and the group or the profits of one row are copied to the selected rows. Nothing is
// written until Save.

#include <QString>
#include <memory>

#include "appcore/forms/BaseForm.h"
#include "stores/StoreConsts.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class TListStoreItem;
class TListStoreItems;
class TMyFloatEdit;
class TMyIntEdit;
class TVStringGrid;

// The formula of one column: changed column = read column (* or /) factor (+ or -) addend.
class TSale_FrmPriceModDlg : public TBaseForm
{
public:
    explicit TSale_FrmPriceModDlg(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    // Columns: the offered columns, each a caption and its grid column; Index the changed one.
    void SetWorkData(const QList<QPair<QString, int>> &Columns, int Index);
    // With "/" a factor of 0 becomes 1 (no division by zero).
    void EdtMullExit();
    // What the dialog ended with: the read column, the factor (a reciprocal for "/") and the
    // addend (negated for "-"), each as typed, to four decimals.
    int ReadColumn() const;
    Money Factor();
    Money Addend();

    int FWorkIndex = -1;
    QComboBox *CmbSrcCol = nullptr;
    QComboBox *CmbModCol = nullptr;
    QComboBox *CmbMull = nullptr;
    TMyFloatEdit *EdtMull = nullptr;
    QComboBox *CmbAdd = nullptr;
    TMyFloatEdit *EdtAdd = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
    QGroupBox *GrpExamples = nullptr;
    QLabel *LblExplain = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override;
};

class TSale_FrmAdvancedPriceSettings : public TBaseForm
{
public:
    explicit TSale_FrmAdvancedPriceSettings(QWidget *AOwner = nullptr);
    ~TSale_FrmAdvancedPriceSettings() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    // Loads the rows of the code range, or of an item search when both codes are 0.
    void BtnDisplayReportClick();
    bool BtnSaveClick();
    void SelectAll();
    void SelectNone();
    void SelectReverse();
    // Recomputes one column (5 to 16) of the selected rows through the formula dialog.
    void DoModifyCol(int Column);
    void ApplyGroup();
    void ApplyProfit();
    void GotoItem();
    // Passes when nothing is unsaved, or the user saved or dropped it.
    bool CheckModified();
    // Fails silently for an empty list, with a warning when no row is selected.
    bool CheckSelected();
    QString CellText(int Col, int Row);

    TListStoreItems *List() const { return FWList.get(); }
    int CurrentIndex() const { return FWItemIndex; }
    TSale_FrmPriceModDlg *ModForm() const { return FModForm; }

    QString SearchTmpSql;
    TUnitUseFlag UnitNo = ufSale;

    QGroupBox *GrpDisplayUnit = nullptr;
    QRadioButton *RbSaleUnit = nullptr;
    QRadioButton *RbPurchUnit = nullptr;
    QRadioButton *RbReportUnit = nullptr;
    QGroupBox *grpCode = nullptr;
    TMyIntEdit *edtFrom = nullptr;
    TMyIntEdit *edtTo = nullptr;
    QPushButton *BtnDisplayReport = nullptr;
    QPushButton *BtnPreview = nullptr;
    QGroupBox *grpProfitAndPrice = nullptr;
    QCheckBox *chkPriceToProfit = nullptr;
    QCheckBox *chkProfitToPrice = nullptr;
    TVStringGrid *GridItems = nullptr;
    QComboBox *CmbItemCats = nullptr;
    TMyFloatEdit *EdtPrice = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnSelectAll = nullptr;
    QPushButton *BtnSelectNone = nullptr;
    QPushButton *BtnSelectReverse = nullptr;
    QLabel *LblUpdate = nullptr;
    QLabel *lblSelect = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MnuModifyColumn = nullptr;
    QMenu *pm1 = nullptr;
    QAction *MnuGotoItem = nullptr;
    QAction *MnuApplyGroup = nullptr;
    QAction *MnuApplyProfit = nullptr;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void SetupGrid();
    void AdjustGridRows();
    void FillItemCats();
    TListStoreItem *CurrentItem();
    void ToggleCurrent();

    std::unique_ptr<TListStoreItems> FWList;
    TSale_FrmPriceModDlg *FModForm = nullptr;
    int FWItemIndex = -1;
};

void RegisterPriceSettingsForms();
