/*
 * Ties a document to the widget that shows its lines, for reading them out and for editing them in
 * place. The adaptor builds a detail reader and, when an editors factory is given, a list of
 * column editors, and gives both a pointer back to itself. Setting the work control comes before
 * setting the fields, because that control becomes the host from which the editors take their
 * parent widget. From there each field and column pair becomes an editor that creates a hidden
 * input control, loads a cell value into it, remembers that value as the old one, and compares
 * against it to tell whether the user changed anything.
 */
#include "documents/DocDetAdaptor.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <cmath>
#include <stdexcept>

#include "controls/ComboValues.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "documents/BaseDoc.h"
#include "documents/BaseModule.h"
#include "foundation/BiRecords.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"

// ---------------------------------------------------------------- reader helper

TBaseReaderHelper::TBaseReaderHelper(TBaseDocDetReader *Reader, QWidget *Control)
    : FDocDetReader(Reader), FControl(Control)
{
}

// Kept out of the constructor because SetControlEvents is pure virtual and can reach the subclass
// only once the object is fully built.
void TBaseReaderHelper::Initialize()
{
    if (FControl)
        SetControlEvents();
}

// Does nothing once the control is gone or forgotten, so it can run again after RemoveWorkControl.
void TBaseReaderHelper::Finalize()
{
    if (FControl)
        RemoveControlEvents();
}

// ---------------------------------------------------------------- reader

TBaseDocDetReader::TBaseDocDetReader(TBaseDoc *Doc) : FDoc(Doc)
{
    FListenModule = Doc ? Doc->Module() : nullptr;
    // The callback holds a raw pointer to this reader, so the destructor has to remove it while
    // the document still lives. Without a document there is no module and nothing is registered.
    if (FListenModule)
        FListenModule->NotifyListner().Add(this, nullptr, [this](void *, TDocCompAction Action) {
            if (Action == dcaFree)
                FDoc = nullptr;
        }, TDocCompActions{dcaFree});
}

TBaseDocDetReader::~TBaseDocDetReader()
{
    // After dcaFree FDoc is null, and the module pointer is then left untouched.
    if (FDoc && FListenModule)
        FListenModule->NotifyListner().RemoveListner(this);
    DropHelper();
}

void TBaseDocDetReader::DropHelper()
{
    // Finalize has to come before the reset: by the time the helper's base destructor runs, the
    // subclass that knows how to unhook the events is already gone.
    if (FReaderHelper) {
        FReaderHelper->Finalize();
        FReaderHelper.reset();
    }
}

QString TBaseDocDetReader::TableText()
{
    QString t;
    GetTableText(t);
    return t;
}

QVariant TBaseDocDetReader::TableData()
{
    QVariant v;
    GetTableData(v);
    return v;
}

QImage TBaseDocDetReader::TableBitmap()
{
    return GetTableBitmap();
}

QImage TBaseDocDetReader::GetTableBitmap()
{
    return QImage();
}

void TBaseDocDetReader::GetTableText(int Field, int Row, QString &Text)
{
    Q_UNUSED(Field);
    Q_UNUSED(Row);
    Text.clear();
}

void TBaseDocDetReader::GetTableData(int Field, int Row, QVariant &Data)
{
    Q_UNUSED(Field);
    Q_UNUSED(Row);
    Data = QVariant();
}

QImage TBaseDocDetReader::GetTableBitmap(int Field, int Row)
{
    Q_UNUSED(Field);
    Q_UNUSED(Row);
    return QImage();
}

// The control is stored first because UseHelper passes FControl to the new helper. An empty class
// leaves the current helper as it is.
void TBaseDocDetReader::SetWorkControl(QWidget *Control, const TReaderHelperClass &HelperClass)
{
    FControl = Control;
    if (HelperClass)
        UseHelper(HelperClass);
}

// The old helper is unhooked before the new one is made, so two helpers never listen for this
// reader at once. An empty class just removes the current one, and a factory may also return null.
void TBaseDocDetReader::UseHelper(const TReaderHelperClass &HelperClass)
{
    DropHelper();
    if (HelperClass) {
        FReaderHelper = HelperClass(this, FControl);
        if (FReaderHelper)
            FReaderHelper->Initialize();
    }
}

void TBaseDocDetReader::RemoveWorkControl()
{
    // The helper object stays but forgets its control, so the Finalize in a later DropHelper finds
    // none and does not unhook a second time.
    if (FReaderHelper) {
        FReaderHelper->Finalize();
        FReaderHelper->ForgetControl();
    }
    FControl = nullptr;
}

int TBaseDocDetReader::MapDbFieldToLocalCode(int Code)
{
    // For example 2105 becomes 5 and 2199 becomes 99, while 2200 or 12 come back unchanged.
    return Code >= 2100 && Code <= 2199 ? Code - 2100 : Code;
}

// ---------------------------------------------------------------- adaptor

TBaseDocDetAdaptor::TBaseDocDetAdaptor(TBaseDoc *Doc) : FDoc(Doc) {}

TBaseDocDetAdaptor::~TBaseDocDetAdaptor()
{
    // Both objects point back to this adaptor, so they are released here, the editors first, while
    // its members still exist.
    FEditor.reset();
    FDetReader.reset();
}

std::unique_ptr<TBaseDocDetAdaptor> TBaseDocDetAdaptor::Make(TBaseDoc *Doc, const TDocColEditorsClass &EditorsClass,
                                                             const TDocDetReaderClass &ReaderClass)
{
    // Building and initializing are separate steps because Initialize calls the virtual factory
    // getters, which a constructor could not dispatch to a subclass.
    auto a = std::make_unique<TBaseDocDetAdaptor>(Doc);
    a->Initialize(EditorsClass, ReaderClass);
    return a;
}

std::unique_ptr<TBaseDocDetAdaptor> TBaseDocDetAdaptor::Make(TBaseModule *Module, const TDocColEditorsClass &EditorsClass,
                                                             const TDocDetReaderClass &ReaderClass)
{
    // A null module gives a null document, which the base reader accepts: it then simply has no
    // module to listen to.
    return Make(Module ? Module->Doc() : nullptr, EditorsClass, ReaderClass);
}

TDocDetReaderClass TBaseDocDetAdaptor::GetReaderClass()
{
    return [](TBaseDoc *Doc) { return std::make_unique<TBaseDocDetReader>(Doc); };
}

void TBaseDocDetAdaptor::Initialize(const TDocColEditorsClass &EditorsClass, const TDocDetReaderClass &ReaderClass)
{
    // A factory passed in wins over the virtual getter, both here and for the editors below.
    // Either factory may return null, so each result is checked before use.
    const TDocDetReaderClass readerClass = ReaderClass ? ReaderClass : GetReaderClass();
    FDetReader = readerClass(FDoc);
    if (FDetReader)
        FDetReader->SetAdaptor(this);
    const TDocColEditorsClass editorsClass = EditorsClass ? EditorsClass : GetEditorsClass();
    if (editorsClass) {
        FEditor = editorsClass(FDoc);
        if (FEditor)
            FEditor->SetAdaptor(this);
    }
    FUseEditors = FEditor != nullptr;
}

void TBaseDocDetAdaptor::SetWorkControl(QWidget *Control)
{
    FWorkComp = Control;
    if (FDetReader)
        FDetReader->SetWorkControl(Control, {});
}

void TBaseDocDetAdaptor::RemoveWorkControl()
{
    FWorkComp = nullptr;
    if (FDetReader)
        FDetReader->RemoveWorkControl();
}

void TBaseDocDetAdaptor::SetFields(const std::vector<int> &Columns, const std::vector<int> &Fields)
{
    // The two lists change places here: this method takes columns first, SetEditorHost takes
    // fields first. Both are plain int vectors, so the compiler would not notice a mix-up.
    if (FEditor)
        FEditor->SetEditorHost(FWorkComp, Fields, Columns);
}

// ---------------------------------------------------------------- editors list

TBaseDocColEditors::TBaseDocColEditors(TBaseDoc *Doc) : FDoc(Doc) {}

TBaseDocColEditors::~TBaseDocColEditors() = default;

void TBaseDocColEditors::SetEditorHost(QWidget *Host, const std::vector<int> &Fields, const std::vector<int> &Columns)
{
    // Only complete pairs are kept: three fields with two columns give two editors, and the third
    // field is dropped.
    const size_t n = std::min(Fields.size(), Columns.size());
    FFields.assign(Fields.begin(), Fields.begin() + qsizetype(n));
    FFieldsCols.assign(Columns.begin(), Columns.begin() + qsizetype(n));
    FHostComp = Host;
    // The editors' controls become siblings of the host, not its children. This must be set before
    // CreateWorkFields, since each editor asks for ParentComp while initializing.
    FParentComp = Host ? Host->parentWidget() : nullptr;
    DoSetEditorHost(Host);
    CreateWorkFields();
}

void TBaseDocColEditors::CreateWorkFields()
{
    for (size_t i = 0; i < FFields.size(); ++i)
        AddColEditor(FFieldsCols[i], FFields[i]);
}

TBaseDocColEditor *TBaseDocColEditors::AddColEditor(int Col, int DbIndex)
{
    // The subclass proposes a class for the field, then the hook may replace or clear it. A class
    // left empty, or a factory that returns null, ends in the exception below.
    TDocColEditorClass cls = GetEditorClass(DbIndex);
    if (OnGetEditorClass)
        OnGetEditorClass(DbIndex, cls);
    std::unique_ptr<TBaseDocColEditor> editor = cls ? cls(this, DbIndex, Col) : nullptr;
    if (!editor)
        throw std::runtime_error(QStringLiteral("AddColEditor Error:%1, %2")
                                     .arg(QString::number(Col), QString::number(DbIndex))
                                     .toStdString());
    editor->Initialize();
    TBaseDocColEditor *e = editor.get();
    // The list takes ownership before the two virtual calls, so they can already find the editor
    // by column or field. The raw pointer stays valid because the list holds pointers, not the
    // editors themselves.
    FItems.push_back(std::move(editor));
    SetWorkControlColEditor(Col, e);
    EditorAdded(e);
    return e;
}

// Translates the field to its grid column and starts editing there. A field without an editor is
// reported to the user through the document's module and gives false.
bool TBaseDocColEditors::DoEditByFieldIndex(int DbIndex)
{
    if (TBaseDocColEditor *e = GetIemByDbIndex(DbIndex))
        return DoEditByCol(e->Col());
    if (FDoc && FDoc->GetModule())
        FDoc->GetModule()->NotifyUser(FDoc, ModuleErrColEditor, {DbIndex});
    return false;
}

bool TBaseDocColEditors::GetEditable()
{
    // The own flag is not enough: without a document, or with one that is not updatable, the
    // columns are read-only.
    return FEditable && FDoc && FDoc->Updatable();
}

TBaseDocColEditor *TBaseDocColEditors::GetItemByCol(int Col) const
{
    for (const auto &e : FItems)
        if (e->Col() == Col)
            return e.get();
    return nullptr;
}

TBaseDocColEditor *TBaseDocColEditors::GetIemByDbIndex(int DbIndex) const
{
    for (const auto &e : FItems)
        if (e->DbIndex() == DbIndex)
            return e.get();
    return nullptr;
}

TBaseDocColEditor *TBaseDocColEditors::GetItemByEditor(const QWidget *Editor) const
{
    // An editor whose control is gone reports a null EditComp, so without this test a null
    // argument would match it.
    if (!Editor)
        return nullptr;
    for (const auto &e : FItems)
        if (e->EditComp() == Editor)
            return e.get();
    return nullptr;
}

int TBaseDocColEditors::GetIndexOfCol(int Col) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Col() == Col)
            return int(i);
    return -1;
}

// ---------------------------------------------------------------- editor base

TBaseDocColEditor::TBaseDocColEditor(TBaseDocColEditors *Owner, int DbIndex, int Col)
    : FOwner(Owner), FCol(Col), FDbIndex(DbIndex)
{
}

// FEditComp is a QPointer, so it is already null if the window destroyed the control first, and
// nothing is deleted twice.
TBaseDocColEditor::~TBaseDocColEditor()
{
    // The edit control belongs to the window; one without a window goes with its editor.
    if (FEditComp && !FEditComp->parentWidget())
        delete FEditComp.data();
}

// Creates the control through the subclass and moves it under the owner's parent if the subclass
// placed it elsewhere. CreateMoreData runs last, so it can rely on the control.
void TBaseDocColEditor::Initialize()
{
    QWidget *parent = FOwner ? FOwner->ParentComp() : nullptr;
    FEditComp = CreateWorkControl(parent);
    if (FEditComp && parent && FEditComp->parentWidget() != parent)
        FEditComp->setParent(parent);
    CreateMoreData();
}

bool TBaseDocColEditor::CanEditCol(bool &UseDialog)
{
    // UseDialog turns true only when a control exists, direct editing is refused and the subclass
    // offers a dialog; the result is false in that case.
    UseDialog = false;
    if (!FEditComp)
        return false;
    if (OnEditDocCol) {
        bool flag = false;
        OnEditDocCol(this, flag);
    }
    const bool result = CanEdit();
    if (!result)
        UseDialog = CanUseDialog();
    return result;
}

// ---------------------------------------------------------------- plain editors

QWidget *TDocGridTextEditor::CreateWorkControl(QWidget *Parent)
{
    FEdit = new TMyEdit(Parent);
    FEdit->hide();
    return FEdit;
}

bool TDocGridTextEditor::GetModified()
{
    return FEdit && FEdit->text() != FOldValue;
}

void TDocGridTextEditor::GetValue(QVariant &Value)
{
    Value = FEdit ? FEdit->text() : QString();
}

void TDocGridTextEditor::SetValue(const QVariant &Value)
{
    // An invalid variant is treated as empty text, so a cell without a value opens unmodified.
    FOldValue = Value.isValid() ? Value.toString() : QString();
    if (FEdit)
        FEdit->setText(FOldValue);
}

bool TDocGridBaseIntegerEditor::GetModified()
{
    // Reads through the virtual GetValue, so the date editor compares its converted Gregorian day
    // and not the number shown in the control.
    return Value().toInt() != FOldValue;
}

QWidget *TDocGridIntegerEditor::CreateWorkControl(QWidget *Parent)
{
    FEdit = new TMyIntEdit(Parent);
    FEdit->SetFilterType(eftNumInt);
    FEdit->hide();
    return FEdit;
}

void TDocGridIntegerEditor::GetValue(QVariant &Value)
{
    Value = FEdit ? FEdit->GetValue() : 0;
}

void TDocGridIntegerEditor::SetValue(const QVariant &Value)
{
    FOldValue = Value.toInt();
    if (FEdit)
        FEdit->SetValue(FOldValue);
}

QWidget *TDocGridMyDateEditor::CreateWorkControl(QWidget *Parent)
{
    FEdit = new TDateEdit(Parent);
    // An empty cell stays empty until a date is typed into it: the editor shows no date of
    // its own (today), which a refused typing would have put back and the cell then kept.
    FEdit->SetAllowNullDate(true);
    FEdit->hide();
    return FEdit;
}

void TDocGridMyDateEditor::GetValue(QVariant &Value)
{
    const int day = FEdit ? FEdit->GetMyDate() : 0;
    // Only a positive day is converted back from Hijri; 0, the empty date, passes through
    // unchanged in both calendars.
    Value = FEdit && FEdit->CalendarType() == ctHijri && day > 0 ? Date_H2J(day) : day;
}

void TDocGridMyDateEditor::SetValue(const QVariant &Value)
{
    FOldValue = Value.toInt();
    if (FEdit) {
        // The cell shows its date in the calendar of the setting "DateType": the editor shows
        // and reads it in the same one, and the value stays a Gregorian day number.
        FEdit->SetCalendarType(CanHijriDate && IsHijriDate ? ctHijri : ctGreg);
        // The calendar has to be set first, because it decides which day number the control is
        // given. FOldValue itself stays Gregorian, matching what GetValue returns.
        FEdit->SetMyDate(FEdit->CalendarType() == ctHijri && FOldValue > 0 ? Date_J2H(FOldValue) : FOldValue);
        // What is typed on this cell starts at the day, wherever the last cell's typing ended.
        FEdit->StartTyping();
    }
}

bool TDocGridMyDateEditor::ValidateValue()
{
    return !FEdit || FEdit->FinishTyping();
}

namespace {

qint64 scaled4(double v)
{
    // Rounds to the nearest unit, so 12.3456 becomes 123456 even when the product comes out a hair
    // below it. Whole numbers can then be compared exactly, which doubles cannot.
    return qint64(std::llround(v * 10000.0));
}

} // namespace

QWidget *TDocGridFloatEditor::CreateWorkControl(QWidget *Parent)
{
    FEdit = new TMyFloatEdit(Parent);
    FEdit->SetFilterType(eftNumFloat);
    // Four decimals, as document amounts are kept, so a shown value reads back unchanged.
    FEdit->SetDecimals(4);
    FEdit->hide();
    return FEdit;
}

bool TDocGridFloatEditor::GetModified()
{
    // Text that is no number counts as unchanged, in line with GetValue, which returns the old
    // value for it.
    return FEdit && !FEdit->HoldsNoNumber() && FOldValue != scaled4(FEdit->GetValue());
}

void TDocGridFloatEditor::GetValue(QVariant &Value)
{
    // A text that is no number (a point or a sign alone) keeps the value the cell opened on
    // rather than reading as 0 (a point typed alone on a till's keypad once made the line's
    // price 0 without a word); an empty cell still reads as 0.
    if (FEdit && FEdit->HoldsNoNumber())
        Value = double(FOldValue) / 10000.0;
    else
        Value = FEdit ? FEdit->GetValue() : 0.0;
}

void TDocGridFloatEditor::SetValue(const QVariant &Value)
{
    // The control gets the rounded value, not the raw one: 1.23456 is kept as 12346 and shown as
    // 1.2346, so opening the cell does not mark it modified.
    FOldValue = scaled4(Value.toDouble());
    if (FEdit)
        FEdit->SetValue(double(FOldValue) / 10000.0);
}

QWidget *TDocGridComboBoxEditor::CreateWorkControl(QWidget *Parent)
{
    FEdit = new QComboBox(Parent);
    FEdit->hide();
    return FEdit;
}

bool TDocGridComboBoxEditor::GetModified()
{
    return FEdit && int(GetComboValue(FEdit)) != FOldValue;
}

void TDocGridComboBoxEditor::GetValue(QVariant &Value)
{
    Value = FEdit ? int(GetComboValue(FEdit)) : 0;
}

void TDocGridComboBoxEditor::SetValue(const QVariant &Value)
{
    bool ok = false;
    // Converted by way of text, so "7" gives 7, while an empty value or one such as "7.5" falls
    // back to 0.
    const int v = Value.toString().toInt(&ok);
    FOldValue = ok ? v : 0;
    if (FEdit)
        SetComboValue(FEdit, FOldValue);
}

TDocGridComboBoxEditorBiNames::~TDocGridComboBoxEditorBiNames() = default;

QWidget *TDocGridComboBoxEditorBiNames::CreateWorkControl(QWidget *Parent)
{
    FEdit = CreateComboBox(Parent);
    if (FEdit) {
        FEdit->hide();
        // textEdited fires for typing by the user but not for setText, so putting the text back in
        // OnComboKeyPress does not call the handler again. With the combo as context, the
        // connection ends when the combo is destroyed.
        if (FEdit->isEditable())
            QObject::connect(FEdit->lineEdit(), &QLineEdit::textEdited, FEdit, [this] { OnComboKeyPress(); });
    }
    return FEdit;
}

void TDocGridComboBoxEditorBiNames::CreateMoreData()
{
    FSrcList = CreateSrchList();
}

bool TDocGridComboBoxEditorBiNames::GetModified()
{
    return FOldValue != Value();
}

void TDocGridComboBoxEditorBiNames::GetValue(QVariant &Value)
{
    const int i = FEdit ? FEdit->currentIndex() : -1;
    // With nothing selected, or an item that carries no id, the value the cell opened on is kept,
    // so such a cell does not count as modified.
    if (i < 0) {
        Value = FOldValue;
        return;
    }
    const QVariant data = FEdit->itemData(i);
    Value = data.isValid() ? data : FOldValue;
}

void TDocGridComboBoxEditorBiNames::OnComboKeyPress()
{
    if (!FEdit || !FSrcList)
        return;
    QLineEdit *line = FEdit->lineEdit();
    // Text and caret are saved first because clearing and refilling the combo overwrites its line
    // edit.
    const int caret = line ? line->cursorPosition() : 0;
    const QString typed = line ? line->text() : QString();
    RefreshSrcList();
    TBiRecordStrings items;
    FSrcList->FillStrings(items, FOwner && FOwner->Doc() ? FOwner->Doc()->Lang() : loArabic);
    // Keeps listeners of the combo from seeing the selection changes that clear and addItem cause
    // during the refill.
    const QSignalBlocker block(FEdit);
    FEdit->clear();
    for (const TBiRecordEntry &e : items)
        FEdit->addItem(e.Text, e.Record ? QVariant(e.Record->GetId()) : QVariant());
    if (line) {
        line->setText(typed);
        line->setCursorPosition(caret);
    }
}
