// Looking components up by type gives what dynamic_cast gives, also where a base sits at an
// offset inside the object (a second base class), for types that alternate on one object,
// for const lookups and for types the component is not.
#include <gtest/gtest.h>

#include "platform/core/ComponentCast.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"

namespace {

struct Hittable {
    virtual ~Hittable() = default;
    virtual int Hits() const = 0;
};
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {1, 2, 3};
};
class Plain : public db::Component {};
class Armour : public db::Component, public Padding, public Hittable {
public:
    int Hits() const override { return 7; }
};
class Shell : public db::Component, public Hittable {
public:
    int Hits() const override { return 3; }
};
class HardShell : public Shell {};

TEST(ComponentCast, AgreesWithDynamicCastAcrossTypesAndRepeats) {
    db::Scene scene;
    db::GameObject& object = scene.CreateObject("Many");
    object.AddComponent<Plain>();
    object.AddComponent<Armour>();
    object.AddComponent<HardShell>();
    object.AddComponent<Shell>();
    for (int round = 0; round < 3; ++round) { // the first round fills the answers, later ones reuse them
        for (const auto& c : object.Components()) {
            EXPECT_EQ(db::ComponentCast<Hittable>(*c), dynamic_cast<Hittable*>(c.get()));
            EXPECT_EQ(db::ComponentCast<Shell>(*c), dynamic_cast<Shell*>(c.get()));
            EXPECT_EQ(db::ComponentCast<HardShell>(*c), dynamic_cast<HardShell*>(c.get()));
            EXPECT_EQ(db::ComponentCast<Padding>(*c), dynamic_cast<Padding*>(c.get()));
        }
    }
    Armour* armour = object.GetComponent<Armour>();
    ASSERT_NE(armour, nullptr);
    Hittable* hit = object.GetComponent<Hittable>();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit, static_cast<Hittable*>(armour)); // a base not at the object's start
    EXPECT_NE(static_cast<void*>(hit), static_cast<void*>(armour));
    EXPECT_EQ(hit->Hits(), 7);
    EXPECT_EQ(object.GetComponent<HardShell>(), dynamic_cast<HardShell*>(object.Components()[2].get()));
    EXPECT_EQ(object.GetComponent<Shell>(), object.GetComponent<HardShell>()); // the first that is one
    std::vector<Hittable*> all;
    object.GetComponents<Hittable>(all);
    EXPECT_EQ(all.size(), 3u);
}

TEST(ComponentCast, ConstLookupsAndMissingTypes) {
    db::Scene scene;
    db::GameObject& object = scene.CreateObject("One");
    object.AddComponent<Plain>();
    const db::GameObject& view = object;
    EXPECT_EQ(view.GetComponent<const Plain>(), object.GetComponent<Plain>());
    EXPECT_NE(view.GetComponent<const Plain>(), nullptr);
    EXPECT_EQ(view.GetComponent<Hittable>(), nullptr);
    EXPECT_EQ(view.GetComponent<Shell>(), nullptr);
    const db::Component& plain = *object.Components()[0];
    EXPECT_EQ(db::ComponentCast<const Plain>(plain), dynamic_cast<const Plain*>(&plain));
    EXPECT_EQ(plain.TypeIndex(), object.AddComponent<Plain>().TypeIndex());
    EXPECT_NE(plain.TypeIndex(), object.AddComponent<Shell>().TypeIndex());
}

class Registered : public db::Component {};

TEST(ComponentCast, RegisteredTypesAreNumberedBeforeTheirFirstComponent) {
    db::ComponentRegistry::Register<Registered>("CastTestRegistered");
    const std::uint32_t number = db::NumberComponentType(typeid(Registered));
    db::Scene scene;
    db::GameObject& object = scene.CreateObject("One");
    EXPECT_EQ(object.AddComponent<Registered>().TypeIndex(), number);
    EXPECT_EQ(db::NumberComponentType(typeid(Registered)), number) << "asking again keeps the number";
    EXPECT_NE(object.AddComponent<Plain>().TypeIndex(), number);
}

} // namespace
