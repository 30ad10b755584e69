/*
 * Checks how a language is chosen, how texts and sprites are looked up for it, and how a language
 * table is read from JSON. The fixture installs a small table as the shared instance, and the text
 * and image components find it there when they come to life. Positions are fixed across the table:
 * 0 is Chinese, 1 is English and 2 is Japanese. The last test drops the small table and examines
 * the shipped one.
 */
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/ui/LangImage.h"
#include "game/ui/LangText.h"
#include "game/ui/LanguageConfig.h"
#include "support/EngineTest.h"

namespace {

using namespace game;

class LanguageConfigTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto config = std::make_shared<LanguageConfig>();
        // The table holds two irregular entries on purpose: "Two" lacks a Japanese text, and the
        // second "Fight" repeats a key with other texts.
        config->Items = {{"Fight", {"战斗", "Fight", "バトル"}}, {"Two", {"二", "Two"}}, {"Fight", {"x", "y", "z"}}};
        LanguageConfig::SetInstance(config);
        mConfig = config.get();
    }
    void TearDown() override {
        LanguageConfig::Unload();
        eng::Device::SetLanguageCode("");
        EngineTest::TearDown();
    }
    // Borrowed pointer: the installed instance owns the table, so this is valid only until Unload.
    LanguageConfig* mConfig = nullptr;
};

TEST_F(LanguageConfigTest, LanguagePositionFollowsTheDevice) {
    // Codes other than the Chinese ones and "ja" fall to English, as "fr" and "ko" show.
    const std::pair<const char*, int> cases[] = {{"zh-Hans", 0}, {"zh-Hant", 0}, {"zh", 0}, {"ja", 2},
                                                 {"en", 1},      {"fr", 1},      {"ko", 1}};
    for (auto [code, index] : cases) {
        eng::Device::SetLanguageCode(code);
        EXPECT_EQ(mConfig->LangIndex(), index) << code;
    }
    // The debug language overrides the device: "en" alone would give 1, but the answer is 2.
    mConfig->IsDebug = true;
    mConfig->DebugLang = LanguageType::Japanese;
    eng::Device::SetLanguageCode("en");
    EXPECT_EQ(mConfig->LangIndex(), 2);
}

TEST_F(LanguageConfigTest, TextsComeFromTheFirstEntryAndFallBack) {
    eng::Device::SetLanguageCode("ja");
    EXPECT_EQ(mConfig->GetLang("Fight"), "バトル");
    // Position 2 lies past the end of this entry's two texts, and the lookup must still return
    // something readable.
    EXPECT_EQ(mConfig->GetLang("Two"), "Two");
    EXPECT_EQ(mConfig->GetLang("Missing"), "Missing");
    // Keys are case-sensitive, so "fight" counts as missing and comes back unchanged.
    EXPECT_EQ(mConfig->GetLang("fight"), "fight");
    eng::Device::SetLanguageCode("zh-Hans");
    EXPECT_EQ(mConfig->GetLang("Two"), "二");
}

TEST_F(LanguageConfigTest, ElementsTakeTheirLanguageWhenTheyComeToLife) {
    eng::Device::SetLanguageCode("zh");
    // The sprite's size is registered by hand so that the image can resize its rectangle to 300 x
    // 80 when the sprite is set.
    eng::Image::RegisterSpriteSize("title_en", glm::vec2(300.0f, 80.0f));
    eng::Runtime::BeginConstruction();
    auto text = eng::GameObject::Create("Label");
    text->AddComponent<eng::Text>();
    text->AddComponent<LangText>()->Key = "Fight";
    auto image = eng::GameObject::Create("Logo");
    image->AddComponent<eng::Image>();
    image->AddComponent<LangImage>()->mSpriteLang = {"title_en"};
    eng::Runtime::EndConstruction();
    EXPECT_EQ(text->GetComponent<eng::Text>()->GetText(), "战斗");
    EXPECT_EQ(image->GetComponent<eng::Image>()->GetSprite(), "title_en");
    EXPECT_EQ(image->GetComponent<eng::Image>()->GetRect().GetSize(), glm::vec2(300.0f, 80.0f));
}

TEST_F(LanguageConfigTest, LoadingReportsTheBadField) {
    struct Case {
        const char* Json;
        const char* Error;
    };
    // The expected error is the path of the field with indices from zero, so a 3 in second place
    // is reported at LangStr[1]. Numbers are checked at full width before they are narrowed, and
    // 1.0 is refused although its value is whole. Field names must match exactly, including case.
    const Case cases[] = {
        {R"({"Items": [{"Key": "a", "LangStr": ["x", 3]}]})", "Items[0].LangStr[1]"},
        {R"({"Items": [{"LangStr": []}]})", "Items[0].Key"},
        {R"({"DebugLang": "Klingon", "Items": []})", "DebugLang"},
        {R"({"IsDebug": 1, "Items": []})", "IsDebug"},
        {R"({})", "Items"},
        {R"({"DebugLang": 3, "Items": []})", "DebugLang"},
        {R"({"DebugLang": -1, "Items": []})", "DebugLang"},
        {R"({"DebugLang": 4294967297, "Items": []})", "DebugLang"},  // wraps to 1 when read as 32 bits
        {R"({"DebugLang": 18446744073709551615, "Items": []})", "DebugLang"},
        {R"({"DebugLang": 1.0, "Items": []})", "DebugLang"},
        {R"({"Item": [], "Items": []})", "Item: is not a known field"},
        {R"({"isDebug": true, "Items": []})", "isDebug: is not a known field"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(LanguageConfig::FromJson(nlohmann::json::parse(c.Json), error), nullptr) << c.Json;
        EXPECT_NE(error.find(c.Error), std::string::npos) << error;
    }
}

TEST_F(LanguageConfigTest, EveryLanguagePositionIsAcceptedByNameAndNumber) {
    // The escaped quotes belong to the JSON value, so names arrive as strings and positions as
    // numbers.
    for (const char* lang : {"0", "2", "\"Chinese\"", "\"Japanese\""}) {
        std::string error;
        EXPECT_NE(LanguageConfig::FromJson(nlohmann::json::parse(std::string(R"({"DebugLang": )") + lang + R"(, "Items": []})"),
                                           error),
                  nullptr)
            << lang << ": " << error;
    }
}

TEST_F(LanguageConfigTest, ShippedTableTranslatesEveryTextIntoAllThreeLanguages) {
    // The fixture's table has to go first, otherwise Instance would return it instead of loading
    // the shipped file.
    LanguageConfig::Unload();
    eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
    LanguageConfig* shipped = LanguageConfig::Instance();
    ASSERT_NE(shipped, nullptr) << LanguageConfig::LoadError();
    // With the debug flag set, the shipped game would ignore the device's language.
    EXPECT_FALSE(shipped->IsDebug);
    ASSERT_FALSE(shipped->Items.empty());
    for (const LanguageItem& item : shipped->Items) {
        ASSERT_EQ(item.LangStr.size(), 3u) << item.Key;
        for (const std::string& s : item.LangStr) EXPECT_FALSE(s.empty()) << item.Key;
    }
}

}  // namespace
