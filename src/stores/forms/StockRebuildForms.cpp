/*
 * Gives the program two windows that calculate stock again, and the registration that makes them
 * reachable. The wizard hands one store, or every store in its list in turn, to RebuildStoreStock
 * inside the click handler itself; each progress report moves the bars, lets waiting clicks in and
 * carries the stop flag back to the work. MainStep, Step and RCount hold the place reached, while
 * IsWorking, FRunning and WannaStop tell the button handlers what may happen now. The items window
 * keeps its rows in FWList, and the grid asks it for text and colour while painting, so the
 * handlers repaint the grid after changing the items or their selection.
 */
#include "stores/forms/StockRebuildForms.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <cmath>

#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/DocDataHelpers.h"
#include "stores/ItemSearch.h"
#include "stores/StockRebuilder.h"
#include "stores/StoreConsts.h"
#include "stores/StoreEngine.h"
#include "stores/StoreItem.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// The key of the cached list of every store of the company.
constexpr quint32 RebuildStoresCacheKey = 201;

// A share of 100 rounded to the nearest whole number, halves away from zero.
int percent(int Part, int Whole)
{
    // A whole of 0 gives 0 instead of a division by zero, so an empty store leaves its bar at the
    // start. 1 of 8 is 12.5 and shows as 13.
    return Whole == 0 ? 0 : int(std::lround(double(Part) * 100.0 / double(Whole)));
}

QString fraction(int Part, int Whole)
{
    return QString::number(Part) + QLatin1Char('/') + QString::number(Whole);
}

} // namespace

// ---- the wizard ----------------------------------------------------------------------

TJoin_FrmBuildStockNew::TJoin_FrmBuildStockNew(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmBuildStockNew"));
    // A modal dialog without border icons: it is closed by its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // RebuildAllStock owns this window through a unique_ptr, so it must not delete itself on
    // closing, or it would be deleted twice.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *l = new QVBoxLayout(ClientArea());
    Label1 = new QLabel(ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(ClientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    l->addWidget(Label1);
    l->addWidget(Label2);
    CmbStores = new QComboBox(ClientArea());
    CmbStores->setObjectName(QStringLiteral("CmbStores"));
    CmbStores->setMinimumWidth(260);
    l->addWidget(CmbStores);
    auto *g = new QGridLayout;
    PbStores = new QProgressBar(ClientArea());
    PbStores->setObjectName(QStringLiteral("PbStores"));
    PbItems = new QProgressBar(ClientArea());
    PbItems->setObjectName(QStringLiteral("PbItems"));
    for (QProgressBar *b : {PbStores, PbItems}) {
        b->setRange(0, 100);
        b->setValue(0);
    }
    LblStores = new QLabel(QStringLiteral("0/0"), ClientArea());
    LblStores->setObjectName(QStringLiteral("LblStores"));
    LblItems = new QLabel(QStringLiteral("0/0"), ClientArea());
    LblItems->setObjectName(QStringLiteral("LblItems"));
    g->addWidget(PbStores, 0, 0);
    g->addWidget(LblStores, 0, 1);
    g->addWidget(PbItems, 1, 0);
    g->addWidget(LblItems, 1, 1);
    l->addLayout(g);
    auto *bl = new QHBoxLayout;
    BtnStart = new QPushButton(ClientArea());
    BtnStart->setObjectName(QStringLiteral("BtnStart"));
    BtnResume = new QPushButton(ClientArea());
    BtnResume->setObjectName(QStringLiteral("BtnResume"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    bl->addStretch(1);
    bl->addWidget(BtnStart);
    bl->addWidget(BtnResume);
    bl->addWidget(BtnCancel);
    l->addLayout(bl);
    // A push button in a dialog is an auto default one unless told otherwise, and Enter could then
    // press it and start a long run.
    for (QPushButton *b : {BtnStart, BtnResume, BtnCancel})
        b->setAutoDefault(false);
    connect(BtnStart, &QPushButton::clicked, this, [this] { BtnStartClick(); });
    connect(BtnResume, &QPushButton::clicked, this, [this] { btnResumeClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnStopClick(); });
    // The question goes through a replaceable function. The window title is read when it is asked,
    // so it follows the language of that moment.
    Ask = [this](const QString &Prompt, const QString &Default) { return InputBox(windowTitle(), Prompt, Default); };
    FDb = std::make_unique<TDbObject>(StoresDbEngine());
}

// Defined here, where TDbObject is a complete type, as the unique_ptr that deletes it needs.
TJoin_FrmBuildStockNew::~TJoin_FrmBuildStockNew() = default;

void TJoin_FrmBuildStockNew::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 25;
    ADesignLang = loLatin;
}

void TJoin_FrmBuildStockNew::LoadFormStrings()
{
    // The keys are the object names set in the constructor; a widget renamed there has to be
    // renamed here too, or it gets no text.
    ApplyFormTexts(this, FLang,
                   {{"", "Rebuild Stock", "إعادة بناء الأرصدة"},
                    {"Label1", "The balances of the items in the stores and the profit of sales are calculated again.",
                     "يعاد حساب أرصدة الأصناف في المستودعات وأرباح المبيعات."},
                    {"Label2", "Please wait until the work is done.", "يرجى الانتظار حتى ينتهي العمل."},
                    {"BtnStart", "Start", "ابدأ"},
                    {"BtnResume", "Resume", "استئناف"},
                    {"BtnCancel", "Cancel", "إلغاء"}});
    TBaseForm::LoadFormStrings();
}

void TJoin_FrmBuildStockNew::FormCreate()
{
    // Kept as a function because it runs twice over: now, and again when the language changes. Row
    // 0 is "All" with the id 0, so the stores begin at row 1; StoreAt, MainStep and the loop in
    // ProcessStores all count on that.
    auto fillStores = [this] {
        CmbStores->clear();
        CmbStores->addItem(FormMsg(this, QStringLiteral("all"), "All", "الكل"), 0);
        TBiRecordStrings lines;
        CacheManager().FillStrings(RebuildStoresCacheKey, lines, Lang());
        for (const TBiRecordEntry &e : lines)
            if (e.Record)
                CmbStores->addItem(e.Text, int(e.Record->Id()));
    };
    fillStores();
    RefillOnLangChange(CmbStores, fillStores);
    CmbStores->setCurrentIndex(0);
}

int TJoin_FrmBuildStockNew::StoreAt(int Index) const
{
    // 0 means no single store: it comes back for "All" in row 0, for no choice (-1) and for a row
    // past the end.
    return Index >= 1 && Index < CmbStores->count() ? CmbStores->itemData(Index).toInt() : 0;
}

void TJoin_FrmBuildStockNew::BtnStartClick()
{
    if (FRunning)
        return;
    // The former place is forgotten first: a MainStep left over would make ProcessStores take that
    // store instead of the one chosen in the combo.
    WannaStop = false;
    MainStep = RCount = Step = 0;
    // The button itself has to be disabled, since FRunning is raised only for a run over all
    // stores and would not hold off a second start during a single one.
    BtnStart->setEnabled(false);
    // Runs on every way out, an exception included, so the button comes back and no stop request
    // is left for the next run.
    const auto after = qScopeGuard([this] {
        BtnStart->setEnabled(true);
        WannaStop = false;
        MainStep = RCount = Step = 0;
    });
    ProcessStores();
}

void TJoin_FrmBuildStockNew::ProcessStores()
{
    PbStores->setValue(0);
    PbItems->setValue(0);
    LblStores->setText(QStringLiteral("0/0"));
    LblItems->setText(QStringLiteral("0/0"));
    // A MainStep of 1 or more names the store to resume and wins over the combo. Otherwise the
    // combo decides, and "All" gives 0, which leads to the loop below.
    const int store = StoreAt(MainStep >= 1 ? MainStep : CmbStores->currentIndex());
    if (store != 0) {
        ProcessStore(store);
        PbStores->setValue(100);
        LblStores->setText(fraction(1, 1));
        return;
    }
    // The "All" row is not a store. With no stores n is 0 and the loop does not run.
    const int n = CmbStores->count() - 1;
    // Covers the gaps between stores too, where IsWorking is already down and the Resume button
    // enabled again: a click on Resume there is ignored, and one on Cancel stops the run instead
    // of closing the window.
    FRunning = true;
    const auto done = qScopeGuard([this] { FRunning = false; });
    for (int k = 1; k <= n; ++k) {
        MainStep = k;
        // The progress reports left the place reached in the former store here; the next store has
        // to begin at its own first item.
        Step = RCount = 0;
        ProcessStore(StoreAt(k));
        PbStores->setValue(percent(k, n));
        LblStores->setText(fraction(k, n));
        // Lets a click on Cancel in before the next store, even if the store just done made no
        // progress report.
        QCoreApplication::processEvents();
        if (WannaStop)
            break;
    }
}

void TJoin_FrmBuildStockNew::ProcessStore(int StoreId)
{
    // Clicks are handled in the middle of the work, so a second call could arrive before the first
    // returns; it is dropped.
    if (IsWorking)
        return;
    IsWorking = true;
    BtnResume->setEnabled(false);
    const auto after = qScopeGuard([this] {
        IsWorking = false;
        BtnResume->setEnabled(true);
    });
    // Step and RCount tell the work where to begin: both 0 for a fresh run, the position and count
    // entered by the user on a resume.
    RebuildStoreStock(*FDb, StoreId, Step, RCount, [this](int Position, int Max, bool &Cancel, const QString &Msg) {
        ProgressCallback(Position, Max, Cancel, Msg);
    });
}

// Called by the work as it advances. Position 50 of 200 sets the bar to 25 and the label to
// 50/200, and leaves Step at 49 and RCount at 200.
void TJoin_FrmBuildStockNew::ProgressCallback(int Position, int Max, bool &Cancel, const QString &Message)
{
    Q_UNUSED(Message);
    PbItems->setValue(percent(Position, Max));
    LblItems->setText(fraction(Position, Max));
    Step = Position - 1;
    RCount = Max;
    // Cancel and the other windows react between items; a report that comes while the
    // messages are being processed does not process them again.
    if (!FInCallback) {
        FInCallback = true;
        const auto out = qScopeGuard([this] { FInCallback = false; });
        QCoreApplication::processEvents();
    }
    // Read after the messages are processed, so a click on Cancel handled just above already
    // counts in this report.
    Cancel = WannaStop;
}

void TJoin_FrmBuildStockNew::BtnStopClick()
{
    // During a run the click only asks for a stop; the work ends at its next report and the window
    // stays open. It takes a click while idle to close it.
    if (IsWorking || FRunning) {
        WannaStop = true;
        return;
    }
    // The base method is called by name, because this class's own reject() leads back here and
    // would recurse without end.
    TBaseForm::reject();
}

void TJoin_FrmBuildStockNew::reject()
{
    // Closing by Escape follows the same rule as the Cancel button, so the window can't go away
    // under running work.
    BtnStopClick();
}

// Continues one store from a given place. With "Store 2" in row 2, no place kept, and 5 and 200
// entered, MainStep is 2, Step goes down from 5 to 4 and RCount is 200; ProcessStores then handles
// that store alone.
void TJoin_FrmBuildStockNew::btnResumeClick()
{
    if (FRunning)
        return;
    if (MainStep == 0)
        MainStep = CmbStores->currentIndex();
    // "All" names no store to resume in.
    if (MainStep == 0)
        return;
    // Asked only when no place is known. An entry that is not a number becomes 0, and nothing is
    // started below.
    if (Step == 0)
        Step = Ask(FormMsg(this, QStringLiteral("ResumeFromRecord"), "Resume from record", "الاستئناف من السجل"),
                   QStringLiteral("1"))
                   .trimmed()
                   .toInt();
    if (Step != 0 && RCount == 0)
        RCount = Ask(FormMsg(this, QStringLiteral("RecordsCount"), "records count", "عدد السجلات"),
                     QStringLiteral("100"))
                     .trimmed()
                     .toInt();
    if (Step == 0 || RCount == 0)
        return;
    // The user counts positions from 1, the marking from 0.
    --Step;
    // Start must be out of reach here: its handler would set MainStep, Step and RCount to 0 under
    // the running work, and FRunning stays down for a single store.
    BtnStart->setEnabled(false);
    BtnResume->setEnabled(false);
    BtnCancel->setEnabled(true);
    const auto after = qScopeGuard([this] {
        BtnStart->setEnabled(true);
        BtnResume->setEnabled(true);
    });
    ProcessStores();
}

void RebuildAllStock()
{
    // Modal: the call returns once the window is closed, and the window is destroyed with the
    // pointer.
    std::unique_ptr<TJoin_FrmBuildStockNew> f(MakeForm<TJoin_FrmBuildStockNew>(nullptr));
    f->exec();
}

// ---- the items window ----------------------------------------------------------------

TStore_FrmItemStocksRebuild::TStore_FrmItemStocksRebuild(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemStocksRebuild"));
    // Unlike the wizard, this window deletes itself when closed, so no smart pointer may own it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout;
    CmbStores = new QComboBox(ClientArea());
    CmbStores->setObjectName(QStringLiteral("CmbStores"));
    CmbStores->setMinimumWidth(220);
    BtnDisplay = new QPushButton(ClientArea());
    BtnDisplay->setObjectName(QStringLiteral("BtnDisplay"));
    top->addWidget(CmbStores, 1);
    top->addWidget(BtnDisplay);
    outer->addLayout(top);
    auto *grid = new TVStringGrid(ClientArea());
    grid->setObjectName(QStringLiteral("Grid1"));
    grid->SetColCount(5);
    grid->SetFixedCols(0);
    // The heading and one blank row; FillGrid keeps this as the least size while the list is
    // empty.
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    const int widths[] = {50, 120, 300, 120, 90};
    for (int i = 0; i < 5; ++i)
        grid->Columns()->Items(i)->SetWidth(widths[i]);
    // The last sale price is kept out of sight.
    grid->Columns()->Items(4)->SetVisible(false);
    grid->setMinimumSize(620, 320);
    // Lets eventFilter see the Space key before the grid does.
    grid->installEventFilter(this);
    Grid1 = grid;
    outer->addWidget(Grid1, 1);
    auto *btns = new QHBoxLayout;
    BtnBuild = new QPushButton(ClientArea());
    BtnBuild->setObjectName(QStringLiteral("BtnBuild"));
    BtnSelectAll = new QPushButton(ClientArea());
    BtnSelectAll->setObjectName(QStringLiteral("BtnSelectAll"));
    BtnSelectNone = new QPushButton(ClientArea());
    BtnSelectNone->setObjectName(QStringLiteral("BtnSelectNone"));
    BtnInvert = new QPushButton(ClientArea());
    BtnInvert->setObjectName(QStringLiteral("BtnInvert"));
    btns->addWidget(BtnBuild);
    btns->addStretch(1);
    btns->addWidget(BtnSelectAll);
    btns->addWidget(BtnSelectNone);
    btns->addWidget(BtnInvert);
    outer->addLayout(btns);
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    connect(BtnDisplay, &QPushButton::clicked, this, [this] { BtnDisplayClick(); });
    connect(BtnBuild, &QPushButton::clicked, this, [this] { BtnBuildClick(); });
    connect(BtnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(BtnSelectNone, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(BtnInvert, &QPushButton::clicked, this, [this] { InvertSelection(); });
    // The item search writes its condition straight into the local string through the pointer. If
    // it writes nothing, the result is empty and the display step keeps the former list. As a
    // function member it can be replaced.
    AskItems = [](QWidget *Owner) {
        QString cond;
        TStoreItemSearchParams params;
        params.SearchSql = &cond;
        SearchForItemsCond(Owner, &params);
        return cond;
    };
    FDb = std::make_unique<TDbObject>(StoresDbEngine());
    // The list is given a bare pointer to the database object, which therefore has to be made
    // first.
    FWList = std::make_unique<TRebuildItemList>(FDb.get());
}

TStore_FrmItemStocksRebuild::~TStore_FrmItemStocksRebuild() = default;

void TStore_FrmItemStocksRebuild::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 270;
    ADesignLang = loLatin;
}

void TStore_FrmItemStocksRebuild::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Rebuild Item Stocks", "إعادة بناء أرصدة الأصناف"},
                    {"BtnDisplay", "Display", "عرض"},
                    {"BtnBuild", "Build", "بناء"},
                    {"BtnSelectAll", "Select all", "تحديد الكل"},
                    {"BtnSelectNone", "Select none", "إلغاء التحديد"},
                    {"BtnInvert", "Invert the selection", "عكس التحديد"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Item code", "رقم الصنف"},
                    {"Grid1.2", "Item name", "اسم الصنف"},
                    {"Grid1.3", "Store method", "طريقة التخزين"},
                    {"Grid1.4", "Last sale price", "آخر سعر بيع"}});
    TBaseForm::LoadFormStrings();
}

void TStore_FrmItemStocksRebuild::FormCreate()
{
    auto fillStores = [this] {
        CmbStores->clear();
        // Without the helper the combo stays empty, its index becomes -1 and BtnDisplayClick asks
        // for a store.
        if (AppHelper) {
            TBiRecordStrings lines;
            AppHelper->PutUserStoresToList(lines);
            for (const TBiRecordEntry &e : lines)
                if (e.Record)
                    CmbStores->addItem(e.Text, int(e.Record->Id()));
        }
    };
    fillStores();
    RefillOnLangChange(CmbStores, fillStores);
    CmbStores->setCurrentIndex(CmbStores->count() > 0 ? 0 : -1);
    // Cells hold no text of their own. Grid row 1 under one heading row is item 0 and is numbered
    // 1; heading rows and rows past the list are left as they are.
    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        const int r = ARow - Grid1->FixedRows();
        if (ARow < Grid1->FixedRows() || r >= FWList->Count())
            return;
        TRebuildItem *item = FWList->Items(r);
        switch (ACol) {
        case 0:
            Text = QString::number(r + 1);
            break;
        case 1:
            Text = item->Code();
            break;
        case 2:
            // An item without a name in the window's language shows its name in the other one
            // rather than a blank.
            Text = item->GetAL(FLang).isEmpty() ? item->GetAL(FLang == loArabic ? loLatin : loArabic)
                                                : item->GetAL(FLang);
            break;
        default:
            Text.clear();
        }
    };
    // A selected row reads white on maroon.
    Grid1->OnDrawCell = [this](QObject *, int, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr, bool &) {
        if (ARow >= Grid1->FixedRows() && FWList->Selected(ARow - Grid1->FixedRows())) {
            Attr->Color = QColor(128, 0, 0);
            Attr->FontColor = QColor(Qt::white);
        }
    };
    Grid1->OnDblClick = [this](QObject *) { ToggleRow(Grid1->CurrentRow()); };
}

void TStore_FrmItemStocksRebuild::showEvent(QShowEvent *e)
{
    TBaseForm::showEvent(e);
    FitGridCols(Grid1);
}

void TStore_FrmItemStocksRebuild::FillGrid()
{
    // One row more than the items, for the heading: 10 items make 11 rows.
    Grid1->SetRowCount(FWList->Count() > 0 ? FWList->Count() + 1 : 2);
    Grid1->InvalidateGrid();
}

void TStore_FrmItemStocksRebuild::BtnDisplayClick()
{
    // With nothing chosen in the combo there is no data to read, so the store counts as 0 and the
    // user is asked to select one.
    const int store = CmbStores->currentIndex() >= 0 ? CmbStores->currentData().toInt() : 0;
    if (store == 0) {
        MsgError(FormMsg(this, QStringLiteral("SelectStore"), "Select a store", "اختر مستودعاً"));
        return;
    }
    FWList->StoreId = store;
    const QString cond = AskItems ? AskItems(this) : QString();
    // Without a condition the former list stays.
    if (cond.trimmed().isEmpty())
        return;
    // The condition has to be in place before Load, and the grid is sized only afterwards, when
    // the number of items is known.
    FWList->ItemsCond = cond;
    FWList->Load();
    FillGrid();
}

void TStore_FrmItemStocksRebuild::BtnBuildClick()
{
    // Set on each build, before the work starts, so that the run goes without the cost whatever
    // the list held before.
    FWList->RebuildCost = false;
    FWList->RebuildStock();
    Grid1->InvalidateGrid();
}

void TStore_FrmItemStocksRebuild::ToggleRow(int GridRow)
{
    // A double click or Space on the heading changes nothing. Below it the grid row becomes a list
    // index: row 3 under one heading row is item 2.
    if (GridRow < Grid1->FixedRows())
        return;
    FWList->SelectionTogal(GridRow - Grid1->FixedRows());
    Grid1->InvalidateGrid();
}

void TStore_FrmItemStocksRebuild::SelectAll(bool Value)
{
    FWList->SelectionAll(Value);
    Grid1->InvalidateGrid();
}

void TStore_FrmItemStocksRebuild::InvertSelection()
{
    FWList->SelectionInverse();
    Grid1->InvalidateGrid();
}

bool TStore_FrmItemStocksRebuild::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == Grid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space) {
        ToggleRow(Grid1->CurrentRow());
        // The key is used up here, so the grid does not also act on it.
        return true;
    }
    return TBaseForm::eventFilter(Watched, e);
}

void RegisterStockRebuildForms()
{
    RegisterFormClass<TJoin_FrmBuildStockNew>(QStringLiteral("TJoin_FrmBuildStockNew"), false,
                                              QStringLiteral("TBaseForm"));
    RegisterFormClass<TStore_FrmItemStocksRebuild>(QStringLiteral("TStore_FrmItemStocksRebuild"), true,
                                                   QStringLiteral("TBaseForm"));
    // A handler installed earlier is kept. The number passed by the caller is not used: the wizard
    // lets the user choose the store.
    if (!DoRebuildAllStock)
        DoRebuildAllStock = [](int) { RebuildAllStock(); };
    if (!StoreEngine::RebuildItemStockHook)
        StoreEngine::RebuildItemStockHook = [](quint32 ItemId) {
            // The engine is looked up at each call, not at registration, so it may become
            // available later. Without one the hook answers false and no item is rebuilt.
            TAbstractDbEngine *e = StoresDbEngine();
            if (!e)
                return false;
            TDbObject db(e);
            return RebuildWaitingItemStock(db, ItemId);
        };
}
