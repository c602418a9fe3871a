/*
 * Holds the preview hook and resets its parameters to their defaults.
 */
#include "accounts/EntryPreview.h"

TPreviewEntryFunc PreviewEntryFunc;

void ClearEntryPreviewParams(TEntryPreviewParams &Params)
{
    Params = TEntryPreviewParams();
}
