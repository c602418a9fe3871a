/*
 * Splits a voucher's payment text into number, date and bank, builds a display line from those
 * parts, and defines the action names and function hooks declared in the header.
 * PaymentStringToStr works on what PaymentStringDecode returns, so both read the separators and
 * dates alike. The hooks are plain globals: a caller uses whatever function was assigned last.
 */
#include "foundation/DocDataHelpers.h"

#include "foundation/Errors.h"
#include "foundation/VarConvert.h"
#include "foundation/dates/DateUtils.h"

// This hook starts with a working default. The three below start empty, and calling an empty
// std::function throws std::bad_function_call, so they must be assigned first.
std::function<std::vector<quint16>()> FGetUnPrintDocTypesFunc = DefGetUnPrintDocTypes;
std::function<void(int DocTypeId, const QString &DocCode)> FUnPrintDocFunc;
std::function<void(int RebuildType)> DoRebuildAllStock;
std::function<bool(qint64 &ItemId, QString &Code, QString &Name)> AddNewItemPopupFunc;

// The action number indexes both this table and uaNames_A, so an entry moved in one must move in
// the other.
const QString uaNames_L[8] = {QStringLiteral("New document"),     QStringLiteral("Update document"),
                              QStringLiteral("Delete document"),  QStringLiteral("Print document"),
                              QStringLiteral("Unprint document"), QStringLiteral("Post/Approve document"),
                              QStringLiteral("Lock document"),    QStringLiteral("Unlock document")};
const QString uaNames_A[8] = {QStringLiteral("انشاء مستند جديد"),     QStringLiteral("تعديل في المستند"),
                              QStringLiteral("حذف المستند"),          QStringLiteral("طباعة المستند"),
                              QStringLiteral("الغاء طباعة المستند"),  QStringLiteral("ترحيل/اعتماد المستند"),
                              QStringLiteral("حماية المستند من التعديل"), QStringLiteral("السماح بتعديل المستند")};

qint64 VarToDocId(const QVariant &Value)
{
    return VarToInt64(Value, 0);
}

void PaymentStringDecode(const QString &PmStr, QString &PaperNo, QString &PaperBank, int &PaperDate)
{
    PaperNo.clear();
    PaperBank.clear();
    PaperDate = 0;
    if (PmStr.trimmed().isEmpty())
        return;
    QString s = PmStr;
    // Sixteen blanks become two TABs, which leaves the date field between them empty.
    s.replace(QStringLiteral("        "), QStringLiteral("\t"));
    const qsizetype tab = s.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
        PaperNo = s;
        return;
    }
    PaperNo = s.left(tab);
    // Only blanks are trimmed here: an empty date between two TABs must not pull the
    // bank into the date's place.
    QString rest = s.mid(tab + 1);
    while (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    while (rest.endsWith(QLatin1Char(' ')))
        rest.chop(1);
    const qsizetype tab2 = rest.indexOf(QLatin1Char('\t'));
    const QString datePart = tab2 < 0 ? rest : rest.left(tab2);
    // Only the text up to a third TAB counts as the bank.
    const QString bankPart = tab2 < 0 ? QString() : rest.mid(tab2 + 1).section(QLatin1Char('\t'), 0, 0);
    // With a single TAB the second field may be a bank instead of a date. When its conversion
    // throws, the handler below keeps that text as the bank.
    try {
        bool hijri = false;
        int d = MyStrToDate(datePart, hijri);
        if (hijri)
            d = Date_H2J(d);
        // Assigned after both conversions, so a Hijri date is never returned unconverted.
        PaperDate = d;
        PaperBank = bankPart;
    } catch (const std::exception &) {
        PaperDate = 0;
        PaperBank = datePart;
    }
}

QString PaymentStringToStr(const QString &PmStr)
{
    QString no, bank;
    int date = 0;
    PaymentStringDecode(PmStr, no, bank, date);
    // The number is required: without it the result is empty even if a date or bank was decoded.
    if (no.trimmed().isEmpty())
        return QString();
    QString s = no;
    // Day number 0 stands for no date and is left out.
    if (date > 0)
        s += QStringLiteral(" - ") + DateToStr(date, 0);
    if (!bank.trimmed().isEmpty())
        s += QStringLiteral(" - ") + bank;
    return s;
}

std::vector<quint16> DefGetUnPrintDocTypes()
{
    return {202, 201, 204, 203, 205, 301, 302, 303, 304, 315, 316, 320, 305,
            306, 307, 308, 309, 401, 402, 407, 408, 403, 420, 501, 502, 101};
}
