/*
 * Binds a set of small C++ types to Lua and checks from scripts that members, overloads and errors
 * behave as declared. SetUp registers the types on the state, base classes before derived ones,
 * and the tests then drive them through Run, Eval and ErrorOf. Run holds assertions written in
 * Lua, Eval brings one expression's value back to C++, and ErrorOf yields the message of a failing
 * chunk. The C++ types return values that reveal which function was called and with what, so a
 * wrong overload shows up as a wrong string.
 */
#include "LuaTestSupport.h"

#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace kx::lua::test {
namespace {

enum class OperationStatus { Idle = 0, Processing = 1, Success = 2, Failed = 3 };

// A base that is never bound: its field is bound as Operation's own.
struct OperationHead {
    virtual ~OperationHead() = default;
    OperationStatus status = OperationStatus::Idle;
};

class Operation : public OperationHead {
public:
    // Takes the object by reference as a plain argument, so from Lua it is called as
    // Operation.Process(op) and a wrong type is reported as argument 1, not as a bad self.
    static void Process(Operation& operation) { operation.status = OperationStatus::Processing; }
    // An empty error code means success and any other text means failure; progress goes to 1 in
    // both cases, so it does not tell them apart.
    void Finish(const std::string& errorCode) {
        error = errorCode;
        status = errorCode.empty() ? OperationStatus::Success : OperationStatus::Failed;
        progress = 1;
    }
    void Cancel() { Finish("User Cancel."); }
    bool IsDone() const { return status == OperationStatus::Success || status == OperationStatus::Failed; }
    void SetProgress(float value) { progress = value; }

    float progress = 0;
    std::string error;
};

// The virtual destructor makes the type polymorphic, so the real class of an object handed out
// through a Loadable pointer can be found at run time.
class Loadable {
public:
    virtual ~Loadable() = default;
    void Release() { --references; }
    bool IsDone() const { return progress >= 1; }
    static int UpdateLoadables() { return 7; }

    std::string pathOrURL;
    float progress = 0;
    int references = 1;
};

class Asset : public Loadable {
public:
    // Falls back to the type "Object", which lets a test see from the result that the one-argument
    // overload was chosen.
    static std::shared_ptr<Asset> Load(const std::string& path) { return Load(path, "Object"); }
    static std::shared_ptr<Asset> Load(const std::string& path, const std::string& type) {
        auto asset = std::make_shared<Asset>();
        asset->pathOrURL = path;
        asset->type = type;
        return asset;
    }
    // Handed out as its base, as the content caches do.
    static std::shared_ptr<Loadable> LoadAsLoadable(const std::string& path) { return Load(path); }
    // Accepts the base by reference, so that passing an Asset from Lua exercises the conversion
    // from derived to base.
    static std::string PathOf(const Loadable& loadable) { return loadable.pathOrURL; }

    std::string type;
};

struct Counter {
    explicit Counter(int start) : value(start) {}
    Counter(int start, int step) : value(start), step(step) {}
    // Steps first and then returns, so a counter made with 10 and 5 gives 15 on its first call.
    int Next() { return value += step; }
    int value;
    int step = 1;
};

// Static members of every flavour.
struct Settings {
    static inline int volume = 5;
    static inline std::string version = "1.0.3";
    // Returns the same object on each call, so two reads from Lua can be compared for identity.
    static std::shared_ptr<Settings> Instance() {
        static auto instance = std::make_shared<Settings>();
        return instance;
    }
    std::string label = "main";
};

struct Sound {
    // Packs the received arguments into the result, with the volume as a whole percentage: ("bgm",
    // true, 0.5) gives "bgm|loop|50".
    static std::string Play(const std::string& path, bool loop, double volume) {
        return path + "|" + (loop ? "loop" : "once") + "|" + std::to_string(static_cast<int>(volume * 100));
    }
};

// The overloads of Describe return the name of the parameter kind that was matched, which makes
// overload resolution visible to a script. There is none for Asset, so an Asset has to arrive at
// the Loadable one.
std::string Describe(bool) {
    return "boolean";
}
std::string Describe(int) {
    return "integer";
}
std::string Describe(double) {
    return "number";
}
std::string Describe(const std::string&) {
    return "string";
}
std::string Describe(std::nullptr_t) {
    return "nil";
}
std::string Describe(const LuaTable&) {
    return "table";
}
std::string Describe(const std::function<void()>&) {
    return "function";
}
std::string Describe(Operation&) {
    return "Operation";
}
std::string Describe(Loadable&) {
    return "Loadable";
}

class BindingTest : public LuaTest {
protected:
    // The order of registration matters: Asset names Loadable as its base and would be refused if
    // Loadable were not bound yet. A test below also relies on Operation being bound before
    // Loadable.
    void SetUp() override {
        EnumBuilder(L, "OperationStatus")
            .Value("Idle", OperationStatus::Idle)
            .Value("Processing", OperationStatus::Processing)
            .Value("Success", OperationStatus::Success)
            .Value("Failed", OperationStatus::Failed);
        // status is declared in OperationHead, which is not bound, yet it is registered here as a
        // member of Operation. isDone is a method in C++ but is read as a property from Lua.
        ClassBuilder<Operation>(L, "Operation")
            .Constructor<>()
            .Method("Cancel", &Operation::Cancel)
            .Method("SetProgress", &Operation::SetProgress)
            .Property("progress", &Operation::progress)
            .Property("status", &Operation::status)
            .ReadOnly("error", &Operation::error)
            .ReadOnly("isDone", &Operation::IsDone)
            .Static("Process", &Operation::Process);
        ClassBuilder<Loadable>(L, "Loadable")
            .Method("Release", &Loadable::Release)
            .Property("pathOrURL", &Loadable::pathOrURL)
            .ReadOnly("progress", &Loadable::progress)
            .ReadOnly("isDone", &Loadable::IsDone)
            .ReadOnly("references", &Loadable::references)
            .Static("UpdateLoadables", &Loadable::UpdateLoadables);
        using LoadByPath = std::shared_ptr<Asset> (*)(const std::string&);
        using LoadByType = std::shared_ptr<Asset> (*)(const std::string&, const std::string&);
        // The second template argument names the bound base, from which Asset gets members such as
        // pathOrURL and Release. Load is overloaded in C++, so a function pointer type has to pick
        // each version.
        ClassBuilder<Asset, Loadable>(L, "Asset")
            .Static("Load",
                    Overloads(static_cast<LoadByType>(&Asset::Load), static_cast<LoadByPath>(&Asset::Load)))
            .Static("LoadAsLoadable", &Asset::LoadAsLoadable)
            .Static("PathOf", &Asset::PathOf)
            .ReadOnly("type", &Asset::type);
        // The constructors are bound as the static New, chosen by the number of arguments. value
        // goes through a getter and a setter function, while step can be written but not read.
        ClassBuilder<Counter>(L, "Counter")
            .Static("New", Overloads(Ctor<Counter, int, int>{}, Ctor<Counter, int>{}))
            .Method("Next", &Counter::Next)
            .Property(
                "value", [](const Counter& c) { return c.value; }, [](Counter& c, int v) { c.value = v; })
            .WriteOnly("step", &Counter::step);
        // Instance is bound as a read-only static property, so a script reads Settings.Instance
        // without calling it, although a function runs behind it in C++.
        ClassBuilder<Settings>(L, "Settings")
            .StaticProperty("volume", &Settings::volume)
            .StaticReadOnly("version", &Settings::version)
            .StaticReadOnly("Instance", &Settings::Instance)
            .Constant("MAX_VOLUME", 10)
            .ReadOnly("label", &Settings::label);
        // C++ default arguments are not part of a function's type, so optional parameters are
        // spelled out as shorter overloads: loop defaults to true and volume to 1.
        ClassBuilder<Sound>(L, "Sound")
            .Static("Play", Overloads([](const std::string& p) { return Sound::Play(p, true, 1); },
                                      [](const std::string& p, bool loop) { return Sound::Play(p, loop, 1); },
                                      &Sound::Play));
        // The casts are needed because the bare name Describe stands for nine functions and has no
        // single address.
        ClassBuilder<Util>(L, "Util")
            .Static("Describe",
                    Overloads(static_cast<std::string (*)(bool)>(&Describe),
                              static_cast<std::string (*)(int)>(&Describe),
                              static_cast<std::string (*)(double)>(&Describe),
                              static_cast<std::string (*)(const std::string&)>(&Describe),
                              static_cast<std::string (*)(std::nullptr_t)>(&Describe),
                              static_cast<std::string (*)(const LuaTable&)>(&Describe),
                              static_cast<std::string (*)(const std::function<void()>&)>(&Describe),
                              static_cast<std::string (*)(Operation&)>(&Describe),
                              static_cast<std::string (*)(Loadable&)>(&Describe)))
            .Static("LoadPrefab", [](const std::string& name) { return name + ".prefab"; })
            .Static("Join", [](const std::string& a, const std::string& b) { return a + b; })
            .Static("Repeat",
                    [](const std::string& text, int32_t times) {
                        // The count has already been converted to int32_t by the time this runs; a
                        // zero or negative count gives an empty string.
                        std::string out;
                        for (int i = 0; i < times; ++i)
                            out += text;
                        return out;
                    })
            .Static("Sum", [](const std::vector<double>& values) {
                // The start value 0.0 fixes the sum's type as double; a plain 0 would make
                // accumulate truncate at each step.
                return std::accumulate(values.begin(), values.end(), 0.0);
            });
    }

    // Never instantiated; it only gives the free functions a class table to hang on. It may stand
    // after SetUp because member function bodies see the complete class.
    struct Util {};
};

TEST_F(BindingTest, ClassesHaveConstructorsMethodsAndStatics) {
    // Cancel ends in Finish with a text, so the status becomes Failed while isDone is true.
    // Counter.New(3) uses the default step of 1 and gives 4.
    Run(R"(
        local op = Operation.New()
        assert(op.status == OperationStatus.Idle and not op.isDone)
        Operation.Process(op)
        assert(op.status == OperationStatus.Processing)
        op:Cancel()
        assert(op.isDone and op.error == "User Cancel." and op.status == OperationStatus.Failed)
        local c = Counter.New(10, 5)
        assert(c:Next() == 15 and c.value == 15)
        assert(Counter.New(3):Next() == 4)
    )");
}

TEST_F(BindingTest, PropertiesReadAndWriteAsDeclared) {
    // Writing value and step from Lua must reach the C++ fields, as 41 plus 2 gives 43. Reading an
    // unknown member yields nil, whereas assigning one on an instance is an error, checked below.
    Run(R"(
        local op = Operation.New()
        op.progress = 0.25
        assert(op.progress == 0.25)
        op:SetProgress(0.5)
        assert(op.progress == 0.5)
        op.status = OperationStatus.Success
        assert(op.isDone)
        local c = Counter.New(1)
        c.value = 41
        c.step = 2
        assert(c:Next() == 43)
        assert(op.noSuchMember == nil)
    )");
    EXPECT_EQ(ErrorOf("Operation.New().isDone = true"), "property 'isDone' of Operation is read-only");
    EXPECT_EQ(ErrorOf("return Counter.New(1).step"), "property 'step' of Counter is write-only");
    EXPECT_EQ(ErrorOf("Operation.New().colour = 1"), "Operation has no property 'colour'");
    // The value is type-checked on assignment, and the message names the property and class where
    // a call would name an argument position.
    EXPECT_EQ(ErrorOf("Operation.New().progress = 'half'"),
              "bad value for property 'progress' of Operation (number expected, got string)");
}

TEST_F(BindingTest, StaticPropertiesConstantsAndSingletons) {
    Run(R"(
        assert(Settings.volume == 5)
        Settings.volume = 8
        assert(Settings.version == "1.0.3" and Settings.MAX_VOLUME == 10)
        assert(Settings.Instance == Settings.Instance and Settings.Instance.label == "main")
        Settings.scriptField = "kept"   -- scripts may extend a class table
        assert(Settings.scriptField == "kept")
    )");
    // The script's write must land in the C++ static itself, not in a field of the class table
    // that merely hides it.
    EXPECT_EQ(Settings::volume, 8);
    EXPECT_EQ(ErrorOf("Settings.version = '2'"), "property 'version' of Settings is read-only");
}

TEST_F(BindingTest, DerivedClassesAnswerBaseMembersAndPassAsTheBase) {
    // A new Loadable starts with one reference and zero progress, so one Release leaves 0 and
    // isDone stays false. pathOrURL is written through the derived object and read back through a
    // function that takes the base.
    Run(R"(
        local asset = Asset.Load("ui/a", "Texture")
        assert(asset.type == "Texture" and asset.pathOrURL == "ui/a")
        asset.pathOrURL = "ui/b"
        asset:Release()
        assert(asset.references == 0 and not asset.isDone)
        assert(Asset.PathOf(asset) == "ui/b")
        assert(Asset.UpdateLoadables() == 7)   -- static members are inherited
        assert(Asset.New == nil)               -- constructors are not
        -- handed out as a Loadable, still seen as the Asset it is
        assert(Asset.LoadAsLoadable("x").type == "Object")
        assert(Util.Describe(asset) == "Loadable")
    )");
}

TEST_F(BindingTest, TheStateRecordsTheBindingOrderAndRefusesASubclassBeforeItsBase) {
    // Both types are local and Lone is left unbound on purpose, so binding LoneChild on top of it
    // has to throw.
    struct Lone {};
    struct LoneChild : Lone {};
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_THROW((ClassBuilder<LoneChild, Lone>(L, "LoneChild")), std::logic_error);

    // Gives the index of a class in binding order, or -1 if it has no record.
    auto position = [&](const char* name) {
        const std::vector<ClassRecord> bound = BoundClasses(L);
        for (std::size_t i = 0; i < bound.size(); ++i)
            if (bound[i].cls->name == name) return static_cast<int>(i);
        return -1;
    };
    // Checked first because a missing class has position -1, which would pass the comparison with
    // Asset that follows.
    ASSERT_GE(position("Loadable"), 0);
    EXPECT_LT(position("Loadable"), position("Asset"));
    EXPECT_LT(position("Operation"), position("Loadable"));
    // The refused binding must not leave a record behind.
    EXPECT_EQ(position("LoneChild"), -1);
    for (const ClassRecord& bound : BoundClasses(L))
        EXPECT_FALSE(bound.extendedAfterSubclass) << bound.cls->name;

    // Reopening a class without subclasses is harmless; adding to Loadable after Asset took over
    // its members leaves Asset without the new one, and the record says so.
    ClassBuilder<Counter>(L, "Counter").Method("Again", &Counter::Next);
    ClassBuilder<Loadable>(L, "Loadable").Method("Late", &Loadable::Release);
    Run("assert(Asset.Load('a', 'T').Late == nil)");
    // Only Loadable was extended after a subclass had taken its members. Counter was reopened as
    // well but has no subclass, so its flag stays false.
    for (const ClassRecord& bound : BoundClasses(L))
        EXPECT_EQ(bound.extendedAfterSubclass, bound.cls->name == "Loadable") << bound.cls->name;
}

TEST_F(BindingTest, OverloadsResolveByArityAndType) {
    // The Play cases differ in argument count and the Describe cases only in argument type. 3 must
    // go to the integer version and 3.5 to the number version, though both are plain numbers to
    // the script.
    const struct {
        const char* call;
        const char* expected;
    } cases[] = {
        {"Sound.Play('bgm')", "bgm|loop|100"},
        {"Sound.Play('bgm', false)", "bgm|once|100"},
        {"Sound.Play('bgm', true, 0.5)", "bgm|loop|50"},
        {"Util.Describe(true)", "boolean"},
        {"Util.Describe(3)", "integer"},
        {"Util.Describe(3.5)", "number"},
        {"Util.Describe('x')", "string"},
        {"Util.Describe(nil)", "nil"},
        {"Util.Describe({})", "table"},
        {"Util.Describe(print)", "function"},
        {"Util.Describe(Operation.New())", "Operation"},
        {"Util.Describe(Asset.Load('a'))", "Loadable"},
        {"Asset.Load('a', 'Sprite').type", "Sprite"},
        {"Asset.Load('a').type", "Object"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval<std::string>(c.call), c.expected) << c.call;
}

TEST_F(BindingTest, BadArgumentsNameTheFunctionAndPosition) {
    // An overloaded function has no single position to blame, so its message lists the types of
    // the arguments passed. Calling Cancel with a dot leaves self out, which is reported as a bad
    // self and not as argument 1. 1e20 is a number but does not fit int32_t, hence a range error
    // instead of a type error.
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"Util.LoadPrefab(nil)", "bad argument #1 to 'LoadPrefab' (string expected, got nil)"},
        {"Util.Join('a')", "bad argument #2 to 'Join' (string expected, got no value)"},
        {"Operation.New():SetProgress('x')",
         "bad argument #1 to 'SetProgress' (number expected, got string)"},
        {"Operation.New().Cancel()", "calling 'Cancel' on bad self (Operation expected, got no value)"},
        {"local op = Operation.New(); op.Cancel(Asset.Load('a'))",
         "calling 'Cancel' on bad self (Operation expected, got Asset)"},
        {"Operation.Process(Asset.Load('a'))",
         "bad argument #1 to 'Process' (Operation expected, got Asset)"},
        {"Util.Repeat('a', 1e20)", "bad argument #2 to 'Repeat' (number out of range)"},
        {"Util.Sum({1, 'x'})", "bad argument #1 to 'Sum' (number expected, got string at index 2)"},
        {"Sound.Play(true)", "no overload of 'Play' matches the arguments (boolean)"},
        {"Sound.Play('a', 'b')", "no overload of 'Play' matches the arguments (string, string)"},
        {"Asset.Load()", "no overload of 'Load' matches the arguments ()"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.code), c.message) << c.code;
}

TEST_F(BindingTest, NumbersAndStringsFitLooselyWhenNothingFitsExactly) {
    // A fraction may still go to an integer parameter (truncated), a number to a string one, and
    // a numeric string to a number one (as luaL_checknumber takes it).
    EXPECT_EQ(Eval<std::string>("Util.Repeat('ab', 2.9)"), "abab");
    // Only a string that reads as a number is taken; 'x' in the next check fails with the usual
    // type message.
    EXPECT_EQ(Eval<std::string>("Util.Repeat('ab', '3')"), "ababab");
    EXPECT_EQ(ErrorOf("Util.Repeat('ab', 'x')"), "bad argument #2 to 'Repeat' (number expected, got string)");
    // None of the Play overloads takes a number first, so 7 becomes the text "7" and the
    // one-argument version supplies loop and full volume.
    EXPECT_EQ(Eval<std::string>("Sound.Play(7)"), "7|loop|100");
    // 2.5 is cut to 2 on its way to the int constructor, and one step of 1 gives 3.
    EXPECT_EQ(Eval<int>("Counter.New(2.5):Next()"), 3);
}

} // namespace
} // namespace kx::lua::test
