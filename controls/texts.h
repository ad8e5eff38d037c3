// The texts the controls show the user, and the program's title, which the
// windows show too. Each window's own texts are beside it (app/*texts.h,
// fontmaker/fontmakerwindowtexts.h); the core's messages are in
// core/messages.h. They are the program's own words, odd spelling included,
// and are shown as they stand.
#pragma once

#include <QString>

namespace texts {

// The fallback of applicationTitle, used when there is no application object or its title is
// empty. It then captions the message boxes and begins the headline of the error dialog.
inline const QString kTitle = QStringLiteral("Letterkiln");

// The exception reporter and the application object.
namespace reporter {
// ShowErrorDialog appends this straight to the application title, so the leading space is needed:
// "Letterkiln reported Error : ".
inline const QString kReported = QStringLiteral(" reported Error : ");
inline const QString kClose = QStringLiteral("close");
// The error dialog gives this button a fixed width of 110 pixels, against 79 for kClose. A longer
// caption may call for a new geometry there.
inline const QString kTerminate = QStringLiteral("terminate program");
inline const QString kOutOfMemory = QStringLiteral("Out of memory");
inline const QString kUnknownError = QStringLiteral("unknown error");
}  // namespace reporter

// The code page lists (codepagebox.h).
namespace codepages {
inline const QString kMapFromFile = QStringLiteral("map from file ...");
inline QString mapItem(const QString& name) { return QStringLiteral("map %1").arg(name); }
inline const QString kMapFilter = QStringLiteral("character maps|*.map *.txt|all files|*");
}  // namespace codepages

}  // namespace texts
