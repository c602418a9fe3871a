/*
 * Edits the company's record, the branches' records and the pictures of the branches. A shared
 * editor builds the fields, writes typed text straight into the record its derived window
 * supplies, and saves that record. The company window supplies the application's own company
 * object, while the branches window owns one record and loads the branch of the selected list row
 * into it, settling unsaved edits before it moves on. The picture window stands apart and keeps
 * the images of one branch at a time. The same unit also posts or withdraws the main window's
 * notice about the company's VAT number, which is checked again after each successful save.
 */
#include "admin/company/CompanyForms.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>

#include "admin/ToolWidgets.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/ComponentProps.h"
#include "appcore/admin/AddressEdit.h"
#include "appcore/admin/CompanyData.h"
#include "appcore/admin/ExecLongQuery.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainNotices.h"
#include "controls/MsgBox.h"
#include "documents/CacheLists.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractDbEngine.h"
#include "trade/Customer.h"

namespace {

// One row of the caption table: ApplyTexts finds a child widget by Name and gives it the Latin or
// the Arabic text, which Tr reads as UTF-8.
struct TEdText
{
    const char *Name;
    const char *Latin;
    const char *Arabic;
};

// The labels of the fields (named "Lbl" + the field's name without its prefix).
const TEdText kFieldTexts[] = {
    {"LblCode", "Code", "الكود"},
    {"LblNameA", "Arabic name", "الاسم العربي"},
    {"LblNameL", "Latin name", "الاسم اللاتيني"},
    {"LblActivityA", "Arabic activity", "النشاط عربي"},
    {"LblActivityL", "Latin activity", "النشاط لاتيني"},
    {"LblCRN", "Commercial register", "السجل التجاري"},
    {"LblTaxFile", "Tax number", "الرقم الضريبي"},
    {"LblPhone", "Phone", "الهاتف"},
    {"LblFax", "Fax", "الفاكس"},
    {"LblEmail", "E-mail", "بريد الكتروني"},
    {"LblWeb", "Web site", "موقع الانترنت"},
    {"LblAddressA", "Arabic address", "العنوان العربي"},
    {"LblAddressL", "Latin address", "العنوان اللاتيني"},
    {"LblLogo", "Logo", "الشعار"},
    {"LblDbName", "Database", "قاعدة البيانات"},
    {"BtnBasic", "Basic data", "بيانات أساسية"},
    {"BtnMore", "Additional data", "بيانات اضافية"},
    {"BtnAddress", "National address", "العنوان الوطني"},
    {"BtnOpenLogo", "Open", "فتح"},
    {"BtnClearLogo", "Clear", "مسح"},
    {"BtnAdd", "Add", "اضافة"},
    {"BtnDel", "Delete", "حذف"},
    {"BtnSave", "Save", "حفظ"},
    {"BtnCancel", "Cancel", "الغاء الأمر"},
};

// Not tied to a widget: BtnDelClick hands the two texts to Tr and shows the result in an error
// box.
const TEdText kHasUnits{"", "This branch has e-invoicing units; it cannot be deleted",
                        "هذا الفرع له وحدات فوترة إلكترونية ولا يمكن حذفه"};

// Null while the application engine does not exist, so the callers here test the result before
// they query.
TAbstractDbEngine *Db()
{
    return AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
}

// MaxLength 0 keeps the default limit of QLineEdit, as for the read-only database name. A positive
// value limits typing and also cuts text set by code: with 11, as for EdtCRN, a stored value of 13
// characters is shown as its first 11, while the record keeps all 13 until the user types.
QLineEdit *NewEdit(QWidget *Parent, const char *Name, int MaxLength)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    if (MaxLength > 0)
        e->setMaxLength(MaxLength);
    return e;
}

// Whether the branch has e-invoicing units (their keys and certificates are the branch's).
bool BranchHasUnits(int BranchId)
{
    TAbstractDbEngine *e = Db();
    if (!e)
        return false;
    // The table is looked up in the current database first, because counting rows in a table that
    // does not exist would be a failed query. Without the table the branch counts as having no
    // units.
    const QVariant table = e->GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                                      "table_schema=DATABASE() AND table_name='zatca_egs_data'"));
    if (table.toInt() == 0)
        return false;
    return e->GetValue(QStringLiteral("SELECT COUNT(*) FROM zatca_egs_data WHERE BranchId=%1").arg(BranchId)).toInt() > 0;
}

// A name as a list shows it: a record named in the other language only by that name.
QString shownName(const QString &Own, const QString &Other)
{
    // A name of blanks only counts as missing: with Own as two spaces and Other as "Main" the list
    // shows "Main".
    return Own.trimmed().isEmpty() ? Other : Own;
}

} // namespace

// ---------------------------------------------------------------------------------
// The editor

TFrm_DataEditor::TFrm_DataEditor(QWidget *AOwner) : TBaseForm(AOwner)
{
    // The window is destroyed once a close is accepted, so closeEvent has to settle unsaved edits
    // before it lets the close through.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *root = new QVBoxLayout(ClientArea());
    auto *body = new QHBoxLayout();
    root->addLayout(body, 1);

    // The branch panel is built for both derived windows so that the shared code can use
    // lstBranches. The company window hides it and leaves the list empty, so the list steps in
    // DoSave find no row there.
    PanBranches = new QWidget(ClientArea());
    PanBranches->setObjectName(QStringLiteral("PanBranches"));
    PanBranches->setFixedWidth(200);
    auto *bl = new QVBoxLayout(PanBranches);
    bl->setContentsMargins(0, 0, 0, 0);
    lstBranches = new QListWidget(PanBranches);
    lstBranches->setObjectName(QStringLiteral("lstBranches"));
    bl->addWidget(lstBranches, 1);
    auto *bb = new QHBoxLayout();
    BtnAdd = AdminButton(PanBranches, "BtnAdd");
    BtnDel = AdminButton(PanBranches, "BtnDel");
    bb->addWidget(BtnAdd);
    bb->addWidget(BtnDel);
    bl->addLayout(bb);
    body->addWidget(PanBranches);

    auto *right = new QVBoxLayout();
    auto *speed = new QHBoxLayout();
    BtnBasic = AdminButton(ClientArea(), "BtnBasic");
    BtnMore = AdminButton(ClientArea(), "BtnMore");
    // The two buttons act as page tabs but belong to no button group, so each click handler has to
    // set its own mark and clear the other one.
    BtnBasic->setCheckable(true);
    BtnMore->setCheckable(true);
    BtnBasic->setChecked(true);
    speed->addWidget(BtnBasic);
    speed->addWidget(BtnMore);
    speed->addStretch(1);
    right->addLayout(speed);
    Pages = new QStackedWidget(ClientArea());
    Pages->setObjectName(QStringLiteral("Pages"));
    right->addWidget(Pages, 1);
    body->addLayout(right, 1);

    auto label = [](QWidget *Parent, const char *Name, QWidget *Buddy) {
        auto *l = new QLabel(Parent);
        l->setObjectName(QLatin1String(Name));
        l->setBuddy(Buddy);
        return l;
    };

    FPageBasic = new QWidget(Pages);
    FPageBasic->setObjectName(QStringLiteral("PageBasic"));
    auto *g = new QGridLayout(FPageBasic);
    EdtCode = NewEdit(FPageBasic, "EdtCode", 40);
    EdtNameA = NewEdit(FPageBasic, "EdtNameA", 60);
    EdtNameL = NewEdit(FPageBasic, "EdtNameL", 60);
    EdtActivityA = NewEdit(FPageBasic, "EdtActivityA", 60);
    EdtActivityL = NewEdit(FPageBasic, "EdtActivityL", 60);
    EdtCRN = NewEdit(FPageBasic, "EdtCRN", 11);
    EdtTaxFile = NewEdit(FPageBasic, "EdtTaxFile", 16);
    EdtPhone = NewEdit(FPageBasic, "EdtPhone", 20);
    EdtFax = NewEdit(FPageBasic, "EdtFax", 20);
    EdtAddressA = NewEdit(FPageBasic, "EdtAddressA", 80);
    EdtAddressL = NewEdit(FPageBasic, "EdtAddressL", 80);
    // The order here is the order on the page. A new field needs its pair here, its caption in
    // kFieldTexts, its place in the edit list of FormCreate, and a line each in FieldEdited and
    // DisplayData.
    const std::pair<const char *, QLineEdit *> basic[] = {
        {"LblCode", EdtCode},         {"LblNameA", EdtNameA}, {"LblNameL", EdtNameL}, {"LblActivityA", EdtActivityA},
        {"LblActivityL", EdtActivityL}, {"LblCRN", EdtCRN},     {"LblTaxFile", EdtTaxFile}, {"LblPhone", EdtPhone},
        {"LblFax", EdtFax},           {"LblAddressA", EdtAddressA}, {"LblAddressL", EdtAddressL}};
    int r = 0;
    for (const auto &[name, edit] : basic) {
        QLabel *l = label(FPageBasic, name, edit);
        // Kept because the company window hides this label together with its field.
        if (edit == EdtCode)
            LblCode = l;
        g->addWidget(l, r, 0);
        g->addWidget(edit, r, 1);
        ++r;
    }
    // The 11 pairs fill rows 0 to 10, so r is 11 here and that empty row takes the spare height.
    g->setRowStretch(r, 1);
    Pages->addWidget(FPageBasic);

    FPageMore = new QWidget(Pages);
    FPageMore->setObjectName(QStringLiteral("PageMore"));
    auto *m = new QGridLayout(FPageMore);
    // The prefix stands in a read-only box of its own and is not connected to FieldEdited, so only
    // the text of EdtWeb reaches the record.
    EdtHttp = NewEdit(FPageMore, "EdtHttp", 0);
    EdtHttp->setText(QStringLiteral("http://"));
    EdtHttp->setReadOnly(true);
    EdtHttp->setFixedWidth(60);
    EdtWeb = NewEdit(FPageMore, "EdtWeb", 30);
    EdtEmail = NewEdit(FPageMore, "EdtEmail", 30);
    auto *web = new QHBoxLayout();
    web->addWidget(EdtHttp);
    web->addWidget(EdtWeb, 1);
    m->addWidget(label(FPageMore, "LblWeb", EdtWeb), 0, 0);
    m->addLayout(web, 0, 1);
    m->addWidget(label(FPageMore, "LblEmail", EdtEmail), 1, 0);
    m->addWidget(EdtEmail, 1, 1);
    BtnAddress = AdminButton(FPageMore, "BtnAddress");
    m->addWidget(BtnAddress, 2, 1, Qt::AlignLeading);
    // The five free fields take grid rows 3 to 7, which leaves row 8 to the logo. Their names
    // count from 1: index 0 is EdCustom1 with LblCustom1, the name by which ApplyTexts finds the
    // label.
    for (int i = 0; i < 5; ++i) {
        // The converted name lives until the end of this statement, which is long enough because
        // NewEdit passes it to setObjectName at once and keeps no pointer to it.
        EdCustom[i] = NewEdit(FPageMore, QStringLiteral("EdCustom%1").arg(i + 1).toLatin1().constData(), 0);
        auto *l = new QLabel(FPageMore);
        l->setObjectName(QStringLiteral("LblCustom%1").arg(i + 1));
        l->setBuddy(EdCustom[i]);
        m->addWidget(l, 3 + i, 0);
        m->addWidget(EdCustom[i], 3 + i, 1);
    }
    Image1 = new QLabel(FPageMore);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(120, 90);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    BtnOpenLogo = AdminButton(FPageMore, "BtnOpenLogo");
    BtnClearLogo = AdminButton(FPageMore, "BtnClearLogo");
    auto *logo = new QHBoxLayout();
    logo->addWidget(Image1);
    auto *lb = new QVBoxLayout();
    lb->addWidget(BtnOpenLogo);
    lb->addWidget(BtnClearLogo);
    lb->addStretch(1);
    logo->addLayout(lb);
    logo->addStretch(1);
    m->addWidget(label(FPageMore, "LblLogo", Image1), 8, 0, Qt::AlignTop);
    m->addLayout(logo, 8, 1);
    m->setRowStretch(9, 1);
    Pages->addWidget(FPageMore);

    auto *db = new QHBoxLayout();
    EdtDbName = NewEdit(ClientArea(), "EdtDbName", 0);
    EdtDbName->setReadOnly(true);
    LblDbName = label(ClientArea(), "LblDbName", EdtDbName);
    db->addWidget(LblDbName);
    db->addWidget(EdtDbName, 1);
    root->addLayout(db);

    auto *bottom = new QHBoxLayout();
    BtnSave = AdminButton(ClientArea(), "BtnSave");
    BtnCancel = AdminButton(ClientArea(), "BtnCancel");
    bottom->addStretch(1);
    bottom->addWidget(BtnSave);
    bottom->addWidget(BtnCancel);
    bottom->addStretch(1);
    root->addLayout(bottom);
    resize(720, 480);
}

// Lets a derived window add widgets under the list and its buttons, as TAdmin_FrmBranches does for
// the sales region and the cash customer.
QLayout *TFrm_DataEditor::BranchPanelLayout() const
{
    return PanBranches->layout();
}

// Chooses by FLang at the moment of the call, so a text already on screen changes only when
// ApplyTexts runs again. A language other than Arabic gets the Latin text.
QString TFrm_DataEditor::Tr(const char *Latin, const char *Arabic) const
{
    return QString::fromUtf8(FLang == loArabic ? Arabic : Latin);
}

void TFrm_DataEditor::FormCreate()
{
    connect(BtnBasic, &QPushButton::clicked, this, [this] { ShowBasicPage(); });
    connect(BtnMore, &QPushButton::clicked, this, [this] {
        Pages->setCurrentWidget(FPageMore);
        BtnMore->setChecked(true);
        BtnBasic->setChecked(false);
    });
    // Without a change in the record the click does nothing, so neither the check nor the saved
    // message appears.
    connect(BtnSave, &QPushButton::clicked, this, [this] {
        if (WorkData() && WorkData()->Modified())
            DoSave();
    });
    // close() passes through closeEvent, so this button also asks about unsaved edits instead of
    // dropping them.
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnOpenLogo, &QPushButton::clicked, this, [this] { BtnOpenLogoClick(); });
    connect(BtnClearLogo, &QPushButton::clicked, this, [this] { BtnClearLogoClick(); });
    connect(BtnAddress, &QPushButton::clicked, this, [this] { BtnAddressClick(); });
    // Only what the user types reaches the record: filling the fields changes nothing.
    QList<QLineEdit *> edits{EdtCode, EdtNameA, EdtNameL, EdtActivityA, EdtActivityL, EdtCRN, EdtTaxFile,
                             EdtPhone, EdtFax, EdtEmail, EdtWeb, EdtAddressA, EdtAddressL};
    for (QLineEdit *c : EdCustom)
        edits << c;
    // QLineEdit sends textEdited for typing but not for setText, unlike textChanged. With
    // textChanged, DisplayData would write the values it shows back into the record while it is
    // still filling the form.
    for (QLineEdit *e : edits)
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString &Text) { FieldEdited(e, Text); });
    AddTabControls({EdtCode, EdtNameA, EdtNameL, EdtActivityA, EdtActivityL, EdtCRN, EdtTaxFile, EdtPhone, EdtFax,
                    EdtEmail, EdtWeb, EdtAddressA, EdtAddressL});
    AddLangControls(loArabic, {EdtNameA, EdtActivityA, EdtAddressA});
    AddLangControls(loLatin, {EdtCode, EdtNameL, EdtActivityL, EdtCRN, EdtTaxFile, EdtPhone, EdtFax, EdtEmail, EdtWeb,
                              EdtAddressL});
    ApplyTexts();
    // AdjustDisplay has to come before GetWorkData: the branches window fills its list in the
    // first and loads the branch of row 0 in the second. The other way round the list would still
    // be empty and the form would open without a branch.
    AdjustDisplay();
    if (GetWorkData())
        DisplayData();
}

void TFrm_DataEditor::ShowBasicPage()
{
    Pages->setCurrentWidget(FPageBasic);
    BtnBasic->setChecked(true);
    BtnMore->setChecked(false);
}

void TFrm_DataEditor::LangChanged()
{
    ApplyTexts();
}

// Widgets are found by object name at run time, so a name in kFieldTexts must match the one given
// in a constructor. A name that finds no widget is passed over without a message.
void TFrm_DataEditor::ApplyTexts()
{
    for (const TEdText &t : kFieldTexts)
        if (QWidget *w = findChild<QWidget *>(QLatin1String(t.Name)))
            SetCaption(w, Tr(t.Latin, t.Arabic));
    for (int i = 0; i < 5; ++i)
        if (auto *l = findChild<QLabel *>(QStringLiteral("LblCustom%1").arg(i + 1)))
            l->setText(Tr("Additional data - ", "بيانات اضافية - ") + QString::number(i + 1));
}

// Sends the new text to the setter of the field it came from, so the record follows the screen at
// each edit and DoSave need not read the fields. A field that matches none of the named ones is
// looked up among the five free fields, whose setter takes the index 0 to 4.
void TFrm_DataEditor::FieldEdited(QLineEdit *Edit, const QString &Text)
{
    TCompanyBranchData *d = WorkData();
    if (!d)
        return;
    if (Edit == EdtCode)
        d->SetCode(Text);
    else if (Edit == EdtNameA)
        d->Names().SetA(Text);
    else if (Edit == EdtNameL)
        d->Names().SetL(Text);
    else if (Edit == EdtActivityA)
        d->Activity().SetA(Text);
    else if (Edit == EdtActivityL)
        d->Activity().SetL(Text);
    else if (Edit == EdtCRN)
        d->SetCRN(Text);
    else if (Edit == EdtTaxFile)
        d->SetTaxFile(Text);
    else if (Edit == EdtPhone)
        d->SetPhone(Text);
    else if (Edit == EdtFax)
        d->SetFax(Text);
    else if (Edit == EdtEmail)
        d->SetEmail(Text);
    else if (Edit == EdtWeb)
        d->SetWeb(Text);
    else if (Edit == EdtAddressA)
        d->Address().SetA(Text);
    else if (Edit == EdtAddressL)
        d->Address().SetL(Text);
    else
        for (int i = 0; i < 5; ++i)
            if (Edit == EdCustom[i])
                d->SetCustomFlds(i, Text);
}

// Copies the record into the fields. setText also replaces what the previous record left behind,
// so the same fields can serve one branch after another.
void TFrm_DataEditor::DisplayData()
{
    TCompanyBranchData *d = WorkData();
    if (!d)
        return;
    EdtCode->setText(d->Code());
    EdtNameA->setText(d->Names().A());
    EdtNameL->setText(d->Names().L());
    EdtActivityA->setText(d->Activity().A());
    EdtActivityL->setText(d->Activity().L());
    EdtCRN->setText(d->CRN());
    EdtTaxFile->setText(d->TaxFile());
    EdtPhone->setText(d->Phone());
    EdtFax->setText(d->Fax());
    EdtEmail->setText(d->Email());
    EdtWeb->setText(d->Web());
    EdtAddressA->setText(d->Address().A());
    EdtAddressL->setText(d->Address().L());
    for (int i = 0; i < 5; ++i)
        EdCustom[i]->setText(d->GetCustomFlds(i));
    ShowLogo();
    // Filling is done and the record now counts as unmodified; from here on an edit makes Save act
    // and makes leaving ask. This also holds for a new branch, which BtnAddClick shows right after
    // AddNew.
    d->ResetModified();
}

void TFrm_DataEditor::ShowLogo()
{
    TCompanyBranchData *d = WorkData();
    // A null image clears the label whatever Sz returns. Otherwise a scaled copy is drawn with its
    // proportions kept and the record's image stays as it is: in the 120 by 90 label a logo of 400
    // by 400 appears as 90 by 90.
    if (d && (d->Sz() > 0 || !d->Logo().isNull()) && !d->Logo().isNull())
        Image1->setPixmap(QPixmap::fromImage(d->Logo()).scaled(Image1->size(), Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation));
    else
        Image1->clear();
}

// Returns true only when the record was stored. A missing record, a refusal by ValidateData or a
// failed Save gives false, which the callers take as the order to stay on the record with its
// edits.
bool TFrm_DataEditor::DoSave()
{
    TCompanyBranchData *d = WorkData();
    if (!d || !ValidateData())
        return false;
    if (!d->Save()) {
        if (AppBaseHelper)
            AppBaseHelper->DbMsgError();
        return false;
    }
    // BtnAddClick appends a new branch as the last row with 0 as its id. After the first save the
    // row takes the id the record has now, say 7, and this must come before the loop below, which
    // finds the row to rename by that id.
    const int last = lstBranches->count() - 1;
    if (last >= 0 && lstBranches->item(last)->data(Qt::UserRole).toInt() == 0)
        lstBranches->item(last)->setData(Qt::UserRole, d->Id());
    for (int i = 0; i < lstBranches->count(); ++i)
        if (lstBranches->item(i)->data(Qt::UserRole).toInt() == d->Id())
            lstBranches->item(i)->setText(shownName(d->Names().AL(FLang), d->Names().AL(LangInvers[FLang])));
    if (AppBaseHelper)
        AppBaseHelper->Msg_Saved();
    // A VAT number just given takes down the notice that asked for it.
    TellMissingCompanyVatNumber();
    return true;
}

void TFrm_DataEditor::BtnOpenLogoClick()
{
    const QString file = AdminOpenFileDialog()(Tr("Logo", "الشعار"), QString(),
                                               QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // An empty file name leaves the logo as it is. Otherwise the file goes into the record and the
    // label is redrawn from the record, not from the file.
    if (file.isEmpty() || !WorkData())
        return;
    WorkData()->SetLogoFile(file);
    ShowLogo();
}

void TFrm_DataEditor::BtnClearLogoClick()
{
    Image1->clear();
    if (WorkData())
        WorkData()->ClearLogo();
}

void TFrm_DataEditor::BtnAddressClick()
{
    if (!WorkData())
        return;
    TAddressEditDlg dlg;
    dlg.SetLang(FLang);
    dlg.SetAddress(WorkData()->Location());
    // The record takes an address back only when Execute returns true; in the other case
    // SetLocation is not reached and the location stays.
    if (dlg.Execute())
        WorkData()->SetLocation(dlg.GetAddress());
}

void TFrm_DataEditor::closeEvent(QCloseEvent *e)
{
    TCompanyBranchData *d = WorkData();
    if (d && d->Modified() && AppBaseHelper) {
        // Cancel keeps the window open, yes closes it only if DoSave succeeds, and no takes the
        // edits back and closes. A malformed VAT number, for instance, makes DoSave return false,
        // so the close is ignored and the user can correct it.
        const int answer = AppBaseHelper->Ask_Save2();
        if (answer == msbCancel || (answer == msbYes && !DoSave())) {
            e->ignore();
            return;
        }
        if (answer == msbNo)
            ForgetEdits();
    }
    TBaseForm::closeEvent(e);
}

// ---------------------------------------------------------------------------------
// Company

TAdmin_FrmCompanyBase::TAdmin_FrmCompanyBase(QWidget *AOwner) : TFrm_DataEditor(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmCompany"));
}

void TAdmin_FrmCompanyBase::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9001;
    ADesignLang = loLatin;
}

TCompanyBranchData *TAdmin_FrmCompanyBase::GetWorkData()
{
    // The application's own company: what is saved is what the program uses at once.
    return AppBaseHelper ? AppBaseHelper->Company() : nullptr;
}

void TAdmin_FrmCompanyBase::AdjustDisplay()
{
    LblCode->hide();
    EdtCode->hide();
    // The window gives up the width of the hidden panel but keeps at least 400: 720 less 200 gives
    // 520, while 550 less 200 would give 350 and is raised to 400.
    const int w = PanBranches->width();
    PanBranches->hide();
    resize(std::max(400, width() - w), height());
    if (AppBaseHelper)
        EdtDbName->setText(AppBaseHelper->GetWorkDbName());
}

// DoSave calls this after it has made sure that a record exists, so null is not tested here. A
// number that is empty after trimming passes; another one has to satisfy ValidateTaxNo, or the
// save is stopped.
bool TAdmin_FrmCompanyBase::ValidateData()
{
    TCompanyBranchData *d = WorkData();
    const QString vat = d->TaxFile().trimmed();
    if (vat.isEmpty() || TBaseCustomer::ValidateTaxNo(vat)) {
        // Stored as the authority writes it, without the blanks around it.
        d->SetTaxFile(vat);
        // setText moves the cursor to the end and clears the undo history, so the field is
        // rewritten only when trimming really changed it.
        if (EdtTaxFile->text() != vat)
            EdtTaxFile->setText(vat);
        return true;
    }
    MsgError(TBaseCustomer::TaxNoMalformedText(vat));
    // The number is on the basic page, which may be covered by the other one, so that page is
    // raised before its field takes the focus.
    ShowBasicPage();
    EdtTaxFile->setFocus();
    return false;
}

// Typed text goes straight into the application's own company object, which outlives this window.
// Without the reload the program would go on working with values the user declined to save. A
// record without an id has nothing stored to load.
void TAdmin_FrmCompanyBase::ForgetEdits()
{
    if (TCompanyBranchData *d = WorkData(); d && d->Id() > 0)
        d->Load(d->Id());
}

TAdmin_FrmCompany::TAdmin_FrmCompany(QWidget *AOwner) : TAdmin_FrmCompanyBase(AOwner) {}

// ---------------------------------------------------------------------------------
// Branches

TAdmin_FrmBranchesBase::TAdmin_FrmBranchesBase(QWidget *AOwner) : TFrm_DataEditor(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmBranches"));
    // One record serves the whole list: the window owns it and loads each chosen branch into it,
    // so edits must be settled before the next Load.
    FData = TCompanyBranchData::Make<TBranchDataEdit>();
}

TAdmin_FrmBranchesBase::~TAdmin_FrmBranchesBase() = default;

void TAdmin_FrmBranchesBase::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9007;
    ADesignLang = loLatin;
}

void TAdmin_FrmBranchesBase::FormCreate()
{
    // FQuiet is set while the form itself moves the selection. Without it such a move would enter
    // BranchChosen, which could ask about saving or load a record in the middle of another step.
    connect(lstBranches, &QListWidget::currentRowChanged, this, [this](int Row) {
        if (!FQuiet)
            BranchChosen(Row);
    });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    TFrm_DataEditor::FormCreate();
}

void TAdmin_FrmBranchesBase::AdjustDisplay()
{
    LblDbName->hide();
    EdtDbName->hide();
    BtnAdd->setVisible(MultiBranch);
    BtnDel->setVisible(MultiBranch);
    // 0 stands for a user who is not bound to one branch, and the list then shows them all. A user
    // with branch 3 gets the entry with id 3 alone.
    const int userBranch = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    // Clearing and filling can change the current row, so the list's signals are held back until
    // it is complete. The first row is chosen afterwards, in GetWorkData.
    const QSignalBlocker quiet(lstBranches);
    lstBranches->clear();
    TAbstractDbEngine *e = Db();
    if (!e)
        return;
    // Id 0 is left out because in this list it marks an entry that has not been saved yet.
    auto rs = e->CreateRecordSet(QString(), QStringLiteral("SELECT BranchId, BranchNameA, BranchNameL FROM admn_branches "
                                                           "WHERE BranchId<>0 ORDER BY BranchCode"));
    if (!rs)
        return;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        const int id = rs->GetValue(r, 0).toInt();
        // A user of one branch sees that branch only.
        if (userBranch != 0 && id != userBranch)
            continue;
        auto *it = new QListWidgetItem(shownName(rs->GetValue(r, FLang == loArabic ? 1 : 2).toString(),
                                                 rs->GetValue(r, FLang == loArabic ? 2 : 1).toString()));
        it->setData(Qt::UserRole, id);
        lstBranches->addItem(it);
    }
}

void TAdmin_FrmBranchesBase::LangChanged()
{
    TFrm_DataEditor::LangChanged();
    // The branches listed named in the new language; the rows and the chosen one stay.
    TAbstractDbEngine *e = Db();
    auto rs = e ? e->CreateRecordSet(QString(), QStringLiteral("SELECT BranchId, BranchNameA, BranchNameL FROM admn_branches"))
                : nullptr;
    if (!rs)
        return;
    // Entries are matched by the id they carry and not by position: this query has no order and
    // also returns branches that the list of a one-branch user leaves out. The names come from the
    // table, so a name typed but not yet saved does not show here.
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        const int id = rs->GetValue(r, 0).toInt();
        for (int i = 0; i < lstBranches->count(); ++i)
            if (lstBranches->item(i)->data(Qt::UserRole).toInt() == id)
                lstBranches->item(i)->setText(shownName(rs->GetValue(r, FLang == loArabic ? 1 : 2).toString(),
                                                        rs->GetValue(r, FLang == loArabic ? 2 : 1).toString()));
    }
}

TCompanyBranchData *TAdmin_FrmBranchesBase::GetWorkData()
{
    // The first call with a filled list also selects and loads row 0; once FShownRow is 0 or more,
    // later calls just return the record. With an empty list the record is returned without
    // loading anything.
    if (FShownRow < 0 && lstBranches->count() > 0) {
        // The first branch when none is chosen yet.
        FQuiet = true;
        lstBranches->setCurrentRow(0);
        FQuiet = false;
        FShownRow = 0;
        FData->Load(lstBranches->item(0)->data(Qt::UserRole).toInt());
    }
    return FData.get();
}

// Gives the row of a branch, or -1 when no entry carries the id, as for a branch hidden from a
// user of one branch.
int TAdmin_FrmBranchesBase::EntryOf(int BranchId) const
{
    for (int i = 0; i < lstBranches->count(); ++i)
        if (lstBranches->item(i)->data(Qt::UserRole).toInt() == BranchId)
            return i;
    return -1;
}

void TAdmin_FrmBranchesBase::BranchChosen(int Row)
{
    // The stored branch already on screen is not loaded again, which would overwrite what has been
    // typed into it.
    if (Row == FShownRow && FData->Id() != 0)
        return;
    // FData still holds the branch being left, so its edits are settled before Load replaces them.
    // If row 2 is shown, row 5 is clicked and the save is declined or fails, the selection returns
    // to row 2 and its edits stay in the fields. FQuiet keeps that return from being taken as a
    // new choice.
    if (FData->Modified() && AppBaseHelper) {
        if (!AppBaseHelper->Ask_Save()) {
            // Back on the record's own entry.
            FQuiet = true;
            lstBranches->setCurrentRow(FShownRow);
            FQuiet = false;
            return;
        }
        if (!DoSave()) {
            FQuiet = true;
            lstBranches->setCurrentRow(FShownRow);
            FQuiet = false;
            return;
        }
    }
    // Row is -1 when the list has no current row, and then there is no entry to read an id from.
    if (Row < 0)
        return;
    FShownRow = Row;
    Image1->clear();
    FData->Load(lstBranches->item(Row)->data(Qt::UserRole).toInt());
    DisplayData();
}

void TAdmin_FrmBranchesBase::BtnAddClick()
{
    // The new branch reuses the same record, so adding goes on only if the record was unmodified
    // or has just been saved. In the other cases the call ends here and Add has to be pressed
    // again.
    if (FData->Modified() && AppBaseHelper) {
        if (AppBaseHelper->Ask_Save()) {
            if (!DoSave())
                return;
        } else {
            // A new branch never saved is emptied again; a stored one stays as typed.
            if (FData->Id() == 0) {
                FData->AddNew();
                DisplayData();
            }
            return;
        }
    }
    FData->AddNew();
    auto *it = new QListWidgetItem(FData->Names().AL(FLang));
    // 0 marks an entry with no stored branch behind it; DoSave puts the real id in its place.
    it->setData(Qt::UserRole, 0);
    FQuiet = true;
    lstBranches->addItem(it);
    lstBranches->setCurrentItem(it);
    FQuiet = false;
    // Set by hand because FQuiet kept BranchChosen, which otherwise does it, from running.
    FShownRow = lstBranches->row(it);
    DisplayData();
}

void TAdmin_FrmBranchesBase::BtnDelClick()
{
    const int row = lstBranches->currentRow();
    if (row < 0 || !AppBaseHelper)
        return;
    // The two refusals come before the question, so the user is not asked to confirm a deletion
    // that would then be turned down.
    if (FData->IsSystem()) {
        AppBaseHelper->Msg_CantDeletedSystem();
        return;
    }
    // Its e-invoicing units hold the branch's keys and certificates: they must go first.
    if (FData->Id() > 0 && BranchHasUnits(FData->Id())) {
        MsgBox(Tr(kHasUnits.Latin, kHasUnits.Arabic), {msbOk}, msiError);
        return;
    }
    if (MsgYN(AppBaseHelper->GlobalTexts_(QStringLiteral("MsgDel"))) != msbYes)
        return;
    // A branch without an id was never stored: Delete is skipped and only its entry goes. If
    // Delete fails for a stored one, the entry stays in the list.
    if (FData->Id() > 0 && !FData->Delete()) {
        AppBaseHelper->DbMsgError();
        return;
    }
    AppBaseHelper->Msg_Deleted();
    FQuiet = true;
    // takeItem takes the entry out of the list but does not free it, so it is deleted here.
    delete lstBranches->takeItem(row);
    // The entry above is chosen next: after deleting row 3 it is row 2, after deleting row 0 it is
    // the new row 0, and an emptied list gives -1.
    const int next = lstBranches->count() == 0 ? -1 : std::max(0, row - 1);
    lstBranches->setCurrentRow(next);
    FQuiet = false;
    FShownRow = next;
    // BranchChosen did not run for the move above, so the next branch is loaded here. With no
    // entry left AddNew empties the record, so the fields do not go on showing the deleted branch.
    if (next >= 0)
        FData->Load(lstBranches->item(next)->data(Qt::UserRole).toInt());
    else
        FData->AddNew();
    DisplayData();
}

TAdmin_FrmBranches::TAdmin_FrmBranches(QWidget *AOwner) : TAdmin_FrmBranchesBase(AOwner)
{
    PanBranches->setFixedWidth(220);
    auto *w = new QWidget(PanBranches);
    w->setObjectName(QStringLiteral("PanBranchExtra"));
    w->setFixedHeight(121);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    cmbSallRegion = new QComboBox(w);
    cmbSallRegion->setObjectName(QStringLiteral("cmbSallRegion"));
    LblSalRegion = new QLabel(w);
    LblSalRegion->setObjectName(QStringLiteral("LblSalRegion"));
    LblSalRegion->setBuddy(cmbSallRegion);
    EdtDefCustomer = new QLineEdit(w);
    EdtDefCustomer->setObjectName(QStringLiteral("EdtDefCustomer"));
    EdtDefCustomer->setReadOnly(true);
    EdtDefCustomer->setMaxLength(30);
    LblDefCustomer = new QLabel(w);
    LblDefCustomer->setObjectName(QStringLiteral("LblDefCustomer"));
    LblDefCustomer->setBuddy(EdtDefCustomer);
    v->addWidget(LblSalRegion);
    v->addWidget(cmbSallRegion);
    v->addWidget(LblDefCustomer);
    v->addWidget(EdtDefCustomer);
    // Added last to the panel's layout, so the block lands under the list and the Add and Delete
    // buttons.
    BranchPanelLayout()->addWidget(w);
}

void TAdmin_FrmBranches::FormCreate()
{
    // QComboBox sends activated only for a choice by the user, so selecting a branch's region in
    // DisplayData does not store it again.
    connect(cmbSallRegion, &QComboBox::activated, this, [this](int Index) { RegionChosen(Index); });
    // QLineEdit has no clicked signal, so the release of the mouse is caught in eventFilter to
    // open the customer search.
    EdtDefCustomer->installEventFilter(this);
    TAdmin_FrmBranchesBase::FormCreate();
}

void TAdmin_FrmBranches::ApplyTexts()
{
    TAdmin_FrmBranchesBase::ApplyTexts();
    SetCaption(LblSalRegion, Tr("Sales region", "منطقة المبيعات"));
    SetCaption(LblDefCustomer, Tr("Cash customer", "العميل النقدي"));
}

void TAdmin_FrmBranches::DisplayData()
{
    TAdmin_FrmBranchesBase::DisplayData();
    // The regions are read once, at the first display; later calls only select the one that
    // belongs to the branch.
    if (!FRegionsLoaded) {
        FRegionsLoaded = true;
        auto fillRegions = [this] {
            cmbSallRegion->clear();
            if (TAbstractDbEngine *e = Db())
                if (auto rs = e->CreateRecordSet(QString(), QStringLiteral("SELECT SalRegionId, SalRegionNameA, "
                                                                           "SalRegionNameL FROM sale_sal_regions "
                                                                           "ORDER BY SalRegionId")))
                    for (qint64 r = 0; r < rs->RowCount(); ++r)
                        cmbSallRegion->addItem(rs->GetValue(r, FLang == loArabic ? 1 : 2).toString(),
                                               rs->GetValue(r, 0).toInt());
        };
        fillRegions();
        // The same function fills the box again when the language changes, which is why it clears
        // the box first and reads FLang on each run.
        RefillOnLangChange(cmbSallRegion, fillRegions);
    }
    EdtDefCustomer->setText(FData->DefCustomer().AL(FLang));
    const QSignalBlocker quiet(cmbSallRegion);
    // findData gives -1 for a region that is not in the list, and the box then shows no choice.
    cmbSallRegion->setCurrentIndex(cmbSallRegion->findData(FData->SalRegionId()));
}

// The choice goes straight to SetBranchSaleRegion and does not wait for the Save button. It needs
// the branch's id, so nothing is done for a branch that has not been saved yet.
void TAdmin_FrmBranches::RegionChosen(int Index)
{
    if (Index < 0 || FData->Id() <= 0)
        return;
    TCacheBranch::SetBranchSaleRegion(quint32(FData->Id()), cmbSallRegion->itemData(Index).toUInt());
}

// Returns false for a branch without an id or when storing fails. The field is rewritten only
// after success, so it does not show a customer that was not stored.
bool TAdmin_FrmBranches::SetCashCustomer(quint32 CustId, const QString &NameA, const QString &NameL)
{
    if (FData->Id() <= 0 || !TCustomer::SetDefaultBranchCustomer(quint32(FData->Id()), CustId))
        return false;
    EdtDefCustomer->setText(FLang == loArabic ? NameA : NameL);
    return true;
}

bool TAdmin_FrmBranches::eventFilter(QObject *Watched, QEvent *e)
{
    if (Watched == EdtDefCustomer && e->type() == QEvent::MouseButtonRelease && FData->Id() > 0) {
        // The search passes its result to this function, and Accept becomes true only if an item
        // was given and SetCashCustomer stored it. The mouse event ends here with true; clicks
        // while the branch has no id go on to the base class.
        SearchForCustomer(this, false, [this](TBaseSearchResult *Item, bool &Accept) {
            Accept = Item && SetCashCustomer(quint32(Item->Id()), Item->A(), Item->L());
        });
        return true;
    }
    return TAdmin_FrmBranchesBase::eventFilter(Watched, e);
}

// ---------------------------------------------------------------------------------
// Pictures of the branches

TFrmCompanyImages::TFrmCompanyImages(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("FrmCompanyImages"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *h = new QHBoxLayout(ClientArea());
    auto *left = new QVBoxLayout();
    CmbBranches = new QComboBox(ClientArea());
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    lst1 = new QListWidget(ClientArea());
    lst1->setObjectName(QStringLiteral("lst1"));
    BtnAdd = AdminButton(ClientArea(), "BtnAdd");
    BtnDel = AdminButton(ClientArea(), "BtnDel");
    left->addWidget(CmbBranches);
    left->addWidget(lst1, 1);
    auto *lb = new QHBoxLayout();
    lb->addWidget(BtnAdd);
    lb->addWidget(BtnDel);
    left->addLayout(lb);
    h->addLayout(left);
    auto *right = new QVBoxLayout();
    img1 = new QLabel(ClientArea());
    img1->setObjectName(QStringLiteral("img1"));
    img1->setAlignment(Qt::AlignCenter);
    img1->setFrameShape(QFrame::Box);
    right->addWidget(img1, 1);
    auto *rb = new QHBoxLayout();
    BtnChoose = AdminButton(ClientArea(), "BtnChoose");
    BtnClear = AdminButton(ClientArea(), "BtnClear");
    rb->addStretch(1);
    rb->addWidget(BtnChoose);
    rb->addWidget(BtnClear);
    rb->addStretch(1);
    right->addLayout(rb);
    h->addLayout(right, 1);
    setMinimumSize(877, 600);
    // Holds the pictures of one branch at a time; BranchChosen loads it anew for another branch.
    FImages = std::make_unique<TCompanyBranchImges>();
}

TFrmCompanyImages::~TFrmCompanyImages() = default;

void TFrmCompanyImages::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9097;
    ADesignLang = loLatin;
}

void TFrmCompanyImages::FormCreate()
{
    connect(CmbBranches, &QComboBox::currentIndexChanged, this, [this](int i) { BranchChosen(i); });
    connect(lst1, &QListWidget::currentRowChanged, this, [this](int r) { ImageChosen(r); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtnChoose, &QPushButton::clicked, this, [this] { BtnChooseClick(); });
    connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClearClick(); });
    ApplyTexts();
    // The signals are connected by now, and the first item added to an empty combo box becomes its
    // current one, which would load that branch's pictures at once. With signals held back and the
    // index set to -1 at the end, the window opens with no branch chosen.
    const QSignalBlocker quiet(CmbBranches);
    if (TAbstractDbEngine *e = Db())
        if (auto rs = e->CreateRecordSet(QString(), QStringLiteral("SELECT BranchId, BranchNameA, BranchNameL FROM "
                                                                   "admn_branches ORDER BY BranchCode")))
            for (qint64 r = 0; r < rs->RowCount(); ++r)
                CmbBranches->addItem(rs->GetValue(r, FLang == loArabic ? 1 : 2).toString(), rs->GetValue(r, 0).toInt());
    CmbBranches->setCurrentIndex(-1);
}

void TFrmCompanyImages::LangChanged()
{
    ApplyTexts();
}

void TFrmCompanyImages::ApplyTexts()
{
    const bool ar = FLang == loArabic;
    setWindowTitle(ar ? QStringLiteral("صور ترفق في التقارير") : QStringLiteral("Images attached to reports"));
    SetCaption(BtnAdd, ar ? QStringLiteral("اضافة") : QStringLiteral("Add"));
    SetCaption(BtnDel, ar ? QStringLiteral("حذف") : QStringLiteral("Delete"));
    SetCaption(BtnChoose, ar ? QStringLiteral("اختيار الصورة") : QStringLiteral("Choose picture"));
    SetCaption(BtnClear, ar ? QStringLiteral("مسح") : QStringLiteral("Clear"));
}

void TFrmCompanyImages::BranchChosen(int Index)
{
    // FCurrent points to an item of FImages, so it is let go before Load fills that list again.
    FCurrent = nullptr;
    // Only values below 0 mean no branch. Unlike the branches window, this query does not leave
    // out id 0, so 0 is a valid choice here.
    const int branch = Index >= 0 ? CmbBranches->itemData(Index).toInt() : -1;
    if (branch < 0 || branch == FLoadedBranch)
        return;
    FLoadedBranch = branch;
    const QSignalBlocker quiet(lst1);
    lst1->clear();
    FImages->Load(branch);
    // Entries follow the order of FImages, because ImageChosen and BtnDelClick use the row number
    // as the index into it.
    for (int i = 0; i < FImages->Count(); ++i)
        lst1->addItem(FImages->Items(i)->CodeStr());
    lst1->setCurrentRow(-1);
    ShowImage();
}

void TFrmCompanyImages::ImageChosen(int Row)
{
    FCurrent = FImages->Items(Row);
    ShowImage();
}

void TFrmCompanyImages::ShowImage()
{
    // With no picture chosen the label is emptied; a chosen item whose bitmap is still null ends
    // the same way below.
    if (!FCurrent) {
        img1->clear();
        return;
    }
    const QImage &b = FCurrent->Bitmap();
    if (b.isNull())
        img1->clear();
    else
        img1->setPixmap(QPixmap::fromImage(b).scaled(img1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrmCompanyImages::BtnAddClick()
{
    // A new picture is made within the set loaded for a branch, so nothing can be added before a
    // branch has been chosen.
    if (FLoadedBranch < 0)
        return;
    if (TCompanyBranchImgData *img = FImages->AddNewItem()) {
        lst1->addItem(img->CodeStr());
    } else if (AppBaseHelper) {
        AppBaseHelper->DbMsgError();
    }
}

void TFrmCompanyImages::BtnDelClick()
{
    const int row = lst1->currentRow();
    if (row < 0)
        return;
    // Taking an entry out can move the current row. With signals held back, ImageChosen does not
    // run between the steps, while row is being removed from both FImages and the list.
    const QSignalBlocker quiet(lst1);
    FImages->DeleteItem(row);
    delete lst1->takeItem(row);
    // No neighbour is chosen after a deletion, unlike in the branches window: the list is left
    // without a current row and the label empty.
    lst1->setCurrentRow(-1);
    FCurrent = nullptr;
    ShowImage();
}

void TFrmCompanyImages::BtnChooseClick()
{
    if (!FCurrent)
        return;
    const QString file = AdminOpenFileDialog()(BtnChoose->text(), QString(),
                                               QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (file.isEmpty())
        return;
    FCurrent->SetImgFile(file);
    ShowImage();
    // Saved at once, since this window has no Save button. If saving fails the user gets the
    // database message, and the new picture stays on screen.
    if (!FCurrent->Save() && AppBaseHelper)
        AppBaseHelper->DbMsgError();
}

void TFrmCompanyImages::BtnClearClick()
{
    img1->clear();
    if (FCurrent)
        FCurrent->Clear();
}

// ---------------------------------------------------------------------------------

namespace {
// The source, the posted notice and its withdrawal share this key, so that they all refer to the
// same notice.
const QString VatNumberNoticeKey = QStringLiteral("CompanyVatNumber");
} // namespace

void TellMissingCompanyVatNumber()
{
    // With no user, that is UserId 0, the company is taken as null and the notice is withdrawn
    // like any other that does not apply.
    const TCompany *company = AppBaseHelper && AppBaseHelper->WorkUser().UserId != 0 ? AppBaseHelper->Company() : nullptr;
    // The same rule as the sale's refusal: with VAT on, the company's number as the
    // authority writes it.
    if (!company || company->Id() <= 0 || !AppBaseHelper->IsSet(QStringLiteral("UseVat"))
        || TBaseCustomer::ValidateTaxNo(company->TaxFile())) {
        // Reached when there is no stored company, when VAT is off or when the number passes.
        // Withdrawing here lets the function be called after any change and leaves the notice in
        // step with the present state.
        MainNotices().Withdraw(VatNumberNoticeKey);
        return;
    }
    TMainNotice n;
    n.Key = VatNumberNoticeKey;
    n.Text = AppBaseHelper->GlobalTexts_(QStringLiteral("CompanyVatNumberNotice"));
    n.Action = AppBaseHelper->GlobalTexts_(QStringLiteral("CompanyVatNumberOpen"));
    // Runs later, when the notice is acted on, so it tests AppBaseHelper again and does not rely
    // on the test made when posting.
    n.Open = [] {
        if (AppBaseHelper)
            AppBaseHelper->ShowFormX(QStringLiteral("TAdmin_FrmCompany"), ApplicationMainForm(), 0);
    };
    MainNotices().Post(n);
}

void RegisterCompanyForms()
{
    MainNotices().AddSource(VatNumberNoticeKey, [] { TellMissingCompanyVatNumber(); });
    // This name is the one the VAT notice passes to ShowFormX, so the two must stay equal or the
    // notice would not find its window.
    RegisterFormClass<TAdmin_FrmCompany>(QStringLiteral("TAdmin_FrmCompany"), true);
    RegisterFormClass<TAdmin_FrmBranches>(QStringLiteral("TAdmin_FrmBranches"), true);
    RegisterFormClass<TFrmCompanyImages>(QStringLiteral("TFrmCompanyImages"), true);
}
