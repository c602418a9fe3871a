/*
 * Opens stored documents in the window registered for their type, and places document windows in
 * tab sheets. The free OpenDoc asks the registry, which finds the opener class by type, makes an
 * opener and runs its OpenDoc; the opener passes its two checks before DoOpenForm. FOpening counts
 * nested openings and decides whether an opener let go of meanwhile is destroyed or parked in
 * FRetired. For an embedded window, SetEmbededParent has to come before FormCreate, which reads
 * the flag and moves the window through Loaded.
 */
#include "documents/forms/DocForm.h"

#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "controls/MsgBox.h"
#include "foundation/DbObject.h"

// ---------------------------------------------------------------------------------
// TDocOpener

bool TDocOpener::OpenDoc(qint16 DocTypeId, const QVariantList &Params, qint64 DocId)
{
    FDocId = DocId;
    FDocTypeId = DocTypeId;
    if (!Params.isEmpty())
        FParams = std::make_unique<TConstArrayObject>(Params);
    // Cleared before CanUseDoc, which may set it so that the general permission message does not
    // follow its own.
    FPremMsgShown = false;
    if (!CanUseDoc()) {
        if (AppBaseHelper && !FPremMsgShown)
            AppBaseHelper->PremissionMsg(poOpenOnly);
        return false;
    }
    QString msg;
    if (!CanOpenDoc(msg)) {
        // A refusal without a reason has nothing to show.
        if (!msg.isEmpty())
            MsgWarn(msg);
        return false;
    }
    return DoOpenForm();
}

// ---------------------------------------------------------------------------------
// TOpenDocList

namespace {
std::unique_ptr<TOpenDocList> &docOpenManager()
{
    static std::unique_ptr<TOpenDocList> manager;
    return manager;
}
} // namespace

void TOpenDocList::RegisterDocOpenFormClass(qint16 DocTypeId, TDocOpenerClass OpenerClass)
{
    auto &m = docOpenManager();
    if (!m)
        m = std::make_unique<TOpenDocList>();
    const int i = m->IndexOfType(DocTypeId);
    if (i >= 0)
        m->FItems[size_t(i)].OpenerClass = std::move(OpenerClass);
    else
        m->FItems.push_back(TOpenDocListItem{DocTypeId, std::move(OpenerClass)});
}

TOpenDocList *TOpenDocList::Instance()
{
    return docOpenManager().get();
}

void TOpenDocList::Reset()
{
    docOpenManager().reset();
}

int TOpenDocList::IndexOfType(qint16 DocTypeId) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].DocTypeId == DocTypeId)
            return int(i);
    return -1;
}

void TOpenDocList::FreeLastOpener()
{
    // The window made by an opener reads it and lets it go while the opener's DoOpenForm
    // is still running: that opener is kept until its OpenDoc has returned.
    if (FOpening > 0) {
        if (FOpener)
            FRetired = std::move(FOpener);
        return;
    }
    FOpener.reset();
}

bool TOpenDocList::OpenDoc(int DocTypeId, const QVariantList &Params, qint64 DocId)
{
    // Only the outermost call clears this: in a nested call the parked opener may still be
    // running.
    if (FOpening == 0)
        FRetired.reset();
    FreeLastOpener();
    int type = DocTypeId;
    // Without a database engine the type stays 0, and the opening fails at the lookup below.
    if (type == 0 && DocId != 0) {
        TDbObject db(nullptr);
        if (db.GetDbEngine())
            type = db.GetValue(QStringLiteral("SELECT DocTypeId FROM docs WHERE DocId=%1").arg(DocId)).toInt();
    }
    FDocTypeId = qint16(type);
    const int i = type > 0 ? IndexOfType(qint16(type)) : -1;
    if (i < 0 || !FItems[size_t(i)].OpenerClass)
        return false;
    std::unique_ptr<TDocOpener> opener = FItems[size_t(i)].OpenerClass();
    if (!opener)
        return false;
    // The plain pointer stays usable when FOpener is moved to FRetired during the call, as a
    // nested OpenDoc does.
    TDocOpener *op = opener.get();
    FOpener = std::move(opener);
    ++FOpening;
    bool result = false;
    try {
        result = op->OpenDoc(qint16(type), Params, DocId);
    } catch (...) {
        // The depth has to drop on an exception too, or later calls to FreeLastOpener would go on
        // parking openers instead of freeing them.
        --FOpening;
        throw;
    }
    --FOpening;
    if (FOpening == 0)
        FRetired.reset();
    return result;
}

bool OpenDoc(int DocTypeId, const QVariantList &Params, qint64 DocId)
{
    TOpenDocList *m = TOpenDocList::Instance();
    return m && m->OpenDoc(DocTypeId, Params, DocId);
}

// ---------------------------------------------------------------------------------
// TDocForm

TDocForm::TDocForm(QWidget *AOwner) : TBaseForm(AOwner) {}

void TDocForm::SetEmbededParent(QWidget *Sheet)
{
    FIsEmbeded = Sheet != nullptr;
    FEmbededParent = Sheet;
}

void TDocForm::FormCreate()
{
    TBaseForm::FormCreate();
    MyCreate();
    // With a sheet set, MakeFormEmbeded runs here and again at the end of Loaded, so an override
    // must bear two calls.
    if (FIsEmbeded)
        MakeFormEmbeded();
    Loaded();
}

void TDocForm::Loaded()
{
    if (!FIsEmbeded || !FEmbededParent)
        return;
    setUpdatesEnabled(false);
    struct TUpdatesOn
    {
        QWidget *W;
        ~TUpdatesOn()
        {
            W->setUpdatesEnabled(true);
            W->update();
        }
    } updatesOn{this};
    // A child widget of the sheet, filling it: no frame, no title bar, not modal.
    setParent(FEmbededParent, Qt::Widget);
    setModal(false);
    // A layout already on the sheet is reused; a sheet without one gets a layout with no margins,
    // so that the window fills it.
    QLayout *l = FEmbededParent->layout();
    if (!l) {
        l = new QVBoxLayout(FEmbededParent);
        l->setContentsMargins(0, 0, 0, 0);
    }
    l->addWidget(this);
    setVisible(true);
    MakeFormEmbeded();
}
