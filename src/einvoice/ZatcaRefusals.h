#pragma once

// The sales of the user's branch whose e-invoices the tax authority refused and that no one
// has looked at yet (the window Documents not Sent has not shown them): told in the main
// window, whichever window is open, until that window has shown them, also after a log-in.
// Beside them, in a period a close made, the sales of the closed period that still lack an
// e-invoice the authority accepted, until that period has made and sent them.

#include <QList>
#include <QString>

// Works the notice out again from what the company holds (none while nobody is logged in).
void TellZatcaRefusals();
// The window Documents not Sent showed the refusals of these documents (of the database Db,
// the period closed before this one; this one's when empty): they are no longer told.
void ZatcaRefusalsShown(const QList<qint64> &DocIds, const QString &Db = QString());
// The notice's source, asked again at every log-in and change of language.
void RegisterZatcaRefusalNotice();
