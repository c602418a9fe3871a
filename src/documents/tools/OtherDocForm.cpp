/*
 * Lets the user pick another stored document by module, type and number, and hands its id back to
 * the caller. SetParams comes first: depending on the mode it locks the module, fixes the type or
 * leaves both open. A module choice loads the type list, and a type choice is passed to the search
 * that offers numbers while typing. Both that search and the type's own search window put their
 * result in FSelDocId, which OK requires to be above 0. GetOtherDocId runs the whole sequence and
 * is installed as a hook by RegisterOtherDocOption.
 */
#include "documents/tools/OtherDocForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "appcore/forms/FormClasses.h"
#include "controls/MultiColComboBox.h"
#include "documents/CacheLists.h"
#include "documents/CustomDoc.h"
#include "documents/CustomDocType.h"
#include "documents/forms/DocSearchList.h"
#include "documents/tools/DocToolTexts.h"
#include "foundation/SimpleStringList.h"

namespace {

template <class T> T *otherDocNamed(QWidget *Parent, const char *Name)
{
    auto *w = new T(Parent);
    w->setObjectName(QLatin1String(Name));
    return w;
}

// The documents offered while typing, listed by their numbers.
class TOtherDocCodeSearch : public TDocComboSearchList
{
protected:
    // Rebuilds the drop-down from the records found, keeping what the user has typed so far.
    void FillComboList() override
    {
        if (!FControl || !FSrchList)
            return;
        // Saved first, because clearing an editable combo box also clears its text.
        const QString typed = FControl->currentText();
        FFilling = true;
        FControl->clear();
        for (int i = 0; i < FSrchList->Count(); ++i) {
            TBiRecord *r = FSrchList->GetItems(i);
            AddComboRecord(FControl, r->Code(), r);
        }
        // Adding to an empty combo box can select the first entry. No record may count as chosen
        // yet, and the text goes back after this because index -1 empties the edit field.
        FControl->setCurrentIndex(-1);
        FControl->setEditText(typed);
        FFilling = false;
    }
};

} // namespace

// Tags follow the order of the buttons, not the main type numbers: tag 2 gives main type 4 and tag
// 3 gives 3. An unknown tag gives 0.
int OtherDocMainType(int Tag)
{
    switch (Tag) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 3;
    default:
        return 0;
    }
}

TJoin_FrmOtherDocOption::TJoin_FrmOtherDocOption(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmOtherDocOption"));
    GrpModule = otherDocNamed<QGroupBox>(ClientArea(), "GrpModule");
    // The three buttons share GrpModule as parent, which is what makes Qt treat them as mutually
    // exclusive.
    RbStores = otherDocNamed<QRadioButton>(GrpModule, "RbStores");
    RbPurchase = otherDocNamed<QRadioButton>(GrpModule, "RbPurchase");
    RbSales = otherDocNamed<QRadioButton>(GrpModule, "RbSales");
    RbStores->setProperty("Tag", 1);
    RbPurchase->setProperty("Tag", 2);
    RbSales->setProperty("Tag", 3);
    GrpDocType = otherDocNamed<QGroupBox>(ClientArea(), "GrpDocType");
    LblDocType = otherDocNamed<QLabel>(GrpDocType, "LblDocType");
    LblDocCode = otherDocNamed<QLabel>(GrpDocType, "LblDocCode");
    CmbDocType = otherDocNamed<QComboBox>(GrpDocType, "CmbDocType");
    CmbDocCode = otherDocNamed<TMultiColComboBoxFull>(GrpDocType, "CmbDocCode");
    BtnSearch = otherDocNamed<QPushButton>(GrpDocType, "BtnSearch");
    BtnOk = otherDocNamed<QPushButton>(ClientArea(), "BtnOk");
    BtnCancel = otherDocNamed<QPushButton>(ClientArea(), "BtnCancel");
    for (QPushButton *b : {BtnSearch, BtnOk, BtnCancel})
        b->setAutoDefault(false);
    // Searching needs a calling module, so the button waits for SetParams to supply one.
    BtnSearch->setEnabled(false);

    auto *m = new QHBoxLayout(GrpModule);
    m->addWidget(RbStores);
    m->addWidget(RbPurchase);
    m->addWidget(RbSales);
    auto *g = new QGridLayout(GrpDocType);
    g->addWidget(LblDocType, 0, 0);
    g->addWidget(CmbDocType, 0, 1);
    g->addWidget(LblDocCode, 1, 0);
    g->addWidget(CmbDocCode, 1, 1);
    g->addWidget(BtnSearch, 1, 2);
    g->setColumnStretch(1, 1);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(BtnOk);
    row->addWidget(BtnCancel);
    auto *v = new QVBoxLayout(ClientArea());
    v->addWidget(GrpModule);
    v->addWidget(GrpDocType);
    v->addLayout(row);
    CmbDocType->setMinimumWidth(240);

    FDocSrchList = TComboBoxSearch_List::Make<TOtherDocCodeSearch>();
    FDocSrchList->UseComboBox(CmbDocCode);
    // A record picked from the offered numbers sets the id that BtnOkClick checks and
    // GetOtherDocId returns.
    FDocSrchList->OnSearchResult = [this](TBiRecord *Item) {
        auto *r = dynamic_cast<TDocSearchRecord *>(Item);
        if (r)
            FSelDocId = r->DocId();
    };

    for (QRadioButton *rb : {RbStores, RbPurchase, RbSales})
        connect(rb, &QRadioButton::toggled, this, [this, rb](bool On) {
            // Changing modules toggles two buttons, one off and one on; reacting to the one turned
            // on loads the types once.
            if (On)
                ChooseModule(rb->property("Tag").toInt());
        });
    connect(CmbDocType, &QComboBox::currentIndexChanged, this, [this](int Index) {
        // Filling the list also changes its index. Those changes are ignored, and the filling code
        // calls ChooseDocType itself when the list is complete.
        if (!FLoadingTypes)
            ChooseDocType(Index);
    });
    connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearchClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        ExecValue = false;
        reject();
    });
}

// Defined here because the header only forward-declares the classes held by the unique_ptr
// members, and deleting them needs their full definitions.
TJoin_FrmOtherDocOption::~TJoin_FrmOtherDocOption() = default;

void TJoin_FrmOtherDocOption::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 10;
    ADesignLang = loLatin;
}

void TJoin_FrmOtherDocOption::FormCreate()
{
    // The base calls LangChanged only when the language differs from the design's.
    LangChanged();
}

void TJoin_FrmOtherDocOption::LangChanged()
{
    const TLangOption l = Lang();
    setWindowTitle(DocToolText(l, "Find the other document", "البحث عن المستند الآخر"));
    GrpModule->setTitle(DocToolText(l, "Module", "القسم"));
    RbStores->setText(DocToolText(l, "Stores", "المخازن"));
    RbPurchase->setText(DocToolText(l, "Purchase", "المشتريات"));
    RbSales->setText(DocToolText(l, "Sales", "المبيعات"));
    GrpDocType->setTitle(DocToolText(l, "Document Type", "نوع المستند"));
    LblDocType->setText(DocToolText(l, "Document Type :", "نوع المستند :"));
    LblDocCode->setText(DocToolText(l, "Document Code :", "رقم المستند :"));
    BtnSearch->setText(DocToolText(l, "Search", "بحث"));
    BtnOk->setText(DocToolText(l, "OK", "موافق"));
    BtnCancel->setText(DocToolText(l, "Cancel", "الغاء"));
    if (FDocSrchList)
        FDocSrchList->SetLang(l);
}

void TJoin_FrmOtherDocOption::SetMainType(int MainType)
{
    // The reverse of OtherDocMainType; any other main type leaves the window as it is.
    QRadioButton *rb = MainType == 2 ? RbStores : MainType == 4 ? RbPurchase : MainType == 3 ? RbSales : nullptr;
    if (!rb)
        return;
    // Checking a button that is already checked emits no toggle, so the types are loaded directly
    // in that case.
    if (rb->isChecked())
        ChooseModule(rb->property("Tag").toInt());
    else
        rb->setChecked(true); // loads the types through the button's toggle
}

void TJoin_FrmOtherDocOption::SetParams(TModule *Module, TGetOtherDocParamType Mode, int Value)
{
    // Kept as a plain pointer and not owned: the module has to outlive the window.
    FModule = Module;
    BtnSearch->setEnabled(FModule != nullptr);
    switch (Mode) {
    case mpMainType: {
        GrpModule->setEnabled(false);
        SetMainType(Value);
        // A document that depends on a type of that main type (a till's return on the
        // till's sales) is looked for among that type's documents first; the other types
        // stay in the list.
        auto *doc = FModule ? dynamic_cast<TCustomDoc *>(FModule->TModule::Doc()) : nullptr;
        TCustomDocType *t = doc ? doc->TypeData() : nullptr;
        const int source = t ? t->DependentOnId() : 0;
        // The hundreds of a type id are its main type: a source of 305 gives 3 and is searched for
        // when Value is 3. A source of 0 means no dependency and matches no real main type.
        for (int i = 0; source / 100 == Value && i < CmbDocType->count(); ++i)
            if (CmbDocType->itemData(i).toInt() == source) {
                CmbDocType->setCurrentIndex(i); // takes the type through the list's change
                break;
            }
        break;
    }
    case mpDocType: {
        auto *doc = FModule ? dynamic_cast<TCustomDoc *>(FModule->TModule::Doc()) : nullptr;
        TCustomDocType *t = doc ? doc->TypeData() : nullptr;
        // Here the given type fixes just the main type, so the user may still choose among its
        // types: a Value of 305 locks the module to main type 3.
        if (t && t->GetOtherOptions().DependOnMainType()) {
            GrpModule->setEnabled(false);
            SetMainType(Value / 100);
            break;
        }
        // The type is fixed: it is the only entry and cannot be changed.
        FMainType = Value / 100;
        // The number stands in for the name when the cache fails or does not hold the type.
        QString name = QString::number(Value);
        try {
            if (TCacheList *types = CacheManager().GetListByKey(ckDocTypes)) {
                types->EnsureLoaded();
                if (TBiRecord *r = types->ItemById(quint32(Value)))
                    name = r->AL(Lang());
            }
        } catch (const std::exception &) {
        }
        FLoadingTypes = true;
        CmbDocType->clear();
        CmbDocType->addItem(name, Value);
        CmbDocType->setCurrentIndex(0);
        FLoadingTypes = false;
        CmbDocType->setEnabled(false);
        // The change signal was held back during filling, so the type is taken here by hand.
        ChooseDocType(0);
        const int h = GrpModule->sizeHint().height();
        GrpModule->hide();
        // Gives back the height of the hidden group, but not below what the rest needs: 300 less
        // 60 becomes 240, or 250 if that is the minimum.
        resize(width(), qMax(minimumSizeHint().height(), height() - h));
        break;
    }
    default:
        // In any other mode module and type stay open to the user, starting with the stores.
        if (RbStores->isChecked())
            ChooseModule(1);
        else
            RbStores->setChecked(true);
        break;
    }
}

void TJoin_FrmOtherDocOption::ChooseModule(int Tag)
{
    FMainType = OtherDocMainType(Tag);
    TSimpleStringList names;
    // A calling module of the right class decides itself which types it offers for the main type.
    if (auto *cm = dynamic_cast<TCustomModule *>(FModule)) {
        cm->FillDocTypeStrings(names, FMainType);
    } else {
        // Without a calling module the cached types of the main type are offered.
        try {
            if (auto *types = dynamic_cast<TCacheListDocTypes *>(CacheManager().GetListByKey(ckDocTypes))) {
                types->EnsureLoaded();
                for (int i = 0; i < types->Count(); ++i)
                    if (TCacheListDocType *t = types->GetItems(i); t && t->MainType() == FMainType)
                        names.AddData(t->AL(Lang()), t->GetId());
            }
        } catch (const std::exception &) {
        }
    }
    FLoadingTypes = true;
    CmbDocType->clear();
    for (int i = 0; i < names.Count(); ++i)
        CmbDocType->addItem(names.Strings(i), names.GetData(i));
    // With no types the index is -1, which ChooseDocType below turns into type 0.
    CmbDocType->setCurrentIndex(CmbDocType->count() > 0 ? 0 : -1);
    FLoadingTypes = false;
    ChooseDocType(CmbDocType->currentIndex());
}

void TJoin_FrmOtherDocOption::ChooseDocType(int Index)
{
    FDocType = Index >= 0 ? CmbDocType->itemData(Index).toInt() : 0;
    // The number search has to follow the type, or it would go on offering documents of the
    // previous one.
    if (FDocSrchList && FDocSrchList->SearchList())
        FDocSrchList->SearchList()->SetDocType(FDocType);
}

// Shows the document found by the search window as the single, selected entry of the number box,
// and keeps its id for OK.
void TJoin_FrmOtherDocOption::TakeDocument(qint64 Id, const QString &Code)
{
    FSelDocId = Id;
    CmbDocCode->clear();
    AddComboRecord(CmbDocCode, Code, FModuleSrchRet.get());
    CmbDocCode->setCurrentIndex(0);
    CmbDocCode->setEditText(Code);
}

void TJoin_FrmOtherDocOption::BtnSearchClick()
{
    FModuleSrchRet.reset();
    auto *cm = dynamic_cast<TCustomModule *>(FModule);
    if (!cm || FDocType <= 0)
        return;
    FModuleSrchRet = cm->DocSearchForSource(FDocType);
    // A search that brings back no document leaves the id and the number box as they were.
    if (FModuleSrchRet && FModuleSrchRet->DocId() > 0)
        TakeDocument(FModuleSrchRet->DocId(), FModuleSrchRet->Code());
}

void TJoin_FrmOtherDocOption::BtnOkClick()
{
    // Without a chosen document the window stays open; typed text alone is not enough, since only
    // a found record supplies an id.
    if (FSelDocId <= 0)
        return;
    // This is the one place that confirms the choice; closing the window in another way leaves
    // Confirmed false.
    ExecValue = true;
    accept();
}

bool GetOtherDocId(TModule *Module, int Mode, int Value, qint64 &DocId)
{
    // Cleared first, so that a cancelled choice returns false with 0 and not the caller's old
    // value.
    DocId = 0;
    std::unique_ptr<TJoin_FrmOtherDocOption> f(MakeForm<TJoin_FrmOtherDocOption>(nullptr));
    f->SetParams(Module, TGetOtherDocParamType(Mode), Value);
    f->exec();
    if (!f->Confirmed())
        return false;
    // Read while the window still exists: the unique_ptr destroys it on return.
    DocId = f->SelectedDocId();
    return DocId > 0;
}

void RegisterOtherDocOption()
{
    RegisterFormClass<TJoin_FrmOtherDocOption>(QStringLiteral("TJoin_FrmOtherDocOption"), false);
    FGetOtherDocId = GetOtherDocId;
}
