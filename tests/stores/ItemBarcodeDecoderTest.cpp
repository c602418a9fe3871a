#include "SerialsTestDb.h"

#include "stores/ItemBarcodeDecoder.h"
#include "stores/PharmacyQrExtractor.h"

using namespace storetest;

namespace {

class ItemBarcodeDecoderTest : public SerialsDbTest
{
protected:
    void SetUp() override
    {
        SerialsDbTest::SetUp();
        if (HasFatalFailure())
            return;
        Scale = NewItemRow(QStringLiteral("2000123"), itBalance, isBalanceMoney);
        Boxed = NewItemRow(QStringLiteral("BOX"));
        NewBarcode(Boxed, 2, QStringLiteral("2000123007501")); // also reads as a scale code
        Frozen = NewItemRow(QStringLiteral("FRZ"), itNormal, isNone, 1);
        Long = NewItemRow(QStringLiteral("L23456789012345678901")); // 21 characters
        Decoder = std::make_unique<TItemBarcodeDecoder>(nullptr, Engine.get());
        Decoder->OnGetStoreEffect = [this] { return Effect; };
        Decoder->OnGetStoreId = [] { return 1; };
        Decoder->OnCanUseSerialNo = [this] { return Serials; };
    }

    quint32 Decode(const QString &Text)
    {
        Decoder->ItemDecodeBarcode(Text);
        return Decoder->Result() ? Decoder->ItemId() : 0;
    }

    quint32 Scale = 0, Boxed = 0, Frozen = 0, Long = 0;
    TDocEffect Effect = deDecrease;
    bool Serials = false;
    std::unique_ptr<TItemBarcodeDecoder> Decoder;
};

TEST_F(ItemBarcodeDecoderTest, ScaleBarcodesOnlyInOutDocumentsAndOnlyWithADigitValue)
{
    // Out document: the first seven digits name the scale item, the next five its value.
    EXPECT_EQ(Decode(QStringLiteral("2000123007501")), Scale);
    EXPECT_EQ(Decoder->BalancePrice(), 750);
    EXPECT_EQ(Decoder->ScaleType(), isBalanceMoney);
    EXPECT_EQ(Decoder->UnitId(), 0);
    // A value part that is no number is not found as a scale code (no conversion error);
    // the text goes on to the other attempts.
    EXPECT_EQ(Decode(QStringLiteral("20001230A7501")), 0u);
    EXPECT_EQ(Decoder->ErrorNo(), 0);
    // Other lengths of the parts.
    Set(QStringLiteral("BlncCodeLen"), QStringLiteral("5"));
    Set(QStringLiteral("BlncPriceLen"), QStringLiteral("4"));
    EXPECT_EQ(Decode(QStringLiteral("2000123007501")), Boxed) << "no scale item 20001: the unit barcode";
    Set(QStringLiteral("BlncCodeLen"), QStringLiteral("7"));
    Set(QStringLiteral("BlncPriceLen"), QStringLiteral("4"));
    EXPECT_EQ(Decode(QStringLiteral("2000123012349")), Scale);
    EXPECT_EQ(Decoder->BalancePrice(), 123);

    // In document: the same text is a unit barcode of another item.
    Effect = deIncrease;
    EXPECT_EQ(Decode(QStringLiteral("2000123007501")), Boxed);
    EXPECT_EQ(Decoder->UnitId(), 2);
    EXPECT_EQ(Decoder->BalancePrice(), 0);
}

TEST_F(ItemBarcodeDecoderTest, CodesBarcodesAndTheirLimits)
{
    Effect = deIncrease;
    struct Case
    {
        QString text;
        quint32 item;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("BOX"), Boxed},
        {QStringLiteral("FRZ"), Frozen}, // found; the lines judge the frozen mark
        {QStringLiteral("L23456789012345678901"), 0}, // longer than an item code may be
        {QStringLiteral("NOPE"), 0},
        {QStringLiteral("B'OX"), 0},
        {QString(), 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Decode(c.text), c.item) << c.text.toStdString();
        EXPECT_EQ(Decoder->ErrorNo(), 0) << c.text.toStdString();
    }
    EXPECT_EQ(Decode(QStringLiteral("FRZ")), Frozen);
    EXPECT_TRUE(Decoder->Deleted());
    EXPECT_EQ(Decoder->Vat(), Money::fromDouble(15));
    // A long text may still be a unit barcode.
    NewBarcode(Long, 1, QStringLiteral("L23456789012345678901"));
    EXPECT_EQ(Decode(QStringLiteral("L23456789012345678901")), Long);
    EXPECT_EQ(Decoder->UnitId(), 1);
}

TEST_F(ItemBarcodeDecoderTest, GS1CodesNameTheItemThroughTheirGtin)
{
    const QString gtin = QStringLiteral("09506000134352");
    const quint32 drug = NewItemRow(QStringLiteral("DRUG"));
    NewBarcode(drug, 2, gtin);
    const QString code = QStringLiteral("(01)") + gtin + QStringLiteral("(17)240200(10)ABC123(21)XYZ98765");
    EXPECT_EQ(Decode(code), drug);
    EXPECT_EQ(Decoder->UnitId(), 2);
    EXPECT_TRUE(Decoder->UseMidcQR());
    EXPECT_EQ(Decoder->BatchNo(), QStringLiteral("ABC123"));
    EXPECT_EQ(Decoder->MedicSN(), QStringLiteral("XYZ98765"));
    EXPECT_EQ(Decoder->ExpireDate(), 45351); // 2024-02-29
    EXPECT_EQ(Decoder->Barcode(), code);

    // A GTIN that names nothing: the whole text is tried as a barcode instead.
    const QString other = QStringLiteral("(01)") + QStringLiteral("0171234567890")
                          + TPharmacyQrExtractor::CalcGTIN14(QStringLiteral("0171234567890"))
                          + QStringLiteral("(17)300600(10)B9(21)S42");
    EXPECT_EQ(Decode(other), 0u);
    NewBarcode(Boxed, 1, other);
    EXPECT_EQ(Decode(other), Boxed);
    EXPECT_FALSE(Decoder->UseMidcQR());
    EXPECT_TRUE(Decoder->BatchNo().isEmpty());
}

TEST_F(ItemBarcodeDecoderTest, SerialNumbersGiveTheirPieceWhenItMayMove)
{
    const quint32 phone = NewItemRow(QStringLiteral("PHONE"), itSerialNo);
    TestSerialLine in;
    in.Item = phone;
    in.Doc = NewDoc(1);
    in.Det = NewLine(in.Doc, phone, 1);
    TStoreDetItemSerials list(&in, Engine.get());
    ASSERT_TRUE(list.AddSerial(QStringLiteral("IMEI-1")));
    ASSERT_TRUE(list.Save());

    EXPECT_EQ(Decode(QStringLiteral("IMEI-1")), 0u) << "documents without serial numbers do not look";
    Serials = true;
    EXPECT_EQ(Decode(QStringLiteral("IMEI-1")), phone);
    ASSERT_NE(Decoder->SerialNo(), nullptr);
    EXPECT_TRUE(Decoder->IsSerial());
    EXPECT_EQ(Decoder->SerialNo()->SerialId(), list.Items(0)->SerialId());
    EXPECT_EQ(Decoder->SerialNo()->InDetId(), in.Det);
    EXPECT_EQ(Decoder->SerialNo()->SerialText(), QStringLiteral("IMEI-1"));
    EXPECT_EQ(Decoder->Barcode(), QStringLiteral("PHONE"));
    EXPECT_EQ(Decoder->BarcodeType(), btSerial);
    auto taken = Decoder->TakeSerialNo();
    EXPECT_EQ(Decoder->SerialNo(), nullptr);

    // The piece is in stock: scanned into an in document it is found with an empty piece.
    Effect = deIncrease;
    EXPECT_EQ(Decode(QStringLiteral("IMEI-1")), phone);
    ASSERT_NE(Decoder->SerialNo(), nullptr);
    EXPECT_EQ(Decoder->SerialNo()->SerialId(), 0u);
    // Another store has no movement of it.
    Effect = deDecrease;
    Decoder->OnGetStoreId = [] { return 2; };
    EXPECT_EQ(Decode(QStringLiteral("IMEI-1")), 0u);
}

TEST(ItemBarcodeDecoderScale, QuantityOfAScaleValue)
{
    struct Case
    {
        int value;
        TItemScale scale;
        double price;
        bool vatInPrice;
        double vat;
        double qty;
    };
    const std::vector<Case> cases = {
        {1250, isBalanceMoney, 5.00, false, 0, 2.5},   // 12.50 at 5.00
        {1250, isBalanceQty, 5.00, false, 0, 1.25},    // thousandths
        {1250, isNone, 5.00, false, 0, 1.25},
        {1150, isBalanceMoney, 5.00, true, 15, 2.0},   // 11.50 with VAT is 10.00 before it
        {1150, isBalanceMoney, 5.00, false, 15, 2.3},
        {1, isBalanceMoney, 3.00, false, 0, 0.003},    // 0.0033 -> three decimals
        {5, isBalanceMoney, 2.00, false, 0, 0.025},
        {1250, isBalanceMoney, 0.00, false, 0, 0},     // no price: no quantity, no crash
        {0, isBalanceMoney, 5.00, false, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TItemBarcodeDecoder::ScaleQty(c.value, c.scale, Money::fromDouble(c.price), c.vatInPrice,
                                                Money::fromDouble(c.vat)),
                  Money::fromDouble(c.qty))
            << c.value << " at " << c.price;
}

} // namespace
