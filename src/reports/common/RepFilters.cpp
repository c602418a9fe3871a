/*
 * Builds and fills the filter controls that report windows share, and turns the choices back into
 * ids and printable text. The filling functions have one pattern: a null box is ignored, the old
 * entries are cleared, each entry is added with its id as item data, and a starting selection is
 * set. ComboId reads that id back for the statement, while LabelValue and FilterLine take the
 * visible text. Because filling discards the user's choice, a list that is read again while in use
 * should go through ReloadKeepIndex.
 */
#include "reports/common/RepFilters.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>
#include <exception>
#include <initializer_list>

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/admin/AdminEngine.h"
#include "controls/ComboValues.h"
#include "documents/CacheLists.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"
#include "reportengine/ReportCore.h"
#include "stores/ItemSearch.h"
#include "trade/SalesEngine.h"

namespace repfilt {

namespace {

// Appends to the box without clearing it. SkipZero leaves out entries with id 0, which callers use
// when they offer "all" themselves or not at all.
void addEntries(QComboBox *Combo, const TSimpleStringList &List, bool SkipZero)
{
    for (int i = 0; i < List.Count(); ++i) {
        const int id = List.GetData(i);
        if (SkipZero && id == 0)
            continue;
        Combo->addItem(List.Strings(i), id);
    }
}

} // namespace

// Looks for Key among the application's global texts first. A missing key or an empty stored text
// falls back to the built-in pair, so the result is never blank just because a text was not filled
// in.
QString GenText(const QString &Key, const char *Latin, const char *Arabic)
{
    if (AppBaseHelper) {
        const int i = AppBaseHelper->GlobalTexts().IndexOfName(Key);
        if (i >= 0) {
            const QString t = AppBaseHelper->GlobalTexts().ValueFromIndex(i);
            if (!t.isEmpty())
                return t;
        }
    }
    // Without the helper, for instance before it is created, the global WorkLang decides the
    // language.
    const bool arabic = AppBaseHelper ? AppBaseHelper->Lang() == loArabic : WorkLang == loArabic;
    return QString::fromUtf8(arabic ? Arabic : Latin);
}

// Panel must already have a layout, as it is used without a check. The new widgets are children of
// Panel, which deletes them; the caller's pointers, set through the references, only refer to
// them.
void AddPartyControls(QWidget *Panel, QLabel *&Label, const char *LabelName, const QString &Caption,
                      QLineEdit *&Code, QComboBox *&Name, QToolButton *&Find)
{
    Label = new QLabel(Caption, Panel);
    Label->setObjectName(QString::fromLatin1(LabelName));
    Code = new QLineEdit(Panel);
    Code->setObjectName(QStringLiteral("EdtCustCode"));
    Code->setFixedWidth(90);
    Name = new QComboBox(Panel);
    Name->setObjectName(QStringLiteral("CmbCustName"));
    Name->setEditable(true);
    Name->setMinimumWidth(220);
    Find = new QToolButton(Panel);
    Find->setObjectName(QStringLiteral("BtnFindCust"));
    Find->setText(QStringLiteral("..."));
    // The list's type is spelled out because the four pointers have different classes. Its order
    // is the order in the layout.
    for (QWidget *w : std::initializer_list<QWidget *>{Label, Code, Name, Find})
        Panel->layout()->addWidget(w);
}

int ComboId(const QComboBox *Combo)
{
    // A window without this box gets 0, the id that the "all" entries carry.
    return Combo ? int(GetComboValue(Combo)) : 0;
}

void FillUserBranches(QComboBox *Combo, bool WithAllEntry)
{
    if (!Combo)
        return;
    Combo->clear();
    TSimpleStringList l;
    if (AppBaseHelper)
        AppBaseHelper->LoadUserBranches(l, false);
    // The row of every branch (id 0) is not a branch of its own: "all" is offered as such.
    addEntries(Combo, l, true);
    // The "all" entry is inserted after the branches are loaded but at index 0, then selected.
    // Without it nothing is selected, so the user has to pick a branch.
    if (WithAllEntry) {
        Combo->insertItem(0, GenText(QStringLiteral("BranchAll"), "All branches", "كل الفروع"), 0);
        Combo->setCurrentIndex(0);
    } else {
        Combo->setCurrentIndex(-1);
    }
}

void FillAllBranches(QComboBox *Combo)
{
    if (!Combo)
        return;
    Combo->clear();
    TSimpleStringList l;
    LoadList_Branches(l, false);
    addEntries(Combo, l, true);
    Combo->setCurrentIndex(-1);
}

void AdjustUserBranch(QComboBox *Combo)
{
    if (AppBaseHelper)
        AppBaseHelper->AdjustUserBranch(Combo);
}

void FillPayTypes(QComboBox *Combo)
{
    if (!Combo)
        return;
    Combo->clear();
    const QStringList names = PayTypeNames();
    Combo->addItem(GenText(QStringLiteral("PayAll"), "All payment methods", "كل طرق الدفع"), 0);
    // Starts at 1 because id 0 is taken by the entry for all methods. The position in the list is
    // the id.
    for (int id = 1; id < names.size(); ++id)
        Combo->addItem(names[id], id);
    Combo->setCurrentIndex(0);
}

// Returns the names indexed by id rather than in list order, so PayTypeName can look one up
// directly. Ids 1, 2 and 4 give five strings, with 0 and 4's gap at 3 left empty.
QStringList PayTypeNames()
{
    TSimpleStringList l;
    SalesEngine::LoadList_InvPayTypes(l);
    QStringList names;
    for (int i = 0; i < l.Count(); ++i) {
        const int id = l.GetData(i);
        // Ids beyond any sensible list are left out rather than making a huge list.
        if (id < 0 || id > 1000)
            continue;
        // Grows the list until index id exists; a smaller id arriving later finds its slot already
        // there.
        while (names.size() <= id)
            names.append(QString());
        names[id] = l.Strings(i);
    }
    return names;
}

QString PayTypeName(const QStringList &Names, int Id)
{
    // Id 0, a negative id and one past the end all give an empty text instead of an index failure.
    return Id > 0 && Id < Names.size() ? Names[Id] : QString();
}

void FillSalesKinds(QComboBox *Combo)
{
    if (!Combo)
        return;
    Combo->clear();
    TSimpleStringList l;
    SalesEngine::LoadList_SalesTypes(l);
    // Entries with id 0 are kept here, unlike in the branch lists.
    addEntries(Combo, l, false);
    Combo->setCurrentIndex(0);
}

void FillPurchaseKinds(QComboBox *Combo, TLangOption Lang)
{
    if (!Combo)
        return;
    Combo->clear();
    const bool ar = Lang == loArabic;
    // The ids 0, 1 and 2 are fixed here and not read from a list, so they must agree with what the
    // reports' statements expect.
    Combo->addItem(ar ? QStringLiteral("الكل") : QStringLiteral("All"), 0);
    Combo->addItem(ar ? QStringLiteral("شراء") : QStringLiteral("Purchase"), 1);
    Combo->addItem(ar ? QStringLiteral("مرتجع شراء") : QStringLiteral("Purchase Returns"), 2);
    Combo->setCurrentIndex(0);
}

void FillFlags(QComboBox *Combo, TLangOption Lang)
{
    if (!Combo)
        return;
    Combo->clear();
    TBiRecordStrings flags;
    CacheManager().FillStrings(ckDocFlags, flags, Lang);
    for (const TBiRecordEntry &e : flags)
        if (e.Record)
            Combo->addItem(e.Text, int(e.Record->Id()));
    Combo->setCurrentIndex(-1);
}

// Offers only the stores in the current user's own data. With no helper, no user or no store list,
// the box stays empty.
void FillUserStores(QComboBox *Combo, TLangOption Lang)
{
    if (!Combo)
        return;
    Combo->clear();
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    TUserDataList *mine = u ? u->GetData(udtStores) : nullptr;
    for (int i = 0; mine && i < mine->Count(); ++i)
        if (TBiRecord *r = mine->GetItems(i))
            Combo->addItem(r->AL(Lang), int(r->GetId()));
    Combo->setCurrentIndex(-1);
}

// The caller supplies the captions; the ids are the constants that FillMen compares its MenType
// with.
void FillMenTypes(QComboBox *Combo, const QString &All, const QString &Salesmen, const QString &Cashiers)
{
    if (!Combo)
        return;
    Combo->clear();
    Combo->addItem(All, int(MenAll));
    Combo->addItem(Salesmen, int(MenSalesmen));
    Combo->addItem(Cashiers, int(MenCashiers));
    Combo->setCurrentIndex(0);
}

void FillMen(QComboBox *Combo, int BranchId, int MenType)
{
    if (!Combo)
        return;
    Combo->clear();
    TSimpleStringList l;
    // The engine's kinds: 1 the salesmen, 0 the cashiers.
    SalesEngine::LoadList_SalesMen(l, BranchId, MenType == MenSalesmen ? 1 : 0, false);
    addEntries(Combo, l, false);
    Combo->setCurrentIndex(-1);
}

// Runs Fill and restores the selection. Both the index and the id are read first, because Fill
// clears the box.
void ReloadKeepIndex(QComboBox *Combo, const std::function<void()> &Fill)
{
    if (!Combo || !Fill)
        return;
    const int kept = Combo->currentIndex();
    const QVariant id = Combo->currentData();
    Fill();
    // The chosen entry again by its id (a list read again may hold other entries now).
    if (kept >= 0 && id.isValid())
        Combo->setCurrentIndex(Combo->findData(id));
    else
        Combo->setCurrentIndex(kept < Combo->count() ? kept : -1);
}

// A missing label or box contributes an empty text, so either may be null.
QString LabelValue(const QLabel *Label, const QComboBox *Combo)
{
    return report::TReportCore::ac(Label ? Label->text() : QString()) + (Combo ? Combo->currentText() : QString());
}

// Every part begins with the separator, the first included: "Main" and "Cash" give " // Main //
// Cash", ready to follow other text. With no filter in use the line is empty.
QString FilterLine(const QList<QPair<bool, const QComboBox *>> &Filters)
{
    QString line;
    for (const auto &[inUse, combo] : Filters)
        if (inUse && combo)
            line += QStringLiteral(" // ") + combo->currentText();
    return line;
}

// True means Cond holds a condition to use. A search that leaves it blank counts as no choice and
// gives false.
bool AskItems(QWidget *Owner, QString &Cond)
{
    Cond.clear();
    TStoreItemSearchParams params;
    // The search writes straight into the caller's string, so params must not outlive this call.
    params.SearchSql = &Cond;
    try {
        SearchForItemsCond(Owner, &params);
    } catch (const std::exception &e) {
        // No item search installed: said to the user instead of leaving the handler.
        ExitMsg(true, QString::fromUtf8(e.what()));
        // Drops whatever the search had written before it failed, so the caller never sees half a
        // condition.
        Cond.clear();
        return false;
    }
    return !Cond.trimmed().isEmpty();
}

} // namespace repfilt
