#include "reportengine/BarCodeFields.h"

#include <QPainter>

#include <qrencode.h>
#include <zint.h>

#include <memory>

namespace report {

namespace {

// The QR error-correction level of every QR field: M restores about 15 % of the modules,
// enough for a printed and slightly worn label while keeping the code small.
constexpr QRecLevel kQrLevel = QR_ECLEVEL_M;
constexpr int kQrQuietZone = 4;

struct ZintSymbol {
    zint_symbol *p = ZBarcode_Create();
    ~ZintSymbol()
    {
        if (p)
            ZBarcode_Delete(p);
    }
};

// libzint's symbology for each stored type. Its version in Debian (2.11) cannot hold a
// Code 128 symbol to one code set: A and B use the symbology without set C (it switches
// between A and B as the text needs), C the automatic one, which packs digit pairs into C.
// EAN-128 is GS1-128, whose text must carry its application identifiers.
int zintSymbology(TVR_BarCodeType type)
{
    switch (type) {
    case vrbtCode_2_5_interleaved: return BARCODE_C25INTER;
    case vrbtCode_2_5_industrial: return BARCODE_C25IND;
    case vrbtCode_2_5_matrix: return BARCODE_C25STANDARD;
    case vrbtCode39: return BARCODE_CODE39;
    case vrbtCode39Extended: return BARCODE_EXCODE39;
    case vrbtCode128A:
    case vrbtCode128B: return BARCODE_CODE128B;
    case vrbtCode128C: return BARCODE_CODE128;
    case vrbtCode93:
    case vrbtCode93Extended: return BARCODE_CODE93;
    case vrbtCodeMSI: return BARCODE_MSI_PLESSEY;
    case vrbtCodePostNet: return BARCODE_POSTNET;
    case vrbtCodeCodabar: return BARCODE_CODABAR;
    case vrbtCodeUPC_A: return BARCODE_UPCA;
    case vrbtCodeUPC_E0:
    case vrbtCodeUPC_E1: return BARCODE_UPCE;
    case vrbtCodeEAN128A:
    case vrbtCodeEAN128B:
    case vrbtCodeEAN128C: return BARCODE_GS1_128;
    default: return BARCODE_EANX; // EAN-8, EAN-13 and the 2- and 5-digit add-ons, by length
    }
}

bool zintModule(const zint_symbol *s, int row, int col) { return (s->encoded_data[row][col >> 3] >> (col & 7)) & 1; }

} // namespace

double TMyBaseField::FieldRenderAt(const TVR_Rect &rect, TVR_Renderer *renderer)
{
    FTransparent = true; // the code is drawn on its own white picture
    return TVR_FCustomText::FieldRenderAt(rect, renderer);
}

void TMyBaseField::FldDrawContent(const TVR_Rect &r, TVR_Renderer *renderer)
{
    const QString text = GetFormatedText();
    TVR_Canvas *c = renderer->GetRenderCanvas();
    if (text.isEmpty() || !c)
        return;
    QRect box = renderer->Mm_ToPix(r);
    const QImage picture = TextToBitmap(text, box);
    if (picture.isNull() || picture.width() * picture.height() == 0)
        return;
    c->DrawPix(box.left(), box.top(), picture);
}

// ---------------------------------------------------------------------------------------

const TVR_FieldClass *TVR_FBarCode::Class()
{
    static const TVR_FieldClass cls{vrftBarCode, false, QStringLiteral("TVR_FBarCode"),
                                    [](const TVR_FieldClass *c, TVR_Section *s) {
                                        return std::static_pointer_cast<TVR_Field>(std::make_shared<TVR_FBarCode>(c, s));
                                    }};
    return &cls;
}

void TVR_FBarCode::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TMyBaseField::GetPropNamesAndValues(list, storage);
    list.append({"BarCodeType", QString::number(FBarCodeType)});
}

void TVR_FBarCode::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TMyBaseField::SetPropNamesAndValues(list, storage);
    const int t = StrToIntDef(PropValue(list, "BarCodeType"), vrbtCode39);
    FBarCodeType = static_cast<TVR_BarCodeType>(t >= 0 && t <= vrbtCodeEAN128C ? t : vrbtCode39);
}

QImage TVR_FBarCode::TextToBitmap(const QString &text, QRect &rect)
{
    return ConvertTextToBitmap(text, rect, FBarCodeType);
}

QImage TVR_FBarCode::ConvertTextToBitmap(const QString &text, QRect &rect, TVR_BarCodeType type)
{
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return {};
    ZintSymbol symbol;
    if (!symbol.p)
        return {};
    zint_symbol *s = symbol.p;
    s->symbology = zintSymbology(type);
    s->show_hrt = 0;
    // Check digits: the symbologies where it is optional get one.
    if (type == vrbtCode39 || type == vrbtCode39Extended || type == vrbtCode_2_5_interleaved
        || type == vrbtCode_2_5_industrial || type == vrbtCode_2_5_matrix || type == vrbtCodeMSI)
        s->option_2 = 1;
    QByteArray data = text.toUtf8();
    if (s->symbology == BARCODE_GS1_128) {
        s->input_mode = GS1_MODE;
        if (text.startsWith(QLatin1Char('(')))
            s->input_mode |= GS1PARENS_MODE;
    }
    const int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    if (rc >= ZINT_ERROR || s->width < 1 || s->rows < 1)
        return {};
    // Every bar is a whole number of pixels, at least one, as wide as the box allows.
    const int module = std::max(1, rect.width() / s->width);
    const int w = s->width * module;
    const int h = rect.height();
    QImage picture(w, h, QImage::Format_RGB888);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Rows share the height as the symbology proportions them (POSTNET has tall and short bars).
    double total = 0;
    for (int row = 0; row < s->rows; ++row)
        total += s->row_height[row] > 0 ? s->row_height[row] : 1;
    double y = 0;
    for (int row = 0; row < s->rows; ++row) {
        const double rh = (s->row_height[row] > 0 ? s->row_height[row] : 1) * h / total;
        const int top = int(std::lround(y));
        const int bottom = int(std::lround(y + rh));
        for (int col = 0; col < s->width; ++col)
            if (zintModule(s, row, col))
                p.drawRect(col * module, top, module, bottom - top);
        y += rh;
    }
    p.end();
    rect.setWidth(w);
    rect.setHeight(h);
    return picture;
}

// ---------------------------------------------------------------------------------------

const TVR_FieldClass *TVR_FQRCode::Class()
{
    static const TVR_FieldClass cls{vrftQR, false, QStringLiteral("TVR_FQRCode"),
                                    [](const TVR_FieldClass *c, TVR_Section *s) {
                                        return std::static_pointer_cast<TVR_Field>(std::make_shared<TVR_FQRCode>(c, s));
                                    }};
    return &cls;
}

void TVR_FQRCode::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const
{
    TMyBaseField::GetPropNamesAndValues(list, storage);
    list.append({"Encoding", QString::number(FEncoding)});
}

void TVR_FQRCode::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage)
{
    TMyBaseField::SetPropNamesAndValues(list, storage);
    const int e = StrToIntDef(PropValue(list, "Encoding"), vqrAuto);
    FEncoding = static_cast<TVQRCodeEncoding>(e >= 0 && e <= vqrUTF8BOM ? e : vqrAuto);
}

QImage TVR_FQRCode::TextToBitmap(const QString &text, QRect &rect) { return ConvertTextToBitmap(text, rect, FEncoding); }

QList<QList<bool>> TVR_FQRCode::QRModules(const QString &text, TVQRCodeEncoding encoding)
{
    QRcode *code = nullptr;
    QByteArray bytes;
    switch (encoding) {
    case vqrISO88591: bytes = text.toLatin1(); break;
    case vqrUTF8BOM: bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8(); break;
    default: bytes = text.toUtf8(); break;
    }
    if (encoding == vqrISO88591 || encoding == vqrUTF8NoBOM || encoding == vqrUTF8BOM) {
        code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                 kQrLevel);
    } else if (!bytes.contains('\0')) {
        // Automatic, numeric and alphanumeric: the encoder takes the most compact mode for each
        // run of the text (digits numeric, upper-case runs alphanumeric, the rest bytes), so a
        // text that fits a narrower mode gets it without its letters being changed.
        code = QRcode_encodeString(bytes.constData(), 0, kQrLevel, QR_MODE_8, 1);
    }
    QList<QList<bool>> rows;
    if (!code)
        return rows;
    const int n = code->width + 2 * kQrQuietZone;
    rows.resize(n, QList<bool>(n, false));
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            rows[y + kQrQuietZone][x + kQrQuietZone] = code->data[y * code->width + x] & 1;
    QRcode_free(code);
    return rows;
}

QImage TVR_FQRCode::ConvertTextToBitmap(const QString &text, QRect &rect, TVQRCodeEncoding encoding)
{
    const QList<QList<bool>> modules = QRModules(text, encoding);
    if (modules.isEmpty())
        return {};
    const int rows = int(modules.size());
    const int cols = rows;
    const int size = std::max(1, std::min(rect.height() / rows, rect.width() / cols));
    QImage picture(cols * size, rows * size, QImage::Format_RGB888);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            if (modules[y][x])
                p.drawRect(x * size, y * size, size, size);
    p.end();
    // Centred in the box; a code larger than its box is still drawn whole.
    const int left = rect.left() + (rect.width() - picture.width()) / 2;
    const int top = rect.top() + (rect.height() - picture.height()) / 2;
    rect = QRect(left, top, picture.width(), picture.height());
    return picture;
}

// ---------------------------------------------------------------------------------------

void DrawBarCode(TVR_BarCodeType type, const QString &text, QPainter &canvas, int left, int top, int right, int bottom)
{
    if (text.isEmpty())
        return;
    QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
    const QImage picture = TVR_FBarCode::ConvertTextToBitmap(text, box, type);
    if (!picture.isNull())
        canvas.drawImage(box.topLeft(), picture);
}

void DrawQRCode(TVQRCodeEncoding encoding, const QString &text, QPainter &canvas, int left, int top, int right,
                int bottom)
{
    if (text.isEmpty())
        return;
    QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
    const QImage picture = TVR_FQRCode::ConvertTextToBitmap(text, box, encoding);
    if (!picture.isNull())
        canvas.drawImage(box.topLeft(), picture);
}

void RegisterReportFields() { FieldTypeRegistrar().RegisterClasses({TVR_FBarCode::Class(), TVR_FQRCode::Class()}); }

} // namespace report
