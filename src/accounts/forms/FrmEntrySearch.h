#pragma once

// The search for journal entries by their header (dates, number, paper number, notes,
// currency, type) and their lines (account, line notes, reference); answers the document
// id of the chosen entry. Typed texts reach the statement escaped.

#include <memory>

#include "appcore/forms/BaseForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TAbstractRecordSet;
class TDateEdit;

class TJoin_FrmEntrySearch : public TBaseForm
{
public:
    explicit TJoin_FrmEntrySearch(QWidget *AOwner = nullptr);
    ~TJoin_FrmEntrySearch() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void DoFindBasic() override;

    // The statement of the conditions shown (the search runs it).
    QString SearchSql();
    void DoSearch();
    // Opens the account search; the chosen account's id is kept and its code shown.
    void SearchAccount();
    // OK: closes with a result only when an entry is selected.
    void Ok();
    bool Result() const { return FResult; }
    qint64 SelectedDocId() const { return FSelectedDocId; }
    quint32 AccountId() const { return FAccountId; }
    void SetAccountId(quint32 Id, const QString &Code);

    QCheckBox *ChkFromDate = nullptr, *ChkToDate = nullptr, *ChkCurrency = nullptr;
    TDateEdit *EdtFromDate = nullptr, *EdtFromDateH = nullptr, *EdtToDate = nullptr, *EdtToDateH = nullptr;
    QLineEdit *EdtDocCode = nullptr, *EdtPaperNo = nullptr, *EdtNotes = nullptr;
    QComboBox *CmbCurrency = nullptr, *CmbEntryType = nullptr;
    QLineEdit *EdtAccCode = nullptr, *EdtLineNotes = nullptr, *EdtReference = nullptr;
    QPushButton *BtnAccSearch = nullptr, *BtnSearch = nullptr, *BtnOk = nullptr, *BtnCancel = nullptr;
    QTableWidget *Grid1 = nullptr;

protected:
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void DateLeft(TDateEdit *Typed);
    void RowSelected(int Row);
    int MainDate(TDateEdit *Greg, TDateEdit *Hijri) const;

    quint32 FAccountId = 0;
    std::unique_ptr<TAbstractRecordSet> FResultSet;
    qint64 FSelectedDocId = 0;
    bool FResult = false;
};

// Shows the search modally: the chosen entry's document id, 0 when none was chosen.
qint64 FindAccDoc();

// Registers the window and installs it as the entries' document search.
void RegisterEntrySearchForm();
