#pragma once
// The ending screen's link to the game's web page. The address is data (`url`, set in the
// scene) and goes through Application::OpenURL, which opens only http:// and https://
// addresses, so a scene can never make the game launch a local file or program.
#include <string>

#include "platform/core/Component.h"

namespace deepbreath {

class WebLink : public db::Component {
public:
    std::string url;

    void Fields(db::FieldVisitor& v) override;
    // False when the address was refused or could not be opened.
    bool Open();
};

} // namespace deepbreath
