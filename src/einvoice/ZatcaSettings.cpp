#include "einvoice/ZatcaSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <memory>

#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/MasterTexts.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/JsonApiRequest.h"
#include "einvoice/UblInvoiceZatca.h"
#include "einvoice/UblModel.h"
#include "einvoice/ZatcaBackgroundSender.h"
#include "foundation/DbObject.h"
#include "foundation/JsonObjects.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlIdent.h"
#include "foundation/SqlTemplates.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/buffers/MyBuffer.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/dates/Gregorian.h"

namespace {

std::unique_ptr<TEgsUnitEdit> FZatcaMachine;
bool FZatcaMachineLoaded = false;
int FZatcaBranchId = -1;
// The changes of units the kept unit was read after (0: none read), and when a look that
// found none was made.
quint64 FMachineGeneration = 0;
// The unit the workstation's configuration named then.
QString FMachineNamed;
std::chrono::steady_clock::time_point FNoneSince;
std::atomic<quint64> FUnitsGeneration{1};
bool FDebugSet = false;
bool Zatca_DebugMode = false;
QString Zatca_DebugFolder_;
// How long a workstation found without a unit is taken to have none.
constexpr auto NoUnitLookAgain = std::chrono::seconds(60);

int userBranch() { return AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0; }

// The date conditions of the three statements: one equality when both days are given and
// equal, else a lower and an upper bound for the days given.
QString dateCond(const QString &Field, int FromDate, int ToDate, bool Doubled)
{
    const QString open = Doubled ? QStringLiteral(" AND ((") : QStringLiteral(" AND (");
    const QString close = Doubled ? QStringLiteral("))") : QStringLiteral(")");
    if (FromDate > 0 && FromDate == ToDate)
        return QStringLiteral(" AND (") + Field + QStringLiteral(" = ") + QString::number(FromDate) + QLatin1Char(')');
    QString cond;
    if (FromDate > 0)
        cond += open + Field + QStringLiteral(" >= ") + QString::number(FromDate) + close;
    if (ToDate > 0)
        cond += open + Field + QStringLiteral(" <= ") + QString::number(ToDate) + close;
    return cond;
}

// The status filter after " AND ": each bit its condition, several joined in brackets so
// that the unit and date conditions still bind every row; 0 and 15 none.
QString statusCond(int StatusCode)
{
    if (StatusCode == 0 || StatusCode == 15)
        return QString();
    const struct
    {
        int Bit;
        const char *Cond;
    } bits[] = {{1, "(HttpCode>202)"}, {2, "(HttpCode=200)"}, {4, "(HttpCode=202)"}, {8, "(HttpCode=-1)"}};
    QStringList conds;
    for (const auto &b : bits)
        if (StatusCode & b.Bit)
            conds << QString::fromLatin1(b.Cond);
    if (conds.isEmpty())
        return QString();
    return QStringLiteral(" AND ") + (conds.size() == 1 ? conds.first() : QLatin1Char('(') + conds.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
}

QString langChar() { return AppBaseHelper ? AppBaseHelper->LangChar() : QStringLiteral("L"); }

} // namespace

TEgsUnitEdit *GetEGS_Machine()
{
    const int branch = userBranch();
    const quint64 generation = FUnitsGeneration.load();
    const QString named = AppLocalConfig ? AppLocalConfig->GetValue(QString::fromLatin1(TEgsUnitEdit::MachineUnitKey))
                                         : QString();
    // Kept while nothing changed; a workstation without a unit is looked at again after a
    // while (a unit may be made for it on another workstation).
    if (FMachineGeneration == generation && FZatcaBranchId == branch && FMachineNamed == named &&
        (FZatcaMachine || std::chrono::steady_clock::now() - FNoneSince < NoUnitLookAgain))
        return FZatcaMachine.get();
    FZatcaMachine = TEgsUnitEdit::GetMachineEgsUnit();
    FZatcaMachineLoaded = bool(FZatcaMachine);
    FZatcaBranchId = branch;
    FMachineGeneration = generation;
    FMachineNamed = named;
    FNoneSince = std::chrono::steady_clock::now();
    // The debug settings are the unit's as it is now.
    FDebugSet = false;
    return FZatcaMachine.get();
}

void FreeEGS_Machine()
{
    // The background sender works for the unit being forgotten.
    StopZatcaBackgroundSender();
    FZatcaMachine.reset();
    FZatcaMachineLoaded = false;
    FZatcaBranchId = -1;
    FMachineGeneration = 0;
    FDebugSet = false;
    Zatca_DebugMode = false;
    Zatca_DebugFolder_.clear();
}

void ZatcaUnitsChanged()
{
    ++FUnitsGeneration;
    // The background sender works for the unit as it read it; the next wake starts it again
    // with the unit as it is now (suspended, in another environment, with new certificates).
    StopZatcaBackgroundSender();
}

quint64 ZatcaUnitsGeneration() { return FUnitsGeneration.load(); }

QString ZatcaUserText(const char *Key, const char *Latin)
{
    const QString key = QString::fromLatin1(Key);
    const QString text = AppBaseHelper ? AppBaseHelper->GlobalTexts_(key) : key;
    return text == key ? QString::fromUtf8(Latin) : text;
}

QStringList NationalAddressGaps(const TUblLocation &Address, bool Seller)
{
    const QString country = Address.CountryId.trimmed();
    const bool kingdom = country.isEmpty() || country.compare(QLatin1String("SA"), Qt::CaseInsensitive) == 0;
    QStringList missing;
    const auto need = [&missing](const QString &Value, const char *Latin, const char *Arabic) {
        if (Value.trimmed().isEmpty())
            missing << masterdata::BiText(QString::fromUtf8(Latin), QString::fromUtf8(Arabic));
    };
    need(Address.Street, "street name", "اسم الشارع");
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (kingdom && Seller && !fourDigits.match(Address.Building.trimmed()).hasMatch())
        missing << masterdata::BiText(QStringLiteral("building number (four digits)"),
                                      QStringLiteral("رقم المبنى (أربعة أرقام)"));
    else if (kingdom)
        need(Address.Building, "building number", "رقم المبنى");
    if (kingdom)
        need(Address.city_subdivision, "district", "الحي");
    need(Address.city, "city", "المدينة");
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    if (kingdom && !fiveDigits.match(Address.Postal_zone.trimmed()).hasMatch())
        missing << masterdata::BiText(QStringLiteral("postal code (five digits)"),
                                      QStringLiteral("الرمز البريدي (خمسة أرقام)"));
    return missing;
}

bool Zatca_GetTestMode()
{
    TEgsUnitEdit *u = GetEGS_Machine();
    return u && u->Settings().GetTestMode();
}

int Zatca_GetPhase()
{
    TEgsUnitEdit *u = GetEGS_Machine();
    return u ? u->Settings().GetWorkPhase() : 0;
}

bool Zatca_AutoSend()
{
    TEgsUnitEdit *u = GetEGS_Machine();
    return u && u->Settings().GetAutoSend();
}

bool Zatca_Paused()
{
    TEgsUnitEdit *u = GetEGS_Machine();
    return u && u->Settings().GetPaused();
}

QString ZatcaPausedText()
{
    return ZatcaUserText("ZatcaUnitPaused",
                         "The e-invoicing unit of this workstation is suspended (\"Suspend work\" in its settings): "
                         "nothing is signed or sent until that is cleared. The documents wait in the window "
                         "Documents not Sent.");
}

bool Zatca_InitiateDebug()
{
    TEgsUnitEdit *u = GetEGS_Machine();
    if (!FDebugSet) {
        Zatca_DebugMode = false;
        Zatca_DebugFolder_.clear();
        if (u) {
            Zatca_DebugMode = u->Settings().GetDebugMode();
            Zatca_DebugFolder_ = u->Settings().DebugFolder();
            if (Zatca_DebugMode)
                QDir().mkpath(Zatca_DebugFolder_);
            FDebugSet = true;
        }
    }
    return Zatca_DebugMode;
}

QString Zatca_DebugFolder() { return Zatca_DebugFolder_; }

void Zatca_DoDebug(const QString &Text, const QString &FileName)
{
    if (Zatca_InitiateDebug() && !FileName.trimmed().isEmpty() && !Zatca_DebugFolder_.trimmed().isEmpty())
        WriteNewFile(Zatca_DebugFolder_, FileName, Text.toUtf8());
}

void Zatca_DoDebug(const TEgsUnitSettings &Settings, const QString &Text, const QString &FileName)
{
    if (Settings.GetDebugMode() && !FileName.trimmed().isEmpty())
        WriteNewFile(Settings.DebugFolder(), FileName, Text.toUtf8());
}

bool LogZatcaAction(qint64 DocId, int EgsId, const QString &ActionLetter, const TObjectJSON &Envelope,
                    TAbstractDbEngine *Engine)
{
    if (DocId == 0)
        return true;
    TDbObject db(Engine);
    TAbstractDbEngine *engine = db.DbEngine();
    if (!engine)
        return false;
    const TJsonDoc loggable = LoggableEnvelope(Envelope.AsVarDoc());
    const QByteArray packed = TMyBaseBuffer::Deflate(JsonToQString(loggable).toUtf8(), false);
    const TJsonDoc *code = JsonMemberCI(loggable, QStringLiteral("httpCode"));
    const int status = code && code->is_number_integer() ? code->get<int>() : -1;
    const QString sql = MakeInsertSql(QStringLiteral("doc_tax_rep_result"),
                                      QStringLiteral("DocId, DataSize, EgsId, Action, ActionTime, HttpCode, Data"),
                                      QStringLiteral("0,0,0,1,0,0,0"),
                                      {DocId, packed.size(), EgsId, ActionLetter, NowDateTime(), status,
                                       SqlRaw(engine->EscapeBlob(packed))});
    return db.ExecuteSimpleQuery(sql) > 0 && db.ErrorNo() == 0;
}

void LoadBranchEgss(TSimpleStringList &List, int BranchId)
{
    List.Clear();
    TDbObject db;
    auto rs = db.CreateRecordSet(
        QStringLiteral("SELECT Idx, UnitName FROM zatca_egs_data WHERE BranchId = %1").arg(quint32(BranchId)));
    if (!rs)
        return;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        List.AddData(rs->GetFieldValue(1).toString(), rs->GetFieldValue(0).toLongLong());
}

bool IsDocReportedToZatca(qint64 DocId)
{
    if (DocId == 0)
        return false;
    TDbObject db;
    // Only an accepted e-invoice counts: a pending one may still be refused.
    const QVariant n = db.GetValue(
        QStringLiteral("SELECT COUNT(Idx) from doc_tax_invoices WHERE DocId=%1 AND State=1").arg(quint64(DocId)));
    return n.isValid() && n.toLongLong() > 0;
}

QString ZatcaClosedPeriodDb(TAbstractDbEngine *Engine)
{
    TDbObject db(Engine);
    const QString name =
        db.GetValue(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='OldDb'")).toString().trimmed();
    if (name.isEmpty() || !IsSafeIdentifier(name))
        return QString();
    // A period restored alone, without the one before it, has nothing to show of it.
    const QVariant n = db.GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='%1' "
                                                  "AND TABLE_NAME IN ('docs', 'doc_tax_invoices', 'zatca_egs_kept')")
                                       .arg(name));
    return n.isValid() && n.toInt() == 3 ? name : QString();
}

QString GetEgsNotSentDocsSql(int BranchId, int FromDate, int ToDate, const QString &ClosedDb)
{
    const QString tab = QStringLiteral("\t");
    // $Db names the database of the closed period, else nothing; $Id is the id as listed.
    const QString part =
        QStringLiteral(" SELECT   $Id, d.DocCode, dt.DocTypeName$LangChar, d.DocDateStr, sc.CustName$LangChar, "
                       "IF(tx.DocId IS NOT NULL, tx.State, IF(k.DocId IS NOT NULL, 3, -1)) AS TaxState  FROM  ") +
        tab + QStringLiteral("$Dbdocs AS d ") + tab +
        QStringLiteral("INNER JOIN $Dbadmn_doc_types AS dt ON d.DocTypeId = dt.DocTypeId ") + tab +
        QStringLiteral("INNER JOIN $Dbdocs_sales AS ds ON ds.DocId = d.DocId ") + tab +
        QStringLiteral("INNER JOIN $Dbsal_customers AS sc ON ds.CustId = sc.CustId ") + tab +
        QStringLiteral("LEFT JOIN $Dbdoc_tax_invoices AS tx ON tx.DocId = d.DocId ") + tab +
        QStringLiteral("LEFT JOIN $Dbzatca_egs_kept AS k ON k.DocId = d.DocId WHERE   (d.MainType=3) AND (d.DocEffect <> "
                       "0) AND (d.DocTypeId <> 300)   AND (d.BranchId=$BId) AND (tx.DocId IS NULL OR tx.State <> 1) $DCond");
    // The days are written into the conditions here: a value's text is not searched for
    // later names. In the documents' order: "send all" sends them so.
    // The tables' database goes in before the values, as a checked name.
    const auto in = [&part](const QString &Db) {
        return QString(part).replace(QStringLiteral("$Db"), Db.isEmpty() ? QString() : SqlIdentText(Db) + QLatin1Char('.'));
    };
    const QString current = SFormat(in(QString()), QStringLiteral("$Id,$BId,$LangChar,$DCond"),
                                    {QStringLiteral("d.DocId"), BranchId, langChar(),
                                     dateCond(QStringLiteral("d.DocDate"), FromDate, ToDate, false)});
    if (ClosedDb.isEmpty() || !IsSafeIdentifier(ClosedDb))
        return current + QStringLiteral(" ORDER BY d.DocId");
    // The closed period's sales whose e-invoices it kept, made and did not send, or had
    // refused, up to its end (those after it came to this period) whatever the days asked:
    // first, by their ids as negatives (the two periods' ids may meet). Only those: its
    // sales of before e-invoicing never had one.
    const QString closed =
        SFormat(in(ClosedDb), QStringLiteral("$Id,$BId,$LangChar,$DCond"),
                {QStringLiteral("-CAST(d.DocId AS SIGNED) AS DocId"), BranchId, langChar(),
                 QStringLiteral("AND (tx.State IN (0, 2) OR (tx.DocId IS NULL AND k.DocId IS NOT NULL)) AND "
                                "(d.DocDate <= (SELECT SettingValue FROM ") +
                     SqlIdentText(ClosedDb) + QStringLiteral(".admn_settings WHERE SettingName='EndDate'))")});
    return QStringLiteral("SELECT * FROM (") + closed + QStringLiteral(" UNION ALL ") + current +
           QStringLiteral(") AS u ORDER BY (u.DocId > 0), ABS(u.DocId)");
}

QString GetEgsReportingStatusSql(int UnitIdx, int FromDate, int ToDate, int StatusCode)
{
    const QString tab = QStringLiteral("\t");
    const QString sql =
        QStringLiteral(" SELECT r.Idx, d.DocCode, dt.DocTypeName$LangChar, r.ActionTime, r.Action, r.HttpCode  FROM  ") +
        tab + QStringLiteral("doc_tax_rep_result AS r ") + tab + QStringLiteral("INNER JOIN docs AS d ON r.DocId = d.DocId ") +
        tab +
        QStringLiteral("INNER JOIN admn_doc_types AS dt ON dt.DocTypeId = d.DocTypeId WHERE   (EgsId=$ID) $DCond $SCond");
    return SFormat(sql, QStringLiteral("$ID,$LangChar,$DCond,$SCond"),
                   {UnitIdx, langChar(), dateCond(QStringLiteral("TRUNCATE(r.ActionTime, 0)"), FromDate, ToDate, true),
                    statusCond(StatusCode)});
}

bool DeleteZatcaLog(int UnitIdx, int FromDate, int ToDate, int StatusCode)
{
    const QString sql = SFormat(QStringLiteral("DELETE FROM doc_tax_rep_result WHERE (EgsId=$ID) $DCond $SCond"),
                                QStringLiteral("$ID,$DCond,$SCond"),
                                {UnitIdx, dateCond(QStringLiteral("TRUNCATE(ActionTime, 0)"), FromDate, ToDate, true),
                                 statusCond(StatusCode)});
    TDbObject db;
    return db.ExecuteSimpleQuery(sql) >= 0 && db.ErrorNo() == 0;
}

namespace {

// The answer's text stored in column Col of the current row, whose first two bytes are
// column Col + 1: raw deflate data, or the Base64 text an older version stored.
QString storedAnswerText(TAbstractRecordSet *Rs, int Col)
{
    const QByteArray lead = Rs->GetFieldValue(Col + 1).toByteArray();
    const char *raw = Rs->GetRawData(Col);
    const QByteArray data = raw ? QByteArray(raw, Rs->GetRawDataLength(Col)) : QByteArray();
    if (!lead.isEmpty() && lead != "ey") {
        // Raw deflate, as many bytes as the column holds.
        try {
            return QString::fromUtf8(TMyBaseBuffer::Inflate(data, false));
        } catch (const EZlibError &) {
            return QString();
        }
    }
    return data.isEmpty() ? QString() : QString::fromUtf8(QByteArray::fromBase64(data));
}

} // namespace

QString GetEGS_StausData(int ResultIdx)
{
    TDbObject db;
    auto rs = db.CreateRecordSet(
        QStringLiteral("SELECT `Data`, LEFT(`Data`,2) FROM doc_tax_rep_result WHERE Idx=%1").arg(quint32(ResultIdx)));
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return QString();
    const QString text = storedAnswerText(rs.get(), 0);
    return text.isEmpty() ? text : JSON_HumanReadable(text);
}

QHash<qint64, QString> ZatcaLastAnswerReasons(const QList<qint64> &DocIds, const QString &Db)
{
    QHash<qint64, QString> reasons;
    if (DocIds.isEmpty())
        return reasons;
    QStringList ids;
    for (qint64 id : DocIds)
        ids << QString::number(id);
    TDbObject db;
    auto rs = db.CreateRecordSet(
        QStringLiteral("SELECT r.DocId, r.`Data`, LEFT(r.`Data`,2) FROM %2doc_tax_rep_result AS r INNER JOIN (SELECT "
                       "MAX(Idx) AS Idx FROM %2doc_tax_rep_result WHERE (DocId IN (%1)) AND (Action IN ('R','C')) "
                       "GROUP BY DocId) AS l ON l.Idx = r.Idx")
            .arg(ids.join(QLatin1Char(',')), Db.isEmpty() ? QString() : SqlIdentText(Db) + QLatin1Char('.')));
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const QString text = storedAnswerText(rs.get(), 1);
        const TJsonDoc envelope = TJsonDoc::parse(text.toStdString(), nullptr, false);
        if (envelope.is_object())
            reasons.insert(rs->GetFieldValue(0).toLongLong(), ZatcaAnswerReason(envelope));
    }
    return reasons;
}

bool CheckZatcaCompression(int BranchId)
{
    TDbObject db;
    TAbstractDbEngine *engine = db.DbEngine();
    if (!engine)
        return false;
    // Each selected row (key, stored bytes) is deflated and written back with its size;
    // Base64 rows are decoded first.
    auto compress = [&](const QString &Select, const QString &Update, bool FromBase64) {
        auto rows = db.CreateRecordSet(Select.arg(quint32(BranchId)));
        // Rows that could not be read are not taken for none to compress.
        if (!rows)
            return false;
        for (qint64 r = 0; rows && r < rows->RowCount() && rows->MoveTo(r); ++r) {
            const char *raw = rows->GetRawData(1);
            QByteArray data = raw ? QByteArray(raw, rows->GetRawDataLength(1)) : QByteArray();
            if (FromBase64)
                data = QByteArray::fromBase64(data);
            const QByteArray packed = TMyBaseBuffer::Deflate(data, false);
            const QString sql = Update.arg(QString::number(packed.size()), engine->EscapeBlob(packed),
                                           QString::number(rows->GetFieldValue(0).toLongLong()));
            if (db.ExecuteSimpleQuery(sql) < 0 || db.ErrorNo() != 0)
                return false;
            QCoreApplication::processEvents();
        }
        return true;
    };
    return compress(QStringLiteral("SELECT Idx, `Data` FROM doc_tax_rep_result AS t INNER JOIN docs AS d ON "
                                   "t.DocId=d.DocId WHERE (d.BranchId=%1) AND (LEFT(`Data`,2)='ey') "),
                    QStringLiteral("UPDATE doc_tax_rep_result SET DataSize=%1, `Data`=%2 WHERE Idx=%3"), true) &&
           compress(QStringLiteral("SELECT t.DocId, `InvData` FROM `doc_tax_invoices` AS t INNER JOIN docs AS d ON "
                                   "t.DocId=d.DocId WHERE (d.BranchId=%1) AND (LEFT(`InvData`,2)='<?') "),
                    QStringLiteral("UPDATE doc_tax_invoices SET DataSize=%1, `InvData`=%2 WHERE DocId=%3"), false);
}
