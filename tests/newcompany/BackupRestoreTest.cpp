// Backup and restore of the demo company after a day's trading, through the menu's own
// entries: the company comes back whole (every table's rows and checksum, every view,
// routine and trigger by its definition, in the list and the streamed form), its documents
// save and post right after; a file cut short, a statement that fails in the middle and a
// cancelled restore each leave the company as it was, with one message that says what
// failed and where; no restore database is left behind. A dump this program wrote before
// dumps held more than tables still restores.

#include <QBuffer>
#include <QTemporaryDir>
#include <QTimer>
#include <map>

#include "DemoDayTest.h"
#include "admin/db/DbToolForms.h"
#include "appcore/admin/ExecLongQuery.h"
#include "foundation/db/DumpFormat.h"
#include "foundation/Money.h"
#include "foundation/db/EngineMySql.h"
#include "stores/docs/StoreDoc.h"
#include "trade/SalePurchDoc.h"
#include "support/TestEnv.h"

namespace backuprestore {

using namespace demoday;

// What a company holds: each table's rows and checksum, each view, routine, trigger and
// event by its definition and the settings it runs under.
struct TCompanyState
{
    std::map<QString, QString> Tables;
    std::map<QString, QString> Objects;
};

class BackupRestoreTest : public DemoDayTest
{
protected:
    void TearDown() override
    {
        // The unit is the program's for this workstation; the next case starts without it.
        FreeEGS_Machine();
        DemoDayTest::TearDown();
    }

    TCompanyState State(const QString &Db)
    {
        TCompanyState s;
        QStringList tables;
        EXPECT_GT(Engine->ExportTablesList(Db, tables), 100);
        for (const QString &t : std::as_const(tables))
            s.Tables[t] = Scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.`%2`").arg(Db, t)) + QLatin1Char(' ')
                          + Engine->GetValue(QStringLiteral("CHECKSUM TABLE `%1`.`%2` EXTENDED").arg(Db, t), 1).toString();
        std::vector<TDbStoredObject> objects;
        EXPECT_TRUE(Engine->ListStoredObjects(Db, objects));
        for (const TDbStoredObject &o : objects)
            s.Objects[o.KindWord() + QLatin1Char(' ') + o.Name] =
                o.SqlMode + QLatin1Char('|') + o.CharsetClient + QLatin1Char('|') + o.CollationConnection
                + QLatin1Char('|') + o.Create;
        return s;
    }
    static void ExpectSame(const TCompanyState &Was, const TCompanyState &Is, const char *What)
    {
        SCOPED_TRACE(What);
        EXPECT_EQ(Was.Tables.size(), Is.Tables.size());
        for (const auto &[t, v] : Was.Tables)
            EXPECT_EQ(Is.Tables.count(t) ? Is.Tables.at(t) : QStringLiteral("(missing)"), v) << "table " << t.toStdString();
        for (const auto &[t, v] : Is.Tables)
            EXPECT_TRUE(Was.Tables.count(t)) << "table " << t.toStdString() << " was not there";
        EXPECT_EQ(Was.Objects.size(), Is.Objects.size());
        for (const auto &[o, v] : Was.Objects)
            EXPECT_EQ(Is.Objects.count(o) ? Is.Objects.at(o) : QStringLiteral("(missing)"), v) << o.toStdString();
    }
    // The databases the program's last restore worked in that are left on the server (its
    // own and the one the old tables went to).
    int RestoreDatabases()
    {
        const QString n = AppBaseEngine->DbEngine()->LastRestoreDatabase();
        EXPECT_TRUE(n.startsWith(QLatin1String(dumpformat::RestoreDbPrefix))) << n.toStdString();
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME IN ('%1', "
                                     "'%1_old')")
                          .arg(n))
            .toInt();
    }

    quint32 ItemId(const char *Code)
    {
        return Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='%1'").arg(QLatin1String(Code))).toUInt();
    }
    template <class T>
    std::unique_ptr<T> Module(int Type)
    {
        auto m = MakeModule<T>(qint16(Type), AppBaseEngine->DbEngine());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        return m;
    }
    // A store receipt of the main store and a credit sale to Al Nakheel (with its e-invoice),
    // each saved by its saver, then the day approved and posted in the program's windows.
    void TradingDay(const char *Step)
    {
        SCOPED_TRACE(Step);
        const qint64 entries = Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")).toLongLong();
        {
            auto m = Module<TStoreModule>(201);
            m->UseStore(1);
            TStoreDoc *d = m->Doc();
            ASSERT_TRUE(d && d->New());
            TStoreDetItem *l = d->Items()->Add(ItemId("1003"));
            ASSERT_NE(l, nullptr);
            l->SetUnitQty(Money::fromString(QStringLiteral("24")));
            l->SetUnitPrice(1.25);
            ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        }
        qint64 sale = 0;
        ASSERT_NO_FATAL_FAILURE(CreditSale(sale));
        ASSERT_NO_FATAL_FAILURE(ExpectSaved(Step, sale));
        ApproveTheDay(false, {"MnuSalesRevew"});
        PostEverything();
        EXPECT_GT(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")).toLongLong(), entries) << "posted";
    }

    // A credit sale of three 1001 to Al Nakheel saved by its saver, with its e-invoice (its id
    // in Sale).
    void CreditSale(qint64 &Sale)
    {
        auto m = Module<TSaleModule>(301);
        m->UseStore(1);
        TSalePurchDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        d->SalesData()->SetCustId(CustomerId().toUInt());
        d->SalesData()->SetDocMan(Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='11'")).toUInt());
        d->Items()->Add(ItemId("1001"))->SetUnitQty(Money::fromString(QStringLiteral("3")));
        d->SalesData()->SetPayDate(d->Data()->DocDate() + 30);
        ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        Sale = d->DocId();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM doc_tax_invoices WHERE DocId=%1").arg(Sale)),
                  QStringLiteral("1"))
            << "the sale's e-invoice";
    }

    // The program notes every window in its list of windows (admn_forms) the first time it
    // opens: the backup and restore windows and the progress window are opened once before
    // the company is looked at, so that what they note is in every backup of the case.
    void OpenToolWindowsOnce()
    {
        for (const char *entry : {"Backup1", "mnuBackup2", "Restore1", "mnuRestore2"}) {
            guitest::onNextModal([](QWidget *w) { w->close(); });
            ClickMenu(QLatin1String(entry));
        }
        delete MakeForm<TFrm_ExecLongQuery>();
        Settle();
        ExpectShown("the tool windows");
    }

    // A backup through the menu: Backup (the list form) or Streamed Backup, into File.
    void Backup(const QString &File, bool Streamed)
    {
        ScopedHook<TAdminSaveFileFunc> save(AdminSaveFileDialog(),
                                            [&](const QString &, const QString &, const QString &) { return File; });
        guitest::onNextModal([](QWidget *w) {
            auto *f = dynamic_cast<TAdmin_FrmDbBackup *>(w);
            ASSERT_NE(f, nullptr) << "not the backup window";
            f->BtnOk->click();
        });
        ClickMenu(QLatin1String(Streamed ? "mnuBackup2" : "Backup1"));
        ExpectShown("the backup", {}, {QStringLiteral("Database Backup completed")});
        ASSERT_TRUE(QFile::exists(File));
    }
    // A restore through the menu: Restore (the whole file read first) or Streamed Restore.
    // The messages it showed in Said.
    bool Restore(const QString &File, bool Streamed, QStringList *Said = nullptr)
    {
        ScopedHook<TAdminOpenFileFunc> pick(AdminOpenFileDialog(),
                                            [&](const QString &, const QString &, const QString &) { return File; });
        guitest::onNextModal([](QWidget *w) {
            auto *f = dynamic_cast<TAdmin_FrmDbRestore *>(w);
            ASSERT_NE(f, nullptr) << "not the restore window";
            f->BtnOk->click();
            if (f->isVisible())
                f->close();
        });
        ClickMenu(QLatin1String(Streamed ? "mnuRestore2" : "Restore1"));
        const bool ok = Shown.contains(QStringLiteral("Database Restore completed"));
        if (Said)
            *Said = Shown;
        Shown.clear();
        Settle();
        return ok;
    }
    static QByteArray Read(const QString &File)
    {
        QFile f(File);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << File.toStdString();
        return f.readAll();
    }
    static void Write(const QString &File, const QByteArray &Bytes)
    {
        QFile f(File);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << File.toStdString();
        f.write(Bytes);
    }

    // The dump this program wrote before its dumps held more than tables: every name SHOW
    // TABLES gives (views too, as tables: their definition and their rows) in its order;
    // Separators: the streamed form, else the list form's lines. Target: the database its
    // header names.
    QByteArray OlderDump(bool Separators, const QString &Target)
    {
        const QString sep = QString::fromLatin1(dumpformat::DefaultSeparator);
        {
            // The engine writes separator lines once a streamed dump has set its separator.
            QBuffer warm;
            warm.open(QIODevice::ReadWrite);
            Engine->ExportDb(DbName, &warm, QString(), sep, true);
        }
        QStringList head{dumpformat::HeaderRule(), QStringLiteral("# Exported By :TEngineMySql"),
                         QStringLiteral("# Application :Dukanor"), QStringLiteral("# Server      :127.0.0.1"),
                         QStringLiteral("# Exported At :1/2/25 10:00:00 AM")};
        if (Separators)
            head << QStringLiteral("# QueryCount  :xxxxxxxxxxx") << QStringLiteral("# CustomSep   :") + sep;
        head << dumpformat::HeaderRule() << QString() << QStringLiteral("SET FOREIGN_KEY_CHECKS=0;")
             << QStringLiteral("SET NAMES utf8mb4;") << QStringLiteral("SET GLOBAL max_allowed_packet=16777216;")
             << QString() << QStringLiteral("DROP DATABASE IF EXISTS `%1`;").arg(Target)
             << QStringLiteral("CREATE DATABASE `%1`;").arg(Target) << QStringLiteral("USE `%1`;").arg(Target);
        QStringList names;
        auto rs = Engine->CreateRecordSet(DbName, QStringLiteral("SHOW TABLES"));
        for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
            names << rs->GetFieldValue(0).toString();
        EXPECT_GT(names.size(), 100);
        if (!Separators) {
            QStringList items{head.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")};
            for (const QString &t : std::as_const(names)) {
                EXPECT_GE(Engine->ExportTable(DbName, t, items, true), 0) << t.toStdString();
                items << dumpformat::HeaderRule() << QStringLiteral(" ");
            }
            items << Engine->GetDbExportStringEnd();
            return items.join(QLatin1Char('\n')).toUtf8();
        }
        QBuffer b;
        b.open(QIODevice::ReadWrite);
        b.write((head.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + dumpformat::HeaderRule()
                 + QStringLiteral("\r\n\r\n# ") + sep + QStringLiteral("\r\n"))
                    .toUtf8());
        qint64 count = 1;
        for (const QString &t : std::as_const(names)) {
            const int n = Engine->ExportTable(DbName, t, &b, true);
            EXPECT_GE(n, 1) << t.toStdString();
            count += n;
            b.write((dumpformat::HeaderRule() + QStringLiteral("\r\n \r\n")).toUtf8());
        }
        b.write(Engine->GetDbExportStringEnd().toUtf8() + "\r\n");
        EXPECT_TRUE(dumpformat::UpdateQueryCount(count, b));
        return b.data();
    }

    QTemporaryDir Files;
};

// A day's trading, then Backup and Restore of the company (the streamed pair, then the list
// form): every table, view and routine comes back as it was, and the documents save and
// post right after.
TEST_P(BackupRestoreTest, TheCompanyComesBackWholeAndTradesOn)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    ASSERT_NO_FATAL_FAILURE(MakeEinvoiceUnit());
    ASSERT_NO_FATAL_FAILURE(TradingDay("the first day"));
    OpenToolWindowsOnce();
    // The demo's "No type" customer type keeps its id 0.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM saf_clients_types WHERE CTypeId=0")), QStringLiteral("1"));
    const TCompanyState day = State(DbName);
    for (const char *n : {"PROCEDURE RebuildDocstock", "PROCEDURE ZatcaTakeChainRow", "PROCEDURE ZatcaStoreInChain",
                          "VIEW acc_cost_details", "VIEW acc_entry_details"})
        EXPECT_TRUE(day.Objects.count(QLatin1String(n))) << n;

    for (const bool streamed : {true, false}) {
        SCOPED_TRACE(streamed ? "streamed" : "list");
        const QString file = Files.filePath(streamed ? QStringLiteral("streamed.sql") : QStringLiteral("list.sql"));
        ASSERT_NO_FATAL_FAILURE(Backup(file, streamed));
        const QByteArray dump = Read(file);
        // Definers stay out of the file: it restores under any account.
        EXPECT_FALSE(dump.contains("DEFINER=`"));
        // Something changes after the backup; the restore takes it back.
        ASSERT_GT(Exec(QStringLiteral("DELETE FROM acc_entry_det_cc")), -1);
        ASSERT_GT(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL='changed' WHERE ItemCode='1001'")), 0);
        ASSERT_GE(Exec(QStringLiteral("DROP VIEW acc_cost_details")), 0);
        QStringList said;
        EXPECT_TRUE(Restore(file, streamed, &said)) << said.join(QLatin1Char('|')).toStdString();
        ExpectSame(day, State(DbName), streamed ? "after the streamed restore" : "after the restore of the list form");
        EXPECT_EQ(RestoreDatabases(), 0);
    }
    // The list form and the streamed form hold the same statements.
    const QByteArray a = Read(Files.filePath(QStringLiteral("streamed.sql")));
    const QByteArray b = Read(Files.filePath(QStringLiteral("list.sql")));
    EXPECT_EQ(a.mid(a.indexOf("# QueryCount")), b.mid(b.indexOf("# QueryCount")));

    // The next start finds the company as it left it: a store receipt, a sale with its
    // e-invoice and the day's posting save at once.
    StopProgram();
    StartProgram();
    ExpectShown("the start after the restore");
    ASSERT_NO_FATAL_FAILURE(TradingDay("the day after the restore"));
}

// A restore that would take away documents saved after its backup says so before the company
// changes: how many of each type and the last number, and that their e-invoices' numbers,
// counters and chain are issued again; No keeps the company as it is (the sale and its
// e-invoice stay), Yes restores. A backup with nothing saved after it asks nothing more.
TEST_P(BackupRestoreTest, ARestoreSaysWhichDocumentsItTakesAway)
{
    StartProgram();
    ExpectShown("log-in");
    ASSERT_NO_FATAL_FAILURE(MakeEinvoiceUnit());
    OpenToolWindowsOnce();
    const QString file = Files.filePath(QStringLiteral("before-the-sale.sql"));
    ASSERT_NO_FATAL_FAILURE(Backup(file, true));
    QStringList said;
    EXPECT_TRUE(Restore(file, true, &said));
    EXPECT_EQ(said, QStringList{QStringLiteral("Database Restore completed")}) << "nothing to take away, nothing asked";

    qint64 sale = 0;
    ASSERT_NO_FATAL_FAILURE(CreditSale(sale));
    Shown.clear();
    const QString number = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(sale));
    ASSERT_FALSE(number.isEmpty());
    const QString docs = Scalar(QStringLiteral("SELECT COUNT(*) FROM docs"));
    for (const TMsgBoxButton answer : {msbNo, msbYes}) {
        SCOPED_TRACE(answer == msbYes ? "Yes" : "No");
        QStringList asked, inFront;
        Answer = [&](const QString &Text, TMsgBoxButtons Buttons) {
            if (!Buttons.contains(msbNo))
                return msbOk;
            asked << Text;
            // The question is the window in front: the restore's progress box, kept above the
            // other windows, has stepped aside.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                    inFront << w->objectName();
            return answer;
        };
        const bool restored = Restore(file, true, &said);
        Answer = nullptr;
        ASSERT_EQ(asked.size(), 1) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(inFront.isEmpty()) << "in front of the question: " << inFront.join(QLatin1Char(',')).toStdString();
        for (const QString &part : {QStringLiteral("Sales invoice: 1 document(s), the last numbered ") + number + QLatin1Char('.'),
                                    QStringLiteral("E-invoices were issued for 1 of them"),
                                    QStringLiteral("numbers, counters and chain are issued again"),
                                    QStringLiteral("may refuse")})
            EXPECT_TRUE(asked[0].contains(part)) << part.toStdString() << " not in " << asked[0].toStdString();
        EXPECT_EQ(restored, answer == msbYes) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(said.size(), answer == msbYes ? 2 : 1) << "no failure told for a No: " << said.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(RestoreDatabases(), 0);
        const QString kept = Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocId=%1").arg(sale));
        EXPECT_EQ(kept, answer == msbYes ? QStringLiteral("0") : QStringLiteral("1"));
        if (answer == msbNo) {
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs")), docs);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM doc_tax_invoices WHERE DocId=%1").arg(sale)),
                      QStringLiteral("1"));
        }
    }
}

// A file cut at half its bytes, a statement refused in the middle and a restore cancelled
// by the user: each leaves the company as it was and says what failed and where, in the
// user's language; no restore database is left.
TEST_P(BackupRestoreTest, AFailedRestoreLeavesTheCompanyAsItWas)
{
    StartProgram();
    ExpectShown("log-in");
    OpenToolWindowsOnce();
    const QString file = Files.filePath(QStringLiteral("whole.sql"));
    ASSERT_NO_FATAL_FAILURE(Backup(file, true));
    const QByteArray whole = Read(file);
    const TCompanyState was = State(DbName);
    const qint64 count = whole.mid(whole.indexOf("# QueryCount  :") + 15, 11).toLongLong();
    ASSERT_GT(count, 100);

    // Cut at half its bytes: refused before anything runs, in both forms.
    const QString cut = Files.filePath(QStringLiteral("cut.sql"));
    Write(cut, whole.left(whole.size() / 2));
    for (const bool streamed : {true, false}) {
        QStringList said;
        EXPECT_FALSE(Restore(cut, streamed, &said));
        ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("Nothing was restored: the file is not a whole backup")))
            << said[0].toStdString();
        ExpectSame(was, State(DbName), "a file cut at half");
    }

    // A statement in the middle that the server refuses: the statements before it ran, but
    // into a database of the restore's own.
    const QByteArray sep = "\r\n# {(QXC)}\r\n";
    qsizetype at = 0;
    for (qint64 n = 0; n < count / 2; ++n)
        at = whole.indexOf(sep, at) + sep.size();
    const qsizetype next = whole.indexOf(sep, at);
    QByteArray broken = whole;
    broken.replace(at, next - at, "INSERT INTO `no_such_table` VALUES (1);");
    const QString refused = Files.filePath(QStringLiteral("refused.sql"));
    Write(refused, broken);
    for (const bool streamed : {true, false}) {
        QStringList said;
        EXPECT_FALSE(Restore(refused, streamed, &said));
        ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(said[0].startsWith(
            QStringLiteral("Nothing was restored: the company database %1 is as it was.\\nThe database server refused "
                           "statement %2 of %3 (rows of the table no_such_table).")
                .arg(DbName, QString::number(count / 2 + 1), QString::number(count))))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("1146"))) << said[0].toStdString();
        ExpectSame(was, State(DbName), "a statement refused");
        EXPECT_EQ(RestoreDatabases(), 0);
    }

    // Cancel pressed in the progress window after some 40 statements.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<TFrm_ExecLongQuery *>(w); f && f->isVisible() && f->QueriesDone >= 40) {
                f->BtnCancel->click();
                press.stop();
            }
    });
    press.start(0);
    QStringList said;
    EXPECT_FALSE(Restore(file, true, &said));
    press.stop();
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("The restore was cancelled at statement"))) << said[0].toStdString();
    ExpectSame(was, State(DbName), "a cancelled restore");
    EXPECT_EQ(RestoreDatabases(), 0);

    // In Arabic the same failure says so in Arabic.
    StopProgram();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    AppBaseHelper->SetLang(loArabic);
    WorkLang = loArabic;
    Shown.clear();
    EXPECT_FALSE(Restore(refused, true, &said));
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("لم يُسترجع شيء: قاعدة بيانات الشركة %1 كما كانت.\\nرفض خادم قاعدة "
                                                  "البيانات الأمر %2 من %3 (بيانات الجدول no_such_table).")
                                       .arg(DbName, QString::number(count / 2 + 1), QString::number(count))))
        << said[0].toStdString();
    AppBaseHelper->SetLang(loLatin);
    WorkLang = loLatin;
    ExpectSame(was, State(DbName), "in Arabic");
}

// A backup this program wrote before its dumps held views and routines (its views written
// as tables, with their rows), streamed or as the list form's lines, restores: the tables
// come back with their rows, the views are made after the tables without rows of their
// own, and the company keeps its routines; a store receipt, a sale and the posting save
// after it.
TEST_P(BackupRestoreTest, AnOlderBackupStillRestores)
{
    StartProgram();
    ExpectShown("log-in");
    ASSERT_NO_FATAL_FAILURE(MakeEinvoiceUnit());
    OpenToolWindowsOnce();
    const TCompanyState was = State(DbName);
    for (const bool streamed : {true, false}) {
        SCOPED_TRACE(streamed ? "streamed" : "list");
        const QString file = Files.filePath(QStringLiteral("older.sql"));
        Write(file, OlderDump(streamed, DbName));
        ASSERT_GT(Exec(QStringLiteral("UPDATE stor_items SET ItemNameL='changed' WHERE ItemCode='1001'")), 0);
        QStringList said;
        EXPECT_TRUE(Restore(file, streamed, &said)) << said.join(QLatin1Char('|')).toStdString();
        ExpectSame(was, State(DbName), "an older backup");
        EXPECT_EQ(RestoreDatabases(), 0);
    }
    StopProgram();
    StartProgram();
    ExpectShown("the start after the restore");
    ASSERT_NO_FATAL_FAILURE(TradingDay("after an older backup"));

    // Restored as a company that is not there yet, an older backup gives one without its
    // routines; its first start makes them, and it trades.
    StopProgram();
    const QString company = DbName;
    const QString other = DbName + QStringLiteral("_older");
    const QString file = Files.filePath(QStringLiteral("other.sql"));
    Write(file, OlderDump(true, other));
    {
        QBuffer in;
        in.setData(Read(file));
        in.open(QIODevice::ReadOnly);
        qint64 count = 0;
        ASSERT_TRUE(Engine->RestoreDb(&in, count)) << Engine->LastRestoreFailure().ErrMsg.toStdString();
    }
    std::vector<TDbStoredObject> objects;
    ASSERT_TRUE(Engine->ListStoredObjects(other, objects));
    EXPECT_TRUE(std::none_of(objects.begin(), objects.end(),
                             [](const TDbStoredObject &o) { return o.Kind == TDbStoredObject::okProcedure; }));
    DbName = other;
    ASSERT_TRUE(Engine->OpenDatabase(other));
    StartProgram();
    ExpectShown("the first start of the restored company");
    const TCompanyState started = State(other);
    for (const auto &[name, definition] : was.Objects)
        EXPECT_TRUE(started.Objects.count(name)) << name.toStdString() << " was not made again";
    ASSERT_NO_FATAL_FAILURE(TradingDay("in the restored company"));
    StopProgram();
    DbName = company;
    ASSERT_TRUE(Engine->OpenDatabase(company));
    Exec(QStringLiteral("DROP DATABASE `%1`").arg(other));
}

INSTANTIATE_TEST_SUITE_P(English, BackupRestoreTest, ::testing::Values(loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &) { return std::string("English"); });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(BackupRestoreTest);

} // namespace backuprestore
