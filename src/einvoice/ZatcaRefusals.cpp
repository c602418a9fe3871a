#include "einvoice/ZatcaRefusals.h"

#include <QHash>
#include <QStringList>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainNotices.h"
#include "documents/CustomModule.h"
#include "einvoice/ZatcaSettings.h"
#include "einvoice/forms/ZatcaRepForms.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"

namespace {

const QString NoticeKey = QStringLiteral("ZatcaRefused");
// The sales named in the notice; the rest are counted.
constexpr int NamedAtMost = 10;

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
    if (const auto it = known.constFind(name); it != known.constEnd() && it.value())
        return true;
    const QVariant n = Db.GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                                                  "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='doc_tax_invoices' AND "
                                                  "COLUMN_NAME='Seen'"));
    const bool has = n.isValid() && n.toInt() > 0;
    known.insert(name, has);
    return has;
}

int branch()
{
    const int b = AppBaseHelper ? int(AppBaseHelper->WorkUser().UserBranch) : 0;
    return b > 0 ? b : 1;
}

// The window Documents not Sent, its list shown.
void openNotSent()
{
    QWidget *w = AppBaseHelper ? AppBaseHelper->ShowFormX(QStringLiteral("TFrm_ZatcaNotSentDocs"),
                                                          ApplicationMainForm(), 0)
                               : nullptr;
    if (auto *f = dynamic_cast<TFrm_ZatcaNotSentDocs *>(w))
        f->DoDisplay();
}

} // namespace

void TellZatcaRefusals()
{
    TAbstractDbEngine *e = engine();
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
    const QVariant n0 = db.GetValue(QStringLiteral("SELECT COUNT(*)") + from);
    if (!n0.isValid())
        return;
    const qint64 count = n0.toLongLong();
    if (count == 0) {
        MainNotices().Withdraw(NoticeKey);
        return;
    }
    QStringList codes;
    auto rs = db.CreateRecordSet(QStringLiteral("SELECT d.DocCode") + from + QStringLiteral(" ORDER BY t.DocId LIMIT ") +
                                 QString::number(NamedAtMost));
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
        codes << rs->GetFieldValue(0).toString();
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

void ZatcaRefusalsShown(const QList<qint64> &DocIds)
{
    TAbstractDbEngine *e = engine();
    if (DocIds.isEmpty() || !e)
        return;
    TDbObject db(e);
    if (!keepsMarks(db))
        return;
    QStringList ids;
    for (qint64 id : DocIds)
        ids << QString::number(id);
    db.ExecuteSimpleQuery(QStringLiteral("UPDATE doc_tax_invoices SET Seen=1 WHERE (State=2) AND (Seen=0) AND DocId IN "
                                         "(%1)")
                              .arg(ids.join(QLatin1Char(','))));
    TellZatcaRefusals();
}

void RegisterZatcaRefusalNotice() { MainNotices().AddSource(NoticeKey, [] { TellZatcaRefusals(); }); }
