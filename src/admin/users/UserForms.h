#pragma once

// The users window (the users of one branch in a grid, with the per-user sheets beside
// it), the check-list sheets that limit a user to certain stores, safes, bank accounts,
// document types, item groups, salesmen and cashiers, and the prompt that asks for another
// user's name and password when the logged-in user lacks the right to a window.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "appcore/forms/BaseForm.h"
#include "foundation/BiRecords.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;
class TMemoryRecordSet;

// The base of the per-user sheets: a borderless window shown inside the users window.
class TAdmin_UserSettingTab : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_UserSettingTab(QWidget *AOwner = nullptr);

    virtual QString GetCaption() { return windowTitle(); }
    virtual void InsideCreate() {}
    virtual void SetBranchId(quint32 Branch) { BranchId = Branch; }
    // Takes the user whose data the sheet shows; the sheet is then unmodified.
    virtual void SetUserId(int User)
    {
        UserId = User;
        DataChanged = false;
    }
    virtual bool SaveData() = 0;
    virtual bool DeleteUser(int User) = 0;
    virtual bool IsModified() = 0;

    int UserId = 0;
    quint32 BranchId = 0;
    bool DataChanged = false;

protected:
    void FormCreate() override;
};

// A sheet class under its name: how the users window makes one.
struct TUserSheetClass
{
    QString ClassName;
    std::function<TAdmin_UserSettingTab *(QWidget *Owner)> Create;
};

// The process-wide list of sheet classes: a class goes at Index, or at the end when the
// list is shorter.
std::vector<TUserSheetClass> &UserSettingsSheets();
void RegisterUserSettingsSheet(int Index, const TUserSheetClass &Class);
template <class T>
void RegisterUserSettingsSheet(int Index, const QString &ClassName)
{
    RegisterUserSettingsSheet(Index, TUserSheetClass{ClassName, [](QWidget *Owner) -> TAdmin_UserSettingTab * {
                                                         T *f = new T(Owner);
                                                         f->InitBaseForm();
                                                         return f;
                                                     }});
}
void UnRegisterUserSettingsSheet(const QString &ClassName);

// A check list of the records of one data kind; the ticked ones are the user's allowed
// ids (admn_users_data rows of that kind).
class TAdmin_FrmUserListPrem : public TAdmin_UserSettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmUserListPrem(QWidget *AOwner = nullptr);

    virtual TUserDataType GetDataType() = 0;
    // Fills the check list with the records the sheet offers.
    virtual void LoadList();

    QString GetCaption() override;
    void InsideCreate() override;
    void SetBranchId(quint32 Branch) override;
    void SetUserId(int User) override;
    bool SaveData() override;
    bool DeleteUser(int User) override;
    bool IsModified() override { return DataChanged; }

    QListWidget *MyList = nullptr;
    TUserDataType DataType = udtNone;
    std::vector<int> Premited;

protected:
    void FormCreate() override;
    void LangChanged() override;
    void resizeEvent(QResizeEvent *e) override;
    // A save of the list's records elsewhere (a new salesman or safe): the list is read again,
    // the ticks as they stand kept.
    bool event(QEvent *e) override;
    // Whether the records of the list are filtered by the sheet's branch.
    virtual bool FilterByBranch() const { return true; }

private:
    void TickAllowed();
    bool FFilling = false;
};

class TAdmin_FrmUserStoresPrem : public TAdmin_FrmUserListPrem
{
    Q_OBJECT
public:
    using TAdmin_FrmUserListPrem::TAdmin_FrmUserListPrem;
    TUserDataType GetDataType() override { return udtStores; }
};

class TAdmin_FrmUserSafesPrem : public TAdmin_FrmUserListPrem
{
    Q_OBJECT
public:
    using TAdmin_FrmUserListPrem::TAdmin_FrmUserListPrem;
    TUserDataType GetDataType() override { return udtSafes; }
};

class TAdmin_FrmUserBanksPrem : public TAdmin_FrmUserListPrem
{
    Q_OBJECT
public:
    using TAdmin_FrmUserListPrem::TAdmin_FrmUserListPrem;
    TUserDataType GetDataType() override { return udtBanks; }

protected:
    bool FilterByBranch() const override { return false; }
};

class TAdmin_FrmUserDocsPrem : public TAdmin_FrmUserListPrem
{
    Q_OBJECT
public:
    using TAdmin_FrmUserListPrem::TAdmin_FrmUserListPrem;
    TUserDataType GetDataType() override { return udtDocs; }

protected:
    bool FilterByBranch() const override { return false; }
};

class TAdmin_FrmUserItemsGroupPrem : public TAdmin_FrmUserListPrem
{
    Q_OBJECT
public:
    using TAdmin_FrmUserListPrem::TAdmin_FrmUserListPrem;
    TUserDataType GetDataType() override { return udtItemsGroups; }
};

class TAdmin_FrmUserSalesmenPrem : public TAdmin_FrmUserListPrem
{
    Q_OBJECT
public:
    using TAdmin_FrmUserListPrem::TAdmin_FrmUserListPrem;
    TUserDataType GetDataType() override { return udtSalesmen; }
};

class TAdmin_FrmUserCashierPrem : public TAdmin_FrmUserListPrem
{
    Q_OBJECT
public:
    using TAdmin_FrmUserListPrem::TAdmin_FrmUserListPrem;
    TUserDataType GetDataType() override { return udtCashier; }
};

// The users of one branch. The password column never shows a password: it is empty for
// stored users and masked while a typed one waits to be saved; a typed password is stored
// as a new salted hash, an empty one keeps the stored password.
class TAdmin_FrmSimpleUsers : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSimpleUsers(QWidget *AOwner = nullptr);
    ~TAdmin_FrmSimpleUsers() override;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // Shows the users of the branch (of the combo's branch for ShowClick).
    virtual void ChangeBranch(int Branch);
    void ShowClick();
    bool SaveUser(int Row);
    bool DeleteUserData(int User);
    bool IsDataChanged(int Row);
    void DisplayUserData(int Row);
    // Puts a confirmed editor's value into the row (Text: the role's id for the role
    // column); false when the value or the row is refused.
    bool SetCell(int Row, int Col, const QString &Text);
    // Whether an editor may open on the row.
    bool CanEditRow(int Row) const;
    // The current row is saved when changed ("Save").
    void BtnSaveClick();
    // Deletes the current row at once (Ctrl+Delete).
    void DeleteCurrentRow();

    static constexpr int GridRows = 499;

    QWidget *PanTop = nullptr;
    QComboBox *CmbBranches = nullptr;
    QPushButton *BtnShow = nullptr;
    QPushButton *BtnSave = nullptr;
    QTableWidget *GridUsers = nullptr;
    QComboBox *CmbRules = nullptr; // the roles (the role column's editor takes its list)
    QLabel *LblUser = nullptr;
    QWidget *PanData = nullptr;
    QListWidget *lstDataType = nullptr;
    QStackedWidget *Pgc = nullptr;
    std::unique_ptr<TMemoryRecordSet> data;
    int BranchId = 0;

    int SheetCount() const { return int(FSheets.size()); }
    TAdmin_UserSettingTab *Sheet(int I) const { return FSheets.at(size_t(I)); }
    int UserRowCount() const;

protected:
    void FormCreate() override;
    void LangChanged() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    virtual void AfterLangChange() {}
    void FillBranches();

private:
    void ApplyTexts();
    void FillRules();
    void ShowGrid();
    void ShowRow(int Row);
    void RowChanged(int Row, int OldRow);
    QString RuleName(int RuleId) const;

    std::vector<TAdmin_UserSettingTab *> FSheets;
    int FShownRow = -1;
    bool FMoving = false;
};

// The users window of the back office: a user bound to a branch sees only that branch.
class TAdmin_FrmUsers : public TAdmin_FrmSimpleUsers
{
    Q_OBJECT
public:
    using TAdmin_FrmSimpleUsers::TAdmin_FrmSimpleUsers;
    void AdjustUserBranch();

protected:
    void FormCreate() override;
    void AfterLangChange() override;
};

// Asks for a user name and password (both masked).
class TAdmin_FrmGetUserPass : public TBaseForm
{
    Q_OBJECT
public:
    explicit TAdmin_FrmGetUserPass(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *edtUser = nullptr;
    QLineEdit *edtPass = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
    bool _Result = false;

protected:
    void FormCreate() override;
    void LangChanged() override;
};

// Shows the prompt modally: true with both texts on "Ok", false on "Cancel".
bool _GetNewUserAndPass(QString &User, QString &Password);

// Registers the users windows, the seven list sheets in their order and the prompt.
void registerUsersAdmin();
