/*
 * Shows a form whose fields are defined in JSON, as label and control pairs on a panel, and
 * carries the entered values to and from a second JSON text. A layer of functions maps property
 * and event names to Qt widgets, and a registry says which property holds the value of a field
 * type. The value editor joins the two for one control at a time. The panel keeps controls, labels
 * and definitions matched by index. Loading a definition rebuilds the controls, loading values
 * fills them, and a user's change travels back through the value setter as the text of the whole
 * form.
 */
#include "documents/forms/FieldsHolder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMetaProperty>
#include <QMouseEvent>

#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "foundation/SimpleStringList.h"

// The position in this table ties it to FldsTypesL and to the registration table in
// TMyFieldsHolder. A type moved or inserted in one of them must be moved in the other two as well.
const char *const FldsTypesA[8] = {"نص", "رقم صحيح", "رقم كسري", "تاريخ", "وقت", "نعم أو لا", "اختيارات متعددة",
                                   "قائمة اختيار"};
const char *const FldsTypesL[8] = {"Text", "Integer", "Decimal", "Date", "Time", "Check box", "Combo box",
                                   "List box"};

// These objects stand for the field types. ClassName is matched with the type named in a
// definition, and the function makes the widget. The registry also compares their addresses, so a
// type must stay one single object and not be copied.
const TFieldControlClass FldCtrlEdit{QStringLiteral("TEdit"), [](QWidget *p) -> QWidget * { return new QLineEdit(p); }};
const TFieldControlClass FldCtrlIntEdit{QStringLiteral("TMyIntEdit"), [](QWidget *p) -> QWidget * {
                                            auto *e = new TMyIntEdit(p);
                                            e->SetFilterType(eftNumInt);
                                            return e;
                                        }};
const TFieldControlClass FldCtrlFloatEdit{QStringLiteral("TMyFloatEdit"), [](QWidget *p) -> QWidget * {
                                              auto *e = new TMyFloatEdit(p);
                                              e->SetFilterType(eftNumFloat);
                                              return e;
                                          }};
const TFieldControlClass FldCtrlDateEdit{QStringLiteral("TDateEdit"),
                                         [](QWidget *p) -> QWidget * { return new TDateEdit(p); }};
const TFieldControlClass FldCtrlTimeEdit{QStringLiteral("TTimeEdit"),
                                         [](QWidget *p) -> QWidget * { return new TTimeEdit(p); }};
const TFieldControlClass FldCtrlCheckBox{QStringLiteral("TCheckBox"),
                                         [](QWidget *p) -> QWidget * { return new QCheckBox(p); }};
const TFieldControlClass FldCtrlComboBox{QStringLiteral("TComboBox"),
                                         [](QWidget *p) -> QWidget * { return new QComboBox(p); }};
const TFieldControlClass FldCtrlListBox{QStringLiteral("TListBox"),
                                        [](QWidget *p) -> QWidget * { return new QListWidget(p); }};

namespace {

// The dynamic property that carries the field class name of a control.
constexpr const char *FieldClassProperty = "FieldClass";

// FieldControlClass finds a type by name only through this table, so a new type object has to be
// listed here too.
const TFieldControlClass *const fhAllClasses[] = {&FldCtrlEdit,     &FldCtrlIntEdit,  &FldCtrlFloatEdit,
                                                  &FldCtrlDateEdit, &FldCtrlTimeEdit, &FldCtrlCheckBox,
                                                  &FldCtrlComboBox, &FldCtrlListBox};

// Qt property names begin with a small letter, so a name such as ReadOnly is looked up as
// readOnly.
QString fhLowerFirst(const QString &Name)
{
    return Name.isEmpty() ? Name : Name.left(1).toLower() + Name.mid(1);
}

int fhQtPropertyIndex(const QWidget *Control, const QString &Name)
{
    if (!Control)
        return -1;
    return Control->metaObject()->indexOfProperty(fhLowerFirst(Name).toLatin1().constData());
}

// Runs a handler when a control loses the focus.
class TFieldExitFilter : public QObject
{
public:
    // The control is the parent, so the filter lives as long as the control and is deleted with
    // it.
    TFieldExitFilter(QWidget *Control, std::function<void(QWidget *)> Handler)
        : QObject(Control), FHandler(std::move(Handler))
    {
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        // The filter runs before the control handles the event itself. Returning false lets the
        // control go on with its own loss of focus.
        if (Event->type() == QEvent::FocusOut && FHandler)
            FHandler(qobject_cast<QWidget *>(Watched));
        return false;
    }

private:
    std::function<void(QWidget *)> FHandler;
};

double fhNumber(const QString &Text, bool *Ok)
{
    // Blanks around the number are dropped, so " 12.5 " gives 12.5. Text that is no number gives
    // 0.0, the same as "0", and only Ok tells the two apart.
    bool ok = false;
    double d = QLocale::c().toDouble(Text.trimmed(), &ok);
    if (!ok)
        d = Text.trimmed().toDouble(&ok);
    if (Ok)
        *Ok = ok;
    return ok ? d : 0.0;
}

QString fhValueText(const QVariant &V)
{
    if (!V.isValid() || V.isNull())
        return QString();
    // Seventeen significant digits are enough for a double to come back unchanged from its text:
    // 0.1 is written as 0.10000000000000001. The C locale keeps the point as decimal sign whatever
    // the user's settings are, which is what fhNumber reads first.
    if (V.typeId() == QMetaType::Double || V.typeId() == QMetaType::Float)
        return QLocale::c().toString(V.toDouble(), 'g', 17);
    return V.toString();
}

} // namespace

TControlClass FieldControlClass(const QString &ClassName)
{
    for (const TFieldControlClass *c : fhAllClasses)
        if (c->ClassName.compare(ClassName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// ---------------------------------------------------------------- published properties

bool ControlHasProp(const QWidget *Control, const QString &Name)
{
    // The names handled here are answered from the kind of widget, and other names are looked up
    // among the Qt properties. ControlSetProp calls this first and relies on it: its Date,
    // ArmyTime and Checked branches use the result of their cast without testing it for null.
    if (!Control)
        return false;
    if (Name == QLatin1String("Text"))
        return qobject_cast<const QLineEdit *>(Control) || qobject_cast<const QComboBox *>(Control) ||
               qobject_cast<const QAbstractButton *>(Control) || qobject_cast<const QLabel *>(Control) ||
               dynamic_cast<const TPartsEdit *>(Control);
    if (Name == QLatin1String("Value"))
        return dynamic_cast<const TMyCustomFloatEdit *>(Control) || dynamic_cast<const TMyCustomIntegerEdit *>(Control);
    if (Name == QLatin1String("Date"))
        return dynamic_cast<const TCustomDateEdit *>(Control) != nullptr;
    if (Name == QLatin1String("ArmyTime"))
        return dynamic_cast<const TCustomTimeEdit *>(Control) != nullptr;
    // A button has a Checked property only while it is checkable, so a plain push button answers
    // false here.
    if (Name == QLatin1String("Checked"))
        return qobject_cast<const QAbstractButton *>(Control) && static_cast<const QAbstractButton *>(Control)->isCheckable();
    if (Name == QLatin1String("ItemIndex") || Name == QLatin1String("Items"))
        return qobject_cast<const QComboBox *>(Control) || qobject_cast<const QListWidget *>(Control);
    if (Name == QLatin1String("Font"))
        return true;
    return fhQtPropertyIndex(Control, Name) >= 0;
}

QVariant ControlGetProp(const QWidget *Control, const QString &Name)
{
    // A missing control or property gives an invalid QVariant and no error. The typed getters of
    // TFieldEditor turn that into 0 or an empty string.
    if (!Control)
        return QVariant();
    auto *w = const_cast<QWidget *>(Control);
    if (Name == QLatin1String("Text")) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->text();
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *p = dynamic_cast<TPartsEdit *>(w))
            return p->GetText();
        return QVariant();
    }
    if (Name == QLatin1String("Value")) {
        if (auto *f = dynamic_cast<TMyCustomFloatEdit *>(w))
            return f->GetValue();
        if (auto *i = dynamic_cast<TMyCustomIntEdit *>(w))
            return i->GetValue();
        if (auto *i = dynamic_cast<TMyCustomInt64Edit *>(w))
            return i->GetValue();
        return QVariant();
    }
    if (Name == QLatin1String("Date")) {
        if (auto *d = dynamic_cast<TCustomDateEdit *>(w)) {
            try {
                return d->GetDate();
            } catch (...) {
                return 0.0; // parts that form no date read as no date
            }
        }
        return QVariant();
    }
    if (Name == QLatin1String("ArmyTime")) {
        if (auto *t = dynamic_cast<TCustomTimeEdit *>(w))
            return t->GetArmyTime();
        return QVariant();
    }
    if (Name == QLatin1String("Checked")) {
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->isChecked();
        return QVariant();
    }
    if (Name == QLatin1String("ItemIndex")) {
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentIndex();
        if (auto *l = qobject_cast<QListWidget *>(w))
            return l->currentRow();
        return QVariant();
    }
    if (Name == QLatin1String("Items")) {
        QStringList items;
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
        if (auto *l = qobject_cast<QListWidget *>(w))
            for (int i = 0; i < l->count(); ++i)
                items << l->item(i)->text();
        return items;
    }
    if (Name == QLatin1String("Font"))
        return w->font();
    const int index = fhQtPropertyIndex(w, Name);
    return index >= 0 ? w->metaObject()->property(index).read(w) : QVariant();
}

bool ControlSetProp(QWidget *Control, const QString &Name, const QVariant &Value)
{
    // False means that the control has no such property or that the write failed; nothing is
    // thrown for a wrong name.
    if (!Control || !ControlHasProp(Control, Name))
        return false;
    if (Name == QLatin1String("Text")) {
        const QString t = Value.toString();
        if (auto *e = qobject_cast<QLineEdit *>(Control))
            e->setText(t);
        else if (auto *c = qobject_cast<QComboBox *>(Control))
            c->setCurrentText(t);
        else if (auto *b = qobject_cast<QAbstractButton *>(Control))
            b->setText(t);
        else if (auto *l = qobject_cast<QLabel *>(Control))
            l->setText(t);
        else
            return false;
        return true;
    }
    if (Name == QLatin1String("Value")) {
        if (auto *f = dynamic_cast<TMyCustomFloatEdit *>(Control))
            f->SetValue(Value.toDouble());
        else if (auto *i = dynamic_cast<TMyCustomIntEdit *>(Control))
            i->SetValue(Value.toInt());
        else if (auto *i = dynamic_cast<TMyCustomInt64Edit *>(Control))
            i->SetValue(Value.toLongLong());
        return true;
    }
    if (Name == QLatin1String("Date")) {
        dynamic_cast<TCustomDateEdit *>(Control)->SetDate(Value.toDouble());
        return true;
    }
    if (Name == QLatin1String("ArmyTime")) {
        dynamic_cast<TCustomTimeEdit *>(Control)->SetArmyTime(Value.toString());
        return true;
    }
    if (Name == QLatin1String("Checked")) {
        qobject_cast<QAbstractButton *>(Control)->setChecked(Value.toBool());
        return true;
    }
    if (Name == QLatin1String("ItemIndex")) {
        // An index outside the list selects nothing: with three items, 3 or -2 becomes -1. The
        // items therefore have to be in place before the index is set.
        const int i = Value.toInt();
        if (auto *c = qobject_cast<QComboBox *>(Control))
            c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
        else if (auto *l = qobject_cast<QListWidget *>(Control))
            l->setCurrentRow(i >= 0 && i < l->count() ? i : -1);
        return true;
    }
    if (Name == QLatin1String("Items")) {
        // Filling an empty combo box makes Qt select its first item, so the selection is taken
        // away again afterwards. New items thus leave the field without a choice, and a caller who
        // wants to keep the old index must set it again.
        const QStringList items = Value.toStringList();
        if (auto *c = qobject_cast<QComboBox *>(Control)) {
            c->clear();
            c->addItems(items);
            c->setCurrentIndex(-1);
        } else if (auto *l = qobject_cast<QListWidget *>(Control)) {
            l->clear();
            l->addItems(items);
            l->setCurrentRow(-1);
        }
        return true;
    }
    if (Name == QLatin1String("Font")) {
        Control->setFont(Value.value<QFont>());
        return true;
    }
    // Other names go to the Qt property system, which refuses a read-only property or a value it
    // can't convert, and that refusal is returned.
    const int index = fhQtPropertyIndex(Control, Name);
    return index >= 0 && Control->metaObject()->property(index).write(Control, Value);
}

bool ControlHasEvent(const QWidget *Control, const QString &Name)
{
    // Combo boxes and lists offer OnClick but not OnChange, line edits the reverse, and buttons
    // both. OnExit exists for any control, which makes it the last resort when handlers are
    // attached.
    if (!Control)
        return false;
    if (Name == QLatin1String("OnClick"))
        return qobject_cast<const QComboBox *>(Control) || qobject_cast<const QListWidget *>(Control) ||
               qobject_cast<const QAbstractButton *>(Control);
    if (Name == QLatin1String("OnChange"))
        return qobject_cast<const QLineEdit *>(Control) || dynamic_cast<const TPartsEdit *>(Control) ||
               qobject_cast<const QAbstractButton *>(Control);
    return Name == QLatin1String("OnExit");
}

bool ControlSetEvent(QWidget *Control, const QString &Name, std::function<void(QWidget *Sender)> Handler)
{
    // The Qt connections use the control as their context, so they end when it is deleted.
    // Connecting again adds to what is there: two calls for the same button make the handler run
    // twice per click.
    if (!ControlHasEvent(Control, Name))
        return false;
    if (Name == QLatin1String("OnClick")) {
        // A combo box sends activated only for a choice by the user, but a list sends
        // currentRowChanged for a row set by code as well. The panel therefore has to tell loading
        // from editing by itself, which OnFieldChange does.
        if (auto *c = qobject_cast<QComboBox *>(Control))
            QObject::connect(c, &QComboBox::activated, c, [c, Handler] { Handler(c); });
        else if (auto *l = qobject_cast<QListWidget *>(Control))
            QObject::connect(l, &QListWidget::currentRowChanged, l, [l, Handler] { Handler(l); });
        else if (auto *b = qobject_cast<QAbstractButton *>(Control))
            QObject::connect(b, &QAbstractButton::clicked, b, [b, Handler] { Handler(b); });
        return true;
    }
    if (Name == QLatin1String("OnChange")) {
        if (auto *e = qobject_cast<QLineEdit *>(Control))
            QObject::connect(e, &QLineEdit::textChanged, e, [e, Handler] { Handler(e); });
        else if (auto *p = dynamic_cast<TPartsEdit *>(Control))
            p->SetOnChange([p, Handler](QObject *) { Handler(p); });
        else if (auto *b = qobject_cast<QAbstractButton *>(Control))
            QObject::connect(b, &QAbstractButton::toggled, b, [b, Handler] { Handler(b); });
        return true;
    }
    // OnExit is built on an event filter that watches for the loss of focus. The control owns the
    // filter, so nobody has to free it.
    Control->installEventFilter(new TFieldExitFilter(Control, std::move(Handler)));
    return true;
}

// ---------------------------------------------------------------- registered types

void TFieldEditorDataList::Add(TControlClass AClass, const QString &NameA, TEditOropType SubPropType,
                               const QString &SubPropName, TEditOropType PropType, const QString &PropName,
                               const QString &NameL)
{
    // The first registration of a class stands; a repeated or null class is ignored.
    if (!AClass || ItemByClass(AClass))
        return;
    auto d = std::make_unique<TFieldEditorData>();
    d->FClass = AClass;
    d->FNameA = NameA;
    d->FNameL = NameL;
    d->FSubPropType = SubPropType;
    d->FSubPropName = SubPropName;
    d->FPropType = PropType;
    d->FPropName = PropName;
    // The list owns the entries through unique pointers, so the raw pointers given out by the
    // lookups stay valid while further types are added.
    FItems.push_back(std::move(d));
}

TFieldEditorData *TFieldEditorDataList::ItemByClass(TControlClass AClass) const
{
    for (const auto &d : FItems)
        if (d->FClass == AClass)
            return d.get();
    return nullptr;
}

TFieldEditorData *TFieldEditorDataList::ItemByClassName(const QString &ClassName) const
{
    // This compares names without regard to case, where ItemByClass compares addresses. It serves
    // callers that hold only a text, either the type in a definition or the mark on a control.
    for (const auto &d : FItems)
        if (d->FClass && d->FClass->ClassName.compare(ClassName, Qt::CaseInsensitive) == 0)
            return d.get();
    return nullptr;
}

TFieldEditorData *TFieldEditorDataList::ItemByControl(const QWidget *Control) const
{
    // The link from a control back to its type is the dynamic property set by CreateFieldControls.
    // A control made elsewhere has no such mark.
    return Control ? ItemByClassName(Control->property(FieldClassProperty).toString()) : nullptr;
}

// ---------------------------------------------------------------- value editor

void TFieldEditor::UseVCLControl(QWidget *Control)
{
    // This must come before GetValue or SetValue, because it decides which property they use and
    // how they convert it. A control without a registered type is treated through its Text
    // property, with the value passed on as it is.
    FControl = Control;
    FPropInfo.clear();
    TFieldEditorData *d = FDataList ? FDataList->ItemByControl(Control) : nullptr;
    if (d) {
        FPropName = d->FPropName;
        FPropType = d->FPropType;
        FSubPropName = d->FSubPropName;
        FSubPropType = d->FSubPropType;
    } else {
        FPropName = QStringLiteral("Text");
        FPropType = edptUnknown;
        FSubPropName.clear();
        FSubPropType = edptUnknown;
    }
}

void TFieldEditor::GetValue(QVariant &Value)
{
    // The registered kind decides the type of the result. With the types of TMyFieldsHolder a text
    // edit gives a string, a date edit a floating number, and a combo box the index of its item
    // rather than its text.
    switch (FPropType) {
    case edptString: Value = GetProp_Str(FPropName); break;
    case edptInteger: Value = GetProp_Int(FPropName); break;
    case edptInt64: Value = GetProp_Int64(FPropName); break;
    case edptFloat: Value = GetProp_Float(FPropName); break;
    case edptBoolean:
        // A check box keeps its state as 1 or 0.
        Value = ControlGetProp(FControl, FPropName).toBool() ? 1 : 0;
        break;
    case edptObject: {
        QObject *held = GetProp_Obj(FPropName);
        // Without a sub-property the address of the held object itself becomes the value. With
        // one, the value is read from that object, and if no object is held the result is 0 or an
        // empty string, depending on the sub-property's kind.
        if (FSubPropName.isEmpty()) {
            Value = qlonglong(reinterpret_cast<quintptr>(held));
            break;
        }
        const QVariant sub = held ? held->property(FSubPropName.toLatin1().constData()) : QVariant();
        switch (FSubPropType) {
        case edptInteger: Value = sub.toInt(); break;
        case edptInt64: Value = sub.toLongLong(); break;
        case edptFloat: Value = sub.toDouble(); break;
        default: Value = sub.toString(); break;
        }
        break;
    }
    default: Value = GetProp_Var(FPropName); break;
    }
}

void TFieldEditor::SetValue(const QVariant &Value)
{
    // The number and boolean branches work from this text, so a value stored as the number 7 and
    // one stored as the string "7" load alike.
    const QString text = fhValueText(Value);
    switch (FPropType) {
    case edptString: SetProp_Str(FPropName, text); break;
    case edptInteger:
    case edptInt64: {
        bool ok = false;
        // Whole numbers are read directly and not through a double, which is exact only up to
        // 2^53: 9007199254740993 would come back ending in 992. The double is the second try, so
        // "12.7" gives 12, and text that is no number gives 0.
        qint64 n = text.trimmed().toLongLong(&ok);
        if (!ok) {
            // A stored number with a fraction still gives its whole part.
            const double d = fhNumber(text, &ok);
            n = ok ? qint64(d) : 0;
        }
        if (FPropType == edptInteger)
            SetProp_Int(FPropName, int(n));
        else
            SetProp_Int64(FPropName, n);
        break;
    }
    case edptFloat: SetProp_Float(FPropName, fhNumber(text, nullptr)); break;
    case edptBoolean: {
        // Any number other than 0 checks the box. A boolean arrives here as the text "true", which
        // is no number, hence the comparison. Other text, an empty one included, leaves the box
        // unchecked.
        bool ok = false;
        const double d = fhNumber(text, &ok);
        ControlSetProp(FControl, FPropName, ok ? d != 0 : text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        break;
    }
    case edptObject:
        // With a sub-property named but no object held, nothing is written. Without a sub-property
        // the value is put into the property itself.
        if (QObject *held = GetProp_Obj(FPropName); held && !FSubPropName.isEmpty())
            held->setProperty(FSubPropName.toLatin1().constData(), text);
        else if (FSubPropName.isEmpty())
            SetProp_Var(FPropName, Value);
        break;
    default: SetProp_Var(FPropName, Value); break;
    }
}

void TFieldEditor::ClearControlValue()
{
    // Clearing uses the same kinds as SetValue, so a control ends up with a value of the type it
    // normally holds. For an object property the held object stays in place and just its named
    // sub-property is reset.
    switch (FPropType) {
    case edptString: SetProp_Str(FPropName, QString()); break;
    case edptInteger: SetProp_Int(FPropName, 0); break;
    case edptInt64: SetProp_Int64(FPropName, 0); break;
    case edptFloat: SetProp_Float(FPropName, 0); break;
    case edptBoolean: ControlSetProp(FControl, FPropName, false); break;
    case edptObject:
        if (QObject *held = GetProp_Obj(FPropName); held && !FSubPropName.isEmpty())
            held->setProperty(FSubPropName.toLatin1().constData(), QVariant());
        break;
    default: SetProp_Str(FPropName, QString()); break;
    }
}

// The typed getters leave conversion to QVariant, so text that is no number reads as 0 here
// without any sign of failure.
double TFieldEditor::GetProp_Float(const QString &Name) const
{
    return ControlGetProp(FControl, Name).toDouble();
}

int TFieldEditor::GetProp_Int(const QString &Name) const
{
    return ControlGetProp(FControl, Name).toInt();
}

qint64 TFieldEditor::GetProp_Int64(const QString &Name) const
{
    return ControlGetProp(FControl, Name).toLongLong();
}

QObject *TFieldEditor::GetProp_Obj(const QString &Name) const
{
    // The result is null when the property is missing or holds something other than a QObject
    // pointer, so callers test it before use.
    return ControlGetProp(FControl, Name).value<QObject *>();
}

QString TFieldEditor::GetProp_Str(const QString &Name) const
{
    return ControlGetProp(FControl, Name).toString();
}

QVariant TFieldEditor::GetProp_Var(const QString &Name) const
{
    return ControlGetProp(FControl, Name);
}

// The typed setters drop the result of ControlSetProp, so a write to a property the control lacks
// passes silently. Callers who need to know ask for the property first.
void TFieldEditor::SetProp_Float(const QString &Name, double Value)
{
    ControlSetProp(FControl, Name, Value);
}

void TFieldEditor::SetProp_Int(const QString &Name, int Value)
{
    ControlSetProp(FControl, Name, Value);
}

void TFieldEditor::SetProp_Int64(const QString &Name, qint64 Value)
{
    ControlSetProp(FControl, Name, Value);
}

void TFieldEditor::SetProp_Method(const QString &Name, std::function<void(QWidget *Sender)> Handler)
{
    ControlSetEvent(FControl, Name, std::move(Handler));
}

void TFieldEditor::SetProp_Str(const QString &Name, const QString &Value)
{
    ControlSetProp(FControl, Name, Value);
}

void TFieldEditor::SetProp_Var(const QString &Name, const QVariant &Value)
{
    ControlSetProp(FControl, Name, Value);
}

// ---------------------------------------------------------------- rectangles

void TFieldBound::WriteToControl(QWidget *Control)
{
    if (!Control)
        return;
    // A stored height of 0 or less means that none is set. The control then keeps its present
    // height or, if it has none yet, takes the one Qt suggests.
    const int h = Height() > 0 ? Height() : (Control->height() > 0 ? Control->height() : Control->sizeHint().height());
    // Left is counted from the side where reading starts. In a right-to-left panel 400 wide, Left
    // 10 and Width 100 put the control at x = 290. The result depends on the parent's width, so it
    // has to be worked out again whenever that changes.
    int x = Left();
    if (QWidget *p = Control->parentWidget(); p && p->layoutDirection() == Qt::RightToLeft)
        x = p->width() - Left() - Width();
    Control->setGeometry(x, Top(), Width(), h);
}

void TFieldBound::ReadFromControl(QWidget *Control)
{
    if (!Control)
        return;
    // This undoes the mirroring of WriteToControl: in a panel 400 wide, x = 290 and width 100 give
    // Left 10 again. The stored rectangle thus means the same in both reading directions, and a
    // change to one formula needs the matching change in the other.
    const QRect g = Control->geometry();
    int left = g.x();
    if (QWidget *p = Control->parentWidget(); p && p->layoutDirection() == Qt::RightToLeft)
        left = p->width() - g.x() - g.width();
    SetLeft(left);
    SetTop(g.y());
    SetWidth(g.width());
    SetHeight(g.height());
}

// ---------------------------------------------------------------- field

QString TJsonField::GetCaption(TLangOption Lang) const
{
    return TMyField::GetCaption(Lang);
}

void TJsonField::SetCaption(TLangOption Lang, const QString &Text)
{
    TMyField::SetCaption(Lang, Text);
    // The label shows one language at a time, so a caption set for another language is stored
    // without touching the screen.
    if (Lang == FLang && FLabel)
        FLabel->setText(Text);
}

QRect TJsonField::GetFieldRect() const
{
    // Until both widgets are attached there is nothing to measure, and the stored rectangle
    // answers instead.
    if (!FLabel || !FControl)
        return TMyField::GetFieldRect();
    return FLabel->geometry().united(FControl->geometry());
}

void TJsonField::ReadFromStrings(int Kind, const TSimpleStringList &List)
{
    // The base goes first, because the widget is then refreshed from the field's own data. Kind 0
    // concerns the label, 1 the control and 2 the items of a list; for kinds 0 and 1 the widget
    // may still be missing.
    TMyField::ReadFromStrings(Kind, List);
    switch (Kind) {
    case 0:
        if (FLabel)
            WriteToControl(0, FLabel);
        break;
    case 1:
        if (FControl)
            WriteToControl(1, FControl);
        break;
    case 2: WriteValuesToControl(List); break;
    default: break;
    }
}

void TJsonField::WriteToStrings(int Kind, TSimpleStringList &List) const
{
    TMyField::WriteToStrings(Kind, List);
    // The height comes from the live widget, since a stored height of 0 lets WriteToControl choose
    // one that the definition doesn't hold.
    if (Kind == 0 && FLabel)
        List.SetValues(QStringLiteral("Height"), QString::number(FLabel->height()));
    else if (Kind == 1 && FControl)
        List.SetValues(QStringLiteral("Height"), QString::number(FControl->height()));
}

void TJsonField::ReadFromControl(int Kind, QWidget *Control)
{
    TMyField::ReadFromControl(Kind, Control);
    if (Kind == 0)
        if (auto *l = qobject_cast<QLabel *>(Control))
            TMyField::SetCaption(FLang, l->text());
}

void TJsonField::WriteToControl(int Kind, QWidget *Control)
{
    TMyField::WriteToControl(Kind, Control);
    if (Kind == 0)
        if (auto *l = qobject_cast<QLabel *>(Control))
            l->setText(GetCaption(FLang));
}

void TJsonField::WriteValuesToControl(const TSimpleStringList &List)
{
    // Controls without an item list are left alone. A line's name part is the Arabic text and its
    // value part the text for the other language. Setting the items also drops the current
    // selection.
    if (!FControl || !ControlHasProp(FControl, QStringLiteral("Items")))
        return;
    QStringList items;
    for (int i = 0; i < List.Count(); ++i)
        items << (FLang == loArabic ? List.Names(i) : List.ValueFromIndex(i));
    ControlSetProp(FControl, QStringLiteral("Items"), items);
}

// ---------------------------------------------------------------- panel

TFieldsHolder::TFieldsHolder(QWidget *Parent, TLangOption Lang) : QWidget(Parent), FLang(Lang)
{
    setObjectName(QStringLiteral("FieldsHolder"));
    FFields = MakeFields<TJsonFields>(Lang);
    // The registry starts empty and is filled by the derived class. It has to exist before the two
    // editors, which keep a plain pointer to it. One editor serves the values and the other the
    // attaching of handlers, so neither loses its current control to the other.
    FFieldEditorDataList = std::make_unique<TFieldEditorDataList>();
    FFieldEditor = std::make_unique<TFieldEditor>(FFieldEditorDataList.get());
    TempEditor = std::make_unique<TFieldEditor>(FFieldEditorDataList.get());
    // A change of direction reaches PlaceControls through changeEvent, so it comes after the
    // fields and the registry have been made.
    setLayoutDirection(Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
}

TFieldsHolder::~TFieldsHolder()
{
    // The callbacks go first, so that nothing the controls raise while being deleted can reach the
    // owner. The controls are deleted here and not left to the QWidget destructor, which runs when
    // the lists their handlers use are already gone.
    FldsValueSetter = nullptr;
    OnSelectField = nullptr;
    FreeFieldsControls();
}

void TFieldsHolder::SetJsonText(const QString &Value)
{
    // The controls are thrown away and made anew, and the entered values go with them. A caller
    // who wants to keep them must take GetFieldsValues before this call and hand the text to
    // SetFieldsValues after it.
    FFields->SetJsonText(Value);
    FreeFieldsControls();
    CreateFieldsControls();
}

QString TFieldsHolder::GetJsonText() const
{
    return FFields->GetJsonText();
}

TJsonField *TFieldsHolder::GetFieldData(int Index)
{
    if (Index < 0 || Index >= Count() || Index >= FFields->Count())
        return nullptr;
    TJsonField *f = FFields->Fields(Index);
    if (!f)
        return nullptr;
    // The field is tied again to its widgets on each call, so its pointers follow the index even
    // after another field was deleted.
    TFieldEditorData *d = FFieldEditorDataList->ItemByControl(FControls[size_t(Index)]);
    f->SetParts(FLabels[size_t(Index)], d ? d->FClass : nullptr, FControls[size_t(Index)]);
    return f;
}

QRect TFieldsHolder::GetFieldRect(int Index) const
{
    if (Index < 0 || Index >= Count())
        return QRect();
    return FLabels[size_t(Index)]->geometry().united(FControls[size_t(Index)]->geometry());
}

void TFieldsHolder::FreeFieldsControls()
{
    // The lists are emptied before the first delete. An event raised during deletion then finds no
    // field in IndexOfWidget, instead of a list that still holds deleted widgets.
    std::vector<QWidget *> controls;
    controls.swap(FControls);
    std::vector<QLabel *> labels;
    labels.swap(FLabels);
    for (QWidget *c : controls)
        delete c;
    for (QLabel *l : labels)
        delete l;
}

// Appends one label and one control to the two lists. Their position must equal that of the field
// in FFields, as lookups go by index, so fields have to be built in their order. The event
// handlers are not attached here; both callers do that afterwards.
void TFieldsHolder::CreateFieldControls(TJsonField *Field)
{
    if (!Field)
        return;
    // The class comes from the definition of the field being built; a field just added
    // brings its own. A type that is not registered gets a text edit, so that the fields
    // keep their positions.
    TControlClass cls = Field->ControlClass();
    if (!cls)
        if (TFieldEditorData *d = FFieldEditorDataList->ItemByClassName(Field->GetFieldType()))
            cls = d->FClass;
    if (!cls)
        cls = &FldCtrlEdit;

    auto *label = new QLabel(this);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label->setFont(font());
    label->installEventFilter(this);
    QWidget *control = cls->Create(this);
    // This mark lets the registry recognise the control later. Without it the value editor would
    // fall back to the Text property, even for a check box.
    control->setProperty(FieldClassProperty, cls->ClassName);
    control->setObjectName(QStringLiteral("Fld%1").arg(Field->GetId()));
    control->installEventFilter(this);
    // A press on a control made of several parts goes to the inner widget, so the children are
    // watched too. This covers the children that exist now, not any added later.
    for (QWidget *child : control->findChildren<QWidget *>())
        child->installEventFilter(this);
    // The control gets a real size before its rectangle is applied, because a definition without a
    // height falls back to the height the control has at that moment.
    if (control->height() <= 0 || !control->testAttribute(Qt::WA_Resized))
        control->resize(control->sizeHint());
    Field->SetParts(label, cls, control);
    Field->WriteToControl(0, label);
    Field->WriteToControl(1, control);
    if (auto *e = qobject_cast<QLineEdit *>(control))
        e->clear();
    // Only the family and size follow the panel, so a control keeps its own weight and style. A
    // font set in pixels reports a point size of -1, and then the size isn't taken over.
    if (ControlHasProp(control, QStringLiteral("Font"))) {
        QFont f = control->font();
        f.setFamily(font().family());
        if (font().pointSizeF() > 0)
            f.setPointSizeF(font().pointSizeF());
        control->setFont(f);
    }
    // List controls show their items from the definition (in the panel's language).
    if (ControlHasProp(control, QStringLiteral("Items")))
        ControlSetProp(control, QStringLiteral("Items"), Field->ItemTexts(FLang));
    // Qt keeps a child hidden when it is added to a parent that is already visible, so both
    // widgets must be shown explicitly.
    label->show();
    control->show();
    FControls.push_back(control);
    FLabels.push_back(label);
}

void TFieldsHolder::CreateFieldsControls()
{
    for (int i = 0; i < FFields->Count(); ++i) {
        TJsonField *f = FFields->Fields(i);
        if (!f)
            continue;
        // The field may still point to widgets that FreeFieldsControls has deleted. Resetting the
        // class as well makes CreateFieldControls choose it again from the field's type.
        f->SetParts(nullptr, nullptr, nullptr);
        CreateFieldControls(f);
    }
    for (QWidget *c : FControls) {
        // SetProp_Method acts on the control named here, so this call must come before it. A combo
        // box has an ItemIndex and reports through OnClick, a text edit or check box through
        // OnChange, and anything else when it loses the focus.
        TempEditor->UseVCLControl(c);
        const auto handler = [this](QWidget *Sender) { OnFieldChange(Sender); };
        if (TempEditor->HasProp(QStringLiteral("ItemIndex")) && ControlHasEvent(c, QStringLiteral("OnClick")))
            TempEditor->SetProp_Method(QStringLiteral("OnClick"), handler);
        else if (ControlHasEvent(c, QStringLiteral("OnChange")))
            TempEditor->SetProp_Method(QStringLiteral("OnChange"), handler);
        else
            TempEditor->SetProp_Method(QStringLiteral("OnExit"), handler);
    }
    PlaceControls();
}

void TFieldsHolder::PlaceControls()
{
    // Moving controls can lead back here through the panel's own events; the flag cuts such a
    // nested call short.
    if (FPlacing)
        return;
    FPlacing = true;
    for (int i = 0; i < Count(); ++i)
        if (TJsonField *f = GetFieldData(i)) {
            f->WriteToControl(0, FLabels[size_t(i)]);
            f->WriteToControl(1, FControls[size_t(i)]);
        }
    FPlacing = false;
}

void TFieldsHolder::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    // Left-to-right positions don't depend on the panel's width. In the other direction x is
    // counted from the right edge, so a panel growing from 400 to 500 has to move its controls by
    // 100.
    if (layoutDirection() == Qt::RightToLeft)
        PlaceControls();
}

void TFieldsHolder::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    // The mirrored positions are worked out from the current direction, so the same stored
    // rectangles are applied again after a switch.
    if (Event->type() == QEvent::LayoutDirectionChange)
        PlaceControls();
}

QString TFieldsHolder::GetFieldsValues()
{
    TJsonDoc data = TJsonDoc::array();
    for (int i = 0; i < Count(); ++i) {
        // The entry carries the field's id, so its value can find the field again after others
        // were moved or deleted. Two fields might give
        // {"count":2,"data":[{"Id":4,"v":"abc"},{"Id":7,"v":1}]}.
        const int id = i < FFields->Count() && FFields->Fields(i) ? FFields->Fields(i)->GetId() : 0;
        FFieldEditor->UseVCLControl(FControls[size_t(i)]);
        TJsonDoc e = TJsonDoc::object();
        e["Id"] = id;
        e["v"] = VariantToJsonValue(FFieldEditor->FldValue());
        data.push_back(std::move(e));
    }
    TJsonDoc doc = TJsonDoc::object();
    // The size must be read before the next line moves the array away.
    doc["count"] = int(data.size());
    doc["data"] = std::move(data);
    return JsonToQString(doc);
}

bool TFieldsHolder::FieldsValuesToJsonVar(const QString &Text, TJsonDoc &Doc)
{
    // Blank text stands for a form with no values, so loading it clears the controls. Text that
    // can't be read, or that holds no object, gives false and leaves Doc as it was;
    // SetFieldsValues then leaves the controls untouched.
    const QString text = Text.trimmed().isEmpty() ? QStringLiteral("{\"count\":\"0\", \"data\":[]}") : Text;
    TJsonDoc d;
    if (!TObjectJSON::MakeJSON(text, d) || !d.is_object())
        return false;
    Doc = std::move(d);
    return true;
}

void TFieldsHolder::SetFieldsValues(const QString &Value)
{
    TJsonDoc doc;
    if (!FieldsValuesToJsonVar(Value, doc))
        return;
    // The count may be stored as a number or as a string, as in the empty document above. A
    // missing count stays 0, so no entry is used and the controls are cleared.
    int n = 0;
    if (auto it = doc.find("count"); it != doc.end()) {
        if (it->is_number())
            n = int(it->get<double>());
        else if (it->is_string())
            n = QString::fromStdString(it->get<std::string>()).trimmed().toInt();
    }
    const TJsonDoc empty = TJsonDoc::array();
    auto dataIt = doc.find("data");
    const TJsonDoc &data = dataIt != doc.end() && dataIt->is_array() ? *dataIt : empty;
    // The count is held to what the array really has, so the loops below can't run past its end: a
    // count of 5 with three entries becomes 3, and a negative one becomes 0.
    n = std::clamp(n, 0, int(data.size()));

    // Loading values is no change: the setter hears nothing until they are all in.
    struct TSetterOff
    {
        TFieldsHolder *H;
        std::function<void(const QString &)> Saved;
        explicit TSetterOff(TFieldsHolder *AH) : H(AH), Saved(std::move(AH->FldsValueSetter))
        {
            // A moved-from std::function has no defined content, so it is emptied explicitly. The
            // destructor puts the setter back on any way out, an exception included.
            H->FldsValueSetter = nullptr;
        }
        ~TSetterOff() { H->FldsValueSetter = std::move(Saved); }
    } off(this);
    // This blocks the signals of the panel, not those of the controls, which still call their
    // handlers. OnFieldChange tests the panel's blocked state and drops such calls, so loading
    // doesn't change the selected field either.
    const QSignalBlocker selecting(this);
    for (int i = 0; i < Count(); ++i) {
        const int id = i < FFields->Count() && FFields->Fields(i) ? FFields->Fields(i)->GetId() : 0;
        // Each entry names the field that wrote it: the value goes back to that field, so
        // that moving or deleting a field never hands its value to another. An entry
        // without a field id is taken by its position.
        const TJsonDoc *entry = nullptr;
        // The first entry with the right id wins. If the data holds ids 7 and 4 and the field at
        // position 0 has id 4, that field takes the second entry.
        for (int k = 0; k < n && !entry; ++k)
            if (data[size_t(k)].is_object() && data[size_t(k)].contains("Id") && data[size_t(k)]["Id"].is_number() &&
                int(data[size_t(k)]["Id"].get<double>()) == id)
                entry = &data[size_t(k)];
        // An entry that names another field isn't taken by position.
        if (!entry && i < n && data[size_t(i)].is_object() && !data[size_t(i)].contains("Id"))
            entry = &data[size_t(i)];
        FFieldEditor->UseVCLControl(FControls[size_t(i)]);
        // A field without a value in the text is cleared, so nothing from the values shown before
        // remains.
        if (entry && entry->contains("v"))
            FFieldEditor->SetValue(JsonValueToVariant((*entry)["v"]));
        else
            FFieldEditor->ClearControlValue();
    }
}

int TFieldsHolder::IndexOfWidget(const QWidget *W) const
{
    // The search climbs from the widget through its parents up to the panel, so the inner part of
    // a larger control leads to its field. Null, the panel itself and widgets outside it give -1.
    for (const QWidget *w = W; w && w != this; w = w->parentWidget()) {
        for (size_t i = 0; i < FControls.size(); ++i)
            if (FControls[i] == w || FLabels[i] == w)
                return int(i);
    }
    return -1;
}

void TFieldsHolder::NotifySelect()
{
    // The listener gets the index of the chosen field, or -1 when the panel itself was clicked.
    if (OnSelectField)
        OnSelectField(FCurrentIdx);
}

void TFieldsHolder::CtrlClick(QWidget *Sender)
{
    FCurrentIdx = IndexOfWidget(Sender);
    NotifySelect();
}

void TFieldsHolder::SelfClick()
{
    FCurrentIdx = -1;
    NotifySelect();
}

void TFieldsHolder::OnFieldChange(QWidget *Sender)
{
    if (signalsBlocked())
        return; // values being put by SetFieldsValues
    // Editing a field also selects it, and the selection is reported before the values. The setter
    // then receives the values of the whole form and not just the changed one, so its receiver can
    // replace the stored text.
    CtrlClick(Sender);
    if (FldsValueSetter && FCurrentIdx >= 0)
        FldsValueSetter(GetFieldsValues());
}

bool TFieldsHolder::eventFilter(QObject *Watched, QEvent *Event)
{
    // The press is only noted and goes on to the control, so selecting a field doesn't stop the
    // click from working in it.
    if (Event->type() == QEvent::MouseButtonPress)
        if (auto *w = qobject_cast<QWidget *>(Watched); w && IndexOfWidget(w) >= 0)
            CtrlClick(w);
    return QWidget::eventFilter(Watched, Event);
}

void TFieldsHolder::mousePressEvent(QMouseEvent *Event)
{
    // A press that a field's control left to its parent is no click on the panel.
    if (!childAt(Event->position().toPoint()))
        SelfClick();
    QWidget::mousePressEvent(Event);
}

TJsonField *TFieldsHolder::AddField(TControlClass AClass, bool Required)
{
    if (!AClass)
        return nullptr;
    // The new field goes 3 pixels below the last one, measured over its label and control
    // together: if they start at 3 and are 24 high, the new top is 30. The last field is the last
    // in the list, not necessarily the lowest on the panel.
    int top = 3;
    if (Count() > 0) {
        const QRect r = GetFieldRect(Count() - 1);
        top = r.y() + r.height() + 3;
    }
    auto *f = static_cast<TJsonField *>(FFields->Add(AClass->ClassName, Required, top));
    if (!f)
        return nullptr;
    // The class is put on the field first, so that CreateFieldControls uses it without looking in
    // the registry.
    f->SetParts(nullptr, AClass, nullptr);
    CreateFieldControls(f);
    QWidget *c = FControls.back();
    // The handler is attached to the new control alone. Going over the earlier ones again would
    // connect them a second time and report their changes twice.
    TempEditor->UseVCLControl(c);
    const auto handler = [this](QWidget *Sender) { OnFieldChange(Sender); };
    if (TempEditor->HasProp(QStringLiteral("ItemIndex")) && ControlHasEvent(c, QStringLiteral("OnClick")))
        TempEditor->SetProp_Method(QStringLiteral("OnClick"), handler);
    else if (ControlHasEvent(c, QStringLiteral("OnChange")))
        TempEditor->SetProp_Method(QStringLiteral("OnChange"), handler);
    else
        TempEditor->SetProp_Method(QStringLiteral("OnExit"), handler);
    return GetFieldData(Count() - 1);
}

bool TFieldsHolder::DeleteField()
{
    // Without a selected field there is nothing to delete, and the caller gets false.
    if (FCurrentIdx < 0 || FCurrentIdx >= Count())
        return false;
    QWidget *c = FControls[size_t(FCurrentIdx)];
    QLabel *l = FLabels[size_t(FCurrentIdx)];
    // Both widgets leave the lists before they are deleted, so events raised on the way can't find
    // them. The definition at the same index goes as well, which keeps the three lists matched;
    // the fields behind it move up by one.
    FControls.erase(FControls.begin() + FCurrentIdx);
    FLabels.erase(FLabels.begin() + FCurrentIdx);
    delete c;
    delete l;
    FFields->Delete(FCurrentIdx);
    return true;
}

void TFieldsHolder::ReadFromList(int Kind, const TSimpleStringList &List)
{
    // The strings go to the current field, and its widgets are refreshed at once. Without a
    // current field the call does nothing.
    if (TJsonField *f = GetCurrentFieldData())
        f->ReadFromStrings(Kind, List);
}

void TFieldsHolder::WriteToList(int Kind, TSimpleStringList &List)
{
    if (TJsonField *f = GetCurrentFieldData())
        f->WriteToStrings(Kind, List);
}

bool TFieldsHolder::CurrentFieldHasProp(const QString &Name)
{
    // The question is put to the live control, so the answer is false when no field is current or
    // it has no control.
    TJsonField *f = GetCurrentFieldData();
    return f && ControlHasProp(f->Control(), Name);
}

// ---------------------------------------------------------------- the program's panel

TMyFieldsHolder::TMyFieldsHolder(QWidget *Parent, TLangOption Lang) : TFieldsHolder(Parent, Lang)
{
    struct TReg
    {
        TControlClass Class;
        TEditOropType Kind;
        const char *Prop;
    };
    // An entry names the property that holds the answer and its kind. Lists are stored by
    // ItemIndex, so inserting or reordering items in a definition changes what the saved answers
    // mean. The order must match the two name tables, because the loop below joins them by index.
    static const TReg regs[8] = {{&FldCtrlEdit, edptString, "Text"},       {&FldCtrlIntEdit, edptInteger, "Value"},
                                 {&FldCtrlFloatEdit, edptFloat, "Value"},  {&FldCtrlDateEdit, edptFloat, "Date"},
                                 {&FldCtrlTimeEdit, edptString, "ArmyTime"}, {&FldCtrlCheckBox, edptBoolean, "Checked"},
                                 {&FldCtrlComboBox, edptInteger, "ItemIndex"},
                                 {&FldCtrlListBox, edptInteger, "ItemIndex"}};
    // The base constructor has already made the registry. Registering here, before a definition
    // can be loaded, matters because a type unknown at that moment is built as a text edit.
    for (int i = 0; i < 8; ++i)
        FFieldEditorDataList->Add(regs[i].Class, QString::fromUtf8(FldsTypesA[i]), edptUnknown, QString(),
                                  regs[i].Kind, QString::fromLatin1(regs[i].Prop), QString::fromUtf8(FldsTypesL[i]));
}
