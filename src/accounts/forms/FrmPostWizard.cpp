/*
 * Drives a five-page wizard that turns unposted documents into journal entries. The constructor
 * builds the controls, FormCreate fills and wires them, and TWizard then moves between the pages,
 * asking OnGoNext before each step forward and telling StepDone where it stands. The chosen kind,
 * FPostData, carries the state between pages: the filters page gives it filter values and an end
 * date and has it load its documents, the documents page changes its selection, and the settings
 * page sets how entries are grouped and dated. Post then runs it and returns to the filters. The
 * kinds come from a list this window does not own, so their callbacks into the window must be
 * removed before it goes.
 */
#include "accounts/forms/FrmPostWizard.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "appcore/AppBaseHelper.h"
#include "appcore/Wizard.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "documents/forms/DocForm.h"
#include "documents/forms/PostBranchControl.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/SimpleStringList.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "reportengine/forms/RepFormParts.h"
#include "stores/forms/StoreFormTexts.h"

namespace {

// Pages get their index from the order of these calls, and that index is what the pgIntro to
// pgFinal constants stand for. A page made out of turn would make Page() and the checks in
// OnGoNext refer to the wrong one.
QWidget *wizardPage(QStackedWidget *Pages, const char *Name)
{
    auto *p = new QWidget(Pages);
    p->setObjectName(QLatin1String(Name));
    Pages->addWidget(p);
    return p;
}

// The object name is more than a label for debugging: LoadFormStrings finds the control by it to
// set its text, so a name changed here must change in that table too.
QLabel *wizardLabel(QWidget *Parent, const char *Name, const char *Text = "")
{
    auto *l = new QLabel(QString::fromUtf8(Text), Parent);
    l->setObjectName(QLatin1String(Name));
    l->setWordWrap(true);
    return l;
}

QPushButton *wizardButton(QWidget *Parent, const char *Name, const char *Text)
{
    auto *b = new QPushButton(QString::fromUtf8(Text), Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

} // namespace

// Builds and lays out the controls with Latin texts, which LoadFormStrings replaces later. Apart
// from the two filter boxes nothing is connected here; the lists, the handlers and the wizard
// itself are made in FormCreate.
TJoin_FrmPost::TJoin_FrmPost(QWidget *AOwner) : TBaseForm(AOwner)
{
    QWidget *c = ClientArea();
    auto *outer = new QVBoxLayout(c);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QHBoxLayout;
    ImgSide = wizardLabel(c, "ImgSide");
    ImgSide->setFixedWidth(190);
    ImgSide->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    body->addWidget(ImgSide);
    Pages = new QStackedWidget(c);
    Pages->setObjectName(QStringLiteral("Pages"));
    body->addWidget(Pages, 1);
    outer->addLayout(body, 1);

    // Intro: the branch and the kind.
    QWidget *intro = wizardPage(Pages, "TsIntro");
    auto *il = new QGridLayout(intro);
    LblHeader = wizardLabel(intro, "LblHeader");
    il->addWidget(wizardLabel(intro, "LblIntro", "This wizard turns the unposted documents of one kind into journal entries."),
                  0, 0, 1, 2);
    il->addWidget(wizardLabel(intro, "LblBranch", "Branch"), 1, 0);
    CmbBranches = new QComboBox(intro);
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    il->addWidget(CmbBranches, 1, 1);
    il->addWidget(wizardLabel(intro, "LblTransType", "Documents of"), 2, 0);
    cmbTransType = new QComboBox(intro);
    cmbTransType->setObjectName(QStringLiteral("cmbTransType"));
    il->addWidget(cmbTransType, 2, 1);
    il->addWidget(LblHeader, 3, 0, 1, 2);
    il->setRowStretch(4, 1);

    // Filters and the end date.
    QWidget *filter = wizardPage(Pages, "TsFilter");
    auto *fl = new QGridLayout(filter);
    LblFilterHeader = wizardLabel(filter, "LblFilterHeader", "Choose the documents to post");
    fl->addWidget(LblFilterHeader, 0, 0, 1, 3);
    // A kind can have up to two filters, so two label and box pairs are made once and reused.
    // TransTypeChanged shows as many as the chosen kind needs and renames them.
    for (int i = 0; i < 2; ++i) {
        LblFilter[i] = wizardLabel(filter, i == 0 ? "lblFilter00" : "lblFilter01");
        CmbFilter[i] = new QComboBox(filter);
        CmbFilter[i]->setObjectName(i == 0 ? QStringLiteral("cmbFilter00") : QStringLiteral("cmbFilter01"));
        fl->addWidget(LblFilter[i], i + 1, 0);
        fl->addWidget(CmbFilter[i], i + 1, 1, 1, 2);
        // The activated signal comes from a choice by the user, not from a change made in code.
        // ReloadFilterList can therefore clear and refill the box freely, and calls FilterChanged
        // itself when it is done.
        connect(CmbFilter[i], &QComboBox::activated, this, [this, i] { FilterChanged(i); });
    }
    // These named members point to the same widgets as the arrays. The code below works through
    // the arrays by index, so both must keep pointing to the same objects.
    lblFilter00 = LblFilter[0];
    lblFilter01 = LblFilter[1];
    cmbFilter00 = CmbFilter[0];
    cmbFilter01 = CmbFilter[1];
    fl->addWidget(wizardLabel(filter, "LblToDate", "Up to"), 3, 0);
    dpToDate = new TDateEdit(filter);
    dpToDate->setObjectName(QStringLiteral("dpToDate"));
    dpToDateH = new TDateEdit(filter);
    dpToDateH->setObjectName(QStringLiteral("dpToDateH"));
    // The Hijri date is for reading only: it follows dpToDate, and the end date given to the kind
    // is taken from dpToDate alone.
    dpToDateH->setEnabled(false);
    fl->addWidget(dpToDate, 3, 1);
    fl->addWidget(dpToDateH, 3, 2);
    fl->setRowStretch(4, 1);

    // The documents.
    QWidget *docs = wizardPage(Pages, "TsDocs");
    auto *dl = new QVBoxLayout(docs);
    // This label stays hidden and is put in no layout. It holds the translated sentence that
    // OnGoNext, and the hint about empty filters, show in a message box.
    LblNoDocs = wizardLabel(docs, "LblNoDocs", "There are no documents to post");
    LblNoDocs->hide();
    // Eight widths make eight columns. Their order is shared with the GrdDocs.0 to GrdDocs.7
    // headings and with the cases of OnGetCellText, so a column added or moved must change in all
    // three places.
    GrdDocs = report::NewRepGrid(docs, QStringLiteral("GrdDocs"), {70, 110, 70, 90, 70, 150, 80, 90});
    dl->addWidget(GrdDocs, 1);
    auto *db = new QHBoxLayout;
    LblSel = wizardLabel(docs, "LblSel", "0/0");
    BtnSelAll = wizardButton(docs, "BtnSelAll", "All");
    BtnSelNone = wizardButton(docs, "BtnSelNone", "None");
    BtnSelInvert = wizardButton(docs, "BtnSelInvert", "Invert");
    BtnOpenDoc = wizardButton(docs, "BtnOpenDoc", "Open document");
    db->addWidget(LblSel);
    db->addStretch(1);
    for (QPushButton *b : {BtnSelAll, BtnSelNone, BtnSelInvert, BtnOpenDoc})
        db->addWidget(b);
    dl->addLayout(db);

    // How entries are made.
    QWidget *settings = wizardPage(Pages, "TsSettings");
    auto *sl = new QGridLayout(settings);
    sl->addWidget(wizardLabel(settings, "LblEntryMethode", "Entries"), 0, 0);
    cmbEntryMethode = new QComboBox(settings);
    cmbEntryMethode->setObjectName(QStringLiteral("cmbEntryMethode"));
    sl->addWidget(cmbEntryMethode, 0, 1);
    sl->addWidget(wizardLabel(settings, "LblDocDateType", "Entry date"), 1, 0);
    cmbDocDateType = new QComboBox(settings);
    cmbDocDateType->setObjectName(QStringLiteral("cmbDocDateType"));
    sl->addWidget(cmbDocDateType, 1, 1);
    edtDocDate = new TDateEdit(settings);
    edtDocDate->setObjectName(QStringLiteral("edtDocDate"));
    sl->addWidget(edtDocDate, 2, 1);
    ChkSimpleEntry = new QCheckBox(QStringLiteral("Short entries"), settings);
    ChkSimpleEntry->setObjectName(QStringLiteral("ChkSimpleEntry"));
    sl->addWidget(ChkSimpleEntry, 3, 1);
    sl->setRowStretch(4, 1);

    QWidget *final = wizardPage(Pages, "TsFinal");
    auto *finl = new QVBoxLayout(final);
    finl->addWidget(wizardLabel(final, "LblFinal", "Press Post to make the entries."));
    finl->addStretch(1);

    auto *buttons = new QHBoxLayout;
    LblStep = wizardLabel(c, "LblStep");
    LblStep->setWordWrap(false);
    BtnBack = wizardButton(c, "BtnBack", "< Back");
    BtnNext = wizardButton(c, "BtnNext", "Next >");
    BtnPost = wizardButton(c, "BtnPost", "Post");
    BtnCancel = wizardButton(c, "BtnCancel", "Cancel");
    buttons->addWidget(LblStep);
    buttons->addStretch(1);
    for (QPushButton *b : {BtnBack, BtnNext, BtnPost, BtnCancel})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    resize(760, 480);
}

// The body of the destructor runs while the child widgets still exist, so the kinds are released
// from CmbBranches before that box is destroyed.
TJoin_FrmPost::~TJoin_FrmPost()
{
    Detach();
}

void TJoin_FrmPost::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9046;
    ADesignLang = loLatin;
}

QString TJoin_FrmPost::Text(const char *Key, const char *Latin, const char *Arabic)
{
    return FormMsg(this, QLatin1String(Key), Latin, Arabic);
}

QString TJoin_FrmPost::ObjectTypeName(int ObjectType, const QString &Number)
{
    // The kinds the posting kinds' document lists give in their object column: the safe of
    // a voucher, the customer of a sale or settlement, the supplier of a purchase.
    switch (ObjectType) {
    case 0: return Text("PostObjSafe", "Safe", "خزينة");
    case 1: return Text("PostObjCustomer", "Customer", "عميل");
    case 5: return Text("PostObjSupplier", "Supplier", "مورد");
    default: return Number;
    }
}

void TJoin_FrmPost::LoadFormStrings()
{
    // Each row is matched by object name: the empty name is the window's own title, and a name
    // with a dot and a number is a grid column, so GrdDocs.6 is the heading over the money values.
    ApplyFormTexts(this, FLang,
                   {{"", "Post Documents", "ترحيل المستندات"},
                    {"LblIntro", "This wizard turns the unposted documents of one kind into journal entries.",
                     "يقوم هذا المعالج بتحويل المستندات غير المرحلة من نوع واحد إلى قيود يومية."},
                    {"LblBranch", "Branch", "الفرع"},
                    {"LblTransType", "Documents of", "مستندات"},
                    {"LblFilterHeader", "Choose the documents to post", "اختر المستندات المراد ترحيلها"},
                    {"LblToDate", "Up to", "حتى تاريخ"},
                    {"LblNoDocs", "There are no documents to post", "لا توجد مستندات للترحيل"},
                    {"BtnSelAll", "All", "الكل"},
                    {"BtnSelNone", "None", "لا شيء"},
                    {"BtnSelInvert", "Invert", "عكس التحديد"},
                    {"BtnOpenDoc", "Open document", "فتح المستند"},
                    {"LblEntryMethode", "Entries", "طريقة القيود"},
                    {"LblDocDateType", "Entry date", "تاريخ القيد"},
                    {"ChkSimpleEntry", "Short entries", "قيود مختصرة"},
                    {"LblFinal", "Press Post to make the entries.", "اضغط ترحيل لإنشاء القيود."},
                    {"BtnBack", "< Back", "< السابق"},
                    {"BtnNext", "Next >", "التالي >"},
                    {"BtnPost", "Post", "ترحيل"},
                    {"BtnCancel", "Cancel", "إلغاء"},
                    {"GrdDocs.0", "Date", "التاريخ"},
                    {"GrdDocs.1", "Document", "المستند"},
                    {"GrdDocs.2", "Number", "الرقم"},
                    {"GrdDocs.3", "Type", "النوع"},
                    {"GrdDocs.4", "Code", "الرمز"},
                    {"GrdDocs.5", "Name", "الاسم"},
                    {"GrdDocs.6", "Value", "القيمة"},
                    {"GrdDocs.7", "Branch", "الفرع"}});
    TBaseForm::LoadFormStrings();
    // Clearing a box loses its choice, so both positions are remembered first and put back after
    // the refill. On the first run the boxes are empty and give -1, which the std::max below turns
    // into 0, the first item.
    const int method = cmbEntryMethode->currentIndex(), date = cmbDocDateType->currentIndex();
    cmbEntryMethode->clear();
    // The position of an item is its meaning: OnGoNext casts the index straight to TMakeEntryType.
    // Items may be reworded but not reordered.
    cmbEntryMethode->addItems({Text("MetDoc", "One entry per document", "قيد لكل مستند"),
                               Text("MetDay", "One entry per day", "قيد لكل يوم"),
                               Text("MetOne", "One entry for all", "قيد واحد للكل")});
    cmbDocDateType->clear();
    // The order must match the DateTypes table in OnGoNext, and the index tests in
    // EntryMethodChanged (1 is the document's own date) and DocDateTypeChanged (3 is a chosen
    // date).
    cmbDocDateType->addItems({Text("EdtMax", "Date of the newest document", "تاريخ أحدث مستند"),
                              Text("EdtDoc", "Date of the document", "تاريخ المستند"),
                              Text("EdtToday", "Today", "اليوم"), Text("EdtCustom", "A chosen date", "تاريخ محدد")});
    cmbEntryMethode->setCurrentIndex(std::max(method, 0));
    cmbDocDateType->setCurrentIndex(std::max(date, 0));
    if (!Wizard)
        return; // still being made
    // An open wizard after a change of language: the branches' names and the step.
    const int branch = CmbBranches->currentIndex();
    if (AppBaseHelper) {
        // Refilling would otherwise emit a change for the clearing and another for the new choice,
        // and each would reach those who listen to the branch box although the user chose nothing.
        const QSignalBlocker quiet(CmbBranches);
        AppBaseHelper->LoadUserBranches(CmbBranches, false);
        // The old position is kept within the new list. With position 2 and only two branches now,
        // it becomes 1; with no branches it becomes -1, which is no choice.
        CmbBranches->setCurrentIndex(std::min(std::max(branch, 0), CmbBranches->count() - 1));
    }
    // The box was silent during the refill, so its handler did not update the header and it is set
    // here.
    LblHeader->setText(CmbBranches->currentText());
    Wizard->SayStep();
}

// Order matters here: values are set before their change handlers are connected, and the wizard is
// made last, when each control its callbacks touch is ready. Until then LoadFormStrings, GoNext,
// GoBack and Post see a null Wizard and hold back.
void TJoin_FrmPost::FormCreate()
{
    LoadPicture();
    dpToDateH->SetCalendarType(ctHijri);
    dpToDate->SetMyDate(WorkDayNumber());
    // Set by hand this first time, because the handler that copies the end date into the Hijri box
    // is not in place yet.
    dpToDateH->SetMyDate(Date_J2H(WorkDayNumber()));
    // Null must be allowed before the zero below is set: an empty date is how the box shows that
    // no date of its own is used. DocDateTypeChanged relies on the same setting.
    edtDocDate->SetAllowNullDate(true);
    edtDocDate->SetDate(0);
    edtDocDate->setEnabled(false);
    // Changing the end date shows the same day in the Hijri calendar.
    dpToDate->SetOnChange([this](QObject *) { dpToDateH->SetMyDate(Date_J2H(dpToDate->GetMyDate())); });

    if (AppBaseHelper)
        AppBaseHelper->LoadUserBranches(CmbBranches, false);
    if (CmbBranches->count() > 0)
        CmbBranches->setCurrentIndex(0);
    LblHeader->setText(CmbBranches->currentText());
    connect(CmbBranches, &QComboBox::currentIndexChanged, this,
            [this] { LblHeader->setText(CmbBranches->currentText()); });
    // In a new language the branch keeps its place and the header takes its new name.
    RefillOnLangChange(CmbBranches, [this] {
        if (AppBaseHelper)
            AppBaseHelper->LoadUserBranches(CmbBranches, false);
        // Queued so that the header is read after the refill has finished and the branch is back
        // in its place; read at once, it could show a passing choice. A queued call is also
        // dropped if the window is destroyed first.
        QMetaObject::invokeMethod(this, [this] { LblHeader->setText(CmbBranches->currentText()); },
                                  Qt::QueuedConnection);
    });

    // The list belongs to the posting engine and may be null, which is why each use below tests
    // it. The window only borrows its entries.
    FDataList = GetModulePostDataList();
    // The kinds are named again in place: the list's entries stay the same kinds.
    auto fillTypes = [this] {
        if (FDataList)
            FDataList->LoadPostTypeList(FLang);
        // Clearing and adding items move the current index and so emit change signals. While this
        // flag is set TransTypeChanged ignores them, so a change of language does not bind the
        // kind again and lose the filters already chosen.
        FFilling = true;
        cmbTransType->clear();
        // The index of the kind is stored as the item's data, and TransTypeChanged reads that data
        // to find the kind again.
        for (int i = 0; FDataList && i < FDataList->Count(); ++i)
            cmbTransType->addItem(FDataList->Items(i)->GetItemName(), i);
        FFilling = false;
    };
    fillTypes();
    RefillOnLangChange(cmbTransType, fillTypes);
    connect(cmbTransType, &QComboBox::currentIndexChanged, this, [this] { TransTypeChanged(); });
    if (cmbTransType->count() > 0) {
        // Qt already makes the first item added to an empty box the current one, so this line
        // normally emits nothing. The direct call after it is what binds the first kind.
        cmbTransType->setCurrentIndex(0);
        TransTypeChanged();
    }

    connect(cmbEntryMethode, &QComboBox::activated, this, [this] { EntryMethodChanged(); });
    connect(cmbDocDateType, &QComboBox::activated, this, [this] { DocDateTypeChanged(); });
    GrdDocs->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        Text.clear();
        // Grid rows include the heading, list indexes do not: with one fixed row, grid row 1 is
        // document 0. The range test is needed even for an empty list, because OnGoNext keeps one
        // blank row in the grid.
        const int i = ARow - GrdDocs->FixedRows();
        if (!FPostData || i < 0 || i >= FPostData->RepList().Count())
            return;
        const TLinkErr *d = FPostData->RepList().Items(i);
        switch (ACol) {
        case 0: Text = d->DocDate; break;
        case 1: Text = d->DocName; break;
        case 2: Text = d->DocCode; break;
        case 3: Text = ObjectTypeName(d->ObjectType, d->TypeName); break;
        case 4: Text = d->ObjectCode; break;
        case 5: Text = d->ObjectName; break;
        case 6: Text = MoneyFmt(d->MoneyValue); break;
        case 7: Text = d->BranchName; break;
        default: break;
        }
    };
    // Selected documents read white on maroon.
    GrdDocs->OnDrawCell = [this](QObject *, int, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr, bool &) {
        // The selection lives in the kind's list and not in the grid, so colours are worked out at
        // each paint. Whatever changes the selection must have the grid repainted, as ShowSelCount
        // does.
        const int i = ARow - GrdDocs->FixedRows();
        if (FPostData && i >= 0 && i < FPostData->RepList().Count() && FPostData->RepList().GetSelected(i)) {
            Attr->Color = QColor(128, 0, 0);
            Attr->FontColor = QColor(Qt::white);
        }
    };
    GrdDocs->OnDblClick = [this](QObject *) { ToggleRow(GrdDocs->CurrentRow()); };
    connect(BtnSelAll, &QPushButton::clicked, this, [this] { SelectDocs(0); });
    connect(BtnSelNone, &QPushButton::clicked, this, [this] { SelectDocs(1); });
    connect(BtnSelInvert, &QPushButton::clicked, this, [this] { SelectDocs(2); });
    connect(BtnOpenDoc, &QPushButton::clicked, this, [this] { OpenFocusedDoc(); });
    connect(BtnBack, &QPushButton::clicked, this, [this] { GoBack(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { GoNext(); });
    connect(BtnPost, &QPushButton::clicked, this, [this] { Post(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });

    // Every list opens under its box: a list laid over its box (the style's way for a list
    // that cannot be typed into) put another kind under the pointer than the one read there.
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));

    // Callbacks and the sequence of pages are set before the flow is started, so that the first
    // step already finds its handlers.
    Wizard = std::make_unique<TWizard>(Pages);
    Wizard->SetOnGoNext([this](int, int StepIndex, TNextState, bool &Cancel) { OnGoNext(StepIndex, Cancel); });
    // Going back is never refused: what was chosen on a page is checked or stored when the user
    // goes forward again.
    Wizard->SetOnGoPrev([](int, int, bool &Cancel) { Cancel = false; });
    Wizard->SetOnStepDone([this](int StepNo, int StepCount) { StepDone(StepNo, StepCount); });
    // One sequence holds the five pages in the order of their constants. That match lets OnGoNext
    // compare a step index with a page constant.
    Wizard->SetSequances({TWizard::ConstArrayToSequance({pgIntro, pgFilter, pgDocs, pgSettings, pgFinal})});
    Wizard->SetFlowIndex(0);
}

// The picture depends on the language, Arabic having its own. Without one the label is emptied,
// but its fixed width keeps the side column as wide as before.
void TJoin_FrmPost::LoadPicture()
{
    const QPixmap p = WizardSidePicture(FLang == loArabic);
    if (p.isNull())
        ImgSide->clear();
    else
        ImgSide->setPixmap(p);
}

int TJoin_FrmPost::Page() const
{
    return Pages->currentIndex();
}

// StepNo counts from 1. On step 1 of 5 Back and Post are off and Next is on; on step 5 Next is off
// and Post is on, so posting can be started by the button only from the last page.
void TJoin_FrmPost::StepDone(int StepNo, int StepCount)
{
    QString caption = Text("StepCaption", "Step", "الخطوة");
    LblStep->setText(caption + QStringLiteral(" %1 / %2").arg(QString::number(StepNo), QString::number(StepCount)));
    BtnBack->setEnabled(StepNo > 1);
    BtnNext->setEnabled(StepNo < StepCount);
    BtnPost->setEnabled(StepNo == StepCount);
}

// The method is public and so can be called without the button, whose disabled state would not
// stop it. The page test keeps the last page from being passed.
void TJoin_FrmPost::GoNext()
{
    if (Wizard && Page() != pgFinal)
        Wizard->GotoNext();
}

void TJoin_FrmPost::GoBack()
{
    if (Wizard)
        Wizard->GotoPrev();
}

// Takes the window's callbacks and its branch box away from each kind in the list, not just the
// chosen one. The kinds can outlive the window, and a callback left behind would call into a
// destroyed object.
void TJoin_FrmPost::Detach()
{
    for (int i = 0; FDataList && i < FDataList->Count(); ++i) {
        TModulePostData *d = FDataList->Items(i);
        d->OnFilterNeedLoad = nullptr;
        d->OnBranch = nullptr;
        BindPostBranchControl(*d, nullptr);
    }
    FPostData = nullptr;
}

void TJoin_FrmPost::TransTypeChanged()
{
    if (FFilling || !FDataList)
        return;
    const int index = cmbTransType->currentData().toInt();
    if (index < 0 || index >= FDataList->Count())
        return;
    // The former kind is released first. Otherwise two kinds would be bound to the same branch
    // box, and the old one could still refill filter boxes that now belong to the new one.
    if (FPostData) {
        FPostData->OnFilterNeedLoad = nullptr;
        FPostData->OnBranch = nullptr;
        BindPostBranchControl(*FPostData, nullptr);
    }
    FPostData = FDataList->Items(index);
    // Set before the filters are loaded below, since filling one filter may lead the kind to ask
    // for another to be loaded again.
    FPostData->OnFilterNeedLoad = [this](int Index, const QVariant &Value) { ReloadFilterList(Index, Value); };
    BindPostBranchControl(*FPostData, CmbBranches);
    FPostData->OnBranch = [this] { LblHeader->setText(CmbBranches->currentText()); };
    // Both pairs are hidden, then as many as the kind has are shown. With one filter the second
    // stays hidden, and the hint on what to choose passes over hidden boxes.
    for (int i = 0; i < 2; ++i) {
        LblFilter[i]->hide();
        CmbFilter[i]->hide();
    }
    for (int i = 0; i < std::min(2, FPostData->FilterCount()); ++i) {
        LblFilter[i]->setText(FPostData->FilterName(i));
        ReloadFilterList(i, QVariant());
        LblFilter[i]->show();
        CmbFilter[i]->show();
    }
}

// Refills one filter box and leaves it with no choice, so that a value from the former list cannot
// be kept by accident. The text of each item is for the user; the 64-bit number stored with it is
// what goes to the kind.
void TJoin_FrmPost::ReloadFilterList(int Index, const QVariant &Value)
{
    if (!FPostData || Index < 0 || Index > 1)
        return;
    // The kind fills its list again (a list may depend on another filter's value).
    FPostData->ReLoadFilterList(Index, Value);
    QComboBox *c = CmbFilter[Index];
    c->clear();
    if (TSimpleStringList *values = FPostData->FilterValues(Index))
        for (int i = 0; i < values->Count(); ++i)
            c->addItem(values->Strings(i), values->GetData64(i));
    // Qt picks the first item by itself while the box is being filled; -1 undoes that, so the user
    // has to choose. FilterChanged is then called by hand to give the kind the empty choice, as
    // activated is not emitted for changes in code.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    FilterChanged(Index);
}

void TJoin_FrmPost::FilterChanged(int Index)
{
    if (!FPostData || Index < 0 || Index > 1)
        return;
    QComboBox *c = CmbFilter[Index];
    // No choice is passed on as 0, the same number that the hint on what to choose reads as still
    // open.
    FPostData->SetFilterValue(Index, c->currentIndex() >= 0 ? c->currentData() : QVariant(0));
}

namespace {

// What the filters page of the wizard lacks before its documents can be listed.
QString whatToChoose(TJoin_FrmPost *W)
{
    // The first of the kind's choices left open names what is missing; one that offers
    // nothing means nothing of the kind waits to be posted.
    for (int i = 0; i < 2; ++i) {
        QComboBox *c = W->CmbFilter[i];
        // The test is isHidden and not isVisible because a box on a page that is not on screen is
        // also not visible, though it was never hidden itself. An item whose number is 0 counts as
        // no choice.
        if (c->isHidden() || (c->currentIndex() >= 0 && c->currentData().toInt() != 0))
            continue;
        QString name = W->LblFilter[i]->text().trimmed();
        // A filter's label may end in a colon, which would look odd inside the quotation marks of
        // the message: Safe: becomes Safe.
        while (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        // An empty box leaves nothing to choose, so asking for a choice would send the user in
        // circles. The message says that no documents are waiting instead.
        if (c->count() == 0)
            return W->LblNoDocs->text() + QStringLiteral("\\n")
                   + FormMsg(W, QStringLiteral("PostNothingToChoose"),
                             "Nothing to choose under \u201c%s\u201d: none has documents waiting to be posted.",
                             "لا يوجد ما يُختار في «%s»: لا توجد مستندات تنتظر الترحيل.")
                         .replace(QStringLiteral("%s"), name);
        return FormMsg(W, QStringLiteral("PostChooseFilter"), "Choose \u201c%s\u201d on this page, then press Next.",
                       "اختر «%s» في هذه الصفحة، ثم اضغط التالي.")
            .replace(QStringLiteral("%s"), name);
    }
    // Reached when each filter shown has a value and the list still did not load; the page's
    // general heading is then the best hint there is.
    return W->LblFilterHeader->text();
}

} // namespace

// Does the work of the page being left and decides whether it may be left. Setting Cancel keeps
// the user there. The intro page has nothing to check and falls to the default case.
void TJoin_FrmPost::OnGoNext(int StepIndex, bool &Cancel)
{
    Cancel = false;
    switch (StepIndex) {
    case pgFilter: {
        if (!FPostData) {
            Cancel = true;
            return;
        }
        // The end date is handed over before the list is loaded, so that the load works with the
        // date now on the page.
        FPostData->EntryData()->SetToDate(dpToDate->GetMyDate());
        bool loaded = false;
        try {
            loaded = FPostData->LoadReport();
        } catch (const std::exception &e) {
            // The list could not be read: the reason, not a request to choose.
            MsgError(TAppBaseHelper::WithDetail(Text("PostListNotRead",
                                                     "The documents to post could not be read: press Next again; the "
                                                     "database server said:",
                                                     "تعذرت قراءة المستندات المراد ترحيلها: اضغط التالي مرة أخرى؛ "
                                                     "وقد أفاد خادم قاعدة البيانات:"),
                                                QString::fromUtf8(e.what())));
            Cancel = true;
            return;
        }
        // Loading can end in three ways: an exception is a failed read and shows its reason, false
        // means that a choice is lacking, and true with an empty list means nothing to post. Each
        // gets its own message, and all three keep the user on this page.
        if (!loaded) {
            MsgWarn(whatToChoose(this));
            Cancel = true;
            return;
        }
        // At least one row is kept below the heading. With no documents that row has no list entry
        // behind it, and the range tests in the grid's handlers leave it blank.
        GrdDocs->SetRowCount(GrdDocs->FixedRows() + std::max(1, FPostData->RepList().Count()));
        GrdDocs->InvalidateGrid();
        ShowSelCount();
        if (FPostData->RepList().Count() == 0) {
            MsgError(LblNoDocs->text());
            Cancel = true;
        }
        return;
    }
    case pgDocs:
        // The list may be full and still have nothing selected. Posting works on the selection, so
        // at least one document must be selected to go on.
        if (!FPostData || FPostData->RepList().Sel_Count() == 0) {
            MsgError(LblNoDocs->text());
            Cancel = true;
        }
        return;
    case pgSettings: {
        TModuleEntryData *e = FPostData ? FPostData->EntryData() : nullptr;
        if (!e) {
            Cancel = true;
            return;
        }
        static constexpr TEntryDateType DateTypes[] = {edt_Max, edt_Doc, edt_Today, edt_Custom};
        // Clamping turns -1, a box without a choice, into 0. Index 3 gives edt_Custom, the one
        // case in which the date typed by the user is passed on as well.
        const int d = std::clamp(cmbDocDateType->currentIndex(), 0, 3);
        e->SetEntryType(TMakeEntryType(std::clamp(cmbEntryMethode->currentIndex(), 0, 2)), ChkSimpleEntry->isChecked());
        e->SetDateType(DateTypes[d]);
        if (DateTypes[d] == edt_Custom)
            e->SetCustomDate(edtDocDate->GetMyDate());
        return;
    }
    default:
        return;
    }
}

void TJoin_FrmPost::EntryMethodChanged()
{
    // Per-day and single entries are not dated by each document: the newest date is taken.
    if (cmbEntryMethode->currentIndex() >= 1 && cmbDocDateType->currentIndex() == 1) {
        cmbDocDateType->setCurrentIndex(0);
        // Called by hand because setCurrentIndex does not emit activated, the signal this handler
        // is connected to.
        DocDateTypeChanged();
    }
}

// Types 0 and 1 take their date from the documents, so the box is emptied. Types 2 and 3 start
// from the work day, and only with 3 can the user change it.
void TJoin_FrmPost::DocDateTypeChanged()
{
    const int d = cmbDocDateType->currentIndex();
    edtDocDate->setEnabled(d == 3);
    if (d <= 1)
        edtDocDate->SetDate(0);
    else
        edtDocDate->SetMyDate(WorkDayNumber());
}

// Fills the pattern with the selected and the total number: 3 of 12 reads 3/12. Without a kind it
// reads 0/0. The repaint at the end is what makes the rows show their new colours.
void TJoin_FrmPost::ShowSelCount()
{
    const int n = FPostData ? FPostData->RepList().Count() : 0;
    const int s = FPostData ? FPostData->RepList().Sel_Count() : 0;
    QString text = QStringLiteral("$/#");
    text.replace(QLatin1Char('$'), QString::number(s));
    text.replace(QLatin1Char('#'), QString::number(n));
    LblSel->setText(text);
    GrdDocs->InvalidateGrid();
}

// Row counts from the top of the grid, heading included. With one fixed row, row 3 is document 2,
// and a double click on the heading gives -1 and is ignored.
void TJoin_FrmPost::ToggleRow(int Row)
{
    const int i = Row - GrdDocs->FixedRows();
    if (!FPostData || i < 0 || i >= FPostData->RepList().Count())
        return;
    FPostData->RepList().ToggleSelected(i);
    ShowSelCount();
}

// How is 0 for all and 1 for none; any other number inverts. The numbers are those passed by the
// three buttons.
void TJoin_FrmPost::SelectDocs(int How)
{
    if (!FPostData)
        return;
    switch (How) {
    case 0: FPostData->RepList().Sel_All(); break;
    case 1: FPostData->RepList().Sel_None(); break;
    default: FPostData->RepList().Sel_Invert(); break;
    }
    ShowSelCount();
}

void TJoin_FrmPost::OpenFocusedDoc()
{
    const int i = GrdDocs->CurrentRow() - GrdDocs->FixedRows();
    if (!FPostData || i < 0 || i >= FPostData->RepList().Count())
        return;
    const TLinkErr *d = FPostData->RepList().Items(i);
    OpenDoc(int(d->DocTypeId), {}, d->DocId);
}

// Posts the selected documents. The page test matters because the method is public: only on the
// last page have the settings of the page before been handed to the kind.
bool TJoin_FrmPost::Post()
{
    if (!FPostData || !Wizard || Page() != pgFinal)
        return false;
    bool posted = false;
    try {
        // A false result and an exception are kept apart. After false no further message is shown
        // here, while an exception has not been reported yet and gets its message below.
        posted = FPostData->PostTrans(FLang);
    } catch (const std::exception &e) {
        // Rolled back whole: nothing of the run is posted.
        MsgError(TAppBaseHelper::WithDetail(Text("PostNothingPosted",
                                                 "Nothing was posted: post again; the database server said:",
                                                 "لم يُرحّل شيء: رحّل مرة أخرى؛ وقد أفاد خادم قاعدة البيانات:"),
                                            QString::fromUtf8(e.what())));
        posted = false;
    }
    // A failed run has shown its errors; the wizard stays on the last step.
    if (!posted)
        return false;
    if (AppBaseHelper)
        AppBaseHelper->Msg_Done();
    // Steps count from 1, so step 2 is the filters page. Going on from there loads the list
    // afresh, so the wizard does not continue with the list it has just posted.
    Wizard->GotoStep(2);
    return true;
}

void RegisterPostWizardForm()
{
    RegisterFormClass<TJoin_FrmPost>(QStringLiteral("TJoin_FrmPost"), true);
}
