#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "documents/Module.h"

#include <QWidget>
class TBaseDoc;
class TBaseDocRep;
class TBaseDocDetAdaptor;
class TBaseDocDetReader;
class TBaseDocIdsList;
class TBiRecord;
class TCacheList;
class TDocHelper;
class TDocImportExport;

// Cache keys of the shared lists a module keeps.
enum : quint32 {
    CacheKeyUsers = 1,
    CacheKeyBranches = 2,
    CacheKeyWorkers = 4,
    CacheKeyDocTypes = 6,
    CacheKeyDocFlags = 7,
};

// Error code of the column editors: a field without an editor was asked to edit.
constexpr int ModuleErrColEditor = 100;
// Error code of the header: the stored document was posted or deleted by another
// workstation after it was loaded, so the save was refused.
constexpr int ModuleErrDocChanged = 101;

// The module base of every area: the shared cached lists, the working user and branch, the
// rights word and the checks of the five actions with their refusal reasons, the user
// actions (new, load, save, delete, print, history), the navigation list with its fast
// load table, the print object, the line adaptor and the import/export object.
class TBaseModule : public TModule
{
public:
    // A module for documents of DocType; Initialize() (MakeModule) makes the document and
    // the rest.
    explicit TBaseModule(qint16 DocType, TAbstractDbEngine *Engine = nullptr);
    ~TBaseModule() override;
    QString ClassName() const override { return QStringLiteral("TBaseModule"); }
    void Initialize() override;

    // --- properties ---
    TBaseDoc *Doc() const;
    qint16 DocType() const { return FDocType; }
    TBaseDocRep *Report() const { return FDocRep.get(); }
    TBaseDocIdsList *DocList() { return GetDocIdsList(); }
    bool UseDocList() const { return FUseDocList; }
    void SetUseDocList(bool Value);
    bool UseVAT() { return GetUseVat(); }
    bool IsNewDoc() const { return FIsNewDoc; }
    bool DocModified();
    TBaseDocDetAdaptor *DetAdaptor() const { return FDetAdaptor.get(); }
    bool FastDocLoad() { return GetFastDocLoad(); }
    QString FastLoadTable();
    int Premissions() const { return FPremissions; }
    QWidget *Form() const { return FForm; }
    TCacheList *CacheLstBranches() const { return FCacheLstBranches; }
    TCacheList *CacheLstUsers() const { return FCacheLstUsers; }
    TCacheList *CacheLstWorkers() const { return FCacheLstWorkers; }
    TCacheList *CacheLstDocFlags() const { return FCacheLstDocFlags; }
    TCacheList *CacheLstDocTypes() const { return FCacheLstDocTypes; }
    TDocImportExport *ImportExport() const { return FImportExport.get(); }

    // --- overrides of the module ---
    bool MyCanDoAction(TDoc *Doc, TDocCompAction Action, TDocCheckStates &Refusals) override;
    bool CanDoAction(TDoc *Doc, TDocCompAction Action) override;
    void RegisterModuleErrors() override;
    int GetDocTypeByDocId(qint64 DocId) override;
    bool DocLoad(qint64 DocId) override;
    std::unique_ptr<TModule> FindDocToBeSource() override { return nullptr; }

    // --- overridable steps ---
    virtual void SetCacheLists();
    virtual std::unique_ptr<TBaseDocIdsList> CreateDocIdsList();
    virtual void GetLoadDocListSql(QString &Sql);
    virtual void GetRepTypes(QString &Text) { Text = QStringLiteral("0"); }
    virtual void GetFastLoadTable(QString &Name);
    virtual bool CheckFastLoadTable();
    virtual void TranslateError(TDocCheckStates Refusals, QString &Text);
    virtual std::unique_ptr<TDocImportExport> CreateImportExport();
    virtual std::unique_ptr<TBaseDocDetAdaptor> CreateAdaptor();
    virtual void SetRepReader();
    virtual void SetRepProperties() {}
    virtual bool CheckPrem(int Right);
    virtual bool IsPremAdd() { return CheckPrem(2); }
    virtual bool IsPremModify() { return CheckPrem(4); }
    virtual bool IsPremDelete() { return CheckPrem(8); }
    virtual bool IsPremPrint() { return CheckPrem(16); }
    virtual int GetWorkUserId();
    virtual TBiRecord *GetWorkUser();
    virtual quint32 GetWorkBranchId();
    virtual TBiRecord *GetWorkBranch();
    virtual bool ConfirmDelete();
    // 2 cancel, 1 yes, 0 otherwise.
    virtual int ConfirmSave();
    // 2 cancel, 0 no, 1 otherwise.
    virtual int ConfirmSaveModified();
    virtual bool IsDocModified();
    virtual bool IsDocPrinted();
    virtual bool IsDocPosted();
    virtual bool IsDocLocked() { return false; }
    virtual bool IsDocSystem();
    virtual bool IsDocNew();
    virtual bool CanDocLoad(TDocCheckStates &Refusals);
    virtual bool CanDocSave(TDocCheckStates &Refusals);
    virtual bool CanDocDelete(TDocCheckStates &Refusals);
    virtual bool CanDocModify(TDocCheckStates &Refusals);
    virtual bool CanDocNew(TDocCheckStates &Refusals);
    virtual std::unique_ptr<TBaseDocRep> GetDocRepClass();
    virtual std::unique_ptr<TDoc> GetDocClass(qint16 DocType);
    virtual bool GetUseEditor() { return false; }
    virtual void AfterModuleCreate() {}
    virtual bool GetUseVat() { return false; }
    virtual void ResetFastLoadDocTables() {}
    virtual bool GetFastDocLoad() { return false; }
    virtual TDocHelper *GetDocHelper();
    virtual bool DocUnPrintDoc(int DocTypeId, const QString &DocCode)
    {
        Q_UNUSED(DocTypeId);
        Q_UNUSED(DocCode);
        return false;
    }
    virtual void SetPremissions(int Value) { FPremissions = Value; }
    virtual void SetForm(QWidget *Form);
    virtual void ChkCanUserPrint(bool &Refuse);
    virtual bool DocSave();
    virtual bool DocDelete();
    virtual bool DocNew();
    // Undo: a stored document read again as saved, a new one started afresh; what was
    // typed is dropped without a question about saving it.
    bool DocUndo();
    virtual bool DocShowHistory(QWidget *Owner);
    virtual bool DocUnPrint() { return false; }
    // Whether the working database is a closed year.
    virtual bool IsDbClosed() = 0;
    virtual void SetAdapterWorkControl(QWidget *Control, TBaseDocDetReader *Reader);

    // --- printing and navigation ---
    bool DocPrintPreview();
    bool DocPrint();
    bool DocPrint(quint32 RepId);
    bool DocPrint(quint32 RepId, const QString &PrinterName);
    bool DocPrint2();
    bool CanUserDisplayRep();
    bool CanUserPrint();
    TBaseDocIdsList *GetDocIdsList();
    TBaseDocIdsList *LoadDocList() { return GetDocIdsList(); }
    // Answers the window's close question: false keeps the window open.
    bool FormCloseQuery();
    static bool IsMainFormMdi();

    // --- the program-version guard (one id per run) ---
    // The id of this program's version in admn_exe; raises EOldExeVersion when a newer
    // version of the program has already worked on the database.
    static quint32 GetExeVerId(TDbObject *Db);
    static void RefreshExeVerId(TDbObject *Db);
    // Forgets the id (tests; another database).
    static void ResetExeVerId();
    // The program's name and padded version as the guard writes them (tests may set them).
    static QString &ExeName();
    static QString &ExeVersion();

    // Shows the document-history window for a document; installed by the tracking tools.
    static std::function<bool(QWidget *Owner, TBaseModule *Module)> FShowDocHistory2;

protected:
    // A changed document is left (New, Load): asks whether to save; true when the change
    // stays unresolved (the save failed or the user cancelled).
    bool IsDocModifiedWithSave(TDocCheckStates &Refusals);
    // The rights and state tests shared by Modify and Save; NotChanged adds the save test.
    void CheckModifyReasons(TDocCheckStates &Refusals, bool NotChanged);
    void AnnouncePrint(bool Printed);

    qint16 FDocType = 0;
    TCacheList *FCacheLstBranches = nullptr;
    TCacheList *FCacheLstUsers = nullptr;
    TCacheList *FCacheLstWorkers = nullptr;
    TCacheList *FCacheLstDocFlags = nullptr;
    TCacheList *FCacheLstDocTypes = nullptr;
    bool FUseDocList = false;
    std::unique_ptr<TBaseDocIdsList> FDocIdsList;
    QString FFastLoadTable;
    std::unique_ptr<TBaseDocRep> FDocRep;
    std::unique_ptr<TBaseDocDetAdaptor> FDetAdaptor;
    std::unique_ptr<TDocImportExport> FImportExport;
    bool FIsNewDoc = false;
    int FPremissions = 0;
    QPointer<QWidget> FForm;
    // Asks the module before the window closes (installed on the window by SetForm).
    std::unique_ptr<QObject> FCloseQuery;
    bool FUseEditor = false;
    // Set while Undo drops the changes: leaving the document asks nothing.
    bool FDiscarding = false;
};
