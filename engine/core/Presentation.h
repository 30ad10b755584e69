#pragma once

namespace eng {

// Whether anyone sees the picture or hears the sound. A headless run has neither, so the work that
// only serves them (mixing sound samples, tumbling rubble) is left undone there, while every rule
// of the game runs exactly as with a window. On until a headless run turns it off, so tests see
// the whole presentation.
class Presentation {
public:
    static bool IsShown();
    static void SetShown(bool pShown);
};

}  // namespace eng
