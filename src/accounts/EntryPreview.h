#pragma once

// The preview of a journal entry before some postings (the posting of collected commissions
// is the caller): the user sees the entry built from the lines' statement, may edit the
// explanations and the memo, and confirms or cancels; on confirmation with DoSave set the
// entry is saved. The ledger windows install the preview; until then PreviewEntryFunc is
// empty and callers treat the preview as refused.

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

struct TEntryPreviewParams
{
    QString DetSql;    // the statement of the entry's lines (the posting-row layout)
    QString EntryMemo;
    int EntryTypeId = 0;
    quint32 DayCounter = 0;
    int EntryId = 0;        // out: the saved entry's id
    bool IsForegin = false; // on return: whether the user was already told of a failure
    bool DoSave = false;    // save on OK
    // With DoSave: the caller's own writes that belong with the entry (the entry's id
    // given). The preview then opens one transaction only once the user confirmed, so that
    // nothing is locked while it waits, saves the entry, runs this, and commits when both
    // succeeded; false undoes the entry too. The caller tells its own failure.
    std::function<bool(quint32 EntryId)> AfterSave;
};

void ClearEntryPreviewParams(TEntryPreviewParams &Params);

// True when the user confirmed and (with DoSave) the entry was saved.
using TPreviewEntryFunc = std::function<bool(QWidget *Owner, TEntryPreviewParams &Params)>;
extern TPreviewEntryFunc PreviewEntryFunc;
