/*
 * Builds SELECT statements from search conditions, loads the rows as result objects and hands
 * chosen ones to a callback. TBaseSearch joins fields, tables, conditions and sort order into the
 * statement, and its TBaseSearchResults runs it and holds one object per row. TBaseSearchGUI ties
 * a search to a code box, a combo box and a button; TGnrl_BaseFrmSearch shows the results in a
 * grid and sends rows from there. Initialize has to run before a search is used, because it
 * creates the result lists and the parameters.
 */
#include "appcore/masterdata/BaseSearch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QTableWidget>
#include <stdexcept>

#include "appcore/AppBaseEngine.h"
#include "appcore/masterdata/CodeBox.h"
#include "appcore/masterdata/MasterTexts.h"
#include "controls/ComboBoxSearch.h"
#include "controls/MsgBox.h"
#include "foundation/ScopedHook.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"

using namespace masterdata;

// ---- TSearchParams ---------------------------------------------------------------------

void TSearchParams::DoCopy(const TSearchParams &Src, TSearchParams &Dst) const
{
    // A field added to TSearchParams needs a line here, or the copy leaves it at its old value.
    Dst.CallBack = Src.CallBack;
    Dst.CallBack2 = Src.CallBack2;
    Dst.ConditionOnly = Src.ConditionOnly;
    Dst.AllowSelection = Src.AllowSelection;
    Dst.SearchSql = Src.SearchSql;
    Dst.NameSearchType = Src.NameSearchType;
    Dst.NameSearchParams = Src.NameSearchParams;
}

// ---- TBaseSearchResults ----------------------------------------------------------------

TBaseSearchResult *TBaseSearchResults::GetItems(int Index) const
{
    if (Index < 0 || Index >= FItems.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems.at(Index);
}

void TBaseSearchResults::Delete(int Index)
{
    // Fetched first because GetItems checks the range, so a bad index raises before the list is
    // touched.
    TBaseSearchResult *r = GetItems(Index);
    FItems.removeAt(Index);
    if (FOwnsObjects)
        delete r;
}

void TBaseSearchResults::Remove(TBaseSearchResult *R)
{
    // Takes out the pointer without freeing the object, even in an owning list; an object that is
    // not listed is no error.
    FItems.removeAll(R);
}

void TBaseSearchResults::Clear()
{
    if (FOwnsObjects)
        qDeleteAll(FItems);
    FItems.clear();
}

void TBaseSearchResults::ClearSelected()
{
    for (auto *r : FItems)
        r->SetSelected(false);
}

void TBaseSearchResults::SellectAll()
{
    for (auto *r : FItems)
        r->SetSelected(true);
}

void TBaseSearchResults::TogalSelected()
{
    for (auto *r : FItems)
        r->Togal();
}

// Replaces the earlier results, so pointers into an owning list are invalid afterwards. The answer
// is 0 for no engine or no record set just as for no rows.
int TBaseSearchResults::DoLoad()
{
    Clear();
    TAbstractDbEngine *e = FOwner ? FOwner->DbEngine() : nullptr;
    if (!e)
        return 0;
    std::unique_ptr<TAbstractRecordSet> rs = e->CreateRecordSet(QString(), FOwner->GetSql());
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        // A failed move ends the loading, and the rows read so far stay in the list.
        if (!rs->MoveTo(r))
            break;
        // Held by the unique_ptr while it loads, so an exception in LoadResult frees it; release
        // then hands it to the list.
        std::unique_ptr<TBaseSearchResult> child = DoCreateChild();
        FOwner->LoadResult(child.get(), rs.get());
        FItems.append(child.release());
    }
    return Count();
}

// ---- TBaseSearch -----------------------------------------------------------------------

TBaseSearch::TBaseSearch(TAbstractDbEngine *Engine) : FEngine(Engine) {}

TBaseSearch::~TBaseSearch()
{
    // The basket goes first, since it may point at objects that the results own.
    FBasket.reset();
    FResults.reset();
}

void TBaseSearch::Initialize()
{
    FResults = CreatResultsList();
    // The basket does not own its entries; they belong to FResults, which is why a result is taken
    // out of the basket before it is deleted.
    FBasket = std::make_unique<TBaseSearchResults>(this, false);
    FSearchParams = CreateSearchParams();
}

TAbstractDbEngine *TBaseSearch::DbEngine() const
{
    // The search's own engine wins. The shared one is looked up at each call, so it may be set
    // after the search was constructed.
    if (FEngine)
        return FEngine;
    return AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
}

std::unique_ptr<TBaseSearchResults> TBaseSearch::CreatResultsList()
{
    return std::make_unique<TBaseSearchResults>(this, true);
}

void TBaseSearch::LoadResult(TBaseSearchResult *R, TAbstractRecordSet *Rs)
{
    R->LoadFromRecordSet(Rs);
}

void TBaseSearch::SetAdvanced(bool Value)
{
    // Only the regular-expression bit is cleared and set again; the other flags stay as they are.
    FSearchParams->NameSearchParams &= TNameSearchParams(~NspBit(nspUseRegExp));
    if (Value)
        FSearchParams->NameSearchParams |= NspBit(nspUseRegExp);
}

// Blank entries are dropped, so "a = 1", " " and "b = 2 " give " WHERE a = 1 AND b = 2", and a
// list with nothing in it gives no WHERE at all. A condition containing OR has to bring its own
// brackets.
QString TBaseSearch::CondsListToString(const QStringList &List)
{
    QStringList conds;
    for (const QString &c : List)
        if (!c.trimmed().isEmpty())
            conds << c.trimmed();
    if (conds.isEmpty())
        return QString();
    return QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

QString TBaseSearch::EscapeLikeText(const QString &Value)
{
    QString s;
    s.reserve(Value.size() + 4);
    for (QChar c : Value) {
        // Makes the LIKE wild cards literal: 50% becomes 50\%. The escaping for the SQL literal
        // comes last because the server undoes it first, before it reads the pattern.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            s += QLatin1Char('\\');
        s += c;
    }
    return EscapeSqlText(s);
}

QString TBaseSearch::EscapeRegExpText(const QString &Value)
{
    static const QString meta = QStringLiteral("\\^$.|?*+()[]{}");
    QString s;
    for (QChar c : Value) {
        // The same two layers as for LIKE: a.b* first becomes a\.b\*, then the text is escaped for
        // the literal.
        if (meta.contains(c))
            s += QLatin1Char('\\');
        s += c;
    }
    return EscapeSqlText(s);
}

QString TBaseSearch::MakeNameCond(const QString &NameFld, const QString &NameValue, TNameSearchMethode Nst,
                                  TNameSearchParams P)
{
    // Typed text is never part of the statement's syntax: it is escaped for the literal,
    // and its wild cards and regular-expression characters match themselves.
    const QString value = NameValue.trimmed();
    QString cond;
    // This flag is tested first, so it overrides both the search method and the case flag. With
    // its special characters escaped and no anchors, the text may match anywhere in the field.
    if (P & NspBit(nspUseRegExp))
        return QStringLiteral("(%1 REGEXP '%2') ").arg(NameFld, EscapeRegExpText(value));
    // The equals sign knows no wild cards, so escaping for the literal is enough here.
    if (Nst == nsmActualValue)
        return QStringLiteral("(%1 = '%2') ").arg(NameFld, EscapeSqlText(value));
    QString pattern;
    switch (Nst) {
    case nsmAnyPart:
        pattern = QLatin1Char('%') + EscapeLikeText(value) + QLatin1Char('%');
        break;
    case nsmWordsStart: {
        QStringList words = value.split(QLatin1Char(' '));
        // The words are escaped before they are joined, so that the percent signs added by the
        // join stay wild: "red shi" becomes "red% shi%".
        for (QString &w : words)
            w = EscapeLikeText(w);
        pattern = words.join(QStringLiteral("% ")) + QLatin1Char('%');
        break;
    }
    // Escaping leaves the asterisk alone, and the percent signs that replace it afterwards stay
    // wild. No wild card is added at the end, so "ab*" finds what starts with ab, while "ab" finds
    // only ab.
    case nsmUseAstrisk:
        // The asterisk is the user's wild card; everything else matches itself.
        pattern = EscapeLikeText(value).replace(QLatin1Char('*'), QLatin1Char('%'));
        break;
    default:
        pattern = EscapeLikeText(value) + QLatin1Char('%');
        break;
    }
    // With the flag the field is compared as it stands, which leaves case to the database's
    // collation; without it both sides are put in upper case.
    if (P & NspBit(nspCaseSinstive))
        return QStringLiteral("(%1 LIKE '%2') ").arg(NameFld, pattern);
    return QStringLiteral("(UPPER(%1) LIKE UPPER('%2')) ").arg(NameFld, pattern);
}

QString TBaseSearch::MakeCodeCond(const QString &CodeFld, const QString &CodeValue, bool Actual, bool Advanced)
{
    // A code matches either whole or from its start. Advanced outweighs Actual, because
    // MakeNameCond looks at the regular-expression flag first.
    return MakeNameCond(CodeFld, CodeValue, Actual ? nsmActualValue : nsmStartWith,
                        Advanced ? NspBit(nspUseRegExp) : TNameSearchParams(0));
}

// Cond and Sort bring their own keywords, as CondsListToString does with WHERE: "Id, Code",
// "Items" and " WHERE Id = 5" give "SELECT Id, Code FROM Items WHERE Id = 5". Fields and tables go
// in with a single arg call, so a percent sequence in the field list is not taken for the second
// placeholder.
QString TBaseSearch::BuildSql(const QString &Flds, const QString &Tables, const QString &Cond, const QString &Sort)
{
    // The parts are the program's own texts (the conditions are escaped already).
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(Flds.trimmed(), Tables.trimmed());
    if (!Cond.trimmed().isEmpty())
        sql += QLatin1Char(' ') + Cond.trimmed();
    if (!Sort.trimmed().isEmpty())
        sql += QLatin1Char(' ') + Sort.trimmed();
    return sql;
}

QString TBaseSearch::GetCond()
{
    BuildConds();
    return GetConds();
}

QString TBaseSearch::GetSql()
{
    const QString f = GetFields();
    const QString t = GetTables();
    const QString s = GetSort();
    BuildConds();
    return BuildSql(f, t, GetConds(), s);
}

// Counts with the same tables and conditions as GetSql, so a caller learns the size of a result
// before loading it.
int TBaseSearch::SearchCount()
{
    const QString t = GetTables();
    BuildConds();
    TAbstractDbEngine *e = DbEngine();
    if (!e)
        return 0;
    const QVariant v = e->GetValue(BuildSql(QStringLiteral("COUNT(*)"), t, GetConds(), QString()), 0);
    bool ok = false;
    const int n = v.toInt(&ok);
    // An answer that is not a number counts as 0.
    return ok ? n : 0;
}

// True means the row was handed over and accepted. An index outside the results, such as the -1 of
// a grid without a current row, is refused before any callback runs.
bool TBaseSearch::DoSendItem(int r)
{
    if (!FSearchParams->HasCallback() || r < 0 || r >= FResults->Count())
        return false;
    TBaseSearchResult *rec = FResults->GetItems(r);
    // Starts as false, so a callback that leaves it alone refuses the row.
    bool accept = false;
    if (FSearchParams->CallBack) {
        FSearchParams->CallBack(rec, accept);
        if (!accept)
            return false;
    }
    // Runs only if the first callback accepted or is not set; after an accepting first one it
    // starts with accept already true.
    if (FSearchParams->CallBack2) {
        FSearchParams->CallBack2(rec, accept);
        if (!accept)
            return false;
    }
    if (!FReportMode) {
        // Delete frees the record, so the basket lets go of it first and a callback must not keep
        // the pointer. Later rows move down by one. In report mode the row stays.
        FBasket->Remove(rec);
        FResults->Delete(r);
    }
    return true;
}

void TBaseSearch::SendSelectedItems()
{
    if (!FSearchParams->CallBack)
        return;
    std::vector<int> idx;
    for (int i = 0; i < FResults->Count(); ++i)
        if (FResults->GetItems(i)->Selected())
            idx.push_back(i);
    bool cont = true;
    for (int i : idx) {
        FSearchParams->CallBack(FResults->GetItems(i), cont);
        if (!cont)
            break;
    }
    // Deleting from the highest index down keeps the others valid: with 1, 4 and 6, deleting 1
    // first would move row 4 to 3.
    for (auto it = idx.rbegin(); it != idx.rend(); ++it) {
        FBasket->Remove(FResults->GetItems(*it));
        FResults->Delete(*it);
    }
}

bool TBaseSearch::SearchByCode(const QString &ACode, const TSearchResultEvent &CallBack)
{
    // The one-off answer goes to the caller; the search's own callback is back afterwards.
    ScopedHook<TSearchResultEvent> answer(FSearchParams->CallBack, CallBack);
    FSearchType = sistCode;
    FItemCode = ACode;
    // The count is kept because DoSendItem may delete the row it sends. The answer says whether
    // the code was found, even if the callback refused the record; of several matches the first is
    // sent.
    const int n = DoSearch();
    if (n > 0)
        DoSendItem(0);
    return n > 0;
}

bool TBaseSearch::SearchByCode(const QString &ACode, TBaseSearchResult *&R)
{
    ScopedHook<TSearchResultEvent> answer(FSearchParams->CallBack, nullptr);
    FSearchType = sistCode;
    FItemCode = ACode;
    const int n = DoSearch();
    // R points at an object the results own, so it is good only until they are cleared or loaded
    // again. Without a match R keeps its old value.
    if (n > 0)
        R = FResults->GetItems(0);
    return n > 0;
}

bool TBaseSearch::SearchById(quint32 ItemId, const TSearchResultEvent &CallBack)
{
    ScopedHook<TSearchResultEvent> answer(FSearchParams->CallBack, CallBack);
    FSearchType = sistId;
    FSearchId = ItemId;
    // As with a code, a record that the callback refuses still counts as found.
    const int n = DoSearch();
    if (n > 0)
        DoSendItem(0);
    return n > 0;
}

// ---- TBaseSearchGUI --------------------------------------------------------------------

TBaseSearchGUI::TBaseSearchGUI() = default;

TBaseSearchGUI::~TBaseSearchGUI()
{
    // The box's callbacks capture this object, so the box must not outlive it. Deleting does
    // nothing if the box is gone already.
    delete FCodeBox.data();
}

void TBaseSearchGUI::Initialize()
{
    InitializeParams();
    FSearch = CreateSearch();
    FComboList = CreateComboList();
    if (FComboList)
        FComboList->OnSearchResult = [this](TBiRecord *Item) { SendSearchResult(Item); };
}

// Each control is optional: a null one is skipped, and what was set for it earlier stays.
void TBaseSearchGUI::SetWorkData(QComboBox *Combo, QLineEdit *Edt, QAbstractButton *Btn,
                                 const TSearchResultEvent &CallBack)
{
    FCallBack = CallBack;
    if (Edt) {
        FEdt = Edt;
        Edt->clear();
        // The earlier box has to go before it is replaced, or both would answer the same input.
        delete FCodeBox.data();
        FCodeBox = new masterdata::TCodeBox(Edt, [this](const QString &Code) { return FindByCode(Code); });
        FCodeBox->SetLookUpOnEnter(true);
        // A window with words of its own for a code not found has said them already.
        FCodeBox->OnRefuse = [this](const QString &Code) {
            if (!OnNotFound && FCodeBox)
                MsgWarn(masterdata::TCodeBox::NotFoundText(FCodeBox->FieldName(), Code));
        };
    }
    if (Combo) {
        FCombo = Combo;
        SetComboCols(Combo);
        if (FComboList)
            FComboList->UseComboBox(Combo);
    }
    if (Btn) {
        FBtn = Btn;
        // The connection ends with the button and not with this object, so this object has to live
        // as long as the button can be clicked.
        QObject::connect(Btn, &QAbstractButton::clicked, Btn, [this] { Search(); });
    }
}

bool TBaseSearchGUI::FindByCode(const QString &Code)
{
    const bool found = FSearch && FSearch->SearchByCode(Code, FCallBack);
    // With OnNotFound set, the window gives the message and OnRefuse stays silent; otherwise the
    // code box warns, so the user sees one message.
    if (!found && OnNotFound)
        OnNotFound(this);
    return found;
}

void TBaseSearchGUI::SendSearchResult(TBiRecord *Item)
{
    if (!FCallBack)
        return;
    // The drop-down holds plain records; the receiver gets a search result of the same values.
    TBaseSearchResult r;
    // A null item is passed on as an empty result rather than dropped.
    if (Item) {
        r.SetId(Item->Id());
        r.SetCode(Item->Code());
        r.SetAL(loArabic, Item->GetAL(loArabic));
        r.SetAL(loLatin, Item->GetAL(loLatin));
    }
    bool accept = false;
    // The result lives on the stack, so the receiver has to copy what it wants to keep. Its answer
    // is not used, as there is no result row to remove.
    FCallBack(&r, accept);
}

// ---- TGnrl_BaseFrmSearch ---------------------------------------------------------------

TGnrl_BaseFrmSearch::TGnrl_BaseFrmSearch(QWidget *AOwner) : TBaseForm(AOwner)
{
    SelectionMenu = new QMenu(this);
    SelectionMenu->setObjectName(QStringLiteral("SelectionMenu"));
}

TGnrl_BaseFrmSearch::~TGnrl_BaseFrmSearch() = default;

void TGnrl_BaseFrmSearch::FormCreate()
{
    FSearch = GetSearchClass();
    if (FSearch)
        FSearchParams = FSearch->SearchParams();
    CreateSelectionMenu();
}

void TGnrl_BaseFrmSearch::CreateSelectionMenu()
{
    // Emptied first, so that calling this again rebuilds the menu instead of doubling its entries.
    SelectionMenu->clear();
    const char *keys[5] = {"SelectAll", "SellectNone", "InverseSelection", "-", "cancel"};
    const char *fallback[5] = {"Select all", "Select none", "Inverse selection", "-", "Cancel"};
    for (int i = 0; i < 5; ++i) {
        if (i == 3) {
            SelectionMenu->addSeparator();
            continue;
        }
        QAction *a = SelectionMenu->addAction(GText(QLatin1String(keys[i]), QLatin1String(fallback[i])));
        // The position in the list decides the action: 0 to 2 change the selection, 3 is the
        // separator, and 4 changes nothing because the menu closes by itself.
        QObject::connect(a, &QAction::triggered, this, [this, i] {
            if (!FSearch)
                return;
            if (i == 0)
                FSearch->Results()->SellectAll();
            else if (i == 1)
                FSearch->Results()->ClearSelected();
            else if (i == 2)
                FSearch->Results()->TogalSelected();
            // The selection is kept in the result objects and not in the grid, so the grid has to
            // be told to redraw.
            if (WorkGrid)
                WorkGrid->viewport()->update();
        });
    }
}

void TGnrl_BaseFrmSearch::SetSearchParams(const TSearchParams &P)
{
    // Before FormCreate has set the search there is nothing to copy into, and the values are
    // dropped.
    if (FSearchParams)
        FSearchParams->CopyFrom(P);
}

void TGnrl_BaseFrmSearch::SetWorkGrid(QTableWidget *Grid)
{
    WorkGrid = Grid;
    if (!Grid)
        return;
    GridHolder = Grid->parentWidget();
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The menu signal of a scroll area gives its position in viewport coordinates, hence the
    // mapping through the viewport.
    QObject::connect(Grid, &QTableWidget::customContextMenuRequested, this,
                     [this](const QPoint &p) { SelectionMenu->popup(WorkGrid->viewport()->mapToGlobal(p)); });
    QObject::connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { DoSendUserSelectedItems(); });
    AdjustGridRows();
}

int TGnrl_BaseFrmSearch::GridRowCount() const
{
    // The header counts as a row. Without a grid the answer is 2, the header and the one blank row
    // that an empty grid shows.
    return WorkGrid ? WorkGrid->rowCount() + 1 : 2;
}

void TGnrl_BaseFrmSearch::AdjustGridRows()
{
    if (!WorkGrid || !FSearch)
        return;
    const int n = FSearch->Results()->Count();
    WorkGrid->clearContents();
    // An empty result still shows one blank row. Picking it sends nothing, because DoSendItem
    // compares the row with the number of results.
    WorkGrid->setRowCount(qMax(1, n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < WorkGrid->columnCount(); ++c) {
            QString t;
            GetGridText(c, r, t);
            // The grid owns the new item and deletes the one it replaces.
            WorkGrid->setItem(r, c, new QTableWidgetItem(t));
        }
}

void TGnrl_BaseFrmSearch::DisplayRecords()
{
    if (!FSearch)
        return;
    // Old rows go first, so leaving early below shows an empty grid and not the results of earlier
    // conditions.
    FSearch->Results()->Clear();
    AdjustGridRows();
    GetDisplayConds();
    const int n = FSearch->SearchCount();
    // 1000 records load without a question, 1001 ask first.
    if (n > 1000) {
        if (MsgYN(GText(QStringLiteral("ItmSearchWarn")).replace(QStringLiteral("%d"), QString::number(n))) != msbYes)
            return;
    } else if (n == 0) {
        MsgWarn(GText(QStringLiteral("ItmSearchCountNone")));
        return;
    }
    // The caller wants only the statement: it is stored and the window closes without loading a
    // row. The count above still applies, so an empty search does not get this far.
    if (FSearchParams->ConditionOnly && FSearchParams->SearchSql) {
        *FSearchParams->SearchSql = FSearch->GetSql();
        close();
        return;
    }
    // This is a second query after the count, so the message reports what was really loaded.
    const int m = FSearch->DoSearch();
    AdjustGridRows();
    // One record found is said in the singular.
    MsgBox(m == 1 ? GText(QStringLiteral("ItmSearchCountOne"))
                  : GText(QStringLiteral("ItmSearchCount")).replace(QStringLiteral("%d"), QString::number(m)),
           {msbOk}, msiNone);
    if (WorkGrid)
        WorkGrid->setFocus();
}

void TGnrl_BaseFrmSearch::SendCurrentItem()
{
    if (!FSearch || !WorkGrid)
        return;
    if (FSearch->DoSendItem(WorkGrid->currentRow())) {
        AdjustGridRows(); // the handed-over row is gone; the window stays for the next pick
        return;
    }
    // Nothing was handed over: in report mode this method leaves the window open, otherwise it
    // closes it.
    if (FSearch->ReportMode())
        return;
    close();
    AdjustGridRows();
}

void TGnrl_BaseFrmSearch::SendSelectedItems()
{
    if (!FSearch)
        return;
    FSearch->SendSelectedItems();
    // The sent rows have left the results, so the grid is filled again to keep its row numbers in
    // step with them.
    AdjustGridRows();
}

void TGnrl_BaseFrmSearch::DoSendUserSelectedItems()
{
    // The parameters come from the search in FormCreate, so testing them covers FSearch as well.
    if (FSearchParams && FSearchParams->AllowSelection) {
        FSearch->SetReportMode(false);
        SendSelectedItems();
    } else {
        SendCurrentItem();
        close();
    }
}
