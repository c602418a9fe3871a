#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/BiRecords.h"

class QComboBox;

// Combo box entries that show master records carry the record in this role, beside its id
// as the entry's user data.
inline constexpr int BiRecordRole = Qt::UserRole + 1;

// Adds an entry showing Text for Rec (not owned), with the record's id as user data.
void AddComboRecord(QComboBox *Cw, const QString &Text, TBiRecord *Rec);
TBiRecord *ComboRecord(QComboBox *Cw, int Index);
// The id of the selected entry's record; 0 when nothing is selected.
quint32 GetComboValueBi(QComboBox *Cw);
// Selects the entry of the record with Id: at List's index of the id when a list is given
// (the combo box then holds the list's records in order), else the first entry whose
// record has the id. No entry is selected when none has it.
void SetComboValueBi(QComboBox *Cw, quint32 Id, TBiRecordList *List = nullptr);
// Names again, in Lang, every entry whose user data is the id of a record of List (a window
// whose language changed); other entries keep their texts.
void NameComboEntries(QComboBox *Cw, TBiRecordList *List, TLangOption Lang);

// Incremental search on an editable combo box: what the user types is looked up through a
// search list, the matches become the entries, and a chosen entry is the search result.
class TComboBoxSearch_List : public QObject
{
public:
    // May set the text of column ACol of the entry Index showing Item.
    std::function<void(TBiRecord *Item, int Index, int ACol, QString &Text)> OnGetColText;
    std::function<void(TBiRecord *Item)> OnSearchResult;

    // Made in two steps, so that a descendant's OnCreateList and InitializeParams run (a
    // constructor cannot reach them): construct, then Initialize(), or both with Make<T>.
    // UseComboBox initialises a search object that was not initialised yet.
    explicit TComboBoxSearch_List(std::unique_ptr<TBiRecordSearchList> List);
    TComboBoxSearch_List(TBiRecordSearchList *AList, bool OwnList);
    ~TComboBoxSearch_List() override;
    void Initialize();
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args &&...args)
    {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        p->Initialize();
        return p;
    }

    virtual void UseComboBox(QComboBox *AControl);
    QComboBox *Control() const { return FControl; }
    TBiRecordSearchList *SearchList() const { return FSrchList; }
    TBiRecord *Selected() const { return FSelected; }
    bool SetInputLang() const { return FSetInputLang; }
    void SetSetInputLang(bool Value) { FSetInputLang = Value; }
    TLangOption Lang() const { return FLang; }
    void SetLang(TLangOption Value);

    // The text of column ACol of entry Index: OnGetColText or GetColText, else the code
    // (column 0) or the name in Lang (column 1).
    QString OnComboGetColText(int Index, int ACol);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    virtual void OnComboClick();
    virtual void OnComboEnter();
    virtual void OnComboKeyUp(int Key);
    virtual void OnComboKeyPress();
    virtual void OnComboChange();
    virtual QString GetColText(TBiRecord *Item, int Index, int ACol);
    virtual void DoSearch();
    virtual void FillComboList();
    virtual void SendSearchResult() {}
    virtual void OnCreateList() {}
    virtual void InitializeParams() {}
    void SendResult();

    bool FSetInputLang = true;
    bool FUserTyping = false;
    bool FKeyHooks = true;     // the combo box's own keys drive the search
    bool FFilling = false;
    bool FInitialized = false;
    // The chosen record: a copy, as the search list's records go with its next search.
    TBiRecord *FSelected = nullptr;
    std::unique_ptr<TBiRecord> FSelectedCopy;
    bool FOwnList = false;
    TBiRecordSearchList *FSrchList = nullptr;
    QPointer<QComboBox> FControl;
    TLangOption FLang = loArabic;
};

// The form used inside a grid editor: the grid passes the keys on itself.
class TComboBoxSearch_ListGrid : public TComboBoxSearch_List
{
public:
    using TComboBoxSearch_List::TComboBoxSearch_List;
    void UseComboBox(QComboBox *AControl) override;
    void OnComboKeyDown();
    void OnComboKeyUp(int Key) override;

private:
    QString FOldText;
};
