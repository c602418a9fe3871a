// The transfer window and the opening-balance windows of safes, bank accounts and expense
// clients, as people use them: a transfer made and repeated, refused and failed transfers
// reported, balances typed into the grids and saved, the unsaved-changes questions, and a
// stopped server.

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "../controls/GridDriver.h"
#include "SafesWinTest.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "safes/forms/FrmExpenses.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "safes/forms/FrmTransfer.h"

namespace safestest {
namespace {

using TransferWindowsTest = SafesWinTest;

void Pick(QComboBox *C, int Id)
{
    const int i = C->findData(Id);
    ASSERT_GE(i, 0) << C->objectName().toStdString() << " has no " << Id;
    C->setCurrentIndex(i);
    emit C->activated(i);
}

// Types Value into the editor of a grid cell and leaves it with Enter.
void TypeCell(TVStringGrid *G, int Col, int Row, const QString &Value)
{
    const guitest::GridDriver d{G};
    d.GoTo(Col, Row);
    d.Key(Qt::Key_F2);
    if (!d.EditorOpen())
        d.Key(Qt::Key_Return);
    ASSERT_TRUE(d.EditorOpen());
    QWidget *e = QApplication::focusWidget();
    ASSERT_NE(e, nullptr);
    if (auto *l = qobject_cast<QLineEdit *>(e))
        l->selectAll();
    guitest::typeText(e, Value);
    d.Key(Qt::Key_Return);
}

// 100.00 from safe 1 to bank account 7 makes the two linked vouchers and says "Done"; the
// amount and the notes are then cleared (the places and the date stay), so OK pressed again
// makes no second transfer but asks for the amount. One place on both sides,
// no amount, or a transfer the server refuses, is reported and leaves nothing.
TEST_F(TransferWindowsTest, TransferMadeRepeatedAndRefused)
{
    auto *f = Open<TSaf_FrmTransfare>();
    EXPECT_EQ(f->CmSrc->currentIndex(), -1);
    Shown.clear();
    EXPECT_FALSE(f->BtnOkClick()) << "nothing chosen";
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Choose two different safes")}) << "refused, not in silence";
    Shown.clear();

    Pick(f->CmSrc, Safe1);
    Pick(f->CmbDst, Bank7);
    f->EdtAmount->setText(QStringLiteral("100.00"));
    guitest::typeText(f->EdtNotes, QStringLiteral("  إيداع الصندوق  "));
    f->BtnOk->click();
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Done")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.DocTypeId,':',ds.SafeId,':',ds.ValueL,':',"
                                    "ds.OtherSideId,':',d.DocNotes) ORDER BY d.DocTypeId) FROM docs AS d INNER JOIN "
                                    "docs_safes AS ds ON ds.DocId=d.DocId")),
              QStringLiteral("501:7:100.0000:1:إيداع الصندوق,502:1:100.0000:7:إيداع الصندوق"));
    EXPECT_EQ(f->EdtNotes->toPlainText(), QString());
    EXPECT_EQ(f->EdtAmount->GetValue(), 0.0);
    EXPECT_EQ(f->CmSrc->currentData().toInt(), Safe1);
    EXPECT_EQ(f->CmbDst->currentData().toInt(), Bank7);
    Shown.clear();
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Type the amount to transfer")});
    EXPECT_EQ(Count(QStringLiteral("docs")), 2) << "the transfer was made once";
    // Two presses on a typed amount make one transfer.
    f->EdtAmount->setText(QStringLiteral("30"));
    Shown.clear();
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Shown, (QStringList{QStringLiteral("Done"), QStringLiteral("Type the amount to transfer")}));
    EXPECT_EQ(Count(QStringLiteral("docs")), 4);
    f->EdtAmount->setText(QStringLiteral("30"));

    Pick(f->CmbDst, Safe1);
    Shown.clear();
    EXPECT_FALSE(f->BtnOkClick());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Choose two different safes")});

    Pick(f->CmbDst, Safe2);
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER no_slave BEFORE INSERT ON docs_safes FOR EACH ROW BEGIN IF NEW.IsSlave=1 "
                                  "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END")),
              0);
    Shown.clear();
    EXPECT_FALSE(f->BtnOkClick());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("Not saved"))) << Shown[0].toStdString();
    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER no_slave")), 0);
    EXPECT_EQ(Count(QStringLiteral("docs")), 4) << "nothing of the failed transfer";
    EXPECT_EQ(f->EdtAmount->text(), QStringLiteral("30")) << "a failed transfer keeps what was typed";

    ServerDown();
    EXPECT_FALSE(f->BtnOkClick());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("server"), Qt::CaseInsensitive) ||
                Shown[0].contains(QStringLiteral("connection"), Qt::CaseInsensitive))
        << Shown[0].toStdString();
    ServerBack();
}

// Several branches: none chosen and an empty grid; a branch's cash safes get balances typed
// into the grid and saved; the bank accounts' window shows branch 0's accounts and no box.
TEST_F(TransferWindowsTest, OpeningBalancesOfSafesAndBankAccounts)
{
    ASSERT_GT(Exec(QStringLiteral("UPDATE saf_safes SET BranchId=0 WHERE SafeId=7")), 0);
    auto *f = Open<TSaf_FrmStartup>();
    if (f->CmbBranches->count() > 1) {
        EXPECT_EQ(f->CmbBranches->currentIndex(), -1);
        EXPECT_EQ(f->SafesList().Count(), 0);
        Pick(f->CmbBranches, 1);
    }
    ASSERT_EQ(f->SafesList().Count(), 2) << "the cash safes of branch 1";
    TypeCell(f->BGrid, 3, 2, QStringLiteral("250.5"));
    EXPECT_EQ(f->BGrid->CellText(3, 2), QStringLiteral("250.50"));
    Shown.clear();
    ASSERT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Saved")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PrevFund FROM saf_safes WHERE SafeId=2")), QStringLiteral("250.5000"));

    auto *b = Open<TBnk_FrmStartup>();
    EXPECT_FALSE(b->BranchBox->isVisible());
    ASSERT_EQ(b->SafesList().Count(), 1);
    EXPECT_EQ(b->BGrid->CellText(0, 1), QStringLiteral("B7"));

    // Closing with a changed balance asks; No closes without saving.
    TypeCell(b->BGrid, 3, 1, QStringLiteral("9"));
    Answer = msbNo;
    Shown.clear();
    EXPECT_TRUE(b->close());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Do you want to save the changes?")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PrevFund FROM saf_safes WHERE SafeId=7")), QStringLiteral("0.0000"));
}

// A debit of 50 stores -50 (debit 50, credit 0); a credit of 80 then stores 80 (debit 0,
// credit 80). Another type chosen with unsaved balances asks: Cancel keeps the type and the
// balances.
TEST_F(TransferWindowsTest, OpeningBalancesOfExpenseClients)
{
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO saf_clients_types (CTypeId, CTypeCode, CTypeNameA, CTypeNameL) VALUES "
                                  "(2, '2', 'خدمات', 'Utilities'), (3, '3', 'إيجارات', 'Rents')")),
              0);
    auto *f = Open<TSaf_FrmExpensesStartup>();
    EXPECT_EQ(f->CmbExpenseType->currentIndex(), 0);
    EXPECT_EQ(f->WorkList().Count(), 0) << "empty until a type is chosen";
    Pick(f->CmbExpenseType, 2);
    ASSERT_EQ(f->WorkList().Count(), 1);
    EXPECT_EQ(f->Grid1->CellText(2, 1), QStringLiteral("Electricity"));

    TypeCell(f->Grid1, 3, 1, QStringLiteral("50"));
    EXPECT_EQ(f->Grid1->CellText(3, 1), QStringLiteral("50.00"));
    EXPECT_EQ(f->Grid1->CellText(4, 1), QStringLiteral("0.00"));
    Shown.clear();
    ASSERT_TRUE(f->DoSave());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Saved")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PrevFund FROM saf_clients WHERE ClientId=5")), QStringLiteral("-50.0000"));

    TypeCell(f->Grid1, 4, 1, QStringLiteral("80"));
    EXPECT_EQ(f->Grid1->CellText(3, 1), QStringLiteral("0.00"));
    EXPECT_EQ(f->Grid1->CellText(4, 1), QStringLiteral("80.00"));
    Answer = msbCancel;
    Shown.clear();
    Pick(f->CmbExpenseType, 3);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Do you want to save the changes?")});
    EXPECT_EQ(f->CmbExpenseType->currentData().toInt(), 2);
    EXPECT_EQ(f->TypeShown(), 2u);
    EXPECT_EQ(f->Grid1->CellText(4, 1), QStringLiteral("80.00"));

    Answer = msbYes;
    Pick(f->CmbExpenseType, 3);
    EXPECT_EQ(f->TypeShown(), 3u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PrevFund FROM saf_clients WHERE ClientId=5")), QStringLiteral("80.0000"));
}

} // namespace
} // namespace safestest

namespace safestest {
namespace {

// Each menu entry of these windows opens its window by class name.
TEST_F(TransferWindowsTest, EachMenuClassNameOpensItsWindow)
{
    RegisterSafeTransferForms();
    RegisterExpenseForms();
    const char *const names[] = {"TSaf_FrmTransfare", "TSaf_FrmStartup", "TBnk_FrmStartup", "TSaf_FrmExpensesStartup",
                                 "TSaf_FrmClientsTypes", "TSaf_FrmClients"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        QWidget *w = Helper->ShowFormX(QString::fromLatin1(name), nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
        w->close();
    }
}

// Balances typed while the server is stopped are reported as not saved and stay in the
// window, to be saved once it is back.
TEST_F(TransferWindowsTest, OpeningBalancesWithTheServerStopped)
{
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO saf_clients_types (CTypeId, CTypeCode, CTypeNameA, CTypeNameL) VALUES "
                                  "(2, '2', 'خدمات', 'Utilities')")),
              0);
    auto *e = Open<TSaf_FrmExpensesStartup>();
    Pick(e->CmbExpenseType, 2);
    TypeCell(e->Grid1, 4, 1, QStringLiteral("12.5"));
    ServerDown();
    EXPECT_FALSE(e->DoSave());
    ASSERT_EQ(Shown.size(), 1) << Shown.join('|').toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("server"), Qt::CaseInsensitive) ||
                Shown[0].contains(QStringLiteral("connection"), Qt::CaseInsensitive))
        << Shown[0].toStdString();
    EXPECT_EQ(e->Grid1->CellText(4, 1), QStringLiteral("12.50"));
    ServerBack();
    Shown.clear();
    ASSERT_TRUE(e->DoSave()) << Shown.join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PrevFund FROM saf_clients WHERE ClientId=5")), QStringLiteral("12.5000"));
}

} // namespace
} // namespace safestest
