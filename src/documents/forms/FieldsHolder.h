#pragma once

// The custom fields panel of documents: it turns the custom field definitions of a
// document type into a caption label and an input control per field, reads the values of
// all controls into the values text, writes a values text back into the controls, and
// tells its owner the whole values text after every change.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "documents/customfields/MyFields.h"
#include "foundation/BiRecords.h"

#include <QLabel>
class TSimpleStringList;

// The kind of a control's value property.
enum TEditOropType { edptString = 0, edptInteger, edptInt64, edptBoolean, edptFloat, edptObject, edptUnknown };

// A class of input control a field can use: the class name stored in the definitions and
// how a control of it is made.
struct TFieldControlClass
{
    QString ClassName;
    std::function<QWidget *(QWidget *Parent)> Create;
};
using TControlClass = const TFieldControlClass *;

// The control classes of the program's eight field types, in their order.
TControlClass FieldControlClass(const QString &ClassName);
extern const TFieldControlClass FldCtrlEdit, FldCtrlIntEdit, FldCtrlFloatEdit, FldCtrlDateEdit, FldCtrlTimeEdit,
    FldCtrlCheckBox, FldCtrlComboBox, FldCtrlListBox;

// The published properties of the input controls, by name ("Text", "Value", "Date",
// "ArmyTime", "Checked", "ItemIndex", "Items", "Font"); other names fall back to the Qt
// property of that name with a small first letter.
bool ControlHasProp(const QWidget *Control, const QString &Name);
QVariant ControlGetProp(const QWidget *Control, const QString &Name);
bool ControlSetProp(QWidget *Control, const QString &Name, const QVariant &Value);
// The change events: "OnClick" (a pick in a list), "OnChange" (every edit) and "OnExit"
// (the control loses the focus). False when the control has no such event.
bool ControlHasEvent(const QWidget *Control, const QString &Name);
bool ControlSetEvent(QWidget *Control, const QString &Name, std::function<void(QWidget *Sender)> Handler);

class TFieldEditorData
{
public:
    QString FNameA;
    QString FNameL;
    TControlClass FClass = nullptr;
    QString FPropName;
    QString FSubPropName;
    TEditOropType FPropType = edptUnknown;
    TEditOropType FSubPropType = edptUnknown;
};

// The registered field types, in registration order.
class TFieldEditorDataList
{
public:
    // Ignored when the class is already registered.
    void Add(TControlClass AClass, const QString &NameA, TEditOropType SubPropType, const QString &SubPropName,
             TEditOropType PropType, const QString &PropName, const QString &NameL);
    TFieldEditorData *ItemByClass(TControlClass AClass) const;
    TFieldEditorData *ItemByClassName(const QString &ClassName) const;
    // The registered type of a control (by its class name property, see TFieldsHolder).
    TFieldEditorData *ItemByControl(const QWidget *Control) const;
    int Count() const { return int(FItems.size()); }
    TFieldEditorData *Items(int Index) const { return FItems.at(size_t(Index)).get(); }

private:
    std::vector<std::unique_ptr<TFieldEditorData>> FItems;
};

// Reads and writes one control's value through the value property of its registered
// type, so that any control class can serve as a field.
class TFieldEditor
{
public:
    explicit TFieldEditor(TFieldEditorDataList *DataList) : FDataList(DataList) {}
    virtual ~TFieldEditor() = default;

    virtual void SetValue(const QVariant &Value);
    virtual void GetValue(QVariant &Value);

    void UseVCLControl(QWidget *Control);
    bool HasProp(const QString &Name) const { return ControlHasProp(FControl, Name); }
    bool MyGetPropInfo(const QString &Name) { return HasProp(Name) ? (FPropInfo = Name, true) : false; }
    void ClearControlValue();
    QVariant FldValue()
    {
        QVariant v;
        GetValue(v);
        return v;
    }
    void SetFldValue(const QVariant &Value) { SetValue(Value); }

    double GetProp_Float(const QString &Name) const;
    int GetProp_Int(const QString &Name) const;
    qint64 GetProp_Int64(const QString &Name) const;
    QObject *GetProp_Obj(const QString &Name) const;
    QString GetProp_Str(const QString &Name) const;
    QVariant GetProp_Var(const QString &Name) const;
    void SetProp_Float(const QString &Name, double Value);
    void SetProp_Int(const QString &Name, int Value);
    void SetProp_Int64(const QString &Name, qint64 Value);
    void SetProp_Method(const QString &Name, std::function<void(QWidget *Sender)> Handler);
    void SetProp_Str(const QString &Name, const QString &Value);
    void SetProp_Var(const QString &Name, const QVariant &Value);

    QWidget *Control() const { return FControl; }
    TEditOropType PropType() const { return FPropType; }

protected:
    TFieldEditorDataList *FDataList;
    QPointer<QWidget> FControl;
    QString FPropName;
    QString FSubPropName;
    TEditOropType FPropType = edptUnknown;
    TEditOropType FSubPropType = edptUnknown;
    QString FPropInfo;
};

// A rectangle of a field that places a control. In a right-to-left panel the stored left
// counts from the panel's right edge, so that the fields keep their places mirrored.
class TFieldBound : public TMyBound
{
public:
    void ReadFromControl(QWidget *Control) override;
    void WriteToControl(QWidget *Control) override;
};

class TJsonField : public TMyField
{
public:
    using TMyField::TMyField;

    std::unique_ptr<TMyBound> CreateMyBound() override { return std::make_unique<TFieldBound>(); }
    QString GetCaption(TLangOption Lang) const override;
    void SetCaption(TLangOption Lang, const QString &Text) override;
    QRect GetFieldRect() const override;
    void ReadFromStrings(int Kind, const TSimpleStringList &List) override;
    void WriteToStrings(int Kind, TSimpleStringList &List) const override;
    void ReadFromControl(int Kind, QWidget *Control) override;
    void WriteToControl(int Kind, QWidget *Control) override;
    // The control's items from a "Arabic=Latin" list, in the field's language.
    void WriteValuesToControl(const TSimpleStringList &List);

    QWidget *Control() const { return FControl; }
    QLabel *Label() const { return FLabel; }
    TControlClass ControlClass() const { return FClass; }
    void SetParts(QLabel *Label, TControlClass AClass, QWidget *Control)
    {
        FLabel = Label;
        FClass = AClass;
        FControl = Control;
    }

protected:
    QPointer<QLabel> FLabel;
    TControlClass FClass = nullptr;
    QPointer<QWidget> FControl;
};

class TJsonFields : public TMyFields
{
public:
    using TMyFields::TMyFields;
    std::unique_ptr<TMyField> CreateJsonField() override { return std::make_unique<TJsonField>(FLang); }
    TJsonField *Fields(int Index) { return static_cast<TJsonField *>(GetFields(Index)); }
};

class TFieldsHolder : public QWidget
{
    Q_OBJECT
public:
    TFieldsHolder(QWidget *Parent, TLangOption Lang);
    ~TFieldsHolder() override;

    // --- definitions ---
    // An unreadable text gives the empty definitions; every control is made again.
    void SetJsonText(const QString &Value);
    QString GetJsonText() const;
    QString JsonText() const { return GetJsonText(); }
    TJsonFields *Fields() const { return FFields.get(); }
    int Count() const { return int(FControls.size()); }
    TFieldEditorDataList *EditorDataList() const { return FFieldEditorDataList.get(); }
    TLangOption Lang() const { return FLang; }

    // --- values ---
    // {"count":n,"data":[{"Id":field id,"v":value}, ...]} of every control, in field order.
    QString GetFieldsValues();
    // Puts a values text into the controls; an unreadable text changes nothing. The value
    // setter is not told while the values are put.
    void SetFieldsValues(const QString &Value);
    QString FieldsValues() { return GetFieldsValues(); }
    // Parses a values text for printouts; false when it is not one.
    static bool FieldsValuesToJsonVar(const QString &Text, TJsonDoc &Doc);

    // --- design ---
    TJsonField *AddField(TControlClass AClass, bool Required);
    bool DeleteField();
    int CurrentIdx() const { return FCurrentIdx; }
    TJsonField *CurrentField() { return GetCurrentFieldData(); }
    TJsonField *GetCurrentFieldData() { return GetFieldData(FCurrentIdx); }
    TJsonField *GetFieldData(int Index);
    QRect GetFieldRect(int Index) const;
    void ReadFromList(int Kind, const TSimpleStringList &List);
    void WriteToList(int Kind, TSimpleStringList &List);
    bool CurrentFieldHasProp(const QString &Name);
    QWidget *ControlAt(int Index) const { return Index >= 0 && Index < Count() ? FControls[size_t(Index)] : nullptr; }
    QLabel *LabelAt(int Index) const { return Index >= 0 && Index < Count() ? FLabels[size_t(Index)] : nullptr; }

    // Told when a field is selected (-1: the panel itself was clicked).
    std::function<void(int Index)> OnSelectField;
    // Told the whole values text after every change of a value.
    std::function<void(const QString &Values)> FldsValueSetter;

    void CreateFieldControls(TJsonField *Field);
    void CreateFieldsControls();
    void FreeFieldsControls();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void changeEvent(QEvent *Event) override;

    void CtrlClick(QWidget *Sender);
    void SelfClick();
    void NotifySelect();
    void OnFieldChange(QWidget *Sender);
    int IndexOfWidget(const QWidget *W) const;
    // Places every label and control by its rectangle (again after a resize or a change
    // of direction).
    void PlaceControls();

    std::unique_ptr<TJsonFields> FFields;
    TLangOption FLang;
    int FCurrentIdx = -1;
    std::vector<QWidget *> FControls;
    std::vector<QLabel *> FLabels;
    std::unique_ptr<TFieldEditorDataList> FFieldEditorDataList;
    std::unique_ptr<TFieldEditor> FFieldEditor;
    std::unique_ptr<TFieldEditor> TempEditor;
    bool FPlacing = false;
};

// The panel with the program's eight field types registered.
class TMyFieldsHolder : public TFieldsHolder
{
    Q_OBJECT
public:
    TMyFieldsHolder(QWidget *Parent, TLangOption Lang);
};

// The Arabic and Latin names of the field types, in registration order.
extern const char *const FldsTypesA[8];
extern const char *const FldsTypesL[8];
