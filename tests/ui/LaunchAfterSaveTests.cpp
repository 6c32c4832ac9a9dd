// Whether a solver may start on a project is told by the files the last save left, never by
// their times: a copy or a checkout of a saved project starts whatever order its files were
// written in, a save of the model unchanged since it was opened keeps its files, and a save
// of a changed model that wrote no solver files leaves none to start on, also once the
// project is opened again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "kernel/AnalysisModel.h"
#include "modeller/model/BoundaryCondition.h"
#include "modeller/model/BriselDoc.h"
#include "modeller/model/ConditionRecord.h"
#include "modeller/model/WriteReport.h"
#include "modeller/ui/core/LaunchRules.h"
#include "tests/generators/ModelExamples.h"
#include "tests/modeller/RecordingWindow.h"
#include "tests/support/TestSupport.h"

using namespace brisel;
using namespace quarn_test;
namespace fs = std::filesystem;

namespace {

std::string Refusal(const std::string& base) { return PlanSolverLaunch("QuarnAppFEM", base).refusal; }

}  // namespace

TEST(LaunchAfterSave, TheFilesTheLastSaveLeftDecideAndNotTheirTimes) {
    ScopedTempDir dir;
    const std::string base = dir.Path() + "/plate";
    model::CBriselDoc plate;
    ASSERT_TRUE(quarn_gen::BuildPlateWithHole(plate));
    const auto saveMeshed = [&] {
        model::WriteReport report;
        ASSERT_EQ(plate.WriteProjectFiles(base, report), 1) << report.error;
        ASSERT_EQ(Refusal(base), "");
    };
    saveMeshed();
    ASSERT_EQ(plate.SaveMaterialFile(), 1);

    // A copy or a checkout writes the files in any order.
    for (const int seconds : {3600, -3600}) {
        for (const char* ending : {".tem", ".in"})
            fs::last_write_time(base + ending, fs::last_write_time(base + ".proj") - std::chrono::seconds(seconds));
        EXPECT_EQ(Refusal(base), "") << seconds;
    }

    const std::string again = " is missing. Discretise the domain and save the project again before starting "
                              "QuarnAppFEM.";
    const struct {
        const char* what;
        std::function<void(model::CBriselDoc&)> change;
        std::string error;
    } saves[] = {
        {"a condition changed and saved before it is meshed",
         [](model::CBriselDoc& doc) {
             model::CBoundaryCondition* condition = nullptr;
             for (int e = 0; !condition && e < doc.GetEntityCount(); ++e)
                 if (!doc.GetEntity(e)->GetConditions().empty()) condition = doc.GetEntity(e)->GetConditions().front();
             ASSERT_NE(condition, nullptr);
             model::ConditionRecord record;
             condition->GetRecord(record);
             record.startValue += 1.0;
             condition->SetRecord(record);
             doc.SetModifiedFlag();
         },
         "The domain has no mesh; discretise it before the solver files are written.\nThe following files were "
         "removed, so that no solver starts on them:\n'" + base + ".tem'\n'" + base + ".in'"},
        {"a material the library lacks",
         [](model::CBriselDoc& doc) {
             ASSERT_EQ(doc.DiscretizeDomain(), 1);
             doc.SelectMaterial("Unobtainium");
         },
         ""},
        {"an analysis file that cannot be created",
         [&](model::CBriselDoc& doc) {
             ASSERT_EQ(doc.DiscretizeDomain(), 1);
             fs::remove(base + ".in");
             fs::create_directories(base + ".in/taken");
         },
         // A folder in its place is not removed: the write's failure names it, once. Nor is the
         // mesh file written, which would stand beside an analysis file of another model: the
         // earlier one goes, named.
         "Unable to open the following .in file for writing\n'" + base + ".in' (Is a directory)\nThe following file "
         "was removed, so that no solver starts on it:\n'" + base + ".tem'"},
    };
    // Opened and saved unchanged, before it is meshed: the solver files stand for the model
    // the project file holds, and stay.
    {
        saveMeshed();
        const std::string mesh = ReadFile(base + ".tem"), analysis = ReadFile(base + ".in");
        model::CBriselDoc opened;
        RecordingWindow window;
        ASSERT_EQ(opened.OpenProject(base + ".proj", window), 1);
        model::WriteReport report;
        EXPECT_EQ(opened.WriteProjectFiles(base, report), 1) << report.error;
        EXPECT_EQ(ReadFile(base + ".tem"), mesh);
        EXPECT_EQ(ReadFile(base + ".in"), analysis);
        EXPECT_EQ(Refusal(base), "");
    }
    for (const auto& save : saves) {
        saveMeshed();
        model::CBriselDoc opened;
        RecordingWindow window;
        ASSERT_EQ(opened.OpenProject(base + ".proj", window), 1) << save.what;
        save.change(opened);
        model::WriteReport report;
        EXPECT_EQ(opened.WriteProjectFiles(base, report), 0) << save.what;
        EXPECT_NE(report.error, "") << save.what;
        if (!save.error.empty()) {
            EXPECT_EQ(report.error, save.error) << save.what;
        }
        EXPECT_TRUE(FileExists(base + ".proj")) << save.what;
        EXPECT_FALSE(fs::exists(base + ".tem")) << save.what;
        EXPECT_FALSE(fs::is_regular_file(base + ".in")) << save.what;
        const std::string refused = base + ".in" + again;
        EXPECT_EQ(Refusal(base), refused) << save.what;

        // Closed and opened again, the project still has no solver files to start on.
        model::CBriselDoc reopened;
        ASSERT_EQ(reopened.OpenProject(base + ".proj", window), 1) << save.what;
        EXPECT_EQ(Refusal(reopened.m_strBasePath), refused) << save.what;
        fs::remove_all(base + ".in");
    }
    // Meshed and saved again, it starts.
    saveMeshed();
}

// The element-free Galerkin program's adaptive run goes on from its last refined mesh: its
// result file's first step is the mesh saved, so a start after it asks nothing. Saved again
// with another mesh, the run is of an earlier model, and a start asks whether to remove it.
TEST(LaunchAfterSave, AnAdaptiveRunIsAskedAboutOnlyOnceTheMeshSavedIsAnother) {
    ScopedTempDir dir;
    const std::string base = dir.Path() + "/beam";
    model::CBriselDoc beam;
    ASSERT_TRUE(quarn_gen::BuildCantilever(beam, 3.0));
    model::WriteReport report;
    ASSERT_EQ(beam.WriteProjectFiles(base, report), 1) << report.error;
    const RunResult run = RunProgram(BinaryPath("QuarnAppEFGNew"), {base + ".in"}, 120);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string fault;
    ASSERT_GT(quarn::AnalysisModel::EarlierAdaptiveSteps(base + ".out", fault), 1) << fault;
    const SolverLaunch launch = PlanSolverLaunch("QuarnAppFEM", base);
    ASSERT_EQ(launch.refusal, "");
    // Whatever the order a copy gives the files' times.
    for (const int seconds : {3600, -3600}) {
        fs::last_write_time(base + ".out", fs::last_write_time(base + ".proj") - std::chrono::seconds(seconds));
        EXPECT_TRUE(FindEarlierAdaptiveRun(launch).files.empty()) << seconds;
    }

    model::CBriselDoc finer;
    ASSERT_TRUE(quarn_gen::BuildCantilever(finer, 2.0));
    ASSERT_EQ(finer.WriteProjectFiles(base, report), 1) << report.error;
    for (const int seconds : {3600, -3600}) {
        fs::last_write_time(base + ".out", fs::last_write_time(base + ".proj") - std::chrono::seconds(seconds));
        EXPECT_FALSE(FindEarlierAdaptiveRun(launch).files.empty()) << seconds;
    }
}
