// A block of free-standing nodes for the shape-function tests: no cells, no boundary, each
// node with its own support radius.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "kernel/BlockAnalysis.h"
#include "tests/generators/MeshGenerator.h"

namespace quarn_test {

struct NodeCloud {
    quarn::AnalysisModel model;
    quarn::BlockAnalysis block;

    // One block holding the points in order (block-local number = index), every node with
    // the given support radius. The settings reach the block through its extraction.
    void Build(const std::vector<std::array<double, 2>>& points, double radius,
               int searchMode = quarn::SearchModes::kBucketRadius, double radiusScale = 1.0) {
        model.Nodes.assign(points.size(), quarn::Node());
        for (std::size_t i = 0; i < points.size(); ++i) {
            quarn::Node& n = model.Nodes[i];
            n.number = static_cast<int>(i);
            n.x = points[i][0];
            n.y = points[i][1];
            n.radius = radius;
        }
        model.NodeCount = static_cast<int>(points.size());
        model.BlockTable.assign(1, quarn::BlockTableRow());
        model.BlockTable[0].name = "Block1";
        model.MaxNodes = 200;
        model.MinNodes = 3;
        model.SearchMode = searchMode;
        model.RadiusScale = radiusScale;
        model.RbfExponent = 1.03;
        block.SetModel(&model);
        block.ExtractBlock();
    }

    // The nodes of an nx x ny grid over the unit square, interior nodes moved by up to
    // `jitter` times the spacing.
    void BuildGrid(int nx, int ny, double jitter, double radius) {
        Build(quarn_gen::RectangleMesh(1.0, 1.0, nx, ny, jitter, 7).nodes, radius);
    }

    int Count() const { return block.GetNodeCount(); }
    const quarn::Node& At(int k) const { return *block.GetNode(k); }

    // Every node whose own radius covers (x, y), in block order.
    std::vector<int> Covering(double x, double y) const {
        std::vector<int> out;
        for (int k = 0; k < Count(); ++k)
            if (std::hypot(At(k).x - x, At(k).y - y) < At(k).radius) out.push_back(k);
        return out;
    }

    // The `count` nodes nearest to (x, y), nearest first.
    std::vector<int> Nearest(double x, double y, int count) const {
        std::vector<int> out(static_cast<std::size_t>(Count()));
        std::iota(out.begin(), out.end(), 0);
        std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
            return std::hypot(At(a).x - x, At(a).y - y) < std::hypot(At(b).x - x, At(b).y - y);
        });
        out.resize(static_cast<std::size_t>(count));
        return out;
    }
};

}  // namespace quarn_test
