#pragma once

// The pop-up in which the user ticks the lines of a source document to take over into a
// stock document. It borrows the source document's module and document, shows the lines
// in the line grid and gives back one flag per line; it never saves and leaves the
// borrowed module as it was, except that the module's document list is switched off.

#include <memory>
#include <vector>

#include "documents/forms/FrmDocForm.h"

class QLabel;
class QPushButton;
class TCustomVStringGrid;
class TItemsGridManager;
class TModule;
class TMyEdit;

class TStore_FrmDocPopup : public TFrm_DocForm
{
    Q_OBJECT
public:
    explicit TStore_FrmDocPopup(QWidget *AOwner = nullptr);
    ~TStore_FrmDocPopup() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;

    // The module the next window borrows (set for the duration of PopupStoreDoc).
    static TModule *FSrcModule;

    // --- document window steps: a borrowed module, no document list, no extra tabs ---
    TDocModuleClass GetModuleClass() const override { return nullptr; }
    bool UseDocList() override { return false; }
    void SetupMoreData() override {}
    void SetupCustomFields() override {}
    void DisplayCustomFields() override {}
    void SearchDocForChild() override;
    QString GetFormCaption() override;

    // Sizes the selection to the lines, shows the window modally and reads the ticks
    // back after OK; all false and false after Cancel.
    bool Run(bool CanSelect, std::vector<bool> &Selection);
    int LineCount() const;
    // Toggles the selection of a grid row of a line (1 .. LineCount).
    void ToggleRow(int Row);
    void SelectAll();
    void SelectNone();
    void InvertSelection();
    // Finds the item typed in the find edit in the grid and empties the edit.
    void FindItem();

    QWidget *PanTop = nullptr, *PanBottom = nullptr;
    QLabel *LblFindItem = nullptr;
    TMyEdit *EdtFindItem = nullptr;
    QPushButton *BtnSelectAll = nullptr, *BtnSelectNone = nullptr, *BtnInvert = nullptr;
    TCustomVStringGrid *GridItems = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;

protected:
    void MyCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::unique_ptr<TItemsGridManager> FGridManager;
    bool FIsOk = false;
    bool FReadOnly = false;
};

// Lets the user tick the lines of the module's current document; true after OK with one
// flag per line in Selection, false (all false) after Cancel. Mode 1 allows ticking.
bool PopupStoreDoc(TModule *Module, int Mode, std::vector<bool> &Selection);

// Registers the window and installs PopupStoreDoc into StoreHooks::DoPopupStoreDocFunc.
void RegisterDocPopup();
