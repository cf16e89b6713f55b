/*
 * Exercises how a material stores values and keywords, how renderers share or copy one, and how
 * JSON files turn into materials. The plain tests build materials on the stack, the renderer tests
 * register them through Materials::Add, and the file tests write JSON into a temporary folder and
 * load it by name through Materials::Find. The asset root and the set of registered materials are
 * shared by the whole process, so the file tests redirect the root and clear the set around each
 * test, and put the old root back at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Scene.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/gfx/GfxModule.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/SpriteRenderer.h"

namespace db {
namespace {

TEST(Material, PlacesStayWithTheirPropertyAsOthersAreAdded) {
    Material m("m", "SpriteLit");
    m.SetFloat("_MaxLight", 2.0f);
    const size_t maxLight = m.PropertyPlace("_MaxLight", Material::PropertyType::Float);
    // Nothing has set _Lights yet, but asking for its place already gives one that can be written
    // to further down.
    const size_t lights = m.PropertyPlace("_Lights", Material::PropertyType::VectorArray);
    EXPECT_NE(maxLight, lights);
    EXPECT_FLOAT_EQ(m.GetFloat("_MaxLight"), 2.0f); // finding it keeps its value
    // Twenty more properties arrive after both places were taken. If growth or reordering moved a
    // property, the two writes by place below would land in the wrong one.
    for (int i = 0; i < 20; ++i) m.SetFloat("_Extra" + std::to_string(i), 1.0f);
    // Read after the additions, so that only the writes by place can account for the higher
    // version.
    const std::uint64_t before = m.Version();
    m.SetFloatAt(maxLight, 5.0f);
    const std::vector<glm::vec4> rects{{0.5f, 0.5f, 3.0f, 1.5f}};
    m.SetVectorArrayAt(lights, rects);
    EXPECT_GT(m.Version(), before);
    EXPECT_FLOAT_EQ(m.GetFloat("_MaxLight"), 5.0f);
    // Stops the test here if the array is empty, because the next line reads element 0.
    ASSERT_EQ(m.GetVectorArray("_Lights").size(), 1u);
    EXPECT_EQ(m.GetVectorArray("_Lights")[0], rects[0]);
    EXPECT_FLOAT_EQ(m.GetFloat("_Extra0"), 1.0f);
}

TEST(Material, AFloatSetByItsPlaceFindsItInEachMaterialItIsGiven) {
    // Properties in another order in each, and one material copied over with another.
    Material a("a", "SpriteLit"), b("b", "SpriteLit");
    a.SetFloat("_Speed", 1.0f);
    b.SetFloat("_Other", 7.0f);
    b.SetFloat("_Speed", 2.0f);
    // Built from the name alone, before it has met a material. _Speed is the first property of a
    // but the second of b, so a place remembered from a and used on b would write 4 over _Other,
    // which must still read 7.
    MaterialFloat speed("_Speed");
    speed.Set(a, 3.0f);
    speed.Set(b, 4.0f);
    // Returning to a after b checks that the switch works in both directions.
    speed.Set(a, 5.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("_Speed"), 5.0f);
    EXPECT_FLOAT_EQ(b.GetFloat("_Speed"), 4.0f);
    EXPECT_FLOAT_EQ(b.GetFloat("_Other"), 7.0f);
    // The object a keeps its address but now holds b's properties, with _Speed after _Other. A
    // place remembered for this address alone would be out of date and put 6 into _Other.
    a = Material::InstanceOf(b);
    speed.Set(a, 6.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("_Speed"), 6.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("_Other"), 7.0f);
    MaterialFloat fresh("_New");
    fresh.Set(b, 8.0f); // made where it is not set yet
    EXPECT_FLOAT_EQ(b.GetFloat("_New"), 8.0f);
    EXPECT_FLOAT_EQ(b.GetFloat("_Speed"), 4.0f);
}

TEST(Material, PropertiesOfEachKindReadBackAndUnsetOnesAreZero) {
    Material m("m", "SpriteLit");
    m.SetFloat("_GlobalBrightness", 0.75f);
    m.SetColor("_OverlayColor", Color{0.1f, 0.2f, 0.3f, 0.4f});
    m.SetVector("_Center", {1, 2, 3, 4});
    std::vector<glm::vec4> lights(8, glm::vec4(-1000, 0, 0, 0));
    lights[2] = {0.5f, 0.5f, 3.0f, 1.5f};
    m.SetVectorArray("_Lights", lights);
    EXPECT_FLOAT_EQ(m.GetFloat("_GlobalBrightness"), 0.75f);
    EXPECT_EQ(m.GetColor("_OverlayColor"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(m.GetVector("_Center"), glm::vec4(1, 2, 3, 4));
    ASSERT_EQ(m.GetVectorArray("_Lights").size(), 8u);
    EXPECT_EQ(m.GetVectorArray("_Lights")[2], glm::vec4(0.5f, 0.5f, 3.0f, 1.5f));
    // Reading an unset float gives 0 and does not create the property: HasProperty is still false
    // after this call.
    EXPECT_FLOAT_EQ(m.GetFloat("_Flash"), 0.0f);
    EXPECT_TRUE(m.GetVectorArray("_Nothing").empty());
    EXPECT_FALSE(m.HasProperty("_Flash"));
}

TEST(Material, KeywordsSwitchOnceAndEveryChangeRaisesTheVersion) {
    Material m("m", "SpriteLit");
    std::uint64_t v0 = m.Version();
    m.EnableKeyword("MANYLIGHTS");
    // A repeated keyword must not be listed twice, as the list compared below has one MANYLIGHTS.
    // That list is also in alphabetical order, since ALPHA is enabled last and comes out first.
    m.EnableKeyword("MANYLIGHTS");
    m.EnableKeyword("ALPHA");
    EXPECT_TRUE(m.IsKeywordEnabled("MANYLIGHTS"));
    EXPECT_EQ(m.Keywords(), (std::vector<std::string>{"ALPHA", "MANYLIGHTS"}));
    std::uint64_t v1 = m.Version();
    EXPECT_GT(v1, v0);
    m.DisableKeyword("MANYLIGHTS");
    m.DisableKeyword("MANYLIGHTS");
    EXPECT_FALSE(m.IsKeywordEnabled("MANYLIGHTS"));
    EXPECT_GT(m.Version(), v1);
    std::uint64_t v2 = m.Version();
    m.SetFloat("_Flash", 1.0f);
    EXPECT_GT(m.Version(), v2);
}

TEST(Material, SettingAnExistingPropertyReusesItsSlot) {
    Material m("m", "SpriteLit");
    std::vector<glm::vec4> lights(16, glm::vec4(0.0f));
    m.SetVectorArray("_Lights", lights);
    // Keeps the address of the stored array. The second set has the same 16 elements, so it should
    // copy into the same memory; a new address would mean the array was allocated again.
    const glm::vec4* storage = m.GetVectorArray("_Lights").data();
    lights[0].x = 1.0f;
    m.SetVectorArray("_Lights", lights);
    EXPECT_EQ(m.GetVectorArray("_Lights").data(), storage);
    // Setting the name twice must leave one entry, not a second one hiding the first.
    EXPECT_EQ(m.Properties().size(), 1u);
}

struct RendererMaterials : ::testing::Test {
    Scene scene;
    Material* shared = nullptr;
    SpriteRenderer* a = nullptr;
    SpriteRenderer* b = nullptr;
    void SetUp() override {
        shared = &Materials::Add(Material("test-shared", "SpriteLit"));
        // Written through the reference that Add returns, so the value lands in the registered
        // material itself.
        shared->SetFloat("_LitFactor", 0.25f);
        a = &scene.CreateObject("a").AddComponent<SpriteRenderer>();
        b = &scene.CreateObject("b").AddComponent<SpriteRenderer>();
        a->SetSharedMaterial(shared);
        b->SetSharedMaterial(shared);
    }
};

TEST_F(RendererMaterials, ASharedMaterialChangesEveryRendererThatUsesIt) {
    // SharedMaterial hands out the material itself and makes no copy, so a write through one
    // renderer is seen through the other.
    a->SharedMaterial()->SetFloat("_Flash", 2.0f);
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_FLOAT_EQ(b->SharedMaterial()->GetFloat("_Flash"), 2.0f);
}

TEST_F(RendererMaterials, TheObjectsOwnMaterialIsACopyThatOthersDoNotSee) {
    // The first GetMaterial call makes the copy, with the shared material's values in it. From
    // then on SharedMaterial returns the copy too, so its name does not promise that other
    // renderers use the result.
    Material* own = a->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->GetMaterial(), own); // made once
    EXPECT_EQ(a->SharedMaterial(), own);
    EXPECT_FLOAT_EQ(own->GetFloat("_LitFactor"), 0.25f);
    own->SetFloat("_LitFactor", 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_LitFactor"), 0.25f);
    EXPECT_FLOAT_EQ(b->SharedMaterial()->GetFloat("_LitFactor"), 0.25f);
    // Going back to the shared one drops the copy.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->HasOwnMaterial());
    EXPECT_EQ(a->SharedMaterial(), shared);
}

TEST_F(RendererMaterials, AssigningAMaterialGivesTheRendererItsOwnCopyOfIt) {
    Material& convert = Materials::Add(Material("test-convert", "SpriteLit"));
    // SetMaterial makes the copy at once, without waiting for a GetMaterial call. The 0.9 written
    // below therefore stays in the renderer, and convert still reads 0 for a value it never had.
    a->SetMaterial(&convert);
    ASSERT_TRUE(a->HasOwnMaterial());
    a->SharedMaterial()->SetFloat("_LitFactor", 0.9f);
    EXPECT_FLOAT_EQ(convert.GetFloat("_LitFactor"), 0.0f);
    EXPECT_EQ(a->SharedMaterial()->ShaderName(), "SpriteLit");
}

// Gives each test an asset root of its own. The old root is saved while the fixture is
// constructed, which is before SetUp replaces it.
struct MaterialFiles : ::testing::Test {
    // One folder per test process: ctest runs the tests of this fixture side by side.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("db_material_test_" + std::to_string(::getpid()) + "_" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The tests after these in the same process read the real assets again.
    std::string previousRoot = AssetPaths::Root();
    void SetUp() override {
        std::filesystem::create_directories(root / "materials");
        AssetPaths::SetRoot(root.string());
        // Find keeps what it has loaded, so materials left from earlier tests must go before names
        // are looked up under the new root.
        Materials::Clear();
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        // Materials read from the temporary files must not be found by later tests under the
        // restored root.
        Materials::Clear();
        AssetPaths::SetRoot(previousRoot);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before a Find reads it. The folder has to exist already, because a stream that fails to
        // open drops the text silently.
        std::ofstream(root / "materials" / (name + ".json")) << text;
    }
};

TEST_F(MaterialFiles, AFileGivesShaderBlendPropertiesAndKeywords) {
    // The form of a JSON value picks the property's type: a number is a float, a # string a
    // colour, four numbers a vector, and a list of lists a vector array.
    Write("Lit", R"({ // comments are fine
        "shader": "SpriteLit", "blend": "additive",
        "properties": {"_MaxLight": 4, "_OverlayColor": "#ff000080", "_Center": [1, 2, 3, 4],
                       "_Lights": [[0.5, 0.5, 2, 1], [-1000, 0, 0, 0]]},
        "keywords": ["MANYLIGHTS"]})");
    Material* m = Materials::Find("Lit");
    ASSERT_NE(m, nullptr);
    // A second lookup returns the same object, so pointers to a found material can be compared.
    EXPECT_EQ(Materials::Find("Lit"), m);
    EXPECT_EQ(m->ShaderName(), "SpriteLit");
    EXPECT_EQ(m->blend, BlendMode::Additive);
    EXPECT_FLOAT_EQ(m->GetFloat("_MaxLight"), 4.0f);
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->GetColor("_OverlayColor").a, 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(m->GetVector("_Center"), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(m->GetVectorArray("_Lights").size(), 2u);
    EXPECT_TRUE(m->IsKeywordEnabled("MANYLIGHTS"));
}

TEST_F(MaterialFiles, AMaterialThatDrawsWithAnotherTakesItsShaderAndKeepsItsOwnValues) {
    Write("Body", R"({"shader": "SpriteLit", "keywords": ["TRANSLUCENT"], "properties": {"_Ambient": 0.45}})");
    Write("Glow", R"({"drawsWith": "Body", "blend": "additive", "properties": {"_Lighting": 0}})");
    // Only Glow is asked for, so loading it has to bring in Body as well. The lookup of Body after
    // it must give the very object that Glow links to.
    Material* glow = Materials::Find("Glow");
    ASSERT_NE(glow, nullptr);
    Material* body = Materials::Find("Body");
    EXPECT_EQ(glow->DrawsWith(), body);
    // Drawn follows the link to the other material, and gives the material itself when there is no
    // link.
    EXPECT_EQ(&glow->Drawn(), body);
    EXPECT_EQ(&body->Drawn(), body);
    EXPECT_EQ(glow->ShaderName(), "SpriteLit");
    EXPECT_EQ(glow->blend, BlendMode::Additive);
    EXPECT_FLOAT_EQ(glow->GetFloat("_Lighting"), 0.0f);
    // An unset float reads 0 as well, so this check is what shows that the zero came from the
    // file.
    EXPECT_TRUE(glow->HasProperty("_Lighting"));
    EXPECT_FALSE(glow->HasProperty("_Ambient")); // the body's value stays the body's
    // A copy keeps the link to the same host; the host is not copied along with it.
    EXPECT_EQ(Material::InstanceOf(*glow).DrawsWith(), body);
}

TEST_F(MaterialFiles, BadFilesNameTheFileAndThePlace) {
    // `in`: the file the fault is found in, when not the case's own.
    struct Case { const char* text; const char* where; const char* in = nullptr; };
    // Each place is a path into the JSON, with list entries counted from 0: in [[1, 2], "x"] the
    // fault is the "x", hence /properties/_A/1. The rows with Host show which keys a material may
    // not combine with drawsWith; those with AddingHost and Guest show hosts that are refused, one
    // for its additive blend and one because it draws with another itself.
    const Case cases[] = {
        {R"({"blend": "alpha"})", "/shader"},
        {R"({"shader": "S", "blend": "screen"})", "/blend"},
        {R"({"shader": "S", "properties": {"_A": [1]}})", "/properties/_A"},
        {R"({"shader": "S", "properties": {"_A": [[1, 2], "x"]}})", "/properties/_A/1"},
        {R"({"shader": "S", "keywords": "MANYLIGHTS"})", "/keywords"},
        {R"({"shader": "S", "colour": 1})", "/colour"},
        {R"({"drawsWith": "Nowhere"})", "/drawsWith"},
        {R"({"drawsWith": 3})", "/drawsWith"},
        {R"({"drawsWith": "Host", "shader": "S"})", "/shader"},
        {R"({"drawsWith": "Host", "keywords": ["SURFACE"]})", "/keywords"},
        {R"({"drawsWith": "Host", "grabScreen": false})", "/grabScreen"},
        {R"({"drawsWith": "Host", "blend": "multiply"})", "/blend"},
        {R"({"drawsWith": "AddingHost"})", "/drawsWith"},
        {R"({"drawsWith": "Guest"})", "/drawsWith"},
        {R"({"drawsWith": "Loop"})", "/drawsWith", "Loop"}, // Loop draws with this case: a circle
    };
    Write("Host", R"({"shader": "S"})");
    Write("AddingHost", R"({"shader": "S", "blend": "additive"})");
    Write("Guest", R"({"drawsWith": "Host"})");
    // Points back at the last row by its number: 15 rows are named Bad0 to Bad14, so Loop draws
    // with Bad14. The circle row must therefore stay last in the table.
    Write("Loop", R"({"drawsWith": "Bad)" + std::to_string(std::size(cases) - 1) + R"("})");
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "Bad" + std::to_string(n++);
        Write(name, c.text);
        try {
            Materials::Find(name);
            // Reached only when Find returns without throwing, which means the bad file was
            // accepted.
            ADD_FAILURE() << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.Where(), c.where) << c.text;
            // Looks for the file name anywhere in the reported path, so the folder in front of it
            // does not matter. For the circle, Bad14 loads Loop, and the error is reported in
            // Loop.json.
            EXPECT_NE(e.File().find((c.in ? c.in : name) + std::string(".json")), std::string::npos) << c.text;
        }
    }
}

TEST_F(MaterialFiles, NamesThatLeaveTheFolderAreNoMaterials) {
    // Names without a material give null, whereas a file with a fault throws DataError, so callers
    // can tell the two apart.
    EXPECT_EQ(Materials::Find("../secret"), nullptr);
    EXPECT_EQ(Materials::Find("a/b"), nullptr);
    EXPECT_EQ(Materials::Find("Missing"), nullptr);
}

} // namespace
} // namespace db
