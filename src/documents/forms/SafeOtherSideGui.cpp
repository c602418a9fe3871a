/*
 * Keeps a voucher's counter-party in step with a code edit, a name combo and a search button. The
 * current kind, FOtherSide, holds the chosen record; a typed code, a hit in the combo's search
 * list and the search dialog each end by showing that record and calling OnSearch. In the other
 * direction, notifications from the document's module clear the controls for a new voucher, show a
 * loaded one and drop the pointer to a freed one.
 */
#include "documents/forms/SafeOtherSideGui.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "appcore/masterdata/CodeBox.h"
#include "controls/ComboBoxSearch.h"
#include "controls/MultiColComboBox.h"
#include "documents/Doc.h"
#include "documents/Module.h"

namespace {

bool canTakeFocus(QWidget *W)
{
    // isVisibleTo asks whether the control would show along with its window, so the test also
    // works before the window itself is shown.
    return W && W->isEnabled() && W->isVisibleTo(W->window()) && W->focusPolicy() != Qt::NoFocus;
}

} // namespace

TSafeOtherSideGui::TSafeOtherSideGui(TMultiColComboBoxFull *Combo, QLineEdit *Edt, QAbstractButton *Btn)
    : FCombo(Combo), FEdt(Edt), FBtn(Btn)
{
    FLstOtherSideType = CacheManager().FindList<TSafeOtherSideTypeList>(ckOtherSideTypes);
    if (FLstOtherSideType)
        FLstOtherSideType->EnsureLoaded();
    if (FEdt) {
        FEdt->clear();
        FEdt->installEventFilter(this);
        // A code typed is looked up also when the box is left without Enter, or the voucher
        // is saved; one nothing has is refused in words and stays.
        FCodeBox = new masterdata::TCodeBox(FEdt, [this](const QString &Code) { return TakeCode(Code); });
    }
    if (FCombo) {
        FCombo->setEditable(true);
        // The code, then the name in the combo's reading order.
        FCombo->Columns().Clear();
        TListColumn &code = FCombo->Columns().Add();
        code.SetWidth(85);
        code.SetBiDiMode(Qt::LeftToRight);
        TListColumn &name = FCombo->Columns().Add();
        name.SetWidth(160);
        name.SetBiDiMode(FCombo->layoutDirection());
    }
    if (FBtn)
        connect(FBtn, &QAbstractButton::clicked, this, [this] { BtnClick(); });
}

TSafeOtherSideGui::~TSafeOtherSideGui()
{
    // The box looks codes up through this object: it goes first.
    delete FCodeBox.data();
    // The listeners capture this object, so they must be gone before it is.
    if (FDoc && FDoc->Module())
        FDoc->Module()->NotifyListner().RemoveListner(this);
    if (FCombo)
        FCombo->OnGetColText = nullptr;
}

void TSafeOtherSideGui::SetMainCombo(QComboBox *Combo)
{
    FMainCombo = Combo;
}

void TSafeOtherSideGui::SetWorkDoc(TDoc *Doc)
{
    // The old listeners are reached through the old document, so they are removed before FDoc
    // changes. Nothing is displayed here: the controls follow at the next new or load
    // notification, or when OtherSideTypeChanged is called.
    if (FDoc && FDoc->Module())
        FDoc->Module()->NotifyListner().RemoveListner(this);
    FDoc = Doc;
    if (!FDoc || !FDoc->Module())
        return;
    FDoc->Module()->NotifyListner().Add(
        this, static_cast<TDoc *>(FDoc),
        [this](void *, TDocCompAction Action) {
            // The kind is brought up to date first, so that the clearing or display below works on
            // the document's present kind.
            OtherSideTypeChanged();
            if (Action == dcaNew)
                ClearData();
            else
                DisplayDocData();
        },
        TDocCompActions{dcaNew, dcaLoad});
    // This registration names no document, so the handler itself checks that the freed one is
    // FDoc.
    FDoc->Module()->NotifyListner().Add(
        this, nullptr,
        [this](void *Comp, TDocCompAction) {
            if (Comp == static_cast<void *>(FDoc))
                FDoc = nullptr;
        },
        TDocCompActions{dcaFree});
}

ISafeOtherSideDoc *TSafeOtherSideGui::DocSide() const
{
    // Gives null without a document and for one that lacks the interface; the callers test for
    // both at once.
    return dynamic_cast<ISafeOtherSideDoc *>(FDoc);
}

TLangOption TSafeOtherSideGui::DocLang() const
{
    return FDoc ? FDoc->Lang() : WorkLang;
}

void TSafeOtherSideGui::BindSearchList()
{
    if (FCombo)
        FCombo->OnGetColText = nullptr;
    // The old search is dropped before the new kind is looked at, so a kind without a search list
    // leaves the combo with no search at all.
    FComboList.reset();
    if (!FOtherSide || !FOtherSide->SearchList())
        return;
    FComboList = std::make_unique<TComboBoxSearch_List>(FOtherSide->SearchList(), false);
    FComboList->Initialize();
    FComboList->SetLang(DocLang());
    FComboList->OnSearchResult = [this](TBiRecord *Rec) { SendSearchResult(Rec); };
    if (FCombo)
        FComboList->UseComboBox(FCombo);
}

void TSafeOtherSideGui::OtherSideTypeChanged()
{
    ISafeOtherSideDoc *side = DocSide();
    TSafeOtherSideType *kind = side ? side->GetOtherSideType() : nullptr;
    if (kind != FOtherSide) {
        // Clearing comes before the switch because ClearData empties the record of the current
        // FOtherSide; after it, the new kind's record would be wiped instead.
        ClearData();
        FOtherSide = kind;
        BindSearchList();
    }
    DisplayDocData();
}

// A null record empties the controls. WithCode is false when the code was typed by the user, so
// the edit keeps that text. Clearing the combo also wipes its edit text, so the name is set last.
void TSafeOtherSideGui::ShowCounterParty(TBiRecord *Rec, bool WithCode)
{
    if (WithCode && FEdt)
        FEdt->setText(Rec ? Rec->Code() : QString());
    if (FCombo) {
        FCombo->clear();
        FCombo->setEditText(Rec ? Rec->ShownAL(DocLang()) : QString());
    }
}

void TSafeOtherSideGui::DisplayDocData()
{
    if (FMainCombo && FOtherSide) {
        // A kind that is not in the combo gives -1, which leaves no kind selected.
        const int i = FMainCombo->findData(QVariant(qlonglong(FOtherSide->Id())));
        FMainCombo->setCurrentIndex(i);
    }
    ISafeOtherSideDoc *side = DocSide();
    ShowCounterParty(side ? side->GetSafeOtherSide() : nullptr, true);
}

void TSafeOtherSideGui::ClearData()
{
    // Empties the kind's stored record as well as the controls.
    if (FOtherSide)
        FOtherSide->GetSafeOtherSide()->Clear();
    if (FCombo) {
        FCombo->clear();
        FCombo->setEditText(QString());
    }
    if (FEdt)
        FEdt->clear();
}

void TSafeOtherSideGui::BtnClick()
{
    // A dialog closed without a choice changes nothing and leaves the focus where it is.
    if (!FOtherSide || !FOtherSide->SearchDlg())
        return;
    TBiRecord *rec = FOtherSide->GetSafeOtherSide();
    ShowCounterParty(rec, true);
    if (OnSearch)
        OnSearch(rec);
    FocusNext();
}

bool TSafeOtherSideGui::TakeCode(const QString &Code)
{
    if (!FOtherSide || !FOtherSide->SearchByCode(Code))
        return false;
    TBiRecord *rec = FOtherSide->GetSafeOtherSide();
    ShowCounterParty(rec, false);
    if (OnSearch)
        OnSearch(rec);
    return true;
}

void TSafeOtherSideGui::EdtCodeKeyUp(int Key)
{
    if (!FOtherSide || (Key != Qt::Key_Return && Key != Qt::Key_Enter) || !FEdt)
        return;
    const QString code = FEdt->text().trimmed();
    // Enter on an empty code moves to the name combo, so the party can be picked by name.
    if (code.isEmpty()) {
        if (FCombo)
            FCombo->setEditText(QString());
        FocusTo(FCombo);
        return;
    }
    // The focus moves on when the code was accepted; a refused code keeps the user in the edit.
    if (FCodeBox && FCodeBox->Commit(true))
        FocusNext();
}

void TSafeOtherSideGui::SendSearchResult(TBiRecord *Rec)
{
    if (!FOtherSide || !Rec)
        return;
    // The hit is copied into the kind's own record, and the rest works on that copy, so OnSearch
    // gets the same record as with the other two ways of choosing.
    TAbstractBiNames::DoCopy(Rec, FOtherSide->GetSafeOtherSide());
    TBiRecord *rec = FOtherSide->GetSafeOtherSide();
    FOtherSide->SearchDone();
    if (OnSearch)
        OnSearch(rec);
    ShowCounterParty(rec, true);
    FocusNext();
}

void TSafeOtherSideGui::FocusTo(QWidget *Control)
{
    if (canTakeFocus(Control))
        Control->setFocus();
}

void TSafeOtherSideGui::FocusNext()
{
    // With no next control set, or one that is hidden or disabled, the focus stays put.
    FocusTo(FNextControl);
}

bool TSafeOtherSideGui::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == FEdt && e->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Repeats from a held key are skipped, so one long press of Enter is handled once, on its
        // release.
        if (!k->isAutoRepeat())
            EdtCodeKeyUp(k->key());
    }
    return QObject::eventFilter(Watched, e);
}
