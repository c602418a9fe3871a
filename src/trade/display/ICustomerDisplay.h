#pragma once

// The customer pole display as the program sees it: an object made by the display library
// ("CustomDisplay.so", export "CreateCustomerDisplay") that talks to the device. This header
// is all a display library needs of the program.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

enum TDisplayCap : quint8 { dcLines = 1, dcCourssor = 2, dcScroll = 4, dcBrightness = 8 };
enum TDisplayCursor { dcOff, dcOn };
enum TDisplayScroll { dsOverwrite, dsVertical, dsHorizontal };

class ICustomerDisplay
{
public:
    virtual ~ICustomerDisplay() = default;

    // A set of TDisplayCap bits.
    virtual void SetCaps(quint8 Caps) = 0;
    virtual quint8 GetCaps() const = 0;
    virtual void InitializeDisplay() = 0;
    // Opens the device; Param is the library's own (none for the serial driver).
    virtual bool DoConnect(void *Param) = 0;
    virtual void LoadDefaults() = 0;
    virtual bool LoadSettings() = 0;
    // The library's own settings window for the settings file (a name without a folder is
    // beside the program); true when the settings were stored.
    virtual bool SettingsDialog(const QString &FileName) = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() const = 0;
    // A command written as text ("\x1B@" ...), a text shown at the cursor, raw bytes.
    virtual void SendCommand(const QString &Command) = 0;
    virtual void SendString(const QString &Text) = 0;
    virtual void SendCommandBin(const QByteArray &Bytes) = 0;
    virtual void Clear() = 0;
    // 1 (dim) to 4 (bright).
    virtual void SetBrightness(int Level) = 0;
    virtual void SetCursor(TDisplayCursor Cursor) = 0;
    virtual void SetScroll(TDisplayScroll Scroll) = 0;
    virtual void MoveDown() = 0;
    virtual void MoveUp() = 0;
    virtual void MoveLeftMost() = 0;
    virtual void MoveLeft() = 0;
    virtual void MoveRight() = 0;
    virtual void MoveHome() = 0;
    // Column and line counted from 1.
    virtual void MoveTo(quint8 Column, quint8 Line) = 0;
    // Both lines over what is shown, without clearing first.
    virtual void MyDisplay2Lines(const QString &Line1, const QString &Line2) = 0;
    // The display cleared, then both lines.
    virtual void Display2Lines(const QString &Line1, const QString &Line2) = 0;
    virtual void DisplayLine1(const QString &Text) = 0;
    virtual void DisplayLine2(const QString &Text) = 0;
};

// The library's export: a new display object, owned by the caller.
extern "C" {
using TCreateCustomerDisplay = ICustomerDisplay *(*)();
}
