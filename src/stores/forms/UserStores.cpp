/*
 * Asks the user for a store in a small modal window and hands the chosen store id back to the
 * caller. The base window fills its combo from the helper's list of the user's stores, while the
 * derived one overrides the loading to take every store from the cache. Both leave their answer in
 * StoreId, which the two free procedures read after the window has closed, 0 meaning no store.
 * Those procedures show a window only when there are at least two entries to choose from. The
 * registration at the end must run before code that reaches them through the hooks.
 */
#include "stores/forms/UserStores.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "appcore/forms/FormClasses.h"
#include "foundation/BiRecords.h"
#include "stores/StoreItem.h"

namespace {

// Falls back to WorkLang while no application helper exists; any language other than Arabic gets
// the Latin text.
QString storesTx(const char *Latin, const char *Arabic)
{
    const TLangOption l = AppBaseHelper ? AppBaseHelper->Lang() : WorkLang;
    return l == loArabic ? QString::fromUtf8(Arabic) : QString::fromUtf8(Latin);
}

// The key of the cached list of every store of the company.
constexpr quint32 StoresCacheKey = 201;

} // namespace

TGnrl_FrmUserStores::TGnrl_FrmUserStores(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Gnrl_FrmUserStores"));
    setWindowTitle(storesTx("Choose a store to use", "اختر مستودعاً للاستخدام"));
    auto *l = new QVBoxLayout(ClientArea());
    GroupBox1 = new QGroupBox(ClientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *gl = new QHBoxLayout(GroupBox1);
    Label1 = new QLabel(storesTx("Store", "المستودع"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    CmStores = new QComboBox(GroupBox1);
    CmStores->setObjectName(QStringLiteral("CmStores"));
    CmStores->setMinimumWidth(220);
    // Lets eventFilter see Enter pressed in the combo.
    CmStores->installEventFilter(this);
    gl->addWidget(Label1);
    gl->addWidget(CmStores, 1);
    l->addWidget(GroupBox1);
    auto *bl = new QHBoxLayout;
    BtnOk = new QPushButton(storesTx("OK", "موافق"), ClientArea());
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(storesTx("Cancel", "إلغاء"), ClientArea());
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    bl->addStretch(1);
    bl->addWidget(BtnOk);
    bl->addWidget(BtnCancel);
    l->addLayout(bl);
    // Closing only hides the window: the procedure that made it reads StoreId and frees it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    connect(BtnOk, &QPushButton::clicked, this, [this] { DoOk(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { DoCancel(); });
}

void TGnrl_FrmUserStores::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 9;
    ADesignLang = loLatin;
}

void TGnrl_FrmUserStores::FormCreate()
{
    // The list is read once the window knows its language (the derived class's list for
    // the store picker, which a constructor could not reach).
    StoreId = 0;
    LoadStoreList();
}

void TGnrl_FrmUserStores::AddEntry(const QString &Text, int Id)
{
    CmStores->addItem(Text, Id);
}

// Without a helper the combo stays empty, so OK can't close the window.
void TGnrl_FrmUserStores::LoadStoreList()
{
    CmStores->clear();
    TAppHelper *h = AppHelper;
    if (!h)
        return;
    TBiRecordStrings lines;
    h->PutUserStoresToList(lines);
    int sel = -1;
    for (const TBiRecordEntry &e : lines) {
        if (!e.Record)
            continue;
        const int id = int(e.Record->Id());
        // The count before the entry is added is the index it will get, which stays right when
        // entries without a record are skipped.
        if (id == h->SelectedStore())
            sel = CmStores->count();
        AddEntry(e.Text, id);
    }
    // Set even when it is -1, because Qt selects the first entry added to an empty combo by
    // itself; the user would otherwise confirm a store never picked.
    CmStores->setCurrentIndex(sel);
}

int TGnrl_FrmUserStores::EntryStore(int Index) const
{
    if (Index < 0 || Index >= CmStores->count())
        return 0;
    return CmStores->itemData(Index).toInt();
}

void TGnrl_FrmUserStores::DoOk()
{
    StoreId = EntryStore(CmStores->currentIndex());
    // With nothing selected the window stays open and MyResult keeps its value.
    if (StoreId == 0)
        return;
    MyResult = 1;
    accept();
}

void TGnrl_FrmUserStores::DoCancel()
{
    StoreId = 0;
    MyResult = 2;
    reject();
}

bool TGnrl_FrmUserStores::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == CmStores && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            DoOk();
            // The key is consumed so that it does not go on to the dialog, where BtnOk is the
            // default button.
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, e);
}

TGnrl_FrmSelectStore::TGnrl_FrmSelectStore(QWidget *AOwner) : TGnrl_FrmUserStores(AOwner)
{
    setObjectName(QStringLiteral("Gnrl_FrmSelectStore"));
}

void TGnrl_FrmSelectStore::LoadStoreList()
{
    CmStores->clear();
    TBiRecordStrings lines;
    CacheManager().FillStrings(StoresCacheKey, lines, Lang());
    for (const TBiRecordEntry &e : lines)
        if (e.Record)
            AddEntry(e.Text, int(e.Record->Id()));
    CmStores->setCurrentIndex(-1);
}

// With stores 3 and 5 listed, leaving out 3 returns 1 and sets StoreId to 5; leaving out 0 returns
// 2 and StoreId is untouched.
int TGnrl_FrmSelectStore::ExecludStoreId(int AStoreId)
{
    if (AStoreId > 0) {
        const int i = CmStores->findData(AStoreId);
        if (i >= 0)
            CmStores->removeItem(i);
    }
    if (CmStores->count() == 1)
        StoreId = EntryStore(0);
    return CmStores->count();
}

int SelectUserStore()
{
    TAppHelper *h = AppHelper;
    // Without a helper there is nowhere to keep the answer, so nothing is stored.
    if (!h)
        return 0;
    TBiRecordStrings lines;
    h->PutUserStoresToList(lines);
    int result = 0;
    if (lines.size() == 1) {
        result = lines[0].Record ? int(lines[0].Record->Id()) : 0;
    } else if (lines.size() > 1) {
        std::unique_ptr<TGnrl_FrmUserStores> f(MakeForm<TGnrl_FrmUserStores>(nullptr));
        f->exec();
        result = f->StoreId;
    }
    // Cancelling stores 0 too, which replaces the store selected before.
    h->SetSelectedStore(result);
    return result;
}

// The window is made before the count is known, since its own combo is the list that
// ExecludStoreId shortens and counts.
int DoSelectStore(const QString &Caption, int ExcludeStoreId)
{
    std::unique_ptr<TGnrl_FrmSelectStore> f(MakeForm<TGnrl_FrmSelectStore>(nullptr));
    if (!Caption.isEmpty())
        f->setWindowTitle(Caption);
    const int left = f->ExecludStoreId(ExcludeStoreId);
    if (left == 0)
        return 0;
    if (left == 1)
        return f->StoreId;
    f->exec();
    return f->StoreId;
}

// A name already registered is skipped, so a repeated call only sets the hooks again. The helper's
// hook is set only if the helper exists by then.
void RegisterUserStoreForms()
{
    if (!FormClasses::Find(QStringLiteral("TGnrl_FrmUserStores")))
        RegisterFormClass<TGnrl_FrmUserStores>(QStringLiteral("TGnrl_FrmUserStores"), false);
    if (!FormClasses::Find(QStringLiteral("TGnrl_FrmSelectStore")))
        RegisterFormClass<TGnrl_FrmSelectStore>(QStringLiteral("TGnrl_FrmSelectStore"), false,
                                                QStringLiteral("TGnrl_FrmUserStores"));
    if (TAppHelper *h = AppHelper)
        h->SelectUserStore = SelectUserStore;
    SelectStore = DoSelectStore;
}
