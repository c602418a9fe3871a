#pragma once

// The company settings window and the base of its sheets. Every sheet is a window class
// of its own that its unit puts into a sheet registry at start; the window lists the
// registered sheets, makes a sheet only when it is first chosen, lets every sheet it made
// copy its controls into one work list and saves that list, with the rows the sheets keep
// elsewhere, in one transaction.

#include <QGroupBox>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "appcore/forms/BaseForm.h"
#include "foundation/SimpleStringList.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class TAdmin_SettingTab;

// A text of a control in the two languages (UTF-8).
struct TBiText
{
    const char *Latin;
    const char *Arabic;
};

// A group of radio buttons whose choice is a position counted from 0 (-1: none).
class TSheetRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TSheetRadioGroup(QWidget *Parent, const QString &Name, int Count);

    int ItemIndex() const;
    // Chooses the button at Index (none for an index out of range) without the Chosen signal.
    void SetItemIndex(int Index);
    int Count() const { return int(FButtons.size()); }
    QRadioButton *Button(int Index) const { return FButtons.value(Index); }

signals:
    // The user chose a button (or Click was called).
    void Chosen(int Index);

public:
    // Chooses the button at Index as a click of the user does.
    void Click(int Index);

private:
    QButtonGroup *FGroup = nullptr;
    QList<QRadioButton *> FButtons;
};

// A sheet class as the registries keep it: its class name and how to make one.
struct TSettingSheetClass
{
    QString ClassName;
    std::function<TAdmin_SettingTab *(QWidget *Owner)> Create;
    // The sheet's name where the windows list does not know its class (a sheet sharing its
    // window number with the window that shows it: the list keeps one class per number).
    TBiText Caption{nullptr, nullptr};
};

// An ordered list of sheet classes. Register puts a class at min(Index, count), so that
// sheets registered at a large index follow each other in registration order.
class TSettingSheetRegistry
{
public:
    void Register(int Index, const TSettingSheetClass &Class);
    // Removes the class of that name when it is there.
    void UnRegister(const QString &ClassName);
    const std::vector<TSettingSheetClass> &Classes() const { return FClasses; }
    int Count() const { return int(FClasses.size()); }
    int IndexOf(const QString &ClassName) const;
    void Clear() { FClasses.clear(); }

private:
    std::vector<TSettingSheetClass> FClasses;
};

// The sheet class T under ClassName: made with the base construction steps, then asked for
// its caption.
template <class T>
TSettingSheetClass SettingSheetClass(const QString &ClassName, TBiText Caption = {nullptr, nullptr});

// The sheets of the company settings window.
TSettingSheetRegistry &SettingsSheets();
// The sheets of the SMS settings window.
TSettingSheetRegistry &SmsSettingsSheets();

template <class T>
void RegisterSettingsSheet(int Index, const QString &ClassName)
{
    SettingsSheets().Register(Index, SettingSheetClass<T>(ClassName));
}
void UnRegisterSettingsSheet(const QString &ClassName);
template <class T>
void RegisterSmsSettingsSheet(int Index, const QString &ClassName, TBiText Caption = {nullptr, nullptr})
{
    SmsSettingsSheets().Register(Index, SettingSheetClass<T>(ClassName, Caption));
}

// The base of every settings sheet. A sheet reads the work list WS in PutDataToControls
// and writes it in GetDataFromControls; WS belongs to the window.
//
// Common rules of the sheets' controls: a check box is written "1" or "0" and shown ticked
// only for exactly "1"; a radio group is written as the position of its choice and shown
// from the stored number (a default for a missing or non-numeric one); a drop-down list is
// shown by the entry whose text equals the stored value and written as the chosen entry's
// text; a text edit is written as typed, and an empty text removes the key from the work
// list so that the stored value is kept.
class TAdmin_SettingTab : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_SettingTab(QWidget *AOwner = nullptr);

    virtual void PutDataToControls() = 0;
    virtual void GetDataFromControls() = 0;
    // False keeps the user on this sheet.
    virtual bool CanLeaveSheet() { return true; }
    // False stops the whole save; the sheet tells the user why. A check that raises stops
    // it too.
    virtual bool CheckData() { return true; }
    // Writes what the sheet keeps outside the settings (rows of other tables) in the save's
    // transaction, after the settings: false (or a raise) fails the whole save, so that
    // nothing of it is kept.
    virtual bool SaveSheetData() { return true; }
    // After every successful save, once it is committed: nothing may be written here.
    virtual void AfterSaveDone() {}
    // Sets the sheet's caption for the current language.
    virtual void GetCaption() {}
    virtual void AssignWorkList(TSimpleStringList *List) { WS = List; }

    TSimpleStringList *WorkList() const { return WS; }

protected:
    void FormCreate() override;
    void LangChanged() override;

    // --- the work list ---
    QString Value(const QString &Key) const;
    // An empty value removes the key.
    void SetValue(const QString &Key, const QString &Value);
    // The stored whole number, Def when it is missing or not a whole number.
    int IntValue(const QString &Key, int Def) const;

    // --- the common rules ---
    void PutCheck(QCheckBox *C, const QString &Key);
    void GetCheck(QCheckBox *C, const QString &Key);
    void PutRadio(TSheetRadioGroup *G, const QString &Key, int Def);
    void GetRadio(TSheetRadioGroup *G, const QString &Key);
    void PutComboText(QComboBox *C, const QString &Key);
    void GetComboText(QComboBox *C, const QString &Key);
    void PutText(QLineEdit *E, const QString &Key);
    void GetText(QLineEdit *E, const QString &Key);

    // --- building the sheet: each control is added to Parent's box layout (made when the
    // parent has none) and keeps its texts of both languages ---
    QTabWidget *AddTabs(QWidget *Parent, const QString &Name);
    QWidget *AddPage(QTabWidget *Tabs, const QString &Name, TBiText Caption);
    QGroupBox *AddGroup(QWidget *Parent, const QString &Name, TBiText Caption);
    QCheckBox *AddCheck(QWidget *Parent, const QString &Name, TBiText Caption);
    TSheetRadioGroup *AddRadio(QWidget *Parent, const QString &Name, TBiText Caption,
                               std::initializer_list<TBiText> Items);
    // A label and a drop-down list of fixed entries in one row.
    QComboBox *AddCombo(QWidget *Parent, const QString &Name, TBiText Caption, const QStringList &Items);
    // A label and a line edit (Edit is made by the caller when given) in one row.
    QLineEdit *AddEdit(QWidget *Parent, const QString &Name, TBiText Caption, QLineEdit *Edit = nullptr);
    QLabel *AddLabel(QWidget *Parent, const QString &Name, TBiText Caption);
    QPushButton *AddButton(QWidget *Parent, const QString &Name, TBiText Caption);
    // Keeps the texts of a control made by the sheet itself.
    void AddText(QWidget *W, TBiText Caption);
    // The sheet's own caption in the two languages (GetCaption puts it on).
    void SetSheetCaption(TBiText Caption) { FCaption = Caption; }
    // Puts on the texts of the current language.
    void ApplyTexts();
    // The text of the current language.
    QString Tr(TBiText T) const;

    TSimpleStringList *WS = nullptr; // the window's; not owned

private:
    struct TControlText
    {
        QPointer<QWidget> W;
        TBiText Text;
        int Item = -1; // a radio group's button
    };
    std::vector<TControlText> FTexts;
    TBiText FCaption{nullptr, nullptr};
};

template <class T>
TSettingSheetClass SettingSheetClass(const QString &ClassName, TBiText Caption)
{
    TSettingSheetClass c;
    c.ClassName = ClassName;
    c.Caption = Caption;
    c.Create = [](QWidget *Owner) -> TAdmin_SettingTab * {
        T *f = new T(Owner);
        f->InitBaseForm();
        f->GetCaption();
        return f;
    };
    return c;
}

// One registered sheet of an open settings window.
struct TSettingData
{
    TSettingSheetClass FClass;
    QPointer<TAdmin_SettingTab> FForm; // none until first chosen
    QWidget *FTab = nullptr;           // the page that hosts it
};

class TAdmin_FrmSettings : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSettings(QWidget *AOwner = nullptr);
    ~TAdmin_FrmSettings() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void DoSaveFormStrings() override;

    // The registry whose sheets the window shows.
    virtual const TSettingSheetRegistry &GetSheetClasses();
    // Called once after a successful save, after the settings were read again.
    void SetDoneCallback(std::function<void()> Value) { FCallBack = std::move(Value); }

    // Shows the sheet of that position in the list (a click in the list).
    void ChooseSheet(int Index);
    // The sheet of that position, made or not.
    TAdmin_SettingTab *Sheet(int Index) const;
    // The sheet of that class name when it was made.
    TAdmin_SettingTab *SheetByClass(const QString &ClassName) const;
    int SheetCount() const { return int(FDataList.size()); }
    // Save: true when every value was written and the window closed.
    bool BtnSaveClick();
    // A sheet's name in the list, in Lang: the windows list's, else the one it was registered
    // with (its class name only when it has neither).
    static QString SheetCaption(const TSettingSheetClass &Class, TLangOption Lang);

    QListWidget *CmbTabs = nullptr;
    QStackedWidget *Pgc = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

    TSimpleStringList WS;
    QWidget *Oldts = nullptr;

protected:
    void FormCreate() override;
    void LangChanged() override;

private:
    void CmbTabsClick();
    int IndexOfPage(QWidget *Page) const;
    // Tells that the sheet at Index could not check or collect its values (Why: what it
    // raised); nothing was saved.
    void SheetFailed(int Index, const QString &Why);

    std::function<void()> FCallBack;
    std::vector<TSettingData> FDataList;
    const TSettingSheetRegistry *SubFormsList = nullptr;
    bool FSyncingList = false;
};

// The money decimals the documents work with ("CurrencyDigits", 2 by default).
int SettingsMoneyDecimals();

void RegisterSettingsForm();
