/*
 * Provides the windows that edit currencies, worker types and workers, the cached currency record,
 * and a dialog that picks a currency with its rate. Rates are held as whole numbers scaled by
 * 10,000: TextToFactor makes one from typed text and FactorText turns it back, and the currency
 * window applies both between its edit and its table. Each window's constructor builds the widgets
 * and binds them to column numbers, and FormCreate then connects and opens the table. Those
 * numbers follow the column order in the OpenTable functions, so a change there must be carried
 * through the bindings and the field reads.
 */
#include "appcore/masterdata/MasterForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"

using namespace masterdata;

namespace {

// Can be null, so the openers and loaders below test it before using it.
TAppBaseEngine *Eng() { return AppBaseEngine; }

// A decimal text as a fixed-point number of four decimals, rounded half to even on the
// digits themselves (no binary fraction in between). False for anything but a number.
bool TextToFactor(const QString &Text, qint64 &Out)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return false;
    // Splits at the first dot. A second dot lands in the fraction and fails the digit check, while
    // ".5" is accepted with a whole part of 0.
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString ip = dot < 0 ? t : t.left(dot);
    QString fp = dot < 0 ? QString() : t.mid(dot + 1);
    // isDigit also accepts digits of other scripts, so the second test limits the text to 0 to 9.
    // Signs are refused too, which means a factor cannot be negative.
    for (QChar c : ip + fp)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    // Beyond this the four-decimal value leaves the 64-bit range.
    if (ip.size() > 14)
        return false;
    qint64 v = ip.isEmpty() ? 0 : ip.toLongLong();
    // Pads or cuts the fraction to exactly four digits: "2.5" gives "5000", and 2 * 10000 + 5000 =
    // 25000.
    QString four = (fp + QStringLiteral("0000")).left(4);
    v = v * 10000 + four.toLongLong();
    if (fp.size() > 4) {
        const QString rest = fp.mid(4);
        const int first = rest[0].digitValue();
        // Any nonzero digit after the first dropped one puts the value above the halfway point.
        const bool tail = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        // An exact half goes to the even neighbour: 1.23445 stays 12344 and 1.23455 becomes 12346.
        // With a tail, 1.234451 is above the half and becomes 12345.
        if (first > 5 || (first == 5 && (tail || (v % 2) == 1)))
            ++v;
    }
    Out = v;
    return true;
}

// A factor of four decimals as the rate the window shows.
QString FactorText(qint64 f)
{
    // The remainder is padded to four digits, so 10012 shows as 1.0012; without the padding it
    // would read 1.12. It expects a factor that is not negative, as TextToFactor produces.
    return QString::number(f / 10000) + QLatin1Char('.') + QStringLiteral("%1").arg(f % 10000, 4, 10, QLatin1Char('0'));
}

// Labels carry the key of their general text; ReadLabels puts the text of the working
// language into them.
QLabel *AddLabel(QWidget *parent, const char *key, const QString &fallback)
{
    auto *l = new QLabel(GText(QLatin1String(key), fallback), parent);
    l->setProperty("TextKey", QLatin1String(key));
    l->setProperty("TextFallback", fallback);
    return l;
}

// Widgets without a TextKey property keep their text. Check boxes are covered as well, provided
// their creator set both properties, as the windows below do for ChkSystem.
void ReadLabels(QWidget *w)
{
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->property("TextKey").isValid())
            l->setText(GText(l->property("TextKey").toString(), l->property("TextFallback").toString()));
    for (QCheckBox *c : w->findChildren<QCheckBox *>())
        if (c->property("TextKey").isValid())
            c->setText(GText(c->property("TextKey").toString(), c->property("TextFallback").toString()));
}

// Any name not listed gets the rate label, which is how EdtValue finds its text. An edit for
// something else needs its own case here.
const char *LabelKey(const char *edit)
{
    const QByteArray n(edit);
    if (n == "EdtCode")
        return "lblCode";
    if (n == "EdtNameA")
        return "lblNameA";
    if (n == "EdtNameL")
        return "lblNameL";
    return "lblRate";
}

// Names the label after the edit, so EdtValue gets LblValue; GetRepData later looks the labels up
// by these names for its column captions.
TMyEdit *AddEdit(QGridLayout *g, QWidget *parent, int row, const char *name, const QString &label, int maxLen)
{
    auto *l = AddLabel(parent, LabelKey(name), label);
    l->setObjectName(QStringLiteral("Lbl") + QLatin1String(name).mid(3));
    auto *e = new TMyEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLen);
    l->setBuddy(e);
    g->addWidget(l, row, 0);
    g->addWidget(e, row, 1);
    return e;
}

} // namespace

// ---- openers ---------------------------------------------------------------------------

bool OpenTable_Currencies(TAbstractTable *Table)
{
    // The column order fixes the numbers used elsewhere: 0 is the id, 1 the code, 2 and 3 the
    // names, 4 the factor and 5 the system mark.
    return Eng() && Eng()->OpenTable(Table, QStringLiteral("glob_currency"),
                                     QStringLiteral("CurId, CurCode, CurNameA, CurNameL, Factor, IsSystem"),
                                     QStringLiteral("1,0,0,0,0,0"));
}

bool OpenTable_WorkerTypes(TAbstractTable *Table)
{
    // There is no factor here, so the system mark is column 4, not 5 as for currencies.
    return Eng() && Eng()->OpenTable(Table, QStringLiteral("glob_wtypes"),
                                     QStringLiteral("WtypeId, WtypeCode, WtypeNameA, WtypeNameL, IsSystem"),
                                     QStringLiteral("1,0,0,0,0"));
}

bool OpenTable_Workers(TAbstractTable *Table, int WorkerType)
{
    // Loads the workers of a single type and leaves system rows out. The branch is column 4, the
    // type 5 and the system mark 6, matching the bindings in TGnrl_FrmWorkers.
    return Eng() &&
           Eng()->OpenTable(Table, QStringLiteral("glob_workers"),
                            QStringLiteral("WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId, IsSystem"),
                            QStringLiteral("1,0,0,0,0,0,0"),
                            QStringLiteral("(IsSystem=0) AND (WtypeId=%1)").arg(WorkerType));
}

bool OpenTable_PurchaseMen(TAbstractTable *Table)
{
    // Reads the same table as OpenTable_Workers but with type 3 fixed, more columns and sorting by
    // code. The positions differ after the branch: the system mark is column 10 and the type
    // column 11.
    return Eng() &&
           Eng()->OpenTable(Table, QStringLiteral("glob_workers"),
                            QStringLiteral("WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, PListId, PListIdMin, "
                                           "DiscountPerc, DeptLimit, AllowanceDays, IsSystem, WtypeId"),
                            QStringLiteral("1,0,0,0,0,0,0,0,0,0,0,0"), QStringLiteral("(IsSystem=0) AND (WtypeId=3)"),
                            QStringLiteral("WorkerCode"));
}

int LoadList_WorkerTypes(TSimpleStringList &Strings)
{
    if (!Eng())
        return 0;
    // The language letter completes the name of the column to read. The order by id matters to
    // LoadCombo, which removes an entry by its position.
    return Eng()->LoadStringList(Strings, QStringLiteral("SELECT WtypeId, WtypeName%1 FROM glob_wtypes ORDER BY WtypeId")
                                              .arg(TAppBaseEngine::LangCharNow()));
}

// ---- the cached currencies -------------------------------------------------------------

void TCurrency::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    // Columns 4 and 5 follow the query in CreateLoadRecSet. The factor is read as a 64-bit
    // integer, with no floating point step that could change its last decimal.
    TCacheListItem::LoadFromRecordSet(Rs);
    FFactor = CellText(Rs, 4).toLongLong();
    FIsSystem = CellText(Rs, 5).toInt() != 0;
}

// A source that is not a TCurrency supplies only the base fields; the rate and system mark already
// here are then kept.
void TCurrency::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *c = dynamic_cast<const TCurrency *>(Src)) {
        FFactor = c->FFactor;
        FIsSystem = c->FIsSystem;
    }
}

// Stores the rate in the database first and only then in the cached record, so a failed update
// leaves the cache showing the old rate. A negative result from the query counts as failure, and
// so does a missing engine.
bool TCurrency::UpdateDbFactor() const
{
    if (!Eng())
        return false;
    // The factor column keeps the rate scaled by 10,000, so every decimal is stored.
    if (Eng()->ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE glob_currency SET Factor=$F WHERE CurId=$Id"),
                                          QStringLiteral("$F,$Id"), {FFactor, GetId()}))
        < 0)
        return false;
    // No currency list in this program: nothing cached to follow.
    if (TCacheList *l = CacheManager().FindListByKey(10))
        if (auto *cached = dynamic_cast<TCurrency *>(l->ItemById(GetId())))
            cached->FFactor = FFactor;
    return true;
}

// LoadFromRecordSet reads these columns by position, so their order must change in both places
// together.
std::unique_ptr<TAbstractRecordSet> TCacheLstCurrency::CreateLoadRecSet()
{
    if (!Eng())
        return nullptr;
    return Eng()->CreateRecordSet(
        QStringLiteral("SELECT CurId, CurCode, CurNameA, CurNameL, Factor, IsSystem FROM glob_currency ORDER BY CurId"));
}

// ---- the currency window ---------------------------------------------------------------

TGnrl_FrmCurrency::TGnrl_FrmCurrency(QWidget *AOwner) : TFrmSingleTable2(AOwner)
{
    setObjectName(QStringLiteral("Gnrl_FrmCurrency"));
    setWindowTitle(QStringLiteral("بيانات العملات"));
    auto *outer = new QHBoxLayout(Body());
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    outer->addStretch(1);
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    auto *g = new QGridLayout(GroupBox1);
    EdtCode = AddEdit(g, GroupBox1, 0, "EdtCode", QStringLiteral("Code"), 10);
    EdtNameA = AddEdit(g, GroupBox1, 1, "EdtNameA", QStringLiteral("Arabic name"), 30);
    EdtNameL = AddEdit(g, GroupBox1, 2, "EdtNameL", QStringLiteral("Latin name"), 30);
    EdtValue = AddEdit(g, GroupBox1, 3, "EdtValue", QStringLiteral("Exchange rate"), 30);
    // Digits and one decimal point; the usual editing keys work as in every number field.
    EdtValue->SetFilterType(eftNumFloat);
    ChkSystem = new QCheckBox(GText(QStringLiteral("lblSystem"), QStringLiteral("System")), GroupBox1);
    ChkSystem->setObjectName(QStringLiteral("ChkSystem"));
    // Gives the check box the same properties AddLabel gives a label, so ReadLabels can translate
    // it.
    ChkSystem->setProperty("TextKey", QStringLiteral("lblSystem"));
    ChkSystem->setProperty("TextFallback", QStringLiteral("System"));
    // Shows whether the record is a system one; the user cannot change it.
    ChkSystem->setEnabled(false);
    g->addWidget(ChkSystem, 4, 1);
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtNameA, 2);
    Bounder1->AddItem(EdtNameL, 3);
    // The factor is kept with four decimals; the window shows and takes the rate.
    Bounder1->AddItem(EdtValue, 4);
    Bounder1->AddItem(ChkSystem, 5);
    // On the way from table to edit, a stored 25000 is shown as 2.5000. An empty value stays empty
    // instead of turning into 0.0000.
    Bounder1->OnBoundPut = [this](QWidget *C, QVariant &V) {
        if (C == EdtValue && !V.toString().trimmed().isEmpty())
            V = FactorText(V.toLongLong());
    };
    // On the way back, the typed rate becomes the scaled integer, and text that is not a number
    // becomes 0. Telling the user about such text is left to ValidateData.
    Bounder1->OnBoundGet = [this](QWidget *C, QVariant &V) {
        if (C == EdtValue) {
            qint64 f = 0;
            V = TextToFactor(V.toString(), f) ? f : qint64(0);
        }
    };
    SetBounder(Bounder1);
}

void TGnrl_FrmCurrency::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9034;
    ADesignLang = loLatin;
}

void TGnrl_FrmCurrency::FormCreate()
{
    TFrmSingleTable2::FormCreate();
    SetNotifyMsgId(1143);
    SetBasicData(Table1, EdtCode, 1);
    // Both handlers are set before the table is opened, so moving to a row or appending one
    // updates which edits are locked.
    Table1->RecordMoved = [this](QObject *) { AfterMove(); };
    Table1->RecordAppended = [this](QObject *) { AfterMove(); };
    // Bound also when the table cannot be read now: it is read once the server is back.
    Bounder1->SetRecordSet(Table1);
    // The table opens on its last row when it has any. If opening fails, the rest of FormCreate
    // still runs, so the window has its tab order and languages.
    if (OpenTable_Currencies(Table1)) {
        Bounder1->SetEnabled(true);
        if (Table1->GetRowCount() > 0)
            Table1->Last();
        Bounder1->PutData();
        RefreshCode();
    }
    AddTabControls({EdtCode, EdtNameA, EdtNameL, EdtValue});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    AddLangControl(EdtValue, FLang);
    // Called directly as well, so the edits get the right state even when no record move took
    // place, as with an empty or unopened table.
    AfterMove();
    ShowRecordStatus();
}

// For a system currency the code and the rate are locked while both names stay editable. The
// system mark is read only when an existing row is current, so a new record always gets open
// edits.
void TGnrl_FrmCurrency::AfterMove()
{
    const bool sys = !IsNewRecord() && Table1->Active() && Table1->GetRowCount() > 0 &&
                     Table1->GetFieldValue(5).toInt() != 0;
    EdtCode->setEnabled(!sys);
    EdtValue->setEnabled(!sys);
}

void TGnrl_FrmCurrency::GetRepData(QList<TRepColumn> &Cols)
{
    // The list shows what the window shows: code, both names and the rate.
    const QLabel *labels[] = {findChild<QLabel *>(QStringLiteral("LblCode")), findChild<QLabel *>(QStringLiteral("LblNameA")),
                              findChild<QLabel *>(QStringLiteral("LblNameL")), findChild<QLabel *>(QStringLiteral("LblValue"))};
    const int widths[] = {15, 35, 35, 15};
    // Stops at the shorter of the two lists. Column i shows field i + 1 because field 0 is the id,
    // and the four widths add up to 100.
    for (int i = 0; i < Cols.size() && i < 4; ++i) {
        Cols[i].Width = widths[i];
        Cols[i].FieldIndex = i + 1;
        Cols[i].Alignment = i == 3 ? 1 : 3;
        Cols[i].Caption = labels[i] ? labels[i]->text() : QString();
    }
}

void TGnrl_FrmCurrency::RepReadDataField(qint64 Row, int Field, QString &Text)
{
    TFrmSingleTable2::RepReadDataField(Row, Field, Text);
    // The base call returns the raw column, so field 4 arrives as scaled text such as "25000" and
    // is turned into "2.5000" for the list.
    if (Field == 4 && !Text.isEmpty())
        Text = FactorText(Text.toLongLong());
}

bool TGnrl_FrmCurrency::ValidateData()
{
    if (!TFrmSingleTable2::ValidateData())
        return false;
    qint64 factor = 0;
    // A locked rate box, as for a system currency, is not checked. The parsed factor is thrown
    // away here; only whether the text is a number matters.
    return !EdtValue->isEnabled() || CheckNumberField(EdtValue, TextToFactor(EdtValue->text(), factor));
}

bool TGnrl_FrmCurrency::DoDelete()
{
    // System currencies are refused before anything is deleted. For a new record the test is
    // skipped, since no stored row belongs to it.
    if (!IsNewRecord() && Table1->Active() && Table1->GetFieldValue(5).toInt() != 0) {
        MsgWarn(GText(QStringLiteral("MsgCantDelSystem")));
        return false;
    }
    // The id is taken before the delete, because afterwards the table may stand on another row and
    // the message would name the wrong currency.
    const qint64 id = Table1->GetFieldValue(0).toLongLong();
    const bool ok = TFrmSingleTable2::DoDelete();
    if (ok)
        TAppBaseEngine::SendAppMsg(1143, 1, id);
    return ok;
}

// ---- the worker types window -----------------------------------------------------------

TGnrl_FrmWorkerTypes::TGnrl_FrmWorkerTypes(QWidget *AOwner) : TFrmSingleTable2(AOwner)
{
    setObjectName(QStringLiteral("Gnrl_FrmWorkerTypes"));
    setWindowTitle(QStringLiteral("أنواع العاملين"));
    auto *outer = new QHBoxLayout(Body());
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    outer->addStretch(1);
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    auto *g = new QGridLayout(GroupBox1);
    EdtCode = AddEdit(g, GroupBox1, 0, "EdtCode", QStringLiteral("Code"), 10);
    EdtNameA = AddEdit(g, GroupBox1, 1, "EdtNameA", QStringLiteral("Arabic name"), 30);
    EdtNameL = AddEdit(g, GroupBox1, 2, "EdtNameL", QStringLiteral("Latin name"), 30);
    ChkSystem = new QCheckBox(GText(QStringLiteral("lblSystem"), QStringLiteral("System")), GroupBox1);
    ChkSystem->setObjectName(QStringLiteral("ChkSystem"));
    ChkSystem->setProperty("TextKey", QStringLiteral("lblSystem"));
    ChkSystem->setProperty("TextFallback", QStringLiteral("System"));
    ChkSystem->setEnabled(false);
    g->addWidget(ChkSystem, 3, 1);
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtNameA, 2);
    Bounder1->AddItem(EdtNameL, 3);
    // Follows OpenTable_WorkerTypes, where the system mark is column 4.
    Bounder1->AddItem(ChkSystem, 4);
    SetBounder(Bounder1);
}

void TGnrl_FrmWorkerTypes::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9031;
    ADesignLang = loLatin;
}

void TGnrl_FrmWorkerTypes::FormCreate()
{
    TFrmSingleTable2::FormCreate();
    SetBasicData(Table1, EdtCode, 1);
    // Bound also when the table cannot be read now: it is read once the server is back.
    Bounder1->SetRecordSet(Table1);
    // Reading starts at the last row if there is one; PutData and RefreshCode then bring the edits
    // in line with the table, also when it is empty.
    if (OpenTable_WorkerTypes(Table1)) {
        Bounder1->SetEnabled(true);
        if (Table1->GetRowCount() > 0)
            Table1->Last();
        Bounder1->PutData();
        RefreshCode();
    }
    AddTabControls({EdtCode, EdtNameA, EdtNameL});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    ShowRecordStatus();
}

bool TGnrl_FrmWorkerTypes::DoDelete()
{
    // The number must stay that of the system mark in OpenTable_WorkerTypes. A marked type is kept
    // and the user is warned.
    if (!IsNewRecord() && Table1->Active() && Table1->GetFieldValue(4).toInt() != 0) {
        MsgWarn(GText(QStringLiteral("MsgCantDelSystem")));
        return false;
    }
    return TFrmSingleTable2::DoDelete();
}

// ---- the workers window ----------------------------------------------------------------

TGnrl_FrmWorkers::TGnrl_FrmWorkers(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Gnrl_FrmWorkers"));
    setWindowTitle(QStringLiteral("بيانات العاملين"));
    auto *outer = new QVBoxLayout(Body());
    CmbManType = new QComboBox(Body());
    CmbManType->setObjectName(QStringLiteral("CmbManType"));
    outer->addWidget(CmbManType);
    GroupBox1 = new QGroupBox(Body());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    outer->addWidget(GroupBox1, 0, Qt::AlignHCenter);
    auto *g = new QGridLayout(GroupBox1);
    EdtCode = AddEdit(g, GroupBox1, 0, "EdtCode", QStringLiteral("Code"), 10);
    EdtNameA = AddEdit(g, GroupBox1, 1, "EdtNameA", QStringLiteral("Arabic name"), 30);
    EdtNameL = AddEdit(g, GroupBox1, 2, "EdtNameL", QStringLiteral("Latin name"), 30);
    CmbBranches = new QComboBox(GroupBox1);
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    g->addWidget(AddLabel(GroupBox1, "lblBranch", QStringLiteral("Branch")), 3, 0);
    g->addWidget(CmbBranches, 3, 1);
    // Never visible: it exists so the bounder has a control to take the worker type from. DoSave
    // fills it just before the record is written.
    EdtManType = new TMyEdit(GroupBox1);
    EdtManType->setObjectName(QStringLiteral("EdtManType"));
    EdtManType->hide();
    ChkSystem = new QCheckBox(GroupBox1);
    ChkSystem->setObjectName(QStringLiteral("ChkSystem"));
    ChkSystem->hide();
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Bounder1->AddItem(EdtCode, 1);
    Bounder1->AddItem(EdtNameA, 2);
    Bounder1->AddItem(EdtNameL, 3);
    Bounder1->AddItem(CmbBranches, 4);
    Bounder1->AddItem(EdtManType, 5);
    Bounder1->AddItem(ChkSystem, 6);
    SetBounder(Bounder1);
    // activated fires for a choice made by the user, not for setCurrentIndex, so code that selects
    // a type must call CmbManTypeClick itself.
    connect(CmbManType, qOverload<int>(&QComboBox::activated), this, [this](int) { CmbManTypeClick(); });
}

void TGnrl_FrmWorkers::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9032;
    ADesignLang = loLatin;
}

// Rebuilds the branch list in the working language and then restores the selected branch by its
// id, since the names change with the language but the ids do not.
void TGnrl_FrmWorkers::FillBranches()
{
    const QVariant keep = CmbBranches->currentData();
    CmbBranches->clear();
    if (Eng()) {
        TSimpleStringList l;
        Eng()->LoadStringList(l, QStringLiteral("SELECT BranchId, BranchName%1 FROM admn_branches WHERE (BranchId>0) "
                                                "ORDER BY BranchCode")
                                     .arg(TAppBaseEngine::LangCharNow()));
        for (int i = 0; i < l.Count(); ++i)
            CmbBranches->addItem(l.Strings(i), l.GetData(i));
    }
    // Runs on the filled list, before the earlier choice is restored, so that a branch still in
    // the list wins over the one set here.
    if (AppBaseHelper)
        AppBaseHelper->AdjustUserBranch(CmbBranches);
    const int i = CmbBranches->findData(keep);
    // When the earlier branch is gone, or on the first fill when there was none, the selection
    // stays as the steps above left it.
    if (i >= 0)
        CmbBranches->setCurrentIndex(i);
}

void TGnrl_FrmWorkers::FormCreate()
{
    TFrmSingleTable::FormCreate();
    SetBasicData(Table1, EdtCode, 1);
    FillBranches();
    LoadCombo();
    AddTabControls({EdtCode, EdtNameA, EdtNameL, CmbBranches});
    AddLangControl(EdtCode, loLatin);
    AddLangControl(EdtNameA, loArabic);
    AddLangControl(EdtNameL, loLatin);
    // Has to come after FillBranches and LoadCombo: it opens the table for the selected type and
    // shows a record, which needs both combos filled.
    SelectWorkerType();
}

void TGnrl_FrmWorkers::LoadCombo()
{
    CmbManType->clear();
    TSimpleStringList l;
    LoadList_WorkerTypes(l);
    for (int i = 0; i < l.Count(); ++i)
        CmbManType->addItem(l.Strings(i), l.GetData(i));
    // Drops the second type by position, which relies on the list being ordered by id. A list with
    // a single entry is left whole.
    if (CmbManType->count() > 1)
        CmbManType->removeItem(1);
}

void TGnrl_FrmWorkers::SelectWorkerType()
{
    if (CmbManType->count() > 0)
        CmbManType->setCurrentIndex(0);
    // Called even when the combo is empty, so the window still goes through opening a table and
    // showing its status.
    CmbManTypeClick();
}

// Switches the window to the chosen type. The table is closed first and reopened with the new
// filter; with nothing selected, type 0 is used.
void TGnrl_FrmWorkers::CmbManTypeClick()
{
    Table1->SetActive(false);
    FWorkerType = CmbManType->currentIndex() >= 0 ? CmbManType->currentData().toInt() : 0;
    if (OpenTable_Workers(Table1, FWorkerType)) {
        Bounder1->SetRecordSet(Table1);
        Bounder1->SetEnabled(true);
        // A type without workers clears the controls, so the previous type's record does not stay
        // on screen.
        if (Table1->GetRowCount() > 0)
            Table1->Last();
        else
            Bounder1->ClearControls();
        Bounder1->PutData();
        RefreshCode();
    }
    ShowRecordStatus();
}

bool TGnrl_FrmWorkers::DoSave()
{
    // Must precede the base save, because the bounder takes column 5 from this hidden edit. With
    // no type selected, 1 is stored.
    EdtManType->setText(QString::number(CmbManType->currentIndex() >= 0 ? FWorkerType : 1));
    // Noted before the save, since a saved record may no longer count as new and the message below
    // depends on it.
    const bool isNew = IsNewRecord();
    const bool ok = TFrmSingleTable::DoSave();
    // Sent only after a successful save: 2 with the id just assigned for an added worker, 3 with
    // the current row's id for a changed one.
    if (ok)
        TAppBaseEngine::SendAppMsg(1050, isNew ? 2 : 3, isNew ? LastAddNewId() : Table1->GetFieldValue(0).toLongLong());
    return ok;
}

bool TGnrl_FrmWorkers::DoDelete()
{
    if (!IsNewRecord() && Table1->Active() && Table1->GetFieldValue(6).toInt() != 0) {
        MsgWarn(GText(QStringLiteral("MsgCantDelSystem")));
        return false;
    }
    // Read while the row still exists; the message after a successful delete needs this id.
    const qint64 id = Table1->GetFieldValue(0).toLongLong();
    const bool ok = TFrmSingleTable::DoDelete();
    if (ok)
        TAppBaseEngine::SendAppMsg(1050, 1, id);
    return ok;
}

void TGnrl_FrmCurrency::LangChanged()
{
    TFrmSingleTable2::LangChanged();
    ReadLabels(this);
}

void TGnrl_FrmCurrency::LoadFormStrings()
{
    // The built-in title of the language; a title stored for the window wins.
    setWindowTitle(GText(QStringLiteral("CaptionCurrencies"), QStringLiteral("Currencies"), QStringLiteral("بيانات العملات")));
    TFrmSingleTable2::LoadFormStrings();
}

void TGnrl_FrmWorkerTypes::LangChanged()
{
    TFrmSingleTable2::LangChanged();
    ReadLabels(this);
}

void TGnrl_FrmWorkerTypes::LoadFormStrings()
{
    // The built-in title of the language; a title stored for the window wins.
    setWindowTitle(GText(QStringLiteral("CaptionWorkerTypes"), QStringLiteral("Worker Types"), QStringLiteral("أنواع العاملين")));
    TFrmSingleTable2::LoadFormStrings();
}

void TGnrl_FrmWorkers::LoadFormStrings()
{
    // Comes before the base call, so whatever title the base applies takes precedence over this
    // one.
    setWindowTitle(GText(QStringLiteral("CaptionWorkers"), QStringLiteral("Workers"), QStringLiteral("بيانات العاملين")));
    TFrmSingleTable::LoadFormStrings();
}

void TGnrl_FrmWorkers::LangChanged()
{
    TFrmSingleTable::LangChanged();
    ReadLabels(this);
    // The branch names come from a column chosen by language, so relabelling is not enough and the
    // list is queried again.
    if (CmbBranches)
        FillBranches();
}

// ---- the currency dialog ---------------------------------------------------------------

TCurrencyDlg::TCurrencyDlg() : FCurrency(std::make_unique<TCurrency>()) {}

// Takes a copy, so the caller keeps its own object and later edits in the dialog do not reach it.
// Null is ignored and leaves an earlier choice in place.
void TCurrencyDlg::SetCurrency(const TCurrency *Value)
{
    if (!Value)
        return;
    TAbstractBiNames::DoCopy(Value, FCurrency.get());
    FCurrencySet = true;
}

void TCurrencyDlg::SetCurrencyId(quint32 Id)
{
    TBiRecordList *l = CacheManager().GetListByKey(10);
    // An id the list does not have leaves the earlier currency selected.
    if (auto *c = dynamic_cast<TCurrency *>(l->ItemById(Id)))
        SetCurrency(c);
}

TDlgForm *TCurrencyDlg::CreateForm()
{
    // CanCloseForm is not overridden, so OK always closes this form, and GetDlgData decides what
    // to do with a rate it cannot read.
    auto *f = new TDlgForm(this);
    f->setObjectName(QStringLiteral("CurrencyDlgForm"));
    f->setWindowTitle(QStringLiteral("اختر العملة"));
    auto *l = new QVBoxLayout(f);
    auto *g = new QGroupBox(QStringLiteral("اختر العملة"), f);
    l->addWidget(g);
    auto *gl = new QGridLayout(g);
    gl->addWidget(new QLabel(QStringLiteral("العملة"), g), 0, 0);
    FCombo = new QComboBox(g);
    FCombo->setObjectName(QStringLiteral("CmbCurrency"));
    gl->addWidget(FCombo, 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("سعر الصرف"), g), 1, 0);
    FEdit = new TMyFloatEdit(g);
    FEdit->setObjectName(QStringLiteral("EdtFactor"));
    FEdit->SetDecimals(2);
    gl->addWidget(FEdit, 1, 1);
    gl->addWidget(new QLabel(QStringLiteral("العملة المحلية"), g), 1, 2);
    FChk = new QCheckBox(QStringLiteral("تحديث أسعار الصرف"), g);
    FChk->setObjectName(QStringLiteral("Chk1"));
    gl->addWidget(FChk, 2, 1);
    auto *bl = new QHBoxLayout;
    auto *ok = new QPushButton(GText(QStringLiteral("BtnOk"), QStringLiteral("OK")), f);
    ok->setObjectName(QStringLiteral("BtnOk"));
    auto *cancel = new QPushButton(GText(QStringLiteral("BtnCancel"), QStringLiteral("Cancel")), f);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    bl->addWidget(ok);
    bl->addWidget(cancel);
    l->addLayout(bl);
    QObject::connect(ok, &QPushButton::clicked, f, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, f, &QDialog::reject);
    // Only a choice by the user triggers this, so SetDlgData calls ComboClick itself after
    // selecting an entry.
    QObject::connect(FCombo, qOverload<int>(&QComboBox::activated), f, [this](int) { ComboClick(); });
    if (QApplication::layoutDirection() == Qt::RightToLeft)
        f->setLayoutDirection(Qt::RightToLeft);
    return f;
}

// Puts the cached rate of the selected currency into the edit, replacing anything typed there. An
// id that is not in the list leaves the edit alone.
void TCurrencyDlg::ComboClick()
{
    auto *c = dynamic_cast<TCurrency *>(FList ? FList->ItemById(FCombo->currentData().toUInt()) : nullptr);
    if (c)
        FEdit->setText(QString::number(c->Factor() / 10000) + QLatin1Char('.') +
                       QStringLiteral("%1").arg(c->Factor() % 10000, 4, 10, QLatin1Char('0')));
}

void TCurrencyDlg::SetDlgData()
{
    FList = CacheManager().GetListByKey(10);
    FCombo->clear();
    TBiRecordStrings lines;
    FList->FillStrings(lines, FLang);
    for (const TBiRecordEntry &e : lines)
        FCombo->addItem(e.Text, e.Record ? e.Record->Id() : 0u);
    // Without a preset currency, id 1 is looked for; if the id is not in the combo, qMax turns the
    // -1 into the first entry.
    const quint32 id = FCurrencySet ? FCurrency->Id() : 1;
    FCombo->setCurrentIndex(qMax(0, FCombo->findData(id)));
    ComboClick();
    // Must follow ComboClick, which has just written the cached rate: a currency given by the
    // caller may carry a different rate, and that one should be shown.
    if (FCurrencySet && FCurrency->Id() == id)
        FEdit->setText(QString::number(FCurrency->Factor() / 10000) + QLatin1Char('.') +
                       QStringLiteral("%1").arg(FCurrency->Factor() % 10000, 4, 10, QLatin1Char('0')));
    FChk->setChecked(FAutoUpdate);
}

void TCurrencyDlg::GetDlgData()
{
    FAutoUpdate = FChk->isChecked();
    auto *c = dynamic_cast<TCurrency *>(FList ? FList->ItemById(FCombo->currentData().toUInt()) : nullptr);
    if (!c)
        return;
    // Copies the cached currency first, rate included, and then lets the typed rate replace it.
    // "3.75" sets 37500, while text that is not a number leaves the cached rate.
    TAbstractBiNames::DoCopy(c, FCurrency.get());
    qint64 f = 0;
    if (TextToFactor(FEdit->text(), f))
        FCurrency->SetFactor(f);
    FCurrencySet = true;
    // Comes after SetFactor so that the typed rate is the one stored. Without the tick the rate
    // lives only in this dialog's FCurrency.
    if (FAutoUpdate)
        FCurrency->UpdateDbFactor();
}

// ---- registration ----------------------------------------------------------------------

void registerMasterData()
{
    // Each class is registered under a text equal to its own name, so renaming a class means
    // changing the text beside it as well.
    RegisterCacheList<TCacheLstCurrency>(QStringLiteral("TCacheLstCurrency"));
    RegisterFormClass<TGnrl_FrmCurrency>(QStringLiteral("TGnrl_FrmCurrency"), true);
    RegisterFormClass<TGnrl_FrmWorkerTypes>(QStringLiteral("TGnrl_FrmWorkerTypes"), true);
    RegisterFormClass<TGnrl_FrmWorkers>(QStringLiteral("TGnrl_FrmWorkers"), true);
}
