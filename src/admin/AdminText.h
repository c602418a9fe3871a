#pragma once

// The fixed texts of the administration windows: a Latin and an Arabic text, chosen by the
// window's language.

#include <QString>

#include "admin/settings/SettingsForm.h"
#include "foundation/BiRecords.h"

inline QString AdminText(TLangOption Lang, const TBiText &T)
{
    return QString::fromUtf8(Lang == loArabic ? T.Arabic : T.Latin);
}
