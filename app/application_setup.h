#pragma once

class QApplication;
class QThreadPool;

// Names the application "Kubeln" (the caption of its message boxes), gives it
// its icon and lets Qt's own dialogs and buttons speak German. Returns false
// when Qt's German texts are not installed; Qt's English ones remain then.
bool SetUpApplication(QApplication& app);

// The decimal separator of the user's locale, read once at start. A separator
// outside ASCII cannot be typed into the number fields as one character, so
// the point stands in for it.
char LocaleDecimalSeparator();

// Qt paints large fills in parts on the threads of its global pool (`pool`)
// and waits for the parts. A pool thread that the system refuses, under a
// per-user limit on threads or without address space for its stack, still
// gets its part, which then never runs: the paint waits for good, and the
// window with it (Qt logs "QThread::start: Thread creation error"), as does
// the program's end, which waits for the pool. Worse, a pool lets its
// threads go after half a minute without work, and starts them anew when
// work comes, by then perhaps in the middle of a run that holds the threads
// the limit allows.
//
// So the pool takes its threads once the window has been made, and with it
// the threads Qt starts for itself (such as the one for the accessibility
// bus): as many as can start, up to two, one by one and each only where it
// and two more threads (the room a run leaves, sim/thread_team.h) have
// just been seen to start. It keeps them for good, and never asks for more
// than it has; where it could take none it asks for one, at its first large
// fill, and keeps that. Two are as quick as more: a full-screen picture
// with an antialiased ellipse over it was filled in 3.6 ms on one pool
// thread, 3.4 ms on two and 5.7 ms on 15. Returns the threads the pool took.
int KeepPaintingThreads(QThreadPool& pool);
