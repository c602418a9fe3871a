#pragma once

#include <QByteArray>

// The text layer of a PDF written by Qt gives each drawn glyph the character the font maps
// to it. A shaped Arabic letter is a contextual glyph (initial, medial, final form or a
// lam-alef ligature) that fonts map only to the Arabic presentation forms, so copying,
// searching or extracting the report's Arabic gave those forms instead of the letters as
// they were typed ("قلم" was not found in a report that shows it).
//
// RestoreLogicalText rewrites the character maps ("ToUnicode") of the document's fonts so
// that every presentation form maps to the letters it stands for; what is drawn does not
// change. A document it cannot read (another writer's layout, a cross-reference stream)
// comes back unchanged.
QByteArray RestoreLogicalText(const QByteArray &pdf);
