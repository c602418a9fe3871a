#pragma once

// The faces a printed page is drawn in. A layout stores a font by name ("Times New Roman",
// "Arial", whatever a designer picked); left to the machine, that name becomes whatever
// substitute its font configuration prefers, so one invoice would print in other faces and
// widths from one workstation to the next, and a text measured to fit on one would not on
// another. Every name is resolved here instead, by the name alone and never by what else a
// machine has installed, to faces that the program's set-up installs on every workstation
// (fonts-noto-core, fonts-dejavu-core). The renderers, the designer and every measurement of
// printed text take their fonts from here, so what was measured is what prints and what a
// PDF embeds.

#include <QFont>
#include <QString>
#include <QStringList>

namespace report {

// The face of a field that names none: the engine's default text face.
inline const QString DefPrintFamily = QStringLiteral("DejaVu Sans");

// The installed faces a stored font name prints in, first the face itself and then the
// faces its letters fall back to (the Arabic face of a Latin one, the Latin of an Arabic
// one). The same name gives the same list on every machine.
QStringList PrintFamilies(const QString &Name);

// A font for printing or measuring printed text in the faces of PrintFamilies (size and
// style are the caller's).
QFont PrintFont(const QString &Name);

// Every face a page can print in (the program's set-up installs each of them).
QStringList PrintFaces();

} // namespace report
