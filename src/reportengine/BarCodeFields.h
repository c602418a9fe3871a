#pragma once

// Fields that draw their text as a machine-readable code: a linear barcode (through libzint)
// and a QR code (through libqrencode). The picture is built at the field's size in device
// pixels, every module a whole number of pixels, and drawn unscaled.

#include "reportengine/ReportFields.h"

namespace report {

enum TVR_BarCodeType : int {
    vrbtCode_2_5_interleaved, vrbtCode_2_5_industrial, vrbtCode_2_5_matrix, vrbtCode39, vrbtCode39Extended,
    vrbtCode128A, vrbtCode128B, vrbtCode128C, vrbtCode93, vrbtCode93Extended, vrbtCodeMSI, vrbtCodePostNet,
    vrbtCodeCodabar, vrbtCodeEAN8, vrbtCodeEAN13, vrbtCodeUPC_A, vrbtCodeUPC_E0, vrbtCodeUPC_E1, vrbtCodeUPC_Supp2,
    vrbtCodeUPC_Supp5, vrbtCodeEAN128A, vrbtCodeEAN128B, vrbtCodeEAN128C
};

enum TVQRCodeEncoding : int { vqrAuto, vqrNumeric, vqrAlphanumeric, vqrISO88591, vqrUTF8NoBOM, vqrUTF8BOM };

class TMyBaseField : public TVR_FCustomText {
public:
    using TVR_FCustomText::TVR_FCustomText;
    double FieldRenderAt(const TVR_Rect &rect, TVR_Renderer *renderer) override;
    void FldDrawContent(const TVR_Rect &r, TVR_Renderer *renderer) override;
    // The picture of the text for a box in device pixels; the box becomes where it is drawn.
    // A null image when there is nothing to draw.
    virtual QImage TextToBitmap(const QString &text, QRect &rect) = 0;
};

class TVR_FBarCode : public TMyBaseField {
public:
    using TMyBaseField::TMyBaseField;
    static const TVR_FieldClass *Class();
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    QImage TextToBitmap(const QString &text, QRect &rect) override;
    static QImage ConvertTextToBitmap(const QString &text, QRect &rect, TVR_BarCodeType type);
    TVR_BarCodeType GetBarCodeType() const { return FBarCodeType; }
    void SetBarCodeType(TVR_BarCodeType t) { FBarCodeType = t; }

private:
    TVR_BarCodeType FBarCodeType = vrbtCode39;
};

class TVR_FQRCode : public TMyBaseField {
public:
    using TMyBaseField::TMyBaseField;
    static const TVR_FieldClass *Class();
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;
    QImage TextToBitmap(const QString &text, QRect &rect) override;
    static QImage ConvertTextToBitmap(const QString &text, QRect &rect, TVQRCodeEncoding encoding);
    // The module map with its quiet zone of 4 modules, row by row (true is dark); empty
    // when the text cannot be encoded.
    static QList<QList<bool>> QRModules(const QString &text, TVQRCodeEncoding encoding);
    TVQRCodeEncoding GetEncoding() const { return FEncoding; }
    void SetEncoding(TVQRCodeEncoding e) { FEncoding = e; }

private:
    TVQRCodeEncoding FEncoding = vqrAuto;
};

// Drawing procedures for the designer: the code picture unscaled at the box's corner (pixels).
void DrawBarCode(TVR_BarCodeType type, const QString &text, QPainter &canvas, int left, int top, int right, int bottom);
void DrawQRCode(TVQRCodeEncoding encoding, const QString &text, QPainter &canvas, int left, int top, int right,
                int bottom);

void RegisterReportFields();

} // namespace report
