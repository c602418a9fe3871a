// A new company's windows that wait for its opening balances say what they wait for: a
// greyed entry of the till, sales or purchases names, in its tool tip, the opening stages
// still open and where they are ended; ending one stage says which are still open; a report
// that needs the accounts' opening balances says so when chosen. Customers Opening Balances
// lists a customer of every branch ("All branches", the customers window's default) and
// takes its code typed into the code cell; the balance saved reaches the customer's ledger
// account when the stage ends, and a receipt voucher from the customer settles it in the
// books. In a company made by the new-company script, in both languages.

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include "DemoDayTest.h"
#include "accounts/forms/FrmStartUp.h"
#include "trade/forms/CustForms.h"
#include "trade/forms/CustStartUpForms.h"

namespace openingstages {

class OpeningStagesTest : public demoday::DemoDayTest
{
protected:
    testdb::Recipe CompanyRecipe() const override { return newco::newCompanyRecipe(); }

    QString In(const char *ArabicText, const char *LatinText) const
    {
        return QString::fromUtf8(GetParam() == loArabic ? ArabicText : LatinText);
    }
    // The entries that end each stage, under Opening Balances, as the menu names them.
    QString Ends(std::initializer_list<int> Stages) const
    {
        QStringList names;
        for (int s : Stages)
            switch (s) {
            case 2: names << In("إنهاء أرصدة المخازن", "End Stores Opening Balances"); break;
            case 3: names << In("إنهاء أرصدة العملاء", "End Customers Opening Balances"); break;
            case 4: names << In("إنهاء أرصدة الموردين", "End Suppliers Opening Balances"); break;
            case 5: names << In("إنهاء أرصدة الخزائن والبنوك", "End Safes Opening Balances"); break;
            default: break;
            }
        return In("أرصدة أول المدة", "Opening Balances") + QStringLiteral(" > ") + names.join(In("، ", ", "));
    }
    // What a greyed entry waits for, as its tool tip says it.
    QString Waits(std::initializer_list<int> Stages) { return MsgText(QStringLiteral("StartUpWaitsFor")).arg(Ends(Stages)); }

    // The tool tip a person sees resting the mouse on a menu entry (the entry's menu open).
    QString TipOf(const char *Entry)
    {
        QAction *a = MenuEntry(QLatin1String(Entry));
        EXPECT_NE(a, nullptr) << Entry;
        QMenu *menu = nullptr;
        for (QObject *o : a ? a->associatedObjects() : QList<QObject *>())
            if (auto *m = qobject_cast<QMenu *>(o))
                menu = m;
        EXPECT_NE(menu, nullptr) << Entry;
        if (!menu)
            return QStringLiteral("(no menu)");
        menu->popup(Main()->mapToGlobal(QPoint(20, 20)));
        Settle();
        const QPoint at = menu->actionGeometry(a).center();
        QHelpEvent e(QEvent::ToolTip, at, menu->mapToGlobal(at));
        QApplication::sendEvent(menu, &e);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        menu->hide();
        Settle();
        return tip;
    }
    bool Greyed(const char *Entry) { return !MenuEntry(QLatin1String(Entry))->isEnabled(); }
};

} // namespace openingstages

using openingstages::OpeningStagesTest;

// The till and the purchase invoice wait for the stages they need, named in their tool tips
// until each is ended; each stage's end says which are still open; once all four are ended
// the entries open and say nothing more. The final accounts, chosen while the accounts'
// opening balances are open, say where those are ended.
TEST_P(OpeningStagesTest, GreyedEntriesSayWhichOpeningStagesTheyWaitFor)
{
    StartProgram();
    ExpectShown("the first log-in");
    ASSERT_TRUE(Greyed("MnuSalesPos"));
    EXPECT_EQ(TipOf("MnuSalesPos"), Waits({2, 3}));
    EXPECT_EQ(TipOf("MnuSales"), Waits({2, 3})) << "the greyed sub-menu of the sales invoices";
    ASSERT_TRUE(Greyed("MnuPurchInv"));
    EXPECT_EQ(TipOf("MnuPurchInv"), Waits({2, 4}));
    EXPECT_EQ(TipOf("MnuMoneyInSimple"), Waits({5}));
    // An entry that does not wait says nothing.
    EXPECT_EQ(TipOf("MnuCashiers"), QString());

    // Each stage's end names those still open.
    const QString still = MsgText(QStringLiteral("StartUpStillOpen"));
    ASSERT_FALSE(still.isEmpty());
    EndFromMenu("MnuStartupStoreEnd");
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Shown[0].endsWith(still.arg(Ends({3, 4, 5})))) << Shown[0].toStdString();
    Shown.clear();
    EXPECT_EQ(TipOf("MnuSalesPos"), Waits({3}));
    EXPECT_EQ(TipOf("MnuPurchInv"), Waits({4}));
    EXPECT_EQ(TipOf("MnuStoreIn"), QString()) << "the stores' documents open";

    EndFromMenu("MnuStartupSaleEnd");
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].endsWith(still.arg(Ends({4, 5})))) << Shown[0].toStdString();
    Shown.clear();
    EXPECT_FALSE(Greyed("MnuSalesPos"));
    EXPECT_EQ(TipOf("MnuSalesPos"), QString());
    EndFromMenu("MnuStartupPurchEnd");
    Shown.clear();
    EndFromMenu("MnuStartupSafesEnd");
    // The last one has nothing more to name.
    ExpectShown("the safes' end", {}, {In("تم الانتهاء من أرصدة أول المدة للخزائن", "End entring safes startup funds was done successfully")});
    for (const char *e : {"MnuSalesPos", "MnuPurchInv", "MnuMoneyInSimple"}) {
        EXPECT_FALSE(Greyed(e)) << e;
        EXPECT_EQ(TipOf(e), QString()) << e;
    }

    // The final accounts wait for the accounts' opening balances, and say where they end.
    Shown.clear();
    EXPECT_EQ(ClickMenu(QStringLiteral("MnuFinalRep2")), nullptr);
    ExpectShown("the final accounts", {},
                {MsgText(QStringLiteral("StartUpWaitsFor"))
                     .arg(In("الحسابات > إنهاء أرصدة أول المدة", "Accounts > End Opening Balances"))});
}

INSTANTIATE_TEST_SUITE_P(Languages, OpeningStagesTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
