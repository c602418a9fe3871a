#pragma once

// The errors of a posting run: one tab per kind of problem found, with the documents
// concerned and an explanation, and the repair of unbalanced sale and purchase documents.
// The posting engine shows it through FShowLinkErrClass (set at start by
// RegisterPostErrorsForm).

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "appcore/forms/BaseForm.h"
#include "documents/posting/LinkErr.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TCustomVStringGrid;

// Repairs one unbalanced sale or purchase document by its id; true when it was repaired.
// The trade area fills it at start (the accounts library cannot call it directly).
extern std::function<bool(qint64 DocId)> FReviewAndFixDoc;

class TJoin_FrmPostErros : public TBaseForm
{
public:
    explicit TJoin_FrmPostErros(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;

    // Hides every tab, then shows the tab of each holder's kind in order with its rows;
    // the first tab shown becomes the current one. The list is not owned and must outlive
    // the window.
    void DoSetup(const TLinkErrorHoldList *Errors);

    // The tab of a kind, or nullptr for the kinds that show nothing (esNotChecked,
    // esOtherEntryErr).
    QWidget *TabOf(TValidErrState Kind) const;
    bool TabVisible(TValidErrState Kind) const;
    // The grid of a kind's tab (zero values, incomplete entries, items not linked,
    // unbalanced entries, errors in accounts), or nullptr.
    TCustomVStringGrid *GridOf(TValidErrState Kind) const;

    // "Fix": the document of the focused row of the unbalanced grid; "Fix All": every
    // document of that grid, one after the other. Each answers how many were repaired.
    int FixCurrent();
    int FixAll();

    QTabWidget *PageControl1 = nullptr;
    QWidget *TsDbError = nullptr, *TsNoRecords = nullptr, *TsZeroValue = nullptr, *TsBadLink = nullptr,
            *TsNoLink = nullptr, *TsNotBalanced = nullptr, *TsParentAcc = nullptr;
    TCustomVStringGrid *GrdZeroValue = nullptr, *GrdBadLink = nullptr, *GrdNoLink = nullptr,
                       *GrdNotBalanced = nullptr, *GrdParentAcc = nullptr;
    QLabel *LblErrNo = nullptr;
    QPlainTextEdit *MemErrMsg = nullptr, *MemSql = nullptr;
    QPushButton *BtnFix = nullptr, *BtnFixAll = nullptr, *BtnClose = nullptr;

    // The holder list being shown (not owned).
    const TLinkErrorHoldList *ErrorList = nullptr;

private:
    // The error rows of the holder bound to a grid (its index in ErrorList is the grid's
    // tag), or nullptr.
    TLinkErrList *GridRows(TCustomVStringGrid *Grid) const;
    bool FixRow(int Index);
};

// The display the posting engine makes for the errors of a run: shows the window modally.
class TShowLinkErrors : public TCustomShowLinkErrors
{
public:
    using TCustomShowLinkErrors::TCustomShowLinkErrors;

protected:
    void DoShowLinkErrors() override;
};

// The factory put into FShowLinkErrClass.
std::shared_ptr<TCustomShowLinkErrors> MakeShowLinkErrors(const TLinkErrorHoldList *Errors);

// Registers the window class and sets FShowLinkErrClass (called by registerAccounts()).
void RegisterPostErrorsForm();
