/*
 * Leads the user through an introduction and four pages of document lines that disagree with their
 * items, and repairs the selected item on the first three. The constructor builds the pages, then
 * FormCreate ties each grid to a report object with its check script and starts the wizard; going
 * forward loads the rows of the page being entered. The buttons work on the selected row, whose
 * ids are found by counting columns from the end of the record. A fix runs a script in a
 * transaction, and on success the page is loaded again.
 */
#include "stores/forms/CheckItemsErrorsForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/Wizard.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "reportengine/ReportGrid.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/StoreConsts.h"
#include "stores/StoreEngine.h"
#include "stores/forms/StoreFormTexts.h"

using namespace report;

namespace {

// Entry p belongs to page p + 1, so the order must agree with the page titles and with the cases
// in FixSelectedItem.
const char *const CheckScripts[4] = {"Check_StoreMethods", "Check_BadUnits", "Check_Factors", "Check_MinusQty"};

// Asks for the current engine on each call and keeps nothing; null when there is no application
// engine, which callers must test.
TAbstractDbEngine *Db()
{
    TAppBaseEngine *e = CurrentAppEngine();
    return e ? e->DbEngine() : nullptr;
}

// Runs a fix script in one transaction; the database's error is left in the engine.
bool RunFix(const QString &Script)
{
    TAbstractDbEngine *e = Db();
    // A blank script counts as a failure and is turned away before a transaction is begun.
    if (!e || Script.trimmed().isEmpty())
        return false;
    // Success is reported only by Commit. When the script returns a negative result, the function
    // leaves without committing and the guard goes out of scope.
    TTransactionGuard trans(e);
    QString sql = Script;
    if (e->ExecuteMultiQuery(sql) < 0)
        return false;
    return trans.Commit();
}

} // namespace

TStore_FrmCheckItemsErros::TStore_FrmCheckItemsErros(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmCheckItemsErros"));
    // Closing deletes the window, so it must be made with new, and a pointer to it is no longer
    // valid after Cancel.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    Pages = new QStackedWidget(ClientArea());
    Pages->setObjectName(QStringLiteral("Pages"));
    auto *intro = new QLabel(Pages);
    intro->setObjectName(QStringLiteral("LblIntro"));
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    Pages->addWidget(intro);
    // The introduction is index 0 in the stack, so page p has index p. Page() relies on this,
    // while the arrays of grids and reports are indexed by p - 1.
    for (int p = 1; p <= 4; ++p) {
        auto *page = new QWidget(Pages);
        page->setObjectName(QStringLiteral("Page%1").arg(p));
        auto *l = new QVBoxLayout(page);
        auto *title = new QLabel(page);
        title->setObjectName(QStringLiteral("LblTitle%1").arg(p));
        l->addWidget(title);
        // The last page has a sixth column, for the quantity.
        const QList<int> widths = p == 4 ? QList<int>{90, 140, 110, 110, 220, 80} : QList<int>{90, 140, 110, 110, 240};
        FGrids[p - 1] = NewRepGrid(page, QStringLiteral("Grid%1").arg(p), widths);
        l->addWidget(FGrids[p - 1], 1);
        if (p == 1 || p == 2) {
            auto *opts = new QHBoxLayout;
            // References to the member pointers let one block fill either pair of buttons. Radio
            // buttons with the same parent exclude each other, so the choice on page 1 doesn't
            // disturb the one on page 2.
            QRadioButton *&a = p == 1 ? RdoMethodAvg : RdoUnitIn;
            QRadioButton *&b = p == 1 ? RdoMethodDocs : RdoUnitOut;
            a = new QRadioButton(page);
            a->setObjectName(p == 1 ? QStringLiteral("RdoMethodAvg") : QStringLiteral("RdoUnitIn"));
            b = new QRadioButton(page);
            b->setObjectName(p == 1 ? QStringLiteral("RdoMethodDocs") : QStringLiteral("RdoUnitOut"));
            a->setChecked(true);
            opts->addWidget(a);
            opts->addWidget(b);
            opts->addStretch(1);
            l->addLayout(opts);
        }
        Pages->addWidget(page);
    }
    outer->addWidget(Pages, 1);
    auto *bar = new QHBoxLayout;
    LblStep = new QLabel(ClientArea());
    LblStep->setObjectName(QStringLiteral("LblStep"));
    bar->addWidget(LblStep);
    bar->addStretch(1);
    // The buttons stand in the bar in the order of the calls below.
    auto button = [this, bar](const char *Name) {
        auto *b = new QPushButton(ClientArea());
        b->setObjectName(QLatin1String(Name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    BtnItemData = button("BtnItemData");
    BtnItemTrans = button("BtnItemTrans");
    BtnFix = button("BtnFix");
    BtnBack = button("BtnBack");
    BtnNext = button("BtnNext");
    BtnCancel = button("BtnCancel");
    outer->addLayout(bar);
    resize(820, 480);
    connect(BtnNext, &QPushButton::clicked, this, [this] { GoNext(); });
    connect(BtnBack, &QPushButton::clicked, this, [this] { GoBack(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnItemData, &QPushButton::clicked, this, [this] { ShowItemData(); });
    connect(BtnItemTrans, &QPushButton::clicked, this, [this] { ShowItemTrans(); });
    connect(BtnFix, &QPushButton::clicked, this, [this] { FixSelectedItem(); });
}

TStore_FrmCheckItemsErros::~TStore_FrmCheckItemsErros()
{
    // The report objects let go of their grids before the grids go.
    for (auto &r : FReps)
        r.reset();
}

void TStore_FrmCheckItemsErros::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 262;
    ADesignLang = loLatin;
}

void TStore_FrmCheckItemsErros::LoadFormStrings()
{
    ApplyFormTexts(
        this, FLang,
        {{"", "Items Errors Wizard", "معالج أخطاء الأصناف"},
         {"LblIntro",
          "This wizard looks for document lines that no longer agree with their items:\n"
          "1. items with errors in their store method (first in first out, last in first out, expiry date);\n"
          "2. lines whose unit is no longer one of their item's units;\n"
          "3. lines whose conversion factor differs from their unit's;\n"
          "4. batch items with negative stock.",
          "يبحث هذا المعالج عن أسطر المستندات التي لم تعد تتفق مع أصنافها:\n"
          "1. أصناف بها أخطاء في طريقة التخزين (الوارد أولاً، الوارد أخيراً، تاريخ الصلاحية)؛\n"
          "2. أسطر لم تعد وحدتها من وحدات الصنف؛\n"
          "3. أسطر يختلف معامل تحويلها عن معامل الوحدة؛\n"
          "4. أصناف التشغيلات ذات الرصيد السالب."},
         {"LblTitle1", "Items with errors in store methods", "أصناف بها أخطاء في طرق التخزين"},
         {"LblTitle2", "Items with errors in units", "أصناف بها أخطاء في الوحدات"},
         {"LblTitle3", "Items with errors in conversion factors", "أصناف بها أخطاء في معاملات التحويل"},
         {"LblTitle4", "Batch items with negative stock", "أصناف تشغيلات برصيد سالب"},
         {"RdoMethodAvg", "Change the store method to average price", "تحويل طريقة التخزين إلى متوسط السعر"},
         {"RdoMethodDocs", "Make in and out fix documents", "عمل مستندات إضافة وصرف للتصحيح"},
         {"RdoUnitIn", "Use the item's input unit", "استخدام وحدة الإدخال"},
         {"RdoUnitOut", "Use the item's output unit", "استخدام وحدة الإخراج"},
         {"BtnItemData", "Item data", "بيانات الصنف"},
         {"BtnItemTrans", "Item trans", "حركة الصنف"},
         {"BtnFix", "Fix selected item", "تصحيح الصنف المحدد"},
         {"BtnBack", "< Back", "< السابق"},
         {"BtnNext", "Next >", "التالي >"},
         {"BtnCancel", "Cancel", "الغاء الأمر"}});
    for (int p = 1; p <= 4; ++p) {
        const QByteArray g = "Grid" + QByteArray::number(p);
        // This array owns the bytes that the constData pointers refer to while the texts are
        // applied. "GridN.C" names the heading of column C in grid N.
        const QByteArray names[6] = {g + ".0", g + ".1", g + ".2", g + ".3", g + ".4", g + ".5"};
        ApplyFormTexts(this, FLang,
                       {{names[0].constData(), "Date", "التاريخ"},
                        {names[1].constData(), "Document type", "نوع المستند"},
                        {names[2].constData(), "Document no.", "رقم المستند"},
                        {names[3].constData(), "Item code", "رقم الصنف"},
                        {names[4].constData(), "Item name", "اسم الصنف"},
                        {names[5].constData(), "Quantity", "الكمية"}});
    }
    TBaseForm::LoadFormStrings();
    // The wizard is null until FormCreate has run; until then there is no step to announce.
    if (Wizard)
        Wizard->SayStep(); // the step's caption in the window's language
}

// Needs the grids from the constructor. The wizard gets its callbacks before its flow is chosen,
// so none of its steps is missed.
void TStore_FrmCheckItemsErros::FormCreate()
{
    for (int p = 0; p < 4; ++p) {
        // The page index is captured by value, as the loop variable is gone when the callback
        // runs. The script is fetched when the report asks for it, not here.
        FProps[p].POnGetSql = [p] { return StoreEngine::GetScript(QLatin1String(CheckScripts[p])); };
        // Pages 1 to 3 show their first column as a date; the last page shows every column as text.
        FProps[p].POnGetGridColText = [p](int ACol, int, const QVariant &Value) {
            return (p < 3 && ACol == 0) ? DateToStr(Value.toInt()) : Value.toString();
        };
        // The report gets a pointer into FProps, so those entries must stay in place as long as
        // the report lives.
        FReps[p] = TReportCore::Make<TGnrlBaseRepGrid>(FGrids[p], &FProps[p]);
        FGrids[p]->OnDblClick = [this](QObject *) { OpenRowDocument(); };
    }
    Wizard = std::make_unique<TWizard>(Pages);
    // A single flow through all five pages; the numbers are indexes in the stack.
    Wizard->SetSequances({TWizard::ConstArrayToSequance({0, 1, 2, 3, 4})});
    // StepIndex is the step being left and counts from 0: leaving the introduction (0) loads page
    // 1, and leaving 3 loads page 4. Cancel stays false, so a page without rows doesn't hold the
    // user back.
    Wizard->SetOnGoNext([this](int, int StepIndex, TNextState, bool &Cancel) {
        Cancel = false;
        // Leaving a page loads the next one's rows.
        if (StepIndex >= 0 && StepIndex < 4)
            LoadPage(StepIndex + 1);
    });
    Wizard->SetOnStepDone([this](int Step, int Count) { StepDone(Step, Count); });
    Wizard->SetFlowIndex(0);
    // Sets the caption and the buttons for the first step, where StepDone counts from 1 and the
    // flow has five steps.
    StepDone(1, 5);
}

int TStore_FrmCheckItemsErros::Page() const
{
    return Pages->currentIndex();
}

// The introduction has no report, so page 0 and numbers beyond 4 do nothing.
void TStore_FrmCheckItemsErros::LoadPage(int Page)
{
    if (Page >= 1 && Page <= 4 && FReps[Page - 1])
        FReps[Page - 1]->DisplayReport();
}

// Gives 0 for a page that has no data, which makes every row of its grid count as not selected.
int TStore_FrmCheckItemsErros::RowCount(int Page) const
{
    TAbstractRecordSet *d = Page >= 1 && Page <= 4 && FReps[Page - 1] ? FReps[Page - 1]->GetData() : nullptr;
    return d ? int(d->RowCount()) : 0;
}

// Step counts from 1, unlike the wizard's StepIndex. The step replaces the first %d, after which
// the same search finds the second one for the count: "Step 2 of 5". A translation must therefore
// keep both marks, with the step first.
void TStore_FrmCheckItemsErros::StepDone(int Step, int Count)
{
    QString text = FormMsg(this, QStringLiteral("StepXofY"), "Step %d of %d", "الخطوة %d من %d");
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(Step));
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(Count));
    LblStep->setText(text);
    BtnBack->setEnabled(Step >= 2);
    BtnNext->setEnabled(Step < Count);
    // The introduction has no rows to act on, so these three buttons appear from step 2.
    for (QPushButton *b : {BtnItemData, BtnItemTrans, BtnFix})
        b->setVisible(Step >= 2);
}

void TStore_FrmCheckItemsErros::GoNext()
{
    if (Wizard)
        Wizard->GotoNext();
}

void TStore_FrmCheckItemsErros::GoBack()
{
    if (Wizard)
        Wizard->GotoPrev();
}

// Turns the grid's current row into a record row: with one heading row, grid row 3 is record row
// 2. Gives -1 for a heading, a blank row or a page without data, and callers must test for it.
int TStore_FrmCheckItemsErros::SelectedDataRow(int Page) const
{
    TCustomVStringGrid *g = Grid(Page);
    if (!g)
        return -1;
    const int r = g->CurrentRow() - g->FixedRows();
    return r >= 0 && r < RowCount(Page) ? r : -1;
}

// Reads an id by its distance from the end of the record, so the number of columns before it may
// differ between pages. In a record of 8 fields, 1 means column 7 and 2 means column 6. Callers
// use 1 for the document, 2 for the item and 3 for the document line. The result is 0 when no row
// is selected, and callers treat that as nothing to do.
qint64 TStore_FrmCheckItemsErros::RowValueFromEnd(int Page, int FromEnd) const
{
    const int r = SelectedDataRow(Page);
    if (r < 0)
        return 0;
    // The data can't be null here: a valid row means that RowCount found rows in it.
    TAbstractRecordSet *d = FReps[Page - 1]->GetData();
    const int col = d->FieldsCount() - FromEnd;
    return col >= 0 ? d->GetValue(r, col).toLongLong() : 0;
}

// Counts columns from the front, unlike RowValueFromEnd, and gives an empty text when no row is
// selected.
QString TStore_FrmCheckItemsErros::RowText(int Page, int Col) const
{
    const int r = SelectedDataRow(Page);
    return r < 0 ? QString() : FReps[Page - 1]->GetData()->GetValue(r, Col).toString();
}

// The row holds only the document's id, so the type that the opening function needs is looked up
// first. Without a valid type nothing is opened.
void TStore_FrmCheckItemsErros::OpenRowDocument()
{
    const qint64 docId = RowValueFromEnd(Page(), 1);
    TAbstractDbEngine *e = Db();
    if (docId <= 0 || !OpenDocumentFunc2 || !e)
        return;
    const QVariant type = e->GetValue(QStringLiteral("SELECT DocTypeId FROM docs WHERE DocId=%1").arg(docId), 0);
    if (type.isValid())
        OpenDocumentFunc2(type.toInt(), {}, docId);
}

void TStore_FrmCheckItemsErros::ShowItemData()
{
    const qint64 item = RowValueFromEnd(Page(), 2);
    // The window that shows the item is reached through a function variable, which may not be set.
    if (item > 0 && DoShowItemData)
        DoShowItemData(quint32(item));
}

void TStore_FrmCheckItemsErros::ShowItemTrans()
{
    const int page = Page();
    const qint64 item = RowValueFromEnd(page, 2);
    if (item <= 0 || !DoShowItemTrans)
        return;
    // The row's item code and name (the columns after the date and the document).
    DoShowItemTrans(quint32(item), RowText(page, 3), RowText(page, 4), 0, 0, 0);
}

// The item id is read before the fix because loading the page again replaces the rows. The
// introduction and page 4 have no fix and leave through the default case.
void TStore_FrmCheckItemsErros::FixSelectedItem()
{
    const int page = Page();
    const qint64 item = RowValueFromEnd(page, 2);
    if (item <= 0)
        return;
    bool done = false;
    switch (page) {
    case 1:
        if (!RdoMethodAvg->isChecked())
            return;
        done = ConvStoreMethod(quint32(item));
        if (!done) {
            // The message is taken from the engine straight after the failure, before another
            // query can replace it.
            TAbstractDbEngine *e = Db();
            // The server's words under a heading in the user's language.
            const QString why = e ? e->LastErrorMsg() : QString();
            // A text in why proves that e isn't null, which is what allows LastErrorNo to be
            // called here.
            MsgError(AppBaseHelper && !why.isEmpty() ? AppBaseHelper->ServerErrorText(e->LastErrorNo(), why) : why);
        }
        break;
    // The third column from the end is the document line to change; 1 asks for the item's input
    // unit and 2 for its output unit.
    case 2: done = FixUnits(quint32(item), quint32(RowValueFromEnd(page, 3)), RdoUnitIn->isChecked() ? 1 : 2); break;
    case 3: done = FixUnitsFactors(); break;
    default: return;
    }
    if (!done)
        return;
    // The lines fixed wait for costing; the rebuilder of the item's stock runs when there is one.
    if (StoreEngine::RebuildItemStockHook)
        StoreEngine::RebuildItemStockHook(quint32(item));
    // Runs the check again, so the grid shows what is still wrong after the fix.
    LoadPage(page);
}

bool TStore_FrmCheckItemsErros::ConvStoreMethod(quint32 ItemId)
{
    return RunFix(SFormat(StoreEngine::GetScript(QStringLiteral("Fix_StoreMethod")), QStringLiteral("$ItemId"), {ItemId}));
}

bool TStore_FrmCheckItemsErros::FixUnits(quint32 ItemId, quint32 DetId, int Option)
{
    return RunFix(SFormat(StoreEngine::GetScript(QStringLiteral("Fix_BadUnits")), QStringLiteral("$ItemId,$DetId,$Idx"),
                          {ItemId, DetId, Option}));
}

// Takes no item: the script runs without parameters, and the selected row only decides which
// item's stock is rebuilt afterwards.
bool TStore_FrmCheckItemsErros::FixUnitsFactors()
{
    return RunFix(StoreEngine::GetScript(QStringLiteral("Fix_Factors")));
}

void RegisterCheckItemsErrorsForm()
{
    RegisterFormClass<TStore_FrmCheckItemsErros>(QStringLiteral("TStore_FrmCheckItemsErros"), true,
                                                 QStringLiteral("TBaseForm"));
}
