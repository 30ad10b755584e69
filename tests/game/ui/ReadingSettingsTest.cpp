#include <gtest/gtest.h>

#include <string>

#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/DataManager.h"
#include "game/ui/LanguageConfig.h"
#include "game/ui/ReadingSettings.h"
#include "support/EngineTest.h"
#include "support/GameSetup.h"

namespace {

using game::ReadingSettings;

class ReadingSettingsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::PrepareGame(TempDir());
        eng::Device::SetLanguageCode("fr");
    }
    void TearDown() override {
        eng::Device::SetLanguageCode("");
        eng::Canvas::SetTextScale(1.0f);
        EngineTest::TearDown();
    }
};

// The picker goes round the three languages from the one in use; a choice is saved and reaches
// the game as the device's language at the next scene load, where the table's rules apply to it.
TEST_F(ReadingSettingsTest, AChosenLanguageIsSavedAndBecomesTheDevicesAtTheNextLoad) {
    EXPECT_EQ(ReadingSettings::Language(), "en");  // a French device reads English
    EXPECT_EQ(ReadingSettings::NextLanguage("en"), "ja");
    EXPECT_EQ(ReadingSettings::NextLanguage("ja"), "zh");
    EXPECT_EQ(ReadingSettings::NextLanguage("zh"), "en");
    ReadingSettings::SetLanguage("ja");
    EXPECT_EQ(game::DataManager::Instance()->GetStr(game::DataKey::Language, ""), "ja");
    EXPECT_EQ(eng::Device::GetSystemLanguage(), eng::SystemLanguage::French) << "not before the next load";
    ReadingSettings::Apply();
    EXPECT_EQ(eng::Device::GetSystemLanguage(), eng::SystemLanguage::Japanese);
    EXPECT_EQ(game::LanguageConfig::IndexForSystemLanguage(eng::Device::GetSystemLanguage()), 2);
    ReadingSettings::SetLanguage("xx");  // not a choice: nothing changes
    EXPECT_EQ(ReadingSettings::Language(), "ja");
    EXPECT_STREQ(ReadingSettings::LanguageName("zh"), "中文");
}

// The text size goes round 100, 125 and 150 percent, is saved, and scales every text at once; a
// saved size that is not one of them reads as 100.
TEST_F(ReadingSettingsTest, TheTextSizeIsSavedAndScalesTheTextsAtOnce) {
    EXPECT_EQ(ReadingSettings::TextSize(), 100);
    struct Step {
        int From, To;
    };
    for (const Step s : {Step{100, 125}, Step{125, 150}, Step{150, 100}, Step{90, 100}})
        EXPECT_EQ(ReadingSettings::NextTextSize(s.From), s.To) << s.From;
    ReadingSettings::SetTextSize(150);
    EXPECT_EQ(game::DataManager::Instance()->GetInt(game::DataKey::TextSize, 0), 150);
    EXPECT_FLOAT_EQ(eng::Canvas::TextScale(), 1.5f);
    game::DataManager::Instance()->SetInt(game::DataKey::TextSize, 175);
    EXPECT_EQ(ReadingSettings::TextSize(), 100);
    ReadingSettings::Apply();
    EXPECT_FLOAT_EQ(eng::Canvas::TextScale(), 1.0f);
}

}  // namespace
