#pragma once

// The report designer's window: the design surface in a scroll box, tool bars that add
// fields and set their alignment, font and reading direction, the paper, margin and
// section heights at the top, the selected field's properties and the sections at the
// side, ".vrp" files, and a preview with sample rows in both reading directions.
//
// It is a base: the window of a stored document layout derives from it, stores the design
// in the layout's row instead of a file and offers the catalogue of field codes.

#include "appcore/forms/BaseForm.h"
#include "reportengine/designer/RepDesign.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolBar;
class QToolButton;
class TMyEdit;
class TMyFloatEdit;
class TMyIntEdit;

namespace report {

class TMyScrollBox;
class TLineStyleComboBox;
class TRepDisplay;
class TVReport;

class TFrmReportDesign : public TBaseForm {
public:
    explicit TFrmReportDesign(QWidget *AOwner = nullptr);
    ~TFrmReportDesign() override;

    TRepDesign *RepDesign() const { return FRepDesign; }
    QString DesignName() const { return FDesignName; }
    void SetDesignName(const QString &Name);
    bool UseCombo() const { return FUseCombo; }
    void SetUseCombo(bool Value);
    // Fills the paper controls from the report and has the surface read it.
    void AfterLoadReport(TVReportBase *Report);

    // Save: here the design goes to a ".vrp" file; a window bound to a stored layout stores
    // it there instead. Save As writes the design to a file of the user's choice.
    virtual void DoSaveReport();
    virtual void DoSaveReportAs();
    virtual void DoPreviewReport();
    virtual void DoAddReportField(int Type, int LineType, int FieldCode);
    // The catalogue of field codes; none here.
    virtual void LoadFieldsCodes() {}

    // The window's handlers, one per control.
    void BtnNewClick();
    void BtnOpenClick();
    void CmbMainTypeClick();
    void LstFieldCodesClick();
    void OnSelectSection(TRepSecPan *Section);
    void OnSelectField(TFldData *Field, TRepSecPan *Section);
    void UnSelect();
    static QString FontToStr(const TVR_Font &Font);

    // Whether the design differs from the one last loaded or saved: closing asks to save it.
    bool DesignChanged();
    // What the window's status bar says of the design (stored, saved to a file), empty when
    // nothing was said yet.
    QString DesignState() const;

    // Files: the chosen name, empty when cancelled. Tests answer them.
    std::function<QString(QWidget *Parent, bool Save)> FFileDialog;
    std::function<QString(QWidget *Parent)> FPictureDialog;
    // Waits for a preview window to close; tests look at it and close it.
    static std::function<void(TRepDisplay *Window)> FPreviewShown;

    // Tool bars.
    QToolBar *ToolBarMain = nullptr, *ToolBarShapes = nullptr, *ToolBarPosition = nullptr, *ToolBarAlign = nullptr,
             *ToolBarFont = nullptr, *ToolBarTexts = nullptr, *ToolBarView = nullptr;
    std::array<QToolButton *, 5> hAlignBtns{}, vAlignBtns{}, hAlignmentBtns{};
    std::array<QToolButton *, 3> vAlignmentBtns{}, BidiBtns{};
    QToolButton *Button(const QString &Name) const;
    // Paper.
    QComboBox *CmbOrientation = nullptr, *CmbPaperType = nullptr;
    TMyFloatEdit *EdtPaperWidth = nullptr, *EdtPaperHeight = nullptr;
    TMyFloatEdit *EdtMarginTop = nullptr, *EdtMarginLeft = nullptr, *EdtMarginBottom = nullptr,
                 *EdtMarginRight = nullptr;
    TMyFloatEdit *EdtPageFooter = nullptr, *EdtPageHeader = nullptr, *EdtSecFooter = nullptr, *EdtSecHeader = nullptr;
    // The selected field.
    QGroupBox *GrpObject = nullptr;
    TMyFloatEdit *EdtTop = nullptr, *EdtLeft = nullptr, *EdtWidth = nullptr, *EdtHeight = nullptr;
    TMyEdit *EdtText = nullptr;
    QCheckBox *ChkBorder = nullptr, *ChkShadow = nullptr, *ChkFill = nullptr, *ChkIsBarCode = nullptr;
    TMyIntEdit *EdtBorderWidth = nullptr, *EdtShadowWidth = nullptr, *EdtFieldCode = nullptr;
    QFrame *ShpBorderColor = nullptr, *ShpShadowColor = nullptr, *ShpFillColor = nullptr;
    QLabel *lblFontStyleHolder = nullptr, *LblFieldCode = nullptr, *LblMainType = nullptr;
    TLineStyleComboBox *CmbLineStyle = nullptr;
    QComboBox *CmbMainType = nullptr;
    QListWidget *LstFieldCodes = nullptr;
    // The sections.
    QGroupBox *GrpSection = nullptr;
    QComboBox *CmbSections = nullptr;
    QLabel *LblSectionFont = nullptr;
    QListWidget *LstSectionFields = nullptr;
    QPushButton *BtnSendToBack = nullptr, *BtnBringToFront = nullptr, *BtnSectionFont = nullptr,
                *BtnEditTable = nullptr;
    TMyScrollBox *ScrollBox1 = nullptr;

    // Escape closes the window as its close box does: changes are never dropped unasked.
    void reject() override;

protected:
    void FormCreate() override;
    void LangChanged() override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *Watched, QEvent *e) override;
    // A report of the design as it stands, for files, storing and previews.
    std::shared_ptr<TVReport> NewReportOfDesign();
    // The design as it stands now counts as saved (loaded, stored or written to its file).
    void DesignSaved();
    // Says in the status bar what became of the design.
    void ShowDesignState(const QString &Text);
    // Writes the design to a ".vrp" file chosen in the save dialog; false when none was
    // chosen or it could not be written (which is said).
    bool SaveToFile();
    // Whether the design is kept somewhere of its own (a layout's row) rather than in the
    // files it is opened from and saved to.
    virtual bool HasOwnStore() const { return false; }

    TRepDesign *FRepDesign = nullptr;
    bool FUseCombo = false;
    QString FDesignName;
    // The field-code lists: one section per main type, lines of name and code.
    QStringList FIniSections;
    QHash<QString, QList<QPair<QString, int>>> FIni;

private:
    void BuildToolBars(QWidget *Host);
    void BuildTopPanel(QWidget *Host);
    void BuildSidePanel(QWidget *Host);
    void BindSurface();
    void ApplyTexts();
    void OnFieldModified(TFldData *Field);
    void OnPaperSettingsChanged();
    void OnFieldDoubleClick(TFldData *Field);
    void ShowBounds(TFldData *Field);
    void FillCodeList(const QString &MainType);
    void SelectCodeInList(int Code);
    void TakeCode(int Code, const QString &Name);
    void ShowColor(QFrame *Swatch, unsigned Color);
    void ReloadFieldList();
    void ResetScroll();

    // The design text as it stands (its name aside).
    QByteArray DesignText();
    // Closing with changes asks to save them: true when the window may close.
    bool MayClose();

    QByteArray FSavedDesign;
    int FStatePanel = -1;
    QList<TRepSecPan *> FSections;
    QList<TFldData *> FFieldObjects;
    bool FFilling = false;
    // The bounds edit whose change is being applied to the field.
    TMyFloatEdit *FTypingIn = nullptr;
};

} // namespace report
