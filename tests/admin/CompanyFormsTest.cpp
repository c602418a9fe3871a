// The company, branches and branch-picture windows offscreen on a real server: what is
// written, what a user of one branch sees, adding and deleting branches, picture codes,
// and the pictures of the company window in both languages.

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "SettingsWinTest.h"
#include "admin/company/CompanyForms.h"
#include "appcore/admin/CompanyData.h"
#include "appcore/admin/ExecLongQuery.h"
#include "foundation/DbObject.h"
#include "support/PrintQString.h"
#include "support/TestEnv.h"

using namespace admintest;

namespace {

// Drives the windows by typing, clicking and moving through their lists, then checks the outcome
// in the widgets, in the objects behind them and by SQL on the server. SetUp adds branch 12 to the
// rows that SettingsWinTest provides, and TearDown puts back the settings a case may have changed.
// Messages and questions are collected in Shown, and questions are answered with the value of
// Answer, so a case sets Answer before the click and clears Shown when it needs to count from
// zero. Helper, Engine, MultiBranch and WorkLang are shared with the windows, so a change to them
// outlives the window it was made for.
class CompanyWindows : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        SettingsWinTest::SetUp();
        // A fatal failure in the base set-up leaves only that function; without this check the
        // lines below would run on a half-made fixture.
        if (HasFatalFailure())
            return;
        // The company window edits the company object held by Helper, so the object must hold the
        // stored row before a window opens.
        Helper->LoadCompany();
        // The branch list shows 12 between 1 and 3, as when codes are compared as text, so this
        // row also tells that order from the order of the ids.
        Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, FullAddress, "
                            "CustomFlds) VALUES (12, '12', 'فرع ١٢', 'Twelfth', '', '')"));
    }
    void TearDown() override
    {
        // Reset while Helper can still be used, before the base tear-down; otherwise a user bound
        // to branch 3 would carry over into the next case.
        MultiBranch = false;
        Helper->WorkUser().UserBranch = 0;
        SettingsWinTest::TearDown();
    }
    // Replaces the whole content, since the typed text overwrites the selection. Typing is used
    // because setText does not emit textEdited, so a window listening for a user's edit would miss
    // it.
    static void Type(QLineEdit *E, const QString &Text)
    {
        E->setFocus();
        E->selectAll();
        guitest::typeText(E, Text);
    }
    // Joins caption and id, as in "Twelfth:12", so that one comparison covers order, caption and
    // the id kept under Qt::UserRole.
    static QStringList Entries(QListWidget *L)
    {
        QStringList s;
        for (int i = 0; i < L->count(); ++i)
            s << L->item(i)->text() + QLatin1Char(':') + L->item(i)->data(Qt::UserRole).toString();
        return s;
    }
};

TEST_F(CompanyWindows, CompanyTakesTypedArabicAndIsLiveAtOnce)
{
    auto *f = Open<TAdmin_FrmCompany>();
    // The code field and the branch panel are members of this window too, but they serve the
    // branches and stay hidden for the company.
    EXPECT_FALSE(f->EdtCode->isVisible());
    EXPECT_FALSE(f->PanBranches->isVisible());
    EXPECT_EQ(f->EdtDbName->text(), Helper->GetWorkDbName());
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("The company"));
    // Filling the fields changed nothing.
    EXPECT_FALSE(Helper->Company()->Modified());

    const QString name = QStringLiteral("شركة النور للتجارة");
    Type(f->EdtNameA, name);
    Type(f->EdtActivityA, QStringLiteral("تجارة عامة"));
    Type(f->EdtAddressA, QStringLiteral("الرياض، شارع الملك فهد"));
    Type(f->EdtTaxFile, QStringLiteral("300000000000003"));
    f->BtnMore->click();
    // The index must be the same on both sides: what is typed in EdCustom[2] is read back below
    // with GetCustomFlds(2).
    Type(f->EdCustom[2], QStringLiteral("حقل إضافي"));
    Type(f->EdtEmail, QStringLiteral("info@example.sa"));
    EXPECT_TRUE(Helper->Company()->Modified());
    f->BtnSave->click();
    // value(0) gives an empty string when nothing was shown, so a silent save fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(Shown.value(0), Helper->GlobalTexts_(QStringLiteral("MsgSaved"))) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', CompanyNameA, CompanyActivityA, CompanyAddressA, TaxFile, "
                                    "CompanyEmail) FROM admn_company WHERE CompanyId=1")),
              QStringLiteral("شركة النور للتجارة|تجارة عامة|الرياض، شارع الملك فهد|300000000000003|info@example.sa"));
    // Read without calling LoadCompany again: the running program must have the new name straight
    // after the save.
    EXPECT_EQ(Helper->Company()->Names().A(), name);
    EXPECT_EQ(Helper->Company()->GetCustomFlds(2), QStringLiteral("حقل إضافي"));
    // Helper's object would hold the typed text even if nothing had been stored, so a second
    // company is loaded from the server to prove the write.
    TCompany again;
    again.Initialize();
    ASSERT_TRUE(again.Load(0));
    EXPECT_EQ(again.GetCustomFlds(2), QStringLiteral("حقل إضافي"));
    // Saved: closing asks nothing.
    Shown.clear();
    f->close();
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(CompanyWindows, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    // QPointer turns null when the window is destroyed, which lets the case tell a kept window
    // from a deleted one.
    QPointer<TAdmin_FrmCompany> f = Open<TAdmin_FrmCompany>();
    Type(f->EdtPhone, QStringLiteral("0110000000"));
    Answer = msbCancel;
    f->BtnCancel->click();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Shown.size(), 1);
    Answer = msbNo;
    f->close();
    // The window is deleted through a posted event, and no event loop runs here to deliver it, so
    // it is sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CompanyPhone FROM admn_company WHERE CompanyId=1")), QString());
    // The unsaved typing is not kept by the program's company either.
    Helper->LoadCompany();
}

TEST_F(CompanyWindows, UserOfOneBranchSeesOnlyItAndNoAddOrDeleteWithoutManagerMode)
{
    // Set before the window opens, because the list is already filled, and the buttons already
    // hidden, when Open returns.
    Helper->WorkUser().UserBranch = 3;
    auto *f = Open<TAdmin_FrmBranches>();
    EXPECT_EQ(Entries(f->lstBranches), QStringList{QStringLiteral("Branch 3:3")});
    EXPECT_EQ(f->EdtNameA->text(), QStringLiteral("فرع 3"));
    EXPECT_FALSE(f->BtnAdd->isVisible());
    EXPECT_FALSE(f->BtnDel->isVisible());
    EXPECT_FALSE(f->EdtDbName->isVisible());
    // The sales region is written at once, the record stays unchanged.
    ASSERT_GE(f->cmbSallRegion->count(), 1);
    Exec(QStringLiteral("INSERT INTO sale_sal_regions (SalRegionId, SalRegionCode, SalRegionNameA, SalRegionNameL) "
                        "VALUES (2, '2', 'الشمال', 'North')"));
    // This window's region list was filled before the insert above, so a second window is opened
    // to get both regions.
    f->close();
    auto *g = Open<TAdmin_FrmBranches>();
    ASSERT_EQ(g->cmbSallRegion->count(), 2);
    g->cmbSallRegion->setFocus();
    g->cmbSallRegion->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit g->cmbSallRegion->activated(1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SalRegionId FROM admn_branches WHERE BranchId=3")), QStringLiteral("2"));
    EXPECT_FALSE(g->Data()->Modified());
    // The customer the search hands over becomes the branch's cash customer at once.
    ASSERT_TRUE(g->SetCashCustomer(101, QStringLiteral("عميل عام"), QStringLiteral("Customer of all")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DefCustomer FROM admn_branches WHERE BranchId=3")), QStringLiteral("101"));
    EXPECT_EQ(g->EdtDefCustomer->text(), QStringLiteral("Customer of all"));
    EXPECT_FALSE(g->Data()->Modified());
}

TEST_F(CompanyWindows, AddSaveAndDeleteBranches)
{
    // With MultiBranch on and no branch bound to the user, the window lists all three branches and
    // offers Add.
    MultiBranch = true;
    Helper->WorkUser().UserBranch = 0; // not bound to a branch
    auto *f = Open<TAdmin_FrmBranches>();
    ASSERT_EQ(Entries(f->lstBranches),
              (QStringList{QStringLiteral("Main branch:1"), QStringLiteral("Twelfth:12"), QStringLiteral("Branch 3:3")}));
    EXPECT_TRUE(f->BtnAdd->isVisible());

    // A new branch, typed and then dropped: No empties it again.
    f->BtnAdd->click();
    // The new entry joins the list before anything is stored, taking it from 3 to 4.
    EXPECT_EQ(f->lstBranches->count(), 4);
    Type(f->EdtNameA, QStringLiteral("مسودة"));
    Answer = msbNo;
    // A second Add over unsaved typing asks first. No drops the typing and uses the same empty
    // entry again, so the count stays at 4.
    f->BtnAdd->click();
    EXPECT_NE(f->EdtNameA->text(), QStringLiteral("مسودة"));
    EXPECT_FALSE(f->Data()->Modified());
    EXPECT_EQ(f->lstBranches->count(), 4);

    // Typed and saved: the entry takes the new id and the name.
    Type(f->EdtCode, QStringLiteral("40"));
    Type(f->EdtNameA, QStringLiteral("فرع جدة"));
    Type(f->EdtNameL, QStringLiteral("Jeddah"));
    Shown.clear();
    f->BtnSave->click();
    // The id is given during the save, so it is looked up by name before the list entry is
    // compared with it.
    const QString id = Scalar(QStringLiteral("SELECT BranchId FROM admn_branches WHERE BranchNameA='فرع جدة'"));
    ASSERT_FALSE(id.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Entries(f->lstBranches).last(), QStringLiteral("Jeddah:") + id);

    // A branch with e-invoicing units is not deleted; its keys would go with it.
    Exec(QStringLiteral("CREATE TABLE zatca_egs_data (EgsId INT NOT NULL PRIMARY KEY, BranchId SMALLINT NOT NULL)"));
    Exec(QStringLiteral("INSERT INTO zatca_egs_data VALUES (1, 12)"));
    // Row 1 is branch 12, by the order checked at the start.
    f->lstBranches->setCurrentRow(1);
    EXPECT_EQ(f->Data()->Id(), 12);
    Answer = msbYes;
    Shown.clear();
    f->BtnDel->click();
    EXPECT_EQ(Shown.value(0), QStringLiteral("This branch has e-invoicing units; it cannot be deleted"));
    EXPECT_EQ(Count(QStringLiteral("admn_branches"), QStringLiteral("BranchId=12")), 1);

    // A system branch is refused.
    f->lstBranches->setCurrentRow(0);
    Shown.clear();
    // Answer is still Yes, so only the refusal itself can keep the row.
    f->BtnDel->click();
    EXPECT_EQ(Count(QStringLiteral("admn_branches"), QStringLiteral("BranchId=1")), 1);
    EXPECT_EQ(Shown.size(), 1);

    // Deleting the first of the list shows the one that is now first.
    Exec(QStringLiteral("UPDATE admn_branches SET IsSystem=0 WHERE BranchId=1"));
    // Row 0 is already current and choosing it again would signal nothing; stepping away and back
    // makes the window read the branch with its changed IsSystem.
    f->lstBranches->setCurrentRow(2);
    f->lstBranches->setCurrentRow(0);
    Shown.clear();
    f->BtnDel->click();
    EXPECT_EQ(Count(QStringLiteral("admn_branches"), QStringLiteral("BranchId=1")), 0) << Shown.join(QLatin1Char('|')).toStdString();
    // The row number stays 0 while the branch under it changes from 1 to 12, so the window cannot
    // rely on the number alone to notice.
    EXPECT_EQ(f->lstBranches->currentRow(), 0);
    EXPECT_EQ(f->Data()->Id(), 12);
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Twelfth"));
}

TEST_F(CompanyWindows, ChangingBranchWithChangesAsksAndNoStaysPut)
{
    MultiBranch = true;
    Helper->WorkUser().UserBranch = 0; // not bound to a branch
    auto *f = Open<TAdmin_FrmBranches>();
    Type(f->EdtPhone, QStringLiteral("012"));
    Answer = msbNo;
    f->lstBranches->setCurrentRow(2);
    // No refuses the move but keeps the typing: the later Yes still stores 012.
    EXPECT_EQ(f->lstBranches->currentRow(), 0);
    EXPECT_EQ(f->Data()->Id(), 1);
    Answer = msbYes;
    f->lstBranches->setCurrentRow(2);
    EXPECT_EQ(f->Data()->Id(), 3);
    // The phone goes to the branch being left, 1, and not to branch 3, which is entered.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BranchPhone FROM admn_branches WHERE BranchId=1")), QStringLiteral("012"));
}

TEST_F(CompanyWindows, BranchPicturesAreNumberedByBranch)
{
    auto *f = Open<TFrmCompanyImages>();
    EXPECT_EQ(f->lst1->count(), 0);
    f->BtnAdd->click(); // no branch yet
    EXPECT_EQ(Count(QStringLiteral("admn_branche_images")), 0);
    // Found by the branch id stored with the entry, so its position in the box does not matter.
    f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(12));
    f->BtnAdd->click();
    f->BtnAdd->click();
    ASSERT_EQ(f->lst1->count(), 2);
    // The code is 1, the branch in three digits and a running number in three digits: branch 12
    // gives 1 012 001, then 1 012 002.
    EXPECT_EQ(f->lst1->item(0)->text(), QStringLiteral("1012001"));
    EXPECT_EQ(f->lst1->item(1)->text(), QStringLiteral("1012002"));

    // A chosen picture is stored at once.
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("p.png"));
    QImage img(8, 6, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(png));
    f->lst1->setCurrentRow(1);
    ASSERT_NE(f->CurrentImage(), nullptr);
    // Stands in for the file dialog until the end of the scope, as nobody could answer a real one
    // here. The lambda refers to png, which is declared earlier and so outlives the hook.
    ScopedHook<TAdminOpenFileFunc> pick(AdminOpenFileDialog(),
                                        [&](const QString &, const QString &, const QString &) { return png; });
    f->BtnChoose->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ImgExt FROM admn_branche_images WHERE ImgCode=1012002")).toLower(),
              QStringLiteral(".png"));
    EXPECT_GT(Scalar(QStringLiteral("SELECT LENGTH(ImgData) FROM admn_branche_images WHERE ImgCode=1012002")).toInt(), 0);

    f->BtnDel->click();
    // The first picture is still in the list, yet none is current after the deletion.
    EXPECT_EQ(f->CurrentImage(), nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ImgCode) FROM admn_branche_images")), QStringLiteral("1012001"));
    // Another branch shows its own (none), and back again the stored one.
    f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(3));
    EXPECT_EQ(f->lst1->count(), 0);
    f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(12));
    EXPECT_EQ(f->lst1->count(), 1);
}

TEST_F(CompanyWindows, WithTheServerStoppedASaveFailsAndKeepsTheTyping)
{
    auto *f = Open<TAdmin_FrmCompany>();
    Type(f->EdtNameL, QStringLiteral("Lost"));
    // Stopped only after the window has opened and the name is typed, so the save is the first
    // step to meet the failure.
    ServerDown();
    Answer = msbNo;
    f->BtnSave->click();
    ServerBack();
    EXPECT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Lost"));
    EXPECT_TRUE(Helper->Company()->Modified());
    // The stop broke the old connection; it is renewed and the database chosen again so that the
    // tear-down has a working one.
    Engine->ReConnect();
    Engine->OpenDatabase(DbName);
    Answer = msbNo;
}

TEST_F(CompanyWindows, PicturesOfTheCompanyWindow)
{
    Exec(QStringLiteral("UPDATE admn_company SET CompanyNameA='شركة النور للتجارة', CompanyNameL='Al Noor Trading', "
                        "CompanyActivityA='تجارة عامة', CompanyActivityL='General trading', TaxFile='300000000000003', "
                        "CompanyPhone='0112345678', CompanyAddressA='الرياض', CompanyAddressL='Riyadh' WHERE CompanyId=1"));
    Helper->LoadCompany();
    struct Case
    {
        TLangOption Lang;
        const char *File;
        const char *Save;
    };
    for (const Case c : {Case{loLatin, "company-en.png", "Save"}, Case{loArabic, "company-ar.png", "حفظ"}}) {
        SCOPED_TRACE(c.File);
        // The language is kept both in Helper and in WorkLang, and both are set before the window
        // is built with its captions and direction.
        Helper->SetLang(c.Lang);
        WorkLang = c.Lang;
        auto *f = Open<TAdmin_FrmCompany>();
        f->resize(620, 480);
        // Lets the pending resize and layout events run, so that the picture shows the finished
        // window.
        QCoreApplication::processEvents();
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(f->BtnSave->text(), QString::fromUtf8(c.Save));
        const QImage img = f->grab().toImage();
        ASSERT_FALSE(img.isNull());
        QDir().mkpath(testenv::buildDir() + QStringLiteral("/screenshots"));
        img.save(testenv::buildDir() + QStringLiteral("/screenshots/") + QLatin1String(c.File));
        f->close();
    }
    // Both settings outlive the case, so later cases would otherwise run in Arabic.
    Helper->SetLang(loLatin);
    WorkLang = loLatin;
}

} // namespace
