/*
 * Lets a user set up the units of a branch that issue e-invoices: list them, edit a unit's data,
 * obtain its certificates and choose how it works. The list window loads the units of the chosen
 * branch and opens the other two windows through replaceable callbacks. The data editor loads its
 * own copy of a unit by number, so the list reads the stored unit again afterwards, while the
 * settings window works directly on the list's unit. Inside the data editor two certificate
 * frames, one for simulation and one for production, share one unit and one test set, so each
 * frame selects its phase before it acts. Data flows from the unit to the controls in one pass and
 * back through change handlers or a collecting method, and closing a window with changes asks
 * whether to save them.
 */
#include "einvoice/forms/ZatcaUnitForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "appcore/admin/CompanyData.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/UblInvoiceTests.h"
#include "einvoice/ZatcaCsr.h"
#include "stores/forms/StoreFormTexts.h"
#include "appcore/masterdata/MasterTexts.h"

namespace {

// Picks one of two texts written as UTF-8 literals. Any language other than Arabic gets the Latin
// text, so there is no empty result for a further language.
QString tr2(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

// The object name is what the text tables in LoadFormStrings refer to, so a renamed button must be
// renamed there too. The parent owns the button.
QPushButton *button(QWidget *Parent, const char *Name)
{
    auto *b = new QPushButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

// Same rule as for buttons: the name given here identifies the control, and the parent deletes it.
TMyEdit *edit(QWidget *Parent, const char *Name)
{
    auto *e = new TMyEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    return e;
}

// Whole numbers only; Arabic-Indic digits are taken too and stored as Latin digits.
void digitsOnly(QLineEdit *E)
{
    // The pattern has to match the whole input, and its star lets the field be empty. The edit
    // owns the validator. Its presence is also the mark by which bindEdit knows that the text
    // needs its digits converted, so an edit given a validator for another reason would be
    // converted as well.
    E->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\u0660-\u0669\u06F0-\u06F9]*")), E));
}

// The row order is a contract with ShowCertData, which switches on the row number: 0 key, 1
// certificate, 2 secret, 3 request id. Adding or moving a row here means changing that switch.
QListWidget *certList(QWidget *Parent, const char *Name, const char *Cert, const char *Secret, const char *Request)
{
    auto *l = new QListWidget(Parent);
    l->setObjectName(QString::fromLatin1(Name));
    for (const char *item : {"Private Key", Cert, Secret, Request})
        l->addItem(QString::fromLatin1(item));
    return l;
}

// Read-only for the user but still filled by code, through setPlainText for certificate data and
// appendPlainText for test results.
QPlainTextEdit *memo(QWidget *Parent, const char *Name)
{
    auto *m = new QPlainTextEdit(Parent);
    m->setObjectName(QString::fromLatin1(Name));
    m->setReadOnly(true);
    return m;
}

} // namespace

// ------------------------------------------------------------------------ certificate frame

TFrmZatcaCertEditor::TFrmZatcaCertEditor(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("FrmZatcaCertEditor"));
    auto *outer = new QVBoxLayout(this);
    GrpCert = new QGroupBox(this);
    GrpCert->setObjectName(QStringLiteral("GrpCert"));
    outer->addWidget(GrpCert);
    auto *gl = new QVBoxLayout(GrpCert);
    pgc1 = new QTabWidget(GrpCert);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    gl->addWidget(pgc1);

    // The pages are created without a parent; addTab further down hands them to the tab control,
    // which owns them from then on.
    tsComp = new QWidget;
    tsComp->setObjectName(QStringLiteral("tsComp"));
    auto *comp = new QGridLayout(tsComp);
    lstCertComp = certList(tsComp, "lstCertComp", "Compliance Certificate", "Compliance Secret", "Compliance RequestId");
    EdtInfoComp = memo(tsComp, "EdtInfoComp");
    LblOTP = new QLabel(QStringLiteral("OTP"), tsComp);
    LblOTP->setObjectName(QStringLiteral("LblOTP"));
    EdOTP = edit(tsComp, "EdOTP");
    digitsOnly(EdOTP);
    // The code is handled as text all the way to the request, so leading zeros are kept.
    EdOTP->setText(QStringLiteral("000000"));
    btnGenerateComp = button(tsComp, "btnGenerateComp");
    comp->addWidget(lstCertComp, 0, 0, 3, 1);
    comp->addWidget(EdtInfoComp, 0, 1, 1, 3);
    comp->addWidget(LblOTP, 1, 1);
    comp->addWidget(EdOTP, 1, 2);
    comp->addWidget(btnGenerateComp, 1, 3);
    comp->setColumnStretch(1, 0);
    comp->setColumnStretch(2, 1);

    tsCompCheck = new QWidget;
    tsCompCheck->setObjectName(QStringLiteral("tsCompCheck"));
    auto *check = new QGridLayout(tsCompCheck);
    lstTestItems = new QListWidget(tsCompCheck);
    lstTestItems->setObjectName(QStringLiteral("lstTestItems"));
    EdtTestResults = memo(tsCompCheck, "EdtTestResults");
    ChkAllTests = new QCheckBox(tsCompCheck);
    ChkAllTests->setObjectName(QStringLiteral("ChkAllTests"));
    // Ticked at first, so the check button runs the whole set unless the user unticks it and picks
    // a single test.
    ChkAllTests->setChecked(true);
    btnCheckComp = button(tsCompCheck, "btnCheckComp");
    check->addWidget(lstTestItems, 0, 0, 2, 1);
    check->addWidget(EdtTestResults, 0, 1, 1, 2);
    check->addWidget(ChkAllTests, 1, 1);
    check->addWidget(btnCheckComp, 1, 2);
    check->setColumnStretch(1, 1);

    tsProd = new QWidget;
    tsProd->setObjectName(QStringLiteral("tsProd"));
    auto *prod = new QGridLayout(tsProd);
    lstCertProd = certList(tsProd, "lstCertProd", "Production Certificate", "Production Secret", "Production RequestId");
    EdtInfoProd = memo(tsProd, "EdtInfoProd");
    btnGenerateProd = button(tsProd, "btnGenerateProd");
    prod->addWidget(lstCertProd, 0, 0, 2, 1);
    prod->addWidget(EdtInfoProd, 0, 1);
    prod->addWidget(btnGenerateProd, 1, 1, Qt::AlignRight);
    prod->setColumnStretch(1, 1);

    // The order of these calls fixes the tab numbers 0 to 2 that SetTexts uses for the captions.
    pgc1->addTab(tsComp, QString());
    pgc1->addTab(tsCompCheck, QString());
    pgc1->addTab(tsProd, QString());

    // Both lists lead to the same method; the flag tells it which memo to fill and which set of
    // values to read. The signal also comes with row -1 when a list loses its current row.
    connect(lstCertComp, &QListWidget::currentRowChanged, this, [this](int Row) { ShowCertData(false, Row); });
    connect(lstCertProd, &QListWidget::currentRowChanged, this, [this](int Row) { ShowCertData(true, Row); });
    connect(btnGenerateComp, &QPushButton::clicked, this, [this] { GenerateComp(); });
    connect(btnGenerateProd, &QPushButton::clicked, this, [this] { GenerateProd(); });
    connect(btnCheckComp, &QPushButton::clicked, this, [this] { CheckComp(); });
    // The captions start in Latin. The owning window calls SetTexts again with its own language
    // when it loads its strings.
    SetTexts(loLatin);
}

// Sets the captions directly instead of through a table of object names, because two frames of
// this class live in one window and their children carry the same names. The language is
// remembered for the messages and memo texts made later.
void TFrmZatcaCertEditor::SetTexts(TLangOption Lang)
{
    FLang = Lang;
    GrpCert->setTitle(tr2(Lang, "Certificate data", "بيانات الشهادة"));
    pgc1->setTabText(0, tr2(Lang, "1- Compliance", "1- امتثال"));
    pgc1->setTabText(1, tr2(Lang, "2- Compliance check", "2- فحص الامتثال"));
    pgc1->setTabText(2, tr2(Lang, "3- Production", "3- انتاج"));
    btnGenerateComp->setText(tr2(Lang, "Request certificate", "انشاء الشهادة"));
    btnGenerateProd->setText(tr2(Lang, "Request certificate", "انشاء الشهادة"));
    btnCheckComp->setText(tr2(Lang, "Compliance check", "فحص الامتثال"));
    ChkAllTests->setText(tr2(Lang, "All tests", "كل الاختبارات"));
    // The test names come from the test set, so the list stays empty until SetWorkData has
    // supplied one.
    if (FTestInv) {
        QStringList names;
        FTestInv->FillTestNameList(names, Lang);
        // Clearing the list drops the current row, so it is remembered first and selected again
        // after refilling. With no selection the row is -1, and setting -1 leaves nothing
        // selected.
        const int row = lstTestItems->currentRow();
        lstTestItems->clear();
        lstTestItems->addItems(names);
        lstTestItems->setCurrentRow(row);
    }
}

// The frame only borrows the unit and the test set: both must outlive its use of them. The phase
// index decides which environment's certificates this frame shows and requests.
void TFrmZatcaCertEditor::SetWorkData(TEgsUnitEdit *Unit, int PhaseIdx, TUBlInvoiceTests *TestInv)
{
    FMyObj = Unit;
    FPhaseIdx = PhaseIdx;
    FTestInv = TestInv;
    // This is a pointer into the unit's own phase data, not a copy, so values obtained by a later
    // certificate request are seen here without setting the pointer again.
    FCertData = Unit ? &Unit->Phases().Data(PhaseIdx) : nullptr;
    // Called again in the same language because only now is there a test set to fill the list of
    // names from.
    SetTexts(FLang);
}

// Shows one item of a certificate in the memo beside its list. Certificates and request ids appear
// as text, while for the private key and the secret the memo only says that one is kept. An item
// that has no value leaves the memo empty.
void TFrmZatcaCertEditor::ShowCertData(bool Prod, int Item)
{
    QPlainTextEdit *memo = Prod ? EdtInfoProd : EdtInfoComp;
    // Cleared before the checks, so that losing the selection or the unit also removes the text of
    // the item shown before.
    memo->clear();
    if (!FCertData || Item < 0)
        return;
    QString text;
    switch (Item) {
    case 0:
        // The key itself is never shown.
        if (FCertData->HasKey())
            text = tr2(FLang, "A private key is kept for this environment (not shown).",
                       "يوجد مفتاح خاص لهذه البيئة (لا يعرض).");
        break;
    case 1:
        text = FCertData->GetValueS(Prod ? TZatcaEgsPhaseData::ProdCert : TZatcaEgsPhaseData::ComplianceCert);
        break;
    case 2: {
        const int i = Prod ? TZatcaEgsPhaseData::ProdSecret : TZatcaEgsPhaseData::ComplianceSecret;
        // A secret counts as present in two cases: its value can be read, or it is held in sealed
        // form. Testing only the value would report a sealed secret as absent.
        if (!FCertData->GetValueS(i).isEmpty() || FCertData->IsSealed(i))
            text = tr2(FLang, "A secret is kept for this certificate (not shown).", "يوجد رمز سري لهذه الشهادة (لا يعرض).");
        break;
    }
    case 3:
        text = FCertData->GetValueS(Prod ? TZatcaEgsPhaseData::ProdRequestId : TZatcaEgsPhaseData::ComplianceRequestId);
        break;
    default:
        break;
    }
    memo->setPlainText(text);
}

// Requests the compliance certificate of this frame's phase with the code typed by the user. On
// success the owner is told through OnCertModify, which is how the units list learns that it has
// to refresh; on failure the message filled in by the unit is shown.
void TFrmZatcaCertEditor::GenerateComp()
{
    if (!FMyObj)
        return;
    // The simulation and production frames work on the same unit object, so its phase must be set
    // just before each request. Otherwise the request would run for whichever phase was selected
    // last.
    FMyObj->SetPhaseIndex(FPhaseIdx);
    QString msg;
    if (FMyObj->DoGenerateData_Comp(EdOTP->text(), msg)) {
        if (OnCertModify)
            OnCertModify(this);
        if (AppBaseHelper)
            AppBaseHelper->Msg_Done();
        // The row has not changed, so the list sends no signal; the memo must be refreshed by hand
        // to show the new data.
        ShowCertData(false, lstCertComp->currentRow());
    } else {
        MsgError(msg);
    }
}

// Follows the same path as GenerateComp but takes no code from the user. It depends on the
// compliance step, whose credentials must already be there, and an empty message on failure is
// explained to the user as their absence.
void TFrmZatcaCertEditor::GenerateProd()
{
    if (!FMyObj)
        return;
    // Set again here for the same reason as in GenerateComp: the other frame may have left the
    // shared unit on its own phase.
    FMyObj->SetPhaseIndex(FPhaseIdx);
    QString msg;
    if (FMyObj->DoGenerateData_Prod(msg)) {
        if (OnCertModify)
            OnCertModify(this);
        if (AppBaseHelper)
            AppBaseHelper->Msg_Done();
        // Shows the new certificate's data at once if a row of the production list is selected;
        // with no row the memo is just cleared.
        ShowCertData(true, lstCertProd->currentRow());
    } else {
        // Without the compliance certificate's credentials nothing was sent.
        MsgError(msg.isEmpty() ? tr2(FLang, "The compliance certificate or its secret is missing.",
                                     "شهادة الامتثال أو رمزها السري غير موجود.")
                               : msg);
    }
}

// Runs the compliance tests of this frame's phase, all or only the selected one. Results do not
// come back as a return value: the test set calls the handler for the tests, and OnTestNotify
// writes them to the memo.
void TFrmZatcaCertEditor::CheckComp()
{
    if (!FTestInv)
        return;
    // The test set is shared by both frames, and SetWorkObject leaves it on simulation, so the
    // production frame would otherwise test the wrong environment.
    FTestInv->SetZatcaPhase(FPhaseIdx);
    const auto notify = [this](QObject *, TInvTest *Test, bool Last) { OnTestNotify(Test, Last); };
    if (ChkAllTests->isChecked()) {
        EdtTestResults->clear();
        // The last two arguments are the first and last test index, both included: 0 to 5 covers
        // six tests. If the set of tests grows or shrinks, this upper bound has to follow it.
        FTestInv->DoTests(notify, this, 0, 5);
        return;
    }
    // With no test selected the first one is taken and marked in the list, so the user sees which
    // test ran.
    if (lstTestItems->currentRow() < 0)
        lstTestItems->setCurrentRow(0);
    const int i = lstTestItems->currentRow();
    // A single test is a range with equal ends, for example 2 to 2. The memo is not cleared in
    // this case, so the results of single tests collect below one another.
    FTestInv->DoTests(notify, this, i, i);
}

// Appends one test's name and state to the memo, and the closing lines after the last test of the
// run. The name is in Latin whatever the window's language is.
void TFrmZatcaCertEditor::OnTestNotify(TInvTest *Test, bool LastTest)
{
    if (!Test)
        return;
    QStringList lines = {Test->GetAL(loLatin), Test->TestState(), QStringLiteral(" ")};
    // The answer is added only for a test that ran and failed; a test not run has no answer to
    // show, and a passed one needs only its state.
    if (Test->FTestDone && !Test->FTestResult)
        lines << QStringLiteral("============ Test Error =============") << Test->FTestResponce;
    if (LastTest)
        lines << QStringLiteral("-------------------------------------")
              << (Test->FTestResult ? tr2(FLang, "All tests passed.", "نجحت كل الاختبارات.")
                                    : tr2(FLang, "Some tests failed: see their answers above.",
                                          "فشلت بعض الاختبارات: انظر ردودها أعلاه."));
    for (const QString &l : lines)
        EdtTestResults->appendPlainText(l);
}

// ------------------------------------------------------------------------ unit data editor

TFrm_ZatcaDataEdit::TFrm_ZatcaDataEdit(QWidget *AOwner)
    : TBaseForm(AOwner), MyObj(std::make_unique<TEgsUnitEdit>()),
      Branch(TCompanyBranchData::Make<TBranchDataEdit>())
{
    // Builds the controls, then ties the edits to the unit's fields. No unit is loaded yet:
    // EditEgsData does that through SetWorkObject and PutData before the window is shown.
    setObjectName(QStringLiteral("Frm_ZatcaDataEdit"));
    auto *outer = new QVBoxLayout(ClientArea());
    pgc1 = new QTabWidget(ClientArea());
    pgc1->setObjectName(QStringLiteral("pgc1"));
    outer->addWidget(pgc1, 1);

    tsSteps = new QWidget;
    tsSteps->setObjectName(QStringLiteral("tsSteps"));
    redtSteps = new QTextBrowser(tsSteps);
    redtSteps->setObjectName(QStringLiteral("redtSteps"));
    (new QVBoxLayout(tsSteps))->addWidget(redtSteps);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *data = new QGridLayout(TabSheet1);
    GrpMachine = new QGroupBox(TabSheet1);
    GrpMachine->setObjectName(QStringLiteral("GrpMachine"));
    auto *fm = new QFormLayout(GrpMachine);
    EdMachine = edit(GrpMachine, "EdMachine");
    EdSerial = edit(GrpMachine, "EdSerial");
    EdUuid = edit(GrpMachine, "EdUuid");
    // The identifier is shown but not typed, so it has no change handler below and is filled only
    // by PutData and Save.
    EdUuid->setReadOnly(true);
    GrpVat = new QGroupBox(TabSheet1);
    GrpVat->setObjectName(QStringLiteral("GrpVat"));
    auto *fv = new QFormLayout(GrpVat);
    EdCRN = edit(GrpVat, "EdCRN");
    EdVatName = edit(GrpVat, "EdVatName");
    EdVatNo = edit(GrpVat, "EdVatNo");
    EdBranchName = edit(GrpVat, "EdBranchName");
    EdActivity = edit(GrpVat, "EdActivity");
    EdtAddress = edit(GrpVat, "EdtAddress");
    GrpData = new QGroupBox(TabSheet1);
    GrpData->setObjectName(QStringLiteral("GrpData"));
    auto *fd = new QFormLayout(GrpData);
    EdtStreetName = edit(GrpData, "EdtStreetName");
    EdtBuildingNumber = edit(GrpData, "EdtBuildingNumber");
    EdtPlotIdentification = edit(GrpData, "EdtPlotIdentification");
    EdtCitySubdivisionName = edit(GrpData, "EdtCitySubdivisionName");
    EdtCityName = edit(GrpData, "EdtCityName");
    edtPostalZone = edit(GrpData, "edtPostalZone");
    EdtSubentity = edit(GrpData, "EdtSubentity");
    // Only these three address parts are limited to digits. The VAT and registration numbers get
    // no validator, so their text is stored as typed, without digit conversion.
    for (QLineEdit *e : {static_cast<QLineEdit *>(EdtBuildingNumber), static_cast<QLineEdit *>(EdtPlotIdentification),
                         static_cast<QLineEdit *>(edtPostalZone)})
        digitsOnly(e);
    // Pairs each edit with its form layout and the name of its label. The labels are created
    // without text; LoadFormStrings finds them by these names, so the spelling must agree with the
    // table there.
    const struct
    {
        QFormLayout *Form;
        TMyEdit *Edit;
        const char *LabelName;
    } rows[] = {{fm, EdMachine, "LblMachine"},        {fm, EdSerial, "LblSerial"},       {fm, EdUuid, "LblUuid"},
                {fv, EdCRN, "LblCRN"},                {fv, EdVatName, "LblVatName"},     {fv, EdVatNo, "LblVatNo"},
                {fv, EdBranchName, "LblBranchName"},  {fv, EdActivity, "LblActivity"},   {fv, EdtAddress, "LblAddress"},
                {fd, EdtStreetName, "LblStreetName"}, {fd, EdtBuildingNumber, "LblBuildingNumber"},
                {fd, EdtPlotIdentification, "LblPlotIdentification"},
                {fd, EdtCitySubdivisionName, "LblCitySubdivisionName"},
                {fd, EdtCityName, "LblCityName"},     {fd, edtPostalZone, "LblPostalZone"},
                {fd, EdtSubentity, "LblSubentity"}};
    for (const auto &r : rows) {
        auto *l = new QLabel(r.Form->parentWidget());
        l->setObjectName(QString::fromLatin1(r.LabelName));
        r.Form->addRow(l, r.Edit);
    }
    rg1 = new QGroupBox(TabSheet1);
    rg1->setObjectName(QStringLiteral("rg1"));
    auto *rgl = new QHBoxLayout(rg1);
    rbCompany = new QRadioButton(rg1);
    rbCompany->setObjectName(QStringLiteral("rbCompany"));
    // One of the two sources is always chosen, since radio buttons in one group exclude each
    // other. ImportData therefore tests only the branch button and takes the company otherwise.
    rbCompany->setChecked(true);
    rbBranch = new QRadioButton(rg1);
    rbBranch->setObjectName(QStringLiteral("rbBranch"));
    btnImport = button(rg1, "btnImport");
    rgl->addWidget(rbCompany);
    rgl->addWidget(rbBranch);
    rgl->addStretch(1);
    rgl->addWidget(btnImport);
    btnSave = button(TabSheet1, "btnSave");
    data->addWidget(GrpMachine, 0, 0);
    data->addWidget(GrpVat, 1, 0);
    data->addWidget(GrpData, 0, 1, 2, 1);
    data->addWidget(rg1, 2, 0);
    data->addWidget(btnSave, 2, 1, Qt::AlignRight);

    tsSim = new QWidget;
    tsSim->setObjectName(QStringLiteral("tsSim"));
    FCertEditorSim = new TFrmZatcaCertEditor(tsSim);
    FCertEditorSim->setObjectName(QStringLiteral("FCertEditorSim"));
    (new QVBoxLayout(tsSim))->addWidget(FCertEditorSim);
    tsFinal = new QWidget;
    tsFinal->setObjectName(QStringLiteral("tsFinal"));
    FCertEditorWork = new TFrmZatcaCertEditor(tsFinal);
    FCertEditorWork->setObjectName(QStringLiteral("FCertEditorWork"));
    (new QVBoxLayout(tsFinal))->addWidget(FCertEditorWork);
    // Tab order is fixed here and must match the numbers 0 to 3 in LoadFormStrings. SetWorkObject
    // finds the steps page by its widget, so hiding it does not shift the others.
    for (QWidget *t : {tsSteps, TabSheet1, tsSim, tsFinal})
        pgc1->addTab(t, QString());

    auto *bottom = new QHBoxLayout;
    BtnOk = button(ClientArea(), "BtnOk");
    BtnCancel = button(ClientArea(), "BtnCancel");
    bottom->addStretch(1);
    bottom->addWidget(BtnOk);
    bottom->addWidget(BtnCancel);
    outer->addLayout(bottom);
    resize(760, 520);

    // The flag tells which object takes the value: false for the unit itself, true for its
    // location. The index belongs to that object's own list of fields, so a wrong flag would write
    // the text into an unrelated field. PutData holds the same pairs for the opposite direction,
    // and both must be changed together.
    bindEdit(EdMachine, false, TEgsUnit::Machine);
    bindEdit(EdSerial, false, TEgsUnit::Serial);
    bindEdit(EdCRN, false, TEgsUnit::CRN_number);
    bindEdit(EdVatName, false, TEgsUnit::VAT_name);
    bindEdit(EdVatNo, false, TEgsUnit::VAT_number);
    bindEdit(EdBranchName, false, TEgsUnit::branch_name);
    bindEdit(EdActivity, false, TEgsUnit::branch_industry);
    bindEdit(EdtAddress, false, TEgsUnit::branch_Address);
    bindEdit(EdtStreetName, true, TUnitLocation::Street);
    bindEdit(EdtBuildingNumber, true, TUnitLocation::Building);
    bindEdit(EdtPlotIdentification, true, TUnitLocation::Plot_identification);
    bindEdit(EdtCitySubdivisionName, true, TUnitLocation::City_subdivision);
    bindEdit(EdtCityName, true, TUnitLocation::City);
    bindEdit(edtPostalZone, true, TUnitLocation::Postal_zone);
    bindEdit(EdtSubentity, true, TUnitLocation::Country_Subentity);

    connect(btnImport, &QPushButton::clicked, this, [this] { ImportData(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    // OK does not save by itself. It closes the window with the cancel mark taken away, and
    // closeEvent then offers to save pending changes.
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        FUserCancel = false;
        close();
    });
    // With the mark set, closeEvent skips the question and unsaved changes are dropped.
    // Certificate steps already done still count in Result.
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        FUserCancel = true;
        close();
    });
    // A certificate step changes what the units list shows.
    for (TFrmZatcaCertEditor *f : {FCertEditorSim, FCertEditorWork})
        f->OnCertModify = [this](TFrmZatcaCertEditor *) { FCertModified = true; };
    pgc1->setCurrentIndex(0);
}

TFrm_ZatcaDataEdit::~TFrm_ZatcaDataEdit() = default;

void TFrm_ZatcaDataEdit::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9074;
    ADesignLang = loLatin;
}

// Applies captions by object name, then sets what that table does not cover: tooltips, tab
// captions by number, and the two certificate frames, which receive the language and set their own
// texts.
void TFrm_ZatcaDataEdit::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Unit data", "بيانات وحدة العمل"},
                    {"GrpMachine", "Unit data", "بيانات الوحدة"},
                    {"GrpVat", "Tax data", "بيانات الضريبة"},
                    {"GrpData", "Address data", "بيانات العنوان"},
                    {"LblMachine", "Unit name", "اسم الوحدة"},
                    {"LblSerial", "Product serial number", "الرقم المسلسل للمنتج"},
                    {"LblUuid", "Identifier", "المعرف"},
                    {"LblCRN", "Commercial registration", "السجل التجاري"},
                    {"LblVatName", "Tax name", "الاسم الضريبي"},
                    {"LblVatNo", "VAT number", "الرقم الضريبي"},
                    {"LblBranchName", "Branch name", "اسم الفرع"},
                    {"LblActivity", "Activity", "النشاط"},
                    {"LblAddress", "Address / national address", "العنوان/العنوان الوطني"},
                    {"LblStreetName", "Street name", "اسم الشارع"},
                    {"LblBuildingNumber", "Building number", "رقم المبنى"},
                    {"LblPlotIdentification", "Plot number", "رقم القطعة"},
                    {"LblCitySubdivisionName", "District", "الحي/المجاورة"},
                    {"LblCityName", "City", "اسم المدينة"},
                    {"LblPostalZone", "Postal code", "الرقم البريدي"},
                    {"LblSubentity", "Region", "المنطقة الجعرافية"},
                    {"rg1", "Import data", "استيراد البيانات"},
                    {"rbCompany", "From the company", "من المؤسسة"},
                    {"rbBranch", "From the branch", "من الفرع"},
                    {"btnImport", "Import", "استيراد"},
                    {"btnSave", "Save", "حفظ"},
                    {"BtnOk", "OK", "موافق"},
                    {"BtnCancel", "Cancel", "الغاء الأمر"}});
    const QString hint = tr2(FLang, "* The following data are entered in English", "* يتم ادخال البيانات التالية باللغة الانجليزية");
    GrpMachine->setToolTip(hint);
    GrpVat->setToolTip(hint);
    pgc1->setTabText(0, tr2(FLang, "Steps", "خطوات العمل"));
    pgc1->setTabText(1, tr2(FLang, "1- Unit data", "1- بيانات الوحدة"));
    pgc1->setTabText(2, tr2(FLang, "2- Simulation data", "2- بيانات المحاكاة"));
    pgc1->setTabText(3, tr2(FLang, "3- Production data", "3- بيانات فعلية"));
    FCertEditorSim->SetTexts(FLang);
    FCertEditorWork->SetTexts(FLang);
    TBaseForm::LoadFormStrings();
}

// Installs the handler that carries typed text into the unit. The edit, the target flag and the
// field index are captured by value, so each edit keeps its own target after this call returns.
void TFrm_ZatcaDataEdit::bindEdit(TMyEdit *Edit, bool Address, int Index)
{
    Edit->OnChange = [this, Edit, Address, Index](QObject *) {
        // Filling the controls is no change: only what is typed into the active edit.
        if (QApplication::focusWidget() != Edit)
            return;
        // Digits are converted only for edits with a validator, for example an Arabic-Indic 12
        // becomes the Latin 12. Free text such as a street name keeps its characters.
        QString text = Edit->text();
        if (Edit->validator())
            text = TMyCustomEdit::LatinDigits(text);
        if (Address)
            MyObj->Location().SetValueS(Index, text);
        else
            MyObj->SetValueS(Index, text);
    };
}

// Prepares the window for one unit and must run before PutData. A positive number loads the stored
// unit; 0 starts a new one that knows only its branch. The branch is loaded in both cases, because
// ImportData needs it.
void TFrm_ZatcaDataEdit::SetWorkObject(int BranchId, int UnitNo)
{
    Branch->Load(BranchId);
    if (UnitNo > 0)
        MyObj->Load(UnitNo);
    else
        MyObj->SetBranchId(BranchId);
    // Set after loading, so that filling the unit from storage, or giving a new one its branch,
    // does not count as a change by the user.
    MyObj->OnValueChange = [this](TStringArrayDataObj *, int) { FDataModified = true; };
    // The tests are built on this window's unit object, so they see its current values. The frames
    // receive the bare pointer, which the window keeps alive.
    TestInv = std::make_unique<TUBlInvoiceTests>(MyObj.get());
    TestInv->SetZatcaPhase(zpSimulation);
    const QString help = TestInv->GetHelpCont(FLang == loArabic ? QStringLiteral("A") : QStringLiteral("L"));
    // The steps page is shown only if there is help text for it; without it the window opens on
    // the unit data page instead.
    if (help.isEmpty())
        pgc1->setTabVisible(pgc1->indexOf(tsSteps), false);
    else
        redtSteps->setText(help);
    // Both frames get the same unit and test set and differ only in the phase, which each applies
    // before acting.
    FCertEditorSim->SetWorkData(MyObj.get(), zpSimulation, TestInv.get());
    FCertEditorWork->SetWorkData(MyObj.get(), zpProduction, TestInv.get());
    FCertModified = false;
    if (!help.isEmpty())
        pgc1->setCurrentWidget(tsSteps);
    else
        pgc1->setCurrentWidget(TabSheet1);
}

// Copies the unit's values into the edits. It is called after loading and after importing, since
// changing the unit does not refresh the controls by itself. The change handlers ignore these
// texts unless the edit has the focus, and then they write back the value just read.
void TFrm_ZatcaDataEdit::PutData()
{
    const struct
    {
        TMyEdit *Edit;
        bool Address;
        int Index;
    } fields[] = {{EdMachine, false, TEgsUnit::Machine},
                  {EdSerial, false, TEgsUnit::Serial},
                  {EdUuid, false, TEgsUnit::Uuid},
                  {EdCRN, false, TEgsUnit::CRN_number},
                  {EdVatName, false, TEgsUnit::VAT_name},
                  {EdVatNo, false, TEgsUnit::VAT_number},
                  {EdBranchName, false, TEgsUnit::branch_name},
                  {EdActivity, false, TEgsUnit::branch_industry},
                  {EdtAddress, false, TEgsUnit::branch_Address},
                  {EdtStreetName, true, TUnitLocation::Street},
                  {EdtBuildingNumber, true, TUnitLocation::Building},
                  {EdtPlotIdentification, true, TUnitLocation::Plot_identification},
                  {EdtCitySubdivisionName, true, TUnitLocation::City_subdivision},
                  {EdtCityName, true, TUnitLocation::City},
                  {edtPostalZone, true, TUnitLocation::Postal_zone},
                  {EdtSubentity, true, TUnitLocation::Country_Subentity}};
    // The flag chooses between the unit and its location in the same way as in bindEdit.
    for (const auto &f : fields)
        f.Edit->setText(f.Address ? MyObj->Location().GetValueS(f.Index) : MyObj->GetValueS(f.Index));
}

// Fills the unit from the company's or the branch's master data. It overwrites what was typed in
// these fields but stores nothing, so the user can still cancel. Machine name, serial and
// identifier are left alone.
void TFrm_ZatcaDataEdit::ImportData()
{
    TCompanyBranchData *src = Branch.get();
    if (!rbBranch->isChecked()) {
        // The company data is loaded only when first needed. If there is no helper or the company
        // is still absent after loading, the import ends without touching the unit.
        if (AppBaseHelper && !AppBaseHelper->Company())
            AppBaseHelper->LoadCompany();
        src = AppBaseHelper ? static_cast<TCompanyBranchData *>(AppBaseHelper->Company()) : nullptr;
    }
    if (!src)
        return;
    MyObj->Location().LoadFromText(src->Location());
    MyObj->SetValueS(TEgsUnit::VAT_name, src->Names().L());
    MyObj->SetValueS(TEgsUnit::VAT_number, src->TaxFile());
    MyObj->SetValueS(TEgsUnit::CRN_number, src->CRN());
    // The branch name comes from the branch even when the company is the source; the other values
    // follow the chosen source.
    MyObj->SetValueS(TEgsUnit::branch_name, Branch->Names().L());
    // The Latin address is preferred and the Arabic one taken only when the Latin is empty. The
    // activity follows the same rule, but the names above have no such fallback.
    MyObj->SetValueS(TEgsUnit::branch_Address, src->Address().L().isEmpty() ? src->Address().A() : src->Address().L());
    MyObj->SetValueS(TEgsUnit::branch_industry,
                     src->Activity().L().isEmpty() ? src->Activity().A() : src->Activity().L());
    // The handlers run from the edits to the unit only, so the imported values must be put on
    // screen explicitly.
    PutData();
}

// Stores the unit and reports the outcome to the user. The result matters to closeEvent, which
// keeps the window open after a failed save.
bool TFrm_ZatcaDataEdit::Save()
{
    const bool ok = MyObj->DoSave();
    if (AppBaseHelper)
        ok ? AppBaseHelper->Msg_Saved() : AppBaseHelper->Msg_NotSaved();
    // The identifier is read back from the unit because its edit is not refreshed by anything else
    // after saving.
    if (ok)
        EdUuid->setText(MyObj->GetValueS(TEgsUnit::Uuid));
    return ok;
}

// Asks about unsaved changes unless the user pressed Cancel. Yes saves and closes, No closes
// without saving, and Cancel keeps the window open.
void TFrm_ZatcaDataEdit::closeEvent(QCloseEvent *e)
{
    if (!FUserCancel && MyObj->GetModified()) {
        const int answer = AppBaseHelper ? AppBaseHelper->Ask_Save2() : int(MsgYNC(masterdata::BiText(QStringLiteral("Save changes?"), QStringLiteral("هل تريد حفظ التغييرات؟"))));
        // Save runs only when the answer is Yes. If it fails, the close is refused, so the typed
        // data is still there to correct.
        if (answer == int(msbCancel) || (answer == int(msbYes) && !Save())) {
            e->ignore();
            return;
        }
    }
    TBaseForm::closeEvent(e);
}

// Tells the caller whether its list is out of date. Three cases count: a certificate step
// succeeded; a unit opened with number 0 now has a number, so it was stored; or values changed and
// nothing is pending any more, as after a save. Values changed and then abandoned leave the unit
// modified and give false.
bool TFrm_ZatcaDataEdit::Result(int IdxBefore) const
{
    return FCertModified || (IdxBefore == 0 && MyObj->Idx() != 0) || (FDataModified && !MyObj->GetModified());
}

// Runs the editor as a modal window; a unit number of 0 means a new unit. The order matters: the
// unit is loaded, then shown, and the result is read before the form and the unit it owns are
// deleted.
bool TFrm_ZatcaDataEdit::EditEgsData(int BranchId, int UnitNo, QWidget *Owner)
{
    auto *f = MakeForm<TFrm_ZatcaDataEdit>(Owner);
    f->SetWorkObject(BranchId, UnitNo);
    f->PutData();
    f->exec();
    const bool result = f->Result(UnitNo);
    delete f;
    return result;
}

// ------------------------------------------------------------------------ settings window

TFrmZatcaEgsSettings::TFrmZatcaEgsSettings(QWidget *AOwner) : TBaseForm(AOwner)
{
    setObjectName(QStringLiteral("FrmZatcaEgsSettings"));
    auto *outer = new QVBoxLayout(ClientArea());
    GrpSettings = new QGroupBox(ClientArea());
    GrpSettings->setObjectName(QStringLiteral("GrpSettings"));
    outer->addWidget(GrpSettings);
    auto *g = new QGridLayout(GrpSettings);
    rgUnitPhase = new QGroupBox(GrpSettings);
    rgUnitPhase->setObjectName(QStringLiteral("rgUnitPhase"));
    auto *rl = new QHBoxLayout(rgUnitPhase);
    // The button's position is the stored work phase itself: 0 test, 1 simulation, 2 production.
    // Get_Data saves this number, so changing the order would change the meaning of stored
    // settings.
    for (int i = 0; i < 3; ++i) {
        rbPhase[i] = new QRadioButton(rgUnitPhase);
        rbPhase[i]->setObjectName(QStringLiteral("rbPhase%1").arg(i));
        rl->addWidget(rbPhase[i]);
    }
    chkPaused = new QCheckBox(GrpSettings);
    chkPaused->setObjectName(QStringLiteral("chkPaused"));
    chkAuto = new QCheckBox(GrpSettings);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    chkLog = new QCheckBox(GrpSettings);
    chkLog->setObjectName(QStringLiteral("chkLog"));
    lblLogPath = new QLabel(GrpSettings);
    lblLogPath->setObjectName(QStringLiteral("lblLogPath"));
    edtLogPath = new QLineEdit(GrpSettings);
    edtLogPath->setObjectName(QStringLiteral("edtLogPath"));
    btnBrows = button(GrpSettings, "btnBrows");
    g->addWidget(rgUnitPhase, 0, 0, 1, 3);
    g->addWidget(chkPaused, 1, 0, 1, 3);
    g->addWidget(chkAuto, 2, 0, 1, 3);
    g->addWidget(chkLog, 3, 0, 1, 3);
    g->addWidget(lblLogPath, 4, 0);
    g->addWidget(edtLogPath, 4, 1);
    g->addWidget(btnBrows, 4, 2);
    auto *bottom = new QHBoxLayout;
    btnSave = button(ClientArea(), "btnSave");
    btnApplyAll = button(ClientArea(), "btnApplyAll");
    bottom->addStretch(1);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnApplyAll);
    outer->addLayout(bottom);
    // This button opens no folder dialog. It puts the settings' fixed word for the common
    // documents folder into the edit, and the user can still type another path.
    connect(btnBrows, &QPushButton::clicked, this,
            [this] { edtLogPath->setText(QString::fromLatin1(TEgsUnitSettings::CommonDocumentsWord)); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnApplyAll, &QPushButton::clicked, this, [this] { ApplyAll(); });
}

// The three phase buttons are named with their number, rbPhase0 to rbPhase2, to match the
// constructor. The caption of chkAuto speaks of manual sending, the opposite of the setting behind
// it.
void TFrmZatcaEgsSettings::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "Unit settings", "اعدادات وحدة العمل"},
                    {"GrpSettings", "Unit settings", "اعدادات وحدة العمل"},
                    {"rgUnitPhase", "Work mode", "نمط العمل"},
                    {"rbPhase0", "Test", "اختبار"},
                    {"rbPhase1", "Simulation", "محاكاة"},
                    {"rbPhase2", "Production", "انتاج"},
                    {"chkPaused", "Suspend work", "تعليق العمل"},
                    {"chkAuto", "Send to the authority manually", "ارسال يدوي الي الهيئة"},
                    {"chkLog", "Keep the log", "تفعيل السجل"},
                    {"lblLogPath", "Log folder", "مسار التسجيل"},
                    {"btnBrows", "...", "..."},
                    {"btnSave", "Save", "حفظ"},
                    {"btnApplyAll", "Apply to all", "تطبيق على الكل"}});
    TBaseForm::LoadFormStrings();
}

// Both pointers are borrowed from the caller. The list is needed only by ApplyAll; the unit is the
// one shown and changed.
void TFrmZatcaEgsSettings::SetUnit(TZatcaEgsUnitList *List, TEgsUnitEdit *Unit)
{
    FUnitSList = List;
    FUnit = Unit;
    Put_Data();
}

void TFrmZatcaEgsSettings::Put_Data()
{
    if (!FUnit)
        return;
    const TEgsUnitSettings &s = FUnit->Settings();
    const int phase = s.GetWorkPhase();
    // A stored phase outside 0 to 2 falls back to the first button: 2 selects production, while 3
    // or -1 selects test. This also keeps the index within the array.
    rbPhase[phase >= 0 && phase <= 2 ? phase : 0]->setChecked(true);
    chkPaused->setChecked(s.GetPaused());
    // Inverted on purpose, because a ticked box means sending by hand. Get_Data inverts it again,
    // and the two must stay paired.
    chkAuto->setChecked(!s.GetAutoSend());
    chkLog->setChecked(s.GetDebugMode());
    edtLogPath->setText(s.GetActualDebugPath());
}

// Moves the state of the controls into the unit's settings in memory. Storing them is left to Save
// and ApplyAll, which both call this first.
void TFrmZatcaEgsSettings::Get_Data()
{
    if (!FUnit)
        return;
    TEgsUnitSettings &s = FUnit->Settings();
    int phase = 0;
    for (int i = 0; i < 3; ++i)
        if (rbPhase[i]->isChecked())
            phase = i;
    s.SetValueI(TEgsUnitSettings::WorkPhase, phase);
    // Test mode is not a separate choice: it is derived from the phase and is true only for phase
    // 0, so the two settings cannot disagree after this call.
    s.SetValueB(TEgsUnitSettings::TestMode, phase == 0);
    s.SetValueB(TEgsUnitSettings::Paused, chkPaused->isChecked());
    s.SetValueB(TEgsUnitSettings::AutoSend, !chkAuto->isChecked());
    s.SetValueB(TEgsUnitSettings::DebugMode, chkLog->isChecked());
    s.SetValueS(TEgsUnitSettings::DebugPath, edtLogPath->text());
}

// Takes the controls' values before storing, so the caller need not do it. Without a unit nothing
// is stored and the user is told that saving failed.
bool TFrmZatcaEgsSettings::Save()
{
    Get_Data();
    const bool ok = FUnit && FUnit->SaveSettings();
    if (AppBaseHelper)
        ok ? AppBaseHelper->Msg_Saved() : AppBaseHelper->Msg_NotSaved();
    return ok;
}

// The controls are read into the shown unit first, because that unit is the pattern handed to the
// list for all the others.
bool TFrmZatcaEgsSettings::ApplyAll()
{
    Get_Data();
    const bool ok = FUnitSList && FUnitSList->ApplySettingToAll(FUnit);
    if (AppBaseHelper)
        ok ? AppBaseHelper->Msg_Saved() : AppBaseHelper->Msg_NotSaved();
    return ok;
}

void TFrmZatcaEgsSettings::closeEvent(QCloseEvent *e)
{
    if (FUnit) {
        // What the controls hold counts, whether a button took it already or not.
        Get_Data();
        // If the values were already stored by a button and not touched since, there should be
        // nothing modified and the window closes without a question.
        if (FUnit->Settings().Modified()) {
            const int answer = AppBaseHelper ? AppBaseHelper->Ask_Save2() : int(MsgYNC(masterdata::BiText(QStringLiteral("Save changes?"), QStringLiteral("هل تريد حفظ التغييرات؟"))));
            // Cancel, or Yes followed by a failed save, refuses the close so that the settings
            // stay on screen.
            if (answer == int(msbCancel) || (answer == int(msbYes) && !Save())) {
                e->ignore();
                return;
            }
        }
    }
    TBaseForm::closeEvent(e);
}

// An index without a unit opens nothing. The window works on the list's own unit, so the list
// needs no reload afterwards; for the same reason the list must stay alive while the window is
// open.
void EditUntSettings(TZatcaEgsUnitList *List, int Index, QWidget *Owner)
{
    if (!List || !List->Items(Index))
        return;
    auto *f = MakeForm<TFrmZatcaEgsSettings>(Owner);
    f->SetUnit(List, List->Items(Index));
    f->exec();
    delete f;
}

// ------------------------------------------------------------------------ units list

TFrmZatcaEgsDataList::TFrmZatcaEgsDataList(QWidget *AOwner)
    : TBaseForm(AOwner), FDataList(std::make_unique<TZatcaEgsUnitList>())
{
    setObjectName(QStringLiteral("FrmZatcaEgsDataList"));
    // The form deletes itself on closing, so it must be created on the heap and no pointer to it
    // may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(ClientArea());
    PanBranch = new QWidget(ClientArea());
    PanBranch->setObjectName(QStringLiteral("PanBranch"));
    auto *pb = new QHBoxLayout(PanBranch);
    LblBranch = new QLabel(PanBranch);
    LblBranch->setObjectName(QStringLiteral("LblBranch"));
    CmbBranches = new QComboBox(PanBranch);
    CmbBranches->setObjectName(QStringLiteral("CmbBranches"));
    pb->addWidget(LblBranch);
    pb->addWidget(CmbBranches, 1);
    outer->addWidget(PanBranch);

    GrdPOS = new TVStringGrid(ClientArea());
    GrdPOS->setObjectName(QStringLiteral("GrdPOS"));
    GrdPOS->SetColCount(6);
    GrdPOS->SetFixedCols(0);
    // One header row and one blank row; fillGrid sets the real number once a branch is loaded.
    GrdPOS->SetRowCount(2);
    GrdPOS->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoRowSelect});
    const int widths[] = {40, 140, 140, 260, 110, 110};
    for (int c = 0; c < 6; ++c)
        GrdPOS->Columns()->Items(c)->SetWidth(widths[c]);
    EdtEditor = new QLineEdit;
    EdtEditor->setObjectName(QStringLiteral("EdtEditor"));
    EdtEditor->setMaxLength(100);
    auto *serialEditor = new QLineEdit;
    serialEditor->setObjectName(QStringLiteral("EdtEditorSerial"));
    serialEditor->setMaxLength(100);
    // Name and serial have separate editor controls, one for each column. The handlers below serve
    // both and tell them apart by the column number.
    GrdPOS->Columns()->Items(1)->SetEditor(EdtEditor);
    GrdPOS->Columns()->Items(2)->SetEditor(serialEditor);
    GrdPOS->viewport()->installEventFilter(this);
    outer->addWidget(GrdPOS, 1);

    auto *btns = new QHBoxLayout;
    btnNew = button(ClientArea(), "btnNew");
    btnDelete = button(ClientArea(), "btnDelete");
    btnSave = button(ClientArea(), "btnSave");
    // Hidden but still connected to DoSave, which stores the whole list.
    btnSave->hide();
    btnEdit = button(ClientArea(), "btnEdit");
    btnSettings = button(ClientArea(), "btnSettings");
    for (QPushButton *b : {btnNew, btnEdit, btnDelete, btnSave, btnSettings})
        btns->addWidget(b);
    btns->addStretch(1);
    outer->addLayout(btns);
    resize(820, 380);

    // The two windows are opened through these members, so another function can be put in their
    // place. Their callers test for an empty one before the call.
    EditUnit = [this](int Branch, int UnitNo) { return TFrm_ZatcaDataEdit::EditEgsData(Branch, UnitNo, this); };
    EditSettings = [this](TZatcaEgsUnitList *List, int Index) { EditUntSettings(List, Index, this); };

    GrdPOS->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        // Row 0 is the header, so grid row 1 shows unit 0. Rows without a unit keep the text they
        // came with, which covers the blank row of an empty list.
        TEgsUnitEdit *u = ARow >= 1 ? FDataList->Items(ARow - 1) : nullptr;
        if (!u)
            return;
        switch (ACol) {
        case 0:
            // A unit not stored yet has no number and is shown with a star.
            Text = u->Idx() > 0 ? QString::number(u->Idx()) : QStringLiteral("*");
            break;
        case 1:
            Text = u->GetValueS(TEgsUnit::Machine);
            break;
        case 2:
            Text = u->GetValueS(TEgsUnit::Serial);
            break;
        case 3:
            Text = u->GetValueS(TEgsUnit::Uuid);
            break;
        case 4:
        case 5:
            // Columns 4 and 5 differ only in the phase: 4 shows the simulation stage and 5 the
            // production stage, in words of the window's language.
            Text = TEgsUnit::GetPhaseName(u->Phases().Data(ACol == 4 ? zpSimulation : zpProduction).Stage(), FLang);
            break;
        default:
            break;
        }
    };
    GrdPOS->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) {
        // Only name and serial can be edited in place, and only where the row has a unit; the
        // editor is refused on the blank row.
        CanShow = (ACol == 1 || ACol == 2) && FDataList->Items(ARow - 1);
    };
    GrdPOS->OnPutDataToEditor = [this](QObject *Sender, int ACol, int ARow) {
        if (TEgsUnitEdit *u = FDataList->Items(ARow - 1))
            static_cast<QLineEdit *>(Sender)->setText(u->GetValueS(ACol == 1 ? TEgsUnit::Machine : TEgsUnit::Serial));
    };
    GrdPOS->OnGetDataFromEditor = [this](QObject *Sender, int ACol, int ARow) {
        // What is typed goes into the unit in memory only; DoSave stores it.
        if (TEgsUnitEdit *u = FDataList->Items(ARow - 1))
            u->SetValueS(ACol == 1 ? TEgsUnit::Machine : TEgsUnit::Serial, static_cast<QLineEdit *>(Sender)->text());
        GrdPOS->update();
    };
    // This signal comes only from the user's own choice, not from filling the box or setting its
    // index in code. Refilling it on a language change therefore does not reload the units.
    connect(CmbBranches, &QComboBox::activated, this, [this](int Index) { SelectBranch(Index); });
    connect(btnNew, &QPushButton::clicked, this, [this] { DoNew(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { DoEdit(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DoDelete(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { DoSave(); });
    connect(btnSettings, &QPushButton::clicked, this, [this] { DoSettings(); });
}

TFrmZatcaEgsDataList::~TFrmZatcaEgsDataList() = default;

void TFrmZatcaEgsDataList::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9076;
    ADesignLang = loLatin;
}

void TFrmZatcaEgsDataList::LoadFormStrings()
{
    ApplyFormTexts(this, FLang,
                   {{"", "E-invoicing units - Zatca", "وحدات العمل - هيئة الذكاة"},
                    {"LblBranch", "Branch", "الفرع"},
                    {"btnNew", "New", "جديد"},
                    {"btnDelete", "Delete", "حذف"},
                    {"btnSave", "Save", "حفظ"},
                    {"btnEdit", "Edit", "تعديل"},
                    {"btnSettings", "Settings", "اعدادات"},
                    {"GrdPOS.0", "No.", "م"},
                    {"GrdPOS.1", "Device name", "اسم الجهاز"},
                    {"GrdPOS.2", "Product code", "كود المنتج"},
                    {"GrdPOS.3", "Identifier", "المعرف الخاص"},
                    {"GrdPOS.4", "Simulation data", "بيانات المحاكاة"},
                    {"GrdPOS.5", "Production data", "بيانات فعلية"}});
    TBaseForm::LoadFormStrings();
}

void TFrmZatcaEgsDataList::FormCreate()
{
    // The first row (every branch) is not offered when there are branches.
    auto fillBranches = [this] {
        // Without a helper the box stays empty, and the code below then shows just the blank grid.
        if (AppBaseHelper)
            AppBaseHelper->LoadUserBranches(CmbBranches, false);
        // The first row is removed only if another remains, so a box with a single entry keeps it
        // and still has something to select.
        if (CmbBranches->count() > 1)
            CmbBranches->removeItem(0);
    };
    fillBranches();
    // The same function is kept for language changes, so the refilled box drops its first row
    // again.
    RefillOnLangChange(CmbBranches, fillBranches);
    if (CmbBranches->count() > 0) {
        CmbBranches->setCurrentIndex(0);
        // Called directly, because setting the index in code does not raise the signal that loads
        // a branch.
        SelectBranch(0);
    } else {
        fillGrid();
    }
}

// The branch id is kept in the item's data, not in its position. DoNew and DoEdit use the id
// remembered here, so it must always belong to the loaded list.
void TFrmZatcaEgsDataList::SelectBranch(int Index)
{
    FBranchId = CmbBranches->itemData(Index).toInt();
    FDataList->Load(FBranchId);
    fillGrid();
}

void TFrmZatcaEgsDataList::fillGrid()
{
    // One header row plus at least one data row: no units give 2 rows, three units give 4.
    GrdPOS->SetRowCount(qMax(FDataList->Count(), 1) + 1);
    GrdPOS->update();
}

// Turns the current grid row into a list index, or -1 when there is no unit there. Row 3 gives
// index 2; the header gives -1, and so does the blank row of an empty list. The callers rely on
// this check and use the index without testing it again.
int TFrmZatcaEgsDataList::currentIndex() const
{
    const int i = GrdPOS->CurrentRow() - 1;
    return FDataList->Items(i) ? i : -1;
}

void TFrmZatcaEgsDataList::DoNew()
{
    const int n = FDataList->Count();
    // One new unit at a time: the last one must be stored first.
    if (n > 0 && FDataList->Items(n - 1)->Idx() == 0)
        return;
    // Unit number 0 asks the editor for a new unit. It is not added to this list beforehand, so a
    // true result calls for reloading the branch, and a cancelled editor leaves the list as it
    // was.
    if (EditUnit && EditUnit(FBranchId, 0)) {
        FDataList->Load(FBranchId);
        fillGrid();
    }
}

void TFrmZatcaEgsDataList::DoEdit()
{
    const int i = currentIndex();
    if (i < 0)
        return;
    GRow = i;
    TEgsUnitEdit *u = FDataList->Items(i);
    // The editor works on its own copy, loaded by number, so after a change this unit is read
    // again. Only the one unit is reloaded and its position in the list stays the same.
    if (EditUnit && EditUnit(FBranchId, u->Idx())) {
        u->Load(u->Idx());
        fillGrid();
    }
}

void TFrmZatcaEgsDataList::DoDelete()
{
    const int i = currentIndex();
    // A deletion that did not take place leaves the grid unchanged and shows no message from here.
    if (i < 0 || !FDataList->DoDelete(i))
        return;
    // The row count must follow the shorter list; if the last unit went, the blank row remains.
    fillGrid();
    if (AppBaseHelper)
        AppBaseHelper->Msg_Deleted();
}

void TFrmZatcaEgsDataList::DoSettings()
{
    const int i = currentIndex();
    if (i < 0)
        return;
    GRow = i;
    // The list itself is passed along with the index, because the settings window can apply one
    // unit's settings to all of them.
    if (EditSettings)
        EditSettings(FDataList.get(), i);
}

// Stores the units as they stand in memory, including names and serials typed in the grid, and
// reports one result for the whole list.
bool TFrmZatcaEgsDataList::DoSave()
{
    const bool ok = FDataList->DoSave();
    if (AppBaseHelper)
        ok ? AppBaseHelper->Msg_Saved() : AppBaseHelper->Msg_NotSaved();
    return ok;
}

// Watches the grid's viewport, as installed in the constructor, and passes the event on in every
// case, so that the grid still handles its own resizing.
bool TFrmZatcaEgsDataList::eventFilter(QObject *Watched, QEvent *Event)
{
    // The columns follow the grid's viewport: it gets its new size after the window and the
    // grid, and fitted to the window's new size the columns would fit the viewport's old one
    // (a few pixels each when the window is first laid out).
    if (GrdPOS && Watched == GrdPOS->viewport() && Event->type() == QEvent::Resize)
        FitGridCols(GrdPOS);
    return TBaseForm::eventFilter(Watched, Event);
}

void RegisterZatcaUnitForms()
{
    // Only the list window is registered, under its class name. The data and settings windows are
    // created directly with MakeForm by the functions that open them.
    RegisterFormClass<TFrmZatcaEgsDataList>(QStringLiteral("TFrmZatcaEgsDataList"), true);
}
