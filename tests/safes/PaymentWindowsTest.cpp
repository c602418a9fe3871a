// The payment methods window and the window of the bank accounts that take each payment
// method in a branch, as people use them: what a new method is, the usage boxes, system
// methods, Arabic typed into the text fields, failed saves and a stopped server.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "../controls/GridDriver.h"
#include "SafesWinTest.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "safes/forms/FrmPaymentMethods.h"
#include "safes/forms/FrmPaymentsSafes.h"

namespace safestest {
namespace {

using PaymentWindowsTest = SafesWinTest;

// A new method is a card method of sales and purchases; the boxes the user clicks give its
// usage, and Arabic typed into its code and names is stored as typed.
TEST_F(PaymentWindowsTest, ANewMethodAndItsUsage)
{
    struct Case
    {
        const char *What;
        std::vector<const char *> Clicks; // boxes clicked after New
        int Usage;
    };
    const Case cases[] = {
        {"as it comes", {}, 1},
        {"safes and banks only", {"ChkUseSales", "ChkUseSafes", "ChkUseBanks"}, 6},
        {"everywhere", {"ChkUseSafes", "ChkUseBanks"}, 7},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.What);
        auto *f = Open<TSale_FrmPaymentMethods>();
        if (n == 0) {
            // The last method (a card method of the system) is shown and cannot be changed.
            EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Card"));
            EXPECT_FALSE(f->EdtCode->isEnabled());
            EXPECT_FALSE(f->ChkUseSales->isEnabled());
        }
        ASSERT_TRUE(f->DoNew());
        EXPECT_TRUE(f->EdtCode->isEnabled() && f->EdtNameA->isEnabled() && f->ChkUseBanks->isEnabled());
        EXPECT_TRUE(f->ChkUseSales->isChecked());
        EXPECT_FALSE(f->ChkUseSafes->isChecked() || f->ChkUseBanks->isChecked());
        const QString code = QStringLiteral("م%1").arg(++n);
        guitest::typeText(f->EdtCode, code);
        guitest::typeText(f->EdtNameA, QStringLiteral("مدى ٥"));
        guitest::typeText(f->EdtNameL, QStringLiteral("مدى لاتيني"));
        for (const char *box : k.Clicks)
            Click(f->findChild<QCheckBox *>(QLatin1String(box)));
        Shown.clear();
        ASSERT_TRUE(f->DoSave()) << Shown.join('|').toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(PmNameA, '|', PmNameL, '|', MainType, '|', UsageOptions, '|', "
                                        "IsSystem) FROM saf_pay_methods WHERE PmCode='%1'")
                             .arg(code)),
                  QStringLiteral("مدى ٥|مدى لاتيني|4|%1|0").arg(k.Usage));
        f->close();
    }
}

// A system method is neither deleted nor editable; a method of the company's is deleted.
TEST_F(PaymentWindowsTest, SystemMethodsStay)
{
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO saf_pay_methods (PmId, PmCode, PmNameA, PmNameL, IsSystem, UsageOptions, "
                                  "MainType) VALUES (9, '9', 'آجل', 'Later', 0, 2, 4)")),
              0);
    auto *f = Open<TSale_FrmPaymentMethods>();
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Later"));
    EXPECT_TRUE(f->EdtCode->isEnabled());
    EXPECT_TRUE(f->ChkUseSafes->isChecked());
    EXPECT_FALSE(f->ChkUseSales->isChecked());
    f->DoMove(0);
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Cash"));
    for (QWidget *w : {static_cast<QWidget *>(f->EdtCode), static_cast<QWidget *>(f->EdtNameA),
                       static_cast<QWidget *>(f->EdtNameL), f->Panel1})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    Shown.clear();
    EXPECT_FALSE(f->DoDelete());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], QStringLiteral("A system record cannot be deleted"));
    EXPECT_EQ(Count(QStringLiteral("saf_pay_methods"), QStringLiteral("PmId=1")), 1);

    f->DoMove(3);
    Answer = msbYes;
    EXPECT_TRUE(f->DoDelete());
    EXPECT_EQ(Count(QStringLiteral("saf_pay_methods"), QStringLiteral("PmId=9")), 0);
}

// A save that meets a stopped server says so once and keeps what was typed for the
// connection made again; the same save then stores it.
TEST_F(PaymentWindowsTest, MethodSavedAfterTheServerIsBack)
{
    auto *f = Open<TSale_FrmPaymentMethods>();
    ASSERT_TRUE(f->DoNew());
    guitest::typeText(f->EdtCode, QStringLiteral("77"));
    guitest::typeText(f->EdtNameA, QStringLiteral("تابي"));
    Click(f->ChkUseBanks);
    ServerDown();
    EXPECT_FALSE(f->DoSave());
    ASSERT_EQ(Shown.size(), 1) << Shown.join('|').toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("server"), Qt::CaseInsensitive) ||
                Shown[0].contains(QStringLiteral("connection"), Qt::CaseInsensitive))
        << Shown[0].toStdString();
    ServerBack();
    // The program's connection is made again and the open windows are told so: the edit is
    // put back as it was typed.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM saf_pay_methods WHERE PmCode='77'")), QStringLiteral("0"));
    f->DbReconnected();
    EXPECT_EQ(f->EdtNameA->text(), QStringLiteral("تابي"));
    EXPECT_TRUE(f->ChkUseBanks->isChecked());
    Shown.clear();
    ASSERT_TRUE(f->DoSave()) << Shown.join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(PmNameA, '|', UsageOptions) FROM saf_pay_methods WHERE PmCode='77'")),
              QStringLiteral("تابي|5"));

    // Opened while the server is away: empty, and nothing can be added or saved.
    ServerDown();
    auto *g = Open<TSale_FrmPaymentMethods>();
    EXPECT_TRUE(g->EdtNameL->text().isEmpty());
    EXPECT_FALSE(g->DoNew());
    EXPECT_FALSE(g->DoSave());
    ServerBack();
}

// Picks the bank account of a row of the grid as a user does: the cell's list, an entry,
// Enter.
void PickSafe(TSaf_FrmPaymentsSafes *F, int Row, const QString &Name)
{
    const guitest::GridDriver d{F->Grid1};
    d.GoTo(1, Row);
    d.Key(Qt::Key_F2);
    if (!d.EditorOpen())
        d.Key(Qt::Key_Return);
    ASSERT_TRUE(F->CmbSafes->isVisible());
    const int i = F->CmbSafes->findText(Name);
    ASSERT_GE(i, 0) << Name.toStdString();
    F->CmbSafes->setCurrentIndex(i);
    emit F->CmbSafes->activated(i);
    d.Key(Qt::Key_Return);
}

// A branch without rows shows every method above cheque with no account; the saved choice
// keeps the branch's cash and cheque rows; a save the server refuses is reported and the
// choice stays to be saved again.
TEST_F(PaymentWindowsTest, BranchPaymentSafes)
{
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_branche_safes (BranchId, PmId, SafeId) VALUES (1, 1, 1), (1, 2, 1)")),
              0);
    auto *f = Open<TSaf_FrmPaymentsSafes>();
    EXPECT_EQ(f->BranchId(), 1);
    ASSERT_EQ(f->SafesList().size(), 2u) << "transfer and card";
    EXPECT_EQ(f->Grid1->RowCount(), 3);
    EXPECT_EQ(f->Grid1->CellText(0, 1), QStringLiteral("Bank transfer"));
    EXPECT_EQ(f->Grid1->CellText(0, 2), QStringLiteral("Card"));
    EXPECT_EQ(f->Grid1->CellText(1, 1), QString());
    EXPECT_EQ(f->Grid1->CellText(1, 2), QString());

    PickSafe(f, 2, QStringLiteral("Bank 7"));
    EXPECT_EQ(f->Grid1->CellText(1, 2), QStringLiteral("Bank 7"));

    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER no_pay_safe BEFORE INSERT ON admn_branche_safes FOR EACH ROW SIGNAL "
                                  "SQLSTATE '45000' SET MESSAGE_TEXT='refused'")),
              0);
    Shown.clear();
    EXPECT_FALSE(f->BtnSaveClick());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("Not saved"))) << Shown[0].toStdString();
    EXPECT_EQ(f->Grid1->CellText(1, 2), QStringLiteral("Bank 7")) << "the choice stays";
    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER no_pay_safe")), 0);
    EXPECT_EQ(Count(QStringLiteral("admn_branche_safes"), QStringLiteral("BranchId=1")), 2) << "nothing half-saved";

    Shown.clear();
    ASSERT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Saved")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(PmId, ':', SafeId) ORDER BY PmId) FROM "
                                    "admn_branche_safes WHERE BranchId=1")),
              QStringLiteral("1:1,2:1,4:7"));

    // Shown again: the stored choice.
    f->CmbBranchesClick();
    EXPECT_EQ(f->Grid1->CellText(1, 2), QStringLiteral("Bank 7"));
    EXPECT_EQ(f->Grid1->CellText(1, 1), QString());
}

// A user of one branch sees no branch box and works in that branch; with the server
// stopped the window still opens, and its save says the server is gone.
TEST_F(PaymentWindowsTest, OneBranchUserAndAStoppedServer)
{
    OneBranchUser = true;
    auto *f = Open<TSaf_FrmPaymentsSafes>();
    EXPECT_FALSE(f->GroupBox2->isVisible());
    EXPECT_EQ(f->BranchId(), 1);
    EXPECT_EQ(f->SafesList().size(), 2u);
    f->close();
    OneBranchUser = false;

    auto *g = Open<TSaf_FrmPaymentsSafes>();
    EXPECT_TRUE(g->GroupBox2->isVisible());
    PickSafe(g, 1, QStringLiteral("Bank 7"));
    ServerDown();
    EXPECT_FALSE(g->BtnSaveClick());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("server"), Qt::CaseInsensitive) ||
                Shown[0].contains(QStringLiteral("connection"), Qt::CaseInsensitive))
        << Shown[0].toStdString();
    ServerBack();
    Shown.clear();
    ASSERT_TRUE(g->BtnSaveClick()) << Shown.join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SafeId FROM admn_branche_safes WHERE BranchId=1 AND PmId=3")),
              QStringLiteral("7"));

    // Opened while the server is down: empty, no crash, nothing saved.
    ServerDown();
    auto *h = Open<TSaf_FrmPaymentsSafes>();
    EXPECT_EQ(h->CmbSafes->count(), 0);
    ServerBack();
}

} // namespace
} // namespace safestest
