/*
 * Keeps a counter of marks and a list of the elements now shown, and folds both into a stamp that
 * callers compare with an earlier one. Shown and Hidden maintain the list and raise the counter,
 * while Now walks the list for the latest transform change.
 */
#include "platform/ui/UiChanges.h"

#include <algorithm>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace db::UiChanges {

namespace {
std::uint64_t marks = 0;

std::vector<const RectTransform*>& ShownElements() {
    // Room for every element of the game's interface, so that showing one does not allocate.
    static std::vector<const RectTransform*> shown = [] {
        std::vector<const RectTransform*> v;
        v.reserve(512);
        return v;
    }();
    return shown;
}
} // namespace

Stamp Now() {
    Stamp s;
    s.marks = marks;
    const auto& shown = ShownElements();
    for (const RectTransform* r : shown) s.transforms = std::max(s.transforms, r->GetTransform().ChangeStamp());
    s.shown = shown.size();
    s.screen = Canvas::ScreenSize();
    return s;
}

std::uint64_t Marks() { return marks; }

void Mark() { ++marks; }

void Shown(const RectTransform& element) {
    ++marks;
    auto& shown = ShownElements();
    if (std::find(shown.begin(), shown.end(), &element) == shown.end()) shown.push_back(&element);
}

void Hidden(const RectTransform& element) {
    auto& shown = ShownElements();
    auto it = std::find(shown.begin(), shown.end(), &element);
    // An element that was not listed leaves the counter alone, so a repeated Hidden does not alter
    // the stamp.
    if (it == shown.end()) return;
    ++marks;
    *it = shown.back();
    // The last entry has filled the gap, which loses the list's order; Now takes a maximum, so
    // order does not matter to it.
    shown.pop_back();
}

} // namespace db::UiChanges
