// Standard (B2B) invoices as the clerk saves them in the sales invoice window, against the
// stand-in authority (which holds every invoice it is sent against the authority's rules):
// a buyer without the national address the rules ask for is refused in words before
// anything is saved, and once the customer window has it, the invoice goes with it; a car
// sold counts in pieces; a cleared save says one word.

#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "TillEinvoiceFixture.h"
#include "appcore/StartUp.h"
#include "appcore/admin/AddressEdit.h"
#include "foundation/DocDataHelpers.h"
#include "foundation/config/LocalConfig.h"
#include "stores/forms/StoreDocGridEditors.h"
#include "einvoice/UblUnitCodes.h"
#include "trade/forms/CustForms.h"
#include "variants/RegisterVariants.h"

using namespace tradetest;
using namespace einv_test;

namespace {

class SaleInvoiceRules : public TillEinvoice
{
protected:
    void SetUp() override
    {
        TillEinvoice::SetUp();
        if (HasFatalFailure())
            return;
        RegisterCustForms();
    }
    // A customer with a VAT number, and with the whole national address when Address.
    quint32 VatCustomer(const QString &Code, bool Address)
    {
        const quint32 id = Party(Code, 1, 1);
        const QString address = Address ? QStringLiteral(R"({"CityName":"جدة","StreetName":"شارع التحلية",)"
                                                         R"("BuildingNumber":"1111","PostalZone":"22222",)"
                                                         R"("CitySubdivisionName":"الروضة","CountryId":"SA"})")
                                        : QStringLiteral("{}");
        EXPECT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET TaxFile='300000000000003', FullAddress='%1' WHERE "
                                      "CustId=%2")
                           .arg(address, QString::number(id))),
                  1);
        return id;
    }
    int Invoices() { return Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=301")); }
    // A credit invoice of one line to the customer, saved with Ctrl+S; its window.
    TSale_FrmSalesInv *SaveInvoice(quint32 Buyer, quint32 ItemId)
    {
        auto *f = Open<TSale_FrmSalesInv>();
        f->SaleDoc()->SalesData()->SetCustId(Buyer);
        Line(f->SaleDoc(), ItemId, 1, 100);
        Shown.clear();
        f->DoCtrlKey('S');
        return f;
    }
    // The invoice text of a request to the authority.
    static QString SentInvoice(const TestHttpRequest &R)
    {
        const TJsonDoc body = TJsonDoc::parse(R.Body.toStdString(), nullptr, false);
        return QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(body.value("invoice", ""))));
    }
    // The customers window on the customer of that code.
    TSale_FrmCusts *CustomerWindow(const QString &Code)
    {
        auto *f = dynamic_cast<TSale_FrmCusts *>(OpenByName(QStringLiteral("TSale_FrmCusts")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        const qint64 row = f->Table1->Find(2, QVariant(Code));
        EXPECT_GE(row, 0);
        f->GotoRecord(row);
        QCoreApplication::processEvents();
        return f;
    }
    // "Address details" pressed and the members typed into the national address as the clerk
    // does (Tab from one to the next), then OK.
    static void TypeAddress(TSale_FrmCusts *F, const QList<QPair<const char *, QString>> &Members)
    {
        guitest::onNextModal([&Members](QWidget *W) {
            auto *d = qobject_cast<TFrm_AddressEdit *>(W);
            ASSERT_TRUE(d);
            for (const auto &[name, text] : Members) {
                auto *e = d->findChild<QLineEdit *>(QLatin1String(name));
                ASSERT_TRUE(e) << name;
                e->setFocus();
                e->selectAll();
                guitest::typeText(e, text);
                QTest::keyClick(e, Qt::Key_Tab);
            }
            QTest::mouseClick(d->BtnOk, Qt::LeftButton);
        });
        QTest::mouseClick(F->BtnAddress, Qt::LeftButton);
    }
};

} // namespace

// The invoice cleared, the clerk is told what the save says and nothing more: no "Result : Ok"
// box after "Saved".
TEST_F(SaleInvoiceRules, AClearedSaveSaysOneWord)
{
    const quint32 item = Item(QStringLiteral("B2B-1"), 100, 15);
    const quint32 buyer = VatCustomer(QStringLiteral("V1"), true);
    NewUnit(true);
    SaveInvoice(buyer, item);
    ASSERT_EQ(Invoices(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Stored(LastDocId(), QStringLiteral("State")), QStringLiteral("1"));
    EXPECT_EQ(Sent("/invoices/clearance/single"), 1);
    EXPECT_EQ(Shown, QStringList({QStringLiteral("Saved")}));
}

// A credit invoice to a customer with a VAT number whose national address is empty (the
// customer window saved it so): refused before anything is saved or sent, naming what the
// address lacks and where to fill it in, in the clerk's language. Filled in part through the
// customer window, the refusal names only what is still missing; filled in whole, the card
// shows it and the same invoice is saved and cleared with the buyer's address.
TEST_F(SaleInvoiceRules, AStandardInvoiceToABuyerWithoutItsAddressIsRefusedInWords)
{
    const quint32 item = Item(QStringLiteral("B2B-2"), 100, 15);
    const quint32 buyer = VatCustomer(QStringLiteral("V2"), false);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET CustNameA='مؤسسة الوادي', CustNameL='Wadi Est' WHERE "
                                  "CustId=%1")
                       .arg(buyer)),
              1);
    NewUnit(true);
    const struct
    {
        TLangOption Lang;
        QString Refusal;
    } cases[] = {
        {loLatin, QStringLiteral("The invoice is not saved: a standard tax invoice carries the buyer's national address, "
                                 "and the national address of the customer \"Wadi Est\" lacks: street name, building "
                                 "number, district, city, postal code (five digits). Fill it in under Sales > Customers, "
                                 "the customer's \"Address details\", then save again.")},
        {loArabic, QStringLiteral("لم تُحفظ الفاتورة: تحمل الفاتورة الضريبية العنوان الوطني للمشتري، وينقص العنوانَ "
                                  "الوطني للعميل \"مؤسسة الوادي\": اسم الشارع، رقم المبنى، الحي، المدينة، الرمز البريدي "
                                  "(خمسة أرقام). أكمله من المبيعات > العملاء، \"تفاصيل العنوان\" للعميل، ثم احفظ مرة "
                                  "أخرى.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *f = SaveInvoice(buyer, item);
        EXPECT_EQ(Invoices(), 0);
        EXPECT_EQ(Shown, QStringList({c.Refusal}));
        f->close();
    }
    UseLanguage(loLatin);
    EXPECT_TRUE(Server.Requests().isEmpty());

    // The customer window shows that the customer has no national address.
    TSale_FrmCusts *card = CustomerWindow(QStringLiteral("V2"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->LblNationalAddress->text(), QStringLiteral("National address: none"));
    TypeAddress(card, {{"EdtStreetName", QStringLiteral("شارع التحلية")}, {"EdtCityName", QStringLiteral("جدة")}});
    EXPECT_EQ(card->LblNationalAddress->text(), QStringLiteral("National address: شارع التحلية, جدة"));
    // Undone, the card shows the address as it is stored again; typed once more and saved.
    QTest::mouseClick(card->Button(QStringLiteral("BtnUndo")), Qt::LeftButton);
    EXPECT_EQ(card->LblNationalAddress->text(), QStringLiteral("National address: none"));
    TypeAddress(card, {{"EdtStreetName", QStringLiteral("شارع التحلية")}, {"EdtCityName", QStringLiteral("جدة")}});
    QTest::mouseClick(card->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    auto *f = SaveInvoice(buyer, item);
    EXPECT_EQ(Invoices(), 0);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.first().contains(QStringLiteral("lacks: building number, district, postal code (five digits).")))
        << Shown.first().toStdString();

    TypeAddress(card, {{"EdtBuildingNumber", QStringLiteral("2233")},
                       {"EdtCitySubdivisionName", QStringLiteral("الروضة")},
                       {"edtPostalZone", QStringLiteral("23435")}});
    EXPECT_EQ(card->LblNationalAddress->text(),
              QStringLiteral("National address: 2233 شارع التحلية, الروضة, جدة 23435"));
    QTest::mouseClick(card->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    for (TLangOption lang : {loLatin, loArabic}) {
        card->SetLang(lang);
        QCoreApplication::processEvents();
        guitest::saveScreenshot(card, lang == loArabic ? QStringLiteral("customer-national-address-ar")
                                                       : QStringLiteral("customer-national-address-en"));
    }
    EXPECT_EQ(card->LblNationalAddress->text(), QStringLiteral("العنوان الوطني: 2233 شارع التحلية، الروضة، جدة 23435"));

    Shown.clear();
    f->DoCtrlKey('S');
    ASSERT_EQ(Invoices(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Stored(LastDocId(), QStringLiteral("State")), QStringLiteral("1"));
    ASSERT_EQ(Sent("/invoices/clearance/single"), 1);
    const QString sent = SentInvoice(Server.Requests().last());
    const QString buyerParty = sent.mid(sent.indexOf(QStringLiteral("<cac:AccountingCustomerParty>")));
    EXPECT_EQ(firstElementText(buyerParty, QStringLiteral("cbc:BuildingNumber")), QStringLiteral("2233"));
    EXPECT_EQ(firstElementText(buyerParty, QStringLiteral("cbc:CitySubdivisionName")), QStringLiteral("الروضة"));
    EXPECT_EQ(firstElementText(buyerParty, QStringLiteral("cbc:PostalZone")), QStringLiteral("23435"));
    EXPECT_EQ(authorityRuleErrors(sent), QStringList());
}

// The units a shop sells by, in the code list of the tax authority: a code of its own that
// is one already, else the code its name stands for (Arabic written either way), else a
// piece.
TEST(UblUnitCodes, AUnitIsWrittenAsTheAuthorityCodesIt)
{
    const struct
    {
        const char *Code, *NameA, *NameL, *Ubl;
    } cases[] = {
        {"1", "حبة", "Piece", "PCE"},   {"2", "كيلو", "Kilo", "KGM"},       {"3", "كرتونه", "", "XCT"},
        {"4", "", "Carton", "XCT"},    {"kgm", "", "", "KGM"},            {"5", "علبة", "", "XBX"},
        {"6", "لتر", "", "LTR"},       {"7", "متر مربع", "", "MTK"},       {"8", "أسبوع", "", "WEE"},
        {"9", "سيارة", "Car", "PCE"},  {"10", "شيء آخر", "Other", "PCE"}, {"", "", "", "PCE"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UblUnitCode(QString::fromUtf8(c.Code), QString::fromUtf8(c.NameA), QString::fromUtf8(c.NameL)),
                  QString::fromLatin1(c.Ubl))
            << c.Code << " " << c.NameL;
}

namespace {

// The same windows on a workstation of the cars trade, started as the program starts it.
class CarInvoiceRules : public SaleInvoiceRules
{
protected:
    void SetUp() override
    {
        SaleInvoiceRules::SetUp();
        if (HasFatalFailure())
            return;
        AppLocalConfig->SetValue(QStringLiteral("IsCars"), QStringLiteral("1"));
        registerVariants();
        ApplyTradeFlags();
    }
    void TearDown() override
    {
        AppLocalConfig->SetValue(QStringLiteral("IsCars"), QString());
        if (AppBaseHelper)
            AppBaseHelper->FormsMapping().Clear();
        ResetStartUpValues();
        SaleInvoiceRules::TearDown();
    }

    ScopedHook<StoreHooks::TCustomDetPropsFunc> DetProps{StoreHooks::FCustomDetPropsClass,
                                                         StoreHooks::FCustomDetPropsClass};
    ScopedHook<StoreHooks::TTradePropColumnFunc> PropColumn{StoreHooks::FTradePropColumn,
                                                            StoreHooks::FTradePropColumn};
    ScopedHook<std::function<void(quint32)>> ShowHook{DoShowItemData, DoShowItemData};
    ScopedHook<std::function<bool(qint64 &, QString &, QString &)>> AddHook{AddNewItemPopupFunc, AddNewItemPopupFunc};
    ScopedHook<StoreHooks::TAddNewItemPopupFunc> AddHook2{StoreHooks::AddNewItemPopupFunc2,
                                                          StoreHooks::AddNewItemPopupFunc2};
};

} // namespace

// A car typed on a credit invoice (its chassis number beside it) goes to the authority in
// pieces: unitCode "PCE", not the company's own unit code "1".
TEST_F(CarInvoiceRules, ACarLineGoesInPieces)
{
    const quint32 car = Item(QStringLiteral("CAR9"), 85000, 15);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_props (ItemId, Model, Props, Specifications) VALUES (%1, '', "
                                  "'C=JTDBR32E720654321', '')")
                       .arg(car)),
              1);
    const quint32 buyer = VatCustomer(QStringLiteral("V3"), true);
    NewUnit(true);
    auto *f = Open<TSale_FrmSalesInv>();
    f->SaleDoc()->SalesData()->SetCustId(buyer);
    EnterCode(f, f->GridManager()->FieldIndexToGridCol(sgfCode), 0, QStringLiteral("CAR9"));
    ASSERT_EQ(f->SaleDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->SaleDoc()->Items()->Items(0)->UnitCode(), QStringLiteral("1"));
    f->DoCtrlKey('S');
    ASSERT_EQ(Invoices(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(Sent("/invoices/clearance/single"), 1);
    const QString sent = SentInvoice(Server.Requests().last());
    EXPECT_TRUE(sent.contains(QStringLiteral("<cbc:InvoicedQuantity unitCode=\"PCE\">1</cbc:InvoicedQuantity>")))
        << sent.toStdString();
    EXPECT_EQ(authorityRuleErrors(sent), QStringList());
}
