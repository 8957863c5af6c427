#pragma once

namespace vocafen::ui {

// Shows the wait cursor over the whole program while the object lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Gives a modal dialog opened during a busy spell the normal arrow while it is
// open, so that the user sees the dialog waits for them. Does nothing when no
// cursor override is active.
class ArrowCursorWhileModal {
public:
    ArrowCursorWhileModal();
    ~ArrowCursorWhileModal();
    ArrowCursorWhileModal(const ArrowCursorWhileModal&) = delete;
    ArrowCursorWhileModal& operator=(const ArrowCursorWhileModal&) = delete;

private:
    bool active_;
};

} // namespace vocafen::ui
