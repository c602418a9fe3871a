#pragma once

// A window's screens after each of a list of steps: for comparing a window with a twin that
// draws the same things another way.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace guitest {

template <class Twin>
using TwinSteps = std::vector<std::pair<const char *, std::function<void(Twin &)>>>;

// Shows the window, takes the steps one after another on the twin, each followed by the
// events it posted, and answers the screen after each (Check, if any, runs before each
// screen is taken); the window is hidden again after.
template <class Twin>
std::vector<QImage> screensAfterSteps(QWidget &Window, Twin &T, const TwinSteps<Twin> &Steps,
                                      const std::function<void(Twin &, const char *)> &Check = {})
{
    std::vector<QImage> shown;
    Window.show();
    Window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
    for (const auto &[name, step] : Steps) {
        step(T);
        QCoreApplication::processEvents();
        if (Check)
            Check(T, name);
        shown.push_back(
            QGuiApplication::primaryScreen()->grabWindow(Window.winId()).toImage().convertToFormat(QImage::Format_RGB32));
    }
    Window.hide();
    return shown;
}

} // namespace guitest
