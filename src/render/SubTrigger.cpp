/*
 * Hands the host reference to the field visitor under "host".
 */
#include "render/SubTrigger.h"

#include "platform/core/Fields.h"

namespace deepbreath {

void SubTrigger::Fields(db::FieldVisitor& v) { db::Field(v, "host", host); }

} // namespace deepbreath
