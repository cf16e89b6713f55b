#pragma once
// Tells whether anything that decides which element lies under a screen point may have
// changed since a moment before, so that the event system hit-tests the interface again only
// when the pointer moved or the interface under it did. What it watches: elements shown or
// hidden (an interface component enabled or disabled, its object activated, made or
// destroyed), the transforms of shown elements (moved, turned, scaled, given a new parent),
// the screen size, and the marks code leaves: a change made in play to a layout or hit-test
// field of a shown element (anchors, pivot, offsets, size, raycast target, a canvas group's
// blocking, a canvas's order or scaling) calls Mark, as the slider does when it moves its
// handle.
#include <cstddef>
#include <cstdint>

#include <glm/vec2.hpp>

namespace db {

class RectTransform;

namespace UiChanges {

struct Stamp {
    std::uint64_t marks = 0;
    std::uint64_t transforms = 0; // the latest transform change of a shown element
    std::size_t shown = 0;
    glm::vec2 screen{0.0f};
    bool operator==(const Stamp&) const = default;
};

// The interface as it stands: an unchanged stamp means an unchanged hit test.
Stamp Now();
// The marks alone (elements and canvas groups shown or hidden, and Mark calls): cheap to read.
std::uint64_t Marks();
void Mark();
// Element rectangles call these as they are enabled and disabled.
void Shown(const RectTransform& element);
void Hidden(const RectTransform& element);

} // namespace UiChanges
} // namespace db
