#pragma once
// Gives the text of its object the font that can show the current language, and follows
// language changes while enabled (SDL2_ttf has no fallback between fonts).
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace deepbreath {

class FontByLanguage : public db::Component {
public:
    db::Text* text = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void UpdateFont();
};

} // namespace deepbreath
