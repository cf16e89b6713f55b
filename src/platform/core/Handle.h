#pragma once
// Identifies a game object in its scene so that a destroyed object can be told from a live
// one: the slot's generation changes when the object goes away.
#include <cstdint>

namespace db {

struct ObjectId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool IsNone() const { return index == UINT32_MAX; }
    friend bool operator==(const ObjectId& a, const ObjectId& b) {
        return a.index == b.index && a.generation == b.generation;
    }
};

} // namespace db
