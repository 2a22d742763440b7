// A key that is down when one of the thread's windows appears or goes away (when the
// activation moves to another window of the thread) was pressed for the window before:
// it acts nowhere until it is released. Without this, the auto-repeats of the key that
// closed a file dialog or a message box would go on to the window underneath (Enter
// ending it with OK, Space clicking its focused button), and a key held as a dialog
// opens would reach that dialog.
#pragma once
#include <windows.h>
#include <bitset>

class CHeldKeyFilter {
public:
    // Watches the calling thread's windows and keys while the object lives.
    CHeldKeyFilter();
    ~CHeldKeyFilter();
    CHeldKeyFilter(const CHeldKeyFilter &) = delete;
    CHeldKeyFilter &operator=(const CHeldKeyFilter &) = delete;

    // For key events that reach `capturer` by another road than the thread's queue (a
    // key-capture hook's reports): TRUE when the event belongs to a key held over a window
    // change, or to a key pressed while another of the thread's windows was in front of
    // `capturer` (a box or a file dialog it owns), and must count for nothing. The key's
    // release is the last such event.
    static bool TakesReportedKey(HWND capturer, WPARAM vk, bool released);

private:
    using KeySet = std::bitset<256>;

    static LRESULT CALLBACK OnWindowEvent(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK OnKeyMessage(int code, WPARAM wParam, LPARAM lParam);
    // TRUE when the event belongs to a held key of `held`; a release ends the hold.
    static bool Takes(KeySet &held, WPARAM vk, bool released);
    // Another window of the thread is in front of `capturer`.
    static bool InFrontOfCapturer(HWND capturer);
    void NoteKeysDown();

    // Each road drops a held key's events up to its own report of the release: the queue
    // and the hook report the same release one after the other.
    KeySet heldInQueue_;
    KeySet heldInReports_;
    HHOOK windowHook_ = nullptr;
    HHOOK keyHook_ = nullptr;
    CHeldKeyFilter *previous_ = nullptr;
};
