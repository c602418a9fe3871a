/*
 * Asks for a document type and number in a small window and has TCustomModule take the printed
 * mark off that stored document. FormCreate reads the type ids that may be offered, SetDocData
 * keeps a preset, and showing the window fills the type list. OK passes on the type, the number
 * and the user's branch, and the window stays open for another document. RegisterDocUnPrint has to
 * run first: DoUnPrintDoc looks the window class up by the name registered there.
 */
#include "documents/tools/DocUnPrintForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "documents/CustomModule.h"
#include "documents/tools/DocToolTexts.h"
#include "foundation/DocDataHelpers.h"

namespace {

template <class T> T *unPrintNamed(QWidget *Parent, const char *Name)
{
    auto *w = new T(Parent);
    w->setObjectName(QLatin1String(Name));
    return w;
}

} // namespace

TJoin_FrmBaseDocUnPrint::TJoin_FrmBaseDocUnPrint(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Join_FrmDocUnPrint"));
    // A window opened on its own frees itself when closed; DoUnPrintDoc turns this off because it
    // owns the window.
    setAttribute(Qt::WA_DeleteOnClose, true);
    LblDocType = unPrintNamed<QLabel>(ClientArea(), "LblDocType");
    LblDocNo = unPrintNamed<QLabel>(ClientArea(), "LblDocNo");
    CmbDocType = unPrintNamed<QComboBox>(ClientArea(), "CmbDocType");
    EdtDocNo = unPrintNamed<TMyEdit>(ClientArea(), "EdtDocNo");
    BtnOk = unPrintNamed<QPushButton>(ClientArea(), "BtnOk");
    BtnCancel = unPrintNamed<QPushButton>(ClientArea(), "BtnCancel");
    // In a Qt dialog Enter presses an auto-default button; this keeps Enter in the number field
    // from starting the action.
    BtnOk->setAutoDefault(false);
    BtnCancel->setAutoDefault(false);
    LblDocType->setBuddy(CmbDocType);
    LblDocNo->setBuddy(EdtDocNo);

    auto *g = new QGridLayout();
    g->addWidget(LblDocType, 0, 0);
    g->addWidget(CmbDocType, 0, 1);
    g->addWidget(LblDocNo, 1, 0);
    g->addWidget(EdtDocNo, 1, 1);
    g->setColumnStretch(1, 1);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(BtnOk);
    row->addWidget(BtnCancel);
    auto *v = new QVBoxLayout(ClientArea());
    v->addLayout(g);
    v->addLayout(row);
    CmbDocType->setMinimumWidth(260);

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    AddTabControls({CmbDocType, EdtDocNo});
}

void TJoin_FrmBaseDocUnPrint::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 32;
    ADesignLang = loArabic;
}

void TJoin_FrmBaseDocUnPrint::FormCreate()
{
    // Drops any preset, so SetDocData has to be called after this.
    FPresetType = 0;
    RegisterDocTypes();
    // The base calls LangChanged only when the language differs from the design's.
    LangChanged();
}

void TJoin_FrmBaseDocUnPrint::LangChanged()
{
    const TLangOption l = Lang();
    setWindowTitle(DocToolText(l, "Cancel the printed mark", "الغاء طباعة مستند"));
    LblDocType->setText(DocToolText(l, "Document type:", "نوع المستند:"));
    LblDocNo->setText(DocToolText(l, "Document number:", "رقم المستند:"));
    BtnOk->setText(DocToolText(l, "OK", "موافق"));
    BtnCancel->setText(DocToolText(l, "Cancel", "الغاء الأمر"));
}

void TJoin_FrmBaseDocUnPrint::RegisterDocTypes()
{
    FDocTypeIds = FGetUnPrintDocTypesFunc ? FGetUnPrintDocTypesFunc() : DefGetUnPrintDocTypes();
}

void TJoin_FrmBaseDocUnPrint::SetDocData(int DocTypeId, const QString &DocCode)
{
    FPresetType = DocTypeId;
    EdtDocNo->setText(DocCode);
    // Already shown: select the preset type at once.
    if (isVisible())
        FillDocTypes();
}

// Keeps the cache's order, not that of FDocTypeIds: with 5 and 9 allowed and 9, 7, 5 cached, the
// list shows 9, then 5.
void TJoin_FrmBaseDocUnPrint::FillDocTypes()
{
    CmbDocType->clear();
    TCacheList *types = nullptr;
    try {
        types = CacheManager().GetListByKey(ckDocTypes);
    } catch (const std::exception &) {
        // Without the cache the list stays empty, and BtnOkClick then does nothing.
        types = nullptr;
    }
    if (types) {
        types->EnsureLoaded();
        for (int i = 0; i < types->Count(); ++i) {
            TBiRecord *t = types->GetItems(i);
            if (!t || std::find(FDocTypeIds.begin(), FDocTypeIds.end(), quint16(t->GetId())) == FDocTypeIds.end())
                continue;
            CmbDocType->addItem(t->GetCode() + QStringLiteral(" - ") + t->AL(Lang()), qint64(t->GetId()));
        }
    }
    if (CmbDocType->count() > 0)
        CmbDocType->setCurrentIndex(0);
    // The first entry stays chosen when there is no preset or its type is not offered.
    if (FPresetType > 0) {
        const int i = CmbDocType->findData(qint64(FPresetType));
        if (i >= 0)
            CmbDocType->setCurrentIndex(i);
    }
}

void TJoin_FrmBaseDocUnPrint::showEvent(QShowEvent *Event)
{
    TBaseForm::showEvent(Event);
    // Filled here and not in FormCreate, so that a type preset before exec is already known.
    // Showing the window again returns the choice to the preset or the first type.
    FillDocTypes();
}

void TJoin_FrmBaseDocUnPrint::BtnOkClick()
{
    // An empty list gives type 0, which the check below stops, as it does a number made of blanks.
    const int type = CmbDocType->currentIndex() >= 0 ? CmbDocType->currentData().toInt() : 0;
    const QString code = EdtDocNo->text().trimmed();
    if (type <= 0 || code.isEmpty())
        return;
    // A negative branch is raised to 0, so a UserBranch of -1 is passed on as 0.
    const quint32 branch = AppBaseHelper ? quint32(qMax(0, AppBaseHelper->WorkUser().UserBranch)) : 0;
    if (TCustomModule::UnPrintStoredDoc(type, code, branch, 0)) {
        if (AppBaseHelper)
            AppBaseHelper->Msg_Done();
        return;
    }
    // Not found, found more than once, or the type keeps its marks: say so, the database
    // engine reports its own errors itself.
    MsgError(DocToolText(Lang(), "The printed mark of this document was not removed.",
                         "لم يتم الغاء طباعة هذا المستند."));
}

void DoUnPrintDoc(int DocTypeId, const QString &DocCode)
{
    const QString cls = QStringLiteral("TJoin_FrmDocUnPrint");
    if (!AppBaseHelper || !AppBaseHelper->CanUseFormAskAdmin(cls))
        return;
    const TFormClass *fc = AppBaseHelper->GetMappedClass(FormClasses::Find(cls));
    if (!fc || !fc->Create)
        return;
    // The rights were asked above (perhaps of an administrator): the window is made
    // without asking again, and granting nothing to the user for later.
    std::unique_ptr<QWidget> w(fc->Create(nullptr));
    // The class map decides which class is made, so the window is used only if it derives from the
    // base form; otherwise the unique_ptr frees it.
    auto *f = dynamic_cast<TJoin_FrmBaseDocUnPrint *>(w.get());
    if (!f)
        return;
    // The unique_ptr deletes the window; deletion on close as well would free it twice.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->SetDocData(DocTypeId, DocCode);
    f->exec();
}

void RegisterDocUnPrint()
{
    RegisterFormClass<TJoin_FrmDocUnPrint>(QStringLiteral("TJoin_FrmDocUnPrint"), false);
    FUnPrintDocFunc = DoUnPrintDoc;
}
