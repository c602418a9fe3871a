#pragma once

// The windows through which items are found: the item field of report and master windows
// (a combo, a code edit and a search button) and the modal item search window with its
// conditions on code, name, category, groups, properties, nature and handling type. The
// window either hands the chosen items to the caller or, in condition-only mode, writes
// the condition of the search into the caller's text and closes.

#include <QString>
#include <memory>
#include <type_traits>

#include "appcore/masterdata/BaseSearch.h"
#include "stores/ItemSearch.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class TCacheListItemNature;
class TCacheListItemType;
class TItemPropertyBuilder;

// The item field of a window: typing a code, picking from the drop-down (code and name)
// or the search button (the item search window) hands the item to the owner's callback.
class TItemSearchGUI : public TBaseSearchGUI
{
public:
    explicit TItemSearchGUI(QWidget *Owner = nullptr);
    // Made in two steps, like every search helper.
    static std::unique_ptr<TItemSearchGUI> Make(QWidget *Owner = nullptr);

    std::unique_ptr<TBaseSearch> CreateSearch() override;
    std::unique_ptr<TComboBoxSearch_List> CreateComboList() override;
    void SetComboCols(QComboBox *Combo) override;
    void DoSearchForItem(const TSearchResultEvent &CallBack) override;

private:
    QWidget *FOwner;
};

// The base of the item search windows: the search object is an item search, names are
// matched anywhere by default, and the results area goes in condition-only mode.
class TStore_BaseFrmItemSearch : public TGnrl_BaseFrmSearch
{
    Q_OBJECT
public:
    explicit TStore_BaseFrmItemSearch(QWidget *AOwner = nullptr);
    ~TStore_BaseFrmItemSearch() override;

    void FormCreate() override;
    std::unique_ptr<TBaseSearch> GetSearchClass() override;
    void SetSearchParams(const TSearchParams &P) override;

    TStoreItemSearch *ItemSearch() const { return static_cast<TStoreItemSearch *>(FSearch.get()); }
    TStoreItemSearchParams *ItemParams() const { return static_cast<TStoreItemSearchParams *>(FSearchParams); }

    std::unique_ptr<TItemPropertyBuilder> PropertyBuilder;
    // The grid and the buttons below it; hidden in condition-only mode.
    QWidget *ResultsArea = nullptr;
};

class TStore_FrmItemSearch : public TStore_BaseFrmItemSearch
{
    Q_OBJECT
public:
    explicit TStore_FrmItemSearch(QWidget *AOwner = nullptr);
    ~TStore_FrmItemSearch() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void FormCreate() override;
    void SetSearchParams(const TSearchParams &P) override;
    void GetDisplayConds() override;
    void GetGridText(int ACol, int Index, QString &Text) override;

    // Shows the page of the given number (1 item data, 2 properties, 3 groups).
    void ShowPage(int Page);
    void BtnDisplayClick();
    void BtnOkClick();
    // The checked groups as 16 hexadecimal digits, group n being bit n - 1.
    QString CheckedGroups() const;

    QPushButton *BtnPage1 = nullptr;
    QPushButton *BtnPage2 = nullptr;
    QPushButton *BtnPage3 = nullptr;
    QStackedWidget *Tabs = nullptr;
    QComboBox *CmbCats = nullptr;
    QLineEdit *EdtCode = nullptr;
    QLineEdit *EdtName = nullptr;
    QLabel *LblNature = nullptr;
    QComboBox *CmbNature = nullptr;
    QComboBox *CmbItemType = nullptr;
    QLineEdit *EdtModel = nullptr;
    QLineEdit *EdtInternational = nullptr;
    QCheckBox *ChkAdvancedSrch = nullptr;
    QButtonGroup *GrpItemSearch = nullptr;
    QWidget *PropsHolder = nullptr;
    QListWidget *LstGroups = nullptr;
    QTableWidget *GridItems = nullptr;
    QPushButton *BtnDisplay = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    std::unique_ptr<TCacheListItemNature> FCacheLstItemNature;
    std::unique_ptr<TCacheListItemType> FCacheLstItemType;

protected:
    void showEvent(QShowEvent *Event) override;
};

// Hands the parameters to a made item search window and shows it modally. In
// condition-only mode the window writes its condition into CondText (emptied first);
// the answer is then whether a condition came back.
bool ShowItemSearchWindow(TStore_BaseFrmItemSearch *Frm, TStoreItemSearchParams *Params, QString *CondText);

// Opens an item search window of class T for the owner.
template <class T>
bool DoSearchForItems(QWidget *Owner, TStoreItemSearchParams *Params, QString *CondText = nullptr)
{
    static_assert(std::is_base_of_v<TStore_BaseFrmItemSearch, T>, "an item search window");
    return ShowItemSearchWindow(MakeForm<T>(Owner), Params, CondText);
}

// Installs the item search window into the item search entry points.
void RegisterItemSearchForms();
