// The window that shows the errors of a posting run, and its repair of unbalanced documents.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "EntryTestDb.h"
#include "accounts/RegisterAccounts.h"
#include "accounts/forms/FrmPostErrors.h"
#include "controls/grid/VStringGrid.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/ScopedHook.h"

namespace acctest {
namespace {

// A holder of Kind with one row per document id (the rows' texts name their document).
std::unique_ptr<TLinkErrorHold> Holder(TValidErrState Kind, std::vector<qint64> DocIds = {})
{
    auto h = std::make_unique<TLinkErrorHold>();
    h->FErrType = Kind;
    h->FErrList = std::make_unique<TLinkErrList>();
    for (qint64 id : DocIds) {
        auto e = std::make_unique<TLinkErr>();
        e->DocId = id;
        e->TypeName = QStringLiteral("صنف");
        e->ObjectCode = QStringLiteral("IT%1").arg(id);
        e->ObjectName = QStringLiteral("Item %1").arg(id);
        e->DocName = QStringLiteral("Sale");
        e->DocCode = QString::number(id);
        e->DocDate = QStringLiteral("2026-12-14");
        e->BranchName = QStringLiteral("Main");
        h->FErrList->Add(std::move(e));
    }
    return h;
}

class PostErrorsTest : public EntryDbTest
{
protected:
    void SetUp() override
    {
        EntryDbTest::SetUp();
        Fixes.Install(FReviewAndFixDoc, [this](qint64 DocId) {
            Fixed << DocId;
            return DocId != 13; // 13 cannot be repaired
        });
    }
    QList<qint64> Fixed;
    ScopedHook<std::function<bool(qint64)>> Fixes;
};

TEST_F(PostErrorsTest, ShowsExactlyTheTabsOfTheKindsFound)
{
    TLinkErrorHoldList errors;
    auto db = Holder(esDbError);
    db->FSqlError = std::make_unique<TSqlErrorData>();
    db->FSqlError->Sql = QStringLiteral("INSERT INTO acc_entry_det ...");
    db->FSqlError->ErrNo = 1146;
    db->FSqlError->ErrMsg = QStringLiteral("Table doesn't exist");
    errors.push_back(std::move(db));
    errors.push_back(Holder(esZeroValue, {5, 6}));
    errors.push_back(Holder(esOtherEntryErr, {7})); // told to the user already: no tab

    std::unique_ptr<TJoin_FrmPostErros> f(MakeForm<TJoin_FrmPostErros>());
    f->DoSetup(&errors);
    for (TValidErrState k : {esDbError, esNoRecords, esZeroValue, esBadLink, esNoLink, esNotBalanced, esParentAcc})
        EXPECT_EQ(f->TabVisible(k), k == esDbError || k == esZeroValue) << "kind " << int(k);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TsDbError);
    EXPECT_EQ(f->LblErrNo->text(), QStringLiteral("1146"));
    EXPECT_EQ(f->MemSql->toPlainText(), QStringLiteral("INSERT INTO acc_entry_det ..."));
    EXPECT_EQ(f->MemErrMsg->toPlainText(), QStringLiteral("Table doesn't exist"));

    TCustomVStringGrid *g = f->GrdZeroValue;
    ASSERT_EQ(g->RowCount(), 3);
    const QStringList row1{QStringLiteral("صنف"),  QStringLiteral("IT6"),        QStringLiteral("Item 6"),
                           QStringLiteral("Sale"), QStringLiteral("6"),          QStringLiteral("2026-12-14"),
                           QStringLiteral("Main")};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(g->CellText(c, 2), row1[c]) << "column " << c;

    // Set up again with another list: the tabs of the first are gone.
    TLinkErrorHoldList other;
    other.push_back(Holder(esNoLink, {8}));
    other.push_back(Holder(esParentAcc, {9}));
    f->DoSetup(&other);
    EXPECT_FALSE(f->TabVisible(esDbError));
    EXPECT_FALSE(f->TabVisible(esZeroValue));
    EXPECT_TRUE(f->TabVisible(esParentAcc));
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TsNoLink);
    // The accounts grid is laid out as the zero-value grid, captions too.
    ASSERT_EQ(f->GrdParentAcc->ColCount(), 7);
    EXPECT_EQ(f->GrdParentAcc->CellText(2, 0), f->GrdZeroValue->CellText(2, 0));
    EXPECT_EQ(f->GrdParentAcc->CellText(1, 1), QStringLiteral("IT9"));
}

TEST_F(PostErrorsTest, ShortGridsShowTheDocumentColumns)
{
    // The incomplete and unbalanced grids have the four document columns: type, number,
    // date and branch of the document, not the item's columns.
    TLinkErrorHoldList errors;
    errors.push_back(Holder(esBadLink, {21}));
    errors.push_back(Holder(esNotBalanced, {22}));
    std::unique_ptr<TJoin_FrmPostErros> f(MakeForm<TJoin_FrmPostErros>());
    f->DoSetup(&errors);
    for (TCustomVStringGrid *g : {f->GrdBadLink, f->GrdNotBalanced}) {
        ASSERT_EQ(g->ColCount(), 4);
        const QString id = g == f->GrdBadLink ? QStringLiteral("21") : QStringLiteral("22");
        EXPECT_EQ(g->CellText(0, 1), QStringLiteral("Sale"));
        EXPECT_EQ(g->CellText(1, 1), id);
        EXPECT_EQ(g->CellText(2, 1), QStringLiteral("2026-12-14"));
        EXPECT_EQ(g->CellText(3, 1), QStringLiteral("Main"));
    }
}

TEST_F(PostErrorsTest, FixRepairsTheFocusedRowOrEveryRow)
{
    TLinkErrorHoldList errors;
    errors.push_back(Holder(esNotBalanced, {11, 12, 13}));
    std::unique_ptr<TJoin_FrmPostErros> f(MakeForm<TJoin_FrmPostErros>());
    f->show();
    f->DoSetup(&errors);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TsNotBalanced);

    // No row focused (the caption row is current): nothing is repaired, nothing shown.
    f->GrdNotBalanced->SetRow(0);
    f->BtnFix->click();
    EXPECT_TRUE(Fixed.isEmpty());
    EXPECT_TRUE(Shown.isEmpty());

    f->GrdNotBalanced->SetRow(2);
    f->BtnFix->click();
    EXPECT_EQ(Fixed, QList<qint64>{12});
    EXPECT_EQ(Shown.size(), 1);

    // Every document, one after the other; one that fails is told.
    Fixed.clear();
    Shown.clear();
    EXPECT_EQ(f->FixAll(), 2);
    EXPECT_EQ(Fixed, (QList<qint64>{11, 12, 13}));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("could not"))) << Shown[0].toStdString();

    // Without the trade area's repair nothing is called and the failure is told.
    Fixes.Install(FReviewAndFixDoc, nullptr);
    Shown.clear();
    f->GrdNotBalanced->SetRow(1);
    EXPECT_EQ(f->FixCurrent(), 0);
    EXPECT_EQ(Shown.size(), 1);
}

TEST_F(PostErrorsTest, ThePostingEngineShowsTheWindowModally)
{
    ScopedHook<TShowLinkErrClass> show(FShowLinkErrClass, nullptr);
    RegisterPostErrorsForm();
    ASSERT_TRUE(bool(FShowLinkErrClass));
    TLinkErrorHoldList errors;
    errors.push_back(Holder(esNoRecords));
    QPointer<TJoin_FrmPostErros> seen;
    bool tabShown = false;
    QTimer::singleShot(0, [&] {
        seen = dynamic_cast<TJoin_FrmPostErros *>(QApplication::activeModalWidget());
        if (seen) {
            tabShown = seen->TabVisible(esNoRecords) && !seen->TabVisible(esDbError);
            seen->BtnClose->click();
        }
    });
    FShowLinkErrClass(&errors)->ShowLinkErrors();
    EXPECT_TRUE(tabShown);
    EXPECT_TRUE(seen.isNull()) << "the window is freed after it is shown";
}

} // namespace
} // namespace acctest
