#pragma once
// What the program remembers from one run to the next, in the user's
// configuration folder ($XDG_CONFIG_HOME/letterkiln/letterkiln.conf).

#include <QString>

class FontDocument;

namespace settings {

// The file the settings are kept in.
QString file();

// The code page last chosen in the editor: kept when chosen, given back to
// the document at start-up. A number the program does not know is ignored.
void rememberCodePage(int codePage);
void restoreCodePage(FontDocument& document);

}  // namespace settings
