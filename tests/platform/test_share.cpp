// Headless share sheet keeps what was shared.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/services/share.h"

namespace rf {
namespace {

// Shares two links through the ShareSheet interface and checks that RecordingShareSheet holds
// nothing at first, then just the newest title and text, while its count and the log go on to
// cover both shares.
TEST(RecordingShareSheet, KeepsTheLastShare) {
    RecordingShareSheet sheet;
    EXPECT_FALSE(sheet.last());
    ShareSheet& any = sheet;
    LogCapture log;
    any.share("Ringflight", "https://example.org/first");
    any.share("Ringflight", "https://example.org/second");
    ASSERT_TRUE(sheet.last());
    EXPECT_EQ(sheet.last()->title, "Ringflight");
    EXPECT_EQ(sheet.last()->text, "https://example.org/second");
    EXPECT_EQ(sheet.count(), 2);
    EXPECT_EQ(log.count("share: \"Ringflight\""), 2u);
}

}  // namespace
}  // namespace rf
