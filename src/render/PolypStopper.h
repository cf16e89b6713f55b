#pragma once
// A marker with no behaviour: a jelly leg that touches an object carrying it sticks there.
#include "platform/core/Component.h"

namespace deepbreath {

class PolypStopper : public db::Component {};

} // namespace deepbreath
