#pragma once

// The base window of documents and the registry of document openers: every document
// window class registers itself as the window that opens stored documents of its type,
// and OpenDoc opens any stored document, given its type or only its id, in that window.

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "appcore/forms/BaseForm.h"
#include "appcore/forms/FormClasses.h"
#include "documents/Doc.h"

class TDocOpener;

// How to make an opener of a class (the registry keeps classes, not openers).
using TDocOpenerClass = std::function<std::unique_ptr<TDocOpener>()>;

// Opens one stored document in its window. A new opener is made for every OpenDoc.
class TDocOpener
{
public:
    TDocOpener() = default;
    virtual ~TDocOpener() = default;
    TDocOpener(const TDocOpener &) = delete;
    TDocOpener &operator=(const TDocOpener &) = delete;

    qint64 DocId() const { return FDocId; }
    qint16 DocTypeId() const { return FDocTypeId; }
    // The parameters the caller gave; none when it gave none.
    const TConstArrayObject *Params() const { return FParams.get(); }

    // Keeps the id, the type and the parameters, then asks the checks and opens the window.
    bool OpenDoc(qint16 DocTypeId, const QVariantList &Params, qint64 DocId);

    // Whether the user may open the window at all (the permission message follows a no).
    virtual bool CanUseDoc() { return true; }
    // Whether this document can be opened; a no shows Msg as a warning.
    virtual bool CanOpenDoc(QString &Msg)
    {
        Q_UNUSED(Msg);
        return true;
    }
    // Opens the window; whether one was opened.
    virtual bool DoOpenForm() = 0;

protected:
    qint64 FDocId = 0;
    qint16 FDocTypeId = 0;
    std::unique_ptr<TConstArrayObject> FParams;
    // CanUseDoc refused and has already told the user why.
    bool FPremMsgShown = false;
};

struct TOpenDocListItem
{
    qint16 DocTypeId = 0;
    TDocOpenerClass OpenerClass;
};

// The registry of openers by document type, made by the first registration. It keeps the
// last opener made until the next OpenDoc (or until the window it opened has read it).
class TOpenDocList
{
public:
    // A type registered again gets the new opener class.
    static void RegisterDocOpenFormClass(qint16 DocTypeId, TDocOpenerClass OpenerClass);
    // The registry; none before the first registration.
    static TOpenDocList *Instance();
    // Forgets every registration and the last opener (tests).
    static void Reset();

    int Count() const { return int(FItems.size()); }
    int IndexOfType(qint16 DocTypeId) const;
    TDocOpener *LastOpener() const { return FOpener.get(); }
    qint16 DocTypeId() const { return FDocTypeId; }
    // Lets go of the last opener; one that is still opening goes when its OpenDoc ends.
    void FreeLastOpener();
    bool OpenDoc(int DocTypeId, const QVariantList &Params, qint64 DocId);

private:
    std::vector<TOpenDocListItem> FItems;
    std::unique_ptr<TDocOpener> FOpener;
    // An opener let go of while its window was being made.
    std::unique_ptr<TDocOpener> FRetired;
    qint16 FDocTypeId = 0;
    int FOpening = 0;
};

// Opens the stored document DocId in the window registered for its type (DocTypeId 0: the
// type of the stored document). False when no window is registered for the type, the user
// may not open it, or the opener refused.
bool OpenDoc(int DocTypeId, const QVariantList &Params, qint64 DocId);

// The base window of documents: a normal window, or a window embedded in a tab sheet of
// another window.
//
// The window's own creation steps (MyCreate) run after the base window's, when InitBaseForm
// runs (MakeForm, the class registry and MakeEmbededForm call it), because they call the
// window's overridable steps.
class TDocForm : public TBaseForm
{
    Q_OBJECT
public:
    explicit TDocForm(QWidget *AOwner = nullptr);

    bool IsEmbeded() const { return FIsEmbeded; }
    QWidget *EmbededParent() const { return FEmbededParent; }
    // Makes the window one for that tab sheet; called before InitBaseForm
    // (MakeEmbededForm does both).
    void SetEmbededParent(QWidget *Sheet);

    // The document type whose stored documents this window opens; 0: none. Each window
    // class answers the same as its static ClassDocTypeId.
    virtual int GetDocTypeId() const { return 0; }
    // The class of this window's opener; none here (a window class that opens documents
    // answers one).
    virtual TDocOpenerClass GetOpenerClass() const { return ClassOpenerClass(FormClassNameOf(this)); }

    // The class answers of the registration (a derived class hides them with its own).
    static int ClassDocTypeId() { return 0; }
    static TDocOpenerClass ClassOpenerClass(const QString &FormClassName)
    {
        Q_UNUSED(FormClassName);
        return {};
    }

protected:
    void FormCreate() override;
    virtual void MakeFormEmbeded() {}
    // The window's own creation steps.
    virtual void MyCreate() {}
    // After creation: an embedded window is put into its tab sheet.
    virtual void Loaded();

    bool FIsEmbeded = false;
    QPointer<QWidget> FEmbededParent;
};

// Registers window class T by name, and, when its class answers a document type, its
// opener for that type.
template <class T>
void RegisterDocFormClass(const QString &ClassName, bool MdiChild = true,
                          const QString &ParentClassName = QStringLiteral("TFrm_DocForm"))
{
    RegisterFormClass<T>(ClassName, MdiChild, ParentClassName);
    const int type = T::ClassDocTypeId();
    TDocOpenerClass opener = T::ClassOpenerClass(ClassName);
    if (type >= 1 && opener)
        TOpenDocList::RegisterDocOpenFormClass(qint16(type), std::move(opener));
}

// Makes a window of class T embedded in the tab sheet.
template <class T, class... Args>
T *MakeEmbededForm(QWidget *Sheet, Args &&...args)
{
    T *f = new T(std::forward<Args>(args)...);
    f->SetEmbededParent(Sheet);
    f->InitBaseForm();
    return f;
}
