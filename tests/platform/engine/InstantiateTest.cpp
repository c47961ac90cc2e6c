/*
 * Checks how Instantiate copies a tree of objects, using a Unit component that has fields of many
 * kinds. The fixture builds Enemy with a child Weapon, a Unit on each, and references that point
 * inside and outside the tree. What a Unit lists in VisitFields is carried over to the copy, and
 * references into the copied tree are redirected to the new objects. Awake must come after that,
 * which hpAtAwake makes visible.
 */
#include "EngineTestSupport.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"

namespace kx::engine::test {
namespace {

// Angry is 7 and not 1, so the copy has to carry the enum's value and not its position in the
// list.
enum class Mood { Calm = 0, Angry = 7 };

struct Loot {
    std::string item;
    int32_t count = 0;
    void VisitFields(FieldVisitor& v) {
        v.Field("item", item);
        v.Field("count", count);
    }
};

class Unit : public Behaviour {
public:
    int32_t hp = 10;
    float speed = 1;
    std::string label;
    Vector3 home;
    Mood mood = Mood::Calm;
    std::vector<int32_t> path;
    std::vector<Loot> loot;
    Ref<GameObject> weapon;   // inside the tree
    Ref<Unit> buddy;          // a component inside the tree
    Ref<Transform> anchor;    // a Transform inside the tree
    Ref<GameObject> outsider; // outside the tree
    // -1 means that Awake has not run. Otherwise it holds the hp that Awake saw, which is 10 if
    // Awake came before the fields were copied and 42 if it came after.
    int hpAtAwake = -1;
    std::string notSerialized = "original";

    // This list decides what is copied. A field left out, such as notSerialized, keeps its initial
    // value in the clone.
    void VisitFields(FieldVisitor& v) override {
        v.Field("hp", hp);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("home", home);
        v.Field("mood", mood);
        v.Field("path", path);
        v.Field("loot", loot);
        v.Field("weapon", weapon);
        v.Field("buddy", buddy);
        v.Field("anchor", anchor);
        v.Field("outsider", outsider);
    }

protected:
    void Awake() override { hpAtAwake = hp; }
};

class Instantiating : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        outsider = GameObject::Create("Outsider");
        original = GameObject::Create("Enemy");
        weapon = GameObject::Create("Weapon");
        weapon->transform().SetParent(&original->transform());
        weapon->SetLayer(5);
        unit = original->AddComponent<Unit>();
        childUnit = weapon->AddComponent<Unit>();
        unit->hp = 42;
        unit->speed = 2.5f;
        unit->label = "boss";
        unit->home = {1, 2, 3};
        unit->mood = Mood::Angry;
        unit->path = {3, 1, 4};
        unit->loot = {{"sword", 1}, {"gold", 99}};
        unit->weapon = weapon;
        unit->buddy = childUnit;
        unit->anchor = &weapon->transform();
        unit->outsider = outsider;
        unit->notSerialized = "changed";
        // Closes a cycle, since unit and childUnit name each other as buddy. References can thus
        // be resolved only when both copies exist.
        childUnit->buddy = unit;
        original->transform().SetLocalPosition({7, 0, 0});
    }
    GameObject* outsider = nullptr;
    GameObject* original = nullptr;
    GameObject* weapon = nullptr;
    Unit* unit = nullptr;
    Unit* childUnit = nullptr;
};

TEST_F(Instantiating, CopiesTheTreeAndItsFieldsBeforeAwake) {
    GameObject* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Enemy(Clone)");
    auto* u = copy->GetComponent<Unit>();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->hpAtAwake, 42);
    EXPECT_EQ(u->speed, 2.5f);
    EXPECT_EQ(u->label, "boss");
    EXPECT_EQ(u->home, (Vector3{1, 2, 3}));
    EXPECT_EQ(u->mood, Mood::Angry);
    EXPECT_EQ(u->path, (std::vector<int32_t>{3, 1, 4}));
    ASSERT_EQ(u->loot.size(), 2u);
    EXPECT_EQ(u->loot[1].item, "gold");
    EXPECT_EQ(u->loot[1].count, 99);
    // The original holds changed by now, so the initial text proves that the clone was built fresh
    // and not copied as a whole.
    EXPECT_EQ(u->notSerialized, "original");
    EXPECT_EQ(copy->transform().position(), (Vector3{7, 0, 0}));
    Transform* copiedWeapon = copy->transform().Find("Weapon");
    ASSERT_NE(copiedWeapon, nullptr);
    EXPECT_EQ(copiedWeapon->gameObject()->layer(), 5);
}

// Each reference to an object or component of the tree must lead to its counterpart in the copy,
// including the child's link back to the root. outsider is not part of the tree, so both Units
// share it.
TEST_F(Instantiating, ReferencesInsideTheTreePointToTheCopiesAndOutsideOnesStay) {
    GameObject* copy = Instantiate(*original);
    auto* u = copy->GetComponent<Unit>();
    GameObject* copiedWeapon = copy->transform().Find("Weapon")->gameObject();
    EXPECT_EQ(u->weapon.Get(), copiedWeapon);
    EXPECT_EQ(u->buddy.Get(), copiedWeapon->GetComponent<Unit>());
    EXPECT_EQ(u->anchor.Get(), &copiedWeapon->transform());
    EXPECT_EQ(copiedWeapon->GetComponent<Unit>()->buddy.Get(), u);
    EXPECT_EQ(u->outsider.Get(), outsider);
    EXPECT_EQ(unit->weapon.Get(), weapon); // the original is untouched
}

TEST_F(Instantiating, UnderAParentTheLocalPlacementIsKeptAndAComponentMapsToItsCopy) {
    Transform& parent = GameObject::Create("Parent")->transform();
    parent.SetLocalPosition({100, 0, 0});
    // Given a component, Instantiate copies the object that holds it and returns the matching
    // component of the copy. The copied tree starts at Weapon, so Enemy's Unit lies outside it and
    // buddy still points to the original.
    Unit* copiedChild = Instantiate(*childUnit, &parent);
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_EQ(copiedChild->gameObject()->name(), "Weapon(Clone)");
    EXPECT_EQ(copiedChild->transform().parent(), &parent);
    EXPECT_EQ(copiedChild->buddy.Get(), unit); // outside the copied tree
}

// The copy takes over the inactive state, so Awake is put off until the first SetActive(true). The
// fields are already in place by then, which is why it sees 42.
TEST_F(Instantiating, AnInactiveOriginalGivesAnInactiveCopyThatHasNotAwoken) {
    original->SetActive(false);
    GameObject* copy = Instantiate(*original);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Unit>()->hpAtAwake, -1);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Unit>()->hpAtAwake, 42);
}

} // namespace
} // namespace kx::engine::test
