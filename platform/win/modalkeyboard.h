#pragma once
// The keyboard after a modal window (a dialog run by DoModal, a message
// box, a file or colour dialog, a window made modal while work runs): when
// the modal window goes while the keyboard is with it, the keyboard goes
// back to the window that had it when the modal window came up, or, when
// that one has left the screen meanwhile, to the modal window's nearest
// owner still on the screen, as the old window system gave it back. A
// window manager gives the keyboard to the window that a closed one was
// transient for; without one nobody does, and the keys would reach no
// window until the person clicked one.
// A modeless window hidden or destroyed while the keyboard is with it gives
// the keyboard to its nearest owner on the screen, as a window manager
// does. A window that goes without the keyboard leaves it where it is: with
// another window of this program, or with another program the person
// turned to meanwhile. A window that goes while the keyboard is still on
// its way to it, given by one of these, goes with the keyboard.
// User-interface thread only.

class QEvent;
class QObject;

// Notes a top-level window that comes up or goes (the application's event
// filter hands every event over).
void NoteWindowComingOrGoing(QObject* watched, const QEvent* event);
