/*
 * Drives a two-line customer display over a serial port. Each display operation is turned into a
 * short byte sequence or encoded text and goes through one Write method to a TDisplayPort, which
 * here is a thin wrapper round QSerialPort unless the caller hands in another. The settings held
 * in FSettings come from an ini file and decide the port, the speed, the line width and the text
 * encoding. Load them before DoConnect, which opens the port with them; bytes written while no
 * port is open are dropped.
 */
#include "SerialCustomerDisplay.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QSerialPort>
#include <QSettings>
#include <QSpinBox>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

class TQtSerialDisplayPort : public TDisplayPort
{
public:
    // Closes first, so the same object can be opened again under another name or speed.
    bool Open(const QString &Name, int Baud) override
    {
        FPort.close();
        FPort.setPortName(Name);
        if (!FPort.open(QIODevice::WriteOnly))
            return false;
        FPort.setBaudRate(Baud);
        FPort.setDataBits(QSerialPort::Data8);
        FPort.setParity(QSerialPort::NoParity);
        FPort.setStopBits(QSerialPort::OneStop);
        FPort.setFlowControl(QSerialPort::NoFlowControl);
        return true;
    }
    void Close() override { FPort.close(); }
    bool IsOpen() const override { return FPort.isOpen(); }
    bool Write(const QByteArray &Bytes) override
    {
        // QSerialPort only buffers in write(), so a full count here does not mean the bytes have
        // left; the wait below, up to one second, decides the result.
        if (!FPort.isOpen() || FPort.write(Bytes) != Bytes.size())
            return false;
        // A display gets few bytes; they go out now, not at the next turn of the event loop.
        return FPort.waitForBytesWritten(1000);
    }

private:
    QSerialPort FPort;
};

// Takes ints so that constants and values worked out at run time can share one list without
// narrowing errors; each is cut to one byte.
QByteArray bytes(std::initializer_list<int> B)
{
    QByteArray r;
    for (int b : B)
        r.append(char(b));
    return r;
}

// Relative names are taken from the program's directory, not the working directory. The
// constructor comes through here too, so the QCoreApplication must exist before a driver is made.
QString resolveIni(const QString &FileName)
{
    if (QFileInfo(FileName).isAbsolute())
        return FileName;
    return QDir(QCoreApplication::applicationDirPath()).filePath(FileName);
}

} // namespace

std::unique_ptr<TDisplayPort> MakeSerialDisplayPort()
{
    return std::make_unique<TQtSerialDisplayPort>();
}

// Takes ownership of the given port; null means the real serial one. The ini file is only named
// here, not read.
TSerialCustomerDisplay::TSerialCustomerDisplay(std::unique_ptr<TDisplayPort> Port)
    : FPort(Port ? std::move(Port) : MakeSerialDisplayPort()), FIniFile(resolveIni(QStringLiteral("cDisplay.ini")))
{
}

TSerialCustomerDisplay::~TSerialCustomerDisplay()
{
    Disconnect();
}

void TSerialCustomerDisplay::SetIniFile(const QString &FileName)
{
    FIniFile = resolveIni(FileName);
}

void TSerialCustomerDisplay::LoadDefaults()
{
    FSettings = TDisplaySettings();
}

// Starting from the defaults means a key missing from the file gets its default, not a value left
// from an earlier load. With no file the result is false, but the defaults are in place and
// usable.
bool TSerialCustomerDisplay::LoadSettings()
{
    LoadDefaults();
    if (!QFileInfo::exists(FIniFile))
        return false;
    QSettings ini(FIniFile, QSettings::IniFormat);
    FSettings.PortName = ini.value(QStringLiteral("Port/Name"), FSettings.PortName).toString();
    FSettings.Baud = ini.value(QStringLiteral("Port/Baud"), FSettings.Baud).toInt();
    // Text that is not a number reads as 0 and so becomes 1; 200 becomes 80. LineBytes relies on
    // this width being positive.
    FSettings.Columns = qBound(1, ini.value(QStringLiteral("Display/Columns"), FSettings.Columns).toInt(), 80);
    FSettings.Encoding = ini.value(QStringLiteral("Display/Encoding"), FSettings.Encoding).toString();
    return ini.status() == QSettings::NoError;
}

bool TSerialCustomerDisplay::SaveSettings() const
{
    QSettings ini(FIniFile, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Port/Name"), FSettings.PortName);
    ini.setValue(QStringLiteral("Port/Baud"), FSettings.Baud);
    ini.setValue(QStringLiteral("Display/Columns"), FSettings.Columns);
    ini.setValue(QStringLiteral("Display/Encoding"), FSettings.Encoding);
    // Forces the file to be written now, so that the status below includes write errors.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

// The file name stays in force for later loads and saves, even after Cancel. An open port is left
// as it is: a new name or speed counts from the next DoConnect after a Disconnect. False means
// either Cancel or a failed save.
bool TSerialCustomerDisplay::SettingsDialog(const QString &FileName)
{
    SetIniFile(FileName);
    LoadSettings();
    QDialog d;
    d.setObjectName(QStringLiteral("FrmDisplaySettings"));
    d.setWindowTitle(QStringLiteral("Customer display"));
    auto *form = new QFormLayout(&d);
    auto *port = new QLineEdit(FSettings.PortName, &d);
    port->setObjectName(QStringLiteral("EdtPort"));
    auto *baud = new QSpinBox(&d);
    baud->setObjectName(QStringLiteral("EdtBaud"));
    // LoadSettings does not limit the speed, so a value outside this range is shown, and saved on
    // OK, as the nearest limit.
    baud->setRange(300, 115200);
    baud->setValue(FSettings.Baud);
    auto *cols = new QSpinBox(&d);
    cols->setObjectName(QStringLiteral("EdtColumns"));
    cols->setRange(1, 80);
    cols->setValue(FSettings.Columns);
    form->addRow(QStringLiteral("Port"), port);
    form->addRow(QStringLiteral("Baud"), baud);
    form->addRow(QStringLiteral("Columns"), cols);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    form->addRow(buttons);
    if (d.exec() != QDialog::Accepted)
        return false;
    // The encoding has no field in the dialog; SaveSettings writes it back as loaded.
    FSettings.PortName = port->text().trimmed();
    FSettings.Baud = baud->value();
    FSettings.Columns = cols->value();
    return SaveSettings();
}

// When already connected this returns true without reopening or initializing again, so changed
// settings are not picked up.
bool TSerialCustomerDisplay::DoConnect(void *Param)
{
    Q_UNUSED(Param);
    if (IsConnected())
        return true;
    if (!FPort->Open(FSettings.PortName, FSettings.Baud))
        return false;
    InitializeDisplay();
    return true;
}

void TSerialCustomerDisplay::Disconnect()
{
    if (FPort && FPort->IsOpen())
        FPort->Close();
}

bool TSerialCustomerDisplay::IsConnected() const
{
    return FPort && FPort->IsOpen();
}

void TSerialCustomerDisplay::Write(const QByteArray &Bytes)
{
    if (IsConnected())
        FPort->Write(Bytes);
}

void TSerialCustomerDisplay::InitializeDisplay()
{
    Write(bytes({0x1B, 0x40}));
}

// Goes out as Latin-1 whatever encoding is set, so character codes up to 255 arrive as the same
// byte values.
void TSerialCustomerDisplay::SendCommand(const QString &Command)
{
    Write(Command.toLatin1());
}

// Sends the text at the current position, neither cut nor padded. An encoding name Qt does not
// know falls back to Latin-1.
void TSerialCustomerDisplay::SendString(const QString &Text)
{
    QStringEncoder enc(FSettings.Encoding.toLatin1().constData());
    Write(enc.isValid() ? QByteArray(enc.encode(Text)) : Text.toLatin1());
}

void TSerialCustomerDisplay::SendCommandBin(const QByteArray &Bytes)
{
    Write(Bytes);
}

void TSerialCustomerDisplay::Clear()
{
    Write(bytes({0x0C}));
}

void TSerialCustomerDisplay::SetBrightness(int Level)
{
    // Levels are held to 1 to 4: 0 is sent as 1, 9 as 4.
    Write(bytes({0x1F, 0x58, qBound(1, Level, 4)}));
}

void TSerialCustomerDisplay::SetCursor(TDisplayCursor Cursor)
{
    Write(bytes({0x1F, 0x43, Cursor == dcOn ? 1 : 0}));
}

void TSerialCustomerDisplay::SetScroll(TDisplayScroll Scroll)
{
    Write(bytes({0x1F, Scroll == dsOverwrite ? 0x01 : Scroll == dsVertical ? 0x02 : 0x03}));
}

void TSerialCustomerDisplay::MoveDown()
{
    Write(bytes({0x0A}));
}

void TSerialCustomerDisplay::MoveUp()
{
    Write(bytes({0x1F, 0x0A}));
}

void TSerialCustomerDisplay::MoveLeftMost()
{
    Write(bytes({0x0D}));
}

void TSerialCustomerDisplay::MoveLeft()
{
    Write(bytes({0x08}));
}

void TSerialCustomerDisplay::MoveRight()
{
    Write(bytes({0x09}));
}

void TSerialCustomerDisplay::MoveHome()
{
    Write(bytes({0x0B}));
}

void TSerialCustomerDisplay::MoveTo(quint8 Column, quint8 Line)
{
    Write(bytes({0x1F, 0x24, qMax<int>(1, Column), qBound<int>(1, Line, 2)}));
}

// Gives exactly Columns bytes, counted after encoding: with 20 columns, "ABC" becomes 3 letters
// and 17 spaces. The padding overwrites what a longer earlier text left on the line.
QByteArray TSerialCustomerDisplay::LineBytes(const QString &Text) const
{
    QStringEncoder enc(FSettings.Encoding.toLatin1().constData());
    QByteArray b = enc.isValid() ? QByteArray(enc.encode(Text)) : Text.toLatin1();
    b.truncate(FSettings.Columns);
    b.append(QByteArray(FSettings.Columns - b.size(), ' '));
    return b;
}

void TSerialCustomerDisplay::DisplayLine1(const QString &Text)
{
    MoveTo(1, 1);
    Write(LineBytes(Text));
}

void TSerialCustomerDisplay::DisplayLine2(const QString &Text)
{
    MoveTo(1, 2);
    Write(LineBytes(Text));
}

// Needs no Clear, since both lines are rewritten at full width.
void TSerialCustomerDisplay::MyDisplay2Lines(const QString &Line1, const QString &Line2)
{
    DisplayLine1(Line1);
    DisplayLine2(Line2);
}

void TSerialCustomerDisplay::Display2Lines(const QString &Line1, const QString &Line2)
{
    Clear();
    MyDisplay2Lines(Line1, Line2);
}
