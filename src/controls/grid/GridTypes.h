#pragma once

// Shared records, enumerations and event types of the virtual grid.

#include <QChar>
#include <QObject>
#include <QRect>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "controls/EnumSet.h"
#include "controls/VirtualKeys.h"

// The virtual key of F2, which opens the cell editor.
inline constexpr int VkF2 = VK::F1 + 1;

// Adding and removing one member of an option set.
template <typename E, typename B>
constexpr TEnumSet<E, B> Include(TEnumSet<E, B> s, E m)
{
    return TEnumSet<E, B>::fromBits(B(s.bits() | B(B(1) << unsigned(m))));
}
template <typename E, typename B>
constexpr TEnumSet<E, B> Exclude(TEnumSet<E, B> s, E m)
{
    return TEnumSet<E, B>::fromBits(B(s.bits() & ~B(B(1) << unsigned(m))));
}

struct TGridCoord
{
    int Col = 0;
    int Row = 0;
    bool operator==(const TGridCoord &o) const = default;
};

struct TGridRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    TGridCoord TopLeft() const { return {Left, Top}; }
    TGridCoord BottomRight() const { return {Right, Bottom}; }
    bool operator==(const TGridRect &o) const = default;
};

// Pixel layout of one axis for the current client size. Positions are logical: they grow
// from the grid's leading edge (the right edge when the grid reads right to left).
struct TGridAxisDrawInfo
{
    int EffectiveLineWidth = 0;
    int FixedBoundary = 0;
    int GridBoundary = 0;
    int GridExtent = 0;
    int LastFullVisibleCell = 0;
    int FullVisBoundary = 0;
    int FixedCellCount = 0;
    int FirstGridCell = 0;
    int GridCellCount = 0;
    std::function<int(int)> GetExtent;

    // Room a cell takes on the axis with its line; a hidden column takes none.
    int Advance(int i) const
    {
        const int a = GetExtent(i) + EffectiveLineWidth;
        return a > 0 ? a : 0;
    }
};

struct TGridDrawInfo
{
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

enum TVGridOption {
    vgoFixedVertLine,
    vgoFixedHorzLine,
    vgoVertLine,
    vgoHorzLine,
    vgoRangeSelect,
    vgoDrawFocusSelected,
    vgoRowSizing,
    vgoColSizing,
    vgoRowMoving,
    vgoColMoving,
    vgoEditing,
    vgoTabs,
    vgoRowSelect,
    vgoAlwaysShowEditor,
    vgoThumbTracking
};
using TVGridOptions = TEnumSet<TVGridOption>;

enum TVGridState { vgsNormal, vgsSelecting, vgsRowSizing, vgsColSizing, vgsRowMoving, vgsColMoving };

enum TVGridDrawStateMember { vgdSelected, vgdFocused, vgdFixed };
using TVGridDrawState = TEnumSet<TVGridDrawStateMember>;

enum TVGridColumnOption {
    coAllowClick,
    coDraggable,
    coEnabled,
    coParentBidiMode,
    coResizable,
    coVisible,
    coTextWrapHeader,
    coTextWrapData
};
using TVGridColumnOptions = TEnumSet<TVGridColumnOption>;

enum TVColumnAlignment { vcaLeftJustify, vcaRightJustify, vcaCenter, vcaBidi, vcaBidiX };
enum TVColumnVAlignment { vcvaTopJustify, vcvaBottomJustify, vcvaMiddle };
enum TVCellControlType { vccButton, vccCheckBox, vccRadioButton };

// Raised for an impossible grid operation; the text is the message shown to the user.
class EInvalidGridOperation : public std::runtime_error
{
public:
    explicit EInvalidGridOperation(const std::string &msg) : std::runtime_error(msg) {}
};

// Events of the grid. The first argument is the object that sends the event: the grid,
// or the editor control for the editor's data and key events.
using TSelectCellEvent = std::function<void(QObject *Sender, int ACol, int ARow, bool &CanSelect)>;
using TMoveNotifyEvent = std::function<void(QObject *Sender, int FromIndex, int ToIndex)>;
using TGetCellDataEvent = std::function<void(QObject *Sender, int ACol, int ARow)>;
using TSetCellDataEvent = std::function<void(QObject *Sender, int ACol, int ARow)>;
using TSizeChangedEvent = std::function<void(QObject *Sender, int OldColCount, int OldRowCount)>;
using TColSizeEvent = std::function<void(QObject *Sender, int ACol, int NewWidth)>;
using TRowSizeEvent = std::function<void(QObject *Sender, int ARow, int NewHeight)>;
using TDeleteNotifyEvent = std::function<void(QObject *Sender, int Index)>;
using TLocChangeEvent = std::function<void(QObject *Sender, int FromCol, int FromRow, int &ToCol, int &ToRow)>;
using TOnPerformTab = std::function<void(QObject *Sender, int FromCol, bool &Cancel)>;
