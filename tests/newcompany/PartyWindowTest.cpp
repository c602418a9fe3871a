// The parties window on the demo company, which opens on the company's own "General
// expenses" party: its reserved type is none the window's list offers. Showing it is no
// edit: New starts a fresh party at once, the party typed there is saved as a new one, and
// the general expenses party is left as it was, also when it is itself changed and saved.

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "safes/forms/FrmExpenses.h"

namespace partywindow {

class PartyWindowTest : public demoday::DemoDayTest
{
protected:
    QString Party(const QString &Code)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', ClientNameA, ClientNameL, CTypeId, IFNULL(VatNo, ''), "
                                     "IsSystem) FROM saf_clients WHERE ClientCode='%1'")
                          .arg(Code));
    }
};

} // namespace partywindow

using partywindow::PartyWindowTest;

TEST_P(PartyWindowTest, NewOnTheGeneralExpensesPartyStartsAFreshPartyAndLeavesItAsItWas)
{
    StartProgram();
    const bool arabic = GetParam() == loArabic;
    const QString general = Party(QStringLiteral("1"));
    ASSERT_EQ(general, QStringLiteral("مصروفات عامة|General expenses|1||0"));

    // A party type of the company's own, typed in its window.
    QWidget *types = ClickMenu(QStringLiteral("MnuSafePartyTypes"));
    ASSERT_NE(types, nullptr);
    Key(types, Qt::Key_N, Qt::ControlModifier);
    Type(types->findChild<QLineEdit *>(QStringLiteral("EdtCode")), QStringLiteral("5"));
    Type(types->findChild<QLineEdit *>(QStringLiteral("EdtNameA")), QStringLiteral("صيانة"));
    Type(types->findChild<QLineEdit *>(QStringLiteral("EdtNameL")), QStringLiteral("Repairs"));
    Key(types, Qt::Key_S, Qt::ControlModifier);
    const QString type = Scalar(QStringLiteral("SELECT CTypeId FROM saf_clients_types WHERE CTypeCode='5'"));
    ASSERT_FALSE(type.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    CloseChildren();

    auto *f = dynamic_cast<TSaf_FrmClients *>(ClickMenu(QStringLiteral("MnuSafeParty")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("1"));
    // Its type is shown by name, though the list does not offer it.
    EXPECT_EQ(f->CmbType->currentIndex(), -1);
    EXPECT_EQ(f->CmbType->placeholderText(), arabic ? QStringLiteral("مصروفات عامة") : QStringLiteral("General expenses"));
    Picture("party-general-expenses", f);

    Shown.clear();
    Key(f, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Shown.isEmpty()) << "New asked: " << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(f->IsNewRecord());
    EXPECT_TRUE(f->CmbType->placeholderText().isEmpty());
    Type(f->EdtCode, QStringLiteral("2"));
    Type(f->EdtNameA, QStringLiteral("شركة الكهرباء"));
    Type(f->EdtNameL, QStringLiteral("Power company"));
    Choose(f->CmbType, f->CmbType->findData(type.toInt()));
    Type(f->EdVatNo, QStringLiteral("300000000000003"));
    Key(f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Party(QStringLiteral("2")), QStringLiteral("شركة الكهرباء|Power company|%1|300000000000003|0").arg(type))
        << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Party(QStringLiteral("1")), general);

    // The general expenses party changed and saved keeps its type.
    Shown.clear();
    f->EdtCode->setFocus();
    Key(f, Qt::Key_A, Qt::ControlModifier);
    Type(f->EdtCode, QStringLiteral("1"));
    Key(f, Qt::Key_Return);
    ASSERT_EQ(f->EdtNameL->text(), QStringLiteral("General expenses")) << Shown.join(QLatin1Char('|')).toStdString();
    Type(f->EdVatNo, QStringLiteral("311111111111113"));
    Key(f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Party(QStringLiteral("1")), QStringLiteral("مصروفات عامة|General expenses|1|311111111111113|0"))
        << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM saf_clients")), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Languages, PartyWindowTest, ::testing::Values(loArabic, loLatin),
                         [](const auto &I) { return std::string(I.param == loArabic ? "Arabic" : "English"); });
