#pragma once

// The header controls of a document window (number, Gregorian and Hijri dates, flag,
// paper number, source document, notes): built into the window or bound to the window's
// own controls, filled from the header after each action of the module and writing the
// user's edits back into the header.

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TCustomModule;
class TCustomDoc;
class TDateEdit;
class TMyEdit;

class TBasicDataManager : public QObject
{
public:
    // Listens to the module's actions New, Load, Modify and Save and shows the header after
    // each.
    explicit TBasicDataManager(TCustomModule *Module);
    ~TBasicDataManager() override;

    // Builds the header panel "PanDocument" in the window's "PanMainBack" (nothing when the
    // window already has one).
    void CreateControls();
    // Binds the controls of a window that has them in its own design.
    void SetWorkControls(QComboBox *CmbFlags, QPlainTextEdit *EdtNotes, TMyEdit *EdtDocPaperNo, TMyEdit *EdtDocNo,
                         TDateEdit *EdtDocDate, TDateEdit *EdtDocDateH);
    // The control Enter moves to after the last header control.
    void SetNextControl(QWidget *Control);
    void HideSourceButton();
    // Shows the document's header in the controls.
    void PutData();
    // Gives the header's frame and labels found in Form the general texts of the current
    // language again (after a change of the interface language).
    static void ApplyHeaderTexts(QWidget *Form);

    // Whether a control's text belongs among the window's stored texts (the generated
    // controls do not).
    virtual bool CanSaveStrings(QObject *Control) const;

    TCustomModule *Module() const { return FModule; }
    int ControlsCount() const { return FControlsCount; }
    QWidget *WorkControl(int i) const { return i >= 0 && i < 7 ? FWorkControls[size_t(i)].data() : nullptr; }

    QPointer<QComboBox> FCmbFlags;
    QPointer<QPlainTextEdit> FEdtNotes;
    QPointer<TMyEdit> FEdtDocPaperNo, FEdtDocNo, FEdtSourceDocCode, FEdtSourceDocName;
    QPointer<TDateEdit> FEdtDocDate, FEdtDocDateH;
    QPointer<QGroupBox> GrpDocument;
    QPointer<QLabel> LblDocNo, LblDocDate, LblFlags, LblPaperNo, LblSourceDocCode, LblNotes;
    QPointer<QPushButton> FBtnGetOtherDoc;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    virtual void OnBaicDataNotify(void *Comp, int Action);
    virtual void SetControlsProps();

    TCustomDoc *Doc() const;
    QWidget *Form() const;
    // Enter on a header control: the next one that can take the focus.
    void MoveToNext(QWidget *From);
    void FillFlags();
    void FlagsClick();
    void FlagsExit();
    void DateChange();
    void DateExit();
    bool RefuseDateChange(TDateEdit *Edit);
    void DateHExit();
    void SourceClick();

    int FControlsCount = 6;
    std::array<QPointer<QWidget>, 7> FWorkControls;
    TCustomModule *FModule = nullptr;
    bool FPutting = false;
};
