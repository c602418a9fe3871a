#pragma once

// A company of one's own made through Tools > Databases > New Database from the company the
// program runs on (OwnCompanyTest), and the demo logged off into such a company
// (LogOffTest): the fixtures the own-company cases share.

#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <typeinfo>

#include "DemoDayTest.h"
#include "accounts/forms/FrmAccLink.h"
#include "accounts/forms/FrmStartUp.h"
#include "accounts/AccLinks.h"
#include "admin/imports/ImportForms.h"
#include "appcore/import/FormBaseImporter.h"
#include "admin/company/NewCompanySetUp.h"
#include "admin/db/DbToolForms.h"
#include "admin/startup/EndStartupForms.h"
#include "appcore/AppConsts.h"
#include "safes/forms/FrmPaymentsSafes.h"
#include "stores/StoreConsts.h"
#include "stores/StoreItem.h"
#include "stores/ItemUnits.h"
#include "stores/docs/StoreModule.h"
#include "trade/forms/CustForms.h"
#include "support/TestDb.h"

namespace owncompany {

using namespace demoday;

constexpr const char *Barcode = "6281000020010";

class OwnCompanyTest : public demoday::DemoDayTest
{
protected:
    testdb::Recipe CompanyRecipe() const override { return newco::newCompanyRecipe(); }

    void TearDown() override
    {
        StopProgram();
        if (!Own.isEmpty())
            Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Own));
        DemoDayTest::TearDown();
    }

    // The seller New Database is given: the company's names and its VAT number ("" when
    // none is typed).
    struct TSeller
    {
        QString NameA, NameL, Vat;
    };
    static TSeller OwnSeller() { return {newco::SellerNameA, newco::SellerNameL, newco::SellerVat}; }

    // Tools > Databases > New Database from the company the program runs on: a company of
    // the demo user's log-in as its administrator, the seller's names and VAT number typed,
    // its sale prices typed before VAT unless VatInPrice. The program is stopped, the test's
    // connection and the workstation's last company are the new one's.
    void MakeOwnCompany(bool VatInPrice = false, const TSeller &Seller = OwnSeller())
    {
        const QString stem = testdb::uniqueName(QStringLiteral("own")).toLower().remove(QLatin1Char('_'));
        QPointer<TAdmin_FrmDbCreate> f = MakeForm<TAdmin_FrmDbCreate>();
        f->show();
        Settle();
        f->EdtDbName->setText(stem);
        f->EdtAdminName->setText(newco::DemoUser);
        for (QLineEdit *e : {f->EdtAdminPass, f->EdtAdminPass2}) {
            e->setFocus();
            guitest::typeText(e, newco::DemoPassword);
        }
        for (const auto &[e, text] : {std::pair{f->EdtSellerNameA, Seller.NameA}, std::pair{f->EdtSellerNameL, Seller.NameL},
                                      std::pair{f->EdtSellerVat, Seller.Vat}}) {
            e->setFocus();
            guitest::typeText(e, text);
        }
        QRadioButton *vat = VatInPrice ? f->RadVatInPrice : f->RadVatNotInPrice;
        QTest::mouseClick(vat, Qt::LeftButton, {}, QPoint(vat->isRightToLeft() ? vat->width() - 4 : 4, vat->height() / 2));
        ASSERT_TRUE(vat->isChecked());
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        Settle();
        // The window closes itself once the company is made.
        if (f)
            f->close();
        Settle();
        ASSERT_FALSE(Shown.isEmpty());
        EXPECT_TRUE(Shown.last().contains(stem)) << Shown.join(QLatin1Char('|')).toStdString();
        Shown.clear();
        Own = AppConsts::DbId + stem;
        StopProgram();
        DbName = Own;
        ASSERT_TRUE(Engine->OpenDatabase(Own));
    }

    // An item of the piece unit at a price of its own (as typed, with its decimals), VAT 15;
    // with Lowest, its second price (a salesman going down to the second list may sell at it).
    int Item(const QString &Code, const QString &NameL, const QString &Bar, const char *Price,
             const char *Lowest = nullptr)
    {
        auto item = TStoreItem::Make<TStoreItem>();
        item->New();
        item->SetItemNature(inReadyProduct);
        item->SetItemType(itNormal);
        item->SetCode(Code);
        item->SetNameA(QStringLiteral("صنف ") + Code);
        item->SetNameL(NameL);
        item->SetVat(Money::fromString(QStringLiteral("15")));
        TStoreItemUnit *u = item->Units()->Items(0);
        u->SetUnitId(1);
        u->AddBarcode(Bar);
        u->SetPPrice(Money::fromString(QStringLiteral("30")));
        u->SetPrices(0, Money::fromString(QLatin1String(Price)));
        if (Lowest)
            u->SetPrices(1, Money::fromString(QLatin1String(Lowest)));
        EXPECT_TRUE(item->Save()) << item->GetErrorMsg().toStdString();
        return int(item->ItemId());
    }

    // The opening stock of the main store, saved by its module: Qty of the item at Cost.
    void OpeningStock(int ItemId, const char *Qty, double Cost)
    {
        auto m = MakeModule<TStoreModule>(qint16(202), AppBaseEngine->DbEngine());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        TStoreDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        TStoreDetItem *l = d->Items()->Add(quint32(ItemId));
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromString(QLatin1String(Qty)));
        l->SetUnitPrice(Cost);
        ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
    }

    // Saffron (101, 40.00 before VAT) with 10 in the main store at 30, and the opening
    // balances of the stores, parties and safes ended from the menu.
    void SaffronStockedAndOpened()
    {
        const int item = Item(QStringLiteral("101"), QStringLiteral("Saffron 1 g"), QLatin1String(Barcode), "40");
        ASSERT_GT(item, 0);
        ASSERT_NO_FATAL_FAILURE(OpeningStock(item, "10", 30));
        for (const char *m : {"MnuStartupStoreEnd", "MnuStartupSaleEnd", "MnuStartupPurchEnd", "MnuStartupSafesEnd"})
            EndFromMenu(m);
        Shown.clear();
    }
    // Three saffron scanned at the till, 138.00 paid 50.00 by card and 88.00 in cash, F5
    // (the till saves without a word): the sale's id in Sale.
    void SaffronSoldByCardAndCash(qint64 &Sale)
    {
        Sale = 0;
        TSale_FormBasePOS *f = TillWithScans(QStringList(3, QLatin1String(Barcode)));
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->EdtCustDue->text(), QStringLiteral("138.00"));
        Type(f->EdtPaidNet, QStringLiteral("50"));
        Key(f->EdtPaidNet, Qt::Key_Return);
        ASSERT_EQ(f->EdtPaidCash->text(), QStringLiteral("88.00"));
        Type(f->EdtRecived, QStringLiteral("88"));
        const qint64 before = LastDoc(304);
        Key(f, Qt::Key_F5);
        ExpectShown("the sale");
        ASSERT_GT(LastDoc(304), before) << "not saved";
        Sale = LastDoc(304);
        CloseChildren();
    }

    // The till: the barcodes scanned, F5 takes cash; the sale's id (0 when none was saved).
    qint64 SellAtTill(const QStringList &Scans, const QString &Due)
    {
        TSale_FormBasePOS *f = TillWithScans(Scans);
        if (!f)
            return 0;
        EXPECT_EQ(f->EdtCustDue->text(), Due);
        const qint64 before = LastDoc(304);
        Key(f, Qt::Key_F5);
        CloseChildren();
        const qint64 sale = LastDoc(304);
        return sale > before ? sale : 0;
    }

    QString Own;
};

// The demo company first, then a company of one's own logged in to after File > Log Off.
class LogOffTest : public OwnCompanyTest
{
protected:
    testdb::Recipe CompanyRecipe() const override { return newco::demoCompanyRecipe(); }

    // The salesman the cash sales window opens on.
    QString SalesmanOfANewSale()
    {
        auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvCash")));
        EXPECT_NE(f, nullptr);
        const QString man = f ? f->EdtMan->text() : QString();
        CloseChildren();
        return man;
    }
    // File > Log Off from the company the program runs on, into the company made (the
    // test's connection on it): the log-in window with that company chosen in its list.
    void LogOffIntoOwn()
    {
        DbName = Own;
        ASSERT_TRUE(Engine->OpenDatabase(Own));
        Shown.clear();
        LogInWindow = [this](TAppBaseHelper *) {
            return LogInWith(Own.mid(AppConsts::DbId.size()), newco::DemoUser, newco::DemoPassword);
        };
        ClickMenu(QStringLiteral("MnuLogOff"));
        ASSERT_EQ(AppBaseHelper->GetWorkDbName(), Own.mid(AppConsts::DbId.size()));
        ExpectShown("the log-in to the new company");
    }
};

} // namespace owncompany
