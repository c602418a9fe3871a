/*
 * Builds the store module's master windows: item categories, groups, properties, units, item cost
 * centres and stores, and the dialog that edits a property's values. A master window's constructor
 * makes the controls and binds them to field numbers; FormCreate then opens the table through
 * StoreEngine and hands it to OpenAndShow, which shows the last record. Deleting tests the shown
 * record first and leaves the deletion itself to the base class. The values dialog works
 * differently: it edits a record set in memory through grid callbacks and writes it back on Save.
 */
#include "stores/forms/StoreMasterForms.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/MemoryRecordSet.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreEngine.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

TAppBaseEngine *Eng()
{
    return CurrentAppEngine();
}

QString GlobalText(const QString &Key)
{
    // Without the helper the key itself is shown, so a message is not blank.
    return AppBaseHelper ? AppBaseHelper->GlobalTexts_(Key) : Key;
}

// Whether a count query finds rows; a query that fails counts as used, so nothing is
// deleted on a guess.
bool Used(const QString &Sql)
{
    TAbstractDbEngine *e = Eng() ? Eng()->DbEngine() : nullptr;
    if (!e)
        return true;
    const QVariant v = e->GetValue(Sql, 0);
    // An invalid value stands for a failed query and gives true, as a count above 0 does; a count
    // of 0 is the one result that lets the deletion go on.
    return !v.isValid() || v.toString().toLongLong() > 0;
}

void WarnUsed(TSimpleBaseForm *F)
{
    MsgWarn(FormMsg(F, QStringLiteral("MsgCantDelUsed"), "The record is used and cannot be deleted",
                    "لا يمكن حذف السجل لأنه مستخدم"));
}

// The three list columns of every master window: code and the two names under the
// captions of their labels.
void CodeNameColumns(QWidget *F, QList<TFrmSingleTable::TRepColumn> &Cols)
{
    // The order of the labels must follow the field order of BindNames: column 0 shows field 1
    // (code), column 1 field 2 (Arabic name), column 2 field 3 (Latin name). Field 0 is the record
    // id and is not listed. Captions are read from the labels at the time of the call, so they
    // come out in the window's current language.
    const char *labels[] = {"LblCode", "LblNameA", "LblNameL"};
    const int widths[] = {20, 40, 40};
    for (int i = 0; i < Cols.size() && i < 3; ++i) {
        const QLabel *l = F->findChild<QLabel *>(QLatin1String(labels[i]));
        Cols[i].Width = widths[i];
        Cols[i].FieldIndex = i + 1;
        Cols[i].Alignment = 3;
        Cols[i].Caption = l ? l->text() : QString();
    }
}

const std::initializer_list<TFormText> &BoxTexts()
{
    // The list is static because a reference to it is returned: the array behind an
    // initializer_list lives as long as the list object it initializes, here until the program
    // ends.
    static const std::initializer_list<TFormText> t = {
        {"LblCode", "Code", "الرقم"},
        {"LblNameA", "Arabic name", "الاسم العربي"},
        {"LblNameL", "Latin name", "الاسم اللاتيني"},
    };
    return t;
}

// Binds the table of a master window, opens it and shows its last record.
void OpenAndShow(TFrmSingleTable *F, TAbstractTable *Table, TBounder *Bounder, QLineEdit *Key, bool Opened)
{
    // Field 1 is the code, the same field BindNames ties to the key control. The callers open the
    // table while passing Opened, so it has been read, or has failed, before this line.
    F->SetBasicData(Table, Key, 1);
    // Bound also when the table cannot be read now: it is read once the server is back.
    Bounder->SetRecordSet(Table);
    if (Opened) {
        Bounder->SetEnabled(true);
        // Last is called when there is a row to go to, but PutData runs for an empty table too, so
        // the controls then follow the table's empty state.
        if (Table->GetRowCount() > 0)
            Table->Last();
        Bounder->PutData();
        F->RefreshCode();
    }
}

void SetKeys(TBaseForm *F, TStoreMasterBox &B, const QList<QWidget *> &More = {})
{
    // The three common controls come first in the tab order and those of More follow in the order
    // given. The keyboard language is set here for the common three; a window with further
    // language fields adds them itself, as the stores window does.
    QList<QWidget *> tabs{B.EdtCode, B.EdtNameA, B.EdtNameL};
    tabs += More;
    F->AddTabControls(tabs);
    F->AddLangControl(B.EdtCode, loLatin);
    F->AddLangControl(B.EdtNameA, loArabic);
    F->AddLangControl(B.EdtNameL, loLatin);
}

} // namespace

// ---------------------------------------------------------------- the box

void TStoreMasterBox::Build(QWidget *Body, int CodeLen, int NameLen)
{
    // Must run before AddEdit, AddRow or AddCheck, since they put their widgets into the GroupBox1
    // and Grid made here. The stretch on both sides keeps the box in the middle of the window.
    auto *outer = new QHBoxLayout(Body);
    GroupBox1 = new QGroupBox(Body);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    outer->addStretch(1);
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    Grid = new QGridLayout(GroupBox1);
    EdtCode = AddEdit("EdtCode", "LblCode", CodeLen);
    EdtNameA = AddEdit("EdtNameA", "LblNameA", NameLen);
    EdtNameL = AddEdit("EdtNameL", "LblNameL", NameLen);
}

TMyEdit *TStoreMasterBox::AddEdit(const char *Name, const char *LabelName, int MaxLen)
{
    auto *e = new TMyEdit(GroupBox1);
    e->setObjectName(QLatin1String(Name));
    e->setMaxLength(MaxLen);
    e->setMinimumWidth(220);
    AddRow(e, LabelName);
    return e;
}

void TStoreMasterBox::AddRow(QWidget *W, const char *LabelName)
{
    auto *l = new QLabel(GroupBox1);
    // The label gets no text here. ApplyFormTexts finds it later by this object name, so the name
    // must match the entry in the window's text list.
    l->setObjectName(QLatin1String(LabelName));
    l->setBuddy(W);
    Grid->addWidget(l, Rows, 0);
    Grid->addWidget(W, Rows, 1);
    ++Rows;
}

void TStoreMasterBox::BindNames(TBounder *Bounder)
{
    // Field 0 is left out because it holds the record id. A window's own controls go on from field
    // 4, in the order of the table's columns.
    Bounder->AddItem(EdtCode, 1);
    Bounder->AddItem(EdtNameA, 2);
    Bounder->AddItem(EdtNameL, 3);
}

QCheckBox *TStoreMasterBox::AddCheck(const char *Name)
{
    auto *c = new QCheckBox(GroupBox1);
    c->setObjectName(QLatin1String(Name));
    // A check box carries its own caption, so it takes column 1 with no label beside it. Rows
    // moves on even if the caller hides the box, which keeps the next control off this row.
    Grid->addWidget(c, Rows++, 1);
    return c;
}

// ---------------------------------------------------------------- item categories

TStore_FrmItemTypes::TStore_FrmItemTypes(QWidget *AOwner) : TFrmSingleTable2(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemTypes"));
    Box.Build(Body());
    EdtVat = Box.AddEdit("EdtVat", "LblVat", 12);
    EdtVat->SetFilterType(eftNumFloat);
    LblVat = Box.GroupBox1->findChild<QLabel *>(QStringLiteral("LblVat"));
    BtnApplyVat = new QPushButton(Box.GroupBox1);
    BtnApplyVat->setObjectName(QStringLiteral("BtnApplyVat"));
    Box.Grid->addWidget(BtnApplyVat, Box.Rows++, 1);
    ChkSystem = Box.AddCheck("ChkSystem");
    // The box is hidden but still bound to field 4, so it follows the shown record and DoDelete
    // can read the system mark from it.
    ChkSystem->hide();
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Box.BindNames(Bounder1);
    Bounder1->AddItem(ChkSystem, 4);
    Bounder1->AddItem(EdtVat, 5);
    // The percent as typed, without the column's trailing zeros; empty is 0.
    Bounder1->OnBoundPut = [this](QWidget *C, QVariant &V) {
        // With four decimals the text ends in zeros that the pattern cuts off: 15 becomes
        // "15.0000" and then "15", 7.5 becomes "7.5000" and then "7.5", and 10 stays "10" because
        // its zero is followed by the point. The C locale keeps the decimal sign a point whatever
        // the user's settings.
        if (C == EdtVat && !V.toString().trimmed().isEmpty())
            V = QLocale::c().toString(V.toString().toDouble(), 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    };
    Bounder1->OnBoundGet = [this](QWidget *C, QVariant &V) {
        if (C == EdtVat && V.toString().trimmed().isEmpty())
            V = 0;
    };
    SetBounder(Bounder1);
    connect(BtnApplyVat, &QPushButton::clicked, this, [this] { ApplyVatToItems(); });
}

void TStore_FrmItemTypes::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 203;
    ADesignLang = loLatin;
}

void TStore_FrmItemTypes::FormCreate()
{
    TFrmSingleTable2::FormCreate();
    SetNotifyMsgId(1045);
    OpenAndShow(this, Table1, Bounder1, Box.EdtCode, StoreEngine::OpenTable_ItemTypes(Table1));
    SetKeys(this, Box);
    const bool useVat = AppHelper && AppHelper->UseVat();
    const QString opt = AppBaseHelper ? AppBaseHelper->SettingValue(QStringLiteral("VatOptionsItem")) : QString();
    // An unset option counts as 2, so the percent can be edited unless the option is explicitly 0.
    // Visibility is a separate matter: without VAT the controls are hidden, while with VAT and
    // option 0 they show but are disabled.
    const bool vatByItem = (opt.isEmpty() ? 2 : opt.toInt()) != 0;
    EdtVat->setVisible(useVat);
    LblVat->setVisible(useVat);
    BtnApplyVat->setVisible(useVat);
    EdtVat->setEnabled(vatByItem);
    BtnApplyVat->setEnabled(vatByItem);
    ShowRecordStatus();
}

void TStore_FrmItemTypes::LoadFormStrings()
{
    ApplyFormTexts(this, FLang, {{"", "Item Types", "أنواع الأصناف"}, {"LblVat", "VAT %", "نسبة الضريبة %"},
                                 {"BtnApplyVat", "Apply to the items", "تطبيق على الأصناف"}});
    // The shared labels have names of their own, so the order of these two calls does not matter;
    // the base call must stay last for stored texts to win.
    ApplyFormTexts(this, FLang, BoxTexts());
    TFrmSingleTable2::LoadFormStrings();
}

void TStore_FrmItemTypes::NewCode(QString &Code)
{
    Code = StoreEngine::NewItemTypeCode();
}

void TStore_FrmItemTypes::NewRecordDefaults()
{
    TFrmSingleTable2::NewRecordDefaults();
    // Three cases: without VAT the percent is 0; with VAT and option 0, where the box is disabled,
    // it is the general percentage, or 5 when that is unset; with another option the box stays as
    // the base class left it, for the user to fill in.
    if (!AppHelper || !AppHelper->UseVat()) {
        EdtVat->setText(QStringLiteral("0"));
    } else {
        const QString opt = AppBaseHelper->SettingValue(QStringLiteral("VatOptionsItem"));
        if ((opt.isEmpty() ? 2 : opt.toInt()) == 0) {
            const QString pc = AppBaseHelper->SettingValue(QStringLiteral("VatPercentage"));
            EdtVat->setText(pc.isEmpty() ? QStringLiteral("5") : pc);
        }
    }
}

bool TStore_FrmItemTypes::DoDelete()
{
    // A record not yet saved has no id to test or delete, and an empty or closed table has no
    // current row for GetFieldValue to read.
    if (IsNewRecord() || !Table1->Active() || Table1->GetRowCount() == 0)
        return false;
    // The system mark is tested before the usage count, so a system category is refused without a
    // query and with its own message.
    if (ChkSystem->isChecked()) {
        MsgWarn(GlobalText(QStringLiteral("MsgCantDelSystem")));
        return false;
    }
    // Items keep their category by id: a category in use stays.
    if (Used(QStringLiteral("SELECT COUNT(*) FROM stor_items WHERE ItemCatId=%1").arg(Table1->GetFieldValue(0).toLongLong()))) {
        WarnUsed(this);
        return false;
    }
    return TFrmSingleTable2::DoDelete();
}

void TStore_FrmItemTypes::ApplyVatToItems()
{
    if (IsNewRecord() || !Table1->Active() || Table1->GetRowCount() == 0)
        return;
    // The category's id is all that is passed on; the percent standing in the box is not part of
    // the call. That is why a new record, which has no id yet, is turned away above.
    if (StoreEngine::ApplayItemsVat(quint32(Table1->GetFieldValue(0).toLongLong()))) {
        if (AppBaseHelper)
            AppBaseHelper->Msg_Done();
    } else {
        MsgError(GlobalText(QStringLiteral("Error")));
    }
}

void TStore_FrmItemTypes::GetRepData(QList<TRepColumn> &Cols)
{
    CodeNameColumns(this, Cols);
}

// ---------------------------------------------------------------- item groups

TStore_FrmItemGroups::TStore_FrmItemGroups(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemGroups"));
    Box.Build(Body());
    // This box stays visible, unlike the system boxes of the other windows: marking a group as out
    // of use is the way to retire it, because DoDelete refuses every group.
    ChkDeleted = Box.AddCheck("ChkDeleted");
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Box.BindNames(Bounder1);
    Bounder1->AddItem(ChkDeleted, 4);
    SetBounder(Bounder1);
}

void TStore_FrmItemGroups::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 204;
    ADesignLang = loLatin;
}

void TStore_FrmItemGroups::FormCreate()
{
    TFrmSingleTable::FormCreate();
    SetNotifyMsgId(1046);
    OpenAndShow(this, Table1, Bounder1, Box.EdtCode, StoreEngine::OpenTable_ItemGroups(Table1));
    SetKeys(this, Box);
    ShowRecordStatus();
}

void TStore_FrmItemGroups::LoadFormStrings()
{
    ApplyFormTexts(this, FLang, {{"", "Item Groups", "مجموعات الأصناف"}, {"ChkDeleted", "Out of use", "غير مستخدمة"}});
    ApplyFormTexts(this, FLang, BoxTexts());
    TFrmSingleTable::LoadFormStrings();
}

bool TStore_FrmItemGroups::DoDelete()
{
    // Refuses without looking at the record, and never calls the base class, so no group is
    // deleted from this window.
    MsgWarn(GlobalText(QStringLiteral("MsgCantDelSystem")));
    return false;
}

void TStore_FrmItemGroups::GetRepData(QList<TRepColumn> &Cols)
{
    CodeNameColumns(this, Cols);
}

// ---------------------------------------------------------------- properties

TStore_FrmProps::TStore_FrmProps(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmProps"));
    Box.Build(Body());
    ChkShowInDocs = Box.AddCheck("ChkShowInDocs");
    ChkShowInDocs->hide();
    BtnValues = new QPushButton(Box.GroupBox1);
    // The button is found by this name when the texts are applied, like the labels.
    BtnValues->setObjectName(QStringLiteral("BtnValues"));
    Box.Grid->addWidget(BtnValues, Box.Rows++, 1);
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Box.BindNames(Bounder1);
    Bounder1->AddItem(ChkShowInDocs, 4);
    SetBounder(Bounder1);
    connect(BtnValues, &QPushButton::clicked, this, [this] { EditValues(); });
}

void TStore_FrmProps::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 209;
    ADesignLang = loLatin;
}

void TStore_FrmProps::FormCreate()
{
    TFrmSingleTable::FormCreate();
    SetNotifyMsgId(1041);
    OpenAndShow(this, Table1, Bounder1, Box.EdtCode, StoreEngine::OpenTable_Props(Table1));
    SetKeys(this, Box);
    ShowRecordStatus();
}

void TStore_FrmProps::LoadFormStrings()
{
    ApplyFormTexts(this, FLang, {{"", "Item Properties", "خصائص الأصناف"}, {"BtnValues", "Values...", "القيم..."}});
    ApplyFormTexts(this, FLang, BoxTexts());
    TFrmSingleTable::LoadFormStrings();
}

void TStore_FrmProps::EditValues()
{
    // The values belong to the property's id, so the property must be saved before its values can
    // be edited.
    if (IsNewRecord() || !Table1->Active() || Table1->GetRowCount() == 0)
        return;
    const quint32 id = quint32(Table1->GetFieldValue(0).toLongLong());
    // Field 3 is the Latin name and field 2 the Arabic one, the same numbers as in BindNames. The
    // name is just shown at the top of the dialog; the id is what ties the values to the property.
    const QString name = (FLang == loLatin ? Table1->GetFieldValue(3) : Table1->GetFieldValue(2)).toString();
    // The pointer owns the dialog and deletes it when the method ends, so each opening starts with
    // a new one. LoadPropData must come before exec, which does not return until the dialog is
    // closed.
    std::unique_ptr<TStore_FrmPropsV> dlg(MakeForm<TStore_FrmPropsV>(this));
    dlg->LoadPropData(id, name);
    dlg->exec();
}

void TStore_FrmProps::GetRepData(QList<TRepColumn> &Cols)
{
    CodeNameColumns(this, Cols);
}

// ---------------------------------------------------------------- units

TStore_FrmUnits::TStore_FrmUnits(QWidget *AOwner) : TFrmSingleTable2(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmUnits"));
    Box.Build(Body());
    ChkSystem = Box.AddCheck("ChkSystem");
    ChkSystem->hide();
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Box.BindNames(Bounder1);
    Bounder1->AddItem(ChkSystem, 4);
    SetBounder(Bounder1);
}

void TStore_FrmUnits::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 201;
    ADesignLang = loLatin;
}

bool TStore_FrmUnits::OpenMyTable()
{
    return StoreEngine::OpenTable_Units(Table1);
}

bool TStore_FrmUnits::RecordUsed(qint64 Id)
{
    // The two counts are added so that one query covers items and document lines: a unit with 0
    // items and 3 lines gives 3 and is kept. The single arg call fills both places marked %1.
    return Used(QStringLiteral("SELECT (SELECT COUNT(*) FROM stor_it_units WHERE UnitId=%1) + (SELECT COUNT(*) FROM "
                               "doc_det WHERE UnitId=%1)")
                    .arg(Id));
}

void TStore_FrmUnits::FormCreate()
{
    TFrmSingleTable2::FormCreate();
    // FormCreate is shared with the item cost centres window, whose form id is 238. Units
    // therefore notify with 1036 and cost centres with 1037.
    SetNotifyMsgId(FormId() == 201 ? 1036 : 1037);
    // OpenMyTable, like RecordUsed in DoDelete, is the part the cost centres window replaces; the
    // rest of the opening is the same for both.
    OpenAndShow(this, Table1, Bounder1, Box.EdtCode, OpenMyTable());
    SetKeys(this, Box);
    ShowRecordStatus();
}

void TStore_FrmUnits::LoadFormStrings()
{
    ApplyFormTexts(this, FLang, {{"", "Units", "الوحدات"}});
    ApplyFormTexts(this, FLang, BoxTexts());
    TFrmSingleTable2::LoadFormStrings();
}

void TStore_FrmUnits::NewCode(QString &Code)
{
    Code = StoreEngine::NewUnitCode();
}

bool TStore_FrmUnits::DoDelete()
{
    if (IsNewRecord() || !Table1->Active() || Table1->GetRowCount() == 0)
        return false;
    // FHasSystem is false in the cost centres window, where the box is bound to no field and says
    // nothing about the record.
    if (FHasSystem && ChkSystem->isChecked()) {
        MsgWarn(GlobalText(QStringLiteral("MsgCantDelSystem")));
        return false;
    }
    if (RecordUsed(Table1->GetFieldValue(0).toLongLong())) {
        WarnUsed(this);
        return false;
    }
    return TFrmSingleTable2::DoDelete();
}

void TStore_FrmUnits::GetRepData(QList<TRepColumn> &Cols)
{
    CodeNameColumns(this, Cols);
}

// ---------------------------------------------------------------- item cost centres

TStore_FrmItemsCc::TStore_FrmItemsCc(QWidget *AOwner) : TStore_FrmUnits(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemsCc"));
    // The system box stays on the window, unbound and unticked.
    auto &items = Bounder1->Items();
    // The base constructor has already bound the box to field 4, so the binding is taken out here,
    // before FormCreate shows a record. remove_if moves the kept bindings to the front and erase
    // drops the rest.
    items.erase(std::remove_if(items.begin(), items.end(), [this](const TBoundItem &i) { return i.BoundControl == ChkSystem; }),
                items.end());
    ChkSystem->setChecked(false);
    FHasSystem = false;
}

void TStore_FrmItemsCc::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 238;
    ADesignLang = loLatin;
}

bool TStore_FrmItemsCc::OpenMyTable()
{
    return StoreEngine::OpenTable_ItemsCc(Table1);
}

bool TStore_FrmItemsCc::RecordUsed(qint64 Id)
{
    // Cost centres are looked for in document lines alone; the base version would test the id as a
    // unit id.
    return Used(QStringLiteral("SELECT COUNT(*) FROM doc_det WHERE CostCenterId=%1").arg(Id));
}

void TStore_FrmItemsCc::LoadFormStrings()
{
    ApplyFormTexts(this, FLang, {{"", "Item Cost Centres", "مراكز تكلفة الأصناف"}});
    ApplyFormTexts(this, FLang, BoxTexts());
    // The units version is skipped on purpose of the title: it would apply its own texts again and
    // put "Units" over the title set above.
    TFrmSingleTable2::LoadFormStrings();
}

// ---------------------------------------------------------------- stores

TStore_FrmStores::TStore_FrmStores(QWidget *AOwner) : TFrmSingleTable(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmStores"));
    Box.Build(Body());
    EdtAddressA = Box.AddEdit("EdtAddressA", "LblAddressA", 60);
    EdtAddressL = Box.AddEdit("EdtAddressL", "LblAddressL", 60);
    EdtPhone = Box.AddEdit("EdtPhone", "LblPhone", 10);
    EdtFax = Box.AddEdit("EdtFax", "LblFax", 10);
    CmbBranch = new QComboBox(Box.GroupBox1);
    CmbBranch->setObjectName(QStringLiteral("CmbBranch"));
    Box.AddRow(CmbBranch, "LblBranch");
    EdtKeeper = new TMyEdit(Box.GroupBox1);
    EdtKeeper->setObjectName(QStringLiteral("EdtKeeper"));
    // Hidden but bound to field 8, so the value goes with the record without being shown. EdtId
    // below is not bound at all; the base class gets it through GetIdControl.
    EdtKeeper->hide();
    EdtId = new TMyEdit(Box.GroupBox1);
    EdtId->setObjectName(QStringLiteral("EdtId"));
    EdtId->hide();
    ChkSystem = Box.AddCheck("ChkSystem");
    ChkSystem->hide();
    Table1 = new TAbstractTable(this);
    Bounder1 = new TBounder(this);
    Box.BindNames(Bounder1);
    Bounder1->AddItem(EdtAddressA, 4);
    Bounder1->AddItem(EdtAddressL, 5);
    Bounder1->AddItem(EdtPhone, 6);
    Bounder1->AddItem(EdtFax, 7);
    Bounder1->AddItem(EdtKeeper, 8);
    Bounder1->AddItem(CmbBranch, 9);
    Bounder1->AddItem(ChkSystem, 10);
    SetBounder(Bounder1);
    SetAuoCodeSetting(QStringLiteral("StoreAutoCode"));
}

void TStore_FrmStores::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 202;
    ADesignLang = loLatin;
}

void TStore_FrmStores::FillBranches()
{
    // The choice is kept by the branch's data, not its position, because the order may differ
    // after loading. If the branch is no longer listed the first one is chosen, and -1 is set for
    // an empty list.
    const QVariant keep = CmbBranch->currentData();
    if (AppBaseHelper)
        AppBaseHelper->LoadUserBranches(CmbBranch, false);
    const int i = CmbBranch->findData(keep);
    CmbBranch->setCurrentIndex(i >= 0 ? i : (CmbBranch->count() > 0 ? 0 : -1));
}

void TStore_FrmStores::FormCreate()
{
    TFrmSingleTable::FormCreate();
    SetNotifyMsgId(1035);
    // The branches must be in the combo before the first record is shown, or the bound combo would
    // have no entry to select for field 9.
    FillBranches();
    OpenAndShow(this, Table1, Bounder1, Box.EdtCode, StoreEngine::OpenTable_Stores(Table1));
    SetKeys(this, Box, {EdtAddressA, EdtAddressL, EdtPhone, EdtFax});
    AddLangControl(EdtAddressA, loArabic);
    AddLangControl(EdtAddressL, loLatin);
    ShowRecordStatus();
}

void TStore_FrmStores::LangChanged()
{
    TFrmSingleTable::LangChanged();
    // The same branches in the new language, the store's branch kept.
    if (CmbBranch && CmbBranch->count() > 0)
        FillBranches();
}

void TStore_FrmStores::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Stores", "المستودعات"},
                    {"LblAddressA", "Arabic address", "العنوان العربي"},
                    {"LblAddressL", "Latin address", "العنوان اللاتيني"},
                    {"LblPhone", "Phone", "الهاتف"},
                    {"LblFax", "Fax", "الفاكس"},
                    {"LblBranch", "Branch", "الفرع"}});
    ApplyFormTexts(this, FLang, BoxTexts());
    TFrmSingleTable::LoadFormStrings();
}

int TStore_FrmStores::ChosenBranch() const
{
    // With no branch selected the result is 0. Both NewId and NewCode pass it on, so the id and
    // code of a new store are asked for under the same branch.
    return CmbBranch->currentIndex() >= 0 ? CmbBranch->currentData().toInt() : 0;
}

QLineEdit *TStore_FrmStores::GetIdControl()
{
    return EdtId;
}

qint64 TStore_FrmStores::NewId()
{
    return StoreEngine::NewStoreId(ChosenBranch());
}

void TStore_FrmStores::NewCode(QString &Code)
{
    Code = StoreEngine::NewStoreCode(ChosenBranch());
}

void TStore_FrmStores::NewRecordDefaults()
{
    TFrmSingleTable::NewRecordDefaults();
    // Starts a new store on the first branch, so that ChosenBranch has a value as long as the list
    // is not empty.
    if (CmbBranch->count() > 0)
        CmbBranch->setCurrentIndex(0);
    EdtKeeper->setText(QStringLiteral("1"));
}

void TStore_FrmStores::PutFocusAfterNew()
{
    // An automatic code needs no typing, so the cursor goes straight to the name in the window's
    // language.
    if (!IsAutoCode())
        Box.EdtCode->setFocus();
    else if (FLang == loLatin)
        Box.EdtNameL->setFocus();
    else
        Box.EdtNameA->setFocus();
}

bool TStore_FrmStores::DoDelete()
{
    if (IsNewRecord() || !Table1->Active() || Table1->GetRowCount() == 0)
        return false;
    if (ChkSystem->isChecked()) {
        MsgWarn(GlobalText(QStringLiteral("MsgCantDelSystem")));
        return false;
    }
    // Document lines keep their store by id: a store in use stays.
    if (Used(QStringLiteral("SELECT COUNT(*) FROM doc_det WHERE StoreId=%1").arg(Table1->GetFieldValue(0).toLongLong()))) {
        WarnUsed(this);
        return false;
    }
    return TFrmSingleTable::DoDelete();
}

void TStore_FrmStores::DoNotifySaved()
{
    // A Latin name of blanks counts as missing. The message below then replaces the base class's
    // notice instead of following it, so the user gets a single message after saving.
    if (!Box.EdtNameL->text().trimmed().isEmpty()) {
        TFrmSingleTable::DoNotifySaved();
        return;
    }
    MsgBox(masterdata::GText(QStringLiteral("MsgSaved")) + QStringLiteral("\\n")
               + masterdata::GText(QStringLiteral("StoreNameLFallsBack"),
                                   QStringLiteral("The store has no Latin name: the English lists and printouts show its "
                                                  "Arabic name. Type a Latin name to give it one."),
                                   QStringLiteral("ليس للمستودع اسم لاتيني: تُظهر القوائم والمطبوعات الإنجليزية اسمه العربي. "
                                                  "أدخل اسماً لاتينياً ليكون له اسمه.")),
           {msbOk}, msiInformation);
}

void TStore_FrmStores::SendAppMsg(int Code, qint64 Value)
{
    // The cached store list is reported as changed before the message goes out, so whoever reacts
    // to the message does so after the list was marked.
    CacheListsChanged({TCacheListStores().CacheKey()});
    TFrmSingleTable::SendAppMsg(Code, Value);
}

void TStore_FrmStores::GetRepData(QList<TRepColumn> &Cols)
{
    CodeNameColumns(this, Cols);
}

// ---------------------------------------------------------------- property values

TStore_FrmPropsV::TStore_FrmPropsV(QWidget *AOwner) : TBaseForm(AOwner), data(std::make_unique<TMemoryRecordSet>())
{
    setObjectName(QStringLiteral("Store_FrmPropsV"));
    auto *l = new QVBoxLayout(ClientArea());
    EdtPropName = new TMyEdit(ClientArea());
    EdtPropName->setObjectName(QStringLiteral("EdtPropName"));
    EdtPropName->setReadOnly(true);
    l->addWidget(EdtPropName);
    Grid1 = new TVStringGrid(ClientArea());
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->SetColCount(3);
    Grid1->SetFixedCols(0);
    // Row 0 holds the captions, which leaves 254 rows for values. Throughout the dialog, grid row
    // r shows data row r - 1.
    Grid1->SetRowCount(255);
    Grid1->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoTabs});
    const int widths[] = {64, 190, 190};
    for (int c = 0; c < 3; ++c) {
        Grid1->Columns()->Items(c)->SetWidth(widths[c]);
        FEditor[c] = new QLineEdit;
        FEditor[c]->setObjectName(QStringLiteral("EdtValue%1").arg(c));
        FEditor[c]->setMaxLength(c == 0 ? 30 : 100);
        Grid1->Columns()->Items(c)->SetEditor(FEditor[c]);
    }
    l->addWidget(Grid1, 1);
    auto *btns = new QHBoxLayout;
    BtnSave = new QPushButton(ClientArea());
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnCancel = new QPushButton(ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    btns->addStretch(1);
    btns->addWidget(BtnSave);
    btns->addWidget(BtnCancel);
    l->addLayout(btns);
    resize(520, 420);

    // Fields 0 to 2 are the code, the Arabic and the Latin name, matching the grid columns. Field
    // 3 is the value's id, which has no column.
    data->SetFieldsCount(4);
    data->SetFieldType(3, ftInteger);
    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        if (ARow == 0)
            return;
        // Rows past the data are drawn empty: with 3 values, grid row 3 shows data row 2 and grid
        // row 4 is blank.
        Text = ARow - 1 < data->RowCount() ? data->GetValue(ARow - 1, ACol).toString() : QString();
    };
    Grid1->OnShowEditor = [this](QObject *, int, int ARow, bool &CanShow) { CanShow = CanEditRow(ARow); };
    Grid1->OnPutDataToEditor = [this](QObject *Sender, int ACol, int ARow) {
        static_cast<QLineEdit *>(Sender)->setText(ARow - 1 < data->RowCount() ? data->GetValue(ARow - 1, ACol).toString()
                                                                              : QString());
    };
    Grid1->OnValidateEditor = [](QObject *, QWidget *Editor, int ACol, int, bool &Done) {
        // The code and the Arabic name cannot be empty; the Latin name may be.
        Done = ACol == 2 || !static_cast<QLineEdit *>(Editor)->text().trimmed().isEmpty();
    };
    Grid1->OnGetDataFromEditor = [this](QObject *Sender, int ACol, int ARow) {
        const QString text = static_cast<QLineEdit *>(Sender)->text();
        // Typing into the first empty row creates the value. With 3 values, grid row 4 gives 3 ==
        // 3, so data row 3 is inserted and then receives the text. Its id is 0, which marks it as
        // not yet stored and makes DeleteCurrentRow skip the database.
        if (ARow - 1 == data->RowCount()) {
            data->InsertRow(data->RowCount());
            data->SetValue(ARow - 1, 3, 0);
        }
        if (ARow - 1 < data->RowCount())
            data->SetValue(ARow - 1, ACol, text);
        Grid1->update();
    };
    Grid1->OnKeyDown = [this](QObject *, quint16 &Key, Qt::KeyboardModifiers Shift) {
        if (Key == VK::Delete && (Shift & Qt::ControlModifier)) {
            DeleteCurrentRow();
            // Clearing the key marks it as used up, so Ctrl+Delete is not also handled as an
            // ordinary Delete.
            Key = 0;
        }
    };
    connect(BtnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
}

// Defined here because unique_ptr needs the complete TMemoryRecordSet type to delete it.
TStore_FrmPropsV::~TStore_FrmPropsV() = default;

void TStore_FrmPropsV::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 2;
    AFormId = 212;
    ADesignLang = loLatin;
}

void TStore_FrmPropsV::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Property Values", "قيم الخاصية"},
                    {"BtnSave", "Save", "حفظ"},
                    {"BtnCancel", "Cancel", "الغاء الأمر"},
                    {"Grid1.0", "Code", "الرقم"},
                    {"Grid1.1", "Arabic name", "الاسم العربي"},
                    {"Grid1.2", "Latin name", "الاسم اللاتيني"}});
    TBaseForm::LoadFormStrings();
}

bool TStore_FrmPropsV::CanEditRow(int Row) const
{
    // With n = 3, rows 1 to 3 can be edited, row 4 when value 3 has its code and Arabic name, and
    // row 5 onwards not at all. This keeps the values without gaps, which the append test in
    // OnGetDataFromEditor relies on. Row 0, the captions, falls through to false.
    const qint64 n = data->RowCount();
    if (Row >= 1 && Row <= n)
        return true;
    if (Row != n + 1)
        return false;
    // A new value only after the last one has its code and Arabic name.
    return n == 0 || (!data->GetValue(n - 1, 0).toString().trimmed().isEmpty()
                      && !data->GetValue(n - 1, 1).toString().trimmed().isEmpty());
}

void TStore_FrmPropsV::LoadPropData(quint32 APropId, const QString &PropName)
{
    PropId = APropId;
    EdtPropName->setText(PropName);
    // The previous record set is freed here. The grid callbacks read the data member at each call
    // and hold no pointer to the set, so they see the new one at once. At least four fields are
    // then ensured, since the id is read from field 3.
    data = StoreEngine::LoadPValuesData(APropId);
    if (data->FieldsCount() < 4)
        data->SetFieldsCount(4);
    Grid1->update();
}

bool TStore_FrmPropsV::Save()
{
    // Leaving edit mode first lets the cell still being typed in reach the data before it is
    // written.
    if (Grid1->EditorMode())
        Grid1->SetEditorMode(false);
    QString tooLong;
    if (StoreEngine::SavePValuesData(data.get(), PropId, &tooLong)) {
        if (AppBaseHelper)
            AppBaseHelper->Msg_Saved();
        Grid1->update();
        return true;
    }
    if (!tooLong.isEmpty()) {
        // The field name reported by the engine is turned into a grid column, so the message can
        // end with that column's caption. Names other than the first two lead to the Latin name
        // column.
        const int col = tooLong == QLatin1String("PropValueCode") ? 0 : tooLong == QLatin1String("PropValueA") ? 1 : 2;
        MsgWarn(FormMsg(this, QStringLiteral("ErrTextTooLong"), "The text is too long:", "النص أطول من المسموح:")
                + QLatin1Char(' ') + Grid1->Columns()->Items(col)->Caption());
    } else if (AppBaseHelper) {
        AppBaseHelper->DbMsgError();
    }
    return false;
}

void TStore_FrmPropsV::DeleteCurrentRow()
{
    // The caption row gives -1 and the empty row after the last value gives RowCount, and neither
    // has anything to delete.
    const int r = Grid1->CurrentRow() - 1;
    if (r < 0 || r >= data->RowCount())
        return;
    const qint64 id = data->GetValue(r, 3).toLongLong();
    // A stored value is deleted from the database at once, without waiting for Save, and Cancel
    // does not bring it back. If that fails the row stays in the grid; a row with id 0 is just
    // dropped from memory.
    if (id >= 1 && !StoreEngine::DeletePValue(quint32(id))) {
        if (AppBaseHelper)
            AppBaseHelper->DbMsgError();
        return;
    }
    data->DeleteRow(r);
    Grid1->update();
}

// ---------------------------------------------------------------- registration

void RegisterStoreMasterForms()
{
    // The last argument names the class each window derives from and must change along with it, as
    // for the cost centres, which build on TStore_FrmUnits. The values dialog is the one
    // registered with false; EditValues opens it and gives it its property.
    RegisterFormClass<TStore_FrmItemTypes>(QStringLiteral("TStore_FrmItemTypes"), true, QStringLiteral("TFrmSingleTable2"));
    RegisterFormClass<TStore_FrmItemGroups>(QStringLiteral("TStore_FrmItemGroups"), true, QStringLiteral("TFrmSingleTable"));
    RegisterFormClass<TStore_FrmProps>(QStringLiteral("TStore_FrmProps"), true, QStringLiteral("TFrmSingleTable"));
    RegisterFormClass<TStore_FrmUnits>(QStringLiteral("TStore_FrmUnits"), true, QStringLiteral("TFrmSingleTable2"));
    RegisterFormClass<TStore_FrmItemsCc>(QStringLiteral("TStore_FrmItemsCc"), true, QStringLiteral("TStore_FrmUnits"));
    RegisterFormClass<TStore_FrmStores>(QStringLiteral("TStore_FrmStores"), true, QStringLiteral("TFrmSingleTable"));
    RegisterFormClass<TStore_FrmPropsV>(QStringLiteral("TStore_FrmPropsV"), false, QStringLiteral("TBaseForm"));
}
