#include "foundation/db/DumpFormat.h"

#include <QStringList>

namespace dumpformat {

QString HeaderRule()
{
    return QStringLiteral("#") + QString(36, QLatin1Char('-'));
}

QString TitleRule()
{
    return QStringLiteral("#") + QString(38, QLatin1Char('-'));
}

QString SeparatorLine(const QString &Sep)
{
    return QStringLiteral("# ") + Sep;
}

void WriteString(QIODevice &Stream, const QString &S)
{
    Stream.write(S.toUtf8());
}

void AddString(QIODevice &Stream, const QString &S)
{
    QByteArray b = S.toUtf8();
    b.append("\r\n");
    Stream.write(b);
}

bool UpdateQueryCount(qint64 Count, QIODevice &Stream)
{
    const qint64 keep = Stream.pos();
    if (!Stream.seek(0))
        return false;
    const QByteArray head = Stream.read(CountPatchScanSize);
    const qsizetype at = head.indexOf(CountPlaceholder);
    bool patched = false;
    if (at >= 0 && Stream.seek(at)) {
        const quint32 low = quint32(quint64(Count) & 0xFFFFFFFFu);
        const QByteArray digits = QByteArray::number(low).rightJustified(11, '0');
        patched = Stream.write(digits) == digits.size();
    }
    Stream.seek(keep);
    return patched;
}

void ExtractCustomSeparator(QIODevice &Stream, QString &Sep, qint64 &QueryCount)
{
    Sep.clear();
    QueryCount = 0;
    Stream.seek(0);
    const QString head = QString::fromUtf8(Stream.read(HeaderScanSize));
    Stream.seek(0);
    const QStringList lines = head.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        if (line.startsWith(QLatin1String("# CustomSep"))) {
            Sep = line.mid(colon + 1).trimmed();
        } else if (line.startsWith(QLatin1String("# QueryCount"))) {
            bool ok = false;
            const qint64 n = line.mid(colon + 1).trimmed().toLongLong(&ok);
            QueryCount = ok ? n : 0;
        }
    }
}

void ScanStatements(QIODevice &Stream, const QString &Sep, qint64 &Separators, QByteArray &Tail)
{
    Separators = 0;
    Tail.clear();
    TStatementReader reader(Stream, Sep);
    QByteArray statement;
    qint64 pieces = 0;
    while (reader.ExtractQuery(statement)) {
        ++pieces;
        Tail.swap(statement);
    }
    Separators = qMax<qint64>(0, pieces - 1);
    Stream.seek(0);
}

TStatementReader::TStatementReader(QIODevice &Stream, const QString &Sep)
    : FStream(Stream), FSepLine((SeparatorLine(Sep) + QStringLiteral("\r\n")).toUtf8())
{
    FStream.seek(0);
}

bool TStatementReader::ReadBlock()
{
    if (FEof)
        return false;
    const QByteArray block = FStream.read(ReadBlockSize);
    if (block.isEmpty()) {
        FEof = true;
        return false;
    }
    FPending.append(block);
    return true;
}

bool TStatementReader::ExtractQuery(QByteArray &Statement)
{
    if (FDone)
        return false;
    for (;;) {
        qsizetype from = FScanned;
        while (true) {
            const qsizetype at = FPending.indexOf(FSepLine, from);
            if (at < 0)
                break;
            if (at == 0 || FPending.at(at - 1) == '\n') {
                Statement = FPending.left(at);
                FPending.remove(0, at + FSepLine.size());
                FScanned = 0;
                return true;
            }
            from = at + 1;
        }
        // Starts up to here cannot begin a separator line; the tail may, once more arrives.
        FScanned = qMax<qsizetype>(0, FPending.size() - FSepLine.size() + 1);
        if (!ReadBlock()) {
            Statement = FPending;
            FPending.clear();
            FDone = true;
            return true;
        }
    }
}

} // namespace dumpformat
