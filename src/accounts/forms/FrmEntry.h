#pragma once

// The journal entry windows: entries in the local currency and in a foreign currency, with
// the account tree beside the lines, the cost-centre menu of the lines, entry templates, a
// live debit/credit balance and the printing of a range of entries; and the opener that
// opens a stored entry from anywhere, optionally on one of its lines.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "documents/forms/FrmDocForm.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class TAccDoc;
class TAccPanelTree;
class TAccountsModule;
class TBasicDataManager;
class TBiRecordList;
class TCustomAccount;
class TCustomVStringGrid;
class TEntryDetItem;
class TEntryGridManager;
class TMyEdit;
class TMyIntEdit;
class TVStringGrid;

// Opens a stored entry in the entry window. The opening parameters may name an account and
// a line of the entry: the first parameter is then a text in which the position of "A"
// (counted from 1) gives the parameter holding the account, that of "D" the one holding
// the line's key.
class TDocOpenerAccounts : public TDocOpenerBase
{
public:
    explicit TDocOpenerAccounts(const QString &FormClassName = QStringLiteral("TAcc_FrmEntry"))
        : TDocOpenerBase(FormClassName)
    {
    }
    bool CanOpenDoc(QString &Msg) override;
    // The window of foreign entries for an entry in a foreign currency.
    QString GetFormClass() const override;
    quint32 AccId() const { return FAccId; }
    quint32 DetId() const { return FDetId; }

protected:
    bool FForeign = false;
    quint32 FAccId = 0;
    quint32 FDetId = 0;
};

class TAcc_FrmBaseDoc : public TFrm_DocForm
{
    Q_OBJECT
public:
    explicit TAcc_FrmBaseDoc(QWidget *AOwner = nullptr);
    ~TAcc_FrmBaseDoc() override;

    // --- the window's parts ---
    QWidget *PanEntryHead = nullptr, *PanBody = nullptr, *PanLeft = nullptr, *PanLines = nullptr;
    QWidget *PanFooter = nullptr, *PanFooterLeft = nullptr, *PanPrintRange = nullptr;
    QComboBox *CmbEntryType = nullptr, *CmbCurrency = nullptr;
    QLabel *LblEntryType = nullptr, *LblCurrency = nullptr;
    TVStringGrid *Grid1 = nullptr;
    TMyEdit *EdtAccFullName = nullptr;
    QLabel *ImgBalance = nullptr, *LblBalance = nullptr;
    TMyEdit *EdtDebit = nullptr, *EdtCredit = nullptr;
    TAccPanelTree *Tree = nullptr;
    TMyIntEdit *EdtFromNo = nullptr, *EdtToNo = nullptr;
    QComboBox *CmbReports = nullptr;
    QToolButton *BtnPrintRange = nullptr;
    QToolButton *BtnNewFromTemplate = nullptr, *BtnSaveAsTemplate = nullptr;
    QMenu *PopCostCenters = nullptr, *PopNewTemplate = nullptr, *PopSaveTemplate = nullptr;
    QAction *MnuOneCostCenter = nullptr, *MnuSomeCostCenters = nullptr, *MnuEntryCostCenter = nullptr,
            *MnuClearCostCenters = nullptr, *MnuClearAllCostCenters = nullptr;
    QAction *MnuNewFromTemplate = nullptr, *MnuSaveToTemplate = nullptr, *MnuSaveAsNewTemplate = nullptr;

    // --- properties ---
    TAccDoc *AccDoc() const;
    TAccountsModule *AccModule() const;
    TEntryGridManager *GridManager() const { return FGridManager.get(); }
    TCustomVStringGrid *Grid() const;
    TBasicDataManager *DataManager() const { return FDataManager.get(); }

    // --- the dialogs the window asks; tests replace them ---
    // The cost-centre tree: the chosen centre, 0 when cancelled.
    std::function<quint32()> FSelectCostCenter;
    // The split of a line over several cost centres.
    std::function<void(TEntryDetItem *Line)> FEditLineCostCenters;
    // The list of templates: the chosen one's id, 0 when cancelled.
    std::function<quint32(TBiRecordList *Templates)> FSelectTemplate;
    // The code and names of a new template; false when cancelled.
    std::function<bool(QString &Code, QString &NameA, QString &NameL)> FAskTemplateData;
    // Prints the entry loaded now with a report.
    std::function<void(quint32 RepId)> FPrintEntry;

    // --- the framework's answers ---
    static int ClassDocTypeId() { return 101; }
    int GetDocTypeId() const override { return ClassDocTypeId(); }
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName);
    TDocOpenerClass GetOpenerClass() const override { return ClassOpenerClass(FormClassNameOf(this)); }
    TDocModuleClass GetModuleClass() const override;
    void AddChild() override;
    void AddChildren() override;
    void ContinueSearchForChild() override;
    void CreateAndAddChild() override;
    void SearchDocForChild() override;
    void DoNewDoc() override;
    // A posted entry (read-only) saves its cost centres only.
    void DoSaveDoc() override;
    QString GetFormCaption() override;
    void OpenForExternal(TDocOpener *Opener) override;
    void NotifyModuleForExternalDoc() override;
    bool CanSaveStrings(QObject *Component) const override;
    virtual void SetWorkFields();

    // --- the window's own operations ---
    // An account chosen in the tree goes to the current line (a new line on the empty
    // row); a parent account or one that is not normal is refused with "CntUseAcc".
    void TreeDblClick(TCustomAccount *Account);
    // The type chosen in the list; a refused one puts the entry's type back.
    void EntryTypeChanged();
    void DisplayItemMoreInfo(int Row, TDocCompAction Action);
    void AdjustGridFooter();
    // The totals, the balance and the type and currency of the entry shown (the local
    // window's; nothing here).
    virtual void PutData() {}
    // Makes the row of the line with that key current and selected; false when none.
    bool SelectLine(quint32 DetId);
    // The entry line of the grid's current row, or none.
    TEntryDetItem *CurrentLine();

    // The cost-centre menu.
    void UseOneCostCenterForLine();
    void DistributeLineCostCenters();
    void UseOneCostCenterForEntry();
    void ClearLineCostCenters();
    void ClearAllCostCenters();
    // The templates.
    void NewFromTemplate();
    void SaveToTemplate();
    void SaveAsNewTemplate();
    // Prints the entries from the position typed first to the one typed second (or the end
    // of the list) with the chosen report; answers how many were printed.
    int PrintRange();

protected:
    void MyCreate() override;
    void LangChanged() override;
    // The captions of the entry's type and currency in the window's language.
    void PutHeadCaptions();
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    // Whether the cost-centre commands may change the entry (a line is needed for the
    // per-line ones).
    bool CanChangeCostCenters(bool NeedLine);
    void RefreshGrid();
    void FitColumns();
    // The figure columns widened to their widest figure after a fit.
    void KeepFiguresWhole();
    void FillTypeAndCurrencyLists();
    void BuildMenus();
    quint32 AskTemplate();

    std::unique_ptr<TBasicDataManager> FDataManager;
    std::unique_ptr<TEntryGridManager> FGridManager;
    quint32 FExternalDetId = 0;
    bool FFillingLists = false;
};

// The window of entries in the local currency.
class TAcc_FrmEntry : public TAcc_FrmBaseDoc
{
    Q_OBJECT
public:
    using TAcc_FrmBaseDoc::TAcc_FrmBaseDoc;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void AfterSetMoule() override;
    void OnDocLoad() override;
    void PutData() override;
    void OnDataNotify(void *Comp, TDocCompAction Action);
};

// The window of entries in a foreign currency: a new entry asks for its currency.
class TAcc_FrmEntryForegin : public TAcc_FrmEntry
{
    Q_OBJECT
public:
    using TAcc_FrmEntry::TAcc_FrmEntry;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void DoNewDoc() override;
    // The currency dialog: the chosen currency, 0 when cancelled.
    std::function<quint32()> FAskCurrency;

protected:
    void MyCreate() override;
};

// Opens a stored entry in the window of its kind (foreign or local) for the report windows.
void DisplayEntry(QWidget *Parent, quint32 EntryId);

// Registers the two windows (the local one as the opener of entries), fills the report
// windows' entry hooks and adds the windows' texts a database lacks.
void RegisterEntryForms();
