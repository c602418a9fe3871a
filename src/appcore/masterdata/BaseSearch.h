#pragma once

// The search framework of master data: a search object that assembles a SELECT from a
// field list, tables, conditions and a sort, counts and loads the matching rows as
// bilingual records and hands a chosen record to its caller; and the base of the search
// windows that show the results in a grid and hand each pick over while staying open.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "appcore/masterdata/CodeBox.h"
#include "appcore/forms/BaseForm.h"
#include "controls/ComboBoxSearch.h"
#include "foundation/BiRecords.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QMenu;

class QTableWidget;
class TAbstractDbEngine;
class TAbstractRecordSet;

enum TNameSearchMethode { nsmStartWith = 0, nsmAnyPart, nsmWordsStart, nsmUseAstrisk, nsmActualValue };
enum TNameSearchParam { nspCaseSinstive = 0, nspUseRegExp };
enum TItemSearchType { sistNornal = 0, sistId, sistCode };

// A set of TNameSearchParam, one bit per member.
using TNameSearchParams = quint8;
constexpr TNameSearchParams NspBit(TNameSearchParam p) { return TNameSearchParams(1u << p); }

// A record a search found, named as a list shows it: a record named in one language only
// shows that name in the other too.
class TBaseSearchResult : public TBiRecord
{
public:
    bool Selected() const { return FSelected; }
    void SetSelected(bool v) { FSelected = v; }
    void Togal() { FSelected = !FSelected; }

protected:
    std::unique_ptr<TAbstractBiNames> CreateNames() const override { return std::make_unique<TShownBiNames>(); }

private:
    bool FSelected = false;
};

// Receives a record handed over; must set Accept (or leave Continue) to take it.
using TSearchResultEvent = std::function<void(TBaseSearchResult *Item, bool &Accept)>;

class TSearchParams
{
public:
    TSearchParams() = default;
    virtual ~TSearchParams() = default;
    virtual void DoCopy(const TSearchParams &Src, TSearchParams &Dst) const;
    void CopyFrom(const TSearchParams &Src) { Src.DoCopy(Src, *this); }
    bool HasCallback() const { return bool(CallBack) || bool(CallBack2); }

    TSearchResultEvent CallBack;
    TSearchResultEvent CallBack2;
    bool ConditionOnly = false;
    bool AllowSelection = false;
    QString *SearchSql = nullptr; // the caller's text, filled in condition-only mode
    TNameSearchMethode NameSearchType = nsmStartWith;
    TNameSearchParams NameSearchParams = 0;
};

class TBaseSearch;

// The records of the last search; owns them.
class TBaseSearchResults
{
public:
    explicit TBaseSearchResults(TBaseSearch *Owner, bool OwnsObjects = true)
        : FOwner(Owner), FOwnsObjects(OwnsObjects) {}
    virtual ~TBaseSearchResults() { Clear(); }
    TBaseSearchResults(const TBaseSearchResults &) = delete;
    TBaseSearchResults &operator=(const TBaseSearchResults &) = delete;

    int Count() const { return int(FItems.size()); }
    TBaseSearchResult *GetItems(int Index) const; // raises for an index outside the list
    int IndexOf(const TBaseSearchResult *R) const { return int(FItems.indexOf(const_cast<TBaseSearchResult *>(R))); }
    void Add(TBaseSearchResult *R) { FItems.append(R); }
    void Delete(int Index);
    void Remove(TBaseSearchResult *R); // taken out, never freed
    void Clear();
    virtual int Load() { return DoLoad(); }
    void ClearSelected();
    void SellectAll();
    void TogalSelected();

protected:
    virtual int DoLoad();
    virtual std::unique_ptr<TBaseSearchResult> DoCreateChild() const { return std::make_unique<TBaseSearchResult>(); }

    TBaseSearch *FOwner;
    bool FOwnsObjects;
    QList<TBaseSearchResult *> FItems;
};

class TBaseSearch
{
public:
    explicit TBaseSearch(TAbstractDbEngine *Engine = nullptr);
    virtual ~TBaseSearch();
    TBaseSearch(const TBaseSearch &) = delete;
    TBaseSearch &operator=(const TBaseSearch &) = delete;
    // Second step of construction: makes the lists through the virtual factories.
    void Initialize();

    // Condition texts.
    static QString CondsListToString(const QStringList &List);
    static QString MakeNameCond(const QString &NameFld, const QString &NameValue, TNameSearchMethode Nst,
                                TNameSearchParams P = 0);
    static QString MakeCodeCond(const QString &CodeFld, const QString &CodeValue, bool Actual, bool Advanced);
    // The typed text as it may stand inside a quoted LIKE pattern: wild cards and the
    // escape character match themselves, quotes cannot end the literal.
    static QString EscapeLikeText(const QString &Value);
    // The typed text as a regular expression that matches it literally, quoted for SQL.
    static QString EscapeRegExpText(const QString &Value);

    virtual QString GetFields() = 0;
    virtual QString GetTables() = 0;
    virtual QString GetSort() = 0;
    virtual void BuildConds() = 0;
    virtual QString GetConds() { return CondsListToString(FConds); }
    virtual QString BuildSql(const QString &Flds, const QString &Tables, const QString &Cond, const QString &Sort);
    virtual void AddToBasket(TBaseSearchResult *Item) { FBasket->Add(Item); }
    virtual std::unique_ptr<TBaseSearchResults> CreatResultsList();
    virtual std::unique_ptr<TSearchParams> CreateSearchParams() const { return std::make_unique<TSearchParams>(); }
    virtual void SetSearchParams(const TSearchParams &P) { FSearchParams->CopyFrom(P); }
    virtual QString GetCond();
    virtual int DoSearch() { return FResults->Load(); }
    // Loads the record of the current row of a result row set.
    virtual void LoadResult(TBaseSearchResult *R, TAbstractRecordSet *Rs);

    QString GetSql();
    int SearchCount();
    bool DoSendItem(int r);
    void SendSelectedItems();
    bool SearchByCode(const QString &ACode, const TSearchResultEvent &CallBack);
    bool SearchByCode(const QString &ACode, TBaseSearchResult *&R);
    bool SearchById(quint32 ItemId, const TSearchResultEvent &CallBack);

    bool GetAdvanced() const { return FSearchParams->NameSearchParams & NspBit(nspUseRegExp); }
    void SetAdvanced(bool Value);
    QString ItemCode() const { return FItemCode; }
    void SetItemCode(const QString &v) { FItemCode = v; }
    QString ItemName() const { return FItemName; }
    void SetItemName(const QString &v) { FItemName = v; }
    bool ReportMode() const { return FReportMode; }
    void SetReportMode(bool v) { FReportMode = v; }
    bool CondOnly() const { return FSearchParams->ConditionOnly; }
    TBaseSearchResults *Results() const { return FResults.get(); }
    TBaseSearchResults *Basket() const { return FBasket.get(); }
    TSearchParams *SearchParams() const { return FSearchParams.get(); }
    TAbstractDbEngine *DbEngine() const;

protected:
    TItemSearchType FSearchType = sistNornal;
    bool FReportMode = false;
    QStringList FConds;
    QString FItemCode;
    QString FItemName;
    std::unique_ptr<TBaseSearchResults> FResults;
    std::unique_ptr<TBaseSearchResults> FBasket;
    std::unique_ptr<TSearchParams> FSearchParams;
    quint32 FSearchId = 0;
    TAbstractDbEngine *FEngine;
};

// Makes a search object of a class and runs its second construction step.
template <class T, class... Args>
std::unique_ptr<T> MakeSearch(Args &&...args)
{
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    s->Initialize();
    return s;
}

// Binds a search object to a code edit, a drop-down combo and a search button on any
// window: a code typed and confirmed with Enter or left by any means, or a pick from the
// drop-down, delivers the record to the callback; a code that finds nothing is refused in
// words and stays in the edit.
class TBaseSearchGUI
{
public:
    TBaseSearchGUI();
    virtual ~TBaseSearchGUI();
    TBaseSearchGUI(const TBaseSearchGUI &) = delete;
    TBaseSearchGUI &operator=(const TBaseSearchGUI &) = delete;
    // Second step of construction: the parameters, the search object and the combo list.
    void Initialize();

    virtual std::unique_ptr<TBaseSearch> CreateSearch() = 0;
    // The drop-down list of the combo; none when the helper works without one.
    virtual std::unique_ptr<TComboBoxSearch_List> CreateComboList() { return nullptr; }
    virtual void SetComboCols(QComboBox *Combo) { Q_UNUSED(Combo); }
    virtual void DoSearchForItem(const TSearchResultEvent &CallBack) { Q_UNUSED(CallBack); }
    virtual void InitializeParams() {}
    virtual bool FindByCode(const QString &Code);

    void SetWorkData(QComboBox *Combo, QLineEdit *Edt, QAbstractButton *Btn, const TSearchResultEvent &CallBack);
    void Search() { DoSearchForItem(FCallBack); }
    TBaseSearch *SearchObj() const { return FSearch.get(); }
    int DropdownWidth() const { return FDropdownWidth; }
    void SetDropdownWidth(int v) { FDropdownWidth = v; }
    std::function<void(TBaseSearchGUI *Sender)> OnNotFound;

    masterdata::TCodeBox *CodeBox() const { return FCodeBox; }

protected:
    void SendSearchResult(TBiRecord *Item);

    int FDropdownWidth = 0;
    TSearchResultEvent FCallBack;
    QPointer<QComboBox> FCombo;       // not owned
    QPointer<QLineEdit> FEdt;         // not owned
    QPointer<QAbstractButton> FBtn;   // not owned
    std::unique_ptr<TComboBoxSearch_List> FComboList;
    std::unique_ptr<TBaseSearch> FSearch;
    QPointer<masterdata::TCodeBox> FCodeBox; // owned by the edit
};

// The base of the search windows: a grid of the results, one pick or several, each
// handed over while the window stays open for the next pick.
class TGnrl_BaseFrmSearch : public TBaseForm
{
public:
    explicit TGnrl_BaseFrmSearch(QWidget *AOwner = nullptr);
    ~TGnrl_BaseFrmSearch() override;
    // The search object comes from GetSearchClass once the window is made (second step).
    void FormCreate() override;

    virtual void SendCurrentItem();
    virtual void SendSelectedItems();
    virtual std::unique_ptr<TBaseSearch> GetSearchClass() = 0;
    virtual void CreateSelectionMenu();
    virtual void GetDisplayConds() {}
    virtual void GetGridText(int ACol, int Index, QString &Text)
    {
        Q_UNUSED(ACol);
        Q_UNUSED(Index);
        Text.clear();
    }
    virtual void DisplayRecords();
    virtual void SetSearchParams(const TSearchParams &P);

    void SetWorkGrid(QTableWidget *Grid);
    void DoSendUserSelectedItems();
    void AdjustGridRows();
    // Rows as the grid counts them: the caption row and at least one data row.
    int GridRowCount() const;
    TBaseSearch *Search() const { return FSearch.get(); }
    QTableWidget *WorkGrid = nullptr;
    QWidget *GridHolder = nullptr;
    QMenu *SelectionMenu = nullptr;

protected:
    std::unique_ptr<TBaseSearch> FSearch;
    TSearchParams *FSearchParams = nullptr;
};
