/*
 * Builds the log-in window, fills it from AppBaseHelper and passes the typed name and password to
 * it to be checked. The constructor only makes and lays out the controls; FormCreate connects them
 * and calls InitControls, which loads the database list and makes the first clock check. CheckTime
 * keeps HasTimeDiff, and BtnOkClick refuses to log in while that flag is set. The outcome travels
 * in MyResult, 1 for a log-in and 2 otherwise, which DefLogin reads once the modal loop has ended.
 */
#include "appcore/login/LoginForm.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "appcore/AppConsts.h"
#include "appcore/ComponentProps.h"
#include "appcore/StartUp.h"
#include "appcore/login/Login.h"
#include "appcore/login/LoginTexts.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"

namespace {
// One row ties a control to its two captions; ApplyTexts walks the rows and finds the control at
// run time.
struct TCaption
{
    // Must equal the objectName given in the constructor. A row whose name matches no child widget
    // is passed over silently, so renaming a control means changing its row too.
    const char *Name;
    const char *Latin;
    // Holds UTF-8 bytes, which ApplyTexts decodes with fromUtf8; the source file has to stay in
    // that encoding.
    const char *Arabic;
};
// The captions of the window in both languages.
const TCaption kCaptions[] = {
    {"GroupBox1", "User Login", "تسجيل الدخول"},
    {"Label1", "Database Name", "قاعدة البيانات"},
    {"Label2", "User Name", "اسـم المستخدم"},
    {"Label3", "Password", "كلمة المرور"},
    {"Label4", "Machine time", "توقيت الجهاز"},
    {"Label5", "Server time", "توقيت الخادم"},
    {"BtnOk", "Ok", "موافق"},
    {"BtnCancel", "Cancel", "الغاء الأمر"},
};
} // namespace

// Creates the controls without captions: those come from ApplyTexts, which finds the widgets by
// the object names set here. The picture stands on the left and everything else goes into Panel1,
// which takes the spare width.
TFrm_LogIn::TFrm_LogIn(QWidget *AOwner, bool WithPicture) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("Frm_LogIn"));
    setModal(true);
    auto *outer = new QHBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Image1 = new QLabel(ClientArea());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumWidth(190);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setText(QStringLiteral("<div style='font-size:26pt;font-weight:600;color:#ffffff'>%1</div>"
                                   "<div style='font-size:9pt;color:#dfe8f5'>ERP</div>")
                        .arg(AppConsts::PackageId));
    Image1->setAutoFillBackground(true);
    Image1->setStyleSheet(QStringLiteral("QLabel#Image1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                         "stop:0 #1f4e79, stop:1 #2e75b6); }"));
    // The label is created even when no picture is wanted, so Image1 is a valid pointer in both
    // windows. A hidden widget takes no room in the layout, and Panel1 then fills the whole width.
    Image1->setVisible(WithPicture);
    outer->addWidget(Image1);

    Panel1 = new QWidget(ClientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    outer->addWidget(Panel1, 1);
    auto *right = new QVBoxLayout(Panel1);
    right->setContentsMargins(14, 12, 14, 8);

    cbbCon = new QComboBox(Panel1);
    cbbCon->setObjectName(QStringLiteral("cbbCon"));
    // Stays hidden unless FormCreate finds more than one connection profile.
    cbbCon->setVisible(false);
    right->addWidget(cbbCon);

    GroupBox1 = new QGroupBox(Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(GroupBox1);
    Label1 = new QLabel(GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    CmDbs = new QComboBox(GroupBox1);
    CmDbs->setObjectName(QStringLiteral("CmDbs"));
    // Only listed databases can be chosen, so the current index alone tells BtnOkClick whether
    // there is a choice.
    CmDbs->setEditable(false);
    Label2 = new QLabel(GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edt_Name = new TMyEdit(GroupBox1);
    Edt_Name->setObjectName(QStringLiteral("Edt_Name"));
    Edt_Name->setMaxLength(50);
    Label3 = new QLabel(GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edt_Password = new TMyEdit(GroupBox1);
    Edt_Password->setObjectName(QStringLiteral("Edt_Password"));
    Edt_Password->setEchoMode(QLineEdit::Password);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(CmDbs, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edt_Name, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Edt_Password, 2, 1);
    grid->setColumnStretch(1, 1);
    right->addWidget(GroupBox1);

    auto *langRow = new QHBoxLayout();
    RadArabic = new QRadioButton(QStringLiteral("عربي"), Panel1);
    RadArabic->setObjectName(QStringLiteral("RadArabic"));
    RadEnglish = new QRadioButton(QStringLiteral("English"), Panel1);
    RadEnglish->setObjectName(QStringLiteral("RadEnglish"));
    langRow->addWidget(RadArabic);
    langRow->addWidget(RadEnglish);
    langRow->addStretch(1);
    right->addLayout(langRow);

    auto *timeRow = new QGridLayout();
    Label4 = new QLabel(Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    LblTimeLoc = new QLabel(Panel1);
    LblTimeLoc->setObjectName(QStringLiteral("LblTimeLoc"));
    Label5 = new QLabel(Panel1);
    Label5->setObjectName(QStringLiteral("Label5"));
    LblTimeSrv = new QLabel(Panel1);
    LblTimeSrv->setObjectName(QStringLiteral("LblTimeSrv"));
    // The four clock labels start hidden and are shown by CheckTime only while the clocks
    // disagree.
    for (QLabel *l : {Label4, LblTimeLoc, Label5, LblTimeSrv})
        l->setVisible(false);
    LblTimeLoc->setStyleSheet(QStringLiteral("color: #c00000; font-weight: 600"));
    LblTimeSrv->setStyleSheet(QStringLiteral("color: #c00000; font-weight: 600"));
    timeRow->addWidget(Label4, 0, 0);
    timeRow->addWidget(LblTimeLoc, 0, 1);
    timeRow->addWidget(Label5, 1, 0);
    timeRow->addWidget(LblTimeSrv, 1, 1);
    right->addLayout(timeRow);
    right->addStretch(1);

    auto *btnRow = new QHBoxLayout();
    LblVer = new QLabel(Panel1);
    LblVer->setObjectName(QStringLiteral("LblVer"));
    btnRow->addWidget(LblVer);
    btnRow->addStretch(1);
    BtnOk = new QPushButton(Panel1);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // Without auto-default, Enter in a field does not click a button of the dialog by itself;
    // Enter in the password field is handled in eventFilter.
    BtnOk->setAutoDefault(false);
    BtnCancel = new QPushButton(Panel1);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    btnRow->addWidget(BtnOk);
    btnRow->addWidget(BtnCancel);
    right->addLayout(btnRow);

    resize(520, 300);
}

void TFrm_LogIn::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 0;
    AFormId = 2;
    ADesignLang = loLatin;
}

// Connects the signals first and fills the window last, since InitControls already needs the right
// connection to be shown in cbbCon.
void TFrm_LogIn::FormCreate()
{
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        MyResult = 2;
        reject();
    });
    // The clicked signal comes only from the user, not from setChecked, so ApplyTexts can mark the
    // current language without starting another change.
    connect(RadArabic, &QRadioButton::clicked, this, [this] { LangRadioClicked(loArabic); });
    connect(RadEnglish, &QRadioButton::clicked, this, [this] { LangRadioClicked(loLatin); });
    AddTabControls({CmDbs, Edt_Name, Edt_Password});
    // Labels have no double-click signal; the filter brings their mouse events to eventFilter.
    LblTimeLoc->installEventFilter(this);
    LblVer->installEventFilter(this);

    TLocalConfig *cfg = AppBaseHelper ? AppBaseHelper->LocalConfig() : nullptr;
    if (cfg && cfg->GetConCount() > 1) {
        cbbCon->setVisible(true);
        for (int i = 0; i < cfg->GetConCount(); ++i)
            if (const TConnParams *p = cfg->ConnParamList().GetItems(i))
                cbbCon->addItem(p->ConnectionName());
        // Profiles are numbered from 1 and combo rows from 0: active profile 2 selects row 1, and
        // choosing row 1 calls UseConnection(2).
        cbbCon->setCurrentIndex(cfg->ActiveConn() - 1);
        connect(cbbCon, &QComboBox::activated, this, [this](int index) {
            if (AppBaseHelper)
                AppBaseHelper->UseConnection(index + 1);
            // Another connection has its own databases and server clock, so the list, the proposed
            // database and the time check are all done again.
            InitControls();
        });
    }
    InitControls();
}

// Brings the window to its starting state. It runs once from FormCreate and again after each
// change of connection, so it must clear what the previous run left, such as the rows of CmDbs.
void TFrm_LogIn::InitControls()
{
    DifSec = 0;
    ApplyTexts();
    CmDbs->clear();
    if (AppBaseHelper) {
        QStringList dbs;
        AppBaseHelper->GetDbList(dbs);
        CmDbs->addItems(dbs);
        const QString last = AppBaseHelper->ProposedDb(dbs);
        // MatchFixedString compares without regard to case, so a proposed "ACME" finds the row
        // "acme". When nothing matches, a sole database is taken; with several, the index stays -1
        // and the user has to choose before OK does anything.
        int i = CmDbs->findText(last, Qt::MatchFixedString);
        if (i < 0 && CmDbs->count() == 1)
            i = 0;
        CmDbs->setCurrentIndex(i);
    }
    // Not logged in is the starting result, so a window closed in some other way than a successful
    // OK still reads as refused.
    MyResult = 2;
    setWindowTitle(AppTitle.isEmpty() ? QApplication::applicationDisplayName() : AppTitle);
    (FLang == loArabic ? RadArabic : RadEnglish)->setChecked(true);
    // With the database chosen the user starts typing the name at once.
    (CmDbs->currentIndex() >= 0 ? static_cast<QWidget *>(Edt_Name) : CmDbs)->setFocus(Qt::OtherFocusReason);
    // The clock is checked at once, so that OK cannot log in before the first tick.
    CheckTime();
}

// Asks the helper to compare the clocks and refreshes both HasTimeDiff, which blocks OK, and the
// labels that explain why. Without a helper it leaves everything as it was.
void TFrm_LogIn::CheckTime()
{
    if (!AppBaseHelper)
        return;
    int dif = 0;
    // CheckServerTime returns true when the clocks agree well enough, hence the negation; the
    // difference in seconds comes back through dif.
    HasTimeDiff = !AppBaseHelper->CheckServerTime(dif);
    DifSec = dif;
    if (HasTimeDiff) {
        const QDateTime local = WorkstationClock();
        LblTimeLoc->setText(local.toString(QStringLiteral("hh:mm:ss")));
        // The server's time is derived from the local one, not asked for again: with local
        // 10:05:00 and DifSec 300 the label shows 10:00:00. A negative DifSec puts the server
        // ahead.
        LblTimeSrv->setText(local.addSecs(-DifSec).toString(QStringLiteral("hh:mm:ss")));
    }
    for (QLabel *l : {Label4, LblTimeLoc, Label5, LblTimeSrv})
        l->setVisible(HasTimeDiff);
}

// Repeats the check while the window is open, so OK is blocked or released as the clocks drift
// apart or are corrected.
void TFrm_LogIn::DoTimeUpdate()
{
    CheckTime();
}

// Sets the workstation's clock to the server's time when a platform layer has installed
// SetWorkstationClock; otherwise the double click does nothing.
void TFrm_LogIn::LblTimeLocDblClick()
{
    if (!AppBaseHelper || !SetWorkstationClock)
        return;
    if (NTSetPrivilege(QStringLiteral("SeSystemtimePrivilege"), true)
        && SetWorkstationClock(AppBaseHelper->GetServerDateTime()))
        DifSec = 0;
    // The new check decides, not the result of the setting: the labels stay and OK remains blocked
    // if the clocks still differ.
    CheckTime();
}

// Reached from the OK button and from Enter in the password field. The clock comes first, then the
// chosen database, and only then are the name and password passed to the helper.
void TFrm_LogIn::BtnOkClick()
{
    if (HasTimeDiff) {
        MsgError(FLang == loArabic ? LoginTexts::TimeSyncError.Arabic : LoginTexts::TimeSyncError.Latin);
        return;
    }
    // With no database chosen the click is ignored without a message.
    if (!AppBaseHelper || CmDbs->currentIndex() < 0)
        return;
    // The full name is the helper's database id followed by the listed name in lower case, so
    // "ACME" contributes "acme".
    const QString db = AppBaseHelper->GetDatabaseId() + CmDbs->currentText().toLower();
    const QString name = Edt_Name->text();
    const QString password = Edt_Password->text();
    bool ok = false;
    // The name is not trimmed: one made of spaces is not empty and goes to ChkUser.
    if (name.isEmpty()) {
        // An empty name stands for the built-in administrator, which exists only where the
        // local key "BuiltInAdmin" names it; its password is typed and checked against the
        // secret kept there.
        ok = AppBaseHelper->ChkBuiltInAdmin(db, password);
    } else {
        ok = AppBaseHelper->ChkUser(db, name, password);
    }
    if (ok) {
        // Must be set before the window closes, because DefLogin looks at MyResult and not at the
        // return value of exec.
        MyResult = 1;
        accept();
        return;
    }
    // Refused: the password is typed again, the name stays.
    Edt_Password->clear();
    Edt_Password->setFocus(Qt::OtherFocusReason);
}

// ChangeAppLang is not told which language is wanted, so it may be called only when the clicked
// one differs from the current one. A click on the button already marked therefore ends here.
void TFrm_LogIn::LangRadioClicked(TLangOption Lang)
{
    if (Lang == FLang)
        return;
    if (AppBaseHelper)
        AppBaseHelper->ChangeAppLang(this);
    SetLang(Lang);
}

void TFrm_LogIn::LangChanged()
{
    ApplyTexts();
}

void TFrm_LogIn::LoadFormStrings()
{
    TBaseForm::LoadFormStrings();
    ApplyTexts();
}

// Sets the captions, the version line and the language button from FLang. It can be called
// repeatedly, since each text is built anew from its source and not from what the control shows.
void TFrm_LogIn::ApplyTexts()
{
    const bool arabic = FLang == loArabic;
    for (const TCaption &c : kCaptions) {
        if (QWidget *w = findChild<QWidget *>(QLatin1String(c.Name)))
            SetCaption(w, QString::fromUtf8(arabic ? c.Arabic : c.Latin));
    }
    // The version line is built in English; the Arabic window says "الإصدار".
    if (LblVer) {
        // "Version " is 8 characters long, so "Version 5.1 (2019-2026)" leaves "5.1 (2019-2026)",
        // which is set between the left-to-right isolate mark U+2066 and its end U+2069. A text
        // that starts differently is shown unchanged.
        QString ver = ProductVer;
        // The number and the years after it keep their left-to-right order in the Arabic
        // line (read right to left, the range showed as "(2026-2019)").
        if (arabic && ver.startsWith(QLatin1String("Version ")))
            ver = QStringLiteral("الإصدار ") + QChar(0x2066) + ver.mid(8) + QChar(0x2069);
        LblVer->setText(ver);
    }
    if (RadArabic)
        (arabic ? RadArabic : RadEnglish)->setChecked(true);
}

// Returning true stops the event there; what is not handled here goes on to TBaseForm.
bool TFrm_LogIn::eventFilter(QObject *Watched, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (Watched == LblTimeLoc) {
            LblTimeLocDblClick();
            return true;
        }
        // With no about dialog installed the double click falls through to the base class, as
        // calling an empty std::function would throw.
        if (Watched == LblVer && FShowAboutDlg) {
            FShowAboutDlg();
            return true;
        }
    }
    if (Watched == Edt_Password && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            BtnOkClick();
            // The key is consumed, so the same Enter cannot also reach the edit or the dialog and
            // act twice.
            return true;
        }
    }
    return TBaseForm::eventFilter(Watched, e);
}

// Runs the window modally and deletes it on return.
bool DefLogin(TAppBaseHelper *Helper)
{
    // A missing or non-numeric LoginStyle converts to 0 and gives the window with the picture; any
    // other number gives TFrm_LogIn2.
    const int style = Helper ? Helper->AgentConfig().Values(QStringLiteral("LoginStyle")).toInt() : 0;
    std::unique_ptr<TFrm_LogIn> f(style != 0 ? static_cast<TFrm_LogIn *>(MakeForm<TFrm_LogIn2>())
                                             : MakeForm<TFrm_LogIn>());
    f->exec();
    return f->MyResult == 1;
}

// Always reports success, so in LblTimeLocDblClick the outcome rests on SetWorkstationClock alone.
bool NTSetPrivilege(const QString &sPrivilege, bool bEnabled)
{
    Q_UNUSED(sPrivilege);
    Q_UNUSED(bEnabled);
    return true;
}

void registerLogin()
{
    FLoginDialogFunc = DefLogin;
}
