/*
 * Builds two settings sheets, one for sales rules and one for the point of sale, and moves their
 * values between stored settings and controls. Each constructor creates the controls and connects
 * the signals that keep dependent controls in step; PutDataToControls then fills the sheet and
 * GetDataFromControls writes it back under the same setting names. On the sales sheet the
 * reduction method, its fraction and the worked example depend on each other, so the order of
 * filling matters there. Collecting the sales sheet can also drop the fast-loading document
 * tables, when their switch differs from the state last filled in.
 */
#include "admin/settings/SettingsSales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppRecordSets.h"
#include "appcore/admin/AdminEngine.h"
#include "controls/ComboValues.h"
#include "trade/display/CustomerDisplay.h"
#include "controls/MyEdit.h"
#include "foundation/Money.h"
#include "foundation/ValueHelpers.h"

// Works in two reads: first the document types of the main type, then the tables that exist for
// each type. Nothing is reported to the caller, so a missing connection or a failed read simply
// ends or shortens the work.
void DropFastLoadTables(int MainType)
{
    // Without an engine or a database connection there is nothing to drop, and the calls below
    // would go through a null pointer.
    if (!AppBaseEngine || !AppBaseEngine->DbEngine())
        return;
    // The tables are named "docs_<type>_<scope>" from two numbers; only names of that form
    // read back from the server stand in the statements.
    static const QRegularExpression kName(QStringLiteral("^docs_[0-9]+_[0-9]+$"));
    // MainType is an int, so only a number can enter this statement.
    auto types = AppBaseEngine->CreateRecordSet(
        QStringLiteral("SELECT DocTypeId FROM admn_doc_types WHERE (MainType=%1)").arg(MainType));
    // Without the list of types the whole job ends, whereas a failed table listing further down
    // skips just the one type.
    if (!types)
        return;
    for (qint64 r = 0; r < RowCountOf(*types); ++r) {
        const qint64 type = RsInt(*types, r, 0, -1);
        // A negative number cannot be part of a table name, as the pattern above accepts digits
        // only, so such a row is passed over.
        if (type < 0)
            continue;
        // In LIKE a bare underscore stands for any one character, hence the backslashes. For type
        // 1 the pattern is docs\_1\_%, which finds docs_1_7 but not docs_12_7; unescaped it would
        // find both and drop tables of another type.
        auto tables = AppBaseEngine->CreateRecordSet(QStringLiteral("SHOW TABLES LIKE 'docs\\_%1\\_%'").arg(type));
        if (!tables)
            continue;
        // The names are copied out first, so that the listing has been read to its end before the
        // first table is dropped.
        QStringList names;
        for (qint64 t = 0; t < RowCountOf(*tables); ++t)
            names << RsText(*tables, t, 0);
        // LIKE lets anything follow the second underscore, so the stricter pattern decides:
        // docs_3_12 is dropped, docs_3_old stays. The name goes into the statement as plain text,
        // which is why this test must come before it. IF EXISTS covers a table that has gone since
        // the listing.
        for (const QString &name : std::as_const(names))
            if (kName.match(name).hasMatch())
                AppBaseEngine->ExecuteSimpleQuery(QStringLiteral("DROP TABLE IF EXISTS ") + name);
    }
}

namespace {

int MoneyDecimals()
{
    // The suggested fraction and the example both take their decimals from here, so that the two
    // agree on the precision of money.
    return SettingsMoneyDecimals();
}

} // namespace

// ---------------------------------------------------------------------------------
// Sales

TAdmin_FrmSettingsSales::TAdmin_FrmSettingsSales(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSettingsSales"));
    SetSheetCaption({"Sales settings", "اعدادات المبيعات"});
    QTabWidget *tabs = AddTabs(ClientArea(), QStringLiteral("Tab1"));

    QWidget *p = AddPage(tabs, QStringLiteral("TsSettings"), {"Settings", "الاعدادات"});
    QGroupBox *g = AddGroup(p, QStringLiteral("GrpSettings"), {"Invoices and customers", "الفواتير والعملاء"});
    // Once this setting is stored as on, PutDataToControls disables the box and
    // GetDataFromControls stops writing it, which keeps the promise made in the note below.
    ChkUseZakatSpec1 = AddCheck(g, QStringLiteral("ChkUseZakatSpec1"),
                                {"Comply with the requirements of the Zakat, Tax and Customs Authority",
                                 "التوافق مع متطلبات هيئة الزكاة والضريبة والجمارك"});
    AddLabel(g, QStringLiteral("LblZakatNote"),
             {"All customers in Saudi Arabia must switch this on; it cannot be switched off once on.",
              "يجب على جميع العملاء في المملكة العربية السعودية تفعيل هذا الخيار، ولا يمكن الغاؤه بعد تفعيله."});
    ChkSalesMoreInv =
        AddCheck(g, QStringLiteral("ChkSalesMoreInv"), {"Open more than one sales window", "فتح أكثر من نافذة مبيعات"});
    ChkAutoCodeCustomer =
        AddCheck(g, QStringLiteral("ChkAutoCodeCustomer"), {"Automatic codes for customers", "ترميز آلي للعملاء"});
    ChkAutoCodeSalesmen =
        AddCheck(g, QStringLiteral("ChkAutoCodeSalesmen"), {"Automatic codes for salesmen", "ترميز آلي للمندوبين"});
    ChkSalesModifyTotal =
        AddCheck(g, QStringLiteral("ChkSalesModifyTotal"), {"Reduce the invoice total", "تخفيض اجمالي الفاتورة"});
    // The box starts disabled, but its value is still filled and collected with the others, and
    // its state still decides whether the reduction group is enabled.
    ChkSalesModifyTotal->setEnabled(false);
    GrpModifyTotal = AddGroup(p, QStringLiteral("GrpModifyTotal"), {"Reduction of the total", "تخفيض الاجمالي"});
    // The position of each choice is its method number: 0, 1 and 2 are tested by number in
    // ChooseMethod, FractionChanged and ExampleText. A new choice belongs at the end, since moving
    // one would change the meaning of numbers already stored.
    RgSalesModifyTotalMethod =
        AddRadio(GrpModifyTotal, QStringLiteral("RgSalesModifyTotalMethod"), {"Method", "الطريقة"},
                 {{"Manual", "يدوي"}, {"Nearest whole number", "لأقرب رقم صحيح"}, {"Nearest fraction", "لأقرب كسر"}});
    // This edit, not the radio group, is what gets saved as the method. It is never shown, so
    // whatever changes the method has to write the number here too, as ChooseMethod does.
    EdtSalesModifyTotalMethod = new TMyIntEdit(GrpModifyTotal);
    EdtSalesModifyTotalMethod->setObjectName(QStringLiteral("EdtSalesModifyTotalMethod"));
    EdtSalesModifyTotalMethod->hide();
    CmbSalesModifyTotalTrunc = AddCombo(GrpModifyTotal, QStringLiteral("CmbSalesModifyTotalTrunc"),
                                        {"Fraction", "الكسر"}, {"0.05", "0.10", "0.25", "0.50"});
    // Being editable lets the user type a fraction outside the list. It also gives the combo its
    // line edit, which the connections further down need, so this has to come before them.
    CmbSalesModifyTotalTrunc->setEditable(true);
    // No fraction is preselected. An empty text has a meaning here: FractionChanged replaces it
    // with a default once the fraction method is chosen.
    CmbSalesModifyTotalTrunc->setCurrentIndex(-1);
    CmbSalesModifyTotalTrunc->setEditText(QString());
    LblExample = new QLabel(GrpModifyTotal);
    LblExample->setObjectName(QStringLiteral("LblExample"));
    GrpModifyTotal->layout()->addWidget(LblExample);

    p = AddPage(tabs, QStringLiteral("TsSaleLimits"), {"Sale limits", "حدود البيع"});
    g = AddGroup(p, QStringLiteral("GrpSaleLimits"), {"Sale limits", "حدود البيع"});
    ChkSalesUsePOS = AddCheck(g, QStringLiteral("ChkSalesUsePOS"), {"Use points of sale", "استخدام نقاط البيع"});
    ChkSalFixedPrice = AddCheck(g, QStringLiteral("ChkSalFixedPrice"),
                                {"Do not allow changing sale prices", "عدم السماح بتغيير أسعار البيع"});
    ChkSalLowPrice =
        AddCheck(g, QStringLiteral("ChkSalLowPrice"), {"Allow going past the sale prices", "السماح بتجاوز أسعار البيع"});
    ChkSalZeroPrice = AddCheck(g, QStringLiteral("ChkSalZeroPrice"), {"Allow zero prices", "السماح بالأسعار الصفرية"});
    ChkSalesNoPaymentMore = AddCheck(g, QStringLiteral("ChkSalesNoPaymentMore"),
                                     {"Do not allow paying more than the invoice amount", "عدم السماح بدفع أكثر من مبلغ الفاتورة"});
    ChkInvAllowDateAfterToday = AddCheck(g, QStringLiteral("ChkInvAllowDateAfterToday"),
                                         {"Allow a date after today", "السماح بتاريخ بعد اليوم"});
    ChkInvAllowDateAfterToday->setEnabled(false);
    ChkSalesUseCustPrice = AddCheck(g, QStringLiteral("ChkSalesUseCustPrice"),
                                    {"Use the customer's last sale price", "استخدام آخر سعر بيع للعميل"});
    ChkSalOverCustTimeLimit = AddCheck(g, QStringLiteral("ChkSalOverCustTimeLimit"),
                                       {"Allow going past a customer's credit period", "السماح بتجاوز فترة ائتمان العميل"});
    ChkSalOverCustLimit = AddCheck(g, QStringLiteral("ChkSalOverCustLimit"),
                                   {"Allow going past a customer's credit limit", "السماح بتجاوز حد ائتمان العميل"});
    ChkValidateDeptCust = AddCheck(g, QStringLiteral("ChkValidateDeptCust"),
                                   {"Do not allow the cash customer in credit invoices", "عدم السماح بالعميل النقدي في الفواتير الآجلة"});

    p = AddPage(tabs, QStringLiteral("TsCustLimits"), {"Customer limits", "ضوابط العملاء"});
    ChkSalCheckCustIdenty = AddCheck(p, QStringLiteral("ChkSalCheckCustIdenty"),
                                     {"Record the customer's identity number", "تسجيل رقم هوية العميل"});
    ChkSalCheckCustTaxNo =
        AddCheck(p, QStringLiteral("ChkSalCheckCustTaxNo"), {"Record the customer's tax number", "تسجيل الرقم الضريبي للعميل"});
    ChkSalCheckCustPhone =
        AddCheck(p, QStringLiteral("ChkSalCheckCustPhone"), {"Record the customer's phone number", "تسجيل رقم هاتف العميل"});
    ChkSalNoRepeatCustIdNo = AddCheck(p, QStringLiteral("ChkSalNoRepeatCustIdNo"),
                                      {"No two customers with the same identity number", "عدم تكرار رقم الهوية"});
    ChkSalNoRepeatCustPhone = AddCheck(p, QStringLiteral("ChkSalNoRepeatCustPhone"),
                                       {"No two customers with the same mobile number", "عدم تكرار رقم الجوال"});
    ChkSalNoRepeatTaxNo = AddCheck(p, QStringLiteral("ChkSalNoRepeatTaxNo"),
                                   {"No two customers with the same tax number", "عدم تكرار الرقم الضريبي"});
    ChkDontLinkCustAndSalesMan = AddCheck(p, QStringLiteral("ChkDontLinkCustAndSalesMan"),
                                          {"A customer is not bound to a salesman", "العميل غير مرتبط بمندوب"});
    ChkFreeBranchCustomer = AddCheck(p, QStringLiteral("ChkFreeBranchCustomer"),
                                     {"A customer is not bound to a branch", "العميل غير مرتبط بفرع"});
    CmbCustRepId = AddCombo(p, QStringLiteral("CmbCustRepId"), {"Print design", "تصميم الطباعة"}, {});

    p = AddPage(tabs, QStringLiteral("TsOther"), {"Other", "أخرى"});
    EdtExportVatCode = AddEdit(p, QStringLiteral("EdtExportVatCode"),
                               {"VAT category code of export sales", "رمز فئة الضريبة لمبيعات التصدير"});
    // The code is a single character, so the edit accepts no more than one.
    EdtExportVatCode->setMaxLength(1);
    AddLabel(p, QStringLiteral("LblExportVatNote"),
             {"Follow the tax authority's instructions", "حسب تعليمات هيئة الزكاة والضريبة"});
    ChkSalAutoPost = AddCheck(p, QStringLiteral("ChkSalAutoPost"),
                              {"Post invoices automatically when printed", "ترحيل الفواتير تلقائيا عند الطباعة"});
    ChkSalAutoPost->setEnabled(false);
    ChkSalInvPrintOnSave = AddCheck(p, QStringLiteral("ChkSalInvPrintOnSave"), {"Print when saving", "الطباعة عند الحفظ"});
    ChkSalDiscountEntry = AddCheck(p, QStringLiteral("ChkSalDiscountEntry"),
                                   {"Include the discounts in the journal entry", "ادراج الخصومات في القيد"});
    ChkSalDiscountEntry->setEnabled(false);
    ChkFasterDocLoadSales = AddCheck(p, QStringLiteral("ChkFasterDocLoadSales"),
                                     {"Faster loading of sales invoices", "تسريع تحميل فواتير المبيعات"});
    ChkCustPrintDbtLife = AddCheck(p, QStringLiteral("ChkCustPrintDbtLife"),
                                   {"Debt ages with the account statement", "أعمار الديون مع كشف الحساب"});
    ChkSalesQuickApprove =
        AddCheck(p, QStringLiteral("ChkSalesQuickApprove"), {"Use the quick sales approval", "استخدام الاعتماد السريع للمبيعات"});
    ChkSalePricHint = AddCheck(p, QStringLiteral("ChkSalePricHint"), {"Price hints in invoices", "تلميحات الأسعار في الفواتير"});
    ChkSalGlobalItemCost = AddCheck(p, QStringLiteral("ChkSalGlobalItemCost"),
                                    {"Compute the item cost over all stores", "حساب تكلفة الصنف من جميع المستودعات"});
    // The stretch at the end of each page takes up the spare height and keeps the controls
    // together at the top. It must come after the last control of a page, and the cast requires
    // every page to have a QVBoxLayout.
    for (int i = 0; i < tabs->count(); ++i)
        qobject_cast<QVBoxLayout *>(tabs->widget(i)->layout())->addStretch(1);

    // The toggled signal comes only when a box changes, so the starting state, with the box
    // unchecked and no method chosen, has to be set by hand.
    GrpModifyTotal->setEnabled(false);
    CmbSalesModifyTotalTrunc->setEnabled(false);
    connect(ChkSalesModifyTotal, &QCheckBox::toggled, GrpModifyTotal, &QWidget::setEnabled);
    // The user's click takes the same path as a call to ChooseMethod from code, so the hidden
    // number, the fraction and the example are updated alike in both cases.
    connect(RgSalesModifyTotalMethod, &TSheetRadioGroup::Chosen, this, [this](int m) { ChooseMethod(m); });
    // Picking from the list settles the fraction at once. The signal activated is sent for a
    // choice by the user, not for one made by code.
    connect(CmbSalesModifyTotalTrunc, &QComboBox::activated, this, [this] { FractionChanged(); });
    // While the user types, only the example follows. Calling FractionChanged here would put the
    // default back as soon as the field was cleared, and the user could not type a new value from
    // scratch.
    connect(CmbSalesModifyTotalTrunc, &QComboBox::editTextChanged, this, [this] { UpdateExample(); });
    // Typing counts as done on Enter or when the focus leaves; only then is the text trimmed or an
    // empty one replaced.
    if (QLineEdit *le = CmbSalesModifyTotalTrunc->lineEdit())
        connect(le, &QLineEdit::editingFinished, this, [this] { FractionChanged(); });

    TSimpleStringList reps;
    // The print designs must be in the combo before PutDataToControls runs, because it selects the
    // stored one by its value. Until then nothing is selected.
    LoadList_Reps(reps, 9);
    FillComboValues(CmbCustRepId, reps);
    CmbCustRepId->setCurrentIndex(-1);
}

// The ids are handed back through the reference parameters. Both sheets in this file give the same
// module id and differ in the form id.
void TAdmin_FrmSettingsSales::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9024;
    ADesignLang = loLatin;
}

// Brings the radio group, the hidden number, the fraction combo and the example into line with one
// method. It serves both the user's click and the filling of the sheet; callers pass 0 to 2.
void TAdmin_FrmSettingsSales::ChooseMethod(int Method)
{
    // After a click the group already stands at this method and is left alone; a call from code
    // has to move it. This must come first, because FractionChanged and ExampleText read the
    // method from the group and not from the parameter.
    if (RgSalesModifyTotalMethod->ItemIndex() != Method)
        RgSalesModifyTotalMethod->SetItemIndex(Method);
    EdtSalesModifyTotalMethod->setText(QString::number(Method));
    CmbSalesModifyTotalTrunc->setEnabled(Method == 2);
    // FractionChanged ends by updating the example itself, so each branch refreshes it without a
    // second call here.
    if (Method == 2)
        FractionChanged();
    else
        UpdateExample();
}

// Settles the fraction text and then refreshes the example. The text is touched only under the
// fraction method, so switching to another method keeps what was typed for a later return.
void TAdmin_FrmSettingsSales::FractionChanged()
{
    if (RgSalesModifyTotalMethod->ItemIndex() == 2) {
        const QString t = CmbSalesModifyTotalTrunc->currentText().trimmed();
        if (t.isEmpty()) {
            // Five units of the last money decimal: 0.05 with 2 decimals, 0.005 with 3.
            const int d = MoneyDecimals();
            // The number is written with exactly d decimals, so with 2 decimals 5 / 100 becomes
            // "0.05".
            CmbSalesModifyTotalTrunc->setEditText(QString::number(5.0 / std::pow(10.0, d), 'f', d));
        } else if (t != CmbSalesModifyTotalTrunc->currentText()) {
            // Only the blanks around the text go: " 0.25 " becomes "0.25". The comparison above
            // avoids setting an equal text again.
            CmbSalesModifyTotalTrunc->setEditText(t);
        }
    }
    // Setting the text above already refreshes the example through editTextChanged, but when the
    // text was in order nothing was set, so this call is still needed.
    UpdateExample();
}

// Gives the result part of the example only; UpdateExample puts the total and the arrow in front.
// An empty string means there is nothing to show.
QString TAdmin_FrmSettingsSales::ExampleText() const
{
    switch (RgSalesModifyTotalMethod->ItemIndex()) {
    case 0:
        // With the manual method the user decides the reduction, so no result can be told
        // beforehand.
        return QStringLiteral("???");
    case 1:
        return QStringLiteral("112");
    case 2: {
        bool ok = false;
        const Money step = Money::fromString(CmbSalesModifyTotalTrunc->currentText().trimmed(), &ok);
        // Text that is not a number, such as a half-typed fraction, gives an empty result instead
        // of a wrong one.
        return ok ? TruncDigit(112.88, step, MoneyDecimals()).toString() : QString();
    }
    // Reached while no method is chosen, for instance before the sheet is filled.
    default:
        return QString();
    }
}

void TAdmin_FrmSettingsSales::UpdateExample()
{
    const QString r = ExampleText();
    // With no result the whole label is cleared, so the total never stands there with an arrow
    // pointing at nothing.
    LblExample->setText(r.isEmpty() ? QString() : QStringLiteral("112.88 → ") + r);
}

// Fills every control from the stored settings and takes note of the two states that
// GetDataFromControls later compares against: the tax authority lock and the fast-loading switch.
void TAdmin_FrmSettingsSales::PutDataToControls()
{
    // The lock follows the stored value and not the box, so ticking the box by mistake can still
    // be undone before saving.
    FZakatLocked = Value(QStringLiteral("UseZakatSpec1")) == QLatin1String("1");
    PutCheck(ChkUseZakatSpec1, QStringLiteral("UseZakatSpec1"));
    ChkUseZakatSpec1->setEnabled(!FZakatLocked);
    PutCheck(ChkSalesMoreInv, QStringLiteral("SalesMoreInv"));
    PutCheck(ChkAutoCodeCustomer, QStringLiteral("AutoCodeCustomer"));
    PutCheck(ChkAutoCodeSalesmen, QStringLiteral("AutoCodeSalesmen"));
    PutCheck(ChkSalesModifyTotal, QStringLiteral("SalesModifyTotal"));
    // If the stored value equals the box's present state, toggled is not sent, so the group is set
    // here directly.
    GrpModifyTotal->setEnabled(ChkSalesModifyTotal->isChecked());
    // The fraction must be in place before the method is chosen. With method 2 and an empty stored
    // fraction, ChooseMethod then fills in the default, such as 0.05; in the opposite order the
    // empty text would wipe that default out again.
    CmbSalesModifyTotalTrunc->setEditText(Value(QStringLiteral("SalesModifyTotalTrunc")));
    const int method = IntValue(QStringLiteral("SalesModifyTotalMethod"), 0);
    // Written before the range test, so a stored number outside 0 to 2 is still carried in the
    // hidden edit although no radio choice matches it.
    EdtSalesModifyTotalMethod->setText(QString::number(method));
    if (method >= 0 && method <= 2)
        ChooseMethod(method);
    PutCheck(ChkSalesUsePOS, QStringLiteral("SalesUsePOS"));
    PutCheck(ChkSalFixedPrice, QStringLiteral("SalFixedPrice"));
    PutCheck(ChkSalLowPrice, QStringLiteral("SalLowPrice"));
    PutCheck(ChkSalZeroPrice, QStringLiteral("SalZeroPrice"));
    PutCheck(ChkSalesNoPaymentMore, QStringLiteral("SalesNoPaymentMore"));
    PutCheck(ChkInvAllowDateAfterToday, QStringLiteral("InvAllowDateAfterToday"));
    PutCheck(ChkSalesUseCustPrice, QStringLiteral("SalesUseCustPrice"));
    PutCheck(ChkSalOverCustTimeLimit, QStringLiteral("SalOverCustTimeLimit"));
    PutCheck(ChkSalOverCustLimit, QStringLiteral("SalOverCustLimit"));
    PutCheck(ChkValidateDeptCust, QStringLiteral("ValidateDeptCust"));
    PutCheck(ChkSalCheckCustIdenty, QStringLiteral("SalCheckCustIdenty"));
    PutCheck(ChkSalCheckCustTaxNo, QStringLiteral("SalCheckCustTaxNo"));
    PutCheck(ChkSalCheckCustPhone, QStringLiteral("SalCheckCustPhone"));
    PutCheck(ChkSalNoRepeatCustIdNo, QStringLiteral("SalNoRepeatCustIdNo"));
    PutCheck(ChkSalNoRepeatCustPhone, QStringLiteral("SalNoRepeatCustPhone"));
    PutCheck(ChkSalNoRepeatTaxNo, QStringLiteral("SalNoRepeatTaxNo"));
    PutCheck(ChkDontLinkCustAndSalesMan, QStringLiteral("DontLinkCustAndSalesMan"));
    PutCheck(ChkFreeBranchCustomer, QStringLiteral("FreeBranchCustomer"));
    // The design is found by its stored value and not by its place in the list, so a change in the
    // order of the designs does not alter the setting.
    SetComboValue(CmbCustRepId, IntValue(QStringLiteral("CustRepId"), 0));
    PutText(EdtExportVatCode, QStringLiteral("ExportVatCode"));
    PutCheck(ChkSalAutoPost, QStringLiteral("SalAutoPost"));
    PutCheck(ChkSalInvPrintOnSave, QStringLiteral("SalInvPrintOnSave"));
    PutCheck(ChkSalDiscountEntry, QStringLiteral("SalDiscountEntry"));
    PutCheck(ChkFasterDocLoadSales, QStringLiteral("FasterDocLoadSales"));
    // Remembers the switch as it was filled, so that GetDataFromControls can tell whether the user
    // changed it.
    FFasterLoadFilled = ChkFasterDocLoadSales->isChecked();
    PutCheck(ChkCustPrintDbtLife, QStringLiteral("CustPrintDbtLife"));
    PutCheck(ChkSalesQuickApprove, QStringLiteral("SalesQuickApprove"));
    PutCheck(ChkSalePricHint, QStringLiteral("SalePricHint"));
    PutCheck(ChkSalGlobalItemCost, QStringLiteral("SalGlobalItemCost"));
}

// Writes each control back under the name it was filled from. A setting added to PutDataToControls
// needs its line here as well, or changes made by the user are lost.
void TAdmin_FrmSettingsSales::GetDataFromControls()
{
    // A locked setting is not written at all, so the stored "1" stays whatever the state of the
    // box.
    if (!FZakatLocked)
        GetCheck(ChkUseZakatSpec1, QStringLiteral("UseZakatSpec1"));
    GetCheck(ChkDontLinkCustAndSalesMan, QStringLiteral("DontLinkCustAndSalesMan"));
    GetCheck(ChkFreeBranchCustomer, QStringLiteral("FreeBranchCustomer"));
    GetCheck(ChkAutoCodeCustomer, QStringLiteral("AutoCodeCustomer"));
    GetCheck(ChkAutoCodeSalesmen, QStringLiteral("AutoCodeSalesmen"));
    GetCheck(ChkSalInvPrintOnSave, QStringLiteral("SalInvPrintOnSave"));
    GetCheck(ChkSalAutoPost, QStringLiteral("SalAutoPost"));
    GetCheck(ChkSalesMoreInv, QStringLiteral("SalesMoreInv"));
    GetCheck(ChkSalDiscountEntry, QStringLiteral("SalDiscountEntry"));
    GetCheck(ChkSalesModifyTotal, QStringLiteral("SalesModifyTotal"));
    GetText(EdtSalesModifyTotalMethod, QStringLiteral("SalesModifyTotalMethod"));
    // The fraction is stored as the text shown, without checking that it is a number.
    SetValue(QStringLiteral("SalesModifyTotalTrunc"), CmbSalesModifyTotalTrunc->currentText());
    GetCheck(ChkSalesUsePOS, QStringLiteral("SalesUsePOS"));
    GetCheck(ChkSalFixedPrice, QStringLiteral("SalFixedPrice"));
    GetCheck(ChkSalLowPrice, QStringLiteral("SalLowPrice"));
    GetCheck(ChkSalZeroPrice, QStringLiteral("SalZeroPrice"));
    GetCheck(ChkSalesNoPaymentMore, QStringLiteral("SalesNoPaymentMore"));
    GetCheck(ChkInvAllowDateAfterToday, QStringLiteral("InvAllowDateAfterToday"));
    GetCheck(ChkSalesUseCustPrice, QStringLiteral("SalesUseCustPrice"));
    GetCheck(ChkSalOverCustTimeLimit, QStringLiteral("SalOverCustTimeLimit"));
    GetCheck(ChkSalOverCustLimit, QStringLiteral("SalOverCustLimit"));
    GetCheck(ChkSalCheckCustIdenty, QStringLiteral("SalCheckCustIdenty"));
    GetCheck(ChkSalCheckCustTaxNo, QStringLiteral("SalCheckCustTaxNo"));
    GetCheck(ChkSalCheckCustPhone, QStringLiteral("SalCheckCustPhone"));
    GetCheck(ChkSalNoRepeatCustPhone, QStringLiteral("SalNoRepeatCustPhone"));
    GetCheck(ChkSalNoRepeatCustIdNo, QStringLiteral("SalNoRepeatCustIdNo"));
    GetCheck(ChkSalNoRepeatTaxNo, QStringLiteral("SalNoRepeatTaxNo"));
    GetCheck(ChkValidateDeptCust, QStringLiteral("ValidateDeptCust"));
    SetValue(QStringLiteral("CustRepId"), QString::number(GetComboValue(CmbCustRepId)));
    GetCheck(ChkFasterDocLoadSales, QStringLiteral("FasterDocLoadSales"));
    GetCheck(ChkCustPrintDbtLife, QStringLiteral("CustPrintDbtLife"));
    // A lone blank fits the one-character limit, so it is trimmed first and stored as an empty
    // code. The edit itself is changed too, so it shows what was saved.
    EdtExportVatCode->setText(EdtExportVatCode->text().trimmed());
    GetText(EdtExportVatCode, QStringLiteral("ExportVatCode"));
    GetCheck(ChkSalesQuickApprove, QStringLiteral("SalesQuickApprove"));
    GetCheck(ChkSalePricHint, QStringLiteral("SalePricHint"));
    GetCheck(ChkSalGlobalItemCost, QStringLiteral("SalGlobalItemCost"));
    // A change in either direction drops the sales tables; an unchanged switch leaves them alone,
    // as dropping them means building them again. Unlike the lines above, this acts on the
    // database directly.
    if (ChkFasterDocLoadSales->isChecked() != FFasterLoadFilled) {
        DropFastLoadTables(3);
        // Moves the remembered state along, so that a second save without another change does not
        // drop the tables again.
        FFasterLoadFilled = ChkFasterDocLoadSales->isChecked();
    }
}

// ---------------------------------------------------------------------------------
// Point of sale

namespace {

// The number of an edit; Empty when it holds none.
QString EditNumber(const QLineEdit *E, int Empty)
{
    // Whether a number was read decides, not its value: "0" stays "0", while an empty edit or one
    // with other text gives the substitute. The result is written afresh from the number, so " 007
    // " becomes "7".
    bool ok = false;
    const int v = E->text().trimmed().toInt(&ok);
    return QString::number(ok ? v : Empty);
}

} // namespace

TAdmin_FrmSettingsPOS::TAdmin_FrmSettingsPOS(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSettingsPOS"));
    SetSheetCaption({"Point of sale", "نقاط البيع"});
    Tabs = AddTabs(ClientArea(), QStringLiteral("Tab1"));
    QWidget *p = AddPage(Tabs, QStringLiteral("TsGeneral"), {"General", "عام"});
    // UpdateEnabled relies on this order: position 0 is the normal screen, and the positions after
    // it are touch styles that use the touch page.
    RgSalesPOSTouch = AddRadio(p, QStringLiteral("RgSalesPOSTouch"), {"Screen style", "شكل الشاشة"},
                               {{"Normal", "عادي"}, {"Touch, first style", "لمس - الشكل الأول"},
                                {"Touch, second style", "لمس - الشكل الثاني"}});
    RgPosPrintOnSave = AddRadio(p, QStringLiteral("RgPosPrintOnSave"), {"On saving", "عند الحفظ"},
                                {{"Do not print", "عدم الطباعة"}, {"Print", "طباعة"},
                                 {"Ask, yes as answer", "سؤال - الاجابة نعم"}, {"Ask, no as answer", "سؤال - الاجابة لا"}});
    ChkPOSRepMod = AddCheck(p, QStringLiteral("ChkPOSRepMod"),
                            {"Control the paper length of the thermal printer", "التحكم بطول ورق الطابعة الحرارية"});
    ChkUseCashDrawer =
        AddCheck(p, QStringLiteral("ChkUseCashDrawer"), {"Open the cash drawer when printing", "فتح درج النقود عند الطباعة"});
    ChkUSECDISPLAY = AddCheck(p, QStringLiteral("ChkUSECDISPLAY"), {"Use the customer pole display", "استخدام شاشة العميل"});
    ChkPOS_PricHint = AddCheck(p, QStringLiteral("ChkPOS_PricHint"), {"Price hints in invoices", "تلميحات الأسعار في الفواتير"});

    TsTouch = AddPage(Tabs, QStringLiteral("TsTouch"), {"Touch style", "شاشة اللمس"});
    // Makes a whole-number edit limited to 0 up to Max and hands it to AddEdit together with its
    // caption, so the four button sizes are set up in the same way.
    auto intEdit = [this](QWidget *Parent, const char *Name, TBiText Caption, int Max) {
        auto *e = new TMyIntEdit(Parent);
        e->SetMinValue(0);
        e->SetMaxValue(Max);
        AddEdit(Parent, QString::fromLatin1(Name), Caption, e);
        return e;
    };
    EdtPOS_ColI = intEdit(TsTouch, "EdtPOS_ColI", {"Item buttons: columns", "أزرار الأصناف: الأعمدة"}, 10);
    EdtPOS_HeightI = intEdit(TsTouch, "EdtPOS_HeightI", {"Item buttons: height", "أزرار الأصناف: الارتفاع"}, 120);
    EdtPOS_ColG = intEdit(TsTouch, "EdtPOS_ColG", {"Group buttons: columns", "أزرار المجموعات: الأعمدة"}, 15);
    EdtPOS_HeightG = intEdit(TsTouch, "EdtPOS_HeightG", {"Group buttons: height", "أزرار المجموعات: الارتفاع"}, 100);
    ChkPOS_HidNo = AddCheck(TsTouch, QStringLiteral("ChkPOS_HidNo"), {"Hide the serial-number column", "اخفاء عمود المسلسل"});
    ChkPOS_HidCode = AddCheck(TsTouch, QStringLiteral("ChkPOS_HidCode"), {"Hide the item-code column", "اخفاء عمود رمز الصنف"});
    ChkPOS_HidNum = AddCheck(TsTouch, QStringLiteral("ChkPOS_HidNum"), {"Hide the number pad", "اخفاء لوحة الأرقام"});
    ChkPOS_HidUnit = AddCheck(TsTouch, QStringLiteral("ChkPOS_HidUnit"), {"Hide the item's unit", "اخفاء وحدة الصنف"});
    // The box is hidden from the user, yet it is still filled and collected, so the stored value
    // passes through a save unchanged.
    ChkPOS_HidUnit->hide();

    TsCashDrawer = AddPage(Tabs, QStringLiteral("TsCashDrawer"), {"Cash drawer", "درج النقود"});
    EdtCashDrawerPort = AddEdit(TsCashDrawer, QStringLiteral("EdtCashDrawerPort"), {"Port", "المنفذ"});
    EdtCashDrawerCMD = AddEdit(TsCashDrawer, QStringLiteral("EdtCashDrawerCMD"), {"Command", "الأمر"});

    TsDisplay = AddPage(Tabs, QStringLiteral("TsDisplay"), {"Customer display", "شاشة العميل"});
    EdtCd1Line = AddEdit(TsDisplay, QStringLiteral("EdtCd1Line"), {"First line", "السطر الأول"});
    // The pole display's own settings, kept by the display library.
    BtnDisplaySettings = AddButton(TsDisplay, QStringLiteral("BtnDisplaySettings"), {"Display settings", "اعدادات الشاشة"});
    // Naming the sheet as the context object ends the connection when the sheet is destroyed, even
    // though the lambda itself captures nothing.
    connect(BtnDisplaySettings, &QAbstractButton::clicked, this, [] { ShowCustomerDisplaySettings(); });
    for (int i = 0; i < Tabs->count(); ++i)
        qobject_cast<QVBoxLayout *>(Tabs->widget(i)->layout())->addStretch(1);

    connect(RgSalesPOSTouch, &TSheetRadioGroup::Chosen, this, [this] { UpdateEnabled(); });
    connect(ChkUseCashDrawer, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(ChkUSECDISPLAY, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    // No signal has been sent yet, so the dependent pages and edits get their first state from
    // this call.
    UpdateEnabled();
}

void TAdmin_FrmSettingsPOS::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9077;
    ADesignLang = loLatin;
}

// Works out every dependent state anew from the present controls, so it can be called at any time
// and from any signal.
void TAdmin_FrmSettingsPOS::UpdateEnabled()
{
    // Position 0, the normal screen, and -1, no choice, both disable the touch page.
    TsTouch->setEnabled(RgSalesPOSTouch->ItemIndex() > 0);
    TsDisplay->setEnabled(ChkUSECDISPLAY->isChecked());
    // Only the two edits are disabled and not their page, unlike the touch and display pages,
    // which are switched as a whole.
    EdtCashDrawerPort->setEnabled(ChkUseCashDrawer->isChecked());
    EdtCashDrawerCMD->setEnabled(ChkUseCashDrawer->isChecked());
}

void TAdmin_FrmSettingsPOS::PutDataToControls()
{
    PutRadio(RgSalesPOSTouch, QStringLiteral("SalesPOSTouch"), 0);
    PutRadio(RgPosPrintOnSave, QStringLiteral("PosPrintOnSave"), 0);
    PutCheck(ChkPOSRepMod, QStringLiteral("POSRepMod"));
    PutCheck(ChkUseCashDrawer, QStringLiteral("UseCashDrawer"));
    PutCheck(ChkUSECDISPLAY, QStringLiteral("USECDISPLAY"));
    PutCheck(ChkPOS_PricHint, QStringLiteral("POS_PricHint"));
    // The numbers given here, 5 columns of height 60 for items and 3 of height 44 for groups, are
    // the starting layout. They differ from the smaller substitutes that GetDataFromControls uses
    // for an emptied edit.
    EdtPOS_ColI->setText(QString::number(IntValue(QStringLiteral("POS_ColI"), 5)));
    EdtPOS_HeightI->setText(QString::number(IntValue(QStringLiteral("POS_HeightI"), 60)));
    EdtPOS_ColG->setText(QString::number(IntValue(QStringLiteral("POS_ColG"), 3)));
    EdtPOS_HeightG->setText(QString::number(IntValue(QStringLiteral("POS_HeightG"), 44)));
    PutCheck(ChkPOS_HidNo, QStringLiteral("POS_HidNo"));
    PutCheck(ChkPOS_HidCode, QStringLiteral("POS_HidCode"));
    PutCheck(ChkPOS_HidNum, QStringLiteral("POS_HidNum"));
    PutCheck(ChkPOS_HidUnit, QStringLiteral("POS_HidUnit"));
    PutText(EdtCashDrawerPort, QStringLiteral("CashDrawerPort"));
    // An empty port is shown as COM1. Since the text is now in the edit, the next save stores it,
    // even if the user never touched the field.
    if (EdtCashDrawerPort->text().isEmpty())
        EdtCashDrawerPort->setText(QStringLiteral("COM1"));
    PutText(EdtCashDrawerCMD, QStringLiteral("CashDrawerCMD"));
    // The command gets a default in the same way. It is kept in its written form, as the text "#13
    // #10", and not as the characters themselves.
    if (EdtCashDrawerCMD->text().isEmpty())
        EdtCashDrawerCMD->setText(QStringLiteral("#13 #10"));
    PutText(EdtCd1Line, QStringLiteral("Cd1Line"));
    // Boxes and choices whose values did not change sent no signal, so the dependent controls are
    // brought up to date once at the end.
    UpdateEnabled();
}

// Disabled controls are collected too, so the drawer, display and touch settings keep their values
// while their feature is switched off.
void TAdmin_FrmSettingsPOS::GetDataFromControls()
{
    GetRadio(RgSalesPOSTouch, QStringLiteral("SalesPOSTouch"));
    GetRadio(RgPosPrintOnSave, QStringLiteral("PosPrintOnSave"));
    GetCheck(ChkPOSRepMod, QStringLiteral("POSRepMod"));
    GetCheck(ChkUseCashDrawer, QStringLiteral("UseCashDrawer"));
    GetCheck(ChkPOS_HidNo, QStringLiteral("POS_HidNo"));
    GetCheck(ChkPOS_HidCode, QStringLiteral("POS_HidCode"));
    GetCheck(ChkPOS_HidNum, QStringLiteral("POS_HidNum"));
    GetCheck(ChkPOS_HidUnit, QStringLiteral("POS_HidUnit"));
    GetText(EdtCashDrawerPort, QStringLiteral("CashDrawerPort"));
    GetText(EdtCashDrawerCMD, QStringLiteral("CashDrawerCMD"));
    // An emptied edit is stored as 1 column or height 24, never as an empty text. Clearing the
    // item height therefore saves "24", not the 60 used when filling, while a typed 0 is kept as
    // "0".
    SetValue(QStringLiteral("POS_ColG"), EditNumber(EdtPOS_ColG, 1));
    SetValue(QStringLiteral("POS_HeightG"), EditNumber(EdtPOS_HeightG, 24));
    SetValue(QStringLiteral("POS_ColI"), EditNumber(EdtPOS_ColI, 1));
    SetValue(QStringLiteral("POS_HeightI"), EditNumber(EdtPOS_HeightI, 24));
    GetCheck(ChkUSECDISPLAY, QStringLiteral("USECDISPLAY"));
    GetText(EdtCd1Line, QStringLiteral("Cd1Line"));
    GetCheck(ChkPOS_PricHint, QStringLiteral("POS_PricHint"));
}

void RegisterSalesSettingsSheets()
{
    // The class name is repeated as text by hand, so renaming a class does not change the name it
    // is registered under.
    RegisterSettingsSheet<TAdmin_FrmSettingsSales>(100, QStringLiteral("TAdmin_FrmSettingsSales"));
    RegisterSettingsSheet<TAdmin_FrmSettingsPOS>(100, QStringLiteral("TAdmin_FrmSettingsPOS"));
}
