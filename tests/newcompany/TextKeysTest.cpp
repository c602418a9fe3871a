// Every message key and caption key the program names has its text in both languages in a
// company the program makes: the keys are read from the source as the code names them (the
// calls that look a key up among the general texts, the module error tables, the built-in
// texts of windows), the texts from the database made by "makeDb_Dukanor"; and every text that
// database script seeds is there in both languages.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

#include "Letters.h"
#include "fixture/NewCompany.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/forms/InventoryForms.h"
#include "stores/forms/StoreDocGrid.h"
#include "support/TestEnv.h"
#include "trade/forms/SalePurchGrid.h"

namespace {

using letters::hasArabic;
using letters::hasLatin;

struct TUse
{
    QString Key;
    QString Where; // file:line
};

// The source files of the program, each with its text.
QList<QPair<QString, QString>> sources()
{
    QList<QPair<QString, QString>> files;
    const QString root = testenv::sourceDir() + QStringLiteral("/src");
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.append({path.mid(testenv::sourceDir().size() + 1), QString::fromUtf8(f.readAll())});
    }
    return files;
}

QString lineOf(const QString &Text, qsizetype Pos)
{
    return QString::number(Text.left(Pos).count(QLatin1Char('\n')) + 1);
}

// Keys looked up among the general texts with nothing of the code's own to show when the
// text is missing (or only the text of one language): the key itself, or an empty or
// English text, would reach the user.
QList<TUse> rawLookups(const QList<QPair<QString, QString>> &Files)
{
    static const QString key = QStringLiteral("\"([A-Za-z][A-Za-z0-9_]*)\"");
    static const QList<QRegularExpression> patterns = {
        // The helper's general texts.
        QRegularExpression(QStringLiteral("GlobalTexts_\\(\\s*QStringLiteral\\(") + key),
        QRegularExpression(QStringLiteral("GlobalTexts\\(\\)\\.Values\\(\\s*QStringLiteral\\(") + key),
        QRegularExpression(QStringLiteral("->Msg(?:Ok|Warn)\\(\\s*QStringLiteral\\(") + key),
        // The windows' and engines' own readers of the general texts.
        QRegularExpression(QStringLiteral("\\bGText\\(\\s*QStringLiteral\\(") + key + QStringLiteral("\\)\\s*\\)")),
        QRegularExpression(QStringLiteral("\\bGText\\(\\s*QStringLiteral\\(") + key +
                           QStringLiteral("\\),\\s*(?:QStringLiteral|tr|QLatin1String)\\([^)]*\\)\\s*\\)")),
        QRegularExpression(QStringLiteral("\\b(?:GlobalText|storeGeneralText|globalText|generalText|GeneralText|repText|"
                                          "headerText|docGridGeneralText|docFormGeneralText)\\(\\s*QStringLiteral\\(") +
                           key),
        // The e-invoice's texts: their English fallback would reach an Arabic user.
        QRegularExpression(QStringLiteral("\\b(?:ZatcaUserText|keyFileMessage)\\(\\s*") + key),
        // A module's message by its key (the key itself is shown when the text is missing).
        QRegularExpression(QStringLiteral("\\bGetMsgById\\(\\s*QStringLiteral\\(") + key),
        QRegularExpression(QStringLiteral("\\bcoreGeneralText\\(\\s*") + key),
        // The documents' module errors.
        QRegularExpression(QStringLiteral("\\bRegister(?:Module)?Error\\(\\s*[^,()]+,\\s*QStringLiteral\\(") + key),
    };
    // The error tables of the modules: {code, "Key"} pairs in a file that registers them.
    static const QRegularExpression table(QStringLiteral("\\{\\s*[a-z]{1,4}[A-Z][A-Za-z0-9_]*\\s*,\\s*") + key +
                                          QStringLiteral("\\s*\\}"));
    QList<TUse> uses;
    for (const auto &[file, text] : Files) {
        for (const QRegularExpression &re : patterns)
            for (auto m = re.globalMatch(text); m.hasNext();) {
                const auto hit = m.next();
                uses.append({hit.captured(1), file + QLatin1Char(':') + lineOf(text, hit.capturedStart())});
            }
        if (text.contains(QLatin1String("RegisterModuleError(")) || text.contains(QLatin1String("RegisterError(")))
            for (auto m = table.globalMatch(text); m.hasNext();) {
                const auto hit = m.next();
                uses.append({hit.captured(1), file + QLatin1Char(':') + lineOf(text, hit.capturedStart())});
            }
    }
    return uses;
}

// Built-in texts of windows and messages given in both languages in the code: the Arabic
// one must be Arabic. A window text ({"Key", "English", "Arabic"}) whose Arabic is the English
// word again ("ZeroText", "Id") shows English in the Arabic interface; a message with its two
// texts (FormMsg, Text) must give an Arabic one. Technical abbreviations read the same in both
// (GTIN, IPD, the lens measures).
QList<TUse> oneLanguageTexts(const QList<QPair<QString, QString>> &Files)
{
    static const QString lit = QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\"");
    static const QString key = QStringLiteral("\"([A-Za-z][A-Za-z0-9_.:]*)\"");
    static const QRegularExpression windowText(QStringLiteral("\\{\\s*") + key + QStringLiteral(",\\s*") + lit +
                                               QStringLiteral(",\\s*") + lit + QStringLiteral("\\s*\\}"));
    static const QRegularExpression message(QStringLiteral("\\b(?:FormMsg\\(\\s*[A-Za-z_>\\-]+,|Text\\()\\s*(?:QStringLiteral\\()?") +
                                            key + QStringLiteral("\\)?,\\s*") + lit + QStringLiteral(",\\s*") + lit +
                                            QStringLiteral("\\s*\\)"));
    // A message box given one English text: the Arabic interface shows it in English.
    static const QRegularExpression englishBox(
        QStringLiteral("(?<![>.\\w])(?:MsgBox|MsgError|MsgWarn|MsgYN|MsgYNC)\\(\\s*QStringLiteral\\(") + lit);
    static const QRegularExpression abbreviation(QStringLiteral("^(?:[A-Z0-9]{2,6}|Sph|Cyl|Axis)$"));
    QList<TUse> bad;
    auto add = [&](const QRegularExpressionMatch &Hit, const QString &File, const QString &Text) {
        bad.append({Hit.captured(1) + QStringLiteral(" (\"") + Hit.captured(3) + QStringLiteral("\")"),
                    File + QLatin1Char(':') + lineOf(Text, Hit.capturedStart())});
    };
    for (const auto &[file, text] : Files) {
        for (auto m = windowText.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            const QString latin = hit.captured(2), arabic = hit.captured(3);
            if (latin == arabic && hasLatin(arabic) && !abbreviation.match(arabic).hasMatch())
                add(hit, file, text);
        }
        for (auto m = englishBox.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            if (hasLatin(hit.captured(1)))
                bad.append({QStringLiteral("message box \"") + hit.captured(1) + QLatin1Char('"'),
                            file + QLatin1Char(':') + lineOf(text, hit.capturedStart())});
        }
        for (auto m = message.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            if (hasLatin(hit.captured(2)) && !hasArabic(hit.captured(3)))
                add(hit, file, text);
        }
    }
    return bad;
}

class TextKeysTest : public newco::NewCompanyTest
{
protected:
    // The general texts of the company: key -> (Arabic, English). Keys are matched without
    // regard to case, as the program and the database's collation match them.
    QHash<QString, QPair<QString, QString>> GeneralTexts()
    {
        QHash<QString, QPair<QString, QString>> texts;
        auto rs = Engine->CreateRecordSet(Engine->CurrentDb(),
                                          QStringLiteral("SELECT MsgId, MsgTextA, MsgTextL FROM admn_msgs WHERE FormId=0"),
                                          false);
        for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
            texts.insert(rs->GetFieldValue(0).toString().toLower(),
                         {rs->GetFieldValue(1).toString(), rs->GetFieldValue(2).toString()});
        return texts;
    }
};

} // namespace

TEST_F(TextKeysTest, EveryMessageKeyTheCodeNamesHasItsTextInBothLanguages)
{
    const auto files = sources();
    ASSERT_GT(files.size(), 100) << "the source tree was not found";
    const auto texts = GeneralTexts();
    ASSERT_GT(texts.size(), 50);
    const QList<TUse> uses = rawLookups(files);
    ASSERT_GT(uses.size(), 50) << "the lookups were not found";
    QStringList missing;
    QSet<QString> seen;
    for (const TUse &u : uses) {
        if (seen.contains(u.Key))
            continue;
        seen.insert(u.Key);
        const auto it = texts.constFind(u.Key.toLower());
        if (it == texts.constEnd())
            missing << u.Key + QStringLiteral(" (") + u.Where + QStringLiteral("): no text");
        else if (!hasArabic(it->first) || it->second.trimmed().isEmpty() || hasArabic(it->second))
            missing << u.Key + QStringLiteral(" (") + u.Where + QStringLiteral("): not in both languages");
    }
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " keys:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TextKeysTest, EveryBuiltInTextHasItsArabicText)
{
    QStringList bad;
    for (const TUse &u : oneLanguageTexts(sources()))
        bad << u.Key + QStringLiteral(" (") + u.Where + QLatin1Char(')');
    EXPECT_TRUE(bad.isEmpty()) << bad.size() << " texts:\n" << bad.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TextKeysTest, EveryColumnOfTheLineGridsHasItsCaptionInBothLanguages)
{
    QSet<int> fields;
    for (const std::vector<int> *l : {&SalesDisplayFlds, &FldsDisplay, &TStore_FrmDocFormInventory::CountFldsDisplay})
        for (int f : *l)
            fields.insert(f);
    QStringList missing;
    for (int f : fields) {
        const QString names = Scalar(
            QStringLiteral("SELECT CONCAT(NameA, '|', NameL) FROM admn_names WHERE MainType=8 AND Id=%1").arg(f));
        const QString a = names.section(QLatin1Char('|'), 0, 0), l = names.section(QLatin1Char('|'), 1);
        if (!hasArabic(a) || l.trimmed().isEmpty())
            missing << QString::number(f);
    }
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "line grid columns without caption: " << missing.join(QLatin1Char(' ')).toStdString();
}

// What the database script seeds (window captions, general messages, names, window names):
// every text given in one language has its text in the other, the Arabic one in Arabic (not
// the English word again) and the English one without Arabic. Technical abbreviations and
// texts without letters read the same in both.
TEST_F(TextKeysTest, EveryTextTheDatabaseScriptSeedsIsInBothLanguages)
{
    static const QRegularExpression abbreviation(QStringLiteral("^[A-Z0-9 ./%()+:-]{1,8}$"));
    QStringList bad;
    int checked = 0;
    auto check = [&](const QString &Where, const QString &Arabic, const QString &Latin) {
        ++checked;
        const QString a = Arabic.trimmed(), l = Latin.trimmed();
        if (a.isEmpty() && l.isEmpty())
            return;
        if (a.isEmpty() != l.isEmpty())
            bad << Where + QStringLiteral(": only \"") + (a.isEmpty() ? l : a) + QLatin1Char('"');
        else if (hasLatin(a) && !hasArabic(a) && !abbreviation.match(a).hasMatch())
            bad << Where + QStringLiteral(": Arabic text \"") + a + QLatin1Char('"');
        else if (hasArabic(l))
            bad << Where + QStringLiteral(": English text \"") + l + QLatin1Char('"');
    };
    auto rows = [&](const QString &Sql, const std::function<void(TAbstractRecordSet &)> &Row) {
        auto rs = Engine->CreateRecordSet(Engine->CurrentDb(), Sql, false);
        ASSERT_TRUE(rs) << Sql.toStdString();
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
            Row(*rs);
    };
    auto text = [](TAbstractRecordSet &Rs, int Field) { return Rs.GetFieldValue(Field).toString(); };
    rows(QStringLiteral("SELECT k.FormId, k.CtrlName, a.CtrlValue, l.CtrlValue FROM "
                        "(SELECT DISTINCT FormId, CtrlName FROM admn_ctrls) k "
                        "LEFT JOIN admn_ctrls a ON a.FormId=k.FormId AND a.CtrlName=k.CtrlName AND a.Lang=0 "
                        "LEFT JOIN admn_ctrls l ON l.FormId=k.FormId AND l.CtrlName=k.CtrlName AND l.Lang=1"),
         [&](TAbstractRecordSet &Rs) {
             check(QStringLiteral("window %1 caption %2").arg(text(Rs, 0), text(Rs, 1)), text(Rs, 2), text(Rs, 3));
         });
    rows(QStringLiteral("SELECT FormId, MsgId, MsgTextA, MsgTextL FROM admn_msgs"), [&](TAbstractRecordSet &Rs) {
        check(QStringLiteral("window %1 message %2").arg(text(Rs, 0), text(Rs, 1)), text(Rs, 2), text(Rs, 3));
    });
    rows(QStringLiteral("SELECT MainType, Id, NameA, NameL FROM admn_names"), [&](TAbstractRecordSet &Rs) {
        check(QStringLiteral("name %1.%2").arg(text(Rs, 0), text(Rs, 1)), text(Rs, 2), text(Rs, 3));
    });
    rows(QStringLiteral("SELECT FormId, FormNameA, FormNameL FROM admn_forms"), [&](TAbstractRecordSet &Rs) {
        check(QStringLiteral("window %1 name").arg(text(Rs, 0)), text(Rs, 1), text(Rs, 2));
    });
    EXPECT_GT(checked, 2500);
    bad.sort();
    EXPECT_TRUE(bad.isEmpty()) << bad.size() << " texts:\n" << bad.join(QLatin1Char('\n')).toStdString();
}

// Every error number a document, its module or an engine hands to the user (the notify and
// confirm calls, read from the source) is registered with a message key, and every registered
// key has its text in both languages: a number without a key reaches the user as
// "Error Code : n", a key without a text as the key itself. The numbers are resolved through
// their declarations, so a new number raised without its key fails here.
TEST_F(TextKeysTest, EveryErrorNumberTheProgramRaisesHasItsTextInBothLanguages)
{
    const auto files = sources();
    ASSERT_GT(files.size(), 100) << "the source tree was not found";
    static const QString errName = QStringLiteral("(?:(?:se|sp|pe)[A-Z]|AccErr|ModuleErr|DocErr)[A-Za-z0-9_]*");
    // Declarations: "seZeroValue = 5004," in an enum, "constexpr int DocErrTextTooLong = 103;".
    static const QRegularExpression declared(QStringLiteral("\\b(") + errName + QStringLiteral(")\\s*=\\s*(\\d+)\\b"));
    // Where a number goes to the user: the first argument of a notify or confirm call (a
    // voucher's checks pass theirs through fail()).
    static const QRegularExpression raised(
        QStringLiteral("\\b(?:NotifyParentDoc|OnCompNotify|NotifyUser|ModuleNotifyError|ConfirmParentDoc|ConfirmUser|"
                       "DefaultNotifyUser|fail)\\(([^;{]*)"));
    static const QRegularExpression name(QStringLiteral("\\b") + errName + QStringLiteral("\\b"));
    // Registrations: by call, or in a module's table of {number, "Key"} pairs.
    static const QRegularExpression byCall(QStringLiteral(
        "\\bRegister(?:Module)?Error\\(\\s*([A-Za-z0-9_]+)\\s*,\\s*QStringLiteral\\(\"([A-Za-z0-9_]+)\"\\)"));
    static const QRegularExpression inTable(QStringLiteral("\\{\\s*([A-Za-z0-9_]+)\\s*,\\s*\"([A-Za-z][A-Za-z0-9_]*)\"\\s*\\}"));

    QHash<QString, int> codes;
    for (const auto &[file, text] : files)
        for (auto m = declared.globalMatch(text); m.hasNext();) {
            const auto hit = m.next();
            codes.insert(hit.captured(1), hit.captured(2).toInt());
        }
    ASSERT_GT(codes.size(), 60) << "the error numbers were not found";
    auto codeOf = [&](const QString &Token) { return codes.value(Token, Token.toInt()); };

    QHash<int, QStringList> keys;
    QHash<int, QString> raisedAt;
    for (const auto &[file, text] : files) {
        if (text.contains(QLatin1String("RegisterModuleError(")) || text.contains(QLatin1String("RegisterError("))) {
            for (auto m = byCall.globalMatch(text); m.hasNext();) {
                const auto hit = m.next();
                if (const int c = codeOf(hit.captured(1)))
                    keys[c] << hit.captured(2);
            }
            for (auto m = inTable.globalMatch(text); m.hasNext();) {
                const auto hit = m.next();
                if (const int c = codeOf(hit.captured(1)))
                    keys[c] << hit.captured(2);
            }
        }
        for (auto m = raised.globalMatch(text); m.hasNext();) {
            const auto call = m.next();
            for (auto n = name.globalMatch(call.captured(1)); n.hasNext();) {
                const QString token = n.next().captured(0);
                if (codes.contains(token))
                    raisedAt.insert(codes.value(token), token + QStringLiteral(" (") + file + QLatin1Char(':') +
                                                            lineOf(text, call.capturedStart()) + QLatin1Char(')'));
            }
        }
    }
    ASSERT_GT(keys.size(), 60) << "the registrations were not found";
    ASSERT_GT(raisedAt.size(), 30) << "the notify calls were not found";

    const auto texts = GeneralTexts();
    QStringList bad;
    for (auto it = raisedAt.cbegin(); it != raisedAt.cend(); ++it)
        if (!keys.contains(it.key()))
            bad << QStringLiteral("%1 %2: no message key").arg(QString::number(it.key()), it.value());
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        for (const QString &k : it.value()) {
            const auto t = texts.constFind(k.toLower());
            const QString where = QStringLiteral("%1 %2").arg(QString::number(it.key()), k);
            if (t == texts.constEnd()) {
                bad << where + QStringLiteral(": no text");
                continue;
            }
            for (const QString &s : {t->first, t->second})
                if (s.trimmed().isEmpty() || s.startsWith(QLatin1String("Error Code")))
                    bad << where + QStringLiteral(": \"") + s + QLatin1Char('"');
            if (!hasArabic(t->first) || hasArabic(t->second))
                bad << where + QStringLiteral(": not in both languages");
        }
    bad.sort();
    EXPECT_TRUE(bad.isEmpty()) << bad.size() << " numbers:\n" << bad.join(QLatin1Char('\n')).toStdString();
}
