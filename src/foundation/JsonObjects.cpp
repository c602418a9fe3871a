/*
 * Wraps an nlohmann ordered JSON document behind a shared pointer and converts between it and
 * QString. Text goes through MakeJSON, which parses without exceptions, and comes back through
 * JsonToQString. Some setters write into the document in place, so every holder sharing it sees
 * the change, while SetObj and SetObjByRef switch this holder to another document. TAddress
 * changes only the empty state, which SetEmpty reaches through the virtual EmptyObject.
 */
#include "foundation/JsonObjects.h"

QString JsonToQString(const TJsonDoc &Doc)
{
    // Indent -1 gives one line. The replace handler puts U+FFFD in place of invalid UTF-8, where
    // the default handler would throw.
    return QString::fromStdString(Doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

TJsonDoc QStringToJsonValue(const QString &S)
{
    return TJsonDoc(S.toStdString());
}

// Virtual calls made here would not reach a derived class, so a subclass with its own empty state
// must call SetEmpty in its own constructor.
TObjectJSON::TObjectJSON() : FJsonObj(std::make_shared<TJsonDoc>(TJsonDoc::object()))
{
}

TJsonDoc TObjectJSON::EmptyObject() const
{
    return TJsonDoc::object();
}

// Overwrites the shared document itself, so other holders become empty too.
void TObjectJSON::SetEmpty()
{
    *FJsonObj = EmptyObject();
}

QString TObjectJSON::GetJsonText() const
{
    return JsonToQString(*FJsonObj);
}

void TObjectJSON::SetJsonText(const QString &Value)
{
    TJsonDoc doc;
    // A bare scalar such as 5 is valid JSON but also leads to the empty state, since the document
    // must be an object or array.
    if (MakeJSON(Value, doc) && (doc.is_object() || doc.is_array()))
        *FJsonObj = std::move(doc);
    else
        SetEmpty();
}

TJsonDoc TObjectJSON::GetProp(const QString &AName) const
{
    if (FJsonObj->is_object()) {
        const auto it = FJsonObj->find(AName.toStdString());
        if (it != FJsonObj->end())
            return *it;
    }
    // Null also comes back for an array document, whatever the name.
    return TJsonDoc();
}

QString TObjectJSON::GetPropText(const QString &AName) const
{
    const TJsonDoc v = GetProp(AName);
    if (v.is_null())
        return QString();
    // Strings are returned without JSON quotes; numbers, booleans and nested values below come
    // back as JSON text.
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return JsonToQString(v);
}

void TObjectJSON::AddProp(const QString &AName, const TJsonDoc &Value)
{
    // An array document is discarded here, with its items, to make room for the property.
    if (!FJsonObj->is_object())
        *FJsonObj = TJsonDoc::object();
    (*FJsonObj)[AName.toStdString()] = Value;
}

bool TObjectJSON::SetPropValue(const QString &AName, const TJsonDoc &Value)
{
    if (FJsonObj->is_object()) {
        (*FJsonObj)[AName.toStdString()] = Value;
        return true;
    }
    if (FJsonObj->is_array()) {
        bool ok = false;
        const int i = AName.toInt(&ok);
        // With two items only "0" and "1" are accepted; an array is never extended here.
        if (!ok || i < 0 || size_t(i) >= FJsonObj->size())
            return false;
        (*FJsonObj)[size_t(i)] = Value;
        return true;
    }
    return false;
}

void TObjectJSON::SetObj(const TJsonDoc &Value)
{
    // Makes a new document, so this holder stops sharing with the others.
    FJsonObj = std::make_shared<TJsonDoc>(Value);
}

void TObjectJSON::SetObjByRef(const std::shared_ptr<TJsonDoc> &Value)
{
    // A null pointer is ignored because the other methods dereference FJsonObj unchecked.
    if (Value)
        FJsonObj = Value;
}

void TObjectJSON::CopyObjByRef(const TObjectJSON &Src, TObjectJSON &Dst)
{
    Dst.SetObjByRef(Src.FJsonObj);
}

TJsonDoc TObjectJSON::MakeObj(std::initializer_list<TJsonDoc> NameValuePairs)
{
    TJsonDoc obj = TJsonDoc::object();
    const TJsonDoc *name = nullptr;
    for (const TJsonDoc &item : NameValuePairs) {
        // Items alternate between name and value; a last name without a value adds nothing.
        if (!name) {
            name = &item;
            continue;
        }
        // A name that is not a string uses its JSON text, so 5 becomes "5". A repeated name takes
        // the later value.
        obj[name->is_string() ? name->get<std::string>() : name->dump()] = item;
        name = nullptr;
    }
    return obj;
}

TJsonDoc TObjectJSON::MakeArr(std::initializer_list<TJsonDoc> Values)
{
    TJsonDoc arr = TJsonDoc::array();
    for (const TJsonDoc &v : Values)
        arr.push_back(v);
    return arr;
}

TJsonDoc TObjectJSON::MakeArrOfObj(const QStringList &List)
{
    TJsonDoc arr = TJsonDoc::array();
    for (const QString &line : List) {
        // Only the first equals sign splits: "a=b=c" gives {"a":"b=c"}, and a line without one
        // gives an empty text value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        TJsonDoc obj = TJsonDoc::object();
        obj[name.toStdString()] = value.toStdString();
        arr.push_back(std::move(obj));
    }
    return arr;
}

bool TObjectJSON::MakeJSON(const QString &Value, TJsonDoc &Doc)
{
    // With exceptions off, a syntax error yields a discarded value, which is tested before Doc is
    // touched.
    TJsonDoc parsed = TJsonDoc::parse(Value.toStdString(), nullptr, false);
    if (parsed.is_discarded())
        return false;
    Doc = std::move(parsed);
    return true;
}

std::unique_ptr<TObjectJSON> JSON(const QString &JsonText)
{
    auto obj = std::make_unique<TObjectJSON>();
    if (!JsonText.isEmpty())
        obj->SetJsonText(JsonText);
    return obj;
}

QString JSON_HumanReadable(const QString &Json)
{
    TJsonDoc doc;
    if (!TObjectJSON::MakeJSON(Json, doc))
        return Json;
    return QString::fromStdString(doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

TAddress::TAddress()
{
    // In this constructor the virtual call already resolves to TAddress::EmptyObject, so a new
    // address starts with its full set of names.
    SetEmpty();
}

TJsonDoc TAddress::EmptyObject() const
{
    // These names are present only in the empty state; SetJsonText replaces the whole document and
    // does not add missing ones.
    TJsonDoc a = TJsonDoc::object();
    for (const char *name : {"StreetName", "BuildingNumber", "PlotIdentification", "CitySubdivisionName", "CityName",
                             "PostalZone", "CountrySubentity", "CountryId"})
        a[name] = "";
    return a;
}
