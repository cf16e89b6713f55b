#include "render/WigglingSpriteManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "progression/ProgressionHandler.h"
#include "render/WigglingSprite.h"

namespace deepbreath {

WigglingSpriteManager* WigglingSpriteManager::instance = nullptr;

void WigglingSpriteManager::Fields(db::FieldVisitor& v) {
    db::Field(v, "updateFrequency", updateFrequency);
}

void WigglingSpriteManager::Awake() {
    instance = this;
    wigglers.clear();
    optimList.clear();
    wigglers.reserve(256);
    optimList.reserve(256);
}

WigglingSpriteManager::~WigglingSpriteManager() {
    if (instance == this) instance = nullptr;
}

void WigglingSpriteManager::RegisterWiggler(WigglingSprite& w) {
    optimList.push_back(&w);
    if (w.maxAngleX != 0.0f || w.maxAngleY != 0.0f || w.maxAngleZ != 0.0f) wigglers.push_back(&w);
}

void WigglingSpriteManager::Unregister(const WigglingSprite& w) {
    wigglers.erase(std::remove(wigglers.begin(), wigglers.end(), &w), wigglers.end());
    optimList.erase(std::remove(optimList.begin(), optimList.end(), &w), optimList.end());
}

int WigglingSpriteManager::CullingPeriod(float cameraSpeed) {
    int a = std::max(1, static_cast<int>(cameraSpeed));
    return 20 / a;
}

void WigglingSpriteManager::Update() {
    int64_t frame = GetScene().GetTime().FrameCount();
    ProgressionHandler* progression = ProgressionHandler::Instance();
    float speed = progression ? progression->CameraSpeed() : 0.0f;
    if (speed > 0.0f) {
        int period = CullingPeriod(speed);
        if (period != 0) {
            // This frame's slice: every period-th sprite from the frame's slot on.
            for (size_t i = static_cast<size_t>(frame % period); i < optimList.size(); i += static_cast<size_t>(period))
                optimList[i]->SetVisibility();
        }
    }
    int frequency = std::max(1, updateFrequency);
    if (frame % frequency != 0) return;
    const db::Time& time = GetScene().GetTime();
    const float t = static_cast<float>(time.GameTime());
    // Decorations that only show their sway are swayed near the view. Whether one is near
    // is checked every few passes, a slice of them per pass (the check costs about half a
    // sway), with room for how far the view may move until the next check, and a unit more.
    const db::Camera* cam = db::Camera::Main();
    const float cameraY = cam ? cam->GetTransform().Position().y : 0.0f;
    const float halfHeight = cam ? cam->orthographicSize : 0.0f;
    const float passTravel = std::fabs(speed) * time.DeltaTime() * float(frequency);
    const float margin = 1.0f + passTravel * float(kShowingPeriod);
    const std::size_t slice = static_cast<std::size_t>(swayPasses++ % kShowingPeriod);
    // A view that moved further since the last pass than its speed allowed for (it jumped,
    // sped up, shook) has every decoration checked at once.
    const bool checkAll = !viewSeen || std::fabs(cameraY - viewY) > passTravel + 0.01f;
    viewSeen = cam != nullptr;
    viewY = cameraY;
    if (!cam) {
        for (WigglingSprite* w : wigglers)
            if (w->GetGameObject().ActiveInHierarchy()) w->DoUpdate(t);
        return;
    }
    // Swaying changes no list, so the loop reads the list's bounds once.
    WigglingSprite* const* const list = wigglers.data();
    const std::size_t count = wigglers.size();
    for (std::size_t i = 0; i < count; ++i) {
        WigglingSprite* w = list[i];
        if (!w->GetGameObject().ActiveInHierarchy()) continue;
        if (checkAll || i % kShowingPeriod == slice) w->CheckShowing(cameraY, halfHeight, margin);
        if (w->Showing()) w->DoUpdate(t);
    }
}

} // namespace deepbreath
