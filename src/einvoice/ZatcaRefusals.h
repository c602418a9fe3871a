#pragma once

// The sales of the user's branch whose e-invoices the tax authority refused and that no one
// has looked at yet (the window Documents not Sent has not shown them): told in the main
// window, whichever window is open, until that window has shown them, also after a log-in.

#include <QList>

// Works the notice out again from what the company holds (none while nobody is logged in).
void TellZatcaRefusals();
// The window Documents not Sent showed the refusals of these documents: they are no longer
// told.
void ZatcaRefusalsShown(const QList<qint64> &DocIds);
// The notice's source, asked again at every log-in and change of language.
void RegisterZatcaRefusalNotice();
