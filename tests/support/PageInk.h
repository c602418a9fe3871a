#pragma once

// What a printed page shows, as the tests look at it: the preview window on screen and the
// dots of ink of its page image.

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "reportengine/RepDisplay.h"

namespace testpage {

// The dots that are not white on every second row and column of the rows From to To (the
// whole page by default) of a page image.
inline int InkDots(const QImage &Page, int From = 0, int To = -1)
{
    const int to = To < 0 ? Page.height() : To;
    int ink = 0;
    for (int y = From; y < to; y += 2)
        for (int x = 0; x < Page.width(); x += 2)
            ink += Page.pixel(x, y) != 0xffffffffu;
    return ink;
}

// The report preview on screen, or nullptr.
inline report::TRepDisplay *ShownPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = dynamic_cast<report::TRepDisplay *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace testpage
