// The invoice review tool: which documents it walks (main type, posting state, the opening
// balances left out, the user's branch), a run that mends the totals of each, Cancel between
// documents, and the window that closes only after Cancel.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QProgressBar>
#include <gtest/gtest.h>

#include "SaleWinFixture.h"
#include "controls/DateEdit.h"
#include "trade/tools/ReviewBadInvoices.h"

namespace {

using namespace tradetest;

class ReviewBadInvoicesTest : public SaleWinTest
{
protected:
    // A bare docs row; its id.
    qint64 DocRow(int Type, int MainType, int Branch, int Posted, int Date, int Deleted = 0)
    {
        EXPECT_EQ(Exec(QStringLiteral("INSERT INTO docs (DocTypeId, MainType, BranchId, Posted, DocDate, Deleted) "
                                      "VALUES (%1, %2, %3, %4, %5, %6)")
                           .arg(Type)
                           .arg(MainType)
                           .arg(Branch)
                           .arg(Posted)
                           .arg(Date)
                           .arg(Deleted)),
                  1);
        return Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
    }
    // The ids the window's statement gives, in id order.
    QList<qint64> Walked(TSale_FormReviewBadInvoices *F)
    {
        QList<qint64> ids;
        std::unique_ptr<TAbstractRecordSet> rs = DocHelper->CreateRecordSet(F->LoadRecordsSql() +
                                                                           QStringLiteral(" ORDER BY DocId"));
        for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
            ids << rs->GetFieldValue(0).toLongLong();
        return ids;
    }
    QString Total(qint64 Id)
    {
        return Scalar(QStringLiteral("SELECT DocTotal FROM docs_sales WHERE DocId=%1").arg(Id));
    }
};

TEST_F(ReviewBadInvoicesTest, WhichDocumentsAreWalked)
{
    const int day = 45500;
    const qint64 sale = DocRow(301, 3, 1, 0, day);
    const qint64 saleApproved = DocRow(301, 3, 1, 2, day);
    const qint64 saleOtherBranch = DocRow(301, 3, 7, 0, day);
    DocRow(300, 3, 1, 0, day);       // customers' opening balances
    DocRow(301, 3, 1, 1, day);       // posted to the ledger
    DocRow(301, 3, 1, 0, day, 1);    // deleted
    DocRow(301, 3, 1, 0, day + 1);   // after the date
    const qint64 buy = DocRow(401, 4, 1, 0, day);
    const qint64 buyApproved = DocRow(402, 4, 7, 2, day);
    DocRow(400, 4, 1, 0, day);       // suppliers' opening balances
    auto *f = Open<TSale_FormReviewBadInvoices>();
    EXPECT_EQ(int(f->FormId()), 28);
    EXPECT_EQ(int(f->ModuleId()), 9);
    f->EdtToDate->SetMyDate(day);
    struct Case {
        const char *Name;
        bool Purchases, Posted;
        int Branch;
        QList<qint64> Ids;
    };
    const Case cases[] = {{"sales, all branches", false, false, 0, {sale, saleOtherBranch}},
                          {"sales approved", false, true, 0, {saleApproved}},
                          {"purchases", true, false, 0, {buy}},
                          {"purchases approved", true, true, 0, {buyApproved}},
                          {"sales of branch 7", false, false, 7, {saleOtherBranch}},
                          {"purchases approved of branch 7", true, true, 7, {buyApproved}},
                          {"sales of branch 1", false, false, 1, {sale}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Helper->WorkUser().UserBranch = c.Branch;
        (c.Purchases ? f->RadPurchases : f->RadSales)->setChecked(true);
        f->ChkPosted->setChecked(c.Posted);
        EXPECT_EQ(Walked(f), c.Ids);
    }
}

TEST_F(ReviewBadInvoicesTest, ARunMendsEachDocumentAndCancelStopsBetweenDocuments)
{
    const quint32 a = Item(QStringLiteral("A1"), 10);
    const qint64 first = StoreSale(301, {{a, 3, 10}});
    const qint64 second = StoreSale(301, {{a, 2, 10}});
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    auto spoil = [&] {
        ASSERT_GE(Exec(QStringLiteral("UPDATE docs_sales SET DocTotal=1 WHERE DocId IN (%1, %2)").arg(first).arg(second)),
                  2);
    };
    spoil();
    auto *f = Open<TSale_FormReviewBadInvoices>();
    f->BtnStart->click();
    EXPECT_EQ(Total(first), QStringLiteral("30.0000"));
    EXPECT_EQ(Total(second), QStringLiteral("20.0000"));
    EXPECT_EQ(f->LblStep->text(), QStringLiteral("2/2"));
    // A finished run does not let the window go: only Cancel does.
    f->close();
    EXPECT_TRUE(f->isVisible());
    f->reject();
    EXPECT_TRUE(f->isVisible());

    // Cancel pressed during a run: the current document is done, the next is not.
    spoil();
    f->pbProgr1->reset();
    QObject::connect(f->pbProgr1, &QProgressBar::valueChanged, f, [f](int Value) {
        if (Value == 0)
            f->BtnCancel->click();
    });
    f->BtnStart->click();
    EXPECT_EQ(f->LblStep->text(), QStringLiteral("1/2"));
    EXPECT_EQ(Total(first), QStringLiteral("30.0000"));
    EXPECT_EQ(Total(second), QStringLiteral("1.0000"));
    // The timer then closes the window.
    QPointer<TSale_FormReviewBadInvoices> alive(f);
    f->tmr1Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!alive || !alive->isVisible());
}

} // namespace
