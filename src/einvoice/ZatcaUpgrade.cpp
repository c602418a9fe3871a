#include "einvoice/ZatcaUpgrade.h"

#include "einvoice/EgsSecrets.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/JsonApiRequest.h"
#include "einvoice/ZatcaSettings.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/StoreDetSerials.h"

namespace {

// Whether a phase column, as an older version wrote it, holds a private key and a key or
// secret that is not sealed. A column without a key is left alone: nothing of it is read.
bool holdsOpenSecrets(const QString &Column)
{
    const QByteArray raw = QByteArray::fromBase64(Column.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const TJsonDoc doc = TJsonDoc::parse(raw.constData(), raw.constData() + raw.size(), nullptr, false);
    if (raw.isEmpty() || doc.is_discarded() || !doc.is_object())
        return false;
    auto open = [&doc](const char *Name) {
        const QString v = JsonMemberTextCI(doc, QString::fromLatin1(Name));
        return !v.isEmpty() && !EgsSecrets::IsSealed(v);
    };
    if (JsonMemberTextCI(doc, QStringLiteral("PrivateKey")).isEmpty())
        return false;
    // The production secret counts only beside a production certificate, as it is read.
    return open("PrivateKey") || open("ComplianceSecret") ||
           (open("ProdSecret") && !JsonMemberTextCI(doc, QStringLiteral("ProdCert")).isEmpty());
}

} // namespace

bool ZatcaUnitsHoldOpenSecrets(TDbObject *Db, bool *Failed)
{
    if (Failed)
        *Failed = false;
    auto rs = Db ? Db->CreateRecordSet(QStringLiteral("SELECT Developer, Simulation, Production FROM zatca_egs_data"))
                 : nullptr;
    if (!rs || Db->ErrorNo() != 0) {
        if (Failed)
            *Failed = true;
        return false;
    }
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        for (int i = 0; i < 3; ++i)
            if (holdsOpenSecrets(rs->GetFieldValue(i).toString()))
                return true;
    return false;
}

bool ZatcaSealOlderUnitSecrets(TDbObject *Db, QString *Error)
{
    auto rs = Db->CreateRecordSet(QStringLiteral("SELECT Idx, Developer, Simulation, Production FROM zatca_egs_data"));
    if (!rs || Db->ErrorNo() != 0)
        return false;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        QString columns[3];
        bool changed = false;
        for (int i = 0; i < 3; ++i) {
            columns[i] = rs->GetFieldValue(i + 1).toString();
            if (!holdsOpenSecrets(columns[i]))
                continue;
            // Read as the unit reads it and written as a save writes it: sealed.
            TZatcaEgsPhaseData phase(i);
            phase.DecodeData(columns[i]);
            QString error;
            if (!phase.EncodeData(columns[i], error)) {
                if (Error)
                    *Error = ZatcaUserText("ZatcaOlderSecretsOpen",
                                           "The private keys and secrets of an e-invoicing unit set up by an older "
                                           "version are kept unsealed until this is mended:")
                             + QLatin1Char('\n') + error;
                return false;
            }
            changed = true;
        }
        if (!changed)
            continue;
        const QString sql = MakeUpdateSql(QStringLiteral("zatca_egs_data"), QStringLiteral("Developer, Simulation, Production"),
                                          QStringLiteral("1,1,1"),
                                          QStringLiteral("(Idx=%1)").arg(rs->GetFieldValue(0).toLongLong()),
                                          {columns[0], columns[1], columns[2]});
        if (Db->ExecuteSimpleQuery(sql) < 0 || Db->ErrorNo() != 0)
            return false;
    }
    return true;
}

namespace {

// How many of the table's columns have that name (-1 when it cannot be told).
int columnCount(TDbObject *Db, const char *Table, const char *Column)
{
    const QVariant has = Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                                                     "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='%1' AND COLUMN_NAME='%2'")
                                          .arg(QLatin1String(Table), QLatin1String(Column)));
    return has.isValid() && Db->ErrorNo() == 0 ? has.toInt() : -1;
}

bool exec(TDbObject *Db, const QString &Sql) { return Db->ExecuteSimpleQuery(Sql) >= 0 && Db->ErrorNo() == 0; }

} // namespace

bool ZatcaUpgradeDb(TDbObject *Db, QString *Error)
{
    if (!Db)
        return false;
    // The invoice numbers of rows stored before the column existed are filled in once, after
    // the script added it.
    const int numbered = columnCount(Db, "doc_tax_invoices", "InvNo");
    if (numbered < 0)
        return false;
    const bool fillNumbers = numbered == 0 && columnCount(Db, "doc_tax_invoices", "DocId") > 0;
    const QString sql = SchemaPartSql(QStringLiteral("10_einvoice.sql"));
    if (sql.isEmpty() || ExecuteSchemaScript(Db, sql) < 0 || Db->ErrorNo() != 0)
        return false;
    // The texts of e-invoicing (sending, the key file, refusals), for a company made before they existed.
    const QString texts = MakeDbPartSql(QStringLiteral("seed/10_einvoice_sending.sql"));
    if (texts.isEmpty() || Db->ExecuteScript(texts) < 0 || Db->ErrorNo() != 0)
        return false;
    if (fillNumbers && !exec(Db, QStringLiteral("UPDATE doc_tax_invoices AS t INNER JOIN docs AS d ON d.DocId=t.DocId "
                                                "SET t.InvNo=d.DocCode WHERE t.InvNo=''")))
        return false;
    const int settings = columnCount(Db, "zatca_egs_data", "UnitSettings");
    if (settings < 0)
        return false;
    if (settings == 0 && !exec(Db, QStringLiteral("ALTER TABLE zatca_egs_data ADD COLUMN UnitSettings text NOT NULL")))
        return false;
    // Both run, whatever the other gives.
    const bool sealed = ZatcaSealOlderUnitSecrets(Db, Error);
    return ZatcaUpgradeVatCodes(Db) && sealed;
}

bool ZatcaUpgradeVatCodes(TDbObject *Db)
{
    // Once, while the refusal's text is missing: the shipped 0 % rate was "not subject to
    // VAT", which cannot stand beside taxed lines on one invoice; it is the rate of
    // zero-rated goods. No window could set that code before, so an "O" there is the shipped
    // one; a company's own choice made later is never overwritten.
    const QVariant done =
        Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM admn_msgs WHERE (FormId=0) AND (MsgId='ZatcaVatNoReason')"));
    if (!done.isValid() || Db->ErrorNo() != 0)
        return false;
    if (done.toInt() == 0
        && !exec(Db, QStringLiteral("UPDATE glob_vat_slices SET VatSlicCode='Z' WHERE (VatSlicId=1) AND "
                                    "(VatSlicCode='O') AND (VatSlicPercent=0)")))
        return false;
    // The refusals' texts (a company's own edits of them stay).
    const QString rows = MakeDbPartSql(QStringLiteral("seed/10_einvoice.sql"));
    return !rows.isEmpty() && Db->ExecuteScript(rows) >= 0 && Db->ErrorNo() == 0;
}
