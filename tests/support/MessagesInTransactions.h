#pragma once

// Every test program runs with the rule on: a message asked for while the work connection
// holds a transaction open fails the running test (the program logs it and shows it once
// the transaction has ended).

#include <gtest/gtest.h>

#include "foundation/db/AbstractDbEngine.h"

namespace testenv {

inline void failMessagesInTransactions()
{
    WorkTransaction::ViolationSlot() = [](const QString &Msg) {
        ADD_FAILURE() << "a message was asked for while the work connection held a transaction open: "
                      << Msg.toStdString();
    };
}

} // namespace testenv
