/*
 * Builds the windows that maintain salesmen, cashiers, purchase men, sales regions and the sales
 * structure, and those that assign a salesman or a discount kind to selected customers. The staff
 * and region windows edit one table row at a time: a bounder ties each control to a field index,
 * and the staff base class takes the worker kind and a branch as its filter. The structure window
 * keeps its records in a vector and its tree nodes hold indexes into it. The customer windows
 * remember the type and branch last displayed, build their SQL from them and write the selected
 * ids back through SalesEngine. In each window the lists have to be filled before rows are shown,
 * because showing a row sets its combos. The registration function at the end makes the windows
 * known by class name and adds the table upgrade.
 */
#include "trade/forms/SalesForceForms.h"

#include "documents/CacheLists.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterForms.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/ComboValues.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/StoreDetSerials.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/SalesEngine.h"

using masterdata::GText;

namespace {

// Field indexes of the worker views.
enum : quint8 {
    // These are positions in the opened row, used both for binding controls and for direct reads,
    // so the order must stay that of the columns the worker queries return. The last two are bound
    // by the salesmen's window alone.
    fWorkerId = 0,
    fCode = 1,
    fNameA = 2,
    fNameL = 3,
    fBranchId = 4,
    fPListId = 5,
    fPListIdMin = 6,
    fDiscountPerc = 7,
    fDeptLimit = 8,
    fAllowanceDays = 9,
    fIsSystem = 10,
    fWtypeId = 11,
    fSupervisorId = 12,
    fIsSupervisor = 13,
};

// The object name is more than a debugging aid: the text tables in the LoadFormStrings methods
// list each caption under this name, so renaming a control means renaming its entry there too.
QLabel *NewLabel(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

// Creates an edit of the wanted class under its object name. A MaxLen of 0 sets no limit here and
// leaves the widget's own default in force, as the numeric edits do.
template <class E>
E *NewEdit(QWidget *Parent, const char *Name, int MaxLen = 0)
{
    auto *e = new E(Parent);
    e->setObjectName(QLatin1String(Name));
    if (MaxLen > 0)
        e->setMaxLength(MaxLen);
    return e;
}

QComboBox *NewCombo(QWidget *Parent, const char *Name)
{
    auto *c = new QComboBox(Parent);
    c->setObjectName(QLatin1String(Name));
    c->setMinimumWidth(200);
    return c;
}

// Auto-default is switched off so that, in a dialog, Return pressed in a field does not press
// whichever button happens to be near.
QPushButton *NewButton(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    return b;
}

// A label and its control on the next row of a grid.
void AddRow(QGridLayout *G, QLabel *Label, QWidget *Control)
{
    // Qt counts one row even in an empty grid, so the first pair lands in row 1 and row 0 stays
    // empty without taking height; the next call finds two rows and uses row 2.
    const int row = G->rowCount();
    Label->setBuddy(Control);
    G->addWidget(Label, row, 0);
    G->addWidget(Control, row, 1);
}

// The price lists are read once and given to each combo in turn. The choice is taken before the
// refill and set again after it, so the function also serves a change of language while a record
// is on display.
void FillPriceListCombos(std::initializer_list<QComboBox *> Combos)
{
    TSimpleStringList l;
    SalesEngine::LoadList_PriceLists(l);
    for (QComboBox *c : Combos) {
        const qint64 keep = GetComboValue(c);
        FillComboValues(c, l);
        SetComboValue(c, keep);
    }
}

// The user's branches; a user of every branch has "every branch" (0) first.
void FillBranchCombo(QComboBox *Combo)
{
    const qint64 keep = GetComboValue(Combo);
    // Taken before the refill, which may itself select an entry. A combo that had no choice is
    // left as the load leaves it; only an earlier choice is put back.
    const bool hadChoice = Combo->currentIndex() >= 0;
    if (AppBaseHelper)
        AppBaseHelper->LoadUserBranches(Combo, false);
    if (hadChoice)
        SetComboValue(Combo, keep);
}

// An amount typed into an edit (Arabic digits read too); 0 for no number.
Money EditMoney(const QLineEdit *E)
{
    // The digits are turned to Latin ones before parsing, and the result is used only when the
    // parser reports success, so a blank or half-typed amount gives a zero Money and no error.
    bool ok = false;
    const Money m = Money::fromString(TMyCustomEdit::LatinDigits(E->text()).trimmed(), &ok);
    return ok ? m : Money();
}

// A system row stays: the warning is shown and true answered.
bool RefusedAsSystem(const QCheckBox *ChkSystem)
{
    // The hidden check box is bound to the system field, so it speaks for the row now on display.
    // The delete methods call this first and go on to the base class only when it answers false.
    if (!ChkSystem->isChecked())
        return false;
    MsgWarn(GText(QStringLiteral("MsgCantDelSystem"), QStringLiteral("A system record cannot be deleted"),
                  QStringLiteral("لا يمكن حذف سجل من سجلات النظام")));
    return true;
}

// The list report of code, Arabic name and Latin name (fields 1 to 3), widths 2, 5, 5.
void CodeNameColumns(QList<TFrmSingleTable::TRepColumn> &Cols, const QLabel *L1, const QLabel *L2, const QLabel *L3)
{
    const QLabel *labels[] = {L1, L2, L3};
    const int widths[] = {2, 5, 5};
    // Column 0 shows field 1, column 1 field 2 and column 2 field 3, because field 0 holds the id.
    // Only the Arabic name in the middle gets alignment 1. The captions come from the window's
    // labels and so follow its language; a report with fewer columns just ends the loop early.
    for (int i = 0; i < Cols.size() && i < 3; ++i) {
        Cols[i].Width = widths[i];
        Cols[i].FieldIndex = i + 1;
        Cols[i].Alignment = i == 1 ? 1 : 0;
        Cols[i].Caption = labels[i]->text();
    }
}

} // namespace

// ======================================================================== workers

TSale_FrmWorkersBase::TSale_FrmWorkersBase(QWidget *AOwner, int Kind) : TFrmSingleTable(AOwner), FType(Kind)
{
    // The stretches on both sides keep the group box centred at its natural width when the window
    // grows.
    auto *outer = new QHBoxLayout(Body());
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    outer->addStretch(1);
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    FGrid = new QGridLayout(GroupBox1);
    QWidget *box = GroupBox1;
    EdtCode = NewEdit<TMyEdit>(box, "EdtCode", 10);
    EdtNameA = NewEdit<TMyEdit>(box, "EdtNameA", 30);
    EdtNameL = NewEdit<TMyEdit>(box, "EdtNameL", 30);
    AddRow(FGrid, Label1 = NewLabel(box, "Label1"), EdtCode);
    AddRow(FGrid, Label2 = NewLabel(box, "Label2"), EdtNameA);
    AddRow(FGrid, Label3 = NewLabel(box, "Label3"), EdtNameL);
    CmbBranches = NewCombo(box, "CmbBranches");
    AddRow(FGrid, LblBranch = NewLabel(box, "LblBranch"), CmbBranches);
    cmbPriceList = NewCombo(box, "cmbPriceList");
    AddRow(FGrid, LblPriceList = NewLabel(box, "LblPriceList"), cmbPriceList);
    CmbPriceList2 = NewCombo(box, "CmbPriceList2");
    AddRow(FGrid, LblPriceList2 = NewLabel(box, "LblPriceList2"), CmbPriceList2);
    EdtDiscount = NewEdit<TMyFloatEdit>(box, "EdtDiscount");
    EdtDiscount->SetDecimals(4);
    AddRow(FGrid, LblDiscount = NewLabel(box, "LblDiscount"), EdtDiscount);
    EdtDeptLimit = NewEdit<TMyFloatEdit>(box, "EdtDeptLimit");
    AddRow(FGrid, LblDeptLimit = NewLabel(box, "LblDeptLimit"), EdtDeptLimit);
    EdtAllowanceDays = NewEdit<TMyIntEdit>(box, "EdtAllowanceDays");
    AddRow(FGrid, LblAllowanceDays = NewLabel(box, "LblAllowanceDays"), EdtAllowanceDays);
    // The system check box and, below, the type edit are never seen. They exist to take part in
    // the binding: the first brings the row's system flag to the delete test, the second carries
    // the worker kind into the saved row.
    ChkSystem = new QCheckBox(box);
    ChkSystem->setObjectName(QStringLiteral("ChkSystem"));
    ChkSystem->hide();
    EdtType = NewEdit<TMyEdit>(box, "EdtType");
    EdtType->hide();

    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    // Each pair ties a control to its field index. The derived salesmen's constructor adds two
    // more pairs to this same bounder, so it relies on the bounder having been made here.
    Bounder1->AddItem(EdtCode, fCode);
    Bounder1->AddItem(EdtNameA, fNameA);
    Bounder1->AddItem(EdtNameL, fNameL);
    Bounder1->AddItem(CmbBranches, fBranchId);
    Bounder1->AddItem(cmbPriceList, fPListId);
    Bounder1->AddItem(CmbPriceList2, fPListIdMin);
    Bounder1->AddItem(EdtDiscount, fDiscountPerc);
    Bounder1->AddItem(EdtDeptLimit, fDeptLimit);
    Bounder1->AddItem(EdtAllowanceDays, fAllowanceDays);
    Bounder1->AddItem(ChkSystem, fIsSystem);
    Bounder1->AddItem(EdtType, fWtypeId);
    // Every branch is 0; rows an older program stored with -1 show as every branch too.
    Bounder1->OnBoundPut = [this](QWidget *C, QVariant &V) {
        if (C == CmbBranches && V.toString().toLongLong() < 0)
            V = 0;
    };
    // A discount, credit limit or credit period left blank is stored as 0, so an empty string
    // never reaches these numeric fields. The other controls pass their value unchanged.
    Bounder1->OnBoundGet = [this](QWidget *C, QVariant &V) {
        if ((C == EdtDiscount || C == EdtDeptLimit || C == EdtAllowanceDays) && V.toString().trimmed().isEmpty())
            V = 0;
    };
    SetBounder(Bounder1);
}

// Runs at creation and again after a change of language. Both helpers restore the earlier choice,
// so the record on display keeps its branch and price lists.
void TSale_FrmWorkersBase::FillLists()
{
    FillBranchCombo(CmbBranches);
    FillPriceListCombos({cmbPriceList, CmbPriceList2});
}

// The branch to restrict the rows to, with 0 for no restriction. A combo holding the single entry
// 3 gives 3; one holding 0, 3 and 5 gives 0, and so does an empty one. The answer rests on the
// number of entries, so the combo must be filled before this is called.
int TSale_FrmWorkersBase::BranchFilter() const
{
    return CmbBranches->count() < 2 && CmbBranches->count() > 0 ? int(CmbBranches->itemData(0).toLongLong()) : 0;
}

bool TSale_FrmWorkersBase::OpenRows()
{
    return SalesEngine::OpenTable_SalesMenByType(Table1, FType, BranchFilter());
}

// Puts the opened table on display. An empty table goes straight to a new record, so the controls
// always belong to some record once the open succeeded. When it failed, nothing is touched and the
// bounder is not enabled here.
void TSale_FrmWorkersBase::ShowRows(bool Opened)
{
    if (!Opened)
        return;
    Bounder1->SetEnabled(true);
    if (Table1->GetRowCount() > 0) {
        // The row is chosen first, then copied into the bound controls, and AfterMove comes last
        // because the salesmen's window corrects there what plain binding cannot set, such as the
        // supervisor list of the row's branch.
        DoMove(3);
        Bounder1->PutData();
        AfterMove();
    } else {
        DoNew();
    }
    RefreshCode();
}

void TSale_FrmWorkersBase::FormCreate()
{
    TFrmSingleTable::FormCreate();
    SetBasicData(Table1, EdtCode, fCode);
    // The lists must be ready before BeforeOpen and OpenRows, since both ask BranchFilter, which
    // looks at the filled branch combo.
    FillLists();
    const bool several = MultiBranch;
    // Hiding the branch takes it only from view: the combo stays filled and bound, and its value
    // still goes into the row and into the request for a new code.
    LblBranch->setVisible(several);
    CmbBranches->setVisible(several);
    EdtType->setText(QString::number(FType));
    BeforeOpen();
    // Set before the rows are shown, so that the first move already reaches the derived window's
    // AfterMove.
    Table1->RecordMoved = [this](QObject *) { AfterMove(); };
    // Bound also when the table cannot be read now: it is read once the server is back.
    Bounder1->SetRecordSet(Table1);
    ShowRows(OpenRows());
    AddTabControls({EdtCode, EdtNameA, EdtNameL, CmbBranches, cmbPriceList, CmbPriceList2, EdtDiscount, EdtDeptLimit,
                    EdtAllowanceDays});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    ShowRecordStatus();
}

void TSale_FrmWorkersBase::NewRecordDefaults()
{
    TFrmSingleTable::NewRecordDefaults();
    // The branch is set before the code is asked for at the end, because the new code is requested
    // for the branch the combo holds at that moment.
    if (CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
    EdtDiscount->setText(QStringLiteral("0"));
    EdtAllowanceDays->setText(QStringLiteral("0"));
    EdtDeptLimit->setText(QStringLiteral("0"));
    // A new man starts at the next code no worker holds (the men of every kind, and the
    // program's own hidden ones, share one series of codes), shown selected so that a code
    // typed replaces it.
    StartNewCode(SalesEngine::NewWorkerCode(int(GetComboValue(CmbBranches)), FType));
}

// Counts the other workers who hold this code. The query names neither branch nor kind, so one
// code serves one worker in the whole table, whichever list shows him.
bool TSale_FrmWorkersBase::CodeTaken(const QString &Code)
{
    // The record's own id is left out of the count: worker 12 saved again under his unchanged code
    // counts 0 and passes. A new record has no id yet and uses 0.
    const quint32 id = IsNewRecord() ? 0 : Table1->GetFieldValue(fWorkerId).toUInt();
    TDbObject db(Table1->DbEngine());
    return db.GetValue(SFormat(QStringLiteral("SELECT COUNT(*) FROM glob_workers WHERE (WorkerCode='$C') AND "
                                              "(WorkerId<>$Id)"),
                               QStringLiteral("$C,$Id"), {EscapeSqlText(Code), id}))
               .toLongLong()
           > 0;
}

// Catches a code held by a worker the user cannot find in this list, and names him. It runs before
// the base class saves; true means that the warning was shown and the save must stop.
bool TSale_FrmWorkersBase::RefusedForHiddenHolder()
{
    const QString code = EdtCode->text().trimmed();
    // An empty code is left to the base class, and an automatic code on a new record is not the
    // user's typing, so neither is looked up here.
    if (code.isEmpty() || (IsAutoCode() && IsNewRecord()))
        return false;
    const quint32 id = IsNewRecord() ? 0 : Table1->GetFieldValue(fWorkerId).toUInt();
    TDbObject db(Table1->DbEngine());
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(
        SFormat(QStringLiteral("SELECT WorkerNameA, WorkerNameL, IsSystem, WtypeId, BranchId FROM glob_workers WHERE "
                               "(WorkerCode='$C') AND (WorkerId<>$Id) LIMIT 1"),
                QStringLiteral("$C,$Id"), {EscapeSqlText(code), id}));
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return false;
    // The holder counts as listed when he is no system worker, has this window's kind and, under a
    // branch filter, belongs to that branch. With kind 2 and filter 3, a salesman of branch 5 is
    // not listed and gets the special warning.
    const int branch = BranchFilter();
    const bool listed = rs->GetFieldValue(2).toInt() == 0 && rs->GetFieldValue(3).toInt() == FType
                        && (branch <= 0 || rs->GetFieldValue(4).toInt() == branch);
    // A holder the list shows is refused in the general words, which say where he is.
    if (listed)
        return false;
    const QString a = rs->GetFieldValue(0).toString().trimmed();
    const QString l = rs->GetFieldValue(1).toString().trimmed();
    // The Arabic name is taken when the window is Arabic and that name is filled, or when there is
    // no Latin name; otherwise the Latin one. An Arabic window with an empty Arabic name therefore
    // falls back to the Latin.
    const QString name = (FLang == loArabic && !a.isEmpty()) || l.isEmpty() ? a : l;
    MsgWarn(GText(QStringLiteral("WorkerCodeHidden"),
                  QStringLiteral("The code \"%1\" belongs to \"%2\", whom this list does not show (the program's own "
                                 "workers count too, and salesmen, cashiers and purchase men share one series of codes): "
                                 "type another code, such as %3."),
                  QStringLiteral("الرقم \"%1\" مستخدم لـ \"%2\"، وهو غير ظاهر في هذه القائمة (يُحسب عمال البرنامج "
                                 "نفسه، والمندوبون والكاشيرات ومندوبو المشتريات لهم سلسلة أرقام واحدة): أدخل رقماً آخر، "
                                 "مثل %3."))
                .arg(code, name, SalesEngine::NewWorkerCode(int(GetComboValue(CmbBranches)), FType)));
    // The refused code is left selected in its field, so the next key typed replaces it.
    EdtCode->setFocus();
    EdtCode->selectAll();
    return true;
}

bool TSale_FrmWorkersBase::DoSave()
{
    // The bound edit may have been changed by a move between records, so the window's own kind is
    // written into it again before each save.
    EdtType->setText(QString::number(FType));
    // Branch and main price list must not be saved without a choice, so an unset one takes its
    // first entry. The lowest price list is not forced and may stay unset.
    for (QComboBox *c : {CmbBranches, cmbPriceList})
        if (c->currentIndex() < 0 && c->count() > 0)
            c->setCurrentIndex(0);
    if (RefusedForHiddenHolder())
        return false;
    return TFrmSingleTable::DoSave();
}

// Stores the worker and, for a user limited to a list of workers, adds the new worker to that list
// within one transaction; without that row the user could not see the worker he has just made.
// Each early return leaves the guard uncommitted.
bool TSale_FrmWorkersBase::DoActualSave()
{
    // Read before the base class saves, because afterwards the record is no longer a new one.
    const bool isNew = IsNewRecord();
    TAbstractDbEngine *e = Table1->DbEngine();
    TTransactionGuard trans(e);
    if (!TFrmSingleTable::DoActualSave())
        return false;
    // Kind 2 maps to the salesmen's data list and 5 to the cashiers'; any other kind, such as the
    // 3 of the purchase men's window, falls to the purchase list.
    const TUserDataType kind = FType == 2 ? udtSalesmen : FType == 5 ? udtCashier : udtPurchase;
    const int user = AppBaseHelper ? AppBaseHelper->WorkUser().UserId : 0;
    const bool administrator = AppBaseHelper && AppBaseHelper->WorkUser().RuleId == AdminRuleId;
    int added = 0;
    if (isNew && e && user != 0 && !administrator) {
        // The id comes from the saved row or, where the row does not have it yet, from the last
        // insert. It has to be fetched before the next statement, which is an insert itself.
        qint64 id = Table1->GetFieldValue(0).toLongLong();
        if (id <= 0)
            id = Table1->LastInsertedId();
        // Only a user who has a list of the kind gets a row: without one he has every man.
        added = e->ExecuteSimpleQuery(
            QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) SELECT %1, %2, %3 FROM DUAL "
                           "WHERE EXISTS (SELECT 1 FROM admn_users_data WHERE (UserId=%1) AND (DataTypeId=%2))")
                .arg(QString::number(user), QString::number(int(kind)), QString::number(id)));
        // A count of 0 is no failure: it means the user has no list of this kind and already sees
        // every worker. Only a negative result or an id that could not be found gives up the save.
        if (id <= 0 || added < 0)
            return false;
        // From here on the variable holds the worker's id instead of a row count: one row added
        // for worker 57 turns 1 into 57, which is what the user's helper is told below.
        if (added > 0)
            added = int(id);
    }
    if (!trans.Commit())
        return false;
    // The helper's list in memory is changed only after the commit, so it never names a worker
    // whose row was not kept.
    if (added > 0)
        if (THelperUser *u = AppBaseHelper->GetHelperUser())
            u->DataAdded(kind, quint32(added));
    return true;
}

// The cached worker lists are marked as changed before the message goes out, so a window that
// reloads on the message does not read the old list.
void TSale_FrmWorkersBase::SendAppMsg(int Code, qint64 Value)
{
    CacheListsChanged({ckWorkers});
    TFrmSingleTable::SendAppMsg(Code, Value);
}

bool TSale_FrmWorkersBase::DoDelete()
{
    return !RefusedAsSystem(ChkSystem) && TFrmSingleTable::DoDelete();
}

void TSale_FrmWorkersBase::GetRepData(QList<TRepColumn> &Cols)
{
    CodeNameColumns(Cols, Label1, Label2, Label3);
}

void TSale_FrmWorkersBase::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"Label1", "Code", "الرقم"},
                    {"Label2", "Arabic name", "الاسم العربي"},
                    {"Label3", "Latin name", "الاسم اللاتيني"},
                    {"LblBranch", "Branch", "الفرع"},
                    {"LblPriceList", "Price list", "قائمة الأسعار"},
                    {"LblPriceList2", "Lowest price list", "أدنى قائمة أسعار"},
                    {"LblDiscount", "Discount %", "نسبة الخصم"},
                    {"LblDeptLimit", "Credit limit", "حد الائتمان"},
                    {"LblAllowanceDays", "Credit period (days)", "فترة السماح (يوم)"}});
    TFrmSingleTable::LoadFormStrings();
}

// Branch and price list names depend on the language, so their combos are read again, with the
// choices kept. Without a branch combo there is nothing to fill yet.
void TSale_FrmWorkersBase::LangChanged()
{
    TFrmSingleTable::LangChanged();
    if (CmbBranches)
        FillLists();
}

// The kind is passed through and not fixed here, because the purchase men's window derives from
// this one with a kind of its own.
TSale_FrmCashiers::TSale_FrmCashiers(QWidget *AOwner, int Kind) : TSale_FrmWorkersBase(AOwner, Kind)
{
    setObjectName(QStringLiteral("Sale_FrmCashiers"));
    setWindowTitle(QStringLiteral("الكاشيرات"));
}

void TSale_FrmCashiers::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3017;
    ADesignLang = loArabic;
}

TSale_FrmPurchaseMan::TSale_FrmPurchaseMan(QWidget *AOwner) : TSale_FrmCashiers(AOwner, 3)
{
    // The sales terms hidden below are still created and bound by the base class, so they keep
    // taking part in loading and saving; a new purchase man gets the base class's zeros for
    // discount, limit and days.
    setObjectName(QStringLiteral("Sale_FrmPurchaseMan"));
    setWindowTitle(QStringLiteral("مندوبو المشتريات"));
    // Purchase men keep a branch but no sales terms.
    for (QWidget *w : std::initializer_list<QWidget *>{LblPriceList, cmbPriceList, LblPriceList2, CmbPriceList2,
                                                       LblDiscount, EdtDiscount, LblDeptLimit, EdtDeptLimit,
                                                       LblAllowanceDays, EdtAllowanceDays})
        w->hide();
}

void TSale_FrmPurchaseMan::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 403;
    ADesignLang = loArabic;
}

void TSale_FrmPurchaseMan::FormCreate()
{
    // Done after the base class has shown or hidden the branch row, so that the box shrinks to the
    // rows that are really left.
    TSale_FrmCashiers::FormCreate();
    GroupBox1->adjustSize();
}

// Only the reading differs from the other staff windows. Saving, code checks and the user's data
// list still go by kind 3, given in the constructor.
bool TSale_FrmPurchaseMan::OpenRows()
{
    return OpenTable_PurchaseMen(Table1);
}

// ---------------------------------------------------------------- salesmen

TSale_FrmSalesMen::TSale_FrmSalesMen(QWidget *AOwner) : TSale_FrmWorkersBase(AOwner, 2)
{
    setObjectName(QStringLiteral("Sale_FrmSalesMen"));
    setWindowTitle(QStringLiteral("المندوبون"));
    QWidget *box = GroupBox1;
    // The two radio buttons stand in a widget of their own, which is bound as one value to the
    // supervisor field. Their tags, 0 for a salesman and 1 for a supervisor, agree with AfterMove,
    // which takes any value but 0 as a supervisor.
    grpKind = new QWidget(box);
    grpKind->setObjectName(QStringLiteral("grpKind"));
    grpKind->setProperty("RadioGroup", true);
    auto *kl = new QHBoxLayout(grpKind);
    kl->setContentsMargins(0, 0, 0, 0);
    rbSalesman = new QRadioButton(grpKind);
    rbSalesman->setObjectName(QStringLiteral("rbSalesman"));
    rbSalesman->setProperty("tag", 0);
    rbSupervisor = new QRadioButton(grpKind);
    rbSupervisor->setObjectName(QStringLiteral("rbSupervisor"));
    rbSupervisor->setProperty("tag", 1);
    kl->addWidget(rbSalesman);
    kl->addWidget(rbSupervisor);
    FGrid->addWidget(grpKind, FGrid->rowCount(), 1);
    cmbSupervisor = NewCombo(box, "cmbSupervisor");
    AddRow(FGrid, LblSupervisor = NewLabel(box, "LblSupervisor"), cmbSupervisor);
    Bounder1->AddItem(cmbSupervisor, fSupervisorId);
    Bounder1->AddItem(grpKind, fIsSupervisor);
    rbSalesman->setChecked(true);
    // The clicked signal comes from the user alone and not from setChecked. That is why AfterMove
    // and NewRecordDefaults call rbSupervisorClick themselves after they set the buttons.
    connect(rbSupervisor, &QRadioButton::clicked, this, [this] { rbSupervisorClick(); });
    connect(rbSalesman, &QRadioButton::clicked, this, [this] { rbSupervisorClick(); });
    // Another branch offers its own supervisors.
    connect(CmbBranches, &QComboBox::activated, this, [this] {
        // This runs on the user's own choice of a branch, not when a record is put on display. The
        // refill drops the supervisor chosen before, who may not belong to the new branch.
        FillSupervisors(int(GetComboValue(CmbBranches)));
        rbSupervisorClick();
    });
    SetAuoCodeSetting(QStringLiteral("AutoCodeSalesmen"));
}

void TSale_FrmSalesMen::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3013;
    ADesignLang = loArabic;
}

void TSale_FrmSalesMen::LoadFormStrings()
{
    TSale_FrmWorkersBase::LoadFormStrings();
    ApplyFormTexts(this, FLang,
                   {{"", "Salesmen", "المندوبون"},
                    {"rbSalesman", "Salesman", "مندوب"},
                    {"rbSupervisor", "Supervisor", "مشرف"},
                    {"LblSupervisor", "Supervisor", "المشرف"}});
}

// Loaded before the rows are opened, because showing the first row already calls AfterMove, which
// fills the supervisor combo from this list.
void TSale_FrmSalesMen::BeforeOpen()
{
    SalesEngine::LoadList_SalesSupervisorsX(ListSuperVisors, BranchFilter());
}

// Offers the supervisors that a salesman of the given branch may have, from the list in memory and
// without a query. It ends with no choice; the caller sets one if the record has it.
void TSale_FrmSalesMen::FillSupervisors(int BranchId)
{
    cmbSupervisor->clear();
    for (int i = 0; i < ListSuperVisors.Count(); ++i) {
        const QString entry = ListSuperVisors.Strings(i);
        // Each entry reads "branch=name" and is split at its first equals sign, so a name may
        // contain another. For branch 3, "3=North" and "0=Head" are offered as North and Head,
        // while "5=South" is passed over.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const int branch = entry.left(eq).toInt();
        // Supervisors of every branch (0) lead salesmen of each branch.
        if (branch == BranchId || branch == 0)
            cmbSupervisor->addItem(entry.mid(eq + 1), ListSuperVisors.GetData(i));
    }
    // A combo selects its first entry by itself when it is filled from empty, so the choice is
    // cleared explicitly; otherwise the first supervisor would be saved for a man who has none.
    cmbSupervisor->setCurrentIndex(-1);
}

// Completes what the bounder put on display. The supervisor combo still held the entries of the
// previous row's branch, so it is refilled for this row's branch and only then given the row's
// supervisor. New records are left to NewRecordDefaults.
void TSale_FrmSalesMen::AfterMove()
{
    if (!Table1->Active() || IsNewRecord())
        return;
    FillSupervisors(Table1->GetFieldValue(fBranchId).toInt());
    SetComboValue(cmbSupervisor, Table1->GetFieldValue(fSupervisorId).toLongLong());
    // Remembers what the stored row says. DoActualSave compares it with the buttons to find out
    // whether the man has become, or has ceased to be, a supervisor.
    IsSuperVisor = Table1->GetFieldValue(fIsSupervisor).toInt() != 0;
    rbSupervisor->setChecked(IsSuperVisor);
    rbSalesman->setChecked(!IsSuperVisor);
    rbSupervisorClick();
}

// Brings the combo into line with the buttons: a supervisor has no supervisor above him, so for
// him the choice is cleared as well as disabled, and the binding cannot save an old one.
void TSale_FrmSalesMen::rbSupervisorClick()
{
    const bool man = rbSalesman->isChecked();
    cmbSupervisor->setEnabled(man);
    if (!man)
        cmbSupervisor->setCurrentIndex(-1);
}

void TSale_FrmSalesMen::NewRecordDefaults()
{
    // The base class comes first because it sets the branch, and the supervisors offered below
    // depend on that branch.
    TSale_FrmWorkersBase::NewRecordDefaults();
    IsSuperVisor = false;
    rbSalesman->setChecked(true);
    FillSupervisors(int(GetComboValue(CmbBranches)));
    rbSupervisorClick();
}

// Uses the same source as the base class's defaults, so an automatic code and a proposed one come
// from one series for the chosen branch and kind.
void TSale_FrmSalesMen::NewCode(QString &Code)
{
    Code = SalesEngine::NewWorkerCode(int(GetComboValue(CmbBranches)), FType);
}

bool TSale_FrmSalesMen::DoActualSave()
{
    // What is needed after the save is read beforehand, while the controls and the new-record
    // state are still those the user confirmed.
    const bool isNew = IsNewRecord();
    const bool nowSuper = rbSupervisor->isChecked();
    const int branch = int(GetComboValue(CmbBranches));
    const QString name = (FLang == loArabic ? EdtNameA : EdtNameL)->text();
    // The worker and his salesmen change together.
    TTransactionGuard trans(Table1->DbEngine());
    // The base method opens a guard of its own on the same engine, inside the one opened above, so
    // the worker, the user's data list and the salesmen's release below all lie within the outer
    // guard.
    if (!TSale_FrmWorkersBase::DoActualSave())
        return false;
    qint64 id = Table1->GetFieldValue(fWorkerId).toLongLong();
    if (id <= 0 && isNew)
        id = Table1->LastInsertedId();
    // Three outcomes follow. A supervisor turned salesman has his men released before the commit.
    // In every other case the second branch commits, and a new supervisor then joins the list. An
    // unchanged man passes through with the commit alone. The list in memory is altered only after
    // a successful commit.
    if (IsSuperVisor && !nowSuper) {
        // His salesmen have no supervisor any more.
        if (!SalesEngine::RemoveSalesSuperVisor(int(id)) || !trans.Commit())
            return false;
        const int i = ListSuperVisors.IndexOfData(int(id));
        if (i >= 0)
            ListSuperVisors.Delete(i);
    } else if (!trans.Commit()) {
        return false;
    } else if (nowSuper && !IsSuperVisor && id > 0 && ListSuperVisors.IndexOfData(int(id)) < 0) {
        // The entry has the "branch=name" form that FillSupervisors splits, and the id goes with
        // it as data, so he is offered at once without reading the list again.
        ListSuperVisors.AddData(QString::number(branch) + QLatin1Char('=') + name, id);
    }
    IsSuperVisor = nowSuper;
    return true;
}

// ======================================================================== regions

TSale_FrmSaleRegions::TSale_FrmSaleRegions(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmSaleRegions"));
    setWindowTitle(QStringLiteral("المناطق"));
    auto *outer = new QHBoxLayout(Body());
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    outer->addStretch(1);
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    auto *g = new QGridLayout(GroupBox1);
    EdtCode = NewEdit<TMyEdit>(GroupBox1, "EdtCode", 15);
    EdtNameA = NewEdit<TMyEdit>(GroupBox1, "EdtNameA", 60);
    EdtNameL = NewEdit<TMyEdit>(GroupBox1, "EdtNameL", 60);
    EdtNameA->setMinimumWidth(260);
    AddRow(g, Label1 = NewLabel(GroupBox1, "Label1"), EdtCode);
    AddRow(g, Label2 = NewLabel(GroupBox1, "Label2"), EdtNameA);
    AddRow(g, Label3 = NewLabel(GroupBox1, "Label3"), EdtNameL);
    ChkSystem = new QCheckBox(GroupBox1);
    ChkSystem->setObjectName(QStringLiteral("ChkSystem"));
    ChkSystem->hide();
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    // The numbers are field positions in the opened region row: code, Arabic name, Latin name and
    // the system flag, after the id in field 0. They must follow the column order of
    // OpenTable_SalRegions.
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtNameA, 2);
    Bounder1->AddItem(EdtNameL, 3);
    Bounder1->AddItem(ChkSystem, 4);
    SetBounder(Bounder1);
}

void TSale_FrmSaleRegions::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3116;
    ADesignLang = loArabic;
}

void TSale_FrmSaleRegions::FormCreate()
{
    TFrmSingleTable::FormCreate();
    SetBasicData(Table1, EdtCode, 1);
    // The bounder gets its record set before the open is tried, and the tab order and languages
    // are set whatever its result, so a failed read still leaves a complete window.
    Bounder1->SetRecordSet(Table1);
    if (SalesEngine::OpenTable_SalRegions(Table1)) {
        Bounder1->SetEnabled(true);
        if (Table1->GetRowCount() > 0) {
            DoMove(3);
            Bounder1->PutData();
        } else {
            DoNew();
        }
        RefreshCode();
    }
    AddTabControls({EdtCode, EdtNameA, EdtNameL});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    ShowRecordStatus();
}

void TSale_FrmSaleRegions::NewCode(QString &Code)
{
    Code = SalesEngine::NewSalRegionCode();
}

bool TSale_FrmSaleRegions::DoDelete()
{
    return !RefusedAsSystem(ChkSystem) && TFrmSingleTable::DoDelete();
}

void TSale_FrmSaleRegions::GetRepData(QList<TRepColumn> &Cols)
{
    CodeNameColumns(Cols, Label1, Label2, Label3);
}

void TSale_FrmSaleRegions::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Sales Regions", "المناطق"},
                    {"Label1", "Code", "الرقم"},
                    {"Label2", "Arabic name", "الاسم العربي"},
                    {"Label3", "Latin name", "الاسم اللاتيني"}});
    TFrmSingleTable::LoadFormStrings();
}

void TSale_FrmSaleRegions::LangChanged()
{
    TFrmSingleTable::LangChanged();
}

// ======================================================================== structure type

TSale_FrmStructureType::TSale_FrmStructureType(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmStructureType"));
    setWindowTitle(QStringLiteral("أنواع الهيكل البيعي"));
    // The window deletes itself when closed, so nothing may keep a plain pointer to it beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *l = new QVBoxLayout(ClientArea());
    auto *top = new QHBoxLayout;
    Label1 = NewLabel(ClientArea(), "Label1");
    cmbStructure = NewCombo(ClientArea(), "cmbStructure");
    Label1->setBuddy(cmbStructure);
    top->addWidget(Label1);
    top->addWidget(cmbStructure, 1);
    l->addLayout(top);
    tvTree = new QTreeWidget(ClientArea());
    tvTree->setObjectName(QStringLiteral("tvTree"));
    tvTree->setHeaderHidden(true);
    l->addWidget(tvTree, 1);
    btnApply = NewButton(ClientArea(), "btnApply");
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnApply);
    l->addLayout(bottom);
    resize(420, 360);
    // This signal also comes when the program changes the choice, which is why FillTypes blocks it
    // while it refills the combo.
    connect(cmbStructure, &QComboBox::currentIndexChanged, this, [this] { cmbStructureChange(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
}

void TSale_FrmStructureType::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3101;
    ADesignLang = loArabic;
}

void TSale_FrmStructureType::FormCreate()
{
    TBaseForm::FormCreate();
    FCurrentType = SalesEngine::GetCurrentStructureType();
    // An engine without a current type answers 0; type 1 is then shown as the starting choice.
    // Nothing is stored until Apply is pressed.
    if (FCurrentType == 0)
        FCurrentType = 1;
    FillTypes();
    SetComboValue(cmbStructure, FCurrentType);
    // Called directly because the combo signals only a real change: if the filling already left it
    // on the current type, the line above sends nothing and the sample tree would stay empty.
    cmbStructureChange();
}

void TSale_FrmStructureType::FillTypes()
{
    // Clearing and refilling would otherwise rebuild the sample tree for passing choices. Since
    // the signal is held back, the callers rebuild the tree themselves afterwards.
    const QSignalBlocker block(cmbStructure);
    const qint64 keep = GetComboValue(cmbStructure);
    TSimpleStringList l;
    SalesEngine::LoadList_StructureType(l);
    FillComboValues(cmbStructure, l);
    SetComboValue(cmbStructure, keep);
}

// Shows a sample of the chosen type, rebuilt from a text in which leading tabs give the level.
// With no type chosen the tree is just left empty.
void TSale_FrmStructureType::cmbStructureChange()
{
    tvTree->clear();
    const int type = int(GetComboValue(cmbStructure));
    if (type <= 0)
        return;
    QString text;
    SalesEngine::LoadStructureTreeSample(type, text);
    // An indented outline: each level one tab deeper than its parent.
    QList<QTreeWidgetItem *> path;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        int depth = 0;
        while (depth < line.size() && line.at(depth) == QLatin1Char('\t'))
            ++depth;
        // The path holds the ancestors of the next line, so it is cut to that line's depth. For A,
        // tab B, tab tab C, tab D: at D the path A, B, C is cut to A, and D becomes a sibling of
        // B. A line indented too far simply goes under the last node.
        while (path.size() > depth)
            path.removeLast();
        auto *item = path.isEmpty() ? new QTreeWidgetItem(tvTree) : new QTreeWidgetItem(path.last());
        item->setText(0, line.mid(depth));
        path << item;
    }
    tvTree->expandAll();
}

void TSale_FrmStructureType::btnApplyClick()
{
    const int type = int(GetComboValue(cmbStructure));
    if (type <= 0 || !SalesEngine::SetCurrentStructureType(type))
        return;
    // The current type follows only when the engine has accepted the new one, so a refused change
    // leaves the window's idea of it as it was.
    FCurrentType = type;
    MsgBox(GText(QStringLiteral("MsgDone"), QStringLiteral("Done"), QStringLiteral("تمت العملية بنجاح")));
}

void TSale_FrmStructureType::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Sales Structure Types", "أنواع الهيكل البيعي"},
                    {"Label1", "Structure type", "نوع الهيكل"},
                    {"btnApply", "Apply", "تطبيق"}});
    TBaseForm::LoadFormStrings();
}

void TSale_FrmStructureType::LangChanged()
{
    TBaseForm::LangChanged();
    // An empty combo means that FormCreate has not filled it yet and will do so itself. Otherwise
    // the names are read in the new language and the sample is rebuilt for the choice that was
    // kept.
    if (cmbStructure->count() > 0) {
        FillTypes();
        cmbStructureChange();
    }
}

// ======================================================================== structure tree

TSale_FrmSalesStructure::TSale_FrmSalesStructure(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmSalesStructure"));
    setWindowTitle(QStringLiteral("الهيكل البيعي"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *l = new QHBoxLayout(ClientArea());
    Tree1 = new QTreeWidget(ClientArea());
    Tree1->setObjectName(QStringLiteral("Tree1"));
    Tree1->setHeaderHidden(true);
    Tree1->setMinimumWidth(300);
    l->addWidget(Tree1, 1);
    auto *side = new QVBoxLayout;
    GroupBox1 = new QGroupBox(ClientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QGridLayout(GroupBox1);
    // The same length limits the code again when it is saved, so the edit and the record agree.
    EdtCode = NewEdit<TMyEdit>(GroupBox1, "EdtCode", SalesEngine::StructureCodeLen);
    EdtNameA = NewEdit<TMyEdit>(GroupBox1, "EdtNameA", 40);
    EdtNameL = NewEdit<TMyEdit>(GroupBox1, "EdtNameL", 40);
    EdtDeptLimit = NewEdit<TMyFloatEdit>(GroupBox1, "EdtDeptLimit");
    EdtDiscount = NewEdit<TMyFloatEdit>(GroupBox1, "EdtDiscount");
    EdtDiscount->SetDecimals(4);
    EdtAllowanceDays = NewEdit<TMyIntEdit>(GroupBox1, "EdtAllowanceDays");
    cmbPriceList = NewCombo(GroupBox1, "cmbPriceList");
    CmbPriceList2 = NewCombo(GroupBox1, "CmbPriceList2");
    AddRow(g, Label1 = NewLabel(GroupBox1, "Label1"), EdtCode);
    AddRow(g, Label2 = NewLabel(GroupBox1, "Label2"), EdtNameA);
    AddRow(g, Label3 = NewLabel(GroupBox1, "Label3"), EdtNameL);
    AddRow(g, Label4 = NewLabel(GroupBox1, "Label4"), EdtDeptLimit);
    AddRow(g, Label5 = NewLabel(GroupBox1, "Label5"), EdtDiscount);
    AddRow(g, Label6 = NewLabel(GroupBox1, "Label6"), EdtAllowanceDays);
    AddRow(g, Label7 = NewLabel(GroupBox1, "Label7"), cmbPriceList);
    AddRow(g, Label8 = NewLabel(GroupBox1, "Label8"), CmbPriceList2);
    side->addWidget(GroupBox1);
    auto *btns = new QHBoxLayout;
    btnSaveItem = NewButton(ClientArea(), "btnSaveItem");
    BtnAdd = NewButton(ClientArea(), "BtnAdd");
    btns->addWidget(BtnAdd);
    btns->addWidget(btnSaveItem);
    side->addLayout(btns);
    side->addStretch(1);
    l->addLayout(side);
    resize(760, 480);
    // Selecting a node, by the user or by the program, is what fills the fields. LoadTree and
    // BtnAddClick rely on this and only set the current node.
    connect(Tree1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *Node) { ShowNode(Node); });
    connect(btnSaveItem, &QPushButton::clicked, this, [this] { btnSaveItemClick(); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
}

TSale_FrmSalesStructure::~TSale_FrmSalesStructure() = default;

void TSale_FrmSalesStructure::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3102;
    ADesignLang = loArabic;
}

void TSale_FrmSalesStructure::FillPriceLists()
{
    FillPriceListCombos({cmbPriceList, CmbPriceList2});
}

void TSale_FrmSalesStructure::FormCreate()
{
    TBaseForm::FormCreate();
    // The price lists come before the tree, because loading it selects the first node and showing
    // that node sets both price list combos.
    FillPriceLists();
    // The structure is brought up to date each time the window opens.
    SalesEngine::SetCurrentStructureType(0);
    LoadTree();
    AddTabControls({EdtCode, EdtNameA, EdtNameL, EdtDeptLimit, EdtDiscount, EdtAllowanceDays, cmbPriceList,
                    CmbPriceList2});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
}

// Finds a node's record by the index kept in its user data. The record stays owned by FItems and
// the pointer holds until the next LoadTree; a null node, missing data or an index out of range
// gives null, which the callers test.
TSalesStructureItem *TSale_FrmSalesStructure::NodeItem(QTreeWidgetItem *Node) const
{
    if (!Node)
        return nullptr;
    bool ok = false;
    const int i = Node->data(0, Qt::UserRole).toInt(&ok);
    return ok && i >= 0 && i < int(FItems.size()) ? FItems[size_t(i)].get() : nullptr;
}

TSalesStructureItem *TSale_FrmSalesStructure::FocusedItem() const
{
    return NodeItem(Tree1->currentItem());
}

// Shows the name in the window's language or, when that is blank, the other one, so a node with
// only one name filled is never left without a caption.
void TSale_FrmSalesStructure::SetNodeText(QTreeWidgetItem *Node)
{
    const TSalesStructureItem *it = NodeItem(Node);
    if (!it)
        return;
    QString text = it->ItemName.AL[FLang];
    if (text.trimmed().isEmpty())
        text = it->ItemName.AL[LangInvers[FLang]];
    Node->setText(0, text);
}

QTreeWidgetItem *TSale_FrmSalesStructure::AddNode(QTreeWidgetItem *Parent, std::unique_ptr<TSalesStructureItem> Item)
{
    auto *node = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(Tree1);
    // The index is taken before the record is appended: with five records stored the node gets 5,
    // the place the next line fills. The caption must wait until then, since it looks the record
    // up by that index. Records are only appended between loads, so older indexes stay right.
    node->setData(0, Qt::UserRole, int(FItems.size()));
    FItems.push_back(std::move(Item));
    SetNodeText(node);
    return node;
}

void TSale_FrmSalesStructure::LoadTree()
{
    // Nodes and records go together, nodes first, because a node left behind would point by index
    // at a record of the new load.
    Tree1->clear();
    FItems.clear();
    TSalesStructureList list;
    SalesEngine::LoadSalesStructure(list);
    QTreeWidgetItem *last = nullptr;
    for (auto &rec : list) {
        // The parent is the nearest of the last node and its parents whose code lies in this
        // node's code; the nodes come each after its parent.
        QTreeWidgetItem *parent = last;
        // Climbs from the node added last. With the codes 01, 0101, 010102 and 0102, the third
        // goes under 0101; for the fourth neither 010102 nor 0101 is part of 0102, so the climb
        // ends at 01. Running out of parents makes a top node.
        while (parent) {
            const TSalesStructureItem *p = NodeItem(parent);
            // An empty code is ruled out explicitly, because every string contains the empty one
            // and such a node would take in all that follow it.
            if (p && !p->OrdCode.isEmpty() && rec->OrdCode.contains(p->OrdCode))
                break;
            parent = parent->parent();
        }
        last = AddNode(parent, std::move(rec));
    }
    Tree1->expandAll();
    // Selecting the first node shows it through the tree's signal. An empty tree has nothing to
    // select, so the fields are cleared by a direct call.
    if (Tree1->topLevelItemCount() > 0)
        Tree1->setCurrentItem(Tree1->topLevelItem(0));
    else
        ShowNode(nullptr);
}

// Fills the fields from the node's record and decides what may be edited. A null node empties and
// disables them all. A record that is not real shows 0 for its terms and price list 1, which are
// only placeholders, as btnSaveItemClick does not read them back.
void TSale_FrmSalesStructure::ShowNode(QTreeWidgetItem *Node)
{
    const TSalesStructureItem *it = NodeItem(Node);
    const bool real = it && it->IsReal;
    EdtCode->setText(it ? it->Data.Code : QString());
    EdtNameA->setText(it ? it->ItemName.A() : QString());
    EdtNameL->setText(it ? it->ItemName.L() : QString());
    EdtDeptLimit->setText(real ? it->Data.DeptLimit.toString() : QStringLiteral("0"));
    EdtDiscount->setText(real ? it->Data.DiscountPerc.toString() : QStringLiteral("0"));
    EdtAllowanceDays->setText(real ? QString::number(it->Data.AllowanceDays) : QStringLiteral("0"));
    SetComboValue(cmbPriceList, real ? it->Data.PListId : 1);
    SetComboValue(CmbPriceList2, real ? it->Data.PListIdMin : 1);
    // Only workers carry sales terms; the company node is never written.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtDeptLimit, EdtDiscount, EdtAllowanceDays, cmbPriceList,
                                                       CmbPriceList2})
        w->setEnabled(real);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCode, EdtNameA, EdtNameL, btnSaveItem})
        w->setEnabled(it && it->JobId != sjCompany);
    // This is the same condition that BtnAddClick tests again: nothing is added under a salesman
    // nor under codes that begin with 02. The two have to be changed together.
    BtnAdd->setEnabled(it && it->JobId != sjSalesman && !it->OrdCode.startsWith(QLatin1String("02")));
}

void TSale_FrmSalesStructure::btnSaveItemClick()
{
    TSalesStructureItem *it = FocusedItem();
    if (!it)
        return;
    // The edits go into a copy, so when the engine refuses the save, the tree and its records
    // still show what is stored.
    TSalesStructureItem rec = *it;
    rec.Data.Code = EdtCode->text().left(SalesEngine::StructureCodeLen);
    rec.ItemName.SetAL(loArabic, EdtNameA->text());
    rec.ItemName.SetAL(loLatin, EdtNameL->text());
    // For a record that is not real the copied terms stay as they were, and the placeholders on
    // display are not taken for values.
    if (rec.IsReal) {
        rec.Data.DeptLimit = EditMoney(EdtDeptLimit);
        rec.Data.DiscountPerc = EditMoney(EdtDiscount);
        rec.Data.AllowanceDays = TMyCustomEdit::LatinDigits(EdtAllowanceDays->text()).trimmed().toInt();
        // The record holds price list ids in eight bits, so both ids must lie between 0 and 255.
        rec.Data.PListId = quint8(GetComboValue(cmbPriceList));
        rec.Data.PListIdMin = quint8(GetComboValue(CmbPriceList2));
    }
    if (!SalesEngine::SaveStructureItem(&rec)) {
        if (!SalesEngine::LastStructureError().isEmpty())
            MsgWarn(SalesEngine::LastStructureError());
        return;
    }
    // Every place the record stands in (a supervisor of every branch stands under each).
    QTreeWidgetItemIterator nodes(Tree1);
    for (; *nodes; ++nodes)
        if (TSalesStructureItem *n = NodeItem(*nodes); n && n->JobId == rec.JobId && n->ItemId == rec.ItemId) {
            // Code and branch belong to the place in the tree and not to the person, so each place
            // keeps its own. A supervisor standing under branches 3 and 5 gets the new name in
            // both, while each node still carries the code that ties it to its branch.
            const QString ord = n->OrdCode;
            const int branch = n->BranchId;
            *n = rec;
            n->OrdCode = ord;
            n->BranchId = branch;
            SetNodeText(*nodes);
        }
    MsgBox(GText(QStringLiteral("MsgSaved"), QStringLiteral("Saved"), QStringLiteral("تم الحفظ")));
}

void TSale_FrmSalesStructure::BtnAddClick()
{
    QTreeWidgetItem *node = Tree1->currentItem();
    const TSalesStructureItem *it = NodeItem(node);
    // Tested here too, so the rule holds however the method is called and not just through the
    // button's enabled state.
    if (!it || it->JobId == sjSalesman || it->OrdCode.startsWith(QLatin1String("02")))
        return;
    std::unique_ptr<TSalesStructureItem> added;
    // The result and the record are looked at separately: a failure with a message is reported,
    // but only the presence of a record decides whether a node is made.
    const bool ok = SalesEngine::AddNewStructureItem(it, added);
    if (!ok && !SalesEngine::LastStructureError().isEmpty())
        MsgWarn(SalesEngine::LastStructureError());
    if (!added)
        return;
    // Ownership of the new record passes to FItems. The vector may move its pointers as it grows,
    // but the records themselves stay in place, so pointers to other records remain good. Making
    // the child current then shows it ready for editing.
    QTreeWidgetItem *child = AddNode(node, std::move(added));
    node->setExpanded(true);
    Tree1->setCurrentItem(child);
}

void TSale_FrmSalesStructure::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Sales Structure", "الهيكل البيعي"},
                    {"Label1", "Code", "الرقم"},
                    {"Label2", "Arabic name", "الاسم العربي"},
                    {"Label3", "Latin name", "الاسم اللاتيني"},
                    {"Label4", "Credit limit", "حد الائتمان"},
                    {"Label5", "Discount %", "نسبة الخصم"},
                    {"Label6", "Credit period (days)", "فترة السماح (يوم)"},
                    {"Label7", "Price list", "قائمة الأسعار"},
                    {"Label8", "Lowest price list", "أدنى قائمة أسعار"},
                    {"btnSaveItem", "Save", "حفظ"},
                    {"BtnAdd", "Add", "اضافة"}});
    TBaseForm::LoadFormStrings();
}

void TSale_FrmSalesStructure::LangChanged()
{
    TBaseForm::LangChanged();
    // Without the combos there is nothing to translate yet. The node captions are taken again from
    // the records in memory, which hold both names, so the tree is neither reloaded nor collapsed.
    if (!cmbPriceList)
        return;
    FillPriceLists();
    QTreeWidgetItemIterator nodes(Tree1);
    for (; *nodes; ++nodes)
        SetNodeText(*nodes);
}

// ======================================================================== customer lists

TSale_FrmCustsSelectBase::TSale_FrmCustsSelectBase(QWidget *AOwner) : TGnrl_FrmBaseRepGrid(AOwner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    PanelTop = new QWidget(ClientArea());
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    FTop = new QGridLayout(PanelTop);
    outer->addWidget(PanelTop);
    AddTopRow(LblCustType, "LblCustType", CmbCustType, "CmbCustType");
    AddTopRow(LblBranches, "LblBranches", CmbBranches, "CmbBranches");
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The menu entries start without text; their captions come from the derived windows' text
    // tables, found by the object names given here.
    QAction *all = PopupMenu1->addAction(QString());
    all->setObjectName(QStringLiteral("MnuSelectAll"));
    QAction *none = PopupMenu1->addAction(QString());
    none->setObjectName(QStringLiteral("MnuSelectNone"));
    QAction *invert = PopupMenu1->addAction(QString());
    invert->setObjectName(QStringLiteral("MnuInvert"));
    connect(all, &QAction::triggered, this, [this] { SelectAll(); });
    connect(none, &QAction::triggered, this, [this] { SelectNone(); });
    connect(invert, &QAction::triggered, this, [this] { InvertSelection(); });
    // The buttons are made here but placed by the derived constructors, which also create Grid1
    // and connect Show and Apply. A new window of this family has to do the same.
    BtnDisplay = NewButton(ClientArea(), "BtnDisplay");
    BtnApply = NewButton(ClientArea(), "BtnApply");
    BtnClose = NewButton(ClientArea(), "BtnClose");
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
    resize(760, 520);
}

// Adds a label and combo under the rows already there and hands both back through the reference
// parameters. The derived constructors use it for rows of their own, so the shared ones always
// come first. The empty third column takes the spare width.
void TSale_FrmCustsSelectBase::AddTopRow(QLabel *&Label, const char *LabelName, QComboBox *&Combo,
                                         const char *ComboName)
{
    Label = NewLabel(PanelTop, LabelName);
    Combo = NewCombo(PanelTop, ComboName);
    Label->setBuddy(Combo);
    FTop->addWidget(Label, FTopRows, 0);
    FTop->addWidget(Combo, FTopRows, 1);
    FTop->setColumnStretch(2, 1);
    ++FTopRows;
}

void TSale_FrmCustsSelectBase::FillTypesAndBranches()
{
    const qint64 type = GetComboValue(CmbCustType);
    TSimpleStringList l;
    SalesEngine::LoadList_CustTypes(l);
    FillComboValues(CmbCustType, l);
    // Only a real earlier type is put back; on the first fill the combo stays where the filling
    // left it.
    if (type > 0)
        SetComboValue(CmbCustType, type);
    FillBranchCombo(CmbBranches);
    if (CmbBranches->currentIndex() < 0 && CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
    // Visibility matters beyond looks: ChosenBranch reads this combo only while it is shown and
    // otherwise uses the user's own branch.
    LblBranches->setVisible(MultiBranch);
    CmbBranches->setVisible(MultiBranch);    // Both lists are read again in a new language (this fills the two).
    RefillOnLangChange(CmbCustType, [this] { FillTypesAndBranches(); });
}

void TSale_FrmCustsSelectBase::FormCreate()
{
    TGnrl_FrmBaseRepGrid::FormCreate();
    // The grid must exist by now; the derived constructors create it. The selection handlers below
    // are set on it once and serve both windows.
    SetRepGrid(Grid1);
    for (int c = 0; c < Grid1->ColCount(); ++c)
        Grid1->Columns()->Items(c)->SetPopupMenu(PopupMenu1);
    Grid1->OnDblClick = [this](QObject *) { ToggleRow(Grid1->CurrentRow()); };
    Grid1->OnDrawCell = [this](QObject *, int, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr, bool &) {
        // Fixed rows are left out so the headings keep their look. The two colours are fields
        // which each derived constructor sets.
        if (ARow >= Grid1->FixedRows() && Grid1->IsRowSelected(ARow)) {
            Attr->Color = FSelColor;
            Attr->FontColor = FSelFontColor;
        }
    };
}

void TSale_FrmCustsSelectBase::resizeEvent(QResizeEvent *e)
{
    TGnrl_FrmBaseRepGrid::resizeEvent(e);
    // A resize can come before the grid or the report exists, and there are no columns to fit
    // then.
    if (Grid1 && GetRep())
        FitGridCols();
}

int TSale_FrmCustsSelectBase::ChosenBranch() const
{
    // Visibility is asked relative to this window, so the answer is right even before the window
    // is on screen. A hidden or unset combo gives the user's own branch, and 0 when there is no
    // helper to ask.
    if (CmbBranches->isVisibleTo(const_cast<TSale_FrmCustsSelectBase *>(this)) && CmbBranches->currentIndex() >= 0)
        return int(GetComboValue(CmbBranches));
    return AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
}

int TSale_FrmCustsSelectBase::ChosenType() const
{
    return int(GetComboValue(CmbCustType));
}

void TSale_FrmCustsSelectBase::SelectAll()
{
    Grid1->ClearSelectedRows();
    Grid1->SellectAllRows();
    Grid1->InvalidateGrid();
}

void TSale_FrmCustsSelectBase::SelectNone()
{
    Grid1->ClearSelectedRows();
    Grid1->InvalidateGrid();
}

void TSale_FrmCustsSelectBase::InvertSelection()
{
    Grid1->TogalAllRowSelection();
    Grid1->InvalidateGrid();
}

// Turns one row's selection over on a double click. Grid rows count the headings, data rows do
// not: with one fixed row, grid row 3 is data row 2, and a click on the heading gives -1 and is
// ignored, as is any row past the data.
void TSale_FrmCustsSelectBase::ToggleRow(int GridRow)
{
    TAbstractRecordSet *d = GetData();
    const int dr = GridRow - Grid1->FixedRows();
    if (!d || dr < 0 || dr >= d->RowCount())
        return;
    Grid1->TogalRowSelection(GridRow);
    Grid1->InvalidateGrid();
}

// Joins the ids of the selected rows as "12,40" for the engine's update. IdCol is a column of the
// data and need not be shown in the grid. Each value passes through a number, so only digits,
// commas and a possible minus sign reach the list; no data or no selection gives an empty string.
QString TSale_FrmCustsSelectBase::SelectedIds(int IdCol) const
{
    TAbstractRecordSet *d = GetData();
    QStringList ids;
    for (int r = Grid1->FixedRows(); d && r < Grid1->RowCount(); ++r) {
        const int dr = r - Grid1->FixedRows();
        if (Grid1->IsRowSelected(r) && dr < d->RowCount())
            ids << QString::number(d->GetValue(dr, IdCol).toString().toLongLong());
    }
    return ids.join(QLatin1Char(','));
}

int TSale_FrmCustsSelectBase::SelectedCount() const
{
    return Grid1->SelectedRowsCount();
}

// ---------------------------------------------------------------- salesmen's customers

TSale_FrmCustsMen::TSale_FrmCustsMen(QWidget *AOwner) : TSale_FrmCustsSelectBase(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmCustsMen"));
    setWindowTitle(QStringLiteral("عملاء رجال البيع"));
    AddTopRow(LblMan, "LblMan", CmbMan, "CmbMan");
    Grid1 = report::NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {100, 260, 120, 120, 200});
    Grid1->setMinimumSize(600, 300);
    // The cast relies on the base constructor having given the client area a vertical layout; the
    // grid and the buttons follow its top panel there.
    static_cast<QVBoxLayout *>(ClientArea()->layout())->addWidget(Grid1, 1);
    BtnPreview = NewButton(ClientArea(), "BtnPreview");
    auto *btns = new QHBoxLayout;
    btns->addWidget(BtnDisplay);
    btns->addWidget(BtnApply);
    btns->addStretch(1);
    btns->addWidget(BtnPreview);
    btns->addWidget(BtnClose);
    static_cast<QVBoxLayout *>(ClientArea()->layout())->addLayout(btns);
    FSelColor = QColor(192, 192, 192);
    FSelFontColor = QColor(0, 0, 128);
    connect(CmbBranches, &QComboBox::activated, this, [this] { FillMen(); });
    connect(BtnDisplay, &QPushButton::clicked, this, [this] { BtnDisplayReport(); });
    connect(BtnApply, &QPushButton::clicked, this, [this] { BtnApplyClick(); });
    connect(BtnPreview, &QPushButton::clicked, this, [this] {
        if (GetData())
            PreviewReport();
    });
}

void TSale_FrmCustsMen::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3114;
    ADesignLang = loArabic;
}

void TSale_FrmCustsMen::FormCreate()
{
    TSale_FrmCustsSelectBase::FormCreate();
    // This list only turns salesman ids into names in the grid, so it is loaded with branch 0 and
    // kept apart from the chooser, which is filled by the chosen branch. It has to be ready before
    // the first display.
    SalesEngine::LoadList_SalesMen(ListMen, 0, 1, true);
    FillTypesAndBranches();
    FillMen();
    RefillOnLangChange(CmbMan, [this] { FillMen(); });
}

void TSale_FrmCustsMen::FillMen()
{
    TSimpleStringList l;
    SalesEngine::LoadList_SalesMen(l, ChosenBranch(), 1, false);
    FillComboValues(CmbMan, l);
    // No man is chosen after a refill, so customers cannot go to someone the user did not pick;
    // BtnApplyClick asks for a choice when there is none.
    CmbMan->setCurrentIndex(-1);
}

void TSale_FrmCustsMen::BtnDisplayReport()
{
    // Type and branch are stored in fields and GetSql reads those, not the combos. When Apply
    // redisplays the grid, it thus shows the same customers again, even if the combos were changed
    // in between.
    FTypeId = ChosenType();
    if (FTypeId <= 0)
        return;
    FBranchId = ChosenBranch();
    // Customers of every branch (0) are listed under that entry of the branch list.
    if (FBranchId >= 0)
        DisplayReport();
}

QString TSale_FrmCustsMen::GetSql()
{
    return FTypeId > 0 ? SalesEngine::GetSaleManCustomersSql(FBranchId, FTypeId) : QString();
}

QString TSale_FrmCustsMen::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    Q_UNUSED(ARow);
    // Column 4 carries the salesman's id and is shown as his name. A customer without a salesman,
    // or with one not in the list, gets an empty cell.
    if (ACol == 4) {
        const int i = ListMen.IndexOfData(Value.toString().toInt());
        return i >= 0 ? ListMen.Strings(i) : QString();
    }
    return Value.toString();
}

void TSale_FrmCustsMen::BtnApplyClick()
{
    const qint64 man = GetComboValue(CmbMan);
    if (man <= 0) {
        MsgWarn(GText(QStringLiteral("MsgChooseSalesman"), QStringLiteral("Choose the salesman"),
                      QStringLiteral("اختر رجل البيع")));
        return;
    }
    // Data column 5 holds the customer id. The grid shows only columns 0 to 4, so the id is
    // fetched from the data behind it.
    const QString ids = SelectedIds(5);
    // Nothing selected: nothing to write.
    if (ids.isEmpty()) {
        MsgWarn(GText(QStringLiteral("MsgSelectRows"), QStringLiteral("Select at least one row"),
                      QStringLiteral("حدد صفاً واحداً على الأقل")));
        return;
    }
    if (!SalesEngine::SetCustomersMan(int(man), ids))
        return;
    MsgBox(GText(QStringLiteral("MsgSaved"), QStringLiteral("Saved"), QStringLiteral("تم الحفظ")));
    // The selection is kept by row and not by customer, so it is cleared before the rows are read
    // again; otherwise it could come to rest on other customers.
    Grid1->ClearSelectedRows();
    DisplayReport();
}

void TSale_FrmCustsMen::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Salesmen's Customers", "عملاء رجال البيع"},
                    {"LblCustType", "Customer type", "نوع العميل"},
                    {"LblBranches", "Branch", "الفرع"},
                    {"LblMan", "Salesman", "رجل البيع"},
                    {"BtnDisplay", "Show", "عرض"},
                    {"BtnApply", "Apply", "تطبيق"},
                    {"BtnPreview", "Preview", "معاينة"},
                    {"BtnClose", "Close", "إغلاق"},
                    {"MnuSelectAll", "Select all", "تحديد الكل"},
                    {"MnuSelectNone", "Select none", "إلغاء التحديد"},
                    {"MnuInvert", "Invert the selection", "عكس التحديد"},
                    {"Grid1.0", "Customer no.", "رقم العميل"},
                    {"Grid1.1", "Customer name", "اسم العميل"},
                    {"Grid1.2", "Phone", "الهاتف"},
                    {"Grid1.3", "Fax", "الفاكس"},
                    {"Grid1.4", "Salesman", "رجل البيع"}});
    TSale_FrmCustsSelectBase::LoadFormStrings();
}

// ---------------------------------------------------------------- discount kinds of customers

TSale_FrmApplyDiscountSlices::TSale_FrmApplyDiscountSlices(QWidget *AOwner) : TSale_FrmCustsSelectBase(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmApplyDiscountSlices"));
    setWindowTitle(QStringLiteral("تطبيق شرائح الخصم على العملاء"));
    AddTopRow(LblDiscountType, "LblDiscountType", CmbDiscountType, "CmbDiscountType");
    // The captions of the two kinds, read by the kind column and the kind list.
    LblDiscType0 = NewLabel(PanelTop, "LblDiscType0");
    LblDiscType1 = NewLabel(PanelTop, "LblDiscType1");
    LblDiscType0->hide();
    LblDiscType1->hide();
    Grid1 = report::NewRepGrid(ClientArea(), QStringLiteral("Grid1"), {50, 100, 300, 140});
    Grid1->setMinimumSize(600, 300);
    static_cast<QVBoxLayout *>(ClientArea()->layout())->addWidget(Grid1, 1);
    auto *btns = new QHBoxLayout;
    btns->addWidget(BtnDisplay);
    btns->addWidget(BtnApply);
    btns->addStretch(1);
    btns->addWidget(BtnClose);
    static_cast<QVBoxLayout *>(ClientArea()->layout())->addLayout(btns);
    FSelColor = QColor(128, 0, 0);
    FSelFontColor = QColor(Qt::yellow);
    connect(BtnDisplay, &QPushButton::clicked, this, [this] { BtnDisplayReport(); });
    connect(BtnApply, &QPushButton::clicked, this, [this] { BtnApplyClick(); });
}

void TSale_FrmApplyDiscountSlices::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3113;
    ADesignLang = loArabic;
}

void TSale_FrmApplyDiscountSlices::FormCreate()
{
    TSale_FrmCustsSelectBase::FormCreate();
    FillTypesAndBranches();
    if (CmbCustType->count() > 0)
        CmbCustType->setCurrentIndex(0);
    PanelTop->setVisible(CmbCustType->isVisibleTo(this) || CmbBranches->isVisibleTo(this));
    FillDiscountTypes();
}

// Both entries are rebuilt from the hidden labels, in a fixed order where the index equals the
// value, so keeping the index keeps the kind. The first fill, with nothing chosen before, starts
// on kind 0.
void TSale_FrmApplyDiscountSlices::FillDiscountTypes()
{
    const int keep = CmbDiscountType->currentIndex();
    CmbDiscountType->clear();
    CmbDiscountType->addItem(LblDiscType0->text(), 0);
    CmbDiscountType->addItem(LblDiscType1->text(), 1);
    CmbDiscountType->setCurrentIndex(keep >= 0 ? keep : 0);
}

void TSale_FrmApplyDiscountSlices::BtnDisplayReport()
{
    FTypeId = ChosenType();
    if (FTypeId <= 0)
        return;
    FBranchId = ChosenBranch();
    DisplayReport();
}

QString TSale_FrmApplyDiscountSlices::GetSql()
{
    return FTypeId > 0 ? SalesEngine::GetCustomersDiscTypeSql(FBranchId, FTypeId) : QString();
}

QString TSale_FrmApplyDiscountSlices::GetGridColText(int ACol, int ARow, const QVariant &Value)
{
    // The grid shows a running number here, with row 0 as 1, while the data's column 0 holds the
    // customer id that BtnApplyClick collects. Column 3 turns the stored flag into words: 0 is the
    // fixed percent and any other value the slices.
    if (ACol == 0)
        return QString::number(ARow + 1);
    if (ACol == 3)
        return Value.toInt() != 0 ? LblDiscType1->text() : LblDiscType0->text();
    return Value.toString();
}

void TSale_FrmApplyDiscountSlices::BtnApplyClick()
{
    const QString ids = SelectedIds(0);
    // Nothing selected: nothing to write.
    if (ids.isEmpty()) {
        MsgWarn(GText(QStringLiteral("MsgSelectRows"), QStringLiteral("Select at least one row"),
                      QStringLiteral("حدد صفاً واحداً على الأقل")));
        return;
    }
    // Value 1 of the combo means discount slices and is passed as true; the fixed percent gives
    // false.
    if (!SalesEngine::SetCustomersDiscType(ids, GetComboValue(CmbDiscountType) == 1))
        return;
    MsgBox(GText(QStringLiteral("MsgSaved"), QStringLiteral("Saved"), QStringLiteral("تم الحفظ")));
    Grid1->ClearSelectedRows();
    DisplayReport();
}

void TSale_FrmApplyDiscountSlices::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Apply Discount Slices to Customers", "تطبيق شرائح الخصم على العملاء"},
                    {"LblCustType", "Customer type", "نوع العميل"},
                    {"LblBranches", "Branch", "الفرع"},
                    {"LblDiscountType", "Discount kind", "نوع الخصم"},
                    {"LblDiscType0", "Fixed percent", "نسبة ثابتة"},
                    {"LblDiscType1", "Discount slices", "شرائح خصم"},
                    {"BtnDisplay", "Show", "عرض"},
                    {"BtnApply", "Apply", "تطبيق"},
                    {"BtnClose", "Close", "إغلاق"},
                    {"MnuSelectAll", "Select all", "تحديد الكل"},
                    {"MnuSelectNone", "Clear the selection", "الغاء تحديد الكل"},
                    {"MnuInvert", "Invert the selection", "عكس التحديد"},
                    {"Grid1.0", "No.", "م"},
                    {"Grid1.1", "Customer no.", "رقم العميل"},
                    {"Grid1.2", "Customer name", "اسم العميل"},
                    {"Grid1.3", "Discount kind", "نوع الخصم"}});
    TSale_FrmCustsSelectBase::LoadFormStrings();
    // The hidden labels have just received their new texts, and the combo holds copies of the old
    // ones, so it has to be filled again after them.
    if (CmbDiscountType)
        FillDiscountTypes();
}

// ======================================================================== registration

namespace {

// Both scripts are fetched before either is run, so a missing one changes nothing in the database.
// The tables come first because the rows go into them, and the chain stops at the first script
// that fails by its result or by its error number.
bool UpgradeSalesStructureTables(TDbObject *Db)
{
    const QString tables = MakeDbPartSql(QStringLiteral("schema/08_trade_structure.sql"));
    const QString rows = MakeDbPartSql(QStringLiteral("seed/08_trade_structure.sql"));
    if (!Db || tables.isEmpty() || rows.isEmpty())
        return false;
    return Db->ExecuteScript(tables) >= 0 && Db->ErrorNo() == 0 && Db->ExecuteScript(rows) >= 0 && Db->ErrorNo() == 0;
}

} // namespace

void RegisterSalesForceForms()
{
    // The kept structure type belongs to one database: read again once a database is opened.
    static const bool resetOnConnect =
        DbReadyNotifier().RegisterListner([] { SalesEngine::ResetStructureTypeCache(); });
    // The listener is registered while a static local is initialised, so it is added once even if
    // this function is called again; the flag itself is not needed afterwards.
    Q_UNUSED(resetOnConnect);
    UpgradeSteps::Register(QStringLiteral("TSale_FrmSalesStructure.UpgradeTables"), [] {
        TDbObject db(nullptr);
        return UpgradeSalesStructureTables(&db);
    });
    RegisterFormClass<TSale_FrmCashiers>(QStringLiteral("TSale_FrmCashiers"), true);
    // The optional last argument names a class this form derives from. Here that is the cashiers'
    // form; the two customer windows further down name the report grid form.
    RegisterFormClass<TSale_FrmPurchaseMan>(QStringLiteral("TSale_FrmPurchaseMan"), true,
                                            QStringLiteral("TSale_FrmCashiers"));
    RegisterFormClass<TSale_FrmSalesMen>(QStringLiteral("TSale_FrmSalesMen"), true);
    RegisterFormClass<TSale_FrmSaleRegions>(QStringLiteral("TSale_FrmSaleRegions"), true);
    RegisterFormClass<TSale_FrmStructureType>(QStringLiteral("TSale_FrmStructureType"), true);
    RegisterFormClass<TSale_FrmSalesStructure>(QStringLiteral("TSale_FrmSalesStructure"), true);
    RegisterFormClass<TSale_FrmCustsMen>(QStringLiteral("TSale_FrmCustsMen"), true,
                                         QStringLiteral("TGnrl_FrmBaseRepGrid"));
    RegisterFormClass<TSale_FrmApplyDiscountSlices>(QStringLiteral("TSale_FrmApplyDiscountSlices"), true,
                                                    QStringLiteral("TGnrl_FrmBaseRepGrid"));
}
