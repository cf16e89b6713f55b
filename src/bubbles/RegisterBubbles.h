#pragma once
// Registers the bubble component types (Bubble, BubbleGenerator, BubbleRandomizer) by name.
namespace deepbreath {
void RegisterBubblesComponents();
}
