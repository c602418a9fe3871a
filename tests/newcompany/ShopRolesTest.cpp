// More than one person at the demo company's shop, set up as the owner sets it up in the
// program's own windows: a cashier role given the till (use, add, print) and the receipt
// voucher (use) in the roles window (titled as its menu entry), a cashier user with her store, safe and cashier ticked
// in the users window. Logged in as her, the till opens from the menu and a cash sale saves
// and prints on the roll, while the ledger and the items' prices are refused in words, and so
// is deleting a receipt voucher of her safe, before anything is asked; the owner, logged in
// again, still opens the receipt voucher the role was given. A till sale saved is kept as
// issued under the e-invoicing rule, for the owner too. And a store saved in Stores > Stores
// is a transfer's destination at once.

#include <QListWidget>
#include <QPrinter>
#include <QTableWidget>
#include <vector>

#include "DemoDayTest.h"
#include "safes/forms/FrmSafeDoc.h"
#include "admin/rules/RuleForms.h"
#include "admin/users/UserForms.h"
#include "appcore/masterdata/SingleTable.h"
#include "reportengine/DeviceRenderers.h"
#include "stores/forms/StoreMasterForms.h"
#include "stores/forms/TransferForms.h"
#include "support/FilePrinter.h"

namespace shoproles {

using namespace demoday;

const QString Sara = QStringLiteral("sara");
const QString SaraPassword = QStringLiteral("sara-pw-7");
constexpr int CashierRole = 3;

class ShopRolesTest : public DemoDayTest
{
protected:
    void SetUp() override
    {
        DemoDayTest::SetUp();
        if (HasFatalFailure())
            return;
        // The shop's one printer, a roll, writes its jobs into files.
        Saved = report::PrinterSource();
        report::PrinterSource().PrinterList = [] { return QStringList{QStringLiteral("Roll")}; };
        report::PrinterSource().DefaultPrinter = [] { return QStringLiteral("Roll"); };
        report::PrinterSource().MakePrinter = [this](const QString &Name) -> std::unique_ptr<QPrinter> {
            return std::make_unique<testprint::TFilePrinter>(
                Name, Jobs.filePath(QStringLiteral("%1-%2.pdf").arg(Name).arg(++Made)), &Printed,
                QPrinter::HighResolution);
        };
        // The log-in window takes the name and password of whoever comes to work.
        auto owner = LogInWindow;
        LogInWindow = [this, owner](TAppBaseHelper *H) {
            if (User.isEmpty())
                return owner(H);
            auto *f = MakeForm<TFrm_LogIn>();
            f->show();
            Settle();
            QRadioButton *lang = GetParam() == loArabic ? f->RadArabic : f->RadEnglish;
            if (!lang->isChecked())
                QTest::mouseClick(lang, Qt::LeftButton, {}, QPoint(4, lang->height() / 2));
            Type(f->Edt_Name, User);
            Type(f->Edt_Password, Password);
            QTest::keyClick(f->Edt_Password, Qt::Key_Return);
            Settle();
            const bool in = f->MyResult == 1;
            delete f;
            return in;
        };
    }
    void TearDown() override
    {
        report::PrinterSource() = Saved;
        DemoDayTest::TearDown();
    }
    // The program closed and started again, logged in as Name (the owner when empty).
    void ComeToWork(const QString &Name, const QString &Pw)
    {
        CloseChildren();
        StopProgram();
        User = Name;
        Password = Pw;
        StartProgram();
        ASSERT_NE(Main(), nullptr) << Shown.join(QLatin1Char('|')).toStdString();
        ExpectShown("log-in");
    }

    // In the roles window: the role's rights on one window of a module clicked as a person
    // clicks them (each right column given), with the windows of the module as listed.
    static void ClickRights(TAdmin_FrmRules *F, int Module, int FormId, std::initializer_list<int> Cols)
    {
        F->cmbModuls->setFocus();
        F->cmbModuls->setCurrentIndex(F->cmbModuls->findData(Module));
        Settle();
        int row = -1;
        for (int r = 0; r < F->GridForms->rowCount(); ++r)
            if (F->GridForms->item(r, 6)->text() == QString::number(FormId))
                row = r;
        ASSERT_GE(row, 0) << "window " << FormId << " is not listed in module " << Module;
        for (int c : Cols) {
            F->GridForms->scrollToItem(F->GridForms->item(row, c));
            QTest::mouseClick(F->GridForms->viewport(), Qt::LeftButton, Qt::NoModifier,
                              F->GridForms->visualItemRect(F->GridForms->item(row, c)).center());
            Settle();
        }
    }

    // The cashier role given the till (open, sell on, print) and the receipt voucher (open)
    // in the roles window; Sara, a cashier, with her store, cash safe and cashier ticked in
    // the users window.
    void MakeSara(const QString &ReceiptsBefore)
    {
        // The cashier role: the till to open, sell on and print; then, choosing the safes'
        // module, the window asks about the unsaved ticks and saves them (Yes); the receipt
        // voucher to open; saved.
        {
            ClickMenu(QStringLiteral("MnuRules"));
            auto *f = VisibleWindow<TAdmin_FrmRules>();
            ASSERT_NE(f, nullptr);
            // Titled as the menu entry that opens it.
            EXPECT_EQ(f->windowTitle(), GetParam() == loArabic ? QStringLiteral("الصلاحيات") : QStringLiteral("Roles"));
            EXPECT_EQ(f->windowTitle(), MenuEntry(QStringLiteral("MnuRules"))->text().remove(QLatin1Char('&')));
            EXPECT_EQ(f->GridForms->horizontalHeaderItem(TAdmin_FrmRules::FirstRightCol)->text(),
                      GetParam() == loArabic ? QStringLiteral("استخدام") : QStringLiteral("Use"));
            Settle();
            guitest::saveScreenshot(f, QStringLiteral("roles-window-%1").arg(GetParam() == loArabic ? "ar" : "en"));
            f->cmbRuls->setFocus();
            f->cmbRuls->setCurrentIndex(f->cmbRuls->findData(CashierRole));
            Settle();
            ExpectShown("the roles window");
            ASSERT_NO_FATAL_FAILURE(ClickRights(f, 3, 3024, {1, 2, 5}));
            ASSERT_NO_FATAL_FAILURE(ClickRights(f, 5, 507, {1}));
            ExpectShown("the sales' ticks saved on leaving the module",
                        {QStringLiteral("SaveMsg"), QStringLiteral("RuleSavedNextLogIn")});
            QTest::mouseClick(f->BtnSave, Qt::LeftButton);
            Settle();
            ExpectShown("the receipt voucher saved", {QStringLiteral("RuleSavedNextLogIn")});
            f->close();
            CloseChildren();
        }
        // Only the cashier's character was written; the owner keeps all rights, the plain user
        // none.
        EXPECT_EQ(Rules(3024), QStringLiteral("_@S"));
        EXPECT_EQ(Rules(507), ReceiptsBefore.isEmpty() ? QStringLiteral("_@A") : ReceiptsBefore.left(2) + QLatin1Char('A'));

        // Sara, a cashier: her store, cash safe and cashier ticked in the users window.
        {
            ClickMenu(QStringLiteral("MnuUsers"));
            auto *f = VisibleWindow<TAdmin_FrmSimpleUsers>();
            ASSERT_NE(f, nullptr);
            int row = 0;
            while (f->GridUsers->item(row, 0) && !f->GridUsers->item(row, 0)->text().isEmpty())
                ++row;
            ASSERT_NO_FATAL_FAILURE(UserCell(f, row, 0, Sara));
            ASSERT_NO_FATAL_FAILURE(UserCell(f, row, 1, SaraPassword));
            ASSERT_NO_FATAL_FAILURE(UserRole(f, row, CashierRole));
            ASSERT_NO_FATAL_FAILURE(UserCell(f, row, 3, QStringLiteral("Sara")));
            f->GridUsers->setCurrentCell(row, 0);
            Settle();
            for (TUserDataType kind : {udtStores, udtSafes, udtCashier})
                ASSERT_NO_FATAL_FAILURE(TickFirst(f, kind));
            QTest::mouseClick(f->BtnSave, Qt::LeftButton);
            Settle();
            ExpectShown("sara saved", {QStringLiteral("MsgSaved")});
            f->close();
            CloseChildren();
        }
    }

    static void TickFirst(TAdmin_FrmSimpleUsers *F, TUserDataType Kind)
    {
        for (int i = 0; i < F->SheetCount(); ++i)
            if (auto *s = qobject_cast<TAdmin_FrmUserListPrem *>(F->Sheet(i)); s && s->DataType == Kind) {
                ASSERT_GT(s->MyList->count(), 0);
                s->MyList->item(0)->setCheckState(Qt::Checked);
                return;
            }
        FAIL() << "no sheet of kind " << int(Kind);
    }

    QString Rules(int FormId)
    {
        return Scalar(QStringLiteral("SELECT Rules FROM admn_forms WHERE FormId=%1").arg(FormId));
    }

    QString User, Password;
    QTemporaryDir Jobs;
    std::vector<testprint::TJob> Printed;
    int Made = 0;
    report::TPrinterSource Saved;
};

} // namespace shoproles

using shoproles::ShopRolesTest;

TEST_P(ShopRolesTest, ACashierSellsAtTheTillAndIsRefusedTheRestWhileTheOwnerKeepsHisRights)
{
    using namespace shoproles;
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    SaveOptions({{QStringLiteral("PosPrintOnSave"), QStringLiteral("1")}});
    ExpectShown("the till prints on saving");
    const QString receiptsBefore = Rules(507);

    ASSERT_NO_FATAL_FAILURE(MakeSara(receiptsBefore));
    ASSERT_EQ(Scalar(QStringLiteral("SELECT RuleId FROM admn_users WHERE UserName='sara'")), QStringLiteral("3"));

    // Sara at work: the till from the menu, a coffee paid in cash (F5), saved and printed.
    ASSERT_NO_FATAL_FAILURE(ComeToWork(Sara, SaraPassword));
    qint64 sale = 0;
    {
        TSale_FormBasePOS *f = TillWithScans({QStringLiteral("6281000010011")});
        ASSERT_NE(f, nullptr);
        const qint64 before = LastDoc(304);
        Key(f, Qt::Key_F5);
        ExpectShown("the sale saved"); // the till saves without a word
        sale = LastDoc(304);
        ASSERT_GT(sale, before) << "not saved";
        CloseChildren();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocId=%1").arg(sale)), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Printed FROM docs WHERE DocId=%1").arg(sale)), QStringLiteral("1"));
    EXPECT_EQ(Printed.size(), 1u) << "one receipt on the roll";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT u.UserName FROM docs d JOIN admn_users u ON u.UserId=d.UserId WHERE "
                                    "d.DocId=%1")
                         .arg(sale)),
              Sara);

    // The ledger, the items' prices and costs, and the settings are not hers: each refused in
    // words, no window opened.
    for (const char *entry : {"MnuAccBalance2", "MnuItems", "MnuPriceSettings"}) {
        SCOPED_TRACE(entry);
        QAction *a = MenuEntry(QLatin1String(entry));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(ClickMenu(QLatin1String(entry)), nullptr);
        ExpectShown(entry, {QStringLiteral("NoPrem")});
    }

    // The owner again: the receipt voucher given to the cashier is still his.
    ASSERT_NO_FATAL_FAILURE(ComeToWork(QString(), QString()));
    QWidget *receipt = ClickMenu(QStringLiteral("MnuMoneyInSimple"));
    EXPECT_NE(dynamic_cast<TSafe_FrmDocFormRecive *>(receipt), nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the owner's receipt voucher");
}

// A till sale saved is a tax invoice as issued: not deleted, by the owner either, who holds
// every right; the e-invoicing rule says why, and the sale stays.
TEST_P(ShopRolesTest, ASavedTillSaleIsKeptAsIssuedEvenForTheOwner)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    TSale_FormBasePOS *f = TillWithScans({QStringLiteral("6281000010011")});
    ASSERT_NE(f, nullptr);
    const qint64 before = LastDoc(304);
    Key(f, Qt::Key_F5);
    ExpectShown("the sale saved"); // the till saves without a word
    const qint64 sale = LastDoc(304);
    ASSERT_GT(sale, before) << "not saved";
    f->GotoDoc({}, sale);
    Settle();
    ASSERT_EQ(f->GetPOSDoc()->DocId(), sale);
    Key(f, Qt::Key_D, Qt::ControlModifier);
    ExpectShown("deleting the saved sale", {QStringLiteral("FeatureForbiddenByZakat")});
    ASSERT_NO_FATAL_FAILURE(ExpectStored("the sale kept", sale));
}

TEST_P(ShopRolesTest, AStoreSavedIsATransfersDestinationAtOnce)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    // With a second store the transfer asks from which store it goes: the main one, as the
    // person at the picker chooses it.
    const int main = Scalar(QStringLiteral("SELECT MIN(StoreId) FROM stor_stores")).toInt();
    ASSERT_NE(AppHelper, nullptr);
    AppHelper->SelectUserStore = [main] {
        AppHelper->SetSelectedStore(main);
        return main;
    };
    auto destinations = [this] {
        QStringList l;
        auto *t = dynamic_cast<TStore_FrmTransfare *>(ClickMenu(QStringLiteral("MnuStoreTransOut")));
        EXPECT_NE(t, nullptr);
        for (int i = 0; t && i < t->cmbOtherStore->count(); ++i)
            l << t->cmbOtherStore->itemText(i);
        ExpectShown("the transfer");
        CloseChildren();
        return l;
    };
    const QString name = GetParam() == loArabic ? QStringLiteral("المستودع الخلفي") : QStringLiteral("Back store");
    EXPECT_FALSE(destinations().contains(name));

    auto *f = dynamic_cast<TStore_FrmStores *>(ClickMenu(QStringLiteral("MnuStores")));
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
    Settle();
    if (f->Box.EdtCode->text().isEmpty())
        Type(f->Box.EdtCode, QStringLiteral("9"));
    Type(f->Box.EdtNameA, name);
    Type(f->Box.EdtNameL, name);
    QTest::mouseClick(f->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    Settle();
    ExpectShown("the store saved", {QStringLiteral("MsgSaved")});
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_stores WHERE StoreNameL='%1'").arg(name)),
              QStringLiteral("1"));
    CloseChildren();

    EXPECT_TRUE(destinations().contains(name)) << destinations().join(QLatin1Char('|')).toStdString();
}

// Sara may open the receipt vouchers of her safe, not delete one: Ctrl+D on the voucher shown
// tells her so at once, without asking first whether to delete it, and the voucher stays.
TEST_P(ShopRolesTest, ACashierIsToldSheMayNotDeleteBeforeAnythingIsAsked)
{
    using namespace shoproles;
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    ASSERT_NO_FATAL_FAILURE(MakeSara(Rules(507)));
    // The owner's receipt: Al Nakheel pays 50 into the first safe, the one Sara was given.
    qint64 receipt = 0;
    {
        auto m = MakeModule<TSafesModule>(qint16(501), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        const quint32 safe = Scalar(QStringLiteral("SELECT d.DataId FROM admn_users_data d JOIN admn_users u ON "
                                                   "u.UserId=d.UserId WHERE u.UserName='sara' AND d.DataTypeId=%1")
                                        .arg(int(udtSafes)))
                                 .toUInt();
        ASSERT_GT(safe, 0u);
        ASSERT_TRUE(m->UseSafe(safe));
        TSafeDoc *d = m->SafeDoc();
        ASSERT_TRUE(d && d->New());
        const quint32 customer =
            Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='1001' AND CustMainType=1")).toUInt();
        ASSERT_TRUE(d->Details()->UseOtherSideType(1) && d->Details()->UseOtherSide(customer));
        d->Line()->SetLocalValue(Money::fromString(QStringLiteral("50")));
        ASSERT_TRUE(m->DocSave()) << Shown.join(QLatin1Char('|')).toStdString();
        receipt = d->DocId();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the owner's receipt", receipt));
    }
    ASSERT_NO_FATAL_FAILURE(ComeToWork(Sara, SaraPassword));
    auto *f = dynamic_cast<TSafe_FrmDocFormRecive *>(ClickMenu(QStringLiteral("MnuMoneyInSimple")));
    ASSERT_NE(f, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    // The window starts a new voucher, which her role may not add.
    ExpectShown("the receipt vouchers", {QStringLiteral("NoPremAdd")});
    // The owner's receipt brought up, as from a report.
    f->GotoDoc({}, receipt);
    Settle();
    ExpectShown("the receipt shown");
    ASSERT_EQ(f->Doc()->DocId(), receipt);
    Key(f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(WasShown(QStringLiteral("MsgDel"))) << "asked before told";
    ExpectShown("Ctrl+D", {QStringLiteral("NoPremDelete")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Deleted FROM docs WHERE DocId=%1").arg(receipt)), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopRolesTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
