#pragma once

// The base of the master-data windows that edit one table at a time: navigation over a
// table view, a key field typed to jump to a record, new, save, undo, delete, find, go to
// record, list printing, automatic codes, change messages to the other windows and the
// translated messages of each step. A descendant places its controls in Body(), binds
// them (usually with a TBounder), opens its table and hands it over with SetBasicData.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "appcore/forms/BaseForm.h"
#include "appcore/masterdata/Bounder.h"

#include <QLineEdit>
class QSpinBox;
class QToolButton;
class TAbstractTable;
class TDlgGotoRecord;

// The go-to-record window: a number between 1 and the row count.
class TFrm_GotoRecord : public TBaseForm
{
public:
    explicit TFrm_GotoRecord(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void SetRecordData(int Current, int Max);
    int GetRecord() const;
    void LoadFormStrings() override;
    QSpinBox *SpinEdit1 = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override;
};

class TFrmSingleTable : public TBaseForm
{
public:
    explicit TFrmSingleTable(QWidget *AOwner = nullptr);
    ~TFrmSingleTable() override;

    // --- binding ---
    void SetBasicData(TAbstractTable *Table, QLineEdit *KeyControl, quint8 KeyField);
    TAbstractTable *WorkTable() const { return FWorkTable; }
    QLineEdit *KeyControl() const { return FKeyControl; }
    int NotifyMsgId() const { return FNotifyMsgId; }
    void SetNotifyMsgId(int Id) { FNotifyMsgId = Id; }
    QString AuoCodeSetting() const { return FAuoCodeSetting; }
    void SetAuoCodeSetting(const QString &Name) { FAuoCodeSetting = Name; }
    TBounder *Bounder() const { return FBounder; }
    void SetBounder(TBounder *B) { FBounder = B; }
    // The area below the tool bar where the window's own controls go.
    QWidget *Body() const { return FBody; }
    QWidget *ButtonsPanel() const { return FButtonsPanel; }
    QToolButton *Button(const QString &Name) const;
    qint64 LastAddNewId() const { return LastAddNewId_; }
    QString OurCode() const { return FOurCode; }

    // --- the life cycle ---
    virtual void SendAppMsg(int Code, qint64 Value);
    virtual void DoFind() {}
    // Whether DoFind opens a search; without one the Find button is disabled.
    virtual bool CanFind() const { return false; }
    // Whether Print has a list or a design to print; without one the button is disabled.
    virtual bool CanPrintList();
    // Enables the Find and Print buttons by what the window can do.
    void UpdateToolButtons();
    virtual bool DoAskNew();
    // A new record, started as the window starts one (NewRecordDefaults): what it starts with
    // is no change of the user's, so a record left untouched is closed or left without a
    // question.
    virtual bool DoNew();
    // What the window gives a new record beyond the table's defaults (its choices shown, its
    // next code), before the record counts as started.
    virtual void NewRecordDefaults() {}
    virtual void DoNotifySaved();
    virtual bool DoActualSave();
    virtual bool DoSave();
    virtual bool DoDelete();
    virtual bool IsNewRecord() const;
    virtual qint64 DefaultNewId() { return 0; }
    virtual void DoUndo();
    virtual bool DoPrint();
    virtual void DoSilentPrint() { PrintPrepare(); }
    virtual void DoNormalPrinterPrint() { PrintPrepare(); }
    virtual void DoGoto();
    virtual void GotoRecord(qint64 Index);
    virtual bool ValidateData();
    virtual bool ValidateHook() { return false; }
    virtual bool CheckSaveData();
    virtual void DoMove(int Direction);
    virtual void AfterCreateForm() {}
    virtual bool IsModified();
    virtual void PutFocusAfterNew();
    virtual void GetKeyControlLabel(QString &Text);
    // The caption a person reads next to a field: its label, else its name.
    QString FieldLabel(QWidget *Field) const;
    // Refuses a number field whose text is no number, naming the field; false then.
    bool CheckNumberField(QWidget *Field, bool Valid);
    virtual bool IsAutoCode();
    virtual bool UseNewId() { return false; }
    virtual bool IsAutoIncId() { return true; }
    virtual void NewCode(QString &Code) { Code.clear(); }
    // Whether another record of the window's kind holds the code (hidden records too): the
    // save refuses it before anything is written, naming the code's field.
    virtual bool CodeTaken(const QString &Code)
    {
        Q_UNUSED(Code);
        return false;
    }
    // A new record typed by hand starts at Code (the next free one), shown selected so that
    // a code typed replaces it; the record is not modified by it.
    void StartNewCode(const QString &Code);
    virtual qint64 NewId() { return 0; }
    virtual QLineEdit *GetIdControl() { return nullptr; }
    // The stored report design the window prints instead of its list; 0 prints the list.
    virtual int GetCustomPrintId() { return 0; }
    // Loads the design Id into the window's report object and shows it; false when nothing
    // was shown (no design of that id, no right, no open table).
    virtual bool CustomPrint(int Id);
    virtual bool MyActualDoPrint(int RepId);
    // The report prints right to left in an Arabic window.
    virtual void PrintPrepare();
    virtual void BeforeActualPrint() {}
    virtual bool GetPrintOption() { return true; }
    virtual bool DoDisplayReport();
    bool DoPrintRep(int Id) { return CustomPrint(Id); }
    // The printed value of a text field of the window's design; empty keeps the report's own.
    virtual QString RepReadTextField(int FieldCode);
    // The list report: its columns (relative width, field index, text alignment 0 left,
    // 1 right, 2 centre, 3 reading direction, heading), its page (kind, mm) and rows.
    struct TRepColumn
    {
        int Width = 0;
        int FieldIndex = 0;
        int Alignment = 0;
        QString Caption;
    };
    virtual int GetRepFldsCount() { return 0; }
    virtual void GetRepData(QList<TRepColumn> &Cols) { Q_UNUSED(Cols); }
    virtual void GetRepPageData(int &Kind, double &Width, double &Height, double &HeaderHeight, double &FooterHeight);
    virtual qint64 GetRepTableRowCount();
    // The text a list column shows for a row: the table's value as it stands by default.
    virtual void RepReadDataField(qint64 Row, int Field, QString &Text);
    virtual bool CanPrintTable() const;

    // Builds and previews the list report; the report engine installs it when it registers
    // (this library comes before it). Answers whether the list was shown.
    static std::function<bool(TFrmSingleTable *Form)> ListPrintHook;
    // What the report engine does for a window's stored design (installed with the list
    // report): load the design into MyBaseReport and make it ready for this window, set its
    // print direction, and show it in a preview window owned by the window.
    struct TDesignPrintHooks
    {
        std::function<bool(TFrmSingleTable *Form, int RepId, bool PrintOption)> Load;
        std::function<void(TFrmSingleTable *Form, bool RightToLeft)> SetDirection;
        std::function<bool(TFrmSingleTable *Form)> Display;
    };
    static TDesignPrintHooks DesignPrintHooks;
    // The report object of the list report, kept while the window lives.
    std::shared_ptr<void> MyBaseReport;
    virtual void RefreshStatus();

    void ShowRecordStatus();
    void ShowDbError(bool Ok);
    void RefreshCode();
    void HidePrintButton();
    // The go-to dialog with these numbers; false when it was cancelled.
    bool SelectRecord(int Max, int Current, int &Chosen);


    void LangChanged() override;
    void DbReconnected() override;
    void DoCtrlKey(int Key) override;
    void DoAltKey(int Key) override;
    void BeforeLeaveControl(QWidget *Control, bool &Cancel) override;

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void FormCreate() override;
    void ReadCaptions();
    virtual void TableError(int ErrNo, const QString &ErrMsg, bool &Cancel);

    bool FirstMove = false;
    qint64 LastAddNewId_ = 0;
    TBounder *FBounder = nullptr;
    QString FOurCode;
    quint8 FKeyField = 0;
    QPointer<QLineEdit> FKeyControl;
    TAbstractTable *FWorkTable = nullptr;
    qint64 BeforeNewRecNo = -1;
    int FNotifyMsgId = 0;
    bool DontScale = false;
    QString FAuoCodeSetting;
    std::function<void(QObject *, int, const QString &, bool &)> TableOldOnError;
    std::unique_ptr<TFrm_GotoRecord> FGotoDlg;

    // What the window showed when a save met a lost connection: the connection made again
    // closes the table (and empties the controls); the edit is put back from here.
    struct TPendingEdit
    {
        bool Active = false;
        bool IsNew = false;
        QVariant Key;
        std::vector<QVariant> Values;
    };
    TPendingEdit FPendingEdit;
    void KeepEdit(bool IsNew);
    // Opens the table again when it was closed, goes back to the kept record (or a new one)
    // and puts the kept values into the controls; false while the table cannot be opened.
    bool RestoreEdit();
    // Keeps the unsaved edit when a lost connection closes the table outside a save.
    void KeepEditOnConnectionLoss();
    // A table closed by a lost connection cannot save: says so (the edit stays in the
    // window) and answers true; false while the table is open.
    bool SaveRefusedWhileServerAway();

private:
    QWidget *FButtonsPanel = nullptr;
    QWidget *FBody = nullptr;
    std::vector<QToolButton *> FButtons;
    bool FLeaveHandled = false;
    bool FSaving = false;
};

// The same window that also has the cached list of its table reloaded after each change.
class TFrmSingleTable2 : public TFrmSingleTable
{
public:
    using TFrmSingleTable::TFrmSingleTable;
    void SendAppMsg(int Code, qint64 Value) override;
};
