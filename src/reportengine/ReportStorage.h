#pragma once

// The design text of a report: an INI-like text with the sections REPORT, HEADER, FOOTER and
// DETAILS (nested ones carry "-" and their level), lines ending in CR LF, UTF-8.

#include "reportengine/ReportModel.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

class QIODevice;

namespace report {

enum TVR_StorageOjects { vrsoReport, vrsoSecMain, vrsoSecHeader, vrsoSecFooter, vrsoSecDet, vrsoField };

class TVR_Storage {
public:
    TVR_Storage();
    virtual ~TVR_Storage() = default;
    QString GetVersion() const { return QStringLiteral("2.0"); }
    TVReportBase *GetReport() const { return FReport; }
    void SetReport(TVReportBase *report) { FReport = report; }

    // File and stream errors raise std::runtime_error; the loading flag is reset either way.
    virtual void SaveToFile(const QString &fileName);
    virtual void SaveToStream(QIODevice &stream);
    virtual void LoadFromFile(const QString &fileName);
    virtual void LoadFromStream(QIODevice &stream);
    virtual QString UnEscapeString(const QString &text) const { return text; }
    virtual void StringToFont(const QString &, TVR_Font &) const {}
    QString FileVersion() const { return FFileVer; }
    bool IsLoading() const { return FIsLoading; }

protected:
    virtual void ReportWriteStart() {}
    virtual void ReportWriteEnd() {}
    virtual void SectionWriteStart(int kind, int level) { Q_UNUSED(kind) Q_UNUSED(level) }
    virtual void SectionWriteEnd() {}
    virtual void SubSectionsWriteStart(int kind, int level) { Q_UNUSED(kind) Q_UNUSED(level) }
    virtual void FieldWriteStart(int index) { Q_UNUSED(index) }
    virtual void PropertiesWriteEnd(int kind) { Q_UNUSED(kind) }
    virtual void WriteFieldValuesToStorage(const TVR_PropList &list, int index);
    virtual void WriteSecValuesToStorage(const TVR_PropList &list);
    void WriteListValuesToStorage(const TVR_PropList &list, const QString &prefix);
    virtual void WriteNameValuePair(const QString &, const QString &) {}
    virtual void PrepareForLoad() {}
    virtual QString ReadNameValue(const QString &name, int kind, int index, const TVR_Section *parent, int level);
    // Reads the field type key of field index (0-based); empty when missing.
    virtual QString ReadFieldProperty(int index, const QString &name, int level, int kind) = 0;

    void WriteSection(TVR_BoundsObject *object, int kind, int level);
    void SaveField(TVR_Field *field, int index);
    void WriteRpeBasicValues();
    void ReadPropNamesAndValues(TVR_BoundsObject *object, TVReportBase *report, int kind, int index,
                                const TVR_Section *parent, int level);
    void ReadSection(TVR_BoundsObject *object, int kind, int level);

    TVReportBase *FReport = nullptr; // not owned: the report owns its storage
    QIODevice *FStream = nullptr;
    QString FFileVer;
    bool FIsLoading = false;
};

class TReportStorageIni : public TVR_Storage {
public:
    static QString GetSecId(int kind, int level);
    static QString MakeFieldId(int index) { return QStringLiteral("F%1-").arg(index + 1); }
    QString UnEscapeString(const QString &text) const override;
    void StringToFont(const QString &text, TVR_Font &font) const override;

    // A value holding ";", a line break, blanks at its ends or a leading quote is written in
    // quotes with backslash escapes; any other value is written as it stands.
    static QString EscapeValue(const QString &value);
    static QString UnquoteValue(const QString &value);

protected:
    void ReportWriteStart() override;
    void SectionWriteStart(int kind, int level) override;
    void SectionWriteEnd() override;
    void SubSectionsWriteStart(int kind, int level) override;
    void FieldWriteStart(int index) override;
    void PropertiesWriteEnd(int kind) override;
    void WriteFieldValuesToStorage(const TVR_PropList &list, int index) override;
    void WriteNameValuePair(const QString &name, const QString &value) override;
    void PrepareForLoad() override;
    QString ReadNameValue(const QString &name, int kind, int index, const TVR_Section *parent, int level) override;
    QString ReadFieldProperty(int index, const QString &name, int level, int kind) override;

    void WriteBuffer(const QString &text);
    QString ReadValue(const QString &section, const QString &key) const;

private:
    QString CurrentSecId;
    QString CurrentFldId;
    QHash<QString, QHash<QString, QString>> Ini; // upper-case section -> upper-case key -> value
};

std::shared_ptr<TVR_Storage> CreateReportStorage_Ini(bool attach, TVReportBase *report);

} // namespace report
