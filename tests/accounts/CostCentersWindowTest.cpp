// The cost-centre window and its projects form: codes of new and moved centres, the rules
// of used and closed centres, the save (with the cached list read again), the project
// fields, the menu's class names, a stopped server, and pictures in both languages.

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "AccountsWinTest.h"
#include "accounts/AccCacheLists.h"
#include "accounts/RegisterAccounts.h"
#include "accounts/forms/FrmCostCenters.h"
#include "accounts/forms/FrmDalil.h"
#include "appcore/StartUp.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "foundation/ScopedHook.h"
#include "support/TestDb.h"

namespace acctest {
namespace {

class CostCentersWindow : public AccountsWinTest
{
protected:
    void SetUp() override
    {
        AccountsWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // 01 with the sites 0101 (two parts), 0102 and 0103; 02 with a used site; 03 closed.
        ASSERT_GE(Exec(QStringLiteral(
                      "INSERT INTO acc_ccenters (CostId, CostCode, CostNameA, CostNameL, CodeLen, SubCount, Used, Closed, "
                      "`Value`) VALUES (1, '01', 'مشروع أ', 'Project A', 2, 3, 0, 0, 0), (2, '0101', 'موقع ١', 'Site 1', 2, "
                      "2, 0, 0, 0), (3, '010101', 'جزء ١', 'Part 1', 2, 0, 0, 0, -250), (9, '010102', 'جزء ٢', 'Part 2', 2, "
                      "0, 0, 0, 0), (4, '0102', 'موقع ٢', 'Site 2', 2, 0, 0, 0, 0), (5, '0103', 'موقع ٣', 'Site 3', 2, 0, 0, "
                      "0, 0), (6, '02', 'مشروع ب', 'Project B', 2, 1, 0, 0, 0), (7, '0201', 'موقع ب', 'Site B', 2, 0, 1, 0, "
                      "0), (8, '03', 'مغلق', 'Closed', 2, 0, 0, 1, 0)")),
                  9);
    }
    template <class T = TAcc_FrmCostCenters>
    T *Open()
    {
        return AccountsWinTest::Open<T>();
    }
    static TCostCenterNode *Node(TAcc_FrmCostCenters *F, quint32 Id) { return F->Centers().FindById(Id); }
    static void Focus(TAcc_FrmCostCenters *F, quint32 Id)
    {
        ASSERT_NE(Node(F, Id), nullptr) << Id;
        F->SelectNode(Node(F, Id));
    }
    QString Codes(TAcc_FrmCostCenters *F)
    {
        QStringList out;
        for (TCostCenterNode *n : F->Centers().AllNodes())
            out << QStringLiteral("%1=%2").arg(QString::number(n->Item.Id), n->Item.Code);
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(CostCentersWindow, ANewCentreTakesTheNextCodeAndTheSaveReloadsTheList)
{
    TCacheListCostCenters *list = CostCentersList();
    ASSERT_NE(list, nullptr);
    const int before = list->Count();
    auto *f = Open();
    Focus(f, 2);
    ASSERT_TRUE(f->DoAddSub());
    TCostCenterNode *n = f->CurrentNode();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Item.Code, QStringLiteral("010103"));
    EXPECT_EQ(n->Parent(), Node(f, 2));
    // The name is typed in the tree itself, in Arabic.
    QApplication::processEvents();
    auto *editor = f->Tree1->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    guitest::typeText(editor, QStringLiteral("جزء ثالث"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor hands its text over queued
    EXPECT_EQ(n->Item.AccName.L(), QStringLiteral("جزء ثالث"));
    EXPECT_EQ(f->ItemOf(n)->text(0), QStringLiteral("جزء ثالث"));
    // A main centre goes after the last one at the top.
    ASSERT_TRUE(f->DoAddMain());
    EXPECT_EQ(f->CurrentNode()->Item.Code, QStringLiteral("04"));
    EXPECT_EQ(f->CurrentNode()->Parent(), nullptr);

    // No keeps the changes unsaved; Yes saves them.
    Answer = msbNo;
    EXPECT_TRUE(f->SaveTree());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_ccenters")), QStringLiteral("9"));
    Answer = msbYes;
    ASSERT_TRUE(f->SaveTree()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CostNameL, ' ', CodeLen) FROM acc_ccenters WHERE CostCode='010103'")),
              QStringLiteral("جزء ثالث 2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SubCount FROM acc_ccenters WHERE CostId=2")), QStringLiteral("3"));
    // The cost-centre list has them without being asked.
    EXPECT_EQ(list->Count(), before + 2);
    EXPECT_NE(list->IndexOfCode(QStringLiteral("010103")), -1);
    // Nothing left to save: no question.
    Shown.clear();
    EXPECT_TRUE(f->SaveTree());
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(CostCentersWindow, AMoveRecodesTheCentreAndEveryLaterOne)
{
    const struct {
        quint32 Source, Target;
        TDalilDropPos Pos;
        const char *Codes; // by id, in tree order
    } cases[] = {
        // Onto another project: last child there; the later sites of 01 move up.
        {4, 6, dpOnto, "1=01 2=0101 3=010101 9=010102 5=0102 6=02 7=0201 4=0202 8=03"},
        // Below the last site, with its parts.
        {2, 5, dpBelow, "1=01 4=0101 5=0102 2=0103 3=010301 9=010302 6=02 7=0201 8=03"},
        // Above the first site.
        {5, 2, dpAbove, "1=01 5=0101 2=0102 3=010201 9=010202 4=0103 6=02 7=0201 8=03"},
    };
    auto *f = Open();
    const QString start = Codes(f);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Codes);
        f->DoReload();
        ASSERT_TRUE(f->DoMove(Node(f, c.Source), Node(f, c.Target), c.Pos));
        EXPECT_EQ(Codes(f), QLatin1String(c.Codes));
        EXPECT_EQ(f->CurrentNode(), Node(f, c.Source));
    }
    // Refused: onto a used site, into its own branch, a used or a top-level centre.
    f->DoReload();
    EXPECT_TRUE(Shown.isEmpty()); // a reload drops the changes without asking
    EXPECT_EQ(Codes(f), start);
    EXPECT_FALSE(f->DoMove(Node(f, 4), Node(f, 7), dpOnto));
    EXPECT_FALSE(f->DoMove(Node(f, 2), Node(f, 3), dpBelow));
    EXPECT_FALSE(f->DoMove(Node(f, 7), Node(f, 4), dpBelow));
    EXPECT_FALSE(f->DoMove(Node(f, 1), Node(f, 6), dpOnto));
    EXPECT_EQ(Codes(f), start);

    // The first move saved: codes and sub-counts.
    ASSERT_TRUE(f->DoMove(Node(f, 4), Node(f, 6), dpOnto));
    ASSERT_TRUE(f->SaveTree());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CostId, '=', CostCode, ':', SubCount) ORDER BY CostCode) "
                                    "FROM acc_ccenters")),
              QStringLiteral("1=01:2,2=0101:2,3=010101:0,9=010102:0,5=0102:0,6=02:2,7=0201:0,4=0202:0,8=03:0"));
}

TEST_F(CostCentersWindow, UsedAndClosedCentresKeepWhatTheyAre)
{
    auto *f = Open();
    const struct {
        quint32 Id;
        bool Add, Modify, Delete, Remove;
    } cases[] = {
        {8, false, false, false, true}, // closed at the top
        {6, true, true, false, false},  // open, with a used site
        {4, true, true, true, false},   // an open unused site
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Id);
        Focus(f, c.Id);
        f->UpdatePopupMenu();
        EXPECT_EQ(f->MnuAddSub->isEnabled(), c.Add);
        EXPECT_EQ(f->MnuModify->isEnabled(), c.Modify);
        EXPECT_EQ(f->MnuDelete->isEnabled(), c.Delete);
        EXPECT_TRUE(f->MnuCloseCenter->isEnabled());
        EXPECT_EQ(f->MnuRemoveCenter->isEnabled(), c.Remove);
    }
    // A closed centre's name does not change from the side panel.
    Focus(f, 8);
    f->EdtNameA->setFocus();
    guitest::typeText(f->EdtNameA, QStringLiteral("اسم"));
    EXPECT_EQ(Node(f, 8)->Item.AccName.A(), QStringLiteral("مغلق"));
    EXPECT_EQ(f->EdtNameA->text(), QStringLiteral("مغلق"));
    EXPECT_FALSE(f->DoAddSub());
    // An open one's does, in both languages.
    Focus(f, 4);
    f->EdtNameA->setFocus();
    f->EdtNameA->selectAll();
    guitest::typeText(f->EdtNameA, QStringLiteral("الموقع الثاني"));
    f->EdtNameL->setFocus();
    f->EdtNameL->selectAll();
    guitest::typeText(f->EdtNameL, QStringLiteral("موقع لاتيني"));
    EXPECT_EQ(Node(f, 4)->Item.AccName.A(), QStringLiteral("الموقع الثاني"));
    EXPECT_EQ(f->ItemOf(Node(f, 4))->text(0), QStringLiteral("موقع لاتيني"));
    // A branch with a used centre is not deleted; one without goes with its parts.
    Focus(f, 6);
    EXPECT_FALSE(f->DoDelete());
    Focus(f, 2);
    ASSERT_TRUE(f->DoDelete());
    EXPECT_EQ(f->Centers().DeletedItems(), (QList<quint32>{2, 3, 9}));
    ASSERT_TRUE(f->SaveTree());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CostCode ORDER BY CostCode) FROM acc_ccenters")),
              QStringLiteral("01,0102,0103,02,0201,03"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CostNameA FROM acc_ccenters WHERE CostId=4")), QStringLiteral("الموقع الثاني"));
    // The balance of a centre shows without its sign, in parentheses when negative.
    f->DoReload();
    EXPECT_TRUE(f->Centers().DeletedItems().isEmpty());
}

TEST_F(CostCentersWindow, TheBalanceShowsInParenthesesWhenNegative)
{
    auto *f = Open();
    Focus(f, 3);
    EXPECT_TRUE(f->EdtBalance->text().startsWith(QLatin1Char('('))) << f->EdtBalance->text().toStdString();
    EXPECT_TRUE(f->EdtBalance->text().contains(QLatin1String("250")));
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("010101"));
    EXPECT_TRUE(f->EdtCode->isReadOnly());
}

TEST_F(CostCentersWindow, TheMenuOpensThePlainOrTheProjectsWindow)
{
    ScopedHook<bool> projects(FAppUseProjects, false);
    QWidget *w = Helper->ShowFormX(QStringLiteral("TAcc_FrmCostCenters"), nullptr);
    ASSERT_NE(w, nullptr);
    Forms.emplace_back(w);
    EXPECT_EQ(FormClassNameOf(w), QStringLiteral("TAcc_FrmCostCenters"));
    w->close();

    FAppUseProjects = true;
    Helper->AddFormMapping(QStringLiteral("TAcc_FrmCostCenters"), QStringLiteral("TAcc_FrmCostCentersProjects"));
    w = Helper->ShowFormX(QStringLiteral("TAcc_FrmCostCenters"), nullptr);
    ASSERT_NE(w, nullptr);
    Forms.emplace_back(w);
    EXPECT_EQ(FormClassNameOf(w), QStringLiteral("TAcc_FrmCostCentersProjects"));
    auto *p = dynamic_cast<TAcc_FrmCostCentersProjects *>(w);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->GrpProject->isVisible());
    p->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    // The project fields: Arabic-Indic digits typed, kept in the record, saved.
    Focus(p, 4);
    p->EdtPrcnt->setFocus();
    p->EdtPrcnt->selectAll();
    guitest::typeText(p->EdtPrcnt, QStringLiteral("٤٠"));
    p->EdtQty->setFocus();
    p->EdtQty->selectAll();
    guitest::typeText(p->EdtQty, QStringLiteral("125"));
    EXPECT_EQ(Node(p, 4)->Item.prcnt, 40u);
    EXPECT_EQ(Node(p, 4)->Item.qty, 125u);
    ASSERT_TRUE(p->SaveTree());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Prcnt, ' ', Qty) FROM acc_ccenters WHERE CostId=4")),
              QStringLiteral("40 125"));
    p->close();

    // The projects form without projects in use is the plain window.
    FAppUseProjects = false;
    auto *q = Open<TAcc_FrmCostCentersProjects>();
    EXPECT_FALSE(q->GrpProject->isVisible());
}

TEST_F(CostCentersWindow, AStoppedServerLosesNothingTyped)
{
    auto *f = Open();
    Focus(f, 4);
    f->EdtNameL->setFocus();
    guitest::typeText(f->EdtNameL, QStringLiteral(" ب"));
    ServerDown();
    Answer = msbYes;
    EXPECT_FALSE(f->SaveTree());
    EXPECT_TRUE(f->Centers().Modified());
    EXPECT_EQ(Node(f, 4)->Item.AccName.L(), QStringLiteral("Site 2 ب"));
    // The window stays open while its changes are not saved.
    Answer = msbCancel;
    f->close();
    EXPECT_TRUE(f->isVisible());
    ServerBack();
    Answer = msbYes;
    ASSERT_TRUE(f->SaveTree()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CostNameL FROM acc_ccenters WHERE CostId=4")), QStringLiteral("Site 2 ب"));

    // Opened while the server is down: an empty tree, nothing to save.
    ServerDown();
    auto *g = Open();
    EXPECT_EQ(g->Tree1->topLevelItemCount(), 0);
    EXPECT_FALSE(g->DoDelete());
    ServerBack();
}

TEST_F(CostCentersWindow, PicturesInBothLanguages)
{
    for (TLangOption lang : {loLatin, loArabic}) {
        Helper->SetLang(lang);
        ScopedHook<TLangOption> work(WorkLang, lang);
        Helper->LoadDbStrings();
        ScopedHook<bool> projects(FAppUseProjects, true);
        auto *f = Open<TAcc_FrmCostCentersProjects>();
        f->ExpandAll();
        Focus(f, 3);
        EXPECT_EQ(f->ItemOf(Node(f, 3))->text(0), lang == loLatin ? QStringLiteral("Part 1") : QStringLiteral("جزء ١"));
        EXPECT_EQ(f->windowTitle().contains(QStringLiteral("مراكز")), lang == loArabic);
        f->resize(900, 560);
        QCoreApplication::processEvents();
        guitest::saveScreenshot(f, lang == loLatin ? QStringLiteral("cost-centres-en") : QStringLiteral("cost-centres-ar"));
        f->close();
    }
    Helper->SetLang(loLatin);
}

} // namespace
} // namespace acctest
