/*
 * Enters the bubble component types in the component registry in a single call, each under a
 * string equal to its class name.
 */
#include "bubbles/RegisterBubbles.h"

#include "bubbles/Bubble.h"
#include "bubbles/BubbleGenerator.h"
#include "bubbles/BubbleRandomizer.h"
#include "platform/core/ComponentRegistry.h"

namespace deepbreath {

void RegisterBubblesComponents() {
    db::ComponentRegistry::Register<Bubble>("Bubble");
    db::ComponentRegistry::Register<BubbleGenerator>("BubbleGenerator");
    db::ComponentRegistry::Register<BubbleRandomizer>("BubbleRandomizer");
}

} // namespace deepbreath
