// Wizard steps and the hint manager.

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "appcore/MultiHintManager.h"
#include "appcore/Wizard.h"
#include "foundation/ScopedHook.h"

namespace {

// A wizard over four pages that logs its callbacks as text in calls, in the order they arrive.
// Members are built in declaration order, so pages and calls exist before wiz uses them.
struct WizardRig {
    QStackedWidget pages;
    std::vector<std::string> calls;
    // The page count is read when the wizard is made: after the pages.
    TWizard wiz{AddPages(pages)};

    static QStackedWidget *AddPages(QStackedWidget &p)
    {
        for (int i = 0; i < 4; ++i)
            p.addWidget(new QLabel(QStringLiteral("صفحة %1").arg(i)));
        return &p;
    }

    explicit WizardRig(const TFlowSequances &flows)
    {
        // F is the flow's index and S the index of the step being left, both from 0. The cancel
        // flag is left alone, so the move goes ahead.
        wiz.SetOnGoNext([this](int F, int S, TNextState N, bool &) {
            calls.push_back("next " + std::to_string(F) + " " + std::to_string(S) + (N == nsFinish ? " finish" : " next"));
        });
        wiz.SetOnGoPrev([this](int F, int S, bool &) {
            calls.push_back("prev " + std::to_string(F) + " " + std::to_string(S));
        });
        wiz.SetOnFinish([this] { calls.push_back("finish"); });
        wiz.SetOnStepDone([this](int No, int Count) {
            calls.push_back("step " + std::to_string(No) + "/" + std::to_string(Count));
        });
        // Set after the handlers, because choosing the flows already reports the first step: "step
        // 1/3" is logged before any move.
        wiz.SetSequances(flows);
    }
};

using Calls = std::vector<std::string>;

TEST(WizardTest, NextAsksWithFinishBeforeTheLastStepAndFinishesOnIt)
{
    // The flow lists page indexes, so its three steps show pages 0, 2 and 3 and page 1 is skipped.
    // Steps are counted within the flow, hence 3 in the log against 4 tabs.
    WizardRig r({TWizard::ConstArrayToSequance({0, 2, 3})});
    EXPECT_EQ(r.wiz.TabsCount(), 4);
    EXPECT_EQ(r.calls, (Calls{"step 1/3"}));
    EXPECT_EQ(r.pages.currentIndex(), 0);
    r.calls.clear();

    r.wiz.GotoNext();
    EXPECT_EQ(r.pages.currentIndex(), 2);
    r.wiz.GotoNext();
    EXPECT_EQ(r.pages.currentIndex(), 3);
    r.wiz.GotoNext();
    // The second move leaves step 1 for the last step and is asked with nsFinish. The third, made
    // on the last step, asks nothing and only fires "finish".
    EXPECT_EQ(r.calls, (Calls{"next 0 0 next", "step 2/3", "next 0 1 finish", "step 3/3", "finish"}));

    // Back passes the step being left; GotoStep the target, and only backwards.
    r.calls.clear();
    // GotoStep counts from 1. The wizard stands on step 3, so 3 is no move back and 4 is past the
    // end; both do nothing.
    r.wiz.GotoStep(3);
    r.wiz.GotoStep(4);
    EXPECT_TRUE(r.calls.empty());
    r.wiz.GotoPrev();
    r.wiz.GotoNext();
    r.wiz.GotoStep(1);
    // GotoPrev from the last step logs index 2, the step left; GotoStep(1) from the same place
    // logs index 0, the target, and jumps there in one move.
    EXPECT_EQ(r.calls, (Calls{"prev 0 2", "step 2/3", "next 0 1 finish", "step 3/3", "prev 0 0", "step 1/3"}));
    EXPECT_EQ(r.pages.currentIndex(), 0);
}

TEST(WizardTest, CancelOneStepFlowsAndFlowSwitch)
{
    WizardRig r({{1}, {3, 1}});
    r.calls.clear();
    // The first flow has a single step, which is both first and last: going back does nothing and
    // going on finishes at once.
    r.wiz.GotoPrev();
    r.wiz.GotoNext();
    EXPECT_EQ(r.calls, (Calls{"finish"}));

    r.wiz.SetFlowIndex(1);
    r.wiz.SetFlowIndex(5); // ignored
    EXPECT_EQ(r.wiz.FlowIndex(), 1);
    EXPECT_EQ(r.wiz.StepIndex(), 0);
    // Replaces the rig's logging handler; setting Cancel keeps the wizard on its step.
    r.wiz.SetOnGoNext([](int, int, TNextState, bool &Cancel) { Cancel = true; });
    r.wiz.GotoNext();
    EXPECT_EQ(r.wiz.StepIndex(), 0);

    // A tab widget is driven the same way.
    QTabWidget tabs;
    for (int i = 0; i < 3; ++i)
        tabs.addTab(new QWidget, QString::number(i));
    // Made only after the tabs are added, since the page count is taken at construction.
    TWizard w(&tabs);
    w.SetSequances({{2, 0}});
    EXPECT_EQ(tabs.currentIndex(), 2);
    w.GotoNext();
    EXPECT_EQ(tabs.currentIndex(), 0);

    // Elements keep only their low byte: 258 - 256 = 2.
    TFlowSequance s = TWizard::ConstArrayToSequance({1, 258, 7});
    EXPECT_EQ(s, (TFlowSequance{1, 2, 7}));
    // An index outside the sequence is clamped to its nearest end: 10 removes the last element, 7,
    // and -3 below removes the first, 1.
    TWizard::RemoveFlowSequanceElement(s, 10);
    EXPECT_EQ(s, (TFlowSequance{1, 2}));
    TWizard::RemoveFlowSequanceElement(s, -3);
    EXPECT_EQ(s, (TFlowSequance{2}));
}

// Notes whether a tooltip request reached the widget itself (the ordinary hint).
struct ReachProbe : QObject {
    bool reached = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip)
            reached = true;
        // False lets the event carry on to the widget; the probe only observes.
        return false;
    }
};

// Sends the tooltip request a resting mouse makes; answers the hint shown ("" for none):
// the manager's hint window's text, or the control's own when the request reaches it.
QString HoverHint(QWidget *w)
{
    // The hint window lambda captures nothing, so it can reach these only because they are static.
    // They outlive the call and must be reset each time.
    static QString shown;
    static bool any;
    shown.clear();
    any = false;
    ReachProbe probe;
    w->installEventFilter(&probe);
    const THintWindowClass old = AppHints::HintWindowClass;
    AppHints::HintWindowClass = [](const THintInfo &I) {
        shown = I.HintStr;
        any = true;
    };
    QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    // sendEvent delivers before it returns, so the window class can be put back right after it.
    QApplication::sendEvent(w, &e);
    AppHints::HintWindowClass = old;
    w->removeEventFilter(&probe);
    // Tested apart from the text, so a hint window with empty text is not mistaken for the
    // control's own hint.
    if (any)
        return shown;
    return probe.reached ? w->toolTip() : QString();
}

TEST(HintManagerTest, ProvidersFillOrSuppressHints)
{
    QWidget top;
    auto *a = new QLabel(&top);
    auto *b = new QLabel(&top);
    a->setToolTip(QStringLiteral("ordinary a"));
    b->setToolTip(QStringLiteral("تلميح عادي"));

    int earlier = 0;
    // Installed before the manager is created, so that the manager finds it as the earlier handler
    // and passes requests on to it.
    ScopedHook<decltype(AppHints::OnShowHint)> earlierHandler(AppHints::OnShowHint,
                                                              [&](QString &, bool &, THintInfo &) { ++earlier; });
    TMultiHintManager *m = GetHintManager();
    EXPECT_EQ(GetHintManager(), m);

    int asked = 0;
    // Counts the call, then supplies nothing. The next registration for the same control replaces
    // it, which is why asked is 1, not 2, after the hover over a.
    m->AddControlHintClass(a, [&](QWidget *, THintInfo &) { return ++asked, false; });
    TControlHintClass *reg = m->AddControlHintClass(a, [&](QWidget *, THintInfo &I) {
        ++asked;
        I.HintStr = QStringLiteral("رصيد الصنف 12");
        return true;
    });
    EXPECT_EQ(m->RegistrationCount(), 1);
    EXPECT_EQ(m->FindRegistration(a), reg);
    EXPECT_EQ(m->AddControlHintClass(nullptr, {}), nullptr);

    EXPECT_EQ(HoverHint(a), QStringLiteral("رصيد الصنف 12"));
    EXPECT_EQ(HoverHint(b), QStringLiteral("تلميح عادي"));
    EXPECT_EQ(asked, 1);
    // The earlier handler runs for both hovers, whether or not a provider answered.
    EXPECT_EQ(earlier, 2);

    // A provider that supplies nothing stops the hint.
    m->AddControlHintClass(b, {}, [](QWidget *, THintInfo &) { return false; });
    EXPECT_EQ(HoverHint(b), QString());

    // Inactive: ordinary hints everywhere, providers not asked, standard hint window.
    m->SetActive(false);
    EXPECT_EQ(GetMultiHintWindowClass(), &StandardHintWindow);
    EXPECT_EQ(HoverHint(a), QStringLiteral("ordinary a"));
    EXPECT_EQ(HoverHint(b), QStringLiteral("تلميح عادي"));
    EXPECT_EQ(asked, 1);
    // 2 so far, 1 for the suppressed hint on b and 2 while inactive: the earlier handler is still
    // called when the manager is off.
    EXPECT_EQ(earlier, 5);
    m->SetActive(true);

    // Takes the pointer by reference and clears it, so the caller is not left holding a removed
    // registration.
    m->RemoveRegistration(reg);
    EXPECT_EQ(reg, nullptr);
    EXPECT_EQ(HoverHint(a), QStringLiteral("ordinary a"));

    // Freed, the manager puts the earlier handler back.
    FreeHintManager();
    ASSERT_TRUE(AppHints::OnShowHint);
    QString s;
    bool can = true;
    THintInfo info;
    AppHints::OnShowHint(s, can, info);
    // 5 before, 1 for the last hover over a and 1 for the direct call above.
    EXPECT_EQ(earlier, 7);
}

TEST(HintManagerTest, AManagerFreedUnderANewerHandlerLeavesNoHookPointingAtIt)
{
    // Read before the manager exists, to compare once it has been freed.
    const THintWindowClass before = AppHints::HintWindowClass;
    int earlier = 0;
    ScopedHook<TShowHintEvent> first(AppHints::OnShowHint, [&](QString &, bool &, THintInfo &) { ++earlier; });
    GetHintManager();
    {
        // A handler installed after the manager outlives it.
        int later = 0;
        ScopedHook<TShowHintEvent> newer(AppHints::OnShowHint, [&](QString &, bool &, THintInfo &) { ++later; });
        // The manager's handler is not the current one here, so freeing it must leave the newer
        // handler in place: the call below raises later and not earlier.
        FreeHintManager();
        QString s;
        bool can = true;
        THintInfo info;
        AppHints::OnShowHint(s, can, info);
        EXPECT_EQ(later, 1);
        EXPECT_EQ(earlier, 0);
    }
    // The newer one gone, the first handler is back, not the freed manager's.
    QString s;
    bool can = true;
    THintInfo info;
    AppHints::OnShowHint(s, can, info);
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(AppHints::HintWindowClass, before);
}

} // namespace
