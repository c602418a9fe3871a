#pragma once

// The cell editors of the store document line grid: what may be typed into which column of
// which line, how a cell's value goes into the line and back, the dialogs some columns open
// instead of typing, and the cursor's way through a row (Enter and Tab). The line's own
// arithmetic and checks stay with the line; the editors only call them.

#include <QList>
#include <functional>
#include <memory>

#include "documents/forms/DocGridManager.h"
#include "stores/ItemSearch.h"
#include "stores/docs/StoreDocReader.h"

class TStoreDetItem;
class TStoreDetStockExpirList;
class TStoreDoc;

// Line field ids of the grid (the same ids name the reader's values).
enum TStoreGridField : int {
    sgfRowNo = 0, sgfCode = 2, sgfName = 3, sgfQty = 4, sgfUnit = 5, sgfPrice = 6, sgfNetValue = 7,
    sgfExpire = 13, sgfBatchNo = 14, sgfStoreQty = 15, sgfDisc1 = 17, sgfActualQty = 19, sgfSerials = 23,
    sgfCostCenter = 24, sgfOtherName = 25, sgfSpecifications = 32, sgfNotes = 33, sgfMedicineSN = 45,
    sgfDose = 46, sgfImage = 47
};

// The editors of a store document's line grid.
class TStoreDocGridEditors : public TStoreDocDetailsEditors
{
public:
    explicit TStoreDocGridEditors(TBaseDoc *Doc);

    // The line of the grid's current row; nullptr on the empty row.
    TStoreDetItem *GetRowObj() const { return RowObj(); }

    TDocColEditorClass GetEditorClass(int DbIndex) override;
    int GetCodeFieldIndex() const override { return sgfCode; }
    int GetNameFieldIndex() const override { return sgfName; }
    void ShowEditor(int ACol, int ARow, bool &CanShow) override;
    void KeyUp(quint16 &Key, Qt::KeyboardModifiers Shift) override;
    void PerformTab(int FromCol, bool &Cancel) override;
    int GetNextEditableCol(int Col, int Line) override;
    // A line added from the grid gets its row at once (the grid never has fewer rows than
    // the lines and the empty row).
    bool AddNewRow() override;

    // An empty code sends the cursor to the name column; a document class may switch it off.
    virtual bool EmptyCodeGoesToName() const { return true; }
    // Asks the text of a note line (the memo, else with NameIfEmpty the item's name),
    // repaints the row and moves on to the code column of the next row.
    void EditNoteLine(TStoreDetItem *Line, bool NameIfEmpty);
    // The grid column of a field id; -1 when no column shows it.
    int ColOfId(int Id) const { return ColOfField(Id); }
    // Offers the batches the line's store holds of its medicine and gives the line the one
    // chosen, with its expiry; true when the line took one. Without Ask the only batch in
    // stock is taken without asking; with Ask an empty stock is said in words.
    bool OfferBatches(TStoreDetItem *Line, bool Ask);
};

// The five store editor bases: typed access to the editors, the line of the current row
// and the document.
template <class Base>
class TStoreGridEditorOf : public Base
{
public:
    using Base::Base;
    TStoreDocGridEditors *Owner() const { return static_cast<TStoreDocGridEditors *>(this->FOwner); }
    TStoreDetItem *Line() const { return Owner() ? Owner()->GetRowObj() : nullptr; }
    TStoreDoc *Doc() const { return Owner() ? Owner()->TStoreDocDetailsEditors::Doc() : nullptr; }
};

class TStoreGridTextEditor : public TStoreGridEditorOf<TDocGridTextEditor>
{
public:
    using TStoreGridEditorOf::TStoreGridEditorOf;
};

class TStoreGridIntegerEditor : public TStoreGridEditorOf<TDocGridIntegerEditor>
{
public:
    using TStoreGridEditorOf::TStoreGridEditorOf;
};

class TStoreGridDateEditor : public TStoreGridEditorOf<TDocGridMyDateEditor>
{
public:
    using TStoreGridEditorOf::TStoreGridEditorOf;
};

class TStoreGridFloatEditor : public TStoreGridEditorOf<TDocGridFloatEditor>
{
public:
    using TStoreGridEditorOf::TStoreGridEditorOf;
};

class TStoreGridComboBoxEditor : public TStoreGridEditorOf<TDocGridComboBoxEditor>
{
public:
    using TStoreGridEditorOf::TStoreGridEditorOf;
};

// A names combo whose records come from a list that asks the database for the typed text.
class TDocGridBiNamesComboEditor : public TGridNameEditor
{
public:
    using TGridNameEditor::TGridNameEditor;
    TBiRecordList *GetSearchList() override { return FSearchList.get(); }
    void SearchRecords(QList<TBiRecord *> &Found, const QString &Text, TLangOption Lang) override;
    void CreateMoreData() override;
    // The search list of the editor (made once, with the editor's further data).
    virtual std::unique_ptr<TBiRecordSearchList> CreateSearchList() = 0;

protected:
    std::unique_ptr<TBiRecordSearchList> FSearchList;
};

// Field 2: the item code or a barcode.
class TDetItemCodeEditor : public TStoreGridTextEditor
{
public:
    using TStoreGridTextEditor::TStoreGridTextEditor;
    bool CanEdit() override;
    bool ValidateValue() override;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

// Field 3: the item name, picked from the items whose names match what is typed.
class TDetItemNameEditor : public TDocGridBiNamesComboEditor
{
public:
    using TDocGridBiNamesComboEditor::TDocGridBiNamesComboEditor;
    std::unique_ptr<TBiRecordSearchList> CreateSearchList() override;
    void CreateMoreData() override;
    void SetComboboxCols(TCustomMultiColCombo *ACombo) override;
    // Columns code, name, price (and quantity with "ItemSearchQty"): 80, 180, 80 and 60
    // times the name column's width over 180, the factor at least 1 and 1.4 above 1.2.
    static int ComboColWidth(int NameColWidth, int ACol);
    // The quantities the search shows: none, or every item, or only those in stock of a
    // document that takes stock out ("ItemSearchQty", "ItemSearchHideZeroQ").
    static TItemsSearchQtyOptions QtyOptionsFor(TStoreDoc *Doc);
    TStoreDoc *Doc() const;
};

// Field 4: the quantity in the line's unit.
class TDetUnitQtyEditor : public TStoreGridFloatEditor
{
public:
    TDetUnitQtyEditor(TBaseDocColEditors *Owner, int DbIndex, int Col);
    bool CanEdit() override;
    bool CanUseDialog() override;
    bool ShowEditDialog() override;
    bool ValidateValue() override;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;

    // "ChkBarcodeQty": a quantity longer than 5 characters in a barcode-reader document is
    // a code read into the wrong cell.
    bool FChkBarcodeReaderValue = false;

private:
    bool IsMeasuredLine() const;
};

// Field 5: the unit of the line.
class TDetUnitSelector : public TStoreGridComboBoxEditor
{
public:
    using TStoreGridComboBoxEditor::TStoreGridComboBoxEditor;
    bool CanEdit() override;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

// Field 6: the unit price.
class TDetUnitPriceEditor : public TStoreGridFloatEditor
{
public:
    using TStoreGridFloatEditor::TStoreGridFloatEditor;
    bool CanEdit() override;
    bool ValidateValue() override;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

// Field 13: the expiry date; an issue takes it from the stock of the line's item.
class TDetExpireDateEditor : public TStoreGridDateEditor
{
public:
    using TStoreGridDateEditor::TStoreGridDateEditor;
    bool CanEdit() override;
    bool CanUseDialog() override;
    bool ShowEditDialog() override;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;

    // The line's expiry stock list read by the last edit test (owned by the line).
    TStoreDetStockExpirList *FDateList = nullptr;
};

class TDetBatchNoEditor : public TStoreGridTextEditor
{
public:
    using TStoreGridTextEditor::TStoreGridTextEditor;
    bool CanEdit() override;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

// Field 15: the store quantity, a whole number kept on the line.
class TDetStoreQtyEditor : public TStoreGridIntegerEditor
{
public:
    using TStoreGridIntegerEditor::TStoreGridIntegerEditor;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

// Field 19: the counted quantity.
class TDetActualQtyEditor : public TStoreGridFloatEditor
{
public:
    using TStoreGridFloatEditor::TStoreGridFloatEditor;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

// Field 23: the serial numbers, edited only in the serials dialog.
class TDetSerialNoEditor : public TStoreGridTextEditor
{
public:
    using TStoreGridTextEditor::TStoreGridTextEditor;
    bool CanEdit() override { return false; }
    bool CanUseDialog() override;
    bool ShowEditDialog() override;
    void PutDataToWorkObject() override {}
    void GetDataFromWorkObject() override;
};

// Field 24: the line's cost centre among the items' cost centres.
class TDetCostCenterSelector : public TStoreGridComboBoxEditor
{
public:
    using TStoreGridComboBoxEditor::TStoreGridComboBoxEditor;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

class TDetNotesEditor : public TStoreGridTextEditor
{
public:
    using TStoreGridTextEditor::TStoreGridTextEditor;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

class TDetMedSNoEditor : public TStoreGridTextEditor
{
public:
    using TStoreGridTextEditor::TStoreGridTextEditor;
    bool CanEdit() override;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

class TDetMedDoseEditor : public TStoreGridTextEditor
{
public:
    using TStoreGridTextEditor::TStoreGridTextEditor;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};
