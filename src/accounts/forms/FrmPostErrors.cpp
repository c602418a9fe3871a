/*
 * Shows the errors found while posting, one tab for each kind of error, and offers repair of
 * unbalanced documents. Registration puts MakeShowLinkErrors into FShowLinkErrClass; the object it
 * makes builds the form, binds the error list with DoSetup and runs the form modally. The rows are
 * not copied into the grids: each grid carries the index of its entry in ErrorList as a property,
 * and its cells are looked up through GridRows when they are asked for. The list must therefore
 * outlive the form's use of it. Repairs go through the FReviewAndFixDoc hook.
 */
#include "accounts/forms/FrmPostErrors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QVariant>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/posting/ModulePostData.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

// Repairs one document and answers whether that succeeded. It starts empty, and FixRow counts a
// document as not repaired while nothing is assigned here.
std::function<bool(qint64 DocId)> FReviewAndFixDoc;

namespace {

// Name of the grid property that holds an index into ErrorList; -1 means that the grid has no
// errors to show.
const char *const HolderTag = "HolderIndex";

// The label is made without text; LoadFormStrings supplies it under the object name given here.
QLabel *explanation(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    l->setWordWrap(true);
    return l;
}

// A tab with its explanation on top and, below, the given widget.
QWidget *newTab(QTabWidget *Pages, const char *Name, const char *ExplName, QWidget *Body)
{
    // The page is only built here. The constructor adds it to the tab control afterwards, and that
    // order decides the tab indexes.
    auto *t = new QWidget(Pages);
    t->setObjectName(QLatin1String(Name));
    auto *v = new QVBoxLayout(t);
    v->addWidget(explanation(t, ExplName));
    if (Body) {
        // Bodies are created without a parent, so this is where the page takes ownership of them.
        Body->setParent(t);
        v->addWidget(Body, 1);
    } else {
        // Without a body, the stretch takes up the free height and keeps the explanation at the
        // top.
        v->addStretch(1);
    }
    return t;
}

} // namespace

TJoin_FrmPostErros::TJoin_FrmPostErros(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmPostErros"));
    QWidget *c = ClientArea();
    PageControl1 = new QTabWidget(c);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto *dbBody = new QWidget;
    LblErrNo = new QLabel(dbBody);
    LblErrNo->setObjectName(QStringLiteral("LblErrNo"));
    MemErrMsg = new QPlainTextEdit(dbBody);
    MemErrMsg->setObjectName(QStringLiteral("MemErrMsg"));
    MemSql = new QPlainTextEdit(dbBody);
    MemSql->setObjectName(QStringLiteral("MemSql"));
    for (QPlainTextEdit *m : {MemErrMsg, MemSql})
        m->setReadOnly(true);
    auto *dbv = new QVBoxLayout(dbBody);
    dbv->setContentsMargins(0, 0, 0, 0);
    dbv->addWidget(LblErrNo);
    dbv->addWidget(MemErrMsg, 1);
    dbv->addWidget(MemSql, 2);

    // Column widths. The seven columns are three for the item and four for the document; the short
    // grids have the document's four alone. The cell handler below tells the two layouts apart by
    // the column count.
    const QList<int> seven{90, 90, 180, 110, 90, 90, 110};
    const QList<int> four{140, 110, 100, 140};
    GrdZeroValue = report::NewRepGrid(nullptr, QStringLiteral("GrdZeroValue"), seven);
    GrdBadLink = report::NewRepGrid(nullptr, QStringLiteral("GrdBadLink"), four);
    GrdNoLink = report::NewRepGrid(nullptr, QStringLiteral("GrdNoLink"), seven);
    GrdParentAcc = report::NewRepGrid(nullptr, QStringLiteral("GrdParentAcc"), seven);

    auto *nbBody = new QWidget;
    GrdNotBalanced = report::NewRepGrid(nbBody, QStringLiteral("GrdNotBalanced"), four);
    BtnFix = new QPushButton(nbBody);
    BtnFix->setObjectName(QStringLiteral("BtnFix"));
    BtnFixAll = new QPushButton(nbBody);
    BtnFixAll->setObjectName(QStringLiteral("BtnFixAll"));
    auto *nbv = new QVBoxLayout(nbBody);
    nbv->setContentsMargins(0, 0, 0, 0);
    nbv->addWidget(GrdNotBalanced, 1);
    auto *nbButtons = new QHBoxLayout;
    nbButtons->addStretch(1);
    nbButtons->addWidget(BtnFix);
    nbButtons->addWidget(BtnFixAll);
    nbv->addLayout(nbButtons);

    TsDbError = newTab(PageControl1, "TsDbError", "LblDbError", dbBody);
    TsNoRecords = newTab(PageControl1, "TsNoRecords", "LblNoRecords", nullptr);
    TsZeroValue = newTab(PageControl1, "TsZeroValue", "LblZeroValue", GrdZeroValue);
    TsBadLink = newTab(PageControl1, "TsBadLink", "LblBadLink", GrdBadLink);
    TsNoLink = newTab(PageControl1, "TsNoLink", "LblNoLink", GrdNoLink);
    TsNotBalanced = newTab(PageControl1, "TsNotBalanced", "LblNotBalanced", nbBody);
    TsParentAcc = newTab(PageControl1, "TsParentAcc", "LblParentAcc", GrdParentAcc);
    // Titles stay empty until LoadFormStrings sets them in the current language.
    for (QWidget *t : {TsDbError, TsNoRecords, TsZeroValue, TsBadLink, TsNoLink, TsNotBalanced, TsParentAcc})
        PageControl1->addTab(t, QString());

    BtnClose = new QPushButton(c);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setAutoDefault(false);
    auto *outer = new QVBoxLayout(c);
    outer->addWidget(PageControl1, 1);
    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(BtnClose);
    outer->addLayout(foot);
    resize(820, 460);

    for (TCustomVStringGrid *g : {GrdZeroValue, GrdBadLink, GrdNoLink, GrdNotBalanced, GrdParentAcc}) {
        // The property must be set before any lookup: an unset one would read as 0, which is a
        // valid index and would bind the grid to the first error entry.
        g->setProperty(HolderTag, -1);
        g->OnGetCellText = [this, g](QObject *, int ACol, int ARow, QString &Text) {
            TLinkErrList *rows = GridRows(g);
            // Turns the grid row into a list index. With one fixed row, grid row 1 is item 0 and
            // the heading gives -1. Text is left untouched for rows outside the list, such as the
            // blank row DoSetup keeps in an empty grid.
            const int i = ARow - g->FixedRows();
            if (!rows || i < 0 || i >= rows->Count())
                return;
            const TLinkErr *e = rows->Items(i);
            // The short grids hold the document's columns only.
            const int col = g->ColCount() < 7 ? ACol + 3 : ACol;
            // The numbers are those of the seven-column layout. Column 1 of a short grid becomes 4
            // and shows DocCode, while column 1 of a long grid stays 1 and shows ObjectCode.
            switch (col) {
            case 0: Text = e->TypeName; break;
            case 1: Text = e->ObjectCode; break;
            case 2: Text = e->ObjectName; break;
            case 3: Text = e->DocName; break;
            case 4: Text = e->DocCode; break;
            case 5: Text = e->DocDate; break;
            case 6: Text = e->BranchName; break;
            default: break;
            }
        };
    }
    connect(BtnFix, &QPushButton::clicked, this, [this] { FixCurrent(); });
    connect(BtnFixAll, &QPushButton::clicked, this, [this] { FixAll(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

void TJoin_FrmPostErros::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 27;
    ADesignLang = loLatin;
}

void TJoin_FrmPostErros::LoadFormStrings()
{
    // Keys are the object names set in the constructor, with a column index after the dot for
    // grids. GrdParentAcc has no captions here because it takes them from GrdZeroValue further
    // down.
    ApplyFormTexts(
        this, FLang,
        {{"", "Posting Errors", "أخطاء الترحيل"},
         {"BtnClose", "Close", "إغلاق"},
         {"BtnFix", "Fix", "إصلاح"},
         {"BtnFixAll", "Fix All", "إصلاح الكل"},
         {"LblDbError",
          "A statement failed while the entries were made. This happens when an old database is used with a newer "
          "version of the program, or when an update of the database failed. Please call support.",
          "فشل تنفيذ أمر أثناء إنشاء القيود. يحدث ذلك عند استخدام قاعدة بيانات قديمة مع إصدار أحدث من البرنامج، أو "
          "عند فشل تحديث قاعدة البيانات. يرجى الاتصال بالدعم الفني."},
         {"LblNoRecords",
          "No documents were found to post. Another user may be posting the same documents at this time.",
          "لم توجد مستندات للترحيل. ربما يقوم مستخدم آخر بترحيل نفس المستندات في هذا الوقت."},
         {"LblZeroValue",
          "These documents give entry lines of zero value. Check the settings of the discounts allowed and gained "
          "in the system settings, or look for a discount of 100 percent.",
          "ينتج عن هذه المستندات أسطر قيود بقيمة صفرية. راجع إعدادات الخصم المسموح به والمكتسب في إعدادات النظام، أو "
          "ابحث عن خصم بنسبة 100 بالمائة."},
         {"LblBadLink",
          "The entries of these documents are incomplete. This happens when an old database is used with a newer "
          "version of the program, or when an update of the database failed. Please call support.",
          "قيود هذه المستندات غير مكتملة. يحدث ذلك عند استخدام قاعدة بيانات قديمة مع إصدار أحدث من البرنامج، أو عند "
          "فشل تحديث قاعدة البيانات. يرجى الاتصال بالدعم الفني."},
         {"LblNoLink",
          "These items have no linked account, or their linked account was deleted from the chart of accounts. Check "
          "the account links.",
          "هذه الأصناف ليس لها حساب مرتبط، أو حُذف حسابها المرتبط من دليل الحسابات. راجع ربط الحسابات."},
         {"LblNotBalanced",
          "The entries of these documents do not balance. This happens when an old database is used with a newer "
          "version of the program, or when the database is partly damaged. Fix repairs the document.",
          "قيود هذه المستندات غير متوازنة. يحدث ذلك عند استخدام قاعدة بيانات قديمة مع إصدار أحدث من البرنامج، أو عند "
          "تلف جزء من قاعدة البيانات. زر الإصلاح يصلح المستند."},
         {"LblParentAcc",
          "A linked account was changed into a main account after it was linked, or the number of sub-accounts is "
          "set wrongly. Check the account links and the chart of accounts.",
          "تم تحويل حساب مرتبط إلى حساب رئيسي بعد ربطه، أو أن إعداد عدد الحسابات الفرعية غير صحيح. راجع ربط الحسابات "
          "ودليل الحسابات."},
         {"GrdZeroValue.0", "Item type", "نوع الصنف"},
         {"GrdZeroValue.1", "Item code", "رقم الصنف"},
         {"GrdZeroValue.2", "Item name", "اسم الصنف"},
         {"GrdZeroValue.3", "Document type", "نوع المستند"},
         {"GrdZeroValue.4", "Document no.", "رقم المستند"},
         {"GrdZeroValue.5", "Date", "التاريخ"},
         {"GrdZeroValue.6", "Branch", "الفرع"},
         {"GrdNoLink.0", "Item type", "نوع الصنف"},
         {"GrdNoLink.1", "Item code", "رقم الصنف"},
         {"GrdNoLink.2", "Item name", "اسم الصنف"},
         {"GrdNoLink.3", "Document type", "نوع المستند"},
         {"GrdNoLink.4", "Document no.", "رقم المستند"},
         {"GrdNoLink.5", "Date", "التاريخ"},
         {"GrdNoLink.6", "Branch", "الفرع"},
         {"GrdBadLink.0", "Document type", "نوع المستند"},
         {"GrdBadLink.1", "Document no.", "رقم المستند"},
         {"GrdBadLink.2", "Date", "التاريخ"},
         {"GrdBadLink.3", "Branch", "الفرع"},
         {"GrdNotBalanced.0", "Document type", "نوع المستند"},
         {"GrdNotBalanced.1", "Document no.", "رقم المستند"},
         {"GrdNotBalanced.2", "Date", "التاريخ"},
         {"GrdNotBalanced.3", "Branch", "الفرع"}});
    // Tab titles belong to the tab control and not to the pages, so they are set apart from the
    // table above. Each page is located with indexOf, which keeps the titles right if the tabs are
    // reordered.
    const bool ar = FLang == loArabic;
    const QList<std::pair<QWidget *, QString>> tabs{
        {TsDbError, ar ? QStringLiteral("قاعدة البيانات") : QStringLiteral("Database")},
        {TsNoRecords, ar ? QStringLiteral("لا توجد مستندات") : QStringLiteral("No documents")},
        {TsZeroValue, ar ? QStringLiteral("قيم صفرية") : QStringLiteral("Zero values")},
        {TsBadLink, ar ? QStringLiteral("قيود غير مكتملة") : QStringLiteral("Incomplete entries")},
        {TsNoLink, ar ? QStringLiteral("أصناف غير مرتبطة") : QStringLiteral("Items not linked")},
        {TsNotBalanced, ar ? QStringLiteral("قيود غير متوازنة") : QStringLiteral("Unbalanced entries")},
        {TsParentAcc, ar ? QStringLiteral("أخطاء في الحسابات") : QStringLiteral("Errors in accounts")}};
    for (const auto &[tab, text] : tabs)
        PageControl1->setTabText(PageControl1->indexOf(tab), text);
    TBaseForm::LoadFormStrings();
    // The accounts grid is laid out as the zero-value grid.
    GrdParentAcc->SetColCount(GrdZeroValue->ColCount());
    // Runs after the texts above are applied, so that the captions copied are those of the
    // language just loaded. Both grids need the same number of columns for this loop.
    for (int i = 0; i < GrdZeroValue->ColCount(); ++i) {
        GrdParentAcc->Columns()->Items(i)->SetWidth(GrdZeroValue->Columns()->Items(i)->Width());
        GrdParentAcc->Columns()->Items(i)->SetCaption(GrdZeroValue->Columns()->Items(i)->Caption());
    }
}

// Links a kind of error to its page. A kind without a page gives nullptr, and DoSetup then skips
// the entry. A new kind needs a case here and, if it lists rows, one in GridOf too.
QWidget *TJoin_FrmPostErros::TabOf(TValidErrState Kind) const
{
    switch (Kind) {
    case esDbError: return TsDbError;
    case esNoRecords: return TsNoRecords;
    case esZeroValue: return TsZeroValue;
    case esBadLink: return TsBadLink;
    case esNoLink: return TsNoLink;
    case esNotBalanced: return TsNotBalanced;
    case esParentAcc: return TsParentAcc;
    default: return nullptr;
    }
}

bool TJoin_FrmPostErros::TabVisible(TValidErrState Kind) const
{
    // Answers false for a kind without a page, so indexOf is never called with a null page.
    QWidget *t = TabOf(Kind);
    return t && PageControl1->isTabVisible(PageControl1->indexOf(t));
}

TCustomVStringGrid *TJoin_FrmPostErros::GridOf(TValidErrState Kind) const
{
    // Database errors and missing documents have no rows to list and fall to nullptr; DoSetup
    // relies on this to leave the grids alone for them.
    switch (Kind) {
    case esZeroValue: return GrdZeroValue;
    case esBadLink: return GrdBadLink;
    case esNoLink: return GrdNoLink;
    case esNotBalanced: return GrdNotBalanced;
    case esParentAcc: return GrdParentAcc;
    default: return nullptr;
    }
}

TLinkErrList *TJoin_FrmPostErros::GridRows(TCustomVStringGrid *Grid) const
{
    // A null grid is treated like an unbound one. The range check also covers the time before
    // DoSetup, when there is no list or the index is still -1.
    const int i = Grid ? Grid->property(HolderTag).toInt() : -1;
    if (!ErrorList || i < 0 || i >= int(ErrorList->size()))
        return nullptr;
    // The pointer is borrowed from the error list, so callers must not delete it, and it can be
    // null when the entry has no rows. The entry itself is not null, since DoSetup skips null
    // entries before storing an index.
    return ErrorList->at(size_t(i))->FErrList.get();
}

void TJoin_FrmPostErros::DoSetup(const TLinkErrorHoldList *Errors)
{
    // Only the pointer is kept. Cells and repairs read through it later, so the caller has to keep
    // the list alive while the form is in use.
    ErrorList = Errors;
    // Everything is hidden and unbound first, so that a second call shows nothing of the earlier
    // list. The grids keep one blank row below the heading.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, false);
    for (TCustomVStringGrid *g : {GrdZeroValue, GrdBadLink, GrdNoLink, GrdNotBalanced, GrdParentAcc}) {
        g->setProperty(HolderTag, -1);
        g->SetRowCount(g->FixedRows() + 1);
    }
    int first = -1;
    for (size_t h = 0; Errors && h < Errors->size(); ++h) {
        const TLinkErrorHold *hold = Errors->at(h).get();
        QWidget *tab = hold ? TabOf(hold->FErrType) : nullptr;
        if (!tab)
            continue;
        const int index = PageControl1->indexOf(tab);
        PageControl1->setTabVisible(index, true);
        // The tab opened is that of the first usable entry in the list, not the leftmost one. If
        // esNoLink comes before esZeroValue, the form opens on index 4 although index 2 is visible
        // as well.
        if (first < 0)
            first = index;
        if (hold->FErrType == esDbError) {
            // An entry without SQL details empties the three fields, so no text from an earlier
            // call remains.
            const TSqlErrorData *e = hold->FSqlError.get();
            LblErrNo->setText(e ? QString::number(e->ErrNo) : QString());
            MemErrMsg->setPlainText(e ? e->ErrMsg : QString());
            MemSql->setPlainText(e ? e->Sql : QString());
        } else if (TCustomVStringGrid *g = GridOf(hold->FErrType)) {
            // The position in the whole list is stored, counting skipped entries too, because
            // GridRows uses it to index that same list.
            g->setProperty(HolderTag, int(h));
            const int rows = hold->FErrList ? hold->FErrList->Count() : 0;
            // Three errors under one fixed row make four rows. No errors still make two, and the
            // cell handler leaves the second one blank.
            g->SetRowCount(g->FixedRows() + qMax(rows, 1));
            g->update();
        }
    }
    // When no entry had a page, first is still -1 and the current page is not changed.
    if (first >= 0)
        PageControl1->setCurrentIndex(first);
}

bool TJoin_FrmPostErros::FixRow(int Index)
{
    TLinkErrList *rows = GridRows(GrdNotBalanced);
    // Index counts from 0 in the error list, not in grid rows. An unbound grid, an index out of
    // range or a missing hook all count as not repaired.
    if (!rows || Index < 0 || Index >= rows->Count() || !FReviewAndFixDoc)
        return false;
    return FReviewAndFixDoc(rows->Items(Index)->DocId);
}

int TJoin_FrmPostErros::FixCurrent()
{
    TLinkErrList *rows = GridRows(GrdNotBalanced);
    const int i = GrdNotBalanced->CurrentRow() - GrdNotBalanced->FixedRows();
    // The check is made here as well as in FixRow, so that pressing the button with no error row
    // current ends silently instead of reporting a failed repair.
    if (!rows || i < 0 || i >= rows->Count())
        return 0;
    const int done = FixRow(i) ? 1 : 0;
    if (done)
        AppBaseHelper->Msg_Done();
    else
        MsgBox(FormMsg(this, QStringLiteral("NotFixed"), "The document could not be repaired.",
                       "تعذر إصلاح المستند."),
               {msbOk}, msiError);
    return done;
}

int TJoin_FrmPostErros::FixAll()
{
    TLinkErrList *rows = GridRows(GrdNotBalanced);
    if (!rows || rows->Count() == 0)
        return 0;
    int done = 0;
    // A failure does not stop the loop. If two of three documents are repaired, the answer is 2
    // and the message says that some could not be repaired; the success message needs all three.
    for (int i = 0; i < rows->Count(); ++i)
        done += FixRow(i) ? 1 : 0;
    if (done == rows->Count())
        AppBaseHelper->Msg_Done();
    else
        MsgBox(FormMsg(this, QStringLiteral("NotFixedSome"), "Some documents could not be repaired.",
                       "تعذر إصلاح بعض المستندات."),
               {msbOk}, msiError);
    return done;
}

void TShowLinkErrors::DoShowLinkErrors()
{
    // The form is owned here and destroyed when this method ends. Since exec returns only after
    // the window closes, the borrowed error list has to last no longer than this call.
    std::unique_ptr<TJoin_FrmPostErros> f(MakeForm<TJoin_FrmPostErros>());
    // Shown and hidden once so that its layout is done before the rows are bound.
    f->show();
    f->hide();
    f->DoSetup(FErrorHoldList);
    f->exec();
}

std::shared_ptr<TCustomShowLinkErrors> MakeShowLinkErrors(const TLinkErrorHoldList *Errors)
{
    // The error list is passed on as a plain pointer, so the shared object returned does not keep
    // it alive.
    return std::make_shared<TShowLinkErrors>(Errors);
}

void RegisterPostErrorsForm()
{
    RegisterFormClass<TJoin_FrmPostErros>(QStringLiteral("TJoin_FrmPostErros"), false);
    // Assigning the factory is what lets posting code open this window without knowing the form's
    // class.
    FShowLinkErrClass = MakeShowLinkErrors;
}
