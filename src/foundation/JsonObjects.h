#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>

// JSON documents keep their keys in the order they were written.
using TJsonDoc = nlohmann::ordered_json;

QString JsonToQString(const TJsonDoc &Doc);
TJsonDoc QStringToJsonValue(const QString &S);

// One JSON document (an object or an array) held by an object. The document may be
// shared with another holder (SetObjByRef): later changes through either are seen by both.
class TObjectJSON
{
public:
    TObjectJSON();
    virtual ~TObjectJSON() = default;

    // Compact JSON text of the document.
    virtual QString GetJsonText() const;
    // Text that is not valid JSON returns the object to its empty state.
    virtual void SetJsonText(const QString &Value);
    virtual TJsonDoc GetJsonObj() const { return *FJsonObj; }
    // The empty state of this kind of object ("{}" here).
    virtual TJsonDoc EmptyObject() const;
    virtual bool Validate() const { return true; }
    virtual void SetEmpty();

    QString JsonText() const { return GetJsonText(); }
    TJsonDoc Obj() const { return GetJsonObj(); }
    std::shared_ptr<TJsonDoc> ObjByRef() const { return FJsonObj; }
    TJsonDoc &AsVarDoc() { return *FJsonObj; }
    const TJsonDoc &AsVarDoc() const { return *FJsonObj; }

    // A property that is not there reads as null.
    TJsonDoc GetProp(const QString &AName) const;
    QString GetPropText(const QString &AName) const;
    // Appends a property (a property of that name already there takes the value in place).
    void AddProp(const QString &AName, const TJsonDoc &Value);
    void AddProp(const QString &AName, const QString &Value) { AddProp(AName, QStringToJsonValue(Value)); }
    void AddProp(const QString &AName, const char *Value) { AddProp(AName, QString::fromUtf8(Value)); }
    // Sets a property of an object, or the item of an array at the index AName names;
    // false when an array has no such item or the document is neither.
    bool SetPropValue(const QString &AName, const TJsonDoc &Value);
    bool SetPropValue(const QString &AName, const QString &Value) { return SetPropValue(AName, QStringToJsonValue(Value)); }
    bool SetPropValue(const QString &AName, const char *Value) { return SetPropValue(AName, QString::fromUtf8(Value)); }

    void SetObj(const TJsonDoc &Value);
    void SetObjByRef(const std::shared_ptr<TJsonDoc> &Value);
    static void CopyObjByRef(const TObjectJSON &Src, TObjectJSON &Dst);

    // Builders
    static TJsonDoc MakeObj(std::initializer_list<TJsonDoc> NameValuePairs);
    static TJsonDoc MakeArr(std::initializer_list<TJsonDoc> Values);
    // One single-property object per "name=value" line, each value a text.
    static TJsonDoc MakeArrOfObj(const QStringList &List);
    // Parses Value into Doc; false (Doc untouched) when it is not JSON.
    static bool MakeJSON(const QString &Value, TJsonDoc &Doc);
    static TJsonDoc _Obj(std::initializer_list<TJsonDoc> NameValuePairs) { return MakeObj(NameValuePairs); }
    static TJsonDoc _Arr(std::initializer_list<TJsonDoc> Items) { return MakeArr(Items); }

protected:
    std::shared_ptr<TJsonDoc> FJsonObj;
};

// A new object filled from the text when it is not empty.
std::unique_ptr<TObjectJSON> JSON(const QString &JsonText);
// The JSON text re-indented for reading (the text itself when it is not JSON).
QString JSON_HumanReadable(const QString &Json);

// The national (short) address carried by the company, its branches and customers.
class TAddress : public TObjectJSON
{
public:
    TAddress();
    TJsonDoc EmptyObject() const override;
};
