#pragma once

// The panels of the program's line edits (their ground and antialiased rounded frame, most
// of the cost of an edit's repaint at every key typed or figure shown) drawn from pictures
// kept of them instead of being drawn again at every paint.

class QLineEdit;
class QWidget;

namespace EditPanels {

// A line edit that draws with the application's style takes a twin of it that draws the
// panel from a picture kept of it, drawn over what lies behind the edit; the same panel
// (size, state, palette by value, direction, frame) is drawn once for all edits.
void Use(QLineEdit *Edit);

// On a grid: the edit is marked opaque and its panel comes from a picture kept of the panel
// drawn over the cells behind it, so the grid no longer paints those cells at every key.
// Drop gives the edit back what it had before.
void KeepOnGrid(QWidget *Edit);
void DropFromGrid(QWidget *Edit);

} // namespace EditPanels
