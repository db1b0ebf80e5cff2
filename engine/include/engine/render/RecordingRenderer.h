#pragma once

// A renderer that keeps every call, in order, for tests: what was drawn, with which picture,
// where, in which colour, and inside which clip.

#include <string>
#include <variant>
#include <vector>

#include "engine/render/Renderer.h"

namespace qe {

class RecordingRenderer : public Renderer {
public:
    struct ClipPush {
        Rect worldRect;
    };
    struct ClipPop {};
    using Call = std::variant<TexturedQuad, ColorQuad, TriangleMesh, ClipPush, ClipPop>;

    void drawTexturedQuad(const TexturedQuad& quad) override;
    void drawColorQuad(const ColorQuad& quad) override;
    void drawTriangles(const TriangleMesh& mesh) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;

    const std::vector<Call>& calls() const { return calls_; }
    void clear();

    // Calls of one kind, in order.
    std::vector<TexturedQuad> texturedQuads() const { return callsOf<TexturedQuad>(); }
    std::vector<ColorQuad> colorQuads() const { return callsOf<ColorQuad>(); }
    std::vector<TriangleMesh> meshes() const { return callsOf<TriangleMesh>(); }
    // The texture keys of the textured quads and meshes, in drawing order ("" for an untextured
    // mesh): the quickest way to check what a screen shows.
    std::vector<std::string> textureKeys() const;

    // Clips pushed and not yet popped.
    std::size_t clipDepth() const { return clips_.size(); }
    // The clips in force, outermost first, each already intersected with the one before it.
    const std::vector<Rect>& clipStack() const { return clips_; }
    // Pops without a push (a drawing bug the SDL renderer would also hit).
    int unbalancedPops() const { return unbalancedPops_; }

private:
    template <typename T>
    std::vector<T> callsOf() const {
        std::vector<T> out;
        for (const Call& call : calls_)
            if (const T* item = std::get_if<T>(&call)) out.push_back(*item);
        return out;
    }

    std::vector<Call> calls_;
    std::vector<Rect> clips_;
    int unbalancedPops_ = 0;
};

}  // namespace qe
