/*
 * Writes small JSON scenes to the temp directory, loads them with LoadScene, and checks both the
 * component values and how the loaded objects react to selection and presses. Malformed scenes
 * must end in a DataError, in one test with its file and place checked. The last test builds its
 * objects in code and copies them with Instantiate. The UI types are registered before a scene is
 * loaded, and the asset root is set first where a font is looked up by name.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Font.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace db::test {
namespace {

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before the caller loads it. A repeated name overwrites the earlier file, so each test uses its
// own.
std::string WriteScene(const std::string& name, const std::string& json) {
    std::string file = ::testing::TempDir() + "/" + name + ".json";
    std::ofstream(file) << json;
    return file;
}

// A pause panel as the game's scene writes one: a canvas with a reference resolution, a
// group, a localised-looking caption, a button that hides the panel and selects another
// one, and an event trigger on select.
const char* kPauseScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem", "firstSelectedGameObject": "PauseCanvas/Resume"}]},
  {"name": "PauseCanvas", "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "sortingOrder": 10, "referenceResolution": [720, 1280], "matchWidthOrHeight": 1},
      {"type": "CanvasGroup", "alpha": 0.5}],
   "children": [
      {"name": "Title", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -40], "sizeDelta": [0, 100]},
          {"type": "Text", "text": "Paused", "font": "DejaVuSans", "fontSize": 40,
           "alignment": "MiddleCenter", "color": "#ffffffff"}]},
      {"name": "Resume", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [300, 80]},
          {"type": "Image", "color": [0.2, 0.4, 0.6, 1]},
          {"type": "Button", "colors": {"highlightedColor": "#ffff00ff"},
           "navigation": {"mode": "Explicit", "selectOnDown": "PauseCanvas/Options"},
           "onClick": [{"target": "PauseCanvas", "component": "GameObject", "method": "SetActive", "boolArgument": false}]},
          {"type": "EventTrigger", "triggers": [{"eventID": "Deselect", "callback": [
              {"target": "PauseCanvas/Options/Marker", "component": "GameObject", "method": "SetActive", "boolArgument": true}]}]}]},
      {"name": "Options", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [300, 80]},
          {"type": "Image"},
          {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 4}],
       "children": [{"name": "Marker", "active": false, "components": [{"type": "RectTransform"}]}]}
  ]}
]})";

TEST(UiData, PausePanelLoadsAndWorksFromItsSceneFile) {
    UseAssets();
    Scene scene;
    RegisterUiTypes();
    // The canvas scale comes from the render size, which is static and shared between tests, so
    // this test sets its own.
    Camera::SetRenderSize({1080, 1920});
    InputSystem input;
    LoadScene(scene, WriteScene("pause", kPauseScene));
    GameObject* canvas = scene.Find("PauseCanvas");
    ASSERT_NE(canvas, nullptr);
    // matchWidthOrHeight 1 scales by height: 1920 / 1280 = 1.5. The width would give the same,
    // 1080 / 720 = 1.5.
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), 1.5f, 1e-5f);
    auto* title = scene.Find("PauseCanvas/Title")->GetComponent<Text>();
    EXPECT_EQ(title->GetFont(), Fonts::Find("DejaVuSans"));
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    // 40 canvas units below the top edge, 100 units high, at 1.5 pixels per unit.
    UiRect titleRect = title->Rect()->ScreenRect();
    // With pivot y at 1, anchoredPosition places the top edge of the rectangle, so 40 * 1.5 = 60
    // pixels come off the screen height.
    EXPECT_NEAR(titleRect.Max().y, 1920 - 60, 1e-3f);
    EXPECT_NEAR(titleRect.size.y, 150, 1e-3f);
    // The caption's own alpha is 1; the CanvasGroup on its parent multiplies it by 0.5.
    EXPECT_NEAR(title->FinalColor().a, 0.5f, 1e-6f);

    auto* resume = scene.Find("PauseCanvas/Resume")->GetComponent<Button>();
    auto* slider = scene.Find("PauseCanvas/Options")->GetComponent<Slider>();
    EXPECT_EQ(slider->Value(), 4);
    EXPECT_EQ(resume->colors.highlightedColor, (Color{1, 1, 0, 1}));
    // Resume names Options by path although Options comes later in the scene, so the reference has
    // to resolve whichever object is listed first.
    EXPECT_EQ(resume->FindSelectableOnDown(), slider);

    input.BeginFrame(0);
    scene.Frame(1.0f / 60.0f); // Start selects the first choice
    EXPECT_EQ(EventSystem::Current()->CurrentSelectedGameObject(), &resume->GetGameObject());
    // No frame runs between this call and the check, so the deselect callback has to fire inside
    // Select itself.
    slider->Select(); // the resume button's deselect trigger shows the marker
    EXPECT_TRUE(scene.Find("PauseCanvas/Options/Marker")->ActiveSelf());
    // Press runs the onClick entry from the scene, which calls SetActive(false) on PauseCanvas.
    resume->Press();
    EXPECT_FALSE(canvas->ActiveSelf());
}

// "Centre" is not an alignment name. The error must carry the exact path given to LoadScene and a
// place that mentions the field.
TEST(UiData, BadValuesNameTheFileAndThePlace) {
    RegisterUiTypes();
    Scene scene;
    std::string file = WriteScene("bad_ui", R"({"objects": [{"name": "C", "components": [
        {"type": "RectTransform"}, {"type": "Text", "alignment": "Centre"}]}]})");
    try {
        LoadScene(scene, file);
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below cannot swallow it.
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), file);
        EXPECT_NE(e.Where().find("alignment"), std::string::npos) << e.Where();
    }
}

TEST(UiData, UnknownFontIsAnError) {
    UseAssets();
    RegisterUiTypes();
    Scene scene;
    std::string file = WriteScene("bad_font", R"({"objects": [{"name": "C", "components": [
        {"type": "RectTransform"}, {"type": "Text", "font": "ComicSans"}]}]})");
    // Only a DataError passes; another exception type, or a load that quietly falls back to some
    // other font, fails the test.
    EXPECT_THROW(LoadScene(scene, file), DataError);
}

} // namespace
} // namespace db::test

#include "platform/data/Template.h"
#include "platform/gfx/GfxModule.h"
#include "platform/gfx/Texture.h"

namespace db::test {
namespace {

TEST(UiData, CopiesKeepFontsSpritesAndWiring) {
    UiScene ui;
    UseAssets();
    RegisterGfxTypes(); // sprites resolve by name
    // An opaque white page: 8 * 8 texels of 4 bytes, 256 bytes in all.
    Texture texture{glm::ivec2(8, 8), std::vector<std::uint8_t>(8 * 8 * 4, 255)};
    const Sprite& sprite = Sprites::Add("test/ui_copy", &texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 100);
    Button& button = ui.AddButton("button", {0, 0});
    button.GetComponent<Image>()->SetSprite(&sprite);
    // The caption is a child of the button, so copying the button has to bring it along.
    Text& caption = ui.Element("caption", {0, 0}, {100, 40}, &button.GetGameObject()).AddComponent<Text>();
    caption.SetFont(Fonts::Find("NotoSansCJK-JP"));
    caption.SetText("再開");
    // The call targets the very object that is copied below, which makes it a reference inside the
    // copied tree.
    UiCall hide;
    hide.target = &button.GetGameObject();
    hide.component = "GameObject";
    hide.method = "SetActive";
    button.onClick.persistentCalls = {hide};

    GameObject& copy = Instantiate(button.GetGameObject());
    // Compared by address: the copy must share the registered sprite, and likewise the font,
    // instead of holding an equal duplicate.
    EXPECT_EQ(copy.GetComponent<Image>()->GetSprite(), &sprite);
    Text* copiedCaption = copy.FindChild("caption")->GetComponent<Text>();
    EXPECT_EQ(copiedCaption->GetFont(), Fonts::Find("NotoSansCJK-JP"));
    EXPECT_EQ(copiedCaption->GetText(), "再開");
    // The copy's call points at the copy, as references inside a copied tree do.
    copy.GetComponent<Button>()->Press();
    // Had the copied call kept its old target, the press would hide the original and leave the
    // copy active, and both checks would fail.
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(button.GetGameObject().ActiveSelf());
}

} // namespace
} // namespace db::test
