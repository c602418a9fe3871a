// The bases of the ledger's report windows: the currency names of the foreign statements,
// the print right as the test of every page, rows kept in memory, and a tree window that
// shows nothing before its tree is bound.

#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "AccountsTestDb.h"
#include "accounts/reports/FrmRepGrid.h"
#include "accounts/reports/FrmRepTree.h"
#include "appcore/masterdata/MasterForms.h"
#include "controls/MsgBox.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/forms/RepFormParts.h"

namespace acctest {
namespace {

// Two rows with the columns Code and Name. Both test windows return this statement from GetSql,
// and the expected counts of 2 further down rest on it, so a change here must be matched there.
const QString TwoRows = QStringLiteral("SELECT '1' AS Code, 'حساب' AS Name UNION ALL SELECT '2', 'Cash'");

class TTestAccGridWindow : public TAcc_FrmRepGridMem
{
public:
    explicit TTestAccGridWindow(QWidget *AOwner = nullptr) : TAcc_FrmRepGridMem(AOwner)
    {
        auto *l = new QVBoxLayout(ClientArea());
        DetailsGrid = report::NewRepGrid(ClientArea(), QStringLiteral("DetailsGrid"), {80, 120});
        l->addWidget(DetailsGrid);
    }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 11;
        AFormId = 990;
        ADesignLang = loLatin;
    }
    // Hands over the grid that the constructor body creates, so it has to run after that body.
    // Before then DetailsGrid is still null.
    void FormCreate() override { SetRepGrid(DetailsGrid); }
    QString GetSql() override { return TwoRows; }
    TCustomVStringGrid *DetailsGrid = nullptr;
};

// Binds its tree only when asked to.
class TTestAccTreeWindow : public TAcc_FrmRepTree
{
public:
    explicit TTestAccTreeWindow(QWidget *AOwner = nullptr) : TAcc_FrmRepTree(AOwner)
    {
        auto *l = new QVBoxLayout(ClientArea());
        Tree = new QTreeWidget(ClientArea());
        Tree->setColumnCount(2);
        l->addWidget(Tree);
    }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 11;
        AFormId = 991;
        ADesignLang = loLatin;
    }
    QString GetSql() override { return TwoRows; }
    QTreeWidget *Tree = nullptr;
};

class AccRepBases : public AccountsDbTest
{
protected:
    // A failed ASSERT in the base SetUp returns from that function alone, so HasFatalFailure is
    // asked before anything here touches the database.
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        AccountsDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Every message box is answered with OK at once, so no modal box can hold up an offscreen
        // run. The texts gather in Shown.
        Boxes.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                               TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return msbOk;
        });
        // Registered after the base SetUp, which resets the cache manager, and before a test asks
        // for a currency name.
        RegisterCacheList<TCacheLstCurrency>(QStringLiteral("TCacheLstCurrency"));
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL, Factor, IsSystem) "
                                      "VALUES (2, '2', 'دولار', 'Dollar', 37500, 0)")),
                  1);
    }
    ScopedHook<TMsgBox> Boxes;
    QStringList Shown;
};

TEST_F(AccRepBases, CurrencyNameByIdAndEmptyForAnUnknownId)
{
    QPointer<TTestAccGridWindow> f = MakeForm<TTestAccGridWindow>();
    // The fixture sets the work language to Latin, so the name comes from CurNameL and not from
    // the Arabic column.
    EXPECT_EQ(f->GetCurrencyName(2), QStringLiteral("Dollar"));
    EXPECT_EQ(f->GetCurrencyName(77), QString());
    delete f;
}

TEST_F(AccRepBases, EveryPagePrintsOnlyWithThePrintRight)
{
    QPointer<TTestAccGridWindow> g = MakeForm<TTestAccGridWindow>();
    QPointer<TTestAccTreeWindow> t = MakeForm<TTestAccTreeWindow>();
    struct Case
    {
        int Rights;
        bool Cancel;
    };
    // Rights is a bit mask. 1|2|4|8 = 15 holds four rights but lacks 16, and the page is
    // cancelled; 1|16 = 17 has 16 without 2, 4 and 8, and the page prints. So bit 16 decides.
    for (const Case c : {Case{1 | 2 | 4 | 8, true}, Case{1 | 16, false}}) {
        g->SetPremissions(c.Rights);
        t->SetPremissions(c.Rights);
        // Starts as the opposite of the expected value, so a RepPrintPage that leaves the flag
        // alone fails in both cases.
        bool cancel = !c.Cancel;
        g->RepPrintPage(1, cancel);
        EXPECT_EQ(cancel, c.Cancel) << c.Rights;
        cancel = !c.Cancel;
        t->RepPrintPage(1, cancel);
        EXPECT_EQ(cancel, c.Cancel) << c.Rights;
    }
    delete g;
    delete t;
}

TEST_F(AccRepBases, GridMemKeepsItsRowsInMemory)
{
    QPointer<TTestAccGridWindow> f = MakeForm<TTestAccGridWindow>();
    f->DisplayReport();
    // The cast gives null for any other kind of record set, and the ASSERT stops the test before
    // the pointer is used.
    auto *mem = dynamic_cast<TMemoryRecordSet *>(f->GetData());
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(mem->RowCount(), 2);
    delete f;
}

TEST_F(AccRepBases, TreeWindowShowsNothingBeforeItsTreeIsBound)
{
    QPointer<TTestAccTreeWindow> f = MakeForm<TTestAccTreeWindow>();
    f->DisplayReport();
    // Without a bound tree DisplayReport opens no record set at all, rather than reading rows it
    // can't show.
    EXPECT_EQ(f->GetData(), nullptr);
    EXPECT_EQ(f->Tree->topLevelItemCount(), 0);
    f->SetRepTree(f->Tree, 0);
    f->DisplayReport();
    // Once the tree is bound, the same call fills it, and both rows of the statement stand at the
    // top level.
    EXPECT_EQ(f->Tree->topLevelItemCount(), 2);
    delete f;
}

} // namespace
} // namespace acctest
