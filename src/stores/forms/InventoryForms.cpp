/*
 * Builds the windows of a stock count: a staged window with a list of count sheets and an embedded
 * sheet editor, a single-grid window, and the windows of the documents that settle a count's
 * differences. Saving a sheet notifies the staged window, which reloads its list; finishing the
 * count loads the result rows and splits them by sign into shortage and surplus. Either count
 * window can then ask its module to make a settlement. The grids of the staged window keep no
 * text: they read the document's list or FResult as they draw, so new data needs a row count and a
 * redraw. The sheet's module must be given the count before a sheet is opened.
 */
#include "stores/forms/InventoryForms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/ComponentProps.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocType.h"
#include "documents/forms/BasicDataManager.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/InventoryDoc.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// The object name matters as much as the panel: setTabCaptions finds a page's caption by it. A
// null Parent is allowed for the tab pages, which get their parent when addTab takes them.
QWidget *invPanel(QWidget *Parent, const QString &Name)
{
    auto *w = new QWidget(Parent);
    w->setObjectName(Name);
    return w;
}

// Captions of the count windows' own controls in both languages; texts stored for the
// window win over them.
const std::initializer_list<TFormText> &countTexts()
{
    // The first text is a key of one of three sorts: a control or page name, a grid name with a
    // column number ("GridResult.3"), or a word that only countText asks for ("NoBatch"). The grid
    // handlers build the column keys from the number of the column, so moving a column means
    // renumbering its key. The list is static because callers get a reference to it.
    static const std::initializer_list<TFormText> texts = {
        {"tsInputOperations", "Input operations", "عمليات الإدخال"},
        {"tsCountResult", "Count result", "نتيجة الجرد"},
        {"tsShortage", "Shortage", "العجز"},
        {"tsSurplus", "Surplus", "الزيادة"},
        {"BtnFinish", "Finish count", "إنهاء الجرد"},
        {"BtnShortage", "Shortage adjustment", "تسوية العجز"},
        {"BtnSurplus", "Surplus adjustment", "تسوية الزيادة"},
        {"BtnExcess", "Surplus adjustment", "تسوية الزيادة"},
        {"GridSubDocs.1", "Date", "التاريخ"},
        {"GridSubDocs.2", "Document no.", "رقم المستند"},
        {"GridSubDocs.3", "Items", "عدد الأصناف"},
        {"GridSubDocs.4", "Status", "الحالة"},
        {"GridResult.1", "Code", "الكود"},
        {"GridResult.2", "Name", "الاسم"},
        {"GridResult.3", "Book", "الرصيد الدفتري"},
        {"GridResult.4", "Expected", "المتوقع"},
        {"GridResult.5", "Counted", "الفعلي"},
        {"GridResult.6", "Difference", "الفرق"},
        {"GridResult.7", "Value", "القيمة"},
        {"GridResult.8", "Batch", "التشغيلة"},
        {"NoBatch", "No batch", "بدون تشغيلة"},
        {"LblShortageDoc", "Not settled yet", "لم تتم التسوية بعد"},
        {"LblSurplusDoc", "Not settled yet", "لم تتم التسوية بعد"},
        {"LblSettledBy", "Settled by %s", "تمت التسوية بالمستند %s"},
    };
    return texts;
}

// The three arrays and the texts in Show share one order: count then value, for excess, shortage
// and difference. A change of order in one has to be made in all of them, or a figure appears
// under another's label.
const char *const TotalNames[6] = {"EdtExcessC", "EdtExcessV", "EdtShortageC", "EdtShortageV", "EdtDifferenceC",
                                   "EdtDifferenceV"};
const char *const TotalLatin[6] = {"Excess items", "Excess value", "Short items", "Shortage value",
                                   "Differences", "Differences value"};
const char *const TotalArabic[6] = {"أصناف الزيادة", "قيمة الزيادة", "أصناف العجز", "قيمة العجز", "الفروقات",
                                    "قيمة الفروقات"};

// Rounds for display only: 12.3456 reads 12.35, and the stored amount is untouched.
QString moneyText(Money V)
{
    return QString::number(V.toDouble(), 'f', 2);
}

// A quantity as a person writes it: no trailing zeros after the point.
QString qtyText(Money V)
{
    // Starts from three fixed decimals, so 2.5 is first "2.500" and anything finer than a
    // thousandth is rounded away.
    QString t = QString::number(V.toDouble(), 'f', 3);
    // The test for a point ends the loop once the point itself is cut: "10.000" shrinks to "10."
    // and then "10", and the zero of the ten stays.
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

// Looks a name up in the built-in table alone, without the texts stored for the window. An unknown
// name gives an empty text, which leaves a heading or label blank.
QString countText(const char *Name, TLangOption Lang)
{
    for (const TFormText &t : countTexts())
        if (QLatin1String(t.Name) == QLatin1String(Name))
            return QString::fromUtf8(Lang == loArabic ? t.Arabic : t.Latin);
    return QString();
}

// Which of a tab widget's pages a widget is, for captions by name.
void setTabCaptions(QTabWidget *Tabs, TLangOption Lang)
{
    // A tab's caption belongs to the tab widget and not to the page, so it is set by index after
    // matching the page's object name. A page whose name is not in the table keeps the caption it
    // has.
    for (int i = 0; i < Tabs->count(); ++i) {
        const QString name = Tabs->widget(i)->objectName();
        for (const TFormText &t : countTexts())
            if (name == QLatin1String(t.Name))
                Tabs->setTabText(i, QString::fromUtf8(Lang == loArabic ? t.Arabic : t.Latin));
    }
}

// The shortage and surplus buttons: when the count may be adjusted, the user is asked
// whether to end its changes; on yes the adjustment is made from the count's result and
// saved, and its number told.
void askEndInventory(TSimpleBaseForm *Form, TInventoryModule *Module, int Kind)
{
    // Kind is -1 for the shortage and 1 for the surplus, as the buttons pass it. Module is null
    // when the window's module is not a count module, and then nothing is asked.
    if (!Module || !Module->CanMakeDocFixInventory(Kind))
        return;
    const QString q = FormMsg(Form, QStringLiteral("NotifyEndInventory"),
                              "The count cannot be changed after the adjustment\\nGo on?",
                              "لن يمكن تعديل الجرد بعد التسوية\\nهل تريد المتابعة؟");
    if (MsgYN(q) != msbYes)
        return;
    // An id of 0 means that no document was made; the method then ends without the closing
    // message.
    const qint64 id = Module->MakeDocFixInventory(Kind, true);
    if (id == 0)
        return;
    // The module answers only the id, so the number a person knows the document by is read from
    // the database.
    TDbObject db(Module->DbEngine());
    const QString code = db.GetValue(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(id)).toString();
    // The store holds what was counted only once the other kind is settled too (or the count
    // found none of it): until then the box names what is still to settle.
    const int other = -Kind;
    TInventoryStoreDoc *count = Module->Doc();
    // Three things must hold for the other kind to be due: there is a count, that kind has no
    // settlement yet, and the count has differences of it. After a shortage settlement (Kind -1)
    // other is 1: with surplus rows still open the surplus reminder is shown, with none the count
    // is reported as settled.
    const bool due = count && !Module->IsInventoryAdjusted(other, count->DocId()) && !Module->DifferencesOfKind(other).empty();
    QString text;
    if (!due)
        text = FormMsg(Form, QStringLiteral("NotifyInventSettled"),
                       "The settlement %s is saved: the store now holds what was counted.",
                       "تم حفظ مستند التسوية %s، وأصبح رصيد المستودع مطابقا للجرد.");
    else if (other == 1)
        text = FormMsg(Form, QStringLiteral("NotifyInventSettledSurplusDue"),
                       "The settlement %s is saved. The count's surplus is still to settle: press \"Surplus "
                       "adjustment\" to bring it into the store.",
                       "تم حفظ مستند التسوية %s. ما زالت زيادة الجرد بحاجة إلى تسوية: اضغط \"تسوية الزيادة\" "
                       "لإدخالها إلى المستودع.");
    else
        text = FormMsg(Form, QStringLiteral("NotifyInventSettledShortageDue"),
                       "The settlement %s is saved. The count's shortage is still to settle: press \"Shortage "
                       "adjustment\" to take it out of the store.",
                       "تم حفظ مستند التسوية %s. ما زال عجز الجرد بحاجة إلى تسوية: اضغط \"تسوية العجز\" "
                       "لإخراجه من المستودع.");
    // The marker is filled in here, after the choice of text, so each of the three messages, and a
    // stored text in its place, has to carry %s where the number belongs.
    MsgBox(text.replace(QStringLiteral("%s"), code), {msbOk}, msiNone);
}

// The stock a count left out, as a person reads it: the item's code, the batch of a counted
// item (or the words for the stock without one; nothing for an item no sheet counts) and
// what the books hold of it; ten at most, then how many more.
QString uncountedBatchesText(const std::vector<TUncountedBatch> &Batches, TLangOption Lang, bool Items = false)
{
    // Keeps the question readable when much stock was left out: 12 entries give ten parts and then
    // "… (+2)".
    constexpr size_t Shown = 10;
    QStringList parts;
    for (size_t i = 0; i < Batches.size() && i < Shown; ++i) {
        const TUncountedBatch &b = Batches[i];
        // One part reads like "A1 B7 (2.5)" for a batch and "A1 (2.5)" for an item, where Items
        // drops both the batch and the words for a missing one.
        parts << b.Code + (Items ? QString() : QLatin1Char(' ') + (b.BatchNo.isEmpty() ? countText("NoBatch", Lang) : b.BatchNo))
                     + QStringLiteral(" (") + qtyText(b.Qty) + QLatin1Char(')');
    }
    if (Batches.size() > Shown)
        parts << QStringLiteral("… (+%1)").arg(Batches.size() - Shown);
    return parts.join(Lang == loArabic ? QStringLiteral("، ") : QStringLiteral(", "));
}

} // namespace

// ---------------------------------------------------------------- totals panel

void TInventoryTotalsPanel::Create(QWidget *Parent, const QString &Name)
{
    // Makes the panel with six label and field pairs but does not place it: the calling window
    // adds Panel to a layout of its own.
    Panel = invPanel(Parent, Name);
    auto *g = new QGridLayout(Panel);
    g->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < 6; ++i) {
        Labels[i] = new QLabel(Panel);
        // Cuts "Edt" from the field's name, so "EdtExcessC" gets the label "LblExcessC".
        Labels[i]->setObjectName(QStringLiteral("Lbl") + QString::fromLatin1(TotalNames[i]).mid(3));
        Edits[i] = new TMyEdit(Panel);
        Edits[i]->setObjectName(QString::fromLatin1(TotalNames[i]));
        Edits[i]->setReadOnly(true);
        Edits[i]->setFocusPolicy(Qt::NoFocus);
        Edits[i]->setFixedWidth(90);
        // Two pairs to a row: i = 3 goes to row 1, with its label in column 2 and its field in
        // column 3. Columns 0 to 3 are taken this way, and the single-grid window puts its buttons
        // in column 4.
        g->addWidget(Labels[i], i / 2, (i % 2) * 2);
        g->addWidget(Edits[i], i / 2, (i % 2) * 2 + 1);
    }
    // A first set of captions only; the windows call SetTexts again with their own language when
    // they are created.
    SetTexts(loLatin);
}

void TInventoryTotalsPanel::SetTexts(TLangOption Lang)
{
    for (int i = 0; i < 6; ++i)
        if (Labels[i])
            Labels[i]->setText(QString::fromUtf8(Lang == loArabic ? TotalArabic[i] : TotalLatin[i]));
}

void TInventoryTotalsPanel::Show(TInventoryStoreDoc *Doc)
{
    // Without a document or its inventory data the method leaves the fields as they are, so
    // figures shown before stay in place instead of being cleared.
    TInventoryData *d = Doc ? Doc->InventoryData() : nullptr;
    if (!Panel || !d)
        return;
    // The values are kept as money (four decimals); a person reads them in currency units.
    const QString texts[6] = {QString::number(d->ExcessCount()),     moneyText(d->ExcessValue()),
                              QString::number(d->ShortageCount()),   moneyText(d->ShortageValue()),
                              QString::number(d->DifferenceCount()), moneyText(d->DifferenceValue())};
    for (int i = 0; i < 6; ++i)
        Edits[i]->setText(texts[i]);
}

// ---------------------------------------------------------------- the sheet window

const std::vector<int> TStore_FrmDocSubInventory::MySubFlds = {2, 3, 5, 4, 33};

TStore_FrmDocSubInventory::TStore_FrmDocSubInventory(QWidget *AOwner) : TStore_FrmDocX(AOwner) {}

TStore_FrmDocSubInventory::~TStore_FrmDocSubInventory() = default;

TInventoryModuleSubDoc *TStore_FrmDocSubInventory::SubModule() const
{
    // Null when the window has no module yet or one of another class, which is why the callers
    // test the answer before using it.
    return dynamic_cast<TInventoryModuleSubDoc *>(Module());
}

void TStore_FrmDocSubInventory::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 0;
    ADesignLang = loLatin;
}

TDocModuleClass TStore_FrmDocSubInventory::GetModuleClass() const
{
    // Gives a maker and not a module: the document type is supplied later, by whoever calls it.
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TInventoryModuleSubDoc>(Type); };
}

TCustomVStringGrid *TStore_FrmDocSubInventory::GetWorkGrid() const
{
    return GridItems;
}

void TStore_FrmDocSubInventory::SetWorkFields()
{
    // A pharmacy counts its medicines batch by batch: the batch and its expiry are typed
    // beside the item.
    static const std::vector<int> pharmaFlds = {2, 3, 5, 14, 13, 4, 33};
    const std::vector<int> &flds = TStoreDoc::IsPharma() ? pharmaFlds : MySubFlds;
    // The same list is passed twice, so each column shown in a sheet is also in the list for
    // editing. The count window passes two different lists.
    DoSetWorkFields(flds, flds);
}

QString TStore_FrmDocSubInventory::GetFormCaption()
{
    // The sheet window has no caption of its own (it lives inside the count window).
    return IsEmbeded() ? QString() : TStore_FrmDocX::GetFormCaption();
}

void TStore_FrmDocSubInventory::MyCreate()
{
    // The memo and the grid are made before the base class's creation runs, because GetWorkGrid
    // answers GridItems and must have a grid to give from then on.
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(2);
    Memo1 = new QPlainTextEdit(PanMainBack);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedHeight(50);
    back->addWidget(Memo1);
    PanGrid = invPanel(PanMainBack, QStringLiteral("PanGrid"));
    auto *gl = new QVBoxLayout(PanGrid);
    gl->setContentsMargins(0, 0, 0, 0);
    GridItems = new TVStringGrid(PanGrid);
    GridItems->setObjectName(QStringLiteral("GridItems"));
    GridItems->SetColCount(6);
    // A starting size; OnDocLoad has the grid manager update the row count for the document that
    // is loaded.
    GridItems->SetRowCount(2000);
    GridItems->SetFixedCols(1);
    GridItems->SetFixedRows(1);
    GridItems->SetRowSpansActive(true);
    gl->addWidget(GridItems);
    back->addWidget(PanGrid, 1);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { MemoChanged(); });

    TStore_FrmDocX::MyCreate();
    CreateGridManager();
    SetWorkFields();
    SetButtonVisible(btnImportChildren, true);
    // An embedded sheet is a part of another window and gets no title; GetFormCaption would give
    // an empty one for it anyway.
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

void TStore_FrmDocSubInventory::MakeFormEmbeded()
{
    TStore_FrmDocX::MakeFormEmbeded();
    // Inside the count window the count's list walks the sheets: the window's own moves,
    // search and closing go, with the toolbars that held only them.
    for (QToolButton *b : {BtnFirst, BtnPrev, btnNext, btnLast, BtnGoto, BtnClose, BtnFind, btnBarCode})
        SetButtonVisible(b, false);
    SetButtonVisible(btnImportChildren, true);
    // The buttons that stay keep their captions: the sheet's own toolbar is the only one
    // inside the count window.
    const std::pair<QToolButton *, std::pair<const char *, const char *>> captions[] = {
        {BtnNew, {"New", "جديد"}},         {BtnSave, {"Save", "حفظ"}},     {BtnUndo, {"Undo", "تراجع"}},
        {BtnDelete, {"Delete", "حذف"}},    {BtnPrint, {"Print", "طباعة"}}, {BtnHistory, {"History", "تاريخ"}},
        {BtnImport, {"Import", "استيراد"}}, {btnImportChildren, {"Count", "جرد"}}};
    for (const auto &[button, text] : captions) {
        // A text stored for the application wins over the built-in caption, except on
        // btnImportChildren, which is always named as the count here. Without AppBaseHelper the
        // built-in captions serve for all the buttons.
        const QString stored = AppBaseHelper && button != btnImportChildren
                                   ? AppBaseHelper->GlobalTexts().Values(button->objectName())
                                   : QString();
        button->setText(!stored.isEmpty() ? stored : QString::fromUtf8(FLang == loArabic ? text.second : text.first));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Lifts the limits the button had before, so that no earlier fixed size holds it back
        // while it is resized for its caption.
        button->setMinimumSize(0, 0);
        button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Measured only now because the hint depends on the caption and on the text-only style set
        // above. A hint 40 pixels wide gives a button 48 wide; the height is taken as it is.
        button->setFixedSize(button->sizeHint().width() + 8, button->sizeHint().height());
        button->updateGeometry();
    }
    // Has to follow the hiding of the buttons: a bar is shown only if at least one of its actions
    // is still visible, and a bar with no actions is hidden too.
    for (QToolBar *bar : ButtonsPanel->findChildren<QToolBar *>()) {
        bool any = false;
        for (QAction *a : bar->actions())
            any = any || a->isVisible();
        bar->setVisible(any);
        if (bar->layout())
            bar->layout()->invalidate();
        bar->updateGeometry();
    }
    // Layouts keep the sizes they worked out before. Dropping them first lets adjustSize fit the
    // panel to the bars and buttons that remain.
    if (ButtonsPanel->layout())
        ButtonsPanel->layout()->invalidate();
    ButtonsPanel->adjustSize();
    ButtonsPanel->show();
}

void TStore_FrmDocSubInventory::OnDocLoad()
{
    TStore_FrmDocX::OnDocLoad();
    // setPlainText fires textChanged just as typing does. Without the flag, loading a document
    // would run MemoChanged and write the notes back into the document as if the user had edited
    // them.
    FPuttingNotes = true;
    TCustomDoc *d = Doc();
    Memo1->setPlainText(d && d->Data() ? d->Data()->DocNotes() : QString());
    // The notes can be typed only while there is a document that may still be changed; MemoChanged
    // tests the same condition before it stores anything.
    Memo1->setReadOnly(!d || !d->Updatable());
    FPuttingNotes = false;
    // A load can come before CreateGridManager has run; the memo is filled then, and the grid is
    // left alone.
    if (FGridManager) {
        FGridManager->UpdateRowCount();
        GridItems->InvalidateGrid();
    }
}

// Copies the whole text into the document at each change, so the document's data follow the memo
// while the user types.
void TStore_FrmDocSubInventory::MemoChanged()
{
    if (FPuttingNotes)
        return;
    TCustomDoc *d = Doc();
    if (d && d->Data() && d->Updatable())
        d->Data()->SetDocNotes(Memo1->toPlainText());
}

void TStore_FrmDocSubInventory::DoSaveDoc()
{
    // Takes the memo's text once more before the base class saves, so that what is stored is what
    // the memo shows at that moment.
    MemoChanged();
    TStore_FrmDocX::DoSaveDoc();
}

TDocOpenerClass TStore_FrmDocSubInventory::ClassOpenerClass(const QString &FormClassName)
{
    // The name is captured by value because the maker is called after this method has returned and
    // its argument may be gone.
    return [FormClassName] { return std::make_unique<TDocOpenerStores>(FormClassName); };
}

// ---------------------------------------------------------------- the staged count window

TStore_FrmDocFormInventoryNew::TStore_FrmDocFormInventoryNew(QWidget *AOwner) : TFrm_DocForm(AOwner)
{
    // All the controls are made here, before MyCreate, and are still without a document. Captions
    // in the window's language, the sheet window and the data come in MyCreate.
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(0, 0, 0, 0);
    back->setSpacing(2);

    PanInventoryData = invPanel(PanMainBack, QStringLiteral("PanInventoryData"));
    auto *dl = new QHBoxLayout(PanInventoryData);
    dl->setContentsMargins(4, 0, 4, 0);
    Totals.Create(PanInventoryData, QStringLiteral("PanTotals"));
    dl->addWidget(Totals.Panel);
    dl->addStretch(1);
    BtnFinish = new QPushButton(PanInventoryData);
    BtnFinish->setObjectName(QStringLiteral("BtnFinish"));
    BtnShortage = new QPushButton(PanInventoryData);
    BtnShortage->setObjectName(QStringLiteral("BtnShortage"));
    BtnSurplus = new QPushButton(PanInventoryData);
    BtnSurplus->setObjectName(QStringLiteral("BtnSurplus"));
    for (QPushButton *b : {BtnFinish, BtnShortage, BtnSurplus})
        dl->addWidget(b);
    connect(BtnFinish, &QPushButton::clicked, this, [this] { BtnFinishClick(); });
    // The sign passed here is the kind askEndInventory and the module work with: -1 takes a
    // shortage out, 1 brings a surplus in. It is not the index of a result list, where shortage is
    // 1 and surplus is 2.
    connect(BtnShortage, &QPushButton::clicked, this, [this] { NotifyUserNoMoreUpdates(-1); });
    connect(BtnSurplus, &QPushButton::clicked, this, [this] { NotifyUserNoMoreUpdates(1); });
    back->addWidget(PanInventoryData);

    pgcInventory = new QTabWidget(PanMainBack);
    pgcInventory->setObjectName(QStringLiteral("pgcInventory"));
    // The pages have no parent until addTab hands them to the tab widget below, which owns them
    // from then on.
    tsInputOperations = invPanel(nullptr, QStringLiteral("tsInputOperations"));
    tsCountResult = invPanel(nullptr, QStringLiteral("tsCountResult"));
    tsShortage = invPanel(nullptr, QStringLiteral("tsShortage"));
    tsSurplus = invPanel(nullptr, QStringLiteral("tsSurplus"));
    auto *il = new QHBoxLayout(tsInputOperations);
    il->setContentsMargins(2, 2, 2, 2);
    GridSubDocs = new TVStringGrid(tsInputOperations);
    GridSubDocs->setObjectName(QStringLiteral("GridSubDocs"));
    GridSubDocs->SetColCount(5);
    // One heading row and one blank row, the least the grid is given; FillSubDocs keeps to the
    // same minimum when the count has no sheets.
    GridSubDocs->SetRowCount(2);
    GridSubDocs->SetFixedCols(1);
    GridSubDocs->SetFixedRows(1);
    GridSubDocs->setFixedWidth(380);
    GridSubDocs->SetColWidths(0, 24);
    GridSubDocs->SetColWidths(1, 125);
    GridSubDocs->SetColWidths(2, 95);
    GridSubDocs->SetColWidths(3, 75);
    GridSubDocs->SetColWidths(4, 50);
    // Called for each cell as it is drawn. Row 0 takes its headings from the caption table, where
    // column 0 has no entry and stays blank; row r shows sheet r - 1 of the document's current
    // list.
    GridSubDocs->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        TInventoryStoreDoc *d = InventoryDoc();
        TInventorySubDocList *l = d ? d->SubList() : nullptr;
        Text.clear();
        if (ARow == 0) {
            for (const TFormText &t : countTexts())
                if (QLatin1String(t.Name) == QStringLiteral("GridSubDocs.%1").arg(ACol))
                    Text = QString::fromUtf8(FLang == loArabic ? t.Arabic : t.Latin);
            return;
        }
        // Covers the blank row of an empty list, and a redraw that comes while the grid still has
        // more rows than the list has sheets.
        if (!l || ARow - 1 >= l->Count())
            return;
        const TInventorySubData *s = l->Items(ARow - 1);
        switch (ACol) {
        case 0: Text = QString::number(ARow); break;
        case 1: Text = s->FDocDateStr; break;
        case 2: Text = s->FDocCode; break;
        case 3: Text = s->FItemsCountStr; break;
        case 4: Text = s->FStatus; break;
        default: break;
        }
    };
    // The handler's own arguments are ignored and the grid is asked for its current row, so the
    // sheet opened is the one the grid has selected at that time.
    GridSubDocs->OnRowChange = [this](QObject *, int, int) { GridSubDocsRowChange(GridSubDocs->CurrentRow()); };
    il->addWidget(GridSubDocs);
    PanSubDoc = invPanel(tsInputOperations, QStringLiteral("PanSubDoc"));
    il->addWidget(PanSubDoc, 1);
    // The last argument is the index in FResult that the grid draws from: 0 for all rows, 1 for
    // the shortage, 2 for the surplus. FillResult relies on the same numbering.
    GridResult = MakeResultGrid(tsCountResult, QStringLiteral("GridResult"), 0);
    GridShortage = MakeResultGrid(tsShortage, QStringLiteral("GridShortage"), 1);
    GridSurplus = MakeResultGrid(tsSurplus, QStringLiteral("GridSurplus"), 2);
    LblShortageDoc = new QLabel(tsShortage);
    LblShortageDoc->setObjectName(QStringLiteral("LblShortageDoc"));
    // The cast holds because MakeResultGrid has just given the page a QVBoxLayout, so that call
    // must stay ahead of this one. Position 0 puts the label above the grid.
    static_cast<QVBoxLayout *>(tsShortage->layout())->insertWidget(0, LblShortageDoc);
    LblSurplusDoc = new QLabel(tsSurplus);
    LblSurplusDoc->setObjectName(QStringLiteral("LblSurplusDoc"));
    static_cast<QVBoxLayout *>(tsSurplus->layout())->insertWidget(0, LblSurplusDoc);
    // The captions given here last until ApplyTexts replaces them by page name.
    pgcInventory->addTab(tsInputOperations, QStringLiteral("Input operations"));
    pgcInventory->addTab(tsCountResult, QStringLiteral("Count result"));
    pgcInventory->addTab(tsShortage, QStringLiteral("Shortage"));
    pgcInventory->addTab(tsSurplus, QStringLiteral("Surplus"));
    back->addWidget(pgcInventory, 1);
}

TVStringGrid *TStore_FrmDocFormInventoryNew::MakeResultGrid(QWidget *Page, const QString &Name, int Kind)
{
    auto *l = new QVBoxLayout(Page);
    l->setContentsMargins(2, 2, 2, 2);
    auto *g = new TVStringGrid(Page);
    g->setObjectName(Name);
    // Row, code, name, book, expected, counted, difference, value; a pharmacy counts its
    // medicines by batch, the batch last (the captions go by the columns' places).
    const int cols = TStoreDoc::IsPharma() ? 9 : 8;
    g->SetColCount(cols);
    g->SetRowCount(2);
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    const int widths[9] = {30, 90, 220, 80, 80, 80, 80, 90, 100};
    // Stops at cols, so the ninth width, for the batch, is used only where the grid has that
    // column.
    for (int c = 0; c < cols; ++c)
        g->SetColWidths(c, widths[c]);
    // The handler keeps only the index of its list and reads FResult at each drawing. Rows may
    // therefore be replaced at any time, as long as the grid is redrawn afterwards.
    g->OnGetCellText = [this, Kind](QObject *, int ACol, int ARow, QString &Text) {
        Text.clear();
        if (ARow == 0) {
            // All three grids take their headings from the "GridResult" keys, since they have the
            // same columns. Column 0 holds the row number and has no heading.
            if (ACol > 0)
                Text = countText(QStringLiteral("GridResult.%1").arg(ACol).toLatin1().constData(), FLang);
            return;
        }
        const std::vector<TInventoryResultRow> &rows = FResult[Kind];
        if (ARow - 1 >= int(rows.size()))
            return;
        const TInventoryResultRow &r = rows[size_t(ARow - 1)];
        switch (ACol) {
        case 0: Text = QString::number(ARow); break;
        case 1: Text = r.Code; break;
        // The Arabic name also stands in for a missing Latin one, so an item without a Latin name
        // is not shown as a blank.
        case 2: Text = FLang == loArabic || r.NameL.isEmpty() ? r.NameA : r.NameL; break;
        case 3: Text = qtyText(r.Book); break;
        case 4: Text = qtyText(r.Expected); break;
        case 5: Text = qtyText(r.Counted); break;
        case 6: Text = qtyText(r.Difference); break;
        case 7: Text = moneyText(r.Value); break;
        // The words for a missing batch appear only on a row counted by batch; on other rows an
        // empty batch stays blank, as it says nothing there.
        case 8: Text = r.ByBatch && r.BatchNo.isEmpty() ? countText("NoBatch", FLang) : r.BatchNo; break;
        default: break;
        }
    };
    l->addWidget(g, 1);
    return g;
}

void TStore_FrmDocFormInventoryNew::FillResult()
{
    TInventoryStoreDoc *d = InventoryDoc();
    // The three lists are emptied first, so that without a document the pages become empty instead
    // of keeping the rows of the one before.
    for (auto &rows : FResult)
        rows.clear();
    if (d)
        FResult[0] = d->LoadResult();
    for (const TInventoryResultRow &r : FResult[0]) {
        // A difference of -3 goes to the shortage list and one of 2 to the surplus list; a row
        // that agrees stays in the full result only. The loop reads list 0 and adds to lists 1 and
        // 2, so it does not disturb what it walks through.
        if (r.Difference < Money())
            FResult[1].push_back(r);
        else if (r.Difference > Money())
            FResult[2].push_back(r);
    }
    const std::pair<TVStringGrid *, int> grids[] = {{GridResult, 0}, {GridShortage, 1}, {GridSurplus, 2}};
    for (const auto &[g, kind] : grids) {
        // Five rows give a row count of 6 with the heading; no rows still give 2, a heading and a
        // blank line.
        g->SetRowCount(std::max(2, int(FResult[kind].size()) + 1));
        g->InvalidateGrid();
    }
    // Which document settled each kind, or that none did yet.
    const std::pair<QLabel *, int> labels[] = {{LblShortageDoc, DocTypeInventoryOut}, {LblSurplusDoc, DocTypeInventoryAdd}};
    for (const auto &[label, type] : labels) {
        const QString code = d ? d->AdjustmentCode(type) : QString();
        // An empty code means not settled yet. One table entry serves both labels in that case,
        // because the shortage and surplus texts are the same words.
        label->setText(code.isEmpty() ? countText("LblShortageDoc", FLang)
                                      : countText("LblSettledBy", FLang).replace(QStringLiteral("%s"), code));
    }
}

TStore_FrmDocFormInventoryNew::~TStore_FrmDocFormInventoryNew()
{
    // The sheet window goes first: its module points at the count.
    delete FSubForm.data();
    // Released in the body, while the base class that Module() belongs to is still whole; the
    // manager was built on that module.
    FDataManager.reset();
}

TInventoryModule *TStore_FrmDocFormInventoryNew::InventoryModule() const
{
    return dynamic_cast<TInventoryModule *>(Module());
}

TInventoryStoreDoc *TStore_FrmDocFormInventoryNew::InventoryDoc() const
{
    return dynamic_cast<TInventoryStoreDoc *>(Doc());
}

void TStore_FrmDocFormInventoryNew::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 213;
    ADesignLang = loLatin;
}

TDocModuleClass TStore_FrmDocFormInventoryNew::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TInventoryModule>(Type); };
}

void TStore_FrmDocFormInventoryNew::MyCreate()
{
    // The base class comes first, because the data manager, the sheet's module and the loading
    // below all start from this window's module or document.
    TFrm_DocForm::MyCreate();
    pgcInventory->setCurrentIndex(0);
    FDataManager = std::make_unique<TBasicDataManager>(Module());
    FDataManager->CreateControls();
    // The header goes above the count's data.
    if (auto *header = PanMainBack->findChild<QWidget *>(QStringLiteral("PanDocument"))) {
        // removeWidget only takes the header out of the layout and does not delete it, so it can
        // be put back at the top. When no such panel is found, the order stays as it was.
        if (auto *l = qobject_cast<QVBoxLayout *>(PanMainBack->layout())) {
            l->removeWidget(header);
            l->insertWidget(0, header);
        }
    }
    FDataManager->PutData();
    FSubForm = MakeEmbededForm<TStore_FrmDocSubInventory>(PanSubDoc);
    if (TInventoryModuleSubDoc *m = FSubForm ? FSubForm->SubModule() : nullptr) {
        // Ties the sheet's module to this count before the first sheet is opened by OnDocLoad
        // further down.
        m->SetWorkDoc(InventoryDoc());
        m->NotifyListner().Add(
            this, nullptr,
            [this](void *Comp, TDocCompAction Action) {
                // Comp arrives as an untyped pointer, so the sheet is converted to TDoc first: the
                // address of an object and of its base part can differ, and a bare comparison
                // could then fail. The test also ignores a save of anything but the sheet now
                // open.
                if (FSubForm && Comp == static_cast<void *>(static_cast<TDoc *>(FSubForm->Doc())) && Action == dcaSave)
                    SubDocSaved();
            },
            {dcaSave});
    }
    // The built-in captions go in before the window's own strings are loaded, so that the latter
    // have the last word.
    ApplyTexts();
    LoadMyFormStrings();
    // Runs once the sheet window exists, since filling the list also opens the first sheet in it.
    OnDocLoad();
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

void TStore_FrmDocFormInventoryNew::ApplyTexts()
{
    // Must come before the loop: the shortage and surplus grids copy their headings from
    // GridResult, which has to carry the new ones by then.
    ApplyFormTexts(this, FLang, countTexts());
    // The shortage and surplus pages list the result's rows under the result's captions.
    for (TVStringGrid *g : {GridShortage, GridSurplus})
        for (int c = 1; c < g->ColCount(); ++c)
            SetGridColCaptionAtPos(g, c, GridColCaptionAtPos(GridResult, c));
    setTabCaptions(pgcInventory, FLang);
    Totals.SetTexts(FLang);
}

void TStore_FrmDocFormInventoryNew::LangChanged()
{
    TFrm_DocForm::LangChanged();
    ApplyTexts();
    GridSubDocs->InvalidateGrid();
    // The rows are the same, but the labels that tell which document settled each kind are written
    // here in the window's language, so they need filling again.
    FillResult();
}

bool TStore_FrmDocFormInventoryNew::CanSaveStrings(QObject *Control) const
{
    // The embedded sheet window and the list of sheets are left out of the strings kept for this
    // window. For the rest, the data manager may refuse a control before the base class decides.
    if (IsChildOrSameComponent(PanSubDoc, Control) || IsChildOrSameComponent(GridSubDocs, Control))
        return false;
    if (FDataManager && !FDataManager->CanSaveStrings(Control))
        return false;
    return TFrm_DocForm::CanSaveStrings(Control);
}

QString TStore_FrmDocFormInventoryNew::GetFormCaption()
{
    const QString type = TFrm_DocForm::GetFormCaption();
    TInventoryStoreDoc *d = InventoryDoc();
    TCacheListBranchItem *store = d ? d->CurrentStore() : nullptr;
    const QString name = store ? store->GetAL(FLang) : QString();
    // With no store chosen the name is empty and the caption ends after the dash.
    return type + QStringLiteral(" - ") + name;
}

void TStore_FrmDocFormInventoryNew::OnNotify(void *Comp, TDocCompAction Action)
{
    TFrm_DocForm::OnNotify(Comp, Action);
    // A count saved for the first time now takes sheets: the new sheet in the embedded
    // window belongs to it.
    if (Action == dcaSave && Comp == static_cast<void *>(static_cast<TDoc *>(Doc())) && FSubForm)
        if (auto *sheet = dynamic_cast<TSubInventoryDoc *>(FSubForm->Doc()); sheet && sheet->DocId() == 0) {
            // Only a sheet that was never saved (id 0) is tied to the count here. The module
            // learns of the count first, then the sheet itself is bound to it.
            if (TInventoryModuleSubDoc *m = FSubForm->SubModule())
                m->SetWorkDoc(InventoryDoc());
            sheet->BindToCount(InventoryDoc());
        }
}

void TStore_FrmDocFormInventoryNew::OnDocLoad()
{
    TFrm_DocForm::OnDocLoad();
    // Without the list grid there is nothing of this window to fill, and only the base class's
    // part of the load is done.
    if (!GridSubDocs)
        return;
    if (FSubForm)
        if (TInventoryModuleSubDoc *m = FSubForm->SubModule())
            m->SetWorkDoc(InventoryDoc());
    // Follows the loop of the module and the count above it: the row change below moves in the
    // module's list of sheets, which must be that of the loaded count. Row 1 opens the first
    // sheet, or leads to a new one when the list is empty.
    FillSubDocs();
    GridSubDocsRowChange(1);
    GridSubDocs->InvalidateGrid();
    Totals.Show(InventoryDoc());
    FillResult();
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

void TStore_FrmDocFormInventoryNew::FillSubDocs()
{
    TInventoryStoreDoc *d = InventoryDoc();
    const int n = d && d->SubList() ? d->SubList()->Count() : 0;
    // Changing the number of rows can move the selection, and that calls GridSubDocsRowChange. The
    // flag keeps a sheet from being opened while the list is only being resized.
    FFilling = true;
    GridSubDocs->SetRowCount(std::max(2, n + 1));
    FFilling = false;
}

void TStore_FrmDocFormInventoryNew::GridSubDocsRowChange(int Row)
{
    if (FFilling || !FSubForm)
        return;
    TInventoryStoreDoc *d = InventoryDoc();
    TInventorySubDocList *l = d ? d->SubList() : nullptr;
    TInventoryModuleSubDoc *m = FSubForm->SubModule();
    if (!m)
        return;
    // Valid rows run from 1 to the number of sheets; the heading, the blank row and a missing list
    // all land here. A new sheet is started only when the open one has been saved (id not 0), so a
    // sheet still being typed is not replaced by another empty one.
    if (!l || Row < 1 || Row > l->Count()) {
        // No sheet: the embedded window offers a new one of this count.
        if (auto *sheet = dynamic_cast<TSubInventoryDoc *>(FSubForm->Doc()); sheet && sheet->DocId() != 0)
            m->DocNew();
        return;
    }
    if (TSubInventoryDocIdsList *list = m->DocList())
        list->MoveTo(Row - 1);
    // Sent after the move in the list, because Doc() has to be read once the new position is
    // taken. The sheet window then refreshes as for any loaded document.
    FSubForm->OnNotify(static_cast<TDoc *>(FSubForm->Doc()), dcaLoad);
}

void TStore_FrmDocFormInventoryNew::SubDocSaved()
{
    TInventoryStoreDoc *d = InventoryDoc();
    if (!d || !FSubForm)
        return;
    // The id is noted before the list is reloaded, as the position of the sheet may be another
    // afterwards, or it may be a new entry.
    const qint64 saved = FSubForm->Doc() ? FSubForm->Doc()->DocId() : 0;
    if (d->DocId() != 0)
        d->SubList()->Load(d->DocId());
    FillSubDocs();
    const int i = d->SubList()->IndexOfId(saved);
    if (i >= 0) {
        // Selecting the row would otherwise count as the user's choice and open again the sheet
        // that was just saved. Index 0 of the list is grid row 1, hence i + 1.
        FFilling = true;
        GridSubDocs->FocusCell(1, i + 1, true);
        FFilling = false;
        if (TInventoryModuleSubDoc *m = FSubForm->SubModule())
            if (TSubInventoryDocIdsList *list = m->DocList())
                list->SetCurrent(i + 1);
    }
    GridSubDocs->InvalidateGrid();
}

void TStore_FrmDocFormInventoryNew::BtnFinishClick()
{
    TInventoryStoreDoc *d = InventoryDoc();
    if (!d)
        return;
    // A count of part of the store: the stock of the counted items that no sheet names (their
    // batches, their stock without a batch) and the items no sheet counted are each named with
    // what taking them as nothing would write off, and asked about apart: by default each
    // keeps its book stock. Nothing is taken as 0 unasked: when they cannot be read the count
    // is not finished.
    bool keepUnnamed = false, keepUncounted = false;
    // The questions are for a count that is saved and still in its entry stage. Otherwise both
    // flags stay false and FinishInventory alone decides what happens.
    if (d->DocId() != 0 && d->InventoryData()->InventoryStage() == isDatatEntry) {
        Money itemsOff, batchesOff;
        std::vector<TUncountedBatch> items, batches;
        if (!d->UncountedBatches(batches, batchesOff) || !d->UncountedItems(items, itemsOff))
            return;
        TCacheListBranchItem *store = d->CurrentStore();
        const QString storeName = store ? store->GetAL(FLang) : QString();
        // Turns the answer into 1 for yes, 0 for no and -1 for cancel or anything else, so closing
        // the box never passes for a no, which would write stock off.
        const auto ask = [](const QString &Q) {
            const TMsgBoxButton answer = MsgBox(Q, {msbYes, msbNo, msbCancel}, msiQuestion, QString(), msdButton1);
            return answer == msbYes ? 1 : answer == msbNo ? 0 : -1;
        };
        if (!batches.empty()) {
            // The three values are filled in by one call of arg, in a single pass, so a percent
            // sign with a digit inside a batch number or store name is not taken for a marker.
            const int a = ask(FormMsg(this, QStringLiteral("NotifyInventUnnamedStock"),
                                      "Of the items the sheets count in the store %2, no sheet names this stock: %1. "
                                      "Taking it as counted 0 would write off %3.\nYes: it keeps its book stock.\nNo: "
                                      "take it as counted 0.\nCancel: go back and count it.",
                                      "من الأصناف التي جردتها الأوراق في المستودع %2، لم تذكر أي ورقة جرد هذا الرصيد: %1. "
                                      "اعتباره مجرودا بصفر يشطب منه ما قيمته %3.\nنعم: يبقى له رصيده الدفتري.\nلا: "
                                      "اعتباره مجرودا بصفر.\nإلغاء: العودة لجرده.")
                                  .arg(uncountedBatchesText(batches, FLang), storeName, moneyText(batchesOff)));
            // Nothing has been changed up to here, so going back leaves the count as it was, open
            // for more sheets.
            if (a < 0)
                return;
            keepUnnamed = a == 1;
        }
        if (!items.empty()) {
            // The answer is apart from the one on batches: a user may keep the items no sheet
            // counts and still take the unnamed batches as 0, or the reverse.
            const int a = ask(FormMsg(this, QStringLiteral("NotifyInventUncountedItems"),
                                      "Items of the store %2 that no sheet counts: %1. Taking them as counted 0 would "
                                      "write off %3.\nYes: they keep their book stock.\nNo: take them as counted "
                                      "0.\nCancel: go back and count them.",
                                      "أصناف المستودع %2 التي لم تجردها أي ورقة: %1. اعتبارها مجرودة بصفر يشطب منها ما "
                                      "قيمته %3.\nنعم: يبقى لها رصيدها الدفتري.\nلا: اعتبارها مجرودة بصفر.\nإلغاء: "
                                      "العودة لجردها.")
                                  .arg(uncountedBatchesText(items, FLang, true), storeName, moneyText(itemsOff)));
            if (a < 0)
                return;
            keepUncounted = a == 1;
        }
    }
    // The flags go in the reverse of the order they were asked in: uncounted items first, unnamed
    // stock second. Both are bool, so a swap would compile and apply each answer to the wrong
    // stock.
    if (!d->FinishInventory(keepUncounted, keepUnnamed))
        return;
    // The result is shown at once: its totals and the items, each with its difference.
    Totals.Show(d);
    FillResult();
    pgcInventory->setCurrentWidget(tsCountResult);
}

void TStore_FrmDocFormInventoryNew::NotifyUserNoMoreUpdates(int Kind)
{
    askEndInventory(this, InventoryModule(), Kind);
    // Runs whatever the user answered. After a settlement it puts the new document's number on the
    // page; after a refusal it shows the same data again.
    FillResult();
    Totals.Show(InventoryDoc());
}

TDocOpenerClass TStore_FrmDocFormInventoryNew::ClassOpenerClass(const QString &FormClassName)
{
    return [FormClassName] { return std::make_unique<TDocOpenerStores>(FormClassName); };
}

// ---------------------------------------------------------------- the single-grid count window

TStore_FrmDocFormInventory::TStore_FrmDocFormInventory(QWidget *AOwner) : TStore_FrmDoc(AOwner)
{
    Totals.Create(PanMainBack, QStringLiteral("PanInventorySummary"));
    // Create gives the panel a grid layout, and the cast fetches it so that the buttons can stand
    // beside the totals, in the column the six fields leave free.
    auto *bl = qobject_cast<QGridLayout *>(Totals.Panel->layout());
    BtnShortage = new QPushButton(Totals.Panel);
    BtnShortage->setObjectName(QStringLiteral("BtnShortage"));
    BtnExcess = new QPushButton(Totals.Panel);
    BtnExcess->setObjectName(QStringLiteral("BtnExcess"));
    if (bl) {
        bl->addWidget(BtnShortage, 0, 4);
        bl->addWidget(BtnExcess, 1, 4);
    }
    connect(BtnShortage, &QPushButton::clicked, this, [this] { NotifyUserNoMoreUpdates(-1); });
    connect(BtnExcess, &QPushButton::clicked, this, [this] { NotifyUserNoMoreUpdates(1); });
    // Kept at the bottom, above the status bar, whatever the window's size.
    if (auto *l = qobject_cast<QVBoxLayout *>(PanMainBack->layout()))
        l->addWidget(Totals.Panel);
}

void TStore_FrmDocFormInventory::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    // The same pair of ids as the staged count window uses.
    AModuleId = 2;
    AFormId = 213;
    ADesignLang = loLatin;
}

TDocModuleClass TStore_FrmDocFormInventory::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TInventoryModule>(Type); };
}

void TStore_FrmDocFormInventory::MyCreate()
{
    TStore_FrmDoc::MyCreate();
    BtnAddItem->hide();
    // The captions are set after the base class has created its controls, so those too can be
    // found by name.
    ApplyFormTexts(this, FLang, countTexts());
    Totals.SetTexts(FLang);
    Totals.Show(dynamic_cast<TInventoryStoreDoc *>(Doc()));
}

// The first list is what the grid shows, the second what may be edited. Fields 4, 20, 6 and 7 are
// in the first only and are therefore there to be read. The adjustment windows use the first list
// as well.
const std::vector<int> TStore_FrmDocFormInventory::CountFldsDisplay = {2, 3, 5, 23, 4, 19, 20, 6, 7, 33};
const std::vector<int> TStore_FrmDocFormInventory::CountFldsEdit = {2, 3, 5, 23, 19, 33};

TStore_FrmDocX::TGridManagerClass TStore_FrmDocFormInventory::GetGridManagerClass() const
{
    // Without a store document an empty class is answered, so no manager is picked for a grid that
    // has no lines to manage.
    return StoreDoc() ? TStore_FrmDoc::GetGridManagerClass() : TGridManagerClass();
}

void TStore_FrmDocFormInventory::SetWorkFields()
{
    DoSetWorkFields(CountFldsDisplay, CountFldsEdit);
}

void TStore_FrmDocFormInventory::OnDocLoad()
{
    TStore_FrmDoc::OnDocLoad();
    // Follows the base class's load, so the totals are those of the document now in the window.
    Totals.Show(dynamic_cast<TInventoryStoreDoc *>(Doc()));
}

void TStore_FrmDocFormInventory::NotifyUserNoMoreUpdates(int Kind)
{
    askEndInventory(this, dynamic_cast<TInventoryModule *>(Module()), Kind);
}

TDocOpenerClass TStore_FrmDocFormInventory::ClassOpenerClass(const QString &FormClassName)
{
    // The name is not needed: the opener picks the window from the document's type, so one opener
    // serves counts and both kinds of adjustment.
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TStoresInventoryDocOpener>(); };
}

// ---------------------------------------------------------------- adjustment windows

TDocModuleClass TStore_FrmDocInventoryAdjust::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TInventoryAdjustModule>(Type); };
}

void TStore_FrmDocInventoryAdjust::SetWorkFields()
{
    // The same columns as the single-grid count, with an empty list of editable ones, because an
    // adjustment's lines come from the count and not from typing.
    DoSetWorkFields(TStore_FrmDocFormInventory::CountFldsDisplay, {});
}

void TStore_FrmDocInventoryAdjust::MyCreate()
{
    TStore_FrmDoc::MyCreate();
    BtnAddItem->hide();
    // Bar code entry and the two imports would add lines by hand, so they go, as the button for
    // adding an item does.
    for (QToolButton *b : {btnBarCode, BtnImport, btnImportChildren})
        SetButtonVisible(b, false);
}

TDocOpenerClass TStore_FrmDocInventoryAdjust::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TStoresInventoryDocOpener>(); };
}

// ---------------------------------------------------------------- opener and registration

QString TStoresInventoryDocOpener::GetFormClass() const
{
    // The three inventory names must match those given in RegisterInventoryForms below, letter for
    // letter. Any other document type goes to the ordinary store document window.
    switch (FDocTypeId) {
    case DocTypeInventory: return QStringLiteral("TStore_FrmDocInventory");
    case DocTypeInventoryAdd: return QStringLiteral("TStore_FrmDocAddInvent");
    case DocTypeInventoryOut: return QStringLiteral("TStore_FrmDocOutInvent");
    default: return QStringLiteral("TStore_FrmDoc");
    }
}

void RegisterInventoryForms()
{
    // The single-grid window and the adjustment windows first; the staged window, which
    // registers later, opens the counts.
    RegisterDocFormClass<TStore_FrmDocInventory>(QStringLiteral("TStore_FrmDocInventory"), true,
                                                 QStringLiteral("TStore_FrmDoc"));
    RegisterDocFormClass<TStore_FrmDocAddInvent>(QStringLiteral("TStore_FrmDocAddInvent"), true,
                                                 QStringLiteral("TStore_FrmDoc"));
    RegisterDocFormClass<TStore_FrmDocOutInvent>(QStringLiteral("TStore_FrmDocOutInvent"), true,
                                                 QStringLiteral("TStore_FrmDoc"));
    RegisterDocFormClass<TStore_FrmDocSubInventory>(QStringLiteral("TStore_FrmDocSubInventory"), true,
                                                    QStringLiteral("TFrm_DocForm"));
    RegisterDocFormClass<TStore_FrmDocFormInventoryNew>(QStringLiteral("TStore_FrmDocFormInventoryNew"), true,
                                                        QStringLiteral("TFrm_DocForm"));
}
