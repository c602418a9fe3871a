/*
 * Builds the stock page of the admin settings, moves its values between stored keys and controls,
 * and keeps the measure names in admn_names in step with the ticked measure boxes. The constructor
 * makes the controls first and connects them afterwards. Loading goes through PutDataToControls,
 * where setting a box fires the same handlers as a user's tick, so the exclusion rules also apply
 * to stored values. GetDataFromControls writes the values back to their keys, while SaveSheetData
 * reads the measure boxes directly and rewrites their rows inside a transaction.
 */
#include "admin/settings/SettingsStores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "controls/ComboValues.h"
#include "controls/MyEdit.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/TransactionGuard.h"

namespace {

// The measures of items sold by length, area or volume, kept as administrative names of
// main type 5, in the order their rows are written.
struct TMeasure
{
    // The same ids are spelled out in the DELETE of SaveSheetData. A measure added here must be
    // added there too, or its old row would survive the delete and be inserted again.
    int Id;
    // Arabic comes first here, the reverse of the {English, Arabic} pairs of the captions. Both
    // texts are UTF-8 bytes, so they must go through QString::fromUtf8 before use.
    const char *NameA;
    const char *NameL;
};
// The position counts as well as the id, because SaveSheetData pairs entry i with box i of its own
// array. Entry 0 is the perimeter and entry 1 the area, although the Lengths page shows the area
// box first.
const TMeasure kMeasures[] = {
    {9, "محيط مستطيل", "2D Perimeter"}, {10, "مساحات", "2D area"}, {11, "أحجام", "3D Volume"},
    {12, "سيراميك", "Ceramic"},         {14, "حديد", "Rebar"},
};

} // namespace

// Works page by page, with p pointing at the page being filled. The connections are made only
// after the boxes exist and have their starting state, so building the sheet runs none of the
// rules.
TAdmin_FrmSettingsStores::TAdmin_FrmSettingsStores(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSettingsStores"));
    SetSheetCaption({"Stock settings", "اعدادات المخزون"});
    QTabWidget *tabs = AddTabs(ClientArea(), QStringLiteral("Tab1"));

    QWidget *p = AddPage(tabs, QStringLiteral("TsNumbering"), {"Numbering", "الترقيم"});
    ChkItemAutoCode = AddCheck(p, QStringLiteral("ChkItemAutoCode"), {"Automatic codes for items", "ترميز آلي للأصناف"});
    ChkItemUseGroup = AddCheck(p, QStringLiteral("ChkItemUseGroup"),
                               {"Include the group in the item's name", "ادراج المجموعة في اسم الصنف"});
    ChkStoreAutoCode =
        AddCheck(p, QStringLiteral("ChkStoreAutoCode"), {"Automatic codes for stores", "ترميز آلي للمستودعات"});
    ChkStoreBasicCode = AddCheck(p, QStringLiteral("ChkStoreBasicCode"),
                                 {"Automatic codes for the basic data lists", "ترميز آلي لقوائم البيانات الأساسية"});
    ChkItemFmtPrice = AddCheck(p, QStringLiteral("ChkItemFmtPrice"),
                               {"Format item prices with their own decimals", "تنسيق أسعار الأصناف بخانات عشرية خاصة"});
    // The entries run from 0 without a gap, so an entry's index is also its number of decimals.
    // Loading and saving both rely on this and use the index alone.
    CmbPriceCurrencyDigits = AddCombo(p, QStringLiteral("CmbPriceCurrencyDigits"), {"Price decimals", "خانات الأسعار"},
                                      {"0", "1", "2", "3", "4", "5", "6"});
    CmbPriceCurrencyDigits->setEnabled(false);
    QGroupBox *valuation = AddGroup(p, QStringLiteral("GrpValuation"), {"Stock valuation", "تقييم المخزون"});
    ChkStockLinkAcc =
        AddCheck(valuation, QStringLiteral("ChkStockLinkAcc"), {"Link with the accounts", "الربط مع الحسابات"});
    CmbStockLinkType =
        AddCombo(valuation, QStringLiteral("CmbStockLinkType"), {"Valuation price", "سعر التقييم"}, {});

    p = AddPage(tabs, QStringLiteral("TsOptions"), {"Options", "خيارات"});
    ChkUseItemSpec = AddCheck(p, QStringLiteral("ChkUseItemSpec"), {"Use item specifications", "استخدام مواصفات الأصناف"});
    ChkUseBatchNo = AddCheck(p, QStringLiteral("ChkUseBatchNo"), {"Use batch numbers", "استخدام أرقام التشغيلات"});
    // Disabled for the user, yet loading and saving still pass the box through PutCheck and
    // GetCheck like the others.
    ChkUseBatchNo->setEnabled(false);
    ChkUseExpireDate = AddCheck(p, QStringLiteral("ChkUseExpireDate"), {"Use expiry dates", "استخدام تواريخ الصلاحية"});
    ChkUseSerialNo =
        AddCheck(p, QStringLiteral("ChkUseSerialNo"), {"Use item serial numbers", "استخدام الأرقام التسلسلية"});
    ChkInvUseItemProps =
        AddCheck(p, QStringLiteral("ChkInvUseItemProps"), {"Use item properties", "استخدام خصائص الأصناف"});
    // This box sits on the Options page but belongs to the same rule as the measures on the
    // Lengths page; the loop that connects MeasureTicked brings them together.
    ChkInvUseItemRebar = AddCheck(p, QStringLiteral("ChkInvUseItemRebar"),
                                  {"Use reinforcing steel as a measure", "استخدام حديد التسليح كمقياس"});
    ChkUseItemImages = AddCheck(p, QStringLiteral("ChkUseItemImages"), {"Use item pictures", "استخدام صور الأصناف"});
    AddLabel(p, QStringLiteral("LblItemImagesNote"),
             {"The file server must be enabled", "يجب تفعيل خادم الملفات"});

    p = AddPage(tabs, QStringLiteral("TsAlerts"), {"Alerts", "التنبيهات"});
    ChkStartNotifyReorder = AddCheck(p, QStringLiteral("ChkStartNotifyReorder"),
                                     {"Reorder-level notice at start", "تنبيه حد الطلب عند البدء"});
    GrpExpire = AddGroup(p, QStringLiteral("GrpExpire"), {"Expiry", "الصلاحية"});
    ChkStartNotifyExpire =
        AddCheck(GrpExpire, QStringLiteral("ChkStartNotifyExpire"), {"Expiry notice at start", "تنبيه الصلاحية عند البدء"});
    EdtExpireNotifyPeriod = new TMyIntEdit(GrpExpire);
    AddEdit(GrpExpire, QStringLiteral("EdtExpireNotifyPeriod"), {"Days before expiry", "الأيام قبل انتهاء الصلاحية"},
            EdtExpireNotifyPeriod);
    GrpExpire->setEnabled(false);

    p = AddPage(tabs, QStringLiteral("TsOther"), {"Other", "أخرى"});
    ChkNoPriceValidate = AddCheck(p, QStringLiteral("ChkNoPriceValidate"), {"Allow zero prices", "السماح بالأسعار الصفرية"});
    ChkInvItemCostNoPrem = AddCheck(p, QStringLiteral("ChkInvItemCostNoPrem"),
                                    {"Show the item's cost in the invoice", "اظهار تكلفة الصنف في الفاتورة"});
    ChkNoModifyUsedItemUnit = AddCheck(p, QStringLiteral("ChkNoModifyUsedItemUnit"),
                                       {"Do not allow changing the units of an item already used",
                                        "عدم السماح بتعديل وحدات صنف مستخدم"});

    p = AddPage(tabs, QStringLiteral("TsLengths"), {"Lengths", "الأطوال"});
    ChkInvUseItem2D = AddCheck(p, QStringLiteral("ChkInvUseItem2D"), {"Use rectangle areas", "استخدام المساحات"});
    ChkInvUseItem2DPrm =
        AddCheck(p, QStringLiteral("ChkInvUseItem2DPrm"), {"Use rectangle perimeters", "استخدام محيط المستطيل"});
    ChkInvUseItem3D = AddCheck(p, QStringLiteral("ChkInvUseItem3D"), {"Use volumes", "استخدام الأحجام"});
    ChkInvUseItemCeramic = AddCheck(p, QStringLiteral("ChkInvUseItemCeramic"), {"Use ceramics", "استخدام السيراميك"});
    ChkInvMergItem2D = AddCheck(p, QStringLiteral("ChkInvMergItem2D"), {"Merge the area columns", "دمج أعمدة المساحات"});
    ChkInvMergItem2DPrm =
        AddCheck(p, QStringLiteral("ChkInvMergItem2DPrm"), {"Merge the perimeter columns", "دمج أعمدة المحيط"});
    ChkInvMergItem3D = AddCheck(p, QStringLiteral("ChkInvMergItem3D"), {"Merge the volume columns", "دمج أعمدة الأحجام"});
    // Hidden boxes still take part in loading and saving, so they carry the values of their keys
    // from one to the other without being shown.
    for (QCheckBox *c : {ChkInvMergItem2D, ChkInvMergItem2DPrm, ChkInvMergItem3D})
        c->hide();
    Edt2D3DDecimals = new TMyIntEdit(p);
    Edt2D3DDecimals->SetMinValue(0);
    Edt2D3DDecimals->SetMaxValue(3);
    AddEdit(p, QStringLiteral("Edt2D3DDecimals"), {"Decimals of lengths", "خانات الأطوال العشرية"}, Edt2D3DDecimals);

    p = AddPage(tabs, QStringLiteral("TsInventory"), {"Inventory", "الجرد"});
    RgInventoryType = AddRadio(p, QStringLiteral("RgInventoryType"), {"Inventory type", "نوع الجرد"},
                               {{"Simple count", "جرد بسيط"}, {"Continuous count", "جرد مستمر"}});
    RgInventoryItemRepeat =
        AddRadio(p, QStringLiteral("RgInventoryItemRepeat"), {"An item entered twice", "صنف مدخل مرتين"},
                 {{"Not allowed", "غير مسموح"}, {"Merge the quantities", "دمج الكميات"}, {"Ask the user", "سؤال المستخدم"}});
    RgInventoryNotCountedItems =
        AddRadio(p, QStringLiteral("RgInventoryNotCountedItems"), {"Items not entered", "الأصناف غير المدخلة"},
                 {{"Leave them untouched", "تركها كما هي"},
                  {"Treat their balances as zero", "اعتبار أرصدتها صفرا"},
                  {"Ask the user", "سؤال المستخدم"}});
    // Has to run after the last control is added: the stretch takes the spare height at the bottom
    // of each page and keeps the controls together at the top. It relies on every page having a
    // QVBoxLayout.
    for (int i = 0; i < tabs->count(); ++i)
        qobject_cast<QVBoxLayout *>(tabs->widget(i)->layout())->addStretch(1);

    connect(ChkItemAutoCode, &QCheckBox::toggled, this,
            [this](bool On) { Exclusive(ChkItemAutoCode, ChkItemUseGroup, On); });
    connect(ChkItemUseGroup, &QCheckBox::toggled, this,
            [this](bool On) { Exclusive(ChkItemUseGroup, ChkItemAutoCode, On); });
    // Without own decimals the choice is cleared, not just greyed out. GetDataFromControls takes
    // the empty choice (-1) as a sign to store the money decimals instead.
    connect(ChkItemFmtPrice, &QCheckBox::toggled, this, [this](bool On) {
        CmbPriceCurrencyDigits->setEnabled(On);
        if (!On)
            CmbPriceCurrencyDigits->setCurrentIndex(-1);
    });
    // The pointer c is captured by value, so each connection remembers its own box and
    // MeasureTicked can tell which one was ticked.
    for (QCheckBox *c : {ChkInvUseItem2D, ChkInvUseItem2DPrm, ChkInvUseItem3D, ChkInvUseItemCeramic, ChkInvUseItemRebar})
        connect(c, &QCheckBox::toggled, this, [this, c](bool On) { MeasureTicked(c, On); });

    // The valuation prices come from a stored list of names, not from fixed texts. They must be in
    // the combo before PutDataToControls selects one by value; with an empty list nothing is
    // selected.
    TSimpleStringList names;
    LoadList_Names(names, 10);
    FillComboValues(CmbStockLinkType, names);
    CmbStockLinkType->setCurrentIndex(CmbStockLinkType->count() > 0 ? 0 : -1);
}

// Reports the ids through the reference parameters, so all three must be assigned. The module id 9
// is shared with the tax, commission and purchase sheets, while the form id is this sheet's own.
void TAdmin_FrmSettingsStores::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9022;
    ADesignLang = loLatin;
}

// Keeps two boxes from being on together: ticking one clears and locks the other, and unticking it
// unlocks the other without ticking it.
void TAdmin_FrmSettingsStores::Exclusive(QCheckBox *Ticked, QCheckBox *Other, bool On)
{
    Q_UNUSED(Ticked);
    // If Other was on, this fires its own toggled(false), which runs Exclusive with the roles
    // swapped and enables the box just ticked. That is how a locked box becomes usable again when
    // a stored value turns it on.
    if (On)
        Other->setChecked(false);
    Other->setEnabled(!On);
}

// Only a tick has consequences. The boxes cleared below come back here with On false and leave at
// once, so the calls do not chase each other.
void TAdmin_FrmSettingsStores::MeasureTicked(QCheckBox *Ticked, bool On)
{
    if (!On)
        return;
    // Ceramics and reinforcing steel each stand alone; area, perimeter and volume combine.
    QList<QCheckBox *> off;
    // The list holds all five boxes, the ticked one included, so the loop has to skip it. With
    // area and volume on, ticking ceramics clears both; ticking volume while area is on clears
    // neither.
    if (Ticked == ChkInvUseItemCeramic || Ticked == ChkInvUseItemRebar)
        off = {ChkInvUseItem2D, ChkInvUseItem2DPrm, ChkInvUseItem3D, ChkInvUseItemCeramic, ChkInvUseItemRebar};
    else
        off = {ChkInvUseItemCeramic, ChkInvUseItemRebar};
    for (QCheckBox *c : std::as_const(off))
        if (c != Ticked)
            c->setChecked(false);
}

void TAdmin_FrmSettingsStores::PutDataToControls()
{
    // In this order the rules between the boxes settle keys stored on together: the group
    // option wins over automatic codes, reinforcing steel over ceramics and either over the
    // three dimension measures.
    PutCheck(ChkItemAutoCode, QStringLiteral("ItemAutoCode"));
    PutCheck(ChkItemUseGroup, QStringLiteral("ItemUseGroup"));
    PutCheck(ChkStoreAutoCode, QStringLiteral("StoreAutoCode"));
    PutCheck(ChkStoreBasicCode, QStringLiteral("StoreBasicCode"));
    PutCheck(ChkItemFmtPrice, QStringLiteral("ItemFmtPrice"));
    // The general money decimals stand in when no price decimals are stored.
    const int decimals = SettingsMoneyDecimals();
    const int price = IntValue(QStringLiteral("PriceCurrencyDigits"), decimals);
    // Must follow the PutCheck of ItemFmtPrice, because unticking that box clears the combo. The
    // combo has seven entries, so a stored 3 selects index 3, while 7 or a negative number selects
    // nothing.
    CmbPriceCurrencyDigits->setCurrentIndex(price >= 0 && price < CmbPriceCurrencyDigits->count() ? price : -1);
    // Set directly because toggled fires only when a box changes; a box that already had the
    // stored state would not update the combo.
    CmbPriceCurrencyDigits->setEnabled(ChkItemFmtPrice->isChecked());
    PutCheck(ChkStockLinkAcc, QStringLiteral("StockLinkAcc"));
    // Selects by the value attached to the entry, not by its position, and falls back to value 1
    // when the key is missing.
    SetComboValue(CmbStockLinkType, IntValue(QStringLiteral("StockLinkType"), 1));
    PutCheck(ChkUseItemSpec, QStringLiteral("UseItemSpec"));
    PutCheck(ChkUseBatchNo, QStringLiteral("UseBatchNo"));
    PutCheck(ChkUseExpireDate, QStringLiteral("UseExpireDate"));
    PutCheck(ChkUseSerialNo, QStringLiteral("UseSerialNo"));
    PutCheck(ChkInvUseItemProps, QStringLiteral("InvUseItemProps"));
    PutCheck(ChkUseItemImages, QStringLiteral("UseItemImages"));
    PutCheck(ChkStartNotifyReorder, QStringLiteral("StartNotifyReorder"));
    PutCheck(ChkStartNotifyExpire, QStringLiteral("StartNotifyExpire"));
    EdtExpireNotifyPeriod->setText(QString::number(IntValue(QStringLiteral("ExpireNotifyPeriod"), 20)));
    PutCheck(ChkNoPriceValidate, QStringLiteral("NoPriceValidate"));
    PutCheck(ChkInvItemCostNoPrem, QStringLiteral("InvItemCostNoPrem"));
    PutCheck(ChkNoModifyUsedItemUnit, QStringLiteral("NoModifyUsedItemUnit"));
    PutCheck(ChkInvUseItem2D, QStringLiteral("InvUseItem2D"));
    PutCheck(ChkInvUseItem2DPrm, QStringLiteral("InvUseItem2DPrm"));
    PutCheck(ChkInvUseItem3D, QStringLiteral("InvUseItem3D"));
    PutCheck(ChkInvUseItemCeramic, QStringLiteral("InvUseItemCeramic"));
    PutCheck(ChkInvUseItemRebar, QStringLiteral("InvUseItemRebar"));
    PutCheck(ChkInvMergItem2D, QStringLiteral("InvMergItem2D"));
    PutCheck(ChkInvMergItem2DPrm, QStringLiteral("InvMergItem2DPrm"));
    PutCheck(ChkInvMergItem3D, QStringLiteral("InvMergItem3D"));
    Edt2D3DDecimals->setText(QString::number(IntValue(QStringLiteral("2D+3D_Decimals"), 2)));
    PutRadio(RgInventoryType, QStringLiteral("InventoryType"), 0);
    PutRadio(RgInventoryItemRepeat, QStringLiteral("InventoryItemRepeat"), 2);
    PutRadio(RgInventoryNotCountedItems, QStringLiteral("InventoryNotCountedItems"), 2);
}

// Reads the boxes as they stand and changes none of them, so the order of the lines has no effect
// on the values. The exclusion rules have already been applied by the handlers.
void TAdmin_FrmSettingsStores::GetDataFromControls()
{
    GetCheck(ChkStockLinkAcc, QStringLiteral("StockLinkAcc"));
    SetValue(QStringLiteral("StockLinkType"), QString::number(GetComboValue(CmbStockLinkType)));
    GetCheck(ChkStoreBasicCode, QStringLiteral("StoreBasicCode"));
    GetCheck(ChkStoreAutoCode, QStringLiteral("StoreAutoCode"));
    GetCheck(ChkStartNotifyReorder, QStringLiteral("StartNotifyReorder"));
    GetCheck(ChkStartNotifyExpire, QStringLiteral("StartNotifyExpire"));
    GetCheck(ChkUseExpireDate, QStringLiteral("UseExpireDate"));
    GetCheck(ChkUseBatchNo, QStringLiteral("UseBatchNo"));
    // No control stands behind this key; each save sets it to "0" whatever was stored before.
    SetValue(QStringLiteral("ManualBatch"), QStringLiteral("0"));
    GetCheck(ChkUseSerialNo, QStringLiteral("UseSerialNo"));
    GetCheck(ChkItemAutoCode, QStringLiteral("ItemAutoCode"));
    GetCheck(ChkNoPriceValidate, QStringLiteral("NoPriceValidate"));
    GetCheck(ChkItemFmtPrice, QStringLiteral("ItemFmtPrice"));
    GetCheck(ChkUseItemSpec, QStringLiteral("UseItemSpec"));
    GetCheck(ChkInvUseItem2D, QStringLiteral("InvUseItem2D"));
    GetCheck(ChkInvUseItem2DPrm, QStringLiteral("InvUseItem2DPrm"));
    GetCheck(ChkInvUseItem3D, QStringLiteral("InvUseItem3D"));
    GetCheck(ChkInvUseItemCeramic, QStringLiteral("InvUseItemCeramic"));
    GetCheck(ChkInvUseItemProps, QStringLiteral("InvUseItemProps"));
    GetCheck(ChkInvUseItemRebar, QStringLiteral("InvUseItemRebar"));
    GetCheck(ChkInvMergItem2D, QStringLiteral("InvMergItem2D"));
    GetCheck(ChkInvMergItem2DPrm, QStringLiteral("InvMergItem2DPrm"));
    GetCheck(ChkInvMergItem3D, QStringLiteral("InvMergItem3D"));
    GetText(Edt2D3DDecimals, QStringLiteral("2D+3D_Decimals"));
    GetCheck(ChkUseItemImages, QStringLiteral("UseItemImages"));
    GetCheck(ChkInvItemCostNoPrem, QStringLiteral("InvItemCostNoPrem"));
    GetCheck(ChkNoModifyUsedItemUnit, QStringLiteral("NoModifyUsedItemUnit"));
    GetText(EdtExpireNotifyPeriod, QStringLiteral("ExpireNotifyPeriod"));
    const int decimals = SettingsMoneyDecimals();
    // With entry 4 selected "4" is stored. With nothing selected, as after unticking ItemFmtPrice,
    // the general money decimals are stored, so the key receives a number either way.
    SetValue(QStringLiteral("PriceCurrencyDigits"),
             QString::number(CmbPriceCurrencyDigits->currentIndex() >= 0 ? CmbPriceCurrencyDigits->currentIndex()
                                                                          : decimals));
    GetCheck(ChkItemUseGroup, QStringLiteral("ItemUseGroup"));
    GetRadio(RgInventoryType, QStringLiteral("InventoryType"));
    GetRadio(RgInventoryItemRepeat, QStringLiteral("InventoryItemRepeat"));
    GetRadio(RgInventoryNotCountedItems, QStringLiteral("InventoryNotCountedItems"));
}

// Replaces the measure rows as a whole instead of comparing old with new. Names edited in those
// rows are therefore overwritten by the texts of kMeasures at the next save.
bool TAdmin_FrmSettingsStores::SaveSheetData()
{
    TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
    if (!e)
        return false;
    // Must keep the order of kMeasures: perimeter, area, volume, ceramics, reinforcing steel.
    // Swapping two boxes here would store a measure under another one's id and name.
    const QCheckBox *on[] = {ChkInvUseItem2DPrm, ChkInvUseItem2D, ChkInvUseItem3D, ChkInvUseItemCeramic,
                             ChkInvUseItemRebar};
    // All five rows go first, so an unticked measure loses its row and a ticked one is not
    // doubled. With only area and volume on, the script is this DELETE followed by the inserts of
    // ids 10 and 11.
    QStringList script{QStringLiteral("DELETE FROM admn_names WHERE (MainType=5) AND (ID IN (9,10,11,12,14))")};
    for (int i = 0; i < 5; ++i)
        if (on[i]->isChecked())
            script << MakeInsertSql(QStringLiteral("admn_names"), QStringLiteral("MainType,Id,NameA,NameL"),
                                    QStringLiteral("0,0,1,1"),
                                    {5, kMeasures[i].Id, QString::fromUtf8(kMeasures[i].NameA),
                                     QString::fromUtf8(kMeasures[i].NameL)});
    // Joins the settings' transaction: a refused row fails the whole save.
    TTransactionGuard trans(e);
    if (!trans.Ok())
        return false;
    // A negative result means failure; 0 is accepted, as when the DELETE finds no rows. Returning
    // here skips Commit, so the statements already run are not confirmed by this guard.
    for (const QString &sql : std::as_const(script))
        if (AppBaseEngine->ExecuteSimpleQuery(sql) < 0)
            return false;
    return trans.Commit();
}

// The text repeats the class name by hand and the compiler does not compare the two, so renaming
// the class means changing both.
void RegisterStoresSettingsSheet()
{
    RegisterSettingsSheet<TAdmin_FrmSettingsStores>(100, QStringLiteral("TAdmin_FrmSettingsStores"));
}
