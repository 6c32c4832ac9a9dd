// Reports reach standard output in their place among the program's own lines unless a
// capture holds them; captures nest.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "kernel/Reporter.h"

using namespace quarn;

TEST(Reporter, CapturesNestAndOtherwiseReportsKeepTheirPlaceOnStandardOutput) {
    testing::internal::CaptureStdout();
    std::printf("title\n");
    {
        ReportCapture outer;
        Report("a\n");
        {
            ReportCapture inner;
            // The inner capture holds this report, so the outer capture never receives "2 b\n" and
            // its text is only "a\nc\n".
            Reportf("%d %s\n", 2, "b");
            EXPECT_EQ(inner.Text(), "2 b\n");
        }
        Report("c\n");
        // Take returns the held text and empties the capture, which is why Text afterwards gives
        // "".
        EXPECT_EQ(outer.Take(), "a\nc\n");
        EXPECT_EQ(outer.Text(), "");
    }
    // With no capture open, this report lands on standard output between "title" and "end";
    // "%5.2f" pads 1.5 to " 1.50".
    Reportf("%5.2f%%\n", 1.5);
    std::printf("end\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "title\n 1.50%\nend\n");
}

TEST(Reporter, FormattedReportsAreNotCutShort) {
    // The 5000-character name makes the formatted report over 5000 characters long, and the whole
    // text must still arrive.
    const std::string name(5000, 'x');
    ReportCapture report;
    Reportf("Err: Block %s has no search buckets.\n", name.c_str());
    EXPECT_EQ(report.Text(), "Err: Block " + name + " has no search buckets.\n");
}
