/*
 * Shows transfer documents between stores, lists the transfers between two stores with their
 * state, and edits the notes on what was sent and received differently. In the document windows a
 * store picked in the list or typed as a code goes into the document, and the controls are then
 * filled back from it. The list holds the entries of OtherStores() in the same order and is used
 * by position, so it has to be filled again when those entries change. In the review, Display
 * copies the choices into fields, GetSql builds the query from them, and the popup menu acts on
 * the row PreparePopup remembered. The differences dialog works on a record set in memory until
 * Save.
 */
#include "stores/forms/TransferForms.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/forms/BasicDataManager.h"
#include "foundation/SimpleStringList.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreEngine.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreTrans.h"
#include "controls/MsgBox.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

// ---------------------------------------------------------------- transfer document windows

TStore_FrmTransfare::TStore_FrmTransfare(QWidget *AOwner) : TStore_FrmDoc(AOwner)
{
    // The other store goes above the lines (the base window's layout is built already).
    PanOtherStore = new QWidget(PanMainBack);
    PanOtherStore->setObjectName(QStringLiteral("PanOtherStore"));
    auto *l = new QHBoxLayout(PanOtherStore);
    l->setContentsMargins(4, 2, 4, 2);
    LblOtherStore = new QLabel(PanOtherStore);
    LblOtherStore->setObjectName(QStringLiteral("LblOtherStore"));
    EdtOtherStoreCode = new TMyEdit(PanOtherStore);
    EdtOtherStoreCode->setObjectName(QStringLiteral("EdtOtherStoreCode"));
    EdtOtherStoreCode->setFixedWidth(80);
    EdtOtherStoreName = new TMyEdit(PanOtherStore);
    EdtOtherStoreName->setObjectName(QStringLiteral("EdtOtherStoreName"));
    EdtOtherStoreName->setReadOnly(true);
    EdtOtherStoreName->setFocusPolicy(Qt::NoFocus);
    EdtOtherStoreName->setMinimumWidth(200);
    cmbOtherStore = new QComboBox(PanOtherStore);
    cmbOtherStore->setObjectName(QStringLiteral("cmbOtherStore"));
    cmbOtherStore->setMinimumWidth(260);
    l->addWidget(LblOtherStore);
    l->addWidget(EdtOtherStoreCode);
    l->addWidget(EdtOtherStoreName, 1);
    l->addWidget(cmbOtherStore, 1);
    // Index 0 puts the panel above everything the base window has already laid out in PanMainBack.
    if (auto *back = qobject_cast<QBoxLayout *>(PanMainBack->layout()))
        back->insertWidget(0, PanOtherStore);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so
    // ShowOtherStore can move the list to the document's store without starting cmbOtherStoreClick
    // again.
    connect(cmbOtherStore, &QComboBox::activated, this, [this](int) { cmbOtherStoreClick(); });
    // Enter and Tab take a typed code as every code box does.
    connect(EdtOtherStoreCode, &QLineEdit::editingFinished, this, [this] { OtherStoreCodeTyped(); });
}

// Null when there is no document or it is not a transfer; the callers test for it before they
// touch the document.
TTransStoreDoc *TStore_FrmTransfare::TransDoc() const
{
    return dynamic_cast<TTransStoreDoc *>(Doc());
}

// Gives back a factory, not a module: the module is made when the factory is called with the
// document type.
TDocModuleClass TStore_FrmTransfare::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TStoreTransModule>(Type); };
}

// The base builds the window and its managers first. The list is filled before ShowOtherStore,
// which selects by position in it.
void TStore_FrmTransfare::MyCreate()
{
    TStore_FrmDoc::MyCreate();
    BtnAddItem->hide();
    if (IsTransIn() && DataManager())
        DataManager()->HideSourceButton();
    SetOwnTexts();
    FillOtherStores();
    ShowOtherStore();
}

// The same label serves both directions: a transfer-in names the store the goods come from, a
// transfer-out the one they go to.
void TStore_FrmTransfare::SetOwnTexts()
{
    if (IsTransIn())
        ApplyFormTexts(this, FLang, {{"LblOtherStore", "From store", "من مستودع"}});
    else
        ApplyFormTexts(this, FLang, {{"LblOtherStore", "To store", "إلى مستودع"}});
}

void TStore_FrmTransfare::LangChanged()
{
    TStore_FrmDoc::LangChanged();
    if (LblOtherStore)
        SetOwnTexts();
}

// Adds one line per entry of OtherStores() and skips none, because cmbOtherStoreClick and
// OtherStoreCodeTyped use a line's position as the index of the entry. Without a transfer document
// the list stays empty.
void TStore_FrmTransfare::FillOtherStores()
{
    cmbOtherStore->clear();
    TTransStoreDoc *doc = TransDoc();
    if (!doc || !doc->TransData())
        return;
    // The item data is the document id where the entry has one, else the store id. The click
    // handler goes by position and does not read it.
    for (const TTransDocListItem &e : doc->TransData()->OtherStores())
        cmbOtherStore->addItem(e.Name, QVariant::fromValue(e.DocId != 0 ? e.DocId : qint64(e.StoreId)));
    // Adding the first item to an empty combo box selects it; -1 takes that back, so no store
    // looks chosen before ShowOtherStore has asked the document.
    cmbOtherStore->setCurrentIndex(-1);
}

// Fills the code, the name and the list from the document, never the other way round. Calling it
// after a refused or failed choice therefore puts back what the document really holds. Without
// another store all three are emptied.
void TStore_FrmTransfare::ShowOtherStore()
{
    TTransStoreDoc *doc = TransDoc();
    TCacheListBranchItem *store = doc ? doc->OtherStore() : nullptr;
    cmbOtherStore->setEnabled(!GetReadOnly());
    EdtOtherStoreCode->setReadOnly(GetReadOnly());
    if (!store) {
        EdtOtherStoreCode->clear();
        EdtOtherStoreName->clear();
        cmbOtherStore->setCurrentIndex(-1);
        return;
    }
    EdtOtherStoreCode->setText(store->GetCode());
    EdtOtherStoreName->setText(store->GetAL(FLang));
    // The entry of the other store (a transfer-in's: of the transfer-out it took).
    const qint64 other = doc->Data() ? doc->Data()->OtherDocId() : 0;
    const auto &entries = doc->TransData()->OtherStores();
    int index = -1;
    // A transfer-out is found by its store. A transfer-in goes by document first, as one store can
    // have several transfers waiting: with entries (document 501, store 3) and (document 502,
    // store 3) and OtherDocId 502, the second line is selected, index 1. The loop ends at the
    // first match; with none, index stays -1 and the list shows no choice while code and name
    // remain.
    for (size_t i = 0; i < entries.size() && index < 0; ++i)
        if (IsTransIn() ? (entries[i].DocId == other || (entries[i].DocId == 0 && entries[i].StoreId == int(store->GetId())))
                        : entries[i].StoreId == int(store->GetId()))
            index = int(i);
    cmbOtherStore->setCurrentIndex(index);
}

// The list is filled before the base handles the notice, so whatever the base does next already
// finds the entries of the new or loaded document.
void TStore_FrmTransfare::OnNotify(void *Comp, TDocCompAction Action)
{
    // Comp is an untyped pointer, so the document is cast to TDoc before its address is compared.
    // The address of a base part can differ from that of the whole object, and a direct cast to
    // void could then miss the match.
    if ((Action == dcaNew || Action == dcaLoad) && Comp == static_cast<void *>(static_cast<TDoc *>(Doc())))
        FillOtherStores();
    TStore_FrmDoc::OnNotify(Comp, Action);
}

void TStore_FrmTransfare::OnDocLoad()
{
    TStore_FrmDoc::OnDocLoad();
    ShowOtherStore();
}

// A transfer-in saved for the first time gets its header data put again and its list and other
// store read again. Later saves and transfers-out need nothing beyond the base.
void TStore_FrmTransfare::DoSaveDoc()
{
    TTransStoreDoc *doc = TransDoc();
    // Has to be read before the base saves, since the save gives the document its id. An id going
    // from 0 to 870 counts as a first save; one that is still 0 afterwards means nothing was
    // saved, and the list is left alone.
    const bool wasNew = doc && doc->DocId() == 0;
    TStore_FrmDoc::DoSaveDoc();
    if (wasNew && IsTransIn() && doc && doc->DocId() != 0) {
        if (DataManager())
            DataManager()->PutData();
        FillOtherStores();
        ShowOtherStore();
    }
}

// The base fills the document from another one, which can change the other store and the number of
// lines, so both the list and the grid are brought up to date here.
void TStore_FrmTransfare::DoNewFromDoc()
{
    TStore_FrmDoc::DoNewFromDoc();
    FillOtherStores();
    ShowOtherStore();
    if (GridManager()) {
        // The row count comes first, so that the repaint works with the new number of lines.
        GridManager()->UpdateRowCount();
        if (GridManager()->Grid())
            GridManager()->Grid()->InvalidateGrid();
    }
}

// Takes the list's current line into the document. OtherStoreCodeTyped calls it too, after setting
// the current line itself. A read-only document, no selection or a position beyond the entries
// changes nothing.
void TStore_FrmTransfare::cmbOtherStoreClick()
{
    TTransStoreDoc *doc = TransDoc();
    const int index = cmbOtherStore->currentIndex();
    if (!doc || !doc->TransData() || index < 0 || GetReadOnly())
        return;
    const auto &entries = doc->TransData()->OtherStores();
    if (size_t(index) >= entries.size())
        return;
    // A copy, not a reference: it stays valid even if taking the entry rebuilds the list it came
    // from.
    const TTransDocListItem entry = entries[size_t(index)];
    if (IsTransIn()) {
        // For a transfer-in the choice is a whole waiting transfer, so the lines may change with
        // it and the grid is counted and painted again. The cast relies on a transfer-in's data
        // being TTransDataIn.
        static_cast<TTransDataIn *>(doc->TransData())->UseDocStore(entry);
        if (GridManager()) {
            GridManager()->UpdateRowCount();
            if (GridManager()->Grid())
                GridManager()->Grid()->InvalidateGrid();
        }
    } else {
        // For a transfer-out the choice is just a store; the lines stay as they are.
        doc->SetOtherStore(entry.StoreId);
    }
    // Reads the store back from the document, so the controls show what it accepted and not merely
    // what was clicked.
    ShowOtherStore();
}

// Looks the typed code up among the entries and takes it if exactly one has it. No match or
// several matches restore the box and tell the user why.
void TStore_FrmTransfare::OtherStoreCodeTyped()
{
    TTransStoreDoc *doc = TransDoc();
    if (FCodeTyping || !doc || !doc->TransData() || GetReadOnly())
        return;
    const QString code = EdtOtherStoreCode->text().trimmed();
    TCacheListBranchItem *shown = doc->OtherStore();
    // Leaving the box again (also for the box a refusal opens) takes nothing twice.
    if (code.isEmpty() || (shown && code == shown->GetCode()))
        return;
    // The warning below takes the focus from the box, which can fire editingFinished again while
    // this call still runs; the flag turns that inner call away. The rollback resets it on every
    // way out, the early return included.
    const QScopedValueRollback<bool> typing(FCodeTyping, true);
    const auto &entries = doc->TransData()->OtherStores();
    std::vector<int> found;
    // Upper and lower case count as equal here, so "st1" finds a store coded "ST1".
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Code.compare(code, Qt::CaseInsensitive) == 0)
            found.push_back(int(i));
    // The position is set first because cmbOtherStoreClick reads it from the list. setCurrentIndex
    // alone would change the display and not the document.
    if (found.size() == 1) {
        cmbOtherStore->setCurrentIndex(found.front());
        cmbOtherStoreClick();
        return;
    }
    // With code 7 typed, no entry gives a text that depends on the direction, while two waiting
    // transfers from store 7 give the text asking to pick one, as the code cannot tell them apart.
    const QString text =
        found.empty()
            ? (IsTransIn() ? FormMsg(this, QStringLiteral("TransInNoStoreCode"),
                                     "No transfer waits from a store with the code %1: pick the transfer in the list "
                                     "beside the box.",
                                     "لا يوجد تحويل منتظر من مستودع رقمه %1: اختر التحويل من القائمة المجاورة.")
                           : FormMsg(this, QStringLiteral("TransOutNoStoreCode"),
                                     "No store you may transfer to has the code %1: type the code of another store, "
                                     "or pick it in the list beside the box.",
                                     "لا يوجد مستودع رقمه %1 يمكن التحويل إليه: أدخل رقم مستودع آخر أو اختره من "
                                     "القائمة المجاورة."))
            : FormMsg(this, QStringLiteral("TransInSeveralFromStore"),
                      "Several transfers wait from the store %1: pick the one to receive in the list beside the box.",
                      "توجد عدة تحويلات منتظرة من المستودع %1: اختر التحويل المراد استلامه من القائمة المجاورة.");
    // The box goes back to the document's store before the message appears. Its text is then empty
    // or equal to the shown code, so leaving it again ends at the test above. The message uses the
    // typed code kept in the local variable.
    ShowOtherStore();
    MsgWarn(text.arg(code));
    // Several transfers match, so the focus moves to the list, where they can be told apart.
    if (!found.empty())
        cmbOtherStore->setFocus();
}

// The same opener is used whatever the class name, as it picks the window by document type itself.
TDocOpenerClass TStore_FrmTransfare::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TStoresTransDocOpener>(); };
}

void TStore_FrmDocTransOut::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 210;
    ADesignLang = loLatin;
}

void TStore_FrmDocTransIn::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 211;
    ADesignLang = loLatin;
}

// Type 203 opens the transfer-in window and 205 the transfer-out window; other types get the
// general document window. The names must match those given in RegisterTransferForms.
QString TStoresTransDocOpener::GetFormClass() const
{
    switch (FDocTypeId) {
    case 203: return QStringLiteral("TStore_FrmDocTransIn");
    case 205: return QStringLiteral("TStore_FrmDocTransOut");
    default: return QStringLiteral("TStore_FrmDoc");
    }
}

// ---------------------------------------------------------------- review

TStore_FrmStoreTransReview::TStore_FrmStoreTransReview(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmStoreTransReview"));
    // Closing the window deletes it, so it has to be created with new, and no pointer to it may be
    // used after it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *row = new QHBoxLayout;
    auto combo = [this](const QString &Name) {
        auto *c = new QComboBox(ClientArea());
        c->setObjectName(Name);
        c->setMinimumWidth(160);
        return c;
    };
    auto label = [this](const QString &Name) {
        auto *l = new QLabel(ClientArea());
        l->setObjectName(Name);
        return l;
    };
    LblState = label(QStringLiteral("LblState"));
    CmbState = combo(QStringLiteral("CmbState"));
    LblStore = label(QStringLiteral("LblStore"));
    CmbStore = combo(QStringLiteral("CmbStore"));
    LblStore2 = label(QStringLiteral("LblStore2"));
    CmbStore2 = combo(QStringLiteral("CmbStore2"));
    BtnDisplay = new QPushButton(ClientArea());
    BtnDisplay->setObjectName(QStringLiteral("BtnDisplay"));
    BtnPreview = new QPushButton(ClientArea());
    BtnPreview->setObjectName(QStringLiteral("BtnPreview"));
    for (QWidget *w : std::initializer_list<QWidget *>{LblState, CmbState, LblStore, CmbStore, LblStore2, CmbStore2})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(BtnDisplay);
    row->addWidget(BtnPreview);
    outer->addLayout(row);
    Grid1 = NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {110, 100, 200, 100, 160});
    Grid1->setMinimumSize(680, 300);
    outer->addWidget(Grid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MnuReview = PopupMenu1->addAction(QString());
    MnuReview->setObjectName(QStringLiteral("MnuReview"));
    MnuShowDiff = PopupMenu1->addAction(QString());
    MnuShowDiff->setObjectName(QStringLiteral("MnuShowDiff"));
    MnuSettled = PopupMenu1->addAction(QString());
    MnuSettled->setObjectName(QStringLiteral("MnuSettled"));
    PopupMenu1->addSeparator();
    MnuCancel = PopupMenu1->addAction(QString());
    MnuCancel->setObjectName(QStringLiteral("MnuCancel"));
    // MnuCancel gets no handler: choosing it simply closes the menu.
    connect(MnuReview, &QAction::triggered, this, [this] { MnuReviewClick(); });
    connect(MnuSettled, &QAction::triggered, this, [this] { MnuSettledClick(); });
    connect(MnuShowDiff, &QAction::triggered, this, [this] { MnuShowDiffClick(); });
    // Prepared each time just before the menu appears, so the enabled items fit the current row.
    // Fixed rows are taken off to get the data row: with one heading row, grid row 3 is data row
    // 2, and the heading itself gives -1, which disables the three actions.
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { PreparePopup(Grid1->CurrentRow() - Grid1->FixedRows()); });

    // In a Qt dialog an auto-default button can be pressed by Enter in another control. This must
    // come after the buttons are made, since findChildren sees only those that exist.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    connect(BtnDisplay, &QPushButton::clicked, this, [this] { Display(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { PreviewReport(); });
}

TStore_FrmStoreTransReview::~TStore_FrmStoreTransReview() = default;

void TStore_FrmStoreTransReview::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 251;
    ADesignLang = loLatin;
}

void TStore_FrmStoreTransReview::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Transfers Review", "مراجعة التحويلات"},
                    {"LblState", "State :", "الحالة :"},
                    {"LblStore", "From Store :", "من مستودع :"},
                    {"LblStore2", "To Store :", "إلى مستودع :"},
                    {"BtnDisplay", "Display", "عرض"},
                    {"BtnPreview", "Print preview", "معاينة الطباعة"},
                    {"MnuReview", "Review the differences", "مراجعة الفروقات"},
                    {"MnuShowDiff", "Show the differences", "عرض الفروقات"},
                    {"MnuSettled", "Settled and done", "تمت التسوية"},
                    {"MnuCancel", "Cancel", "إلغاء"},
                    {"Grid1.0", "Number", "الرقم"},
                    {"Grid1.1", "Sent at", "تاريخ الإرسال"},
                    {"Grid1.2", "To store", "إلى مستودع"},
                    {"Grid1.3", "Received at", "تاريخ الاستلام"},
                    {"Grid1.4", "State", "الحالة"}});
    TGnrl_FrmBaseRepGrid::LoadFormStrings();
}

// Rebuilds the three lists, for the first time or in a new language, and keeps the choices by
// position.
void TStore_FrmStoreTransReview::FillLists()
{
    // Read before the lists are cleared, as clearing sets the current position to -1.
    const int state = CmbState->currentIndex();
    const int store = CmbStore->currentIndex();
    const int store2 = CmbStore2->currentIndex();
    CmbState->clear();
    CmbStore->clear();
    CmbStore2->clear();
    FStateNames.clear();
    // The first line carries 0 and stands for all states; Display passes that 0 on to the query.
    CmbState->addItem(AppBaseHelper ? AppBaseHelper->GlobalTexts_(QStringLiteral("PayAll")) : QString(), 0);
    TSimpleStringList states;
    StoreEngine::LoadList_Deviance(states);
    for (int i = 0; i < states.Count(); ++i) {
        const int id = states.GetData(i);
        CmbState->addItem(states.Strings(i), id);
        // State names are stored at the position of their id, with blanks in the gaps: ids 1 and 3
        // give four strings, of which 0 and 2 are empty. Ids outside 0 to 15 stay in the list but
        // get no name here, and the grid then shows their number.
        if (id >= 0 && id < 16) {
            while (FStateNames.size() <= id)
                FStateNames << QString();
            FStateNames[id] = states.Strings(i);
        }
    }
    if (AppHelper) {
        TBiRecordStrings lines;
        AppHelper->PutUserStoresToList(lines);
        for (const TBiRecordEntry &e : lines)
            if (e.Record) {
                CmbStore->addItem(e.Text, int(e.Record->Id()));
                CmbStore2->addItem(e.Text, int(e.Record->Id()));
            }
    }
    CmbState->setCurrentIndex(state >= 0 && state < CmbState->count() ? state : 0);
    CmbStore->setCurrentIndex(store >= 0 && store < CmbStore->count() ? store : (CmbStore->count() > 0 ? 0 : -1));
    // On the first fill the second store falls back to the same line as the first. Display ignores
    // equal stores, so nothing is listed until the user picks two different ones.
    CmbStore2->setCurrentIndex(store2 >= 0 && store2 < CmbStore2->count() ? store2 : CmbStore->currentIndex());
}

void TStore_FrmStoreTransReview::FormCreate()
{
    SetRepGrid(Grid1);
    for (int c = 0; c < Grid1->ColCount(); ++c)
        Grid1->Columns()->Items(c)->SetPopupMenu(PopupMenu1);
    FillLists();
}

void TStore_FrmStoreTransReview::LangChanged()
{
    TGnrl_FrmBaseRepGrid::LangChanged();
    // The language can be set before the lists exist; FormCreate fills them later.
    if (CmbState)
        FillLists();
}

// Copies the choices into fields, so the popup actions that list again use the stores and state of
// the last press, even if the boxes have been changed since. A list without a selection yields 0,
// which the test below rejects.
void TStore_FrmStoreTransReview::Display()
{
    StoreId = CmbStore->currentData().toInt();
    StoreId2 = CmbStore2->currentData().toInt();
    DivanceId = CmbState->currentData().toInt();
    if (StoreId <= 0 || StoreId2 <= 0 || StoreId == StoreId2)
        return;
    DisplayReport();
}

QString TStore_FrmStoreTransReview::GetSql()
{
    // The same test as in Display, needed here too because the popup actions call DisplayReport
    // directly.
    if (StoreId <= 0 || StoreId2 <= 0 || StoreId == StoreId2)
        return QString();
    return StoreEngine::GetTransReviewSql(StoreId, StoreId2, DivanceId);
}

// Turns raw values into what the grid shows. ARow counts data rows from 0, without the heading.
QString TStore_FrmStoreTransReview::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    switch (ACol) {
    case 1:
    case 3: {
        // A day number of 0 gives an empty cell instead of a date, as for a transfer with no
        // receipt date.
        const int day = Value.toInt();
        return day > 0 ? DateToStr(day) : QString();
    }
    case 2: {
        // The receiving store's name in the window's language.
        TAbstractRecordSet *d = GetData();
        // Field 9 holds the Latin name and is not a grid column of its own. When it is empty the
        // name in the column itself is shown.
        if (FLang == loLatin && d && ARow >= 0 && ARow < d->RowCount()) {
            const QString l = d->GetValue(ARow, 9).toString();
            if (!l.isEmpty())
                return l;
        }
        return Value.toString();
    }
    case 4: {
        // A state without a stored name shows its number, so an unknown state can still be seen.
        const int state = Value.toInt();
        return state >= 0 && state < FStateNames.size() && !FStateNames[state].isEmpty() ? FStateNames[state]
                                                                                      : Value.toString();
    }
    default: return Value.toString();
    }
}

void TStore_FrmStoreTransReview::SetRepStyle(TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::SetRepStyle(RepStyle);
    // Set after the base so that it wins. Three row heights leave room above the column headings
    // for the store line that OnCreateSec adds.
    RepStyle.DetHeaderHeight = float(3 * rowHeightMm(Grid1));
}

// Adds the store line to the table header; other sections stay as the base made them.
void TStore_FrmStoreTransReview::OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)
{
    TGnrl_FrmBaseRepGrid::OnCreateSec(Sec, SecId, RepStyle);
    if (SecId != rsTableHeader || !Sec)
        return;
    {
        // The inner block ends the life of the bold 12-point font object before the section's
        // default font is read and changed below.
        SectionFont font(Sec, 12, true);
        textField(Sec, 11, 0, 0, 120, rowHeightMm(Grid1), build::taBidi, vrhfaLeft);
    }
    TVR_Font f = Sec->GetDefFont();
    f.Size = 10;
    f.Style = 0;
    Sec->SetDefFont(f);
}

QString TStore_FrmStoreTransReview::RepReadTextField(int FieldCode)
{
    // 11 is the code given to the text field in OnCreateSec; both places have to use the same
    // number.
    if (FieldCode == 11)
        return ac(LblStore->text()) + CmbStore->currentText();
    return TGnrl_FrmBaseRepGrid::RepReadTextField(FieldCode);
}

// Remembers the state and the two documents of a row for the menu actions and enables what the
// state allows. A received transfer can be reviewed, one not received can be settled, one with a
// difference can be settled or shown, and one whose difference is audited can just be shown.
void TStore_FrmStoreTransReview::PreparePopup(int DataRow)
{
    // Everything is switched off and cleared first, so a click outside the data cannot act on the
    // row of an earlier click.
    MnuReview->setEnabled(false);
    MnuSettled->setEnabled(false);
    MnuShowDiff->setEnabled(false);
    gDocId1 = gDocId2 = 0;
    gStateId = 0;
    TAbstractRecordSet *d = GetData();
    if (!d || DataRow < 0 || DataRow >= d->RowCount())
        return;
    // Fields 5 to 7 follow the five visible columns: the state as a number, then the two document
    // ids.
    gStateId = d->GetValue(DataRow, 5).toInt();
    gDocId1 = d->GetValue(DataRow, 6).toLongLong();
    gDocId2 = d->GetValue(DataRow, 7).toLongLong();
    MnuReview->setEnabled(gStateId == tsReceived);
    MnuSettled->setEnabled(gStateId == tsNotReceived || gStateId == tsDifference);
    MnuShowDiff->setEnabled(gStateId == tsDifference || gStateId == tsDifferenceAudited);
}

// Comparing needs both documents, so a row lacking either is passed over. The list is read again
// on success because the check can give the transfer another state.
void TStore_FrmStoreTransReview::MnuReviewClick()
{
    if (gDocId1 == 0 || gDocId2 == 0)
        return;
    if (CheckDocTransfare(gDocId1, gDocId2))
        DisplayReport();
    else if (AppBaseHelper)
        AppBaseHelper->DbMsgError();
}

void TStore_FrmStoreTransReview::MnuSettledClick()
{
    if (gDocId1 != 0 && StoreEngine::MarkTransfareDiffAsTreated(gStateId, gDocId1))
        DisplayReport();
}

void TStore_FrmStoreTransReview::MnuShowDiffClick()
{
    if (gDocId1 == 0)
        return;
    // The pointer deletes the dialog when this method ends, although it also has this window as
    // parent; a Qt child deleted early takes itself off its parent's list.
    std::unique_ptr<TStore_FrmTransDif> dlg(MakeForm<TStore_FrmTransDif>(this));
    // Notes can be edited while the difference is open; an audited one is shown for reading.
    dlg->LoadData(gDocId1, gStateId == tsDifference);
    dlg->exec();
}

// ---------------------------------------------------------------- differences

TStore_FrmTransDif::TStore_FrmTransDif(QWidget *AOwner)
    : TBaseForm(AOwner), data(std::make_unique<TMemoryRecordSet>())
{
    setObjectName(QStringLiteral("Store_FrmTransDif"));
    auto *l = new QVBoxLayout(ClientArea());
    GrpDiff = new QGroupBox(ClientArea());
    GrpDiff->setObjectName(QStringLiteral("GrpDiff"));
    auto *gl = new QVBoxLayout(GrpDiff);
    Grid1 = new TVStringGrid(GrpDiff);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetColCount(6);
    Grid1->SetFixedCols(0);
    Grid1->SetRowCount(2);
    Grid1->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoTabs});
    const int widths[] = {90, 200, 80, 70, 70, 220};
    for (int c = 0; c < 6; ++c)
        Grid1->Columns()->Items(c)->SetWidth(widths[c]);
    FEditor = new QLineEdit;
    FEditor->setObjectName(QStringLiteral("EdtNotes"));
    FEditor->setMaxLength(250);
    Grid1->Columns()->Items(5)->SetEditor(FEditor);
    gl->addWidget(Grid1);
    l->addWidget(GrpDiff, 1);
    auto *btns = new QHBoxLayout;
    BtnSave = new QPushButton(ClientArea());
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    btns->addStretch(1);
    btns->addWidget(BtnSave);
    btns->addWidget(BtnCancel);
    l->addLayout(btns);
    resize(780, 420);

    // The callbacks read the data member at each call, so they follow the new set when LoadData
    // replaces it; the empty set made in the constructor serves them until then. Grid row n shows
    // data row n - 1, and the heading row keeps its own text.
    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        if (ARow == 0 || ARow - 1 >= data->RowCount())
            return;
        int col = ACol;
        // Item and unit names in the window's language.
        if (FLang == loLatin && (ACol == 1 || ACol == 2) && data->FieldsCount() > 8) {
            const QString l = data->GetValue(ARow - 1, ACol == 1 ? 7 : 8).toString();
            if (!l.isEmpty()) {
                Text = l;
                return;
            }
        }
        Text = data->GetValue(ARow - 1, col).toString();
    };
    Grid1->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) {
        // Notes are the one column that opens an editor. With no differences the grid still has an
        // empty row 1, which the last test keeps closed.
        CanShow = cs && ACol == 5 && ARow >= 1 && ARow - 1 < data->RowCount();
    };
    Grid1->OnPutDataToEditor = [this](QObject *Sender, int, int ARow) {
        static_cast<QLineEdit *>(Sender)->setText(ARow - 1 < data->RowCount() ? data->GetValue(ARow - 1, 5).toString()
                                                                              : QString());
    };
    Grid1->OnGetDataFromEditor = [this](QObject *Sender, int, int ARow) {
        if (ARow < 1 || ARow - 1 >= data->RowCount())
            return;
        const QString text = static_cast<QLineEdit *>(Sender)->text();
        // A row is marked as changed when its text really differs, so opening a note and leaving
        // it untouched does not count as an edit.
        if (text != data->GetValue(ARow - 1, 5).toString()) {
            data->SetValue(ARow - 1, 5, text);
            data->SetChanged(ARow - 1, true);
        }
        Grid1->update();
    };
    connect(BtnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

TStore_FrmTransDif::~TStore_FrmTransDif() = default;

void TStore_FrmTransDif::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 252;
    ADesignLang = loLatin;
}

void TStore_FrmTransDif::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Diffrences in trancfear document", "الفروقات في مستند التحويل"},
                    {"GrpDiff", "Diffrences", "الفروقات"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnCancel", "Cancel", "إلغاء الأمر"},
                    {"Grid1.0", "Code", "الرقم"},
                    {"Grid1.1", "Item name", "اسم الصنف"},
                    {"Grid1.2", "Unit", "الوحدة"},
                    {"Grid1.3", "Sent", "المرسل"},
                    {"Grid1.4", "Received", "المستلم"},
                    {"Grid1.5", "Notes", "ملاحظات"}});
    TBaseForm::LoadFormStrings();
}

// Replaces the record set and decides whether this opening may edit. Call it before exec().
void TStore_FrmTransDif::LoadData(qint64 DocId, bool CanSave)
{
    data = StoreEngine::LoadTransfareDiff(DocId);
    GrpDiff->setEnabled(CanSave);
    cs = CanSave;
    // Heading plus data rows, but at least two: 0 or 1 differences give 2 rows, 5 give 6.
    Grid1->SetRowCount(std::max<int>(2, int(data->RowCount()) + 1));
    Grid1->update();
    // The caller's exec() shows the window again. Qt applies a change to modal only when a window
    // is shown, so one already visible has to be hidden first.
    hide();
}

// Returns true once the notes are stored. The dialog stays open either way.
bool TStore_FrmTransDif::Save()
{
    if (!cs)
        return false;
    // Closes the cell editor first, so that a note still being typed is handed to the record set
    // before it is saved.
    if (Grid1->EditorMode())
        Grid1->SetEditorMode(false);
    if (StoreEngine::SaveTransfareDiff(data.get())) {
        // The marks are cleared after a successful save. After a failure they remain, so the same
        // rows are still marked at the next try.
        for (qint64 r = 0; r < data->RowCount(); ++r)
            data->SetChanged(r, false);
        if (AppBaseHelper)
            AppBaseHelper->Msg_Saved();
        return true;
    }
    if (AppBaseHelper)
        AppBaseHelper->DbMsgError();
    return false;
}

// ---------------------------------------------------------------- registration

void RegisterTransferForms()
{
    // The names are the strings TStoresTransDocOpener returns, so renaming a window means changing
    // both places. The last argument names the form class each window builds on.
    RegisterDocFormClass<TStore_FrmDocTransOut>(QStringLiteral("TStore_FrmDocTransOut"), true,
                                                QStringLiteral("TStore_FrmDoc"));
    RegisterDocFormClass<TStore_FrmDocTransIn>(QStringLiteral("TStore_FrmDocTransIn"), true,
                                               QStringLiteral("TStore_FrmDoc"));
    RegisterFormClass<TStore_FrmStoreTransReview>(QStringLiteral("TStore_FrmStoreTransReview"), true,
                                                  QStringLiteral("TGnrl_FrmBaseRepGrid"));
    RegisterFormClass<TStore_FrmTransDif>(QStringLiteral("TStore_FrmTransDif"), false, QStringLiteral("TBaseForm"));
}
