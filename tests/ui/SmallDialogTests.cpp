// The small value dialogs' logic: what each edit accepts, the typed point and radius
// boxes, the options, the zoom box and the average length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "modeller/model/Boundary.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/CommandCodes.h"
#include "modeller/ui/core/DrawingViewState.h"
#include "modeller/ui/core/ModelTree.h"
#include "modeller/ui/core/SmallDialogs.h"
#include "tests/generators/ModelExamples.h"

using namespace brisel;

namespace {

// Compares the raw bytes of two doubles, so it passes only when every bit matches. Unlike ==, it
// fails on a value one unit off in the last place.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Pi over two from acos(-1) has no short decimal form, which makes it a hard case for a value that
// is shown as text and read back.
const double kQuarterTurn = std::acos(-1.0) / 2.0;

}  // namespace

// The rows pin each range's edges: 1e9 is accepted and 2e9 refused, so the zoom bounds are
// inclusive. 1e400 overflows a double and gets the plain "enter a number" refusal, not a range
// message.
TEST(DialogNumbers, EachDialogsEditsAcceptTheirRanges) {
    const char* const kPositive = "Please enter a number greater than 0.";
    const struct {
        const char* dialog;
        const std::vector<NumberFieldSpec>& fields;
        int field;
        const char* text;
        const char* refusal;  // "" when accepted
    } cases[] = {
        {"Source Node", SourceNodeFields(), kSourceX, "-1e6", ""},
        {"Source Node", SourceNodeFields(), kSourceY, "1e400", "Please enter a number."},
        {"Source Node", SourceNodeFields(), kSourceWeight, "0", kPositive},
        {"Source Node", SourceNodeFields(), kSourceWeight, "0.01", ""},
        {"Source Node", SourceNodeFields(), kSourceEffectRadius, "0", ""},
        {"Source Node", SourceNodeFields(), kSourceEffectRadius, "-0.5",
         "Please enter a number of at least 0."},
        {"Option", OptionFields(), kOptionLineWidth, "0", kPositive},
        {"Option", OptionFields(), kOptionNodeSize, "-3", kPositive},
        {"Option", OptionFields(), kOptionSnapSize, "0.02", ""},
        {"Option", OptionFields(), kOptionWeightScale, "six", "Please enter a number."},
        {"Zoom", ZoomFields(), 0, "1e-9", ""},
        {"Zoom", ZoomFields(), 0, "1e9", ""},
        {"Zoom", ZoomFields(), 0, "2e9", "Please enter a number between 1e-09 and 1e+09."},
        {"Zoom", ZoomFields(), 0, "0", "Please enter a number between 1e-09 and 1e+09."},
        {"Average Length", AverageLengthFields(), 0, "-2", ""},
        {"Average Length", AverageLengthFields(), 0, "2.5.1", "Please enter a number."},
    };
    for (const auto& c : cases) {
        // For Zoom and Average Length the index is 0, because each of those dialogs has a single
        // edit.
        const NumberFieldSpec& shown = c.fields[std::size_t(c.field)];
        SCOPED_TRACE(std::string(c.dialog) + " " + shown.label + " " + c.text);
        // The edit as its validator runs it: filled with 1, then typed into.
        quarn::platform::NumberField field(shown.rule);
        field.Show(1.0);
        // The value starts at 1 so that a refused text can be shown to leave it untouched.
        double value = 1.0;
        std::string refusal;
        const bool ok = field.Read(c.text, value, refusal);
        // An empty refusal string in the table marks a text that must be accepted.
        EXPECT_EQ(ok, c.refusal[0] == '\0');
        if (ok) {
            double expected = 0.0;
            // The expected value comes from the same whole-text parse the edit uses. So "-1e6"
            // must arrive exactly as that parse gives it, not merely close to it.
            ASSERT_TRUE(quarn::platform::ParseWholeNumber(c.text, expected));
            EXPECT_EQ(value, expected);
        } else {
            EXPECT_EQ(refusal, c.refusal);
            EXPECT_EQ(value, 1.0);
        }
    }
}

TEST(DialogNumbers, TheControlIdsAndLabelsOfTheEdits) {
    const auto ids = [](const std::vector<NumberFieldSpec>& fields) {
        std::vector<int> out;
        for (const NumberFieldSpec& f : fields)
            out.push_back(f.control);
        return out;
    };
    // The ids are compared in field order, so reordering a dialog's fields fails here even if the
    // same ids remain.
    EXPECT_EQ(ids(SourceNodeFields()), (std::vector<int>{1124, 1125, 1126, 1127}));
    EXPECT_EQ(ids(OptionFields()), (std::vector<int>{1022, 1016, 1178, 1025}));
    EXPECT_EQ(ids(ZoomFields()), (std::vector<int>{1007}));
    EXPECT_EQ(ids(AverageLengthFields()), (std::vector<int>{1005}));
    // The label is matched with its trailing space.
    EXPECT_STREQ(OptionFields()[kOptionSnapSize].label, "Snap Size ");
}

// A point is complete only for two finite numbers joined by one comma, with spaces around them
// allowed. A single trailing minus sets endsLine, so "1,2-" completes but "1,2--" and "1,-" do
// not.
TEST(PointInputBox, OkNeedsTwoWholeNumbers) {
    const struct {
        const char* text;
        bool complete;
        double x, y;
        bool endsLine;
    } cases[] = {
        {"-", false, 0, 0, false},
        {"-2.5", false, 0, 0, false},
        {"-2.5,", false, 0, 0, false},
        {"-2.5,3", true, -2.5, 3, false},
        {" 1 , 2 ", true, 1, 2, false},
        {"1e3,-4e-2", true, 1000, -0.04, false},
        // Text after the second number is not part of a point.
        {"1,2abc", false, 0, 0, false},
        {"1,2,3", false, 0, 0, false},
        {"1;2", false, 0, 0, false},
        {"inf,1", false, 0, 0, false},
        {",2", false, 0, 0, false},
        // A minus after the second number also ends a chain of lines.
        {"1,2-", true, 1, 2, true},
        {"1,-", false, 0, 0, false},
        {"1,2--", false, 0, 0, false},
    };
    for (const auto& c : cases) {
        const PointInput p = ReadPointInput(c.text);
        EXPECT_EQ(p.complete, c.complete) << c.text;
        // Coordinates and endsLine are checked only for complete rows; the rows say nothing about
        // them otherwise.
        if (c.complete) {
            EXPECT_EQ(p.x, c.x) << c.text;
            EXPECT_EQ(p.y, c.y) << c.text;
            EXPECT_EQ(p.endsLine, c.endsLine) << c.text;
        }
    }
    // Doubles, not single precision.
    const PointInput p = ReadPointInput("0.1,123456.789");
    // SameBits demands the exact nearest double of each literal, which a single-precision read
    // would round away.
    EXPECT_TRUE(SameBits(p.x, 0.1));
    EXPECT_TRUE(SameBits(p.y, 123456.789));
}

TEST(PointInputBox, TheTypedCharacterOpensTheEdit) {
    EXPECT_EQ(PointInputInitialText('-'), "-");
    EXPECT_EQ(PointInputInitialText('7'), "7");
    EXPECT_EQ(PointInputInitialText('a'), "");
    // A zero character gives an empty edit, as letters do.
    EXPECT_EQ(PointInputInitialText(0), "");
    // The radius box takes a digit only: a minus sign does not pre-fill it.
    EXPECT_EQ(RadiusInputInitialText('-'), "");
    EXPECT_EQ(RadiusInputInitialText('3'), "3");
    EXPECT_EQ(RadiusInputInitialText('x'), "");
}

// Only finite numbers above zero complete the radius box. Zero, negatives, empty text, a comma
// decimal, trailing letters and infinity leave it incomplete.
TEST(RadiusInputBox, OkNeedsOnePositiveNumber) {
    const struct {
        const char* text;
        bool complete;
        double radius;
    } cases[] = {
        {"2.5", true, 2.5}, {"1e-7", true, 1e-7}, {"0", false, 0},   {"-1", false, 0},
        {"", false, 0},     {"2,5", false, 0},    {"3x", false, 0}, {"inf", false, 0},
    };
    for (const auto& c : cases) {
        const RadiusInput r = ReadRadiusInput(c.text);
        EXPECT_EQ(r.complete, c.complete) << c.text;
        if (c.complete) {
            EXPECT_TRUE(SameBits(r.radius, c.radius)) << c.text;
        }
    }
}

// Option values come from both the document and the view, and ApplyOptions must write each one
// back to the place it was read from.
TEST(OptionDialog, ValuesComeFromTheViewAndTheDocumentAndGoBack) {
    model::CBriselDoc doc;
    DrawingViewState view;
    view.m_bShowNodeNumbers = 1;
    view.m_dSnapTolerance = 0.1;
    doc.m_dLineWidth = 1e-7;
    doc.m_dNodeSize = 123456.789;
    doc.m_dWeightScale = kQuarterTurn;
    doc.m_nSimulationSpeed = 2300;

    OptionValues values = ReadOptions(doc, view);
    EXPECT_EQ(values.showNodeNumbers, 1);
    EXPECT_EQ(values.simulationSpeed, 2300);
    // An unchanged OK writes every value back bit for bit.
    std::vector<double> numbers = OptionNumbers(values);
    // Each number goes through its own field's Show and Read, as an OK with nothing retyped would.
    // Pairing OptionFields()[i] with numbers[i] relies on both lists sharing one order.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        quarn::platform::NumberField field(OptionFields()[i].rule);
        const std::string shown = field.Show(numbers[i]);
        std::string refusal;
        ASSERT_TRUE(field.Read(shown, numbers[i], refusal)) << refusal;
    }
    SetOptionNumbers(numbers, values);
    ApplyOptions(values, doc, view);
    EXPECT_TRUE(SameBits(view.m_dSnapTolerance, 0.1));
    EXPECT_TRUE(SameBits(doc.m_dLineWidth, 1e-7));
    EXPECT_TRUE(SameBits(doc.m_dNodeSize, 123456.789));
    EXPECT_TRUE(SameBits(doc.m_dWeightScale, kQuarterTurn));

    // Changed values land where they came from.
    values = {0, 2.0, 4.0, 0.5, 8.0, 100};
    ApplyOptions(values, doc, view);
    EXPECT_EQ(view.m_bShowNodeNumbers, 0);
    EXPECT_EQ(doc.m_dLineWidth, 2.0);
    EXPECT_EQ(doc.m_dNodeSize, 4.0);
    EXPECT_EQ(view.m_dSnapTolerance, 0.5);
    EXPECT_EQ(doc.m_dWeightScale, 8.0);
    EXPECT_EQ(doc.m_nSimulationSpeed, 100);
}

TEST(ZoomDialog, TheArrowsStepAWholeScaleAndWrap) {
    const struct {
        const char* text;
        int step;
        const char* result;
    } cases[] = {
        {"5", 1, "6"},       {"5", -1, "4"},     {"200", 1, "1"},   {"1", -1, "200"},
        {"199", 1, "200"},   {"2.5", 1, "3"},    {"2.5", -1, "1"},  {"0.5", 1, "2"},
        {"0.5", -1, "200"},  {"abc", 1, "2"},    {"", -1, "200"},   {"1000", -1, "199"},
    };
    // The rows show the text taken as a whole scale kept within 1 to 200, with unreadable or sub-1
    // text counting as 1, then stepped with wrap-around. For example, "2.5" becomes 2 and steps to
    // 3 or 1, "1000" becomes 200 and steps down to 199, and "0.5" down counts as 1 and wraps to
    // 200.
    for (const auto& c : cases)
        EXPECT_EQ(ZoomSpinText(c.text, c.step), c.result) << c.text << ' ' << c.step;
}

// In a 400 by 300 window the centre pixel is (200, 150). Whatever model point sits there before
// the zoom must sit there after it.
TEST(ZoomDialog, TheNewScaleKeepsTheMiddleOfTheWindowInPlace) {
    DrawingViewState view;
    view.m_nCx = 400;
    view.m_nCy = 300;
    view.m_dScale = 2.0;
    view.m_dPanX = 30.0;
    view.m_dPanY = -12.0;
    const ModelPoint centre = view.ScreenToModel(200, 150);
    ASSERT_TRUE(view.ZoomAboutCentre(5.0));
    EXPECT_EQ(view.m_dScale, 5.0);
    // The snap size is reset to six pixels in model units, here 6 / 5 = 1.2.
    EXPECT_EQ(view.m_dSnapTolerance, 6.0 / 5.0);
    const ModelPoint after = view.ScreenToModel(200, 150);
    EXPECT_DOUBLE_EQ(after.x, centre.x);
    EXPECT_DOUBLE_EQ(after.y, centre.y);

    // The scale it has changes no bit of the transform, and the snap size stays as set.
    view.m_dPanX = 0.1;
    view.m_dSnapTolerance = 0.25;
    // Zooming to the scale the view already has still reports true, yet leaves the pan bit for bit
    // and keeps the hand-set snap size of 0.25 instead of 1.2.
    ASSERT_TRUE(view.ZoomAboutCentre(5.0));
    EXPECT_TRUE(SameBits(view.m_dPanX, 0.1));
    EXPECT_EQ(view.m_dSnapTolerance, 0.25);

    // A window without area keeps its transform.
    DrawingViewState hidden;
    // A default-built view has no window area, so the zoom is refused and the scale keeps its
    // default of 1.
    EXPECT_FALSE(hidden.ZoomAboutCentre(5.0));
    EXPECT_EQ(hidden.m_dScale, 1.0);
}

TEST(AverageLengthDialog, ActsOnTheSelectedBoundary) {
    model::CBriselDoc doc;
    quarn_gen::ModelBuilder build(doc);
    // The first loop is boundary 0; the triangle, returned as second, is boundary 1.
    build.Loop(build.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    model::CBoundary* second = build.Loop(build.Polygon({{2, 0}, {3, 0}, {3, 1}}));
    // The line command, its sub-step 100 and a styled entity are set up so that BeginAverageLength
    // can be seen resetting each of them.
    doc.m_nCommand = model::CommandCodes::kLine;
    doc.m_nSubCommand = 100;
    doc.GetEntity(0)->SetLineStyle(1);

    // Without a drawing view nothing happens.
    EXPECT_EQ(BeginAverageLength(doc, nullptr, TreeItemData(1, kTreeBoundary)), nullptr);
    EXPECT_EQ(doc.m_nCommand, model::CommandCodes::kLine);

    DrawingViewState view;
    // With a view, Begin returns the chosen boundary, switches to the node command with sub-step
    // 0, clears the entity's line style and records the tree item in the view.
    ASSERT_EQ(BeginAverageLength(doc, &view, TreeItemData(1, kTreeBoundary)), second);
    EXPECT_EQ(doc.m_nCommand, model::CommandCodes::kNodes);
    EXPECT_EQ(doc.m_nSubCommand, 0);
    EXPECT_EQ(doc.GetEntity(0)->GetLineStyle(), 0);
    EXPECT_EQ(view.m_nChosenItem, TreeItemData(1, kTreeBoundary));
    // Finishing stores the length on the boundary, raises the view's boundary node flag and asks
    // for a repaint under the boundary-node switch command.
    FinishAverageLength(doc, view, *second, 0.125);
    EXPECT_EQ(second->GetAverageLength(), 0.125);
    EXPECT_EQ(view.m_nBoundaryNodeFlag, 1);
    EXPECT_EQ(doc.m_nCommand, model::CommandCodes::kBoundaryNodeSwitch);
    EXPECT_TRUE(doc.m_bRepaint);

    // A segment's number is its position, not a boundary's index: no dialog for it.
    EXPECT_EQ(BeginAverageLength(doc, &view, TreeItemData(1, kTreeSegment)), nullptr);
    EXPECT_EQ(BeginAverageLength(doc, &view, -1), nullptr);
    // Index 5 is past the two boundaries, and -1 is no tree item at all, so neither opens the
    // dialog.
    EXPECT_EQ(BeginAverageLength(doc, &view, TreeItemData(5, kTreeBoundary)), nullptr);
}
