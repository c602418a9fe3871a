#pragma once

// The workstation's e-invoicing unit and its settings as the invoice code reads them, the
// debug log, and the queries of the result windows: documents not yet sent, the log of
// actions with its status filter and its deletion, one stored answer, and the one-off
// compression of rows stored before compression existed.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <QtGlobal>

class TAbstractDbEngine;
class TEgsUnitEdit;
class TEgsUnitSettings;
class TObjectJSON;
class TSimpleStringList;
class TUblLocation;

// The workstation's unit (TEgsUnitEdit::GetMachineEgsUnit), kept while the logged-in
// user's branch stays that of the unit and no unit was saved or deleted in this program
// since; none when the workstation has none (looked for again a minute later).
TEgsUnitEdit *GetEGS_Machine();
// Forgets the kept unit and the debug settings and ends the background sender (the end of
// the run, tests).
void FreeEGS_Machine();
// A unit was saved, onboarded, set or deleted in this program: every window and every
// e-invoice of the workstation reads its unit again before it next signs or sends, and the
// background sender ends (it starts again, with the unit as it is, at its next wake).
void ZatcaUnitsChanged();
// Counts those changes (read by the e-invoices, on any thread).
quint64 ZatcaUnitsGeneration();

// A general text of the program (admn_msgs) in the user's language; Latin when the texts
// are not loaded or the key is missing, so a key is never shown raw.
QString ZatcaUserText(const char *Key, const char *Latin);

// What a national address lacks for the tax authority's rules on an invoice's party, each
// named in the user's language: the street and the city always; in the Kingdom (a country
// left empty is the Kingdom, as the invoice writes it) also the building number (four
// digits for the seller), the district and a five-digit postal code.
QStringList NationalAddressGaps(const TUblLocation &Address, bool Seller);

bool Zatca_GetTestMode();
int Zatca_GetPhase();
bool Zatca_AutoSend();
// The unit's work is suspended ("Suspend work"): nothing is signed or sent.
bool Zatca_Paused();
// The debug settings of the workstation's unit, read again after a unit changed: whether
// the debug log is on (its folder is made then).
bool Zatca_InitiateDebug();
// Where the debug log goes: the unit's folder, or "zatca_log" in the program's data folder.
QString Zatca_DebugFolder();
// Writes Text to the debug folder under FileName when the debug log is on. A file of that
// name is never replaced: a later one gets "_2", "_3" ... A failed write is ignored.
void Zatca_DoDebug(const QString &Text, const QString &FileName);
// The same into the log of a unit with these settings (a unit being onboarded).
void Zatca_DoDebug(const TEgsUnitSettings &Settings, const QString &Text, const QString &FileName);
// What a suspended unit says when it is asked to sign or send.
QString ZatcaPausedText();

// Logs an answered action of a document ("K", "R" or "C") in doc_tax_rep_result: the
// envelope (its loggable form) as raw deflate data with its size, the unit, the local time
// as a day number with its fraction, and the envelope's status. Nothing for document 0.
// On Engine (the default one when none).
bool LogZatcaAction(qint64 DocId, int EgsId, const QString &ActionLetter, const TObjectJSON &Envelope,
                    TAbstractDbEngine *Engine = nullptr);

// The branch's units, names with their numbers as data.
void LoadBranchEgss(TSimpleStringList &List, int BranchId);
// Whether an accepted e-invoice is stored for the document.
bool IsDocReportedToZatca(qint64 DocId);
// Where a document of the not-sent list stands (its column TaxState): no e-invoice made yet,
// its e-invoice waiting (pending), refused, or kept by a suspended unit for its timed pass.
enum TZatcaNotSentState { znsNotMade = -1, znsWaiting = 0, znsRefused = 2, znsKept = 3 };
// The database of the period closed before this one (its setting OldDb) when this server
// holds it, else empty; read on Engine (the default one when none).
QString ZatcaClosedPeriodDb(TAbstractDbEngine *Engine = nullptr);
// The branch's sales documents with no accepted e-invoice (none stored, pending or refused),
// within the days (0 = open): id, code, type, date, customer and where it stands
// (TZatcaNotSentState). With ClosedDb, first the closed period's sales whose e-invoices it
// kept, has pending or had refused, up to its end whatever the days asked, their ids as
// negatives.
QString GetEgsNotSentDocsSql(int BranchId, int FromDate, int ToDate, const QString &ClosedDb = QString());
// The authority's reasons in its last answer to the reporting or clearance of each document
// (ZatcaAnswerReason), by document; none for a document never answered. Read in Db (this
// database when empty).
QHash<qint64, QString> ZatcaLastAnswerReasons(const QList<qint64> &DocIds, const QString &Db = QString());
// The unit's action log within the days, with a status filter: 0 or 15 all, else a set of
// 1 rejected, 2 accepted, 4 accepted with warnings, 8 no connection.
QString GetEgsReportingStatusSql(int UnitIdx, int FromDate, int ToDate, int StatusCode);
// Deletes the rows of the unit's action log that the same filter selects.
bool DeleteZatcaLog(int UnitIdx, int FromDate, int ToDate, int StatusCode);
// One stored answer of the action log, formatted for reading; empty when there is none.
QString GetEGS_StausData(int ResultIdx);
// Compresses the branch's answers and invoices stored before compression existed; false
// at the first update that fails.
bool CheckZatcaCompression(int BranchId);
