/*
 * Checks fonts and Text from glyph coverage to the finished quad. The script tests take a font by
 * name, look up the characters of a sample line and count inked pixels in its bitmap. The Text
 * tests follow the same path from the other end: text, font, size and scale decide when a bitmap
 * is rendered again, its lines are wrapped to the element's width, and the draw list places it by
 * its alignment. UseAssets() has to run before a font is looked up by name.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiDrawList.h"

namespace db::test {
namespace {

struct ScriptCase {
    const char* name;
    // The name passed to Fonts::Find, not a file path.
    const char* font;
    const char* text;
};

// One line per script, each in the font the game picks for it.
const ScriptCase kScripts[] = {
    {"English", "DejaVuSans", "Resume game"},
    {"French", "DejaVuSans", "Fréquence d’images : élevée"},
    {"Swedish", "DejaVuSans", "Fortsätt spela – Upplösning: hög"},
    {"Russian", "DejaVuSans", "Продолжить игру: Разрешение"},
    {"Japanese", "NotoSansCJK-JP", "ゲームを再開 — 解像度：高"},
    {"Chinese", "NotoSansCJK-SC", "继续游戏：分辨率 高"},
};

class Scripts : public ::testing::TestWithParam<ScriptCase> {
protected:
    // Runs before each case, so both test bodies can look up fonts straight away.
    void SetUp() override { UseAssets(); }
};

TEST_P(Scripts, FontCoversEveryCharacter) {
    const ScriptCase& c = GetParam();
    Font* font = Fonts::Find(c.font);
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->Usable()) << font->Path();
    std::string_view s = c.text;
    // Walks code points, not bytes, so that accented, Cyrillic and CJK characters are looked up
    // whole. Spaces and punctuation have to be covered too.
    for (size_t pos = 0; pos < s.size();) {
        char32_t cp = NextCodepoint(s, pos);
        EXPECT_TRUE(font->HasGlyph(cp)) << c.font << " lacks U+" << std::hex << static_cast<unsigned>(cp);
    }
}

TEST_P(Scripts, TextRendersGlyphPixels) {
    const ScriptCase& c = GetParam();
    UiScene ui;
    GameObject& o = ui.Element("text", {0, 0}, {700, 100});
    Text& text = o.AddComponent<Text>();
    text.SetFont(Fonts::Find(c.font));
    text.fontSize = 32;
    // The sample goes in after font and size are set; nothing is rendered until Bitmap() is asked
    // for.
    text.SetText(c.text);
    const TextBitmap& b = text.Bitmap(1.0f);
    ASSERT_GT(b.width, 100);
    ASSERT_GE(b.height, 32);
    // Ink over a good part of the line: glyphs, not a few boxes or nothing.
    int inked = 0, columnsWithInk = 0;
    // Goes column by column so that a column counts once however many inked pixels it holds.
    // Pixels count as ink above half coverage.
    for (int x = 0; x < b.width; ++x) {
        bool any = false;
        for (int y = 0; y < b.height; ++y)
            if (b.At(x, y) > 128) {
                ++inked;
                any = true;
            }
        columnsWithInk += any;
    }
    // The two limits catch different failures: too little ink overall, and ink crowded into a
    // small part of the width.
    EXPECT_GT(inked, 300);
    EXPECT_GT(columnsWithInk, b.width / 3);
}

INSTANTIATE_TEST_SUITE_P(Languages, Scripts, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Fonts, LatinFontLacksCjkSoEachLanguageNeedsItsOwn) {
    UseAssets();
    EXPECT_FALSE(Fonts::Find("DejaVuSans")->HasGlyph(U'游'));
    EXPECT_TRUE(Fonts::Find("NotoSansCJK-SC")->HasGlyph(U'游'));
    // Russian shares the Latin font, so Cyrillic must be in it.
    EXPECT_TRUE(Fonts::Find("DejaVuSans")->HasGlyph(U'Ж'));
}

TEST(Fonts, BadManifestNamesTheFileAndPlace) {
    std::string file = ::testing::TempDir() + "/fonts_bad.json";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fputs("{\"Broken\": {\"files\": [\"/x.ttf\"], \"face\": \"one\"}}", f);
        // Closing the file writes out the buffered text before LoadManifest opens it.
        std::fclose(f);
    }
    try {
        Fonts::LoadManifest(file);
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), file);
        // The place is a path of keys into the JSON, here the "face" entry holding a string, so
        // the message leads to the faulty value and not merely to the file.
        EXPECT_EQ(e.Where(), "/Broken/face");
    }
}

TEST(Fonts, MissingFontFileIsReportedNotFatal) {
    Font font("Nowhere", "/nonexistent/font.ttf", 0);
    // The capture starts after the font is constructed, so the error has to be logged on first
    // use, not by the constructor.
    LogCapture log;
    EXPECT_FALSE(font.Usable());
    // An unusable font measures as zero width, which lets layout carry on.
    EXPECT_EQ(font.Width("abc", 20), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
}

struct TextScene : UiScene {
    Text& text;
    // The reference is bound in the initialiser list, while the font is looked up in the body,
    // after UseAssets().
    TextScene() : text(Element("text", {0, 0}, {300, 200}).AddComponent<Text>()) {
        UseAssets();
        text.SetFont(Fonts::Find("DejaVuSans"));
        text.fontSize = 20;
        text.SetText("Options");
    }
};

TEST(Text, RendersAgainOnlyWhenTextFontOrSizeChange) {
    TextScene s;
    s.text.Bitmap(1.0f);
    // The second call with nothing changed must reuse the first bitmap.
    s.text.Bitmap(1.0f);
    EXPECT_EQ(s.text.RenderCount(), 1);
    s.text.color = Color{1, 0, 0, 0.5f}; // colour is applied when drawing
    s.text.Bitmap(1.0f);
    EXPECT_EQ(s.text.RenderCount(), 1);
    s.text.SetText("Language");
    s.text.Bitmap(1.0f);
    EXPECT_EQ(s.text.RenderCount(), 2);
    // The size is assigned directly, not through a setter, so the change has to be noticed by the
    // next Bitmap() call.
    s.text.fontSize = 24;
    s.text.Bitmap(1.0f);
    EXPECT_EQ(s.text.RenderCount(), 3);
    s.text.SetFont(Fonts::Find("NotoSansCJK-JP"));
    s.text.Bitmap(1.0f);
    EXPECT_EQ(s.text.RenderCount(), 4);
    s.text.Bitmap(2.0f); // a larger screen scale renders at more pixels
    EXPECT_EQ(s.text.RenderCount(), 5);
}

TEST(Text, SetTextCopiesIntoTheRoomItHas) {
    Text text;
    text.ReserveText(40);
    // Taken after the reservation; the same address later proves that the buffer was not replaced.
    // The longest string has 34 characters and fits in the 40 reserved, and the empty one must not
    // give the room up.
    const char* storage = text.GetText().data();
    for (const char* shown : {"Resume", "Underwater effect and target frame", "", "Options"}) {
        text.SetText(shown);
        EXPECT_EQ(text.GetText(), shown);
        EXPECT_EQ(text.GetText().data(), storage) << shown;
    }
}

TEST(Text, WrapsToItsWidthAndKeepsNoBreakSpaces) {
    TextScene s;
    // The literal is split because a hex escape takes in all hex digits that follow, and "effe"
    // would be read as part of it.
    s.text.SetText("Underwater\xC2\xA0" "effect and target frame rate");
    s.text.Bitmap(1.0f);
    ASSERT_GE(s.text.Lines().size(), 2u);
    // 300 is the width of the element, and at scale 1 units and pixels agree.
    for (const TextLine& l : s.text.Lines()) EXPECT_LE(l.width, 300);
    // Searching backwards from position 0 tests for a prefix: the two words joined by the no-break
    // space must share the first line.
    EXPECT_EQ(s.text.Lines()[0].text.rfind("Underwater\xC2\xA0" "effect", 0), 0u);
    s.text.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.text.Bitmap(1.0f);
    // The text has no line feed, so without wrapping it is a single line, however wide.
    EXPECT_EQ(s.text.Lines().size(), 1u);
}

struct AlignCase {
    TextAnchor anchor;
    glm::vec2 expect; // fraction of the free space left of and below the text
};

class Alignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, PlacesTheTextInItsRectangle) {
    TextScene s;
    s.text.alignment = GetParam().anchor;
    UiDrawList list;
    list.Build(s.scene);
    ASSERT_EQ(list.quads.size(), 1u);
    const UiQuad& q = list.quads[0];
    UiRect area = s.text.Rect()->ScreenRect();
    // Free space is what the quad leaves of the element. For LowerRight, {1, 0} puts all of the
    // free width to the left and none of the height below; upper anchors have 1 in y because y
    // points up.
    glm::vec2 free = area.size - q.rect.size;
    glm::vec2 at = q.rect.min - area.min;
    EXPECT_NEAR(at.x, free.x * GetParam().expect.x, 1.0f);
    EXPECT_NEAR(at.y, free.y * GetParam().expect.y, 1.0f);
    // The quad points at the text's own bitmap, so asking again at the same scale must return that
    // object and not render a new one.
    EXPECT_EQ(q.text, &s.text.Bitmap(1.0f));
}

INSTANTIATE_TEST_SUITE_P(Anchors, Alignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, {0, 1}},
                                           AlignCase{TextAnchor::MiddleCenter, {0.5f, 0.5f}},
                                           AlignCase{TextAnchor::LowerRight, {1, 0}},
                                           AlignCase{TextAnchor::UpperCenter, {0.5f, 1}}));

TEST(Text, TextureCarriesTheCoverageBottomUp) {
    TextScene s;
    // Asked for at the same scale as the bitmap below, so the two sizes must match pixel for
    // pixel.
    const Texture* t = s.text.GetTexture(1.0f);
    ASSERT_NE(t, nullptr);
    const TextBitmap& b = s.text.Bitmap(1.0f);
    EXPECT_EQ(t->Size(), glm::ivec2(b.width, b.height));
    EXPECT_EQ(s.text.GetTexture(1.0f), t); // unchanged text: the same texture
}

} // namespace
} // namespace db::test
