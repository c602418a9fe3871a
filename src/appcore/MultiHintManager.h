#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/ScopedHook.h"

// What a hint is about to show: the control under the mouse, the text and where.
struct THintInfo
{
    QPointer<QWidget> HintControl;
    QPoint CursorPos;   // global
    QRect CursorRect;   // in the control's coordinates
    QString HintStr;
    QPoint HintPos;     // global
    int HideTimeout = -1;
};

// How a hint window shows a hint (the application-wide hint window kind). The standard
// one is the platform's tooltip.
using THintWindowClass = void (*)(const THintInfo &Info);
void StandardHintWindow(const THintInfo &Info);

// The application's show-hint handler: asked before every hint with the text, whether it
// may show and the hint information, all of which it may change.
using TShowHintEvent = std::function<void(QString &HintStr, bool &CanShow, THintInfo &HintInfo)>;

// The application-wide hint settings. Hints reach OnShowHint only while a hint manager
// exists (it watches the application's tooltip requests).
namespace AppHints {
extern TShowHintEvent OnShowHint;
extern THintWindowClass HintWindowClass;
// Hides the hint being shown.
void CancelHint();
} // namespace AppHints

class TMultiHintManager;

using THintProvider1 = std::function<bool(QWidget *Control, THintInfo &HintInfo)>;
using THintProvider2 = std::function<bool(QWidget *Control, THintInfo &HintInfo)>;

// One control whose hints its window fills.
class TControlHintClass
{
public:
    TControlHintClass(TMultiHintManager *AManager, QWidget *AControl, THintProvider1 AGetObj1,
                      THintProvider2 AGetObj2);
    ~TControlHintClass();
    QWidget *Control() const { return FControl; }
    const THintProvider1 &GetObj1() const { return FGetObj1; }
    const THintProvider2 &GetObj2() const { return FGetObj2; }

private:
    friend class TMultiHintManager;
    QPointer<QWidget> FControl;
    THintProvider1 FGetObj1;
    THintProvider2 FGetObj2;
    TMultiHintManager *FManager = nullptr;
};

// Lets windows fill the hint of chosen controls. One per process (GetHintManager); while
// it lives it is the application's show-hint handler, calling the earlier handler first.
class TMultiHintManager : public QObject
{
    Q_OBJECT
public:
    TMultiHintManager();
    ~TMultiHintManager() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    THintWindowClass DefaultHintClass() const { return FDefaultHintClass; }
    void SetDefaultHintClass(THintWindowClass Value) { FDefaultHintClass = Value; }

    // Registers a control (or replaces the providers of its registration); nullptr for
    // no control.
    TControlHintClass *AddControlHintClass(QWidget *Control, THintProvider1 GetObj1, THintProvider2 GetObj2 = {});
    void RemoveRegistration(TControlHintClass *&ARegistration);
    TControlHintClass *FindRegistration(QWidget *AControl) const;
    int RegistrationCount() const { return int(FRegistrations.size()); }

    // The show-hint handler installed while the manager lives.
    void ApplicationShowHint(QString &HintStr, bool &CanShow, THintInfo &HintInfo);

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override;

private:
    void UpdateHintClass();
    void SetupApplicationHooks();
    void RemoveApplicationHooks();

    std::vector<std::unique_ptr<TControlHintClass>> FRegistrations;
    THintWindowClass FDefaultHintClass = &StandardHintWindow;
    bool FActive = true;
    // The application's handler and hint window kind while the manager lives: put back when
    // it goes, in whatever order other installers of the same hooks end.
    ScopedHook<THintWindowClass> FHintWindowHook;
    ScopedHook<TShowHintEvent> FShowHintHook;
};

// The process's manager, made on the first call.
TMultiHintManager *GetHintManager();
// The manager's hint window kind while one exists and is active, else the standard one.
THintWindowClass GetMultiHintWindowClass();
// Frees the process's manager (the end of the program; tests).
void FreeHintManager();
