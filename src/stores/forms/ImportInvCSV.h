#pragma once

// The window that brings document lines in from outside: a delimited text file (one line
// per item) or a portable data terminal on a serial port. What is read is shown in a grid
// for review; the import hands each row to the document's line importer and keeps the rows
// it did not take.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "appcore/forms/BaseForm.h"
#include "stores/docs/StoreDocImport.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TMemoryRecordSet;
class TMyEdit;
class TVStringGrid;

// The serial port of a data terminal, as the window talks to it.
class TCommLink
{
public:
    virtual ~TCommLink() = default;
    // Opens the port for reading and writing; false when it cannot be opened.
    virtual bool Open(const QString &Port) = 0;
    // Speed, parity letter, data bits and stop bits; false when the port refuses them.
    virtual bool SetState(int Speed, QChar Parity, int DataBits, int StopBits) = 0;
    // Milliseconds between bytes, per byte, and constant per read; false when refused.
    virtual bool SetTimeouts(int Interval, int PerByte, int Constant) = 0;
    virtual bool Write(const QByteArray &Data) = 0;
    // One byte within the time-outs; false when none came.
    virtual bool ReadByte(char &Byte) = 0;
    virtual void Close() = 0;
};
using TCommLinkFactory = std::function<std::unique_ptr<TCommLink>()>;
// Makes the link of a read: a serial port link by default; tests put a terminal of their own.
extern TCommLinkFactory FCreateCommLink;
// The serial port link over QSerialPort.
std::unique_ptr<TCommLink> MakeSerialCommLink();

// The device of a port name: "COM1" to "COMn" are /dev/ttyS0 to /dev/ttyS(n-1), a path stays,
// any other name is looked up among the serial ports (USB adapters).
QString CommPortDevice(const QString &Port);
// The ports offered: COM1 to COM4, then the USB serial ports present.
QStringList CommPortNames();

// A link made and opened (an open that failed shows at the set-up).
std::unique_ptr<TCommLink> OpenComm(const QString &Port);
// Opens and sets up the port from a settings text "speed,parity,data bits,stop bits"; a
// refused set-up shows "Error Setting COM State <port>" or "Error Setting COM Timeout ",
// closes the port and answers none.
std::unique_ptr<TCommLink> ConfigurePort(const QString &Port, const QString &Settings);
void WriteCom(TCommLink *Link, const QString &Text);
// One line: bytes up to a carriage return or a read that gets nothing in time, trimmed of
// blanks and control characters.
QString ReadCom(TCommLink *Link);

// The stored day number of a date text cut by a format of day, month and year ("dd/mm/yyyy"
// and the like): -1 for an empty text, 0 for a date that does not decode. Two-digit years
// take the century that puts the date nearest to today; the date is of the working calendar.
int DecodeImportDate(const QString &Text, const QString &Format);

class TStore_FrmImportInvCSV : public TBaseForm
{
    Q_OBJECT
public:
    explicit TStore_FrmImportInvCSV(QWidget *AOwner = nullptr);
    ~TStore_FrmImportInvCSV() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // --- controls ---
    QGroupBox *GrpColumns = nullptr;
    QGroupBox *GrpRows = nullptr;
    QGroupBox *GrpSource = nullptr;
    TMyEdit *EdtColCode = nullptr;
    TMyEdit *EdtColQty = nullptr;
    TMyEdit *EdtColPrice = nullptr;
    TMyEdit *edtColExpire = nullptr;
    TMyEdit *EdtColBatch = nullptr;
    TMyEdit *EdtColSep = nullptr;
    TMyEdit *EdtRowStart = nullptr;
    TMyEdit *EdtRowSep = nullptr;
    TMyEdit *EdtRowEmpty = nullptr;
    TMyEdit *EdtRowHeader = nullptr;
    QComboBox *CmbDateFmt = nullptr;
    QCheckBox *ChkQty1 = nullptr;
    QCheckBox *ChkAddMoreItems = nullptr;
    QRadioButton *RadFile = nullptr;
    QRadioButton *RadDevice = nullptr;
    QWidget *PanFile = nullptr;
    TMyEdit *EdtFileName = nullptr;
    QPushButton *BtnOpenFile = nullptr;
    QPushButton *BtnReload = nullptr;
    QWidget *PanDevice = nullptr;
    QComboBox *CmbPort = nullptr;
    QComboBox *CmbSpeed = nullptr;
    QPushButton *BtnRead = nullptr;
    TVStringGrid *Grid1 = nullptr;
    QPushButton *BtnImport = nullptr;
    QPushButton *BtnClose = nullptr;

    // --- state ---
    QString AFileName;
    bool IsFirstLine = true;
    TImportFieldsData FItemRowData;
    std::unique_ptr<TMemoryRecordSet> Data;
    QStringList TmpList;
    TImportRowCallback FCallBack;
    bool FUsePrice = false;
    QString ColSp;
    QString RowSp;
    int FldCode = 1, FldQty = 2, FldPrice = -1, FldExpire = -1, FldBatch = -1;
    int RowEmpty = 0, RowHeader = 1, RowData = 2, RowStart = 1;

    // The file choice; tests replace it. The chosen file, empty when cancelled.
    std::function<QString(QWidget *Parent, const QString &Filter)> FOpenFileDialog;

    // The 24 date formats offered.
    static const QStringList &DateFormats();
    // Splits a line at each separator; the text after a separator is trimmed, empty pieces
    // between separators stay (so columns keep their places), a trailing separator adds no
    // piece and an empty line gives one empty piece.
    static void CommaSeperatedToStringList(QStringList &List, const QString &Line, const QString &Separator);

    // --- operations ---
    // Chooses a file and loads it.
    void ChooseFile();
    // Loads the chosen file again (nothing without one).
    void LoadFile();
    // Reads the rows of the data terminal on the chosen port.
    void ReadDevice();
    // Hands the rows to the callback; the rows not taken stay, and the window closes.
    virtual void ImportRows();
    // The record count shown and a cell of it.
    int RecordCount() const;
    QString RecordText(int Row, int Field) const;
    int FieldCount() const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void FormCreate() override;

    // Reads the column and row numbers; false, with the application's error shown, when one
    // is not a whole number.
    bool ReadSettings();
    void UpdateGrid();
    // The columns, rows, separators, date format and the count of missing quantities are
    // kept on this workstation by an import and taken by the window the next import opens.
    void KeepSettings();
    void TakeKeptSettings();
    QList<TMyEdit *> KeptEdits() const;

private:
    // The columns the header row names: a first data row that ends in empty cells still
    // has them all.
    int FHeaderFields = 0;
    void ClearData();
    void AddDataRow(const QString &Line);
    void SourceChanged();
    void GridGetCellText(int ACol, int ARow, QString &Text);
};

// Shows the window modally for one import; 1 when the user asked to add the quantities
// missing from the data.
int ShowItemsImportDlg(bool UsePrice, const TImportRowCallback &Callback);

// Registers the window and installs it as the line import window when none is installed.
void RegisterImportInvCSV();
