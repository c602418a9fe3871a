#pragma once

// A new document in place of one whose entered lines are not to be saved, as the scan
// benchmarks start one every twenty lines: the question whether to save them first is
// answered no (unanswered, it is declined and the old lines stay, so the document grows).

#include <QString>
#include <cstdio>
#include <functional>

#include "documents/Doc.h"
#include "documents/UserPrompts.h"
#include "foundation/ScopedHook.h"

namespace bench {

inline void NewUnsaved(TDoc &Doc)
{
    using TConfirm = std::function<TConfirmResult(const QString &, bool, bool)>;
    ScopedHook<TConfirm> drop(UserPrompts().Confirm, [](const QString &, bool, bool) { return crNo; });
    if (!Doc.New())
        std::fprintf(stderr, "no new document\n");
}

} // namespace bench
