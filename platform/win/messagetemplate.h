#pragma once
// The template of a small message dialog, built in code: an information
// picture beside a static text, and an OK button below (the default).
// Each control's objectName is its identifier; an identifier of 0 leaves
// the control unnamed, as a static without one was.

class QWidget;

// The caption and the text are UTF-8.
void BuildMessageTemplate(QWidget* pDialog, const char* lpszCaption, const char* lpszText, int nIDText,
                          int nIDPicture = 0);
