/*
 * Moves a window through the pages listed in the active flow. A step index is a position in
 * FlowSequance, and the value found there is the page to show. GotoNext, GotoPrev and GotoStep
 * first let the window cancel, then go through DoGotoStep, which shows the page, stores the step
 * and reports it.
 */
#include "appcore/Wizard.h"

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <algorithm>

#include "appcore/AppBaseEngine.h"

TWizard::TWizard(QStackedWidget *TabsControl) : FTabs(TabsControl)
{
    FTabsCount = TabsControl ? TabsControl->count() : 0;
}

TWizard::TWizard(QTabWidget *pgc) : FTabsX(pgc)
{
    FTabsCount = pgc ? pgc->count() : 0;
}

void TWizard::SetFlowIndex(int Value)
{
    if (Value < 0 || Value >= int(FFlowSequances.size()))
        return;
    FFlowIndex = Value;
    // The active flow is a copy, and neither the page nor FStepIndex changes here; the next move
    // reads the new flow from the current step.
    FlowSequance = FFlowSequances[size_t(Value)];
}

void TWizard::SetSequances(const TFlowSequances &Sequances)
{
    FFlowSequances = Sequances;
    SetFlowIndex(0);
    FStepIndex = 0;
    if (!FlowSequance.empty())
        DoGotoStep(0, 0);
}

void TWizard::GotoNext()
{
    if (FlowSequance.empty())
        return;
    if (FStepIndex >= LastIndex()) {
        DoEndDialoug();
        return;
    }
    // The state describes the step being entered. With three steps, leaving index 0 gives nsNext
    // and leaving index 1 gives nsFinish; at index 2 the call above ends the wizard instead.
    const TNextState next = FStepIndex >= LastIndex() - 1 ? nsFinish : nsNext;
    bool cancel = false;
    if (FOnGoNext)
        FOnGoNext(FFlowIndex, FStepIndex, next, cancel);
    if (!cancel)
        DoGotoStep(FFlowIndex, FStepIndex + 1);
}

void TWizard::GotoPrev()
{
    if (FStepIndex <= 0 || FlowSequance.empty())
        return;
    bool cancel = false;
    if (FOnGoPrev)
        FOnGoPrev(FFlowIndex, FStepIndex, cancel);
    if (!cancel)
        DoGotoStep(FFlowIndex, FStepIndex - 1);
}

void TWizard::GotoStep(int AStep)
{
    const int target = AStep - 1;
    if (target < 0 || target > LastIndex() || target >= FStepIndex)
        return;
    bool cancel = false;
    // The event receives the step to be reached, while GotoPrev passes the step being left.
    if (FOnGoPrev)
        FOnGoPrev(FFlowIndex, target, cancel);
    if (!cancel)
        DoGotoStep(FFlowIndex, target);
}

void TWizard::DoEndDialoug()
{
    if (FOnFinish)
        FOnFinish();
}

void TWizard::SetCurrantPage(int Index)
{
    if (FTabs)
        FTabs->setCurrentIndex(Index);
    else if (FTabsX)
        FTabsX->setCurrentIndex(Index);
}

void TWizard::SayStep()
{
    // With an empty flow LastIndex is -1, so nothing is reported.
    if (FOnStepDone && FStepIndex >= 0 && FStepIndex <= LastIndex())
        FOnStepDone(FStepIndex + 1, int(FlowSequance.size()));
}

void TWizard::DoGotoStep(int AFlowIndex, int NewStepIndex)
{
    Q_UNUSED(AFlowIndex);
    // A flow switched to a shorter one than the current step leaves nowhere to go.
    if (NewStepIndex < 0 || NewStepIndex > LastIndex())
        return;
    SetCurrantPage(FlowSequance[size_t(NewStepIndex)]);
    // Stored before the event, so a handler that asks StepIndex gets the new step.
    FStepIndex = NewStepIndex;
    if (FOnStepDone)
        FOnStepDone(NewStepIndex + 1, int(FlowSequance.size()));
}

TFlowSequance TWizard::ConstArrayToSequance(std::initializer_list<int> Seqs)
{
    TFlowSequance r;
    r.reserve(Seqs.size());
    for (int v : Seqs)
        r.push_back(quint8(v & 0xFF));
    // Pages are kept in one byte: 300 would become 44.
    return r;
}

void TWizard::RemoveFlowSequanceElement(TFlowSequance &A, int Idx)
{
    if (A.empty())
        return;
    Idx = std::clamp(Idx, 0, int(A.size()) - 1);
    A.erase(A.begin() + Idx);
}

QPixmap WizardSidePicture(bool Mirrored)
{
    QImage img = AppBaseEngine ? AppBaseEngine->GetResourceJpg(QStringLiteral("JPG_WIZARD")) : QImage();
    if (img.isNull())
        return QPixmap();
    // The background colour is read from this pixel, so the picture must be large enough to
    // contain it. Each pixel of exactly that colour becomes transparent.
    if (img.width() > 182 && img.height() > 214) {
        const QColor bg = img.pixelColor(182, 214);
        QPixmap p = QPixmap::fromImage(img);
        p.setMask(p.createMaskFromColor(bg, Qt::MaskInColor));
        img = p.toImage();
    }
    if (Mirrored)
        img = img.mirrored(true, false);
    return QPixmap::fromImage(img);
}

QString WizardStepText(QString Text, int StepNo, int StepCount)
{
    const qsizetype a = Text.indexOf(QLatin1String("%d"));
    if (a >= 0)
        Text.replace(a, 2, QString::number(StepNo));
    // The first "%d" is already replaced, so this search finds the second: "Step %d of %d" with 2
    // and 5 gives "Step 2 of 5".
    const qsizetype b = Text.indexOf(QLatin1String("%d"));
    if (b >= 0)
        Text.replace(b, 2, QString::number(StepCount));
    return Text;
}
