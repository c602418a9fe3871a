#include "foundation/SqlTemplates.h"

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Replaces every whole-word, case-insensitive occurrence of name in text.
void replaceName(QString &text, const QString &name, const QString &value)
{
    if (name.isEmpty())
        return;
    const bool nameEndsInWord = isWordChar(name.back());
    qsizetype from = 0;
    while (true) {
        const qsizetype p = text.indexOf(name, from, Qt::CaseInsensitive);
        if (p < 0)
            return;
        const qsizetype end = p + name.size();
        const bool cutsWord = nameEndsInWord && end < text.size() && isWordChar(text.at(end));
        if (cutsWord) {
            from = p + 1;
            continue;
        }
        text.replace(p, name.size(), value);
        from = p + value.size();
    }
}

} // namespace

QString SFormat(const QString &FmtStr, const QString &FmtIds, const TConstArray &FmtVals)
{
    QString result = FmtStr;
    QString ids = FmtIds.trimmed();
    QString name;
    for (const TVarRec &v : FmtVals) {
        const qsizetype comma = ids.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            name = ids.left(comma).trimmed();
            ids = ids.mid(comma + 1).trimmed();
        } else {
            name = ids;
        }
        replaceName(result, name, v.toText().trimmed());
    }
    return result;
}
