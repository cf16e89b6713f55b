#pragma once
// Removes costly decoration on weak devices. A desktop is never a phone, so `AllMobile`
// keeps the object here; the memory rule applies everywhere.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace deepbreath {

class RemoveOnLowEnd : public db::Component {
public:
    enum class Setting { AllMobile = 0, RAM512OrBelow = 1 };
    Setting removeOn = Setting::RAM512OrBelow;

    void Awake() override;
    void Fields(db::FieldVisitor& v) override;
    // Whether an object with this setting goes on a device with this much memory.
    static bool ShouldRemove(Setting setting, int systemMemoryMB, bool isPhone);
};

} // namespace deepbreath

template <> struct db::EnumTraits<deepbreath::RemoveOnLowEnd::Setting> {
    static std::span<const db::EnumEntry> Entries();
};
