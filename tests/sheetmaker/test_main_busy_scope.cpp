// The busy scope: the flag is held inside and put back as it was found on every way out.

#include <gtest/gtest.h>

#include <stdexcept>

#include "BusyScope.h"

namespace {

TEST(BusyScope, HoldsTheFlagAndPutsItBackAsItWasFound) {
    for (const bool before : {false, true}) {
        bool flag = before;
        {
            BusyScope busy(flag);
            EXPECT_TRUE(flag);
            {
                BusyScope inner(flag);
                EXPECT_TRUE(flag);
            }
            // The inner scope found the flag held and leaves it held.
            EXPECT_TRUE(flag);
        }
        EXPECT_EQ(flag, before);
    }
}

TEST(BusyScope, AnEscapingErrorPutsTheFlagBack) {
    bool flag = false;
    EXPECT_THROW(
        {
            BusyScope busy(flag);
            throw std::runtime_error("interrupted");
        },
        std::runtime_error);
    EXPECT_FALSE(flag);
}

}  // namespace
