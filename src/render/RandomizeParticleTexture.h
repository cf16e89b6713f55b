#pragma once
// A marker kept for scene data that names it; it has no behaviour of its own.
#include "platform/core/Component.h"

namespace deepbreath {

class RandomizeParticleTexture : public db::Component {};

} // namespace deepbreath
