/*
 * Translates key numbers between Qt and the Windows virtual-key numbering, in both directions.
 * Letters, digits and function keys are computed as offsets within contiguous ranges, and the
 * remaining keys are looked up in one table shared by both directions. The two directions are not
 * exact inverses: several Qt keys may share one virtual key, and the keypad flag is read on the
 * way in but not returned on the way out.
 */
#include "controls/VirtualKeys.h"

#include <utility>

namespace {

// Keys whose code does not follow from a range. First match wins in both directions,
// so the unshifted key of a pair comes first.
constexpr std::pair<int, int> kTable[] = {
    {Qt::Key_Backspace, VK::Back},
    {Qt::Key_Tab, VK::Tab},
    {Qt::Key_Backtab, VK::Tab},
    {Qt::Key_Clear, VK::Clear},
    {Qt::Key_Return, VK::Return},
    {Qt::Key_Enter, VK::Return},
    {Qt::Key_Shift, VK::Shift},
    {Qt::Key_Control, VK::Control},
    {Qt::Key_Alt, VK::Menu},
    {Qt::Key_Pause, VK::Pause},
    {Qt::Key_CapsLock, VK::Capital},
    {Qt::Key_Escape, VK::Escape},
    {Qt::Key_Space, VK::Space},
    {Qt::Key_PageUp, VK::Prior},
    {Qt::Key_PageDown, VK::Next},
    {Qt::Key_End, VK::End},
    {Qt::Key_Home, VK::Home},
    {Qt::Key_Left, VK::Left},
    {Qt::Key_Up, VK::Up},
    {Qt::Key_Right, VK::Right},
    {Qt::Key_Down, VK::Down},
    {Qt::Key_Print, VK::Snapshot},
    {Qt::Key_Insert, VK::Insert},
    {Qt::Key_Delete, VK::Delete},
    {Qt::Key_Help, VK::Help},
    {Qt::Key_Meta, VK::LWin},
    {Qt::Key_Menu, VK::Apps},
    {Qt::Key_NumLock, VK::NumLock},
    {Qt::Key_ScrollLock, VK::Scroll},
    {Qt::Key_Semicolon, VK::Oem1},
    {Qt::Key_Colon, VK::Oem1},
    {Qt::Key_Equal, VK::OemPlus},
    {Qt::Key_Plus, VK::OemPlus},
    {Qt::Key_Comma, VK::OemComma},
    {Qt::Key_Less, VK::OemComma},
    {Qt::Key_Minus, VK::OemMinus},
    {Qt::Key_Underscore, VK::OemMinus},
    {Qt::Key_Period, VK::OemPeriod},
    {Qt::Key_Greater, VK::OemPeriod},
    {Qt::Key_Slash, VK::Oem2},
    {Qt::Key_Question, VK::Oem2},
    {Qt::Key_QuoteLeft, VK::Oem3},
    {Qt::Key_AsciiTilde, VK::Oem3},
    {Qt::Key_BracketLeft, VK::Oem4},
    {Qt::Key_BraceLeft, VK::Oem4},
    {Qt::Key_Backslash, VK::Oem5},
    {Qt::Key_Bar, VK::Oem5},
    {Qt::Key_BracketRight, VK::Oem6},
    {Qt::Key_BraceRight, VK::Oem6},
    {Qt::Key_Apostrophe, VK::Oem7},
    {Qt::Key_QuoteDbl, VK::Oem7},
    // Shifted digits of the main row.
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
};

// Its 0 means "nothing special on the keypad", not failure: the caller then goes on to the
// ordinary rules, which is how Home or an arrow sent with the keypad flag still gets its code.
int keypadVK(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return VK::Numpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk: return VK::Multiply;
    case Qt::Key_Plus: return VK::Add;
    case Qt::Key_Minus: return VK::Subtract;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK::Decimal;
    case Qt::Key_Slash: return VK::Divide;
    case Qt::Key_Enter: return VK::Return;
    default: return 0;
    }
}

} // namespace

int QtKeyToVK(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Must come before the ranges and the table, which would give the main-row codes: Key_7 is 96
    // + 7 = 103 with the keypad flag but '7' (55) without it, and Key_Asterisk is Multiply instead
    // of '8'.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (int vk = keypadVK(qtKey))
            return vk;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    // Relies on both numberings running without gaps from F1 to F24: F5 is 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK::F1 + (qtKey - Qt::Key_F1);
    for (const auto &[key, vk] : kTable) {
        if (key == qtKey)
            return vk;
    }
    return 0;
}

Qt::Key VKToQtKey(int vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key(Qt::Key_A + (vk - 'A'));
    if (vk >= '0' && vk <= '9')
        return Qt::Key(Qt::Key_0 + (vk - '0'));
    if (vk >= VK::F1 && vk <= VK::F24)
        return Qt::Key(Qt::Key_F1 + (vk - VK::F1));
    // The result no longer tells the keypad from the main row: 101 gives Key_5, which QtKeyToVK
    // turns into '5' (53) unless the caller passes KeypadModifier again.
    if (vk >= VK::Numpad0 && vk <= VK::Numpad0 + 9)
        return Qt::Key(Qt::Key_0 + (vk - VK::Numpad0));
    switch (vk) {
    case VK::Multiply: return Qt::Key_Asterisk;
    case VK::Add: return Qt::Key_Plus;
    case VK::Subtract: return Qt::Key_Minus;
    case VK::Decimal: return Qt::Key_Period;
    case VK::Divide: return Qt::Key_Slash;
    // The table pairs Key_Meta with LWin only, so the right key needs its own case; translated
    // back it becomes LWin.
    case VK::RWin: return Qt::Key_Meta;
    default: break;
    }
    // Where several rows share a code, the earlier one decides: 188 gives Key_Comma, not Key_Less.
    // The shifted-digit rows are never reached from here, since '0' to '9' have returned above.
    for (const auto &[key, code] : kTable) {
        if (code == vk)
            return Qt::Key(key);
    }
    return Qt::Key_unknown;
}
