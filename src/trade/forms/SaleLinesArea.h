#pragma once

// The lines of a sales window beside the side panel of the current line: its
// specifications, its item's picture and (in the ceramics trade) the document's ceramic
// totals.

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QWidget;
class TItemsGridManager;
class TMyFloatEdit;
class TSaleDoc;
class TVStringGrid;

struct TSaleLinesArea
{
    QWidget *panTemp2 = nullptr, *PanGridItems = nullptr, *PanSpecifications = nullptr;
    QSplitter *spl1 = nullptr;
    TVStringGrid *GridItems = nullptr;
    QTabWidget *pgcSpec = nullptr;
    QWidget *tsSpec = nullptr, *tsItemImage = nullptr, *tsCeramic = nullptr;
    QPlainTextEdit *EdtSpecifications = nullptr;
    QScrollArea *scrlbxItemImage = nullptr;
    QLabel *imgItemImage = nullptr;
    TMyFloatEdit *edtItemsCount = nullptr, *edtCartonCount1 = nullptr, *edtCeramicWeight = nullptr;

    // Builds the area in Parent: the side panel beside the grid on a splitter, with the
    // ceramic page, or on a plain row with a read-only memo and no ceramic page.
    static TSaleLinesArea Make(QWidget *Parent, bool Full);
    // Shows the side panel when the document uses specifications, shows item pictures there
    // or Ceramic is set, with the pages that apply; the grid's columns fitted then.
    void Arrange(TSaleDoc *Doc, bool Ceramic, TItemsGridManager *Manager) const;
};
