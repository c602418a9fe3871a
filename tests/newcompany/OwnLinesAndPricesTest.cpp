// A company of one's own takes what its owner typed or chose, and asks what it cannot know,
// each walk from a company made in the New Database window, in both languages:
// - a code typed into a line's code cell replaces the code the cell shows (the line's own,
//   the caret left beside it by a click); after keys that move the caret it is edited;
// - a new credit customer, his card as it comes, is sold to at the owner's sale price less
//   10 %: items given only a sale price set no floor under it, whether the invoice is on the
//   owner he picked or on the general salesman of the card; its VAT and total are right to
//   the cent with prices before VAT and with prices holding it, as is the till's;
// - the customer's own salesman is proposed for the invoice, but never over one the owner
//   picked on it;
// - New Database asks whether the sale prices include VAT, refuses to go on unanswered, and
//   the answer is the company's option; the items import says which way it reads prices.

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "OwnCompany.h"
#include "admin/settings/SettingsTaxPurch.h"
#include "admin/settings/SettingsForm.h"
#include "trade/forms/SalesForceForms.h"
#include "support/TestEnv.h"

namespace ownlines {

using namespace owncompany;

constexpr const char *MuskBarcode = "6281000020027";

class OwnLinesTest : public OwnCompanyTest
{
protected:
    bool Arabic() const { return GetParam() == loArabic; }
    QString In(const char *Ar, const char *En) const { return QString::fromUtf8(Arabic() ? Ar : En); }
    // The first log-in on a company made in the New Database window, its sale prices typed
    // with VAT when VatInPrice; the opening balances ended.
    void OwnCompanyTrading(bool VatInPrice = false)
    {
        StartProgram();
        ASSERT_NO_FATAL_FAILURE(MakeOwnCompany(VatInPrice));
        StartProgram();
        ASSERT_EQ(AppBaseHelper->GetWorkDbName(), Own.mid(AppConsts::DbId.size()));
        ExpectShown("the first log-in");
    }
    // Clicks a cell of the grid the way a person goes back into it: the cell, again to open
    // its editor, then into the editor beside its text (the caret there, nothing selected).
    // The editor, or none when it did not open.
    static QLineEdit *ClickIntoCell(TVStringGrid *G, int Col, int Row)
    {
        const QPoint at = G->CellRect(Col, Row).center();
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(G->viewport(), Qt::LeftButton, {}, at);
            Settle();
        }
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!e)
            return nullptr;
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 2, e->height() / 2));
        Settle();
        return e;
    }
    // The code of the item on line Line of the document.
    static QString LineCode(TStoreDoc *D, int Line)
    {
        return D && Line < D->Items()->Count() ? D->Items()->Items(Line)->GetItemCode() : QString();
    }
    // A customer made in the customers window, the card as a new one comes (its code, price
    // lists and salesman as proposed) unless Salesman names one to choose; 30 days of credit.
    // Its code.
    QString NewCustomer(const QString &NameL, const QString &Salesman = QString())
    {
        auto *c = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
        EXPECT_NE(c, nullptr);
        if (!c)
            return QString();
        QTest::mouseClick(c->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
        Settle();
        Type(c->EdtNameA, QStringLiteral("مؤسسة ") + NameL);
        Type(c->EdtNameL, NameL);
        c->EdtAllowanceDays->selectAll();
        Type(c->EdtAllowanceDays, QStringLiteral("30"));
        if (!Salesman.isEmpty()) {
            const int i = c->CmbMan->findText(Salesman);
            EXPECT_GE(i, 0) << Salesman.toStdString();
            Choose(c->CmbMan, i);
        }
        const QString code = c->EdtCode->text();
        QTest::mouseClick(c->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
        Settle();
        ExpectShown("the customer saved", {QStringLiteral("MsgSaved")});
        CloseChildren();
        return code;
    }
    // The salesman button of F clicked and Name picked in the list it offers (every salesman
    // of the company, for the owner), the salesmen offered in Offered; false when no list was
    // offered or Name was not in it.
    bool PickMan(TSale_DocFormBase *F, const QString &Name, QStringList *Offered = nullptr)
    {
        bool picked = false;
        guitest::onNextModal([&](QWidget *w) {
            auto *l = w->findChild<QListWidget *>(QStringLiteral("DlgLstItems"));
            auto *ok = w->findChild<QPushButton *>(QStringLiteral("BtnOk"));
            if (!l || !ok)
                return;
            for (int i = 0; Offered && i < l->count(); ++i)
                *Offered << l->item(i)->text();
            const auto found = l->findItems(Name, Qt::MatchExactly);
            if (found.size() != 1) {
                static_cast<QDialog *>(w)->reject();
                return;
            }
            l->setCurrentItem(found[0]);
            ok->click();
            picked = true;
        });
        QTest::mouseClick(F->btnSelectMan, Qt::LeftButton);
        Settle();
        // The list closed, the keys go to the window in front again.
        Main()->activateWindow();
        Settle();
        return picked;
    }
    // The credit sale window with the customer of that code typed; with PickMan, the owner
    // first picks himself as the invoice's salesman (the salesman button).
    TSale_DocFormBase *CreditSaleTo(const QString &Code, bool PickMan = false)
    {
        auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        EXPECT_EQ(f->EdtMan->text(), Owner()) << "a new invoice's salesman";
        if (PickMan) {
            EXPECT_TRUE(this->PickMan(f, Owner())) << "the owner was not offered";
        }
        f->EdtOwnerCode->selectAll();
        Type(f->EdtOwnerCode, Code);
        Key(f->EdtOwnerCode, Qt::Key_Return);
        return f;
    }
    QString Owner() const { return In("المالك", "Owner"); }
    // The owner's credit sale to a new customer whose card is left as it comes (the general
    // salesman, the last list as the lowest): three of an item given only its sale price of
    // 100.00, less 10 %. With PickMan the owner picks himself on the invoice first: the
    // invoice keeps him and the customer takes his terms (down to list 2); else the card's
    // general salesman is proposed and the customer keeps his own (down to list 5). Saved
    // either way, on that salesman; its net, VAT and amount due ("270.00|40.50|310.50").
    // The till's amount due for one of the item, TillDue.
    void OwnersDiscountToANewCustomer(bool VatInPrice, bool PickMan, const char *Figures, const char *TillDue)
    {
        ASSERT_NO_FATAL_FAILURE(OwnCompanyTrading(VatInPrice));
        EXPECT_EQ(Setting(QStringLiteral("SalesVatInPrice")), QLatin1String(VatInPrice ? "1" : "0"));
        const int item = Item(QStringLiteral("101"), QStringLiteral("Oud oil"), QLatin1String(Barcode), "100");
        ASSERT_GT(item, 0);
        // The lists the owner left blank stay blank: no floor of the sale price under them.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(Price1, 2), ROUND(Price2, 2), ROUND(Price5, 2)) "
                                        "FROM stor_it_units WHERE ItemId=%1")
                             .arg(item)),
                  QStringLiteral("100.00|0.00|0.00"));
        ASSERT_NO_FATAL_FAILURE(OpeningStock(item, "10", 30));
        EndOpeningBalances();
        Shown.clear();
        const QString customer = NewCustomer(QStringLiteral("Al Nakheel"));
        ASSERT_FALSE(customer.isEmpty());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT PListIdMin FROM sal_customers WHERE CustCode='%1' AND CustMainType=1").arg(customer)),
                  QStringLiteral("5"))
            << "a new customer's lowest price list";

        TSale_DocFormBase *f = CreditSaleTo(customer, PickMan);
        ASSERT_NE(f, nullptr);
        ExpectShown("the customer");
        const QString general = In("مندوب المبيعات العام", "General salesman");
        EXPECT_EQ(f->EdtMan->text(), PickMan ? Owner() : general) << "the invoice's salesman";
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("101"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("3"));
        Cell(f->GridItems, g->FieldIndexToGridCol(spfDisc1P), 1, QStringLiteral("10"));
        ExpectShown("the line");
        Key(f, Qt::Key_S, Qt::ControlModifier);
        const qint64 sale = f->SaleDoc()->DocId();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the owner's sale less 10 %", sale));
        CloseChildren();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(CustomerDue - VatValue, 2), ROUND(VatValue, 2), "
                                        "ROUND(CustomerDue, 2)) FROM docs_sales WHERE DocId=%1")
                             .arg(sale)),
                  QLatin1String(Figures));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ManId FROM docs_sales WHERE DocId=%1").arg(sale)),
                  PickMan ? OwnerId() : QStringLiteral("2"));
        EXPECT_GT(SellAtTill({QLatin1String(Barcode)}, QLatin1String(TillDue)), 0);
        Shown.clear();
    }
    QString OwnerId() { return Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerNameL='Owner'")); }
};

} // namespace ownlines

using ownlines::OwnLinesTest;

// The purchase line of 101 gone back into with the mouse, its code cell showing 101 with the
// caret where the click left it: 102 typed over it is item 102 (not "101102", refused as no
// item). The caret moved with the keys edits the code: End and 1 make 102 into 1021. The
// next line takes 102 as typed.
TEST_P(OwnLinesTest, ACodeTypedIntoTheCodeCellReplacesTheCodeItShows)
{
    ASSERT_NO_FATAL_FAILURE(OwnCompanyTrading());
    ASSERT_GT(Item(QStringLiteral("101"), QStringLiteral("Oud oil"), QLatin1String(owncompany::Barcode), "100"), 0);
    ASSERT_GT(Item(QStringLiteral("102"), QStringLiteral("Musk"), QLatin1String(ownlines::MuskBarcode), "50"), 0);
    ASSERT_GT(Item(QStringLiteral("1021"), QStringLiteral("Musk, large"), QStringLiteral("6281000020034"), "90"), 0);
    EndOpeningBalances();
    Shown.clear();
    auto *f = dynamic_cast<TPurch_DocFormBase *>(ClickMenu(QStringLiteral("MnuPurchInv")));
    ASSERT_NE(f, nullptr);
    f->EdtOwnerCode->selectAll();
    Type(f->EdtOwnerCode, QStringLiteral("2"));
    Key(f->EdtOwnerCode, Qt::Key_Return);
    const int code = f->GridManager()->FieldIndexToGridCol(sgfCode);
    const guitest::GridDriver d{f->GridItems};
    TStoreDoc *doc = f->GetPurchDoc();
    Cell(f->GridItems, code, 1, QStringLiteral("101"));
    ExpectShown("the line of 101");
    ASSERT_EQ(LineCode(doc, 0), QStringLiteral("101"));

    QLineEdit *e = ClickIntoCell(f->GridItems, code, 1);
    ASSERT_NE(e, nullptr) << "the code cell did not open";
    ASSERT_EQ(e->text(), QStringLiteral("101"));
    ASSERT_FALSE(e->hasSelectedText());
    d.Type(QStringLiteral("102"));
    EXPECT_EQ(e->text(), QStringLiteral("102"));
    d.Key(Qt::Key_Return);
    Settle();
    ExpectShown("102 typed over 101");
    EXPECT_EQ(doc->Items()->Count(), 1);
    EXPECT_EQ(LineCode(doc, 0), QStringLiteral("102"));

    e = ClickIntoCell(f->GridItems, code, 1);
    ASSERT_NE(e, nullptr);
    d.Key(Qt::Key_End);
    d.Type(QStringLiteral("1"));
    EXPECT_EQ(e->text(), QStringLiteral("1021"));
    d.Key(Qt::Key_Return);
    Settle();
    ExpectShown("102 edited into 1021");
    EXPECT_EQ(LineCode(doc, 0), QStringLiteral("1021"));

    Cell(f->GridItems, code, 2, QStringLiteral("102"));
    ExpectShown("the new line");
    EXPECT_EQ(doc->Items()->Count(), 2);
    EXPECT_EQ(LineCode(doc, 1), QStringLiteral("102"));
    CloseChildren();
    Shown.clear();
}

// Khalid, the customer's salesman in his card, is proposed when the customer is typed; the
// owner who picked himself on the invoice first keeps himself, and the invoice is stored so.
TEST_P(OwnLinesTest, TheCustomersSalesmanIsProposedButNeverOverTheOwnersChoice)
{
    ASSERT_NO_FATAL_FAILURE(OwnCompanyTrading());
    ASSERT_GT(Item(QStringLiteral("101"), QStringLiteral("Oud oil"), QLatin1String(owncompany::Barcode), "100"), 0);
    EndOpeningBalances();
    Shown.clear();
    ASSERT_GT(NewSalesman(QStringLiteral("11"), QStringLiteral("خالد"), QStringLiteral("Khalid")), 0u);
    const QString khalid = In("خالد", "Khalid");
    const QString customer = NewCustomer(QStringLiteral("Al Rayyan"), khalid);
    ASSERT_FALSE(customer.isEmpty());

    TSale_DocFormBase *f = CreditSaleTo(customer);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EdtMan->text(), khalid) << "the customer's own salesman is proposed";
    ExpectShown("Khalid proposed");
    // Closed unsaved.
    Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
    CloseChildren();
    Answer = nullptr;
    Shown.clear();

    f = CreditSaleTo(customer, true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EdtMan->text(), Owner()) << "the salesman the owner picked was replaced";
    TItemsGridManager *g = f->GridManager();
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("101"));
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("1"));
    Key(f, Qt::Key_S, Qt::ControlModifier);
    const qint64 sale = f->SaleDoc()->DocId();
    ASSERT_NO_FATAL_FAILURE(ExpectSaved("the invoice", sale));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ManId FROM docs_sales WHERE DocId=%1").arg(sale)), OwnerId());
    CloseChildren();
}

// Yousef, made in Sales > Basic Codes > Salesmen (30 days of credit), is put on a credit invoice after its
// customer was chosen (the card's general salesman proposed), each way the owner has: his
// code typed over the salesman field, and the list of the salesman button, which offers the
// owner every salesman. Another customer typed afterwards, whose card names the owner, keeps
// Yousef, and the invoice is stored on him. A code no salesman has is refused in words
// naming the field and kept to be put right; Escape shows the salesman again.
TEST_P(OwnLinesTest, ASalesmanMadeInTheSalesmenWindowIsChosenAfterTheCustomer)
{
    ASSERT_NO_FATAL_FAILURE(OwnCompanyTrading());
    ASSERT_GT(Item(QStringLiteral("101"), QStringLiteral("Oud oil"), QLatin1String(owncompany::Barcode), "100"), 0);
    EndOpeningBalances();
    Shown.clear();
    // His invoices may be paid within 30 days.
    ASSERT_GT(NewSalesman(QStringLiteral("12"), QStringLiteral("يوسف"), QStringLiteral("Yousef"), QStringLiteral("30")),
              0u);
    const QString yousef = In("يوسف", "Yousef");
    const QString yousefId = Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerNameL='Yousef'"));
    const QString yousefCode = Scalar(QStringLiteral("SELECT WorkerCode FROM glob_workers WHERE WorkerNameL='Yousef'"));
    ASSERT_FALSE(yousefCode.isEmpty());
    const QString general = In("مندوب المبيعات العام", "General salesman");
    const QString first = NewCustomer(QStringLiteral("Al Rayyan"));
    const QString second = NewCustomer(QStringLiteral("Al Nakheel"), Owner());
    ASSERT_FALSE(first.isEmpty() || second.isEmpty());

    struct Way
    {
        const char *What;
        std::function<void(TSale_DocFormBase *)> Choose;
    };
    const Way ways[] = {
        {"his code typed",
         [&](TSale_DocFormBase *f) {
             QTest::mouseClick(f->EdtMan, Qt::LeftButton);
             f->EdtMan->selectAll();
             Type(f->EdtMan, QStringLiteral("999"));
             Key(f->EdtMan, Qt::Key_Return);
             ASSERT_EQ(Shown.size(), 1) << "a code no salesman has: " << Shown.join(QLatin1Char('|')).toStdString();
             EXPECT_TRUE(Shown[0].contains(QStringLiteral("999")) && Shown[0].contains(f->LblSalesMan->text()))
                 << Shown[0].toStdString();
             Shown.clear();
             EXPECT_EQ(f->EdtMan->text(), QStringLiteral("999")) << "kept to be put right";
             EXPECT_EQ(QApplication::focusWidget(), f->EdtMan);
             Key(f->EdtMan, Qt::Key_Escape);
             EXPECT_EQ(f->EdtMan->text(), general);
             f->EdtMan->selectAll();
             Type(f->EdtMan, yousefCode);
             Key(f->EdtMan, Qt::Key_Return);
         }},
        {"the salesman button's list",
         [&](TSale_DocFormBase *f) {
             QStringList offered;
             EXPECT_TRUE(PickMan(f, yousef, &offered)) << offered.join(QLatin1Char('|')).toStdString();
             for (const QString &man : {Owner(), general, yousef})
                 EXPECT_TRUE(offered.contains(man)) << man.toStdString() << " not offered";
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.What);
        TSale_DocFormBase *f = CreditSaleTo(first);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->EdtMan->text(), general) << "the card's general salesman is proposed";
        ExpectShown("the customer");
        way.Choose(f);
        ExpectShown("Yousef chosen");
        EXPECT_EQ(f->EdtMan->text(), yousef);
        // Another customer, whose card names the owner, keeps the salesman chosen.
        f->EdtOwnerCode->selectAll();
        Type(f->EdtOwnerCode, second);
        Key(f->EdtOwnerCode, Qt::Key_Return);
        ExpectShown("the second customer");
        EXPECT_EQ(f->EdtMan->text(), yousef) << "the customer's salesman replaced the one chosen";
        TItemsGridManager *g = f->GridManager();
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("101"));
        Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("1"));
        Key(f, Qt::Key_S, Qt::ControlModifier);
        const qint64 sale = f->SaleDoc()->DocId();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the invoice", sale));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', s.ManId, c.CustCode) FROM docs_sales s JOIN sal_customers "
                                        "c ON c.CustId=s.CustId WHERE s.DocId=%1")
                             .arg(sale)),
                  yousefId + QLatin1Char('|') + second);
        CloseChildren();
    }
}

// Prices before VAT, the owner on the invoice by his own choice: 300.00 less 30.00 is
// 270.00, VAT 40.50, 310.50 owed; the till charges 115.00 for one.
TEST_P(OwnLinesTest, TheOwnersDiscountToANewCustomerWithPricesBeforeVat)
{
    OwnersDiscountToANewCustomer(false, true, "270.00|40.50|310.50", "115.00");
}

// Shelf prices with VAT, the card's general salesman proposed: 300.00 less 30.00 is 270.00
// with VAT, 234.78 and 35.22 of VAT; the till charges 100.00 for one.
TEST_P(OwnLinesTest, TheOwnersDiscountToANewCustomerWithPricesHoldingVat)
{
    OwnersDiscountToANewCustomer(true, false, "234.78|35.22|270.00", "100.00");
}

// OK unanswered is refused in words and makes no company; Yes makes "The sale price
// includes the tax" the company's option, ticked in the options window after the first
// log-in; the items import then says it reads sale prices with VAT.
TEST_P(OwnLinesTest, NewDatabaseAsksWhetherSalePricesIncludeVat)
{
    StartProgram();
    {
        const QString stem = testdb::uniqueName(QStringLiteral("unasked")).toLower().remove(QLatin1Char('_'));
        QPointer<TAdmin_FrmDbCreate> f = MakeForm<TAdmin_FrmDbCreate>();
        f->show();
        Settle();
        EXPECT_FALSE(f->RadVatInPrice->isChecked() || f->RadVatNotInPrice->isChecked()) << "an answer is assumed";
        ExpectNoKeysIn(f);
        EXPECT_TRUE(f->GrpSalePrices->title().contains(In("الضريبة", "VAT")));
        f->EdtDbName->setText(stem);
        f->EdtAdminName->setText(newco::DemoUser);
        f->EdtSellerNameL->setText(newco::SellerNameL);
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        Settle();
        ExpectShown("OK unanswered", {QStringLiteral("NewDbAskVatInPrice")});
        EXPECT_TRUE(f && f->isVisible());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='%1'")
                             .arg(AppConsts::DbId + stem)),
                  QStringLiteral("0"));
        if (f)
            f->close();
        Settle();
    }
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany(true));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='SalesVatInPrice'")),
              QStringLiteral("1"));
    StartProgram();
    ExpectShown("the first log-in");
    EXPECT_EQ(Setting(QStringLiteral("SalesVatInPrice")), QStringLiteral("1"));
    {
        TAdmin_FrmSettingsTax *tax = TaxOptions();
        ASSERT_NE(tax, nullptr);
        EXPECT_TRUE(tax->ChkSalesVatInPrice->isChecked());
        CloseChildren();
    }
    auto *imp = dynamic_cast<TStore_FormImportItems *>(ClickMenu(QStringLiteral("MnuImportItems")));
    ASSERT_NE(imp, nullptr);
    ASSERT_NE(imp->LblPricesVat, nullptr);
    EXPECT_TRUE(imp->LblPricesVat->isVisible());
    EXPECT_EQ(imp->LblPricesVat->text(), MsgText(QStringLiteral("ImportPricesWithVat")));
    ExpectShown("the windows");
    CloseChildren();
}

// No: the option stays off after the first log-in and the items import says it reads sale
// prices before VAT, in the session's language.
TEST_P(OwnLinesTest, NewDatabaseAnsweredNoKeepsPricesBeforeVat)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany(false));
    StartProgram();
    ExpectShown("the first log-in");
    EXPECT_EQ(Setting(QStringLiteral("SalesVatInPrice")), QStringLiteral("0"));
    auto *imp = dynamic_cast<TStore_FormImportItems *>(ClickMenu(QStringLiteral("MnuImportItems")));
    ASSERT_NE(imp, nullptr);
    EXPECT_TRUE(imp->LblPricesVat->isVisible());
    EXPECT_EQ(imp->LblPricesVat->text(), MsgText(QStringLiteral("ImportPricesWithoutVat")));
    EXPECT_TRUE(imp->LblPricesVat->text().contains(In("قبل الاستيراد", "before importing")));
    ExpectShown("the import window");
    CloseChildren();
}

INSTANTIATE_TEST_SUITE_P(Languages, OwnLinesTest, ::testing::Values(loArabic, loLatin),
                         [](const auto &I) { return I.param == loArabic ? std::string("Arabic") : std::string("Latin"); });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(OwnLinesTest);
