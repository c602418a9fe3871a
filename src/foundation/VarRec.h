#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <vector>

#include "foundation/Money.h"

// One typed value of an open value list (the argument lists of SFormat and the SQL
// statement builders). Each value keeps its kind, because the kind decides its text:
// booleans are "0"/"1", money is written as a decimal, a NULL variant as empty text.
class TVarRec
{
public:
    enum Kind { vkInteger, vkInt64, vkBoolean, vkChar, vkExtended, vkCurrency, vkString, vkBytes, vkVariant, vkOther };

    TVarRec() : FKind(vkOther) {}
    TVarRec(int v) : FKind(vkInteger), FInt(v) {}
    TVarRec(unsigned v) : FKind(vkInt64), FInt(qint64(v)) {}
    TVarRec(long v) : FKind(vkInt64), FInt(v) {}
    TVarRec(long long v) : FKind(vkInt64), FInt(v) {}
    TVarRec(unsigned long v) : FKind(vkInt64), FInt(qint64(v)) {}
    TVarRec(unsigned long long v) : FKind(vkInt64), FInt(qint64(v)) {}
    TVarRec(bool v) : FKind(vkBoolean), FInt(v ? 1 : 0) {}
    TVarRec(char v) : FKind(vkChar), FText(QChar::fromLatin1(v)) {}
    TVarRec(QChar v) : FKind(vkChar), FText(v) {}
    TVarRec(double v) : FKind(vkExtended), FFloat(v) {}
    TVarRec(Money v) : FKind(vkCurrency), FInt(v.raw()) {}
    TVarRec(const char *v) : FKind(vkString), FText(QString::fromUtf8(v)) {}
    TVarRec(const QString &v) : FKind(vkString), FText(v) {}
    TVarRec(const QByteArray &v) : FKind(vkBytes), FBytes(v) {}
    TVarRec(const QVariant &v) : FKind(vkVariant), FVariant(v) {}

    Kind kind() const { return FKind; }
    qint64 asInt64() const { return FInt; }
    double asFloat() const { return FFloat; }
    const QString &asString() const { return FText; }
    const QByteArray &asBytes() const { return FBytes; }
    const QVariant &asVariant() const { return FVariant; }

    // The one conversion of a value to its text, shared by SFormat and the builders.
    QString toText() const;

private:
    Kind FKind;
    qint64 FInt = 0;
    double FFloat = 0;
    QString FText;
    QByteArray FBytes;
    QVariant FVariant;
};

using TConstArray = std::vector<TVarRec>;

// The shortest general text of a float with "." as decimal point (15 significant digits).
QString FloatToStrC(double v);
// The text of a variant; an invalid (NULL) variant gives the empty text.
QString VariantToText(const QVariant &v);
