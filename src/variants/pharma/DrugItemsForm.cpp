/*
 * Builds the medicine items window as a template over the full items window and the pop-up, so
 * both follow the same rules. A GTIN arrives either typed or inside a 2D code, goes to the item's
 * first unit, and is read back into its box by ShowGtin. FShowing is raised while the item is
 * being displayed, which keeps the expiry tick from writing back to the item. The entry functions
 * at the end fall back to the general windows when FAppUsePharma is off.
 */
#include "variants/pharma/DrugItemsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>

#include "appcore/AppBaseHelper.h"
#include "appcore/StartUp.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DocDataHelpers.h"
#include "stores/ItemSearch.h"
#include "stores/ItemUnits.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/StoreFormTexts.h"
#include "variants/pharma/StoreItemDrug.h"

namespace {
// The units grid keeps the unit, factor, the three use flags and four prices.
constexpr int LastDrugUnitCol = 8;
// This is a count, while LastDrugUnitCol is the last index kept: FormCreate hides columns 9 to 13.
constexpr int AllUnitCols = 14;

QLabel *newLabel(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    return l;
}

// Gives null when the group has no such label, so the result has to be tested.
QLabel *hiddenLabel(QWidget *Group, const char *Name)
{
    return Group->findChild<QLabel *>(QLatin1String(Name));
}
} // namespace

template <class Base>
TDrugItemsWindow<Base>::TDrugItemsWindow(QWidget *AOwner) : Base(AOwner)
{
    // Base is a template parameter, so its members are reached through this->; a bare name would
    // not be looked up there.
    QGroupBox *grp = this->GrpBasic;
    // The new controls are placed by row and column, so GrpBasic must have a grid layout.
    auto *g = qobject_cast<QGridLayout *>(grp->layout());
    // The kind, store method, scale and model of the general window are not a medicine's.
    for (QWidget *w : std::initializer_list<QWidget *>{this->CmbItemType, this->CmbStoreMethod, this->CmbScaleType,
                                                       this->EdtModel})
        w->hide();
    for (const char *l : {"LblItemType", "LblStoreMethod", "LblScaleType", "LblModel"})
        if (QLabel *lbl = hiddenLabel(grp, l))
            lbl->hide();
    EdtQr = new TMyEdit(grp);
    EdtQr->setObjectName(QStringLiteral("EdtQr"));
    EdtInternationalCode = new TMyEdit(grp);
    EdtInternationalCode->setObjectName(QStringLiteral("EdtInternationalCode"));
    EdtInternationalCode->setMaxLength(60);
    ChkExpire = new QCheckBox(grp);
    ChkExpire->setObjectName(QStringLiteral("ChkExpire"));
    QLabel *lblQr = newLabel(grp, "LblQr");
    lblQr->setBuddy(EdtQr);
    QLabel *lblGtin = newLabel(grp, "LblInternationalCode");
    lblGtin->setBuddy(EdtInternationalCode);
    g->addWidget(lblQr, 1, 2);
    g->addWidget(EdtQr, 1, 3);
    g->addWidget(lblGtin, 2, 2);
    g->addWidget(EdtInternationalCode, 2, 3);
    g->addWidget(ChkExpire, 3, 2, 1, 2);
    grp->installEventFilter(this);

    this->connect(EdtQr, &QLineEdit::returnPressed, this, [this] { DecodeTypedQr(); });
    this->connect(EdtInternationalCode, &QLineEdit::editingFinished, this, [this] { TakeTypedGtin(); });
    // Unticking by hand and clearing for a service both make the item a plain one.
    this->connect(ChkExpire, &QCheckBox::toggled, this, [this](bool On) {
        if (!this->FShowing && this->Item)
            this->Item->SetItemType(On ? itExpireDate : itNormal);
    });
}

template <class Base>
void TDrugItemsWindow<Base>::FormCreate()
{
    // The base has to run first: the item is used below without a test, and its existing handlers
    // are wrapped.
    Base::FormCreate();
    for (int c = LastDrugUnitCol + 1; c < AllUnitCols; ++c)
        this->GridUnits->Columns()->Items(c)->SetVisible(false);
    for (int c : {7, 8})
        this->GridUnits->Columns()->Items(c)->SetWidth(120);
    // The item reports its refusals one by one; a mass delete passes over the used items.
    auto onError = this->Item->FOnValidateError;
    // The earlier handler is held by value inside the new one and still receives the codes, except
    // while FMassDeleting is set.
    this->Item->FOnValidateError = [this, onError](int Code) {
        if (!FMassDeleting && onError)
            onError(Code);
    };
    auto onChange = this->Item->FOnDataChange;
    this->Item->FOnDataChange = [this, onChange](int Code) {
        if (onChange)
            onChange(Code);
        // FShowing is raised so that the tick following the item does not call SetItemType again.
        // If it is already raised, the block is skipped, because lowering it here would end the
        // outer guard too early.
        if (Code == 7 && !this->FShowing) {
            this->FShowing = true;
            ChkExpire->setChecked(this->Item->HasExpiryDate());
            this->FShowing = false;
        }
    };
    // After the general window's own handler has given the item its nature.
    this->connect(this->CmbNature, &QComboBox::activated, this, [this](int) {
        // Setting the tick fires its toggled handler, which changes the item's type. Any other
        // nature leaves the tick as it was.
        if (this->Item->IsService())
            ChkExpire->setChecked(false);
        else if (this->Item->IsMedicine())
            ChkExpire->setChecked(true);
        ApplyNatureRules();
    });
    this->AddLangControl(EdtQr, loLatin);
    this->AddLangControl(EdtInternationalCode, loLatin);
    ShowItem();
}

template <class Base>
std::unique_ptr<TStoreItem> TDrugItemsWindow<Base>::MakeItem()
{
    return TStoreItem::Make<TStoreItemDrug>();
}

template <class Base>
bool TDrugItemsWindow<Base>::NatureOffered(int NatureId) const
{
    return NatureId == inReadyProduct || NatureId == inService || NatureId == inMedicine;
}

template <class Base>
bool TDrugItemsWindow<Base>::CanEditUnitCell(int ACol, int ARow)
{
    // A medicine is sold by its first unit: only that row is edited.
    if (this->Item && this->Item->IsMedicine() && ARow > 1)
        return false;
    // The first unit's row of a medicine, and the rows of other items, still have to pass the
    // general rule.
    return Base::CanEditUnitCell(ACol, ARow);
}

template <class Base>
void TDrugItemsWindow<Base>::LoadFormStrings()
{
    // The general texts are loaded first so that the wordings below replace them.
    Base::LoadFormStrings();
    ApplyFormTexts(this, this->FLang,
                   {{"LblQr", "2D code", "الباركود الثنائي"},
                    {"LblInternationalCode", "International code", "الرقم الدولي"},
                    {"ChkExpire", "Uses expiry date", "يستخدم تاريخ صلاحية"},
                    {"LblModel", "Active ingredient", "المادة الفعالة"},
                    {"GridUnits.2", "Issue", "صرف"},
                    {"GridUnits.3", "Receipt", "اضافة"},
                    {"GridUnits.4", "Reports", "تقارير"},
                    {"GridUnits.5", "Purchase price", "سعر شراء"},
                    {"GridUnits.6", "Sale price", "سعر بيع"},
                    {"GridUnits.7", "Contracts", "تعاقدات"},
                    {"GridUnits.8", "Medical insurance", "تأمين طبي"}});
    const bool ar = this->FLang == loArabic;
    const struct {
        QWidget *Tab;
        const char *En, *Ar;
    } tabs[] = {{this->TabUnits, "Units", "الوحدات"},
                {this->TabReorder, "Reorder levels", "حد الطلب"},
                {this->TabLocations, "Storage locations", "أماكن التخزين"}};
    // Each title is placed by looking up its page, so it follows the page if the tabs are
    // reordered.
    for (const auto &t : tabs)
        this->PageControl1->setTabText(this->PageControl1->indexOf(t.Tab), QString::fromUtf8(ar ? t.Ar : t.En));
}

template <class Base>
void TDrugItemsWindow<Base>::ShowGtin()
{
    // With no item or no units the box is emptied.
    TItemUnits *units = this->Item ? this->Item->Units() : nullptr;
    const QString gtin = units && units->Count() > 0 ? units->Items(0)->GetGTIN() : QString();
    // A unit without a GTIN shows an empty box to type one into, not the words of its lack.
    EdtInternationalCode->setText(gtin == QLatin1String("Invalid GTIN") ? QString() : gtin);
}

template <class Base>
bool TDrugItemsWindow<Base>::IsValidGtin(const QString &Text)
{
    // Here \d matches only the digits 0 to 9, which the subtraction of '0' below relies on;
    // Arabic-Indic digits are refused.
    static const QRegularExpression digits(QStringLiteral("^\\d{13,14}$"));
    if (!digits.match(Text).hasMatch())
        return false;
    // The GS1 check digit: the digits before it weigh 3 and 1 in turn from the right.
    int sum = 0;
    // The step w = 4 - w switches between 3 and 1, starting with 3 next to the check digit. For
    // 1234567890128 the sum is 92, and 10 - 2 gives the final 8.
    for (qsizetype i = Text.size() - 2, w = 3; i >= 0; --i, w = 4 - w)
        sum += (Text.at(i).unicode() - u'0') * int(w);
    // The outer % 10 turns 10 into 0 when the sum is a multiple of ten.
    return (10 - sum % 10) % 10 == Text.back().unicode() - u'0';
}

template <class Base>
bool TDrugItemsWindow<Base>::TakeTypedGtin()
{
    TItemUnits *units = this->Item ? this->Item->Units() : nullptr;
    const QString typed = EdtInternationalCode->text().trimmed();
    // Nothing is taken while the item is being shown, or when there is no unit to hold the code.
    if (!units || units->Count() == 0 || this->FShowing)
        return false;
    const QString now = units->Items(0)->GetGTIN();
    // An empty box or an unchanged code counts as done and leaves the unit as it is.
    if (typed.isEmpty() || typed == now)
        return true;
    if (!IsValidGtin(typed)) {
        QString text = FormMsg(this, QStringLiteral("GtinNotValid"),
                               "\"%s\" is not a GTIN: a GTIN has 13 or 14 digits, the last of them its check digit.",
                               "\"%s\" ليس رقماً دولياً (GTIN): الرقم الدولي من 13 أو 14 خانة، آخرها خانة التحقق.");
        // The typed text replaces %s, so both wordings have to keep that mark.
        MsgWarn(text.replace(QLatin1String("%s"), typed));
        ShowGtin();
        return false;
    }
    units->Items(0)->SetGTIN(typed);
    // The box shows what the unit now holds, not simply what was typed.
    ShowGtin();
    this->GridUnits->InvalidateGrid();
    return true;
}

template <class Base>
void TDrugItemsWindow<Base>::ShowItem()
{
    Base::ShowItem();
    if (!this->Item || !ChkExpire)
        return;
    // Without the guard, ticking the box for the item just loaded would set that item's type
    // again.
    this->FShowing = true;
    ChkExpire->setChecked(this->Item->HasExpiryDate());
    // The code typed for the previous item does not belong to this one.
    EdtQr->clear();
    ShowGtin();
    this->FShowing = false;
    ApplyNatureRules();
}

template <class Base>
void TDrugItemsWindow<Base>::ApplyNatureRules()
{
    // The tabs are hidden after the base has applied its own rules, so its choice cannot bring
    // them back.
    Base::ApplyNatureRules();
    QTabWidget *p = this->PageControl1;
    for (QWidget *t : {this->TabComponents, this->TabProps, this->TabImages})
        p->setTabVisible(p->indexOf(t), false);
    // A service cannot be given an expiry date, so its box is locked.
    if (ChkExpire && this->Item)
        ChkExpire->setEnabled(!this->Item->IsService());
}

template <class Base>
void TDrugItemsWindow<Base>::DecodeTypedQr()
{
    TItemUnits *units = this->Item ? this->Item->Units() : nullptr;
    const QString code = EdtQr->text().trimmed();
    if (!units || units->Count() == 0 || code.isEmpty())
        return;
    // The call hands back a serial number and an expiry as well, but both describe a single pack
    // and are dropped; the item takes just the GTIN.
    QString serial;
    double expiry = 0;
    // If decoding fails, the GTIN box and the grid are left as they were.
    if (units->Items(0)->DecodeMedicineQR(code, serial, expiry)) {
        ShowGtin();
        this->GridUnits->InvalidateGrid();
    }
}

template <class Base>
int TDrugItemsWindow<Base>::DeleteItemsWithoutGtin()
{
    if (!this->IsPremDelete())
        return -1;
    const QString ask = this->FLang == loArabic
                            ? QStringLiteral("حذف كل الأصناف التي ليس لوحدتها الأولى رقم دولي صحيح؟")
                            : QStringLiteral("Delete every item whose first unit has no valid international code?");
    // CheckSaveData runs only after a yes, and its refusal also ends the method before anything is
    // deleted.
    if (MsgBox(ask, {msbYes, msbNo}, msiQuestion) != msbYes || !this->CheckSaveData())
        return -1;
    TItemIdsList *ids = this->ItemsList.get();
    // The items are read one by one without being shown.
    auto onLoad = std::move(ids->FOnLoadItem);
    // A moved-from std::function has no guaranteed state, so it is cleared explicitly to keep the
    // handler from running during the loop.
    ids->FOnLoadItem = nullptr;
    FMassDeleting = true;
    int deleted = 0;
    // Going from the last item to the first keeps the positions still to come valid: deleting
    // position 3 shifts only those above it, which have been visited.
    for (qint64 pos = ids->Count() - 1; pos >= 0; --pos) {
        if (!ids->MoveTo(pos))
            continue;
        TItemUnits *units = this->Item->Units();
        // An item without units is kept. Delete() is tried last, and an item it refuses is not
        // counted.
        if (units->Count() > 0 && units->Items(0)->GetGTIN() == QLatin1String("Invalid GTIN") && this->Item->Delete())
            ++deleted;
    }
    FMassDeleting = false;
    // The handler goes back before Last(), so that the move to the last item can display it again.
    ids->FOnLoadItem = std::move(onLoad);
    // With no item to move to, a new blank one is made and shown directly.
    if (!ids->Last()) {
        this->Item->New();
        ShowItem();
    }
    this->ShowItemStatus();
    return deleted;
}

template <class Base>
bool TDrugItemsWindow<Base>::eventFilter(QObject *Watched, QEvent *e)
{
    // The double click is consumed here; other events go on to the base.
    if (Watched == this->GrpBasic && e->type() == QEvent::MouseButtonDblClick) {
        DeleteItemsWithoutGtin();
        return true;
    }
    return Base::eventFilter(Watched, e);
}

// The template's bodies are in this source file, so these two lines provide the code that other
// sources link to. A further base window needs its own line.
template class TDrugItemsWindow<TStore_FrmItemsNew>;
template class TDrugItemsWindow<TStore_FrmItemsPopup>;

TStore_FrmItemsDrug::TStore_FrmItemsDrug(QWidget *AOwner) : TDrugItemsWindow<TStore_FrmItemsNew>(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemsDrug"));
}

TStore_FrmItemsDrugPopup::TStore_FrmItemsDrugPopup(QWidget *AOwner) : TDrugItemsWindow<TStore_FrmItemsPopup>(AOwner)
{
    setObjectName(QStringLiteral("Store_FrmItemsDrugPopup"));
}

bool AddNewItemDrugPopup(quint32 &ItemId, QString &ItemCode, QString &ItemName)
{
    // The flag is read at each call, not at registration, so it may be set later.
    if (!FAppUsePharma)
        return AddNewItemPopup(ItemId, ItemCode, ItemName);
    return AddNewItemPopupOf(QStringLiteral("TStore_FrmItemsDrugPopup"), ItemId, ItemCode, ItemName);
}

void ShowItemDrugData(quint32 ItemId)
{
    if (!FAppUsePharma) {
        ShowItemData(ItemId);
        return;
    }
    ShowItemDataIn(QStringLiteral("TStore_FrmItemsDrug"), ItemId);
}

void RegisterDrugItemsForms()
{
    // The functions above open these windows by name, so the strings must match theirs exactly.
    RegisterFormClass<TStore_FrmItemsDrug>(QStringLiteral("TStore_FrmItemsDrug"), true,
                                           QStringLiteral("TStore_FrmItemsNew"));
    RegisterFormClass<TStore_FrmItemsDrugPopup>(QStringLiteral("TStore_FrmItemsDrugPopup"), false,
                                                QStringLiteral("TStore_FrmItemsPopup"));
    DoShowItemData = ShowItemDrugData;
    AddNewItemPopupFunc = [](qint64 &ItemId, QString &Code, QString &Name) {
        // This hook uses a 64-bit id and the pop-up a 32-bit one. The caller's id is overwritten
        // even when the result is false.
        quint32 id = 0;
        const bool ok = AddNewItemDrugPopup(id, Code, Name);
        ItemId = id;
        return ok;
    };
    StoreHooks::AddNewItemPopupFunc2 = AddNewItemDrugPopup;
}
