// The Short Messages menu of the demo company, whose messaging system is not set up yet, in
// both languages: every entry says what is missing and where to set it, none does nothing.

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "admin/sms/SmsForms.h"

namespace smssetup {

using namespace demoday;

class SmsSetUpTest : public DemoDayTest
{
};

} // namespace smssetup

using smssetup::SmsSetUpTest;

// Send Group Messages says the messaging system is off (it opened nothing and said nothing);
// Free Messages says so above its boxes, and its Ok again, queuing nothing.
TEST_P(SmsSetUpTest, EveryMessageEntrySaysWhatIsMissing)
{
    StartProgram();
    const QString off = MsgText(QStringLiteral("SmsOff"));
    ASSERT_FALSE(off.isEmpty());
    ClickMenu(QStringLiteral("MnuSenGroupSms"));
    EXPECT_EQ(ChildOfClass(QStringLiteral("TCustomer_FrmSendGroupSms")), nullptr);
    ExpectShown("the group messages", {QStringLiteral("SmsOff")});
    EXPECT_TRUE(All.contains(off)) << "nothing said";

    auto *f = dynamic_cast<TSms_FrmSmsFreeMsgs *>(ClickMenu(QStringLiteral("MnuSmsFreeMsgs")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the free messages");
    EXPECT_TRUE(f->LblSmsState->isVisibleTo(f));
    EXPECT_EQ(f->LblSmsState->text(), off);
    f->EdtNumber->setFocus();
    guitest::typeText(f->EdtNumber, QStringLiteral("0551234567"));
    f->Memo1->setFocus();
    guitest::typeText(f->Memo1, QStringLiteral("موعدكم غدا"));
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    Settle();
    ExpectShown("Ok", {QStringLiteral("SmsOff")});
    EXPECT_EQ(All.count(off), 2);
    CloseChildren();
}

INSTANTIATE_TEST_SUITE_P(Languages, SmsSetUpTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
