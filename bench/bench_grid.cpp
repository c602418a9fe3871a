// The virtual grid over a million rows: how many cell texts one painted screen asks for,
// and what a repaint costs while the view scrolls to the end and back.

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

#include "controls/grid/VStringGrid.h"

namespace {

// Drives a shown grid through repaints, keys and its scroll bar, and measures both time and
// requests for cell text. Each benchmark builds its own GridBench, whose callback makes up the
// texts and counts the calls. timed runs one step together with the events it causes, and
// StepTimes collects the results and turns them into counters. The widgets need a QApplication, so
// main creates it before any benchmark runs.
constexpr int Rows = 1000000;
constexpr int Cols = 6;

struct GridBench
{
    GridBench()
    {
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        grid = new TVStringGrid(window.get());
        grid->setGeometry(0, 0, 1000, 700);
        grid->SetColCount(Cols);
        grid->SetRowCount(Rows);
        // 60 + 5 * 180 = 960 of the 1000 pixels, which leaves 40 for the scroll bar and lets all
        // the columns show at once.
        for (int c = 0; c < Cols; ++c)
            grid->Columns()->Items(c)->SetWidth(c == 0 ? 60 : 180);
        grid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoRowSelect});
        // The callback holds this, so a GridBench must stay where it was built; the benchmarks
        // keep it as a local variable.
        grid->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
            ++calls;
            Text = ACol == 0 ? QString::number(ARow) : QStringLiteral("Item %1 / صنف %2").arg(ARow).arg(ACol);
        };
        // The first paint may already ask for texts here, so a benchmark that reports calls sets
        // it to zero first.
        window->show();
        QCoreApplication::processEvents();
    }

    // Data cells of the grid on screen now.
    int visibleCells() const
    {
        // Looks at no more than 100 rows from the top one, which covers the 700 pixels if rows are
        // at least 7 pixels high.
        int n = 0;
        for (int c = 0; c < Cols; ++c)
            for (int r = grid->TopRow(); r < grid->TopRow() + 100 && r < Rows; ++r)
                if (!grid->CellRect(c, r).isEmpty())
                    ++n;
        return n;
    }

    // sendEvent delivers at once and does not take ownership, so the events can live on the stack.
    void key(Qt::Key k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(grid, &release);
    }

    // Owns the grid as its Qt parent, so the plain pointer below must not be deleted.
    std::unique_ptr<QWidget> window;
    TVStringGrid *grid = nullptr;
    qint64 calls = 0;
};

// Repaints of one step each, timed from the change of the view until the screen is
// updated (the pending paint of the uncovered part done).
struct StepTimes
{
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    void report(benchmark::State &state) const
    {
        // Without steps the mean would divide by zero and the index of the percentile would wrap
        // around.
        if (ms.empty())
            return;
        double sum = 0, max = 0;
        for (double v : ms) {
            sum += v;
            max = std::max(max, v);
        }
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        state.counters["steps"] = double(ms.size());
        state.counters["mean_ms"] = sum / double(ms.size());
        // For 1000 steps the index is 999 * 0.99 = 989.01, cut to 989; a single step gives index
        // 0.
        state.counters["p99_ms"] = sorted[size_t(double(sorted.size() - 1) * 0.99)];
        state.counters["max_ms"] = max;
    }
};

// Returns milliseconds. Events already waiting would be timed too, so callers empty the queue
// before their first step.
template <typename F>
double timed(F &&f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    QCoreApplication::processEvents();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PaintOneScreen(benchmark::State &state)
{
    GridBench b;
    b.grid->SetTopRow(Rows / 2);
    QCoreApplication::processEvents();
    b.calls = 0;
    qint64 paints = 0;
    for (auto _ : state) {
        // repaint paints before it returns, where update would only queue a paint.
        b.grid->viewport()->repaint();
        ++paints;
    }
    // Compare with visible_cells: equal figures mean one request per visible cell on average.
    state.counters["cells_asked_per_paint"] = double(b.calls) / double(paints);
    state.counters["visible_cells"] = b.visibleCells();
}
BENCHMARK(BM_PaintOneScreen)->Unit(benchmark::kMicrosecond);

// Page Down to the last row and Page Up back over the last 500 pages (a whole sweep of a
// million rows by pages would take minutes; every page costs the same wherever it is).
void BM_ScrollToEndAndBackByPages(benchmark::State &state)
{
    GridBench b;
    b.grid->setFocus();
    // One row less than is visible, and at least 1 so that the start lies above the last row. With
    // 31 visible rows this is 30, and the sweep starts at row 984999.
    const int pageRows = std::max(1, b.grid->VisibleRowCount() - 1);
    StepTimes times;
    qint64 steps = 0;
    for (auto _ : state) {
        b.grid->SetRow(Rows - 1 - 500 * pageRows);
        QCoreApplication::processEvents();
        const int start = b.grid->CurrentRow();
        b.calls = 0;
        // Both loops end only when the current row reaches its goal, so every key press has to
        // move it.
        while (b.grid->CurrentRow() < Rows - 1) {
            times.add(timed([&] { b.key(Qt::Key_PageDown); }));
            ++steps;
        }
        while (b.grid->CurrentRow() > start) {
            times.add(timed([&] { b.key(Qt::Key_PageUp); }));
            ++steps;
        }
    }
    times.report(state);
    state.counters["cells_asked_per_step"] = double(b.calls) / double(std::max<qint64>(1, steps));
}
// calls restarts in each iteration while steps adds up, so the quotient relies on there being just
// one.
BENCHMARK(BM_ScrollToEndAndBackByPages)->Iterations(1)->Unit(benchmark::kMillisecond);

// Ctrl+End and Ctrl+Home: from the first row to the last and back in one jump each.
void BM_JumpToEndAndBack(benchmark::State &state)
{
    GridBench b;
    b.grid->setFocus();
    StepTimes times;
    for (auto _ : state) {
        // Built by hand because key sends no modifier.
        times.add(timed([&] {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QApplication::sendEvent(b.grid, &e);
        }));
        times.add(timed([&] {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
            QApplication::sendEvent(b.grid, &e);
        }));
    }
    times.report(state);
}
BENCHMARK(BM_JumpToEndAndBack)->Unit(benchmark::kMillisecond);

void BM_ScrollToEndAndBackByThumb(benchmark::State &state)
{
    GridBench b;
    QScrollBar *bar = b.grid->verticalScrollBar();
    StepTimes times;
    for (auto _ : state) {
        // Moves one slider position at a time; maximum is set twice in a row at the turn, and the
        // second time nothing moves.
        for (int pos = 0; pos <= bar->maximum(); ++pos)
            times.add(timed([&] { bar->setSliderPosition(pos); }));
        for (int pos = bar->maximum(); pos >= 0; --pos)
            times.add(timed([&] { bar->setSliderPosition(pos); }));
    }
    times.report(state);
    state.counters["last_top_row"] = b.grid->TopRow();
}
BENCHMARK(BM_ScrollToEndAndBackByThumb)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ScrollByLines(benchmark::State &state)
{
    GridBench b;
    b.grid->SetTopRow(Rows / 2);
    QCoreApplication::processEvents();
    QScrollBar *bar = b.grid->verticalScrollBar();
    StepTimes times;
    int dir = 1;
    for (auto _ : state) {
        times.add(timed([&] {
            bar->triggerAction(dir > 0 ? QAbstractSlider::SliderSingleStepAdd
                                       : QAbstractSlider::SliderSingleStepSub);
        }));
        // Steps 1 to 200 go down and 201 to 400 back up, so the view stays near the middle however
        // many iterations run.
        if (times.ms.size() % 200 == 0)
            dir = -dir;
    }
    times.report(state);
}
BENCHMARK(BM_ScrollByLines)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is built, which picks the platform then. A value already
    // given wins, so the run can also use a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has by now removed the arguments it knows, so what is left unrecognised here is
    // a mistake and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
