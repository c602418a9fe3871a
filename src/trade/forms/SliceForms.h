#pragma once

// The editors of range slices: commission slices of collection and of sales per branch,
// the company's debt-age slices and the discount slices of a branch by sales value.
//
// Each is a grid whose rows are named ranges "from" to "to" kept contiguous: a new slice
// starts one after the end of the last, and changing the end of a slice moves the slices
// after it so that each starts one after the one before and keeps its width. The row after
// the last slice starts a new one when one of its names is entered, once the last slice has
// its value (commission, end or percent). Ctrl+Delete removes a slice. Save writes the
// whole list (an emptied list too); a failed save is reported and the slices stay.

#include <QString>
#include <memory>
#include <vector>

#include "appcore/forms/BaseForm.h"
#include "trade/SalesEngine.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMyFloatEdit;
class TMyIntEdit;
class TVStringGrid;

// What the slice windows share: the grid, the name and end editors, the range rules,
// Save and Cancel. A window adds its value columns (from column 4 on) and its list.
class TSale_FrmBaseSlices : public TBaseForm
{
public:
    // Columns: 0 Latin name, 1 Arabic name, 2 from, 3 to, then ValueCols more.
    TSale_FrmBaseSlices(QWidget *AOwner, int ValueCols, bool WithBranches);

    // The branch whose slices are shown (0 before the first load); windows without branch
    // keep 0.
    int WorkBranch = 0;
    // The largest end a slice may have (0: no limit).
    int MaxTo = 0;

    virtual int SliceCount() const = 0;
    virtual void LoadData() = 0;
    // Writes the list; true when it was stored.
    virtual bool SaveData() = 0;

    // Shows the saved message, or reports why nothing was stored; true when saved.
    bool BtnSaveClick();
    void CmbBranchesClick();
    // Whether the cell (grid column and row) may open its editor; on the row after the last
    // slice a name column then adds the new slice.
    bool Grid1ShowEditor(int ACol, int ARow);
    QString GetGridText(int ACol, int ARow) const;

    QLabel *LblBranch = nullptr;
    QComboBox *CmbBranches = nullptr;
    TVStringGrid *Grid1 = nullptr;
    QLineEdit *EdtNameL = nullptr;
    QLineEdit *EdtNameA = nullptr;
    TMyIntEdit *EdtTo = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void FormCreate() override;
    void LangChanged() override;
    void LoadFormStrings() override;
    // The texts of the window's own controls, put before the shared ones.
    virtual void LoadOwnStrings() {}

    // One slice, by index.
    virtual QString SliceName(int Index, bool Arabic) const = 0;
    virtual void SetSliceName(int Index, bool Arabic, const QString &Value) = 0;
    virtual int SliceFrom(int Index) const = 0;
    virtual int SliceTo(int Index) const = 0;
    virtual void SetSliceRange(int Index, int From, int To) = 0;
    // Appends a zero-filled slice from From to From.
    virtual void AppendSlice(int From) = 0;
    virtual void RemoveSlice(int Index) = 0;
    // The slice has the value that lets a new slice follow it.
    virtual bool SliceComplete(int Index) const = 0;

    // The value columns (4 and on).
    virtual QString ValueText(int ACol, int Index) const;
    // Whether the value cell may open its editor; a cell without editor may act instead
    // (and answer false).
    virtual bool ValueCanEdit(int ACol, int Index);
    virtual void PutValue(int ACol, int Index);
    virtual bool ValidateValue(int ACol, int Index);
    virtual void GetValue(int ACol, int Index);

    // The branch the load reads: the chosen one, or the user's branch for none.
    int ChosenBranch() const;
    void Refresh();
    // After a load: notes whether the slices could be read, and shows them.
    void AfterLoad();
    // The stored slices could not be read (the server was away): the list shown is not
    // theirs, and saving it would replace them.
    bool FLoadFailed = false;

private:
    bool HasName(int Index) const;
    // After the end of slice Index changed: every later slice starts right after the one
    // before it and keeps its width.
    void MoveFollowing(int Index);
    void FillBranches();
    void GridKeyUp(quint16 &Key, Qt::KeyboardModifiers Shift);

    int FValueCols = 0;
};

// A slice window over a list of slice records whose range is the members Min and Max.
template <class Item, int Item::*Min, int Item::*Max>
class TSale_FrmSlicesOf : public TSale_FrmBaseSlices
{
public:
    using TSale_FrmBaseSlices::TSale_FrmBaseSlices;
    int SliceCount() const override { return int(Slices.size()); }
    std::vector<std::unique_ptr<Item>> Slices;

protected:
    Item &At(int Index) const { return *Slices[size_t(Index)]; }
    QString SliceName(int Index, bool Arabic) const override { return Arabic ? At(Index).SliceNameA : At(Index).SliceNameL; }
    void SetSliceName(int Index, bool Arabic, const QString &Value) override
    {
        (Arabic ? At(Index).SliceNameA : At(Index).SliceNameL) = Value;
    }
    int SliceFrom(int Index) const override { return At(Index).*Min; }
    int SliceTo(int Index) const override { return At(Index).*Max; }
    void SetSliceRange(int Index, int From, int To) override
    {
        At(Index).*Min = From;
        At(Index).*Max = To;
    }
    void AppendSlice(int From) override
    {
        auto s = std::make_unique<Item>();
        (*s).*Min = From;
        (*s).*Max = From;
        Slices.push_back(std::move(s));
    }
    void RemoveSlice(int Index) override { Slices.erase(Slices.begin() + Index); }
};

using TSale_FrmPeriodSlices =
    TSale_FrmSlicesOf<TCollectComSliceItem, &TCollectComSliceItem::MinPeriod, &TCollectComSliceItem::MaxPeriod>;
using TSale_FrmValueSlices =
    TSale_FrmSlicesOf<TDiscountSliceItem, &TDiscountSliceItem::MinValue, &TDiscountSliceItem::MaxValue>;

// Collection commissions of a branch: ranges of days (1 to 360).
class TSale_FrmCollectComSlices : public TSale_FrmPeriodSlices
{
public:
    explicit TSale_FrmCollectComSlices(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    void LoadData() override;
    bool SaveData() override;

    TMyFloatEdit *EdtValue = nullptr;
    QLabel *LblComValue = nullptr;
    QLabel *LblComPercent = nullptr;
    QLabel *LblNote = nullptr;

protected:
    void LoadOwnStrings() override;
    void AppendSlice(int From) override;
    bool SliceComplete(int Index) const override { return At(Index).Commission != Money(); }
    QString ValueText(int ACol, int Index) const override;
    bool ValueCanEdit(int ACol, int Index) override;
    void PutValue(int ACol, int Index) override;
    bool ValidateValue(int ACol, int Index) override;
    void GetValue(int ACol, int Index) override;

    // 0 collection, 1 sales.
    int FMainType = 0;
};

// Sales commissions of a branch: ranges of amounts (up to 10,000,000).
class TSale_FrmSalesComSlices : public TSale_FrmCollectComSlices
{
public:
    explicit TSale_FrmSalesComSlices(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    void LoadOwnStrings() override;
};

// The company's debt-age slices (ranges of days, no branch).
class TSale_FrmDebtLifeSetting : public TSale_FrmPeriodSlices
{
public:
    explicit TSale_FrmDebtLifeSetting(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    void LoadData() override;
    bool SaveData() override;

protected:
    void LoadOwnStrings() override;
    bool SliceComplete(int Index) const override { return At(Index).MaxPeriod != 0; }
};

// The discount slices of a branch by sales value, each with its percent.
class TSale_FrmDiscountSlices : public TSale_FrmValueSlices
{
public:
    explicit TSale_FrmDiscountSlices(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    void LoadData() override;
    bool SaveData() override;

    TMyFloatEdit *EdtValue = nullptr;

protected:
    void LoadOwnStrings() override;
    bool SliceComplete(int Index) const override { return At(Index).Percent != 0; }
    QString ValueText(int ACol, int Index) const override;
    bool ValueCanEdit(int ACol, int Index) override;
    void PutValue(int ACol, int Index) override;
    void GetValue(int ACol, int Index) override;
};

class TDbObject;
// Adds the rows and texts of these windows (and of the opening balances) to a company
// database that lacks them.
bool UpgradeSliceWindowTexts(TDbObject *Db);
void RegisterSliceForms();
