#include "trade/SalePurchDocRep.h"

#include <algorithm>
#include <cmath>

#include <QSet>

#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "documents/print/BuiltLayouts.h"
#include "foundation/VarRec.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/PrintFonts.h"
#include "reportengine/QrPayload.h"
#include "reportengine/ReportBase.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "trade/SalePurchDocList.h"
#include "trade/Customer.h"
#include "trade/PurchSalesData.h"
#include "trade/SalePurchDoc.h"
#include "documents/CacheLists.h"

namespace {

// Line fields of the grid that sale and purchase documents add.
enum : int {
    fldPrice = 6, fldNetValue = 7, fldConsumerPrice = 16, fldPriceVat = 28, fldValueAfterVat = 29, fldPriceB4Vat = 30, fldValueB4Vat = 31,
    fldValueB4Disc = 36, fldReserved = 42, fldRecived = 43, fldNotRecived = 44
};

QString money(Money Value)
{
    return FDocHelper ? FDocHelper->MoneyFmt(-1, Value) : Value.toString();
}

QString price(double Value)
{
    return FDocHelper ? FDocHelper->MoneyFmtPrice(Value) : FloatToStrC(Value);
}

// A unit price as the paper shows it: at the decimals of the price setting
// ("PriceCurrencyDigits", at most 4), else at the money's, an exact half to the even side.
// The many decimals a price with VAT keeps for its arithmetic are no part of the paper.
QString printedPrice(double Value)
{
    int d = FDocHelper ? FDocHelper->GetDecimals() : 2;
    if (AppBaseHelper) {
        bool ok = false;
        const int setting = AppBaseHelper->SettingValue(QStringLiteral("PriceCurrencyDigits")).trimmed().toInt(&ok);
        if (ok)
            d = setting;
    }
    return MoneyFmt(Money::fromDouble(Value), std::clamp(d, 0, 4));
}

QString plain(Money Value)
{
    return FloatToStrC(Value.toDouble());
}

// The report fields of the roll's payment lines: their labels and their amounts, a line each.
constexpr int kFldPaymentLabels = 1191, kFldPaymentValues = 1192;

struct TPaymentLine
{
    QString Label;
    Money Value;
};

// What the customer paid, as the roll lists it: each payment by its name; then, when cash
// was handed over, the amount received and the change. A sale paid by card alone, or in
// cash without an amount typed as handed over, has no received and change lines.
QList<TPaymentLine> paymentLines(TPurchSalesData *H, TLangOption Lang)
{
    QList<TPaymentLine> lines;
    TDocPayments *p = H->Payments();
    for (int i = 0; p && i < p->Count(); ++i)
        if (const TSalePurchDocListItem *e = p->Items(i); e->Value() != Money())
            lines << TPaymentLine{e->Name(Lang), e->Value()};
    if (H->PaidCash() > Money() && H->CashRecived() > Money()) {
        const bool ar = Lang == loArabic;
        lines << TPaymentLine{ar ? QStringLiteral("المبلغ المستلم") : QStringLiteral("Amount received"), H->CashRecived()}
              << TPaymentLine{ar ? QStringLiteral("الباقي") : QStringLiteral("Change"), H->CashReturned()};
    }
    return lines;
}

} // namespace

// ---- TSalePurchDocDetReader --------------------------------------------------------------------

void TSalePurchDocDetReader::GetTableText(int Field, int Row, QString &Text)
{
    auto *l = dynamic_cast<TSalePurchDetItem *>(RowLine(Row));
    if (!l || l->IsMemo()) {
        TStoreDocReader::GetTableText(Field, Row, Text);
        return;
    }
    switch (Field) {
    case fldNetValue: {
        // The value beside a price typed with VAT is with VAT too (the quantity times the
        // price), unless the grid shows the value with VAT in a column of its own: then this
        // one is the net before VAT, as its caption says.
        TSalePurchDoc *d = l->Doc();
        if (l->PriceIncludesVat() && !(d && d->CanUseField(fldValueAfterVat)))
            Text = money(l->ValueAsTyped());
        else
            TStoreDocReader::GetTableText(Field, Row, Text);
        break;
    }
    case fldConsumerPrice: Text = plain(l->ConsumerPrice()); break;
    case fldPriceVat: Text = price(l->PriceAfterVat()); break;
    case fldValueAfterVat: Text = money(l->ValueAfterVat()); break;
    case fldPriceB4Vat: Text = price(l->PriceBeforeVat()); break;
    case fldValueB4Vat: Text = money(l->ValueBeforeVat()); break;
    case fldValueB4Disc: Text = price(l->ValueB4Discount().toDouble()); break;
    case fldReserved: Text = plain(l->ReservedQty()); break;
    case fldRecived: Text = plain(l->RecivedQty()); break;
    case fldNotRecived: Text = plain(l->NotRecivedQty()); break;
    default: TStoreDocReader::GetTableText(Field, Row, Text); break;
    }
}

QString TSalePurchDocDetReader::PrintedPrice(int Field, int Row)
{
    auto *l = dynamic_cast<TSalePurchDetItem *>(RowLine(Row));
    if (!l || l->IsMemo())
        return QString();
    switch (Field) {
    case fldPrice: return printedPrice(l->TypedPrice());
    case fldPriceVat: return printedPrice(l->PriceAfterVat());
    case fldPriceB4Vat: return printedPrice(l->PriceBeforeVat());
    default: return QString();
    }
}

QString TSalePurchDocDetReader::PrintedNetValue(int Row)
{
    auto *l = dynamic_cast<TSalePurchDetItem *>(RowLine(Row));
    return l && !l->IsMemo() && l->PriceIncludesVat() ? money(l->ValueAsTyped()) : QString();
}

void TSalePurchDocDetReader::GetTableData(int Field, int Row, QVariant &Data)
{
    auto *l = dynamic_cast<TSalePurchDetItem *>(RowLine(Row));
    if (!l || l->IsMemo()) {
        TStoreDocReader::GetTableData(Field, Row, Data);
        return;
    }
    switch (Field) {
    case fldNetValue:
        if (l->PriceIncludesVat())
            Data = l->ValueAsTyped().toDouble();
        else
            TStoreDocReader::GetTableData(Field, Row, Data);
        break;
    case fldPriceVat: Data = l->PriceAfterVat(); break;
    case fldValueAfterVat: Data = l->ValueAfterVat().toDouble(); break;
    case fldPriceB4Vat: Data = l->PriceBeforeVat(); break;
    case fldValueB4Vat: Data = l->ValueBeforeVat().toDouble(); break;
    case fldValueB4Disc: Data = l->ValueB4Discount().toDouble(); break;
    case fldReserved: Data = l->ReservedQty().toDouble(); break;
    case fldRecived: Data = l->RecivedQty().toDouble(); break;
    case fldNotRecived: Data = l->NotRecivedQty().toDouble(); break;
    default: TStoreDocReader::GetTableData(Field, Row, Data); break;
    }
}

// ---- TSalePurchDocRep ------------------------------------------------------------------------

TSalePurchDoc *TSalePurchDocRep::Doc() const
{
    return dynamic_cast<TSalePurchDoc *>(FDoc);
}

void TSalePurchDocRep::GetLineText(int Row, int LocalCode, QString &Text)
{
    if (auto *reader = dynamic_cast<TSalePurchDocDetReader *>(FDocDetReader)) {
        const QString printed = LocalCode == fldNetValue ? reader->PrintedNetValue(Row) : reader->PrintedPrice(LocalCode, Row);
        if (!printed.isNull()) {
            Text = printed;
            return;
        }
    }
    TStoreDocRep::GetLineText(Row, LocalCode, Text);
}

void TSalePurchDocRep::ModifyReportDesign()
{
    TStoreDocRep::ModifyReportDesign();
    AutoExpandRepDbField(2132);
    FitPaymentLines();
    AddInvalidInvoiceMark();
}

TInvoicePrintFacts TSalePurchDocRep::PrintFacts()
{
    TSalePurchDoc *d = Doc();
    return d && InvoicePrintFactsSlot() ? InvoicePrintFactsSlot()(d) : TInvoicePrintFacts();
}

QStringList TSalePurchDocRep::InvalidInvoiceMark()
{
    TSalePurchDoc *d = Doc();
    const TInvoicePrintFacts f = PrintFacts();
    if (!d || !f.EInvoiced)
        return {};
    // Printed in both languages whatever the document's: the buyer reads it too.
    builtlayout::TText mark{nullptr, nullptr};
    if (f.State == 2)
        mark = {"رفضت هيئة الزكاة والضريبة والجمارك هذه الفاتورة: ليست فاتورة ضريبية صالحة",
                "Refused by the tax authority (ZATCA): not a valid tax invoice"};
    else if (f.Standard && f.State != 1)
        mark = {"لم تعتمد هيئة الزكاة والضريبة والجمارك هذه الفاتورة: ليست فاتورة ضريبية صالحة",
                "Not cleared by the tax authority (ZATCA): not a valid tax invoice"};
    else
        return {};
    const TLangOption lang = d->Lang();
    return {mark.In(lang), mark.In(lang == loArabic ? loLatin : loArabic)};
}

void TSalePurchDocRep::AddInvalidInvoiceMark()
{
    using namespace report;
    const QStringList lines = InvalidInvoiceMark();
    TVR_Page *page = Report() ? Report()->Page() : nullptr;
    TVR_Section *head = page ? page->GetHeader() : nullptr;
    if (lines.isEmpty() || !head)
        return;
    const TVR_Rect m = page->GetMargins();
    const double width = page->PaperWidth() - m.Left - m.Right;
    const bool roll = page->PaperWidth() <= 110;
    const double points = roll ? 8 : 11;
    // Each language on lines of its own, wrapped where the paper is narrow, in a box.
    const QFontMetricsF metrics = PrintFontMetrics(DefPrintFamily, points, true);
    double textH = 0;
    QList<std::pair<QString, double>> placed;
    for (const QString &line : lines) {
        const int rows = std::max(1, int(std::ceil(TextWidthMm(metrics, line) / std::max(1.0, width - 4))));
        const double h = rows * std::max(TextLineMm(metrics), TextLineMm(line, DefPrintFamily, points, true)) + 0.5;
        placed.append({line, h});
        textH += h;
    }
    const double markH = textH + 2.5;
    // What the layout prints at the top goes down under the mark.
    for (int i = 0; i < head->GetCount(); ++i)
        if (TVR_Field *f = head->GetFields(i).get())
            f->SetTop(f->GetTop() + markH);
    head->SetHeight(head->GetHeight() + markH);
    if (auto box = head->AddField(vrftRect))
        box->SetBounds({0, 0.5, width, markH - 1});
    double y = 1;
    for (const auto &[line, h] : placed) {
        auto f = std::dynamic_pointer_cast<TVR_FText>(head->AddField(vrftText));
        if (!f)
            continue;
        f->SetBounds({2, y, width - 4, h});
        f->SetOrgText(line);
        f->SetHAlignment(vrtaCenter);
        f->SetBiDiMode(vrbdBiDi);
        f->SetMultiLine(true);
        f->SetWordWrap(true);
        f->SetFont({DefPrintFamily, points, 1, 0});
        y += h;
    }
    if (TVR_SectionMain *main = page->GetMainDetails())
        main->AdjustSections();
    else
        page->AdjustSections();
}

void TSalePurchDocRep::FitPaymentLines()
{
    // The payment lines' fields are made one line high. They print a line each, the label and
    // its amount side by side in fields of their own: as one text of several lines they stood
    // as close as the face's own line, and the tall Arabic letters of one line touched those
    // of the next. A line is as high as the box made for one line (the totals' lines above
    // them are as high), or as its text's line in the face that prints it where that is
    // higher; a box drawn for several lines gives each line the face's own line. What is under
    // them in their band moves down by as much as they grew.
    using namespace report;
    auto *labels = dynamic_cast<TVR_FText *>(GetFldByCode(kFldPaymentLabels));
    auto *values = dynamic_cast<TVR_FText *>(GetFldByCode(kFldPaymentValues));
    TSalePurchDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    TVR_Section *sec = labels ? labels->ParentSec() : nullptr;
    if (!h || !values || !sec || values->ParentSec() != sec || !labels->GetMultiLine() || !values->GetMultiLine())
        return;
    const double oldH = std::max(labels->GetHeight(), values->GetHeight());
    const auto lineOf = [oldH](const TVR_FText *F, const QString &Text) {
        const TVR_Font font = F->GetFont();
        const bool bold = font.Style & 1;
        const double own = TextLineMm(PrintFontMetrics(font.Name, font.Size, bold));
        const double base = oldH < 2 * own ? std::max(oldH, own) : own;
        return std::max(base, TextLineMm(Text, font.Name, font.Size, bold));
    };
    const QList<TPaymentLine> lines = paymentLines(h, d->Lang());
    const double top = labels->GetTop();
    TVR_PropList labelProps, valueProps;
    labels->GetPropNamesAndValues(labelProps, nullptr);
    values->GetPropNamesAndValues(valueProps, nullptr);
    QSet<const TVR_Field *> placed;
    const auto place = [sec, &placed](const TVR_FText *Like, const TVR_PropList &Props, const QString &Text, double Top,
                                      double Height) {
        auto f = std::dynamic_pointer_cast<TVR_FText>(sec->AddField(Like->FieldClass()));
        if (!f)
            return;
        placed.insert(f.get());
        f->SetPropNamesAndValues(Props, nullptr);
        f->SetFieldCode(0);
        f->SetOrgText(Text);
        f->SetMultiLine(false);
        f->SetWordWrap(false);
        f->SetTop(Top);
        f->SetHeight(Height);
    };
    double y = top;
    for (const TPaymentLine &l : lines) {
        const QString label = l.Label + QStringLiteral(":"), value = money(l.Value);
        const double lineH = std::max(lineOf(labels, label), lineOf(values, value));
        place(labels, labelProps, label, y, lineH);
        place(values, valueProps, value, y, lineH);
        y += lineH;
    }
    // The lines now print in their own fields: the two that listed them go.
    sec->Remove(labels);
    sec->Remove(values);
    const double newH = std::max(oldH, y - top + 0.5);
    const double bottom = top + oldH, delta = newH - oldH;
    if (delta <= 0)
        return;
    for (int i = 0; i < sec->GetCount(); ++i)
        if (TVR_Field *f = sec->GetFields(i).get(); !placed.contains(f) && f->GetTop() >= bottom - 0.01)
            f->SetTop(f->GetTop() + delta);
    sec->SetHeight(sec->GetHeight() + delta);
    if (TVR_SectionMain *main = Report()->Page()->GetMainDetails())
        main->AdjustSections();
    else
        Report()->Page()->AdjustSections();
}

TInvoicePrintFactsFn &InvoicePrintFactsSlot()
{
    static TInvoicePrintFactsFn slot;
    return slot;
}

QString TSalePurchDocRep::MakeQR()
{
    TSalePurchDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    if (!h || !d->Data())
        return QString();
    const TInvoicePrintFacts facts = d->MainType() == 3 ? PrintFacts() : TInvoicePrintFacts();
    if (!facts.SignedQr.isEmpty())
        return facts.SignedQr;
    // The seller as the unit's e-invoices name it, so that every invoice of a unit names the
    // same one; the company's name in the print's language where nothing e-invoices.
    QString company = facts.SellerName, vatNo = facts.SellerVat;
    if (company.isEmpty())
        RepReadTextField(1601, company);
    if (vatNo.isEmpty())
        RepReadTextField(1615, vatNo);
    double frac = d->Data()->DocTime() - std::floor(d->Data()->DocTime());
    if (frac < 0)
        frac = 0;
    const QString when = ZatcaFormatDateTime(double(d->Data()->DocDate()) + frac);
    return report::EncodeQrPayload({{company, true},
                                    {vatNo, false},
                                    {when, false},
                                    {money(h->GetDocNet()), false},
                                    {money(h->DocVAT()), false}});
}

void TSalePurchDocRep::RepReadTextField(int FieldCode, QString &Text)
{
    TStoreDocRep::RepReadTextField(FieldCode, Text);
    TSalePurchDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    if (!h)
        return;
    const TLangOption lang = d->Lang();
    if (FieldCode >= 1201 && FieldCode <= 1299) {
        if (FieldCode == 1202)
            Text = h->GetCustName();
        else if (TBaseCustomer *c = h->Customer())
            c->GetRepText(FieldCode, Text);
        return;
    }
    if (FieldCode < 1101 || FieldCode > 1200)
        return;
    auto fund = [](Money Value) {
        QString t;
        if (FDocHelper)
            FDocHelper->FormatCustFund(t, Value.toDouble());
        return t;
    };
    switch (FieldCode) {
    case 1110: Text = h->Man() ? h->Man()->GetCode() : QString(); break;
    case 1111: Text = h->Man() ? h->Man()->GetAL(lang) : QString(); break;
    case 1121: Text = money(h->ItemsTotal()); break;
    case 1122: Text = money(h->ItemsDiscount()); break;
    // The percent as it is (5 prints 5.00).
    case 1123: Text = money(h->DiscountPercent()); break;
    case 1124: Text = money(h->ItemsNet()); break;
    case 1125: Text = money(h->OtherDeductions()); break;
    case 1126: Text = money(h->NetAfterDeductions()); break;
    case 1127: Text = money(h->EffectedAdds()); break;
    case 1128: Text = money(h->TotalAdds()); break;
    case 1129: Text = money(h->NetAfterAdds()); break;
    case 1130: Text = money(h->FractionDiscount()); break;
    case 1131: Text = money(h->TotalDiscount()); break;
    case 1132: Text = money(h->NetAfterRoundFraction()); break;
    case 1133: Text = money(h->DocVAT()); break;
    case 1134: Text = money(h->GetDocNet()); break;
    case 1135:
        if (FDocHelper)
            FDocHelper->SayMoneyValue(lang, Text, h->GetDocNet());
        break;
    case 1136: Text = money(h->CashRecived()); break;
    case 1137: Text = money(h->CashReturned()); break;
    case 1138: Text = money(h->SalesHasVAT()); break;
    case 1139: Text = money(h->SalesNoVAT()); break;
    case 1140: Text = MakeQR(); break;
    case 1141: {
        const Money p = h->VatPercentRep();
        Text = p < Money() ? QStringLiteral("-") : plain(p);
        break;
    }
    case 1142: Text = h->PaymentName(); break;
    case 1143: Text = money(h->Paid()); break;
    case 1144: Text = money(h->DebtValue()); break;
    case 1145: Text = money(h->PaidCash()); break;
    case 1146: Text = money(h->PaidCheck()); break;
    case 1147: Text = money(h->PaidTransfare()); break;
    case 1148: Text = money(h->PaidNet()); break;
    case 1149: Text = money(h->PaidOther()); break;
    case 1151: Text = fund(d->PrevBalance()); break;
    case 1152: Text = fund(d->AfterBalance()); break;
    case 1156: Text = d->RepGetInvPayType(lang); break;
    case 1157: Text = DateToStr(h->DeliveryDate(), 0); break;
    case 1158: Text = DateToStr(h->PayDate(), 0); break;
    case 1171: Text = money(h->V_ItemsTotal()); break;
    case 1172: Text = money(h->V_ItemsNet()); break;
    case 1173: Text = money(h->V_NetAfterDeductions()); break;
    case 1174: Text = money(h->V_NetAfterAdds()); break;
    case 1175: Text = money(h->V_NetAfterRoundFraction()); break;
    case 1176: Text = money(h->ItemsTotalServices()); break;
    case 1177: Text = money(h->ItemsTotalNotServices()); break;
    case 1178: Text = QString::number(h->ItemsCountServices()); break;
    case 1179: Text = QString::number(h->ItemsCountNotServices()); break;
    // The items total and the discount as the lines print their values: with prices that
    // include VAT, both with VAT (the discount is what comes off the lines' values to the
    // amount due); else the items total and the discount.
    case 1184: Text = money(h->ItemsTotalAsTyped()); break;
    case 1185: {
        const bool withVat = d->GetUseVat() && d->GetVatInPrice();
        Text = money(withVat ? h->ItemsTotalAsTyped() - h->GetDocNet() : h->TotalDiscount());
        break;
    }
    case kFldPaymentLabels:
    case kFldPaymentValues: {
        QStringList lines;
        for (const TPaymentLine &l : paymentLines(h, lang))
            lines << (FieldCode == kFldPaymentLabels ? l.Label + QStringLiteral(":") : money(l.Value));
        Text = lines.join(QStringLiteral("\r\n"));
        break;
    }
    case 1182: Text = h->PaymentNames(loArabic); break;
    case 1183: Text = h->PaymentNames(loLatin); break;
    default:
        if (FieldCode >= 1161 && FieldCode <= 1165)
            Text = money(h->Deductions(FieldCode - 1161));
        else if (FieldCode >= 1166 && FieldCode <= 1170)
            Text = money(h->Additions(FieldCode - 1166));
        else if (FieldCode >= 1186 && FieldCode <= 1190)
            Text = h->DeductionName(FieldCode - 1186, lang);
        break;
    }
}

// ---- the layouts built for sales and purchases -------------------------------------------------

namespace {

using namespace builtlayout;

const QList<TColumn> &InvoiceColumns()
{
    static const QList<TColumn> cols{
        {{"م", "No."}, 2100, 6, true},
        {{"الصنف", "Item"}, 2103, 48, false},
        {{"الكمية", "Qty"}, 2104, 12, true},
        {{"الوحدة", "Unit"}, 2105, 14, false},
        // The price before VAT whatever prices are typed with: a line's quantity times its
        // price, less its discount, plus its VAT is its total with VAT.
        {{"سعر الوحدة قبل الضريبة", "Unit price excl. VAT"}, 2130, 16, true, kFmtMoney},
        {{"الخصم", "Discount"}, 2117, 14, true},
        {{"الضريبة %", "VAT %"}, 2127, 12, true},
        {{"الضريبة", "VAT"}, 2126, 14, true},
        {{"الإجمالي شامل الضريبة", "Total incl. VAT"}, 2129, 22, true},
    };
    return cols;
}

const QList<TLabelled> &InvoiceTotals()
{
    static const QList<TLabelled> totals{
        {{"إجمالي الأصناف", "Items total"}, 1121},
        {{"الخصم", "Discount"}, 1131},
        {{"الإجمالي غير شامل الضريبة", "Total excluding VAT"}, 1132},
        {{"ضريبة القيمة المضافة", "VAT"}, 1133},
        {{"الإجمالي شامل الضريبة", "Total including VAT"}, 1134},
    };
    return totals;
}

bool BuildSaleLayout(int DocTypeId, TLangOption Lang, report::TVReportBase &Rep)
{
    TDocLayout l;
    const bool pos = DocTypeId == 304 || DocTypeId == 308;
    const bool credit = DocTypeId >= 305 && DocTypeId <= 308;
    const bool simplified = DocTypeId == 302 || DocTypeId == 304;
    const bool invoice = credit || simplified || DocTypeId == 301 || DocTypeId == 303 || DocTypeId == 317;
    if (credit)
        l.Title = {"إشعار دائن", "Credit note"};
    else if (simplified)
        l.Title = {"فاتورة ضريبية مبسطة", "Simplified tax invoice"};
    else if (invoice)
        l.Title = {"فاتورة ضريبية", "Tax invoice"};
    else
        l.TitleCode = 1101;
    l.Receipt = pos;
    l.Header = {{{"رقم المستند", "Number"}, 1102},
                {{"التاريخ", "Date"}, 1103},
                {{"الوقت", "Time"}, 1104},
                {{"طريقة الدفع", "Payment"}, 1156},
                {{"العميل", "Customer"}, 1202},
                {{"الرقم الضريبي للعميل", "Customer VAT number"}, 1212},
                {{"المندوب", "Salesman"}, 1111}};
    if (pos) {
        l.Header = {{{"رقم الفاتورة", "Invoice"}, 1102},
                    {{"التاريخ", "Date"}, 1103},
                    {{"الوقت", "Time"}, 1104},
                    {{"الكاشير", "Cashier"}, 1111}};
        // The price as it is typed and the line's value beside it (both with VAT where prices
        // include it, both without where not), before a discount on the total: the lines
        // add up to the items total under them.
        l.Columns = {{{"الصنف", "Item"}, 2103, 34, false},
                     {{"الكمية", "Qty"}, 2104, 10, true},
                     {{"السعر", "Price"}, 2106, 12, true, kFmtMoney},
                     {{"الإجمالي", "Total"}, 2107, 16, true}};
        l.Footer = {"شكراً لزيارتكم", "Thank you for your visit"};
    } else {
        l.Columns = InvoiceColumns();
    }
    l.Totals = InvoiceTotals();
    if (pos) {
        if (FDocHelper && FDocHelper->IsSet(QStringLiteral("UseVat")) && FDocHelper->IsSet(QStringLiteral("SalesVatInPrice")))
            l.Totals = {{{"إجمالي الأصناف شامل الضريبة", "Items total incl. VAT"}, 1184},
                        {{"الخصم شامل الضريبة", "Discount incl. VAT"}, 1185},
                        {{"الإجمالي شامل الضريبة", "Total including VAT"}, 1134},
                        {{"ضريبة القيمة المضافة", "VAT"}, 1133},
                        {{"الإجمالي غير شامل الضريبة", "Total excluding VAT"}, 1132}};
        // How the customer paid: each payment, and the cash handed over with its change.
        l.ListedLabels = kFldPaymentLabels;
        l.ListedValues = kFldPaymentValues;
    }
    if (invoice)
        l.QrCode = 1140;
    l.AmountInWords = 1135;
    Build(Rep, l, Lang);
    return true;
}

bool BuildPurchaseLayout(int DocTypeId, TLangOption Lang, report::TVReportBase &Rep)
{
    Q_UNUSED(DocTypeId);
    TDocLayout l;
    l.TitleCode = 1101;
    l.Header = {{{"رقم المستند", "Number"}, 1102},
                {{"التاريخ", "Date"}, 1103},
                {{"المورد", "Supplier"}, 1202},
                {{"الرقم الضريبي للمورد", "Supplier VAT number"}, 1212},
                {{"رقم فاتورة المورد", "Supplier's invoice"}, 1108},
                {{"المخزن", "Store"}, 1116}};
    l.Columns = InvoiceColumns();
    l.Totals = InvoiceTotals();
    l.AmountInWords = 1135;
    Build(Rep, l, Lang);
    return true;
}

} // namespace

void RegisterSalePurchLayouts()
{
    RegisterBuiltLayout(3, BuildSaleLayout);
    RegisterBuiltLayout(4, BuildPurchaseLayout);
}
