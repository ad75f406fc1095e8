#pragma once
// Qt's own texts (the buttons of message boxes, the file and colour
// dialogs) in Japanese, the language of every other text of the system:
// Qt's Japanese catalogue, from the folder Qt was installed with, is
// loaded once into the application. FALSE when it is not there, which
// leaves Qt's English texts. User-interface thread, after the Qt
// application was made.

#include "platform/core/wintypes.h"

BOOL InstallQtTranslations();
