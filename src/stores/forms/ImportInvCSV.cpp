/*
 * Reads item rows from a delimited text file or from a data terminal on a serial port, shows them
 * in a grid and hands them one by one to a callback. Both sources end in AddDataRow(), which cuts
 * a line into string fields of one in-memory record set; the grid draws its cells from that set
 * and ImportRows() turns its rows into typed values. ReadSettings() has to succeed first, since it
 * supplies the separator and the 1-based column numbers. The port sits behind a link object made
 * by a replaceable factory, so the window's own protocol code never touches QSerialPort.
 */
#include "stores/forms/ImportInvCSV.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "appcore/AppBaseHelper.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/config/RegistrySettings.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/MemoryRecordSet.h"
#include "appcore/masterdata/MasterTexts.h"

namespace {

// A port opened through QSerialPort. Reads wait as a terminal's time-outs say: the first
// byte of a read up to the per-byte and the constant time together.
class TSerialCommLink : public TCommLink
{
public:
    // Opening sets no line parameters; SetState() and SetTimeouts() come after it, and both return
    // false while the port is closed.
    bool Open(const QString &Port) override
    {
        FPort.setPortName(CommPortDevice(Port));
        return FPort.open(QIODevice::ReadWrite);
    }
    // Takes the parity letter in either case. A speed of 0 or less, an unknown parity letter, data
    // bits outside 5 to 8 or stop bits other than 1 and 2 are refused before the port is touched,
    // so a bad setting changes nothing on it.
    bool SetState(int Speed, QChar Parity, int DataBits, int StopBits) override
    {
        if (!FPort.isOpen() || Speed <= 0)
            return false;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        switch (Parity.toUpper().unicode()) {
        case 'N': parity = QSerialPort::NoParity; break;
        case 'E': parity = QSerialPort::EvenParity; break;
        case 'O': parity = QSerialPort::OddParity; break;
        case 'M': parity = QSerialPort::MarkParity; break;
        case 'S': parity = QSerialPort::SpaceParity; break;
        default: return false;
        }
        if (DataBits < 5 || DataBits > 8 || (StopBits != 1 && StopBits != 2))
            return false;
        // The cast is valid because of the range test above: the enum's values 5 to 8 equal the
        // bit counts. The chain stops at the first setting the port rejects.
        const bool ok = FPort.setBaudRate(Speed) && FPort.setDataBits(QSerialPort::DataBits(DataBits)) &&
                        FPort.setParity(parity) &&
                        FPort.setStopBits(StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                        FPort.setFlowControl(QSerialPort::NoFlowControl);
        if (!ok)
            return false;
        // The control lines are off; a port without them (a pseudo terminal) still serves.
        FPort.setDataTerminalReady(false);
        FPort.setRequestToSend(false);
        // Drops the error that the two control line calls may have left behind, as their failure
        // does not count.
        FPort.clearError();
        return true;
    }
    // Only stores the times, in milliseconds; they take effect with the next Write() or
    // ReadByte().
    bool SetTimeouts(int Interval, int PerByte, int Constant) override
    {
        FInterval = Interval;
        FPerByte = PerByte;
        FConstant = Constant;
        return FPort.isOpen();
    }
    bool Write(const QByteArray &Data) override
    {
        if (!FPort.isOpen() || FPort.write(Data) != Data.size())
            return false;
        // The wait grows with the length: the 5 bytes of "READ\r" at 1000 per byte and 6000
        // constant may take 11000 ms. The wait also returns false when nothing was left to send,
        // so an empty output buffer counts as success.
        return FPort.waitForBytesWritten(FPerByte * int(Data.size()) + FConstant) || FPort.bytesToWrite() == 0;
    }
    bool ReadByte(char &Byte) override
    {
        if (!FPort.isOpen())
            return false;
        // Waits only when no byte is buffered, with 1000 and 6000 up to 7000 ms. False therefore
        // means a closed port or silence for that long.
        if (FPort.bytesAvailable() == 0 && !FPort.waitForReadyRead(FPerByte + FConstant))
            return false;
        return FPort.read(&Byte, 1) == 1;
    }
    void Close() override { FPort.close(); }

private:
    QSerialPort FPort;
    int FInterval = 1000;
    int FPerByte = 1000;
    int FConstant = 6000;
};

// Cuts characters up to code 32 from both ends, control characters included. Unlike trimmed() it
// leaves a non-breaking space in place.
QString trimControls(const QString &S)
{
    qsizetype b = 0;
    qsizetype e = S.size();
    while (b < e && S.at(b).unicode() <= 32)
        ++b;
    while (e > b && S.at(e - 1).unicode() <= 32)
        --e;
    return S.mid(b, e - b);
}

// The text of a data file: UTF-8 (with or without its mark) when the bytes read as UTF-8,
// else the Arabic Windows code page of older files.
QString decodeFileText(const QByteArray &Bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(Bytes);
    // The error flag is meaningful only after the conversion above has run over all the bytes, so
    // the test cannot come earlier.
    if (!utf8.hasError())
        return text;
    QStringDecoder cp("windows-1256");
    // The code page decoder may be unavailable in a Qt build; Latin-1 then still gives one
    // character for each byte, so separators and digits stay readable.
    return cp.isValid() ? QString(cp(Bytes)) : QString::fromLatin1(Bytes);
}

// A whole number typed in a setting, or the application's error.
int settingInt(const QLineEdit *Edit)
{
    bool ok = false;
    const QString t = Edit->text().trimmed();
    const int v = t.toInt(&ok);
    if (!ok)
        throw std::runtime_error(masterdata::BiText(QStringLiteral("'%1' is not a valid integer value"),
                                                    QStringLiteral("'%1' ليس عدداً صحيحاً"))
                                     .arg(t)
                                     .toStdString());
    return v;
}

// A number of a cell (the C locale, then the workstation's).
bool cellNumber(const QString &Text, double &Value)
{
    bool ok = false;
    Value = QLocale::c().toDouble(Text.trimmed(), &ok);
    if (!ok)
        Value = QLocale::system().toDouble(Text.trimmed(), &ok);
    return ok && std::isfinite(Value);
}

// Takes out only '-' and '/'. A date written with dots keeps them, and DecodeImportDate() then
// fails on a piece such as ".1".
QString stripDateSeparators(QString S)
{
    S.remove(QLatin1Char('-'));
    S.remove(QLatin1Char('/'));
    return S;
}

// Returns the widget it was given, so a panel can be made and named in one expression. The names
// of the edits also serve as keys of the kept settings.
QWidget *named(QWidget *W, const char *Name)
{
    W->setObjectName(QLatin1String(Name));
    return W;
}

} // namespace

// OpenComm() makes its link through this variable, so another kind of link can be put in place of
// the serial one without changing the reading code.
TCommLinkFactory FCreateCommLink = [] { return MakeSerialCommLink(); };

std::unique_ptr<TCommLink> MakeSerialCommLink()
{
    return std::make_unique<TSerialCommLink>();
}

// Maps a port name to a device path, trying the forms in order: a path beginning with '/' is taken
// as it is, COM names are computed, and other names are looked up among the ports present. What
// matches nothing comes back trimmed.
QString CommPortDevice(const QString &Port)
{
    const QString p = Port.trimmed();
    if (p.startsWith(QLatin1Char('/')))
        return p;
    if (p.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int n = p.mid(3).toInt(&ok);
        // COM ports count from 1 and the ttyS devices from 0, so COM3 becomes /dev/ttyS2. "COM0"
        // or "COMx" falls through to the lookup below.
        if (ok && n >= 1)
            return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (info.portName() == p)
            return info.systemLocation();
    return p;
}

// The four COM names are offered whether or not such ports exist; USB adapters are listed only
// while they are plugged in.
QStringList CommPortNames()
{
    QStringList names{QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")};
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString n = info.portName();
        if (n.startsWith(QLatin1String("ttyUSB")) || n.startsWith(QLatin1String("ttyACM")))
            names << n;
    }
    return names;
}

// The result of Open() is not passed on. A port that failed to open shows itself in SetState(),
// which refuses a closed port, so a caller has to go on to that call.
std::unique_ptr<TCommLink> OpenComm(const QString &Port)
{
    std::unique_ptr<TCommLink> link = FCreateCommLink ? FCreateCommLink() : MakeSerialCommLink();
    if (link)
        link->Open(Port);
    return link;
}

// Settings holds speed, parity, data bits and stop bits parted by commas: "9600,n,8,1" gives 9600,
// 'n', 8 and 1. A missing part becomes 0 or a null character, which the serial link's SetState()
// refuses. The caller gets either a link ready for use or null, and after a failed setting the
// user has already seen the message.
std::unique_ptr<TCommLink> ConfigurePort(const QString &Port, const QString &Settings)
{
    const QStringList parts = Settings.split(QLatin1Char(','));
    auto intAt = [&parts](int i) { return i < parts.size() ? parts.at(i).trimmed().toInt() : 0; };
    const int speed = intAt(0);
    const QChar parity = parts.size() > 1 && !parts.at(1).trimmed().isEmpty() ? parts.at(1).trimmed().at(0) : QChar();
    const int dataBits = intAt(2);
    const int stopBits = intAt(3);
    std::unique_ptr<TCommLink> link = OpenComm(Port);
    if (!link)
        return nullptr;
    // This is also where a port that could not be opened is reported, as OpenComm() keeps quiet
    // about it.
    if (!link->SetState(speed, parity, dataBits, stopBits)) {
        MsgError(masterdata::BiText(QStringLiteral("The port %1 could not be set up"), QStringLiteral("تعذر ضبط المنفذ %1")).arg(Port));
        link->Close();
        return nullptr;
    }
    QCoreApplication::processEvents();
    if (!link->SetTimeouts(1000, 1000, 6000)) {
        MsgError(masterdata::BiText(QStringLiteral("The port's waiting times could not be set"), QStringLiteral("تعذر ضبط أوقات انتظار المنفذ")));
        link->Close();
        return nullptr;
    }
    return link;
}

// A failed write is not reported here; the caller learns of it from the reply that does not come.
// Events are handled even without a link, so the window can repaint between exchanges.
void WriteCom(TCommLink *Link, const QString &Text)
{
    if (Link)
        Link->Write(Text.toUtf8());
    QCoreApplication::processEvents();
}

// Collects bytes up to a carriage return, or until a read times out. An empty result therefore
// means silence or a blank line, and the two look the same to the caller.
QString ReadCom(TCommLink *Link)
{
    QByteArray line;
    char c = 0;
    while (Link && Link->ReadByte(c)) {
        line.append(c);
        QCoreApplication::processEvents();
        if (c == '\r')
            break;
    }
    // Decoding waits for the whole line, so a character of several UTF-8 bytes is not split; the
    // trim also removes the closing carriage return.
    return trimControls(QString::fromUtf8(line));
}

// Cuts at each separator and keeps empty pieces in the middle: "A1;;5" gives "A1", "" and "5". The
// separator may be longer than one character, and quotes have no meaning. An empty separator gives
// the line as a single piece.
void TStore_FrmImportInvCSV::CommaSeperatedToStringList(QStringList &List, const QString &Line,
                                                        const QString &Separator)
{
    List.clear();
    if (Separator.isEmpty()) {
        List << Line;
        return;
    }
    QString rest = Line;
    qsizetype p = rest.indexOf(Separator);
    while (p >= 0) {
        List << rest.left(p);
        rest = trimControls(rest.mid(p + Separator.size()));
        // Nothing after the last separator adds no piece: "A1;5;" gives two, not three.
        // AddDataRow() has to reckon with such short lines.
        if (rest.isEmpty())
            return;
        p = rest.indexOf(Separator);
    }
    List << rest;
}

// Returns -1 for an empty text, 0 for one that does not fit the format, and otherwise the day
// number. Separators are removed from both text and format, so "2025/03/09" with "yyyy-mm-dd" is
// cut from "20250309" as year 2025, month 3, day 9. ImportRows() relies on telling 0 from -1.
int DecodeImportDate(const QString &Text, const QString &Format)
{
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return -1;
    const QString fmt = stripDateSeparators(Format.trimmed()).toLower();
    // Positions count from 1 in the format without separators; the cuts below subtract 1.
    int dPos = 0, mPos = 0, yPos = 0;
    if (fmt == QLatin1String("ddmmyy") || fmt == QLatin1String("ddmmyyyy")) {
        dPos = 1, mPos = 3, yPos = 5;
    } else if (fmt == QLatin1String("mmddyy") || fmt == QLatin1String("mmddyyyy")) {
        mPos = 1, dPos = 3, yPos = 5;
    } else if (fmt == QLatin1String("yymmdd")) {
        yPos = 1, mPos = 3, dPos = 5;
    } else if (fmt == QLatin1String("yyddmm")) {
        yPos = 1, dPos = 3, mPos = 5;
    } else if (fmt == QLatin1String("yyyymmdd")) {
        yPos = 1, mPos = 5, dPos = 7;
    } else if (fmt == QLatin1String("yyyyddmm")) {
        yPos = 1, dPos = 5, mPos = 7;
    } else {
        // Without a format the date cannot be cut.
        return 0;
    }
    const int yLen = fmt.size() == 8 ? 4 : 2;
    const QString digits = stripDateSeparators(text);
    bool okD = false, okM = false, okY = false;
    const int d = digits.mid(dPos - 1, 2).toInt(&okD);
    const int m = digits.mid(mPos - 1, 2).toInt(&okM);
    int y = digits.mid(yPos - 1, yLen).toInt(&okY);
    // Days and months need their leading zeros: "1/2/2025" leaves only 6 digits where "ddmmyyyy"
    // needs 8, and is refused rather than cut in the wrong places.
    if (!okD || !okM || !okY || digits.size() < fmt.size())
        return 0;
    if (yLen == 2) {
        // The century that puts the date nearest to today.
        const int today = Date();
        const int thisYear = GetYear();
        int best = 0;
        int bestDistance = 0;
        // Tries the century before, the current one and the next. In a year 20xx, "25" is tested
        // as 1925, 2025 and 2125, and the smallest distance to today wins. A century in which the
        // date does not encode, such as 29 February of a common year, is passed over.
        for (int century = thisYear / 100 - 1; century <= thisYear / 100 + 1; ++century) {
            const int candidate = DateEncode(century * 100 + y, m, d);
            if (candidate == 0)
                continue;
            const int distance = std::abs(candidate - today);
            if (best == 0 || distance < bestDistance) {
                best = century * 100 + y;
                bestDistance = distance;
            }
        }
        if (best == 0)
            return 0;
        y = best;
    }
    const int date = DateEncode(y, m, d);
    if (date <= 0)
        return 0;
    // A Hijri date is kept as the Gregorian day it falls on.
    return IsHijriDate ? Date_H2J(date) : date;
}

// ---------------------------------------------------------------- the window

const QStringList &TStore_FrmImportInvCSV::DateFormats()
{
    // Built once, on the first call: eight orders without a separator, then the same eight with
    // '-' and with '/', 24 in all. DecodeImportDate() strips the separators again, so they serve
    // only the user's eye.
    static const QStringList formats = [] {
        const char *const base[] = {"ddmmyyyy", "mmddyyyy", "yyyymmdd", "yyyyddmm",
                                    "ddmmyy",   "mmddyy",   "yymmdd",   "yyddmm"};
        QStringList l;
        for (const QString &sep : {QString(), QStringLiteral("-"), QStringLiteral("/")})
            for (const char *b : base) {
                const QString f = QString::fromLatin1(b);
                if (sep.isEmpty()) {
                    l << f;
                    continue;
                }
                // The separator goes between the three parts.
                QStringList parts;
                QString cur;
                for (QChar c : f) {
                    // A change of letter ends a part, so "ddmmyyyy" falls into "dd", "mm" and
                    // "yyyy" and is joined as "dd-mm-yyyy".
                    if (!cur.isEmpty() && cur.back() != c) {
                        parts << cur;
                        cur.clear();
                    }
                    cur += c;
                }
                parts << cur;
                l << parts.join(sep);
            }
        return l;
    }();
    return formats;
}

// The texts set here are the defaults that TakeKeptSettings() falls back on. Column numbers count
// from 1, and -1 stands for a column the data does not have.
TStore_FrmImportInvCSV::TStore_FrmImportInvCSV(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmImportInvCSV"));
    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(6, 6, 6, 6);
    auto *top = new QHBoxLayout;
    outer->addLayout(top);

    auto edit = [this](const char *Name, const QString &Text) {
        auto *e = new TMyEdit(this);
        named(e, Name);
        e->setText(Text);
        return e;
    };
    auto label = [this](const char *Name, const QString &Text) {
        auto *l = new QLabel(Text, this);
        named(l, Name);
        return l;
    };

    GrpColumns = new QGroupBox(QStringLiteral("Columns"), this);
    named(GrpColumns, "GrpColumns");
    auto *cg = new QGridLayout(GrpColumns);
    EdtColCode = edit("EdtColCode", QStringLiteral("1"));
    EdtColQty = edit("EdtColQty", QStringLiteral("2"));
    EdtColPrice = edit("EdtColPrice", QStringLiteral("-1"));
    edtColExpire = edit("edtColExpire", QStringLiteral("-1"));
    EdtColBatch = edit("EdtColBatch", QStringLiteral("-1"));
    EdtColSep = edit("EdtColSep", QStringLiteral(";"));
    CmbDateFmt = new QComboBox(this);
    named(CmbDateFmt, "CmbDateFmt");
    CmbDateFmt->setEditable(true);
    CmbDateFmt->addItems(DateFormats());
    // No format is chosen at the start. Until one is, DecodeImportDate() answers 0 for every
    // expiry date that is not empty.
    CmbDateFmt->setCurrentIndex(-1);
    // Only the letters and separators of a date format may be typed.
    CmbDateFmt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-/dmy]*")), CmbDateFmt));
    cg->addWidget(label("LblColCode", QStringLiteral("Item code column")), 0, 0);
    cg->addWidget(EdtColCode, 0, 1);
    cg->addWidget(label("LblColQty", QStringLiteral("Quantity column")), 1, 0);
    cg->addWidget(EdtColQty, 1, 1);
    cg->addWidget(label("LblColPrice", QStringLiteral("Purchase price column")), 2, 0);
    cg->addWidget(EdtColPrice, 2, 1);
    cg->addWidget(label("LblColExpire", QStringLiteral("Expiry date column")), 3, 0);
    cg->addWidget(edtColExpire, 3, 1);
    cg->addWidget(label("LblColBatch", QStringLiteral("Batch number column")), 4, 0);
    cg->addWidget(EdtColBatch, 4, 1);
    cg->addWidget(label("LblDateFmt", QStringLiteral("Date format")), 5, 0);
    cg->addWidget(CmbDateFmt, 5, 1);
    cg->addWidget(label("LblColSep", QStringLiteral("Column separator")), 6, 0);
    cg->addWidget(EdtColSep, 6, 1);
    top->addWidget(GrpColumns);

    GrpRows = new QGroupBox(QStringLiteral("Rows"), this);
    named(GrpRows, "GrpRows");
    auto *rg = new QGridLayout(GrpRows);
    EdtRowStart = edit("EdtRowStart", QStringLiteral("1"));
    EdtRowSep = edit("EdtRowSep", QStringLiteral("#13#10"));
    EdtRowEmpty = edit("EdtRowEmpty", QStringLiteral("0"));
    EdtRowHeader = edit("EdtRowHeader", QStringLiteral("1"));
    ChkQty1 = new QCheckBox(QStringLiteral("Count missing quantities as 1"), this);
    named(ChkQty1, "ChkQty1");
    ChkQty1->setChecked(true);
    ChkAddMoreItems = new QCheckBox(QStringLiteral("Add the items missing from the count"), this);
    named(ChkAddMoreItems, "ChkAddMoreItems");
    rg->addWidget(label("LblRowStart", QStringLiteral("Data start row")), 0, 0);
    rg->addWidget(EdtRowStart, 0, 1);
    rg->addWidget(label("LblRowHeader", QStringLiteral("Header row")), 1, 0);
    rg->addWidget(EdtRowHeader, 1, 1);
    rg->addWidget(label("LblRowEmpty", QStringLiteral("Rows before the table")), 2, 0);
    rg->addWidget(EdtRowEmpty, 2, 1);
    rg->addWidget(label("LblRowSep", QStringLiteral("Row separator")), 3, 0);
    rg->addWidget(EdtRowSep, 3, 1);
    rg->addWidget(ChkQty1, 4, 0, 1, 2);
    rg->addWidget(ChkAddMoreItems, 5, 0, 1, 2);
    top->addWidget(GrpRows);

    GrpSource = new QGroupBox(QStringLiteral("Data source"), this);
    named(GrpSource, "GrpSource");
    auto *sg = new QVBoxLayout(GrpSource);
    auto *radios = new QHBoxLayout;
    RadFile = new QRadioButton(QStringLiteral("File"), this);
    named(RadFile, "RadFile");
    RadDevice = new QRadioButton(QStringLiteral("Data terminal"), this);
    named(RadDevice, "RadDevice");
    RadFile->setChecked(true);
    radios->addWidget(RadFile);
    radios->addWidget(RadDevice);
    sg->addLayout(radios);
    PanFile = named(new QWidget(this), "PanFile");
    auto *fl = new QGridLayout(PanFile);
    fl->setContentsMargins(0, 0, 0, 0);
    EdtFileName = edit("EdtFileName", QString());
    EdtFileName->setReadOnly(true);
    BtnOpenFile = new QPushButton(QStringLiteral("Choose file"), this);
    named(BtnOpenFile, "BtnOpenFile");
    BtnReload = new QPushButton(QStringLiteral("Reload"), this);
    named(BtnReload, "BtnReload");
    fl->addWidget(label("LblFileName", QStringLiteral("File")), 0, 0);
    fl->addWidget(EdtFileName, 0, 1, 1, 2);
    fl->addWidget(BtnOpenFile, 1, 1);
    fl->addWidget(BtnReload, 1, 2);
    sg->addWidget(PanFile);
    PanDevice = named(new QWidget(this), "PanDevice");
    auto *dl = new QGridLayout(PanDevice);
    dl->setContentsMargins(0, 0, 0, 0);
    CmbPort = new QComboBox(this);
    named(CmbPort, "CmbPort");
    CmbPort->addItems(CommPortNames());
    CmbPort->setCurrentIndex(0);
    CmbSpeed = new QComboBox(this);
    named(CmbSpeed, "CmbSpeed");
    for (int s : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000})
        CmbSpeed->addItem(QString::number(s));
    // The third entry from the end is 115200; adding speeds at the end of the list shifts this
    // default.
    CmbSpeed->setCurrentIndex(CmbSpeed->count() - 3);
    BtnRead = new QPushButton(QStringLiteral("Read"), this);
    named(BtnRead, "BtnRead");
    dl->addWidget(label("LblPort", QStringLiteral("Port")), 0, 0);
    dl->addWidget(CmbPort, 0, 1);
    dl->addWidget(label("LblSpeed", QStringLiteral("Speed")), 1, 0);
    dl->addWidget(CmbSpeed, 1, 1);
    dl->addWidget(BtnRead, 2, 1);
    sg->addWidget(PanDevice);
    // Hidden by hand because RadFile was ticked before its signal was connected, so
    // SourceChanged() has not run.
    PanDevice->hide();
    sg->addStretch(1);
    top->addWidget(GrpSource, 1);

    Grid1 = new TVStringGrid(this);
    named(Grid1, "Grid1");
    Grid1->SetColCount(2);
    Grid1->SetRowCount(2);
    Grid1->SetFixedCols(1);
    Grid1->SetFixedRows(1);
    // The grid holds no cell texts of its own for the data; it asks for them while drawing, so a
    // change of Data needs only UpdateGrid().
    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) { GridGetCellText(ACol, ARow, Text); };
    Grid1->installEventFilter(this);
    outer->addWidget(Grid1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnImport = new QPushButton(QStringLiteral("Import"), this);
    named(BtnImport, "BtnImport");
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    named(BtnClose, "BtnClose");
    buttons->addWidget(BtnImport);
    buttons->addWidget(BtnClose);
    outer->addLayout(buttons);

    // One connection is enough: the two radio buttons exclude each other, so RadFile toggles on a
    // change in either direction.
    connect(RadFile, &QRadioButton::toggled, this, [this] { SourceChanged(); });
    connect(BtnOpenFile, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(BtnReload, &QPushButton::clicked, this, [this] { LoadFile(); });
    connect(BtnRead, &QPushButton::clicked, this, [this] { ReadDevice(); });
    connect(BtnImport, &QPushButton::clicked, this, [this] { ImportRows(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { reject(); });

    // ChooseFile() asks through this member and takes an empty name as a cancelled choice, so any
    // replacement has to answer the same way.
    FOpenFileDialog = [](QWidget *Parent, const QString &Filter) {
        return QFileDialog::getOpenFileName(Parent, QString(), QString(), Filter);
    };
    resize(820, 560);
}

TStore_FrmImportInvCSV::~TStore_FrmImportInvCSV() = default;

void TStore_FrmImportInvCSV::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 253;
    ADesignLang = loLatin;
}

void TStore_FrmImportInvCSV::FormCreate()
{
    TBaseForm::FormCreate();
    setWindowTitle(FLang == loArabic ? QStringLiteral("استيراد أصناف المستند") : QStringLiteral("Import document items"));
    TakeKeptSettings();
}

namespace {

// Where the window keeps its settings on this workstation: the program's key of the settings
// store, a section of the window's own (the medicine import's columns mean other things).
QString keptSection(const QWidget *W)
{
    return QStringLiteral("Import-") + W->objectName();
}

} // namespace

// Both TakeKeptSettings() and KeepSettings() walk this list, so an edit added here is saved and
// restored. The source, the port, the speed and ChkAddMoreItems are not kept.
QList<TMyEdit *> TStore_FrmImportInvCSV::KeptEdits() const
{
    return {EdtColCode, EdtColQty, EdtColPrice, edtColExpire, EdtColBatch, EdtColSep,
            EdtRowStart, EdtRowSep, EdtRowEmpty, EdtRowHeader};
}

// Without the application helper there is no settings key, and the constructor's defaults stand.
void TStore_FrmImportInvCSV::TakeKeptSettings()
{
    if (!AppBaseHelper)
        return;
    TAbsRegistryReg reg;
    const QString key = AppBaseHelper->AppRegKey(), section = keptSection(this);
    // What was never kept stays as the window starts.
    for (TMyEdit *e : KeptEdits())
        e->setText(reg.GetSetting(key, section, e->objectName(), e->text()));
    CmbDateFmt->setCurrentText(reg.GetSetting(key, section, CmbDateFmt->objectName(), CmbDateFmt->currentText()));
    // The tick is kept as "1" or "0"; any other stored text reads as not ticked.
    ChkQty1->setChecked(reg.GetSetting(key, section, ChkQty1->objectName(),
                                       ChkQty1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
                        == QLatin1String("1"));
}

void TStore_FrmImportInvCSV::KeepSettings()
{
    if (!AppBaseHelper)
        return;
    // Not kept when the store cannot be written: the import goes on.
    try {
        TAbsRegistryReg reg;
        const QString key = AppBaseHelper->AppRegKey(), section = keptSection(this);
        for (TMyEdit *e : KeptEdits())
            reg.SaveSetting(key, section, e->objectName(), e->text());
        reg.SaveSetting(key, section, CmbDateFmt->objectName(), CmbDateFmt->currentText());
        reg.SaveSetting(key, section, ChkQty1->objectName(), ChkQty1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const ERegistryException &) {
    }
}

void TStore_FrmImportInvCSV::SourceChanged()
{
    PanFile->setVisible(RadFile->isChecked());
    PanDevice->setVisible(RadDevice->isChecked());
}

// Copies the edits into the members that the reading and the import use. At the first bad number
// it shows the message and returns false with some members already changed, so callers must stop
// there.
bool TStore_FrmImportInvCSV::ReadSettings()
{
    try {
        FldCode = settingInt(EdtColCode);
        FldQty = settingInt(EdtColQty);
        FldPrice = settingInt(EdtColPrice);
        FldExpire = settingInt(edtColExpire);
        FldBatch = settingInt(EdtColBatch);
        RowStart = settingInt(EdtRowStart);
        RowEmpty = settingInt(EdtRowEmpty);
        RowHeader = settingInt(EdtRowHeader);
    } catch (const std::exception &e) {
        MsgError(QString::fromUtf8(e.what()));
        return false;
    }
    RowData = RowHeader + 1;
    RowSp = EdtRowSep->text();
    // Trimming empties an edit that holds just a tab or blanks, so a blank separator means a tab.
    ColSp = EdtColSep->text().trimmed();
    if (ColSp.isEmpty())
        ColSp = QStringLiteral("\t");
    return true;
}

// Starts a new record set without fields; the first AddDataRow() gives it its columns. It also
// resets FHeaderFields, so LoadFile() has to call it before it counts the header's pieces.
void TStore_FrmImportInvCSV::ClearData()
{
    Data = std::make_unique<TMemoryRecordSet>();
    IsFirstLine = true;
    FHeaderFields = 0;
    Grid1->SetColCount(2);
    Grid1->SetRowCount(2);
    for (int i = 0; i < Grid1->Columns()->Count(); ++i)
        Grid1->Columns()->Items(i)->SetCaption(QString());
}

// Appends one line as a row. The first line after ClearData() fixes the number of fields for the
// whole load; a later, shorter line leaves its last fields unset.
void TStore_FrmImportInvCSV::AddDataRow(const QString &Line)
{
    CommaSeperatedToStringList(TmpList, Line, ColSp);
    if (IsFirstLine) {
        // The header counts too, because a line loses its empty last piece: under "Code;Qty;Price"
        // the line "A1;5;" has two pieces, yet three fields are made, so a price in a later row
        // still has its column.
        const int fields = std::max(int(TmpList.size()), FHeaderFields);
        Data->SetFieldsCount(fields);
        for (int i = 0; i < fields; ++i)
            Data->SetFieldType(i, ftString);
        Grid1->SetColCount(fields + 1);
        IsFirstLine = false;
    }
    const qint64 row = Data->RowCount();
    Data->InsertRow(row);
    // Pieces beyond the first line's fields have no column to go into.
    for (int i = 0; i < TmpList.size() && i < Data->FieldsCount(); ++i)
        Data->SetStringValue(row, i, TmpList.at(i).trimmed());
    UpdateGrid();
}

// Brings the grid's size in line with Data, and has to follow every change in the number of rows.
void TStore_FrmImportInvCSV::UpdateGrid()
{
    // The fixed title row comes on top of the records, and one blank row stays below it when there
    // are none.
    Grid1->SetRowCount(std::max(RecordCount() + 1, 2));
    // The data columns share the room beside the row numbers.
    const int cols = Grid1->ColCount() - 1;
    const int room = Grid1->viewport()->width() - Grid1->ColWidths(0) - 2;
    // The widths are shared evenly but not below 80: a room of 700 gives 5 columns 140 each, while
    // 10 columns get 80 and reach past the edge.
    if (cols > 0 && room > 0)
        for (int i = 1; i <= cols; ++i)
            Grid1->SetColWidths(i, std::max(80, room / cols));
    Grid1->InvalidateGrid();
}

int TStore_FrmImportInvCSV::RecordCount() const
{
    return Data ? int(Data->RowCount()) : 0;
}

int TStore_FrmImportInvCSV::FieldCount() const
{
    return Data ? Data->FieldsCount() : 0;
}

// Indexes count from 0, and anything out of range reads as empty. ImportRows() leans on this: a
// code or quantity column of -1 arrives here as field -2 and yields an empty text.
QString TStore_FrmImportInvCSV::RecordText(int Row, int Field) const
{
    if (!Data || Row < 0 || Row >= RecordCount() || Field < 0 || Field >= FieldCount())
        return QString();
    return Data->GetStringValue(Row, Field);
}

// Grid row 1 shows record 0, and grid column 1 shows field 0. The title row is left alone so that
// the captions stay, and the blank row of an empty grid gets no number.
void TStore_FrmImportInvCSV::GridGetCellText(int ACol, int ARow, QString &Text)
{
    if (ARow == 0)
        return;
    Text = ACol == 0 ? (ARow <= RecordCount() ? QString::number(ARow) : QString()) : RecordText(ARow - 1, ACol - 1);
}

void TStore_FrmImportInvCSV::ChooseFile()
{
    const QString file =
        FOpenFileDialog
            ? FOpenFileDialog(this, FLang == loArabic
                                        ? QStringLiteral("ملفات نصية (*.txt);;ملفات مفصولة بفواصل (*.csv);;كل الملفات (*.*)")
                                        : QStringLiteral("Text files (*.txt);;Comma-separated files (*.csv);;All files (*.*)"))
            : QString();
    if (file.isEmpty())
        return;
    // The full path is kept for LoadFile() and a later reload, while the edit shows only the
    // file's name.
    AFileName = file;
    EdtFileName->setText(QFileInfo(file).fileName());
    LoadFile();
}

// Serves both a new choice and the reload button, reading the settings anew each time so that
// changed columns and separators apply. The old rows are cleared before the file is opened, so
// after a failure the grid is empty rather than showing another file's data.
void TStore_FrmImportInvCSV::LoadFile()
{
    if (AFileName.isEmpty() || !ReadSettings())
        return;
    ClearData();
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgError(masterdata::BiText(QStringLiteral("The file %1 cannot be opened"), QStringLiteral("تعذر فتح الملف %1")).arg(AFileName));
        return;
    }
    QStringList lines = decodeFileText(f.readAll()).split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A final line break ends the last line; it starts no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const int count = int(lines.size());
    // Keeps the index lines.at(RowStart - 1) in range and catches an empty file, where the count
    // is 0. A header row of 0 or less passes, as it means there is no header.
    if (RowStart < 1 || RowStart > count || RowHeader > count) {
        MsgError(masterdata::BiText(QStringLiteral("The file has no row %1"), QStringLiteral("لا يوجد في الملف السطر %1")).arg(RowStart < 1 || RowStart > count ? RowStart : RowHeader));
        return;
    }
    if (RowHeader >= 1) {
        CommaSeperatedToStringList(TmpList, lines.at(RowHeader - 1), ColSp);
        FHeaderFields = int(TmpList.size());
        // The columns must exist before their captions can be set. Grid column 0 holds the row
        // numbers, hence the shift by one.
        Grid1->SetColCount(int(TmpList.size()) + 1);
        for (int i = 0; i < TmpList.size(); ++i)
            Grid1->Columns()->Items(i + 1)->SetCaption(TmpList.at(i).trimmed());
    } else {
        // Without a header the first data line tells how many columns to title "Col 1", "Col 2"
        // and so on.
        CommaSeperatedToStringList(TmpList, lines.at(RowStart - 1), ColSp);
        Grid1->SetColCount(int(TmpList.size()) + 1);
        for (int i = 0; i < TmpList.size(); ++i)
            Grid1->Columns()->Items(i + 1)->SetCaption(QStringLiteral("Col %1").arg(i + 1));
    }
    // Row numbers count from 1: with a header row of 1 and a start row of 2, the captions come
    // from lines.at(0) and the data from lines.at(1) onwards.
    for (int i = RowStart - 1; i < count; ++i)
        AddDataRow(lines.at(i));
    UpdateGrid();
}

// Talks to the terminal in lines ending in a carriage return: READ is answered by ACK, then each
// ACK sent brings one data line until OVER arrives. The reads wait on the calling thread, so a
// silent terminal holds the window for the length of the time-out.
void TStore_FrmImportInvCSV::ReadDevice()
{
    if (!ReadSettings())
        return;
    ClearData();
    UpdateGrid();
    const QString port = CmbPort->currentText();
    // Only the speed is the user's choice; no parity, 8 data bits and 1 stop bit are fixed here.
    std::unique_ptr<TCommLink> link = ConfigurePort(port, CmbSpeed->currentText() + QStringLiteral(",n,8,1"));
    if (!link)
        return;
    WriteCom(link.get(), QStringLiteral("READ\r"));
    // Silence, a cut reply and any other answer all end here, since only the exact word lets the
    // transfer begin.
    if (ReadCom(link.get()) != QLatin1String("ACK")) {
        link->Close();
        MsgWarn(masterdata::BiText(QStringLiteral("The terminal did not answer in time"), QStringLiteral("لم يرد الجهاز في الوقت المحدد")));
        return;
    }
    WriteCom(link.get(), QStringLiteral("ACK\r"));
    QString line = ReadCom(link.get());
    // The word is compared before the last character is cut, so OVER has to come without the extra
    // character that data lines carry.
    while (line != QLatin1String("OVER")) {
        // The terminal's last character carries no data.
        line.chop(1);
        AddDataRow(line);
        // The terminal is asked for the next line only after this one has been stored.
        WriteCom(link.get(), QStringLiteral("ACK\r"));
        const QString next = ReadCom(link.get());
        // A terminal that stops answering ends the read.
        if (next.isEmpty())
            break;
        line = next;
    }
    link->Close();
    UpdateGrid();
}

// Hands every row to the callback as typed values and collects those it does not take. The
// settings are read again because column numbers may have been edited since the load; a changed
// separator does not recut rows already loaded.
void TStore_FrmImportInvCSV::ImportRows()
{
    if (!FCallBack || !Data || !ReadSettings())
        return;
    // The settings of a file that was read are the ones the next document's import opens with.
    KeepSettings();
    const QString fmt = CmbDateFmt->currentText();
    auto rest = std::make_unique<TMemoryRecordSet>();
    const int fields = FieldCount();
    rest->SetFieldsCount(fields);
    for (int i = 0; i < fields; ++i)
        rest->SetFieldType(i, ftString);
    const double defQty = ChkQty1->isChecked() ? 1 : 0;
    // Copies a row field by field into the second set, which has the same string fields as Data.
    auto keep = [&](int Row) {
        const qint64 r = rest->RowCount();
        rest->InsertRow(r);
        for (int c = 0; c < fields; ++c)
            rest->SetStringValue(r, c, Data->GetStringValue(Row, c));
    };
    const int count = RecordCount();
    for (int row = 0; row < count; ++row) {
        // FItemRowData is one member reused for all rows, so each field set in this loop has to be
        // set on every pass, or a value of the row before would leak into the next.
        FItemRowData.Code = RecordText(row, FldCode - 1);
        double qty = 0;
        // The default stands in for an empty cell, for a text that is no number and for a column
        // that does not exist. A readable 0 stays 0.
        FItemRowData.Qty = float(cellNumber(RecordText(row, FldQty - 1), qty) ? qty : defQty);
        FItemRowData.Expire = 0;
        FItemRowData.ExpireText.clear();
        if (FldExpire > 0 && FldExpire <= fields) {
            const QString expiry = RecordText(row, FldExpire - 1);
            // The callback can tell three cases apart: -1 for an empty cell, 0 with ExpireText for
            // a date that did not decode, and 0 without text when there is no expiry column.
            FItemRowData.Expire = DecodeImportDate(expiry, fmt);
            // A date that does not decode in the chosen format goes with the row: the importer
            // names it where the line keeps expiry dates rather than take the line without it.
            if (FItemRowData.Expire == 0)
                FItemRowData.ExpireText = expiry.trimmed();
        }
        FItemRowData.BatchNo = FldBatch >= 1 && FldBatch <= fields ? RecordText(row, FldBatch - 1) : QString();
        double price = 0;
        // An unreadable price in an existing column becomes 0, while -1 says that the data has no
        // price column at all.
        if (FldPrice >= 1 && FldPrice <= fields)
            FItemRowData.Price = cellNumber(RecordText(row, FldPrice - 1), price) ? price : 0;
        else
            FItemRowData.Price = -1;
        bool taken = false;
        bool stop = false;
        try {
            FCallBack(FItemRowData, taken);
        } catch (...) {
            taken = false;
            stop = MsgYN(masterdata::BiText(QStringLiteral("A row could not be read.\\nDo you want to continue?"), QStringLiteral("تعذرت قراءة سطر.\\nهل تريد المتابعة؟"))) != msbYes;
        }
        if (!taken)
            keep(row);
        if (stop)
            break;
    }
    Data = std::move(rest);
    UpdateGrid();
    accept();
}

// Ctrl+Delete in the grid takes the current row out of the data before the import; the file itself
// is not changed. The key is swallowed even when no record is selected, so the grid never acts on
// it.
bool TStore_FrmImportInvCSV::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == Grid1 && Event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(Event);
        if (k->key() == Qt::Key_Delete && k->modifiers().testFlag(Qt::ControlModifier)) {
            // Takes off the title row; on the blank row of an empty grid the result is 0, which
            // the count test below refuses.
            const int row = Grid1->CurrentRow() - 1;
            if (Data && row >= 0 && row < RecordCount()) {
                Data->DeleteRow(row);
                UpdateGrid();
            }
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, Event);
}

// Runs the window modally and returns 1 when missing items are to be added, else 0. The callback
// is set before exec(), as ImportRows() does nothing without one.
int ShowItemsImportDlg(bool UsePrice, const TImportRowCallback &Callback)
{
    auto *f = MakeForm<TStore_FrmImportInvCSV>();
    std::unique_ptr<TStore_FrmImportInvCSV> owner(f);
    // The form must outlive its closing, because the tick is read after exec() and the unique_ptr
    // deletes it; deletion on close would free it twice.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->FCallBack = Callback;
    f->FUsePrice = UsePrice;
    f->exec();
    return f->ChkAddMoreItems->isChecked() ? 1 : 0;
}

void RegisterImportInvCSV()
{
    RegisterFormClass<TStore_FrmImportInvCSV>(QStringLiteral("TStore_FrmImportInvCSV"), false);
    // A dialog installed earlier keeps its place; this one fills the hook only when it is empty.
    if (!StoreHooks::DoItemsImportDlg2)
        StoreHooks::DoItemsImportDlg2 = ShowItemsImportDlg;
}
