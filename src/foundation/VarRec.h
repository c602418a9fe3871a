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
    // vkRawSql and vkIdentifier are texts the caller marked as an SQL expression or a
    // table/column name (see SqlRaw, SqlIdent): the builders write them as such, never
    // as a quoted value.
    enum Kind { vkInteger, vkInt64, vkBoolean, vkChar, vkExtended, vkCurrency, vkString, vkBytes, vkVariant, vkOther,
                vkRawSql, vkIdentifier };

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

    static TVarRec marked(Kind k, const QString &text) { TVarRec r(text); r.FKind = k; return r; }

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

// An SQL expression written as it stands ("NOW()", MakeGUIDSQL()): only for text the
// program itself made, never for typed or read text.
inline TVarRec SqlRaw(const QString &Expr) { return TVarRec::marked(TVarRec::vkRawSql, Expr); }
// A table or column name: written bare when it is a plain name ([A-Za-z0-9_], also
// "db.table"), else in backticks with backticks doubled.
inline TVarRec SqlIdent(const QString &Name) { return TVarRec::marked(TVarRec::vkIdentifier, Name); }
// The text of an identifier as SqlIdent writes it.
QString SqlIdentText(const QString &Name);

// The shortest general text of a float with "." as decimal point (15 significant digits).
QString FloatToStrC(double v);
// The text of a variant; an invalid (NULL) variant gives the empty text.
QString VariantToText(const QVariant &v);
