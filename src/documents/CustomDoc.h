#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "documents/BaseDoc.h"
#include "documents/DocBasicData.h"

class TCustomDocType;
class TCustomModule;
class TDocComponent;
class TFieldsHolder;

// Writes the log lines of documents into the application's log.
class TDocLogger : public TCustomLogger
{
public:
    void DoLog(const QString &Text) override;
};
// The one document logger of the program.
TDocLogger *DocLogger();

// The header of the custom layer: a type that forbids changing the document date puts
// today's date into every document it validates.
class TCustomDocBasicData : public TDocBasicData
{
public:
    using TDocBasicData::TDocBasicData;
    QString ClassName() const override { return QStringLiteral("TCustomDocBasicData"); }
    bool DoValidate() override;
};

// The last common document class under the areas' documents: the type's option bits become
// the document's flags, and the type decides attachments and custom fields.
class TCustomDoc : public TBaseDoc
{
public:
    // Logs when the local key "UseLogFile" is set.
    TCustomDoc(TModule *Module, qint16 DocType);
    QString ClassName() const override { return QStringLiteral("TCustomDoc"); }

    TCustomModule *Module() const;
    TCustomDocType *TypeData() const;
    TDocComponent *Attachments() const { return FAttachments; }
    TFieldsHolder *CustomFldsHolder() const { return FCustomFldsHolder; }

    // --- overrides ---
    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    std::unique_ptr<TDocBasic> GetBasicDataClass() override;
    void LoadTypeDataProps() override;
    // Refused when the type forbids removing the printed mark. A number names one
    // document of the type in this document's branch (and store, when it has one).
    bool UnPrint(const QString &DocCode) override;

    // --- overridable steps ---
    // Makes the attachments component (the attachments issue installs it).
    virtual void CreateAttachments();
    // The type's more data has "DocAttach=1" and the file server is enabled ("EnableFtp").
    virtual bool UseAttachments();
    // The type's custom-fields definition parses and has at least one field.
    virtual bool UseCustomFields();
    virtual bool CanUseField(int FieldId) { (void)FieldId; return true; }
    virtual bool CanEditField(int FieldId) { (void)FieldId; return true; }

    // Binds the custom-fields panel to the header: every change of a value there becomes the
    // header's values text.
    void SetFieldsHolder(TFieldsHolder *Holder);

    // Marks the documents of the comma-separated ids posted, with a tracking row each, in
    // one transaction; false (nothing changed) when no document was marked.
    static bool PostDocs(const QString &DocIds, TAbstractDbEngine *Engine = nullptr);

    // Makes the attachments component of a document; set by the attachments issue.
    static std::function<TDocComponent *(TCustomDoc *Doc)> FCreateAttachments;

protected:
    std::unique_ptr<TCustomLogger> CreateLogger() override;

    TDocComponent *FAttachments = nullptr;      // owned by the component list
    TFieldsHolder *FCustomFldsHolder = nullptr; // not owned
};
