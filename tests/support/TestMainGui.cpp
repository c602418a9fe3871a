#include <QApplication>
#include <gtest/gtest.h>

#include "support/MessagesInTransactions.h"
#include "support/TestEnv.h"

// Windows are tested offscreen: no display is needed, and what a person would see is
// checked through the widgets and rendered pictures.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    if (testenv::handleBatchOptions(argc, argv))
        return 0;
    testenv::prepareScratchArea();
    testenv::failMessagesInTransactions();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
