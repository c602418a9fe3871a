#pragma once

// Small pieces the sales master-data windows share.

class QPushButton;
class QWidget;
class TSimpleBaseForm;

// A push button named Name that Enter in another field does not press (its caption comes
// from the window's texts).
QPushButton *NewNamedButton(QWidget *Parent, const char *Name);

// Tells the user that nothing was stored: a lost server in the user's language (what was
// typed stays in the window to be saved again), else "not saved" with the server's text.
void ReportSaleNotSaved(TSimpleBaseForm *Form);
