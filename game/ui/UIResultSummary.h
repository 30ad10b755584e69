#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

namespace game {

// The lines of a result panel under its title: which level ended ("Level 7 cleared") and the
// points each army brought into the battle, in the player's language.
class UIResultSummary : public eng::Component {
public:
    // Language keys whose texts hold "{0}" where the number goes.
    std::string mLevelKey;
    static constexpr const char* FRIEND_KEY = "FriendPoints";
    static constexpr const char* ENEMY_KEY = "EnemyPoints";

    void Show(int pLevel, int pFriendPoints, int pEnemyPoints);

    // The language table's text of pKey with pNumber in place of "{0}".
    static std::string Format(const std::string& pKey, int pNumber);

    eng::Ref<eng::Text> mTxtLevel;
    eng::Ref<eng::Text> mTxtFriendPoints;
    eng::Ref<eng::Text> mTxtEnemyPoints;
};

}  // namespace game
