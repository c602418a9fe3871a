#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <initializer_list>

#include "appcore/mainwin/BaseMainForm.h"

class QToolButton;

// The designed menu of the back-office main window (MainMenuData.cpp). How an entry opens
// its window class (the last field of a line, several words):
//   modal      shown modally
//   store      the user's store is asked first (nothing opens without one)
//   safe/bank  the user's safe or bank is asked first; safe*/bank*: not when the
//              setting "SafeNumType" is 2
//   many       a new window per click when "SalesMoreInv" is "1" (manyP: "PurchaseMoreInv")
//   id206      opened with form id 206
//   linked     only when the program is linked with the accounts
//   E1         only when the accounts' opening balances are ended
//   flags      the opening-balance rules are applied again after the window closed
//   com, com1, com2   only for a commission type other than "0", "1" or "2" exactly
//   sms        only when "UseSms" is "1"
//   hidden     the entry starts hidden
//   pos, endday       entries with handlers of their own
extern const char *const MainMenuDesign;

// One entry of the designed menu as read from the design text.
struct TMainMenuEntry
{
    QString Name;
    QString CaptionA;
    QString CaptionL;
    QString ClassName;
    QStringList Flags;
    int Level = 0;     // 0 for a top menu
    bool IsSeparator() const { return CaptionA == QLatin1String("-"); }
    bool Has(const char *Flag) const { return Flags.contains(QLatin1String(Flag)); }
};
// Every entry of a design text in order.
std::vector<TMainMenuEntry> ParseMenuDesign(const char *Design);

// The window classes of user-defined sales document types by their "pos" value.
extern const char *const Fc[4];

// The back-office main window.
class TFrm_Main : public TGnrl_FrmBaseMain
{
    Q_OBJECT
public:
    explicit TFrm_Main(QWidget *AOwner = nullptr);
    ~TFrm_Main() override;

    void MenuClick(const QString &EntryName) override;
    void GetBasicMenuData() override;
    void GetMainMenuData(TBuildType &BuildType) override;
    void ShowUserInfo() override;
    void OnSettingsChanged() override;
    // The accounts menu of the setting "HasAccounts" ("MnuAccounts" itself is never shown).
    void ShowAccountsMenu();
    void BuildPopup() override;
    void CheckStartupFlags() override;
    bool CanUseLocalSettings() override { return true; }
    void LangChanged() override;
    void DoAltKey(int Key) override;
    int GetFormClientHeight() override;

    // Enables positions FromIndex..ToIndex of a top menu in both language copies.
    void AffectMenu(const QString &Name, int FromIndex, int ToIndex, bool Value);
    using TGnrl_FrmBaseMain::AffectMenu;
    void SetupToolbar();
    void LoadUserDocuments();
    // Opens the user-defined document type of a user-documents entry.
    void UserDocClick(QAction *Sender);

    QWidget *ButtonsPanel() const { return FButtonsPanel; }
    QToolButton *Button(const QString &Name) const;
    bool FirstActive() const { return FFirstActive; }
    // The design entry of a name, or nullptr.
    const TMainMenuEntry *Entry(const QString &Name) const;

    // The opening stages (1 accounts, 2 stores, 3 customers, 4 suppliers, 5 safes and banks)
    // of Stages that are not ended yet, in order.
    static QList<int> OpenStages(std::initializer_list<int> Stages);
    // Where a person ends those stages, in the menu copy of Lang: "Opening Balances > End
    // Stores Opening Balances, End Customers Opening Balances".
    QString StagesToEnd(const QList<int> &Stages, TLangOption Lang) const;
    // The reason an entry waiting for those stages gives (empty for none).
    QString StagesWaitText(const QList<int> &Stages, TLangOption Lang) const;

protected:
    void MainCreate() override;
    void MainFormCreate() override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void FormActivate();
    void BuildDesignedMenu();
    void CreateButtons();
    // Opens the class of a design entry the way its flags say.
    void OpenEntry(const TMainMenuEntry &E);
    // Enables positions FromIndex..ToIndex of a top menu while none of Stages is open, and
    // gives the greyed entries the reason in their tool tips.
    void GateMenu(const char *Name, int FromIndex, int ToIndex, std::initializer_list<int> Stages);

    std::vector<TMainMenuEntry> FEntries;
    QHash<QString, int> FEntryIndex;
    QWidget *FButtonsPanel = nullptr;
    bool FFirstActive = true;
};

// The main window of the point-of-sale mode: a short cashier's menu; a sales window opens
// right after it is made.
class TFrm_MainPOS : public TGnrl_FrmBaseMain
{
    Q_OBJECT
public:
    explicit TFrm_MainPOS(QWidget *AOwner = nullptr);
    void MenuClick(const QString &EntryName) override;
    void MnuSalesInvClick();
    void MnuSalesInvRetClick();
    // The title, and the strip's user, branch and Hijri date as in the back office.
    void ShowUserInfo() override;
    bool FirstActive = true;
};

// Process-wide: the main window made at start, by kind.
extern QPointer<TFrm_Main> Frm_Main;
extern QPointer<TFrm_MainPOS> Frm_MainPOS;

// Opens a window class by name for a main window: a class that later parts of the program
// provide and that is not there yet says so; the replacement table and the user's right
// apply as for every window. Modal windows return after they closed.
QWidget *OpenFormClass(const QString &ClassName, QWidget *AOwner, int FormId = 0, bool Modal = false);

// The window class of a user-defined document type of the main type (2 stores, 3 sales, 4
// purchases), a sales type's "pos" line of its extra data choosing among the sales windows;
// empty for a main type or a "pos" value without a window.
QString UserDocTypeFormClass(int MainType, const QString &MoreData);

// The main-window classes in the class registry.
void registerMainWindows();

// The designed menu of the point-of-sale main window (same format as MainMenuDesign).
const char *PosMenuDesignText();
