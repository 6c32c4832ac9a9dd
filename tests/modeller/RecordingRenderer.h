// A renderer that keeps every call, so tests can check geometry, colours and draw order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "modeller/model/Renderer.h"

using namespace brisel::model;

// Stands in for the renderer by turning each call into a RenderCall appended to `calls` in the
// order made, so a test can replay what was drawn. Each kind fills only its own fields and leaves
// the rest at their defaults. A width set is both recorded as its own Width call and kept in
// width_, which stamps every later Line and answers GetLineWidth. Count and Of filter the record
// by kind.
struct RenderCall {
    enum Kind { Color, Line, Strip, Loop, Point, Stipple, StippleOn, StippleOff, Width, Text };
    Kind kind = Color;
    std::vector<RenderVertex> vertices;  // Line: two; Strip/Loop: all; Point/Text: one
    double r = 0.0, g = 0.0, b = 0.0;    // Color
    double width = 0.0;                  // Width; also the width in force for a Line
    int factor = 0;                      // Stipple
    unsigned short pattern = 0;          // Stipple
    std::string text;                    // Text

    static RenderCall Make(Kind kind, std::vector<RenderVertex> vertices = {}) {
        RenderCall call;
        call.kind = kind;
        call.vertices = std::move(vertices);
        return call;
    }
};

class RecordingRenderer : public Renderer {
public:
    void SetColor(double red, double green, double blue) override {
        RenderCall call = RenderCall::Make(RenderCall::Color);
        call.r = red;
        call.g = green;
        call.b = blue;
        calls.push_back(call);
    }
    void DrawLine(const RenderVertex& from, const RenderVertex& to) override {
        RenderCall call = RenderCall::Make(RenderCall::Line, {from, to});
        // The width in force at drawing time is copied in, so a test can tell a thick line from a
        // thin one without tracing back to the last Width call.
        call.width = width_;
        calls.push_back(call);
    }
    void DrawStrip(const std::vector<RenderVertex>& vertices) override {
        calls.push_back(RenderCall::Make(RenderCall::Strip, vertices));
    }
    void DrawLoop(const std::vector<RenderVertex>& vertices) override {
        calls.push_back(RenderCall::Make(RenderCall::Loop, vertices));
    }
    void DrawPoint(const RenderVertex& at) override { calls.push_back(RenderCall::Make(RenderCall::Point, {at})); }
    void SetLineStipple(int factor, unsigned short pattern) override {
        RenderCall call = RenderCall::Make(RenderCall::Stipple);
        call.factor = factor;
        call.pattern = pattern;
        calls.push_back(call);
    }
    void EnableLineStipple(bool on) override {
        calls.push_back(RenderCall::Make(on ? RenderCall::StippleOn : RenderCall::StippleOff));
    }
    double GetLineWidth() const override { return width_; }
    void SetLineWidth(double width) override {
        // Stored before it is recorded so that GetLineWidth and later DrawLine calls see it:
        // SetLineWidth(3) followed by DrawLine records a Line of width 3.
        width_ = width;
        RenderCall call = RenderCall::Make(RenderCall::Width);
        call.width = width;
        calls.push_back(call);
    }
    void DrawRasterText(const RenderVertex& at, const std::string& text) override {
        RenderCall call = RenderCall::Make(RenderCall::Text, {at});
        call.text = text;
        calls.push_back(call);
    }

    int Count(RenderCall::Kind kind) const {
        int n = 0;
        for (const auto& call : calls) n += call.kind == kind;
        return n;
    }
    // Copies of the matching calls, still in the order they were made.
    std::vector<RenderCall> Of(RenderCall::Kind kind) const {
        std::vector<RenderCall> out;
        for (const auto& call : calls)
            if (call.kind == kind) out.push_back(call);
        return out;
    }

    std::vector<RenderCall> calls;

private:
    // Starts at 1.0, so a Line drawn before any SetLineWidth records width 1.
    double width_ = 1.0;
};
