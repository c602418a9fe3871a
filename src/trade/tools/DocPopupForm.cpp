/*
 * Shows the lines of a borrowed module's document in a maximised modal window and returns which of
 * them the user ticked. PopupStoreDoc parks the module in the static FSrcModule, MyCreate picks it
 * up there and puts a grid manager over GridItems, and Run shows the window and turns ticked rows
 * into flags. Grid row r stands for line r - 1, and LineCount bounds the row tests. The module
 * outlives the window, so the destructor has to detach the grid and let go of the module.
 */
#include "trade/tools/DocPopupForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/forms/FormClasses.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CustomDoc.h"
#include "documents/DocDetAdaptor.h"
#include "documents/DocType.h"
#include "documents/tools/DocToolTexts.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/forms/StoreDocGrid.h"
#include "trade/forms/SalePurchGrid.h"

TModule *TStore_FrmDocPopup::FSrcModule = nullptr;

namespace {

template <class T> T *popupNamed(QWidget *Parent, const char *Name)
{
    auto *w = new T(Parent);
    w->setObjectName(QLatin1String(Name));
    return w;
}

QPushButton *popupButton(QWidget *Parent, const char *Name)
{
    auto *b = popupNamed<QPushButton>(Parent, Name);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TStore_FrmDocPopup::TStore_FrmDocPopup(QWidget *AOwner) : TFrm_DocForm(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmDocPopup"));
    PanTop = popupNamed<QWidget>(PanMainBack, "PanTop");
    LblFindItem = popupNamed<QLabel>(PanTop, "LblFindItem");
    EdtFindItem = popupNamed<TMyEdit>(PanTop, "EdtFindItem");
    BtnSelectAll = popupButton(PanTop, "BtnSelectAll");
    BtnSelectNone = popupButton(PanTop, "BtnSelectNone");
    BtnInvert = popupButton(PanTop, "BtnInvert");
    GridItems = popupNamed<TCustomVStringGrid>(PanMainBack, "GridItems");
    PanBottom = popupNamed<QWidget>(PanMainBack, "PanBottom");
    BtnOk = popupButton(PanBottom, "BtnOk");
    BtnCancel = popupButton(PanBottom, "BtnCancel");

    auto *top = new QHBoxLayout(PanTop);
    top->addWidget(LblFindItem);
    top->addWidget(EdtFindItem, 1);
    top->addSpacing(20);
    top->addWidget(BtnSelectAll);
    top->addWidget(BtnSelectNone);
    top->addWidget(BtnInvert);
    // The buttons stay centred whatever the width.
    auto *bottom = new QHBoxLayout(PanBottom);
    bottom->addStretch(1);
    bottom->addWidget(BtnOk);
    bottom->addWidget(BtnCancel);
    bottom->addStretch(1);
    auto *v = qobject_cast<QVBoxLayout *>(PanMainBack->layout());
    if (!v)
        v = new QVBoxLayout(PanMainBack);
    v->addWidget(PanTop);
    v->addWidget(GridItems, 1);
    v->addWidget(PanBottom);

    EdtFindItem->installEventFilter(this);
    connect(BtnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(BtnSelectNone, &QPushButton::clicked, this, [this] { SelectNone(); });
    connect(BtnInvert, &QPushButton::clicked, this, [this] { InvertSelection(); });
    // Run ignores what exec() returns and looks at FIsOk, so the flag is set before the dialog
    // closes.
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        FIsOk = true;
        accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        FIsOk = false;
        reject();
    });
    GridItems->OnDblClick = [this](QObject *) { ToggleRow(GridItems->CurrentRow()); };
}

TStore_FrmDocPopup::~TStore_FrmDocPopup()
{
    // The grid goes before the borrowed module's adaptor is asked again; the module
    // belongs to the caller and is neither told about this window nor freed with it.
    FGridManager.reset();
    if (FModule) {
        // The module's adaptor would otherwise keep a pointer to a destroyed grid. The test leaves
        // it alone when it works with another control. release() then gives up the pointer without
        // deleting the module.
        if (TBaseDocDetAdaptor *a = FModule->DetAdaptor(); a && a->WorkComp() == GridItems)
            a->SetWorkControl(nullptr);
        (void)FModule.release();
    }
}

void TStore_FrmDocPopup::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 14;
    ADesignLang = loArabic;
}

void TStore_FrmDocPopup::LangChanged()
{
    TFrm_DocForm::LangChanged();
    const TLangOption l = Lang();
    LblFindItem->setText(DocToolText(l, "Find an item", "بحث عن صنف"));
    BtnSelectAll->setText(DocToolText(l, "Select all", "تحديد الكل"));
    BtnSelectNone->setText(DocToolText(l, "Select none", "الغاء التحديد"));
    BtnInvert->setText(DocToolText(l, "Invert the selection", "عكس التحديد"));
    BtnOk->setText(DocToolText(l, "OK", "موافق"));
    BtnCancel->setText(DocToolText(l, "Cancel", "الغاء"));
    if (FModule)
        setWindowTitle(GetFormCaption());
}

void TStore_FrmDocPopup::MyCreate()
{
    // The source document's module, borrowed: no module of its own, no new document, no
    // listeners; the module's document id list is switched off.
    auto *m = dynamic_cast<TCustomModule *>(FSrcModule);
    if (!m)
        throw std::runtime_error("The pop-up of document lines has no module");
    // FModule would delete its module along with the window, so this reset() depends on the
    // release() in the destructor.
    FModule.reset(m);
    SetUseToolbar(false);
    FModule->SetUseDocList(false);
    LoadMyFormStrings();
    auto *sm = dynamic_cast<TStoreModule *>(m);
    const TDoc *doc = m->TModule::Doc();
    const TDocType *t = doc ? doc->GetTypeData() : nullptr;
    // Main type 2 gets the plain items manager and its field set; any other type, and also a
    // missing document or type, gets the sale and purchase manager.
    if (t && t->MainType() == 2) {
        FGridManager = TItemsGridManager::Make<TItemsGridManager>(sm, GridItems);
        FGridManager->SetDisplayFields(FldsDisplay);
    } else {
        FGridManager = TItemsGridManager::Make<TSalePurchGridManager>(sm, GridItems);
        FGridManager->SetDisplayFields(SalesDisplayFlds);
    }
    FGridManager->SetEditFields({});
    FGridManager->MinRowCount = 1;
    FGridManager->UpdateRowCount();
    if (GridItems->Columns()->Count() > 0)
        GridItems->Columns()->Items(0)->SetPopupMenu(nullptr);
    // Ticked lines on silver in navy, over what the line reader draws.
    TDrawCellEventEX paint = GridItems->OnDrawCell;
    // The earlier handler is copied into the lambda because this assignment replaces it. It runs
    // first, so that the colours set here win. Row 0 and rows past the last line keep what it
    // drew.
    GridItems->OnDrawCell = [this, paint](QObject *Sender, int ACol, int ARow, TVGridDrawState State, QString &Text,
                                          PDrawCellAttribute Attr, bool &CancelDraw) {
        if (paint)
            paint(Sender, ACol, ARow, State, Text, Attr, CancelDraw);
        if (ARow >= 1 && ARow <= LineCount() && GridItems->IsRowSelected(ARow) && Attr) {
            Attr->Color = QColor(192, 192, 192);
            Attr->FontColor = QColor(0, 0, 128);
        }
    };
    setWindowTitle(GetFormCaption());
    LangChanged();
}

// Gives "type - store" in the window's language, for example "Transfer - Main". The module's work
// store comes first and the document's own store is the fallback; if neither id is above 0, or the
// store is not in the list, the part after the dash stays empty.
QString TStore_FrmDocPopup::GetFormCaption()
{
    auto *sm = dynamic_cast<TStoreModule *>(FModule.get());
    const TDoc *doc = FModule ? FModule->TModule::Doc() : nullptr;
    const TDocType *t = doc ? doc->GetTypeData() : nullptr;
    QString type = t && t->Names() ? t->Names()->AL(Lang()) : QString();
    int storeId = sm ? sm->WorkStoreId() : 0;
    if (storeId <= 0)
        if (const auto *c = dynamic_cast<const TCustomDoc *>(doc); c && c->Data())
            storeId = c->Data()->DocStoreId();
    QString store;
    if (TCacheListStores *stores = storeId > 0 ? StoresList() : nullptr) {
        stores->EnsureLoaded();
        if (TBiRecord *s = stores->GetItemsByIds(quint32(storeId)))
            store = s->AL(Lang());
    }
    return type + QStringLiteral(" - ") + store;
}

int TStore_FrmDocPopup::LineCount() const
{
    TStoreDocDetails *lines = FGridManager ? FGridManager->Lines() : nullptr;
    return lines ? lines->Count() : 0;
}

// Double-clicks end here, so the read-only test is what stops them; Run disables just the three
// selection buttons. With 3 lines, rows 1 to 3 are accepted and 0 and 4 are not.
void TStore_FrmDocPopup::ToggleRow(int Row)
{
    if (FReadOnly || Row < 1 || Row > LineCount())
        return;
    GridItems->TogalRowSelection(Row);
    GridItems->InvalidateRow(Row);
}

void TStore_FrmDocPopup::SelectAll()
{
    if (FReadOnly || !FGridManager)
        return;
    FGridManager->SellectAllRows();
    GridItems->InvalidateGrid();
}

void TStore_FrmDocPopup::SelectNone()
{
    if (FReadOnly || !FGridManager)
        return;
    FGridManager->ClearSelectedRows();
    GridItems->InvalidateGrid();
}

void TStore_FrmDocPopup::InvertSelection()
{
    if (FReadOnly || !FGridManager)
        return;
    FGridManager->TogalAllRowSelection();
    GridItems->InvalidateGrid();
}

void TStore_FrmDocPopup::FindItem()
{
    // The text is read before the edit is emptied. Blanks alone just clear the edit; any other
    // text is passed on untrimmed.
    const QString text = EdtFindItem->text();
    EdtFindItem->clear();
    if (FGridManager && !text.trimmed().isEmpty())
        FGridManager->SearchForUserItem(text);
}

void TStore_FrmDocPopup::SearchDocForChild()
{
    if (FGridManager)
        FGridManager->SearchForItem();
}

// Returning true swallows the key: Enter runs the find and does not reach the dialog, and
// Backspace empties the whole edit instead of removing one character.
bool TStore_FrmDocPopup::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == EdtFindItem && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FindItem();
            return true;
        }
        if (key == Qt::Key_Backspace) {
            EdtFindItem->clear();
            return true;
        }
    }
    return TFrm_DocForm::eventFilter(Watched, Event);
}

// MyCreate must have run, because the flags are sized from LineCount. Leaving the window without
// OK returns false with one false flag per line. OK in read-only mode keeps the vector at full
// length, since it is emptied only when ticking is allowed.
bool TStore_FrmDocPopup::Run(bool CanSelect, std::vector<bool> &Selection)
{
    const int n = LineCount();
    Selection.assign(size_t(n), false);
    FReadOnly = !CanSelect;
    if (!CanSelect) {
        const TVGridOptions o = GridItems->Options();
        GridItems->SetOptions(TVGridOptions::fromBits(o.bits() & ~TVGridOptions({vgoEditing}).bits()));
        // SelectNone would return at once, as FReadOnly is already set, so the grid is cleared
        // directly.
        GridItems->ClearSelectedRows();
    }
    for (QPushButton *b : {BtnSelectAll, BtnSelectNone, BtnInvert})
        b->setEnabled(CanSelect);
    FIsOk = false;
    exec();
    if (!FIsOk)
        return false;
    bool any = false;
    // The assignment stands left of || so that it runs for each row; with any on the left, reading
    // would stop after the first tick. Of 3 lines with grid row 2 ticked, the flags become false,
    // true, false.
    for (int i = 0; i < n; ++i)
        any = (Selection[size_t(i)] = GridItems->IsRowSelected(i + 1)) || any;
    // OK with no line ticked takes the document's every line (an empty selection), not none.
    if (!any && CanSelect)
        Selection.clear();
    return true;
}

bool PopupStoreDoc(TModule *Module, int Mode, std::vector<bool> &Selection)
{
    Selection.clear();
    // A null module, or one that is no TStoreModule, returns false with Selection empty, whereas
    // Cancel leaves one false per line.
    if (!dynamic_cast<TStoreModule *>(Module))
        return false;
    // Clears FSrcModule on each way out, exceptions included. It is declared before the form, so
    // the form is destroyed first.
    struct Borrow
    {
        explicit Borrow(TModule *M) { TStore_FrmDocPopup::FSrcModule = M; }
        ~Borrow() { TStore_FrmDocPopup::FSrcModule = nullptr; }
    } borrow(Module);
    std::unique_ptr<TStore_FrmDocPopup> f(MakeForm<TStore_FrmDocPopup>(nullptr));
    // The unique_ptr deletes the form, and Run still reads its members after exec(), so closing
    // must not delete it.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->setWindowState(f->windowState() | Qt::WindowMaximized);
    return f->Run(Mode == 1, Selection);
}

void RegisterDocPopup()
{
    RegisterFormClass<TStore_FrmDocPopup>(QStringLiteral("TStore_FrmDocPopup"), false);
    StoreHooks::DoPopupStoreDocFunc = PopupStoreDoc;
}
