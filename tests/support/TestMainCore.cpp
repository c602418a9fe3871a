#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/TestEnv.h"

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (testenv::handleBatchOptions(argc, argv))
        return 0;
    testenv::prepareScratchArea();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
