// The financial statement windows: the statements list (system statements kept, the items
// button), the statement's items edited in memory and saved together, the item editor, the
// menu entry, Arabic typed into the fields and a stopped server.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "AccountsWinTest.h"
#include "accounts/AccForward.h"
#include "accounts/FinStatements.h"
#include "accounts/forms/FrmFinancialStatements.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/ScopedHook.h"

namespace acctest {
namespace {

using TEditItemHook = std::function<bool(QWidget *, TFinanStatementItem &, const QStringList &)>;

// Gives each test two statements, the second marked as a system one, and two accounts for the
// items to add up. The helpers store a four-item statement, open its window and read a grid row as
// texts.
class FinStatementWindows : public AccountsWinTest
{
protected:
    void SetUp() override
    {
        AccountsWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // The ids are fixed at 1 and 2, so the statement a test adds later is expected under id 3.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_statements (StatementId, StatementCode, StatementNameA, "
                                      "StatementNameL, IsSystem) VALUES (1, 'S1', 'قائمة الدخل', 'Income', 0), "
                                      "(2, 'S2', 'الميزانية', 'Balance sheet', 1)")),
                  2);
        A = AddRow(QStringLiteral("41"), QStringLiteral("0401"), 2, 0, 0, QStringLiteral("Sales"));
        B = AddRow(QStringLiteral("42"), QStringLiteral("0402"), 2, 0, 0, QStringLiteral("Other income"));
    }
    // Items 1 to 3 sums of accounts, item 4 the sum from position 1 (sample value -250, in the
    // total column), saved for statement 1.
    void SaveFour()
    {
        TFinanStatementItems list;
        for (int i = 1; i <= 4; ++i) {
            auto it = NewFinanStatementItem(0);
            it->ItemIdx = quint8(i);
            it->ItemNames.SetAL(loLatin, QStringLiteral("Item %1").arg(i));
            it->ItemNames.SetAL(loArabic, QStringLiteral("بند %1").arg(i));
            it->ItemLocation = i == 4 ? 2 : 1;
            it->ItemType = i == 4 ? 2 : 1;
            it->FirstChildItemIdx = i == 4 ? 1 : 0;
            it->DemoValue = i == 4 ? -250 : i * 100;
            // AccList has two meanings: account ids in an item of type 1, positions of other items
            // in one of type 2.
            if (i < 4)
                it->AccList->push_back(A);
            list.push_back(std::move(it));
        }
        // SummedItems takes an index from zero, so 3 means item 4, and it gives back positions
        // counted from one: 1, 2 and 3. It runs after the loop because it needs the finished list.
        for (int k : SummedItems(list, 3))
            list[3]->AccList->push_back(quint32(k));
        ASSERT_TRUE(TFinStatements(Engine.get()).SaveStatementDetails(1, list));
    }
    TAcc_FrmFinancialStatement *OpenStatement(quint32 Id = 1)
    {
        auto *f = Open<TAcc_FrmFinancialStatement>();
        f->SetStatementId(Id);
        return f;
    }
    // The columns are position, name, inner value, total value and the items summed. Row 0 is the
    // heading, so item n is read from row n.
    QStringList Row(TAcc_FrmFinancialStatement *F, int R)
    {
        QStringList out;
        for (int c = 0; c < 5; ++c)
            out << F->Grid1->CellText(c, R);
        return out;
    }
    quint32 A = 0, B = 0;
};

TEST_F(FinStatementWindows, TheMenuClassNamesOpenTheWindow)
{
    QWidget *w = Helper->ShowFormX(QStringLiteral("TAcc_FrmFinancialStatements"), nullptr);
    ASSERT_NE(w, nullptr);
    // This window did not come from Open, so it is added by hand to the windows the fixture keeps.
    Forms.emplace_back(w);
    EXPECT_EQ(FormClassNameOf(w), QStringLiteral("TAcc_FrmFinancialStatements"));
}

TEST_F(FinStatementWindows, StatementsListKeepsSystemStatementsAndOpensTheItems)
{
    auto *f = Open<TAcc_FrmFinancialStatements>();
    // Opened on the last statement, which is a system statement: it is not deleted.
    EXPECT_EQ(f->EdtCode->text(), QStringLiteral("S2"));
    // The check box shows the flag that makes DoDelete refuse.
    EXPECT_TRUE(f->ChkSystem->isChecked());
    EXPECT_FALSE(f->DoDelete());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], QStringLiteral("A system record cannot be deleted"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_statements")), QStringLiteral("2"));

    quint32 opened = 0;
    // Takes the place of the function that would open the items window and only notes which
    // statement was asked for. The original is put back when the hook goes out of scope.
    ScopedHook<std::function<void(QWidget *, quint32)>> show(FShowStatementDetails,
                                                               [&](QWidget *, quint32 Id) { opened = Id; });
    QTest::mouseClick(f->BtnDetails, Qt::LeftButton);
    EXPECT_EQ(opened, 2u);

    // A new statement typed in Arabic; the items button does nothing before it is saved.
    ASSERT_TRUE(f->DoNew());
    // Still 2 from the click above; without the reset a button that does nothing could not be told
    // from one that opens statement 2.
    opened = 0;
    QTest::mouseClick(f->BtnDetails, Qt::LeftButton);
    EXPECT_EQ(opened, 0u);
    // Arabic goes into the Latin name as well, and the code ends in an Arabic digit. The query
    // below expects all three stored exactly as typed, with the digit not turned into 3.
    for (TMyEdit *e : {f->EdtCode, f->EdtNameA, f->EdtNameL}) {
        e->setFocus();
        guitest::typeText(e, e == f->EdtCode ? QStringLiteral("ق٣") : QStringLiteral("قائمة التدفق"));
    }
    ASSERT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(StatementCode, '/', StatementNameA, '/', StatementNameL) FROM "
                                    "acc_statements WHERE StatementId=3")),
              QStringLiteral("ق٣/قائمة التدفق/قائمة التدفق"));
    // It is no system statement: it goes.
    EXPECT_TRUE(f->DoDelete());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_statements")), QStringLiteral("2"));
}

TEST_F(FinStatementWindows, ItemsShowTheirValuesSumsAndUnderlines)
{
    SaveFour();
    auto *f = OpenStatement();
    // One heading row and four items.
    EXPECT_EQ(f->Grid1->RowCount(), 5);
    EXPECT_EQ(Row(f, 1), (QStringList{"1", "Item 1", "100", "", ""}));
    // The sample value -250 is shown in brackets, in the total column since the item's location is
    // 2. The last column lists the positions it adds up.
    EXPECT_EQ(Row(f, 4), (QStringList{"4", "Item 4", "", "(250)", "1+2+3"}));
    EXPECT_EQ(TAcc_FrmFinancialStatement::ValueText(0), QString());
    // The negative sample value is drawn in red.
    f->Grid1->SetRow(1);
    // Row 1 was made current just before, so the cell in row 4 is not drawn as the current one.
    const QRect r = f->Grid1->CellRect(TAcc_FrmFinancialStatement::gcTotal, 4);
    const QImage img = f->Grid1->viewport()->grab(r).toImage();
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Limits rather than one exact colour, since the edges of letters are blended with the
            // background. A pixel of 200, 40, 40 counts, a grey of 128, 128, 128 does not.
            const QColor c = img.pixelColor(x, y);
            red += (c.red() > 150 && c.green() < 90 && c.blue() < 90) ? 1 : 0;
        }
    EXPECT_GT(red, 0);
    f->LangChanged();

    // Editing item 3 into a sum of items underlines item 2; editing it back removes it.
    ScopedHook<TEditItemHook> edit(FEditStatementItem, [](QWidget *, TFinanStatementItem &It, const QStringList &) {
        It.ItemType = 2;
        It.FirstChildItemIdx = 1;
        // The list still holds an account id, which has no meaning once the item sums other items.
        It.AccList->clear();
        return true;
    });
    f->EditItem(3);
    // Items() counts from zero, so index 1 is item 2, the line directly above the new sum.
    EXPECT_EQ(f->Items()[1]->UnderLine, 1);
    EXPECT_EQ(Row(f, 3)[4], QStringLiteral("1+2"));
    // Item 4 still starts from position 1, but items 1 and 2 are now inside item 3, so only 3 is
    // left to add and nothing is counted twice.
    EXPECT_EQ(Row(f, 4)[4], QStringLiteral("3"));
    // A cancelled edit changes nothing.
    ScopedHook<TEditItemHook> cancel(FEditStatementItem,
                                     [](QWidget *, TFinanStatementItem &, const QStringList &) { return false; });
    // Cleared by hand: item 3 is still a sum, so if the cancelled edit worked the lines out again,
    // this would go back to 1.
    f->Items()[1]->UnderLine = 0;
    f->EditItem(3);
    EXPECT_EQ(f->Items()[1]->UnderLine, 0);
}

TEST_F(FinStatementWindows, AddDeleteAndSaveTheItems)
{
    SaveFour();
    auto *f = OpenStatement();
    QStringList names;
    // Stands in for the editor dialog. It first checks what a new item starts with, then turns it
    // into a sum from item 1; answering true accepts it.
    ScopedHook<TEditItemHook> edit(FEditStatementItem, [&](QWidget *, TFinanStatementItem &It, const QStringList &N) {
        names = N;
        EXPECT_EQ(It.ItemIdx, 5);
        EXPECT_EQ(It.ItemLocation, 2);
        EXPECT_EQ(It.ItemType, 1);
        It.ItemNames.SetAL(loArabic, QStringLiteral("صافي"));
        It.ItemType = 2;
        It.FirstChildItemIdx = 1;
        return true;
    });
    QTest::mouseClick(f->BtnAdd, Qt::LeftButton);
    ASSERT_EQ(f->Items().size(), 5u);
    // The editor is handed the names of the four items that stand before the new one.
    EXPECT_EQ(names.size(), 4);
    EXPECT_EQ(f->Items()[3]->UnderLine, 1);
    // Item 5 starts from position 1 too, but item 4 already contains items 1 to 3, so the sum
    // comes down to item 4 alone.
    EXPECT_EQ(Row(f, 5)[4], QStringLiteral("4"));

    // Delete takes the last item whatever row is focused.
    f->Grid1->SetRow(2);
    QTest::mouseClick(f->BtnDelete, Qt::LeftButton);
    ASSERT_EQ(f->Items().size(), 4u);
    EXPECT_EQ(f->Items().back()->ItemIdx, 4);

    QTest::mouseClick(f->BtnSave, Qt::LeftButton);
    EXPECT_EQ(Shown.last(), QStringLiteral("Saved"));
    // Item 3 is underlined because the sum in item 4 follows it. Item 4 was underlined while item
    // 5 existed and must have lost that with the delete.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(UnderLine ORDER BY ItemIdx) FROM acc_statement")),
              QStringLiteral("0,0,1,0"));
    // Items 1 to 3 hold one account each, which makes the three rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_statement_sub")), QStringLiteral("3"));
}

TEST_F(FinStatementWindows, SaveRefusesAnEmptyListOrASumFirstAndAFailedSaveKeepsTheItems)
{
    auto *f = OpenStatement(2);
    // The heading is the other row; the grid keeps a blank line when there are no items.
    EXPECT_EQ(f->Grid1->RowCount(), 2); // one empty row
    EXPECT_FALSE(f->SaveItems());
    EXPECT_EQ(Shown.last(), QStringLiteral("The statement has no items"));

    SaveFour();
    auto *g = OpenStatement(1);
    ScopedHook<TEditItemHook> edit(FEditStatementItem, [](QWidget *, TFinanStatementItem &It, const QStringList &) {
        It.ItemType = 2;
        It.FirstChildItemIdx = 1;
        return true;
    });
    // Turns the first item into a sum of items, though no item stands before it that it could add
    // up.
    g->EditItem(1);
    EXPECT_FALSE(g->SaveItems());
    EXPECT_EQ(Shown.last(), QStringLiteral("The first item must be a sum of accounts"));

    // The server stops: nothing is written, the items stay in the window.
    auto *h = OpenStatement(1);
    // The refused edit stayed in the memory of the other window, so this one loaded the four
    // stored items. The delete also happens in memory only, leaving three here and four on the
    // server.
    h->DeleteItem();
    ServerDown();
    EXPECT_FALSE(h->SaveItems());
    EXPECT_EQ(Shown.last(), QStringLiteral("Not saved"));
    EXPECT_EQ(h->Items().size(), 3u);
    ServerBack();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_statement")), QStringLiteral("4"));
    // The same window saves again without any new edit, which works only because the failed save
    // left its three items alone.
    EXPECT_TRUE(h->SaveItems());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_statement")), QStringLiteral("3"));
}

TEST_F(FinStatementWindows, TheItemEditorChecksWhatItHandsBack)
{
    auto *f = Open<TAcc_FrmFinancialStatementDt>();
    const QStringList names{QStringLiteral("Item 1"), QStringLiteral("Item 2"), QStringLiteral("Item 3")};
    auto item = NewFinanStatementItem(0);
    item->ItemIdx = 1;
    item->ItemLocation = 2;
    item->ItemType = 1;
    // The dialog keeps the pointer and TakeData writes into the item, so the item has to live as
    // long as the dialog works on it.
    f->SetItem(item.get(), names);
    // The first item is a sum of accounts only.
    EXPECT_FALSE(f->CmbCalc->isEnabled());
    // isVisibleTo asks whether the group would show with its form, so the answer does not depend
    // on the form being on screen.
    EXPECT_TRUE(f->GrpAccounts->isVisibleTo(f));
    EXPECT_FALSE(f->GrpItems->isVisibleTo(f));
    for (TMyEdit *e : {f->EdtNameA, f->EdtNameL}) {
        e->setFocus();
        guitest::typeText(e, QStringLiteral("مبيعات"));
    }
    f->EdtDemo->setFocus();
    // A minus sign and Arabic digits; the value taken further down is the number -250.
    guitest::typeText(f->EdtDemo, QStringLiteral("-٢٥٠"));
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Shown.last(), QStringLiteral("Choose the item's accounts"));
    EXPECT_FALSE(f->Ok());

    // Accounts chosen one after the other; the same account again closes the dialog.
    QList<bool> keptOpen;
    // Plays the account picker, which calls back once for each account chosen. The last argument
    // of the callback comes back as false when the picker should close.
    ScopedHook<TSelectTreeAccount> pick(FSelectTreeAccount, [&](bool Stocks, bool Folders, bool System,
                                                                const TSelTreeAccountCallBack &CallBack) {
        EXPECT_TRUE(Stocks && Folders && System);
        // A and B are new and keep the picker open. The second A is already in the list, so it
        // ends the loop and is not added again.
        for (auto [id, code] : {std::pair<quint32, const char *>{A, "41"}, {B, "42"}, {A, "41"}}) {
            bool keep = true;
            CallBack(id, QString::fromLatin1(code), QStringLiteral("x"), keep);
            keptOpen << keep;
            if (!keep)
                break;
        }
    });
    QTest::mouseClick(f->BtnAddAcc, Qt::LeftButton);
    EXPECT_EQ(keptOpen, (QList<bool>{true, true, false}));
    EXPECT_EQ(f->AccIds(), (std::vector<quint32>{A, B}));
    EXPECT_EQ(f->GridAcc->CellText(0, 2), QStringLiteral("42"));
    // Row 1 is account A, so deleting it leaves B as the only id.
    f->GridAcc->SetRow(1);
    QTest::mouseClick(f->BtnDelAcc, Qt::LeftButton);
    EXPECT_EQ(f->AccIds(), (std::vector<quint32>{B}));

    f->ChkSign->setChecked(true);
    // The first entry of the list stands for location 1, so the item moves there from the 2 it was
    // given above.
    f->CmbDisplay->setCurrentIndex(0);
    ASSERT_TRUE(f->TakeData()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(item->ItemNames.A(), QStringLiteral("مبيعات"));
    EXPECT_EQ(item->ItemNames.L(), QStringLiteral("مبيعات"));
    EXPECT_EQ(item->DemoValue, -250);
    EXPECT_EQ(item->ValueSgn, -1);
    EXPECT_EQ(item->ItemLocation, 1);
    EXPECT_EQ(*item->AccList, (std::vector<quint32>{B}));

    // Item 4 as a sum of items: the last summed item is item 3; from item 3 is refused.
    auto sum = NewFinanStatementItem(0);
    sum->ItemIdx = 4;
    sum->ItemType = 2;
    // Item 4 can sum up to item 3 at most, so starting at 3 makes first and last the same, which
    // TakeData refuses. Choosing the first entry below makes it 1 to 3.
    sum->FirstChildItemIdx = 3;
    sum->ItemNames.SetAL(loLatin, QStringLiteral("Total"));
    // The same dialog is given another item, so what was set for the first one must not show
    // through.
    f->SetItem(sum.get(), names);
    EXPECT_TRUE(f->CmbCalc->isEnabled());
    EXPECT_TRUE(f->GrpItems->isVisibleTo(f));
    EXPECT_EQ(f->EdtLast->text(), QStringLiteral("3"));
    EXPECT_EQ(f->EdtFirst->text(), QStringLiteral("3"));
    EXPECT_FALSE(f->TakeData());
    EXPECT_EQ(Shown.last(), QStringLiteral("The first item cannot be the last item"));
    f->CmbFirst->setCurrentIndex(0);
    EXPECT_EQ(f->EdtFirst->text(), QStringLiteral("1"));
    ASSERT_TRUE(f->TakeData());
    EXPECT_EQ(sum->FirstChildItemIdx, 1);
    EXPECT_EQ(sum->ItemType, 2);
    // Switching the calculation switches the groups.
    f->CmbCalc->setCurrentIndex(0);
    EXPECT_TRUE(f->GrpAccounts->isVisibleTo(f));
    EXPECT_FALSE(f->GrpItems->isVisibleTo(f));
}

TEST_F(FinStatementWindows, ScreenshotsOfTheStatementInBothLanguages)
{
    struct Item
    {
        const char *Arabic;
        const char *Latin;
        int Location, Type, First, Demo;
    };
    // The sample values agree with the sums: 5000 - 250 = 4750 for net sales, and 4750 - 3000 =
    // 1750 for gross profit.
    const Item items[] = {{"المبيعات", "Sales", 1, 1, 0, 5000},
                          {"مردودات المبيعات", "Sales returns", 1, 1, 0, -250},
                          {"صافي المبيعات", "Net sales", 2, 2, 1, 4750},
                          {"تكلفة المبيعات", "Cost of sales", 2, 1, 0, -3000},
                          {"مجمل الربح", "Gross profit", 2, 2, 1, 1750}};
    TFinanStatementItems list;
    for (const Item &i : items) {
        auto it = NewFinanStatementItem(0);
        // The position is taken before the item is added, so an empty list gives 1.
        it->ItemIdx = quint8(list.size() + 1);
        it->ItemNames.SetAL(loArabic, QString::fromUtf8(i.Arabic));
        it->ItemNames.SetAL(loLatin, QString::fromLatin1(i.Latin));
        it->ItemLocation = quint8(i.Location);
        it->ItemType = quint8(i.Type);
        it->FirstChildItemIdx = quint8(i.First);
        it->DemoValue = i.Demo;
        if (i.Type == 1)
            it->AccList->push_back(A);
        list.push_back(std::move(it));
    }
    list[1]->UnderLine = list[3]->UnderLine = 1;
    // Indexes 2 and 4 are items 3 and 5, the two sums. Their lists are filled once all the items
    // are in place.
    for (int i : {2, 4})
        for (int k : SummedItems(list, i))
            list[i]->AccList->push_back(quint32(k));
    ASSERT_TRUE(TFinStatements(Engine.get()).SaveStatementDetails(1, list));
    for (TLangOption lang : {loLatin, loArabic}) {
        Helper->SetLang(lang);
        // The hook restores WorkLang after each round. Helper's language has no such guard, so it
        // is set back to loLatin after the loop.
        ScopedHook<TLangOption> work(WorkLang, lang);
        // The texts are loaded after the language is switched and before the window opens, so that
        // its captions come up in that language.
        Helper->LoadDbStrings();
        auto *f = Open<TAcc_FrmFinancialStatement>();
        f->SetStatementId(1);
        // Item 5 starts from item 1, but item 3 already covers items 1 and 2, which leaves 3+4.
        EXPECT_EQ(Row(f, 5)[4], QStringLiteral("3+4"));
        EXPECT_EQ(Row(f, 2)[1], lang == loLatin ? QStringLiteral("Sales returns") : QStringLiteral("مردودات المبيعات"));
        EXPECT_EQ(f->BtnSave->text(), lang == loLatin ? QStringLiteral("Save") : QStringLiteral("حفظ"));
        f->resize(760, 300);
        // Lets the resize and the painting take place before the picture is taken.
        QCoreApplication::processEvents();
        guitest::saveScreenshot(f, lang == loLatin ? QStringLiteral("statement-editor-en")
                                                   : QStringLiteral("statement-editor-ar"));
    }
    Helper->SetLang(loLatin);
}

TEST_F(FinStatementWindows, OpenedWithTheServerStoppedAndTheModalEditors)
{
    // Stored while the server still runs, so the empty list seen further down comes from the
    // failed load and not from missing data.
    SaveFour();
    ServerDown();
    auto *f = Open<TAcc_FrmFinancialStatements>();
    EXPECT_TRUE(f->EdtCode->text().isEmpty());
    quint32 opened = 0;
    ScopedHook<std::function<void(QWidget *, quint32)>> show(FShowStatementDetails,
                                                               [&](QWidget *, quint32 Id) { opened = Id; });
    QTest::mouseClick(f->BtnDetails, Qt::LeftButton);
    // No statement could be loaded, so the button has no id to pass on.
    EXPECT_EQ(opened, 0u);
    auto *g = OpenStatement(1);
    EXPECT_TRUE(g->Items().empty());
    EXPECT_EQ(g->Grid1->RowCount(), 2);
    ServerBack();

    // The item editor as a modal window: Cancel hands nothing back, Save does.
    auto item = NewFinanStatementItem(0);
    item->ItemIdx = 2;
    item->ItemType = 1;
    item->AccList->push_back(A);
    // Cancel comes first, while the Latin name is still empty. Had the typed name been handed
    // back, the check after the call would find it.
    for (const char *button : {"BtnCancel", "BtnOk"}) {
        // Queued before the modal call below, which blocks; the timer fires inside the dialog's
        // own event loop.
        QTimer::singleShot(0, [button] {
            // The dialog is created inside the call and not returned, so it is looked up among the
            // top-level windows; the visible one is the one being shown.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dt = dynamic_cast<TAcc_FrmFinancialStatementDt *>(w); dt && dt->isVisible()) {
                    dt->EdtNameL->setText(QStringLiteral("Typed"));
                    QTest::mouseClick(dt->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
                }
        });
        const bool ok = ShowFinancialStatementItem(nullptr, *item, {QStringLiteral("Item 1")});
        EXPECT_EQ(ok, QByteArray(button) == "BtnOk");
        EXPECT_EQ(item->ItemNames.L(), ok ? QStringLiteral("Typed") : QString());
    }
    // The account was never touched in the dialog, so it has to come through both the cancelled
    // and the accepted round unchanged.
    EXPECT_EQ(*item->AccList, (std::vector<quint32>{A}));
}

} // namespace
} // namespace acctest
