// One simplified e-invoice of three lines made ready to send: the model's totals, its UBL
// text, the invoice hash, the ECDSA signature, the signed properties and the QR payload.
// The raw baseline is the cryptography alone on the same text: one SHA-256 of the unsigned
// text and one ECDSA signature over the digest, straight through OpenSSL. Each figure is
// given as the median and the 95th percentile of its repetitions.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

#include "BenchSupport.h"
#include "RawCrypto.h"
#include "einvoice/UblInvoiceBase.h"

namespace {

QString sharedFile(const QString &Name) { return bench::SharedEinvoiceFile(Name); }

class TBenchInvoice : public TUBlInvoiceBase
{
public:
    TBenchInvoice() : FKey(sharedFile(QStringLiteral("certificates/ec-secp256k1-priv-key.pem"))),
                      FCert(sharedFile(QStringLiteral("certificates/cert.pem"))) {}
    bool Fill_EgsInfo() override { return true; }
    void GetSigningData(QString &Key, QString &Certificate, QString &Secret) override
    {
        Key = FKey;
        Certificate = FCert;
        Secret.clear();
    }
    bool Ready() const { return !FKey.isEmpty() && !FCert.isEmpty(); }

    void Fill()
    {
        TUblInvoiceData &data = Data();
        data.PrepareNewInvoice();
        Egs_info().uuid = QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be");
        Egs_info().CRN_number = QStringLiteral("1010010000");
        Egs_info().SetVAT_name(QStringLiteral("شركة التوريد المحدودة"));
        Egs_info().SetVAT_number(QStringLiteral("399999999900003"));
        TUblInvoicBasicData &head = *data.FInvData;
        head.FInvSerial = QStringLiteral("SME00042");
        head.FInvCounter = 42;
        head.FIssueDate = QStringLiteral("2024-01-14");
        head.FIssueTime = QStringLiteral("10:26:08");
        head.FInvSubType = {uistSimplefied};
        head.FSupportedVatItems->AddItem(QStringLiteral("S"), Money::fromRaw(15 * Money::Scale));
        const char *names[] = {"قلم رصاص", "دفتر", "ممحاة"};
        for (int i = 0; i < 3; ++i) {
            TUblInvoiceLine *line = data.FInvLines->AddItem();
            line->FLineId = i + 1;
            line->FInvoicedQty = 1.5 + i;
            line->FUnitCode = QStringLiteral("PCE");
            line->FItemName = QString::fromUtf8(names[i]);
            line->FGrossPrice = Money::fromRaw(12345 * (i + 1));
            line->FVAT_Type = QStringLiteral("S");
        }
    }

private:
    QString FKey, FCert;
};

double percentile95(const std::vector<double> &v)
{
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0 : s[std::min(s.size() - 1, size_t(0.95 * double(s.size())))];
}

void BM_SignedSimplifiedInvoice(benchmark::State &state)
{
    TBenchInvoice inv;
    if (!inv.Ready()) {
        state.SkipWithError("the reference key and certificate are not found");
        return;
    }
    for (auto _ : state) {
        inv.Fill();
        const QString xml = inv.GetInvXML();
        benchmark::DoNotOptimize(xml.size());
    }
}

void BM_RawHashAndSignature(benchmark::State &state)
{
    TBenchInvoice inv;
    inv.Fill();
    inv.Data().CalcTotals();
    QString text;
    inv.GenerateInvoice(text);
    const QByteArray bytes = text.toUtf8();
    const bench::TRawCrypto crypto;
    if (!crypto.Ready()) {
        state.SkipWithError("the reference key is not found");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(crypto.HashAndSign(bytes));
}

} // namespace

BENCHMARK(BM_SignedSimplifiedInvoice)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(50)
    ->ComputeStatistics("p95", percentile95)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RawHashAndSignature)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(50)
    ->ComputeStatistics("p95", percentile95)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
