#pragma once

// The filter lists of the report windows, filled the same way in every family: branches,
// payment types, kinds, flags, stores, salesmen and cashiers. Every entry carries the id of
// what it names as its data; an empty id (no entry selected) means "all".

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/BiRecords.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace repfilt {

// The general text of Key in the working language, else the fixed text of the language.
QString GenText(const QString &Key, const char *Latin, const char *Arabic);

// A party chosen by code or name in Panel: its caption (LabelName, Caption), the code edit
// "EdtCustCode", the editable name list "CmbCustName" and the search button "BtnFindCust".
void AddPartyControls(QWidget *Panel, QLabel *&Label, const char *LabelName, const QString &Caption,
                      QLineEdit *&Code, QComboBox *&Name, QToolButton *&Find);

// The id of the selected entry; 0 when nothing is selected.
int ComboId(const QComboBox *Combo);

// The user's branches: a user bound to a branch gets that branch only, a user bound to none
// every branch. WithAllEntry puts "BranchAll" (id 0) on top and selects it.
void FillUserBranches(QComboBox *Combo, bool WithAllEntry = false);
// Every branch (without the company's row), whoever the user is; nothing selected.
void FillAllBranches(QComboBox *Combo);
// A user bound to a branch keeps that branch only, selected.
void AdjustUserBranch(QComboBox *Combo);

// The invoice payment types after "PayAll" (id 0): the entry at index n is payment type n,
// so the selected index is the payment filter.
void FillPayTypes(QComboBox *Combo);
// The names of the payment types by type (index n: the name of type n; empty where none).
QStringList PayTypeNames();
// The name of payment type Id from such a list; empty when there is none.
QString PayTypeName(const QStringList &Names, int Id);

// "All", "Sales", "Sales Returns" (ids 0, 1, 2; index 0 selected).
void FillSalesKinds(QComboBox *Combo);
// "All", "Purchase", "Purchase Returns" (ids 0, 1, 2; index 0 selected).
void FillPurchaseKinds(QComboBox *Combo, TLangOption Lang);
// The document flags (monitoring centres); nothing selected.
void FillFlags(QComboBox *Combo, TLangOption Lang);
// The stores the user may use; nothing selected (all stores).
void FillUserStores(QComboBox *Combo, TLangOption Lang);

// The kinds of men: All (0), Salesmen (2), Cashiers (5); the first selected.
enum { MenAll = 0, MenSalesmen = 2, MenCashiers = 5 };
void FillMenTypes(QComboBox *Combo, const QString &All, const QString &Salesmen, const QString &Cashiers);
// The salesmen (MenType 2) or cashiers (any other type) of a branch (0: every branch) that
// the user may choose; nothing selected.
void FillMen(QComboBox *Combo, int BranchId, int MenType);

// Fills the combo again (a language change) and selects the entry it had (by its id; an entry
// without one by its place).
void ReloadKeepIndex(QComboBox *Combo, const std::function<void()> &Fill);

// A caption and the chosen entry, as printed over a report: "Branch: Main".
QString LabelValue(const QLabel *Label, const QComboBox *Combo);
// The filters in use, each as " // " and the combo's text (the printed filter line).
QString FilterLine(const QList<QPair<bool, const QComboBox *>> &Filters);

// Runs the item search; Cond receives the items' condition (empty: cancelled). Without an
// item search the user is told and false is answered.
bool AskItems(QWidget *Owner, QString &Cond);

} // namespace repfilt
