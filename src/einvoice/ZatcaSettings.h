#pragma once

// The workstation's e-invoicing unit and its settings as the invoice code reads them, the
// debug log, and the queries of the result windows: documents not yet sent, the log of
// actions with its status filter and its deletion, one stored answer, and the one-off
// compression of rows stored before compression existed.

#include <QString>

class TAbstractDbEngine;
class TEgsUnitEdit;
class TObjectJSON;
class TSimpleStringList;

// The workstation's unit (TEgsUnitEdit::GetMachineEgsUnit), kept for the run while the
// logged-in user's branch stays that of the unit; none when the workstation has none.
TEgsUnitEdit *GetEGS_Machine();
// Forgets the kept unit and the debug settings and ends the background sender (the end of
// the run, tests).
void FreeEGS_Machine();

// A general text of the program (admn_msgs) in the user's language; Latin when the texts
// are not loaded or the key is missing, so a key is never shown raw.
QString ZatcaUserText(const char *Key, const char *Latin);

bool Zatca_GetTestMode();
int Zatca_GetPhase();
bool Zatca_AutoSend();
// The debug settings, read the first time a unit exists in the run: whether the debug log
// is on (its folder is made then).
bool Zatca_InitiateDebug();
QString Zatca_DebugFolder();
// Writes Text to the debug folder under FileName when the debug log is on. A file of that
// name is never replaced: a later one gets "_2", "_3" ... A failed write is ignored.
void Zatca_DoDebug(const QString &Text, const QString &FileName);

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
// The branch's sales documents with no accepted e-invoice (none stored, pending or refused), within the days (0 = open).
QString GetEgsNotSentDocsSql(int BranchId, int FromDate, int ToDate);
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
