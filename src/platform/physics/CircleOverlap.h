#pragma once
// Whether two circle pieces overlap where their bodies stand: the answer of Box2D's
// b2TestOverlap to the very bit, without its general distance search (a simplex of one
// point each, then the radii), which costs ten times as much for the game's usual pair.
class b2CircleShape;
struct b2Transform;

namespace db {

bool CirclesOverlap(const b2CircleShape& a, const b2Transform& xfA, const b2CircleShape& b,
                    const b2Transform& xfB);

} // namespace db
