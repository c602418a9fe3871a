/*
 * Builds the window that shows and edits a store document with its grid of item lines, and decides
 * which window opens for which document type. The window asks its form for the module, then passes
 * module and grid to a grid manager, which does the work on the lines; the windows mostly forward
 * commands to it. Creation runs in a fixed order, and a line requested by an opener is remembered
 * until the grid manager exists. Openers carry the document, store and line ids into the window
 * and check the user's right to the store. Registration at the end ties the class names to the
 * windows, and those names must match the ones the opener returns.
 */
#include "stores/forms/StoreDocForms.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocType.h"
#include "documents/forms/BasicDataManager.h"
#include "foundation/DbObject.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreConsts.h"
#include "stores/StoreDetSerials.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetImages.h"
#include "stores/docs/StoreDocDetails.h"
#include "documents/attach/Attachments.h"
#include "stores/forms/StoreDocGridEditors.h"

namespace {

QString storeGeneralText(const QString &Key)
{
    // Without the application helper the result is empty, which the caller takes as "keep the text
    // already on the control".
    return AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(Key) : QString();
}

QWidget *panel(QWidget *Parent, const QString &Name)
{
    auto *w = new QWidget(Parent);
    w->setObjectName(Name);
    return w;
}

} // namespace

// ---------------------------------------------------------------- any window with an item grid

TStore_FrmDocX::TStore_FrmDocX(QWidget *AOwner) : TFrm_DocForm(AOwner) {}

TStore_FrmDocX::~TStore_FrmDocX()
{
    // The manager leaves the module's listeners before the module goes with the window.
    FGridManager.reset();
}

// Null when the window has no module or one outside the TStoreModule family, so callers test the
// result before use.
TStoreModule *TStore_FrmDocX::StoreModule() const
{
    return dynamic_cast<TStoreModule *>(Module());
}

TStoreDoc *TStore_FrmDocX::StoreDoc() const
{
    return dynamic_cast<TStoreDoc *>(Doc());
}

// Returns a factory, not a module: the module is made later, for the type passed to it. Whatever
// it makes has to derive from TStoreModule, or StoreModule() gives null and the import and caption
// code here finds nothing to work on.
TDocModuleClass TStore_FrmDocX::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TStoreModuleGrid>(Type); };
}

// The factory picks the manager class for the grid, while CreateGridManager decides when it is
// made. An empty factory is allowed and leaves the window without a manager.
TStore_FrmDocX::TGridManagerClass TStore_FrmDocX::GetGridManagerClass() const
{
    return [](TStoreModule *Module, TCustomVStringGrid *Grid) -> std::unique_ptr<TItemsGridManager> {
        return TItemsGridManager::Make<TItemsGridManager>(Module, Grid);
    };
}

// Must run once the module and the work grid exist, since both are handed to the manager.
// FGridManager can stay null afterwards, which is why the commands below test it first.
void TStore_FrmDocX::CreateGridManager()
{
    TGridManagerClass cls = GetGridManagerClass();
    if (cls)
        FGridManager = cls(StoreModule(), GetWorkGrid());
    // Installed even without a manager; eventFilter checks for one on each resize.
    if (TCustomVStringGrid *g = GetWorkGrid())
        g->installEventFilter(this);
}

// The grid can change width without the window doing so, for instance when the side panel appears,
// so its own resizes are watched besides resizeEvent. The event is passed on and not consumed
// here.
bool TStore_FrmDocX::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Resize && FGridManager && Watched == GetWorkGrid())
        FGridManager->FitGridCols();
    return TFrm_DocForm::eventFilter(Watched, Event);
}

// Column lists given before the manager exists are dropped, not kept for later, so this has to
// follow CreateGridManager.
void TStore_FrmDocX::DoSetWorkFields(const std::vector<int> &Display, const std::vector<int> &Edit)
{
    if (!FGridManager)
        return;
    FGridManager->SetDisplayFields(Display);
    FGridManager->SetEditFields(Edit);
}

void TStore_FrmDocX::SetWorkFields()
{
    DoSetWorkFields(FldsDisplay, FldsEdit);
}

void TStore_FrmDocX::AddChild()
{
    if (FGridManager)
        FGridManager->SearchAddItem();
}

void TStore_FrmDocX::AddChildren()
{
    if (FGridManager)
        FGridManager->SearchAddItems();
}

void TStore_FrmDocX::SearchDocForChild()
{
    if (FGridManager)
        FGridManager->SearchForItem();
}

void TStore_FrmDocX::ContinueSearchForChild()
{
    if (FGridManager)
        FGridManager->ContinueSearch();
}

void TStore_FrmDocX::GotoLastChild()
{
    if (FGridManager)
        FGridManager->EditLastRowQty();
}

void TStore_FrmDocX::CreateAndAddChild()
{
    if (FGridManager && !GetReadOnly())
        FGridManager->CreateAndAddItem();
}

// The import runs in the module and so works without a grid manager. The manager only brings the
// grid up to date afterwards: first the row count, as the import may have added lines, then the
// repaint.
void TStore_FrmDocX::DoImportChildren()
{
    if (TStoreModule *m = StoreModule(); m && !GetReadOnly()) {
        m->ImportDocItems();
        if (FGridManager) {
            FGridManager->UpdateRowCount();
            if (FGridManager->Grid())
                FGridManager->Grid()->InvalidateGrid();
        }
    }
}

void TStore_FrmDocX::resizeEvent(QResizeEvent *e)
{
    TFrm_DocForm::resizeEvent(e);
    if (FGridManager)
        FGridManager->FitGridCols();
}

// ---------------------------------------------------------------- the standard window

TStore_FrmDoc::TStore_FrmDoc(QWidget *AOwner) : TStore_FrmDocX(AOwner)
{
    // Three bands fill the window from top to bottom: store data, the grid with its side panel,
    // and the item information. Only the middle one has a stretch of 1, so it takes the spare
    // height.
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(2);

    PanStoreData = panel(PanMainBack, QStringLiteral("PanStoreData"));
    new QHBoxLayout(PanStoreData);
    PanStoreData->layout()->setContentsMargins(4, 0, 4, 0);
    back->addWidget(PanStoreData);

    panTemp2 = panel(PanMainBack, QStringLiteral("panTemp2"));
    auto *middle = new QHBoxLayout(panTemp2);
    middle->setContentsMargins(4, 0, 4, 0);
    middle->setSpacing(4);
    back->addWidget(panTemp2, 1);

    PanGridItems = panel(panTemp2, QStringLiteral("PanGridItems"));
    auto *gl = new QVBoxLayout(PanGridItems);
    gl->setContentsMargins(0, 0, 0, 0);
    GridItems = new TVStringGrid(PanGridItems);
    GridItems->setObjectName(QStringLiteral("GridItems"));
    gl->addWidget(GridItems);
    middle->addWidget(PanGridItems, 1);

    PanSpecifications = panel(panTemp2, QStringLiteral("PanSpecifications"));
    PanSpecifications->setFixedWidth(220);
    auto *sl = new QVBoxLayout(PanSpecifications);
    sl->setContentsMargins(0, 0, 0, 0);
    pgcSpec = new QTabWidget(PanSpecifications);
    pgcSpec->setObjectName(QStringLiteral("pgcSpec"));
    // The two tab pages start without a parent; addTab below gives them to the tab widget, which
    // then owns them.
    tsSpec = panel(nullptr, QStringLiteral("tsSpec"));
    auto *tl = new QVBoxLayout(tsSpec);
    tl->setContentsMargins(0, 0, 0, 0);
    EdtSpecifications = new QPlainTextEdit(tsSpec);
    EdtSpecifications->setObjectName(QStringLiteral("EdtSpecifications"));
    // Lets eventFilter see the box lose the focus, which is when its text is written to the line.
    EdtSpecifications->installEventFilter(this);
    tl->addWidget(EdtSpecifications);
    tsItemImage = panel(nullptr, QStringLiteral("tsItemImage"));
    auto *il = new QVBoxLayout(tsItemImage);
    il->setContentsMargins(0, 0, 0, 0);
    scrlbxItemImage = new QScrollArea(tsItemImage);
    scrlbxItemImage->setObjectName(QStringLiteral("scrlbxItemImage"));
    imgItemImage = new QLabel(scrlbxItemImage);
    imgItemImage->setObjectName(QStringLiteral("imgItemImage"));
    scrlbxItemImage->setWidget(imgItemImage);
    il->addWidget(scrlbxItemImage);
    pgcSpec->addTab(tsSpec, QStringLiteral("Specifications"));
    pgcSpec->addTab(tsItemImage, QStringLiteral("Item image"));
    sl->addWidget(pgcSpec);
    middle->addWidget(PanSpecifications);
    // Stays hidden until ReArrangeControls knows whether the document uses specifications or item
    // pictures.
    PanSpecifications->hide();

    PanItemsInfo = panel(PanMainBack, QStringLiteral("PanItemsInfo"));
    auto *bl = new QHBoxLayout(PanItemsInfo);
    bl->setContentsMargins(4, 2, 4, 2);
    PanItemsInfoLeft = panel(PanItemsInfo, QStringLiteral("PanItemsInfoLeft"));
    auto *ll = new QHBoxLayout(PanItemsInfoLeft);
    ll->setContentsMargins(0, 0, 0, 0);
    LblItemStock = new QLabel(QStringLiteral("Stock"), PanItemsInfoLeft);
    LblItemStock->setObjectName(QStringLiteral("LblItemStock"));
    EdtItemStock = new TMyEdit(PanItemsInfoLeft);
    EdtItemStock->setObjectName(QStringLiteral("EdtItemStock"));
    EdtItemStock->setReadOnly(true);
    EdtItemStock->setFocusPolicy(Qt::NoFocus);
    EdtItemStock->setFixedWidth(100);
    EdtItemStock->setText(QStringLiteral("0"));
    LblItemUnitName = new QLabel(PanItemsInfoLeft);
    LblItemUnitName->setObjectName(QStringLiteral("LblItemUnitName"));
    ll->addWidget(LblItemStock);
    ll->addWidget(EdtItemStock);
    ll->addWidget(LblItemUnitName);
    bl->addWidget(PanItemsInfoLeft);
    bl->addStretch(1);
    BtnAddItem = new QToolButton(PanItemsInfo);
    BtnAddItem->setObjectName(QStringLiteral("BtnAddItem"));
    BtnAddItem->setText(QStringLiteral("New item (F4)"));
    // The button takes no focus when clicked, so the focus stays where the user was working.
    BtnAddItem->setFocusPolicy(Qt::NoFocus);
    connect(BtnAddItem, &QToolButton::clicked, this, [this] { BtnAddItemClick(); });
    bl->addWidget(BtnAddItem);
    back->addWidget(PanItemsInfo);

    // Installed before the editors attach, which then call it after their own handling.
    GridItems->OnRowChange = [this](QObject *, int, int) { GridItemsRowChange(); };
}

// Runs before the base destructor, so the data manager goes first, then the grid manager, and the
// module after both.
TStore_FrmDoc::~TStore_FrmDoc()
{
    FDataManager.reset();
}

// A negative FOwnDocTypeId means "not asked yet". The first call takes the type from the last
// opener, or 0 when there is none, and 0 is kept too. Later openers therefore can't change the
// type of a window already open.
int TStore_FrmDoc::GetDocTypeId() const
{
    // The type of the document this window was opened for, kept from then on.
    if (FOwnDocTypeId < 0) {
        TOpenDocList *openers = TOpenDocList::Instance();
        FOwnDocTypeId = openers && openers->LastOpener() ? openers->LastOpener()->DocTypeId() : 0;
    }
    return FOwnDocTypeId;
}

void TStore_FrmDoc::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 0;
    ADesignLang = loLatin;
}

TCustomVStringGrid *TStore_FrmDoc::GetWorkGrid() const
{
    return GridItems;
}

// The order of the steps matters. The managers are built on the module, the stock box and the
// column lists need the grid manager, and ReArrangeControls refits the columns through it.
// Selecting the requested line comes after all of these, when grid and lines are connected.
void TStore_FrmDoc::MyCreate()
{
    TStore_FrmDocX::MyCreate();
    SetButtonVisible(btnImportChildren, true);
    // The handler is installed only if the print hook is set by now. It reads the hook again at
    // each call, so a hook replaced later is used and one cleared later is skipped.
    if (StoreHooks::DocBarCodePrintProc2)
        UseBarcode([](TCustomDoc *Doc) {
            if (auto *d = dynamic_cast<TStoreDoc *>(Doc); d && StoreHooks::DocBarCodePrintProc2)
                StoreHooks::DocBarCodePrintProc2(d);
        });
    FDataManager = std::make_unique<TBasicDataManager>(Module());
    FDataManager->CreateControls();
    FDataManager->SetNextControl(GridItems);
    FDataManager->PutData();
    CreateGridManager();
    if (FGridManager)
        FGridManager->SetStockControl(EdtItemStock);
    SetWorkFields();
    ReArrangeControls();
    LoadMyFormStrings();
    // Set after LoadMyFormStrings so that this text has the last word on the label; an empty one
    // leaves the label alone.
    if (const QString t = storeGeneralText(QStringLiteral("LblItemStock")); !t.isEmpty())
        LblItemStock->setText(t);
    TStoreDoc *doc = StoreDoc();
    // New items are offered only in a document that increases the stock; without a store document
    // the button is hidden as well.
    BtnAddItem->setVisible(doc && doc->StoreEffect() == deIncrease);
    // Non-zero when OpenForExternal was given a line before the grid manager existed.
    if (FExternalDetId != 0)
        SelectLineById(FExternalDetId);
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

bool TStore_FrmDoc::SpecificationsShown()
{
    TStoreDoc *doc = StoreDoc();
    return doc && doc->UseSpecifications();
}

// The side panel shows if either of its pages is wanted, and specifications come first. With
// pictures only, page 0 is hidden and page 1 becomes current; with both, page 0 is current.
void TStore_FrmDoc::ReArrangeControls()
{
    TStoreDoc *doc = StoreDoc();
    const bool specs = SpecificationsShown();
    const bool picture = doc && doc->DocItemImageOption() == dioSpecification;
    PanSpecifications->setVisible(specs || picture);
    if (specs || picture) {
        pgcSpec->setTabVisible(0, specs);
        pgcSpec->setTabVisible(1, picture);
        pgcSpec->setCurrentIndex(specs ? 0 : 1);
    }
    // The panel takes its fixed 220 pixels from the same row as the grid, so the columns are
    // refitted after it is shown or hidden.
    if (FGridManager)
        FGridManager->FitGridCols();
}

// With no manager or no current line a null line is passed on, which empties the side panel.
void TStore_FrmDoc::GridItemsRowChange()
{
    TItemsGridManager *m = GridManager();
    ShowLineSidePanel(StoreDoc(), m ? m->CurrentLine() : nullptr, SpecificationsShown(), EdtSpecifications,
                      imgItemImage);
}

// Both widgets are cleared before anything is looked up, so a line without text or picture never
// shows those of the line before. Either widget may be null and is then skipped. Refilling the
// memo doesn't write to a line; only EdtSpecificationsExit does that.
void ShowLineSidePanel(TStoreDoc *Doc, TStoreDetItem *Line, bool Specifications, QPlainTextEdit *Memo,
                       QLabel *Picture)
{
    if (Memo)
        Memo->clear();
    if (Picture)
        Picture->clear();
    if (!Line || !Doc)
        return;
    if (Memo && Specifications)
        Memo->setPlainText(Line->Specifications());
    if (Picture && Doc->DocItemImageOption() == dioSpecification)
        if (TStoreDocDetImages *images = Doc->ItemsImages())
            if (TAttachmentItem *a = images->GetItemImage(Line->ItemIdValue())) {
                const QImage picture = a->AsBitmap();
                if (!picture.isNull()) {
                    Picture->setPixmap(QPixmap::fromImage(picture));
                    // The scroll area doesn't resize its widget by default, so the label has to
                    // take the picture's size itself for the whole picture to be reachable.
                    Picture->adjustSize();
                }
            }
}

// The text goes to the line that is current at this moment. It must therefore run before the
// current row changes, because the row change refills the box from the new line.
void TStore_FrmDoc::EdtSpecificationsExit()
{
    TItemsGridManager *m = GridManager();
    TStoreDetItem *line = m ? m->CurrentLine() : nullptr;
    if (SpecificationsShown() && line)
        line->SetSpecifications(EdtSpecifications->toPlainText());
}

bool TStore_FrmDoc::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == EdtSpecifications && Event->type() == QEvent::FocusOut)
        EdtSpecificationsExit();
    // Passed on in every case, because the base class handles the grid's resize.
    return TStore_FrmDocX::eventFilter(Watched, Event);
}

// While the box still has the focus, no FocusOut has come to write its text to the line, so the
// write is made here.
void TStore_FrmDoc::DoSaveDoc()
{
    // Text typed in the specification box reaches its line before the save.
    if (EdtSpecifications->hasFocus())
        EdtSpecificationsExit();
    TStore_FrmDocX::DoSaveDoc();
}

// Any one of the three can refuse: a control inside the item grid, the data manager for its own
// controls, then the base window.
bool TStore_FrmDoc::CanSaveStrings(QObject *Control) const
{
    if (IsChildOrSameComponent(GridItems, Control))
        return false;
    if (FDataManager && !FDataManager->CanSaveStrings(Control))
        return false;
    return TStore_FrmDocX::CanSaveStrings(Control);
}

// Adds the work store's name in the window's language: type "Receipt" and store "Main" give
// "Receipt - Main". Without a store, or with an unnamed one, the type stands alone.
QString TStore_FrmDoc::GetFormCaption()
{
    const QString type = TStore_FrmDocX::GetFormCaption();
    TStoreModule *m = StoreModule();
    TCacheListBranchItem *store = m ? m->WorkStore() : nullptr;
    const QString name = store ? store->GetAL(FLang) : QString();
    return name.isEmpty() ? type : type + QStringLiteral(" - ") + name;
}

void TStore_FrmDoc::DoNewDoc()
{
    TStore_FrmDocX::DoNewDoc();
    // Cell 1,1 exists only when the grid has at least two rows and two columns.
    if (GridItems->RowCount() > 1 && GridItems->ColCount() > 1)
        GridItems->FocusCell(1, 1, true);
}

void TStore_FrmDoc::SelectLineById(quint32 DetId)
{
    SelectLineRow(FGridManager.get(), DetId);
}

// Finds the line by its id and moves the grid to it. Returns false, leaving the grid as it was,
// when the manager, its lines or its grid is missing or no line has the id; with duplicates the
// first one wins.
bool SelectLineRow(TItemsGridManager *Manager, quint32 DetId)
{
    TStoreDocDetails *lines = Manager ? Manager->Lines() : nullptr;
    TCustomVStringGrid *grid = Manager ? Manager->Grid() : nullptr;
    if (!lines || !grid)
        return false;
    for (int i = 0; i < lines->Count(); ++i)
        if (lines->Items(i)->DetId() == DetId) {
            // The grid may not have rows for all the lines yet, so the count is refreshed before a
            // row is focused.
            Manager->UpdateRowCount();
            const int row = i + grid->FixedRows();
            grid->FocusCell(std::max(grid->CurrentCol(), grid->FixedCols()), row, true);
            Manager->SellectRow(row);
            return true;
        }
    return false;
}

void TStore_FrmDoc::OpenForExternal(TDocOpener *Opener)
{
    TStore_FrmDocX::OpenForExternal(Opener);
    auto *stores = dynamic_cast<TCustomDocOpenerStores *>(Opener);
    // 0 means no particular line was asked for, which is also the result for an opener that isn't
    // a store opener.
    FExternalDetId = stores ? stores->DetId() : 0;
    // The grid is laid out later in the window's creation; the line is selected then.
    if (FExternalDetId != 0 && FGridManager)
        SelectLineById(FExternalDetId);
}

// Reads the list's last opener, not one kept by the window, so it must run while that is still the
// opener of this document. An opener without a store passes store 0.
void TStore_FrmDoc::NotifyModuleForExternalDoc()
{
    TOpenDocList *openers = TOpenDocList::Instance();
    TDocOpener *opener = openers ? openers->LastOpener() : nullptr;
    auto *stores = dynamic_cast<TCustomDocOpenerStores *>(opener);
    if (FModule && opener)
        FModule->SetAsExternalDoc(opener->DocId(), stores ? quint32(stores->StoreId()) : 0);
}

TDocOpenerClass TStore_FrmDoc::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TDocOpenerStores>(); };
}

// Differs from the standard window in the opener it makes: TStoresDocOpener chooses the window
// class from the document type.
TDocOpenerClass TStore_FrmDocBase::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TStoresDocOpener>(); };
}

TStore_FrmDocUser::TStore_FrmDocUser(QWidget *AOwner) : TStore_FrmDocBase(AOwner), FUserType(DocTypeUser) {}

void TStore_FrmDocUser::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 207;
    ADesignLang = loLatin;
}

// ---------------------------------------------------------------- openers

bool TDocOpenerStores::CanOpenDoc(QString &Msg)
{
    TCustomDocOpenerStores::CanOpenDoc(Msg);
    // An opener given no store looks it up in the document's own row and keeps it for later use.
    if (FStoreId == 0) {
        TDbObject db(nullptr);
        FStoreId = db.GetValue(QStringLiteral("SELECT StoreId FROM docs WHERE (DocId=%1)").arg(FDocId)).toInt();
    }
    // A document that moves no stock (an order, a quotation, a note) is kept without a
    // store: there is no store to refuse it for.
    if (FStoreId == 0)
        return true;
    // Filled by the check with the key of the reason for refusal. The user sees its translation,
    // or the key itself when there is no text for it.
    QString key;
    if (TStoreModule::CanUserUseStore(FStoreId, key))
        return true;
    Msg = AppBaseHelper ? AppBaseHelper->GlobalTexts_(key) : key;
    if (Msg.isEmpty())
        Msg = key;
    return false;
}

// Types not listed open in the standard window. Each name returned has to be registered in
// RegisterStoreDocForms, so a new case here needs a registration there.
QString TStoresDocOpener::FormClassOfType(int DocTypeId)
{
    switch (DocTypeId) {
    case 201: return QStringLiteral("TStore_FrmDocAdd");
    case 204: return QStringLiteral("TStore_FrmDocOut");
    case 212: return QStringLiteral("TStore_FrmDocAssemblyOut");
    case 213: return QStringLiteral("TStore_FrmDocAssemblyIn");
    case 216: return QStringLiteral("TStore_FrmDocDisassemblyOut");
    case 217: return QStringLiteral("TStore_FrmDocDisassemblyIn");
    default: return QStringLiteral("TStore_FrmDoc");
    }
}

QString TStoresDocOpener::GetFormClass() const
{
    return FormClassOfType(FDocTypeId);
}

// ---------------------------------------------------------------- registration

bool UpgradeStoreWindowTexts(TDbObject *Db)
{
    // A script that can't be found or is empty counts as failure, the same as a missing database
    // object.
    const QString sql = MakeDbPartSql(QStringLiteral("seed/06_stores_windows.sql"));
    if (!Db || sql.isEmpty())
        return false;
    // Success needs both a non-negative result and no error number left on the database object.
    return Db->ExecuteScript(sql) >= 0 && Db->ErrorNo() == 0;
}

void RegisterStoreDocForms()
{
    // Only the step is registered here. Its database object is made when the step runs, so the
    // engine is asked for at that time and not at registration.
    UpgradeSteps::Register(QStringLiteral("TStore_FrmDoc.UpgradeWindowTexts"), [] {
        TDbObject db(StoresDbEngine());
        return UpgradeStoreWindowTexts(&db);
    });
    // The names are the ones FormClassOfType returns, so renaming a window means changing both
    // places. The last argument names another window class: TFrm_DocForm for the standard window,
    // and the standard window for the others.
    RegisterFormClass<TStore_FrmDoc>(QStringLiteral("TStore_FrmDoc"), true, QStringLiteral("TFrm_DocForm"));
    RegisterFormClass<TStore_FrmDocUser>(QStringLiteral("TStore_FrmDocUser"), true, QStringLiteral("TStore_FrmDoc"));
    RegisterDocFormClass<TStore_FrmDocAdd>(QStringLiteral("TStore_FrmDocAdd"), true, QStringLiteral("TStore_FrmDoc"));
    RegisterDocFormClass<TStore_FrmDocAssemblyIn>(QStringLiteral("TStore_FrmDocAssemblyIn"), true,
                                                  QStringLiteral("TStore_FrmDoc"));
    RegisterDocFormClass<TStore_FrmDocDisassemblyIn>(QStringLiteral("TStore_FrmDocDisassemblyIn"), true,
                                                     QStringLiteral("TStore_FrmDoc"));
    RegisterDocFormClass<TStore_FrmDocOut>(QStringLiteral("TStore_FrmDocOut"), true, QStringLiteral("TStore_FrmDoc"));
    RegisterDocFormClass<TStore_FrmDocAssemblyOut>(QStringLiteral("TStore_FrmDocAssemblyOut"), true,
                                                   QStringLiteral("TStore_FrmDoc"));
    RegisterDocFormClass<TStore_FrmDocDisassemblyOut>(QStringLiteral("TStore_FrmDocDisassemblyOut"), true,
                                                      QStringLiteral("TStore_FrmDoc"));
}
