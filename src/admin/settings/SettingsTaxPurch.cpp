/*
 * Provides three settings pages: VAT, salesmen's commissions and purchase invoices. Each page
 * builds its controls in the constructor, fills them from stored keys in PutDataToControls and
 * writes them back in GetDataFromControls. Several choices are stored under numbers that differ
 * from their position on screen, so the load and save code of a page must be changed together.
 * Signal handlers keep dependent controls in step, and loading repeats some of that work because a
 * box that does not change sends no signal. The purchase page also remembers the loaded state of
 * one option, to act only when a save changes it.
 */
#include "admin/settings/SettingsTaxPurch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/settings/SettingsSales.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"

// ---------------------------------------------------------------------------------
// VAT

namespace {

// "VatOptionsItem" is stored 2, 1, 0 for the choices shown first to last.
int VatItemChoice(int Stored)
{
    // The mapping is its own inverse, and GetDataFromControls uses the same 2 - n to go back.
    // Stored 2 gives choice 0 (each item has its own rate), 1 stays 1, and 0 gives choice 2 (one
    // rate for all). Anything else gives -1, which selects nothing.
    return Stored >= 0 && Stored <= 2 ? 2 - Stored : -1;
}

} // namespace

// Builds the two tab pages and wires the VAT switch to the group of item rates.
TAdmin_FrmSettingsTax::TAdmin_FrmSettingsTax(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSettingsTax"));
    SetSheetCaption({"VAT settings", "اعدادات ضريبة القيمة المضافة"});
    QTabWidget *tabs = AddTabs(ClientArea(), QStringLiteral("Tab1"));
    QWidget *p = AddPage(tabs, QStringLiteral("TsItems"), {"Items", "الأصناف"});
    ChkUseVat = AddCheck(p, QStringLiteral("ChkUseVat"), {"Use value added tax", "استخدام ضريبة القيمة المضافة"});
    ChkSalesVatInPrice =
        AddCheck(p, QStringLiteral("ChkSalesVatInPrice"), {"The sale price includes the tax", "سعر البيع شامل الضريبة"});
    GrpItemOptions = AddGroup(p, QStringLiteral("GrpItemOptions"), {"Tax of items", "ضريبة الأصناف"});
    // The order of these choices is tied to the stored numbers through VatItemChoice; moving or
    // adding one changes what existing settings mean.
    RgVatOptionsItem = AddRadio(GrpItemOptions, QStringLiteral("RgVatOptionsItem"), {"Rate", "النسبة"},
                                {{"Each item has its own rate", "لكل صنف نسبة خاصة"},
                                 {"Each item group has its own rate", "لكل مجموعة أصناف نسبة خاصة"},
                                 {"One rate for all items", "نسبة واحدة لجميع الأصناف"}});
    p = AddPage(tabs, QStringLiteral("TsInvoice"), {"Invoice settings", "اعدادات الفاتورة"});
    RgVatOptionsInv = AddRadio(p, QStringLiteral("RgVatOptionsInv"), {"Tax in the invoice", "الضريبة في الفاتورة"},
                               {{"By each item's rate", "حسب نسبة كل صنف"},
                                {"One rate for the whole invoice", "نسبة واحدة لكامل الفاتورة"}});
    RgVatItemConflictOptions =
        AddRadio(p, QStringLiteral("RgVatItemConflictOptions"),
                 {"Items whose tax differs from the invoice's", "الأصناف التي تختلف ضريبتها عن الفاتورة"},
                 {{"Allow without notice", "السماح بدون تنبيه"},
                  {"Ask the user", "سؤال المستخدم"},
                  {"Refuse with a notice", "الرفض مع التنبيه"},
                  {"Refuse", "الرفض"}});
    ChkInvMustVat = AddCheck(p, QStringLiteral("ChkInvMustVat"), {"An invoice must carry VAT", "الفاتورة يجب أن تحمل ضريبة"});
    // Not offered to the user, but still loaded and saved with the rest, so its key keeps taking
    // part in both.
    ChkInvMustVat->hide();
    // Comes after all controls are added, so that the stretch lies below them on each page.
    for (int i = 0; i < tabs->count(); ++i)
        qobject_cast<QVBoxLayout *>(tabs->widget(i)->layout())->addStretch(1);
    connect(ChkUseVat, &QCheckBox::toggled, GrpItemOptions, &QWidget::setEnabled);
    // The VAT box starts unticked and toggled fires only on a change, so the matching state of the
    // group has to be set by hand once.
    GrpItemOptions->setEnabled(false);
    // Ticking it changes what every item's sale price means: the user is asked first, and a
    // "No" leaves the box as it was.
    connect(ChkSalesVatInPrice, &QCheckBox::clicked, this, [this](bool Checked) {
        // The signal is clicked, not toggled, so loading the stored value with setChecked asks
        // nothing. The box has already changed when this runs and Checked is its new state;
        // putting back !Checked therefore restores the old one, and does so without asking again.
        const QString ask =
            Checked ? masterdata::GText(QStringLiteral("SalesVatInPriceOn"),
                                        QStringLiteral("Every item's sale price becomes a price with VAT: the VAT is "
                                                       "taken out of the price instead of added to it. Go on?"),
                                        QStringLiteral("سيصبح سعر بيع كل صنف سعراً شاملاً للضريبة: تُستخرج الضريبة من "
                                                       "السعر ولا تضاف إليه. هل تريد المتابعة؟"))
                    : masterdata::GText(QStringLiteral("SalesVatInPriceOff"),
                                        QStringLiteral("Every item's sale price becomes a price without VAT: the VAT "
                                                       "is added to the price. Go on?"),
                                        QStringLiteral("سيصبح سعر بيع كل صنف سعراً غير شامل للضريبة: تضاف الضريبة إلى "
                                                       "السعر. هل تريد المتابعة؟"));
        if (!MsgYN_Bool(ask))
            ChkSalesVatInPrice->setChecked(!Checked);
    });
}

// Form id 9080 marks the VAT sheet within module 9.
void TAdmin_FrmSettingsTax::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9080;
    ADesignLang = loLatin;
}

void TAdmin_FrmSettingsTax::PutDataToControls()
{
    PutCheck(ChkUseVat, QStringLiteral("UseVat"));
    // Repeats what the toggled connection does, for the case where the stored value equals the
    // box's present state and no signal is sent.
    GrpItemOptions->setEnabled(ChkUseVat->isChecked());
    PutCheck(ChkSalesVatInPrice, QStringLiteral("SalesVatInPrice"));
    // A missing key counts as 2, which VatItemChoice turns into the first choice, a rate for each
    // item.
    RgVatOptionsItem->SetItemIndex(VatItemChoice(IntValue(QStringLiteral("VatOptionsItem"), 2)));
    PutRadio(RgVatOptionsInv, QStringLiteral("VatOptionsInv"), 0);
    PutRadio(RgVatItemConflictOptions, QStringLiteral("VatItemConflictOptions"), 0);
    PutCheck(ChkInvMustVat, QStringLiteral("InvMustVat"));
}

void TAdmin_FrmSettingsTax::GetDataFromControls()
{
    const int item = RgVatOptionsItem->ItemIndex();
    // Turns the position back into the stored number: the first choice is written as "2", the last
    // as "0". Without a choice an empty text is written, since 2 - (-1) would give 3, a number
    // outside the range VatItemChoice accepts.
    SetValue(QStringLiteral("VatOptionsItem"), item >= 0 ? QString::number(2 - item) : QString());
    GetRadio(RgVatOptionsInv, QStringLiteral("VatOptionsInv"));
    GetRadio(RgVatItemConflictOptions, QStringLiteral("VatItemConflictOptions"));
    GetCheck(ChkUseVat, QStringLiteral("UseVat"));
    GetCheck(ChkSalesVatInPrice, QStringLiteral("SalesVatInPrice"));
    GetCheck(ChkInvMustVat, QStringLiteral("InvMustVat"));
}

// ---------------------------------------------------------------------------------
// Commissions

TAdmin_FrmSettingsCommissions::TAdmin_FrmSettingsCommissions(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSettingsCommissions"));
    SetSheetCaption({"Commissions", "العمولات"});
    QWidget *c = ClientArea();
    RgSalCommissionType = AddRadio(c, QStringLiteral("RgSalCommissionType"), {"Salesmen's commissions", "عمولات المندوبين"},
                                   {{"No commissions on sales", "لا توجد عمولات على المبيعات"},
                                    {"Commissions on sold invoices", "عمولات على الفواتير المباعة"},
                                    {"Commissions on collected invoices", "عمولات على الفواتير المحصلة"}});
    // This hidden edit, not the radio group, holds the value that is saved. The group only writes
    // into it through the Chosen signal connected below.
    EdtSalCommissionType = new TMyIntEdit(c);
    EdtSalCommissionType->setObjectName(QStringLiteral("EdtSalCommissionType"));
    EdtSalCommissionType->hide();
    qobject_cast<QVBoxLayout *>(c->layout())->addStretch(1);
    // Copies the position of the choice into the edit as text, so the stored numbers are 0 for no
    // commissions, 1 for sold invoices and 2 for collected ones. The order of the choices must
    // therefore stay as it is.
    connect(RgSalCommissionType, &TSheetRadioGroup::Chosen, this,
            [this](int i) { EdtSalCommissionType->setText(QString::number(i)); });
}

void TAdmin_FrmSettingsCommissions::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9028;
    ADesignLang = loLatin;
}

// Fills the hidden edit first and the visible choice second.
void TAdmin_FrmSettingsCommissions::PutDataToControls()
{
    // Has to come before Click. In the other order the raw stored text would replace the number
    // that the click has just put into the edit, and a missing key would no longer end up as "0".
    PutText(EdtSalCommissionType, QStringLiteral("SalCommissionType"));
    const int n = IntValue(QStringLiteral("SalCommissionType"), 0);
    // The choice as if made by the user, so a missing key is saved as "0".
    if (n >= 0 && n <= 2)
        RgSalCommissionType->Click(n);
    else
        RgSalCommissionType->SetItemIndex(-1);
}

// Reads the edit alone; what the radio group shows reaches the key only through the Chosen
// connection.
void TAdmin_FrmSettingsCommissions::GetDataFromControls()
{
    GetText(EdtSalCommissionType, QStringLiteral("SalCommissionType"));
}

// ---------------------------------------------------------------------------------
// Purchases

TAdmin_FrmSettingsPurchase::TAdmin_FrmSettingsPurchase(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSettingsPurchase"));
    QWidget *c = ClientArea();
    QGroupBox *g = AddGroup(c, QStringLiteral("Tab1"), {"Purchase invoices", "فواتير المشتريات"});
    ChkPurchaseModifyPrices = AddCheck(g, QStringLiteral("ChkPurchaseModifyPrices"),
                                       {"The purchase invoice changes the items' purchase price and cost",
                                        "فاتورة المشتريات تعدل سعر شراء وتكلفة الأصناف"});
    ChkPurchaseModifySalePrices = AddCheck(g, QStringLiteral("ChkPurchaseModifySalePrices"),
                                           {"The purchase invoice changes the items' sale prices",
                                            "فاتورة المشتريات تعدل أسعار بيع الأصناف"});
    RgPurchaseModifySPriceIdx =
        AddRadio(g, QStringLiteral("RgPurchaseModifySPriceIdx"), {"Sale prices changed by", "تعديل أسعار البيع حسب"},
                 {{"The cost", "التكلفة"}, {"The purchase price", "سعر الشراء"}});
    // Hidden at first because the sale price box starts unticked; SalePricesToggled and
    // PutDataToControls show it when that box is on.
    RgPurchaseModifySPriceIdx->hide();
    ChkAutoCodeSupplier =
        AddCheck(g, QStringLiteral("ChkAutoCodeSupplier"), {"Automatic codes for suppliers", "ترميز آلي للموردين"});
    ChkPurchaseMoreInv = AddCheck(g, QStringLiteral("ChkPurchaseMoreInv"),
                                  {"Open more than one purchases window", "فتح أكثر من نافذة مشتريات"});
    ChkPurchaseUseSuppPrice = AddCheck(g, QStringLiteral("ChkPurchaseUseSuppPrice"),
                                       {"Use the supplier's last purchase price", "استخدام آخر سعر شراء من المورد"});
    ChkPurchDiscountEntry = AddCheck(g, QStringLiteral("ChkPurchDiscountEntry"),
                                     {"Include the discounts in the journal entry", "ادراج الخصومات في القيد"});
    ChkVatInPurchPrice = AddCheck(g, QStringLiteral("ChkVatInPurchPrice"),
                                  {"The price in the purchase invoice includes the tax", "السعر في فاتورة المشتريات شامل الضريبة"});
    ChkAllowSuppAllBranchesSt = AddCheck(g, QStringLiteral("ChkAllowSuppAllBranchesSt"),
                                         {"Allow a supplier movement report over all branches",
                                          "السماح بتقرير حركة المورد لجميع الفروع"});
    ChkFasterDocLoadPurchases = AddCheck(g, QStringLiteral("ChkFasterDocLoadPurchases"),
                                         {"Faster loading of purchase invoices", "تسريع تحميل فواتير المشتريات"});
    ChkPurchasePricHint =
        AddCheck(g, QStringLiteral("ChkPurchasePricHint"), {"Price hints in invoices", "تلميحات الأسعار في الفواتير"});
    qobject_cast<QVBoxLayout *>(c->layout())->addStretch(1);
    connect(ChkPurchaseModifySalePrices, &QCheckBox::toggled, this, [this](bool On) { SalePricesToggled(On); });
}

void TAdmin_FrmSettingsPurchase::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9011;
    ADesignLang = loLatin;
}

// The title is picked here by the current language, in place of the SetSheetCaption call that the
// other two sheets make in their constructors.
void TAdmin_FrmSettingsPurchase::GetCaption()
{
    setWindowTitle(FLang == loArabic ? QStringLiteral("اعدادات المشتريات") : QStringLiteral("Purchases Settings"));
}

// Ticking sale prices also ticks purchase price and cost. Unticking works one way only: it hides
// the choice of basis but leaves the purchase price box as it is.
void TAdmin_FrmSettingsPurchase::SalePricesToggled(bool On)
{
    if (On)
        ChkPurchaseModifyPrices->setChecked(true);
    RgPurchaseModifySPriceIdx->setVisible(On);
}

void TAdmin_FrmSettingsPurchase::PutDataToControls()
{
    PutCheck(ChkPurchaseModifyPrices, QStringLiteral("PurchaseModifyPrices"));
    // Loaded after PurchaseModifyPrices on purpose. If the keys hold 0 for that one and 1 for this
    // one, the tick made here runs SalePricesToggled and turns the first box on; in reverse order
    // the stored 0 would clear it again.
    PutCheck(ChkPurchaseModifySalePrices, QStringLiteral("PurchaseModifySalePrices"));
    // Sets the visibility even when the box kept its state and sent no signal.
    RgPurchaseModifySPriceIdx->setVisible(ChkPurchaseModifySalePrices->isChecked());
    // Stored "1" for the cost, "2" for the purchase price; anything else chooses neither.
    const int idx = IntValue(QStringLiteral("PurchaseModifySPriceIdx"), 0);
    // Stored numbers start at 1 and positions at 0: "1" selects position 0 and "2" position 1. The
    // missing-key value 0 falls outside and selects neither.
    RgPurchaseModifySPriceIdx->SetItemIndex(idx == 1 || idx == 2 ? idx - 1 : -1);
    PutCheck(ChkAutoCodeSupplier, QStringLiteral("AutoCodeSupplier"));
    PutCheck(ChkPurchaseMoreInv, QStringLiteral("PurchaseMoreInv"));
    PutCheck(ChkPurchaseUseSuppPrice, QStringLiteral("PurchaseUseSuppPrice"));
    PutCheck(ChkPurchDiscountEntry, QStringLiteral("PurchDiscountEntry"));
    PutCheck(ChkVatInPurchPrice, QStringLiteral("VatInPurchPrice"));
    PutCheck(ChkAllowSuppAllBranchesSt, QStringLiteral("AllowSuppAllBranchesSt"));
    PutCheck(ChkFasterDocLoadPurchases, QStringLiteral("FasterDocLoadPurchases"));
    // Keeps the loaded state as the baseline for the comparison in GetDataFromControls, so loading
    // has to come before saving.
    FFasterLoadFilled = ChkFasterDocLoadPurchases->isChecked();
    PutCheck(ChkPurchasePricHint, QStringLiteral("PurchasePricHint"));
}

void TAdmin_FrmSettingsPurchase::GetDataFromControls()
{
    // Sale prices cannot change without the purchase price and cost.
    if (ChkPurchaseModifySalePrices->isChecked())
        ChkPurchaseModifyPrices->setChecked(true);
    // Read only after the correction above, so the two keys cannot be stored with sale prices on
    // and purchase prices off. The handler alone is not enough, since the user can untick the
    // purchase price box after ticking the other.
    GetCheck(ChkPurchaseModifyPrices, QStringLiteral("PurchaseModifyPrices"));
    GetCheck(ChkPurchaseModifySalePrices, QStringLiteral("PurchaseModifySalePrices"));
    // Reverses the shift made on loading. Only the first choice gives "1"; the second gives "2",
    // and so does an empty choice, so a sheet loaded with neither selected stores "2".
    SetValue(QStringLiteral("PurchaseModifySPriceIdx"), RgPurchaseModifySPriceIdx->ItemIndex() == 0
                                                              ? QStringLiteral("1")
                                                              : QStringLiteral("2"));
    GetCheck(ChkAutoCodeSupplier, QStringLiteral("AutoCodeSupplier"));
    GetCheck(ChkPurchaseMoreInv, QStringLiteral("PurchaseMoreInv"));
    GetCheck(ChkPurchaseUseSuppPrice, QStringLiteral("PurchaseUseSuppPrice"));
    GetCheck(ChkPurchDiscountEntry, QStringLiteral("PurchDiscountEntry"));
    GetCheck(ChkVatInPurchPrice, QStringLiteral("VatInPurchPrice"));
    GetCheck(ChkAllowSuppAllBranchesSt, QStringLiteral("AllowSuppAllBranchesSt"));
    GetCheck(ChkFasterDocLoadPurchases, QStringLiteral("FasterDocLoadPurchases"));
    // Acts on a change in either direction, on to off as well as off to on, and leaves the tables
    // alone when the option is the same as before.
    if (ChkFasterDocLoadPurchases->isChecked() != FFasterLoadFilled) {
        DropFastLoadTables(4);
        // Moves the baseline to the new state, so saving again without touching the box does not
        // drop the tables a second time.
        FFasterLoadFilled = ChkFasterDocLoadPurchases->isChecked();
    }
    GetCheck(ChkPurchasePricHint, QStringLiteral("PurchasePricHint"));
}

// Registers the three sheets of this group in one call. Each name is written out by hand and has
// to match its class, because the template argument and the text are not checked against each
// other.
void RegisterTaxPurchaseSettingsSheets()
{
    RegisterSettingsSheet<TAdmin_FrmSettingsTax>(100, QStringLiteral("TAdmin_FrmSettingsTax"));
    RegisterSettingsSheet<TAdmin_FrmSettingsCommissions>(100, QStringLiteral("TAdmin_FrmSettingsCommissions"));
    RegisterSettingsSheet<TAdmin_FrmSettingsPurchase>(100, QStringLiteral("TAdmin_FrmSettingsPurchase"));
}
