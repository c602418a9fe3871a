/*
 * Builds two settings sheets, one for the numbering of safe vouchers and one for accounting
 * options, and registers both. In each sheet FormCreate fixes the state that later steps depend on
 * (a lock flag, or calendar types and read-only edits), PutDataToControls fills the controls from
 * keyed values, and GetDataFromControls hands them back under the same keys. On the safes sheet
 * the numbering type drives the default formats, edits refresh the sample labels, and
 * SaveSheetData also passes the formats to the document types. On the accounts sheet each date has
 * a Gregorian and a Hijri edit; one side is editable, leaving it converts the date into its twin,
 * and the value kept is read from the Gregorian edit.
 */
#include "admin/settings/SettingsSafesAcc.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "appcore/AppBaseHelper.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "documents/DocNumbering.h"
#include "foundation/dates/HijriCalendar.h"
#include "safes/SafesEngine.h"

// ---------------------------------------------------------------------------------
// Safes

namespace {

// With one counter per safe, two safes can both reach number 1, so the default format puts the
// safe code in front to tell them apart. A single shared counter (index 1) needs no such prefix.
// Every index other than 1 gets the per-safe format.
QString DefaultSafeFormat(int TypeIndex)
{
    return TypeIndex == 1 ? QStringLiteral("#####") : QStringLiteral("{S}/#####");
}

} // namespace

TAdmin_FrmSettingsSafes::TAdmin_FrmSettingsSafes(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSettingsSafes"));
    SetSheetCaption({"Safes settings", "اعدادات الخزائن"});
    QWidget *c = ClientArea();
    LblLocked = AddLabel(c, QStringLiteral("LblLocked"),
                         {"These settings cannot be changed because vouchers have already been created.",
                          "لا يمكن تعديل هذه الاعدادات لأنه تم انشاء سندات."});
    LblLocked->hide();
    QGroupBox *g = AddGroup(c, QStringLiteral("Tab1"), {"Numbering of vouchers", "ترقيم السندات"});
    GrpNumbering = g;
    // The order of the two items matters: ChooseType and DefaultSafeFormat take index 0 as one
    // counter per safe and index 1 as one for all.
    RgSafeNumType = AddRadio(g, QStringLiteral("RgSafeNumType"), {"Counter", "العداد"},
                             {{"One counter per safe", "عداد لكل خزينة"}, {"One counter for all safes", "عداد واحد لكل الخزائن"}});
    // Stays hidden because the user picks from the radio group; this edit carries the matching
    // stored number, and GetDataFromControls reads it instead of the group.
    EdtSafeNumType = new TMyIntEdit(g);
    EdtSafeNumType->setObjectName(QStringLiteral("EdtSafeNumType"));
    EdtSafeNumType->hide();
    // The last three control parameters are references to member pointers, so one call creates a
    // whole row and fills the members for it. The object names are passed separately.
    auto fmtRow = [this, g](const char *Name, TBiText Caption, QLineEdit *&Fmt, TMyIntEdit *&Counter, QLabel *&Sample,
                            const char *CounterName, const char *SampleName) {
        Fmt = AddEdit(g, QString::fromLatin1(Name), Caption);
        Fmt->setMaxLength(30);
        auto *row = new QHBoxLayout();
        Counter = new TMyIntEdit(g);
        Counter->setObjectName(QString::fromLatin1(CounterName));
        // The counter only feeds the sample label; GetDataFromControls does not store it.
        Counter->SetMinValue(1);
        Counter->SetMaxValue(1000000);
        Counter->setText(QStringLiteral("1"));
        Sample = new QLabel(g);
        Sample->setObjectName(QString::fromLatin1(SampleName));
        row->addWidget(Counter);
        row->addWidget(Sample, 1);
        // Relies on AddGroup having given the group a QVBoxLayout; with another layout type the
        // cast would yield null.
        qobject_cast<QVBoxLayout *>(g->layout())->addLayout(row);
    };
    fmtRow("EdtSafeNumFmtIn", {"Number format of receipts", "تنسيق رقم سندات القبض"}, EdtSafeNumFmtIn, EdtCounterIn,
           LblSampleIn, "EdtCounterIn", "LblSampleIn");
    fmtRow("EdtSafeNumFmtOut", {"Number format of payments", "تنسيق رقم سندات الصرف"}, EdtSafeNumFmtOut, EdtCounterOut,
           LblSampleOut, "EdtCounterOut", "LblSampleOut");
    qobject_cast<QVBoxLayout *>(c->layout())->addStretch(1);

    connect(RgSafeNumType, &TSheetRadioGroup::Chosen, this, [this](int i) { ChooseType(i); });
    // Connected only after both rows exist, since UpdateSamples touches the edits and labels of
    // both; the initial "1" set while building the first row would otherwise reach null pointers
    // of the second. The casts give the list a single element type, which the braces need for
    // deduction.
    for (QLineEdit *e : {static_cast<QLineEdit *>(EdtSafeNumFmtIn), static_cast<QLineEdit *>(EdtSafeNumFmtOut),
                         static_cast<QLineEdit *>(EdtCounterIn), static_cast<QLineEdit *>(EdtCounterOut)})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateSamples(); });
}

void TAdmin_FrmSettingsSafes::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9026;
    ADesignLang = loLatin;
}

void TAdmin_FrmSettingsSafes::FormCreate()
{
    // The lock is determined once, when the form is created. The group is disabled as a whole,
    // while the explaining label sits outside it and stays readable.
    TAdmin_SettingTab::FormCreate();
    FLocked = IsThereSafesDocs();
    LblLocked->setVisible(FLocked);
    GrpNumbering->setEnabled(!FLocked);
}

// An empty format shows the bare counter, so counter 12 gives "12", and the same fallback applies
// when formatting yields nothing. The safe code is not handled by the formatter call but replaced
// afterwards, in either letter case, with the fixed sample "8".
QString TAdmin_FrmSettingsSafes::SampleNumber(const QString &Format, qint64 Counter)
{
    if (Format.isEmpty())
        return QString::number(Counter);
    // Without the application helper the branch is taken as 0, so a sample can still be made.
    const int branch = AppBaseHelper ? int(AppBaseHelper->WorkUser().UserBranch) : 0;
    QString s = FormatDocNumber(Format, Counter, [branch] { return QString::number(branch); });
    s.replace(QStringLiteral("{S}"), QStringLiteral("8"), Qt::CaseInsensitive);
    return s.isEmpty() ? QString::number(Counter) : s;
}

void TAdmin_FrmSettingsSafes::UpdateSamples()
{
    // toLongLong gives 0 for an empty or unreadable counter, so the sample is then made for 0
    // while the user is retyping.
    LblSampleIn->setText(SampleNumber(EdtSafeNumFmtIn->text(), EdtCounterIn->text().toLongLong()));
    LblSampleOut->setText(SampleNumber(EdtSafeNumFmtOut->text(), EdtCounterOut->text().toLongLong()));
}

// Serves both the user's click, through the Chosen signal, and PutDataToControls. Changing a
// format text here refreshes the samples through textChanged, so no explicit call is needed.
void TAdmin_FrmSettingsSafes::ChooseType(int Index)
{
    if (RgSafeNumType->ItemIndex() != Index)
        RgSafeNumType->SetItemIndex(Index);
    // The stored type counts from 1 and the group from 0: index 0 becomes "1" and index 1 becomes
    // "2".
    EdtSafeNumType->setText(QString::number(Index + 1));
    // Formats stored already are kept; the others follow the chosen type.
    if (Value(QStringLiteral("SafeNumFmtIn")).isEmpty())
        EdtSafeNumFmtIn->setText(DefaultSafeFormat(Index));
    if (Value(QStringLiteral("SafeNumFmtOut")).isEmpty())
        EdtSafeNumFmtOut->setText(DefaultSafeFormat(Index));
}

void TAdmin_FrmSettingsSafes::PutDataToControls()
{
    PutText(EdtSafeNumType, QStringLiteral("SafeNumType"));
    // Only a stored 2 selects the shared counter; a missing or different value falls back to one
    // counter per safe. A stored 7, for example, gives index 0, and ChooseType then rewrites the
    // hidden edit to "1".
    ChooseType(IntValue(QStringLiteral("SafeNumType"), 1) == 2 ? 1 : 0);
    const int type = RgSafeNumType->ItemIndex();
    // Has to follow ChooseType, which may have put default formats into these edits; stored
    // formats take their place here.
    PutText(EdtSafeNumFmtIn, QStringLiteral("SafeNumFmtIn"));
    PutText(EdtSafeNumFmtOut, QStringLiteral("SafeNumFmtOut"));
    // Loading an empty stored format can wipe the default set by ChooseType, so empty edits are
    // filled again for the type now chosen.
    for (QLineEdit *e : {EdtSafeNumFmtIn, EdtSafeNumFmtOut})
        if (e->text().isEmpty())
            e->setText(DefaultSafeFormat(type));
    // textChanged is not emitted when a text stays the same, so reloading identical values would
    // not refresh the labels by itself.
    UpdateSamples();
}

void TAdmin_FrmSettingsSafes::GetDataFromControls()
{
    // While locked, none of the three numbering values is handed back, so what the disabled
    // controls show cannot replace them.
    if (FLocked)
        return;
    GetText(EdtSafeNumType, QStringLiteral("SafeNumType"));
    GetText(EdtSafeNumFmtIn, QStringLiteral("SafeNumFmtIn"));
    GetText(EdtSafeNumFmtOut, QStringLiteral("SafeNumFmtOut"));
}

bool TAdmin_FrmSettingsSafes::SaveSheetData()
{
    // Takes the texts straight from the edits, so a default format that was merely filled in on
    // loading is written too. The result of the update is the result of the sheet's save.
    return UpdateSafeDoscFmt(EdtSafeNumFmtIn->text(), EdtSafeNumFmtOut->text());
}

// ---------------------------------------------------------------------------------
// Accounts

TAdmin_FrmSettingsAccounts::TAdmin_FrmSettingsAccounts(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmSettingsAccounts"));
    SetSheetCaption({"Accounts settings", "اعدادات الحسابات"});
    QWidget *c = ClientArea();
    QGroupBox *link = AddGroup(c, QStringLiteral("GrpLink"), {"Link with the accounts", "الربط مع الحسابات"});
    ChkHasAccounts = AddCheck(link, QStringLiteral("ChkHasAccounts"), {"Use the accounting system", "استخدام نظام الحسابات"});
    ChkLinkedWithAccount = AddCheck(link, QStringLiteral("ChkLinkedWithAccount"),
                                    {"Link the other modules with the accounting system", "ربط الأنظمة الأخرى بنظام الحسابات"});
    QTabWidget *tabs = AddTabs(c, QStringLiteral("Tab1"));
    QWidget *p = AddPage(tabs, QStringLiteral("TsYear"), {"Financial year", "السنة المالية"});
    // Builds a label and two edits side by side. The name is the common stem: "StartDate" gives
    // LblStartDate, EdtStartDateG and EdtStartDateH. The page is captured by value, so reusing p
    // for later pages does not move these rows.
    auto dateRow = [this, p](const char *Name, TBiText Caption, TDateEdit *&G, TDateEdit *&H) {
        auto *row = new QHBoxLayout();
        auto *l = new QLabel(p);
        l->setObjectName(QStringLiteral("Lbl") + QString::fromLatin1(Name));
        AddText(l, Caption);
        G = new TDateEdit(p);
        G->setObjectName(QStringLiteral("Edt%1G").arg(QString::fromLatin1(Name)));
        H = new TDateEdit(p);
        H->setObjectName(QStringLiteral("Edt%1H").arg(QString::fromLatin1(Name)));
        row->addWidget(l);
        row->addWidget(G, 1);
        row->addWidget(H, 1);
        qobject_cast<QVBoxLayout *>(p->layout())->addLayout(row);
    };
    dateRow("StartDate", {"First day", "أول يوم"}, EdtStartDateG, EdtStartDateH);
    dateRow("EndDate", {"Last day", "آخر يوم"}, EdtEndDateG, EdtEndDateH);
    ChkEmptyStartUp = AddCheck(p, QStringLiteral("ChkEmptyStartUp"),
                               {"Allow a year without an opening entry", "السماح بسنة بدون قيد افتتاحي"});
    p = AddPage(tabs, QStringLiteral("TsEntries"), {"Entries", "القيود"});
    RgEntryAccName = AddRadio(p, QStringLiteral("RgEntryAccName"), {"Account name shown in entries", "اسم الحساب في القيود"},
                              {{"The name only", "الاسم فقط"},
                               {"Account and parent", "الحساب والأب"},
                               {"Account, parent and grandparent", "الحساب والأب والجد"},
                               {"Account down to the second level", "الحساب حتى المستوى الثاني"}});
    RgNewEntryDateOp = AddRadio(p, QStringLiteral("RgNewEntryDateOp"), {"Date of a new entry", "تاريخ القيد الجديد"},
                                {{"Today", "اليوم"},
                                 {"The date of the last entry", "تاريخ آخر قيد"},
                                 {"The date of the current entry", "تاريخ القيد الحالي"},
                                 {"The greatest date recorded", "أكبر تاريخ مسجل"}});
    p = AddPage(tabs, QStringLiteral("TsSearch"), {"Search", "البحث"});
    RgAccNameSrcType = AddRadio(p, QStringLiteral("RgAccNameSrcType"), {"How accounts are searched", "طريقة البحث عن الحسابات"},
                                {{"Start of the name", "بداية الاسم"},
                                 {"Any part of the name", "أي جزء من الاسم"},
                                 {"Starts of the words", "بدايات الكلمات"},
                                 {"With \"*\"", "باستخدام \"*\""}});
    p = AddPage(tabs, QStringLiteral("TsCostCenters"), {"Cost centres", "مراكز التكلفة"});
    ChkUpdatePostedCC = AddCheck(p, QStringLiteral("ChkUpdatePostedCC"),
                                 {"Allow changing the cost centres of posted entries", "السماح بتعديل مراكز تكلفة القيود المرحلة"});
    RgWarnForCC = AddRadio(p, QStringLiteral("RgWarnForCC"), {"An entry without cost centres", "قيد بدون مراكز تكلفة"},
                           {{"Save without notice", "الحفظ بدون تنبيه"},
                            {"Save after a notice", "الحفظ بعد التنبيه"},
                            {"Do not allow saving", "عدم السماح بالحفظ"}});
    // Runs after all pages are filled, so the stretch ends up last and pushes the controls to the
    // top. Each page must have a QVBoxLayout.
    for (int i = 0; i < tabs->count(); ++i)
        qobject_cast<QVBoxLayout *>(tabs->widget(i)->layout())->addStretch(1);
}

void TAdmin_FrmSettingsAccounts::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9023;
    ADesignLang = loLatin;
}

// Decides which side of each date pair accepts input; FormCreate and DateLeft both ask it, so they
// agree on the direction of conversion. Working in Hijri is not enough if Hijri dates are
// unavailable.
bool TAdmin_FrmSettingsAccounts::HijriEditable() const
{
    return IsHijriDate && CanHijriDate;
}

void TAdmin_FrmSettingsAccounts::FormCreate()
{
    TAdmin_SettingTab::FormCreate();
    // Exactly one edit of each pair is writable. The other is read-only and refuses focus, so
    // tabbing passes over it and it only mirrors its twin.
    const bool hijri = HijriEditable();
    for (TDateEdit *g : {EdtStartDateG, EdtEndDateG}) {
        g->SetCalendarType(ctGreg);
        g->SetAllowNullDate(true);
        g->SetReadOnly(hijri);
        g->setFocusPolicy(hijri ? Qt::NoFocus : Qt::StrongFocus);
        g->installEventFilter(this);
    }
    for (TDateEdit *h : {EdtStartDateH, EdtEndDateH}) {
        // Without Hijri support this edit shows a Gregorian date as well, and PutDate and DateLeft
        // then copy instead of converting. They look at this calendar type, so it has to be set
        // before dates are loaded.
        h->SetCalendarType(CanHijriDate ? ctHijri : ctGreg);
        h->SetAllowNullDate(true);
        h->SetReadOnly(!hijri);
        h->setFocusPolicy(hijri ? Qt::StrongFocus : Qt::NoFocus);
        h->installEventFilter(this);
    }
}

// Synchronises the pair when an edit loses focus. The event is still passed on, so the edit
// performs its own focus handling afterwards.
bool TAdmin_FrmSettingsAccounts::eventFilter(QObject *Watched, QEvent *e)
{
    if (e->type() == QEvent::FocusOut)
        if (auto *d = qobject_cast<TDateEdit *>(Watched))
            DateLeft(d);
    return TAdmin_SettingTab::eventFilter(Watched, e);
}

// Works in one direction only: an edit on the read-only side finds no twin and returns, so a
// derived date never overwrites the entered one. For example, with Hijri editable, leaving
// EdtStartDateH updates EdtStartDateG, while EdtStartDateG changes nothing.
void TAdmin_FrmSettingsAccounts::DateLeft(TDateEdit *Edit)
{
    const bool hijri = HijriEditable();
    TDateEdit *twin = nullptr;
    if (Edit == EdtStartDateG && !hijri)
        twin = EdtStartDateH;
    else if (Edit == EdtEndDateG && !hijri)
        twin = EdtEndDateH;
    else if (Edit == EdtStartDateH && hijri)
        twin = EdtStartDateG;
    else if (Edit == EdtEndDateH && hijri)
        twin = EdtEndDateG;
    if (!twin)
        return;
    try {
        const int d = Edit->GetMyDate();
        // Zero stands for no date and must not go through the calendar conversion; clearing one
        // edit clears its twin.
        if (d == 0) {
            twin->SetDate(0);
        } else if (twin->CalendarType() == Edit->CalendarType()) {
            twin->SetMyDate(d);
        } else {
            twin->SetMyDate(int(Edit->CalendarType() == ctGreg ? GregToHijri(d) : HijriToGreg(d)));
        }
    } catch (const std::exception &) {
        // A date the other calendar cannot hold leaves the twin as it was.
    }
}

void TAdmin_FrmSettingsAccounts::PutDate(const QString &Key, TDateEdit *G, TDateEdit *H)
{
    // A missing or non-numeric date shows empty edits; saving then keeps the stored value.
    const int day = IntValue(Key, 0);
    // The stored number is a Gregorian date, so it goes into this edit unconverted; zero and
    // negative values count as no date.
    G->SetDate(day > 0 ? day : 0);
    // Cleared before the conversion is tried, so a date that Hijri cannot hold leaves this edit
    // empty instead of showing an earlier value.
    H->SetDate(0);
    if (day > 0) {
        try {
            H->SetMyDate(H->CalendarType() == ctHijri ? int(GregToHijri(day)) : day);
        } catch (const std::exception &) {
        }
    }
}

// Reads the Gregorian edit even when the user works in Hijri; a date typed there arrives through
// DateLeft. A null, negative or unreadable date is passed on as an empty string, never as "0".
void TAdmin_FrmSettingsAccounts::GetDate(const QString &Key, TDateEdit *G)
{
    int day = 0;
    try {
        day = G->GetMyDate();
    } catch (const std::exception &) {
        day = 0;
    }
    SetValue(Key, day > 0 ? QString::number(day) : QString());
}

void TAdmin_FrmSettingsAccounts::PutDataToControls()
{
    // Needs the calendar types set by FormCreate. Every key loaded in this method has its
    // counterpart in GetDataFromControls, so an added option belongs in both.
    PutDate(QStringLiteral("StartDate"), EdtStartDateG, EdtStartDateH);
    PutDate(QStringLiteral("EndDate"), EdtEndDateG, EdtEndDateH);
    PutCheck(ChkHasAccounts, QStringLiteral("HasAccounts"));
    PutCheck(ChkLinkedWithAccount, QStringLiteral("LinkedWithAccount"));
    PutCheck(ChkEmptyStartUp, QStringLiteral("EmptyStartUp"));
    PutRadio(RgEntryAccName, QStringLiteral("EntryAccName"), 0);
    PutRadio(RgNewEntryDateOp, QStringLiteral("NewEntryDateOp"), 0);
    PutRadio(RgAccNameSrcType, QStringLiteral("AccNameSrcType"), 0);
    PutCheck(ChkUpdatePostedCC, QStringLiteral("UpdatePostedCC"));
    PutRadio(RgWarnForCC, QStringLiteral("WarnForCC"), 0);
}

void TAdmin_FrmSettingsAccounts::GetDataFromControls()
{
    GetDate(QStringLiteral("StartDate"), EdtStartDateG);
    GetDate(QStringLiteral("EndDate"), EdtEndDateG);
    GetCheck(ChkHasAccounts, QStringLiteral("HasAccounts"));
    GetCheck(ChkLinkedWithAccount, QStringLiteral("LinkedWithAccount"));
    GetCheck(ChkEmptyStartUp, QStringLiteral("EmptyStartUp"));
    GetRadio(RgWarnForCC, QStringLiteral("WarnForCC"));
    GetCheck(ChkUpdatePostedCC, QStringLiteral("UpdatePostedCC"));
    GetRadio(RgEntryAccName, QStringLiteral("EntryAccName"));
    GetRadio(RgNewEntryDateOp, QStringLiteral("NewEntryDateOp"));
    GetRadio(RgAccNameSrcType, QStringLiteral("AccNameSrcType"));
}

// The class is given twice, as template argument and as text; renaming a sheet means changing
// both.
void RegisterSafesAccountsSettingsSheets()
{
    RegisterSettingsSheet<TAdmin_FrmSettingsSafes>(100, QStringLiteral("TAdmin_FrmSettingsSafes"));
    RegisterSettingsSheet<TAdmin_FrmSettingsAccounts>(100, QStringLiteral("TAdmin_FrmSettingsAccounts"));
}
