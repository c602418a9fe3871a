#pragma once

// User-defined fields of a document type: their definitions (one JSON text per type,
// admn_doc_types.CustomFlds) and the values entered on a document (one JSON text per
// document, docs.CustomFldsValue).
//
// Definitions: {"count":n,"flds":[field, ...]}, each field
//   {"F":{"Id":1,"T":"TEdit","R":false},
//    "B":{"C":{"T":0,"L":55,"W":80,"H":0},"L":{"T":0,"L":0,"W":50,"H":0}},
//    "C":{"A":"...","L":"..."},
//    "Fl":{"C":0,"A":[],"L":[]},
//    "Uv":""}
// Values: {"count":n,"data":[{"Id":field id,"v":value}, ...]}.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "foundation/BiRecords.h"
#include "foundation/JsonObjects.h"
#include "foundation/SimpleStringList.h"

class QWidget;

// One rectangle of a field (the caption label's or the input control's), held as a
// reference into the definitions document: changes made here change that document.
class TMyBound
{
public:
    TMyBound();
    virtual ~TMyBound() = default;
    TMyBound(const TMyBound &) = delete;
    TMyBound &operator=(const TMyBound &) = delete;

    // Points the bound at a rectangle object of a document (shared with that document).
    void SetObjByRef(const std::shared_ptr<TJsonDoc> &Obj);
    std::shared_ptr<TJsonDoc> ObjByRef() const { return FObj; }

    int Left() const { return Get("L"); }
    int Top() const { return Get("T"); }
    int Width() const { return Get("W"); }
    int Height() const { return Get("H"); }
    void SetLeft(int V) { Set("L", V); }
    void SetTop(int V) { Set("T", V); }
    void SetWidth(int V) { Set("W", V); }
    void SetHeight(int V) { Set("H", V); }

    // Places a control by the rectangle and reads it back; nothing here (the fields
    // panel places its controls).
    virtual void ReadFromControl(QWidget *Control) { (void)Control; }
    virtual void WriteToControl(QWidget *Control) { (void)Control; }

    // 0 left, 1 top, 2 width, 3 height; any other index gives 0.
    int GetValue(int Index) const;
    // "Left", "Top", "Width", "Height" lines; a missing or bad number reads as 0.
    void ReadFromStrings(const TSimpleStringList &List);
    void WriteToStrings(TSimpleStringList &List) const;

private:
    int Get(const char *Key) const;
    void Set(const char *Key, int Value);

    std::shared_ptr<TJsonDoc> FObj;
};

// One field definition. Its document is a reference to one field object of a definitions
// text (see TMyFields::GetFields).
class TMyField : public TObjectJSON
{
public:
    explicit TMyField(TLangOption Lang = loArabic);
    ~TMyField() override;

    // A new field: id 0, control kind 1, not required, default rectangles and captions.
    TJsonDoc EmptyObject() const override;

    // Second step of construction: the two bounds through the virtual factory.
    void Initialize();
    virtual std::unique_ptr<TMyBound> CreateMyBound() { return std::make_unique<TMyBound>(); }

    virtual QString GetCaption(TLangOption Lang) const;
    virtual void SetCaption(TLangOption Lang, const QString &Text);
    // The smallest rectangle holding the label and the control.
    virtual QRect GetFieldRect() const;
    // Kind 0: the label's rectangle and both captions; kind 1: the control's rectangle;
    // kind 2: the list items (as ReadFldValuesFromStrings / WriteFldValuesToStrings).
    virtual void ReadFromStrings(int Kind, const TSimpleStringList &List);
    virtual void WriteToStrings(int Kind, TSimpleStringList &List) const;
    // Kind 0 works on the label's rectangle, kind 1 on the control's; others do nothing.
    virtual void ReadFromControl(int Kind, QWidget *Control);
    virtual void WriteToControl(int Kind, QWidget *Control);

    QString GetFieldType() const;
    int GetId() const;
    bool Required() const;
    // One "Arabic=Latin" line per item, both trimmed.
    void WriteFldValuesToStrings(TSimpleStringList &List) const;
    // "Fl" made anew from the lines: names are the Arabic texts, values the Latin ones.
    void ReadFldValuesFromStrings(const TSimpleStringList &List);
    // The list items of a combo or list box field in one language, from the stored
    // definition (an item without a text in that language shows its other text).
    QStringList ItemTexts(TLangOption Lang) const;

    // Points the wrapper at field Index of a definitions document.
    void PointAt(int Index, const std::shared_ptr<TJsonDoc> &Field);

    QString FieldType() const { return GetFieldType(); }
    int Id() const { return GetId(); }
    int Index() const { return FIndex; }
    QString CaptionA() const { return GetCaption(loArabic); }
    QString CaptionL() const { return GetCaption(loLatin); }
    // The caption in the wrapper's language.
    QString CaptionAL() const { return GetCaption(FLang); }
    TMyBound *CBounds() const { return Fc.get(); }
    TMyBound *LBounds() const { return Fl.get(); }
    QRect FieldRect() const { return GetFieldRect(); }
    TLangOption Lang() const { return FLang; }
    void SetLang(TLangOption Value) { FLang = Value; }

protected:
    int FIndex = -1;
    std::unique_ptr<TMyBound> Fl; // the caption label ("B"."L")
    std::unique_ptr<TMyBound> Fc; // the input control ("B"."C")
    TLangOption FLang;
};

// The definitions of one document type.
class TMyFields : public TObjectJSON
{
public:
    explicit TMyFields(TLangOption Lang = loArabic);
    ~TMyFields() override;

    // {"count":0,"flds":[]}
    TJsonDoc EmptyObject() const override;
    // Text that is not a definitions object leaves the empty definitions.
    void SetJsonText(const QString &Value) override;

    // Second step of construction: the field wrapper through the virtual factory.
    void Initialize();
    virtual std::unique_ptr<TMyField> CreateJsonField();

    // Appends a field of the control class, required or not, at the top given; the new
    // id is one more than the last field's id (1 for the first field). Answers the
    // wrapper pointed at the new field.
    TMyField *Add(const QString &ClassName, bool Required, int Top);
    // False (nothing changed) unless 0 <= Index < Count.
    bool Delete(int Index);
    int GetCount() const;
    // The one wrapper, pointed at field Index; none outside 0 .. Count - 1.
    TMyField *GetFields(int Index);
    // The position of the field with that id; -1 when none has it.
    int IndexOfId(int Id) const;

    int Count() const { return GetCount(); }
    TMyField *Fields(int Index) { return GetFields(Index); }

protected:
    std::unique_ptr<TMyField> FWorkFld;
    TLangOption FLang;

private:
    TJsonDoc &Flds();
};

template <class T, class... Args>
std::unique_ptr<T> MakeFields(Args &&...args)
{
    auto f = std::make_unique<T>(std::forward<Args>(args)...);
    f->Initialize();
    return f;
}

// The values entered on one document. Each entry records the id of the field that wrote
// it, and values are found by that id, so that deleting or moving a field in the
// definitions never hands one field's value to another.
class TMyFieldsValues : public TObjectJSON
{
public:
    TMyFieldsValues();

    // {"count":0,"data":[]}
    TJsonDoc EmptyObject() const override;
    // An empty text, text that is not JSON or JSON without a "data" array gives the empty
    // values; a "count" written as text ("0") is read as a number.
    void SetJsonText(const QString &Value) override;

    int GetCount() const;
    // The value of the field with that id; the invalid QVariant when the document has
    // none.
    QVariant ValueOf(int FieldId) const;
    bool HasValue(int FieldId) const;
    // Sets (or appends) the value of a field.
    void SetValueOf(int FieldId, const QVariant &Value);
    // Keeps only the entries of fields still defined, in the order of the definitions.
    void ArrangeBy(TMyFields &Defs);

    // The value of a check-box field as stored: 1 checked, 0 not.
    static QVariant CheckBoxValue(bool Checked) { return QVariant(Checked ? 1 : 0); }

private:
    TJsonDoc &Data();
    const TJsonDoc *Find(int FieldId) const;
};

// The text a printout shows for the custom field at Position of the definitions (codes
// 1191 .. 1199 give positions 0 .. 8): that field's value on the document, found by its
// id. Empty when the position has no field or the document no value for it.
QString CustomFieldPrintText(const QString &DefsText, const QString &ValuesText, int Position);

// JSON value <-> QVariant for field values (numbers stay numbers, texts texts).
TJsonDoc VariantToJsonValue(const QVariant &V);
QVariant JsonValueToVariant(const TJsonDoc &V);
