// The windows of the e-invoicing units, driven offscreen on a real server with the mock
// authority: the unit data editor and its simulation frame, the units list and the
// settings window.

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "../controls/GuiFixture.h"
#include "EgsUnitFixture.h"
#include "appcore/DataModule.h"
#include "appcore/admin/CompanyData.h"
#include "appcore/login/Login.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/ZatcaSettings.h"
#include "einvoice/forms/ZatcaRepForms.h"
#include "einvoice/forms/ZatcaUnitForms.h"
#include "foundation/DbObject.h"
#include "foundation/JsonObjects.h"
#include "support/PrivateServer.h"
#include "support/TestDb.h"

using namespace einv_test;

namespace {

class UnitWindows : public EgsUnitDb
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        EgsUnitDb::SetUp();
    }
    void TearDown() override
    {
        Msgs->Answer = msbNo;
        for (QWidget *f : Forms)
            delete f;
        Forms.clear();
        EgsUnitDb::TearDown();
    }
    template <class T>
    T *Keep(T *F)
    {
        F->show();
        QCoreApplication::processEvents();
        Forms << F;
        return F;
    }
    TFrm_ZatcaDataEdit *Editor(int UnitNo)
    {
        auto *f = MakeForm<TFrm_ZatcaDataEdit>();
        f->SetWorkObject(1, UnitNo);
        f->PutData();
        return Keep(f);
    }
    static void Type(QWidget *W, const QString &Text)
    {
        W->setFocus();
        QCoreApplication::processEvents();
        guitest::typeText(W, Text);
    }
    int SavedUnit()
    {
        TEgsUnitEdit unit;
        FillUnit(unit);
        EXPECT_TRUE(unit.DoSave());
        return unit.Idx();
    }
    QList<QWidget *> Forms;
};

} // namespace

TEST_F(UnitWindows, TheEditorSavesWhatIsTypedInArabic)
{
    TFrm_ZatcaDataEdit *f = Editor(0);
    // No help file beside the program: the steps tab is hidden, the unit's data show.
    EXPECT_FALSE(f->pgc1->isTabVisible(f->pgc1->indexOf(f->tsSteps)));
    EXPECT_EQ(f->pgc1->currentWidget(), f->TabSheet1);
    EXPECT_TRUE(f->EdUuid->isReadOnly());

    const struct
    {
        TMyEdit *Edit;
        QString Typed;
        QString Kept;
    } fields[] = {{f->EdMachine, QStringLiteral("نقطة بيع ١"), QStringLiteral("نقطة بيع ١")},
                  {f->EdSerial, QStringLiteral("مسلسل-٧٧"), QStringLiteral("مسلسل-٧٧")},
                  {f->EdCRN, QStringLiteral("سجل ١٠١٠"), QStringLiteral("سجل ١٠١٠")},
                  {f->EdVatName, QStringLiteral("شركة التوريد"), QStringLiteral("شركة التوريد")},
                  {f->EdVatNo, QStringLiteral("رقم ضريبي"), QStringLiteral("رقم ضريبي")},
                  {f->EdBranchName, QStringLiteral("فرع جدة"), QStringLiteral("فرع جدة")},
                  {f->EdActivity, QStringLiteral("توريدات"), QStringLiteral("توريدات")},
                  {f->EdtAddress, QStringLiteral("طريق الملك فهد"), QStringLiteral("طريق الملك فهد")},
                  {f->EdtStreetName, QStringLiteral("شارع التحلية"), QStringLiteral("شارع التحلية")},
                  {f->EdtCitySubdivisionName, QStringLiteral("العليا"), QStringLiteral("العليا")},
                  {f->EdtCityName, QStringLiteral("الرياض"), QStringLiteral("الرياض")},
                  {f->EdtSubentity, QStringLiteral("منطقة الرياض"), QStringLiteral("منطقة الرياض")},
                  // Whole numbers only: letters are refused, Arabic-Indic digits stored as digits.
                  {f->EdtBuildingNumber, QStringLiteral("م١٢٣٤"), QStringLiteral("1234")},
                  {f->EdtPlotIdentification, QStringLiteral("٦٢١٤"), QStringLiteral("6214")},
                  {f->edtPostalZone, QStringLiteral("12222ب"), QStringLiteral("12222")}};
    for (const auto &c : fields)
        Type(c.Edit, c.Typed);

    Msgs->Answer = msbYes;
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    ASSERT_GT(f->Unit()->Idx(), 0) << Msgs->LastText().toStdString();
    EXPECT_TRUE(f->Result(0));

    TEgsUnitEdit back;
    ASSERT_TRUE(back.Load(f->Unit()->Idx()));
    const int unitIndex[] = {TEgsUnit::Machine, TEgsUnit::Serial,          TEgsUnit::CRN_number, TEgsUnit::VAT_name,
                             TEgsUnit::VAT_number, TEgsUnit::branch_name, TEgsUnit::branch_industry,
                             TEgsUnit::branch_Address};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(back.GetValueS(unitIndex[i]), fields[i].Kept) << i;
    const int addressIndex[] = {TUnitLocation::Street, TUnitLocation::City_subdivision, TUnitLocation::City,
                                TUnitLocation::Country_Subentity, TUnitLocation::Building,
                                TUnitLocation::Plot_identification, TUnitLocation::Postal_zone};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(back.Location().GetValueS(addressIndex[i]), fields[8 + i].Kept) << i;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UnitName FROM zatca_egs_data")), QStringLiteral("نقطة بيع ١"));
}

TEST_F(UnitWindows, CancelAsksNothingAndImportTakesTheBranchName)
{
    Helper->Company()->Names().SetAL(loLatin, QStringLiteral("Supply Company"));
    Helper->Company()->SetTaxFile(QStringLiteral("399999999900003"));
    Helper->Company()->SetCRN(QStringLiteral("1010010000"));
    Helper->Company()->Activity().SetAL(loArabic, QStringLiteral("توريدات"));
    Helper->Company()->SetLocation(QStringLiteral(R"({"StreetName":"King Fahd Road","BuildingNumber":"1111"})"));
    TFrm_ZatcaDataEdit *f = Editor(0);
    QTest::mouseClick(f->btnImport, Qt::LeftButton);
    TEgsUnitEdit *u = f->Unit();
    EXPECT_EQ(u->GetValueS(TEgsUnit::VAT_name), QStringLiteral("Supply Company"));
    EXPECT_EQ(u->GetValueS(TEgsUnit::VAT_number), QStringLiteral("399999999900003"));
    EXPECT_EQ(u->GetValueS(TEgsUnit::branch_name), QStringLiteral("Main branch")); // the branch's, whatever the source
    EXPECT_EQ(u->GetValueS(TEgsUnit::branch_industry), QStringLiteral("توريدات")); // the Arabic one when no Latin
    EXPECT_EQ(f->EdtStreetName->text(), QStringLiteral("King Fahd Road"));
    EXPECT_TRUE(u->GetModified());

    Msgs->Shown.clear();
    QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Msgs->Shown.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM zatca_egs_data")), QStringLiteral("0"));
    EXPECT_FALSE(f->Result(0));

    // OK with changes asks; No closes without a row.
    TFrm_ZatcaDataEdit *g = Editor(0);
    Type(g->EdMachine, QStringLiteral("وحدة"));
    Msgs->Answer = msbNo;
    QTest::mouseClick(g->BtnOk, Qt::LeftButton);
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM zatca_egs_data")), QStringLiteral("0"));
}

TEST_F(UnitWindows, TheSimulationFrameOnboardsAndRunsTheComplianceTests)
{
    const int idx = SavedUnit();
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(int(lang));
        Helper->SetLang(lang);
        Helper->LoadDbStrings();
        TFrm_ZatcaDataEdit *f = Editor(idx);
        f->resize(900, 560);
        f->pgc1->setCurrentWidget(f->tsSim);
        TFrmZatcaCertEditor *sim = f->FCertEditorSim;
        if (lang == loLatin) {
            sim->EdOTP->setText(QStringLiteral("123345"));
            QTest::mouseClick(sim->btnGenerateComp, Qt::LeftButton);
            EXPECT_TRUE(f->Unit()->HasComplianceCert()) << Msgs->LastText().toStdString();
            EXPECT_TRUE(f->Result(idx)); // the list shows the new stage
        }
        // Neither the key nor the secret is ever shown.
        sim->lstCertComp->setCurrentRow(0);
        const QString keyShown = sim->EdtInfoComp->toPlainText();
        EXPECT_FALSE(keyShown.isEmpty());
        EXPECT_FALSE(keyShown.contains(f->Unit()->Phases().Simulation().GetValueS(TZatcaEgsPhaseData::PrivateKey)));
        sim->lstCertComp->setCurrentRow(2);
        EXPECT_FALSE(sim->EdtInfoComp->toPlainText().contains(ComplianceSecretText));
        sim->lstCertComp->setCurrentRow(3);
        EXPECT_EQ(sim->EdtInfoComp->toPlainText(), QStringLiteral("1234567890123"));

        sim->pgc1->setCurrentWidget(sim->tsCompCheck);
        ASSERT_EQ(sim->lstTestItems->count(), 6);
        EXPECT_EQ(sim->lstTestItems->item(0)->text(),
                  lang == loArabic ? QStringLiteral("الفاتورة الضريبية") : QStringLiteral("Tax Invoice"));
        QTest::mouseClick(sim->btnCheckComp, Qt::LeftButton);
        const QStringList lines = sim->EdtTestResults->toPlainText().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QStringLiteral("Tax Invoice"));
        EXPECT_EQ(lines.last(), lang == loArabic ? QStringLiteral("نجحت كل الاختبارات.") : QStringLiteral("All tests passed."));
        EXPECT_EQ(lines.count(QStringLiteral("Passed")), 6);
        QCoreApplication::processEvents();
        guitest::saveScreenshot(f, lang == loArabic ? QStringLiteral("zatca-unit-editor-sim-ar")
                                                    : QStringLiteral("zatca-unit-editor-sim-en"));
        Msgs->Answer = msbNo;
        f->close();
    }

    // A failed test in the middle stops the run without a summary line.
    int checks = 0;
    CheckAnswer = [&](const TestHttpRequest &) {
        ++checks;
        return Json(checks == 2 ? 400 : 200, {{"validationResults", {{"status", checks == 2 ? "ERROR" : "PASS"}}}});
    };
    Helper->SetLang(loLatin);
    TFrm_ZatcaDataEdit *f = Editor(idx);
    TFrmZatcaCertEditor *sim = f->FCertEditorSim;
    QTest::mouseClick(sim->btnCheckComp, Qt::LeftButton);
    const QString text = sim->EdtTestResults->toPlainText();
    EXPECT_EQ(checks, 2);
    EXPECT_TRUE(text.contains(QLatin1String("============ Test Error =============")));
    EXPECT_FALSE(text.contains(QLatin1String("All tests passed")) || text.contains(QLatin1String("Some tests failed")));
}

TEST_F(UnitWindows, TheUnitsListAndTheSettingsWindow)
{
    auto *list = Keep(MakeForm<TFrmZatcaEgsDataList>());
    EXPECT_EQ(list->BranchId(), 1);
    EXPECT_EQ(list->GrdPOS->RowCount(), 2); // one empty row
    QList<QPair<int, int>> edits;
    list->EditUnit = [&](int Branch, int UnitNo) {
        edits << qMakePair(Branch, UnitNo);
        if (UnitNo == 0) {
            TEgsUnitEdit u;
            FillUnit(u, QStringLiteral("POS-") + QString::number(edits.size()));
            EXPECT_TRUE(u.DoSave());
        }
        return true;
    };
    int settingsOpened = 0;
    list->EditSettings = [&](TZatcaEgsUnitList *, int) { ++settingsOpened; };
    list->GrdPOS->FocusCell(1, 1, true);
    list->DoEdit();
    list->DoSettings();
    EXPECT_TRUE(edits.isEmpty());
    EXPECT_EQ(settingsOpened, 0);

    list->DoNew();
    list->DoNew();
    ASSERT_EQ(list->DataList()->Count(), 2);
    EXPECT_EQ(list->GrdPOS->RowCount(), 3);
    const int first = list->DataList()->Items(0)->Idx();
    EXPECT_EQ(list->GrdPOS->CellText(0, 1), QString::number(first));
    EXPECT_EQ(list->GrdPOS->CellText(1, 1), QStringLiteral("POS-1"));
    EXPECT_EQ(list->GrdPOS->CellText(4, 1), QStringLiteral("-"));

    list->GrdPOS->FocusCell(1, 2, true);
    list->DoEdit();
    EXPECT_EQ(edits.last(), qMakePair(1, list->DataList()->Items(1)->Idx()));
    Msgs->Shown.clear();
    list->DoDelete();
    EXPECT_EQ(list->DataList()->Count(), 1);
    EXPECT_EQ(Msgs->Shown.size(), 1); // deleted, without a question
    TEgsUnitEdit other;
    FillUnit(other, QStringLiteral("POS-9"));
    ASSERT_TRUE(other.DoSave());
    list->SelectBranch(0);
    ASSERT_EQ(list->DataList()->Count(), 2);

    // The settings of the first unit, applied to the other, then closed unsaved.
    auto *s = Keep(MakeForm<TFrmZatcaEgsSettings>());
    s->SetUnit(list->DataList(), list->DataList()->Items(0));
    EXPECT_TRUE(s->rbPhase[0]->isChecked());
    EXPECT_TRUE(s->chkAuto->isChecked()); // manual sending
    s->rbPhase[1]->click();
    s->chkAuto->click();
    QTest::mouseClick(s->btnBrows, Qt::LeftButton);
    EXPECT_EQ(s->edtLogPath->text(), QStringLiteral("CSIDL_COMMON_DOCUMENTS"));
    QTest::mouseClick(s->btnApplyAll, Qt::LeftButton);
    TEgsUnitEdit reread;
    ASSERT_TRUE(reread.Load(list->DataList()->Items(1)->Idx()));
    EXPECT_EQ(reread.Settings().GetWorkPhase(), 1);
    EXPECT_FALSE(reread.Settings().GetTestMode());
    EXPECT_TRUE(reread.Settings().GetAutoSend());
    Msgs->Shown.clear();
    Msgs->Answer = msbNo;
    s->close();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(Msgs->Shown.size(), 1); // its own settings were not saved: asked
    ASSERT_TRUE(reread.Load(list->DataList()->Items(0)->Idx()));
    EXPECT_EQ(reread.Settings().GetWorkPhase(), 0);
}

TEST_F(UnitWindows, TheReportingStatusWindowShowsFiltersAndDeletesTheLog)
{
    const int unit = SavedUnit();
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeNameA, DocTypeNameL, MainType) VALUES "
                                  "(301, 'فاتورة مبيعات', 'Sales invoice', 3)")),
              1);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, BranchId, DocIntegrationResult, "
                                  "DocCustomData) VALUES (10, 301, 3, '1/000010', 1, '', '')")),
              1);
    const QByteArray answer = R"({"reportingStatus":"REPORTED"})";
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO doc_tax_rep_result (DocId, EgsId, Action, ActionTime, HttpCode, Data) VALUES "
                                  "(10, %1, 'R', 45000.5, 200, '%2'), (10, %1, 'C', 45001.25, 400, ''), "
                                  "(10, %1, 'K', 45002, -1, '')")
                       .arg(QString::number(unit), QString::fromLatin1(answer.toBase64()))),
              3);
    auto *f = Keep(MakeForm<TFrm_ZatcaReportingStatus>());
    EXPECT_EQ(f->BId, 1);
    ASSERT_EQ(f->CmbEgs->count(), 1);
    EXPECT_EQ(f->CmbEgs->currentText(), QStringLiteral("POS-1"));

    f->RadAll->setChecked(true);
    QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
    ASSERT_EQ(f->Grid1->RowCount(), 4);
    EXPECT_EQ(f->Grid1->CellText(1, 1), QStringLiteral("1/000010"));
    EXPECT_EQ(f->Grid1->CellText(2, 1), QStringLiteral("Sales invoice"));
    EXPECT_EQ(f->Grid1->CellText(4, 1), QStringLiteral("Reporting"));
    EXPECT_EQ(f->Grid1->CellText(4, 2), QStringLiteral("Clearance"));
    EXPECT_EQ(f->Grid1->CellText(5, 3), QStringLiteral("-1"));

    // The stored answer of the row, once asked for.
    f->ChkResponce->setChecked(true);
    f->Grid1->FocusCell(1, 1, true);
    f->ShowRowAnswer();
    EXPECT_EQ(f->EdtJSON->toPlainText(), JSON_HumanReadable(QString::fromLatin1(answer)));

    f->RadInternet->setChecked(true);
    QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
    ASSERT_EQ(f->Grid1->RowCount(), 2);
    EXPECT_EQ(f->Grid1->CellText(4, 1), QStringLiteral("Check"));

    // Deleting the rejected rows of the last display leaves the others.
    f->RadError->setChecked(true);
    QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
    QTest::mouseClick(f->BtnDelData, Qt::LeftButton);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(HttpCode ORDER BY Idx) FROM doc_tax_rep_result")),
              QStringLiteral("200,-1"));
    EXPECT_EQ(f->Grid1->RowCount(), 2); // shown again: nothing rejected left (one empty row)

    QTest::mouseClick(f->BtnCheckComp, Qt::LeftButton);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LEFT(Data,2)='ey' FROM doc_tax_rep_result WHERE HttpCode=200")),
              QStringLiteral("0"));
}

// With the database server stopped: the report windows show the lost connection and no
// rows, delete nothing and say no "done"; the unit editor keeps what was typed (in Arabic)
// and stays open; the unit's settings are not taken for saved; the units list keeps its
// unit; the not-sent documents window opens
// without its sender and sends nothing.
TEST_F(UnitWindows, WithTheServerStoppedTheWindowsSayItAndLoseNothing)
{
    testdb::PrivateServer server(QStringLiteral("einv-stopped"));
    ASSERT_TRUE(server.Ok);
    TDataModule1 dm;
    TEngineMySql *e = dm.Engine1();
    ASSERT_TRUE(server.ConnectInNewDatabase(*e, QStringLiteral("dukanor1_einvstop")));
    for (const QString &f : SchemaFiles())
        ASSERT_TRUE(apptest::RunSqlFile(*e, f)) << f.toStdString();
    e->OnError = [this](QObject *s, int no, const QString &m, bool &c) { Helper->OnEngineError(s, no, m, c); };
    TAbstractDbEngine *oldWork = WorkDbEngine;
    Helper->SetDbEngine(e);
    Helper->SetWorkDb(QStringLiteral("dukanor1_einvstop"));
    WorkDbEngine = e;
    struct Back
    {
        std::function<void()> F;
        ~Back() { F(); }
    } back{[&] {
        for (QWidget *f : Forms)
            delete f;
        Forms.clear();
        FreeEGS_Machine();
        WorkDbEngine = oldWork;
        Helper->SetDbEngine(Engine.get());
        AppTerminateRequested = false;
    }};
    FreeEGS_Machine();
    TEgsUnitEdit unit;
    FillUnit(unit);
    ASSERT_TRUE(unit.DoSave());
    auto *status = Keep(MakeForm<TFrm_ZatcaReportingStatus>());
    ASSERT_EQ(status->CmbEgs->count(), 1);
    auto *list = Keep(MakeForm<TFrmZatcaEgsDataList>());
    ASSERT_EQ(list->DataList()->Count(), 1);
    // The editor is the window the user types in.
    TFrm_ZatcaDataEdit *editor = Editor(unit.Idx());

    ASSERT_TRUE(server.Stop());
    AppTerminateRequested = false;
    Msgs->Answer = msbNo; // do not try to connect again
    Msgs->Shown.clear();
    status->RadAll->setChecked(true);
    QTest::mouseClick(status->BtnDisplayReport, Qt::LeftButton);
    EXPECT_EQ(status->Grid1->RowCount(), 2) << "no rows";
    EXPECT_FALSE(Msgs->Shown.isEmpty()) << "the lost connection is shown";
    Msgs->Shown.clear();
    QTest::mouseClick(status->BtnDelData, Qt::LeftButton);
    QTest::mouseClick(status->BtnCheckComp, Qt::LeftButton);
    for (const apptest::ShownMsg &m : Msgs->Shown)
        EXPECT_NE(m.Icon, msiInformation) << m.Text.toStdString();

    editor->EdVatName->clear();
    Type(editor->EdVatName, QStringLiteral("شركة الخادم المتوقف"));
    Msgs->Shown.clear();
    QTest::mouseClick(editor->btnSave, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->EdVatName->text(), QStringLiteral("شركة الخادم المتوقف"));
    EXPECT_TRUE(editor->Unit()->GetModified()) << "still to be saved";
    ASSERT_FALSE(Msgs->Shown.isEmpty());
    EXPECT_NE(Msgs->Shown.last().Icon, msiInformation) << Msgs->LastText().toStdString();

    // The unit's settings are not taken for saved.
    auto *settings = Keep(MakeForm<TFrmZatcaEgsSettings>());
    settings->SetUnit(list->DataList(), list->DataList()->Items(0));
    settings->rbPhase[1]->click();
    Msgs->Shown.clear();
    QTest::mouseClick(settings->btnSave, Qt::LeftButton);
    ASSERT_FALSE(Msgs->Shown.isEmpty());
    EXPECT_NE(Msgs->Shown.last().Icon, msiInformation) << Msgs->LastText().toStdString();
    EXPECT_TRUE(list->DataList()->Items(0)->Settings().Modified());

    // The units list deletes nothing it cannot delete and says so.
    Msgs->Shown.clear();
    list->GrdPOS->FocusCell(1, 1, true);
    list->DoDelete();
    EXPECT_EQ(list->DataList()->Count(), 1);
    ASSERT_FALSE(Msgs->Shown.isEmpty());
    for (const apptest::ShownMsg &m : Msgs->Shown)
        EXPECT_NE(m.Icon, msiInformation) << m.Text.toStdString();

    FreeEGS_Machine();
    auto *notSent = Keep(MakeForm<TFrm_ZatcaNotSentDocs>());
    EXPECT_EQ(notSent->ZatcaSender(), nullptr);
    EXPECT_FALSE(notSent->BtnSendNow->isEnabled());
    EXPECT_FALSE(notSent->btnSendAll->isEnabled());
    QTest::mouseClick(notSent->BtnSendNow, Qt::LeftButton);
    EXPECT_EQ(notSent->FDocId, 0);
}
