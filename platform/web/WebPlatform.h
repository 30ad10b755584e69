#pragma once

namespace platform {

// The browser's side of the seams that need no window: the data folder copied to the page's
// storage after each commit, links opened in a new tab. The page's loader provides both; without
// it (the game run by node) they do nothing.
class WebPlatform {
public:
    static void Install();
};

}  // namespace platform
