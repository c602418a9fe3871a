#pragma once

// What the safes windows say when a write of theirs did not reach the database.

class TSimpleBaseForm;

// Tells the user that nothing was stored: a lost server in the user's language (what was
// typed stays in the window to be saved again), else "not saved" with the server's text.
void ReportNotSaved(TSimpleBaseForm *Form);
