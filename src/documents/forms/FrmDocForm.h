#pragma once

// The window of every document: one work module and its current document, the same
// toolbar, keys, navigation over the module's list of documents, record position and
// state icons in the status bar, the "Deleted" mark, XML export and import, and the tabs
// of attachments and custom fields. The windows of the areas derive from it, put the
// document's own controls on PanMainBack and fill the hooks of lines.

#include <QPointer>
#include <functional>
#include <memory>

#include "documents/forms/DocForm.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAttachmentItem;
class TCustomDoc;
class TCustomModule;
class TFieldsHolder;

// The moves in the module's list of documents.
enum : int { mvTypeFirst = 0, mvTypePrevious = 1, mvTypeNext = 2, mvTypeLast = 3 };

// Makes the work module of a window for its document type.
using TDocModuleClass = std::function<std::unique_ptr<TCustomModule>(qint16 DocTypeId)>;

// Opens a stored document in a new window of its class (each opened document gets a window
// of its own).
class TDocOpenerBase : public TDocOpener
{
public:
    explicit TDocOpenerBase(const QString &FormClassName = QStringLiteral("TFrm_DocForm"))
        : FFormClassName(FormClassName)
    {
    }
    // The window class to open.
    virtual QString GetFormClass() const { return FFormClassName; }
    bool CanUseDoc() override;
    bool DoOpenForm() override;
    // The window the last DoOpenForm opened.
    QWidget *OpenedForm() const { return FForm; }

protected:
    QString FFormClassName;
    QPointer<QWidget> FForm;
};

// The opener of stores windows: the parameters may name a store and a line of the
// document ("S" and "D" in the key string of the first parameter give their positions).
class TCustomDocOpenerStores : public TDocOpenerBase
{
public:
    using TDocOpenerBase::TDocOpenerBase;
    int StoreId() const { return FStoreId; }
    quint32 DetId() const { return FDetId; }
    // Reads the store and line; answers false: a concrete opener calls it for the reading
    // and decides itself.
    bool CanOpenDoc(QString &Msg) override;

protected:
    int FStoreId = 0;
    quint32 FDetId = 0;
};

class TFrm_DocForm : public TDocForm
{
    Q_OBJECT
public:
    explicit TFrm_DocForm(QWidget *AOwner = nullptr);
    ~TFrm_DocForm() override;

    // --- properties ---
    TCustomDoc *Doc() const { return GetDoc(); }
    TCustomModule *Module() const { return FModule.get(); }
    bool UseToolbar() const;
    void SetUseToolbar(bool Value);
    bool AddNewMode() const { return FAddNewMode; }
    void SetAddNewMode(bool Value) { FAddNewMode = Value; }
    bool IsReadOnly() { return GetReadOnly(); }
    void SetIsReadOnly(bool Value) { SetReadOnly(Value); }
    bool CanAddNew() const { return FCanAddNew; }
    void SetCanAddNew(bool Value) { FCanAddNew = Value; }
    bool ExternalOpen() const { return FExternalOpen; }
    TFieldsHolder *Holder() const { return FHolder; }
    TSimpleStringList &MyFormStrings() { return FMyFormStrings; }
    QString TmpPath() const { return FTmpPath; }

    // --- the window's parts (named as the window texts and rights know them) ---
    QWidget *PanMainBack = nullptr;
    QTabWidget *pgcMainHolder = nullptr;
    QWidget *tsDocData = nullptr, *tsAttachments = nullptr, *tsCustomFlds = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QWidget *PanDeleted = nullptr;
    QLabel *LblDeleted = nullptr;
    QWidget *ButtonsPanel = nullptr;
    QToolBar *ToolBar1 = nullptr, *ToolBar2 = nullptr, *ToolBar3 = nullptr, *ToolBar4 = nullptr,
             *ToolBar5 = nullptr, *ToolBar6 = nullptr, *ToolBar7 = nullptr, *ToolBar8 = nullptr,
             *ToolBar9 = nullptr, *ToolBar10 = nullptr, *ToolBar11 = nullptr, *ToolBar12 = nullptr;
    QToolButton *BtnFirst = nullptr, *BtnPrev = nullptr, *BtnGoto = nullptr, *btnNext = nullptr,
                *btnLast = nullptr, *BtnPrint = nullptr, *BtnImport = nullptr, *BtnHistory = nullptr,
                *btnImportChildren = nullptr, *btnBarCode = nullptr, *BtnFind = nullptr,
                *BtnDelete = nullptr, *BtnUndo = nullptr, *BtnSave = nullptr, *BtnNew = nullptr,
                *BtnClose = nullptr;
    QMenu *PopMenuNew = nullptr;
    QAction *MnuNewFromDoc = nullptr, *MnuNewFromFile = nullptr;
    QMenu *PopupAttachment = nullptr;
    // File choice of the export, import and attachment dialogs; tests replace them. Each
    // answers the chosen file, empty when cancelled.
    std::function<QString(QWidget *Parent, const QString &Filter)> FOpenFileDialog;
    // The save dialog, titled Title (ours, in the window's language, never the toolkit's
    // "Save As").
    std::function<QString(QWidget *Parent, const QString &Title, const QString &Filter, const QString &Proposed)>
        FSaveFileDialog;

    // --- overridable steps ---
    virtual TCustomDoc *GetDoc() const;
    // A visible button on ToolBar7 with that name's general text as caption.
    virtual QToolButton *MakeToolbarBtn(const QString &Name, int ImageIndex, std::function<void()> OnClick);
    virtual void DoNewFromDoc();
    virtual void DoNewFromFile() {}
    virtual void GotoDoc(const QVariantList &Params, qint64 DocId);
    virtual bool GetReadOnly();
    virtual void SetReadOnly(bool Value) { FReadOnly = Value; }
    // Icon number of status index Index (panel - 3); -1 for none.
    virtual int GetDocStatusIcon(int Index);
    virtual TDocModuleClass GetModuleClass() const = 0;
    virtual std::unique_ptr<TCustomModule> CreateWorkModule();
    virtual bool UseDocList() { return true; }
    virtual void GotoLastChild() {}
    virtual void AddChild() {}
    virtual void AddChildren() {}
    virtual void ContinueSearchForChild() {}
    virtual void CreateAndAddChild() {}
    virtual void DoDeleteDoc();
    virtual void DoExportDoc();
    virtual void DoHistory();
    virtual void DoImportDoc();
    virtual void DoFindDoc();
    virtual void DoMove(int Kind);
    virtual void DoCancelNewDoc();
    virtual void DoNewDoc();
    virtual void DoPrintPreview();
    virtual void DoPrintNonDefault(int N);
    virtual void DoUnPrint();
    virtual bool DontAskOnCancelNew() { return false; }
    virtual void DoReloadDoc();
    virtual void DoSaveDoc();
    // The value being typed into a cell of the window's grids taken as Enter takes it, before
    // an action works on the document or leaves it; false when a cell refused it (it has said
    // why and stays open with what was typed): the action stops.
    bool TakeTypedCells();
    // After a save that failed: when the server is away, says that nothing was saved.
    void SaySaveLost();
    // Why the document cannot be saved, deleted or imported into here, in the user's
    // language (posted or approved, made by the program, or open read-only); a window that
    // knows a reason of its own says it.
    virtual QString ReadOnlyText();
    // Shows that text.
    void SayReadOnly();
    virtual void DoSilentPrint();
    virtual void DoSilentPrint2();
    virtual void FindDocByOrder();
    virtual void SearchDocForChild() {}
    virtual void DoImportChildren() {}
    virtual void OnNotify(void *Comp, TDocCompAction Action);
    virtual void AfterSetMoule();
    virtual void AfterCreateMoule() {}
    virtual void AdjustButtons();
    virtual void AdjustStatus();
    virtual QString GetFormCaption();
    virtual void OnDocLoad();
    virtual void ShowDeletedMark();
    virtual void HideDeletedMark();
    virtual void OpenForExternal(TDocOpener *Opener);
    virtual void NotifyModuleForExternalDoc();
    virtual void SetupMoreData();
    virtual void SetupCustomFields();
    virtual void DisplayCustomFields();

    // --- base window overrides ---
    void LangChanged() override;
    void DoFunctionKey(int Key) override;
    void DoCtrlKey(int Key) override;
    void DoAltKey(int Key) override;
    void DrawStatus(QPainter *Canvas, const QRect &Rect, int Panel) override;
    int GetFormClientHeight() override;
    bool CanSaveStrings(QObject *Component) const override;
    bool CanLoadFormStrings() override { return false; }

    // --- the rest ---
    void PutButtonsCaptions();
    void ShowRecordStatus();
    void DoDrowIcon(QPainter *Canvas, const QRect &Rect, int ImageIndex);
    // The texts of the window's FormId, applied to its controls (the derived windows call it
    // from their creation).
    void LoadMyFormStrings();
    void UseBarcode(std::function<void(TCustomDoc *Doc)> Proc);
    void ShowHideBtnDelete(bool Show);
    // Shows or hides one of the toolbars' buttons.
    void SetButtonVisible(QToolButton *Button, bool Value);
    bool IsButtonVisible(QToolButton *Button) const;
    void DisplayDocAttachments();
    // One row of the attachments list: name, type and size, holding the attachment.
    void AttachAddToList(TAttachmentItem *Item);
    void SetupAttachment();
    // The attachments tab's actions (popup menu and double click).
    void OpenAttachment();
    void AddAttachment();
    void RemoveAttachment();
    void SaveAttachmentAs();
    bool DeletedMarkVisible() const;

    // The window class's answers (generic: no type, the base opener).
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }

protected:
    void MyCreate() override;
    void MakeFormEmbeded() override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

    QToolBar *MakeToolBar(const QString &Name);
    QToolButton *MakeButton(QToolBar *Bar, const QString &Name, const QString &Caption, const QString &Hint,
                            int Image, std::function<void()> OnClick);
    void SetButtonImage(QToolButton *Button, int Image);
    void AddToolSeparator(QToolBar *Bar);
    void PrintClick();

    bool FAddNewMode = false;
    bool FCanAddNew = true;
    bool FReadOnly = false;
    bool FExternalOpen = false;
    std::function<void(TCustomDoc *Doc)> FBarcodeProc;
    std::unique_ptr<TCustomModule> FModule;
    TSimpleStringList FMyFormStrings;
    // The window's own name in the company's texts (as its menu entry names it), in the
    // window's language; empty where the company has none.
    QString FWindowName;
    QString FTmpPath;
    TFieldsHolder *FHolder = nullptr;
    QList<QToolBar *> FToolBars;
    QList<QToolButton *> FOwnButtons;
};
