/*
 * Finds, loads and shares the customer display library. CustomerDisplay hands out one shared
 * object and calls LoadDll while there is none, so a failed load is tried again at the next call.
 * The library handle and the display live in two function statics, which UnLoadDll empties in the
 * reverse order of loading.
 */
#include "trade/display/CustomerDisplay.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <exception>

#include "controls/MsgBox.h"
#include "foundation/db/EngineMySql.h"
#include "appcore/masterdata/MasterTexts.h"

namespace {

std::unique_ptr<QLibrary> &Library()
{
    static std::unique_ptr<QLibrary> lib;
    return lib;
}

std::shared_ptr<ICustomerDisplay> &Shared()
{
    static std::shared_ptr<ICustomerDisplay> display;
    return display;
}

} // namespace

QString &CustomerDisplayLibName()
{
    static QString name = QStringLiteral("CustomDisplay.so");
    return name;
}

std::shared_ptr<ICustomerDisplay> LoadDll()
{
    const QString name = CustomerDisplayLibName();
    QString path = GetApplicationDir() + name;
    // The program's folder wins; its parent is tried when the file is not there, and the message
    // then names the parent path.
    if (!QFileInfo::exists(path))
        path = GetApplicationDirParent() + name;
    auto lib = std::make_unique<QLibrary>(path);
    if (!lib->load()) {
        MsgError(masterdata::BiText(QStringLiteral("The customer display library %1 could not be loaded"),
                                     QStringLiteral("تعذر تحميل مكتبة شاشة العميل %1"))
                     .arg(path));
        return nullptr;
    }
    auto create = reinterpret_cast<TCreateCustomerDisplay>(lib->resolve("CreateCustomerDisplay"));
    if (!create) {
        lib->unload();
        return nullptr;
    }
    ICustomerDisplay *d = create();
    if (!d) {
        lib->unload();
        return nullptr;
    }
    // The handle is kept because the display's code stays in the library for as long as the object
    // lives.
    Library() = std::move(lib);
    return std::shared_ptr<ICustomerDisplay>(d);
}

std::shared_ptr<ICustomerDisplay> CustomerDisplay()
{
    if (!Shared())
        Shared() = LoadDll();
    return Shared();
}

// Callers must have dropped their own copies first: reset releases the shared one alone.
void UnLoadDll()
{
    // The object's code lives in the library: it goes first.
    Shared().reset();
    if (Library()) {
        Library()->unload();
        Library().reset();
    }
}

void ShowCustomerDisplaySettings()
{
    try {
        if (std::shared_ptr<ICustomerDisplay> d = CustomerDisplay())
            d->SettingsDialog(QStringLiteral("cDisplay.ini"));
    } catch (const std::exception &) {
        // The settings of an outside library do not stop the settings sheet.
    }
}
