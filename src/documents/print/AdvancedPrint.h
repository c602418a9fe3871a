#pragma once

// The window in which the printers of a document type are kept per branch: for each entry
// the printer, whether it is in use, the copies, whether pages repeat and the layout.

#include <memory>

#include "appcore/forms/BaseForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QWidget;
class TMemoryRecordSet;

class TAdmn_FrmAdvancedPrint : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmn_FrmAdvancedPrint(QWidget *AOwner = nullptr);
    ~TAdmn_FrmAdvancedPrint() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The columns of the entries' record set.
    enum { colId = 0, colDocType, colUsed, colName, colCopies, colRepeat, colRepId, colDeleted };
    // At most this many entries per type and branch.
    static constexpr int MaxEntries = 5;

    QLabel *LblDocType = nullptr;
    QComboBox *CmbDocType = nullptr;
    QLabel *LblBranch = nullptr;
    QComboBox *CmbBranches = nullptr;
    QPushButton *BtnRefreshPrinters = nullptr;
    QListWidget *LstPrnters = nullptr;
    QLabel *LblPrntName = nullptr;
    QComboBox *CmbPrntName = nullptr;
    QLabel *LblCopies = nullptr;
    QSpinBox *EdtPrntCopies = nullptr;
    QLabel *LblRep = nullptr;
    QComboBox *CmbRep = nullptr;
    QCheckBox *ChkUsed = nullptr;
    QCheckBox *ChkReapt = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;
    QWidget *PnlPrinters = nullptr; // hidden: the three printer lists
    QComboBox *CmbPrinterNormal = nullptr;
    QComboBox *CmbPrinterThermal = nullptr;
    QComboBox *CmbPrinterBarCode = nullptr;

    TMemoryRecordSet *Records() const { return FRecords.get(); }

    void LoadPrinters();
    void CmbDocTypeClick();
    void DisplayData(int Index);
    void PutDataFromControls();
    void BtnRefreshClick();
    void BtnAddClick();
    void BtnDeleteClick();
    // True when the entries were stored.
    bool BtnSaveClick();

protected:
    void FormCreate() override;
    void LangChanged() override;
    // A layout added, renamed or deleted in Print Settings is offered (or no longer) at once.
    bool event(QEvent *e) override;

private:
    void ApplyTexts();
    // The layouts list: the document type's own layout, then every stored layout.
    void FillReps();
    // The row of the selected list entry; -1 when none.
    int SelectedRow() const;
    bool CheckRights();

    std::unique_ptr<TMemoryRecordSet> FRecords;
    bool FShowing = false;
};

// Registers the window class (program start).
void RegisterAdvancedPrint();
