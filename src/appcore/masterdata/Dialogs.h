#pragma once

// Small modal questions built in code: pick one record of a bilingual list, go to record
// number n, type a free text, edit a code with an Arabic and a Latin name. Each TDlgBase
// wraps one form with a fixed protocol: set data, show modally, validate before closing,
// read data back.

#include <QDialog>
#include <QString>
#include <memory>

#include "appcore/forms/BaseForm.h"
#include "foundation/BiRecords.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TMyEdit;
class TMyIntEdit;
class TDlgBase;

// The form of a TDlgBase: closing with OK asks the dialog first; closing hides the form.
class TDlgForm : public QDialog
{
public:
    explicit TDlgForm(TDlgBase *Owner) : QDialog(nullptr), FOwner(Owner) {}
    void done(int r) override;
    void SetOwner(TDlgBase *Owner) { FOwner = Owner; }

private:
    TDlgBase *FOwner;
};

// Builds the dialog forms in code, measured in the form font's average character.
class TDialogFormCreator
{
public:
    static QSize GetAveCharSize(const QFont &Font);
    static TDlgForm *CreateListBoxFormOk(TDlgBase *Owner, const QString &ACaption, const QString &APrompt,
                                         QListWidget *&ListBox);
    static TDlgForm *CreateGoToForm(TDlgBase *Owner, const QString &ACaption, const QString &APrompt,
                                    TMyIntEdit *&Edit);
    static TDlgForm *CreateMemoForm(TDlgBase *Owner, const QString &ACaption, const QString &APrompt,
                                    QPlainTextEdit *&Memo);
    static TDlgForm *CreateBiRecordForm(TDlgBase *Owner, const QString &ACaption, const QString &APrompt,
                                        TMyEdit *&EditCode, TMyEdit *&EditNameA, TMyEdit *&EditNameL);
    // Switches a finished form to right to left when the application reads that way.
    static void FinishForm(QDialog *Form);
};

class TDlgBase
{
public:
    TDlgBase();
    virtual ~TDlgBase();
    TDlgBase(const TDlgBase &) = delete;
    TDlgBase &operator=(const TDlgBase &) = delete;

    bool Execute();
    int FDlgResult() const;
    QString Prompt() const { return FPrompt; }
    TLangOption Lang() const { return FLang; }
    void SetLang(TLangOption Value) { FLang = Value; }
    // The form, made on the first Execute (tests and callers that script it).
    QDialog *Form() const { return FForm.get(); }

    virtual void SetPrompt(const QString &Value);
    virtual bool CanCloseForm() { return true; }

protected:
    virtual void SetDlgData() = 0;
    virtual void GetDlgData() = 0;
    virtual QDialog *CreateForm() = 0;

    QString FPrompt;
    TLangOption FLang = loLatin;
    std::unique_ptr<QDialog> FForm;
};

class TDlgGotoRecord : public TDlgBase
{
public:
    TDlgGotoRecord();
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int v);
    int Selected() const { return FSelected; }
    void SetSelected(int v) { FSelected = v; }
    TMyIntEdit *Edit() const { return FEdit; }
    bool CanCloseForm() override;

protected:
    void SetDlgData() override;
    void GetDlgData() override;
    TDlgForm *CreateForm() override;

private:
    int FMaxValue = 1;
    int FSelected = 1;
    TMyIntEdit *FEdit = nullptr;
};

class TDlgListBox : public TDlgBase
{
public:
    TBiRecord *Selected() const { return FSelected; }
    void SetSelected(TBiRecord *Value) { FSelected = Value; }
    TBiRecordList *Items() const { return FItems; }
    void SetItems(TBiRecordList *Value) { FItems = Value; }
    QListWidget *ListBox() const { return FListBox; }
    bool CanCloseForm() override;
    void SetPrompt(const QString &Value) override;

protected:
    void SetDlgData() override;
    void GetDlgData() override;
    TDlgForm *CreateForm() override;

    TBiRecord *FSelected = nullptr;
    QListWidget *FListBox = nullptr;
    TBiRecordList *FItems = nullptr; // not owned
    TBiRecordStrings FLines;
};

class TDlgInputMemo : public TDlgBase
{
public:
    QString Text() const { return FText; }
    void SetText(const QString &Value) { FText = Value; }
    QPlainTextEdit *Memo() const { return FEdit; }
    bool CanCloseForm() override;

protected:
    void SetDlgData() override;
    void GetDlgData() override;
    TDlgForm *CreateForm() override;

private:
    QString FText;
    QPlainTextEdit *FEdit = nullptr;
};

class TDlgBiRecord : public TDlgBase
{
public:
    TDlgBiRecord();
    TBiRecord *Data() const { return FData.get(); }
    TMyEdit *EditCode() const { return FEditCode; }
    TMyEdit *EditNameA() const { return FEditNameA; }
    TMyEdit *EditNameL() const { return FEditNameL; }
    bool CanCloseForm() override;
    void SetPrompt(const QString &Value) override;

protected:
    void SetDlgData() override;
    void GetDlgData() override;
    TDlgForm *CreateForm() override;

private:
    std::unique_ptr<TBiRecord> FData;
    TMyEdit *FEditCode = nullptr;
    TMyEdit *FEditNameA = nullptr;
    TMyEdit *FEditNameL = nullptr;
    QString D[3];
};

// Asks an Arabic and a Latin name (the code row hidden); true and both names returned
// when the user saves.
class TGnrl_DlgSimpleNames : public TBaseForm
{
public:
    explicit TGnrl_DlgSimpleNames(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void HideCode();
    void ShowCode();
    bool UseCode() const { return FUseCode; }
    void SetUseCode(bool Value);
    void BtnOkClick();

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    TMyEdit *EdtCode = nullptr, *EdtNameA = nullptr, *EdtNameL = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;
    bool CodeIsUsed = true;
    int Vh = 24;
    int MyResult = QDialog::Rejected;

private:
    bool FUseCode = true;
};

bool InputBoxNames(QString &NameA, QString &NameL, const QString &Prompt);
