#pragma once
// What the program remembers from one run to the next, in the user's
// configuration folder ($XDG_CONFIG_HOME/letterkiln/letterkiln.conf).

#include <QString>
#include <QStringList>

class FontDocument;

namespace settings {

// The file the settings are kept in.
QString file();

// The code page last chosen in the editor: kept when chosen, given back to
// the document at start-up. A number the program does not know is ignored.
void rememberCodePage(int codePage);
void restoreCodePage(FontDocument& document);
// A character map chosen in its place: its file, given back the same way; a
// map that is gone or bad since is passed over for the code page.
void rememberMap(const QString& fileName);

// The kinds of file the dialogs ask for; each dialog starts in the folder a
// file of its kind was last chosen in.
enum class FileKind { Font, Picture, Palette, Text };
// The folder, or an empty string before one was chosen or when it is gone.
QString folder(FileKind kind);
// Keeps the folder of this file for its kind.
void rememberFolder(FileKind kind, const QString& fileName);

// The fonts last opened or saved, the latest first, as absolute names; at
// most kRecentFonts of them.
inline constexpr int kRecentFonts = 8;
QStringList recentFonts();
void rememberRecentFont(const QString& fileName);

}  // namespace settings
