#pragma once

class QApplication;

// Names the application "Kubeln" (the caption of its message boxes), gives it
// its icon and lets Qt's own dialogs and buttons speak German. Returns false
// when Qt's German texts are not installed; Qt's English ones remain then.
bool SetUpApplication(QApplication& app);

// The decimal separator of the user's locale, read once at start. A separator
// outside ASCII cannot be typed into the number fields as one character, so
// the point stands in for it.
char LocaleDecimalSeparator();
