#pragma once

// What a key or a pad button means to the game, whatever device it came from.
enum class InputAction {
    None,
    Up,        // swipes the board during a level; elsewhere moves the focus
    Down,
    Left,
    Right,
    Press,     // presses the focused button
    Back,      // goes back one step: closes a panel, pauses or resumes a level, asks before leaving
    Fight,     // presses whichever fight button is shown; elsewhere presses the focused button
    Next,      // the focus to the next button
    Previous,  // the focus to the previous button
    Pause,     // pauses and resumes a level; elsewhere presses the focused button
};
