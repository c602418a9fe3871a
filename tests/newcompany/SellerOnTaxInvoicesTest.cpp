// The seller a tax invoice names. New Database asks for the company's name and VAT number, and
// the first till receipt of the company it made, and the receipt's QR code, carry what it was
// given. A company that charges VAT without a VAT number has its sales refused in words that
// say where to type it (Company Data), sells without VAT when VAT is off, and sells with it
// once the number is saved there; a number typed and not saved is not the seller's. Its log-in
// says so above the windows, with a button to Company Data. A VAT
// number written otherwise than the authority writes it is refused in words where it is typed:
// New Database, Company Data, the suppliers and the customers windows (a party abroad keeps
// its own).

#include "OwnCompany.h"
#include "admin/company/CompanyForms.h"
#include "appcore/admin/AddressEdit.h"
#include "support/TestEnv.h"

namespace seller {

using namespace demoday;

// A baker's company of its own, as its owner gives it to New Database.
const QString BakeryA = QStringLiteral("مخبز السنبلة");
const QString BakeryL = QStringLiteral("Sunbula Bakery");
const QString BakeryVat = QStringLiteral("302345678900003");

class SellerTest : public owncompany::OwnCompanyTest
{
protected:
    // The company made in New Database with Seller, logged in to.
    void OwnCompanyLoggedIn(const TSeller &Seller)
    {
        StartProgram();
        ASSERT_NO_FATAL_FAILURE(MakeOwnCompany(false, Seller));
        StartProgram();
        ASSERT_EQ(AppBaseHelper->GetWorkDbName(), Own.mid(AppConsts::DbId.size()));
        ExpectShown("the first log-in");
    }
    // Saffron (40.00 before VAT) and the opening balances ended: one scan is 46.00 with VAT.
    void SaffronOnTheShelf()
    {
        ASSERT_GT(Item(QStringLiteral("101"), QStringLiteral("Saffron 1 g"), QLatin1String(owncompany::Barcode), "40"), 0);
        EndOpeningBalances();
        Shown.clear();
    }
    qint64 OneSaffron(const char *Due)
    {
        return SellAtTill({QLatin1String(owncompany::Barcode)}, QLatin1String(Due));
    }
    // One saffron at the till, F5 refused in words that say where the VAT number is typed,
    // nothing stored; the till closed without the sale (its question answered No).
    void RefusedAtTill(const char *Step)
    {
        TSale_FormBasePOS *f = TillWithScans({QLatin1String(owncompany::Barcode)});
        ASSERT_NE(f, nullptr);
        const qint64 before = LastDoc(304);
        Key(f, Qt::Key_F5);
        ExpectShown(Step, {QStringLiteral("NotifyNoSellerVatNumber")});
        EXPECT_EQ(LastDoc(304), before) << Step << ": stored";
        Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
        CloseChildren();
        Answer = nullptr;
        Shown.clear();
    }
    // The till's sale Id printed from its preview, read back as text; its QR code's payload in
    // Qr, and whether the printed QR code is that one in QrPrinted.
    QString Receipt(qint64 Id, QString &Qr, bool &QrPrinted)
    {
        auto m = MakeModule<TSaleModule>(qint16(304), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        EXPECT_TRUE(m->Doc()->Load(Id));
        const QString text = PrintedLayout(*m, "seller-receipt");
        m->Report()->RepReadTextField(1140, Qr);
        QrPrinted = QrModulesWrong(Layouts.filePath(QStringLiteral("layout.pdf")), Qr) == 0;
        return text;
    }
    // The refusal of a VAT number as the session's language words it.
    QString Malformed(const QString &Vat) { return MsgText(QStringLiteral("VatNumberMalformed")).replace(QLatin1String("%1"), Vat); }
    // Settings > Company Settings > Company Data with Vat typed over its VAT number.
    TAdmin_FrmCompany *CompanyDataWith(const QString &Vat)
    {
        auto *c = dynamic_cast<TAdmin_FrmCompany *>(ClickMenu(QStringLiteral("MnuCompany")));
        EXPECT_NE(c, nullptr);
        if (!c)
            return nullptr;
        ExpectNoKeysIn(c);
        c->EdtTaxFile->setFocus();
        c->EdtTaxFile->selectAll();
        Type(c->EdtTaxFile, Vat);
        return c;
    }
    QString StoredVat() { return Scalar(QStringLiteral("SELECT TaxFile FROM admn_company WHERE CompanyId=1")); }
};

} // namespace seller

using seller::SellerTest;

// The first sale at the till of a company made in New Database prints the name and the VAT
// number New Database was given, on the receipt and in its QR code (the name in the session's
// language).
TEST_P(SellerTest, TheFirstTillReceiptNamesTheSellerNewDatabaseWasGiven)
{
    ASSERT_NO_FATAL_FAILURE(OwnCompanyLoggedIn({seller::BakeryA, seller::BakeryL, seller::BakeryVat}));
    ASSERT_NO_FATAL_FAILURE(SaffronOnTheShelf());
    const qint64 sale = OneSaffron("46.00");
    ASSERT_GT(sale, 0) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the sale");

    QString qr;
    bool qrPrinted = false;
    const QString receipt = Receipt(sale, qr, qrPrinted);
    const QString name = GetParam() == loArabic ? seller::BakeryA : seller::BakeryL;
    EXPECT_EQ(seller::qrTag(qr, 1), name);
    EXPECT_EQ(seller::qrTag(qr, 2), seller::BakeryVat);
    EXPECT_TRUE(qrPrinted) << "the receipt's QR code is not the sale's";
    EXPECT_TRUE(Holds(receipt, name)) << receipt.toStdString();
    EXPECT_TRUE(Holds(receipt, seller::BakeryVat)) << receipt.toStdString();
}

// New Database left without a VAT number: the till refuses the sale in words that name where
// to type it, and stores nothing; with VAT off the sale needs none. In Company Data a number
// not as the authority writes it is refused in words and not stored, a number typed and not
// saved (the window closed with No) is not the seller's, and a saved one is: the same sale goes
// through and its QR code carries it.
TEST_P(SellerTest, WithoutAVatNumberTheTillRefusesUntilCompanyDataHasIt)
{
    ASSERT_NO_FATAL_FAILURE(OwnCompanyLoggedIn({seller::BakeryA, seller::BakeryL, QString()}));
    ASSERT_NO_FATAL_FAILURE(SaffronOnTheShelf());
    RefusedAtTill("the sale without a VAT number");

    // VAT off: no tax invoice, no VAT number needed.
    SaveOptions({{QStringLiteral("UseVat"), QStringLiteral("0")}});
    EXPECT_GT(OneSaffron("40.00"), 0) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the sale without VAT");
    SaveOptions({{QStringLiteral("UseVat"), QStringLiteral("1")}});

    // Company Data: "00003" refused in words, the focus on it, nothing stored.
    {
        auto *c = CompanyDataWith(QStringLiteral("00003"));
        ASSERT_NE(c, nullptr);
        QTest::mouseClick(c->BtnSave, Qt::LeftButton);
        Settle();
        ExpectShown("the VAT number 00003", {}, {Malformed(QStringLiteral("00003"))});
        EXPECT_EQ(c->focusWidget(), c->EdtTaxFile);
        EXPECT_EQ(StoredVat(), QString());
        // A good number typed, the window closed and its question answered No.
        c->EdtTaxFile->selectAll();
        Type(c->EdtTaxFile, seller::BakeryVat);
        Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
        CloseChildren();
        Answer = nullptr;
        ExpectShown("the window closed unsaved", {QStringLiteral("SaveMsg")});
    }
    EXPECT_EQ(StoredVat(), QString());
    RefusedAtTill("the sale under a VAT number never saved");

    {
        auto *c = CompanyDataWith(seller::BakeryVat);
        ASSERT_NE(c, nullptr);
        QTest::mouseClick(c->BtnSave, Qt::LeftButton);
        Settle();
        ExpectShown("the VAT number saved", {QStringLiteral("MsgSaved")});
        CloseChildren();
    }
    EXPECT_EQ(StoredVat(), seller::BakeryVat);
    const qint64 sale = OneSaffron("46.00");
    ASSERT_GT(sale, 0) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the sale");
    QString qr;
    bool qrPrinted = false;
    Receipt(sale, qr, qrPrinted);
    EXPECT_EQ(seller::qrTag(qr, 2), seller::BakeryVat);
}

// A company that charges VAT without a VAT number is told so at its log-in, above the
// windows, in words that say what is refused and where the number goes, once and again at the
// next log-in; the notice's button opens Company Data, and the number saved there takes the
// notice down, also at the next log-in. A company with its number is told nothing.
TEST_P(SellerTest, WithoutAVatNumberTheLogInSaysSoWhereCompanyDataOpens)
{
    ASSERT_NO_FATAL_FAILURE(OwnCompanyLoggedIn({seller::BakeryA, seller::BakeryL, QString()}));
    const QString key = QStringLiteral("CompanyVatNumber");
    const QString notice = MsgText(QStringLiteral("CompanyVatNumberNotice"));
    ASSERT_FALSE(notice.isEmpty());
    // The notices shown, each once: the texts of their labels.
    const auto told = [&] {
        QStringList texts;
        if (Main()->NoticeStrip()->isVisible())
            for (QLabel *l : Main()->NoticeStrip()->findChildren<QLabel *>(QStringLiteral("Notice_") + key))
                texts << l->text();
        return texts;
    };
    const auto logInAgain = [&] {
        LogInWindow = [this](TAppBaseHelper *) {
            return LogInWith(Own.mid(AppConsts::DbId.size()), newco::DemoUser, newco::DemoPassword);
        };
        ClickMenu(QStringLiteral("MnuLogOff"));
        Settle();
        ExpectShown("the log-in");
    };
    EXPECT_EQ(told(), QStringList{notice}) << "the first log-in";
    guitest::saveScreenshot(Main(), QStringLiteral("vat-number-notice-%1").arg(GetParam() == loArabic ? "ar" : "en"));
    logInAgain();
    EXPECT_EQ(told(), QStringList{notice}) << "the next log-in";

    auto *open = Main()->NoticeStrip()->findChild<QPushButton *>(QStringLiteral("NoticeOpen_") + key);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), MsgText(QStringLiteral("CompanyVatNumberOpen")));
    QTest::mouseClick(open, Qt::LeftButton);
    Settle();
    auto *c = dynamic_cast<TAdmin_FrmCompany *>(ChildOfClass(QStringLiteral("TAdmin_FrmCompany")));
    ASSERT_NE(c, nullptr) << "the button opened no Company Data";
    c->EdtTaxFile->setFocus();
    c->EdtTaxFile->selectAll();
    Type(c->EdtTaxFile, seller::BakeryVat);
    QTest::mouseClick(c->BtnSave, Qt::LeftButton);
    Settle();
    ExpectShown("the VAT number saved", {QStringLiteral("MsgSaved")});
    CloseChildren();
    EXPECT_EQ(told(), QStringList()) << "the number saved";
    logInAgain();
    EXPECT_EQ(told(), QStringList()) << "the log-in after the number was saved";
}

// New Database refuses, in words and before anything is made, a company without a name and a
// VAT number not as the authority writes it (15 digits, the first and the last 3); one name
// stands for the other, and the VAT number may be left for later.
TEST_P(SellerTest, NewDatabaseRefusesASellerItCouldNotPrint)
{
    StartProgram();
    const QString stem = testdb::uniqueName(QStringLiteral("sel")).toLower().remove(QLatin1Char('_'));
    const QString db = AppConsts::DbId + stem;
    const struct
    {
        const char *NameA, *NameL, *Vat;
        const char *Key;
    } cases[] = {
        {"", "", "302345678900003", "NewDbNoSellerName"},
        {"", "Sunbula Bakery", "00003", "VatNumberMalformed"},
        {"مخبز السنبلة", "", "30234567890000", "VatNumberMalformed"},  // 14 digits
        {"", "Sunbula Bakery", "3023456789O0003", "VatNumberMalformed"}, // a letter O
        {"", "Sunbula Bakery", "302345678900001", "VatNumberMalformed"}, // the last is not 3
    };
    QPointer<TAdmin_FrmDbCreate> f = MakeForm<TAdmin_FrmDbCreate>();
    f->show();
    Settle();
    f->EdtDbName->setText(stem);
    f->EdtAdminName->setText(newco::DemoUser);
    f->RadVatNotInPrice->setChecked(true);
    ExpectNoKeysIn(f);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Vat);
        const std::pair<QLineEdit *, const char *> typed[] = {
            {f->EdtSellerNameA, c.NameA}, {f->EdtSellerNameL, c.NameL}, {f->EdtSellerVat, c.Vat}};
        for (const auto &[e, text] : typed) {
            e->clear();
            e->setFocus();
            guitest::typeText(e, QString::fromUtf8(text));
        }
        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
        Settle();
        const QString key = QLatin1String(c.Key);
        ExpectShown("OK", {}, {key == QLatin1String("VatNumberMalformed") ? Malformed(QLatin1String(c.Vat)) : MsgText(key)});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='%1'").arg(db)),
                  QStringLiteral("0"));
    }
    // The Arabic name alone and no VAT number: made, named so in both languages.
    f->EdtSellerNameA->setText(seller::BakeryA);
    f->EdtSellerNameL->clear();
    f->EdtSellerVat->clear();
    Picture("new-database", f);
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    Settle();
    if (f)
        f->close();
    Settle();
    Shown.clear();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', CompanyNameA, CompanyNameL, TaxFile) FROM `%1`.admn_company").arg(db)),
              seller::BakeryA + QLatin1Char('|') + seller::BakeryA + QLatin1Char('|'));
    Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(db));
}

// A supplier's or customer's VAT number in the Kingdom is one the authority writes: "00003" and
// its likes are refused in words, the focus on it, nothing stored; a party whose national
// address names another country keeps its own number; a good number is saved.
TEST_P(SellerTest, PartiesInTheKingdomHaveVatNumbersTheAuthorityWrites)
{
    StartProgram();
    const struct
    {
        const char *Menu, *Vat, *Country;
        bool Saved;
    } cases[] = {
        {"MnuSupps", "00003", "", false},
        {"MnuSupps", "3000000000000O3", "SA", false}, // a letter O
        {"MnuSupps", "00003", "AE", true},
        {"MnuSupps", "310000000000003", "", true},
        {"MnuCusts", "30003", "", false},
        {"MnuCusts", "3100000000000031", "", false}, // 16 digits
        {"MnuCusts", "320000000000003", "", true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Menu) + " " + c.Vat + " " + c.Country);
        auto *w = dynamic_cast<TSale_FrmPartyBase *>(ClickMenu(QLatin1String(c.Menu)));
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
        Settle();
        ++n;
        Type(w->EdtNameA, QStringLiteral("طرف ") + QString::number(n));
        Type(w->EdtNameL, QStringLiteral("Party ") + QString::number(n));
        Type(w->EdtTaxFile, QLatin1String(c.Vat));
        if (*c.Country) {
            guitest::onNextModal([&c](QWidget *W) {
                auto *d = qobject_cast<TFrm_AddressEdit *>(W);
                ASSERT_TRUE(d);
                d->EdtCountryId->setFocus();
                guitest::typeText(d->EdtCountryId, QLatin1String(c.Country));
                QTest::mouseClick(d->BtnOk, Qt::LeftButton);
            });
            QTest::mouseClick(w->BtnAddress, Qt::LeftButton);
            Settle();
        }
        QTest::mouseClick(w->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
        Settle();
        const QString vat = QLatin1String(c.Vat);
        if (c.Saved) {
            ExpectShown("saved", {QStringLiteral("MsgSaved")});
        } else {
            ExpectShown("refused", {QStringLiteral("VatNumberAbroad")}, {Malformed(vat)});
            EXPECT_EQ(w->focusWidget(), w->EdtTaxFile);
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE TaxFile='%1'").arg(vat)),
                  c.Saved ? QStringLiteral("1") : QStringLiteral("0"));
        Answer = [](const QString &, TMsgBoxButtons) { return msbNo; };
        CloseChildren();
        Answer = nullptr;
        Shown.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SellerTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(SellerTest);
