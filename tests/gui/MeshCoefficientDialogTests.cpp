// "Coefficient for Mesh" typed into with real keys: an untouched OK keeps the document's
// Alpha and Beta bit for bit, typed values are taken whole, and texts that are no number or
// an Alpha the mesher cannot meet in seconds are refused with the dialog left open.
#include <gtest/gtest.h>

#include "modeller/model/BriselDoc.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/CommandIds.h"
#include "tests/generators/ModelExamples.h"
#include "tests/gui/GuiTestSupport.h"

using namespace quarn_test;

namespace {

const std::string kOpen = "post:" + std::to_string(brisel::ID_DISCRETE_COEFFICIENT);
const std::string kShown = "dialog:Coefficient for Mesh";

TEST_F(BriselGui, MeshCoefficientsKeepTheirBitsAndTakeWhatIsTyped) {
    // 0.3 and 1e-7 come from a project, whose file holds them exactly.
    brisel::model::CBriselDoc doc;
    ASSERT_TRUE(quarn_gen::BuildPlateWithHole(doc));
    doc.m_dAlpha = 0.3;
    doc.m_dBeta = 1e-7;
    brisel::model::WriteReport report;
    ASSERT_EQ(doc.WriteProjectFiles(File("coef"), report), 1) << report.error;

    Run({"file:" + File("coef.proj"), "post:" + std::to_string(brisel::ID_FILE_OPEN),
         "dump:" + File("opened.txt"),
         kOpen, kShown, "controls:" + File("shown.txt"), "click:1", "dump:" + File("untouched.txt"),
         kOpen, kShown, "type:1135:123456.789", "type:1136:1.5707963267948966", "key:Return",
         "dump:" + File("typed.txt"),
         kOpen, kShown, "key:Return", "dump:" + File("again.txt"),
         kOpen, kShown, "type:1136:abc", "click:1", "controls:" + File("abc.txt"),
         "type:1136:0.5", "type:1135:0", "click:1", "controls:" + File("zero.txt"),
         "type:1135:-2", "key:Return", "dump:" + File("refused.txt"), "click:2",
         "dump:" + File("cancelled.txt")});

    EXPECT_EQ(ReadState(File("opened.txt")).at("doc.coefficients"), "0.3 1e-07");
    const State shown = ReadState(File("shown.txt"));
    EXPECT_EQ(shown.at("dialog.id"), "167");
    EXPECT_EQ(shown.at("control.1135.text"), "0.3");
    EXPECT_EQ(shown.at("control.1136.text"), "1e-07");
    EXPECT_EQ(shown.at("dialog.clipped"), "0");
    EXPECT_EQ(ReadState(File("untouched.txt")).at("doc.coefficients"), "0.3 1e-07");

    // Taken whole, not through single precision; an untouched OK keeps them.
    EXPECT_EQ(ReadState(File("typed.txt")).at("doc.coefficients"),
              "123456.789 1.5707963267948966");
    EXPECT_EQ(ReadState(File("again.txt")).at("doc.coefficients"),
              "123456.789 1.5707963267948966");

    // Each refusal keeps the dialog open with the focus on the edit that was refused.
    const State abc = ReadState(File("abc.txt"));
    EXPECT_EQ(abc.at("dialog.title"), "Coefficient for Mesh");
    EXPECT_EQ(abc.at("dialog.focus"), "1136");
    EXPECT_EQ(abc.at("control.1136.text"), "abc");
    EXPECT_EQ(ReadState(File("zero.txt")).at("dialog.focus"), "1135");
    const State refused = ReadState(File("refused.txt"));
    EXPECT_EQ(refused.at("message"),
              "Quarn2D\tPlease enter a number.\n"
              "Quarn2D\tPlease enter a number greater than 0.2.\n"
              "Quarn2D\tPlease enter a number greater than 0.2.");
    EXPECT_NE(refused.at("window").find("Coefficient for Mesh\t1"), std::string::npos);
    EXPECT_EQ(refused.at("doc.coefficients"), "123456.789 1.5707963267948966");

    const State cancelled = ReadState(File("cancelled.txt"));
    EXPECT_EQ(cancelled.at("window").find("Coefficient for Mesh"), std::string::npos);
    EXPECT_EQ(cancelled.at("doc.coefficients"), "123456.789 1.5707963267948966");
    EXPECT_EQ(cancelled.at("command.32834"), "110");
}

}  // namespace
