#pragma once

// The windows of stock documents (receipts, issues, the assembly and disassembly movements
// and the user's own store document types) and the openers that open a stored document of
// these types from anywhere in the window of its type.

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "documents/forms/FrmDocForm.h"
#include "stores/forms/StoreDocGrid.h"

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TBasicDataManager;
class TDbObject;
class TMyEdit;
class TStoreDetItem;
class TStoreDoc;
class TVStringGrid;

// Any window with a store document's item grid.
class TStore_FrmDocX : public TFrm_DocForm
{
    Q_OBJECT
public:
    using TGridManagerClass =
        std::function<std::unique_ptr<TItemsGridManager>(TStoreModule *Module, TCustomVStringGrid *Grid)>;

    explicit TStore_FrmDocX(QWidget *AOwner = nullptr);
    ~TStore_FrmDocX() override;

    TItemsGridManager *GridManager() const { return FGridManager.get(); }
    TStoreModule *StoreModule() const;
    TStoreDoc *StoreDoc() const;

    // --- overridable steps ---
    virtual TCustomVStringGrid *GetWorkGrid() const = 0;
    virtual TGridManagerClass GetGridManagerClass() const;
    virtual void DoSetWorkFields(const std::vector<int> &Display, const std::vector<int> &Edit);
    virtual void SetWorkFields();

    // The window's module: a store module with the line grid, for the window's type.
    TDocModuleClass GetModuleClass() const override;

    // The document window's line commands go to the grid manager.
    void AddChild() override;
    void AddChildren() override;
    void SearchDocForChild() override;
    void ContinueSearchForChild() override;
    void GotoLastChild() override;
    void CreateAndAddChild() override;
    void DoImportChildren() override;

protected:
    void CreateGridManager();
    void resizeEvent(QResizeEvent *e) override;
    // The columns follow the grid's own width too (it changes after the window's).
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    std::unique_ptr<TItemsGridManager> FGridManager;
};

// The standard stock document window: the header, the item grid, the stock of the current
// line's item, and the specification and picture panel.
class TStore_FrmDoc : public TStore_FrmDocX
{
    Q_OBJECT
public:
    explicit TStore_FrmDoc(QWidget *AOwner = nullptr);
    ~TStore_FrmDoc() override;

    QWidget *PanGridItems = nullptr;
    TVStringGrid *GridItems = nullptr;
    QWidget *PanItemsInfo = nullptr;
    QWidget *PanItemsInfoLeft = nullptr;
    QLabel *LblItemStock = nullptr;
    QLabel *LblItemUnitName = nullptr;
    QToolButton *BtnAddItem = nullptr;
    TMyEdit *EdtItemStock = nullptr;
    QWidget *panTemp2 = nullptr;
    QWidget *PanStoreData = nullptr;
    QWidget *PanSpecifications = nullptr;
    QTabWidget *pgcSpec = nullptr;
    QWidget *tsSpec = nullptr;
    QPlainTextEdit *EdtSpecifications = nullptr;
    QWidget *tsItemImage = nullptr;
    QScrollArea *scrlbxItemImage = nullptr;
    QLabel *imgItemImage = nullptr;

    TBasicDataManager *DataManager() const { return FDataManager.get(); }

    // Without a type of its own the window takes the type of the document it is opening.
    int GetDocTypeId() const override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    TCustomVStringGrid *GetWorkGrid() const override;

    virtual void ReArrangeControls();
    // Whether the panel shows the line's specifications (documents that use them).
    bool SpecificationsShown();

    void GridItemsRowChange();
    void EdtSpecificationsExit();
    void BtnAddItemClick() { CreateAndAddChild(); }

    bool CanSaveStrings(QObject *Control) const override;
    QString GetFormCaption() override;
    void DoNewDoc() override;
    void DoSaveDoc() override;
    void OpenForExternal(TDocOpener *Opener) override;
    void NotifyModuleForExternalDoc() override;

    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }

protected:
    void MyCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // Goes to and selects the row of the line with that id.
    void SelectLineById(quint32 DetId);

    std::unique_ptr<TBasicDataManager> FDataManager;
    mutable int FOwnDocTypeId = -1;
    quint32 FExternalDetId = 0;
};

// The windows of the typed stock documents; they differ in type, window number and opener.
class TStore_FrmDocBase : public TStore_FrmDoc
{
    Q_OBJECT
public:
    using TStore_FrmDoc::TStore_FrmDoc;
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }
};

// A typed window: document type Type, window number WindowId of the stores module.
template <int Type, int WindowId>
class TStore_FrmDocTyped : public TStore_FrmDocBase
{
public:
    using TStore_FrmDocBase::TStore_FrmDocBase;
    static int ClassDocTypeId() { return Type; }
    int GetDocTypeId() const override { return Type; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 2;
        AFormId = quint32(WindowId);
        ADesignLang = loLatin;
    }
};

class TStore_FrmDocAdd : public TStore_FrmDocTyped<201, 207>
{
    Q_OBJECT
public:
    using TStore_FrmDocTyped::TStore_FrmDocTyped;
};

class TStore_FrmDocOut : public TStore_FrmDocTyped<204, 208>
{
    Q_OBJECT
public:
    using TStore_FrmDocTyped::TStore_FrmDocTyped;
};

class TStore_FrmDocAssemblyOut : public TStore_FrmDocTyped<212, 0>
{
    Q_OBJECT
public:
    using TStore_FrmDocTyped::TStore_FrmDocTyped;
};

class TStore_FrmDocAssemblyIn : public TStore_FrmDocTyped<213, 0>
{
    Q_OBJECT
public:
    using TStore_FrmDocTyped::TStore_FrmDocTyped;
};

class TStore_FrmDocDisassemblyOut : public TStore_FrmDocTyped<216, 0>
{
    Q_OBJECT
public:
    using TStore_FrmDocTyped::TStore_FrmDocTyped;
};

class TStore_FrmDocDisassemblyIn : public TStore_FrmDocTyped<217, 0>
{
    Q_OBJECT
public:
    using TStore_FrmDocTyped::TStore_FrmDocTyped;
};

// The window of a user-defined store document type: the type the main window chose last
// (DocTypeUser), kept for the window's life.
class TStore_FrmDocUser : public TStore_FrmDocBase
{
    Q_OBJECT
public:
    explicit TStore_FrmDocUser(QWidget *AOwner = nullptr);
    int GetDocTypeId() const override { return FUserType; }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

private:
    int FUserType = 0;
};

// Opens a store document in TStore_FrmDoc when the user may use the document's store.
class TDocOpenerStores : public TCustomDocOpenerStores
{
public:
    explicit TDocOpenerStores(const QString &FormClassName = QStringLiteral("TStore_FrmDoc"))
        : TCustomDocOpenerStores(FormClassName)
    {
    }
    // The store comes from the request, else from the stored document; a store the user
    // may not use refuses with the text of "NotifyNotAllowedStore".
    bool CanOpenDoc(QString &Msg) override;
};

// Opens a store document in the window of its type.
class TStoresDocOpener : public TDocOpenerStores
{
public:
    using TDocOpenerStores::TDocOpenerStores;
    QString GetFormClass() const override;
    // The window class of a store document type.
    static QString FormClassOfType(int DocTypeId);
};

// The side panel of a line: its specifications in Memo (when Specifications) and its item's
// picture in Picture (for a document whose picture option is the panel); both emptied first,
// and left empty without a line.
void ShowLineSidePanel(TStoreDoc *Doc, TStoreDetItem *Line, bool Specifications, QPlainTextEdit *Memo,
                       QLabel *Picture);
// Makes the row of the line with that id current and selected; false when there is none.
bool SelectLineRow(TItemsGridManager *Manager, quint32 DetId);

// Adds the store windows' texts a database lacks (start-up step "TStore_FrmDoc.UpgradeWindowTexts").
bool UpgradeStoreWindowTexts(TDbObject *Db);
// Registers the windows by name, the typed ones as the openers of their types, and the step.
void RegisterStoreDocForms();
