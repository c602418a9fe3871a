/*
 * Runs sample invoices and notes through the compliance check with a unit's own credentials.
 * DoTests prepares the shared model once; DoTestInv then changes only the number, date, type,
 * price and reference for each test and sends it with CheckInvoice. The serial and hash of a
 * passed invoice are kept per kind for the notes of that kind, so invoices have to run before
 * their notes. The unit supplies seller data, key, certificate and secret through the overrides of
 * the invoice class.
 */
#include "einvoice/UblInvoiceTests.h"

#include <QCoreApplication>
#include <QDir>

#include "einvoice/EgsUnit.h"
#include "einvoice/ZatcaAPI.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/resources/ResEngine.h"

namespace {

// Raw money is the value times Scale, so the product is formed in 64 bits before it is wrapped.
Money whole(int Value) { return Money::fromRaw(qint64(Value) * Money::Scale); }

void processEvents(int Times)
{
    for (int i = 0; i < Times; ++i)
        QCoreApplication::processEvents();
}

} // namespace

QString TInvTest::TestState() const
{
    if (!FTestDone)
        return QStringLiteral("Not done yet");
    return FTestResult ? QStringLiteral("Passed") : QStringLiteral("Faild");
}

void TInvTests::Load()
{
    // The order matters: both invoices stand before the notes, because a note takes its reference
    // from the passed invoice of its own kind.
    const struct
    {
        const char *L;
        QString A;
        TUblInvType Type;
        TUblInvSubTypeId Sub;
    } tests[] = {
        {"Tax Invoice", QStringLiteral("الفاتورة الضريبية"), uitInvoice, uistTax},
        {"Simplified Tax Invoice", QStringLiteral("فاتورة ضريبية مبسطة"), uitInvoice, uistSimplefied},
        {"Tax invoice debit note", QStringLiteral("إشعار مدين لفاتورة ضريبية"), uitDebitNote, uistTax},
        {"Simplified debit note", QStringLiteral("إشعار مدين لفاتورة ضريبية مبسطة"), uitDebitNote, uistSimplefied},
        {"Tax invoice credit note", QStringLiteral("إشعار دائن لفاتورة ضريبية،"), uitCreditNote, uistTax},
        {"Simplified credit note", QStringLiteral("إشعار دائن لفاتورة ضريبية مبسطة"), uitCreditNote, uistSimplefied},
    };
    // Frees the earlier tests, so pointers taken from Items before a second Load are no longer
    // valid.
    FItems.clear();
    for (const auto &t : tests) {
        auto item = std::make_unique<TInvTest>();
        item->SetAL(loArabic, t.A);
        item->SetAL(loLatin, QString::fromUtf8(t.L));
        item->FInvType = t.Type;
        item->FInvSubType = {t.Sub};
        FItems.push_back(std::move(item));
    }
}

TInvTest *TInvTests::Items(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

// The unit is held as a plain pointer and not owned: it must outlive the runner. It may be null,
// in which case no seller or signing data are filled.
TUBlInvoiceTests::TUBlInvoiceTests(TEgsUnitEdit *Unit)
    : ResEngine(std::make_unique<TResEngine>(
          QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zatca-inv.dll")))),
      EgsDb(Unit)
{
    FTests.Load();
}

// Defined here, where TResEngine is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TUBlInvoiceTests::~TUBlInvoiceTests() = default;

void TUBlInvoiceTests::SetZatcaPhase(int Environment)
{
    FZPhase = Environment;
    if (FAPi) {
        FAPi->SetZatcaPhase(Environment);
        // The credentials of another environment must not authorise this one's tests.
        FAPi->SetCertData(QString(), QString());
    }
    if (EgsDb)
        EgsDb->SetPhaseIndex(Environment);
    // CheckEgsInfo keeps a successful fill, so without this reset the seller data of the previous
    // environment would stay in use.
    FEgs_info->IsReady = false;
}

void TUBlInvoiceTests::FillTestNameList(QStringList &List, TLangOption Lang) const
{
    List.clear();
    for (int i = 0; i < FTests.Count(); ++i)
        List << FTests.Items(i)->GetAL(Lang);
}

QString TUBlInvoiceTests::GetHelpCont(const QString &LangChar) const
{
    if (!ResEngine || !ResEngine->IsLoaded())
        return QString();
    bool found = false;
    // Only the first letter counts: "Latin" and "L" both read "Zatca_Steps_L".
    const QByteArray text = ResEngine->ResourceBytes(QStringLiteral("Zatca_Steps_") + LangChar.left(1), QStringLiteral("TEXT"), &found);
    return found ? QString::fromUtf8(text) : QString();
}

QString TUBlInvoiceTests::GetResName() const
{
    return QStringLiteral("INV") + FData->FInvData->InvTypeStr() + QLatin1Char('_') + FData->FInvData->InvSubTypeStr();
}

bool TUBlInvoiceTests::WriteInvoiceText(TUblInvoiceText &Text)
{
    const bool ok = TUBlInvoiceZatca::WriteInvoiceText(Text);
    // Dumped whatever the result, so the text of a failed write can be examined too.
    DoDebug(QString::fromUtf8(Text.Text), GetResName() + QStringLiteral(".xml"));
    return ok;
}

void TUBlInvoiceTests::GetSigningData(QString &Key, QString &Certificate, QString &Secret)
{
    Key.clear();
    Certificate.clear();
    Secret.clear();
    if (!EgsDb)
        return;
    Key = EgsDb->GetPrivateKey();
    const QString cert = EgsDb->GetComplianceCert();
    // The unit keeps the certificate as base64 text; the signer gets it decoded. Without one,
    // Certificate stays empty while key and secret are still returned.
    if (!cert.isEmpty())
        Certificate = QString::fromUtf8(QByteArray::fromBase64(cert.toLatin1()));
    Secret = EgsDb->GetComplianceSecret();
}

void CopyUnitSellerData(TEgsUnitEdit &Unit, TUblEGSUnitInfo &Info)
{
    Unit.Location().CopyTo(Info.Location());
    Info.uuid = Unit.EgsUUID();
    Info.CRN_number = Unit.GetValueS(TEgsUnit::CRN_number);
    Info.SetVAT_name(Unit.GetValueS(TEgsUnit::VAT_name));
    Info.SetVAT_number(Unit.GetValueS(TEgsUnit::VAT_number));
    Info.branch_name = Unit.GetValueS(TEgsUnit::branch_name);
    Info.branch_industry = Unit.GetValueS(TEgsUnit::branch_industry);
}

bool TUBlInvoiceTests::Fill_EgsInfo()
{
    if (!EgsDb)
        return false;
    CopyUnitSellerData(*EgsDb, *FEgs_info);
    return true;
}

void TUBlInvoiceTests::InitializeTests()
{
    FDocId = 500;
    FLineId = 10000;
    FTestIndex = 0;
    // The invoice price lies between the other two, so both notes come out positive: the debit
    // note is 3210 - 2310 = 900, the credit note 2310 - 2130 = 180.
    FActualPrice = whole(2310);
    FAbovePrice = whole(3210);
    FBelowPrice = whole(2130);

    TUblInvoiceData &data = *FData;
    data.PrepareNewInvoice();
    TUblCustomerInfo &buyer = *data.FCustomer;
    buyer.SetVAT_number(QStringLiteral("399999999800003"));
    buyer.SetVAT_name(QStringLiteral("شركة نماذج فاتورة المحدودة | Fatoora Samples LTD"));
    TUblLocation &loc = buyer.Location();
    loc.city = QStringLiteral("الرياض | Riyadh");
    loc.city_subdivision = QStringLiteral("المروج | Al-Murooj");
    loc.Street = QStringLiteral("صلاح الدين | Salah Al-Din");
    loc.Plot_identification = QStringLiteral("6214");
    loc.Building = QStringLiteral("1111");
    loc.Postal_zone = QStringLiteral("12222");
    loc.Country_Subentity = QStringLiteral("الرياض | Riyadh");
    loc.CountryId = QStringLiteral("SA");

    data.FInvLines->Clear();
    // The model has this one line for the whole run; DoTestInv reaches it as item 0 and changes
    // its id and price.
    TUblInvoiceLine *line = data.FInvLines->AddItem();
    line->FLineId = int(FLineId);
    line->FInvoicedQty = 3;
    line->FUnitCode = QStringLiteral("PCE");
    line->FItemName = QStringLiteral("Rajhi rebar 14 mm RG");
    line->FGrossPrice = FActualPrice;
    line->FVAT_percent = whole(15);
    line->FVAT_Type = QStringLiteral("S");
    // Matches the VAT type and rate of the line above; change them together.
    data.FInvData->FSupportedVatItems->AddItem(QStringLiteral("S"), whole(15));
    data.FInvData->FPrevInvRefrence->SetActive(false);
}

bool TUBlInvoiceTests::DoTestInv(TInvTest &Test, int Index, QString &Answer)
{
    FTestIndex = Index;
    FInvType = Test.FInvType;
    FInvSubType = Test.FInvSubType;
    TUblInvoicBasicData &head = *FData->FInvData;
    // Number and line id follow the test's place in the list, not the run: test 2 has counter 502,
    // serial "1/000502" and line id 10010 each time.
    head.FInvCounter = FDocId + quint32(Index);
    head.FInvSerial = QString::asprintf("1/%6.6u", head.FInvCounter);
    const double now = NowDateTime();
    head.FIssueDate = ZatcaFormatDate(now);
    head.FIssueTime = ZatcaFormatTime(now);
    head.FInvType = FInvType;
    head.FInvSubType = FInvSubType;

    TUblInvoiceLine *line = FData->FInvLines->Items(0);
    line->FLineId = int(FLineId) + 5 * Index;
    switch (FInvType) {
    case uitDebitNote:
        line->FGrossPrice = FAbovePrice - FActualPrice;
        break;
    case uitCreditNote:
        line->FGrossPrice = FActualPrice - FBelowPrice;
        break;
    default:
        line->FGrossPrice = FActualPrice;
        break;
    }

    // Index into the kept serials and hashes: 0 standard, 1 simplified.
    const int kind = FInvSubType.Contains(uistSimplefied) ? 1 : 0;
    // The model is shared by all tests, so the reason and reference of the test before are cleared
    // first and set again only for a note.
    head.FPayments->SetCancelationReason(QString());
    TUblPrevInvoiceRefrence &ref = *head.FPrevInvRefrence;
    ref.Clear();
    if (FInvType != uitInvoice) {
        const QString reason = QStringLiteral("Fix wrong price");
        ref.SetActive(true);
        // Empty when no invoice of this kind has passed on this runner. The values outlive a run,
        // so notes can be run alone after an earlier run of the invoices.
        ref.SetSourceInvData(FSalesCode[kind], FSalesHash[kind], QStringLiteral("10"), QString(), reason);
        head.FPayments->SetCancelationReason(reason);
    }

    QString xml, hash;
    const bool passed = CheckInvoice(xml, hash);
    Answer = LastChkResponce();
    // A passed note is not stored, so debit and credit notes of one kind both refer to the same
    // invoice.
    if (passed && FInvType == uitInvoice) {
        FSalesCode[kind] = head.FInvSerial;
        FSalesHash[kind] = hash;
    }
    return passed;
}

int TUBlInvoiceTests::DoTests(const TNotify &Notify, QObject *Editor, int First, int Last)
{
    InitializeTests();
    if (Last < First)
        return 1;
    // A negative First starts at 0 and a Last beyond the list stops at its end.
    for (int i = qMax(First, 0); i <= Last && i < FTests.Count(); ++i) {
        TInvTest &test = *FTests.Items(i);
        test.FTestDone = true;
        QString answer;
        const bool passed = DoTestInv(test, i, answer);
        test.FTestResult = passed;
        test.FTestResponce = answer;
        // Lets the window repaint and handle input between tests. Handlers run inside this call
        // and must not reload the test list, since test is used again below.
        processEvents(20);
        // The flag marks the end of the list, not of the run: it stays false when a failure or a
        // smaller Last ends the run early.
        if (Notify)
            Notify(Editor, &test, i == FTests.Count() - 1);
        processEvents(20);
        if (!passed)
            break;
    }
    return 1;
}
