#pragma once
// Registration of the animation component types (Animator, Animation) and asset kinds
// ("animator", "clip").
namespace db {

void RegisterAnimTypes();

} // namespace db
