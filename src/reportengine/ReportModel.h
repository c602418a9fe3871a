#pragma once

// The banded report model: fields, the field-type registrar, sections, the page and the
// report with its pagination. Objects are held by shared pointers; a child knows its parent
// through a plain pointer, since the parent owns it and outlives it.

#include "reportengine/ReportUnits.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QIODevice;

namespace report {

class TVR_Field;
class TVR_Section;
class TVR_SectionContainer;
class TVR_SectionMain;
class TVR_Page;
class TVReportBase;
class TVR_Renderer;
class TVR_Storage;
class TVR_Canvas;

// An object's state as name=value lines, in the order the design text holds them.
using TVR_PropList = QList<QPair<QString, QString>>;
QString PropValue(const TVR_PropList &list, const QString &name);

// Field type numbers stored in designs.
enum TVR_FieldType {
    vrftLine, vrftRect, vrftRoundRect, vrftBitmap, vrftPolygon, vrftEllipse, vrftBarCode, vrftDbText,
    vrftText, vrftPrintDate, vrftPrintTime, vrftPageNo, vrftTotalPages, vrftPageOfTotal, vrftDbBitmap,
    vrftRTF, vrftHTML, vrftRowNo, vrftChart, vrftQR, vrftMultiValue, vrftDbMultiValue, vrftCustom
};

class TVR_BoundsObject {
public:
    virtual ~TVR_BoundsObject() = default;
    virtual double GetHeight() const { return FBounds.Height; }
    virtual double GetWidth() const { return FBounds.Width; }
    virtual void SetHeight(double v) { FBounds.Height = v; }
    virtual void SetWidth(double v) { FBounds.Width = v; }
    virtual void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const;
    virtual void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage);
    virtual void SetBounds(const TVR_Bounds &b) { FBounds = b; }
    double GetLeft() const { return FBounds.Left; }
    void SetLeft(double v) { FBounds.Left = v; }
    double GetTop() const { return FBounds.Top; }
    void SetTop(double v) { FBounds.Top = v; }
    TVR_Bounds GetBounds() const { return FBounds; }
    void AssignBounds(const TVR_BoundsObject &other) { SetBounds(other.FBounds); }
    void AssignBounds(double left, double top, double width, double height) { SetBounds({left, top, width, height}); }

protected:
    TVR_Bounds FBounds;
};

// What the registrar knows of a field class: its type number, whether it shows data of the
// report's rows, its name and how to make one.
struct TVR_FieldClass {
    int fieldType = vrftLine;
    bool isDbField = false;
    QString name;
    std::function<std::shared_ptr<TVR_Field>(const TVR_FieldClass *, TVR_Section *)> create;
};

class TVR_Field : public TVR_BoundsObject {
public:
    TVR_Field(const TVR_FieldClass *cls, TVR_Section *parent);
    ~TVR_Field() override = default;

    bool ClassIsDbField() const { return FClass ? FClass->isDbField : false; }
    int ClassFieldType() const { return FClass ? FClass->fieldType : vrftLine; }
    QString FieldClassName() const { return FClass ? FClass->name : QStringLiteral("TVR_Field"); }
    int GetFieldType() const { return ClassFieldType(); }
    bool GetIsDbField() const { return ClassIsDbField(); }
    const TVR_FieldClass *FieldClass() const { return FClass; }

    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;

    // Draws through a canvas renderer, with the canvas's drawing settings put back
    // afterwards; other renderers get 0 (they handle fields their own way).
    double RenderFieldAt(const TVR_Rect &rect, TVR_Renderer *renderer);
    // Draws the field and answers the height it used; the base draws nothing.
    virtual double FieldRenderAt(const TVR_Rect &rect, TVR_Renderer *renderer);
    // Text fields turn multi-line for "\n" and "\ex" in their text; others ignore it.
    virtual void CheckSpecialText() {}
    // The text the field shows now (for its section's current row); fields without a text
    // answer empty. Table exports read captions and cells through it.
    virtual QString GetFormatedText() { return {}; }
    // What a data field's cell holds now beyond its text (the report's OnReadDataValue: a
    // number, a QDate); invalid for a text and for fields that are no data fields.
    QVariant GetCellValue() const;

    TVR_Section *ParentSec() const { return FParent; }
    TVR_Page *ParentPage() const;
    void SetParent(TVR_Section *parent) { FParent = parent; }
    void BringToFront();
    void SendToBack();

    TVR_HorizAlign GetHorizAlign() const { return FHorizAlign; }
    // Where the field prints across a section SecWidth wide, by its anchoring: its left and
    // right edges from the section's left.
    void Span(double SecWidth, double &Left, double &Right) const;
    void SetHorizAlign(TVR_HorizAlign v) { FHorizAlign = v; }
    TVR_VertAlign GetVertAlign() const { return FVertAlign; }
    void SetVertAlign(TVR_VertAlign v) { FVertAlign = v; }
    int GetTag() const { return FTag; }
    void SetTag(int v) { FTag = v; }
    int GetFieldCode() const { return FFieldCode; }
    void SetFieldCode(int v) { FFieldCode = v; }
    void *GetDesignObject() const { return FDesignObject; }
    void SetDesignObject(void *o) { FDesignObject = o; }

private:
    const TVR_FieldClass *FClass;
    TVR_Section *FParent;
    TVR_HorizAlign FHorizAlign = vrhfaNone;
    TVR_VertAlign FVertAlign = vrvfaNone;
    int FTag = 0;
    int FFieldCode = 0;
    void *FDesignObject = nullptr; // the designer's object; not owned
};

// The process's list of field classes, in registration order.
class TVR_FieldTypeRegistrar {
public:
    int RegisterClass(const TVR_FieldClass *cls);
    void RegisterClasses(const QList<const TVR_FieldClass *> &classes);
    const TVR_FieldClass *ClassByType(int type) const;
    QString GetName(int type) const;
    int Count() const { return static_cast<int>(FList.size()); }
    const TVR_FieldClass *Items(int i) const { return FList.at(i); }
    QStringList Names() const;
    // The whole list, and emptying it: tests put the process's list back after their own.
    QList<const TVR_FieldClass *> Classes() const { return FList; }
    void Clear() { FList.clear(); }

private:
    QList<const TVR_FieldClass *> FList;
};
TVR_FieldTypeRegistrar &FieldTypeRegistrar();
inline TVR_FieldTypeRegistrar &TVR_FieldTypeName() { return FieldTypeRegistrar(); }

// Offers a module's own field classes to a host's registrar. This program offers none.
class IImportManager {
public:
    virtual ~IImportManager() = default;
    virtual void DoRegister(TVR_FieldTypeRegistrar &registrar) = 0;
};
class TVR_FieldTypeRegistrarDll : public IImportManager {
public:
    void DoRegister(TVR_FieldTypeRegistrar &registrar) override;
    QList<const TVR_FieldClass *> FList;
};
IImportManager &GetImportManager();

struct TVR_Font {
    QString Name;
    double Size = 8;
    int Style = 0;
    unsigned Color = 0;
    bool operator==(const TVR_Font &) const = default;
};

struct TGroup {
    int StartRow = 0;
    int EndRow = 0;
    QString GroupCode; // at most 12 characters
};
using TGroupList = QList<TGroup>;

struct TPageRows {
    int StartRow = 0;
    int EndRow = 0;
    bool operator==(const TPageRows &) const = default;
};
using TVR_PageRowList = QList<TPageRows>;

// A band of fields: a header, a footer or a details band.
class TVR_Section : public TVR_BoundsObject {
public:
    enum Kind { Header, Footer, Details };
    TVR_Section(Kind kind, TVR_SectionContainer *parent);

    Kind kind() const { return FKind; }
    QString ClassName() const;
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;

    int GetCount() const { return static_cast<int>(FFields.size()); }
    std::shared_ptr<TVR_Field> GetFields(int i) const { return FFields.at(i); }
    void AddField(const std::shared_ptr<TVR_Field> &field);
    std::shared_ptr<TVR_Field> AddField(int fieldType);
    std::shared_ptr<TVR_Field> AddField(const TVR_FieldClass *cls);
    int IndexOf(const TVR_Field *field) const;
    int Remove(const TVR_Field *field);
    void Remove(int index);
    void ClearFields() { FFields.clear(); }
    void BringToFront(const TVR_Field *field);
    void SendToBack(const TVR_Field *field);
    void EnumFields(const std::function<bool(TVR_Field *)> &callback) const;
    void CheckSpecialText();

    TVR_Font GetDefFont() const { return FDefFont; }
    void SetDefFont(const TVR_Font &f) { FDefFont = f; }
    int GetColumns() const { return FColumns; }
    void SetColumns(int v) { FColumns = v; }
    bool GetFirstPageOnly() const { return FFirstPageOnly; }
    void SetFirstPageOnly(bool v) { FFirstPageOnly = v; }

    TVR_SectionContainer *Parent() const { return FParent; }
    TVR_Page *ParentPage() const;
    TVReportBase *Report() const;
    int GetCurrentRow() const { return FKind == Details ? FCurrentRow : -1; }
    // Table exports step through the rows without printing them.
    void SetCurrentRow(int row) { FCurrentRow = row; }

    // Bottom of the lowest field minus the top of the highest (both from 0); 8 mm when empty.
    double RowHeight() const;
    void PrintAt(double x, double y);
    double DoPrintRow(int row, double offsetX, double offsetY);

private:
    Kind FKind;
    TVR_SectionContainer *FParent;
    QList<std::shared_ptr<TVR_Field>> FFields;
    TVR_Font FDefFont;
    int FColumns = 0;
    bool FFirstPageOnly = false;
    int FCurrentRow = -1;
};

// Header, footer and either a details band or a nested main section.
class TVR_SectionContainer : public TVR_BoundsObject {
public:
    explicit TVR_SectionContainer(TVR_SectionContainer *parent);
    void SetHeight(double v) override;
    void SetWidth(double v) override;
    void SetBounds(const TVR_Bounds &b) override;

    TVR_Section *GetHeader() const { return FHeader.get(); }
    TVR_Section *GetFooter() const { return FFooter.get(); }
    TVR_Section *GetDetailsBand() const { return FDetails.get(); }
    TVR_Section *GetDetails() const; // always the innermost details band
    TVR_SectionMain *GetMainDetails() const { return FDetMain.get(); }
    std::shared_ptr<TVR_SectionMain> MainDetailsPtr() const { return FDetMain; }
    void SetMainDetails(const std::shared_ptr<TVR_SectionMain> &main) { FDetMain = main; }
    bool GetComposed() const { return FDetMain != nullptr; }
    void SetComposed(bool v);
    virtual void AdjustSections();
    void ClearFields();
    void CheckSpecialText();
    TVR_SectionContainer *Parent() const { return FParent; }
    virtual TVR_Page *ParentPage() const;

protected:
    TVR_SectionContainer *FParent;
    std::shared_ptr<TVR_Section> FHeader;
    std::shared_ptr<TVR_Section> FFooter;
    std::shared_ptr<TVR_Section> FDetails;
    std::shared_ptr<TVR_SectionMain> FDetMain;
    bool FAdjusting = false;
};

class TVR_SectionMain : public TVR_SectionContainer {
public:
    explicit TVR_SectionMain(TVR_SectionContainer *parent);
    void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const override;
    void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage) override;

    bool GetNoGap() const { return FNoGap; }
    void SetNoGap(bool v) { FNoGap = v; }
    int GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int v) { FGroupIndex = v; }
    bool GetPrintOnNewPage() const { return FPrintOnNewPage; }
    void SetPrintOnNewPage(bool v) { FPrintOnNewPage = v; }
    QString ID() const { return FID; }
    void SetID(const QString &id) { FID = id; }

    TGroup GetGroups(int i) const { return FGroups->at(i); }
    int GroupCount() const { return static_cast<int>(FGroups->size()); }
    void AddGroup(int start, int end, const QString &code);
    bool IsRowInGroup(int row, int i) const;
    int GetRowGroup(int row) const;
    void UseGroups(const std::shared_ptr<TGroupList> &groups) { FGroups = groups; }
    std::shared_ptr<TGroupList> GetGroupsObject() const { return FGroups; }
    void ParentAdjustSections();
    double PageOffset() const;

    void SetUpGroups(TVR_PageRowList &pages, double &offsetY, int startRow, int endRow);
    double PrintRows(int startRow, int endRow, double offsetX, double offsetY);

private:
    double PrintSubSec(int group, int startRow, int endRow, double offsetX, double offsetY);
    QString FID;
    bool FNoGap = false;
    int FGroupIndex = 0;
    bool FPrintOnNewPage = false;
    std::shared_ptr<TGroupList> FGroups;
};

class TVR_Page : public TVR_SectionContainer {
public:
    explicit TVR_Page(TVReportBase *owner);
    TVReportBase *Owner() const { return FOwner; }
    TVR_Page *ParentPage() const override { return const_cast<TVR_Page *>(this); }

    // The designed (portrait) paper; margins left, top, right, bottom.
    double PaperWidth() const { return FWidth; }
    double PaperHeight() const { return FHeight; }
    void SetPaperWidth(double w);
    void SetPaperHeight(double h);
    TVR_Rect GetMargins() const { return FMargins; }
    void SetMargins(const TVR_Rect &m);
    void GetActualDim(double &w, double &h) const;
    double GetPrintWidth() const;
    double GetPrintHeight() const;
    double NetWidth() const;
    double NetHeight() const;
    double MapX(double x, bool noSwap = false) const;
    double MapY(double y) const { return y; }
    bool MirrorPrint = false;

    void AdjustSections() override;
    void DoPrintPage(TVR_Direction printLang, int startRow, int endRow);
    // Texts of a loaded design may ask for line breaks or expansion (see TVR_Section).
    virtual void AfterLoadRep()
    {
        FHeader->CheckSpecialText();
        FFooter->CheckSpecialText();
        if (TVR_Section *details = GetDetails())
            details->CheckSpecialText();
    }

private:
    TVReportBase *FOwner;
    TVR_Rect FMargins;
    double FHeight = 297;
    double FWidth = 210;
};

} // namespace report
