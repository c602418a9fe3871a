#pragma once

// The general ledger of one account (every line of the account in a period, with the
// other side of its entry) and the review of the entries of a period, line by line,
// optionally of one entry type. Both show the entry number and date, the description, the
// debit and credit amounts and the account; the footer totals the amounts (the ledger also
// the balance with its side); a double click opens the entry.

#include <QString>
#include <QtGlobal>

#include <memory>

#include "accounts/reports/FrmRepGrid.h"

class QComboBox;
class QLabel;
class QRadioButton;
class TAbstractRecordSet;

// The rows of both windows by field: 0 entry number, 1 entry date, 2 description, 3 debit,
// 4 credit, 5 account (the ledger: the other side, "<-10>" for several), 6 entry id,
// 7 document id of the entry.
class TAcc_FrmRepOstaz : public TAcc_FrmRepGrid
{
public:
    explicit TAcc_FrmRepOstaz(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    void LangChanged() override;

    // Also reads which lines: 0 all, 1 debit lines, 2 credit lines.
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    int EntryDocField() const override { return 7; }

    // What the window says when a main account's ledger is empty.
    QString MainAccountText() const;

protected:
    // Shows the report of the chosen account; SayWhyEmpty: an empty main account's ledger
    // says why it is empty.
    void ShowLedger(bool SayWhyEmpty);

public:

    int TransType = 0;
    // "Debit" and "credit" lines; the names are those of the stored window texts.
    QRadioButton *RadCredit = nullptr, *RadDebit = nullptr, *RadAll = nullptr;
};

class TAcc_FrmRepEntryReview : public TAcc_FrmRepGrid
{
public:
    explicit TAcc_FrmRepEntryReview(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    // The entry types keep their texts until the window opens again.
    void LangChanged() override {}

    // No account is needed: the entry type and the period.
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    QString RepReadTextField(int FieldCode) override;
    int EntryDocField() const override { return 7; }

    int TransType = 0;
    QString TransName;
    QLabel *LblJournal = nullptr;
    QComboBox *CmbEntryTypes = nullptr;

protected:
    void FormCreate() override;
};

// The rows of a ledger statement in the shared order of the two windows (a helper of both,
// public for the benchmark). LedgerRows: the general ledger's statement; otherwise the
// entry review's.
std::unique_ptr<TAbstractRecordSet> AccLedgerRows(const QString &Sql, bool LedgerRows);

void RegisterLedgerReportForms();
