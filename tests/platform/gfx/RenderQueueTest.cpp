/*
 * Submits sprite renderers to a render queue and checks the order of the items, how they are
 * gathered into draw calls, and which are dropped for lying outside the view. Each pass runs
 * Clear, then Submit for the active renderers, then Finish, and only after that are the items,
 * batches and indices read. Items may be drawn out of order to save a draw call only where that
 * cannot change the picture, and most tests probe that limit by placing sprites over or beside
 * each other.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/RenderQueue.h"
#include "platform/gfx/SortingLayers.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/Texture.h"

namespace db {
namespace {

struct Queue : ::testing::Test {
    Scene scene;
    Texture page{glm::ivec2(4, 4), std::vector<std::uint8_t>(64, 255)};
    // Four pixels at 4 per unit make the sprite one unit wide. Sprites left at the origin
    // therefore overlap fully, and those more than a unit apart do not touch.
    const Sprite* sprite = &Sprites::Add("q/sprite", &page, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
    Material a{"qa", "Sprite"}, b{"qb", "Sprite"};
    RenderQueue queue;

    SpriteRenderer& Add(const char* layer, int order, Material& m) {
        auto& r = scene.CreateObject("s").AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        r.sortingLayer = layer;
        r.sortingOrder = order;
        r.SetSharedMaterial(&m);
        return r;
    }
    // Starts from an empty queue, so a test can add renderers and build again without counting the
    // earlier items twice.
    void Build() {
        queue.Clear();
        for (Renderer* r : Renderer::Active()) r->Submit(queue);
        queue.Finish();
    }
    void SetUp() override { SortingLayers::Set({"Back", "Default", "Front"}); }
    // The layer list is shared by the whole process, so the next fixture must not inherit these
    // three.
    void TearDown() override { SortingLayers::Set({"Default"}); }
};

TEST_F(Queue, EqualKeysAreGroupedByMaterialSoThatTheyBatch) {
    // All ten share layer and order, which leaves the queue free to put the five of each material
    // together.
    for (int i = 0; i < 10; ++i) Add("Default", 0, i % 2 ? a : b);
    Build();
    EXPECT_EQ(queue.Batches().size(), 2u);
    EXPECT_EQ(queue.Items().size(), 10u);
}

TEST_F(Queue, OrdersThatInterleaveMaterialsCostADrawCallEach) {
    // All ten lie on top of each other with orders 0 to 9 and alternating materials. Moving one
    // next to its own kind would change what covers what, so no two can share a draw call.
    for (int i = 0; i < 10; ++i) Add("Default", i, i % 2 ? a : b);
    Build();
    EXPECT_EQ(queue.Batches().size(), 10u);
}

TEST_F(Queue, ItemsApartJoinTheBatchOfTheirKindAcrossInterleavedOrders) {
    // Side by side, never overlapping: the order between them shows nowhere.
    for (int i = 0; i < 10; ++i) Add("Default", i, i % 2 ? a : b).GetGameObject().GetTransform().SetPosition({float(i) * 3.0f, 0, 0});
    Build();
    ASSERT_EQ(queue.Batches().size(), 2u);
    // Item 0 uses b, because 0 % 2 picks the second choice, so b's batch opens the queue.
    EXPECT_EQ(queue.Batches()[0].material, &b);
    EXPECT_EQ(queue.Batches()[0].itemCount, 5u);
    EXPECT_EQ(queue.Batches()[1].itemCount, 5u);
    // Ten sprites with two triangles each: 10 * 6 = 60.
    EXPECT_EQ(queue.Indices().size(), 60u);
    // Within a batch the items keep their draw order.
    for (const DrawBatch& batch : queue.Batches())
        for (std::uint32_t k = batch.firstItem + 1; k < batch.firstItem + batch.itemCount; ++k)
            EXPECT_LT(queue.Items()[queue.BatchItems()[k - 1]].order, queue.Items()[queue.BatchItems()[k]].order);
}

TEST_F(Queue, MaterialsThatDrawWithAnotherBatchWithItHoweverTheirItemsOverlap) {
    // Three creatures on top of each other, each a glow, a body and a head in orders of its own.
    Material glow{"qglow", "Sprite"}, head{"qhead", "Sprite"};
    // Both materials now draw through a, so the queue may treat all three as one kind although
    // they overlap.
    glow.SetDrawsWith(&a);
    head.SetDrawsWith(&a);
    for (int creature = 0; creature < 3; ++creature) {
        Add("Default", creature * 3, glow);
        Add("Default", creature * 3 + 1, a);
        Add("Default", creature * 3 + 2, head);
    }
    Build();
    ASSERT_EQ(queue.Batches().size(), 1u);
    EXPECT_EQ(queue.Batches()[0].material, &a);
    EXPECT_EQ(queue.Batches()[0].itemCount, 9u);
    // Each item keeps its own material (for the values its vertices carry) and its place.
    const DrawBatch& batch = queue.Batches()[0];
    for (std::uint32_t k = batch.firstItem; k < batch.firstItem + batch.itemCount; ++k) {
        const DrawItem& item = queue.Items()[queue.BatchItems()[k]];
        // Orders were given as creature * 3 plus 0, 1 or 2, so the remainder tells which material
        // the item was added with.
        EXPECT_EQ(item.ownMaterial, item.order % 3 == 0 ? &glow : item.order % 3 == 1 ? &a : &head);
        // The orders run from 0 to 8 without a gap, so an item's position in the batch must equal
        // its order.
        EXPECT_EQ(item.order, int(k - batch.firstItem));
        EXPECT_EQ(item.vertexCount, 4u);
    }
    // A material of its own between them still splits them.
    Add("Default", 4, b);
    Build();
    // Order 4 lies in the middle of the second creature, and everything overlaps, so the batch
    // breaks into the part below b, b itself and the part above.
    EXPECT_EQ(queue.Batches().size(), 3u);
}

TEST_F(Queue, AnItemMovesBackOnlyOverItemsItDoesNotTouchAndNeverOverAScreenGrab) {
    Material grab{"qgrab", "Wobble"};
    grab.grabScreen = true;
    Add("Default", 0, a);
    Add("Default", 1, b).GetGameObject().GetTransform().SetPosition({0.5f, 0, 0}); // overlaps both
    Add("Default", 2, a).GetGameObject().GetTransform().SetPosition({0.9f, 0, 0});
    Build();
    // The third sprite spans 0.4 to 1.4 and the second 0 to 1. Joining the first sprite's batch
    // would slip the third under the second, so all three stay apart.
    EXPECT_EQ(queue.Batches().size(), 3u);
    Add("Default", 3, grab).GetGameObject().GetTransform().SetPosition({50.0f, 0, 0});
    // This b touches nothing and could otherwise join the earlier b, but that would carry it
    // across the grab, which needs everything below it drawn first. The distance of 100 units
    // makes no difference.
    Add("Default", 4, b).GetGameObject().GetTransform().SetPosition({-50.0f, 0, 0});
    Build();
    ASSERT_EQ(queue.Batches().size(), 5u);
    EXPECT_EQ(queue.Batches()[3].material, &grab);
    EXPECT_EQ(queue.Batches()[4].material, &b);
}

TEST_F(Queue, ItemsWhollyOutsideTheViewAreDroppedAndSpritesThereAreNotBuilt) {
    Add("Default", 0, a).GetGameObject().GetTransform().SetPosition({0, 0, 0});
    Add("Default", 0, a).GetGameObject().GetTransform().SetPosition({9.0f, 0, 0});   // outside
    // Reaches from 4.7 to 5.7 on both axes, so a small corner lies inside the limit of 5. The
    // sprite at 9 starts at 8.5 and is wholly outside.
    Add("Default", 0, b).GetGameObject().GetTransform().SetPosition({5.2f, 5.2f, 0}); // a corner inside
    const glm::vec2 lo{-5.0f, -5.0f}, hi{5.0f, 5.0f};
    for (bool viewFirst : {false, true}) {
        SCOPED_TRACE(viewFirst ? "view set before submitting" : "view set after submitting");
        queue.Clear();
        // Until a view is set after Clear, every position counts as inside, so nothing is dropped
        // too early.
        EXPECT_TRUE(queue.InView({100.0f, 100.0f}, {101.0f, 101.0f})); // no view yet
        if (viewFirst) queue.SetView(lo, hi);
        for (Renderer* r : Renderer::Active()) r->Submit(queue);
        if (!viewFirst) queue.SetView(lo, hi);
        queue.Finish();
        // With the view known first, the outside sprite is never submitted and 2 items remain. Set
        // later, all 3 are in the list, but the batches and the 2 * 6 = 12 indices still leave it
        // out.
        EXPECT_EQ(queue.Items().size(), viewFirst ? 2u : 3u);
        ASSERT_EQ(queue.Batches().size(), 2u);
        EXPECT_EQ(queue.Batches()[0].itemCount + queue.Batches()[1].itemCount, 2u);
        EXPECT_EQ(queue.Indices().size(), 12u);
    }
}

TEST_F(Queue, ItemsComeOutByLayerThenOrderThenCreation) {
    // Layer outranks order: this one comes last in spite of -100, and the one in Back comes first
    // in spite of 100.
    SpriteRenderer& front = Add("Front", -100, a);
    SpriteRenderer& late = Add("Default", 3, a);
    SpriteRenderer& early = Add("Default", 3, a);
    // Depth plays no part in the order: with equal layer and order, the one created first still
    // comes first.
    early.GetGameObject().GetTransform().SetPosition({0, 0, 50});
    SpriteRenderer& back = Add("Back", 100, a);
    Build();
    ASSERT_EQ(queue.Items().size(), 4u);
    EXPECT_EQ(queue.Items()[0].serial, back.Serial());
    EXPECT_EQ(queue.Items()[1].serial, late.Serial());
    EXPECT_EQ(queue.Items()[2].serial, early.Serial());
    EXPECT_EQ(queue.Items()[3].serial, front.Serial());
    // One material and one texture throughout: a single draw call.
    EXPECT_EQ(queue.Batches().size(), 1u);
    EXPECT_EQ(queue.Indices().size(), 24u);
}

TEST_F(Queue, UnknownLayersSortAsDefaultAndHiddenRenderersSubmitNothing) {
    SpriteRenderer& unknown = Add("Nowhere", 0, a);
    EXPECT_EQ(unknown.SortingLayerIndex(), SortingLayers::IndexOf("Default"));
    SpriteRenderer& hidden = Add("Default", 0, a);
    hidden.GetGameObject().SetActive(false);
    SpriteRenderer& off = Add("Default", 0, a);
    off.SetEnabled(false);
    Build();
    // Only the sprite on the unknown layer is left; an inactive object and a disabled renderer
    // each keep theirs out.
    EXPECT_EQ(queue.Items().size(), 1u);
}

} // namespace
} // namespace db
