/*
 * Turns the application's tooltip events into hint requests that a window can answer for chosen
 * controls. The manager filters the events of qApp: eventFilter builds a THintInfo and passes it
 * to AppHints::OnShowHint, where ApplicationShowHint runs an earlier handler, if there is one, and
 * then the control's provider. The result goes to AppHints::HintWindowClass, from which
 * ManagedHintWindow reaches the manager's own kind or the standard one. The constructor installs
 * both hooks and the filter, the destructor takes them back, and FHintManager is the manager the
 * free functions work on.
 */
#include "appcore/MultiHintManager.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>

namespace AppHints {
TShowHintEvent OnShowHint;
THintWindowClass HintWindowClass = &StandardHintWindow;
void CancelHint()
{
    QToolTip::hideText();
}
} // namespace AppHints

namespace {
TMultiHintManager *FHintManager = nullptr;

// The hint window kind installed while a manager lives: the manager's kind while it is
// active, the standard one otherwise, decided at each hint.
void ManagedHintWindow(const THintInfo &Info)
{
    GetMultiHintWindowClass()(Info);
}
} // namespace

void StandardHintWindow(const THintInfo &Info)
{
    QToolTip::showText(Info.HintPos, Info.HintStr, Info.HintControl, Info.CursorRect, Info.HideTimeout);
}

TControlHintClass::TControlHintClass(TMultiHintManager *AManager, QWidget *AControl, THintProvider1 AGetObj1,
                                     THintProvider2 AGetObj2)
    : FControl(AControl), FGetObj1(std::move(AGetObj1)), FGetObj2(std::move(AGetObj2)), FManager(AManager)
{
}

TControlHintClass::~TControlHintClass()
{
    FControl = nullptr;
    FManager = nullptr;
}

TMultiHintManager::TMultiHintManager()
{
    // Only the first manager becomes the process's; a further one installs its hooks without
    // taking that place.
    if (!FHintManager)
        FHintManager = this;
    FHintWindowHook.Install(AppHints::HintWindowClass, &ManagedHintWindow);
    SetupApplicationHooks();
}

TMultiHintManager::~TMultiHintManager()
{
    SetActive(false);
    RemoveApplicationHooks();
    FHintWindowHook.Reset();
    // The providers are dropped after the filter and the handler are gone, so no hint request can
    // meet a freed registration.
    FRegistrations.clear();
    if (FHintManager == this)
        FHintManager = nullptr;
}

void TMultiHintManager::SetupApplicationHooks()
{
    FShowHintHook.Install(AppHints::OnShowHint, [this](QString &HintStr, bool &CanShow, THintInfo &HintInfo) {
        ApplicationShowHint(HintStr, CanShow, HintInfo);
    });
    // Without a QApplication no filter is installed and nothing adds it later, so the manager has
    // to be made after the application object.
    if (qApp)
        qApp->installEventFilter(this);
}

void TMultiHintManager::RemoveApplicationHooks()
{
    if (qApp)
        qApp->removeEventFilter(this);
    FShowHintHook.Reset();
}

void TMultiHintManager::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    FActive = Value;
    UpdateHintClass();
}

void TMultiHintManager::UpdateHintClass()
{
    AppHints::CancelHint();
}

TControlHintClass *TMultiHintManager::AddControlHintClass(QWidget *Control, THintProvider1 GetObj1,
                                                           THintProvider2 GetObj2)
{
    if (!Control)
        return nullptr;
    TControlHintClass *r = FindRegistration(Control);
    // The registration object is reused, so pointers that callers hold to it stay valid and a
    // control is not registered twice.
    if (r) {
        r->FGetObj1 = std::move(GetObj1);
        r->FGetObj2 = std::move(GetObj2);
    } else {
        FRegistrations.push_back(
            std::make_unique<TControlHintClass>(this, Control, std::move(GetObj1), std::move(GetObj2)));
        r = FRegistrations.back().get();
    }
    UpdateHintClass();
    return r;
}

void TMultiHintManager::RemoveRegistration(TControlHintClass *&ARegistration)
{
    if (!ARegistration)
        return;
    auto it = std::find_if(FRegistrations.begin(), FRegistrations.end(),
                           [&](const auto &p) { return p.get() == ARegistration; });
    if (it != FRegistrations.end())
        FRegistrations.erase(it);
    ARegistration = nullptr;
    UpdateHintClass();
}

TControlHintClass *TMultiHintManager::FindRegistration(QWidget *AControl) const
{
    // A destroyed control leaves its registration behind with a null FControl, which a null
    // AControl would otherwise match.
    if (!AControl)
        return nullptr;
    for (const auto &p : FRegistrations)
        if (p->FControl == AControl)
            return p.get();
    return nullptr;
}

void TMultiHintManager::ApplicationShowHint(QString &HintStr, bool &CanShow, THintInfo &HintInfo)
{
    if (const TShowHintEvent &earlier = FShowHintHook.Previous())
        earlier(HintStr, CanShow, HintInfo);
    if (!FActive || !CanShow || !HintInfo.HintControl)
        return;
    TControlHintClass *reg = FindRegistration(HintInfo.HintControl);
    if (!reg)
        return;
    bool supplied = false;
    // GetObj2 is asked only when GetObj1 is empty; a false from GetObj1 is final. With neither
    // set, the hint is suppressed.
    if (reg->FGetObj1)
        supplied = reg->FGetObj1(HintInfo.HintControl, HintInfo);
    else if (reg->FGetObj2)
        supplied = reg->FGetObj2(HintInfo.HintControl, HintInfo);
    // A provider gives its text through HintInfo.HintStr, which replaces HintStr, whatever the
    // earlier handler left there.
    if (!supplied)
        CanShow = false;
    else
        HintStr = HintInfo.HintStr;
}

bool TMultiHintManager::eventFilter(QObject *Watched, QEvent *e)
{
    if (e->type() != QEvent::ToolTip || !Watched->isWidgetType())
        return QObject::eventFilter(Watched, e);
    auto *w = static_cast<QWidget *>(Watched);
    // Hints nobody asked to see pass by untouched (item views show their items' own).
    const bool registered = FActive && FindRegistration(w);
    if (!registered && !FShowHintHook.Previous())
        return false;
    auto *he = static_cast<QHelpEvent *>(e);
    THintInfo info;
    info.HintControl = w;
    info.CursorPos = he->globalPos();
    info.HintPos = he->globalPos();
    info.CursorRect = w->rect();
    info.HintStr = w->toolTip();
    QString hintStr = info.HintStr;
    bool canShow = true;
    if (AppHints::OnShowHint)
        AppHints::OnShowHint(hintStr, canShow, info);
    if (!canShow) {
        AppHints::CancelHint();
        // True ends the event here; otherwise the widget would go on to show its own tooltip.
        return true;
    }
    // An ordinary hint is shown the usual way.
    if (!registered && hintStr == w->toolTip() && info.HintStr == hintStr)
        return false;
    info.HintStr = hintStr;
    if (hintStr.isEmpty())
        AppHints::CancelHint();
    else
        AppHints::HintWindowClass(info);
    return true;
}

TMultiHintManager *GetHintManager()
{
    if (!FHintManager)
        new TMultiHintManager; // becomes FHintManager
    return FHintManager;
}

THintWindowClass GetMultiHintWindowClass()
{
    // The default kind must not be the function AppHints::HintWindowClass holds while a manager
    // lives: that one calls back here, and the calls would never end.
    if (FHintManager && FHintManager->Active())
        return FHintManager->DefaultHintClass();
    return &StandardHintWindow;
}

void FreeHintManager()
{
    // The destructor clears FHintManager, so the next GetHintManager makes a fresh manager.
    delete FHintManager;
}
