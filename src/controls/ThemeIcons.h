#pragma once

// Pictures of buttons and states taken from the desktop's icon theme by their standard names
// ("document-save", "go-first", ...). A desktop without a theme, or whose theme lacks a
// name, gets the picture from the icon theme the program installs with it (Adwaita).

#include <QIcon>
#include <QString>

// The theme the program installs and falls back on.
inline constexpr const char *FallbackIconTheme = "Adwaita";

// The picture of a standard icon name; a null icon when no theme has it.
QIcon ThemeIcon(const QString &Name);
