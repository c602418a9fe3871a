// The sales and purchase module: the VAT category of a new invoice and its chooser, the
// current man, the opening-balance documents of a year's start, the review of one document,
// freezing customers, the schema upgrades, and what sale documents print.

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "TradeTestDb.h"
#include "foundation/DbObject.h"
#include "trade/Customer.h"
#include "trade/PurchSalesData.h"
#include "trade/SalePurchDocRep.h"
#include "trade/TradeConsts.h"

namespace {

using namespace tradetest;

class SalePurchModuleTest : public TradeDbTest
{
protected:
    // Runs Action and closes every modal window it shows; answers how many it showed.
    static int ModalsShownBy(const std::function<void()> &Action)
    {
        int shown = 0;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                ++shown;
                if (auto *mf = qobject_cast<TMessageForm *>(w))
                    qDebug() << "modal" << mf->GetFormText();
                static_cast<QDialog *>(w)->reject();
            }
        });
        closer.start();
        Action();
        return shown;
    }
    // Picks the row of the chooser with that text.
    static void PickVat(QWidget *W, const QString &Text)
    {
        auto *list = W->findChild<QListWidget *>(QStringLiteral("DlgLstItems"));
        ASSERT_NE(list, nullptr);
        const auto rows = list->findItems(Text, Qt::MatchContains);
        ASSERT_EQ(rows.size(), 1) << Text.toStdString();
        list->setCurrentItem(rows[0]);
        W->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
    }
    // Messages of the modules the tests do not make (their answers: cancel); the controls'
    // own hook goes in first, so that this one is not replaced by it.
    bool FControls = (guitest::ensureControlsRegistered(), true);
    guitest::ScriptedMsgBox Msgs;

    QString Header(qint64 DocId, const QString &Cols)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM docs_sales WHERE DocId=%2").arg(Cols).arg(DocId));
    }
};

// Without the invoice-level choice, with no VAT, and at the point of sale: no question.
TEST_F(SalePurchModuleTest, NewInvoicesThatNeedNoChoiceOfVat)
{
    struct Case {
        const char *Name;
        int Type;
        const char *UseVat, *VatOptionsInv;
        int Id;
        const char *Percent;
    };
    const Case cases[] = {{"lines keep their VAT", TypeSale, "1", "0", VatIdMixed, "-2"},
                          {"no VAT", TypeSale, "0", "1", VatIdNoVat, "-1"},
                          {"point of sale", TypeSalePOS, "1", "1", VatIdMixed, "-2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Set(QStringLiteral("UseVat"), QString::fromLatin1(c.UseVat));
        Set(QStringLiteral("VatOptionsInv"), QString::fromLatin1(c.VatOptionsInv));
        TPurchSalesData *h = nullptr;
        EXPECT_EQ(ModalsShownBy([&] { h = Module(c.Type)->Doc()->SalesData(); }), 0);
        EXPECT_EQ(h->VatId(), c.Id);
        EXPECT_EQ(h->VatPercent(), M(c.Percent));
        EXPECT_EQ(h->UseVat(), c.Id != VatIdNoVat);
    }
}

// One category for the whole invoice: taken without a question when only one may be used in
// sales; with two, asked once per module; with none, refused.
TEST_F(SalePurchModuleTest, TheInvoiceCategoryIsAskedOncePerModule)
{
    Set(QStringLiteral("VatOptionsInv"), QStringLiteral("1"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE glob_vat_slices SET UsedInSales=0 WHERE VatSlicId=1")), 1);
    TPurchSalesData *h = nullptr;
    EXPECT_EQ(ModalsShownBy([&] { h = Module(TypeSale)->Doc()->SalesData(); }), 0);
    EXPECT_EQ(h->VatId(), VatIdStandard);
    EXPECT_EQ(h->VatPercent(), M("15"));

    ASSERT_GE(Exec(QStringLiteral("UPDATE glob_vat_slices SET UsedInSales=1")), 1);
    CacheManager().GetListByKey(ckVat)->Clear();
    guitest::onNextModal([](QWidget *w) { PickVat(w, QStringLiteral("No VAT")); });
    TTestSaleModule *m = Module(TypeSale);
    EXPECT_EQ(m->Doc()->SalesData()->VatId(), VatIdNoVat);
    EXPECT_FALSE(m->Doc()->SalesData()->UseVat());
    EXPECT_EQ(ModalsShownBy([&] { ASSERT_TRUE(m->Doc()->New()); }), 0) << "the category chosen is kept";
    EXPECT_EQ(m->Doc()->SalesData()->VatId(), VatIdNoVat);

    // The chooser closed without a choice: the next invoice asks again.
    TTestSaleModule *n = nullptr;
    EXPECT_EQ(ModalsShownBy([&] { n = Module(TypeSale); }), 1);
    EXPECT_EQ(n->Doc()->SalesData()->VatId(), VatIdMixed);
    guitest::onNextModal([](QWidget *w) { PickVat(w, QStringLiteral("Standard")); });
    ASSERT_TRUE(n->Doc()->New());
    EXPECT_EQ(n->Doc()->SalesData()->VatId(), VatIdStandard);

    // No category may be used in sales: the user is told and no invoice is made.
    ASSERT_GE(Exec(QStringLiteral("UPDATE glob_vat_slices SET UsedInSales=0")), 1);
    CacheManager().GetListByKey(ckVat)->Clear();
    n->SetWorkVatItem(nullptr);
    n->Notified.clear();
    quint32 id = 0;
    Money p;
    EXPECT_THROW(n->GetNewInvoiceVAT(id, p), std::runtime_error);
    EXPECT_EQ(n->Notified, QList<int>{spErrVATDetermine});
}

// The chooser lists the categories in the document's language, also while the server is
// away (it reads the cached list), and closes with OK only with a row chosen.
TEST_F(SalePurchModuleTest, TheVatChooserInBothLanguages)
{
    for (const TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(lang == loArabic ? "Arabic" : "Latin");
        Helper->SetLang(lang);
        WorkLang = lang;
        guitest::LayoutDirectionScope dir(lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        CacheManager().GetListByKey(ckVat)->Clear();
        TTestSaleModule *m = Module(TypeSale);
        m->CacheLstVAT()->EnsureLoaded();
        Engine->DisConnect();
        QStringList rows;
        QString title;
        bool stayedWithoutRow = false;
        guitest::onNextModal([&](QWidget *w) {
            auto *list = w->findChild<QListWidget *>(QStringLiteral("DlgLstItems"));
            for (int i = 0; list && i < list->count(); ++i)
                rows << list->item(i)->text();
            title = w->windowTitle();
            w->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
            stayedWithoutRow = w->isVisible();
            list->setCurrentRow(1);
            w->adjustSize();
            guitest::saveScreenshot(w, lang == loArabic ? QStringLiteral("vat-chooser-ar")
                                                        : QStringLiteral("vat-chooser-en"));
            w->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
        });
        EXPECT_TRUE(m->VatDialog()->Execute(vffSales));
        EXPECT_TRUE(stayedWithoutRow);
        ASSERT_NE(m->VatDialog()->Selected(), nullptr);
        EXPECT_EQ(m->VatDialog()->Selected()->GetId(), 3u);
        EXPECT_EQ(rows.size(), 2);
        EXPECT_EQ(title, lang == loArabic ? QStringLiteral("اختر فئة ضريبة الفاتورة")
                                          : QStringLiteral("Select the invoice VAT category"));
        EXPECT_TRUE(rows.value(1).contains(lang == loArabic ? QStringLiteral("النسبة الأساسية")
                                                            : QStringLiteral("Standard rate")))
            << rows.value(1).toStdString();
        Engine->Connect();
        ASSERT_TRUE(Engine->OpenDatabase(DbName));
    }
}

// The man of the module: one the user may not use is refused with his name; none at all is
// reported.
TEST_F(SalePurchModuleTest, TheCurrentMan)
{
    ScopedHook<std::function<TCacheSalesMan *(TUserDataType)>> pick;
    pick.Install(SalePurchHooks::FSelectWorkMan, [](TUserDataType) -> TCacheSalesMan * { return nullptr; });
    // No salesman at all, none picked.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM glob_workers WHERE WtypeId=2")), 1);
    TTestSaleModule *none = Module(TypeSale);
    EXPECT_EQ(none->GetWorkMan(), nullptr);
    EXPECT_EQ(none->Notified.value(0), spErrCurrentSalesman);

    const quint32 man = Worker(QStringLiteral("S1"), 2, 1);
    CacheManager().GetListByKey(ckWorkers)->Load();
    TTestSaleModule *m = Module(TypeSale);
    ASSERT_NE(m->UseMan(man), nullptr);
    EXPECT_EQ(m->GetWorkMan()->GetId(), man);
    EXPECT_EQ(m->Doc()->GetCurrentMan()->GetId(), man);
    EXPECT_EQ(m->UseMan(77), nullptr);
    EXPECT_EQ(m->Notified.value(0), spErrNotAllowedMan);
    EXPECT_EQ(m->NotifyValues.value(0).value(0).toString(), QStringLiteral("77"));
}

// The opening balances of the customers: one document per branch that has balances, the
// customers of every branch included; the suppliers' in one document of every branch; a
// failing save leaves no document of any branch.
TEST_F(SalePurchModuleTest, OpeningBalancesBecomeOneDocumentPerBranch)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, "
                                  "FullAddress, CustomFlds) VALUES (2, '2', 'فرع 2', 'Branch 2', '', ''), "
                                  "(3, '3', 'فرع 3', 'Branch 3', '', '')")),
              2);
    const quint32 a = Party(QStringLiteral("A"), 1, 1, -150);
    Party(QStringLiteral("B"), 1, 1, 0);
    const quint32 c = Party(QStringLiteral("C"), 1, 2, 70);
    const quint32 e = Party(QStringLiteral("E"), 1, 0, 30);
    const quint32 s = Party(QStringLiteral("S"), 2, 0, 20);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_settings (SettingName, SettingValue) VALUES ('StartDate', "
                                  "'45000'), ('StartedUp03', '0'), ('StartedUp04', '0') ON DUPLICATE KEY UPDATE "
                                  "SettingValue=VALUES(SettingValue)")),
              1);

    // A failing row: nothing of any branch is kept.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER t_refuse_c BEFORE INSERT ON docs_sales FOR EACH ROW BEGIN IF "
                                  "NEW.CustId=%1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END")
                       .arg(c)),
              0);
    EXPECT_FALSE(TSalePurchModule::End_StartUp(1, 0, nullptr, Engine.get()));
    EXPECT_EQ(Count(QStringLiteral("docs")), 0);
    EXPECT_EQ(Count(QStringLiteral("docs_sales")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='StartedUp03'")),
              QStringLiteral("0"));
    ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER t_refuse_c")), 0);

    int saved = 0;
    Msgs.calls.clear();
    ASSERT_TRUE(TSalePurchModule::End_StartUp(1, 0, [&](TDoc *) { ++saved; }, Engine.get()));
    EXPECT_EQ(saved, 3);
    EXPECT_TRUE(Msgs.calls.empty()) << "no message for each document of the batch";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(BranchId, ':', DocDate) ORDER BY BranchId) FROM docs "
                                    "WHERE DocTypeId=300 AND Deleted=0")),
              QStringLiteral("0:45000,1:45000,2:45000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', DocTotal, DocNet, CustomerDue, Effect, ManId) FROM "
                                    "docs_sales WHERE CustId=%1")
                         .arg(a)),
              QStringLiteral("150.0000|150.0000|150.0000|-1|2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', d.BranchId, ds.Effect, ds.DocNet) FROM docs_sales AS ds "
                                    "JOIN docs AS d ON d.DocId=ds.DocId WHERE ds.CustId=%1")
                         .arg(e)),
              QStringLiteral("0|1|30.0000"));
    EXPECT_EQ(Count(QStringLiteral("docs_sales")), 3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='StartedUp03'")),
              QStringLiteral("1"));

    ASSERT_TRUE(TSalePurchModule::End_StartUp(2, 45100, nullptr, Engine.get()));
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=400")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', Effect, ManId, DocTotal) FROM docs_sales WHERE CustId=%1")
                         .arg(s)),
              QStringLiteral("1|3|20.0000"));
    // The customer's balance counts its opening-balance row once.
    auto cust = TBaseCustomer::Make<TCustomer>();
    ASSERT_TRUE(cust->Load(a));
    EXPECT_EQ(cust->CustomerFund(), M("-150"));
}

// The review of one document: its totals computed again from its lines; the vouchers of a
// posted document follow its payments; one approved at the end of the day without vouchers
// is opened again, one posted to the ledger is not; opening balances and settlements are
// left alone.
TEST_F(SalePurchModuleTest, ReviewOfOneDocument)
{
    const quint32 item = Item(QStringLiteral("R"), 10);
    auto save = [&](double Qty) {
        TSalePurchDoc *d = Module(TypeSale)->Doc();
        Line(d, item, Qty, 10);
        d->SalesData()->SimplePaymentCash();
        EXPECT_TRUE(d->Save());
        return d->DocId();
    };
    struct Case {
        const char *Name;
        int Posted;
        bool Vouchers;
        const char *After; // Posted|voucher ValueL
    };
    const Case cases[] = {{"open", 0, false, "0|"},
                          {"posted with vouchers", 1, true, "1|30.0000"},
                          {"approved without vouchers", 2, false, "0|"},
                          {"posted without vouchers", 1, false, "1|"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const qint64 id = save(3);
        ASSERT_GE(Exec(QStringLiteral("UPDATE docs_sales SET DocTotal=1, CustomerDue=1 WHERE DocId=%1").arg(id)), 1);
        ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET Posted=%1, DayCounter=4 WHERE DocId=%2").arg(c.Posted).arg(id)),
                  1);
        if (c.Vouchers) {
            ASSERT_EQ(Exec(QStringLiteral("INSERT INTO docs_safes (DocId, SourceDoc, IsSales, PmId, ValueL, ValueF) "
                                          "VALUES (9999, %1, 1, 1, 1, 1)")
                               .arg(id)),
                      1);
        }
        ASSERT_TRUE(TSalePurchModule::ReviewAndFixDoc(id, Engine.get()));
        EXPECT_EQ(Header(id, QStringLiteral("DocTotal, CustomerDue")), QStringLiteral("30.0000|30.0000"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(d.Posted, '|', IFNULL((SELECT ValueL FROM docs_safes WHERE "
                                        "SourceDoc=d.DocId), '')) FROM docs AS d WHERE d.DocId=%1")
                             .arg(id)),
                  QString::fromLatin1(c.After));
    }
    // A document whose lines are gone is deleted.
    const qint64 empty = save(1);
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM doc_det WHERE DocId=%1").arg(empty)), 1);
    EXPECT_TRUE(TSalePurchModule::ReviewAndFixDoc(empty, Engine.get()));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Deleted FROM docs WHERE DocId=%1").arg(empty)), QStringLiteral("1"));
    // Documents without lines of their own kind stay.
    for (const int type : {300, 400, 320, 420}) {
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO docs (DocTypeId, BranchId) VALUES (%1, 1)").arg(type)), 1);
        const qint64 id = Scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
        EXPECT_FALSE(TSalePurchModule::ReviewAndFixDoc(id, Engine.get())) << type;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Deleted FROM docs WHERE DocId=%1").arg(id)), QStringLiteral("0"));
    }
}

TEST_F(SalePurchModuleTest, FreezingCustomers)
{
    const quint32 a = Party(QStringLiteral("F1"), 1, 1);
    const quint32 b = Party(QStringLiteral("F2"), 1, 1);
    EXPECT_TRUE(TSalePurchModule::CustomerFreez(a));
    EXPECT_EQ(Engine->GetValue(TSalePurchModule::GetFreezCustomersSql() + QStringLiteral(" AND CustId=%1").arg(a), 2)
                  .toString(),
              QStringLiteral("Party F1"));
    auto c = TBaseCustomer::Make<TCustomer>();
    ASSERT_TRUE(c->Load(a));
    EXPECT_TRUE(c->DontUse());
    EXPECT_FALSE(TSalePurchModule::CustomerUnFreez(QString::number(b))) << "not frozen";
    EXPECT_FALSE(TSalePurchModule::CustomerUnFreez(QStringLiteral("%1) OR (1=1").arg(a)));
    EXPECT_TRUE(TSalePurchModule::CustomerUnFreez(QStringLiteral("%1,%2").arg(a).arg(b)));
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("Deleted=1")), 0);
}

// An older database: the actual VAT percent, the national addresses and the customer groups
// come with the upgrades, each of which can run again.
TEST_F(SalePurchModuleTest, UpgradesOfAnOlderDatabase)
{
    const char *ksa = "{\r\n\t\"StreetName\": \"\",\r\n\t\"BuildingNumber\": \"\",\r\n\t\"PlotIdentification\": "
                      "\"\",\r\n\t\"CitySubdivisionName\": \"\",\r\n\t\"CityName\": \"\",\r\n\t\"PostalZone\": "
                      "\"\",\r\n\t\"CountrySubentity\": \"\",\r\n\t\"CountryId\": \"SA\"\r\n}";
    for (const char *sql : {"ALTER TABLE docs_sales DROP COLUMN ActualVatPercent",
                            "ALTER TABLE sal_customers DROP COLUMN FullAddress",
                            "ALTER TABLE sal_customers CHANGE CustGroups `Groups` BIGINT(20) UNSIGNED NOT NULL DEFAULT 0",
                            "UPDATE sal_customers SET `Groups`=7"})
        ASSERT_GE(Exec(QString::fromUtf8(sql)), 0) << sql;
    // Mixed (2), standard (3), one rate with VAT on every line (4), and no VAT (1).
    ASSERT_GE(Exec(QStringLiteral(
                  "INSERT INTO docs_sales (DocId, VatSlicId, VatSlicPercent, VatValue) VALUES (1, 2, -2, 2), "
                  "(2, 3, 15, 3), (3, 4, 0, 3), (4, 1, -1, 0)")),
              0);
    const quint32 item = Item(QStringLiteral("U"));
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO doc_det (DocId, ItemId, Vat, VatValue) "
                  "VALUES (1, %1, 15, 1.5), (1, %1, 5, 0.5), (3, %1, 15, 1.5), (3, %1, 15, 1.5), (4, %1, 0, 0)")
                       .arg(item)),
              0);
    TDbObject db(Engine.get());
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(TSalePurchModule::UpgradeVat(&db));
        EXPECT_TRUE(TSalePurchModule::UpgradeAddressKSA(&db));
        EXPECT_TRUE(TSalePurchModule::UpgradeCustomresRgn(&db));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(DocId, ':', VatSlicId, ':', VatSlicPercent, ':', "
                                    "ActualVatPercent) ORDER BY DocId) FROM docs_sales")),
              QStringLiteral("1:2:-2.0000:15.00,2:3:15.0000:15.00,3:3:15.0000:15.00,4:1:-1.0000:0.00"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FullAddress FROM sal_customers WHERE CustId=1")), QString::fromLatin1(ksa));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CustGroups FROM sal_customers WHERE CustId=1")), QStringLiteral("7"));
}

// The start-up step of the tables: parties and workers stored for every branch as -1 by an
// older version become 0; the first rows are written while they are missing, and a company's
// own edits of them stay.
TEST_F(SalePurchModuleTest, TheTablesStepOnAnExistingDatabase)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET BranchId=-1 WHERE CustId=1")), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE glob_workers SET BranchId=-1, WorkerNameL='Our salesman' WHERE WorkerId=2")),
              1);
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM sal_customers WHERE CustId=2")), 1);
    TDbObject db(Engine.get());
    ASSERT_TRUE(TSalePurchModule::UpgradeTables(&db));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BranchId FROM sal_customers WHERE CustId=1")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(BranchId, '|', WorkerNameL) FROM glob_workers WHERE WorkerId=2")),
              QStringLiteral("0|Our salesman"));
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("CustId=2")), 0) << "the first rows are there";

    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_msgs WHERE MsgId='SelectInvVat'")), 1);
    ASSERT_TRUE(TSalePurchModule::UpgradeTables(&db));
    EXPECT_EQ(Count(QStringLiteral("sal_customers"), QStringLiteral("CustId=2")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WorkerNameL FROM glob_workers WHERE WorkerId=2")),
              QStringLiteral("Our salesman"));
}

// What a sale document prints.
TEST_F(SalePurchModuleTest, PrintedFields)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO sal_inv_cuts (CutId, CutCode, CutNameA, CutNameL, ValueFlag, DefValue) "
                                  "VALUES (1, '1', 'خصم أ', 'Cut A', 0, 2), (2, '2', 'خصم ب', 'Cut B', 0, 3)")),
              0);
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET MoreData='cuts=1,2' WHERE DocTypeId=301")), 0);
    TTestSaleModule *m = Module(TypeSale);
    TSalePurchDoc *d = m->Doc();
    TPurchSalesData *h = d->SalesData();
    Line(d, Item(QStringLiteral("A"), 60, 15), 1, 60);
    Line(d, Item(QStringLiteral("B"), 40, 5), 1, 40);
    MemoLine(d, QString());
    h->ApplyDiscountPercent(M("5"));
    h->SimplePaymentCash();
    std::unique_ptr<TBaseDocRep> base = m->GetDocRepClass();
    auto *rep = dynamic_cast<TSalePurchDocRep *>(base.get());
    ASSERT_NE(rep, nullptr);
    auto field = [rep](int Id) {
        QString t;
        rep->RepReadTextField(Id, t);
        return t;
    };
    EXPECT_EQ(field(1121), QStringLiteral("100.00"));
    EXPECT_EQ(field(1122), QStringLiteral("5.00"));
    EXPECT_EQ(field(1123), QStringLiteral("5.00")) << "the percent as it is";
    EXPECT_EQ(field(1125), QStringLiteral("5.00"));
    EXPECT_EQ(field(1141), QStringLiteral("-")) << "lines of two percents";
    EXPECT_EQ(field(1161), QStringLiteral("2.00"));
    EXPECT_EQ(field(1163), QStringLiteral("0.00")) << "no third deduction";
    EXPECT_EQ(field(1187), QStringLiteral("Cut B"));
    EXPECT_EQ(field(1188), QString());
    EXPECT_EQ(field(1142), QStringLiteral("Cash"));
    EXPECT_EQ(field(1145), field(1134));
    EXPECT_EQ(field(1202), h->GetCustName());
    EXPECT_FALSE(field(1135).isEmpty());

    TSalePurchDocDetReader reader(d);
    QString text;
    reader.GetTableText(3, 2, text);
    EXPECT_EQ(text, d->Items()->Items(2)->GetItemName()) << "a note line without text shows its item's name";
    reader.GetTableText(29, 0, text);
    EXPECT_EQ(text, QStringLiteral("65.10")) << "57 after the discount, and its VAT of 8.10";
    // The value before VAT prints what its data holds (it printed the price with VAT, 69.00).
    QVariant data;
    reader.GetTableText(31, 0, text);
    reader.GetTableData(31, 0, data);
    EXPECT_EQ(text, QStringLiteral("57.00"));
    EXPECT_EQ(data.toDouble(), 57.0);
}

} // namespace
