/*
 * Checks how a child's local and world placement follow from its parent, and what SetParent and
 * the sibling calls do to the hierarchy. The tests build small trees with GameObject::Create and
 * read the result back through the Transform getters. The last one watches a component's journal
 * instead, since changing parents can also change whether an object is active.
 */
#include "EngineTestSupport.h"

#include "platform/engine/GameObject.h"

namespace kx::engine::test {
namespace {

using Transforms = EngineTest;

// The tolerance absorbs float rounding from the rotations. Failures are reported inside this
// helper, so the values in the message tell which call failed.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(Transforms, WorldAndLocalFollowTheParentsPositionRotationAndScale) {
    Transform& parent = GameObject::Create("Parent")->transform();
    Transform& child = GameObject::Create("Child")->transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetParent(&parent, false);
    child.SetLocalPosition({1, 0, 0});

    ExpectNear(child.position(), {10, 0, -2}); // +x turned 90 degrees about y points to -z
    ExpectNear(child.eulerAngles(), {0, 90, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint({10, 0, -2}), {1, 0, 0});

    // The way back to local space: (10, 4, 0) less the parent's (10, 0, 0) is (0, 4, 0), the turn
    // about y leaves it alone, and the scale of 2 halves it.
    child.SetPosition({10, 4, 0});
    ExpectNear(child.localPosition(), {0, 2, 0});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
    Transform& parent = GameObject::Create("Parent")->transform();
    Transform& child = GameObject::Create("Child")->transform();
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    child.SetLocalPosition({1, 2, 3});

    // By default the world position stays, so the local one is recomputed: (1, 2, 3) less (5, 0,
    // 0) is (-4, 2, 3), which turned back by 90 degrees about z gives (2, 4, 3).
    ASSERT_TRUE(child.SetParent(&parent));
    ExpectNear(child.position(), {1, 2, 3});
    ASSERT_TRUE(child.SetParent(nullptr, false));
    ExpectNear(child.position(), child.localPosition());
    EXPECT_EQ(parent.childCount(), 0);
}

TEST_F(Transforms, AnObjectCannotBecomeItsOwnDescendant) {
    Transform& a = GameObject::Create("A")->transform();
    Transform& b = GameObject::Create("B")->transform();
    b.SetParent(&a);
    // Each refused call returns false and logs one error, hence the count of two below; a keeps no
    // parent.
    EXPECT_FALSE(a.SetParent(&b));
    EXPECT_FALSE(a.SetParent(&a));
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(Transforms, ChildrenKeepTheirOrderAndSiblingIndicesMoveThem) {
    Transform& root = GameObject::Create("Root")->transform();
    std::vector<Transform*> kids;
    for (const char* name : {"a", "b", "c"}) {
        kids.push_back(&GameObject::Create(name)->transform());
        kids.back()->SetParent(&root);
    }
    // The order goes from a, b, c to c, a, b. Index 1 is where a then stands already, so the next
    // call keeps that order.
    kids[2]->SetAsFirstSibling();
    kids[0]->SetSiblingIndex(1);
    std::string order;
    for (int i = 0; i < root.childCount(); ++i)
        order += root.GetChild(i)->name();
    EXPECT_EQ(order, "cab");
    EXPECT_EQ(kids[1]->GetSiblingIndex(), 2);
    // One past the last child gives null.
    EXPECT_EQ(root.GetChild(3), nullptr);
}

TEST_F(Transforms, MovingUnderAnInactiveParentDisablesAndMovingOutEnables) {
    GameObject* inactive = GameObject::Create("Off");
    inactive->SetActive(false);
    GameObject* go = GameObject::Create("Go");
    go->AddComponent<Recorder>();
    // Drops the events from adding the component, so that the next journal holds just what
    // reparenting caused.
    TakeJournal();
    go->transform().SetParent(&inactive->transform());
    EXPECT_EQ(TakeJournal(), (Events{"Go:OnDisable"}));
    go->transform().SetParent(nullptr);
    EXPECT_EQ(TakeJournal(), (Events{"Go:OnEnable"}));
}

} // namespace
} // namespace kx::engine::test
