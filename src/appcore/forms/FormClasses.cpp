/*
 * Keeps a table of window classes looked up by name in any letter case, remembers the
 * application's main window, and lets a window carry a class name of its own.
 */
#include "appcore/forms/FormClasses.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {
QHash<QString, TFormClass> &classes()
{
    // Built on first call, so registration during static initialisation works too.
    static QHash<QString, TFormClass> map;
    return map;
}
constexpr const char *ClassProperty = "formClassName";
} // namespace

namespace FormClasses {
void Register(const TFormClass &Class)
{
    // A second class under the same name replaces the first.
    classes().insert(Class.ClassName.toUpper(), Class);
}

// The pointer leads into the table; a later Register or Unregister may invalidate it.
const TFormClass *Find(const QString &ClassName)
{
    auto it = classes().constFind(ClassName.toUpper());
    return it == classes().constEnd() ? nullptr : &it.value();
}

const TFormClass &Get(const QString &ClassName)
{
    if (const TFormClass *c = Find(ClassName))
        return *c;
    throw EClassNotFound(ClassName);
}

void Unregister(const QString &ClassName)
{
    classes().remove(ClassName.toUpper());
}

QStringList Names()
{
    QStringList l;
    for (const TFormClass &c : classes())
        l.append(c.ClassName);
    // Hash order is arbitrary.
    l.sort();
    return l;
}
} // namespace FormClasses

namespace {
QPointer<QWidget> &mainForm()
{
    // Becomes null by itself when the window is destroyed.
    static QPointer<QWidget> p;
    return p;
}
} // namespace

QWidget *ApplicationMainForm()
{
    return mainForm().data();
}

void SetApplicationMainForm(QWidget *Form)
{
    mainForm() = Form;
}

QString FormClassNameOf(const QWidget *Form)
{
    if (!Form)
        return QString();
    const QVariant v = Form->property(ClassProperty);
    return v.isValid() ? v.toString() : QString::fromLatin1(Form->metaObject()->className());
}

void SetFormClassName(QWidget *Form, const QString &ClassName)
{
    if (Form)
        Form->setProperty(ClassProperty, ClassName);
}
