/*
 * Ties combo box entries to master records and, on top of that, runs an incremental search in an
 * editable combo box. In the plain form a key press arms the search, the text change that follows
 * runs it and refills the entries, and the key release disarms it and on Return or Enter reports
 * the current entry. The entries hold bare pointers to the search list's records, so those are
 * cleared before a new search loads, and the chosen record is cloned before it is reported.
 * UseComboBox must attach a combo box before any of this can happen.
 */
#include "controls/ComboBoxSearch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "controls/MultiColComboBox.h"

void AddComboRecord(QComboBox *Cw, const QString &Text, TBiRecord *Rec)
{
    // A null Rec leaves the user data invalid rather than 0, so NameComboEntries, whose toUInt
    // then fails, passes such an entry over.
    Cw->addItem(Text, Rec ? QVariant(qlonglong(Rec->Id())) : QVariant()); // the id, as every id combo box
    Cw->setItemData(Cw->count() - 1, QVariant::fromValue(static_cast<void *>(Rec)), BiRecordRole);
}

TBiRecord *ComboRecord(QComboBox *Cw, int Index)
{
    // Index -1, an empty selection, gives null, so callers can pass currentIndex() unchecked.
    if (!Cw || Index < 0 || Index >= Cw->count())
        return nullptr;
    return static_cast<TBiRecord *>(Cw->itemData(Index, BiRecordRole).value<void *>());
}

quint32 GetComboValueBi(QComboBox *Cw)
{
    TBiRecord *r = Cw ? ComboRecord(Cw, Cw->currentIndex()) : nullptr;
    return r ? r->Id() : 0;
}

void SetComboValueBi(QComboBox *Cw, quint32 Id, TBiRecordList *List)
{
    if (!Cw)
        return;
    int index = -1;
    if (List) {
        index = List->IndexOfId(Id);
    } else {
        for (int i = 0; i < Cw->count() && index < 0; ++i)
            if (TBiRecord *r = ComboRecord(Cw, i); r && r->Id() == Id)
                index = i;
    }
    // An index beyond the entries, as when List holds more records than the combo box, selects
    // nothing; -1 passes through as it is.
    Cw->setCurrentIndex(index < Cw->count() ? index : -1);
}

void NameComboEntries(QComboBox *Cw, TBiRecordList *List, TLangOption Lang)
{
    if (!Cw || !List)
        return;
    for (int i = 0; i < Cw->count(); ++i) {
        bool ok = false;
        const quint32 id = Cw->itemData(i).toUInt(&ok);
        if (TBiRecord *r = ok ? List->ItemById(id) : nullptr)
            Cw->setItemText(i, r->GetAL(Lang));
    }
}

// release() gives up the pointer's ownership, and the flag true takes it over: the destructor then
// deletes the list.
TComboBoxSearch_List::TComboBoxSearch_List(std::unique_ptr<TBiRecordSearchList> List)
    : TComboBoxSearch_List(List.release(), true)
{
}

TComboBoxSearch_List::TComboBoxSearch_List(TBiRecordSearchList *AList, bool OwnList)
    : FOwnList(OwnList), FSrchList(AList), FLang(WorkLang)
{
    if (FSrchList)
        FSrchList->SetLang(FLang);
}

void TComboBoxSearch_List::Initialize()
{
    if (FInitialized)
        return;
    // Set before the virtual calls, so that a descendant calling UseComboBox from one of them does
    // not enter here again.
    FInitialized = true;
    OnCreateList();
    // OnCreateList may have put a list in FSrchList that the constructor never saw, so the
    // language is set once more.
    if (FSrchList)
        FSrchList->SetLang(FLang);
    InitializeParams();
}

TComboBoxSearch_List::~TComboBoxSearch_List()
{
    if (FOwnList)
        delete FSrchList;
}

void TComboBoxSearch_List::SetLang(TLangOption Value)
{
    FLang = Value;
    if (FSrchList)
        FSrchList->SetLang(Value);
}

void TComboBoxSearch_List::UseComboBox(QComboBox *AControl)
{
    Initialize();
    if (FControl)
        FControl->removeEventFilter(this);
    FControl = AControl;
    if (!AControl)
        return;
    AControl->setEditable(true);
    // With another insert policy, Return would add the typed text as an entry that has no record.
    AControl->setInsertPolicy(QComboBox::NoInsert);
    AControl->installEventFilter(this);
    if (AControl->lineEdit())
        AControl->lineEdit()->installEventFilter(this);
    connect(AControl, &QComboBox::activated, this, [this] { OnComboClick(); });
    connect(AControl, &QComboBox::editTextChanged, this, [this] { OnComboChange(); });
    // A column handler already set on the combo box is kept.
    if (auto *multi = qobject_cast<TCustomMultiColCombo *>(AControl); multi && !multi->OnGetColText)
        multi->OnGetColText = [this](int Index, int ACol) { return OnComboGetColText(Index, ACol); };
}

bool TComboBoxSearch_List::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::FocusIn:
        if (Watched == FControl)
            OnComboEnter();
        break;
    case QEvent::KeyPress:
        // Keys without text, such as the arrows, do not arm the search, so moving through the
        // entries starts none.
        if (FKeyHooks && !static_cast<QKeyEvent *>(Event)->text().isEmpty())
            OnComboKeyPress();
        break;
    case QEvent::KeyRelease:
        if (FKeyHooks && !static_cast<QKeyEvent *>(Event)->isAutoRepeat())
            OnComboKeyUp(static_cast<QKeyEvent *>(Event)->key());
        break;
    default:
        break;
    }
    // The base returns false, so the filter only watches and the event still reaches its widget.
    return QObject::eventFilter(Watched, Event);
}

void TComboBoxSearch_List::OnComboEnter()
{
    // The keyboard layout follows the system's input method on this platform; the list
    // opens once there is something to show.
    if (FControl && FControl->count() > 0)
        FControl->showPopup();
}

void TComboBoxSearch_List::OnComboKeyPress()
{
    // Runs before the key reaches the edit, so the text change it causes finds the flag set. A
    // text set by code finds it clear and starts no search.
    if (FControl && FControl->isVisible())
        FUserTyping = true;
}

void TComboBoxSearch_List::OnComboChange()
{
    if (!FUserTyping || FFilling || !FControl)
        return;
    FUserTyping = false;
    QLineEdit *edit = FControl->lineEdit();
    // Refilling sets the text again, which sends the caret to the end. Its place is kept so that
    // typing can go on in the middle of a word.
    const int caret = edit ? edit->cursorPosition() : 0;
    DoSearch();
    FillComboList();
    if (edit)
        edit->setCursorPosition(caret);
}

void TComboBoxSearch_List::OnComboKeyUp(int Key)
{
    FUserTyping = false;
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && FControl && FControl->currentIndex() >= 0) {
        FControl->hidePopup();
        SendResult();
        FFilling = true;
        FControl->setEditText(FControl->itemText(FControl->currentIndex()));
        FFilling = false;
    }
}

void TComboBoxSearch_List::OnComboClick()
{
    if (FControl && !FControl->view()->isVisible() && FControl->currentIndex() >= 0)
        SendResult();
}

void TComboBoxSearch_List::DoSearch()
{
    const QString text = FControl ? FControl->currentText() : QString();
    // An empty text loads nothing: the list keeps its last matches, and FillComboList shows them
    // again.
    if (FSrchList && !text.isEmpty()) {
        // The entries point at the search list's records, which the new search frees.
        for (int i = 0; i < FControl->count(); ++i)
            FControl->setItemData(i, QVariant::fromValue(static_cast<void *>(nullptr)), BiRecordRole);
        FSrchList->Load(text);
    }
}

void TComboBoxSearch_List::FillComboList()
{
    if (!FControl || !FSrchList)
        return;
    // Refilling an editable combo box would replace what the user typed; keep it.
    const QString typed = FControl->currentText();
    // Clearing, adding and setting the text all change the edit; the flag keeps OnComboChange from
    // taking that for typing.
    FFilling = true;
    FControl->clear();
    for (int i = 0; i < FSrchList->Count(); ++i) {
        TBiRecord *r = FSrchList->GetItems(i);
        AddComboRecord(FControl, r->AL(FLang), r);
    }
    // Comes before setEditText because deselecting empties the edit. With no current entry, Return
    // sends no result until one is chosen.
    FControl->setCurrentIndex(-1);
    FControl->setEditText(typed);
    FFilling = false;
}

void TComboBoxSearch_List::SendResult()
{
    TBiRecord *chosen = FControl ? ComboRecord(FControl, FControl->currentIndex()) : nullptr;
    // The assignment frees the previous copy, so a pointer from Selected() or OnSearchResult holds
    // only until the next result.
    FSelectedCopy = chosen ? chosen->Clone() : nullptr;
    FSelected = FSelectedCopy.get();
    if (OnSearchResult)
        OnSearchResult(FSelected);
    SendSearchResult();
}

// No text of its own: OnComboGetColText then falls back on the code and the name.
QString TComboBoxSearch_List::GetColText(TBiRecord *, int, int)
{
    return QString();
}

QString TComboBoxSearch_List::OnComboGetColText(int Index, int ACol)
{
    TBiRecord *r = FControl ? ComboRecord(FControl, Index) : nullptr;
    if (!r)
        return QString();
    QString text;
    if (OnGetColText)
        OnGetColText(r, Index, ACol, text);
    else
        text = GetColText(r, Index, ACol);
    if (text.isEmpty())
        text = ACol == 0 ? r->Code() : ACol == 1 ? r->AL(FLang) : QString();
    return text;
}

void TComboBoxSearch_ListGrid::UseComboBox(QComboBox *AControl)
{
    TComboBoxSearch_List::UseComboBox(AControl);
    FKeyHooks = false; // the grid hands the keys over itself
}

// Has to be called before the key acts, so that OnComboKeyUp can tell by comparing the texts
// whether the key changed anything.
void TComboBoxSearch_ListGrid::OnComboKeyDown()
{
    FOldText = FControl ? FControl->currentText() : QString();
}

void TComboBoxSearch_ListGrid::OnComboKeyUp(int Key)
{
    if (FControl && FControl->currentText() != FOldText) {
        // With the key hooks off no key press arms the search, so it is armed and run here. The
        // base method then clears the flag and handles Return.
        FUserTyping = true;
        OnComboChange();
    }
    TComboBoxSearch_List::OnComboKeyUp(Key);
}
