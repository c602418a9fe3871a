/*
 * Recasts the general items window, and its pop-up, as the form of a single car. One template
 * serves both bases: the constructor hides the general controls and adds three edits, FormCreate
 * links each edit to the item, and ShowItem brings the values back from the item to the screen.
 * The chassis number lives in the item's property list under "C", while both prices belong to the
 * item's first unit. RegisterCarItemsForms must run before the open functions here, which find the
 * windows by their registered names.
 */
#include "variants/cars/CarItemsForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <memory>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MyCheckListBox.h"
#include "controls/MyEdit.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/Money.h"
#include "stores/ItemProps.h"
#include "stores/ItemUnits.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/StoreFormTexts.h"

namespace {
const QString ChassisKey = QStringLiteral("C");

// The label gets no text here: its object name matches an entry in the table of LoadFormStrings,
// so the two must be renamed together.
QLabel *carLabel(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

// A typed amount of four decimals; 0 for anything else.
Money typedMoney(const QString &Text)
{
    bool ok = false;
    const Money m = Money::fromString(Text.trimmed(), &ok);
    return ok ? m : Money();
}
} // namespace

// The base constructor must already have made GrpBasic with a QGridLayout, because the new cells
// are added to that layout.
template <class Base>
TCarItemsWindow<Base>::TCarItemsWindow(QWidget *AOwner) : Base(AOwner)
{
    QGroupBox *grp = this->GrpBasic;
    auto *g = qobject_cast<QGridLayout *>(grp->layout());
    // A car has no Latin name, model, kinds, groups or units grid of its own.
    for (QWidget *w : std::initializer_list<QWidget *>{this->EdtNameL, this->EdtModel, this->CmbItemType,
                                                       this->CmbStoreMethod, this->CmbScaleType, this->LstGroups,
                                                       this->PageControl1})
        w->hide();
    // These labels are reached by object name, and a name the group does not have is passed over.
    for (const char *n : {"LblNameL", "LblModel", "LblItemType", "LblStoreMethod", "LblScaleType", "LblGroups"})
        if (auto *l = grp->findChild<QLabel *>(QLatin1String(n)))
            l->hide();
    // A Len of 0 sets no length limit. The edits are children of the group, so Qt deletes them
    // with it.
    auto edit = [grp](const char *Name, int Len) {
        auto *e = new TMyEdit(grp);
        e->setObjectName(QLatin1String(Name));
        if (Len > 0)
            e->setMaxLength(Len);
        return e;
    };
    EdtSPrice = edit("EdtSPrice", 0);
    EdtPPrice = edit("EdtPPrice", 0);
    EdtChassisNo = edit("EdtChassisNo", 60);
    for (TMyEdit *e : {EdtSPrice, EdtPPrice})
        e->SetFilterType(eftNumFloat);
    const struct {
        const char *Label;
        QWidget *W;
        int Row;
    } cells[] = {{"LblChassisNo", EdtChassisNo, 1}, {"LblSPrice", EdtSPrice, 2}, {"LblPPrice", EdtPPrice, 3}};
    // The pairs take rows 1 to 3, label in column 2 and edit in column 3, so the sale price edit
    // sits at row 2, column 3.
    for (const auto &c : cells) {
        QLabel *l = carLabel(grp, c.Label);
        l->setBuddy(c.W);
        g->addWidget(l, c.Row, 2);
        g->addWidget(c.W, c.Row, 3);
    }
}

// The handlers listen to textEdited, which Qt sends for the user's typing but not for setText, so
// the values ShowItem fills in are not written back to the item. The closing ShowItem fills the
// car edits from the current item.
template <class Base>
void TCarItemsWindow<Base>::FormCreate()
{
    Base::FormCreate();
    // The chassis number and the prices reach the car as they are typed.
    this->connect(EdtChassisNo, &QLineEdit::textEdited, this,
                  [this](const QString &T) { this->Item->PropsValues()->SetValues(ChassisKey, T.trimmed()); });
    // The price goes to price 0 of the first unit; an item without units has nowhere to keep it,
    // so the typed text changes nothing.
    this->connect(EdtSPrice, &QLineEdit::textEdited, this, [this](const QString &T) {
        if (this->Item->Units()->Count() > 0)
            this->Item->Units()->Items(0)->SetPrices(0, typedMoney(T));
    });
    this->connect(EdtPPrice, &QLineEdit::textEdited, this, [this](const QString &T) {
        if (this->Item->Units()->Count() > 0)
            this->Item->Units()->Items(0)->SetPPrice(typedMoney(T));
    });
    this->AddTabControls({this->EdtCode, this->EdtNameA, this->CmbCat, EdtChassisNo, EdtSPrice, EdtPPrice});
    this->AddLangControl(EdtChassisNo, loLatin);
    this->AddLangControl(EdtSPrice, loLatin);
    this->AddLangControl(EdtPPrice, loLatin);
    ShowItem();
}

// The base is not asked: a nature outside these three is refused whatever the general window
// offers.
template <class Base>
bool TCarItemsWindow<Base>::NatureOffered(int NatureId) const
{
    return NatureId == inReadyProduct || NatureId == inService || NatureId == inJewellery;
}

// The base texts go first, so that the captions given here replace the general ones for the labels
// both tables name.
template <class Base>
void TCarItemsWindow<Base>::LoadFormStrings()
{
    Base::LoadFormStrings();
    ApplyFormTexts(this, this->FLang,
                   {{"LblNameA", "Description", "الوصف"},
                    {"LblCat", "Country of origin", "بلد المنشأ"},
                    {"LblChassisNo", "Chassis number", "رقم الشاسيه"},
                    {"LblSPrice", "Sale price", "سعر البيع"},
                    {"LblPPrice", "Purchase price", "سعر الشراء"}});
}

// An item without units shows empty edits rather than zero prices. Item is used without a test, so
// call this only where one is known to exist, as ShowItem does.
template <class Base>
void TCarItemsWindow<Base>::ShowPrices()
{
    TItemUnits *units = this->Item->Units();
    const bool any = units->Count() > 0;
    EdtSPrice->setText(any ? MoneyFmtPrice(units->Items(0)->Prices(0).toDouble()) : QString());
    EdtPPrice->setText(any ? MoneyFmtPrice(units->Items(0)->PPrice().toDouble()) : QString());
}

// With no item, or before the car edits exist, only the base part is shown.
template <class Base>
void TCarItemsWindow<Base>::ShowItem()
{
    Base::ShowItem();
    if (!this->Item || !EdtChassisNo)
        return;
    // FShowing is true only around the fills made here, and ends as false rather than going back
    // to its earlier value.
    this->FShowing = true;
    EdtChassisNo->setText(this->Item->PropsValues()->GetValues(ChassisKey));
    ShowPrices();
    this->FShowing = false;
}

// The template's bodies are in this source file, so other sources can link only to the
// instantiations named here; a further base would need its own line.
template class TCarItemsWindow<TStore_FrmItemsNew>;
template class TCarItemsWindow<TStore_FrmItemsPopup>;

TStore_FrmItemsCars::TStore_FrmItemsCars(QWidget *AOwner) : TCarItemsWindow<TStore_FrmItemsNew>(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemsCars"));
}

TStore_FrmItemsCarsPopup::TStore_FrmItemsCarsPopup(QWidget *AOwner) : TCarItemsWindow<TStore_FrmItemsPopup>(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemsCarsPopup"));
}

// The name must stay the same as the one registered in RegisterCarItemsForms.
bool AddNewItemsCarsPopup(quint32 &ItemId, QString &ItemCode, QString &ItemName)
{
    return AddNewItemPopupOf(QStringLiteral("TStore_FrmItemsCarsPopup"), ItemId, ItemCode, ItemName);
}

void ShowItemsCarsData(quint32 ItemId)
{
    ShowItemDataIn(QStringLiteral("TStore_FrmItemsCars"), ItemId);
}

void RegisterCarItemsForms()
{
    RegisterFormClass<TStore_FrmItemsCars>(QStringLiteral("TStore_FrmItemsCars"), true,
                                           QStringLiteral("TStore_FrmItemsNew"));
    RegisterFormClass<TStore_FrmItemsCarsPopup>(QStringLiteral("TStore_FrmItemsCarsPopup"), false,
                                                QStringLiteral("TStore_FrmItemsPopup"));
    DoShowItemData = ShowItemsCarsData;
    // This hook takes a 64-bit id and the pop-up a 32-bit one, hence the local variable. ItemId is
    // overwritten even when the result is false, with 0 if the pop-up left id alone, so a caller
    // must go by the result and not by the id.
    AddNewItemPopupFunc = [](qint64 &ItemId, QString &Code, QString &Name) {
        quint32 id = 0;
        const bool ok = AddNewItemsCarsPopup(id, Code, Name);
        ItemId = id;
        return ok;
    };
    StoreHooks::AddNewItemPopupFunc2 = AddNewItemsCarsPopup;
}
