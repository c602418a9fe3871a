/*
 * Approves the documents of one man in one branch up to a date, either through a six-page wizard
 * or through a quick window of a single page. The choices on the shared first page end up in
 * FWorkBranch, FWorkSalesMan, FWorkSafe and FLastDate, and the SQL of the lists and the posting
 * read them from there. Leaving certain wizard pages runs the reports of the pages that follow,
 * and the final approval hands over the record sets those reports loaded, so the pages must be
 * passed in order. Cashier and purchase variants reuse the same flow and differ by WorkerType and
 * by overridden lists, queries and posting.
 */
#include "safes/forms/FrmEndDay.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/Wizard.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/PaymentData.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/ReportGrid.h"
#include "reportengine/ReportModel.h"
#include "reportengine/ReportUnits.h"
#include "safes/SafesEngine.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/DayPosting.h"
#include "trade/SalesEngine.h"

using report::TGnrlBaseRepGrid;

namespace {

// The voucher-date choices: the newest invoice's date, the approval date, today, a date of
// the user's.
const TFormText DocDateTypes[] = {{"0", "Newest invoice date", "تاريخ أحدث فاتورة"},
                                  {"1", "Approval date", "تاريخ الاعتماد"},
                                  {"2", "Today", "تاريخ اليوم"},
                                  {"3", "Custom date", "تاريخ مخصص"}};

// The object name matters: ApplyFormTexts finds the control for a text by the same string.
QLabel *endDayLabel(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

// The lists are made with two rows of which one is fixed for the captions, the footers with a
// single row and no fixed one.
TVStringGrid *endDayGrid(QWidget *Parent, const char *Name, int Cols, int Rows, int FixedRows)
{
    auto *g = new TVStringGrid(Parent);
    g->setObjectName(QLatin1String(Name));
    g->SetColCount(Cols);
    g->SetFixedCols(0);
    g->SetFixedRows(FixedRows);
    g->SetRowCount(Rows);
    g->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoColSizing});
    return g;
}

// A totals row under a list: one whole row high (also after a change of font), with no
// scroll bar to take half of it.
void fitTotalsRow(TCustomVGrid *G)
{
    // With a row of 24 pixels, a frame of 1 and a grid line of 1 the height becomes 24 + 2 + 1 =
    // 27.
    G->SetScrollBars(TCustomVGrid::ssNone);
    G->setFixedHeight(G->RowHeights(0) + 2 * G->frameWidth() + G->GridLineWidth());
}

// Inside takes the spare height through its stretch of 1. Below is optional and keeps to its own
// height under it.
QGroupBox *endDayBox(QWidget *Parent, const char *Name, QWidget *Inside, QWidget *Below = nullptr)
{
    auto *b = new QGroupBox(Parent);
    b->setObjectName(QLatin1String(Name));
    auto *l = new QVBoxLayout(b);
    l->addWidget(Inside, 1);
    if (Below) {
        // The cast gives null for a widget that is not a grid, which is then added without being
        // fitted.
        if (auto *g = qobject_cast<TCustomVGrid *>(Below))
            fitTotalsRow(g);
        l->addWidget(Below);
    }
    return b;
}

// The cell goes to Money through its text and not through a double, so binary rounding does not
// enter the sums.
Money cellMoney(TAbstractRecordSet *Rs, qint64 Row, int Col)
{
    return Money::fromString(Rs->GetValue(Row, Col).toString());
}

// Takes the same route through text as cellMoney, so a listed amount and the footer's sum are read
// alike.
QString moneyText(const QVariant &V)
{
    return MoneyFmt(Money::fromString(V.toString()));
}

} // namespace

// ---------------------------------------------------------------- shared controls

TEndDayBase::TEndDayBase(QWidget *AOwner) : TBaseForm(AOwner)
{
    // Qt deletes the window once a close is accepted, so a pointer to it must not be kept past
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
}

// Builds the page that the wizard shows first and the quick window shows alone. It must run in the
// constructor, before FormCreate fills these controls. Captions are left empty here because
// LoadBaseStrings sets them by object name.
QWidget *TEndDayBase::BuildDatePage(QWidget *Parent)
{
    auto *page = new QWidget(Parent);
    page->setObjectName(QStringLiteral("DateInput"));
    auto *g = new QGridLayout(page);
    LblBranch = endDayLabel(page, "LblBranch");
    CmbBranches = new QComboBox(page);
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    LblMen = endDayLabel(page, "LblMen");
    CmbMen = new QComboBox(page);
    CmbMen->setObjectName(QStringLiteral("CmbMen"));
    LblSafe = endDayLabel(page, "LblSafe");
    CbmSafes = new QComboBox(page);
    CbmSafes->setObjectName(QStringLiteral("CbmSafes"));
    LblDate = endDayLabel(page, "LblDate");
    dpToDate = new TDateEdit(page);
    dpToDate->setObjectName(QStringLiteral("dpToDate"));
    dpToDateH = new TDateEdit(page);
    dpToDateH->setObjectName(QStringLiteral("dpToDateH"));
    LblDocDate = endDayLabel(page, "LblDocDate");
    cmbDocDateType = new QComboBox(page);
    cmbDocDateType->setObjectName(QStringLiteral("cmbDocDateType"));
    edtDocDate = new TDateEdit(page);
    edtDocDate->setObjectName(QStringLiteral("edtDocDate"));
    LblSalesMan = endDayLabel(page, "LblSalesMan");
    for (QComboBox *c : {CmbBranches, CmbMen, CbmSafes, cmbDocDateType})
        c->setMinimumWidth(240);
    g->addWidget(LblBranch, 0, 0);
    g->addWidget(CmbBranches, 0, 1, 1, 2);
    g->addWidget(LblMen, 1, 0);
    g->addWidget(CmbMen, 1, 1, 1, 2);
    g->addWidget(LblSafe, 2, 0);
    g->addWidget(CbmSafes, 2, 1, 1, 2);
    g->addWidget(LblDate, 3, 0);
    g->addWidget(dpToDate, 3, 1);
    g->addWidget(dpToDateH, 3, 2);
    g->addWidget(LblDocDate, 4, 0);
    g->addWidget(cmbDocDateType, 4, 1);
    g->addWidget(edtDocDate, 4, 2);
    g->addWidget(LblSalesMan, 5, 1, 1, 2);
    g->setRowStretch(6, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);

    // QComboBox emits activated when the user picks an entry, not when code calls setCurrentIndex.
    // That is why the loading methods call the matching Click method by hand after they select an
    // entry.
    connect(CmbBranches, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbBranchesClick(); });
    connect(CmbMen, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbMenClick(); });
    connect(CbmSafes, qOverload<int>(&QComboBox::activated), this, [this](int) { CbmSafesClick(); });
    connect(cmbDocDateType, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbDocDateTypeClick(); });
    edtDocDate->SetOnChange([this](QObject *) { edtDocDateChange(); });
    // The two approval dates are brought into line when one of them loses the focus; eventFilter
    // catches that moment.
    dpToDate->installEventFilter(this);
    dpToDateH->installEventFilter(this);
    return page;
}

// The event is only observed: it still goes on to the base class, so the date control gets its
// focus change as usual.
bool TEndDayBase::eventFilter(QObject *Watched, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        if (Watched == dpToDate)
            dpToDateExit();
        else if (Watched == dpToDateH)
            dpToDateHExit();
    }
    return TBaseForm::eventFilter(Watched, e);
}

QString TEndDayBase::Text(const char *Key, const char *Latin, const char *Arabic)
{
    return FormMsg(this, QLatin1String(Key), Latin, Arabic);
}

// Cuts at the first dash only: "12-North-East" gives "North-East", and "North" without a dash
// comes back whole. Surrounding blanks are trimmed in both cases.
QString TEndDayBase::NamePart(const QString &Entry)
{
    const qsizetype dash = Entry.indexOf(QLatin1Char('-'));
    return (dash < 0 ? Entry : Entry.mid(dash + 1)).trimmed();
}

// Fills the controls in dependent order: the dates first, then the branches, whose first entry
// pulls in the safes and the men, and last the voucher-date choice. A derived window must have its
// own columns ready before it calls this, since the branch selection already runs the overridden
// methods.
void TEndDayBase::FormCreate()
{
    TBaseForm::FormCreate();
    // The approval date in both calendars; the one of the working calendar is typed into,
    // the other follows it.
    dpToDate->SetCalendarType(ctGreg);
    dpToDate->UseToday();
    // Where Hijri dates are not available the second control shows a Gregorian date too. The two
    // exit handlers test its calendar type for this reason and then copy the date without
    // converting it.
    dpToDateH->SetCalendarType(CanHijriDate ? ctHijri : ctGreg);
    dpToDateH->UseToday();
    // IsHijriDate decides which one of the two controls takes input. The other is read-only and
    // cannot be reached by the keyboard or the mouse.
    dpToDate->SetReadOnly(IsHijriDate);
    dpToDate->setFocusPolicy(IsHijriDate ? Qt::NoFocus : Qt::StrongFocus);
    dpToDateH->SetReadOnly(!IsHijriDate);
    dpToDateH->setFocusPolicy(IsHijriDate ? Qt::StrongFocus : Qt::NoFocus);

    // The branches of the user, without the every-branch entry of a branches manager.
    if (AppBaseHelper)
        AppBaseHelper->LoadUserBranches(CmbBranches, false);
    // Id 0 must not stay on the list, because GoNext and the quick DoPost take FWorkBranch 0 to
    // mean that no branch is chosen. Only the first entry is tested.
    if (CmbBranches->count() > 0 && CmbBranches->itemData(0).toInt() == 0)
        CmbBranches->removeItem(0);
    // With no branch at all nothing more is loaded, so the lists of safes and men stay empty and
    // the approval is refused at its first check.
    if (CmbBranches->count() > 0) {
        CmbBranches->setCurrentIndex(0);
        CmbBranchesClick();
    }

    edtDocDate->SetCalendarType(ctGreg);
    // Choices 0 and 1 empty this field with SetDate(0), so it has to accept a null date.
    edtDocDate->SetAllowNullDate(true);
    edtDocDate->UseToday();
    // The position of an entry is its meaning: cmbDocDateTypeClick tests the index and the
    // purchases' DoPost passes it on as the date choice. The entries must therefore keep the order
    // of DocDateTypes.
    cmbDocDateType->clear();
    for (const TFormText &t : DocDateTypes)
        cmbDocDateType->addItem(QString::fromUtf8(FLang == loArabic ? t.Arabic : t.Latin));
    cmbDocDateType->setCurrentIndex(0);
    cmbDocDateTypeClick();
}

// The general texts go in first and the worker's own caption for LblMen replaces them: type 5
// gives the cashier, type 3 the purchase man, and other types keep the salesman.
void TEndDayBase::LoadBaseStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"LblBranch", "Branch", "الفرع"},
                    {"LblMen", "Salesman", "المندوب"},
                    {"LblSafe", "Safe", "الخزينة"},
                    {"LblDate", "Approve up to", "الاعتماد حتى تاريخ"},
                    {"LblDocDate", "Voucher date", "تاريخ السندات"},
                    {"BtnCancel", "Close", "اغلاق"}});
    if (WorkerType() == 5)
        ApplyFormTexts(this, FLang, {{"LblMen", "Cashier", "الكاشير"}});
    else if (WorkerType() == 3)
        ApplyFormTexts(this, FLang, {{"LblMen", "Purchase man", "مندوب المشتريات"}});
    // The entries are added in FormCreate. Until all four are there nothing is renamed, and
    // renaming in place keeps the user's choice.
    if (cmbDocDateType && cmbDocDateType->count() == 4)
        for (int i = 0; i < 4; ++i)
            cmbDocDateType->setItemText(
                i, QString::fromUtf8(FLang == loArabic ? DocDateTypes[i].Arabic : DocDateTypes[i].Latin));
}

// Tells two cases apart: the branch has safes but none is chosen, or it has none, in which case
// the text also says where to add one.
QString TEndDayBase::NoSafeText()
{
    if (CbmSafes->count() > 0)
        return Text("SelectSafe", "Choose a safe", "اختر الخزينة");
    return Text("BranchHasNoSafe", "The branch has no safe or bank account to receive the money.",
                "لا توجد خزينة أو حساب بنكي في الفرع لاستلام المبالغ.")
           + QStringLiteral("\\n")
           + Text("BranchSafeWhere", "Add one under Safes > Basic Data > Safes.",
                  "أضفها من الخزائن > البيانات الأساسية > الخزائن.");
}

// Gives true when the branch's payment methods have their safes. Otherwise it shows the warning
// itself, so each failing call puts up one message and callers should not add their own.
bool TEndDayBase::CheckBranchPayments()
{
    if (TPaymentMethodList::CheckPaymentSettings(FWorkBranch))
        return true;
    MsgWarn(CmbBranches->currentText() + QStringLiteral("\\n") +
            Text("PaySettingsErr", "The payment methods of the branch have no safes",
                 "لم يتم تحديد خزائن طرق السداد للفرع")
            + QStringLiteral("\\n") +
            Text("PaySettingsWhere", "Set them under Settings > Company Settings > Payment Safes.",
                 "حددها من الإعدادات > إعدادات الشركة > خزائن الدفع."));
    return false;
}

// The payment check is left out when the men's list is empty, because LoadMenList has then already
// warned that there is nothing to approve. The result is not kept here; the wizard's override
// stores it to block the Next button.
void TEndDayBase::CmbBranchesClick()
{
    FWorkBranch = CmbBranches->currentIndex() >= 0 ? CmbBranches->currentData().toInt() : 0;
    LoadSafesList();
    LoadMenList();
    if (CmbMen->count() > 0)
        CheckBranchPayments();
}

// The purchases wizard replaces this with its own list, and LoadMenList and RenameLists both read
// through it.
void TEndDayBase::ReadMen(TSimpleStringList &Men)
{
    SalesEngine::LoadList_SalesMenPost(Men, FWorkBranch, WorkerType(), 0);
}

// Puts the names of the current language into the filled lists without reloading them, so the
// selected entries and the work fields stay as they are. Entries are matched by their id, not by
// position or text.
void TEndDayBase::RenameLists()
{
    // What the label shows has to be settled before the lists are renamed, since it is recognised
    // by comparing its text with the old names. It can show the branch itself when the purchases
    // wizard has no men to offer.
    const QString shownMan = LblSalesMan->text();
    const bool showsBranch = !shownMan.isEmpty() && shownMan == CmbBranches->currentText();
    const bool showsMan = !shownMan.isEmpty() && shownMan == CmbMen->currentText();
    // A temporary combo box receives the freshly named branches. A branch not found in it keeps
    // its old name.
    if (AppBaseHelper) {
        QComboBox names;
        AppBaseHelper->LoadUserBranches(&names, false);
        for (int i = 0; i < CmbBranches->count(); ++i)
            if (const int at = names.findData(CmbBranches->itemData(i)); at >= 0)
                CmbBranches->setItemText(i, names.itemText(at));
    }
    // The men are read again for their names alone. A man who has meanwhile dropped off the list
    // keeps his entry and old name, and a new one is not added.
    TSimpleStringList men;
    ReadMen(men);
    for (int i = 0; i < CmbMen->count(); ++i)
        for (int m = 0; m < men.Count(); ++m)
            if (QVariant(men.GetData(m)) == CmbMen->itemData(i))
                CmbMen->setItemText(i, men.Strings(m));
    if (showsBranch)
        LblSalesMan->setText(CmbBranches->currentText());
    else if (showsMan)
        LblSalesMan->setText(CmbMen->currentText());
}

// Reloads the men of FWorkBranch, so that field must be set first. The first man is chosen at
// once, and an earlier choice is not kept.
void TEndDayBase::LoadMenList()
{
    TSimpleStringList men;
    ReadMen(men);
    CmbMen->clear();
    for (int i = 0; i < men.Count(); ++i)
        CmbMen->addItem(men.Strings(i), men.GetData(i));
    if (CmbMen->count() > 0) {
        CmbMen->setCurrentIndex(0);
        CmbMenClick();
    } else {
        // 0 means that nobody is chosen; the wizard's first step and the quick approval both stop
        // on it.
        FWorkSalesMan = 0;
        LblSalesMan->clear();
        MsgWarn(Text("ErrNoDocToPost", "There are no documents to approve", "لا توجد مستندات للاعتماد"));
    }
}

// An index of -1 gives man 0 and an empty label.
void TEndDayBase::CmbMenClick()
{
    FWorkSalesMan = CmbMen->currentIndex() >= 0 ? CmbMen->currentData().toInt() : 0;
    LblSalesMan->setText(CmbMen->currentText());
}

// Refills the safes of FWorkBranch and chooses the first one, so changing the branch cannot leave
// a safe of the earlier branch in FWorkSafe.
void TEndDayBase::LoadSafesList()
{
    // The filling is a lambda because it is needed again after a change of language. It reads
    // FWorkBranch when it runs, so a later refill lists the safes of the branch chosen by then.
    auto fill = [this] {
        TSimpleStringList safes;
        LoadList_Safes(safes, 0, FWorkBranch);
        CbmSafes->clear();
        for (int i = 0; i < safes.Count(); ++i)
            CbmSafes->addItem(safes.Strings(i), safes.GetData(i));
    };
    fill();
    // The branch's safes named in a new language; the chosen safe stays.
    RefillOnLangChange(CbmSafes, fill);
    if (CbmSafes->count() > 0)
        CbmSafes->setCurrentIndex(0);
    // Called for an empty list too: the index is then -1 and FWorkSafe becomes 0, which stops the
    // approval with NoSafeText.
    CbmSafesClick();
}

// FLastDate must be set before this is called: the wizard does it on leaving the first page, the
// quick window just before posting. The record sets are not filled in here; the wizard's DoPost
// adds them, while the quick posting goes without.
TSaleApproveData TEndDayBase::ApproveData() const
{
    TSaleApproveData d;
    d.BranchId = FWorkBranch;
    d.SalesManId = FWorkSalesMan;
    d.DstSafeId = FWorkSafe;
    d.LastDate = FLastDate;
    // The vouchers are dated the approval day (date choice 3).
    d.PostDate = FLastDate;
    return d;
}

void TEndDayBase::CbmSafesClick()
{
    FWorkSafe = CbmSafes->currentIndex() >= 0 ? CbmSafes->currentData().toInt() : 0;
}

// Carries a typed Gregorian date over to the second control. It does nothing when Hijri is the
// working calendar, since dpToDate is then the follower.
void TEndDayBase::dpToDateExit()
{
    if (!IsHijriDate)
        dpToDateH->SetDate(dpToDateH->CalendarType() == ctHijri ? Date_J2H(dpToDate->GetMyDate())
                                                                  : dpToDate->GetMyDate());
}

// The way back, for a Hijri working calendar. The approval reads its date from dpToDate in both
// modes, so without this step a date typed in Hijri would not reach FLastDate.
void TEndDayBase::dpToDateHExit()
{
    if (IsHijriDate)
        dpToDate->SetDate(dpToDateH->CalendarType() == ctHijri ? Date_H2J(dpToDateH->GetMyDate())
                                                                 : dpToDateH->GetMyDate());
}

// Fits the date field to the choice: 0 and 1 empty it, 2 and 3 put today in it, and only 3 lets
// the user edit it. An index of -1 is handled like the first two.
void TEndDayBase::cmbDocDateTypeClick()
{
    const int i = cmbDocDateType->currentIndex();
    // The flag marks the change as made by code. Without it edtDocDateChange could take the new
    // value for the user's typing and jump to choice 3.
    FSettingDocDate = true;
    if (i < 2) {
        edtDocDate->SetDate(0);
    } else {
        edtDocDate->UseToday();
    }
    FSettingDocDate = false;
    edtDocDate->setEnabled(i == 3);
}

// A date typed by the user turns the choice into a custom date. The focus test and the flag keep
// out changes made by code.
void TEndDayBase::edtDocDateChange()
{
    if (!FSettingDocDate && edtDocDate->hasFocus() && cmbDocDateType->currentIndex() != 3) {
        // Setting the index from code does not emit activated, so cmbDocDateTypeClick does not run
        // and the typed date is not overwritten with today's.
        cmbDocDateType->setCurrentIndex(3);
        edtDocDate->setEnabled(true);
    }
}

// ---------------------------------------------------------------- the wizard

TSale_FrmEndDayBranch::TSale_FrmEndDayBranch(QWidget *AOwner) : TEndDayBase(AOwner)
{
    // Builds the six pages in the order the wizard walks them: 0 the choices, 1 the sales, 2 the
    // returns, 3 the totals by payment method, 4 the single payments, 5 the summary. GoNext,
    // StepDone and BtnPreviewClick rely on these numbers, so a page added or moved here needs a
    // change in them too.
    setObjectName(QStringLiteral("Sale_FrmEndDayBranch"));
    setWindowTitle(QStringLiteral("ترحيل المبيعات"));
    auto *outer = new QVBoxLayout(ClientArea());
    auto *body = new QHBoxLayout;
    ImgSide = new QLabel(ClientArea());
    ImgSide->setObjectName(QStringLiteral("ImgSide"));
    ImgSide->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    body->addWidget(ImgSide);
    MyTabs = new QStackedWidget(ClientArea());
    MyTabs->setObjectName(QStringLiteral("MyTabs"));
    body->addWidget(MyTabs, 1);
    outer->addLayout(body, 1);

    MyTabs->addWidget(BuildDatePage(MyTabs));
    // The period's invoices and returns with their footers.
    auto listPage = [this](const char *PageName, const char *GridName, const char *FootName, const char *BoxName,
                           TVStringGrid *&Grid, TVStringGrid *&Foot, QGroupBox *&Box) {
        auto *page = new QWidget(MyTabs);
        page->setObjectName(QLatin1String(PageName));
        auto *l = new QVBoxLayout(page);
        // The list starts with six columns and its footer with four, because the footer covers
        // list columns 1 to 3 with a single cell. FormCreate later adds one column per payment
        // method to both.
        Grid = endDayGrid(page, GridName, 6, 2, 1);
        Foot = endDayGrid(page, FootName, 4, 1, 0);
        Box = endDayBox(page, BoxName, Grid, Foot);
        l->addWidget(Box);
        MyTabs->addWidget(page);
    };
    listPage("Sales Trans", "GridSales", "GridSalesFoot", "GrpSales", GridSales, GridSalesFoot, GrpSales);
    listPage("Sales Ret Trans", "GridSalesRet", "GridSalesRetFoot", "GrpSalesRet", GridSalesRet, GridSalesRetFoot,
             GrpSalesRet);
    // Makes a page of two lists, one above the other, both with the same number of columns and
    // without footers.
    auto twoPage = [this](const char *PageName, const char *G1, const char *B1, const char *G2, const char *B2,
                          int Cols, TVStringGrid *&Grid1, QGroupBox *&Box1, TVStringGrid *&Grid2, QGroupBox *&Box2) {
        auto *page = new QWidget(MyTabs);
        page->setObjectName(QLatin1String(PageName));
        auto *l = new QVBoxLayout(page);
        Grid1 = endDayGrid(page, G1, Cols, 2, 1);
        Grid2 = endDayGrid(page, G2, Cols, 2, 1);
        Box1 = endDayBox(page, B1, Grid1);
        Box2 = endDayBox(page, B2, Grid2);
        l->addWidget(Box1);
        l->addWidget(Box2);
        MyTabs->addWidget(page);
    };
    twoPage("Safes Trans", "GridSafesIn", "GrpSafesIn", "GridSafesOut", "GrpSafesOut", 3, GridSafesIn, GrpSafesIn,
            GridSafesOut, GrpSafesOut);
    // Of these 18 columns FormCreate leaves 0 to 3 and 8 showing.
    twoPage("Total Money", "GridDocsIn", "GrpDocsIn", "GridDocsOut", "GrpDocsOut", 18, GridDocsIn, GrpDocsIn,
            GridDocsOut, GrpDocsOut);
    auto *last = new QWidget(MyTabs);
    last->setObjectName(QStringLiteral("Last Step"));
    auto *ll = new QVBoxLayout(last);
    LblLast = endDayLabel(last, "LblLast");
    LblLast->setWordWrap(true);
    ll->addWidget(LblLast);
    LblSummary = endDayLabel(last, "LblSummary");
    ll->addWidget(LblSummary);
    ll->addStretch(1);
    MyTabs->addWidget(last);

    auto *btns = new QHBoxLayout;
    LblStep = endDayLabel(ClientArea(), "LblStep");
    btnBack = new QPushButton(ClientArea());
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext = new QPushButton(ClientArea());
    btnNext->setObjectName(QStringLiteral("btnNext"));
    BtnPreview = new QPushButton(ClientArea());
    BtnPreview->setObjectName(QStringLiteral("BtnPreview"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    btns->addWidget(LblStep);
    btns->addStretch(1);
    btns->addWidget(BtnPreview);
    btns->addWidget(btnBack);
    btns->addWidget(btnNext);
    btns->addWidget(BtnCancel);
    outer->addLayout(btns);
    resize(860, 560);

    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] { BtnPreviewClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

TSale_FrmEndDayBranch::~TSale_FrmEndDayBranch() = default;

void TSale_FrmEndDayBranch::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3029;
    ADesignLang = loArabic;
}

// The quick windows give the same pairs of ids as their wizards: this one matches
// TSale_FrmQuickEndDayCashier, and the sales wizard matches TSale_FrmQuickEndDay.
void TSale_FrmEndDayBranchCashier::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3043;
    ADesignLang = loArabic;
}

void TPurch_FrmEndDayBranch::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 4;
    AFormId = 414;
    ADesignLang = loArabic;
}

// Texts are applied from the general to the particular, so a later table wins over an earlier one
// for the same control. It runs when the window is set up and again after a change of language;
// the parts that need filled lists wait until FWizard exists.
void TSale_FrmEndDayBranch::LoadFormStrings()
{
    // The three wizards share the form; each is titled as its menu entry names it.
    if (WorkerType() == 5)
        ApplyFormTexts(this, FLang, {{"", "Cashier Sales Approval", "اعتماد مبيعات الكاشير"}});
    else if (WorkerType() == 3)
        ApplyFormTexts(this, FLang, {{"", "Purchases Approval", "اعتماد المشتريات"}});
    else
        ApplyFormTexts(this, FLang, {{"", "Sales Approval", "ترحيل المبيعات"}});
    // A key without a dot names a control; a key such as "GridSales.3" names the caption of column
    // 3 of that grid.
    ApplyFormTexts(this, FLang,
                   {{"GrpSales", "The period's sales", "مبيعات الفترة"},
                    {"GrpSalesRet", "The period's returns", "مردودات الفترة"},
                    {"GrpSafesIn", "Receipts from sales", "بيان المقبوضات من المبيعات"},
                    {"GrpSafesOut", "Payments on returns", "بيان المصروفات على المردودات"},
                    {"GrpDocsIn", "Receipts", "المقبوضات"},
                    {"GrpDocsOut", "Payments", "المدفوعات"},
                    {"BtnPreview", "Preview", "معاينة"},
                    {"btnBack", "< Back", "السابق"},
                    {"LblLast", "Press Approve to approve the day: the documents are marked approved and the vouchers "
                                "of their payments are made.",
                     "اضغط اعتماد لاعتماد اليومية: تعتمد المستندات وتنشأ سندات مدفوعاتها."}});
    for (const char *g : {"GridSales", "GridSalesRet"}) {
        const QByteArray n(g);
        // The table takes plain char pointers, so the arrays that own the names must live until
        // ApplyFormTexts returns. That is why they are held in a local array and not built inside
        // the call.
        const QByteArray names[6] = {n + ".0", n + ".1", n + ".2", n + ".3", n + ".4", n + ".5"};
        ApplyFormTexts(this, FLang,
                       {{names[0].constData(), "#", "م"},
                        {names[1].constData(), "Date", "التاريخ"},
                        {names[2].constData(), "Invoice no.", "رقم الفاتورة"},
                        {names[3].constData(), "Customer", "العميل"},
                        {names[4].constData(), "Net", "الصافي"},
                        {names[5].constData(), "On credit", "المتبقي"}});
    }
    for (const char *g : {"GridSafesIn", "GridSafesOut"}) {
        const QByteArray n(g);
        const QByteArray names[3] = {n + ".0", n + ".1", n + ".2"};
        ApplyFormTexts(this, FLang,
                       {{names[0].constData(), "Code", "الرقم"},
                        {names[1].constData(), "Payment method", "طريقة السداد"},
                        {names[2].constData(), "Total", "الاجمالي"}});
    }
    for (const char *g : {"GridDocsIn", "GridDocsOut"}) {
        const QByteArray n(g);
        // The fifth name is column 8, not 4, because columns 4 to 7 are hidden in these grids.
        const QByteArray names[5] = {n + ".0", n + ".1", n + ".2", n + ".3", n + ".8"};
        ApplyFormTexts(this, FLang,
                       {{names[0].constData(), "Invoice no.", "رقم الفاتورة"},
                        {names[1].constData(), "Payment method", "طريقة السداد"},
                        {names[2].constData(), "Amount", "المبلغ"},
                        {names[3].constData(), "Description", "البيان"},
                        {names[4].constData(), "Safe", "الخزينة"}});
    }
    // This has to come after the sales texts above, because it replaces some of them for the same
    // controls.
    if (WorkerType() == 3) {
        // The same wizard on purchases: its lists are the purchase man's purchases and
        // their returns, paid to suppliers and received back from them.
        ApplyFormTexts(this, FLang,
                       {{"", "Purchases Approval", "اعتماد المشتريات"},
                        {"GrpSales", "The period's purchases", "مشتريات الفترة"},
                        {"GrpSalesRet", "The period's purchase returns", "مردودات مشتريات الفترة"},
                        {"GrpSafesIn", "Payments on purchases", "بيان المدفوعات على المشتريات"},
                        {"GrpSafesOut", "Receipts from purchase returns", "بيان المقبوضات من مردودات المشتريات"},
                        {"GrpDocsIn", "Payments", "المدفوعات"},
                        {"GrpDocsOut", "Receipts", "المقبوضات"},
                        {"GridSales.3", "Supplier", "المورد"},
                        {"GridSalesRet.3", "Supplier", "المورد"}});
    }
    LoadBaseStrings();
    // FWizard is made near the end of FormCreate, so until then there are no filled lists to
    // rename and no step to show.
    if (FWizard) {
        // An open window after a change of language: the methods' and the lists' names in it.
        TSimpleStringList methods;
        // The names are taken over by position. When the number of methods no longer matches the
        // columns built in FormCreate, the old captions stay, since a new name could land on
        // another method's column.
        SalesEngine::LoadList_SalesPaymentMethods(methods);
        if (methods.Count() == FColNames.size())
            for (int i = 0; i < methods.Count(); ++i)
                FColNames[i] = methods.Strings(i);
        RenameLists();
    }
    // The payment columns keep the methods' names.
    for (TVStringGrid *g : {GridSales, GridSalesRet})
        for (int i = 0; i < FColNames.size() && 6 + i < g->ColCount(); ++i)
            g->Columns()->Items(6 + i)->SetCaption(FColNames[i]);
    TEndDayBase::LoadFormStrings();
    if (FWizard)
        StepDone(FWizard->StepIndex() + 1, FWizard->TabsCount());
}

// The side picture depends on the language as well, so it is fetched again after the base class
// has dealt with the change.
void TSale_FrmEndDayBranch::LangChanged()
{
    TEndDayBase::LangChanged();
    LoadPicture();
}

// Without a picture the label is emptied, so the one of the former language does not stay on show.
void TSale_FrmEndDayBranch::LoadPicture()
{
    FPicture = WizardSidePicture(FLang == loArabic);
    if (FPicture.isNull())
        ImgSide->clear();
    else
        ImgSide->setPixmap(FPicture);
}

// Gives the sales list and the returns list the same behaviour on screen and in print. The hooks
// stay in FProps[Rep] and run whenever the report loads, resizes or prints, so they read the
// form's fields at that time and not their values now.
void TSale_FrmEndDayBranch::SetListHooks(int Rep, TVStringGrid *Grid, QGroupBox *Box)
{
    report::TRepPropsData &p = FProps[Rep];
    // The columns are told apart by position: 0 is a running number from the row, 1 a date held as
    // a whole number, 2 and 3 plain text, and from 4 on money. A row index of 0 shows as 1.
    p.POnGetGridColText = [](int ACol, int ARow, const QVariant &Value) {
        if (ACol == 0)
            return QString::number(ARow + 1);
        if (ACol == 1)
            return DateToStr(Value.toInt());
        if (ACol <= 3)
            return Value.toString();
        return moneyText(Value);
    };
    // Agrees with SumFooter, which also starts its sums at column 4.
    p.POnIsColHaveTotal = [](int ACol) { return ACol > 3; };
    p.POnGetDataComplete = [this, Rep] { SumFooter(Rep); };
    p.POnRepColsChanged = [this] { GridSalesColWidthChanged(); };
    p.FormStyle = 0;
    // Printed: the man, the list and the date above the rows; "Total" under the first four
    // columns.
    p.POnReadTextField = [this, Box, Rep](int Code, QString &Text) {
        // Codes 10 to 12 are the title fields that POnRepCreateSec places in the table header, so
        // both places must use the same numbers. From 5004 on the code is 5000 plus the list
        // column: 5004 asks for column 4 and reads footer column 5004 - 5000 - 2 = 2. The
        // parameter Text hides the method of that name, hence this->Text.
        if (Code == 11)
            Text = ManLine();
        else if (Code == 12)
            Text = Box->title();
        else if (Code == 10)
            Text = this->Text("LblUntil", "Up to", "حتى تاريخ") + QStringLiteral(" : ") + dpToDate->GetText();
        else if (Code >= 5004 && Code < 6000)
            // A money column's total is the caption of its footer column.
            Text = FooterText(Rep == rSale ? 0 : 1, Code - 5000 - 2);
    };
    // Three rows of the grid above the column captions: the title fields.
    p.POnSetRepStyle = [Grid](TRepStyle &RepStyle) {
        // Each row counts with one pixel for its line: at a row height of 24 the header gets 3 *
        // 25 = 75 pixels, turned into millimetres.
        RepStyle.DetHeaderHeight = 3 * report::Pix2mm(Grid->DefaultRowHeight() + 1);
    };
    p.POnRepCreateSec = [this, Grid](report::TVR_Section *Sec, int SecId, TRepStyle &) {
        using namespace report;
        if (SecId == rsTableHeader) {
            const double h = Pix2mm(Grid->DefaultRowHeight() + 1);
            // The three title fields lie side by side: the man from 1 to 71, the list's name from
            // 80 to 130, the date from 140 to 190. Their texts are empty here and come from
            // POnReadTextField by the codes 11, 12 and 10.
            build::Text(Sec, vrftText, 11, QString(), 1, 0, 70, h, build::taBidi, build::vaMiddle, vrhfaNone, 12, true,
                        true);
            build::Text(Sec, vrftText, 12, QString(), 80, 0, 50, h, build::taBidi, build::vaMiddle, vrhfaNone, 12, true,
                        true);
            build::Text(Sec, vrftText, 10, QString(), 140, 0, 50, h, build::taBidi, build::vaMiddle, vrhfaNone, 12, true,
                        true);
        } else if (SecId == rsTableFooter) {
            // The word for the total spans the four columns without a sum. Its width is theirs
            // less 5 millimetres, so that it ends before the first amount, but at least 10 when
            // the columns are very narrow.
            int px = 0;
            for (int c = 0; c < 4 && c < Grid->ColCount(); ++c)
                px += Grid->Columns()->Items(c)->Width();
            build::Text(Sec, vrftText, 0, Text("Total", "Total", "الاجمالي"), 1, 0, qMax(10.0, Pix2mm(px) - 5),
                        Pix2mm(Grid->DefaultRowHeight()), build::taBidi, build::vaMiddle, vrhfaNone, 12, true, true);
        }
        return false;
    };
}

// The order matters: the payment columns must exist before the reports are made on the grids, and
// the reports need their hooks in FProps. The wizard comes last, as its steps run those reports.
void TSale_FrmEndDayBranch::FormCreate()
{
    // Must be reset before the base's FormCreate, which chooses the first branch and so sets this
    // through CmbBranchesClick. Reset afterwards, it would lose a refusal found for that branch.
    FCanNotGoNext = false;
    // One money column per sales payment method, in the order of their codes.
    TSimpleStringList methods;
    SalesEngine::LoadList_SalesPaymentMethods(methods);
    FColNames.clear();
    for (int i = 0; i < methods.Count(); ++i)
        FColNames << methods.Strings(i);
    for (TVStringGrid *g : {GridSales, GridSalesRet}) {
        // With three payment methods the list has 9 columns, 6 to 8 being the methods, and the
        // footer below it has 7, with the methods in 4 to 6.
        g->SetColCount(6 + int(FColNames.size()));
        for (int i = 0; i < FColNames.size(); ++i) {
            TVGridColumn *c = g->Columns()->Items(6 + i);
            c->SetWidth(65);
            c->SetAlignment(vcaRightJustify);
            c->SetCaption(FColNames[i]);
        }
        for (int c = 4; c < 6; ++c)
            g->Columns()->Items(c)->SetAlignment(vcaRightJustify);
    }
    for (TVStringGrid *f : {GridSalesFoot, GridSalesRetFoot}) {
        f->SetColCount(4 + int(FColNames.size()));
        for (int c = 0; c < f->ColCount(); ++c)
            f->Columns()->Items(c)->SetAlignment(c >= 2 ? vcaRightJustify : vcaLeftJustify);
    }
    // The columns are hidden and not removed, so the safe keeps its index 8, which its caption key
    // relies on.
    for (TVStringGrid *g : {GridDocsIn, GridDocsOut})
        for (int c = 4; c < 18; ++c)
            if (c != 8)
                g->Columns()->Items(c)->SetVisible(false);

    TEndDayBase::FormCreate();

    SetListHooks(rSale, GridSales, GrpSales);
    SetListHooks(rSaleRet, GridSalesRet, GrpSalesRet);
    // Sales and returns share one set of queries and differ by sign: the returns' side asks for
    // the opposite effect.
    const int eff = SalesEffect();
    // The hooks call the Sql methods when the report is run, so the branch, man, safe and date are
    // those chosen by then. The purchases wizard overrides these methods and needs no hooks of its
    // own.
    FProps[rSale].POnGetSql = [this, eff] { return SalesListSql(eff); };
    FProps[rSaleRet].POnGetSql = [this, eff] { return SalesListSql(-eff); };
    FProps[rSafeEffectIn].POnGetSql = [this, eff] { return SafeTotalsSql(eff); };
    FProps[rSafeEffectOut].POnGetSql = [this, eff] { return SafeTotalsSql(-eff); };
    FProps[rSafeIn].POnGetSql = [this, eff] { return SafeRowsSql(eff); };
    FProps[rSafeOut].POnGetSql = [this, eff] { return SafeRowsSql(-eff); };
    // Covers the four payment lists, which must follow the two document lists in the numbering of
    // the reports. Their column 2 holds the amount.
    for (int r = rSafeEffectIn; r < rCount; ++r)
        FProps[r].POnGetGridColText = [](int ACol, int, const QVariant &Value) {
            return ACol == 2 ? moneyText(Value) : Value.toString();
        };
    // Indexed by the report number, so the grids must stand in the same order as those numbers.
    TVStringGrid *grids[rCount] = {GridSales, GridSalesRet, GridSafesIn, GridSafesOut, GridDocsIn, GridDocsOut};
    for (int r = 0; r < rCount; ++r)
        FReps[r] = report::TReportCore::Make<TGnrlBaseRepGrid>(grids[r], &FProps[r]);
    for (TVStringGrid *f : {GridSalesFoot, GridSalesRetFoot}) {
        const int k = f == GridSalesFoot ? 0 : 1;
        // The footers hold no text of their own: they are painted from FFoot. That is empty until
        // the first SumFooter, so a column beyond its size shows nothing.
        f->OnGetCellText = [this, k](QObject *, int ACol, int, QString &Text) {
            Text = ACol < FFoot[k].size() ? FFoot[k][ACol] : QString();
        };
    }

    FWizard = std::make_unique<TWizard>(MyTabs);
    // Going forward can be refused by GoNext, going back is allowed at any step, and finishing the
    // last page posts.
    FWizard->SetOnGoNext([this](int, int StepIndex, TNextState, bool &Cancel) { GoNext(StepIndex, Cancel); });
    FWizard->SetOnGoPrev([](int, int, bool &Cancel) { Cancel = false; });
    FWizard->SetOnFinish([this] { DoPost(); });
    FWizard->SetOnStepDone([this](int n, int Count) { StepDone(n, Count); });
    // One sequence through the pages in the order in which the constructor added them.
    FWizard->SetSequances({TWizard::ConstArrayToSequance({0, 1, 2, 3, 4, 5})});
    LoadPicture();
}

// Gives null for a number out of range, for a report not yet made, and when the report has no
// data; callers test for it before counting rows.
TAbstractRecordSet *TSale_FrmEndDayBranch::RepData(int Index) const
{
    return Index >= 0 && Index < rCount && FReps[Index] ? FReps[Index]->GetData() : nullptr;
}

int TSale_FrmEndDayBranch::Step() const
{
    return FWizard ? FWizard->StepIndex() : 0;
}

// Does the work of the base's version but keeps the result of the payment check, which
// btnNextClick uses to hold the user on the page.
void TSale_FrmEndDayBranch::CmbBranchesClick()
{
    FWorkBranch = CmbBranches->currentIndex() >= 0 ? CmbBranches->currentData().toInt() : 0;
    LoadSafesList();
    LoadMenList();
    // Checked again for every branch chosen: a branch whose settings are complete can be
    // approved, whatever an earlier branch lacked.
    FCanNotGoNext = CmbMen->count() > 0 && !CheckBranchPayments();
}

// Runs as a page is about to be left; StepIndex is the page being left, not the one to come. Case
// 0 checks the choices and loads both document lists, cases 2 and 3 load the page that follows,
// and pages 1 and 4 have nothing to load. Setting Cancel keeps the user where he is.
void TSale_FrmEndDayBranch::GoNext(int StepIndex, bool &Cancel)
{
    Cancel = false;
    switch (StepIndex) {
    case 0:
        if (FWorkBranch == 0) {
            MsgWarn(Text("SelectBranch", "Choose a branch", "اختر الفرع"));
            Cancel = true;
            return;
        }
        // The purchases wizard passes this check for a branch without men, as its LoadMenList then
        // sets a man id other than 0.
        if (FWorkSalesMan == 0) {
            // An empty list has nobody to choose: the branch has nothing to approve.
            if (CmbMen->count() == 0)
                MsgWarn(Text("ErrNoDocToPost", "There are no documents to approve", "لا توجد مستندات للاعتماد"));
            else if (WorkerType() == 5)
                MsgWarn(Text("SelectCashier", "Choose a cashier", "اختر الكاشير"));
            else if (WorkerType() == 3)
                MsgWarn(Text("SelectPurchaseMan", "Choose a purchase man", "اختر مندوب المشتريات"));
            else
                MsgWarn(Text("SelectSalesman", "Choose a salesman", "اختر المندوب"));
            Cancel = true;
            return;
        }
        if (FWorkSafe == 0) {
            MsgWarn(NoSafeText());
            Cancel = true;
            return;
        }
        // The date is fixed here, before the reports run, because their SQL reads FLastDate. The
        // later pages, the summary and the posting keep to it.
        FLastDate = dpToDate->GetMyDate();
        FReps[rSale]->DisplayReport();
        FReps[rSaleRet]->DisplayReport();
        {
            TAbstractRecordSet *s = RepData(rSale), *r = RepData(rSaleRet);
            // Either list is enough to go on: no sales and two returns pass, and only two empty
            // lists are refused.
            if ((s ? s->RowCount() : 0) + (r ? r->RowCount() : 0) == 0) {
                MsgWarn(Text("ErrNoDocToPost", "There are no documents to approve", "لا توجد مستندات للاعتماد"));
                Cancel = true;
                return;
            }
        }
        // Lines the footers up with the list columns before page 1 is shown.
        GridSalesColWidthChanged();
        break;
    case 2:
        FReps[rSafeEffectIn]->DisplayReport();
        FReps[rSafeEffectOut]->DisplayReport();
        break;
    // The rows loaded here are more than a display: DoPost hands them over as the incoming and
    // outgoing payments.
    case 3:
        FReps[rSafeIn]->DisplayReport();
        FReps[rSafeOut]->DisplayReport();
        break;
    default:
        break;
    }
}

// StepNo counts from 1, unlike Step(), so the preview button shown at 2 and 3 belongs to pages 1
// and 2, the two document lists. On the last step Next turns into Approve and the summary is
// written.
void TSale_FrmEndDayBranch::StepDone(int StepNo, int StepCount)
{
    const QString text = Text("StepXofY", "Step %d of %d", "الخطوة %d من %d");
    LblStep->setText(WizardStepText(text, StepNo, StepCount));
    btnBack->setEnabled(StepNo > 1);
    btnNext->setText(StepNo < StepCount ? Text("Next", "Next >", "التالي >") : Text("Approve", "Approve", "اعتماد"));
    BtnPreview->setVisible(StepNo == 2 || StepNo == 3);
    if (StepNo == StepCount)
        ShowSummary();
}

// isHidden tells whether the label was hidden on purpose. Testing isVisible instead would fail on
// the later pages, where the whole first page is out of sight.
QString TSale_FrmEndDayBranch::ManLine() const
{
    // A branch without purchase men is approved as the branch: no man to name, the branch
    // names itself (not "Purchase man : <the branch>").
    if (LblMen->isHidden())
        return LblBranch->text() + QStringLiteral(" : ") + CmbBranches->currentText();
    return LblMen->text() + QStringLiteral(" : ") + LblSalesMan->text();
}

void TSale_FrmEndDayBranch::ShowSummary()
{
    // What Approve will approve, as chosen on the first page and listed on the others.
    QStringList lines;
    lines << LblBranch->text() + QStringLiteral(" : ") + CmbBranches->currentText();
    // With the man's label hidden, ManLine would only repeat the branch line above.
    if (!LblMen->isHidden())
        lines << ManLine();
    // Shows FLastDate, the date the lists were loaded with, and not the present content of the
    // date field.
    lines << LblSafe->text() + QStringLiteral(" : ") + CbmSafes->currentText()
          << LblDate->text() + QStringLiteral(" : ") + DateToStr(FLastDate);
    const std::pair<int, QGroupBox *> lists[] = {{rSale, GrpSales}, {rSaleRet, GrpSalesRet}};
    for (const auto &[rep, box] : lists) {
        // Each list gives its number of documents and its net total: footer column 2 stands for
        // list column 4. A report without data counts as 0.
        TAbstractRecordSet *d = RepData(rep);
        const qint64 n = d ? d->RowCount() : 0;
        lines << box->title() + QStringLiteral(" : ") + QString::number(n) + QStringLiteral("  (") +
                     FooterText(rep == rSale ? 0 : 1, 2) + QLatin1Char(')');
    }
    LblSummary->setText(lines.join(QLatin1Char('\n')));
}

// Takes its text from LblSummary, which ShowSummary fills on reaching the last step, and must be
// called before the window closes.
void TSale_FrmEndDayBranch::SayApproved()
{
    // The window closes after an approval: it says first what was approved, as its last
    // step listed it.
    MsgBox(Text("DayApproved", "Approved:", "تم الاعتماد:") + QLatin1Char('\n') + LblSummary->text(), {msbOk},
           msiInformation);
}

void TSale_FrmEndDayBranch::btnNextClick()
{
    if (!FWizard)
        return;
    // Refused while the branch's payment settings lack a safe: checked again (they may have
    // been set meanwhile in their window), and said again when they still lack one.
    if (FCanNotGoNext) {
        FCanNotGoNext = !CheckBranchPayments();
        if (FCanNotGoNext)
            return;
    }
    // On the last page this finishes the wizard, which leads to DoPost.
    FWizard->GotoNext();
}

void TSale_FrmEndDayBranch::btnBackClick()
{
    if (FWizard)
        FWizard->GotoPrev();
}

// Only the two document lists can be previewed; on other pages, or before the reports exist, the
// result is null.
report::TRepDisplay *TSale_FrmEndDayBranch::BtnPreviewClick()
{
    const int step = Step();
    if (step == 1 && FReps[rSale])
        return FReps[rSale]->PreviewReport();
    if (step == 2 && FReps[rSaleRet])
        return FReps[rSaleRet]->PreviewReport();
    return nullptr;
}

// Adds up the money columns of one document list when its data has arrived. Reports other than the
// two document lists have no footer and are left alone.
void TSale_FrmEndDayBranch::SumFooter(int Rep)
{
    if (Rep != rSale && Rep != rSaleRet)
        return;
    QStringList &foot = FFoot[Rep == rSale ? 0 : 1];
    TVStringGrid *f = Rep == rSale ? GridSalesFoot : GridSalesRetFoot;
    // Starts again from blank cells, so totals of an earlier run do not remain; columns 0 and 1
    // stay blank.
    foot = QStringList(f->ColCount(), QString());
    TAbstractRecordSet *d = RepData(Rep);
    if (d) {
        for (int c = 4; c < d->FieldsCount(); ++c) {
            Money sum;
            for (qint64 r = 0; r < d->RowCount(); ++r)
                sum += cellMoney(d, r, c);
            // List column c goes to footer column c - 2: nets of 100 and 50.50 in column 4 give
            // 150.50 in footer column 2. A data field beyond the footer's columns is not stored.
            if (c - 2 < foot.size())
                foot[c - 2] = MoneyFmt(sum);
        }
    }
    f->update();
}

// Grid is 0 for the sales and anything else for the returns. A column out of range, or a footer
// not yet summed, gives an empty text.
QString TSale_FrmEndDayBranch::FooterText(int Grid, int Col) const
{
    const QStringList &foot = FFoot[Grid == 0 ? 0 : 1];
    return Col >= 0 && Col < foot.size() ? foot[Col] : QString();
}

// Keeps each total under its own column. With list columns of 30, 80, 90 and 200 pixels the first
// two footer columns become 30 and 80 + 90 + 200 = 370; from footer column 2 on each takes the
// width of the list column two places further.
void TSale_FrmEndDayBranch::LayoutFooter(TVStringGrid *Grid, TVStringGrid *Foot)
{
    if (Grid->ColCount() < 4 || Foot->ColCount() < 2)
        return;
    auto w = [Grid](int c) { return Grid->Columns()->Items(c)->Width(); };
    Foot->Columns()->Items(0)->SetWidth(w(0));
    Foot->Columns()->Items(1)->SetWidth(w(1) + w(2) + w(3));
    for (int k = 2; k < Foot->ColCount() && k + 2 < Grid->ColCount(); ++k)
        Foot->Columns()->Items(k)->SetWidth(w(k + 2));
    // Fitted again here because the row height and frame may have changed since the footer was
    // built.
    fitTotalsRow(Foot);
    Foot->update();
}

void TSale_FrmEndDayBranch::GridSalesColWidthChanged()
{
    LayoutFooter(GridSales, GridSalesFoot);
    LayoutFooter(GridSalesRet, GridSalesRetFoot);
}

QString TSale_FrmEndDayBranch::SalesListSql(int Effect)
{
    return SalesEngine::GetSqlSaleBranchCrosTab(Effect, FWorkBranch, FWorkSalesMan, FLastDate);
}

// Limited to FWorkSafe, unlike SafeTotalsSql, which asks for the totals without naming a safe.
// Changing the safe therefore affects page 4 and the posting but not page 3.
QString TSale_FrmEndDayBranch::SafeRowsSql(int Effect)
{
    return SalesEngine::GetBranchSalesSafesEffects(Effect, FWorkBranch, FWorkSalesMan, FLastDate, FWorkSafe);
}

QString TSale_FrmEndDayBranch::SafeTotalsSql(int Effect)
{
    return SalesEngine::GetBranchSalesTotalPayments(Effect, FWorkBranch, FWorkSalesMan, FLastDate);
}

// Posts the record sets as the wizard's pages loaded them; nothing is queried again here. On a
// refusal the window stays open and the result is false.
bool TSale_FrmEndDayBranch::DoPost()
{
    TSaleApproveData d = ApproveData();
    d.Sales = RepData(rSale);
    d.RetSales = RepData(rSaleRet);
    d.InData = RepData(rSafeIn);
    d.OutData = RepData(rSafeOut);
    // The vouchers carry the approval date.
    const int said = MsgBoxesShown();
    // The number of message boxes before and after the call shows whether the engine has already
    // explained a refusal, so the user gets one message and not two.
    if (!SalesEngine::PostBranchSales(d, 3)) {
        // A refusal that gave no reason of its own still says that nothing was approved.
        if (MsgBoxesShown() == said)
            MsgWarn(Text("DayNotApproved", "The day was not approved; nothing was changed.",
                         "لم يتم اعتماد اليوم، ولم يتغير شيء."));
        return false;
    }
    // The message comes before close(), as it reads a label of this window.
    SayApproved();
    close();
    return true;
}

// ---------------------------------------------------------------- purchases

void TPurch_FrmEndDayBranch::ReadMen(TSimpleStringList &Men)
{
    SalesEngine::LoadList_PurchaseMen(Men, FWorkBranch);
}

// Differs from the base's version in two ways: no man is chosen in advance, and an empty list is
// not an error. The men's controls are then hidden, which ManLine, ShowSummary and DoPost take as
// the sign that the branch itself is approved.
void TPurch_FrmEndDayBranch::LoadMenList()
{
    TSimpleStringList men;
    ReadMen(men);
    CmbMen->clear();
    for (int i = 0; i < men.Count(); ++i)
        CmbMen->addItem(men.Strings(i), men.GetData(i));
    // The user picks the man; a branch without purchase men approves as the branch.
    CmbMen->setCurrentIndex(-1);
    FWorkSalesMan = 0;
    const bool none = CmbMen->count() == 0;
    CmbMen->setVisible(!none);
    LblMen->setVisible(!none);
    if (none) {
        // The label takes the branch's name, and RenameLists recognises that after a change of
        // language.
        LblSalesMan->setText(CmbBranches->currentText());
        // Any value but 0 gets past the check for a chosen man in GoNext; this one also goes into
        // the purchase queries and the posting.
        FWorkSalesMan = 3;
    } else {
        LblSalesMan->clear();
    }
}

// This and the two queries below replace the sales queries; the hooks set in FormCreate reach them
// through the virtual call, with the sign already chosen.
QString TPurch_FrmEndDayBranch::SalesListSql(int Effect)
{
    return PurchEngine::GetSqlPurchBranchCrosTab(Effect, FWorkBranch, FWorkSalesMan, FLastDate);
}

QString TPurch_FrmEndDayBranch::SafeRowsSql(int Effect)
{
    return PurchEngine::GetBranchPurchaseSafesEffects(Effect, FWorkBranch, FWorkSalesMan, FLastDate, FWorkSafe);
}

QString TPurch_FrmEndDayBranch::SafeTotalsSql(int Effect)
{
    return PurchEngine::GetBranchPurchaseTotalPayments(Effect, FWorkBranch, FWorkSalesMan, FLastDate);
}

// Unlike the sales' approval it follows the voucher-date choice of the first page, and it hands
// over the two payment lists but not the document lists.
bool TPurch_FrmEndDayBranch::DoPost()
{
    // An index of -1 counts as the first choice.
    const int choice = qMax(0, cmbDocDateType->currentIndex());
    // A branch approved without a man passes an empty name; otherwise the part after the first
    // dash is used, so "4-North" gives "North".
    const QString man = CmbMen->isHidden() ? QString() : NamePart(CmbMen->currentText());
    const int said = MsgBoxesShown();
    // The date itself is passed for choice 3 only; with the other choices it is 0.
    if (!PurchEngine::PostBranchPurchases(NamePart(CmbBranches->currentText()), man, FWorkBranch, FWorkSalesMan,
                                          FLastDate, RepData(rSafeIn), RepData(rSafeOut), quint8(choice),
                                          choice == 3 ? edtDocDate->GetMyDate() : 0)) {
        // As the sales' approval: a refusal without a reason of its own still says so.
        if (MsgBoxesShown() == said)
            MsgWarn(Text("DayNotApproved", "The day was not approved; nothing was changed.",
                         "لم يتم اعتماد اليوم، ولم يتغير شيء."));
        return false;
    }
    SayApproved();
    close();
    return true;
}

// ---------------------------------------------------------------- the quick window

TSale_FrmQuickEndDay::TSale_FrmQuickEndDay(QWidget *AOwner) : TEndDayBase(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmQuickEndDay"));
    setWindowTitle(QStringLiteral("اعتماد المبيعات - السريع"));
    auto *outer = new QVBoxLayout(ClientArea());
    // The wizard's first page is the whole window here, and the base class serves both in the same
    // way.
    outer->addWidget(BuildDatePage(ClientArea()), 1);
    auto *btns = new QHBoxLayout;
    btnApprove = new QPushButton(ClientArea());
    btnApprove->setObjectName(QStringLiteral("btnApprove"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    btns->addStretch(1);
    btns->addWidget(btnApprove);
    btns->addWidget(BtnCancel);
    outer->addLayout(btns);
    resize(560, 320);
    connect(btnApprove, &QPushButton::clicked, this, [this] { btnApproveClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TSale_FrmQuickEndDay::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3029;
    ADesignLang = loArabic;
}

void TSale_FrmQuickEndDayCashier::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3043;
    ADesignLang = loArabic;
}

void TSale_FrmQuickEndDay::FormCreate()
{
    TEndDayBase::FormCreate();
}

void TSale_FrmQuickEndDay::LoadFormStrings()
{
    if (WorkerType() == 5)
        ApplyFormTexts(this, FLang, {{"", "Quick Cashier Sales Approval", "اعتماد مبيعات الكاشير - السريع"}});
    else
        ApplyFormTexts(this, FLang, {{"", "Quick Sales Approval", "اعتماد المبيعات - السريع"}});
    ApplyFormTexts(this, FLang, {{"btnApprove", "Approve", "اعتماد"}});
    // The shared captions come from the base, including the cashier's in place of the salesman's.
    LoadBaseStrings();
    TEndDayBase::LoadFormStrings();
}

// Checks the branch, the man and the safe in that order and reports the first one missing. An
// empty men's list gets its own text, since the user then has nobody to choose.
bool TSale_FrmQuickEndDay::DoPost()
{
    if (FWorkBranch < 1 || FWorkSalesMan < 1 || FWorkSafe < 1) {
        // What is missing, as the wizard says it (its first page is this window's).
        if (FWorkBranch < 1)
            MsgWarn(Text("SelectBranch", "Choose a branch", "اختر الفرع"));
        else if (CmbMen->count() == 0)
            MsgWarn(Text("ErrNoDocToPost", "There are no documents to approve", "لا توجد مستندات للاعتماد"));
        else if (FWorkSalesMan < 1)
            MsgWarn(WorkerType() == 5 ? Text("SelectCashier", "Choose a cashier", "اختر الكاشير")
                                      : Text("SelectSalesman", "Choose a salesman", "اختر المندوب"));
        else
            MsgWarn(NoSafeText());
        return false;
    }
    // Set before ApproveData, which copies it as both the last date and the voucher date. Nothing
    // is listed first, so no record sets go along.
    FLastDate = dpToDate->GetMyDate();
    return SalesEngine::QuickPostBranchSales(ApproveData(), 3);
}

// Wraps DoPost with the messages and leaves the window open, so that another man or branch can be
// approved next.
bool TSale_FrmQuickEndDay::btnApproveClick()
{
    const int said = MsgBoxesShown();
    if (!DoPost()) {
        // A refusal that said why needs no second, vaguer message.
        if (MsgBoxesShown() == said)
            MsgWarn(Text("Failled", "The operation failed", "فشلت العملية"));
        return false;
    }
    // Shown before the reload, as LoadMenList can put up a warning of its own when nobody is left
    // to approve.
    MsgBox(Text("MsgDone", "Done", "تمت العملية بنجاح"), {msbOk}, msiInformation);
    // A man whose open documents were all approved is no longer listed.
    LoadMenList();
    return true;
}

// The cashier and purchase windows also pass the name of the window whose form they share.
void RegisterEndDayForms()
{
    RegisterFormClass<TSale_FrmEndDayBranch>(QStringLiteral("TSale_FrmEndDayBranch"), true);
    RegisterFormClass<TSale_FrmEndDayBranchCashier>(QStringLiteral("TSale_FrmEndDayBranchCashier"), true,
                                                    QStringLiteral("TSale_FrmEndDayBranch"));
    RegisterFormClass<TPurch_FrmEndDayBranch>(QStringLiteral("TPurch_FrmEndDayBranch"), true,
                                              QStringLiteral("TSale_FrmEndDayBranch"));
    RegisterFormClass<TSale_FrmQuickEndDay>(QStringLiteral("TSale_FrmQuickEndDay"), true);
    RegisterFormClass<TSale_FrmQuickEndDayCashier>(QStringLiteral("TSale_FrmQuickEndDayCashier"), true,
                                                   QStringLiteral("TSale_FrmQuickEndDay"));
}
