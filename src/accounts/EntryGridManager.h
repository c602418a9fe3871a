#pragma once

// The line grid of journal entries: the cell editors of the entry lines and the grid
// manager that binds them (with the entry reader) to the document framework's line grid.

#include <QList>
#include <memory>

#include "accounts/AccSearch.h"
#include "documents/forms/DocGridManager.h"

class TAccDoc;
class TCacheList;
class TEntryDetItem;

// The editors of the entry grid's fields 1 to 6.
class TAccDocDetailsEditors : public TDocGridEditors
{
public:
    using TDocGridEditors::TDocGridEditors;
    TDocColEditorClass GetEditorClass(int DbIndex) override;
    // Leaving a field: the code goes to the name while the line has no account, else to the
    // credit when there is no debit and to the explanation when there is; the name stays
    // put until an account is chosen; the debit goes to the credit only when it is 0; the
    // reference ends the row.
    int GetNextEditableCol(int Col, int Line) override;
    // The entry line of the grid's current row; none on the empty row.
    TEntryDetItem *GetRowObj() const;

    // The next field by the rule above (-1 ends the row).
    int NextField(int Field, TEntryDetItem *Line) const;
};

class TAccGridTextEditor : public TGridTextEditor
{
public:
    using TGridTextEditor::TGridTextEditor;
    TEntryDetItem *Line() const;
};

class TAccGridFloatEditor : public TGridFloatEditor
{
public:
    using TGridFloatEditor::TGridFloatEditor;
    TEntryDetItem *Line() const;
};

class TDetReferenceEditor : public TAccGridTextEditor
{
public:
    using TAccGridTextEditor::TAccGridTextEditor;
    void GetDataFromWorkObject() override;
    void PutDataToWorkObject() override;
};

class TDetExplainEditor : public TAccGridTextEditor
{
public:
    using TAccGridTextEditor::TAccGridTextEditor;
    void GetDataFromWorkObject() override;
    void PutDataToWorkObject() override;
};

// The debit: a typed amount x makes the line a debit of x (value -x).
class TDetVmEditor : public TAccGridFloatEditor
{
public:
    using TAccGridFloatEditor::TAccGridFloatEditor;
    void GetDataFromWorkObject() override;
    void PutDataToWorkObject() override;
};

// The credit: a typed amount x makes the line a credit of x.
class TDetVdEditor : public TAccGridFloatEditor
{
public:
    using TAccGridFloatEditor::TAccGridFloatEditor;
    void GetDataFromWorkObject() override;
    void PutDataToWorkObject() override;
};

// The account code: the line takes the account of the typed code when it may be used in
// an entry; otherwise the line is left without an account and the code is refused.
class TDetAccCodeEditor : public TGridCodeEditor
{
public:
    using TGridCodeEditor::TGridCodeEditor;
    bool ValidateValue() override;
};

// The account name: proposes the normal leaf accounts of the local currency whose name
// matches what is typed.
class TDetAccNameEditor : public TGridNameEditor
{
public:
    using TGridNameEditor::TGridNameEditor;
    TBiRecordList *GetSearchList() override { return &FSearchList; }
    void SearchRecords(QList<TBiRecord *> &Found, const QString &Text, TLangOption Lang) override;

private:
    TAccountsSearchList FSearchList;
};

// The grid manager of the entry lines (collection 11).
class TEntryGridManager : public TDocGridManager
{
public:
    TEntryGridManager(TCustomDoc *Doc, TCustomVStringGrid *Grid);

    std::unique_ptr<TDocGridAdaptor> CreateAdaptor() override;
    std::unique_ptr<TSearchParams> CreateSearchParams() override;
    // Only the delete entry.
    bool GetMnuItemData(int MnuId, QString &Caption, std::function<void()> &Handler) override;
    // The account search window, when one is installed.
    void DoSearchForItems(TSearchParams *Params) override;
    void DoGotoItem(TCollectionDocChild *Line) override { Q_UNUSED(Line); }
    void DoItemTrans(TCollectionDocChild *Line) override { Q_UNUSED(Line); }
    void AfterSearchAdd() override {}
    // A line matches when its code, name, credit, debit, explanation or one of its cost
    // centres' names begins with the text (letters compared without regard to case).
    bool DoSearchGridItemRow(TCollectionDocChild *Line, const QString &Text) override;
    bool CanUseCol(int Field) override
    {
        Q_UNUSED(Field);
        return true;
    }
    // Nothing is edited in a posted entry.
    bool CanEditCol(int Field) override;
    void GetColData(int Field, QString &Caption, Qt::LayoutDirection &BiDiMode, TVColumnAlignment &Alignment,
                    int &Width) override;

    TAccDoc *AccDoc() const;
    TCacheList *Captions() const { return FCaptions; }

private:
    TCacheList *FCaptions = nullptr; // owned by the cache manager
};
