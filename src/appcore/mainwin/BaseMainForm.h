#pragma once

#include <QHash>
#include <QImage>
#include <QKeySequence>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "appcore/forms/BaseForm.h"
#include "appcore/mainwin/Tiler.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;

// --- the menu builder's data: the main menu can be rebuilt from it in other layouts ---

enum TBuildType { beDefault = 0, beModule, beCategory, beModuleCat };
enum TBuildModuleGroup {
    bmgUserdefined = 0,
    bmgTransaction,
    bmgBasicData,
    bmgData,
    bmgReports,
    bmgStartup,
    bmgSettings,
    bmgTools,
};

class TBuildMnuItem;

// Entries by name in insertion order; owns them.
class TBuildMnuItems
{
public:
    explicit TBuildMnuItems(TBuildMnuItem *Parent = nullptr) : FParent(Parent) {}
    TBuildMnuItem *Add(const QString &MnuName, const QString &ACaption, bool IsHot, int AnImgIndex,
                       const QString &OnClick = QString());
    // A copy of a designed entry (caption, name, short cut, image, handler); with its
    // sub-entries for AddFromMenuItemGroup.
    TBuildMnuItem *AddFromMenuItem(QAction *Item, bool IsHot = false);
    TBuildMnuItem *AddFromMenuItemGroup(QAction *Item);
    TBuildMnuItem *AddSeparator();
    // Moves an entry (by name or index) to ToParent at ToIndex (appended when outside);
    // an entry that is not there is left alone.
    void MoveItemTo(TBuildMnuItems &ToParent, const QString &Name, int ToIndex);
    void MoveItemTo(TBuildMnuItems &ToParent, int Index, int ToIndex);
    TBuildMnuItem *Items(const QString &Name) const;
    TBuildMnuItem *Menus(int Index) const { return FList.at(size_t(Index)).get(); }
    int Count() const { return int(FList.size()); }
    TBuildMnuItem *Parent() const { return FParent; }

private:
    TBuildMnuItem *insert(std::unique_ptr<TBuildMnuItem> Item, int At = -1);
    std::vector<std::unique_ptr<TBuildMnuItem>> FList;
    TBuildMnuItem *FParent;
};

class TBuildMnuItem
{
public:
    TBuildMnuItem() : FItems(this) {}
    TBuildMnuItems &Items() { return FItems; }
    int Count() const { return FItems.Count(); }
    QString MnuName;
    QString Caption;
    QString OnClick;   // the designed entry name whose handler runs
    bool IsHot = false;
    int ImgIndex = -1;
    QKeySequence ShortCut;
    TBuildModuleGroup ModuleGroup = bmgUserdefined;

private:
    TBuildMnuItems FItems;
};

// One module of the program: a top menu of the module layouts.
struct TBuildModule
{
    int ImgIndex = -1;
    QString MnuName;
    QString Caption;
    TBuildMnuItems BasicData, Data, Transaction, Startup, Reports, More, StartupEnd;
    QAction *MenuObject = nullptr;
};

class TBuildMainMnu
{
public:
    TBuildModule *Add(const QString &AMnuName, const QString &ACaption, int ImageIndex);
    TBuildModule *AddModuleFromMenuItem(QAction *Item);
    TBuildModule *Items(const QString &Name) const;
    TBuildModule *Menus(int Index) const { return FList.at(size_t(Index)).get(); }
    int Count() const { return int(FList.size()); }
    TBuildMnuItems Post, Approve, Settings, Files, Window, Help, Tools;

private:
    std::vector<std::unique_ptr<TBuildModule>> FList;
};

// Numbers the separators the builder makes, across every list and pass.
extern int SepCounter;

// --- the base of the two main windows ---
// The frame holding every other window as a child window (its MDI area), with two working
// copies of the designed main menu, one per language (entry names ending in "__A" and
// "__L"), the background picture, the user and date strip painted on it, the context menu
// over the empty background, closing, logging off, and the handlers of the administration
// entries both windows share.
//
// A subclass builds its designed menu into Menu1 (named "MainMenu1") in its constructor,
// one QAction per entry named by the entry's designed name; the base does the rest when
// the window is made through MakeForm.
class TGnrl_FrmBaseMain : public TBaseForm
{
    Q_OBJECT
public:
    explicit TGnrl_FrmBaseMain(QWidget *AOwner = nullptr);
    ~TGnrl_FrmBaseMain() override;

    // --- entries by designed name, whichever language copy is on screen ---
    void ShowHideMenu(const QString &MenuItemName, bool Value);
    void EnableMenu(const QString &MenuItemName, bool Value);
    void AffectMenu(const QString &MenuItemName, bool Value, const std::function<bool(QAction *, bool)> &Callback);
    // The entry of a name with the suffix of the language ("__A" Arabic, "__L" Latin).
    QAction *FindMenu(const QString &MenuItemName, TLangOption Lang) const;
    QAction *FindMenu(const QString &FullName) const;
    void SetWindowMenu(const QString &MenuItemName);
    void RemoveLastMenueSeparator(QMenuBar *AMenu);
    // Copies of entries: one entry; an entry with every sub-entry named with NameId
    // appended; an entry tree named without the last three characters (the suffix).
    QAction *CloneMenuItem(QAction *Src, const QString &NewName, QObject *AOwner);
    QAction *CloneMenuItems(QAction *Src, const QString &NameId);
    QAction *CloneMenuItems2(QAction *Src, QObject *AOwner);

    QMenuBar *MenuA() const { return FMenuA; }
    QMenuBar *MenuL() const { return FMenuL; }
    QMenuBar *Menu1() const { return FMenu1; }
    // The menu copy on screen.
    QMenuBar *ShownMenu() const;
    QMdiArea *MdiArea() const { return FMdiArea; }
    // The notices of the parts working behind the windows (MainNotices.h), above the child
    // windows; hidden while there is none.
    QFrame *NoticeStrip() const { return FNoticeStrip; }
    TupTiler *Tiler() const { return FupTiler; }
    const QImage &BackGround() const { return FBackGround; }
    TBuildMainMnu &MenuBuilder() { return FMenuBuilder; }
    TBuildType MenuBuildType() const { return FMenuBuildType; }
    bool MyCreate() const { return FMyCreate; }
    QMenu *FormPopup() const { return FPopup; }

    // Shows the window where the user left it on this workstation; the first time over the
    // screen's whole working area, maximised.
    void ShowInItsPlace();

    // Runs the handler of a designed entry by its name (the menu entries, tool buttons and
    // context-menu copies all come here).
    virtual void MenuClick(const QString &EntryName);

    // --- virtual slots ---
    virtual void GetBasicMenuData();
    virtual void GetMainMenuData(TBuildType &BuildType);
    virtual void BuildMainMenu();
    virtual bool UseSMS_Integration() { return false; }
    virtual void ShowUserInfo();
    virtual bool DoLogOff();
    virtual void OnSettingsChanged() {}
    virtual void SetupFormPopup(QMenu *APopupMenu, const QStringList &MnuItems);
    virtual void BuildPopup() {}
    virtual void CheckStartupFlags() {}
    virtual void LoadBgImageFromRes();
    virtual void LoadBgImageFromFile();
    virtual bool CanUseLocalSettings() { return false; }

    void LangChanged() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    bool CanLoadFormStrings() override { return false; }
    bool CanSaveFormStrings() override;
    void DoTimeUpdate() override;

    // The builder's layouts: nothing for beDefault; otherwise the menu is made again.
    void DoBuildMainMenu(QMenuBar *AMenu, TBuildType BuildType);

    // The strip with the user, branch, database, time and dates (painted on the
    // background, never shown as a control).
    QWidget *PanTools() const { return FPanTools; }
    QString StripText(const QString &LabelName) const;
    int DrawCounter = 0;

    // Common handlers (by entry name through MenuClick).
    void ShowAppSettings();
    void ShowCompanyData();
    void DoAbout();
    void ShowHelpIndex();

protected:
    void FormCreate() override;
    // The window's own creation steps, after the base's (language menus, background).
    virtual void MainCreate() {}
    // The window's creation handler, after MainCreate.
    virtual void MainFormCreate() {}
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override {}
    void contextMenuEvent(QContextMenuEvent *e) override;

    // The designed menu: a top entry, a sub-menu and an entry of a menu. Captions are the
    // Arabic design texts; the texts of both languages come from the window's texts.
    QMenu *AddTopMenu(const QString &Name, const QString &Caption);
    QMenu *AddSubMenu(QMenu *Parent, const QString &Name, const QString &Caption);
    QAction *AddEntry(QMenu *Parent, const QString &Name, const QString &Caption,
                      const QKeySequence &Shortcut = QKeySequence());
    QAction *AddSeparatorEntry(QMenu *Parent, const QString &Name);

    // The strip, shared by both main windows.
    void CreatePanTools();
    virtual void ShowUserData();
    // Paints the strip at the bottom of the child area (left in Latin, right in Arabic).
    void OnBgCustomDraw(QPainter *DC);
    // The bottom of the child area the strip is painted at.
    virtual int StripBottom();

    QMenuBar *FMenu1 = nullptr;
    QMenuBar *FMenuA = nullptr;
    QMenuBar *FMenuL = nullptr;
    QMdiArea *FMdiArea = nullptr;
    QWidget *FMenuHolder = nullptr;
    QMenu *FPopup = nullptr;
    QWidget *FPanTools = nullptr;

private:
    void BaseCreate();
    // The notice strip made again from the board's notices.
    void ShowNotices();
    void InsertLocalSettingsEntry();
    void MakeLanguageCopy(TLangOption Lang);
    void ConnectEntry(QAction *A);

    bool FMyCreate = false;
    TupTiler *FupTiler = nullptr;
    QFrame *FNoticeStrip = nullptr;
    QImage FBackGround;
    TBuildMainMnu FMenuBuilder;
    TBuildType FMenuBuildType = beDefault;
    // The design caption of every entry of Menu1, put back before each language pass.
    QHash<QString, QString> FDesignTexts;
};
