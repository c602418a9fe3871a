// The expense types and expense clients editors and the two pickers of voucher
// counter-parties, as people use them: reserved types kept out, Arabic typed into every
// field, the clients editor following a saved type, the pickers' choices and a stopped
// server.

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "SafesWinTest.h"
#include "controls/MyEdit.h"
#include "documents/CacheLists.h"
#include "safes/forms/FrmExpenses.h"

namespace safestest {
namespace {

class ExpenseWindowsTest : public SafesWinTest
{
protected:
    void SetUp() override
    {
        SafesWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO saf_clients_types (CTypeId, CTypeCode, CTypeNameA, CTypeNameL) VALUES "
                                      "(2, '2', 'خدمات', 'Utilities'), (3, '3', 'إيجارات', 'Rents')")),
                  0);
    }
    static QStringList Items(QComboBox *C)
    {
        QStringList l;
        for (int i = 0; i < C->count(); ++i)
            l << C->itemText(i);
        return l;
    }
    static QStringList Items(QListWidget *L)
    {
        QStringList l;
        for (int i = 0; i < L->count(); ++i)
            l << L->item(i)->text();
        return l;
    }
    static void Choose(QComboBox *C, int Id)
    {
        const int i = C->findData(Id);
        ASSERT_GE(i, 0);
        C->setCurrentIndex(i);
        emit C->activated(i);
    }
};

// Types 0 and 1 stay out of both editors; a client is saved with Arabic typed into every
// field and a type of its own, never without one; a type saved in its editor reaches an
// open clients editor without changing the type selected there.
TEST_F(ExpenseWindowsTest, TypesAndClients)
{
    auto *types = Open<TSaf_FrmClientsTypes>();
    EXPECT_EQ(types->EdtNameL->text(), QStringLiteral("Rents"));
    types->DoMove(0);
    EXPECT_EQ(types->EdtNameL->text(), QStringLiteral("Utilities")) << "the first type shown is above 1";

    auto *f = Open<TSaf_FrmClients>();
    EXPECT_EQ(Items(f->CmbType), (QStringList{QStringLiteral("Utilities"), QStringLiteral("Rents")}));
    EXPECT_EQ(f->EdtNameL->text(), QStringLiteral("Electricity"));
    EXPECT_EQ(f->CmbType->currentData().toInt(), 2);

    ASSERT_TRUE(f->DoNew());
    guitest::typeText(f->EdtCode, QStringLiteral("ج٧"));
    guitest::typeText(f->EdtNameA, QStringLiteral("مؤجر المستودع"));
    guitest::typeText(f->EdtNameL, QStringLiteral("مؤجر"));
    guitest::typeText(f->EdVatNo, QStringLiteral("٣٠٠٠١"));
    Shown.clear();
    EXPECT_FALSE(f->DoSave()) << "no type chosen";
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Choose the party's type: every party belongs to one of the party types.")});
    Choose(f->CmbType, 3);
    Shown.clear();
    ASSERT_TRUE(f->DoSave()) << Shown.join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|',ClientNameA,ClientNameL,CTypeId,VatNo,IsSystem) FROM "
                                    "saf_clients WHERE ClientCode='ج٧'")),
              QStringLiteral("مؤجر المستودع|مؤجر|3|٣٠٠٠١|0"));

    // A new type with Arabic typed into it, then the clients editor is told.
    ASSERT_TRUE(types->DoNew());
    guitest::typeText(types->EdtCode, QStringLiteral("٤"));
    guitest::typeText(types->EdtNameA, QStringLiteral("صيانة"));
    guitest::typeText(types->EdtNameL, QStringLiteral("صيانة لاتيني"));
    ASSERT_TRUE(types->DoSave());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CTypeNameA FROM saf_clients_types WHERE CTypeCode='٤'")),
              QStringLiteral("صيانة"));
    QCoreApplication::processEvents();
    EXPECT_EQ(f->CmbType->count(), 3);
    EXPECT_EQ(f->CmbType->currentData().toInt(), 3) << "the type selected stays";
}

// The expense picker lists every cached type (the reserved ones too) with the first
// selected and no client until a type is chosen; OK with a client gives it, Cancel or OK
// without one gives none.
TEST_F(ExpenseWindowsTest, ExpensePicker)
{
    TDlgSelectExpenseX picker;
    guitest::onNextModal([&](QWidget *w) {
        auto *d = dynamic_cast<TFrm_ExpensesDlg *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->CmbExpenseType->count(), 4);
        EXPECT_EQ(d->CmbExpenseType->currentIndex(), 0);
        EXPECT_EQ(d->lstItems->count(), 0);
        Choose(d->CmbExpenseType, 2);
        EXPECT_EQ(Items(d->lstItems), QStringList{QStringLiteral("Electricity")});
        d->lstItems->setCurrentRow(0);
        d->btnOk->click();
    });
    ASSERT_TRUE(picker.Execute());
    ASSERT_NE(picker.Result, nullptr);
    EXPECT_EQ(picker.Result->Id(), quint32(Client));

    guitest::onNextModal([&](QWidget *w) { static_cast<TFrm_ExpensesDlg *>(w)->btnCancel->click(); });
    EXPECT_FALSE(picker.Execute());
    EXPECT_EQ(picker.Result, nullptr);

    guitest::onNextModal([&](QWidget *w) {
        auto *d = static_cast<TFrm_ExpensesDlg *>(w);
        Choose(d->CmbExpenseType, 3);
        d->btnOk->click();
    });
    EXPECT_FALSE(picker.Execute()) << "OK without a client";
}

// The worker picker lists the workers of the chosen type and branch only (and those of
// every branch).
TEST_F(ExpenseWindowsTest, WorkerPicker)
{
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, "
                                  "WtypeId) VALUES (60, '60', 'أمين صندوق ١', 'Cashier 1', 1, 5), (61, '61', 'أمين "
                                  "صندوق ٣', 'Cashier 3', 3, 5), (62, '62', 'مندوب ١', 'Salesman 1', 1, 2)")),
              0);
    TDlgSelectWorkerX picker;
    guitest::onNextModal([&](QWidget *w) {
        auto *d = dynamic_cast<TSaf_FrmWorkersDlg *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->lstItems->count(), 0);
        Choose(d->CmbWorkerType, 5);
        Choose(d->CmbBranch, 1);
        EXPECT_EQ(Items(d->lstItems), QStringList{QStringLiteral("Cashier 1")});
        Choose(d->CmbWorkerType, 2);
        EXPECT_EQ(Items(d->lstItems), (QStringList{QStringLiteral("General salesman"), QStringLiteral("Salesman 1")}));
        d->lstItems->setCurrentRow(1);
        d->btnOk->click();
    });
    ASSERT_TRUE(picker.Execute());
    EXPECT_EQ(picker.Result->Id(), 62u);
}

// With the server stopped a client's save says so; what was typed is saved once the
// connection is made again.
TEST_F(ExpenseWindowsTest, ClientSaveWithTheServerStopped)
{
    auto *f = Open<TSaf_FrmClients>();
    ASSERT_TRUE(f->DoNew());
    guitest::typeText(f->EdtCode, QStringLiteral("99"));
    guitest::typeText(f->EdtNameA, QStringLiteral("جهة"));
    Choose(f->CmbType, 2);
    ServerDown();
    EXPECT_FALSE(f->DoSave());
    ASSERT_EQ(Shown.size(), 1) << Shown.join('|').toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("server"), Qt::CaseInsensitive) ||
                Shown[0].contains(QStringLiteral("connection"), Qt::CaseInsensitive))
        << Shown[0].toStdString();
    ServerBack();
    // The program's connection is made again (here by the next statement) and the open
    // windows are told so.
    EXPECT_EQ(Count(QStringLiteral("saf_clients"), QStringLiteral("ClientCode='99'")), 0);
    f->DbReconnected();
    EXPECT_EQ(f->EdtNameA->text(), QStringLiteral("جهة"));
    EXPECT_EQ(f->CmbType->currentData().toInt(), 2);
    Shown.clear();
    ASSERT_TRUE(f->DoSave()) << Shown.join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(ClientNameA,'|',CTypeId) FROM saf_clients WHERE ClientCode='99'")),
              QStringLiteral("جهة|2"));
}

} // namespace
} // namespace safestest
