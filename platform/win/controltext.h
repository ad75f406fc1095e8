#pragma once
// The window text and button state of Qt controls, as the framework reads
// and writes them: text in CP932, converted at the widget. An edit, button,
// label, combo box, group box or text box shows its own text; any other
// widget its window title. User-interface thread only.

#include "platform/core/cstring.h"

class QWidget;

enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };

CString GetControlText(const QWidget* widget);
void SetControlText(QWidget* widget, const char* text);

// A check box's or radio button's state; BST_UNCHECKED for other widgets.
int GetControlCheck(const QWidget* widget);
// Sets it; 2 makes a check box three-state. A radio button may be cleared
// although its group allows one checked button at most. A push button that
// is not checkable and other widgets are left alone.
void SetControlCheck(QWidget* widget, int check);

// What the user may type into a single-line edit: at most nBytes bytes of
// CP932 (0: no limit), and with SetControlDigitsOnly nothing but digits.
// Text set by code is not held to either, as the old edits did not.
void LimitControlText(QWidget* widget, int nBytes);
void SetControlDigitsOnly(QWidget* widget);
