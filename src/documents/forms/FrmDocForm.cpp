/*
 * Runs the window in which one document is shown, edited, printed and moved through. The
 * constructor builds the toolbars, menus, tabs and deleted mark. MyCreate then makes the document
 * module, listens to it, and loads or starts a document. Buttons and keys end in the same Do...
 * methods, which pass the work to the module, its document list or the document. The module's
 * notices return through OnNotify, which refreshes the status bar, the mark, the custom fields and
 * the attachments. Many actions first call TakeTypedCells, so that a value still being typed
 * either reaches the document or stops the action.
 */
#include "documents/forms/FrmDocForm.h"

#include "appcore/masterdata/CodeBox.h"
#include "documents/forms/BasicDataManager.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QVariant>
#include <stdexcept>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWidgetAction>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "appcore/AppBaseHelper.h"
#include "appcore/DataModule.h"
#include "controls/MsgBox.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/CustomVGrid.h"
#include "documents/BaseDocRep.h"
#include "documents/CustomDoc.h"
#include "documents/CustomDocType.h"
#include "documents/CustomModule.h"
#include "documents/DocIdsList.h"
#include "documents/DocType.h"
#include "documents/attach/DocAttachments.h"
#include "documents/attach/ListViewUtils.h"
#include "documents/forms/FieldsHolder.h"
#include "controls/ThemeIcons.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/files/FileUtils.h"

namespace {

// A save dialog's title in the interface's language.
QString SaveTitle(const char *Latin, const char *Arabic)
{
    // The null test belongs to the condition, so without the application helper the Latin title is
    // used.
    return QString::fromUtf8(AppBaseHelper && AppBaseHelper->Lang() == loArabic ? Arabic : Latin);
}

// Looks up a general text by its key. Without the application helper the answer is empty, and
// PutButtonsCaptions and LangChanged take an empty text as a sign to leave the present caption
// alone.
QString docFormGeneralText(const QString &Key)
{
    return AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(Key) : QString();
}

// The pictures of one of the application's image lists; empty when it has none.
QList<QImage> docFormImages(int ListIndex)
{
    if (!AppBaseHelper || ListIndex < 0)
        return {};
    return AppBaseHelper->ImgesLists(ListIndex);
}

// The standard icon name of a toolbar picture, by its number in the application's lists.
QString docToolIconName(int Image)
{
    // SetButtonImage comes here only when the application's list has no picture of that number.
    // Two numbers may share a name, as 6 and 17 do, and a number without a case, such as 12, gives
    // an empty name.
    switch (Image) {
    case 0: return QStringLiteral("window-close");
    case 1: return QStringLiteral("go-first");
    case 2: return QStringLiteral("go-previous");
    case 3: return QStringLiteral("go-next");
    case 4: return QStringLiteral("go-last");
    case 5: return QStringLiteral("edit-find");
    case 6: return QStringLiteral("document-new");
    case 7: return QStringLiteral("document-save");
    case 8: return QStringLiteral("edit-undo");
    case 9: return QStringLiteral("edit-delete");
    case 10: return QStringLiteral("go-jump");
    case 11: return QStringLiteral("document-print");
    case 14: return QStringLiteral("document-open-recent");
    case 15: return QStringLiteral("document-open");
    case 17: return QStringLiteral("document-new");
    case 19: return QStringLiteral("edit-paste");
    case 20: return QStringLiteral("document-save-as");
    default: return {};
    }
}

// The standard icon name of a record state of the status bar (GetDocStatusIcon's numbers):
// locked or open to changes, then new, deleted, saved, printed, made by the system, posted.
QString docStateIconName(int Image)
{
    // Numbers 0 and 1 are the answers for the first icon panel, 2 to 7 those for the second. A
    // number added in GetDocStatusIcon needs its case here too, or nothing stands in when the
    // application has no picture for it.
    switch (Image) {
    case 0: return QStringLiteral("changes-prevent");
    case 1: return QStringLiteral("changes-allow");
    case 2: return QStringLiteral("document-new");
    case 3: return QStringLiteral("edit-delete");
    case 4: return QStringLiteral("document-save");
    case 5: return QStringLiteral("document-print");
    case 6: return QStringLiteral("emblem-system");
    case 7: return QStringLiteral("emblem-readonly");
    default: return {};
    }
}

// The next instance number of an opened window: the tick count, made unique so that two
// documents opened within the same millisecond still get windows of their own.
int nextDocFormInstance()
{
    static qint64 last = 0;
    // The mask keeps the low 30 bits, so the number fits a positive int. If the last number was
    // 500 and the clock gives 500 again, the window gets 501. When the masked clock starts over at
    // 0, the numbers simply go on counting from the last one.
    qint64 tick = QDateTime::currentMSecsSinceEpoch() & 0x3FFFFFFF;
    if (tick <= last)
        tick = last + 1;
    last = tick;
    return int(tick);
}

// A window closes on what is typed: the cell being typed into is taken first, and a value
// the cell refuses keeps the window open.
class TTypedCellsCloseGuard : public QObject
{
public:
    // The form is also the QObject parent, so the guard is freed with the window it watches and
    // FForm cannot outlive it.
    explicit TTypedCellsCloseGuard(TFrm_DocForm *Form) : QObject(Form), FForm(Form) {}
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // The order of the tests matters: TakeTypedCells commits what is typed, so it may run only
        // for a close event of this very window. Returning false lets the close go on to the other
        // filters and to closeEvent.
        if (Event->type() != QEvent::Close || Watched != FForm || FForm->TakeTypedCells())
            return false;
        // Both steps are needed: ignoring the event tells Qt that the close is refused, and
        // returning true keeps the event from closeEvent and the remaining filters, so no question
        // about saving follows.
        Event->ignore();
        return true;
    }

private:
    TFrm_DocForm *FForm;
};

} // namespace

// ---------------------------------------------------------------------------------
// Openers

bool TDocOpenerBase::CanUseDoc()
{
    // Without the helper there is nobody to ask about permissions, and the document may be used.
    if (!AppBaseHelper)
        return true;
    // The helper's refusal shows the permission message itself.
    const bool ok = AppBaseHelper->CanUseForm(GetFormClass());
    FPremMsgShown = !ok;
    return ok;
}

// Finds the window class by the name from GetFormClass, lets the helper put a mapped class in its
// place, and shows it under a fresh instance number. The result is false without the helper, for a
// class name that is not registered, or when no window was made.
bool TDocOpenerBase::DoOpenForm()
{
    const TFormClass *cls = FormClasses::Find(GetFormClass());
    if (!cls || !AppBaseHelper)
        return false;
    cls = AppBaseHelper->GetMappedClass(cls);
    FForm = AppBaseHelper->ShowForm(*cls, nullptr, nextDocFormInstance(), false);
    return FForm != nullptr;
}

// Fills FStoreId and FDetId from the parameters. The first parameter is a key text, and the place
// of a letter in it tells which later parameter holds its value. With the key "DS" followed by 7
// and 3, D at place 0 reads parameter 1, so FDetId is 7, and S at place 1 reads parameter 2, so
// FStoreId is 3. A letter that is missing leaves its id at 0.
bool TCustomDocOpenerStores::CanOpenDoc(QString &Msg)
{
    Q_UNUSED(Msg);
    FStoreId = 0;
    FDetId = 0;
    const TConstArrayObject *p = Params();
    if (!p || p->Values().size() <= 1)
        return false;
    const QString key = p->AsString(0);
    // A position counted from 1 in the key is the index of its parameter.
    auto intAt = [p](qsizetype Index) -> qint64 {
        // Index 0 is the key text itself, so it is refused like an index past the end. A key
        // longer than the list of values therefore gives 0 instead of reading outside it.
        if (Index <= 0 || Index >= p->Values().size())
            return 0;
        const QVariant &v = p->Values().at(Index);
        // Only integer variants count. A text such as "7" or a floating number gives 0; it is not
        // converted.
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return v.toLongLong();
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // The low 32 bits of a 64-bit integer.
            return qint64(quint32(v.toULongLong() & 0xFFFFFFFFu));
        default:
            return 0;
        }
    };
    const qsizetype s = key.indexOf(QLatin1Char('S'));
    if (s >= 0)
        FStoreId = int(intAt(s + 1));
    const qsizetype d = key.indexOf(QLatin1Char('D'));
    if (d >= 0)
        FDetId = quint32(intAt(d + 1));
    return false;
}

// ---------------------------------------------------------------------------------
// TFrm_DocForm: the window's parts

TFrm_DocForm::TFrm_DocForm(QWidget *AOwner) : TDocForm(AOwner)
{
    // Closing frees the window and, through the destructor, its module. closeEvent takes this back
    // for a modal window.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    ButtonsPanel = new QWidget(ClientArea());
    ButtonsPanel->setObjectName(QStringLiteral("ButtonsPanel"));
    ButtonsPanel->setFixedHeight(49);
    auto *bl = new QHBoxLayout(ButtonsPanel);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    outer->addWidget(ButtonsPanel);

    PanMainBack = new QWidget(ClientArea());
    PanMainBack->setObjectName(QStringLiteral("PanMainBack"));
    // The stretch of 1 gives this panel all the height the buttons leave. When the document has
    // extra tabs, SetupMoreData moves the panel from this layout into the first tab page.
    outer->addWidget(PanMainBack, 1);

    // The tabs appear only for documents with attachments or custom fields.
    pgcMainHolder = new QTabWidget(ClientArea());
    pgcMainHolder->setObjectName(QStringLiteral("pgcMainHolder"));
    pgcMainHolder->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 300px; }"));
    pgcMainHolder->hide();
    tsDocData = new QWidget;
    tsDocData->setObjectName(QStringLiteral("tsDocData"));
    new QVBoxLayout(tsDocData);
    tsDocData->layout()->setContentsMargins(0, 0, 0, 0);
    tsAttachments = new QWidget;
    tsAttachments->setObjectName(QStringLiteral("tsAttachments"));
    auto *al = new QVBoxLayout(tsAttachments);
    al->setContentsMargins(0, 0, 0, 0);
    tsCustomFlds = new QWidget;
    tsCustomFlds->setObjectName(QStringLiteral("tsCustomFlds"));
    new QVBoxLayout(tsCustomFlds);
    tsCustomFlds->layout()->setContentsMargins(0, 0, 0, 0);
    // The order of these three calls fixes the tab numbers used elsewhere: SetupAttachment shows
    // tab 1 and SetupCustomFields shows tab 2. Another tab put in between would make them show the
    // wrong page.
    pgcMainHolder->addTab(tsDocData, QStringLiteral("بيانات المستند"));
    pgcMainHolder->addTab(tsAttachments, QStringLiteral("مرفقات المستند"));
    pgcMainHolder->addTab(tsCustomFlds, QStringLiteral("حقول اضافية"));
    pgcMainHolder->setTabVisible(1, false);
    pgcMainHolder->setTabVisible(2, false);

    ListView1 = new QTreeWidget(tsAttachments);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Size")});
    ListView1->setColumnWidth(0, 180);
    ListView1->setColumnWidth(1, 160);
    ListView1->setColumnWidth(2, 100);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    al->addWidget(ListView1);

    // The deleted mark floats over the window's client area.
    PanDeleted = new QWidget(this);
    // The mark's parent is the window itself and no layout holds it, so it has to be placed by
    // hand: ShowDeletedMark centres it, and resizeEvent does so again.
    PanDeleted->setObjectName(QStringLiteral("PanDeleted"));
    auto *dl = new QVBoxLayout(PanDeleted);
    dl->setContentsMargins(0, 0, 5, 5);
    LblDeleted = new QLabel(QStringLiteral("Deleted"), PanDeleted);
    LblDeleted->setObjectName(QStringLiteral("LblDeleted"));
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(97);
    LblDeleted->setFont(f);
    LblDeleted->setAlignment(Qt::AlignCenter);
    LblDeleted->setStyleSheet(QStringLiteral("QLabel { color: red; border: 3px solid black; background: white; }"));
    dl->addWidget(LblDeleted);
    PanDeleted->setStyleSheet(QStringLiteral("#PanDeleted { background: rgba(0, 0, 0, 90); }"));
    PanDeleted->adjustSize();
    PanDeleted->hide();

    // The toolbars, left to right as designed (the layout mirrors them in Arabic).
    ToolBar6 = MakeToolBar(QStringLiteral("ToolBar6"));
    ToolBar5 = MakeToolBar(QStringLiteral("ToolBar5"));
    ToolBar4 = MakeToolBar(QStringLiteral("ToolBar4"));
    ToolBar3 = MakeToolBar(QStringLiteral("ToolBar3"));
    ToolBar2 = MakeToolBar(QStringLiteral("ToolBar2"));
    ToolBar7 = MakeToolBar(QStringLiteral("ToolBar7"));
    ToolBar8 = MakeToolBar(QStringLiteral("ToolBar8"));
    ToolBar9 = MakeToolBar(QStringLiteral("ToolBar9"));
    ToolBar11 = MakeToolBar(QStringLiteral("ToolBar11"));
    ToolBar10 = MakeToolBar(QStringLiteral("ToolBar10"));
    ToolBar12 = MakeToolBar(QStringLiteral("ToolBar12"));
    ToolBar1 = MakeToolBar(QStringLiteral("ToolBar1"));
    // MakeToolBar appends each bar to FToolBars, so the order of the calls above is the order on
    // the panel. ToolBar7 alone takes the spare width, which pushes the bars after it to the far
    // end.
    for (QToolBar *t : std::as_const(FToolBars))
        bl->addWidget(t, t == ToolBar7 ? 1 : 0);

    BtnFirst = MakeButton(ToolBar6, QStringLiteral("BtnFirst"), QStringLiteral("الأول"), QStringLiteral("Alt + Right Arrow"), 1,
                          [this] { DoMove(mvTypeFirst); });
    BtnPrev = MakeButton(ToolBar5, QStringLiteral("BtnPrev"), QStringLiteral("السابق"), QStringLiteral("Alt + Up Arrow"), 2,
                         [this] { DoMove(mvTypePrevious); });
    BtnGoto = MakeButton(ToolBar4, QStringLiteral("BtnGoto"), QStringLiteral("انتقال"), QStringLiteral("Ctrl + G"), 10,
                         [this] { FindDocByOrder(); });
    btnNext = MakeButton(ToolBar3, QStringLiteral("btnNext"), QStringLiteral("التالي"), QStringLiteral("Alt + Down Arrow"), 3,
                         [this] { DoMove(mvTypeNext); });
    btnLast = MakeButton(ToolBar2, QStringLiteral("btnLast"), QStringLiteral("الأخير"), QStringLiteral("Alt + Left Arrow"), 4,
                         [this] { DoMove(mvTypeLast); });
    AddToolSeparator(ToolBar7);
    BtnPrint = MakeButton(ToolBar7, QStringLiteral("BtnPrint"), QStringLiteral("طباعة"), QStringLiteral("Ctrl + P"), 11,
                          [this] { PrintClick(); });
    BtnImport = MakeButton(ToolBar7, QStringLiteral("BtnImport"), QStringLiteral("استيراد"), QString(), 15,
                           [this] { DoImportDoc(); });
    AddToolSeparator(ToolBar7);
    BtnHistory = MakeButton(ToolBar7, QStringLiteral("BtnHistory"), QStringLiteral("تاريخ"), QStringLiteral("Ctrl + H"), 14,
                            [this] { DoHistory(); });
    btnImportChildren = MakeButton(ToolBar7, QStringLiteral("btnImportChildren"), QStringLiteral("جرد "),
                                   QStringLiteral("Ctrl + I"), 19, [this] { DoImportChildren(); });
    // The function is looked at when the button is pressed, not when the button is made, because
    // UseBarcode may set or replace it later.
    btnBarCode = MakeButton(ToolBar7, QStringLiteral("btnBarCode"), QStringLiteral("باركود"), QString(), 15, [this] {
        if (FBarcodeProc)
            FBarcodeProc(Doc());
    });
    BtnFind = MakeButton(ToolBar8, QStringLiteral("BtnFind"), QStringLiteral("بحث"), QStringLiteral("Ctrl + F"), 5,
                         [this] { DoFindDoc(); });
    AddToolSeparator(ToolBar8);
    BtnDelete = MakeButton(ToolBar9, QStringLiteral("BtnDelete"), QStringLiteral("حذف"), QStringLiteral("Ctrl + D"), 9,
                           [this] { DoDeleteDoc(); });
    BtnUndo = MakeButton(ToolBar11, QStringLiteral("BtnUndo"), QStringLiteral("تراجع"), QStringLiteral("Ctrl + U"), 8,
                         [this] { DoReloadDoc(); });
    BtnSave = MakeButton(ToolBar10, QStringLiteral("BtnSave"), QStringLiteral("حفظ"), QStringLiteral("Ctrl + S"), 7,
                         [this] { DoSaveDoc(); });
    BtnNew = MakeButton(ToolBar12, QStringLiteral("BtnNew"), QStringLiteral("جديد"), QStringLiteral("Ctrl + N"), 6,
                        [this] { DoNewDoc(); });
    AddToolSeparator(ToolBar12);
    BtnClose = MakeButton(ToolBar1, QStringLiteral("BtnClose"), QStringLiteral("اغلاق"), QStringLiteral("Ctrl + F4"), 0,
                          [this] { close(); });
    AddToolSeparator(ToolBar1);
    // These three start hidden and are shown by the windows that need them, as UseBarcode does for
    // btnBarCode. The calls must follow MakeButton, since SetButtonVisible works through the
    // action the toolbar made for the button.
    SetButtonVisible(BtnImport, false);
    SetButtonVisible(btnImportChildren, false);
    SetButtonVisible(btnBarCode, false);

    // The menu is only built here. MyCreate hangs it on BtnNew, and only for the document types
    // that allow a start from another document.
    PopMenuNew = new QMenu(this);
    PopMenuNew->setObjectName(QStringLiteral("PopMenuNew"));
    MnuNewFromDoc = PopMenuNew->addAction(QStringLiteral("New from document ..."), this, [this] { DoNewFromDoc(); });
    MnuNewFromDoc->setObjectName(QStringLiteral("MnuNewFromDoc"));
    MnuNewFromFile = PopMenuNew->addAction(QStringLiteral("New From File ..."), this, [this] { DoNewFromFile(); });
    MnuNewFromFile->setObjectName(QStringLiteral("MnuNewFromFile"));

    PopupAttachment = new QMenu(this);
    PopupAttachment->setObjectName(QStringLiteral("PopupAttachment"));
    QMenu *view = PopupAttachment->addMenu(QStringLiteral("View"));
    auto *viewGroup = new QActionGroup(view);
    const std::pair<const char *, int> styles[] = {{"Icons", 0}, {"List", 2}, {"Details", 3}};
    for (const auto &[name, tag] : styles) {
        QAction *a = view->addAction(QLatin1String(name));
        a->setCheckable(true);
        a->setChecked(tag == 0);
        a->setData(tag);
        viewGroup->addAction(a);
        // The tag is copied into a variable of the lambda's own, since a name from a structured
        // binding cannot be captured directly in C++17 and the loop's values are gone when the
        // action runs.
        connect(a, &QAction::triggered, this, [this, a, tag = tag] {
            ListView1->setProperty("ViewStyle", tag);
            // Column headers belong to the "Details" style, tag 3; the other two tags hide them.
            ListView1->setHeaderHidden(tag != 3);
            a->setChecked(true);
        });
    }
    PopupAttachment->addSeparator();
    PopupAttachment->addAction(QStringLiteral("Open "), this, [this] { OpenAttachment(); })
        ->setObjectName(QStringLiteral("MnuOpenAttachment"));
    PopupAttachment->addAction(QStringLiteral("Add ..."), this, [this] { AddAttachment(); })
        ->setObjectName(QStringLiteral("MnuAddAttachment"));
    PopupAttachment->addAction(QStringLiteral("Remove"), this, [this] { RemoveAttachment(); })
        ->setObjectName(QStringLiteral("MnuRemoveAttachment"));
    PopupAttachment->addAction(QStringLiteral("Save As ..."), this, [this] { SaveAttachmentAs(); })
        ->setObjectName(QStringLiteral("MnuSaveAttachment"));
    PopupAttachment->addSeparator();
    PopupAttachment->addAction(QStringLiteral("Cancel"));
    // The point of the request is given in the coordinates of the list's viewport, which starts
    // below the header. Mapping it from the list itself would open the menu too high.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupAttachment->popup(ListView1->viewport()->mapToGlobal(p)); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { OpenAttachment(); });

    // The file dialogs are held as functions, so that others can be put in their place. An empty
    // file name means the user cancelled, and the actions using them return without doing
    // anything.
    FOpenFileDialog = [](QWidget *Parent, const QString &Filter) {
        return QFileDialog::getOpenFileName(Parent, QString(), QString(), Filter);
    };
    FSaveFileDialog = [](QWidget *Parent, const QString &Title, const QString &Filter, const QString &Proposed) {
        return QFileDialog::getSaveFileName(Parent, Title, Proposed, Filter);
    };
    resize(780, 560);
}

TFrm_DocForm::~TFrm_DocForm()
{
    // The module's listeners and the window go together: the module first.
    if (FModule) {
        // The listener goes first, so that nothing the module does while it ends can call into a
        // window half taken apart. The document's pointer to the fields holder is cleared because
        // the holder is a child widget that ends with this window.
        FModule->NotifyListner().RemoveListner(this);
        FModule->SetForm(nullptr);
        if (TCustomDoc *doc = Doc())
            doc->SetFieldsHolder(nullptr);
    }
    FModule.reset();
    // The tool bars' buttons go first, each on its own: a tool bar that ends hands each
    // button back by taking it out of the main window, a walk over every widget of every
    // open window per button, which made closing slow with many windows open.
    for (QToolBar *t : std::as_const(FToolBars))
        for (QAction *a : t->actions())
            if (auto *w = qobject_cast<QWidgetAction *>(a))
                delete w->defaultWidget();
    // The list still points at the buttons just deleted above, so it is emptied at once.
    FOwnButtons.clear();
}

QToolBar *TFrm_DocForm::MakeToolBar(const QString &Name)
{
    auto *t = new QToolBar(ButtonsPanel);
    t->setObjectName(Name);
    t->setMovable(false);
    t->setFloatable(false);
    t->setFocusPolicy(Qt::NoFocus);
    t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    FToolBars.append(t);
    return t;
}

QToolButton *TFrm_DocForm::MakeButton(QToolBar *Bar, const QString &Name, const QString &Caption,
                                      const QString &Hint, int Image, std::function<void()> OnClick)
{
    auto *b = new QToolButton(Bar);
    b->setObjectName(Name);
    b->setText(Caption);
    b->setToolTip(Hint);
    // Without focus of its own, a pressed button leaves the focus in the cell being typed into.
    // Nothing commits that cell by itself, which is why the actions call TakeTypedCells.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumHeight(44);
    SetButtonImage(b, Image);
    if (OnClick)
        connect(b, &QToolButton::clicked, this, [fn = std::move(OnClick)] { fn(); });
    Bar->addWidget(b);
    // Only buttons in this list get their caption from PutButtonsCaptions and their picture again
    // from AdjustButtons. The object name set above is the key of the caption, so renaming a
    // button cuts it off from its text.
    FOwnButtons.append(b);
    return b;
}

void TFrm_DocForm::SetButtonVisible(QToolButton *Button, bool Value)
{
    // A toolbar shows its widgets by their actions.
    auto *bar = Button ? qobject_cast<QToolBar *>(Button->parentWidget()) : nullptr;
    // A button that does not sit directly in a toolbar is shown or hidden itself, and a null
    // button is ignored.
    if (!bar) {
        if (Button)
            Button->setVisible(Value);
        return;
    }
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == Button)
            a->setVisible(Value);
}

// Tells whether the button would be seen if the window were shown, so it can be asked while the
// window is still hidden. In a toolbar both the button's action and the bar must be visible: a
// button on a navigation bar hidden by AdjustButtons counts as hidden.
bool TFrm_DocForm::IsButtonVisible(QToolButton *Button) const
{
    auto *bar = Button ? qobject_cast<QToolBar *>(Button->parentWidget()) : nullptr;
    if (!bar)
        return Button && Button->isVisibleTo(const_cast<TFrm_DocForm *>(this));
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == Button)
            return a->isVisible() && bar->isVisibleTo(const_cast<TFrm_DocForm *>(this));
    return false;
}

void TFrm_DocForm::AddToolSeparator(QToolBar *Bar)
{
    Bar->addSeparator();
}

void TFrm_DocForm::SetButtonImage(QToolButton *Button, int Image)
{
    if (!Button)
        return;
    // The number is kept on the button so that AdjustButtons can fetch the picture again from the
    // small or the large list, once it is settled whether the window is embedded.
    Button->setProperty("ImageIndex", Image);
    const QList<QImage> imgs = docFormImages(IsEmbeded() ? DbImgList16 : DbImgList24);
    // The application's own pictures where it has them, else the desktop's by their names.
    if (Image >= 0 && Image < imgs.size())
        Button->setIcon(QIcon(QPixmap::fromImage(imgs.at(Image))));
    else
        Button->setIcon(ThemeIcon(docToolIconName(Image)));
}

// Adds a window's own button to ToolBar7. The caption is the general text of its name and the hint
// that of the name with "_hint" added. LangChanged finds the button again among the children of
// ToolBar7 by this object name and renews its caption.
QToolButton *TFrm_DocForm::MakeToolbarBtn(const QString &Name, int ImageIndex, std::function<void()> OnClick)
{
    // Made on the toolbar, not among the window's own buttons: the window's caption pass
    // leaves it alone.
    auto *b = new QToolButton(ToolBar7);
    b->setObjectName(Name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setToolButtonStyle(ToolBar7->toolButtonStyle());
    b->setText(docFormGeneralText(Name));
    b->setToolTip(docFormGeneralText(Name + QStringLiteral("_hint")));
    SetButtonImage(b, ImageIndex);
    if (OnClick)
        connect(b, &QToolButton::clicked, this, [fn = std::move(OnClick)] { fn(); });
    ToolBar7->addWidget(b);
    SetButtonVisible(b, true);
    InitializeContainer(ToolBar7);
    return b;
}

// ---------------------------------------------------------------------------------
// Creation

TDocOpenerClass TFrm_DocForm::ClassOpenerClass(const QString &FormClassName)
{
    const QString name = FormClassName.isEmpty() ? QStringLiteral("TFrm_DocForm") : FormClassName;
    // The name is copied into the returned function, so it stays valid after this call, and each
    // use of the function makes a new opener.
    return [name] { return std::make_unique<TDocOpenerBase>(name); };
}

// Makes the module from the class the window names, for the window's document type. The result is
// null when the window names no class, and MyCreate then throws.
std::unique_ptr<TCustomModule> TFrm_DocForm::CreateWorkModule()
{
    TDocModuleClass cls = GetModuleClass();
    return cls ? cls(qint16(GetDocTypeId())) : nullptr;
}

// Sets up the working side of the window, and the order matters: the module comes first, then its
// link to the window, the listener, the first document, the texts and status, and last the extra
// tabs, which depend on what the document says it uses.
void TFrm_DocForm::MyCreate()
{
    FHolder = nullptr;
    FTmpPath = GetTempDir();
    if (!FTmpPath.endsWith(QLatin1Char('/')))
        FTmpPath += QLatin1Char('/');
    TOpenDocList *openers = TOpenDocList::Instance();
    // The window counts as opened for a given document only when an opener is waiting and its
    // document type is the window's own. An opener for type 5 therefore does not affect a window
    // of type 7. An embedded window does not ask at all.
    if (!IsEmbeded())
        FExternalOpen = openers && openers->LastOpener() && GetDocTypeId() >= 1
                        && openers->LastOpener()->DocTypeId() == GetDocTypeId();
    FCanAddNew = true;
    FReadOnly = false;
    FAddNewMode = false;
    FMyFormStrings.Clear();

    FModule = CreateWorkModule();
    // The code after this point uses the module without testing it, so a window without one must
    // not be set up any further.
    if (!FModule)
        throw std::runtime_error("The document window has no module");
    if (FExternalOpen)
        NotifyModuleForExternalDoc();
    AfterCreateMoule();
    FModule->SetPremissions(Premissions());
    FModule->SetForm(this);
    // Installed after the module's question about saving, so that it comes first: the
    // question is asked about the document with the cell being typed in it.
    installEventFilter(new TTypedCellsCloseGuard(this));

    TCustomDoc *doc = Doc();
    if (!IsEmbeded()) {
        QMenu *reps = FModule->Report() ? FModule->Report()->GetDocReportsMenu() : nullptr;
        if (reps && !reps->actions().isEmpty()) {
            BtnPrint->setMenu(reps);
            BtnPrint->setPopupMode(QToolButton::MenuButtonPopup);
        }
        TDocType *type = doc ? doc->TypeData() : nullptr;
        const int mainType = type ? type->MainType() : 0;
        // Only a document type that depends on no other and whose main type is 2, 3 or 4 gets the
        // menu for starting from a document or a file. A type of main type 3 that depends on
        // another keeps the plain button.
        if (type && type->DependentOnId() == 0 && mainType >= 2 && mainType <= 4) {
            BtnNew->setMenu(PopMenuNew);
            BtnNew->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    // Registered before the first document is started or loaded, so that the notices sent
    // meanwhile already reach OnNotify.
    FModule->NotifyListner().Add(
        this, nullptr, [this](void *Comp, TDocCompAction Action) { OnNotify(Comp, Action); },
        {dcaNew, dcaLoad, dcaSave, dcaDelete, dcaPrint});
    AfterSetMoule();

    if (FExternalOpen) {
        // A window opened for one given document does not start new ones: DoNewDoc tests this flag
        // and returns.
        FCanAddNew = false;
        OpenForExternal(openers->LastOpener());
        // The cast to TDoc is needed because OnNotify compares plain addresses, and it makes the
        // same cast on its side. The address of a base part may differ from that of the whole
        // object, and the notice would then be taken for one of a component.
        OnNotify(static_cast<TDoc *>(Doc()), dcaLoad);
    } else {
        FModule->DocNew();
    }

    PutButtonsCaptions();
    if (!IsEmbeded() && BtnNew->menu()) {
        if (const QString t = docFormGeneralText(QStringLiteral("NewFromDoc")); !t.isEmpty())
            MnuNewFromDoc->setText(t);
        if (const QString t = docFormGeneralText(QStringLiteral("NewFromFile")); !t.isEmpty())
            MnuNewFromFile->setText(t);
    }
    AdjustStatus();
    AdjustButtons();

    if (!IsEmbeded()) {
        ShowRecordStatus();
        setWindowTitle(GetFormCaption());
        // The opener may be freed only now: its document id was needed for
        // NotifyModuleForExternalDoc and OpenForExternal above.
        if (FExternalOpen && openers)
            openers->FreeLastOpener();
        doc = Doc();
        const bool fields = doc && doc->UseCustomFields();
        const bool attach = doc && doc->UseAttachments();
        // The tab widget has to take over the document panel before the single tabs are shown, so
        // this comes ahead of SetupCustomFields and SetupAttachment.
        if (fields || attach)
            SetupMoreData();
        if (fields)
            SetupCustomFields();
        if (attach)
            SetupAttachment();
    }
}

void TFrm_DocForm::MakeFormEmbeded()
{
    if (GlobalStatusBar1())
        GlobalStatusBar1()->hide();
    ButtonsPanel->hide();
    for (QToolButton *b : std::as_const(FOwnButtons))
        b->setText(QString());
}

void TFrm_DocForm::AfterSetMoule()
{
    // In a window opened for one given document the list is switched off. AdjustButtons then hides
    // the bars for moving and finding, and DoMove and FindDocByOrder return at once.
    if (UseDocList())
        FModule->SetUseDocList(!FExternalOpen);
}

void TFrm_DocForm::NotifyModuleForExternalDoc()
{
    TOpenDocList *openers = TOpenDocList::Instance();
    if (FModule && openers && openers->LastOpener())
        FModule->SetAsExternalDoc(openers->LastOpener()->DocId(), 0);
}

void TFrm_DocForm::OpenForExternal(TDocOpener *Opener)
{
    if (FModule && Opener)
        FModule->DocLoad(Opener->DocId());
}

// ---------------------------------------------------------------------------------
// Texts, toolbars and status bar

void TFrm_DocForm::PutButtonsCaptions()
{
    for (QToolButton *b : std::as_const(FOwnButtons)) {
        if (IsEmbeded()) {
            b->setText(QString());
            continue;
        }
        // The button's object name is the key. Where there is no general text, the caption given
        // in the constructor stays.
        const QString t = docFormGeneralText(b->objectName());
        if (!t.isEmpty())
            b->setText(t);
    }
}

void TFrm_DocForm::LoadMyFormStrings()
{
    if (!AppBaseHelper)
        return;
    AppBaseHelper->LoadFormStringsList(FormId(), FMyFormStrings, FWindowName);
    AppBaseHelper->SetFormStrings(this, FMyFormStrings);
}

void TFrm_DocForm::LangChanged()
{
    TDocForm::LangChanged();
    // The arrows point the way the document list runs in the reading direction.
    const bool latin = FLang == loLatin;
    // In Latin the first button takes picture 1 and the last one picture 4; in Arabic they change
    // places, because the whole toolbar is mirrored. The two middle buttons swap 2 and 3 in the
    // same way.
    SetButtonImage(BtnFirst, latin ? 1 : 4);
    SetButtonImage(BtnPrev, latin ? 2 : 3);
    SetButtonImage(btnNext, latin ? 3 : 2);
    SetButtonImage(btnLast, latin ? 4 : 1);
    PutButtonsCaptions();
    if (!FModule)
        return; // still being made: its texts come with the rest
    // The document names its lines in the window's language, as the window opened anew
    // would (its grids name their columns again when told of the change).
    if (TCustomDoc *d = Doc())
        d->SetLang(FLang);
    // An open window takes the texts of the new language: the header's, its own, its title
    // and its record status.
    TBasicDataManager::ApplyHeaderTexts(this);
    if (!IsEmbeded() && FModule->Report())
        FModule->Report()->NameDocReports(FLang);
    LoadMyFormStrings();
    // The buttons a window added to the toolbar take the general texts of their names.
    if (ToolBar7 && !IsEmbeded())
        for (QToolButton *b : ToolBar7->findChildren<QToolButton *>())
            if (const QString t = docFormGeneralText(b->objectName()); !b->objectName().isEmpty() && !t.isEmpty())
                b->setText(t);
    // The line's stock caption is a general text, given after the window's own texts.
    if (auto *stock = findChild<QLabel *>(QStringLiteral("LblItemStock")))
        if (const QString t = docFormGeneralText(stock->objectName()); !t.isEmpty())
            stock->setText(t);
    if (!IsEmbeded()) {
        setWindowTitle(GetFormCaption());
        ShowRecordStatus();
    }
}

void TFrm_DocForm::AdjustButtons()
{
    const QList<QImage> small = docFormImages(DbImgList16);
    // The small list sets the measure for an embedded window, with 16 when it is empty. At a
    // height of 16 the bars are 28 high and the buttons 20 by 20.
    const int h = small.isEmpty() ? 16 : small.first().height();
    if (IsEmbeded()) {
        ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
        ToolBar1->setFixedHeight(h + 12);
    }
    for (QToolBar *t : std::as_const(FToolBars)) {
        if (IsEmbeded()) {
            t->setToolButtonStyle(Qt::ToolButtonIconOnly);
            t->setIconSize(QSize(h, h));
            t->setFixedHeight(h + 12);
            for (QToolButton *b : t->findChildren<QToolButton *>()) {
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
                b->setMinimumHeight(0);
                b->setFixedSize(h + 4, h + 4);
            }
        } else {
            t->setIconSize(QSize(24, 24));
        }
    }
    // Every button shows its picture from the list of the window's size.
    for (QToolButton *b : std::as_const(FOwnButtons))
        SetButtonImage(b, b->property("ImageIndex").toInt());
    // Replaces the fixed height from the constructor with what ToolBar1 needs in the style chosen
    // above, so this has to follow the loop over the bars.
    ButtonsPanel->setFixedHeight(ToolBar1->sizeHint().height() + 2);
    const bool list = FModule && FModule->UseDocList();
    for (QToolBar *t : {ToolBar6, ToolBar5, ToolBar4, ToolBar3, ToolBar2, ToolBar8})
        t->setVisible(list);
}

void TFrm_DocForm::AdjustStatus()
{
    // The numbers of the panels are used elsewhere. With two panels kept, the four added here are
    // 2 to 5: ShowRecordStatus writes into 2, and DrawStatus draws the icons in 3 and 4. A panel
    // added before them would shift all of these.
    if (StatusPanelCount() > 2)
        DeleteLastStatusPanel();
    SetStatusPanelWidth(0, 100);
    CreateStatusPanel(80, Qt::AlignCenter);
    CreateStatusPanel(34, Qt::AlignCenter);
    CreateStatusPanel(34, Qt::AlignCenter);
    CreateStatusPanel(100, Qt::AlignCenter);
}

void TFrm_DocForm::ShowRecordStatus()
{
    if (!FModule)
        return;
    TCustomDoc *doc = Doc();
    // A document not saved yet has no place in the list, so the text of the "new" button stands
    // where the position would be.
    if (doc && doc->Data() && doc->Data()->IsNew()) {
        DisplayStatusMsg(2, docFormGeneralText(QStringLiteral("BtnNew")));
        return;
    }
    // Without a list the panel is left as it is. OnNotify blanks it before calling here, so no
    // position of an earlier document stays behind.
    if (!FModule->UseDocList())
        return;
    TBaseDocIdsList *list = FModule->DocList();
    // A missing list and an empty one both show "0 / 0".
    const int count = list ? list->Count() : 0;
    const int current = count > 0 && list ? list->Current() : 0;
    DisplayStatusMsg(2,
                     QStringLiteral("%1 / %2").arg(QString::number(count > 0 ? current : 0), QString::number(count)));
}

// Gives the picture number for one of the two icon panels: index 0 tells whether the document can
// be changed, index 1 the state of the record. With -1 DoDrowIcon draws nothing.
int TFrm_DocForm::GetDocStatusIcon(int Index)
{
    TCustomDoc *doc = Doc();
    if (!doc)
        return -1;
    if (Index == 0)
        return doc->Updatable() ? 1 : 0;
    if (Index == 1) {
        TDocBasic *h = doc->Data();
        if (!h)
            return -1;
        // The first state that holds wins, so the order is the rank. A document both posted and
        // printed shows 7, and a deleted one shows 3 even if it was posted. Saved, 4, is what
        // remains when none of the others holds.
        if (h->IsNew())
            return 2;
        if (h->Deleted())
            return 3;
        if (h->Posted())
            return 7;
        if (h->IsSystem())
            return 6;
        if (h->Printed())
            return 5;
        return 4;
    }
    return -1;
}

void TFrm_DocForm::DrawStatus(QPainter *Canvas, const QRect &Rect, int Panel)
{
    if (Panel == 3 || Panel == 4) {
        // Panels 3 and 4 become index 0 and 1 of GetDocStatusIcon.
        DoDrowIcon(Canvas, Rect, GetDocStatusIcon(Panel - 3));
        return;
    }
    // The text panels after the icons are drawn here too (the base draws only the first
    // three itself).
    Canvas->drawText(Rect, Qt::AlignCenter, StatusPanelText(Panel));
}

void TFrm_DocForm::DoDrowIcon(QPainter *Canvas, const QRect &Rect, int ImageIndex)
{
    Canvas->setPen(Qt::NoPen);
    Canvas->setBrush(Qt::NoBrush);
    const QList<QImage> imgs = docFormImages(DocStateImgListIndex);
    // This also covers an application list that is shorter than the number asked for. The side of
    // the icon is kept between 8 and 16: a panel 20 high gives 16, one 12 high gives 10, and one 6
    // high still gives 8.
    if (ImageIndex >= 0 && ImageIndex >= imgs.size()) {
        // No picture of the application's: the desktop's, as high as the panel allows.
        const int side = std::clamp(Rect.height() - 2, 8, 16);
        const QIcon icon = ThemeIcon(docStateIconName(ImageIndex));
        if (!icon.isNull())
            icon.paint(Canvas, QRect(Rect.left(), Rect.top() + 1, side, side), Qt::AlignLeft | Qt::AlignTop);
        return;
    }
    if (ImageIndex < 0)
        return;
    // The list's pictures keep magenta as their see-through colour.
    QImage img = imgs.at(ImageIndex).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(0xFF, 0x00, 0xFF);
    for (int y = 0; y < img.height(); ++y) {
        // The conversion to ARGB32 above is what allows a row to be read as QRgb values. Colours
        // are compared without their alpha byte, since the converted pixels carry one, and a match
        // becomes 0, which is fully transparent.
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
    }
    Canvas->drawImage(QPoint(Rect.left(), Rect.top() + 1), img);
}

// Leaves the button panel out of the height the base class reports. The panel counts only while it
// is really on screen, so before the window is shown the full height is returned.
int TFrm_DocForm::GetFormClientHeight()
{
    const int h = TDocForm::GetFormClientHeight();
    return ButtonsPanel->isVisible() ? h - ButtonsPanel->height() : h;
}

// Keeps the buttons, the two extra tabs and the deleted mark, with all they contain, out of the
// window's own texts. Button captions come from the general texts and field captions from the
// document type, so they are not texts of this window.
bool TFrm_DocForm::CanSaveStrings(QObject *Component) const
{
    for (QObject *p : {static_cast<QObject *>(ButtonsPanel), static_cast<QObject *>(tsAttachments),
                       static_cast<QObject *>(PanDeleted), static_cast<QObject *>(tsCustomFlds)})
        if (IsChildOrSameComponent(p, Component))
            return false;
    return TDocForm::CanSaveStrings(Component);
}

// The title is the name of the document type in the window's language, and empty when there is no
// document or its type has no names.
QString TFrm_DocForm::GetFormCaption()
{
    TCustomDoc *doc = Doc();
    TDocType *t = doc ? doc->TypeData() : nullptr;
    return t && t->Names() ? t->Names()->AL(FLang) : QString();
}

bool TFrm_DocForm::UseToolbar() const
{
    return ButtonsPanel->isVisibleTo(const_cast<TFrm_DocForm *>(this));
}

void TFrm_DocForm::SetUseToolbar(bool Value)
{
    ButtonsPanel->setVisible(Value);
}

void TFrm_DocForm::UseBarcode(std::function<void(TCustomDoc *Doc)> Proc)
{
    // Passing an empty function takes the barcode button away again.
    FBarcodeProc = std::move(Proc);
    SetButtonVisible(btnBarCode, bool(FBarcodeProc));
}

void TFrm_DocForm::ShowHideBtnDelete(bool Show)
{
    // The button is hidden through its action, and its bar goes with it so that no empty strip is
    // left in the panel.
    SetButtonVisible(BtnDelete, Show);
    ToolBar9->setVisible(Show);
}

// ---------------------------------------------------------------------------------
// Actions

TCustomDoc *TFrm_DocForm::GetDoc() const
{
    return FModule ? FModule->Doc() : nullptr;
}

// The window is read-only when it was set so or when its document refuses changes. Without a
// document only the window's own setting counts.
bool TFrm_DocForm::GetReadOnly()
{
    TCustomDoc *doc = Doc();
    return FReadOnly || (doc && !doc->Updatable());
}

void TFrm_DocForm::DoNewFromDoc()
{
    if (FModule && TakeTypedCells())
        FModule->DocNewFromDoc();
}

void TFrm_DocForm::GotoDoc(const QVariantList &Params, qint64 DocId)
{
    Q_UNUSED(Params);
    if (FModule)
        FModule->DocLoad(DocId);
}

void TFrm_DocForm::DoDeleteDoc()
{
    if (!FModule)
        return;
    // Tested before the module is asked, so that the user reads the reason and the document is not
    // touched.
    if (GetReadOnly()) {
        SayReadOnly();
        return;
    }
    FModule->DocDelete();
}

QString TFrm_DocForm::ReadOnlyText()
{
    TCustomDoc *doc = Doc();
    TDocBasic *h = doc ? doc->Data() : nullptr;
    // Posted is tested before made by the system, in the same rank as the status icon, so that the
    // message and the icon name the same reason when both hold.
    if (h && h->Posted())
        return TMyErrorList::GetMsgById(QStringLiteral("DocReadOnlyPosted"));
    if (h && h->IsSystem())
        return TMyErrorList::GetMsgById(QStringLiteral("DocBySystem"));
    return TMyErrorList::GetMsgById(QStringLiteral("DocReadOnly"));
}

void TFrm_DocForm::SayReadOnly()
{
    // A document that cannot change here says so, and why, instead of ignoring the key.
    MsgBox(ReadOnlyText(), {msbOk}, msiInformation);
}

void TFrm_DocForm::DoExportDoc()
{
    TCustomDoc *doc = Doc();
    if (!doc || !FSaveFileDialog || !TakeTypedCells())
        return;
    const QString file = FSaveFileDialog(this, SaveTitle("Export the document", "تصدير المستند"),
                                         QStringLiteral("XML File (*.xml)"), QString());
    if (file.isEmpty())
        return;
    // The exporter is made only after a file was chosen. A document type without one gives null,
    // and nothing is written.
    std::unique_ptr<TBaseImportExport> exporter = doc->CreateExporter();
    if (exporter)
        exporter->DoExportDoc(file);
}

void TFrm_DocForm::DoImportDoc()
{
    TCustomDoc *doc = Doc();
    if (!doc || !FOpenFileDialog)
        return;
    // The refusal comes before the file dialog, so that nobody picks a file for a document that
    // cannot take it.
    if (GetReadOnly()) {
        SayReadOnly();
        return;
    }
    const QString file = FOpenFileDialog(this, QStringLiteral("XML File (*.xml)"));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    std::unique_ptr<TBaseImportExport> exporter = doc->CreateExporter();
    if (exporter)
        exporter->DoImportDoc(file);
}

void TFrm_DocForm::DoHistory()
{
    if (FModule)
        FModule->DocShowHistory(this);
}

void TFrm_DocForm::DoFindDoc()
{
    if (FModule)
        FModule->DocSearch({});
}

void TFrm_DocForm::DoMove(int Kind)
{
    // TakeTypedCells stands last because it changes the document: it runs only when the module
    // works with a list. A refused cell then keeps the user on the present document.
    if (!FModule || !FModule->UseDocList() || !TakeTypedCells())
        return;
    TBaseDocIdsList *list = FModule->DocList();
    if (!list)
        return;
    switch (Kind) {
    case mvTypeFirst:
        list->First();
        break;
    case mvTypePrevious:
        list->Previous();
        break;
    case mvTypeNext:
        list->Next();
        break;
    case mvTypeLast:
        list->Last();
        break;
    default:
        break;
    }
}

void TFrm_DocForm::DoCancelNewDoc()
{
    // Starts the document again on itself: no question about what was typed.
    TCustomDoc *doc = Doc();
    // AfterNew belongs to a document that really started again, so it is skipped when DoNew
    // refuses.
    if (doc && doc->DoNew())
        doc->AfterNew();
}

void TFrm_DocForm::DoNewDoc()
{
    if (FCanAddNew && FModule && TakeTypedCells())
        FModule->DocNew();
}

void TFrm_DocForm::DoPrintPreview()
{
    if (FModule && TakeTypedCells())
        FModule->DocPrintPreview();
}

void TFrm_DocForm::DoPrintNonDefault(int N)
{
    // The range is tested before the typed cells are taken, so a wrong number leaves the document
    // untouched.
    if (FModule && N >= 1 && N <= 4 && TakeTypedCells())
        FModule->DocPrintMore(N);
}

void TFrm_DocForm::DoUnPrint()
{
    if (!FModule || !FModule->DocUnPrint())
        return;
    // The status bar draws the printed state as an icon, so it is painted again at once, before
    // the message that the work is done.
    GlobalStatusBar1()->repaint();
    if (AppBaseHelper)
        AppBaseHelper->Msg_Done();
}

void TFrm_DocForm::DoReloadDoc()
{
    TCustomDoc *doc = Doc();
    if (!FModule || !doc)
        return;
    // Undo drops what was typed: it never offers to save it.
    if (doc->DocId() == 0 && DontAskOnCancelNew())
        DoCancelNewDoc();
    else
        FModule->DocUndo();
}

void TFrm_DocForm::DoSaveDoc()
{
    if (!FModule || !TakeTypedCells())
        return;
    if (GetReadOnly()) {
        SayReadOnly();
        return;
    }
    bool saved = false;
    {
        // A refusal of the server during the save says first that nothing was saved.
        const QString heading =
            AppBaseHelper ? AppBaseHelper->GlobalTexts_(QStringLiteral("DocNotSavedServer")) : QString();
        // The present heading is kept so that it can be put back. A text equal to its own key
        // counts as missing, and the heading then stays as it was.
        const QString kept = AppBaseHelper ? AppBaseHelper->DbErrorHeading() : QString();
        if (AppBaseHelper && heading != QLatin1String("DocNotSavedServer"))
            AppBaseHelper->SetDbErrorHeading(heading);
        // Runs at the end of the block however DocSave ends, by an exception too. Without it,
        // later database errors outside a save would also say that the document was not saved.
        const auto restore = qScopeGuard([kept] {
            if (AppBaseHelper)
                AppBaseHelper->SetDbErrorHeading(kept);
        });
        saved = FModule->DocSave();
    }
    if (!saved)
        SaySaveLost();
    // The first save ends the state of a new document, so the panel changes from the text for new
    // to the position in the list.
    if (FModule->UseDocList())
        ShowRecordStatus();
}

// Takes the typed values of all grids in the window, however deeply they are nested, and then
// those of the code boxes. The first refusal ends the walk; grids already taken keep their new
// values. Callers must stop their action when the answer is false.
bool TFrm_DocForm::TakeTypedCells()
{
    // The value being typed into a cell is what the user sees: what works on the document
    // or leaves it works on that value, as after Enter. A value the cell refuses stops it.
    const QList<TCustomVGrid *> grids = findChildren<TCustomVGrid *>();
    for (TCustomVGrid *g : grids)
        if (!g->CommitTypedValue())
            return false;
    // So is a code typed into a code box (a party, an account) and not yet looked up.
    return masterdata::TCodeBox::CommitAll(this);
}

void TFrm_DocForm::SaySaveLost()
{
    // The save ran in its transaction and was rolled back: the document stays in the window
    // as typed. Without the server nothing else says so (a connection closed by an earlier
    // press fails before any statement), so the person learns here that nothing was saved.
    TCustomDoc *doc = Doc();
    TAbstractDbEngine *e = doc ? doc->DbEngine() : nullptr;
    if (!e || !AppBaseHelper)
        return;
    const int no = e->ErrorNo();
    // Speaks only when the connection is gone or the error is one of the connection. With a
    // working connection and another error this method stays silent.
    if (e->Connected() && !TAppBaseHelper::IsConnectionError(no))
        return;
    // The engine's message is passed on only with an error number; without one it could belong to
    // nothing, so an empty text goes in.
    MsgError(AppBaseHelper->SaveLostText(no != 0 ? e->ErrorMsg() : QString()));
}

void TFrm_DocForm::DoSilentPrint()
{
    if (FModule && TakeTypedCells())
        FModule->DocPrint();
}

void TFrm_DocForm::DoSilentPrint2()
{
    if (FModule && TakeTypedCells())
        FModule->DocPrint2();
}

void TFrm_DocForm::FindDocByOrder()
{
    if (FModule && FModule->UseDocList() && TakeTypedCells())
        if (TBaseDocIdsList *list = FModule->DocList())
            list->SelectRecord();
}

void TFrm_DocForm::PrintClick()
{
    // The print button previews the default layout, as F7 does (and says so when it cannot).
    DoPrintPreview();
}

// ---------------------------------------------------------------------------------
// What the module tells

void TFrm_DocForm::OnNotify(void *Comp, TDocCompAction Action)
{
    // The document as a whole; its components' own notifications change nothing here.
    if (Comp && Comp != static_cast<void *>(static_cast<TDoc *>(Doc())))
        return;
    // Blanked first, because ShowRecordStatus leaves the panel alone for a document without a
    // list.
    DisplayStatusMsg(2, QString());
    ShowRecordStatus();
    switch (Action) {
    case dcaNew:
        // The document shown before may have been a deleted one, so its mark is taken away before
        // the new document appears.
        HideDeletedMark();
        OnDocLoad();
        break;
    case dcaLoad:
        if (TCustomDoc *doc = Doc()) {
            // A deleted document can still be reached and loaded, so the mark follows the state of
            // the record and not only the act of deleting.
            if (doc->Data() && doc->Data()->Deleted())
                ShowDeletedMark();
            else
                HideDeletedMark();
        }
        OnDocLoad();
        break;
    case dcaDelete:
        ShowDeletedMark();
        break;
    // Saving and printing change only the state, and the status bar work around this switch covers
    // that.
    default:
        break;
    }
    // The icons are worked out while they are drawn, so a changed state shows only after a repaint
    // of the bar and the labels in it.
    GlobalStatusBar1()->update();
    for (QWidget *w : GlobalStatusBar1()->findChildren<QLabel *>())
        w->update();
}

void TFrm_DocForm::OnDocLoad()
{
    DisplayCustomFields();
    DisplayDocAttachments();
}

void TFrm_DocForm::ShowDeletedMark()
{
    PanDeleted->adjustSize();
    // Centres the mark in the area below the buttons. In a window 780 wide, a mark 400 wide gets
    // its left edge at 190. It is raised afterwards, since widgets made later would otherwise
    // cover it.
    PanDeleted->move((width() - PanDeleted->width()) / 2, (GetFormClientHeight() - PanDeleted->height()) / 2);
    PanDeleted->show();
    PanDeleted->raise();
}

void TFrm_DocForm::HideDeletedMark()
{
    PanDeleted->hide();
}

bool TFrm_DocForm::DeletedMarkVisible() const
{
    return PanDeleted->isVisibleTo(const_cast<TFrm_DocForm *>(this));
}

void TFrm_DocForm::resizeEvent(QResizeEvent *e)
{
    TDocForm::resizeEvent(e);
    if (DeletedMarkVisible())
        ShowDeletedMark();
}

void TFrm_DocForm::closeEvent(QCloseEvent *e)
{
    TDocForm::closeEvent(e);
    // The base class may refuse the close, and the window must then keep its state.
    if (!e->isAccepted())
        return;
    // A modal window is only hidden; any other is freed (a maximised child first
    // restored).
    if (isModal()) {
        // Takes back the attribute set in the constructor, which would free the window as soon as
        // the close is accepted.
        setAttribute(Qt::WA_DeleteOnClose, false);
        return;
    }
    if (isMaximized())
        showNormal();
}

// ---------------------------------------------------------------------------------
// Keys

void TFrm_DocForm::DoFunctionKey(int Key)
{
    // Keys act once, when released.
    if (KeyIsDown)
        return;
    // The keys are counted from F1, so the number added is one less than the key's own: F1 + 1 is
    // F2, F1 + 6 is F7 and F1 + 11 is F12. Keys not named here go on to the base class.
    switch (Key) {
    case VK::F1 + 1:
        AddChild();
        break;
    case VK::F1 + 2:
        ContinueSearchForChild();
        break;
    case VK::F4:
        CreateAndAddChild();
        break;
    case VK::F5:
        AddChildren();
        break;
    case VK::F1 + 6:
        DoPrintPreview();
        break;
    case VK::F1 + 7:
        DoSilentPrint();
        break;
    case VK::F1 + 8:
        GotoLastChild();
        break;
    case VK::F1 + 11:
        DoSaveFormStrings();
        break;
    default:
        TDocForm::DoFunctionKey(Key);
        break;
    }
}

void TFrm_DocForm::DoCtrlKey(int Key)
{
    switch (Key) {
    case 'N':
        DoNewDoc();
        break;
    case 'S':
        DoSaveDoc();
        break;
    case 'D':
        DoDeleteDoc();
        break;
    case 'U':
        DoReloadDoc();
        break;
    case 'P':
        DoSilentPrint();
        break;
    case '1':
    case '2':
    case '3':
    case '4':
        // The digit's character code becomes its number: '3' less '0' gives 3.
        DoPrintNonDefault(Key - '0');
        break;
    case VK::F1 + 7:
        DoUnPrint();
        break;
    case 'G':
        FindDocByOrder();
        break;
    case 'H':
        DoHistory();
        break;
    case 'F':
        SearchDocForChild();
        break;
    case 'I':
        DoImportChildren();
        break;
    default:
        TDocForm::DoCtrlKey(Key);
        break;
    }
}

void TFrm_DocForm::DoAltKey(int Key)
{
    // The arrows keep their meaning in both languages, Right for the first document and Left for
    // the last; LangChanged swaps only the pictures of the buttons.
    switch (Key) {
    case VK::Right:
        DoMove(mvTypeFirst);
        break;
    case VK::Up:
        DoMove(mvTypePrevious);
        break;
    case VK::Down:
        DoMove(mvTypeNext);
        break;
    case VK::Left:
        DoMove(mvTypeLast);
        break;
    case 'F':
        DoFindDoc();
        break;
    case 'I':
        DoImportDoc();
        break;
    case 'E':
        DoExportDoc();
        break;
    case VK::F1 + 7:
        DoSilentPrint2();
        break;
    default:
        TDocForm::DoAltKey(Key);
        break;
    }
}

// ---------------------------------------------------------------------------------
// The tabs

void TFrm_DocForm::SetupMoreData()
{
    // The cast relies on the vertical layout the constructor gave the client area.
    auto *outer = static_cast<QVBoxLayout *>(ClientArea()->layout());
    const int before = tsDocData->height();
    // The document panel is moved, not made again, so the controls a window has put on it keep
    // their contents. The tab widget then takes its place and its stretch in the outer layout.
    outer->removeWidget(PanMainBack);
    tsDocData->layout()->addWidget(PanMainBack);
    outer->addWidget(pgcMainHolder, 1);
    pgcMainHolder->show();
    pgcMainHolder->setCurrentIndex(0);
    // The window grows by what the tabs take.
    const int tabs = pgcMainHolder->tabBar()->sizeHint().height();
    Q_UNUSED(before);
    // If the tab bar needs 30, a window 560 high becomes 590, so the document page loses no height
    // to the tabs.
    resize(width(), height() + tabs);
}

void TFrm_DocForm::SetupAttachment()
{
    pgcMainHolder->setTabVisible(1, true);
    // Prepares the icons that AttachAddToList picks from by file type.
    GetSystemImageLists();
}

// The attachments list of the document; none when it keeps no attachments.
static TAttachmentItems *AttachItemsOf(TCustomDoc *Doc)
{
    auto *c = Doc ? dynamic_cast<TBaseDocAttachments *>(Doc->Attachments()) : nullptr;
    return c ? c->Items() : nullptr;
}

// Builds the rows anew from the document's attachments. Rows keep the addresses of the items, so
// they must be rebuilt whenever the document's list is filled again; OnDocLoad does this for each
// new or loaded document.
void TFrm_DocForm::DisplayDocAttachments()
{
    TCustomDoc *doc = Doc();
    if (!doc || !doc->Attachments())
        return;
    try {
        ListView1->clear();
        if (TAttachmentItems *items = AttachItemsOf(doc))
            for (int i = 0; i < items->Count(); ++i)
                AttachAddToList(items->Items(i));
    } catch (...) {
        // The list keeps what it showed.
    }
}

void TFrm_DocForm::AttachAddToList(TAttachmentItem *Item)
{
    if (!Item)
        return;
    QString file = Item->AttachFileName();
    // A stored attachment not fetched yet: its type still comes from its name.
    if (!QFileInfo::exists(file))
        file = TmpPath() + QFileInfo(file).fileName();
    const int icon = GetSystImgListIndex(file);
    auto *row = new QTreeWidgetItem(ListView1);
    row->setText(0, Item->AttachName());
    // A file type without an icon, or a number outside the icon list, leaves the row without a
    // picture.
    if (icon >= 0 && size_t(icon) < SystemImageLists.Icons.size())
        row->setIcon(0, SystemImageLists.Icons[size_t(icon)]);
    row->setText(1, GetFileTypeName(file));
    // The row stores only the address of the item and does not own it. RowAttachment checks the
    // address against the document's list before it is used.
    row->setData(1, Qt::UserRole, QVariant::fromValue(quintptr(Item)));
    row->setText(2, FormatFileSize(quint32(Item->AttachSize())));
}

// The attachment of the selected row; none without a selection or when the row's
// attachment is no longer in the document's list.
static TAttachmentItem *RowAttachment(QTreeWidgetItem *Row, TAttachmentItems *Items)
{
    if (!Row || !Items)
        return nullptr;
    // The address is only compared with the items of the list, never followed, until it is found
    // there. A row left over from an earlier list therefore gives null instead of a pointer to a
    // freed item.
    auto *p = reinterpret_cast<TAttachmentItem *>(Row->data(1, Qt::UserRole).value<quintptr>());
    return p && Items->IndexOf(p) >= 0 ? p : nullptr;
}

void TFrm_DocForm::OpenAttachment()
{
    TAttachmentItems *items = AttachItemsOf(Doc());
    QTreeWidgetItem *row = ListView1->currentItem();
    if (!items || !row)
        return;
    TAttachmentItem *a = RowAttachment(row, items);
    if (!a) {
        // The row's item is gone, so the list is filled again and the row at the same place is
        // tried. The index must be read first, because filling the list deletes the row.
        const int index = ListView1->indexOfTopLevelItem(row);
        DisplayDocAttachments();
        row = ListView1->topLevelItem(index);
        if (!row)
            return;
        ListView1->setCurrentItem(row);
        ListView1->scrollToItem(row);
        a = RowAttachment(row, items);
        if (!a)
            return;
    }
    QString file = a->AttachFileName();
    // An attachment not on disk is written into the temporary folder under its own file name and
    // opened from there. A copy already there is written again, and a failed write opens nothing.
    if (!QFileInfo::exists(file)) {
        file = TmpPath() + QFileInfo(file).fileName();
        if (!a->SaveToFile(file))
            return;
    }
    Shell(file, QString());
}

void TFrm_DocForm::AddAttachment()
{
    TCustomDoc *doc = Doc();
    // Adding needs this narrower class, while showing and removing work with any
    // TBaseDocAttachments. A document with another kind of attachments can show them but takes no
    // new ones here.
    auto *attach = doc ? dynamic_cast<TDocAttachments *>(doc->Attachments()) : nullptr;
    if (!attach || !FOpenFileDialog)
        return;
    const QString file = FOpenFileDialog(this, QStringLiteral("All Files (*)"));
    if (file.isEmpty())
        return;
    TAttachmentItem *a = attach->AddItem(file);
    if (!a)
        return;
    a->SetAttachName(QFileInfo(file).fileName());
    AttachAddToList(a);
}

void TFrm_DocForm::RemoveAttachment()
{
    TAttachmentItems *items = AttachItemsOf(Doc());
    QTreeWidgetItem *row = ListView1->currentItem();
    TAttachmentItem *a = RowAttachment(row, items);
    // The document's list decides: the row goes only after the item was really removed. Deleting a
    // QTreeWidgetItem also takes it out of its tree.
    if (!a || !items->Remove(a))
        return;
    delete row;
}

void TFrm_DocForm::SaveAttachmentAs()
{
    TAttachmentItem *a = RowAttachment(ListView1->currentItem(), AttachItemsOf(Doc()));
    // The row is checked before the dialog opens, so a row whose attachment is gone asks for no
    // file name.
    if (!a || !FSaveFileDialog)
        return;
    const QString file = FSaveFileDialog(this, SaveTitle("Save the attachment", "حفظ المرفق"),
                                         QStringLiteral("All Files (*)"), a->AttachFileName());
    if (!file.isEmpty())
        a->SaveToFile(file);
}

void TFrm_DocForm::SetupCustomFields()
{
    pgcMainHolder->setTabVisible(2, true);
    TCustomDoc *doc = Doc();
    if (!doc)
        return;
    auto *holder = new TMyFieldsHolder(tsCustomFlds, FLang);
    holder->setObjectName(QStringLiteral("FHolder"));
    tsCustomFlds->layout()->addWidget(holder);
    // The definitions come from the document type and not from the document, so they are set once
    // here, while the values change with each document. Without a type the panel has no fields.
    holder->SetJsonText(doc->TypeData() ? doc->TypeData()->CustomFlds() : QString());
    FHolder = holder;
    // The document keeps this pointer, and the destructor clears it before the holder ends.
    doc->SetFieldsHolder(FHolder);
    // The first document was loaded or started before the holder existed, and the call from
    // OnDocLoad did nothing then, so its values are shown now.
    DisplayCustomFields();
}

void TFrm_DocForm::DisplayCustomFields()
{
    TCustomDoc *doc = Doc();
    // OnDocLoad calls this for every document, also in windows without custom fields and before
    // the tab is set up; a missing holder simply ends it.
    if (!FHolder || !doc || !doc->Data())
        return;
    try {
        // Made again first: a field the document has no value for shows empty, not the
        // value of the document shown before.
        FHolder->FreeFieldsControls();
        FHolder->CreateFieldsControls();
        FHolder->SetFieldsValues(doc->Data()->CustomFldsValue());
    } catch (...) {
        // The tab keeps what it showed.
    }
}
