#pragma once

#include <Qt>

// Windows virtual-key codes, the key numbers that program messages carry and that
// stored settings (hot keys, key maps) use. Qt keys are translated through one table.
namespace VK {
constexpr int Back = 8, Tab = 9, Clear = 12, Return = 13, Shift = 16, Control = 17, Menu = 18,
              Pause = 19, Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35,
              Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Print = 42, Snapshot = 44,
              Insert = 45, Delete = 46, Help = 47, LWin = 91, RWin = 92, Apps = 93,
              Numpad0 = 96, Multiply = 106, Add = 107, Separator = 108, Subtract = 109,
              Decimal = 110, Divide = 111, F1 = 112, F4 = 115, F5 = 116, F24 = 135,
              NumLock = 144, Scroll = 145, Oem1 = 186, OemPlus = 187, OemComma = 188,
              OemMinus = 189, OemPeriod = 190, Oem2 = 191, Oem3 = 192, Oem4 = 219, Oem5 = 220,
              Oem6 = 221, Oem7 = 222;
// Letters and main-row digits are their upper-case character codes: 'A'..'Z', '0'..'9'.
} // namespace VK

// The virtual key of a Qt key; keypad keys (KeypadModifier) give the numeric-pad codes.
// Shifted symbols give the key they sit on (US layout), so Shift+1 ("!") is '1'.
// 0 when the key has no virtual-key code.
int QtKeyToVK(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The Qt key of a virtual key (keypad codes give the plain digit and operator keys);
// Qt::Key_unknown when there is none.
Qt::Key VKToQtKey(int vk);
