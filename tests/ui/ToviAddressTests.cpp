// What "About Tovi" opens for the address kept in the configuration file: the help book
// without one, web addresses for the browser, existing local files as file: addresses, and
// a refusal with its reason for everything else. Also the enabling of the frame commands
// that go with it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "modeller/ui/core/CommandIds.h"
#include "modeller/ui/core/FrameCommands.h"
#include "modeller/ui/core/ToviAddress.h"
#include "tests/support/TestSupport.h"

using namespace brisel;

namespace {

TEST(ToviAddress, WhatEachAddressOpens) {
    quarn_test::ScopedTempDir dir;
    const std::string page = dir.Path() + "/tovi page.html";
    quarn_test::WriteFile(page, "<html></html>");
    const std::string pageUrl = "file://" + dir.Path() + "/tovi%20page.html";
    std::filesystem::create_directories(dir.Path() + "/a");
    std::filesystem::create_directories(dir.Path() + "/b/c");
    std::filesystem::create_symlink("../b/c", dir.Path() + "/a/link");
    quarn_test::WriteFile(dir.Path() + "/a/tovi page.html", "<html>another</html>");
    quarn_test::WriteFile(dir.Path() + "/b/tovi page.html", "<html>this one</html>");

    const struct {
        std::string address;
        ToviTarget::Kind kind;
        std::string url;  // or a piece of the reason
    } cases[] = {
        {"", ToviTarget::kHelpBook, ""},
        {"  \t", ToviTarget::kHelpBook, ""},
        {"https://example.org/tovi", ToviTarget::kWebPage, "https://example.org/tovi"},
        {" http://example.org ", ToviTarget::kWebPage, "http://example.org"},
        {"HTTP://example.org/a?b=c", ToviTarget::kWebPage, "HTTP://example.org/a?b=c"},
        {page, ToviTarget::kLocalFile, pageUrl},
        {"tovi page.html", ToviTarget::kLocalFile, pageUrl},  // relative to the folder
        {"./tovi page.html", ToviTarget::kLocalFile, pageUrl},
        {pageUrl, ToviTarget::kLocalFile, pageUrl},
        {"file://localhost" + dir.Path() + "/tovi%20page.html", ToviTarget::kLocalFile, pageUrl},
        // Through a linked folder and "..": the file the system finds, never "a/tovi page.html".
        {"a/link/../tovi page.html", ToviTarget::kLocalFile, "file://" + dir.Path() + "/b/tovi%20page.html"},
        // Refused, each with its reason.
        {dir.Path() + "/missing.html", ToviTarget::kRefused, "No such file"},
        {dir.Path(), ToviTarget::kRefused, "Not a file"},
        {"file://elsewhere/tovi.html", ToviTarget::kRefused, "names no local file"},
        {"file:///a%00b", ToviTarget::kRefused, "names no local file"},
        {"http://", ToviTarget::kRefused, "malformed"},
        {"http:example.org", ToviTarget::kRefused, "malformed"},
        {"https://example.org/a b", ToviTarget::kRefused, "malformed"},
        {"javascript:alert(1)", ToviTarget::kRefused, "\"javascript:\" are not opened"},
        {"mailto:tovi@example.org", ToviTarget::kRefused, "\"mailto:\" are not opened"},
        {"http://example.org/\nrm", ToviTarget::kRefused, "control characters"},
        {"$(touch x)", ToviTarget::kRefused, "No such file"},
    };
    for (const auto& c : cases) {
        const ToviTarget target = ResolveToviAddress(c.address, dir.Path());
        EXPECT_EQ(target.kind, c.kind) << c.address;
        if (c.kind == ToviTarget::kRefused)
            EXPECT_NE(target.reason.find(c.url), std::string::npos) << c.address << ": " << target.reason;
        else
            EXPECT_EQ(target.url, c.url) << c.address;
    }
    EXPECT_EQ(ToviFailureText("x", "Why."), "Unable to open the page of Tovi\n'x'\nWhy.");
}

TEST(ToviAddress, FrameCommandsOfTheModesAndTheWebPage) {
    FrameFlags flags;
    EXPECT_EQ(FrameCommandState(ID_ABOUT_TOVI, flags).enabled, true);  // needs no project
    EXPECT_FALSE(FrameCommandState(ID_ANALYSIS_MODE, flags).enabled);
    flags.hasProjectWindow = true;
    const CommandState analysis = FrameCommandState(ID_ANALYSIS_MODE, flags);
    EXPECT_TRUE(analysis.handled && analysis.enabled && !analysis.checked);
}

}  // namespace
