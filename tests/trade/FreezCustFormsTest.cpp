// The frozen customers and salesmen settings windows: the menu opens them, an unknown code
// is said and picks nothing, a picked customer is frozen, three ticked customers are
// unfrozen by one statement, the ticked salesmen get the parameters and the others keep
// theirs, nothing ticked does nothing, and a stopped server is said.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "../controls/GuiFixture.h"
#include "SalesMasterWinFixture.h"
#include "appcore/forms/FormClasses.h"
#include "controls/ComboValues.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/SalesCacheLists.h"
#include "trade/forms/FreezCustForms.h"

using namespace tradetest;

namespace {

class TickWindowsTest : public SalesMasterWinTest
{
protected:
    // The UPDATE statements this connection has run so far.
    qint64 Updates()
    {
        return Scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE "
                                     "VARIABLE_NAME='COM_UPDATE'"))
            .toLongLong();
    }
    static void Enter(QLineEdit *E, const QString &Text)
    {
        E->setFocus();
        E->clear();
        guitest::typeText(E, Text);
        QTest::keyClick(E, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static QAction *Action(QMenu *M, const char *Name)
    {
        for (QAction *a : M->actions())
            if (a->objectName() == QLatin1String(Name))
                return a;
        return nullptr;
    }
};

TEST_F(TickWindowsTest, EachMenuClassNameOpensItsWindow)
{
    for (const char *name : {"TSale_FrmFreezCustomers", "TSale_FrmSalesmenSettings"}) {
        SCOPED_TRACE(name);
        QWidget *w = Helper->ShowFormX(QString::fromLatin1(name), nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
    }
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
}

// An unknown code (typed in Arabic) is said and leaves nothing picked, so freezing does
// nothing; a known code picks the customer and freezes it; three ticked customers are
// unfrozen by one statement.
TEST_F(TickWindowsTest, FreezeAndUnfreezeCustomers)
{
    const quint32 a = Party(QStringLiteral("C1"), 1, 1);
    const quint32 b = Party(QStringLiteral("C2"), 1, 1);
    const quint32 c = Party(QStringLiteral("C3"), 1, 1);
    Exec(QStringLiteral("UPDATE sal_customers SET Deleted=1 WHERE CustId IN (%1, %2)").arg(b).arg(c));
    auto *f = OpenAs<TSale_FrmFreezCustomers>("TSale_FrmFreezCustomers");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Grid1->RowCount(), 3);
    Enter(f->EdtItemCode, QStringLiteral("عميل٩"));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], QStringLiteral("Not found : عميل٩"));
    EXPECT_EQ(f->PickedId(), 0u);
    const qint64 before = Updates();
    f->BtnFreez->click();
    EXPECT_EQ(Updates(), before) << "nothing picked, nothing frozen";

    Enter(f->EdtItemCode, QStringLiteral("C1"));
    ASSERT_EQ(f->PickedId(), a);
    f->BtnFreez->click();
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("Deleted=1")), 3);
    ASSERT_EQ(f->Grid1->RowCount(), 4);

    // Nothing ticked: no statement.
    f->BtnUnFreez->click();
    EXPECT_EQ(Updates(), before + 1);
    Action(f->PopupMenu1, "MnuSelectAll")->trigger();
    EXPECT_EQ(f->Ticks()->TickedCount(), 3);
    const qint64 beforeUnfreeze = Updates();
    f->BtnUnFreez->click();
    EXPECT_EQ(Updates(), beforeUnfreeze + 1) << "one statement for the three";
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("Deleted=1")), 0);
    EXPECT_EQ(f->Grid1->CellText(1, 1), QString());
}

// Branch 1's salesmen (and those of every branch) are listed; double-clicks tick two, the
// popup inverts to the third and back; the ticked ones take the parameters.
TEST_F(TickWindowsTest, TickedSalesmenTakeTheParameters)
{
    Exec(QStringLiteral("DELETE FROM glob_workers"));
    Worker(QStringLiteral("101"), 2, 1);
    Worker(QStringLiteral("102"), 2, 1);
    Worker(QStringLiteral("103"), 2, 0);
    Worker(QStringLiteral("201"), 2, 2);
    Worker(QStringLiteral("C01"), 1, 1);
    auto *f = OpenAs<TSale_FrmSalesmenSettings>("TSale_FrmSalesmenSettings");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->CmbBranches->findData(0), -1) << "no entry of every branch";
    f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(1));
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->Grid1->RowCount(), 4);
    for (int row : {1, 3}) {
        f->Grid1->setFocus();
        f->Grid1->FocusCell(1, row, true);
        QTest::mouseDClick(f->Grid1->viewport(), Qt::LeftButton, {}, f->Grid1->CellRect(1, row).center());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Ticks()->TickedCount(), 2);
    Action(f->PopupMenu1, "MnuInverseSelection")->trigger();
    Action(f->PopupMenu1, "MnuInverseSelection")->trigger();
    auto idOf = [this, f](int Row) {
        return Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='%1'").arg(f->Grid1->CellText(1, Row)))
            .toUInt();
    };
    const quint32 first = idOf(1), second = idOf(2), third = idOf(3);
    SetComboValue(f->cmbPriceList, 2);
    SetComboValue(f->CmbPriceList2, 3);
    f->EdtDiscount->setFocus();
    f->EdtDiscount->selectAll();
    guitest::typeText(f->EdtDiscount, QStringLiteral("٥.٥"));
    f->EdtDeptLimit->setText(QStringLiteral("1000"));
    f->EdtAllowanceDays->setText(QStringLiteral("30"));
    f->BtnApply->click();
    auto params = [this](quint32 Id) {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', PListId, PListIdMin, DiscountPerc, DeptLimit, AllowanceDays) "
                                     "FROM glob_workers WHERE WorkerId=%1")
                          .arg(Id));
    };
    const QString given = QStringLiteral("2|3|5.5000|1000.0000|30");
    EXPECT_EQ(params(first), given);
    EXPECT_EQ(params(third), given);
    EXPECT_EQ(params(second), QStringLiteral("0|0|0.0000|0.0000|0"));
    // The list shows the names of the price lists.
    EXPECT_EQ(f->Grid1->CellText(3, 1), QStringLiteral("Price 2"));
    // Nothing ticked: nothing changes.
    Action(f->PopupMenu1, "MnuSelectNone")->trigger();
    const qint64 before = Updates();
    f->BtnApply->click();
    EXPECT_EQ(Updates(), before);
}

// With the server stopped unfreezing says so and the rows stay; once it is back it works.
TEST_F(TickWindowsTest, UnfreezeWithTheServerStopped)
{
    const quint32 a = Party(QStringLiteral("C1"), 1, 1);
    Exec(QStringLiteral("UPDATE sal_customers SET Deleted=1 WHERE CustId=%1").arg(a));
    auto *f = OpenAs<TSale_FrmFreezCustomers>("TSale_FrmFreezCustomers");
    ASSERT_NE(f, nullptr);
    Action(f->PopupMenu1, "MnuSelectAll")->trigger();
    Engine->OnError = [this](QObject *s, int no, const QString &m, bool &c) { Helper->OnEngineError(s, no, m, c); };
    ServerDown();
    Answer = msbNo;
    f->BtnUnFreez->click();
    EXPECT_FALSE(Shown.isEmpty());
    ServerBack();
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("Deleted=1")), 1);
    EXPECT_EQ(f->Grid1->RowCount(), 2);
    Engine->OnError = nullptr;
}

} // namespace

namespace {

// Switching the language reads the branch and price list names again, keeps the choices and
// shows the salesmen again.
TEST_F(TickWindowsTest, SalesmenSettingsFollowTheLanguage)
{
    Exec(QStringLiteral("DELETE FROM glob_workers"));
    Worker(QStringLiteral("101"), 2, 1);
    Exec(QStringLiteral("UPDATE glob_workers SET PListId=2"));
    auto *f = OpenAs<TSale_FrmSalesmenSettings>("TSale_FrmSalesmenSettings");
    ASSERT_NE(f, nullptr);
    f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(1));
    SetComboValue(f->cmbPriceList, 3);
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->Grid1->CellText(3, 1), QStringLiteral("Price 2"));
    UseLanguage(loArabic);
    // The sales lists (price lists among them) are made again in the new language.
    RegisterSalesCacheLists();
    f->SetLang(loArabic);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->CmbBranches->currentText(), QStringLiteral("الفرع الرئيسي"));
    EXPECT_EQ(GetComboValue(f->cmbPriceList), 3);
    EXPECT_EQ(f->Grid1->CellText(3, 1), QStringLiteral("سعر 2"));
    EXPECT_EQ(f->Grid1->CellText(1, 1), QStringLiteral("101"));
    UseLanguage(loLatin);
    RegisterSalesCacheLists();
}

} // namespace
