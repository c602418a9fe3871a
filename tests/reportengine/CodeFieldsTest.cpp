#include "TestFields.h"

#include "reportengine/BarCodeFields.h"
#include "reportengine/DeviceRenderers.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// A report whose page header holds one field, drawn onto a page image at 96 dpi.
struct OnePage {
    test::ScopedBuiltinFields builtins;
    TVReportBase report;
    std::shared_ptr<TVR_BitmapRenderer> renderer = CreateRender_Bitmap(true, &report);
    OnePage()
    {
        renderer->SetDpiX(96);
        renderer->SetDpiY(96);
        report.Page()->SetMargins({0, 0, 0, 0});
        report.Page()->GetHeader()->SetHeight(100);
        report.SetRowCount(1);
    }
    QImage draw()
    {
        report.Render(1);
        return renderer->Bitmap();
    }
    static bool dark(QRgb c) { return qGray(c) < 128; }
};

} // namespace

TEST(CodeFields, NewFieldsStartAsCode39AndAutomaticEncoding)
{
    EXPECT_EQ(TVR_FBarCode(TVR_FBarCode::Class(), nullptr).GetBarCodeType(), vrbtCode39);
    EXPECT_EQ(TVR_FQRCode(TVR_FQRCode::Class(), nullptr).GetEncoding(), vqrAuto);
    EXPECT_EQ(TVR_FBarCode::Class()->fieldType, 6);
    EXPECT_EQ(TVR_FQRCode::Class()->fieldType, 19);
}

TEST(CodeFields, QRModulesAreWholePixelsCentredInTheBox)
{
    // 30 mm at 96 dpi is 113 pixels; a version-1 code with its quiet zone has 29 modules.
    QRect box(0, 0, 113, 113);
    const QImage picture = TVR_FQRCode::ConvertTextToBitmap("HELLO", box, vqrAuto);
    ASSERT_EQ(TVR_FQRCode::QRModules("HELLO", vqrAuto).size(), 29);
    EXPECT_EQ(picture.size(), QSize(87, 87));
    EXPECT_EQ(box, QRect(13, 13, 87, 87));

    // A box too small for one pixel per module still gets the whole code, one pixel each.
    QRect tiny(0, 0, 10, 10);
    EXPECT_EQ(TVR_FQRCode::ConvertTextToBitmap("HELLO", tiny, vqrAuto).size(), QSize(29, 29));
}

TEST(CodeFields, TheDrawnQRCodeReadsBackAsItsText)
{
    OnePage p;
    const QString text = QString::fromUtf8("INV-2026/0042 مبلغ 150.00");
    auto qr = std::dynamic_pointer_cast<TVR_FQRCode>(p.report.Page()->GetHeader()->AddField(TVR_FQRCode::Class()));
    qr->SetBounds({10, 10, 30, 30});
    qr->SetOrgText(text);
    const QImage page = p.draw();

    const QList<QList<bool>> modules = TVR_FQRCode::QRModules(text, vqrAuto);
    ASSERT_FALSE(modules.isEmpty());
    QRect box = p.renderer->Mm_ToPix(TVR_Rect{10, 10, 40, 40});
    const QImage picture = TVR_FQRCode::ConvertTextToBitmap(text, box, vqrAuto);
    const int size = picture.width() / int(modules.size());
    ASSERT_GE(size, 1);
    // Sample the middle of every module on the page image and compare with the encoder's map.
    for (int y = 0; y < modules.size(); ++y)
        for (int x = 0; x < modules.size(); ++x) {
            const QPoint at(box.left() + x * size + size / 2, box.top() + y * size + size / 2);
            ASSERT_EQ(OnePage::dark(page.pixel(at)), modules[y][x]) << x << "," << y;
        }
}

TEST(CodeFields, BarcodeBarsAreWholePixelsScaledToTheBox)
{
    QRect box(5, 5, 300, 40);
    const QImage picture = TVR_FBarCode::ConvertTextToBitmap("ABC123", box, vrbtCode39);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.height(), 40);
    EXPECT_LE(picture.width(), 300);
    EXPECT_GT(picture.width(), 150); // scaled up from one pixel per bar
    EXPECT_EQ(box, QRect(5, 5, picture.width(), 40));
    // The first bar of every Code 39 symbol is dark, the quiet edge after the last one is not.
    EXPECT_TRUE(OnePage::dark(picture.pixel(0, 20)));

    struct Case {
        QString text;
        TVR_BarCodeType type;
        bool made;
    };
    const QList<Case> cases{{"5901234123457", vrbtCodeEAN13, true}, {"1234567", vrbtCodeEAN8, true},
                            {"12345678", vrbtCode_2_5_interleaved, true}, {"Hello", vrbtCode128B, true},
                            {"123456", vrbtCode128C, true},          {"ABC", vrbtCodeEAN13, false},
                            {"", vrbtCode39, false}};
    for (const Case &c : cases) {
        QRect r(0, 0, 400, 30);
        EXPECT_EQ(!TVR_FBarCode::ConvertTextToBitmap(c.text, r, c.type).isNull(), c.made) << c.text.toStdString();
    }
    QRect flat(0, 0, 300, 0);
    EXPECT_TRUE(TVR_FBarCode::ConvertTextToBitmap("ABC", flat, vrbtCode39).isNull());
}

TEST(CodeFields, AnEmptyBarcodeDrawsOnlyBorderAndShadow)
{
    OnePage p;
    auto bar = std::dynamic_pointer_cast<TVR_FBarCode>(p.report.Page()->GetHeader()->AddField(TVR_FBarCode::Class()));
    bar->SetBounds({10, 10, 40, 20});
    bar->SetHasBorder(true);
    bar->SetShadowWidth(3);
    const QImage empty = p.draw();
    const QRect inner = p.renderer->Mm_ToPix(TVR_Rect{12, 12, 45, 25});
    int dark = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            dark += OnePage::dark(empty.pixel(x, y));
    EXPECT_EQ(dark, 0);
    // The border and the shadow are there.
    EXPECT_TRUE(OnePage::dark(empty.pixel(p.renderer->Mm_ToPix_X(10), p.renderer->Mm_ToPix_y(20))));
    EXPECT_NE(empty.pixel(p.renderer->Mm_ToPix_X(50) - 2, p.renderer->Mm_ToPix_y(20)), qRgb(255, 255, 255));

    bar->SetOrgText("ABC");
    const QImage drawn = p.draw();
    dark = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            dark += OnePage::dark(drawn.pixel(x, y));
    EXPECT_GT(dark, 0);
}
