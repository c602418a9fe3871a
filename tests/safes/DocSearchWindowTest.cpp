// The voucher search as people use it: the vouchers of the work safe and type found by the
// start of their number, their beneficiary, dates and counter-party; typed quotes and wild
// cards matching only themselves; OK, Enter, double-click and Cancel; a stopped server.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "../controls/GridDriver.h"
#include "SafesWinTest.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "safes/forms/FrmDocSearch.h"

namespace safestest {
namespace {

class DocSearchWindowTest : public SafesWinTest
{
protected:
    void SetUp() override
    {
        SafesWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // Receipts of safe 1: 120 and 1250 (the second without a beneficiary), "12%_'" with
        // a quote and wild cards in its number, 312; a receipt of safe 2 and a payment of
        // safe 1 numbered 12 too.
        ASSERT_GT(Exec(QStringLiteral(
                      "INSERT INTO docs (DocId, DocTypeId, SafeId, DocCode, DocDate, DocNotes) VALUES "
                      "(1, 501, 1, '120', 45010, 'n1'), (2, 501, 1, '1250', 45020, 'إيجار مارس'), "
                      "(3, 501, 1, '12%_''', 45030, ''), (4, 501, 1, '312', 45040, ''), "
                      "(5, 501, 2, '1201', 45010, ''), (6, 502, 1, '1202', 45010, '')")),
                  0);
        ASSERT_GT(Exec(QStringLiteral(
                      "INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, CustName, ValueL, PmId, "
                      "Effect) VALUES (1, 1, 4, 5, 'محمد', 100, 1, 1), (2, 1, 1, 101, '', 250.5, 1, 1), "
                      "(3, 1, 4, 5, 'O''Brien', 5, 1, 1), (4, 1, 4, 5, 'محمد علي', 7, 1, 1), "
                      "(5, 2, 4, 5, 'محمد', 1, 1, 1), (6, 1, 4, 5, 'محمد', 1, 1, -1)")),
                  0);
    }
    TSaf_FrmDocSearch *Window()
    {
        auto *f = Open<TSaf_FrmDocSearch>();
        f->SetSearchData(Safe1, 501);
        return f;
    }
    // The numbers the grid shows after a search.
    static QStringList Found(TSaf_FrmDocSearch *F)
    {
        F->DoSearch();
        QStringList l;
        for (int r = 1; r <= F->ResultCount(); ++r)
            l << F->Grid1->CellText(0, r);
        return l;
    }
};

// The number and the beneficiary match from their start, of the work safe and type only;
// a quote, "%" or "_" typed matches only itself; a voucher without a beneficiary shows its
// notes but is not found by the beneficiary; the dates limit only when ticked.
TEST_F(DocSearchWindowTest, Conditions)
{
    auto *f = Window();
    struct Case
    {
        const char *What;
        const char *Code, *Benefit;
        QStringList Expected;
    };
    const Case cases[] = {
        {"every voucher", "", "", {"12%_'", "120", "1250", "312"}},
        {"number begins with 12", "12", "", {"12%_'", "120", "1250"}},
        {"a percent sign is no wild card", "12%", "", {"12%_'"}},
        {"an underscore is no wild card", "1_", "", {}},
        {"a quote", "12%_'", "", {"12%_'"}},
        {"beneficiary from its start", "", "محمد", {"120", "312"}},
        {"a quote in the beneficiary", "", "O'B", {"12%_'"}},
        {"a wild card in the beneficiary", "", "%", {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.What);
        f->EdtDocCode->setText(QString::fromUtf8(k.Code));
        f->EdtBenefit->setText(QString::fromUtf8(k.Benefit));
        Shown.clear();
        EXPECT_EQ(Found(f), k.Expected);
        EXPECT_EQ(Shown.size(), k.Expected.isEmpty() ? 1 : 0);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs")), QStringLiteral("6")) << "no statement was changed";

    f->EdtDocCode->setText(QStringLiteral("1250"));
    f->EdtBenefit->clear();
    ASSERT_EQ(Found(f), QStringList{QStringLiteral("1250")});
    EXPECT_EQ(f->Grid1->CellText(3, 1), QStringLiteral("إيجار مارس"));
    EXPECT_EQ(f->Grid1->CellText(2, 1), QStringLiteral("Customer")) << "the counter-party type's name";

    f->EdtDocCode->clear();
    f->EdtFromDate->SetMyDate(45015);
    f->EdtToDate->SetMyDate(45035);
    EXPECT_EQ(Found(f).size(), 4) << "dates not ticked";
    Click(f->ChkFrom);
    Click(f->ChkTo);
    EXPECT_EQ(Found(f), (QStringList{QStringLiteral("12%_'"), QStringLiteral("1250")}));
}

// The first result is chosen after a search; OK answers it, Enter and a double-click a
// row; Cancel and OK without a result answer nothing.
TEST_F(DocSearchWindowTest, ChoosingAndCancelling)
{
    auto *f = Window();
    f->EdtDocCode->setText(QStringLiteral("125"));
    f->DoSearch();
    EXPECT_EQ(f->SearchDocId(), 2);
    f->BtnOk->click();
    EXPECT_TRUE(f->DialogResult());
    EXPECT_EQ(f->SearchDocId(), 2);

    auto *g = Window();
    g->DoSearch();
    const guitest::GridDriver d{g->Grid1};
    d.GoTo(0, 3);
    d.Key(Qt::Key_Return);
    EXPECT_TRUE(g->DialogResult());
    EXPECT_EQ(g->SearchDocId(), 2);

    auto *h = Window();
    h->EdtDocCode->setText(QStringLiteral("9"));
    h->DoSearch();
    h->BtnOk->click();
    EXPECT_FALSE(h->DialogResult()) << "nothing found, OK does nothing";
    EXPECT_TRUE(h->isVisible());
    h->BtnCancel->click();
    EXPECT_FALSE(h->DialogResult());
    EXPECT_EQ(h->SearchDocId(), 0);
}

// A counter-party type limits the search; a code typed with Enter narrows it to that party.
TEST_F(DocSearchWindowTest, CounterParty)
{
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO saf_clients (ClientId, ClientCode, ClientNameA, ClientNameL, CTypeId) "
                                  "VALUES (6, 'E6', 'مياه', 'Water', 2)")),
              0);
    ASSERT_GT(Exec(QStringLiteral("UPDATE docs_safes SET OtherSideId=6 WHERE DocId=4")), 0);
    auto *f = Window();
    const int i = f->CmbPartyType->findData(4);
    ASSERT_GE(i, 0);
    f->CmbPartyType->setCurrentIndex(i);
    emit f->CmbPartyType->activated(i);
    EXPECT_EQ(Found(f), (QStringList{QStringLiteral("12%_'"), QStringLiteral("120"), QStringLiteral("312")}));
    f->EdtOwnerCode->setText(QStringLiteral("E6"));
    QTest::keyClick(f->EdtOwnerCode, Qt::Key_Return);
    EXPECT_EQ(f->EdtOwnerName->text(), QStringLiteral("Water"));
    EXPECT_EQ(Found(f), QStringList{QStringLiteral("312")});
    // Another type clears the party.
    f->CmbPartyType->setCurrentIndex(f->CmbPartyType->findData(1));
    emit f->CmbPartyType->activated(f->CmbPartyType->currentIndex());
    EXPECT_TRUE(f->EdtOwnerName->text().isEmpty());
    EXPECT_EQ(Found(f), QStringList{QStringLiteral("1250")});
}

// The safes module's find runs the window on its work safe and voucher type: Cancel
// answers 0, a chosen voucher its id.
TEST_F(DocSearchWindowTest, TheModulesFind)
{
    RegisterDocSearchForm();
    TTestSafesModule *m = Module(501);
    guitest::onNextModal([](QWidget *w) { static_cast<TSaf_FrmDocSearch *>(w)->BtnCancel->click(); });
    EXPECT_EQ(m->FindDoc({}), 0);
    guitest::onNextModal([](QWidget *w) {
        auto *f = static_cast<TSaf_FrmDocSearch *>(w);
        f->EdtDocCode->setText(QStringLiteral("31"));
        f->BtnDisplayReport->click();
        f->BtnOk->click();
    });
    EXPECT_EQ(m->FindDoc({}), 4);
    DoFindSafeDocFunc = nullptr;
}

// Arabic typed into the text fields is searched as typed.
TEST_F(DocSearchWindowTest, ArabicTyped)
{
    auto *f = Window();
    guitest::typeText(f->EdtBenefit, QStringLiteral("محمد ع"));
    EXPECT_EQ(Found(f), QStringList{QStringLiteral("312")});
    f->EdtBenefit->clear();
    for (TMyEdit *e : {f->EdtDocCode, f->EdtDocPaperNo, f->EdtOwnerCode}) {
        guitest::typeText(e, QStringLiteral("١٢"));
        EXPECT_EQ(e->text(), QStringLiteral("١٢")) << e->objectName().toStdString();
    }
    Shown.clear();
    EXPECT_EQ(Found(f), QStringList{});
}

// With the server stopped the search finds nothing and says so; OK answers nothing.
TEST_F(DocSearchWindowTest, StoppedServer)
{
    auto *f = Window();
    ServerDown();
    EXPECT_EQ(Found(f), QStringList{});
    EXPECT_FALSE(Shown.isEmpty());
    f->BtnOk->click();
    EXPECT_FALSE(f->DialogResult());
    ServerBack();
}

} // namespace
} // namespace safestest
