#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "documents/BaseDocRep.h"
#include "documents/BaseModule.h"

class TCustomDoc;
class TSimpleStringList;
class TCacheListFreeGlobNames;
class TDocSearchRecord;

// The printing object of the custom layer: custom fields on printouts.
class TCustomDocRep : public TBaseDocRep
{
public:
    using TBaseDocRep::TBaseDocRep;
    // Text of the printout codes 1191 .. 1199 (No = code - 1100): the value of the custom
    // field at that position of the type's definitions, found by the field's id; empty
    // when there is none.
    virtual void RepReadCustomFields(int No, QString &Text);
};

// How the other-document dialog is asked for a document.
enum TGetOtherDocMode { mpNone = 0, mpMainType = 1, mpDocType = 2 };
// Asks the user for another document (installed by the other-document dialog): module,
// mode, document type id, out the chosen document id; true when one was chosen.
using TGetOtherDocIdFunc = std::function<bool(TModule *Module, int Mode, int DocTypeId, qint64 &DocId)>;
extern TGetOtherDocIdFunc FGetOtherDocId;

// The last common module class under the areas' modules: messages and questions to the
// user, documents of other types, print marks, print questions and the start-up schema
// steps of the documents.
class TCustomModule : public TBaseModule
{
public:
    explicit TCustomModule(qint16 DocType, TAbstractDbEngine *Engine = nullptr);
    QString ClassName() const override { return QStringLiteral("TCustomModule"); }

    TCustomDoc *Doc() const;

    // --- overrides ---
    void DoNotifyCanDocAction(TDocCheckStates Refusals) override;
    void DocNotifyAction(void *Comp, TDocCompAction Action) override;
    TConfirmResult DoConfirmUser(bool &Handled, void *Sender, int MsgCode, bool WithCancel,
                                 const QVariantList &Values) override;
    void DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values) override;
    std::unique_ptr<TModule> FindDocToBeSource() override;
    bool DocSearch(const QVariantList &Values) override;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    std::unique_ptr<TBaseDocRep> GetDocRepClass() override;
    // The document of the type with that number in the module's working branch.
    bool DocUnPrintDoc(int DocTypeId, const QString &DocCode) override;
    void SetForm(QWidget *Form) override;
    bool DocUnPrint() override;
    bool IsDbClosed() override;

    // --- overridable steps ---
    // After a save: the program's "saved" message.
    virtual void AfterDocSave();
    // The id of the document the search values name; 0 here.
    virtual qint64 FindDoc(const QVariantList &Values)
    {
        (void)Values;
        return 0;
    }
    // Asks for the document this one depends on and takes it as the source.
    virtual void FindSourcDoc();
    // Opens the search of a module of that type; the document chosen there as a search
    // record (id, number, party or store names, date), or none.
    std::unique_ptr<TDocSearchRecord> DocSearchForSource(int DocTypeId);
    virtual bool UpgradeDocGUID();
    // Marks start-up step N done ("StartedUpNN") and reloads the settings.
    virtual bool UpdateStartupFlag(int N);
    // The names of the cached document types of a main type, in the document's language.
    virtual void FillDocTypeStrings(TSimpleStringList &Strings, int MainType);
    // The module edits a document that belongs to another document's window.
    virtual void SetAsExternalDoc(qint64 Id, quint32 SubId);
    // "Do you want to print?"; the default answer follows PrintOption (2 yes, 3 no).
    virtual bool AskPrint();
    // 0 no printing, 1 print without asking, 2 ask with yes first, 3 ask with no first.
    virtual int PrintOption() { return 0; }

    void DefaultNotifyUser(int MsgCode, const QVariantList &Values);
    TConfirmResult DefaultConfirmUser(int MsgCode, bool WithCancel, const QVariantList &Values);
    bool DefUseVAT();
    // The global names of one kind (main type), held from the cached global names.
    std::unique_ptr<TCacheListFreeGlobNames> CreatGlobNameList(int Kind);
    // Prints the current document again on the default printer with the current design.
    bool DocPrintMore(int Number);

    bool IsExternalDoc() const { return FIsExternalDoc; }
    qint64 ExternalDocId() const { return FExternalDocId; }
    quint32 ExternalSubId() const { return FExternalSubId; }

    // Removes the printed mark of the one document of a type with that number in a
    // branch (and store or safe, when given). False when no document or more than one
    // matches, or the type forbids it.
    static bool UnPrintStoredDoc(int DocTypeId, const QString &DocCode, quint32 BranchId, int StoreOrSafeId,
                                 TAbstractDbEngine *Engine = nullptr);

    // Start-up schema steps (local key "DoUpgrades"), each changing nothing the second time.
    static bool UpgradeModule9(TDbObject *Db);
    static bool UpgradeDocGUID(TDbObject *Db);
    static bool UpgradeDocTime(TDbObject *Db);

protected:
    bool FIsExternalDoc = false;
    qint64 FExternalDocId = 0;
    quint32 FExternalSubId = 0;
};

// The text of a module message with its arguments put in for "%s", "%d", "%u" (in order).
QString FormatModuleMsg(const QString &Msg, const QVariantList &Values);
