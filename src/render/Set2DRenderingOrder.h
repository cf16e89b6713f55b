#pragma once
// Puts its object's renderer on a sorting layer and order before the first frame, for
// renderers whose order is not part of their own data (particles, lines).
#include <string>

#include "platform/core/Component.h"

namespace db {
class Renderer;
}

namespace deepbreath {

class Set2DRenderingOrder : public db::Component {
public:
    std::string layer = "Default";
    int orderInLayer = 0;
    db::Renderer* r = nullptr;

    void Start() override;
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath
