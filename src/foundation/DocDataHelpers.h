#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// Shared document data: payment strings of vouchers, the watched document types of the
// unprinted-documents window, the names of document actions, and the hooks through which
// higher subsystems plug functions into lower ones.

qint64 VarToDocId(const QVariant &Value);

// A payment string holds the cheque or paper number, the paper's date and the bank,
// separated by TAB characters (a run of eight blanks counts as a TAB). A Hijri date is
// returned as its Gregorian day number; a date that cannot be read leaves PaperDate 0
// and its text becomes the bank.
void PaymentStringDecode(const QString &PmStr, QString &PaperNo, QString &PaperBank, int &PaperDate);
QString PaymentStringToStr(const QString &PmStr);

std::vector<quint16> DefGetUnPrintDocTypes();

// Names of the eight document actions by action number.
extern const QString uaNames_A[8];
extern const QString uaNames_L[8];

constexpr int IconIndexNew = 6;
constexpr int IconIndexSave = 7;
constexpr int IconIndexDelete = 9;

// The watched document types (DefGetUnPrintDocTypes unless a higher unit replaces it).
extern std::function<std::vector<quint16>()> FGetUnPrintDocTypesFunc;
// Opens the printed-mark removal for a document of a type with that number.
extern std::function<void(int DocTypeId, const QString &DocCode)> FUnPrintDocFunc;
// Rebuilds the stock of all items.
extern std::function<void(int RebuildType)> DoRebuildAllStock;
// Adds a new item from a document; true with the new item's id, code and name.
extern std::function<bool(qint64 &ItemId, QString &Code, QString &Name)> AddNewItemPopupFunc;
