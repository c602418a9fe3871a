/*
 * Lets the user choose a delimited file, describe its format, preview it, map fields to columns
 * and import it with a progress bar and a log. The widgets hold the settings, and SetFileParams
 * copies them into the importer FDataList before a preview or an import. The preview grid stores
 * no file data: it asks for each cell, and the answer comes from the importer's lines. FormCreate
 * makes the importer and has to run before a file is opened, shown or imported. The import shares
 * the window's thread and processes events between lines, so Stop and closing work through flags
 * that are tested after a line.
 */
#include "appcore/import/FormBaseImporter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>

#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "appcore/masterdata/MasterTexts.h"

namespace {

// Names a widget and hands it back, so it can be named inside the expression that creates it.
// ApplyTexts finds the labels by these names; a renamed label would keep its first text.
template <class T>
T *Named(T *w, const char *Name)
{
    w->setObjectName(QLatin1String(Name));
    return w;
}

} // namespace

// Builds the widgets and connects them, but makes no importer yet. The captions given here hold
// until ApplyTexts replaces them.
TFormBaseImporter::TFormBaseImporter(QWidget *AOwner) : TBaseForm(AOwner)
{
    setWindowTitle(QStringLiteral("استيراد البيانات الأساسية"));
    QWidget *c = ClientArea();
    auto *outer = new QVBoxLayout(c);
    auto *top = new QGridLayout;
    outer->addLayout(top);

    EdtDataFile = Named(new QLineEdit(c), "EdtDataFile");
    EdtDataFile->setReadOnly(true);
    BtnDataFile = Named(new QPushButton(QStringLiteral("..."), c), "BtnDataFile");
    BtnDataFile->setFixedWidth(32);
    top->addWidget(Named(new QLabel(QStringLiteral("ملف البيانات"), c), "LblDataFile"), 0, 0);
    top->addWidget(EdtDataFile, 0, 1, 1, 6);
    top->addWidget(BtnDataFile, 0, 7);

    CmbColSep = Named(new QComboBox(c), "CmbColSep");
    EdtColSep = Named(new QLineEdit(c), "EdtColSep");
    EdtColSep->setMaxLength(1);
    EdtColSep->setFixedWidth(40);
    CmbQtation = Named(new QComboBox(c), "CmbQtation");
    edtQtation = Named(new QLineEdit(c), "edtQtation");
    edtQtation->setMaxLength(1);
    edtQtation->setFixedWidth(40);
    top->addWidget(Named(new QLabel(QStringLiteral("فاصل الأعمدة"), c), "LblColSep"), 1, 0);
    top->addWidget(CmbColSep, 1, 1);
    top->addWidget(EdtColSep, 1, 2);
    top->addWidget(Named(new QLabel(QStringLiteral("علامة التنصيص"), c), "LblQtation"), 1, 3);
    top->addWidget(CmbQtation, 1, 4);
    top->addWidget(edtQtation, 1, 5);
    chkUtf8 = Named(new QCheckBox(QStringLiteral("استخدم ترميز UTF8"), c), "chkUtf8");
    top->addWidget(chkUtf8, 1, 6, 1, 2);
    CmbDecimalSep = Named(new QComboBox(c), "CmbDecimalSep");
    // SetFileParams goes by position: index 1 is the comma, anything else the point.
    CmbDecimalSep->addItems({QStringLiteral("."), QStringLiteral(",")});
    top->addWidget(Named(new QLabel(c), "LblDecimalSep"), 3, 0);
    top->addWidget(CmbDecimalSep, 3, 1);

    edtEdtRowHeader = Named(new TMyIntEdit(c), "edtEdtRowHeader");
    edtEdtRowHeader->SetValue(1);
    edtEdtRowStart = Named(new TMyIntEdit(c), "edtEdtRowStart");
    edtEdtRowStart->SetValue(2);
    edtDisplayedRowCount = Named(new TMyIntEdit(c), "edtDisplayedRowCount");
    edtDisplayedRowCount->SetValue(100);
    LblLinesCount = Named(new QLabel(QStringLiteral("0"), c), "LblLinesCount");
    top->addWidget(Named(new QLabel(QStringLiteral("سطر العناوين"), c), "LblRowHeader"), 2, 0);
    top->addWidget(edtEdtRowHeader, 2, 1);
    top->addWidget(Named(new QLabel(QStringLiteral("أول سطر بيانات"), c), "LblRowStart"), 2, 3);
    top->addWidget(edtEdtRowStart, 2, 4);
    top->addWidget(Named(new QLabel(QStringLiteral("الأسطر المعروضة"), c), "LblDisplayedRowCount"), 2, 5);
    top->addWidget(edtDisplayedRowCount, 2, 6);
    top->addWidget(LblLinesCount, 2, 7);

    auto *buttons = new QHBoxLayout;
    BtnDisplay = Named(new QPushButton(QStringLiteral("عرض البيانات"), c), "BtnDisplay");
    BtnImport = Named(new QPushButton(QStringLiteral("استيراد البيانات"), c), "BtnImport");
    BtnStopImport = Named(new QPushButton(QStringLiteral("ايقاف الاستيراد"), c), "BtnStopImport");
    // Stop is available only while ImportData is running.
    BtnStopImport->setEnabled(false);
    pb1 = Named(new QProgressBar(c), "pb1");
    buttons->addWidget(BtnDisplay);
    buttons->addWidget(BtnImport);
    buttons->addWidget(BtnStopImport);
    buttons->addWidget(pb1, 1);
    LblImportCounts = Named(new QLabel(c), "LblImportCounts");
    buttons->addWidget(LblImportCounts);
    outer->addLayout(buttons);

    auto *split = new QSplitter(Qt::Horizontal, c);
    grd1 = Named(new QTableWidget(0, 2, split), "grd1");
    grd1->setHorizontalHeaderLabels({QStringLiteral("اسم الحقل"), QStringLiteral("الترتيب")});
    grd1->verticalHeader()->hide();
    grd1->horizontalHeader()->setStretchLastSection(true);
    pgc1 = Named(new QTabWidget(split), "pgc1");
    Grid1 = Named(new TVStringGrid(pgc1), "Grid1");
    Grid1->SetFixedCols(0);
    TVGridOptions opts = Grid1->Options();
    // Adds row selection to the options the grid already has instead of replacing them.
    Grid1->SetOptions(opts << vgoRowSelect);
    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) { GridGetCellText(ACol, ARow, Text); };
    EdtLog = Named(new QPlainTextEdit(pgc1), "EdtLog");
    EdtLog->setReadOnly(true);
    pgc1->addTab(Grid1, QStringLiteral("البيانات"));
    pgc1->addTab(EdtLog, QStringLiteral("السجل"));
    split->addWidget(grd1);
    split->addWidget(pgc1);
    split->setStretchFactor(1, 1);
    outer->addWidget(split, 1);

    // The order of these entries must match the arrays in SetFileParams, and "User" must stay at
    // index 3, which enables the box for a character of one's own.
    CmbColSep->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("Tab"), QStringLiteral("User")});
    CmbQtation->addItems({QStringLiteral("None"), QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("User")});
    CmbColSep->setCurrentIndex(0);
    CmbQtation->setCurrentIndex(0);
    // The index is set before the signals below are connected, so the starting state of both boxes
    // is set by hand.
    EdtColSep->setEnabled(false);
    edtQtation->setEnabled(false);
    connect(CmbColSep, &QComboBox::currentIndexChanged, this, [this](int i) { EdtColSep->setEnabled(i == 3); });
    connect(CmbQtation, &QComboBox::currentIndexChanged, this, [this](int i) { edtQtation->setEnabled(i == 3); });
    connect(BtnDataFile, &QPushButton::clicked, this, [this] { BtnDataFileClick(); });
    connect(BtnDisplay, &QPushButton::clicked, this, [this] { FormatTableData(); });
    connect(BtnImport, &QPushButton::clicked, this, [this] { ImportData(); });
    connect(BtnStopImport, &QPushButton::clicked, this, [this] { BtnStopImportClick(); });
    resize(900, 600);
}

TFormBaseImporter::~TFormBaseImporter() = default;

// Reports Arabic as the language the window was drawn in and leaves both identifiers as they came.
void TFormBaseImporter::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    Q_UNUSED(AModuleId);
    Q_UNUSED(AFormId);
    ADesignLang = loArabic;
}

// Makes the importer and fills the mapping table with one row per field. It ends with ApplyTexts,
// which needs both to put the field names into the session's language.
void TFormBaseImporter::FormCreate()
{
    // The importer is the concrete window's choice: made once the window is complete.
    FDataList = GetImporterClass();
    // The plain importer previews a file but has no fields, and its DoImportItem refuses each
    // line.
    if (!FDataList)
        FDataList = NewImporter<TDataImporterCSV>();
    FDataList->Callback = [this](int Index, bool Ok, TDataRow *Row) { OnImportLine(Index, Ok, Row); };
    FirstDataRow = 1;
    grd1->setRowCount(int(FDataList->FieldsNames().size()));
    for (int i = 0; i < grd1->rowCount(); ++i) {
        auto *name = new QTableWidgetItem(FDataList->FieldsNames().at(i));
        // The name is fixed; the user edits the column number beside it.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grd1->setItem(i, 0, name);
        // Column numbers are entered from 1, and 0 means not mapped: ImportData stores it as 0,
        // GetFieldDef turns that into index -1 and answers with the default text.
        grd1->setItem(i, 1, new QTableWidgetItem(QStringLiteral("0")));
    }
    ApplyTexts();
}

// Picks the Arabic text for loArabic and the Latin one for any other language. Both are UTF-8
// literals.
QString TFormBaseImporter::Tr(const char *Latin, const char *Arabic) const
{
    return QString::fromUtf8(FLang == loArabic ? Arabic : Latin);
}

void TFormBaseImporter::LangChanged()
{
    ApplyTexts();
}

void TFormBaseImporter::ApplyTexts()
{
    // Built in code: the texts follow the session's language, not the language the window
    // was first drawn in.
    const std::pair<const char *, std::pair<const char *, const char *>> labels[] = {
        {"LblDataFile", {"Data file", "ملف البيانات"}},
        {"LblColSep", {"Column separator", "فاصل الأعمدة"}},
        {"LblQtation", {"Quotation mark", "علامة التنصيص"}},
        {"LblRowHeader", {"Header row", "سطر العناوين"}},
        {"LblRowStart", {"First data row", "أول سطر بيانات"}},
        {"LblDisplayedRowCount", {"Rows shown", "الأسطر المعروضة"}},
        {"LblDecimalSep", {"Decimal separator of amounts", "الفاصلة العشرية للمبالغ"}},
    };
    for (const auto &[name, text] : labels)
        if (auto *l = findChild<QLabel *>(QLatin1String(name)))
            l->setText(Tr(text.first, text.second));
    chkUtf8->setText(Tr("Use UTF8 encoding", "استخدم ترميز UTF8"));
    BtnDisplay->setText(Tr("Show data", "عرض البيانات"));
    BtnImport->setText(Tr("Import data", "استيراد البيانات"));
    BtnStopImport->setText(Tr("Stop import", "ايقاف الاستيراد"));
    grd1->setHorizontalHeaderLabels({Tr("Field name", "اسم الحقل"), Tr("Column", "الترتيب")});
    pgc1->setTabText(0, Tr("Data", "البيانات"));
    pgc1->setTabText(1, Tr("Log", "السجل"));
    // Before FormCreate there is no importer, and the field names are then left out.
    if (FDataList) {
        const QStringList names = FDataList->FieldsNamesIn(FLang);
        for (int i = 0; i < grd1->rowCount() && i < names.size(); ++i)
            if (QTableWidgetItem *it = grd1->item(i, 0))
                it->setText(names.at(i));
    }
    QString caption = Tr("Import basic data", "استيراد البيانات الأساسية");
    // GetCaption receives the default caption, and whatever it leaves there becomes the title.
    GetCaption(caption);
    setWindowTitle(caption);
}

void TFormBaseImporter::showEvent(QShowEvent *e)
{
    TBaseForm::showEvent(e);
    // Inside the main window's child area the importer takes the whole area.
    if (!FMaximizedOnce) {
        FMaximizedOnce = true;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->showMaximized();
    }
}

void TFormBaseImporter::closeEvent(QCloseEvent *e)
{
    // The import runs in this window's importer: closing stops it first and closes
    // when the current line is done.
    if (FImporting) {
        FCloseAfterImport = true;
        FDataList->Stop();
        e->ignore();
        return;
    }
    TBaseForm::closeEvent(e);
}

// Copies the format widgets into the importer. With a file loaded the separator and quotation
// setters cut its lines again, so line counts and rows read before this call may no longer hold.
void TFormBaseImporter::SetFileParams()
{
    if (CmbColSep->currentIndex() == 3) {
        const QString t = EdtColSep->text().trimmed();
        // An empty or blank box leaves the importer's character as it is: "User" chosen after ";"
        // with nothing typed goes on separating by ";".
        if (!t.isEmpty())
            FDataList->SetColSep(t.at(0));
    }
    // Maps list positions to types, because the list begins with the semicolon while the
    // enumeration begins with the comma. The clamp turns -1, a list with no selection, into the
    // first entry.
    static const TColSeparatorType seps[] = {cstSemiColon, cstComma, cstTab, cstCustom};
    FDataList->SetColSeparatorType(seps[std::clamp(CmbColSep->currentIndex(), 0, 3)]);
    if (CmbQtation->currentIndex() == 3) {
        const QString t = edtQtation->text().trimmed();
        // With nothing typed after "None" there is no character to keep, so "User" then means no
        // quotation.
        if (!t.isEmpty())
            FDataList->SetColQuoteChar(t.at(0));
    }
    static const TQuoteCharType quotes[] = {qctNone, qctSingle, qctDouble, qctCustom};
    FDataList->SetQuoteCharType(quotes[std::clamp(CmbQtation->currentIndex(), 0, 3)]);
    FDataList->SetIsUtf8(chkUtf8->isChecked());
    // This affects how amounts are read, not how lines are cut.
    FDataList->SetDecimalSep(CmbDecimalSep->currentIndex() == 1 ? QLatin1Char(',') : QLatin1Char('.'));
}

void TFormBaseImporter::BtnDataFileClick()
{
    const QString f = QFileDialog::getOpenFileName(
        this, QString(), QString(),
        Tr("Comma-separated files (*.csv);;Text files (*.txt);;All files (*)",
           "ملفات مفصولة بفواصل (*.csv);;ملفات نصية (*.txt);;كل الملفات (*)"));
    // A cancelled dialog returns an empty name, and the current file stays.
    if (!f.isEmpty())
        OpenDataFile(f);
}

// Takes the larger of the field count and the columns of the line the row now holds.
// FormatTableData calls ReLoad just before, so that is the first line and not the one the grid
// painted last. Six fields and a first line of four columns give six.
void TFormBaseImporter::CountColumns()
{
    FGridColCount = std::max(FDataList->FieldsCount(), FDataList->Row()->ColCount());
}

namespace {

// Whether the file begins as a file that is no delimited text: a zip container (an XLSX or
// ODS workbook), an old Excel workbook, or bytes of 0 (any other binary file, or text in
// UTF-16, which the import does not read).
bool looksBinary(const QString &FileName)
{
    QFile f(FileName);
    // Answers false for a file that cannot be opened, so that LoadFromFile fails next and its own
    // message is shown.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The first 4096 bytes decide; a zero byte further on is not noticed.
    const QByteArray head = f.read(4096);
    return head.startsWith("PK\x03\x04") || head.startsWith("\xD0\xCF\x11\xE0") || head.contains('\0');
}

} // namespace

// Replaces the current file: checks the new one, loads it and shows it. After a refusal or a
// failed load the importer holds no lines.
void TFormBaseImporter::OpenDataFile(const QString &FileName)
{
    // Comes before SetFileParams so that the format setters have no old bytes to cut again.
    FDataList->Clear();
    SetFileParams();
    // Read as lines, a workbook would be shown as lines of binary text and imported as such.
    if (looksBinary(FileName)) {
        // Leaves the caption row alone, so no rows of the previous file stay in view.
        Grid1->SetRowCount(1);
        EdtDataFile->clear();
        MsgError(masterdata::BiText(QStringLiteral("The file %1 is not delimited text: it is a workbook (XLSX, XLS) or "
                                                   "another binary file. Open it in its program, save it as CSV "
                                                   "(comma-separated, UTF-8), then choose that file."),
                                    QStringLiteral("الملف %1 ليس نصاً مفصولاً بفواصل: إنه مصنف (XLSX أو XLS) أو ملف "
                                                   "ثنائي آخر. افتحه في برنامجه واحفظه بصيغة CSV (مفصول بفواصل، "
                                                   "UTF-8)، ثم اختر ذلك الملف."))
                     .arg(QDir::toNativeSeparators(FileName)));
        return;
    }
    if (!FDataList->LoadFromFile(FileName)) {
        MsgError(masterdata::BiText(QStringLiteral("The file %1 cannot be opened: check that it is there and that you "
                                                   "may read it."),
                                    QStringLiteral("تعذر فتح الملف %1: تأكد من وجوده ومن أنك تستطيع قراءته."))
                     .arg(QDir::toNativeSeparators(FileName)));
        return;
    }
    EdtDataFile->setText(FileName);
    FormatTableData();
}

// Applies the settings and lays out the preview. It also works out FirstDataRow, which ImportData
// uses as it stands, so new row numbers count once the data has been shown again.
void TFormBaseImporter::FormatTableData()
{
    SetFileParams();
    FDataList->ReLoad();
    const int header = edtEdtRowHeader->GetValue();
    FirstDataRow = edtEdtRowStart->GetValue();
    // Data starts below the header: header 3 with first row 2 gives 4. A header of 0 means there
    // is none.
    if (header >= FirstDataRow)
        FirstDataRow = header + 1;
    FirstDataRow = std::max(FirstDataRow, 1);
    CountColumns();
    const int lines = FDataList->Count();
    // Keeps the preview between 1 and 500 rows: 0 is taken as 1, and 1000 as 500.
    const int shown = std::clamp(edtDisplayedRowCount->GetValue(), 1, 500);
    Grid1->SetColCount(std::max(FGridColCount, 1));
    // One row is added for the captions: 250 lines with 100 shown give 101. The count covers all
    // lines of the file, header included, so a short file ends in blank rows.
    Grid1->SetRowCount(std::min(std::max(lines, 1), shown) + 1);
    Grid1->SetFixedRows(1);
    LblLinesCount->setText(QString::number(lines));

    // Captions: the header line's own cells when there is one, else the column numbers.
    QStringList captions;
    QStringList headerCells;
    if (header > 0 && header <= lines)
        headerCells = FDataList->GetRow(header - 1)->Entries();
    for (int i = 0; i < Grid1->ColCount(); ++i)
        captions << (i < headerCells.size() ? headerCells.at(i) : QStringLiteral("<%1>").arg(i + 1));
    Grid1->SetColsCaptions(captions);
    // The cells come from a callback, so the grid has to be told that their texts changed.
    Grid1->InvalidateGrid();
}

void TFormBaseImporter::GridGetCellText(int ACol, int ARow, QString &Text)
{
    if (!FDataList || ARow < 1)
        return;
    const int line = FirstDataRow + ARow - 1; // 1-based
    if (line > FDataList->Count())
        return;
    Text = FDataList->GetRow(line - 1)->RawFields(ACol);
}

// Checks the mapping, applies the settings, runs the import and restores the buttons. Import
// returns when the last line is done or a stop was noticed, so what follows it runs in both cases.
void TFormBaseImporter::ImportData()
{
    // Every mapping is read before anything is imported: one that is not a number stops
    // the import.
    std::vector<int> cols;
    for (int i = 0; i < FDataList->FieldsCount(); ++i) {
        const QTableWidgetItem *it = grd1->item(i, 1);
        // A missing cell reads as empty text, which is no number and stops the import like any
        // other bad entry.
        const QString t = it ? it->text().trimmed() : QString();
        bool ok = false;
        const int v = t.toInt(&ok);
        if (!ok) {
            MsgError(masterdata::BiText(QStringLiteral("'%1' is not a valid integer value"), QStringLiteral("'%1' ليس عدداً صحيحاً")).arg(t));
            return;
        }
        cols.push_back(v);
    }
    for (int i = 0; i < int(cols.size()); ++i)
        FDataList->SetFieldsCols(i, cols[size_t(i)] - 1);

    SetFileParams();
    // The bar counts the file's lines up to its last: it is full when the last line is done.
    pb1->setRange(FirstDataRow - 1, std::max(FirstDataRow, FDataList->Count()));
    pb1->setValue(FirstDataRow - 1);
    EdtLog->clear();
    LblImportCounts->clear();
    // Importers of this type write their messages to the log tab as they arise; others collect
    // them in their own log.
    if (auto *ext = dynamic_cast<TDataImporterCSVExtLog *>(FDataList.get()))
        ext->ExternalLog = [this](const QString &Text) { EdtLog->appendPlainText(Text); };
    BtnStopImport->setEnabled(true);
    // Import processes events, so a second click on this button would otherwise start another
    // import inside the running one.
    BtnImport->setEnabled(false);
    BtnDisplay->setEnabled(false);
    FImporting = true;
    try {
        FDataList->Import(FirstDataRow);
    } catch (...) {
        // The buttons come back whatever happened.
    }
    // Must be cleared before the close below, or closeEvent would refuse it again.
    FImporting = false;
    // The import ends with what it did, also when it was stopped.
    const QString counts = FDataList->CountsText();
    EdtLog->appendPlainText(counts);
    LblImportCounts->setText(counts);
    BtnStopImport->setEnabled(false);
    BtnImport->setEnabled(true);
    BtnDisplay->setEnabled(true);
    // Runs before a postponed close, while the window is still open.
    AfterImport();
    if (FCloseAfterImport)
        close();
}

// Called by the importer after each line, stored or refused. Events are processed before and after
// the bar moves, so clicks get through and the new position is painted during the loop. Index
// counts from 0; adding 1 gives the line number the bar's range is based on.
void TFormBaseImporter::OnImportLine(int Index, bool Ok, TDataRow *Row)
{
    Q_UNUSED(Ok);
    Q_UNUSED(Row);
    QCoreApplication::processEvents();
    pb1->setValue(Index + 1);
    QCoreApplication::processEvents();
}

// Only raises the importer's flag: the line in progress is finished, and ImportData then restores
// the buttons and reports the counts.
void TFormBaseImporter::BtnStopImportClick()
{
    if (FDataList)
        FDataList->Stop();
}
