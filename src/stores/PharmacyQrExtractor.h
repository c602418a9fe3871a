#pragma once

#include <QString>
#include <QStringList>

// Where an element lies in the reduced code: P the 1-based position of its identifier, L
// its length with the identifier, e its end.
struct TDataPos
{
    int P = 0;
    int L = 0;
    int e = 0;
};

// Reads the GTIN, expiry date, batch and serial number out of a medicine pack's GS1 code
// as a barcode reader delivers it. Readers differ in group separators and parentheses and
// codes differ in element order, so the two fixed-length elements (GTIN "01", expiry "17")
// are found first by pattern and check, and what is left is split between batch ("10") and
// serial number ("21") by its layout. Never raises.
class TPharmacyQrExtractor
{
public:
    // True when a GTIN and an expiry date were found.
    bool SetQR(const QString &Code);

    // The GS1 check digit of the first 13 digits.
    static QChar CalcGTIN14(const QString &Text);
    // True when the 14th character is the check digit; keeps the text as the GTIN then.
    bool IsValidGTIN14(const QString &Text);
    // YYMMDD (day 00: the month's last day); keeps the date as the expiry when valid.
    bool IsValidDate(const QString &Text);
    bool CheckSignature(const QString &Ident, int Pos) const;
    static bool IsDigits(const QString &Text, int Pos, int Count);

    QString GTIN() const { return FGTIN; }
    QString SerialNo() const { return FSerialNo; }
    QString LotNo() const { return FLotNo; }
    // Days since 1899-12-30; 0 when none.
    double Expiry() const { return FExpiry; }
    QString Data() const { return FData; }

protected:
    bool ExtractGTIN();
    bool ExtractExpiryDate();
    void ExtractLot(int Pos, int Len);
    void ExtractSerail(int Pos, int Len);
    void ExtractSerailAndLotX(int Pos, int Len);

private:
    QString Mid(int Pos, int Len) const { return Pos < 1 || Len <= 0 ? QString() : FData.mid(Pos - 1, Len); }
    void Record(int Pos, int Len);
    bool InsideRecorded(int Pos) const;

    QStringList TempList;
    QString FData;
    QString FGTIN;
    QString FSerialNo;
    QString FLotNo;
    double FExpiry = 0;
    TDataPos P1, P2;
    TDataPos DataPos[4];
    int FDataCount = 0;
};
