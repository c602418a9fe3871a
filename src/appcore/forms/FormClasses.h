#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class QWidget;

// A window class known by name: how to make one and whether it was designed as a child
// of the main window's MDI area (the others are dialogs or normal windows).
struct TFormClass
{
    QString ClassName;
    // The class it derives from among the registered ones (empty for none).
    QString ParentClassName;
    bool MdiChild = false;
    std::function<QWidget *(QWidget *AOwner)> Create;
};

// Raised for a class name that no window unit registered.
class EClassNotFound : public std::runtime_error
{
public:
    explicit EClassNotFound(const QString &Name)
        : std::runtime_error(QStringLiteral("Class %1 not found").arg(Name).toStdString())
    {
    }
};

// The registry of window classes, filled by the subsystems' registration functions.
// Names are matched without regard to case, as the window library does.
namespace FormClasses {
void Register(const TFormClass &Class);
// The class of that name, or nullptr.
const TFormClass *Find(const QString &ClassName);
// The class of that name; raises EClassNotFound when there is none.
const TFormClass &Get(const QString &ClassName);
void Unregister(const QString &ClassName);
QStringList Names();
} // namespace FormClasses

// The program's main window (the normal or the point-of-sale one), set by it when made.
QWidget *ApplicationMainForm();
void SetApplicationMainForm(QWidget *Form);

// The class name a window was made as (set by the opener), else its meta-object's name.
QString FormClassNameOf(const QWidget *Form);
void SetFormClassName(QWidget *Form, const QString &ClassName);

// Registers window class T, made with the base construction steps (MakeForm).
template <class T>
void RegisterFormClass(const QString &ClassName, bool MdiChild, const QString &ParentClassName = QString())
{
    TFormClass c;
    c.ClassName = ClassName;
    c.ParentClassName = ParentClassName;
    c.MdiChild = MdiChild;
    c.Create = [](QWidget *AOwner) -> QWidget * {
        T *f = new T(AOwner);
        if constexpr (requires { f->InitBaseForm(); })
            f->InitBaseForm();
        return f;
    };
    FormClasses::Register(c);
}
