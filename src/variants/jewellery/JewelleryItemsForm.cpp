/*
 * Adapts the general item window and its popup to jewellery pieces, through one template over both
 * bases. The constructor hides general fields and builds the unit, price and gold boxes;
 * FormCreate then connects them to the item, so typing goes straight into its first unit or its
 * properties. In the other direction ShowItem fills the boxes through ShowUnit and ShowGold, with
 * FShowing raised so that filling is not taken for typing. RegisterJewelleryItemsForms registers
 * both windows by name and points the application's item hooks at them.
 */
#include "variants/jewellery/JewelleryItemsForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <memory>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MyCheckListBox.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/Money.h"
#include "stores/ItemProps.h"
#include "stores/ItemUnits.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/StoreFormTexts.h"
#include "variants/jewellery/JewelleryItem.h"

namespace {
// The label stays without text here; LoadFormStrings gives the caption by this object name, so the
// two names must agree.
QLabel *goldLabel(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

// Text that does not read as a price, such as an emptied box, gives a default Money, so each
// keystroke can be stored without a message.
Money typedAmount(const QString &Text)
{
    bool ok = false;
    const Money m = Money::fromString(Text.trimmed(), &ok);
    return ok ? m : Money();
}

// Both lists follow the property indexes of jewellery::PropKey, because the same i picks the box
// and the property. Reordering one alone would put a weight under another key.
const char *const GoldEditNames[6] = {"EdtGold", "EdtKarat", "EdtGemStones", "EdtRound", "EdtBaguette", "EdtDiamond"};
const char *const GoldLabelNames[6] = {"LblGold", "LblKarat", "LblGemStones", "LblRound", "LblBaguette", "LblDiamond"};
} // namespace

template <class Base>
TJewelleryItemsWindow<Base>::TJewelleryItemsWindow(QWidget *AOwner) : Base(AOwner)
{
    QGroupBox *grp = this->GrpBasic;
    // The base must have given GrpBasic a grid layout, since the new cells are added to it.
    auto *g = qobject_cast<QGridLayout *>(grp->layout());
    // These belong to the base, so they are hidden and not deleted.
    for (QWidget *w : std::initializer_list<QWidget *>{this->CmbItemType, this->CmbStoreMethod, this->CmbScaleType,
                                                       this->PageControl1})
        w->hide();
    for (const char *n : {"LblItemType", "LblStoreMethod", "LblScaleType"})
        if (auto *l = grp->findChild<QLabel *>(QLatin1String(n)))
            l->hide();
    CmbUnit = new QComboBox(grp);
    CmbUnit->setObjectName(QStringLiteral("CmbUnit"));
    auto edit = [](QWidget *Parent, const char *Name) {
        auto *e = new TMyEdit(Parent);
        e->setObjectName(QLatin1String(Name));
        return e;
    };
    EdtSPrice = edit(grp, "EdtSPrice");
    EdtPPrice = edit(grp, "EdtPPrice");
    EdtInternationalCode = edit(grp, "EdtInternationalCode");
    EdtInternationalCode->setMaxLength(60);
    for (TMyEdit *e : {EdtSPrice, EdtPPrice})
        e->SetFilterType(eftNumFloat);
    // Labels go to grid column 2 and their fields to column 3; row 4 is not used here.
    const struct {
        const char *Label;
        QWidget *W;
        int Row;
    } cells[] = {{"LblUnit", CmbUnit, 1}, {"LblSPrice", EdtSPrice, 2}, {"LblPPrice", EdtPPrice, 3},
                 {"LblInternationalCode", EdtInternationalCode, 5}};
    for (const auto &c : cells) {
        QLabel *l = goldLabel(grp, c.Label);
        l->setBuddy(c.W);
        g->addWidget(l, c.Row, 2);
        g->addWidget(c.W, c.Row, 3);
    }

    PanGold = new QGroupBox(this->Body());
    PanGold->setObjectName(QStringLiteral("PanGold"));
    auto *pg = new QGridLayout(PanGold);
    // Two rows of three label and box pairs: i = 4 falls in row 1, with its label in column 2 and
    // its box in column 3.
    for (int i = 0; i < 6; ++i) {
        GoldEdits[i] = edit(PanGold, GoldEditNames[i]);
        QLabel *l = goldLabel(PanGold, GoldLabelNames[i]);
        l->setBuddy(GoldEdits[i]);
        pg->addWidget(l, i / 3, (i % 3) * 2);
        pg->addWidget(GoldEdits[i], i / 3, (i % 3) * 2 + 1);
    }
    // An empty measure reads "0": the box shows it greyed, so that what is typed after a click
    // into it is the whole value, not appended to a "0".
    for (int i = 0; i < jewellery::DiamondIndex; ++i)
        GoldEdits[i]->setPlaceholderText(QStringLiteral("0"));
    // The diamond weight is worked out from round and baguette, and SetValue ignores it, so typing
    // here could have no effect.
    GoldEdits[jewellery::DiamondIndex]->setReadOnly(true);
    MemoDesc = new QPlainTextEdit(PanGold);
    MemoDesc->setObjectName(QStringLiteral("MemoDesc"));
    QLabel *lblDesc = goldLabel(PanGold, "LblDesc");
    pg->addWidget(lblDesc, 2, 0);
    // Spans columns 1 to 5, the rest of the six columns that the pairs above take up.
    pg->addWidget(MemoDesc, 2, 1, 1, 5);
    // Position 1 makes the panel the second entry of the body, which must have a box layout for
    // this cast to hold.
    static_cast<QBoxLayout *>(this->Body()->layout())->insertWidget(1, PanGold, 1);
}

// Connects the boxes to the item. The base part runs first, and ShowItem comes last because
// ShowUnit can select a unit only after FillUnits has listed them.
template <class Base>
void TJewelleryItemsWindow<Base>::FormCreate()
{
    Base::FormCreate();
    FillUnits();
    // The first unit is looked up at each edit and not kept, so a handler does not hold a pointer
    // to a unit the item no longer has. It is null when the item has no units.
    auto first = [this]() -> TStoreItemUnit * {
        TItemUnits *u = this->Item->Units();
        return u->Count() > 0 ? u->Items(0) : nullptr;
    };
    // textEdited fires for the user's typing but not for setText, so the formatted price that
    // ShowUnit writes does not come back as an edit.
    this->connect(EdtSPrice, &QLineEdit::textEdited, this, [first](const QString &T) {
        if (TStoreItemUnit *u = first())
            u->SetPrices(0, typedAmount(T));
    });
    this->connect(EdtPPrice, &QLineEdit::textEdited, this, [first](const QString &T) {
        if (TStoreItemUnit *u = first())
            u->SetPPrice(typedAmount(T));
    });
    this->connect(EdtInternationalCode, &QLineEdit::textEdited, this, [first](const QString &T) {
        if (TStoreItemUnit *u = first())
            u->SetBarCode(T.trimmed());
    });
    // activated comes only from a choice by the user, so refilling the list does not change the
    // item's unit.
    this->connect(CmbUnit, &QComboBox::activated, this, [this, first](int) {
        if (TStoreItemUnit *u = first())
            u->SetUnitId(quint8(CmbUnit->currentData().toUInt()));
    });
    for (int i = 0; i < jewellery::DiamondIndex; ++i)
        this->connect(GoldEdits[i], &QLineEdit::textEdited, this, [this, i](const QString &T) {
            // Emptied text is stored as "0" by SetValue. ShowGold then renews the diamond weight
            // and leaves the box being typed in alone.
            this->Item->PropsValues()->SetValue(i, T.trimmed());
            ShowGold();
        });
    this->connect(MemoDesc, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when ShowGold sets the text, unlike textEdited. The flag and the
        // focus test let only the user's own changes reach the item.
        if (!this->FShowing && MemoDesc->hasFocus())
            this->Item->PropsValues()->SetSpecifications(MemoDesc->toPlainText());
    });
    // The handler found here is kept and called first, so what it did before still happens;
    // replacing it outright would cut it off.
    auto onChange = this->Item->FOnDataChange;
    this->Item->FOnDataChange = [this, onChange](int Code) {
        if (onChange)
            onChange(Code);
        if (Code == 11 || Code == 12)
            ShowGold();
    };
    // A karat that gold does not have is said with what was typed, and the karat box takes
    // the cursor.
    auto onError = this->Item->FOnValidateError;
    // Only the two karat errors are told here; other codes go to the handler that was set before,
    // if there was one.
    this->Item->FOnValidateError = [this, onError](int Code) {
        if (Code != ieBadKarat && Code != ieKaratOfGold) {
            if (onError)
                onError(Code);
            return;
        }
        QString text = Code == ieBadKarat
                           ? FormMsg(this, QStringLiteral("ErrKaratNotValid"),
                                     "The karat \"%s\" does not exist: a karat is a number up to 24.",
                                     "العيار \"%s\" غير موجود: العيار رقم لا يتجاوز 24.")
                           : FormMsg(this, QStringLiteral("ErrKaratOfGold"),
                                     "The piece has a gold weight and its karat \"%s\" is none of gold's karats: give "
                                     "it one of 24, 23, 22, 21, 20, 18, 15, 14, 12, 10, 9 and 8.",
                                     "للقطعة وزن ذهب وعيارها \"%s\" ليس من عيارات الذهب: اكتب أحد العيارات 24، 23، "
                                     "22، 21، 20، 18، 15، 14، 12، 10، 9، 8.");
        // DoValidate puts the trimmed karat first in ErrValues, or "0" when a piece with gold has
        // none, and it takes the place of %s.
        MsgWarn(text.replace(QLatin1String("%s"), this->Item->ErrValues.value(0).toString()));
        GoldEdits[1]->setFocus();
    };
    this->AddLangControl(EdtInternationalCode, loLatin);
    for (TMyEdit *e : GoldEdits)
        this->AddLangControl(e, loLatin);
    ShowItem();
}

// Makes the window work on a TStoreItemJewellery, which brings the properties whose indexes the
// gold boxes use and the karat checks whose errors FormCreate handles.
template <class Base>
std::unique_ptr<TStoreItem> TJewelleryItemsWindow<Base>::MakeItem()
{
    return TStoreItem::Make<TStoreItemJewellery>();
}

// Ready products and services can be entered here as well; for them ApplyNatureRules turns the
// gold panel off.
template <class Base>
bool TJewelleryItemsWindow<Base>::NatureOffered(int NatureId) const
{
    return NatureId == inReadyProduct || NatureId == inService || NatureId == inJewellery;
}

// Lists the units by name in the window's language, with the id as the entry's data. ShowUnit
// finds a unit by that id and the activated handler stores it, so the position in the list carries
// no meaning.
template <class Base>
void TJewelleryItemsWindow<Base>::FillUnits()
{
    CmbUnit->clear();
    TCacheListUnits *units = UnitsList();
    if (!units)
        return;
    units->EnsureLoaded();
    for (int i = 0; i < units->Count(); ++i)
        CmbUnit->addItem(units->GetItems(i)->GetAL(this->FLang), units->GetItems(i)->Id());
}

template <class Base>
void TJewelleryItemsWindow<Base>::LoadFormStrings()
{
    Base::LoadFormStrings();
    ApplyFormTexts(this, this->FLang,
                   {{"LblModel", "Model", "الطراز"},
                    {"LblUnit", "Unit", "الوحدة"},
                    {"LblSPrice", "Sale price", "سعر البيع"},
                    {"LblPPrice", "Purchase price", "سعر الشراء"},
                    {"LblInternationalCode", "International code", "الرقم الدولي"},
                    {"PanGold", "Gold and stones", "الذهب والأحجار"},
                    {"LblGold", "Gold weight", "وزن الذهب"},
                    {"LblKarat", "Karat", "العيار"},
                    {"LblGemStones", "Gemstones", "أحجار كريمة"},
                    {"LblRound", "Round", "مدور"},
                    {"LblBaguette", "Baguette", "باجيت"},
                    {"LblDiamond", "Diamond weight", "وزن الماس"},
                    {"LblDesc", "Description", "الوصف"}});
    // Without an item yet, the list waits for FormCreate, which fills it itself. Later calls
    // refill it so that the names follow FLang.
    if (this->Item)
        FillUnits();
}

template <class Base>
void TJewelleryItemsWindow<Base>::ShowGold()
{
    TItemProps *p = this->Item->PropsValues();
    for (int i = 0; i < 6; ++i) {
        // Setting the text of the box in use would move the cursor and overwrite a half-typed
        // value such as "1.", so that box is passed over.
        if (GoldEdits[i]->hasFocus())
            continue;
        const QString v = p->GetValue(i);
        // A stored "0" is shown as an empty box, letting the grey placeholder appear. The diamond
        // box keeps its text, which for no stones is "0.00".
        GoldEdits[i]->setText(i != jewellery::DiamondIndex && v == QLatin1String("0") ? QString() : v);
    }
    if (!MemoDesc->hasFocus())
        MemoDesc->setPlainText(p->Specifications());
}

template <class Base>
void TJewelleryItemsWindow<Base>::ShowUnit()
{
    TItemUnits *units = this->Item->Units();
    TStoreItemUnit *u = units->Count() > 0 ? units->Items(0) : nullptr;
    // findData gives -1 for a unit that is not in the list, so the box is then left without a
    // choice, as it is for an item without units.
    CmbUnit->setCurrentIndex(u ? CmbUnit->findData(int(u->UnitId())) : -1);
    EdtSPrice->setText(u ? MoneyFmtPrice(u->Prices(0).toDouble()) : QString());
    EdtPPrice->setText(u ? MoneyFmtPrice(u->PPrice().toDouble()) : QString());
    EdtInternationalCode->setText(u ? u->GetBarCode() : QString());
}

template <class Base>
void TJewelleryItemsWindow<Base>::ShowItem()
{
    Base::ShowItem();
    // The base part may run before there is an item or a gold panel, and the boxes are filled only
    // when both exist.
    if (!this->Item || !PanGold)
        return;
    this->FShowing = true;
    ShowUnit();
    ShowGold();
    this->FShowing = false;
}

// The panel is disabled and not cleared, so a change of nature by itself leaves the typed measures
// in the item.
template <class Base>
void TJewelleryItemsWindow<Base>::ApplyNatureRules()
{
    Base::ApplyNatureRules();
    if (PanGold && this->Item)
        PanGold->setEnabled(this->Item->ItemNature() == inJewellery);
}

// The template bodies are in this source file, so both uses must be instantiated here; a window
// over another base would need its own line or fail to link.
template class TJewelleryItemsWindow<TStore_FrmItemsNew>;
template class TJewelleryItemsWindow<TStore_FrmItemsPopup>;

TStore_FrmItemsJewellery::TStore_FrmItemsJewellery(QWidget *AOwner)
    : TJewelleryItemsWindow<TStore_FrmItemsNew>(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemsJewellery"));
}

TStore_FrmItemsJewelleryPopup::TStore_FrmItemsJewelleryPopup(QWidget *AOwner)
    : TJewelleryItemsWindow<TStore_FrmItemsPopup>(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemsJewelleryPopup"));
}

// The name must match the one given in RegisterJewelleryItemsForms, which has to run before this
// is called.
bool AddNewItemJewelleryPopup(quint32 &ItemId, QString &ItemCode, QString &ItemName)
{
    return AddNewItemPopupOf(QStringLiteral("TStore_FrmItemsJewelleryPopup"), ItemId, ItemCode, ItemName);
}

void ShowItemJewelleryData(quint32 ItemId)
{
    ShowItemDataIn(QStringLiteral("TStore_FrmItemsJewellery"), ItemId);
}

// Besides registering the two classes it replaces application-wide hooks, so from then on showing
// an item or adding one through them opens the jewellery windows.
void RegisterJewelleryItemsForms()
{
    RegisterFormClass<TStore_FrmItemsJewellery>(QStringLiteral("TStore_FrmItemsJewellery"), true,
                                                QStringLiteral("TStore_FrmItemsNew"));
    RegisterFormClass<TStore_FrmItemsJewelleryPopup>(QStringLiteral("TStore_FrmItemsJewelleryPopup"), false,
                                                     QStringLiteral("TStore_FrmItemsPopup"));
    DoShowItemData = ShowItemJewelleryData;
    // This hook carries the id as qint64 while the popup fills a quint32, so a local takes it and
    // is copied back. ItemId is overwritten even when the popup returns false.
    AddNewItemPopupFunc = [](qint64 &ItemId, QString &Code, QString &Name) {
        quint32 id = 0;
        const bool ok = AddNewItemJewelleryPopup(id, Code, Name);
        ItemId = id;
        return ok;
    };
    StoreHooks::AddNewItemPopupFunc2 = AddNewItemJewelleryPopup;
}
