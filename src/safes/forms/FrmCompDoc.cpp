/*
 * Builds the compound voucher window, a grid in which each row edits one sub-voucher, and ties it
 * to the collection document. The grid is fed by callbacks: cell text is read from the document's
 * lines on demand, and a cell editor goes through show, fill, validate and take-back handlers that
 * switch on the column. Whatever an editor hands back ends in PutData, which refreshes the line
 * count, the total and the grid. The constructor makes the controls and MyCreate later fills them,
 * with FInsideCreate holding back column fitting until then. Safe, bank, receipt, payment and VAT
 * windows share this code and differ through virtual methods and ids.
 */
#include "safes/forms/FrmCompDoc.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "controls/ComboBoxSearch.h"
#include "controls/DateEdit.h"
#include "controls/MultiColComboBox.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "foundation/ValueHelpers.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocHelper.h"
#include "documents/Module.h"
#include "documents/SafeCacheLists.h"
#include "documents/SafeOtherSide.h"
#include "documents/forms/BasicDataManager.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/forms/RepFormParts.h"
#include "safes/SafeDoc.h"
#include "safes/SafesModule.h"
#include "safes/forms/FrmSafeDoc.h"
#include "trade/Customer.h"

namespace {

// The column captions in Arabic and English.
const char *const compCaptionsA[] = {"م", "التاريخ", "نوع الجهة", "الكود", "الاسم", "المبلغ", "البيان",
                                     "الرقم الضريبي", "نسبة الضريبة", "الضريبة"};
// Both caption tables are indexed by the grid's column number, so they must keep gcCount entries
// in the order of the enum: entry 5 is "Amount" because gcValue is 5. A new column needs an entry
// in each table at the same place.
const char *const compCaptionsL[] = {"No", "Date", "Kind", "Code", "Name", "Amount", "Explanation",
                                     "Tax number", "VAT %", "VAT"};

QLabel *compLabel(QWidget *Parent, const QString &Name, const QString &Text)
{
    auto *l = new QLabel(Text, Parent);
    l->setObjectName(Name);
    return l;
}

} // namespace

// ---------------------------------------------------------------- the controls

TSaf_FrmCompDocForm::TSaf_FrmCompDocForm(QWidget *AOwner) : TFrm_DocForm(AOwner)
{
    // Stays true until the end of MyCreate, so resizes of the viewport during construction don't
    // fit the columns to a half-built window.
    FInsideCreate = true;
    auto *back = new QVBoxLayout(PanMainBack);
    back->setContentsMargins(0, 0, 0, 0);
    PanBack = new QWidget(PanMainBack);
    PanBack->setObjectName(QStringLiteral("PanBack"));
    auto *bl = new QVBoxLayout(PanBack);
    bl->setContentsMargins(4, 4, 4, 4);
    Grid1 = report::NewRepGrid(PanBack, QStringLiteral("Grid1"), {80, 90, 110, 80, 190, 100, 190, 130, 70, 90});
    // Row 0 holds the captions and row 1 the first line. Rows past the last line stay blank,
    // because RowItem gives nothing for them and the text callback then leaves the cell alone.
    Grid1->SetRowCount(100);
    Grid1->SetOptions(Grid1->Options() << vgoEditing << vgoTabs);
    // The columns follow the width of the grid's viewport: the grid's own resize comes
    // before its viewport has its new width, and fitting to the old one (a window being
    // laid out for the first time) leaves every column a few pixels wide.
    Grid1->viewport()->installEventFilter(this);
    bl->addWidget(Grid1, 1);

    // The cell editors (the grid places them).
    EdtPayDate = new TDateEdit(Grid1);
    EdtPayDate->setObjectName(QStringLiteral("EdtPayDate"));
    // A date that may not be empty, as every sub-voucher is dated on its own header.
    EdtPayDate->SetAllowNullDate(false);
    CmbPartyType = new QComboBox(Grid1);
    CmbPartyType->setObjectName(QStringLiteral("CmbPartyType"));
    EdtOwnerCode = new TMyEdit(Grid1);
    EdtOwnerCode->setObjectName(QStringLiteral("EdtOwnerCode"));
    CmbOwnerName = new TMultiColComboBoxFull(Grid1);
    CmbOwnerName->setObjectName(QStringLiteral("CmbOwnerName"));
    CmbOwnerName->setEditable(true);
    EdtValue = new TMyFloatEdit(Grid1);
    EdtValue->setObjectName(QStringLiteral("EdtValue"));
    EdtValue->SetFilterType(eftNumFloat);
    EdtValue->SetDecimals(3);
    EdtExplain = new TMyEdit(Grid1);
    EdtExplain->setObjectName(QStringLiteral("EdtExplain"));
    EdtExplain->setMaxLength(250);
    EdtTaxNo = new TMyEdit(Grid1);
    EdtTaxNo->setObjectName(QStringLiteral("EdtTaxNo"));
    EdtTaxNo->setMaxLength(30);
    // The order must follow the columns from gcDate to gcTaxNo, since the loop below finds an
    // editor by column minus gcDate: column 5 (gcValue) takes entry 4, EdtValue. Columns 0, 8 and
    // 9 get no editor here, so the number, the VAT rate and the VAT amount are for display.
    const QList<QWidget *> editors{EdtPayDate, CmbPartyType, EdtOwnerCode, CmbOwnerName, EdtValue, EdtExplain, EdtTaxNo};
    for (int c = gcDate; c <= gcTaxNo; ++c) {
        editors.at(c - gcDate)->hide();
        Grid1->Columns()->Items(c)->SetEditor(editors.at(c - gcDate));
    }
    // Hidden for every window at first; DoUseVAT shows them again when IsVatForm says so. They
    // can't be decided here, because a virtual call in a base constructor doesn't reach the
    // derived window's override.
    for (int c : {gcTaxNo, gcVatPrc, gcVatValue})
        Grid1->Columns()->Items(c)->SetVisible(false);

    PanFooter = new QWidget(PanBack);
    PanFooter->setObjectName(QStringLiteral("PanFooter"));
    auto *fl = new QHBoxLayout(PanFooter);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(compLabel(PanFooter, QStringLiteral("LblCount"), tr("Lines")));
    edtCount = new TMyIntEdit(PanFooter);
    edtCount->setObjectName(QStringLiteral("edtCount"));
    // The count and the total are results written by PutData, so they take neither typing nor
    // focus, and Tab passes from the grid over the footer.
    edtCount->setReadOnly(true);
    edtCount->setFocusPolicy(Qt::NoFocus);
    edtCount->setFixedWidth(70);
    fl->addWidget(edtCount);
    fl->addStretch(1);
    fl->addWidget(compLabel(PanFooter, QStringLiteral("LblTotal"), tr("Total")));
    EdtTotal = new TMyFloatEdit(PanFooter);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    EdtTotal->SetFilterType(eftNumFloat);
    EdtTotal->SetDecimals(3);
    EdtTotal->SetAlignment(Qt::AlignRight);
    EdtTotal->setReadOnly(true);
    EdtTotal->setFocusPolicy(Qt::NoFocus);
    EdtTotal->setFixedWidth(140);
    fl->addWidget(EdtTotal);
    bl->addWidget(PanFooter);
    back->addWidget(PanBack, 1);
}

TSaf_FrmCompDocForm::~TSaf_FrmCompDocForm()
{
    // The search list works on CmbOwnerName, so it is released here while that combo box still
    // exists; the child widgets are destroyed later, by the QWidget base.
    FComboList.reset();
}

TSafesModule *TSaf_FrmCompDocForm::SafesModule() const
{
    // Null when there is no module or when it is of another class, so callers test the result
    // before use.
    return dynamic_cast<TSafesModule *>(Module());
}

TSafeCollectionDoc *TSaf_FrmCompDocForm::CollDoc() const
{
    // Null when no document is open or when it isn't a collection document. SubDocs and RowItem
    // build on this and pass the null on, which lets the grid callbacks run before a document is
    // there.
    return dynamic_cast<TSafeCollectionDoc *>(Doc());
}

TSafeCollectionDocItems *TSaf_FrmCompDocForm::SubDocs() const
{
    TSafeCollectionDoc *d = CollDoc();
    return d ? d->Details() : nullptr;
}

TSafeCollectionDocItem *TSaf_FrmCompDocForm::RowItem(int ARow) const
{
    TSafeCollectionDocItems *s = SubDocs();
    const int i = ARow - 1;
    return s && i >= 0 && i < s->Count() ? s->Items(i) : nullptr;
}

void TSaf_FrmCompDocForm::DoUseVAT()
{
    for (int c : {gcTaxNo, gcVatPrc, gcVatValue})
        Grid1->Columns()->Items(c)->SetVisible(true);
    resize(1048, height());
}

bool TSaf_FrmCompDocForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // The grid's viewport gets its new size after the window and the grid: the columns
    // follow it then (fitted to the window's new size they would fit the viewport's old one).
    if (Grid1 && Watched == Grid1->viewport() && Event->type() == QEvent::Resize && !FInsideCreate)
        FitGridCols(Grid1);
    return TFrm_DocForm::eventFilter(Watched, Event);
}

void TSaf_FrmCompDocForm::AddChild()
{
    // F2 on the code of a line: the search of the line's kind.
    TSafeCollectionDocItem *item = RowItem(Grid1->CurrentRow());
    // The kind belongs to the line and not to the window, so two rows can search different party
    // lists. A row without a kind has nothing to search, and the key does nothing there.
    TSafeOtherSideType *kind = item ? item->Details()->SafeOtherSideType() : nullptr;
    // The code editor either has the focus itself or is open in the grid with the focus on some
    // inner widget; both count as being on the code.
    const bool onCode = QApplication::focusWidget() == EdtOwnerCode
                        || (Grid1->EditorMode() && Grid1->CurrentCol() == gcCode);
    if (!kind || !onCode || !kind->SearchDlg())
        return;
    // SearchDlg returns only success, so the chosen party is read back from the kind. Its code is
    // put into the editor before the editor is hidden, so the old text is not what the editor
    // holds when it closes.
    TBiRecord *rec = kind->GetSafeOtherSide();
    EdtOwnerCode->setText(rec ? rec->Code() : QString());
    Grid1->DoHideEditor(EdtOwnerCode, false);
    // A new party brings the default VAT rate, replacing the rate the line had. Typing a code or
    // choosing a name does the same in GridGetDataFromEditor.
    if (FDocHelper && item->VatData())
        item->VatData()->SetVatPercent(FDocHelper->DefaultVat());
    Grid1->SetCol(gcValue);
    // PutData is declared one class further down, so the cast reaches it where the window has it;
    // otherwise a repaint of the grid is enough, as there is no footer code at this level.
    if (auto *base = dynamic_cast<TSafe_FrmCompDocFormBase *>(this))
        base->PutData();
    else
        Grid1->InvalidateGrid();
}

// ---------------------------------------------------------------- behaviour

TSafe_FrmCompDocFormBase::TSafe_FrmCompDocFormBase(QWidget *AOwner) : TSaf_FrmCompDocForm(AOwner)
{
    Grid1->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        TSafeCollectionDocItem *item = RowItem(ARow);
        TSafeData *l = item ? item->Line() : nullptr;
        if (!l)
            return;
        // The party is asked for only when the line has a party id; with id 0 the code and name
        // cells are blank.
        TBiRecord *party = l->SafeOtherSideId() != 0 ? item->Details()->SafeOtherSide() : nullptr;
        TSafeOtherSideType *kind = item->Details()->SafeOtherSideType();
        TSafeDocVat *vat = item->VatData();
        switch (ACol) {
        case gcNo:
            // In a stored document the first column shows the number each sub-voucher was given;
            // before that it shows the row number, so the first line of a new document reads 1.
            Text = CollDoc() && CollDoc()->DocId() > 0 && item->Header() ? item->Header()->DocCode()
                                                                         : QString::number(ARow);
            break;
        case gcDate: Text = item->Header() ? DateToStr(item->Header()->DocDate()) : QString(); break;
        case gcKind: Text = kind && l->OtherSideTypeId() != 0 ? kind->GetAL(FLang) : QString(); break;
        case gcCode: Text = party ? party->Code() : QString(); break;
        case gcName: Text = party ? party->ShownAL(FLang) : QString(); break;
        case gcValue: Text = MoneyFmt(l->Value()->ValueL()); break;
        case gcExplain: Text = item->Header() ? item->Header()->DocNotes() : QString(); break;
        case gcTaxNo: Text = vat ? vat->SuppTaxNo() : QString(); break;
        case gcVatPrc: Text = vat ? vat->VatPercent().toString() : QString(); break;
        case gcVatValue: Text = vat ? MoneyFmt(vat->VatValue()) : QString(); break;
        default: break;
        }
    };
    Grid1->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) { GridShowEditor(ACol, ARow, CanShow); };
    Grid1->OnPutDataToEditor = [this](QObject *Sender, int ACol, int ARow) { GridPutDataToEditor(Sender, ACol, ARow); };
    Grid1->OnGetDataFromEditor = [this](QObject *Sender, int ACol, int ARow) {
        GridGetDataFromEditor(Sender, ACol, ARow);
    };
    Grid1->OnValidateEditor = [this](QObject *, QWidget *, int ACol, int ARow, bool &Done) {
        GridValidateEditor(ACol, ARow, Done);
    };
    Grid1->OnEditorKeyDown = [this](QObject *, quint16 &Key, Qt::KeyboardModifiers) { GridEditorKeyDown(Key); };
}

TSafe_FrmCompDocFormBase::~TSafe_FrmCompDocFormBase()
{
    // FListening tells whether AfterSetMoule registered this window. The callback kept by the
    // module captures this, so it has to be removed before the window is gone, or a later
    // notification would call into a destroyed object.
    if (FModule && FListening)
        FModule->NotifyListner().RemoveListner(this);
    FComboList.reset();
    FDataManager.reset();
}

TDocModuleClass TSafe_FrmCompDocFormBase::GetModuleClass() const
{
    // The bank windows override IsBankForm alone, and the module class follows from it; the grid
    // code has no separate branch for banks.
    return SafesModuleClass(IsBankForm());
}

TDocOpenerClass TSafe_FrmCompDocFormBase::ClassOpenerClass(const QString &FormClassName)
{
    Q_UNUSED(FormClassName);
    // The class name makes no difference: every window here gets a factory that makes a new opener
    // at each call.
    return [] { return std::make_unique<TDocOpenerSafes>(); };
}

void TSafe_FrmCompDocFormBase::PutGridCaptions()
{
    QStringList captions;
    for (int c = 0; c < gcCount; ++c)
        captions << QString::fromUtf8(FLang == loArabic ? compCaptionsA[c] : compCaptionsL[c]);
    Grid1->SetColsCaptions(captions);
}

void TSafe_FrmCompDocFormBase::LangChanged()
{
    TSaf_FrmCompDocForm::LangChanged();
    // The language can change before MyCreate has made the data manager. The captions are then
    // left to MyCreate, which sets them itself.
    if (FDataManager && Grid1)
        PutGridCaptions();
}

// Finishes the window once the module is there. The VAT columns are switched before the captions
// are set, the header controls are made before anything is shown in them, and PutData comes last,
// when the grid, the party kinds and the document can all be read.
void TSafe_FrmCompDocFormBase::MyCreate()
{
    FInsideCreate = true;
    TSaf_FrmCompDocForm::MyCreate();
    if (IsVatForm())
        DoUseVAT();
    LoadMyFormStrings();
    PutGridCaptions();

    FDataManager = std::make_unique<TBasicDataManager>(Module());
    FDataManager->CreateControls();
    FDataManager->SetNextControl(Grid1);
    FDataManager->PutData();
    if (FDataManager->FEdtNotes && FDataManager->FEdtNotes->parentWidget())
        FDataManager->FEdtNotes->parentWidget()->setVisible(true);
    if (SafesModule()) {
        // The party kinds in the window's language, named again when the language changes.
        auto fillKinds = [this] {
            // The list is emptied first because this runs again at each language change; without
            // that every kind would appear once per run. The module is asked for anew each time
            // instead of being captured, so a missing one leaves the list empty.
            CmbPartyType->clear();
            TSafesModule *m = SafesModule();
            if (TSafeOtherSideTypeList *kinds = m ? m->CacheLstOtherSideType() : nullptr) {
                kinds->EnsureLoaded();
                for (int i = 0; i < kinds->Count(); ++i)
                    AddComboRecord(CmbPartyType, kinds->GetItems(i)->GetAL(FLang), kinds->GetItems(i));
            }
        };
        fillKinds();
        RefillOnLangChange(CmbPartyType, fillKinds);
    }
    AddLangControls(FLang, QList<QWidget *>{EdtExplain});
    // Resizes fit the columns from here on. The ones that came earlier were ignored, so the
    // columns are fitted once by hand.
    FInsideCreate = false;
    FitGridCols(Grid1);
    PutData();
    if (!IsEmbeded())
        setWindowTitle(GetFormCaption());
}

void TSafe_FrmCompDocFormBase::AfterCreateMoule()
{
    TSaf_FrmCompDocForm::AfterCreateMoule();
    // The document is told which window it serves as soon as the module exists. Both answers are
    // set, so a non-VAT window states false and doesn't depend on a default.
    if (TSafeCollectionDoc *d = CollDoc())
        d->SetUseFavt(IsVatForm());
}

void TSafe_FrmCompDocFormBase::AfterSetMoule()
{
    TSaf_FrmCompDocForm::AfterSetMoule();
    // This may run more than once, and FListening keeps the window from registering twice, which
    // would refresh it twice for one change. Lines added or removed through the module, and a new
    // document, then show without the grid having caused them.
    if (FListening || !FModule)
        return;
    FListening = true;
    FModule->NotifyListner().Add(
        this, nullptr, [this](void *, TDocCompAction) { PutData(); }, {dcaChildAdd, dcaChildRemove, dcaNew});
}

void TSafe_FrmCompDocFormBase::OnDocLoad()
{
    TSaf_FrmCompDocForm::OnDocLoad();
    PutData();
}

bool TSafe_FrmCompDocFormBase::CanSaveStrings(QObject *Control) const
{
    // Both must agree: a refusal by the header controls is final, and otherwise the base window
    // decides.
    if (FDataManager && !FDataManager->CanSaveStrings(Control))
        return false;
    return TSaf_FrmCompDocForm::CanSaveStrings(Control);
}

void TSafe_FrmCompDocFormBase::PutData()
{
    TSafeCollectionDoc *d = CollDoc();
    // Without a document the footer shows 0 lines and a total of 0, so nothing remains of the
    // document shown before. The grid needs just a repaint, since its cells are read from the
    // lines again.
    edtCount->SetValue(d && d->Details() ? d->Details()->Count() : 0);
    EdtTotal->SetValue(d ? d->Sum().toDouble() : 0.0);
    Grid1->InvalidateGrid();
}

bool TSafe_FrmCompDocFormBase::LineComplete(TSafeCollectionDocItem *Item)
{
    TSafeData *l = Item ? Item->Line() : nullptr;
    // An amount of zero, a missing kind or a missing party each make the line incomplete; a
    // negative amount passes, since the test is for "not zero". A null item counts as incomplete.
    return l && l->Value()->ValueL() != Money() && l->OtherSideTypeId() != 0 && l->SafeOtherSideId() != 0;
}

void TSafe_FrmCompDocFormBase::GridShowEditor(int ACol, int ARow, bool &CanShow)
{
    CanShow = false;
    TSafeCollectionDoc *d = CollDoc();
    TSafeCollectionDocItems *s = SubDocs();
    // A stored compound voucher is read-only in the grid.
    if (!d || !s || d->DocId() > 0 || GetReadOnly())
        return;
    const int i = ARow - 1;
    const int n = s->Count();
    if (i == n) {
        if (ACol != gcDate || (n > 0 && !LineComplete(s->Items(n - 1))))
            return;
        s->AddItem();
        PutData();
        CanShow = true;
        return;
    }
    if (i < 0 || i > n)
        return;
    // Limits just the newest line: while the line above it has no kind, its date and kind can be
    // edited but not the columns after them. Earlier lines, and the first one, open in every
    // column that has an editor.
    CanShow = i == 0 || ACol == gcDate || ACol == gcKind || i != n - 1
              || s->Items(i - 1)->Line()->OtherSideTypeId() != 0;
}

void TSafe_FrmCompDocFormBase::GridPutDataToEditor(QObject *Editor, int ACol, int ARow)
{
    Q_UNUSED(Editor);
    TSafeCollectionDocItem *item = RowItem(ARow);
    TSafeData *l = item ? item->Line() : nullptr;
    if (!l)
        return;
    TBiRecord *party = l->SafeOtherSideId() != 0 ? item->Details()->SafeOtherSide() : nullptr;
    switch (ACol) {
    case gcDate: EdtPayDate->SetMyDate(item->Header() ? item->Header()->DocDate() : 0); break;
    case gcKind: SetComboValueBi(CmbPartyType, l->OtherSideTypeId()); break;
    case gcCode: EdtOwnerCode->setText(party ? party->Code() : QString()); break;
    case gcName: {
        // Forgets the choice made for another cell; otherwise validation would accept that party
        // for this line. The old search list goes too, because each line may have a kind with its
        // own list.
        FChosenName = nullptr;
        CmbOwnerName->clear();
        CmbOwnerName->setEditText(party ? party->ShownAL(FLang) : QString());
        FComboList.reset();
        TSafeOtherSideType *kind = item->Details()->SafeOtherSideType();
        if (kind && kind->SearchList()) {
            FComboList = std::make_unique<TComboBoxSearch_ListGrid>(kind->SearchList(), false);
            FComboList->Initialize();
            FComboList->SetLang(FLang);
            FComboList->OnSearchResult = [this](TBiRecord *Rec) { FChosenName = Rec; };
            FComboList->UseComboBox(CmbOwnerName);
        }
        break;
    }
    case gcValue: EdtValue->SetValue(l->Value()->ValueL().toDouble()); break;
    case gcExplain: EdtExplain->setText(item->Header() ? item->Header()->DocNotes() : QString()); break;
    case gcTaxNo: EdtTaxNo->setText(item->VatData() ? item->VatData()->SuppTaxNo() : QString()); break;
    default: break;
    }
}

void TSafe_FrmCompDocFormBase::GridValidateEditor(int ACol, int ARow, bool &Done)
{
    TSafeCollectionDocItem *item = RowItem(ARow);
    Done = true;
    if (!item)
        return;
    TSafeOtherSideType *kind = item->Details()->SafeOtherSideType();
    switch (ACol) {
    case gcKind: Done = CmbPartyType->currentIndex() >= 0; break;
    case gcCode: Done = kind && kind->SearchByCode(EdtOwnerCode->text().trimmed()); break;
    // Text typed into the name doesn't count by itself: the search must have reported a party
    // since the editor was filled. An unknown code is refused in the same way by the case above.
    case gcName: Done = FChosenName != nullptr; break;
    // Arabic-Indic digits are the digits they are (the line keeps them as Latin ones).
    case gcTaxNo: Done = !item->UseVat() || TBaseCustomer::ValidateTaxNo(ArabicDigitsToLatin(EdtTaxNo->text())); break;
    default: break;
    }
}

void TSafe_FrmCompDocFormBase::GridGetDataFromEditor(QObject *Editor, int ACol, int ARow)
{
    Q_UNUSED(Editor);
    TSafeCollectionDocItem *item = RowItem(ARow);
    TSafeData *l = item ? item->Line() : nullptr;
    if (!l)
        return;
    TSafeDocDetails *det = item->Details();
    auto defaultVat = [item] {
        if (FDocHelper && item->VatData())
            item->VatData()->SetVatPercent(FDocHelper->DefaultVat());
    };
    switch (ACol) {
    case gcDate:
        if (item->Header())
            item->Header()->SetDocDate(EdtPayDate->GetMyDate());
        break;
    case gcKind:
        if (CmbPartyType->currentIndex() >= 0)
            det->UseOtherSideType(GetComboValueBi(CmbPartyType));
        break;
    case gcCode:
        // The code is searched again, as validation keeps no result of its own. This branch writes
        // no party id and relies on the kind's search for that, while the name branch passes the
        // id over itself.
        if (TSafeOtherSideType *kind = det->SafeOtherSideType(); kind && kind->SearchByCode(EdtOwnerCode->text().trimmed()))
            defaultVat();
        break;
    case gcName:
        if (FChosenName) {
            det->UseOtherSide(FChosenName->GetId());
            defaultVat();
        }
        break;
    case gcValue: l->SetLocalValue(Money::fromDouble(EdtValue->GetValue())); break;
    case gcExplain:
        if (item->Header())
            item->Header()->SetDocNotes(EdtExplain->text());
        break;
    case gcTaxNo:
        if (item->VatData())
            item->VatData()->SetSuppTaxNo(EdtTaxNo->text());
        break;
    default: break;
    }
    // An edit in one cell can change others, such as name, VAT and total, so the footer and the
    // whole grid are refreshed, not the one cell.
    PutData();
}

void TSafe_FrmCompDocFormBase::GridEditorKeyDown(quint16 &Key)
{
    // Tab out of a code that found its party skips the name.
    if (Key != VK::Tab || Grid1->CurrentCol() != gcCode)
        return;
    TSafeCollectionDocItem *item = RowItem(Grid1->CurrentRow());
    if (!item || !Grid1->EditorMode())
        return;
    // The editor is closed first so that the line's party id tells whether the code was found. If
    // it is still 0, Key stays Tab and the grid handles it as usual; otherwise Key is cleared, or
    // the grid would move once more from the amount.
    Grid1->DoHideEditor(EdtOwnerCode, true);
    if (item->Line()->SafeOtherSideId() == 0)
        return;
    Key = 0;
    Grid1->SetCol(gcValue);
    Grid1->InvalidateGrid();
}

void TSafe_FrmCompDocFormBase::DoSaveDoc()
{
    TSaf_FrmCompDocForm::DoSaveDoc();
    TSafeCollectionDoc *d = CollDoc();
    // Loaded again, so that the first column shows the numbers the lines were given.
    if (d && d->DocId() > 0) {
        d->Load(d->DocId());
        PutData();
    }
}

QString TSafe_FrmCompDocFormBase::GetFormCaption()
{
    return SafeWindowCaption(FWindowName.isEmpty() ? TSaf_FrmCompDocForm::GetFormCaption() : FWindowName,
                             SafesModule(), FLang);
}

void TSafe_FrmCompDocFormBase::NotifyModuleForExternalDoc()
{
    // The general notification runs only when the safes' own routine reports that it didn't take
    // the module.
    if (!SetSafesExternalDoc(FModule.get()))
        TSaf_FrmCompDocForm::NotifyModuleForExternalDoc();
}

void TSafe_FrmCompDocPayVat::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    TSafe_FrmCompDocPay::DoMyInitialize(AModuleId, AFormId, ADesignLang);
    // Set after the parent's call, so this id replaces the payment window's own; the module id and
    // the design language stay as the parent gave them.
    AFormId = 536;
}

void RegisterCompDocForms()
{
    // The last name is the parent window's class, which mirrors the C++ inheritance: the VAT
    // window stands under the payment window, and the bank windows under the bank base. The names
    // are plain strings, so renaming a class means changing them here too.
    RegisterDocFormClass<TSafe_FrmCompDocRecive>(QStringLiteral("TSafe_FrmCompDocRecive"), true,
                                                 QStringLiteral("TSafe_FrmCompDocFormBase"));
    RegisterDocFormClass<TSafe_FrmCompDocPay>(QStringLiteral("TSafe_FrmCompDocPay"), true,
                                              QStringLiteral("TSafe_FrmCompDocFormBase"));
    RegisterDocFormClass<TSafe_FrmCompDocPayVat>(QStringLiteral("TSafe_FrmCompDocPayVat"), true,
                                                 QStringLiteral("TSafe_FrmCompDocPay"));
    RegisterDocFormClass<TBank_FrmCompDocRecive>(QStringLiteral("TBank_FrmCompDocRecive"), true,
                                                 QStringLiteral("TBank_FrmCompDocFormBase"));
    RegisterDocFormClass<TBank_FrmCompDocPay>(QStringLiteral("TBank_FrmCompDocPay"), true,
                                              QStringLiteral("TBank_FrmCompDocFormBase"));
}
