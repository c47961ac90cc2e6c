#include "src/content/CompactingWalk.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace kx {
namespace {

using List = std::vector<std::shared_ptr<int>>;

List Make(std::initializer_list<int> values) {
    List list;
    for (int v : values)
        list.push_back(std::make_shared<int>(v));
    return list;
}

std::vector<int> Values(const List& list) {
    std::vector<int> out;
    for (const auto& item : list)
        out.push_back(item ? *item : -1); // -1 marks a slot left null
    return out;
}

// Walks the list, taking off the items `take` picks; `visit` runs at every item first and may add
// to the list or walk it again. Stops before an item `stop` picks.
std::vector<int> Walk(List& list, const std::function<bool(int)>& take,
                      const std::function<void(int)>& visit = {},
                      const std::function<bool(int)>& stop = {}) {
    std::vector<int> visited;
    CompactingWalk walk(list);
    while (auto* slot = walk.Current()) {
        int value = **slot;
        if (stop && stop(value)) break;
        visited.push_back(value);
        if (visit) visit(value);
        if (take(value))
            walk.Take();
        else
            walk.Keep();
    }
    return visited;
}

TEST(CompactingWalkTest, TakesOffInPlaceVisitsAppendedItemsAndStopsWithoutGaps) {
    const auto even = [](int v) { return v % 2 == 0; };
    const struct {
        const char* name;
        std::function<void(List&, int)> visit;
        std::function<bool(int)> stop;
        std::vector<int> visited;
        std::vector<int> left;
    } cases[] = {
        {"plain", nullptr, nullptr, {1, 2, 3, 4, 5}, {1, 3, 5}},
        {"appends", [](List& l, int v) { if (v == 2) l.push_back(std::make_shared<int>(7)); },
         nullptr, {1, 2, 3, 4, 5, 7}, {1, 3, 5, 7}},
        {"stops", nullptr, [](int v) { return v == 4; }, {1, 2, 3}, {1, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        List list = Make({1, 2, 3, 4, 5});
        auto visited = Walk(
            list, even, [&](int v) { if (c.visit) c.visit(list, v); }, c.stop);
        EXPECT_EQ(visited, c.visited) << c.name;
        EXPECT_EQ(Values(list), c.left) << c.name;
    }
}

TEST(CompactingWalkTest, NestedWalkSeesTheListAsIfTakenItemsWereErased) {
    List list = Make({1, 2, 3, 4, 5, 6});
    std::vector<int> inner;
    // The outer walk takes 2; at 3 a nested walk of the same list takes 5 and sees no gap.
    auto outer = Walk(
        list, [](int v) { return v == 2; },
        [&](int v) {
            if (v == 3) inner = Walk(list, [](int w) { return w == 5; });
        });
    EXPECT_EQ(inner, (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(outer, (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 4, 6}));
}

TEST(CompactingWalkTest, RestorePutsATakenItemBackInItsPlace) {
    for (bool nested : {false, true}) {
        List list = Make({1, 2, 3});
        {
            CompactingWalk walk(list);
            walk.Take(); // 1 off
            auto item = walk.Take();
            if (nested) Walk(list, [](int) { return false; }); // closes the outer walk's gap
            walk.Restore(std::move(item));
            while (walk.Current())
                walk.Keep();
        }
        EXPECT_EQ(Values(list), (std::vector<int>{2, 3})) << nested;
    }
}

} // namespace
} // namespace kx
