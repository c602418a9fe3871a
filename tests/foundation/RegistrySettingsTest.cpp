/*
 * Drives the settings store through TAbsRegistryReg and checks what comes back, what lands on disk
 * and what is refused. Values go in with SaveSetting under an application, a section and a name,
 * and come out with GetSetting, whose default also fixes the type expected. The lower-level calls
 * (ReadInteger, GetDataType, WriteString) work on the key last opened with OpenKey, so order
 * matters there. Most tests share one user INI file and stay apart only by using different section
 * names. The last test is separate: it checks that scrambled text and bytes can be turned back
 * with the same key.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include "foundation/config/RegistrySettings.h"
#include "support/TestEnv.h"

namespace {

// The backslash divides directory from file name: the part before it becomes a folder under the
// configuration directory, the part after it the name of the INI file, as userIniFile() spells
// out.
const QString App = QStringLiteral("Qorvex\\Dukanor 1.0");
const QString Sec = QStringLiteral("Databases");

// Builds the expected path by hand instead of asking the store, so a change in where the store
// writes makes the test fail. It relies on XDG_CONFIG_HOME being set; an unset variable gives an
// empty prefix and a path starting at the root.
QString userIniFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Qorvex/Dukanor 1.0.ini");
}

} // namespace

TEST(RegistrySettings, EveryTypeRoundTripsInTheUserIniFile)
{
    TAbsRegistryReg reg;
    reg.SaveSetting(App, Sec, QStringLiteral("SERVER"), QStringLiteral("db.local"));
    reg.SaveSetting(App, Sec, QStringLiteral("Port"), 3307);
    // Above the signed 32-bit range: taken as a signed int it would come back as -16, so the
    // unsigned overload has to keep all 32 bits.
    reg.SaveSetting(App, Sec, QStringLiteral("Flags"), quint32(0xFFFFFFF0u));
    reg.SaveSetting(App, Sec, QStringLiteral("Scale"), 1.25);
    reg.SaveSetting(App, Sec, QStringLiteral("Stamp"), 45651.75); // a date-time is a day number
    reg.SaveSetting(App, Sec, QStringLiteral("Bold"), true);
    reg.SaveSetting(App, Sec, QStringLiteral("Credit"), Money::fromRaw(-123456789));
    // Plain text that looks like the stored form of a number. It must come back as the same text,
    // not as the integer 5.
    reg.SaveSetting(App, Sec, QStringLiteral("Tagged"), QStringLiteral("dword:5"));
    // The explicit length 7 keeps the leading zero byte, at which a plain C string would end, and
    // takes in the literal's closing zero. The last argument then limits what is saved to the
    // first 3 bytes: 00, FF and '#'.
    reg.SaveSetting(App, Sec, QStringLiteral("Bytes"), QByteArray("\x00\xff#..#", 7), 3);

    TAbsRegistryReg again; // a second store reads what the first wrote
    EXPECT_EQ(again.GetSetting(App, Sec, QStringLiteral("SERVER"), QString()), QStringLiteral("db.local"));
    // Saved as SERVER and found as server: value names are matched without regard to case. The
    // default "x" would show up if the lookup failed.
    EXPECT_EQ(again.GetSetting(App, Sec, QStringLiteral("server"), "x"), QStringLiteral("db.local"));
    EXPECT_EQ(again.GetSetting(App, Sec, QStringLiteral("Port"), 0), 3307);
    EXPECT_EQ(again.GetSetting(App, Sec, QStringLiteral("Flags"), quint32(0)), 0xFFFFFFF0u);
    EXPECT_EQ(again.GetSetting(App, Sec, QStringLiteral("Scale"), 0.0), 1.25);
    EXPECT_EQ(again.GetSetting(App, Sec, QStringLiteral("Stamp"), 0.0), 45651.75);
    EXPECT_TRUE(again.GetSetting(App, Sec, QStringLiteral("Bold"), false));
    EXPECT_EQ(again.GetSetting(App, Sec, QStringLiteral("Tagged"), QString()), QStringLiteral("dword:5"));
    // The last argument is an upper limit, not a required size: 100 gives the 3 stored bytes, and
    // 2 on the next line gives only the first two.
    EXPECT_EQ(again.GetSetting(App, Sec, QStringLiteral("Bytes"), QByteArray(), 100), QByteArray("\x00\xff#", 3));
    EXPECT_EQ(again.GetSetting(App, Sec, QStringLiteral("Bytes"), QByteArray(), 2), QByteArray("\x00\xff", 2));
    // ReadCurrency and GetDataType take only a value name, so the key must be open first. Passing
    // false opens the key without creating it.
    ASSERT_TRUE(again.OpenKey(TAbsoluteRegistry::GetKeyName(App, Sec), false));
    EXPECT_EQ(again.ReadCurrency(QStringLiteral("Credit")), Money::fromRaw(-123456789));
    EXPECT_EQ(again.GetDataType(QStringLiteral("Bytes")), rdBinary);
    EXPECT_EQ(again.GetDataType(QStringLiteral("Port")), rdInteger);
    EXPECT_EQ(again.GetDataType(QStringLiteral("Tagged")), rdString);

    // Both stores are still alive at this point, so the file must be on disk without waiting for a
    // destructor to write it.
    EXPECT_TRUE(QFile::exists(userIniFile()));
}

TEST(RegistrySettings, MissingPathGivesDefaultAndCreatesNothing)
{
    TAbsRegistryReg reg;
    // An application name that no other test saves under, so neither its key nor its file can be
    // left over from them.
    const QString app = QStringLiteral("Qorvex\\Nowhere 9");
    EXPECT_EQ(reg.GetSetting(app, Sec, QStringLiteral("SERVER"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(reg.GetSetting(app, Sec, QStringLiteral("Port"), 3306), 3306);
    // The byte limit applies to the default as well: "abc" with a limit of 2 gives "ab".
    EXPECT_EQ(reg.GetSetting(app, Sec, QStringLiteral("X"), QByteArray("abc"), 2), QByteArray("ab"));
    EXPECT_FALSE(reg.KeyExists(TAbsoluteRegistry::GetKeyName(app, Sec)));
    // Reading alone must not leave an empty INI file behind.
    EXPECT_FALSE(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Qorvex/Nowhere 9.ini")));
    EXPECT_FALSE(reg.DeleteSetting(app, Sec, QStringLiteral("SERVER")));
}

TEST(RegistrySettings, ValueOfAnotherTypeGivesDefaultAndStaysStored)
{
    TAbsRegistryReg reg;
    reg.SaveSetting(App, QStringLiteral("Typed"), QStringLiteral("Port"), QStringLiteral("3307"));
    reg.SaveSetting(App, QStringLiteral("Typed"), QStringLiteral("Lang"), 1);
    reg.SaveSetting(App, QStringLiteral("Typed"), QStringLiteral("Scale"), QStringLiteral("1.5"));

    // The stored text "3307" is not converted to a number. The default differs from it by one, so
    // a silent conversion would be noticed.
    EXPECT_EQ(reg.GetSetting(App, QStringLiteral("Typed"), QStringLiteral("Port"), 3306), 3306);
    EXPECT_FALSE(reg.GetSetting(App, QStringLiteral("Typed"), QStringLiteral("Port"), false));
    EXPECT_EQ(reg.GetSetting(App, QStringLiteral("Typed"), QStringLiteral("Lang"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(reg.GetSetting(App, QStringLiteral("Typed"), QStringLiteral("Scale"), 2.0), 2.0);
    // Reading with a default of another type never overwrites what is stored.
    EXPECT_EQ(reg.GetSetting(App, QStringLiteral("Typed"), QStringLiteral("Port"), QString()), QStringLiteral("3307"));
    // The same values read with a default of their own type are still there, which shows the
    // failed reads above changed nothing.
    EXPECT_EQ(reg.GetSetting(App, QStringLiteral("Typed"), QStringLiteral("Lang"), 0), 1);
    EXPECT_EQ(reg.GetSetting(App, QStringLiteral("Typed"), QStringLiteral("Scale"), QString()), QStringLiteral("1.5"));

    ASSERT_TRUE(reg.OpenKey(TAbsoluteRegistry::GetKeyName(App, QStringLiteral("Typed")), false));
    // GetSetting answers a type mismatch with the default, while the Read methods throw. Callers
    // of the Read methods must know the type or handle ERegistryException.
    EXPECT_THROW(reg.ReadInteger(QStringLiteral("Port")), ERegistryException);
    // An integer is not widened either: the stored 1 cannot be read as a floating point number.
    EXPECT_THROW(reg.ReadFloat(QStringLiteral("Lang")), ERegistryException);
}

TEST(RegistrySettings, DeleteSettingRemovesTheValueOnly)
{
    TAbsRegistryReg reg;
    const QString sec = QStringLiteral("Deleting");
    reg.SaveSetting(App, sec, QStringLiteral("A"), QStringLiteral("1"));
    reg.SaveSetting(App, sec, QStringLiteral("B"), QStringLiteral("2"));
    // Deleting ignores case like reading does: "a" removes the value saved as "A". B in the same
    // section has to survive.
    EXPECT_TRUE(reg.DeleteSetting(App, sec, QStringLiteral("a")));
    EXPECT_EQ(reg.GetSetting(App, sec, QStringLiteral("A"), "gone"), QStringLiteral("gone"));
    EXPECT_EQ(reg.GetSetting(App, sec, QStringLiteral("B"), ""), QStringLiteral("2"));
    // The result tells whether there was something to delete, so a second attempt gives false.
    EXPECT_FALSE(reg.DeleteSetting(App, sec, QStringLiteral("A")));
}

TEST(RegistrySettings, SystemScopeIsReadWhenTheUserHasNoValue)
{
    const QString systemDir = testenv::scratchDir() + QStringLiteral("/system-xdg");
    QDir().mkpath(systemDir);
    // The path applies to the whole process and only to QSettings objects created afterwards, so
    // it has to be set before the store and both sys objects are constructed.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemDir);
    {
        // The inner block ends the life of this object, and its destructor writes the values to
        // the file before the store looks for them.
        QSettings sys(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Qorvex"), QStringLiteral("Dukanor 1.0"));
        sys.setValue(QStringLiteral("Machine/AppLng"), QStringLiteral("dword:00000001"));
        sys.setValue(QStringLiteral("Machine/SERVER"), QStringLiteral("central"));
    }
    TAbsRegistryReg reg;
    const QString sec = QStringLiteral("Machine");
    // The user has no AppLng, so the system value is used, and its text form dword:00000001 is
    // read as the integer 1.
    EXPECT_EQ(reg.GetSetting(App, sec, QStringLiteral("AppLng"), 0), 1);
    // Saving goes to the user's file only. The user's value then hides the system one, which the
    // check below finds unchanged.
    reg.SaveSetting(App, sec, QStringLiteral("SERVER"), QStringLiteral("mine"));
    EXPECT_EQ(reg.GetSetting(App, sec, QStringLiteral("SERVER"), QString()), QStringLiteral("mine"));
    QSettings sys(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Qorvex"), QStringLiteral("Dukanor 1.0"));
    EXPECT_EQ(sys.value(QStringLiteral("Machine/SERVER")).toString(), QStringLiteral("central"));
}

TEST(RegistrySettings, KeysAndAccessMask)
{
    EXPECT_EQ(TAbsRegistryReg().Access(), 983103u);
    // Text that is not a number falls back to the same mask as the default constructor; numeric
    // text is taken as the mask itself.
    EXPECT_EQ(TAbsRegistryReg(QStringLiteral("abc")).Access(), 983103u);
    EXPECT_EQ(TAbsRegistryReg(QStringLiteral("131097")).Access(), 131097u);
    // An empty section adds no trailing backslash to the key name.
    EXPECT_EQ(TAbsoluteRegistry::GetKeyName(App, QString()), QStringLiteral("Software\\Qorvex\\Dukanor 1.0"));

    TAbsRegistryReg reg;
    const QString key = TAbsoluteRegistry::GetKeyName(App, QStringLiteral("Tree\\Leaf"));
    EXPECT_FALSE(reg.OpenKey(key, false));
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString(QStringLiteral("V"), QStringLiteral("x"));
    // The parent was never created by name; it exists because Leaf lies under it, and it is found
    // despite the different case. Opening it also replaces Leaf as the current key, so the subkey
    // calls below describe the parent.
    ASSERT_TRUE(reg.OpenKey(TAbsoluteRegistry::GetKeyName(App, QStringLiteral("tree")), false));
    EXPECT_TRUE(reg.HasSubKeys());
    QStringList names;
    reg.GetKeyNames(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("Leaf")});
    // The full key name is passed although the parent is the open key.
    EXPECT_TRUE(reg.DeleteKey(key));
    EXPECT_FALSE(reg.KeyExists(key));
    // With no key open a write has no target, and it must throw instead of going to the key used
    // last.
    reg.CloseKey();
    EXPECT_THROW(reg.WriteInteger(QStringLiteral("V"), 1), ERegistryException);
}

TEST(TextScrambler, UnscramblingGivesTheTextBack)
{
    const TCryptKey key{0x3A1D, 0x7F31, 0xC0DE};
    for (const QString &s : {QString(), QStringLiteral("a"), QStringLiteral("root"),
                             QStringLiteral("\t\n\r"), QStringLiteral("كلمة سر عربية 123")}) {
        const QByteArray scrambled = TextEncrypt(s, key);
        // Scrambling works byte for byte: the result is as long as the UTF-8 text, which for
        // Arabic is longer than its character count.
        EXPECT_EQ(scrambled.size(), s.toUtf8().size());
        // An empty text has nothing to change and a very short one could match by chance, so a
        // difference is demanded only above three characters.
        if (s.size() > 3) {
            EXPECT_NE(scrambled, s.toUtf8());
        }
        EXPECT_EQ(QString::fromUtf8(TextDecrypt(scrambled, key)), s);
        // A wrong key must not give the text back. Empty text stays empty under any key, so it is
        // compared with "x" to keep the inequality meaningful.
        EXPECT_NE(TextDecrypt(scrambled, TCryptKey{1, 2, 3}), s.toUtf8().isEmpty() ? QByteArray("x") : s.toUtf8());
    }
    // Every byte value once, including zero and values that are not valid UTF-8, since TextCrypt
    // has to work on raw bytes as well as text.
    const QByteArray all = [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
        return b;
    }();
    EXPECT_EQ(TextCrypt(TextCrypt(all, key, true), key, false), all);

    char out[3];
    // Four bytes do not fit an output of three, so the call is refused; an exact fit is accepted.
    EXPECT_FALSE(MemoryEncrypt("abcd", 4, out, 3, key));
    EXPECT_TRUE(MemoryEncrypt("abc", 3, out, 3, key));
}
