/*
 * Hands the url field to the platform and returns its result unchanged.
 */
#include "ui/WebLink.h"

#include "platform/app/AppControl.h"
#include "platform/core/Fields.h"

namespace deepbreath {

void WebLink::Fields(db::FieldVisitor& v) { db::Field(v, "url", url); }

bool WebLink::Open() { return db::Application::OpenURL(url); }

} // namespace deepbreath
