#pragma once

// The preview of a journal entry before a posting: the lines of the caller's statement in
// the posting-row layout (1 account, 2 signed value with the debit negative, 3 explanation),
// shown as account code and name, debit, credit and explanation, with the entry's memo and
// the two totals. The explanations and the memo may be edited; OK saves the entry through
// the entry maker when the caller asked for it and the entry balances.

#include "accounts/EntryPreview.h"
#include "reportengine/forms/RepFormBases.h"

class QLineEdit;
class QPushButton;

class TAcc_FrmPreviewEntry : public report::TGnrl_FrmBaseRepGridMem
{
public:
    // Record columns of the posting rows the window reads.
    enum { rcAccount = 1, rcValue = 2, rcDiscrip = 3 };

    explicit TAcc_FrmPreviewEntry(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;

    // Keeps the parameters (the caller owns them), shows the memo and loads the lines.
    void SetData(TEntryPreviewParams &Params);
    void CalcBalance();
    // OK: true, or with DoSave the result of DoSave; the window closes either way.
    void Ok();
    // Saves the entry when the shown totals are equal; false without a message otherwise.
    bool DoSave();
    bool Result() const { return FResult; }

    QLineEdit *EdtMemo = nullptr;
    QLineEdit *EdtDebit = nullptr;
    QLineEdit *EdtCredit = nullptr;
    QLineEdit *EdtDiscrip = nullptr; // the grid's editor of the explanation column
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;

protected:
    void FormCreate() override;

private:
    TEntryPreviewParams *FParams = nullptr;
    bool FResult = false;
};

// Shows the preview modally; its result.
bool PreviewEntry(QWidget *Owner, TEntryPreviewParams &Params);

// Registers the window and installs PreviewEntry as PreviewEntryFunc.
void RegisterPreviewEntryForm();
