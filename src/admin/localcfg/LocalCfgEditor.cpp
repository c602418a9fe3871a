/*
 * Edits the local configuration: a file is read into FCfg, shown on four tab pages and written out
 * again when the user saves. The constructor builds the widgets; FormCreate wires them, sets the
 * captions, loads the default file and calls FillControls. Clicks change FCfg at once, typed
 * connection fields go in when they lose the focus, and the manual settings and the administrator
 * wait for their own buttons. FConn is the connection being edited, or null, and FFilling is
 * raised while code sets the controls, so that their signals are not taken for edits.
 * RegisterLocalCfgEditor makes the form known by name and as a program of its own.
 */
#include "admin/localcfg/LocalCfgEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFont>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "admin/ToolWidgets.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/ComponentProps.h"
#include "appcore/UserPassword.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MsgBox.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/files/FileUtils.h"
#include "foundation/ValueHelpers.h"

namespace {

// The order matters: CfgFileDialog picks a filter by its position in this list, 1 for opening and
// 2 for saving, counted from 0.
const char *const kCfgFilter = "Qorvex Configuration 1 (*.qcfg);;Qorvex Configuration 2 (*.txt);;Qorvex Configuration "
                               "3 (*.qdat)";

// One check box bound to one key. Name must equal the object name given in the constructor,
// because FormCreate finds the box by it and connects it straight away. The value stored under Key
// is "1" or "0", and anything other than "1" is shown as unticked.
struct TCfgCheck
{
    const char *Name;
    const char *Key;
    const char *Latin;
    const char *Arabic;
};

// The check boxes of the options page and the key each one writes.
const TCfgCheck kChecks[] = {
    {"chkServerTime", "NoServerTime", "Ignore the server's time", "عدم الالتزام بوقت الخادم"},
    {"chkUseLogFile", "UseLogFile", "Use the log file", "استخدام ملف السجل"},
    {"chkUseDbUpgrades", "DoUpgrades", "Upgrade the database at start", "تحديث قاعدة البيانات عند البدء"},
    {"chkCostCenters", "UseCC", "Cost centres", "مراكز المراقبة"},
    {"chkProjects", "UseProjects", "Projects", "ادارة المشروعات"},
    {"chkCompanyImages", "UseCompanyImgs", "Use the attached pictures", "استخدام الصور المرفقة"},
    {"chkNoExportAll", "NoExport", "No export at all", "منع التصدير كليا"},
    {"chkNoExportCsv", "NoExport-CSV", "No CSV export", "منع تصدير CSV"},
    {"chkNoExportExcel", "NoExport-XLS", "No Excel export", "منع تصدير اكسيل"},
    {"chkNoExportJpg", "NoExport-JPG", "No JPG export", "منع تصدير JPG"},
    {"chkNoExportPdf", "NoExport-PDF", "No PDF export", "منع تصدير PDF"},
    {"chkUseToolbar", "UseToolbar", "Show the toolbar", "عرض شريط الأدوات"},
    {"chkNoBgImage", "NoBackImg", "No background picture", "لا تستخدم صورة للخلفية"},
};

// A widget's object name with its caption in both languages. ApplyTexts decodes the captions as
// UTF-8, so the source must stay in that encoding.
struct TCfgText
{
    const char *Name;
    const char *Latin;
    const char *Arabic;
};

// Captions for widgets that are not in kChecks. The two connection check boxes stand here because
// they have no plain key of their own to write. A row whose name matches no widget is skipped.
const TCfgText kTexts[] = {
    {"LblWorkFile", "Settings file", "ملف الاعدادات"},
    {"BtnSaveAs", "Save as", "حفظ باسم اخر"},
    {"GrpConn", "Connection data", "بيانات الاتصال"},
    {"BtnDelAll", "Delete all", "حذف الكل"},
    {"LblConName", "Name", "الاسم المعرف"},
    {"LblServer", "Server", "موقع الخادم"},
    {"LblPort", "Port", "منفذ الاتصال"},
    {"LblUser", "Server user", "مستخدم الخادم"},
    {"LblPass", "Password", "كلمة المرور"},
    {"LblDbId", "Database prefix", "بادئة قواعد البيانات"},
    {"chkActiveConn", "Active connection", "الوصلة النشطة"},
    {"chkConnAuto", "Save the active connection automatically", "حفظ آلي للوصلة النشطة"},
    {"BtnConnect", "Test the data", "اختبر صحة البيانات"},
    {"GrpExport", "Report export", "تصدير التقارير"},
    {"LblOtherPrinter", "Additional printer", "الطابعة الاضافية"},
    {"GrpWorkType", "The firm's trade", "نشاط المؤسسة"},
    {"LblWorkTypeNote", "A change of trade takes effect when the program is next started.",
     "يسري تغيير النشاط عند تشغيل البرنامج في المرة القادمة."},
    {"LblFont", "Font", "نمط الخط"},
    {"GrpBgImage", "Background picture", "صورة الخلفية"},
    {"LblBackImage", "Picture file", "ملف الصورة"},
    {"LblOther", "Manual settings", "اعدادات يدوية"},
    {"BtnApply", "Apply", "تطبيق التعديلات"},
    {"GrpAdmin", "Built-in administrator", "مدير النظام المدمج"},
    {"LblAdminName", "User name", "اسم المستخدم"},
    {"LblAdminPass", "Password", "كلمة المرور"},
    {"BtnSetAdmin", "Set", "تعيين"},
    {"BtnSave", "Save", "حفظ"},
    {"BtnClose", "Close", "خروج"},
};

// ApplyTexts matches these to the tabs by position, not by name, so the order must be that of the
// addTab calls and there must be a row for each tab.
const TCfgText kPages[] = {{"PageServers", "Data servers", "خوادم البيانات"},
                           {"PageOptions", "Program options", "خيارات البرنامج"},
                           {"PageUi", "User interface", "واجهة المستخدم"},
                           {"PageOther", "Other", "أخرى"}};

// Makes a label without text: the object name is what ApplyTexts later finds it by. With a buddy,
// the label's mnemonic key moves the focus to that widget; null means the label stands alone.
QLabel *NewLabel(QWidget *Parent, const char *Name, QWidget *Buddy)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    if (Buddy)
        l->setBuddy(Buddy);
    return l;
}

QLineEdit *NewEdit(QWidget *Parent, const char *Name)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    return e;
}

QCheckBox *NewCheck(QWidget *Parent, const char *Name)
{
    auto *c = new QCheckBox(Parent);
    c->setObjectName(QLatin1String(Name));
    return c;
}

QGroupBox *NewGroup(QWidget *Parent, const char *Name)
{
    auto *g = new QGroupBox(Parent);
    g->setObjectName(QLatin1String(Name));
    return g;
}

} // namespace

// Gives a reference to one shared function object, so assigning to the result replaces the dialog
// for each later caller. The function takes the save flag and a start folder, and returns the
// chosen path, or an empty string when the user cancels.
TCfgFileFunc &CfgFileDialog()
{
    static TCfgFileFunc f = [](bool Save, const QString &Dir) {
        QFileDialog d(nullptr, QString(), Dir, QLatin1String(kCfgFilter));
        const QStringList filters = d.nameFilters();
        if (Save) {
            // A title of the program's own: the toolkit's "Save As" reads badly in Arabic.
            d.setWindowTitle(IsR2L() ? QStringLiteral("حفظ ملف الإعدادات المحلية")
                                     : QStringLiteral("Save the local configuration file"));
            d.setAcceptMode(QFileDialog::AcceptSave);
            // Added when the typed name has no extension: "office" becomes "office.qdat", in step
            // with the filter selected below.
            d.setDefaultSuffix(QStringLiteral("qdat"));
            d.selectNameFilter(filters.value(2));
        } else {
            // Limits the choice to one file that exists, so that LoadFile is not handed a name
            // that was merely typed.
            d.setFileMode(QFileDialog::ExistingFile);
            d.selectNameFilter(filters.value(1));
        }
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };
    return f;
}

// Builds the widget tree only; captions come from ApplyTexts and signals from FormCreate. The
// object names are part of the contract, since the text and check box tables find their widgets by
// them.
TFrmLocalCfgEditor::TFrmLocalCfgEditor(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("FrmLocalCfgEditor"));
    // Closing destroys the form, and ShowLocalCfgEditor relies on that to end its event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    FCfg = std::make_unique<TLocalConfigEdit>();
    auto *root = new QVBoxLayout(ClientArea());

    auto *top = new QHBoxLayout();
    edtWorkFile = NewEdit(ClientArea(), "edtWorkFile");
    // The path is changed by loading a file or by choosing a save name, not by typing.
    edtWorkFile->setReadOnly(true);
    top->addWidget(NewLabel(ClientArea(), "LblWorkFile", edtWorkFile));
    top->addWidget(edtWorkFile, 1);
    BtnOpenFile = AdminButton(ClientArea(), "BtnOpenFile");
    BtnOpenFile->setText(QStringLiteral("..."));
    BtnSaveAs = AdminButton(ClientArea(), "BtnSaveAs");
    top->addWidget(BtnOpenFile);
    top->addWidget(BtnSaveAs);
    root->addLayout(top);

    Pages = new QTabWidget(ClientArea());
    Pages->setObjectName(QStringLiteral("Pages"));
    root->addWidget(Pages, 1);

    // Data servers
    auto *servers = new QWidget(Pages);
    servers->setObjectName(QStringLiteral("PageServers"));
    auto *sh = new QHBoxLayout(servers);
    auto *grpConn = NewGroup(servers, "GrpConn");
    auto *cl = new QVBoxLayout(grpConn);
    lstConnList = new QListWidget(grpConn);
    lstConnList->setObjectName(QStringLiteral("lstConnList"));
    cl->addWidget(lstConnList, 1);
    auto *cb = new QHBoxLayout();
    BtnAddConn = AdminButton(grpConn, "BtnAddConn");
    BtnAddConn->setText(QStringLiteral("+"));
    BtnDelConn = AdminButton(grpConn, "BtnDelConn");
    BtnDelConn->setText(QStringLiteral("-"));
    BtnDelAll = AdminButton(grpConn, "BtnDelAll");
    cb->addWidget(BtnAddConn);
    cb->addWidget(BtnDelConn);
    cb->addWidget(BtnDelAll);
    cl->addLayout(cb);
    sh->addWidget(grpConn);
    auto *form = new QGridLayout();
    EdtConName = NewEdit(servers, "EdtConName");
    EdtConName->setPlaceholderText(QStringLiteral("Default"));
    EdtServer = NewEdit(servers, "EdtServer");
    EdtServer->setPlaceholderText(QStringLiteral("localhost"));
    EdtPort = new QSpinBox(servers);
    EdtPort->setObjectName(QStringLiteral("EdtPort"));
    // QSpinBox starts with a range of 0 to 99 and clamps what setValue gives it. The wide range
    // lets a stored port such as 3306 appear unchanged.
    EdtPort->setRange(-2147483647, 2147483647);
    EdtUser = NewEdit(servers, "EdtUser");
    EdtUser->setPlaceholderText(QStringLiteral("root"));
    // The database password is never shown as text.
    EdtPass = NewEdit(servers, "EdtPass");
    EdtPass->setEchoMode(QLineEdit::Password);
    edtDbId = NewEdit(servers, "edtDbId");
    // Each label's object name with the field it belongs to. The order here is the order of the
    // rows on the page.
    const std::pair<const char *, QWidget *> rows[] = {{"LblConName", EdtConName}, {"LblServer", EdtServer},
                                                       {"LblPort", EdtPort},       {"LblUser", EdtUser},
                                                       {"LblPass", EdtPass},       {"LblDbId", edtDbId}};
    // The row counter runs on past the loop: the six fields take rows 0 to 5, the two check boxes
    // 6 and 7, the test button 8, and the stretch goes to row 9.
    int r = 0;
    for (const auto &[name, w] : rows) {
        form->addWidget(NewLabel(servers, name, w), r, 0);
        form->addWidget(w, r, 1);
        ++r;
    }
    chkActiveConn = NewCheck(servers, "chkActiveConn");
    chkConnAuto = NewCheck(servers, "chkConnAuto");
    chkConnAuto->setEnabled(false);
    BtnConnect = AdminButton(servers, "BtnConnect");
    form->addWidget(chkActiveConn, r++, 1);
    form->addWidget(chkConnAuto, r++, 1);
    form->addWidget(BtnConnect, r++, 1);
    form->setRowStretch(r, 1);
    sh->addLayout(form, 1);
    Pages->addTab(servers, QString());

    // Program options
    auto *options = new QWidget(Pages);
    options->setObjectName(QStringLiteral("PageOptions"));
    auto *ov = new QGridLayout(options);
    chkServerTime = NewCheck(options, "chkServerTime");
    chkUseLogFile = NewCheck(options, "chkUseLogFile");
    chkUseDbUpgrades = NewCheck(options, "chkUseDbUpgrades");
    chkCostCenters = NewCheck(options, "chkCostCenters");
    chkProjects = NewCheck(options, "chkProjects");
    chkCompanyImages = NewCheck(options, "chkCompanyImages");
    int o = 0;
    for (QCheckBox *c : {chkServerTime, chkUseLogFile, chkUseDbUpgrades, chkCostCenters, chkProjects, chkCompanyImages})
        ov->addWidget(c, o++, 0);
    auto *grpExport = NewGroup(options, "GrpExport");
    auto *ev = new QVBoxLayout(grpExport);
    chkNoExportAll = NewCheck(grpExport, "chkNoExportAll");
    chkNoExportCsv = NewCheck(grpExport, "chkNoExportCsv");
    chkNoExportExcel = NewCheck(grpExport, "chkNoExportExcel");
    chkNoExportJpg = NewCheck(grpExport, "chkNoExportJpg");
    chkNoExportPdf = NewCheck(grpExport, "chkNoExportPdf");
    for (QCheckBox *c : {chkNoExportAll, chkNoExportCsv, chkNoExportExcel, chkNoExportJpg, chkNoExportPdf})
        ev->addWidget(c);
    // Spans rows 0 to 3 of the second column, beside the first four of the six check boxes. The
    // printer row that follows starts at o = 6, so it does not run into the group.
    ov->addWidget(grpExport, 0, 1, 4, 1);
    CmbOtherPrinter = new QComboBox(options);
    CmbOtherPrinter->setObjectName(QStringLiteral("CmbOtherPrinter"));
    ov->addWidget(NewLabel(options, "LblOtherPrinter", CmbOtherPrinter), o, 0);
    ov->addWidget(CmbOtherPrinter, o++, 1);
    auto *grpWork = NewGroup(options, "GrpWorkType");
    auto *wv = new QVBoxLayout(grpWork);
    CmbWorkType = new QComboBox(grpWork);
    CmbWorkType->setObjectName(QStringLiteral("CmbWorkType"));
    wv->addWidget(CmbWorkType);
    // The trade's windows and menus are chosen at start: the switch says so where it is made.
    LblWorkTypeNote = NewLabel(grpWork, "LblWorkTypeNote", nullptr);
    LblWorkTypeNote->setWordWrap(true);
    wv->addWidget(LblWorkTypeNote);
    ov->addWidget(grpWork, o++, 0, 1, 2);
    ov->setRowStretch(o, 1);
    Pages->addTab(options, QString());

    // User interface
    auto *ui = new QWidget(Pages);
    ui->setObjectName(QStringLiteral("PageUi"));
    auto *uv = new QVBoxLayout(ui);
    lblScreenFont = NewLabel(ui, "lblScreenFont", nullptr);
    lblScreenFont->setFrameShape(QFrame::Box);
    // A plain label serves as the button for choosing a font. QLabel has no clicked signal, so
    // eventFilter handles the mouse release.
    lblScreenFont->setCursor(Qt::PointingHandCursor);
    uv->addWidget(NewLabel(ui, "LblFont", lblScreenFont));
    uv->addWidget(lblScreenFont);
    chkUseToolbar = NewCheck(ui, "chkUseToolbar");
    uv->addWidget(chkUseToolbar);
    auto *grpBg = NewGroup(ui, "GrpBgImage");
    auto *bv = new QVBoxLayout(grpBg);
    chkNoBgImage = NewCheck(grpBg, "chkNoBgImage");
    bv->addWidget(chkNoBgImage);
    // Holds the picture's path and its button together, so that one setEnabled call switches both
    // when the background picture is turned off.
    PanBgImage = new QWidget(grpBg);
    PanBgImage->setObjectName(QStringLiteral("PanBgImage"));
    auto *bh = new QHBoxLayout(PanBgImage);
    edtBackImage = NewEdit(PanBgImage, "edtBackImage");
    edtBackImage->setReadOnly(true);
    BtnBackImage = AdminButton(PanBgImage, "BtnBackImage");
    BtnBackImage->setText(QStringLiteral("..."));
    bh->addWidget(NewLabel(PanBgImage, "LblBackImage", edtBackImage));
    bh->addWidget(edtBackImage, 1);
    bh->addWidget(BtnBackImage);
    bv->addWidget(PanBgImage);
    uv->addWidget(grpBg);
    uv->addStretch(1);
    Pages->addTab(ui, QString());

    // Other
    auto *other = new QWidget(Pages);
    other->setObjectName(QStringLiteral("PageOther"));
    auto *xv = new QVBoxLayout(other);
    mmoOtherSettings = new QPlainTextEdit(other);
    mmoOtherSettings->setObjectName(QStringLiteral("mmoOtherSettings"));
    xv->addWidget(NewLabel(other, "LblOther", mmoOtherSettings));
    xv->addWidget(mmoOtherSettings, 1);
    BtnApply = AdminButton(other, "BtnApply");
    xv->addWidget(BtnApply, 0, Qt::AlignLeading);
    auto *grpAdmin = NewGroup(other, "GrpAdmin");
    auto *ah = new QHBoxLayout(grpAdmin);
    EdtAdminName = NewEdit(grpAdmin, "EdtAdminName");
    EdtAdminPass = NewEdit(grpAdmin, "EdtAdminPass");
    EdtAdminPass->setEchoMode(QLineEdit::Password);
    BtnSetAdmin = AdminButton(grpAdmin, "BtnSetAdmin");
    ah->addWidget(NewLabel(grpAdmin, "LblAdminName", EdtAdminName));
    ah->addWidget(EdtAdminName, 1);
    ah->addWidget(NewLabel(grpAdmin, "LblAdminPass", EdtAdminPass));
    ah->addWidget(EdtAdminPass, 1);
    ah->addWidget(BtnSetAdmin);
    xv->addWidget(grpAdmin);
    Pages->addTab(other, QString());

    auto *bottom = new QHBoxLayout();
    BtnSave = AdminButton(ClientArea(), "BtnSave");
    BtnClose = AdminButton(ClientArea(), "BtnClose");
    bottom->addStretch(1);
    bottom->addWidget(BtnSave);
    bottom->addWidget(BtnClose);
    bottom->addStretch(1);
    root->addLayout(bottom);
    resize(760, 520);
}

TFrmLocalCfgEditor::~TFrmLocalCfgEditor() = default;

void TFrmLocalCfgEditor::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9098;
    ADesignLang = loLatin;
}

// Connects the signals, then fills the form. The printer names must be in their list before
// FillControls runs, because it looks the stored printer up there.
void TFrmLocalCfgEditor::FormCreate()
{
    connect(BtnOpenFile, &QPushButton::clicked, this, [this] {
        const QString f = CfgFileDialog()(false, ProgramDataDir());
        if (!f.isEmpty())
            LoadFile(f);
    });
    connect(BtnSaveAs, &QPushButton::clicked, this, [this] { DoSaveAs(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { DoSave(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
    // The row is ignored while FFilling is raised, since FillControls and ShowConn then decide
    // what is shown.
    connect(lstConnList, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (!FFilling)
            ConnChosen(Row);
    });
    connect(BtnAddConn, &QPushButton::clicked, this, [this] { BtnAddConnClick(); });
    connect(BtnDelConn, &QPushButton::clicked, this, [this] { BtnDelConnClick(); });
    connect(BtnDelAll, &QPushButton::clicked, this, [this] { BtnDelAllClick(); });
    connect(BtnConnect, &QPushButton::clicked, this, [this] { BtnConnectClick(); });
    connect(BtnApply, &QPushButton::clicked, this, [this] { BtnApplyClick(); });
    connect(BtnSetAdmin, &QPushButton::clicked, this, [this] { BtnSetAdminClick(); });
    // clicked comes from the user alone, whereas toggled would also fire when ShowConn sets the
    // box for another connection and would change the active connection by mere browsing.
    connect(chkActiveConn, &QCheckBox::clicked, this, [this](bool On) {
        if (FConn && On)
            FCfg->SetActiveConnection(FConn);
    });
    // A box writes its key when the user clicks it; the background and picture boxes on
    // every change.
    for (const TCfgCheck &c : kChecks) {
        auto *box = findChild<QCheckBox *>(QLatin1String(c.Name));
        const QString key = QLatin1String(c.Key);
        // These two listen to toggled, so they also react when code changes them; for the
        // background box this keeps the picture panel in step. The FFilling test in the handler
        // stops FillControls from writing back what it has just read.
        const bool always = box == chkNoBgImage || box == chkCompanyImages;
        connect(box, always ? &QCheckBox::toggled : &QCheckBox::clicked, this, [this, box, key](bool On) {
            if (box == chkNoBgImage)
                PanBgImage->setEnabled(!On);
            if (!FFilling)
                FCfg->SetValue(key, On ? QStringLiteral("1") : QStringLiteral("0"));
        });
    }
    // activated fires for a choice by the user, not for setCurrentIndex, so showing a stored
    // printer does not store it again.
    connect(CmbOtherPrinter, &QComboBox::activated, this,
            [this](int i) { FCfg->SetOtherPrinter(CmbOtherPrinter->itemText(i)); });
    connect(CmbWorkType, &QComboBox::activated, this, [this](int i) { WorkTypeChosen(i); });
    connect(BtnBackImage, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), ProgramDataDir(),
                                                       QStringLiteral("All (*.jpg *.jpeg *.bmp);;JPEG Image File "
                                                                      "(*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)"));
        if (!f.isEmpty()) {
            FCfg->SetBackgroundImg(f);
            edtBackImage->setText(f);
        }
    });
    // The element type is spelled out because the fields are of different classes, line edits and
    // a spin box, from which no common type can be deduced. The filter reports the loss of focus,
    // which is when a field's text goes into FConn.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtConName, EdtServer, EdtPort, EdtUser, EdtPass, edtDbId})
        w->installEventFilter(this);
    lblScreenFont->installEventFilter(this);
    AddLangControls(loLatin, {EdtServer, EdtUser, EdtPass, edtDbId, EdtAdminName, EdtAdminPass});
    CmbOtherPrinter->addItems(QPrinterInfo::availablePrinterNames());
    chkActiveConn->setEnabled(false);
    ApplyTexts();
    // When no default file loads, the path box stays empty and the controls still show what FCfg
    // holds.
    if (FCfg->LoadDefaultFile())
        edtWorkFile->setText(FCfg->WorkFile());
    FillControls();
}

// The captions alone are not enough, because the trade names in CmbWorkType also depend on the
// language. Refilling drops the selected connection and puts back FCfg's text in the manual
// settings, so lines typed there but not applied are lost.
void TFrmLocalCfgEditor::LangChanged()
{
    ApplyTexts();
    FillControls();
}

void TFrmLocalCfgEditor::ApplyTexts()
{
    const bool ar = FLang == loArabic;
    const QString caption = ar ? QStringLiteral("محرر الاعدادات المحلية") : QStringLiteral("Local configuration editor");
    // As a child window the form shows its caption alone; without a parent the title starts with
    // the program's display name, as in "Name - Local configuration editor".
    setWindowTitle(parent() ? caption : QApplication::applicationDisplayName() + QStringLiteral(" - ") + caption);
    for (const TCfgText &t : kTexts)
        if (QWidget *w = findChild<QWidget *>(QLatin1String(t.Name)))
            SetCaption(w, QString::fromUtf8(ar ? t.Arabic : t.Latin));
    for (const TCfgCheck &c : kChecks)
        if (QWidget *w = findChild<QWidget *>(QLatin1String(c.Name)))
            SetCaption(w, QString::fromUtf8(ar ? c.Arabic : c.Latin));
    for (int i = 0; i < Pages->count(); ++i)
        Pages->setTabText(i, QString::fromUtf8(ar ? kPages[i].Arabic : kPages[i].Latin));
}

// Replaces the configuration in the editor with that of FileName and shows it. The work file
// changes only after a successful read, so after a failure a later save still goes to the earlier
// file.
bool TFrmLocalCfgEditor::LoadFile(const QString &FileName)
{
    if (!FCfg->LoadFromFile(FileName)) {
        MsgError(FLang == loArabic ? QStringLiteral("تعذرت قراءة الملف %1").arg(FileName)
                                    : QStringLiteral("The file %1 could not be read").arg(FileName));
        return false;
    }
    FCfg->SetWorkFile(FileName);
    edtWorkFile->setText(FileName);
    FillControls();
    return true;
}

// Shows the whole of FCfg in the controls, leaving no connection selected. It is called at the
// start, after a file is loaded and after a change of language.
void TFrmLocalCfgEditor::FillControls()
{
    // From here until the flag is lowered at the end, change signals must not write to FCfg. A
    // return added in between would leave the flag raised, and later edits would be ignored.
    FFilling = true;
    // Cleared before the list is rebuilt, because FillConnList leaves no row selected and ShowConn
    // must then show empty fields.
    FConn = nullptr;
    FillConnList();
    ShowConn();
    for (const TCfgCheck &c : kChecks)
        if (auto *box = findChild<QCheckBox *>(QLatin1String(c.Name)))
            box->setChecked(FCfg->GetValue(QLatin1String(c.Key)) == QLatin1String("1"));
    chkConnAuto->setChecked(FCfg->GetValue(QStringLiteral("Conn-Active")) == QLatin1String("1"));
    // Set here as well as in the toggled handler: toggled does not fire when the box already has
    // the wanted state, and the panel would then keep its old setting.
    PanBgImage->setEnabled(!chkNoBgImage->isChecked());
    edtBackImage->setText(FCfg->GetValue(QStringLiteral("BackgroundImg")));
    // findText gives -1 for a printer that is not installed here, which leaves the box with no
    // selection. The stored name stays in FCfg until the user picks another.
    CmbOtherPrinter->setCurrentIndex(CmbOtherPrinter->findText(FCfg->OtherPrinter()));
    QStringList manual;
    FCfg->GetManualOptions(manual);
    mmoOtherSettings->setPlainText(manual.join(QLatin1Char('\n')));
    const QString admin = FCfg->GetValue(QStringLiteral("BuiltInAdmin"));
    // The value has the form name:secret. The part before the first colon is shown, so "ops:abc"
    // gives "ops"; the secret is left out and the password box starts empty.
    EdtAdminName->setText(admin.section(QLatin1Char(':'), 0, 0));
    EdtAdminPass->clear();
    CmbWorkType->clear();
    const TProgWorkMode *modes = WTypeIds();
    // 0 stands for no trade key being set, so the search runs from 1 and the first key holding "1"
    // wins. If the keys of entries 2 and 3 both hold "1", entry 2 is chosen, because chosen is no
    // longer 0 when 3 is reached.
    int chosen = 0;
    for (int i = 0; i < modes->Count(); ++i) {
        CmbWorkType->addItem(FLang == loArabic ? modes->NameA(i) : modes->NameL(i));
        if (chosen == 0 && i > 0 && FCfg->GetValue(modes->GetIds(i)) == QLatin1String("1"))
            chosen = i;
    }
    CmbWorkType->setCurrentIndex(chosen);
    ShowFontSample();
    FFilling = false;
}

// Shows the stored font on the label both as text and as its own look. An empty name or a size of
// 0 or less leaves that property of the label's current font as it is.
void TFrmLocalCfgEditor::ShowFontSample()
{
    const QString name = FCfg->ScreenFont();
    const int size = FCfg->ScreenFontSize();
    const bool bold = FCfg->ScreenFontBold();
    // The arg call with three strings fills all the places in one pass, so a percent sign followed
    // by a digit in a font name is not taken for another place.
    lblScreenFont->setText(QStringLiteral("عينة من الخط المستخدم في الشاشات : %1, %2, %3")
                               .arg(name, QString::number(size), bold ? QStringLiteral("Bold") : QStringLiteral("Normal")));
    QFont f = lblScreenFont->font();
    if (!name.isEmpty())
        f.setFamily(name);
    if (size > 0)
        f.setPointSize(size);
    f.setBold(bold);
    lblScreenFont->setFont(f);
}

// Rebuilds the rows in the order of the connection list, so a row number equals a connection's
// Index(); ConnChosen and ConnFieldLeft depend on this.
void TFrmLocalCfgEditor::FillConnList()
{
    // Clearing the list and setting the row would otherwise emit currentRowChanged and call
    // ConnChosen halfway through. The callers set FConn themselves.
    const QSignalBlocker quiet(lstConnList);
    lstConnList->clear();
    const TConnParamList &list = FCfg->ConnParamList();
    for (int i = 0; i < list.Count(); ++i)
        lstConnList->addItem(list.GetItems(i)->ConnectionName());
    lstConnList->setCurrentRow(-1);
}

// Copies FConn into the fields, or empties them when there is none. It writes nothing to the
// connection.
void TFrmLocalCfgEditor::ShowConn()
{
    // The former state is put back at the end instead of false, because FillControls calls this
    // with the flag already raised and still needs it afterwards.
    const bool was = FFilling;
    FFilling = true;
    EdtConName->setText(FConn ? FConn->ConnectionName() : QString());
    EdtServer->setText(FConn ? FConn->DbServer() : QString());
    EdtUser->setText(FConn ? FConn->DbUser() : QString());
    EdtPass->setText(FConn ? FConn->DbPass() : QString());
    EdtPort->setValue(FConn ? FConn->DbPort() : 0);
    edtDbId->setText(FConn ? FConn->DbId() : QString());
    chkActiveConn->setEnabled(FConn != nullptr);
    // Conn-Active holds the connection's number counted from 1: the connection with Index() 0 is
    // active when the value is "1", the next when it is "2".
    chkActiveConn->setChecked(FConn && FCfg->GetValue(QStringLiteral("Conn-Active")) == QString::number(FConn->Index() + 1));
    FFilling = was;
}

// Row is -1 when nothing is selected, and FConn then becomes null, which empties the fields and
// disables the active box.
void TFrmLocalCfgEditor::ConnChosen(int Row)
{
    FConn = Row >= 0 ? FCfg->ConnParamList().GetItems(Row) : nullptr;
    ShowConn();
}

// Stores one field in the selected connection. It does nothing without a connection, during
// filling, or when Field is some other widget or null, so callers may pass whatever has the focus.
void TFrmLocalCfgEditor::ConnFieldLeft(QWidget *Field)
{
    if (!FConn || FFilling)
        return;
    if (Field == EdtConName) {
        FConn->SetName(EdtConName->text());
        // The list shows the name too, so its row is changed in place; rebuilding the list would
        // lose the selection.
        if (QListWidgetItem *it = lstConnList->item(FConn->Index()))
            it->setText(EdtConName->text());
    } else if (Field == EdtServer) {
        FConn->SetDbServer(EdtServer->text());
    } else if (Field == EdtUser) {
        FConn->SetDbUser(EdtUser->text());
    } else if (Field == EdtPass) {
        FConn->SetDbPass(EdtPass->text());
    } else if (Field == EdtPort) {
        FConn->SetDbPort(EdtPort->value());
    } else if (Field == edtDbId) {
        FConn->SetDbId(edtDbId->text());
    }
}

// Serves two purposes: a connection field that loses the focus is stored, and a click on the font
// sample opens the font dialog. The focus event is still passed on, since the field needs it for
// its own work.
bool TFrmLocalCfgEditor::eventFilter(QObject *Watched, QEvent *e)
{
    if (e->type() == QEvent::FocusOut)
        if (auto *w = qobject_cast<QWidget *>(Watched); w && w != lblScreenFont)
            ConnFieldLeft(w);
    if (Watched == lblScreenFont && e->type() == QEvent::MouseButtonRelease) {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, lblScreenFont->font(), this);
        if (ok) {
            FCfg->SetScreenFont(f.family());
            // pointSize() is -1 for a font whose size was set in pixels; ShowFontSample then
            // leaves the label's size alone.
            FCfg->SetScreenFontSize(f.pointSize());
            FCfg->SetScreenFontBold(f.bold());
            ShowFontSample();
        }
        // The release has been dealt with, also when the dialog was cancelled, so the label does
        // not get it.
        return true;
    }
    return TBaseForm::eventFilter(Watched, e);
}

// Adds a connection with default values and selects it for editing.
void TFrmLocalCfgEditor::BtnAddConnClick()
{
    TConnParams *p = FCfg->ConnParamList().AddItem();
    p->UseDefault();
    p->SetDbId(AppConsts::DbId);
    FillConnList();
    // FillConnList's own blocker ended when it returned, so the selection needs another. FConn is
    // then set directly: with two connections present the new one has Index() 2, and row 2 is
    // selected.
    const QSignalBlocker quiet(lstConnList);
    lstConnList->setCurrentRow(p->Index());
    FConn = p;
    ShowConn();
}

void TFrmLocalCfgEditor::BtnDelConnClick()
{
    if (!FConn)
        return;
    // The connection is removed before FConn is cleared, because its index is needed for the call.
    // After that the pointer must not be used, and the rows behind it move up by one, so the list
    // is rebuilt.
    FCfg->ConnParamList().Delete(FConn->Index());
    FConn = nullptr;
    FillConnList();
    ShowConn();
}

void TFrmLocalCfgEditor::BtnDelAllClick()
{
    FCfg->ConnParamList().Clear();
    // FConn pointed into the list just emptied, so it has to go before ShowConn reads it.
    FConn = nullptr;
    FillConnList();
    ShowConn();
}

// Tries the selected connection with an engine of its own, made for this call. Server, user,
// password and port are passed on but not the database prefix, so a success says that the login
// works, not that a database exists.
void TFrmLocalCfgEditor::BtnConnectClick()
{
    if (!FConn)
        return;
    // Takes in a field that still has the focus, for when the button was triggered without taking
    // it; otherwise the test would use the old value.
    ConnFieldLeft(focusWidget());
    TEngineMySql engine;
    engine.SetServerName(FConn->DbServer());
    engine.SetUserName(FConn->DbUser());
    engine.SetPassward(FConn->DbPass());
    engine.SetPort(FConn->DbPort());
    // The test shows its own outcome; the engine's error dialog stays out of it.
    engine.OnError = [](QObject *, int, const QString &, bool &Cancel) { Cancel = true; };
    // A failure can arrive in two ways, as an exception or as a connection that is simply not
    // open. Connected() decides the outcome, and the exception's text is preferred over
    // LastErrorMsg() when there is one.
    QString error;
    try {
        engine.Connect();
    } catch (const std::exception &ex) {
        error = QString::fromUtf8(ex.what());
    }
    if (engine.Connected())
        MsgBox(FLang == loArabic ? QStringLiteral("تم الاتصال") : QStringLiteral("Connected"), {msbOk}, msiInformation);
    else
        // What failed and what to check, then the server's or client library's own words.
        MsgError(TAppBaseHelper::WithDetail(
            FLang == loArabic ? QStringLiteral("تعذر الاتصال بخادم قاعدة البيانات: تأكد من اسم الخادم والمنفذ واسم "
                                               "المستخدم وكلمة المرور، ومن أن الخادم يعمل.")
                              : QStringLiteral("No connection to the database server could be made: check the server's "
                                               "name, the port, the user name and the password, and that the server "
                                               "is running."),
            error.isEmpty() ? engine.LastErrorMsg() : error));
    engine.DisConnect();
}

// Keeps at most one trade key set. With four entries, choosing 2 removes the keys of 1 and 3 and
// sets that of 2 to "1"; choosing 0 removes all three, which FillControls reads back as entry 0.
void TFrmLocalCfgEditor::WorkTypeChosen(int Index)
{
    const TProgWorkMode *modes = WTypeIds();
    for (int i = 1; i < modes->Count(); ++i)
        if (i != Index)
            FCfg->RemoveValue(modes->GetIds(i));
    if (Index > 0)
        FCfg->SetValue(modes->GetIds(Index), QStringLiteral("1"));
}

void TFrmLocalCfgEditor::BtnApplyClick()
{
    // Empty lines are dropped, so "A=1", a blank line and "B=2" go in as two options. Until this
    // button is pressed, the typed text is not part of what gets saved.
    FCfg->SetManualOptions(mmoOtherSettings->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

void TFrmLocalCfgEditor::BtnSetAdminClick()
{
    const QString name = EdtAdminName->text().trimmed();
    // A colon in the name is refused because it separates the name from the secret: "a:b" would be
    // read back as "a". The name is trimmed, but the password is taken exactly as typed.
    if (name.isEmpty() || name.contains(QLatin1Char(':')) || EdtAdminPass->text().isEmpty()) {
        MsgError(FLang == loArabic ? QStringLiteral("اكتب اسم المستخدم وكلمة المرور")
                                   : QStringLiteral("Type the user name and the password"));
        return;
    }
    FCfg->SetValue(QStringLiteral("BuiltInAdmin"), name + QLatin1Char(':') + TUserPassword::MakeSecret(EdtAdminPass->text()));
    // What is stored is the result of MakeSecret, so the typed password is not kept in the box.
    EdtAdminPass->clear();
}

// The common end of both save commands: stores the field being edited, writes the file and reports
// the outcome. DoSave and DoSaveAs pass the result on, and closeEvent uses it to decide whether
// the form may close.
bool TFrmLocalCfgEditor::SaveTo(const QString &FileName)
{
    // A save started from the keyboard may leave the focus in a field, whose text would then be
    // missing from the file.
    ConnFieldLeft(focusWidget());
    const bool ok = FCfg->Save(FileName);
    // The editor also runs before any company is reached: its own texts, in its language.
    const bool ar = FLang == loArabic;
    if (ok)
        MsgBox(ar ? QStringLiteral("تم الحفظ") : QStringLiteral("Saved"), {msbOk}, msiInformation);
    else
        MsgError(ar ? QStringLiteral("تعذر حفظ الملف %1").arg(FileName) : QStringLiteral("The file %1 could not be saved").arg(FileName));
    return ok;
}

// Saves to the current work file, asking for a name when there is none; a name of blanks alone
// counts as none. Cancelling the dialog returns false, which keeps the form open when the save
// came from closing.
bool TFrmLocalCfgEditor::DoSave()
{
    QString file = FCfg->WorkFile();
    if (file.trimmed().isEmpty()) {
        file = CfgFileDialog()(true, ProgramDataDir());
        if (file.isEmpty())
            return false;
        FCfg->SetWorkFile(file);
        edtWorkFile->setText(file);
    }
    return SaveTo(file);
}

bool TFrmLocalCfgEditor::DoSaveAs()
{
    const QString file = CfgFileDialog()(true, ProgramDataDir());
    if (file.isEmpty())
        return false;
    // The editor goes on with the file it had.
    const QString kept = FCfg->WorkFile();
    const bool ok = SaveTo(file);
    FCfg->SetWorkFile(kept);
    return ok;
}

// Asks only when FCfg reports changes. Cancel, or Yes followed by a save that failed or was called
// off, keeps the form open; No closes it and drops the changes. DoSave runs only after Yes,
// because the test stops at the first part that settles it.
void TFrmLocalCfgEditor::closeEvent(QCloseEvent *e)
{
    if (FCfg->Modified()) {
        const TMsgBoxButton a = MsgYNC(FLang == loArabic ? QStringLiteral("تم تعديل البيانات.\\nهل تريد الحفظ؟")
                                                         : QStringLiteral("Data modified. \\nDo you want to save?"));
        if (a == msbCancel || (a == msbYes && !DoSave())) {
            e->ignore();
            return;
        }
    }
    TBaseForm::closeEvent(e);
}

namespace {

// The editor as the whole program: shown as the main window, the program runs until it closes.
void ShowLocalCfgEditor()
{
    // The form deletes itself on close, so a plain pointer could be left dangling; QPointer turns
    // null when the form is destroyed.
    QPointer<TFrmLocalCfgEditor> f = MakeForm<TFrmLocalCfgEditor>();
    f->setLayoutDirection(QApplication::layoutDirection());
    f->show();
    QEventLoop loop;
    // Connected before the loop starts, so that the form's destruction ends the loop and lets this
    // function return. Without this link the function would go on waiting after the window had
    // gone.
    QObject::connect(f, &QObject::destroyed, &loop, &QEventLoop::quit);
    // If the form is already gone, its destroyed signal has passed and nothing would end the loop,
    // so it is not started.
    if (f)
        loop.exec();
}

} // namespace

// Has to run before the form is asked for by its class name or through FShowLocalCfgEditor, as it
// sets up both ways in.
void RegisterLocalCfgEditor()
{
    RegisterFormClass<TFrmLocalCfgEditor>(QStringLiteral("TFrmLocalCfgEditor"), false);
    FShowLocalCfgEditor = ShowLocalCfgEditor;
}
