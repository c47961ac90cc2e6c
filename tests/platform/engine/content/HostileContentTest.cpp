// Damaged, foreign and hostile files: refused with a clear error, never a crash or an object.
#include "SampleContent.h"

#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/AssetObject.h"
#include "platform/engine/content/TemplateRoot.h"

namespace kx::engine::test {
namespace {

using HostileContent = ContentTest;

// A small PNG whose image data chunk claims nearly 2 GiB: the decoder would size its buffer by it.
std::string OverlongPng() {
    // Any size would do here, because only the length field of the data chunk is changed
    // afterwards.
    std::string png = Png(4, 3);
    // A PNG chunk starts with a four-byte length and then its four-letter type, so the length
    // field sits just before the letters "IDAT".
    const size_t idat = png.find("IDAT") - 4;
    // The length is big-endian: 7f ff ff 00 is 2147483392, 256 bytes short of 2 GiB. The string
    // needs its explicit size of 4, since a plain literal would stop at the zero byte. Four bytes
    // replace four, so every other part of the file keeps its place.
    png.replace(idat, 4, std::string("\x7f\xff\xff\x00", 4));
    return png;
}

// One row of the archive table. The script has to leave its result under the fixed name
// bad.bundle, because the test opens that path whatever the row.
struct BadArchive {
    const char* name;
    const char* python; // writes bad.bundle in the current directory
    const char* error;  // part of the logged reason
};

// Each script opens bad.bundle for writing from scratch, so no row inherits bytes from the one
// before. The raw strings reach Python unchanged, which turns each doubled backslash into one. The
// huge size row patches the uncompressed size in both headers, at offset 24 of the central one and
// 22 of the local one, so the two agree on 0xFFFFFFF0, which is 4294967280. The damaged row
// changes a byte of stored data after the checksum was written.
const BadArchive kBadArchives[] = {
    {"parent entry", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('kxbundle.json', '{"format":"kx.bundle/1","name":"x","assets":[]}')
z.writestr('../evil.txt', 'x'))",
     "unsafe entry name \"../evil.txt\""},
    {"absolute entry", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('/etc/evil', 'x'))",
     "unsafe entry name \"/etc/evil\""},
    {"backslash entry", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('a\\..\\..\\evil', 'x'))",
     "unsafe entry name"},
    {"not a zip", R"(open('bad.bundle', 'w').write('just text, no archive'))", "as a zip archive"},
    {"no index", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('Assets/a.txt', 'x'))",
     "is not an asset bundle (it has no kxbundle.json)"},
    {"foreign index", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('kxbundle.json', '{"format":"kx.bundle/9","name":"x","assets":[]}'))",
     "not a bundle of format kx.bundle/1"},
    {"index lists a missing entry", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('kxbundle.json', '{"format":"kx.bundle/1","name":"x","assets":[{"path":"Assets/a.txt","type":"TextAsset"}]}'))",
     "the index lists \"Assets/a.txt\", which the archive does not hold"},
    {"index with an unsafe path", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('kxbundle.json', '{"format":"kx.bundle/1","name":"x","assets":[{"path":"../a.txt","type":"TextAsset"}]}'))",
     "unsafe asset path \"../a.txt\""},
    {"index that is not JSON", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('kxbundle.json', '{"format":')
)",
     "the bundle index is not a JSON object"},
    {"deeply nested index", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('kxbundle.json', '[' * 500000))",
     "the bundle index is not a JSON object"},
    {"index entries that are not objects", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('kxbundle.json', '{"format":"kx.bundle/1","name":"x","assets":[4]}'))",
     "needs a string \"path\" and \"type\""},
    {"huge declared size", R"(import zipfile, struct
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('kxbundle.json', '{"format":"kx.bundle/1","name":"x","assets":[]}')
z.close()
data = bytearray(open('bad.bundle', 'rb').read())
central = data.rfind(b'PK\x01\x02')
data[central + 24:central + 28] = struct.pack('<I', 0xFFFFFFF0)
local = data.find(b'PK\x03\x04')
data[local + 22:local + 26] = struct.pack('<I', 0xFFFFFFF0)
open('bad.bundle', 'wb').write(data))",
     "declares 4294967280 bytes"},
    {"compression bomb", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w', zipfile.ZIP_DEFLATED)
z.writestr('kxbundle.json', '{"format":"kx.bundle/1","name":"x","assets":[{"path":"Assets/a.txt","type":"TextAsset"}]}')
z.writestr('Assets/a.txt', bytes(64 << 20)))",
     "entry \"Assets/a.txt\" inflates from"},
    {"damaged data", R"(import zipfile
z = zipfile.ZipFile('bad.bundle', 'w')
z.writestr('kxbundle.json', '{"format":"kx.bundle/1","name":"x","assets":[]}')
z.close()
data = bytearray(open('bad.bundle', 'rb').read())
data[data.find(b'"format"')] = ord('X')
open('bad.bundle', 'wb').write(data))",
     "CRC error"},
};

// Runs each script, then opens the result both ways, blocking and asynchronous. Both have to give
// no bundle and name the same reason, so the error text of a row must occur in the log as well as
// in the request's error.
TEST_F(HostileContent, BadArchivesAreRefusedWithTheirReason) {
    for (const BadArchive& bad : kBadArchives) {
        SCOPED_TRACE(bad.name);
        RunPython(dir, bad.python);
        // Without this, a reason logged for an earlier row could satisfy the check for this one.
        log.Clear();
        EXPECT_EQ(AssetBundle::LoadFromFile((dir / "bad.bundle").string()), nullptr);
        EXPECT_TRUE(log.Contains(bad.error, LogType::Error)) << ::testing::PrintToString(log.texts());
        // No frame is run before the checks, so the result and its error have to be available as
        // soon as the request is asked for its bundle.
        auto async = AssetBundle::LoadFromFileAsync((dir / "bad.bundle").string());
        EXPECT_EQ(async->assetBundle(), nullptr);
        EXPECT_NE(async->error().find(bad.error), std::string::npos) << async->error();
    }
    // A truncated copy of a good bundle.
    std::string good = ReadFile(WriteSampleBundle(dir));
    // A zip keeps its directory of entries at the end, so the first half of the file has lost it.
    WriteFile(dir / "cut.bundle", good.substr(0, good.size() / 2));
    EXPECT_EQ(AssetBundle::LoadFromFile((dir / "cut.bundle").string()), nullptr);
    // WriteSampleBundle writes a file without loading it, so a refused bundle that stayed
    // registered would be the one to show up here.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    // RunPython works inside the test's directory, so "../evil.txt" from the first row would land
    // in that directory's parent if it were unpacked.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "evil.txt"));
}

// One row of the asset table: the file's path in the bundle, its content, the type to ask for and
// a part of the error to expect.
struct BadAsset {
    const char* path;
    // A std::string rather than a C string, because some contents are computed and some hold zero
    // bytes.
    std::string bytes;
    AssetType type;
    const char* error;
};

// Packs all the bad files into one sound bundle, then loads each by path. The faults therefore
// have to be found when an asset is loaded and not when the bundle is opened.
TEST_F(HostileContent, BadAssetFilesGiveNoObject) {
    std::string deep = R"({"name": "leaf"})";
    // A template beyond the small-file bound, of letters that hardly compress.
    std::string noise(5 << 20, 'a');
    // A fixed seed makes the same text on every run. The first step gives 1103527590; shifted
    // right by 16 that is 16838, and 16838 % 26 is 16, the letter 'q'. Unsigned arithmetic wraps,
    // so the overflow in later steps is well defined.
    uint32_t seed = 1;
    for (char& c : noise)
        c = static_cast<char>('a' + ((seed = seed * 1103515245u + 12345u) >> 16) % 26);
    // Each pass wraps the previous text in one more parent, so the leaf ends up 71 objects deep,
    // beyond the 64 named in the expected error.
    for (int i = 0; i < 70; ++i)
        deep = R"({"name": "n", "children": [)" + deep + "]}";
    // Most rows break a single rule in otherwise well-formed content. Cut.png keeps 40 bytes: 8 of
    // signature, 25 of header chunk and 7 of the next chunk, so the image size can be read but no
    // pixels. Fake.wav declares 4 bytes of content, just the word WAVE, with no chunks after it.
    // Huge.prefab carries 5242880 letters against the 4194304 allowed.
    const BadAsset bad[] = {
        {"Assets/Unknown.prefab",
         R"({"format": "kx.prefab/1", "objects": [{"name": "a", "components": [{"type": "NoSuchThing"}]}]})",
         AssetType::GameObject, "unknown component type 'NoSuchThing'"},
        {"Assets/WrongField.prefab",
         R"({"format": "kx.prefab/1", "objects": [{"name": "a", "components": [{"type": "Spinner", "fields": {"speed": "fast"}}]}]})",
         AssetType::GameObject, "Field 'speed'"},
        {"Assets/BadRef.prefab",
         R"({"format": "kx.prefab/1", "objects": [{"name": "a", "components": [{"type": "Spinner", "fields": {"target": {"ref": 99}}}]}]})",
         AssetType::GameObject, "no object with id 99"},
        {"Assets/Deep.prefab", R"({"format": "kx.prefab/1", "objects": [)" + deep + "]}",
         AssetType::GameObject, "nest deeper than 64"},
        {"Assets/TwoRoots.prefab", R"({"format": "kx.prefab/1", "objects": [{"name": "a"}, {"name": "b"}]})",
         AssetType::GameObject, "exactly one root"},
        {"Assets/Foreign.prefab", R"({"format": "other/1", "objects": [{"name": "a"}]})",
         AssetType::GameObject, "not a template of format kx.prefab/1"},
        {"Assets/Shape.prefab", R"({"format": "kx.prefab/1", "objects": [{"name": 5}]})",
         AssetType::GameObject, "\"name\" must be a string"},
        {"Assets/Cut.png", Png(8, 8).substr(0, 40), AssetType::Texture2D, "cannot be decoded"},
        {"Assets/Overlong.png", OverlongPng(), AssetType::Texture2D, "a PNG chunk runs past the end"},
        {"Assets/Fake.png", "GIF89a", AssetType::Texture2D, "not a PNG or JPEG"},
        {"Assets/Fake.wav", std::string("RIFF\x04\0\0\0WAVE", 12), AssetType::AudioClip,
         "no format and data chunks"},
        {"Assets/Fake.ogg", "OggS", AssetType::AudioClip, "not an Ogg Vorbis stream"},
        {"Assets/Huge.prefab", R"({"format": "kx.prefab/1", "objects": [{"name": ")" + noise + "\"}]}",
         AssetType::GameObject, "more than the 4194304 allowed"},
        {"Assets/Bad.mat", R"({"format": "kx.material/1", "textures": {"_MainTex": {"offset": [1]}}})",
         AssetType::Material, "\"_MainTex\" is not valid"},
    };
    BundleWriter writer("bad.bundle");
    for (const BadAsset& b : bad)
        writer.Add(b.path, b.bytes);
    std::string error;
    // The writer has to accept these contents as they are; if it failed, nothing below would be
    // tested.
    ASSERT_TRUE(writer.Write(dir / "bad.bundle", error)) << error;
    auto bundle = AssetBundle::LoadFromFile((dir / "bad.bundle").string());
    ASSERT_TRUE(bundle);
    // Counted once the bundle is open, so the comparison at the end covers just the load attempts.
    size_t assetsBefore = LiveAssetCount();
    for (const BadAsset& b : bad) {
        SCOPED_TRACE(b.path);
        log.Clear();
        EXPECT_EQ(bundle->LoadAsset(b.path, b.type), nullptr);
        EXPECT_TRUE(log.Contains(b.error, LogType::Error)) << ::testing::PrintToString(log.texts());
        // The asynchronous load is tried after the blocking one has failed on the same file, so a
        // failure must not leave something behind that a second attempt would return.
        EXPECT_EQ(bundle->LoadAssetAsync(b.path, b.type)->asset(), nullptr);
    }
    // Several templates fail after some of their objects could have been built, so this checks
    // that no partial object stays under the template root.
    EXPECT_EQ(TemplateRoot().childCount(), 0);
    EXPECT_EQ(LiveAssetCount(), assetsBefore);
}

} // namespace
} // namespace kx::engine::test
