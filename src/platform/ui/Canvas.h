#pragma once
// A root of user-interface elements drawn over the game in screen space. Its rectangle is
// the screen, measured in canvas units: with a reference resolution the canvas scales so
// that the reference size fits the screen (blending between matching the width and the
// height), otherwise one unit is `scaleFactor` pixels. Canvases are drawn and hit-tested
// in ascending `sortingOrder`; equal orders keep their scene order. A disabled canvas
// component hides its subtree from drawing and pointers, as does an inactive object.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace db {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    // Zero for a constant pixel size.
    glm::vec2 referenceResolution{0.0f};
    // 0 matches the screen width to the reference width, 1 the heights, in between blends.
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;

    ~Canvas() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas rectangle in canvas units: (0,0) to screen size / scale.
    UiRect CanvasRect() const;
    bool IsRootCanvas() const;
    // The root canvas above (or at) this one.
    const Canvas& RootCanvas() const;
    // Visible: the object is active, this canvas and every canvas above are enabled.
    bool IsShown() const;

    // The size in pixels the canvases lay out against: the cameras' render size
    // (Camera::SetRenderSize), which follows the window or the headless --size.
    static glm::vec2 ScreenSize();

    // The scene's shown root canvases, sorted for drawing (back to front).
    static void SortedRootCanvases(const Scene& scene, std::vector<Canvas*>& out);

private:
    static std::vector<Canvas*>& Live();
};

} // namespace db
