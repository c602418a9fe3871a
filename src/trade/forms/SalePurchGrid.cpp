/*
 * Supplies the sales and purchase document grid with its cell editors, its column rules and a
 * price hint that appears under the mouse. GetEditorClass picks an editor by field, and the editor
 * reads from the document line, checks what was typed and writes it back. For the hint,
 * OnGridMouseMove remembers the line under the mouse and GetGridHintData passes it to
 * TMyHintWindow. That window has the hidden form TFrmHint fill and lay out its labels, then copies
 * the visible ones into itself. The hint form and window are single shared objects, made on first
 * use and released by FreeFrmHint. Whether a cost may be seen is decided in one place,
 * UserMaySeeItemCost, for the form and the grid manager alike.
 */
#include "trade/forms/SalePurchGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOption>
#include <QToolTip>
#include <qdrawutil.h>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/MultiHintManager.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/SalesCacheLists.h"
#include "foundation/BiRecords.h"
#include "stores/ItemUnits.h"
#include "stores/docs/StoreDetItem.h"
#include "trade/SalePurchDoc.h"
#include "trade/TradeSql.h"

// Holds every field of SalesEditFlds plus 91, 27, 26, 21, 32 and 47, which can be displayed but
// are not in the edit list. The order differs too: 45 and 46 follow 14 here and 33 there.
const std::vector<int> SalesDisplayFlds = {2,  3,  5,  4,  15, 8,  9,  10, 11, 12, 91, 13, 23, 14, 45, 46, 22, 16,
                                           6,  28, 17, 18, 37, 38, 7,  27, 26, 29, 21, 24, 33, 32, 47, 48};
const std::vector<int> SalesEditFlds = {2,  3,  5,  4,  15, 8,  9,  10, 11, 12, 13, 23, 14, 22,
                                        16, 6,  28, 17, 18, 37, 38, 7,  29, 24, 33, 45, 46, 48};

namespace {

// Turns an editor type into a value that GetEditorClass can return: a function that makes a new T
// on demand. The caller owns the editor it gets.
template <class T>
TDocColEditorClass gridEditorClass()
{
    return [](TBaseDocColEditors *Owner, int DbIndex, int Col) -> std::unique_ptr<TBaseDocColEditor> {
        return std::make_unique<T>(Owner, DbIndex, Col);
    };
}

// Two places are the fallback while no document helper exists.
int gridMoneyDecimals()
{
    return FDocHelper ? FDocHelper->Decimals() : 2;
}

// Both texts are decoded as UTF-8, which the Arabic literals need. Any language other than
// loArabic gets the Latin text.
QString HintTx(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return Lang == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

QString hintFmtPrice(double V)
{
    return FDocHelper ? FDocHelper->MoneyFmtPrice(V) : QString::number(V, 'f', 2);
}

QString hintFmtMoney(Money V)
{
    return FDocHelper ? FDocHelper->MoneyFmt(FDocHelper->Decimals(), V) : V.toString();
}

// Round(x) to a whole number of ten-thousandths, as an amount.
Money hintRounded4(double X)
{
    // The raw value of Money counts ten-thousandths, so 2.00006 becomes 20000.6, rounds to 20001
    // and stands for 2.0001. Exact halves round away from zero.
    return Money::fromRaw(qint64(std::llround(X * 10000.0)));
}

} // namespace

// ---- editors ---------------------------------------------------------------------------

template <class Base>
TSalePurchDetItem *TSalePurchEditorOf<Base>::SLine() const
{
    // Gives null both when there is no line and when the line is of another kind, so the editors
    // test the result before use.
    return dynamic_cast<TSalePurchDetItem *>(this->Line());
}

template <class Base>
TSalePurchDoc *TSalePurchEditorOf<Base>::SDoc() const
{
    return dynamic_cast<TSalePurchDoc *>(this->Doc());
}

// The members above are defined in this source file, so other sources can link just the bases
// instantiated here. A further base class needs a line of its own.
template class TSalePurchEditorOf<TStoreGridFloatEditor>;
template class TSalePurchEditorOf<TStoreGridTextEditor>;

// Fields without a case go to the store grid's choice, so a case here replaces the inherited
// editor for that field.
TDocColEditorClass TSalePurchGridEditors::GetEditorClass(int DbIndex)
{
    switch (DbIndex) {
    case spfValue: return gridEditorClass<TDetItemValue>();
    case spfConsumerPrice: return gridEditorClass<TDetConsumerPrice>();
    case spfDisc1: return gridEditorClass<TDetItemDiscount1>();
    case spfDisc1P: return gridEditorClass<TDetItemDiscount1p>();
    case spfBonus: return gridEditorClass<TDetBonusQtyEditor>();
    case spfPriceVat: return gridEditorClass<TDetUnitPriceAfterVatEditor>();
    case spfValueVat: return gridEditorClass<TDetItemValueAfterVat>();
    case spfDisc2: return gridEditorClass<TDetItemDiscount2>();
    case spfName2: return gridEditorClass<TDetItemNameEditor>();
    case spfMedicineSN: return gridEditorClass<TDetUnitMedicineSN>();
    case spfManualCost: return gridEditorClass<TDetUnitManualCostEditor>();
    default: return TStoreDocGridEditors::GetEditorClass(DbIndex);
    }
}

// The common flow of the amount columns: this class loads, checks and stores, while the column
// classes say through Shown, Write and Check which property of the line is meant.
void TSalePurchAmountEditor::GetDataFromWorkObject()
{
    TSalePurchDetItem *line = SLine();
    if (FEdit)
        FEdit->SetDecimals(gridMoneyDecimals());
    SetValue(line ? Shown(line).toDouble() : 0.0);
}

void TSalePurchAmountEditor::PutDataToWorkObject()
{
    TSalePurchDetItem *line = SLine();
    // Opening a cell and leaving it without typing must not change the line, so an unmodified
    // value is not written.
    if (line && GetModified())
        Write(line, Typed());
}

bool TSalePurchAmountEditor::ValidateValue()
{
    TSalePurchDetItem *line = SLine();
    if (!line)
        return false;
    // A value that was not touched passes without Check, so a line holding an odd figure does not
    // trap the user in the cell.
    return !GetModified() || Check(line, Typed());
}

// The default rule accepts zero and anything above it. Line is unused here but needed by the
// overrides that compare with the line's own figures.
bool TSalePurchAmountEditor::Check(TSalePurchDetItem *Line, Money Value)
{
    Q_UNUSED(Line);
    return Value >= Money();
}

// A line without a positive quantity takes no value, whatever the document allows.
bool TDetItemValue::CanEdit()
{
    TSalePurchDetItem *line = SLine();
    TSalePurchDoc *doc = SDoc();
    // The document decides (its type's option, unless its kind always lets the value be typed).
    return line && doc && line->UnitQty() > Money() && doc->CanEditItemValue();
}

Money TDetItemValue::Shown(TSalePurchDetItem *Line)
{
    return Line->GetNetValue();
}

void TDetItemValue::Write(TSalePurchDetItem *Line, Money Value)
{
    Line->SetItemValue(Value);
}

// Replaces the default non-negative test rather than adding to it: the line alone decides.
bool TDetItemValue::Check(TSalePurchDetItem *Line, Money Value)
{
    return Line->ValidateValue(Value);
}

Money TDetItemValueAfterVat::Shown(TSalePurchDetItem *Line)
{
    return Line->GetValueAfterVat();
}

void TDetItemValueAfterVat::Write(TSalePurchDetItem *Line, Money Value)
{
    Line->SetItemValueAfterVat(Value);
}

bool TDetConsumerPrice::CanEdit()
{
    TSalePurchDoc *doc = SDoc();
    // The consumer price is a column of the grid, not one of the property columns.
    return SLine() && doc && doc->CanEditField(spfConsumerPrice);
}

Money TDetConsumerPrice::Shown(TSalePurchDetItem *Line)
{
    return Line->GetConsumerPrice();
}

void TDetConsumerPrice::Write(TSalePurchDetItem *Line, Money Value)
{
    Line->SetConsumerPrice(Value);
}

// Closed while the document takes its discount on the total, so the two ways of giving it do not
// mix.
bool TDetItemDiscount1::CanEdit()
{
    TSalePurchDoc *doc = SDoc();
    return SLine() && doc && !doc->DiscountOnTotal();
}

Money TDetItemDiscount1::Shown(TSalePurchDetItem *Line)
{
    return Line->DirDisc1();
}

void TDetItemDiscount1::Write(TSalePurchDetItem *Line, Money Value)
{
    Line->SetDirDisc1(Value);
}

bool TDetItemDiscount1::Check(TSalePurchDetItem *Line, Money Value)
{
    // A discount is never negative and never more than what the line is worth.
    return Value >= Money() && Value <= Line->QtyValue() && Line->ValidateDiscount();
}

Money TDetItemDiscount1p::Shown(TSalePurchDetItem *Line)
{
    return Line->DirDisc1P();
}

void TDetItemDiscount1p::PutDataToWorkObject()
{
    // A percent typed is applied even when it reads as the one shown: the line's amount may
    // no longer be that percent of it.
    TSalePurchDetItem *line = SLine();
    if (line && (GetModified() || (FEdit && FEdit->isModified())))
        Write(line, Typed());
}

void TDetItemDiscount1p::Write(TSalePurchDetItem *Line, Money Value)
{
    Line->SetDirDisc1P(Value);
}

bool TDetItemDiscount1p::Check(TSalePurchDetItem *Line, Money Value)
{
    // The amount the percent gives: round(quantity value x percent / 100).
    const Money amount = hintRounded4(Line->QtyValue().toDouble() * Value.toDouble() / 100.0);
    return TDetItemDiscount1::Check(Line, amount);
}

// The option works in reverse for this column: ShowDiscount switched on closes it.
bool TDetItemDiscount2::CanEdit()
{
    TSalePurchDoc *doc = SDoc();
    return SLine() && doc && !doc->DocOptions().ShowDiscount;
}

Money TDetItemDiscount2::Shown(TSalePurchDetItem *Line)
{
    return Line->DirDisc2();
}

void TDetItemDiscount2::Write(TSalePurchDetItem *Line, Money Value)
{
    Line->SetDirDisc2(Value);
}

// Lines with serial numbers take no bonus quantity. The quantity travels as Money, which lets this
// column use the flow of the amount editors.
bool TDetBonusQtyEditor::CanEdit()
{
    TSalePurchDetItem *line = SLine();
    return line && !line->IsSerial();
}

Money TDetBonusQtyEditor::Shown(TSalePurchDetItem *Line)
{
    return Line->BonusQty();
}

void TDetBonusQtyEditor::Write(TSalePurchDetItem *Line, Money Value)
{
    Line->SetBonusQty(Value);
}

bool TDetUnitPriceAfterVatEditor::CanEdit()
{
    TSalePurchDetItem *line = SLine();
    return line && line->CanEditPrice();
}

bool TDetUnitPriceAfterVatEditor::ValidateValue()
{
    TSalePurchDetItem *line = SLine();
    if (!line)
        return false;
    if (!GetModified())
        return true;
    // ValidatePrice takes no argument and judges what the line holds, so the typed price has to be
    // stored first. The line therefore has the new price even when the answer is false.
    line->SetItemVatPrice(Value().toDouble());
    return line->ValidatePrice();
}

void TDetUnitPriceAfterVatEditor::PutDataToWorkObject()
{
    TSalePurchDetItem *line = SLine();
    if (line && GetModified())
        line->SetItemVatPrice(Value().toDouble());
}

void TDetUnitPriceAfterVatEditor::GetDataFromWorkObject()
{
    TSalePurchDetItem *line = SLine();
    // Prices have their own number of decimals, separate from that of amounts. Without the
    // document helper the edit keeps the setting it has.
    if (FEdit && FDocHelper)
        FEdit->SetDecimals(FDocHelper->DecimalsPrice());
    SetValue(line ? line->GetPriceAfterVat() : 0.0);
}

bool TDetUnitManualCostEditor::CanEdit()
{
    TSalePurchDetItem *line = SLine();
    return line && line->CanEditCost();
}

bool TDetUnitManualCostEditor::ValidateValue()
{
    if (!SLine())
        return false;
    // A typed cost of zero is refused, but an untouched cell passes even when it shows zero.
    return !GetModified() || Value().toDouble() != 0.0;
}

void TDetUnitManualCostEditor::PutDataToWorkObject()
{
    TSalePurchDetItem *line = SLine();
    if (line && GetModified())
        line->SetUnitManualCost(Value().toDouble());
}

void TDetUnitManualCostEditor::GetDataFromWorkObject()
{
    TSalePurchDetItem *line = SLine();
    if (FEdit && FDocHelper)
        FEdit->SetDecimals(FDocHelper->DecimalsPrice());
    SetValue(line ? line->GetUnitManualCost() : 0.0);
}

// Unlike the amount editors this does not ask whether the text was modified; it is written back
// each time.
void TDetUnitMedicineSN::PutDataToWorkObject()
{
    if (TSalePurchDetItem *line = SLine())
        line->SetMedicineSN(Value().toString());
}

void TDetUnitMedicineSN::GetDataFromWorkObject()
{
    TSalePurchDetItem *line = SLine();
    SetValue(line ? line->MedicineSN() : QString());
}

// ---- item groups and cost --------------------------------------------------------------

void LoadUserItemGroups(TMyBits &Bits)
{
    Bits.SetValue(0);
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    TUserDataList *l = u ? u->GetData(udtItemsGroups) : nullptr;
    if (!l)
        return;
    for (int i = 0; i < l->Count(); ++i) {
        const quint32 g = l->GetItems(i)->GetId();
        // Group ids start at 1 and bits at 0: id 1 sets bit 0 and id 64 sets bit 63. Ids outside
        // that range are skipped, as they have no bit.
        if (g >= 1 && g <= 64)
            Bits.SetBit(int(g) - 1, true);
    }
}

bool UserMaySeeItemCost(const TMyBits &UserGroups, TStoreDetItem *Line)
{
    // With this option set everyone sees costs, and the line is not even looked at.
    if (TradeIsSet(QStringLiteral("InvItemCostNoPrem")))
        return true;
    // One shared group is enough: item bits 0110 and user bits 0100 leave 0100, so the cost is
    // shown. An item or a user without groups leaves zero and hides it. Both sides must number
    // their bits as LoadUserItemGroups does.
    return Line && (Line->Groups().Value() & UserGroups.Value()) != 0;
}

// ---- the hint panel --------------------------------------------------------------------

namespace {
// QPointer turns null when its object is destroyed, so the accessors below make a new object
// instead of using a dead one.
QPointer<TFrmHint> GFrmHint;
QPointer<TMyHintWindow> GHintWindow;
} // namespace

TFrmHint *FrmHint()
{
    if (!GFrmHint)
        GFrmHint = MakeForm<TFrmHint>(nullptr);
    return GFrmHint;
}

// Both objects were made without a parent, so nothing else is set to free them here. The pointers
// become null, which makes a second call harmless and lets a later FrmHint or HintWindow start
// again.
void FreeFrmHint()
{
    delete GHintWindow;
    delete GFrmHint;
}

// Builds the labels and layouts without any text. Captions come from SetTexts and the values from
// DisplayDetItem, both of which need the labels made here.
TFrmHint::TFrmHint(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("FrmHint"));
    FPanel = new QWidget(ClientArea());
    FPanel->setObjectName(QStringLiteral("PanMain"));
    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(FPanel);
    auto *main = new QVBoxLayout(FPanel);
    main->setContentsMargins(2, 2, 2, 2);
    main->setSpacing(1);
    auto label = [](QWidget *Parent, const char *Name) {
        auto *l = new QLabel(Parent);
        l->setObjectName(QLatin1String(Name));
        return l;
    };

    PanUnit = new QWidget(FPanel);
    PanUnit->setObjectName(QStringLiteral("PanUnit"));
    auto *u = new QGridLayout(PanUnit);
    u->setContentsMargins(2, 1, 2, 1);
    LblItemCode = label(PanUnit, "LblItemCode");
    LblItemCodeValue = label(PanUnit, "LblItemCodeValue");
    LblItemName = label(PanUnit, "LblItemName");
    LblItemNameValue = label(PanUnit, "LblItemNameValue");
    LblUnitName = label(PanUnit, "LblUnitName");
    lblDiscPrcent = label(PanUnit, "lblDiscPrcent");
    lblDiscPrcentValue = label(PanUnit, "lblDiscPrcentValue");
    u->addWidget(LblItemCode, 0, 0);
    u->addWidget(LblItemCodeValue, 0, 1);
    u->addWidget(LblUnitName, 0, 2);
    u->addWidget(LblItemName, 1, 0);
    u->addWidget(LblItemNameValue, 1, 1, 1, 2);
    u->addWidget(lblDiscPrcent, 2, 0);
    u->addWidget(lblDiscPrcentValue, 2, 1);
    main->addWidget(PanUnit);

    PanPrice = new QWidget(FPanel);
    PanPrice->setObjectName(QStringLiteral("PanPrice"));
    auto *p = new QGridLayout(PanPrice);
    p->setContentsMargins(2, 1, 2, 1);
    Label3 = label(PanPrice, "Label3");
    lblVatInPrice = label(PanPrice, "lblVatInPrice");
    p->addWidget(Label3, 0, 0, 1, 2);
    p->addWidget(lblVatInPrice, 0, 2);
    for (int i = 0; i < 5; ++i) {
        LblSPrice[i] = label(PanPrice, "LblSPrice");
        // Replaces the common name given by the helper with a numbered one. The number starts at 1
        // like the price lists, so array index 0 belongs to list 1.
        LblSPrice[i]->setObjectName(QStringLiteral("LblSPrice%1").arg(i + 1));
        LblSPriceValue[i] = label(PanPrice, "LblSPriceValue");
        LblSPriceValue[i]->setObjectName(QStringLiteral("LblSPriceValue%1").arg(i + 1));
        LblSPriceValueX[i] = label(PanPrice, "LblSPriceValueX");
        LblSPriceValueX[i]->setObjectName(QStringLiteral("LblSPriceValueX%1").arg(i + 1));
        LblSPriceValue[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LblSPriceValueX[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        p->addWidget(LblSPrice[i], i + 1, 0);
        p->addWidget(LblSPriceValue[i], i + 1, 1);
        p->addWidget(LblSPriceValueX[i], i + 1, 2);
    }
    main->addWidget(PanPrice);

    PanCost = new QWidget(FPanel);
    PanCost->setObjectName(QStringLiteral("PanCost"));
    auto *c = new QGridLayout(PanCost);
    c->setContentsMargins(2, 1, 2, 1);
    LblPPrice = label(PanCost, "LblPPrice");
    LblPPriceValue = label(PanCost, "LblPPriceValue");
    LblPPriceValueVat = label(PanCost, "LblPPriceValueVat");
    LblCost = label(PanCost, "LblCost");
    LblCostValue = label(PanCost, "LblCostValue");
    LblCostValueVat = label(PanCost, "LblCostValueVat");
    for (QLabel *l : {LblPPriceValue, LblPPriceValueVat, LblCostValue, LblCostValueVat})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c->addWidget(LblPPrice, 0, 0);
    c->addWidget(LblPPriceValue, 0, 1);
    c->addWidget(LblPPriceValueVat, 0, 2);
    c->addWidget(LblCost, 1, 0);
    c->addWidget(LblCostValue, 1, 1);
    c->addWidget(LblCostValueVat, 1, 2);
    main->addWidget(PanCost);
    main->addStretch();
}

void TFrmHint::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 3;
    AFormId = 0;
    ADesignLang = loLatin;
}

void TFrmHint::FormCreate()
{
    // A small font of its own, the colours of the program's hints, no caption, no status bar.
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(6);
    setFont(f);
    setPalette(QToolTip::palette());
    FPanel->setAutoFillBackground(true);
    setWindowTitle(QString());
    if (QStatusBar *sb = GlobalStatusBar1())
        sb->hide();
    // The groups are read when the form is created and kept, so a change in the user's groups
    // shows after the form has been freed and made again.
    LoadUserItemGroups(FUserItemGroups);
    SetTexts();
}

void TFrmHint::LangChanged()
{
    SetTexts();
}

void TFrmHint::SetTexts()
{
    const TLangOption lang = Lang();
    // Clears the value labels along with the captions, so after a change of language the values
    // stay blank until DisplayDetItem runs for a line.
    for (QLabel *l : FPanel->findChildren<QLabel *>())
        l->clear();
    LblItemCode->setText(HintTx(lang, "Code", "الكود"));
    LblItemName->setText(HintTx(lang, "Name", "الاسم"));
    lblDiscPrcent->setText(HintTx(lang, "Discount", "الخصم"));
    Label3->setText(HintTx(lang, "Prices with VAT / after discount", "الأسعار شاملة الضريبة / بعد الخصم"));
    // The names of the five price lists and of the purchase price and cost.
    auto *prices = dynamic_cast<TCacheList *>(TradeCachedList(ckPriceLists, true));
    // Price list ids run from 1 to 5. A list missing from the cache gets a made-up name, such as
    // "Price 3" for the third.
    for (int i = 0; i < 5; ++i) {
        TBiRecord *r = prices ? prices->GetItemById(quint32(i + 1)) : nullptr;
        LblSPrice[i]->setText(r ? r->GetAL(lang) : HintTx(lang, "Price", "سعر") + QStringLiteral(" %1").arg(i + 1));
    }
    auto *names = dynamic_cast<TCacheListMainGlobNames *>(TradeCachedList(ckGlobNames, true));
    TBiRecord *pp = names ? names->ItemByIdX(10, 7) : nullptr;
    TBiRecord *cost = names ? names->ItemByIdX(10, 8) : nullptr;
    LblPPrice->setText(pp ? pp->GetAL(lang) : HintTx(lang, "Purchase price", "سعر الشراء"));
    LblCost->setText(cost ? cost->GetAL(lang) : HintTx(lang, "Cost", "التكلفة"));
}

bool TFrmHint::CanShowItemCost(TSalePurchDetItem *Line) const
{
    return UserMaySeeItemCost(FUserItemGroups, Line);
}

// Fills the panel for one line and lays it out, leaving it ready for AssignLabels to copy. The
// form is reused, so what the last line left behind must be overwritten or hidden.
void TFrmHint::DisplayDetItem(TSalePurchDetItem *Line)
{
    if (!Line) {
        FPanel->hide();
        return;
    }
    FPanel->show();
    const TLangOption lang = Lang();
    TSalePurchDoc *doc = dynamic_cast<TSalePurchDoc *>(Line->Doc());
    const bool vatInPrice = doc && doc->VatInPrice();
    const bool costShown = CanShowItemCost(Line);
    const double vat = Line->GetVat();

    LblItemCodeValue->setText(Line->GetItemCode());
    LblItemNameValue->setText(Line->GetItemNameX(lang));
    LblUnitName->setText(Line->UnitName());
    lblVatInPrice->setText(vatInPrice ? HintTx(lang, "VAT in price", "السعر شامل الضريبة") : QString());

    TCacheSalesMan *man = doc ? doc->DocMan() : nullptr;
    // Without a salesman both limits are 0. The loop below then starts at 1 with an end of 0 and
    // does not run, so the prices stay at zero.
    const int from = man ? man->PListId() : 0;
    const int to = man ? man->PListIdMin() : 0;
    const double disc = man ? man->DiscountPerc().toDouble() : 0.0;
    // Resets all five rows first, since the loop further down fills just the salesman's range and
    // the others would keep the last line's prices.
    for (int i = 0; i < 5; ++i) {
        LblSPriceValue[i]->setText(hintFmtPrice(0));
        LblSPriceValueX[i]->setText(hintFmtPrice(0));
    }
    TStoreDetItemUnit *unit = Line->WorkUnit();
    // The salesman's lists, from his first to his lowest; lists outside 1 to 5 have no price.
    for (int i = qMax(from, 1); unit && i <= qMin(to, 5); ++i) {
        const double p = unit->SalePriceOfList(i - 1).toDouble();
        // The middle column is the price with VAT. A price of 100 with 15 percent VAT gives 115,
        // unless the document's prices already include it; a discount of 10 percent then makes the
        // last column 103.50.
        const double s = vatInPrice ? p : p + p * vat / 100.0;
        LblSPriceValue[i - 1]->setText(hintFmtPrice(s));
        LblSPriceValueX[i - 1]->setText(hintFmtPrice(s * (1.0 - disc / 100.0)));
    }
    if (costShown && unit) {
        // The cost is rounded to four places before VAT is added, so the second figure follows
        // from the first. A cost of 80 at 15 percent gives 92.
        const Money c = hintRounded4(unit->GetGoodCost());
        LblCostValue->setText(hintFmtMoney(c));
        LblCostValueVat->setText(hintFmtMoney(hintRounded4(c.toDouble() * (1.0 + vat / 100.0))));
        LblPPriceValue->setText(hintFmtMoney(unit->PPrice()));
        LblPPriceValueVat->setText(hintFmtMoney(hintRounded4(unit->PPrice().toDouble() * (1.0 + vat / 100.0))));
    }
    lblDiscPrcentValue->setText(disc == 0.0 ? QStringLiteral("-") : hintFmtMoney(Money::fromDouble(disc)) + QLatin1Char('%'));
    PanUnit->show();
    PanPrice->show();
    // Hiding the panel is what keeps the cost from users without the right, because AssignLabels
    // skips labels that lie in a hidden panel.
    PanCost->setVisible(costShown);
    // The panel is laid out although the window is never shown: each layout from the top.
    FPanel->resize(FPanel->sizeHint());
    // Held in a std::function so that it can call itself. A parent is laid out before its
    // children, because its layout sets the rectangle each child's own layout then fills.
    std::function<void(QWidget *)> layOut = [&](QWidget *W) {
        if (QLayout *l = W->layout()) {
            l->invalidate();
            l->activate();
            l->setGeometry(W->rect());
        }
        for (QWidget *c : W->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            layOut(c);
    };
    layOut(FPanel);
}

// ---- the hint window -------------------------------------------------------------------

TMyHintWindow *HintWindow()
{
    if (!GHintWindow)
        GHintWindow = new TMyHintWindow();
    return GHintWindow;
}

TMyHintWindow::TMyHintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MyHintWindow"));
    // Keeps the keyboard focus where it is, so a hint appearing over the grid does not interrupt
    // typing.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

QSize TMyHintWindow::CalcHintRect(TFrmHint *Frm) const
{
    const QSize s = Frm->Panel()->size();
    // Leaves 3 pixels at each side and 1 above and below, matching the offset AssignLabels gives
    // the labels. A panel of 200 by 90 makes a window of 206 by 92.
    return QSize(s.width() + 6, s.height() + 2);
}

void TMyHintWindow::AssignLabels(TFrmHint *Frm)
{
    // The copies for the previous line go first, otherwise old and new labels would lie on top of
    // each other.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    QWidget *panel = Frm->Panel();
    setFont(Frm->font());
    setPalette(Frm->palette());
    setLayoutDirection(Frm->layoutDirection());
    for (QLabel *src : panel->findChildren<QLabel *>()) {
        // Asks whether the label would be visible if the panel were. The panel itself is never on
        // screen, so isVisible would reject every label.
        if (!src->isVisibleTo(panel) || !src->parentWidget()->isVisibleTo(panel))
            continue;
        auto *l = new QLabel(this);
        l->setObjectName(src->objectName());
        l->setFont(src->font());
        l->setText(src->text());
        l->setPalette(src->palette());
        l->setAlignment(src->alignment());
        l->setWordWrap(src->wordWrap());
        l->setLayoutDirection(src->layoutDirection());
        // The labels sit in sub-panels with coordinates of their own, so their position is mapped
        // to the whole panel and shifted by the margin. It is right only after DisplayDetItem has
        // laid the panel out.
        l->setGeometry(QRect(src->mapTo(panel, QPoint(0, 0)) + QPoint(3, 1), src->size()));
        l->show();
    }
    resize(CalcHintRect(Frm));
}

void TMyHintWindow::ActivateHintData(const QPoint &Pos, TSalePurchDetItem *Line)
{
    TFrmHint *frm = FrmHint();
    if (!Line) {
        hide();
        return;
    }
    // The order matters: the panel is filled and laid out, then copied, which also sizes the
    // window, and then the window is placed and shown.
    frm->DisplayDetItem(Line);
    AssignLabels(frm);
    move(Pos);
    show();
    raise();
}

void TMyHintWindow::paintEvent(QPaintEvent *Event)
{
    Q_UNUSED(Event);
    QPainter p(this);
    // The palette is the one AssignLabels took from the hint form, which has the tooltip colours.
    // The background is painted first so that the edge lies over it.
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    // A raised edge on all four sides.
    QStyleOptionFrame o;
    o.initFrom(this);
    o.state |= QStyle::State_Raised;
    o.lineWidth = 1;
    o.midLineWidth = 0;
    qDrawShadePanel(&p, rect(), palette(), false, 1);
}

// ---- the grid manager ------------------------------------------------------------------

TSalePurchGridManager::TSalePurchGridManager(TStoreModule *Module, TCustomVStringGrid *Grid)
    : TItemsGridManager(Module, Grid)
{
    // The manager keeps its own set of groups, apart from the one in the hint form.
    LoadUserItemGroups(FUserItemGroups);
}

TSalePurchGridManager::~TSalePurchGridManager()
{
    // The hint manager holds a callback that captures this object, so the registration must be
    // gone before the object is.
    SetShowPriceHint(false);
}

bool TSalePurchGridManager::CanShowItemCost(TStoreDetItem *Line)
{
    return UserMaySeeItemCost(FUserItemGroups, Line);
}

// For the manual cost the document alone decides and the base class is not asked. CanEditCol
// applies the same test, and the cell's editor then asks the line itself.
bool TSalePurchGridManager::CanUseCol(int FieldIndex)
{
    if (FieldIndex == spfManualCost) {
        auto *doc = dynamic_cast<TSalePurchDoc *>(Doc());
        return doc && doc->UseManualCost();
    }
    return TItemsGridManager::CanUseCol(FieldIndex);
}

bool TSalePurchGridManager::CanEditCol(int FieldIndex)
{
    if (FieldIndex == spfManualCost) {
        auto *doc = dynamic_cast<TSalePurchDoc *>(Doc());
        return doc && doc->UseManualCost();
    }
    return TItemsGridManager::CanEditCol(FieldIndex);
}

void TSalePurchGridManager::SetShowPriceHint(bool Value)
{
    // Repeated calls with the same value must not register the hint twice.
    if (Value == FShowPriceHint)
        return;
    FShowPriceHint = Value;
    // The mouse acts on the viewport, not on the grid's frame, so the hint is tied to it. Without
    // a grid there is nothing to register and just the flag changes.
    QWidget *target = FGrid ? FGrid->viewport() : nullptr;
    if (Value) {
        if (!FGridHint && target)
            FGridHint = GetHintManager()->AddControlHintClass(
                target, [this](QWidget *Control, THintInfo &Info) { return GetGridHintData(Control, Info); });
    } else if (FGridHint) {
        GetHintManager()->RemoveRegistration(FGridHint);
        // Cleared so that switching the hint on again makes a new registration.
        FGridHint = nullptr;
        if (GHintWindow)
            GHintWindow->hide();
    }
}

void TSalePurchGridManager::OnGridMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    Q_UNUSED(Shift);
    // Each move first hides the hint and forgets the line, so any of the returns below leaves no
    // hint for the old cell.
    if (GHintWindow)
        GHintWindow->hide();
    FHintDet = nullptr;
    if (!FShowPriceHint || !FGrid)
        return;
    int col = -1, row = -1;
    FGrid->MouseToCell(X, Y, col, row);
    // Columns are looked up by field, so the hint follows the two price columns wherever they
    // stand in the grid.
    const int field = col >= 0 ? GridColToFieldIndex(col) : -1;
    if (field != sgfPrice && field != spfPriceVat)
        return;
    TStoreDocDetails *lines = Lines();
    const int index = row - FGrid->FixedRows();
    if (!lines || index < 0 || index >= lines->Count())
        return;
    FHintDet = lines->Items(index);
    // Any text: the hint is asked for while the grid has one; its content is not shown.
    FGrid->viewport()->setToolTip(QStringLiteral(" "));
}

bool TSalePurchGridManager::GetGridHintData(QWidget *Control, THintInfo &HintInfo)
{
    Q_UNUSED(Control);
    // Relies on OnGridMouseMove having set the line. Null, or a line that is not a sales or
    // purchase line, answers false and no hint window is shown.
    auto *line = dynamic_cast<TSalePurchDetItem *>(FHintDet);
    if (!line)
        return false;
    HintWindow()->ActivateHintData(HintInfo.HintPos, line);
    // The standard tooltip shows nothing: the hint window is the hint.
    HintInfo.HintStr.clear();
    return true;
}
