/*
 * Checks the wrappers that give a bare list or dictionary a JSON object form. A list is stored
 * under target; a dictionary becomes two parallel arrays, keys and values, which are joined by
 * index on reading and rebuilt on writing.
 */
#include "src/scriptbridge/Serialization.h"

#include "platform/engine/JsonUtility.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

struct PackageRecord {
    std::string pkgId;
    std::string pkgName;
    std::vector<std::string> relations;
    int32_t refCount = 0;
    void VisitFields(engine::FieldVisitor& v) {
        v.Field("pkgId", pkgId);
        v.Field("pkgName", pkgName);
        v.Field("relations", relations);
        v.Field("refCount", refCount);
    }
};

template <class T> void FromJson(const char* json, T& value) {
    std::string error;
    // The assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(engine::JsonUtility::FromJsonOverwrite(json, value, &error)) << error;
}

TEST(SerializationTest, ListReadsAndWritesTheTargetArray) {
    Serialization<PackageRecord> data;
    // The second record leaves out relations, which then stays empty.
    FromJson(R"({"target":[{"pkgId":"p1","pkgName":"Main","relations":["p2"],"refCount":0},
                           {"pkgId":"p2","pkgName":"Common"}]})",
             data);
    ASSERT_EQ(data.ToList().size(), 2u);
    EXPECT_EQ(data.ToList()[0].relations, std::vector<std::string>{"p2"});
    EXPECT_EQ(data.ToList()[1].pkgName, "Common");
    EXPECT_TRUE(data.ToList()[1].relations.empty());

    Serialization<int32_t> numbers(std::vector<int32_t>{3, 1});
    EXPECT_EQ(engine::JsonUtility::ToJson(numbers), R"({"target":[3,1]})");
}

TEST(SerializationTest, DictionaryPairsKeysAndValuesByIndexInEnumerationOrder) {
    Serialization<std::string, int32_t> data;
    // Three keys meet two values, so pairing stops at the shorter array and c is dropped.
    // Insertion order is kept, not sorted, so b stays ahead of a.
    FromJson(R"({"keys":["b","a","c"],"values":[2,1]})", data);
    const auto& dict = data.ToDictionary();
    ASSERT_EQ(dict.size(), 2u);
    EXPECT_EQ(*dict.Find("b"), 2);
    EXPECT_EQ(*dict.Find("a"), 1);
    EXPECT_FALSE(dict.ContainsKey("c"));

    // The returned reference is live, so z reaches the output; c is missing there because the
    // arrays come from the dictionary.
    data.ToDictionary()["z"] = 26;
    EXPECT_EQ(engine::JsonUtility::ToJson(data), R"({"keys":["b","a","z"],"values":[2,1,26]})");
}

} // namespace
} // namespace kx
