/*
 * Checks the text Utility::FormatBytes gives around each 1024 step: 1048575 is still below the
 * next unit and rounds to "1024 KB", while 1048576 becomes "1 MB". Trailing zeros are dropped, and
 * 2048 GB stays in GB.
 */
#include "src/util/text/Utility.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(FormatBytesTest, PicksTheLargestUnitNotAboveTheValue) {
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {1, "1 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1536, "1.5 KB"},
        {1153, "1.13 KB"},
        {1048575, "1024 KB"},
        {1048576, "1 MB"},
        {5 * 1048576 + 262144, "5.25 MB"},
        {1073741824, "1 GB"},
        {3ull * 1073741824 + 1073741824 / 3, "3.33 GB"},
        {2048ull * 1073741824, "2048 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::FormatBytes(c.bytes), c.text) << c.bytes;
}

} // namespace
} // namespace kx
