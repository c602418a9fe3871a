/*
 * Each editor here ties a box of code and names, plus a few controls of its own, to the numbered
 * fields of one table through a TBounder, and leaves moving and saving to TFrmSingleTable.
 * Constructors only build controls and bindings; FormCreate then opens the table through
 * SalesEngine, shows the last record and sets up the input order. The bounder's hooks adjust
 * values on their way to the controls and, for numbers, on the way back. Overrides of the save and
 * delete steps turn away protected records before the base class acts.
 */
#include "trade/forms/SaleMasterForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <cmath>

#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/Bounder.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/ComboValues.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/AbstractQuery.h"
#include "stores/forms/StoreFormTexts.h"
#include "trade/SalesEngine.h"
#include "trade/forms/FreezCustForms.h"
#include "trade/forms/PriceSettingsForms.h"
#include "trade/forms/VatSliceForms.h"

namespace {

void WarnSystem()
{
    MsgWarn(masterdata::GText(QStringLiteral("MsgCantDelSystem"), QStringLiteral("A system record cannot be deleted"),
                              QStringLiteral("لا يمكن حذف سجل النظام")));
}

// Binds the table, opens it and shows its last record; false when it could not be read.
bool OpenAndShowLast(TFrmSingleTable *F, TAbstractTable *Table, TBounder *Bounder, QLineEdit *Key, bool Opened)
{
    // The table's open call has already run in the caller, and Opened carries its result. Binding
    // therefore comes after the attempt but does not depend on its success.
    F->SetBasicData(Table, Key, 1);
    // Bound also when the table cannot be read now: it is read once the server is back.
    Bounder->SetRecordSet(Table);
    if (!Opened)
        return false;
    // After a failed read the bounder is not enabled and no move is made.
    Bounder->SetEnabled(true);
    if (Table->GetRowCount() > 0)
        F->DoMove(3);
    // An empty table also gives true, so a caller that cares must check the row count itself, as
    // the additions and deductions window does.
    return true;
}

// More holds the window's own controls, which follow the code and the two names. The code is
// entered in Latin like the Latin name, whatever the language of the window.
void SetKeys(TBaseForm *F, TStoreMasterBox &B, const QList<QWidget *> &More = {})
{
    QList<QWidget *> tabs{B.EdtCode, B.EdtNameA, B.EdtNameL};
    tabs += More;
    F->AddTabControls(tabs);
    F->AddLangControl(B.EdtCode, loLatin);
    F->AddLangControl(B.EdtNameA, loArabic);
    F->AddLangControl(B.EdtNameL, loLatin);
}

// The C locale gives a dot and no group separators in any interface language, so 1234.5 becomes
// 1234.500 and can be read back by KeepStoredNumber.
QString ValueText(double V)
{
    return QLocale::c().toString(V, 'f', 3);
}

} // namespace

// Must run before the text reaches the edit, because QLineEdit cuts a text to its limit: with a
// limit of 50 and a stored text of 64 characters the limit becomes 64. It only ever grows, so a
// later shorter record keeps the wider limit. Controls that are not line edits are passed over.
void KeepStoredText(QWidget *Control, const QVariant &Value)
{
    auto *e = qobject_cast<QLineEdit *>(Control);
    const qsizetype n = Value.toString().size();
    if (e && n > e->maxLength())
        e->setMaxLength(int(n));
}

// Value comes in as the edit's text and goes out as what the field is to hold. Decimals must equal
// the number of decimals the edit shows, or an untouched value would look changed.
void KeepStoredNumber(QVariant &Value, const QVariant &Stored, bool IsNew, int Decimals)
{
    bool ok = false;
    const double typed = QLocale::c().toDouble(Value.toString().trimmed(), &ok);
    if (!ok) {
        // Not a number: the save's check names the field; an empty field is 0.
        if (Value.toString().trimmed().isEmpty())
            Value = QStringLiteral("0");
        return;
    }
    const QLocale c = QLocale::c();
    // Both sides are compared as text at the edit's precision. With 3 decimals a stored 1.23456 is
    // shown as 1.235; reading back 1.235 gives the same text, so 1.23456 is kept. Typing 1.24
    // gives 1.240, which differs, and 1.2400 goes in. A new record has no stored value to keep, so
    // it takes the typed one.
    if (!IsNew && c.toString(Stored.toDouble(), 'f', Decimals) == c.toString(typed, 'f', Decimals))
        Value = Stored;
    else
        Value = c.toString(typed, 'f', 4);
}

// ---------------------------------------------------------------- flags

TSale_FrmFlags::TSale_FrmFlags(QWidget *AOwner) : TFrmFlagsBase(false, AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmFlags"));
}

// ---------------------------------------------------------------- additions and deductions

TSale_FrmAddsCutsBase::TSale_FrmAddsCutsBase(bool IsAdds, QWidget *AOwner) : TFrmSingleTable(AOwner), FIsAdds(IsAdds)
{
    // Build comes first: the controls below are children of the group box it makes.
    Box.Build(Body());
    EdtValue = new TMyFloatEdit(Box.GroupBox1);
    EdtValue->setObjectName(QStringLiteral("EdtValue"));
    EdtValue->SetFilterType(eftNumFloat);
    EdtValue->SetDecimals(3);
    Box.AddRow(EdtValue, "LblValue");
    CmbValueFlag = new QComboBox(Box.GroupBox1);
    CmbValueFlag->setObjectName(QStringLiteral("CmbValueFlag"));
    Box.AddRow(CmbValueFlag, "LblValueFlag");
    if (FIsAdds) {
        cmbEffect = new QComboBox(Box.GroupBox1);
        cmbEffect->setObjectName(QStringLiteral("cmbEffect"));
        // Entry 0: the addition goes to a ledger account; entry 1: to the customer or supplier.
        cmbEffect->addItem(QString(), 0);
        cmbEffect->addItem(QString(), 1);
        Box.AddRow(cmbEffect, "LblEffect");
    }
    // Never seen by the user, but bound all the same, so that each record's system mark passes
    // through OnBoundPut and can lock the value type.
    chkSystem = Box.AddCheck("chkSystem");
    chkSystem->hide();
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Box.BindNames(Bounder1);
    // The numbers are field positions in the table. Fields 4 and 6 are also read by number in
    // OnBoundGet and IsSystemRecord, so a change of the table's field order must be followed there
    // too.
    Bounder1->AddItem(EdtValue, 4);
    Bounder1->AddItem(CmbValueFlag, 5);
    Bounder1->AddItem(chkSystem, 6);
    if (cmbEffect)
        Bounder1->AddItem(cmbEffect, 7);
    // Runs for each bound control as a record is shown. An empty value is shown as 0.000 and 2.5
    // as 2.500.
    Bounder1->OnBoundPut = [this](QWidget *C, QVariant &V) {
        KeepStoredText(C, V);
        if (C == EdtValue)
            V = ValueText(V.toString().trimmed().isEmpty() ? 0.0 : V.toDouble());
        // After every move (and on a new record, whose flag is 0) the value type is open only
        // on a record of the user's.
        if (C == chkSystem)
            CmbValueFlag->setEnabled(V.toString().trimmed().toLongLong() == 0);
    };
    // The 3 here has to agree with SetDecimals(3) and with ValueText, which fix what the edit
    // shows.
    Bounder1->OnBoundGet = [this](QWidget *C, QVariant &V) {
        if (C == EdtValue)
            KeepStoredNumber(V, Table1->GetFieldValue(4), IsNewRecord(), 3);
    };
    SetBounder(Bounder1);
}

void TSale_FrmAddsCutsBase::FormCreate()
{
    TFrmSingleTable::FormCreate();
    // The list is filled before the table is opened, so the first record shown finds its value
    // type among the entries.
    FillValueFlags();
    const bool opened = FIsAdds ? SalesEngine::OpenTable_Adds(Table1) : SalesEngine::OpenTable_Cuts(Table1);
    // An empty table starts a new record at once. One that could not be read does not, as its rows
    // are merely unknown.
    if (OpenAndShowLast(this, Table1, Bounder1, Box.EdtCode, opened) && Table1->GetRowCount() == 0)
        DoNew();
    SetKeys(this, Box, {EdtValue, CmbValueFlag});
    ShowRecordStatus();
}

void TSale_FrmAddsCutsBase::FillValueFlags()
{
    // The types a user may choose: the system-only ones are left out.
    TSimpleStringList l;
    SalesEngine::LoadList_DocAddsCutsFlags(l, true);
    // The choice is remembered by value, not by position, since the entries may stand elsewhere
    // after the refill. Having no choice is remembered separately, because a value alone could not
    // express it.
    const qint64 current = GetComboValue(CmbValueFlag);
    const bool had = CmbValueFlag->currentIndex() >= 0;
    // Keeps the combo from announcing index changes while the list is replaced and the old choice
    // put back.
    const QSignalBlocker block(CmbValueFlag);
    FillComboValues(CmbValueFlag, l);
    if (had)
        SetComboValue(CmbValueFlag, current);
}

void TSale_FrmAddsCutsBase::LangChanged()
{
    // The base class changes its language first; the refill then keeps the value type chosen on
    // the current record.
    TFrmSingleTable::LangChanged();
    FillValueFlags();
}

// Reads the mark from the table, not from the hidden check box. A new record, a missing table and
// an empty one are ruled out before field 6 is read, and a blank mark counts as 0, an ordinary
// record.
bool TSale_FrmAddsCutsBase::IsSystemRecord()
{
    return !IsNewRecord() && WorkTable() && WorkTable()->GetRowCount() > 0
           && WorkTable()->GetFieldValue(6).toString().trimmed().toLongLong() != 0;
}

bool TSale_FrmAddsCutsBase::IsModified()
{
    // A system record is never offered for saving.
    if (IsSystemRecord())
        return false;
    return TFrmSingleTable::IsModified();
}

bool TSale_FrmAddsCutsBase::DoSave()
{
    // Refused without a message, unlike a delete, since IsModified already reports such a record
    // as unchanged.
    if (IsSystemRecord())
        return false;
    return TFrmSingleTable::DoSave();
}

bool TSale_FrmAddsCutsBase::DoDelete()
{
    if (IsSystemRecord()) {
        WarnSystem();
        return false;
    }
    return TFrmSingleTable::DoDelete();
}

void TSale_FrmAddsCutsBase::LoadFormStrings()
{
    // The first text of each entry is the object name of a control, so renaming a control means
    // changing it here as well.
    ApplyFormTexts(this, FLang,
                   {{"LblCode", "Code", "الكــود"},
                    {"LblNameA", "Arabic name", "الاسم العربي"},
                    {"LblNameL", "Latin name", "الاسم اللاتيني"},
                    {"LblValue", "Value", "القيمة"},
                    {"LblValueFlag", "Value type", "نوع القيمة"},
                    {"LblEffect", "Effect", "التأثير"}});
    if (FIsAdds)
        ApplyFormTexts(this, FLang, {{"", "Invoice Additions", "اضافات الفواتير"}});
    else
        ApplyFormTexts(this, FLang, {{"", "Invoice Deductions", "استقطاعات الفواتير"}});
    // The constructor added both entries blank; only their texts are set here, by position, while
    // the data values 0 and 1 stay as they are.
    if (cmbEffect) {
        const bool ar = FLang == loArabic;
        cmbEffect->setItemText(0, ar ? QStringLiteral("حسابات") : QStringLiteral("Accounts"));
        cmbEffect->setItemText(1, ar ? QStringLiteral("عملاء / موردين") : QStringLiteral("Customers / suppliers"));
    }
    TFrmSingleTable::LoadFormStrings();
}

TSale_FrmAdds::TSale_FrmAdds(QWidget *AOwner) : TSale_FrmAddsCutsBase(true, AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmAdds"));
}

void TSale_FrmAdds::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3005;
    ADesignLang = loLatin;
}

// With false the effect combo is never made, field 7 stays unbound, and FormCreate opens the
// deductions table.
TSale_FrmCuts::TSale_FrmCuts(QWidget *AOwner) : TSale_FrmAddsCutsBase(false, AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmCuts"));
}

void TSale_FrmCuts::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3006;
    ADesignLang = loLatin;
}

// ---------------------------------------------------------------- customer groups

TSale_FrmCustGroups::TSale_FrmCustGroups(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmCustGroups"));
    Box.Build(Body());
    ChkDeleted = Box.AddCheck("ChkDeleted");
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Box.BindNames(Bounder1);
    // Since no group can be deleted, this mark is the way to retire one.
    Bounder1->AddItem(ChkDeleted, 4);
    Bounder1->OnBoundPut = [](QWidget *C, QVariant &V) { KeepStoredText(C, V); };
    SetBounder(Bounder1);
}

void TSale_FrmCustGroups::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3002;
    ADesignLang = loLatin;
}

void TSale_FrmCustGroups::FormCreate()
{
    TFrmSingleTable::FormCreate();
    // An empty table leaves the window without a record: groups are not added here.
    OpenAndShowLast(this, Table1, Bounder1, Box.EdtCode, SalesEngine::OpenTable_CustGroups(Table1));
    // The result of the open is not needed: DoNew does nothing in this window, and the input order
    // and status are set up in either case.
    SetKeys(this, Box, {ChkDeleted});
    ShowRecordStatus();
}

bool TSale_FrmCustGroups::DoDelete()
{
    // Refuses whatever the record is, without looking at it; the window has no system mark of its
    // own.
    WarnSystem();
    return false;
}

void TSale_FrmCustGroups::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Customer Groups", "مجموعات العملاء"},
                    {"LblCode", "Group code", "كود المجموعة"},
                    {"LblNameA", "Arabic name", "الاسم العربي"},
                    {"LblNameL", "Latin name", "الاسم اللاتيني"},
                    {"ChkDeleted", "Group out of use", "مجموعة غير مستخدمة"}});
    TFrmSingleTable::LoadFormStrings();
}

// ---------------------------------------------------------------- customer types

TSale_FrmCustTypes::TSale_FrmCustTypes(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Sale_FrmCustTypes"));
    Box.Build(Body());
    ChkSystem = Box.AddCheck("ChkSystem");
    // Bound but hidden: the mark matters only to DoDelete, which reads it from the table.
    ChkSystem->hide();
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Box.BindNames(Bounder1);
    Bounder1->AddItem(ChkSystem, 4);
    Bounder1->OnBoundPut = [](QWidget *C, QVariant &V) { KeepStoredText(C, V); };
    SetBounder(Bounder1);
}

void TSale_FrmCustTypes::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 3001;
    ADesignLang = loLatin;
}

void TSale_FrmCustTypes::FormCreate()
{
    TFrmSingleTable::FormCreate();
    // The customer lists and windows reload their types on this message.
    SetNotifyMsgId(1046);
    OpenAndShowLast(this, Table1, Bounder1, Box.EdtCode, SalesEngine::OpenTable_CustTypes(Table1));
    SetKeys(this, Box);
    ShowRecordStatus();
}

void TSale_FrmCustTypes::BeforeSave()
{
    // Every type saved here is a type of customers.
    if (Table1)
        Table1->SetFieldValue(5, 1);
}

bool TSale_FrmCustTypes::DoSave()
{
    // Field 5 has no control in this window, so it is written straight into the table, before the
    // base class saves the record.
    BeforeSave();
    return TFrmSingleTable::DoSave();
}

bool TSale_FrmCustTypes::DoDelete()
{
    // Only stored records are checked, so dropping a new one is left to the base class. A system
    // type may still be edited and saved, unlike a system addition or deduction.
    if (!IsNewRecord() && Table1->GetRowCount() > 0 && Table1->GetFieldValue(4).toString().trimmed().toLongLong() != 0) {
        WarnSystem();
        return false;
    }
    return TFrmSingleTable::DoDelete();
}

void TSale_FrmCustTypes::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Customer Types", "ملف أنواع العملاء"},
                    {"LblCode", "Type code", "كود النوع"},
                    {"LblNameA", "Arabic name", "الاسم العربي"},
                    {"LblNameL", "Latin name", "الاسم اللاتيني"}});
    TFrmSingleTable::LoadFormStrings();
}

// ---------------------------------------------------------------- registration

void RegisterSaleMasterForms()
{
    RegisterFormClass<TSale_FrmFlags>(QStringLiteral("TSale_FrmFlags"), true);
    RegisterFormClass<TSale_FrmAdds>(QStringLiteral("TSale_FrmAdds"), true);
    RegisterFormClass<TSale_FrmCuts>(QStringLiteral("TSale_FrmCuts"), true);
    RegisterFormClass<TSale_FrmCustGroups>(QStringLiteral("TSale_FrmCustGroups"), true);
    RegisterFormClass<TSale_FrmCustTypes>(QStringLiteral("TSale_FrmCustTypes"), true);
    // The other master windows of sales are registered along with these, so one call covers them
    // all.
    RegisterVatSliceForms();
    RegisterPriceSettingsForms();
    RegisterFreezCustForms();
}
