/*
 * Builds a modal search window for stored journal entries and hands back the id of the one chosen,
 * or 0. Control runs from FindAccDoc through the modal window to DoSearch, which runs the
 * statement that SearchSql composes from the filled-in fields and shows the rows in the grid. The
 * grid holds display text only; the document ids stay in FResultSet, and RowSelected copies the
 * current one to FSelectedDocId. Ok and the cancel button settle FResult before closing, and
 * FindAccDoc reads the id only when FResult is true. RegisterEntrySearchForm has to run before the
 * accounts module can reach this window through its hook.
 */
#include "accounts/forms/FrmEntrySearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounts/AccCacheLists.h"
#include "accounts/AccSearch.h"
#include "accounts/AccountsModule.h"
#include "accounts/LedgerQueries.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/BaseSearch.h"
#include "controls/DateEdit.h"
#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// Creates a child control under a fixed object name. The parent owns it, so nothing here deletes
// controls. The names match the keys of the text table in LoadFormStrings, so renaming one means
// changing both places.
template <class T>
T *named(QWidget *Parent, const char *Name)
{
    auto *w = new T(Parent);
    w->setObjectName(QLatin1String(Name));
    return w;
}

// The document helper's engine comes first; WorkDbEngine serves when there is no helper or the
// helper has no engine.
TAbstractDbEngine *searchEngine()
{
    return FDocHelper && FDocHelper->GetDbEngine() ? FDocHelper->GetDbEngine() : WorkDbEngine;
}

// Fills a combo box from the cached list with that key, showing each record's text in the given
// language and carrying its id as item data. WithNone puts a blank item with id 0 in front, which
// SearchSql reads as no restriction.
void fillList(QComboBox *Box, quint32 Key, TLangOption Lang, bool WithNone)
{
    Box->clear();
    if (WithNone)
        Box->addItem(QString(), 0u);
    TCacheList *l = nullptr;
    try {
        l = CacheManager().GetListByKey(Key);
        if (l)
            l->EnsureLoaded();
    } catch (const std::exception &) {
        // Dropping the pointer makes the loop below add nothing, so a list that failed to load
        // leaves the box empty, or with its blank item alone, and the window still opens.
        l = nullptr;
    }
    for (int i = 0; l && i < l->Count(); ++i)
        if (TBiRecord *r = l->GetItems(i))
            Box->addItem(r->GetAL(Lang), r->GetId());
}

} // namespace

// Creates the controls, lays them out and connects them. Captions and list contents are not set
// here; LoadFormStrings and FormCreate supply them.
TJoin_FrmEntrySearch::TJoin_FrmEntrySearch(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmEntrySearch"));
    QWidget *c = ClientArea();
    ChkFromDate = named<QCheckBox>(c, "ChkFromDate");
    ChkToDate = named<QCheckBox>(c, "ChkToDate");
    ChkCurrency = named<QCheckBox>(c, "ChkCurrency");
    EdtFromDate = named<TDateEdit>(c, "EdtFromDate");
    EdtFromDateH = named<TDateEdit>(c, "EdtFromDateH");
    EdtToDate = named<TDateEdit>(c, "EdtToDate");
    EdtToDateH = named<TDateEdit>(c, "EdtToDateH");
    EdtDocCode = named<QLineEdit>(c, "EdtDocCode");
    EdtPaperNo = named<QLineEdit>(c, "EdtPaperNo");
    EdtNotes = named<QLineEdit>(c, "EdtNotes");
    CmbCurrency = named<QComboBox>(c, "CmbCurrency");
    CmbEntryType = named<QComboBox>(c, "CmbEntryType");
    EdtAccCode = named<QLineEdit>(c, "EdtAccCode");
    EdtLineNotes = named<QLineEdit>(c, "EdtLineNotes");
    EdtReference = named<QLineEdit>(c, "EdtReference");
    BtnAccSearch = named<QPushButton>(c, "BtnAccSearch");
    BtnSearch = named<QPushButton>(c, "BtnSearch");
    BtnOk = named<QPushButton>(c, "BtnOk");
    BtnCancel = named<QPushButton>(c, "BtnCancel");
    Grid1 = named<QTableWidget>(c, "Grid1");
    BtnAccSearch->setText(QStringLiteral("..."));
    BtnAccSearch->setFixedWidth(28);
    // In a Qt dialog an auto-default button is pressed by Enter typed in another control.
    // Switching that off keeps Enter in a field from starting a search or closing the window.
    for (QPushButton *b : {BtnAccSearch, BtnSearch, BtnOk, BtnCancel})
        b->setAutoDefault(false);

    auto *g = new QGridLayout;
    auto label = [c](const char *Name) { return named<QLabel>(c, Name); };
    auto pair = [](QWidget *A, QWidget *B, QWidget *C) {
        auto *h = new QHBoxLayout;
        h->addWidget(A);
        h->addWidget(B);
        if (C)
            h->addWidget(C);
        return h;
    };
    g->addLayout(pair(ChkFromDate, EdtFromDate, EdtFromDateH), 0, 0, 1, 2);
    g->addLayout(pair(ChkToDate, EdtToDate, EdtToDateH), 0, 2, 1, 2);
    g->addWidget(label("LblDocCode"), 1, 0);
    g->addWidget(EdtDocCode, 1, 1);
    g->addWidget(label("LblPaperNo"), 1, 2);
    g->addWidget(EdtPaperNo, 1, 3);
    g->addWidget(label("LblNotes"), 2, 0);
    g->addWidget(EdtNotes, 2, 1, 1, 3);
    g->addLayout(pair(ChkCurrency, CmbCurrency, nullptr), 3, 0, 1, 2);
    g->addWidget(label("LblEntryType"), 3, 2);
    g->addWidget(CmbEntryType, 3, 3);
    g->addWidget(label("LblAccCode"), 4, 0);
    g->addLayout(pair(EdtAccCode, BtnAccSearch, nullptr), 4, 1);
    g->addWidget(label("LblReference"), 4, 2);
    g->addWidget(EdtReference, 4, 3);
    g->addWidget(label("LblLineNotes"), 5, 0);
    g->addWidget(EdtLineNotes, 5, 1, 1, 3);
    g->addWidget(BtnSearch, 6, 3, Qt::AlignRight);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    auto *outer = new QVBoxLayout(c);
    outer->addLayout(g);
    outer->addWidget(Grid1, 1);
    auto *btns = new QHBoxLayout;
    btns->addStretch(1);
    btns->addWidget(BtnOk);
    btns->addWidget(BtnCancel);
    outer->addLayout(btns);

    Grid1->setColumnCount(4);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid1->setMinimumSize(560, 220);
    Grid1->installEventFilter(this);

    for (TDateEdit *e : {EdtFromDate, EdtToDate})
        e->SetCalendarType(ctGreg);
    // The second edit of each pair is shown only when the program works in Hijri dates. DateLeft
    // and MainDate test IsHijriDate again later, so the flag must keep its value while the window
    // is open.
    for (TDateEdit *e : {EdtFromDateH, EdtToDateH}) {
        e->SetCalendarType(IsHijriDate ? ctHijri : ctGreg);
        e->setVisible(IsHijriDate);
    }
    for (TDateEdit *e : {EdtFromDate, EdtFromDateH, EdtToDate, EdtToDateH}) {
        e->UseToday();
        e->setMinimumWidth(100);
        e->installEventFilter(this);
    }
    EdtAccCode->installEventFilter(this);

    connect(BtnAccSearch, &QPushButton::clicked, this, [this] { SearchAccount(); });
    connect(BtnSearch, &QPushButton::clicked, this, [this] { DoSearch(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { Ok(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        FResult = false;
        close();
    });
    connect(Grid1, &QTableWidget::cellDoubleClicked, this, [this] { Ok(); });
    // Qt passes -1 when no cell is current; RowSelected turns that into no selection.
    connect(Grid1, &QTableWidget::currentCellChanged, this, [this](int Row) { RowSelected(Row); });
    // A code typed by hand names the account as the search would.
    connect(EdtAccCode, &QLineEdit::editingFinished, this, [this] {
        const QString code = EdtAccCode->text().trimmed();
        TCacheListAccounts *l = AccountsList();
        TCustomAccount *a = l && !code.isEmpty() ? l->AccByCode(code) : nullptr;
        // FAccountId, not the typed text, is what SearchSql uses; 0 adds no account condition.
        FAccountId = a ? a->GetId() : 0;
    });
}

TJoin_FrmEntrySearch::~TJoin_FrmEntrySearch() = default;

void TJoin_FrmEntrySearch::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 1;
    AFormId = 118;
    ADesignLang = loLatin;
}

// Starts with a refused result, so closing the window without Ok counts as cancelled. The currency
// list gets no blank item because ChkCurrency decides whether currency matters; the entry type has
// no check box and relies on its blank item instead.
void TJoin_FrmEntrySearch::FormCreate()
{
    FResult = false;
    fillList(CmbCurrency, 10, FLang, false);
    CmbCurrency->setCurrentIndex(CmbCurrency->count() > 0 ? 0 : -1);
    fillList(CmbEntryType, 101, FLang, true);
    Grid1->setRowCount(0);
}

void TJoin_FrmEntrySearch::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Search for Journal Entries", "البحث عن القيود"},
                    {"ChkFromDate", "From date", "من تاريخ"},
                    {"ChkToDate", "To date", "إلى تاريخ"},
                    {"ChkCurrency", "Currency", "العملة"},
                    {"LblDocCode", "Entry number", "رقم القيد"},
                    {"LblPaperNo", "Paper number", "الرقم الدفتري"},
                    {"LblNotes", "Notes", "الملاحظات"},
                    {"LblEntryType", "Entry type", "نوع القيد"},
                    {"LblAccCode", "Account code", "رقم الحساب"},
                    {"LblReference", "Reference", "المرجع"},
                    {"LblLineNotes", "Line notes", "بيان السطر"},
                    {"BtnSearch", "Search", "بحث"},
                    {"BtnOk", "OK", "موافق"},
                    {"BtnCancel", "Cancel", "إلغاء"}});
    const bool ar = FLang == loArabic;
    // The headings follow the column order of the SELECT in SearchSql: date, number, paper number,
    // notes. Reordering one without the other would mislabel the grid.
    Grid1->setHorizontalHeaderLabels(ar ? QStringList{QStringLiteral("التاريخ"), QStringLiteral("رقم القيد"),
                                                      QStringLiteral("الرقم الدفتري"), QStringLiteral("الملاحظات")}
                                        : QStringList{QStringLiteral("Date"), QStringLiteral("Entry number"),
                                                      QStringLiteral("Paper number"), QStringLiteral("Notes")});
    TBaseForm::LoadFormStrings();
}

// Opens the account search only while the account code has the focus; from the other fields it
// does nothing.
void TJoin_FrmEntrySearch::DoFindBasic()
{
    if (EdtAccCode->hasFocus())
        SearchAccount();
}

// Leaving a date edit updates its twin, and the event still goes on to the base class. Enter in
// the grid acts like a double click and is consumed, so the grid does not handle it as well.
bool TJoin_FrmEntrySearch::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::FocusOut) {
        if (auto *e = qobject_cast<TDateEdit *>(Watched))
            DateLeft(e);
    } else if (Watched == Grid1 && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Ok();
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, Event);
}

// Copies a date just left to the edit of the other calendar in the same pair. With IsHijriDate
// set, leaving EdtFromDateH updates EdtFromDate, while leaving EdtFromDate changes nothing.
void TJoin_FrmEntrySearch::DateLeft(TDateEdit *Typed)
{
    // Only the calendar the program works in sets its twin.
    const bool hijriTyped = Typed == EdtFromDateH || Typed == EdtToDateH;
    if (hijriTyped != IsHijriDate)
        return;
    TDateEdit *other = Typed == EdtFromDate    ? EdtFromDateH
                       : Typed == EdtFromDateH ? EdtFromDate
                       : Typed == EdtToDate    ? EdtToDateH
                                               : EdtToDate;
    try {
        const double d = Typed->GetDate();
        if (d > 0)
            other->SetDate(d);
    } catch (const std::exception &) {
        // Parts that form no date: the twin keeps its date.
    }
}

// Reads the bound from the edit of the calendar in use. Parts that form no date give 0, which
// SearchSql takes as no bound on that side.
int TJoin_FrmEntrySearch::MainDate(TDateEdit *Greg, TDateEdit *Hijri) const
{
    try {
        return (IsHijriDate ? Hijri : Greg)->GetMyDate();
    } catch (const std::exception &) {
        return 0;
    }
}

// Sets the id directly because setText does not emit editingFinished, so the lookup by typed code
// does not run here.
void TJoin_FrmEntrySearch::SetAccountId(quint32 Id, const QString &Code)
{
    FAccountId = Id;
    EdtAccCode->setText(Code);
}

// Clears the account first, so an id from an earlier choice cannot outlive a new search. The
// callback accepts a real item only and stores its id and code together.
void TJoin_FrmEntrySearch::SearchAccount()
{
    FAccountId = 0;
    try {
        SearchForAccount(this, [this](TBaseSearchResult *Item, bool &Accept) {
            Accept = Item != nullptr;
            if (Item)
                SetAccountId(Item->GetId(), Item->Code());
        });
    } catch (const std::exception &) {
        // No account search installed: the code can still be typed.
    }
}

// Composes the SELECT without an ORDER BY, which DoSearch appends. Conditions are gathered in a
// list and joined with AND; tables are joined only when a field needs them. It also writes the
// trimmed notes back into their edit.
QString TJoin_FrmEntrySearch::SearchSql()
{
    // 101 is the document type that TAcc_FrmBaseDoc answers for journal entries, so other
    // documents in the table are left out.
    QStringList conds{QStringLiteral("(dc.DocTypeId=101)")};
    QString tables = QStringLiteral("docs AS dc ");
    const int from = ChkFromDate->isChecked() ? MainDate(EdtFromDate, EdtFromDateH) : 0;
    const int to = ChkToDate->isChecked() ? MainDate(EdtToDate, EdtToDateH) : 0;
    if (from != 0 || to != 0) {
        int f = from, t = to;
        QString d = MakeDateCond(f, t).trimmed();
        // The conditions are joined with AND at the end, so a leading one must go or the statement
        // would hold two in a row.
        if (d.startsWith(QLatin1String("AND ")))
            d = d.mid(4);
        if (!d.isEmpty())
            conds << d;
    }
    // Typed texts go in as literal text: quotes and backslashes escaped, and "%" and "_"
    // matched as themselves.
    const auto like = [](const QString &Text) { return TBaseSearch::EscapeLikeText(Text); };
    // Number and paper number match from the start: typing 12 gives LIKE '12%', which finds 125
    // but not 312. The notes patterns below have one more percent sign in front, so cash gives
    // '%cash%' and matches anywhere.
    if (!EdtDocCode->text().isEmpty())
        conds << QStringLiteral("(dc.DocCode LIKE '%1%')").arg(like(EdtDocCode->text()));
    if (!EdtPaperNo->text().isEmpty())
        conds << QStringLiteral("(dc.DocPaperNo LIKE '%1%')").arg(like(EdtPaperNo->text()));
    EdtNotes->setText(EdtNotes->text().trimmed());
    if (!EdtNotes->text().isEmpty())
        conds << QStringLiteral("(dc.DocNotes LIKE '%%1%')").arg(like(EdtNotes->text()));
    // The three line filters share one join, so a single line of the entry must satisfy all those
    // filled in. An account on one line and a reference on another do not make a match.
    if (FAccountId != 0 || !EdtLineNotes->text().isEmpty() || !EdtReference->text().isEmpty()) {
        tables += QStringLiteral("INNER JOIN acc_entry_det AS dd ON (dc.DocId=dd.DocId) ");
        if (FAccountId != 0)
            conds << QStringLiteral("(dd.AccountId=%1)").arg(FAccountId);
        if (!EdtLineNotes->text().isEmpty())
            conds << QStringLiteral("(dd.Discrip LIKE '%%1%')").arg(like(EdtLineNotes->text()));
        // The reference is compared with an equals sign, where percent and underscore have no
        // special meaning, so plain SQL escaping is enough.
        if (!EdtReference->text().isEmpty())
            conds << QStringLiteral("(dd.Reference='%1')").arg(EscapeSqlText(EdtReference->text()));
    }
    bool entryJoined = false;
    // Currency and entry type both need this table. The flag keeps it from being joined twice
    // under the alias e when both filters are set.
    const auto joinEntry = [&] {
        if (!entryJoined)
            tables += QStringLiteral("INNER JOIN docs_acc_entry AS e ON (e.DocId=dc.DocId) ");
        entryJoined = true;
    };
    if (ChkCurrency->isChecked()) {
        joinEntry();
        conds << QStringLiteral("(e.CurrencyId=%1)").arg(CmbCurrency->currentData().toUInt());
    }
    const quint32 type = CmbEntryType->currentData().toUInt();
    if (type != 0) {
        joinEntry();
        conds << QStringLiteral("(e.EntryTypeId=%1)").arg(type);
    }
    // DISTINCT is needed because the line join yields a row per matching line: an entry with three
    // matching lines appears once. DocId comes last, as column 4, where RowSelected reads it.
    // There is no space before WHERE because each table fragment ends with one.
    return QStringLiteral("SELECT DISTINCT dc.DocDate,dc.DocCode,dc.DocPaperNo,dc.DocNotes,dc.DocId FROM %1WHERE %2")
        .arg(tables, conds.join(QStringLiteral(" AND ")));
}

// Drops the previous result and selection before querying, so a failed query cannot leave an old
// entry to be accepted. The record set is kept as a member because RowSelected reads it after this
// method returns.
void TJoin_FrmEntrySearch::DoSearch()
{
    FResultSet.reset();
    FSelectedDocId = 0;
    {
        TDbObject db(searchEngine());
        FResultSet = db.CreateRecordSet(SearchSql() + QStringLiteral(" ORDER BY dc.DocDate, dc.DocId"));
        if (!FResultSet && AppBaseHelper)
            AppBaseHelper->DbMsgError();
    }
    const int rows = FResultSet ? int(FResultSet->RowCount()) : 0;
    Grid1->clearContents();
    // An empty result still shows one blank row. It cannot be chosen, since its index 0 is not
    // below a row count of 0.
    Grid1->setRowCount(qMax(rows, 1));
    for (int r = 0; r < rows; ++r) {
        Grid1->setItem(r, 0, new QTableWidgetItem(DateToStr(FResultSet->GetValue(r, 0).toInt())));
        for (int c = 1; c < 4; ++c)
            Grid1->setItem(r, c, new QTableWidgetItem(FResultSet->GetValue(r, c).toString()));
    }
    Grid1->setFocus();
    if (rows > 0)
        Grid1->setCurrentCell(0, 0);
    // Called directly because Qt sends no change signal when the current cell was already the
    // first one, as on a repeated search; the id cleared above would then stay 0.
    RowSelected(rows > 0 ? 0 : -1);
}

// Relies on grid row and record set row having the same index, so sorting the grid by itself would
// select the wrong entry. A row outside the result gives 0.
void TJoin_FrmEntrySearch::RowSelected(int Row)
{
    FSelectedDocId =
        FResultSet && Row >= 0 && Row < FResultSet->RowCount() ? FResultSet->GetValue(Row, 4).toLongLong() : 0;
}

// Without a selected entry the window stays open, so a true result comes with a nonzero id.
void TJoin_FrmEntrySearch::Ok()
{
    if (FSelectedDocId == 0)
        return;
    FResult = true;
    close();
}

// Blocks until the window closes and answers the chosen document id, or 0 when cancelled. The id
// is read before the form is destroyed on return.
qint64 FindAccDoc()
{
    std::unique_ptr<TJoin_FrmEntrySearch> f(MakeForm<TJoin_FrmEntrySearch>(ApplicationMainForm()));
    f->exec();
    return f->Result() ? f->SelectedDocId() : 0;
}

// Registers the form class and installs FindAccDoc as the module's entry finder. The hook ignores
// the module and the arguments passed to it.
void RegisterEntrySearchForm()
{
    RegisterFormClass<TJoin_FrmEntrySearch>(QStringLiteral("TJoin_FrmEntrySearch"), false);
    TAccountsModule::FFindAccDoc = [](TAccountsModule *, const QVariantList &) { return FindAccDoc(); };
}
