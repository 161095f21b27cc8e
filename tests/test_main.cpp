// The test host: like every host, it provides the profile directory text that the library
// inserts into the shared data folder path.
#include <gtest/gtest.h>

#include "tests/child_process.h"
#include "module/orvane_api.h"

ORVANE_DEFINE_PROFILE_DIR("\\OrvaneTestHost\\");

int main(int argc, char** argv) {
    // A test's child process runs its part and nothing else.
    const int childCode = RunChildIfAsked(argc, argv);
    if (childCode >= 0)
        return childCode;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
