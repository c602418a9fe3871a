#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStackedWidget>
#include <QTabWidget>
#include <functional>
#include <initializer_list>
#include <vector>

// Drives a multi-page window through sequences of pages ("flows"); one flow is active at a
// time. The wizard only moves between pages and asks the window, through its events,
// whether a move may happen; the pages, their checks and the final action are the
// window's.
enum TNextState { nsNext = 0, nsFinish = 1 };

using TFlowSequance = std::vector<quint8>;
using TFlowSequances = std::vector<TFlowSequance>;

class TWizard
{
public:
    using TGoNextEvent = std::function<void(int FlowIndex, int StepIndex, TNextState NextState, bool &Cancel)>;
    using TGoPrevEvent = std::function<void(int FlowIndex, int StepIndex, bool &Cancel)>;
    using TStepDoneEvent = std::function<void(int StepNo, int StepCount)>;

    // Bound to a stack of pages (a notebook) or to a tab widget (a page control).
    explicit TWizard(QStackedWidget *TabsControl);
    explicit TWizard(QTabWidget *pgc);
    virtual ~TWizard() = default;

    int TabsCount() const { return FTabsCount; }
    int StepIndex() const { return FStepIndex; }
    int FlowIndex() const { return FFlowIndex; }
    void SetFlowIndex(int Value);
    const TFlowSequance &ActiveFlow() const { return FlowSequance; }

    void SetOnGoNext(TGoNextEvent e) { FOnGoNext = std::move(e); }
    void SetOnGoPrev(TGoPrevEvent e) { FOnGoPrev = std::move(e); }
    void SetOnFinish(std::function<void()> e) { FOnFinish = std::move(e); }
    void SetOnStepDone(TStepDoneEvent e) { FOnStepDone = std::move(e); }
    // Tells the step shown again (its caption after a change of language).
    void SayStep();

    void SetSequances(const TFlowSequances &Sequances);
    void GotoNext();
    void GotoPrev();
    // AStep counts from 1; only earlier steps can be reached.
    void GotoStep(int AStep);
    void DoEndDialoug();

    static TFlowSequance ConstArrayToSequance(std::initializer_list<int> Seqs);
    // Removes element Idx (kept within the sequence); the sequence must not be empty.
    static void RemoveFlowSequanceElement(TFlowSequance &A, int Idx);

protected:
    virtual void SetCurrantPage(int Index);

private:
    void DoGotoStep(int AFlowIndex, int NewStepIndex);
    int LastIndex() const { return int(FlowSequance.size()) - 1; }

    TGoNextEvent FOnGoNext;
    TGoPrevEvent FOnGoPrev;
    std::function<void()> FOnFinish;
    TStepDoneEvent FOnStepDone;
    int FTabsCount = 0;
    QPointer<QStackedWidget> FTabs;
    QPointer<QTabWidget> FTabsX;
    TFlowSequance FlowSequance;
    TFlowSequances FFlowSequances;
    int FFlowIndex = 0;
    int FStepIndex = 0;
};

// The side picture of the wizard windows: the resource "JPG_WIZARD" with its background
// (the colour at one of its pixels) left out, mirrored for a right-to-left window; null
// when the resource is missing.
QPixmap WizardSidePicture(bool Mirrored);
// A step text such as "Step %d of %d" with the step and the number of steps in its two "%d".
QString WizardStepText(QString Text, int StepNo, int StepCount);
