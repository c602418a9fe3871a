#pragma once

// Shelf and barcode labels: the designer of label sheets (paper, labels on it and the text
// boxes of one label, whose texts mix words and tags printing fills from item data), and
// the window that prints labels of a list of items, one label per unit of quantity, or of
// the lines of a store document.

#include <QHash>
#include <QPointer>
#include <QVector>
#include <functional>
#include <QString>
#include <memory>
#include <vector>

#include "appcore/masterdata/SingleTable.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TMemoryRecordSet;
class TMyEdit;
class TStoreDoc;
class TStoreDetItem;
class TVStringGrid;
struct TItemBarcodeData;
namespace report {
class TVReportLabels;
class TRepDisplay;
class TVReportBase;
} // namespace report

namespace LabelContent {
// The tags a box's text may hold, in the order the designer offers them.
QStringList Tags();
// Fonts that draw a box as a barcode symbol.
QStringList BarcodeFonts();
// One row per text box: left, top, width, height, text, font name, size (cells missing
// from a line are empty); the lines end at the first empty one.
void Parse(const QString &Text, TMemoryRecordSet &Data);
QString Build(TMemoryRecordSet &Data);
} // namespace LabelContent

class TStore_FrmLabels : public TFrmSingleTable
{
public:
    explicit TStore_FrmLabels(QWidget *AOwner = nullptr);
    ~TStore_FrmLabels() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void NewRecordDefaults() override;
    bool DoSave() override;
    bool IsModified() override;
    int GetRepFldsCount() override { return 3; }
    void GetRepData(QList<TRepColumn> &Cols) override;
    TMemoryRecordSet *Data() const { return data.get(); }
    // Shows the content of the design on screen.
    void ShowContent();
    void PaperSizeChosen();

    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr, *EdtPWidth = nullptr, *EdtPHeight = nullptr,
            *EdtML = nullptr, *EdtMT = nullptr, *EdtMR = nullptr, *EdtMB = nullptr, *EdtLblWidth = nullptr,
            *EdtLblHeight = nullptr;
    QComboBox *CmbPaperSize = nullptr, *CmbOrient = nullptr;
    QSpinBox *SpnLblCount = nullptr;
    QLabel *EdtLabelData = nullptr;
    TVStringGrid *Grid1 = nullptr;
    TAbstractTable *Table1 = nullptr;
    TBounder *Bounder1 = nullptr;

protected:
    void FormCreate() override;

private:
    std::unique_ptr<TMemoryRecordSet> data;
    QWidget *FEditors[7] = {};
};

class TStore_FrmBarcodePrint : public TBaseForm
{
public:
    explicit TStore_FrmBarcodePrint(QWidget *AOwner = nullptr);
    ~TStore_FrmBarcodePrint() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    // Chooses the design at that position of the design list.
    void ChooseDesign(int Index);
    void FillDesigns();
    // Adds a line for an item code (false when no item has it) with one label.
    bool AddCode(const QString &Code, double Count = 1);
    void RemoveLine(int Index);
    void SetCount(int Index, double Count);
    void LoadItems();
    // Works out the labels and shows the preview (nothing without a design or labels).
    report::TRepDisplay *DoPreview();
    // The lines of a store document instead of the window's own.
    void SetWorkData(TStoreDoc *ADoc);
    void ToggleDetails();

    // The number of labels before each line, and all of them.
    int GetTotalLabelsCount();
    // The label barcode of a line (item code, and its unit, expiry or batch by kind).
    QString GetBarCodeParams(TStoreDetItem *Line);
    // The text of content row Row for line WorkIndex.
    QString GetFieldText(int Row);
    // The line a label number (from 1) belongs to; -1 past the last label.
    int LineOfLabel(int Label) const;

    TStoreDoc *Doc = nullptr;
    std::shared_ptr<report::TVReportLabels> MyRep;
    int Lbl = 0;
    int BCount = 0;
    int WorkIndex = 0;
    std::vector<int> BCounts;
    QPointer<report::TRepDisplay> RepForm;

    QComboBox *CmbLabels = nullptr;
    QWidget *PnlDetails = nullptr;
    TMyEdit *EdtPaper = nullptr, *EdtPWidth = nullptr, *EdtPHeight = nullptr, *EdtOrient = nullptr, *EdtML = nullptr,
            *EdtMT = nullptr, *EdtMR = nullptr, *EdtMB = nullptr, *EdtLblCount = nullptr, *EdtLblWidth = nullptr,
            *EdtLblHeight = nullptr;
    TVStringGrid *GridContent = nullptr, *GridItems = nullptr;
    QPushButton *BtnLoadItems = nullptr, *BtnPreview = nullptr, *BtnCancel = nullptr, *BtnDetails = nullptr;
    TAbstractTable *Table1 = nullptr;

    // The unit chosen for a label of an item with several units, and a batch number typed
    // for a batch label; the line dialogs by default, tests answer them.
    static std::function<int(QWidget *Owner, const QStringList &Units, const QVector<int> &UnitIds)> AskUnit;
    static std::function<QString(QWidget *Owner)> AskBatch;

protected:
    void FormCreate() override;
    bool FPopup = false;

private:
    void BuildLayout();
    void SetupItemsGrid();
    TStoreDetItem *Line(int Index) const;
    int LineCount() const;
    void ShowDesignDetails();

    std::unique_ptr<TStoreDoc> FOwnDoc;
    std::unique_ptr<TMemoryRecordSet> data;
    std::unique_ptr<TItemBarcodeData> BarcodeData;
    // The label barcode of each line, kept by the window.
    QHash<const TStoreDetItem *, QString> FLineBarcodes;
    TMyEdit *FCodeEditor = nullptr, *FCountEditor = nullptr;
};

// The same window printing the lines of a store document.
class TStore_FrmBarcodePopupPrint : public TStore_FrmBarcodePrint
{
public:
    explicit TStore_FrmBarcodePopupPrint(QWidget *AOwner = nullptr);
};

// Prints the labels of a document's lines (the document windows' barcode button).
void PrintDocumentBarCode(TStoreDoc *Doc);

void RegisterLabelForms();
