// The base of the sales windows: its module and document, the e-invoicing commands of the
// customer actions menu, the zakat rule on saving and deleting stored invoices, and the
// choice of the point-of-sale window that opens a stored point-of-sale invoice.

#include <QMenu>
#include <gtest/gtest.h>
#include <utility>

#include "SaleWinFixture.h"
#include "trade/forms/SaleBaseDocForm.h"

namespace {

using namespace tradetest;

// A plain sales window of one type (the real windows add their controls).
template <int Type>
class TTestSaleWin : public TSale_BaseDocForm
{
public:
    using TSale_BaseDocForm::TSale_BaseDocForm;
    // The template argument answers both the static call, which needs no window, and the virtual
    // one on an open window, so the two cannot disagree. TTestSaleWin<301> and TTestSaleWin<315>
    // differ in nothing but that number.
    static int ClassDocTypeId() { return Type; }
    int GetDocTypeId() const override { return Type; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 3;
        AFormId = 3020;
        ADesignLang = loLatin;
    }
};

// The e-invoice component of a test: answers what it was told to.
class TTestZatca : public TZatcaDocIntegration
{
public:
    // Ok and Msg are fixed when the component is made. FAnswer starts empty and is filled later by
    // the test that needs it, which is why the fields are public.
    TTestZatca(TDoc *Doc, bool Ok, QString Msg) : TZatcaDocIntegration(Doc), FOk(Ok), FMsg(std::move(Msg)) {}
    bool CheckCompliance(QString &Msg) override
    {
        Msg = FMsg;
        return FOk;
    }
    bool ReportingOrClearance(QString &Msg) override
    {
        Msg = FMsg;
        return FOk;
    }
    // Hands over the waiting answer and leaves an empty string in its place, so a second call gets
    // no text. Ok is set on both calls and says nothing about whether an answer was waiting.
    QString TakeSendAnswer(bool &Ok) override
    {
        Ok = FOk;
        return std::exchange(FAnswer, QString());
    }
    bool FOk;
    QString FMsg;
    QString FAnswer;
};

class SaleBaseDocFormTest : public SaleWinTest
{
protected:
    void SetUp() override
    {
        SaleWinTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the type would be added on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // A reservation moves no customer balance (and names no customer here).
        AddType(315, QStringLiteral("Reservation"), 0, 0, 0x1FC);
    }
};

TEST_F(SaleBaseDocFormTest, TheWindowEditsASaleOfItsTypeAndOffersEInvoicingOnlyWhereTheBalanceMoves)
{
    auto *inv = Open<TTestSaleWin<301>>();
    ASSERT_TRUE(inv->SaleModule());
    ASSERT_TRUE(inv->SaleDoc());
    EXPECT_EQ(inv->SaleDoc()->DocType(), 301);
    EXPECT_TRUE(inv->Sd());
    EXPECT_TRUE(inv->IsButtonVisible(inv->BtnDelete)) << "no zakat rule without its settings";

    QMenu menu;
    // Six entries fill positions 0 to 5, so the position 5 passed below exists. The submenu is
    // then looked for at that same position.
    for (const char *n : {"a", "b", "c", "d", "e", "f"})
        menu.addAction(QString::fromLatin1(n));
    inv->CreateZatcaGUI(&menu, 5);
    ASSERT_TRUE(inv->ZatcaMenu());
    EXPECT_EQ(menu.actions().at(5)->menu(), inv->ZatcaMenu());
    ASSERT_EQ(inv->ZatcaMenu()->actions().size(), 2);
    EXPECT_EQ(inv->ZatcaMenu()->actions().at(0)->text(), QStringLiteral("Check Compliance"));
    EXPECT_EQ(inv->ZatcaMenu()->actions().at(1)->text(), QStringLiteral("Report/Clearnce"));

    // Type 315 was added in SetUp with zeros where the other types have -1. Its menu starts empty
    // and must stay so: neither a submenu nor a stray entry is made.
    auto *res = Open<TTestSaleWin<315>>();
    QMenu menu2;
    res->CreateZatcaGUI(&menu2, 5);
    EXPECT_FALSE(res->ZatcaMenu());
    EXPECT_TRUE(menu2.actions().isEmpty());
}

// Each command tells its result; a failure is told also when the component gave no text.
TEST_F(SaleBaseDocFormTest, EInvoicingCommandsTellTheirResult)
{
    struct Case {
        const char *Name;
        bool Ok;
        const char *Msg;
        const char *Shown;
    };
    const Case cases[] = {{"accepted", true, "", "Result : Ok"},
                          {"refused with a reason", false, "Invalid VAT number", "Invalid VAT number"},
                          {"refused without a reason", false, "", "Result : Failed"}};
    // Stays installed for all the cases, while the factory hook inside the loop is made anew each
    // time because its lambda refers to the current case.
    ScopedHook<std::function<bool()>> must;
    must.Install(SaleZatcaHooks::FMachineCanUseZatca, [] { return true; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ScopedHook<std::function<std::unique_ptr<TZatcaDocIntegration>(TSaleDoc *)>> make;
        make.Install(SaleZatcaHooks::FCreateZatcaIntegration, [&c](TSaleDoc *Doc) {
            return std::make_unique<TTestZatca>(Doc, c.Ok, QString::fromUtf8(c.Msg));
        });
        auto *f = Open<TTestSaleWin<301>>();
        ASSERT_TRUE(f->SaleDoc()->ZatcaIntegration());
        // Command 0 is the compliance check and 1 the reporting. The test component answers both
        // alike, so one expected text serves both.
        for (int command = 0; command < 2; ++command) {
            Shown.clear();
            Icons.clear();
            command == 0 ? f->CheckComplianceClick() : f->ReportClearnceClick();
            // The whole list is compared, so a second box would fail the test as surely as a wrong
            // text.
            EXPECT_EQ(Shown, QStringList{QString::fromUtf8(c.Shown)}) << command;
            if (!c.Ok) {
                EXPECT_NE(Icons.value(0), msiInformation);
            }
        }
    }
}

// The answer of the clearance that followed a save: a refusal is shown once, as an error; an
// accepted one adds no box to the save's own word.
TEST_F(SaleBaseDocFormTest, TheWindowShowsTheAnswerOfTheSendingAfterASave)
{
    const quint32 item = Item(QStringLiteral("Q1"), 10);
    ScopedHook<std::function<bool()>> must;
    must.Install(SaleZatcaHooks::FMachineCanUseZatca, [] { return true; });
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        // A borrowed pointer: the component itself belongs to the unique_ptr that the factory
        // returns. It is declared before the hook, whose lambda writes to it by reference.
        TTestZatca *z = nullptr;
        ScopedHook<std::function<std::unique_ptr<TZatcaDocIntegration>(TSaleDoc *)>> make;
        make.Install(SaleZatcaHooks::FCreateZatcaIntegration, [&](TSaleDoc *Doc) {
            auto c = std::make_unique<TTestZatca>(Doc, accepted, QString());
            z = c.get();
            return c;
        });
        auto *f = Open<TTestSaleWin<301>>();
        // Proves that the factory ran while the window was opening. The hook therefore has to be
        // installed before Open, and the answer can be planted only after it.
        ASSERT_TRUE(z);
        Line(f->SaleDoc(), item, 1, 10);
        // The component's FMsg is empty here, so either of these texts can reach a box only by way
        // of FAnswer.
        z->FAnswer = accepted ? QStringLiteral("Result : Ok") : QStringLiteral("Invalid VAT number");
        Shown.clear();
        Icons.clear();
        f->DoSaveDoc();
        ASSERT_GT(f->SaleDoc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(Shown.contains(QStringLiteral("Result : Ok"))) << Shown.join(QLatin1Char('|')).toStdString();
        if (!accepted) {
            // Shown and Icons are filled side by side, so the position of the text also finds the
            // icon of its box. The save may show boxes of its own, hence a search and not a fixed
            // position.
            const qsizetype at = Shown.indexOf(QStringLiteral("Invalid VAT number"));
            ASSERT_GE(at, 0) << Shown.join(QLatin1Char('|')).toStdString();
            EXPECT_NE(Icons.value(int(at)), msiInformation);
        }
        // Given once: the next save of the window shows no old answer.
        Shown.clear();
        // The invoice has its DocId by now, so this is a further save of a stored document.
        // FAnswer was emptied when the first save took it.
        Line(f->SaleDoc(), item, 1, 10);
        f->DoSaveDoc();
        EXPECT_FALSE(Shown.contains(QStringLiteral("Invalid VAT number")));
        EXPECT_FALSE(Shown.contains(QStringLiteral("Result : Ok")));
    }
}

// Both documents are stored before the setting is turned on, so the rule meets them as existing
// documents and has no part in making them.
TEST_F(SaleBaseDocFormTest, TheZakatRuleKeepsStoredInvoicesButNotReservations)
{
    const quint32 item = Item(QStringLiteral("Z1"), 10);
    const qint64 inv = StoreSale(301, {{item, 1, 10}});
    const qint64 res = StoreSale(315, {{item, 2, 10}});
    ASSERT_GT(inv, 0) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(res, 0) << Shown.join(QLatin1Char('|')).toStdString();
    Set(QStringLiteral("UseZakatSpec1"), QStringLiteral("1"));
    Shown.clear();
    // Why, in the authority's terms, and what to do instead.
    const QString rule = QStringLiteral("A saved sales invoice or return is not changed or deleted: under the "
                                        "e-invoicing rules of the Zakat, Tax and Customs Authority (ZATCA) a tax "
                                        "document stays as it was issued. For a difference, save a new sales return, "
                                        "or a credit or debit note under Sales > Other Operations.");

    auto *f = Open<TTestSaleWin<301>>();
    // Looked at before a document is loaded: the button is hidden by the type and the setting, not
    // by what the window holds.
    EXPECT_FALSE(f->IsButtonVisible(f->BtnDelete));
    f->Module()->DocLoad(inv);
    ASSERT_EQ(f->SaleDoc()->DocId(), inv);
    f->DoSaveDoc();
    f->DoDeleteDoc();
    // One message from the save and one from the delete, with the same words. The row count that
    // follows shows that the refused delete did not mark the document either.
    EXPECT_EQ(Shown, QStringList(2, rule));
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocId=%1 AND Deleted=0").arg(inv)), 1);

    auto *r = Open<TTestSaleWin<315>>();
    EXPECT_TRUE(r->IsButtonVisible(r->BtnDelete));
    r->Module()->DocLoad(res);
    ASSERT_EQ(r->SaleDoc()->DocId(), res);
    // One line was stored and one is added here, so the two rows counted in doc_det prove that the
    // save was written, not merely that no message appeared.
    Line(r->SaleDoc(), item, 1, 10);
    Shown.clear();
    r->DoSaveDoc();
    EXPECT_FALSE(Shown.contains(rule));
    EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1").arg(res)), 2);
}

TEST_F(SaleBaseDocFormTest, APointOfSaleInvoiceOpensInTheWindowTheSettingNames)
{
    // Zero, a negative number, a text that is not a number and an empty value all give the plain
    // window; 1 gives the first touch window. 2 gives the second, and so does the larger 7.
    struct Case {
        const char *Value;
        const char *Window;
    };
    const Case cases[] = {{"0", "TSale_FrmSalesPOS"},       {"-3", "TSale_FrmSalesPOS"},
                          {"x", "TSale_FrmSalesPOS"},       {"", "TSale_FrmSalesPOS"},
                          {"1", "TSale_FrmSalesPOSTouch"}, {"2", "TSale_FrmSalesPOSTouch2"},
                          {"7", "TSale_FrmSalesPOSTouch2"}};
    for (const Case &c : cases) {
        Set(QStringLiteral("SalesPOSTouch"), QString::fromLatin1(c.Value));
        EXPECT_EQ(TDocOpenerSales::FormClassOfType(304), QString::fromLatin1(c.Window)) << c.Value;
    }
    // The setting still holds 7 from the last case, yet these types keep their own windows: it
    // bears on 304 and not on them. Type 305 has no window here and gives an empty name.
    EXPECT_EQ(TDocOpenerSales::FormClassOfType(301), QStringLiteral("TSale_FrmSalesInv"));
    EXPECT_EQ(TDocOpenerSales::FormClassOfType(324), QStringLiteral("TSale_FrmSalesInvExportRet"));
    EXPECT_TRUE(TDocOpenerSales::FormClassOfType(305).isEmpty());
}

} // namespace
