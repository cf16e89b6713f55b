/*
 * Copies a layer name and an order onto the object's renderer in Start; changing the fields
 * afterwards does not reach the renderer.
 */
#include "render/Set2DRenderingOrder.h"

#include "platform/core/Fields.h"
#include "platform/gfx/Renderer.h"

namespace deepbreath {

void Set2DRenderingOrder::Fields(db::FieldVisitor& v) {
    db::Field(v, "layer", layer);
    db::Field(v, "orderInLayer", orderInLayer);
}

void Set2DRenderingOrder::Start() {
    r = GetComponent<db::Renderer>();
    if (!r) return;
    r->sortingLayer = layer;
    r->sortingOrder = orderInLayer;
}

} // namespace deepbreath
