// Malformed scene and template data: each case must give a DataError that names the file,
// the JSON pointer of the fault and what was expected, and must leave nothing behind.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/TempFolder.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/DataComponents.h"
#include "platform/data/SceneLoader.h"

using namespace dbtest;

namespace {

// One bad input and the error it must give. The pointer is compared whole and holds a line and
// column when the text is not JSON at all, since there is no tree to point into. The fragment
// needs only to occur somewhere in the problem text, so the full wording can change without
// breaking the case.
struct BadData {
    const char* name;
    std::string json;
    std::string pointer;
    std::string fragment;
};

// GoogleTest prints the parameter of a failing case through this; without it the report would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadData& d) { return out << d.name; }

// The text before the body is 13 characters long, so the body starts at column 14, and the columns
// expected in the cases count from there. The body may hold several objects separated by commas.
std::string Obj(const std::string& body) { return R"({"objects": [)" + body + "]}"; }
// Wraps fields in a component of an object named A, which reference cases can then point to. The
// given text follows the type key directly, so it needs no leading comma.
std::string Comp(const std::string& fields) {
    return Obj(R"({"name": "A", "components": [{"type": "Everything", )" + fields + "}]}");
}
// The place of the component that Comp builds; cases append the key at fault to it.
const std::string kComp = "/objects/0/components/0";

class MalformedScene : public ::testing::TestWithParam<BadData> {
protected:
    void SetUp() override {
        RegisterDataTestComponents();
        // Templates are shared by the whole process, so they are cleared before and after each
        // test. Otherwise a template remembered from an earlier test could answer for a file in
        // this test's new folder.
        db::Templates::Clear();
        // Template names are looked up below this root, so it has to point at the test's folder
        // before a scene is loaded.
        db::AssetPaths::SetRoot(folder.Path());
        // A sound template for the case that overrides it wrongly. Its label is the word searched
        // for in the log to show that no part of a rejected scene ran.
        folder.Write("templates/Good.json", R"({"components": [{"type": "Recorder", "label": "good"}]})");
        EventLog::Shared().Clear();
    }
    void TearDown() override { db::Templates::Clear(); }
    TempFolder folder;
};

TEST_P(MalformedScene, IsADataErrorNamingFilePointerAndExpectation) {
    const BadData& d = GetParam();
    std::string file = folder.Write("bad.json", d.json);
    db::Scene scene;
    // An object that was there before the load. It must survive the failure, so the counts at the
    // end are 1 rather than 0, which also catches cleaning up too much.
    scene.CreateObject("Existing");
    // A plain try block instead of EXPECT_THROW, because the file, the place and the problem
    // carried by the exception are examined one by one.
    try {
        db::LoadScene(scene, file);
        // FAIL ends the test here, so the checks below run only after a DataError was caught.
        FAIL() << "loaded without an error";
    } catch (const db::DataError& e) {
        EXPECT_EQ(e.File(), file);
        EXPECT_EQ(e.Where(), d.pointer);
        EXPECT_NE(e.Problem().find(d.fragment), std::string::npos) << "problem: " << e.Problem();
        std::string what = e.what();
        EXPECT_NE(what.find(file), std::string::npos) << what;
        EXPECT_NE(what.find(d.pointer.empty() ? "/" : d.pointer), std::string::npos) << what;
    }
    // Nothing half-built stays behind, and nothing of it ran.
    for (const std::string& line : EventLog::Shared().Lines()) EXPECT_EQ(line.find("good"), std::string::npos) << line;
    // The frame gives a leftover object the chance to wake and write to the log before the counts
    // and the log are checked.
    scene.Frame(0.02f);
    EXPECT_EQ(scene.ObjectCount(), 1u);
    EXPECT_EQ(scene.Roots().size(), 1u);
    // The scene's building state has to end on the error path as well, not just after a successful
    // load.
    EXPECT_FALSE(scene.Building());
    EXPECT_TRUE(EventLog::Shared().Lines().empty());
}

// A slash inside a key is written ~1 in a JSON pointer, so the key a/b is reported as a~1b. The
// large integers guard against narrowing: 3000000000 exceeds 2147483647, 18446744073709551615
// would turn into -1 if cut to 32 bits, and 18446744073709551617 would wrap to 1 and pass for
// true. In the first case the stray brace is character 14, right after the opening bracket. Some
// cases fail late, such as a reference to a missing object or a fault in the second object, and
// these test that sound parts already read are dropped too.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScene,
    ::testing::Values(
        BadData{"NotJson", R"({"objects": [})", "line 1, column 14", "not valid JSON"},
        BadData{"NotJsonLaterLine", "{\n\"objects\": [\n  {\"name\": \"A\",}\n]}", "line 3, column 16",
                "not valid JSON"},
        BadData{"NumberOverflow", Obj(R"({"position": [1e999, 0]})"), "line 1, column 28", "not valid JSON"},
        BadData{"EmptyFile", "", "line 1, column 1", "not valid JSON"},
        BadData{"RootNotObject", "[]", "", "expected a scene"},
        BadData{"ObjectsNotArray", R"({"objects": {}})", "/objects", "expected an array of objects"},
        BadData{"ObjectsMissing", R"({})", "/objects", "expected an array of objects"},
        BadData{"UnknownSceneKey", R"({"objects": [], "extra": 1})", "/extra", "unknown scene key \"extra\""},
        BadData{"ObjectNotObject", Obj("5"), "/objects/0", "expected an object description"},
        BadData{"UnknownObjectKey", Obj(R"({"nmae": "A"})"), "/objects/0/nmae", "unknown object key \"nmae\""},
        BadData{"KeyWithSlash", Obj(R"({"a/b": 1})"), "/objects/0/a~1b", "unknown object key"},
        BadData{"NameNotString", Obj(R"({"name": 3})"), "/objects/0/name", "expected a string"},
        BadData{"TagNotString", Obj(R"({"tag": null})"), "/objects/0/tag", "expected a string"},
        BadData{"ActiveNotBool", Obj(R"({"active": "yes"})"), "/objects/0/active", "expected true or false"},
        BadData{"PositionTooShort", Obj(R"({"position": [1]})"), "/objects/0/position",
                "expected an array of 2 to 3 numbers"},
        BadData{"PositionNotNumbers", Obj(R"({"position": [1, "a"]})"), "/objects/0/position",
                "expected an array of 2 to 3 numbers"},
        BadData{"RotationWrong", Obj(R"({"rotation": "x"})"), "/objects/0/rotation", "expected an array of 3 numbers"},
        BadData{"ScaleTooLong", Obj(R"({"scale": [1, 2, 3, 4]})"), "/objects/0/scale", "2 to 3 numbers"},
        BadData{"ComponentsNotArray", Obj(R"({"components": {}})"), "/objects/0/components",
                "expected an array of components"},
        BadData{"ComponentWithoutType", Obj(R"({"components": [{"typ": "X"}]})"), kComp, "expected a component"},
        BadData{"UnknownComponentType", Obj(R"({"components": [{"type": "NoSuch"}]})"), kComp + "/type",
                "unknown component type \"NoSuch\""},
        BadData{"EnabledNotBool", Comp(R"("enabled": "no")"), kComp + "/enabled", "expected true or false"},
        BadData{"UnknownField", Comp(R"("cuont": 1)"), kComp + "/cuont", "unknown field \"cuont\""},
        BadData{"IntFraction", Comp(R"("count": 1.5)"), kComp + "/count", "expected a whole number"},
        BadData{"IntTooBig", Comp(R"("count": 3000000000)"), kComp + "/count", "32-bit range"},
        BadData{"IntHugeUnsigned", Comp(R"("count": 18446744073709551615)"), kComp + "/count", "32-bit range"},
        BadData{"BoolHugeUnsigned", Comp(R"("flag": 18446744073709551617)"), kComp + "/flag", "expected true or false"},
        BadData{"EnumHugeUnsigned", Comp(R"("mood": 18446744073709551615)"), kComp + "/mood", "expected one of"},
        BadData{"IntString", Comp(R"("count": "3")"), kComp + "/count", "expected a whole number, found string"},
        BadData{"BoolString", Comp(R"("flag": "true")"), kComp + "/flag", "expected true or false"},
        BadData{"BoolTwo", Comp(R"("flag": 2)"), kComp + "/flag", "expected true or false"},
        BadData{"FloatWord", Comp(R"("speed": "fast")"), kComp + "/speed", "expected a number"},
        BadData{"StringNumber", Comp(R"("title": 5)"), kComp + "/title", "expected a string"},
        BadData{"Vec2Long", Comp(R"("v2": [1, 2, 3])"), kComp + "/v2", "expected an array of 2 numbers"},
        BadData{"Vec4Short", Comp(R"("v4": [1, 2, 3])"), kComp + "/v4", "expected an array of 4 numbers"},
        BadData{"ColourHexShort", Comp(R"("tint": "#12345")"), kComp + "/tint", "expected a colour"},
        BadData{"ColourArrayShort", Comp(R"("tint": [1, 1])"), kComp + "/tint", "expected a colour [r, g, b, a]"},
        BadData{"ColourArrayWords", Comp(R"("tint": [1, 1, "x"])"), kComp + "/tint", "numbers"},
        BadData{"CurveString", Comp(R"("curve": "x")"), kComp + "/curve", "expected a curve"},
        BadData{"CurveKeyShort", Comp(R"("curve": {"keys": [[0, 1], [0]]})"), kComp + "/curve/keys/1",
                "expected a key"},
        BadData{"CurveKeyWords", Comp(R"("curve": {"keys": [[0, "a"]]})"), kComp + "/curve/keys/0", "numbers"},
        BadData{"CurveBadWrap", Comp(R"("curve": {"keys": [], "postWrap": "bounce"})"), kComp + "/curve/postWrap",
                "expected \"clamp\", \"loop\" or \"pingPong\""},
        BadData{"CurveUnknownKey", Comp(R"("curve": {"keys": [], "wrap": 1})"), kComp + "/curve/wrap",
                "unknown field \"wrap\""},
        BadData{"EnumUnknownName", Comp(R"("mood": "Happy")"), kComp + "/mood",
                "expected one of \"Calm\", \"Angry\""},
        BadData{"EnumUnknownValue", Comp(R"("mood": 3)"), kComp + "/mood", "expected one of"},
        BadData{"ReferenceNotString", Comp(R"("target": 5)"), kComp + "/target", "expected the path of an object"},
        BadData{"ReferenceNowhere", Comp(R"("target": "Nowhere/Else")"), kComp + "/target",
                "no object at \"Nowhere/Else\""},
        BadData{"ReferenceLacksComponent", Comp(R"("buddy": "A")"), kComp + "/buddy", "lacks the component"},
        BadData{"AssetNotString", Comp(R"("prefab": 5)"), kComp + "/prefab", "expected the name of a template"},
        BadData{"AssetUnknown", Comp(R"("prefab": "Missing")"), kComp + "/prefab", "unknown template \"Missing\""},
        BadData{"ListNotArray", Comp(R"("numbers": 5)"), kComp + "/numbers", "expected an array"},
        BadData{"ListElementWrong", Comp(R"("numbers": [1, "x"])"), kComp + "/numbers/1", "expected a whole number"},
        BadData{"RecordInListUnknownKey", Comp(R"("entries": [{"count": 1}, {"bogus": 2}])"),
                kComp + "/entries/1/bogus", "unknown field \"bogus\""},
        BadData{"RecordInListWrongType", Comp(R"("entries": [{"mood": "Sad"}])"), kComp + "/entries/0/mood",
                "expected one of"},
        BadData{"RecordNotObject", Comp(R"("single": 5)"), kComp + "/single", "expected an object"},
        BadData{"RefListWrong", Comp(R"("targets": ["A", 3])"), kComp + "/targets/1", "expected the path"},
        BadData{"ChildrenNotArray", Obj(R"({"children": {}})"), "/objects/0/children", "expected an array of objects"},
        BadData{"DeepChildBad", Obj(R"({"name": "P", "children": [{"name": "C", "children": [{"bad": 1}]}]})"),
                "/objects/0/children/0/children/0/bad", "unknown object key"},
        BadData{"LaterObjectBad",
                Obj(R"({"name": "Fine", "components": [{"type": "Recorder", "label": "good"}]}, {"name": 1})"),
                "/objects/1/name", "expected a string"},
        BadData{"TemplateNotString", Obj(R"({"template": 5})"), "/objects/0/template", "expected the name of a template"},
        BadData{"TemplateUnknown", Obj(R"({"template": "NoSuch"})"), "/objects/0/template", "unknown template \"NoSuch\""},
        BadData{"TemplateOutsideFolder", Obj(R"({"template": "../bad"})"), "/objects/0/template", "unknown template"},
        BadData{"TemplateOverrideBad", Obj(R"({"template": "Good", "components": [{"type": "Recorder", "lable": 1}]})"),
                "/objects/0/components/0/lable", "unknown field"}));

// Faults inside a template are reported against the template's own file.
class MalformedTemplate : public ::testing::Test {
protected:
    // The event log is not cleared here, so a test that reads it has to clear it itself.
    void SetUp() override {
        RegisterDataTestComponents();
        db::Templates::Clear();
        db::AssetPaths::SetRoot(folder.Path());
    }
    void TearDown() override { db::Templates::Clear(); }
    // Writes the scene, loads it and hands back a copy of the error, so that each test can check
    // the parts it cares about after the exception itself is gone.
    db::DataError LoadExpectingError(const std::string& sceneJson) {
        std::string file = folder.Write("scene.json", sceneJson);
        try {
            db::LoadScene(scene, file);
        } catch (const db::DataError& e) {
            return e;
        }
        // FAIL cannot be used in a function that returns a value, because it returns without one.
        // This records the failure and lets the blank error below satisfy the return type.
        ADD_FAILURE() << "loaded without an error";
        return db::DataError("", "", "");
    }
    // Members are destroyed in reverse order, so the scene goes before the folder its data came
    // from.
    TempFolder folder;
    db::Scene scene;
};

TEST_F(MalformedTemplate, FieldFaultNamesTheTemplateFile) {
    std::string t = folder.Write("templates/Frog.json", R"({"components": [{"type": "Everything", "count": "x"}]})");
    db::DataError e = LoadExpectingError(Obj(R"({"template": "Frog"})"));
    EXPECT_EQ(e.File(), t);
    // The pointer starts at the template's own root. The same fault written directly in the scene
    // would begin with /objects/0.
    EXPECT_EQ(e.Where(), "/components/0/count");
}

TEST_F(MalformedTemplate, TemplateThatIsNotJsonNamesItsFile) {
    // The scene file itself is valid; the broken text is met only when the scene asks for the
    // template by name.
    std::string t = folder.Write("templates/Frog.json", "{ nope");
    db::DataError e = LoadExpectingError(Obj(R"({"template": "Frog"})"));
    EXPECT_EQ(e.File(), t);
    EXPECT_NE(e.Problem().find("not valid JSON"), std::string::npos);
}

TEST_F(MalformedTemplate, TemplateThatIsNotAnObjectIsAnError) {
    // Added as parsed JSON without a file, so this reaches the check on the shape of the data
    // rather than the parser: an array is valid JSON but does not describe an object.
    db::Templates::Add("ArrayRoot", db::Json::array());
    db::DataError e = LoadExpectingError(Obj(R"({"template": "ArrayRoot"})"));
    EXPECT_NE(e.Problem().find("expected an object description"), std::string::npos) << e.what();
}

TEST_F(MalformedTemplate, TemplateNameThatIsNotAStringIsAnError) {
    db::Templates::Add("NumberName", db::Json::parse(R"({"name": 5})"));
    db::DataError e = LoadExpectingError(Obj(R"({"template": "NumberName"})"));
    // The place is again relative to the template, even though this one was added from memory.
    EXPECT_EQ(e.Where(), "/name");
    EXPECT_NE(e.Problem().find("expected a string"), std::string::npos) << e.what();
}

TEST_F(MalformedTemplate, BadTemplateInstantiatedAtRunTimeLeavesNothingBehind) {
    // The root and its Recorder are sound and the fault sits in the child, so a partly built tree
    // would show up as an object in the scene or as a line in the log.
    const db::Template& bad = db::Templates::Add("Bad", db::Json::parse(
        R"({"components": [{"type": "Recorder", "label": "bad"}], "children": [{"name": "C", "oops": 1}]})"));
    EventLog::Shared().Clear();
    // Instantiate is called directly here, so the cleaning up is tested without LoadScene around
    // it.
    EXPECT_THROW(db::Instantiate(scene, bad), db::DataError);
    scene.Frame(0.02f);
    // The fixture's scene starts empty, so nothing at all may remain.
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_TRUE(EventLog::Shared().Lines().empty());
    EXPECT_FALSE(scene.Building());
}

TEST_F(MalformedTemplate, TemplateThatContainsItselfIsAnErrorNotACrash) {
    // Expanding this template asks for the same template again without end. A limit on the nesting
    // has to stop it with a DataError before the call stack runs out.
    db::Templates::Add("Loop", db::Json::parse(R"({"children": [{"template": "Loop"}]})"));
    db::DataError e = LoadExpectingError(Obj(R"({"template": "Loop"})"));
    EXPECT_NE(e.Problem().find("nested deeper"), std::string::npos) << e.Problem();
    scene.Frame(0.02f);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(MalformedTemplate, DeeplyNestedObjectsAreAnErrorNotACrash) {
    std::string json = R"({"name": "L0")";
    const int depth = 5000;
    // Each round opens one more child and leaves it open; the next loop closes them from the
    // inside out. With a depth of 3 the result is {"name": "L0", "children": [{"name": "L1",
    // "children": [{"name": "L2"}]}]}. The last brace closes L0, which was opened before the loop.
    for (int i = 1; i < depth; ++i) json += R"(, "children": [{"name": "L)" + std::to_string(i) + "\"";
    for (int i = 1; i < depth; ++i) json += "}]";
    json += "}";
    db::DataError e = LoadExpectingError(Obj(json));
    // The depth here is in the data itself, with no template involved, so the reading of plain
    // children needs a limit as well.
    EXPECT_NE(e.Problem().find("nested"), std::string::npos) << e.Problem();
}

} // namespace
