/*
 * Lets the user find one voucher of a given safe and document type and returns its id. FindSafeDoc
 * sets the safe and type, runs the dialog and reads the answer. Inside, the filled-in fields
 * become one SQL statement, its result stays in RecordSet, and the grid draws its cells from
 * there. RowChosen keeps the id of the chosen row in FSearchDocId, and the dialog is accepted only
 * with an id above 0. Two pairs of date fields show the same days in two calendars, and the query
 * reads the Gregorian pair.
 */
#include "safes/forms/FrmDocSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/BaseSearch.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/SafeCacheLists.h"
#include "documents/SafeOtherSide.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/db/AbstractRecordSet.h"
#include "safes/SafesModule.h"
#include "safes/forms/SafesFormUtils.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

TDateEdit *dsDate(QWidget *Parent, const char *Name)
{
    auto *d = new TDateEdit(Parent);
    d->setObjectName(QLatin1String(Name));
    return d;
}

// "LIKE 'text%'": the typed text matches itself (its quotes, "%" and "_" escaped).
QString startsWith(const QString &Text)
{
    // Typing 12 gives '12%', which finds 12 and 1205 but not 312.
    return QStringLiteral("'") + TBaseSearch::EscapeLikeText(Text) + QStringLiteral("%'");
}

} // namespace

TSaf_FrmDocSearch::TSaf_FrmDocSearch(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Saf_FrmDocSearch"));
    setWindowTitle(QStringLiteral("بحث عن سند"));
    auto *l = new QVBoxLayout(ClientArea());
    auto *g = new QGridLayout;
    EdtDocCode = AddLabeledEdit<TMyEdit>(g, ClientArea(), 0, 0, "EdtDocCode", Label1, "Label1", 15, 120);
    EdtDocPaperNo = AddLabeledEdit<TMyEdit>(g, ClientArea(), 0, 2, "EdtDocPaperNo", Label2, "Label2", 30, 120);
    CmbFlags = AddLabeledCombo(g, ClientArea(), 1, 0, "CmbFlags", Label3, "Label3");
    CmbPayment = AddLabeledCombo(g, ClientArea(), 1, 2, "CmbPayment", Label4, "Label4");
    ChkFrom = new QCheckBox(ClientArea());
    ChkFrom->setObjectName(QStringLiteral("ChkFrom"));
    EdtFromDate = dsDate(ClientArea(), "EdtFromDate");
    EdtFromDateH = dsDate(ClientArea(), "EdtFromDateH");
    ChkTo = new QCheckBox(ClientArea());
    ChkTo->setObjectName(QStringLiteral("ChkTo"));
    EdtToDate = dsDate(ClientArea(), "EdtToDate");
    EdtToDateH = dsDate(ClientArea(), "EdtToDateH");
    g->addWidget(ChkFrom, 2, 0);
    g->addWidget(EdtFromDate, 2, 1);
    g->addWidget(EdtFromDateH, 2, 2);
    g->addWidget(ChkTo, 3, 0);
    g->addWidget(EdtToDate, 3, 1);
    g->addWidget(EdtToDateH, 3, 2);
    EdtBenefit = AddLabeledEdit<TMyEdit>(g, ClientArea(), 4, 0, "EdtBenefit", Label5, "Label5", 30, 120);
    EdtTotal = AddLabeledEdit<TMyFloatEdit>(g, ClientArea(), 4, 2, "EdtTotal", Label6, "Label6", 0, 120);
    EdtTotal->SetDecimals(3);
    CmbPartyType = AddLabeledCombo(g, ClientArea(), 5, 0, "CmbPartyType", Label7, "Label7");
    EdtOwnerCode = AddLabeledEdit<TMyEdit>(g, ClientArea(), 6, 0, "EdtOwnerCode", Label8, "Label8", 30, 120);
    auto *owner = new QHBoxLayout;
    EdtOwnerName = new TMyEdit(ClientArea());
    EdtOwnerName->setObjectName(QStringLiteral("EdtOwnerName"));
    EdtOwnerName->setReadOnly(true);
    BtnFindCust = new QToolButton(ClientArea());
    BtnFindCust->setObjectName(QStringLiteral("BtnFindCust"));
    BtnFindCust->setText(QStringLiteral("..."));
    owner->addWidget(EdtOwnerName, 1);
    owner->addWidget(BtnFindCust);
    g->addLayout(owner, 6, 2, 1, 2);
    l->addLayout(g);
    BtnDisplayReport = AddNamedButton(ClientArea(), "BtnDisplayReport");
    l->addWidget(BtnDisplayReport, 0, Qt::AlignRight);
    Grid1 = new TVStringGrid(ClientArea());
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetColCount(4);
    Grid1->SetFixedCols(0);
    Grid1->SetFixedRows(1);
    Grid1->SetRowCount(2);
    // Whole rows are selected and editing isn't switched on, as the grid is there to choose from.
    Grid1->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoRowSelect});
    const int widths[] = {100, 100, 140, 260};
    for (int i = 0; i < 4; ++i)
        Grid1->Columns()->Items(i)->SetWidth(widths[i]);
    l->addWidget(Grid1, 1);
    AddButtonRow(l, ClientArea(), BtnOk, "BtnOk", BtnCancel, "BtnCancel");
    resize(700, 560);

    // Grid columns 0 to 3 are the first four columns of the query in the same order, and row 1 is
    // record 0. The fifth query column, the document id, isn't shown but is read by RowChosen. A
    // change to the SELECT list must be followed in both places.
    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        if (!RecordSet || ARow < 1 || ARow > ResultCount())
            return;
        const QVariant v = RecordSet->GetValue(ARow - 1, ACol);
        if (ACol == 1) {
            // The date is stored as a whole day number, so it needs turning into text.
            Text = DateToStr(v.toInt());
        } else if (ACol == 2) {
            auto *types = CacheManager().FindList<TSafeOtherSideTypeList>(ckOtherSideTypes);
            // The record holds just the kind's id; its name comes from the cached list in the
            // window's language. An id the list doesn't know gives an empty cell.
            TBiRecord *t = types ? types->ItemById(v.toUInt()) : nullptr;
            Text = t ? t->AL(FLang) : QString();
        } else {
            Text = v.toString();
        }
    };
    Grid1->OnDblClick = [this](QObject *) {
        RowChosen(Grid1->CurrentRow());
        BtnOkClick();
    };
    // The filter catches Enter in the grid and in the party code, and the loss of focus of the
    // four date fields.
    Grid1->installEventFilter(this);
    EdtOwnerCode->installEventFilter(this);
    for (QWidget *w : {EdtFromDate, EdtFromDateH, EdtToDate, EdtToDateH})
        w->installEventFilter(this);
    // This signal comes from a choice by the user, not from code, so filling the list in
    // FormCreate doesn't clear the party fields.
    connect(CmbPartyType, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbPartyTypeClick(); });
    connect(BtnFindCust, &QToolButton::clicked, this, [this] { FindParty(false); });
    connect(BtnDisplayReport, &QPushButton::clicked, this, [this] { DoSearch(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
}

TSaf_FrmDocSearch::~TSaf_FrmDocSearch() = default;

void TSaf_FrmDocSearch::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 5;
    AFormId = 520;
    ADesignLang = loArabic;
}

// Prepares the two date pairs and fills the choice lists. IsHijriDate decides which pair can be
// typed into; the other is read-only and out of the Tab order, so the two can't be edited against
// each other.
void TSaf_FrmDocSearch::FormCreate()
{
    TBaseForm::FormCreate();
    // The dates of the working calendar are typed into; the other pair follows them.
    for (TDateEdit *d : {EdtFromDate, EdtToDate}) {
        d->SetCalendarType(ctGreg);
        d->UseToday();
        d->SetReadOnly(IsHijriDate);
        d->setFocusPolicy(IsHijriDate ? Qt::NoFocus : Qt::StrongFocus);
    }
    for (TDateEdit *d : {EdtFromDateH, EdtToDateH}) {
        // Where Hijri dates aren't available the second pair is Gregorian too, and then takes the
        // day unconverted. It starts from EdtFromDate, so the loop above must have set today's
        // date already; both ends of the period start on the same day.
        d->SetCalendarType(CanHijriDate ? ctHijri : ctGreg);
        d->SetDate(d->CalendarType() == ctHijri ? Date_J2H(EdtFromDate->GetMyDate()) : EdtFromDate->GetMyDate());
        d->SetReadOnly(!IsHijriDate);
        d->setFocusPolicy(IsHijriDate ? Qt::StrongFocus : Qt::NoFocus);
    }
    auto fill = [](QComboBox *C, const TSimpleStringList &L) {
        C->clear();
        // The empty first entry carries 0, which SearchSql reads as "no condition". It is selected
        // at the start, so an untouched list doesn't narrow the search.
        C->addItem(QString(), 0);
        for (int i = 0; i < L.Count(); ++i)
            C->addItem(L.Strings(i), L.GetData(i));
        C->setCurrentIndex(0);
    };
    TSimpleStringList types, payments, flags;
    TSafesModule::LoadListOtherSideType(types, FLang, true);
    TSafesModule::LoadListPayments(payments, FLang, true);
    // If the flags list isn't in the cache, the combo box keeps just its empty entry and the
    // search works without that condition.
    if (auto *f = CacheManager().FindList<TCacheListDocFlags>(ckDocFlags)) {
        f->EnsureLoaded();
        f->FillStringsOld(flags, FLang);
    }
    fill(CmbPartyType, types);
    fill(CmbPayment, payments);
    fill(CmbFlags, flags);
    AddLangControl(EdtBenefit, FLang);
    AddLangControls(loLatin, {EdtDocCode, EdtDocPaperNo, EdtOwnerCode});
}

void TSaf_FrmDocSearch::LoadFormStrings()
{
    // The keys are the object names given in the constructor, with the empty key for the window
    // and "Grid1.2" for the caption of column 2. A control renamed there must be renamed here as
    // well.
    ApplyFormTexts(this, FLang,
                   {{"", "Find a Voucher", "بحث عن سند"},
                    {"Label1", "Number", "الرقم"},
                    {"Label2", "Paper number", "الرقم الورقي"},
                    {"Label3", "Control centre", "مركز التحكم"},
                    {"Label4", "Payment method", "طريقة السداد"},
                    {"ChkFrom", "From", "من"},
                    {"ChkTo", "To", "إلى"},
                    {"Label5", "Beneficiary", "المستفيد"},
                    {"Label6", "Value", "القيمة"},
                    {"Label7", "Party type", "نوع الجهة"},
                    {"Label8", "Party", "الجهة"},
                    {"BtnDisplayReport", "Search", "بحث"},
                    {"BtnOk", "OK", "موافق"},
                    {"BtnCancel", "Cancel", "الغاء الأمر"},
                    {"Grid1.0", "Number", "الرقم"},
                    {"Grid1.1", "Date", "التاريخ"},
                    {"Grid1.2", "Party type", "نوع الجهة"},
                    {"Grid1.3", "Beneficiary", "المستفيد"}});
    TBaseForm::LoadFormStrings();
}

// Must be called before a search. Both values are always part of the query, so 0 doesn't mean "all
// safes" or "all types"; it matches just vouchers that hold 0.
void TSaf_FrmDocSearch::SetSearchData(int DocSafe, int DocTypeId)
{
    FDocSafe = DocSafe;
    FDocTypeId = DocTypeId;
}

bool TSaf_FrmDocSearch::eventFilter(QObject *Watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Returning true ends the key here, so that Enter on a row or a code isn't also handled by
        // the grid, the editor or the dialog.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Watched == Grid1) {
            RowChosen(Grid1->CurrentRow());
            BtnOkClick();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Watched == EdtOwnerCode) {
            FindParty(true);
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // The other pair is brought up to date when a date field is left, not at each key, so
        // half-typed dates aren't converted. The event isn't consumed and goes on to the base.
        // Both calls pass ToHijri as true: a Hijri target gets the converted day and a Gregorian
        // one the same day.
        auto copy = [](TDateEdit *From, TDateEdit *To, bool ToHijri) {
            const int day = From->GetMyDate();
            To->SetDate(To->CalendarType() == ctHijri ? (ToHijri ? Date_J2H(day) : day)
                                                      : (ToHijri ? day : Date_H2J(day)));
        };
        if (!IsHijriDate && Watched == EdtFromDate)
            copy(EdtFromDate, EdtFromDateH, true);
        else if (!IsHijriDate && Watched == EdtToDate)
            copy(EdtToDate, EdtToDateH, true);
        else if (IsHijriDate && Watched == EdtFromDateH)
            EdtFromDate->SetDate(EdtFromDateH->CalendarType() == ctHijri ? Date_H2J(EdtFromDateH->GetMyDate())
                                                                         : EdtFromDateH->GetMyDate());
        else if (IsHijriDate && Watched == EdtToDateH)
            EdtToDate->SetDate(EdtToDateH->CalendarType() == ctHijri ? Date_H2J(EdtToDateH->GetMyDate())
                                                                     : EdtToDateH->GetMyDate());
    }
    return TBaseForm::eventFilter(Watched, e);
}

// A party belongs to one kind, so a new kind drops the party, its code and its name. The empty
// entry has id 0 and leaves no kind, which removes the kind and party conditions from the search.
void TSaf_FrmDocSearch::CmbPartyTypeClick()
{
    FOtherSideType = nullptr;
    OtherSideId = 0;
    EdtOwnerCode->clear();
    EdtOwnerName->clear();
    const quint32 id = CmbPartyType->currentIndex() >= 0 ? CmbPartyType->currentData().toUInt() : 0;
    auto *types = CacheManager().FindList<TSafeOtherSideTypeList>(ckOtherSideTypes);
    if (id > 0 && types)
        FOtherSideType = dynamic_cast<TSafeOtherSideType *>(types->ItemById(id));
}

void TSaf_FrmDocSearch::FindParty(bool ByCode)
{
    // The old party is dropped before searching, so a failed or cancelled search leaves none
    // behind; the query is then limited by the kind alone. The typed code stays in its field for
    // correction.
    OtherSideId = 0;
    EdtOwnerName->clear();
    if (!FOtherSideType)
        return;
    const QString code = EdtOwnerCode->text().trimmed();
    // An empty code counts as not found without asking the kind. The button goes the other way,
    // through the kind's search dialog, and ignores the code.
    const bool found = ByCode ? !code.isEmpty() && FOtherSideType->SearchByCode(code) : FOtherSideType->SearchDlg();
    TBiRecord *r = found ? FOtherSideType->SearchResult() : nullptr;
    if (!r)
        return;
    OtherSideId = r->Id();
    EdtOwnerCode->setText(r->Code());
    EdtOwnerName->setText(r->AL(FLang));
}

// Joins the filled-in criteria into the query. The safe and type conditions are always there, so
// each further piece can begin with AND. With safe 3, type 7 and code 12 the first part reads
// (d.SafeId=3) AND (d.DocTypeId=7) AND (d.DocCode LIKE '12%'). The pieces are complete SQL when
// they reach the final template, hence SqlRaw. DISTINCT folds rows that are equal in all five
// columns, as when a voucher has several alike lines in docs_safes.
QString TSaf_FrmDocSearch::SearchSql()
{
    QString docCond = SFormat(QStringLiteral(" (d.SafeId=$S) AND (d.DocTypeId=$T)"), QStringLiteral("$S,$T"),
                              {FDocSafe, FDocTypeId});
    const QString code = EdtDocCode->text().trimmed();
    if (!code.isEmpty())
        docCond += QStringLiteral(" AND (d.DocCode LIKE ") + startsWith(code) + QStringLiteral(") ");
    const QString paper = EdtDocPaperNo->text().trimmed();
    if (!paper.isEmpty())
        docCond += QStringLiteral(" AND (d.DocPaperNo LIKE ") + startsWith(paper) + QStringLiteral(") ");
    if (const int flag = CmbFlags->currentIndex() >= 0 ? CmbFlags->currentData().toInt() : 0; flag > 0)
        docCond += SFormat(QStringLiteral(" AND (d.FlagId = $F) "), QStringLiteral("$F"), {flag});
    QString dateCond;
    // Both ends are included, so the same day in both fields finds that day, and an unticked box
    // leaves its end open. The Gregorian fields are read even when the Hijri ones were typed into,
    // which is why eventFilter copies the dates over.
    if (ChkFrom->isChecked())
        dateCond += SFormat(QStringLiteral(" AND (d.DocDate >= $D)"), QStringLiteral("$D"), {EdtFromDate->GetMyDate()});
    if (ChkTo->isChecked())
        dateCond += SFormat(QStringLiteral(" AND (d.DocDate <= $D)"), QStringLiteral("$D"), {EdtToDate->GetMyDate()});
    QString custCond;
    const QString benefit = EdtBenefit->text().trimmed();
    if (!benefit.isEmpty())
        custCond = QStringLiteral(" AND (ds.CustName LIKE ") + startsWith(benefit) + QStringLiteral(") ");
    QString safeCond;
    // The party id is tested together with its kind, since the two columns identify the party as a
    // pair. A kind without a party finds the vouchers of all its parties.
    if (FOtherSideType) {
        safeCond += SFormat(QStringLiteral(" AND (ds.OtherSideType = $K) "), QStringLiteral("$K"),
                            {int(FOtherSideType->Id())});
        if (OtherSideId > 0)
            safeCond += SFormat(QStringLiteral(" AND (ds.OtherSideId = $O) "), QStringLiteral("$O"), {int(OtherSideId)});
    }
    if (const int pm = CmbPayment->currentIndex() >= 0 ? CmbPayment->currentData().toInt() : 0; pm > 0)
        safeCond += SFormat(QStringLiteral(" AND (ds.PmId = $P) "), QStringLiteral("$P"), {pm});
    // An exact match on the amount, written with two decimals and a point whatever the locale:
    // 12.5 becomes 12.50. An empty field or 0 sets no condition.
    if (const double total = EdtTotal->GetValue(); total > 0)
        safeCond += QStringLiteral(" AND (ds.ValueL = ") + QString::number(total, 'f', 2) + QStringLiteral(") ");
    // A voucher without a beneficiary shows its notes (the column is never NULL).
    return SFormat(QStringLiteral("SELECT DISTINCT d.DocCode, d.DocDate, ds.OtherSideType, "
                                  "COALESCE(NULLIF(ds.CustName, ''), d.DocNotes), d.DocId FROM docs AS d INNER JOIN "
                                  "docs_safes AS ds ON (d.DocId=ds.DocId) WHERE $DocCond $DateCond $CustCond "
                                  "$SafeCond ORDER BY d.DocCode"),
                   QStringLiteral("$DocCond,$DateCond,$CustCond,$SafeCond"),
                   {SqlRaw(docCond), SqlRaw(dateCond), SqlRaw(custCond), SqlRaw(safeCond)});
}

int TSaf_FrmDocSearch::ResultCount() const
{
    // Gives 0 before the first search as well, so the grid callback and RowChosen need no other
    // test for an empty result.
    return RecordSet ? int(RecordSet->RowCount()) : 0;
}

void TSaf_FrmDocSearch::DoSearch()
{
    // The earlier choice goes with the earlier result; otherwise OK after a search without results
    // would still return the old voucher.
    FSearchDocId = 0;
    RecordSet.reset();
    if (FDocHelper)
        RecordSet = FDocHelper->CreateRecordSet(SearchSql());
    // The caption row plus at least one more: 5 results make 6 rows, and none make 2, with the
    // second one blank.
    Grid1->SetRowCount(1 + qMax(1, ResultCount()));
    Grid1->update();
    if (ResultCount() == 0) {
        MsgWarn(FormMsg(this, QStringLiteral("ItmSearchCountNone"), "Nothing was found", "لم يتم العثور على شيء"));
        return;
    }
    Grid1->setFocus();
    // The first result is chosen at once, so OK works without a click in the grid.
    RowChosen(1);
}

void TSaf_FrmDocSearch::RowChosen(int Row)
{
    // Index 4 is DocId, the fifth column of the query. A row outside the result, such as the
    // caption row or the blank one, leaves the earlier choice as it is.
    if (Row >= 1 && Row <= ResultCount())
        FSearchDocId = RecordSet->GetValue(Row - 1, 4).toLongLong();
}

void TSaf_FrmDocSearch::BtnOkClick()
{
    RowChosen(Grid1->CurrentRow());
    // Without a chosen voucher the dialog stays open, so an accepted dialog always has an id above
    // 0.
    FDialogResult = FSearchDocId > 0;
    if (FDialogResult)
        accept();
}

void TSaf_FrmDocSearch::BtnCancelClick()
{
    FDialogResult = false;
    reject();
}

// Runs the search for the module's current safe and document type. The result is 0 when there is
// no module, the dialog is cancelled or nothing was chosen, so callers can take 0 as "no voucher".
qint64 FindSafeDoc(TSafesModule *Module, const QVariantList &Values)
{
    Q_UNUSED(Values);
    if (!Module)
        return 0;
    TCacheSafe *safe = Module->GetWorkSafe();
    auto *f = MakeForm<TSaf_FrmDocSearch>(nullptr);
    // The dialog must outlive its closing, because its result is read after exec; it is then
    // deleted by hand. If closing deleted it too, both steps would touch a destroyed object.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->SetSearchData(safe ? int(safe->Id()) : 0, Module->Doc() ? Module->Doc()->DocType() : 0);
    f->exec();
    const qint64 id = f->DialogResult() ? f->SearchDocId() : 0;
    delete f;
    return id;
}

void RegisterDocSearchForm()
{
    // Other code reaches the search through this function pointer, so this has to run before the
    // first search is asked for.
    DoFindSafeDocFunc = &FindSafeDoc;
}
