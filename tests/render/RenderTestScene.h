#pragma once
// A headless scene with a main camera for the rendering components' tests.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"

namespace deepbreath::test {

struct RenderScene {
    db::Scene scene;
    db::Camera* camera = nullptr;

    explicit RenderScene(glm::ivec2 size = {720, 1280}) {
        db::Camera::SetRenderSize(size);
        db::GameObject& camObject = scene.CreateObject("Main Camera");
        camObject.SetTag("MainCamera");
        camera = &camObject.AddComponent<db::Camera>();
        camera->orthographicSize = 5.0f;
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
};

} // namespace deepbreath::test
