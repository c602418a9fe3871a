// The projects' actions window (an action saved with its lines, and not half of it) and the
// contractors window; their menu class names; Arabic typed; a stopped server.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "AccountsWinTest.h"
#include "accounts/AccCacheLists.h"
#include "accounts/forms/FrmProjects.h"
#include "accounts/reports/FrmRepProjects.h"
#include "appcore/AppBaseHelper.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/ScopedHook.h"
#include "support/TestDb.h"

namespace acctest {
namespace {

class ProjectWindows : public AccountsWinTest
{
protected:
    void SetUp() override
    {
        AccountsWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GE(Engine->ExecuteScript(QStringLiteral(
                      "INSERT INTO acc_ccenters (CostId, CostCode, CostNameA, CostNameL, CodeLen, SubCount, Prcnt, Qty) "
                      "VALUES (1, '01', 'برج', 'Tower', 2, 2, 100, 0), (2, '0101', 'أساسات', 'Footings', 2, 0, 60, 100), "
                      "(3, '0102', 'سقف', 'Roof', 2, 0, 40, 50);"
                      "INSERT INTO cc_contractors (ContractorId, ContractorCode, ContractorNameA, ContractorNameL) VALUES "
                      "(1, 'K1', 'مقاول أول', 'First'), (2, 'K2', 'مقاول ثان', 'Second');"
                      "INSERT INTO cc_actions (HistoryId, HistoryCode, HistoryDate) VALUES (1, 'W1', 45000), (2, 'W2', 45010);"
                      "INSERT INTO cc_actions_details (HistoryId, CCId, Qty, ContractorId, Notes) VALUES (1, 2, 30, 1, ''), "
                      "(2, 2, 12.5, 1, 'أ'), (2, 3, 50, 2, 'ب')")),
                  0)
            << Engine->LastErrorMsg().toStdString();
    }
    // The site chooser answers with this cost centre (0: closed without a choice).
    TAcc_FrmCCAction *OpenActions(quint32 *Site)
    {
        auto *f = Open<TAcc_FrmCCAction>();
        f->ChooseCostCenter = [Site](const TSelTreeAccountCallBack &CallBack) {
            bool keep = false;
            if (*Site)
                CallBack(*Site, QString(), QString(), keep);
        };
        return f;
    }
    // A new line through the row after the last one, with its site, quantity, contractor and notes.
    static void AddLine(TAcc_FrmCCAction *F, quint32 *Site, quint32 Id, const char *Qty, quint32 Contractor,
                        const QString &Notes)
    {
        *Site = Id;
        const int row = int(F->LstDetails.size()) + 1;
        F->GridClicked(TAcc_FrmCCAction::gcSite, row);
        F->SetQty(row, QString::fromLatin1(Qty));
        F->SetContractor(row, Contractor);
        F->EdtNotesEditor->clear();
        guitest::typeText(F->EdtNotesEditor, Notes);
        F->SetNotes(row, F->EdtNotesEditor->text());
    }
    QString Lines(const QString &Code)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.CCId, ':', CAST(d.Qty AS DOUBLE), ':', d.ContractorId, ':', "
                                     "d.Notes) ORDER BY d.DetId) FROM cc_actions_details AS d JOIN cc_actions AS a USING "
                                     "(HistoryId) WHERE a.HistoryCode='%1'")
                          .arg(Code));
    }
};

TEST_F(ProjectWindows, ANewActionSavedWithItsLinesShowsThemAgain)
{
    quint32 site = 0;
    auto *f = OpenActions(&site);
    // It opens on the last action with its lines; a stored quantity keeps its decimals.
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("W2"));
    ASSERT_EQ(f->LstDetails.size(), 2u);
    EXPECT_EQ(f->CellText(TAcc_FrmCCAction::gcSite, 1), QStringLiteral("Footings"));
    EXPECT_EQ(f->CellText(TAcc_FrmCCAction::gcQty, 1), QStringLiteral("12.5"));
    EXPECT_EQ(f->CellText(TAcc_FrmCCAction::gcContractor, 2), QStringLiteral("Second"));

    ASSERT_TRUE(f->DoNew());
    EXPECT_TRUE(f->LstDetails.empty());
    f->EdtCode->setFocus();
    guitest::typeText(f->EdtCode, QStringLiteral("W٣"));
    f->EdtDate->SetMyDate(45020);
    f->EdtDate->OnChange(f->EdtDate);
    AddLine(f, &site, 3, "7", 2, QStringLiteral("الدور الأرضي"));
    AddLine(f, &site, 2, "4", 1, QStringLiteral("بلاطة"));
    // The quantity takes whole numbers only.
    f->SetQty(2, QStringLiteral("4.5"));
    EXPECT_EQ(f->CellText(TAcc_FrmCCAction::gcQty, 2), QStringLiteral("4"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT HistoryDate FROM cc_actions WHERE HistoryCode='W٣'")), QStringLiteral("45020"));
    EXPECT_EQ(Lines(QStringLiteral("W٣")), QStringLiteral("3:7:2:الدور الأرضي,2:4:1:بلاطة"));
    // Shown again as stored, for the new action's id.
    ASSERT_EQ(f->LstDetails.size(), 2u);
    EXPECT_GT(f->LstDetails[0]->DetId, 0u);
    EXPECT_FALSE(f->LstDetails[0]->IsNew || f->LstDetails[0]->IsModified);
    EXPECT_EQ(f->CellText(TAcc_FrmCCAction::gcSite, 1), QStringLiteral("Roof"));
    EXPECT_EQ(f->CellText(TAcc_FrmCCAction::gcNotes, 1), QStringLiteral("الدور الأرضي"));
    EXPECT_FALSE(f->IsModified());
}

TEST_F(ProjectWindows, AFailedSaveKeepsNothingAndTheRetryWritesEachLineOnce)
{
    quint32 site = 0;
    auto *f = OpenActions(&site);
    ASSERT_TRUE(f->DoNew());
    f->EdtCode->setFocus();
    guitest::typeText(f->EdtCode, QStringLiteral("W4"));
    AddLine(f, &site, 2, "3", 1, QStringLiteral("أول"));
    AddLine(f, &site, 3, "5", 2, QStringLiteral("bad"));
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE cc_actions_details ADD CONSTRAINT ck_test CHECK (Notes<>'bad')")), 0);
    EXPECT_FALSE(f->DoSave());
    // Neither the action nor a line is stored; the window keeps what was typed.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cc_actions WHERE HistoryCode='W4'")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cc_actions_details")), QStringLiteral("3"));
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("W4"));
    ASSERT_EQ(f->LstDetails.size(), 2u);
    EXPECT_EQ(f->LstDetails[0]->DetId, 0u);
    EXPECT_TRUE(f->LstDetails[0]->IsNew);

    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE cc_actions_details DROP CONSTRAINT ck_test")), 0);
    f->SetNotes(2, QStringLiteral("ثان"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Lines(QStringLiteral("W4")), QStringLiteral("2:3:1:أول,3:5:2:ثان"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cc_actions WHERE HistoryCode='W4'")), QStringLiteral("1"));
}

TEST_F(ProjectWindows, LinesAreChangedDeletedAndAddedWithoutASite)
{
    quint32 site = 0;
    auto *f = OpenActions(&site);
    ASSERT_EQ(f->LstDetails.size(), 2u);
    // A stored line goes after the question (No keeps it).
    Answer = msbNo;
    f->DeleteLine(1);
    EXPECT_EQ(f->LstDetails.size(), 2u);
    Answer = msbYes;
    f->DeleteLine(1);
    ASSERT_EQ(f->LstDetails.size(), 1u);
    EXPECT_EQ(f->LstDeleted.size(), 1u);
    // A line added while the chooser is closed without a choice stays, without a site;
    // a new line deleted again goes without a question.
    site = 0;
    f->GridClicked(TAcc_FrmCCAction::gcSite, 2);
    ASSERT_EQ(f->LstDetails.size(), 2u);
    EXPECT_EQ(f->LstDetails[1]->CCId, 0u);
    EXPECT_EQ(f->CellText(TAcc_FrmCCAction::gcSite, 2), QString());
    Shown.clear();
    f->DeleteLine(2);
    EXPECT_TRUE(Shown.isEmpty());
    ASSERT_EQ(f->LstDetails.size(), 1u);
    // A double click on a line's site chooses it again.
    site = 2;
    f->GridDblClicked(TAcc_FrmCCAction::gcSite, 1);
    EXPECT_EQ(f->LstDetails[0]->CCId, 2u);
    EXPECT_TRUE(f->LstDetails[0]->IsModified);
    ASSERT_TRUE(f->DoSave());
    EXPECT_EQ(Lines(QStringLiteral("W2")), QStringLiteral("2:50:2:ب"));
}

TEST_F(ProjectWindows, AContractorWithoutALatinNameTakesTheArabicOne)
{
    auto *f = Open<TAcc_FrmCCContractors>();
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("K2"));
    ASSERT_TRUE(f->DoNew());
    f->EdtCode->setFocus();
    guitest::typeText(f->EdtCode, QStringLiteral("K3"));
    f->EdtNameA->setFocus();
    guitest::typeText(f->EdtNameA, QStringLiteral("مؤسسة البناء"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ContractorNameA, '|', ContractorNameL) FROM cc_contractors WHERE "
                                    "ContractorCode='K3'")),
              QStringLiteral("مؤسسة البناء|مؤسسة البناء"));
    // Arabic typed as the Latin name stays as typed.
    ASSERT_TRUE(f->DoNew());
    f->EdtCode->setFocus();
    guitest::typeText(f->EdtCode, QStringLiteral("K4"));
    f->EdtNameA->setFocus();
    guitest::typeText(f->EdtNameA, QStringLiteral("مقاول"));
    f->EdtNameL->setFocus();
    guitest::typeText(f->EdtNameL, QStringLiteral("مقاول لاتيني"));
    ASSERT_TRUE(f->DoSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ContractorNameL FROM cc_contractors WHERE ContractorCode='K4'")),
              QStringLiteral("مقاول لاتيني"));
}

TEST_F(ProjectWindows, TheMenuClassNamesOpenTheWindows)
{
    for (const char *name : {"TAcc_FrmCCAction", "TAcc_FrmCCContractors"}) {
        SCOPED_TRACE(name);
        QWidget *w = Helper->ShowFormX(QString::fromLatin1(name), nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
        w->close();
    }
}

TEST_F(ProjectWindows, AStoppedServerLosesNoLine)
{
    quint32 site = 0;
    auto *f = OpenActions(&site);
    AddLine(f, &site, 3, "9", 1, QStringLiteral("سطر"));
    ServerDown();
    EXPECT_FALSE(f->DoSave());
    ASSERT_EQ(f->LstDetails.size(), 3u);
    EXPECT_TRUE(f->LstDetails[2]->IsNew);
    EXPECT_EQ(f->LstDetails[2]->DetId, 0u);
    ServerBack();
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Lines(QStringLiteral("W2")), QStringLiteral("2:12.5:1:أ,3:50:2:ب,3:9:1:سطر"));

    // Opened while the server is down: no lines, nothing to add them to.
    ServerDown();
    auto *g = OpenActions(&site);
    EXPECT_TRUE(g->LstDetails.empty());
    g->GridClicked(TAcc_FrmCCAction::gcSite, 1);
    EXPECT_TRUE(g->LstDetails.empty());
    ServerBack();
}

} // namespace
} // namespace acctest

namespace acctest {
namespace {

// The progress tree over every date: the sites under their project, the project's execution
// the sites' weighed by their planned percentages (60 % of 42.5 % and 40 % of 100 %).
TEST_F(ProjectWindows, TheProgressTreeNestsTheSitesAndWeighsTheirExecution)
{
    auto *f = Open<TAcc_FrmCCProgressTree>();
    f->Period->ChkFrom->setChecked(false);
    f->Period->ChkTo->setChecked(false);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Fd, 0);
    EXPECT_EQ(f->Td, 0);
    ASSERT_EQ(f->Tree->topLevelItemCount(), 1);
    QTreeWidgetItem *top = f->Tree->topLevelItem(0);
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(top->text(1), QStringLiteral("Tower"));
    EXPECT_EQ(top->text(5), MoneyFmt(Money::fromString(QStringLiteral("65.5"))));
    EXPECT_EQ(top->child(0)->text(4), MoneyFmt(Money::fromString(QStringLiteral("42.5"))));
    EXPECT_EQ(top->child(1)->text(5), MoneyFmt(Money::fromString(QStringLiteral("100"))));
    EXPECT_EQ(top->child(0)->text(8), DateToStr(45000));
    EXPECT_EQ(f->TreeLevel, 1u);
    EXPECT_EQ(f->MaxTreeLevel, 1u);
    // Pictures: the project 0; a site that is done 7 (doubled), one that is not 5.
    EXPECT_EQ(f->NodeImage(top), 0);
    EXPECT_EQ(f->NodeImage(top->child(1)), 2 * ((3 - 2) % 3 != 0 ? 1 : 2));
    // One level less hides the sites.
    f->HideLevel();
    EXPECT_TRUE(top->child(0)->isHidden());
    f->ShowLevel();
    f->ShowLevel();
    EXPECT_EQ(f->TreeLevel, 1u);
    EXPECT_FALSE(top->child(0)->isHidden());

    // A period: what came before it is the previous quantity.
    f->Period->ChkFrom->setChecked(true);
    f->Period->ChkTo->setChecked(true);
    f->Period->EdtFrom->SetMyDate(45020);
    f->Period->EdtTo->SetMyDate(45005);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Fd, 45005); // exchanged
    top = f->Tree->topLevelItem(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->child(0)->text(10), MoneyFmt(Money::fromString(QStringLiteral("30"))));
    EXPECT_EQ(top->child(0)->text(11), MoneyFmt(Money::fromString(QStringLiteral("12.5"))));
}

TEST_F(ProjectWindows, TheWorksMovementWaitsForAProjectAndTotalsNoPercentage)
{
    auto *f = Open<TAcc_FrmRepCCActionsTrans>();
    f->Period->ChkFrom->setChecked(false);
    f->Period->ChkTo->setChecked(false);
    // Nothing chosen in the tree: nothing shown.
    f->SelectedAccount = 0;
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->GetData(), nullptr);
    TCacheListCostCenters *centres = CostCentersList();
    ASSERT_NE(centres, nullptr);
    f->TreeItemChanged(centres->AccByCode(QStringLiteral("01")));
    EXPECT_EQ(f->SelectedAccount, 1u);
    f->BtnDisplayReport->click();
    ASSERT_NE(f->GetData(), nullptr);
    ASSERT_EQ(f->GetData()->RowCount(), 2);
    EXPECT_EQ(f->DetailsGrid->CellText(1, 1), QStringLiteral("Footings"));
    EXPECT_EQ(f->DetailsGrid->CellText(6, 2), MoneyFmt(Money::fromString(QStringLiteral("100"))) + QStringLiteral(" %"));
    const QString z = MoneyFmt(Money()), sum = MoneyFmt(Money::fromString(QStringLiteral("92.5")));
    EXPECT_EQ(f->FooterTexts(), (QStringList{QStringLiteral("Total"), z, sum, sum, QStringLiteral("-")}));
    EXPECT_EQ(f->RepReadTextField(5002), sum);
    EXPECT_TRUE(f->RepReadTextField(10).endsWith(QStringLiteral("Tower")));
}

TEST_F(ProjectWindows, TheReportMenuClassNamesOpenTheWindows)
{
    for (const char *name : {"TAcc_FrmCCProgressTree", "TAcc_FrmRepCCActionsTrans"}) {
        SCOPED_TRACE(name);
        QWidget *w = Helper->ShowFormX(QString::fromLatin1(name), nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
        w->close();
    }
}

} // namespace
} // namespace acctest

namespace acctest {
namespace {

// With the server stopped the progress tree shows nothing, and a contractor's save says so
// and keeps what was typed (an Arabic code too) until the server is back.
TEST_F(ProjectWindows, AStoppedServerInTheProgressTreeAndTheContractors)
{
    auto *t = Open<TAcc_FrmCCProgressTree>();
    auto *c = Open<TAcc_FrmCCContractors>();
    ASSERT_TRUE(c->DoNew());
    c->EdtCode->setFocus();
    guitest::typeText(c->EdtCode, QStringLiteral("م٥"));
    c->EdtNameA->setFocus();
    guitest::typeText(c->EdtNameA, QStringLiteral("مقاول الكهرباء"));
    ServerDown();
    EXPECT_FALSE(c->DoSave());
    EXPECT_FALSE(Shown.isEmpty());
    t->BtnDisplayReport->click();
    EXPECT_EQ(t->Tree->topLevelItemCount(), 0);
    ServerBack();
    // The connection is made again (here by the next statement) and the windows are told.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cc_contractors")), QStringLiteral("2"));
    c->DbReconnected();
    EXPECT_EQ(c->EdtNameA->text(), QStringLiteral("مقاول الكهرباء"));
    Shown.clear();
    ASSERT_TRUE(c->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ContractorNameL FROM cc_contractors WHERE ContractorCode='م٥'")),
              QStringLiteral("مقاول الكهرباء"));
    t->BtnDisplayReport->click();
    EXPECT_EQ(t->Tree->topLevelItemCount(), 1);
}

} // namespace
} // namespace acctest

namespace acctest {
namespace {

// The mouse: a click in the site column of the row after the last line adds a line with the
// chosen site; a double click on a line's site chooses again.
TEST_F(ProjectWindows, TheMouseAddsALineAndChoosesItsSite)
{
    quint32 site = 3;
    auto *f = OpenActions(&site);
    ASSERT_EQ(f->LstDetails.size(), 2u);
    const QRect add = f->Grid1->CellRect(TAcc_FrmCCAction::gcSite, 3);
    ASSERT_FALSE(add.isEmpty());
    QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, Qt::NoModifier, add.center());
    ASSERT_EQ(f->LstDetails.size(), 3u);
    EXPECT_EQ(f->LstDetails[2]->CCId, 3u);
    EXPECT_EQ(f->CellText(TAcc_FrmCCAction::gcSite, 3), QStringLiteral("Roof"));
    site = 3;
    const QRect first = f->Grid1->CellRect(TAcc_FrmCCAction::gcSite, 1);
    // A real double click begins with a click, which moves to the cell.
    QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    QTest::mouseDClick(f->Grid1->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    EXPECT_EQ(f->LstDetails[0]->CCId, 3u);
    // A click on another column of the adding row adds nothing.
    const QRect other = f->Grid1->CellRect(TAcc_FrmCCAction::gcNotes, 4);
    QTest::mouseClick(f->Grid1->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
    EXPECT_EQ(f->LstDetails.size(), 3u);
}

} // namespace
} // namespace acctest
