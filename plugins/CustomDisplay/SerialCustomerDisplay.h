#pragma once

// The built-in customer display driver: a two-line pole display on a serial port, spoken to
// with the common pole-display command set (ESC @ reset, FF clear, US $ x y to move, ...).
// The port and the display's width come from "cDisplay.ini".

#include <QString>
#include <memory>

#include "trade/display/ICustomerDisplay.h"

// Where the bytes go: a serial port here, a stand-in in tests.
class TDisplayPort
{
public:
    virtual ~TDisplayPort() = default;
    virtual bool Open(const QString &Name, int Baud) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool Write(const QByteArray &Bytes) = 0;
};

// A serial port through Qt SerialPort (8 data bits, no parity, one stop bit).
std::unique_ptr<TDisplayPort> MakeSerialDisplayPort();

struct TDisplaySettings
{
    QString PortName = QStringLiteral("/dev/ttyUSB0");
    int Baud = 9600;
    int Columns = 20;
    // The character set the display shows Arabic in.
    QString Encoding = QStringLiteral("windows-1256");
};

class TSerialCustomerDisplay : public ICustomerDisplay
{
public:
    explicit TSerialCustomerDisplay(std::unique_ptr<TDisplayPort> Port = nullptr);
    ~TSerialCustomerDisplay() override;

    TDisplaySettings &Settings() { return FSettings; }
    // The settings file LoadSettings reads (a name without a folder is beside the program).
    void SetIniFile(const QString &FileName);
    QString IniFile() const { return FIniFile; }
    bool SaveSettings() const;

    void SetCaps(quint8 Caps) override { FCaps = Caps; }
    quint8 GetCaps() const override { return FCaps; }
    void InitializeDisplay() override;
    bool DoConnect(void *Param) override;
    void LoadDefaults() override;
    bool LoadSettings() override;
    bool SettingsDialog(const QString &FileName) override;
    void Disconnect() override;
    bool IsConnected() const override;
    void SendCommand(const QString &Command) override;
    void SendString(const QString &Text) override;
    void SendCommandBin(const QByteArray &Bytes) override;
    void Clear() override;
    void SetBrightness(int Level) override;
    void SetCursor(TDisplayCursor Cursor) override;
    void SetScroll(TDisplayScroll Scroll) override;
    void MoveDown() override;
    void MoveUp() override;
    void MoveLeftMost() override;
    void MoveLeft() override;
    void MoveRight() override;
    void MoveHome() override;
    void MoveTo(quint8 Column, quint8 Line) override;
    void MyDisplay2Lines(const QString &Line1, const QString &Line2) override;
    void Display2Lines(const QString &Line1, const QString &Line2) override;
    void DisplayLine1(const QString &Text) override;
    void DisplayLine2(const QString &Text) override;

    // The bytes of a text as the display shows it: cut or padded to the display's width.
    QByteArray LineBytes(const QString &Text) const;

private:
    void Write(const QByteArray &Bytes);
    std::unique_ptr<TDisplayPort> FPort;
    TDisplaySettings FSettings;
    QString FIniFile;
    quint8 FCaps = dcLines | dcCourssor | dcScroll | dcBrightness;
};
