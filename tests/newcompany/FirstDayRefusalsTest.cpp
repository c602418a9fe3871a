// What the new owner of the demo company meets when an action cannot act on the first day:
// every refusal says, in the language the user logged in with, what is missing, and names
// the place to set it by the path its menu shows (the path is looked up in the menu on
// screen, so a renamed or moved entry fails here too). Nothing is refused in silence.

#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "DemoDayTest.h"
#include "DemoCompany.h"
#include "documents/forms/FrmDocForm.h"
#include "documents/print/PrintLayouts.h"
#include "foundation/ScopedHook.h"
#include "safes/SafesEngine.h"
#include "safes/forms/FrmBanks.h"
#include "safes/forms/FrmSafes.h"
#include "safes/forms/FrmTransfer.h"
#include "support/TestEnv.h"

namespace firstdayrefusals {

class FirstDayRefusalsTest : public demoday::DemoDayTest
{
protected:
    bool Arabic() const { return GetParam() == loArabic; }

    // The path of a menu entry as the menu on screen shows it ("Settings > Users > Users").
    QString MenuPath(const QString &Name)
    {
        QAction *target = MenuEntry(Name);
        if (!target || !Main())
            return QString();
        QStringList path;
        std::function<bool(const QList<QAction *> &)> walk = [&](const QList<QAction *> &Actions) {
            for (QAction *a : Actions) {
                if (!a->isVisible())
                    continue;
                path << a->text().remove(QLatin1Char('&'));
                if (a == target || (a->menu() && walk(a->menu()->actions())))
                    return true;
                path.removeLast();
            }
            return false;
        };
        for (QMenuBar *bar : Main()->findChildren<QMenuBar *>())
            if (walk(bar->actions()))
                return path.join(QStringLiteral(" > "));
        return QString();
    }

    // The refusal shown since the last look: said in the user's language (no raw key, no
    // letter of the other script), holding each expected text and naming each place by its
    // menu path.
    void ExpectRefusal(const char *Action, const QStringList &Texts, const QStringList &Places = {})
    {
        SCOPED_TRACE(Action);
        const QString said = Shown.join(QLatin1Char('\n'));
        EXPECT_FALSE(Shown.isEmpty()) << "said nothing";
        for (const QString &t : Texts) {
            EXPECT_FALSE(t.isEmpty());
            EXPECT_TRUE(said.contains(t)) << "missing: " << t.toStdString() << "\nsaid: " << said.toStdString();
        }
        for (const QString &p : Places) {
            const QString path = MenuPath(p);
            EXPECT_FALSE(path.isEmpty()) << p.toStdString() << " is not on the menu";
            EXPECT_TRUE(said.contains(path)) << "does not name " << path.toStdString() << "\nsaid: " << said.toStdString();
        }
        static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
        static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{3,}"));
        for (const QString &s : std::as_const(Shown)) {
            EXPECT_FALSE(newco::IsKeyLike(s)) << "a raw key: " << s.toStdString();
            if (Arabic())
                EXPECT_FALSE(latinWord.match(s).hasMatch()) << "English in an Arabic message: " << s.toStdString();
            else
                EXPECT_FALSE(arabic.match(s).hasMatch()) << "Arabic in an English message: " << s.toStdString();
        }
        All << Shown;
        Shown.clear();
    }
    // The seeded text of a message in the user's language.
    QString Msg(const char *Key)
    {
        const QString t = MsgText(QLatin1String(Key));
        EXPECT_FALSE(t.isEmpty()) << Key << " has no text";
        return t;
    }
    QString In(const char *ArabicText, const char *LatinText) const
    {
        return QString::fromUtf8(Arabic() ? ArabicText : LatinText);
    }

    int Docs(int Type) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=%1").arg(Type)).toInt(); }

    TSale_FormBasePOS *PointOfSaleWithASale()
    {
        auto *f = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        const guitest::GridDriver d{f->GridItems};
        d.GoTo(f->GridManager()->FieldIndexToGridCol(sgfCode), f->GetPOSDoc()->Items()->Count() + 1);
        d.Type(QString::fromLatin1(DemoItems().first().Barcode));
        d.Key(Qt::Key_Return);
        Settle();
        EXPECT_EQ(f->GetPOSDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        return f;
    }
    // The demo's only safe deleted through the safes window, left open in Safes.
    void DeleteTheDemosSafe(TFrm_Safes *&Safes)
    {
        Safes = dynamic_cast<TFrm_Safes *>(ClickMenu(QStringLiteral("MnuSafesData")));
        ASSERT_NE(Safes, nullptr);
        ASSERT_EQ(Safes->SafesList().size(), 1u);
        Safes->BGrid->SetRow(1);
        QTest::mouseClick(Safes->BtnDel, Qt::LeftButton);
        Settle();
        ASSERT_EQ(Safes->SafesList().size(), 0u) << Shown.join(QLatin1Char('|')).toStdString();
    }
    // A point-of-sale sale of the demo's cashier, saved, waiting for the day's approval.
    void SoldAtThePointOfSale()
    {
        TSale_FormBasePOS *f = PointOfSaleWithASale();
        ASSERT_NE(f, nullptr);
        Key(f, Qt::Key_F5);
        ASSERT_EQ(Docs(304), 1) << Shown.join(QLatin1Char('|')).toStdString();
        CloseChildren();
        Shown.clear();
    }
};

} // namespace firstdayrefusals

using firstdayrefusals::FirstDayRefusalsTest;

// The owner deletes the demo's cashier (to add their own later): F5 (paid in cash) and
// Ctrl+S no longer save the sale, and each says where a cashier is added and given to the
// user.
TEST_P(FirstDayRefusalsTest, PointOfSaleWithoutACashier)
{
    StartProgram();
    auto *cashiers = ClickMenu(QStringLiteral("MnuCashiers"));
    ASSERT_NE(cashiers, nullptr);
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_workers WHERE WorkerCode='51'")), QStringLiteral("1"));
    Key(cashiers, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_workers WHERE WorkerCode='51'")), QStringLiteral("0"))
        << Shown.join(QLatin1Char('|')).toStdString();
    CloseChildren();
    Shown.clear();
    TSale_FormBasePOS *f = PointOfSaleWithASale();
    ASSERT_NE(f, nullptr);
    Shown.clear();
    const std::pair<const char *, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys[] = {
        {"F5", {Qt::Key_F5, Qt::NoModifier}}, {"Ctrl+S", {Qt::Key_S, Qt::ControlModifier}}};
    for (const auto &[name, key] : keys) {
        Key(f, key.first, key.second);
        ExpectRefusal(name, {Msg("NoDocCashier")}, {QStringLiteral("MnuCashiers"), QStringLiteral("MnuUsers")});
        EXPECT_EQ(Docs(304), 0);
        EXPECT_EQ(f->GetPOSDoc()->Items()->Count(), 1) << "the sale is kept";
    }
}

// The owner deletes the demo's safe (to add their own later): the receipt voucher's menu
// entry says where a safe is added and given to the user.
TEST_P(FirstDayRefusalsTest, ReceiptVoucherWithoutASafe)
{
    StartProgram();
    TFrm_Safes *safes = nullptr;
    ASSERT_NO_FATAL_FAILURE(DeleteTheDemosSafe(safes));
    CloseChildren();
    Shown.clear();
    EXPECT_EQ(ClickMenu(QStringLiteral("MnuMoneyInSimple")), nullptr);
    ExpectRefusal("receipt voucher", {Msg("NoUserSafe")}, {QStringLiteral("MnuSafesData"), QStringLiteral("MnuUsers")});
}

// With the demo's only safe deleted: Delete with no row left, a transfer with no safe to
// choose, and the day's approval of a branch with no safe nor bank account each say what
// is missing.
TEST_P(FirstDayRefusalsTest, NoSafeLeftToChoose)
{
    StartProgram();
    SoldAtThePointOfSale();
    TFrm_Safes *safes = nullptr;
    ASSERT_NO_FATAL_FAILURE(DeleteTheDemosSafe(safes));
    Shown.clear();
    QTest::mouseClick(safes->BtnDel, Qt::LeftButton);
    Settle();
    ExpectRefusal("Delete with no row", {Msg("MsgChooseSafeRow")});
    CloseChildren();

    auto *transfer = dynamic_cast<TSaf_FrmTransfare *>(ClickMenu(QStringLiteral("MnuSafeTransfare")));
    ASSERT_NE(transfer, nullptr);
    Shown.clear();
    QTest::mouseClick(transfer->BtnOk, Qt::LeftButton);
    Settle();
    ExpectRefusal("transfer", {Msg("MsgTransferSameSafe")});
    CloseChildren();

    // The day's money may also go to a bank account of the branch: none left either.
    auto *banks = dynamic_cast<TBnk_FrmBanks *>(ClickMenu(QStringLiteral("MnuBanksData")));
    ASSERT_NE(banks, nullptr);
    while (!banks->BAccounts().empty()) {
        const size_t before = banks->BAccounts().size();
        banks->BGrid->SetRow(1);
        QTest::mouseClick(banks->BtnDel, Qt::LeftButton);
        Settle();
        ASSERT_EQ(banks->BAccounts().size(), before - 1) << Shown.join(QLatin1Char('|')).toStdString();
    }
    CloseChildren();

    auto *w = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QStringLiteral("MnuSalesRevewCashier")));
    ASSERT_NE(w, nullptr);
    Shown.clear();
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    Settle();
    ExpectRefusal("approval's Next", {Msg("BranchHasNoSafe"), Msg("BranchSafeWhere")}, {QStringLiteral("MnuSafesData")});
    EXPECT_EQ(w->Step(), 0);
}

// The store receipt opens its window on the demo company's store.
TEST_P(FirstDayRefusalsTest, StoreReceiptOpens)
{
    StartProgram();
    Shown.clear();
    QWidget *w = ClickMenu(QStringLiteral("MnuStoreIn"));
    ASSERT_NE(w, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(FormClassNameOf(w), QStringLiteral("TStore_FrmDocAdd"));
    ExpectShown("the store receipt");
}

// The cashier's approval before anything was sold: nothing to approve, said at once and
// again on Next (not "choose a salesman" from an empty list).
TEST_P(FirstDayRefusalsTest, CashierApprovalWithNothingSold)
{
    StartProgram();
    Shown.clear();
    auto *w = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QStringLiteral("MnuSalesRevewCashier")));
    ASSERT_NE(w, nullptr);
    const QString none = In("لا توجد مستندات للاعتماد", "There are no documents to approve");
    ExpectRefusal("opened", {none});
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    Settle();
    ExpectRefusal("Next", {none});
    EXPECT_EQ(w->Step(), 0);
}

// The cashier's approval whose branch's payment methods lost their safes: Next says again
// what is missing and where to set it.
TEST_P(FirstDayRefusalsTest, CashierApprovalNextWithoutPaymentSafes)
{
    StartProgram();
    SoldAtThePointOfSale();
    std::vector<std::pair<int, int>> methods;
    LoadList_BranchPaySafes(AppBaseHelper->WorkUser().UserBranch, methods);
    for (auto &m : methods)
        m.second = 0;
    ASSERT_TRUE(SaveList_BranchSalePaySafes(AppBaseHelper->WorkUser().UserBranch, methods));
    auto *w = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QStringLiteral("MnuSalesRevewCashier")));
    ASSERT_NE(w, nullptr);
    ExpectRefusal("opened", {Msg("PaySettingsWhere")}, {QStringLiteral("MnuSalesPaymentsSafes")});
    QTest::mouseClick(w->btnNext, Qt::LeftButton);
    Settle();
    ExpectRefusal("Next", {Msg("PaySettingsWhere")}, {QStringLiteral("MnuSalesPaymentsSafes")});
    EXPECT_EQ(w->Step(), 0);
}

// The approval's last step approves the day in either language.
TEST_P(FirstDayRefusalsTest, CashierApprovalApprovesAtItsLastStep)
{
    StartProgram();
    SoldAtThePointOfSale();
    auto *w = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QStringLiteral("MnuSalesRevewCashier")));
    ASSERT_NE(w, nullptr);
    QPointer<QWidget> alive(w);
    for (int i = 0; i < 8 && alive; ++i) {
        QTest::mouseClick(w->btnNext, Qt::LeftButton);
        Settle();
    }
    EXPECT_FALSE(alive) << "the wizard did not end";
    // As it closes it says what it approved: the cashier and the one sale.
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const QString approved = Shown.first();
    EXPECT_TRUE(approved.startsWith(Msg("DayApproved"))) << approved.toStdString();
    EXPECT_TRUE(approved.contains(In("مبيعات الفترة : 1", "The period's sales : 1"))) << approved.toStdString();
    ExpectShown("approval", {QStringLiteral("DayApproved")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Posted FROM docs WHERE DocTypeId=304")), QStringLiteral("2"));
}

// The database server refuses the approval (a trigger on the day records): the approval says
// that nothing was approved and what to do, in the user's language, with the server's own
// words underneath; the sale waits for its approval as before.
TEST_P(FirstDayRefusalsTest, CashierApprovalTheServerRefusesSaysNothingWasApproved)
{
    StartProgram();
    SoldAtThePointOfSale();
    const QString words = In("رفض الخادم هذا اليوم", "The server refused this day");
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER tr_refuse_day BEFORE INSERT ON sal_day_records FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='%1'")
                       .arg(words)),
              0);
    const auto drop = qScopeGuard([this] { Exec(QStringLiteral("DROP TRIGGER IF EXISTS tr_refuse_day")); });
    auto *w = dynamic_cast<TSale_FrmEndDayBranch *>(ClickMenu(QStringLiteral("MnuSalesRevewCashier")));
    ASSERT_NE(w, nullptr);
    QPointer<QWidget> alive(w);
    for (int i = 0; i < 8 && alive && Shown.isEmpty(); ++i) {
        QTest::mouseClick(w->btnNext, Qt::LeftButton);
        Settle();
    }
    ExpectRefusal("approval refused", {Msg("DayNotApproved"), words});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Posted FROM docs WHERE DocTypeId=304")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_day_records")), QStringLiteral("0"));
}

// A discount allowed (a kind of document the program builds no layout for): F7, Ctrl+P and
// the print button say that it has no layout and where one is made and chosen; before it is
// saved they say to save it first.
TEST_P(FirstDayRefusalsTest, PrintingADocumentWithoutALayout)
{
    StartProgram();
    auto *f = dynamic_cast<TFrm_DocForm *>(ClickMenu(QStringLiteral("MnuDiscountSale")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the window");
    auto *code = f->findChild<QLineEdit *>(QStringLiteral("EdtOwnerCode"));
    auto *total = f->findChild<QLineEdit *>(QStringLiteral("EdtTotal"));
    ASSERT_TRUE(code && total);
    code->selectAll();
    Type(code, QStringLiteral("1001"));
    Key(code, Qt::Key_Return);
    total->selectAll();
    Type(total, QStringLiteral("5"));
    Shown.clear();
    Key(f, Qt::Key_F7);
    ExpectRefusal("F7 before the save", {Msg("DocSaveBeforePrint")});
    const int before = Docs(320);
    Key(f, Qt::Key_S, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(ExpectSaved("saved", LastDoc(320)));
    ASSERT_EQ(Docs(320), before + 1);
    const std::pair<const char *, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys[] = {
        {"F7", {Qt::Key_F7, Qt::NoModifier}}, {"Ctrl+P", {Qt::Key_P, Qt::ControlModifier}}};
    for (const auto &[name, key] : keys) {
        Key(f, key.first, key.second);
        ExpectRefusal(name, {Msg("NoDocLayout")}, {QStringLiteral("MnuPrintSettings"), QStringLiteral("MnuDocSettings")});
    }
    auto *print = f->findChild<QAbstractButton *>(QStringLiteral("BtnPrint"));
    ASSERT_NE(print, nullptr);
    print->click();
    Settle();
    ExpectRefusal("the print button", {Msg("NoDocLayout")},
                  {QStringLiteral("MnuPrintSettings"), QStringLiteral("MnuDocSettings")});
}

// The layouts window's Edit on a layout not saved yet says to save it first; on a saved one
// it opens the designer.
TEST_P(FirstDayRefusalsTest, LayoutsWindowEdit)
{
    StartProgram();
    auto *w = dynamic_cast<TAdmin_FrmReps *>(ClickMenu(QStringLiteral("MnuPrintSettings")));
    ASSERT_NE(w, nullptr);
    ExpectShown("the layouts window");
    QPointer<TAdmin_FrmPrintSettings> designer;
    ScopedHook<std::function<void(TAdmin_FrmPrintSettings *)>> shown;
    shown.Install(TAdmin_FrmReps::FDesignerShown, [&designer](TAdmin_FrmPrintSettings *D) { designer = D; });
    Key(w, Qt::Key_N, Qt::ControlModifier);
    QTest::mouseClick(w->BtnEdit, Qt::LeftButton);
    Settle();
    ExpectRefusal("Edit on a new layout", {Msg("MsgLayoutSaveFirst")});
    EXPECT_TRUE(designer.isNull());
}

// The posting wizard's filters page: Next before the man whose documents to post is chosen
// says what to choose; with nothing approved to post it says so.
TEST_P(FirstDayRefusalsTest, PostingWizardSaysWhatToChoose)
{
    StartProgram();
    auto *w = dynamic_cast<TJoin_FrmPost *>(ClickMenu(QStringLiteral("MnuMakeEntry")));
    ASSERT_NE(w, nullptr);
    ExpectShown("the posting window");
    // The sales: the kind of men, then the man.
    bool found = false;
    for (int k = 0; k < w->cmbTransType->count() && !found; ++k) {
        while (w->BtnBack->isEnabled()) {
            QTest::mouseClick(w->BtnBack, Qt::LeftButton);
            Settle();
        }
        Choose(w->cmbTransType, k);
        QTest::mouseClick(w->BtnNext, Qt::LeftButton);
        Settle();
        ASSERT_EQ(w->Page(), TJoin_FrmPost::pgFilter);
        found = w->cmbFilter01->isVisibleTo(w);
    }
    ASSERT_TRUE(found) << "no kind of documents with two choices";
    ASSERT_TRUE(w->cmbFilter00->isVisibleTo(w));
    QTest::mouseClick(w->BtnNext, Qt::LeftButton);
    Settle();
    EXPECT_EQ(w->Page(), TJoin_FrmPost::pgFilter);
    // The choice is named as its label names it.
    const auto named = [](const QLabel *L) {
        QString t = L->text().trimmed();
        while (t.endsWith(QLatin1Char(':')))
            t.chop(1);
        return t;
    };
    ExpectRefusal("Next with nothing chosen", {named(w->lblFilter00)});
    Choose(w->cmbFilter00, 0);
    QTest::mouseClick(w->BtnNext, Qt::LeftButton);
    Settle();
    EXPECT_EQ(w->Page(), TJoin_FrmPost::pgFilter);
    ExpectRefusal("Next with no man to choose", {w->LblNoDocs->text(), named(w->lblFilter01)});
}

// A receipt voucher saved with its customer but no amount says what is missing in the
// user's language (it showed "Error Code : 5004"), puts the cursor on the amount and saves
// nothing.
TEST_P(FirstDayRefusalsTest, ReceiptVoucherWithoutAnAmount)
{
    StartProgram();
    auto *f = dynamic_cast<TSafe_FrmDocFormBase *>(ClickMenu(QStringLiteral("MnuMoneyInSimple")));
    ASSERT_NE(f, nullptr);
    f->EdtOwnerCode->selectAll();
    Type(f->EdtOwnerCode, QStringLiteral("1001"));
    Key(f->EdtOwnerCode, Qt::Key_Return);
    ExpectShown("the customer");
    const int before = Docs(501);
    Key(f, Qt::Key_S, Qt::ControlModifier);
    ExpectRefusal("Ctrl+S", {Msg("NotifyVoucherNoAmount")});
    EXPECT_EQ(Docs(501), before);
    EXPECT_EQ(QApplication::focusWidget(), f->EdtTotal);
}

// The obvious mistakes of a first sale, each refused with its reason in the user's language
// and nothing saved: Save on an empty credit invoice, on one with its customer and no line,
// and on a line priced below the item's lowest price; F5 on an empty point-of-sale sale.
TEST_P(FirstDayRefusalsTest, FirstSaleMistakesSayWhy)
{
    StartProgram();
    auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the window");
    // Below the customer's lowest price: the customer's field is named first, the company's
    // option after it.
    const QString belowLowest = In("أقل من أقل سعر مسموح به لهذا العميل", "is below the lowest price allowed to this customer");
    const QString field = In("\"أدنى قائمة أسعار\" للعميل", "the customer's \"Lowest price list\"");
    TItemsGridManager *g = f->GridManager();
    const QString docs = QStringLiteral("SELECT COUNT(*) FROM docs");
    const QString before = Scalar(docs);
    const struct {
        const char *What;
        std::function<void()> Do;
        QStringList Said;
    } steps[] = {
        {"empty", [] {}, {Msg("DocNotModified")}},
        {"no line",
         [&] {
             f->EdtOwnerCode->selectAll();
             Type(f->EdtOwnerCode, QStringLiteral("1001"));
             Key(f->EdtOwnerCode, Qt::Key_Return);
             ExpectShown("the customer");
         },
         {Msg("DocDetNotify")}},
        {"below the lowest price",
         [&] {
             Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QString::fromLatin1(DemoItems().first().Code));
             Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("2"));
             ExpectShown("the line");
             Cell(f->GridItems, g->FieldIndexToGridCol(sgfPrice), 1, QStringLiteral("5"));
             ExpectRefusal("the price typed", {belowLowest, field}, {QStringLiteral("MnuCusts")});
         },
         {belowLowest, field}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.What);
        s.Do();
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ExpectRefusal("Ctrl+S", s.Said);
        EXPECT_EQ(Scalar(docs), before);
    }
    Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
    CloseChildren();
    Answer = nullptr;
    Shown.clear();

    auto *pos = dynamic_cast<TSale_FormBasePOS *>(ClickMenu(QStringLiteral("MnuSalesPos")));
    ASSERT_NE(pos, nullptr);
    ExpectShown("the point of sale");
    Key(pos, Qt::Key_F5);
    ExpectRefusal("F5", {Msg("DocNotModified")});
    EXPECT_EQ(Scalar(docs), before);
}

// A quantity of nothing typed on a line is refused where it is typed and says why, in the
// credit invoice and at the point of sale alike: the line keeps its quantity (the point of
// sale used to keep it without a word, and sold it).
TEST_P(FirstDayRefusalsTest, AQuantityOfNothingSaysWhyWhereItIsTyped)
{
    StartProgram();
    const QString code = QString::fromLatin1(DemoItems().first().Code);
    for (const char *menu : {"MnuSalesInvDept", "MnuSalesPos"}) {
        SCOPED_TRACE(menu);
        QWidget *w = ClickMenu(QLatin1String(menu));
        TItemsGridManager *g = nullptr;
        TVStringGrid *grid = nullptr;
        if (auto *f = dynamic_cast<TSale_DocFormBase *>(w)) {
            g = f->GridManager();
            grid = f->GridItems;
        } else if (auto *p = dynamic_cast<TSale_FormBasePOS *>(w)) {
            g = p->GridManager();
            grid = p->GridItems;
        }
        ASSERT_TRUE(g && grid);
        ExpectShown("the window");
        const int qty = g->FieldIndexToGridCol(sgfQty);
        Cell(grid, g->FieldIndexToGridCol(sgfCode), 1, code);
        Cell(grid, qty, 1, QStringLiteral("3"));
        ExpectShown("the line");
        Cell(grid, qty, 1, QStringLiteral("0"));
        ExpectRefusal("0 typed", {Msg("NotifyNoItemQty")});
        EXPECT_EQ(grid->CellText(qty, 1), QStringLiteral("3"));
        Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
        CloseChildren();
        Answer = nullptr;
        Shown.clear();
    }
}

// The database server refuses a sale's save (a trigger on the invoices' table): the window
// says that nothing was saved and why, in the user's language, with the server's own words
// underneath; the sale stays in the window and saves once the server takes it.
TEST_P(FirstDayRefusalsTest, ASaleTheServerRefusesSaysNothingWasSaved)
{
    StartProgram();
    const QString words = In("رفض الخادم هذه الفاتورة", "The server refused this invoice");
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER tr_refuse_sale BEFORE INSERT ON docs_sales FOR EACH ROW "
                                  "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='%1'")
                       .arg(words)),
              0);
    auto drop = qScopeGuard([this] { Exec(QStringLiteral("DROP TRIGGER IF EXISTS tr_refuse_sale")); });
    auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvCash")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the window");
    TItemsGridManager *g = f->GridManager();
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QString::fromLatin1(DemoItems().first().Code));
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("2"));
    ExpectShown("the line");
    const QString docs = QStringLiteral("SELECT COUNT(*) FROM docs");
    const QString before = Scalar(docs);
    Key(f, Qt::Key_S, Qt::ControlModifier);
    // One message: what failed and what to do first, the server's words underneath.
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Shown.first().startsWith(Msg("DocNotSavedServer"))) << Shown.first().toStdString();
    ExpectRefusal("Ctrl+S", {words});
    EXPECT_EQ(Scalar(docs), before);
    drop.dismiss();
    Exec(QStringLiteral("DROP TRIGGER IF EXISTS tr_refuse_sale"));
    Key(f, Qt::Key_S, Qt::ControlModifier);
    ExpectSaved("saved", f->SaleDoc()->DocId());
    EXPECT_EQ(Scalar(docs).toInt(), before.toInt() + 1);
}

// A sales invoice is dated the day it is issued: a date of last year typed over it is put
// back with the reason (it was silently replaced by today's on the save), leaving the date
// as it is says nothing, and the invoice saves with today's date.
TEST_P(FirstDayRefusalsTest, InvoiceDateOfAnotherDay)
{
    StartProgram();
    auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvCash")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the window");
    auto *date = f->findChild<TDateEdit *>(QStringLiteral("EdtDocDate"));
    auto *hijri = f->findChild<TDateEdit *>(QStringLiteral("EdtDocDateH"));
    ASSERT_TRUE(date && hijri);
    const int today = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    ASSERT_EQ(date->GetMyDate(), today);
    for (TDateEdit *e : {date, hijri}) {
        e->setFocus();
        Key(e, Qt::Key_Tab);
    }
    ExpectShown("the dates left as they are");
    date->setFocus();
    Key(date, Qt::Key_Home);
    Type(date, QDate::currentDate().addYears(-1).toString(QStringLiteral("ddMMyyyy")));
    EXPECT_NE(date->GetMyDate(), today);
    Key(date, Qt::Key_Tab);
    ExpectRefusal("the date typed", {Msg("DocDateFixed")});
    EXPECT_EQ(date->GetMyDate(), today);
    TItemsGridManager *g = f->GridManager();
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QString::fromLatin1(DemoItems().first().Code));
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("1"));
    Key(f, Qt::Key_S, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(ExpectSaved("saved", f->SaleDoc()->DocId()));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocDate FROM docs WHERE DocId=%1").arg(f->SaleDoc()->DocId())).toInt(), today);
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstDayRefusalsTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(FirstDayRefusalsTest);
