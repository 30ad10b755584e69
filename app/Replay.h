#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "RunSetup.h"
#include "engine/core/Preferences.h"
#include "engine/ui/SwipeGesture.h"

// A recorded session: how it started (seed, clock, device, saved preferences, who played) and
// every frame's time step with the player's input before it. Played back headless with the same
// steps and input, it reaches the same state. The text form is line based like a script, so a
// person can read and edit it:
//   replay 1                      the format's version, first
//   seed N | now YYYY-MM-DDTHH:MM:SS | build-id "TEXT" | lang "CODE" | offline | ad-fill P
//   window                        recorded in the window: the player closes ads, bots wait for them
//   bot NAME | script "LINE"      who played besides the person (script lines in order)
//   pref "KEY" int|float|string VALUE   the saved preferences at the start
//   screen W H | press X Y | move X Y | release X Y   (canvas units)
//   swipe up|down|left|right | fight | escape | text "TEXT" | backspace | end-edit | ad-close
//   cancel                        a press in progress forgotten (an ad came up)
//   focus on|off | minimized on|off   the window gained or lost the focus, was minimised or restored
//   focus-next | focus-previous | focus-move up|down|left|right | confirm   the keyboard's focus
//                                 moved, or the focused button pressed
//   dump                          prints the game's state as the script line does (for editing in)
//   levels N | max-sim-seconds S  the run's stopping rule, as the options of the same names
//   frames N SECONDS | frame SECONDS   N frames (or one) of SECONDS each, after the input above
// Strings are JSON strings; "#" starts a comment line.
struct Replay {
    struct Pref {
        std::string Key;
        eng::Preferences::Kind Kind = eng::Preferences::Kind::Int;
        std::string Value;  // the value's text: a number, or the string itself
    };

    struct Event {
        enum class Kind {
            Screen, Press, Move, Release, Swipe, Fight, Escape, Text, Backspace, EndEdit, AdClose, Cancel,
            Focus, Minimized, Dump, FocusNext, FocusPrevious, FocusMove, Confirm
        };
        Kind What = Kind::Press;
        glm::vec2 Point{0.0f};  // press, move, release; the size for screen
        eng::SwipeDirection Direction = eng::SwipeDirection::None;  // swipe, focus-move
        std::string Text;
        bool On = false;  // focus, minimized
    };

    // Frames of one time step, the events applied before the first of them.
    struct Run {
        std::vector<Event> Events;
        float Delta = 0.0f;
        long long Count = 0;
    };

    static constexpr int VERSION = 1;
    // A replay file larger than this is refused.
    static constexpr std::size_t MAX_BYTES = 32u << 20;
    static constexpr float MAX_DELTA = 1.0f;

    RunSetup Setup;  // how the run started: the lines before the first frame
    std::vector<Pref> Prefs;
    std::vector<Run> Runs;

    // Adds one frame of pDelta after the events in pPending (which it empties).
    void AddFrame(std::vector<Event>& pPending, float pDelta);
    long long FrameCount() const;

    std::string ToText() const;
    // A float's shortest text that reads back as the same float.
    static std::string FloatText(float pValue);
    // False with pError ("line N: ...") at the first line that is not part of a replay.
    static bool Parse(const std::string& pText, Replay& pOut, std::string& pError);
    static bool Load(const std::string& pFile, Replay& pOut, std::string& pError);
    bool Save(const std::string& pFile, std::string& pError) const;
};
