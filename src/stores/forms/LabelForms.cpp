/*
 * Keeps label designs in an editing window and prints barcode labels from them for a list of
 * items. A design's content is one text in field 15 of the labels table; LabelContent turns it
 * into a seven-column record set and back for both windows. In the printing window ChooseDesign
 * makes a report field of each content row and DoPreview counts the labels. While the report runs,
 * it calls back to find the item line of a label, set in WorkIndex, and then the text of each
 * field. So a design must be chosen and the labels counted before anything is drawn.
 */
#include "stores/forms/LabelForms.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "appcore/AppBaseEngine.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/BarCodeFields.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportCore.h"
#include "stores/ItemSearch.h"
#include "stores/ItemUnits.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreEngine.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/LineDialogs.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

// Limits the grid alone: Parse and Build handle as many rows as the stored text has.
constexpr int ContentRows = 9;
// The most lines AddCode accepts, and the rows of the items grid below its captions. SetWorkData
// sizes the grid to its document instead and is not held to this number.
constexpr int ItemRows = 99;

// Grid cell editors are made through this with a null parent and then handed to their column. With
// eftNone the box keeps the filter it was made with.
TMyEdit *Edit(QWidget *Parent, const char *Name, TEditFilterType Filter = eftNone)
{
    auto *e = new TMyEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    if (Filter != eftNone)
        e->SetFilterType(Filter);
    return e;
}

// Column order is left, top, width, height, text, font name, size, and the stored text has the
// same order. All seven are strings, so whoever needs a number converts it at the place of use.
void MakeContentSet(TMemoryRecordSet &Data)
{
    Data.ClearRows();
    Data.SetFieldsCount(7);
    for (int c = 0; c < 7; ++c)
        Data.SetFieldType(c, ftString);
}

// The content grid of a design: seven columns over the rows of Data.
void SetupContentGrid(TVStringGrid *G, TMemoryRecordSet *Data, bool Editable)
{
    G->SetColCount(7);
    G->SetFixedCols(0);
    G->SetRowCount(ContentRows + 1);
    G->SetFixedRows(1);
    TVGridOptions o{vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine};
    // The design window passes true; the printing window shows the same grid for reading only.
    if (Editable)
        o << vgoEditing << vgoTabs;
    G->SetOptions(o);
    const int widths[] = {50, 50, 50, 50, 190, 150, 45};
    for (int c = 0; c < 7; ++c)
        G->Columns()->Items(c)->SetWidth(widths[c]);
    // The grid asks for its text whenever it draws, through the captured pointer, so Data must
    // live as long as the grid does. Row 0 is the caption row, hence grid row 1 shows record 0;
    // rows past the last record set no text.
    G->OnGetCellText = [Data](QObject *, int ACol, int ARow, QString &Text) {
        if (ARow >= 1 && ARow - 1 < Data->RowCount())
            Text = Data->GetValue(ARow - 1, ACol).toString();
    };
}

void ApplyContentCaptions(QWidget *Form, TLangOption Lang, const char *Grid)
{
    const char *const captions[7][2] = {{"Left", "يسار"},   {"Top", "أعلى"},          {"Width", "العرض"}, {"Height", "الارتفاع"},
                                        {"Text", "النص"}, {"Font name", "اسم الخط"}, {"Size", "الحجم"}};
    for (int c = 0; c < 7; ++c) {
        // The texts are keyed by grid name and column, from "Grid1.0" to "Grid1.6" for the design
        // window. The byte array owns the characters that constData points to, so it has to stay
        // alive until ApplyFormTexts returns; that is why each column gets its own call.
        const QByteArray name = QByteArray(Grid) + '.' + QByteArray::number(c);
        ApplyFormTexts(Form, Lang, {{name.constData(), captions[c][0], captions[c][1]}});
    }
}

QString ThreeDecimals(const QVariant &V)
{
    // Empty stays empty rather than becoming zero, while text that is no number gives 0.000. The C
    // locale keeps the point as decimal sign in both window languages: "12.5" becomes "12.500".
    const QString t = V.toString().trimmed();
    return t.isEmpty() ? QString() : QLocale::c().toString(t.toDouble(), 'f', 3);
}

} // namespace

// ---------------------------------------------------------------- label content

QStringList LabelContent::Tags()
{
    // These are the choices offered in the text column. The replacing is done by a separate table
    // in GetFieldText, so a tag added here also needs an entry there, or it prints as it is
    // written.
    return {QStringLiteral("<CODE>"),        QStringLiteral("<NAME>"),        QStringLiteral("<NAMEA>"),
            QStringLiteral("<NAMEL>"),       QStringLiteral("<UNITA>"),       QStringLiteral("<UNITL>"),
            QStringLiteral("<PRICE1>"),      QStringLiteral("<PRICE1+VAT>"),  QStringLiteral("<COMPANY>"),
            QStringLiteral("<BARCODE>"),     QStringLiteral("<MODEL>"),       QStringLiteral("<EXPIRE>"),
            QStringLiteral("<PATCH>"),       QStringLiteral("<PRICE2+VAT>"),  QStringLiteral("<PRICE3+VAT>"),
            QStringLiteral("<PRICE4+VAT>"),  QStringLiteral("<PRICE5+VAT>"),  QStringLiteral("<LOCATION>"),
            QStringLiteral("<CATEGORY>"),    QStringLiteral("<PROP1>"),       QStringLiteral("<PROP2>"),
            QStringLiteral("<PROP3>"),       QStringLiteral("<PROP4>"),       QStringLiteral("<PROP5>"),
            QStringLiteral("<DOSE>"),        QStringLiteral("<PRICE2>"),      QStringLiteral("<PRICE3>"),
            QStringLiteral("<PRICE4>"),      QStringLiteral("<PRICE5>")};
}

QStringList LabelContent::BarcodeFonts()
{
    // These names stand in the font column as markers: a row with one of them prints as a barcode
    // instead of text. ChooseDesign pairs them by position with its array of barcode kinds, so
    // both lists must keep the same order and length.
    return {QStringLiteral("Barcode Code128"), QStringLiteral("Barcode EAN13"), QStringLiteral("Barcode Code39")};
}

// Replaces whatever Data held. The text "1;2;30;10;<CODE>;Arial;8" gives one record whose column 4
// is "<CODE>"; an empty text gives no records at all.
void LabelContent::Parse(const QString &Text, TMemoryRecordSet &Data)
{
    MakeContentSet(Data);
    QString rest = Text;
    for (;;) {
        const qsizetype brk = rest.indexOf(QLatin1String("\r\n"));
        const QString line = brk < 0 ? rest : rest.left(brk);
        rest = brk < 0 ? QString() : rest.mid(brk + 2);
        // The first empty line ends the content, so a line break at the end of the text adds no
        // blank record, and nothing after a blank line is read.
        if (line.isEmpty())
            break;
        const QStringList cells = line.split(QLatin1Char(';'));
        const qint64 r = Data.RowCount();
        Data.InsertRow(r);
        // A line with fewer than seven cells is filled up with empty strings and cells beyond the
        // seventh are dropped, so each record is complete for Build and for the report.
        for (int c = 0; c < 7; ++c)
            Data.SetValue(r, c, c < cells.size() ? cells[c] : QString());
        Data.SetChanged(r, false);
        if (brk < 0)
            break;
    }
}

// The reverse of Parse. Nothing is escaped, so a cell must not contain a semicolon or a line
// break; the grid's OnGetDataFromEditor removes them. A record of seven empty cells becomes
// ";;;;;;", which is not an empty line and so does not end a later Parse. No records give an empty
// text.
QString LabelContent::Build(TMemoryRecordSet &Data)
{
    QStringList lines;
    for (qint64 r = 0; r < Data.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << Data.GetValue(r, c).toString();
        lines << cells.join(QLatin1Char(';'));
    }
    return lines.join(QLatin1String("\r\n"));
}

// ---------------------------------------------------------------- the designer

namespace {

// The name of a sheet orientation (0 portrait, 1 landscape) in the window's language.
QString OrientationName(TLangOption Lang, int Orient)
{
    // Any value other than 1 counts as portrait, the same rule ChooseDesign uses when it sets up
    // the report.
    if (Lang == loArabic)
        return Orient == 1 ? QStringLiteral("أفقي") : QStringLiteral("عمودي");
    return Orient == 1 ? QStringLiteral("Landscape") : QStringLiteral("Portrait");
}
// The labels-per-page box reads and writes its number with the table.
class TLabelsBounder : public TBounder
{
public:
    using TBounder::TBounder;
    // An empty or unreadable field converts to 0, which the spin box raises to its minimum of 1.
    void PutControlData(QWidget *Control, const QVariant &Value) override
    {
        if (auto *s = qobject_cast<QSpinBox *>(Control)) {
            s->setValue(Value.toString().trimmed().toInt());
            return;
        }
        TBounder::PutControlData(Control, Value);
    }
    // Hands back an integer rather than the box's text; other controls keep the base handling.
    void GetControlData(QWidget *Control, QVariant &Value) override
    {
        if (auto *s = qobject_cast<QSpinBox *>(Control)) {
            Value = s->value();
            return;
        }
        TBounder::GetControlData(Control, Value);
    }
};
} // namespace

TStore_FrmLabels::TStore_FrmLabels(QWidget *AOwner) : TFrmSingleTable(AOwner), data(std::make_unique<TMemoryRecordSet>())
{
    setObjectName(QStringLiteral("Store_FrmLabels"));
    // The set gets its seven columns before the grid below is tied to it, so drawing works even
    // before a table is open.
    MakeContentSet(*data);
    auto *outer = new QVBoxLayout(Body());
    auto *box = new QGroupBox(Body());
    box->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QGridLayout(box);
    EdtCode = Edit(box, "EdtCode");
    EdtCode->setMaxLength(10);
    EdtNameA = Edit(box, "EdtNameA");
    EdtNameA->setMaxLength(30);
    EdtNameL = Edit(box, "EdtNameL");
    EdtNameL->setMaxLength(30);
    CmbPaperSize = new QComboBox(box);
    CmbPaperSize->setObjectName(QStringLiteral("CmbPaperSize"));
    EdtPWidth = Edit(box, "EdtPWidth", eftNumFloat);
    EdtPHeight = Edit(box, "EdtPHeight", eftNumFloat);
    CmbOrient = new QComboBox(box);
    CmbOrient->setObjectName(QStringLiteral("CmbOrient"));
    // The item data and the item position are both the stored orientation number, which is why
    // LoadFormStrings can rename the items by index.
    CmbOrient->addItem(OrientationName(FLang, 0), 0);
    CmbOrient->addItem(OrientationName(FLang, 1), 1);
    EdtML = Edit(box, "EdtML", eftNumFloat);
    EdtMT = Edit(box, "EdtMT", eftNumFloat);
    EdtMR = Edit(box, "EdtMR", eftNumFloat);
    EdtMB = Edit(box, "EdtMB", eftNumFloat);
    SpnLblCount = new QSpinBox(box);
    SpnLblCount->setObjectName(QStringLiteral("SpnLblCount"));
    // The lower limit of 1 keeps a design from being saved with no labels on a page.
    SpnLblCount->setRange(1, 100000);
    EdtLblWidth = Edit(box, "EdtLblWidth", eftNumFloat);
    EdtLblHeight = Edit(box, "EdtLblHeight", eftNumFloat);
    EdtLabelData = new QLabel(box);
    EdtLabelData->setObjectName(QStringLiteral("EdtLabelData"));
    EdtLabelData->hide();
    // The label names are the keys by which LoadFormStrings sets the captions and GetRepData finds
    // them again, so a rename has to be made in all three places.
    const struct {
        const char *Label;
        QWidget *W;
        int Row, Col;
    } cells[] = {{"LblCode", EdtCode, 0, 0},          {"LblNameA", EdtNameA, 1, 0},     {"LblNameL", EdtNameL, 2, 0},
                 {"LblPaperSize", CmbPaperSize, 3, 0}, {"LblPWidth", EdtPWidth, 4, 0},   {"LblPHeight", EdtPHeight, 5, 0},
                 {"LblOrient", CmbOrient, 0, 2},       {"LblML", EdtML, 1, 2},           {"LblMT", EdtMT, 2, 2},
                 {"LblMR", EdtMR, 3, 2},               {"LblMB", EdtMB, 4, 2},           {"LblLblCount", SpnLblCount, 5, 2},
                 {"LblLblWidth", EdtLblWidth, 6, 2},   {"LblLblHeight", EdtLblHeight, 7, 2}};
    for (const auto &c : cells) {
        auto *l = new QLabel(box);
        l->setObjectName(QLatin1String(c.Label));
        l->setBuddy(c.W);
        g->addWidget(l, c.Row, c.Col);
        g->addWidget(c.W, c.Row, c.Col + 1);
    }
    outer->addWidget(box);
    Grid1 = new TVStringGrid(Body());
    Grid1->setObjectName(QStringLiteral("Grid1"));
    SetupContentGrid(Grid1, data.get(), true);
    outer->addWidget(Grid1, 1);
    // Editors: numbers for the box's place and size, the tags, the fonts, the size.
    for (int c = 0; c < 4; ++c)
        FEditors[c] = Edit(nullptr, QStringLiteral("EdtContent%1").arg(c).toLatin1().constData(), eftNumFloat);
    // Editable, so a cell can mix fixed words with tags, such as "Price: <PRICE1>"; the list only
    // helps with the typing.
    auto *tags = new QComboBox;
    tags->setObjectName(QStringLiteral("CmbTags"));
    tags->setEditable(true);
    tags->addItems(LabelContent::Tags());
    FEditors[4] = tags;
    // Stays empty here; FormCreate fills it with the font families and the barcode names.
    auto *fonts = new QComboBox;
    fonts->setObjectName(QStringLiteral("CmbFonts"));
    FEditors[5] = fonts;
    FEditors[6] = Edit(nullptr, "EdtContentSize", eftNumInt);
    for (int c = 0; c < 7; ++c)
        Grid1->Columns()->Items(c)->SetEditor(FEditors[c]);
    // Existing records can be edited, and so can the one row just below them, where a new record
    // begins. With two records, rows 1 to 3 open an editor and row 4 does not, so no gap can arise
    // between records.
    Grid1->OnShowEditor = [this](QObject *, int, int ARow, bool &CanShow) {
        CanShow = ARow >= 1 && ARow <= data->RowCount() + 1;
    };
    Grid1->OnPutDataToEditor = [this](QObject *Sender, int ACol, int ARow) {
        // The row below the last record has no value yet, so the editor is emptied instead of
        // keeping the text of the cell it served before.
        const QString v = ARow - 1 < data->RowCount() ? data->GetValue(ARow - 1, ACol).toString() : QString();
        if (auto *c = qobject_cast<QComboBox *>(static_cast<QWidget *>(Sender))) {
            if (c->isEditable())
                c->setEditText(v);
            else
                c->setCurrentIndex(c->findText(v));
        } else {
            static_cast<QLineEdit *>(Sender)->setText(v);
        }
    };
    Grid1->OnGetDataFromEditor = [this](QObject *Sender, int ACol, int ARow) {
        QString v;
        if (auto *c = qobject_cast<QComboBox *>(static_cast<QWidget *>(Sender)))
            v = c->currentText();
        else
            v = static_cast<QLineEdit *>(Sender)->text();
        // A cell holds no separator of the stored text.
        v.remove(QLatin1Char(';')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        // Leaving a cell in the row below the last record creates that record first, so the write
        // that follows has a place to go. The other six cells of the new record have not been
        // entered at that moment.
        if (ARow - 1 == data->RowCount())
            data->InsertRow(data->RowCount());
        if (ARow - 1 < data->RowCount())
            data->SetValue(ARow - 1, ACol, v);
        Grid1->InvalidateGrid();
    };
    // Ctrl+Delete removes the whole content row. The row check leaves out the caption row and the
    // blank rows, and setting Key to 0 marks the key as used up.
    Grid1->OnKeyDown = [this](QObject *, quint16 &Key, Qt::KeyboardModifiers Shift) {
        const int r = Grid1->CurrentRow() - 1;
        if (Key == VK::Delete && (Shift & Qt::ControlModifier) && r >= 0 && r < data->RowCount()) {
            data->DeleteRow(r);
            Grid1->InvalidateGrid();
            Key = 0;
        }
    };

    Table1 = new TAbstractTable(this);
    Bounder1 = new TLabelsBounder(this);
    // The position in this array decides the field: the first control is bound to field 1, the
    // last to field 15. The field numbers in ShowContent, DoSave, ChooseDesign and
    // ShowDesignDetails rest on this order, so a control put in the middle would shift them.
    QWidget *bound[] = {EdtCode, EdtNameA, EdtNameL, CmbPaperSize, EdtPWidth, EdtPHeight, CmbOrient, EdtML,
                        EdtMT,   EdtMR,    EdtMB,    SpnLblCount,  EdtLblWidth, EdtLblHeight, EdtLabelData};
    for (int i = 0; i < 15; ++i)
        Bounder1->AddItem(bound[i], quint8(i + 1));
    // Measures are shown with three decimals when a record is put on screen; the other controls
    // get their value unchanged.
    Bounder1->OnBoundPut = [this](QWidget *C, QVariant &V) {
        for (QWidget *d : {static_cast<QWidget *>(EdtPWidth), static_cast<QWidget *>(EdtPHeight),
                           static_cast<QWidget *>(EdtML), static_cast<QWidget *>(EdtMT), static_cast<QWidget *>(EdtMR),
                           static_cast<QWidget *>(EdtMB), static_cast<QWidget *>(EdtLblWidth),
                           static_cast<QWidget *>(EdtLblHeight)})
            if (C == d)
                V = ThreeDecimals(V);
    };
    // On the way back the content is built from the records themselves, so the hidden label need
    // not be up to date. An emptied number box is stored as 0, while the code and the two names
    // may go back empty.
    Bounder1->OnBoundGet = [this](QWidget *C, QVariant &V) {
        if (C == EdtLabelData)
            V = LabelContent::Build(*data);
        else if (V.toString().trimmed().isEmpty() && qobject_cast<TMyEdit *>(C) && C != EdtCode && C != EdtNameA
                 && C != EdtNameL)
            V = 0;
    };
    SetBounder(Bounder1);
    // Qt sends activated only when the user picks an item. Loading a record also changes the
    // combo, but it does not come here, so a stored custom width and height are not overwritten by
    // the standard ones.
    connect(CmbPaperSize, &QComboBox::activated, this, [this](int) { PaperSizeChosen(); });
}

TStore_FrmLabels::~TStore_FrmLabels() = default;

void TStore_FrmLabels::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 214;
    ADesignLang = loLatin;
}

void TStore_FrmLabels::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Barcode Print Settings", "إعدادات طباعة الباركود"},
                    {"LblCode", "Code", "الرقم"},
                    {"LblNameA", "Arabic name", "الاسم العربي"},
                    {"LblNameL", "Latin name", "الاسم اللاتيني"},
                    {"LblPaperSize", "Paper size", "حجم الورق"},
                    {"LblPWidth", "Paper width", "عرض الورق"},
                    {"LblPHeight", "Paper height", "طول الورق"},
                    {"LblOrient", "Orientation", "الاتجاه"},
                    {"LblML", "Left margin", "الهامش الأيسر"},
                    {"LblMT", "Top margin", "الهامش العلوي"},
                    {"LblMR", "Right margin", "الهامش الأيمن"},
                    {"LblMB", "Bottom margin", "الهامش السفلي"},
                    {"LblLblCount", "Labels per page", "عدد الملصقات في الصفحة"},
                    {"LblLblWidth", "Label width", "عرض الملصق"},
                    {"LblLblHeight", "Label height", "طول الملصق"}});
    ApplyContentCaptions(this, FLang, "Grid1");
    // The texts are changed in place rather than refilled, so the chosen orientation survives a
    // change of language.
    CmbOrient->setItemText(0, OrientationName(FLang, 0));
    CmbOrient->setItemText(1, OrientationName(FLang, 1));
    TFrmSingleTable::LoadFormStrings();
}

void TStore_FrmLabels::FormCreate()
{
    TFrmSingleTable::FormCreate();
    SetNotifyMsgId(1048);
    QStringList names;
    QList<int> sizes;
    GetPaperSizeNames(names, &sizes);
    CmbPaperSize->clear();
    // The item data carries the number of the paper size; where the list gives none, the position
    // counted from 1 is used.
    for (int i = 0; i < names.size(); ++i)
        CmbPaperSize->addItem(names[i], i < sizes.size() ? sizes[i] : i + 1);
    auto *fonts = static_cast<QComboBox *>(FEditors[5]);
    QStringList families = QFontDatabase::families();
    if (families.isEmpty())
        MsgError(FLang == loLatin ? QStringLiteral("No printers") : QStringLiteral("لا توجد طابعات"));
    // The barcode names are no real font families, so they are added by hand to make them
    // selectable. They are then sorted among the others without regard to case.
    families += LabelContent::BarcodeFonts();
    families.sort(Qt::CaseInsensitive);
    fonts->addItems(families);
    SetBasicData(Table1, EdtCode, 1);
    // The content grid is not a bound control, so it has to be filled again at each move to
    // another record. The handler is set before the table is opened and moved to its last record.
    Table1->RecordMoved = [this](QObject *) { ShowContent(); };
    Bounder1->SetRecordSet(Table1);
    if (StoreEngine::OpenTable_Labels(Table1)) {
        Bounder1->SetEnabled(true);
        if (Table1->GetRowCount() > 0)
            Table1->Last();
        Bounder1->PutData();
        RefreshCode();
    }
    // Called outside the condition, so a table that failed to open or has no rows still leaves an
    // empty content grid.
    ShowContent();
    AddTabControls({EdtCode, EdtNameA, EdtNameL});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    ShowRecordStatus();
}

void TStore_FrmLabels::ShowContent()
{
    // Only an existing record has stored content. For a new record, a closed table or an empty one
    // Parse gets an empty text, which clears the rows of the record shown before.
    const bool stored = Table1->Active() && !IsNewRecord() && Table1->GetRowCount() > 0;
    LabelContent::Parse(stored ? Table1->GetFieldValue(15).toString() : QString(), *data);
    Grid1->InvalidateGrid();
}

void TStore_FrmLabels::PaperSizeChosen()
{
    if (CmbPaperSize->currentIndex() < 0)
        return;
    double w = 0, h = 0;
    // The combo keeps paper numbers that count from 1, while GetPaperDim takes a position that
    // counts from 0.
    GetPaperDim(CmbPaperSize->currentData().toInt() - 1, w, h);
    EdtPWidth->setText(QLocale::c().toString(w, 'f', 3));
    EdtPHeight->setText(QLocale::c().toString(h, 'f', 3));
}

void TStore_FrmLabels::NewRecordDefaults()
{
    // The base goes first, so the loop below fills only the number boxes that are still empty
    // afterwards.
    TFrmSingleTable::NewRecordDefaults();
    MakeContentSet(*data);
    SpnLblCount->setValue(1);
    // Sizes and margins start at 0: a number field never stays empty.
    for (TMyEdit *e : {EdtPWidth, EdtPHeight, EdtML, EdtMT, EdtMR, EdtMB, EdtLblWidth, EdtLblHeight})
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0.000"));
    Grid1->InvalidateGrid();
}

bool TStore_FrmLabels::IsModified()
{
    if (!Table1 || !Table1->Active())
        return false;
    // A new record compares against an empty text, so one content row is enough to make it
    // modified. The grid has to be compared here because the base does not see its records until
    // the hidden label or field 15 has been given the text.
    const QString stored = IsNewRecord() ? QString() : Table1->GetFieldValue(15).toString();
    return LabelContent::Build(*data) != stored || TFrmSingleTable::IsModified();
}

bool TStore_FrmLabels::DoSave()
{
    // Closing the cell editor first lets its text pass through OnGetDataFromEditor into the
    // records; otherwise the cell being typed would be missing from the text built on the next
    // line.
    if (Grid1->EditorMode())
        Grid1->SetEditorMode(false);
    EdtLabelData->setText(LabelContent::Build(*data));
    // The content alone may have changed: the table learns it before the base looks.
    if (IsModified() && !TFrmSingleTable::IsModified() && Table1->GetRowCount() > 0 && !IsNewRecord())
        Table1->SetFieldValue(15, EdtLabelData->text());
    return TFrmSingleTable::DoSave();
}

// The printed list has the code and the two names, which are bound fields 1 to 3, hence i + 1. The
// captions are read from the window's own labels, so they follow its language; a label that is not
// found gives an empty caption.
void TStore_FrmLabels::GetRepData(QList<TRepColumn> &Cols)
{
    const char *labels[] = {"LblCode", "LblNameA", "LblNameL"};
    for (int i = 0; i < Cols.size() && i < 3; ++i) {
        const QLabel *l = findChild<QLabel *>(QLatin1String(labels[i]));
        Cols[i].Width = i == 0 ? 20 : 40;
        Cols[i].FieldIndex = i + 1;
        Cols[i].Alignment = 3;
        Cols[i].Caption = l ? l->text() : QString();
    }
}

// ---------------------------------------------------------------- barcode printing

std::function<int(QWidget *, const QStringList &, const QVector<int> &)> TStore_FrmBarcodePrint::AskUnit = SelectItemUnit;
// Like AskUnit above, a question to the user that can be replaced from outside. GetBarCodeParams
// checks both before calling: without AskBatch the barcode is just the item code, without AskUnit
// the line's own unit is used.
std::function<QString(QWidget *)> TStore_FrmBarcodePrint::AskBatch = GetItemBatch;

TStore_FrmBarcodePrint::TStore_FrmBarcodePrint(QWidget *AOwner)
    : TBaseForm(AOwner), data(std::make_unique<TMemoryRecordSet>()), BarcodeData(NewItemBarcodeData())
{
    setObjectName(QStringLiteral("Store_FrmBarcodePrint"));
    // The window frees itself when closed. The popup variant switches this off because its caller
    // owns it.
    setAttribute(Qt::WA_DeleteOnClose);
    MakeContentSet(*data);
    BuildLayout();
    MyRep = std::make_shared<TVReportLabels>();
    MyRep->SetRepDisplayClass(GetRepDisplayClass());
    // ChooseDesign gives each report field its content row number as code, so text fields and
    // barcode fields can share this one reader.
    auto text = [this](int Code, QString &Text) { Text = GetFieldText(Code); };
    MyRep->OnReadTextField = [text](TVReportBase *, int Code, QString &Text) { text(Code, Text); };
    MyRep->OnReadDataField = [text](TVReportBase *, int, int Code, QString &Text) { text(Code, Text); };
    // The right to print is asked for again at each page, and a refusal skips that page.
    MyRep->OnPrintPage = [this](TVReportBase *, int, bool &Skip) {
        bool cancel = false;
        ChkCanUserPrint(cancel);
        Skip = cancel;
    };
    // The report counts labels anew on each page, so the running number is worked out first: with
    // 24 labels on a page, label 3 of page 2 is 3 + 1 * 24 = 27. A page number below 1 is taken as
    // 1. Setting WorkIndex here is what makes the fields drawn next show the right item; a number
    // beyond the last label stops the printing.
    MyRep->SetOnPrintLabel([this](TVReportBase *Rep, int Label, int, int, bool &Stop) {
        const int page = std::max(Rep->GetPageNo(), 1);
        const int number = Label + (page - 1) * MyRep->GetLabelsPerPage();
        const int line = LineOfLabel(number);
        Stop = line < 0;
        if (!Stop)
            WorkIndex = line;
    });
    // The lines typed into the grid need a document to live in, so the window keeps a dummy one of
    // its own. Doc is only a pointer to the document in use: SetWorkData turns it to the caller's
    // document, which the window does not own.
    FOwnDoc = TDoc::Make<TStoreDocDummy>(StoresDbEngine());
    Doc = FOwnDoc.get();
    Doc->New();
    resize(760, 310);
}

// The report's callbacks hold a pointer to this window, so a preview that is still open is closed
// along with it.
TStore_FrmBarcodePrint::~TStore_FrmBarcodePrint()
{
    if (RepForm)
        RepForm->close();
}

void TStore_FrmBarcodePrint::BuildLayout()
{
    auto *outer = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout;
    auto *lbl = new QLabel(ClientArea());
    lbl->setObjectName(QStringLiteral("LblLabels"));
    CmbLabels = new QComboBox(ClientArea());
    CmbLabels->setObjectName(QStringLiteral("CmbLabels"));
    CmbLabels->setMinimumWidth(220);
    BtnDetails = new QPushButton(ClientArea());
    BtnDetails->setObjectName(QStringLiteral("BtnDetails"));
    top->addWidget(lbl);
    top->addWidget(CmbLabels, 1);
    top->addWidget(BtnDetails);
    outer->addLayout(top);

    PnlDetails = new QWidget(ClientArea());
    PnlDetails->setObjectName(QStringLiteral("PnlDetails"));
    auto *dl = new QHBoxLayout(PnlDetails);
    auto *dg = new QGridLayout;
    // Each entry holds the address of the member to fill, so one loop makes the box, stores it and
    // places it. The label names must match the keys in LoadFormStrings.
    const struct {
        const char *Label;
        TMyEdit **E;
        const char *Name;
    } details[] = {{"LblPaper", &EdtPaper, "EdtPaper"},       {"LblPWidth", &EdtPWidth, "EdtPWidth"},
                   {"LblPHeight", &EdtPHeight, "EdtPHeight"}, {"LblOrient", &EdtOrient, "EdtOrient"},
                   {"LblML", &EdtML, "EdtML"},                {"LblMT", &EdtMT, "EdtMT"},
                   {"LblMR", &EdtMR, "EdtMR"},                {"LblMB", &EdtMB, "EdtMB"},
                   {"LblLblCount", &EdtLblCount, "EdtLblCount"}, {"LblLblWidth", &EdtLblWidth, "EdtLblWidth"},
                   {"LblLblHeight", &EdtLblHeight, "EdtLblHeight"}};
    int n = 0;
    for (const auto &d : details) {
        auto *l = new QLabel(PnlDetails);
        l->setObjectName(QLatin1String(d.Label));
        *d.E = Edit(PnlDetails, d.Name);
        (*d.E)->setReadOnly(true);
        // Six rows to a column pair: the eighth entry, n = 7, lands in row 1 with its label in
        // column 2 and its box in column 3.
        dg->addWidget(l, n % 6, (n / 6) * 2);
        dg->addWidget(*d.E, n % 6, (n / 6) * 2 + 1);
        ++n;
    }
    dl->addLayout(dg);
    GridContent = new TVStringGrid(PnlDetails);
    GridContent->setObjectName(QStringLiteral("GridContent"));
    SetupContentGrid(GridContent, data.get(), false);
    dl->addWidget(GridContent, 1);
    outer->addWidget(PnlDetails);
    PnlDetails->hide();

    GridItems = new TVStringGrid(ClientArea());
    GridItems->setObjectName(QStringLiteral("GridItems"));
    outer->addWidget(GridItems, 1);
    auto *btns = new QHBoxLayout;
    BtnLoadItems = new QPushButton(ClientArea());
    BtnLoadItems->setObjectName(QStringLiteral("BtnLoadItems"));
    BtnPreview = new QPushButton(ClientArea());
    BtnPreview->setObjectName(QStringLiteral("BtnPreview"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    btns->addWidget(BtnLoadItems);
    btns->addStretch(1);
    btns->addWidget(BtnPreview);
    btns->addWidget(BtnCancel);
    outer->addLayout(btns);
    // In a Qt dialog an auto-default button can be pressed by Enter, which here is needed for
    // typing in the grid. The loop reaches the buttons made so far, so it has to come after them.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    SetupItemsGrid();

    connect(CmbLabels, &QComboBox::activated, this, [this](int I) { ChooseDesign(I); });
    connect(BtnDetails, &QPushButton::clicked, this, [this] { ToggleDetails(); });
    connect(BtnLoadItems, &QPushButton::clicked, this, [this] { LoadItems(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { DoPreview(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TStore_FrmBarcodePrint::SetupItemsGrid()
{
    TVStringGrid *g = GridItems;
    g->SetColCount(4);
    g->SetFixedCols(0);
    g->SetRowCount(ItemRows + 1);
    g->SetFixedRows(1);
    g->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoTabs});
    const int widths[] = {120, 300, 160, 70};
    for (int c = 0; c < 4; ++c)
        g->Columns()->Items(c)->SetWidth(widths[c]);
    FCodeEditor = Edit(nullptr, "EdtItemCodeEditor");
    FCountEditor = Edit(nullptr, "EdtCountEditor", eftNumInt);
    g->Columns()->Items(0)->SetEditor(FCodeEditor);
    g->Columns()->Items(3)->SetEditor(FCountEditor);
    FCodeEditor->installEventFilter(this);
    // The item lines themselves are the data of this grid; only the barcode text comes from
    // FLineBarcodes, as working it out may ask the user a question. The count is rounded down as
    // in GetTotalLabelsCount, with a tiny allowance so that 2.9999999999 still shows as 3, while
    // 2.7 shows as 2.
    g->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        TStoreDetItem *l = Line(ARow - 1);
        if (!l)
            return;
        switch (ACol) {
        case 0: Text = l->Item()->Code(); break;
        case 1: Text = l->Item()->GetAL(FLang); break;
        case 2: Text = FLineBarcodes.value(l); break;
        case 3: Text = QString::number(std::floor(l->TotalQty().toDouble() + 1e-9), 'f', 0); break;
        default: break;
        }
    };
    g->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) {
        // Lines of a caller's document are shown but not edited. Otherwise each existing line
        // opens, and the row below the last opens only in the code column, because a line has to
        // have an item before it can have a count.
        CanShow = !FPopup && ((ARow >= 1 && ARow <= LineCount()) || (ARow == LineCount() + 1 && ACol == 0));
    };
    g->OnPutDataToEditor = [this](QObject *Sender, int ACol, int ARow) {
        auto *e = static_cast<QLineEdit *>(Sender);
        TStoreDetItem *l = Line(ARow - 1);
        e->setText(!l ? QString() : ACol == 0 ? l->Item()->Code() : GridItems->CellText(3, ARow));
    };
    // A count must be above zero. An unknown code is refused in the new row, where it would make a
    // line without an item, but passes in an existing row, where the handler below then ignores
    // it.
    g->OnValidateEditor = [this](QObject *, QWidget *Editor, int ACol, int ARow, bool &Done) {
        const QString text = static_cast<QLineEdit *>(Editor)->text().trimmed();
        if (ACol == 3)
            Done = text.toDouble() > 0;
        else
            Done = ARow <= LineCount() || StoreEngine::ItemGetId(text) != 0;
    };
    g->OnGetDataFromEditor = [this](QObject *Sender, int ACol, int ARow) {
        const QString text = static_cast<QLineEdit *>(Sender)->text().trimmed();
        if (ACol == 3) {
            SetCount(ARow - 1, text.toDouble());
        } else if (ARow - 1 == LineCount()) {
            AddCode(text);
        } else if (TStoreDetItem *l = Line(ARow - 1)) {
            // A code no item has leaves the line's item as it was.
            const quint32 id = StoreEngine::ItemGetId(text);
            // The barcode text belongs to the old item, so it is worked out again once the new one
            // has loaded. Typing the same item's code changes nothing and does not repeat a
            // question about unit or batch.
            if (id != 0 && id != l->ItemIdValue() && l->LoadById(id))
                FLineBarcodes.insert(l, GetBarCodeParams(l));
        }
        GridItems->InvalidateGrid();
    };
    g->OnKeyDown = [this](QObject *, quint16 &Key, Qt::KeyboardModifiers Shift) {
        if (Key == VK::Delete && (Shift & Qt::ControlModifier) && !FPopup) {
            RemoveLine(GridItems->CurrentRow() - 1);
            Key = 0;
        }
    };
}

void TStore_FrmBarcodePrint::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 215;
    ADesignLang = loLatin;
}

void TStore_FrmBarcodePrint::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Barcode Print", "طباعة الباركود"},
                    {"LblLabels", "Label design", "نموذج الملصق"},
                    {"BtnDetails", "Details", "التفاصيل"},
                    {"BtnLoadItems", "Load items", "تحميل أصناف"},
                    {"BtnPreview", "Preview", "معاينة"},
                    {"BtnCancel", "Cancel", "الغاء الأمر"},
                    {"LblPaper", "Paper size", "حجم الورق"},
                    {"LblPWidth", "Paper width", "عرض الورق"},
                    {"LblPHeight", "Paper height", "طول الورق"},
                    {"LblOrient", "Orientation", "الاتجاه"},
                    {"LblML", "Left margin", "الهامش الأيسر"},
                    {"LblMT", "Top margin", "الهامش العلوي"},
                    {"LblMR", "Right margin", "الهامش الأيمن"},
                    {"LblMB", "Bottom margin", "الهامش السفلي"},
                    {"LblLblCount", "Labels per page", "عدد الملصقات في الصفحة"},
                    {"LblLblWidth", "Label width", "عرض الملصق"},
                    {"LblLblHeight", "Label height", "طول الملصق"},
                    {"GridItems.0", "Item Code", "رقم الصنف"},
                    {"GridItems.1", "Item Name", "اسم الصنف"},
                    {"GridItems.2", "BarCode", "الباركود"},
                    {"GridItems.3", "Count", "العدد"}});
    ApplyContentCaptions(this, FLang, "GridContent");
    TBaseForm::LoadFormStrings();
}

void TStore_FrmBarcodePrint::FormCreate()
{
    Table1 = new TAbstractTable(this);
    StoreEngine::OpenTable_Labels(Table1);
    // The names must be in the combo before the first design is chosen, since ChooseDesign also
    // selects its entry there.
    FillDesigns();
    if (CmbLabels->count() > 0)
        ChooseDesign(0);
}

void TStore_FrmBarcodePrint::LangChanged()
{
    TBaseForm::LangChanged();
    // The table is made in FormCreate, so a language change before that has no designs to show.
    if (Table1)
        FillDesigns();
}

// One entry is added for each table row and none is left out, because ChooseDesign uses the combo
// position as the row number. An empty Latin name is replaced by the Arabic one. The choice made
// before is put back by position when it still exists.
void TStore_FrmBarcodePrint::FillDesigns()
{
    const int keep = CmbLabels->currentIndex();
    CmbLabels->clear();
    if (!Table1 || !Table1->Active())
        return;
    for (qint64 r = 0; r < Table1->GetRowCount(); ++r) {
        const QString a = Table1->RowFieldValue(r, 2).toString();
        const QString l = Table1->RowFieldValue(r, 3).toString();
        CmbLabels->addItem(FLang == loArabic || l.isEmpty() ? a : l);
    }
    if (keep >= 0 && keep < CmbLabels->count())
        CmbLabels->setCurrentIndex(keep);
}

// Turns a stored design into the report's layout: page measures first, then one field for each
// content row. An index outside the table leaves the former design in place.
void TStore_FrmBarcodePrint::ChooseDesign(int Index)
{
    if (!Table1 || !Table1->Active() || Index < 0 || Index >= Table1->GetRowCount())
        return;
    // Needed for calls made from code. It starts no second round, because the window listens to
    // activated, which Qt sends only for the user's own choice.
    CmbLabels->setCurrentIndex(Index);
    Table1->MoveTo(Index);
    LabelContent::Parse(Table1->GetFieldValue(15).toString(), *data);
    ShowDesignDetails();
    GridContent->InvalidateGrid();

    TVReportLabels *rep = MyRep.get();
    rep->SetOrientation(Table1->GetFieldValue(7).toInt() == 1 ? vrpoLandscape : vrpoPortrait);
    rep->SetLabelWidth(Table1->GetFieldValue(13).toDouble());
    rep->SetLabelHeight(Table1->GetFieldValue(14).toDouble());
    rep->SetLabelsPerPage(Table1->GetFieldValue(12).toInt());
    rep->SetPaperWidth(Table1->GetFieldValue(5).toDouble());
    rep->SetPaperHeight(Table1->GetFieldValue(6).toDouble());
    rep->Page()->SetMargins({Table1->GetFieldValue(8).toDouble(), Table1->GetFieldValue(9).toDouble(),
                             Table1->GetFieldValue(10).toDouble(), Table1->GetFieldValue(11).toDouble()});
    // The fields go into the band that is repeated for each label: the details inside the main
    // details where the page has them, otherwise the page's own details band.
    TVR_Section *label = rep->Page()->GetMainDetails() ? rep->Page()->GetMainDetails()->GetDetails()
                                                        : rep->Page()->GetDetailsBand();
    if (!label)
        return;
    // The report object is kept from one design to the next, so without this the fields of the
    // former design would print over the new ones.
    label->ClearFields();
    const QStringList barcodes = LabelContent::BarcodeFonts();
    const TVR_BarCodeType kinds[] = {vrbtCode128B, vrbtCodeEAN13, vrbtCode39};
    // The last argument of AddRepField is the row number; the report hands it back as Code, and
    // GetFieldText finds the row's text by it. Place and size come from the first four columns, an
    // empty cell counting as 0. A font name from BarcodeFonts chooses a barcode field of the kind
    // at the same position; any other name makes a centred text field of at least size 1.
    for (int r = 0; r < data->RowCount(); ++r) {
        auto num = [&](int c) { return data->GetValue(r, c).toString().toDouble(); };
        const QString font = data->GetValue(r, 5).toString();
        const int size = std::max(1, data->GetValue(r, 6).toString().toInt());
        const int b = barcodes.indexOf(font);
        if (b >= 0)
            AddRepField(label, vrftBarCode, num(0), num(1), num(2), num(3),
                        {{"BarCodeType", QString::number(int(kinds[b]))}, {"Transparent", "1"}, {"HasBorder", "0"}}, r);
        else
            AddRepField(label, vrftText, num(0), num(1), num(2), num(3),
                        {{"FontName", font},
                         {"FontSize", QString::number(size)},
                         {"HAlignment", QString::number(int(build::taCenter))},
                         {"VAlignment", QString::number(int(build::vaMiddle))},
                         {"Transparent", "1"},
                         {"HasBorder", "0"}},
                        r);
    }
}

void TStore_FrmBarcodePrint::ShowDesignDetails()
{
    QStringList names;
    GetPaperSizeNames(names);
    // The stored paper number counts from 1, so 1 shows the first name. An empty field becomes -1
    // and leaves the box blank.
    const int size = Table1->GetFieldValue(4).toInt() - 1;
    EdtPaper->setText(size >= 0 && size < names.size() ? names[size] : QString());
    EdtPWidth->setText(ThreeDecimals(Table1->GetFieldValue(5)));
    EdtPHeight->setText(ThreeDecimals(Table1->GetFieldValue(6)));
    EdtOrient->setText(OrientationName(FLang, Table1->GetFieldValue(7).toInt() == 1 ? 1 : 0));
    EdtML->setText(ThreeDecimals(Table1->GetFieldValue(8)));
    EdtMT->setText(ThreeDecimals(Table1->GetFieldValue(9)));
    EdtMR->setText(ThreeDecimals(Table1->GetFieldValue(10)));
    EdtMB->setText(ThreeDecimals(Table1->GetFieldValue(11)));
    EdtLblCount->setText(Table1->GetFieldValue(12).toString());
    EdtLblWidth->setText(ThreeDecimals(Table1->GetFieldValue(13)));
    EdtLblHeight->setText(ThreeDecimals(Table1->GetFieldValue(14)));
}

void TStore_FrmBarcodePrint::ToggleDetails()
{
    const bool show = !PnlDetails->isVisible();
    PnlDetails->setVisible(show);
    resize(width(), show ? 550 : 310);
}

int TStore_FrmBarcodePrint::LineCount() const
{
    // Gives 0 when there is no document or it has no item list, so loops over the lines need no
    // check of their own.
    return Doc && Doc->Items() ? Doc->Items()->Count() : 0;
}

// Null for any index outside the lines. The grid's handlers pass ARow - 1 without checking, so the
// caption row and the blank rows depend on this.
TStoreDetItem *TStore_FrmBarcodePrint::Line(int Index) const
{
    return Index >= 0 && Index < LineCount() ? Doc->Items()->Items(Index) : nullptr;
}

// False for a code no item has, for a full list, and when the document makes no line; in these
// cases the list stays as it was.
bool TStore_FrmBarcodePrint::AddCode(const QString &Code, double Count)
{
    if (StoreEngine::ItemGetId(Code) == 0 || LineCount() >= ItemRows)
        return false;
    TStoreDetItem *l = Doc->Items()->Add(Code);
    if (!l)
        return false;
    l->SetUnitQty(Money::fromDouble(Count));
    // The barcode text is worked out once, when the line is made, and then kept by line pointer,
    // because GetBarCodeParams may open a dialog and the grid reads the text at each drawing.
    FLineBarcodes.insert(l, GetBarCodeParams(l));
    GridItems->InvalidateGrid();
    return true;
}

void TStore_FrmBarcodePrint::RemoveLine(int Index)
{
    TStoreDetItem *l = Line(Index);
    if (!l)
        return;
    // The line pointer is the key in this map, so the entry goes before the document removes the
    // line.
    FLineBarcodes.remove(l);
    Doc->Items()->Remove(Index);
    GridItems->InvalidateGrid();
}

void TStore_FrmBarcodePrint::SetCount(int Index, double Count)
{
    // A count of zero or less is ignored and the line keeps its former quantity.
    if (TStoreDetItem *l = Line(Index); l && Count > 0)
        l->SetUnitQty(Money::fromDouble(Count));
    GridItems->InvalidateRow(Index + 1);
}

void TStore_FrmBarcodePrint::LoadItems()
{
    // Does nothing where no item search is installed, or when the lines belong to a caller's
    // document.
    if (!FDoSearchForItems2 || FPopup)
        return;
    SearchForItems(this, true, [this](TBaseSearchResult *R, bool &Accept) {
        Accept = R != nullptr;
        if (R)
            AddCode(R->Code());
    });
}

// Builds the barcode text from the item code and the line's barcode type. With item code 1001, a
// unit type for unit 2 gives "1001/2", and a date type for 5 March 2027 gives "1001/270305". A
// type not listed here gives an empty text. BarcodeData is filled on the way and keeps the values
// of the last line asked for.
QString TStore_FrmBarcodePrint::GetBarCodeParams(TStoreDetItem *Line)
{
    if (!Line)
        return QString();
    BarcodeData->ItemId = Line->ItemIdValue();
    BarcodeData->ItemCode = Line->Item()->Code().left(50);
    BarcodeData->BarcodeType = quint8(Line->BarCodeType());
    BarcodeData->ExpireDate = Line->ExpireDate();
    QString text;
    switch (Line->BarCodeType()) {
    case btSimple: text = BarcodeData->ItemCode; break;
    case btUnits: {
        int unit = Line->UnitId();
        TSimpleStringList units;
        // The user is asked only when the item has more than one unit; otherwise the line's own
        // unit goes into the text.
        if (TBaseLisStoreUnit::LoadItemUnitsList(units, BarcodeData->ItemId, FLang) > 1 && AskUnit) {
            QVector<int> ids;
            for (int i = 0; i < units.Count(); ++i)
                ids << int(units.GetData(i));
            unit = AskUnit(this, units.ToStringList(), ids);
        }
        text = BarcodeData->ItemCode + QLatin1Char('/') + QString::number(unit);
        break;
    }
    case btDate: {
        // The line's own expiry date.
        int y = 0, m = 0, d = 0;
        // Zero means the line has no expiry date, and the item code then stands alone. The year is
        // written as its distance from 2000, and each part is padded to two digits so the date has
        // a fixed length.
        if (BarcodeData->ExpireDate > 0) {
            DecodeDate(BarcodeData->ExpireDate, y, m, d);
            text = BarcodeData->ItemCode + QLatin1Char('/')
                   + QStringLiteral("%1%2%3")
                         .arg(QString::number(y - 2000).rightJustified(2, QLatin1Char('0')),
                              QString::number(m).rightJustified(2, QLatin1Char('0')),
                              QString::number(d).rightJustified(2, QLatin1Char('0')));
        } else {
            text = BarcodeData->ItemCode;
        }
        break;
    }
    case btBatch:
        text = BarcodeData->ItemCode + QLatin1Char('/') + (AskBatch ? AskBatch(this).left(20) : QString());
        break;
    default: break;
    }
    // An empty batch would leave "1001/", so the bare slash is cut off.
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text.left(50);
}

// Fills BCounts with the number of labels that come before each line. Quantities 3, 0 and 2 give
// 0, 3 and 3, and the total 5 is returned. A quantity with a fraction is rounded down, with the
// same small allowance as in the grid.
int TStore_FrmBarcodePrint::GetTotalLabelsCount()
{
    BCounts.assign(size_t(LineCount()), 0);
    int total = 0;
    for (int i = 0; i < LineCount(); ++i) {
        BCounts[size_t(i)] = total;
        total += int(std::floor(Line(i)->TotalQty().toDouble() + 1e-9));
    }
    return total;
}

// Finds the line whose range holds the label, counted from 1, using BCount and BCounts from the
// last DoPreview. With quantities 3, 0 and 2, label 4 is above 3 and not above 5, so it belongs to
// the third line; the second line has an empty range and can never match. A label outside 1 to
// BCount gives -1, which ends the printing.
int TStore_FrmBarcodePrint::LineOfLabel(int Label) const
{
    if (Label < 1 || Label > BCount)
        return -1;
    for (int i = 0; i < int(BCounts.size()); ++i) {
        const int count = int(std::floor(Line(i)->TotalQty().toDouble() + 1e-9));
        if (Label > BCounts[size_t(i)] && Label <= BCounts[size_t(i)] + count)
            return i;
    }
    return -1;
}

// Returns null when there is no design or no label to print, so the caller must test the result
// before using it.
TRepDisplay *TStore_FrmBarcodePrint::DoPreview()
{
    if (!Table1 || !Table1->Active() || CmbLabels->currentIndex() < 0)
        return nullptr;
    // Must run before the report is displayed, as LineOfLabel answers from these numbers while the
    // labels are drawn.
    BCount = GetTotalLabelsCount();
    if (BCount == 0)
        return nullptr;
    WorkIndex = 0;
    Lbl = 0;
    MyRep->SetLabelCount(BCount);
    MyRep->SetPrintLang(FLang == loArabic ? vrdRightToLeft : vrdLeftToRight);
    // The preview opens as an MDI child when this window is one itself, and as a window of its own
    // otherwise.
    MyRep->SetFormStyle(qobject_cast<QMdiSubWindow *>(parentWidget()) ? vrfsMDIChild : vrfsNormal);
    RepForm = MyRep->DisplayReport(nullptr, windowTitle());
    return RepForm;
}

// Row is the field code set in ChooseDesign. Text without a "<" holds no tag and is returned as it
// is, which also saves loading the unit and price data below.
QString TStore_FrmBarcodePrint::GetFieldText(int Row)
{
    if (Row < 0 || Row >= data->RowCount())
        return QString();
    QString text = data->GetValue(Row, 4).toString();
    TStoreDetItem *l = Line(WorkIndex);
    if (!l || !text.contains(QLatin1Char('<')))
        return text;
    TStoreDetItemUnit *unit = l->WorkUnit();
    // Prices and unit names are taken from the unit of this line, so it has to be loaded before
    // any of the values below are read.
    unit->LoadByUnitId(l->UnitId());
    const double vat = l->GetVat();
    // Price lists count from 0, so <PRICE1> asks for list 0 and <PRICE5> for list 4. A list
    // without a price falls back to the unit price of the line itself.
    auto price = [&](int n) {
        Money p = unit->SalePriceOfList(n);
        if (p == Money())
            p = ToMoney4(l->UnitPrice());
        return p;
    };
    // The tax percent is added before rounding: a price of 10 at 15 percent is 11.5 when it goes
    // into PriceRound.
    auto withVat = [&](int n) { return MoneyFmt(ToMoney4(PriceRound(price(n).toDouble() * (1 + vat / 100.0)))); };
    // Like the other values here, this is a function and not a result, so the database is asked
    // only when the tag really stands in the text.
    auto category = [&] {
        const QVariant cat = StoresDbEngine()->GetValue(
            QStringLiteral("SELECT ItemCatId FROM stor_items WHERE ItemId=%1").arg(l->ItemIdValue()), 0);
        TCacheCatsItem *c = ItemCatsList() ? ItemCatsList()->CatById(cat.toUInt()) : nullptr;
        return c ? c->GetAL(FLang) : QString();
    };
    // Reads a barcode stored for the item and the line's unit, which is not the text shown in the
    // grid's barcode column. Without a stored one the tag becomes empty.
    auto firstBarcode = [&] {
        const QVariant v = StoresDbEngine()->GetValue(
            QStringLiteral("SELECT BarCode FROM stor_items_barcode WHERE (ItemId=%1) AND (UnitId=%2) LIMIT 1")
                .arg(QString::number(l->ItemIdValue()), QString::number(l->UnitId())),
            0);
        return v.isValid() ? v.toString() : QString();
    };
    auto company = [&] {
        QString name;
        if (AppBaseHelper)
            AppBaseHelper->RepReadCompanyFieldData(1601, name);
        return name;
    };
    // The order of the entries does not matter: each tag includes its closing bracket, so
    // "<PRICE1>" cannot match the start of "<PRICE1+VAT>". The functions refer to local variables
    // of this method and must not be kept after it returns.
    const struct {
        const char *Tag;
        std::function<QString()> Value;
    } tags[] = {
        {"<EXPIRE>", [&] { return l->ExpireDate() > 0 ? DateToStr(l->ExpireDate(), 1) : QString(); }},
        {"<PRICE1+VAT>", [&] { return withVat(0); }},
        {"<PRICE2+VAT>", [&] { return withVat(1); }},
        {"<PRICE3+VAT>", [&] { return withVat(2); }},
        {"<PRICE4+VAT>", [&] { return withVat(3); }},
        {"<PRICE5+VAT>", [&] { return withVat(4); }},
        {"<PRICE1>", [&] { return MoneyFmt(price(0)); }},
        {"<PRICE2>", [&] { return MoneyFmt(price(1)); }},
        {"<PRICE3>", [&] { return MoneyFmt(price(2)); }},
        {"<PRICE4>", [&] { return MoneyFmt(price(3)); }},
        {"<PRICE5>", [&] { return MoneyFmt(price(4)); }},
        {"<MODEL>", [&] { return l->ItemModel(); }},
        {"<NAME>", [&] { return l->Item()->GetAL(FLang); }},
        {"<NAMEA>", [&] { return l->Item()->GetAL(loArabic); }},
        {"<NAMEL>", [&] { return l->Item()->GetAL(loLatin); }},
        {"<CODE>", [&] { return l->Item()->Code(); }},
        {"<UNITA>", [&] { return unit->GetAL(loArabic); }},
        {"<UNITL>", [&] { return unit->GetAL(loLatin); }},
        {"<LOCATION>", [&] { return l->Location(); }},
        {"<BARCODE>", firstBarcode},
        {"<COMPANY>", company},
        {"<PROP1>", [&] { return l->Props()->GetValues(QStringLiteral("1")); }},
        {"<PROP2>", [&] { return l->Props()->GetValues(QStringLiteral("2")); }},
        {"<PROP3>", [&] { return l->Props()->GetValues(QStringLiteral("3")); }},
        {"<PROP4>", [&] { return l->Props()->GetValues(QStringLiteral("4")); }},
        {"<PROP5>", [&] { return l->Props()->GetValues(QStringLiteral("5")); }},
        {"<DOSE>", [&] { return l->Dose(); }},
        {"<PROP6>", [&] { return l->Props()->GetValues(QStringLiteral("6")); }},
        {"<CATEGORY>", category},
        {"<PATCH>", [&] { return l->BatchNo(); }},
    };
    // Every tag at every place it stands; a value is never searched for another tag.
    QString out;
    // One pass from left to right. For an item with code 1001, "No. <CODE> <X>" becomes "No. 1001
    // <X>": a known tag is replaced and skipped as a whole, anything else is copied character by
    // character. Since the scan goes on in the original text, a value that happens to contain a
    // tag is printed literally.
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == QLatin1Char('<')) {
            for (const auto &t : tags) {
                const QLatin1String tag(t.Tag);
                if (QStringView(text).mid(i).startsWith(tag)) {
                    out += t.Value();
                    i += tag.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// Shows and prints the lines of the caller's document instead of the window's own. The document is
// used in place, not copied, so it must stay alive while the window and its preview work with it.
void TStore_FrmBarcodePrint::SetWorkData(TStoreDoc *ADoc)
{
    if (!ADoc)
        return;
    FPopup = true;
    Doc = ADoc;
    // The old keys are lines of the document used before. The new texts are worked out at once, so
    // questions about units or batches come here, line by line, before the preview.
    FLineBarcodes.clear();
    for (int i = 0; i < LineCount(); ++i)
        FLineBarcodes.insert(Line(i), GetBarCodeParams(Line(i)));
    // At least one row is kept below the captions, even for a document without lines.
    GridItems->SetRowCount(std::max(LineCount(), 1) + 1);
    GridItems->InvalidateGrid();
    if (CmbLabels->count() > 0)
        ChooseDesign(0);
    if (TRepDisplay *w = DoPreview()) {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
}

TStore_FrmBarcodePopupPrint::TStore_FrmBarcodePopupPrint(QWidget *AOwner) : TStore_FrmBarcodePrint(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmBarcodePopupPrint"));
    // PrintDocumentBarCode holds this window in a unique_ptr, so closing it must not delete it as
    // well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Set here already, so the grid is closed to editing even before a document is given.
    FPopup = true;
    BtnLoadItems->hide();
}

void PrintDocumentBarCode(TStoreDoc *Doc)
{
    // A document without lines opens no window at all.
    if (!Doc || !Doc->Items() || Doc->Items()->Count() == 0)
        return;
    std::unique_ptr<TStore_FrmBarcodePopupPrint> f(MakeForm<TStore_FrmBarcodePopupPrint>(ApplicationMainForm()));
    f->setWindowFlags(Qt::Dialog);
    // Comes before exec, which returns only when the window is closed; the lines and the preview
    // have to be ready by then.
    f->SetWorkData(Doc);
    f->exec();
}

void RegisterLabelForms()
{
    RegisterFormClass<TStore_FrmLabels>(QStringLiteral("TStore_FrmLabels"), true, QStringLiteral("TFrmSingleTable"));
    RegisterFormClass<TStore_FrmBarcodePrint>(QStringLiteral("TStore_FrmBarcodePrint"), true, QStringLiteral("TBaseForm"));
    RegisterFormClass<TStore_FrmBarcodePopupPrint>(QStringLiteral("TStore_FrmBarcodePopupPrint"), false,
                                                   QStringLiteral("TStore_FrmBarcodePrint"));
    // The document side prints its barcodes through this hook, so it needs no knowledge of the
    // window classes here. The hook is set only once the forms have been registered.
    StoreHooks::DocBarCodePrintProc2 = PrintDocumentBarCode;
}
