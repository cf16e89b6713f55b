#pragma once
// Registers the head and boss component types (Head, Boss, BossBubbleStream) by name.
namespace deepbreath {
void RegisterBossComponents();
}
