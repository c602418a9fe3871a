/*
 * Reads the product number, expiry date, batch and serial number from the text of a medicine
 * pack's GS1 code. SetQR resets all results, keeps only letters and digits, and finds the product
 * number after 01 and then the date after 17, both of which can be checked. Where these two blocks
 * lie decides which stretches are left for the batch after 10 and the serial after 21. Positions
 * count from 1 throughout, and found blocks are recorded so that the date is not taken from inside
 * the product number.
 */
#include "stores/PharmacyQrExtractor.h"

#include <QDate>

namespace {
// Expiry dates are kept as a count of days from this date, so 1 January 2000 is 36526.
const QDate kDayZero(1899, 12, 30);
}

// Weights the first 13 digits 3, 1, 3 and so on, and returns what brings the sum up to a multiple
// of ten. For 1234567890123 the sum is 87 + 22 = 109, so the check digit is 1.
QChar TPharmacyQrExtractor::CalcGTIN14(const QString &Text)
{
    int sum = 0;
    for (int i = 0; i < 13 && i < Text.size(); ++i) {
        const int d = Text.at(i).digitValue();
        sum += (d < 0 ? 0 : d) * ((i % 2 == 0) ? 3 : 1);
    }
    const int r = sum % 10;
    return QChar(QLatin1Char(char('0' + (r == 0 ? 0 : 10 - r))));
}

bool TPharmacyQrExtractor::IsValidGTIN14(const QString &Text)
{
    if (Text.size() < 14 || !IsDigits(Text, 1, 14) || Text.at(13) != CalcGTIN14(Text))
        return false;
    FGTIN = Text.left(14);
    return true;
}

bool TPharmacyQrExtractor::IsValidDate(const QString &Text)
{
    FExpiry = 0;
    if (Text.size() < 6 || !IsDigits(Text, 1, 6))
        return false;
    const int y = 2000 + Text.mid(0, 2).toInt();
    const int m = Text.mid(2, 2).toInt();
    int d = Text.mid(4, 2).toInt();
    if (m < 1 || m > 12)
        return false;
    // Day 00 means the end of the month: 250200 becomes 28 February 2025.
    if (d == 0)
        d = QDate(y, m, 1).daysInMonth();
    const QDate date(y, m, d);
    if (!date.isValid())
        return false;
    FExpiry = double(kDayZero.daysTo(date));
    return true;
}

bool TPharmacyQrExtractor::CheckSignature(const QString &Ident, int Pos) const
{
    return Pos >= 1 && Mid(Pos, Ident.size()) == Ident;
}

bool TPharmacyQrExtractor::IsDigits(const QString &Text, int Pos, int Count)
{
    if (Count <= 0)
        return true;
    if (Pos < 1 || Pos - 1 + Count > Text.size())
        return false;
    // Compared with the plain characters 0 to 9, since Unicode has digits of other scripts as
    // well.
    for (int i = Pos - 1; i < Pos - 1 + Count; ++i)
        if (Text.at(i) < QLatin1Char('0') || Text.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

void TPharmacyQrExtractor::Record(int Pos, int Len)
{
    if (FDataCount >= 4)
        return;
    DataPos[FDataCount++] = TDataPos{Pos, Len, Pos + Len};
}

bool TPharmacyQrExtractor::InsideRecorded(int Pos) const
{
    for (int i = 0; i < FDataCount; ++i)
        if (Pos >= DataPos[i].P && Pos <= DataPos[i].P + DataPos[i].L - 1)
            return true;
    return false;
}

bool TPharmacyQrExtractor::ExtractGTIN()
{
    TempList.clear();
    // The identifier and its 14 digits take 16 characters, i to i + 15. The digits 01 can also
    // turn up by chance, so every candidate is collected and the check digit picks the first valid
    // one.
    for (int i = 1; i + 15 <= FData.size(); ++i)
        if (CheckSignature(QStringLiteral("01"), i) && IsDigits(FData, i + 2, 14))
            TempList << Mid(i + 2, 14);
    for (const QString &c : TempList)
        if (IsValidGTIN14(c)) {
            // indexOf counts from 0: adding 1 gives the position of the digits, and taking off 2
            // moves back to the identifier, which is part of the recorded 16.
            Record(FData.indexOf(c) + 1 - 2, 16);
            return true;
        }
    return false;
}

bool TPharmacyQrExtractor::ExtractExpiryDate()
{
    TempList.clear();
    for (int i = 1; i + 7 <= FData.size(); ++i)
        if (CheckSignature(QStringLiteral("17"), i) && IsDigits(FData, i + 2, 6))
            TempList << Mid(i + 2, 6);
    for (const QString &c : TempList) {
        const int pos = FData.indexOf(c) + 1;
        // Skips digits that start inside the product number, which may itself contain 17. This is
        // why ExtractGTIN has to run first.
        if (InsideRecorded(pos))
            continue;
        if (IsValidDate(c)) {
            Record(pos - 2, 8);
            return true;
        }
    }
    FExpiry = 0;
    return false;
}

// The identifier is checked here again, so a caller may offer a stretch on a guess: if it does not
// begin with 10, or nothing follows, the batch stays empty.
void TPharmacyQrExtractor::ExtractLot(int Pos, int Len)
{
    if (Len <= 2 || !CheckSignature(QStringLiteral("10"), Pos))
        return;
    Record(Pos, Len);
    FLotNo = Mid(Pos + 2, Len - 2);
}

void TPharmacyQrExtractor::ExtractSerail(int Pos, int Len)
{
    if (Len <= 2 || !CheckSignature(QStringLiteral("21"), Pos))
        return;
    Record(Pos, Len);
    FSerialNo = Mid(Pos + 2, Len - 2);
}

void TPharmacyQrExtractor::ExtractSerailAndLotX(int Pos, int Len)
{
    const int s = Pos, n = Len;
    if (CheckSignature(QStringLiteral("21"), s)) {
        // Serial first: the batch keeps at least four characters after its identifier.
        for (int c = s + n - 6; c > s; --c)
            if (CheckSignature(QStringLiteral("10"), c)) {
                ExtractLot(c, s + n - c);
                ExtractSerail(s, c - s);
                return;
            }
    } else if (CheckSignature(QStringLiteral("10"), s)) {
        // The batch again gets at least four characters, but here the first fitting 21 splits:
        // 10LOT121SER gives batch LOT1 and serial SER.
        for (int c = s + 6; c + 1 <= s + n - 1; ++c)
            if (CheckSignature(QStringLiteral("21"), c)) {
                ExtractSerail(c, s + n - c);
                ExtractLot(s, c - s);
                return;
            }
    }
}

bool TPharmacyQrExtractor::SetQR(const QString &Code)
{
    FData.clear();
    FGTIN.clear();
    FSerialNo.clear();
    FLotNo.clear();
    FExpiry = 0;
    FDataCount = 0;
    P1 = P2 = TDataPos{};
    // The two required blocks alone take 16 + 8 = 24 characters.
    if (Code.size() < 24)
        return false;
    for (QChar c : Code)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            FData += c;
    if (!ExtractGTIN() || !ExtractExpiryDate())
        return false;

    P1 = DataPos[0].P < DataPos[1].P ? DataPos[0] : DataPos[1];
    P2 = DataPos[0].P < DataPos[1].P ? DataPos[1] : DataPos[0];
    // Record stores the position just after a block in e; in these two copies it becomes the last
    // character, as the comparisons below expect.
    P1.e = P1.P + P1.L - 1;
    P2.e = P2.P + P2.L - 1;
    const int N = FData.size();
    const int rest = N - 24;
    const int tail = N - P2.e;
    const bool batchFirst = FData.startsWith(QStringLiteral("10"));

    // The blocks touch: the remainder lies wholly after them, wholly before them, or is split into
    // one field on each side.
    if (P1.e + 1 == P2.P) {
        if (P1.P == 1)
            ExtractSerailAndLotX(P2.e + 1, rest);
        else if (P2.e == N)
            ExtractSerailAndLotX(1, rest);
        else if (batchFirst) {
            ExtractLot(1, P1.P - 1);
            ExtractSerail(P2.e + 1, tail);
        } else {
            ExtractSerail(1, P1.P - 1);
            ExtractLot(P2.e + 1, tail);
        }
    } else if (P1.P == 1) {
        if (P2.e == N)
            ExtractSerailAndLotX(P1.e + 1, rest);
        else {
            const int g = P1.e + 1;
            // One field lies between the blocks and the other after them; the identifier in the
            // gap tells which is which.
            if (CheckSignature(QStringLiteral("10"), g)) {
                ExtractLot(g, P2.P - g);
                ExtractSerail(P2.e + 1, tail);
            } else if (CheckSignature(QStringLiteral("21"), g)) {
                ExtractSerail(g, P2.P - g);
                ExtractLot(P2.e + 1, tail);
            }
        }
    } else if (batchFirst) {
        ExtractLot(1, P1.P - 1);
        ExtractSerail(P1.e + 1, P2.P - P1.e - 1);
    } else {
        // Neither block starts the text and they are apart, so one field comes before the first
        // block and the other fills the gap.
        ExtractSerail(1, P1.P - 1);
        ExtractLot(P1.e + 1, P2.P - P1.e - 1);
    }
    // Product number and date are enough for success; batch and serial may still be empty.
    return true;
}
