#pragma once

#include <memory>

#include "appcore/forms/BaseForm.h"
#include "appcore/import/DataImporterCSV.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TMyIntEdit;
class TVStringGrid;

// The window of every delimited-text import: the user picks the file, the separator, the
// quotation character, the encoding, the header row and the first data row, previews
// the data, maps the importer's fields to the file's columns and runs the import with a
// progress bar, a stop button and a log. A concrete import names its importer
// (GetImporterClass) and its caption.
class TFormBaseImporter : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFormBaseImporter(QWidget *AOwner = nullptr);
    ~TFormBaseImporter() override;

    TDataImporterCSV *DataList() const { return FDataList.get(); }
    int FirstDataRow = 1;

    // Loads a file with the parameters chosen and shows it (what choosing a file does).
    void OpenDataFile(const QString &FileName);
    void FormatTableData();
    void ImportData();
    void SetFileParams();
    bool Importing() const { return FImporting; }

    // Controls.
    QLineEdit *EdtDataFile = nullptr;
    QPushButton *BtnDataFile = nullptr;
    QComboBox *CmbColSep = nullptr;
    QLineEdit *EdtColSep = nullptr;
    QComboBox *CmbQtation = nullptr;
    QLineEdit *edtQtation = nullptr;
    TMyIntEdit *edtEdtRowHeader = nullptr;
    TMyIntEdit *edtEdtRowStart = nullptr;
    QCheckBox *chkUtf8 = nullptr;
    // The decimal separator of the file's amounts: "." or ",".
    QComboBox *CmbDecimalSep = nullptr;
    TMyIntEdit *edtDisplayedRowCount = nullptr;
    QLabel *LblLinesCount = nullptr;
    QPushButton *BtnDisplay = nullptr;
    QPushButton *BtnImport = nullptr;
    QPushButton *BtnStopImport = nullptr;
    QProgressBar *pb1 = nullptr;
    QTableWidget *grd1 = nullptr;
    QTabWidget *pgc1 = nullptr;
    TVStringGrid *Grid1 = nullptr;
    QPlainTextEdit *EdtLog = nullptr;
    // What the last import did: lines read, stored and refused.
    QLabel *LblImportCounts = nullptr;

protected:
    virtual void GetCaption(QString &Caption) = 0;
    // Makes the importer of this window (NewImporter<T>()).
    virtual std::unique_ptr<TDataImporterCSV> GetImporterClass() = 0;

    void FormCreate() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

    virtual void OnImportLine(int Index, bool Ok, TDataRow *Row);
    // What the window says once an import has ended (its counts are shown already).
    virtual void AfterImport() {}
    void BtnDataFileClick();
    void BtnStopImportClick();

    int FGridColCount = 0;
    std::unique_ptr<TDataImporterCSV> FDataList;

private:
    void CountColumns();
    // The window's texts in its language; the field names too where the importer has them.
    void ApplyTexts();
    QString Tr(const char *Latin, const char *Arabic) const;
    void GridGetCellText(int ACol, int ARow, QString &Text);

    bool FImporting = false;
    bool FCloseAfterImport = false;
    bool FMaximizedOnce = false;
};
