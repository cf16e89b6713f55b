/*
 * Ties the component classes of this folder to the names that scene data uses for them. The single
 * function fills the shared ComponentRegistry and keeps nothing itself, so it has to run before
 * anything looks up one of these names. A new component needs both its header included here and a
 * line in the function.
 */
#include "render/RegisterRender.h"

#include "platform/core/ComponentRegistry.h"
#include "render/AdoptedChild.h"
#include "render/AnchorToScreenEdge.h"
#include "render/BackgroundLayer.h"
#include "render/ColorHandler.h"
#include "render/HideOnAspect.h"
#include "render/HideOnPlatform.h"
#include "render/LightManager.h"
#include "render/LightTest.h"
#include "render/OffsetToAspect.h"
#include "render/ParticleSpawner.h"
#include "render/PolypStopper.h"
#include "render/PotSound.h"
#include "render/PulsatingLight.h"
#include "render/RandomizeParticleTexture.h"
#include "render/RemoveOnLowEnd.h"
#include "render/RotationBooster.h"
#include "render/ScreenSizeManager.h"
#include "render/Set2DRenderingOrder.h"
#include "render/SoundPlayer.h"
#include "render/SpriteAnimator.h"
#include "render/SubTrigger.h"
#include "render/TranslucentEffect.h"
#include "render/WaterWobble.h"
#include "render/WaterWobbleHolder.h"
#include "render/WigglingSprite.h"
#include "render/WigglingSpriteManager.h"
#include "render/WobblePath.h"
#include "render/WobbleShader.h"

namespace deepbreath {

void RegisterRenderComponents() {
    using db::ComponentRegistry;
    // The string is separate from the C++ name. A class can be renamed freely as long as its
    // string stays, while changing the string cuts off data that still uses the old one.
    ComponentRegistry::Register<SpriteAnimator>("SpriteAnimator");
    ComponentRegistry::Register<LightManager>("LightManager");
    ComponentRegistry::Register<LightTest>("LightTest");
    ComponentRegistry::Register<PulsatingLight>("PulsatingLight");
    ComponentRegistry::Register<ColorHandler>("ColorHandler");
    ComponentRegistry::Register<WaterWobbleHolder>("WaterWobbleHolder");
    ComponentRegistry::Register<WaterWobble>("WaterWobble");
    ComponentRegistry::Register<WobbleShader>("WobbleShader");
    ComponentRegistry::Register<WigglingSprite>("WigglingSprite");
    ComponentRegistry::Register<WigglingSpriteManager>("WigglingSpriteManager");
    ComponentRegistry::Register<TranslucentEffect>("TranslucentEffect");
    ComponentRegistry::Register<BackgroundLayer>("BackgroundLayer");
    ComponentRegistry::Register<AdoptedChild>("AdoptedChild");
    ComponentRegistry::Register<OffsetToAspect>("OffsetToAspect");
    ComponentRegistry::Register<HideOnAspect>("HideOnAspect");
    ComponentRegistry::Register<AnchorToScreenEdge>("AnchorToScreenEdge");
    ComponentRegistry::Register<ScreenSizeManager>("ScreenSizeManager");
    ComponentRegistry::Register<Set2DRenderingOrder>("Set2DRenderingOrder");
    // Lower case in both the class and its data name, unlike its header; the spelling must stay as
    // the data has it.
    ComponentRegistry::Register<rotationbooster>("rotationbooster");
    ComponentRegistry::Register<RemoveOnLowEnd>("RemoveOnLowEnd");
    ComponentRegistry::Register<HideOnPlatform>("HideOnPlatform");
    ComponentRegistry::Register<ParticleSpawner>("ParticleSpawner");
    ComponentRegistry::Register<PotSound>("PotSound");
    ComponentRegistry::Register<SoundPlayer>("SoundPlayer");
    ComponentRegistry::Register<SubTrigger>("SubTrigger");
    ComponentRegistry::Register<WobblePath>("WobblePath");
    // The marker classes add no behaviour but are registered like the rest, since data can name
    // them and other code can look for them on an object.
    ComponentRegistry::Register<PolypStopper>("PolypStopper");
    ComponentRegistry::Register<RandomizeParticleTexture>("RandomizeParticleTexture");
}

} // namespace deepbreath
