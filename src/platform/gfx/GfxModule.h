#pragma once
// Registration of the renderer's component types (Camera, SpriteRenderer, LineRenderer,
// TrailRenderer, ParticleSystem, Light) and asset kinds ("sprite", "material").
namespace db {

void RegisterGfxTypes();

} // namespace db
