/*
 * Runs the tests under a QCoreApplication; a listing run ends before the scratch area or
 * application object is made.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/MessagesInTransactions.h"
#include "support/TestEnv.h"

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (testenv::handleBatchOptions(argc, argv))
        return 0;
    testenv::prepareScratchArea();
    testenv::failMessagesInTransactions();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
