#pragma once

// The unit of an invoice line as the tax authority reads it: a code of UN/ECE Recommendation
// 20 (with the package codes of Recommendation 21, written "X" and the package code). The
// company's units carry codes of their own (numbers the units window gives), which the
// authority's code list does not hold; the unit's names tell which unit it is.

#include <QString>

// Whether Code is one of the Recommendation 20 codes the program writes.
bool IsUblUnitCode(const QString &Code);

// The Recommendation 20 code of a unit: its own code when that is one already, else the code
// its Arabic or Latin name stands for ("Piece", "كيلو", "Carton" ...), else "PCE" (a piece:
// what a shop sells by the unit).
QString UblUnitCode(const QString &Code, const QString &NameA, const QString &NameL);
