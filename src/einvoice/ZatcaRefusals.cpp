/*
 * Keeps two notices of the main window in step with what the database holds: one for the branch's
 * refused e-invoices not yet looked at, one for sales of the closed period still lacking an
 * accepted e-invoice. Each run of TellZatcaRefusals works both out afresh by query and then posts
 * or withdraws them, so no count is carried between runs. When the refusals have been displayed,
 * ZatcaRefusalsShown sets their Seen mark and runs the same work again, which is how a notice
 * shrinks or goes away. The Seen column has to exist before any of these statements names it,
 * hence the checks made first.
 */
#include "einvoice/ZatcaRefusals.h"

#include <QHash>
#include <QStringList>

#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainNotices.h"
#include "documents/CustomModule.h"
#include "einvoice/ZatcaSettings.h"
#include "einvoice/forms/ZatcaRepForms.h"
#include "foundation/DbObject.h"
#include "foundation/SqlIdent.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"

namespace {

// Posting, withdrawing and registering the source all use this one key, so they reach the same
// notice.
const QString NoticeKey = QStringLiteral("ZatcaRefused");
// A key of its own lets this notice stand or go independently of the other.
const QString ClosedNoticeKey = QStringLiteral("ZatcaClosedPeriod");
// The sales named in the notice; the rest are counted.
constexpr int NamedAtMost = 10;

// A missing and a disconnected engine both come back as null, so callers test one pointer.
TAbstractDbEngine *engine()
{
    TAbstractDbEngine *e = WorkDbEngine;
    return e && e->Connected() ? e : nullptr;
}

// Whether the company's database keeps the refusals' "seen" marks (an older one that the
// start-up has not brought up to date does not), asked once per database without an error.
bool keepsMarks(TDbObject &Db)
{
    static QHash<QString, bool> known;
    const QString name = Db.DbEngine() ? Db.DbEngine()->CurrentDb() : QString();
    if (name.isEmpty())
        return false;
    // Only a remembered yes is final. A remembered no is asked again on the next call, so a column
    // added while the program runs is noticed.
    if (const auto it = known.constFind(name); it != known.constEnd() && it.value())
        return true;
    const QVariant n = Db.GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                                                  "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='doc_tax_invoices' AND "
                                                  "COLUMN_NAME='Seen'"));
    const bool has = n.isValid() && n.toInt() > 0;
    known.insert(name, has);
    return has;
}

// Whether the closed period's database keeps the marks too.
bool closedKeepsMarks(TDbObject &Db, const QString &Closed)
{
    // Closed goes into the statement as quoted text, so it must already have passed
    // IsSafeIdentifier, as it has in both callers.
    const QVariant n = Db.GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                                                  "TABLE_SCHEMA='%1' AND TABLE_NAME='doc_tax_invoices' AND "
                                                  "COLUMN_NAME='Seen'")
                                       .arg(Closed));
    return n.isValid() && n.toInt() > 0;
}

int branch()
{
    const int b = AppBaseHelper ? int(AppBaseHelper->WorkUser().UserBranch) : 0;
    // A user without a positive branch number counts as one of branch 1.
    return b > 0 ? b : 1;
}

// The window Documents not Sent, its list shown.
void openNotSent()
{
    QWidget *w = AppBaseHelper ? AppBaseHelper->ShowFormX(QStringLiteral("TFrm_ZatcaNotSentDocs"),
                                                          ApplicationMainForm(), 0)
                               : nullptr;
    // The cast gives null both for no window and for one of another class; then nothing is
    // displayed.
    if (auto *f = dynamic_cast<TFrm_ZatcaNotSentDocs *>(w))
        f->DoDisplay();
}

} // namespace

namespace {

// The sales of the branch that the period closed before this one holds without an e-invoice
// the authority accepted: kept by a suspended unit, waiting to be sent, or refused and not
// yet looked at. Told until that period has made and sent them (or the refusals were
// looked at), with where they are sent from.
void tellClosedPeriod(TAbstractDbEngine *E)
{
    if (!E || !AppBaseHelper || AppBaseHelper->WorkUser().UserId == 0) {
        MainNotices().Withdraw(ClosedNoticeKey);
        return;
    }
    const QString closed = ZatcaClosedPeriodDb(E);
    TDbObject db(E);
    if (closed.isEmpty() || !closedKeepsMarks(db, closed)) {
        MainNotices().Withdraw(ClosedNoticeKey);
        return;
    }
    const QString in = closed + QLatin1Char('.');
    // The left joins keep sales that have no e-invoice row. For those t.State is NULL and the
    // first two conditions fail, so they count only when zatca_egs_kept holds them; a sale in
    // neither table is left out. Sales dated after the closed period's EndDate are left out too.
    auto rs = db.CreateRecordSet(
        QStringLiteral("SELECT d.DocCode FROM %1docs AS d LEFT JOIN %1doc_tax_invoices AS t ON t.DocId=d.DocId LEFT "
                       "JOIN %1zatca_egs_kept AS k ON k.DocId=d.DocId WHERE (d.BranchId=%2) AND ((t.State=0) OR "
                       "(t.State=2 AND t.Seen=0) OR (t.DocId IS NULL AND k.DocId IS NOT NULL)) AND (d.DocDate <= (SELECT "
                       "SettingValue FROM %1admn_settings WHERE SettingName='EndDate')) ORDER BY d.DocId")
            .arg(in, QString::number(branch())));
    // A failed query says nothing about the sales, so the notice stays as it was; only a real
    // count of zero withdraws it.
    if (!rs)
        return;
    // The query has no LIMIT, so this is the full number. With 12 sales the loop below names ten,
    // "..." follows, and the text still says 12.
    const qint64 count = rs->RowCount();
    if (count == 0) {
        MainNotices().Withdraw(ClosedNoticeKey);
        return;
    }
    QStringList codes;
    for (qint64 r = 0; r < count && r < NamedAtMost && rs->MoveTo(r); ++r)
        codes << rs->GetFieldValue(0).toString();
    if (count > NamedAtMost)
        codes << QStringLiteral("...");
    QString name = closed;
    // The prefix is dropped for display only; the query above needed the full name.
    if (name.startsWith(AppConsts::DbId, Qt::CaseInsensitive))
        name = name.mid(AppConsts::DbId.size());
    TMainNotice n;
    n.Key = ClosedNoticeKey;
    n.Text = FormatModuleMsg(ZatcaUserText("ZatcaClosedPeriodNotice",
                                           "The closed period \"%s\" holds %s sales without an e-invoice the tax "
                                           "authority accepted (kept, waiting or refused): %s. Their e-invoices are "
                                           "made and sent from that period: log in to it, clear \"Suspend work\" in "
                                           "its unit's settings where it is ticked, and send them from its Documents "
                                           "not Sent."),
                             {name, QString::number(count), codes.join(QStringLiteral(", "))});
    n.Action = ZatcaUserText("ZatcaOpenNotSent", "Documents not Sent");
    n.Open = [] { openNotSent(); };
    MainNotices().Post(n);
}

} // namespace

void TellZatcaRefusals()
{
    TAbstractDbEngine *e = engine();
    // Runs before the checks below, so the closed period's notice is worked out even when this
    // database has no marks. A null engine makes it withdraw its notice.
    tellClosedPeriod(e);
    if (!e || !AppBaseHelper || AppBaseHelper->WorkUser().UserId == 0) {
        MainNotices().Withdraw(NoticeKey);
        return;
    }
    TDbObject db(e);
    if (!keepsMarks(db)) {
        MainNotices().Withdraw(NoticeKey);
        return;
    }
    // The branch's own, as Documents not Sent lists them.
    const QString from = QStringLiteral(" FROM doc_tax_invoices AS t INNER JOIN docs AS d ON d.DocId=t.DocId WHERE "
                                        "(t.State=2) AND (t.Seen=0) AND (d.BranchId=%1)")
                             .arg(branch());
    // The count and the list of codes share one FROM and WHERE, so both select the same sales.
    const QVariant n0 = db.GetValue(QStringLiteral("SELECT COUNT(*)") + from);
    if (!n0.isValid())
        return;
    const qint64 count = n0.toLongLong();
    if (count == 0) {
        MainNotices().Withdraw(NoticeKey);
        return;
    }
    QStringList codes;
    // Reads at most ten codes, since the total is already known from the count.
    auto rs = db.CreateRecordSet(QStringLiteral("SELECT d.DocCode") + from + QStringLiteral(" ORDER BY t.DocId LIMIT ") +
                                 QString::number(NamedAtMost));
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
        codes << rs->GetFieldValue(0).toString();
    // Reached with no codes when the list could not be read; codes.first() below needs at least
    // one.
    if (codes.isEmpty())
        return;
    if (count > NamedAtMost)
        codes << QStringLiteral("...");
    TMainNotice n;
    n.Key = NoticeKey;
    n.Text = count == 1
                 ? FormatModuleMsg(ZatcaUserText("ZatcaRefusedNotice",
                                                 "The tax authority refused the e-invoice of sale %s. Its reasons are "
                                                 "in the window Documents not Sent (VAT and E-invoicing > Documents "
                                                 "not Sent)."),
                                   {codes.first()})
                 : FormatModuleMsg(ZatcaUserText("ZatcaRefusedNoticeMany",
                                                 "The tax authority refused the e-invoices of %s sales: %s. Their "
                                                 "reasons are in the window Documents not Sent (VAT and E-invoicing > "
                                                 "Documents not Sent)."),
                                   {QString::number(count), codes.join(QStringLiteral(", "))});
    n.Action = ZatcaUserText("ZatcaOpenNotSent", "Documents not Sent");
    n.Open = [] { openNotSent(); };
    MainNotices().Post(n);
}

void ZatcaRefusalsShown(const QList<qint64> &DocIds, const QString &Db)
{
    TAbstractDbEngine *e = engine();
    // Db is joined into the UPDATE as a bare name, so it is checked here; an empty one means the
    // current database.
    if (DocIds.isEmpty() || !e || (!Db.isEmpty() && !IsSafeIdentifier(Db)))
        return;
    TDbObject db(e);
    if (Db.isEmpty() ? !keepsMarks(db) : !closedKeepsMarks(db, Db))
        return;
    QStringList ids;
    // The ids must be as stored: GetEgsNotSentDocsSql lists the closed period's as negatives,
    // which would match no row here.
    for (qint64 id : DocIds)
        ids << QString::number(id);
    // The State condition leaves waiting e-invoices unmarked even if their ids are passed, so a
    // later refusal is still told.
    db.ExecuteSimpleQuery(QStringLiteral("UPDATE %2doc_tax_invoices SET Seen=1 WHERE (State=2) AND (Seen=0) AND DocId "
                                         "IN (%1)")
                              .arg(ids.join(QLatin1Char(',')), Db.isEmpty() ? QString() : Db + QLatin1Char('.')));
    // Counts again from the database rather than from DocIds, so refusals not in the list, or not
    // marked because the update failed, are still told.
    TellZatcaRefusals();
}

// One source serves both notices, because TellZatcaRefusals also works out the closed period's.
void RegisterZatcaRefusalNotice() { MainNotices().AddSource(NoticeKey, [] { TellZatcaRefusals(); }); }
