// The roles window offscreen on a real server: a role's rights per window as characters of
// admn_forms.Rules, padded for a role beyond the text's end, saved with the role's names
// as one transaction.

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "SettingsWinTest.h"
#include "admin/rules/RuleForms.h"
#include "appcore/AppBaseHelper.h"
#include "foundation/DbObject.h"
#include "support/PrintQString.h"

using namespace admintest;

namespace {

TEST(RoleRights, FlippingARightKeepsUseAsTheCondition)
{
    struct Case
    {
        char16_t From;
        int Bit;
        char16_t To;
    };
    // Add without use stays nothing; use then add gives use and add; without use nothing.
    const Case cases[] = {{u'@', 2, u'@'}, {u'@', 1, u'A'}, {u'A', 2, u'C'}, {u'C', 1, u'@'},
                          {u'_', 16, u'O'}, {u'_', 1, u'@'}};
    for (const Case &c : cases)
        EXPECT_EQ(ToggledRight(QChar(c.From), c.Bit), QChar(c.To)) << char(c.From) << " bit " << c.Bit;
    EXPECT_EQ(RoleRightsChar(QStringLiteral("_A"), 3), QChar(u'@'));
    EXPECT_EQ(WithRoleRightsChar(QStringLiteral("_"), 4, QChar(u'A')), QStringLiteral("_@@A"));
    EXPECT_EQ(WithRoleRightsChar(QStringLiteral("_"), 21, QChar(u'A')), QStringLiteral("_"));
    // A window with no rights stored: the administrator has all of them, another role none,
    // and writing a later role's right keeps both so.
    EXPECT_EQ(RoleRightsChar(QString(), 1), QChar(u'_'));
    EXPECT_EQ(RoleRightsChar(QString(), 2), QChar(u'@'));
    EXPECT_EQ(WithRoleRightsChar(QString(), 2, QChar(u'S')), QStringLiteral("_S"));
    EXPECT_EQ(WithRoleRightsChar(QString(), 3, QChar(u'A')), QStringLiteral("_@A"));
    EXPECT_EQ(WithRoleRightsChar(QString(), 1, QChar(u'A')), QStringLiteral("A"));
}

class RulesWindow : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        SettingsWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerRuleForms();
        Exec(QStringLiteral("INSERT INTO admn_modules (ModuleId, ModuleNameA, ModuleNameL, CanShow) VALUES (77, "
                            "'تجربة', 'Trial', 1)"));
        Exec(QStringLiteral("REPLACE INTO admn_rules (RuleId, RuleNameA, RuleNameL) VALUES (3, 'ثالث', 'Third')"));
        Exec(QStringLiteral("INSERT INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, "
                            "CanShow, FormType) VALUES (9901, 77, 'TOne', 'واحد', 'One', '__', 1, 0), (9902, 77, "
                            "'TTwo', 'اثنان', 'Two', '_@', 1, 0), (9903, 77, 'TThree', 'ثلاثة', 'Three', '_', 1, 0), "
                            "(9904, 77, 'TFour', 'أربعة', 'Four', '@@', 1, 2)"));
    }
    TAdmin_FrmRules *OpenOn(int Role)
    {
        auto *f = Open<TAdmin_FrmRules>();
        f->cmbModuls->setCurrentIndex(f->cmbModuls->findData(77));
        f->cmbRuls->setCurrentIndex(f->cmbRuls->findData(Role));
        return f;
    }
    QString Rules(int FormId)
    {
        return Scalar(QStringLiteral("SELECT Rules FROM admn_forms WHERE FormId=%1").arg(FormId));
    }
    static bool Ticked(TAdmin_FrmRules *F, int Row, int Col)
    {
        return F->GridForms->item(Row, Col)->data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
};

TEST_F(RulesWindow, ClicksEditTheRolesCharacterAndARoleBeyondTheTextIsPadded)
{
    auto *f = OpenOn(2);
    // Windows of type 2 are not listed.
    ASSERT_EQ(f->GridForms->rowCount(), 3);
    EXPECT_EQ(f->GridForms->item(1, 0)->text(), QStringLiteral("Two"));
    EXPECT_EQ(f->GridForms->item(1, 6)->text(), QStringLiteral("9902"));
    EXPECT_TRUE(Ticked(f, 0, 5));
    EXPECT_FALSE(Ticked(f, 1, 1));
    // Window "Two" holds "@" for role 2: add alone stays "@", use gives "A", add then "C".
    QTest::mouseClick(f->GridForms->viewport(), Qt::LeftButton, Qt::NoModifier,
                      f->GridForms->visualItemRect(f->GridForms->item(1, 2)).center());
    EXPECT_EQ(f->Forms()[1].Prem, QStringLiteral("_@"));
    f->ClickRight(1, 1);
    f->ClickRight(1, 2);
    EXPECT_EQ(f->Forms()[1].Prem, QStringLiteral("_C"));
    EXPECT_TRUE(Ticked(f, 1, 2));
    // Window "Three" has no character for role 2: it shows none and gets one when changed.
    EXPECT_FALSE(Ticked(f, 2, 1));
    f->ClickRight(2, 1);
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Rules(9902), QStringLiteral("_C"));
    EXPECT_EQ(Rules(9903), QStringLiteral("_A"));
    EXPECT_EQ(Rules(9901), QStringLiteral("__"));

    auto *g = OpenOn(3);
    QTest::mouseClick(g->BtnSelAll, Qt::LeftButton);
    EXPECT_TRUE(g->BtnSaveClick());
    EXPECT_EQ(Rules(9901), QStringLiteral("___"));
    EXPECT_EQ(Rules(9903), QStringLiteral("_A_"));
    EXPECT_EQ(Rules(9904), QStringLiteral("@@"));
}

TEST_F(RulesWindow, NamesAreStoredAsTypedAndAFailingWindowKeepsTheWholeRole)
{
    auto *f = OpenOn(3);
    EXPECT_EQ(f->EdtRuleNameL->text(), QStringLiteral("Third"));
    f->EdtRuleNameA->clear();
    guitest::typeText(f->EdtRuleNameA, QStringLiteral("مدير' \\ %1"));
    f->EdtRuleNameL->setText(QStringLiteral("O'Neil \\ %1"));
    QTest::mouseClick(f->BtnSelNone, Qt::LeftButton);
    f->ClickRight(0, 1);
    // The window's row is gone: its update changes nothing, so nothing of the role is saved.
    Exec(QStringLiteral("DELETE FROM admn_forms WHERE FormId=9903"));
    Shown.clear();
    EXPECT_FALSE(f->BtnSaveClick());
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Rules(9901), QStringLiteral("__"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT RuleNameL FROM admn_rules WHERE RuleId=3")), QStringLiteral("Third"));
    EXPECT_FALSE(Engine->InTransaction());
    // The edits are kept for another try.
    Exec(QStringLiteral("INSERT INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, "
                        "FormType) VALUES (9903, 77, 'TThree', 'ثلاثة', 'Three', '_', 1, 0)"));
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Rules(9901), QStringLiteral("__A"));
    EXPECT_EQ(Rules(9903), QStringLiteral("_@@"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(RuleNameA, '|', RuleNameL) FROM admn_rules WHERE RuleId=3")),
              QStringLiteral("مدير' \\ %1|O'Neil \\ %1"));
}

TEST_F(RulesWindow, AWindowWithoutRightsKeepsTheAdministratorsWhenAnotherRoleIsGivenOne)
{
    Exec(QStringLiteral("INSERT INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, "
                        "FormType) VALUES (9905, 77, 'TFive', 'خمسة', 'Five', '', 1, 0)"));
    // The administrator is shown with all rights on it, as he has them.
    auto *admin = OpenOn(1);
    ASSERT_EQ(admin->GridForms->rowCount(), 4);
    for (int c = 1; c <= 5; ++c)
        EXPECT_TRUE(Ticked(admin, 3, c)) << "column " << c;
    admin->close();

    auto *f = OpenOn(3);
    f->ClickRight(3, 1);
    f->ClickRight(3, 2);
    f->ClickRight(3, 5);
    Shown.clear();
    EXPECT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Rules(9905), QStringLiteral("_@S"));
    // Saved, and said to apply from the users' next log-in.
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], AppBaseHelper->GlobalTexts_(QStringLiteral("RuleSavedNextLogIn")));
}

TEST_F(RulesWindow, LeavingUnsavedTicksAsksFirst)
{
    Exec(QStringLiteral("INSERT INTO admn_modules (ModuleId, ModuleNameA, ModuleNameL, CanShow) VALUES (78, 'فارغ', "
                        "'Empty', 1)"));
    auto *f = OpenOn(2);
    f->ClickRight(1, 1);
    ASSERT_TRUE(f->IsModified());
    // Cancel: the module and the tick stay.
    Answer = msbCancel;
    Shown.clear();
    f->cmbModuls->setCurrentIndex(f->cmbModuls->findData(78));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(f->cmbModuls->currentData().toInt(), 77);
    EXPECT_EQ(f->Forms()[1].Prem, QStringLiteral("_A"));
    // Another role, No: the tick is dropped, nothing stored.
    Answer = msbNo;
    f->cmbRuls->setCurrentIndex(f->cmbRuls->findData(3));
    EXPECT_EQ(f->RuleId(), 3);
    EXPECT_FALSE(f->IsModified());
    EXPECT_EQ(Rules(9902), QStringLiteral("_@"));
    // Yes: saved before the other module is shown.
    f->ClickRight(0, 1);
    Answer = msbYes;
    Shown.clear();
    f->cmbModuls->setCurrentIndex(f->cmbModuls->findData(78));
    EXPECT_EQ(Shown.size(), 2) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Rules(9901), QStringLiteral("__A"));
    EXPECT_EQ(f->GridForms->rowCount(), 0);
    // Nothing changed: no question.
    Shown.clear();
    f->cmbModuls->setCurrentIndex(f->cmbModuls->findData(77));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(RulesWindow, AnAdministratorsRightTakenByAnotherRolesEditComesBackOnce)
{
    // Rights as an edit of another role left them: the administrator's "@" beside a right of
    // role 2 or 3; a window nobody has a right on stays as it is.
    Exec(QStringLiteral("INSERT INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, "
                        "FormType) VALUES (9906, 77, 'TSix', 'ستة', 'Six', '@S', 1, 0), (9907, 77, 'TSeven', "
                        "'سبعة', 'Seven', '@@A', 1, 0), (9908, 77, 'TEight', 'ثمانية', 'Eight', '@@', 1, 0)"));
    Exec(QStringLiteral("DELETE FROM admn_settings WHERE SettingName='AdminRightsRestored'"));
    TDbObject db(Engine.get());
    ASSERT_TRUE(UpgradeRights(&db));
    EXPECT_EQ(Rules(9906), QStringLiteral("_S"));
    EXPECT_EQ(Rules(9907), QStringLiteral("_@A"));
    EXPECT_EQ(Rules(9908), QStringLiteral("@@"));
    // An administrator's choice made after that start stays.
    Exec(QStringLiteral("UPDATE admn_forms SET Rules='@S' WHERE FormId=9906"));
    ASSERT_TRUE(UpgradeRights(&db));
    EXPECT_EQ(Rules(9906), QStringLiteral("@S"));
    // The shop's roles are there.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_rules WHERE RuleId IN (4, 5)")), QStringLiteral("2"));
}

TEST_F(RulesWindow, ModuleWithoutWindowsShowsAnEmptyGrid)
{
    Exec(QStringLiteral("INSERT INTO admn_modules (ModuleId, ModuleNameA, ModuleNameL, CanShow) VALUES (78, 'فارغ', "
                        "'Empty', 1)"));
    auto *f = OpenOn(2);
    f->cmbModuls->setCurrentIndex(f->cmbModuls->findData(78));
    EXPECT_EQ(f->GridForms->rowCount(), 0);
    // A language change reads the lists again and keeps the module chosen.
    f->SetLang(loArabic);
    EXPECT_EQ(f->cmbModuls->currentData().toInt(), 78);
    EXPECT_EQ(f->GridForms->rowCount(), 0);
}

TEST_F(RulesWindow, SaveWithTheServerStoppedReportsAndKeepsTheEdits)
{
    auto *f = OpenOn(2);
    f->ClickRight(1, 1);
    ServerDown();
    EXPECT_FALSE(f->BtnSaveClick());
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(f->Forms()[1].Prem, QStringLiteral("_A"));
    ServerBack();
}

} // namespace
