#pragma once
// Qt's own texts (the buttons of message boxes, the file and colour
// dialogs) in Japanese, the language of every other text of the system,
// whatever the locale the program was started in: Qt's Japanese
// catalogue, from the folder Qt was installed with, is loaded once into
// the application, and Japanese is the default locale (the types of files
// in the file dialogs, numbers and dates Qt writes). User-interface
// thread, after the Qt application was made.

#include "platform/core/wintypes.h"

class QFileDialog;

// FALSE when the catalogue is not there, which leaves Qt's English texts.
BOOL InstallQtTranslations();

// The file list of a file dialog in Japanese: Qt writes its sizes and
// dates in the system's locale, not the default one, and its catalogue
// has no word for a folder. Before the dialog shows.
void ShowFileListInJapanese(QFileDialog& dialog);
