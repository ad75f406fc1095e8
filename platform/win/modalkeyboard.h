#pragma once
// The keyboard after a modal window (a dialog run by DoModal, a message
// box, a file or colour dialog, a window made modal while work runs): when
// the modal window goes while the keyboard is with it, the keyboard goes
// back to the window that had it when the modal window came up, or, when
// that one has left the screen meanwhile, to the modal window's owner, as
// the old window system gave it back. A window manager gives the keyboard
// to the window that a closed one was transient for; without one nobody
// does, and the keys would reach no window until the person clicked one.
// A modeless window hidden or destroyed while the keyboard is with it gives
// the keyboard to its owner, as a window manager does; one that goes
// without the keyboard leaves it where it is.
// User-interface thread only.

class QEvent;
class QObject;

// Notes a top-level window that comes up or goes (the application's event
// filter hands every event over).
void NoteWindowComingOrGoing(QObject* watched, const QEvent* event);
