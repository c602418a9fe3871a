#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "appcore/AppBaseHelper.h"
#include "foundation/BiRecords.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"

class QComboBox;
class QLabel;
class QMdiSubWindow;
class QPainter;
class QStatusBar;
class QVBoxLayout;
class TCustomVStringGrid;

// Process-wide colours of windows and grids; the data module reads them from the
// "WINDOW" section of the program's ini file at start.
extern QColor AppWindowColor;
extern QColor GFixedColor, GFixedFontColor, GActiveColor, GActiveFontColor;
extern QColor GRowSpanColor1, GRowSpanFColor1, GRowSpanColor2, GRowSpanFColor2;

// The reading direction of a language.
inline Qt::LayoutDirection LangDirection(TLangOption Lang)
{
    return Lang2Bidi[Lang == loArabic ? 0 : 1];
}

// Every window of the program descends from TSimpleBaseForm, almost all from TBaseForm.
// A window builds its widgets in its constructor and declares its identity in
// DoMyInitialize; the base then does the rest in a fixed order (rights, font, language,
// texts, styling, scaling) when the window is made through MakeForm (or InitBaseForm is
// called right after construction), and finally calls the window's FormCreate.
//
// The base windows are QDialogs so that the same window can be a child of the main
// window's MDI area or a modal dialog.
class TSimpleBaseForm : public QDialog, public IBaseFormTexts
{
    Q_OBJECT
public:
    explicit TSimpleBaseForm(QWidget *AOwner = nullptr);
    ~TSimpleBaseForm() override;

    // Runs the base construction steps; MakeForm calls it once after the constructor.
    void InitBaseForm();
    bool BaseInitialized() const { return FBaseInitialized; }

    // --- identity, rights, language ---
    int FormId() const override { return int(FFormId); }
    void SetFormId(quint32 Value);
    int ModuleId() const override { return int(FModuleId); }
    void SetModuleId(quint32 Value) { FModuleId = Value; }
    int Premissions() const { return FPremissions; }
    void SetPremissions(int Value) { FPremissions = Value; }
    TLangOption Lang() const { return FLang; }
    TLangOption DesignLang() const { return FDesignLang; }
    TSimpleStringList &FormStrings() override { return FFormStrings; }
    int HelpContext() const { return FHelpContext; }
    bool KeyIsDown = false;

    bool IsPremAdd();
    bool IsPremModify();
    bool IsPremDelete();
    bool IsPremPrint();

    // --- virtual slots ---
    virtual void SetLang(TLangOption Value);
    virtual void SetFormFont();
    virtual void LangChanged() {}
    // The window, already open, is asked for again (its menu entry): it is brought to the
    // front, and may ready itself for new work.
    virtual void OpenedAgain() {}
    virtual void DoTimeUpdate() {}
    // The database connection was made again: windows read what they show again.
    virtual void DbReconnected() {}
    virtual void DoFunctionKey(int Key) { Q_UNUSED(Key); }
    virtual void DoCtrlKey(int Key) { Q_UNUSED(Key); }
    virtual void DoAltKey(int Key) { Q_UNUSED(Key); }
    virtual void NormalKeyUp(int Key) { Q_UNUSED(Key); }
    virtual void NormalKeyDown(int Key) { Q_UNUSED(Key); }
    virtual void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
    {
        Q_UNUSED(AModuleId);
        Q_UNUSED(AFormId);
        Q_UNUSED(ADesignLang);
    }
    virtual bool DoInitializeComponent(QObject *Component)
    {
        Q_UNUSED(Component);
        return true;
    }
    virtual void DoEvents();
    // The helper hands database errors to the active base window here. A window that
    // deals with the error itself (shows it or knows it harmless) sets Cancel and answers
    // true; the default answers false and the helper shows the error.
    virtual bool DbEngineError(int ErrNo, const QString &ErrMsg, bool &Cancel)
    {
        Q_UNUSED(ErrNo);
        Q_UNUSED(ErrMsg);
        Q_UNUSED(Cancel);
        return false;
    }

    // A drop-down list the window fills itself (fixed texts, or names read in the working
    // language): Fill runs again whenever the language changes with the window open. Every
    // list of the window keeps its selected entry (by the id it carries) through a language
    // change, and none tells the window about it (a change of language is no edit). A Fill
    // that calls on another object than the window names it as Owner: once that object is
    // gone (a document's data manager replaced while the window stays) its Fill runs no more.
    void RefillOnLangChange(QComboBox *Combo, std::function<void()> Fill, QObject *Owner = nullptr);

    // Passes a program message to W and every widget inside it, depth first (the form
    // itself is skipped as a receiver).
    void BroadcastMessage(QWidget *W, int Msg, qint64 WParam, qint64 LParam);

    // The open base windows, oldest first.
    static QList<TSimpleBaseForm *> OpenForms();

    // The frame of the main window's work area the window sits in, or nullptr.
    QMdiSubWindow *MdiFrame() const;
    // Escape and the window's own Close close the window and, in the work area, its frame.
    void reject() override;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
    // Runs after every base step: the window's own creation handler.
    virtual void FormCreate() {}
    // The steps of TBaseForm between the identity and the creation handler.
    virtual void AfterSimpleInit() {}
    // The window's stored texts in the new language, loaded when the language changes.
    virtual void LoadLangTexts() {}

    TLangOption FLang = loLatin;
    TLangOption FDesignLang = loLatin;
    quint32 FFormId = 0;
    quint32 FModuleId = 0;
    int FPremissions = 0;
    TSimpleStringList FFormStrings;
    int FHelpContext = 10000;

private:
    // Cuts what the children could still tell the window while it is destroyed.
    void LeaveChildrenQuietly();

    struct TLangRefill
    {
        QPointer<QComboBox> Combo;
        std::function<void()> Fill;
        QPointer<QObject> Owner;
        bool Owned = false;
        bool Gone() const;
    };
    std::vector<TLangRefill> FLangRefills;

    bool FBaseInitialized = false;
    bool FInClose = false;      // a close event is being handled
    bool FFrameClosing = false; // the close came from the frame, which closes itself
    bool FClosedInFrame = false; // closed in its frame; the frame's own close follows
};

class TBaseForm : public TSimpleBaseForm
{
    Q_OBJECT
public:
    // A control in the Enter-moves-on list and its previous key handler.
    struct TTabItem
    {
        QPointer<QWidget> Control;
        std::function<void(QWidget *Sender, int &Key, Qt::KeyboardModifiers Shift)> OldKeyDown;
    };
    // A control with its own input language and its previous enter handler.
    struct TLangItem
    {
        QPointer<QWidget> Control;
        TLangOption Lang = loLatin;
        std::function<void(QWidget *Sender)> OldEnter;
    };

    explicit TBaseForm(QWidget *AOwner = nullptr);
    ~TBaseForm() override;

    // The area the window's own widgets go into (above the status bar).
    QWidget *ClientArea() const { return FClient; }
    QStatusBar *GlobalStatusBar1() const { return FStatusBar; }
    int ScaleFactor_M = 1;
    int ScaleFactor_D = 1;

    void SetLang(TLangOption Value) override;
    void DoFunctionKey(int Key) override;

    // --- virtual slots ---
    virtual void DoSaveFormStrings();
    virtual void DrawStatus(QPainter *Canvas, const QRect &Rect, int Panel)
    {
        Q_UNUSED(Canvas);
        Q_UNUSED(Rect);
        Q_UNUSED(Panel);
    }
    virtual bool ChangeNextControl(QWidget *&Control)
    {
        Q_UNUSED(Control);
        return false;
    }
    virtual void BeforeGotoControl(QWidget *Control, bool &Cancel)
    {
        Q_UNUSED(Control);
        Q_UNUSED(Cancel);
    }
    virtual void BeforeLeaveControl(QWidget *Control, bool &Cancel)
    {
        Q_UNUSED(Control);
        Cancel = false;
    }
    virtual void InitializeComponents() { InitializeContainer(this); }
    virtual void DoFindBasic() {}
    virtual void LoadFormStrings();
    virtual bool CanLoadFormStrings() { return true; }
    virtual bool CanSaveFormStrings() { return true; }
    virtual void DoScaleForm();
    virtual bool CanScaleForm();
    virtual void GetNewScale(int &W, int &H)
    {
        W = 800;
        H = 600;
    }
    virtual void AfterTFormInherited() {}
    virtual void CreateTheme() {}
    virtual int GetFormClientWidth();
    virtual int GetFormClientHeight();
    bool CanSaveStrings(QObject *Component) const override;
    virtual bool CanLoadStrings(QObject *Component) const { return CanSaveStrings(Component); }
    virtual void ChkCanUserPrint(bool &Cancel);

    // --- Enter as Tab and input languages ---
    void AddTabControl(QWidget *C);
    void AddTabControls(const QList<QWidget *> &Controls);
    void AddLangControl(QWidget *C, TLangOption Lang);
    void AddLangControls(TLangOption Lang, const QList<QWidget *> &Controls);
    const std::vector<TTabItem> &TabList() const { return FTabList; }
    const std::vector<TLangItem> &LangList() const { return FLangList; }
    void TabControlsKeyDown(QWidget *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void TabLangEnter(QWidget *Sender);

    // --- status bar ---
    void DisplayStatusMsg(int Panel, const QString &Text);
    void CreateStatusPanel(int Width, Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // Removes the last panel of the status bar.
    void DeleteLastStatusPanel();
    void SetStatusPanelWidth(int Panel, int Width);
    QString StatusPanelText(int Panel) const;
    int StatusPanelCount() const { return int(FPanels.size()); }

    void CenterControl(QWidget *C);
    void InitializeContainer(QWidget *Container);
    // The grid's columns and row bands take the window's font and the program's grid
    // colours.
    void AdjustRowSpans(TCustomVStringGrid *Grid);

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override;
    void AfterSimpleInit() override;
    void LoadLangTexts() override { LoadFormStrings(); }

private:
    QWidget *FClient = nullptr;
    QStatusBar *FStatusBar = nullptr;
    QVBoxLayout *FOuter = nullptr;
    std::vector<QLabel *> FPanels;
    std::vector<TTabItem> FTabList;
    std::vector<TLangItem> FLangList;
    bool FDateTypeRead = false;
    bool FHijriDates = false;
};

// Spreads the visible columns of a grid over its client width in proportion.
void FitGridCols(TCustomVStringGrid *Grid);
// The same over a given width (a grid not laid out yet).
void FitGridCols(TCustomVStringGrid *Grid, int ClientWidth);
// Widens the columns whose headings are cut (the headings of one language are longer than
// the other's) by narrowing the others as far as their own headings allow; the widths stay
// as they are when no heading is cut or the headings cannot all be whole in the grid.
void GiveCaptionsRoom(TCustomVStringGrid *Grid);

// True when c is P itself or lies inside P.
bool IsChildOrSameComponent(QObject *P, QObject *c);

// Makes a window and runs the base construction steps.
template <class T, class... Args>
T *MakeForm(Args &&...args)
{
    T *f = new T(std::forward<Args>(args)...);
    f->InitBaseForm();
    return f;
}
