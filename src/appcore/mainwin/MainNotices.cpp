/*
 * Holds notices by key and refresh callbacks by name, and emits Changed when what is on show
 * alters. Refresh runs the callbacks, which report back through Post or Withdraw. Notices keep the
 * order in which their keys were first posted.
 */
#include "appcore/mainwin/MainNotices.h"

#include <utility>

void TMainNotices::Post(const TMainNotice &Notice)
{
    if (Notice.Text.isEmpty()) {
        Withdraw(Notice.Key);
        return;
    }
    for (TMainNotice &n : FNotices)
        if (n.Key == Notice.Key) {
            const bool same = n.Text == Notice.Text && n.Action == Notice.Action;
            // Stored even when text and action are equal: Open may be a new callback, and
            // std::function objects cannot be compared.
            n = Notice;
            if (!same)
                emit Changed();
            return;
        }
    FNotices << Notice;
    emit Changed();
}

void TMainNotices::Withdraw(const QString &Key)
{
    for (qsizetype i = 0; i < FNotices.size(); ++i)
        if (FNotices[i].Key == Key) {
            FNotices.removeAt(i);
            emit Changed();
            return;
        }
}

void TMainNotices::AddSource(const QString &Name, std::function<void()> Refresh)
{
    for (auto &s : FSources)
        if (s.first == Name) {
            s.second = std::move(Refresh);
            return;
        }
    FSources.append({Name, std::move(Refresh)});
}

void TMainNotices::Refresh()
{
    // A copy: a source may register another while it runs.
    const auto sources = FSources;
    for (const auto &s : sources)
        if (s.second)
            s.second();
}

TMainNotices &MainNotices()
{
    static TMainNotices notices;
    return notices;
}
