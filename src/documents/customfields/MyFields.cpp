/*
 * Keeps the definitions of custom fields and their values in two JSON documents, joined by the
 * field id. The wrapper classes hold no copies: each points at a node of a document and reads and
 * writes it in place. TMyFields has a single work field that it moves from definition to
 * definition, and that field moves its two bounds along with it. Initialize must follow
 * construction, because it makes the work field and the bounds that other methods use unchecked.
 * CustomFieldPrintText shows the whole path, from a position to a definition, its id and the
 * value.
 */
#include "documents/customfields/MyFields.h"

#include <QDateTime>

namespace {

// Reads a number leniently: 3.9 gives 3, true gives 1 and the string " 12 " gives 12. The string
// "3.9" is no integer and gives 0, as do null, arrays and objects.
int FldJsonInt(const TJsonDoc &V)
{
    if (V.is_number_integer())
        return int(V.get<qint64>());
    if (V.is_number())
        return int(V.get<double>());
    if (V.is_boolean())
        return V.get<bool>() ? 1 : 0;
    if (V.is_string()) {
        bool ok = false;
        const int n = QString::fromStdString(V.get<std::string>()).trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    return 0;
}

// Strings come out without JSON quotes; numbers, arrays and objects come out as their JSON text.
QString FldValueText(const TJsonDoc &V)
{
    if (V.is_null())
        return QString();
    if (V.is_string())
        return QString::fromStdString(V.get<std::string>());
    return JsonToQString(V);
}

// The member Key of an object, or null.
const TJsonDoc &FldMember(const TJsonDoc &Obj, const char *Key)
{
    // The shared null outlives the call, so returning a reference to it is valid and lookups can
    // be nested without checking each level.
    static const TJsonDoc null;
    if (!Obj.is_object())
        return null;
    const auto it = Obj.find(Key);
    return it == Obj.end() ? null : *it;
}

// The object member Key, made when missing.
TJsonDoc &FldObjMember(TJsonDoc &Obj, const char *Key)
{
    // A value of another kind is replaced by an empty object here and for the member below, so its
    // old content is lost.
    if (!Obj.is_object())
        Obj = TJsonDoc::object();
    TJsonDoc &m = Obj[Key];
    if (!m.is_object())
        m = TJsonDoc::object();
    return m;
}

TJsonDoc FldBound(int T, int L, int W, int H)
{
    TJsonDoc b = TJsonDoc::object();
    b["T"] = T;
    b["L"] = L;
    b["W"] = W;
    b["H"] = H;
    return b;
}

// Missing or non-numeric text counts as 0; "12px" gives 0, not 12.
int FldListInt(const TSimpleStringList &List, const QString &Name)
{
    bool ok = false;
    const int n = List.Values(Name).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// ---- TMyBound ----

TMyBound::TMyBound() : FObj(std::make_shared<TJsonDoc>(FldBound(0, 0, 0, 0)))
{
}

// Null is ignored, which keeps FObj non-null for Get and Set. After this call, edits go to the
// node that was passed in.
void TMyBound::SetObjByRef(const std::shared_ptr<TJsonDoc> &Obj)
{
    if (Obj)
        FObj = Obj;
}

int TMyBound::Get(const char *Key) const
{
    return FldJsonInt(FldMember(*FObj, Key));
}

void TMyBound::Set(const char *Key, int Value)
{
    // A key cannot be set on a node that is not an object, so such a node first becomes a zero
    // bound.
    if (!FObj->is_object())
        *FObj = FldBound(0, 0, 0, 0);
    (*FObj)[Key] = Value;
}

// The order here is left, top, width, height, unlike FldBound, which takes the top first.
int TMyBound::GetValue(int Index) const
{
    switch (Index) {
    case 0: return Left();
    case 1: return Top();
    case 2: return Width();
    case 3: return Height();
    default: return 0;
    }
}

// Names absent from the list set their side to 0, so a partial list does not keep the old values.
void TMyBound::ReadFromStrings(const TSimpleStringList &List)
{
    SetLeft(FldListInt(List, QStringLiteral("Left")));
    SetTop(FldListInt(List, QStringLiteral("Top")));
    SetWidth(FldListInt(List, QStringLiteral("Width")));
    SetHeight(FldListInt(List, QStringLiteral("Height")));
}

// Appends without clearing, which lets TMyField::WriteToStrings add the captions to the same list;
// the caller clears it beforehand.
void TMyBound::WriteToStrings(TSimpleStringList &List) const
{
    List.Add(QStringLiteral("Left=%1").arg(Left()));
    List.Add(QStringLiteral("Top=%1").arg(Top()));
    List.Add(QStringLiteral("Width=%1").arg(Width()));
    List.Add(QStringLiteral("Height=%1").arg(Height()));
}

// ---- TMyField ----

TMyField::TMyField(TLangOption Lang) : FLang(Lang)
{
    *FJsonObj = TMyField::EmptyObject();
}

TMyField::~TMyField() = default;

// The bounds start with objects of their own; PointAt then ties them to this field's "B" object.
// Index -1 means the field stands in no list.
void TMyField::Initialize()
{
    Fl = CreateMyBound();
    Fc = CreateMyBound();
    PointAt(-1, FJsonObj);
}

TJsonDoc TMyField::EmptyObject() const
{
    TJsonDoc f = TJsonDoc::object();
    TJsonDoc id = TJsonDoc::object();
    // Id 0 is a placeholder that Add overwrites; its numbering starts at 1.
    id["Id"] = 0;
    id["T"] = 1;
    id["R"] = false;
    f["F"] = std::move(id);
    TJsonDoc b = TJsonDoc::object();
    // FldBound takes top, left, width, height: "L" covers 0 to 50 and "C" starts at 55, which
    // leaves a gap of 5.
    b["C"] = FldBound(0, 55, 80, 0);
    b["L"] = FldBound(0, 0, 50, 0);
    f["B"] = std::move(b);
    TJsonDoc c = TJsonDoc::object();
    c["A"] = "الوصف";
    c["L"] = "Caption";
    f["C"] = std::move(c);
    TJsonDoc fl = TJsonDoc::object();
    fl["C"] = 0;
    fl["A"] = TJsonDoc::array();
    fl["L"] = TJsonDoc::array();
    f["Fl"] = std::move(fl);
    f["Uv"] = "";
    return f;
}

void TMyField::PointAt(int Index, const std::shared_ptr<TJsonDoc> &Field)
{
    FIndex = Index;
    SetObjByRef(Field);
    // Missing bounds are written into the field itself, so merely pointing at an incomplete
    // definition completes it. Both members exist before their addresses are taken below, so
    // neither insertion can disturb a pointer already handed out.
    TJsonDoc &b = FldObjMember(*FJsonObj, "B");
    if (!b.contains("C") || !b["C"].is_object())
        b["C"] = FldBound(0, 0, 0, 0);
    if (!b.contains("L") || !b["L"].is_object())
        b["L"] = FldBound(0, 0, 0, 0);
    // Both bounds share the field's ownership and point into its "B" object.
    if (Fc)
        Fc->SetObjByRef(std::shared_ptr<TJsonDoc>(FJsonObj, &b["C"]));
    if (Fl)
        Fl->SetObjByRef(std::shared_ptr<TJsonDoc>(FJsonObj, &b["L"]));
}

QString TMyField::GetCaption(TLangOption Lang) const
{
    // A missing caption gives empty text; unlike ItemTexts, there is no fallback to the other
    // language.
    return FldValueText(FldMember(FldMember(*FJsonObj, "C"), Lang == loArabic ? "A" : "L"));
}

void TMyField::SetCaption(TLangOption Lang, const QString &Text)
{
    FldObjMember(*FJsonObj, "C")[Lang == loArabic ? "A" : "L"] = Text.toStdString();
}

// The smallest rectangle around both bounds. With the values of EmptyObject, left is min(0, 55) =
// 0 and right is max(0 + 50, 55 + 80) = 135, so the width is 135.
QRect TMyField::GetFieldRect() const
{
    const int left = qMin(Fl->Left(), Fc->Left());
    const int top = qMin(Fl->Top(), Fc->Top());
    const int right = qMax(Fl->Left() + Fl->Width(), Fc->Left() + Fc->Width());
    const int bottom = qMax(Fl->Top() + Fl->Height(), Fc->Top() + Fc->Height());
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

void TMyField::ReadFromStrings(int Kind, const TSimpleStringList &List)
{
    // Kind 0 is the "L" bound with both captions, 1 the "C" bound and 2 the item texts.
    // WriteToStrings uses the same numbers, so a list must be read back with the kind it was
    // written with. A caption absent from the list is set to empty.
    switch (Kind) {
    case 0:
        Fl->ReadFromStrings(List);
        SetCaption(loArabic, List.Values(QStringLiteral("CaptionA")));
        SetCaption(loLatin, List.Values(QStringLiteral("CaptionL")));
        break;
    case 1: Fc->ReadFromStrings(List); break;
    case 2: ReadFldValuesFromStrings(List); break;
    default: break;
    }
}

void TMyField::WriteToStrings(int Kind, TSimpleStringList &List) const
{
    switch (Kind) {
    case 0:
        List.Clear();
        Fl->WriteToStrings(List);
        List.Add(QStringLiteral("CaptionA=") + GetCaption(loArabic));
        List.Add(QStringLiteral("CaptionL=") + GetCaption(loLatin));
        break;
    case 1:
        List.Clear();
        Fc->WriteToStrings(List);
        break;
    case 2: WriteFldValuesToStrings(List); break;
    default: break;
    }
}

// Only the two bounds can be taken from a control; kind 2 does nothing here.
void TMyField::ReadFromControl(int Kind, QWidget *Control)
{
    if (Kind == 0)
        Fl->ReadFromControl(Control);
    else if (Kind == 1)
        Fc->ReadFromControl(Control);
}

void TMyField::WriteToControl(int Kind, QWidget *Control)
{
    if (Kind == 0)
        Fl->WriteToControl(Control);
    else if (Kind == 1)
        Fc->WriteToControl(Control);
}

QString TMyField::GetFieldType() const
{
    // The type may be a number, as in EmptyObject, or the class name that Add stores; the number 1
    // comes back as "1".
    return FldValueText(FldMember(FldMember(*FJsonObj, "F"), "T"));
}

int TMyField::GetId() const
{
    return FldJsonInt(FldMember(FldMember(*FJsonObj, "F"), "Id"));
}

bool TMyField::Required() const
{
    const TJsonDoc &r = FldMember(FldMember(*FJsonObj, "F"), "R");
    // Non-boolean forms are accepted too: 1 and "1" mean required, while a missing member means
    // not required.
    return r.is_boolean() ? r.get<bool>() : FldJsonInt(r) != 0;
}

void TMyField::WriteFldValuesToStrings(TSimpleStringList &List) const
{
    List.Clear();
    const TJsonDoc &fl = FldMember(*FJsonObj, "Fl");
    const TJsonDoc &a = FldMember(fl, "A");
    const TJsonDoc &l = FldMember(fl, "L");
    // The stored count decides the number of lines, not the array lengths. With a count of 3 and
    // two texts in each array, the third line is just "=".
    const int n = FldJsonInt(FldMember(fl, "C"));
    for (int i = 0; i < n; ++i) {
        const QString ta = a.is_array() && size_t(i) < a.size() ? FldValueText(a[size_t(i)]) : QString();
        const QString tl = l.is_array() && size_t(i) < l.size() ? FldValueText(l[size_t(i)]) : QString();
        List.Add(ta.trimmed() + QLatin1Char('=') + tl.trimmed());
    }
}

void TMyField::ReadFldValuesFromStrings(const TSimpleStringList &List)
{
    TJsonDoc fl = TJsonDoc::object();
    fl["C"] = List.Count();
    TJsonDoc a = TJsonDoc::array();
    TJsonDoc l = TJsonDoc::array();
    for (int i = 0; i < List.Count(); ++i) {
        const QString line = List.Strings(i);
        // The first "=" splits the line, so "x=A=B" gives "x" and "A=B". A line without one goes
        // wholly to "A", with an empty "L" text beside it to keep the arrays in step.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        a.push_back((eq < 0 ? line : line.left(eq)).toStdString());
        l.push_back((eq < 0 ? QString() : line.mid(eq + 1)).toStdString());
    }
    fl["A"] = std::move(a);
    fl["L"] = std::move(l);
    (*FJsonObj)["Fl"] = std::move(fl);
}

QStringList TMyField::ItemTexts(TLangOption Lang) const
{
    QStringList items;
    const TJsonDoc &fl = FldMember(*FJsonObj, "Fl");
    const TJsonDoc &own = FldMember(fl, Lang == loArabic ? "A" : "L");
    const TJsonDoc &other = FldMember(fl, Lang == loArabic ? "L" : "A");
    const int n = FldJsonInt(FldMember(fl, "C"));
    for (int i = 0; i < n; ++i) {
        // The fallback works entry by entry. An entry empty in both languages is still added, so
        // positions in the result match those in the field.
        QString t = own.is_array() && size_t(i) < own.size() ? FldValueText(own[size_t(i)]).trimmed() : QString();
        if (t.isEmpty() && other.is_array() && size_t(i) < other.size())
            t = FldValueText(other[size_t(i)]).trimmed();
        items.append(t);
    }
    return items;
}

// ---- TMyFields ----

TMyFields::TMyFields(TLangOption Lang) : FLang(Lang)
{
    *FJsonObj = TMyFields::EmptyObject();
}

TMyFields::~TMyFields() = default;

void TMyFields::Initialize()
{
    // GetFields, Add and Delete use the work field unchecked, so they need this call first;
    // SetJsonText can do without it.
    FWorkFld = CreateJsonField();
    FWorkFld->Initialize();
}

std::unique_ptr<TMyField> TMyFields::CreateJsonField()
{
    return std::make_unique<TMyField>(FLang);
}

TJsonDoc TMyFields::EmptyObject() const
{
    TJsonDoc d = TJsonDoc::object();
    d["count"] = 0;
    d["flds"] = TJsonDoc::array();
    return d;
}

void TMyFields::SetJsonText(const QString &Value)
{
    TJsonDoc doc;
    // Text that does not parse, or has no "flds" array, empties the list instead of keeping the
    // old fields.
    if (MakeJSON(Value, doc) && doc.is_object() && FldMember(doc, "flds").is_array()) {
        // The count in the text is overwritten with the real array size, since GetCount reads this
        // member.
        doc["count"] = int(doc["flds"].size());
        *FJsonObj = std::move(doc);
    } else {
        SetEmpty();
    }
    // The wrapper pointed into the document that was just replaced.
    if (FWorkFld)
        FWorkFld->PointAt(-1, std::make_shared<TJsonDoc>(FWorkFld->EmptyObject()));
}

TJsonDoc &TMyFields::Flds()
{
    // Wrong or missing parts are repaired in the document, so the callers receive an array in any
    // case.
    if (!FJsonObj->is_object())
        *FJsonObj = EmptyObject();
    TJsonDoc &f = (*FJsonObj)["flds"];
    if (!f.is_array())
        f = TJsonDoc::array();
    return f;
}

int TMyFields::GetCount() const
{
    return FldJsonInt(FldMember(*FJsonObj, "count"));
}

// Returns the same work field each time, owned by this list. The next GetFields, Add, Delete or
// SetJsonText points it elsewhere, so a caller must finish with one field before asking for
// another.
TMyField *TMyFields::GetFields(int Index)
{
    TJsonDoc &flds = Flds();
    if (Index < 0 || Index >= GetCount() || size_t(Index) >= flds.size())
        return nullptr;
    FWorkFld->SetLang(FLang);
    // This pointer shares ownership of the whole document but addresses one element. It keeps the
    // document alive, yet not the element's place once the array changes.
    FWorkFld->PointAt(Index, std::shared_ptr<TJsonDoc>(FJsonObj, &flds[size_t(Index)]));
    return FWorkFld.get();
}

int TMyFields::IndexOfId(int Id) const
{
    // Reads the document directly, so a search does not move the work field a caller may be using.
    // The first match wins.
    const TJsonDoc &flds = FldMember(*FJsonObj, "flds");
    if (!flds.is_array())
        return -1;
    for (size_t i = 0; i < flds.size(); ++i)
        if (FldJsonInt(FldMember(FldMember(flds[i], "F"), "Id")) == Id)
            return int(i);
    return -1;
}

TMyField *TMyFields::Add(const QString &ClassName, bool Required, int Top)
{
    TJsonDoc &flds = Flds();
    const int n = int(flds.size());
    // The new id is one above the last field's: after ids 1 and 4 comes 5, and an empty list
    // starts with 1.
    const int newId = n < 1 ? 1 : FldJsonInt(FldMember(FldMember(flds[size_t(n - 1)], "F"), "Id")) + 1;

    TJsonDoc f = FWorkFld->EmptyObject();
    f["F"]["Id"] = newId;
    f["F"]["T"] = ClassName.toStdString();
    f["F"]["R"] = Required;
    f["B"]["C"]["T"] = Top;
    f["B"]["L"]["T"] = Top;
    f["C"]["A"] = QStringLiteral("الوصف %1").arg(n + 1).toStdString();
    f["C"]["L"] = QStringLiteral("Caption %1").arg(n + 1).toStdString();
    // Growing the array can move its elements and leave the work field's pointer stale; GetFields
    // below points it at the new element. The count must be raised before that, because GetFields
    // checks it.
    flds.push_back(std::move(f));
    (*FJsonObj)["count"] = int(flds.size());
    return GetFields(n);
}

bool TMyFields::Delete(int Index)
{
    TJsonDoc &flds = Flds();
    if (Index < 0 || Index > GetCount() - 1 || size_t(Index) >= flds.size())
        return false;
    // The wrapper may point into the array that is about to move.
    FWorkFld->PointAt(-1, std::make_shared<TJsonDoc>(FWorkFld->EmptyObject()));
    // Later fields move down by one index but keep their ids, so values stored by id still find
    // them.
    flds.erase(size_t(Index));
    (*FJsonObj)["count"] = int(flds.size());
    return true;
}

// ---- values ----

TJsonDoc VariantToJsonValue(const QVariant &V)
{
    // Both invalid and null variants become JSON null, which reads back as an invalid variant.
    if (!V.isValid() || V.isNull())
        return TJsonDoc();
    switch (V.typeId()) {
    // Booleans are stored as 1 or 0 and therefore come back as integers.
    case QMetaType::Bool: return V.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: return V.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: return V.toULongLong();
    case QMetaType::Float:
    case QMetaType::Double: return V.toDouble();
    // Other types, dates among them, are stored as their text and come back as strings.
    default: return V.toString().toStdString();
    }
}

QVariant JsonValueToVariant(const TJsonDoc &V)
{
    if (V.is_boolean())
        return V.get<bool>() ? 1 : 0;
    // Integers are tested before numbers in general, since is_number is true for them as well and
    // would turn them into doubles.
    if (V.is_number_integer())
        return QVariant(qint64(V.get<qint64>()));
    if (V.is_number())
        return QVariant(V.get<double>());
    if (V.is_string())
        return QString::fromStdString(V.get<std::string>());
    if (V.is_null())
        return QVariant();
    return JsonToQString(V);
}

TMyFieldsValues::TMyFieldsValues()
{
    *FJsonObj = TMyFieldsValues::EmptyObject();
}

TJsonDoc TMyFieldsValues::EmptyObject() const
{
    TJsonDoc d = TJsonDoc::object();
    d["count"] = 0;
    d["data"] = TJsonDoc::array();
    return d;
}

void TMyFieldsValues::SetJsonText(const QString &Value)
{
    TJsonDoc doc;
    // Blank text is a normal empty set and is not parsed. As with the definitions, the count is
    // taken from the array and unusable text empties the values.
    if (!Value.trimmed().isEmpty() && MakeJSON(Value, doc) && doc.is_object() && FldMember(doc, "data").is_array()) {
        doc["count"] = int(doc["data"].size());
        *FJsonObj = std::move(doc);
    } else {
        SetEmpty();
    }
}

TJsonDoc &TMyFieldsValues::Data()
{
    if (!FJsonObj->is_object())
        *FJsonObj = EmptyObject();
    TJsonDoc &d = (*FJsonObj)["data"];
    if (!d.is_array())
        d = TJsonDoc::array();
    return d;
}

int TMyFieldsValues::GetCount() const
{
    return FldJsonInt(FldMember(*FJsonObj, "count"));
}

const TJsonDoc *TMyFieldsValues::Find(int FieldId) const
{
    const TJsonDoc &data = FldMember(*FJsonObj, "data");
    if (!data.is_array())
        return nullptr;
    // Entries without an "Id" are skipped explicitly, because FldJsonInt would read the missing
    // member as 0 and match field 0. The pointer returned leads into the array and holds until the
    // data changes.
    for (const TJsonDoc &e : data)
        if (e.is_object() && e.contains("Id") && FldJsonInt(e["Id"]) == FieldId)
            return &e;
    return nullptr;
}

bool TMyFieldsValues::HasValue(int FieldId) const
{
    // A stored null counts as a value here, while ValueOf gives an invalid variant for it just as
    // for a missing entry.
    return Find(FieldId) != nullptr;
}

QVariant TMyFieldsValues::ValueOf(int FieldId) const
{
    const TJsonDoc *e = Find(FieldId);
    if (!e)
        return QVariant();
    return JsonValueToVariant(FldMember(*e, "v"));
}

void TMyFieldsValues::SetValueOf(int FieldId, const QVariant &Value)
{
    TJsonDoc &data = Data();
    // An existing entry is changed in place and keeps its position. Setting a null value stores a
    // null; it does not remove the entry.
    for (TJsonDoc &e : data)
        if (e.is_object() && e.contains("Id") && FldJsonInt(e["Id"]) == FieldId) {
            e["v"] = VariantToJsonValue(Value);
            return;
        }
    TJsonDoc e = TJsonDoc::object();
    e["Id"] = FieldId;
    e["v"] = VariantToJsonValue(Value);
    data.push_back(std::move(e));
    (*FJsonObj)["count"] = int(data.size());
}

// Puts the values in the order of the definitions and drops those whose field is gone. With
// definitions 3, 1, 2 and values for 1, 2 and 9, the result holds 1 and 2. The work field of Defs
// is moved along the way.
void TMyFieldsValues::ArrangeBy(TMyFields &Defs)
{
    TJsonDoc data = TJsonDoc::array();
    for (int i = 0; i < Defs.Count(); ++i) {
        const TMyField *f = Defs.GetFields(i);
        if (!f)
            continue;
        // The entry is copied, because Find points into the old array, which stays in use until
        // the loop has ended.
        if (const TJsonDoc *e = Find(f->GetId()))
            data.push_back(*e);
    }
    (*FJsonObj)["count"] = int(data.size());
    (*FJsonObj)["data"] = std::move(data);
}

QString CustomFieldPrintText(const QString &DefsText, const QString &ValuesText, int Position)
{
    // Position is the zero-based place among the definitions, not a field id.
    if (ValuesText.trimmed().isEmpty() || Position < 0)
        return QString();
    auto defs = MakeFields<TMyFields>();
    defs->SetJsonText(DefsText);
    const TMyField *f = defs->GetFields(Position);
    if (!f)
        return QString();
    TMyFieldsValues values;
    values.SetJsonText(ValuesText);
    // The lookup goes by id, so the values need not be in the order of the definitions.
    const QVariant v = values.ValueOf(f->GetId());
    return v.isValid() ? v.toString() : QString();
}
