#pragma once
#include <string>
#include <vector>

#include "engine/ui/SwipeGesture.h"

// Input lines for the headless run:
//   wait SECONDS | tap | swipe up|down|left|right | fight | click PanelName/ChildPath
//   type PanelName/ChildPath TEXT | until end SECONDS | focus off|on | dump | quit
// "#" starts a comment; blank lines are skipped.
class Script {
public:
    enum class Op { Wait, Tap, Swipe, Fight, Click, Type, UntilEnd, Focus, Dump, Quit };

    struct Line {
        int Number = 0;
        Op Kind = Op::Quit;
        double Seconds = 0.0;
        eng::SwipeDirection Direction = eng::SwipeDirection::None;
        std::string Path;
        std::string Text;
        bool On = false;  // focus on|off
    };

    // False with pError ("line N: ...") at the first malformed line.
    static bool Parse(const std::string& pSource, Script& pOut, std::string& pError);
    // pText, when given, receives the file's text as read, so a caller that also keeps the lines
    // needs no second read (which could see another file, and no size limit).
    static bool Load(const std::string& pFile, Script& pOut, std::string& pError, std::string* pText = nullptr);

    std::vector<Line> Lines;
};
