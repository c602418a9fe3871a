/*
 * Keeps the header controls of a document window and the header data of the module's document in
 * step. CreateControls builds the controls or SetWorkControls takes the window's own; both then
 * fill FWorkControls and end in SetControlsProps, which hooks up the event filter and the change
 * handlers. Data flows to the screen through PutData, which runs on the module's notifications,
 * and back through those handlers, which write into Doc()->Data(). FPutting is raised while the
 * code itself fills controls, so that handlers testing it do not take the filling for an edit.
 * Enter and loss of focus arrive through eventFilter, which moves along FWorkControls and settles
 * the flag and the two dates.
 */
#include "documents/forms/BasicDataManager.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVariant>
#include <QWidget>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "documents/CustomDoc.h"
#include "documents/CustomDocType.h"
#include "documents/CustomModule.h"
#include "documents/Module.h"
#include "foundation/BiRecords.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/ValueHelpers.h"

namespace {

// The Hijri day of a stored day for the Hijri date edit, by the conversion that edit uses for
// today (whether or not a main window has shown a Hijri date yet); 0 (today) for no day.
int hijriDay(int Day)
{
    if (Day <= 0)
        return 0;
    // A day the conversion cannot handle ends as 0 here, so filling the header never fails because
    // of the Hijri edit.
    try {
        return int(GregToHijri(Day));
    } catch (...) {
        return 0;
    }
}

// Answers an empty text while there is no AppBaseHelper; ApplyHeaderTexts takes an empty answer as
// a reason to keep the caption already shown.
QString headerText(const QString &Key)
{
    return AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(Key) : QString();
}

// A panel whose children stand at fixed places from its leading edge: the left edge, or
// the right edge when the panel reads right to left.
class THeaderRow : public QWidget
{
public:
    explicit THeaderRow(QWidget *Parent, const QString &Name, int Width = -1) : QWidget(Parent)
    {
        setObjectName(Name);
        if (Width >= 0)
            setFixedWidth(Width);
        setFixedHeight(27);
    }
    // The place is kept in two dynamic properties of the child, so Arrange can work it out again
    // whenever the width or direction changes. The parent is set first, so that adjustSize, used
    // when no positive width is given, measures the child inside this row.
    void Place(QWidget *W, int Left, int Top, int Width = -1)
    {
        W->setParent(this);
        W->setProperty("HeaderLeft", Left);
        W->setProperty("HeaderTop", Top);
        if (Width > 0)
            W->setFixedWidth(Width);
        else
            W->adjustSize();
        Arrange();
    }
    void Arrange()
    {
        for (QObject *o : children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // Children that never went through Place have no HeaderLeft and are left where they
            // are.
            if (!w || !w->property("HeaderLeft").isValid())
                continue;
            const int l = w->property("HeaderLeft").toInt();
            // The height ends up between 21 and 23, so a control placed at top 4 reaches 27 at
            // most, the fixed height of the row.
            const int h = std::min(w->sizeHint().height(), 23);
            const int t = w->property("HeaderTop").toInt();
            // Right to left, the offset is counted from the right edge. The flags box at 96, 202
            // wide, in the 304 wide panel gets x = 304 - 96 - 202 = 6; left to right it gets 96.
            const int x = layoutDirection() == Qt::RightToLeft ? width() - l - w->width() : l;
            w->setGeometry(x, t, w->width(), qMax(h, 21));
        }
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        // In a mirrored row every x depends on the row's width, so the children must be placed
        // again after each resize.
        Arrange();
    }
    void changeEvent(QEvent *e) override
    {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::LayoutDirectionChange)
            Arrange();
    }
};

QWidget *plainPanel(QWidget *Parent, const QString &Name)
{
    auto *p = new QWidget(Parent);
    p->setObjectName(Name);
    return p;
}

// Visibility is asked relative to the window, so a control inside a hidden panel is refused even
// though it was not hidden itself, and the answer does not depend on the window being on screen
// yet.
bool canTakeFocus(QWidget *W)
{
    return W && W->isEnabled() && W->isVisibleTo(W->window()) && W->focusPolicy() != Qt::NoFocus;
}

} // namespace

// Registered under this as the key, the same key the destructor uses to take the listener out. The
// lambda holds this, so it must not stay in the module's list after the manager is gone.
TBasicDataManager::TBasicDataManager(TCustomModule *Module) : FModule(Module)
{
    if (FModule)
        FModule->NotifyListner().Add(
            this, nullptr, [this](void *Comp, TDocCompAction Action) { OnBaicDataNotify(Comp, int(Action)); },
            {dcaNew, dcaLoad, dcaModify, dcaSave});
}

TBasicDataManager::~TBasicDataManager()
{
    // FModule is a plain pointer that is used here once more, so the module has to outlive its
    // manager.
    if (FModule)
        FModule->NotifyListner().RemoveListner(this);
}

TCustomDoc *TBasicDataManager::Doc() const
{
    return FModule ? FModule->Doc() : nullptr;
}

QWidget *TBasicDataManager::Form() const
{
    return FModule ? FModule->Form() : nullptr;
}

// A null Comp counts as news of the whole document and refreshes the header. The document is cast
// to TDoc before it becomes void *, because an address compared as void * only matches when both
// sides point at the same base part of the object.
void TBasicDataManager::OnBaicDataNotify(void *Comp, int Action)
{
    Q_UNUSED(Action);
    // The header shows the document as a whole; a component's own news changes nothing.
    if (Comp && Comp != static_cast<void *>(static_cast<TDoc *>(Doc())))
        return;
    PutData();
}

// Works from the outside in: the panel, its left and right halves, the rows, then the controls
// placed in them. Options and document type decide afterwards which rows stay, and the panel
// height follows from that. When the window already has a PanDocument, it returns before setting
// any member, and such a window is bound with SetWorkControls instead.
void TBasicDataManager::CreateControls()
{
    QWidget *form = Form();
    if (!form || form->findChild<QWidget *>(QStringLiteral("PanDocument")))
        return;
    QWidget *back = form->findChild<QWidget *>(QStringLiteral("PanMainBack"));
    if (!back)
        back = form;
    auto *backLayout = qobject_cast<QBoxLayout *>(back->layout());
    if (!backLayout) {
        backLayout = new QVBoxLayout(back);
        backLayout->setContentsMargins(0, 0, 0, 0);
        // The stretch takes up the space below, so the panel inserted at position 0 stays at the
        // top at its fixed height.
        backLayout->addStretch(1);
    }

    auto *pan = plainPanel(back, QStringLiteral("PanDocument"));
    pan->setFixedHeight(140);
    auto *panLayout = new QHBoxLayout(pan);
    panLayout->setContentsMargins(0, 0, 0, 0);
    panLayout->setSpacing(0);
    auto *tmpL = plainPanel(pan, QStringLiteral("PanTempLeft"));
    tmpL->setFixedWidth(4);
    auto *tmpR = plainPanel(pan, QStringLiteral("PanTempRight"));
    tmpR->setFixedWidth(4);
    GrpDocument = new QGroupBox(headerText(QStringLiteral("GrpDocument")), pan);
    GrpDocument->setObjectName(QStringLiteral("GrpDocument"));
    panLayout->addWidget(tmpL);
    panLayout->addWidget(GrpDocument, 1);
    panLayout->addWidget(tmpR);

    auto *grpLayout = new QHBoxLayout(GrpDocument);
    grpLayout->setContentsMargins(2, 0, 2, 0);
    grpLayout->setSpacing(0);
    auto *docL = plainPanel(GrpDocument, QStringLiteral("PandocL"));
    docL->setFixedWidth(540);
    auto *docR = plainPanel(GrpDocument, QStringLiteral("PandocR"));
    grpLayout->addWidget(docL);
    grpLayout->addWidget(docR, 1);

    auto *lLayout = new QVBoxLayout(docL);
    lLayout->setContentsMargins(0, 0, 0, 0);
    lLayout->setSpacing(3);
    auto *row1 = new THeaderRow(docL, QStringLiteral("PandocL1"));
    auto *row2 = plainPanel(docL, QStringLiteral("PandocL2"));
    row2->setFixedHeight(27);
    auto *row3 = plainPanel(docL, QStringLiteral("PandocL3"));
    row3->setFixedHeight(27);
    lLayout->addWidget(row1);
    lLayout->addWidget(row2);
    lLayout->addWidget(row3);
    lLayout->addStretch(1);

    auto *r2Layout = new QHBoxLayout(row2);
    r2Layout->setContentsMargins(0, 0, 0, 0);
    r2Layout->setSpacing(0);
    auto *panFlags = new THeaderRow(row2, QStringLiteral("PanFlags"), 304);
    auto *panPaper = new THeaderRow(row2, QStringLiteral("PanPaperNo"), 224);
    r2Layout->addWidget(panFlags);
    r2Layout->addWidget(panPaper);
    r2Layout->addStretch(1);

    auto *r3Layout = new QHBoxLayout(row3);
    r3Layout->setContentsMargins(0, 0, 0, 0);
    auto *panSource = new THeaderRow(row3, QStringLiteral("PanSourceDoc"), 533);
    r3Layout->addWidget(panSource);
    r3Layout->addStretch(1);

    auto *rLayout = new QHBoxLayout(docR);
    rLayout->setContentsMargins(0, 0, 0, 0);
    rLayout->setSpacing(0);
    auto *docR1 = new THeaderRow(docR, QStringLiteral("PandocR1"), 87);
    rLayout->addWidget(docR1, 0, Qt::AlignTop);

    // The object name doubles as the key of the caption text. ApplyHeaderTexts relies on this when
    // it looks labels up by name and asks for their text again. The label has no parent until
    // Place gives it one.
    auto label = [](const QString &Name) {
        auto *l = new QLabel(headerText(Name));
        l->setObjectName(Name);
        return l;
    };
    LblDocNo = label(QStringLiteral("LblDocNo"));
    row1->Place(LblDocNo, 5, 7);
    FEdtDocNo = new TMyEdit;
    FEdtDocNo->setObjectName(QStringLiteral("EdtDocNo"));
    FEdtDocNo->setReadOnly(true);
    row1->Place(FEdtDocNo, 105, 4, 110);
    LblDocDate = label(QStringLiteral("LblDocDate"));
    row1->Place(LblDocDate, 239, 7);
    FEdtDocDate = new TDateEdit;
    FEdtDocDate->setObjectName(QStringLiteral("EdtDocDate"));
    row1->Place(FEdtDocDate, 320, 4, 100);
    FEdtDocDateH = new TDateEdit;
    FEdtDocDateH->setObjectName(QStringLiteral("EdtDocDateH"));
    row1->Place(FEdtDocDateH, 424, 4, 100);

    LblFlags = label(QStringLiteral("LblFlags"));
    panFlags->Place(LblFlags, 15, 7);
    FCmbFlags = new QComboBox;
    FCmbFlags->setObjectName(QStringLiteral("CmbFlags"));
    FCmbFlags->setEditable(true);
    panFlags->Place(FCmbFlags, 96, 4, 202);
    LblPaperNo = label(QStringLiteral("LblPaperNo"));
    panPaper->Place(LblPaperNo, 5, 7);
    FEdtDocPaperNo = new TMyEdit;
    FEdtDocPaperNo->setObjectName(QStringLiteral("EdtDocPaperNo"));
    panPaper->Place(FEdtDocPaperNo, 105, 4, 110);

    LblSourceDocCode = label(QStringLiteral("LblSourceDocCode"));
    panSource->Place(LblSourceDocCode, 5, 7);
    FEdtSourceDocName = new TMyEdit;
    FEdtSourceDocName->setObjectName(QStringLiteral("EdtSourceDocName"));
    FEdtSourceDocName->setReadOnly(true);
    panSource->Place(FEdtSourceDocName, 105, 4, 160);
    FEdtSourceDocCode = new TMyEdit;
    FEdtSourceDocCode->setObjectName(QStringLiteral("EdtSourceDocCode"));
    FEdtSourceDocCode->setReadOnly(true);
    panSource->Place(FEdtSourceDocCode, 270, 4, 110);
    FBtnGetOtherDoc = new QPushButton(QStringLiteral("..."));
    FBtnGetOtherDoc->setObjectName(QStringLiteral("BtnGetOtherDoc"));
    FBtnGetOtherDoc->setFixedHeight(FEdtSourceDocCode->sizeHint().height());
    panSource->Place(FBtnGetOtherDoc, 380, 4, 22);

    LblNotes = label(QStringLiteral("LblNotes"));
    docR1->Place(LblNotes, 10, 7);
    FEdtNotes = new QPlainTextEdit(docR);
    FEdtNotes->setObjectName(QStringLiteral("EdtNotes"));
    rLayout->addWidget(FEdtNotes, 1);

    // What the document shows decides the rows.
    TDocRecOptions opts;
    if (TCustomDoc *d = Doc())
        d->GetDocOptions(opts);
    // Hides the notes label together with the edit, as both stand in this half.
    docR->setVisible(opts.ShowNotes);
    int rows = 3;
    if (opts.ShowFlags || opts.ShowPaperNo) {
        panFlags->setVisible(opts.ShowFlags);
        panPaper->setVisible(opts.ShowPaperNo);
        // Without the paper number, the flags take over the columns of the row above: the label
        // moves from 15 to 5, the box from 96 to 105, and its width drops from 202 to the 110 of
        // the number edit. Changing the properties moves nothing by itself, hence the Arrange
        // call.
        if (!opts.ShowPaperNo) {
            LblFlags->setProperty("HeaderLeft", LblDocNo->property("HeaderLeft"));
            FCmbFlags->setProperty("HeaderLeft", FEdtDocNo->property("HeaderLeft"));
            FCmbFlags->setFixedWidth(FEdtDocNo->width());
            panFlags->Arrange();
        }
    } else {
        row2->hide();
        --rows;
    }
    TDocType *type = Doc() ? Doc()->TypeData() : nullptr;
    // A type that depends on no other document has no source document to show.
    if (!type || type->DependentOnId() == 0) {
        row3->hide();
        --rows;
    }
    // Counts the rows left visible: three give 101, two give 74, one gives 47. This replaces the
    // 140 set when the panel was made.
    pan->setFixedHeight(27 * rows + 20);
    if (form->layoutDirection() == Qt::RightToLeft)
        pan->setLayoutDirection(Qt::RightToLeft);
    backLayout->insertWidget(0, pan);
    pan->show();

    // The order of the slots is the order in which Enter walks the controls. Slot 6 is carried
    // over, so a control given to SetNextControl earlier is not lost.
    FWorkControls = {FEdtDocNo.data(), FEdtDocDate.data(), FEdtDocDateH.data(), FEdtDocPaperNo.data(),
                     FCmbFlags.data(), FEdtNotes.data(), FWorkControls[6]};
    SetControlsProps();
}

// Each control may be null. An option that is off hides the control's parent widget, not just the
// control, so that parent should hold nothing beyond the control and what belongs to it, such as
// its label.
void TBasicDataManager::SetWorkControls(QComboBox *CmbFlags, QPlainTextEdit *EdtNotes, TMyEdit *EdtDocPaperNo,
                                        TMyEdit *EdtDocNo, TDateEdit *EdtDocDate, TDateEdit *EdtDocDateH)
{
    FCmbFlags = CmbFlags;
    FEdtNotes = EdtNotes;
    FEdtDocPaperNo = EdtDocPaperNo;
    FEdtDocNo = EdtDocNo;
    FEdtDocDate = EdtDocDate;
    FEdtDocDateH = EdtDocDateH;
    TDocRecOptions opts;
    if (TCustomDoc *d = Doc())
        d->GetDocOptions(opts);
    if (FEdtNotes && FEdtNotes->parentWidget())
        FEdtNotes->parentWidget()->setVisible(opts.ShowNotes);
    if (FCmbFlags && FCmbFlags->parentWidget())
        FCmbFlags->parentWidget()->setVisible(opts.ShowFlags);
    if (FEdtDocPaperNo && FEdtDocPaperNo->parentWidget())
        FEdtDocPaperNo->parentWidget()->setVisible(opts.ShowPaperNo);
    // With neither flags nor paper number the row around them is dropped too, and the panel
    // shrinks by its height: a panel of 101 with a row of 27 becomes 74. The isVisibleTo test
    // keeps a second binding from taking the height off again, and the comparison with pan keeps
    // the whole header from being hidden as if it were a row.
    if (!opts.ShowFlags && !opts.ShowPaperNo) {
        QWidget *flagsParent = FCmbFlags ? FCmbFlags->parentWidget() : nullptr;
        QWidget *row = flagsParent ? flagsParent->parentWidget() : nullptr;
        QWidget *form = Form();
        QWidget *pan = form ? form->findChild<QWidget *>(QStringLiteral("PanDocument")) : nullptr;
        if (row && row != pan && row->isVisibleTo(form)) {
            const int h = row->height();
            row->hide();
            if (pan)
                pan->setFixedHeight(qMax(0, pan->height() - h));
        }
    }
    FWorkControls = {FEdtDocNo.data(), FEdtDocDate.data(), FEdtDocDateH.data(), FEdtDocPaperNo.data(),
                     FCmbFlags.data(), FEdtNotes.data(), FWorkControls[6]};
    SetControlsProps();
}

void TBasicDataManager::SetNextControl(QWidget *Control)
{
    // Slot 6 lies beyond FControlsCount, so this control gets no event filter from here: Enter can
    // lead into it, but its own keys are not handled by this class.
    FWorkControls[6] = Control;
}

void TBasicDataManager::HideSourceButton()
{
    if (FBtnGetOtherDoc)
        FBtnGetOtherDoc->hide();
}

// Can run more than once for the same window. It needs the control members and FWorkControls set
// beforehand, which is why both binding methods call it last.
void TBasicDataManager::SetControlsProps()
{
    for (int i = 0; i < FControlsCount; ++i)
        if (QWidget *w = FWorkControls[size_t(i)]) {
            w->removeEventFilter(this);
            w->installEventFilter(this);
        }
    FillFlags();
    // The flags' names follow the window's language while it is open.
    if (auto *form = dynamic_cast<TSimpleBaseForm *>(Form()); form && FCmbFlags)
        form->RefillOnLangChange(FCmbFlags, [this] { FillFlags(); });
    // Bound once, also when the controls are bound again.
    for (QObject *o : {static_cast<QObject *>(FBtnGetOtherDoc.data()), static_cast<QObject *>(FCmbFlags.data()),
                       static_cast<QObject *>(FEdtNotes.data()), static_cast<QObject *>(FEdtDocPaperNo.data())})
        if (o)
            QObject::disconnect(o, nullptr, this, nullptr);
    if (FBtnGetOtherDoc)
        connect(FBtnGetOtherDoc, &QPushButton::clicked, this, [this] { SourceClick(); });
    if (FCmbFlags)
        connect(FCmbFlags, &QComboBox::activated, this, [this] { FlagsClick(); });
    // OnChange holds one handler, so assigning it again replaces the former one and needs no
    // disconnecting.
    if (FEdtDocDate)
        FEdtDocDate->OnChange = [this](QObject *) { DateChange(); };
    // The Hijri edit gets no change handler here; a Hijri date reaches the document only when the
    // edit is left, in DateHExit.
    if (FEdtDocDateH) {
        FEdtDocDateH->SetCalendarType(ctHijri);
        FEdtDocDateH->UseToday();
    }
    if (FEdtNotes)
        connect(FEdtNotes, &QPlainTextEdit::textChanged, this, [this] {
            // Without the FPutting test, showing a document would write its own notes straight
            // back into it as if they had been typed.
            if (!FPutting && Doc() && Doc()->Data())
                Doc()->Data()->SetDocNotes(FEdtNotes->toPlainText());
        });
    if (FEdtDocPaperNo)
        connect(FEdtDocPaperNo, &QLineEdit::textChanged, this, [this](const QString &Text) {
            if (!FPutting && Doc() && Doc()->Data())
                Doc()->Data()->SetDocPaperNo(Text);
        });
}

// Empties and refills the box, and leaves no flag chosen. FPutting is a plain switch, not a
// counter: it is off on return, so a call made in the middle of PutData would end that method's
// protection early.
void TBasicDataManager::FillFlags()
{
    if (!FCmbFlags)
        return;
    FPutting = true;
    FCmbFlags->clear();
    // The flags list registered now (the module's own pointer is the one of its making,
    // which a window refilling on a language change may outlive where the lists are made
    // anew).
    TCacheList *flags = FModule ? CacheManager().FindListByKey(CacheKeyDocFlags) : nullptr;
    if (flags) {
        if (flags->Count() == 0)
            flags->Load();
        // In the window's language once it changed from the document's.
        auto *form = dynamic_cast<TSimpleBaseForm *>(Form());
        // The window's language counts once the window is initialized, before that the document's,
        // and WorkLang when there is no document either.
        const TLangOption lang = form && form->BaseInitialized() ? form->Lang() : Doc() ? Doc()->Lang() : WorkLang;
        for (int i = 0; i < flags->Count(); ++i)
            if (TBiRecord *r = flags->GetItems(i))
                FCmbFlags->addItem(r->AL(lang), r->Id());
    }
    // A combo box that gets its first item selects it by itself, which would show the first flag
    // on a document that has none.
    FCmbFlags->setCurrentIndex(-1);
    FPutting = false;
}

// Finds the controls by object name, so it needs no manager and also serves windows with their own
// design that use the same names. Controls that are absent are passed over.
void TBasicDataManager::ApplyHeaderTexts(QWidget *Form)
{
    if (!Form)
        return;
    if (auto *g = Form->findChild<QGroupBox *>(QStringLiteral("GrpDocument")))
        if (const QString t = headerText(g->objectName()); !t.isEmpty())
            g->setTitle(t);
    for (const char *name : {"LblDocNo", "LblDocDate", "LblFlags", "LblPaperNo", "LblSourceDocCode", "LblNotes"})
        if (auto *l = Form->findChild<QLabel *>(QLatin1String(name)))
            if (const QString t = headerText(l->objectName()); !t.isEmpty())
                l->setText(t);
}

// Does nothing without a document or header data, so the controls then keep what they showed. Each
// control is tested on its own, since a window may have only some of them.
void TBasicDataManager::PutData()
{
    TCustomDoc *d = Doc();
    TDocBasic *h = d ? d->Data() : nullptr;
    if (!h)
        return;
    FPutting = true;
    if (FEdtDocNo)
        FEdtDocNo->setText(h->DocCode());
    if (FEdtDocPaperNo)
        FEdtDocPaperNo->setText(h->DocPaperNo());
    // Setting the text again would put the cursor back to the start and clear the undo history, so
    // equal notes are left alone.
    if (FEdtNotes && FEdtNotes->toPlainText() != h->DocNotes())
        FEdtNotes->setPlainText(h->DocNotes());
    if (FCmbFlags) {
        TBiRecord *flag = d->DocFlag();
        // No flag, id 0 and an id that is not in the list all give -1, and the box is then shown
        // empty.
        const int i = flag && flag->Id() != 0 ? FCmbFlags->findData(flag->Id()) : -1;
        FCmbFlags->setCurrentIndex(i);
        if (i < 0)
            FCmbFlags->setEditText(QString());
    }
    if (FEdtSourceDocCode)
        FEdtSourceDocCode->setText(h->OtherDocCode());
    if (FEdtSourceDocName)
        FEdtSourceDocName->setText(h->OtherDocName());
    if (FEdtDocDate)
        FEdtDocDate->SetMyDate(h->DocDate());
    // Both edits are filled from the one stored day; the Hijri date is derived from it and not
    // kept in the header separately.
    if (FEdtDocDateH)
        FEdtDocDateH->SetMyDate(hijriDay(h->DocDate()));
    FPutting = false;
}

// Connected to activated, which reports the user's choice and not index changes made by code, so
// FPutting need not be tested. The stored id is the item data FillFlags attached; no selection
// stores 0.
void TBasicDataManager::FlagsClick()
{
    TCustomDoc *d = Doc();
    if (!d || !d->Data() || !FCmbFlags)
        return;
    const int i = FCmbFlags->currentIndex();
    d->Data()->SetFlagId(i < 0 ? 0 : FCmbFlags->itemData(i).toUInt());
}

void TBasicDataManager::FlagsExit()
{
    if (!FCmbFlags)
        return;
    // A typed text that names no flag leaves the document without one.
    if (FCmbFlags->findText(FCmbFlags->currentText()) < 0) {
        FCmbFlags->setCurrentIndex(-1);
        FCmbFlags->setEditText(QString());
        if (Doc() && Doc()->Data())
            Doc()->Data()->SetFlagId(0);
    }
}

// Stores the date while it is being edited. A type with a fixed date is left out here without a
// word, since a message at each change would disturb the typing; RefuseDateChange answers when the
// edit is left.
void TBasicDataManager::DateChange()
{
    TCustomDoc *d = Doc();
    if (FPutting || !d || !d->Data() || !FEdtDocDate)
        return;
    if (d->TypeData() && d->TypeData()->GetOtherOptions().NoDocDateChange())
        return;
    int day = 0;
    try {
        day = FEdtDocDate->GetMyDate();
    } catch (...) {
        // A half-typed date may not be readable yet; the document keeps its last good day until it
        // is.
        return;
    }
    if (day > 0)
        d->Data()->SetDocDate(day);
}

// A document whose type keeps the day it is issued on (the e-invoices) takes no other date:
// the date typed is put back and the person is told why, rather than finding today's date
// on the saved invoice.
bool TBasicDataManager::RefuseDateChange(TDateEdit *Edit)
{
    TCustomDoc *d = Doc();
    if (FPutting || !Edit || !d || !d->Data() || !d->TypeData() || !d->TypeData()->GetOtherOptions().NoDocDateChange())
        return false;
    int typed = 0;
    try {
        typed = Edit->GetMyDate();
    } catch (...) {
        typed = 0;
    }
    // The Hijri edit gives a Hijri day number, which has to be converted before it can be compared
    // with the Gregorian day in the header.
    if (Edit == FEdtDocDateH.data())
        typed = typed > 0 ? Date_H2J(typed) : 0;
    const int kept = d->Data()->DocDate();
    if (typed == kept)
        return false;
    // Both edits are restored, whichever one was changed, so they show the same day again. This
    // comes before the message box, so a further loss of focus reads the restored day and not the
    // refused one.
    FPutting = true;
    if (FEdtDocDate)
        FEdtDocDate->SetMyDate(kept);
    if (FEdtDocDateH)
        FEdtDocDateH->SetMyDate(hijriDay(kept));
    FPutting = false;
    MsgBox(TMyErrorList::GetMsgById(QStringLiteral("DocDateFixed")), {msbOk}, msiInformation);
    return true;
}

void TBasicDataManager::DateExit()
{
    if (RefuseDateChange(FEdtDocDate))
        return;
    // IsHijriDate decides which edit leads. When it is off, leaving the Gregorian edit fills the
    // Hijri one; when it is on, DateHExit works the other way. As only one direction is active,
    // the two edits do not keep overwriting each other.
    if (IsHijriDate || !FEdtDocDate || !FEdtDocDateH)
        return;
    int day = 0;
    try {
        day = FEdtDocDate->GetMyDate();
    } catch (...) {
        return;
    }
    FEdtDocDateH->SetMyDate(hijriDay(day));
}

void TBasicDataManager::DateHExit()
{
    if (RefuseDateChange(FEdtDocDateH))
        return;
    if (!IsHijriDate || !FEdtDocDate || !FEdtDocDateH)
        return;
    int day = 0;
    try {
        day = FEdtDocDateH->GetMyDate();
    } catch (...) {
        return;
    }
    const int greg = Date_H2J(day);
    // A Hijri date that converts to no valid day leaves both the Gregorian edit and the document
    // as they were.
    if (greg > 0) {
        FEdtDocDate->SetMyDate(greg);
        // Called outright, so that storing the day does not depend on the edit reporting a date
        // set by code.
        DateChange();
    }
}

void TBasicDataManager::SourceClick()
{
    if (!FModule)
        return;
    FModule->FindSourcDoc();
    // Read only after FindSourcDoc has run, so the boxes show what the search left in the header.
    // With no source document, id 0, they keep their texts.
    TCustomDoc *d = Doc();
    if (d && d->Data() && d->Data()->OtherDocId() != 0 && FEdtSourceDocCode) {
        FEdtSourceDocCode->setText(d->Data()->OtherDocCode());
        if (FEdtSourceDocName)
            FEdtSourceDocName->setText(d->Data()->OtherDocName());
    }
}

// Looks first among the later slots, then at slot 6, then again from slot 0. With paper number and
// flags hidden, Enter in the Hijri date, slot 2, skips 3 and 4 and lands on the notes, slot 5;
// from there it goes to slot 6, or back to the first usable control.
void TBasicDataManager::MoveToNext(QWidget *From)
{
    int k = -1;
    for (int i = 0; i < FControlsCount; ++i)
        if (FWorkControls[size_t(i)] == From)
            k = i;
    if (k < 0)
        return;
    for (int i = k + 1; i < FControlsCount; ++i)
        if (canTakeFocus(FWorkControls[size_t(i)])) {
            FWorkControls[size_t(i)]->setFocus(Qt::TabFocusReason);
            return;
        }
    QWidget *extra = FWorkControls[6];
    if (canTakeFocus(extra)) {
        extra->setFocus(Qt::TabFocusReason);
        return;
    }
    for (int i = 0; i < FControlsCount; ++i)
        if (canTakeFocus(FWorkControls[size_t(i)])) {
            FWorkControls[size_t(i)]->setFocus(Qt::TabFocusReason);
            return;
        }
}

bool TBasicDataManager::eventFilter(QObject *Watched, QEvent *Event)
{
    auto *w = qobject_cast<QWidget *>(Watched);
    switch (Event->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(Event);
        // Enter on the numeric keypad carries KeypadModifier, which is masked out so that both
        // keys act alike. With Shift or Ctrl held the key goes on to the control.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            MoveToNext(w);
            // The key is consumed even if the focus finds nowhere to go. In the notes, plain Enter
            // therefore leaves the edit and adds no line break.
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // Flag names are typed in the document's language, so the keyboard is switched to it:
        // entry 0 of LangCode for Arabic, entry 1 otherwise.
        if (w && w == FCmbFlags.data() && Doc())
            SetKeyboardLang(LangCode[Doc()->Lang() == loArabic ? 0 : 1]);
        break;
    case QEvent::FocusOut:
        if (w && w == FCmbFlags.data())
            FlagsExit();
        else if (w && w == FEdtDocDate.data())
            DateExit();
        else if (w && w == FEdtDocDateH.data())
            DateHExit();
        break;
    default:
        break;
    }
    // Focus events are only observed: they go on to the control, which still does its own
    // handling.
    return QObject::eventFilter(Watched, Event);
}

// Climbs the parents from the control up to the window. GrpDocument is set in CreateControls, so
// in a window with its own header design there is no group to meet and the answer is true.
bool TBasicDataManager::CanSaveStrings(QObject *Control) const
{
    QObject *grp = GrpDocument.data();
    for (QObject *o = Control; o; o = o->parent())
        if (grp && o == grp)
            return false;
    return true;
}
