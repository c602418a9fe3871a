/*
 * Builds a query from typed conditions, lists the documents found and hands the id of the picked
 * one back to the caller. TDocSearchFormBase holds the edits, the result grid and the condition
 * fragments; the document and invoice forms add the SQL, the columns and the cell texts. RunSearch
 * sets store and document type and shows the form; the Display button then leads through
 * GetSearchSql to FResult and FillGrid. SelectRow reads a row's id from FResult into FSelDocId,
 * and OK closes only with such an id, so grid and FResult must match row for row.
 */
#include "trade/tools/DocSearchForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "appcore/AppBaseEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/BaseSearch.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "documents/CacheLists.h"
#include "documents/Doc.h"
#include "documents/tools/DocToolTexts.h"
#include "foundation/Money.h"
#include "foundation/SqlTemplates.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/ItemSearch.h"
#include "stores/docs/StoreModule.h"
#include "trade/Customer.h"
#include "trade/SalePurchModule.h"

namespace {

template <class T> T *docSearchNamed(QWidget *Parent, const char *Name)
{
    auto *w = new T(Parent);
    w->setObjectName(QLatin1String(Name));
    return w;
}

QPushButton *docSearchButton(QWidget *Parent, const char *Name)
{
    auto *b = docSearchNamed<QPushButton>(Parent, Name);
    // Push buttons in a dialog are auto-default otherwise, and Enter in an edit could press one.
    b->setAutoDefault(false);
    return b;
}

// A typed text as the start of a LIKE pattern ("12" finds 12, 120 and 12A).
QString likeStartsWith(const QString &Typed)
{
    return TBaseSearch::EscapeLikeText(Typed) + QLatin1Char('%');
}

// A typed text anywhere in the value.
QString likeContains(const QString &Typed)
{
    return QLatin1Char('%') + TBaseSearch::EscapeLikeText(Typed) + QLatin1Char('%');
}

} // namespace

// ---- shared -------------------------------------------------------------------------

TDocSearchFormBase::TDocSearchFormBase(QWidget *AOwner) : TBaseForm(AOwner)
{
    GrpConds = docSearchNamed<QGroupBox>(ClientArea(), "GrpConds");
    LblNotes = docSearchNamed<QLabel>(GrpConds, "LblNotes");
    EdtNotes = docSearchNamed<TMyEdit>(GrpConds, "EdtNotes");
    ChkFromDate = docSearchNamed<QCheckBox>(GrpConds, "ChkFromDate");
    EdtFromDate = docSearchNamed<TDateEdit>(GrpConds, "EdtFromDate");
    EdtFromDateH = docSearchNamed<TDateEdit>(GrpConds, "EdtFromDateH");
    ChkToDate = docSearchNamed<QCheckBox>(GrpConds, "ChkToDate");
    EdtToDate = docSearchNamed<TDateEdit>(GrpConds, "EdtToDate");
    EdtToDateH = docSearchNamed<TDateEdit>(GrpConds, "EdtToDateH");
    LblItemCode = docSearchNamed<QLabel>(GrpConds, "LblItemCode");
    EdtItemCode = docSearchNamed<TMyEdit>(GrpConds, "EdtItemCode");
    BtnItemSearch = docSearchButton(GrpConds, "BtnItemSearch");
    LblDocCode = docSearchNamed<QLabel>(GrpConds, "LblDocCode");
    EdtDocCode = docSearchNamed<TMyEdit>(GrpConds, "EdtDocCode");
    LblPaperNo = docSearchNamed<QLabel>(GrpConds, "LblPaperNo");
    EdtPaperNo = docSearchNamed<TMyEdit>(GrpConds, "EdtPaperNo");
    LblFlag = docSearchNamed<QLabel>(GrpConds, "LblFlag");
    CmbFlag = docSearchNamed<QComboBox>(GrpConds, "CmbFlag");
    LblItemNotes = docSearchNamed<QLabel>(GrpConds, "LblItemNotes");
    EdtItemNotes = docSearchNamed<TMyEdit>(GrpConds, "EdtItemNotes");
    BtnDisplay = docSearchButton(GrpConds, "BtnDisplay");
    Grid1 = docSearchNamed<QTableWidget>(ClientArea(), "Grid1");
    BtnOk = docSearchButton(ClientArea(), "BtnOk");
    BtnCancel = docSearchButton(ClientArea(), "BtnCancel");
    BtnItemSearch->setText(QStringLiteral("..."));
    BtnItemSearch->setFixedWidth(28);

    // The Gregorian edit and, beside it, the Hijri one when Hijri dates are available.
    for (TDateEdit *e : {EdtFromDate, EdtToDate})
        e->SetCalendarType(ctGreg);
    // Without Hijri support the second edit of each pair is set to the Gregorian calendar as well.
    for (TDateEdit *e : {EdtFromDateH, EdtToDateH})
        e->SetCalendarType(CanHijriDate ? ctHijri : ctGreg);
    for (TDateEdit *e : {EdtFromDate, EdtFromDateH, EdtToDate, EdtToDateH}) {
        e->UseToday();
        e->setMinimumWidth(100);
    }
    // The calendar the program works in is typed into; the other edit follows.
    const bool hijri = IsHijriDate;
    for (TDateEdit *e : {EdtFromDate, EdtToDate, EdtFromDateH, EdtToDateH}) {
        // True for exactly one edit of each pair: with hijri true for EdtFromDateH and EdtToDateH,
        // with hijri false for the other two. The disabled edits get no event filter, so DateLeft
        // runs for the typed side alone and the two cannot update each other in a circle.
        const bool typed = (e == EdtFromDateH || e == EdtToDateH) == hijri;
        e->setEnabled(typed);
        e->setFocusPolicy(typed ? Qt::StrongFocus : Qt::NoFocus);
        if (typed)
            e->installEventFilter(this);
    }

    FCondsGrid = new QGridLayout(GrpConds);
    auto *g = FCondsGrid;
    auto dates = [](QCheckBox *Chk, TDateEdit *A, TDateEdit *B) {
        auto *h = new QHBoxLayout();
        h->addWidget(Chk);
        h->addWidget(A);
        h->addWidget(B);
        h->addStretch(1);
        return h;
    };
    g->addWidget(LblNotes, 0, 0);
    g->addWidget(EdtNotes, 0, 1, 1, 3);
    g->addLayout(dates(ChkFromDate, EdtFromDate, EdtFromDateH), 1, 0, 1, 2);
    g->addLayout(dates(ChkToDate, EdtToDate, EdtToDateH), 1, 2, 1, 2);
    auto *item = new QHBoxLayout();
    item->addWidget(EdtItemCode, 1);
    item->addWidget(BtnItemSearch);
    g->addWidget(LblItemCode, 2, 0);
    g->addLayout(item, 2, 1);
    g->addWidget(LblDocCode, 2, 2);
    g->addWidget(EdtDocCode, 2, 3);
    g->addWidget(LblPaperNo, 3, 0);
    g->addWidget(EdtPaperNo, 3, 1);
    g->addWidget(LblFlag, 3, 2);
    g->addWidget(CmbFlag, 3, 3);
    g->addWidget(LblItemNotes, 4, 0);
    g->addWidget(EdtItemNotes, 4, 1, 1, 3);
    // Row 5 is left free for the customer fields that TJoin_FrmInvSearch puts into this same grid.
    g->addWidget(BtnDisplay, 6, 3, Qt::AlignRight);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid1->installEventFilter(this);

    auto *row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(BtnOk);
    row->addWidget(BtnCancel);
    auto *v = new QVBoxLayout(ClientArea());
    v->addWidget(GrpConds);
    v->addWidget(Grid1, 1);
    v->addLayout(row);
    resize(760, 520);

    connect(BtnDisplay, &QPushButton::clicked, this, [this] { BtnDisplayClick(); });
    connect(BtnItemSearch, &QPushButton::clicked, this, [this] { SearchItem(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        FIsOk = false;
        reject();
    });
    // Moving with the keys changes the current cell, but a click on the cell that is already
    // current does not, so clicks are connected separately. When both signals come from one click,
    // SelectRow just reads the same id twice.
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int Row, int, int, int) { SelectRow(Row); });
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int Row, int) { SelectRow(Row); });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this](int Row, int) {
        SelectRow(Row);
        BtnOkClick();
    });
    AddTabControls({EdtNotes, EdtFromDate, EdtFromDateH, EdtToDate, EdtToDateH, EdtItemCode, EdtDocCode, EdtPaperNo,
                    CmbFlag, EdtItemNotes});
}

TDocSearchFormBase::~TDocSearchFormBase() = default;

// Has to run after the derived constructor, because ColCaptions is virtual and would not reach the
// derived class earlier. The number of captions also fixes the number of grid columns, which
// FillGrid goes by.
void TDocSearchFormBase::FormCreate()
{
    // The document flags in the window's language; the empty first entry searches every
    // flag.
    CmbFlag->clear();
    CmbFlag->addItem(QString(), 0);
    try {
        // A missing list is no error: the combo then has just its empty entry, whose value 0 makes
        // DocCond leave the flag out.
        if (TCacheList *flags = CacheManager().FindListByKey(ckDocFlags)) {
            flags->EnsureLoaded();
            for (int i = 0; i < flags->Count(); ++i)
                if (TBiRecord *r = flags->GetItems(i))
                    CmbFlag->addItem(r->AL(Lang()), qint64(r->GetId()));
        }
    } catch (const std::exception &) {
        // No flags list: every flag.
    }
    const QStringList caps = ColCaptions();
    Grid1->setColumnCount(int(caps.size()));
    Grid1->setHorizontalHeaderLabels(caps);
    Grid1->setRowCount(1);
    // The base calls LangChanged only when the language differs from the design's.
    LangChanged();
}

void TDocSearchFormBase::LangChanged()
{
    const TLangOption l = Lang();
    setWindowTitle(DocToolText(l, "Search", "بحث"));
    GrpConds->setTitle(DocToolText(l, "Search conditions", "شروط البحث"));
    LblNotes->setText(DocToolText(l, "Notes:", "ملاحظات:"));
    ChkFromDate->setText(DocToolText(l, "From:", "من:"));
    ChkToDate->setText(DocToolText(l, "To", "إلي"));
    LblItemCode->setText(DocToolText(l, "Item code", "رقم الصنف"));
    LblDocCode->setText(DocToolText(l, "Document code", "رقم المستند"));
    LblPaperNo->setText(DocToolText(l, "Paper serial:", "المسلسل الدفتري:"));
    LblFlag->setText(DocToolText(l, "Flag:", "مركز مراقبة:"));
    LblItemNotes->setText(DocToolText(l, "Item notes:", "ملاحظات الصنف:"));
    BtnDisplay->setText(DocToolText(l, "Display Results", "عرض النتائج"));
    BtnOk->setText(DocToolText(l, "Ok", "موافق"));
    BtnCancel->setText(DocToolText(l, "Cancel", "الغاء"));
    if (Grid1->columnCount() > 0)
        Grid1->setHorizontalHeaderLabels(ColCaptions());
}

// To be called before a search: DocCond filters by the type in any case, while a store id of 0 or
// less leaves the store out and so finds documents of every store.
void TDocSearchFormBase::SetBasicData(int StoreId, int DocTypeId)
{
    FStoreId = StoreId;
    FDocTypeId = DocTypeId;
}

// VK::F1 + 1 is the F2 key. It opens the item search when the focus is in the item code; elsewhere
// the base form gets the key.
void TDocSearchFormBase::DoFunctionKey(int Key)
{
    if (Key == VK::F1 + 1 && focusWidget() == EdtItemCode) {
        SearchItem();
        return;
    }
    TBaseForm::DoFunctionKey(Key);
}

// The callback confirms a picked item by setting Accept. The code lands in the edit as plain text,
// so ItemCond treats it as a prefix like a typed one: picking 12 also finds documents with item
// 120.
void TDocSearchFormBase::SearchItem()
{
    try {
        SearchForItems(this, false, [this](TBaseSearchResult *Item, bool &Accept) {
            if (!Item)
                return;
            EdtItemCode->setText(Item->Code());
            Accept = true;
        });
    } catch (const std::exception &) {
        // No item search window in this program.
    }
}

// FocusOut is only watched and still goes on to the base class. Enter in the grid does what the OK
// button does and is then consumed.
bool TDocSearchFormBase::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::FocusOut) {
        if (auto *e = qobject_cast<TDateEdit *>(Watched))
            DateLeft(e);
    } else if (Watched == Grid1 && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BtnOkClick();
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, Event);
}

// Passes the date to the partner edit, which has its own calendar type. This has to happen before
// a search, because DateCond reads the Gregorian edits even when the Hijri ones are typed into. A
// value of 0 or less is not copied.
void TDocSearchFormBase::DateLeft(TDateEdit *Typed)
{
    TDateEdit *other = Typed == EdtFromDate    ? EdtFromDateH
                       : Typed == EdtFromDateH ? EdtFromDate
                       : Typed == EdtToDate    ? EdtToDateH
                       : Typed == EdtToDateH   ? EdtToDate
                                               : nullptr;
    if (!other)
        return;
    try {
        const double d = Typed->GetDate();
        if (d > 0)
            other->SetDate(d);
    } catch (const std::exception &) {
        // Parts that form no date: the other edit keeps its date.
    }
}

// Each fragment starts with AND, which works because the queries open their WHERE with a fixed
// condition; an unused condition adds nothing. Type 301, store 2 and code 12 give AND
// (d.DocTypeId=301) AND (d.StoreId=2) AND (d.DocCode LIKE '12%'). The query around it must give
// docs the alias d.
QString TDocSearchFormBase::DocCond()
{
    QString c = QStringLiteral(" AND (d.DocTypeId=%1)").arg(FDocTypeId);
    if (FStoreId > 0)
        c += QStringLiteral(" AND (d.StoreId=%1)").arg(FStoreId);
    if (const QString code = EdtDocCode->text(); !code.isEmpty())
        c += QStringLiteral(" AND (d.DocCode LIKE '%1') ").arg(likeStartsWith(code));
    if (const QString paper = EdtPaperNo->text(); !paper.isEmpty())
        c += QStringLiteral(" AND (d.DocPaperNo LIKE '%1') ").arg(likeStartsWith(paper));
    const QString notes = EdtNotes->text().trimmed();
    // Unlike the codes, the notes are trimmed, and the edit is updated so that it shows the text
    // that is searched.
    EdtNotes->setText(notes);
    if (!notes.isEmpty())
        c += QStringLiteral(" AND (d.DocNotes LIKE '%1') ").arg(likeContains(notes));
    const qint64 flag = CmbFlag->currentIndex() >= 0 ? CmbFlag->currentData().toLongLong() : 0;
    if (flag > 0)
        c += QStringLiteral(" AND (d.FlagId = %1) ").arg(flag);
    return c;
}

// Each end counts only when its box is ticked, and both end days are included. The Gregorian edits
// are read in either calendar mode; DateLeft carries a typed Hijri date over to them.
QString TDocSearchFormBase::DateCond()
{
    QString c;
    if (ChkFromDate->isChecked())
        c += QStringLiteral(" AND (d.DocDate >= %1)").arg(EdtFromDate->GetMyDate());
    if (ChkToDate->isChecked())
        c += QStringLiteral(" AND (d.DocDate <= %1)").arg(EdtToDate->GetMyDate());
    return c;
}

QString TDocSearchFormBase::ItemCond()
{
    const QString code = EdtItemCode->text();
    return code.isEmpty() ? QString() : QStringLiteral(" AND (si.ItemCode LIKE '%1') ").arg(likeStartsWith(code));
}

// One typed text is looked for in three fields of a document line, and a hit in one is enough.
// arg() replaces all three marks in one call and does not scan the inserted text again, so the %
// signs of the pattern are left alone.
QString TDocSearchFormBase::DetCond()
{
    const QString notes = EdtItemNotes->text();
    if (notes.isEmpty())
        return QString();
    const QString p = likeContains(notes);
    return QStringLiteral(" AND ((dd.Notes LIKE '%1') OR (dd.Memo LIKE '%1')  OR (dd.Specifications LIKE '%1'))").arg(p);
}

// Joins only the tables that the conditions refer to. An item condition alone needs both joins,
// since stor_items is reached through the line's ItemId. Joining lines repeats a document once per
// matching line, which is why the queries select DISTINCT: a document with 3 matching lines is
// listed once. Each piece ends in a space so that WHERE can follow directly.
QString TDocSearchFormBase::DetJoins(const QString &Det, const QString &Item) const
{
    QString j;
    if (!Det.isEmpty() || !Item.isEmpty())
        j += QStringLiteral("INNER JOIN doc_det AS dd ON (d.DocId=dd.DocId) ");
    if (!Item.isEmpty())
        j += QStringLiteral("INNER JOIN stor_items AS si ON (dd.ItemId=si.ItemId) ");
    return j;
}

// The old choice and result go first, so a failed query cannot leave behind an id that OK would
// still accept. Without an engine the result is null, which FillGrid shows as an empty grid.
void TDocSearchFormBase::BtnDisplayClick()
{
    FSelDocId = 0;
    FResult.reset();
    const QString sql = GetSearchSql();
    try {
        FResult = AppBaseEngine ? AppBaseEngine->CreateRecordSet(sql) : nullptr;
    } catch (const std::exception &) {
        // The engine has told the user; the grid stays empty.
        FResult.reset();
    }
    FillGrid();
    Grid1->setFocus();
}

int TDocSearchFormBase::ResultCount() const
{
    return FResult ? int(FResult->RowCount()) : 0;
}

void TDocSearchFormBase::FillGrid()
{
    const int rows = ResultCount();
    // Lowering the row count can move the current cell, and SelectRow would then store an id that
    // nobody picked. The blocker lasts to the end of the method and so covers setCurrentCell too.
    const QSignalBlocker block(Grid1);
    Grid1->clearContents();
    Grid1->setRowCount(qMax(1, rows));
    // Grid row r is record r, which SelectRow counts on. A failed MoveTo ends the filling and
    // leaves the remaining rows blank. With no records at all one blank row stays, and SelectRow
    // refuses it because 0 is not below a row count of 0.
    for (int r = 0; r < rows && FResult->MoveTo(r); ++r)
        for (int c = 0; c < Grid1->columnCount(); ++c) {
            auto *it = new QTableWidgetItem(CellText(FResult.get(), c));
            Grid1->setItem(r, c, it);
        }
    Grid1->resizeColumnsToContents();
    Grid1->setCurrentCell(-1, -1);
}

// The id is the last field of the query and not a visible column: field 3 of 4 in the document
// search, field 5 of 6 in the invoice search. A field added to a SELECT therefore has to go before
// d.DocId. A row outside the result leaves FSelDocId as it was.
void TDocSearchFormBase::SelectRow(int Row)
{
    if (!FResult || Row < 0 || Row >= FResult->RowCount() || !FResult->MoveTo(Row))
        return;
    FSelDocId = VarToInt64(FResult->GetFieldValue(FResult->FieldsCount() - 1), 0);
}

void TDocSearchFormBase::BtnOkClick()
{
    if (FSelDocId <= 0)
        return;
    FIsOk = true;
    accept();
}

// ---- document search -------------------------------------------------------------------

TJoin_FrmDocSearch::TJoin_FrmDocSearch(QWidget *AOwner) : TDocSearchFormBase(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmDocSearch"));
}

void TJoin_FrmDocSearch::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 21;
    ADesignLang = loArabic;
}

// The captions stand in the order of the selected fields. There are three for four fields, so
// DocId is not shown.
QStringList TJoin_FrmDocSearch::ColCaptions() const
{
    const TLangOption l = Lang();
    return {DocToolText(l, "Code", "الرقم"), DocToolText(l, "Date", "التاريخ"), DocToolText(l, "Notes", "ملاحظات")};
}

// The $ names and the values in the braces pair up by position, so both lists must change
// together. The conditions are built first because DetJoins has to know which of them are empty.
QString TJoin_FrmDocSearch::GetSearchSql()
{
    const QString doc = DocCond(), date = DateCond(), item = ItemCond(), det = DetCond();
    const QString sql = QStringLiteral("SELECT DISTINCT d.DocCode, d.DocDate, d.DocNotes, d.DocId FROM docs AS d ")
                        + DetJoins(det, item)
                        + QStringLiteral("WHERE (d.Deleted=0) $DocCond $DateCond $DetCond $ItemCond");
    return SFormat(sql, QStringLiteral("$DocCond,$DateCond,$DetCond,$ItemCond"), {doc, date, det, item});
}

QString TJoin_FrmDocSearch::CellText(TAbstractRecordSet *Rs, int Col)
{
    switch (Col) {
    case 0:
        return Rs->GetFieldValue(0).toString();
    case 1:
        return DateToStr(VarToInt(Rs->GetFieldValue(1), 0));
    case 2:
        return Rs->GetFieldValue(2).toString();
    default:
        return QString();
    }
}

// ---- invoice search --------------------------------------------------------------------

TJoin_FrmInvSearch::TJoin_FrmInvSearch(QWidget *AOwner) : TDocSearchFormBase(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmInvSearch"));
    LblCustCode = docSearchNamed<QLabel>(GrpConds, "LblCustCode");
    EdtCustCode = docSearchNamed<TMyEdit>(GrpConds, "EdtCustCode");
    BtnCustSearch = docSearchButton(GrpConds, "BtnCustSearch");
    BtnCustClear = docSearchButton(GrpConds, "BtnCustClear");
    LblCustName = docSearchNamed<QLabel>(GrpConds, "LblCustName");
    EdtCustName = docSearchNamed<TMyEdit>(GrpConds, "EdtCustName");
    BtnCustSearch->setText(QStringLiteral("..."));
    BtnCustClear->setText(QStringLiteral("X"));
    BtnCustSearch->setFixedWidth(28);
    BtnCustClear->setFixedWidth(28);
    auto *cust = new QHBoxLayout();
    cust->addWidget(EdtCustCode, 1);
    cust->addWidget(BtnCustSearch);
    cust->addWidget(BtnCustClear);
    FCondsGrid->addWidget(LblCustCode, 5, 0);
    FCondsGrid->addLayout(cust, 5, 1);
    FCondsGrid->addWidget(LblCustName, 5, 2);
    FCondsGrid->addWidget(EdtCustName, 5, 3);
    connect(BtnCustSearch, &QPushButton::clicked, this, [this] { SearchCustomer(); });
    connect(BtnCustClear, &QPushButton::clicked, this, [this] { ClearCustomer(); });
    AddTabControls({EdtCustCode, EdtCustName});
}

void TJoin_FrmInvSearch::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 22;
    ADesignLang = loArabic;
}

void TJoin_FrmInvSearch::LangChanged()
{
    // The base goes first, as it sets some of the same captions with other wording, which is
    // replaced below.
    TDocSearchFormBase::LangChanged();
    const TLangOption l = Lang();
    ChkToDate->setText(DocToolText(l, "To:", "إلي:"));
    LblItemCode->setText(DocToolText(l, "Item code:", "رقم الصنف:"));
    LblDocCode->setText(DocToolText(l, "Document code:", "رقم المستند:"));
    LblNotes->setText(DocToolText(l, "Notes:", "الملاحظات:"));
    LblCustCode->setText(DocToolText(l, "Customer code:", "رقم العميل:"));
    LblCustName->setText(DocToolText(l, "Customer/supplier name:", "اسم العميل/المورد :"));
    BtnDisplay->setText(DocToolText(l, "Display results", "عرض النتائج"));
}

QStringList TJoin_FrmInvSearch::ColCaptions() const
{
    const TLangOption l = Lang();
    return {DocToolText(l, "Document code", "رقم المستند"), DocToolText(l, "Document time", "وقت المستند"),
            DocToolText(l, "Amount", "القيمة"), DocToolText(l, "Customer code", "كود العميل"),
            DocToolText(l, "Customer name", "اسم العميل")};
}

void TJoin_FrmInvSearch::SetBasicData(int StoreId, int DocTypeId)
{
    TDocSearchFormBase::SetBasicData(StoreId, DocTypeId);
    FCustId = 0;
}

void TJoin_FrmInvSearch::DoFunctionKey(int Key)
{
    if (Key == VK::F1 + 1 && focusWidget() == EdtCustCode) {
        SearchCustomer();
        return;
    }
    TDocSearchFormBase::DoFunctionKey(Key);
}

// The document type divided by 100, without the remainder, decides the party: 301 gives 3 and
// opens the customer search, 412 gives 4 and opens the supplier search, and for other results
// nothing opens. A pick fills both edits, and GetSearchSql then goes by the code if there is one.
void TJoin_FrmInvSearch::SearchCustomer()
{
    const auto take = [this](TBaseSearchResult *Item, bool &Accept) {
        if (!Item)
            return;
        FCustId = Item->GetId();
        EdtCustCode->setText(Item->Code());
        EdtCustName->setText(Item->AL(Lang()));
        Accept = true;
    };
    try {
        if (FDocTypeId / 100 == 3)
            SearchForCustomer(this, false, take);
        else if (FDocTypeId / 100 == 4)
            SearchForSupplier(this, false, take);
    } catch (const std::exception &) {
        // No party search window in this program.
    }
}

void TJoin_FrmInvSearch::ClearCustomer()
{
    FCustId = 0;
    EdtCustCode->clear();
    EdtCustName->clear();
}

// The inner joins leave out a document that has no docs_sales row or whose customer is not in
// sal_customers. The code is matched in sal_customers and the name in docs_sales, while the name
// column shown comes from sal_customers.
QString TJoin_FrmInvSearch::GetSearchSql()
{
    const QString doc = DocCond(), date = DateCond(), item = ItemCond(), det = DetCond();
    QString cust;
    // A typed code names the party; the name is searched only without one.
    if (const QString code = EdtCustCode->text(); !code.isEmpty())
        cust = QStringLiteral(" AND (sc.CustCode LIKE '%1') ").arg(likeStartsWith(code));
    else if (const QString name = EdtCustName->text(); !name.isEmpty())
        cust = QStringLiteral(" AND (ds.CustName LIKE '%1') ").arg(likeContains(name));
    const QString sql =
        QStringLiteral("SELECT DISTINCT d.DocCode, d.DocTime, ds.CustomerDue, sc.CustCode,  sc.CustName$LangChar, "
                       "d.DocId FROM docs AS d INNER JOIN docs_sales AS ds ON (d.DocId=ds.DocId) INNER JOIN "
                       "sal_customers AS sc ON (ds.CustId=sc.CustId) ")
        + DetJoins(det, item)
        + QStringLiteral("WHERE (d.Deleted=0) $DocCond $DateCond $CustCond $DetCond $ItemCond");
    // The list order differs from the order in the template, which works because each name goes
    // with the value at the same position: $DetCond and det are both seventh. $LangChar completes
    // the column name that starts with sc.CustName, so the name follows the window's language.
    return SFormat(sql, QStringLiteral("$LangChar,$DocCond,$DateCond,$CustCond,$ItemCond,$CustName,$DetCond"),
                   {QString(QLatin1Char(LangChars[Lang()])), doc, date, cust, item, QString(), det});
}

// Column numbers are the field numbers of the SELECT. Fields 0, 3 and 4 are shown as they come,
// and DocId, field 5, is not asked for because there are five captions. The amount goes through
// text into Money, with no floating-point step here.
QString TJoin_FrmInvSearch::CellText(TAbstractRecordSet *Rs, int Col)
{
    switch (Col) {
    case 1:
        return DocActionTimeText(VarToFloat(Rs->GetFieldValue(1), 0), QStringLiteral(" "));
    case 2:
        return MoneyFmt(Money::fromString(Rs->GetFieldValue(2).toString()));
    default:
        return Rs->GetFieldValue(Col).toString();
    }
}

// ---- the finds of the modules ----------------------------------------------------------

namespace {

// SetBasicData comes before exec() because the user can search as soon as the form is shown.
// Closing must not delete the form, since the answer is read from it afterwards and the unique_ptr
// deletes it. Leaving without OK gives 0.
template <class Form> qint64 RunSearch(int StoreId, int DocTypeId)
{
    std::unique_ptr<Form> f(MakeForm<Form>(nullptr));
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->SetBasicData(StoreId, DocTypeId);
    f->exec();
    return f->IsOk() ? f->SelectedDocId() : 0;
}

// Gives 0 without a module or a document; DocCond then asks for type 0.
int ModuleDocType(TModule *Module)
{
    const TDoc *d = Module ? Module->TModule::Doc() : nullptr;
    return d ? d->DocType() : 0;
}

} // namespace

// A null module gives store 0, so the search is not limited to one store. The result is the id of
// the picked document, or 0 for none.
qint64 FindStoreDoc(TStoreModule *Module, const QVariantList &Values)
{
    Q_UNUSED(Values);
    return RunSearch<TJoin_FrmDocSearch>(Module ? Module->WorkStoreId() : 0, ModuleDocType(Module));
}

qint64 FindSalePurchDoc(TSalePurchModule *Module, const QVariantList &Values)
{
    Q_UNUSED(Values);
    return RunSearch<TJoin_FrmInvSearch>(Module ? Module->WorkStoreId() : 0, ModuleDocType(Module));
}

// The modules reach the two searches through these hooks, so this has to run before the first
// find.
void RegisterDocSearchForms()
{
    RegisterFormClass<TJoin_FrmDocSearch>(QStringLiteral("TJoin_FrmDocSearch"), false);
    RegisterFormClass<TJoin_FrmInvSearch>(QStringLiteral("TJoin_FrmInvSearch"), false);
    StoreHooks::DoFindStoreDocFunc = FindStoreDoc;
    SalePurchHooks::DoFindSalePurchDocFunc = FindSalePurchDoc;
}
