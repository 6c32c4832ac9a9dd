// The descriptions of the element-free Galerkin programs.
#include "solvers/efg/EfgPrograms.h"

#include <cstdio>

#include "approximation/MeshfreeSetUp.h"
#include "approximation/PlasticAnalysis.h"
#include "kernel/Codes.h"
#include "kernel/ProgramFiles.h"
#include "solvers/efg/BucketEfgBlock.h"

namespace quarn {

namespace {

// The error both programs aim at; the kernel's adaptive programs take theirs from a file.
constexpr double kEfgAllowableError = 1.0e-4;

AdaptiveRules EfgAdaptiveRules() {
    AdaptiveRules r;
    r.meshFileSteps = AdaptiveRules::MeshFileSteps::kStepZeroOnly;
    r.scaleSpacing = false;
    r.stepLimit = AdaptiveRules::StepLimit::kAboveMax;
    r.fixedMaxSteps = kEfgRefinementSteps;
    r.lastStepRefiningGrowth = 2;
    r.newlineAfterPass = true;
    r.divergenceAdvice = false;
    return r;
}

// The model of both programs: every read (the first, each refined mesh and the plastic
// follow-on's) turns the loops that have the body on their right, so that a loop listed
// either way gives the same corners, supports and answer.
class EfgModel : public AnalysisModel {
public:
    int ReadInput() override {
        if (!AnalysisModel::ReadInput()) return 0;
        approx::OrientLoops(*this);
        return 1;
    }
};

// The model of the candidate-list program: its reader builds the candidate lists of the
// support search right after the mesh, at every step and for the plastic follow-on. A list
// that stays short has been reported; the search then works with the nodes there are.
class CandidateListModel : public EfgModel {
public:
    int ReadInput() override {
        if (!EfgModel::ReadInput()) return 0;
        if (SearchMode == SearchModes::kCandidateLists) BuildCandidateLists();
        return 1;
    }
};

// What both programs share; `settings` are the approximation's.
SolverProgram EfgProgram(const approx::MeshfreeSettings& settings, const AdaptiveRules& rules) {
    SolverProgram p;
    // Both programs name their files alike.
    NameProgramFiles(p, "QuarnAppEFGold");
    p.echoArgumentOnInputFailure = false;
    p.blankLineBeforeEnd = false;
    p.analysesPlasticity = true;
    p.appliesGravity = true;
    p.stem = SolverProgram::Stem::kRefinementStep;
    p.pauseAfterUsage = false;
    p.pauseAtEnd = false;
    p.settings = [settings](AnalysisModel& m) {
        settings.ApplyTo(m);
        m.AllowableError = kEfgAllowableError;
        m.MaxRefinementSteps = kEfgRefinementSteps;
        m.ShortSupportMessages = true;
        m.EfgEnergyNormLines = true;
    };
    p.analyse = AdaptiveAnalysis(rules);
    p.followOn = [rules](SolverRun& run) { return PlasticFollowOn(run, rules); };
    return p;
}

}  // namespace

AdaptiveRules BucketEfgAdaptiveRules() {
    AdaptiveRules r = EfgAdaptiveRules();
    r.prepare = [](BlockAnalysis& b) { return static_cast<BucketEfgBlock&>(b).Prepare(); };
    r.estimate = [](BlockAnalysis& b, double& ratio) {
        BucketEfgBlock& block = static_cast<BucketEfgBlock&>(b);
        const int code = block.ErrorEstimate();
        ratio = block.ErrorRatio;
        return code;
    };
    r.trustIntegration = [](BlockAnalysis& b) { return b.TrustFinerIntegration(); };
    r.stopHeading = "Refinement process is stopped  ";
    return r;
}

AdaptiveRules CandidateEfgAdaptiveRules() {
    AdaptiveRules r = EfgAdaptiveRules();
    r.prepare = [](BlockAnalysis& b) { return b.PrepareMeshfree(); };
    r.estimate = [](BlockAnalysis& b, double& ratio) { return b.ErrorEstimate(ratio); };
    r.stopHeading = "Refinement process is stopped ";
    return r;
}

SolverProgram BucketEfgProgram() {
    // Supports by the bucket grid over the nodes' radii, six nodes at least; the estimate
    // recovers its centroid solution by moving least squares (method code 1).
    approx::MeshfreeSettings s;
    s.methodCode = MethodCodes::kMlsScan;
    s.searchMode = SearchModes::kBucketRadius;
    s.minNodes = 6;
    SolverProgram p = EfgProgram(s, BucketEfgAdaptiveRules());
    p.makeModel = [] { return std::make_unique<EfgModel>(); };
    p.makeBlock = [] { return std::make_unique<BucketEfgBlock>(); };
    return p;
}

SolverProgram CandidateEfgProgram() {
    SolverProgram p = EfgProgram(approx::MeshfreeSettings(), CandidateEfgAdaptiveRules());
    p.makeModel = [] { return std::make_unique<CandidateListModel>(); };
    // Its integration points take the weights of the candidate lists, as its loads, penalty
    // terms and nodal stresses do.
    p.settings = [common = p.settings](AnalysisModel& m) {
        common(m);
        m.CandidateEfgShapes = true;
    };
    return p;
}

bool PlasticFollowOn(SolverRun& run, const AdaptiveRules& rules) {
    AnalysisModel& model = run.Model();
    if (!model.PlasticFlag) return true;
    model.Release();
    if (!model.ReadInput() || !model.SetUp()) {
        std::printf("Error: the plastic analysis cannot read the mesh of the last step \"%s\" again.\n",
                    model.FileNames[AnalysisModel::kMeshFile].c_str());
        return false;
    }
    PlasticAnalysis plastic;
    for (std::unique_ptr<BlockAnalysis>& block : run.Blocks()) {
        block->SetModel(&model);
        if (!rules.prepare(*block) || !plastic.SetUp(block.get()) || !plastic.RunPlastic()) return false;
    }
    return true;
}

}  // namespace quarn
