#pragma once

// The safes sheet (how receipts and payments are numbered; the number formats go into the
// safe document types; locked once a safe document exists) and the accounts sheet (the
// financial year, the link with the ledger, journal entries, account searches and cost
// centres).

#include "admin/settings/SettingsForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TDateEdit;
class TMyIntEdit;

class TAdmin_FrmSettingsSafes : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSettingsSafes(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void PutDataToControls() override;
    void GetDataFromControls() override;
    // Writes the formats as shown into the receipt and payment document types, in the
    // save's transaction.
    bool SaveSheetData() override;

    // A sample number of a format: "{S}" a sample safe code, "{B}" the user's branch.
    static QString SampleNumber(const QString &Format, qint64 Counter);
    // Chooses a numbering type as the user does (0: one counter per safe, 1: one for all).
    void ChooseType(int Index);
    bool Locked() const { return FLocked; }

    QLabel *LblLocked = nullptr;
    QWidget *GrpNumbering = nullptr;
    TSheetRadioGroup *RgSafeNumType = nullptr;
    TMyIntEdit *EdtSafeNumType = nullptr; // hidden: 1 or 2
    QLineEdit *EdtSafeNumFmtIn = nullptr;
    QLineEdit *EdtSafeNumFmtOut = nullptr;
    TMyIntEdit *EdtCounterIn = nullptr;
    TMyIntEdit *EdtCounterOut = nullptr;
    QLabel *LblSampleIn = nullptr;
    QLabel *LblSampleOut = nullptr;

protected:
    void FormCreate() override;

private:
    void UpdateSamples();
    bool FLocked = false;
};

class TAdmin_FrmSettingsAccounts : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSettingsAccounts(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void PutDataToControls() override;
    void GetDataFromControls() override;

    // Puts the date of an editable edit, converted, into its twin of the other calendar.
    void DateLeft(TDateEdit *Edit);
    // The edits of the calendar the program works in.
    bool HijriEditable() const;

    QCheckBox *ChkHasAccounts = nullptr;
    QCheckBox *ChkLinkedWithAccount = nullptr;
    TDateEdit *EdtStartDateG = nullptr;
    TDateEdit *EdtStartDateH = nullptr;
    TDateEdit *EdtEndDateG = nullptr;
    TDateEdit *EdtEndDateH = nullptr;
    QCheckBox *ChkEmptyStartUp = nullptr;
    TSheetRadioGroup *RgEntryAccName = nullptr;
    TSheetRadioGroup *RgNewEntryDateOp = nullptr;
    TSheetRadioGroup *RgAccNameSrcType = nullptr;
    QCheckBox *ChkUpdatePostedCC = nullptr;
    TSheetRadioGroup *RgWarnForCC = nullptr;

protected:
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *e) override;

private:
    void PutDate(const QString &Key, TDateEdit *G, TDateEdit *H);
    void GetDate(const QString &Key, TDateEdit *G);
};

void RegisterSafesAccountsSettingsSheets();
