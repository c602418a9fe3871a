// The sales master-data windows: the menu entries open them, the selection codes announce
// every stored change (and nothing after a failed save), system additions and deductions
// stay as they are, groups are neither added nor deleted, customer types are always types
// of customers, Arabic typed in is stored, and the server stopped keeps what was typed.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include "../controls/GuiFixture.h"
#include "SalesMasterWinFixture.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MyEdit.h"
#include "foundation/db/AbstractQuery.h"

using namespace tradetest;

namespace {

// Each menu entry of these windows opens its window by class name.
TEST_F(SalesMasterWinTest, EachMenuClassNameOpensItsWindow)
{
    for (const char *name : {"TSale_FrmFlags", "TSale_FrmAdds", "TSale_FrmCuts", "TSale_FrmCustGroups",
                             "TSale_FrmCustTypes", "TPurch_FrmVatSlices2", "TPurch_FrmVatSlices"}) {
        SCOPED_TRACE(name);
        QWidget *w = Helper->ShowFormX(QString::fromLatin1(name), nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
        w->close();
    }
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
}

// A new code sends 1236 with 2, a change 3, a delete 1, each with the flag's id; a save
// that fails (the server stopped) sends nothing and keeps what was typed.
TEST_F(SalesMasterWinTest, FlagsAnnounceStoredChangesOnly)
{
    AppMsgLog log(1236);
    Exec(QStringLiteral("DELETE FROM glob_flags"));
    auto *f = OpenAs<TSale_FrmFlags>("TSale_FrmFlags");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FormId(), 9035);
    EXPECT_EQ(f->WorkTable()->TableState(), tsAddNew);
    f->EdtCode->setText(QStringLiteral("F1"));
    guitest::typeText(f->EdtNameA, QStringLiteral("مراجعة"));
    guitest::typeText(f->EdtNameL, QStringLiteral("Review"));
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    QCoreApplication::processEvents();
    const qint64 id = Scalar(QStringLiteral("SELECT FlagId FROM glob_flags WHERE FlagNameA='مراجعة'")).toLongLong();
    ASSERT_GT(id, 0);
    f->EdtNameL->setText(QStringLiteral("To review"));
    ASSERT_TRUE(f->DoSave());
    QCoreApplication::processEvents();

    ServerDown();
    f->EdtNameL->setText(QStringLiteral("Kept"));
    EXPECT_FALSE(f->DoSave());
    QCoreApplication::processEvents();
    EXPECT_FALSE(Shown.isEmpty());
    ServerBack();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FlagNameL FROM glob_flags")), QStringLiteral("To review"));
    // Once the connection is made again the window shows what was typed.
    f->DbReconnected();
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Kept"));
    EXPECT_EQ(log.Seen.size(), 2);
    f->EdtNameL->setText(QStringLiteral("To review"));

    Answer = msbYes;
    ASSERT_TRUE(f->DoDelete());
    QCoreApplication::processEvents();
    EXPECT_EQ(log.Seen, (QList<QPair<qint64, qint64>>{{2, id}, {3, id}, {1, id}}));
    EXPECT_EQ(Count(QStringLiteral("glob_flags")), 0);

    // With flags stored the sales window opens on the first.
    Close(f);
    Exec(QStringLiteral("INSERT INTO glob_flags (FlagCode, FlagNameA, FlagNameL) VALUES ('A', 'أ', 'A'), ('B', 'ب', 'B')"));
    auto *g = OpenAs<TSale_FrmFlags>("TSale_FrmFlags");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->EdtCode->text(), QStringLiteral("A"));
}

class AddsCutsTest : public SalesMasterWinTest
{
protected:
    void SetUp() override
    {
        SalesMasterWinTest::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral("DELETE FROM sal_inv_adds"));
        Exec(QStringLiteral("DELETE FROM sal_inv_cuts"));
        Exec(QStringLiteral("INSERT INTO sal_inv_adds (AddId, AddCode, AddNameA, AddNameL, ValueFlag, DefValue, "
                            "IsSystem, OwnerType) VALUES (1, 'S1', 'نقل', 'Freight', 3, 2.5, 1, 0), "
                            "(2, 'U1', 'تغليف', 'Packing', 0, 10, 0, 0)"));
        Exec(QStringLiteral("INSERT INTO sal_inv_cuts (CutId, CutCode, CutNameA, CutNameL, ValueFlag, DefValue, "
                            "IsSystem) VALUES (1, 'S1', 'خصم نظام', 'System cut', 1, 5, 1), "
                            "(2, 'U1', 'خصم', 'Cut', 1, 3, 0)"));
    }
    QString Add(int Id)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', AddCode, AddNameA, ValueFlag, DefValue, OwnerType) "
                                     "FROM sal_inv_adds WHERE AddId=%1")
                          .arg(Id));
    }
};

// A system addition: the value type is locked, nothing is offered for saving, save changes
// nothing and says nothing, delete warns; a user addition opens the value type again.
TEST_F(AddsCutsTest, SystemAdditionIsNeitherSavedNorDeleted)
{
    auto *f = OpenAs<TSale_FrmAdds>("TSale_FrmAdds");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Box.EdtCode->text(), QStringLiteral("U1")); // the last one
    EXPECT_TRUE(f->CmbValueFlag->isEnabled());
    // The value types offered leave out the system-only type 3.
    EXPECT_EQ(f->CmbValueFlag->findData(3), -1);
    EXPECT_NE(f->CmbValueFlag->findData(2), -1);
    f->DoMove(0);
    ASSERT_EQ(f->Box.EdtCode->text(), QStringLiteral("S1"));
    EXPECT_FALSE(f->CmbValueFlag->isEnabled());
    const QString before = Add(1);
    f->Box.EdtNameA->setText(QStringLiteral("نقل معدل"));
    EXPECT_FALSE(f->IsModified());
    EXPECT_FALSE(f->DoSave());
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    Answer = msbYes;
    EXPECT_FALSE(f->DoDelete());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Add(1), before);
    // Leaving it asks nothing and the user's addition opens the value type again.
    Shown.clear();
    f->DoMove(3);
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(f->Box.EdtCode->text(), QStringLiteral("U1"));
    EXPECT_TRUE(f->CmbValueFlag->isEnabled());
}

// A new addition typed in Arabic with the owner "customers / suppliers" stores OwnerType 1,
// the chosen value type and the value; the shown value of a stored record is no change.
TEST_F(AddsCutsTest, NewAdditionStoresWhatWasChosen)
{
    auto *f = OpenAs<TSale_FrmAdds>("TSale_FrmAdds");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->IsModified());
    ASSERT_TRUE(f->DoNew());
    EXPECT_TRUE(f->CmbValueFlag->isEnabled());
    guitest::typeText(f->Box.EdtCode, QStringLiteral("A٣"));
    guitest::typeText(f->Box.EdtNameA, QStringLiteral("رسوم توصيل"));
    guitest::typeText(f->Box.EdtNameL, QStringLiteral("Delivery"));
    f->EdtValue->setText(QStringLiteral("7.125"));
    f->CmbValueFlag->setCurrentIndex(f->CmbValueFlag->findData(2));
    f->cmbEffect->setCurrentIndex(f->cmbEffect->findText(QStringLiteral("عملاء / موردين")) >= 0
                                      ? f->cmbEffect->findText(QStringLiteral("عملاء / موردين"))
                                      : 1);
    ASSERT_EQ(f->cmbEffect->currentData().toInt(), 1);
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', AddNameA, ValueFlag, DefValue, OwnerType) FROM "
                                    "sal_inv_adds WHERE AddNameL='Delivery'")),
              QStringLiteral("رسوم توصيل|2|7.1250|1"));
    f->cmbEffect->setCurrentIndex(0);
    ASSERT_TRUE(f->DoSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT OwnerType FROM sal_inv_adds WHERE AddNameL='Delivery'")),
              QStringLiteral("0"));
}

// The deductions window never shows a system deduction; with none of the user's it starts
// a new one.
TEST_F(AddsCutsTest, SystemDeductionsAreNotShown)
{
    auto *f = OpenAs<TSale_FrmCuts>("TSale_FrmCuts");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->WorkTable()->GetRowCount(), 1);
    EXPECT_EQ(f->Box.EdtCode->text(), QStringLiteral("U1"));
    Close(f);
    Exec(QStringLiteral("DELETE FROM sal_inv_cuts WHERE IsSystem=0"));
    auto *g = OpenAs<TSale_FrmCuts>("TSale_FrmCuts");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->WorkTable()->TableState(), tsAddNew);
}

// Groups: only the customers' (CustType 0) are shown, none is added, none deleted; an empty
// table leaves the window without a record.
TEST_F(SalesMasterWinTest, CustomerGroupsAreNeverAddedOrDeleted)
{
    Exec(QStringLiteral("DELETE FROM sal_custs_groups"));
    auto *e = OpenAs<TSale_FrmCustGroups>("TSale_FrmCustGroups");
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->WorkTable()->TableState(), tsAddNew);
    EXPECT_EQ(e->WorkTable()->GetRowCount(), 0);
    Close(e);
    Exec(QStringLiteral("INSERT INTO sal_custs_groups (GroupId, GroupCode, GroupNameA, GroupNameL, CustType) VALUES "
                        "(1, '1', 'جملة', 'Wholesale', 0), (2, '2', 'موردو جملة', 'Supplier group', 1)"));
    auto *f = OpenAs<TSale_FrmCustGroups>("TSale_FrmCustGroups");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->WorkTable()->GetRowCount(), 1);
    EXPECT_FALSE(f->DoNew());
    EXPECT_NE(f->WorkTable()->TableState(), tsAddNew);
    Answer = msbYes;
    EXPECT_FALSE(f->DoDelete());
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("sal_custs_groups")), 2);
    // The stored group is edited: a name typed in Arabic and the out-of-use box.
    f->Box.EdtNameA->selectAll();
    guitest::typeText(f->Box.EdtNameA, QStringLiteral("جملة كبرى"));
    f->ChkDeleted->setChecked(true);
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', GroupNameA, Deleted) FROM sal_custs_groups WHERE GroupId=1")),
              QStringLiteral("جملة كبرى|1"));
}

// A new customer type is stored with main type 1 (also when the row said otherwise) and
// sends 1046 with its id; a system type is not deleted.
TEST_F(SalesMasterWinTest, NewCustomerTypeIsACustomersType)
{
    AppMsgLog log(1046);
    auto *f = OpenAs<TSale_FrmCustTypes>("TSale_FrmCustTypes");
    ASSERT_NE(f, nullptr);
    // Only the customers' types: the system type of suppliers is not shown.
    EXPECT_EQ(f->WorkTable()->GetRowCount(), 1);
    Answer = msbYes;
    EXPECT_FALSE(f->DoDelete());
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("sal_custs_types"), QStringLiteral("CustTypeId=1")), 1);

    ASSERT_TRUE(f->DoNew());
    f->WorkTable()->SetFieldValue(5, 2);
    guitest::typeText(f->Box.EdtCode, QStringLiteral("7"));
    guitest::typeText(f->Box.EdtNameA, QStringLiteral("عملاء التجزئة"));
    guitest::typeText(f->Box.EdtNameL, QStringLiteral("Retail"));
    Answer = msbOk;
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    QCoreApplication::processEvents();
    const qint64 id = Scalar(QStringLiteral("SELECT CustTypeId FROM sal_custs_types WHERE CustTypeCode='7'")).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', CustTypeNameA, CustMainType, IsSystem) FROM sal_custs_types "
                                    "WHERE CustTypeId=%1")
                         .arg(id)),
              QStringLiteral("عملاء التجزئة|1|0"));
    ASSERT_EQ(log.Seen.size(), 1);
    EXPECT_EQ(log.Seen[0], qMakePair(qint64(2), id));

    // A name longer than the window types (stored by an import) is shown and saved whole.
    const QString longName = QStringLiteral("عملاء الجملة في المنطقة الشرقية والوسطى");
    ASSERT_GT(longName.size(), 30);
    Exec(QStringLiteral("UPDATE sal_custs_types SET CustTypeNameA='%1' WHERE CustTypeId=%2").arg(longName).arg(id));
    Close(f);
    auto *g = OpenAs<TSale_FrmCustTypes>("TSale_FrmCustTypes");
    ASSERT_NE(g, nullptr);
    g->DoMove(3);
    EXPECT_EQ(g->Box.EdtNameA->text(), longName);
    g->Box.EdtNameL->setText(QStringLiteral("Retail customers"));
    ASSERT_TRUE(g->DoSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CustTypeNameA FROM sal_custs_types WHERE CustTypeId=%1").arg(id)), longName);
}

} // namespace
