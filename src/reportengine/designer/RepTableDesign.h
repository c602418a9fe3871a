#pragma once

// The table designer: the "Table Header" and "Table Row" sections of a design edited as a
// grid (column count, widths, captions, header and row heights) with four kinds of table
// lines (outer and inner, horizontal and vertical), and its two small controls: a combo box
// of pen styles and a selector of the four line groups.

#include "reportengine/ReportFields.h"

#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QFrame;
class TCustomVStringGrid;
class TMyFloatEdit;
class TMyIntEdit;

namespace report {

struct TLineData {
    int LineStyle = vrpsSolid; // a design pen style
    int LineWidth = 1;          // pixels
    unsigned LineColor = 0;
    bool operator==(const TLineData &) const = default;
};
struct TLineData2 {
    TLineData Outer;
    TLineData Inner;
};
// Seen as an array: horizontal outer, horizontal inner, vertical outer, vertical inner.
struct TMyLineData {
    TLineData2 H;
    TLineData2 V;
    TLineData &at(int i) { return i == 0 ? H.Outer : i == 1 ? H.Inner : i == 2 ? V.Outer : V.Inner; }
    const TLineData &at(int i) const { return const_cast<TMyLineData *>(this)->at(i); }
};

// The take-back and fill operations the surface hands to the dialog.
using TTableSetData = std::function<void(TCustomVStringGrid *Grid, TMyLineData &Lines)>;

// One line setting that tells when it changes.
class TLineDataClass {
public:
    TLineData Data() const { return FData; }
    int Style() const { return FData.LineStyle; }
    int Width() const { return FData.LineWidth; }
    unsigned Color() const { return FData.LineColor; }
    void SetStyle(int v);
    void SetWidth(int v);
    void SetColor(unsigned v);
    void Assign(const TLineDataClass &Source);
    void Assign(const TLineData &Source);
    virtual void Changed();
    virtual ~TLineDataClass() = default;
    std::function<void()> OnChange;

private:
    TLineData FData;
};

// A combo box of the five pen styles, each drawn as a sample line.
class TLineStyleComboBox : public QComboBox {
public:
    explicit TLineStyleComboBox(QWidget *Parent = nullptr);
    // The style of the selected item; solid when none is selected.
    int GetSelectedStyle() const;
    void SetSelectedStyle(int Style);
    unsigned LineColor() const { return FLineColor; }
    void SetLineColor(unsigned c);
    bool DisplayText() const { return FDisplayText; }
    void SetDisplayText(bool v);
    // The pen styles of the items and their names.
    static const std::array<int, 5> PEN_STYLE_MAP;
    static const std::array<const char *, 5> PEN_NAME_MAP;

private:
    void FillItems();
    unsigned FLineColor;
    bool FDisplayText = true;
};

enum TSelectedOrientation { soNone, soHorizontal, soVertical };
enum TSelectedLayer { slNone, slOuter, slInner };

// The four table line groups drawn as sample lines; a click picks one.
class TTableBorderSelector : public QWidget {
public:
    explicit TTableBorderSelector(QWidget *Parent = nullptr);
    TLineDataClass &HorzLineOuter() { return FLines[0]; }
    TLineDataClass &HorzLineInner() { return FLines[1]; }
    TLineDataClass &VertLineOuter() { return FLines[2]; }
    TLineDataClass &VertLineInner() { return FLines[3]; }
    TSelectedOrientation SelectedLine() const { return FSelectedLine; }
    TSelectedLayer SelectedLayer() const { return FSelectedLayer; }
    int SelectedIndex() const { return FSelectedIndex; }
    const std::array<QRect, 4> &HRects() const { return FHRects; }
    const std::array<QRect, 4> &VRects() const { return FVRects; }
    void UnSelect();
    // Index 0 horizontal outer, 1 horizontal inner, 2 vertical outer, 3 vertical inner.
    void SetLineGroup(int Index, const TLineData &Source);
    std::function<void(TTableBorderSelector *, TSelectedOrientation, TLineDataClass *, TSelectedLayer)> OnGroupClick;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void UpdateLayoutRects();
    TSelectedOrientation FSelectedLine = soNone;
    TSelectedLayer FSelectedLayer = slNone;
    int FSelectedIndex = 0;
    std::array<TLineDataClass, 4> FLines;
    std::array<QRect, 4> FHRects, FVRects;
};

class TFrmRepTableDesign : public QDialog {
public:
    explicit TFrmRepTableDesign(QWidget *Owner = nullptr);
    ~TFrmRepTableDesign() override;

    void EditRepDet(const TTableSetData &TakeBack, const TTableSetData &Fill);
    void Apply();
    static void FitGridCols(TCustomVStringGrid *Grid);
    // The options' handlers (also run on leaving the edits).
    void edtCountExit();
    void edtHeightHExit();
    void edtHeightRExit();

    TMyFloatEdit *edtHeightH = nullptr;
    TMyFloatEdit *edtHeightR = nullptr;
    TMyIntEdit *edtCount = nullptr;
    QComboBox *CmbLineWidth = nullptr;
    TLineStyleComboBox *CmbLineStyle = nullptr;
    QFrame *shpLineColor = nullptr;
    QWidget *pnlTableLines = nullptr;
    QPushButton *BtnApply = nullptr;
    QPushButton *BtnCancel = nullptr;
    TCustomVStringGrid *grd1 = nullptr;
    TTableBorderSelector *FBorderSelector = nullptr;
    TMyLineData LinesData;
    TLineDataClass *FLineGroup = nullptr;
    // The colour choice; tests answer it (false: cancelled).
    std::function<bool(QWidget *Parent, unsigned &Color)> ColorDialog;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *Watched, QEvent *e) override;

private:
    void GroupClick(TSelectedOrientation Orientation, TLineDataClass *Line, TSelectedLayer Layer);
    void ShowLineColor(unsigned Color);
    void EditCaption(int Col);
    TTableSetData FTableSetData;
};

// The one table designer of the program (made on first use, reused afterwards).
TFrmRepTableDesign *TableDesignForm();
// Fills the dialog, shows it modally and, on "Apply", takes the table back; nothing
// without both operations.
void EditRepDet(QWidget *Owner, const TTableSetData &TakeBack, const TTableSetData &Fill);
// Tests answer the dialog instead of showing it: called after filling, answers whether
// "Apply" was chosen.
extern std::function<bool(TFrmRepTableDesign *Form)> FTableDesignModal;

} // namespace report
